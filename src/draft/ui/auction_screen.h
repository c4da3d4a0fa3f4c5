#pragma once

#include "draft/auction_run.h"
#include "platform/ui/full_screen.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvl {

class League;
class PlayerFile;
class Session;

// Start/Resume Draft for an auction. Controls: txtPick, lstRoster (its
// right-click menu mnuBye), txtBidAmount, lstTeams (Team, Drafted,
// Remaining; right-click shows frmViewTeam: fraViewTeam, lstViewTeam,
// fraPositions with txtLineup0..txtLineup10, cmdViewOK), lblHint,
// lblRemaining, lblLastPick, lstPicks, cmdReverse, cmdManual, cmdPicks
// (frmPriorPicks: lstPriorPicks, cmdPicksOK), cmdDraftEsc, and Manual
// Player Entry.
class AuctionScreen : public FullScreen {
    Q_OBJECT
public:
    // Empty when the auction cannot open (the reason was shown).
    static AuctionScreen* Create(Session& session, League& league, PlayerFile& players);
    ~AuctionScreen() override;

    AuctionRun& Run() { return *run_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AuctionScreen(Session& session, League& league, PlayerFile& players);
    void Build();
    void DisplayRoundInfo();
    void FillAvailable();
    void FillTeams();
    void FillPrior();
    void SellTo(QTreeWidgetItem* teamItem);
    void ViewTeam(const QPoint& position);
    void ViewPriorPicks();
    void ManualEntry();
    void ShowByeMenu(const QPoint& position);
    void Suspend();
    void CloseAfterRun();

    League& league_;
    std::unique_ptr<AuctionRun> run_;
    bool closing_ = false;
    // The bid box refused its text on leaving; the click that left it does
    // not say so a second time.
    bool bidRefused_ = false;
    QLineEdit* search_ = nullptr;
    QTreeWidget* available_ = nullptr;
    QLineEdit* bid_ = nullptr;
    QTreeWidget* teams_ = nullptr;
    QTreeWidget* prior_ = nullptr;
    QLabel* remaining_ = nullptr;
    QLabel* lastPick_ = nullptr;
    QPushButton* reverse_ = nullptr;
};

} // namespace kvl
