/*
 * Builds four league reports: transactions, owners, schedule and league options. Each Print
 * function reads what it needs, sets the output's title and subheadings, and opens the printer,
 * returning false if any of these steps fails. It then adds its rows group by group through
 * GroupedTable, checking the output's Cancel flag between groups and returning true once
 * cancelled. ScheduleRows builds each week's rows. OptionsReport fills OptionRows one section at a
 * time. TableMode switches the writer's table layout for a report and sets mode 4 again when it
 * goes out of scope.
 */
#include "reports/league_reports.h"

#include "league/league.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "reports/report_output.h"
#include "reports/report_parts.h"
#include "reports/weekly_reports.h"
#include "season/league_schedule.h"
#include "season/transactions.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <utility>
#include <vector>

namespace kvl {
namespace {

using report::Format;
using report::GamesOf;
using report::Header;
using report::IsTeam;
using report::LabelOf;
using report::ReadRecords;
using report::Row;
using report::Spanning;
using report::TeamsOf;
using report::WeekGame;
using report::WeekText;

// A row of single-space cells used as a spacer; columns must match the table it is added to.
ReportRow BlankRow(int columns) {
    return Row(QStringList(columns, QStringLiteral(" ")));
}

// Adds one group of rows: the first carries the columns and header, the
// rest continue its table. Each group is kept on one page when it fits.
class GroupedTable {
public:
    // The format and header strings are parsed once here and used only by the first Add.
    GroupedTable(ReportWriter& writer, const char* format, const char* header)
        : writer_(writer), format_(Format(format)), header_(Header(header)) {}

    void Add(const QList<ReportRow>& rows) {
        // Only the first call passes the column format and header, and it passes false as the
        // continue flag. Every later call passes an empty format and header with continue set to
        // true, so all groups form one table. Each group is bracketed by BeginGroup/EndGroup so it
        // stays on one page when it fits.
        writer_.BeginGroup();
        writer_.AddTable(first_ ? format_ : QString(), first_ ? header_ : QStringList{}, rows,
                         !first_);
        writer_.EndGroup();
        first_ = false;
    }
    // True once at least one group has been added.
    bool Started() const { return !first_; }

private:
    ReportWriter& writer_;
    QString format_;
    QStringList header_;
    bool first_ = true;
};

// The table layout a report asks for, back to the usual one afterwards.
class TableMode {
public:
    // The destructor always sets mode 4, whatever mode was active before construction. Copying is
    // deleted so the reset happens only once.
    TableMode(ReportWriter& writer, int mode) : writer_(writer) { writer_.SetTableMode(mode); }
    ~TableMode() { writer_.SetTableMode(4); }
    TableMode(const TableMode&) = delete;
    TableMode& operator=(const TableMode&) = delete;

private:
    ReportWriter& writer_;
};

// Shows the text as a warning under the session's current message title.
void Warn(ReportRun& run, const char* text) {
    run.Sess.Prompts().Show(QString::fromLatin1(text), run.Sess.MessageTitle, MessageIcon::Warning);
}

// ---------------------------------------------------------------------------
// Transactions

QList<CTransaction> InWeeks(const QList<CTransaction>& list, const TransactionWeeks& weeks) {
    // The week range is inclusive at both ends: From 3, To 5 keeps weeks 3, 4 and 5.
    QList<CTransaction> chosen;
    for (const CTransaction& t : list) {
        if (t.Week >= weeks.From && t.Week <= weeks.To) {
            chosen.append(t);
        }
    }
    // The stable sort orders by week while keeping the file order of transactions within the same
    // week.
    std::ranges::stable_sort(chosen, {}, &CTransaction::Week);
    return chosen;
}

QList<ReportRow> TransactionRows(const QString& teamName, int64_t deposit,
                                 const QList<CTransaction>& list) {
    QList<ReportRow> rows;
    // The team name spans all four columns, shaded.
    rows << Spanning({teamName}, {4}, true);
    for (const CTransaction& t : list) {
        // One row per transaction: week, Y or N for paid, the currency-formatted amount and the
        // description.
        rows << Row({QString::number(t.Week), t.Paid ? QStringLiteral("Y") : QStringLiteral("N"),
                     FormatMoneyCurrency(t.Amount), t.Description});
    }
    // Totals cover only the transactions in the chosen weeks, plus the team's deposit.
    const TeamTotals totals = TeamTransactionTotals(deposit, list);
    rows << Spanning({QStringLiteral("      Total Paid: ") + FormatMoneyCurrency(totals.Paid) +
                      QStringLiteral("  Unpaid: ") + FormatMoneyCurrency(totals.Unpaid) +
                      QStringLiteral("     Prepay Deposit: ") + FormatMoneyCurrency(deposit) +
                      QStringLiteral("  Balance: ") + FormatMoneyCurrency(totals.PrepayBalance)},
                     {4}, true);
    // A blank row separates this team's block from the next one.
    rows << BlankRow(4);
    return rows;
}

// ---------------------------------------------------------------------------
// Owner information

QString Lines(const QStringList& parts) {
    // Parts that are blank after trimming are dropped, and the rest are joined one per line; if
    // every part is blank the result is an empty string.
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.trimmed().isEmpty()) {
            kept << p.trimmed();
        }
    }
    return kept.join(u'\n');
}

ReportRow OwnerRow(const TeamRecord& r) {
    // The "Comment: " label is written even when Comment1 is blank; Comment2 gets its own line
    // only when it is not blank.
    QString comment = QStringLiteral("Comment: ") + r.Comment1.trimmed();
    if (!r.Comment2.trimmed().isEmpty()) {
        comment += u'\n' + r.Comment2.trimmed();
    }
    // Three cells: the team name, the name and address block, and the contact block with the
    // comment lines.
    return Row({r.TeamName.trimmed(),
                Lines({r.OwnerName, r.OwnerAddress1, r.OwnerAddress2, r.CityStateZip}),
                QStringLiteral("Phone: ") + r.Phone.trimmed() + u'\n' + QStringLiteral("Fax: ") +
                    r.Fax.trimmed() + u'\n' + QStringLiteral("Email: ") + r.Email().trimmed() +
                    u'\n' + comment});
}

// ---------------------------------------------------------------------------
// Schedule

class ScheduleRows {
public:
    // Only references are kept, so the league and the records must outlive this object.
    ScheduleRows(const League& league, const std::vector<TeamRecord>& records)
        : league_(league), o_(league.Options), records_(records) {}

    QList<ReportRow> Week(int week) const {
        // Playoff weeks never show a second game, even when double headers are on.
        const bool playoff = IsPlayoffWeek(o_, week);
        const bool doubleHeaders = o_.DoubleHeaders != 0 && !playoff;
        const QString playoffNote = playoff ? QStringLiteral("  Playoff Week") : QString();
        // The game number is added only when double headers apply, and the playoff note is added
        // to both games' cells.
        const auto weekCell = [&](int game) {
            return QStringLiteral("Week") + WeekText(week) +
                   (doubleHeaders ? QStringLiteral("  Game") + WeekText(game) : QString()) +
                   playoffNote;
        };
        QList<ReportRow> rows;
        const QList<WeekGame> first = GamesOf(league_, week, 1, false);
        // With no first game scheduled, the week gets a single note row spanning the six game
        // columns, and the second game is not looked at.
        if (first.isEmpty()) {
            rows << Spanning({QStringLiteral("Week") + WeekText(week) + playoffNote,
                              QStringLiteral("Schedule not set up!")},
                             {1, 6}, false);
            return rows;
        }
        Games(rows, first, week, 1, weekCell(1));
        if (doubleHeaders) {
            const QList<WeekGame> second = GamesOf(league_, week, 2, false);
            // The second game is listed only when the schedule marks the week as a double header
            // and it has games; otherwise a note row takes its place.
            if (!IsWeekDoubleHeader(o_, league_.Schedule, week) || second.isEmpty()) {
                rows << Spanning({weekCell(2), QStringLiteral("2nd game not scheduled.")}, {1, 6},
                                 false);
            } else {
                Games(rows, second, week, 2, weekCell(2));
            }
        }
        return rows;
    }

private:
    void Games(QList<ReportRow>& rows, const QList<WeekGame>& games, int week, int game,
               const QString& weekCell) const {
        // The week cell is filled only on the first row of each game block; the following rows
        // leave it empty.
        bool first = true;
        for (const WeekGame& g : games) {
            rows << Row(QStringList{first ? weekCell : QString()} + Side(g.Visitor, week, game) +
                        Side(g.Home, week, game));
            first = false;
        }
    }

    // Team name, points and result once the game is played; "Bye" for
    // nobody.
    QStringList Side(int team, int week, int game) const {
        // Any number that IsTeam rejects is shown as a bye with empty points and result.
        if (!IsTeam(o_, team)) {
            return {QStringLiteral("Bye"), QString(), QString()};
        }
        // Team and week numbers are 1-based, hence the minus one on both indexes; game 2 reads
        // from Games2, any other game number reads from Games1.
        const TeamRecord& r = records_[std::size_t(team - 1)];
        const GameResult& played = (game == 2 ? r.Games2 : r.Games1)[std::size_t(week - 1)];
        const QString result = played.Result.trimmed();
        // A blank result means the game is not played yet, so points and result stay empty.
        if (result.isEmpty()) {
            return {r.TeamName.trimmed(), QString(), QString()};
        }
        return {r.TeamName.trimmed(), QString::number(played.PointsScored), result};
    }

    const League& league_;
    const LeagueOptions& o_;
    const std::vector<TeamRecord>& records_;
};

// ---------------------------------------------------------------------------
// League options

QString YesNo(int16_t flag) {
    // Any nonzero flag reads as Yes.
    return flag != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString Choice(int value, const QStringList& texts) {
    // An out-of-range value is shown as its number: 7 with three texts gives "7".
    return value >= 0 && value < texts.size() ? texts.at(value) : QString::number(value);
}

// Passes the stored integer amount to FormatMoneyCurrency unchanged.
QString Amount(int64_t tenThousandths) {
    return FormatMoneyCurrency(tenThousandths);
}

class OptionRows {
public:
    // Every section except the first starts with a blank two-column row; the heading spans both
    // columns, shaded.
    void Section(const QString& name) {
        if (started_) {
            rows_ << BlankRow(2);
        }
        started_ = true;
        rows_ << Spanning({name}, {2}, true);
    }
    void Add(const QString& option, const QString& setting) { rows_ << Row({option, setting}); }
    // Hands over the rows and leaves the list empty. started_ stays true, so each section taken
    // after the first still begins with its blank row.
    QList<ReportRow> Take() { return std::exchange(rows_, {}); }

private:
    QList<ReportRow> rows_;
    bool started_ = false;
};

// "<= 10: 6, <= 110: 7": the levels of a table, each threshold with its
// points.
QString LevelText(const QList<std::pair<int, int>>& levels) {
    // A table with no levels reads "None".
    if (levels.isEmpty()) {
        return QStringLiteral("None");
    }
    QStringList parts;
    for (const auto& [at, points] : levels) {
        parts << QStringLiteral("<= %1: %2").arg(at).arg(points);
    }
    return parts.join(QStringLiteral(", "));
}

// A distance table: the levels up to and including the table's end.
QString DistanceText(const ScoringRules& s, int type, int slot) {
    // Row 0 of the distance table holds thresholds and row 1 holds points. A threshold of 0 stands
    // for the table's end, and listing stops at the first threshold at or past the end. For
    // example, with end 99 and thresholds 10 then 0, the result is "<= 10: p0, <= 99: p1".
    const int16_t end = ScoringRules::DistanceTableEnd(type, slot);
    QList<std::pair<int, int>> levels;
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        int at = s.TdDistance(0, level, type, slot);
        if (at == 0) {
            at = end;
        }
        levels.append({at, s.TdDistance(1, level, type, slot)});
        if (at >= end) {
            break;
        }
    }
    return LevelText(levels);
}

// A table without an end mark: its levels up to the first empty one.
template <typename Read>
QString OpenLevelText(Read read) {
    // Listing stops at the first zero threshold, so any levels after that gap are not shown.
    QList<std::pair<int, int>> levels;
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        const int at = read(0, level);
        if (at == 0) {
            break;
        }
        levels.append({at, read(1, level)});
    }
    return LevelText(levels);
}

QString EachText(int points, int increment) {
    return QStringLiteral("%1 point(s) for each %2").arg(points).arg(increment);
}

const QStringList& OffenseTdTypes() {
    static const QStringList t{QStringLiteral("Pass"), QStringLiteral("Rush"),
                               QStringLiteral("Catch"), QStringLiteral("Punt Return"),
                               QStringLiteral("Kickoff Return")};
    return t;
}

const QStringList& ExcludeKinds() {
    static const QStringList k{QStringLiteral("Interceptions"), QStringLiteral("Fumble Returns"),
                               QStringLiteral("Punt Returns"),  QStringLiteral("Kickoff Returns"),
                               QStringLiteral("Blocked Kicks"), QStringLiteral("Safeties")};
    return k;
}

// A kind is listed only when its index is valid and its flag is nonzero; with none listed the text
// is "None".
QString Excluded(const ScoringRules& s, int unit) {
    QStringList chosen;
    for (int kind = 0; kind < ExcludeKinds().size(); ++kind) {
        const int i = ScoringRules::ExcludeReturnIndex(unit, kind);
        if (i >= 0 && s.ExcludeReturnTds[std::size_t(i)] != 0) {
            chosen << ExcludeKinds().at(kind);
        }
    }
    return chosen.isEmpty() ? QStringLiteral("None") : chosen.join(QStringLiteral(", "));
}

// An index outside the table reads as 0 instead of failing.
int16_t At(const auto& table, int index) {
    return index >= 0 && std::size_t(index) < table.size() ? table[std::size_t(index)] : 0;
}

class OptionsReport {
public:
    // Each public method appends one section to the given OptionRows; PrintLeagueOptions calls
    // them in a fixed order.
    explicit OptionsReport(const LeagueOptions& options) : o_(options), s_(options.Scoring) {}

    void General(OptionRows& r) const {
        r.Section(QStringLiteral("General League Options"));
        r.Add(QStringLiteral("League Name"), o_.LeagueName.trimmed());
        r.Add(QStringLiteral("Number of Teams In League"), QString::number(o_.NumberOfTeams));
        r.Add(QStringLiteral("Use Salary Cap"), YesNo(o_.UseSalaryCap));
        // The amount is divided by 100, rounded to a whole number and grouped: 12345600 gives
        // 123456, shown as "123,456".
        r.Add(QStringLiteral("Salary Cap"),
              GroupedWhole(RoundHalfAway(double(o_.SalaryCapAmount) / 100.0)));
        r.Add(QStringLiteral("Divisions"),
              o_.DivisionCount == 0
                  ? QStringLiteral("None")
                  : QString::number(o_.DivisionCount) + QStringLiteral(" divisions"));
        // The count is clamped to 0..4, so only the first four division names are ever read.
        for (int d = 1; d <= std::clamp<int>(o_.DivisionCount, 0, 4); ++d) {
            r.Add(QStringLiteral("Division %1:").arg(d),
                  o_.DivisionName[std::size_t(d - 1)].trimmed());
        }
        r.Add(QStringLiteral("Number of Regular Weeks"), QString::number(o_.RegularWeeks));
        // The stored offset is zero-based and is shown plus one.
        r.Add(QStringLiteral("NFL Starting Week"), QString::number(o_.StartWeekOffset + 1));
        r.Add(QStringLiteral("Default Trans Amount"), Amount(o_.DefaultTransactionAmount));
        r.Add(QStringLiteral("Auto generate transactions in Team Maintenance."),
              YesNo(o_.AutoGenerateTransactions));
        // Only the value 1 means by NFL team; any other value reads as by fantasy team.
        r.Add(QStringLiteral("Manual Score Entry"), o_.StatsEntryView == 1
                                                        ? QStringLiteral("By NFL Team")
                                                        : QStringLiteral("By Fantasy Team"));
        r.Add(QStringLiteral("Show only players on a fantasy roster"),
              YesNo(o_.FantasyPlayersOnly));
        r.Add(QStringLiteral("Standings Primary Sort"),
              Choice(o_.StandingsSort,
                     {QStringLiteral("Win\\Loss Record"), QStringLiteral("Total Points Only"),
                      QStringLiteral("Power Rating")}));
        r.Add(QStringLiteral("Standings Secondary Sort"),
              Choice(o_.SecondarySort,
                     {QStringLiteral("Division Record"), QStringLiteral("Points Scored"),
                      QStringLiteral("Power Rating")}));
        r.Add(QStringLiteral("Auto calc line for next week"), YesNo(o_.AutoCalcLine));
        // SameLineup is only consulted when double headers are on.
        r.Add(QStringLiteral("Double Headers"),
              o_.DoubleHeaders == 0 ? QStringLiteral("No")
              : o_.SameLineup != 0  ? QStringLiteral("Yes - Lineups are the same")
                                    : QStringLiteral("Yes - Lineups are different"));
        r.Add(
            QStringLiteral("Tiebreaker Method"),
            Choice(o_.TieBreaker, {QStringLiteral("Sudden Death"), QStringLiteral("Reserve Total"),
                                   QStringLiteral("Reserve/Sudden Death"), QStringLiteral("None"),
                                   QStringLiteral("Home Field Advantage")}));
        r.Add(QStringLiteral("Reserve Total"),
              Choice(o_.ReservePoints, {QStringLiteral("Never Include"),
                                        QStringLiteral("Include only if starters tie"),
                                        QStringLiteral("Always Include")}));
        QString duplicates =
            Choice(o_.DuplicatePlayers, {QStringLiteral("Don't allow player on more than 1 team"),
                                         QStringLiteral("Allow player on more than 1 team"),
                                         QStringLiteral("Allow duplicates only if in different "
                                                        "conferences")});
        // The team limit is added only for the "allow on more than one team" choice.
        if (o_.DuplicatePlayers == 1) {
            duplicates +=
                QStringLiteral(" (Max # of teams that can draft player: %1)").arg(o_.DuplicateMax);
        }
        r.Add(QStringLiteral("Duplicate Players"), duplicates);
        r.Add(QStringLiteral("Team Quarterback"), YesNo(o_.TeamQB));
        r.Add(QStringLiteral("Team Kicker"), YesNo(o_.TeamKicker));
        // These two options are strings and read Yes only when they are exactly "Y".
        r.Add(QStringLiteral("Team Running Back"), YesNo(o_.TeamRB == u"Y"));
        r.Add(QStringLiteral("Team Wide Receiver"), YesNo(o_.TeamWR == u"Y"));
        r.Add(QStringLiteral("Tightend/Wide Receiver Flex Option"), YesNo(o_.FlexTeWr));
        r.Add(QStringLiteral("Auto bench players on their bye week"), YesNo(o_.AutoBench));
        r.Add(QStringLiteral("Clear lineup each week"), YesNo(o_.ClearLineupEachWeek));
        r.Add(QStringLiteral("Rollover Options"),
              o_.RolloverOption == 1 ? QStringLiteral("Use rollover option")
                                     : QStringLiteral("Rollover option is never used"));
    }

    void Roster(OptionRows& r) const {
        r.Section(QStringLiteral("Roster Options"));
        r.Add(QStringLiteral("Sort roster by position"), YesNo(o_.RosterSortByPosition));
        r.Add(QStringLiteral("Special Teams/Defenses separate positions"),
              YesNo(o_.SpecialTeamsSeparate));
        r.Add(QStringLiteral("Set rollover status to Y for new players"),
              YesNo(o_.RolloverNewPlayers));
    }

    void Lineups(OptionRows& r) const {
        r.Section(QStringLiteral("Lineup Requirements"));
        static const char* const positions[] = {
            "Quarterbacks",      "Running Backs",  "Wide Receivers", "Tight Ends",
            "Kickers",           "Defense - Team", "Offense - Team", "Special Teams",
            "Defensive Linemen", "Linebackers",    "Defensive Backs"};
        // LeagueOptions::Positions must not exceed the eleven names listed above.
        for (int p = 0; p < LeagueOptions::Positions; ++p) {
            r.Add(QString::fromLatin1(positions[p]),
                  QStringLiteral("Min ") + QString::number(o_.LineupMin[std::size_t(p)]) +
                      QStringLiteral("  Max ") + QString::number(o_.LineupMax[std::size_t(p)]));
        }
        r.Add(QStringLiteral("Total Reserves"), QString::number(o_.Reserves));
        r.Add(QStringLiteral("Total Starters"), QString::number(o_.StarterTotal));
        r.Add(QStringLiteral("Allow invalid lineup for Update Standings"),
              YesNo(o_.AllowInvalidLineup));
    }

    void Draft(OptionRows& r) const {
        r.Section(QStringLiteral("Draft Options"));
        r.Add(QStringLiteral("Draft Type"),
              o_.DraftType == 1 ? QStringLiteral("Auction") : QStringLiteral("Regular"));
        r.Add(QStringLiteral("# of Rounds"), QString::number(o_.DraftRounds));
        r.Add(QStringLiteral("Time Limit"),
              QStringLiteral("Hours: ") + QString::number(o_.DraftHours) +
                  QStringLiteral(" Minutes: ") + QString::number(o_.DraftMinutes) +
                  QStringLiteral(" Seconds: ") + QString::number(o_.DraftSeconds));
        r.Add(
            QStringLiteral("Draft Method"),
            Choice(o_.DraftMethod, {QStringLiteral("All odd rounds the same, reverse even rounds"),
                                    QStringLiteral("Every round the same"),
                                    QStringLiteral("Each odd round random, reverse the even "
                                                   "round"),
                                    QStringLiteral("Every round random")}));
        r.Add(QStringLiteral("Total funds available for each team:"), Amount(o_.AuctionMaxFunds));
        r.Add(QStringLiteral("Minimum bid for a player:"), Amount(o_.AuctionMinBid));
        r.Add(QStringLiteral("Maximum number of players per team:"),
              QString::number(o_.AuctionMaxPlayers));
    }

    void Combine(OptionRows& r) const {
        r.Section(QStringLiteral("Combine Stats"));
        r.Add(QStringLiteral("Rushing & Receiving Stats"),
              Choice(s_.OffenseCombineMode,
                     {QStringLiteral("Calculate rushing & receiving stats separately."),
                      QStringLiteral("Combine rushing & receiving stats for both regular & bonus "
                                     "points."),
                      QStringLiteral("Combine rushing & receiving stats for regular points only "
                                     "(bonus points calculated separately).")}));
        r.Add(QStringLiteral("Also combine passing yards with rush/catch stats."),
              YesNo(s_.CombinePassYards));
        r.Add(QStringLiteral("Require stats in both rush & catch categories to qualify when "
                             "combining stats."),
              YesNo(s_.RequireBoth));
    }

    void OffensePlayer(OptionRows& r) const {
        r.Section(QStringLiteral("Offensive Player Scoring"));
        const bool specific = s_.OffensePositionSpecific != 0;
        r.Add(QStringLiteral("Use Position Specific Scoring"), YesNo(s_.OffensePositionSpecific));
        static const char* const names[] = {"Quarterback", "Running Back", "Wide Receiver",
                                            "Tight End"};
        static const char* const categories[] = {
            "Pass Attempts", "Pass Completions", "Pass Yards",  "Rushes",
            "Rush Yards",    "Catches",          "Catch Yards", "Kick/Punt Return Yards"};
        // Position-specific scoring gives four slots, each with its own TD slot and offset i.
        // Otherwise there is one slot using TdAllOffense and offset 4.
        const int slots = specific ? 4 : 1;
        for (int i = 0; i < slots; ++i) {
            const int td = specific ? i : TdAllOffense;
            const int off = specific ? i : 4;
            const QString who = specific ? QString::fromLatin1(names[i]) + QStringLiteral(" - ")
                                         : QStringLiteral("All Offensive Players - ");
            for (int type = 0; type < OffenseTdTypes().size(); ++type) {
                r.Add(who + QStringLiteral("TD Distance ") + OffenseTdTypes().at(type),
                      DistanceText(s_, type, td));
            }
            static const char* const kinds[] = {"Pass", "Rush", "Catch"};
            QStringList twoPoint;
            // Two-point values for pass, rush and catch are kinds 0 to 2 at this offset.
            for (int k = 0; k < 3; ++k) {
                twoPoint << QString::fromLatin1(kinds[k]) + QStringLiteral(": ") +
                                QString::number(
                                    At(s_.TwoPointTable, ScoringRules::TwoPointIndex(k, off)));
            }
            r.Add(who + QStringLiteral("2 Point Conversion"), twoPoint.join(QStringLiteral(", ")));
            for (int c = 0; c < ScoringRules::Categories; ++c) {
                // Performance entry k: 0 gives the points, 1 the increment, 2 to 4 the incremental
                // bonus (points, start, step), and a nonzero 5 marks first-level only.
                const auto perf = [&](int k) {
                    return At(s_.PerformanceTable, ScoringRules::PerformanceIndex(k, c, off));
                };
                QString text = QStringLiteral("Regular Points: ") + EachText(perf(0), perf(1));
                if (perf(5) != 0) {
                    text += QStringLiteral(" (Apply to first level only.)");
                }
                // A bonus method of 1 lists the custom bonus levels; any other value describes the
                // incremental bonus.
                if (At(s_.BonusMethod, ScoringRules::BonusMethodIndex(c, off)) == 1) {
                    text +=
                        QStringLiteral("; Custom Bonus: ") + OpenLevelText([&](int k, int level) {
                            return At(s_.CustomBonusTable,
                                      ScoringRules::CustomBonusIndex(k, level, c, off));
                        });
                } else {
                    text += QStringLiteral("; Incremental Bonus: %1 point(s) starting at %2 and "
                                           "for each %3 thereafter.")
                                .arg(perf(2))
                                .arg(perf(3))
                                .arg(perf(4));
                }
                r.Add(who + QString::fromLatin1(categories[c]), text);
            }
            // The offset indexes the interception and fumble tables directly, so the
            // shared-scoring case reads entry 4.
            r.Add(who + QStringLiteral("Interception Thrown"),
                  QString::number(At(s_.IntThrownPoints, off)));
            r.Add(who + QStringLiteral("Fumble Lost"),
                  QString::number(At(s_.FumbleLostPoints, off)));
        }
    }

    void OffenseTeam(OptionRows& r) const {
        r.Section(QStringLiteral("Team Offense Scoring"));
        r.Add(QStringLiteral("Check if combining rush and pass yards"),
              YesNo(s_.TeamOffenseCombineYards));
        static const char* const columns[] = {"Rush Yards", "Pass Yards", "Points Scored"};
        // One row per column, each read through TeamLevelIndex up to its first empty level.
        for (int c = 0; c < 3; ++c) {
            r.Add(QString::fromLatin1(columns[c]), OpenLevelText([&](int k, int level) {
                      return At(s_.TeamOffenseLevels, ScoringRules::TeamLevelIndex(k, level, c));
                  }));
        }
        r.Add(QStringLiteral("2 Point Conversion"), TwoPointRushCatch(7));
        r.Add(QStringLiteral("Coaching Points"),
              QStringLiteral("Win: %1, Tie: %2").arg(s_.TeamWinPoints).arg(s_.TeamTiePoints));
        r.Add(QStringLiteral("Exclude From Team Points Scored"), Excluded(s_, 1));
    }

    void DefensePlayer(OptionRows& r) const {
        r.Section(QStringLiteral("Defensive Player Scoring"));
        const bool specific = s_.DefensePositionSpecific != 0;
        r.Add(QStringLiteral("Use Position Specific Scoring"), YesNo(s_.DefensePositionSpecific));
        static const char* const names[] = {"Defensive Lineman", "Linebacker", "Defensive Back"};
        static const char* const types[] = {"Interception", "Fumble Recovery", "Blocked Kick",
                                            "Punt Return", "Kickoff Return"};
        // Position-specific scoring gives three slots, using TdDefensiveLine+i and offset i.
        // Otherwise there is one slot using TdAllDefense and offset 3.
        const int slots = specific ? 3 : 1;
        for (int i = 0; i < slots; ++i) {
            const int td = specific ? TdDefensiveLine + i : TdAllDefense;
            const int def = specific ? i : 3;
            const QString who = specific ? QString::fromLatin1(names[i]) + QStringLiteral(" - ")
                                         : QStringLiteral("All Defensive Players - ");
            r.Add(who + QStringLiteral("Defensive Stats"), DefensiveStats(def, true));
            // The names array has five entries, so ScoringRules::TdTypes must not exceed five.
            for (int type = 0; type < ScoringRules::TdTypes; ++type) {
                r.Add(who + QStringLiteral("TD Distance ") + QString::fromLatin1(types[type]),
                      DistanceText(s_, type, td));
            }
        }
    }

    void DefenseTeam(OptionRows& r) const {
        r.Section(QStringLiteral("Defensive Team Scoring"));
        // Team defense uses stat slot 4 and shows only the first four stats.
        r.Add(QStringLiteral("Defensive Stats"), DefensiveStats(4, false));
        r.Add(QStringLiteral("Blocked Kick"), QString::number(s_.DefenseBlockedKickPoints));
        r.Add(QStringLiteral("Returned Extra Point Attempt"),
              QString::number(s_.DefenseXpReturnPoints));
        r.Add(QStringLiteral("Check if combining rush and pass yards"),
              YesNo(s_.DefenseCombineYards));
        // Only the value 1 selects the incremental text; any other value lists the custom level
        // tables.
        if (s_.DefenseMethod == 1) {
            r.Add(QStringLiteral("Method"), QStringLiteral("Incremental"));
            r.Add(QStringLiteral("Rush Allowed"),
                  Subtract(s_.RushAllowedPoints, s_.RushAllowedYards));
            r.Add(QStringLiteral("Pass Allowed"),
                  Subtract(s_.PassAllowedPoints, s_.PassAllowedYards));
            r.Add(QStringLiteral("Points Allowed"),
                  Subtract(s_.PointsAllowedPoints, s_.PointsAllowedIncrement));
        } else {
            r.Add(QStringLiteral("Method"), QStringLiteral("Custom"));
            static const char* const columns[] = {"Rush Allowed", "Pass Allowed", "Points Allowed"};
            for (int c = 0; c < 3; ++c) {
                r.Add(QString::fromLatin1(columns[c]), OpenLevelText([&](int k, int level) {
                          return At(s_.DefenseLevels, ScoringRules::TeamLevelIndex(k, level, c));
                      }));
            }
        }
        static const char* const types[] = {"Interception", "Fumble Return", "Blocked Punt",
                                            "Punt Return", "Kickoff Return"};
        for (int type = 0; type < ScoringRules::TdTypes; ++type) {
            r.Add(QStringLiteral("Defensive TDs ") + QString::fromLatin1(types[type]),
                  DistanceText(s_, type, TdTeamDefense));
        }
        r.Add(QStringLiteral("2 Point Conversion"), TwoPointRushCatch(5));
        r.Add(QStringLiteral("Exclude From Defensive Points Allowed"), Excluded(s_, 0));
    }

    void SpecialTeams(OptionRows& r) const {
        r.Section(QStringLiteral("Special Teams Scoring"));
        // As with defense, 1 means incremental and any other value means the custom level tables.
        if (s_.SpecialTeamsMethod == 1) {
            r.Add(QStringLiteral("Method"), QStringLiteral("Incremental"));
            r.Add(QStringLiteral("Yards Allowed"),
                  Subtract(s_.ReturnAllowedPoints, s_.ReturnAllowedYards));
            r.Add(QStringLiteral("Yards Made"),
                  EachText(s_.ReturnMadePoints, s_.ReturnMadeYards) + QStringLiteral(" yards"));
        } else {
            r.Add(QStringLiteral("Method"), QStringLiteral("Custom"));
            static const char* const columns[] = {"Yards Allowed", "Yards Made"};
            for (int c = 0; c < 2; ++c) {
                r.Add(QString::fromLatin1(columns[c]), OpenLevelText([&](int k, int level) {
                          return At(s_.SpecialTeamsLevels,
                                    ScoringRules::SpecialTeamsIndex(k, level, c));
                      }));
            }
        }
        static const char* const types[] = {"Blocked Punt", "Punt Return", "Kickoff Return"};
        // Special teams TDs use distance types 2 to 4 of the TdSpecialTeams slot; the first two
        // types are not shown.
        for (int i = 0; i < 3; ++i) {
            r.Add(QStringLiteral("Special Teams TDs ") + QString::fromLatin1(types[i]),
                  DistanceText(s_, i + 2, TdSpecialTeams));
        }
        r.Add(QStringLiteral("2 Point Conversion"), TwoPointRushCatch(6));
        r.Add(QStringLiteral("Blocked Kick"), QString::number(s_.SpecialTeamsBlockedKickPoints));
        r.Add(QStringLiteral("Returned Extra Point Attempt"),
              QString::number(s_.SpecialTeamsXpReturnPoints));
    }

    void Kicking(OptionRows& r) const {
        r.Section(QStringLiteral("Kicker Scoring"));
        r.Add(QStringLiteral("Extra Point Kicked"), QString::number(s_.ExtraPointPoints));
        r.Add(QStringLiteral("Extra Point Missed"), QString::number(s_.MissedExtraPointPoints));
        static const char* const tables[] = {"Made FGs", "Missed FGs", "# of  FGs", "FG Yardage"};
        // The kicker's four tables are distance types 0 to 3 in the TdKicker slot.
        for (int type = 0; type < 4; ++type) {
            r.Add(QString::fromLatin1(tables[type]), DistanceText(s_, type, TdKicker));
        }
    }

private:
    // Only the rush (kind 1) and catch (kind 2) values are shown for these slots; the pass value
    // (kind 0) is left out.
    QString TwoPointRushCatch(int slot) const {
        return QStringLiteral("Rush: %1, Catch: %2")
            .arg(At(s_.TwoPointTable, ScoringRules::TwoPointIndex(1, slot)))
            .arg(At(s_.TwoPointTable, ScoringRules::TwoPointIndex(2, slot)));
    }

    QString DefensiveStats(int slot, bool player) const {
        // Statistic order: fumble recoveries, interceptions, sacks, safeties,
        // tackles, assists, passes defended.
        static const char* const playerNames[] = {"Fumble Recovery", "Interception", "Half Sack",
                                                  "Safety",          "Tackle",       "Assist",
                                                  "Pass Defended"};
        static const char* const teamNames[] = {"Fumble Recovery", "Interception", "Sack",
                                                "Safety"};
        QStringList parts;
        // A player slot shows ScoringRules::DefensiveStats values named from the seven player
        // names; a team slot shows the first four with team names.
        const int count = player ? ScoringRules::DefensiveStats : 4;
        for (int i = 0; i < count; ++i) {
            parts << QString::fromLatin1(player ? playerNames[i] : teamNames[i]) +
                         QStringLiteral(": ") +
                         QString::number(
                             At(s_.DefensiveStatPoints, ScoringRules::DefensiveStatIndex(i, slot)));
        }
        return parts.join(QStringLiteral(", "));
    }

    static QString Subtract(int points, int increment) {
        return QStringLiteral("Subtract %1 point(s) for each %2").arg(points).arg(increment);
    }

    const LeagueOptions& o_;
    const ScoringRules& s_;
};

} // namespace

// Uses the US English locale so digits are grouped with commas whatever the system locale is:
// 1234567 gives "1,234,567".
QString GroupedWhole(int64_t value) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(value));
}

TransactionWeeks TransactionReportWeeks(const ReportRun& run) {
    const int week = run.Week;
    // 1 uses the range chosen for transactions, 2 runs from week 1 to the current week, and
    // anything else shows the current week only.
    switch (run.Options.Transactions) {
    case 1:
        return {run.Selections.FromWeek[PairTransactions], run.Selections.ToWeek[PairTransactions]};
    case 2:
        return {1, week};
    default:
        return {week, week};
    }
}

bool PrintTransactions(ReportRun& run) {
    League& league = run.Lg;
    const LeagueOptions& o = league.Options;
    // Every check here warns and returns false before any output is opened.
    if (!QFileInfo::exists(TransFilePath(league))) {
        Warn(run, "Transaction file not found! Transaction report not generated.");
        return false;
    }
    const TransactionWeeks weeks = TransactionReportWeeks(run);
    // Each end must be between 0 and LeagueWeeks, and From must not be after To. The checks run in
    // this order and stop at the first failure.
    if (weeks.From < 0 || weeks.From > LeagueWeeks) {
        Warn(run, "From Week must be in range of 0 - 21!");
        return false;
    }
    if (weeks.To < 0 || weeks.To > LeagueWeeks) {
        Warn(run, "To Week must be in range of 0 - 21!");
        return false;
    }
    if (weeks.From > weeks.To) {
        Warn(run, "Illegal week range for Transaction Report!");
        return false;
    }
    // A file that cannot be read has been reported by the reading.
    const std::optional<TransactionLists> lists = ReadTransFile(league, QStringLiteral("Reports"));
    if (!lists) {
        return false;
    }
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(league);
    if (!records) {
        return false;
    }
    ReportOutput& out = run.Output;
    // The title carries the label of the run's week, not the range, which goes in the subheading.
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - Transaction Report") + u'-' +
                LabelOf(o, run.Week);
    out.SubHeadings = {QStringLiteral(" Transaction Week Range:") + WeekText(weeks.From) +
                       QStringLiteral(" -") + WeekText(weeks.To)};
    if (!out.OpenPrinter()) {
        return false;
    }
    const int teams = TeamsOf(o);
    // Collects every listed team's filtered list so the league totals match the chosen weeks.
    TransactionLists chosen;
    GroupedTable table(run.Writer, ">~.5in|^.5in|>.75in|<5.25in", "Week|Paid|Amount|Transaction");
    for (int t = 1; t <= teams; ++t) {
        // A cancel stops before the next team and leaves out the league totals row.
        if (out.Cancel) {
            return true;
        }
        QList<CTransaction>& list = chosen[std::size_t(t - 1)];
        list = InWeeks((*lists)[std::size_t(t - 1)], weeks);
        // With the activity option on, teams with no transactions in range are left out; otherwise
        // they still print with their heading, totals and spacer.
        if (list.isEmpty() && run.Options.TransactionActivity()) {
            continue;
        }
        const TeamRecord& r = (*records)[std::size_t(t - 1)];
        table.Add(TransactionRows(r.TeamName.trimmed(), r.PrepayDeposit, list));
    }
    const LeagueTotals totals = LeagueTransactionTotals(chosen, teams);
    const ReportRow total =
        Spanning({QStringLiteral("League Totals  Paid: ") + FormatMoneyCurrency(totals.Paid) +
                  QStringLiteral("  Unpaid: ") + FormatMoneyCurrency(totals.Unpaid) +
                  QStringLiteral("  Total: ") + FormatMoneyCurrency(totals.Total)},
                 {4}, true);
    // The league totals go in as a final group that continues the same table.
    table.Add({total});
    return true;
}

bool PrintOwner(ReportRun& run) {
    League& league = run.Lg;
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(league);
    if (!records) {
        return false;
    }
    ReportOutput& out = run.Output;
    out.Title = league.Options.LeagueName.trimmed() + QStringLiteral(" - Owner Report");
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    // The owner report uses table mode 7, which goes back to 4 when mode is destroyed on any
    // return.
    const TableMode mode(run.Writer, 7);
    GroupedTable table(run.Writer, "<2.5in|<2.5in|<2.5in",
                       "Fantasy Team|Name/Address|Phone/Email/etc.");
    // One group per team, so an owner's block is not split across pages when it fits.
    for (const TeamRecord& r : *records) {
        if (out.Cancel) {
            return true;
        }
        table.Add({OwnerRow(r)});
    }
    return true;
}

bool PrintSchedule(ReportRun& run) {
    League& league = run.Lg;
    const LeagueOptions& o = league.Options;
    const std::optional<std::vector<TeamRecord>> records = ReadRecords(league);
    if (!records) {
        return false;
    }
    ReportOutput& out = run.Output;
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - Schedule Report");
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    const ScheduleRows schedule(league, *records);
    GroupedTable table(run.Writer, "<~2in|<~1.75in|>.40in|^.40in|<~1.75in|>.40in|^.40in",
                       "Week|Visitor|Pts|W/L|Home|Pts|W/L");
    // Each week, with a spacer row added, is one group. The spacer is appended to the temporary
    // list that Week returns.
    for (int w = 1; w <= ScheduleWeekCount(o); ++w) {
        if (out.Cancel) {
            return true;
        }
        table.Add(schedule.Week(w) << BlankRow(7));
    }
    return true;
}

bool PrintLeagueOptions(ReportRun& run) {
    League& league = run.Lg;
    ReportOutput& out = run.Output;
    out.Title = league.Options.LeagueName.trimmed() + QStringLiteral(" - League Options Report");
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    // The options report uses table mode 9 until this function returns.
    const TableMode mode(run.Writer, 9);
    const OptionsReport report(league.Options);
    GroupedTable table(run.Writer, "<3in|<4in", "Option|Setting");
    using Part = void (OptionsReport::*)(OptionRows&) const;
    // Section order here is the order the report prints.
    static constexpr Part parts[] = {
        &OptionsReport::General,      &OptionsReport::Roster,        &OptionsReport::Lineups,
        &OptionsReport::Draft,        &OptionsReport::Combine,       &OptionsReport::OffensePlayer,
        &OptionsReport::OffenseTeam,  &OptionsReport::DefensePlayer, &OptionsReport::DefenseTeam,
        &OptionsReport::SpecialTeams, &OptionsReport::Kicking};
    OptionRows rows;
    // Cancel is checked before each section, and each section is added as one group.
    for (const Part part : parts) {
        if (out.Cancel) {
            return true;
        }
        (report.*part)(rows);
        table.Add(rows.Take());
    }
    return true;
}

} // namespace kvl
