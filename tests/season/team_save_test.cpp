/*
 * Tests SaveTeam against a fresh four-team league. A valid save writes the name, the password and
 * the roster, with the game-one lineup copied into game two. A blank name, or a team number beyond
 * the league, leaves every stored record as it was.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "season/rosters_lineups.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

class TeamSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(NewLeague(league).has_value());
        ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) {
            o.NumberOfTeams = 4;
            // The first test depends on this -1 setting: with it, the saved Lineup2 takes
            // Lineup1's value.
            o.SameLineup = -1;
        }));
    }
    TestSession ts;
    League league{ts.session()};
};

TEST_F(TeamSaveTest, OkWritesTheRecordWithGameOneCopiedIntoGameTwo) {
    TeamRecord team;
    ASSERT_TRUE(league.GetRecord(2, team));
    team.TeamName = "Renamed";
    team.OwnerPassword = "pw";
    WeekRoster& roster = team.Rosters[0];
    roster[0].RecordKey = "0002";
    roster[0].Lineup1 = "S";
    roster[0].Lineup2 = "1";
    roster[0].Rollover2 = "1";
    ASSERT_TRUE(SaveTeam(league, 2, team, 1));

    TeamRecord stored;
    ASSERT_TRUE(league.GetRecord(2, stored));
    EXPECT_EQ(stored.TeamName, "Renamed");
    EXPECT_EQ(stored.OwnerPassword, "pw");
    // Lineup2 was set to "1" but reads back as "S", the Lineup1 value, while Rollover2 keeps its
    // own "1".
    EXPECT_EQ(stored.Rosters[0][0].Lineup2, "S");
    EXPECT_EQ(stored.Rosters[0][0].Rollover2, "1");
    // The league's cached team name changes along with the stored record, and the session is
    // marked as changed.
    EXPECT_EQ(league.TeamName(2), "Renamed");
    EXPECT_TRUE(ts.session().DataChanged);
}

TEST_F(TeamSaveTest, ANamelessTeamOrATeamOutsideTheLeagueIsNotWritten) {
    TeamRecord team;
    ASSERT_TRUE(league.GetRecord(1, team));
    const TeamRecord before = team;
    team.TeamName = "  ";
    // Only the blank name is expected to raise a message; the empty Failures() list at the end
    // checks that teams 5 and 17 are refused without one.
    ts.prompter.Expect("Team name is required!", Answer::Ok, "Fantasy Team Maintenance");
    EXPECT_FALSE(SaveTeam(league, 1, team, 1));
    team.TeamName = "Five";
    // Record 5 exists, since it is read back below, but it is beyond NumberOfTeams = 4, so the
    // save is refused.
    EXPECT_FALSE(SaveTeam(league, 5, team, 1));
    EXPECT_FALSE(SaveTeam(league, 17, team, 1));
    TeamRecord stored;
    ASSERT_TRUE(league.GetRecord(1, stored));
    EXPECT_EQ(stored, before);
    ASSERT_TRUE(league.GetRecord(5, stored));
    // Team 5's record still holds its default name.
    EXPECT_EQ(stored.TeamName, DefaultTeamName(5));
    EXPECT_TRUE(ts.prompter.Failures().isEmpty());
}

} // namespace
} // namespace kvl::test
