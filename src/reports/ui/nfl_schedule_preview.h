#pragma once

#include "reports/report_output.h"

#include <functional>

class QWidget;

namespace kvl {

class FullScreen;
class League;
class ReportWriter;
class Session;

using ExportDialogFunction =
    std::function<bool(const ExportDefaults& defaults, ExportChoice& choice)>;

// Prints the NFL weekly schedule into `writer` and makes the preview that
// shows it. The "Report Export" dialog is asked only while a league is open
// (over `mainWindow`); `exportDialog` stands in for it when given. Nullptr
// when nothing was printed: the schedule file is missing (its message
// shown), the export was cancelled, or the file could not be written.
FullScreen* NflSchedulePreview(Session& session, League& league, ReportWriter& writer,
                               QWidget* mainWindow, const ExportDialogFunction& exportDialog = {});

} // namespace kvl
