// The scoring leaders and free agents reports over the whole player file of
// a 16-team league with a season of statistics: every position, weeks 1-18,
// written to PDF. Each must stay well under a second.
//
// Beside each report's time stands its ratio to a plain floor: reading every
// record of the player file and scoring it over the same weeks, the work no
// version of these reports can avoid.

#include "bench_league.h"
#include "gui_bench_main.h"
#include "reports/report_output.h"
#include "reports/weekly_reports.h"
#include "scoring/points_calculator.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace kvl {
namespace {

using bench::Fixture;
using bench::Import;

constexpr int kFromWeek = 1;
constexpr int kToWeek = 18;

// One fixture for every benchmark: importing the season is the slow part.
Fixture* Season() {
    static std::unique_ptr<Fixture> fixture;
    static bool ready = false;
    if (!fixture) {
        fixture = std::make_unique<Fixture>();
        ready = true;
        for (int week = 1; week <= bench::kWeeks && ready; ++week) {
            ready = Import(*fixture, week);
        }
    }
    return ready ? fixture.get() : nullptr;
}

// Milliseconds of one plain pass: every record read and scored.
double FloorMilliseconds(Fixture& f) {
    constexpr int kPasses = 5;
    PointsCalculator calculator(f.players, f.league.Options, f.session.Settings);
    QElapsedTimer timer;
    timer.start();
    int64_t total = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const PlayerIndexEntry& entry : f.players.PlayerIndex()) {
            const std::optional<PlayerRecord> record = f.players.ReadRecordAt(entry.RecordNumber);
            if (record) {
                QString text;
                total +=
                    calculator.CalculateFantasyPoints(*record, kFromWeek, kToWeek, text, QString());
            }
        }
    }
    benchmark::DoNotOptimize(total);
    return double(timer.nsecsElapsed()) / 1e6 / kPasses;
}

void RunReport(benchmark::State& state, int kind, const ReportOptions& options,
               const ReportSelections& selections) {
    Fixture* f = Season();
    if (!f) {
        state.SkipWithError("the season's import did not complete");
        return;
    }
    const double floor = FloorMilliseconds(*f);
    const QString pdf = f->dir.filePath(QStringLiteral("players.pdf"));
    int pages = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        ReportWriter writer;
        ReportOutput output(f->session, writer, &f->league);
        output.RememberChoice = false;
        output.ExportDialog = [&pdf](const ExportDefaults&, ExportChoice& choice) {
            choice.Target = OutputTarget::Pdf;
            choice.PdfFile = pdf;
            return true;
        };
        ReportRun run{f->session, f->league, f->players, output, writer,
                      options,    1,         QString(),  false,  selections};
        if (!RunCatalogueReport(run, kind).Finished) {
            state.SkipWithError("the report was not finished");
            break;
        }
        pages = writer.PageCount();
    }
    const double perRun = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = floor > 0 ? perRun / floor : 0;
}

ReportSelections WholeSeason(int pair) {
    ReportSelections s;
    s.FromWeek[std::size_t(pair)] = kFromWeek;
    s.ToWeek[std::size_t(pair)] = kToWeek;
    s.FreeAgentPositions.fill(true);
    s.FreeAgentTeams = AllNflTeams();
    return s;
}

void BM_ScoringLeadersToPdf(benchmark::State& state) {
    Fixture* f = Season();
    ReportOptions options =
        ParseReportOptions(f ? f->league.Options.ReportOptions : DefaultReportOptionsText());
    options.LeadersInclude = 0;
    options.Leaders.fill(true);
    options.LeaderMaxPlayers.fill(99);
    RunReport(state, 5, options, WholeSeason(PairLeaders));
}
BENCHMARK(BM_ScoringLeadersToPdf)->Unit(benchmark::kMillisecond);

void BM_FreeAgentsToPdf(benchmark::State& state) {
    Fixture* f = Season();
    ReportOptions options =
        ParseReportOptions(f ? f->league.Options.ReportOptions : DefaultReportOptionsText());
    options.FreeAgentMinimum = 0;
    RunReport(state, 10, options, WholeSeason(PairFreeAgents));
}
BENCHMARK(BM_FreeAgentsToPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvl

int main(int argc, char** argv) {
    return kvl::RunGuiBenchmarks(argc, argv);
}
