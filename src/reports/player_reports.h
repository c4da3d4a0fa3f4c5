#pragma once

namespace kvl {

struct ReportRun;

// The reports about NFL players rather than fantasy games: the scoring
// leaders by position, the free agents still to be had, the statistics
// averages of the rostered players and the starters' points to date. Each
// returns true when it opened output; a failed check shows its message and
// opens nothing.
bool PrintLeaders(ReportRun& run);
bool PrintFreeAgents(ReportRun& run);
bool PrintAverages(ReportRun& run);
bool PrintYTDStarterPoints(ReportRun& run);

} // namespace kvl
