/*
 * Triggers every menu item and command button of the main window on an open league, with the
 * program's own screens registered. It checks that no command closes the league or leaves the
 * window hidden. Closer's timer dismisses modal widgets while a command runs, and CloseScreens
 * closes full screens after the command returns. Messages that end with the "not available" suffix
 * are collected per command and compared with kNotBuiltYet in both directions. A second test
 * checks that a message title set by a command is given back.
 */
#include "app/ui/main_window.h"
#include "app/ui/program_screens.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "platform/program_folder.h"
#include "platform/ui/full_screen.h"
#include "support/ui/screen_harness.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>

#include <set>

namespace kvl::test {

namespace {

// The commands whose screens are not built yet. Each must still say so; a
// command that no longer does is taken off the list.
const std::set<QString> kNotBuiltYet = {};

// Starts with a space, so chopping its length off a message leaves just the caption: "Schedule is
// not available…" gives "Schedule".
const QString kNotAvailable = QStringLiteral(" is not available in this version of Korvella.");

// Closes whatever a command opened: modal dialogs as they come up, full
// screens once the command has returned.
class Closer {
public:
    // Polls every 5 ms whenever the event loop runs, including inside a modal exec, so a dialog
    // opened by a command is dismissed and the command can return. The FullScreen cast is tried
    // first, so a full screen is closed through CloseSaved. Other dialogs are rejected as if
    // cancelled, and any other modal widget is simply closed.
    Closer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* screen = qobject_cast<FullScreen*>(modal)) {
                screen->CloseSaved();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->done(QDialog::Rejected);
            } else if (modal) {
                modal->close();
            }
        });
        timer_.start();
    }
    // Full screens that are not modal stay open after their command returns, so each visible one
    // is closed with CloseSaved. processEvents then lets the closing finish before the caller
    // checks the league and the window.
    static void CloseScreens() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* screen = qobject_cast<FullScreen*>(w); screen && screen->isVisible()) {
                screen->CloseSaved();
            }
        }
        QApplication::processEvents();
    }

private:
    // A member of Closer, so polling stops when the Closer is destroyed at the end of the test.
    QTimer timer_;
};

} // namespace

class EveryCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every menu item and button of the program, on an open league with the
    // program's own screens: only the commands not built yet say they are
    // not available, and each of those still does.
    void everyBuiltCommandOpensItsScreen() {
        // Builds a program folder, an empty template.htm and the league DATA001, and opens it
        // before any command runs.
        TestSession t;
        QString why;
        QVERIFY2(PrepareProgramFolder(t.Folder(), InstalledResourceFolder(), &why),
                 qPrintable(why));
        QFile templatePage(t.PathOf(QStringLiteral("template.htm")));
        QVERIFY(templatePage.open(QIODevice::WriteOnly));
        templatePage.close();
        QDir(t.Folder()).mkdir(QStringLiteral("DATA001"));
        QVERIFY(CreateTeamFile(t.Folder(), QStringLiteral("DATA001"), t.errors));
        FindAllLeagues(t.session());
        League league(t.session());
        t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
        QVERIFY(league.OpenTeamFile());
        PlayerFile players(t.session());
        // The registry's lambda reads windowPointer only when a screen is asked for. It may be
        // registered before the window exists, because the pointer is filled in right after the
        // window is built.
        MainWindow* windowPointer = nullptr;
        ScreenRegistry screens;
        RegisterProgramScreens(screens, t.session(), league, players,
                               [&windowPointer] { return windowPointer; });
        MainWindow window(t.session(), league);
        windowPointer = &window;
        window.SetPlayerFile(&players);
        window.SetScreens(&screens);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Closer closer;

        std::set<QString> saidNotAvailable;
        QStringList wronglyMissing;
        // Counts the messages before triggering, so only this command's messages are examined.
        // Each message that ends with the suffix adds its caption to saidNotAvailable, and it is
        // also listed as wrongly missing unless kNotBuiltYet names it.
        const auto run = [&](const QString& what, const std::function<void()>& trigger) {
            const qsizetype before = t.prompter.Messages().size();
            trigger();
            QApplication::processEvents();
            Closer::CloseScreens();
            // A failed QVERIFY here returns only from the lambda. The failure is recorded and the
            // loops go on to the next command.
            QVERIFY2(league.IsOpen(), qPrintable(what + QStringLiteral(" closed the league")));
            QVERIFY2(window.isVisible(), qPrintable(what + QStringLiteral(" left no window")));
            for (qsizetype i = before; i < t.prompter.Messages().size(); ++i) {
                const QString text = t.prompter.Messages().at(i).Text;
                if (!text.endsWith(kNotAvailable)) {
                    continue;
                }
                const QString caption = text.chopped(kNotAvailable.size());
                saidNotAvailable.insert(caption);
                if (!kNotBuiltYet.count(caption)) {
                    wronglyMissing << what + QStringLiteral(": ") + text;
                }
            }
        };

        const char* const menus[] = {"File",    "League",  "Draft", "DraftReports", "Setup",
                                     "Scoring", "Reports", "NFL",   "Help"};
        int triggered = 0;
        for (const char* menu : menus) {
            // Probes positions 0 to 29 in each menu. Empty positions and submenus are skipped, and
            // so are File item 26 (Exit) and File items 7 to 17 (the recent-league range).
            for (int index = 0; index < 30; ++index) {
                QAction* action = window.MenuItem(QString::fromLatin1(menu), index);
                const bool exitOrRecent = QString::fromLatin1(menu) == QStringLiteral("File") &&
                                          (index == 26 || (index >= 7 && index <= 17));
                if (!action || action->menu() || exitOrRecent) {
                    continue;
                }
                ++triggered;
                run(QStringLiteral("%1 %2").arg(QString::fromLatin1(menu)).arg(index),
                    [action] { action->trigger(); });
            }
        }
        // Presses buttons 0 to 12, so button 13 is never pressed.
        for (int i = 0; i < 13; ++i) {
            if (i == 2) {
                continue; // a popup menu of the scoring items already run
            }
            QPushButton* button = window.CommandButton(i);
            run(QStringLiteral("button %1").arg(i), [button] { button->click(); });
        }
        // Guards the probing itself: more than 60 triggered items shows that MenuItem really found
        // the menus.
        QVERIFY(triggered > 60);
        QVERIFY2(wronglyMissing.isEmpty(), qPrintable(wronglyMissing.join(u'\n')));
        // The reverse check: a listed caption that no command reported as unavailable must come
        // off the list. An empty list passes trivially.
        QStringList builtSinceListed;
        for (const QString& caption : kNotBuiltYet) {
            if (!saidNotAvailable.count(caption)) {
                builtSinceListed << caption;
            }
        }
        QVERIFY2(builtSinceListed.isEmpty(),
                 qPrintable(QStringLiteral("now built, take off the list: ") +
                            builtSinceListed.join(QStringLiteral(", "))));
        // No title a command set outlives it.
        QCOMPARE(t.session().MessageTitle, QStringLiteral("Korvella"));
    }

    // A command that sets its own message title gives it back: a later
    // message is titled by the program again.
    void theMessageTitleComesBackAfterACommand() {
        // Runs with no league open. Reports item 19 shows a message with its own title, and
        // Reports item 0 must then fall back to the program's title for its league-needed message.
        TestSession t;
        QString why;
        QVERIFY(PrepareProgramFolder(t.Folder(), InstalledResourceFolder(), &why));
        League league(t.session());
        PlayerFile players(t.session());
        ScreenRegistry screens;
        MainWindow window(t.session(), league);
        RegisterProgramScreens(screens, t.session(), league, players,
                               [&window] { return &window; });
        window.SetScreens(&screens);
        window.show();
        Closer closer;
        // Any dialog the command opens is dismissed by the Closer's timer, and CloseScreens closes
        // any full screen left behind.
        window.MenuItem(QStringLiteral("Reports"), 19)->trigger();
        QApplication::processEvents();
        Closer::CloseScreens();
        window.MenuItem(QStringLiteral("Reports"), 0)->trigger();
        // back() needs at least one message, and Reports item 0 without a league supplies it.
        const Message last = t.prompter.Messages().back();
        QCOMPARE(last.Title, QStringLiteral("Korvella"));
        QVERIFY(last.Text.startsWith(QStringLiteral("A league must be opened")));
    }
};

KVL_SCREEN_TEST(EveryCommandTest);

} // namespace kvl::test

#include "every_command_test.moc"
