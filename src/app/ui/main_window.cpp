#include "app/ui/main_window.h"

#include <QStatusBar>

namespace kvl {

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent), session_(session), leagueStatus_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(ProductTitle));
    leagueStatus_->setObjectName(QStringLiteral("lblLeagueStatus"));
    statusBar()->addWidget(leagueStatus_, 1);
    ShowLeagueStatus(QStringLiteral("(no league currently open)"));
    resize(960, 640);
}

void MainWindow::ShowLeagueStatus(const QString& text) {
    leagueStatus_->setText(text);
}

} // namespace kvl
