// Fantasy points are computed for every rostered player whenever a week is
// scored and again for every report, so scoring a whole player file for a
// whole season must stay far below anything a user could notice.

#include "bench_doubles.h"
#include "league/league_options.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/services.h"
#include "program/session.h"
#include "scoring/points_calculator.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

namespace kvl {
namespace {

using bench::IgnoringErrorSink;
using bench::QuietPrompter;

class Rng {
public:
    // A xorshift step with shifts 13, 7 and 17, followed by the bits from 16 up taken modulo n. n
    // must be positive. A zero state would stay zero, so the seed must be nonzero. The fixed seed
    // gives the same sequence on every run.
    int Below(int n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return int((state_ >> 16) % uint64_t(n));
    }

private:
    // Each Rng starts from this same state, so WriteFullPlayerFile produces the same file every
    // time.
    uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

// Up to `count` random plays of the given codes.
QString Plays(Rng& rng, const char* codes, int count) {
    QString plays;
    for (int i = 0; i < count; ++i) {
        // codes must be non-empty, because its length is the bound passed to Below.
        const QChar code = QChar::fromLatin1(codes[rng.Below(int(qstrlen(codes)))]);
        if (code == u'E' || code == u'X') {
            // E and X plays are the code, "R" and a two-digit number from 00 to 04, for example
            // "ER03". Other plays are the code and a number from 1 to 99 right-aligned in three,
            // for example "R 42". Either way each play is four characters long.
            plays += code + QStringLiteral("R%1").arg(rng.Below(5), 2, 10, QLatin1Char('0'));
        } else {
            plays += code + QStringLiteral("%1").arg(1 + rng.Below(99), 3);
        }
    }
    return plays;
}

PlayerRecord RandomPlayer(Rng& rng, const QString& id, int team, const QString& position) {
    PlayerRecord r;
    ClearNFLORecord(r);
    r.PlayerId = Fixed(id, 5);
    r.PlayerName = Fixed(QStringLiteral("Bench,Player"), 20);
    r.NflTeam = NflTeamCode(team);
    r.Position = Fixed(position, 2);
    // Team units (DT, TO, ST) get statistics up to 299, individual players up to 119.
    const bool unit = position == u"DT" || position == u"TO" || position == u"ST";
    for (int w = 1; w <= PlayerWeeks; ++w) {
        WeekStats& s = r.Week(w);
        for (int n = 1; n <= 10; ++n) {
            s.Stat(n) = int16_t(rng.Below(unit ? 300 : 120));
        }
        if (unit) {
            s.Stat(3) = int16_t(rng.Below(45));
            s.Stat(4) = int16_t(rng.Below(3));
        }
        s.Misc = int16_t(rng.Below(3));
        // Kickers are matched as "K " with its trailing blank, because that is how the caller
        // passes them. DT is tested before the general unit case, so it gets its own code set.
        const char* codes = position == u"K "                                ? "GGGUEY"
                            : position == u"DT"                              ? "IFPKBX"
                            : unit                                           ? "PKBX"
                            : position.startsWith(u'D') || position == u"LB" ? "IFPK"
                                                                             : "RCTPKX";
        // Below(5) gives 0 to 4 plays of four characters, at most 16, which fits inside the
        // 40-character field.
        s.ScoringPlays = Fixed(Plays(rng, codes, rng.Below(5)), 40);
    }
    return r;
}

// Every rule family switched on, so that no branch is skipped.
LeagueOptions RichRules() {
    LeagueOptions o = NewLeagueOptions(QStringLiteral("DATA001"), QString());
    ScoringRules& r = o.Scoring;
    r.OffensePositionSpecific = -1;
    r.DefensePositionSpecific = -1;
    r.OffenseCombineMode = 2;
    r.CombinePassYards = -1;
    r.RequireBoth = -1;
    r.DefenseMethod = 1;
    r.RushAllowedYards = 25;
    r.RushAllowedPoints = 1;
    r.PassAllowedYards = 50;
    r.PassAllowedPoints = 1;
    r.PointsAllowedIncrement = 7;
    r.PointsAllowedPoints = 2;
    r.ExcludeReturnTds.fill(-1);
    r.WeekMultiplier.fill(1);
    // Every offense slot and category gets the same performance values. Odd categories also get
    // bonus method 1 and a custom bonus table with thresholds of 20, 40, … and points 0, 1, … per
    // level.
    for (int slot = 0; slot < ScoringRules::OffenseSlots; ++slot) {
        for (int category = 0; category < ScoringRules::Categories; ++category) {
            const auto set = [&](int k, int16_t v) {
                r.PerformanceTable[std::size_t(ScoringRules::PerformanceIndex(k, category, slot))] =
                    v;
            };
            set(0, 1);
            set(1, 10);
            set(2, 2);
            set(3, 50);
            set(4, 10);
            if (category % 2 == 1) {
                r.BonusMethod[std::size_t(ScoringRules::BonusMethodIndex(category, slot))] = 1;
                for (int level = 0; level < ScoringRules::Levels; ++level) {
                    r.CustomBonusTable[std::size_t(ScoringRules::CustomBonusIndex(
                        0, level, category, slot))] = int16_t(20 * (level + 1));
                    r.CustomBonusTable[std::size_t(
                        ScoringRules::CustomBonusIndex(1, level, category, slot))] = int16_t(level);
                }
            }
        }
        r.IntThrownPoints[std::size_t(slot)] = 2;
        r.FumbleLostPoints[std::size_t(slot)] = 2;
    }
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        for (int type = 0; type < ScoringRules::TdTypes; ++type) {
            for (int slot = 0; slot < ScoringRules::TdSlots; ++slot) {
                const int16_t end = ScoringRules::DistanceTableEnd(type, slot);
                // Each level's distance limit is 10 × (level + 1), capped at the table's end, with
                // level 9 set to the end itself. Level 2 gives 30 unless the end is smaller. The
                // second column gives 6 + level points.
                r.SetTdDistance(0, level, type, slot,
                                level == 9 ? end : int16_t(std::min(10 * (level + 1), int(end))));
                r.SetTdDistance(1, level, type, slot, int16_t(6 + level));
            }
        }
        for (int column = 0; column < 3; ++column) {
            const std::size_t t = std::size_t(ScoringRules::TeamLevelIndex(0, level, column));
            const std::size_t p = std::size_t(ScoringRules::TeamLevelIndex(1, level, column));
            r.TeamOffenseLevels[t] = int16_t(40 * (level + 1));
            r.TeamOffenseLevels[p] = int16_t(level);
        }
        for (int column = 0; column < 2; ++column) {
            r.SpecialTeamsLevels[std::size_t(ScoringRules::SpecialTeamsIndex(0, level, column))] =
                int16_t(30 * (level + 1));
            r.SpecialTeamsLevels[std::size_t(ScoringRules::SpecialTeamsIndex(1, level, column))] =
                int16_t(level - 3);
        }
    }
    return o;
}

struct Season : kvl::bench::BenchSession<> {
    Season() : players(session) {
        session.Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
        WriteFullPlayerFile();
        players.OpenNFLFile();
        for (const PlayerIndexEntry& entry : players.PlayerIndex()) {
            // Records that fail to read are left out, so records can hold fewer entries than the
            // index.
            if (std::optional<PlayerRecord> record = players.ReadRecordAt(entry.RecordNumber)) {
                records.push_back(std::move(*record));
            }
        }
        options = RichRules();
        // The calculator is made only after ApplyReadingRules, so it is built from the adjusted
        // options.
        ApplyReadingRules(options);
        calculator = std::make_unique<PointsCalculator>(players, options, session.Settings);
    }

    // About 2,600 players and every team's units, as a season's file holds.
    void WriteFullPlayerFile() {
        Rng rng;
        std::vector<PlayerRecord> all;
        // Five units per NFL team, each with the unit code and team code as its id.
        static const char* const units[] = {"RB", "WR", "TO", "ST", "DT"};
        for (int team = 0; team < NflTeamCount; ++team) {
            for (const char* unit : units) {
                const QString code = QString::fromLatin1(unit);
                all.push_back(RandomPlayer(rng, code + NflTeamCode(team), team, code));
            }
        }
        static const char* const positions[] = {"QB", "RB", "RB", "WR", "WR", "WR", "TE",
                                                "K ", "DL", "DL", "LB", "LB", "DB", "DB"};
        for (int i = 0; i < 2600; ++i) {
            all.push_back(RandomPlayer(rng, QStringLiteral("%1").arg(i + 10000), i % NflTeamCount,
                                       QString::fromLatin1(positions[i % 14])));
        }
        // The header gets the record count plus FirstPlayerRecord, and the records are keyed from
        // FirstPlayerRecord upward in the order they were generated.
        QByteArray bytes = EncodePlayerHeader(int(all.size()) + FirstPlayerRecord);
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i].RecordKey = RecordKeyText(int(i) + FirstPlayerRecord);
            bytes += EncodePlayerRecord(all[i]);
        }
        QFile file(session.ProgramPath(QString::fromLatin1(PlayerFileName)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    PlayerFile players;
    LeagueOptions options;
    std::vector<PlayerRecord> records;
    std::unique_ptr<PointsCalculator> calculator;
};

Season& TheSeason() {
    // Built once, on the first call, and shared by both benchmarks. Its setup happens before
    // either timing loop starts.
    static Season season;
    return season;
}

void SetPlayerWeekCounter(benchmark::State& state, int64_t playerWeeks) {
    state.SetItemsProcessed(playerWeeks);
    // kIsRate with kInvert reports seconds per player-week instead of player-weeks per second.
    state.counters["per_player_week"] = benchmark::Counter(
        double(playerWeeks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor of scoring: every statistic field of every player-week summed
// plainly, the reading no scoring can avoid.
int64_t PlainFieldSum(const std::vector<PlayerRecord>& records) {
    int64_t total = 0;
    for (const PlayerRecord& player : records) {
        for (int week = 1; week <= PlayerWeeks; ++week) {
            const WeekStats& s = player.Week(week);
            total += s.Misc;
            for (int n = 1; n <= 10; ++n) {
                total += s.Stat(n);
            }
        }
    }
    return total;
}

// This thread's processor time: the ratio below must not move when other
// programs share the processor.
int64_t ThreadNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Whole seconds are scaled to nanoseconds before adding the remainder.
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Update Standings: every player, one league week at a time. The ratio is
// the scoring's time over the plain field sum's, both timed in turn in every
// iteration, the fastest of each taken.
void BM_EveryPlayerWeekByWeek(benchmark::State& state) {
    Season& season = TheSeason();
    const QString misc = QStringLiteral("1");
    int64_t scoring = std::numeric_limits<int64_t>::max();
    // Both start at the largest value, so the first iteration's times replace them. After that,
    // std::min keeps the fastest of each.
    int64_t floor = std::numeric_limits<int64_t>::max();
    for (auto _ : state) {
        int64_t start = ThreadNanos();
        int64_t total = 0;
        for (const PlayerRecord& player : season.records) {
            for (int week = 1; week <= PlayerWeeks; ++week) {
                // Each call covers a single week, from week to week, as a weekly standings update
                // scores it.
                total += season.calculator->PointsOf(player, week, week, misc);
            }
        }
        benchmark::DoNotOptimize(total);
        scoring = std::min(scoring, ThreadNanos() - start);
        start = ThreadNanos();
        // The floor is timed right after the scoring in the same iteration, so both run under the
        // same conditions.
        benchmark::DoNotOptimize(PlainFieldSum(season.records));
        floor = std::min(floor, ThreadNanos() - start);
    }
    SetPlayerWeekCounter(state, int64_t(state.iterations()) * int64_t(season.records.size()) *
                                    PlayerWeeks);
    // Scoring at 12 ms and a floor at 3 ms give a ratio of 4. A floor of zero reports 0 instead of
    // dividing.
    state.counters["ratio"] = floor > 0 ? double(scoring) / double(floor) : 0;
}
BENCHMARK(BM_EveryPlayerWeekByWeek)->Unit(benchmark::kMillisecond);

// The season reports: every player over the whole season in one call.
void BM_EveryPlayerWholeSeason(benchmark::State& state) {
    Season& season = TheSeason();
    for (auto _ : state) {
        int64_t total = 0;
        for (const PlayerRecord& player : season.records) {
            // One call spans weeks 1 to PlayerWeeks, against one call per week above.
            total += season.calculator->PointsOf(player, 1, PlayerWeeks, QStringView());
        }
        benchmark::DoNotOptimize(total);
    }
    SetPlayerWeekCounter(state, int64_t(state.iterations()) * int64_t(season.records.size()) *
                                    PlayerWeeks);
}
BENCHMARK(BM_EveryPlayerWholeSeason)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvl

BENCHMARK_MAIN();
