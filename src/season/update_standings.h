#pragma once

#include "league/multi_league_run.h"
#include "nfl/player_record.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kvl {

class League;
class PlayerFile;
class PointsCalculator;
class Session;

inline constexpr const char* UpdateStandingsTitle = "Update Standings";

// A player's fantasy points of one league week: the number and the text the
// calculation gives for it.
struct PlayerWeekPoints {
    int Points = 0;
    QString Text;
};

// Scores `player` for league week `week` with this league's extra points of
// the roster slot (as text). Injected so that the games can be played on
// invented points.
using WeekPointsProvider =
    std::function<PlayerWeekPoints(const PlayerRecord& player, int week, const QString& extra)>;

// The real provider: the league's scoring tables through the calculator,
// which must outlive the provider.
WeekPointsProvider CalculatorPoints(PointsCalculator& calculator);

enum class UpdateStandingsResult {
    Updated, // results, rosters and options written
    Stopped, // a message stopped the run; no file was touched
    Failed,  // a read or write failed (reported)
};

// Closes the open league's current week: checks schedule and lineups,
// scores every rostered player, plays the games, stores results, optimum
// points and power ratings, copies rosters to the next week and advances the
// week. Everything is computed before anything is written, so each stop
// leaves the files as they were.
UpdateStandingsResult UpdateStandings(League& league, PlayerFile& players,
                                      const WeekPointsProvider& points);

// The same with the league's own scoring tables and the program settings.
UpdateStandingsResult UpdateStandings(League& league, PlayerFile& players);

// The confirmation asked before any league is updated, for week `week`.
QString UpdateStandingsQuestion(int week);

// Updates each picked league whose current week is `processingWeek`; the
// others get the mismatch warning. The league that was open is opened again.
LeagueRunOutcome UpdatePickedLeagues(Session& session, League& league, PlayerFile& players,
                                     const QList<ChosenLeague>& picked, int processingWeek,
                                     const std::function<void(const QString&)>& status);

// Chooses the leagues of a multi-league run; empty when cancelled.
using LeaguePicker = std::function<std::optional<QList<ChosenLeague>>()>;

// The main window's Update Standings: end-of-season check, the question,
// the single league or the multi-league loop with its messages, and the
// copy of the player file to NFLROSTR.BKP. True when standings were updated
// for at least one league.
bool UpdateStandingsCommand(Session& session, League& league, PlayerFile& players,
                            const LeaguePicker& pick,
                            const std::function<void(const QString&)>& status);

} // namespace kvl
