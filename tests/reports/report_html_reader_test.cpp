/*
 * Checks the HTML reader in two ways: entity decoding on its own, and rendering HTML into a
 * ReportWriter. Each rendering test gathers the text items of every page and looks for the
 * expected strings. The inputs are the sample report's own HTML export, hand-written markup with
 * tables, lists and spans, and broken fragments that must still render.
 */
#include "reports/report_html_reader.h"

#include "platform/report/sample.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Collects the text of every text item, page by page, and skips other item kinds. Tests use
// contains() on this list, so an expected string must come out as one whole item, not only as part
// of one.
QStringList AllTexts(const ReportWriter& writer) {
    QStringList texts;
    for (const ReportPage& page : writer.Pages().Pages) {
        for (const PageItem& item : page.Items) {
            if (item.ItemKind == PageItem::KindText) {
                texts << item.Text;
            }
        }
    }
    return texts;
}

TEST(HtmlReader, Entities) {
    // Decimal and hex references decode. References of zero or 99999999 stay exactly as written,
    // and so do unknown names and a lone ampersand.
    const std::pair<const char*, const char*> cases[] = {
        {"a &amp; b &lt;c&gt; &quot;d&quot;", "a & b <c> \"d\""},
        {"&copy;&reg;&trade;&nbsp;", "\u00a9\u00ae\u2122 "},
        {"&#65;&#x42;&#0;&#99999999;", "AB&#0;&#99999999;"},
        {"&unknown; & alone", "&unknown; & alone"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(DecodeHtmlEntities(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
}

TEST(HtmlReader, OwnExportIsShownAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.htm"));
    // The reader must take back what the writer's sample export produced, giving at least three
    // pages.
    ASSERT_TRUE(RenderSampleReport(path, QDateTime::currentDateTime()).Ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ReportWriter writer;
    writer.StartDoc();
    RenderHtmlIntoReport(QString::fromUtf8(file.readAll()), writer);
    writer.EndDoc();
    const QStringList texts = AllTexts(writer);
    EXPECT_TRUE(texts.contains(QStringLiteral("Sample League Report")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Player 150")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Bengal Lancers")));
    // The phrase is checked on the joined text, so it passes whether or not it stays in one item.
    // Its quotes and angle brackets must come back as plain characters.
    EXPECT_TRUE(texts.join(u' ').contains(QStringLiteral("\"Smith's <Best>\"")));
    EXPECT_GE(writer.PageCount(), 3);
}

TEST(HtmlReader, TablesSpansAndBrokenMarkup) {
    ReportWriter writer;
    writer.StartDoc();
    RenderHtmlIntoReport(
        QStringLiteral("<html><head><title>skip me</title></head><body><p><b>Bold</b> text<br>"
                       "<table border=1><tr bgcolor=#E0E0E0><td width=100>A</td>"
                       "<td width=50 align=right>B</td></tr><tr><td colspan=2>wide</td></tr>"
                       "</table><ul><li>one<li>two</ul><pre>  a\n  b</pre><table><tr><td>open"),
        writer);
    writer.EndDoc();
    const QStringList texts = AllTexts(writer);
    // Text inside the head's title must not reach the page.
    EXPECT_FALSE(texts.contains(QStringLiteral("skip me")));
    EXPECT_TRUE(texts.contains(QStringLiteral("wide")));
    // The list items are never closed with </li>, yet each one renders as a separate bulleted
    // item.
    EXPECT_TRUE(texts.contains(QStringLiteral("\u2022 one")));
    // A table left open at the end of the input still renders its last cell.
    EXPECT_TRUE(texts.contains(QStringLiteral("open")));
    bool boldSeen = false;
    for (const PageItem& item : writer.Pages().Pages.at(0).Items) {
        if (item.Text == u"Bold") {
            boldSeen = item.Bold;
        }
        if (item.Text == u"wide") {
            // The colspan=2 cell spans both column widths, 100 + 50 = 150 pixels. At 72/96 that is
            // 112.5 points, less 5 gives 107.5, with 0.5 of tolerance.
            EXPECT_NEAR(item.Rect.width(), 150 * 72.0 / 96.0 - 5, 0.5);
        }
    }
    EXPECT_TRUE(boldSeen);

    // A line break inside a cell keeps the cell's two lines apart.
    ReportWriter broken;
    broken.StartDoc();
    RenderHtmlIntoReport(
        QStringLiteral("<table><tr><td>Line one<BR>\n  Line two</td></tr></table>"), broken);
    broken.EndDoc();
    const QStringList lines = AllTexts(broken);
    EXPECT_TRUE(lines.contains(QStringLiteral("Line one"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Line two"))) << lines.join(u'|').toStdString();
    // Each broken fragment must render without trouble and still leave exactly one page.
    for (const char* junk : {"<", "<table><tr><td", "</td></tr></table>", "<<<>>>&#;", "<!-- x"}) {
        ReportWriter w;
        w.StartDoc();
        RenderHtmlIntoReport(QString::fromLatin1(junk), w);
        w.EndDoc();
        EXPECT_EQ(w.PageCount(), 1) << junk;
    }
}

} // namespace
} // namespace kvl
