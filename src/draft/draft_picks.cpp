/*
 * Lists the picks a team owns that hold a player, walking the draft record round by round and pick
 * by pick with both counts clamped to the record's size. TeamRosterPicks cuts that list to the 30
 * a roster holds.
 */
#include "draft/draft_picks.h"

#include <algorithm>

namespace kvl {

std::vector<DraftedPick> TeamDraftedPicks(const DraftRecord& draft, int teams, int rounds,
                                          int team) {
    // Clamped so an out-of-range option can't read past the record's rounds or picks.
    teams = std::clamp(teams, 0, DraftRecord::Picks);
    rounds = std::clamp(rounds, 0, DraftRecord::Rounds);
    std::vector<DraftedPick> picks;
    for (int r = 1; r <= rounds; ++r) {
        for (int p = 1; p <= teams; ++p) {
            const int32_t player = draft.Draft(r, p, DraftRecord::Player);
            // An open pick stores 0 and a skipped one -1, so neither is listed.
            if (draft.Draft(r, p, DraftRecord::Owner) == team && player > 0) {
                picks.push_back({{r, p}, player});
            }
        }
    }
    return picks;
}

std::vector<DraftedPick> TeamRosterPicks(const DraftRecord& draft, int teams, int rounds,
                                         int team) {
    std::vector<DraftedPick> picks = TeamDraftedPicks(draft, teams, rounds, team);
    if (picks.size() > std::size_t(MaxDraftedPlayers)) {
        picks.resize(std::size_t(MaxDraftedPlayers));
    }
    return picks;
}

} // namespace kvl
