#pragma once

#include "platform/ui/full_screen.h"

class QLineEdit;

namespace kvl {

class PlayerFile;
class Session;

// Initialize NFL Player Salaries: one amount written into every player of
// the player file.
class SalariesScreen : public FullScreen {
    Q_OBJECT
public:
    SalariesScreen(Session& session, PlayerFile& players, QWidget* parent = nullptr);

    // OK: writes the typed salary into every player. False when the entry
    // was refused or a write failed; the screen then stays open.
    bool Run();

private:
    Session& session_;
    PlayerFile& players_;
    QLineEdit* salary_;
};

} // namespace kvl
