/*
 * Totals a team's year-to-date record from its stored weekly results: wins, losses and ties with
 * their division splits, points for and against, optimum points, power ratings, high-point weeks
 * and efficiency. The remaining functions are small editing helpers. They cycle or accept a typed
 * W/L/T result, parse a 16-bit whole number, and set a week's optimum points on both games after
 * checking it against points scored.
 */
#include "season/ytd.h"

#include "platform/prompter.h"
#include "season/rosters_lineups.h"

#include <cmath>

namespace kvl {
namespace {

// Team numbers are 1-based indices into TeamDivision; with no divisions or a number out of range
// the game never counts as a division game.
bool SameDivision(const LeagueOptions& options, int team, int opponent) {
    if (options.DivisionCount <= 0 || team < 1 || team > MaxTeams || opponent < 1 ||
        opponent > std::min<int>(options.NumberOfTeams, MaxTeams)) {
        return false;
    }
    return options.TeamDivision[std::size_t(team - 1)] ==
           options.TeamDivision[std::size_t(opponent - 1)];
}

// Only a one-letter W, L or T is tallied, its position in "WLT" choosing the counter (so "L" gives
// 1, Losses); a blank or other result still adds points, optimum and power rating.
void CountGame(const GameResult& game, int powerRating, bool division, YtdFigures& ytd) {
    const QString result = game.Result.trimmed();
    int* tally[3] = {&ytd.Wins, &ytd.Losses, &ytd.Ties};
    int* divisionTally[3] = {&ytd.DivisionWins, &ytd.DivisionLosses, &ytd.DivisionTies};
    const qsizetype kind = QStringLiteral("WLT").indexOf(result);
    if (result.size() == 1 && kind >= 0) {
        ++*tally[kind];
        if (division) {
            ++*divisionTally[kind];
        }
    }
    ytd.PointsScored += game.PointsScored;
    ytd.PointsAgainst += game.PointsAgainst;
    ytd.OptimumPoints += game.OptimumPoints;
    ytd.PowerRating += powerRating;
}

} // namespace

QString YtdFigures::EfficiencyText() const {
    return Efficiency ? QString::number(*Efficiency) + QStringLiteral("% Efficiency") : QString();
}

YtdFigures AccumulateYTD(const LeagueOptions& options, const LeagueSchedule& schedule,
                         const TeamRecord& record, int team, int lastWeek) {
    YtdFigures ytd;
    // Weeks past the regular season or the record arrays are never counted, e.g. lastWeek 15 with
    // 13 regular weeks stops at week 13.
    const int last = std::min({lastWeek, int(options.RegularWeeks), LeagueWeeks});
    for (int week = 1; week <= last; ++week) {
        const std::size_t w = std::size_t(week - 1);
        const GameResult& first = record.Games1[w];
        CountGame(
            first, record.PowerRating1[w],
            SameDivision(options, team, FindMatchup(options, schedule, team, week, 1).Opponent),
            ytd);
        // High-point weeks are read from game 1 only.
        if (first.HighPoints.trimmed() == u"1") {
            ++ytd.HighPointWeeks;
        }
        // The second game's slot is counted only in double-header weeks.
        if (IsWeekDoubleHeader(options, schedule, week)) {
            CountGame(
                record.Games2[w], record.PowerRating2[w],
                SameDivision(options, team, FindMatchup(options, schedule, team, week, 2).Opponent),
                ytd);
        }
    }
    // Efficiency stays empty below one optimum point, so there is no division by zero; 95 scored
    // of 120 optimum gives 79.17, shown as 79.
    if (ytd.OptimumPoints >= 1) {
        // Rounded as the system's CInt does: halves to the even number.
        ytd.Efficiency = int(std::nearbyint(double(ytd.PointsScored) / ytd.OptimumPoints * 100.0));
    }
    return ytd;
}

YtdFigures AccumulateYTD(const LeagueOptions& options, const LeagueSchedule& schedule,
                         const TeamRecord& record, int team) {
    return AccumulateYTD(options, schedule, record, team, LastPlayedWeek(options));
}

// Anything but W or L, blank included, becomes W, so repeated calls cycle W, L, T, W.
QString NextResult(QStringView result) {
    const QStringView r = result.trimmed();
    if (r == u"W") {
        return QStringLiteral("L");
    }
    if (r == u"L") {
        return QStringLiteral("T");
    }
    return QStringLiteral("W");
}

std::optional<QString> TypedResult(QChar key) {
    const QChar upper = key.toUpper();
    if (upper == u'W' || upper == u'L' || upper == u'T') {
        return QString(upper);
    }
    return std::nullopt;
}

// Surrounding spaces are ignored; empty or non-numeric text, or a value outside int16_t, gives
// nullopt.
std::optional<int16_t> WholeNumber(QStringView text) {
    const QStringView t = text.trimmed();
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok || value < INT16_MIN || value > INT16_MAX) {
        return std::nullopt;
    }
    return int16_t(value);
}

// Checked only against game 1's points scored, yet written to both games; an out-of-range week
// returns false without a message.
bool SetOptimumPoints(Prompter& prompter, TeamRecord& record, int week, int16_t optimum) {
    if (week < 1 || week > LeagueWeeks) {
        return false;
    }
    const std::size_t w = std::size_t(week - 1);
    if (optimum < record.Games1[w].PointsScored) {
        prompter.Show(QStringLiteral("Optimum points can't be less than points scored!"),
                      QStringLiteral("Optimum Points"), MessageIcon::Warning);
        return false;
    }
    record.Games1[w].OptimumPoints = optimum;
    record.Games2[w].OptimumPoints = optimum;
    return true;
}

} // namespace kvl
