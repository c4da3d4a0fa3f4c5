// Backing up and restoring a program folder with a full player file and 50
// leagues (team file, report defaults and a season of report pages each)
// must take a few seconds at most.

#include "bench_doubles.h"
#include "league/backup_data.h"
#include "nfl/player_record.h"
#include "platform/services.h"
#include "program/program_settings.h"
#include "program/session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kvl {
namespace {

using bench::IgnoringErrorSink;
using bench::QuietPrompter;

// Sizes of the generated program folder: a player file of 9,999 records, then 50 league folders,
// each with a team file of 19 records of 7,200 bytes, a 400-byte report-defaults file and 21
// report pages of 6,000 bytes.
constexpr int kLeagues = 50;
constexpr int kPlayerRecords = 9999;
constexpr int kTeamRecords = 19;
constexpr int kReportPages = 21;

// Makes the parent folders first, so that a path such as DATA007/HTML/week3.htm can be written
// into a fresh temporary folder.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Records that look like data: text, numbers and long runs of blanks.
QByteArray RecordBytes(int records, int length, int seed) {
    // Every seventh byte is a letter, stepping through A to Z with the seed as offset, and the
    // rest stay blanks. For seed 1, byte 0 is 'B' and byte 7 is 'C'.
    QByteArray bytes(qsizetype(records) * length, ' ');
    for (qsizetype i = 0; i < bytes.size(); i += 7) {
        bytes[i] = char('A' + (i / 7 + seed) % 26);
    }
    return bytes;
}

struct Fixture : kvl::bench::BenchSession<> {
    Fixture() {
        EnsureSettingsFile(session);
        ReadIni(session);
        WriteFile(session.ProgramPath("NFLROSTR.DAT"),
                  RecordBytes(kPlayerRecords, PlayerRecordLength, 1));
        for (int l = 1; l <= kLeagues; ++l) {
            // League numbers are zero padded to three digits, so league 7 becomes DATA007/.
            const QString league = QStringLiteral("DATA%1/").arg(l, 3, 10, QLatin1Char('0'));
            WriteFile(session.ProgramPath(league + "KVLTEAM.DAT"),
                      RecordBytes(kTeamRecords, 7200, l));
            WriteFile(session.ProgramPath(league + "RPTDFLT.INI"), QByteArray(400, 'r'));
            for (int week = 1; week <= kReportPages; ++week) {
                WriteFile(session.ProgramPath(league + QStringLiteral("HTML/week%1.htm").arg(week)),
                          RecordBytes(1, 6000, week));
            }
        }
        // The archive lives in its own temporary folder, apart from the session's program folder.
        archive = outside.filePath("KVLBU.ZIP");
    }
    QTemporaryDir outside;
    QString archive;
};

void BM_Backup(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // All three iterations write the same archive path. A failed backup ends the run rather
        // than timing a job that did not finish.
        if (!BackupData(f.session, {}, f.archive, {}).Done) {
            state.SkipWithError("backup failed");
            break;
        }
    }
    state.counters["archive_bytes"] = double(QFileInfo(f.archive).size());
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Restore(benchmark::State& state) {
    Fixture f;
    // One untimed backup comes first, so every timed restore has an archive to read.
    BackupData(f.session, {}, f.archive, {});
    for (auto _ : state) {
        if (!RestoreData(f.session, {}, f.archive, {}).Restored) {
            state.SkipWithError("restore failed");
            break;
        }
    }
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kvl

BENCHMARK_MAIN();
