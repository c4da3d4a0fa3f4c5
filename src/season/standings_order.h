#pragma once

#include "league/league_options.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"

#include <QString>

#include <optional>
#include <vector>

namespace kvl {

class League;

// One team's figures over the weeks a report covers, every one the
// standings order compares.
struct TeamStanding {
    int Team = 0;
    QString TeamName;
    int Wins = 0;
    int Losses = 0;
    int Ties = 0;
    int Games = 0;
    int Percentage = 0; // thousandths
    int DivisionWins = 0;
    int DivisionLosses = 0;
    int DivisionTies = 0;
    int DivisionGames = 0;
    int DivisionPercentage = 0;
    int PointsScored = 0;
    int PointsAgainst = 0;
    int HighPointWeeks = 0;
    int PowerRating = 0;
    int OptimumPoints = 0;
};

// (2 x wins + ties) x 1000 / (2 x games); 0 without games.
int WinningPercentage(int wins, int ties, int games);

// The figures of team `team` over weeks 1 to `lastWeek`, game 2 counted in
// double-header weeks. A week without a result is no game.
TeamStanding StandingOf(const LeagueOptions& options, const LeagueSchedule& schedule,
                        const std::vector<TeamRecord>& records, int team, int lastWeek);

// True when `a` stands above `b` under the league's sort options.
bool StandsAbove(const LeagueOptions& options, const TeamStanding& a, const TeamStanding& b);

// Every team of the league (records at index t - 1) in standings order.
std::vector<TeamStanding> StandingsOrder(const LeagueOptions& options,
                                         const LeagueSchedule& schedule,
                                         const std::vector<TeamRecord>& records, int lastWeek);

// The same for the open league; empty when a team record could not be read.
std::optional<std::vector<TeamStanding>> StandingsOrder(League& league, int lastWeek);

// "(5-2-1)": the team's wins, losses and ties up to `week` (the week before
// when `week` is the current one), never past the regular weeks. Empty when
// the record cannot be read.
QString DetermineWinLossRecord(League& league, int team, int week);

} // namespace kvl
