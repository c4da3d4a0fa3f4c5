/*
 * Exercises the report writer from end to end. Text, tables and groups written between StartDoc
 * and EndDoc are laid out into letter-sized pages of positioned items, with a new-page callback
 * run once per page to draw headings. The same calls can also stream to an HTML or RTF file chosen
 * with SetExportFile, whose result is read from LastExport after the export file is cleared.
 * Finished pages save to and load from a sealed binary document file, and a batch program renders
 * a sample report in each format.
 */
#include "platform/report/html_writer.h"
#include "platform/report/paginator.h"
#include "platform/report/rtf_writer.h"
#include "platform/report/sample.h"
#include "platform/report/vsd_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace kvl {
namespace {

// A fixed creation time, so date tokens in headers and footers give known text.
const QDateTime kRunTime(QDate(2026, 10, 4), QTime(14, 5, 9));

// Collects only the text items of a page, in item order, dropping fills and other kinds.
QStringList PageTexts(const ReportPage& page) {
    QStringList texts;
    for (const PageItem& item : page.Items) {
        if (item.ItemKind == PageItem::KindText) {
            texts << item.Text;
        }
    }
    return texts;
}

// Two-cell rows, Row i and i for i from 1 to count, so order and completeness can be checked by
// text.
QList<ReportRow> NumberedRows(int count) {
    QList<ReportRow> rows;
    for (int i = 1; i <= count; ++i) {
        rows << ReportRow{{QStringLiteral("Row %1").arg(i), QString::number(i)}};
    }
    return rows;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A writer whose report puts its heading on every page, as reports do.
struct HeadedWriter {
    ReportWriter writer;
    // Counts new-page callbacks so tests can compare the count with the number of pages.
    int events = 0;
    HeadedWriter() {
        writer.Created = kRunTime;
        // Header parts split on '|': left text, an empty centre and %t, the creation date, on the
        // right; the footer centres the page number.
        writer.Header = QStringLiteral("Korvella||%t");
        writer.Footer = QStringLiteral("|Page: %d|");
        // The lambda captures this, so a HeadedWriter must stay where it was built; a copy or move
        // would leave the callback writing through the old object.
        writer.NewPageEvent = [this](int) {
            ++events;
            // Bold and title alignment are set for the heading and then put back, so the body that
            // follows keeps its plain style.
            writer.SetBold(true);
            writer.SetAlign(ReportAlign::Title);
            writer.Write(QStringLiteral("League Standings\n"));
            writer.SetBold(false);
            writer.SetAlign(ReportAlign::Body);
        };
    }
};

TEST(ReportPaginator, LongTableCrossesPagesWithHeadingHeaderFooterAndRepeatedHeaderRow) {
    HeadedWriter w;
    w.writer.StartDoc();
    // A 2-inch left-aligned column and a 1-inch right-aligned one; 200 rows cannot fit on one
    // page.
    ASSERT_TRUE(w.writer.AddTable(QStringLiteral("<2.in|>1.in"),
                                  {QStringLiteral("Team"), QStringLiteral("Pts")},
                                  NumberedRows(200)));
    w.writer.EndDoc();
    const ReportPages& pages = w.writer.Pages();
    ASSERT_GE(pages.Pages.size(), 3);
    EXPECT_EQ(w.events, pages.Pages.size());
    QStringList allRows;
    for (int p = 0; p < pages.Pages.size(); ++p) {
        const QStringList texts = PageTexts(pages.Pages.at(p));
        EXPECT_EQ(texts.count(QStringLiteral("League Standings")), 1) << "page " << p + 1;
        EXPECT_TRUE(texts.contains(QStringLiteral("10-04-2026"))) << "page " << p + 1;
        EXPECT_TRUE(texts.contains(QStringLiteral("Page: %1").arg(p + 1))) << "page " << p + 1;
        // The table's header row is repeated at the top of every page the table reaches, exactly
        // once.
        EXPECT_EQ(texts.count(QStringLiteral("Team")), 1) << "page " << p + 1;
        for (const QString& t : texts) {
            if (t.startsWith(QStringLiteral("Row "))) {
                allRows << t;
            }
        }
        // Nothing is laid out past the bottom margin.
        for (const PageItem& item : pages.Pages.at(p).Items) {
            // Allowing 0.01 pt for rounding, no item ends below the footer limit, kFooterBottom
            // above the paper's bottom edge.
            EXPECT_LE(item.Rect.bottom(), kLetterHeight - kFooterBottom + 0.01);
        }
    }
    // Rows are neither lost nor duplicated across page breaks, and they keep their order.
    ASSERT_EQ(allRows.size(), 200);
    EXPECT_EQ(allRows.first(), QStringLiteral("Row 1"));
    EXPECT_EQ(allRows.last(), QStringLiteral("Row 200"));
}

TEST(ReportPaginator, ExplicitPageAndFormFeedRaiseTheEventOncePerPage) {
    HeadedWriter w;
    w.writer.StartDoc();
    w.writer.Write(QStringLiteral("first\n"));
    // An explicit NewPage and a form feed inside written text each start a page, giving three
    // pages.
    w.writer.NewPage();
    w.writer.Write(QStringLiteral("second\n\fthird\n"));
    w.writer.EndDoc();
    ASSERT_EQ(w.writer.PageCount(), 3);
    EXPECT_EQ(w.events, 3);
    EXPECT_TRUE(PageTexts(w.writer.Pages().Pages.at(1)).contains(QStringLiteral("second")));
    EXPECT_TRUE(PageTexts(w.writer.Pages().Pages.at(2)).contains(QStringLiteral("third")));
    // The report's own style is back after the event wrote its bold heading.
    for (const PageItem& item : w.writer.Pages().Pages.at(2).Items) {
        // third follows a form feed, so this checks the style after an event raised from inside
        // Write.
        if (item.Text == u"third") {
            EXPECT_FALSE(item.Bold);
        }
    }
}

TEST(ReportPaginator, RowsAndParagraphsTallerThanAPageStillFinish) {
    HeadedWriter w;
    w.writer.StartDoc();
    // 6000 repetitions, about 30000 characters, far more than one page holds in a 1-inch column.
    const QString longText = QStringLiteral("word ").repeated(6000);
    w.writer.AddTable(
        QStringLiteral("<1.in|<1.in"), {QStringLiteral("H1"), QStringLiteral("H2")},
        {ReportRow{{longText, QStringLiteral("x")}}, ReportRow{{longText, QStringLiteral("y")}}});
    w.writer.Write(longText + u'\n');
    w.writer.EndDoc();
    // The upper bound catches layout that keeps adding pages without placing the oversized
    // content.
    EXPECT_GE(w.writer.PageCount(), 3);
    EXPECT_LE(w.writer.PageCount(), 40);
    EXPECT_EQ(w.events, w.writer.PageCount());
}

TEST(ReportPaginator, TableThatFitsOnAPageIsKeptTogether) {
    ReportWriter writer;
    writer.StartDoc();
    // After 50 lines there is too little room for the header and 20 rows, so the table starts on
    // page 2 instead of splitting.
    for (int i = 0; i < 50; ++i) {
        writer.Write(QStringLiteral("filler line\n"));
    }
    writer.AddTable(QStringLiteral("<2.in"), {QStringLiteral("Kept")}, NumberedRows(20));
    writer.EndDoc();
    ASSERT_EQ(writer.PageCount(), 2);
    const QStringList second = PageTexts(writer.Pages().Pages.at(1));
    EXPECT_TRUE(second.contains(QStringLiteral("Kept")));
    EXPECT_TRUE(second.contains(QStringLiteral("Row 1")));
    EXPECT_FALSE(PageTexts(writer.Pages().Pages.at(0)).contains(QStringLiteral("Row 1")));
}

TEST(ReportPaginator, GroupMovesWholeToTheNextPageWhenItFitsThere) {
    ReportWriter writer;
    writer.StartDoc();
    // 45 filler lines; the caption and its 12-row table must move to page 2 together.
    for (int i = 0; i < 45; ++i) {
        writer.Write(QStringLiteral("filler line\n"));
    }
    writer.BeginGroup();
    writer.Write(QStringLiteral("Team caption\n"));
    writer.AddTable(QStringLiteral("<2.in"), {QStringLiteral("Player")}, NumberedRows(12));
    writer.EndGroup();
    writer.EndDoc();
    ASSERT_EQ(writer.PageCount(), 2);
    EXPECT_FALSE(PageTexts(writer.Pages().Pages.at(0)).contains(QStringLiteral("Team caption")));
    EXPECT_TRUE(PageTexts(writer.Pages().Pages.at(1)).contains(QStringLiteral("Team caption")));
    EXPECT_TRUE(PageTexts(writer.Pages().Pages.at(1)).contains(QStringLiteral("Row 12")));
}

TEST(ReportPaginator, WideTableShrinksIntoThePage) {
    ReportWriter writer;
    writer.StartDoc();
    QString format;
    QStringList header;
    for (int i = 0; i < 20; ++i) {
        // Twenty 1-inch right-aligned columns, 20 inches in all, with no rows.
        format += (i ? QStringLiteral("|") : QString()) + QStringLiteral(">1.in");
        header << QStringLiteral("Week %1").arg(i + 1);
    }
    writer.AddTable(format, header, {});
    writer.EndDoc();
    for (const PageItem& item : writer.Pages().Pages.at(0).Items) {
        // Every header cell is scaled to stay between the side margins.
        EXPECT_GE(item.Rect.left(), kMarginLeft - 0.01);
        EXPECT_LE(item.Rect.right(), kLetterWidth - kMarginRight + 0.01);
    }
}

TEST(ReportColumnFormat, WidthsAlignmentsAndBadInput) {
    // < > ^ pick left, right or centre and ~ sets NoWrap; widths become points at 72 per inch, so
    // 1.5in is 108, .375in is 27 and 2.in is 144. A space before the unit is allowed, a bare
    // number is in twips (1440 / 20 = 72) and 10mm is 10 / 25.4 * 72 ≈ 28.35.
    const auto cols = ParseColumnFormat(QStringLiteral("<~1.5in|>.375in|^2.in|.375 in|1440|10mm"));
    ASSERT_TRUE(cols);
    ASSERT_EQ(cols->size(), 6);
    EXPECT_DOUBLE_EQ(cols->at(0).WidthPt, 108);
    EXPECT_TRUE(cols->at(0).NoWrap);
    EXPECT_EQ(cols->at(1).Align, CellAlign::Right);
    EXPECT_DOUBLE_EQ(cols->at(1).WidthPt, 27);
    EXPECT_EQ(cols->at(2).Align, CellAlign::Center);
    EXPECT_DOUBLE_EQ(cols->at(2).WidthPt, 144);
    EXPECT_DOUBLE_EQ(cols->at(3).WidthPt, 27);
    EXPECT_DOUBLE_EQ(cols->at(4).WidthPt, 72);
    EXPECT_NEAR(cols->at(5).WidthPt, 28.35, 0.01);
    // A non-numeric width, an empty trailing column, a zero width and an unknown unit each make
    // the whole format invalid.
    for (const char* bad : {"<abc", "<1.in|", ">0in", "<1.in|>2furlongs"}) {
        EXPECT_FALSE(ParseColumnFormat(QString::fromLatin1(bad))) << bad;
    }
}

TEST(ReportHeaderTokens, DatePageAndCreated) {
    // %t becomes the creation date as month-day-year with dashes, %c a Created line, preceded by a
    // line break in a header but not in a footer, and %d the page number.
    EXPECT_EQ(ResolveHeaderText(QStringLiteral("Korvella|%t|%c"), 3, kRunTime),
              QStringLiteral("Korvella|10-04-2026|\nCreated: 10/4/2026 2:05:09 PM"));
    EXPECT_EQ(ResolveFooterText(QStringLiteral("|Page: %d|%c after"), 12, kRunTime),
              QStringLiteral("|Page: 12|Created: 10/4/2026 2:05:09 PM after"));
    // A text with no '|' fills the left part, with empty centre and right parts added.
    EXPECT_EQ(SplitHeaderParts(QStringLiteral("only")),
              (QStringList{QStringLiteral("only"), QString(), QString()}));
}

TEST(ReportExport, HtmlEscapesDataAndKeepsSpans) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.htm"));
    ReportWriter writer;
    writer.Title = QStringLiteral("A & B");
    writer.SetExportFile(path);
    writer.StartDoc();
    writer.Write(QStringLiteral("Team \"<Smith> & Sons\"\n"));
    // One cell spanning two columns; its text looks like markup but must be escaped as data.
    ReportRow span{{QStringLiteral("<b>Lancers</b>")}, {2}};
    writer.AddTable(QStringLiteral("<1.in|>1.in"), {QStringLiteral("A"), QStringLiteral("B")},
                    {span});
    // RawHtml goes into the file unescaped, unlike Write and table cells.
    writer.RawHtml(QStringLiteral("<a name=\"Report1\"></a>"));
    writer.EndDoc();
    // The export file is cleared before LastExport is read, here and in each export test.
    writer.SetExportFile(QString());
    ASSERT_TRUE(writer.LastExport().Ok) << writer.LastExport().Error.toStdString();
    EXPECT_EQ(writer.LastExport().Files, QStringList{path});
    const QString html = QString::fromUtf8(ReadAll(path));
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>A &amp; B</TITLE>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Team &quot;&lt;Smith&gt; &amp; Sons&quot;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Lancers&lt;/b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("COLSPAN=2")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TR BGCOLOR=#E0E0E0>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a name=\"Report1\"></a>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<Smith>")));
}

TEST(ReportExport, PagedHtmlListsItsFilesFillsNavigationAndRemovesOldPages) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stream.htm"));
    // Left by an earlier, longer export; an unrelated file that merely
    // shares the start of the name stays.
    for (const char* old : {"Stream7.htm", "Stream12.HTM", "Stream-notes.htm"}) {
        QFile f(dir.filePath(QString::fromLatin1(old)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ReportWriter writer;
    // Paged mode writes one file per page, numbered after the base name; each %s in the top
    // template gets a link attribute for first, previous, next and last, and each %d a page
    // number, the current page first, then the total.
    writer.SetExportFile(path, HtmlExportMode::Paged,
                         {QStringLiteral("<p><a%s>first</a><a%s>prev</a><a%s>next</a><a%s>last</a> "
                                         "Page %d of %d</p>"),
                          QStringLiteral("<br>bottom %d")});
    writer.StartDoc();
    writer.AddTable(QStringLiteral("<2.in"), {QStringLiteral("Name")}, NumberedRows(120));
    writer.EndDoc();
    writer.SetExportFile(QString());
    const ExportResult& result = writer.LastExport();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    ASSERT_EQ(result.Files.size(), writer.PageCount());
    ASSERT_GE(result.Files.size(), 2);
    EXPECT_EQ(result.Files.at(1), dir.filePath(QStringLiteral("Stream2.htm")));
    const QString second = QString::fromUtf8(ReadAll(result.Files.at(1)));
    // On page 2, first and previous both point at page 1 and next at page 3.
    EXPECT_TRUE(second.contains(
        QStringLiteral("<a href=\"Stream1.htm\">first</a><a href=\"Stream1.htm\">prev</a>"
                       "<a href=\"Stream3.htm\">next</a>")));
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of %1").arg(result.Files.size())));
    EXPECT_TRUE(second.contains(QStringLiteral("bottom 2")));
    // Numbered pages beyond this export's count are removed whatever the case of their extension,
    // while Stream-notes.htm, with no number after the base name, stays.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Stream7.htm"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Stream12.HTM"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Stream-notes.htm"))));
}

TEST(ReportExport, RtfEscapesAndCarriesTablesHeaderAndPageNumber) {
    EXPECT_EQ(RtfEscape(QStringLiteral("a\\b{c}d")), QByteArray("a\\\\b\\{c\\}d"));
    EXPECT_EQ(RtfEscape(QStringLiteral("Müller €")), QByteArray("M\\'fcller \\'80"));
    EXPECT_EQ(RtfEscape(QStringLiteral("Ω")), QByteArray("\\u937?"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.rtf"));
    ReportWriter writer;
    writer.Header = QStringLiteral("Korvella||%t");
    writer.Footer = QStringLiteral("|Page: %d|");
    writer.Created = kRunTime;
    // A boxed border, so table cells carry a single top border control.
    writer.Look.Border = BorderStyle::Box;
    writer.SetExportFile(path);
    writer.StartDoc();
    writer.Write(QStringLiteral("Smith {Jr.}\n"));
    writer.AddTable(QStringLiteral("<1.in|>.5in"), {QStringLiteral("Team"), QStringLiteral("Pts")},
                    {ReportRow{{QStringLiteral("Lancers"), QStringLiteral("12")}}});
    writer.NewPage();
    writer.Write(QStringLiteral("after\n"));
    writer.EndDoc();
    writer.SetExportFile(QString());
    ASSERT_TRUE(writer.LastExport().Ok);
    const QByteArray rtf = ReadAll(path);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("{\\colortbl;"));
    // The page number is left to the reader as an RTF page-number field rather than written as a
    // fixed number.
    EXPECT_TRUE(rtf.contains("Page: {\\chpgn}"));
    EXPECT_TRUE(rtf.contains("10-04-2026"));
    EXPECT_TRUE(rtf.contains("\\cellx1440"));
    EXPECT_TRUE(rtf.contains("\\clbrdrt\\brdrs"));
    EXPECT_TRUE(rtf.contains("\\page"));
    EXPECT_TRUE(rtf.contains("Smith \\{Jr.\\}"));
    // The escaped braces in Smith \{Jr.\} come as a pair, so a count of every brace still has to
    // balance.
    EXPECT_EQ(rtf.count(QByteArrayLiteral("{")), rtf.count(QByteArrayLiteral("}")))
        << "groups must balance";

    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // The file-level checks above have already run when the reader is missing and the test is
    // skipped.
    if (unrtf.isEmpty()) {
        GTEST_SKIP() << "unrtf (Debian package unrtf) is needed to read the RTF back";
    }
    QProcess reader;
    reader.start(unrtf, {QStringLiteral("--text"), path});
    ASSERT_TRUE(reader.waitForFinished(10000));
    const QString text = QString::fromLatin1(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Smith {Jr.}")));
    EXPECT_TRUE(text.contains(QStringLiteral("Lancers")));
    EXPECT_TRUE(text.contains(QStringLiteral("after")));
}

TEST(ReportDocumentFile, ReloadsToIdenticalPages) {
    ReportWriter writer;
    writer.Created = kRunTime;
    // The sample spans at least three pages, so page boundaries are part of the round trip.
    WriteSampleReport(writer);
    ASSERT_GE(writer.PageCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.vsd"));
    ASSERT_TRUE(SaveReportDocument(path, writer.Pages()));
    QString why;
    const auto loaded = LoadReportDocument(path, &why);
    ASSERT_TRUE(loaded) << why.toStdString();
    EXPECT_EQ(loaded->Title, writer.Pages().Title);
    EXPECT_EQ(loaded->Created, kRunTime);
    ASSERT_EQ(loaded->Pages.size(), writer.PageCount());
    for (int p = 0; p < writer.PageCount(); ++p) {
        // Pages are compared whole, one by one, with the page number in any failure output.
        EXPECT_EQ(loaded->Pages.at(p), writer.Pages().Pages.at(p)) << "page " << p + 1;
    }
}

TEST(ReportDocumentFile, ShippedSampleLoads) {
    QString why;
    // KVL_RESOURCE_DIR is a build-time macro naming the resource folder; the shipped sample must
    // decode.
    const auto sample = LoadReportDocument(QStringLiteral(KVL_RESOURCE_DIR "/SAMPLE.VSD"), &why);
    ASSERT_TRUE(sample) << why.toStdString();
    ASSERT_GE(sample->Pages.size(), 3);
    EXPECT_TRUE(PageTexts(sample->Pages.at(0)).contains(QStringLiteral("Sample League Report")));
}

// Re-seals a payload so only the reader's own checks can refuse it.
QByteArray Sealed(QByteArray file, const QByteArray& payload) {
    // Keeps the 16-byte header, writes the new payload length little-endian at byte 12, then
    // appends the payload and its 32-byte SHA-256, so the size and hash checks pass.
    file.truncate(16);
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), file.data() + 12);
    return file + payload + QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
}

TEST(ReportDocumentFile, DamagedOrForeignFilesAreRefusedWithAReason) {
    ReportPages pages;
    pages.Title = QStringLiteral("T");
    pages.Pages << ReportPage{{PageItem{}}};
    const QByteArray good = EncodeReportDocument(pages);
    // The unaltered file must decode, so each refusal below comes from its single change.
    ASSERT_TRUE(DecodeReportDocument(good));

    QByteArray flipped = good;
    // Flipping one payload bit leaves the stored hash wrong.
    flipped[20] = static_cast<char>(flipped.at(20) ^ 0x40);
    QByteArray version = good;
    // Byte 8 holds the format version; 9 is not one the reader accepts.
    version[8] = 9;
    // The payload lies between the 16-byte header and the 32-byte hash.
    const QByteArray payload = good.mid(16, good.size() - 16 - 32);
    // Title length claiming far more than the file holds.
    QByteArray longString = payload;
    // The first payload field is the title's 4-byte length, set here to nearly 2 GiB.
    qToLittleEndian<quint32>(0x7FFFFFF0u, longString.data());
    // A page count no file of this size could hold.
    // Title "T" (4 + 1 bytes), empty creation time (4), colour (4), then the count.
    QByteArray manyPages = payload.left(13) + QByteArray("\xff\xff\xff\xff", 4);
    // Empty pages cost the file five bytes each; past the page bound a
    // small file must not become a huge document.
    ReportPages blank;
    blank.Pages.resize(50000);
    // 50000 empty pages still decode; one more, still a small file at five bytes a page, must be
    // refused.
    ASSERT_TRUE(DecodeReportDocument(EncodeReportDocument(blank)));
    blank.Pages.resize(50001);

    const QList<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"foreign", QByteArray("%PDF-1.4 not a report document at all, long enough")},
        {"truncated", good.left(good.size() - 10)},
        {"flipped byte", flipped},
        {"other version", version},
        {"string longer than file", Sealed(good, longString)},
        {"impossible page count", Sealed(good, manyPages)},
        {"too many empty pages", EncodeReportDocument(blank)},
        {"trailing bytes", Sealed(good, payload + "x")},
    };
    for (const auto& [name, bytes] : cases) {
        QString why;
        EXPECT_FALSE(DecodeReportDocument(bytes, &why)) << name;
        EXPECT_FALSE(why.isEmpty()) << name;
    }
}

TEST(RenderSampleCommand, WritesEachFormatThroughKvlbatch) {
    QTemporaryDir dir;
    for (const char* name : {"s.htm", "s.rtf", "s.vsd"}) {
        const QString out = dir.filePath(QString::fromLatin1(name));
        QProcess p;
        // KVLBATCH_PATH is a build-time macro giving the batch program; only the extension of
        // --out differs between runs.
        p.start(QStringLiteral(KVLBATCH_PATH),
                {QStringLiteral("render-sample"), QStringLiteral("--out"), out});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << name << p.readAllStandardError().toStdString();
        // The program reports the written file by name on standard output.
        EXPECT_TRUE(
            QString::fromUtf8(p.readAllStandardOutput()).contains(QFileInfo(out).fileName()));
        EXPECT_GT(QFileInfo(out).size(), 1000) << name;
    }
    EXPECT_TRUE(LoadReportDocument(dir.filePath(QStringLiteral("s.vsd"))));
    QProcess bad;
    bad.start(QStringLiteral(KVLBATCH_PATH),
              {QStringLiteral("render-sample"), QStringLiteral("--out"),
               dir.filePath(QStringLiteral("missing/s.vsd"))});
    ASSERT_TRUE(bad.waitForFinished(30000));
    EXPECT_EQ(bad.exitCode(), 1);
    // A missing output folder gives exit code 1, and the folder is not created, so no file
    // appears.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/s.vsd"))));
}

TEST(RenderSampleCommand, PdfIsReadByAPdfReader) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("s.pdf"));
    QProcess p;
    p.start(QStringLiteral(KVLBATCH_PATH),
            {QStringLiteral("render-sample"), QStringLiteral("--out"), out});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Only a failure whose error text names the missing GUI application skips; any other failure
    // is asserted.
    if (p.exitCode() != 0 && err.contains(QStringLiteral("no GUI application"))) {
        GTEST_SKIP() << "kvlbatch runs without a GUI application, which PDF output needs";
    }
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) {
        GTEST_SKIP() << "pdfinfo (Debian package poppler-utils) is needed to read the PDF";
    }
    QProcess info;
    info.start(pdfinfo, {out});
    ASSERT_TRUE(info.waitForFinished(10000));
    ReportWriter writer;
    // The page count pdfinfo reports must equal that of the same sample laid out in this process.
    WriteSampleReport(writer);
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(
                        QStringLiteral("Pages:\\s+%1\\n").arg(writer.PageCount()))));
}

} // namespace
} // namespace kvl
