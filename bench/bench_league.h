/*
 * Builds the season fixture. WriteWeek writes a master roster and one week's fixed-column
 * statistics files. The Fixture constructor writes all 17 weeks, preloads the master roster into
 * the player file, creates a league and fills it through MakeLeague. Import then reads one week's
 * files into that league. Put and Num place text at 1-based columns, so every field sits at a
 * fixed column of its line. AgreeingPrompter answers every question, and BenchSession supplies a
 * fixed clock and a seeded random source, so each run repeats the same way.
 */
#pragma once

// A 16-team league of 30-player rosters on a generated player file with a
// season of weekly statistics files: what the season and report benchmarks
// work on.

#include "bench_doubles.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/master_roster.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/services.h"
#include "platform/text_codec.h"
#include "program/session.h"
#include "scoring/stats_import.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>

namespace kvl::bench {

// Says Yes to every question, so no run stops half way.
class AgreeingPrompter : public Prompter {
public:
    Answer Ask(const Message& message) override {
        return message.IsQuestion() ? Answer::Yes : Answer::Ok;
    }
    std::optional<QString> Input(const InputRequest&) override { return QString(); }
    std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(const FileRequest&) override { return std::nullopt; }
};

constexpr int kPlayers = 1200;
constexpr int kTeams = 16;
constexpr int kWeeks = 17;
inline const char* const kPositions[] = {"QB", "RB", "WR", "TE", "PK", "WR", "RB", "WR"};

// Writes value over the line starting at the 1-based column. It first widens the line with
// PadRight up to the value's last column, so a short or empty line can take a field anywhere, and
// then replaces exactly value.size() characters.
inline QString Put(QString line, int column, const QString& value) {
    line = PadRight(line, column - 1 + value.size());
    line.replace(column - 1, value.size(), value);
    return line;
}
inline QString Num(const QString& line, int from, int to, int value) {
    // The field is to - from + 1 wide, so columns 53 to 55 hold a three-wide number.
    return Put(line, from, PadLeft(QString::number(value), to - from + 1));
}

inline void WriteLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(EncodeCp1252(lines.join(QStringLiteral("\r\n"))));
}

// Week 3 of kind "CO" gives folder/22WK03CO.TXT.
inline QString WeekFile(const QString& folder, int week, const char* kind) {
    return folder + QStringLiteral("/22WK%1%2.TXT").arg(week, 2, 10, QLatin1Char('0')).arg(kind);
}

// The master roster and one NFL week of statistics for every player.
inline void WriteWeek(const QString& folder, int week) {
    QStringList master;
    QStringList co = {QStringLiteral(";2022 NFL Week %1").arg(week)};
    for (int i = 0; i < kPlayers; ++i) {
        const QString name = QStringLiteral("Benchmark%1,Player").arg(i);
        const QString team = NflTeamCode(i % NflTeamCount);
        // Positions come in blocks of NflTeamCount players. The first block are all QBs, one per
        // team, the next all RBs, and so on through kPositions, repeating after eight blocks.
        const QString position = QLatin1String(kPositions[(i / NflTeamCount) % 8]);
        // Each master line is the name padded to 26 characters, the id 10000 + i right-aligned in
        // five, a blank, the team code, six blanks and the position.
        master << PadRight(name, 26) + QStringLiteral("%1").arg(10000 + i, 5) + u' ' + team +
                      QString(6, u' ') + position;
        // v moves by 7 each week, so every player's numbers change from week to week. Each field
        // takes v modulo a bound that keeps it inside its width. For player 0 in week 2, v is 14,
        // which gives 14 in the first three fields.
        const int v = i + 7 * week;
        QString line =
            Put(Put(Put(Put(QString(), 1, name), 27, QString::number(10000 + i)), 33, team), 42,
                position);
        line = Num(Num(Num(Num(line, 53, 55, v % 30), 57, 59, v % 40), 61, 63, v % 300), 82, 84,
                   v % 20);
        line = Num(Num(Num(line, 86, 88, v % 120), 100, 102, v % 9), 104, 106, v % 140);
        // The last field is 3 for PK players and 0 for everyone else.
        co << Num(line, 114, 116, position == u"PK" ? 3 : 0);
    }
    WriteLines(folder + QStringLiteral("/PLAYERS.NFL"), master);
    QStringList ct = {QStringLiteral(";2022 team statistics"), QStringLiteral(";Team   totals")};
    for (int t = 0; t < NflTeamCount; ++t) {
        const QString key = QStringLiteral("S2%1").arg(t, 2, 10, QLatin1Char('0'));
        // t ^ 1 pairs team 0 with 1, 2 with 3 and so on, so each team's opponent key is its
        // neighbour's.
        const QString opponentKey = QStringLiteral("S2%1").arg(t ^ 1, 2, 10, QLatin1Char('0'));
        QString line = Put(Put(Put(QString(), 17, NflTeamCode(t)), 21, key), 46, opponentKey);
        line = Num(Num(Num(Num(line, 52, 53, 20 + t), 56, 57, 17), 63, 65, 1), 75, 77, 230);
        ct << Num(Num(Num(Num(line, 82, 84, 3), 97, 99, 110), 242, 244, 250), 261, 263, 90);
    }
    WriteLines(WeekFile(folder, week, "CO"), co);
    WriteLines(WeekFile(folder, week, "CT"), ct);
    // The CS file holds only a comment line, so the week has no return statistics.
    WriteLines(WeekFile(folder, week, "CS"), {QStringLiteral(";returns")});
}

struct Fixture : kvl::bench::BenchSession<AgreeingPrompter> {
    Fixture() {
        session.Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
        for (int week = kWeeks; week >= 1; --week) {
            // Each call rewrites PLAYERS.NFL with the same roster; only the statistics files
            // differ by week.
            WriteWeek(dir.path(), week);
        }
        players.OpenNFLFile();
        MasterRosterOptions options;
        options.InitialLoadAnswer = false;
        Progress progress;
        PreloadNFLFile(session, players, options, progress);
        NewLeague(league);
        MakeLeague();
    }

    // 16 teams, every position open, nine starters and three reserves, a
    // round-robin schedule and 30 players on every roster.
    void MakeLeague() {
        league.UpdateOptionsRecord([](LeagueOptions& o) {
            o.NumberOfTeams = kTeams;
            o.RegularWeeks = kWeeks;
            o.CurrentWeek = 1;
            o.TieBreaker = 0;
            o.LineupMin.fill(0);
            o.LineupMax.fill(9);
            o.StarterTotal = 9;
            o.Reserves = 3;
            o.RolloverOption = 1;
            o.AutoCalcLine = -1;
        });
        for (int week = 1; week <= kWeeks; ++week) {
            // The circle method: team 1 stays, the others turn.
            std::array<int, kTeams> order{};
            for (int i = 0; i < kTeams; ++i) {
                // Team 1 is fixed, and teams 2 to 16 rotate by one place each week. In week 1 the
                // order is 1, 3, 4, …, 16, 2. (i - 1 + week) % 15 covers 0 to 14 exactly once, so
                // every team appears once per week.
                order[std::size_t(i)] = i == 0 ? 1 : 2 + (i - 1 + week) % (kTeams - 1);
            }
            for (int pair = 0; pair < kTeams / 2; ++pair) {
                // Pair p fills slots 2p+1 and 2p+2 with the front and back of the order. In week
                // 1, pair 0 is team 1 against team 2, and pair 1 is team 3 against team 16.
                league.Schedule.SetMatchup(1, week, 2 * pair + 1,
                                           int16_t(order[std::size_t(pair)]));
                league.Schedule.SetMatchup(1, week, 2 * pair + 2,
                                           int16_t(order[std::size_t(kTeams - 1 - pair)]));
            }
        }
        league.WriteLeagueOptions();
        const std::vector<PlayerIndexEntry>& index = players.PlayerIndex();
        std::size_t next = 0;
        for (int t = 1; t <= kTeams; ++t) {
            TeamRecord team;
            league.GetRecord(t, team);
            for (int s = 0; s < RosterSlots; ++s) {
                // Individual players only, not the NFL team units.
                while (next < index.size() && index[next].PlayerId.trimmed().toInt() < 10000) {
                    ++next;
                }
                if (next >= index.size()) {
                    // Running out of players returns before PutRecord, so the team being filled
                    // and any later teams are not written.
                    return;
                }
                RosterSlot& slot = team.Rosters[0][std::size_t(s)];
                slot.RecordKey = index[next++].RecordKey;
                // Slots 0 to 8 are starters "S", slots 9 to 11 are reserves "1" to "3" (s = 9
                // gives "1"), and the rest are blank.
                slot.Lineup1 = s < 9 ? QStringLiteral("S") : s < 12 ? QString::number(s - 8) : "";
                slot.Lineup2 = slot.Lineup1;
                slot.Rollover1 = QStringLiteral("1");
                slot.Rollover2 = QStringLiteral("0");
            }
            league.PutRecord(t, team);
        }
    }

    PlayerFile players{session};
    League league{session};
};

inline bool Import(Fixture& f, int week) {
    Progress progress;
    const std::optional<StatsFileSet> files = StatsFilesFor(WeekFile(f.dir.path(), week, "CO"));
    // Returns false without importing when no file set is found for the week's CO file.
    return files && ImportStats(f.session, f.players, &f.league, *files, {}, progress).Completed;
}

} // namespace kvl::bench
