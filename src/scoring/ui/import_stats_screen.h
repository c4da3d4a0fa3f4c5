#pragma once

#include "platform/progress.h"
#include "platform/ui/full_screen.h"
#include "scoring/stats_import.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kvl {

class League;
class PlayerFile;
class Session;

// "Import NFL Stats": shows the week about to be imported, runs the import
// on OK with a progress bar and status line, then shows the counts and the
// players that were added. Cancel (or Esc) during the run stops it between
// lines.
class ImportStatsScreen : public FullScreen {
    Q_OBJECT
public:
    ImportStatsScreen(ScreenContext context, Session& session, PlayerFile& players, League* league,
                      StatsFileSet files, QWidget* parent = nullptr);

    // The whole command: refuses without an open league, asks for the CO
    // file through the prompter and checks it, then opens the screen over
    // the main window. Null when the command stopped before the screen.
    static ImportStatsScreen* Open(ScreenContext context, Session& session, PlayerFile& players,
                                   League* league, QWidget* mainWindow);

    // The same after the file dialog, with a chosen CO file (the saved file
    // of a download): the week question, then the screen.
    static ImportStatsScreen* OpenWithFile(ScreenContext context, Session& session,
                                           PlayerFile& players, League& league,
                                           const QString& coPath, QWidget* mainWindow);

    const StatsImportResult& Result() const { return result_; }
    bool Running() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RunImport();
    void ShowProgress(qint64 done, qint64 total, const QString& status);

    Session& session_;
    PlayerFile& players_;
    League* league_;
    StatsFileSet files_;
    StatsImportResult result_;
    Progress* progress_ = nullptr;
    bool running_ = false;

    QLabel* currentWeek_;
    QCheckBox* clearWeek_;
    QProgressBar* bar_;
    QLabel* status_;
    QLabel* updated_;
    QLabel* added_;
    QListWidget* addedList_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace kvl
