/*
 * Edits and checks the owner column of the draft order. Auto calculation and reversal both rebuild
 * one round from another through CopyRound, which rewrites owners only and leaves drafted players
 * alone. Clearing zeroes a round's owners. CheckDraftRounds runs when OK is pressed. It first
 * requires every pick of each round to name a valid team, and accepts duplicates in a round only
 * after the user confirms. It then requires that no team owns more than 30 picks in all. The round
 * it returns is the one the editor should show.
 */
#include "draft/draft_rounds.h"

#include "draft/draft_picks.h"
#include "league/league.h"
#include "platform/numbers.h"
#include "platform/prompter.h"

#include <algorithm>

namespace kvl {
namespace {

int Owner(const DraftRecord& draft, int round, int pick) {
    return draft.Draft(round, pick, DraftRecord::Owner);
}

void CopyRound(DraftRecord& draft, int teams, int from, int to, bool reverse) {
    for (int p = 1; p <= teams; ++p) {
        // With reverse, pick p takes the owner of pick teams + 1 - p in round `from`. For 10
        // teams, pick 1 gets the owner of pick 10 and pick 10 gets the owner of pick 1.
        draft.SetDraft(to, p, DraftRecord::Owner, Owner(draft, from, reverse ? teams + 1 - p : p));
    }
}

} // namespace

bool AutoCalculateRounds(DraftRecord& draft, int teams, int rounds, Prompter& prompts) {
    // The copy is made from round 1, so round 1 is what must be complete.
    for (int p = 1; p <= teams; ++p) {
        if (Owner(draft, 1, p) == 0) {
            prompts.Show(QStringLiteral("Please enter all picks for the first round before "
                                        "selecting this option!"),
                         QString::fromLatin1(DraftRoundsTitle));
            return false;
        }
    }
    const Answer answer =
        prompts.Ask(Message{QStringLiteral("Do you wish to reverse the even rounds?"),
                            QString::fromLatin1(DraftRoundsTitle),
                            MessageIcon::Question,
                            MessageButtons::YesNoCancel,
                            std::nullopt,
                            {}});
    // Cancel, or any answer other than Yes or No, such as a closed box, leaves every round as it
    // was.
    if (answer != Answer::Yes && answer != Answer::No) {
        return false;
    }
    for (int r = 2; r <= rounds; ++r) {
        // With Yes, rounds 2, 4, 6 and so on run in the reverse of round 1's order, and the odd
        // rounds repeat it. With No, every round copies round 1 unchanged.
        CopyRound(draft, teams, 1, r, answer == Answer::Yes && r % 2 == 0);
    }
    return true;
}

bool ReversePriorRound(DraftRecord& draft, int teams, int round) {
    // Round 1 has no prior round, and there is no round past the record's last one to write.
    if (round < 2 || round > DraftRecord::Rounds) {
        return false;
    }
    CopyRound(draft, teams, round - 1, round, true);
    return true;
}

void ClearRound(DraftRecord& draft, int teams, int round) {
    for (int p = 1; p <= teams; ++p) {
        draft.SetDraft(round, p, DraftRecord::Owner, 0);
    }
}

std::optional<int> CheckDraftRounds(const DraftRecord& draft, const League& league,
                                    Prompter& prompts) {
    // Clamped to the record's size, so a bad option can't index past it.
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, DraftRecord::Picks);
    const int rounds = std::clamp<int>(league.Options.DraftRounds, 0, DraftRecord::Rounds);
    const QString title = QString::fromLatin1(DraftRoundsTitle);
    for (int r = 1; r <= rounds; ++r) {
        // Indexed by owner number. Slot 0 is unused, so each team 1..teams is its own index.
        std::array<bool, DraftRecord::Picks + 1> seen{};
        for (int p = 1; p <= teams; ++p) {
            const int owner = Owner(draft, r, p);
            // An owner of 0, never entered, or one beyond the league's team count stops the check
            // at this round at once, with no choice to go on.
            if (owner < 1 || owner > teams) {
                prompts.Show(QStringLiteral("Warning - all picks for round") + Str(int64_t(r)) +
                                 QStringLiteral(" have not been entered!"),
                             title, MessageIcon::Error);
                return r;
            }
            // The range check just above keeps owner within 1..teams, inside the array.
            seen[std::size_t(owner)] = true;
        }
        // Every pick here names one of `teams` teams, so a team left unseen means some other team
        // owns two picks. With 4 teams and owners 1, 2, 2, 4, team 3 is unseen. If the user
        // declines, the editor stays on this round.
        if (std::count(seen.begin() + 1, seen.begin() + 1 + teams, false) > 0 &&
            !prompts.Confirm(QStringLiteral("Warning - team(s) have duplicate picks for round") +
                                 Str(int64_t(r)) + QStringLiteral(" - ok?"),
                             title)) {
            return r;
        }
    }
    // Duplicates can give one team more picks than its roster has slots.
    for (int t = 1; t <= teams; ++t) {
        int count = 0;
        int firstDouble = 0;
        for (int r = 1; r <= rounds; ++r) {
            int inRound = 0;
            for (int p = 1; p <= teams; ++p) {
                inRound += Owner(draft, r, p) == t ? 1 : 0;
            }
            count += inRound;
            // The first round where this team owns two picks, which is where the editor is sent if
            // the team goes over the limit.
            if (inRound > 1 && firstDouble == 0) {
                firstDouble = r;
            }
        }
        if (count > MaxDraftedPlayers) {
            prompts.Show(league.TeamName(t).trimmed() + QStringLiteral(" has") +
                             Str(int64_t(count)) +
                             QStringLiteral(" picks, more than the player limit of 30. Please "
                                            "correct the rounds before continuing."),
                         title, MessageIcon::Error);
            // If the team never owns two picks in a single round, the editor is sent to round 1.
            return firstDouble == 0 ? 1 : firstDouble;
        }
    }
    return std::nullopt;
}

} // namespace kvl
