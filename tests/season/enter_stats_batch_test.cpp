/*
 * Tests the enter-stats batch command against a saved four-team league in week 3. SetUp writes the
 * player file and the rosters, and each test runs the command through Batch. The tests then read
 * the player and team files back as raw bytes and decode single fixed-length records to check what
 * was stored. The refusal tests compare whole files before and after, so any partial write would
 * show.
 */
#include "support/batch_league_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kvl::test {
namespace {

// Serves both as the league's current week and, minus one, as the index of the roster week that
// Hold and Extra touch.
constexpr int Week = 3;

// League DATA001 of four teams in week 3: the running back (key 3) is on
// teams 1 and 2, the linebacker (key 4) on team 1, the receiver (key 5) on
// nobody's roster.
class EnterStatsBatchTest : public BatchLeagueTest {
protected:
    void SetUp() override {
        // Key 2 is a team unit with its own PlayerId. Keys 3 to 5 are the players the tests enter
        // stats for.
        PlayerRecord unit = Player(2, "WR Team - ARI", "ARI", "WR");
        unit.PlayerId = QStringLiteral("WRARI");
        WritePlayers({unit, Player(3, "Cook,Dalvin", "MIN", "RB"),
                      Player(4, "Kendricks,Eric", "MIN", "LB"),
                      Player(5, "Addison,Jordan", "MIN", "WR")});
        NewLeague(4);
        ChangeOptions([](LeagueOptions& o) { o.CurrentWeek = Week; });
        // The running back starts in team 1 slot 1 with 1 extra point and in team 2 slot 7 with 2.
        // The first test relies on these differing values to see which slot changed.
        Hold(1, 1, 3, 1);
        Hold(1, 2, 4, 0);
        Hold(2, 7, 3, 2);
    }

    // Slots are 1-based, so slot 7 lands in element 6 of the week's roster.
    void Hold(int team, int slot, int key, int16_t extra) {
        ChangeTeam(team, [&](TeamRecord& t) {
            RosterSlot& s = t.Rosters[Week - 1][std::size_t(slot - 1)];
            s.RecordKey = RecordKeyText(key);
            s.Lineup1 = QStringLiteral("S");
            s.ExtraPoints = extra;
        });
    }

    QByteArray PlayerFile() {
        QFile file(folder.filePath(PlayerFileName));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Records are fixed-length and keyed from 1, so key 3 starts at byte 2 * PlayerRecordLength.
    PlayerRecord Stored(int key) {
        return DecodePlayerRecord(
            PlayerFile().mid(qsizetype(key - 1) * PlayerRecordLength, PlayerRecordLength));
    }

    int16_t Extra(int team, int slot) {
        return DecodeTeamRecord(
                   TeamFile().mid((team - 1) * TeamFileRecordLength, TeamFileRecordLength))
            .Rosters[Week - 1][std::size_t(slot - 1)]
            .ExtraPoints;
    }

    // The league options live in the team file as record OptionsRecordNumber, in the same layout
    // as the team records.
    int16_t StatsMark() {
        return DecodeLeagueOptions(TeamFile().mid((OptionsRecordNumber - 1) * TeamFileRecordLength,
                                                  TeamFileRecordLength))
            .CurrentWeekStats;
    }

    Run Enter(const QStringList& args) {
        return Batch(QStringList{"enter-stats", "--league", "DATA001"} + args);
    }
};

TEST_F(EnterStatsBatchTest, StoresTheWeekAsTheScreenTakesItAndTheExtraPointsInTheTeamsSlot) {
    // Stat6 and Stat7 both get -5, but only Stat7 is reset to 0 with a message. The plays are
    // upper-cased and padded into fixed fields: r12 becomes R012 and xt5 becomes XT05,
    // blank-filled to 40 characters.
    const Run run = Enter({"--key", "3", "--team", "2", "--set", "Stat6=-5", "--set", "Stat7=-5",
                           "--misc", "3", "--extra", "4", "--plays", "r12,xt5", "--lines"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("This stat has been set to 0.")))
        << run.Err.toStdString();
    const QJsonObject result = run.Json.toObject();
    EXPECT_EQ(result.value("week").toInt(), Week);
    EXPECT_EQ(result.value("nflWeek").toInt(), Week);
    EXPECT_EQ(result.value("lines").toArray().at(1).toString(), QString(43, u'='));
    const PlayerRecord stored = Stored(3);
    const WeekStats& week = stored.Week(Week);
    EXPECT_EQ(week.Stat(6), -5);
    EXPECT_EQ(week.Stat(7), 0);
    EXPECT_EQ(week.Misc, 3);
    EXPECT_EQ(week.Played, -1);
    EXPECT_EQ(week.ScoringPlays, QStringLiteral("R012XT05").leftJustified(40));
    // With --team 2 only team 2's slot takes the 4, and team 1 keeps its 1.
    EXPECT_EQ(Extra(1, 1), 1);
    EXPECT_EQ(Extra(2, 7), 4);
    EXPECT_EQ(StatsMark(), -1);

    // Without a team, every slot holding him takes the extra points.
    ASSERT_EQ(Enter({"--key", "0003", "--extra", "-2"}).Exit, 0);
    // The key is accepted with leading zeros, so "0003" is the same player as "3".
    EXPECT_EQ(Extra(1, 1), -2);
    EXPECT_EQ(Extra(2, 7), -2);
}

TEST_F(EnterStatsBatchTest, SacksOfADefensivePlayerAreStoredInTenths) {
    ASSERT_EQ(Enter({"--key", "4", "--set", "Stat5=1.5"}).Exit, 0);
    // 1.5 sacks are stored as the whole number 15.
    EXPECT_EQ(Stored(4).Week(Week).Stat(5), 15);
}

TEST_F(EnterStatsBatchTest, ARefusalPrintsItsMessageAndWritesNothing) {
    const struct {
        QStringList Args;
        const char* Message;
    } cases[] = {
        {{"--key", "3", "--plays", "R-10"}, "Invalid distance/value - must be between 1 and 110."},
        {{"--key", "3", "--plays", "R012,R111"},
         "Invalid distance/value - must be between 1 and 110."},
        {{"--key", "3", "--set", "Stat6=5", "--plays", "Z010"},
         "The scoring play is invalid - please enter a valid scoring code."},
        {{"--key", "3", "--set", "Stat6=1000"}, "Invalid entry - this stat must be between"},
        {{"--key", "4", "--set", "Stat5=1.3"}, "Please enter sacks in increments of .5"},
        {{"--key", "5", "--extra", "3"}, "on no roster"},
        {{"--key", "4", "--team", "2", "--misc", "1"}, "is not on the roster of team 2"},
        {{"--key", "3", "--set", "Stat1=1", "--set", "Stat10=9999"}, "must be between"},
    };
    // Both snapshots are taken once, and every refused case must leave both files byte-identical.
    // This includes mixed inputs such as "R012,R111" or a valid Stat1 next to an out-of-range
    // Stat10, so nothing is written before the whole entry is validated.
    const QByteArray players = PlayerFile();
    const QByteArray teams = TeamFile();
    for (const auto& c : cases) {
        const Run run = Enter(c.Args);
        EXPECT_EQ(run.Exit, 1) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QString::fromLatin1(c.Message)))
            << c.Args.join(' ').toStdString() << ": " << run.Err.toStdString();
        EXPECT_EQ(PlayerFile(), players) << c.Args.join(' ').toStdString();
        EXPECT_EQ(TeamFile(), teams) << c.Args.join(' ').toStdString();
    }
}

TEST_F(EnterStatsBatchTest, AfterTheSeasonTheEntryIsRefused) {
    // A current week of 99 marks the end of the season.
    ChangeOptions([](LeagueOptions& o) { o.CurrentWeek = 99; });
    const QByteArray players = PlayerFile();
    const Run run = Enter({"--key", "3", "--misc", "2"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("This league is at the end of the season")))
        << run.Err.toStdString();
    EXPECT_EQ(PlayerFile(), players);
}

} // namespace
} // namespace kvl::test
