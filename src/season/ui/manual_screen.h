/*
 * Declares the full-screen Manual Score Entry window, which types one week's statistics into a
 * ManualStatsEntry that it owns. The constructor is private, so instances come only from Create,
 * which takes the PlayerFile that the constructor does not. The private Build, Show and Leave
 * methods share the widget pointers below, each of which starts out null. Each bool Leave method
 * belongs to one kind of input box: a stat box, a scoring-play box or a misc box.
 */
#pragma once

#include "platform/ui/full_screen.h"
#include "scoring/stat_boxes.h"
#include "season/manual_entry.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Only pointers to these Qt widgets are held, so forward declarations are enough and the Qt widget
// headers stay out of every file that includes this header.
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvl {

// These are held by reference or only passed, so incomplete types suffice here.
class League;
class PlayerFile;
class Session;

// Manual Score Entry: one NFL week's statistics typed player by player, by
// fantasy team or by NFL team, with the player's points at once and his
// scoring breakdown on request. With quick score on, only each player's
// point total is asked for.
class ManualScreen : public FullScreen {
    Q_OBJECT
public:
    // Null, after its message, when no team has a player this week.
    static ManualScreen* Create(Session& session, League& league, PlayerFile& players,
                                QWidget* parent = nullptr);
    ~ManualScreen() override;

    // Dereferences without a check, so it relies on the screen being built with a non-null entry;
    // the screen keeps ownership.
    ManualStatsEntry& Entry() { return *entry_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes ownership of an entry that is already built.
    ManualScreen(Session& session, League& league, std::unique_ptr<ManualStatsEntry> entry,
                 QWidget* parent);
    void BuildSelectors();
    void BuildList(QLayout* into);
    QWidget* BuildFrame(StatFrame frame);
    void BuildDetail(QLayout* into);
    void AddField(QLineEdit* field, std::function<bool()> leave);

    ManualView View() const;
    void ViewChosen();
    void FillList();
    void RowChosen();
    void ShowSums();
    void ShowPlayer();
    void ShowDerived();
    void ShowPoints();
    bool LeaveStatBox(const StatBox& box, QLineEdit* field);
    bool LeavePlayBox(int index);
    bool LeaveMiscBox(int index);
    void CoachChosen(int result);
    void ShowBreakdown();
    void HideBreakdown();
    bool CommitFocusedField();
    bool AnyFieldModified() const;
    void MoveRow(int step);
    void Accept();

    Session& session_;
    League& league_;
    std::unique_ptr<ManualStatsEntry> entry_;
    // Both flags start false for every new screen.
    bool filling_ = false;
    bool cancelling_ = false;

    std::array<QRadioButton*, 2> select_{};
    QComboBox* teams_ = nullptr;
    QComboBox* nflTeams_ = nullptr;
    QLabel* multiplier_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* starterPoints_ = nullptr;
    QLabel* reservePoints_ = nullptr;
    QGroupBox* weekFrame_ = nullptr;
    QStackedWidget* frames_ = nullptr;
    // Keyed by StatFrame, so each frame has at most one widget.
    std::map<StatFrame, QWidget*> frameOf_;
    // Pairs each StatBox with the line edit that shows it; the boxes are held as const pointers,
    // so they must outlive the screen.
    std::vector<std::pair<const StatBox*, QLineEdit*>> statBoxes_;
    QLabel* totalAllowed_ = nullptr;
    QLabel* completion_ = nullptr;
    std::array<QRadioButton*, 3> coach_{};
    QButtonGroup* coachGroup_ = nullptr;
    QWidget* playsPanel_ = nullptr;
    // Sized by ScoringPlayCount, so an index taken by LeavePlayBox must stay below that count.
    std::array<QLineEdit*, ScoringPlayCount> plays_{};
    std::array<QLineEdit*, 3> misc_{};
    std::array<QLabel*, 3> miscLabel_{};
    QLineEdit* points_ = nullptr;
    QLabel* opponent_ = nullptr;
    QPushButton* detail_ = nullptr;
    QListWidget* detailList_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // Keyed by field, so each line edit has at most one check.
    std::map<QLineEdit*, std::function<bool()>> leaveChecks_;
};

} // namespace kvl
