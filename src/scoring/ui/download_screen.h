#pragma once

#include "platform/progress.h"
#include "platform/ui/full_screen.h"
#include "scoring/stats_download.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace kvl {

class League;
class Session;

// "Download Stats" fetches one NFL week's four stats files; "Download Player
// Roster" the master roster files. The transfer runs off the window's thread
// so the window stays responsive; Cancel stops it.
class DownloadScreen : public FullScreen {
    Q_OBJECT
public:
    DownloadScreen(ScreenContext context, Session& session, const League* league,
                   const QString& caption, QWidget* parent = nullptr);

    bool RosterMode() const { return roster_; }
    int Week() const { return week_; }
    // Set when a stats download completed.
    bool Downloaded() const { return result_.Downloaded; }
    // Roster mode: the user's answer to the refresh question.
    bool RefreshWanted() const { return refreshWanted_; }
    bool Busy() const { return busy_; }
    const StatsDownloadResult& Result() const { return result_; }
    // The saved offensive stats file of the week (statistics mode).
    QString SavedOffensiveFile() const;

    // The status line is fetched once the screen shows; tests call it direct.
    void LoadStatusLine();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetWeek(int week);
    void DownloadNow();
    void ShowProgress(qint64 done, qint64 total, const QString& step);
    void Finish();

    Session& session_;
    bool roster_;
    int week_ = 1;
    bool busy_ = false;
    bool statusLoaded_ = false;
    bool refreshWanted_ = false;
    StatsDownloadResult result_;
    Progress* progress_ = nullptr;

    QLabel* message_;
    QScrollBar* weekScroll_;
    QLabel* weekLabel_;
    QLabel* status_;
    QProgressBar* bar_;
    QLabel* step_;
    QPushButton* download_;
    QPushButton* cancel_;
};

// "Stats User Name and Password": the user name goes to the settings file,
// the password to the secret store only.
class PasswordScreen : public FullScreen {
    Q_OBJECT
public:
    PasswordScreen(ScreenContext context, Session& session, QWidget* parent = nullptr);

private:
    bool Save();

    Session& session_;
    QLineEdit* user_;
    QLineEdit* password_;
};

} // namespace kvl
