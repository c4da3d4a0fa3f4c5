/*
 * Builds the order in which teams pick in a draft and stores it as the owner of each round and
 * pick in a DraftRecord. RandomRound draws one shuffled round. AssignDraftOrder clears the record
 * with InitDraftOrder, then repeats, reverses or redraws such rounds according to the method.
 * AssignDraftOrderForLeague wraps this for an open league with confirmations, and uses
 * DraftUnderWay to warn before a draft in progress is restarted.
 */
#include "league/draft_order.h"

#include "league/league.h"

#include <algorithm>
#include <vector>

namespace kvl {
namespace {

// A round in which each team picks once, drawn team by team.
std::vector<int> RandomRound(int teams, RandomSource& random) {
    // Draws until every team appears once, discarding repeats: for 3 teams the draws 2, 2, 3, 1
    // give the round 2, 3, 1.
    std::vector<int> round;
    while (int(round.size()) < teams) {
        const int team = random.Between(1, teams);
        if (std::find(round.begin(), round.end(), team) == round.end()) {
            round.push_back(team);
        }
    }
    return round;
}

std::vector<int> Reversed(std::vector<int> round) {
    std::reverse(round.begin(), round.end());
    return round;
}

void SetRound(DraftRecord& draft, int round, const std::vector<int>& owners) {
    // Picks are numbered from 1, so owners[0] becomes pick 1.
    for (std::size_t p = 0; p < owners.size(); ++p) {
        draft.SetDraft(round, int(p) + 1, DraftRecord::Owner, owners[p]);
    }
}

} // namespace

void InitDraftOrder(DraftRecord& draft) {
    draft.Values.fill(0);
    draft.CurrentRound = 1;
    draft.CurrentPick = 1;
}

bool DraftUnderWay(const DraftRecord& draft) {
    // A position of 0 is what a new league and every save of the options
    // leave: the options screen reads it as round 1, pick 1.
    const int round = draft.CurrentRound == 0 ? 1 : draft.CurrentRound;
    const int pick = draft.CurrentPick == 0 ? 1 : draft.CurrentPick;
    // Round 1 is under way once it is past pick 1, and any later round is under way unless it is
    // the Completed marker. So round 1 pick 4 and round 3 pick 1 are under way, but round 1 pick 1
    // is not.
    if (round == 1) {
        return pick != 1;
    }
    return round != DraftRecord::Completed;
}

bool AssignDraftOrder(DraftRecord& draft, int method, int teams, int rounds, RandomSource& random) {
    // Checked before InitDraftOrder, so a rejected call leaves the record as it was.
    if (method < 0 || method > 3 || teams < 1 || teams > DraftRecord::Picks || rounds < 1 ||
        rounds > DraftRecord::Rounds) {
        return false;
    }
    InitDraftOrder(draft);
    const std::vector<int> first = RandomRound(teams, random);
    switch (method) {
    case 0:
        for (int r = 1; r <= rounds; ++r) {
            // Snake order: with first = 3, 1, 4, 2, odd rounds pick 3, 1, 4, 2 and even rounds
            // pick 2, 4, 1, 3.
            SetRound(draft, r, r % 2 == 1 ? first : Reversed(first));
        }
        break;
    case 1:
        for (int r = 1; r <= rounds; ++r) {
            SetRound(draft, r, first);
        }
        break;
    case 2:
        for (int r = 1; r <= rounds; r += 2) {
            const std::vector<int> drawn = r == 1 ? first : RandomRound(teams, random);
            SetRound(draft, r, drawn);
            // With an odd number of rounds the last reverse lands in the round
            // after the draft, which no pick reaches.
            SetRound(draft, r + 1, Reversed(drawn));
        }
        break;
    default:
        SetRound(draft, 1, first);
        for (int r = 2; r <= rounds; ++r) {
            SetRound(draft, r, RandomRound(teams, random));
        }
        break;
    }
    return true;
}

bool AssignDraftOrderForLeague(League& league, Prompter& prompts, RandomSource& random,
                               bool askWhenUnassigned) {
    const QString title = league.Sess().MessageTitle;
    // An order exists when round 1, pick 1 has an owner; a cleared record holds 0 there.
    const bool assigned = league.Draft.Draft(1, 1, DraftRecord::Owner) != 0;
    if (assigned && !prompts.Confirm(QStringLiteral("The draft order has already been assigned. "
                                                    "Are you sure you want to reassign the "
                                                    "drafting order now?"),
                                     title)) {
        return false;
    }
    if (!assigned && askWhenUnassigned &&
        !prompts.Confirm(QStringLiteral("Are you sure you want to assign the drafting order now?"),
                         title)) {
        return false;
    }
    // This is asked in addition to the questions above, so reassigning an existing order during a
    // draft takes two Yes answers.
    if (DraftUnderWay(league.Draft) &&
        !prompts.Confirm(QStringLiteral("It appears that you are in the middle of a draft session. "
                                        "Recalculating the draft order will require that you "
                                        "restart the draft at the beginning. Do you wish to "
                                        "continue?"),
                         title)) {
        return false;
    }
    const LeagueOptions& o = league.Options;
    if (!AssignDraftOrder(league.Draft, o.DraftMethod, o.NumberOfTeams, o.DraftRounds, random)) {
        return false;
    }
    prompts.Show(QStringLiteral("Draft order has been assigned."), title);
    return true;
}

} // namespace kvl
