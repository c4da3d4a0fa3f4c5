/*
 * Tests the splash screen as a user meets it. In the first case, a click before the hint appears
 * is ignored. Once the hint shows, the start index moves, and a click followed by Enter raise
 * StartRequested once. In the second case, a screen left alone raises StartRequested by itself,
 * and Escape raises EndRequested without any start. SeededRandom with seed 7 lets the start index
 * be checked against its range 0 to 27.
 */
#include "app/ui/splash_screen.h"
#include "platform/random_source.h"
#include "support/ui/screen_harness.h"

#include <QLabel>
#include <QSignalSpy>

namespace kvl::test {

class SplashScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsOnlyOnceTheHintShows() {
        SeededRandom random(7);
        // This third timing, 60000, keeps the screen from starting by itself during the test; the
        // waiting screen below, given 300, starts within three seconds.
        SplashScreen splash(random, SplashTimings{150, 50, 60000});
        QSignalSpy started(&splash, &SplashScreen::StartRequested);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QCOMPARE(Control<QLabel>(&splash, QStringLiteral("lblTitle"))->text(),
                 QStringLiteral("Korvella 2022"));
        const int first = splash.StartIndex();
        QVERIFY(first >= 0 && first <= 27);
        QVERIFY(!splash.Frames().empty());

        // The hint is not yet shown, so this click must not count.
        QTest::mouseClick(&splash, Qt::LeftButton); // too early: ignored
        QCOMPARE(started.count(), 0);
        QTRY_VERIFY(splash.HintShown());
        QCOMPARE(Control<QLabel>(&splash, QStringLiteral("lblHint"))->text(),
                 QStringLiteral("Click anywhere (or press Enter) to start."));
        // The helmets run: the start index moves back every step.
        QTRY_VERIFY(splash.StartIndex() != first);

        QTest::mouseClick(Control(&splash, QStringLiteral("imgHelmet3")), Qt::LeftButton);
        QTest::keyClick(&splash, Qt::Key_Return);
        // A helmet click and then Enter give one signal between them, not two.
        QCOMPARE(started.count(), 1);
    }

    void escEndsAndWaitingStartsByItself() {
        SeededRandom random(7);
        SplashScreen waiting(random, SplashTimings{10, 50, 300});
        QSignalSpy started(&waiting, &SplashScreen::StartRequested);
        waiting.show();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 3000);

        // Both screens share one SeededRandom, so this screen draws its numbers after the first
        // one has drawn its own.
        SplashScreen leaving(random, SplashTimings{10, 50, 60000});
        QSignalSpy ended(&leaving, &SplashScreen::EndRequested);
        QSignalSpy startedToo(&leaving, &SplashScreen::StartRequested);
        leaving.show();
        QTest::keyClick(&leaving, Qt::Key_Escape);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(startedToo.count(), 0);
    }
};

KVL_SCREEN_TEST(SplashScreenTest);

} // namespace kvl::test

#include "splash_screen_test.moc"
