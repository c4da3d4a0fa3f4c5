/*
 * Tests that drive the real kvlbatch executable against a temporary program folder and check its
 * exit codes, its JSON and error output, and the bytes it leaves in the league's team file. Each
 * test starts from SetUp, which writes a twelve-player player file and creates a four-team league
 * in DATA001. The helpers then read or patch DATA001/KVLTEAM.DAT directly. Record(n) reads 1-based
 * fixed-length records; here record 1 is team 1, record 17 holds the league options and record 18
 * the schedule. Tests cover roster adds and removals, lineup statuses, lineup-check, mailed
 * lineups, double headers and schedule setting.
 */
#include "league/team_record.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "support/batch_process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Runs the real kvlbatch on a temporary program folder holding a 4-team
// league and a small player file.
class SeasonBatchTest : public ::testing::Test {
protected:
    // Result of one kvlbatch run: the exit code (-1 until a run fills it in), the top-level JSON
    // object of its output, and its error text.
    struct Run {
        int Exit = -1;
        QJsonObject Json;
        QString Err;
    };

    // The player file must exist before new-league runs, and the league must exist before any test
    // command names DATA001.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        WritePlayers();
        ASSERT_EQ(Batch({"new-league", "--name", "Club", "--teams", "4"}).Exit, 0);
    }

    // Each call starts a separate kvlbatch process on the same temporary folder and home
    // directory, so all state between commands passes only through files. Output JSON that is not
    // an object turns into an empty QJsonObject here.
    Run Batch(const QStringList& args) {
        const test::BatchRun r =
            test::RunKvlbatch(QStringLiteral(KVLBATCH_PATH), folder.path(), home.path(), args);
        return Run{r.Exit, r.Json.toObject(), r.Err};
    }

    // Builds one record for the player file with every player on DAL. The id is the key
    // zero-padded to five digits, so key 7 gives "00007".
    static PlayerRecord Player(int key, const QString& name, const QString& position) {
        PlayerRecord r;
        r.RecordKey = RecordKeyText(key);
        r.PlayerId = Fixed(QStringLiteral("%1").arg(key, 5, 10, QLatin1Char('0')), 5);
        r.PlayerName = Fixed(name, 20);
        r.NflTeam = Fixed("DAL", 3);
        r.Position = Fixed(position, 2);
        return r;
    }

    // Keys 2-13: QB, RB, RB, WR, WR, TE, K, DT, RB, WR, QB, LB.
    void WritePlayers() {
        // Index i holds the position of key i + 2. Index 6 is "K " padded to the two-character
        // field.
        const char* positions[] = {"QB", "RB", "RB", "WR", "WR", "TE",
                                   "K ", "DT", "RB", "WR", "QB", "LB"};
        QByteArray bytes = EncodePlayerHeader(14);
        for (int i = 0; i < 12; ++i) {
            bytes += EncodePlayerRecord(Player(i + 2, QStringLiteral("Player,%1").arg(i + 2),
                                               QString::fromLatin1(positions[i])));
        }
        QFile file(folder.filePath(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Record n starts at (n - 1) * TeamFileRecordLength, so Record(17) begins 16 record lengths
    // in. A failed open only records a test failure and the read returns whatever it gets.
    QByteArray Record(int n) {
        QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        file.seek(qint64(n - 1) * TeamFileRecordLength);
        return file.read(TeamFileRecordLength);
    }

    // Decodes record n, lets the caller edit it, and writes it back in place. This sets up states
    // that kvlbatch commands would refuse to create, such as a full roster or a stored password.
    void ChangeTeam(int n, const std::function<void(TeamRecord&)>& change) {
        TeamRecord team = DecodeTeamRecord(Record(n));
        change(team);
        QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(qint64(n - 1) * TeamFileRecordLength);
        file.write(EncodeTeamRecord(team));
    }

    // An int16 of the options record, written in place.
    void SetOption(int offset, int16_t value) {
        QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The options record is record 17, the seventeenth record, hence 16 record lengths before
        // the offset.
        file.seek(qint64(16) * TeamFileRecordLength + offset);
        // Little-endian int16, so -1 writes the bytes 0xff 0xff.
        const char bytes[2] = {char(value & 0xff), char((value >> 8) & 0xff)};
        file.write(bytes, 2);
    }

    // The status characters of game `game` in week 1 of team 1, slots 1-12.
    QString Lineup(int game) {
        const QByteArray r = Record(1);
        QString s;
        for (int slot = 0; slot < 12; ++slot) {
            // Roster slots in record 1 are 10 bytes apart starting at byte 636. The game 1 status
            // is at byte 4 of a slot and the game 2 status at byte 6. Slot 3, game 2 reads byte
            // 636 + 20 + 6 = 662.
            s += QChar(r.at(636 + slot * 10 + (game == 1 ? 4 : 6)));
        }
        return s;
    }

    static int Matchup(const QByteArray& record, int game, int week, int slot) {
        // Each schedule slot holds 42 int16 values, two games for each of 21 weeks. Game 1, week
        // 2, slot 1 sits at 2 * (0 + 2 + 0) = 4. Game 2 of the same week and slot sits at 6. Week
        // 20, game 1, slot 1 sits at 76.
        const int at = 2 * ((game - 1) + 2 * (week - 1) + 42 * (slot - 1));
        // Sign-extends the little-endian pair, so a stored bye of 0xffff comes back as -1.
        return int(int16_t(uint8_t(record.at(at)) | (uint8_t(record.at(at + 1)) << 8)));
    }

    QStringList Team1() { return {"--league", "DATA001", "--team", "1"}; }

    // Removed when the fixture is destroyed, so each test gets a fresh program folder and a fresh
    // home directory.
    QTemporaryDir folder;
    QTemporaryDir home;
};

// Keys 2 to 12 go into team 1 in order, so key k lands in roster slot k - 1 and slot 12 stays
// empty.
TEST_F(SeasonBatchTest, RostersLineupsAndTheLegalLineupCheck) {
    for (int key = 2; key <= 12; ++key) {
        const Run run = Batch(QStringList{"roster", "add"} + Team1() +
                              QStringList{"--key", QString::number(key)});
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    }
    // One team only: team 2 cannot have the quarterback too.
    Run run = Batch({"roster", "add", "--league", "DATA001", "--team", "2", "--key", "2"});
    // In these tests exit 1 is a refusal, exit 2 a bad argument (non-numeric key, team 5 of 4),
    // and exit 3 a question left unanswered.
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("This player is already on team Team # 1!"))
        << run.Err.toStdString();
    // Key 99 is numeric but not in the player file, so it is refused (1) rather than rejected as
    // an argument (2).
    EXPECT_EQ(Batch(QStringList{"roster", "add"} + Team1() + QStringList{"--key", "99"}).Exit, 1);
    EXPECT_EQ(Batch(QStringList{"roster", "add"} + Team1() + QStringList{"--key", "abc"}).Exit, 2);
    EXPECT_EQ(Batch({"roster", "add", "--league", "DATA001", "--team", "5", "--key", "13"}).Exit,
              2);

    // Keys 10 and 11 become reserves 1 and 2. Then key 12 asks for place 1, so the earlier two
    // shift to 2 and 3. Slot 12 is empty and stays a blank.
    const QList<std::pair<int, const char*>> statuses = {{2, "S"},  {3, "S"},  {4, "S"}, {5, "S"},
                                                         {6, "S"},  {7, "S"},  {8, "S"}, {9, "S"},
                                                         {10, "R"}, {11, "R"}, {12, "1"}};
    for (const auto& [key, status] : statuses) {
        run = Batch(QStringList{"lineup"} + Team1() +
                    QStringList{"--week", "1", "--key", QString::number(key), "--status", status});
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    }
    // Key 12 asked for reserve place 1, ahead of 10 and 11.
    EXPECT_EQ(Lineup(1), "SSSSSSSS231 ");
    EXPECT_EQ(Batch(QStringList{"lineup"} + Team1() +
                    QStringList{"--week", "1", "--key", "2", "--status", "S", "--game", "2"})
                  .Exit,
              1)
        << "week 1 has no second game";

    // Without --week the check still reports week 1 as the first game. Teams 2 to 4 have empty
    // rosters and so are illegal.
    run = Batch({"lineup-check", "--league", "DATA001"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QJsonObject game = run.Json["games"].toArray()[0].toObject();
    EXPECT_EQ(game["illegalTeams"].toString(), "Team # 2, Team # 3, Team # 4");
    QJsonArray teams = game["teams"].toArray();
    ASSERT_EQ(teams.size(), 4);
    EXPECT_TRUE(QJsonValue(teams[0])["legal"].toBool());
    // Only keys 3 and 4 start at RB; key 10 is a running back but a reserve.
    EXPECT_EQ(QJsonValue(teams[0])["counts"]["starters"]["RB"].toInt(), 2);
    EXPECT_EQ(QJsonValue(teams[0])["counts"]["reserves"].toInt(), 3);
    EXPECT_EQ(QJsonValue(teams[1])["icon"].toString(), "illegal");
    EXPECT_EQ(QJsonValue(teams[1])["positionsFirst"]["reasons"].toArray()[0].toString(),
              "QB starters 0 (min 1, max 1)");
    EXPECT_FALSE(QJsonValue(teams[1])["positionsFirst"]["overLimit"].toBool());
    EXPECT_EQ(QJsonValue(teams[1])["totalsFirst"]["reasons"].toArray()[0].toString(),
              "Reserves 0 (required 3)");

    // A second quarterback starts: over the limit in both orders, found at
    // different places.
    ASSERT_EQ(Batch(QStringList{"lineup"} + Team1() +
                    QStringList{"--week", "1", "--key", "12", "--status", "S"})
                  .Exit,
              0);
    // Key 12 moving to starter leaves two reserves, renumbered 1 and 2, and two starting QBs (keys
    // 2 and 12).
    EXPECT_EQ(Lineup(1), "SSSSSSSS12S ");
    run = Batch({"lineup-check", "--league", "DATA001", "--week", "1"});
    teams = QJsonValue(run.Json["games"].toArray()[0])["teams"].toArray();
    EXPECT_TRUE(QJsonValue(teams[0])["positionsFirst"]["overLimit"].toBool());
    EXPECT_EQ(QJsonValue(teams[0])["positionsFirst"]["reasons"].toArray()[0].toString(),
              "QB starters 2 (min 1, max 1)");
    EXPECT_EQ(QJsonValue(teams[0])["totalsFirst"]["reasons"].toArray()[0].toString(),
              "Reserves 2 (required 3)");
    EXPECT_TRUE(QJsonValue(teams[0])["totalsFirst"]["overLimit"].toBool());

    // Removing asks first; unanswered or refused, the roster stays.
    const QStringList remove =
        QStringList{"roster", "remove"} + Team1() + QStringList{"--key", "12"};
    // No --yes or --no, so the confirmation goes unanswered and the roster stays.
    EXPECT_EQ(Batch(remove).Exit, 3);
    EXPECT_EQ(Batch(QStringList{"--no"} + remove).Exit, 1);
    EXPECT_EQ(Lineup(1), "SSSSSSSS12S ");
    run = Batch(QStringList{"--yes"} + remove);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // Key 12 was added eleventh, so it is in slot 11, whose first four bytes hold the record key.
    // Removal blanks that key and the slot's lineup status.
    EXPECT_EQ(Record(1).mid(636 + 10 * 10, 4), QByteArray("    ")) << "slot 11";
    EXPECT_EQ(Lineup(1), "SSSSSSSS12  ");
}

TEST_F(SeasonBatchTest, TheFullRosterRefusesWithoutLosingAPlayer) {
    // Fills every slot of the first roster with keys that are not in the player file. The add can
    // only fail on the roster limit, not on a duplicate.
    ChangeTeam(1, [](TeamRecord& t) {
        for (int s = 0; s < RosterSlots; ++s) {
            t.Rosters[0][std::size_t(s)].RecordKey = RecordKeyText(100 + s);
        }
    });
    const QByteArray before = Record(1);
    const Run run = Batch(QStringList{"roster", "add"} + Team1() + QStringList{"--key", "2"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("Roster already has maximum of 30 players."))
        << run.Err.toStdString();
    // A refused add must leave the whole record byte-for-byte unchanged, not just the roster.
    EXPECT_EQ(Record(1), before);
}

TEST_F(SeasonBatchTest, SubmittedLineupsInBothLineEndsWithTeamNumbersAndPasswords) {
    for (int key = 2; key <= 6; ++key) {
        ASSERT_EQ(Batch(QStringList{"roster", "add"} + Team1() +
                        QStringList{"--key", QString::number(key)})
                      .Exit,
                  0);
    }
    // Stored as "Secret", while the mail below sends "secret"; the submission is accepted, so the
    // comparison here does not depend on case.
    ChangeTeam(1, [](TeamRecord& t) { t.OwnerPassword = "Secret"; });
    // Owners' passwords are required.
    QFile ini(folder.filePath("KVLW.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = ini.readAll().split('\n');
    ini.close();
    ASSERT_GT(lines.size(), 61);
    // Keeps the line's own CR so the file keeps its line-end style after the join.
    lines[61] = lines[61].endsWith('\r') ? "True\r" : "True"; // line 62
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(lines.join('\n'));
    ini.close();

    auto submit = [&](const QString& teamLine, const QString& password, const char* end,
                      const QStringList& extra = {}) {
        // A blank line end is used for the whole mail. Key 2 starts, key 3 becomes a reserve, and
        // key 5's lowercase "r" also counts as a reserve. Key 4 is not listed.
        const QStringList text{teamLine,       "PASSWORD: " + password,
                               "StartOfData:", "0002A: S",
                               "0003B: R",     "0005C: r",
                               "COMMENT: x"};
        QFile file(folder.filePath("mail.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // A line end is added after the last line too, so the COMMENT line ends like the rest.
        file.write((text.join(QString::fromLatin1(end)) + QString::fromLatin1(end)).toUtf8());
        file.close();
        return Batch(extra + QStringList{"submit-lineup", "--league", "DATA001",
                                         folder.filePath("mail.txt")});
    };

    for (const char* end : {"\r\n", "\n"}) {
        // Resets slot 4 (key 5) to a starter before each pass. Each line-end style must then turn
        // it into reserve 2 on its own.
        ChangeTeam(1, [](TeamRecord& t) { t.Rosters[0][3].Lineup1 = "S"; });
        const Run run = submit("TeamName: 01-Club One", "secret", end);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        // Slots 1 to 5 are keys 2 to 6: key 2 starts, key 3 is reserve 1, key 4 stays blank, key 5
        // is reserve 2, key 6 stays blank.
        EXPECT_EQ(Lineup(1).left(5), "S1 2 ") << (end[0] == '\r' ? "CR LF" : "LF");
    }

    const QByteArray before = Record(1);
    const QByteArray options = Record(17);
    // Team 5 does not exist in a four-team league. Record 17 is the options record, which must
    // never be taken as a team.
    Run run = submit("TeamName: 05-Nobody", "secret", "\n");
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("is not in the correct format")) << run.Err.toStdString();
    run = submit("TeamName: 17-Options", "secret", "\n");
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(Record(17), options);

    // A wrong password turns into a question. Unanswered it exits 3; with --no it exits 1 and
    // leaves record 1 unchanged.
    run = submit("TeamName: 01-Club One", "wrong", "\n");
    EXPECT_EQ(run.Exit, 3);
    run = submit("TeamName: 01-Club One", "wrong", "\n", {"--no"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_FALSE(run.Err.contains("Secret")) << "the stored password is never shown";
    EXPECT_EQ(Record(1), before);

    // A team without a password never takes a blank one.
    ChangeTeam(1, [](TeamRecord& t) { t.OwnerPassword.clear(); });
    const QByteArray blank = Record(1);
    EXPECT_EQ(submit("TeamName: 01-Club One", "", "\n", {"--no"}).Exit, 1);
    EXPECT_EQ(Record(1), blank);
    // With --yes the blank submission goes through; what it writes is not checked here.
    EXPECT_EQ(submit("TeamName: 01-Club One", "", "\n", {"--yes"}).Exit, 0);
}

TEST_F(SeasonBatchTest, DoubleHeaderLineupsAndTheSameLineupRule) {
    for (const char* key : {"2", "3"}) {
        ASSERT_EQ(Batch(QStringList{"roster", "add"} + Team1() + QStringList{"--key", key}).Exit,
                  0);
    }
    // Double headers allowed (options offset 170), then game 2 of week 1.
    SetOption(170, -1);
    // Game 1 of week 1 is set first so that game 2 has a week to join.
    ASSERT_EQ(Batch({"schedule", "--league", "DATA001", "--week", "1", "--set", "2-1,4-3"}).Exit,
              0);
    Run run = Batch(
        {"schedule", "--league", "DATA001", "--week", "1", "--game", "2", "--set", "3-1,4-2"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QStringList game2 = Team1() + QStringList{"--week", "1", "--game", "2"};
    run = Batch(QStringList{"lineup"} + game2 + QStringList{"--key", "2", "--status", "S"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // Setting game 2 writes only the game 2 status byte; game 1 of slot 1 stays blank.
    EXPECT_EQ(Lineup(1).left(2), "  ");
    EXPECT_EQ(Lineup(2).left(2), "S ");
    run = Batch({"lineup-check", "--league", "DATA001"});
    EXPECT_EQ(run.Json["games"].toArray().size(), 2);

    // One lineup for both games (offset 172): game 2 follows game 1 on every
    // save and cannot be set on its own.
    SetOption(172, -1);
    // With one shared lineup, game 2 cannot be set on its own, so this exits 1.
    EXPECT_EQ(
        Batch(QStringList{"lineup"} + game2 + QStringList{"--key", "3", "--status", "S"}).Exit, 1);
    run = Batch(QStringList{"lineup"} + Team1() +
                QStringList{"--week", "1", "--key", "3", "--status", "S"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // The save of game 1 copies the whole lineup into game 2. That also overwrites key 2's earlier
    // game 2 "S" with game 1's blank.
    EXPECT_EQ(Lineup(1).left(2), " S");
    EXPECT_EQ(Lineup(2).left(2), " S");
}

TEST_F(SeasonBatchTest, ScheduleDefaultAndOneWeekByHand) {
    // The program folder gets the shipped default schedules when it is set up.
    ASSERT_TRUE(QFile::exists(folder.filePath("KVLSCHED.DAT")));
    // Replacing the schedule with the default asks first, so without an answer it exits 3 and
    // changes nothing.
    EXPECT_EQ(Batch({"schedule", "--league", "DATA001", "--default"}).Exit, 3);
    Run run = Batch({"--yes", "schedule", "--league", "DATA001", "--default"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QByteArray schedule = Record(18);
    for (int week = 1; week <= 3; ++week) {
        QList<int> teams;
        for (int slot = 1; slot <= 4; ++slot) {
            // Game 1 slots 1 to 4 of each week must hold each team exactly once; after sorting
            // this gives {1, 2, 3, 4}.
            teams << Matchup(schedule, 1, week, slot);
        }
        std::sort(teams.begin(), teams.end());
        EXPECT_EQ(teams, (QList<int>{1, 2, 3, 4})) << week;
    }

    run = Batch({"schedule", "--league", "DATA001", "--week", "2", "--set", "4-1,2-3"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    schedule = Record(18);
    // Pairs are stored in the order written, "4-1,2-3" giving slots 4, 1, 2, 3.
    EXPECT_EQ(Matchup(schedule, 1, 2, 1), 4);
    EXPECT_EQ(Matchup(schedule, 1, 2, 2), 1);
    EXPECT_EQ(Matchup(schedule, 1, 2, 3), 2);
    EXPECT_EQ(Matchup(schedule, 1, 2, 4), 3);
    // Zero marks an unused game; double headers are off in this test.
    EXPECT_EQ(Matchup(schedule, 2, 2, 1), 0);

    // Refusals change nothing.
    const QStringList refused[] = {
        {"--week", "2", "--set", "4-1,4-3"},            // a team twice
        {"--week", "2", "--set", "BYE-1"},              // a bye in a regular week
        {"--week", "2", "--game", "2", "--set", "1-2"}, // no double headers
    };
    for (const QStringList& args : refused) {
        EXPECT_EQ(Batch(QStringList{"schedule", "--league", "DATA001"} + args).Exit, 1)
            << args.join(' ').toStdString();
    }
    // Team 5 is beyond the four teams and exits 2. Three pairs for four teams also exits 2, and
    // team 2 appears twice in it.
    EXPECT_EQ(Batch({"schedule", "--league", "DATA001", "--week", "2", "--set", "5-1"}).Exit, 2);
    EXPECT_EQ(
        Batch({"schedule", "--league", "DATA001", "--week", "2", "--set", "1-2,3-4,2-4"}).Exit, 2);
    EXPECT_EQ(Record(18), schedule);

    // A playoff week takes a bye.
    run = Batch({"schedule", "--league", "DATA001", "--week", "20", "--set", "BYE-1,2-3"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // BYE is stored as -1 in slot 1. Slots 2 to 4 then hold teams 1, 2 and 3, and team 4 is left
    // out.
    EXPECT_EQ(Matchup(Record(18), 1, 20, 1), -1);
    // Team 4 has no game in that playoff week: its lineup is not checked.
    run = Batch({"lineup-check", "--league", "DATA001", "--week", "20"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject game = run.Json["games"].toArray()[0].toObject();
    EXPECT_EQ(game["illegalTeams"].toString(), "Team # 1, Team # 2, Team # 3");
    EXPECT_EQ(game["teams"].toArray().size(), 3);
    // Team 1's bye still counts as being scheduled, so team 1 is checked. Only team 4, which is
    // absent from the week, is skipped.
    EXPECT_EQ(game["skippedTeams"].toArray(), QJsonArray{4});
    EXPECT_EQ(Batch({"schedule", "--league", "DATA001", "--week", "20", "--set", "BYE-BYE"}).Exit,
              1);
}

} // namespace
} // namespace kvl
