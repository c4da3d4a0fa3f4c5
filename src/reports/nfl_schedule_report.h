#pragma once

#include <QString>

namespace kvl {

class ReportOutput;
class ReportWriter;
class Session;

inline constexpr const char* NflScheduleTitle = "NFL Schedule";
inline constexpr const char* NflScheduleMessageTitle = "Schedule";

// The body font of the printed schedule: "Courier New" when it resolves to
// a fixed-pitch face, otherwise the system's fixed-pitch family.
QString NflScheduleFontName();

// Prints WEEKSCHD.TXT of the program folder as nine two-week tables. True
// when it opened output (the caller ends and finishes the document unless
// the run was cancelled); false, with the message shown, when the file is
// missing, or when the export was cancelled.
bool PrintNflSchedule(Session& session, ReportOutput& output, ReportWriter& writer);

// The whole run: the procedure, then ending and finishing the document.
// True when the document was made and its file, if any, written.
bool RunNflSchedule(Session& session, ReportOutput& output, ReportWriter& writer);

} // namespace kvl
