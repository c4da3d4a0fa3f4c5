/*
 * Runs the coaching-efficiency and ytd-fantasy-points reports through the batch tool on a
 * four-team league, then checks their text, stderr and JSON title. SetUp writes the players in
 * kRoster plus one unrostered Seattle player, gives each team the same roster in weeks 1 and 2,
 * and schedules 1-2,3-4 for both weeks. UpdateWeekOne completes week 1 for the tests that need a
 * finished week. Double-header and missing-player cases patch the schedule and rosters after
 * SetUp.
 */
#include "league/schedule_draft.h"
#include "support/batch_league_fixture.h"

#include <QFile>

#include <algorithm>

namespace kvl {
namespace {

// Four teams starting one quarterback and one back. Team 1 starts the wrong
// quarterback in week 1: its best lineup had Best (20) instead of Ace (10).
// Points are the players' misc points; the last-playing NFL team of week 1
// has statistics, that of week 2 has none.
class SeasonReportsBatchTest : public test::BatchLeagueTest {
protected:
    // One roster line: team, player key, name, NFL team, position, misc points for weeks 1 and 2,
    // and the lineup status used in both weeks. "S" marks a starter and an empty status leaves the
    // player out of the lineup.
    struct Rostered {
        int Team;
        int Key;
        const char* Name;
        const char* NflTeam;
        const char* Position;
        int Week1;
        int Week2;
        const char* Lineup;
    };
    // Team 1 starts Ace and Dash for 10 + 8 = 18 in week 1, while its best legal lineup is Best
    // and Dash for 20 + 8 = 28. That gives 18 / 28 = 64.29%. Every other team's starters are
    // already its best lineup.
    static constexpr Rostered kRoster[] = {
        {1, 2, "Ace, Al", "DAL", "QB", 10, 12, "S"}, {1, 3, "Best, Bo", "DAL", "QB", 20, 1, ""},
        {1, 4, "Crew, Cy", "NE", "RB", 5, 3, ""},    {1, 5, "Dash, Di", "NE", "RB", 8, 0, "S"},
        {2, 6, "Eve, Ed", "MIA", "QB", 7, 4, "S"},   {2, 7, "Fox, Fi", "MIA", "RB", 9, 2, "S"},
        {3, 9, "Gold, Gi", "CHI", "QB", 3, 3, "S"},  {3, 10, "Hale, Hu", "CHI", "RB", 4, 4, "S"},
        {4, 11, "Ives, Io", "GB", "QB", 6, 6, "S"},  {4, 12, "Jett, Jo", "GB", "RB", 2, 2, "S"},
    };

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QList<PlayerRecord> players;
        for (const Rostered& r : kRoster) {
            PlayerRecord p = Player(r.Key, r.Name, r.NflTeam, r.Position);
            p.Week(1).Misc = int16_t(r.Week1);
            p.Week(2).Misc = int16_t(r.Week2);
            players << p;
        }
        // Key 8 is on no roster. It appears only when chosen by key in the YTD report, with 1
        // point in week 1 and none in week 2.
        PlayerRecord late = Player(8, "Late, Lu", "SEA", "WR");
        late.Week(1).Misc = 1;
        players << late;
        // The player file holds its records in key order.
        std::ranges::sort(players, [](const PlayerRecord& a, const PlayerRecord& b) {
            return a.RecordKey.toInt() < b.RecordKey.toInt();
        });
        WritePlayers(players);
        NewLeague(4);
        ChangeOptions([](LeagueOptions& o) {
            // Position 0 (QB) and position 1 (RB) each require exactly one starter, and there are
            // no reserves. This makes each team's optimum its best player at each of the two
            // positions.
            o.StartWeekOffset = 0;
            o.LineupMin.fill(0);
            o.LineupMax.fill(0);
            o.LineupMin[0] = o.LineupMax[0] = 1;
            o.LineupMin[1] = o.LineupMax[1] = 1;
            o.StarterTotal = 2;
            o.Reserves = 0;
            o.TieBreaker = 3;
        });
        // Counters indexed by team number, 1 to 4, with index 0 unused. Each team's players take
        // slots 0, 1, 2 and so on in kRoster order: team 1 gets Ace in 0, Best in 1, Crew in 2 and
        // Dash in 3.
        int slot[5] = {};
        for (const Rostered& r : kRoster) {
            const int s = slot[r.Team]++;
            ChangeTeam(r.Team, [&r, s](TeamRecord& team) {
                // Writes the same key and status into weeks 1 and 2 (indexes 0 and 1).
                for (int w = 0; w < 2; ++w) {
                    team.Rosters[std::size_t(w)][std::size_t(s)].RecordKey = RecordKeyText(r.Key);
                    team.Rosters[std::size_t(w)][std::size_t(s)].Lineup1 =
                        QString::fromLatin1(r.Lineup);
                }
            });
        }
        for (const char* week : {"1", "2"}) {
            ASSERT_EQ(
                Batch({"schedule", "--league", "DATA001", "--week", week, "--set", "1-2,3-4"}).Exit,
                0);
        }
    }

    void UpdateWeekOne() {
        // --yes answers the update's prompt. Afterwards week 1 counts as completed and week 2
        // becomes the current week.
        const Run run = Batch({"--yes", "update-standings", "--league", "DATA001"});
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    }
};

TEST_F(SeasonReportsBatchTest, CoachingEfficiencyNeedsACompletedWeek) {
    // No week has been updated yet, so the report refuses to run: it exits 1 and writes no file.
    const Run run = Report("coaching-efficiency", "coach0.pdf");
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("Coaching Efficiency Report: This report can not be generated "
                                 "until at least 1 week has been completed."))
        << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Out("coach0.pdf")));
}

TEST_F(SeasonReportsBatchTest, CoachingEfficiencyStartersBesideTheOptimum) {
    UpdateWeekOne();
    // A player the player file no longer holds: his message, and the report
    // goes on without him.
    ChangeTeam(2, [](TeamRecord& team) {
        // Team 2 holds only slots 0 and 1, so slot 5 gains a key the player file does not hold.
        // The report prints Code = 4 on stderr and still exits 0.
        team.Rosters[0][5].RecordKey = RecordKeyText(99);
        team.Rosters[0][5].Lineup1 = QString();
    });
    Run run = Report("coaching-efficiency", "coach.pdf");
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("Error retrieving NFL player information.  Code = 4"))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Json["title"].toString().startsWith("Club - Coaching Efficiency as of Week 1-"))
        << run.Json["title"].toString().toStdString();
    const QString text = PdfText(Out("coach.pdf"));
    EXPECT_TRUE(HasLine(text, R"(Player\s+Team\s+Pos\s+Pts\s+Player\s+Team\s+Pos\s+Pts\s+Week%\s+)"
                              R"(YTD%)"));
    EXPECT_TRUE(HasLine(text, R"(Team # 1\s+Optimum Lineup)")) << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(Ace, Al\s+DAL\s+QB\s+10\s+Best, Bo\s+DAL\s+QB\s+20\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(Dash, Di\s+NE\s+RB\s+8\s+Dash, Di\s+NE\s+RB\s+8\s*$)"));
    // Team 1's row: 18 / 28 = 64.29%. With only week 1 done, the week and YTD percentages match.
    EXPECT_TRUE(HasLine(text, R"(Total\s+18\s+Total\s+28\s+64\.29\s+64\.29\s*$)"));
    // Team 2's row: Eve 7 plus Fox 9 is already its best, 16 of 16.
    EXPECT_TRUE(HasLine(text, R"(Total\s+16\s+Total\s+16\s+100\.00\s+100\.00\s*$)"));
    EXPECT_FALSE(text.contains("Double Header"));

    // The week asked for is the week reported, once it is completed: week 2
    // is the current week, so asking for it reports week 1 again.
    run = Report("coaching-efficiency", "coach.htm", {"--week", "2"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString html = HtmlText(Out("coach.htm"));
    EXPECT_TRUE(html.contains("Ace, Al\nDAL\nQB\n10\nBest, Bo\nDAL\nQB\n20\n"))
        << html.toStdString();
}

TEST_F(SeasonReportsBatchTest, CoachingEfficiencyOfADoubleHeaderWeek) {
    ChangeOptions([](LeagueOptions& o) {
        o.DoubleHeaders = 1;
        o.SameLineup = 0;
    });
    // Game 2 of week 1 pairs positions 1 to 4 as 1-2,3-4, the same pairing as game 1.
    ChangeRecord(ScheduleRecordNumber, [](const QByteArray& bytes) {
        LeagueSchedule s = DecodeLeagueSchedule(bytes);
        s.SetMatchup(2, 1, 1, 1);
        s.SetMatchup(2, 1, 2, 2);
        s.SetMatchup(2, 1, 3, 3);
        s.SetMatchup(2, 1, 4, 4);
        return EncodeLeagueSchedule(s);
    });
    // Game 2: team 1 starts Best and Crew (25 of 28); the others as in game 1.
    for (int t = 1; t <= 4; ++t) {
        // Game 2 copies game 1's statuses, then team 1 swaps to Best (slot 1) and Crew (slot 2),
        // scoring 20 + 5 = 25 of 28, or 89.29%.
        ChangeTeam(t, [t](TeamRecord& team) {
            for (RosterSlot& slot : team.Rosters[0]) {
                slot.Lineup2 = slot.Lineup1;
            }
            if (t == 1) {
                team.Rosters[0][0].Lineup2 = QString();
                team.Rosters[0][1].Lineup2 = QStringLiteral("S");
                team.Rosters[0][2].Lineup2 = QStringLiteral("S");
                team.Rosters[0][3].Lineup2 = QString();
            }
        });
    }
    UpdateWeekOne();
    // Added after the update, so only the report reads the unknown key.
    ChangeTeam(3, [](TeamRecord& team) { team.Rosters[0][4].RecordKey = RecordKeyText(99); });
    const Run run = Report("coaching-efficiency", "double.pdf");
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // Both games come from one reading of the roster: one message.
    EXPECT_EQ(run.Err.count("Error retrieving NFL player information.  Code = 4"), 1)
        << run.Err.toStdString();
    const QString text = PdfText(Out("double.pdf"));
    const qsizetype game2 = text.indexOf("Double Header Game 2");
    ASSERT_GT(game2, text.indexOf("Double Header Game 1")) << text.toStdString();
    ASSERT_GE(text.indexOf("Double Header Game 1"), 0);
    // The year counts both games: 43 of 56.
    EXPECT_TRUE(HasLine(text.left(game2), R"(Total\s+18\s+Total\s+28\s+64\.29\s+76\.79\s*$)"))
        << text.toStdString();
    EXPECT_TRUE(HasLine(text.mid(game2), R"(Best, Bo\s+DAL\s+QB\s+20\s+Best, Bo\s+DAL\s+QB\s+20)"));
    EXPECT_TRUE(HasLine(text.mid(game2), R"(Total\s+25\s+Total\s+28\s+89\.29\s+76\.79\s*$)"));
}

TEST_F(SeasonReportsBatchTest, BothRunInAStreamEachWithItsWayBackToTheTop) {
    UpdateWeekOne();
    // Reports are chosen here by number, not by name. The titles checked below show which two ran.
    Run run = Batch({"stream", "save", "--league", "DATA001", "--description", "Season", "--report",
                     "13", "--report", "15"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString htm = Out("season.htm");
    run = Batch({"stream", "run", "1", "--league", "DATA001", "--week", "2", "--out", htm});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QFile file(htm);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(file.readAll());
    EXPECT_EQ(html.count("Back To Top"), 2) << html.toStdString();
    const QString text = HtmlText(htm);
    EXPECT_TRUE(text.contains("Club - Coaching Efficiency as of Week 1-")) << text.toStdString();
    EXPECT_TRUE(text.contains("Club - YTD Fantasy Points Through Week 2 (Preliminary)"));
    // Ace's YTD row shows both weeks, 10 and 12, because the stream runs with week 2.
    EXPECT_TRUE(text.contains("Ace, Al\nDAL\nQB\n10\n12\n"));
}

TEST_F(SeasonReportsBatchTest, YtdFantasyPointsOfTeamsAndOfChosenPlayers) {
    // Sixteen empty cells stand for weeks 3 to 18, since HtmlText puts one cell on each line.
    const QString emptyWeeks = QString("\n").repeated(16);
    const struct {
        QStringList Extra;
        QString Title;
        QStringList Present;
        QStringList Absent;
    } cases[] = {
        {{"--week", "1"},
         "Club - YTD Fantasy Points Through Week 1",
         {"Team # 1\n", "Ace, Al\nDAL\nQB\n10\n\n" + emptyWeeks + "10\n",
          "Fox, Fi\nMIA\nRB\n9\n\n" + emptyWeeks + "9\n"},
         {"Late, Lu"}},
        {{"--week", "2"},
         "Club - YTD Fantasy Points Through Week 2 (Preliminary)",
         {"Team # 2\n", "Ace, Al\nDAL\nQB\n10\n12\n" + emptyWeeks + "22\n",
          "Dash, Di\nNE\nRB\n8\n0\n" + emptyWeeks + "8\n"},
         {"Late, Lu"}},
        {{"--week", "2", "--players", "8,2"},
         "Club - YTD Fantasy Points Through Week 2 (Preliminary)",
         {"Ace, Al\nDAL\nQB\n10\n12\n" + emptyWeeks + "22\nLate, Lu\nSEA\nWR\n1\n0\n" + emptyWeeks +
          "1\n"},
         {"Team # 1", "Best, Bo"}},
    };
    // Through week 1, Ace shows 10, an empty week 2 and a total of 10. Through week 2, the report
    // is marked Preliminary, since week 2 is not completed: 10 + 12 = 22, and Dash's 8 + 0 = 8.
    // With --players "8,2", Ace (key 2) is listed before Late (key 8), and no team headings
    // appear.
    for (const auto& c : cases) {
        const Run run = Report("ytd-fantasy-points", "ytd.htm", c.Extra);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Json["title"].toString(), c.Title);
        const QString html = HtmlText(Out("ytd.htm"));
        EXPECT_TRUE(
            html.contains("Player\nTeam\nPos\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n"
                          "15\n16\n17\n18\nTotal\n"))
            << html.toStdString();
        for (const QString& part : c.Present) {
            EXPECT_TRUE(html.contains(part))
                << c.Title.toStdString() << " lacks " << part.toStdString() << "\n"
                << html.toStdString();
        }
        for (const QString& part : c.Absent) {
            EXPECT_FALSE(html.contains(part)) << part.toStdString();
        }
    }
    // Its pages lie landscape.
    const Run pdf = Report("ytd-fantasy-points", "ytd.pdf", {"--week", "2"});
    ASSERT_EQ(pdf.Exit, 0) << pdf.Err.toStdString();
    // Every page measures 792 x 612 points, which is landscape letter size.
    const QStringList sizes = PdfPageSizes(Out("ytd.pdf"));
    ASSERT_FALSE(sizes.isEmpty());
    for (const QString& size : sizes) {
        EXPECT_EQ(size, QStringLiteral("792 x 612"));
    }

    // An empty --players list is refused with exit 1, and no file is written.
    const Run none = Report("ytd-fantasy-points", "none.pdf", {"--players", ""});
    EXPECT_EQ(none.Exit, 1);
    EXPECT_TRUE(none.Err.contains("YTD Fantasy Points Report: Please select at least 1 player to "
                                  "report."))
        << none.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Out("none.pdf")));
}

} // namespace
} // namespace kvl
