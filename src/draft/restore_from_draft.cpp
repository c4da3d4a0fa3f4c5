#include "draft/restore_from_draft.h"

#include "league/league.h"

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
        for (WeekRoster& week : team.Rosters) {
            week.fill(RosterSlot{});
        }
        int slot = 0;
        for (int round = 1; round <= rounds; ++round) {
            for (int pick = 1; pick <= teams && slot < RosterSlots; ++pick) {
                const int32_t player = league.Draft.Draft(round, pick, DraftRecord::Player);
                if (league.Draft.Draft(round, pick, DraftRecord::Owner) != t || player <= 0) {
                    continue;
                }
                for (WeekRoster& week : team.Rosters) {
                    week[std::size_t(slot)].RecordKey =
                        QStringLiteral("%1").arg(player, 4, 10, QChar(u'0'));
                }
                ++slot;
            }
        }
        if (!league.PutRecord(t, team)) {
            return false;
        }
    }
    session.DataChanged = true;
    session.Prompts().Show(QStringLiteral("Rosters have been restored to original draft picks."),
                           QStringLiteral("Roster Reload"), MessageIcon::Warning);
    return true;
}

} // namespace kvl
