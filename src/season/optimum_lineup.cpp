/*
 * Picks the highest-scoring legal starting lineup from a team's candidates in two greedy passes.
 * Candidates at positions the league does not use are dropped, and the rest are ordered by
 * position and then by points, best first. The first pass takes players until each position
 * reaches its minimum. The second ranks what is left by points alone and fills the remaining
 * starter places without pushing any position past its maximum. Both passes share the taken
 * counts, full flags and used marks, and stop as soon as the starter total is reached.
 */
#include "season/optimum_lineup.h"

#include "season/rosters_lineups.h"

#include <algorithm>
#include <array>

namespace kvl {

OptimumLineupResult OptimumLineup(const LeagueOptions& o,
                                  const std::vector<OptimumCandidate>& candidates) {
    std::vector<int> order;
    for (int i = 0; i < int(candidates.size()); ++i) {
        if (bUsingPosition(o, candidates[std::size_t(i)].Position)) {
            order.push_back(i);
        }
    }
    const auto at = [&candidates](int i) -> const OptimumCandidate& {
        return candidates[std::size_t(i)];
    };
    // The sort is stable, so equal points at one position keep candidate order and the tie goes to
    // the earlier candidate.
    std::ranges::stable_sort(order, [&](int a, int b) {
        return at(a).Position != at(b).Position ? at(a).Position < at(b).Position
                                                : at(a).Points > at(b).Points;
    });
    OptimumLineupResult result;
    std::array<int, LineupPositions> taken{};
    std::array<bool, LineupPositions> full{};
    std::vector<bool> used(candidates.size(), false);
    // True once every starter place is filled.
    const auto take = [&](int i) {
        const std::size_t p = std::size_t(at(i).Position);
        used[std::size_t(i)] = true;
        result.Chosen.push_back(i);
        result.Points += at(i).Points;
        ++taken[p];
        if (taken[p] >= o.LineupMax[p]) {
            full[p] = true;
        }
        return int(result.Chosen.size()) == o.StarterTotal;
    };
    for (const int i : order) {
        const std::size_t p = std::size_t(at(i).Position);
        if (!full[p] && taken[p] < o.LineupMin[p] && take(i)) {
            return result;
        }
    }
    std::vector<int> rest;
    for (const int i : order) {
        if (!used[std::size_t(i)]) {
            rest.push_back(i);
        }
    }
    std::ranges::stable_sort(rest, [&](int a, int b) {
        return at(a).Points != at(b).Points ? at(a).Points > at(b).Points
                                            : at(a).Position < at(b).Position;
    });
    for (const int i : rest) {
        if (!full[std::size_t(at(i).Position)] && take(i)) {
            return result;
        }
    }
    return result;
}

} // namespace kvl
