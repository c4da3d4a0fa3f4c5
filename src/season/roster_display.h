#pragma once

#include "league/league_options.h"
#include "league/schedule_draft.h"
#include "season/rosters_lineups.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace kvl {

// One counter box under the roster: what it shows, whether it is outside its
// limits (shown red) and its tooltip.
struct LineupCounter {
    QString Text;
    bool OutOfLimits = false;
    QString Tip;
};

// The eleven position counters, then reserves, then starters. With flex the
// tight-end counter is blank and never out of its limits.
std::array<LineupCounter, LineupPositions + 2> LineupCounters(const LeagueOptions& options,
                                                              const LineupCounts& counts);

// "Cap Limit: $...   Current Cap: $...    Over by $..." (or "Under by").
QString SalaryCapLine(const LeagueOptions& options, int64_t currentTotalHundredths);

// Whether the week is played head to head (won-lost standings or a playoff
// week); the opponent label is hidden otherwise.
bool PlaysHeadToHead(const LeagueOptions& options, int week);
// "Opponent: Name", "Opponent: BYE", and "Opponent (2): Name" in a
// double-header week; empty when the label is hidden.
QString OpponentLabel(const LeagueOptions& options, const LeagueSchedule& schedule,
                      const std::array<QString, MaxTeams>& teamNames, int team, int week, int game);

// One row of the roster list before it is ordered.
struct RosterRow {
    int Slot = 0;
    QString Position;
    QString Name;
};
// Slots in the order the roster list shows them: by position (QB first, DB
// last, unknown codes after) and name when the league sorts by position,
// else in slot order.
QList<int> RosterDisplayOrder(const LeagueOptions& options, QList<RosterRow> rows);

} // namespace kvl
