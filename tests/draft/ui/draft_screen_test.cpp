#include "draft/draft_fixture.h"
#include "draft/ui/draft_rounds_screen.h"
#include "draft/ui/draft_screen.h"
#include "support/ui/screen_harness.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace kvl::test {

class DraftScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A short draft through the controls with a 12-second clock.
    void draftThroughTheControls() {
        DraftFixture f;
        QVERIFY(f.SetUp());
        f.league.Options.DraftHours = 0;
        f.league.Options.DraftMinutes = 0;
        f.league.Options.DraftSeconds = 12;
        QVERIFY(QDir(f.t.Folder()).mkpath(QStringLiteral("SOUNDS")));
        QFile whistle(f.t.PathOf(QStringLiteral("SOUNDS/whistle.WAV")));
        QVERIFY(whistle.open(QIODevice::WriteOnly));
        whistle.close();

        DraftScreen* screen = DraftScreen::Create(f.t.session(), f.league, f.players, &f.chooser);
        QVERIFY(screen);
        screen->resize(1000, 700);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QCOMPARE(screen->windowTitle(), QStringLiteral("Start/Resume Draft (DATA001)"));
        auto* list = Control<QTreeWidget>(screen, QStringLiteral("lstRoster"));
        auto* clock = Control<QLabel>(screen, QStringLiteral("picClock"));
        QVERIFY(list && clock);
        QCOMPARE(Control<QLabel>(screen, QStringLiteral("lblRound"))->text(),
                 QStringLiteral("Round = 1"));
        QCOMPARE(clock->text(), QStringLiteral("00:00:12"));

        // One double click makes one pick.
        list->scrollToTop();
        const QPoint row(10, list->visualItemRect(list->topLevelItem(0)).center().y());
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("P02,A"));
        // As a real double click arrives: press, release, double click, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(f.league.Draft.Draft(1, 1, DraftRecord::Player), 2);
        QCOMPARE(f.league.Draft.Draft(1, 2, DraftRecord::Player), 0);
        QCOMPARE(screen->Run().Current(), PickPlace(1, 2));
        QCOMPARE(Control<QLabel>(screen, QStringLiteral("lblLastPick"))->text(),
                 QStringLiteral("Last Pick: P02,A DAL RB  Alpha "));
        QCOMPARE(Control<QTreeWidget>(screen, QStringLiteral("lstPicks"))->topLevelItemCount(), 1);

        // The clock: the whistle at 10 seconds, the skip dialog at 0.
        screen->Tick();
        screen->Tick();
        QCOMPARE(clock->text(), QStringLiteral("00:00:10"));
        QCOMPARE(f.t.sound.played.size(), 1);
        QVERIFY(f.t.sound.played.front().endsWith(QStringLiteral("SOUNDS/whistle.WAV")));
        for (int i = 0; i < 10; ++i) {
            screen->Tick();
        }
        QCOMPARE(f.chooser.preselections, std::vector<int>{0});
        QCOMPARE(clock->text(), QStringLiteral("00:00:12")); // more time: the clock restarts

        // Skip Owner, then skipping the pick: Cats & Dogs are on the clock.
        f.chooser.choices = {2};
        Control<QPushButton>(screen, QStringLiteral("cmdSkip"))->click();
        QCOMPARE(screen->Run().Current(), PickPlace(1, 3));
        QCOMPARE(Control<QLabel>(screen, QStringLiteral("lblTeam"))->text(),
                 QStringLiteral("Cats && Dogs"));
        QCOMPARE(Control<QLabel>(screen, QStringLiteral("lblLastPick"))->text(),
                 QStringLiteral("Last Pick: Pick Skipped - Bravo"));

        // Typing selects, Enter picks.
        auto* search = Control<QLineEdit>(screen, QStringLiteral("txtPick"));
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("p05"));
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("P05,A"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(f.league.Draft.Draft(1, 3, DraftRecord::Player), 5);

        // The trade panel: team 1's made pick 1.1 for team 2's pick 2.3.
        ModalDriver trade(QStringLiteral("frmTrade"), [](QWidget* dialog) {
            auto* first = Control<QListWidget>(dialog, QStringLiteral("lstTrade1"));
            auto* second = Control<QListWidget>(dialog, QStringLiteral("lstTrade2"));
            QCOMPARE(first->item(0)->text(), QStringLiteral(" 1   1  P02,A"));
            QCOMPARE(second->item(0)->text(), QStringLiteral(" 1   2  (pick skipped)"));
            first->item(0)->setCheckState(Qt::Checked);
            second->item(1)->setCheckState(Qt::Checked);
            Control<QPushButton>(dialog, QStringLiteral("cmdPerformTrade"))->click();
            QCOMPARE(second->item(0)->text(), QStringLiteral(" 1   1  P02,A"));
            Control<QPushButton>(dialog, QStringLiteral("cmdDoneTrading"))->click();
        });
        Control<QPushButton>(screen, QStringLiteral("cmdTrade"))->click();
        QCOMPARE(trade.count, 1);
        QCOMPARE(f.league.Draft.Draft(1, 1, DraftRecord::Owner), 2);
        QCOMPARE(f.league.Draft.Draft(2, 3, DraftRecord::Owner), 1);
        auto* priorList = Control<QTreeWidget>(screen, QStringLiteral("lstPicks"));
        QCOMPARE(priorList->topLevelItem(priorList->topLevelItemCount() - 1)->text(5),
                 QStringLiteral("Bravo"));

        // The draft panel refuses a plain close; Esc stops the draft.
        QVERIFY(!screen->close());
        f.t.prompter.Expect(QStringLiteral("Your draft is not completed. Are you sure you wish to "
                                           "exit?"),
                            Answer::Yes, QStringLiteral("Draft"));
        Control<QPushButton>(screen, QStringLiteral("cmdDraftEsc"))->click();
        QVERIFY(screen->isHidden());
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
        const DraftRecord file = f.FileDraft();
        QCOMPARE(file.CurrentRound, 1);
        QCOMPARE(file.CurrentPick, 4);
        QCOMPARE(file.Draft(1, 2, DraftRecord::Player), -1);
        delete screen;
    }

    void roundEditor() {
        DraftFixture f;
        QVERIFY(f.SetUp());
        DraftRoundsScreen screen(f.t.session(), f.league);
        screen.show();
        auto* bar = Control<QScrollBar>(&screen, QStringLiteral("scrlRound"));
        auto* reverse = Control<QPushButton>(&screen, QStringLiteral("cmdReversePrior"));
        QCOMPARE(bar->maximum(), 3);
        QVERIFY(!reverse->isEnabled()); // no round before round 1
        QVERIFY(Control<QComboBox>(&screen, QStringLiteral("cboPick3"))->isVisible());
        QVERIFY(!Control<QComboBox>(&screen, QStringLiteral("cboPick4"))->isVisible());
        bar->setValue(2);
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblRound"))->text(),
                 QStringLiteral("Round #  2"));
        QVERIFY(reverse->isEnabled());
        Control<QPushButton>(&screen, QStringLiteral("cmdClearRound"))->click();
        QCOMPARE(Control<QComboBox>(&screen, QStringLiteral("cboPick0"))->currentText(), QString());
        f.t.prompter.Expect(
            QStringLiteral("Warning - all picks for round 2 have not been entered!"), Answer::Ok,
            QStringLiteral("View/Modify Draft Rounds"));
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY(screen.isVisible());
        reverse->click();
        QCOMPARE(f.league.Draft.Draft(2, 1, DraftRecord::Owner), 4);
        // A team chosen twice: the duplicate question, answered No, stays.
        Control<QComboBox>(&screen, QStringLiteral("cboPick1"))->setCurrentIndex(4);
        QCOMPARE(f.league.Draft.Draft(2, 2, DraftRecord::Owner), 4);
        f.t.prompter.Expect(
            QStringLiteral("Warning - team(s) have duplicate picks for round 2 - ok?"), Answer::No);
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY(screen.isVisible());
        // Cancel asks, and Yes puts the record back as the file holds it.
        f.t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"),
                            Answer::Yes);
        Control<QPushButton>(&screen, QStringLiteral("cmdCancel"))->click();
        QVERIFY(screen.isHidden());
        QCOMPARE(f.league.Draft.Draft(2, 1, DraftRecord::Owner), 4);
        QCOMPARE(f.league.Draft.Draft(2, 2, DraftRecord::Owner), 3);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(DraftScreenTest);

} // namespace kvl::test

#include "draft_screen_test.moc"
