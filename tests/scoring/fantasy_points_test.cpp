/*
 * Unit tests for the fantasy point calculation, run through a Scorer helper. Scorer holds the
 * scoring rules, bye weeks, an NFL opponent grid, team defense records and a week offset, and
 * scores a player record over a range of league weeks. The tests set rule tables one entry at a
 * time and trace the expected points by hand, section by section: week ranges and multipliers,
 * offensive tables and combine modes, defenders, team defense, team offense, special teams,
 * scoring-play codes, breakdown lines and league misc text. A final property test scores random
 * players under random rules. It checks that breakdown lines add up to the total and that a range
 * scores the same as the sum of its single weeks.
 */
#include "scoring/fantasy_points.h"
#include "scoring_test_util.h"

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// Performance categories and defensive statistics as the tables index them.
enum { kPassYards = 2, kRushes = 3, kRushYards = 4, kCatches = 5, kCatchYards = 6, kReturns = 7 };
// A defender's week stores tackles, assists, passes defended, safeties, sack tenths, interceptions
// and fumbles in Stat(1) to Stat(7), as DefenderTest traces.
enum { kFumbles = 0, kInts = 1, kSacks = 2, kSafeties = 3, kTackles = 4, kAssists = 5, kPd = 6 };

// ---------------------------------------------------------------------------
// Misc points, quick score, week multipliers and the week range

class WeekRangeTest : public ::testing::Test {
protected:
    // Misc equals the NFL week number, so the misc sum names the weeks a range covered; weeks 1 to
    // 21 give 231.
    WeekRangeTest() {
        // Every NFL week: misc points equal to the week, one rushing TD of 6.
        for (int w = 1; w <= PlayerWeeks; ++w) {
            qb.Week(w).Misc = int16_t(w);
            SetPlays(qb, w, "R 05");
        }
        // Level 0 of type 1 in the all-offense table: up to 110 yards, 6 points. The R 05 play in
        // every week earns it.
        s.Td(0, 1, TdAllOffense, 110, 6);
    }
    PlayerRecord qb = MakeScoredPlayer("QB");
    Scorer s;
};

TEST_F(WeekRangeTest, MiscPointsAreNotMultipliedAndEveryOtherPointIs) {
    struct Case {
        const char* name;
        int offset;
        int multiplierWeek; // league week whose entry is set, 0 none
        int16_t multiplier;
        int from, to;
        const char* misc;
        bool quick;
        int points;
    };
    // Traced: a multiplier of 1 doubles the non-misc points and 2 triples them, while 3 and -1
    // leave them single. Offset 2 makes league week 1 NFL week 3 and takes the multiplier by
    // league week. League misc text rounds halves away from zero. A range past week 21 counts week
    // 21 only once: 19 to 40 holds three TDs. Offset 3 folds league weeks 20 and 21 onto NFL week
    // 21. Offset -3 leaves only NFL weeks 1 and 2 of league weeks 1 to 5. An empty range keeps
    // just the league misc, while a start of 0 or less scores nothing at all.
    const Case cases[] = {
        {"one week", 0, 0, 0, 1, 1, "", false, 1 + 6},
        {"doubled week 3", 0, 3, 1, 3, 3, "", false, 3 + 12},
        {"tripled", 0, 3, 2, 3, 3, "", false, 3 + 18},
        {"stored 3 counts as none", 0, 3, 3, 3, 3, "", false, 3 + 6},
        {"stored -1 counts as none", 0, 3, -1, 3, 3, "", false, 3 + 6},
        {"multiplier by league week", 2, 1, 2, 1, 1, "", false, 3 + 18},
        {"league misc rounded", 0, 0, 0, 1, 1, "2.6", false, 1 + 6 + 3},
        {"league misc negative", 0, 0, 0, 1, 1, "-1.5", false, 1 + 6 - 2},
        {"league misc text", 0, 0, 0, 1, 1, "4 pts", false, 1 + 6 + 4},
        {"quick score: misc only", 0, 3, 1, 1, 21, "5", true, 231 + 5},
        {"whole season", 0, 0, 0, 1, 21, "", false, 231 + 126},
        {"NFL week capped at 21", 3, 0, 0, 20, 21, "", false, 21 + 6},
        {"to past the season", 0, 0, 0, 19, 40, "", false, 19 + 20 + 21 + 18},
        {"empty range keeps league misc", 0, 0, 0, 5, 3, "7", false, 7},
        {"from 0 scores nothing at once", 0, 0, 0, 0, 21, "7", false, 0},
        {"negative from", 0, 0, 0, -5, 3, "7", false, 0},
        {"negative offset", -3, 0, 0, 1, 5, "", false, 1 + 2 + 6 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's Scorer persists across cases, so each case resets the offset, the quick
        // flag and every multiplier.
        s.offset = c.offset;
        s.quickScore = c.quick;
        s.rules.WeekMultiplier.fill(0);
        if (c.multiplierWeek > 0) {
            s.rules.WeekMultiplier[std::size_t(c.multiplierWeek - 1)] = c.multiplier;
        }
        // The final true asks for breakdown lines, and the misc text is the league's own misc
        // value.
        const FantasyPoints result = s.Score(qb, c.from, c.to, QString::fromLatin1(c.misc), true);
        EXPECT_EQ(result.Points, c.points);
        EXPECT_EQ(result.PointsText, QString::number(c.points).rightJustified(5, u' '));
        // StatTotals[8] carries the point total.
        EXPECT_EQ(result.StatTotals[8], c.points);
        // Quick score produces no lines even when lines were asked for.
        if (c.quick) {
            EXPECT_TRUE(result.Lines.isEmpty());
        }
    }
}

// Numbers are right-aligned in five characters, and a wider value keeps every digit instead of
// being cut to five.
TEST(PointsTextTest, RightAlignedInFiveAndNeverCut) {
    EXPECT_EQ(PointsText(0), "    0");
    EXPECT_EQ(PointsText(-12), "  -12");
    EXPECT_EQ(PointsText(12345), "12345");
    EXPECT_EQ(PointsText(-12345), "-12345");
}

// ---------------------------------------------------------------------------
// Offensive players

class OffenseTest : public ::testing::Test {
protected:
    // Performance rows for slot 4, the one the RB below is scored by. Reading the comments, level
    // 0 is the points per increment, level 1 the increment, level 2 the bonus points, level 3 the
    // bonus threshold and level 4 the step for repeated bonuses.
    OffenseTest() {
        const int slot = 4;
        s.Perf(0, kRushes, slot, 1); // 1 a rush
        s.Perf(1, kRushes, slot, 1);
        s.Perf(2, kRushes, slot, 10); // 10 at 10 rushes and each 3 more
        s.Perf(3, kRushes, slot, 10);
        s.Perf(4, kRushes, slot, 3);
        s.Perf(0, kRushYards, slot, 1); // 1 a 10 yards
        s.Perf(1, kRushYards, slot, 10);
        s.Perf(2, kRushYards, slot, 100); // 100 once at 100 yards
        s.Perf(3, kRushYards, slot, 100);
        s.Perf(0, kCatches, slot, 2);
        s.Perf(1, kCatches, slot, 1);
        s.Perf(2, kCatches, slot, 50);
        s.Perf(3, kCatches, slot, 5);
        s.Perf(0, kCatchYards, slot, 1);
        s.Perf(1, kCatchYards, slot, 5);
        s.Perf(2, kCatchYards, slot, 500);
        s.Perf(3, kCatchYards, slot, 50);
        s.Perf(0, kPassYards, slot, 1);
        s.Perf(1, kPassYards, slot, 25);
        s.Perf(2, kPassYards, slot, 1000);
        s.Perf(3, kPassYards, slot, 300);
        // Interceptions cost 2 each and lost fumbles 3, as the passing case traces (-4 and -3).
        s.rules.IntThrownPoints[4] = 2;
        s.rules.FumbleLostPoints[4] = 3;
    }
    Scorer s;
};

TEST_F(OffenseTest, CombineModesRequireBothAndCombinedPassingYards) {
    struct Case {
        const char* name;
        int16_t mode, passYards, requireBoth;
        int16_t ra, ry, rec, cy, py, ints, fumbles;
        int points;
    };
    // Mode 0 scores each category on its own rows. Mode 1 merges rushes with catches and rush
    // yards with catch yards on the rushing rows, and adds passing yards when CombinePassYards is
    // set. Mode 2 pays the regular points on the merged count but each bonus on its own category.
    // With RequireBoth and no catch, mode 1 scores nothing, while mode 2 keeps only the bonuses.
    const Case cases[] = {
        // rushes 15 + bonus 20, yards 12 + 100, catches 6, catch yards 8
        {"separate", 0, 0, 0, 15, 120, 3, 40, 0, 0, 0, 35 + 112 + 6 + 8},
        {"separate, catches only", 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8},
        {"separate, passing", 0, 0, 0, 0, 0, 0, 0, 300, 2, 1, 12 + 1000 - 4 - 3},
        {"both parts, require both, no catch", 1, 0, -1, 20, 90, 0, 0, 0, 0, 0, 0},
        {"both parts, require both, met", 1, 0, -1, 3, 30, 2, 25, 0, 0, 0, 5 + 5},
        // 9 rushes and catches; 300 rush, catch and pass yards: 30 + 100
        {"both parts with passing", 1, -1, 0, 5, 40, 4, 60, 200, 0, 0, 9 + 130},
        // regular on 18, bonus on 15 (20, where 18 would give 30)
        {"regular only", 2, 0, 0, 15, 0, 3, 0, 0, 0, 0, 18 + 20},
        {"regular only, require both, no catch", 2, 0, -1, 15, 0, 0, 0, 0, 0, 0, 20},
        // 18 + 10 | 49 regular on 490 yards + 100 bonus on 110 | catches
        // bonus 50 | catch yards bonus 500 | passing yards bonus 1000
        {"regular only with passing", 2, -1, 0, 12, 110, 6, 60, 320, 0, 0,
         28 + 149 + 50 + 500 + 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.rules.OffenseCombineMode = c.mode;
        s.rules.CombinePassYards = c.passYards;
        s.rules.RequireBoth = c.requireBoth;
        PlayerRecord rb = MakeScoredPlayer("RB");
        WeekStats& w = rb.Week(1);
        // An offensive week stores pass yards, interceptions, rushes, rush yards, catches, catch
        // yards and fumbles in Stat(3) to Stat(9).
        w.Stat(3) = c.py;
        w.Stat(4) = c.ints;
        w.Stat(5) = c.ra;
        w.Stat(6) = c.ry;
        w.Stat(7) = c.rec;
        w.Stat(8) = c.cy;
        w.Stat(9) = c.fumbles;
        const FantasyPoints result = s.Score(rb, 1, 1);
        EXPECT_EQ(result.Points, c.points);
        // The totals report each category's own count, even when the points were scored on merged
        // counts.
        const std::array<int32_t, 10> totals{0, 0, c.py, c.ra, c.ry, c.rec, c.cy, 0, 0, 0};
        for (int i : {2, 3, 4, 5, 6}) {
            EXPECT_EQ(result.StatTotals[std::size_t(i)], totals[std::size_t(i)]) << i;
        }
    }
}

TEST_F(OffenseTest, PositionSlotsFirstLevelOnlyAndBonusMethods) {
    // With position scoring on, a WR is scored from slot 2, and Stat(10) holds its return yards.
    s.rules.OffensePositionSpecific = -1;
    const int wr = 2;
    s.Perf(0, kReturns, wr, 2);
    s.Perf(1, kReturns, wr, 10);
    PlayerRecord receiver = MakeScoredPlayer("WR");
    receiver.Week(1).Stat(10) = 35;
    receiver.Week(2).Stat(10) = 60;
    receiver.Week(3).Stat(10) = 20;

    EXPECT_EQ(s.Points(receiver, 1, 1), 6); // 3 increments of 10 yards
    // A level-5 value of -1 pays only the first increment, so 35 yards give 2 instead of 6.
    s.Perf(5, kReturns, wr, -1);            // first level only
    EXPECT_EQ(s.Points(receiver, 1, 1), 2);

    // Incremental bonus without a further increment pays once.
    s.Perf(2, kReturns, wr, 5);
    s.Perf(3, kReturns, wr, 30);
    EXPECT_EQ(s.Points(receiver, 1, 1), 2 + 5);
    // On 60 yards the bonus pays at 30, 40, 50 and 60: 4 × 5.
    s.Perf(4, kReturns, wr, 10); // and each 10 yards past 30
    EXPECT_EQ(s.Points(receiver, 2, 2), 2 + 5 * 4);

    // Custom bonus: the first level at or above the value.
    s.rules.BonusMethod[std::size_t(ScoringRules::BonusMethodIndex(kReturns, wr))] = 1;
    const auto level = [&](int l, int16_t threshold, int16_t points) {
        s.rules.CustomBonusTable[std::size_t(ScoringRules::CustomBonusIndex(0, l, kReturns, wr))] =
            threshold;
        s.rules.CustomBonusTable[std::size_t(ScoringRules::CustomBonusIndex(1, l, kReturns, wr))] =
            points;
    };
    level(0, 25, 1);
    level(1, 50, 3);
    EXPECT_EQ(s.Points(receiver, 3, 3), 2 + 1);
    EXPECT_EQ(s.Points(receiver, 1, 1), 2 + 3);
    EXPECT_EQ(s.Points(receiver, 2, 2), 2 + 0); // above every level

    // The other positions' slots and the all-offense slot stay untouched.
    receiver.Position = "TE";
    // A TE reads slot 3, which is empty, so weeks 1 to 3 score nothing.
    EXPECT_EQ(s.Points(receiver, 1, 3), 0);
}

// ---------------------------------------------------------------------------
// Individual defenders

TEST(DefenderTest, StatisticsBySlotAndHalfSacksRoundedIntoTheTotal) {
    Scorer s;
    s.rules.DefensePositionSpecific = -1;
    const int lb = 1;
    s.DefensePoints(kSacks, lb, 1);
    s.DefensePoints(kSacks, 3, 50); // the all-defenders slot, not used
    s.DefensePoints(kTackles, lb, 1);
    s.DefensePoints(kAssists, lb, 2);
    s.DefensePoints(kPd, lb, 3);
    s.DefensePoints(kSafeties, lb, 4);
    s.DefensePoints(kInts, lb, 5);
    s.DefensePoints(kFumbles, lb, 6);
    PlayerRecord backer = MakeScoredPlayer("LB");
    backer.Week(1).Stat(5) = 5; // half a sack: 1 point
    backer.Week(2).Stat(5) = 5;
    backer.Week(3).Stat(5) = 3; // 0.6 of a point, rounded with the total
    backer.Week(4).Stat(5) = 3;
    EXPECT_EQ(s.Points(backer, 1, 1), 1);
    EXPECT_EQ(s.Points(backer, 3, 3), 1);
    EXPECT_EQ(s.Points(backer, 1, 4), 4); // 1, 2, 2.6 -> 3, 3.6 -> 4

    WeekStats& w = backer.Week(5);
    for (int n = 1; n <= 7; ++n) {
        w.Stat(n) = int16_t(n);
    }
    w.Stat(5) = 0;
    const FantasyPoints result = s.Score(backer, 5, 5);
    // Week 5 traced: 1 tackle × 1, 2 assists × 2, 3 passes defended × 3, 4 safeties × 4, 6
    // interceptions × 5 and 7 fumbles × 6 make 102.
    EXPECT_EQ(result.Points, 1 * 1 + 2 * 2 + 3 * 3 + 4 * 4 + 6 * 5 + 7 * 6);
    // Index 4 holds the sack count (none this week), index 8 the 102 points.
    EXPECT_EQ(result.StatTotals, (std::array<int32_t, 10>{1, 2, 3, 4, 0, 6, 7, 0, 102, 0}));

    s.rules.DefensePositionSpecific = 0;
    // With position scoring off, the all-defenders slot's 50 applies instead of 1, so week 1's
    // half sack is worth 50 in place of 1.
    EXPECT_EQ(s.Points(backer, 1, 1), 50);
}

TEST(DefenderTest, SackCounterSumsTheTenthsAndRoundsOnceHalvesToEven) {
    struct Case {
        std::vector<int16_t> tenths;
        int16_t sacks;
    };
    // Sums of tenths: 0.5 rounds to 0, 1.5 to 2, 2.5 to 2 and 3.5 to 4; five lots of 0.3 make 1.5,
    // which rounds to 2.
    const Case cases[] = {
        {{5, 5}, 1}, // two half sacks are one sack, not 0
        {{5}, 0},
        {{15}, 2},
        {{25}, 2},
        {{5, 10, 10}, 2},
        {{3, 3, 3, 3, 3}, 2},
        {{10, 10, 10, 5}, 4},
    };
    Scorer s;
    for (const Case& c : cases) {
        PlayerRecord lineman = MakeScoredPlayer("DL");
        for (std::size_t i = 0; i < c.tenths.size(); ++i) {
            lineman.Week(int(i) + 1).Stat(5) = c.tenths[i];
        }
        // Scoring weeks 1 to 21 in one call makes the tenths sum across weeks before any rounding.
        EXPECT_EQ(s.Score(lineman, 1, 21).StatTotals[4], c.sacks) << c.tenths.size();
    }
}

// ---------------------------------------------------------------------------
// Team defense

class TeamDefenseTest : public ::testing::Test {
protected:
    TeamDefenseTest() {
        for (int w = 1; w <= PlayerWeeks; ++w) {
            // Marks every week as no game, so only the weeks a test fills in can count.
            dallas.Week(w).Stat(3) = NoGamePlayed;
        }
        // Dallas's opponents: the Giants in weeks 1, 17 and 18, a bye in week 2, and New England
        // in week 3 with no defense record.
        s.grid.SetOpponent(kDallas, 1, u"NYG");
        s.grid.SetOpponent(kDallas, 2, u"BYE");
        s.grid.SetOpponent(kDallas, 3, u"NE ");
        s.grid.SetOpponent(kDallas, 17, u"NYG");
        s.grid.SetOpponent(kDallas, 18, u"NYG");
        PlayerRecord giants = MakeScoredPlayer("DT", "NYG", "DTNYG");
        for (int w : {1, 2, 3, 17, 18}) {
            // Each of the Giants' weeks holds five return plays (I, F, P, K, B) and a safety.
            // These are what Exclude takes off Dallas's points allowed.
            SetPlays(giants, w, "I 20F 10P 30K 90B  5");
            giants.Week(w).Stat(4) = 1; // a safety
        }
        s.defenses.Add(giants);
    }
    // Points allowed as they count: with one point off for each, the score
    // shows the adjusted value.
    int AllowedInWeek(int week, int16_t allowed) {
        s.rules.DefenseMethod = 1;
        s.rules.PointsAllowedIncrement = 1;
        s.rules.PointsAllowedPoints = 1;
        dallas.Week(week).Stat(3) = allowed;
        return -s.Points(dallas, week, week);
    }
    static constexpr int kDallas = 8;
    PlayerRecord dallas = MakeScoredPlayer("DT", "DAL", "DTDAL");
    Scorer s;
};

TEST_F(TeamDefenseTest, CustomLevelsStatisticsAndSkippedWeeks) {
    const auto level = [&](int column, int l, int16_t threshold, int16_t points) {
        s.rules.DefenseLevels[std::size_t(ScoringRules::TeamLevelIndex(0, l, column))] = threshold;
        s.rules.DefenseLevels[std::size_t(ScoringRules::TeamLevelIndex(1, l, column))] = points;
    };
    // Column 0 is rush yards allowed (up to 100: 3, up to 150: 1) and column 1 pass yards allowed
    // (up to 200: 2, up to 300: 1). Column 2 is points allowed (0: 10, up to 6: 7, up to 13: 4, up
    // to 20: 1).
    level(0, 0, 100, 3);
    level(0, 1, 150, 1);
    level(1, 0, 200, 2);
    level(1, 1, 300, 1);
    level(2, 0, 0, 10);
    level(2, 1, 6, 7);
    level(2, 2, 13, 4);
    level(2, 3, 20, 1);
    s.DefensePoints(kSacks, 4, 1);
    s.DefensePoints(kInts, 4, 2);
    s.DefensePoints(kSafeties, 4, 5);
    s.DefensePoints(kFumbles, 4, 7);
    s.rules.DefenseBlockedKickPoints = 11;
    s.rules.DefenseXpReturnPoints = 13;
    s.Td(0, 0, TdTeamDefense, 110, 6);
    s.byes.Week[kDallas] = 4;

    for (int w : {1, 2, 4}) {
        WeekStats& week = dallas.Week(w);
        // A team-defense week stores rush yards, pass yards and points allowed in Stat(1) to
        // Stat(3), with sacks in Stat(5) and interceptions in Stat(6).
        week.Stat(1) = 90;
        week.Stat(2) = 250;
        week.Stat(3) = 14;
        week.Stat(5) = 3;
        week.Stat(6) = 1;
        SetPlays(dallas, w, "I 45");
    }
    dallas.Week(2).Stat(3) = NoGamePlayed;
    // Week 1: 90 rush yards give 3, 250 pass yards 1 and 14 points allowed 1. Three sacks add 3,
    // one interception 2 and the return TD 6.
    EXPECT_EQ(s.Points(dallas, 1, 1), 3 + 1 + 1 + 3 + 2 + 6);
    EXPECT_EQ(s.Points(dallas, 2, 2), 6); // no game: only the plays
    EXPECT_EQ(s.Points(dallas, 4, 4), 6); // its bye week: only the plays

    s.rules.DefenseCombineYards = -1; // 340 yards: above every rushing level
    // The combined total goes through the rushing column only, so the passing column's 1
    // disappears as well.
    EXPECT_EQ(s.Points(dallas, 1, 1), 0 + 1 + 3 + 2 + 6);

    WeekStats& other = dallas.Week(5);
    other.Stat(3) = 30;
    other.Stat(4) = 1;
    other.Stat(7) = 1;
    other.Stat(8) = 1;
    other.Stat(9) = 1;
    // Week 5: zero combined yards give 3, and 30 points allowed sits above every level for 0. Then
    // a safety 5, a fumble 7, a blocked kick 11 and an extra-point return 13 from Stat(4),
    // Stat(7), Stat(8) and Stat(9).
    EXPECT_EQ(s.Points(dallas, 5, 5), 3 + 5 + 7 + 11 + 13);
}

TEST_F(TeamDefenseTest, IncrementalMethod) {
    s.rules.DefenseMethod = 1;
    s.rules.RushAllowedYards = 50;
    s.rules.RushAllowedPoints = 1;
    s.rules.PassAllowedYards = 100;
    s.rules.PassAllowedPoints = 2;
    s.rules.PointsAllowedIncrement = 7;
    s.rules.PointsAllowedPoints = 3;
    WeekStats& w = dallas.Week(1);
    w.Stat(1) = 149;
    w.Stat(2) = 250;
    w.Stat(3) = 6;
    // 149 yards hold 2 whole increments of 50 and 250 hold 2 of 100 (× 2 points). Six points
    // allowed fall short of one increment of 7.
    EXPECT_EQ(s.Points(dallas, 1, 1), -2 - 4);
    w.Stat(3) = 21;
    // 21 points allowed are 3 increments of 7, at 3 points each.
    EXPECT_EQ(s.Points(dallas, 1, 1), -2 - 4 - 9);
    s.rules.DefenseCombineYards = -1; // 399 yards, 7 increments of rushing
    EXPECT_EQ(s.Points(dallas, 1, 1), -7 - 9);
}

TEST_F(TeamDefenseTest, ReturnTouchdownsOfTheOpponentAreTakenOffPointsAllowed) {
    // Without a flag nothing is read.
    EXPECT_EQ(AllowedInWeek(1, 40), 40);
    s.Exclude(0, 0); // interception returns
    s.Exclude(0, 5); // safeties
    // The Giants' interception return takes 7 off and their safety 2.
    EXPECT_EQ(AllowedInWeek(1, 40), 40 - 7 - 2);
    EXPECT_EQ(AllowedInWeek(1, 5), 0); // never below 0
    // Week 17 counts like week 1: 40 - 7 - 2 = 31.
    EXPECT_EQ(AllowedInWeek(17, 40), 31);
    EXPECT_EQ(AllowedInWeek(18, 40), 40); // only weeks 1 to 17
    EXPECT_EQ(AllowedInWeek(2, 40), 40);  // the grid says BYE
    EXPECT_EQ(AllowedInWeek(3, 40), 40);  // the opponent has no record
    // A record asked for itself is read as it stands, unsaved changes and all.
    s.grid.SetOpponent(kDallas, 5, u"DAL");
    SetPlays(dallas, 5, "I 10");
    // With Dallas as its own opponent, its own I 10 play takes 7 off.
    EXPECT_EQ(AllowedInWeek(5, 40), 33);
    for (int kind = 1; kind <= 4; ++kind) {
        s.Exclude(0, kind);
    }
    // With kinds 0 to 4 all flagged, each of the five return plays takes 7, and the safety still
    // takes 2.
    EXPECT_EQ(AllowedInWeek(1, 40), 40 - 5 * 7 - 2);
    // The team offense's flags are another unit's.
    s.rules.ExcludeReturnTds.fill(0);
    s.Exclude(1, 0);
    EXPECT_EQ(AllowedInWeek(1, 40), 40);
    // Without any lookup nothing is found.
    s.Exclude(0, 0);
    const DefenseLookup none;
    // Built with the same rules, byes and grid, but with an empty DefenseLookup, so no opponent
    // record can be found.
    const FantasyPointsContext context{s.rules, 0, false, s.byes, s.grid, none};
    EXPECT_EQ(CalculateFantasyPoints(context, dallas, 1, 1, {}).Points, -40);
}

// ---------------------------------------------------------------------------
// Team offense and special teams

TEST(TeamOffenseTest, CoachingPointsLevelsAndOwnReturnTouchdowns) {
    Scorer s;
    s.rules.TeamWinPoints = 3;
    s.rules.TeamTiePoints = 1;
    const auto level = [&](int column, int l, int16_t threshold, int16_t points) {
        s.rules.TeamOffenseLevels[std::size_t(ScoringRules::TeamLevelIndex(0, l, column))] =
            threshold;
        s.rules.TeamOffenseLevels[std::size_t(ScoringRules::TeamLevelIndex(1, l, column))] = points;
    };
    // Column 0 is rush yards (up to 100: 0, more: 2) and column 1 pass yards (up to 200: 0, more:
    // 4). Column 2 is points scored (up to 10: 0, up to 20: 5, more: 8).
    level(0, 0, 100, 0);
    level(0, 1, 999, 2);
    level(1, 0, 200, 0);
    level(1, 1, 999, 4);
    level(2, 0, 10, 0);
    level(2, 1, 20, 5);
    level(2, 2, 99, 8);
    PlayerRecord offense = MakeScoredPlayer("TO", "DAL", "TODAL");
    WeekStats& w = offense.Week(1);
    w.Stat(1) = 150;
    w.Stat(2) = 250;
    w.Stat(3) = 24;
    // Stat(4) holds the game result: 2 earns the win points and 1 the tie points, as the checks
    // below show.
    w.Stat(4) = 2;
    // XT00 is a conversion worth 2 through two-point kind 0, slot 7.
    SetPlays(offense, 1, "P 30XT00");
    s.rules.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(0, 7))] = 2;
    // Win 3, 150 rush yards 2, 250 pass yards 4, 24 points scored 8, conversion 2.
    EXPECT_EQ(s.Points(offense, 1, 1), 3 + 2 + 4 + 8 + 2); // the punt return TD is no TO play

    s.rules.TeamOffenseCombineYards = -1;
    // The combined 400 yards score through column 0 alone for 2, and the passing 4 is dropped.
    EXPECT_EQ(s.Points(offense, 1, 1), 3 + 2 + 8 + 2);

    // Its own defense's punt return is not points scored by the offense.
    s.Exclude(1, 2);
    PlayerRecord ownDefense = MakeScoredPlayer("DT", "DAL", "DTDAL");
    SetPlays(ownDefense, 1, "P 30");
    s.defenses.Add(ownDefense);
    // Taking the own defense's punt return off the 24 points scored drops them into the 20-or-less
    // level, worth 5 instead of 8.
    EXPECT_EQ(s.Points(offense, 1, 1), 3 + 2 + 5 + 2);

    s.rules.TeamWinPoints = 0;
    EXPECT_EQ(s.Points(offense, 1, 1), 2 + 5 + 2);
    w.Stat(4) = 1;
    s.rules.TeamTiePoints = -1;
    // A negative tie value scores nothing rather than subtracting.
    EXPECT_EQ(s.Points(offense, 1, 1), 2 + 5 + 2);
    s.rules.TeamTiePoints = 1;
    EXPECT_EQ(s.Points(offense, 1, 1), 1 + 2 + 5 + 2);
    w.Stat(3) = NoGamePlayed;
    // With no game, the result points and every level vanish; only the conversion play remains.
    EXPECT_EQ(s.Points(offense, 1, 1), 2); // only the conversion
}

TEST(SpecialTeamsTest, CustomAndIncrementalReturnYards) {
    Scorer s;
    const auto level = [&](int column, int l, int16_t threshold, int16_t points) {
        s.rules.SpecialTeamsLevels[std::size_t(ScoringRules::SpecialTeamsIndex(0, l, column))] =
            threshold;
        s.rules.SpecialTeamsLevels[std::size_t(ScoringRules::SpecialTeamsIndex(1, l, column))] =
            points;
    };
    // Column 0 is return yards allowed (up to 50: 2, more: -1) and column 1 return yards made (up
    // to 99: 0, up to 150: 1, more: 2).
    level(0, 0, 50, 2);
    level(0, 1, 999, -1);
    level(1, 0, 99, 0);
    level(1, 1, 150, 1);
    level(1, 2, 999, 2);
    s.rules.SpecialTeamsBlockedKickPoints = 3;
    s.rules.SpecialTeamsXpReturnPoints = 4;
    PlayerRecord unit = MakeScoredPlayer("ST", "DAL", "STDAL");
    WeekStats& w = unit.Week(1);
    w.Stat(1) = 80;
    w.Stat(2) = 120;
    // 80 return yards allowed give -1, and 120 made give 1.
    EXPECT_EQ(s.Points(unit, 1, 1), -1 + 1);
    w.Stat(8) = 1;
    w.Stat(9) = 1;
    // Stat(8) is a blocked kick for 3 and Stat(9) an extra-point return for 4.
    EXPECT_EQ(s.Points(unit, 1, 1), -1 + 1 + 3 + 4);
    EXPECT_EQ(s.Points(unit, 2, 2), 0); // no yards: the levels are not walked

    s.rules.SpecialTeamsMethod = 1;
    s.rules.ReturnAllowedYards = 30;
    s.rules.ReturnAllowedPoints = 1;
    s.rules.ReturnMadeYards = 50;
    s.rules.ReturnMadePoints = 2;
    // 80 allowed yards hold 2 increments of 30 at 1 point each, taken off. 120 made yards hold 2
    // increments of 50 at 2 points each, added.
    EXPECT_EQ(s.Points(unit, 1, 1), -2 + 4 + 3 + 4);
    s.rules.ReturnAllowedYards = 0; // no increment: nothing subtracted
    EXPECT_EQ(s.Points(unit, 1, 1), 4 + 3 + 4);
}

// ---------------------------------------------------------------------------
// Scoring plays

TEST(ScoringPlaysTest, EachCodeHitsItsPositionsTable) {
    Scorer s;
    // Level-0 points tell which table answered: 100 x (type + 1) + slot.
    for (int type = 0; type < 5; ++type) {
        for (int slot = 0; slot < 12; ++slot) {
            s.rules.SetTdDistance(1, 0, type, slot, int16_t(100 * (type + 1) + slot));
        }
    }
    // Two-point entries: 10 x (kind + 1) + slot.
    for (int kind = 0; kind < 3; ++kind) {
        for (int slot = 0; slot < 8; ++slot) {
            s.rules.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(kind, slot))] =
                int16_t(10 * (kind + 1) + slot);
        }
    }
    // Extra points count 1 each and missed ones 2 each, so E 03 gives 3 and Y 02 gives -4.
    s.rules.ExtraPointPoints = 1;
    s.rules.MissedExtraPointPoints = 2;
    struct Case {
        const char* position;
        const char* plays;
        bool positionSpecific;
        int points;
    };
    // Decoded by those formulas: 106 is TD type 0 slot 6, and 100 is type 0 slot 0, so position
    // scoring moves a QB's pass TD from slot 6 to slot 0. A kicker's P, B and K land in types 3, 2
    // and 4 of slot 4, and XC00's 34 is two-point kind 2 slot 4.
    const Case cases[] = {
        {"QB", "T 25", false, 106},
        {"QB", "T 25", true, 100},
        {"RB", "R  5", true, 201},
        {"WR", "C 40", false, 306},
        {"TE", "C 40", true, 303},
        {"WR", "I 30F 20", false, 0}, // no defensive plays on offense
        {"QB", "G 30U 40E 01", false, 0},
        {"K ", "P 50", false, 404}, // the kicker's yardage table
        {"K ", "B 50", false, 304}, // the kicker's count table
        {"K ", "K 90", false, 504},
        {"K ", "R 10", false, 206},
        {"K ", "R 10", true, 200},
        {"K ", "U 50", false, 204},
        {"K ", "E 03", false, 3},
        {"K ", "Y 02", false, -4},
        {"K ", "XC00", false, 34},
        {"DT", "I 99B 10", false, 105 + 305},
        {"DT", "XR01", false, 25},
        {"ST", "K 90I 20", false, 507},
        {"ST", "XT02", false, 2 * 16},
        {"DL", "F  5", true, 208},
        {"DL", "F  5", false, 211},
        {"DB", "I 20P 80", true, 110 + 410},
        {"LB", "XR01", false, 0},
        {"TO", "P 10K 90XT00", false, 17},
        {"RB", "XR00", false, 24},
        {"RB", "XR03", false, 72},
        {"RB", "XC01", true, 31},
        {"RB", "    R 10", false, 206}, // a blank play is skipped
        {"RB", "Z 10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.plays);
        s.rules.OffensePositionSpecific = c.positionSpecific ? -1 : 0;
        s.rules.DefensePositionSpecific = c.positionSpecific ? -1 : 0;
        PlayerRecord player = MakeScoredPlayer(QString::fromLatin1(c.position));
        SetPlays(player, 1, QString::fromLatin1(c.plays));
        EXPECT_EQ(s.Points(player, 1, 1), c.points);
    }
    // A conversion worth less than a point is not scored.
    s.rules.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(1, 4))] = -3;
    PlayerRecord rb = MakeScoredPlayer("RB");
    SetPlays(rb, 1, "XR01");
    EXPECT_EQ(s.Points(rb, 1, 1), 0);
}

TEST(ScoringPlaysTest, DistanceLevelsAndTheKickersFieldGoalTables) {
    Scorer s;
    // Rushing TDs are worth 6 up to 10 yards and 7 from there to 110, so R 10 and R 11 fall on
    // either side.
    s.Td(0, 1, TdAllOffense, 10, 6); // a rushing TD of up to 10 yards
    s.Td(1, 1, TdAllOffense, 110, 7);
    PlayerRecord rb = MakeScoredPlayer("RB");
    SetPlays(rb, 1, "R 10");
    SetPlays(rb, 2, "R 11");
    EXPECT_EQ(s.Points(rb, 1, 1), 6);
    EXPECT_EQ(s.Points(rb, 2, 2), 7);

    s.Td(0, 0, TdKicker, 39, 3); // made field goals by distance
    s.Td(1, 0, TdKicker, 110, 5);
    s.Td(0, 1, TdKicker, 110, -1); // missed
    s.Td(0, 2, TdKicker, 1, 0);    // number made: a bonus from the second
    s.Td(1, 2, TdKicker, 999, 2);
    s.Td(0, 3, TdKicker, 80, 0); // total yards: a bonus past 80
    s.Td(1, 3, TdKicker, 999, 4);
    s.rules.ExtraPointPoints = 1;
    PlayerRecord kicker = MakeScoredPlayer("K ");
    kicker.Week(1).Stat(1) = 5; // pass attempts are no kicker counter
    SetPlays(kicker, 1, "G 45G 30U 50E 03");
    SetPlays(kicker, 2, "G 20");
    const FantasyPoints result = s.Score(kicker, 1, 2);
    // Week 1: 5 + 3 - 1 + 3 XP + 2 (two made) + 0 (75 yards); week 2: 3.
    EXPECT_EQ(result.Points, 5 + 3 - 1 + 3 + 2 + 3);
    // Index 0 holds four field goal tries (three made, one missed), index 1 the three made, index
    // 2 their 95 yards, index 3 the three extra points and index 8 the 15 points. Stat(1)'s 5 is
    // ignored.
    EXPECT_EQ(result.StatTotals, (std::array<int32_t, 10>{4, 3, 95, 3, 0, 0, 0, 0, 15, 0}));
    SetPlays(kicker, 1, "G 45G 40U 50E 03");
    // G 40 replaces G 30: a second kick past 39 yards is worth 5, and 85 made yards pass 80 for
    // the bonus of 4.
    EXPECT_EQ(s.Points(kicker, 1, 1), 5 + 5 - 1 + 3 + 2 + 4);
}

// ---------------------------------------------------------------------------
// Breakdown lines

TEST(BreakdownTest, LinesPutThePointsInTheirColumnsAndLeaveOutZeroPointLines) {
    // The label is padded to 38 and the points right-aligned in 4, plus a trailing space: 43
    // characters.
    EXPECT_EQ(BreakdownLine("Rushing TD 12", 6),
              QString("Rushing TD 12").leftJustified(38) + "   6 ");
    // A misc line pads its label to 39 and gives the points 3 places.
    EXPECT_EQ(MiscBreakdownLine("Misc Points This League", -3),
              QString("Misc Points This League").leftJustified(39) + " -3 ");
    // A five-character value cuts the label to 37, so the line stays 43 wide.
    EXPECT_EQ(BreakdownLine(QString(50, u'x'), -1234), QString(37, u'x') + "-1234 ");
    EXPECT_EQ(BreakdownLine("Huge", 123456).size(), 43);

    Scorer s;
    s.Perf(0, kPassYards, 4, 1);
    s.Perf(1, kPassYards, 4, 25);
    s.Perf(2, kPassYards, 4, 3);
    s.Perf(3, kPassYards, 4, 300);
    s.Td(0, 0, TdAllOffense, 110, 4);
    s.Td(0, 1, TdAllOffense, 110, 0); // a TD worth nothing: no line
    s.rules.IntThrownPoints[4] = 1;
    // A multiplier of 1 doubles week 1's non-misc points: 12 regular to 24, the bonus 3 to 6, the
    // interception -1 to -2 and the TD 4 to 8. The misc lines stay single.
    s.rules.WeekMultiplier[0] = 1;
    PlayerRecord qb = MakeScoredPlayer("QB");
    qb.Week(1).Misc = 2;
    qb.Week(1).Stat(3) = 310;
    qb.Week(1).Stat(4) = 1;
    SetPlays(qb, 1, "T 25R  3");
    const FantasyPoints result = s.Score(qb, 1, 1, "1", true);
    const QStringList expected{
        MiscBreakdownLine("Misc Points This League", 1),
        MiscBreakdownLine("Misc Points All Leagues", 2),
        BreakdownLine("Passing Yards 310 (Regular)", 24),
        BreakdownLine("Passing Yards 11 (Bonus)", 6),
        BreakdownLine("Ints Thrown", -2),
        BreakdownLine("Pass TD 25", 8),
    };
    EXPECT_EQ(result.Lines, expected);
    EXPECT_EQ(result.Points, 1 + 2 + 24 + 6 - 2 + 8);
    for (const QString& line : result.Lines) {
        EXPECT_EQ(line.size(), 43);
    }
    // Without the lines flag the same score carries no breakdown.
    EXPECT_TRUE(s.Score(qb, 1, 1, "1").Lines.isEmpty());

    PlayerRecord lineman = MakeScoredPlayer("DL");
    s.DefensePoints(kSacks, 3, 1);
    lineman.Week(2).Stat(5) = 15;
    // 15 tenths at 1 point per sack print as 1.5 and are worth 3.
    EXPECT_EQ(s.Score(lineman, 2, 2, {}, true).Lines, QStringList{BreakdownLine("Sacks 1.5", 3)});
}

// The league's misc points are read by the numeric rule, whatever the text.
TEST(FantasyPoints, LeagueMiscPointsReadAsNumbers) {
    Scorer s;
    const PlayerRecord qb = MakeScoredPlayer("QB");
    // Spaces on either side and a plus sign are accepted, and fractions round. Trailing text is
    // ignored, and a lone sign or a letter reads as 0. Values past the 32-bit range clamp to its
    // maximum, and exponent form is read.
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},
        {"7", 7},
        {"-3", -3},
        {"+4", 4},
        {" 5", 5},
        {"5 ", 5},
        {"2.5", 3},
        {"12abc", 12},
        {"-", 0},
        {"x", 0},
        {"999999999", 999999999},
        {"3000000000", 2147483647},
        {"-0", 0},
        {"1e2", 100},
    };
    for (const auto& [text, points] : cases) {
        EXPECT_EQ(s.Score(qb, 1, 1, QString::fromLatin1(text)).Points, points) << text;
    }
}

// ---------------------------------------------------------------------------
// Random players under random rules

class RandomSource {
public:
    // A xorshift generator. The seed is scrambled and 1 added, so seed 0 starts from state 1; a
    // zero state would never leave 0.
    explicit RandomSource(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Returns a value in low to high inclusive by taking the upper bits modulo the range width, so
    // high must not be below low.
    int Between(int low, int high) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return low + int((state_ >> 16) % uint64_t(high - low + 1));
    }

private:
    uint64_t state_;
};

// Fills every entry of a rule table with a value in low to high inclusive.
template <std::size_t N>
void Fill(RandomSource& random, std::array<int16_t, N>& table, int low, int high) {
    for (int16_t& value : table) {
        value = int16_t(random.Between(low, high));
    }
}

// Builds rules with every table and setting random. Flags are -1 or 0, the way the tests above set
// them.
ScoringRules RandomRules(RandomSource& random) {
    ScoringRules r;
    const auto flag = [&] { return int16_t(random.Between(0, 1) ? -1 : 0); };
    r.OffenseCombineMode = int16_t(random.Between(0, 2));
    // The passing yards flag is set only when a combine mode is on; mode 0 keeps it 0.
    r.CombinePassYards = r.OffenseCombineMode == 0 ? 0 : flag();
    r.DefenseCombineYards = flag();
    r.TeamOffenseCombineYards = flag();
    r.RequireBoth = flag();
    r.OffensePositionSpecific = flag();
    r.DefensePositionSpecific = flag();
    Fill(random, r.TdDistanceTable, 0, 60);
    Fill(random, r.TwoPointTable, -2, 4);
    Fill(random, r.PerformanceTable, -1, 12);
    Fill(random, r.DefenseLevels, -5, 300);
    Fill(random, r.SpecialTeamsLevels, -5, 200);
    Fill(random, r.TeamOffenseLevels, -5, 300);
    Fill(random, r.FumbleLostPoints, -1, 3);
    Fill(random, r.BonusMethod, 0, 1);
    Fill(random, r.CustomBonusTable, -2, 150);
    Fill(random, r.DefensiveStatPoints, -1, 4);
    Fill(random, r.ExcludeReturnTds, -1, 0);
    Fill(random, r.WeekMultiplier, -1, 3);
    Fill(random, r.IntThrownPoints, -1, 3);
    // Applied after the distance table has been filled with random values, before any scoring.
    r.CorrectDistanceThresholds();
    for (int16_t* value :
         {&r.DefenseBlockedKickPoints, &r.SpecialTeamsBlockedKickPoints, &r.DefenseXpReturnPoints,
          &r.SpecialTeamsXpReturnPoints, &r.MissedExtraPointPoints, &r.ExtraPointPoints,
          &r.TeamWinPoints, &r.TeamTiePoints, &r.ReturnAllowedPoints, &r.ReturnAllowedYards,
          &r.ReturnMadePoints, &r.ReturnMadeYards, &r.RushAllowedYards, &r.RushAllowedPoints,
          &r.PassAllowedYards, &r.PassAllowedPoints, &r.PointsAllowedIncrement,
          &r.PointsAllowedPoints}) {
        *value = int16_t(random.Between(-2, 40));
    }
    r.DefenseMethod = int16_t(random.Between(0, 1));
    r.SpecialTeamsMethod = int16_t(random.Between(0, 1));
    return r;
}

// Builds a player of a random position and team with random stats, misc points and scoring plays
// in every week.
PlayerRecord RandomPlayer(RandomSource& random) {
    static const char* const positions[] = {"QB", "RB", "WR", "TE", "K ", "DT",
                                            "TO", "ST", "DL", "LB", "DB"};
    PlayerRecord p = MakeScoredPlayer(QString::fromLatin1(positions[random.Between(0, 10)]),
                                      NflTeamCode(random.Between(0, 32)));
    // Every code, some odd characters among the yards and counts.
    const QString codes = QStringLiteral("RCTGUEYPKBIFXZ ");
    const QString digits = QStringLiteral("0123456789  -.E");
    for (int w = 1; w <= PlayerWeeks; ++w) {
        WeekStats& s = p.Week(w);
        s.Misc = int16_t(random.Between(-2, 3));
        for (int n = 1; n <= 10; ++n) {
            s.Stat(n) = int16_t(random.Between(-5, 400));
        }
        // One week in ten is marked as no game.
        if (random.Between(0, 9) == 0) {
            s.Stat(3) = NoGamePlayed;
        }
        QString plays;
        for (int i = random.Between(0, 10); i > 0; --i) {
            plays += codes[random.Between(0, int(codes.size()) - 1)];
            const bool odd = random.Between(0, 9) == 0;
            for (int c = 0; c < 3; ++c) {
                plays += odd ? digits[random.Between(0, int(digits.size()) - 1)]
                             : digits[random.Between(0, 9)];
            }
        }
        SetPlays(p, w, plays);
    }
    return p;
}

// The points of a breakdown line end at column 42, before the trailing space, so the last word of
// the first 42 characters is the value.
int LinePoints(const QString& line) {
    return line.left(42).split(u' ', Qt::SkipEmptyParts).last().toInt();
}

TEST(RandomScoringTest, LinesAddUpToThePointsAndARangeIsTheSumOfItsWeeks) {
    RandomSource random(20221);
    Scorer s;
    for (int team = 0; team < NflTeamCount; ++team) {
        // Every NFL team gets a random bye week from 0 to 21 and a random opponent in each week,
        // with BYE one time in ten.
        s.byes.Week[std::size_t(team)] = random.Between(0, 21);
        for (int week = 1; week <= NflScheduleWeeks; ++week) {
            s.grid.SetOpponent(team, week,
                               random.Between(0, 9) == 0
                                   ? QStringView(u"BYE")
                                   : QStringView(NflTeamCode(random.Between(0, 31))));
        }
        PlayerRecord defense = RandomPlayer(random);
        // The DT prefix plus the team code names the team's defense record that the defense lookup
        // finds.
        defense.PlayerId = QStringLiteral("DT") + NflTeamCode(team);
        s.defenses.Add(defense);
    }
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        s.rules = RandomRules(random);
        s.offset = random.Between(0, 4);
        const PlayerRecord player = RandomPlayer(random);
        const int from = random.Between(1, 21);
        // The range may end at 22, past the season, so the week cap is exercised.
        const int to = random.Between(from, 22);
        const FantasyPoints whole = s.Score(player, from, to, {}, true);
        int fromLines = 0;
        for (const QString& line : whole.Lines) {
            ASSERT_EQ(line.size(), BreakdownLineWidth) << line.toStdString();
            fromLines += LinePoints(line);
        }
        EXPECT_EQ(fromLines, whole.Points) << whole.Lines.join(u'\n').toStdString();

        int byWeeks = 0;
        std::array<int, StatTotalCount> counters{};
        for (int week = from; week <= to; ++week) {
            const FantasyPoints one = s.Score(player, week, week);
            byWeeks += one.Points;
            for (std::size_t i = 0; i < counters.size(); ++i) {
                counters[i] += one.StatTotals[i];
            }
        }
        // When to and to-1 map to the same capped NFL week, the weekly loop scores that week twice
        // while the range counts it once, so the comparison is skipped.
        if (NflWeekOfLeagueWeek(to, s.offset) == NflWeekOfLeagueWeek(to - 1, s.offset) &&
            to > from) {
            continue; // weeks past 21 repeat week 21 when scored one by one
        }
        EXPECT_EQ(byWeeks, whole.Points);
        for (std::size_t i = 0; i < counters.size(); ++i) {
            const bool defender =
                player.Position == u"DL" || player.Position == u"LB" || player.Position == u"DB";
            if (i != 4 || !defender) { // the sack counter rounds once over the range
                EXPECT_EQ(counters[i], whole.StatTotals[i]) << i;
            }
        }
    }
}

} // namespace
} // namespace kvl::test
