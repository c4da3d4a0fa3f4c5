// Converting one full regular-season week of the open play-by-play data
// (sixteen games, about 2,700 plays of the export's full width) into the
// week's four statistics files must take well under a second.
//
// Beside the time stands its ratio to a plain floor: reading the three
// exports and looking at every byte once, the work no version of the
// conversion can avoid.

#include "nfl/nfl_tables.h"
#include "platform/file_store.h"
#include "scoring/open_stats_converter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace kvl {
namespace {

// 16 games of 170 plays make 2,720 plays. Roster rows run from n = 0 to 45, which is 46 per team.
constexpr int kGames = 16;
constexpr int kPlaysPerGame = 170;
constexpr int kPlayersPerTeam = 45;
// The real export has some 370 columns; the conversion reads about 35.
constexpr int kOtherColumns = 335;

// Play must return its fields in exactly this order, since the header is this list followed by the
// other columns.
const QStringList kPlayColumns = {"play_id",
                                  "game_id",
                                  "home_team",
                                  "away_team",
                                  "season_type",
                                  "week",
                                  "posteam",
                                  "defteam",
                                  "play_type",
                                  "yards_gained",
                                  "field_goal_result",
                                  "kick_distance",
                                  "extra_point_result",
                                  "two_point_conv_result",
                                  "td_team",
                                  "td_player_id",
                                  "total_home_score",
                                  "total_away_score",
                                  "punt_blocked",
                                  "interception",
                                  "safety",
                                  "fumble_lost",
                                  "sack",
                                  "touchdown",
                                  "pass_touchdown",
                                  "rush_touchdown",
                                  "return_touchdown",
                                  "return_yards",
                                  "passer_player_id",
                                  "rusher_player_id",
                                  "receiver_player_id",
                                  "kicker_player_id",
                                  "kickoff_returner_player_id",
                                  "punt_returner_player_id",
                                  "season"};

QString PlayerOf(int team, int n) {
    // PlayerOf(3, 12) gives "00-0000312". Ids stay distinct across teams while n is below 100.
    return QStringLiteral("00-%1").arg(team * 100 + n, 7, 10, QChar(u'0'));
}

void Write(const QString& path, const QString& text) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}

// One plausible play of a drive: mostly runs and passes, a kick now and
// then, a touchdown every few dozen.
QStringList Play(int game, int n, int home, int away, int& homeScore, int& awayScore) {
    // Possession changes every eight plays: plays 0 to 7 belong to the home team, 8 to 15 to the
    // away team, and so on.
    const bool homeBall = (n / 8) % 2 == 0;
    const int off = homeBall ? home : away;
    const int def = homeBall ? away : home;
    // Kinds 0 to 2 are runs, 3 to 5 passes, 6 a punt and 7 a field goal.
    const int kind = n % 8;
    QString type = kind < 3 ? "run" : kind < 6 ? "pass" : kind == 6 ? "punt" : "field_goal";
    // (n × 7) % 23 runs from 0 to 22, so gains run from -3 to 19 yards.
    const int yards = (n * 7) % 23 - 3;
    // Play 5, a pass, and play 42, a run, score touchdowns. Play 79 does not, because it is a
    // field goal.
    const bool td = n % 37 == 5 && type != u"punt" && type != u"field_goal";
    if (td) {
        (homeBall ? homeScore : awayScore) += 7;
    }
    // Field goals on play numbers divisible by three are made, and the others missed. Play 15 is a
    // made kick.
    if (type == u"field_goal" && n % 3 == 0) {
        (homeBall ? homeScore : awayScore) += 3;
    }
    const QString code = [](int t) { return NflTeamCode(t).trimmed(); }(off);
    QStringList f = {QString::number(n),
                     QStringLiteral("2022_05_%1").arg(game),
                     NflTeamCode(home).trimmed(),
                     NflTeamCode(away).trimmed(),
                     "REG",
                     "5",
                     code,
                     NflTeamCode(def).trimmed(),
                     type,
                     QString::number(yards),
                     type == u"field_goal" ? (n % 3 == 0 ? "made" : "missed") : "NA",
                     type == u"field_goal" || type == u"punt" ? QString::number(30 + n % 25) : "NA",
                     "NA",
                     "NA",
                     td ? code : "NA",
                     td ? PlayerOf(off, 10 + n % 5) : "NA",
                     QString::number(homeScore),
                     QString::number(awayScore),
                     "0",
                     QString::number(kind == 4 && n % 29 == 0 ? 1 : 0),
                     "0",
                     QString::number(kind == 1 && n % 31 == 0 ? 1 : 0),
                     QString::number(kind == 5 && n % 11 == 0 ? 1 : 0),
                     td ? "1" : "0",
                     td && type == u"pass" ? "1" : "0",
                     td && type == u"run" ? "1" : "0",
                     "0",
                     type == u"punt" ? QString::number(n % 15) : "NA",
                     type == u"pass" ? PlayerOf(off, 1) : "NA",
                     type == u"run" ? PlayerOf(off, 2 + n % 3) : "NA",
                     type == u"pass" ? PlayerOf(off, 10 + n % 5) : "NA",
                     type == u"field_goal" ? PlayerOf(off, 20) : "NA",
                     "NA",
                     type == u"punt" ? PlayerOf(def, 12) : "NA",
                     "2022"};
    for (int i = 0; i < kOtherColumns; ++i) {
        // Every third extra column is quoted text that contains a comma, so a field split has to
        // respect quotes. The others are decimals, for example 0.25 for i = 1.
        f << (i % 3 == 0 ? QStringLiteral("\"text, %1\"").arg(i) : QString::number(i * 0.25));
    }
    return f;
}

struct Week {
    QTemporaryDir dir;
    OpenStatsSources sources;
    Week() {
        // Week 5 matches the "5" written into every play and every player statistics row.
        sources = {dir.filePath("pbp.csv"), dir.filePath("stats.csv"), dir.filePath("rosters.csv"),
                   5};
        QStringList header = kPlayColumns;
        for (int i = 0; i < kOtherColumns; ++i) {
            header << QStringLiteral("other_%1").arg(i);
        }
        QString pbp = header.join(u',') + u'\n';
        for (int g = 0; g < kGames; ++g) {
            int homeScore = 0;
            int awayScore = 0;
            for (int n = 0; n < kPlaysPerGame; ++n) {
                // Game g puts team 2g at home against team 2g + 1, so the 16 games use teams 0 to
                // 31, each once.
                pbp += Play(g, n, 2 * g, 2 * g + 1, homeScore, awayScore).join(u',') + u'\n';
            }
        }
        Write(sources.PlayByPlay, pbp);

        QString stats = "player_id,week,season,team,completions,attempts,passing_yards,"
                        "passing_interceptions,carries,rushing_yards,receptions,receiving_yards,"
                        "sack_fumbles_lost,rushing_fumbles_lost,receiving_fumbles_lost\n";
        QString rosters = "season,team,position,full_name,first_name,last_name,gsis_id\n";
        const char* positions[] = {"QB", "RB", "RB", "RB", "WR", "WR", "TE", "CB", "LB", "DE"};
        for (int t = 0; t < NflTeamCount; ++t) {
            const QString team = NflTeamCode(t).trimmed();
            for (int n = 0; n <= kPlayersPerTeam; ++n) {
                const QString position =
                    n == 20 ? QStringLiteral("K") : QString::fromLatin1(positions[n % 10]);
                rosters += QStringLiteral("2022,%1,%2,\"First Last%3\",First,Last%3,%4\n")
                               .arg(team, position)
                               .arg(n)
                               .arg(PlayerOf(t, n));
                // Only the first 25 players of each team get a statistics row. Player 1, the
                // passer in Play, is the only one with passing numbers.
                if (n < 25) {
                    stats += QStringLiteral("%1,5,2022,%2,%3,%4,%5,0,%6,%7,%8,%9,0,0,0\n")
                                 .arg(PlayerOf(t, n), team)
                                 .arg(n == 1 ? 22 : 0)
                                 .arg(n == 1 ? 35 : 0)
                                 .arg(n == 1 ? 260 : 0)
                                 .arg(n % 5)
                                 .arg(n * 3)
                                 .arg(n % 4)
                                 .arg(n * 5);
                }
            }
        }
        Write(sources.PlayerStats, stats);
        Write(sources.Rosters, rosters);
    }
};

// Milliseconds of one plain pass over the three exports.
double FloorMilliseconds(const OpenStatsSources& sources) {
    // The time is averaged over five passes. The separator count goes to DoNotOptimize so that the
    // reading is not dropped.
    constexpr int kPasses = 5;
    QElapsedTimer timer;
    timer.start();
    int64_t separators = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const QString& path : {sources.PlayByPlay, sources.PlayerStats, sources.Rosters}) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            // A file that ReadWholeFile does not return adds nothing to the count, but its time
            // still counts.
            const std::optional<QByteArray> bytes = ReadWholeFile(file, OpenStatsFileLimit);
            if (bytes) {
                separators += std::count_if(bytes->begin(), bytes->end(),
                                            [](char c) { return c == ',' || c == '\n'; });
            }
        }
    }
    benchmark::DoNotOptimize(separators);
    return double(timer.nsecsElapsed()) / 1e6 / kPasses;
}

void BM_ConvertOneWeek(benchmark::State& state) {
    Week week;
    const double floor = FloorMilliseconds(week.sources);
    const QString out = week.dir.filePath("out");
    const QString ids = week.dir.filePath(OpenStatsIdFileName);
    // lines holds the last run's totals. The timer spans every iteration, and perRun averages over
    // them.
    int lines = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        // Every iteration writes to the same output folder and id file.
        const OpenStatsResult result = ConvertOpenStats(week.sources, out, ids);
        if (!result.Ok) {
            state.SkipWithError(result.Message.toStdString().c_str());
            break;
        }
        lines = result.OffenseLines + result.TeamLines;
    }
    const double perRun = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.counters["plays"] = kGames * kPlaysPerGame;
    state.counters["lines"] = lines;
    state.counters["floor_ms"] = floor;
    // A conversion taking 200 ms against a 10 ms floor reports a ratio of 20. A floor of zero
    // reports 0.
    state.counters["ratio"] = floor > 0 ? perRun / floor : 0;
}
BENCHMARK(BM_ConvertOneWeek)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvl

BENCHMARK_MAIN();
