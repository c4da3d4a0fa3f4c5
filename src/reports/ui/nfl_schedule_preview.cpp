/*
 * Builds a ReportOutput over the writer and gives it the caller's export dialog, or else a modal
 * Report Export screen. It prints the NFL schedule through that output. On success it returns a
 * new preview screen, which the caller receives, showing the document along with the files it can
 * mail.
 */
#include "reports/ui/nfl_schedule_preview.h"

#include "league/league.h"
#include "program/ui/screen_context.h"
#include "reports/nfl_schedule_report.h"
#include "reports/owner_email.h"
#include "reports/ui/report_export_screen.h"
#include "reports/ui/report_preview_screen.h"

namespace kvl {

FullScreen* NflSchedulePreview(Session& session, League& league, ReportWriter& writer,
                               QWidget* mainWindow, const ExportDialogFunction& exportDialog) {
    // Only an open league is passed on; with a closed league both the output and the preview get
    // null.
    League* open = league.IsOpen() ? &league : nullptr;
    ReportOutput output(session, writer, open);
    output.ExportDialog =
        exportDialog
            ? exportDialog
            : [&session, mainWindow](const ExportDefaults&, ExportChoice& choice) {
                  // The lambda captures the session by reference and so must not outlive it; each
                  // run opens a fresh dialog seeded from the given choice.
                  return ReportExportScreen::Run(ScreenContextOf(session), mainWindow, choice,
                                                 session.Settings.SuppressOverwriteWarning);
              };
    if (!RunNflSchedule(session, output, writer)) {
        return nullptr;
    }
    auto* preview = new ReportPreviewScreen(ScreenContextOf(session), session, writer, open);
    preview->ShowDocument();
    preview->SetEmailFiles(ReportCanBeMailed(session, output), output.OutputFiles());
    return preview;
}

} // namespace kvl
