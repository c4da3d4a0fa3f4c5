// Importing one week of statistics, measured against its floor: reading the
// same four files and splitting every line at the columns the import reads.
// The week is the sample data's first week, loaded with the defensive
// players, at its own size and doubled (every player a second time under
// another number), so the ratio shows whether the import stays linear.

#include "bench_doubles.h"
#include "nfl/master_roster.h"
#include "nfl/player_file.h"
#include "platform/services.h"
#include "program/session.h"
#include "scoring/stats_import.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <utility>
#include <vector>

namespace kvl {
namespace {

using bench::IgnoringErrorSink;
using bench::QuietPrompter;

const char* const kWeekFiles[] = {"22WK01CO.TXT", "22WK01CT.TXT", "22WK01CD.TXT", "22WK01CS.TXT"};
const char* const kMasterFiles[] = {"PLAYERS.NFL", "DEFENSE.NFL"};

// Every line naming a player (a number in columns 27-31) is repeated with
// the number raised by 50000: the sample's numbers stay below 50000.
void DoublePlayers(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QByteArray out;
    QByteArray copies;
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) {
            continue;
        }
        bool ok = false;
        const int number = line.mid(26, 5).trimmed().toInt(&ok);
        const bool player = ok && number > 0 && number < 50000 && !line.startsWith(';');
        // The master files end with a closing tag the copies must precede.
        QByteArray& into = player || line.startsWith("</") ? copies : out;
        into += line + '\n';
        if (player) {
            QByteArray copy = line;
            copy.replace(26, 5, QByteArray::number(number + 50000));
            copies += copy + '\n';
        }
    }
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(out + copies);
}

struct Folder : kvl::bench::BenchSession<> {
    explicit Folder(bool doubled) : players(session) {
        ok = QProcess::execute(QStringLiteral(KVL_SAMPLE_DATA_PATH),
                               {QStringLiteral("--out"), dir.path(), QStringLiteral("--seed"),
                                QStringLiteral("2022")}) == 0;
        if (!ok) {
            return;
        }
        if (doubled) {
            for (const char* name : kMasterFiles) {
                DoublePlayers(dir.filePath(QString::fromLatin1(name)));
            }
            for (const char* name : kWeekFiles) {
                DoublePlayers(dir.filePath(QString::fromLatin1(name)));
            }
        }
        players.OpenNFLFile();
        MasterRosterOptions options;
        options.IncludeDefensivePlayers = true;
        Progress progress;
        ok = PreloadNFLFile(session, players, options, progress).Loaded;
        records = int(players.PlayerIndex().size());
        players.Close();
        ok = ok && QFile::copy(players.Path(), players.Path() + QStringLiteral(".pristine"));
        files = StatsFilesFor(dir.filePath(QString::fromLatin1(kWeekFiles[0])));
        ok = ok && files.has_value();
    }

    bool Reset() {
        players.Close();
        QFile::remove(players.Path());
        return QFile::copy(players.Path() + QStringLiteral(".pristine"), players.Path()) &&
               players.OpenNFLFile();
    }

    PlayerFile players;
    std::optional<StatsFileSet> files;
    int records = 0;
    bool ok = false;
};

// The columns (first, last) each file's lines are read at.
using Columns = std::vector<std::pair<int, int>>;
const std::array<Columns, 4>& ColumnsOfFiles() {
    static const std::array<Columns, 4> columns = {
        Columns{{27, 31},
                {33, 35},
                {42, 43},
                {53, 55},
                {57, 59},
                {61, 63},
                {65, 66},
                {82, 84},
                {86, 88},
                {100, 102},
                {104, 106},
                {114, 116},
                {152, 153},
                {155, 194}},
        Columns{{17, 19},
                {21, 24},
                {46, 49},
                {52, 53},
                {52, 54},
                {56, 57},
                {59, 60},
                {62, 63},
                {63, 65},
                {75, 77},
                {82, 84},
                {97, 99},
                {112, 114},
                {125, 126},
                {135, 137},
                {203, 205},
                {242, 244},
                {261, 263},
                {276, 315}},
        Columns{{27, 31},
                {33, 35},
                {42, 43},
                {49, 49},
                {53, 55},
                {57, 59},
                {61, 64},
                {75, 76},
                {81, 82},
                {94, 95},
                {105, 106},
                {108, 147}},
        Columns{{27, 31}, {33, 35}, {42, 43}, {56, 58}, {69, 71}},
    };
    return columns;
}

// The floor: each file read whole, split into lines, and every column of a
// line taken as a number (digits summed into a running total).
int64_t Tokenise(const QString& folder) {
    int64_t total = 0;
    for (std::size_t f = 0; f < 4; ++f) {
        QFile file(folder + u'/' + QString::fromLatin1(kWeekFiles[f]));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        for (const QByteArray& line : bytes.split('\n')) {
            for (const auto& [first, last] : ColumnsOfFiles()[f]) {
                int value = 0;
                for (int c = first - 1; c < last && c < line.size(); ++c) {
                    const char ch = line[c];
                    if (ch >= '0' && ch <= '9') {
                        value = value * 10 + (ch - '0');
                    }
                }
                total += value;
            }
        }
    }
    return total;
}

// The processor time this thread has used, in nanoseconds: the import waits
// for the disk twice per operation, which the wall clock counts and this
// does not.
qint64 ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void BM_ImportWeek(benchmark::State& state) {
    Folder folder(state.range(0) == 2);
    if (!folder.ok) {
        state.SkipWithError("the sample week could not be prepared");
        return;
    }
    qint64 importing = 0;
    qint64 tokenising = 0;
    qint64 importingCpu = 0;
    qint64 tokenisingCpu = 0;
    int updated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!folder.Reset()) {
            state.SkipWithError("the player file could not be put back");
            return;
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        qint64 cpu = ThreadCpuNanoseconds();
        StatsImportOptions options;
        options.IncludeDefensivePlayers = true;
        Progress progress;
        const StatsImportResult result =
            ImportStats(folder.session, folder.players, nullptr, *folder.files, options, progress);
        importing += timer.nsecsElapsed();
        importingCpu += ThreadCpuNanoseconds() - cpu;
        if (!result.Completed) {
            state.SkipWithError("the import did not complete");
            return;
        }
        updated = result.Updated;

        timer.restart();
        cpu = ThreadCpuNanoseconds();
        benchmark::DoNotOptimize(Tokenise(folder.dir.path()));
        tokenising += timer.nsecsElapsed();
        tokenisingCpu += ThreadCpuNanoseconds() - cpu;
    }
    const double runs = double(state.iterations());
    state.counters["records"] = double(folder.records);
    state.counters["updated"] = double(updated);
    state.counters["import_ms"] = double(importing) / 1e6 / runs;
    state.counters["floor_ms"] = double(tokenising) / 1e6 / runs;
    state.counters["ratio"] = tokenising > 0 ? double(importing) / double(tokenising) : 0;
    state.counters["cpu_ratio"] =
        tokenisingCpu > 0 ? double(importingCpu) / double(tokenisingCpu) : 0;
}
// 1: the sample week as it is; 2: every player twice.
BENCHMARK(BM_ImportWeek)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvl

BENCHMARK_MAIN();
