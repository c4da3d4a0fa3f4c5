#pragma once

#include "platform/ui/full_screen.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kvl {

class League;
class Session;

// View/Modify Draft Rounds. Controls: scrlRound, lblRound, cboPick0..
// cboPick15 (labelled "1." to "16.", the first N shown), cmdAutoCalc,
// cmdReversePrior, cmdClearRound, cmdOK, cmdCancel.
class DraftRoundsScreen : public FullScreen {
    Q_OBJECT
public:
    DraftRoundsScreen(Session& session, League& league, QWidget* parent = nullptr);

    bool Save();

protected:
    void DiscardChanges() override;

private:
    void ShowRound(int round);

    Session& session_;
    League& league_;
    int teams_ = 0;
    int rounds_ = 0;
    bool filling_ = false;
    QScrollBar* round_;
    QLabel* roundLabel_;
    std::array<QComboBox*, 16> picks_{};
    QPushButton* reversePrior_;
};

} // namespace kvl
