#pragma once

#include "app/session.h"

#include <QLabel>
#include <QMainWindow>

namespace kvl {

// The program's home window. It grows its command buttons, menus and status
// panels as the operations behind them are built.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);

    // Shows the open league (or that none is open) in the left status panel.
    void ShowLeagueStatus(const QString& text);

private:
    Session& session_;
    QLabel* leagueStatus_;
};

} // namespace kvl
