#pragma once

#include "league/league_options.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kvl {

class League;
class PlayerFile;
class Prompter;
struct PlayerIndexEntry;
struct RosterLines;

inline constexpr const char* TeamMaintenanceTitle = "Fantasy Team Maintenance";
inline constexpr int MaxReserves = 9;
inline constexpr int LineupPositions = LeagueOptions::Positions;
inline constexpr int TePosition = 3;
inline constexpr int WrPosition = 2;

inline constexpr const char* RosterFullMessage =
    "Roster already has maximum of 30 players. You must remove a player from the roster before "
    "you can add a new player!";

// The week whose rosters are edited: the current week, or the league's last
// week once the season has ended.
int LastLeagueWeek(const LeagueOptions& options);
int EditedWeek(const LeagueOptions& options);
// The last week whose results are history: the week before the current one,
// or the last league week once the season has ended.
int LastPlayedWeek(const LeagueOptions& options);

// The counting index of a position code (0..10), with a TE counted as WR
// under the flex option; -1 for a code outside the eleven.
int PositionIndex(QStringView position, bool flex);
// True when the league uses position `index` (its minimum or maximum is set).
bool bUsingPosition(const LeagueOptions& options, int index);

// Lineup status meanings. An empty status reads as benched.
bool IsStarterStatus(QStringView status);
bool IsInjuredStatus(QStringView status);
bool IsBenchedStatus(QStringView status);
// Every status but starter, benched and injured.
bool IsReserveStatus(QStringView status);

// The statuses of one game of a slot.
QString& LineupOf(RosterSlot& slot, int game);
const QString& LineupOf(const RosterSlot& slot, int game);
QString& RolloverOf(RosterSlot& slot, int game);

// One rostered player as the lineup check sees him.
struct LineupEntry {
    QString Position;
    QString Status;
};

struct LineupCounts {
    std::array<int, LineupPositions> Starters{};
    int Reserves = 0;
    int StarterTotal = 0;
};

LineupCounts CountLineup(const QList<LineupEntry>& entries, bool flex);

// The two orders in which a lineup's violations are looked for: the team
// toolbar looks at positions first, Update Standings at the totals first.
enum class LineupCheckOrder { PositionsFirst, TotalsFirst };

struct LineupVerdict {
    bool Legal = true;
    bool OverLimit = false;
    // Why the lineup is illegal, in the order the check met it.
    QStringList Reasons;
};

LineupVerdict CheckLineup(const LeagueOptions& options, const LineupCounts& counts,
                          LineupCheckOrder order);

// The entries of game `game` of one team in a roster table.
QList<LineupEntry> LineupEntriesOf(const RosterLines& rosters, int team, int game);

struct TeamLineupCheck {
    int Team = 0;
    LineupVerdict Verdict;
};

struct LegalLineupResult {
    // Names of the teams with illegal lineups, joined by ", ".
    QString IllegalTeams;
    bool OverLimit = false;
    QList<TeamLineupCheck> Teams; // every team examined, legal or not
    QList<int> Skipped;           // teams without a game in a playoff week
};

// Team 0 checks every team; in a playoff week teams without a game-1 slot
// that week are skipped then.
LegalLineupResult CheckLegalLineup(const LeagueOptions& options, const LeagueSchedule& schedule,
                                   const std::array<QString, MaxTeams>& teamNames,
                                   const RosterLines& rosters, int team, int game, int week,
                                   LineupCheckOrder order = LineupCheckOrder::PositionsFirst);

// The same for the open league's week, with the roster table loaded from the
// team file; empty when it could not be built (the failure was reported).
std::optional<LegalLineupResult>
CheckLegalLineup(League& league, PlayerFile& players, int team, int game, int week,
                 LineupCheckOrder order = LineupCheckOrder::PositionsFirst);

// Whether the add panel lists a player under the league's team-unit options.
bool ListedForAdding(const LeagueOptions& options, const PlayerIndexEntry& player);
// The add panel's list in name order.
std::vector<PlayerIndexEntry> PlayersForAdding(const LeagueOptions& options,
                                               const std::vector<PlayerIndexEntry>& index);

// Conference 1 is teams 1..N/2, conference 2 the rest.
int Conference(const LeagueOptions& options, int team);

// The refusal a tick of `key` meets on `team`, judged against the week's
// rosters of all teams (team t at index t - 1); empty when allowed.
std::optional<QString> AddRefusal(const LeagueOptions& options,
                                  const std::array<QString, MaxTeams>& teamNames,
                                  const std::vector<WeekRoster>& rosters, int team,
                                  const QString& key);

int FilledSlots(const WeekRoster& roster);
// Salaries in hundredths of the players on the roster.
int64_t RosterSalaryTotal(PlayerFile& players, const WeekRoster& roster);
// How far over the cap the team would be; 0 when within it or without a cap.
int64_t SalaryCapExcess(const LeagueOptions& options, int64_t currentTotal, int64_t tickedSalaries);
QString SalaryCapQuestion(int64_t excessHundredths);

// A tick in the add panel: refused when the roster has no free slot left for
// it (counting players already ticked), on a duplicate refusal, or when the
// salary-cap question is answered No. True when the tick stands.
struct AddTick {
    QString Key;
    int64_t Salary = 0; // hundredths
};
bool AcceptTick(Prompter& prompter, const LeagueOptions& options,
                const std::array<QString, MaxTeams>& teamNames,
                const std::vector<WeekRoster>& rosters, int team, const QList<AddTick>& ticked,
                const AddTick& tick, int64_t currentSalaryTotal);

// Puts a player into the first empty slot. Refuses (false, roster unchanged)
// when every slot is taken, so no player is ever overwritten.
bool AddNewPlayer(const LeagueOptions& options, WeekRoster& roster, int recordNumber);
// Empties slot `slot` (1..30).
void EmptyRosterSlot(WeekRoster& roster, int slot);
// Asks before removing; true when the slot was emptied.
bool RemovePlayer(Prompter& prompter, WeekRoster& roster, int slot, const QString& playerName);

// Slots (1..30) of the game's reserves in reserve order: by their place, a
// reserve without a place last, ties in slot order.
QList<int> ReserveOrder(const WeekRoster& roster, int game);
// Gives the reserves in `order` the places 1..n.
void RenumberReserves(WeekRoster& roster, int game, const QList<int>& order);
void RenumberReserves(WeekRoster& roster, int game);

// The roster tab's ticks. Start, Reserve and IR exclude each other; each call
// renumbers the reserves afterwards. A tenth reserve is refused with its
// message (false).
enum class LineupTick { Start, Reserve, Injured, Clear };
bool SetLineupTick(Prompter& prompter, WeekRoster& roster, int game, int slot, LineupTick tick);
// The lineup tab: drop onto the reserves at `place` (1-based position in the
// reserve order). A tenth reserve is refused like a tick.
bool DropOnReserves(Prompter& prompter, WeekRoster& roster, int game, int slot, int place);
// The reserve-order digit key: moves the reserve to `place`; ignored beyond
// the number of reserves.
void MoveReserve(WeekRoster& roster, int game, int slot, int place);

// The reserve-order command is offered only when reserves break ties by
// sudden death (alone or after the reserve total).
bool ReserveOrderOffered(const LeagueOptions& options);
// The reserves the reserve-order list shows; without any, their message and
// an empty list.
QList<int> OpenReserveOrder(Prompter& prompter, const WeekRoster& roster, int game);

// Benches every starter and reserve of the game; injured players stay.
void ClearLineup(WeekRoster& roster, int game);
bool ClearLineupCommand(Prompter& prompter, WeekRoster& roster, int game);
// Copies all 30 statuses of `fromGame` to the other game.
void CopyLineup(WeekRoster& roster, int fromGame);
bool CopyLineupCommand(Prompter& prompter, WeekRoster& roster, int fromGame);

// What OK writes: the edited record with game 1's statuses copied into game 2
// when the league uses the same lineup for both games.
void ApplySaveRules(const LeagueOptions& options, int week, TeamRecord& team);
// Writes the edited record after the save rules; a team without a name is
// refused with its message.
bool SaveTeam(League& league, int team, TeamRecord edited, int week);

// The week's rosters of every team of the league; empty when a record could
// not be read.
std::optional<std::vector<WeekRoster>> ReadWeekRosters(League& league, int week);

} // namespace kvl
