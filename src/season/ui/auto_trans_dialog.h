#pragma once

#include "season/transactions.h"

class QWidget;

namespace kvl {

class Session;

// The "Auto Generated Transaction" dialog: the team, the editable text, the
// amount, the prepay balance and the paid tick. True when closed with OK
// (the transaction then holds what was entered); Cancel creates nothing.
bool RunAutoTransDialog(Session& session, AutoTransaction& transaction, QWidget* parent);

// The dialog as the core's automatic-transaction calls take it.
AutoTransDialog AutoTransDialogFor(Session& session, QWidget* parent);

} // namespace kvl
