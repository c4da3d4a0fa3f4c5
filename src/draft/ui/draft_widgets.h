#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QBoxLayout;
class QPushButton;
class QTreeWidget;

namespace kvl {

// What the draft screens share: the key kept in each player row, the
// position counters' captions, buttons, the header sort of their lists,
// their dialogs, the search box and the Manual Player Entry dialog.
inline constexpr int KeyRole = Qt::UserRole;
inline constexpr const char* kPositionLabels[] = {"QB", "RB", "WR", "TE", "K", "DT",
                                                  "TO", "ST", "DL", "LB", "DB"};

QPushButton* Button(QWidget* parent, const char* name, const char* caption);

// A click on a header sorts by that column, a second click on it reverses
// the order.
void SortOnHeaderClicks(QTreeWidget* list);

// A dialog of the draft: Esc cancels, and Enter presses OK or moves on like
// Tab as EnterKeyMode says (Enter on a button presses that button).
class DraftPanel : public QDialog {
public:
    DraftPanel(QWidget* parent, const char* name, const QString& title, int enterKeyMode);
    void SetOk(QPushButton* ok) { ok_ = ok; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int enterKeyMode_;
    QPushButton* ok_ = nullptr;
};

QPushButton* DialogButton(QDialog* dialog, const char* name, const char* caption);

// The OK button at the foot of a panel that only shows something.
void AddCloseRow(DraftPanel& dialog, QBoxLayout* layout, const char* name);

// The search box's typing: an empty text clears the selection, otherwise the
// first row whose name begins with it is selected, or the box beeps.
void SearchList(QTreeWidget* list, const QString& text);

// Manual Player Entry (frmManual: txtManualName, cboManualTeam, cboManualPos,
// cmdManualOK, cmdManualCancel). `add` is OK's work: the new player's key,
// or empty to stay in the dialog. The key added; empty on Cancel.
std::optional<int> RunManualEntryDialog(
    QWidget* parent, int enterKeyMode, const QStringList& positions,
    const std::function<std::optional<int>(const QString& name, const QString& team,
                                           const QString& position)>& add);

} // namespace kvl
