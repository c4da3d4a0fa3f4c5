#pragma once

#include "league/team_record.h"

#include <QDialog>
#include <QString>

#include <functional>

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
};

// Runs the command: without reserves their message and nothing else;
// otherwise the dialog, and on OK the new order is written into `roster`.
// True when the order was changed.
bool RunReserveOrder(Session& session, WeekRoster& roster, int game,
                     std::function<QString(int slot)> nameOfSlot, QWidget* parent);

} // namespace kvl
