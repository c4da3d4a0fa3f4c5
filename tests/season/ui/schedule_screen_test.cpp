/*
 * Tests the schedule maintenance screen on an eight-team league opened in the test session with
 * named teams and 14 regular weeks. The first test places teams in game slots through drop calls
 * and checks that the team list, slot panels, OK button and bye entry follow. It then moves to a
 * playoff week and checks that option controls write straight into the league's options. The
 * second test copies the resource schedule file into the session folder and loads it as the
 * default schedule. It then checks that Escape with Yes throws the changes away, while OK writes
 * them so that a reopened team file reads the same schedule.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "season/ui/schedule_screen.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace kvl::test {

namespace {

// An eight-team league with named teams, open, 14 regular weeks.
void OpenLeague(TestSession& t, League& league) {
    QVERIFY(OpenFreshLeague(t, league));
    league.Options.LeagueName = QStringLiteral("Sunday League");
    league.Options.NumberOfTeams = 8;
    league.Options.RegularWeeks = 14;
    for (int team = 1; team <= 8; ++team) {
        TeamRecord record;
        QVERIFY(league.GetRecord(team, record));
        // Team 1 becomes Team A and team 8 Team H, by offsetting from the letter A.
        record.TeamName = QStringLiteral("Team %1").arg(QChar(u'A' + team - 1));
        QVERIFY(league.PutRecord(team, record));
    }
    // The options are changed in memory and written once, and then the team file is closed and
    // reopened so the screen reads what was stored.
    QVERIFY(league.WriteLeagueOptions());
    league.CloseTeamFile();
    QVERIFY(league.OpenTeamFile());
}

// Collects the text of each list row in order, so a test can check whether a team or BYE is still
// offered.
QStringList ListTexts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

// Returns <missing> when no panel by that name exists, so an absent control shows up as a failed
// comparison instead of a null dereference.
QString PanelText(QWidget* root, int slot) {
    auto* panel = Control<QLabel>(root, QStringLiteral("pnlTeam%1").arg(slot));
    return panel ? panel->text() : QStringLiteral("<missing>");
}

} // namespace

class ScheduleScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheWeekAndPlacesTeams() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        ScheduleScreen screen(t.session(), league);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Schedule Maintenance  (Sunday League)"));
        QCOMPARE(t.session().MessageTitle, QStringLiteral("Schedule Maintenance"));
        auto* list = Control<QListWidget>(&screen, QStringLiteral("lstTeams"));
        QVERIFY(list);
        QCOMPARE(list->count(), 8);
        // With 8 teams there are 8 slot panels and 4 Vegas line boxes, one per game, so panel 9
        // and line box 5 stay hidden.
        QVERIFY(!Control(&screen, QStringLiteral("pnlTeam8"))->isHidden());
        QVERIFY(Control(&screen, QStringLiteral("pnlTeam9"))->isHidden());
        QVERIFY(!Control(&screen, QStringLiteral("txtVegasLine4"))->isHidden());
        QVERIFY(Control(&screen, QStringLiteral("txtVegasLine5"))->isHidden());
        QCOMPARE(PanelText(&screen, 1), QStringLiteral("1."));
        QVERIFY(!Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->isEnabled());

        // Dropping team 3 on slot 1 puts its name on the panel and takes it out of the list, and
        // any placement enables OK.
        QVERIFY(screen.DropOnSlot(1, 3));
        QCOMPARE(PanelText(&screen, 1), QStringLiteral("1. Team C"));
        QVERIFY(!ListTexts(list).contains(QStringLiteral("Team C")));
        QVERIFY(Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(!screen.DropOnSlot(2, -1)); // no bye in a regular week
        // Dropping slot 1 back on the list empties the panel and returns the team, which gives 8
        // rows again.
        screen.DropOnList(1);
        QCOMPARE(PanelText(&screen, 1), QStringLiteral("1."));
        QCOMPARE(list->count(), 8);

        // A playoff week offers the bye and only game 1.
        screen.ShowWeek(15);
        QVERIFY(ListTexts(list).contains(QStringLiteral("BYE")));
        QVERIFY(!Control(&screen, QStringLiteral("optDoubleHeaders1"))->isEnabled());
        QVERIFY(screen.DropOnSlot(2, -1));
        QCOMPARE(PanelText(&screen, 2), QStringLiteral("2.  BYE"));
        // BYE is still offered after it has been placed, unlike a team, so it can fill more than
        // one slot.
        QVERIFY(ListTexts(list).contains(QStringLiteral("BYE")));

        Control<QRadioButton>(&screen, QStringLiteral("optPlayoffPoints2"))->setChecked(true);
        // Week 15 is index 14 of WeekMultiplier, so the radio button writes into the options while
        // the screen is still open.
        QCOMPARE(league.Options.Scoring.WeekMultiplier[14], int16_t(2));
        Control<QSpinBox>(&screen, QStringLiteral("txtVegasLine1"))->setValue(-7);
        QCOMPARE(league.Options.Line(1, 15, 1), int16_t(-7));
        QVERIFY(t.prompter.Done());
    }

    void theDefaultScheduleIsSavedByOkAndDroppedByCancel() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        // The default schedule is read from KVLSCHED.DAT in the session folder, so the resource
        // copy has to be there before DefaultSchedule runs.
        QVERIFY(QFile::copy(QStringLiteral(KVL_RESOURCE_DIR "/KVLSCHED.DAT"),
                            t.PathOf(QStringLiteral("KVLSCHED.DAT"))));
        {
            ScheduleScreen screen(t.session(), league);
            t.prompter.Expect(QStringLiteral("Are you sure you wish to use the default schedule?"),
                              Answer::Yes);
            screen.DefaultSchedule();
            // Loading the default fills the schedule and returns to week 1, where every team is
            // placed and the list is empty.
            QCOMPARE(screen.Week(), 1);
            QVERIFY(PanelText(&screen, 1) != QStringLiteral("1."));
            QCOMPARE(Control<QListWidget>(&screen, QStringLiteral("lstTeams"))->count(), 0);
            // Cancel: asked, Yes drops the changes by reading the records again.
            t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"),
                              Answer::Yes, QStringLiteral("Schedule Maintenance"));
            screen.show();
            QTest::keyClick(&screen, Qt::Key_Escape);
            QVERIFY(screen.isHidden());
            // Because the records were read again, game 1 of week 1 holds 0 in slot 1 once more.
            QCOMPARE(league.Schedule.Matchups(1, 1, 1), int16_t(0));
        }
        {
            ScheduleScreen screen(t.session(), league);
            t.prompter.Expect(QStringLiteral("Are you sure you wish to use the default schedule?"),
                              Answer::Yes);
            screen.DefaultSchedule();
            // OK saves the schedule, and the screen is destroyed at the end of this block.
            QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdOK")),
                              Qt::LeftButton);
        }
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        // The schedule is copied, the team file is closed and reopened, and the reread schedule
        // must equal the copy, which shows that OK wrote it. With the screens gone, the session's
        // message title is Korvella again.
        const LeagueSchedule saved = league.Schedule;
        league.CloseTeamFile();
        QVERIFY(league.OpenTeamFile());
        QVERIFY(league.Schedule == saved);
        QVERIFY(league.Schedule.Matchups(1, 1, 1) != 0);
        QCOMPARE(t.session().MessageTitle, QStringLiteral("Korvella"));
    }
};

KVL_SCREEN_TEST(ScheduleScreenTest);

} // namespace kvl::test

#include "schedule_screen_test.moc"
