/*
 * Screen tests for the league options screen. Each case opens a fresh league whose name and team
 * count are written to disk, builds OptionsScreen on it, and edits fields through Enter, which
 * triggers the check run when a field is left. Accepted values appear in league.Options at once.
 * Refusals raise messages that t.prompter expects in order, and the option keeps its old value.
 * Cancel and Escape ask before discarding. The last case reopens the team file to show what Ok
 * stored.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "league/ui/options_screen.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kvl::test {

namespace {

// Writing the options makes each screen start from a saved league.
void OpenLeague(TestSession& t, League& league, int teams) {
    QVERIFY(OpenFreshLeague(t, league));
    league.Options.LeagueName = QStringLiteral("Sunday League");
    league.Options.NumberOfTeams = int16_t(teams);
    QVERIFY(league.WriteLeagueOptions());
}

// Types into a field and leaves it, as the commissioner would.
void Enter(QWidget* screen, const char* name, const QString& text) {
    auto* field = Control<QLineEdit>(screen, QString::fromLatin1(name));
    QVERIFY2(field, name);
    field->setFocus();
    field->setText(text);
    // setText does not emit textEdited, and no real focus change takes place, so both signals are
    // emitted by hand.
    Q_EMIT field->textEdited(text);
    Q_EMIT field->editingFinished();
}

QString Failures(const TestSession& t) {
    return t.prompter.Failures().join(u'\n');
}

} // namespace

class OptionsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheLeagueWithItsValues() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 10);
        // OptionsTab::Draft opens the third of the four tabs, index 2.
        OptionsScreen screen(t.session(), league, OptionsTab::Draft);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Options  (Sunday League)"));
        QCOMPARE(t.session().MessageTitle, QStringLiteral("Options/Setup"));
        QCOMPARE(screen.Tabs()->count(), 4);
        QCOMPARE(screen.Tabs()->currentIndex(), 2);
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtLeagueName"))->text(),
                 QStringLiteral("Sunday League"));
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtMaxTeams"))->text(),
                 QStringLiteral("10"));
        // OK stays disabled until a field is edited.
        QVERIFY(!Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->isEnabled());
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtFTPPassword"))->echoMode(),
                 QLineEdit::Password);
    }

    void fieldsAreCheckedWhenLeft() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 10);
        OptionsScreen screen(t.session(), league, OptionsTab::Roster);
        t.prompter.Expect(QStringLiteral("Illegal number of teams!"), Answer::Ok,
                          QStringLiteral("Edit Error"));
        // Seven teams are refused under the initial standings option, and NumberOfTeams keeps 10.
        Enter(&screen, "txtMaxTeams", QStringLiteral("7"));
        QCOMPARE(screen.Tabs()->currentIndex(), 0); // back on the field's tab
        QCOMPARE(league.Options.NumberOfTeams, int16_t(10));

        // Points-only standings take an odd number of teams; won-lost then warns.
        Control<QRadioButton>(&screen, QStringLiteral("optStandings1"))->setChecked(true);
        Enter(&screen, "txtMaxTeams", QStringLiteral("7"));
        QCOMPARE(league.Options.NumberOfTeams, int16_t(7));
        t.prompter.Expect(QStringLiteral("Number of teams must be even for Win/Loss option!"));
        // Switching back to won-lost with seven teams raises the even-number warning scripted just
        // above.
        Control<QRadioButton>(&screen, QStringLiteral("optStandings0"))->setChecked(true);

        Enter(&screen, "txtRegularWeeks", QStringLiteral("15"));
        Enter(&screen, "txtStartWeek", QStringLiteral("7"));
        // The offset is the starting NFL week minus one, so 7 gives 6.
        QCOMPARE(league.Options.StartWeekOffset, int16_t(6));
        t.prompter.Expect(QStringLiteral(
            "Starting NFL week plus number of regular weeks in league can not exceed 22!"));
        // 8 plus 15 regular weeks is 23, over 22, so the value is refused and the offset stays 6.
        Enter(&screen, "txtStartWeek", QStringLiteral("8"));
        QCOMPARE(league.Options.StartWeekOffset, int16_t(6));

        t.prompter.Expect(QStringLiteral("Maximum number of players per team is 30!"));
        Enter(&screen, "txtAuctionMaxPlayers", QStringLiteral("31"));
        // After 31 is refused, an empty field leaves the maximum at 30.
        Enter(&screen, "txtAuctionMaxPlayers", QString());
        QCOMPARE(league.Options.AuctionMaxPlayers, int16_t(30));

        t.prompter.Expect(QStringLiteral("League name is required!"));
        Enter(&screen, "txtLeagueName", QStringLiteral("   "));
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
        QVERIFY(Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->isEnabled());
    }

    void lineupLimitsAndTheStarterTotal() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 10);
        OptionsScreen screen(t.session(), league, OptionsTab::Roster);
        // Minimums equal maximums, so both sums are 1+2+2+1+1+1 = 8 and the starter total can only
        // be 8.
        const int limits[11] = {1, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0};
        for (int p = 0; p < 11; ++p) {
            Enter(&screen, qPrintable(QStringLiteral("txtMax%1").arg(p)),
                  QString::number(limits[p]));
            Enter(&screen, qPrintable(QStringLiteral("txtMin%1").arg(p)),
                  QString::number(limits[p]));
        }
        t.prompter.Expect(QStringLiteral("Total must be between 8 (minimum) and 8 (maximum)."));
        Enter(&screen, "txtStarterTotal", QStringLiteral("9"));
        Enter(&screen, "txtStarterTotal", QStringLiteral("8"));
        QCOMPARE(league.Options.StarterTotal, int16_t(8));

        // A minimum above the maximum lifts it.
        Enter(&screen, "txtMin1", QStringLiteral("3"));
        // A minimum of 3 above the maximum of 2 lifts both the stored maximum and the field's
        // text.
        QCOMPARE(league.Options.LineupMax[1], int16_t(3));
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtMax1"))->text(),
                 QStringLiteral("3"));

        // The flex option zeroes and locks the tight end row.
        Control<QCheckBox>(&screen, QStringLiteral("chkFlex"))->setChecked(true);
        QCOMPARE(league.Options.LineupMax[3], int16_t(0));
        QVERIFY(!Control(&screen, QStringLiteral("txtMin3"))->isEnabled());
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
    }

    void theSalaryCapFitsItsFieldAndOkChecksTheFocusedField() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 10);
        OptionsScreen screen(t.session(), league);
        screen.show();
        // Waiting until the window is active lets setFocus take effect, and Ok depends on focus to
        // find the field it checks.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // SalaryCapAmount is an int32_t holding cents. Its largest value, 2,147,483,647 cents, is
        // the $21,474,836.47 in the message.
        t.prompter.Expect(QStringLiteral("The salary cap can not be more than $21,474,836.47!"),
                          Answer::Ok, QStringLiteral("Edit Error"));
        Enter(&screen, "txtSalaryCapAmount", QStringLiteral("30000000"));
        QCOMPARE(league.Options.SalaryCapAmount, int32_t(0));
        Enter(&screen, "txtSalaryCapAmount", QStringLiteral("1234.565"));
        // 1234.565 dollars is 123456.5 cents, which rounds to 123457.
        QCOMPARE(league.Options.SalaryCapAmount, int32_t(123457)); // half a cent rounds up

        // A refused value still in its field holds OK back.
        auto* weeks = Control<QLineEdit>(&screen, QStringLiteral("txtRegularWeeks"));
        weeks->setFocus();
        QTRY_VERIFY(weeks->hasFocus());
        // setText alone doesn't run the field's leave check, so only Ok's check of the focused
        // field catches 25.
        weeks->setText(QStringLiteral("25"));
        t.prompter.Expect(QStringLiteral("Regular weeks must be between 1 and 21!"));
        QVERIFY(!screen.Ok());
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
        // Cancel is never held up by it.
        t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"), Answer::Yes);
        // Cancel still asks before discarding and hides the screen after Yes, despite the invalid
        // value in the focused field.
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdCancel")),
                          Qt::LeftButton);
        QVERIFY(screen.isHidden());
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
    }

    void anAuctionCanStartOnceItHasPlayersToSell() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 10);
        league.Options.DraftType = 1;
        league.Options.AuctionMaxPlayers = 20;
        league.Draft.CurrentRound = 1;
        // An auction (DraftType 1) with players to sell and a round under way can start. A
        // completed draft, or zero AuctionMaxPlayers, stops it.
        QVERIFY(league.DraftCanStart());
        league.Draft.CurrentRound = DraftRecord::Completed;
        QVERIFY(!league.DraftCanStart());
        league.Draft.CurrentRound = 1;
        league.Options.AuctionMaxPlayers = 0;
        QVERIFY(!league.DraftCanStart());
    }

    void okWritesAndCancelDiscards() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 12);
        // A matchup set before the edits lets the last check show that changing the team count
        // clears the schedule.
        league.Schedule.SetMatchup(1, 3, 1, 5);
        league.Options.StandingsSort = 0;
        QVERIFY(league.WriteLeagueOptions());
        {
            OptionsScreen screen(t.session(), league);
            screen.show();
            Enter(&screen, "txtLeagueName", QStringLiteral("Monday League"));
            t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"),
                              Answer::Yes, QStringLiteral("Options/Setup"));
            // Escape leads to the same discard prompt as Cancel. Answering Yes hides the screen,
            // and the name edit is not kept.
            QTest::keyClick(&screen, Qt::Key_Escape);
            QVERIFY(screen.isHidden());
            QCOMPARE(league.Options.LeagueName.trimmed(), QStringLiteral("Sunday League"));
        }
        {
            OptionsScreen screen(t.session(), league);
            Enter(&screen, "txtLeagueName", QStringLiteral("Monday League"));
            Enter(&screen, "txtMaxTeams", QStringLiteral("10"));
            t.prompter.Expect(
                QStringLiteral("Warning - number of teams has changed! Schedule has been "
                               "cleared. Make sure you set up the schedule based on the "
                               "new number of teams in the league."));
            // Going from 12 to 10 teams raises the schedule warning, and Ok then succeeds.
            QVERIFY(screen.Ok());
        }
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
        // Closing and reopening the team file rereads the options, so the checks below read what
        // Ok stored.
        league.CloseTeamFile();
        QVERIFY(league.OpenTeamFile());
        QCOMPARE(league.Options.LeagueName.trimmed(), QStringLiteral("Monday League"));
        QCOMPARE(league.Options.NumberOfTeams, int16_t(10));
        QCOMPARE(league.Schedule.Matchups(1, 3, 1), int16_t(0));
    }
};

KVL_SCREEN_TEST(OptionsScreenTest);

} // namespace kvl::test

#include "options_screen_test.moc"
