#pragma once

namespace kvl {

struct ReportRun;

// Each team's starters of a completed week beside the best lineup its
// roster allowed, with the week's and the year's efficiency.
bool PrintCoachingEffeciency(ReportRun& run);

// Fantasy points week by week through the reporting week, for every rostered
// player of every team or for the players chosen. Landscape.
bool PrintYTDFantasy(ReportRun& run);

} // namespace kvl
