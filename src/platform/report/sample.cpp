/*
 * Builds a demonstration report through the ReportWriter API and renders it to a file.
 * WriteSampleReport sets the title, header and footer, installs a heading that is written at every
 * new page, and then writes paragraphs and tables between StartDoc and EndDoc. RenderSampleReport
 * either attaches an export file (HTML or RTF) before writing, or writes plainly and then saves
 * the finished pages as a report document or PDF.
 */
#include "platform/report/sample.h"

#include "platform/report/painter.h"
#include "platform/report/vsd_file.h"

#include <QFileInfo>

namespace kvl {

namespace {

const char* const kTeams[] = {"Bengal Lancers", "Iron Mountain", "Lake Effect",   "Red Clay",
                              "Harbor Kings",   "Prairie Fire",  "Ridge Runners", "Stone Gate"};
const char* const kPositions[] = {"QB", "RB", "WR", "TE", "K ", "DT"};

} // namespace

void WriteSampleReport(ReportWriter& writer) {
    writer.Title = QStringLiteral("Sample Reports");
    // The header and footer are '|'-separated parts, and %d is the page number. NewPageEvent
    // writes a bold centred title, a blank line and a subtitle at the top of every page.
    writer.Header = QStringLiteral("Korvella|Sample Reports|%t");
    writer.Footer = QStringLiteral("|Page: %d|%c");
    // The lambda captures `writer` by reference, so it is valid only while this writer is used. It
    // is cleared at the end.
    writer.NewPageEvent = [&writer](int) {
        writer.SetBold(true);
        writer.SetAlign(ReportAlign::Title);
        writer.Write(QStringLiteral("Sample League Report\n"));
        writer.SetAlign(ReportAlign::Body);
        writer.Write(QStringLiteral("\n"));
        writer.SetBold(false);
        writer.Write(QStringLiteral("Week 7 of the sample season\n"));
    };
    // The title, tokens and page event are all set before StartDoc, so the first page already gets
    // the heading.
    writer.StartDoc();

    // Quotes, angle brackets, ampersand, braces, a backslash and non-ASCII characters test
    // escaping in every output format.
    writer.Write(QStringLiteral("Owners & teams: \"Smith's <Best>\" {braces} back\\slash "
                                "Müller Café – €5\n\n"));
    // The indent is 36 pt. Indent and frame are switched back off before the next text, so only
    // this note is boxed.
    writer.SetIndent(36);
    writer.SetFramed(true);
    writer.Write(QStringLiteral("Commissioner's note: trades close on Friday. Lineups not set "
                                "by kick-off keep last week's starters.\n"));
    writer.SetFramed(false);
    writer.SetIndent(0);
    writer.Write(QStringLiteral("\n"));

    // Every border style on a small table with a spanned title row.
    const QStringList styles = {QStringLiteral("None"), QStringLiteral("Bottom Only"),
                                QStringLiteral("Top Only"), QStringLiteral("Top and Bottom"),
                                QStringLiteral("Box")};
    // One table per style. The look's Border is changed before each AddTable, so every table uses
    // the style named in its caption.
    for (int b = 0; b < styles.size(); ++b) {
        writer.Look.Border = BorderStyleFromIndex(b);
        writer.Write(QStringLiteral("Border: ") + styles.at(b) + u'\n');
        ReportRow span;
        span.Cells = {QStringLiteral("Bengal Lancers"), QStringLiteral("Iron Mountain")};
        // The two cells each span two columns, which tests the span path on a four-column table.
        span.Spans = {2, 2};
        span.Emphasis = true;
        const QList<ReportRow> rows = {
            span,
            {{QStringLiteral("QB"), QStringLiteral("21.40"), QStringLiteral("QB"),
              QStringLiteral("18.05")}},
            {{QStringLiteral("RB"), QStringLiteral("12.00"), QStringLiteral("RB"),
              QStringLiteral("9.50")}},
        };
        // The format string holds one '|'-separated spec per column, alongside the header cells.
        writer.AddTable(QStringLiteral("<1.in|>.75in|<1.in|>.75in"),
                        {QStringLiteral("Pos"), QStringLiteral("Pts"), QStringLiteral("Pos"),
                         QStringLiteral("Pts")},
                        rows);
        writer.Write(QStringLiteral("\n"));
    }
    // The border is left as Box for the long table after the explicit page break.
    writer.Look.Border = BorderStyle::Box;
    writer.NewPage();

    // A long table that crosses pages; its heading row comes back on each.
    writer.Write(QStringLiteral("Player points, weeks 1 to 7\n"));
    QList<ReportRow> rows;
    // 150 rows are enough to cross several pages. Points are (i·37 mod 300)/10; for example, row
    // 10 gives 370 mod 300 = 70, shown as "7.00". Names are zero-padded, as in "Player 007".
    for (int i = 1; i <= 150; ++i) {
        ReportRow row;
        row.Cells = {QString::number(i), QStringLiteral("Player %1").arg(i, 3, 10, QChar(u'0')),
                     QString::fromLatin1(kPositions[i % 6]), QString::fromLatin1(kTeams[i % 8]),
                     QString::number((i * 37) % 300 / 10.0, 'f', 2)};
        // Every 25th row is emphasised, which is 6 rows in all.
        row.Emphasis = i % 25 == 0;
        rows << row;
    }
    writer.AddTable(QStringLiteral(">.5in|<~2.in|^.5in|<2.in|>1.in"),
                    {QStringLiteral("#"), QStringLiteral("Player"), QStringLiteral("Pos"),
                     QStringLiteral("Team"), QStringLiteral("Points")},
                    rows);
    // A headerless one-row table of totals follows the long table, with text only in the Player
    // and Points columns.
    writer.AddTable(
        QString(), {},
        {{{QString(), QStringLiteral("Totals"), QString(), QString(), QStringLiteral("2,240.50")},
          {},
          false,
          true}},
        true);
    writer.Write(QStringLiteral("\n"));

    // A table wider than the page is shrunk to fit.
    QStringList wideHeader;
    QString wideFormat;
    ReportRow wideRow;
    // Seventeen columns of 0.6 in make 10.2 in. Cell values are w·3 mod 40; for example, week 17
    // gives 11.
    for (int w = 1; w <= 17; ++w) {
        wideHeader << QStringLiteral("Wk %1").arg(w);
        wideFormat += (w > 1 ? QStringLiteral("|") : QString()) + QStringLiteral(">.6in");
        wideRow.Cells << QString::number(w * 3 % 40);
    }
    writer.AddTable(wideFormat, wideHeader, {wideRow});
    // The leading form feed in the text itself forces a page break.
    writer.Write(QStringLiteral("\fThe last page follows a form feed.\n"));
    writer.EndDoc();
    // Cleared so that later use of this writer does not run a lambda tied to this sample.
    writer.NewPageEvent = nullptr;
}

ExportResult RenderSampleReport(const QString& path, const QDateTime& created) {
    ReportWriter writer;
    writer.Created = created;
    // The suffix is lowercased, so ".PDF" is accepted too.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool exported = suffix == u"htm" || suffix == u"html" || suffix == u"rtf";
    // HTML and RTF are produced while the document is written, so the export file must be set
    // before WriteSampleReport.
    if (exported) {
        writer.SetExportFile(path);
    }
    WriteSampleReport(writer);
    ExportResult result;
    if (exported) {
        // Clearing the export file ends the export, and LastExport then reports its files or
        // error.
        writer.SetExportFile(QString());
        return writer.LastExport();
    }
    QString why;
    bool ok = false;
    // Report documents and PDFs are made from the finished pages after EndDoc.
    if (suffix == u"vsd") {
        ok = SaveReportDocument(path, writer.Pages(), &why);
    } else if (suffix == u"pdf") {
        ok = WriteReportPdf(writer.Pages(), path, &why);
    } else {
        why = QStringLiteral("the file must end in .pdf, .htm, .rtf or .vsd");
    }
    result.Ok = ok;
    result.Error = why;
    if (ok) {
        result.Files << path;
    }
    return result;
}

} // namespace kvl
