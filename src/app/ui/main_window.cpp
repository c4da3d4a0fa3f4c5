/*
 * Builds the program's main window: fourteen command buttons on a wallpaper panel, a menu bar, and
 * two status-bar labels that show the open league and its current week. BuildMenus registers every
 * menu and item in two maps keyed by menu name and item number, and everything else finds actions
 * through MenuItem and Menu. The buttons usually trigger the matching menu action. Most commands
 * first check that a league is open and then open a named screen from screens_. When a screen
 * closes, the league state, button looks and wallpaper are refreshed. Closing the window asks
 * about a backup, saves the window geometry and settings, and closes the league.
 */
#include "app/ui/main_window.h"

#include "app/ui/help_viewer.h"
#include "app/ui/league_chooser.h"
#include "draft/restore_from_draft.h"
#include "league/backup_reminder.h"
#include "league/league.h"
#include "league/league_checks.h"
#include "league/new_league.h"
#include "nfl/master_roster.h"
#include "nfl/player_file.h"
#include "platform/ui/full_screen.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/wallpaper_panel.h"
#include "program/program_sounds.h"
#include "program/recent_leagues.h"
#include "reports/web_export.h"
#include "season/update_standings.h"
#include "updater/version_check.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

#include <QtConcurrent/QtConcurrentRun>
#include <set>

namespace kvl {
namespace {

// Caption keeps its '&' accelerator marker; Tip is kept on the button as a property so that
// ApplyTips can set or clear the tooltip later.
struct ButtonSpec {
    const char* Caption;
    const char* Tip;
};

// The fourteen command buttons, by index.
constexpr ButtonSpec kButtons[14] = {
    {"&Open League", "Open an existing  league"},
    {"Le&ague Options", "Edits options that are unique to the current league"},
    {"Scoring Rules", "Edit scoring rules "},
    {"&Draft", "Conduct Draft"},
    {"&Schedule", "Edit the schedule for the current league"},
    {"Team &Maintenance", "Team rosters / starting lineups"},
    {"&Transactions", "Enter / view transactions (trades/pickups/etc.)"},
    {"Manual Stats &Entry", "Manual entry of stats"},
    {"Do&wnload Stats", "Download weekly stats "},
    {"&Import Stats", "Import weekly stats "},
    {"&Update Standings", "Update (calculate) standings"},
    {"NFL Pla&yer Maintenance", "Add/edit/delete NFL player information"},
    {"Re&ports", "Print / view reports"},
    {"Exit", "Terminate program"},
};

// Resting text colour of a command button; the hover colour below replaces it while the pointer is
// over the button.
const QString kNavy = QStringLiteral("color: #000080;");
const QString kBlue = QStringLiteral("color: #0000ff;");
// Window geometry is stored in twips; dividing by 15 gives pixels, so a width of 9600 twips
// becomes 640 pixels.
constexpr int kTwipsPerPixel = 15;
// The six scoring table screens, in the order of the Scoring Tables menu.
constexpr const char* kScoringScreens[6] = {"ScoringOffensePlayer", "ScoringOffenseTeam",
                                            "ScoringDefensePlayer", "ScoringDefenseTeam",
                                            "ScoringSpecialTeams",  "ScoringKicking"};
// Site address used by the Help menu link, the About box and the background version check.
constexpr const char* kWebSite = "https://korvella.net";

// Drops the accelerator markers so a menu caption can serve as a plain message caption: "Re&align
// Teams" becomes "Realign Teams".
QString Plain(const char* caption) {
    return QString::fromLatin1(caption).remove(u'&');
}

} // namespace

// The order is required: RefreshLeagueState reaches the Draft menu's first item and ApplyTips
// walks buttons_, so both buttons and menus must exist before those calls. The league label takes
// three parts of the status-bar width and the week label two.
MainWindow::MainWindow(Session& session, League& league, QWidget* parent)
    : QMainWindow(parent), session_(session), league_(league), leagueStatus_(new QLabel(this)),
      weekStatus_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(ProductTitle));
    leagueStatus_->setObjectName(QStringLiteral("pnlMsg0"));
    weekStatus_->setObjectName(QStringLiteral("pnlMsg1"));
    statusBar()->addWidget(leagueStatus_, 3);
    statusBar()->addWidget(weekStatus_, 2);
    leagueStatus_->setText(QString::fromLatin1(kNoLeagueAtStart));
    BuildButtons();
    BuildMenus();
    RefreshLeagueState();
    ApplyTips(session_.Settings.ShowTips);
    resize(640, 480); // 9600 x 7200 twips
}

// Places the buttons in a two-column grid, filled row by row: button 5 goes to row 2, column 1,
// and Exit (13) ends up at row 6, column 1. The window filters each button's events so that
// hovering can change its look.
void MainWindow::BuildButtons() {
    auto* panel = new WallpaperPanel(this);
    panel->setObjectName(QStringLiteral("pnlButtons"));
    wallpaper_ = panel;
    auto* grid = new QGridLayout(panel);
    for (int i = 0; i < 14; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kButtons[i].Caption), panel);
        button->setObjectName(QStringLiteral("cmdMenu%1").arg(i));
        button->setProperty("kvlTip", QString::fromLatin1(kButtons[i].Tip));
        button->setFlat(true);
        button->setStyleSheet(kNavy);
        button->setMinimumHeight(40);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { OnButton(i); });
        grid->addWidget(button, i / 2, i % 2);
        buttons_[std::size_t(i)] = button;
    }
    setCentralWidget(panel);
}

// Builds one menu from entries that must come in ascending Index order. Any gap is filled with
// separators, so each item number equals the action's position in the menu. For example, entries
// at 2 and then 5 add separators at 3 and 4. Each action is recorded under items_[key][Index]. A
// menu that has a parent is created but not inserted; PlaceSubmenu puts it in place later.
QMenu* MainWindow::AddMenu(QMenu* parent, const QString& key, const QString& title,
                           const std::vector<MenuEntry>& entries) {
    // A submenu is placed later, at its item number in its parent.
    QMenu* menu = parent ? new QMenu(title, parent) : menuBar()->addMenu(title);
    menu->setObjectName(QStringLiteral("mnu") + key);
    menus_[key] = menu;
    // next is the first item number not yet filled. Out-of-order entries would get no separators,
    // and positions would no longer match item numbers.
    int next = 0;
    for (const MenuEntry& e : entries) {
        for (; next < e.Index; ++next) {
            menu->addSeparator();
        }
        next = e.Index + 1;
        // A null caption holds the place of a submenu.
        QAction* action = menu->addAction(e.Caption ? QString::fromLatin1(e.Caption) : QString());
        action->setObjectName(QStringLiteral("mnu%1%2").arg(key).arg(e.Index));
        if (!e.Shortcut.isEmpty()) {
            action->setShortcut(e.Shortcut);
        }
        if (e.Run) {
            connect(action, &QAction::triggered, this, [this, run = e.Run] {
                // A command that titled its messages leaves no title behind.
                ResetMessageTitle();
                run();
            });
        }
        items_[key][e.Index] = action;
    }
    return menu;
}

// Swaps the empty placeholder action for the submenu at the same position. It then records the
// submenu's own action under that item number, so MenuItem still finds the slot. The parent key
// and index must already exist, because both pointers are used without a check.
void MainWindow::PlaceSubmenu(const QString& parentKey, int index, QMenu* submenu) {
    QAction* placeholder = MenuItem(parentKey, index);
    QMenu* parent = Menu(parentKey);
    parent->insertMenu(placeholder, submenu);
    parent->removeAction(placeholder);
    placeholder->deleteLater();
    items_[parentKey][index] = submenu->menuAction();
}

// Returns null for an unknown menu or item number. Callers that use the result directly rely on
// BuildMenus having created that exact key and index.
QAction* MainWindow::MenuItem(const QString& menu, int index) const {
    auto m = items_.find(menu);
    if (m == items_.end()) {
        return nullptr;
    }
    auto it = m->second.find(index);
    return it == m->second.end() ? nullptr : it->second;
}

QMenu* MainWindow::Menu(const QString& menu) const {
    auto it = menus_.find(menu);
    return it == menus_.end() ? nullptr : it->second;
}

// The File menu has fixed items at 0–2, 5 and 18–26. It holds ten recent-league slots at 7–16, and
// the gaps become separators, one of which is item 17.
void MainWindow::BuildMenus() {
    std::vector<MenuEntry> file = {
        {0, "&Open League", {}, [this] { OpenLeagueCommand(); }},
        {1, "&New League", {}, [this] { NewLeagueCommand(); }},
        {2, "&Delete League", {}, [this] { DeleteLeagueCommand(); }},
        {5, "&Show Tips", {}, [this] { ToggleShowTips(); }},
    };
    // The recent slots start with no caption and are hidden or labelled by RebuildRecentMenu.
    for (int i = 0; i < 10; ++i) {
        file.push_back({7 + i, "", {}, [this, i] { OpenRecent(i); }});
    }
    const std::vector<MenuEntry> fileRest = {
        {18, "&Restore Default Screen Size/Position", {}, [this] { RestoreDefaultScreen(); }},
        {20, "&Backup Data", QKeySequence(QStringLiteral("Ctrl+B")),
         [this] { RunDataAction(QStringLiteral("BackupData"), QStringLiteral("Backup Data")); }},
        {21, "Res&tore Data", QKeySequence(QStringLiteral("Ctrl+R")),
         [this] { RunDataAction(QStringLiteral("RestoreData"), QStringLiteral("Restore Data")); }},
        {23,
         "&User Preferences",
         {},
         [this] {
             OpenNamedScreen(QStringLiteral("Preferences"), QStringLiteral("User Preferences"));
         }},
        {24, "System O&ptions", QKeySequence(QStringLiteral("Ctrl+O")),
         [this] {
             OpenNamedScreen(QStringLiteral("SystemOptions"), QStringLiteral("System Options"));
         }},
        {26, "E&xit       Alt-F4", {}, [this] { close(); }},
    };
    // The two lists are joined before AddMenu so that the whole File menu stays in one ascending
    // sequence.
    file.insert(file.end(), fileRest.begin(), fileRest.end());
    QMenu* fileMenu = AddMenu(nullptr, QStringLiteral("File"), QStringLiteral("&File"), file);
    // Show Tips is a check item whose state mirrors the ShowTips setting, which is also written
    // back by ToggleShowTips.
    MenuItem(QStringLiteral("File"), 5)->setCheckable(true);
    MenuItem(QStringLiteral("File"), 5)->setChecked(session_.Settings.ShowTips);
    // Item 17, the separator under the recent leagues, is shown with them.
    fileMenu->actions().at(17)->setObjectName(QStringLiteral("mnuFile17"));
    // AddMenu records only the entries' actions, so this separator is registered by hand;
    // RebuildRecentMenu then finds it through MenuItem.
    items_[QStringLiteral("File")][17] = fileMenu->actions().at(17);

    // Each generated command passes its plain caption along, so "not available" and other messages
    // use the menu wording without the '&'.
    auto leagueItem = [this](int item, const char* caption) {
        return MenuEntry{
            item, caption, {}, [this, item, caption] { LeagueMaintItem(item, Plain(caption)); }};
    };
    QMenu* leagueMenu = AddMenu(
        nullptr, QStringLiteral("League"), QStringLiteral("&League Maint."),
        {
            {0, "&Team Maintenance...", QKeySequence(QStringLiteral("Ctrl+T")),
             [this] { LeagueMaintItem(0, QStringLiteral("Team Maintenance")); }},
            leagueItem(1, "&Manual Stats Entry"),
            leagueItem(2, "&Update Standings"),
            leagueItem(3, "T&ransactions"),
            {5, "E&xport Roster\\Lineup (web pages)", QKeySequence(QStringLiteral("Ctrl+X")),
             [this] { LeagueMaintItem(5, QStringLiteral("Export Roster\\Lineup (web pages)")); }},
            {7, "Send &Email", QKeySequence(QStringLiteral("Ctrl+E")),
             [this] { LeagueMaintItem(7, QStringLiteral("Send Email")); }},
            leagueItem(9, "&Clear For New Season"),
            leagueItem(10, "Re&align Teams"),
            {12, nullptr, {}, {}},
            {14, nullptr, {}, {}},
            leagueItem(16, "&FTP Upload"),
        });
    // The Draft and Setup submenus stand at items 12 and 14.
    auto draftItem = [this](int item, const char* caption) {
        return MenuEntry{
            item, caption, {}, [this, item, caption] { DraftItem(item, Plain(caption)); }};
    };
    QMenu* draftMenu = AddMenu(leagueMenu, QStringLiteral("Draft"), QStringLiteral("&Draft"),
                               {draftItem(0, "&Start/Resume Draft"),
                                draftItem(1, "&View/Modify Draft Rounds"),
                                {2, nullptr, {}, {}},
                                draftItem(4, "Draft &Options")});
    // Draft reports open the general Reports screen at 8 + item, which matches Draft Work Sheets
    // (8) and Draft Summary (9) in the Reports menu.
    auto draftReport = [this](int item, const char* caption) {
        return MenuEntry{item, caption, {}, [this, item, caption] {
                             if (CheckLeagueOpen(session_, league_, CommandGroup::LeagueMaint)) {
                                 OpenNamedScreen(QStringLiteral("Reports"), Plain(caption),
                                                 ScreenRequest{8 + item, false});
                             }
                         }};
    };
    QMenu* draftReports =
        AddMenu(draftMenu, QStringLiteral("DraftReports"), QStringLiteral("&Reports"),
                {draftReport(0, "&Draft Worksheets"), draftReport(1, "Draft &Summary")});
    // Inner submenus are placed before their parents: Draft Reports goes into Draft, and Scoring
    // goes into Setup. Then Draft and Setup go into League Maint. at its placeholder items 12 and
    // 14.
    PlaceSubmenu(QStringLiteral("Draft"), 2, draftReports);

    auto setupItem = [this](int item, const char* caption) {
        return MenuEntry{
            item, caption, {}, [this, item, caption] { SetupItem(item, Plain(caption)); }};
    };
    QMenu* setupMenu =
        AddMenu(leagueMenu, QStringLiteral("Setup"), QStringLiteral("&Setup"),
                {{0, nullptr, {}, {}}, setupItem(1, "S&chedule"), setupItem(2, "&Options")});
    // The item number indexes kScoringScreens, so menu order and screen table order must stay
    // aligned.
    auto scoringItem = [this](int item, const char* caption) {
        return MenuEntry{item, caption, {}, [this, item, caption] {
                             if (CheckLeagueOpen(session_, league_, CommandGroup::LeagueMaint)) {
                                 OpenNamedScreen(QString::fromLatin1(kScoringScreens[item]),
                                                 Plain(caption));
                             }
                         }};
    };
    QMenu* scoring =
        AddMenu(setupMenu, QStringLiteral("Scoring"), QStringLiteral("&Scoring Tables"),
                {scoringItem(0, "Offense (Player)"), scoringItem(1, "Offense (Team)"),
                 scoringItem(2, "Defense (Player)"), scoringItem(3, "Defense (Team)"),
                 scoringItem(4, "Special Teams"), scoringItem(5, "Kicking")});
    PlaceSubmenu(QStringLiteral("Setup"), 0, scoring);
    PlaceSubmenu(QStringLiteral("League"), 12, draftMenu);
    PlaceSubmenu(QStringLiteral("League"), 14, setupMenu);
    (void)leagueMenu;

    std::vector<MenuEntry> reports;
    const char* const reportCaptions[] = {
        "&Weekly Scoring",    "&Standings",           "Team &Roster",        "Starting &Lineups",
        "&Transactions",      "Scoring L&eaders",     "&Owner Information",  "Sc&hedule",
        "Draft Wor&k Sheets", "&Draft Summary",       "&Free Agents",        "League O&ptions",
        "&Averages",          "&Coaching Efficiency", "&YTD Starter Points", "YTD Fa&ntasy Points",
        "Report Strea&ms"};
    // Each report item passes its position as the Reports screen's request value; for example,
    // Standings opens it with 1.
    for (int i = 0; i < 17; ++i) {
        const char* caption = reportCaptions[i];
        reports.push_back({i, caption, {}, [this, i, caption] { ReportsItem(i, Plain(caption)); }});
    }
    reports.push_back({17, "NFL Stats &Inquiry", {}, [this] {
                           OpenNamedScreen(QStringLiteral("Inquiry"),
                                           QStringLiteral("NFL Stats Inquiry"));
                       }});
    reports.push_back(
        {19, "Sampl&e Reports", {}, [this] {
             // When SAMPLE.VSD is missing in the program folder, the message is titled "Sample
             // Reports" and no screen opens.
             if (NeedsFile("SAMPLE.VSD", "Sample report file (SAMPLE.VSD) could not be found!",
                           "Sample Reports")) {
                 session_.MessageTitle = QStringLiteral("Sample Reports");
                 OpenNamedScreen(QStringLiteral("ReportPreview"), QStringLiteral("Sample Reports"),
                                 ScreenRequest{1, false});
             }
         }});
    reports.push_back({20, "&View Saved Report", {}, [this] {
                           OpenNamedScreen(QStringLiteral("ReportPreview"),
                                           QStringLiteral("View Saved Report"),
                                           ScreenRequest{0, false});
                       }});
    AddMenu(nullptr, QStringLiteral("Reports"), QStringLiteral("&Reports"), reports);

    AddMenu(
        nullptr, QStringLiteral("NFL"), QStringLiteral("&NFL Info."),
        {
            {0, "&Player Maintenance", QKeySequence(QStringLiteral("Ctrl+P")),
             [this] {
                 OpenNamedScreen(QStringLiteral("Players"), QStringLiteral("Player Maintenance"));
             }},
            {1,
             "Stats &Inquiry",
             {},
             [this] {
                 OpenNamedScreen(QStringLiteral("Inquiry"), QStringLiteral("NFL Stats Inquiry"));
             }},
            {4,
             "NFL Weekly &Schedule",
             {},
             [this] {
                 // The print says itself when the schedule file is missing.
                 OpenNamedScreen(QStringLiteral("ReportPreview"),
                                 QStringLiteral("NFL Weekly Schedule"), ScreenRequest{2, false});
             }},
            {6,
             "NFL &Team Information",
             {},
             [this] {
                 OpenNamedScreen(QStringLiteral("TeamInfo"),
                                 QStringLiteral("NFL Team Information"));
             }},
            {7,
             "R&eset NFL Player Stats",
             {},
             [this] {
                 OpenNamedScreen(QStringLiteral("ResetStats"),
                                 QStringLiteral("Reset NFL Player Stats"));
             }},
            {8, "&Load NFL Player File", {}, [this] { LoadPlayers(); }},
            {9, "Re&fresh NFL Player File", {}, [this] { RefreshPlayers(); }},
            {10,
             "Initiali&ze Player Salaries",
             {},
             [this] {
                 OpenNamedScreen(QStringLiteral("InitSalaries"),
                                 QStringLiteral("Initialize Player Salaries"));
             }},
            {12,
             "E&xport NFL Player File",
             {},
             [this] {
                 OpenNamedScreen(QStringLiteral("ExportStats"),
                                 QStringLiteral("Export NFL Player File"));
             }},
            {14, "&Download Stats", {}, [this] { DownloadStats(); }},
            {15,
             "Download &Master Player Roster",
             {},
             [this] {
                 // The screen leaves the refresh question's answer to us.
                 if (RunAction(QStringLiteral("DownloadRoster"),
                               QStringLiteral("Download Master Player Roster"))) {
                     RefreshPlayers();
                 }
             }},
            {16,
             "&User Name / Password For Stats",
             {},
             [this] {
                 RunAction(QStringLiteral("StatsPassword"),
                           QStringLiteral("User Name / Password For Stats"));
             }},
        });
    // Items 2 and 3 of the NFL Info. menu do not exist; 5, 11 and 13 are separators.

    AddMenu(
        nullptr, QStringLiteral("Help"), QStringLiteral("&Help"),
        {
            {0, "&Contents", {}, [this] { ShowHelpPage(QStringLiteral("index.html")); }},
            {1, "&Quick Start", {}, [this] { ShowHelpPage(QStringLiteral("quickstart.html")); }},
            {2, "&About", {}, [this] { ShowAbout(); }},
            {4,
             "&KVL Web Site",
             {},
             [this] { session_.Svc().Processes.Open(QString::fromLatin1(kWebSite)); }},
            {6, "Check for &Update", {}, [this] { CheckForUpdate(); }},
        });
    // Hides the unused recent slots and fills the used ones now that the File items exist.
    RebuildRecentMenu();
}

// Hovering highlights a command button: it turns blue and raised on Enter, and navy and flat again
// on Leave. Every event still reaches the base filter, so nothing is consumed here.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::Enter) {
            button->setStyleSheet(kBlue);
            button->setFlat(false);
        } else if (event->type() == QEvent::Leave) {
            button->setStyleSheet(kNavy);
            button->setFlat(true);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Returns every button to its resting look; this runs when a command starts a new league and after
// each screen closes.
void MainWindow::ResetButtons() {
    for (QPushButton* button : buttons_) {
        button->setStyleSheet(kNavy);
        button->setFlat(true);
    }
}

void MainWindow::ResetMessageTitle() {
    session_.MessageTitle = QString::fromLatin1(ProductTitle);
}

// Resets the pressed button's look so it does not stay highlighted while the command runs. All
// buttons play sound kind 3 except Exit. Buttons 2, 8, 9 and 13 have their own branches. Every
// other button triggers the menu action named in menuOf; for example, button 6 triggers League
// Maint. item 3 (Transactions).
void MainWindow::OnButton(int index) {
    ResetMessageTitle();
    QPushButton* button = buttons_.at(std::size_t(index));
    button->setStyleSheet(kNavy);
    button->setFlat(true);
    if (index != 13) {
        PlaySoundKind(session_, 3);
    }
    static const std::pair<const char*, int> menuOf[14] = {
        {"File", 0},   {"Setup", 2},  {nullptr, 0},   {"Draft", 0}, {"Setup", 1},
        {"League", 0}, {"League", 3}, {"League", 1},  {nullptr, 8}, {nullptr, 9},
        {"League", 2}, {"NFL", 0},    {"Reports", 0}, {nullptr, 13}};
    const auto& [menu, item] = menuOf[index];
    // Scoring Rules has no single menu item, so the Scoring Tables submenu pops up at the pointer
    // instead.
    if (index == 2) {
        Menu(QStringLiteral("Scoring"))->popup(QCursor::pos());
    } else if (index == 13) {
        close();
    } else if (index == 8) {
        DownloadStats();
    } else if (index == 9) {
        // The import says itself why it stopped; only a missing one is ours.
        if (!screens_ || !screens_->Run(QStringLiteral("ImportStats"))) {
            if (!screens_ || !screens_->HasAction(QStringLiteral("ImportStats"))) {
                NotAvailable(QStringLiteral("Import Stats"));
            }
        }
    } else if (QAction* action = MenuItem(QString::fromLatin1(menu), item)) {
        action->trigger();
    }
}

// leagueHasBeenOpen_ only ever turns true. After the first league opens, the league label always
// takes the league's own status text, even once it is closed. The week label and the title's
// league part are cleared while no league is open. For example, a league named "  Sunday  " gives
// the title suffix " - Sunday".
void MainWindow::RefreshLeagueState() {
    // Until a league has been open, the panel says none is open yet.
    leagueHasBeenOpen_ = leagueHasBeenOpen_ || league_.IsOpen();
    leagueStatus_->setText(leagueHasBeenOpen_ ? league_.StatusLeagueText()
                                              : QString::fromLatin1(kNoLeagueAtStart));
    weekStatus_->setText(league_.IsOpen() ? league_.StatusWeekText() : QString());
    const QString leagueName = league_.IsOpen() ? league_.Options.LeagueName.trimmed() : QString();
    setWindowTitle(leagueName.isEmpty()
                       ? QString::fromLatin1(ProductTitle)
                       : QString::fromLatin1(ProductTitle) + QStringLiteral(" - ") + leagueName);
    // The League Maint. and Setup items stay enabled without a league: each
    // command says itself that it needs one. Only Start/Resume Draft follows
    // the open league's draft.
    MenuItem(QStringLiteral("Draft"), 0)->setEnabled(!league_.IsOpen() || league_.DraftCanStart());
}

// Slot i shows recent entry i only when it exists and has a name. Item 17's separator is shown
// whenever the list is non-empty, even if every name in it is blank.
void MainWindow::RebuildRecentMenu() {
    const QList<RecentLeague>& recent = session_.Settings.RecentLeagues;
    for (int i = 0; i < 10; ++i) {
        QAction* item = MenuItem(QStringLiteral("File"), 7 + i);
        const bool used = i < recent.size() && !recent[i].Name.isEmpty();
        item->setVisible(used);
        if (used) {
            item->setText(RecentLeagueCaption(i, recent[i].Name));
        }
    }
    MenuItem(QStringLiteral("File"), 17)->setVisible(!recent.isEmpty());
}

// Tips are set from the stored button property or cleared with an empty string, so switching tips
// off and on restores the same texts.
void MainWindow::ApplyTips(bool on) {
    for (QPushButton* button : buttons_) {
        button->setToolTip(on ? button->property("kvlTip").toString() : QString());
    }
    leagueStatus_->setToolTip(on ? QStringLiteral("The league that is open") : QString());
    weekStatus_->setToolTip(on ? QStringLiteral("The open league's current week") : QString());
}

// Flips the setting, keeps the check mark in step with it, and writes the settings file at once.
void MainWindow::ToggleShowTips() {
    session_.Settings.ShowTips = !session_.Settings.ShowTips;
    MenuItem(QStringLiteral("File"), 5)->setChecked(session_.Settings.ShowTips);
    ApplyTips(session_.Settings.ShowTips);
    WriteIni(session_);
}

// Leaves the maximized state first, because a resize while maximized does not change the visible
// size. It then sets 640 × 480 (9600 and 7200 twips) and centres the window on the screen's
// available area.
void MainWindow::RestoreDefaultScreen() {
    if (isMaximized()) {
        showNormal();
    }
    resize(9600 / kTwipsPerPixel, 7200 / kTwipsPerPixel);
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Adapts the modal league chooser to the one-argument LeagueChooser form that the league commands
// take.
std::optional<ChosenLeague> ChooseWith(Session& session, QWidget* parent, const QString& caption) {
    return LeagueChooserDialog::Choose(session, caption, parent);
}

// When the user asks for a new league from the open dialog, control passes to NewLeagueCommand.
// That command does its own refresh, so this one returns early.
void MainWindow::OpenLeagueCommand() {
    const LeagueChooser choose = [this](const QString& caption) {
        return ChooseWith(session_, this, caption);
    };
    if (kvl::OpenLeagueCommand(session_, league_, choose) == OpenLeagueResult::NewLeagueWanted) {
        NewLeagueCommand();
        return;
    }
    RefreshLeagueState();
    RebuildRecentMenu();
}

// Makes the program folder the working directory before the command runs, so relative paths
// resolve against it. Guided setup is passed in as the step that follows creation.
void MainWindow::NewLeagueCommand() {
    ResetButtons();
    QDir::setCurrent(session_.ProgramFolder);
    const LeagueChooser choose = [this](const QString& caption) {
        return ChooseWith(session_, this, caption);
    };
    kvl::NewLeagueCommand(session_, league_, choose, [this](League& league, bool fresh) {
        return GuidedSetup(league, fresh);
    });
    RefreshLeagueState();
    RebuildRecentMenu();
}

void MainWindow::DeleteLeagueCommand() {
    const LeagueChooser choose = [this](const QString& caption) {
        return ChooseWith(session_, this, caption);
    };
    kvl::DeleteLeagueCommand(session_, league_, choose);
    RefreshLeagueState();
    RebuildRecentMenu();
}

// The recent list is rebuilt only after a successful open. The status is refreshed in every case,
// because a failed open may still have changed the league.
void MainWindow::OpenRecent(int index) {
    if (OpenRecentLeague(session_, league_, index) == OpenLeagueResult::Opened) {
        RebuildRecentMenu();
    }
    RefreshLeagueState();
}

// Does nothing unless the OpenLastLeague setting is on and at least one recent league exists. The
// first recent folder is always recorded as selected, but its team file is opened only if it
// exists as a regular file.
void MainWindow::OpenLastLeague() {
    const QList<RecentLeague>& recent = session_.Settings.RecentLeagues;
    if (!session_.Settings.OpenLastLeague || recent.isEmpty()) {
        return;
    }
    session_.SelectedLeagueFolder = recent.front().Folder;
    const QString teamFile = QDir(LeagueFolderPath(session_, recent.front().Folder))
                                 .filePath(QString::fromLatin1(TeamFileName));
    if (QFileInfo(teamFile).isFile()) {
        league_.OpenTeamFile();
    }
    RefreshLeagueState();
}

// Checks run in order: a league must be open, and Manual Stats Entry (1) and Update Standings (2)
// also need a season that is not over. Item numbers that match no branch, for example a new menu
// entry, end in NotAvailable.
void MainWindow::LeagueMaintItem(int item, const QString& caption) {
    if (!CheckLeagueOpen(session_, league_, CommandGroup::LeagueMaint)) {
        return;
    }
    if ((item == 1 || item == 2) && !CheckSeasonNotOver(session_, league_)) {
        return;
    }
    if (item == 2) {
        if (!players_ || !players_->IsOpen()) {
            session_.Prompts().Show(QStringLiteral("The NFL player file is not open, so the "
                                                   "standings can not be updated."),
                                    session_.MessageTitle, MessageIcon::Warning);
            return;
        }
        const QString openName = league_.Options.LeagueName.trimmed();
        // Update Standings may cover several leagues, which are chosen with the multi-league
        // dialog and pre-selected with the open league's name. Progress goes to the week label.
        // Processing events while excluding user input repaints the label without letting clicks
        // start another command.
        UpdateStandingsCommand(
            session_, league_, *players_,
            [this, openName] { return MultiSelectDialog::Choose(session_, openName, this); },
            [this](const QString& text) {
                weekStatus_->setText(text);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        ResetMessageTitle();
        RefreshLeagueState();
        return;
    }
    if (item == 9 || item == 10) {
        const QString action =
            item == 9 ? QStringLiteral("ClearLeague") : QStringLiteral("Realign");
        // Run gives an optional result: no value means the action is unavailable, and true means
        // it completed. Only a completed Clear For New Season reopens the league.
        const std::optional<bool> done = screens_ ? screens_->Run(action) : std::nullopt;
        if (!done) {
            NotAvailable(caption);
        } else if (*done && item == 9) {
            // A cleared league is opened afresh.
            league_.CloseTeamFile();
            // The league is reopened from CurrentLeagueFolder when that is set, and from the
            // folder already selected otherwise.
            session_.SelectedLeagueFolder = session_.CurrentLeagueFolder.isEmpty()
                                                ? session_.SelectedLeagueFolder
                                                : session_.CurrentLeagueFolder;
            league_.OpenTeamFile();
        }
        RefreshLeagueState();
        return;
    }
    if (item == 0) {
        OpenNamedScreen(QStringLiteral("TeamMaintenance"), caption, ScreenRequest{1, false});
        return;
    }
    if (item == 1) {
        OpenNamedScreen(QStringLiteral("Manual"), caption);
        return;
    }
    if (item == 3) {
        // Started from the main window, the transactions open on team 1.
        OpenNamedScreen(QStringLiteral("Transactions"), caption, ScreenRequest{1, false});
        return;
    }
    if (item == 5) {
        ExportWebPages();
        return;
    }
    if (item == 16) {
        OpenNamedScreen(QStringLiteral("FTPUpload"), caption);
        return;
    }
    if (item == 7) {
        // Direct mail opens the e-mail screen; otherwise the owners chosen
        // go to the user's mail program.
        OpenNamedScreen(session_.Settings.EmailMethod == 1 ? QStringLiteral("Email")
                                                           : QStringLiteral("EmailNames"),
                        caption, ScreenRequest{0, false});
        return;
    }
    NotAvailable(caption);
}

// Needs the NFL player file open. The week label shows the progress, for example "Exporting 3 of
// 10 <team>" when done is 2 of 10. The final call with done equal to total is ignored, and the
// label's earlier text is put back afterwards.
void MainWindow::ExportWebPages() {
    if (!players_ || !players_->IsOpen()) {
        session_.Prompts().Show(QStringLiteral("The NFL player file is not open, so the web pages "
                                               "can not be exported."),
                                session_.MessageTitle, MessageIcon::Warning);
        return;
    }
    const QString before = weekStatus_->text();
    const Progress progress([this](qint64 done, qint64 total, const QString& team) {
        if (done >= total) {
            return;
        }
        weekStatus_->setText(
            QStringLiteral("Exporting %1 of %2 %3").arg(done + 1).arg(total).arg(team));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ExportRostersCommand(league_, *players_, &progress);
    weekStatus_->setText(before);
}

// Only Schedule (1) has its own screen; every other Setup item opens the Options screen at page 0.
void MainWindow::SetupItem(int item, const QString& caption) {
    if (!CheckLeagueOpen(session_, league_, CommandGroup::Setup)) {
        return;
    }
    OpenNamedScreen(item == 1 ? QStringLiteral("Schedule") : QStringLiteral("Options"), caption,
                    ScreenRequest{0, false});
}

// Uses league_ rather than the League passed in. It returns false when there is no Options screen
// or when the user cancels a step. Each screen deletes itself on close, and whether it succeeded
// does not stop the sequence.
bool MainWindow::GuidedSetup(League&, bool freshLeague) {
    const auto runModally = [this](const QString& name, const ScreenRequest& request) {
        FullScreen* screen = screens_ ? screens_->Create(name, request) : nullptr;
        if (!screen) {
            return false;
        }
        screen->setAttribute(Qt::WA_DeleteOnClose);
        return screen->RunModally();
    };
    if (!screens_ || !screens_->Has(QStringLiteral("Options"))) {
        return false;
    }
    session_.Prompts().Show(
        QStringLiteral("The new league has been created. Now let's select the different options "
                       "your league uses. Don't worry if you aren't sure of all the options, since "
                       "you can always change them later. But you should at least change the "
                       "league name from the default value to better identify this league in the "
                       "future."),
        session_.MessageTitle, MessageIcon::Information);
    // Options always runs first; a league that is not fresh stops after it and counts as set up.
    runModally(QStringLiteral("Options"), ScreenRequest{0, true});
    RefreshLeagueState();
    if (!freshLeague) {
        return true;
    }
    const auto step = [this](const QString& text) {
        return session_.Prompts().Ask(Message{text,
                                              session_.MessageTitle,
                                              MessageIcon::Information,
                                              MessageButtons::OkCancel,
                                              std::nullopt,
                                              {}}) == Answer::Ok;
    };
    // The schedule step is offered only when StandingsSort is 0.
    if (league_.Options.StandingsSort == 0) {
        if (!step(QStringLiteral("Now let's enter the schedule for the league."))) {
            return false;
        }
        runModally(QStringLiteral("Schedule"), ScreenRequest{0, true});
    }
    if (!step(QStringLiteral("Now let's set up the scoring system for the league."))) {
        return false;
    }
    // Walks the scoring screens in table order and skips Special Teams when the league does not
    // keep it separate; otherwise that makes five screens out of six.
    for (const char* name : kScoringScreens) {
        if (QString::fromLatin1(name) == QStringLiteral("ScoringSpecialTeams") &&
            league_.Options.SpecialTeamsSeparate == 0) {
            continue;
        }
        runModally(QString::fromLatin1(name), ScreenRequest{0, true});
    }
    return true;
}

// Returns false in two ways: with a "not available" message when the name is unknown, or silently
// when Create gives no screen.
bool MainWindow::OpenNamedScreen(const QString& name, const QString& caption,
                                 const ScreenRequest& request) {
    if (!screens_ || !screens_->Has(name)) {
        NotAvailable(caption);
        return false;
    }
    // A screen that cannot open says why itself.
    FullScreen* screen = screens_->Create(name, request);
    if (!screen) {
        return false;
    }
    OpenScreen(screen);
    return true;
}

// Draft Options (4) opens Options at page 2 for any draft type. DraftType 1, the auction draft in
// the message's words, uses the AuctionDraft screen for item 0 and refuses item 1. DraftType 0
// uses Draft or DraftRounds. Any other combination is reported as not available.
void MainWindow::DraftItem(int item, const QString& caption) {
    if (!CheckLeagueOpen(session_, league_, CommandGroup::LeagueMaint)) {
        return;
    }
    if (item == 4) {
        OpenNamedScreen(QStringLiteral("Options"), caption, ScreenRequest{2, false});
        return;
    }
    if (item == 1 && league_.Options.DraftType == 1) {
        session_.Prompts().Show(
            QStringLiteral(
                "This menu selection is not applicable when using an auction type draft."),
            session_.MessageTitle, MessageIcon::Warning);
        return;
    }
    if (item == 0 && league_.Options.DraftType == 1) {
        OpenNamedScreen(QStringLiteral("AuctionDraft"), caption, ScreenRequest{0, false});
        return;
    }
    if (item <= 1 && league_.Options.DraftType == 0) {
        OpenNamedScreen(item == 0 ? QStringLiteral("Draft") : QStringLiteral("DraftRounds"),
                        caption, ScreenRequest{0, false});
        return;
    }
    NotAvailable(caption);
}

// The item number doubles as the report the Reports screen opens on.
void MainWindow::ReportsItem(int item, const QString& caption) {
    if (CheckLeagueOpen(session_, league_, CommandGroup::Reports)) {
        OpenNamedScreen(QStringLiteral("Reports"), caption, ScreenRequest{item, false});
    }
}

// Returns false after showing the message with the given title when the file is missing from the
// program folder.
bool MainWindow::NeedsFile(const char* fileName, const char* message, const char* title) {
    if (!QFileInfo::exists(session_.ProgramPath(QString::fromLatin1(fileName)))) {
        session_.Prompts().Show(QString::fromLatin1(message), QString::fromLatin1(title));
        return false;
    }
    return true;
}

// All "not available" messages go through here, using the caller's plain caption and the current
// message title.
void MainWindow::NotAvailable(const QString& caption) {
    session_.Prompts().Show(caption +
                                QStringLiteral(" is not available in this version of Korvella."),
                            session_.MessageTitle, MessageIcon::Information);
}

// The close handler resets the title and refreshes the league label, button looks and wallpaper.
// It then schedules the screen's deletion, so each opened screen is freed once it is closed.
void MainWindow::OpenScreen(FullScreen* screen) {
    connect(screen, &FullScreen::Closed, this, [this, screen] {
        ResetMessageTitle();
        RefreshLeagueState();
        ResetButtons();
        // User Preferences may have chosen another picture.
        ApplyWallpaper();
        screen->deleteLater();
    });
    screen->OpenOver(this);
}

// Formats whole percentages on the league label: 3 of 8 gives 300 / 8 = 37, shown as "<label>
// 37%". A total of zero shows the label alone and avoids a division by zero.
Progress::Callback MainWindow::LeagueStatusProgress(const QString& label) {
    return [this, label](qint64 done, qint64 total, const QString&) {
        leagueStatus_->setText(
            total > 0 ? QStringLiteral("%1 %2%").arg(label).arg(done * 100 / total) : label);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// Same as LeagueStatusProgress but on the week label, and wrapped as a Progress object for the
// player file commands.
Progress MainWindow::StatusProgress(const QString& label) {
    return Progress([this, label](qint64 done, qint64 total, const QString&) {
        weekStatus_->setText(total > 0 ? QStringLiteral("%1 %2%").arg(label).arg(done * 100 / total)
                                       : label);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

// Opens the NFL player file if needed and preloads it only when the open succeeded. The wait
// cursor is set and restored around both steps. If the preload reports that defensive players were
// chosen, that choice is saved to the settings file.
void MainWindow::LoadPlayers() {
    if (!players_) {
        return;
    }
    MasterRosterOptions options;
    options.IncludeDefensivePlayers = session_.Settings.IncludeDefensivePlayers;
    // Persists the choice right away so the next load includes defensive players without asking
    // again.
    options.IncludeDefensivePlayersChosen = [this] {
        session_.Settings.IncludeDefensivePlayers = true;
        WriteIni(session_);
    };
    Progress progress = StatusProgress(QStringLiteral("Loading NFL players"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (!players_->IsOpen()) {
        players_->OpenNFLFile();
    }
    if (players_->IsOpen()) {
        PreloadNFLFile(session_, *players_, options, progress);
    }
    QGuiApplication::restoreOverrideCursor();
    RefreshLeagueState();
}

// A missing action gets the "not available" message. Otherwise Run's empty result counts as false,
// so true means only that the action reported success.
bool MainWindow::RunAction(const QString& name, const QString& caption) {
    if (!screens_ || !screens_->HasAction(name)) {
        NotAvailable(caption);
        return false;
    }
    return screens_->Run(name).value_or(false);
}

void MainWindow::DownloadStats() {
    RunAction(QStringLiteral("DownloadStats"), QStringLiteral("Download Stats"));
    RefreshLeagueState();
}

// Does nothing unless the player file is open. With a league open, it collects the record keys of
// every player on each team's roster for the removal week. Those players are kept by the refresh,
// which goes through the KeptByOpenLeague callback.
void MainWindow::RefreshPlayers() {
    if (!players_ || !players_->IsOpen()) {
        return;
    }
    MasterRosterOptions options;
    options.IncludeDefensivePlayers = session_.Settings.IncludeDefensivePlayers;
    // Players on the open league's current rosters are kept.
    std::set<int> rostered;
    if (league_.IsOpen()) {
        const int week = RemovalRosterWeek(league_.Options.CurrentWeek);
        // The team count is clamped to 0..MaxTeams. A removal week outside 1..LeagueWeeks skips
        // every team, which leaves the kept set empty.
        for (int t = 1; t <= std::clamp<int>(league_.Options.NumberOfTeams, 0, MaxTeams); ++t) {
            TeamRecord team;
            if (week < 1 || week > LeagueWeeks || !league_.GetRecord(t, team)) {
                continue;
            }
            for (const RosterSlot& slot : team.Rosters[std::size_t(week - 1)]) {
                if (!slot.IsEmpty()) {
                    rostered.insert(slot.RecordKey.toInt());
                }
            }
        }
        // The set is captured by copy, so the callback stays valid after this function returns.
        options.KeptByOpenLeague = [rostered](int recordNumber) {
            return rostered.count(recordNumber) > 0;
        };
    }
    Progress progress = StatusProgress(QStringLiteral("Refreshing NFL players"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RefreshPlayerFile(session_, *players_, options, progress);
    QGuiApplication::restoreOverrideCursor();
    RefreshLeagueState();
}

// Help pages live under the program folder's help directory. A missing file gets a warning. If the
// system cannot open the page, a viewer window owned by this window shows it.
void MainWindow::ShowHelpPage(const QString& page) {
    const QString path = session_.ProgramPath(QStringLiteral("help/") + page);
    if (!QFileInfo::exists(path)) {
        session_.Prompts().Show(QStringLiteral("The help page ") + path +
                                    QStringLiteral(" could not be opened."),
                                session_.MessageTitle, MessageIcon::Warning);
        return;
    }
    if (!session_.Svc().Processes.Open(path)) {
        // No web browser took it: the program shows the page itself.
        auto* viewer = new HelpViewer(path, this);
        viewer->show();
    }
}

// The version comes from the build's version macros. Rich text with browser interaction makes the
// links clickable, and the single button closes the box.
void MainWindow::ShowAbout() {
    QMessageBox about(this);
    about.setObjectName(QStringLiteral("frmAbout"));
    about.setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(ProductTitle));
    about.setTextFormat(Qt::RichText);
    about.setTextInteractionFlags(Qt::TextBrowserInteraction);
    about.setText(
        QStringLiteral("<b>Korvella</b><br>Version: %1.%2.%3<br><a href=\"%4\">%4</a>"
                       "<br><a href=\"mailto:support@korvella.net\">support@korvella.net</a>")
            .arg(KVL_VERSION_MAJOR)
            .arg(KVL_VERSION_MINOR)
            .arg(KVL_VERSION_PATCH)
            .arg(QString::fromLatin1(kWebSite)));
    about.addButton(QStringLiteral("Thank you for using Korvella!!!"), QMessageBox::AcceptRole);
    about.exec();
}

// The current version file must be written first; if that fails, the updater is not started. The
// updater lives next to the executable and is given the program folder as its argument.
void MainWindow::CheckForUpdate() {
    if (!WriteCurrentVersionFile(session_)) {
        return;
    }
    const QString updater = QCoreApplication::applicationDirPath() + QStringLiteral("/uplinker");
    if (!session_.Svc().Processes.Start(updater,
                                        {QStringLiteral("--folder"), session_.ProgramFolder})) {
        session_.Prompts().Show(QStringLiteral("The updater ") + updater +
                                    QStringLiteral(" could not be started."),
                                session_.MessageTitle, MessageIcon::Warning);
    }
}

// Without an HTTP client this returns quietly. The request runs on a pool thread. The watcher is
// owned by this window and reads the result on the window's thread, then deletes itself. A failed
// request or empty text changes nothing; otherwise the week label turns yellow and shows the text.
void MainWindow::CheckForNewerVersion() {
    HttpClient* http = session_.Svc().Http;
    if (!http) {
        return;
    }
    // Off the window's thread, so a slow or absent network never blocks it.
    auto future = QtConcurrent::run([http] {
        return http->Get(QUrl(QString::fromLatin1(kWebSite) + QStringLiteral("/version.dat")));
    });
    auto* watcher = new QFutureWatcher<HttpResponse>(this);
    connect(watcher, &QFutureWatcher<HttpResponse>::finished, this, [this, watcher] {
        const HttpResponse response = watcher->result();
        watcher->deleteLater();
        if (!response.Ok) {
            return;
        }
        const QString text = NewerVersionText(response.Status, response.Body, KVL_VERSION_MAJOR,
                                              KVL_VERSION_MINOR, KVL_VERSION_PATCH);
        if (!text.isEmpty()) {
            weekStatus_->setStyleSheet(QStringLiteral("background-color: #ffff00;"));
            weekStatus_->setText(text);
        }
    });
    watcher->setFuture(future);
}

// Only Ctrl+D with no other modifier restores rosters from the draft, and only when a league is
// open. The key is consumed either way.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier) {
        if (league_.IsOpen()) {
            RestoreRostersFromDraft(session_, league_);
        }
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Every key release returns a maximized window to normal size before the Print check. A failed
// print shows an error and does not pass the event on.
void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (isMaximized()) {
        showNormal();
    }
    if (event->key() == Qt::Key_Print && !PrintWindowImage(*this)) {
        session_.Prompts().Show(QStringLiteral("Error - form could not be printed!"),
                                QStringLiteral("Printer Error"), MessageIcon::Error);
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

// A right-click anywhere in the window pops up the League Maint. menu at the pointer.
void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    Menu(QStringLiteral("League"))->popup(event->globalPos());
}

// An empty path, or a file that does not load, leaves a null pixmap, which clears the panel's
// picture.
void MainWindow::ApplyWallpaper() {
    QPixmap picture;
    const QString path = WallpaperPath(session_, session_.Settings.Wallpaper);
    if (!path.isEmpty()) {
        picture.load(path);
    }
    wallpaper_->SetPicture(picture);
}

const QPixmap& MainWindow::Wallpaper() const {
    return wallpaper_->Picture();
}

// Reapplies everything that comes from the settings: wallpaper, tips and their check mark, the
// recent list, and the league state.
void MainWindow::ApplySettings() {
    ApplyWallpaper();
    MenuItem(QStringLiteral("File"), 5)->setChecked(session_.Settings.ShowTips);
    ApplyTips(session_.Settings.ShowTips);
    RebuildRecentMenu();
    RefreshLeagueState();
}

// Run's result is ignored, and the settings are reapplied in every case once the action exists.
void MainWindow::RunDataAction(const QString& action, const QString& caption) {
    if (!screens_ || !screens_->HasAction(action)) {
        NotAvailable(caption);
        return;
    }
    screens_->Run(action);
    // A restore brings other settings and leagues, and closes the league.
    ApplySettings();
}

// The flag makes closeEvent skip the backup reminder, the geometry and settings save, and the
// closing sound.
void MainWindow::CloseWithoutSaving() {
    closeQuietly_ = true;
    close();
}

// StayOpen cancels the close. A backup, when chosen, runs before anything is saved. The league is
// closed last.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeQuietly_) {
        league_.CloseTeamFile();
        event->accept();
        return;
    }
    switch (AskBackupReminder(session_)) {
    case ClosingChoice::StayOpen:
        event->ignore();
        return;
    case ClosingChoice::BackupThenClose:
        RunDataAction(QStringLiteral("BackupData"), QStringLiteral("Backup Data"));
        break;
    case ClosingChoice::Close:
        break;
    }
    // normalGeometry stores the restored size even when the window is maximized. A minimized
    // window saves nothing. Pixels become twips, for example x = 100 gives 1500.
    if (!isMinimized()) {
        const QRect g = normalGeometry();
        ProgramSettings& s = session_.Settings;
        s.SetLine(28, QString::number(g.x() * kTwipsPerPixel));
        s.SetLine(29, QString::number(g.y() * kTwipsPerPixel));
        s.SetLine(30, QString::number(g.width() * kTwipsPerPixel));
        s.SetLine(31, QString::number(g.height() * kTwipsPerPixel));
    }
    // The settings file is written only when the settings were read at start.
    if (session_.Settings.WasRead) {
        WriteIni(session_);
    }
    PlaySoundKind(session_, 1);
    league_.CloseTeamFile();
    event->accept();
}

} // namespace kvl
