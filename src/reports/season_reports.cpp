/*
 * Builds two season reports on the report writer: a coaching-efficiency sheet that sets each
 * team's started players beside the best lineup its roster allowed, and a week-by-week
 * fantasy-points grid. CoachingSheet reads and scores a team's roster slots for the standings week
 * once, keeps them per team, and turns them into paired rows of starters and OptimumLineup's
 * choice. PrintCoachingEffeciency drives the sheet team by team, and game by game for a
 * double-header week with separate lineups. PrintYTDFantasy scores each player week by week,
 * either for the chosen players sorted by name or for every team's roster. Both open the printer
 * before writing and return true when the output is cancelled partway.
 */
#include "reports/season_reports.h"

#include "league/league.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "program/session.h"
#include "reports/report_output.h"
#include "reports/report_parts.h"
#include "reports/weekly_reports.h"
#include "scoring/points_calculator.h"
#include "season/optimum_lineup.h"
#include "season/rosters_lineups.h"
#include "season/ytd.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace kvl {
namespace {

using report::Format;
using report::Header;
using report::LabelOf;
using report::PlayerCache;
using report::ReadRecords;
using report::Row;
using report::Spanning;
using report::TeamsOf;
using report::TwoDecimals;
using report::WeekText;

// Turns a slot's record key text into a player key. Blank or non-numeric text gives 0, which
// callers treat as an empty slot and skip; " 42 " gives 42.
int SlotKey(const RosterSlot& slot) {
    bool ok = false;
    const int key = slot.RecordKey.trimmed().toInt(&ok);
    return ok ? key : 0;
}

// A percentage as "#0.00"; nothing to compare with gives 0.00.
QString Percent(int points, int optimum) {
    // Example: 45 points against an optimum of 60 gives 45 * 100 / 60 = 75, shown as 75.00. The
    // guard keeps a zero or negative optimum from being divided by.
    return TwoDecimals(optimum > 0 ? double(points) * 100.0 / optimum : 0.0);
}

// ---------------------------------------------------------------------------
// Coaching efficiency

struct CoachedPlayer {
    // One filled roster slot of the coaching week; Slot is the 1-based roster slot and breaks ties
    // when starters share a lineup position.
    int Slot = 0;
    int Position = -1; // lineup position index, TE as WR under flex
    QString Name;
    QString NflTeam;
    QString Pos;
    // Index 0 is never written and stays 0.
    std::array<int, 3> Points{}; // game 1 and 2 at their index
    // Points used for the optimum lineup, the same for both games; under rollover on a bye it is
    // last week's score.
    int BestCase = 0;
    // Whether the slot's lineup status makes the player a starter, per game at the same index as
    // Points.
    std::array<bool, 3> Starter{};
};

// Scores the standings week for the coaching report; one instance serves every team and both
// games, holding each team's scored players in teams_.
class CoachingSheet {
public:
    // Bye weeks are read from the settings once for the whole report, not per player.
    CoachingSheet(ReportRun& run, int week)
        : run_(run), o_(run.Lg.Options), week_(week), cache_(run.Players),
          calculator_(run.Players, run.Lg.Options, run.Sess.Settings),
          byes_(ReadByeWeekSetting(run.Sess.Settings.ByeWeek)) {}

    // The week's players of one team, scored as the standings update scores
    // them: a rolled-over player on his bye carries last week's points.
    std::vector<CoachedPlayer> Players(const TeamRecord& record) {
        std::vector<CoachedPlayer> list;
        const bool flex = o_.FlexTeWr != 0;
        const bool rollover = o_.RolloverOption == 1;
        // week_ is 1-based; the caller only builds a sheet once the standings week is at least 1.
        const WeekRoster& roster = record.Rosters[std::size_t(week_ - 1)];
        for (int s = 1; s <= RosterSlots; ++s) {
            const RosterSlot& slot = roster[std::size_t(s - 1)];
            const int key = SlotKey(slot);
            if (key == 0) {
                continue;
            }
            const std::optional<PlayerRecord>& player = cache_.Find(key);
            // A key the cache cannot find shows a read error and leaves the slot out, so the
            // team's lists just get shorter.
            if (!player) {
                run_.Sess.Prompts().Show(PlayerReadErrorText(StatusNotFound),
                                         run_.Sess.MessageTitle, MessageIcon::Error);
                continue;
            }
            CoachedPlayer p;
            p.Slot = s;
            p.Position = PositionIndex(player->Position, flex);
            p.Name = player->PlayerName.trimmed();
            p.NflTeam = player->NflTeam.trimmed();
            p.Pos = player->Position.trimmed();
            const int actual =
                calculator_.PointsOf(*player, week_, week_, QString::number(slot.ExtraPoints));
            // The week_ > 1 test keeps the read of the previous week's roster below within range.
            const bool bye =
                week_ > 1 && IsPlayerOnByeWeek(byes_, player->NflTeam, week_, o_.StartWeekOffset);
            int previous = 0;
            // Last week's points are only computed when they can be carried.
            if (rollover && bye) {
                const RosterSlot& before =
                    record.Rosters[std::size_t(week_ - 2)][std::size_t(s - 1)];
                previous = calculator_.PointsOf(*player, week_ - 1, week_ - 1,
                                                QString::number(before.ExtraPoints));
            }
            for (int g = 1; g <= 2; ++g) {
                // With SameLineup set, game 2 uses game 1's lineup status and rollover flag.
                const int lineupGame = o_.SameLineup != 0 ? 1 : g;
                const bool rolled =
                    rollover && bye && (lineupGame == 2 ? slot.Rollover2 : slot.Rollover1) == u"1";
                p.Points[std::size_t(g)] = rolled ? previous : actual;
                p.Starter[std::size_t(g)] = IsStarterStatus(LineupOf(slot, lineupGame));
            }
            // The optimum side takes last week's points whenever rollover is on and the player is
            // on his bye, without looking at the slot's flags.
            p.BestCase = rollover && bye ? previous : actual;
            list.push_back(p);
        }
        return list;
    }

    // The rows of one team's game; the team's players are read and scored
    // once for both games of a double header.
    QList<ReportRow> Rows(int team, const TeamRecord& record, int game, const QString& ytd) {
        // Scoring happens only on a team's first call; game 2 of a double header reuses the stored
        // list.
        auto scored = teams_.find(team);
        if (scored == teams_.end()) {
            scored = teams_.emplace(team, Players(record)).first;
        }
        const std::vector<CoachedPlayer>& players = scored->second;
        // Starters are listed by lineup position, then by roster slot.
        const auto byPosition = [](const CoachedPlayer* a, const CoachedPlayer* b) {
            return a->Position != b->Position ? a->Position < b->Position : a->Slot < b->Slot;
        };
        std::vector<const CoachedPlayer*> starters;
        int starterPoints = 0;
        for (const CoachedPlayer& p : players) {
            if (p.Starter[std::size_t(game)]) {
                starters.push_back(&p);
                starterPoints += p.Points[std::size_t(game)];
            }
        }
        std::ranges::stable_sort(starters, byPosition);
        std::vector<OptimumCandidate> candidates;
        for (const CoachedPlayer& p : players) {
            // Candidates are pushed in the order of players, so each index in optimum.Chosen
            // points back to the same player.
            candidates.push_back({p.Position, p.BestCase});
        }
        const OptimumLineupResult optimum = OptimumLineup(o_, candidates);
        std::vector<const CoachedPlayer*> best;
        for (const int i : optimum.Chosen) {
            best.push_back(&players[std::size_t(i)]);
        }
        // On the optimum side, players with the same position are listed highest best case first.
        std::ranges::stable_sort(best, [](const CoachedPlayer* a, const CoachedPlayer* b) {
            return a->Position != b->Position ? a->Position < b->Position
                                              : a->BestCase > b->BestCase;
        });
        QList<ReportRow> rows;
        // A title row: team name over the four starter columns, "Optimum Lineup" over the four
        // optimum columns, then two one-column cells.
        rows << Spanning(
            {record.TeamName.trimmed(), QStringLiteral("Optimum Lineup"), QString(), QString()},
            {4, 4, 1, 1}, true);
        // A missing player gives four blank cells, so the shorter side is padded.
        const auto cells = [game](const CoachedPlayer* p, bool optimumSide) {
            if (!p) {
                return QStringList(4, QString());
            }
            return QStringList{
                p->Name, p->NflTeam, p->Pos,
                QString::number(optimumSide ? p->BestCase : p->Points[std::size_t(game)])};
        };
        // Example: 9 starters and 10 chosen players give 10 lines, the last with a blank left
        // half.
        const std::size_t lines = std::max(starters.size(), best.size());
        for (std::size_t i = 0; i < lines; ++i) {
            // Each line has 4 + 4 + 2 = 10 cells, matching the ten header columns; the two
            // percentage cells stay blank until the total row.
            rows << Row(cells(i < starters.size() ? starters[i] : nullptr, false) +
                        cells(i < best.size() ? best[i] : nullptr, true) +
                        QStringList{QString(), QString()});
        }
        // The total row compares the started points with the optimum for Week% and carries the
        // year-to-date percentage passed in.
        rows << Row({QStringLiteral("Total"), QString(), QString(), QString::number(starterPoints),
                     QStringLiteral("Total"), QString(), QString(), QString::number(optimum.Points),
                     Percent(starterPoints, optimum.Points), ytd},
                    true);
        // A spacer row of ten single-space cells separates one team's block from the next.
        rows << Row(QStringList(10, QStringLiteral(" ")));
        return rows;
    }

private:
    ReportRun& run_;
    const LeagueOptions& o_;
    int week_;
    PlayerCache cache_;
    PointsCalculator calculator_;
    ByeWeeks byes_;
    // Scored players by 1-based team number, filled lazily by Rows.
    std::map<int, std::vector<CoachedPlayer>> teams_;
};

} // namespace

bool PrintCoachingEffeciency(ReportRun& run) {
    League& league = run.Lg;
    const LeagueOptions& o = league.Options;
    // A standings week below 1 means no week has been completed, so there is nothing to compare
    // yet.
    const int week = StandingsWeek(o, run.Week);
    if (week < 1) {
        run.Sess.Prompts().Show(QStringLiteral("This report can not be generated until at least 1 "
                                               "week has been completed."),
                                run.Sess.MessageTitle, MessageIcon::Information);
        return false;
    }
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(league);
    if (!records) {
        return false;
    }
    ReportOutput& out = run.Output;
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - Coaching Efficiency as of Week") +
                WeekText(week) + u'-' + LabelOf(o, week);
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    // Games are reported apart only when the week is a double header and each game has its own
    // lineup; otherwise one pass reports game 1.
    const bool separateGames = IsWeekDoubleHeader(o, league.Schedule, week) && o.SameLineup == 0;
    CoachingSheet sheet(run, week);
    for (int game = 1; game <= (separateGames ? 2 : 1); ++game) {
        if (separateGames) {
            if (game == 2) {
                // The second game's teams start on a new page.
                out.PageEject();
            }
            run.Writer.SetAlign(ReportAlign::Body);
            run.Writer.SetBold(true);
            run.Writer.Write(QStringLiteral("Double Header Game ") + QString::number(game) + u'\n');
            run.Writer.SetBold(false);
        }
        bool first = true;
        for (int t = 1; t <= TeamsOf(o); ++t) {
            // A cancel stops the report but still counts as a success.
            if (out.Cancel) {
                return true;
            }
            const TeamRecord& record = (*records)[std::size_t(t - 1)];
            run.ShowStatus(QStringLiteral("Now processing ") + record.TeamName.trimmed());
            // Year-to-date figures run through the report week and become the team's YTD% cell.
            const YtdFigures ytd = AccumulateYTD(o, league.Schedule, record, t, week);
            const QList<ReportRow> rows =
                sheet.Rows(t, record, game, Percent(ytd.PointsScored, ytd.OptimumPoints));
            // KeepCoaching groups each team's table.
            if (run.Options.KeepCoaching) {
                run.Writer.BeginGroup();
            }
            // first is reset for each game, so the first table of each game carries the column
            // format and header; later tables pass them empty with the last argument true.
            run.Writer.AddTable(
                first ? Format("<~1.35in|<~.5in|<~.4in|>!.4in|<~1.35in|<~.5in|<~.4in|>!.4in|>."
                               "6in|>.6in")
                      : QString(),
                first ? Header("Player|Team|Pos|Pts|Player|Team|Pos|Pts|Week%|YTD%")
                      : QStringList{},
                rows, !first);
            if (run.Options.KeepCoaching) {
                run.Writer.EndGroup();
            }
            first = false;
        }
    }
    return true;
}

bool PrintYTDFantasy(ReportRun& run) {
    League& league = run.Lg;
    const LeagueOptions& o = league.Options;
    const ReportSelections& chosen = run.Selections;
    // In individual mode at least one player must be chosen; otherwise the user is told and
    // nothing prints.
    if (chosen.YtdIndividual && chosen.YtdPlayers.isEmpty()) {
        run.Sess.Prompts().Show(QStringLiteral("Please select at least 1 player to report."),
                                run.Sess.MessageTitle, MessageIcon::Information);
        return false;
    }
    // The reporting week is held to 1..LeagueWeeks, so a week of 0 reports week 1.
    const int week = std::clamp(run.Week, 1, LeagueWeeks);
    std::vector<TeamRecord> records;
    // Team records are read only for the per-team layout; individual mode needs only the player
    // file.
    if (!chosen.YtdIndividual) {
        std::optional<std::vector<TeamRecord>> read = ReadRecords(league);
        if (!read) {
            return false;
        }
        records = std::move(*read);
    }
    ReportOutput& out = run.Output;
    out.Title =
        o.LeagueName.trimmed() + QStringLiteral(" - YTD Fantasy Points Through Week") +
        WeekText(week) +
        (IsPreliminary(run.Players, week, o.StartWeekOffset) ? QStringLiteral(" (Preliminary)")
                                                             : QString());
    out.SubHeadings = {};
    // Landscape makes room for the 22 columns.
    out.Landscape = true;
    if (!out.OpenPrinter()) {
        return false;
    }
    PlayerCache cache(run.Players);
    PointsCalculator calculator(run.Players, o, run.Sess.Settings);
    // Weeks after the reporting week get blank cells. Example: week 5 fills weeks 1 to 5 and
    // leaves the rest blank.
    const int lastColumn = std::min(week, NflScheduleWeeks);
    const auto pointsRow = [&](const PlayerRecord& player) {
        QStringList cells{player.PlayerName.trimmed(), player.NflTeam.trimmed(),
                          player.Position.trimmed()};
        int total = 0;
        for (int w = 1; w <= NflScheduleWeeks; ++w) {
            if (w > lastColumn) {
                cells << QString();
                continue;
            }
            // "0" adds no extra points, since these scores are not tied to a roster slot.
            const int points = calculator.PointsOf(player, w, w, u"0");
            total += points;
            cells << QString::number(points);
        }
        // The total sums only the weeks shown.
        cells << QString::number(total);
        return Row(cells);
    };
    // Player, team and position, eighteen week columns and a total: 22 columns, the width used by
    // the spanning and spacer rows.
    const QString format = Format("<~1.5in|<~.5in|<~.5in|>.4in|>.4in|>.4in|>.4in|>.4in|>.4in|>."
                                  "4in|>.4in|>.4in|>.4in|>.4in|>.4in|>.4in|>.4in|>.4in|>.4in|>."
                                  "4in|>.4in|>.5in");
    const QStringList header =
        Header("Player|Team|Pos|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|Total");
    if (chosen.YtdIndividual) {
        std::vector<PlayerRecord> players;
        for (const int key : chosen.YtdPlayers) {
            // Chosen keys the cache cannot find are dropped without a message.
            if (const std::optional<PlayerRecord>& p = cache.Find(key)) {
                players.push_back(*p);
            }
        }
        // A stable, case-insensitive sort by name.
        std::ranges::stable_sort(players, [](const PlayerRecord& a, const PlayerRecord& b) {
            return a.PlayerName.compare(b.PlayerName, Qt::CaseInsensitive) < 0;
        });
        QList<ReportRow> rows;
        for (const PlayerRecord& p : players) {
            rows << pointsRow(p);
        }
        // Individual mode prints one table without groups.
        run.Writer.AddTable(format, header, rows);
        return true;
    }
    bool first = true;
    for (int t = 1; t <= int(records.size()); ++t) {
        if (out.Cancel) {
            return true;
        }
        const TeamRecord& record = records[std::size_t(t - 1)];
        run.ShowStatus(QStringLiteral("Now processing ") + record.TeamName.trimmed());
        QList<ReportRow> rows;
        // A team title row spanning all 22 columns.
        rows << Spanning({record.TeamName.trimmed()}, {22}, true);
        // Each team's roster is taken as of the reporting week, in slot order.
        for (const RosterSlot& slot : record.Rosters[std::size_t(week - 1)]) {
            const int key = SlotKey(slot);
            if (key == 0) {
                continue;
            }
            if (const std::optional<PlayerRecord>& p = cache.Find(key)) {
                rows << pointsRow(*p);
            }
        }
        // A spacer row after each team.
        rows << Row(QStringList(22, QStringLiteral(" ")));
        // Each team's table is kept in one group.
        run.Writer.BeginGroup();
        run.Writer.AddTable(first ? format : QString(), first ? header : QStringList{}, rows,
                            !first);
        run.Writer.EndGroup();
        first = false;
    }
    return true;
}

} // namespace kvl
