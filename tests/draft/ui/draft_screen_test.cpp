/*
 * Drives the draft screen and the draft-rounds editor through their real widgets. Each control is
 * found by object name, modal panels are answered by ModalDriver callbacks, and message boxes are
 * answered by the fixture's scripted prompter. Each slot builds a fresh DraftFixture and changes
 * league options or session settings before the screen is created, because the screen reads them
 * when it opens. It then checks both the visible text and the league's DraftRecord, and after a
 * stop it also checks the record read back from file. Prompter expectations are queued before the
 * action that raises them, and prompter.Done() at the end confirms that each queued question was
 * asked.
 */
#include "draft/draft_fixture.h"
#include "draft/ui/draft_rounds_screen.h"
#include "draft/ui/draft_screen.h"
#include "nfl/nfl_tables.h"
#include "support/ui/screen_harness.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace kvl::test {

// Qt Test runs each private slot below as a separate test function.
class DraftScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A short draft through the controls with a 12-second clock.
    void draftThroughTheControls() {
        DraftFixture f;
        // QVERIFY returns from the slot on failure, so nothing below runs against a half-built
        // fixture.
        QVERIFY(f.SetUp());
        // A clock of 0 h 0 m 12 s makes the label read 00:00:12; two ticks bring it to 10 and ten
        // more bring it to expiry.
        f.league.Options.DraftHours = 0;
        f.league.Options.DraftMinutes = 0;
        f.league.Options.DraftSeconds = 12;
        // An empty SOUNDS/whistle.WAV gives the 10-second warning a file to find; the test checks
        // only the path the fake sound player received.
        QVERIFY(QDir(f.t.Folder()).mkpath(QStringLiteral("SOUNDS")));
        QFile whistle(f.t.PathOf(QStringLiteral("SOUNDS/whistle.WAV")));
        QVERIFY(whistle.open(QIODevice::WriteOnly));
        whistle.close();

        // The screen's own dialogs, driven as a user would.
        DraftScreen* screen = DraftScreen::Create(f.t.session(), f.league, f.players);
        QVERIFY(screen);
        // A fixed size lays the rows out, so visualItemRect gives a real rectangle to click in.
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
        // An x of 10 falls inside the first column, and y is the vertical centre of the top row.
        const QPoint row(10, list->visualItemRect(list->topLevelItem(0)).center().y());
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("P02,A"));
        // As a real double click arrives: press, release, double click, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row);
        // Round 1 pick 1 now holds player 2 and pick 2 is still 0, so the full click sequence made
        // exactly one pick and the run moved on to 1.2.
        QCOMPARE(f.league.Draft.Draft(1, 1, DraftRecord::Player), 2);
        QCOMPARE(f.league.Draft.Draft(1, 2, DraftRecord::Player), 0);
        QCOMPARE(screen->Run().Current(), PickPlace(1, 2));
        // The label joins the player name, NFL team, position and the fantasy team that picked;
        // the trailing space is part of the expected text.
        QCOMPARE(Control<QLabel>(screen, QStringLiteral("lblLastPick"))->text(),
                 QStringLiteral("Last Pick: P02,A DAL RB  Alpha "));
        QCOMPARE(Control<QTreeWidget>(screen, QStringLiteral("lstPicks"))->topLevelItemCount(), 1);

        // The clock: the whistle at 10 seconds, the skip dialog at 0.
        screen->Tick();
        screen->Tick();
        QCOMPARE(clock->text(), QStringLiteral("00:00:10"));
        QCOMPARE(f.t.sound.played.size(), 1);
        QVERIFY(f.t.sound.played.front().endsWith(QStringLiteral("SOUNDS/whistle.WAV")));
        {
            // At expiry the skip dialog preselects more time.
            ModalDriver expired(QStringLiteral("frmSkip"), [](QWidget* dialog) {
                QVERIFY(Control<QRadioButton>(dialog, QStringLiteral("optSkip0"))->isChecked());
                Control<QPushButton>(dialog, QStringLiteral("cmdSkipOK"))->click();
            });
            for (int i = 0; i < 10; ++i) {
                screen->Tick();
            }
            // Exactly one skip dialog opens during the ten ticks that take the clock from 10 to 0.
            QCOMPARE(expired.count, 1);
        }
        QCOMPARE(screen->Run().Current(), PickPlace(1, 2));
        QCOMPARE(clock->text(), QStringLiteral("00:00:12")); // more time: the clock restarts

        // Skip Owner, then skipping the pick: Cats & Dogs are on the clock.
        ModalDriver skipDialog(QStringLiteral("frmSkip"), [](QWidget* dialog) {
            QVERIFY(Control<QRadioButton>(dialog, QStringLiteral("optSkip1"))->isChecked());
            Control<QRadioButton>(dialog, QStringLiteral("optSkip2"))->click();
            Control<QPushButton>(dialog, QStringLiteral("cmdSkipOK"))->click();
        });
        Control<QPushButton>(screen, QStringLiteral("cmdSkip"))->click();
        QCOMPARE(skipDialog.count, 1);
        QCOMPARE(screen->Run().Current(), PickPlace(1, 3));
        // Qt shows a doubled ampersand as one literal "&", because a single "&" marks a mnemonic.
        QCOMPARE(Control<QGroupBox>(screen, QStringLiteral("fraTeam"))->title(),
                 QStringLiteral("Cats && Dogs"));
        QCOMPARE(Control<QLabel>(screen, QStringLiteral("lblLastPick"))->text(),
                 QStringLiteral("Last Pick: Pick Skipped - Bravo"));

        // Typing selects, Enter picks.
        auto* search = Control<QLineEdit>(screen, QStringLiteral("txtPick"));
        search->setFocus();
        // The lowercase "p05" still selects "P05,A", so the search does not depend on case.
        QTest::keyClicks(search, QStringLiteral("p05"));
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("P05,A"));
        // Enter drafts the selected row, so player 5 lands in round 1 pick 3.
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(f.league.Draft.Draft(1, 3, DraftRecord::Player), 5);

        // The team panel: choosing Alpha twice is refused, then Bravo.
        std::deque<int> rows{0, 0, 1};
        ModalDriver teamPanel(
            QStringLiteral("frmTeam"),
            [&rows](QWidget* dialog) {
                auto* teams = Control<QListWidget>(dialog, QStringLiteral("lstTeams"));
                // The fixture league has four teams.
                QCOMPARE(teams->count(), 4);
                teams->setCurrentRow(rows.front());
                rows.pop_front();
                // EnterKeyMode 0: Enter moves on to OK, and Enter there presses it.
                teams->setFocus();
                QTest::keyClick(teams, Qt::Key_Return);
                // Still visible after Enter on the list, so under this Enter mode Enter on the
                // list only moves focus and does not accept.
                QVERIFY(dialog->isVisible());
                auto* ok = Control<QPushButton>(dialog, QStringLiteral("cmdTeamOK"));
                QCOMPARE(dialog->focusWidget(), ok);
                QTest::keyClick(ok, Qt::Key_Return);
            },
            true);
        // The refusal message is queued before the trade starts; it is shown when the second
        // choice repeats the first team.
        f.t.prompter.Expect(QStringLiteral("Please select a different team to trade with."),
                            Answer::Ok, QStringLiteral("Trade"));
        // The trade panel: team 1's made pick 1.1 for team 2's pick 2.3.
        ModalDriver trade(QStringLiteral("frmTrade"), [](QWidget* dialog) {
            QCOMPARE(Control<QLabel>(dialog, QStringLiteral("lblTrade1"))->text(),
                     QStringLiteral("Alpha"));
            QCOMPARE(Control<QLabel>(dialog, QStringLiteral("lblTrade2"))->text(),
                     QStringLiteral("Bravo"));
            auto* first = Control<QListWidget>(dialog, QStringLiteral("lstTrade1"));
            auto* second = Control<QListWidget>(dialog, QStringLiteral("lstTrade2"));
            // Each row shows round, pick and player in fixed-width fields; an empty-handed skip
            // shows "(pick skipped)".
            QCOMPARE(first->item(0)->text(), QStringLiteral(" 1   1  P02,A"));
            QCOMPARE(second->item(0)->text(), QStringLiteral(" 1   2  (pick skipped)"));
            first->item(0)->setCheckState(Qt::Checked);
            // Item 1 of Bravo's list is its pick 2.3, which the trade gives to Alpha.
            second->item(1)->setCheckState(Qt::Checked);
            Control<QPushButton>(dialog, QStringLiteral("cmdPerformTrade"))->click();
            // After the trade, Alpha's made pick 1.1 heads Bravo's list.
            QCOMPARE(second->item(0)->text(), QStringLiteral(" 1   1  P02,A"));
            Control<QPushButton>(dialog, QStringLiteral("cmdDoneTrading"))->click();
        });
        Control<QPushButton>(screen, QStringLiteral("cmdTrade"))->click();
        QCOMPARE(trade.count, 1);
        QCOMPARE(teamPanel.count, 3);
        QVERIFY(rows.empty());
        // The owners are swapped in the record: pick 1.1 now belongs to team 2 and pick 2.3 to
        // team 1.
        QCOMPARE(f.league.Draft.Draft(1, 1, DraftRecord::Owner), 2);
        QCOMPARE(f.league.Draft.Draft(2, 3, DraftRecord::Owner), 1);
        auto* priorList = Control<QTreeWidget>(screen, QStringLiteral("lstPicks"));
        // Column 5 of the screen's pick list shows the owning team, and it is refreshed after the
        // trade.
        QCOMPARE(priorList->topLevelItem(priorList->topLevelItemCount() - 1)->text(5),
                 QStringLiteral("Bravo"));

        // The draft panel refuses a plain close; Esc stops the draft.
        QVERIFY(!screen->close());
        f.t.prompter.Expect(QStringLiteral("Your draft is not completed. Are you sure you wish to "
                                           "exit?"),
                            Answer::Yes, QStringLiteral("Draft"));
        // Answering Yes to the queued exit question stops the draft and hides the screen.
        Control<QPushButton>(screen, QStringLiteral("cmdDraftEsc"))->click();
        QVERIFY(screen->isHidden());
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
        // In the stored draft the current position is 1.4, and the skipped pick 1.2 is stored as
        // -1, while an open pick reads 0, as 1.2 did before the skip.
        const DraftRecord file = f.FileDraft();
        QCOMPARE(file.CurrentRound, 1);
        QCOMPARE(file.CurrentPick, 4);
        QCOMPARE(file.Draft(1, 2, DraftRecord::Player), -1);
        delete screen;
    }

    // View Team with its cap line, View Prior Picks sorted and re-sorted,
    // Manual Entry, and the bye menu, through their controls; Enter presses
    // a panel's OK under EnterKeyMode 1.
    void viewingAndManualEntry() {
        DraftFixture f;
        QVERIFY(f.SetUp());
        // A cap amount of 150000 is shown as $1,500.00, so the amount is kept in hundredths.
        f.league.Options.UseSalaryCap = 1;
        f.league.Options.SalaryCapAmount = 150000;
        // With TeamKicker set, the manual-entry position list offers no kicker.
        f.league.Options.TeamKicker = 1;
        // Under EnterKeyMode 1, Enter in a panel's list presses OK at once, unlike mode 0 in the
        // first test.
        f.t.session().Settings.EnterKeyMode = 1;
        // The bye-week setting feeds the right-click menu checked at the end of this test.
        f.t.session().Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
        DraftScreen* screen = DraftScreen::Create(f.t.session(), f.league, f.players);
        QVERIFY(screen);
        screen->resize(1000, 700);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        auto* list = Control<QTreeWidget>(screen, QStringLiteral("lstRoster"));
        // Column 3 holds the salary, shown with thousands separators.
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("1,000.00"));
        // Picks are made straight on the run, bypassing the controls: players 2 to 5 fill round 1
        // picks 1 to 4, so player 5 goes to Delta.
        QVERIFY(screen->Run().Pick(2));
        QVERIFY(screen->Run().Pick(3));
        QVERIFY(screen->Run().Pick(4));
        QVERIFY(screen->Run().Pick(5));
        // Round 2 pick 1: Delta again, over the cap with its earlier pick.
        f.t.prompter.Expect(QStringLiteral("Adding this player will put the team over the cap "
                                           "limit by $500.00\n\nDo you still want to add this "
                                           "player?"),
                            Answer::Yes, QStringLiteral("Salary Cap Violation"));
        // Answering Yes keeps the over-cap pick.
        QVERIFY(screen->Run().Pick(6));

        // Enter in the team list presses OK.
        ModalDriver team(QStringLiteral("frmTeam"), [](QWidget* dialog) {
            QCOMPARE(Control<QLabel>(dialog, QStringLiteral("lblTeamPrompt"))->text(),
                     QStringLiteral("Select team to be viewed."));
            auto* teams = Control<QListWidget>(dialog, QStringLiteral("lstTeams"));
            // Row 3 is Delta, the fourth team.
            teams->setCurrentRow(3);
            teams->setFocus();
            QTest::keyClick(teams, Qt::Key_Return);
        });
        QStringList shown;
        QString capLine;
        ModalDriver view(QStringLiteral("frmViewTeam"), [&shown, &capLine](QWidget* dialog) {
            auto* picks = Control<QTreeWidget>(dialog, QStringLiteral("lstViewTeam"));
            for (int i = 0; i < picks->topLevelItemCount(); ++i) {
                shown << picks->topLevelItem(i)->text(0) + u'/' + picks->topLevelItem(i)->text(2);
            }
            capLine = Control<QLabel>(dialog, QStringLiteral("lblCapLine"))->text();
            // Escape closes the view panel without its OK button.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        Control<QPushButton>(screen, QStringLiteral("cmdViewTeam"))->click();
        QCOMPARE(view.count, 1);
        QCOMPARE(shown, (QStringList{QStringLiteral("P05,A/RB"), QStringLiteral("P06,A/RB")}));
        QCOMPARE(capLine, QStringLiteral("Cap Limit: $1,500.00    Current Cap: $2,000.00    "
                                         "Over by $500.00"));

        // Cancelling the team choice shows nothing.
        ModalDriver cancelTeam(QStringLiteral("frmTeam"), [](QWidget* dialog) {
            Control<QPushButton>(dialog, QStringLiteral("cmdTeamCancel"))->click();
        });
        ModalDriver noView(QStringLiteral("frmViewTeam"), [](QWidget* dialog) {
            Control<QPushButton>(dialog, QStringLiteral("cmdViewOK"))->click();
        });
        Control<QPushButton>(screen, QStringLiteral("cmdViewTeam"))->click();
        QCOMPARE(cancelTeam.count, 1);
        QCOMPARE(noView.count, 0);

        // Prior picks in round and pick order; a header click sorts by that
        // column, a second click reverses it.
        QStringList order;
        QString hint;
        ModalDriver prior(QStringLiteral("frmPriorPicks"), [&order, &hint](QWidget* dialog) {
            auto* picks = Control<QTreeWidget>(dialog, QStringLiteral("lstPriorPicks"));
            const auto names = [picks] {
                QStringList n;
                for (int i = 0; i < picks->topLevelItemCount(); ++i) {
                    n << picks->topLevelItem(i)->text(5);
                }
                return n.join(u',');
            };
            order << names();
            QHeaderView* header = picks->header();
            // The click point is 5 pixels inside section 5 and halfway down the header.
            const QPoint fantasy(header->sectionViewportPosition(5) + 5, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, fantasy);
            order << names();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, fantasy);
            order << names();
            hint = Control<QLabel>(dialog, QStringLiteral("lblPicksHint"))->text();
            Control<QPushButton>(dialog, QStringLiteral("cmdPicksOK"))->click();
        });
        Control<QPushButton>(screen, QStringLiteral("cmdPicks"))->click();
        QCOMPARE(prior.count, 1);
        // The first click sorts ascending by fantasy team, which here matches round-and-pick
        // order; the second click reverses it.
        QCOMPARE(order, (QStringList{QStringLiteral("Alpha,Bravo,Cats & Dogs,Delta,Delta"),
                                     QStringLiteral("Alpha,Bravo,Cats & Dogs,Delta,Delta"),
                                     QStringLiteral("Delta,Delta,Cats & Dogs,Bravo,Alpha")}));
        QVERIFY(hint.startsWith(QStringLiteral("Click on the column header to sort the list")));

        // Manual Entry from a list sorted by team asks first; the kicker
        // units leave kickers out of the positions.
        list->sortByColumn(1, Qt::AscendingOrder);
        // The two messages are queued in the order they arise: the sort question when the panel
        // opens, then the empty-name refusal from the first OK.
        f.t.prompter.Expect(QStringLiteral("Player list is not sorted by name, are you sure the "
                                           "player you want to add is not already present?"),
                            Answer::Yes, QStringLiteral("Add Player"));
        f.t.prompter.Expect(QStringLiteral("Player name is required!"), Answer::Ok,
                            QStringLiteral("Draft"));
        QStringList positions;
        ModalDriver manual(QStringLiteral("frmManual"), [&positions](QWidget* dialog) {
            auto* pos = Control<QComboBox>(dialog, QStringLiteral("cboManualPos"));
            for (int i = 0; i < pos->count(); ++i) {
                positions << pos->itemText(i);
            }
            auto* ok = Control<QPushButton>(dialog, QStringLiteral("cmdManualOK"));
            ok->click(); // no name yet
            QVERIFY(dialog->isVisible());
            auto* name = Control<QLineEdit>(dialog, QStringLiteral("txtManualName"));
            TypeInto(name, QStringLiteral("Zimmer-Longname, Bartholomew"));
            // The typed name is cut to its first 20 characters: "Zimmer-Longname, " is 17 and
            // "Bar" brings it to 20.
            QCOMPARE(name->text(), QStringLiteral("Zimmer-Longname, Bar"));
            auto* team = Control<QComboBox>(dialog, QStringLiteral("cboManualTeam"));
            // The match takes the first team entry that starts with DAL.
            team->setCurrentIndex(team->findText(QStringLiteral("DAL"), Qt::MatchStartsWith));
            pos->setCurrentIndex(pos->findText(QStringLiteral("LB-Linebacker")));
            ok->click();
        });
        Control<QPushButton>(screen, QStringLiteral("cmdManual"))->click();
        QCOMPARE(manual.count, 1);
        QCOMPARE(
            positions,
            (QStringList{QStringLiteral("QB-Quarterback"), QStringLiteral("RB-Running Back"),
                         QStringLiteral("WR-Wide Receiver"), QStringLiteral("TE-Tight End"),
                         QStringLiteral("DL-Defensive Lineman"),
                         QStringLiteral("DB-Defensive Back"), QStringLiteral("LB-Linebacker")}));
        // After the add, the list is sorted by name again and the new player is selected with
        // position LB and salary 0.00.
        QCOMPARE(list->sortColumn(), 0);
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("Zimmer-Longname, Bar"));
        QCOMPARE(list->currentItem()->text(2), QStringLiteral("LB"));
        QCOMPARE(list->currentItem()->text(3), QStringLiteral("0.00"));
        const int added = list->currentItem()->data(0, Qt::UserRole).toInt();
        QVERIFY(added > 13);

        // The right-click menu names the player's bye week.
        QStringList byeItems;
        // The context menu runs its own event loop inside sendEvent. A 5 ms timer therefore polls
        // for the active popup named mnuBye, records its first action and closes the menu so that
        // sendEvent can return.
        QTimer popup;
        popup.setInterval(5);
        QObject::connect(&popup, &QTimer::timeout, [&byeItems, &popup] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu && menu->objectName() == QStringLiteral("mnuBye")) {
                popup.stop();
                byeItems << menu->actions().front()->text();
                menu->close();
            }
        });
        popup.start();
        const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
        // The event is placed at the centre of the top row, with its global position mapped from
        // viewport coordinates.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &click);
        // Dallas has its bye in NFL week 9.
        QCOMPARE(byeItems, QStringList{QStringLiteral("Bye Week = 9 9-Nov. 6th")});

        // No title is given with this expectation; only the text and answer are set.
        f.t.prompter.Expect(QStringLiteral("Your draft is not completed. Are you sure you wish to "
                                           "exit?"),
                            Answer::Yes);
        Control<QPushButton>(screen, QStringLiteral("cmdDraftEsc"))->click();
        QVERIFY(screen->isHidden());
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
        delete screen;
    }

    // A stopped draft resumes through the resume panel: a pick past the
    // stored one is refused and the panel asks again.
    void resumeThroughThePanel() {
        DraftFixture f;
        QVERIFY(f.SetUp());
        {
            // A run outside the screen makes picks 1.1 and 1.2 and stops, so the saved draft sits
            // at pick 1.3. The run is destroyed at the end of this block, before the screen opens.
            DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
            QCOMPARE(run.Open(), DraftRun::Stage::Drafting);
            QVERIFY(run.Pick(2));
            QVERIFY(run.Pick(3));
            f.t.prompter.Expect(QStringLiteral("Your draft is not completed. Are you sure you "
                                               "wish to exit?"),
                                Answer::Yes);
            QVERIFY(run.Stop());
        }
        // The pick values are tried in order: 4 is past the stored pick 3 and is refused, then 2
        // is accepted.
        std::deque<int> picks{4, 2};
        ModalDriver resume(
            QStringLiteral("frmResume"),
            [&picks](QWidget* dialog) {
                // A maximum of 1 allows resuming only in round 1.
                QCOMPARE(Control<QScrollBar>(dialog, QStringLiteral("scrRound"))->maximum(), 1);
                Control<QScrollBar>(dialog, QStringLiteral("scrPick"))->setValue(picks.front());
                QCOMPARE(Control<QLabel>(dialog, QStringLiteral("lblResumePick"))->text(),
                         QStringLiteral("Pick  ") + QString::number(picks.front()));
                picks.pop_front();
                Control<QPushButton>(dialog, QStringLiteral("cmdResumeOK"))->click();
            },
            true);
        // The refusal names the limit as the stored pick, 3.
        f.t.prompter.Expect(QStringLiteral("Can't resume draft at this pick for this round!.  Pick "
                                           "for this round must be less than or equal to 3"),
                            Answer::Ok, QStringLiteral("Draft"));
        DraftScreen* screen = DraftScreen::Create(f.t.session(), f.league, f.players);
        QVERIFY(screen);
        screen->show();
        // The resume panel opens after show(), so QTRY_COMPARE keeps processing events until both
        // openings are counted.
        QTRY_COMPARE(resume.count, 2);
        // Resuming at pick 2 rolls the draft back: only pick 1.1 is listed, and 1.2 is empty
        // again.
        QCOMPARE(screen->Run().Current(), PickPlace(1, 2));
        QCOMPARE(Control<QTreeWidget>(screen, QStringLiteral("lstPicks"))->topLevelItemCount(), 1);
        QCOMPARE(f.league.Draft.Draft(1, 2, DraftRecord::Player), 0);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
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
        // Reverse Prior starts disabled in round 1 and becomes enabled once round 2 is selected.
        QVERIFY(!reverse->isEnabled()); // no round before round 1
        // Only the boxes up to cboPick3 are shown, one for each of the four picks in a round.
        QVERIFY(Control<QComboBox>(&screen, QStringLiteral("cboPick3"))->isVisible());
        QVERIFY(!Control<QComboBox>(&screen, QStringLiteral("cboPick4"))->isVisible());
        bar->setValue(2);
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblRound"))->text(),
                 QStringLiteral("Round #  2"));
        QVERIFY(reverse->isEnabled());
        Control<QPushButton>(&screen, QStringLiteral("cmdClearRound"))->click();
        // Clear Round empties every pick box, starting with the first.
        QCOMPARE(Control<QComboBox>(&screen, QStringLiteral("cboPick0"))->currentText(), QString());
        f.t.prompter.Expect(
            QStringLiteral("Warning - all picks for round 2 have not been entered!"), Answer::Ok,
            QStringLiteral("View/Modify Draft Rounds"));
        // With empty picks, OK warns and leaves the editor open.
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY(screen.isVisible());
        reverse->click();
        // Reverse Prior fills round 2 from round 1 backwards, so team 4 takes pick 2.1 and team 3
        // takes 2.2.
        QCOMPARE(f.league.Draft.Draft(2, 1, DraftRecord::Owner), 4);
        // A team chosen twice: the duplicate question, answered No, stays.
        Control<QComboBox>(&screen, QStringLiteral("cboPick1"))->setCurrentIndex(4);
        QCOMPARE(f.league.Draft.Draft(2, 2, DraftRecord::Owner), 4);
        f.t.prompter.Expect(
            QStringLiteral("Warning - team(s) have duplicate picks for round 2 - ok?"), Answer::No);
        // Answering No to the duplicate warning keeps the editor open.
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY(screen.isVisible());
        // Closing the window with unsaved edits asks; No keeps it open.
        f.t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"),
                            Answer::No);
        // With unsaved edits, close() asks first, and No leaves the window visible.
        QVERIFY(!screen.close());
        QVERIFY(screen.isVisible());
        // Cancel asks, and Yes puts the record back as the file holds it.
        f.t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"),
                            Answer::Yes);
        Control<QPushButton>(&screen, QStringLiteral("cmdCancel"))->click();
        QVERIFY(screen.isHidden());
        // Yes on Cancel restores the record from file: pick 2.2 returns to team 3, while 2.1 was
        // already team 4 there.
        QCOMPARE(f.league.Draft.Draft(2, 1, DraftRecord::Owner), 4);
        QCOMPARE(f.league.Draft.Draft(2, 2, DraftRecord::Owner), 3);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(DraftScreenTest);

} // namespace kvl::test

#include "draft_screen_test.moc"
