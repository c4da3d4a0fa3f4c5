#pragma once

#include "platform/ui/full_screen.h"

namespace kvl {

class League;
class Session;

// Transaction Entry: every team's transactions and prepay deposit, one team
// shown at a time (cmbTeams). OK rewrites the transaction file and every
// deposit.
class TransactionScreen : public FullScreen {
    Q_OBJECT
public:
    // Opens on `team` (1..N). Null when the transaction file or a team's
    // deposit could not be read (already reported).
    static TransactionScreen* Create(Session& session, League& league, int team,
                                     QWidget* parent = nullptr);
};

} // namespace kvl
