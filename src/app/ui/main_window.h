#pragma once

#include "platform/progress.h"
#include "platform/ui/screen_registry.h"
#include "program/session.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QPixmap;

namespace kvl {

inline constexpr const char* kNoLeagueAtStart = "(no league currently open)";

class FullScreen;
class WallpaperPanel;
class League;
class PlayerFile;

// The program's home: fourteen command buttons, the menus and two status
// panels. Every operation starts here; the window checks what a group of
// commands needs (an open league, a season not over) before it runs one.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Session& session, League& league, QWidget* parent = nullptr);

    QPushButton* CommandButton(int index) const { return buttons_.at(std::size_t(index)); }
    // Menu item `index` of a menu ("File", "League", "Draft", "Setup",
    // "Scoring", "DraftReports", "Reports", "NFL", "Help"); null for a
    // separator or an index the menu lacks.
    QAction* MenuItem(const QString& menu, int index) const;
    QMenu* Menu(const QString& menu) const;

    // The status panels and the League Maint. menu follow the open league.
    void RefreshLeagueState();
    // File menu items 7-16 from the recent leagues.
    void RebuildRecentMenu();
    // Returns all command buttons to their normal look.
    void ResetButtons();

    // Shows a full-size screen in the main window's place; when it closes the
    // main window comes back where it was, its status panels refreshed, and
    // the screen is deleted.
    void OpenScreen(FullScreen* screen);

    // The screens the commands open.
    void SetScreens(const ScreenRegistry* screens) { screens_ = screens; }
    // The steps of New League that open screens: the options, then for a
    // fresh league the schedule and the scoring tables. True when completed.
    bool GuidedSetup(League& league, bool freshLeague);

    // A progress callback that shows how far a long run is in the left status
    // panel; the panel is given back its text by RefreshLeagueState.
    Progress::Callback LeagueStatusProgress(const QString& label);

    // Opens a registered screen; says so when it is not part of this version.
    bool OpenNamedScreen(const QString& name, const QString& caption,
                         const ScreenRequest& request = {});

    // The NFL player file the NFL Info. commands work on.
    void SetPlayerFile(PlayerFile* players) { players_ = players; }

    // Runs the update check now (the program schedules it 500 ms after start).
    void CheckForNewerVersion();

    // Opens the most recent league at start-up when the settings ask for it.
    void OpenLastLeague();
    // After the settings are read: the wallpaper, tips, the Show Tips mark,
    // recent leagues.
    void ApplySettings();
    // Shows the Wallpaper setting's picture behind the buttons.
    void ApplyWallpaper();
    const QPixmap& Wallpaper() const;
    // Ends without the closing steps (no reminder, no settings written).
    void CloseWithoutSaving();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct MenuEntry {
        int Index;
        const char* Caption;
        QKeySequence Shortcut;
        std::function<void()> Run;
    };
    QMenu* AddMenu(QMenu* parent, const QString& key, const QString& title,
                   const std::vector<MenuEntry>& entries);
    void PlaceSubmenu(const QString& parentKey, int index, QMenu* submenu);
    void BuildButtons();
    void BuildMenus();
    void OnButton(int index);

    // Commands.
    void OpenLeagueCommand();
    void NewLeagueCommand();
    void DeleteLeagueCommand();
    void OpenRecent(int index);
    void ToggleShowTips();
    void RestoreDefaultScreen();
    void CheckForUpdate();
    void ShowAbout();
    void ShowHelpPage(const QString& page);
    void LeagueMaintItem(int item, const QString& caption);
    // The roster export of the open league, its progress in the week panel.
    void ExportWebPages();
    void SetupItem(int item, const QString& caption);
    void DraftItem(int item, const QString& caption);
    void ReportsItem(int item, const QString& caption);
    // True when the program folder has the file; otherwise shows the message.
    bool NeedsFile(const char* fileName, const char* message, const char* title);
    void ResetMessageTitle();
    void NotAvailable(const QString& caption);
    // Backup Data and Restore Data, run through their registered actions.
    void RunDataAction(const QString& action, const QString& caption);
    void LoadPlayers();
    void RefreshPlayers();
    // Runs a registered action; says the command is missing when it is.
    bool RunAction(const QString& name, const QString& caption);
    void DownloadStats();
    // A progress callback that shows how far a long run is in the right
    // status panel and keeps the window responsive.
    Progress StatusProgress(const QString& label);
    void ApplyTips(bool on);

    Session& session_;
    League& league_;
    PlayerFile* players_ = nullptr;
    const ScreenRegistry* screens_ = nullptr;
    std::array<QPushButton*, 14> buttons_{};
    WallpaperPanel* wallpaper_ = nullptr;
    QLabel* leagueStatus_;
    QLabel* weekStatus_;
    std::map<QString, QMenu*> menus_;
    std::map<QString, std::map<int, QAction*>> items_;
    bool closeQuietly_ = false;
    bool leagueHasBeenOpen_ = false;
};

} // namespace kvl
