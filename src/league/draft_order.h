#pragma once

#include "league/schedule_draft.h"
#include "platform/prompter.h"
#include "platform/random_source.h"

namespace kvl {

class League;

// Every pick cleared and the position set to round 1, pick 1.
void InitDraftOrder(DraftRecord& draft);

// A draft has begun once its position has left round 1 pick 1 without
// reaching the end (a position of 0 counts as 1).
bool DraftUnderWay(const DraftRecord& draft);

// Fills the owners of rounds 1..rounds, picks 1..teams by `method` (0 odd
// rounds alike and even rounds reversed, 1 every round alike, 2 each odd
// round drawn and the next one reversed, 3 every round drawn), after
// InitDraftOrder. False, with nothing changed, for a method, team count or
// round count the draft cannot hold.
bool AssignDraftOrder(DraftRecord& draft, int method, int teams, int rounds, RandomSource& random);

// The assignment as the options screen runs it for the open league: the two
// questions, the draw by the league's DraftMethod and the closing message.
// The record is written later with the options. False when a question was
// answered No or the league's values cannot hold a draft. A caller whose
// command already is the request (kvlbatch) skips the question that guards
// nothing: assigning where no order exists yet.
bool AssignDraftOrderForLeague(League& league, Prompter& prompts, RandomSource& random,
                               bool askWhenUnassigned = true);

} // namespace kvl
