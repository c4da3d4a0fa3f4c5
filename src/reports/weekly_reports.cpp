/*
 * Builds the weekly scoring report (detail, summary or both) and the standings report, together
 * with the week-selection helpers, commissioner-notes file I/O and the catalogue dispatcher that
 * runs any report by number. RunCatalogueReport sets the session message title and output flags,
 * calls the chosen Print function, then either cancels or ends the report. PrintWeeklyScoring
 * checks lineups, reads the team records, and has a WeekScorer turn each team's roster into a
 * TeamSheet, which DetailRows and SummaryRows lay out as tables. PrintStandings picks the sections
 * enabled in the layout and has a StandingsWriter write each one in order. Both Print functions
 * must get OpenPrinter to succeed before anything is written.
 */
#include "reports/weekly_reports.h"

#include "league/league.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/error_report.h"
#include "platform/file_store.h"
#include "platform/text_codec.h"
#include "program/session.h"
#include "reports/draft_reports.h"
#include "reports/league_reports.h"
#include "reports/player_reports.h"
#include "reports/report_catalogue.h"
#include "reports/report_output.h"
#include "reports/report_parts.h"
#include "reports/report_streams.h"
#include "reports/roster_reports.h"
#include "reports/season_reports.h"
#include "scoring/points_calculator.h"
#include "season/rosters_lineups.h"
#include "season/standings_order.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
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
using report::TwoDecimals;
using report::WeekGame;
using report::WeekText;
constexpr int ByeTeam = LeagueSchedule::Bye;

// ---------------------------------------------------------------------------
// Weekly scoring

struct SheetPlayer {
    // 1-based roster slot the player came from; it is the last sort key and lets Declared find the
    // same slot in the next week's roster.
    int Slot = 0;
    // Positions the league order does not know get LineupPositions, so they sort after every known
    // position.
    int Order = 0; // the position's place in the league's position order
    QString Name;
    QString NflTeam;
    QString Position;
    QString Status; // "S", "IR", "B", "R1"...
    // Starter and Reserve come from separate status checks. A player can be neither, for example
    // injured or benched, and is then listed but added to neither total.
    bool Starter = false;
    bool Reserve = false;
    // Fantasy points from the calculator, possibly taken from the previous week under the rollover
    // rule.
    int Points = 0;
    // The calculator's breakdown lines for this player; each is expected to end in its points,
    // which SplitBreakdown separates.
    QStringList Lines;
};

// One team's scored roster for one game. A sheet for a non-team keeps only Team and has no name or
// players.
struct TeamSheet {
    int Team = 0;
    QString Name;
    QList<SheetPlayer> Players; // in report order
    int Starters = 0;
    int Reserves = 0;
};

// A breakdown line's description and points: the points end the line.
std::pair<QString, QString> SplitBreakdown(const QString& line) {
    // Lazy prefix, optional spaces, then an optionally signed integer at the very end. "Passing TD
    // 6" gives ("Passing TD", "6") and "Fumble -2" gives ("Fumble", "-2"). A line with no trailing
    // number comes back whole and trimmed, with empty points. The pattern is static, so it is
    // compiled once.
    static const QRegularExpression tail(QStringLiteral(R"(^(.*?)\s*(-?\d+)\s*$)"));
    const QRegularExpressionMatch m = tail.match(line);
    if (!m.hasMatch()) {
        return {line.trimmed(), QString()};
    }
    return {m.captured(1).trimmed(), m.captured(2)};
}

// Scores every rostered player of one league week through a single PointsCalculator, bye table and
// player cache shared across calls. PrintWeeklyScoring calls Score once per team and game, and
// StandingsWriter::Declared calls it for game 1.
class WeekScorer {
public:
    WeekScorer(ReportRun& run, const std::vector<TeamRecord>& records, int week)
        : run_(run), records_(records), week_(week),
          calculator_(run.Players, run.Lg.Options, run.Sess.Settings),
          byes_(ReadByeWeekSetting(run.Sess.Settings.ByeWeek)), cache_(run.Players) {
        // Detail mode makes the calculator fill DetailLines, which Score copies into each player's
        // breakdown.
        calculator_.DetailMode = QString::fromLatin1(WeeklyDetailMode);
    }

    TeamSheet Score(int team, int game) {
        const LeagueOptions& o = run_.Lg.Options;
        TeamSheet sheet;
        sheet.Team = team;
        // Bye or empty schedule entries yield an empty sheet, so callers can ask for any schedule
        // value.
        if (!IsTeam(o, team)) {
            return sheet;
        }
        // Teams are 1-based and week_ must be 1..LeagueWeeks, because both are used directly as
        // 1-based indexes into records_ and Rosters.
        const TeamRecord& record = records_[std::size_t(team - 1)];
        sheet.Name = record.TeamName.trimmed();
        const bool flex = o.FlexTeWr != 0;
        const WeekRoster& roster = record.Rosters[std::size_t(week_ - 1)];
        for (int s = 1; s <= RosterSlots; ++s) {
            const RosterSlot& slot = roster[std::size_t(s - 1)];
            // A slot with an empty or non-numeric key, or a key the cache does not find, is
            // skipped rather than shown as an empty row.
            const std::optional<PlayerRecord> player = Player(slot);
            if (!player) {
                continue;
            }
            SheetPlayer p;
            p.Slot = s;
            p.Name = player->PlayerName.trimmed();
            p.NflTeam = player->NflTeam.trimmed();
            p.Position = player->Position.trimmed();
            const int index = PositionIndex(player->Position, flex);
            p.Order = index < 0 ? LineupPositions : index;
            // The lineup status is per game, so the same player can start game 1 and sit out game
            // 2 of a double header.
            const QString& status = LineupOf(slot, game);
            p.Starter = IsStarterStatus(status);
            p.Reserve = IsReserveStatus(status);
            // Starters become "S", injured "IR", benched "B". Anything else becomes "R" plus the
            // first character of the trimmed status, so a status of "1" shows as "R1".
            p.Status = p.Starter                 ? QStringLiteral("S")
                       : IsInjuredStatus(status) ? QStringLiteral("IR")
                       : IsBenchedStatus(status) ? QStringLiteral("B")
                                                 : u'R' + status.trimmed().left(1);
            int scoredWeek = week_;
            QString extra = QString::number(slot.ExtraPoints);
            const QString& rollover = game == 2 ? slot.Rollover2 : slot.Rollover1;
            // Rollover applies only when the league enables option 1, this game's slot flag is
            // "1", there is an earlier week, and the player's NFL team is on bye this week. For
            // week 5 the player is then scored on week 4, with the extra points stored in the same
            // slot of week 4's roster.
            if (o.RolloverOption == 1 && rollover == u"1" && week_ > 1 &&
                IsPlayerOnByeWeek(byes_, player->NflTeam, week_, o.StartWeekOffset)) {
                scoredWeek = week_ - 1;
                extra = QString::number(
                    record.Rosters[std::size_t(week_ - 2)][std::size_t(s - 1)].ExtraPoints);
                // The " *" marker shows the rollover on the report; Declared strips it again.
                p.NflTeam += QStringLiteral(" *");
            }
            QString text;
            // The calculator is shared between players, so its detail lines must be cleared first
            // or each player would inherit the previous player's breakdown.
            calculator_.DetailLines.clear();
            p.Points =
                calculator_.CalculateFantasyPoints(*player, scoredWeek, scoredWeek, text, extra);
            p.Lines = calculator_.DetailLines;
            if (p.Starter) {
                sheet.Starters += p.Points;
            } else if (p.Reserve) {
                sheet.Reserves += p.Points;
            }
            sheet.Players.append(p);
        }
        // Starters come first, then other players. Within each group the league's position order
        // decides, then the slot. The sort is stable, but slots are unique anyway, so the order is
        // fully determined.
        std::ranges::stable_sort(sheet.Players, [](const SheetPlayer& a, const SheetPlayer& b) {
            if (a.Starter != b.Starter) {
                return a.Starter;
            }
            return a.Order != b.Order ? a.Order < b.Order : a.Slot < b.Slot;
        });
        return sheet;
    }

private:
    // Converts the slot's record key to a player through the cache; a key that fails to parse
    // gives no player.
    std::optional<PlayerRecord> Player(const RosterSlot& slot) {
        bool ok = false;
        const int key = slot.RecordKey.trimmed().toInt(&ok);
        return ok ? cache_.Find(key) : std::nullopt;
    }

    ReportRun& run_;
    const std::vector<TeamRecord>& records_;
    int week_;
    PointsCalculator calculator_;
    ByeWeeks byes_;
    report::PlayerCache cache_;
};

// Who the report lists under the reserve option: reserves besides the
// starters, the starters alone, or every entry.
QList<SheetPlayer> Listed(const TeamSheet& sheet, int reserveOption, bool starters) {
    QList<SheetPlayer> listed;
    for (const SheetPlayer& p : sheet.Players) {
        // With starters true, only starters are kept whatever the option. Otherwise option 0 keeps
        // reserve-status players, option 2 keeps every non-starter, and any other option keeps
        // none.
        if (starters ? p.Starter
                     : !p.Starter && ((reserveOption == 0 && p.Reserve) || reserveOption == 2)) {
            listed.append(p);
        }
    }
    return listed;
}

// Builds one team's detail block: a title spanning all 7 columns, then starters and the chosen
// other players. A player without breakdown lines gets one row with the total in both points
// columns. Otherwise the first line's row carries the player's identity and total, and later lines
// carry only description and points. A totals row and a blank spacer row close the block.
QList<ReportRow> DetailRows(const TeamSheet& sheet, int reserveOption, const QString& gameNote) {
    QList<ReportRow> rows;
    // gameNote is empty outside double headers; PrintWeeklyScoring passes "  Game N of double
    // header".
    rows << Spanning({sheet.Name + gameNote}, {7}, true);
    const QList<SheetPlayer> players =
        Listed(sheet, reserveOption, true) + Listed(sheet, reserveOption, false);
    for (const SheetPlayer& p : players) {
        const QString total = QString::number(p.Points);
        if (p.Lines.isEmpty()) {
            rows << Row({p.Name, p.NflTeam, p.Position, p.Status, QString(), total, total});
            continue;
        }
        for (int i = 0; i < p.Lines.size(); ++i) {
            const auto [description, points] = SplitBreakdown(p.Lines.at(i));
            if (i == 0) {
                rows << Row({p.Name, p.NflTeam, p.Position, p.Status, description, points, total});
            } else {
                rows << Row(
                    {QString(), QString(), QString(), QString(), description, points, QString()});
            }
        }
    }
    // The totals use every starter and reserve on the sheet, even when the reserve option hides
    // some reserves.
    rows << Row({QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                 QStringLiteral("     Reserves: ") + QString::number(sheet.Reserves) +
                     QStringLiteral("          Starters: ") + QString::number(sheet.Starters),
                 QString(), QString()},
                true);
    rows << Row(QStringList(7, QStringLiteral(" ")));
    return rows;
}

// Five cells per player. A null player gives five empty cells, so the shorter side of a matchup is
// padded.
QStringList SummaryCells(const SheetPlayer* p) {
    if (!p) {
        return QStringList(5, QString());
    }
    return {p->Name, p->NflTeam, p->Position, p->Status, QString::number(p->Points)};
}

QString SummaryTotals(const TeamSheet* sheet) {
    if (!sheet) {
        return QString();
    }
    return QStringLiteral("Reserves: ") + QString::number(sheet->Reserves) +
           QStringLiteral("    Starters: ") + QString::number(sheet->Starters);
}

// Pairs the i-th player of each side and runs to the longer list. A left side of 3 and a right
// side of 5 give 5 rows, the last 2 with blank left cells.
void SideBySide(QList<ReportRow>& rows, const QList<SheetPlayer>& left,
                const QList<SheetPlayer>& right) {
    for (int i = 0; i < std::max(left.size(), right.size()); ++i) {
        rows << Row(SummaryCells(i < left.size() ? &left.at(i) : nullptr) +
                    SummaryCells(i < right.size() ? &right.at(i) : nullptr));
    }
}

// Lays out one matchup with both teams side by side in 10 columns. A null sheet stands for a bye
// and is headed "Bye". Starters are paired first and the other listed players after, so both
// teams' starter blocks begin on the same row.
QList<ReportRow> SummaryRows(const TeamSheet* left, const TeamSheet* right, int reserveOption) {
    QList<ReportRow> rows;
    const auto name = [](const TeamSheet* s) { return s ? s->Name : QStringLiteral("Bye"); };
    rows << Spanning({name(left), name(right)}, {5, 5}, true);
    // An empty sheet replaces a missing side so Listed returns nothing for it.
    const TeamSheet none;
    const TeamSheet& l = left ? *left : none;
    const TeamSheet& r = right ? *right : none;
    SideBySide(rows, Listed(l, reserveOption, true), Listed(r, reserveOption, true));
    SideBySide(rows, Listed(l, reserveOption, false), Listed(r, reserveOption, false));
    rows << Spanning({SummaryTotals(left), SummaryTotals(right)}, {5, 5}, true);
    rows << Row(QStringList(10, QStringLiteral(" ")));
    return rows;
}

// ---------------------------------------------------------------------------
// Standings

QString PercentText(int thousandths) {
    // The percentage is stored in thousandths and shown with three decimals, dropping a leading
    // zero: 667 gives ".667", 1000 gives "1.000".
    QString text = QString::number(thousandths / 1000.0, 'f', 3);
    if (text.startsWith(QStringLiteral("0."))) {
        text.remove(0, 1);
    }
    return text;
}

// Rounded average that gives 0 when there are no games: 250 over 3 games gives 83.
int Quotient(int value, int by) {
    return by == 0 ? 0 : int(std::lround(double(value) / by));
}

// Points as a rounded percent of the optimum lineup's points: 90 of 120 gives 75. A zero optimum
// gives 0.
int Efficiency(int points, int optimum) {
    return optimum == 0 ? 0 : int(std::lround(double(points) * 100.0 / optimum));
}

// Collects the non-empty results in week order, through the given week capped at LeagueWeeks,
// taking game 2 after game 1 in double-header weeks. It then counts how many results at the end
// match the last one: W, L, W, W gives "W 2". It returns empty if there is no result yet.
QString Streak(const League& league, const TeamRecord& record, int week) {
    QStringList results;
    for (int w = 1; w <= std::min(week, LeagueWeeks); ++w) {
        const QString r1 = record.Games1[std::size_t(w - 1)].Result.trimmed();
        if (!r1.isEmpty()) {
            results << r1;
        }
        if (IsWeekDoubleHeader(league.Options, league.Schedule, w)) {
            const QString r2 = record.Games2[std::size_t(w - 1)].Result.trimmed();
            if (!r2.isEmpty()) {
                results << r2;
            }
        }
    }
    if (results.isEmpty()) {
        return QString();
    }
    int count = 0;
    for (auto it = results.crbegin(); it != results.crend() && *it == results.last(); ++it) {
        ++count;
    }
    return results.last() + u' ' + QString::number(count);
}

// Game 1's power rating for the week. A week out of range, such as 0 when the previous week of
// week 1 is asked for, gives 0.
int WeekRating(const TeamRecord& record, int week) {
    return week >= 1 && week <= LeagueWeeks ? record.PowerRating1[std::size_t(week - 1)] : 0;
}

// A positive line gets an explicit sign ("+3"), zero reads "even", and a negative line keeps its
// own minus ("-2").
QString LineText(int line) {
    return line > 0    ? u'+' + QString::number(line)
           : line == 0 ? QStringLiteral("even")
                       : QString::number(line);
}

// Maps the league week to its NFL week through the start offset, then lists the code of every NFL
// team whose bye falls on that NFL week, comma separated.
QString ByeCodes(const ByeWeeks& byes, int leagueWeek, int offset) {
    const int nflWeek = NflWeekOfLeagueWeek(leagueWeek, offset);
    QStringList codes;
    for (int i = 0; i < NflTeamCount; ++i) {
        if (byes.Week[std::size_t(i)] == nflWeek) {
            codes << NflTeamCode(i).trimmed();
        }
    }
    return codes.join(QStringLiteral(", "));
}

// Writes the standings report's sections into run.Writer. All methods share the run, league
// options, team records and the standings week, which may be 0 when week 1 is current.
// PrintStandings calls the section methods in the order the layout gives.
class StandingsWriter {
public:
    StandingsWriter(ReportRun& run, const std::vector<TeamRecord>& records, int week)
        : run_(run), o_(run.Lg.Options), records_(records), week_(week) {}

    // Alignment is reset to body for every heading, and bold is switched off again so the
    // following table is not bold.
    void Heading(const QString& text) {
        ReportWriter& w = run_.Writer;
        w.SetAlign(ReportAlign::Body);
        w.SetBold(true);
        w.Write(text + u'\n');
        w.SetBold(false);
    }

    // The notes are indented half an inch and framed. Both settings are undone before the trailing
    // blank line, so later sections start unindented and unframed.
    void Notes() {
        ReportWriter& w = run_.Writer;
        Heading(QStringLiteral("Commissioner Notes"));
        w.SetIndent(0.5 * kPointsPerInch);
        w.SetFramed(true);
        w.Write(run_.Notes + u'\n');
        w.SetFramed(false);
        w.SetIndent(0);
        w.Write(QStringLiteral("\n"));
    }

    // StandingsSort 0 gives the head-to-head table of wins, losses and ties, with division columns
    // when the league has divisions, and returns there. Any other value gives a points-only table
    // followed by the power table.
    void Standings() {
        Heading(QStringLiteral("Team Standings"));
        const std::vector<TeamStanding> order =
            StandingsOrder(o_, run_.Lg.Schedule, records_, week_);
        // Averages divide by games played, not weeks. Through week 3 with a double header in week
        // 2 that is 4 games.
        const int games = LeagueGamesThrough(run_.Lg, week_);
        QList<ReportRow> rows;
        if (o_.StandingsSort == 0) {
            const bool divisions = o_.DivisionCount > 0;
            for (const TeamStanding& s : order) {
                QStringList cells{s.TeamName.trimmed(), QString::number(s.Wins),
                                  QString::number(s.Losses), QString::number(s.Ties),
                                  PercentText(s.Percentage)};
                if (divisions) {
                    cells << QString::number(s.DivisionWins) << QString::number(s.DivisionLosses)
                          << QString::number(s.DivisionTies) << PercentText(s.DivisionPercentage);
                }
                cells << QString::number(s.PointsScored)
                      << QString::number(Quotient(s.PointsScored, games))
                      << QString::number(s.PointsAgainst)
                      << QString::number(Quotient(s.PointsAgainst, games))
                      << QString::number(Efficiency(s.PointsScored, s.OptimumPoints))
                      << QString::number(s.HighPointWeeks) << QString::number(s.PowerRating)
                      << Streak(run_.Lg, records_[std::size_t(s.Team - 1)], week_);
                rows << Row(cells);
            }
            // The division table has 17 columns against 13 without divisions. These match the 4
            // division cells added to each row above, so the counts must change together.
            if (divisions) {
                run_.Writer.AddTable(
                    Format("<~1.5in|>~.3in|>~.3in|>~.3in|>~.4in|>~.32in|>~.3in|>~.3in|>~.4in|>~."
                           "5in|>~.35in|>~.5in|>~.35in|>~.35in|>~.3in|>~.35in|<~.5in"),
                    QString::fromLatin1(
                        "Team|W|L|T|Pct|DW|DL|DT|DPct|Points|Avg|Agnst|Avg|CE|HP|PR|Streak")
                        .split(u'|'),
                    rows);
            } else {
                run_.Writer.AddTable(
                    Format("<~1.5in|>~.4in|>~.4in|>~.4in|>~.5in|>~.5in|>~.5in|>~.5in|>~.5in|>~."
                           "5in|>~.5in|>~.5in|<~.5in"),
                    QString::fromLatin1("Team|W|L|T|Pct|Points|Avg|Agnst|Avg|CE|HP|PR|Streak")
                        .split(u'|'),
                    rows);
            }
            run_.Writer.Write(QStringLiteral("\n"));
            return;
        }
        for (const TeamStanding& s : order) {
            rows << Row({s.TeamName.trimmed(), QString::number(s.PointsScored),
                         QString::number(Quotient(s.PointsScored, games)),
                         QString::number(Efficiency(s.PointsScored, s.OptimumPoints)),
                         QString::number(s.HighPointWeeks), QString::number(s.PowerRating)});
        }
        run_.Writer.AddTable(
            Format("<~2.25in|>.75in|>.75in|>.75in|>.75in|>.75in"),
            QString::fromLatin1("Team|Points|Average|Coaching Efficiency|High Points|Power Rating")
                .split(u'|'),
            rows);
        run_.Writer.Write(QStringLiteral("\n"));
        PowerTable(order);
    }

    // Re-ranks the standings by this week's game-1 power rating, highest first. The stable sort
    // keeps standings order among equal ratings. The last column is the previous week's rating,
    // which is 0 in week 1.
    void PowerTable(const std::vector<TeamStanding>& order) {
        std::vector<TeamStanding> ranked = order;
        std::ranges::stable_sort(ranked, [&](const TeamStanding& a, const TeamStanding& b) {
            return WeekRating(records_[std::size_t(a.Team - 1)], week_) >
                   WeekRating(records_[std::size_t(b.Team - 1)], week_);
        });
        QList<ReportRow> rows;
        int rank = 0;
        for (const TeamStanding& s : ranked) {
            const TeamRecord& r = records_[std::size_t(s.Team - 1)];
            rows << Row({QString::number(++rank), s.TeamName.trimmed(), QString::number(s.Wins),
                         QString::number(s.Losses), QString::number(s.Ties),
                         QString::number(WeekRating(r, week_)),
                         QString::number(WeekRating(r, week_ - 1))});
        }
        run_.Writer.AddTable(
            Format(">.35in|<~1.75in|>.75in|>.75in|>.75in|>.75in|>.75in"),
            QString::fromLatin1("|Team|Wins|Losses|Ties|Power Rating|Last Week Rating").split(u'|'),
            rows);
        run_.Writer.Write(QStringLiteral("\n"));
    }

    // Four cells for one side of a result: name, points, power rating and coaching efficiency with
    // a percent sign. Game 2 reads the second-game arrays, and a non-team shows "BYE" with three
    // empty cells.
    QStringList ResultCells(int team, int game) const {
        if (!IsTeam(o_, team)) {
            return {QStringLiteral("BYE"), QString(), QString(), QString()};
        }
        const TeamRecord& r = records_[std::size_t(team - 1)];
        const GameResult& g = (game == 2 ? r.Games2 : r.Games1)[std::size_t(week_ - 1)];
        const int rating = (game == 2 ? r.PowerRating2 : r.PowerRating1)[std::size_t(week_ - 1)];
        return {r.TeamName.trimmed(), QString::number(g.PointsScored), QString::number(rating),
                QString::number(Efficiency(g.PointsScored, g.OptimumPoints)) + u'%'};
    }

    // Writes one results table per game; a double-header week gets two, each heading marked with
    // its game number.
    void Results() {
        const bool headToHead = o_.StandingsSort == 0;
        const bool doubleHeader = IsWeekDoubleHeader(o_, run_.Lg.Schedule, week_);
        const QString heading =
            headToHead ? QStringLiteral("Head to Head Results") : QStringLiteral("Weekly Results");
        for (int game = 1; game <= (doubleHeader ? 2 : 1); ++game) {
            Heading(heading + (doubleHeader ? QStringLiteral("   Game ") + QString::number(game)
                                            : QString()));
            QList<ReportRow> rows;
            // Week 0 has no games to show.
            for (const WeekGame& g : GamesOf(run_.Lg, week_, game)) {
                // Visitor cells, one empty spacer cell, then home cells: 9 cells to match the
                // 9-column header.
                rows << Row(ResultCells(g.Visitor, game) + QStringList{QString()} +
                            ResultCells(g.Home, game));
            }
            run_.Writer.AddTable(
                Format("<~1.9in|>~.5in|>~.5in|>~.5in|<!.5in|<~1.9in|>~.5in|>~.5in|>.5in"),
                QString::fromLatin1("Team|Points|PR|CE||Team|Points|PR|CE").split(u'|'), rows);
            run_.Writer.Write(QStringLiteral("\n"));
        }
    }

    QString NameOf(int team) const {
        return IsTeam(o_, team) ? records_[std::size_t(team - 1)].TeamName.trimmed()
                                : QStringLiteral("BYE");
    }

    // Shows the following week's schedule with each game's line. Nothing is written after the last
    // league week. In a double-header week, games 1 and 2 share rows, and the shorter list is
    // padded with empty triplets.
    void NextWeek() {
        const int next = week_ + 1;
        if (next > LeagueWeeks) {
            return;
        }
        Heading(QStringLiteral("Week") + WeekText(next) + QStringLiteral(" Schedule ") + u'(' +
                LabelOf(o_, next) + u')');
        const bool doubleHeader = IsWeekDoubleHeader(o_, run_.Lg.Schedule, next);
        // A week not yet scheduled shows no games.
        const QList<WeekGame> first = GamesOf(run_.Lg, next, 1, false);
        const QList<WeekGame> second =
            doubleHeader ? GamesOf(run_.Lg, next, 2, false) : QList<WeekGame>{};
        QList<ReportRow> rows;
        const auto cells = [&](const QList<WeekGame>& games, int i, int game) {
            if (i >= games.size()) {
                return QStringList{QString(), QString(), QString()};
            }
            const WeekGame& g = games.at(i);
            // The line comes from the options by game, week and the game's slot pair.
            return QStringList{NameOf(g.Visitor), NameOf(g.Home),
                               LineText(o_.Line(game, next, SlotPair(g, next, game)))};
        };
        for (int i = 0; i < std::max(first.size(), second.size()); ++i) {
            rows << Row(doubleHeader ? cells(first, i, 1) + cells(second, i, 2)
                                     : cells(first, i, 1));
        }
        if (doubleHeader) {
            run_.Writer.AddTable(Format("<~1.5in|<~1.5in|<!.5in|<~1.5in|<~1.5in|<.5in"),
                                 QString::fromLatin1("Visitor (Game 1)|Home (Game 1)|Line|"
                                                     "Visitor (Game 2)|Home (Game 2)|Line")
                                     .split(u'|'),
                                 rows);
        } else {
            run_.Writer.AddTable(Format("<~2in|<~2in|<.5in"),
                                 QString::fromLatin1("Visitor|Home|Line").split(u'|'), rows);
        }
        run_.Writer.Write(QStringLiteral("\n"));
    }

    // The pair (1-8) a game occupies: where its visitor (or home) sits.
    int SlotPair(const WeekGame& g, int week, int game) const {
        for (int s = 1; s <= MaxTeams; ++s) {
            const int v = run_.Lg.Schedule.Matchups(game, week, s);
            if (v != NoTeam && (v == g.Visitor || v == g.Home) && IsTeam(o_, v)) {
                // Schedule slots come in pairs, so slots 1 and 2 give pair 1 and slot 5 gives pair
                // 3. It returns 0 when neither team appears in the schedule.
                return (s + 1) / 2;
            }
        }
        return 0;
    }

    // The players declared for the coming week, with the points of this
    // week they carry over.
    void Declared() {
        Heading(QStringLiteral("Declared Players"));
        const int next = week_ + 1;
        QList<ReportRow> rows;
        // There must be a following week in range. A standings week of 0 (week 1 current) gives
        // next 1 and lists nothing, and so does the last week. The table header is still written
        // when empty.
        if (next >= 2 && next <= LeagueWeeks) {
            WeekScorer scorer(run_, records_, week_);
            for (int t = 1; t <= TeamsOf(o_); ++t) {
                const TeamRecord& r = records_[std::size_t(t - 1)];
                // Uses this week's game-1 scores. A player is listed only if next week's same slot
                // carries the game-1 rollover flag and still holds the same player as this week.
                const TeamSheet sheet = scorer.Score(t, 1);
                for (const SheetPlayer& p : sheet.Players) {
                    const RosterSlot& slot =
                        r.Rosters[std::size_t(next - 1)][std::size_t(p.Slot - 1)];
                    if (slot.Rollover1 != u"1" ||
                        slot.RecordKey.trimmed() !=
                            r.Rosters[std::size_t(week_ - 1)][std::size_t(p.Slot - 1)]
                                .RecordKey.trimmed()) {
                        continue;
                    }
                    QString team = p.NflTeam;
                    // The rollover marker from scoring is removed so the NFL team shows plainly.
                    team.remove(QStringLiteral(" *"));
                    rows << Row({r.TeamName.trimmed(), p.Name, team, p.Position,
                                 LineupOf(slot, 1).trimmed(), QString::number(p.Points)});
                }
            }
        }
        run_.Writer.AddTable(Format("<~1.75in|<~2in|<~.5in|<~.5in|<~.5in|>~.5in"),
                             QString::fromLatin1("Team|Player|Team|Pos||Points").split(u'|'), rows);
        run_.Writer.Write(QStringLiteral("\n"));
    }

    // Writes bye lists for the coming week and the one after, each only when that week lies within
    // the season.
    void Byes() {
        const ByeWeeks byes = ReadByeWeekSetting(run_.Sess.Settings.ByeWeek);
        const int next = week_ + 1;
        ReportWriter& w = run_.Writer;
        w.SetAlign(ReportAlign::Body);
        if (next >= 1 && next <= LeagueWeeks) {
            w.Write(QStringLiteral("Bye teams this coming week (") + WeekText(next).trimmed() +
                    u'-' + LabelOf(o_, next) + QStringLiteral("): ") +
                    ByeCodes(byes, next, o_.StartWeekOffset) + u'\n');
        }
        if (next + 1 >= 1 && next + 1 <= LeagueWeeks) {
            w.Write(QStringLiteral("Bye teams following week (") + QString::number(next + 1) +
                    u'-' + LabelOf(o_, next + 1) + QStringLiteral("):   ") +
                    ByeCodes(byes, next + 1, o_.StartWeekOffset) + u'\n');
        }
        w.Write(QStringLiteral("\n"));
    }

private:
    ReportRun& run_;
    const LeagueOptions& o_;
    const std::vector<TeamRecord>& records_;
    int week_;
};

} // namespace

// Clamps to 1..LeagueWeeks. The current week is scored as the previous week when current-week
// stats are off: with current week 5 and stats off, a request for 5 gives 4. Week 1 is never moved
// back.
int WeeklyScoringWeek(const LeagueOptions& o, int week) {
    week = std::clamp(week, 1, LeagueWeeks);
    if (week == o.CurrentWeek && week >= 2 && o.CurrentWeekStats == 0) {
        return week - 1;
    }
    return week;
}

// The current week always shows the week before, so a current week of 1 gives 0. Other weeks are
// unchanged after clamping.
int StandingsWeek(const LeagueOptions& o, int week) {
    week = std::clamp(week, 1, LeagueWeeks);
    return week == o.CurrentWeek ? week - 1 : week;
}

// Counts games through the week, capped at LeagueWeeks, with a double-header week counting 2.
int LeagueGamesThrough(const League& league, int week) {
    int games = 0;
    for (int w = 1; w <= std::min(week, LeagueWeeks); ++w) {
        games += IsWeekDoubleHeader(league.Options, league.Schedule, w) ? 2 : 1;
    }
    return games;
}

int ReportScrollWeek(const LeagueOptions& o) {
    return EditedWeek(o);
}

// Never below 1, even when the edited week is 0.
int TransactionsToWeek(const LeagueOptions& o) {
    return std::max(1, ReportScrollWeek(o));
}

// Last week with usable stats: with current week 6 the result is 5, or 6 when current-week stats
// are on. Weeks 1 and below give 1.
int RangeToWeek(const LeagueOptions& o) {
    const int current = ReportScrollWeek(o);
    if (current <= 1) {
        return 1;
    }
    return o.CurrentWeekStats != 0 ? current : current - 1;
}

// The week is clamped to 0..99 and zero padded to two digits: 3 gives "NOTES03.TXT" and 150 gives
// "NOTES99.TXT".
QString NotesFileName(int week) {
    return QStringLiteral("NOTES%1.TXT").arg(std::clamp(week, 0, 99), 2, 10, QChar(u'0'));
}

QString LoadCommissionerNotes(const QString& leagueFolderPath, int week, int currentWeek) {
    // The current week reads the previous week's notes, matching the week StandingsWeek reports.
    const int fileWeek = week == currentWeek ? week - 1 : week;
    // The file name is matched without regard to case. A missing or unreadable file gives empty
    // notes rather than an error.
    const QString path = FindFileNoCase(leagueFolderPath, NotesFileName(fileWeek));
    if (path.isEmpty()) {
        return QString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    // Files are CP1252 with CRLF line ends. One trailing newline is dropped because
    // SaveCommissionerNotes always appends one.
    QString text = DecodeCp1252(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    return text;
}

// Writes the notes as CP1252 with CRLF line ends plus a final CRLF that LoadCommissionerNotes
// strips again. The week is used as given, so callers pass the already-shifted standings week. An
// existing file's name spelling is reused; otherwise a new file is created in the league folder.
// It returns false with a message in error when the atomic save fails.
bool SaveCommissionerNotes(const QString& leagueFolderPath, int week, const QString& notes,
                           QString* error) {
    QString text = notes;
    // Normalising to LF first keeps existing CRLF pairs from becoming CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    QString path = FindFileNoCase(leagueFolderPath, NotesFileName(week));
    if (path.isEmpty()) {
        path = leagueFolderPath + u'/' + NotesFileName(week);
    }
    return SaveFileAtomically(path, EncodeCp1252(text + QStringLiteral("\r\n")), error);
}

// Returns false when a lineup check, the record read or the printer fails. It returns true once
// output is open, including when cancelled, so RunCatalogueReport can cancel or end the report.
bool PrintWeeklyScoring(ReportRun& run) {
    League& league = run.Lg;
    const LeagueOptions& o = league.Options;
    const int week = WeeklyScoringWeek(o, run.Week);
    // Game 1 lineups are always checked. Game 2 lineups are checked only in a double header whose
    // lineups are set separately (SameLineup 0).
    if (!LineupsAccepted(run, week, 1,
                         QStringLiteral("The following team(s) do not have legal lineups! "))) {
        return false;
    }
    const bool doubleHeader = IsWeekDoubleHeader(o, league.Schedule, week);
    if (doubleHeader && o.SameLineup == 0 &&
        !LineupsAccepted(run, week, 2,
                         QStringLiteral("The following team(s) do not have legal lineups! (Game "
                                        "2 of double header) "))) {
        return false;
    }
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(league);
    if (!records) {
        return false;
    }
    const QString label =
        QStringLiteral("Week") + WeekText(week) + u'-' + LabelOf(o, week) +
        (IsPreliminary(run.Players, week, o.StartWeekOffset) ? QStringLiteral(" (Preliminary)")
                                                             : QString());
    const QString name = o.LeagueName.trimmed();
    ReportOutput& out = run.Output;
    out.Title = name + QStringLiteral(" - Detail Scoring for ") + label;
    out.SubHeadings = {};
    // Choice 0 is detail only, 1 summary only and 2 both. Any other value prints neither section,
    // though the printer is still opened and the bye footer written.
    const int choice = run.Options.WeeklyScoring;
    const bool detail = choice == 0 || choice == 2;
    const bool summary = choice == 1 || choice == 2;
    if (!detail) {
        out.Title = name + QStringLiteral(" - Summary Scoring for ") + label;
    }
    if (!out.OpenPrinter()) {
        return false;
    }
    WeekScorer scorer(run, *records, week);
    // Sheets are cached by (team, game) so each team is scored once per game, though detail,
    // summary and averages all use it. std::map keeps element addresses stable across inserts, so
    // the returned pointers stay valid.
    std::map<std::pair<int, int>, TeamSheet> sheets;
    const auto sheetOf = [&](int team, int game) -> const TeamSheet* {
        if (!IsTeam(o, team)) {
            return nullptr;
        }
        auto it = sheets.find({team, game});
        if (it == sheets.end()) {
            it = sheets.emplace(std::pair{team, game}, scorer.Score(team, game)).first;
        }
        return &it->second;
    };
    // Game 1 matchups come first, then game 2 in a double header; each WeekGame carries its own
    // game number.
    QList<WeekGame> games = GamesOf(league, week, 1);
    if (doubleHeader) {
        games += GamesOf(league, week, 2);
    }
    const int reserveOption = run.Options.ReserveOption;
    if (detail) {
        bool first = true;
        for (const WeekGame& g : games) {
            for (const int team : {g.Visitor, g.Home}) {
                // A cancel returns true so the caller sees opened output and calls CancelRun.
                if (out.Cancel) {
                    return true;
                }
                const TeamSheet* sheet = sheetOf(team, g.Game);
                if (!sheet) {
                    continue;
                }
                const QString note = doubleHeader
                                         ? QStringLiteral("  Game ") + QString::number(g.Game) +
                                               QStringLiteral(" of double header")
                                         : QString();
                // Only the first table carries the column format and header. Later tables pass
                // empty ones with the last argument true.
                run.Writer.AddTable(
                    first ? Format("<~1.5in|<~.5in|<~.5in|<~.35in|<~3in|>.5in|>.5in") : QString(),
                    first ? QString::fromLatin1("Player|Team|Pos||Description|Points|Total")
                                .split(u'|')
                          : QStringList{},
                    DetailRows(*sheet, reserveOption, note), !first);
                first = false;
            }
        }
    }
    if (summary) {
        // When both sections print, the summary starts on a new page under its own title.
        if (detail) {
            out.Title = name + QStringLiteral(" - Summary Scoring for ") + label;
            out.PageEject();
        }
        bool first = true;
        for (const WeekGame& g : games) {
            if (out.Cancel) {
                return true;
            }
            // The begin/end pair wraps each matchup's table when KeepWeeklyScoring is set.
            if (run.Options.KeepWeeklyScoring) {
                run.Writer.BeginGroup();
            }
            run.Writer.AddTable(
                first ? Format("<~1.5in|<~.5in|<~.35in|<~.35in|>.5in|<~1.5in|<~.5in|<~.35in|<~."
                               "35in|>.5in")
                      : QString(),
                first ? QString::fromLatin1("Player|Team|Pos||Points|Player|Team|Pos||Points")
                            .split(u'|')
                      : QStringList{},
                SummaryRows(sheetOf(g.Visitor, g.Game), sheetOf(g.Home, g.Game), reserveOption),
                !first);
            if (run.Options.KeepWeeklyScoring) {
                run.Writer.EndGroup();
            }
            first = false;
        }
        const int teams = TeamsOf(o);
        int starters = 0;
        int reserves = 0;
        // Averages use every team's game-1 sheet, from the cache when scored already: 500 starter
        // points over 10 teams gives 50 per team.
        for (int t = 1; t <= teams; ++t) {
            const TeamSheet* sheet = sheetOf(t, 1);
            starters += sheet->Starters;
            reserves += sheet->Reserves;
        }
        run.Writer.SetAlign(ReportAlign::Body);
        run.Writer.Write(QStringLiteral("\nAverage points scored (based on") + WeekText(teams) +
                         QStringLiteral(" teams)  ") + QStringLiteral("Starters: ") +
                         TwoDecimals(teams ? double(starters) / teams : 0.0) +
                         QStringLiteral("  ") + QStringLiteral("Reserves: ") +
                         TwoDecimals(teams ? double(reserves) / teams : 0.0) + u'\n');
    }
    // The footer lists byes for the scored week, which may be earlier than the requested week.
    out.ByeWeekFooter(
        ByeWeekFooterLines(ReadByeWeekSetting(run.Sess.Settings.ByeWeek), week, o.StartWeekOffset));
    return true;
}

bool PrintStandings(ReportRun& run) {
    League& league = run.Lg;
    const LeagueOptions& o = league.Options;
    const int week = StandingsWeek(o, run.Week);
    // The sections in report order; declared players only where players
    // are declared.
    std::vector<std::pair<int, int>> sections; // (number, section)
    // A section is included only when its layout number is 1..StandingsSections. Declared players
    // also need rollover option 1.
    for (int s = 0; s < StandingsSections; ++s) {
        const StandingsSectionLayout& l = run.Options.Layout[std::size_t(s)];
        if (l.Number >= 1 && l.Number <= StandingsSections &&
            (s != SectionDeclared || o.RolloverOption == 1)) {
            sections.emplace_back(l.Number, s);
        }
    }
    // Sorting (number, section) pairs orders by layout number, with equal numbers falling back to
    // the section index.
    std::ranges::stable_sort(sections);
    if (sections.empty()) {
        run.Sess.Prompts().Show(
            QStringLiteral("Warning! No sections have been selected to be printed. Click the "
                           "Customize button on the Standings tab to select at least 1 section to "
                           "be printed."),
            QStringLiteral("Standings Report"), MessageIcon::Warning);
        return false;
    }
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(league);
    if (!records) {
        return false;
    }
    ReportOutput& out = run.Output;
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - Current Standings as of Week") +
                WeekText(week) + u'-' + LabelOf(o, week);
    if (week > o.RegularWeeks) {
        out.Title += QStringLiteral("\nPlayoff Week");
    }
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    StandingsWriter writer(run, *records, week);
    bool first = true;
    for (const auto& [number, section] : sections) {
        if (out.Cancel) {
            break;
        }
        // Blank notes skip the section entirely, so it does not count as first and causes no page
        // eject.
        if (section == SectionNotes && run.Notes.trimmed().isEmpty()) {
            continue;
        }
        // A section asking for a new page gets one only if something was printed before it.
        if (!first && run.Options.Layout[std::size_t(section)].NewPage) {
            out.PageEject();
        }
        first = false;
        switch (section) {
        case SectionNotes:
            writer.Notes();
            // Notes are saved only on request. A failed save is reported through the session's
            // error handler, but the report carries on.
            if (run.SaveNotes) {
                QString why;
                if (!SaveCommissionerNotes(league.FolderPath(), week, run.Notes, &why)) {
                    ErrMsg(run.Sess.Errors(), QStringLiteral("Reports"), ErrPathFileAccess,
                           QStringLiteral("PrintStandings: ") + why);
                }
            }
            break;
        case SectionStandings:
            writer.Standings();
            break;
        case SectionResults:
            writer.Results();
            break;
        case SectionNextWeek:
            writer.NextWeek();
            break;
        case SectionDeclared:
            writer.Declared();
            break;
        // Every other section index, the byes section included, writes the bye lists.
        default:
            writer.Byes();
            break;
        }
    }
    return true;
}

bool CatalogueReportAvailable(int kind) {
    return kind >= 0 && kind < CatalogueReports;
}

// Report kinds 0..15 map to their print functions. Any other number prints nothing and returns
// false.
bool PrintCatalogueReport(ReportRun& run, int kind) {
    switch (kind) {
    case 0:
        return PrintWeeklyScoring(run);
    case 1:
        return PrintStandings(run);
    case 2:
        return PrintTeamRoster(run);
    case 3:
        return PrintLineups(run);
    case 4:
        return PrintTransactions(run);
    case 5:
        return PrintLeaders(run);
    case 6:
        return PrintOwner(run);
    case 7:
        return PrintSchedule(run);
    case 8:
        return PrintDraftWorkSheets(run);
    case 9:
        return PrintDraftSummary(run);
    case 10:
        return PrintFreeAgents(run);
    case 11:
        return PrintLeagueOptions(run);
    case 12:
        return PrintAverages(run);
    case 13:
        return PrintCoachingEffeciency(run);
    case 14:
        return PrintYTDStarterPoints(run);
    case 15:
        return PrintYTDFantasy(run);
    default:
        return false;
    }
}

// Looks up the catalogue entry, sets the session message title to the report's title and resets
// output kind, cancel and landscape before printing. Available is false without an entry or a
// valid kind. Finished is set only when output opened and was not cancelled. The previous message
// title is restored on every path after it was changed.
CatalogueRunResult RunCatalogueReport(ReportRun& run, int kind) {
    CatalogueRunResult result;
    const ReportCatalogueEntry* entry = CatalogueEntry(kind);
    if (!entry || !CatalogueReportAvailable(kind)) {
        result.Available = false;
        return result;
    }
    const QString savedTitle = run.Sess.MessageTitle;
    run.Sess.MessageTitle = QString::fromLatin1(entry->ProgramTitle);
    run.Output.Kind = kind;
    run.Output.Cancel = false;
    run.Output.Landscape = false;
    result.Opened = PrintCatalogueReport(run, kind);
    if (result.Opened) {
        // A cancelled run is closed through CancelRun instead of EndReport, so Finished stays
        // false.
        if (run.Output.Cancel) {
            run.Output.CancelRun();
        } else {
            result.Finished = run.Output.EndReport();
        }
    }
    run.Sess.MessageTitle = savedTitle;
    return result;
}

} // namespace kvl
