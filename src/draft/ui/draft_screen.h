#pragma once

#include "draft/draft_run.h"
#include "draft/pick_clock.h"
#include "platform/ui/full_screen.h"

#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPoint;
class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvl {

class League;
class PlayerFile;
class Session;

// The draft's dialogs on the screen: the skip dialog "Skip Pick for Owner"
// (frmSkip: optSkip0..optSkip2, cmdSkipOK), the team panel (frmTeam:
// lblTeamPrompt, lstTeams, cmdTeamOK, cmdTeamCancel), the resume panel
// (frmResume: scrRound, scrPick, lblResumeRound, lblResumePick, cmdResumeOK,
// cmdResumeCancel) and the trade panel (frmTrade: lblTrade1, lblTrade2,
// lstTrade1, lstTrade2, lblTradeStatus, cmdPerformTrade, cmdDoneTrading).
// Enter in them follows EnterKeyMode; Esc cancels.
class DraftDialogs : public DraftChooser {
public:
    DraftDialogs(QWidget* parent, int enterKeyMode, const League& league)
        : parent_(parent), enterKeyMode_(enterKeyMode), league_(league) {}
    int SkipChoice(int preselected) override;
    std::optional<int> ChooseTeam(const QString& prompt) override;
    std::optional<PickPlace> ResumePoint(PickPlace stored) override;
    void TradePanel(DraftRun& run, int first, int second) override;

private:
    QWidget* parent_;
    int enterKeyMode_;
    const League& league_;
};

// Start/Resume Draft. Controls: the draft panel's txtPick, lstRoster (its
// right-click menu mnuBye), lstTeamRoster, lstPicks, txtLineup0..txtLineup10,
// lblRound, lblPick, fraTeam (the on-clock team's list and counters), lblOnDeck, lblLastPick,
// picClock, cmdSkip, cmdReverse, cmdTrade, cmdViewTeam, cmdPicks, cmdManual, cmdResetTimer,
// cmdTimer, cmdDraftEsc; the team view frmViewTeam (fraViewTeam, lstViewTeam,
// lblCapLine, cmdViewOK); the prior picks frmPriorPicks (lstPriorPicks,
// lblPicksHint, cmdPicksOK); Manual Player Entry frmManual (txtManualName,
// cboManualTeam, cboManualPos, cmdManualOK, cmdManualCancel); and the
// dialogs of DraftDialogs.
class DraftScreen : public FullScreen {
    Q_OBJECT
public:
    // Empty when the draft cannot open (the reason was shown).
    static DraftScreen* Create(Session& session, League& league, PlayerFile& players,
                               DraftChooser* chooser = nullptr);
    ~DraftScreen() override;

    // One second of the pick clock; the screen's timer calls it, tests too.
    void Tick();
    const PickClock& Clock() const { return clock_; }
    DraftRun& Run() { return *run_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DraftScreen(Session& session, League& league, PlayerFile& players, DraftChooser* chooser);
    void BuildDraftPanel();
    void BuildWaitingPanel();
    void ShowDraftPanel();
    void DisplayRoundInfo();
    void FillAvailable();
    void FillPrior();
    void ShowClock();
    void PickRow(QTreeWidgetItem* item);
    void Search(const QString& text);
    void Skip(bool expired);
    void StopDraft();
    void TradePicks();
    void ViewTeam();
    void ViewPriorPicks();
    void ManualEntry();
    void ShowByeMenu(const QPoint& position);
    void FillTeamRoster();
    void AskResume();
    void RestartClock();

    Session& session_;
    League& league_;
    std::unique_ptr<DraftDialogs> ownChooser_;
    std::unique_ptr<DraftRun> run_;
    PickClock clock_;
    QTimer* timer_;
    bool closing_ = false;
    QStackedWidget* panels_;
    QLineEdit* search_ = nullptr;
    QTreeWidget* available_ = nullptr;
    QListWidget* teamRoster_ = nullptr;
    QTreeWidget* prior_ = nullptr;
    std::array<QLineEdit*, 11> counters_{};
    QLabel* round_ = nullptr;
    QLabel* pick_ = nullptr;
    QGroupBox* team_ = nullptr;
    QLabel* onDeck_ = nullptr;
    QLabel* lastPick_ = nullptr;
    QLabel* clockLabel_ = nullptr;
    QPushButton* reverse_ = nullptr;
    QPushButton* timerButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
};

} // namespace kvl
