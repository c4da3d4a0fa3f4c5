/*
 * Exercises UpdateStandings against a player file and a league written to the test session's
 * folders. SetUp writes a player file in which one quarterback unit per NFL team reports a stat
 * every week, except SilentTeam in SilentWeek, followed by 16 blocks of 30 DAL running backs, and
 * then creates a four-team league. The helpers then set options, byes, schedules and rosters.
 * Roster also stores each player's points in points_, and the scoring callback passed to
 * UpdateStandings reads them back by record key and week. A test must build this state, and script
 * any prompts on the session's prompter, before calling Run or RunOnce; the last tests call the
 * win-loss and standings-order functions directly.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/file_store.h"
#include "platform/numbers.h"
#include "scoring/fantasy_points.h"
#include "season/standings_order.h"
#include "season/update_standings.h"
#include "support/test_session.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace kvl::test {
namespace {

// Player records start at this key; the keys below it hold the team units, the quarterbacks and
// filler records, so Key() can place team t's slot s at 40 + (t - 1) * 30 + s - 1.
constexpr int FirstPlayerKey = 40;
// Each fantasy team owns a block of 30 consecutive player keys; SetUp writes 16 such blocks, so
// Key() stays inside the file for teams 1 to 16.
constexpr int PlayersPerTeam = 30;
// The last NFL team's quarterbacks report nothing in NFL week 5.
constexpr int SilentTeam = NflTeamCount - 1;
// Together with SilentTeam, this is the only week in which SetUp gives a quarterback unit a zero
// stat, which the missing-scores case relies on.
constexpr int SilentWeek = 5;

// One roster slot as Roster() writes it. Points become the player's score for the roster's week
// and PreviousPoints his score for the week before, both read back by the scoring callback. A Team
// other than DAL rewrites the player's NFL team in the player file. The rollover flags and
// ExtraPoints are stored in the slot as given.
struct Pick {
    int Points = 0;
    QString Lineup1;
    QString Lineup2 = QStringLiteral("="); // "=" copies Lineup1
    QString Team = QStringLiteral("DAL");
    QString Rollover1 = QStringLiteral("0");
    QString Rollover2 = QStringLiteral("0");
    int PreviousPoints = 0;
    int ExtraPoints = 0;
};

// Builds a player record with every text field cut or padded to its fixed width; when no position
// is given, the first two characters of the id serve, so "QBDAL" gets QB and "XX35" gets XX.
PlayerRecord Unit(int recordNumber, const QString& id, const QString& team,
                  const QString& position = {}) {
    PlayerRecord r;
    r.RecordKey = RecordKeyText(recordNumber);
    r.PlayerId = Fixed(id, 5);
    r.PlayerName = Fixed(id, 20);
    r.NflTeam = Fixed(team, 3);
    r.Position = Fixed(position.isEmpty() ? id.left(2) : position, 2);
    return r;
}

class UpdateStandingsTest : public ::testing::Test {
protected:
    // Order matters: the player file must be written and closed before OpenNFLFile reads it, and
    // the league must exist before Configure can update its options record. The header gets 40 +
    // 16 * 30 = 520, one past the last player key written.
    void SetUp() override {
        // Record 2 keeps opening from adding team units; 3-34 are the
        // quarterback units that report every team's games; the players
        // follow, each rostered by one slot of one team.
        QByteArray bytes = EncodePlayerHeader(FirstPlayerKey + 16 * PlayersPerTeam);
        bytes += EncodePlayerRecord(Unit(2, QStringLiteral("WRARI"), QStringLiteral("ARI")));
        for (int team = 0; team < NflTeamCount; ++team) {
            PlayerRecord qb =
                Unit(3 + team, QStringLiteral("QB") + NflTeamCode(team), NflTeamCode(team));
            for (int week = 1; week <= PlayerWeeks; ++week) {
                // Stat 1 is 1 for every team and week except SilentTeam in SilentWeek, so only
                // that team can be named in the missing-scores warning.
                qb.Week(week).Stat(1) = team == SilentTeam && week == SilentWeek ? 0 : 1;
            }
            bytes += EncodePlayerRecord(qb);
        }
        // Filler free agents cover the keys between the last quarterback and FirstPlayerKey, so
        // record keys run without a gap.
        for (int n = 3 + NflTeamCount; n < FirstPlayerKey; ++n) {
            bytes += EncodePlayerRecord(
                Unit(n, QStringLiteral("XX") + Str(int64_t(n)).trimmed(), QStringLiteral("FA")));
        }
        // Every player is a DAL running back, so any two of a team's slots can fill the two
        // running-back starts; Roster() moves a player to another NFL team only when a pick asks
        // for it.
        for (int key = FirstPlayerKey; key < FirstPlayerKey + 16 * PlayersPerTeam; ++key) {
            bytes += EncodePlayerRecord(Unit(key, QStringLiteral("P") + Str(int64_t(key)).trimmed(),
                                             QStringLiteral("DAL"), QStringLiteral("RB")));
        }
        QFile file(ts.PathOf(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(players.OpenNFLFile());
        ASSERT_TRUE(NewLeague(league).has_value());
        Configure({});
        // An empty ByeWeeks gives no team a bye until a test calls SetByes.
        ts.session().Settings.ByeWeek = ByeWeekSettingText(ByeWeeks{});
        ts.session().MessageTitle = QString::fromLatin1(UpdateStandingsTitle);
    }

    // Four teams, two running backs start, three reserves, week 1 of 14.
    void Configure(const std::function<void(LeagueOptions&)>& change) {
        // Every option is reset on each call, not only the ones a test names, so the cases of a
        // loop all start from the same league; change runs last and overrides the base. Flag
        // options use -1 for on and 0 for off, as the tests set them.
        ASSERT_TRUE(league.UpdateOptionsRecord([&](LeagueOptions& o) {
            o.LeagueName = QStringLiteral("Test League");
            o.NumberOfTeams = 4;
            o.RegularWeeks = 14;
            o.StandingsSort = 0;
            o.TieBreaker = 3;
            o.ReservePoints = 0;
            o.LineupMin = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            o.LineupMax = o.LineupMin;
            o.StarterTotal = 2;
            o.Reserves = 3;
            // Resetting to week 1 on each call means the next run redoes week 1, which is how
            // looped cases rerun the same week.
            o.CurrentWeek = 1;
            // One flag character per week, 21 in all; a run marks its week with Y, which the
            // week-advance test checks as " Y ".
            o.UpdatedWeeks = QString(21, u' ');
            o.DoubleHeaders = 0;
            o.SameLineup = 0;
            o.RolloverOption = 0;
            o.AutoCalcLine = 0;
            o.AutoBench = 0;
            o.ClearLineupEachWeek = 0;
            o.AllowInvalidLineup = 0;
            o.StartWeekOffset = 0;
            if (change) {
                change(o);
            }
        }));
    }

    // Replaces the whole bye setting, so teams not listed get the ByeWeeks default and any earlier
    // call is forgotten.
    void SetByes(const std::map<QString, int>& byes) {
        ByeWeeks b;
        for (const auto& [team, week] : byes) {
            b.Week[std::size_t(FindNflTeam(team))] = week;
        }
        ts.session().Settings.ByeWeek = ByeWeekSettingText(b);
    }

    // Game `game` of `week`: slots 1.. hold the teams given.
    void Schedule(int week, int game, const QList<int>& slots) {
        // Every slot of the game is cleared first, so a shorter list cannot leave behind teams
        // from an earlier call. In these tests slot 1 plays slot 2 with slot 1 as the visitor, a 0
        // is an open slot and -1 is a bye.
        for (int s = 1; s <= MaxTeams; ++s) {
            league.Schedule.SetMatchup(game, week, s, 0);
        }
        for (int s = 1; s <= slots.size(); ++s) {
            league.Schedule.SetMatchup(game, week, s, int16_t(slots[s - 1]));
        }
        // Saves the league so the run reads this schedule; the fault test counts the schedule
        // among the league's own writes.
        ASSERT_TRUE(league.WriteLeagueOptions());
    }

    // For example, team 1 slot 6 is key 45 and team 2 slot 1 is key 70.
    static int Key(int team, int slot) {
        return FirstPlayerKey + (team - 1) * PlayersPerTeam + slot - 1;
    }

    // Fills the roster of `week` and gives each player his points.
    void Roster(int team, int week, const QList<Pick>& picks) {
        TeamRecord record;
        ASSERT_TRUE(league.GetRecord(team, record));
        WeekRoster& roster = record.Rosters[std::size_t(week - 1)];
        roster = WeekRoster{};
        for (int i = 0; i < picks.size(); ++i) {
            const Pick& p = picks[i];
            const int key = Key(team, i + 1);
            RosterSlot& s = roster[std::size_t(i)];
            s.RecordKey = RecordKeyText(key);
            s.Lineup1 = p.Lineup1;
            // "=" gives game 2 the same mark as game 1; any other text, even " ", becomes game 2's
            // own mark.
            s.Lineup2 = p.Lineup2 == u"=" ? p.Lineup1 : p.Lineup2;
            s.Rollover1 = p.Rollover1;
            s.Rollover2 = p.Rollover2;
            s.ExtraPoints = int16_t(p.ExtraPoints);
            // Only points_ holds scores; the player file's stats are never set for these keys.
            points_[key][week] = p.Points;
            points_[key][week - 1] = p.PreviousPoints;
            if (p.Team != u"DAL") {
                SetPlayerTeam(key, p.Team);
            }
        }
        ASSERT_TRUE(league.PutRecord(team, record));
    }

    // Two starters and three reserves.
    void Lineup(int team, int week, int starter1, int starter2, QList<int> reserves = {0, 0, 0}) {
        QList<Pick> picks = {{starter1, "S"}, {starter2, "S"}};
        for (int i = 0; i < reserves.size(); ++i) {
            picks.append({reserves[i], QString::number(i + 1)});
        }
        Roster(team, week, picks);
    }

    // Looks the player up by record key, then rewrites his NFL team; the change stays in the
    // player file for later cases of the same test.
    void SetPlayerTeam(int key, const QString& team) {
        players.Key = RecordKeyText(key);
        players.Column = ColumnRecordKey;
        ASSERT_EQ(players.PlayerAccess(ReadPlayer), StatusDone);
        players.Buffer.NflTeam = Fixed(team, 3);
        ASSERT_EQ(players.PlayerAccess(UpdatePlayer), StatusDone);
    }

    // A result other than Updated fails the test and prints every prompt text seen so far, so an
    // unexpected stop shows its message. RunOnce makes no such check and is used where a stop or
    // failure is expected.
    UpdateStandingsResult Run() {
        const UpdateStandingsResult result = RunOnce();
        if (result != UpdateStandingsResult::Updated) {
            ADD_FAILURE() << "not updated after: " << ts.prompter.Texts().join('|').toStdString();
        }
        return result;
    }

    UpdateStandingsResult RunOnce() {
        return UpdateStandings(
            league, players, [this](const PlayerRecord& p, int week, const QString& extra) {
                // The map's operator[] yields 0 for any key or week never set, so unset players
                // score nothing; the extra text is parsed and added, so an extra of "2" on 5
                // points gives 7.
                const int pts = points_[ValInt(p.RecordKey)][week] + ValInt(extra);
                return PlayerWeekPoints{pts, PointsText(pts)};
            });
    }

    TeamRecord Team(int t) {
        TeamRecord record;
        EXPECT_TRUE(league.GetRecord(t, record));
        return record;
    }

    // Raw bytes of the team file, compared before and after a run to show that nothing was
    // written.
    QByteArray TeamFileBytes() {
        QFile file(league.FolderPath() + QStringLiteral("/KVLTEAM.DAT"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Passes only when every scripted prompt was met; otherwise the prompter's failures are
    // printed.
    void ExpectScriptFollowed() {
        EXPECT_TRUE(ts.prompter.Done()) << ts.prompter.Failures().join('\n').toStdString();
    }

    TestSession ts;
    PlayerFile players{ts.session()};
    League league{ts.session()};
    // Scores by player key, then by week; Roster fills it and the scoring callback reads it.
    std::map<int, std::map<int, int>> points_;
};

// One team's two starters' points, then its reserves' points in order.
struct Side {
    int S1, S2;
    QList<int> Reserves;
};

TEST_F(UpdateStandingsTest, GamesAreDecidedOnStartersThenByTheTieBreaker) {
    // visitorFor and visitorAgainst are the points stored for the visitor; the home side must show
    // them swapped.
    struct Case {
        const char* name;
        int reserveOption;
        int tieBreaker;
        Side visitor;
        Side home;
        const char* visitorResult;
        int visitorFor;
        int visitorAgainst;
    };
    // Worked cases: with option 1 the tie adds reserves, 50 + 10 = 60 against 50 + 5 = 55, yet the
    // result stays T. With option 2 the visitor scores 40 + 30 = 70 against 41 but loses 40 to 41
    // on starters. With tie-breaker 1, reserve totals of 9 against 8 win while the points stay 20.
    // With tie-breaker 0 the visitor's second reserve (4) scores before the home team's third (7),
    // and -2 counts as no score.
    const Case cases[] = {
        {"tie, no reserves counted", 0, 3, {25, 25, {10, 0, 0}}, {25, 25, {5, 0, 0}}, "T", 50, 50},
        {"tie, reserves counted on a tie",
         1,
         3,
         {25, 25, {10, 0, 0}},
         {25, 25, {5, 0, 0}},
         "T",
         60,
         55},
        {"reserves always counted, starters decide",
         2,
         3,
         {20, 20, {30, 0, 0}},
         {21, 20, {0, 0, 0}},
         "L",
         70,
         41},
        {"home team wins every tie", 0, 4, {10, 10, {9, 9, 9}}, {10, 10, {0, 0, 0}}, "L", 20, 20},
        {"reserve totals", 0, 1, {10, 10, {9, 0, 0}}, {10, 10, {4, 4, 0}}, "W", 20, 20},
        {"reserve totals equal", 0, 1, {10, 10, {8, 0, 0}}, {10, 10, {4, 4, 0}}, "T", 20, 20},
        {"totals then sudden death: both first reserves scored",
         0,
         2,
         {10, 10, {5, 0, 0}},
         {10, 10, {5, 0, 0}},
         "L",
         20,
         20},
        {"sudden death: visitor's 2nd before home's 3rd",
         0,
         0,
         {10, 10, {0, 4, 0}},
         {10, 10, {0, 0, 7}},
         "W",
         20,
         20},
        {"sudden death: negative points are no score",
         0,
         0,
         {10, 10, {-2, 0, 0}},
         {10, 10, {0, 0, 0}},
         "T",
         20,
         20},
    };
    // Configure puts back the base options and week 1 before each case's own options, so every
    // case reruns week 1 with its own rosters.
    for (const Case& c : cases) {
        Configure([&](LeagueOptions& o) {
            o.ReservePoints = int16_t(c.reserveOption);
            o.TieBreaker = int16_t(c.tieBreaker);
        });
        // Teams 1 and 2 play with team 1 visiting; teams 3 and 4 get full lineups worth 0.
        Schedule(1, 1, {1, 2, 3, 4});
        Lineup(1, 1, c.visitor.S1, c.visitor.S2, c.visitor.Reserves);
        Lineup(2, 1, c.home.S1, c.home.S2, c.home.Reserves);
        Lineup(3, 1, 0, 0);
        Lineup(4, 1, 0, 0);
        ASSERT_EQ(Run(), UpdateStandingsResult::Updated) << c.name;
        const GameResult v = Team(1).Games1[0];
        const GameResult h = Team(2).Games1[0];
        EXPECT_EQ(v.Result, QString::fromLatin1(c.visitorResult)) << c.name;
        EXPECT_EQ(v.PointsScored, c.visitorFor) << c.name;
        EXPECT_EQ(v.PointsAgainst, c.visitorAgainst) << c.name;
        // The home team's view of the same game mirrors it.
        const QString mirrored = v.Result == u"W"   ? QStringLiteral("L")
                                 : v.Result == u"L" ? QStringLiteral("W")
                                                    : QStringLiteral("T");
        EXPECT_EQ(h.Result, mirrored) << c.name;
        EXPECT_EQ(h.PointsScored, c.visitorAgainst) << c.name;
        EXPECT_EQ(h.PointsAgainst, c.visitorFor) << c.name;
    }
    ExpectScriptFollowed();
}

TEST_F(UpdateStandingsTest, HighPointsAndPowerRatingsEvenWhenEveryScoreIsNegative) {
    Configure([](LeagueOptions& o) { o.TieBreaker = 1; });
    Schedule(1, 1, {1, 2, 3, 4});
    // Starter totals are -2, -5, -2 and -2; reserve totals are -1, 3, -1 and -3.
    Lineup(1, 1, -1, -1, {-1, 0, 0});
    Lineup(2, 1, -5, 0, {3, 0, 0});
    Lineup(3, 1, -2, 0, {-1, 0, 0});
    Lineup(4, 1, -2, 0, {-3, 0, 0});
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    // Three teams share the best starters' total (-2); of them the best
    // reserve total is -1, which teams 1 and 3 reach.
    const std::array<const char*, 4> high = {"1", "0", "1", "0"};
    // Against each other team: 2 for more starter points, then reserves.
    const std::array<int, 4> power = {5, 0, 5, 2};
    // Team 4 gets 2, all of it from beating team 2's -5 on starters; it equals teams 1 and 3 on
    // starters and trails both on reserves. Team 2 has the lowest starters and gets 0 despite the
    // best reserve total. No double header is played, so every second rating is 0.
    for (int t = 1; t <= 4; ++t) {
        const TeamRecord r = Team(t);
        EXPECT_EQ(r.Games1[0].HighPoints, QString::fromLatin1(high[t - 1])) << t;
        EXPECT_EQ(r.PowerRating1[0], power[t - 1]) << t;
        EXPECT_EQ(r.PowerRating2[0], 0) << t;
    }
    ExpectScriptFollowed();
}

// Every team's record and then the league's are one operation: a write that
// fails at any point (or is cut short, as on a full disk) leaves the team
// file byte for byte as it was, and the options in memory as the file's.
TEST_F(UpdateStandingsTest, AWriteThatFailsAnywhereLeavesTheTeamFileAsItWas) {
    // Each team starts a player worth its own number, so a successful run changes every record.
    Schedule(1, 1, {1, 2, 3, 4});
    for (int t = 1; t <= 4; ++t) {
        Lineup(t, 1, t, 0, {0, 0, 0});
    }
    // Snapshot after setup; every failed run must leave exactly these bytes.
    const QByteArray before = TeamFileBytes();
    for (const WriteFault fault :
         {WriteFault::Fail, WriteFault::ShortWrite, WriteFault::DiskFull}) {
        // The journal, four team records, then the league's options,
        // schedule and draft.
        for (int nth = 1; nth <= 8; ++nth) {
            // Arms the nth write of the next run to fail in the given way; 0 with None disarms it
            // before the checks and the next attempt.
            InjectWriteFault(nth, fault);
            EXPECT_EQ(RunOnce(), UpdateStandingsResult::Failed) << nth;
            InjectWriteFault(0, WriteFault::None);
            EXPECT_EQ(TeamFileBytes(), before) << nth;
            // A failed run must not advance the week in memory either.
            EXPECT_EQ(league.Options.CurrentWeek, 1) << nth;
            EXPECT_FALSE(QFileInfo::exists(league.FolderPath() + "/KVLTEAM.DAT-journal"));
        }
    }
    // Error reports from the 3 * 8 = 24 failed runs are cleared before the final run, which must
    // now succeed and move the league to week 2.
    ts.errors.reports.clear();
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    EXPECT_EQ(league.Options.CurrentWeek, 2);
    EXPECT_NE(TeamFileBytes(), before);
}

TEST_F(UpdateStandingsTest, EveryStopLeavesTheTeamFileAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString message;
        Answer reply;
    };
    // Only SilentTeam's name appears, since SetUp zeroes no other unit.
    const QString missing =
        QStringLiteral("Warning - the following NFL teams did not have any scores reported for "
                       "the current week: ") +
        NflTeamName(SilentTeam) +
        QStringLiteral(".\n\nNote that some teams may not have any scores if the team was shut "
                       "out.\n\nDo you wish to update standings anyway?");
    const QString illegal =
        QStringLiteral("The following team(s) do not have legal lineups! \n\nTeam # 2, Team # 4");
    // Each setUp spoils one check. The incomplete schedule leaves team 4 out. Teams 2 and 4 lack
    // reserves. In the double-header case, team 3's third reserve has " " for game 2, so only its
    // game 2 is illegal. The declined cases answer No to a question that is asked only when
    // invalid lineups are allowed, and three starters stop the run even then, with only an Ok.
    const Case cases[] = {
        {"incomplete schedule",
         [&] {
             Schedule(1, 1, {1, 2, 3});
         },
         "Warning - schedule is not complete for current week and league. League not updated!",
         Answer::Ok},
        {"incomplete game 2",
         [&] {
             Configure([](LeagueOptions& o) { o.DoubleHeaders = -1; });
             Schedule(1, 2, {1, 3});
         },
         "Warning - schedule is incomplete for the 2nd game of the double header for the "
         "current week and league. League not updated!",
         Answer::Ok},
        {"no playoff schedule", [&] { Configure([](LeagueOptions& o) { o.CurrentWeek = 15; }); },
         "Warning - a playoff schedule for this week has not been entered!  League not updated!",
         Answer::Ok},
        {"illegal lineups",
         [&] {
             Lineup(2, 1, 5, 5, {1});
             Lineup(4, 1, 5, 5, {});
         },
         illegal, Answer::Ok},
        {"illegal lineups in either game of a double header",
         [&] {
             Configure([](LeagueOptions& o) { o.DoubleHeaders = -1; });
             Schedule(1, 2, {1, 3, 2, 4});
             Lineup(2, 1, 5, 5, {1});
             Roster(3, 1, {{0, "S"}, {0, "S"}, {0, "1"}, {0, "2"}, {0, "3", " "}});
         },
         "The following team(s) do not have legal lineups for game 1! \n\nTeam # 2\r\rThe "
         "following team(s) do not have legal lineups for game 2! \n\nTeam # 2, Team # 3",
         Answer::Ok},
        {"illegal lineups declined",
         [&] {
             Configure([](LeagueOptions& o) { o.AllowInvalidLineup = -1; });
             Lineup(2, 1, 5, 5, {1});
             Lineup(4, 1, 5, 5, {});
         },
         illegal + QStringLiteral("\n\nDo you still wish to Update Standings?"), Answer::No},
        {"too many starters",
         [&] {
             Configure([](LeagueOptions& o) { o.AllowInvalidLineup = -1; });
             Roster(2, 1, {{1, "S"}, {1, "S"}, {1, "S"}, {1, "1"}, {1, "2"}, {1, "3"}});
             Lineup(4, 1, 5, 5, {});
         },
         illegal + QStringLiteral("\n\nAt least one lineup has more starters than the maximum "
                                  "allowed, either for a single position or total starters. "
                                  "Lineup must be corrected before continuing!"),
         Answer::Ok},
        {"missing scores declined",
         [&] {
             Configure([](LeagueOptions& o) { o.CurrentWeek = SilentWeek; });
             Schedule(SilentWeek, 1, {1, 2, 3, 4});
             for (int t = 1; t <= 4; ++t) {
                 Lineup(t, SilentWeek, 3, 3);
             }
         },
         missing, Answer::No},
    };
    // Each case starts from a legal week 1: the base options, a full schedule, and two 3-point
    // starters with three empty reserves per team.
    for (const Case& c : cases) {
        Configure({});
        Schedule(1, 1, {1, 2, 3, 4});
        for (int t = 1; t <= 4; ++t) {
            Lineup(t, 1, 3, 3);
        }
        c.setUp();
        // The snapshot is taken after setUp, since setUp itself writes rosters and options.
        const QByteArray before = TeamFileBytes();
        // The run must raise exactly this message and gets the given reply; Stopped means it ended
        // there.
        ts.prompter.Expect(c.message, c.reply);
        EXPECT_EQ(RunOnce(), UpdateStandingsResult::Stopped) << c.name;
        EXPECT_EQ(TeamFileBytes(), before) << c.name;
        ExpectScriptFollowed();
    }
}

TEST_F(UpdateStandingsTest, RolloverScoresAndDoubleHeaderGameTwoUseTheRightWeek) {
    // Double headers and rollover are on in week 3, so a player's week-2 points serve as last
    // week's for rollover.
    Configure([](LeagueOptions& o) {
        o.CurrentWeek = 3;
        o.DoubleHeaders = -1;
        o.RolloverOption = 1;
    });
    // DAL is off in week 3, NYG in week 4.
    SetByes({{QStringLiteral("DAL"), 3}, {QStringLiteral("NYG"), 4}});
    // Game 1 pairs teams 1-2 and 3-4; game 2 pairs teams 1-3 and 2-4.
    Schedule(3, 1, {1, 2, 3, 4});
    Schedule(3, 2, {1, 3, 2, 4});
    // Pick fields in order: points, game-1 mark, game-2 mark, NFL team, the two rollover flags,
    // last week's points and extra points.
    Roster(1, 3,
           {// On his bye, rolled over in game 1 only: last week's 9, then this week's 0.
            {0, "S", "=", "DAL", "1", "0", 9},
            // Flagged for game 1 only but his team played: his 6 in both games.
            {6, "S", "=", "GB ", "1", "0"},
            {0, "1", "=", "NYG", "0", "1"},
            {0, "2", "=", "NYG", "1", "0"},
            {0, "3", "=", "GB ", "0", "0", 0, 2}});
    // The opponents score 0, so team 1 wins both games.
    for (int t = 2; t <= 4; ++t) {
        Lineup(t, 3, 0, 0);
    }
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    const TeamRecord r = Team(1);
    // Game 1 is 9 rolled over plus 6 = 15; game 2 is 0 plus 6 = 6.
    EXPECT_EQ(r.Games1[2].PointsScored, 15);
    EXPECT_EQ(r.Games2[2].PointsScored, 6);
    EXPECT_EQ(r.Games1[2].Result, "W");
    EXPECT_EQ(r.Games2[2].Result, "W");
    // The best two backs: 9 rolled over and 6.
    EXPECT_EQ(r.Games1[2].OptimumPoints, 15);
    EXPECT_EQ(r.Games2[2].OptimumPoints, 15);
    // Team 1 outscores each of the three zero-point teams on starters, 2 each, 6 in all, in both
    // games.
    EXPECT_EQ(r.PowerRating1[2], 6);
    EXPECT_EQ(r.PowerRating2[2], 6);
    // Next week: the NYG players lose the game whose flag is "0".
    const WeekRoster& next = r.Rosters[3];
    EXPECT_EQ(next[0].Lineup1, "S");
    // Slot 3's NYG player has flag "0" for game 1 and loses that mark but keeps "1" for game 2;
    // slot 4 has "0" for game 2 and loses that one.
    EXPECT_EQ(next[2].Lineup1.trimmed(), "");
    EXPECT_EQ(next[2].Lineup2, "1");
    EXPECT_EQ(next[3].Lineup1, "2");
    EXPECT_EQ(next[3].Lineup2.trimmed(), "");
    EXPECT_EQ(next[4].Lineup1, "3");
    // The copy resets extra points to 0 while keeping the same player.
    EXPECT_EQ(next[4].ExtraPoints, 0);
    EXPECT_EQ(next[4].RecordKey, r.Rosters[2][4].RecordKey);
    ExpectScriptFollowed();
}

TEST_F(UpdateStandingsTest, AutoBenchAndClearedLineupsOnTheCopy) {
    Configure([](LeagueOptions& o) {
        o.AutoBench = -1;
        o.ClearLineupEachWeek = 0;
    });
    // NYG is off in week 2, the week that the roster is copied to.
    SetByes({{QStringLiteral("NYG"), 2}});
    Schedule(1, 1, {1, 2, 3, 4});
    Roster(1, 1,
           {{1, "S", "=", "NYG"},
            {1, "S"},
            {0, "1", "I", "NYG"},
            {0, "2", "=", "DAL"},
            {0, "3", "=", "DAL"},
            {0, "I", "=", "NYG"}});
    for (int t = 2; t <= 4; ++t) {
        Lineup(t, 1, 0, 0);
    }
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    // Pairs per slot: the NYG starter and the NYG reserve lose every mark, even slot 3's game-2
    // "I"; the DAL starter and reserves keep theirs; slot 6, marked "I" in both games, keeps "I".
    const WeekRoster next = Team(1).Rosters[1];
    const QStringList expected = {"", "", "S", "S", "", "", "2", "2", "3", "3", "I", "I"};
    QStringList got;
    for (int s = 0; s < 6; ++s) {
        got << next[std::size_t(s)].Lineup1.trimmed() << next[std::size_t(s)].Lineup2.trimmed();
    }
    EXPECT_EQ(got, expected);

    // Clearing every week keeps only the injured.
    Configure([](LeagueOptions& o) { o.ClearLineupEachWeek = -1; });
    // Configure reset AutoBench to 0 and the week to 1, so this run recopies week 1 with clearing
    // alone; only "I" marks survive, in slot 6 and in slot 3's game 2.
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    const WeekRoster cleared = Team(1).Rosters[1];
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(cleared[std::size_t(s)].Lineup1.trimmed(), "") << s;
    }
    EXPECT_EQ(cleared[5].Lineup1, "I");
    EXPECT_EQ(cleared[2].Lineup2, "I");
    ExpectScriptFollowed();
}

TEST_F(UpdateStandingsTest, PlayoffOpenSlotsByesAndUnscheduledTeams) {
    Configure([](LeagueOptions& o) { o.CurrentWeek = 15; });
    // Team 1 meets an open slot, team 3 a bye; teams 2 and 4 are out.
    Schedule(15, 1, {1, 0, 3, -1});
    // Team 2 first gets a stale week-15 result and rating, to show that an unscheduled team's week
    // is reset.
    TeamRecord stale = Team(2);
    stale.Games1[14] = GameResult{"W", "1", 40, 30, 77};
    stale.PowerRating1[14] = 5;
    ASSERT_TRUE(league.PutRecord(2, stale));
    // Team 1 starts 10 and 2 for 12; its reserve's 1 is not counted.
    Lineup(1, 15, 10, 2, {1, 0, 0});
    Lineup(3, 15, -4, 0);
    Roster(2, 15, {{5, "S"}}); // not examined: no game this week
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    // GameResult fields read result, high-points mark, points for, points against and optimum.
    // Team 1's 12 is the week's top score. Team 3 wins against its bye with -4, and its best two
    // backs are 0-point reserves, so its optimum is 0.
    EXPECT_EQ(Team(1).Games1[14], (GameResult{"W", "1", 12, 0, 12}));
    EXPECT_EQ(Team(3).Games1[14], (GameResult{"W", "0", -4, 0, 0}));
    EXPECT_EQ(Team(2).Games1[14], EmptyGameResult());
    EXPECT_EQ(Team(2).PowerRating1[14], 0);
    // No power rating is given for this playoff week.
    EXPECT_EQ(Team(1).PowerRating1[14], 0);

    // A starters' tie with an empty slot goes to the tie-breaker.
    Configure([](LeagueOptions& o) {
        o.CurrentWeek = 15;
        o.TieBreaker = 4;
    });
    // The open slot visits and team 1 is home with two 0-point starters, so tie-breaker 4 hands
    // team 1 the win.
    Schedule(15, 1, {0, 1});
    Lineup(1, 15, 0, 0);
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    EXPECT_EQ(Team(1).Games1[14].Result, "W");
    ExpectScriptFollowed();
}

TEST_F(UpdateStandingsTest, PointsLeagueRecordsScoresWithoutASchedule) {
    // Standings are sorted by points, with three teams, no schedule, and reserves always counted.
    Configure([](LeagueOptions& o) {
        o.StandingsSort = 1;
        o.NumberOfTeams = 3;
        o.ReservePoints = 2;
    });
    Lineup(1, 1, 10, 10, {5, 0, 0});
    Lineup(2, 1, 7, 0);
    Lineup(3, 1, 1, 0);
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    // Team 1 scores 10 + 10 + 5 = 25, with an optimum of 20 from its two best backs; no result is
    // set, and only team 1 is marked high.
    EXPECT_EQ(Team(1).Games1[0], (GameResult{"", "1", 25, 0, 20}));
    EXPECT_EQ(Team(2).Games1[0], (GameResult{"", "0", 7, 0, 7}));
    // Team 1 beats both other teams on starters, 2 each.
    EXPECT_EQ(Team(1).PowerRating1[0], 4);
    ExpectScriptFollowed();
}

TEST_F(UpdateStandingsTest, ADeletedPlayerIsMissingAndScoresNothing) {
    Schedule(1, 1, {1, 2, 3, 4});
    // Six slots; the sixth holds a 50-point player who is not marked to play.
    Roster(1, 1, {{3, "S"}, {3, "S"}, {0, "1"}, {0, "2"}, {0, "3"}, {50, " "}});
    for (int t = 2; t <= 4; ++t) {
        Lineup(t, 1, 0, 0);
    }
    players.Key = RecordKeyText(Key(1, 6));
    players.Column = ColumnRecordKey;
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), StatusDone);
    // Deleting the record leaves slot 6 pointing at a key that no longer exists.
    ASSERT_EQ(players.PlayerAccess(DeletePlayer), StatusDone);
    ts.prompter.Expect("Warning! 1 or more players for Team # 1 are no longer present in the NFL "
                       "Player file! Check this team's roster and make any necessary "
                       "corrections.");
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    // The optimum counts only the two 3-point starters; the deleted player's 50 is not counted.
    EXPECT_EQ(Team(1).Games1[0].OptimumPoints, 6);
    // The slot still moves on with the roster.
    EXPECT_EQ(Team(1).Rosters[1][5].RecordKey, RecordKeyText(Key(1, 6)));
    ExpectScriptFollowed();
}

TEST_F(UpdateStandingsTest, ClosingTheWeekAdvancesSetsLinesAndAsksBeforeRecopying) {
    Configure([](LeagueOptions& o) {
        o.CurrentWeek = 2;
        o.AutoCalcLine = -1;
        o.CurrentWeekStats = -1;
    });
    Schedule(2, 1, {1, 2, 3, 4});
    Schedule(3, 1, {4, 1, 2, 3});
    // Week 1 scores of 10t are written first, then week-2 starters worth t.
    for (int t = 1; t <= 4; ++t) {
        TeamRecord r = Team(t);
        r.Games1[0].PointsScored = int16_t(10 * t);
        ASSERT_TRUE(league.PutRecord(t, r));
        Lineup(t, 2, t, 0);
    }
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    EXPECT_EQ(league.Options.CurrentWeek, 3);
    EXPECT_EQ(league.Options.CurrentWeekStats, 0);
    // Only week 2's flag is set.
    EXPECT_EQ(league.Options.UpdatedWeeks.mid(0, 3), " Y ");
    // Averages (10t + t) / 2: 5, 11, 16, 22.
    EXPECT_EQ(league.Options.Line(1, 3, 1), 22 - 5);
    EXPECT_EQ(league.Options.Line(1, 3, 2), 11 - 16);
    EXPECT_EQ(league.Options.Line(1, 4, 1), 0);

    // Back to week 2: next week's edited roster survives a No.
    TeamRecord edited = Team(1);
    edited.Rosters[2][0].Lineup1 = QStringLiteral("1");
    ASSERT_TRUE(league.PutRecord(1, edited));
    // Setting the week back makes the run see week 2 as already updated, which raises the copy
    // question.
    ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) { o.CurrentWeek = 2; }));
    ts.prompter.Expect("Update Standings for the current week has already been performed for this "
                       "league. Do you still wish to copy this week's roster to the next week? If "
                       "you have set the week number back to correct a prior week, you don't want "
                       "to copy the roster, otherwise any changes you made to next week's roster "
                       "will be wiped out.",
                       Answer::No, QStringLiteral("Copy Roster - Test League"));
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    // The No kept the edited week-3 roster, while the week still advanced.
    EXPECT_EQ(Team(1).Rosters[2][0].Lineup1, "1");
    EXPECT_EQ(league.Options.CurrentWeek, 3);
    ExpectScriptFollowed();
}

TEST_F(UpdateStandingsTest, TheLastWeekEndsTheSeasonWithoutACopy) {
    // Week 18 plus an offset of 3 is week 21, the maximum named in the end-of-season message.
    Configure([](LeagueOptions& o) {
        o.CurrentWeek = 18;
        o.StartWeekOffset = 3;
    });
    Schedule(18, 1, {1, 2});
    Lineup(1, 18, 1, 1);
    Lineup(2, 18, 0, 0);
    const TeamRecord before = Team(1);
    ASSERT_EQ(Run(), UpdateStandingsResult::Updated);
    // 99 marks the season as over.
    EXPECT_EQ(league.Options.CurrentWeek, 99);
    // Rosters[18] is week 19; it is unchanged because no copy is made.
    EXPECT_EQ(Team(1).Rosters[18], before.Rosters[18]);
    EXPECT_EQ(Team(1).Games1[17].Result, "W");
    // With the week at 99, a second run stops at once.
    ts.prompter.Expect("This league is at the end of the season (maximum weeks is 21). This "
                       "function can not be used unless the current week number is set back.");
    EXPECT_EQ(RunOnce(), UpdateStandingsResult::Stopped);
    ExpectScriptFollowed();
}

TEST_F(UpdateStandingsTest, TheMainWindowCommandAsksFirstAndBacksUpThePlayerFile) {
    Schedule(1, 1, {1, 2, 3, 4});
    for (int t = 1; t <= 4; ++t) {
        Lineup(t, 1, 0, 0);
    }
    const QString question =
        "Update Standings has been selected. All scores should be entered for the week (which is "
        "week # 1). If you discover a mistake in the stats, starting lineups or something else "
        "after you update standings, you can always go back and reupdate by changing the Current "
        "Week in League Options.  Are you sure standings are ready to be updated?";
    // A No must change nothing and leave no backup file.
    const QByteArray before = TeamFileBytes();
    ts.prompter.Expect(question, Answer::No, QStringLiteral("Update Standings"));
    EXPECT_FALSE(UpdateStandingsCommand(ts.session(), league, players, {}, {}));
    EXPECT_EQ(TeamFileBytes(), before);
    EXPECT_FALSE(QFile::exists(ts.PathOf("NFLROSTR.BKP")));

    // On Yes the run updates, reports success and leaves a backup identical to the player file.
    ts.prompter.Expect(question, Answer::Yes)
        .Expect("Standings have been updated for the current week.");
    EXPECT_TRUE(UpdateStandingsCommand(ts.session(), league, players, {}, {}));
    EXPECT_EQ(league.Options.CurrentWeek, 2);
    // Every lineup scored 0, so every game ties.
    EXPECT_EQ(Team(1).Games1[0].Result, "T");
    QFile data(ts.PathOf(PlayerFileName));
    QFile backup(ts.PathOf("NFLROSTR.BKP"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), data.readAll());
    ExpectScriptFollowed();
}

TEST_F(UpdateStandingsTest, WinLossTextCountsResultsUpToTheWeekBefore) {
    Configure([](LeagueOptions& o) {
        o.CurrentWeek = 4;
        o.RegularWeeks = 3;
        o.DoubleHeaders = -1;
    });
    // Only week 2 gets a game-2 schedule.
    Schedule(2, 2, {1, 2, 3, 4});
    TeamRecord r = Team(1);
    // Lower case still counts: "l" and "t" are a loss and a tie.
    const char* results1[] = {"W", "l", "t", "W"};
    for (int w = 0; w < 4; ++w) {
        r.Games1[std::size_t(w)].Result = QString::fromLatin1(results1[w]);
    }
    r.Games2[1].Result = QStringLiteral("W");
    r.Games2[0].Result = QStringLiteral("L"); // week 1 has no game 2
    ASSERT_TRUE(league.PutRecord(1, r));
    // With 4, weeks 1 to 3 count: W, l, t and week 2's game-2 W give 2-1-1, and week 4's W is left
    // out; week 1's game-2 "L" is ignored because week 1 has no game 2. With 2, weeks 1 and 2 give
    // W, l and the game-2 W; with 1, only the W counts.
    EXPECT_EQ(DetermineWinLossRecord(league, 1, 4), "(2-1-1)");
    EXPECT_EQ(DetermineWinLossRecord(league, 1, 2), "(2-1-0)");
    EXPECT_EQ(DetermineWinLossRecord(league, 1, 1), "(1-0-0)");
    // A team number past the league's four teams gives an empty text.
    EXPECT_EQ(DetermineWinLossRecord(league, 17, 1), "");
}

TEST(StandingsOrder, KeysInOrderAndBlankResultsAreNoGames) {
    LeagueOptions o;
    o.NumberOfTeams = 4;
    o.RegularWeeks = 14;
    // Alpha and Bravo are in division 1, Charlie and Delta in division 2.
    o.TeamDivision = {1, 1, 2, 2};
    LeagueSchedule schedule;
    std::vector<TeamRecord> records(4);
    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta"};
    for (int t = 0; t < 4; ++t) {
        records[std::size_t(t)] = NewTeamRecord(t + 1);
        records[std::size_t(t)].TeamName = QString::fromLatin1(names[t]);
    }
    // Writes game 1 of a week with the visitor in slot 1 and the home team in slot 2, and stores
    // mirrored results and points in both teams' records.
    auto game = [&](int week, int visitor, int home, const char* vr, int vp, int hp) {
        schedule.SetMatchup(1, week, 1, int16_t(visitor));
        schedule.SetMatchup(1, week, 2, int16_t(home));
        const QString r = QString::fromLatin1(vr);
        const QString other = r == u"W" ? QStringLiteral("L") : r == u"L" ? QStringLiteral("W") : r;
        records[std::size_t(visitor - 1)].Games1[std::size_t(week - 1)] = {r, "0", int16_t(vp),
                                                                           int16_t(hp), 0};
        records[std::size_t(home - 1)].Games1[std::size_t(week - 1)] = {other, "0", int16_t(hp),
                                                                        int16_t(vp), 0};
    };
    game(1, 1, 2, "W", 30, 20); // Alpha beats Bravo in their division
    game(2, 1, 3, "L", 10, 20); // Charlie beats Alpha
    game(3, 4, 2, "T", 15, 15);
    // Delta's week 1 and Charlie's week 3 were never played: blank results.
    records[2].Games1[0].PointsScored = 5;

    // Percentages are per thousand, so one win in two games is 500. Charlie's blank week-1 result
    // still adds its 5 points, 5 + 20 = 25, without counting as a game. Delta's single tie gives
    // 500.
    const TeamStanding alpha = StandingOf(o, schedule, records, 1, 3);
    EXPECT_EQ(alpha.Wins, 1);
    EXPECT_EQ(alpha.Losses, 1);
    EXPECT_EQ(alpha.Games, 2);
    EXPECT_EQ(alpha.Percentage, 500);
    // Alpha's only division game is the win over Bravo, hence 1000.
    EXPECT_EQ(alpha.DivisionWins, 1);
    EXPECT_EQ(alpha.DivisionPercentage, 1000);
    const TeamStanding charlie = StandingOf(o, schedule, records, 3, 3);
    EXPECT_EQ(charlie.Games, 1);
    EXPECT_EQ(charlie.Ties, 0);
    EXPECT_EQ(charlie.Percentage, 1000);
    // Charlie's one game was against a division-1 team, so it has no division percentage.
    EXPECT_EQ(charlie.DivisionPercentage, 0);
    EXPECT_EQ(charlie.PointsScored, 25);
    const TeamStanding delta = StandingOf(o, schedule, records, 4, 3);
    EXPECT_EQ(delta.Ties, 1);
    EXPECT_EQ(delta.Percentage, 500);

    // Lists team names in standings order after three weeks.
    auto order = [&] {
        QStringList names;
        for (const TeamStanding& s : StandingsOrder(o, schedule, records, 3)) {
            names << s.TeamName;
        }
        return names;
    };
    // Percentage: Charlie 1000; Alpha and Delta 500 apart by division
    // percentage (1000 against 500); Bravo 250.
    EXPECT_EQ(order(), QStringList({"Charlie", "Alpha", "Delta", "Bravo"}));
    // Points scored first: Alpha 40, Bravo 35, Charlie 25, Delta 15.
    o.StandingsSort = 1;
    EXPECT_EQ(order(), QStringList({"Alpha", "Bravo", "Charlie", "Delta"}));
    // Nothing played at all: every key equal, reverse alphabetical.
    EXPECT_EQ(StandingsOrder(o, schedule, records, 0).front().TeamName, "Delta");
}

} // namespace
} // namespace kvl::test
