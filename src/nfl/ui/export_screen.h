#pragma once

#include "platform/ui/full_screen.h"

#include <array>

class QLabel;
class QProgressBar;
class QRadioButton;
class QScrollBar;

namespace kvl {

class PlayerFile;
class Session;

// "Reset NFL Player Stats" and "Export NFL Player Stats": one NFL week (or,
// for the reset, every week) of every player cleared, or written to a text
// file.
class ExportScreen : public FullScreen {
    Q_OBJECT
public:
    enum class Mode { Reset, Export };

    // `startWeek`: the NFL week of the open league's current week, or 1.
    ExportScreen(Session& session, PlayerFile& players, Mode mode, int startWeek,
                 QWidget* parent = nullptr);

    int Week() const;
    // OK: true when the reset or export ran to its end.
    bool Run();

private:
    void ShowWeekLabel();

    Session& session_;
    PlayerFile& players_;
    Mode mode_;
    QScrollBar* week_;
    QLabel* weekLabel_;
    std::array<QRadioButton*, 2> resetChoice_{};
    QProgressBar* progress_;
};

} // namespace kvl
