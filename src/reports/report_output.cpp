/*
 * Decides where a report's output goes and manages the start and end of each run. ReportOutput
 * takes the export choice from a dialog or from stored defaults, opens the writer for plain output
 * or for an HTML, RTF, VSD or PDF file, and writes the heading on each page. On EndReport it saves
 * or checks the output files. Export defaults are one '|'-separated line per report kind, kept in
 * the league's defaults file or, while a stream runs, as the stream file's second line.
 * OpenPrinter must come before the report body and EndReport after it. When OpenPrinter is called
 * with the writer already open, as in a stream, it starts a new page and heading instead of a new
 * document.
 */
#include "reports/report_output.h"

#include "league/league.h"
#include "platform/file_store.h"
#include "platform/report/html_writer.h"
#include "platform/report/painter.h"
#include "platform/report/vsd_file.h"
#include "platform/text_codec.h"
#include "reports/report_html_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kvl {

namespace {

QString Module() {
    return QStringLiteral("KVLBAS");
}

const QString kExportTitle = QStringLiteral("Report Export");

// The file is read as Windows-1252 with carriage returns removed, and a final newline does not add
// an empty last line. *ok only reports whether the file opened.
QStringList ReadLines(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok) {
        return {};
    }
    QString text = DecodeCp1252(file.readAll());
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n')) {
        lines.removeLast();
    }
    return lines;
}

bool WriteLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const QString& line : lines) {
        // Every line, the last included, ends in CR LF, and the whole file is written through
        // SaveFileAtomically.
        bytes += EncodeCp1252(line) + "\r\n";
    }
    return SaveFileAtomically(path, bytes, error);
}

// A file name the user typed: its folder must exist and the name must be a
// plain file name, not a folder.
bool IsUsableFilePath(const QString& path) {
    const QFileInfo info(path);
    return IsPlainFileName(info.fileName()) && info.absoluteDir().exists() && !info.isDir();
}

} // namespace

ExportDefaults ParseExportDefaults(const QString& line) {
    // The fields are HTML file, VSD file, RTF file, target number and PDF file. Missing fields
    // read as empty. A target that is missing, unreadable or outside 0-4 reads as None, so
    // "a.htm|||1" gives HtmlFile "a.htm" and the target with value 1.
    const QStringList f = line.split(u'|');
    ExportDefaults d;
    d.HtmlFile = f.value(0);
    d.VsdFile = f.value(1);
    d.RtfFile = f.value(2);
    d.PdfFile = f.value(4);
    bool ok = false;
    const int target = f.size() >= 4 ? f.at(3).trimmed().toInt(&ok) : 0;
    d.Target =
        ok && target >= 0 && target <= 4 ? static_cast<OutputTarget>(target) : OutputTarget::None;
    return d;
}

QString FormatExportDefaults(const ExportDefaults& d) {
    // Uses the same field order as ParseExportDefaults, with PDF last, so a line written here
    // reads back unchanged.
    return QStringList{d.HtmlFile, d.VsdFile, d.RtfFile,
                       QString::number(static_cast<int>(d.Target)), d.PdfFile}
        .join(u'|');
}

bool UpdateReportDefaults(const QString& leagueFolderPath, const QStringList& lines,
                          ErrorSink& errors) {
    QStringList out = lines;
    // The list is padded to one line per report kind so the file always has every kind's line.
    while (out.size() < kReportDefaultKinds) {
        out << QString();
    }
    QString why;
    const QString name = QString::fromLatin1(ReportDefaultsFileName);
    // An existing file is reused under whatever case its name has; only when none is found is the
    // exact name created in the league folder.
    QString path = FindFileNoCase(leagueFolderPath, name);
    if (path.isEmpty()) {
        path = leagueFolderPath + u'/' + name;
    }
    if (!WriteLines(path, out, &why)) {
        ErrMsg(errors, Module(), ErrPathFileAccess, why);
        return false;
    }
    return true;
}

bool SaveStreamExportDefaults(const QString& streamPath, const QString& line, QString* error) {
    bool ok = false;
    QStringList lines = ReadLines(streamPath, &ok);
    if (!ok) {
        if (error) {
            *error = QStringLiteral("cannot read %1").arg(streamPath);
        }
        return false;
    }
    // The stream file's second line holds the export defaults; a shorter file is padded with empty
    // lines first. A stream file that cannot be read is not created.
    while (lines.size() < 2) {
        lines << QString();
    }
    lines[1] = line;
    return WriteLines(streamPath, lines, error);
}

QString ColorToHtmlHex(BgrColor color) {
    // The stored BGR colour is turned into RGB, masked to 24 bits, and written as six upper-case
    // hex digits with leading zeros.
    return QStringLiteral("%1").arg(BgrToRgb(color) & 0xFFFFFF, 6, 16, QChar(u'0')).toUpper();
}

QString ExportChoice::ChosenFile() const {
    switch (Target) {
    case OutputTarget::Html:
        return HtmlFile;
    case OutputTarget::Rtf:
        return RtfFile;
    case OutputTarget::Vsd:
        return VsdFile;
    case OutputTarget::Pdf:
        return PdfFile;
    case OutputTarget::None:
        break;
    }
    return {};
}

// The checks run in order: a file name for the target, then a usable path, then a word processor
// when RTF should open one, then the overwrite question. The first failure shows its warning and
// returns false. With no target there is nothing to check. An existing file is accepted without
// asking when suppressOverwrite is set; otherwise the user's answer is returned.
bool CheckExportChoice(const ExportChoice& choice, Prompter& prompts, bool suppressOverwrite) {
    static const char* const kMissing[] = {
        nullptr, "Must supply a file name for the HTML web page!",
        "Must supply a file name for the RTF file!", "Must supply a file name for the VSD file!",
        "Must supply a file name for the PDF file!"};
    if (choice.Target == OutputTarget::None) {
        return true;
    }
    const QString file = choice.ChosenFile().trimmed();
    if (file.isEmpty()) {
        // The message is picked by the target's enum value, with slot 0 belonging to None, which
        // has already returned.
        prompts.Show(QString::fromLatin1(kMissing[static_cast<int>(choice.Target)]), kExportTitle,
                     MessageIcon::Warning);
        return false;
    }
    if (!IsUsableFilePath(file)) {
        prompts.Show(QStringLiteral("This is not a valid path and/or file name!"), kExportTitle,
                     MessageIcon::Warning);
        return false;
    }
    if (choice.Target == OutputTarget::Rtf && choice.AutoStart &&
        choice.WordProcessor.trimmed().isEmpty()) {
        prompts.Show(QStringLiteral("Word processor path is missing!"),
                     QStringLiteral("Word Processor"), MessageIcon::Warning);
        return false;
    }
    if (QFileInfo::exists(file) && !suppressOverwrite) {
        return prompts.Confirm(QStringLiteral("This file already exists. Overwrite file?\n\n"
                                              "Note that this message can be suppressed in "
                                              "System Options."),
                               QStringLiteral("File Exists"));
    }
    return true;
}

QString RemoveHeaderBar(const QString& part, Prompter& prompts) {
    // The page setup joins header and footer parts with '|', so a '|' typed inside a part is
    // removed after the warning.
    if (!part.contains(u'|')) {
        return part;
    }
    prompts.Show(QStringLiteral("The '|' character is a special character and can NOT be used in "
                                "header / footer information!"),
                 QString(), MessageIcon::Warning);
    QString clean = part;
    clean.remove(u'|');
    return clean;
}

ReportOutput::ReportOutput(Session& session, ReportWriter& writer, League* league)
    : session_(session), writer_(writer), league_(league) {
    // HeadingPrinted lets a heading that OpenPrinter writes itself stand for one page event: the
    // next event only clears the flag, and later events print the heading.
    writer_.NewPageEvent = [this](int) {
        if (HeadingPrinted) {
            HeadingPrinted = false;
        } else {
            PrintHeading();
        }
    };
}

ReportOutput::~ReportOutput() {
    // The page event captures `this`, so it is cleared before the writer can outlive this object.
    writer_.NewPageEvent = nullptr;
}

void ReportOutput::ByeWeekFooter(const QStringList& footerLines) {
    writer_.SetAlign(ReportAlign::Body);
    for (const QString& line : footerLines) {
        writer_.Write(u'\n' + line + u'\n');
    }
}

void ReportOutput::CancelRun() {
    // Cancel is set before the export is abandoned and the document ended.
    Cancel = true;
    writer_.AbandonExport();
    writer_.EndDoc();
}

QString ReportOutput::DefaultsLine() const {
    // While a stream runs, or for an inquiry that has a stream path, the defaults are the stream
    // file's second line, which is empty when the file cannot be read. Otherwise they are the
    // league's line for this kind, which is empty with no league or no such entry.
    if (StreamRunning || (Kind == ReportKindInquiry && !StreamPath.isEmpty())) {
        bool ok = false;
        return ReadLines(StreamPath, &ok).value(1);
    }
    return league_ ? league_->ExportDefaults.value(Kind) : QString();
}

void ReportOutput::StoreChoice() {
    ProgramSettings& s = session_.Settings;
    s.WordProcessor = Choice.WordProcessor;
    s.AutoOpenWordProcessor = Choice.AutoStart;
    const QString line = FormatExportDefaults(
        {Choice.HtmlFile, Choice.VsdFile, Choice.RtfFile, Choice.Target, Choice.PdfFile});
    // The same test as DefaultsLine, so defaults are saved to the place they are read from. A
    // failed stream save is reported but does not stop the run.
    if (StreamRunning || (Kind == ReportKindInquiry && !StreamPath.isEmpty())) {
        QString why;
        if (!SaveStreamExportDefaults(StreamPath, line, &why)) {
            ErrMsg(session_.Errors(), Module(), ErrPathFileAccess, why);
        }
        return;
    }
    // League defaults are stored only for an open league and a kind below kReportDefaultKinds,
    // with the list grown to reach that kind before it is rewritten to disk.
    if (league_ && league_->IsOpen() && Kind >= 0 && Kind < kReportDefaultKinds) {
        while (league_->ExportDefaults.size() <= Kind) {
            league_->ExportDefaults << QString();
        }
        league_->ExportDefaults[Kind] = line;
        UpdateReportDefaults(league_->FolderPath(), league_->ExportDefaults, session_.Errors());
    }
}

bool ReportOutput::AskExport() {
    const ExportDefaults defaults = ParseExportDefaults(DefaultsLine());
    // The choice is seeded from the stored defaults for file names and target, and from the
    // program settings for the word processor.
    Choice = ExportChoice{defaults.Target,
                          defaults.HtmlFile,
                          defaults.VsdFile,
                          defaults.RtfFile,
                          defaults.PdfFile,
                          session_.Settings.WordProcessor,
                          session_.Settings.AutoOpenWordProcessor};
    // With no dialog set, or with the dialog declined, the run is cancelled.
    if (!ExportDialog || !ExportDialog(defaults, Choice)) {
        Cancel = true;
        return false;
    }
    if (RememberChoice) {
        StoreChoice();
    }
    return true;
}

bool ReportOutput::OpenPrinter() {
    // Later reports of a stream write into the open document: the anchor comes first, and
    // HeadingPrinted keeps the page event for NewPage from printing a second heading.
    if (writer_.IsOpen()) {
        HtmlReportAnchor();
        HeadingPrinted = true;
        // Each report of a stream lies its own way, from its first page on.
        writer_.SetLandscape(Landscape);
        writer_.NewPage();
        PrintHeading();
        return true;
    }
    // A new run clears the cancel flag and the output list of the previous run.
    Cancel = false;
    outputFiles_.clear();
    outputFailed_ = false;
    const bool leagueOpen = league_ && league_->IsOpen();
    // The dialog is skipped while a stream runs and for the NFL schedule with no open league;
    // Choice then keeps whatever it already holds.
    if (!StreamRunning && !(Kind == ReportKindNflSchedule && !leagueOpen) && !AskExport()) {
        return false;
    }
    Target = Choice.Target;
    // Whatever an earlier, unfinished run left is not this run's file.
    writer_.AbandonExport();
    if (Target == OutputTarget::Html) {
        writer_.SetExportFile(
            Choice.HtmlFile, PagedHtml ? HtmlExportMode::Paged : HtmlExportMode::SingleFile,
            PagedHtml ? QStringList{QString::fromUtf8(kPagedNavigationTemplate),
                                    QStringLiteral("<br><br>") +
                                        QString::fromUtf8(kPagedNavigationTemplate)}
                      : QStringList{});
    } else if (Target == OutputTarget::Rtf) {
        writer_.SetExportFile(Choice.RtfFile);
    }
    writer_.Clear();
    writer_.Title = Title;
    writer_.Created = session_.Svc().Time.Now();
    // Kinds above 19 keep the writer's current look and page setup.
    if (Kind <= 19) {
        UpdatePrinterStuff();
    }
    // Set just before StartDoc so the page event for the first page is consumed, and the heading
    // at the end of this method is the only one on that page.
    HeadingPrinted = true;
    writer_.SetLandscape(Landscape);
    writer_.StartDoc();
    const QString image = session_.Settings.HtmlBackground.trimmed();
    if (Target == OutputTarget::Html && !image.isEmpty()) {
        writer_.RawHtml(QStringLiteral("<body background=\"") +
                        HtmlEscape(QFileInfo(image).fileName()) +
                        QStringLiteral("\" bgproperties=fixed>"));
    }
    // The stream's table of contents and first anchor are written only into single-file HTML for a
    // stream of one league.
    if (Target == OutputTarget::Html && !PagedHtml && StreamRunning && !StreamMultiLeague) {
        HTMLHeader();
        HtmlReportAnchor();
    }
    PrintHeading();
    return true;
}

void ReportOutput::PrintHeading() {
    writer_.SetBold(true);
    writer_.SetAlign(ReportAlign::Title);
    writer_.Write(Title + u'\n');
    writer_.SetAlign(ReportAlign::Body);
    writer_.Write(QStringLiteral("\n"));
    writer_.SetBold(false);
    // Subheadings stop at the first empty line, so entries after an empty one are never printed.
    for (const QString& line : SubHeadings) {
        if (line.isEmpty()) {
            break;
        }
        writer_.SetAlign(ReportAlign::Body);
        writer_.Write(line + u'\n');
    }
    writer_.SetBold(false);
}

void ReportOutput::PageEject() {
    // A form feed character is written as the page break.
    writer_.Write(QString(QChar(12)));
}

void ReportOutput::WriteReportLine(const QString& line) {
    // In the NFL schedule, lines naming a week or a game day are bold and all others are not.
    if (Kind == ReportKindNflSchedule) {
        static const QRegularExpression days(
            QStringLiteral("Week|Thursday|Sunday|Monday|Saturday"));
        writer_.SetBold(line.contains(days));
    }
    // A line that is only a form feed is written without a newline, so the break adds no blank
    // line.
    writer_.Write(line == QString(QChar(12)) ? line : line + u'\n');
}

void ReportOutput::HTMLHeader() {
    if (StreamReportNames.isEmpty()) {
        return;
    }
    QString links;
    // The links are numbered from 1 to match the anchors from HtmlReportAnchor. The names
    // "Standings" and "Schedule" give `<a href="#Report1">Standings</a> ,  <a
    // href="#Report2">Schedule</a> `.
    for (int n = 1; n <= StreamReportNames.size(); ++n) {
        links += (n == 1 ? QStringLiteral("<a href=") : QStringLiteral(",  <a href=")) +
                 QStringLiteral("\"#Report%1\">").arg(n) + HtmlEscape(StreamReportNames.at(n - 1)) +
                 QStringLiteral("</a> ");
    }
    writer_.RawHtml(QStringLiteral("<BR><BR>"));
    writer_.RawHtml(QStringLiteral("<a name=\"TOP\"></a>"));
    writer_.RawHtml(links);
}

void ReportOutput::HtmlReportAnchor() {
    if (Target != OutputTarget::Html || !StreamRunning) {
        return;
    }
    // A rule separates each stream report from the one before it; the first report gets none.
    if (StreamReportNumber > 1) {
        writer_.RawHtml(QStringLiteral("<HR>"));
    }
    writer_.RawHtml(QStringLiteral("<a name=\"Report%1\"></a>").arg(StreamReportNumber));
}

void ReportOutput::HtmlBackToTop() {
    // Without a table of contents there is no top to go back to.
    if (Target == OutputTarget::Html && !PagedHtml && StreamRunning && !StreamMultiLeague &&
        !StreamReportNames.isEmpty()) {
        writer_.RawHtml(QStringLiteral("<BR>"));
        writer_.RawHtml(QStringLiteral("<a href=\"#TOP\">Back To Top</a>"));
    }
}

void ReportOutput::UpdatePrinterStuff() {
    const ProgramSettings& s = session_.Settings;
    ReportLook& look = writer_.Look;
    if (!s.ReportFontName.trimmed().isEmpty()) {
        look.FontName = s.ReportFontName.trimmed();
    }
    // A font size outside 1-99 falls back to 9. Both colours being 0 is taken as not set, so the
    // background becomes white rather than black.
    look.FontSize = s.ReportFontSize > 0 && s.ReportFontSize < 100 ? s.ReportFontSize : 9;
    look.TextColor = static_cast<BgrColor>(s.ReportTextColor) & 0xFFFFFF;
    look.BackColor = static_cast<BgrColor>(s.ReportBackColor) & 0xFFFFFF;
    if (s.ReportTextColor == 0 && s.ReportBackColor == 0) {
        look.BackColor = kWhite;
    }
    look.Border = BorderStyleFromIndex(s.ReportBorder);
    ApplyPageSetup();
}

void ReportOutput::ApplyPageSetup() {
    const ProgramSettings& s = session_.Settings;
    // Header and footer parts are joined with '|', which is why RemoveHeaderBar keeps that
    // character out of them.
    writer_.Header = QStringList(s.ReportHeader.begin(), s.ReportHeader.end()).join(u'|');
    writer_.Footer = QStringList(s.ReportFooter.begin(), s.ReportFooter.end()).join(u'|');
    writer_.Look.HeaderFontSize = writer_.Look.FontSize + 2;
    writer_.Look.HeaderBold = s.ReportBold;
    writer_.Look.HeaderItalic = s.ReportItalic;
    // The header is two sizes larger than the body text, and the footer two smaller but never
    // under 4.
    writer_.Look.FooterFontSize = std::max(4.0, writer_.Look.FontSize - 2);
}

bool ReportOutput::EndReport() {
    // The back-to-top link must go in before EndDoc closes the document; the export file is
    // cleared before the results are checked.
    HtmlBackToTop();
    writer_.EndDoc();
    writer_.SetExportFile(QString());
    return FinishReport();
}

void ReportOutput::RecordFailure(const QString& procedure, const QString& why) {
    outputFailed_ = true;
    outputFiles_.clear();
    ErrMsg(session_.Errors(), Module(), ErrPathFileAccess, procedure + QStringLiteral(": ") + why);
}

bool ReportOutput::FinishReport() {
    QString why;
    // The output list is rebuilt here, so CanEmail reflects only this run.
    outputFiles_.clear();
    outputFailed_ = false;
    // VSD and PDF files are written here from the finished pages, while HTML and RTF were written
    // by the writer, and only their result is checked. A success with no files still counts as a
    // failure.
    switch (Target) {
    case OutputTarget::Vsd:
        if (!SaveReportDocument(Choice.VsdFile, writer_.Pages(), &why)) {
            RecordFailure(QStringLiteral("FinishReport"), why);
            return false;
        }
        outputFiles_ << Choice.VsdFile;
        break;
    case OutputTarget::Pdf:
        if (!WriteReportPdf(writer_.Pages(), Choice.PdfFile, &why)) {
            RecordFailure(QStringLiteral("FinishReport"), why);
            return false;
        }
        outputFiles_ << Choice.PdfFile;
        break;
    case OutputTarget::Html:
    case OutputTarget::Rtf: {
        const ExportResult& result = writer_.LastExport();
        if (!result.Ok || result.Files.isEmpty()) {
            RecordFailure(QStringLiteral("FinishReport"),
                          result.Error.isEmpty() ? QStringLiteral("the export wrote no file")
                                                 : result.Error);
            return false;
        }
        outputFiles_ = result.Files;
        break;
    }
    case OutputTarget::None:
        break;
    }
    writer_.SetExportFile(QString());
    // HTML is rewritten only when the text colour is not black.
    if (Target == OutputTarget::Html && (writer_.Look.TextColor & 0xFFFFFF) != kBlack &&
        !RecolourHtml(outputFiles_)) {
        return false;
    }
    // A word processor that fails to start is only reported; the report itself still counts as
    // finished.
    if (Target == OutputTarget::Rtf && Choice.AutoStart &&
        !session_.Svc().Processes.Start(Choice.WordProcessor, {Choice.RtfFile})) {
        session_.Prompts().Show(QStringLiteral("Error executing word processor file ") +
                                    Choice.WordProcessor,
                                QStringLiteral("Word Processor"), MessageIcon::Error);
    }
    return true;
}

// Each output file is read as UTF-8, every " COLOR=#000000" is replaced with the report's text
// colour in any case, and the file is saved atomically. The first failure clears the output list
// through RecordFailure and stops.
bool ReportOutput::RecolourHtml(const QStringList& files) {
    static const QRegularExpression black(QStringLiteral(" COLOR=#000000"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString colour = QStringLiteral(" COLOR=#") + ColorToHtmlHex(writer_.Look.TextColor);
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            RecordFailure(QStringLiteral("FinishReport"), file.errorString());
            return false;
        }
        QString html = QString::fromUtf8(file.readAll());
        file.close();
        html.replace(black, colour);
        QString why;
        if (!SaveFileAtomically(path, html.toUtf8(), &why)) {
            RecordFailure(QStringLiteral("FinishReport"), why);
            return false;
        }
    }
    return true;
}

void ReportOutput::PrintError(int, const QString& description, bool userAbort) {
    // A user abort ends quietly, with no message and without setting Cancel here.
    if (userAbort) {
        return;
    }
    Cancel = true;
    session_.Prompts().Show(description + QStringLiteral(" - the current print job is canceled."),
                            QStringLiteral("Printer Problem"), MessageIcon::Error);
}

bool ReportOutput::CanEmail() const {
    // True only after a run to a file that produced files and has not failed since.
    return Target != OutputTarget::None && !outputFailed_ && !outputFiles_.isEmpty();
}

bool OpenSampleReports(Session& session, ReportWriter& writer) {
    const QString title = QStringLiteral("Sample Reports");
    // The sample is looked up in the program folder under any case of its name.
    const QString path = FindFileNoCase(session.ProgramFolder, QStringLiteral("SAMPLE.VSD"));
    if (path.isEmpty()) {
        session.Prompts().Show(
            QStringLiteral("Sample report file (SAMPLE.VSD) could not be found!"), title,
            MessageIcon::Warning);
        return false;
    }
    QString why;
    std::optional<ReportPages> pages = LoadReportDocument(path, &why);
    if (!pages) {
        session.Prompts().Show(
            QStringLiteral("Sample report file (SAMPLE.VSD) could not be read: ") + why, title,
            MessageIcon::Warning);
        return false;
    }
    pages->Title = title;
    writer.SetPages(std::move(*pages));
    writer.Title = title;
    return true;
}

bool OpenSavedReport(const QString& path, ReportWriter& writer, QString* error) {
    const QFileInfo info(path);
    // A .vsd file, in any case, loads as pages directly; any other file is read as HTML and
    // rendered into a new document.
    if (info.suffix().compare(QStringLiteral("vsd"), Qt::CaseInsensitive) == 0) {
        std::optional<ReportPages> pages = LoadReportDocument(path, error);
        if (!pages) {
            return false;
        }
        writer.SetPages(std::move(*pages));
        writer.Title = writer.Pages().Title;
        return true;
    }
    // HTML files over 32 MiB are refused before they are read.
    constexpr qint64 kMaxHtml = 32LL * 1024 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHtml) {
        if (error) {
            *error = file.isOpen() ? QStringLiteral("the file is too large") : file.errorString();
        }
        return false;
    }
    const QByteArray bytes = file.readAll();
    QString html = QString::fromUtf8(bytes);
    // Any replacement character after the UTF-8 decode sends the whole file through Windows-1252
    // instead.
    if (html.contains(QChar::ReplacementCharacter)) {
        // Not UTF-8: pages from elsewhere are mostly in the Windows code page.
        html = DecodeCp1252(bytes);
    }
    // A page read from a file has no report heading of its own.
    auto event = std::exchange(writer.NewPageEvent, nullptr);
    writer.Clear();
    writer.Title = info.fileName();
    writer.StartDoc();
    RenderHtmlIntoReport(html, writer);
    writer.EndDoc();
    // The saved page event is put back so later reports get their headings again.
    writer.NewPageEvent = std::move(event);
    return true;
}

bool StoreZipExport(League& league, bool zip) {
    return league.IsOpen() && league.UpdateOptionsRecord([zip](LeagueOptions& options) {
        // Stored as -1 for on and 0 for off. A closed league stores nothing and returns false.
        options.ZipExport = zip ? -1 : 0;
    });
}

OutputTarget OutputTargetOfFile(const QString& path) {
    // The suffix is compared in lower case, so "REPORT.HTM" gives HTML; an unknown suffix gives
    // None.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"pdf") {
        return OutputTarget::Pdf;
    }
    if (suffix == u"htm" || suffix == u"html") {
        return OutputTarget::Html;
    }
    if (suffix == u"rtf") {
        return OutputTarget::Rtf;
    }
    if (suffix == u"vsd") {
        return OutputTarget::Vsd;
    }
    return OutputTarget::None;
}

} // namespace kvl
