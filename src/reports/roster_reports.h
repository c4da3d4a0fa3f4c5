#pragma once

namespace kvl {

struct ReportRun;

// The week's rosters, by fantasy team or by NFL team, with the optional
// opponent, year-to-date points and salary columns. True when it opened
// output.
bool PrintTeamRoster(ReportRun& run);

// The week's starting lineups, the two teams of each game side by side or
// grouped by NFL team. Asks before printing illegal lineups; false when it
// opened no output.
bool PrintLineups(ReportRun& run);

} // namespace kvl
