// A 40-page table report laid out and written to PDF, as a long weekly
// report would be.
#include "gui_bench_main.h"
#include "platform/report/paginator.h"
#include "platform/report/painter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void WriteTableReport(kvl::ReportWriter& writer, int rows) {
    writer.Header = QStringLiteral("Korvella|Player Points|%t");
    writer.Footer = QStringLiteral("|Page: %d|");
    writer.Look.Border = kvl::BorderStyle::Box;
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
        body << kvl::ReportRow{{QString::number(i), QStringLiteral("Player %1").arg(i),
                                QStringLiteral("WR"), QStringLiteral("Harbor Kings"),
                                QString::number(i % 300 / 10.0, 'f', 2)}};
    }
    writer.AddTable(QStringLiteral(">.5in|<2.in|^.5in|<2.in|>1.in"),
                    {QStringLiteral("#"), QStringLiteral("Player"), QStringLiteral("Pos"),
                     QStringLiteral("Team"), QStringLiteral("Points")},
                    body);
    writer.EndDoc();
    writer.NewPageEvent = nullptr;
}

void BM_FortyPageTableToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    int pages = 0;
    for (auto _ : state) {
        kvl::ReportWriter writer;
        WriteTableReport(writer, 1950);
        pages = writer.PageCount();
        if (!kvl::WriteReportPdf(writer.Pages(), path)) {
            state.SkipWithError("PDF not written");
            break;
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_FortyPageTableToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kvl::RunGuiBenchmarks(argc, argv);
}
