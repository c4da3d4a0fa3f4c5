#pragma once

#include "league/league_options.h"
#include "nfl/nfl_tables.h"
#include "scoring/fantasy_points.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace kvl {

class PlayerFile;
class ProgramSettings;

// The callers whose breakdown lines are kept.
inline constexpr const char* ManualDetailMode = "MANUAL";
inline constexpr const char* WeeklyDetailMode = "WEEKLY";

// The calling contract of the screens and reports: the player is the one in
// the player file's shared buffer, the rules are the open league's, quick
// score and the bye weeks come from the program settings. The team-defense
// records the return-touchdown exclusions consult are read once, when the
// calculator is made (and again on ReloadDefenseRecords), so that scoring
// never reads the file and never moves the buffer or the index position.
class PointsCalculator {
public:
    PointsCalculator(PlayerFile& players, const LeagueOptions& options,
                     const ProgramSettings& settings);
    PointsCalculator(const PointsCalculator&) = delete;
    PointsCalculator& operator=(const PointsCalculator&) = delete;

    void ReloadDefenseRecords();

    // Scores the player in the shared buffer; sets pointsText and
    // StatTotals, and DetailLines when DetailMode asks for them.
    void CalculateFantasyPoints(int16_t fromWeek, int16_t toWeek, QString& pointsText,
                                const QString& leagueMiscPoints);
    // The same for a record held elsewhere; returns the points.
    int32_t CalculateFantasyPoints(const PlayerRecord& player, int fromWeek, int toWeek,
                                   QString& pointsText, const QString& leagueMiscPoints);
    // The points alone, with StatTotals and Points: no text and no lines,
    // whatever DetailMode says. For the callers that only add points up.
    int32_t PointsOf(const PlayerRecord& player, int fromWeek, int toWeek,
                     QStringView leagueMiscPoints);

    // "MANUAL" or "WEEKLY" keep the breakdown lines; anything else does not.
    QString DetailMode;
    std::array<int32_t, StatTotalCount> StatTotals{};
    QStringList DetailLines;
    // The last result as a number (pointsText holds it as text).
    int32_t Points = 0;

    const FantasyPointsContext& Context() const { return context_; }

private:
    PlayerFile& players_;
    ScoringRules rules_;
    ByeWeeks byes_;
    OpponentGrid grid_;
    DefenseRecordTable defenses_;
    DefenseLookup lookup_;
    FantasyPointsContext context_;
};

} // namespace kvl
