#pragma once

#include "league/league_options.h"
#include "league/schedule_draft.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kvl {

class Session;

inline constexpr const char* DefaultScheduleFileName = "KVLSCHED.DAT";
inline constexpr const char* ScheduleTitle = "Schedule Maintenance";

// The league weeks the schedule screen offers: 1 to 21 less the weeks before
// the league's starting NFL week.
int ScheduleWeekCount(const LeagueOptions& options);
// True for weeks after the regular season.
bool IsPlayoffWeek(const LeagueOptions& options, int week);

// Reads the default schedules' text: finds the header for `teams` (one
// carrying DIVISION when `divisionHeaderOnly`) and fills game 1 of weeks
// 1, 2, ... from the week lines that follow. Only pairs 1..teams/2 are filled
// and only team numbers 1..teams are taken. The weeks read, or empty when no
// header was found.
std::optional<int> ReadDefaultSchedule(const QStringList& lines, int teams, bool divisionHeaderOnly,
                                       LeagueSchedule& schedule);

// The Default Schedule command: its questions, the file, the messages.
// True when the schedule was loaded (the screen shows week 1, changed).
bool LoadDefaultSchedule(Session& session, const LeagueOptions& options, LeagueSchedule& schedule);

// Copy Week: asks for the target week and copies the displayed game's 16
// slots there. True when it copied.
bool CopyWeekCommand(Session& session, LeagueSchedule& schedule, int game, int displayedWeek);
// Clear Week: the displayed game's slots and lines of the week.
void ClearWeek(LeagueOptions& options, LeagueSchedule& schedule, int game, int week);
// Clear All Weeks, after asking. True when it cleared.
bool ClearAllWeeks(Session& session, LeagueOptions& options, LeagueSchedule& schedule);

// Puts a team (or the bye, -1) into a slot of the displayed week and game.
// A bye against a bye is refused with its message. False when refused or
// the slot, week, game or team is out of range.
bool PlaceTeam(Session& session, const LeagueOptions& options, LeagueSchedule& schedule, int game,
               int week, int slot, int team);
// Empties a slot.
void EmptySlot(LeagueSchedule& schedule, int game, int week, int slot);
// The league's teams (1..N) not placed in the week and game.
QList<int> UnplacedTeams(const LeagueOptions& options, const LeagueSchedule& schedule, int game,
                         int week);
// A slot panel's caption: "3. Name", "3.  BYE" or "3.".
QString SlotCaption(int slot, int team, const QString& teamName);

} // namespace kvl
