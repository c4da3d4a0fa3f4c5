/*
 * Tests the roster screen helpers: lineup counter boxes with their limit flags and tips, the
 * salary cap line, the opponent label and the order rows are shown in.
 */
#include "season/roster_display.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Lineup limits for eleven positions, three reserves and eight starters; only WR allows a range, 2
// to 3.
LeagueOptions Limits() {
    LeagueOptions o;
    o.NumberOfTeams = 4;
    o.RegularWeeks = 14;
    o.LineupMin = {1, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0};
    o.LineupMax = {1, 2, 3, 1, 1, 1, 0, 0, 0, 0, 0};
    o.Reserves = 3;
    o.StarterTotal = 8;
    return o;
}

TEST(LineupCounters, RedOutsideTheLimitsAndBlankTightEndsUnderFlex) {
    LeagueOptions o = Limits();
    LineupCounts c;
    c.Starters = {2, 2, 3, 0, 1, 1, 0, 0, 0, 0, 0};
    c.Reserves = 3;
    c.StarterTotal = 9;
    // Boxes 0 to 10 follow positions, box 11 is reserves and box 12 the starter total; QB 2 is
    // over its 1, TE 0 under its 1, WR 3 inside 2 to 3, and 9 starters over the 8.
    auto boxes = LineupCounters(o, c);
    EXPECT_EQ(boxes[0].Text, "2");
    EXPECT_TRUE(boxes[0].OutOfLimits);
    EXPECT_FALSE(boxes[2].OutOfLimits);
    EXPECT_TRUE(boxes[TePosition].OutOfLimits);
    EXPECT_EQ(boxes[2].Tip, "Min 2  Max 3");
    EXPECT_FALSE(boxes[11].OutOfLimits);
    EXPECT_EQ(boxes[11].Tip, "Total 3");
    EXPECT_TRUE(boxes[12].OutOfLimits);
    EXPECT_EQ(boxes[12].Text, "9");

    o.FlexTeWr = -1;
    boxes = LineupCounters(o, c);
    EXPECT_EQ(boxes[TePosition].Text, "");
    EXPECT_FALSE(boxes[TePosition].OutOfLimits);
}

TEST(SalaryCapLine, OverAndUnder) {
    LeagueOptions o;
    o.SalaryCapAmount = 10000000; // $100,000.00
    EXPECT_EQ(SalaryCapLine(o, 10012345),
              "Cap Limit: $100,000.00   Current Cap: $100,123.45    Over by $123.45");
    EXPECT_EQ(SalaryCapLine(o, 9999999),
              "Cap Limit: $100,000.00   Current Cap: $99,999.99    Under by $0.01");
    // A payroll equal to the cap still reads as under, by $0.00.
    EXPECT_EQ(SalaryCapLine(o, 10000000),
              "Cap Limit: $100,000.00   Current Cap: $100,000.00    Under by $0.00");
}

TEST(OpponentLabel, ByeDoubleHeadersAndLeaguesWithoutGames) {
    LeagueOptions o = Limits();
    o.DoubleHeaders = -1;
    LeagueSchedule s;
    // The trailing space of "Alpha " is dropped in the label.
    const std::array<QString, MaxTeams> names{"Alpha ", "Bravo", "Charlie", "Delta"};
    // Week 2 game 1 pairs teams 3 and 1; team 2 has no entry and reads "no schedule".
    s.SetMatchup(1, 2, 1, 3);
    s.SetMatchup(1, 2, 2, 1);
    EXPECT_EQ(OpponentLabel(o, s, names, 1, 2, 1), "Opponent: Charlie");
    EXPECT_EQ(OpponentLabel(o, s, names, 3, 2, 1), "Opponent: Alpha");
    EXPECT_EQ(OpponentLabel(o, s, names, 2, 2, 1), "Opponent: no schedule");
    s.SetMatchup(2, 2, 1, 1);
    s.SetMatchup(2, 2, 2, 4);
    // With double headers the label names the game it is for.
    EXPECT_EQ(OpponentLabel(o, s, names, 1, 2, 2), "Opponent (2): Delta");
    EXPECT_EQ(OpponentLabel(o, s, names, 1, 2, 1), "Opponent (1): Charlie");
    // A pairing of -1 with team 2 gives team 2 a bye in week 15.
    s.SetMatchup(1, 15, 1, -1);
    s.SetMatchup(1, 15, 2, 2);
    EXPECT_EQ(OpponentLabel(o, s, names, 2, 15, 1), "Opponent: BYE");
    // Ranked by points: no games in regular weeks, but playoffs are played.
    o.StandingsSort = 1;
    EXPECT_EQ(OpponentLabel(o, s, names, 1, 2, 1), "");
    EXPECT_EQ(OpponentLabel(o, s, names, 2, 15, 1), "Opponent: BYE");
}

TEST(RosterDisplayOrder, ByPositionThenNameOrBySlot) {
    LeagueOptions o;
    const QList<RosterRow> rows{{1, "WR", "Zeta"}, {2, "QB", "Quinn"}, {3, "WR", "alpha"},
                                {4, "K ", "Kick"}, {5, "DB", "Back"},  {6, "??", "Odd"},
                                {7, "TE", "Tight"}};
    o.RosterSortByPosition = -1;
    EXPECT_EQ(RosterDisplayOrder(o, rows), (QList<int>{2, 3, 1, 7, 4, 5, 6}));
    o.RosterSortByPosition = 0;
    EXPECT_EQ(RosterDisplayOrder(o, rows), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
}

} // namespace
} // namespace kvl
