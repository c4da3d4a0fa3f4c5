/*
 * Builds the roster table of one league week. It reads each team's record in team order, looks up
 * the player in every held slot by record key, and formats one fixed-width line per slot. When the
 * league's rollover option is on, a player on a bye whose first rollover flag is "1" shows the
 * previous week's points for that slot. A team holding players the player file no longer has gets
 * one warning. A record that cannot be read discards the whole table.
 */
#include "league/team_rosters.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/numbers.h"

#include <algorithm>

namespace kvl {
namespace {

// Only the value 1 turns rollover on here; any other value, zero or not, leaves each slot with its
// own week's points.
bool UsesRollover(const LeagueOptions& options) {
    return options.RolloverOption == 1;
}

} // namespace

QString MissingPlayerWarning(const QString& teamName) {
    return QStringLiteral("Warning! 1 or more players for ") + teamName.trimmed() +
           QStringLiteral(" are no longer present in the NFL Player file! Check this team's "
                          "roster and make any necessary corrections.");
}

// Pads the number's text with three spaces on the left and keeps the last three characters, so a
// text longer than three characters loses its leading characters.
QString RosterPointsText(int points) {
    return (QStringLiteral("   ") + Str(int64_t(points))).right(3);
}

std::optional<RosterLines> LoadTeamRosters(League& league, PlayerFile& players, int week,
                                           const RosterLoadOptions& options) {
    // The week indexes Rosters at week - 1 and, for rollover, at week - 2, so a week outside 1 to
    // 21 would reach past the arrays.
    if (week < 1 || week > LeagueWeeks) {
        return std::nullopt;
    }
    Session& session = league.Sess();
    const LeagueOptions& leagueOptions = league.Options;
    // Clamping keeps a damaged team count from giving a negative size or reading more than 16 team
    // records.
    const int teams = std::clamp<int>(leagueOptions.NumberOfTeams, 0, MaxTeams);
    const ByeWeeks byes = ReadByeWeekSetting(session.Settings.ByeWeek);

    RosterLines table;
    // Pre-sizing leaves every slot's line an empty QString unless a player is found for it.
    table.Lines.resize(std::size_t(teams));
    for (int t = 1; t <= teams; ++t) {
        TeamRecord team;
        // A team whose record could not be read would show another team's
        // roster or none; no table is better than a wrong one.
        if (!league.GetRecord(t, team)) {
            return std::nullopt;
        }
        bool missingPlayer = false;
        const WeekRoster& roster = team.Rosters[std::size_t(week - 1)];
        for (int s = 1; s <= RosterSlots; ++s) {
            const RosterSlot& slot = roster[std::size_t(s - 1)];
            const int keyValue = ValInt(slot.RecordKey);
            // A key whose value is 0 is an empty slot, and its line stays empty.
            if (keyValue == 0) {
                continue;
            }
            const std::optional<PlayerRecord> player = players.ReadPlayerByKey(keyValue);
            if (!player) {
                // The slot's line stays empty; the warning waits until every slot of the team has
                // been looked at.
                missingPlayer = true;
                continue;
            }
            if (options.CollectPlayersWithoutId && player->PlayerId.trimmed().isEmpty()) {
                table.PlayersWithoutId << player->PlayerName.trimmed();
            }
            int points = slot.ExtraPoints;
            // Week 1 has no earlier roster, so it keeps its own points even for a player on a bye;
            // week 5 takes the points of the same slot from Rosters[3].
            if (UsesRollover(leagueOptions) && slot.Rollover1 == u"1" && week > 1 &&
                IsPlayerOnByeWeek(byes, player->NflTeam, week, leagueOptions.StartWeekOffset)) {
                points = team.Rosters[std::size_t(week - 2)][std::size_t(s - 1)].ExtraPoints;
            }
            // The widths add up to 4 + 20 + 1 + 3 + 2 + 1 + 1 + 1 + 3 = 36, the RosterLineLength.
            table.Lines[std::size_t(t - 1)][std::size_t(s - 1)] =
                Fixed(slot.RecordKey, 4) + Fixed(player->PlayerName, 20) + Fixed(slot.Lineup1, 1) +
                Fixed(player->NflTeam, 3) + Fixed(player->Position, 2) + Fixed(slot.Rollover1, 1) +
                Fixed(slot.Lineup2, 1) + Fixed(slot.Rollover2, 1) + RosterPointsText(points);
        }
        // One warning per team, however many of its slots were missing.
        if (missingPlayer) {
            session.Prompts().Show(MissingPlayerWarning(team.TeamName), session.MessageTitle,
                                   MessageIcon::Warning);
        }
    }
    return table;
}

} // namespace kvl
