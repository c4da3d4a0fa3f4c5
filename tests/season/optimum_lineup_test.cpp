/*
 * Checks OptimumLineup against candidate lists: which candidates it takes, in what order, and
 * their total points.
 */
#include "season/optimum_lineup.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Indexes into LineupMin and LineupMax; K keeps a maximum of 0.
enum : int { QB = 0, RB = 1, WR = 2, K = 4 };

// One quarterback, one or two backs, one or two receivers, four starters;
// kickers are not used.
LeagueOptions FourStarters() {
    LeagueOptions o;
    o.LineupMin.fill(0);
    o.LineupMax.fill(0);
    o.LineupMin[QB] = o.LineupMax[QB] = 1;
    o.LineupMin[RB] = 1;
    o.LineupMax[RB] = 2;
    o.LineupMin[WR] = 1;
    o.LineupMax[WR] = 2;
    o.StarterTotal = 4;
    return o;
}

TEST(OptimumLineup, FillsMinimumsWithTheBestThenTheBestLeftWithinMaximums) {
    const struct {
        const char* What;
        std::vector<OptimumCandidate> Candidates;
        std::vector<int> Chosen; // in the order taken
        int Points;
    } cases[] = {
        {"minimums first, then the best left; the full quarterback place and the unused "
         "kicker are passed over",
         {{QB, 10}, {QB, 30}, {RB, 5}, {RB, 20}, {RB, 25}, {WR, 1}, {WR, 2}, {K, 50}},
         {1, 4, 6, 3},
         77},
        {"a position at its maximum takes no more, even with places left",
         {{RB, 40}, {RB, 39}, {RB, 38}, {WR, 0}},
         {0, 3, 1},
         79},
        {"a roster that cannot fill every place gives what it could place",
         {{QB, 10}, {WR, 4}, {K, 9}},
         {0, 1},
         14},
        {"no players", {}, {}, 0},
    };
    const LeagueOptions o = FourStarters();
    // Case one takes the best at each minimum, QB 30 (1), RB 25 (4), WR 2 (6), then the best that
    // still fits, RB 20 (3), for 77. Case two takes RB 40 and WR 0 for the minimums, then RB 39
    // for the second back, and leaves RB 38 out though a place remains, for 79.
    for (const auto& c : cases) {
        const OptimumLineupResult r = OptimumLineup(o, c.Candidates);
        EXPECT_EQ(r.Chosen, c.Chosen) << c.What;
        EXPECT_EQ(r.Points, c.Points) << c.What;
    }
}

} // namespace
} // namespace kvl
