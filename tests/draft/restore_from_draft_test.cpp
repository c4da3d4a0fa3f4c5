/*
 * Tests that rebuilding rosters from the stored draft picks needs a confirmation, fills each
 * team's slots with its picks in draft order, and marks the session data as changed. The first
 * test also shows that a pick never made is skipped and that slots left over stay empty. The
 * second test injects a fault at each write the restore makes to the team file, reopening the file
 * before and after each run.
 */
#include "draft/restore_from_draft.h"
#include "league/league.h"
#include "support/league_fixture.h"
#include "support/write_fault_sweep.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(RestoreFromDraft, RostersComeBackFromTheDraftPicks) {
    test::TestSession t;
    League league{t.session()};
    ASSERT_TRUE(test::OpenFreshLeague(t, league));
    league.Options.NumberOfTeams = 4;
    league.Options.DraftType = 0;
    league.Options.DraftRounds = 31; // more rounds than a record holds
    // Only DraftRecord::Rounds rounds are filled, although DraftRounds asks for 31.
    for (int round = 1; round <= DraftRecord::Rounds; ++round) {
        for (int pick = 1; pick <= 4; ++pick) {
            // Pick 4 goes to team 1, so team 1 owns two picks a round, teams 2 and 3 own one each,
            // and team 4 owns none. Player numbers encode round and pick, so round 3 pick 2 is
            // player 32, shown as key "0032".
            league.Draft.SetDraft(round, pick, DraftRecord::Owner, pick == 4 ? 1 : pick);
            league.Draft.SetDraft(round, pick, DraftRecord::Player, round * 10 + pick);
        }
    }
    league.Draft.SetDraft(1, 2, DraftRecord::Player, 0); // a pick never made
    TeamRecord before;
    ASSERT_TRUE(league.GetRecord(3, before));
    before.Rosters[5][29].RecordKey = QStringLiteral("0999");
    ASSERT_TRUE(league.PutRecord(3, before));

    t.prompter.Expect(QStringLiteral("Request to reload rosters from original draft. Proceed?"),
                      Answer::No, QStringLiteral("Roster Reload"));
    EXPECT_FALSE(RestoreRostersFromDraft(t.session(), league));
    // Declining returns false, and the question defaults to No.
    EXPECT_EQ(t.prompter.Messages().back().DefaultButton, std::optional<Answer>(Answer::No));

    // DataChanged is cleared first, so the check after the restore proves that the restore itself
    // set it.
    t.session().DataChanged = false;
    t.prompter
        .Expect(QStringLiteral("Request to reload rosters from original draft. Proceed?"),
                Answer::Yes)
        .Expect(QStringLiteral("Rosters have been restored to original draft picks."), Answer::Ok,
                QStringLiteral("Roster Reload"));
    ASSERT_TRUE(RestoreRostersFromDraft(t.session(), league));
    EXPECT_TRUE(t.session().DataChanged);
    // Done means both expected prompts were consumed. Any mismatches are printed as the failure
    // message.
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();

    TeamRecord one;
    TeamRecord two;
    TeamRecord three;
    ASSERT_TRUE(league.GetRecord(1, one));
    ASSERT_TRUE(league.GetRecord(2, two));
    ASSERT_TRUE(league.GetRecord(3, three));
    // Team 1 owns picks 1 and 4 of every round: 60 picks, 30 slots.
    EXPECT_EQ(one.Rosters[0][0].RecordKey, QStringLiteral("0011"));
    EXPECT_EQ(one.Rosters[0][1].RecordKey, QStringLiteral("0014"));
    // Slot 29 is team 1's 30th pick, which is round 15 pick 4 (key "0154"). Reading it at first
    // index 20 shows the restore fills that index as well as index 0.
    EXPECT_EQ(one.Rosters[20][29].RecordKey, QStringLiteral("0154"));
    // Team 2's first pick was never made: its slots start with round 2.
    EXPECT_EQ(two.Rosters[0][0].RecordKey, QStringLiteral("0022"));
    // Team 2 has 29 picks, rounds 2 to 30. Slot 28 is round 30, so slot 29 is left empty.
    EXPECT_EQ(two.Rosters[0][28].RecordKey, QStringLiteral("0302"));
    EXPECT_TRUE(two.Rosters[0][29].IsEmpty());
    EXPECT_EQ(three.Rosters[5][29].RecordKey, QStringLiteral("0303"));
}

// A fault at any write of the restore leaves every team as it was.
TEST(RestoreFromDraft, AFaultAtAnyWriteLeavesEveryTeamAsItWas) {
    test::TestSession t;
    League league{t.session()};
    ASSERT_TRUE(test::OpenFreshLeague(t, league));
    league.Options.NumberOfTeams = 4;
    // Two rounds keep the sweep short: eight picks across four teams.
    league.Options.DraftRounds = 2;
    // The options are saved because the team file is closed and reopened around every faulted run.
    ASSERT_TRUE(league.WriteLeagueOptions());
    for (int round = 1; round <= 2; ++round) {
        for (int pick = 1; pick <= 4; ++pick) {
            league.Draft.SetDraft(round, pick, DraftRecord::Owner, pick);
            league.Draft.SetDraft(round, pick, DraftRecord::Player, round * 10 + pick);
        }
    }
    ASSERT_TRUE(league.PutRecord(19));
    // Closes and reopens the team file in DATA001. The sweep uses it both to prepare each run and
    // to reread the file after a fault.
    const auto open = [&] {
        league.CloseTeamFile();
        t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
        ASSERT_TRUE(league.OpenTeamFile());
    };
    const int writes = test::SweepWriteFaults(
        {league.FolderPath() + QStringLiteral("/KVLTEAM.DAT")}, open,
        [&] {
            // The confirmation is expected again on every sweep run, since each attempt asks
            // before writing.
            t.prompter.Expect(
                QStringLiteral("Request to reload rosters from original draft. Proceed?"),
                Answer::Yes);
            return RestoreRostersFromDraft(t.session(), league);
        },
        open);
    EXPECT_EQ(writes, 1 + 4); // the journal, then each team
}

} // namespace
} // namespace kvl
