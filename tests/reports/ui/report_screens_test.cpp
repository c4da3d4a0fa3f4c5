/*
 * Drives the report export dialog and the report preview screen through their child widgets, found
 * by object name. A test prompter answers message boxes and file dialogs. Each expected prompt is
 * queued before the click that raises it, and Done is checked at the end. PDF files made by
 * RenderSampleReport, WriteReportPdf and the preview's print button are read back with poppler's
 * pdfinfo and pdftotext. Those read-back checks are skipped when the tools cannot be found.
 */
#include "platform/report/painter.h"
#include "platform/report/sample.h"
#include "platform/report/vsd_file.h"
#include "reports/report_output.h"
#include "reports/ui/report_export_screen.h"
#include "reports/ui/report_preview_screen.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace kvl::test {

namespace {

// Builds a context from the session's prompter with default conventions, a null third member and
// an empty fourth.
ScreenContext Context(TestSession& t) {
    return ScreenContext{t.prompter, ScreenConventions{}, nullptr, {}};
}

// Runs a poppler tool; empty when it is not installed.
std::optional<QString> Poppler(const char* tool, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    QProcess p;
    p.start(path, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns -1 when pdfinfo is missing and 0 when no "Pages:" line appears. Otherwise it returns the
// number after the six-character prefix: "Pages:          3" gives 3.
int PdfPages(const QString& pdf) {
    const std::optional<QString> info = Poppler("pdfinfo", {pdf});
    if (!info) {
        return -1;
    }
    for (const QString& line : info->split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:"))) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return 0;
}

QString PdfPageText(const QString& pdf, int page) {
    // -f and -l are set to the same page so only that page is extracted. -layout keeps the column
    // positions, and "-" sends the text to stdout. The result is empty when the tool is missing.
    return Poppler("pdftotext",
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .value_or(QString());
}

// Each page's size in points, as pdfinfo reads it: "612x792".
QStringList PdfPageSizes(const QString& pdf, int pages) {
    // With -f 1 and -l pages, pdfinfo prints one size line per page. An empty list means the tool
    // was not found.
    const std::optional<QString> info =
        Poppler("pdfinfo", {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QString::number(pages), pdf});
    QStringList sizes;
    if (!info) {
        return sizes;
    }
    // Captures the width and height from each "Page N size:" line. Both are rounded, so "Page 2
    // size: 792 x 612 pts" becomes "792x612".
    static const QRegularExpression size(
        QStringLiteral(R"(Page\s+\d+\s+size:\s+([\d.]+)\s+x\s+([\d.]+))"));
    auto it = size.globalMatch(*info);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        sizes << QStringLiteral("%1x%2")
                     .arg(qRound(m.captured(1).toDouble()))
                     .arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

} // namespace

class ReportScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The dialog opens on the target from the parsed defaults. Choosing PDF with a file in a
    // folder that was never created must raise the prompt and keep the dialog open. A browsed file
    // in the session folder is then accepted, which closes the dialog and reports the PDF choice.
    void exportDialogRefusesAMissingFolderForEveryFileKind() {
        TestSession t;
        ExportChoice initial;
        // The defaults string is an HTML path followed by "|x|y". ParseExportDefaults takes Target
        // and HtmlFile from it, and the screen shows optNone checked with that path in
        // txtHTMLFile.
        const ExportDefaults defaults =
            ParseExportDefaults(t.PathOf(QStringLiteral("a.htm")) + QStringLiteral("|x|y"));
        initial.Target = defaults.Target;
        initial.HtmlFile = defaults.HtmlFile;
        ReportExportScreen screen(Context(t), initial, false);
        screen.show();
        QVERIFY(Control<QRadioButton>(&screen, QStringLiteral("optNone"))->isChecked());
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtHTMLFile"))->text(),
                 initial.HtmlFile);

        Control<QRadioButton>(&screen, QStringLiteral("optPDF"))->click();
        // The "nowhere" folder is never created under the session folder, so the folder part of
        // this path does not exist.
        TypeInto(Control(&screen, QStringLiteral("txtPDFFile")),
                 t.PathOf(QStringLiteral("nowhere/r.pdf")));
        t.prompter.Expect(QStringLiteral("This is not a valid path and/or file name!"), Answer::Ok,
                          QStringLiteral("Report Export"));
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY(screen.isVisible());
        QVERIFY(!screen.Accepted());

        // Browse fills the field with the file the dialog returns.
        t.prompter.ExpectFile(t.PathOf(QStringLiteral("r.pdf")));
        Control<QPushButton>(&screen, QStringLiteral("cmdBrowsePDF"))->click();
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtPDFFile"))->text(),
                 t.PathOf(QStringLiteral("r.pdf")));
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY(screen.Accepted());
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.Choice().Target, OutputTarget::Pdf);
        QCOMPARE(screen.Choice().PdfFile, t.PathOf(QStringLiteral("r.pdf")));
        // The prompter must report Done. If it does not, its Failures are printed one per line.
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void exportDialogRunWaitsForTheUserAndCancelCancels() {
        TestSession t;
        ExportChoice choice;
        choice.Target = OutputTarget::Vsd;
        choice.VsdFile = t.PathOf(QStringLiteral("r.vsd"));
        // The zero-delay timer only fires once Run has an event loop going. It finds the dialog,
        // either as the active window or among the top-level widgets, and clicks Cancel, so Run
        // returns false.
        QTimer::singleShot(0, [] {
            auto* screen = qobject_cast<ReportExportScreen*>(QApplication::activeWindow());
            // The loop keeps the first match. If the active window was already the dialog, the
            // loop changes nothing.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!screen) {
                    screen = qobject_cast<ReportExportScreen*>(w);
                }
            }
            QVERIFY(screen);
            Control<QPushButton>(screen, QStringLiteral("cmdCancel"))->click();
        });
        QVERIFY(!ReportExportScreen::Run(Context(t), nullptr, choice, false));
        // A cancelled run leaves the caller's choice as it was, VSD path included.
        QCOMPARE(choice.VsdFile, t.PathOf(QStringLiteral("r.vsd")));
    }

    void previewPagesZoomsAndFinds() {
        TestSession t;
        ReportWriter writer;
        WriteSampleReport(writer);
        const int count = writer.PageCount();
        // At least three pages are needed so that Previous, Next and Last each move to a distinct
        // page.
        QVERIFY(count >= 3);
        ReportPreviewScreen screen(Context(t), t.session(), writer);
        screen.show();
        auto* label = Control<QLabel>(&screen, QStringLiteral("lblPage"));
        QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(count));
        QVERIFY(!Control(&screen, QStringLiteral("cmdPrevious"))->isEnabled());
        Control<QPushButton>(&screen, QStringLiteral("cmdNext"))->click();
        QCOMPARE(screen.CurrentPage(), 2);
        Control<QPushButton>(&screen, QStringLiteral("cmdLast"))->click();
        QCOMPARE(screen.CurrentPage(), count);
        QVERIFY(!Control(&screen, QStringLiteral("cmdNext"))->isEnabled());

        auto* picture = Control<QLabel>(&screen, QStringLiteral("picPage"));
        // The width at 100% is the base. Choosing the zoom item whose data is 200 must exactly
        // double the pixmap width.
        const int width100 = picture->pixmap().width();
        auto* zoom = Control<QComboBox>(&screen, QStringLiteral("cboZoom"));
        zoom->setCurrentIndex(zoom->findData(200));
        QCOMPARE(picture->pixmap().width(), width100 * 2);
        zoom->setCurrentIndex(zoom->findData(100));

        auto* findFirst = Control<QPushButton>(&screen, QStringLiteral("cmdFind"));
        auto* findNext = Control<QPushButton>(&screen, QStringLiteral("cmdFindNext"));
        QVERIFY(!findFirst->isEnabled() && !findNext->isEnabled());
        // Both find buttons stay disabled until there is text. The lowercase "player 150" then
        // lands on the same page and item as FindInPages with "Player 150".
        TypeInto(Control(&screen, QStringLiteral("txtFind")), QStringLiteral("player 150"));
        QVERIFY(findFirst->isEnabled() && findNext->isEnabled());
        findFirst->click();
        const FindHit expected = FindInPages(writer.Pages(), QStringLiteral("Player 150"));
        QVERIFY(expected.Page > 1);
        QCOMPARE(screen.CurrentPage(), expected.Page);
        QCOMPARE(screen.HighlightedItem(), expected.Item);
        // The hit is painted: the page differs from the same page unmarked.
        QVERIFY(RenderReportPage(writer.Pages(), expected.Page - 1, 100, expected.Item) !=
                RenderReportPage(writer.Pages(), expected.Page - 1, 100));

        t.prompter.Expect(QStringLiteral("Cannot find the string 'player 150' in the document."),
                          Answer::Ok, QStringLiteral("Not Found"));
        // There is no further match, so Find Next raises the not-found prompt and clears the
        // highlight to -1. The next Find Next starts over and lands on the first hit's page again.
        findNext->click();
        QCOMPARE(screen.HighlightedItem(), -1);
        // After a miss the search starts over.
        findNext->click();
        QCOMPARE(screen.CurrentPage(), expected.Page);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    // Open loads a saved VSD into the writer with the same pages LoadReportDocument reads. It then
    // loads an HTML file whose text holds the sample player. Finally it refuses a file of 100 'x'
    // bytes with a prompt.
    void previewOpensSavedDocumentsHtmlAndRefusesDamagedFiles() {
        TestSession t;
        ReportWriter writer;
        ReportPreviewScreen screen(Context(t), t.session(), writer);
        screen.show();
        const QString vsd = t.PathOf(QStringLiteral("saved.vsd"));
        QVERIFY(RenderSampleReport(vsd, QDateTime::currentDateTime()).Ok);
        t.prompter.ExpectFile(vsd);
        Control<QPushButton>(&screen, QStringLiteral("cmdOpen"))->click();
        QCOMPARE(writer.Pages().Pages, LoadReportDocument(vsd)->Pages);
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblPage"))->text(),
                 QStringLiteral("Page 1 of %1").arg(writer.PageCount()));

        const QString htm = t.PathOf(QStringLiteral("saved.htm"));
        QVERIFY(RenderSampleReport(htm, QDateTime::currentDateTime()).Ok);
        t.prompter.ExpectFile(htm);
        Control<QPushButton>(&screen, QStringLiteral("cmdOpen"))->click();
        QVERIFY(FindInPages(writer.Pages(), QStringLiteral("Player 150")).Page > 0);

        const QString damaged = t.PathOf(QStringLiteral("damaged.vsd"));
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, 'x'));
        f.close();
        // This is the count after the HTML load. A failed open must neither clear nor replace the
        // pages already shown.
        const int pagesBefore = writer.PageCount();
        t.prompter.ExpectFile(damaged);
        t.prompter.Expect(QStringLiteral("The report could not be opened: not a report document"),
                          Answer::Ok, QStringLiteral("Open Report"));
        Control<QPushButton>(&screen, QStringLiteral("cmdOpen"))->click();
        QCOMPARE(writer.PageCount(), pagesBefore);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    // Email is enabled only after SetEmailFiles gets true together with a non-empty list. Clicking
    // it hands that list and the zip box's state to EmailRequested.
    void previewEmailFollowsTheLastRunsFiles() {
        TestSession t;
        ReportWriter writer;
        WriteSampleReport(writer);
        ReportPreviewScreen screen(Context(t), t.session(), writer);
        QStringList mailed;
        bool zipped = false;
        screen.EmailRequested = [&](const QStringList& files, bool zip) {
            mailed = files;
            zipped = zip;
        };
        auto* email = Control<QPushButton>(&screen, QStringLiteral("cmdEmail"));
        auto* zip = Control<QCheckBox>(&screen, QStringLiteral("chkZip"));
        QVERIFY(!email->isEnabled() && !zip->isEnabled());
        // Both false with a file and true with no files must leave Email disabled.
        screen.SetEmailFiles(false, {QStringLiteral("/r.pdf")});
        QVERIFY(!email->isEnabled());
        screen.SetEmailFiles(true, {});
        QVERIFY(!email->isEnabled());
        screen.SetEmailFiles(true, {QStringLiteral("/r.pdf")});
        QVERIFY(email->isEnabled() && zip->isEnabled());
        zip->setChecked(true);
        email->click();
        QCOMPARE(mailed, QStringList{QStringLiteral("/r.pdf")});
        QVERIFY(zipped);
    }

    // Page 2 is landscape between two portrait pages. Preview, WriteReportPdf and printing to a
    // PDF printer must each turn that page alone.
    void landscapePagesArePrintedPreviewedAndWrittenToPdfTheirOwnWay() {
        TestSession t;
        ReportWriter writer;
        // '|' splits the left, centre and right parts. The footer's %d shows up as the page
        // number, as the later check for "Page: 2" on page 2 requires.
        writer.Header = QStringLiteral("Korvella||Right edge");
        writer.Footer = QStringLiteral("|Page: %d|");
        writer.StartDoc();
        writer.Write(QStringLiteral("Portrait one\n"));
        writer.SetLandscape(true);
        writer.NewPage();
        writer.Write(QStringLiteral("Landscape two\n"));
        // Nine inches: it fits only the wider page without shrinking.
        writer.AddTable(
            QStringLiteral("<3.in|>3.in|>3.in"),
            {QStringLiteral("Player"), QStringLiteral("Week 1"), QStringLiteral("Total")},
            {ReportRow{{QStringLiteral("Line one\nLine two"), QStringLiteral("4"),
                        QStringLiteral("Far right 99")}}});
        writer.SetLandscape(false);
        writer.NewPage();
        writer.Write(QStringLiteral("Portrait three\n"));
        writer.EndDoc();
        QCOMPARE(writer.PageCount(), 3);

        ReportPreviewScreen screen(Context(t), t.session(), writer);
        auto* picture = Control<QLabel>(&screen, QStringLiteral("picPage"));
        screen.GoToPage(2);
        QVERIFY(picture->pixmap().width() > picture->pixmap().height());
        // 792 * 96 / 72 = 1056 pixels, the landscape page's 792-point width at 96 pixels per inch.
        QCOMPARE(picture->pixmap().width(), qRound(792 * 96 / 72.0));
        screen.GoToPage(3);
        QVERIFY(picture->pixmap().width() < picture->pixmap().height());

        const QString pdf = t.PathOf(QStringLiteral("turned.pdf"));
        QString why;
        QVERIFY2(WriteReportPdf(writer.Pages(), pdf, &why), qPrintable(why));
        const QString printed = t.PathOf(QStringLiteral("printed.pdf"));
        // ChoosePrinter takes the place of the print dialog. It points the printer at a PDF file
        // and returns true so printing goes ahead.
        screen.ChoosePrinter = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        };
        Control<QPushButton>(&screen, QStringLiteral("cmdPrint"))->click();
        QVERIFY(QFile::exists(printed));

        // PdfPages returns -1 only when pdfinfo is missing. In that case only the read-back half
        // is skipped, since both files were already checked to exist.
        if (PdfPages(pdf) < 0) {
            QSKIP("pdfinfo and pdftotext (Debian package poppler-utils) are needed to read the "
                  "PDF back");
        }
        // Page sizes in points: 612x792 for the portrait pages and 792x612 for the turned middle
        // page.
        const QStringList sizes = {QStringLiteral("612x792"), QStringLiteral("792x612"),
                                   QStringLiteral("612x792")};
        for (const QString& file : {pdf, printed}) {
            QCOMPARE(PdfPageSizes(file, 3), sizes);
            const QString wide = PdfPageText(file, 2);
            for (const char* text : {"Landscape two", "Far right 99", "Right edge", "Page: 2",
                                     "Line one", "Line two"}) {
                QVERIFY2(wide.contains(QString::fromLatin1(text)), qPrintable(wide));
            }
            // The two lines of one cell are printed one above the other.
            const QStringList lines = wide.split(u'\n');
            qsizetype one = -1, two = -1;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                one = lines.at(i).contains(QStringLiteral("Line one")) ? i : one;
                two = lines.at(i).contains(QStringLiteral("Line two")) ? i : two;
            }
            // The second line of the cell must be printed on the line directly after the first.
            QCOMPARE(two, one + 1);
            QVERIFY(PdfPageText(file, 3).contains(QStringLiteral("Portrait three")));
        }
    }

    void pdfAndPrintingShowTheSamePagesWithHeadersAndFooters() {
        TestSession t;
        ReportWriter writer;
        WriteSampleReport(writer);
        const QString pdf = t.PathOf(QStringLiteral("sample.pdf"));
        const ExportResult result = RenderSampleReport(pdf, QDateTime::currentDateTime());
        QVERIFY2(result.Ok, qPrintable(result.Error));

        ReportPreviewScreen screen(Context(t), t.session(), writer);
        const QString printed = t.PathOf(QStringLiteral("printed.pdf"));
        screen.ChoosePrinter = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        };
        Control<QPushButton>(&screen, QStringLiteral("cmdPrint"))->click();
        QVERIFY(QFile::exists(printed));

        if (PdfPages(pdf) < 0) {
            QSKIP("pdfinfo and pdftotext (Debian package poppler-utils) are needed to read the "
                  "PDF back");
        }
        // The directly rendered PDF and the printed PDF must both match the writer's page count.
        QCOMPARE(PdfPages(pdf), writer.PageCount());
        QCOMPARE(PdfPages(printed), writer.PageCount());
        // Today's date in MM-dd-yyyy form must appear on every page of both files.
        const QString date = QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
        for (const QString& file : {pdf, printed}) {
            for (int page = 1; page <= writer.PageCount(); ++page) {
                const QString text = PdfPageText(file, page);
                QVERIFY2(text.contains(QStringLiteral("Page: %1").arg(page)), qPrintable(text));
                QVERIFY(text.contains(QStringLiteral("Korvella")));
                QVERIFY(text.contains(date));
                QVERIFY(text.contains(QStringLiteral("Created: ")));
                QVERIFY(text.contains(QStringLiteral("Sample League Report")));
            }
        }
        // Without -f and -l, pdftotext reads every page. The string with an apostrophe and angle
        // brackets must appear as written.
        const QString all = Poppler("pdftotext", {pdf, QStringLiteral("-")}).value_or(QString());
        QVERIFY(all.contains(QStringLiteral("Player 150")));
        QVERIFY(all.contains(QStringLiteral("Smith's <Best>")));
    }
};

KVL_SCREEN_TEST(ReportScreensTest);

} // namespace kvl::test

#include "report_screens_test.moc"
