/*
 * Tests how AccumulateYTD adds up team 1's year-to-date figures on a small schedule: four teams in
 * two divisions, with one double-header week and a playoff week. SetUp builds the options,
 * schedule and team record that the first two tests share, and each check changes one option to
 * show what it cuts. The PastResults tests cover result cycling, typed result letters,
 * whole-number parsing, and SetOptimumPoints driven by a ScriptedPrompter.
 */
#include "season/ytd.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using test::ScriptedPrompter;

// Builds a GameResult in the order result letter, high-points text, points scored, points against
// and optimum points, narrowing the numbers to int16_t.
GameResult Game(const char* result, const char* high, int scored, int against, int optimum) {
    return {QString::fromLatin1(result), QString::fromLatin1(high), int16_t(scored),
            int16_t(against), int16_t(optimum)};
}

class YtdTest : public ::testing::Test {
protected:
    void SetUp() override {
        o.NumberOfTeams = 4;
        o.RegularWeeks = 3;
        // With -1 a scheduled game 2 counts; the last check sets 0, and game 2 then drops out of
        // the record.
        o.DoubleHeaders = -1;
        o.DivisionCount = 2;
        o.TeamDivision = {1, 1, 2, 2};
        // Weeks before 5 are weeks 1 to 4, but RegularWeeks 3 leaves out week 4.
        o.CurrentWeek = 5;
        // Team 1 meets 2 (its division), 3 and 2 again in a double header,
        // then 4; week 4 is a playoff week.
        Place(1, 1, 2, 1);
        Place(1, 2, 1, 3);
        Place(2, 2, 1, 2);
        Place(1, 3, 4, 1);
        Place(1, 4, 1, 3);
        team.Games1[0] = Game("W", "1", 100, 80, 120);
        team.PowerRating1[0] = 5;
        team.Games1[1] = Game("L", "0", 70, 90, 100);
        team.PowerRating1[1] = 3;
        team.Games2[1] = Game("W", "1", 70, 60, 100);
        team.PowerRating2[1] = 4;
        team.Games1[2] = Game("T", "1", 50, 50, 75);
        team.PowerRating1[2] = 2;
        // Week 3 has no second game, week 4 is a playoff: neither counts.
        team.Games2[2] = Game("W", "1", 999, 0, 999);
        team.PowerRating2[2] = 50;
        team.Games1[3] = Game("W", "1", 200, 10, 200);
        team.PowerRating1[3] = 50;
    }
    void Place(int game, int week, int visitor, int home) {
        schedule.SetMatchup(game, week, 1, int16_t(visitor));
        schedule.SetMatchup(game, week, 2, int16_t(home));
    }

    LeagueOptions o;
    LeagueSchedule schedule;
    TeamRecord team;
};

TEST_F(YtdTest, RegularWeeksWithDoubleHeadersAndDivisions) {
    const YtdFigures y = AccumulateYTD(o, schedule, team, 1);
    // Wins are week 1 game 1 and week 2 game 2, both against team 2 of division 1, so both are
    // division wins; the loss to team 3 and the tie with team 4 are across divisions.
    EXPECT_EQ(y.Wins, 2);
    EXPECT_EQ(y.Losses, 1);
    EXPECT_EQ(y.Ties, 1);
    EXPECT_EQ(y.DivisionWins, 2);
    EXPECT_EQ(y.DivisionLosses, 0);
    EXPECT_EQ(y.DivisionTies, 0);
    EXPECT_EQ(y.HighPointWeeks, 2) << "game 2's high points are not counted";
    // Scored is 100+70+70+50=290 and against is 80+90+60+50=280; optimum is 120+100+100+75=395, so
    // game 2 adds to it; power is 5+3+4+2=14; 290/395 is about 73.4%, shown as 73%.
    EXPECT_EQ(y.PointsScored, 290);
    EXPECT_EQ(y.PointsAgainst, 280);
    EXPECT_EQ(y.OptimumPoints, 395);
    EXPECT_EQ(y.PowerRating, 14);
    EXPECT_EQ(y.EfficiencyText(), "73% Efficiency");

    // At the end of the season every regular week counts.
    o.CurrentWeek = 99;
    EXPECT_EQ(AccumulateYTD(o, schedule, team, 1).PointsScored, 290);
    // Only weeks before the current one.
    o.CurrentWeek = 3;
    // CurrentWeek 3 keeps weeks 1 and 2: 100+70+70=240.
    EXPECT_EQ(AccumulateYTD(o, schedule, team, 1).PointsScored, 240);
    // Without divisions there is no division record.
    o.CurrentWeek = 5;
    o.DivisionCount = 0;
    EXPECT_EQ(AccumulateYTD(o, schedule, team, 1).DivisionWins, 0);
    // Without double headers game 2 is not a game.
    o.DoubleHeaders = 0;
    // Only week 1's win is left, since week 2 game 1 is a loss.
    EXPECT_EQ(AccumulateYTD(o, schedule, team, 1).Wins, 1);
}

TEST_F(YtdTest, EfficiencyRoundsHalvesToEvenAndIsBlankWithoutOptimum) {
    TeamRecord t;
    o.DoubleHeaders = 0;
    // 1/8 is 12.5% and gives 12, while 3/8 is 37.5% and gives 38, each time the even neighbour; a
    // zero optimum gives empty text rather than a percentage.
    const std::tuple<int, int, const char*> cases[] = {
        {1, 8, "12% Efficiency"}, {3, 8, "38% Efficiency"}, {5, 0, ""}, {0, 1, "0% Efficiency"}};
    for (const auto& [scored, optimum, text] : cases) {
        t.Games1[0] = Game("W", "0", scored, 0, optimum);
        EXPECT_EQ(AccumulateYTD(o, schedule, t, 1, 1).EfficiencyText(), QString::fromLatin1(text))
            << scored << "/" << optimum;
    }
}

TEST(PastResults, CyclingTypingAndWholeNumbers) {
    // A blank or a space starts the cycle at W; after that W, L and T go round back to W.
    const std::pair<const char*, const char*> cycle[] = {
        {"", "W"}, {" ", "W"}, {"T", "W"}, {"W", "L"}, {"L", "T"}};
    for (const auto& [from, to] : cycle) {
        EXPECT_EQ(NextResult(QString::fromLatin1(from)), QString::fromLatin1(to)) << from;
    }
    // Lower-case letters come back upper case; other letters and digits are refused.
    EXPECT_EQ(TypedResult(u'w').value_or("?"), "W");
    EXPECT_EQ(TypedResult(u'T').value_or("?"), "T");
    EXPECT_FALSE(TypedResult(u'X'));
    EXPECT_FALSE(TypedResult(u'1'));

    EXPECT_EQ(WholeNumber(u"12").value_or(0), 12);
    // Surrounding spaces and a minus sign are accepted; a decimal, letters, and 40000 (above the
    // int16_t range) are refused.
    EXPECT_EQ(WholeNumber(u" -3 ").value_or(0), -3);
    EXPECT_FALSE(WholeNumber(u"1.5"));
    EXPECT_FALSE(WholeNumber(u"abc"));
    EXPECT_FALSE(WholeNumber(u"40000"));
}

TEST(PastResults, OptimumBelowPointsScoredIsRefusedAndOtherwiseWrittenToBothGames) {
    ScriptedPrompter p;
    TeamRecord t;
    t.Games1[4] = Game("W", "0", 50, 40, 60);
    t.Games2[4] = Game("L", "0", 45, 60, 60);
    // Only one message is scripted: the refusal of 49, which is below game 1's 50 points scored;
    // the refused call leaves the optimum at 60.
    p.Expect("Optimum points can't be less than points scored!", Answer::Ok, "Optimum Points");
    EXPECT_FALSE(SetOptimumPoints(p, t, 5, 49));
    EXPECT_EQ(t.Games1[4].OptimumPoints, 60);
    EXPECT_TRUE(SetOptimumPoints(p, t, 5, 50));
    EXPECT_EQ(t.Games1[4].OptimumPoints, 50);
    // Week 5 is index 4, and accepting 50 sets both of its games, although game 2 scored only 45.
    EXPECT_EQ(t.Games2[4].OptimumPoints, 50);
    // Week 22 is refused with no message, because any unscripted message would show up in
    // Failures.
    EXPECT_FALSE(SetOptimumPoints(p, t, 22, 50));
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join("\n").toStdString();
}

} // namespace
} // namespace kvl
