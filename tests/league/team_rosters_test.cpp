/*
 * Tests how LoadTeamRosters turns one league week of team roster slots into fixed-width text lines
 * by joining each slot's stored fields with the player its key names in the NFL player file. The
 * fixture writes and opens a small player file and creates a four-team league. SetSlot edits one
 * slot of one team's week and writes the team record back before each load. Cases cover the line
 * layout, missing players, bye-week rollover with and without a start-week offset, the
 * players-without-id list, and a truncated team file.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "league/team_rosters.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "support/test_session.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// Each field is padded or cut to its fixed width: 5 for the id, 20 for the name, 3 for the team
// and 2 for the position.
PlayerRecord Player(int recordNumber, const QString& id, const QString& name, const QString& team,
                    const QString& position) {
    PlayerRecord r;
    r.RecordKey = RecordKeyText(recordNumber);
    r.PlayerId = Fixed(id, 5);
    r.PlayerName = Fixed(name, 20);
    r.NflTeam = Fixed(team, 3);
    r.Position = Fixed(position, 2);
    return r;
}

class TeamRostersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records 2-4 are players; the units keep opening from adding any.
        const QList<PlayerRecord> records = {
            Player(2, "00011", "Brum,Javen", "ARI", "QB"),
            Player(3, "00012", "Quor,Tylon", "GB ", "RB"),
            Player(4, "", "Vant,Marric", "DAL", "WR"),
            Player(5, "WRARI", "WR Team - ARI", "ARI", "WR"),
            Player(6, "RBARI", "RB Team - ARI", "ARI", "RB"),
        };
        QByteArray bytes = EncodePlayerHeader(7);
        for (const PlayerRecord& r : records) {
            bytes += EncodePlayerRecord(r);
        }
        QFile file(ts.PathOf(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(players.OpenNFLFile());

        ASSERT_TRUE(NewLeague(league).has_value());
        ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) { o.NumberOfTeams = 4; }));
        // ARI has its bye in NFL week 13 with the default bye weeks.
        ts.session().Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
        ts.session().MessageTitle = QStringLiteral("Update Standings");
    }

    // Week and slot are 1-based here and become 0-based indexes into Rosters. Lineup 1 is always S
    // with the given rollover flag, and lineup 2 is always B with flag 0.
    void SetSlot(int team, int week, int slot, const QString& key, int points,
                 const QString& rollover = QStringLiteral("0")) {
        TeamRecord record;
        ASSERT_TRUE(league.GetRecord(team, record));
        RosterSlot& s = record.Rosters[std::size_t(week - 1)][std::size_t(slot - 1)];
        s.RecordKey = key;
        s.Lineup1 = QStringLiteral("S");
        s.Rollover1 = rollover;
        s.Lineup2 = QStringLiteral("B");
        s.Rollover2 = QStringLiteral("0");
        s.ExtraPoints = int16_t(points);
        ASSERT_TRUE(league.PutRecord(team, record));
    }

    // Declared first because members are built in declaration order, and players and league both
    // take ts.session() in their initializers.
    TestSession ts;
    PlayerFile players{ts.session()};
    League league{ts.session()};
};

TEST(RosterPointsText, RightAlignsInThreeCharacters) {
    // Each value is right-aligned in three characters: 7 becomes two spaces and 7, -3 one space
    // and -3, and 123 fills the width.
    const std::pair<int, const char*> cases[] = {{7, "  7"}, {-3, " -3"}, {123, "123"}, {0, "  0"}};
    for (const auto& [points, text] : cases) {
        EXPECT_EQ(RosterPointsText(points), QString::fromLatin1(text)) << points;
    }
}

TEST_F(TeamRostersTest, LinesHoldTheSlotAndPlayerFieldsAndEmptySlotsStayEmpty) {
    SetSlot(1, 3, 1, "0002", 7);
    SetSlot(1, 3, 2, "0000", 5);
    SetSlot(2, 3, 30, "0003", -3);
    SetSlot(1, 4, 1, "0003", 9); // another week is not read
    const auto table = LoadTeamRosters(league, players, 3);
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->Teams(), 4);
    // Key (4) + name padded to 20 + "S" + "ARI" + "QB" + rollover "0" + "B" + "0" + points "  7"
    // is 36 characters, which the next check ties to RosterLineLength.
    EXPECT_EQ(table->Line(1, 1), "0002Brum,Javen          SARIQB0B0  7");
    EXPECT_EQ(table->Line(1, 1).size(), RosterLineLength);
    // Key "0000" counts as an empty slot and gives an empty line, not a warning.
    EXPECT_EQ(table->Line(1, 2), "");
    EXPECT_EQ(table->Line(2, 30), "0003Quor,Tylon          SGB RB0B0 -3");
    EXPECT_TRUE(table->PlayersWithoutId.isEmpty());
    EXPECT_TRUE(ts.prompter.Messages().isEmpty());
    // Weeks 0 and 22 are outside what the loader accepts, so no table is built.
    EXPECT_FALSE(LoadTeamRosters(league, players, 0).has_value());
    EXPECT_FALSE(LoadTeamRosters(league, players, 22).has_value());
}

TEST_F(TeamRostersTest, AMissingPlayerLeavesTheLineEmptyAndWarnsOncePerTeam) {
    SetSlot(2, 1, 1, "0099", 1);
    SetSlot(2, 1, 2, "0098", 1);
    SetSlot(2, 1, 3, "0002", 1);
    // Keys 0099 and 0098 are absent from the player file. Both leave empty lines, but only one
    // warning is raised for team 2, titled with the session's message title.
    ts.prompter.Expect("Warning! 1 or more players for Team # 2 are no longer present in the NFL "
                       "Player file! Check this team's roster and make any necessary corrections.",
                       Answer::Ok, QString("Update Standings"));
    const auto table = LoadTeamRosters(league, players, 1);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->Line(2, 1), "");
    EXPECT_EQ(table->Line(2, 2), "");
    EXPECT_FALSE(table->Line(2, 3).isEmpty());
    EXPECT_TRUE(ts.prompter.Done()) << ts.prompter.Failures().join('\n').toStdString();
}

TEST_F(TeamRostersTest, ARolledOverPlayerOnHisByeShowsLastWeeksPointsOfTheSameSlot) {
    SetSlot(1, 12, 1, "0003", 11); // someone else held slot 1 last week
    SetSlot(1, 13, 1, "0002", 4, "1");
    SetSlot(1, 12, 2, "0004", 8);
    SetSlot(1, 13, 2, "0003", 5, "1"); // GB is not on its bye
    SetSlot(1, 12, 3, "0002", 6);
    SetSlot(1, 13, 3, "0002", 2, "0"); // not flagged for rollover

    ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) { o.RolloverOption = 0; }));
    const auto without = LoadTeamRosters(league, players, 13);
    ASSERT_TRUE(without.has_value());
    EXPECT_EQ(without->Line(1, 1).right(3), "  4"); // the league does not use rollover

    ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) { o.RolloverOption = 1; }));
    const auto with = LoadTeamRosters(league, players, 13);
    ASSERT_TRUE(with.has_value());
    // With rollover on, slot 1 shows 11, taken from slot 1 of week 12, in place of its own 4.
    // Slots 2 and 3 keep their own points.
    EXPECT_EQ(with->Line(1, 1).right(3), " 11");
    EXPECT_EQ(with->Line(1, 2).right(3), "  5");
    EXPECT_EQ(with->Line(1, 3).right(3), "  2");

    // The offset moves the bye: ARI's NFL week 13 is league week 12.
    ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) { o.StartWeekOffset = 1; }));
    // With an offset of 1, league week 12 is NFL week 13. The rolled-over ARI player in week 12
    // slot 1 now takes the 9 points of week 11, and the next SetSlot replaces the 11-point entry
    // set earlier.
    SetSlot(1, 11, 1, "0002", 9);
    SetSlot(1, 12, 1, "0002", 3, "1");
    const auto shifted = LoadTeamRosters(league, players, 12);
    ASSERT_TRUE(shifted.has_value());
    EXPECT_EQ(shifted->Line(1, 1).right(3), "  9");
}

TEST_F(TeamRostersTest, PlayersWithoutAnIdAreListedOnlyWhenAsked) {
    SetSlot(1, 2, 1, "0004", 0);
    SetSlot(3, 2, 5, "0002", 0);
    SetSlot(4, 2, 5, "0004", 0);
    ts.session().MessageTitle = QStringLiteral("Import NFL Stats");
    const auto plain = LoadTeamRosters(league, players, 2);
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->PlayersWithoutId.isEmpty());

    ts.session().MessageTitle = QStringLiteral("Anything");
    const auto asked = LoadTeamRosters(league, players, 2, {.CollectPlayersWithoutId = true});
    ASSERT_TRUE(asked.has_value());
    // Names are joined with "; ", and a player on two rosters appears twice, once per slot.
    EXPECT_EQ(asked->PlayersWithoutIdText(), "Vant,Marric; Vant,Marric");
}

TEST_F(TeamRostersTest, AnUnreadableTeamRecordGivesNoTable) {
    SetSlot(1, 1, 1, "0002", 0);
    // The file ends inside record 3 while the league is open.
    QFile file(league.FolderPath() + "/KVLTEAM.DAT");
    // Two whole 7200-byte records plus 100 bytes, so reading team records runs into a short third
    // record. The load gives no table and reports through ts.errors.
    ASSERT_TRUE(file.resize(2 * 7200 + 100));
    EXPECT_FALSE(LoadTeamRosters(league, players, 1).has_value());
    EXPECT_FALSE(ts.errors.reports.isEmpty());
}

} // namespace
} // namespace kvl::test
