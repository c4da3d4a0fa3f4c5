/*
 * Runs Update Standings for one league's current week, and offers the command that asks first and
 * may repeat it over several leagues. The steps run in order: check the schedule; read each team's
 * week roster and its players into a sheet; check lineups; score every player into per-team
 * starter and reserve totals; ask about NFL teams with no scores; mark high points. For each team
 * it then plays the games and computes optimum points and power rating, may copy the roster into
 * next week, and sets next week's lines. Any check can stop the run before anything is written.
 * Team records are patched from their raw bytes and written together with the league options in
 * one operation.
 */
#include "season/update_standings.h"

#include "league/league.h"
#include "league/league_checks.h"
#include "league/schedule_draft.h"
#include "league/team_rosters.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "nfl/player_file_backup.h"
#include "platform/error_report.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "scoring/points_calculator.h"
#include "season/optimum_lineup.h"
#include "season/rosters_lineups.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kvl {
namespace {

constexpr int NoOpponent = 0;

// One rostered player of one team as the week sees him.
struct SheetEntry {
    int Slot = 0;
    QString NflTeam;
    QString Position; // TE as WR under flex
    QString Lineup1;
    QString Lineup2;
    int Points1 = 0;
    int Points2 = 0;
    // Ignores the rollover flags: whenever rollover is on and the player's team is on bye, he
    // counts last week's points here. OptimumPoints uses this value.
    int BestCase = 0;
};

// Index 0 of Starters and Reserves is never used. High is set by MarkHighPoints.
struct TeamWeek {
    std::vector<SheetEntry> Entries;
    std::array<int, 3> Starters{}; // game 1 and 2 at their index
    std::array<int, 3> Reserves{};
    bool High = false;
};

// Computed once at the start of UpdateStandings and read by every step.
struct WeekFacts {
    int Teams = 0;
    int Week = 0;
    bool Playoff = false;
    bool DoubleHeader = false;
    bool Separate = false; // double header with separate lineups
    bool WinLoss = false;
    bool Rollover = false;
    ByeWeeks Byes;
};

QString LeagueNameOf(const League& league) {
    return league.Options.LeagueName.trimmed();
}

bool SlotHolds(const LeagueSchedule& schedule, int game, int week, int slot) {
    return schedule.Matchups(game, week, slot) != 0;
}

// Step 1: false (after its message) when the week cannot be played.
bool CheckSchedule(Session& session, const League& league, const WeekFacts& f) {
    const LeagueSchedule& schedule = league.Schedule;
    const QString title = QStringLiteral("Invalid Schedule - ") + LeagueNameOf(league);
    auto refuse = [&](const char* text) {
        session.Prompts().Show(QString::fromLatin1(text), title, MessageIcon::Error);
        return false;
    };
    if (f.WinLoss && !f.Playoff) {
        for (int s = 1; s <= f.Teams; ++s) {
            if (!SlotHolds(schedule, 1, f.Week, s)) {
                return refuse("Warning - schedule is not complete for current week and league. "
                              "League not updated!");
            }
        }
        if (league.Options.DoubleHeaders != 0 && SlotHolds(schedule, 2, f.Week, 1)) {
            for (int s = 1; s <= f.Teams; ++s) {
                if (!SlotHolds(schedule, 2, f.Week, s)) {
                    return refuse("Warning - schedule is incomplete for the 2nd game of the "
                                  "double header for the current week and league. League not "
                                  "updated!");
                }
            }
        }
    }
    if (f.Playoff) {
        bool any = false;
        for (int s = 1; s <= f.Teams; ++s) {
            any = any || SlotHolds(schedule, 1, f.Week, s);
        }
        if (!any) {
            return refuse("Warning - a playoff schedule for this week has not been entered!  "
                          "League not updated!");
        }
    }
    return true;
}

struct SheetPlayer {
    SheetEntry Entry;
    PlayerRecord Record;
};

// Step 2 for one team: the players of the week's roster that the player file
// still holds. A key whose record was deleted (or reused by another player)
// reads as not found. Of each player's statistics only the NFL weeks
// `weeks` are read: the week that scores this league week and, for a
// rollover, the one before.
std::vector<SheetPlayer> ReadTeamSheet(Session& session, PlayerFile& players,
                                       const TeamRecord& team, int week, bool flex,
                                       std::pair<int, int> weeks) {
    std::vector<SheetPlayer> sheet;
    bool missing = false;
    // Rosters is indexed by week - 1. Each of the RosterSlots slots is read in order, and slots
    // without a record key are skipped.
    const WeekRoster& roster = team.Rosters[std::size_t(week - 1)];
    for (int s = 1; s <= RosterSlots; ++s) {
        const RosterSlot& slot = roster[std::size_t(s - 1)];
        const int key = ValInt(slot.RecordKey);
        if (key == 0) {
            continue;
        }
        int status = StatusNotFound;
        PlayerRecord record;
        // A key outside the player record range is never read and counts as not found, the same as
        // a deleted record.
        if (key >= FirstPlayerRecord && key <= LastPlayerRecord) {
            status = players.ReadPlayerWeeks(key, weeks.first, weeks.second, record);
        }
        // Missing players are reported once per team, after the loop. Any other read failure is
        // shown for each player, and that player is left out of the sheet.
        if (status == StatusNotFound) {
            missing = true;
            continue;
        }
        if (status != StatusDone) {
            session.Prompts().Show(PlayerReadErrorText(status), session.MessageTitle,
                                   MessageIcon::Error);
            continue;
        }
        SheetPlayer p;
        p.Record = std::move(record);
        p.Entry.Slot = s;
        p.Entry.NflTeam = p.Record.NflTeam;
        p.Entry.Position = p.Record.Position;
        // Only the sheet's Position becomes WR under flex; Record.Position keeps TE, and that is
        // what SheetLines passes to the lineup check.
        if (flex && p.Entry.Position == u"TE") {
            p.Entry.Position = QStringLiteral("WR");
        }
        p.Entry.Lineup1 = slot.Lineup1;
        p.Entry.Lineup2 = slot.Lineup2;
        sheet.push_back(std::move(p));
    }
    if (missing) {
        session.Prompts().Show(QStringLiteral("Warning! 1 or more players for ") +
                                   team.TeamName.trimmed() +
                                   QStringLiteral(" are no longer present in the NFL Player file! "
                                                  "Check this team's roster and make any "
                                                  "necessary corrections."),
                               session.MessageTitle, MessageIcon::Warning);
    }
    return sheet;
}

// The roster table the lineup check reads, built from the week sheet.
RosterLines SheetLines(const std::vector<std::vector<SheetPlayer>>& sheets,
                       const std::vector<TeamRecord>& records, int week) {
    // Each read player's slot becomes one fixed-width line: key 4, name 20, lineup 1 status 1, NFL
    // team 3, position 2, rollover 1 flag 1, lineup 2 status 1, rollover 2 flag 1, then the text
    // for 0 points. Slots of players not read keep the table's default line.
    RosterLines table;
    table.Lines.resize(sheets.size());
    for (std::size_t t = 0; t < sheets.size(); ++t) {
        for (const SheetPlayer& p : sheets[t]) {
            const RosterSlot& slot =
                records[t].Rosters[std::size_t(week - 1)][std::size_t(p.Entry.Slot - 1)];
            table.Lines[t][std::size_t(p.Entry.Slot - 1)] =
                Fixed(slot.RecordKey, 4) + Fixed(p.Record.PlayerName, 20) + Fixed(slot.Lineup1, 1) +
                Fixed(p.Record.NflTeam, 3) + Fixed(p.Record.Position, 2) +
                Fixed(slot.Rollover1, 1) + Fixed(slot.Lineup2, 1) + Fixed(slot.Rollover2, 1) +
                RosterPointsText(0);
        }
    }
    return table;
}

// Step 3: false when the lineups stop the run.
bool CheckLineups(Session& session, const League& league, const WeekFacts& f,
                  const std::array<QString, MaxTeams>& names, const RosterLines& table) {
    // Game 2 is checked only when it has its own lineups; with the same lineup, game 1's check
    // covers it. Both checks report the team names that are illegal and whether any lineup is over
    // a limit.
    const LeagueOptions& o = league.Options;
    const LegalLineupResult game1 = CheckLegalLineup(o, league.Schedule, names, table, 0, 1, f.Week,
                                                     LineupCheckOrder::TotalsFirst);
    LegalLineupResult game2;
    if (f.Separate) {
        game2 = CheckLegalLineup(o, league.Schedule, names, table, 0, 2, f.Week,
                                 LineupCheckOrder::TotalsFirst);
    }
    QString message;
    if (!game1.IllegalTeams.isEmpty()) {
        message = QStringLiteral("The following team(s) do not have legal lineups") +
                  (f.DoubleHeader ? QStringLiteral(" for game 1") : QString()) +
                  QStringLiteral("! \n\n") + game1.IllegalTeams;
    }
    if (!game2.IllegalTeams.isEmpty()) {
        if (!message.isEmpty()) {
            message += QStringLiteral("\r\r");
        }
        message += QStringLiteral("The following team(s) do not have legal lineups for game 2! "
                                  "\n\n") +
                   game2.IllegalTeams;
    }
    if (message.isEmpty()) {
        return true;
    }
    const QString title = QStringLiteral("Invalid Lineup(s)");
    const bool overLimit = game1.OverLimit || game2.OverLimit;
    // When the league allows invalid lineups and no lineup is over a limit, the commissioner may
    // go on. An over-limit lineup always stops the run, and so does any illegal lineup when
    // invalid lineups are not allowed.
    if (o.AllowInvalidLineup != 0 && !overLimit) {
        return session.Prompts().Confirm(
            message + QStringLiteral("\n\nDo you still wish to Update Standings?"), title);
    }
    if (o.AllowInvalidLineup != 0) {
        message += QStringLiteral(
            "\n\nAt least one lineup has more starters than the maximum allowed, either for a "
            "single position or total starters. Lineup must be corrected before continuing!");
    }
    session.Prompts().Show(message, title, MessageIcon::Error);
    return false;
}

// Week 1 never counts as a bye, which also keeps ScoreWeek from reading a week-0 roster.
bool OnByeThisWeek(const WeekFacts& f, const QString& nflTeam, int startWeekOffset) {
    return f.Week > 1 && IsPlayerOnByeWeek(f.Byes, nflTeam, f.Week, startWeekOffset);
}

// Step 4: every sheet entry's points and the teams' totals; marks the NFL
// teams that reported.
void ScoreWeek(const League& league, const WeekFacts& f, const std::vector<TeamRecord>& records,
               std::vector<std::vector<SheetPlayer>>& sheets, std::vector<TeamWeek>& weeks,
               std::array<bool, NflTeamEntries>& reported, const WeekPointsProvider& points) {
    const LeagueOptions& o = league.Options;
    const int w = f.Week;
    // NFL teams on bye this NFL week count as reported up front, so CheckMissingScores never lists
    // them.
    const int nflWeek = NflWeekOfLeagueWeek(w, o.StartWeekOffset);
    for (int i = 0; i < NflTeamCount; ++i) {
        if (f.Byes.Week[std::size_t(i)] == nflWeek) {
            reported[std::size_t(i)] = true;
        }
    }
    for (std::size_t t = 0; t < sheets.size(); ++t) {
        TeamWeek& team = weeks[t];
        for (SheetPlayer& p : sheets[t]) {
            SheetEntry& e = p.Entry;
            const std::size_t slotIndex = std::size_t(e.Slot - 1);
            const RosterSlot& slot = records[t].Rosters[std::size_t(w - 1)][slotIndex];
            // The slot's extra points reach the points provider as text, together with the league
            // week.
            const int actual = points(p.Record, w, Str(int64_t(slot.ExtraPoints))).Points;
            const bool bye = OnByeThisWeek(f, e.NflTeam, o.StartWeekOffset);
            int previous = 0;
            // Last week's points are read only when rollover is on and the player's team is on
            // bye. OnByeThisWeek is false in week 1, so index w - 2 is never below 0.
            if (f.Rollover && bye) {
                const RosterSlot& before = records[t].Rosters[std::size_t(w - 2)][slotIndex];
                previous = points(p.Record, w - 1, Str(int64_t(before.ExtraPoints))).Points;
            }
            // Example: with rollover on, a player on bye with Rollover1 "1" and Rollover2 "0",
            // last week 12 and this week 0, gets Points1 12, Points2 0 (when the lineups are
            // separate) and BestCase 12.
            const bool rolled1 = f.Rollover && slot.Rollover1 == u"1" && bye;
            e.Points1 = rolled1 ? previous : actual;
            // Only points actually scored this week mark the player's NFL team as reported;
            // rolled-over or zero points do not.
            if (e.Points1 != 0 && !rolled1) {
                const int team = FindNflTeam(e.NflTeam);
                if (team >= 0) {
                    reported[std::size_t(team)] = true;
                }
            }
            if (!f.DoubleHeader) {
                e.Points2 = 0;
            } else if (o.SameLineup != 0) {
                e.Points2 = e.Points1;
            } else if (f.Rollover && slot.Rollover2 != slot.Rollover1) {
                // A player rolled over in game 1 only still plays game 2 with
                // what he scored this week.
                e.Points2 = slot.Rollover2 == u"1" && bye ? previous : actual;
            } else {
                e.Points2 = e.Points1;
            }
            e.BestCase = f.Rollover && bye ? previous : actual;
            // A status that is neither starter nor reserve adds to no total. Game 2 totals come
            // from Lineup2 only when the lineups are separate.
            if (IsStarterStatus(e.Lineup1)) {
                team.Starters[1] += e.Points1;
            } else if (IsReserveStatus(e.Lineup1)) {
                team.Reserves[1] += e.Points1;
            }
            if (f.Separate) {
                if (IsStarterStatus(e.Lineup2)) {
                    team.Starters[2] += e.Points2;
                } else if (IsReserveStatus(e.Lineup2)) {
                    team.Reserves[2] += e.Points2;
                }
            }
            team.Entries.push_back(e);
        }
        // With one shared lineup, game 2's totals are game 1's.
        if (f.DoubleHeader && !f.Separate) {
            team.Starters[2] = team.Starters[1];
            team.Reserves[2] = team.Reserves[1];
        }
    }
}

// Step 5: false when the commissioner declines to go on without them.
bool CheckMissingScores(Session& session, PlayerFile& players, int nflWeek,
                        std::array<bool, NflTeamEntries>& reported) {
    QStringList missing;
    for (int i = 0; i < NflTeamCount; ++i) {
        if (reported[std::size_t(i)]) {
            continue;
        }
        // For a team with no reported player, its entry under the id "QB" plus the team code is
        // looked up. A positive first stat or a positive Misc in the NFL week counts as reported.
        // A team whose entry is not found is listed as missing.
        const int entry = players.FindEntry(ColumnPlayerId, QStringLiteral("QB") + NflTeamCode(i));
        if (entry >= 0 && nflWeek >= 1 && nflWeek <= PlayerWeeks) {
            const std::optional<PlayerRecord> unit =
                players.ReadRecordAt(players.PlayerIndex()[std::size_t(entry)].RecordNumber);
            if (unit && (unit->Week(nflWeek).Stat(1) > 0 || unit->Week(nflWeek).Misc > 0)) {
                reported[std::size_t(i)] = true;
                continue;
            }
        }
        missing << NflTeamName(i);
    }
    if (missing.isEmpty()) {
        return true;
    }
    return session.Prompts().Confirm(
        QStringLiteral("Warning - the following NFL teams did not have any scores reported for "
                       "the current week: ") +
            missing.join(QStringLiteral(", ")) +
            QStringLiteral(".\n\nNote that some teams may not have any scores if the team was "
                           "shut out.\n\nDo you wish to update standings anyway?"),
        QStringLiteral("Missing Scores"), true);
}

// Step 6. The maxima are those of the candidates themselves: a week whose
// best score is negative still has its high scorer.
void MarkHighPoints(const WeekFacts& f, std::vector<TeamWeek>& weeks) {
    if (weeks.empty()) {
        return;
    }
    const int lastGame = f.Separate ? 2 : 1;
    // The maximum starts from the first team's own score rather than 0. With separate lineups,
    // game 2 scores compete in the same pool.
    int high = weeks.front().Starters[1];
    for (const TeamWeek& t : weeks) {
        for (int g = 1; g <= lastGame; ++g) {
            high = std::max(high, t.Starters[std::size_t(g)]);
        }
    }
    // Among the team games that tie for the high score, the largest reserve total wins. Example: A
    // 100/20, B 100/30 and C 90/50 mark only B; two entries equal in both starters and reserves
    // are both marked. At least one game holds the high score, so reserves always has a value
    // below.
    std::optional<int> reserves;
    for (const TeamWeek& t : weeks) {
        for (int g = 1; g <= lastGame; ++g) {
            if (t.Starters[std::size_t(g)] == high) {
                reserves = std::max(reserves.value_or(t.Reserves[std::size_t(g)]),
                                    t.Reserves[std::size_t(g)]);
            }
        }
    }
    for (TeamWeek& t : weeks) {
        for (int g = 1; g <= lastGame; ++g) {
            if (t.Starters[std::size_t(g)] == high && t.Reserves[std::size_t(g)] == *reserves) {
                t.High = true;
            }
        }
    }
}

// Asks only when this week is already marked 'Y' in UpdatedWeeks; a string too short to reach the
// week means it has not been updated.
bool AskCopyRoster(Session& session, const League& league, int week) {
    const QString& updated = league.Options.UpdatedWeeks;
    if (updated.size() < week || updated[week - 1] != u'Y') {
        return true;
    }
    return session.Prompts().Confirm(
        QStringLiteral("Update Standings for the current week has already been performed for "
                       "this league. Do you still wish to copy this week's roster to the next "
                       "week? If you have set the week number back to correct a prior week, you "
                       "don't want to copy the roster, otherwise any changes you made to next "
                       "week's roster will be wiped out."),
        QStringLiteral("Copy Roster - ") + LeagueNameOf(league), true);
}

// A zero-filled team week that stands in for an opponent slot that holds no league team.
const TeamWeek& EmptyTeam() {
    static const TeamWeek empty;
    return empty;
}

// Whether a reserve of `team` in reserve place `place` scored in game g.
bool ReserveScored(const TeamWeek& team, int game, int place) {
    // A reserve place is a lineup status that trims to the place digit. It counts only with points
    // above 0 in that game.
    const QString digit = QString::number(place);
    return std::ranges::any_of(team.Entries, [&](const SheetEntry& e) {
        const QString& status = game == 2 ? e.Lineup2 : e.Lineup1;
        const int pts = game == 2 ? e.Points2 : e.Points1;
        return status.trimmed() == digit && pts > 0;
    });
}

// Sudden death: true when the home team wins, false when the visitor does,
// empty when nobody's reserves decide it.
std::optional<bool> SuddenDeath(const TeamWeek& home, const TeamWeek& visitor, int game) {
    // Places are tried from 1 upward, and at each place home is tried before the visitor, so when
    // both teams' first reserves scored, home wins.
    for (int place = 1; place <= MaxReserves; ++place) {
        if (ReserveScored(home, game, place)) {
            return true;
        }
        if (ReserveScored(visitor, game, place)) {
            return false;
        }
    }
    return std::nullopt;
}

// 8a. `opponent` is a team number, -1 for a bye, or 0 when the partner slot
// holds nobody of the league, who then plays as a team without players.
void PlayGame(const LeagueOptions& o, const std::vector<TeamWeek>& weeks, int team, int opponent,
              bool home, int game, GameResult& result) {
    const std::size_t g = std::size_t(game);
    const TeamWeek& mine = weeks[std::size_t(team - 1)];
    const bool reservesAlways = o.ReservePoints == 2;
    // With ReservePoints 2, the recorded score always includes reserves, but the winner is still
    // decided below on starters alone.
    result.PointsScored = int16_t(mine.Starters[g] + (reservesAlways ? mine.Reserves[g] : 0));
    if (opponent == LeagueSchedule::Bye) {
        result.Result = QStringLiteral("W");
        result.PointsAgainst = 0;
        return;
    }
    const TeamWeek& theirs = opponent >= 1 && opponent <= int(weeks.size())
                                 ? weeks[std::size_t(opponent - 1)]
                                 : EmptyTeam();
    result.PointsAgainst = int16_t(theirs.Starters[g] + (reservesAlways ? theirs.Reserves[g] : 0));
    if (mine.Starters[g] != theirs.Starters[g]) {
        result.Result =
            mine.Starters[g] > theirs.Starters[g] ? QStringLiteral("W") : QStringLiteral("L");
        return;
    }
    // Only for a starters tie with ReservePoints 1 do both recorded scores take in reserves.
    // Example: starters 80-80 and reserves 15-10 record 95-90.
    if (o.ReservePoints == 1) {
        result.PointsScored = int16_t(result.PointsScored + mine.Reserves[g]);
        result.PointsAgainst = int16_t(result.PointsAgainst + theirs.Reserves[g]);
    }
    auto winIf = [&](bool won) { result.Result = won ? QStringLiteral("W") : QStringLiteral("L"); };
    auto sudden = [&] {
        const std::optional<bool> homeWins =
            home ? SuddenDeath(mine, theirs, game) : SuddenDeath(theirs, mine, game);
        if (!homeWins) {
            result.Result = QStringLiteral("T");
        } else {
            winIf(*homeWins == home);
        }
    };
    // TieBreaker 4 gives the game to home. 1 compares reserves, then ties. 2 compares reserves,
    // then goes to sudden death. 0 goes straight to sudden death. Any other value, such as 3,
    // ties.
    switch (o.TieBreaker) {
    case 4:
        winIf(home);
        break;
    case 1:
    case 2:
        if (mine.Reserves[g] != theirs.Reserves[g]) {
            winIf(mine.Reserves[g] > theirs.Reserves[g]);
        } else if (o.TieBreaker == 2) {
            sudden();
        } else {
            result.Result = QStringLiteral("T");
        }
        break;
    case 0:
        sudden();
        break;
    default:
        result.Result = QStringLiteral("T");
        break;
    }
}

// 8b: the best legal score the team's players could have made.
int OptimumPoints(const LeagueOptions& o, const TeamWeek& team) {
    // Every sheet entry is a candidate at its BestCase points. Under flex a TE already carries WR
    // in its Position.
    const bool flex = o.FlexTeWr != 0;
    std::vector<OptimumCandidate> candidates;
    for (const SheetEntry& e : team.Entries) {
        candidates.push_back({PositionIndex(e.Position, flex), e.BestCase});
    }
    return OptimumLineup(o, candidates).Points;
}

// 8c.
int PowerRating(const LeagueOptions& o, const std::vector<TeamWeek>& weeks, int team, int game) {
    // Compares the team with every other team of the league in this game. A higher starter score
    // earns 2 and a lower one earns 0. On a starters tie, TieBreaker 3 or equal reserves earns 1;
    // otherwise reserves decide 2 or 0. Example: in a ten-team league, the unique top scorer gets
    // 18.
    const std::size_t g = std::size_t(game);
    const TeamWeek& mine = weeks[std::size_t(team - 1)];
    int rating = 0;
    for (std::size_t u = 0; u < weeks.size(); ++u) {
        if (int(u) == team - 1) {
            continue;
        }
        const TeamWeek& other = weeks[u];
        if (mine.Starters[g] != other.Starters[g]) {
            rating += mine.Starters[g] > other.Starters[g] ? 2 : 0;
        } else if (o.TieBreaker == 3 || mine.Reserves[g] == other.Reserves[g]) {
            rating += 1;
        } else {
            rating += mine.Reserves[g] > other.Reserves[g] ? 2 : 0;
        }
    }
    return rating;
}

bool IsActiveStatus(const QString& status) {
    return !IsBenchedStatus(status) && !IsInjuredStatus(status);
}

// 8d.
void CopyRoster(const LeagueOptions& o, const WeekFacts& f, const std::vector<SheetPlayer>& sheet,
                TeamRecord& record) {
    // Writes Rosters[w], which is next week's roster. The caller copies only when the week is
    // below LeagueWeeks, so that index exists.
    const int w = f.Week;
    const WeekRoster& from = record.Rosters[std::size_t(w - 1)];
    WeekRoster& to = record.Rosters[std::size_t(w)];
    const bool clear = o.ClearLineupEachWeek != 0;
    for (int s = 0; s < RosterSlots; ++s) {
        // Each slot is copied whole with extra points reset. With ClearLineupEachWeek, both lineup
        // statuses are cleared unless they are injured.
        RosterSlot next = from[std::size_t(s)];
        next.ExtraPoints = 0;
        if (clear) {
            for (QString* status : {&next.Lineup1, &next.Lineup2}) {
                if (!IsInjuredStatus(*status)) {
                    status->clear();
                }
            }
        }
        to[std::size_t(s)] = next;
    }
    const int nextNflWeek = NflWeekOfLeagueWeek(w + 1, o.StartWeekOffset);
    // No bye handling past NFL week 17; the roster copy above still stands.
    if (nextNflWeek > 17) {
        return;
    }
    for (const SheetPlayer& p : sheet) {
        // Only players whose team is on bye next week are touched, and only players that are in
        // the sheet.
        if (!IsPlayerOnByeWeek(f.Byes, p.Entry.NflTeam, w + 1, o.StartWeekOffset)) {
            continue;
        }
        RosterSlot& slot = to[std::size_t(p.Entry.Slot - 1)];
        // Under rollover, a game's status stays when its rollover flag is not "0", and injured or
        // benched statuses stay too. Without rollover, AutoBench clears both statuses when either
        // one is active.
        if (f.Rollover) {
            if (slot.Rollover1 == u"0" && IsActiveStatus(slot.Lineup1)) {
                slot.Lineup1.clear();
            }
            if (slot.Rollover2 == u"0" && IsActiveStatus(slot.Lineup2)) {
                slot.Lineup2.clear();
            }
        } else if (o.AutoBench != 0 &&
                   (IsActiveStatus(slot.Lineup1) || IsActiveStatus(slot.Lineup2))) {
            slot.Lineup1.clear();
            slot.Lineup2.clear();
        }
    }
}

// 8f: next week's point lines from each team's average score so far.
void SetLines(LeagueOptions& o, const LeagueSchedule& schedule,
              const std::vector<TeamRecord>& records, int week, int nextWeek) {
    // Lines are set for game 2 only when next week is a double header. Game 2 averages come from
    // Games2.
    const int teams = int(records.size());
    const bool secondGame = IsWeekDoubleHeader(o, schedule, nextWeek);
    for (int game = 1; game <= (secondGame ? 2 : 1); ++game) {
        std::vector<int> average(records.size(), 0);
        for (int t = 0; t < teams; ++t) {
            const auto& games =
                game == 1 ? records[std::size_t(t)].Games1 : records[std::size_t(t)].Games2;
            int sum = 0;
            for (int x = 1; x <= week; ++x) {
                sum += games[std::size_t(x - 1)].PointsScored;
            }
            // Integer average over weeks 1..week, so 250 points in 3 weeks gives 83. week is at
            // least 1 here.
            average[std::size_t(t)] = sum / week;
        }
        // Matchup slots pair up as (1,2), (3,4) and so on, with the visitor in the odd slot. A
        // pair with either slot outside 1..teams gets no line. The line is the visitor's average
        // minus home's.
        for (int pair = 1; pair <= MaxTeams / 2; ++pair) {
            const int visitor = schedule.Matchups(game, nextWeek, 2 * pair - 1);
            const int home = schedule.Matchups(game, nextWeek, 2 * pair);
            if (visitor < 1 || visitor > teams || home < 1 || home > teams) {
                continue;
            }
            o.SetLine(game, nextWeek, pair,
                      int16_t(average[std::size_t(visitor - 1)] - average[std::size_t(home - 1)]));
        }
    }
}

} // namespace

WeekPointsProvider CalculatorPoints(PointsCalculator& calculator) {
    // Captures the calculator by reference, so the provider must not outlive it. The league week
    // is passed as both the first and last week.
    return [&calculator](const PlayerRecord& player, int week, const QString& extra) {
        const int32_t points = calculator.PointsOf(player, week, week, extra);
        return PlayerWeekPoints{points, PointsText(points)};
    };
}

UpdateStandingsResult UpdateStandings(League& league, PlayerFile& players,
                                      const WeekPointsProvider& points) {
    Session& session = league.Sess();
    const LeagueOptions& o = league.Options;
    if (!CheckSeasonNotOver(session, league)) {
        return UpdateStandingsResult::Stopped;
    }
    WeekFacts f;
    f.Week = o.CurrentWeek;
    // Rosters and results are indexed by week - 1, so a current week outside 1..LeagueWeeks, or
    // league records not yet read, fails before anything is read.
    if (f.Week < 1 || f.Week > LeagueWeeks || !league.MemoryRecordsRead()) {
        ErrMsg(session.Errors(), QStringLiteral("KVL"), ErrSubscript,
               QStringLiteral("UpdateStandings: current week ") + Str(int64_t(f.Week)));
        return UpdateStandingsResult::Failed;
    }
    // Keeps the team count within 0..MaxTeams, the size of names below.
    f.Teams = std::clamp<int>(o.NumberOfTeams, 0, MaxTeams);
    f.Playoff = f.Week > o.RegularWeeks;
    f.WinLoss = o.StandingsSort == 0;
    f.DoubleHeader = IsWeekDoubleHeader(o, league.Schedule, f.Week);
    f.Separate = f.DoubleHeader && o.SameLineup == 0;
    f.Rollover = o.RolloverOption == 1;
    f.Byes = ReadByeWeekSetting(session.Settings.ByeWeek);

    if (!CheckSchedule(session, league, f)) {
        return UpdateStandingsResult::Stopped;
    }

    // Only what the week reads of each team record is decoded; the rest of
    // the record goes back to the file as it was read.
    std::vector<QByteArray> bytes(std::size_t(f.Teams));
    std::vector<TeamRecord> records(std::size_t(f.Teams));
    std::array<QString, MaxTeams> names;
    for (int t = 1; t <= f.Teams; ++t) {
        std::optional<QByteArray> read = league.GetRecordBytes(t);
        if (!read) {
            return UpdateStandingsResult::Failed;
        }
        // Each record is decoded only for this week, while the raw bytes are kept. PutTeamWeek
        // later patches this week back into those bytes.
        records[std::size_t(t - 1)] = DecodeTeamWeek(*read, f.Week);
        bytes[std::size_t(t - 1)] = std::move(*read);
        names[std::size_t(t - 1)] = records[std::size_t(t - 1)].TeamName;
    }
    // The NFL week before this league week and the one that scores it; ScoreWeek needs the first
    // for rollover.
    const std::pair<int, int> nflWeeks{NflWeekOfLeagueWeek(f.Week - 1, o.StartWeekOffset),
                                       NflWeekOfLeagueWeek(f.Week, o.StartWeekOffset)};
    std::vector<std::vector<SheetPlayer>> sheets;
    for (const TeamRecord& record : records) {
        sheets.push_back(
            ReadTeamSheet(session, players, record, f.Week, o.FlexTeWr != 0, nflWeeks));
    }

    if (!CheckLineups(session, league, f, names, SheetLines(sheets, records, f.Week))) {
        return UpdateStandingsResult::Stopped;
    }

    std::vector<TeamWeek> weeks(records.size());
    std::array<bool, NflTeamEntries> reported{};
    ScoreWeek(league, f, records, sheets, weeks, reported, points);
    if (!CheckMissingScores(session, players, NflWeekOfLeagueWeek(f.Week, o.StartWeekOffset),
                            reported)) {
        return UpdateStandingsResult::Stopped;
    }
    MarkHighPoints(f, weeks);
    // The copy question is asked before the week limits are checked. Copying also needs a next
    // week within LeagueWeeks and week plus offset below 21.
    const bool copyWanted = AskCopyRoster(session, league, f.Week);
    const bool copy = copyWanted && f.Week + o.StartWeekOffset < 21 && f.Week < LeagueWeeks;

    const std::size_t wi = std::size_t(f.Week - 1);
    for (int t = 1; t <= f.Teams; ++t) {
        TeamRecord& record = records[std::size_t(t - 1)];
        const TeamWeek& week = weeks[std::size_t(t - 1)];
        // This week's results are reset first, so a re-update of a week leaves nothing from the
        // earlier run.
        record.Games1[wi] = EmptyGameResult();
        record.Games2[wi] = EmptyGameResult();
        record.PowerRating1[wi] = 0;
        record.PowerRating2[wi] = 0;
        GameResult& game1 = record.Games1[wi];
        bool played = true;
        // Win-loss and playoff weeks play matchups. A team with no matchup slot gets no result,
        // optimum or power rating. Points-only standings just record the score and high flag.
        if (f.WinLoss || f.Playoff) {
            const Matchup m = FindMatchup(o, league.Schedule, t, f.Week, 1);
            played = m.Slot != 0;
            if (played) {
                game1.HighPoints = week.High ? QStringLiteral("1") : QStringLiteral("0");
                PlayGame(o, weeks, t, m.Opponent, m.Home, 1, game1);
            }
        } else {
            game1.HighPoints = week.High ? QStringLiteral("1") : QStringLiteral("0");
            game1.PointsScored =
                int16_t(week.Starters[1] + (o.ReservePoints == 2 ? week.Reserves[1] : 0));
        }
        if (played) {
            game1.OptimumPoints = int16_t(OptimumPoints(o, week));
            // Power ratings are kept only for regular-season weeks.
            if (!f.Playoff) {
                record.PowerRating1[wi] = int16_t(PowerRating(o, weeks, t, 1));
            }
        }
        if (copy) {
            CopyRoster(o, f, sheets[std::size_t(t - 1)], record);
        }
        if (f.DoubleHeader) {
            const Matchup m = FindMatchup(o, league.Schedule, t, f.Week, 2);
            if (m.Slot != 0) {
                GameResult& game2 = record.Games2[wi];
                PlayGame(o, weeks, t, m.Opponent, m.Home, 2, game2);
                // Game 2 uses the same optimum as game 1, since BestCase does not depend on the
                // game.
                game2.OptimumPoints = int16_t(OptimumPoints(o, week));
                if (f.Separate) {
                    // Game 2 gets its own power rating only with separate lineups.
                    record.PowerRating2[wi] = int16_t(PowerRating(o, weeks, t, 2));
                }
            }
        }
    }

    // Changes go into a copy. league.Options is replaced only inside the write operation, after
    // every team record is written.
    LeagueOptions closed = league.Options;
    // Pads with spaces (or cuts) to the fixed length, so the week's position exists before it is
    // marked.
    closed.UpdatedWeeks =
        closed.UpdatedWeeks.leftJustified(LeagueOptions::UpdatedWeeksLength, u' ', true);
    closed.UpdatedWeeks[f.Week - 1] = u'Y';
    // 99 ends the season. With offset 2, week 18 moves to 19 and week 19 gives 99.
    const int nextWeek = f.Week + o.StartWeekOffset < 21 ? f.Week + 1 : 99;
    closed.CurrentWeek = int16_t(nextWeek);
    // Lines are computed only for a regular-season next week with AutoCalcLine on, and they are
    // stored in the options copy.
    if (nextWeek != 99 && nextWeek <= o.RegularWeeks && o.AutoCalcLine != 0) {
        SetLines(closed, league.Schedule, records, f.Week, nextWeek);
    }
    closed.CurrentWeekStats = 0;

    // Every team's record and then the league's: all of them or none.
    const bool written = league.WriteAsOneOperation([&] {
        // A failed team write returns false and skips the options write.
        for (std::size_t i = 0; i < records.size(); ++i) {
            PutTeamWeek(bytes[i], records[i], f.Week);
            if (!league.PutRecordBytes(int(i) + 1, bytes[i])) {
                return false;
            }
        }
        league.Options = closed;
        return league.WriteLeagueOptions();
    });
    if (!written) {
        return UpdateStandingsResult::Failed;
    }
    // Set only after every write has succeeded.
    session.DataChanged = true;
    return UpdateStandingsResult::Updated;
}

UpdateStandingsResult UpdateStandings(League& league, PlayerFile& players) {
    PointsCalculator calculator(players, league.Options, league.Sess().Settings);
    return UpdateStandings(league, players, CalculatorPoints(calculator));
}

QString UpdateStandingsQuestion(int week) {
    return QStringLiteral("Update Standings has been selected. All scores should be entered for "
                          "the week (which is week #") +
           Str(int64_t(week)) +
           QStringLiteral("). If you discover a mistake in the stats, starting lineups or "
                          "something else after you update standings, you can always go back and "
                          "reupdate by changing the Current Week in League Options.  Are you "
                          "sure standings are ready to be updated?");
}

LeagueRunOutcome UpdatePickedLeagues(Session& session, League& league, PlayerFile& players,
                                     const QList<ChosenLeague>& picked, int processingWeek,
                                     const std::function<void(const QString&)>& status) {
    // A league whose current week differs from the processing week is not updated and gets its own
    // message. For the others, only an Updated result counts as success.
    return ForEachPickedLeague(
        session, league, picked,
        [&](League& open) {
            if (open.Options.CurrentWeek != processingWeek) {
                session.Prompts().Show(
                    QStringLiteral("Warning - the current week for this league does not match "
                                   "the processing week! This league will not be updated!"),
                    session.MessageTitle, MessageIcon::Error);
                return false;
            }
            return UpdateStandings(open, players) == UpdateStandingsResult::Updated;
        },
        status);
}

bool UpdateStandingsCommand(Session& session, League& league, PlayerFile& players,
                            const LeaguePicker& pick,
                            const std::function<void(const QString&)>& status) {
    if (!CheckSeasonNotOver(session, league)) {
        return false;
    }
    // The title is set before the confirmation, so the question and every later message share it.
    session.MessageTitle = QString::fromLatin1(UpdateStandingsTitle);
    Message question{UpdateStandingsQuestion(league.Options.CurrentWeek),
                     session.MessageTitle,
                     MessageIcon::Question,
                     MessageButtons::YesNo,
                     Answer::No,
                     QStringLiteral("430")};
    if (session.Prompts().Ask(question) != Answer::Yes) {
        return false;
    }
    bool updated = false;
    // The league picker is used only with two or more leagues, the multiple-leagues setting on and
    // a picker given. Cancelling the picker returns false without the player file backup.
    if (session.LeagueNames.size() >= 2 && session.Settings.MultipleLeagues && pick) {
        const std::optional<QList<ChosenLeague>> picked = pick();
        if (!picked) {
            return false;
        }
        const LeagueRunOutcome outcome = UpdatePickedLeagues(session, league, players, *picked,
                                                             league.Options.CurrentWeek, status);
        // Counts as updated when more leagues were processed than ran into problems.
        updated = outcome.Processed > outcome.Problems;
        session.Prompts().Show(
            QStringLiteral("All selected leagues have been processed for the current week."),
            session.MessageTitle);
    } else {
        updated = UpdateStandings(league, players) == UpdateStandingsResult::Updated;
        if (updated) {
            session.Prompts().Show(
                QStringLiteral("Standings have been updated for the current week."),
                session.MessageTitle);
        }
    }
    // Runs after either path, including when nothing was updated.
    BackupPlayerFile(session);
    return updated;
}

} // namespace kvl
