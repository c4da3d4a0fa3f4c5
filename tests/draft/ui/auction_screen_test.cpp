/*
 * Drives the auction screen through its own widgets, from the main window's Draft menu to the end
 * of the auction. The fixture yields four players to auction and $10.00 per team. The test covers
 * a sale, the prior-picks and team-view dialogs, a rejected negative bid, reversing a sale,
 * refusing to suspend, and the final sales. Completion closes the screen and disables the menu
 * item. The screen registry is built before the window exists, so it reaches the window through a
 * pointer filled in afterwards.
 */
#include "app/ui/main_window.h"
#include "app/ui/program_screens.h"
#include "draft/auction_fixture.h"
#include "draft/ui/auction_screen.h"
#include "platform/ui/screen_registry.h"
#include "support/ui/screen_harness.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace kvl::test {

namespace {

const QString kBackUp = QStringLiteral("Are you sure you want to go back to the previous pick?");

AuctionScreen* OpenAuctionScreen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("AuctionDraft") && w->isVisible()) {
            return qobject_cast<AuctionScreen*>(w);
        }
    }
    return nullptr;
}

void ClickRow(QTreeWidget* list, int row, Qt::MouseButton button = Qt::LeftButton) {
    // The row is scrolled into view first, so its rectangle lies inside the viewport before the
    // click lands at its centre.
    list->scrollToItem(list->topLevelItem(row));
    const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
    QTest::mouseClick(list->viewport(), button, {}, at);
}

} // namespace

class AuctionScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new league switched to an auction of one player per team, run from
    // the menu to its end through the screen's controls.
    void freshAuctionFromTheMenuToItsEnd() {
        AuctionFixture f;
        QVERIFY(f.SetUpAuction(4, 1, 10, 1));
        // This stays null until the window is built. The lambda captures it by reference, so
        // screens opened later get the real window.
        MainWindow* windowPointer = nullptr;
        ScreenRegistry screens;
        RegisterProgramScreens(screens, f.t.session(), f.league, f.players,
                               [&windowPointer] { return windowPointer; });
        MainWindow window(f.t.session(), f.league);
        windowPointer = &window;
        window.SetPlayerFile(&f.players);
        window.SetScreens(&screens);
        window.show();
        QAction* start = window.MenuItem(QStringLiteral("Draft"), 0);
        QVERIFY(start->isEnabled());
        start->trigger();
        AuctionScreen* screen = OpenAuctionScreen();
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        // The screen is activated so that the later key clicks reach it.
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QCOMPARE(screen->windowTitle(), QStringLiteral("Start/Resume Auction"));

        auto* search = Control<QLineEdit>(screen, QStringLiteral("txtPick"));
        auto* players = Control<QTreeWidget>(screen, QStringLiteral("lstRoster"));
        auto* bid = Control<QLineEdit>(screen, QStringLiteral("txtBidAmount"));
        auto* teams = Control<QTreeWidget>(screen, QStringLiteral("lstTeams"));
        auto* prior = Control<QTreeWidget>(screen, QStringLiteral("lstPicks"));
        auto* left = Control<QLabel>(screen, QStringLiteral("lblRemaining"));
        auto* last = Control<QLabel>(screen, QStringLiteral("lblLastPick"));
        auto* reverse = Control<QPushButton>(screen, QStringLiteral("cmdReverse"));
        QVERIFY(search && players && bid && teams && prior && left && last && reverse);
        QCOMPARE(left->text(), QStringLiteral("Number of players yet to be auctioned: 4"));
        QCOMPARE(bid->text(), QStringLiteral("1.00"));
        QVERIFY(!reverse->isEnabled());
        QCOMPARE(teams->topLevelItem(1)->text(2), QStringLiteral("$10.00"));

        auto* picks = Control<QPushButton>(screen, QStringLiteral("cmdPicks"));
        QVERIFY(picks);
        // With no sales yet, Picks only shows this message and opens no dialog.
        f.t.prompter.Expect(QStringLiteral("There have not been any players drafted yet!"));
        picks->click();

        // A team clicked before a player is highlighted.
        f.t.prompter.Expect(QStringLiteral("Must first highlight the NFL player being auctioned!"),
                            Answer::Ok, QStringLiteral("Auction Error"));
        ClickRow(teams, 0);
        // The rejected click leaves no team selected.
        QVERIFY(teams->selectedItems().isEmpty());

        // Found by the search box, bought by team 2 for a bid rounded to cents.
        TypeInto(search, QStringLiteral("p05"));
        QCOMPARE(players->currentItem()->text(0), QStringLiteral("P05,A"));
        // The bid 2.005 becomes $2.01: team 2's budget drops from $10.00 to $7.99, and Preassigned
        // holds 201, the price in cents.
        TypeInto(bid, QStringLiteral("2.005"));
        ClickRow(teams, 1);
        // Team row 1 is team 2. The sale fills round 1 pick 1 with player 5.
        QCOMPARE(f.league.Draft.Draft(1, 1, DraftRecord::Player), 5);
        QCOMPARE(f.league.Draft.Draft(1, 1, DraftRecord::Owner), 2);
        QCOMPARE(f.league.Draft.Draft(1, 1, DraftRecord::Preassigned), 201);
        QCOMPARE(teams->topLevelItem(1)->text(1), QStringLiteral("1"));
        QCOMPARE(teams->topLevelItem(1)->text(2), QStringLiteral("$7.99"));
        QCOMPARE(last->text(), QStringLiteral("Last Pick: P05,A DAL RB   Drafted By: Bravo"));
        QCOMPARE(left->text(), QStringLiteral("Number of players yet to be auctioned: 3"));
        QCOMPARE(prior->topLevelItemCount(), 1);
        QCOMPARE(prior->topLevelItem(0)->text(3), QStringLiteral("$2.01"));
        // After a sale, the bid box resets to 1.00 and Reverse becomes available.
        QCOMPARE(bid->text(), QStringLiteral("1.00"));
        QVERIFY(reverse->isEnabled());

        int priorRows = -1;
        // The driver is armed before the click that opens the modal dialog. It counts the rows,
        // then presses OK so the click can return.
        ModalDriver priorPicks(QStringLiteral("frmPriorPicks"), [&priorRows](QWidget* dialog) {
            priorRows =
                Control<QTreeWidget>(dialog, QStringLiteral("lstPriorPicks"))->topLevelItemCount();
            Control<QPushButton>(dialog, QStringLiteral("cmdPicksOK"))->click();
        });
        picks->click();
        QCOMPARE(priorRows, 1);

        // The right-click panel of team 2.
        int viewed = 0;
        // A view counts only if it lists the single $2.01 pick and the lineup box shows 1.
        ModalDriver view(QStringLiteral("frmViewTeam"), [&viewed](QWidget* dialog) {
            auto* list = Control<QTreeWidget>(dialog, QStringLiteral("lstViewTeam"));
            if (list && list->topLevelItemCount() == 1 &&
                list->topLevelItem(0)->text(3) == QStringLiteral("$2.01") &&
                Control<QLineEdit>(dialog, QStringLiteral("txtLineup1"))->text() == u"1") {
                ++viewed;
            }
            Control<QPushButton>(dialog, QStringLiteral("cmdViewOK"))->click();
        });
        // The context-menu signal is emitted directly, at team 2's row.
        Q_EMIT teams->customContextMenuRequested(
            teams->visualItemRect(teams->topLevelItem(1)).center());
        QCOMPARE(viewed, 1);

        // A negative bid typed just before a team is clicked sells nothing.
        TypeInto(search, QStringLiteral("p06"));
        TypeInto(bid, QStringLiteral("-0.01"));
        f.t.prompter.Expect(QStringLiteral("Illegal bid amount!"), Answer::Ok,
                            QStringLiteral("Invalid Entry"));
        ClickRow(teams, 0);
        // A short wait lets the rejection finish before checking that pick 2 is still empty and
        // team 1 has bought nothing.
        QTest::qWait(20);
        QCOMPARE(f.league.Draft.Draft(1, 2, DraftRecord::Player), 0);
        QCOMPARE(teams->topLevelItem(0)->text(1), QStringLiteral("0"));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));

        // Reversed: team 2 gets back exactly what it paid.
        f.t.prompter.Expect(kBackUp, Answer::Yes, QStringLiteral("Back Up"));
        reverse->click();
        QCOMPARE(teams->topLevelItem(1)->text(2), QStringLiteral("$10.00"));
        // FileDraft reads the draft back from disk, so the reversal has been saved as well as
        // shown.
        QCOMPARE(f.FileDraft().Draft(1, 1, DraftRecord::Player), 0);
        QVERIFY(!reverse->isEnabled());
        // With no sale left to undo, Reverse is disabled and the last-pick label is blank.
        QCOMPARE(last->text(), QString());

        // Esc on the screen and window close do not end a running auction
        // without the question; No stays.
        f.t.prompter.Expect(QStringLiteral("Are you sure you want to suspend the auction?"),
                            Answer::No);
        TypeInto(search, QStringLiteral("p02"));
        bid->setText(QStringLiteral("1"));
        ClickRow(teams, 0); // sold, so suspending asks
        // After the reversal, pick 1 is free again and goes to player 2.
        QCOMPARE(f.league.Draft.Draft(1, 1, DraftRecord::Player), 2);
        QTest::keyClick(screen, Qt::Key_Escape);
        screen->close();
        // Answering No keeps the screen open after both Esc and close.
        QVERIFY(screen->isVisible());

        // Enter in the search box sells to the highlighted team; the last
        // sale completes the auction and closes the screen.
        f.t.prompter.Expect(QStringLiteral("Congratulations! You have successfully completed "
                                           "your draft and all team rosters are now set up."));
        // Rows 1 to 3 are teams 2 to 4, and they buy players 11 to 13. The third pass is the
        // fourth sale, which completes the auction.
        for (int team = 1; team <= 3; ++team) {
            TypeInto(search, QStringLiteral("p1%1").arg(team));
            teams->setCurrentItem(teams->topLevelItem(team));
            QTest::keyClick(search, Qt::Key_Return);
        }
        QVERIFY(!OpenAuctionScreen());
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
        // The saved draft is marked Completed.
        QCOMPARE(f.FileDraft().CurrentRound, int16_t(DraftRecord::Completed));
        QCOMPARE(f.RosterKeys(1).front(), RecordKeyText(2));
        // Team 4's first roster key is player 13, from the last loop pass.
        QCOMPARE(f.RosterKeys(4, 21).front(), RecordKeyText(13));
        // Once the auction is complete, the Draft menu item is disabled.
        QVERIFY(!start->isEnabled());
    }
};

KVL_SCREEN_TEST(AuctionScreenTest);

} // namespace kvl::test

#include "auction_screen_test.moc"
