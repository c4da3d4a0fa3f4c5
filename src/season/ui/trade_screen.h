#pragma once

#include "platform/ui/full_screen.h"
#include "season/trades.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <optional>

class QLabel;
class QTreeWidget;

namespace kvl {

class League;
class PlayerFile;
class Session;

// The team list that asks for the other team of a trade; the same team is
// refused with its message. Empty when cancelled.
std::optional<int> ChooseTradePartner(Session& session, League& league, int team, QWidget* parent);

// Trade Players: both teams' rosters of the edited week; players are dragged
// from one list to the other. OK finishes the trade through the core.
class TradeScreen : public FullScreen {
    Q_OBJECT
public:
    TradeScreen(Session& session, League& league, PlayerFile& players, TradeBoard board,
                bool autoTrans, QWidget* parent = nullptr);

    // What OK did; Cancelled until OK has run.
    TradeOutcome Outcome() const;

    // What a drop does: the players with `keys` dragged out of list `side`
    // (1 or 2) onto the other list. True when any of them moved.
    bool MovePlayers(int side, const QStringList& keys);
    // The automatic-transaction dialog OK uses; the real dialog unless
    // replaced (tests put their own in its place).
    void SetAutoTransDialog(AutoTransDialog dialog);
    // OK: the trade through the core. True when the screen may close (the
    // trade was made or nothing had moved).
    bool Save();

private:
    // What a list row shows of a player.
    struct PlayerRow {
        QString Name;
        QString NflTeam;
        QString Position;
    };
    PlayerRow RowOf(const QString& key);
    void Fill(int side);

    Session& session_;
    League& league_;
    PlayerFile& players_;
    TradeBoard board_;
    TradeNames names_;
    bool autoTrans_;
    AutoTransDialog dialog_;
    TradeOutcome outcome_ = TradeOutcome::Cancelled;
    QHash<QString, PlayerRow> rows_;
    std::array<QTreeWidget*, 2> lists_{};
    std::array<QLabel*, 2> counts_{};
};

// The whole trade command from the team screen for a team whose roster is
// saved: asks for the other team, opens the Trade Players screen modally.
// True when a trade was made (the rosters must then be reloaded).
bool RunTrade(Session& session, League& league, PlayerFile& players, int team, bool autoTrans,
              QWidget* parent);

} // namespace kvl
