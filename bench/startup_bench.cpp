// Starting kvlbatch is paid by every command a script runs, so a command
// that draws nothing must start about as fast as a bare Qt core program.
// Both programs are started in turn in the same run; the ratio is the
// kvlbatch time over the floor's.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// Nanoseconds to start `program` and see it end.
qint64 RunOnce(const QString& program, const QStringList& arguments) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return timer.nsecsElapsed();
}

void BM_KvlbatchVersion(benchmark::State& state) {
    const QString kvlbatch = QStringLiteral(KVL_KVLBATCH_PATH);
    const QString floor = QStringLiteral(KVL_BARE_CORE_APP_PATH);
    qint64 mine = 0;
    qint64 bare = 0;
    for (auto _ : state) {
        // Interleaved, so that a busy machine slows both alike.
        mine += RunOnce(kvlbatch, {QStringLiteral("version")});
        bare += RunOnce(floor, {});
    }
    const double runs = double(state.iterations());
    state.counters["kvlbatch_ms"] = double(mine) / 1e6 / runs;
    state.counters["floor_ms"] = double(bare) / 1e6 / runs;
    state.counters["ratio"] = bare > 0 ? double(mine) / double(bare) : 0;
}
BENCHMARK(BM_KvlbatchVersion)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
