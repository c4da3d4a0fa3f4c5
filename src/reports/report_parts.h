#pragma once

#include "nfl/player_record.h"
#include "platform/report/document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace kvl {

class League;
class PlayerFile;
struct LeagueOptions;
struct TeamRecord;
struct ReportRun;

// Pieces every report procedure writes with.
namespace report {

inline constexpr int NoTeam = 0;

// The league's teams, 0 to 16.
int TeamsOf(const LeagueOptions& o);
bool IsTeam(const LeagueOptions& o, int team);
// " 5": how a number follows a word in a title.
QString WeekText(int week);
// The NFL label of a league week ("Week 3"); empty outside 1-21.
QString LabelOf(const LeagueOptions& o, int week);

// A column format as the report layout gives it; the engine has no use for
// the "!" mark.
QString Format(const char* format);
// "Player|Team|Pos" as the header's cells.
QStringList Header(const char* header);
ReportRow Row(const QStringList& cells, bool emphasis = false);
ReportRow Spanning(const QStringList& cells, const QList<int>& spans, bool emphasis);
QString TwoDecimals(double value);

// One game of a week: team numbers, LeagueSchedule::Bye for a bye, NoTeam
// for nobody.
struct WeekGame {
    int Game = 1;
    int Visitor = NoTeam;
    int Home = NoTeam;
};
// The games of (week, game) in slot order. A week whose game-1 slots hold
// nobody (a points league has no regular-week schedule) lists every team
// alone, in team order, where `alone` asks for it.
QList<WeekGame> GamesOf(const League& league, int week, int game, bool alone = true);

// Every team's record, team 1 first; none when one cannot be read.
std::optional<std::vector<TeamRecord>> ReadRecords(League& league);

// Asks about illegal lineups of one game; false when the commissioner says
// No. An unreadable roster table asks nothing.
bool LineupsAccepted(ReportRun& run, int week, int game, const QString& prefix);

// The players of one report, each read once however many rosters or picks
// name him; a key the player file does not hold reads as empty.
class PlayerCache {
public:
    explicit PlayerCache(PlayerFile& players) : players_(players) {}
    const std::optional<PlayerRecord>& Find(int key);

private:
    PlayerFile& players_;
    std::map<int, std::optional<PlayerRecord>> cache_;
};

} // namespace report
} // namespace kvl
