/*
 * Refills every fantasy team's weekly rosters from its draft picks after a Yes/No question. All
 * team records are read before any is changed, and all are written in one call, so a failed read
 * or write leaves the file as it was.
 */
#include "draft/restore_from_draft.h"

#include "draft/draft_picks.h"
#include "league/league.h"
#include "nfl/player_record.h"

#include <algorithm>
#include <vector>

namespace kvl {

bool RestoreRostersFromDraft(Session& session, League& league) {
    Message ask{QStringLiteral("Request to reload rosters from original draft. Proceed?"),
                QStringLiteral("Roster Reload"),
                MessageIcon::Question,
                MessageButtons::YesNo,
                Answer::No,
                {}};
    if (session.Prompts().Ask(ask) != Answer::Yes) {
        return false;
    }
    // Both counts are clamped to the record's limits, so an out-of-range option cannot index past
    // the team or round arrays.
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, MaxTeams);
    // An auction's sales log holds AuctionMaxPlayers rounds.
    const int rounds =
        std::clamp<int>(league.Options.DraftType == 1 ? league.Options.AuctionMaxPlayers
                                                      : league.Options.DraftRounds,
                        0, DraftRecord::Rounds);
    // Every record is read before any is written: a failed read changes nothing.
    std::vector<TeamRecord> records(std::size_t(teams), TeamRecord{});
    for (int t = 1; t <= teams; ++t) {
        if (!league.GetRecord(t, records[std::size_t(t - 1)])) {
            return false;
        }
    }
    for (int t = 1; t <= teams; ++t) {
        TeamRecord& team = records[std::size_t(t - 1)];
        // Every week is emptied first, so slots past the team's pick count end up blank instead of
        // keeping old players.
        for (WeekRoster& week : team.Rosters) {
            week.fill(RosterSlot{});
        }
        const std::vector<DraftedPick> picks = TeamRosterPicks(league.Draft, teams, rounds, t);
        // Pick n fills slot n of every week, so all weeks get the same roster in pick order.
        for (std::size_t n = 0; n < picks.size(); ++n) {
            for (WeekRoster& week : team.Rosters) {
                week[n].RecordKey = RecordKeyText(picks[n].Player);
            }
        }
    }
    // Every team's rosters or none.
    if (!league.PutTeamRecords(records)) {
        return false;
    }
    // The session is marked changed only after the write succeeded.
    session.DataChanged = true;
    session.Prompts().Show(QStringLiteral("Rosters have been restored to original draft picks."),
                           QStringLiteral("Roster Reload"), MessageIcon::Warning);
    return true;
}

} // namespace kvl
