#pragma once

#include "league/team_record.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QListWidget;

namespace kvl {

class Session;

// The reserve order of one game: the reserves sorted by their place;
// dragging reorders them, a digit key 1..9 moves the highlighted reserve to
// that place. Every change renumbers the places 1..n.
class ReserveOrderDialog : public QDialog {
    Q_OBJECT
public:
    // `nameOfSlot` gives the text a slot (1..30) is listed with.
    ReserveOrderDialog(Session& session, const WeekRoster& roster, int game,
                       std::function<QString(int slot)> nameOfSlot, QWidget* parent);

    // The roster with the reserves as ordered now.
    const WeekRoster& Roster() const;

    // The slots of the reserves in their order.
    const QList<int>& Order() const { return order_; }
    // Moves the reserve of `slot` to `place` (1..n; anything else is
    // ignored) and renumbers; the moved reserve stays highlighted.
    void MoveToPlace(int slot, int place);
    // A digit key: moves the highlighted reserve to that place.
    void MoveHighlighted(int place);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill(int highlightSlot);

    Session& session_;
    WeekRoster roster_;
    int game_;
    std::function<QString(int slot)> nameOfSlot_;
    QList<int> order_;
    QListWidget* list_;
};

// Runs the command: without reserves their message and nothing else;
// otherwise the dialog, and on OK the new order is written into `roster`.
// True when the order was changed.
bool RunReserveOrder(Session& session, WeekRoster& roster, int game,
                     std::function<QString(int slot)> nameOfSlot, QWidget* parent);

} // namespace kvl
