/*
 * Shared building blocks for the draft screens: named buttons, header-click sorting for tree
 * lists, a dialog class whose Enter key presses the focused button, presses OK, or moves focus,
 * depending on EnterKeyMode, a close row for panels that only show something, prefix search over a
 * list's first column, and the modal Manual Player Entry dialog. Dialog buttons are made with
 * auto-default off, so Enter is left to DraftPanel::keyPressEvent. Each panel registers its OK
 * button through SetOk so that handler can find it.
 */
#include "draft/ui/draft_widgets.h"

#include "nfl/nfl_tables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace kvl {

// The object name is the control's name as the screens' comments list it (for example
// cmdManualOK); the caption is read as UTF-8, the name as Latin-1.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A click on a header sorts by that column, a second click on it reverses
// the order; the header has already turned its indicator when it reports
// the click.
void SortOnHeaderClicks(QTreeWidget* list) {
    QHeaderView* header = list->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Sorting happens through sortItems on each click rather than through setSortingEnabled, so
    // rows added later keep their insertion order until the next header click; the list is the
    // connection's context, so the lambda goes away with it.
    QObject::connect(header, &QHeaderView::sectionClicked, list, [list, header](int column) {
        list->sortItems(column, header->sortIndicatorOrder());
    });
}

// A dialog of the draft: Esc cancels, and Enter presses OK or moves on like
// Tab as EnterKeyMode says (Enter on a button presses that button).
DraftPanel::DraftPanel(QWidget* parent, const char* name, const QString& title, int enterKeyMode)
    : QDialog(parent), enterKeyMode_(enterKeyMode) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
}

// Keys other than Return and Enter, Esc among them, go to QDialog, whose Esc handling rejects the
// dialog.
void DraftPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A focused button takes precedence over the mode: Enter presses it, as Space would.
    if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
        button->click();
    } else if (enterKeyMode_ == 1 && ok_ != nullptr && ok_->isEnabled()) {
        ok_->click();
    } else {
        focusNextChild();
    }
}

QPushButton* DialogButton(QDialog* dialog, const char* name, const char* caption) {
    auto* b = Button(dialog, name, caption);
    b->setAutoDefault(false);
    return b;
}

// The OK button at the foot of a panel that only shows something.
void AddCloseRow(DraftPanel& dialog, QBoxLayout* layout, const char* name) {
    // SetOk makes this the button Enter presses in mode 1; accept closes the dialog with an
    // accepted result.
    auto* ok = DialogButton(&dialog, name, "OK");
    dialog.SetOk(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
}

// Only column 0 is compared, as a case-insensitive prefix, and rows are scanned in their current
// order, so after a header sort the first match follows that sort. For example, "sm" selects the
// first row starting with Sm, SM or sm.
void SearchList(QTreeWidget* list, const QString& text) {
    if (text.isEmpty()) {
        list->clearSelection();
        return;
    }
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(0).startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentItem(item);
            list->scrollToItem(item);
            return;
        }
    }
    // With no match the current selection is left as it was.
    QApplication::beep();
}

std::optional<int> RunManualEntryDialog(
    QWidget* parent, int enterKeyMode, const QStringList& positions,
    const std::function<std::optional<int>(const QString& name, const QString& team,
                                           const QString& position)>& add) {
    DraftPanel dialog(parent, "frmManual", QStringLiteral("Manual Player Entry"), enterKeyMode);
    auto* form = new QGridLayout(&dialog);
    auto* name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("txtManualName"));
    name->setMaxLength(20);
    auto* team = new QComboBox(&dialog);
    team->setObjectName(QStringLiteral("cboManualTeam"));
    // The team list comes from the NFL table with its padding trimmed; add receives the chosen
    // text, not its index.
    for (int i = 0; i < NflTeamEntries; ++i) {
        team->addItem(NflTeamTable(i).trimmed());
    }
    auto* position = new QComboBox(&dialog);
    position->setObjectName(QStringLiteral("cboManualPos"));
    position->addItems(positions);
    // The & in each caption marks its mnemonic, and the buddy makes Alt plus that letter focus the
    // matching field.
    const auto label = [&dialog](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), &dialog);
        l->setBuddy(buddy);
        return l;
    };
    form->addWidget(label("&Name:", name), 0, 0);
    form->addWidget(name, 0, 1);
    form->addWidget(label("NFL &Team:", team), 1, 0);
    form->addWidget(team, 1, 1);
    form->addWidget(label("&Position:", position), 2, 0);
    form->addWidget(position, 2, 1);
    auto* ok = DialogButton(&dialog, "cmdManualOK", "OK");
    auto* cancel = DialogButton(&dialog, "cmdManualCancel", "Cancel");
    dialog.SetOk(ok);
    // Set by the OK handler; it stays empty after Cancel or Esc, and after an add that returned
    // nothing.
    std::optional<int> added;
    // Locals are captured by reference, which holds because exec below returns only after the
    // dialog closes. A key from add accepts the dialog; an empty result keeps the dialog open so
    // the entry can be changed.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        added = add(name->text(), team->currentText(), position->currentText());
        if (added) {
            dialog.accept();
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    form->addLayout(row, 3, 0, 1, 2);
    // The width is the larger of 380 pixels and the layout's hint.
    dialog.resize(std::max(380, dialog.sizeHint().width()), dialog.sizeHint().height());
    name->setFocus();
    dialog.exec();
    return added;
}

} // namespace kvl
