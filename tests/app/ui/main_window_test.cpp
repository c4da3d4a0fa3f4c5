#include "app/ui/main_window.h"
#include "support/ui/screen_harness.h"

#include <QLabel>

namespace kvl::test {

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithNoLeague() {
        TestSession t;
        MainWindow window(t.session());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Korvella"));
        auto* status = Control<QLabel>(&window, QStringLiteral("lblLeagueStatus"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("(no league currently open)"));
        window.ShowLeagueStatus(QStringLiteral("Sunday League"));
        QCOMPARE(status->text(), QStringLiteral("Sunday League"));
        QVERIFY(t.prompter.Done());
    }
};

KVL_SCREEN_TEST(MainWindowTest);

} // namespace kvl::test

#include "main_window_test.moc"
