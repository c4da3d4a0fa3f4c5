// Closing a 16-team week must take well under 100 ms; a whole season of
// imports and updates is measured alongside it.

#include "bench_league.h"
#include "season/update_standings.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace kvl {
namespace {

using bench::Fixture;
using bench::Import;
using bench::kWeeks;

void BM_UpdateStandingsOneWeek(benchmark::State& state) {
    Fixture f;
    if (!Import(f, 1)) {
        state.SkipWithError("the import did not complete");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.league.UpdateOptionsRecord([](LeagueOptions& o) {
            o.CurrentWeek = 1;
            o.UpdatedWeeks = QString(21, u' ');
        });
        state.ResumeTiming();
        if (UpdateStandings(f.league, f.players) != UpdateStandingsResult::Updated) {
            state.SkipWithError("Update Standings did not complete");
            break;
        }
    }
}
BENCHMARK(BM_UpdateStandingsOneWeek)->Unit(benchmark::kMillisecond);

void BM_SeasonOfImportsAndUpdates(benchmark::State& state) {
    Fixture f;
    const QString teamFile = f.league.FolderPath() + QStringLiteral("/KVLTEAM.DAT");
    const QString playerFile = f.players.Path();
    f.league.CloseTeamFile();
    f.players.Close();
    QFile::copy(teamFile, teamFile + QStringLiteral(".pristine"));
    QFile::copy(playerFile, playerFile + QStringLiteral(".pristine"));
    for (auto _ : state) {
        state.PauseTiming();
        f.league.CloseTeamFile();
        f.players.Close();
        QFile::remove(teamFile);
        QFile::copy(teamFile + QStringLiteral(".pristine"), teamFile);
        QFile::remove(playerFile);
        QFile::copy(playerFile + QStringLiteral(".pristine"), playerFile);
        f.players.OpenNFLFile();
        f.league.OpenTeamFile();
        state.ResumeTiming();
        for (int week = 1; week <= kWeeks; ++week) {
            if (!Import(f, week) ||
                UpdateStandings(f.league, f.players) != UpdateStandingsResult::Updated) {
                state.SkipWithError("the season stopped");
                return;
            }
        }
        if (f.league.Options.CurrentWeek != kWeeks + 1) {
            state.SkipWithError("the season did not reach its end");
            return;
        }
    }
}
BENCHMARK(BM_SeasonOfImportsAndUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kvl

BENCHMARK_MAIN();
