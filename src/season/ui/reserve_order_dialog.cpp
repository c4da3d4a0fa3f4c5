/*
 * Lets the user reorder one game's reserves by drag and drop or with digit keys, and the dialog
 * works on its own copy of the roster. Both ways of moving end in MoveToPlace, which moves the
 * reserve in that copy, reads the order again and rebuilds the list. RunReserveOrder leaves early
 * when OpenReserveOrder returns nothing. Otherwise it runs the dialog modally and copies the
 * roster back only on OK, and only if the order changed.
 */
#include "season/ui/reserve_order_dialog.h"

#include "program/session.h"
#include "program/ui/screen_context.h"
#include "season/rosters_lineups.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvl {
namespace {

// A format only this list produces, so drags from any other source lack it and AcceptOwn refuses
// them.
const char* const kReserveMime = "application/x-korvella-reserve";

// Only reserves dragged within the list are taken.
bool AcceptOwn(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kReserveMime))) {
        event->ignore();
        return false;
    }
    // The move action is set before accepting, so the drag is shown as a move rather than a copy.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return true;
}

// The place (1..9) a digit key stands for; 0 for any other key.
int DigitPlace(const QKeyEvent* event) {
    // Ctrl or Alt with a digit gives 0, so the key goes to the normal handler.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        return 0;
    }
    const int key = event->key();
    // Qt's digit key codes are consecutive, so Key_7 minus Key_0 gives 7; Key_0 is left out,
    // because 0 means no place.
    return key >= Qt::Key_1 && key <= Qt::Key_9 ? key - Qt::Key_0 : 0;
}

// Drags within the list move a reserve; the dialog renumbers after every
// drop. Digit keys move the highlighted reserve instead of searching.
class ReserveList : public QListWidget {
public:
    ReserveList(ReserveOrderDialog* dialog, QWidget* parent)
        : QListWidget(parent), dialog_(dialog) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
    }

protected:
    QStringList mimeTypes() const override { return {QString::fromLatin1(kReserveMime)}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        if (items.isEmpty()) {
            return nullptr;
        }
        auto* mime = new QMimeData;
        // The payload is the dragged row's slot number as decimal text. Single selection leaves
        // one item, and dropEvent reads the number back with toInt.
        mime->setData(QString::fromLatin1(kReserveMime),
                      QByteArray::number(items.first()->data(Qt::UserRole).toInt()));
        return mime;
    }
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptOwn(event); }
    void dragMoveEvent(QDragMoveEvent* event) override {
        QListWidget::dragMoveEvent(event); // the drop indicator and scrolling
        AcceptOwn(event);
    }
    void dropEvent(QDropEvent* event) override {
        // The list is rebuilt from the new order, so Qt's own move is not made.
        if (!AcceptOwn(event)) {
            return;
        }
        // Set after accepting, so the drag source does not remove the original row once the drop
        // ends.
        event->setDropAction(Qt::IgnoreAction);
        // The dialog ignores a slot that is not one of its reserves.
        const int slot = event->mimeData()->data(QString::fromLatin1(kReserveMime)).toInt();
        int from = -1;
        // Searches every row for the dragged slot; from stays -1 when no row has it.
        for (int r = 0; r < count(); ++r) {
            if (item(r)->data(Qt::UserRole).toInt() == slot) {
                from = r;
            }
        }
        if (from < 0) {
            return;
        }
        const QPoint at = event->position().toPoint();
        QListWidgetItem* target = itemAt(at);
        // A drop on empty space below the rows moves the reserve to the last place.
        int to = count() - 1; // below the last reserve
        if (target) {
            const int onto = row(target);
            // The lower half of a row inserts after it, the upper half before it.
            const bool after = at.y() >= visualItemRect(target).center().y();
            const int before = after ? onto + 1 : onto; // insertion point among all rows
            // Removing the dragged row shifts later rows up by one. With from=1 and a drop on the
            // lower half of row 3, before=4 and to=3, so place 4; with from=2 and a drop on the
            // upper half of row 0, to=0, so place 1.
            to = before > from ? before - 1 : before;
        }
        // Rows count from 0 and places from 1.
        dialog_->MoveToPlace(slot, to + 1);
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Digits are caught before the base class, which would otherwise use them for keyboard
        // search.
        if (const int place = DigitPlace(event)) {
            dialog_->MoveHighlighted(place);
            return;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    ReserveOrderDialog* dialog_;
};

} // namespace

ReserveOrderDialog::ReserveOrderDialog(Session& session, const WeekRoster& roster, int game,
                                       std::function<QString(int slot)> nameOfSlot, QWidget* parent)
    : QDialog(parent), session_(session), roster_(roster), game_(game),
      nameOfSlot_(std::move(nameOfSlot)), list_(new ReserveList(this, this)) {
    setObjectName(QStringLiteral("ReserveOrder"));
    ApplyListAppearance(this, session);
    setWindowTitle(QStringLiteral("Reserve Order"));
    setModal(true);
    auto* hint = new QLabel(QStringLiteral("Drag the reserves into order, or highlight one and "
                                           "press the number of its place."),
                            this);
    hint->setWordWrap(true);
    list_->setObjectName(QStringLiteral("lstReserves"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Not auto-default, so Enter keeps triggering OK even when Cancel has focus.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // Reserves without a place come last and get one now.
    order_ = ReserveOrder(roster_, game_);
    RenumberReserves(roster_, game_, order_);
    // Highlights the first reserve; on an empty order, value(0) returns 0, which matches no listed
    // slot.
    Fill(order_.value(0));
}

const WeekRoster& ReserveOrderDialog::Roster() const {
    return roster_;
}

// Rebuilds every row from order_, storing each slot in UserRole; with no name function the rows
// have empty text.
void ReserveOrderDialog::Fill(int highlightSlot) {
    list_->clear();
    for (int slot : order_) {
        auto* item = new QListWidgetItem(nameOfSlot_ ? nameOfSlot_(slot) : QString(), list_);
        item->setData(Qt::UserRole, slot);
        if (slot == highlightSlot) {
            list_->setCurrentItem(item);
        }
    }
}

void ReserveOrderDialog::MoveToPlace(int slot, int place) {
    // Changes only the dialog's copy. The order is read back afterwards so the list shows the
    // renumbered places, and Fill keeps the moved reserve highlighted.
    MoveReserve(roster_, game_, slot, place);
    order_ = ReserveOrder(roster_, game_);
    Fill(slot);
}

void ReserveOrderDialog::MoveHighlighted(int place) {
    // With no current row a digit key does nothing.
    if (QListWidgetItem* item = list_->currentItem()) {
        MoveToPlace(item->data(Qt::UserRole).toInt(), place);
    }
}

// Digits pressed while focus is on a button reach the dialog here, so they move the highlighted
// reserve too.
void ReserveOrderDialog::keyPressEvent(QKeyEvent* event) {
    if (const int place = DigitPlace(event)) {
        MoveHighlighted(place);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool RunReserveOrder(Session& session, WeekRoster& roster, int game,
                     std::function<QString(int slot)> nameOfSlot, QWidget* parent) {
    // An empty result ends the command before any dialog is built.
    if (OpenReserveOrder(session.Prompts(), roster, game).isEmpty()) {
        return false;
    }
    ReserveOrderDialog dialog(session, roster, game, std::move(nameOfSlot), parent);
    // Cancel, or an order equal to the caller's, leaves the caller's roster untouched and returns
    // false.
    if (dialog.exec() != QDialog::Accepted || dialog.Roster() == roster) {
        return false;
    }
    roster = dialog.Roster();
    return true;
}

} // namespace kvl
