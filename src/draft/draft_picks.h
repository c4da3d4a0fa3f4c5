#pragma once

#include "league/schedule_draft.h"

#include <vector>

namespace kvl {

inline constexpr int MaxDraftedPlayers = 30;

// One pick of the draft by its place.
struct PickPlace {
    int Round = 0;
    int Pick = 0;
    bool operator==(const PickPlace&) const = default;
};

struct DraftedPick {
    PickPlace Place;
    int Player = 0; // RecordKey as a number
};

// Every pick of `team` in rounds 1..rounds, picks 1..teams that holds a
// player, in draft order.
std::vector<DraftedPick> TeamDraftedPicks(const DraftRecord& draft, int teams, int rounds,
                                          int team);

// The same, at most the 30 a roster holds: what becomes the team's roster.
std::vector<DraftedPick> TeamRosterPicks(const DraftRecord& draft, int teams, int rounds, int team);

} // namespace kvl
