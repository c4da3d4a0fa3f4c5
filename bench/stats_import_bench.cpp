// Importing one full week of statistics must take well under a second.

#include "bench_doubles.h"
#include "nfl/master_roster.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/services.h"
#include "platform/text_codec.h"
#include "program/session.h"
#include "scoring/stats_import.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kvl {
namespace {

using bench::IgnoringErrorSink;
using bench::QuietPrompter;

struct Fixture {
    Fixture()
        : services{prompter, errors, clock, random, clipboard, sound, processes, secrets},
          session(services, dir.path()) {
        session.Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
    }
    QTemporaryDir dir;
    QuietPrompter prompter;
    IgnoringErrorSink errors;
    FixedClock clock{QDateTime(QDate(2022, 9, 11), QTime(13, 0))};
    SeededRandom random{1};
    MemoryClipboard clipboard;
    SilentSoundPlayer sound;
    SystemProcessLauncher processes;
    MemorySecretStore secrets;
    Services services;
    Session session;
};

constexpr int kPlayers = 2000;
const char* const kPositions[] = {"QB", "RB", "WR", "TE", "PK", "WR", "RB", "WR"};

QString Put(QString line, int column, const QString& value) {
    line = PadRight(line, column - 1 + value.size());
    line.replace(column - 1, value.size(), value);
    return line;
}
QString Num(const QString& line, int from, int to, int value) {
    return Put(line, from, PadLeft(QString::number(value), to - from + 1));
}

void WriteLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(EncodeCp1252(lines.join(QStringLiteral("\r\n"))));
}

void WriteWeek(const QString& folder) {
    QStringList master;
    QStringList co = {QStringLiteral(";2022 NFL Week 5")};
    QStringList cs = {QStringLiteral(";returns")};
    for (int i = 0; i < kPlayers; ++i) {
        const QString name = QStringLiteral("Benchmark%1,Player").arg(i);
        const QString team = NflTeamCode(i % NflTeamCount);
        const QString position = QLatin1String(kPositions[(i / NflTeamCount) % 8]);
        master << PadRight(name, 26) + QStringLiteral("%1").arg(10000 + i, 5) + u' ' + team +
                      QString(6, u' ') + position;
        QString line =
            Put(Put(Put(Put(QString(), 1, name), 27, QString::number(10000 + i)), 33, team), 42,
                position);
        line = Num(Num(Num(Num(line, 53, 55, i % 30), 57, 59, i % 40), 61, 63, i % 300), 82, 84,
                   i % 20);
        line = Num(Num(Num(line, 86, 88, i % 120), 100, 102, i % 9), 104, 106, i % 140);
        line = Num(line, 114, 116, position == u"PK" ? 3 : 0);
        line = Put(line, 155, i % 7 == 0 ? QStringLiteral("R012XR01C033") : QStringLiteral("C045"));
        co << line;
        if (i % 10 == 0) {
            cs << Num(Num(line.left(43), 56, 58, 40), 69, 71, 12);
        }
    }
    WriteLines(folder + QStringLiteral("/PLAYERS.NFL"), master);
    QStringList ct = {QStringLiteral(";2022 team statistics"), QStringLiteral(";Team   totals")};
    QStringList special = {QStringLiteral(";----|SPT----"), QStringLiteral(";Team   special")};
    for (int t = 0; t < NflTeamCount; ++t) {
        const QString key = QStringLiteral("S2%1").arg(t, 2, 10, QLatin1Char('0'));
        const QString opponentKey = QStringLiteral("S2%1").arg(t ^ 1, 2, 10, QLatin1Char('0'));
        QString line = Put(Put(Put(QString(), 17, NflTeamCode(t)), 21, key), 46, opponentKey);
        line = Num(Num(Num(Num(line, 52, 53, 20 + t), 56, 57, 17), 63, 65, 1), 75, 77, 230);
        line = Num(Num(Num(Num(line, 82, 84, 3), 97, 99, 110), 242, 244, 250), 261, 263, 90);
        ct << Put(line, 276, QStringLiteral("I035K088"));
        special << Num(Put(Put(QString(), 17, NflTeamCode(t)), 21, key), 52, 54, 80 + t);
    }
    WriteLines(folder + QStringLiteral("/22WK05CO.TXT"), co);
    WriteLines(folder + QStringLiteral("/22WK05CT.TXT"), ct + special);
    WriteLines(folder + QStringLiteral("/22WK05CS.TXT"), cs);
}

void BM_ImportOneWeek(benchmark::State& state) {
    Fixture f;
    WriteWeek(f.dir.path());
    PlayerFile players(f.session);
    players.OpenNFLFile();
    MasterRosterOptions options;
    Progress progress;
    PreloadNFLFile(f.session, players, options, progress);
    players.Close();
    const QString file = players.Path();
    const QString pristine = file + QStringLiteral(".pristine");
    QFile::copy(file, pristine);
    const std::optional<StatsFileSet> files =
        StatsFilesFor(f.dir.path() + QStringLiteral("/22WK05CO.TXT"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        QFile::copy(pristine, file);
        players.OpenNFLFile();
        state.ResumeTiming();
        const StatsImportResult result =
            ImportStats(f.session, players, nullptr, *files, {}, progress);
        benchmark::DoNotOptimize(result.Updated);
        if (!result.Completed) {
            state.SkipWithError("the import did not complete");
            break;
        }
    }
}
BENCHMARK(BM_ImportOneWeek)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvl

BENCHMARK_MAIN();
