// Every kvlbatch command and every start of the program opens the player
// file, so opening a full season's file (3,000 players and every team's
// units) must cost a few milliseconds at most. The floor is reading the
// file's bytes; the ratio is opening over that.

#include "bench_doubles.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/services.h"
#include "platform/text_codec.h"
#include "program/session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kvl {
namespace {

using bench::IgnoringErrorSink;
using bench::QuietPrompter;

constexpr int kPlayers = 3000;

struct Folder : kvl::bench::BenchSession<> {
    Folder() {
        // The units last, as a load writes them, so that finding them means
        // passing every player.
        std::vector<PlayerRecord> all;
        static const char* const positions[] = {"QB", "RB", "WR", "TE", "K ", "DL", "LB", "DB"};
        for (int i = 0; i < kPlayers; ++i) {
            PlayerRecord r;
            ClearNFLORecord(r);
            r.PlayerId = Fixed(QString::number(10000 + i), 5);
            r.PlayerName = Fixed(QStringLiteral("Bench%1,Player").arg(i), 20);
            r.NflTeam = NflTeamCode(i % NflTeamCount);
            r.Position = QString::fromLatin1(positions[i % 8]);
            all.push_back(r);
        }
        for (int team = 0; team < NflTeamCount; ++team) {
            for (const char* unit : {"RB", "WR", "TO", "ST", "DT"}) {
                PlayerRecord r;
                ClearNFLORecord(r);
                r.PlayerId = Fixed(QString::fromLatin1(unit) + NflTeamCode(team), 5);
                r.PlayerName = Fixed(QString::fromLatin1(unit) + NflTeamCode(team), 20);
                r.NflTeam = NflTeamCode(team);
                r.Position = QString::fromLatin1(unit);
                all.push_back(r);
            }
        }
        QByteArray bytes = EncodePlayerHeader(int(all.size()) + FirstPlayerRecord);
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i].RecordKey = RecordKeyText(int(i) + FirstPlayerRecord);
            bytes += EncodePlayerRecord(all[i]);
        }
        path = session.ProgramPath(QString::fromLatin1(PlayerFileName));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QString path;
};

void BM_OpenPlayerFile(benchmark::State& state) {
    Folder folder;
    qint64 opening = 0;
    qint64 reading = 0;
    std::size_t entries = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        PlayerFile players(folder.session);
        if (!players.OpenNFLFile()) {
            state.SkipWithError("the player file did not open");
            return;
        }
        entries = players.PlayerIndex().size();
        opening += timer.nsecsElapsed();

        // The floor: the same file's bytes read once.
        timer.restart();
        QFile file(folder.path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
        reading += timer.nsecsElapsed();
    }
    const double runs = double(state.iterations());
    state.counters["entries"] = double(entries);
    state.counters["open_ms"] = double(opening) / 1e6 / runs;
    state.counters["floor_ms"] = double(reading) / 1e6 / runs;
    state.counters["ratio"] = reading > 0 ? double(opening) / double(reading) : 0;
}
BENCHMARK(BM_OpenPlayerFile)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvl

BENCHMARK_MAIN();
