/*
 * Tests the league options screen logic. The single-field checks return no value when a field
 * passes and the screen's message text when it refuses. The file also covers the small clamping
 * and conversion helpers, and ApplyOptionsOk, which runs the checks and asks questions through a
 * scripted prompter. The fixture writes a league with 12 teams, one matchup and one Vegas line
 * before each test, so each save test can re-read the record and see what was kept or cleared.
 * ChangeDraftType is tested with and without a draft under way.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "league/options_checks.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// Turns a passing check (no value) into the text "(passes)", so passes and refusals compare as
// plain strings in one table.
QString Msg(const std::optional<QString>& m) {
    return m.value_or(QStringLiteral("(passes)"));
}

TEST(OptionsFieldChecks, RefuseWithTheScreensMessages) {
    const QString pass = "(passes)";
    const QString weeks22 =
        "Starting NFL week plus number of regular weeks in league can not exceed 22!";
    struct Case {
        std::optional<QString> got;
        QString expected;
    };
    // Pairs at a limit show the boundary: CheckRegularWeeks(15, 6) and CheckStartWeek(7, 15) pass,
    // while one more refuses with the 22-week message. For CheckNumberOfTeams, a second argument
    // of 0 refuses 7 and 18 but passes 14. CheckDuplicateMax puts its text argument into its
    // message. ReservesNotice warns for (0, 1), tells that reserves are not needed for (2, 4), and
    // passes (2, 0) and (0, 3).
    const Case cases[] = {
        {CheckLeagueName("  "), "League name is required!"},
        {CheckLeagueName("A"), pass},
        {CheckNumberOfTeams(7, 1), pass},
        {CheckNumberOfTeams(17, 2), "Number of teams must be between 4 and 16!"},
        {CheckNumberOfTeams(3, 1), "Number of teams must be between 4 and 16!"},
        {CheckNumberOfTeams(7, 0), "Illegal number of teams!"},
        {CheckNumberOfTeams(18, 0), "Illegal number of teams!"},
        {CheckNumberOfTeams(14, 0), pass},
        {CheckRegularWeeks(0, 0), "Regular weeks must be between 1 and 21!"},
        {CheckRegularWeeks(15, 6), pass},
        {CheckRegularWeeks(15, 7), weeks22},
        {CheckStartWeek(7, 15), pass},
        {CheckStartWeek(8, 15), weeks22},
        {CheckStartWeek(21, 1), "NFL starting week must be 1 - 20!"},
        {CheckDuplicateMax(1, "10"), "Value must be greater than 1 and less than 10"},
        {CheckDuplicateMax(11, "10"), "Value must be greater than 1 and less than 10"},
        {CheckDuplicateMax(10, "10"), pass},
        {CheckDraftRounds(31), "Maximum number of rounds is 30!"},
        {CheckDraftRounds(30), pass},
        {CheckDraftMinutes(60), "Minutes must be less than 60!"},
        {CheckDraftSeconds(60), "Seconds must be less than 60!"},
        {CheckDivisionName(""), "Division names are required!"},
        {CheckExportFolder(" "), "Export folder is required!"},
        {CheckExportFolder("/no/such/folder/here"), "This is not a valid folder!"},
        {CheckExportFolder(QDir::tempPath()), pass},
        {CheckStartupFolder("www/x"),
         "The startup folder is limited to the root level (no nested folders)."},
        {CheckStartupFolder("a\\b"),
         "The startup folder is limited to the root level (no nested folders)."},
        {CheckStartupFolder("www"), pass},
        {ReservesNotice(0, 1),
         "Warning! The tie breaker method selected requires that reserves be used."},
        {ReservesNotice(2, 4), "Since this league is not using a tie breaker method that require "
                               "reserves, reserves are not needed."},
        {ReservesNotice(2, 0), pass},
        {ReservesNotice(0, 3), pass},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so every failing case is reported, not just the first.
    for (const Case& c : cases) {
        EXPECT_EQ(Msg(c.got), c.expected);
    }
}

TEST(OptionsFieldChecks, StarterTotalAuctionAndLimits) {
    // The entries sum to 8. With the same array as minimum and maximum, the allowed total is
    // exactly 8, so 7 and 9 both refuse.
    const std::array<int16_t, 11> mins{1, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(Msg(CheckStarterTotal(8, mins, mins)), "(passes)");
    EXPECT_EQ(Msg(CheckStarterTotal(9, mins, mins)),
              "Total must be between 8 (minimum) and 8 (maximum).");
    EXPECT_EQ(Msg(CheckStarterTotal(7, mins, mins)),
              "Total must be between 8 (minimum) and 8 (maximum).");

    // The count is passed by reference: 0 is replaced with 30 and passes, while 31 refuses.
    int players = 0;
    EXPECT_FALSE(CheckAuctionMaxPlayers(players).has_value());
    EXPECT_EQ(players, 30);
    players = 31;
    EXPECT_EQ(Msg(CheckAuctionMaxPlayers(players)), "Maximum number of players per team is 30!");

    // MinimumLeft raises high up to low (3, 1 becomes high 3). MaximumLeft lowers low down to high
    // (4, 2 becomes low 2).
    int16_t low = 3, high = 1;
    MinimumLeft(low, high);
    EXPECT_EQ(high, 3);
    low = 4;
    high = 2;
    MaximumLeft(low, high);
    EXPECT_EQ(low, 2);

    // The amount is stored in hundredths, so 1234.565 rounds to 123457. CurrencyFromAmount scales
    // by 10000, so 2.5 gives 25000.
    EXPECT_EQ(SalaryCapHundredths(1234.565), 123457);
    EXPECT_EQ(CurrencyFromAmount(2.5), 25000);
    // 1 is shown as 2, and 14 is shown as the second argument, 10.
    EXPECT_EQ(DuplicateMaxForScreen(1, 10), 2);
    EXPECT_EQ(DuplicateMaxForScreen(14, 10), 10);
    // Weeks 0 and 22 show as week 1, while 99 is shown unchanged.
    EXPECT_EQ(CurrentWeekForScreen(0), 1);
    EXPECT_EQ(CurrentWeekForScreen(22), 1);
    EXPECT_EQ(CurrentWeekForScreen(99), 99);
    EXPECT_FALSE(IsStandardDivisionShape(8, 3));
    EXPECT_FALSE(IsStandardDivisionShape(12, 4));
    EXPECT_TRUE(IsStandardDivisionShape(16, 4));
    EXPECT_TRUE(IsStandardDivisionShape(9, 3));
}

// Fixture that saves a fresh league before each test. The state records the team count and week at
// opening, which ApplyOptionsOk compares against to see what changed.
class OptionsOkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(NewLeague(league).has_value());
        league.Options.NumberOfTeams = 12;
        league.Schedule.SetMatchup(1, 5, 3, 7);
        league.Options.SetLine(1, 5, 2, 3);
        ASSERT_TRUE(league.WriteLeagueOptions());
        state.TeamsAtOpening = 12;
        state.WeekAtOpening = 1;
    }
    TestSession ts;
    League league{ts.session()};
    OptionsScreenState state;
};

// The blank name for division 1 refuses first and sets focus to its field. Next, a return link
// name without an address refuses and points to the FtpWeb tab. Re-reading shows DivisionCount
// still 0, so neither refusal wrote the record.
TEST_F(OptionsOkTest, RefusalsComeFirstAndWriteNothing) {
    league.Options.DivisionCount = 2;
    league.Options.DivisionName[1] = " ";
    // Queues the message the prompter should be shown, with the answer to give where one is
    // passed.
    ts.prompter.Expect("Please enter a name for all your divsions!");
    OptionsOkResult r = ApplyOptionsOk(league, state, ts.prompter);
    EXPECT_FALSE(r.Saved);
    EXPECT_EQ(r.Focus, "txtDivName(1)");

    league.Options.DivisionName[1] = "West";
    league.Options.ReturnLinkName = "Back";
    ts.prompter.Expect("You must enter a return link address in order for the return link to "
                       "function correctly!",
                       Answer::Ok, QStringLiteral("Options"));
    r = ApplyOptionsOk(league, state, ts.prompter);
    EXPECT_FALSE(r.Saved);
    EXPECT_EQ(r.Tab, OptionsTab::FtpWeb);
    EXPECT_EQ(ts.prompter.Failures(), QStringList());
    ASSERT_TRUE(league.ReadLeagueOptions());
    EXPECT_EQ(league.Options.DivisionCount, 0) << "nothing was written";
}

// Going from 12 to 10 teams with the default standings sort clears the schedule, the Vegas line
// set in SetUp and the draft round. Answering No to the future-week question puts the week back to
// the week at opening, 1.
TEST_F(OptionsOkTest, FewerTeamsWithWonLostSortingClearsTheSchedule) {
    league.Options.NumberOfTeams = 10;
    league.Options.CurrentWeek = 3;
    ts.prompter
        .Expect("Warning - number of teams has changed! Schedule has been cleared. Make sure you "
                "set up the schedule based on the new number of teams in the league.")
        .Expect("You have manually set the current week to a future week. You will have to use "
                "Team Maintenance to adjust team wins/losses/points for those weeks you are "
                "skipping (unless you went back to a previous week to print some reports and then "
                "set it back, then you don't have to adjust team win/losses). Are you certain you "
                "wish to change the current week?",
                Answer::No);
    ASSERT_TRUE(ApplyOptionsOk(league, state, ts.prompter).Saved);
    EXPECT_EQ(ts.prompter.Failures(), QStringList());
    ASSERT_TRUE(league.ReadLeagueOptions());
    EXPECT_EQ(league.Options.NumberOfTeams, 10);
    EXPECT_EQ(league.Options.CurrentWeek, 1) << "No keeps the week of the opening";
    EXPECT_EQ(league.Schedule, LeagueSchedule{});
    EXPECT_EQ(league.Options.Line(1, 5, 2), 0);
    EXPECT_EQ(league.Draft.CurrentRound, 0);
}

// StandingsSort 1 keeps the schedule even though the team count changes. Moving the week back from
// 5 to 4 asks a different question, with No as the default button. Answering Yes keeps week 4 and
// sets CurrentWeekStats to -1. UseSalaryCap -1 with no amount first raises the salary cap warning.
TEST_F(OptionsOkTest, PointsOnlySortingKeepsTheScheduleAndYesMarksTheWeek) {
    league.Options.StandingsSort = 1;
    league.Options.NumberOfTeams = 10;
    state.WeekAtOpening = 5;
    league.Options.CurrentWeek = 4;
    league.Options.UseSalaryCap = -1;
    ts.prompter
        .Expect("Warning! You have selected to use the salary cap option, but have not entered a "
                "salary cap amount. To avoid salary cap warnings you should also enter a salary "
                "cap amount, or uncheck the salary cap option.",
                Answer::Ok, QStringLiteral("Warning"))
        .Expect("You have manually changed this league's current week. Are you certain you wish "
                "to do this?",
                Answer::Yes);
    ASSERT_TRUE(ApplyOptionsOk(league, state, ts.prompter).Saved);
    EXPECT_EQ(ts.prompter.Failures(), QStringList());
    EXPECT_EQ(ts.prompter.Messages().last().DefaultButton, Answer::No);
    ASSERT_TRUE(league.ReadLeagueOptions());
    EXPECT_EQ(league.Schedule.Matchups(1, 5, 3), 7);
    EXPECT_EQ(league.Options.CurrentWeek, 4);
    EXPECT_EQ(league.Options.CurrentWeekStats, -1);
}

// With no draft under way, the change is accepted without a question and reset stays false.
TEST_F(OptionsOkTest, SwitchingDraftTypeMidDraftAsksAndResets) {
    bool reset = false;
    EXPECT_TRUE(ChangeDraftType(league, 1, ts.prompter, reset));
    EXPECT_FALSE(reset) << "no draft under way: no question";
    league.Draft.CurrentRound = 3;
    league.Draft.CurrentPick = 2;
    league.Draft.SetDraft(1, 1, DraftRecord::Player, 17);
    const QString question =
        "It appears that you are in the middle of a draft session. Switching draft type will "
        "initialize the draft and require that you restart the draft at the beginning. Do you "
        "wish to continue?";
    // Answering No refuses the change and leaves both the draft type and the round as they were.
    // Yes applies the change, sets the round back to 1 and clears the stored pick.
    ts.prompter.Expect(question, Answer::No);
    EXPECT_FALSE(ChangeDraftType(league, 0, ts.prompter, reset));
    EXPECT_EQ(league.Options.DraftType, 1);
    EXPECT_EQ(league.Draft.CurrentRound, 3);
    ts.prompter.Expect(question, Answer::Yes);
    EXPECT_TRUE(ChangeDraftType(league, 0, ts.prompter, reset));
    EXPECT_TRUE(reset);
    EXPECT_EQ(league.Options.DraftType, 0);
    EXPECT_EQ(league.Draft.CurrentRound, 1);
    EXPECT_EQ(league.Draft.Draft(1, 1, DraftRecord::Player), 0);
    EXPECT_EQ(ts.prompter.Failures(), QStringList());

    // With sort 0, seven teams refuse because the count must be even, while sort 1 passes.
    EXPECT_EQ(Msg(StandingsSortNotice(0, 7)), "Number of teams must be even for Win/Loss option!");
    EXPECT_EQ(Msg(StandingsSortNotice(1, 7)), "(passes)");
}

} // namespace
} // namespace kvl::test
