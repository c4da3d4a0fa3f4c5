// The YTD fantasy points report of a 16-team league with 30 players a team,
// seventeen weeks of points each, written to PDF: well under a second. The
// floor is the same document of constant cells, so the ratio shows what the
// scoring adds to the writing.

#include "bench_league.h"
#include "gui_bench_main.h"
#include "reports/report_output.h"
#include "reports/report_parts.h"
#include "reports/weekly_reports.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace kvl {
namespace {

using bench::Fixture;
using bench::Import;

constexpr int kReportWeek = bench::kWeeks;
constexpr int kImportedWeeks = 4;

void ChoosePdf(ReportOutput& output, const QString& pdf) {
    output.RememberChoice = false;
    output.ExportDialog = [pdf](const ExportDefaults&, ExportChoice& choice) {
        choice.Target = OutputTarget::Pdf;
        choice.PdfFile = pdf;
        return true;
    };
}

// The report's shape without its work: one table a team, a heading row and
// 30 player rows of 22 cells, landscape, to PDF.
double FloorMilliseconds(Fixture& f, const QString& pdf) {
    constexpr int kRuns = 3;
    QElapsedTimer timer;
    timer.start();
    for (int run = 0; run < kRuns; ++run) {
        ReportWriter writer;
        ReportOutput output(f.session, writer, &f.league);
        ChoosePdf(output, pdf);
        output.Title = QStringLiteral("Floor");
        output.Landscape = true;
        if (!output.OpenPrinter()) {
            return 0;
        }
        for (int t = 1; t <= bench::kTeams; ++t) {
            QList<ReportRow> rows;
            rows << report::Spanning({QStringLiteral("Team")}, {22}, true);
            for (int p = 0; p < RosterSlots; ++p) {
                rows << report::Row(QStringList(22, QStringLiteral("12")));
            }
            writer.BeginGroup();
            writer.AddTable(t == 1 ? report::Format("<~1.5in|<~.5in|<~.5in|>.4in|>.4in|>.4in|>."
                                                    "4in|>.4in|>.4in|>.4in|>.4in|>.4in|>.4in|>."
                                                    "4in|>.4in|>.4in|>.4in|>.4in|>.4in|>.4in|>."
                                                    "4in|>.5in")
                                   : QString(),
                            t == 1 ? QStringList(22, QStringLiteral("H")) : QStringList{}, rows,
                            t != 1);
            writer.EndGroup();
        }
        output.EndReport();
    }
    return double(timer.nsecsElapsed()) / 1e6 / kRuns;
}

void BM_YtdFantasyToPdf(benchmark::State& state) {
    Fixture f;
    for (int week = 1; week <= kImportedWeeks; ++week) {
        if (!Import(f, week)) {
            state.SkipWithError("the import did not complete");
            return;
        }
    }
    // The reporting week's rosters are the first week's.
    for (int t = 1; t <= bench::kTeams; ++t) {
        TeamRecord team;
        f.league.GetRecord(t, team);
        team.Rosters[std::size_t(kReportWeek - 1)] = team.Rosters[0];
        f.league.PutRecord(t, team);
    }
    const QString pdf = f.dir.filePath(QStringLiteral("ytd.pdf"));
    const double floor = FloorMilliseconds(f, pdf);
    const ReportOptions options = ParseReportOptions(f.league.Options.ReportOptions);
    int pages = 0;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ReportWriter writer;
        ReportOutput output(f.session, writer, &f.league);
        ChoosePdf(output, pdf);
        ReportRun run{f.session, f.league,    f.players, output, writer,
                      options,   kReportWeek, QString(), false};
        if (!RunCatalogueReport(run, 15).Finished) {
            state.SkipWithError("the report was not finished");
            break;
        }
        pages = writer.PageCount();
        total += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["pages"] = pages;
    state.counters["floor_ms"] = floor;
    if (floor > 0 && state.iterations() > 0) {
        state.counters["ratio"] = total / double(state.iterations()) / floor;
    }
}
BENCHMARK(BM_YtdFantasyToPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvl

int main(int argc, char** argv) {
    return kvl::RunGuiBenchmarks(argc, argv);
}
