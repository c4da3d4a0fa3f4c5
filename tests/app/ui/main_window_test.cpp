/*
 * Checks the main window on its own: object names, captions, menu positions, what commands say
 * without a league, opening a league, and full screens that take the window's place. It also
 * covers registered screens, the new-league walk-through, the tips toggle and help. MakeLeague
 * leaves a named league on disk but closed, so tests start with none open. Each test owns a
 * TestSession whose prompter queues expected messages in order, and Done or Failures then tells
 * whether they all came as expected.
 */
#include "app/ui/help_viewer.h"
#include "app/ui/main_window.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "platform/program_folder.h"
#include "platform/ui/full_screen.h"
#include "support/ui/screen_harness.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace kvl::test {

namespace {

// Opens the new league only to write its name into the options, then closes it. It refreshes the
// league list at the end so the new folder is found. SelectedLeagueFolder stays set to the folder.
void MakeLeague(TestSession& t, League& league, const QString& folder, const QString& name) {
    QDir(t.Folder()).mkdir(folder);
    QVERIFY(CreateTeamFile(t.Folder(), folder, t.errors));
    t.session().SelectedLeagueFolder = folder;
    QVERIFY(league.OpenTeamFile());
    league.Options.LeagueName = name;
    QVERIFY(league.WriteLeagueOptions());
    league.CloseTeamFile();
    FindAllLeagues(t.session());
}

// Returns "<missing>" instead of dereferencing null when no such label exists.
QString Text(QWidget* root, const char* name) {
    auto* label = Control<QLabel>(root, QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// Used for two of the expected messages in the no-league test, for Team Maintenance and for FTP
// Upload.
const QString kLeagueMaintMessage = QStringLiteral(
    "A league must be opened before the selected function is available!  Hint: select option in "
    "System Options (File menu) to automatically open the last league accessed when starting "
    "KVL.");

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithButtonsMenusAndNoLeague() {
        TestSession t;
        League league(t.session());
        MainWindow window(t.session(), league);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Korvella"));
        QCOMPARE(Text(&window, "pnlMsg0"), QStringLiteral("(no league currently open)"));
        QCOMPARE(Text(&window, "pnlMsg1"), QString());
        // Expects 14 command buttons, named cmdMenu0 to cmdMenu13.
        for (int i = 0; i < 14; ++i) {
            QVERIFY(Control<QPushButton>(&window, QStringLiteral("cmdMenu%1").arg(i)));
        }
        QCOMPARE(window.CommandButton(10)->text(), QStringLiteral("&Update Standings"));
        QCOMPARE(window.MenuItem(QStringLiteral("File"), 26)->text(),
                 QStringLiteral("E&xit       Alt-F4"));
        QCOMPARE(window.MenuItem(QStringLiteral("File"), 20)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+B")));
        QCOMPARE(window.MenuItem(QStringLiteral("League"), 12)->text(), QStringLiteral("&Draft"));
        QCOMPARE(window.MenuItem(QStringLiteral("League"), 14)->text(), QStringLiteral("&Setup"));
        QCOMPARE(window.MenuItem(QStringLiteral("Draft"), 2)->text(), QStringLiteral("&Reports"));
        QCOMPARE(window.MenuItem(QStringLiteral("Setup"), 0)->text(),
                 QStringLiteral("&Scoring Tables"));
        QCOMPARE(window.MenuItem(QStringLiteral("Reports"), 20)->text(),
                 QStringLiteral("&View Saved Report"));
        // The first recent-league slot is hidden while no league has been opened.
        QVERIFY(!window.MenuItem(QStringLiteral("File"), 7)->isVisible());
        // The League Maint. menu's item positions count its separators.
        QMenu* leagueMenu = window.Menu(QStringLiteral("League"));
        QCOMPARE(leagueMenu->actions().indexOf(window.MenuItem(QStringLiteral("League"), 16)), 16);
        QCOMPARE(leagueMenu->actions().indexOf(window.MenuItem(QStringLiteral("League"), 14)), 14);
        // Position 15, between Setup at 14 and FTP Upload at 16, is the separator being counted.
        QVERIFY(leagueMenu->actions().at(15)->isSeparator());
        // No message may appear just from opening the window.
        QVERIFY(t.prompter.Done());
    }

    // Every command below needs a league, and each must produce its message in queue order. The
    // last one expects its own title instead of the program's.
    void commandsWithoutALeagueSayWhatIsMissing() {
        TestSession t;
        League league(t.session());
        MainWindow window(t.session(), league);
        t.prompter.Expect(kLeagueMaintMessage, Answer::Ok, QStringLiteral("Korvella"))
            .Expect(QStringLiteral("A league must be opened before you can access reports!  Hint: "
                                   "select option in System Options (File mneu) to automatically "
                                   "open the last league accessed when starting KVL."))
            .Expect(kLeagueMaintMessage)
            .Expect(QStringLiteral("Sample report file (SAMPLE.VSD) could not be found!"),
                    Answer::Ok, QStringLiteral("Sample Reports"));
        QTest::mouseClick(window.CommandButton(5), Qt::LeftButton); // Team Maintenance
        window.MenuItem(QStringLiteral("Reports"), 4)->trigger();   // Transactions
        window.MenuItem(QStringLiteral("League"), 16)->trigger();   // FTP Upload
        window.MenuItem(QStringLiteral("Reports"), 19)->trigger();  // Sample Reports
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    // With exactly one league on disk, button 0 announces it and opens it. The status panels then
    // show the league name and week 1, and the title joins the program name and the league name.
    // The first recent entry is numbered "&1.", and File item 17 becomes visible as well.
    void openingALeagueFillsTheStatusAndRecentList() {
        TestSession t;
        League league(t.session());
        MakeLeague(t, league, QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
        MainWindow window(t.session(), league);
        t.prompter.Expect(QStringLiteral("The only league present will now be opened."));
        QTest::mouseClick(window.CommandButton(0), Qt::LeftButton);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QVERIFY(league.IsOpen());
        QCOMPARE(Text(&window, "pnlMsg0"), QStringLiteral("Sunday League"));
        QCOMPARE(Text(&window, "pnlMsg1"), QStringLiteral("Current Week = 1"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Korvella - Sunday League"));
        QAction* recent = window.MenuItem(QStringLiteral("File"), 7);
        QVERIFY(recent->isVisible());
        QCOMPARE(recent->text(), QStringLiteral("&1. Sunday League"));
        QVERIFY(window.MenuItem(QStringLiteral("File"), 17)->isVisible());
    }

    // OpenScreen hides the window and sets MessageTitle to the screen's caption. When the screen
    // closes, the window comes back, reads the league state as it is at that moment and restores
    // the program's title.
    void aFullScreenTakesTheWindowsPlaceAndGivesItBack() {
        TestSession t;
        League league(t.session());
        MakeLeague(t, league, QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
        MainWindow window(t.session(), league);
        window.show();
        auto* screen = new FullScreen(ScreenContext{t.prompter, {}, &t.session().MessageTitle, {}},
                                      QStringLiteral("Sample"), QStringLiteral("Sample Screen"));
        QPointer<FullScreen> alive(screen);
        window.OpenScreen(screen);
        QVERIFY(window.isHidden());
        QCOMPARE(t.session().MessageTitle, QStringLiteral("Sample Screen"));
        // Something the screen did: a league was opened meanwhile.
        t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
        QVERIFY(league.OpenTeamFile());
        screen->close();
        QVERIFY(window.isVisible());
        QCOMPARE(Text(&window, "pnlMsg0"), QStringLiteral("Sunday League"));
        QCOMPARE(t.session().MessageTitle, QStringLiteral("Korvella"));
        // QTRY_VERIFY keeps processing events until the QPointer clears, so it tolerates the
        // screen being deleted some time after close.
        QTRY_VERIFY(alive.isNull());
    }

    // Without a registry, Setup item 1 only says the Schedule screen is not available and the
    // window stays. Once a "Schedule" factory is registered, button 4 uses it, hides the window
    // and gets it back when the screen closes.
    void setupItemsOpenTheirRegisteredScreens() {
        TestSession t;
        League league(t.session());
        MakeLeague(t, league, QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
        t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
        QVERIFY(league.OpenTeamFile());
        MainWindow window(t.session(), league);
        window.show();
        t.prompter.Expect(QStringLiteral("Schedule is not available in this version of Korvella."));
        window.MenuItem(QStringLiteral("Setup"), 1)->trigger();
        QVERIFY(window.isVisible());

        ScreenRegistry screens;
        QPointer<FullScreen> opened;
        screens.Add(QStringLiteral("Schedule"), [&](const ScreenRequest&) {
            opened = new FullScreen(ScreenContext{t.prompter, {}, &t.session().MessageTitle, {}},
                                    QStringLiteral("Schedule"), QStringLiteral("Schedule"));
            return opened.data();
        });
        window.SetScreens(&screens);
        QTest::mouseClick(window.CommandButton(4), Qt::LeftButton); // the Schedule button
        QVERIFY(opened);
        QVERIFY(window.isHidden());
        opened->close();
        QVERIFY(window.isVisible());
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    // New League (File item 1) must open Options, Schedule and ScoringKicking in that order, each
    // with NewLeague set, and show the four messages around them. Afterwards the league is open
    // and the first recent entry reads DATA001.
    void newLeagueWalksThroughTheSetUpScreens() {
        TestSession t;
        League league(t.session());
        MainWindow window(t.session(), league);
        ScreenRegistry screens;
        QStringList opened;
        for (const char* name : {"Options", "Schedule", "ScoringKicking"}) {
            // name is captured by value because the factory runs after the loop has ended.
            screens.Add(QString::fromLatin1(name), [&, name](const ScreenRequest& request) {
                opened << QString::fromLatin1(name) + (request.NewLeague ? u"*"_qs : QString());
                auto* screen =
                    new FullScreen(ScreenContext{t.prompter, {}, &t.session().MessageTitle, {}},
                                   QString::fromLatin1(name), QString::fromLatin1(name));
                // The commissioner presses OK at once.
                QTimer::singleShot(0, screen, [screen] { screen->CloseSaved(); });
                return screen;
            });
        }
        window.SetScreens(&screens);
        t.prompter
            .Expect(
                QStringLiteral("The new league has been created. Now let's select the different "
                               "options your league uses. Don't worry if you aren't sure of all "
                               "the options, since you can always change them later. But you "
                               "should at least change the league name from the default value to "
                               "better identify this league in the future."))
            .Expect(QStringLiteral("Now let's enter the schedule for the league."), Answer::Ok)
            .Expect(QStringLiteral("Now let's set up the scoring system for the league."),
                    Answer::Ok)
            .Expect(QStringLiteral("Congratulations, you have successfully set up league DATA001"));
        window.MenuItem(QStringLiteral("File"), 1)->trigger();
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QCOMPARE(opened, (QStringList{QStringLiteral("Options*"), QStringLiteral("Schedule*"),
                                      QStringLiteral("ScoringKicking*")}));
        QVERIFY(league.IsOpen());
        QCOMPARE(window.MenuItem(QStringLiteral("File"), 7)->text(), QStringLiteral("&1. DATA001"));
    }

    // With tips on, button 13 has a tooltip. File item 5 must turn the setting off, uncheck
    // itself, clear that tooltip and write KVLW.INI into the session folder.
    void showTipsTogglesTheButtonTipsAndIsSaved() {
        TestSession t;
        League league(t.session());
        t.session().Settings.ShowTips = true;
        MainWindow window(t.session(), league);
        QCOMPARE(window.CommandButton(13)->toolTip(), QStringLiteral("Terminate program"));
        window.MenuItem(QStringLiteral("File"), 5)->trigger();
        QVERIFY(!t.session().Settings.ShowTips);
        QVERIFY(!window.MenuItem(QStringLiteral("File"), 5)->isChecked());
        QCOMPARE(window.CommandButton(13)->toolTip(), QString());
        QVERIFY(QFile::exists(t.PathOf(QStringLiteral("KVLW.INI"))));
    }

    // Help pages go to the web browser; with none, the program's own viewer
    // shows them; a page that is not there is named in a message.
    void helpOpensInTheBrowserOrTheBuiltInViewer() {
        // Three cases in order. First, help/index.html goes to the process opener and no viewer is
        // made. Second, when opening fails, the window's HelpViewer child shows the Quick Start
        // page. Third, with index.html removed, a message names the missing path.
        TestSession t;
        QString why;
        QVERIFY(PrepareProgramFolder(t.Folder(), InstalledResourceFolder(), &why));
        League league(t.session());
        MainWindow window(t.session(), league);
        window.show();
        // Looks up the child afresh on each call, because no viewer exists until one is needed.
        const auto viewer = [&window] { return window.findChild<HelpViewer*>(); };
        window.MenuItem(QStringLiteral("Help"), 0)->trigger();
        QCOMPARE(t.processes.opened, QStringList{t.PathOf(QStringLiteral("help/index.html"))});
        QVERIFY(!viewer());

        t.processes.openWorks = false;
        window.MenuItem(QStringLiteral("Help"), 1)->trigger();
        QVERIFY(viewer() && viewer()->isVisible());
        QCOMPARE(viewer()->windowTitle(), QStringLiteral("Korvella Quick Start"));
        QVERIFY(viewer()->Browser()->toPlainText().contains(QStringLiteral("Quick Start")));
        viewer()->close();
        // Lets the viewer finish closing before the next case runs.
        QApplication::processEvents();

        QVERIFY(QFile::remove(t.PathOf(QStringLiteral("help/index.html"))));
        t.prompter.Expect(QStringLiteral("The help page ") +
                          t.PathOf(QStringLiteral("help/index.html")) +
                          QStringLiteral(" could not be opened."));
        window.MenuItem(QStringLiteral("Help"), 0)->trigger();
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(MainWindowTest);

} // namespace kvl::test

#include "main_window_test.moc"
