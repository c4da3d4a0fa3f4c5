#pragma once

#include "league/league_options.h"

#include <vector>

namespace kvl {

// One player the optimum lineup may start: his lineup position index (TE
// already counted as WR under flex) and his best-case points.
struct OptimumCandidate {
    int Position = -1;
    int Points = 0;
};

struct OptimumLineupResult {
    // Indexes into the candidates, in the order they were taken.
    std::vector<int> Chosen;
    int Points = 0;
};

// The best legal score a team's players could have made: every position's
// minimum is filled first with its best players, then the remaining starter
// places go to the best players left, no position past its maximum. A roster
// that cannot fill every place gives the sum of the players it could place.
// Positions the league does not use are never taken.
OptimumLineupResult OptimumLineup(const LeagueOptions& options,
                                  const std::vector<OptimumCandidate>& candidates);

} // namespace kvl
