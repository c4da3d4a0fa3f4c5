// The weekly scoring report of a 16-team league with 30 players a team,
// detail and summary, written to PDF: well under a second.

#include "bench_league.h"
#include "gui_bench_main.h"
#include "reports/report_output.h"
#include "reports/weekly_reports.h"

#include <benchmark/benchmark.h>

namespace kvl {
namespace {

using bench::Fixture;
using bench::Import;

void BM_WeeklyScoringToPdf(benchmark::State& state) {
    Fixture f;
    // If the import fails, the benchmark is skipped with an error instead of timing a report over
    // an incomplete league.
    if (!Import(f, 1)) {
        state.SkipWithError("the import did not complete");
        return;
    }
    const QString pdf = f.dir.filePath(QStringLiteral("weekly.pdf"));
    ReportOptions options = ParseReportOptions(f.league.Options.ReportOptions);
    // The options are parsed once, outside the timed loop, and only these two overrides differ
    // from the league's own.
    options.WeeklyScoring = 2;
    options.ReserveOption = 2;
    int pages = 0;
    for (auto _ : state) {
        // A fresh writer and output on each pass, so every iteration times a whole report from an
        // empty writer.
        ReportWriter writer;
        ReportOutput output(f.session, writer, &f.league);
        output.RememberChoice = false;
        // No dialog waits for a person: every run picks PDF at the same path.
        output.ExportDialog = [&pdf](const ExportDefaults&, ExportChoice& choice) {
            choice.Target = OutputTarget::Pdf;
            choice.PdfFile = pdf;
            return true;
        };
        ReportRun run{f.session, f.league, f.players, output, writer, options, 1, QString(), false};
        // An unfinished report stops the loop, so no partial run is ever timed.
        if (!RunCatalogueReport(run, 0).Finished) {
            state.SkipWithError("the report was not finished");
            break;
        }
        pages = writer.PageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_WeeklyScoringToPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvl

int main(int argc, char** argv) {
    return kvl::RunGuiBenchmarks(argc, argv);
}
