/*
 * Tests how the report writer handles pages of different orientation. SetLandscape turns the
 * current page only while it holds nothing of its own and otherwise applies from the next page.
 * Tables take the narrowest width among the pages they may run onto, and line breaks inside cells
 * make their row taller. RTF export opens a new section at each turn, and the document file stores
 * each page's orientation from format version 2 while still reading version 1 files as portrait.
 */
#include "platform/report/paginator.h"
#include "platform/report/rtf_writer.h"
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

// A fixed creation time, so the header's date part has known text to look for.
const QDateTime kRunTime(QDate(2026, 10, 4), QTime(14, 5, 9));

QList<ReportRow> Rows(int count) {
    QList<ReportRow> rows;
    for (int i = 1; i <= count; ++i) {
        rows << ReportRow{{QStringLiteral("Row %1").arg(i), QString::number(i)}};
    }
    return rows;
}

// Returns the first text item equal to text, or nullptr; the pointer points into page and is valid
// only as long as page is.
const PageItem* FindText(const ReportPage& page, const QString& text) {
    for (const PageItem& item : page.Items) {
        if (item.ItemKind == PageItem::KindText && item.Text == text) {
            return &item;
        }
    }
    return nullptr;
}

// Each page's Landscape flag, in page order, for comparing with an expected list.
QList<bool> Orientations(const ReportPages& pages) {
    QList<bool> out;
    for (const ReportPage& page : pages.Pages) {
        out << page.Landscape;
    }
    return out;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts the creation date on the right of the header and the page number in the centre of the
// footer, which ExpectWithinPages looks for on every page.
void SetUpPage(ReportWriter& writer) {
    writer.Created = kRunTime;
    writer.Header = QStringLiteral("Korvella||%t");
    writer.Footer = QStringLiteral("|Page: %d|");
}

// Everything on each page lies inside that page's own margins, and the
// header's right part and the footer sit against its own edges.
void ExpectWithinPages(const ReportPages& pages) {
    for (int p = 0; p < pages.Pages.size(); ++p) {
        const ReportPage& page = pages.Pages.at(p);
        // Bounds come from this page's own geometry, so a landscape page is checked against its
        // wider width and shorter height.
        const PageGeometry g = page.Geometry();
        for (const PageItem& item : page.Items) {
            EXPECT_GE(item.Rect.left(), kMarginLeft - 0.01) << "page " << p + 1;
            EXPECT_LE(item.Rect.right(), g.Width() - kMarginRight + 0.01) << "page " << p + 1;
            EXPECT_LE(item.Rect.bottom(), g.Height() - kFooterBottom + 0.01) << "page " << p + 1;
        }
        const PageItem* date = FindText(page, QStringLiteral("10-04-2026"));
        ASSERT_TRUE(date) << "page " << p + 1;
        EXPECT_EQ(date->Align, CellAlign::Right);
        // The right-aligned date ends exactly at the right margin, so on a turned page it moves
        // out to the wider edge.
        EXPECT_NEAR(date->Rect.right(), g.Width() - kMarginRight, 0.01) << "page " << p + 1;
        const PageItem* footer = FindText(page, QStringLiteral("Page: %1").arg(p + 1));
        ASSERT_TRUE(footer) << "page " << p + 1;
        EXPECT_NEAR(footer->Rect.bottom(), g.Height() - kFooterBottom, 0.01) << "page " << p + 1;
    }
}

TEST(ReportOrientation, PagesTurnFromTheNextPageAndLongTablesStayOnTheirPages) {
    ReportWriter writer;
    SetUpPage(writer);
    int events = 0;
    // Each callback writes a heading, so every page, turned or not, starts with content from the
    // event.
    writer.NewPageEvent = [&](int) {
        ++events;
        writer.Write(QStringLiteral("Heading\n"));
    };
    writer.StartDoc();
    writer.Write(QStringLiteral("portrait text\n"));
    // The page already holds text: it stays as it is.
    writer.SetLandscape(true);
    writer.Write(QStringLiteral("still portrait\n"));
    writer.NewPage();
    writer.AddTable(QStringLiteral("<3.in|>1.in"), {QStringLiteral("Name"), QStringLiteral("No")},
                    Rows(60));
    writer.SetLandscape(false);
    // SetLandscape(false) after the table affects only the page started here and those after it.
    writer.NewPage();
    writer.Write(QStringLiteral("portrait again\n"));
    writer.EndDoc();

    const ReportPages& pages = writer.Pages();
    EXPECT_EQ(Orientations(pages), (QList<bool>{false, true, true, false}));
    EXPECT_EQ(events, 4);
    EXPECT_TRUE(FindText(pages.Pages.at(0), QStringLiteral("still portrait")));
    EXPECT_TRUE(FindText(pages.Pages.at(1), QStringLiteral("Row 1")));
    EXPECT_TRUE(FindText(pages.Pages.at(2), QStringLiteral("Row 60")));
    EXPECT_TRUE(FindText(pages.Pages.at(3), QStringLiteral("portrait again")));
    // The table fills the landscape page down to that page's own bottom
    // margin (ExpectWithinPages checks it goes no further).
    double lowest = 0;
    for (const PageItem& item : pages.Pages.at(1).Items) {
        if (item.Text.startsWith(QStringLiteral("Row "))) {
            lowest = std::max(lowest, item.Rect.bottom());
        }
    }
    // A landscape page is as tall as letter paper is wide, so kLetterWidth is its height; the last
    // row must end within three 9-point lines of its bottom margin, so the table fills the page
    // rather than breaking early.
    EXPECT_GT(lowest, kLetterWidth - kMarginBottom - 3 * LineHeight(9));
    ExpectWithinPages(pages);
}

TEST(ReportOrientation, APageWithNothingOfItsOwnTurnsAtOnce) {
    ReportWriter writer;
    SetUpPage(writer);
    writer.StartDoc();
    writer.SetLandscape(true);
    writer.Write(QStringLiteral("on the first page\n"));
    // Now it holds text and keeps its way.
    writer.SetLandscape(false);
    writer.EndDoc();
    ASSERT_EQ(writer.PageCount(), 1);
    // The first page held only header and footer, which are not its own content, so it turned at
    // once; the later false came after text and had no effect.
    EXPECT_TRUE(writer.Pages().Pages.at(0).Landscape);
    // The header and footer were placed again, not added twice.
    int footers = 0;
    for (const PageItem& item : writer.Pages().Pages.at(0).Items) {
        footers += item.Text == u"Page: 1" ? 1 : 0;
    }
    EXPECT_EQ(footers, 1);
    ExpectWithinPages(writer.Pages());

    // Set between Clear and StartDoc it decides the first page; Clear alone
    // goes back to portrait.
    writer.Clear();
    writer.SetLandscape(true);
    writer.StartDoc();
    writer.EndDoc();
    EXPECT_EQ(Orientations(writer.Pages()), QList<bool>{true});
    writer.Clear();
    writer.StartDoc();
    writer.EndDoc();
    // Clear drops the landscape setting along with the pages.
    EXPECT_EQ(Orientations(writer.Pages()), QList<bool>{false});
}

// The extent of the table laid out on `page`: its shaded heading row.
QRectF HeadingRow(const ReportPage& page) {
    // Returns the first fill item's rectangle, the shaded heading row, or an empty rectangle when
    // the page has none.
    for (const PageItem& item : page.Items) {
        if (item.ItemKind == PageItem::KindFill) {
            return item.Rect;
        }
    }
    return {};
}

TEST(ReportOrientation, TablesUseTheWidthOfTheirPage) {
    // Nine inches: wider than a portrait page's 7, narrower than a
    // landscape page's 9.5.
    const QString format = QStringLiteral("<3.in|>3.in|>3.in");
    const QStringList header = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    struct Case {
        const char* name;
        bool pageLandscape;
        bool nextLandscape; // set after the page has content
        double width;
        double fontSize;
    };
    // The portrait content width is 7 inches, 504 points, while 9 inches is 648 points.
    const double portrait = kLetterWidth - kMarginLeft - kMarginRight;
    // When the table must shrink, its font scales by the same ratio: 9 * 504 / 648 gives 7-point
    // text.
    const QList<Case> cases = {
        {"landscape keeps its widths", true, true, 9 * 72.0, 9},
        {"portrait shrinks", false, false, portrait, 9 * portrait / (9 * 72.0)},
        // A table may run on to the pages to come, which may be narrower.
        {"landscape before portrait", true, false, portrait, 9 * portrait / (9 * 72.0)},
        {"portrait before landscape", false, true, portrait, 9 * portrait / (9 * 72.0)},
    };
    for (const Case& c : cases) {
        ReportWriter writer;
        writer.SetLandscape(c.pageLandscape);
        writer.StartDoc();
        // The text first gives the page content, so the second SetLandscape applies only to the
        // pages after it.
        writer.Write(QStringLiteral("text\n"));
        writer.SetLandscape(c.nextLandscape);
        // Title alignment centres the table, so row.left is checked against half the spare content
        // width.
        writer.SetAlign(ReportAlign::Title);
        ASSERT_TRUE(writer.AddTable(format, header, {}));
        writer.EndDoc();
        ASSERT_EQ(writer.PageCount(), 1) << c.name;
        const ReportPage& page = writer.Pages().Pages.at(0);
        const QRectF row = HeadingRow(page);
        EXPECT_NEAR(row.width(), c.width, 0.01) << c.name;
        // Tables in the title mode are centred in the page's own width.
        const double content = page.Geometry().ContentWidth();
        EXPECT_NEAR(row.left(), kMarginLeft + (content - row.width()) / 2, 0.01) << c.name;
        const PageItem* a = FindText(page, QStringLiteral("A"));
        ASSERT_TRUE(a) << c.name;
        EXPECT_NEAR(a->FontSize, c.fontSize, 0.01) << c.name;
    }
}

TEST(ReportCellLineBreaks, ALineBreakStartsANewLineInItsCellAndTheRowGrows) {
    struct Case {
        const char* name;
        QString format;
        QString cell;
        QStringList lines; // the texts shown, top to bottom
        int height;        // lines the row takes, blank ones included
    };
    // Each case gives one cell text, the texts expected in order, and the row height in lines;
    // blank lines count toward the height but produce no text item.
    const QList<Case> cases = {
        {"two lines",
         QStringLiteral("<2.in|>1.in"),
         QStringLiteral("Line one\nLine two"),
         {QStringLiteral("Line one"), QStringLiteral("Line two")},
         2},
        {"carriage return too",
         QStringLiteral("<2.in|>1.in"),
         QStringLiteral("Line one\r\nLine two"),
         {QStringLiteral("Line one"), QStringLiteral("Line two")},
         2},
        {"one-line column still breaks",
         QStringLiteral("<~2.in|>1.in"),
         QStringLiteral("Line one\nLine two"),
         {QStringLiteral("Line one"), QStringLiteral("Line two")},
         2},
        {"blank line kept",
         QStringLiteral("<2.in|>1.in"),
         QStringLiteral("Top\n\nBottom"),
         {QStringLiteral("Top"), QStringLiteral("Bottom")},
         3},
        {"no break",
         QStringLiteral("<2.in|>1.in"),
         QStringLiteral("Line one Line two"),
         {QStringLiteral("Line one Line two")},
         1},
    };
    // A second row follows so the first row's full height can be measured from where the next row
    // starts.
    for (const Case& c : cases) {
        ReportWriter writer;
        writer.StartDoc();
        ASSERT_TRUE(writer.AddTable(c.format, {QStringLiteral("Name"), QStringLiteral("Pts")},
                                    {ReportRow{{c.cell, QStringLiteral("7")}},
                                     ReportRow{{QStringLiteral("next"), QStringLiteral("8")}}}));
        writer.EndDoc();
        const ReportPage& page = writer.Pages().Pages.at(0);
        QList<const PageItem*> shown;
        for (const QString& text : c.lines) {
            shown << FindText(page, text);
            ASSERT_TRUE(shown.last()) << c.name << ": " << text.toStdString();
        }
        for (qsizetype i = 1; i < shown.size(); ++i) {
            // Continuation lines start at the same x as the first line and below the previous one.
            EXPECT_NEAR(shown.at(i)->Rect.left(), shown.first()->Rect.left(), 0.01) << c.name;
            EXPECT_GT(shown.at(i)->Rect.top(), shown.at(i - 1)->Rect.bottom() - 0.01) << c.name;
        }
        // The other cell of the row stays on the row's first line, and the
        // next row begins below the whole cell.
        const PageItem* pts = FindText(page, QStringLiteral("7"));
        const PageItem* next = FindText(page, QStringLiteral("next"));
        ASSERT_TRUE(pts && next) << c.name;
        EXPECT_NEAR(pts->Rect.top(), shown.first()->Rect.top(), 0.01) << c.name;
        // Row pitch is one 9-point line height per line plus 2 points; with two lines that is 2 *
        // LineHeight(9) + 2.
        EXPECT_NEAR(next->Rect.top() - shown.first()->Rect.top(),
                    c.height * LineHeight(9) + 2 * 1.0, 0.01)
            << c.name;
    }
}

TEST(ReportCellLineBreaks, HtmlAndRtfKeepTheBreakInsideTheCell) {
    QTemporaryDir dir;
    for (const char* name : {"r.htm", "r.rtf"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ReportWriter writer;
        writer.SetExportFile(path);
        writer.StartDoc();
        writer.AddTable(
            QStringLiteral("<2.in|>1.in"), {QStringLiteral("Name"), QStringLiteral("P")},
            {ReportRow{{QStringLiteral("Line one\r\nLine <two>"), QStringLiteral("7")}}});
        writer.EndDoc();
        writer.SetExportFile(QString());
        ASSERT_TRUE(writer.LastExport().Ok) << name;
        const QString text = QString::fromUtf8(ReadAll(path));
        // HTML escapes the cell text and turns the CR-LF into <BR> inside the same cell.
        if (path.endsWith(QStringLiteral(".htm"))) {
            EXPECT_TRUE(text.contains(QRegularExpression(
                QStringLiteral("<TD[^>]*><FONT[^>]*>Line one<BR>Line &lt;two&gt;</FONT></TD>"))))
                << text.toStdString();
        } else {
            // RTF uses \line inside the cell group; < and > are not special in RTF and stay as
            // they are.
            EXPECT_TRUE(text.contains(QStringLiteral("Line one\\line Line <two>}\\cell")))
                << text.toStdString();
        }
    }
}

TEST(ReportRtfSections, APageTurnedTheOtherWayBeginsALandscapeSection) {
    struct Case {
        const char* name;
        QList<bool> pages;
        QByteArray paper;
    };
    // The document-level paper size is set by the first page: 12240 by 15840 twips is 8.5 by 11
    // inches, swapped and marked landscape when the first page is turned.
    const QList<Case> cases = {
        {"portrait first", {false, true, true, false}, "\\paperw12240\\paperh15840\\margl"},
        {"landscape first", {true, false}, "\\paperw15840\\paperh12240\\landscape\\margl"},
    };
    // Section definitions that open each orientation: a page break before the section, then its
    // own width and height.
    const QByteArray portrait = "\\sectd\\sbkpage\\pgwsxn12240\\pghsxn15840";
    const QByteArray landscape = "\\sectd\\sbkpage\\lndscpsxn\\pgwsxn15840\\pghsxn12240";
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("r.rtf"));
        ReportWriter writer;
        SetUpPage(writer);
        writer.SetExportFile(path);
        for (int p = 0; p < c.pages.size(); ++p) {
            writer.SetLandscape(c.pages.at(p));
            if (p == 0) {
                writer.StartDoc();
            } else {
                writer.NewPage();
            }
            writer.Write(QStringLiteral("Text of page %1\n").arg(p + 1));
        }
        writer.EndDoc();
        writer.SetExportFile(QString());
        ASSERT_TRUE(writer.LastExport().Ok) << c.name;
        ASSERT_EQ(Orientations(writer.Pages()), c.pages) << c.name;
        const QByteArray rtf = ReadAll(path);
        EXPECT_TRUE(rtf.contains(c.paper)) << c.name;
        // Walk the pages: a turn opens a section of that orientation with a
        // header and footer across its width; the same way, a page break.
        qsizetype at = 0;
        for (int p = 0; p < c.pages.size(); ++p) {
            // A turn is the first page or a change from the page before; a turn must open a
            // section, and any other page a plain \page.
            const bool turned = p == 0 || c.pages.at(p) != c.pages.at(p - 1);
            const QByteArray opening =
                turned ? QByteArray(p == 0 ? "" : "\\sect") + (c.pages.at(p) ? landscape : portrait)
                       : QByteArray("\\page\n");
            // Searching on from the previous page's text keeps the openings in page order.
            const qsizetype found = rtf.indexOf(opening, at);
            ASSERT_GE(found, at) << c.name << " page " << p + 1;
            const qsizetype text = rtf.indexOf("Text of page " + QByteArray::number(p + 1), found);
            ASSERT_GT(text, found) << c.name << " page " << p + 1;
            if (turned) {
                // The right tab sits at the content's right edge: 10080 twips is 7 inches in
                // portrait and 13680 is 9.5 inches in landscape; two of them must lie between the
                // section's header group and its text.
                const QByteArray tab = c.pages.at(p) ? "\\tqr\\tx13680" : "\\tqr\\tx10080";
                const qsizetype header = rtf.indexOf("{\\header", found);
                EXPECT_TRUE(header > found && header < text) << c.name << " page " << p + 1;
                EXPECT_EQ(rtf.mid(header, text - header).count(tab), 2) << c.name << p + 1;
            }
            at = text;
        }
        // \sect\sectd marks each turn after the first page: two in false, true, true, false and
        // one in true, false.
        EXPECT_EQ(rtf.count("\\sect\\sectd"), c.pages.size() == 4 ? 2 : 1) << c.name;
        EXPECT_EQ(rtf.count(QByteArrayLiteral("{")), rtf.count(QByteArrayLiteral("}"))) << c.name;

        // A reader takes every section's text.
        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        if (unrtf.isEmpty()) {
            // Without the reader, only the read-back for this case is skipped, and the loop moves
            // on.
            continue;
        }
        QProcess reader;
        reader.start(unrtf, {QStringLiteral("--text"), path});
        ASSERT_TRUE(reader.waitForFinished(10000));
        const QString text = QString::fromLatin1(reader.readAllStandardOutput());
        for (int p = 0; p < c.pages.size(); ++p) {
            EXPECT_TRUE(text.contains(QStringLiteral("Text of page %1").arg(p + 1)))
                << c.name << ": " << text.toStdString();
        }
    }
}

// A one-line Arial text item at y 100, 200 points wide and 11 high, placed at the given x.
PageItem Text(const QString& text, double x) {
    PageItem item;
    item.Rect = QRectF(x, 100, 200, 11);
    item.Text = text;
    item.FontName = QStringLiteral("Arial");
    return item;
}

// Re-seals a payload under a version so only the reader's own checks can
// refuse it.
QByteArray Sealed(QByteArray file, quint16 version, const QByteArray& payload) {
    // 16-bit version at byte 8 and 32-bit payload length at byte 12, both little-endian, then the
    // payload and its SHA-256.
    file.truncate(16);
    qToLittleEndian<quint16>(version, file.data() + 8);
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), file.data() + 12);
    return file + payload + QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
}

TEST(ReportDocumentFile, OrientationOfEachPageRoundTripsAndOlderFilesLoadPortrait) {
    ReportPages pages;
    pages.Title = QStringLiteral("YTD");
    pages.Created = kRunTime;
    for (bool landscape : {false, true, false}) {
        ReportPage page;
        page.Landscape = landscape;
        // The item's x differs with orientation, so the items of landscape and portrait pages are
        // distinct.
        page.Items << Text(QStringLiteral("far right"), landscape ? 700 : 500);
        pages.Pages << page;
    }
    const QByteArray file = EncodeReportDocument(pages);
    // New files are written as version 2, which carries a flag byte for each page.
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 8), 2);
    const auto loaded = DecodeReportDocument(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Pages, pages.Pages);
    EXPECT_EQ(Orientations(*loaded), (QList<bool>{false, true, false}));

    // An older file has no page flags; its single page is portrait. Title
    // "YTD" (4 + 3), the creation time, colour and page count come before
    // the flag.
    ReportPages one = pages;
    one.Pages = {pages.Pages.at(1)};
    const QByteArray v2 = EncodeReportDocument(one);
    const QByteArray payload = v2.mid(16, v2.size() - 16 - 32);
    // The creation time's length is computed from its ISO text with milliseconds, so the offset
    // follows whatever that text's length is.
    const qsizetype flagAt = 7 + 4 + kRunTime.toString(Qt::ISODateWithMs).toUtf8().size() + 4 + 4;
    // 1 marks landscape, as the only page is the turned one.
    ASSERT_EQ(payload.at(flagAt), 1);
    // Removing that one byte gives the version 1 layout of the same page.
    const QByteArray v1Payload = payload.left(flagAt) + payload.mid(flagAt + 1);
    QString why;
    const auto old = DecodeReportDocument(Sealed(v2, 1, v1Payload), &why);
    ASSERT_TRUE(old) << why.toStdString();
    ASSERT_EQ(old->Pages.size(), 1);
    EXPECT_FALSE(old->Pages.at(0).Landscape);
    // Items after the removed flag still line up, so only the orientation falls back.
    EXPECT_EQ(old->Pages.at(0).Items, one.Pages.at(0).Items);

    QByteArray unknownFlag = payload;
    // 3 is not a flag value the reader accepts.
    unknownFlag[flagAt] = 3;
    const QList<std::pair<const char*, QByteArray>> refused = {
        {"unknown page flag", Sealed(v2, 2, unknownFlag)},
        {"version 0", Sealed(v2, 0, payload)},
        {"newer version", Sealed(v2, 3, payload)},
        // A version 2 payload read as version 1 does not line up.
        {"flags in a version 1 file", Sealed(v2, 1, payload)},
    };
    for (const auto& [name, bytes] : refused) {
        QString reason;
        // Every refusal must come with a reason.
        EXPECT_FALSE(DecodeReportDocument(bytes, &reason)) << name;
        EXPECT_FALSE(reason.isEmpty()) << name;
    }
}

} // namespace
} // namespace kvl
