#pragma once

#include "league/team_record.h"
#include "season/transactions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvl {

class League;
class PlayerFile;
class Prompter;

inline constexpr const char* TradeModule = "Trade";
inline constexpr const char* NoPlayersToTradeMessage =
    "Wait a minute!  This team doesn't have any players to trade!";
inline constexpr const char* SameTeamTradeMessage = "Please select a different team to trade with!";
inline constexpr const char* SaveBeforeTradeQuestion =
    "In order to perform a trade, the current team's roster must be saved with the changes made so "
    "far. Save changes now and continue with the trade?";
inline constexpr const char* SelectOtherTeamPrompt = "Select other team to trade players with.";
inline constexpr const char* ReloadingRostersText = "Now reloading team rosters - please wait...";
inline constexpr const char* AlreadyOnTeamMessage = "This player is already on this team!";

QString TradeTitle(const QString& leagueName);

// One player in a trade list: his slot as it stood on the team he came from.
struct TradePlayer {
    RosterSlot Slot;
    int FromTeam = 0;
};

// The two lists of the trade screen. Players move from one list to the
// other; a player moved back is where he started.
struct TradeBoard {
    int Team1 = 0;
    int Team2 = 0;
    int Week = 0;
    QString LeagueName;
    QList<TradePlayer> List1;
    QList<TradePlayer> List2;

    QList<TradePlayer>& ListOf(int side) { return side == 1 ? List1 : List2; }
    const QList<TradePlayer>& ListOf(int side) const { return side == 1 ? List1 : List2; }
    // Moves the player with this key from list `side` (1 or 2) to the other
    // list; false when that list does not hold him.
    // A player the other list already holds (leagues with duplicates) is
    // refused with its message.
    bool Move(Prompter& prompter, int side, const QString& key);
    // The keys now on `side` that came from the other team.
    QStringList Received(int side) const;
    bool NothingMoved() const { return Received(1).isEmpty() && Received(2).isEmpty(); }
};

// Opens the trade between two teams for the edited week: the refusals for a
// team without players and for the same team twice. Empty when refused or a
// record could not be read.
std::optional<TradeBoard> StartTrade(League& league, int team1, int team2);

// What the trade's OK did.
enum class TradeOutcome { Refused, Cancelled, NothingMoved, Done };

struct TradeNames {
    // Player name of a key, as the player file stores it ("Last,First").
    std::function<QString(const QString& key)> Name;
    // Salary in hundredths of a key.
    std::function<int64_t(const QString& key)> Salary;
};
TradeNames PlayerFileNames(PlayerFile& players);

// The transaction texts of a trade, for the team on `side`.
QString TradeTransactionText(const TradeBoard& board, int side, const QString& otherTeamName,
                             const TradeNames& names);
// Both teams pay the default amount times the larger of the two counts.
int64_t TradeTransactionAmount(int64_t defaultAmount, const TradeBoard& board);

// The trade's OK: the roster size check, the duplicate check, the salary cap
// questions, then both records written and, with `autoTrans`, one
// transaction per team through `dialog`.
TradeOutcome FinishTrade(League& league, const TradeBoard& board, const TradeNames& names,
                         bool autoTrans, const AutoTransDialog& dialog);

} // namespace kvl
