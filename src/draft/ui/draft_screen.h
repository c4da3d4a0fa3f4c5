#pragma once

#include "draft/draft_run.h"
#include "draft/pick_clock.h"
#include "platform/ui/full_screen.h"

#include <QPointer>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvl {

class League;
class PlayerFile;
class Session;

// The skip dialog "Skip Pick for Owner" as a modal dialog of the screen.
class SkipDialogChooser : public DraftChooser {
public:
    explicit SkipDialogChooser(QWidget* parent) : parent_(parent) {}
    int SkipChoice(int preselected) override;

private:
    QWidget* parent_;
};

// Start/Resume Draft. Controls: the draft panel's txtPick, lstRoster,
// lstTeamRoster, lstPicks, txtLineup0..txtLineup10, lblRound, lblPick,
// lblTeam, lblOnDeck, lblLastPick, picClock, cmdSkip, cmdReverse,
// cmdTrade, cmdResetTimer, cmdTimer, cmdDraftEsc; the trade panel frmTrade
// with cboTeam1, cboTeam2, lstTrade1, lstTrade2, cmdPerformTrade,
// cmdDoneTrading; the resume panel's scrRound,
// scrPick, lblResumeRound, lblResumePick, cmdResumeOK, cmdResumeCancel; the
// skip dialog's optSkip0..optSkip2 and cmdSkipOK.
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
    void BuildResumePanel();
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

    Session& session_;
    League& league_;
    std::unique_ptr<SkipDialogChooser> ownChooser_;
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
    QLabel* team_ = nullptr;
    QLabel* onDeck_ = nullptr;
    QLabel* lastPick_ = nullptr;
    QLabel* clockLabel_ = nullptr;
    QPushButton* reverse_ = nullptr;
    QPushButton* timerButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QScrollBar* resumeRound_ = nullptr;
    QScrollBar* resumePick_ = nullptr;
};

} // namespace kvl
