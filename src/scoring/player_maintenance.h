#pragma once

#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/prompter.h"
#include "scoring/stat_boxes.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace kvl {

class League;
class Session;
struct RosterLines;

inline constexpr const char* PlayersTitle = "NFL Player Maintenance";
inline constexpr const char* PlayersModule = "Players";

inline constexpr const char* NoPlayersPresentMessage =
    "There are no NFL players present! Please use Load NFL File to initialize the NFL Player "
    "file.";
inline constexpr const char* HighlightToEditMessage =
    "Please highlight a player to be edited first.";
inline constexpr const char* IdTakenMessage =
    "This ID is already assigned to another player! Enter a unique ID.";
inline constexpr const char* IdRangeMessage =
    "Invalid entry - the player ID must be a number from 1 to 99999.";
inline constexpr const char* PlayerIdTitle = "Player ID";
inline constexpr const char* IllegalSalaryMessage = "Illegal entry for salary!";
inline constexpr const char* IllegalSalaryTitle = "Invalid Entry";
inline constexpr const char* NameRequiredMessage = "Player name is required!";
inline constexpr const char* DuplicatePlayerMessage =
    "There already is a player set up with the same name, NFL team code and position!";
inline constexpr const char* DefenseTotalMessage =
    "This field can't be edited - it is only a total of rush and pass yardage allowed.";
inline constexpr const char* HighlightToDeleteMessage =
    "Please highlight a player to be deleted first.";
inline constexpr const char* DeletePlayerTitle = "Delete Player";
inline constexpr const char* TeamUnitDeleteMessage =
    "Sorry, team positions can not be deleted! Only actual players can be deleted.";
inline constexpr const char* RosteredDeleteMessage =
    "This player is on a fantasy team's roster, either for the current week or a previous week "
    "and can't be deleted!";
inline constexpr const char* NotOnRosterText = "Player is currently not on a fantasy roster.";

// A refused step: the message, its title (empty for the screen's title) and
// icon.
struct Refusal {
    QString Text;
    QString Title;
    MessageIcon Icon = MessageIcon::None;
};

// ---- The player's boxes ----------------------------------------------------------

// Leaving the id box: the numeric value of the text, "" for 0 or no number,
// otherwise five digits with leading zeros ("123" -> "00123").
struct IdEntry {
    std::optional<Refusal> Refused;
    QString Id;
};
// `idOnEntry` is what the box held when it was entered; the check against the
// other players runs only for a changed id, and never for an empty one.
IdEntry EnterPlayerId(const PlayerFile& players, QStringView typed, const QString& idOnEntry,
                      const QString& ownRecordKey);
// True when another index entry than `ownRecordKey` has this non-empty id.
bool IdTakenByAnother(const PlayerFile& players, const QString& id, const QString& ownRecordKey);

// The salary box: empty is 0; "0.29" is 29 hundredths exactly; the box's own
// display ("1,234.56") reads back as it was. Empty when it is not an amount
// or the hundredths would not fit.
std::optional<int32_t> ParseSalary(QStringView text);
// Hundredths in "#,##0.00".
QString SalaryText(int32_t hundredths);

// ---- Positions and units ---------------------------------------------------------

// The position combo's two lists.
QStringList PlayerPositionEntries();
QStringList UnitPositionEntries();
// The position code of a combo entry ("K  - Kicker" -> "K ").
QString PositionOfEntry(const QString& entry);
// The entry of a position code, empty when the list has none.
QString PositionEntry(const QString& position);
// Whether a code (two characters) is one of the individual players'.
bool IsPlayerPosition(const QString& position);
// The team combo's entry of a code: code, " - ", name.
QStringList TeamEntries();

// DT, TO and ST, and the QB, kicker, RB and WR units (their id begins with
// "Q", "K", "R" or "W" at those positions): their id, team and position
// stay as they are.
bool IsTeamUnit(const QString& playerId, const QString& position);
// A unit by the first letter of its id, as the delete rule knows them.
bool IsUnitIdForDelete(const QString& playerId);
// Positions whose players are rolled up into their team's unit.
bool RollsUpIntoUnit(const QString& position);

// ---- Weeks -----------------------------------------------------------------------

// The NFL week the week scroll starts on: that of the league's current week,
// 21 once the season is over (week 99), 1 when no league is open.
int MaintenanceStartWeek(const League* league);
// The last league week whose rosters count for the delete rule: the current
// week, never above 21.
int RosterCheckLastWeek(int currentWeek);

// A new player as Add makes him: no id or name, QB, the first team, every
// week cleared as a QB's (never as the unit shown before).
PlayerRecord NewPlayerRecord(int32_t salary, bool injuredReserve);

// The week's frame boxes of a position, in the maintenance screen's order.
const StatBox* MaintenanceBox(StatFrame frame, int stat);

// ---- Saving and deleting ---------------------------------------------------------

// What OK in the player frame did.
struct SaveResult {
    bool Saved = false;
    std::optional<Refusal> Refused;
    // The control that takes the cursor after a refusal ("txtName").
    QString Focus;
    QString RecordKey;
};

// Saves a player: the name check, the unit id for DT/ST/TO, the id check, the
// duplicate check for a new player (on the index, so the figures in `record`
// stay as typed), the add or update, DataChanged. After saving an individual
// QB, RB, WR, TE or kicker, his team's unit is re-totalled for NFL weeks 1 to
// 21, and so is the unit he was in before a team or position change.
// `before` is the record as it was read (empty for a new player).
SaveResult SavePlayer(Session& session, PlayerFile& players, PlayerRecord record,
                      const std::optional<PlayerRecord>& before);

// The delete rules before the question: a unit, or a player on a roster of
// the open league in any week from 1 to the current week (at most 21).
// `league` is null when no league is open.
std::optional<Refusal> CheckDelete(League* league, const PlayerIndexEntry& entry);
bool OnAnyRoster(League& league, const QString& recordKey, int lastWeek);
QString DeleteQuestion(const QString& name);
// Reads and deletes the record; DataChanged is set. A refusal when the read
// or the delete failed.
std::optional<Refusal> DeletePlayerRecord(Session& session, PlayerFile& players,
                                          const QString& recordKey);

// "Player is currently on team(s): A, B" or the not-on-a-roster text, from
// the roster table of the current week.
QString RosterTeamsText(const RosterLines& rosters, const League& league, const QString& recordKey);

// "Bye Week: 9  Nov. 6th" for a team's code, or empty for FA.
QString ByeWeekLabel(const Session& session, const QString& teamCode, int startWeekOffset);

} // namespace kvl
