/*
 * Opens Manual Score Entry through button 7 and through League item 1, on a league built by
 * ManualEntryFixture with the program's screens registered. openManual triggers a command,
 * processes events and returns the visible top-level widget named "Manual", or null. While the
 * screen is open, players.SuspendIndex is set, and it is cleared after the screen closes. At week
 * 99 the command shows its end-of-season message and opens nothing.
 */
#include "app/ui/main_window.h"
#include "app/ui/program_screens.h"
#include "platform/ui/full_screen.h"
#include "platform/ui/screen_registry.h"
#include "season/manual_entry_fixture.h"
#include "support/ui/screen_harness.h"

#include <QAction>
#include <QPushButton>

namespace kvl::test {

// Button 7 and League item 1 open Manual Score Entry on the open league;
// after the season they say so instead.
class ManualCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonSevenAndLeagueItemOneOpenTheScreen() {
        ManualEntryFixture f;
        QVERIFY(f.SetUp());
        QVERIFY(f.Roster(1, 1, 4, QStringLiteral("S")));
        f.ts.session().CurrentLeagueFolder = QStringLiteral("DATA001");
        // Stays null until the window exists. The registry reads it only when a screen is opened.
        MainWindow* windowPointer = nullptr;
        ScreenRegistry screens;
        RegisterProgramScreens(screens, f.ts.session(), f.league, f.players,
                               [&windowPointer] { return windowPointer; });
        MainWindow window(f.ts.session(), f.league);
        windowPointer = &window;
        window.SetPlayerFile(&f.players);
        window.SetScreens(&screens);
        window.show();

        const auto openManual = [&](const std::function<void()>& trigger) -> FullScreen* {
            trigger();
            QApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QStringLiteral("Manual") && w->isVisible()) {
                    return qobject_cast<FullScreen*>(w);
                }
            }
            return nullptr;
        };
        FullScreen* screen =
            openManual([&] { Control<QPushButton>(&window, QStringLiteral("cmdMenu7"))->click(); });
        QVERIFY(screen);
        // Checks the flag while the screen is open and again after it closes, so the screen must
        // clear it on close.
        QVERIFY(f.players.SuspendIndex);
        screen->close();
        QApplication::processEvents();
        QVERIFY(!f.players.SuspendIndex);
        screen = openManual([&] { window.MenuItem(QStringLiteral("League"), 1)->trigger(); });
        QVERIFY(screen);
        screen->close();
        QApplication::processEvents();

        // Week 99 is past the season's maximum, which the expected message gives as 21 weeks.
        f.league.Options.CurrentWeek = 99;
        f.ts.prompter.Expect(QStringLiteral("This league is at the end of the season (maximum "
                                            "weeks is 21). This function can not be used unless "
                                            "the current week number is set back."));
        QVERIFY(!openManual([&] { window.MenuItem(QStringLiteral("League"), 1)->trigger(); }));
        QVERIFY2(f.ts.prompter.Failures().isEmpty(),
                 qPrintable(f.ts.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(ManualCommandTest);

} // namespace kvl::test

#include "manual_command_test.moc"
