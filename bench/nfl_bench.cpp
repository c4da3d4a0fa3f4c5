// Loading and refreshing a full master roster and rebuilding the player index
// of a full NFLROSTR.DAT must feel instant.

#include "bench_doubles.h"
#include "nfl/master_roster.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/services.h"
#include "platform/text_codec.h"
#include "program/session.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kvl {
namespace {

using bench::IgnoringErrorSink;
using bench::QuietPrompter;

// Adds nothing to BenchSession. Each benchmark builds its own fresh folder.
struct Fixture : kvl::bench::BenchSession<> {};

// About 3,000 players over the 32 teams, as the service publishes them.
void WriteMasterFile(const QString& path, int count, int firstNumber, int teamShift) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    static const char* positions[] = {"QB", "RB", "WR", "TE", "PK", "WR", "RB", "OT"};
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Benchmark%1,Player").arg(i);
        // Each line is the name padded to 26 characters, a five-wide number, a blank, the team
        // code, six blanks and the position. teamShift moves player i to team (i + teamShift) %
        // NflTeamCount.
        const QString line = PadRight(name, 26) + QStringLiteral("%1").arg(firstNumber + i, 5) +
                             u' ' + NflTeamCode((i + teamShift) % NflTeamCount) + QString(6, u' ') +
                             QLatin1String(positions[i % 8]);
        file.write(line.toLatin1() + "\r\n");
    }
}

void BM_LoadMasterRoster(benchmark::State& state) {
    Fixture f;
    WriteMasterFile(f.session.ProgramPath("PLAYERS.NFL"), 3000, 10000, 0);
    PlayerFile players(f.session);
    players.OpenNFLFile();
    MasterRosterOptions options;
    Progress progress;
    // The same file is loaded again in every iteration into the same player file.
    for (auto _ : state) {
        const LoadResult result = PreloadNFLFile(f.session, players, options, progress);
        benchmark::DoNotOptimize(result.Players);
    }
}
BENCHMARK(BM_LoadMasterRoster)->Unit(benchmark::kMillisecond);

void BM_RefreshMasterRoster(benchmark::State& state) {
    Fixture f;
    WriteMasterFile(f.session.ProgramPath("PLAYERS.NFL"), 3000, 10000, 0);
    PlayerFile players(f.session);
    players.OpenNFLFile();
    MasterRosterOptions options;
    Progress progress;
    // An untimed first load, so each refresh has players to update.
    PreloadNFLFile(f.session, players, options, progress);
    // Every refresh moves every player to another team and back again.
    int shift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // shift alternates 1, 0, 1, … so every refresh finds every player on a different team from
        // the last one. Rewriting the file is left out of the timing.
        shift = 1 - shift;
        WriteMasterFile(f.session.ProgramPath("PLAYERS.NFL"), 3000, 10000, shift);
        state.ResumeTiming();
        const RefreshResult result = RefreshPlayerFile(f.session, players, options, progress);
        benchmark::DoNotOptimize(result.Updated);
    }
}
BENCHMARK(BM_RefreshMasterRoster)->Unit(benchmark::kMillisecond);

void BM_RebuildFullIndex(benchmark::State& state) {
    Fixture f;
    QFile file(f.session.ProgramPath(PlayerFileName));
    file.open(QIODevice::WriteOnly);
    // The header and the loop cover every record number from FirstPlayerRecord to
    // LastPlayerRecord, so the index is rebuilt from a completely full file.
    file.write(EncodePlayerHeader(LastPlayerRecord + 1));
    PlayerRecord record;
    ClearNFLORecord(record);
    record.NflTeam = "DAL";
    record.Position = "WR";
    for (int n = FirstPlayerRecord; n <= LastPlayerRecord; ++n) {
        record.RecordKey = RecordKeyText(n);
        // The first record gets a letter id. The rest get zero-padded numbers, for example 00042
        // for n = 42.
        record.PlayerId = n == FirstPlayerRecord
                              ? QStringLiteral("WRARI")
                              : QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        record.PlayerName = Fixed(QStringLiteral("Player%1,Full").arg(n), 20);
        file.write(EncodePlayerRecord(record));
    }
    file.close();
    PlayerFile players(f.session);
    for (auto _ : state) {
        // Each iteration reopens the file written once above, so the index is rebuilt from the
        // same bytes every time.
        players.OpenNFLFile();
        benchmark::DoNotOptimize(players.PlayerIndex().size());
    }
}
BENCHMARK(BM_RebuildFullIndex)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvl

BENCHMARK_MAIN();
