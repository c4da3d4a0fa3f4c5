#pragma once

#include "league/schedule_draft.h"

#include <QString>

#include <optional>

namespace kvl {

class Prompter;
class League;

inline constexpr const char* DraftRoundsTitle = "View/Modify Draft Rounds";

// The round editor's commands on the owners of rounds 1..rounds, picks
// 1..teams. Each leaves the record as it was when it refuses.

// Auto Calculate: round 1 must be complete, else the message and false.
// Then the Yes/No/Cancel question; Cancel (or an unanswered box) changes
// nothing and gives false.
bool AutoCalculateRounds(DraftRecord& draft, int teams, int rounds, Prompter& prompts);
// Reverse Prior Round: the shown round becomes the one before it reversed.
// Round 1 has no prior round, so nothing happens there.
bool ReversePriorRound(DraftRecord& draft, int teams, int round);
void ClearRound(DraftRecord& draft, int teams, int round);

// OK's checks, round by round. Empty when the rounds may be written;
// otherwise the round to show and stay on.
std::optional<int> CheckDraftRounds(const DraftRecord& draft, const League& league,
                                    Prompter& prompts);

} // namespace kvl
