/*
 * Shows the real main window over a screen registry whose two actions only record their names. It
 * checks the shortcuts on File items 20 and 21 and that triggering them runs those actions. It
 * then checks that closing with changed data and the reminder on runs the backup action once more.
 */
#include "app/ui/main_window.h"
#include "league/league.h"
#include "platform/ui/screen_registry.h"
#include "support/ui/screen_harness.h"

#include <QAction>
#include <QKeySequence>

namespace kvl::test {

// File menu items 20 and 21 and the backup reminder's Yes run the backup
// and restore commands the program registers.
class BackupMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuItemsAndTheReminderRunTheCommands() {
        TestSession t;
        League league(t.session());
        MainWindow window(t.session(), league);
        QStringList ran;
        ScreenRegistry screens;
        // Each action returns true and captures name by value, so each lambda keeps its own copy
        // after the loop moves on.
        for (const char* action : {"BackupData", "RestoreData"}) {
            const QString name = QString::fromLatin1(action);
            screens.AddAction(name, [&ran, name] {
                ran << name;
                return true;
            });
        }
        window.SetScreens(&screens);
        window.show();
        QCOMPARE(window.MenuItem(QStringLiteral("File"), 20)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+B")));
        QCOMPARE(window.MenuItem(QStringLiteral("File"), 21)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+R")));
        window.MenuItem(QStringLiteral("File"), 20)->trigger();
        window.MenuItem(QStringLiteral("File"), 21)->trigger();
        QCOMPARE(ran, (QStringList{"BackupData", "RestoreData"}));

        // Both settings are needed for the reminder to ask on close.
        t.session().Settings.BackupReminder = true;
        t.session().DataChanged = true;
        t.prompter.Expect(QStringLiteral("Information has changed and should be backed up. Perform "
                                         "a backup now?\n\nTo turn off the backup reminder, go to "
                                         "System Options."),
                          Answer::Yes, QStringLiteral("Backup Reminder"));
        // Closing goes through the backup reminder; the scripted Yes runs BackupData before the
        // window hides.
        window.close();
        QCOMPARE(ran, (QStringList{"BackupData", "RestoreData", "BackupData"}));
        QVERIFY(!window.isVisible());
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(BackupMenuTest);

} // namespace kvl::test

#include "backup_menu_test.moc"
