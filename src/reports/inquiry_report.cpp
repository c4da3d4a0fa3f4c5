/*
 * Runs the stats inquiry and prints its rows as a report. The session's message title is switched
 * to the inquiry's for the whole run and put back before every return. The inquiry is given a
 * cancel check that also honours the output's Cancel flag. A cancel, or any message the inquiry
 * returns, is shown and ends the run before output opens. Otherwise the printer is opened with an
 * export dialog that sees slash-normalized paths, the rows are written as one table, and the
 * document is either ended or cancelled.
 */
#include "reports/inquiry_report.h"

#include "platform/error_report.h"
#include "platform/prompter.h"
#include "program/session.h"
#include "reports/report_output.h"
#include "reports/report_parts.h"

namespace kvl {

namespace {

// Team rows become a single cell spanning all InquiryColumns and are flagged as a header so they
// print shaded; other rows keep their cells as given.
ReportRow RowOf(const InquiryRow& row) {
    ReportRow r;
    r.Cells = row.Cells;
    if (row.RowType == InquiryRow::Type::Team) {
        r.Spans = {InquiryColumns};
        r.Header = true; // shaded
    }
    return r;
}

// A memorized inquiry's export line may come from a machine that writes its
// paths with "\".
ExportDefaults WithSlashes(ExportDefaults d) {
    // Every backslash in the four export paths is turned into a forward slash.
    for (QString* path : {&d.HtmlFile, &d.VsdFile, &d.RtfFile, &d.PdfFile}) {
        path->replace(u'\\', u'/');
    }
    return d;
}

} // namespace

InquiryReportResult PrintInquiryReport(InquiryReportRun& run) {
    InquiryReportResult result;
    const QString savedTitle = run.Sess.MessageTitle;
    run.Sess.MessageTitle = QString::fromLatin1(InquiryProgramTitle);
    // restore is called before each return, so the session title never keeps the inquiry's text
    // after this function.
    const auto restore = [&]() { run.Sess.MessageTitle = savedTitle; };

    run.Output.Kind = ReportKindInquiry;
    run.Output.Cancel = false;
    run.Output.Landscape = false;
    InquiryCallbacks callbacks = run.Callbacks;
    const auto askCancel = callbacks.Canceled;
    // The copy's cancel check returns true when the output has been cancelled or when the caller's
    // own check, if set, says so.
    callbacks.Canceled = [&run, askCancel]() {
        return run.Output.Cancel || (askCancel && askCancel());
    };
    result.Inquiry = RunInquiry(run.Selections, run.Players, run.Lg, callbacks);
    if (result.Inquiry.Canceled) {
        run.Sess.Prompts().Show(result.Inquiry.Message, QString::fromLatin1(InquiryCanceledTitle),
                                MessageIcon::Information);
        restore();
        return result;
    }
    // A message without a cancel, such as a failed check or no player found, also ends the run
    // with nothing written.
    if (!result.Inquiry.Message.isEmpty()) {
        run.Sess.Prompts().Show(result.Inquiry.Message, run.Sess.MessageTitle,
                                MessageIcon::Information);
        restore();
        return result;
    }

    run.Output.Title = QString::fromLatin1(InquiryTitle);
    run.Output.SubHeadings = {InquiryHeaderLines()[0], InquiryHeaderLines()[1],
                              InquiryHeaderLines()[2], QString()};
    const auto dialog = run.Output.ExportDialog;
    // The wrapper fills the choice with the fixed paths before handing it to the caller's dialog,
    // and reports false when no dialog was set.
    run.Output.ExportDialog = [dialog](const ExportDefaults& defaults, ExportChoice& choice) {
        const ExportDefaults fixed = WithSlashes(defaults);
        choice.HtmlFile = fixed.HtmlFile;
        choice.VsdFile = fixed.VsdFile;
        choice.RtfFile = fixed.RtfFile;
        choice.PdfFile = fixed.PdfFile;
        return dialog && dialog(fixed, choice);
    };
    const bool opened = run.Output.OpenPrinter();
    // The wrapper is only for this OpenPrinter call; the caller's dialog is put back whether or
    // not opening succeeded.
    run.Output.ExportDialog = dialog;
    if (!opened) {
        restore();
        return result;
    }
    result.Opened = true;
    run.Writer.SetAlign(ReportAlign::Body);
    run.Writer.Write(QStringLiteral("\n"));

    QList<ReportRow> rows;
    rows.reserve(qsizetype(result.Inquiry.Rows.size()));
    for (const InquiryRow& row : result.Inquiry.Rows) {
        rows << RowOf(row);
    }
    // A table that cannot be laid out is reported, but the run still goes on to end or cancel the
    // document.
    if (!run.Writer.AddTable(report::Format(InquiryColumnFormat),
                             report::Header(InquiryColumnHeader), rows)) {
        ErrMsg(run.Sess.Errors(), QStringLiteral("Inquiry"), ErrPathFileAccess,
               QStringLiteral("GenerateInquiry: the report's table could not be laid out"));
    }
    // A cancel made while writing discards the run and leaves Finished false.
    if (run.Output.Cancel) {
        run.Output.CancelRun();
        run.Sess.Prompts().Show(QString::fromLatin1(InquiryCanceledMessage),
                                QString::fromLatin1(InquiryCanceledTitle),
                                MessageIcon::Information);
    } else {
        result.Finished = run.Output.EndReport();
    }
    restore();
    return result;
}

} // namespace kvl
