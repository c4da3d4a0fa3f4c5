#pragma once

#include "platform/report/paginator.h"
#include "program/session.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kvl {

class League;

// Which report a run makes; 0-15 are the catalogue reports.
enum ReportKind : int {
    ReportKindStream = 16,
    ReportKindPageSetup = 17,
    ReportKindInquiry = 18,
    ReportKindNflSchedule = 20,
    ReportKindSample = 21,
};
inline constexpr int kReportDefaultKinds = 21; // kinds 0-20 have a line in RPTDFLT.INI

enum class OutputTarget : int { None = 0, Html = 1, Rtf = 2, Vsd = 3, Pdf = 4 };

// The export a file's name asks for: .pdf, .htm or .html, .rtf, .vsd (any
// case); None for any other name.
OutputTarget OutputTargetOfFile(const QString& path);

// One export-defaults line: "html|vsd|rtf|target|pdf".
struct ExportDefaults {
    QString HtmlFile;
    QString VsdFile;
    QString RtfFile;
    OutputTarget Target = OutputTarget::None;
    QString PdfFile;
};
ExportDefaults ParseExportDefaults(const QString& line);
QString FormatExportDefaults(const ExportDefaults& defaults);

// Writes the league's export-default lines back to its RPTDFLT.INI.
bool UpdateReportDefaults(const QString& leagueFolderPath, const QStringList& lines,
                          ErrorSink& errors);
// Replaces the second line of a stream file, keeping every other line.
bool SaveStreamExportDefaults(const QString& streamPath, const QString& line, QString* error);

// "RRGGBB" of a 0x00BBGGRR colour.
QString ColorToHtmlHex(BgrColor color);

// What the "Report Export" dialog hands back.
struct ExportChoice {
    OutputTarget Target = OutputTarget::None;
    QString HtmlFile;
    QString VsdFile;
    QString RtfFile;
    QString PdfFile;
    QString WordProcessor;
    bool AutoStart = false;
    QString ChosenFile() const;
};

// The dialog's OK checks: a name is given, its folder exists (for every
// kind of file), the word processor is named when it is to start, and an
// existing file may be overwritten. Shows the message and returns false to
// keep the dialog open.
bool CheckExportChoice(const ExportChoice& choice, Prompter& prompts, bool suppressOverwrite);

// The header or footer part as typed, without the reserved "|"; shows the
// message when one had to go.
QString RemoveHeaderBar(const QString& part, Prompter& prompts);

inline constexpr const char* kPagedNavigationTemplate =
    "<p style=\"background-color:#000099\";>"
    "<font face=Wingdings size=2 color=#99CCFF><b> <a%s style=\"color:#99CCFF\">\u00e7\u00e7</a> "
    "<a%s style=\"color:#99CCFF\">\u00e7</a> </b></font>"
    "<font face=Tahoma size=2 color=#99CCFF>|<b>&nbsp;&nbsp;&nbsp;&nbsp;Page %d of "
    "%d&nbsp;&nbsp;&nbsp;&nbsp;</b>|</font>"
    "<font face=Wingdings size=2 color=#99CCFF><b> <a%s style=\"color:#99CCFF\">\u00e8</a> "
    "<a%s style=\"color:#99CCFF\">\u00e8\u00e8</a> </b></font>"
    "</p>";

// The output layer of one run: a report, or all reports of a stream,
// written into one document.
class ReportOutput {
public:
    ReportOutput(Session& session, ReportWriter& writer, League* league = nullptr);
    ~ReportOutput();
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    // Shows the "Report Export" dialog for the defaults line given; false
    // when the user cancels. The screen sets it; kvlbatch and tests give
    // their own.
    std::function<bool(const ExportDefaults& defaults, ExportChoice& choice)> ExportDialog;
    // Whether the choice made becomes the report's export defaults; a file
    // named on kvlbatch's command line does not.
    bool RememberChoice = true;

    // Run state.
    int Kind = 0;
    QString Title;
    std::array<QString, 4> SubHeadings;
    bool Cancel = false;
    bool HeadingPrinted = false;
    bool StreamRunning = false;
    bool StreamMultiLeague = false;
    // The report's pages are landscape: a procedure sets it before
    // OpenPrinter; every run of a report starts portrait.
    bool Landscape = false;
    bool PagedHtml = false;
    QString StreamPath; // the running stream's file, or the inquiry's
    int StreamReportNumber = 1;
    QStringList StreamReportNames;
    // The e-mail subject a stream run leaves: week + " Week " + description.
    QString EmailSubject;
    OutputTarget Target = OutputTarget::None;
    ExportChoice Choice;

    // Shows the "Report Export" dialog for the run's defaults line and keeps
    // the choice; false (and the cancel flag set) when the user cancels. A
    // stream asks once before its first report.
    bool AskExport();
    // Begins output for one report; false when the run is cancelled.
    bool OpenPrinter();
    void PrintHeading();
    void PageEject();
    void WriteReportLine(const QString& line);
    void HTMLHeader();
    void HtmlReportAnchor();
    void HtmlBackToTop();
    void UpdatePrinterStuff();
    // Header and footer from the page setup settings.
    void ApplyPageSetup();
    // Ends the document and the export, then finishes: the usual close of
    // a run that was not cancelled.
    bool EndReport();
    // Saves or converts the document, recolours HTML, starts the word
    // processor. False when the output could not be made.
    bool FinishReport();
    // The bye-week footnote at the end of a weekly report, in body alignment.
    void ByeWeekFooter(const QStringList& footerLines);
    // Stops a run the user cancelled: the export is dropped unwritten.
    void CancelRun();
    // A print failure reported by the printer.
    void PrintError(int code, const QString& description, bool userAbort);

    // What the last run wrote; e-mail is offered only when it succeeded.
    const QStringList& OutputFiles() const { return outputFiles_; }
    bool OutputFailed() const { return outputFailed_; }
    bool CanEmail() const;

private:
    QString DefaultsLine() const;
    void StoreChoice();
    void RecordFailure(const QString& procedure, const QString& why);
    bool RecolourHtml(const QStringList& files);

    Session& session_;
    ReportWriter& writer_;
    League* league_;
    QStringList outputFiles_;
    bool outputFailed_ = false;
};

// Opens a saved report into the writer: a ".vsd" document as it was saved,
// any other file read as HTML into a new document. False with the reason
// when the file cannot be read or is not a report document.
bool OpenSavedReport(const QString& path, ReportWriter& writer, QString* error);

// Stores the league's "zip the report before mailing" flag.
bool StoreZipExport(League& league, bool zip);

// Opens SAMPLE.VSD from the program folder into the writer; false (with the
// message shown) when it is missing or cannot be read.
bool OpenSampleReports(Session& session, ReportWriter& writer);

} // namespace kvl
