/*
 * Exercises the manual score entry screen against a small fixture league in which Cook and
 * Jefferson are rostered. Each test slot builds its own fixture, so no state carries over between
 * tests. The fixture opens the screen and types into boxes by object name, moving the focus on so
 * that each box's leave-time checks run. It also reads the player list and each team's stored
 * extra points. Message expectations are queued on the prompter before the action that raises
 * them, and each test ends by checking the prompter's recorded failures.
 */
#include "season/ui/manual_screen.h"

#include "season/manual_entry_fixture.h"
#include "support/ui/screen_harness.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

namespace kvl::test {
namespace {

// Team 1 holds Cook (starter, 2 extra points) and Jefferson (reserve); team 3
// holds Jefferson too, with 4 extra points.
struct ManualScreenFixture : ManualEntryFixture {
    // The && chain stops at the first step that fails, so a false result means the fixture is
    // incomplete and the test stops at its QVERIFY.
    bool Prepare() {
        return SetUp() && Roster(1, 1, 4, "S", 2) && Roster(1, 2, 5, "1") &&
               Roster(3, 5, 5, "S", 4);
    }

    ManualScreen* Open() {
        // Create can return null, as it does when there are no rosters; reset then leaves the
        // fixture without a screen and Open returns null.
        screen.reset(ManualScreen::Create(ts.session(), league, players));
        if (screen) {
            screen->show();
            screen->activateWindow();
            // Runs the show and activation events so that later visibility and focus checks see
            // the settled window.
            QApplication::processEvents();
        }
        return screen.get();
    }

    template <typename T = QLineEdit>
    T* Box(const QString& name) {
        // The default type lets the many text-box lookups skip the template argument; other
        // widgets name their type explicitly.
        return Control<T>(screen.get(), name);
    }

    // Types into a box and leaves it for `next`.
    void Enter(const QString& box, const QString& text, const QString& next) {
        TypeInto(Box(box), text);
        // An empty text still sends a Backspace, so the box gets a real keystroke as it would from
        // a user clearing it.
        if (text.isEmpty()) {
            QTest::keyClick(Box(box), Qt::Key_Backspace);
        }
        // Moving the focus away is what makes the screen check and normalise the box, so callers
        // see the corrected text afterwards.
        Box(next)->setFocus();
        QApplication::processEvents();
    }

    QStringList Rows() {
        QStringList rows;
        auto* list = Box<QTreeWidget>(QStringLiteral("lstPlayers"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
            // Columns 0, 1 and 4 give status, name and points, for example "s|Cook,Dalvin|2".
            rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1) + u'|' +
                        list->topLevelItem(i)->text(4);
        }
        return rows;
    }

    int16_t StoredExtra(int team, int slot) {
        TeamRecord record;
        // The roster is indexed by week-1 and slot-1; -999 is returned when the record cannot be
        // read, so a comparison then fails visibly.
        return league.GetRecord(team, record)
                   ? record.Rosters[Week - 1][std::size_t(slot - 1)].ExtraPoints
                   : int16_t(-999);
    }

    // Owned by the fixture and destroyed with it at the end of each test.
    std::unique_ptr<ManualScreen> screen;
};

} // namespace

class ManualScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedStatisticsAndExtraPointsAreWrittenOnOk() {
        ManualScreenFixture f;
        QVERIFY(f.Prepare());
        QVERIFY(f.Open());
        QCOMPARE(f.screen->objectName(), QStringLiteral("Manual"));
        QCOMPARE(f.screen->windowTitle(), QStringLiteral("Manual Score Entry (Vikings Fans)"));
        QCOMPARE(f.Box<QGroupBox>(QStringLiteral("fraWeek"))->title(),
                 QStringLiteral("Stats for Week # 3-") + NflWeekLabel(3));
        QCOMPARE(f.Box<QComboBox>(QStringLiteral("cmbNFLTeams"))->count(), 32);
        QCOMPARE(f.Box<QComboBox>(QStringLiteral("cmbTeams"))->count(), 4);
        // Only team 1 is listed at first, starter before reserve, and the points column carries
        // each slot's extra points.
        QCOMPARE(f.Rows(), (QStringList{"s|Cook,Dalvin|2", "r|Jefferson,Justin|0"}));
        QCOMPARE(f.Box<QLabel>(QStringLiteral("lblStarterPoints"))->text(),
                 QStringLiteral("Starter Points:    2"));
        QCOMPARE(f.Box<QLabel>(QStringLiteral("lblReservePoints"))->text(),
                 QStringLiteral("Reserve Points: 0"));
        QVERIFY(f.Box<QWidget>(QStringLiteral("fraOffense"))->isVisible());
        // The box starts from Cook's stored 2 extra points on team 1.
        QCOMPARE(f.Box(QStringLiteral("txtOMisc1"))->text(), QStringLiteral("2"));

        // Negative rushing yards are kept; negative catches become 0.
        f.Enter(QStringLiteral("txtRushYards"), QStringLiteral("-5"), QStringLiteral("txtCatches"));
        QCOMPARE(f.Box(QStringLiteral("txtRushYards"))->text(), QStringLiteral("-5"));
        // The warning is raised when the catches box is left, so it must be expected before the
        // Enter below.
        f.ts.prompter.Expect(QString::fromLatin1(kNegativeStatWarning), Answer::Ok,
                             QString::fromLatin1(kNegativeStatWarningTitle));
        f.Enter(QStringLiteral("txtCatches"), QStringLiteral("-5"), QStringLiteral("txtOScoring0"));
        QCOMPARE(f.Box(QStringLiteral("txtCatches"))->text(), QStringLiteral("0"));
        f.Enter(QStringLiteral("txtOScoring0"), QStringLiteral("r12"),
                QStringLiteral("txtOScoring1"));
        // The lower-case play code is upper-cased and its number padded to three digits: "r12"
        // becomes "R012".
        QCOMPARE(f.Box(QStringLiteral("txtOScoring0"))->text(), QStringLiteral("R012"));
        f.ts.prompter.Expect(QString::fromLatin1(kManualPlayInvalidMessage));
        f.Enter(QStringLiteral("txtOScoring1"), QStringLiteral("Z010"),
                QStringLiteral("txtOScoring2"));
        QApplication::processEvents();
        // A rejected play code keeps the focus in its box, so it is cleared next to let the focus
        // move on.
        QCOMPARE(QApplication::focusWidget(), f.Box(QStringLiteral("txtOScoring1")));
        f.Box(QStringLiteral("txtOScoring1"))->clear();
        f.Enter(QStringLiteral("txtOMisc1"), QStringLiteral("7"), QStringLiteral("txtOMisc2"));

        // Moving to the next player writes this one.
        f.Box<QTreeWidget>(QStringLiteral("lstPlayers"))
            ->setCurrentItem(f.Box<QTreeWidget>(QStringLiteral("lstPlayers"))->topLevelItem(1));
        QApplication::processEvents();
        // Changing the selection stored Cook's week: stat 6 keeps -5, stat 7 holds the 0, and the
        // play is saved blank-padded in four-character cells.
        const PlayerRecord cook = f.Player(4);
        QCOMPARE(cook.Week(f.Week).Stat(6), int16_t(-5));
        QCOMPARE(cook.Week(f.Week).Stat(7), int16_t(0));
        QCOMPARE(cook.Week(f.Week).ScoringPlays.left(8), QStringLiteral("R012    "));
        QCOMPARE(cook.Week(f.Week).Played, int16_t(-1));
        // The box now shows Jefferson's 0 team extra points, since he is the current player.
        QCOMPARE(f.Box(QStringLiteral("txtOMisc1"))->text(), QStringLiteral("0"));
        QCOMPARE(f.StoredExtra(1, 1), int16_t(2)); // the team records wait for OK

        f.Box<QPushButton>(QStringLiteral("cmdOK"))->click();
        QApplication::processEvents();
        QVERIFY(!f.screen->isVisible());
        // OK wrote the typed 7 to team 1 slot 1 and left team 3's 4 alone.
        QCOMPARE(f.StoredExtra(1, 1), int16_t(7));
        QCOMPARE(f.StoredExtra(3, 5), int16_t(4));
        QCOMPARE(f.league.Options.CurrentWeekStats, int16_t(-1));
        QVERIFY(!f.players.SuspendIndex);
        QVERIFY2(f.ts.prompter.Failures().isEmpty(),
                 qPrintable(f.ts.prompter.Failures().join(u'\n')));
    }

    void cancelAsksBeforeDroppingWhatWasTyped() {
        ManualScreenFixture f;
        QVERIFY(f.Prepare());
        QVERIFY(f.Open());
        f.Enter(QStringLiteral("txtOMisc1"), QStringLiteral("9"), QStringLiteral("txtOMisc2"));
        // Typed without leaving the box, so the 40 is still only in the box when Cancel is
        // pressed.
        TypeInto(f.Box(QStringLiteral("txtRushYards")), QStringLiteral("40"));
        f.ts.prompter.Expect(QString::fromLatin1(DiscardChangesQuestion), Answer::No,
                             QString::fromLatin1(ManualScreenTitle));
        f.Box<QPushButton>(QStringLiteral("cmdCancel"))->click();
        QApplication::processEvents();
        QVERIFY(f.screen->isVisible());
        // The discard question defaults to No, so an accidental Enter keeps the typed values.
        QCOMPARE(f.ts.prompter.Messages().value(0).DefaultButton, std::optional(Answer::No));

        f.ts.prompter.Expect(QString::fromLatin1(DiscardChangesQuestion), Answer::Yes);
        f.Box<QPushButton>(QStringLiteral("cmdCancel"))->click();
        QApplication::processEvents();
        QVERIFY(!f.screen->isVisible());
        QCOMPARE(f.StoredExtra(1, 1), int16_t(2));
        // After Yes, neither the team record nor Cook's week stats changed, and the week flag was
        // cleared rather than set.
        QCOMPARE(f.Player(4).Week(f.Week), WeekStats{});
        QCOMPARE(f.league.Options.CurrentWeekStats, int16_t(0));
        QVERIFY(!f.players.SuspendIndex);
        QVERIFY(f.ts.prompter.Failures().isEmpty());
    }

    void closingTheWindowKeepsWhatWasTyped() {
        ManualScreenFixture f;
        QVERIFY(f.Prepare());
        QVERIFY(f.Open());
        f.Enter(QStringLiteral("txtOMisc1"), QStringLiteral("9"), QStringLiteral("txtOMisc2"));
        TypeInto(f.Box(QStringLiteral("txtRushYards")), QStringLiteral("40"));
        // Closing the window acts like OK without a question: even the 40 still in the focused box
        // is stored.
        f.screen->close();
        QApplication::processEvents();
        QVERIFY(!f.screen->isVisible());
        QCOMPARE(f.StoredExtra(1, 1), int16_t(9));
        QCOMPARE(f.Player(4).Week(f.Week).Stat(6), int16_t(40));
        QCOMPARE(f.league.Options.CurrentWeekStats, int16_t(-1));
        QVERIFY(f.ts.prompter.Failures().isEmpty());
    }

    void theNflTeamViewListsTheTeamAndTheBreakdownShowsTheCalculation() {
        ManualScreenFixture f;
        QVERIFY(f.Prepare());
        QVERIFY(f.Open());
        // The first option button lists the players of one NFL team, and the fantasy team box is
        // disabled meanwhile.
        f.Box<QRadioButton>(QStringLiteral("optSelect1"))->click();
        auto* nfl = f.Box<QComboBox>(QStringLiteral("cmbNFLTeams"));
        nfl->setCurrentIndex(FindNflTeam(QStringLiteral("MIN")));
        QApplication::processEvents();
        QVERIFY(!f.Box<QComboBox>(QStringLiteral("cmbTeams"))->isEnabled());
        // In this view Jefferson shows as a starter with 0 points, because the entry from team 1
        // comes first.
        QCOMPARE(f.Rows().mid(0, 2), (QStringList{"s|Cook,Dalvin|2", "s|Jefferson,Justin|0"}));
        // Jefferson: the first team holding him (team 1, 0 points) shows; the
        // extra points typed go to both of his teams.
        auto* list = f.Box<QTreeWidget>(QStringLiteral("lstPlayers"));
        list->setCurrentItem(list->topLevelItem(1));
        QApplication::processEvents();
        QCOMPARE(f.Box(QStringLiteral("txtOMisc1"))->text(), QStringLiteral("0"));
        f.Enter(QStringLiteral("txtOMisc1"), QStringLiteral("3"), QStringLiteral("txtOMisc2"));
        // The points total follows the typed extra points straight away.
        QCOMPARE(f.Box(QStringLiteral("txtPoints"))->text(), QStringLiteral("3"));

        f.Box<QPushButton>(QStringLiteral("cmdDetail"))->click();
        QApplication::processEvents();
        auto* detail = f.Box<QListWidget>(QStringLiteral("lstDetail"));
        QVERIFY(detail->isVisible());
        QCOMPARE(detail->item(0)->text(), QString::fromLatin1(BreakdownHeading));
        // The breakdown opens with a heading and a rule of 43 '=' characters.
        QCOMPARE(detail->item(1)->text(), QString(43, u'='));
        list->setCurrentItem(list->topLevelItem(0));
        QApplication::processEvents();
        // Selecting another player hides the breakdown.
        QVERIFY(!detail->isVisible());

        f.Box<QPushButton>(QStringLiteral("cmdOK"))->click();
        QApplication::processEvents();
        QCOMPARE(f.StoredExtra(1, 2), int16_t(3));
        // The 3 typed once is written to both teams holding Jefferson.
        QCOMPARE(f.StoredExtra(3, 5), int16_t(3));
        // The view chosen on the screen lasts until it closes.
        QCOMPARE(f.league.Options.StatsEntryView, int16_t(0));
        QVERIFY(f.ts.prompter.Failures().isEmpty());
    }

    void quickScoreAsksForThePointsAloneAndWritesNoTeamRecord() {
        ManualScreenFixture f;
        QVERIFY(f.Prepare());
        // Quick score has to be set before Open, since the screen picks its layout when it opens.
        f.ts.session().Settings.QuickScore = true;
        QVERIFY(f.Open());
        QVERIFY(f.Box(QStringLiteral("txtOMisc0"))->isVisible());
        QVERIFY(!f.Box<QWidget>(QStringLiteral("fraOffense"))->isVisible());
        QVERIFY(!f.Box(QStringLiteral("txtOScoring0"))->isVisible());
        QVERIFY(!f.Box(QStringLiteral("txtOMisc1"))->isVisible());
        // The next box is the same box, so the focus does not leave it and nothing is stored yet.
        f.Enter(QStringLiteral("txtOMisc0"), QStringLiteral("12"), QStringLiteral("txtOMisc0"));
        // Down leaves the box and moves to the next row.
        QTest::keyClick(f.Box(QStringLiteral("txtOMisc0")), Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(f.Rows().value(0), QStringLiteral("s|Cook,Dalvin|12"));
        QCOMPARE(f.Box<QTreeWidget>(QStringLiteral("lstPlayers"))->currentItem()->text(1),
                 QStringLiteral("Jefferson,Justin"));
        // The 12 went into the player's own Misc field, while the OK below leaves team 1's extra
        // points at 2.
        QCOMPARE(f.Player(4).Week(f.Week).Misc, int16_t(12));
        QCOMPARE(f.Box<QLabel>(QStringLiteral("lblStarterPoints"))->text(),
                 QStringLiteral("Starter Points:    12"));
        f.Box<QPushButton>(QStringLiteral("cmdOK"))->click();
        QApplication::processEvents();
        QCOMPARE(f.StoredExtra(1, 1), int16_t(2));
        QVERIFY(f.ts.prompter.Failures().isEmpty());
    }

    void eachPositionGetsItsFrameAndItsBoxRules() {
        ManualScreenFixture f;
        QVERIFY(f.Prepare());
        // Player 12 goes to team 1 slot 3 and player 11 to slot 4, giving a defensive player and a
        // team defense to select.
        QVERIFY(f.Roster(1, 3, 12, "S")); // linebacker
        QVERIFY(f.Roster(1, 4, 11, "S")); // team defense
        QVERIFY(f.Open());
        auto* list = f.Box<QTreeWidget>(QStringLiteral("lstPlayers"));
        const auto select = [&](const QString& name) {
            const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly, 1);
            QVERIFY(!found.isEmpty());
            list->setCurrentItem(found.first());
            QApplication::processEvents();
        };

        // Clearing the third of five plays moves the last two up.
        for (int i = 0; i < 5; ++i) {
            f.Enter(QStringLiteral("txtOScoring%1").arg(i), QStringLiteral("r%1").arg(i + 1),
                    QStringLiteral("txtOScoring%1").arg(i + 1));
        }
        // Clearing the third box leaves a gap that the screen closes up, leaving the fifth box
        // blank.
        f.Enter(QStringLiteral("txtOScoring2"), QString(), QStringLiteral("txtOMisc2"));
        QStringList boxes;
        for (int i = 0; i < 5; ++i) {
            boxes << f.Box(QStringLiteral("txtOScoring%1").arg(i))->text();
        }
        QCOMPARE(boxes, (QStringList{"R001", "R002", "R004", "R005", ""}));

        select(QStringLiteral("Kendricks,Eric"));
        QVERIFY(f.Box<QWidget>(QStringLiteral("fraDefense"))->isVisible());
        f.Enter(QStringLiteral("txtDefense1"), QStringLiteral("1.5"),
                QStringLiteral("txtDefense2"));
        QCOMPARE(f.Box(QStringLiteral("txtDefense1"))->text(), QStringLiteral("1.5"));
        // Sacks are kept in tenths, so 1.5 is stored as 15.
        QCOMPARE(f.screen->Entry().ShownWeek().Stat(5), int16_t(15));
        f.ts.prompter.Expect(QString::fromLatin1(kSackIncrementMessage), Answer::Ok,
                             QString::fromLatin1(kSackIncrementTitle));
        // 1.3 is rejected with a message, the focus stays in the box and the stored 15 is kept.
        f.Enter(QStringLiteral("txtDefense1"), QStringLiteral("1.3"),
                QStringLiteral("txtDefense2"));
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), f.Box(QStringLiteral("txtDefense1")));
        QCOMPARE(f.screen->Entry().ShownWeek().Stat(5), int16_t(15));
        // The whole number 2 is accepted and stored as 20.
        f.Enter(QStringLiteral("txtDefense1"), QStringLiteral("2"), QStringLiteral("txtDefense2"));

        select(QStringLiteral("Defense - MIN"));
        QVERIFY(f.Box<QWidget>(QStringLiteral("fraTeamDefense"))->isVisible());
        f.Enter(QStringLiteral("txtDefRushAllowed"), QStringLiteral("100"),
                QStringLiteral("txtDefPassAllowed"));
        f.Enter(QStringLiteral("txtDefPassAllowed"), QStringLiteral("150"),
                QStringLiteral("txtDefPointsAllowed"));
        // The total allowed is rushing plus passing: 100 + 150 = 250.
        QCOMPARE(f.Box<QLabel>(QStringLiteral("lblTotalAllowed"))->text(), QStringLiteral("250"));

        f.Box<QPushButton>(QStringLiteral("cmdOK"))->click();
        QApplication::processEvents();
        // The plays field is 40 characters wide and the four codes fill the first 16, blank-padded
        // after.
        QCOMPARE(f.Player(4).Week(f.Week).ScoringPlays,
                 QStringLiteral("R001R002R004R005").leftJustified(40));
        QCOMPARE(f.Player(12).Week(f.Week).Stat(5), int16_t(20));
        // Passing yards allowed of 150 land in stat 2 of the team defense.
        QCOMPARE(f.Player(11).Week(f.Week).Stat(2), int16_t(150));
        QVERIFY2(f.ts.prompter.Failures().isEmpty(),
                 qPrintable(f.ts.prompter.Failures().join(u'\n')));
    }

    void noRostersCloseTheScreenWithTheMessage() {
        ManualScreenFixture f;
        // Only SetUp is called, so the league has no rosters at all.
        QVERIFY(f.SetUp());
        f.ts.prompter.Expect(QString::fromLatin1(NoFantasyRostersMessage), Answer::Ok,
                             QString::fromLatin1(ManualScreenTitle));
        QVERIFY(!f.Open());
        // Even when the screen refuses to open, SuspendIndex is left false.
        QVERIFY(!f.players.SuspendIndex);
        QVERIFY(f.ts.prompter.Failures().isEmpty());
    }
};

KVL_SCREEN_TEST(ManualScreenTest);

} // namespace kvl::test

#include "manual_screen_test.moc"
