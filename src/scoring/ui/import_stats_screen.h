#pragma once

#include "platform/progress.h"
#include "platform/ui/full_screen.h"
#include "scoring/stats_import.h"

#include <memory>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTemporaryDir;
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
//
// Its second choice, "Open play-by-play data (CSV)", takes the three open
// data exports and a week instead of the four statistics files: OK converts
// them into a folder of the screen's own and imports the result the same
// way.
class ImportStatsScreen : public FullScreen {
    Q_OBJECT
public:
    // `files` empty (no CO file) opens the screen on the open data choice,
    // with `playByPlay` in its first picker.
    ImportStatsScreen(ScreenContext context, Session& session, PlayerFile& players, League* league,
                      StatsFileSet files, QWidget* parent = nullptr,
                      const QString& playByPlay = {});
    ~ImportStatsScreen() override;

    // The whole command: refuses without an open league, asks for the CO
    // file through the prompter and checks it, then opens the screen over
    // the main window. A comma-separated file chosen there (the dialog's
    // "All Files") opens the screen on the open data choice instead. Null
    // when the command stopped before the screen.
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
    QLineEdit* AddPicker(QGridLayout* grid, int row, const QString& label, const char* name,
                         const char* button, const QString& title);
    void ShowChoice();
    // Converts the chosen exports; false (after the message) when the
    // import must not run.
    bool ConvertOpenData();
    void RunImport();
    void ShowProgress(qint64 done, qint64 total, const QString& status);

    Session& session_;
    PlayerFile& players_;
    League* league_;
    StatsFileSet files_;
    StatsImportResult result_;
    Progress* progress_ = nullptr;
    bool running_ = false;

    std::unique_ptr<QTemporaryDir> converted_;

    QLabel* currentWeek_;
    QRadioButton* statsFiles_;
    QRadioButton* openData_;
    QGroupBox* openDataBox_;
    QLineEdit* playByPlay_;
    QLineEdit* playerStats_;
    QLineEdit* rosters_;
    QSpinBox* week_;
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
