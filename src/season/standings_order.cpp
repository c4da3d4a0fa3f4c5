/*
 * Builds each team's season figures from its stored weekly game results and ranks the teams for
 * the standings. StandingOf walks weeks 1 to lastWeek and feeds game 1, plus game 2 in
 * double-header weeks, through CountGame into one TeamStanding. StandsAbove compares two
 * standings: first the two keys the league's sort options choose, then a fixed tail of figures,
 * then the team name. StandingsOrder stable-sorts with it. The League overloads read every team
 * record first and give nothing if any read fails.
 */
#include "season/standings_order.h"

#include "league/league.h"

#include <algorithm>
#include <tuple>

namespace kvl {
namespace {

// Team numbers are 1-based indexes into TeamDivision.
bool SameDivision(const LeagueOptions& o, int team, int other) {
    return o.TeamDivision[std::size_t(team - 1)] == o.TeamDivision[std::size_t(other - 1)];
}

void CountGame(const LeagueOptions& o, const LeagueSchedule& schedule, int team, int week, int game,
               const GameResult& result, TeamStanding& s) {
    // Points are added before the empty-result check, so a week without a result still adds its
    // stored points.
    s.PointsScored += result.PointsScored;
    s.PointsAgainst += result.PointsAgainst;
    s.OptimumPoints += result.OptimumPoints;
    const QString outcome = result.Result.trimmed();
    // An unplayed week holds no result; it is no game at all.
    if (outcome.isEmpty()) {
        return;
    }
    // The match is exact and case-sensitive; any non-empty result other than "W" or "L" is counted
    // as a tie.
    const bool won = outcome == u"W";
    const bool lost = outcome == u"L";
    (won ? s.Wins : lost ? s.Losses : s.Ties) += 1;
    ++s.Games;
    const int opponent = FindMatchup(o, schedule, team, week, game).Opponent;
    // A division game is counted only when the schedule gives an opponent numbered 1 or more who
    // shares the team's division.
    if (opponent >= 1 && SameDivision(o, team, opponent)) {
        (won ? s.DivisionWins : lost ? s.DivisionLosses : s.DivisionTies) += 1;
        ++s.DivisionGames;
    }
}

// The keys after the two chosen ones, in the order they decide.
auto TailKeys(const TeamStanding& s) {
    // Tuples compare member by member, so each key decides only when all keys before it are equal.
    return std::make_tuple(s.Percentage, s.DivisionPercentage, s.PointsScored, s.Wins, s.Losses,
                           s.Ties, s.DivisionWins, s.DivisionLosses, s.DivisionTies,
                           s.PointsAgainst, s.HighPointWeeks, s.PowerRating, s.OptimumPoints);
}

std::pair<int, int> ChosenKeys(const LeagueOptions& o, const TeamStanding& s) {
    // StandingsSort 1 ranks by points, then power rating; 2 reverses those. Any other value ranks
    // by percentage, with SecondarySort choosing points, power rating or, by default, division
    // percentage as the second key.
    switch (o.StandingsSort) {
    case 1:
        return {s.PointsScored, s.PowerRating};
    case 2:
        return {s.PowerRating, s.PointsScored};
    default:
        switch (o.SecondarySort) {
        case 1:
            return {s.Percentage, s.PointsScored};
        case 2:
            return {s.Percentage, s.PowerRating};
        default:
            return {s.Percentage, s.DivisionPercentage};
        }
    }
}

} // namespace

int WinningPercentage(int wins, int ties, int games) {
    // Ties count as half a win, in thousandths, truncated. For example, 5 wins, 1 tie and 8 games
    // give (10 + 1) * 1000 / 16 = 687.
    return games == 0 ? 0 : (2 * wins + ties) * 1000 / (2 * games);
}

TeamStanding StandingOf(const LeagueOptions& options, const LeagueSchedule& schedule,
                        const std::vector<TeamRecord>& records, int team, int lastWeek) {
    TeamStanding s;
    s.Team = team;
    const TeamRecord& record = records[std::size_t(team - 1)];
    s.TeamName = record.TeamName.trimmed();
    // Weeks past LeagueWeeks are never read, whatever lastWeek asks for.
    for (int week = 1; week <= std::min(lastWeek, LeagueWeeks); ++week) {
        const std::size_t w = std::size_t(week - 1);
        CountGame(options, schedule, team, week, 1, record.Games1[w], s);
        // A high-point week is marked by "1" on game 1 only.
        s.HighPointWeeks += record.Games1[w].HighPoints.trimmed() == u"1" ? 1 : 0;
        s.PowerRating += record.PowerRating1[w];
        if (IsWeekDoubleHeader(options, schedule, week)) {
            CountGame(options, schedule, team, week, 2, record.Games2[w], s);
            s.PowerRating += record.PowerRating2[w];
        }
    }
    s.Percentage = WinningPercentage(s.Wins, s.Ties, s.Games);
    s.DivisionPercentage = WinningPercentage(s.DivisionWins, s.DivisionTies, s.DivisionGames);
    return s;
}

bool StandsAbove(const LeagueOptions& options, const TeamStanding& a, const TeamStanding& b) {
    const auto ka = std::tuple_cat(ChosenKeys(options, a), TailKeys(a));
    const auto kb = std::tuple_cat(ChosenKeys(options, b), TailKeys(b));
    if (ka != kb) {
        // Larger keys rank higher.
        return ka > kb;
    }
    // When all keys match, the name that compares greater ranks higher: "Bears" stands above
    // "Aces".
    return a.TeamName.compare(b.TeamName) > 0;
}

std::vector<TeamStanding> StandingsOrder(const LeagueOptions& options,
                                         const LeagueSchedule& schedule,
                                         const std::vector<TeamRecord>& records, int lastWeek) {
    std::vector<TeamStanding> order;
    for (int t = 1; t <= int(records.size()); ++t) {
        order.push_back(StandingOf(options, schedule, records, t, lastWeek));
    }
    // Only teams with identical names can compare equal, and the stable sort keeps those in
    // team-number order.
    std::ranges::stable_sort(order, [&options](const TeamStanding& a, const TeamStanding& b) {
        return StandsAbove(options, a, b);
    });
    return order;
}

std::optional<std::vector<TeamStanding>> StandingsOrder(League& league, int lastWeek) {
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, MaxTeams);
    std::vector<TeamRecord> records(static_cast<std::size_t>(teams));
    for (int t = 1; t <= teams; ++t) {
        if (!league.GetRecord(t, records[std::size_t(t - 1)])) {
            return std::nullopt;
        }
    }
    return StandingsOrder(league.Options, league.Schedule, records, lastWeek);
}

QString DetermineWinLossRecord(League& league, int team, int week) {
    TeamRecord record;
    if (team < 1 || team > MaxTeams || !league.GetRecord(team, record)) {
        return {};
    }
    const LeagueOptions& o = league.Options;
    // The current week is still being played, so its results are left out.
    int last = week == o.CurrentWeek ? week - 1 : week;
    // The cap at RegularWeeks keeps playoff results out of the record.
    last = std::min({last, int(o.RegularWeeks), LeagueWeeks});
    int wins = 0;
    int losses = 0;
    int ties = 0;
    auto count = [&](const GameResult& game) {
        // Results here are trimmed and upper-cased; any text other than W, L or T adds nothing.
        const QString r = game.Result.trimmed().toUpper();
        wins += r == u"W" ? 1 : 0;
        losses += r == u"L" ? 1 : 0;
        ties += r == u"T" ? 1 : 0;
    };
    for (int w = 1; w <= last; ++w) {
        count(record.Games1[std::size_t(w - 1)]);
        if (IsWeekDoubleHeader(o, league.Schedule, w)) {
            count(record.Games2[std::size_t(w - 1)]);
        }
    }
    return QStringLiteral("(%1-%2-%3)").arg(wins).arg(losses).arg(ties);
}

} // namespace kvl
