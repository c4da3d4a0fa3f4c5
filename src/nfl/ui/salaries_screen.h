#pragma once

#include "platform/ui/full_screen.h"

namespace kvl {

class PlayerFile;
class Session;

// Initialize NFL Player Salaries: one amount written into every player of
// the player file.
class SalariesScreen : public FullScreen {
    Q_OBJECT
public:
    SalariesScreen(Session& session, PlayerFile& players, QWidget* parent = nullptr);
};

} // namespace kvl
