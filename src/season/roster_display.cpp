/*
 * Turns league options and lineup, salary and schedule data into what the roster screen shows:
 * position and total counters with their limits, the salary cap summary, the opponent label and
 * the order of the roster rows. Each function reads only what it is passed. The opponent label
 * relies on the schedule's matchup lookup, and team names are indexed from team 1.
 */
#include "season/roster_display.h"

#include "platform/numbers.h"

#include <algorithm>

namespace kvl {

std::array<LineupCounter, LineupPositions + 2> LineupCounters(const LeagueOptions& options,
                                                              const LineupCounts& counts) {
    std::array<LineupCounter, LineupPositions + 2> boxes;
    const bool flex = options.FlexTeWr != 0;
    for (int p = 0; p < LineupPositions; ++p) {
        LineupCounter& box = boxes[std::size_t(p)];
        const int low = options.LineupMin[std::size_t(p)];
        const int high = options.LineupMax[std::size_t(p)];
        box.Tip = QStringLiteral("Min") + Str(int64_t(low)) + QStringLiteral("  Max") +
                  Str(int64_t(high));
        // The tip is set before this skip, so under flex the tight-end box keeps its Min/Max
        // tooltip while its text stays empty and it is never out of limits; tight ends are then
        // counted as wide receivers.
        if (flex && p == TePosition) {
            continue;
        }
        const int count = counts.Starters[std::size_t(p)];
        box.Text = QString::number(count);
        box.OutOfLimits = count < low || count > high;
    }
    // Box LineupPositions holds reserves and the next one holds the starter total. Unlike
    // positions, each must match the league figure exactly, so 3 reserves against 4 required is
    // out of limits.
    const std::pair<int, int> totals[] = {{counts.Reserves, options.Reserves},
                                          {counts.StarterTotal, options.StarterTotal}};
    for (int i = 0; i < 2; ++i) {
        LineupCounter& box = boxes[std::size_t(LineupPositions + i)];
        box.Text = QString::number(totals[i].first);
        box.OutOfLimits = totals[i].first != totals[i].second;
        box.Tip = QStringLiteral("Total") + Str(int64_t(totals[i].second));
    }
    return boxes;
}

QString SalaryCapLine(const LeagueOptions& options, int64_t currentTotalHundredths) {
    // The sign of the difference picks the wording and its absolute value is shown, so being
    // exactly at the cap reads as under by zero.
    const int64_t difference = currentTotalHundredths - options.SalaryCapAmount;
    return QStringLiteral("Cap Limit: ") + FormatMoneyHundredths(options.SalaryCapAmount) +
           QStringLiteral("   Current Cap: ") + FormatMoneyHundredths(currentTotalHundredths) +
           (difference > 0 ? QStringLiteral("    Over by ") : QStringLiteral("    Under by ")) +
           FormatMoneyHundredths(difference > 0 ? difference : -difference);
}

bool PlaysHeadToHead(const LeagueOptions& options, int week) {
    return options.StandingsSort == 0 || week > options.RegularWeeks;
}

QString OpponentLabel(const LeagueOptions& options, const LeagueSchedule& schedule,
                      const std::array<QString, MaxTeams>& teamNames, int team, int week,
                      int game) {
    if (!PlaysHeadToHead(options, week)) {
        return {};
    }
    const bool doubleHeader = IsWeekDoubleHeader(options, schedule, week);
    // Outside a double-header week the first game is always looked up, whatever game was asked
    // for.
    const int shown = doubleHeader ? game : 1;
    const QString label =
        doubleHeader ? QStringLiteral("Opponent (") + QString::number(shown) + QStringLiteral("): ")
                     : QStringLiteral("Opponent: ");
    const int opponent = FindMatchup(options, schedule, team, week, shown).Opponent;
    if (opponent == LeagueSchedule::Bye) {
        return label + QStringLiteral("BYE");
    }
    if (opponent < 1 || opponent > MaxTeams) {
        return label + QStringLiteral("no schedule"); // no game set for this week yet
    }
    return label + teamNames[std::size_t(opponent - 1)].trimmed();
}

QList<int> RosterDisplayOrder(const LeagueOptions& options, QList<RosterRow> rows) {
    std::stable_sort(rows.begin(), rows.end(), [&](const RosterRow& a, const RosterRow& b) {
        if (options.RosterSortByPosition == 0) {
            return a.Slot < b.Slot;
        }
        const int pa = PositionIndex(a.Position, false);
        const int pb = PositionIndex(b.Position, false);
        // Unknown position codes sort after every lineup position; players at the same position
        // are ordered by trimmed name, ignoring case.
        const int ka = pa < 0 ? LineupPositions : pa;
        const int kb = pb < 0 ? LineupPositions : pb;
        if (ka != kb) {
            return ka < kb;
        }
        return a.Name.trimmed().compare(b.Name.trimmed(), Qt::CaseInsensitive) < 0;
    });
    QList<int> order;
    for (const RosterRow& row : rows) {
        order.append(row.Slot);
    }
    return order;
}

} // namespace kvl
