// Closing a 16-team week must take well under 100 ms; a whole season of
// imports and updates is measured alongside it.

#include "bench_league.h"
#include "platform/file_store.h"
#include "season/update_standings.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace kvl {
namespace {

using bench::Fixture;
using bench::Import;
using bench::kWeeks;

// The floor of closing a week: reading every team record and every player
// on the week's rosters, and writing the team records back, plainly or (the
// second floor) through the rollback journal every such write goes through.
void ReadAndWriteTheWeek(const QString& teamPath, const QString& playerPath, int teams, int week,
                         bool journaled) {
    // Returns without reading or writing anything if either file fails to open.
    QFile teamFile(teamPath);
    QFile playerFile(playerPath);
    if (!teamFile.open(QIODevice::ReadWrite) || !playerFile.open(QIODevice::ReadOnly)) {
        return;
    }
    // The Rosters offset is looked up once and kept for every later call.
    static const int rosters = FieldNamed(TeamRecordLayout(), "Rosters").Offset;
    std::vector<QByteArray> records;
    for (int t = 0; t < teams; ++t) {
        teamFile.seek(qint64(t) * TeamFileRecordLength);
        records.push_back(teamFile.read(TeamFileRecordLength));
        const QByteArray& team = records.back();
        for (int s = 0; s < RosterSlots; ++s) {
            // Week rosters follow one another and slots follow within a week: for week 1, slot 0
            // is the Rosters offset itself.
            const int at = rosters + (week - 1) * WeekRosterLength + s * RosterSlotLength;
            // A key that is not a number reads as 0 through toInt.
            const int key = team.mid(at, 4).toInt();
            if (key >= FirstPlayerRecord) {
                // Player record numbers start at 1, so record `key` begins at (key - 1) record
                // lengths.
                playerFile.seek(qint64(key - 1) * PlayerRecordLength);
                benchmark::DoNotOptimize(playerFile.read(PlayerRecordLength));
            }
        }
    }
    // The plain floor writes each team record back unchanged, then flushes.
    if (!journaled) {
        for (int t = 0; t < teams; ++t) {
            teamFile.seek(qint64(t) * TeamFileRecordLength);
            teamFile.write(records[std::size_t(t)]);
        }
        teamFile.flush();
        return;
    }
    // The same writes as one operation, as Update Standings must make them.
    teamFile.close();
    RecordFile file(TeamFileRecordLength);
    if (file.Open(teamPath)) {
        InOneOperation(file, [&] {
            for (int t = 0; t < teams; ++t) {
                // RecordFile numbers records from 1, hence t + 1 for team index t.
                file.Write(t + 1, records[std::size_t(t)]);
            }
            return true;
        });
    }
}

// Update Standings beside its floor, both timed in turn in every iteration,
// the fastest of each taken; at 8 and 16 teams, to show it stays linear.
void BM_UpdateStandingsOneWeek(benchmark::State& state) {
    const int teams = int(state.range(0));
    Fixture f;
    if (!Import(f, 1)) {
        state.SkipWithError("the import did not complete");
        return;
    }
    // The league is cut or set to 8 or 16 teams, so the standings update and both floors cover the
    // same count.
    f.league.UpdateOptionsRecord([teams](LeagueOptions& o) { o.NumberOfTeams = int16_t(teams); });
    const QString teamPath = f.league.FolderPath() + QStringLiteral("/KVLTEAM.DAT");
    qint64 updating = std::numeric_limits<qint64>::max();
    qint64 floor = std::numeric_limits<qint64>::max();
    qint64 journaledFloor = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        // Each iteration rewinds to week 1 with no weeks marked as updated, so every pass closes
        // the same week from the same starting state.
        f.league.UpdateOptionsRecord([](LeagueOptions& o) {
            o.CurrentWeek = 1;
            o.UpdatedWeeks = QString(21, u' ');
        });
        QElapsedTimer timer;
        timer.start();
        if (UpdateStandings(f.league, f.players) != UpdateStandingsResult::Updated) {
            state.SkipWithError("Update Standings did not complete");
            break;
        }
        // The fastest run of each is kept rather than a sum, which filters out passes slowed by
        // the machine.
        updating = std::min(updating, timer.nsecsElapsed());
        timer.restart();
        ReadAndWriteTheWeek(teamPath, f.players.Path(), teams, 1, false);
        floor = std::min(floor, timer.nsecsElapsed());
        timer.restart();
        ReadAndWriteTheWeek(teamPath, f.players.Path(), teams, 1, true);
        journaledFloor = std::min(journaledFloor, timer.nsecsElapsed());
    }
    // "ms" is the fastest single update, not an average over the iterations.
    state.counters["ms"] = double(updating) / 1e6;
    state.counters["ratio"] = floor > 0 ? double(updating) / double(floor) : 0;
    state.counters["ratio_journaled"] =
        journaledFloor > 0 ? double(updating) / double(journaledFloor) : 0;
}
BENCHMARK(BM_UpdateStandingsOneWeek)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// The team and player files are saved while closed; each iteration puts them back with timing
// paused, then imports and closes every week of a season.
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
        // Each successful update advances CurrentWeek by one, so a full season leaves it at kWeeks
        // + 1.
        if (f.league.Options.CurrentWeek != kWeeks + 1) {
            state.SkipWithError("the season did not reach its end");
            return;
        }
    }
}
// Three iterations, since each one replays an entire season.
BENCHMARK(BM_SeasonOfImportsAndUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kvl

BENCHMARK_MAIN();
