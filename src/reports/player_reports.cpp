/*
 * Builds four player reports for a ReportRun: scoring leaders, free agents, per-team statistic
 * averages and year-to-date starter points. Each Print function checks the run's selections, reads
 * the team records, sets the output's Title and SubHeadings and only then calls OpenPrinter, after
 * which it writes bold headings and tables through the run's ReportWriter. HoldingsOf turns one
 * roster week into a map from player record key to the teams holding him and whether they start
 * him. ScorePlayers walks the player index and totals each wanted player's points over a checked
 * WeekRange. A failed check returns false before anything is printed, while a cancel after
 * printing began returns true.
 */
#include "reports/player_reports.h"

#include "league/league.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/error_report.h"
#include "program/session.h"
#include "reports/report_output.h"
#include "reports/report_parts.h"
#include "reports/weekly_reports.h"
#include "scoring/points_calculator.h"
#include "season/rosters_lineups.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kvl {
namespace {

using report::Format;
using report::Header;
using report::LabelOf;
using report::ReadRecords;
using report::Row;
using report::TeamsOf;
using report::TwoDecimals;
using report::WeekText;

// Upper bound shared by both week boxes in CheckedRange; it matches the "1 - 21" text of its
// messages.
constexpr int kLastRangeWeek = 21;

// Shows the text with the session's message title and a warning icon; callers return false right
// after it.
void Warn(ReportRun& run, const QString& text) {
    run.Sess.Prompts().Show(text, run.Sess.MessageTitle, MessageIcon::Warning);
}

// Reports a device I/O error under "Reports" naming the procedure and the record; every caller
// then skips that player and carries on with the rest.
void ReadFailure(ReportRun& run, const char* procedure, int recordNumber) {
    ErrMsg(run.Sess.Errors(), QStringLiteral("Reports"), ErrDeviceIo,
           QString::fromLatin1(procedure) +
               QStringLiteral(": player record %1 could not be read").arg(recordNumber));
}

// An inclusive league-week range, so From 3 To 5 gives Weeks() == 3; From <= To holds only after
// CheckedRange accepted it, which keeps the average divisor in PrintFreeAgents at 1 or more.
struct WeekRange {
    int From = 1;
    int To = 1;
    int Weeks() const { return To - From + 1; }
};

// The from/to boxes of one pair, checked in the order the screen names
// them; the message of the first that fails is shown.
std::optional<WeekRange> CheckedRange(ReportRun& run, WeekPair pair, const char* reportName) {
    // Both boxes of the pair are read by the pair's index into the selections' FromWeek and ToWeek
    // arrays.
    const WeekRange range{run.Selections.FromWeek[std::size_t(pair)],
                          run.Selections.ToWeek[std::size_t(pair)]};
    // Only the first failing check is reported, so From 0 with To 30 warns about From Week alone.
    if (range.From < 1 || range.From > kLastRangeWeek) {
        Warn(run, QStringLiteral("From Week must be in range of 1 - 21!"));
        return std::nullopt;
    }
    // The order check only runs once both boxes are in range.
    if (range.To < 1 || range.To > kLastRangeWeek) {
        Warn(run, QStringLiteral("To Week must be in range of 1 - 21!"));
        return std::nullopt;
    }
    if (range.From > range.To) {
        Warn(run,
             QStringLiteral("Illegal week range for ") + QString::fromLatin1(reportName) + u'!');
        return std::nullopt;
    }
    return range;
}

// Keeps the report week within 1..LeagueWeeks before it is used as the roster index week - 1; a
// week of 0 reads week 1's rosters.
int RosterWeek(int week) {
    return std::clamp(week, 1, LeagueWeeks);
}

// Yields 0, which every caller reads as "no player", for an empty slot, text that is not a number
// or a number outside FirstPlayerRecord..LastPlayerRecord; " 42 " gives 42 once trimmed.
int KeyOf(const RosterSlot& slot) {
    if (slot.IsEmpty()) {
        return 0;
    }
    bool ok = false;
    const int key = slot.RecordKey.trimmed().toInt(&ok);
    return ok && key >= FirstPlayerRecord && key <= LastPlayerRecord ? key : 0;
}

// Who holds a player in the reported week's rosters.
struct Holding {
    int Team = 0;
    bool Starter = false;
};
using Holdings = std::map<int, QList<Holding>>;

// Team numbers are 1-based positions in `records`. A player counts as started when his first
// lineup status is a starter, or also his second one on a double-header week.
Holdings HoldingsOf(const League& league, const std::vector<TeamRecord>& records, int week) {
    const bool secondGame = IsWeekDoubleHeader(league.Options, league.Schedule, week);
    Holdings held;
    for (int t = 1; t <= int(records.size()); ++t) {
        for (const RosterSlot& slot : records[std::size_t(t - 1)].Rosters[std::size_t(week - 1)]) {
            const int key = KeyOf(slot);
            if (key == 0) {
                continue;
            }
            const bool starter = IsStarterStatus(LineupOf(slot, 1)) ||
                                 (secondGame && IsStarterStatus(LineupOf(slot, 2)));
            // The map entry is created the first time a key is met.
            QList<Holding>& teams = held[key];
            // Each team appears once per player; if a team rosters the same key in two slots, the
            // entries merge and he counts as started when either slot starts him.
            const auto same = std::ranges::find(teams, t, &Holding::Team);
            if (same == teams.end()) {
                teams.append({t, starter});
            } else {
                same->Starter = same->Starter || starter;
            }
        }
    }
    return held;
}

// The teams of `conference` (0: every team) holding the player; only
// those that start him when `startersOnly`.
QList<int> TeamsHolding(const LeagueOptions& o, const Holdings& held, int key, int conference,
                        bool startersOnly) {
    QList<int> teams;
    // A key no team holds gives an empty list, which the reports treat as a free agent.
    const auto it = held.find(key);
    if (it == held.end()) {
        return teams;
    }
    for (const Holding& h : it->second) {
        // Conference 0 matches every team; with `startersOnly` a bench-only holder is left out.
        if ((conference == 0 || Conference(o, h.Team) == conference) &&
            (!startersOnly || h.Starter)) {
            teams.append(h.Team);
        }
    }
    return teams;
}

// Conference 0 stands for the whole league when duplicates are not split
// by conference.
QList<int> ConferencesOf(const LeagueOptions& o) {
    // Any DuplicatePlayers value other than 2 gives the single pass 0 over the whole league; 2
    // gives one pass per conference.
    return o.DuplicatePlayers == 2 ? QList<int>{1, 2} : QList<int>{0};
}

// One NFL player or team unit with his points over the report's weeks.
struct Scored {
    // The player's record number, which is also his key in Holdings.
    int Key = 0;
    // PositionIndex's result, so rows sort in that order.
    int Group = 0; // the position row
    QString Name;
    QString Id;
    QString NflTeam;
    QString Position;
    // Integer total from PointsCalculator over the range's weeks.
    int Points = 0;
};

// Best first; equal points by name, then by player id and record.
bool Ranks(const Scored& a, const Scored& b) {
    // The last comparison on Key makes the order total, so two players never tie and the sort is
    // repeatable.
    if (a.Points != b.Points) {
        return a.Points > b.Points;
    }
    // Names compare without regard to case.
    if (const int byName = a.Name.compare(b.Name, Qt::CaseInsensitive); byName != 0) {
        return byName < 0;
    }
    if (a.Id != b.Id) {
        return a.Id < b.Id;
    }
    return a.Key < b.Key;
}

// Every player of the file whose position row is wanted and whom the
// league can roster, scored over the range. `keep` sees the index entry first, so a player it turns
// away is never read.
std::vector<Scored> ScorePlayers(ReportRun& run, const char* procedure, const WeekRange& range,
                                 bool flex, const std::array<bool, LeaderPositions>& groups,
                                 const std::function<bool(const PlayerIndexEntry&)>& keep = {}) {
    // One calculator serves every player of this call.
    PointsCalculator calculator(run.Players, run.Lg.Options, run.Sess.Settings);
    std::vector<Scored> scored;
    const std::vector<PlayerIndexEntry>& index = run.Players.PlayerIndex();
    for (const PlayerIndexEntry& entry : index) {
        // A negative index means the position has no report row, and the player is skipped.
        const int group = PositionIndex(entry.Position, flex);
        // Team units count only where the league plays them instead of the
        // players they sum up, as for adding to a roster.
        if (group < 0 || !groups[std::size_t(group)] || !ListedForAdding(run.Lg.Options, entry) ||
            (keep && !keep(entry))) {
            continue;
        }
        // The record is read only after every filter passes, so players turned away cost no file
        // read.
        const std::optional<PlayerRecord> record = run.Players.ReadRecordAt(entry.RecordNumber);
        if (!record) {
            ReadFailure(run, procedure, entry.RecordNumber);
            continue;
        }
        Scored s;
        s.Key = entry.RecordNumber;
        s.Group = group;
        s.Name = record->PlayerName.trimmed();
        s.Id = record->PlayerId.trimmed();
        s.NflTeam = record->NflTeam.trimmed();
        s.Position = record->Position.trimmed();
        // Points are taken over league weeks From..To of the checked range.
        s.Points = calculator.PointsOf(*record, range.From, range.To, QString());
        scored.push_back(s);
    }
    return scored;
}

// Bold is switched off again so that the text written afterwards is plain.
void BoldLine(ReportWriter& w, const QString& text) {
    w.SetAlign(ReportAlign::Body);
    w.SetBold(true);
    w.Write(text + u'\n');
    w.SetBold(false);
}

// A heading goes to the next page with its table when the table does not fit
// below it; a table longer than a page starts under its heading.
void HeadedTable(ReportWriter& w, const QString& heading, const QString& format,
                 const QStringList& header, const QList<ReportRow>& rows) {
    w.BeginGroup();
    BoldLine(w, heading);
    w.AddTable(format, header, rows);
    w.EndGroup();
}

// ---------------------------------------------------------------------------
// Scoring leaders

QString IncludeLine(int include) {
    // PrintLeaders clamps the value to 0..2, so every other value reaches here only as 0.
    switch (include) {
    case 1:
        return QStringLiteral("Only Players On a Fantasy Roster Included");
    case 2:
        return QStringLiteral("Only Players On a Fantasy Roster That Are Starters Are Included");
    default:
        return QStringLiteral("All NFL Players Included");
    }
}

QString LeaderGroupName(int group, bool flex) {
    // With flex on, the wide-receiver row carries both titles; every other row takes its name from
    // LeaderPositionNames.
    if (flex && group == WrPosition) {
        return QStringLiteral("Wide Receivers / Tight Ends");
    }
    return LeaderPositionNames().at(group);
}

// Team numbers are 1-based, hence t - 1; the names are trimmed and joined with ", ".
QString TeamNames(const std::vector<TeamRecord>& records, const QList<int>& teams) {
    QStringList names;
    for (const int t : teams) {
        names << records[std::size_t(t - 1)].TeamName.trimmed();
    }
    return names.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------
// Free agents

QString SortItemName(int item) {
    // Items other than 1 and 2 are named "NFL Team" here, although FreeAgentOrder compares nothing
    // for items outside 1..3.
    switch (item) {
    case 1:
        return QStringLiteral("Position");
    case 2:
        return QStringLiteral("Fantasy Points");
    default:
        return QStringLiteral("NFL Team");
    }
}

// The chosen sequence of position (row order), points (best first) and
// NFL team code; what is still equal goes by name, id and record.
bool FreeAgentOrder(const std::array<int, 3>& sequence, const Scored& a, const Scored& b) {
    // With the sequence {2, 1, 3}, points decide first, then the position row, then the NFL team
    // code, and anything still equal falls through to Ranks.
    for (const int item : sequence) {
        if (item == 1 && a.Group != b.Group) {
            return a.Group < b.Group;
        }
        if (item == 2 && a.Points != b.Points) {
            return a.Points > b.Points;
        }
        if (item == 3 && a.NflTeam != b.NflTeam) {
            return a.NflTeam < b.NflTeam;
        }
    }
    return Ranks(a, b);
}

// ---------------------------------------------------------------------------
// Averages

bool IsTeamUnit(const QString& position) {
    // The three team-unit position codes; they fill none of the statistics columns.
    return position == u"DT" || position == u"TO" || position == u"ST";
}

// Fixed notation with one decimal, so 10.0 / 3 prints "3.3".
QString OneDecimal(double value) {
    return QString::number(value, 'f', 1);
}

// The weeks of the range in which the player took part in his game.
int WeeksPlayed(const PlayerRecord& player, const WeekRange& range, int offset) {
    // Each league week is mapped to its NFL week through the offset before the Played flag is
    // read; four weeks with three games played count 3.
    int weeks = 0;
    for (int w = range.From; w <= range.To; ++w) {
        if (player.Week(NflWeekOfLeagueWeek(w, offset)).Played != 0) {
            ++weeks;
        }
    }
    return weeks;
}

// The statistics columns PA to CY a position fills: a kicker's first four
// counters, a team unit none.
int StatColumns(const QString& position) {
    // PrintAverages blanks the columns past this count, so a kicker shows PA to RA and a team unit
    // none of them.
    if (IsTeamUnit(position)) {
        return 0;
    }
    return position == u"K" ? 4 : 7;
}

struct AverageLine {
    // The position row, or LineupPositions when the player has none.
    int Order = 0;
    // The roster slot, which keeps roster order among players of one row.
    int Slot = 0;
    QStringList Cells;
};

// ---------------------------------------------------------------------------
// YTD starter points

QStringList StarterPositionNames() {
    // Looked up by the index that PositionIndex(…, false) gives in PrintYTDStarterPoints.
    return {QStringLiteral("Quarterback"),
            QStringLiteral("Running Back"),
            QStringLiteral("Wide Receiver"),
            QStringLiteral("Tight End"),
            QStringLiteral("Kicker"),
            QStringLiteral("Team Defense"),
            QStringLiteral("Team Offense"),
            QStringLiteral("Special Teams"),
            QStringLiteral("Defensive Lineman"),
            QStringLiteral("Linebacker"),
            QStringLiteral("Defensive Back")};
}

// The last league week whose statistics are in, through `week`: the current
// week only once its statistics have been entered; 0 before any.
int WeeksScoredThrough(const LeagueOptions& o, int week) {
    // With current-week statistics on, the edited week counts too: last played 5, edited 6 gives
    // 6, and asking for week 4 still gives 4.
    const int done =
        o.CurrentWeekStats != 0 ? std::max(LastPlayedWeek(o), EditedWeek(o)) : LastPlayedWeek(o);
    return std::clamp(std::min(week, done), 0, LeagueWeeks);
}

} // namespace

// Checks run in this order: the week range, at least one position, a positive maximum for each
// chosen position, then the team records.
bool PrintLeaders(ReportRun& run) {
    const LeagueOptions& o = run.Lg.Options;
    const ReportOptions& options = run.Options;
    const std::optional<WeekRange> range = CheckedRange(run, PairLeaders, "Scoring Leaders Report");
    if (!range) {
        return false;
    }
    if (std::ranges::none_of(options.Leaders, [](bool on) { return on; })) {
        Warn(run, QStringLiteral("Please select at least 1 position to report!"));
        return false;
    }
    for (int p = 0; p < LeaderPositions; ++p) {
        // A chosen position with a maximum of 0 could never list a row.
        if (options.Leaders[std::size_t(p)] && options.LeaderMaxPlayers[std::size_t(p)] <= 0) {
            Warn(run, QStringLiteral("You've selected a position but entered 0 for maximum "
                                     "players to report. Maximum number of players must be "
                                     "greater than 0."));
            return false;
        }
    }
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(run.Lg);
    if (!records) {
        return false;
    }
    // The holdings, and so the Fantasy Team column, come from the clamped report week's rosters,
    // whatever the week range.
    const int week = RosterWeek(run.Week);
    const Holdings held = HoldingsOf(run.Lg, *records, week);
    const int include = std::clamp(options.LeadersInclude, 0, 2);
    const bool flex = o.FlexTeWr != 0;

    ReportOutput& out = run.Output;
    // The title and subheadings must be set before OpenPrinter.
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - Scoring Leaders Report as of Week") +
                WeekText(run.Week) + u'-' + LabelOf(o, run.Week);
    out.SubHeadings = {IncludeLine(include), QStringLiteral("   Week Range:") +
                                                 WeekText(range->From) + QStringLiteral(" -") +
                                                 WeekText(range->To)};
    if (!out.OpenPrinter()) {
        return false;
    }
    run.Writer.Write(QStringLiteral("\n"));
    // A player needs a fantasy team to be listed under options 1 and 2, so
    // the others are not scored at all.
    std::vector<Scored> players = ScorePlayers(
        run, "PrintLeaders", *range, flex, options.Leaders,
        [&](const PlayerIndexEntry& e) { return include == 0 || held.contains(e.RecordNumber); });
    // Sorted once; every conference and position filters this one list, so the Rating column
    // follows the best-first order.
    std::ranges::sort(players, Ranks);

    ReportWriter& w = run.Writer;
    for (const int conference : ConferencesOf(o)) {
        // The conference's heading goes with its first position.
        QString lead = conference != 0
                           ? QStringLiteral("  Conference") + WeekText(conference) + u'\n'
                           : QString();
        for (int group = 0; group < LeaderPositions; ++group) {
            const auto g = std::size_t(group);
            if (!options.Leaders[g]) {
                continue;
            }
            // The printer is already open, so a cancel still counts as printed.
            if (out.Cancel) {
                return true;
            }
            const QString name = LeaderGroupName(group, flex);
            run.ShowStatus(QStringLiteral("Now processing position: ") + name);
            const int maximum = options.LeaderMaxPlayers[g];
            const int minimum = options.LeaderMinPoints[g];
            QList<ReportRow> rows;
            for (const Scored& p : players) {
                // The list is best first, so stopping at the maximum keeps the top players of this
                // row.
                if (rows.size() >= maximum) {
                    break;
                }
                if (p.Group != group || p.Points < minimum) {
                    continue;
                }
                // Under option 2 only teams starting him count; under option 1 any holder in this
                // conference counts.
                const QList<int> teams = TeamsHolding(o, held, p.Key, conference, include == 2);
                // Under options 1 and 2, a player held only in the other conference is left out of
                // this conference's list; under option 0 he shows as "Free Agent".
                if (include != 0 && teams.isEmpty()) {
                    continue;
                }
                rows << Row(
                    {QString::number(rows.size() + 1), p.Name, p.NflTeam, QString::number(p.Points),
                     teams.isEmpty() ? QStringLiteral("Free Agent") : TeamNames(*records, teams)});
            }
            // The conference heading is taken once and left empty, so only the first chosen
            // position shows it.
            const QString heading = std::exchange(lead, QString()) + name +
                                    QStringLiteral("   Top") + WeekText(maximum) +
                                    QStringLiteral(" with at least") + WeekText(minimum) +
                                    QStringLiteral(" point(s).");
            // An empty position still prints its heading, followed by a one-line notice.
            if (rows.isEmpty()) {
                w.BeginGroup();
                BoldLine(w, heading);
                w.Write(QStringLiteral("No players quailified!\n"));
                w.EndGroup();
            } else {
                HeadedTable(w, heading, Format(">~.5in|<~2in|<~.5in|>.5in|<~2in"),
                            Header("Rating|Player|Team|Points|Fantasy Team"), rows);
            }
            w.Write(QStringLiteral("\n"));
        }
    }
    return true;
}

bool PrintFreeAgents(ReportRun& run) {
    const LeagueOptions& o = run.Lg.Options;
    const ReportSelections& chosen = run.Selections;
    // Unlike the leaders report, positions are checked before the week range.
    if (std::ranges::none_of(chosen.FreeAgentPositions, [](bool on) { return on; })) {
        Warn(run, QStringLiteral("Please select at least 1 position to report!"));
        return false;
    }
    const std::optional<WeekRange> range = CheckedRange(run, PairFreeAgents, "Free Agent Report");
    if (!range) {
        return false;
    }
    // The chosen NFL teams, with duplicates dropped; an empty set stops the report.
    const QSet<int> nflTeams(chosen.FreeAgentTeams.begin(), chosen.FreeAgentTeams.end());
    if (nflTeams.isEmpty()) {
        Warn(run, QStringLiteral("Please select at least 1 NFL team to report."));
        return false;
    }
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(run.Lg);
    if (!records) {
        return false;
    }
    const int week = RosterWeek(run.Week);
    const Holdings held = HoldingsOf(run.Lg, *records, week);
    const QList<int> conferences = ConferencesOf(o);
    const bool split = conferences.size() > 1;
    const int minimum = run.Options.FreeAgentMinimum;
    // Kept when his NFL team is chosen and at least one pass finds no holder: held in conference 1
    // only, he stays and is listed under conference 2.
    const auto available = [&](const PlayerIndexEntry& e) {
        // Rostered in both conferences (or at all, unsplit): a free agent
        // nowhere.
        if (!nflTeams.contains(FindNflTeam(e.NflTeam))) {
            return false;
        }
        return std::ranges::any_of(conferences, [&](int c) {
            return TeamsHolding(o, held, e.RecordNumber, c, false).isEmpty();
        });
    };
    // Position by position, so that the status line follows the work and a
    // cancel stops it before anything is written.
    std::vector<Scored> scored;
    const QStringList positionNames = LeaderPositionNames();
    for (int group = 0; group < LeaderPositions; ++group) {
        if (!chosen.FreeAgentPositions[std::size_t(group)]) {
            continue;
        }
        // A cancel here returns false because nothing has been printed yet.
        if (run.Output.Cancel) {
            return false;
        }
        run.ShowStatus(QStringLiteral("Now processing position: ") + positionNames.at(group));
        // Only this position's row is turned on, so each pass scores one position.
        std::array<bool, LeaderPositions> only{};
        only[std::size_t(group)] = true;
        std::ranges::move(ScorePlayers(run, "PrintFreeAgents", *range, false, only, available),
                          std::back_inserter(scored));
    }
    if (run.Output.Cancel) {
        return false;
    }
    // The minimum applies to the points over the whole range.
    std::erase_if(scored, [minimum](const Scored& s) { return s.Points < minimum; });
    if (scored.empty()) {
        Warn(run, QStringLiteral("There were no players found that matched selection criteria!"));
        return false;
    }
    // The three sort items also name the sort in the second subheading.
    const std::array<int, 3> sequence = run.Options.FreeAgentSort;
    std::ranges::sort(
        scored, [&](const Scored& a, const Scored& b) { return FreeAgentOrder(sequence, a, b); });

    ReportOutput& out = run.Output;
    const int offset = o.StartWeekOffset;
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - Free Agent Report Week") +
                WeekText(run.Week) + u'-' + LabelOf(o, run.Week);
    // The boxes hold league weeks; the heading names the NFL weeks scored.
    out.SubHeadings = {QStringLiteral("NFL weeks included in averages:") +
                           WeekText(NflWeekOfLeagueWeek(range->From, offset)) +
                           QStringLiteral(" -") + WeekText(NflWeekOfLeagueWeek(range->To, offset)),
                       QStringLiteral("   Sorted by ") + SortItemName(sequence[0]) +
                           QStringLiteral(", ") + SortItemName(sequence[1]) +
                           QStringLiteral(" and ") + SortItemName(sequence[2])};
    if (!out.OpenPrinter()) {
        return false;
    }
    run.Writer.Write(QStringLiteral("\n"));
    const ByeWeeks byes = ReadByeWeekSetting(run.Sess.Settings.ByeWeek);
    ReportWriter& w = run.Writer;
    for (const int conference : conferences) {
        if (out.Cancel) {
            return true;
        }
        QList<ReportRow> rows;
        for (const Scored& p : scored) {
            // Each conference lists only the players no team of that conference holds.
            if (!TeamsHolding(o, held, p.Key, conference, false).isEmpty()) {
                continue;
            }
            QString name = p.Name;
            // One star marks a bye in the report week and two a bye in the next; the next week is
            // looked at only before the last league week.
            if (IsPlayerOnByeWeek(byes, p.NflTeam, week, offset)) {
                name += QStringLiteral(" *");
            } else if (week < LeagueWeeks && IsPlayerOnByeWeek(byes, p.NflTeam, week + 1, offset)) {
                name += QStringLiteral(" **");
            }
            rows << Row({name, p.NflTeam, p.Position, QString::number(p.Points),
                         TwoDecimals(double(p.Points) / range->Weeks()),
                         ByeWeekText(byes, p.NflTeam, offset).trimmed()});
        }
        const QString format = Format("<~2in|<~.5in|<~.4in|>.75in|>.75in|<~1in");
        const QStringList header = Header("Player Name|Team|Pos|Points|Average|Bye Week");
        // A conference heading is written only when duplicates are split.
        if (split) {
            HeadedTable(w, QStringLiteral("   Conference") + WeekText(conference), format, header,
                        rows);
        } else {
            w.AddTable(format, header, rows);
        }
        w.Write(QStringLiteral("\n"));
    }
    return true;
}

// Only the week range is checked; players are listed team by team from the clamped report week's
// roster.
bool PrintAverages(ReportRun& run) {
    const LeagueOptions& o = run.Lg.Options;
    const std::optional<WeekRange> range = CheckedRange(run, PairAverages, "Average Stat Report");
    if (!range) {
        return false;
    }
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(run.Lg);
    if (!records) {
        return false;
    }
    ReportOutput& out = run.Output;
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - ") + QString::number(range->From) +
                QStringLiteral(" -") + WeekText(range->To) + QStringLiteral(" Weeks");
    out.SubHeadings = {
        QStringLiteral("Offense  PA=passes, PC=completions, PY=yards, RA=rushes, RY=yards, "
                       "CA=catches, CY=yards"),
        QStringLiteral("Kickers  PA=fg attempts, PC=fg made, PY=total yardage, RA=EP  "),
        QStringLiteral("Defense  PA=tackles, PC=assists, PY=passes defended, RA=safeties, "
                       "RY=sacks, CA=ints, CY=fumbles recoverd")};
    if (!out.OpenPrinter()) {
        return false;
    }
    run.Writer.Write(QStringLiteral("\n"));
    const int week = RosterWeek(run.Week);
    PointsCalculator calculator(run.Players, o, run.Sess.Settings);
    ReportWriter& w = run.Writer;
    for (int t = 1; t <= TeamsOf(o); ++t) {
        if (out.Cancel) {
            return true;
        }
        const TeamRecord& team = (*records)[std::size_t(t - 1)];
        run.ShowStatus(QStringLiteral("Now processing ") + team.TeamName.trimmed());
        QList<AverageLine> lines;
        const WeekRoster& roster = team.Rosters[std::size_t(week - 1)];
        for (int s = 0; s < RosterSlots; ++s) {
            const int key = KeyOf(roster[std::size_t(s)]);
            if (key == 0) {
                continue;
            }
            const std::optional<PlayerRecord> player = run.Players.ReadRecordAt(key);
            // A record whose own key differs from the slot's key is skipped silently; only a
            // failed read is reported.
            if (!player || player->RecordKey.trimmed().toInt() != key) {
                if (!player) {
                    ReadFailure(run, "PrintAverages", key);
                }
                continue;
            }
            // The returned points are discarded; the cells below read calculator.StatTotals after
            // this call.
            calculator.PointsOf(*player, range->From, range->To, QString());
            const int weeks = WeeksPlayed(*player, *range, o.StartWeekOffset);
            // A player who took part in no game of the range averages 0.
            const auto average = [weeks](int total) {
                return OneDecimal(weeks == 0 ? 0.0 : double(total) / weeks);
            };
            const QString position = player->Position.trimmed();
            QStringList cells{player->PlayerName.trimmed(), player->NflTeam.trimmed(), position};
            const int filled = StatColumns(position);
            // Seven statistics cells, blank past StatColumns, then the averaged total from
            // StatTotals[8] and the number of weeks played.
            for (int c = 0; c < 7; ++c) {
                cells << (c < filled ? average(calculator.StatTotals[std::size_t(c)]) : QString());
            }
            cells << average(calculator.StatTotals[8]) << QString::number(weeks);
            const int order = PositionIndex(player->Position, false);
            // Players with no position row get the order LineupPositions.
            lines.append({order < 0 ? LineupPositions : order, s, cells});
        }
        // Rows go by position row and then roster slot.
        std::ranges::stable_sort(lines, [](const AverageLine& a, const AverageLine& b) {
            return a.Order != b.Order ? a.Order < b.Order : a.Slot < b.Slot;
        });
        QList<ReportRow> rows;
        for (const AverageLine& line : lines) {
            rows << Row(line.Cells);
        }
        // With KeepAverages, a team's heading and table are grouped together.
        if (run.Options.KeepAverages) {
            w.BeginGroup();
        }
        BoldLine(w, team.TeamName.trimmed());
        w.AddTable(Format("<~2in|<~.5in|<~.3in|>.5in|>.5in|>.5in|>.5in|>.5in|>.5in|>.5in|>.5in|"
                          ">.5in"),
                   Header("Player|Team|Ps|PA|PC|PY|RA|RY|CA|CY|Pts|Wks"), rows);
        w.Write(QStringLiteral("\n"));
        if (run.Options.KeepAverages) {
            w.EndGroup();
        }
    }
    return true;
}

// No selections are checked; each team's starters are totalled week by week through the last week
// with statistics in.
bool PrintYTDStarterPoints(ReportRun& run) {
    const LeagueOptions& o = run.Lg.Options;
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(run.Lg);
    if (!records) {
        return false;
    }
    ReportOutput& out = run.Output;
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - YTD Starter Points as of Week") +
                WeekText(run.Week) + u'-' + LabelOf(o, run.Week);
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    run.Writer.Write(QStringLiteral("\n"));
    const int weeks = WeeksScoredThrough(o, run.Week);
    const QStringList names = StarterPositionNames();
    PointsCalculator calculator(run.Players, o, run.Sess.Settings);
    // Each record is read once for the whole report; a failed read is cached as empty too, so it
    // is reported only once.
    std::map<int, std::optional<PlayerRecord>> cache;
    const auto playerOf = [&](int key) -> const std::optional<PlayerRecord>& {
        auto it = cache.find(key);
        if (it == cache.end()) {
            std::optional<PlayerRecord> read = run.Players.ReadRecordAt(key);
            if (!read) {
                ReadFailure(run, "PrintYTDStarterPoints", key);
            }
            it = cache.emplace(key, std::move(read)).first;
        }
        return it->second;
    };
    ReportWriter& w = run.Writer;
    for (int t = 1; t <= TeamsOf(o); ++t) {
        if (out.Cancel) {
            return true;
        }
        const TeamRecord& team = (*records)[std::size_t(t - 1)];
        run.ShowStatus(QStringLiteral("Now processing ") + team.TeamName.trimmed());
        std::array<int, LeaderPositions> points{};
        for (int wk = 1; wk <= weeks; ++wk) {
            for (const RosterSlot& slot : team.Rosters[std::size_t(wk - 1)]) {
                const int key = KeyOf(slot);
                // Only the first lineup's starters count here, even on a double-header week.
                if (key == 0 || !IsStarterStatus(LineupOf(slot, 1))) {
                    continue;
                }
                const std::optional<PlayerRecord>& player = playerOf(key);
                const int position = player ? PositionIndex(player->Position, false) : -1;
                if (position < 0) {
                    continue;
                }
                // Each week is scored by itself, with the slot's ExtraPoints passed as text.
                points[std::size_t(position)] +=
                    calculator.PointsOf(*player, wk, wk, QString::number(slot.ExtraPoints));
            }
        }
        // Before any week is scored there is nothing to divide.
        const auto average = [weeks](int total) {
            return OneDecimal(weeks == 0 ? 0.0 : double(total) / weeks);
        };
        QList<ReportRow> rows;
        // Two positions share each row; when the count is odd, the right half of the last row is
        // left blank.
        for (int p = 0; p < LeaderPositions; p += 2) {
            QStringList cells{names.at(p), QString::number(points[std::size_t(p)]),
                              average(points[std::size_t(p)])};
            if (p + 1 < LeaderPositions) {
                cells << names.at(p + 1) << QString::number(points[std::size_t(p + 1)])
                      << average(points[std::size_t(p + 1)]);
            } else {
                cells << QString() << QString() << QString();
            }
            rows << Row(cells);
        }
        w.BeginGroup();
        BoldLine(w, team.TeamName.trimmed());
        w.AddTable(Format("<~1.5in|>.5in|>!.5in|<~1.5in|>.5in|>.5in"),
                   Header("Position|Points|Avg.|Position|Points|Avg."), rows);
        w.Write(QStringLiteral("\n"));
        w.EndGroup();
    }
    return true;
}

} // namespace kvl
