#pragma once

#include "league/league_options.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kvl {

class Prompter;

// A team's year-to-date figures over the regular weeks already played.
struct YtdFigures {
    int Wins = 0;
    int Losses = 0;
    int Ties = 0;
    int DivisionWins = 0;
    int DivisionLosses = 0;
    int DivisionTies = 0;
    int HighPointWeeks = 0;
    int PointsScored = 0;
    int PointsAgainst = 0;
    int PowerRating = 0;
    int OptimumPoints = 0;
    // Points scored as a percentage of the optimum; empty below 1 optimum
    // point.
    std::optional<int> Efficiency;

    // "87% Efficiency", or empty.
    QString EfficiencyText() const;
};

// Weeks 1..`lastWeek` that are regular weeks, game 2 counted in double-header
// weeks; high points from game 1 only.
YtdFigures AccumulateYTD(const LeagueOptions& options, const LeagueSchedule& schedule,
                         const TeamRecord& record, int team, int lastWeek);
// The same through the last played week of the league.
YtdFigures AccumulateYTD(const LeagueOptions& options, const LeagueSchedule& schedule,
                         const TeamRecord& record, int team);

// Past-results corrections.
// A click on the result: blank or T to W, W to L, L to T.
QString NextResult(QStringView result);
// A typed result: only W, L and T are taken.
std::optional<QString> TypedResult(QChar key);
// Points and ratings are whole numbers that fit the record.
std::optional<int16_t> WholeNumber(QStringView text);
// Optimum points below the game-1 points scored are refused with their
// message; otherwise written to both games of the week.
bool SetOptimumPoints(Prompter& prompter, TeamRecord& record, int week, int16_t optimum);

} // namespace kvl
