/*
 * Tests how ReportOutput carries a report from the export dialog through the ReportWriter to HTML,
 * VSD, RTF or no file at all. They also cover the export-defaults line format, how that line is
 * stored in stream files and league files, the dialog's input checks, headings and footers, mail
 * eligibility, failure and cancellation, and sample reports. The fixture ties a ReportOutput to a
 * TestSession and a writer, and Choose swaps in a scripted dialog. Each run follows the same order
 * of calls: OpenPrinter, then WriteReportLine as often as needed, then EndReport.
 */
#include "reports/report_output.h"

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "platform/report/html_writer.h"
#include "platform/report/vsd_file.h"
#include "platform/text_codec.h"
#include "reports/owner_email.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvl {
namespace {

using test::TestSession;

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// content instead of failing here.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT inside this void helper only returns from the helper; the calling test keeps running
// after a failed open.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList PageTexts(const ReportPage& page) {
    QStringList texts;
    for (const PageItem& item : page.Items) {
        if (item.ItemKind == PageItem::KindText) {
            texts << item.Text;
        }
    }
    return texts;
}

// Members are built in declaration order, so output must stay declared after t and writer, which
// it takes by reference.
struct OutputFixture : ::testing::Test {
    TestSession t;
    ReportWriter writer;
    ReportOutput output{t.session(), writer};
    // Counts dialog calls; shownDefaults keeps the defaults the dialog last received.
    int dialogs = 0;
    ExportDefaults shownDefaults;

    // The footer's %d becomes the page number, which the tests look for as "Page: 1", "Page: 2"
    // and so on.
    void SetUp() override {
        t.session().Settings.ReportHeader = {QStringLiteral("Korvella"), QString(),
                                             QStringLiteral("%t")};
        t.session().Settings.ReportFooter = {QString(), QStringLiteral("Page: %d"), QString()};
        t.session().Settings.ReportFontSize = 9;
    }

    // The dialog as a user who picks `target` and `file`.
    void Choose(OutputTarget target, const QString& file) {
        // All four file names get the same path, so whichever target is picked has a name. The
        // real CheckExportChoice runs with true as its last argument; the overwrite test below
        // shows that in this mode an existing file is accepted without a prompt.
        output.ExportDialog = [this, target, file](const ExportDefaults& d, ExportChoice& c) {
            ++dialogs;
            shownDefaults = d;
            c.Target = target;
            c.HtmlFile = c.RtfFile = c.VsdFile = c.PdfFile = file;
            return CheckExportChoice(c, t.prompter, true);
        };
    }

    void WriteRows(int count) {
        for (int i = 1; i <= count; ++i) {
            output.WriteReportLine(QStringLiteral("line %1").arg(i));
        }
    }
};

TEST(ExportDefaultsLine, FieldsTargetsAndShortLines) {
    struct Case {
        const char* line;
        OutputTarget target;
        const char* pdf;
    };
    // The fourth field picks the target, with 3 giving Vsd and 4 giving Pdf. An out-of-range 7
    // falls back to None, as does a three-field line. A line without a fifth field leaves PdfFile
    // empty.
    const Case cases[] = {
        {"a.htm|a.vsd|a.rtf|3|a.pdf", OutputTarget::Vsd, "a.pdf"},
        {"a.htm|a.vsd|a.rtf", OutputTarget::None, ""},
        {"a.htm|a.vsd|a.rtf|4", OutputTarget::Pdf, ""},
        {"a.htm|a.vsd|a.rtf|7|a.pdf", OutputTarget::None, "a.pdf"},
        {"", OutputTarget::None, ""},
    };
    for (const Case& c : cases) {
        const ExportDefaults d = ParseExportDefaults(QString::fromLatin1(c.line));
        EXPECT_EQ(d.Target, c.target) << c.line;
        EXPECT_EQ(d.PdfFile, QString::fromLatin1(c.pdf)) << c.line;
    }
    const ExportDefaults d = ParseExportDefaults(QStringLiteral("h|v|r|2|p"));
    // Formatting a parsed line gives back the same five fields.
    EXPECT_EQ(FormatExportDefaults(d), QStringLiteral("h|v|r|2|p"));
    // The low byte becomes the first hex pair: 0x102030 reads as 30, 20, 10 and gives "302010".
    EXPECT_EQ(ColorToHtmlHex(0x0000FF), QStringLiteral("FF0000"));
    EXPECT_EQ(ColorToHtmlHex(0x102030), QStringLiteral("302010"));
}

TEST(ExportDefaultsLine, StreamFileKeepsEveryLineButTheSecond) {
    TestSession t;
    QStringList lines{QStringLiteral("My Stream"), QStringLiteral("old|||0|")};
    for (int i = 0; i < 80; ++i) {
        lines << QStringLiteral("report %1").arg(i);
    }
    lines[40] = QString(); // an empty line in the middle must not end the file
    const QString path = t.PathOf(QStringLiteral("RPTSTRM.1"));
    // The stream file is written in cp1252 with CRLF line ends, and the result is read back and
    // compared the same way.
    WriteFile(path, EncodeCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    ASSERT_TRUE(
        SaveStreamExportDefaults(path, QStringLiteral("s.htm|s.vsd|s.rtf|1|s.pdf"), nullptr));
    QStringList expected = lines;
    expected[1] = QStringLiteral("s.htm|s.vsd|s.rtf|1|s.pdf");
    EXPECT_EQ(DecodeCp1252(ReadAll(path)),
              expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST(ExportDefaultsLine, ReportDefaultsWrittenAreReadBackByTheLeagueStore) {
    TestSession t;
    QStringList lines = NewReportDefaults(t.Folder());
    lines[3] = QStringLiteral("x.htm|x.vsd|x.rtf|2|x.pdf");
    ASSERT_TRUE(UpdateReportDefaults(t.Folder(), lines, t.errors));
    QStringList read;
    ASSERT_TRUE(LoadReportDefaults(t.Folder(), read, t.errors));
    EXPECT_EQ(read.at(3), lines.at(3));
    EXPECT_EQ(read.at(20), lines.at(20));
    EXPECT_TRUE(t.errors.reports.isEmpty());
}

TEST(ExportDialogChecks, NamesFoldersWordProcessorAndOverwrite) {
    TestSession t;
    const QString existing = t.PathOf(QStringLiteral("old.pdf"));
    WriteFile(existing, "x");
    const QString noFolder = t.PathOf(QStringLiteral("nowhere/r.x"));
    struct Case {
        OutputTarget target;
        QString file;
        const char* message; // empty: accepted without a message
    };
    // Names that are blank or only spaces are refused with a message for their target. So are
    // paths into a missing folder and a folder given as a file. A new file in an existing folder
    // is accepted, and so is target None with no name.
    const QList<Case> cases = {
        {OutputTarget::Html, QString(), "Must supply a file name for the HTML web page!"},
        {OutputTarget::Rtf, QStringLiteral("  "), "Must supply a file name for the RTF file!"},
        {OutputTarget::Vsd, QString(), "Must supply a file name for the VSD file!"},
        {OutputTarget::Pdf, QString(), "Must supply a file name for the PDF file!"},
        {OutputTarget::Html, noFolder, "This is not a valid path and/or file name!"},
        {OutputTarget::Rtf, noFolder, "This is not a valid path and/or file name!"},
        {OutputTarget::Vsd, noFolder, "This is not a valid path and/or file name!"},
        {OutputTarget::Pdf, noFolder, "This is not a valid path and/or file name!"},
        {OutputTarget::Pdf, t.Folder(), "This is not a valid path and/or file name!"},
        {OutputTarget::Vsd, t.PathOf(QStringLiteral("new.vsd")), ""},
        {OutputTarget::None, QString(), ""},
    };
    for (const Case& c : cases) {
        ExportChoice choice;
        choice.Target = c.target;
        choice.HtmlFile = choice.RtfFile = choice.VsdFile = choice.PdfFile = c.file;
        // An empty message marks a case that must pass without any prompt. Any other case expects
        // that exact text under the title "Report Export".
        const bool accepted = *c.message == 0;
        if (!accepted) {
            t.prompter.Expect(QString::fromLatin1(c.message), Answer::Ok,
                              QStringLiteral("Report Export"));
        }
        EXPECT_EQ(CheckExportChoice(choice, t.prompter, false), accepted) << c.message;
    }
    ExportChoice rtf;
    rtf.Target = OutputTarget::Rtf;
    rtf.RtfFile = t.PathOf(QStringLiteral("r.rtf"));
    // Asking to auto-start with no word processor path set is refused.
    rtf.AutoStart = true;
    t.prompter.Expect(QStringLiteral("Word processor path is missing!"), Answer::Ok,
                      QStringLiteral("Word Processor"));
    EXPECT_FALSE(CheckExportChoice(rtf, t.prompter, false));

    ExportChoice pdf;
    pdf.Target = OutputTarget::Pdf;
    pdf.PdfFile = existing;
    const QString overwrite = QStringLiteral("This file already exists. Overwrite file?\n\nNote "
                                             "that this message can be suppressed in System "
                                             "Options.");
    // The overwrite question blocks on No and passes on Yes. The third call queues no prompt, so
    // passing true lets an existing file through silently.
    t.prompter.Expect(overwrite, Answer::No, QStringLiteral("File Exists"));
    EXPECT_FALSE(CheckExportChoice(pdf, t.prompter, false));
    t.prompter.Expect(overwrite, Answer::Yes, QStringLiteral("File Exists"));
    EXPECT_TRUE(CheckExportChoice(pdf, t.prompter, false));
    EXPECT_TRUE(CheckExportChoice(pdf, t.prompter, true));
    // Fails with the prompter's recorded failures if the scripted prompts did not match.
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(OutputFixture, HeadingOnEveryPageHeaderDateAndPageNumberFooter) {
    Choose(OutputTarget::None, QString());
    output.Title = QStringLiteral("Weekly Standings");
    // A heading after an empty one is never printed; only "Week 3" appears under the title.
    output.SubHeadings = {QStringLiteral("Week 3"), QString(), QStringLiteral("never shown")};
    ASSERT_TRUE(output.OpenPrinter());
    // 150 rows force at least two pages, so the title, heading, date and page footer are checked
    // on each page.
    WriteRows(150);
    ASSERT_TRUE(output.EndReport());
    ASSERT_GE(writer.PageCount(), 2);
    // The date comes from the test clock in month-day-year form.
    const QString date = t.clock.Now().toString(QStringLiteral("MM-dd-yyyy"));
    for (int p = 0; p < writer.PageCount(); ++p) {
        const QStringList texts = PageTexts(writer.Pages().Pages.at(p));
        EXPECT_EQ(texts.count(QStringLiteral("Weekly Standings")), 1) << p;
        EXPECT_EQ(texts.count(QStringLiteral("Week 3")), 1) << p;
        EXPECT_FALSE(texts.contains(QStringLiteral("never shown")));
        EXPECT_TRUE(texts.contains(date)) << p;
        EXPECT_TRUE(texts.contains(QStringLiteral("Page: %1").arg(p + 1))) << p;
    }
    // A run with no export target offers nothing to mail.
    EXPECT_FALSE(output.CanEmail());
}

TEST_F(OutputFixture, SecondStreamReportStartsAFreshPageWithOneHeadingAndAnchors) {
    const QString path = t.PathOf(QStringLiteral("stream.htm"));
    // Setting StreamRunning and Choice directly skips the dialog, which the zero dialog count at
    // the end confirms.
    output.StreamRunning = true;
    output.Choice.Target = OutputTarget::Html;
    output.Choice.HtmlFile = path;
    output.StreamReportNames = {QStringLiteral("Standings"), QStringLiteral("Roster & Lineup")};
    output.Title = QStringLiteral("Standings");
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(3);
    // Ends the first report's part of the HTML. The page holds two "Back To Top" links in total.
    output.HtmlBackToTop();
    // Report number 2 gives the anchor name "Report2" and starts a fresh page that carries only
    // the new title.
    output.StreamReportNumber = 2;
    output.Title = QStringLiteral("Roster & Lineup");
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(3);
    ASSERT_TRUE(output.EndReport());
    ASSERT_EQ(writer.PageCount(), 2);
    const QStringList second = PageTexts(writer.Pages().Pages.at(1));
    EXPECT_EQ(second.count(QStringLiteral("Roster & Lineup")), 1);
    EXPECT_FALSE(second.contains(QStringLiteral("Standings")));
    const QString html = QString::fromUtf8(ReadAll(path));
    EXPECT_TRUE(html.contains(QStringLiteral("<a name=\"TOP\"></a>")));
    // The top index links each stream report by its number and escapes the ampersand in its name.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<a href=\"#Report1\">Standings</a> ,  <a href=\"#Report2\">Roster &amp; Lineup</a> ")));
    EXPECT_TRUE(html.contains(QStringLiteral("<HR>\n<a name=\"Report2\"></a>")));
    EXPECT_EQ(html.count(QStringLiteral("Back To Top")), 2);
    // The whole stream goes to one HTML file.
    EXPECT_EQ(output.OutputFiles(), QStringList{path});
    EXPECT_EQ(dialogs, 0);
}

TEST_F(OutputFixture, EachStreamReportLiesItsOwnWayFromItsFirstPage) {
    const QString vsd = t.PathOf(QStringLiteral("stream.vsd"));
    output.StreamRunning = true;
    output.Choice.Target = OutputTarget::Vsd;
    output.Choice.VsdFile = vsd;
    struct Report {
        const char* title;
        bool landscape;
        int lines;
    };
    const QList<Report> reports = {
        {"YTD Fantasy Points", true, 80}, {"Standings", false, 3}, {"Wide Again", true, 3}};
    QList<bool> expected;
    for (const Report& r : reports) {
        // A report asks for landscape before OpenPrinter; the others are
        // portrait.
        output.Title = QString::fromLatin1(r.title);
        output.Landscape = r.landscape;
        const int before = writer.PageCount();
        ASSERT_TRUE(output.OpenPrinter());
        WriteRows(r.lines);
        // Pages added by this report alone, measured against the count taken before OpenPrinter.
        const int pages = writer.PageCount() - before;
        EXPECT_GE(pages, r.lines > 50 ? 2 : 1) << r.title;
        for (int p = 0; p < pages; ++p) {
            expected << r.landscape;
        }
        // The first page of each report carries that report's title.
        EXPECT_TRUE(PageTexts(writer.Pages().Pages.at(before)).contains(output.Title)) << r.title;
    }
    ASSERT_TRUE(output.EndReport());
    QList<bool> laid;
    for (const ReportPage& page : writer.Pages().Pages) {
        laid << page.Landscape;
    }
    // Each page's orientation follows the report it belongs to, not the one before it.
    EXPECT_EQ(laid, expected);
    const auto loaded = LoadReportDocument(vsd);
    ASSERT_TRUE(loaded);
    // The saved VSD must reload to exactly the pages held by the writer.
    EXPECT_EQ(loaded->Pages, writer.Pages().Pages);

    // The next run on the same document starts portrait again.
    output.StreamRunning = false;
    // Outside a stream, OpenPrinter starts a new document: one page, portrait, with none of the
    // stream's pages.
    output.Landscape = false;
    Choose(OutputTarget::None, QString());
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(2);
    ASSERT_TRUE(output.EndReport());
    ASSERT_EQ(writer.PageCount(), 1);
    EXPECT_FALSE(writer.Pages().Pages.at(0).Landscape);
}

TEST_F(OutputFixture, PagedHtmlWithColouredTextRecoloursEveryPageFile) {
    t.session().Settings.ReportTextColor = 0x0000FF; // red
    t.session().Settings.ReportBackColor = 0xFFFFFF;
    const QString path = t.PathOf(QStringLiteral("Paged.htm"));
    Choose(OutputTarget::Html, path);
    // Paged HTML writes one file per page, so the file count equals the page count.
    output.PagedHtml = true;
    output.Title = QStringLiteral("Roster");
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(160);
    ASSERT_TRUE(output.EndReport());
    ASSERT_GE(output.OutputFiles().size(), 3);
    EXPECT_EQ(output.OutputFiles().size(), writer.PageCount());
    for (const QString& file : output.OutputFiles()) {
        const QString html = QString::fromUtf8(ReadAll(file));
        // Every page file carries the set text colour, not black.
        EXPECT_FALSE(html.contains(QStringLiteral(" COLOR=#000000"))) << file.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral(" COLOR=#FF0000"))) << file.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("Page ")));
    }
    // An HTML target with its files written can be mailed.
    EXPECT_TRUE(output.CanEmail());
}

// Handing a report to the mail program would drop the file: only direct
// mail offers it.
TEST_F(OutputFixture, AReportIsOfferedForMailOnlyThroughTheMailServer) {
    Choose(OutputTarget::Html, t.PathOf(QStringLiteral("Mail.htm")));
    output.Title = QStringLiteral("Standings");
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(3);
    ASSERT_TRUE(output.EndReport());
    ASSERT_TRUE(output.CanEmail());
    for (const int method : {0, 1}) {
        // Of the two methods tried, only method 1 allows mailing.
        t.session().Settings.EmailMethod = method;
        EXPECT_EQ(ReportCanBeMailed(t.session(), output), method == 1) << method;
    }
}

TEST_F(OutputFixture, FailedExportIsRecordedAndCannotBeMailed) {
    const QString folder = t.PathOf(QStringLiteral("gone"));
    // The folder exists while the dialog checks the path and is removed before the report ends.
    ASSERT_TRUE(QDir().mkpath(folder));
    Choose(OutputTarget::Vsd, folder + QStringLiteral("/r.vsd"));
    output.Title = QStringLiteral("Owners");
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(2);
    // The folder goes away between the dialog and the end of the report.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The failed save makes EndReport return false and marks the output failed. It lists no files,
    // blocks mailing and records exactly one error.
    EXPECT_FALSE(output.EndReport());
    EXPECT_TRUE(output.OutputFailed());
    EXPECT_FALSE(output.CanEmail());
    EXPECT_TRUE(output.OutputFiles().isEmpty());
    EXPECT_EQ(t.errors.reports.size(), 1);
}

TEST_F(OutputFixture, CancelledRunWritesNoExportAndTheNextRunIsClean) {
    const QString first = t.PathOf(QStringLiteral("first.htm"));
    Choose(OutputTarget::Html, first);
    output.Title = QStringLiteral("Leaders");
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(3);
    // Cancelling marks the run, and the first export file is never written.
    output.CancelRun();
    EXPECT_TRUE(output.Cancel);

    const QString second = t.PathOf(QStringLiteral("second.htm"));
    Choose(OutputTarget::Html, second);
    // A new OpenPrinter after a cancel starts clean.
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(1);
    ASSERT_TRUE(output.EndReport());
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(output.OutputFiles(), QStringList{second});
    EXPECT_EQ(QString::fromUtf8(ReadAll(second)).count(QStringLiteral("line 1")), 1);
}

TEST_F(OutputFixture, VsdTargetSavesAFileThatReloadsAndRtfStartsTheWordProcessor) {
    const QString vsd = t.PathOf(QStringLiteral("r.vsd"));
    Choose(OutputTarget::Vsd, vsd);
    output.Title = QStringLiteral("Schedule");
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(5);
    ASSERT_TRUE(output.EndReport());
    const auto loaded = LoadReportDocument(vsd);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Pages, writer.Pages().Pages);

    const QString rtf = t.PathOf(QStringLiteral("r.rtf"));
    // This dialog returns true without calling CheckExportChoice. On EndReport the RTF target
    // starts the word processor with the file, and the chosen program and auto-open flag are saved
    // into the settings.
    output.ExportDialog = [&](const ExportDefaults&, ExportChoice& c) {
        c.Target = OutputTarget::Rtf;
        c.RtfFile = rtf;
        c.AutoStart = true;
        c.WordProcessor = QStringLiteral("/usr/bin/wordproc");
        return true;
    };
    ASSERT_TRUE(output.OpenPrinter());
    WriteRows(2);
    ASSERT_TRUE(output.EndReport());
    ASSERT_EQ(t.processes.started.size(), 1);
    EXPECT_EQ(t.processes.started.at(0), (QStringList{QStringLiteral("/usr/bin/wordproc"), rtf}));
    EXPECT_EQ(t.session().Settings.WordProcessor, QStringLiteral("/usr/bin/wordproc"));
    EXPECT_TRUE(t.session().Settings.AutoOpenWordProcessor);
}

TEST_F(OutputFixture, InquiryUsesItsStreamLineAndAThreeFieldLineShowsNone) {
    const QString stream = t.PathOf(QStringLiteral("RPTSTRM.2"));
    // The stream's second line has only three fields, so the dialog is shown target None with the
    // HTML name still filled in.
    WriteFile(stream, "Inquiry stream\r\na.htm|a.vsd|a.rtf\r\nreport 1\r\n");
    output.Kind = ReportKindInquiry;
    output.StreamPath = stream;
    Choose(OutputTarget::None, QString());
    ASSERT_TRUE(output.OpenPrinter());
    EXPECT_EQ(shownDefaults.Target, OutputTarget::None);
    EXPECT_EQ(shownDefaults.HtmlFile, QStringLiteral("a.htm"));
    output.EndReport();
    // The None choice with empty names is written back as a five-field line; the other lines stay
    // as they were.
    EXPECT_EQ(DecodeCp1252(ReadAll(stream)),
              QStringLiteral("Inquiry stream\r\n|||0|\r\nreport 1\r\n"));
}

TEST_F(OutputFixture, CancelledDialogCancelsTheRunAndNflScheduleBoldsDayLines) {
    // A dialog that returns false makes OpenPrinter fail, sets Cancel and leaves the writer
    // closed.
    output.ExportDialog = [](const ExportDefaults&, ExportChoice&) { return false; };
    EXPECT_FALSE(output.OpenPrinter());
    EXPECT_TRUE(output.Cancel);
    EXPECT_FALSE(writer.IsOpen());

    // Without a league the NFL schedule asks nothing.
    output.Kind = ReportKindNflSchedule;
    output.Title = QStringLiteral("NFL Schedule");
    // The dialog still returns false here, so success shows the NFL schedule kind did not consult
    // it.
    ASSERT_TRUE(output.OpenPrinter());
    output.WriteReportLine(QStringLiteral("Week 1"));
    output.WriteReportLine(QStringLiteral("  BUF at NYJ"));
    output.WriteReportLine(QStringLiteral("Monday, September 12"));
    output.EndReport();
    // The week line and the day line are bold, while the indented matchup line is not.
    for (const PageItem& item : writer.Pages().Pages.at(0).Items) {
        if (item.Text == u"Week 1" || item.Text.startsWith(u"Monday")) {
            EXPECT_TRUE(item.Bold) << item.Text.toStdString();
        }
        if (item.Text.contains(u"NYJ")) {
            EXPECT_FALSE(item.Bold);
        }
    }
}

TEST_F(OutputFixture, ByeWeekFootnoteFollowsTheNflTables) {
    Choose(OutputTarget::None, QString());
    output.Title = QStringLiteral("Weekly Scores");
    ASSERT_TRUE(output.OpenPrinter());
    // The default bye-week setting, turned into footer lines for week 6, must end up on the
    // report's last page.
    const ByeWeeks byes = ReadByeWeekSetting(QString::fromLatin1(DefaultByeWeekSetting));
    const QStringList lines = ByeWeekFooterLines(byes, 6, 0);
    ASSERT_FALSE(lines.isEmpty());
    output.ByeWeekFooter(lines);
    output.EndReport();
    const QStringList texts = PageTexts(writer.Pages().Pages.last());
    const QString joined = texts.join(u' ');
    EXPECT_TRUE(joined.contains(QStringLiteral("Teams on a bye this week (6-")));
}

TEST_F(OutputFixture, HeaderBarIsRemovedAndPrintErrorsCancelExceptUserAbort) {
    const QString bar = QStringLiteral("The '|' character is a special character and can NOT be "
                                       "used in header / footer information!");
    t.prompter.Expect(bar);
    // The bar is stripped with one warning; a line without a bar comes back unchanged and raises
    // no prompt.
    EXPECT_EQ(RemoveHeaderBar(QStringLiteral("Left|Right"), t.prompter),
              QStringLiteral("LeftRight"));
    EXPECT_EQ(RemoveHeaderBar(QStringLiteral("Page: %d"), t.prompter), QStringLiteral("Page: %d"));

    // With true as the last argument the error leaves Cancel clear and shows nothing. With false
    // it shows the text followed by " - the current print job is canceled." and cancels the run.
    output.PrintError(1, QStringLiteral("Printer aborted"), true);
    EXPECT_FALSE(output.Cancel);
    t.prompter.Expect(QStringLiteral("Out of paper - the current print job is canceled."),
                      Answer::Ok, QStringLiteral("Printer Problem"));
    output.PrintError(2, QStringLiteral("Out of paper"), false);
    EXPECT_TRUE(output.Cancel);
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST(LeagueReportDefaults, DialogSeesTheKindsLineAndTheChoiceIsStoredInRptdflt) {
    TestSession t;
    League league{t.session()};
    ASSERT_TRUE(NewLeague(league));
    ASSERT_TRUE(league.IsOpen());
    const QStringList before = league.ExportDefaults;
    ReportWriter writer;
    ReportOutput output(t.session(), writer, &league);
    output.Kind = 3;
    output.Title = QStringLiteral("Lineup");
    ExportDefaults shown;
    const QString pdf = league.FolderPath() + QStringLiteral("/Reports/Lineup.pdf");
    output.ExportDialog = [&](const ExportDefaults& d, ExportChoice& c) {
        shown = d;
        c.Target = OutputTarget::Vsd;
        c.VsdFile = league.FolderPath() + QStringLiteral("/Reports/Lineup.vsd");
        c.PdfFile = pdf;
        return true;
    };
    ASSERT_TRUE(output.OpenPrinter());
    EXPECT_EQ(shown.HtmlFile, ParseExportDefaults(before.at(3)).HtmlFile);
    output.EndReport();
    QStringList read;
    ASSERT_TRUE(LoadReportDefaults(league.FolderPath(), read, t.errors));
    // Every other kind's line must be unchanged after the run.
    for (int i = 0; i < kReportDefaultKinds; ++i) {
        if (i != 3) {
            EXPECT_EQ(read.at(i), before.at(i)) << i;
        }
    }
    const ExportDefaults stored = ParseExportDefaults(read.at(3));
    EXPECT_EQ(stored.Target, OutputTarget::Vsd);
    EXPECT_EQ(stored.PdfFile, pdf);
    EXPECT_TRUE(QFile::exists(league.FolderPath() + QStringLiteral("/Reports/Lineup.vsd")));

    // Turning zip export on stores a non-zero option value, and turning it off stores zero.
    ASSERT_TRUE(StoreZipExport(league, true));
    EXPECT_NE(league.Options.ZipExport, 0);
    ASSERT_TRUE(StoreZipExport(league, false));
    EXPECT_EQ(league.Options.ZipExport, 0);
    EXPECT_TRUE(t.errors.reports.isEmpty());
}

TEST(SampleReports, MissingDamagedAndShipped) {
    TestSession t;
    ReportWriter writer;
    // With no sample file present, opening reports a not-found message.
    t.prompter.Expect(QStringLiteral("Sample report file (SAMPLE.VSD) could not be found!"),
                      Answer::Ok, QStringLiteral("Sample Reports"));
    EXPECT_FALSE(OpenSampleReports(t.session(), writer));

    // A damaged file also fails to open, giving a second message that starts with "could not be
    // read".
    WriteFile(t.PathOf(QStringLiteral("sample.vsd")), "KVLRDOC\x1a garbage");
    EXPECT_FALSE(OpenSampleReports(t.session(), writer));
    ASSERT_EQ(t.prompter.Messages().size(), 2);
    EXPECT_TRUE(t.prompter.Messages().at(1).Text.startsWith(
        QStringLiteral("Sample report file (SAMPLE.VSD) could not be read")));

    QFile::remove(t.PathOf(QStringLiteral("sample.vsd")));
    // The shipped sample opens with at least three pages and the title "Sample Reports".
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_RESOURCE_DIR "/SAMPLE.VSD"),
                            t.PathOf(QStringLiteral("SAMPLE.VSD"))));
    EXPECT_TRUE(OpenSampleReports(t.session(), writer));
    EXPECT_GE(writer.PageCount(), 3);
    EXPECT_EQ(writer.Pages().Title, QStringLiteral("Sample Reports"));
}

} // namespace
} // namespace kvl
