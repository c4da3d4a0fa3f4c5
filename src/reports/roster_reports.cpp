/*
 * Prints two reports for one week of a league: the team rosters and the starting lineups, each
 * either per fantasy team or grouped by NFL team. PrintTeamRoster and PrintLineups clamp the week,
 * read the team records, set the output title and open the printer, then hand the records to
 * RosterWriter or LineupWriter. Both writers turn a team's week roster into Entry values through
 * TeamEntries, which resolves each slot's record key through the writer's PlayerLookup. The
 * NFL-team views collect those entries in a std::map keyed by NflGroup, so the groups come out in
 * team-table order. Each writer checks Output.Cancel before each table and stops early when it is
 * set, and wraps a table in BeginGroup/EndGroup when the matching keep option is on.
 */
#include "reports/roster_reports.h"

#include "league/league.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "reports/report_output.h"
#include "reports/report_parts.h"
#include "reports/weekly_reports.h"
#include "scoring/points_calculator.h"
#include "season/rosters_lineups.h"
#include "season/standings_order.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace kvl {
namespace {

using report::Format;
using report::GamesOf;
using report::IsTeam;
using report::LabelOf;
using report::LineupsAccepted;
using report::NoTeam;
using report::ReadRecords;
using report::Row;
using report::Spanning;
using report::TeamsOf;
using report::WeekGame;
using report::WeekText;

// YTD option values.
enum YtdChoice : int { YtdNone = 0, YtdAll = 1, YtdOnRoster = 2, YtdInLineup = 3 };

// One rostered player of a fantasy team's week.
struct Entry {
    // The 1-based fantasy team number; writers read the team's record as records_[Team - 1].
    int Team = 0;
    // The 1-based roster slot; it breaks ties among starters and is matched against ReserveOrder.
    int Slot = 0;
    // The record key from KeyOf; YtdPoints matches it against the same team's slots in earlier
    // weeks.
    int Key = 0;
    PlayerRecord Player;
    QString Status; // the game's lineup status
    int ExtraPoints = 0;

    QString Name() const { return Player.PlayerName.trimmed(); }
    QString Code() const { return Player.NflTeam.trimmed(); }
    QString Position() const { return Player.Position.trimmed(); }
};

// Parses the trimmed key text and returns 0 when it is not a number or lies outside
// FirstPlayerRecord..LastPlayerRecord, so " 0042" gives 42 when 42 is in range and "12x" gives 0.
int KeyOf(const RosterSlot& slot) {
    bool ok = false;
    const int key = slot.RecordKey.trimmed().toInt(&ok);
    return ok && key >= FirstPlayerRecord && key <= LastPlayerRecord ? key : 0;
}

// Reads each player once however many rosters hold him; null for a key
// the player file does not hold.
class PlayerLookup {
public:
    explicit PlayerLookup(PlayerFile& players) : cache_(players) {}

    // The pointer aims at the optional the cache hands back by reference, not at a copy of the
    // record.
    const PlayerRecord* Find(int key) {
        const std::optional<PlayerRecord>& found = cache_.Find(key);
        return found ? &*found : nullptr;
    }

private:
    report::PlayerCache cache_;
};

// The team's players of `week` in roster order, with the statuses of
// `game`. A slot whose player left the player file is left out.
QList<Entry> TeamEntries(const TeamRecord& record, int team, int week, int game,
                         PlayerLookup& lookup) {
    QList<Entry> entries;
    // Rosters is indexed by week - 1, so week must lie in 1..LeagueWeeks; both print functions
    // clamp it before any writer is built.
    const WeekRoster& roster = record.Rosters[std::size_t(week - 1)];
    for (int s = 1; s <= RosterSlots; ++s) {
        const RosterSlot& slot = roster[std::size_t(s - 1)];
        const int key = KeyOf(slot);
        const PlayerRecord* player = lookup.Find(key);
        if (!player) {
            continue;
        }
        // The status is read for `game`, so the same roster yields different statuses for game 1
        // and game 2 of a double-header week.
        entries.append({team, s, key, *player, LineupOf(slot, game), slot.ExtraPoints});
    }
    return entries;
}

// The opponent cell of an NFL team's week: "at " before an away game, "BYE"
// for its bye, nothing for free agents and weeks without a schedule.
QString OpponentCell(const QString& code, int nflWeek) {
    const int index = FindNflTeam(code);
    if (index < 0 || index >= NflTeamCount) {
        return QString();
    }
    const QString cell = NflOpponent(index, nflWeek).trimmed();
    // A cell the team table does not read as a code, such as an empty one, comes back unchanged
    // without the away prefix.
    if (cell.isEmpty() || FindNflTeam(cell) < 0) {
        return cell;
    }
    return DetermineAwayGame(index, nflWeek) + cell;
}

// The players of one NFL team: its index in the team table, or a code the
// table does not know (after every known team).
using NflGroup = std::pair<int, QString>;

// A known team carries an empty code, so all its players share one group; an unknown code takes
// NflTeamEntries as its index, so "XYZ" becomes {NflTeamEntries, "XYZ"} and sorts after every
// known team, then by code among the unknown ones.
NflGroup NflGroupOf(const QString& code) {
    const int index = FindNflTeam(code);
    return index < 0 ? NflGroup{NflTeamEntries, code} : NflGroup{index, QString()};
}

// "KC - Kansas City Chiefs"; a code the team table does not know stands alone.
QString NflTeamHeading(int index, const QString& code) {
    // The NflTeamEntries index that NflGroupOf gives unknown codes fails this test, so the raw
    // code is the heading.
    return index >= 0 && index < NflTeamEntries
               ? NflTeamCode(index).trimmed() + QStringLiteral(" - ") + NflTeamName(index)
               : code;
}

bool OnInjuredReserve(const Entry& e) {
    // Either the game's lineup status or the player file's injured-reserve flag marks the player.
    return IsInjuredStatus(e.Status) || e.Player.InjuredReserve != 0;
}

// The year-to-date points of the YTD column under the chosen option.
class YtdPoints {
public:
    // With YtdAll the player's points from week 1 to `week` count wherever he played; the other
    // choices add only the weeks in which this team held him (YtdOnRoster) or also had him in a
    // lineup (YtdInLineup).
    YtdPoints(ReportRun& run, const std::vector<TeamRecord>& records, int week, int choice)
        : run_(run), records_(records), week_(week), choice_(choice) {}

    QString Of(const Entry& e) {
        if (choice_ == YtdAll) {
            return QString::number(Points(e.Player, 1, week_, 0));
        }
        const TeamRecord& record = records_[std::size_t(e.Team - 1)];
        const LeagueOptions& o = run_.Lg.Options;
        int total = 0;
        // Each week adds the player's points for that week alone plus that week's slot extra
        // points; for week 3 with the player rostered in weeks 1 and 3 the total is week 1's
        // points plus week 3's.
        for (int w = 1; w <= week_; ++w) {
            for (const RosterSlot& slot : record.Rosters[std::size_t(w - 1)]) {
                if (KeyOf(slot) != e.Key) {
                    continue;
                }
                // Game 1's lineup decides, and game 2's only counts in a double-header week, so a
                // player benched in game 1 but started in game 2 still counts that week.
                if (choice_ == YtdInLineup && !InLineup(LineupOf(slot, 1)) &&
                    !(IsWeekDoubleHeader(o, run_.Lg.Schedule, w) && InLineup(LineupOf(slot, 2)))) {
                    continue;
                }
                total += Points(e.Player, w, w, slot.ExtraPoints);
                // Stopping at the first matching slot keeps a week from being counted twice.
                break;
            }
        }
        return QString::number(total);
    }

private:
    static bool InLineup(const QString& status) {
        return IsStarterStatus(status) || IsReserveStatus(status);
    }

    // The calculator is built on the first call only, so a report without a YTD column never
    // creates one; the extra points go in as text, 0 as "0".
    int Points(const PlayerRecord& player, int from, int to, int extra) {
        if (!calculator_) {
            calculator_ = std::make_unique<PointsCalculator>(run_.Players, run_.Lg.Options,
                                                             run_.Sess.Settings);
        }
        return calculator_->PointsOf(player, from, to, QString::number(extra));
    }

    ReportRun& run_;
    const std::vector<TeamRecord>& records_;
    int week_;
    int choice_;
    std::unique_ptr<PointsCalculator> calculator_;
};

// A table's columns as they are chosen: formats and header cells side by
// side.
struct Columns {
    // Formats and Header stay index-aligned because Add always appends one of each.
    QStringList Formats;
    QStringList Header;
    void Add(const char* format, const char* header) {
        Formats << QString::fromLatin1(format);
        Header << QString::fromLatin1(header);
    }
    // Joins the formats with '|' into one spec, so "<~2.in" and "<.35in" become "<~2.in|<.35in"
    // before report::Format reads it.
    QString Format() const { return report::Format(Formats.join(u'|').toLatin1().constData()); }
};

// Only bold is reset afterwards; the writer keeps the Body alignment set here.
void Heading(ReportWriter& w, const QString& text) {
    w.SetAlign(ReportAlign::Body);
    w.SetBold(true);
    w.Write(text + u'\n');
    w.SetBold(false);
}

QString TeamHeading(League& league, const TeamRecord& record, int team, int week) {
    // The won-lost text is appended after a space only when DetermineWinLossRecord returns some.
    const QString wonLost = DetermineWinLossRecord(league, team, week);
    const QString name = record.TeamName.trimmed();
    return wonLost.isEmpty() ? name : name + u' ' + wonLost;
}

// ---------------------------------------------------------------------------
// Team roster

class RosterWriter {
public:
    // ytdChoice_ is clamped to 0..3, so a stored option of 7 acts as YtdInLineup; ytd_ is built
    // from that clamped value.
    RosterWriter(ReportRun& run, const std::vector<TeamRecord>& records, int week)
        : run_(run), o_(run.Lg.Options), records_(records), week_(week),
          nflWeek_(NflWeekOfLeagueWeek(week, o_.StartWeekOffset)),
          byes_(ReadByeWeekSetting(run.Sess.Settings.ByeWeek)), lookup_(run.Players),
          ytdChoice_(std::clamp(run.Options.Ytd, 0, 3)), ytd_(run, records, week, ytdChoice_),
          opponent_(run.Options.RosterNflOpponent), cap_(o_.UseSalaryCap != 0) {}

    // One table per fantasy team, in team order.
    void ByFantasyTeam() {
        // Columns run Player, Pos, then whichever of Opp, YTD and Salary Cap are chosen, and every
        // row's cells follow the same order.
        Columns c;
        c.Add("<~2.in", "Player");
        c.Add("<.35in", "Pos");
        AddOptional(c, ">~1in");
        for (int t = 1; t <= TeamsOf(o_); ++t) {
            if (run_.Output.Cancel) {
                return;
            }
            const TeamRecord& record = records_[std::size_t(t - 1)];
            run_.ShowStatus(QStringLiteral("Now processing ") + record.TeamName.trimmed());
            QList<ReportRow> rows;
            // Salaries are summed in 64 bits so the cap total of a full roster cannot overflow an
            // int.
            int64_t salaries = 0;
            // The roster report shows game 1's statuses.
            for (const Entry& e : TeamEntries(record, t, week_, 1, lookup_)) {
                QStringList cells{Marked(e), e.Position()};
                AddOptionalCells(cells, e);
                salaries += e.Player.Salary;
                rows << Row(cells);
            }
            // The total row spans every column but the last and puts the amount in the last; with
            // Player, Pos, YTD and Salary Cap the spans are {3, 1}.
            if (cap_) {
                rows << Spanning({QStringLiteral("Cap Total:"), FormatMoneyHundredths(salaries)},
                                 {int(c.Header.size()) - 1, 1}, true);
            }
            Block(TeamHeading(run_.Lg, record, t, week_), QString(), c, rows);
        }
    }

    // One table per NFL team, in the team table's order; every fantasy
    // roster that holds a player of the team contributes its rows.
    void ByNflTeam() {
        Columns c;
        // The Player column narrows when the salary column takes room.
        c.Add(cap_ ? "<~1.25in" : "<~1.5in", "Player");
        c.Add("<~.45in", "Team");
        c.Add("<.35in", "Pos");
        AddOptional(c, ">~.77in");
        c.Add("<~2.in", "Fantasy Team");
        // Every fantasy team's players are gathered before anything is written, so one NFL team's
        // table holds rows from all rosters, team by team in team order.
        std::map<NflGroup, QList<Entry>> byTeam;
        for (int t = 1; t <= TeamsOf(o_); ++t) {
            for (const Entry& e : TeamEntries(records_[std::size_t(t - 1)], t, week_, 1, lookup_)) {
                byTeam[NflGroupOf(e.Code())].append(e);
            }
        }
        for (const auto& [group, entries] : byTeam) {
            if (run_.Output.Cancel) {
                return;
            }
            const QString name = NflTeamHeading(group.first, group.second);
            run_.ShowStatus(QStringLiteral("Now processing ") + name);
            QList<ReportRow> rows;
            for (const Entry& e : entries) {
                QStringList cells{Marked(e), e.Code(), e.Position()};
                AddOptionalCells(cells, e);
                cells << records_[std::size_t(e.Team - 1)].TeamName.trimmed();
                rows << Row(cells);
            }
            // Every group in the map holds at least one entry, so first() exists; its code stands
            // for the whole group.
            const QString opponent =
                opponent_ ? NflOpponentText(entries.first().Code(), nflWeek_) : QString();
            Block(name, opponent, c, rows);
        }
    }

    void Footer() {
        // Called only when the run was not cancelled, after all tables.
        run_.Output.ByeWeekFooter(ByeWeekFooterLines(byes_, week_, o_.StartWeekOffset));
    }

private:
    void AddOptional(Columns& c, const char* salaryFormat) const {
        if (opponent_) {
            c.Add("<~.6in", "Opp");
        }
        if (ytdChoice_ != YtdNone) {
            c.Add(">.5in", "YTD");
        }
        if (cap_) {
            c.Add(salaryFormat, "Salary Cap");
        }
    }

    void AddOptionalCells(QStringList& cells, const Entry& e) {
        if (opponent_) {
            cells << OpponentCell(e.Code(), nflWeek_);
        }
        if (ytdChoice_ != YtdNone) {
            cells << ytd_.Of(e);
        }
        if (cap_) {
            cells << FormatMoneyHundredths(e.Player.Salary);
        }
    }

    // The name with the injured-reserve and bye marks.
    QString Marked(const Entry& e) const {
        QString text = e.Name();
        if (OnInjuredReserve(e)) {
            text += QStringLiteral(" (IR)");
        }
        if (IsPlayerOnByeWeek(byes_, e.Code(), week_, o_.StartWeekOffset)) {
            text += QStringLiteral(" *");
        } else if (IsPlayerOnByeWeek(byes_, e.Code(), week_ + 1, o_.StartWeekOffset)) {
            text += QStringLiteral(" **");
        }
        return text;
    }

    // With KeepRoster on, the heading, the optional line and the table are written inside one
    // writer group.
    void Block(const QString& heading, const QString& line, const Columns& c,
               const QList<ReportRow>& rows) {
        ReportWriter& w = run_.Writer;
        if (run_.Options.KeepRoster) {
            w.BeginGroup();
        }
        Heading(w, heading);
        if (!line.isEmpty()) {
            w.Write(line + u'\n');
        }
        w.AddTable(c.Format(), c.Header, rows);
        w.Write(QStringLiteral("\n"));
        if (run_.Options.KeepRoster) {
            w.EndGroup();
        }
    }

    ReportRun& run_;
    const LeagueOptions& o_;
    const std::vector<TeamRecord>& records_;
    int week_;
    int nflWeek_;
    ByeWeeks byes_;
    PlayerLookup lookup_;
    // Declared before ytd_, which is initialized from it; swapping the two declarations would hand
    // YtdPoints an unset choice.
    int ytdChoice_;
    YtdPoints ytd_;
    bool opponent_;
    bool cap_;
};

// ---------------------------------------------------------------------------
// Starting lineups

inline constexpr int LineupSideColumns = 5;

// Who the lineup lists of one team and game: starters by the league's
// position order, then (when reserves are shown) the reserves in their
// order and the injured reserve.
QList<Entry> LineupEntries(const TeamRecord& record, int team, int week, int game, bool reserves,
                           PlayerLookup& lookup, bool flex) {
    // Starters and injured players are split off by status; bySlot keeps every entry so reserves
    // can be fetched by slot number.
    const QList<Entry> all = TeamEntries(record, team, week, game, lookup);
    QList<Entry> starters;
    QList<Entry> injured;
    std::map<int, Entry> bySlot;
    for (const Entry& e : all) {
        bySlot.emplace(e.Slot, e);
        if (IsStarterStatus(e.Status)) {
            starters.append(e);
        } else if (IsInjuredStatus(e.Status)) {
            injured.append(e);
        }
    }
    // A position PositionIndex does not know sorts after every known one, at LineupPositions.
    const auto order = [flex](const Entry& e) {
        const int index = PositionIndex(e.Player.Position, flex);
        return index < 0 ? LineupPositions : index;
    };
    // Starters sort by position order, then by slot, so two starters at one position keep their
    // roster order.
    std::ranges::stable_sort(starters, [&](const Entry& a, const Entry& b) {
        return order(a) != order(b) ? order(a) < order(b) : a.Slot < b.Slot;
    });
    QList<Entry> listed = starters;
    if (reserves) {
        // Reserves follow ReserveOrder for this game; a slot whose player left the player file is
        // not in bySlot and is skipped.
        for (const int slot : ReserveOrder(record.Rosters[std::size_t(week - 1)], game)) {
            const auto it = bySlot.find(slot);
            if (it != bySlot.end()) {
                listed.append(it->second);
            }
        }
        // Without reserves only starters are listed; entries that are neither starter nor injured
        // appear only when ReserveOrder names their slot.
        listed += injured;
    }
    return listed;
}

QString StatusMark(const QString& status) {
    // Anything neither starter nor injured is marked "R".
    return IsStarterStatus(status)   ? QStringLiteral("S")
           : IsInjuredStatus(status) ? QStringLiteral("IR")
                                     : QStringLiteral("R");
}

class LineupWriter {
public:
    LineupWriter(ReportRun& run, const std::vector<TeamRecord>& records, int week)
        : run_(run), o_(run.Lg.Options), records_(records), week_(week),
          nflWeek_(NflWeekOfLeagueWeek(week, o_.StartWeekOffset)),
          byes_(ReadByeWeekSetting(run.Sess.Settings.ByeWeek)), lookup_(run.Players),
          opponent_(run.Options.LineupOpponent), reserves_(run.Options.LineupReserves),
          doubleHeader_(IsWeekDoubleHeader(o_, run.Lg.Schedule, week)) {}

    // Two teams side by side: the games of the week in schedule order (game
    // 2 after game 1 in a double-header week), or the teams in number order.
    void ByFantasyTeam() {
        // Number-order display pairs teams 1-2, 3-4 and so on; with 5 teams the last pair is (5,
        // NoTeam). In a double-header week the pairs are built once for each game.
        QList<WeekGame> pairs;
        const int games = doubleHeader_ ? 2 : 1;
        for (int game = 1; game <= games; ++game) {
            if (run_.Options.LineupDisplay == 1) {
                for (int t = 1; t <= TeamsOf(o_); t += 2) {
                    pairs.append({game, t, t + 1 <= TeamsOf(o_) ? t + 1 : NoTeam});
                }
            } else {
                pairs += GamesOf(run_.Lg, week_, game);
            }
        }
        bool first = true;
        int lastGame = 0;
        for (const WeekGame& g : pairs) {
            if (run_.Output.Cancel) {
                return;
            }
            QList<ReportRow> rows;
            // In a double-header week a "Game N" row spanning both sides opens the first pair of
            // each game.
            if (doubleHeader_ && g.Game != lastGame) {
                rows << Spanning({QStringLiteral("Game ") + QString::number(g.Game)},
                                 {2 * LineupSideColumns}, true);
            }
            lastGame = g.Game;
            rows += PairRows(g);
            if (run_.Options.KeepLineups) {
                run_.Writer.BeginGroup();
            }
            // Only the first table carries the column format and header; later tables pass them
            // empty with the last argument set.
            run_.Writer.AddTable(
                first ? Format(SideBySideFormat) : QString(),
                first ? QString::fromLatin1(opponent_ ? SideBySideOpponentHeader : SideBySideHeader)
                            .split(u'|')
                      : QStringList{},
                rows, !first);
            if (run_.Options.KeepLineups) {
                run_.Writer.EndGroup();
            }
            first = false;
        }
    }

    // One table per NFL team, in the team table's order, of the lineups of
    // game 1 of every fantasy team.
    void ByNflTeam() {
        std::map<NflGroup, QList<Entry>> byTeam;
        for (int t = 1; t <= TeamsOf(o_); ++t) {
            const QList<Entry> entries = LineupEntries(records_[std::size_t(t - 1)], t, week_, 1,
                                                       reserves_, lookup_, o_.FlexTeWr != 0);
            for (const Entry& e : entries) {
                byTeam[NflGroupOf(e.Code())].append(e);
            }
        }
        // Starters rank 0, reserves 1, injured reserve 2; the stable sort keeps team order within
        // a rank.
        const auto rank = [](const Entry& e) {
            return IsStarterStatus(e.Status) ? 0 : IsInjuredStatus(e.Status) ? 2 : 1;
        };
        for (auto& [group, entries] : byTeam) {
            if (run_.Output.Cancel) {
                return;
            }
            std::ranges::stable_sort(
                entries, [&](const Entry& a, const Entry& b) { return rank(a) < rank(b); });
            const QString name = NflTeamHeading(group.first, group.second);
            run_.ShowStatus(QStringLiteral("Now processing ") + name);
            QList<ReportRow> rows;
            for (const Entry& e : entries) {
                // The third column is the opponent, or without it the status mark; with the
                // opponent shown a non-starter's mark moves after the name, as in "Name (R)".
                const QString third =
                    opponent_ ? OpponentCell(e.Code(), nflWeek_) : StatusMark(e.Status);
                QString player = e.Name();
                if (opponent_ && !IsStarterStatus(e.Status)) {
                    player += QStringLiteral(" (") + StatusMark(e.Status) + u')';
                }
                rows << Row({player, e.Position(), third,
                             records_[std::size_t(e.Team - 1)].TeamName.trimmed()});
            }
            ReportWriter& w = run_.Writer;
            if (run_.Options.KeepLineups) {
                w.BeginGroup();
            }
            Heading(w, name + ByeNote(entries.first().Code()));
            w.AddTable(Format("<~2in|<~.4in|<~.5in|<~2in"),
                       QString::fromLatin1(opponent_ ? "Player|Pos|Opp|Fantasy Team"
                                                     : "Player|Pos||Fantasy Team")
                           .split(u'|'),
                       rows);
            w.Write(QStringLiteral("\n"));
            if (run_.Options.KeepLineups) {
                w.EndGroup();
            }
        }
    }

private:
    static constexpr const char* SideBySideFormat =
        "<~2in|<~.25in|<~.5in|<~.35in|<~.75in|<~2in|<~.25in|<~.5in|<~.35in|<~.75in";
    static constexpr const char* SideBySideHeader = "Player||Team|Pos||Player||Team|Pos|";
    static constexpr const char* SideBySideOpponentHeader =
        "Player||Team|Pos|Opp|Player||Team|Pos|Opp";

    QString ByeNote(const QString& code) const {
        if (IsPlayerOnByeWeek(byes_, code, week_, o_.StartWeekOffset)) {
            return QStringLiteral(" (bye week this week)");
        }
        if (IsPlayerOnByeWeek(byes_, code, week_ + 1, o_.StartWeekOffset)) {
            return QStringLiteral(" (bye week next week)");
        }
        return QString();
    }

    QStringList Cells(const Entry* e) const {
        if (!e) {
            // A side with no player at this row gets five empty cells so the other side stays in
            // its columns.
            return QStringList(LineupSideColumns, QString());
        }
        return {e->Name() + ByeNote(e->Code()), StatusMark(e->Status), e->Code(), e->Position(),
                opponent_ ? OpponentCell(e->Code(), nflWeek_) : QString()};
    }

    QList<Entry> Side(int team, int game) {
        // NoTeam or a bye leaves the side empty.
        if (!IsTeam(o_, team)) {
            return {};
        }
        // Under the same-lineup rule game 2 plays game 1's lineup.
        const int lineupGame = game == 2 && o_.SameLineup != 0 ? 1 : game;
        return LineupEntries(records_[std::size_t(team - 1)], team, week_, lineupGame, reserves_,
                             lookup_, o_.FlexTeWr != 0);
    }

    QString SideName(int team, bool scheduled) const {
        if (IsTeam(o_, team)) {
            return TeamHeading(run_.Lg, records_[std::size_t(team - 1)], team, week_);
        }
        // A non-team opposite a scheduled team is a bye; in number-order pairing it is the missing
        // partner of an odd count and stays blank.
        return scheduled ? QStringLiteral("BYE") : QString();
    }

    QList<ReportRow> PairRows(const WeekGame& g) {
        // LineupDisplay 1 is number-order pairing, the other values follow the schedule.
        const bool scheduled = run_.Options.LineupDisplay != 1;
        for (const int team : {g.Visitor, g.Home}) {
            if (IsTeam(o_, team)) {
                run_.ShowStatus(QStringLiteral("Now processing ") +
                                records_[std::size_t(team - 1)].TeamName.trimmed());
            }
        }
        QList<ReportRow> rows;
        rows << Spanning({SideName(g.Visitor, scheduled), SideName(g.Home, scheduled)},
                         {LineupSideColumns, LineupSideColumns}, true);
        const QList<Entry> left = Side(g.Visitor, g.Game);
        const QList<Entry> right = Side(g.Home, g.Game);
        // Rows run to the longer side; with 9 players left and 7 right, the last two rows have a
        // blank right half.
        for (int i = 0; i < std::max(left.size(), right.size()); ++i) {
            rows << Row(Cells(i < left.size() ? &left.at(i) : nullptr) +
                        Cells(i < right.size() ? &right.at(i) : nullptr));
        }
        // A row of single spaces closes each pair as a separator.
        rows << Row(QStringList(2 * LineupSideColumns, QStringLiteral(" ")));
        return rows;
    }

    ReportRun& run_;
    const LeagueOptions& o_;
    const std::vector<TeamRecord>& records_;
    int week_;
    int nflWeek_;
    ByeWeeks byes_;
    PlayerLookup lookup_;
    bool opponent_;
    bool reserves_;
    bool doubleHeader_;
};

} // namespace

bool PrintTeamRoster(ReportRun& run) {
    League& league = run.Lg;
    const LeagueOptions& o = league.Options;
    // Out-of-range weeks are clamped to 1..LeagueWeeks before any roster is indexed.
    const int week = std::clamp(run.Week, 1, LeagueWeeks);
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(league);
    // False when the team records cannot be read or the printer does not open; true once output
    // opened, even when the run is cancelled.
    if (!records) {
        return false;
    }
    ReportOutput& out = run.Output;
    const bool byNfl = run.Options.TeamRosterOrder == 1;
    out.Title = o.LeagueName.trimmed() +
                (byNfl ? QStringLiteral(" - Rosters (by NFL Team)  Week")
                       : QStringLiteral(" - Rosters (by Fantasy Team)  Week")) +
                WeekText(week);
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    RosterWriter writer(run, *records, week);
    if (byNfl) {
        writer.ByNflTeam();
    } else {
        writer.ByFantasyTeam();
    }
    // A cancelled run gets no bye-week footer.
    if (!out.Cancel) {
        writer.Footer();
    }
    return true;
}

bool PrintLineups(ReportRun& run) {
    League& league = run.Lg;
    const LeagueOptions& o = league.Options;
    const int week = std::clamp(run.Week, 1, LeagueWeeks);
    // The lineups are checked for game 1 before anything is read; refusing there returns false
    // with no output opened.
    if (!LineupsAccepted(run, week, 1,
                         QStringLiteral("The following team(s) do not have legal lineups! "))) {
        return false;
    }
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(league);
    if (!records) {
        return false;
    }
    ReportOutput& out = run.Output;
    const bool byNfl = run.Options.LineupsGroupBy == 1;
    // The NFL-team title also carries the week's label from LabelOf after a hyphen.
    out.Title = o.LeagueName.trimmed() +
                (byNfl ? QStringLiteral(" - Lineups by NFL Team - Week") + WeekText(week) + u'-' +
                             LabelOf(o, week)
                       : QStringLiteral(" - Lineups by Fantasy Team Week") + WeekText(week));
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    LineupWriter writer(run, *records, week);
    if (byNfl) {
        writer.ByNflTeam();
    } else {
        writer.ByFantasyTeam();
    }
    return true;
}

} // namespace kvl
