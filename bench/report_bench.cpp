// A 40-page table report written to PDF, as a long weekly report would be,
// against its floor: the same pages drawn straight onto a PDF with QPainter,
// as plainly as possible.
#include "gui_bench_main.h"
#include "platform/report/paginator.h"
#include "platform/report/painter.h"

#include <QElapsedTimer>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds the table report into `writer`'s pages without writing a file, so the caller can time the
// PDF output separately; the lambda holds `writer` by reference and runs once per new page.
void WriteTableReport(kvl::ReportWriter& writer, int rows) {
    writer.Header = QStringLiteral("Korvella|Player Points|%t");
    writer.Footer = QStringLiteral("|Page: %d|");
    writer.Look.Border = kvl::BorderStyle::Box;
    // Puts a bold title line at the top of every page, then returns to body style so that the
    // table rows after it are not bold or title-aligned.
    writer.NewPageEvent = [&writer](int) {
        writer.SetBold(true);
        writer.SetAlign(kvl::ReportAlign::Title);
        writer.Write(QStringLiteral("Year-to-Date Fantasy Points\n"));
        writer.SetBold(false);
        writer.SetAlign(kvl::ReportAlign::Body);
    };
    writer.StartDoc();
    QList<kvl::ReportRow> body;
    for (int i = 1; i <= rows; ++i) {
        // The points cell cycles through 0.00 to 29.90: for i = 1234, 1234 % 300 = 34, and 34 /
        // 10.0 prints as "3.40".
        body << kvl::ReportRow{{QString::number(i), QStringLiteral("Player %1").arg(i),
                                QStringLiteral("WR"), QStringLiteral("Harbor Kings"),
                                QString::number(i % 300 / 10.0, 'f', 2)}};
    }
    // One column spec per header, separated by '|'; each row above carries five cells to match.
    writer.AddTable(QStringLiteral(">.5in|<2.in|^.5in|<2.in|>1.in"),
                    {QStringLiteral("#"), QStringLiteral("Player"), QStringLiteral("Pos"),
                     QStringLiteral("Team"), QStringLiteral("Points")},
                    body);
    writer.EndDoc();
    // Clears the callback that refers back to `writer`, since no page is started after EndDoc.
    writer.NewPageEvent = nullptr;
}

// Report colours are stored in BGR order, so they are swapped to RGB before Qt sees them.
QColor Color(kvl::BgrColor c) {
    return QColor::fromRgb(kvl::BgrToRgb(c));
}

// The floor: every frame, line, shading and text of the pages drawn on a PDF
// of the same size and resolution, the font changed only when the look does.
bool WriteFloorPdf(const kvl::ReportPages& pages, const QString& path) {
    // QSaveFile only replaces `path` on commit, so a run that fails leaves the earlier file in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    {
        // The writer and painter live in this inner block so that their destruction finishes the
        // PDF before the file is committed below.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(1200);
        QPainter painter(&writer);
        // Page items are in points (72 per inch) and the device has 1200 per inch, so each point
        // is about 16.67 units: a 0.75-point pen becomes 12.5 units.
        const double scale = 1200.0 / 72.0;
        // The font last set on the painter; a new QFont is built only when a text item differs
        // from it in name, size, bold or italic.
        QString name;
        int pixels = 0;
        bool bold = false;
        bool italic = false;
        for (int p = 0; p < pages.Pages.size(); ++p) {
            // QPdfWriter starts with a page already open, so a new page is needed only before the
            // second and later pages.
            if (p > 0) {
                writer.newPage();
            }
            painter.fillRect(QRectF(0, 0, kvl::kLetterWidth * scale, kvl::kLetterHeight * scale),
                             Color(pages.BackColor));
            for (const kvl::PageItem& item : pages.Pages.at(p).Items) {
                const QRectF r(item.Rect.x() * scale, item.Rect.y() * scale,
                               item.Rect.width() * scale, item.Rect.height() * scale);
                switch (item.ItemKind) {
                case kvl::PageItem::KindFill:
                    painter.fillRect(r, Color(item.Color));
                    break;
                case kvl::PageItem::KindLine:
                    painter.setPen(QPen(Color(item.Color), 0.75 * scale));
                    // A line runs corner to corner of its rectangle, so a horizontal rule is a
                    // rectangle of zero height.
                    painter.drawLine(r.topLeft(), r.bottomRight());
                    break;
                case kvl::PageItem::KindFrame:
                    painter.setPen(QPen(Color(item.Color), 0.75 * scale));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(r);
                    break;
                case kvl::PageItem::KindText: {
                    const QString itemName =
                        item.FontName.isEmpty() ? QStringLiteral("Arial") : item.FontName;
                    // Font size in points becomes device pixels: 10 points gives qRound(166.67) =
                    // 167.
                    const int itemPixels = qRound(item.FontSize * scale);
                    if (itemName != name || itemPixels != pixels || item.Bold != bold ||
                        item.Italic != italic) {
                        name = itemName;
                        pixels = itemPixels;
                        bold = item.Bold;
                        italic = item.Italic;
                        QFont font(name);
                        font.setPixelSize(pixels);
                        font.setBold(bold);
                        font.setItalic(italic);
                        font.setStyleStrategy(QFont::PreferNoShaping);
                        painter.setFont(font);
                    }
                    painter.setPen(Color(item.Color));
                    // Right and Center map to Qt's flags, and any other alignment draws
                    // left-aligned.
                    const int align = item.Align == kvl::CellAlign::Right    ? Qt::AlignRight
                                      : item.Align == kvl::CellAlign::Center ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft;
                    // TextDontClip lets text that is wider than its cell run past the edge rather
                    // than be cut.
                    painter.drawText(r, align | Qt::AlignVCenter | Qt::TextDontClip, item.Text);
                    break;
                }
                }
            }
        }
    }
    // Returns false if any write failed, leaving the target untouched.
    return file.commit();
}

// The 1950-row report is paginated once, before the loop, so only the two PDF writers are timed,
// and both overwrite the same path.
void BM_FortyPageTableToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    kvl::ReportWriter writer;
    WriteTableReport(writer, 1950);
    qint64 mine = 0;
    qint64 floor = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        // Interleaved, so that a busy machine slows both alike.
        timer.start();
        if (!kvl::WriteReportPdf(writer.Pages(), path)) {
            state.SkipWithError("PDF not written");
            break;
        }
        mine += timer.nsecsElapsed();
        timer.start();
        if (!WriteFloorPdf(writer.Pages(), path)) {
            state.SkipWithError("floor PDF not written");
            break;
        }
        floor += timer.nsecsElapsed();
    }
    // Both times are averaged per iteration; the ratio compares the two totals.
    state.counters["pages"] = writer.PageCount();
    state.counters["report_ms"] = double(mine) / 1e6 / double(state.iterations());
    state.counters["floor_ms"] = double(floor) / 1e6 / double(state.iterations());
    state.counters["ratio"] = floor > 0 ? double(mine) / double(floor) : 0;
}
// A fixed count of seven iterations keeps the run short, since each one writes two full PDFs.
BENCHMARK(BM_FortyPageTableToPdf)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv) {
    return kvl::RunGuiBenchmarks(argc, argv);
}
