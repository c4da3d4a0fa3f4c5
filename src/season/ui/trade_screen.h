#pragma once

#include "platform/ui/full_screen.h"
#include "season/trades.h"

#include <optional>

namespace kvl {

class League;
class PlayerFile;
class Session;

// The team list that asks for the other team of a trade; the same team is
// refused with its message. Empty when cancelled.
std::optional<int> ChooseTradePartner(Session& session, League& league, int team,
                                      QWidget* parent);

// Trade Players: both teams' rosters of the edited week; players are dragged
// from one list to the other. OK finishes the trade through the core.
class TradeScreen : public FullScreen {
    Q_OBJECT
public:
    TradeScreen(Session& session, League& league, PlayerFile& players, TradeBoard board,
                bool autoTrans, QWidget* parent = nullptr);

    // What OK did; Cancelled until OK has run.
    TradeOutcome Outcome() const;
};

// The whole trade command from the team screen for a team whose roster is
// saved: asks for the other team, opens the Trade Players screen modally.
// True when a trade was made (the rosters must then be reloaded).
bool RunTrade(Session& session, League& league, PlayerFile& players, int team, bool autoTrans,
              QWidget* parent);

} // namespace kvl
