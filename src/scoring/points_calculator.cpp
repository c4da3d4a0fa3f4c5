/*
 * Scores players for the screens and reports through one FantasyPointsContext, built in the
 * constructor from the league's scoring rules, the bye-week setting, the built-in opponent grid
 * and a lookup over the team-defense records. The constructor loads those defense records once,
 * and ReloadDefenseRecords loads them again. Each scoring call passes the context and a player to
 * kvl::CalculateFantasyPoints. It then copies the result's totals and points into the public
 * fields, so callers read StatTotals and Points after the call.
 */
#include "scoring/points_calculator.h"

#include "nfl/player_file.h"
#include "program/program_settings.h"

namespace kvl {

PointsCalculator::PointsCalculator(PlayerFile& players, const LeagueOptions& options,
                                   const ProgramSettings& settings)
    : players_(players), rules_(options.Scoring), byes_(ReadByeWeekSetting(settings.ByeWeek)),
      grid_(OpponentGrid::BuiltIn()), lookup_(defenses_.Lookup()),
      context_{rules_, options.StartWeekOffset, settings.QuickScore, byes_, grid_, lookup_} {
    // lookup_ and context_ were bound to defenses_ in the initializer list, so the defense records
    // are loaded into that same table before any scoring runs.
    ReloadDefenseRecords();
}

void PointsCalculator::ReloadDefenseRecords() {
    defenses_.Clear();
    QStringList ids;
    for (int team = 0; team < NflTeamEntries; ++team) {
        ids << QStringLiteral("DT") + NflTeamCode(team);
    }
    // Every team's entries found in one pass over the index, not one pass a team.
    const std::vector<std::vector<int>> entries = players_.FindEntries(ColumnPlayerId, ids);
    // The index search only yields candidates. Reading each record confirms its id, and the break
    // keeps at most one defense record per team.
    for (int team = 0; team < NflTeamEntries; ++team) {
        const QString& id = ids[team];
        for (const int entry : entries[std::size_t(team)]) {
            const int recordNumber = players_.PlayerIndex()[std::size_t(entry)].RecordNumber;
            if (std::optional<PlayerRecord> record = players_.ReadRecordAt(recordNumber)) {
                if (record->PlayerId == id) {
                    defenses_.Add(std::move(*record));
                    break;
                }
            }
        }
    }
}

int32_t PointsCalculator::CalculateFantasyPoints(const PlayerRecord& player, int fromWeek,
                                                 int toWeek, QString& pointsText,
                                                 const QString& leagueMiscPoints) {
    // Only these two modes keep breakdown lines. Every other mode gets the points formatted as
    // text.
    const bool wantLines = DetailMode == QLatin1String(ManualDetailMode) ||
                           DetailMode == QLatin1String(WeeklyDetailMode);
    FantasyPoints result = kvl::CalculateFantasyPoints(context_, player, fromWeek, toWeek,
                                                       leagueMiscPoints, wantLines);
    pointsText = wantLines ? std::move(result.PointsText) : PointsText(result.Points);
    StatTotals = result.StatTotals;
    Points = result.Points;
    // Outside the two detail modes, DetailLines keeps whatever the last detailed call left there.
    if (wantLines) {
        DetailLines = std::move(result.Lines);
    }
    return result.Points;
}

int32_t PointsCalculator::PointsOf(const PlayerRecord& player, int fromWeek, int toWeek,
                                   QStringView leagueMiscPoints) {
    const FantasyPoints result =
        kvl::CalculateFantasyPoints(context_, player, fromWeek, toWeek, leagueMiscPoints);
    StatTotals = result.StatTotals;
    Points = result.Points;
    return result.Points;
}

void PointsCalculator::CalculateFantasyPoints(int16_t fromWeek, int16_t toWeek, QString& pointsText,
                                              const QString& leagueMiscPoints) {
    // Scores players_.Buffer, the player file's shared record, widening the short week numbers to
    // int.
    CalculateFantasyPoints(players_.Buffer, fromWeek, toWeek, pointsText, leagueMiscPoints);
}

} // namespace kvl
