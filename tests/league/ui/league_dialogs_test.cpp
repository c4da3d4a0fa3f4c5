/*
 * Screen tests for the league maintenance dialogs: clearing for a new season, realigning teams and
 * assigning divisions. OpenLeague sets up a fresh league with a name, a team count and default
 * divisions, optionally names every team, and then writes and rereads the options. Each case
 * drives a dialog through its public methods or widget clicks while t.prompter checks the expected
 * messages in order. Results are read from Options, from reread team records and from the raw team
 * file bytes.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "league/ui/league_dialogs.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kvl::test {

namespace {

// Team names run "Team A", "Team B" and so on, so team 6 is "Team F". Writing and then reading the
// options makes the in-memory copy match the stored one.
void OpenLeague(TestSession& t, League& league, int teams, int divisions, bool named) {
    QVERIFY(OpenFreshLeague(t, league));
    league.Options.LeagueName = QStringLiteral("Sunday League");
    league.Options.NumberOfTeams = int16_t(teams);
    league.Options.DivisionCount = int16_t(divisions);
    SetDefaultDivisions(league.Options);
    for (int team = 1; named && team <= teams; ++team) {
        TeamRecord record;
        QVERIFY(league.GetRecord(team, record));
        record.TeamName = QStringLiteral("Team %1").arg(QChar(u'A' + team - 1));
        QVERIFY(league.PutRecord(team, record));
    }
    QVERIFY(league.WriteLeagueOptions());
    QVERIFY(league.ReadLeagueOptions());
}

// Reads the whole team file so a save can be checked byte for byte. A file that can't be opened
// gives an empty array.
QByteArray TeamFileBytes(TestSession& t) {
    QFile f(t.PathOf(QStringLiteral("DATA001/KVLTEAM.DAT")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Failures(const TestSession& t) {
    return t.prompter.Failures().join(u'\n');
}

} // namespace

class LeagueDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clearingForANewSeason() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 8, 0, true);
        league.Options.CurrentWeek = 9;
        league.Options.RolloverOption = 0; // rollover never used: its choice is locked
        QVERIFY(league.WriteLeagueOptions());
        ClearLeagueDialog dialog(t.session(), league);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Clear For New Season  (Sunday League)"));
        QCOMPARE(t.session().MessageTitle, QStringLiteral("Clear For New Season"));
        // With rollover never used, the whole group holding optRollover1 is disabled, not just the
        // button.
        QVERIFY(!Control(&dialog, QStringLiteral("optRollover1"))->parentWidget()->isEnabled());
        Control<QRadioButton>(&dialog, QStringLiteral("optClear2"))->setChecked(true);
        t.prompter
            .Expect(QStringLiteral("Sunday League has been cleared for a new season."), Answer::Ok,
                    QStringLiteral("Clear League"))
            .Expect(QStringLiteral(
                "Don't forget to use Reset NFL Player Stats as this function does NOT "
                "reset the stats for the NFL player file. Note that the Reset NFL "
                "Player Stats only has to be done one time regardless of how many "
                "leagues you have."));
        QTest::mouseClick(Control<QPushButton>(&dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
        // With optClear2 chosen, clearing sets the current week back to 1 and replaces team names
        // with the "Team # n" form.
        QVERIFY(dialog.Cleared());
        QCOMPARE(league.Options.CurrentWeek, int16_t(1));
        TeamRecord third;
        QVERIFY(league.GetRecord(3, third));
        QCOMPARE(third.TeamName.trimmed(), QStringLiteral("Team # 3"));
    }

    void realigningMovesWholeTeamRecords() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 8, 2, true);
        {
            RealignDialog untouched(t.session(), league);
            QCOMPARE(untouched.windowTitle(), QStringLiteral("Realign Teams  (Sunday League)"));
            // SetDefaultDivisions splits 8 teams over 2 divisions as teams 1-4 and 5-8.
            QCOMPARE(Control<QLabel>(&untouched, QStringLiteral("lblDivisions"))->text(),
                     QStringLiteral(
                         "Teams in Division 1: 1, 2, 3, 4   Teams in Division 2: 5, 6, 7, 8   "));
            const QByteArray before = TeamFileBytes(t);
            QVERIFY(untouched.Save());
            QCOMPARE(TeamFileBytes(t), before); // nothing moved, nothing written
        }
        RealignDialog dialog(t.session(), league);
        QCOMPARE(Control<QLabel>(&dialog, QStringLiteral("lblPosition1"))->text(),
                 QStringLiteral("Team A"));
        // Only eight positions are in use, so the ninth label is disabled.
        QVERIFY(!Control(&dialog, QStringLiteral("lblPosition9"))->isEnabled());
        // Swap changes the shown order at once. The stored records are checked only after Save.
        dialog.Swap(1, 6);
        dialog.Swap(3, 3); // onto itself: nothing
        QCOMPARE(Control<QLabel>(&dialog, QStringLiteral("lblPosition1"))->text(),
                 QStringLiteral("Team F"));
        QVERIFY(Control<QPushButton>(&dialog, QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(dialog.Save());
        TeamRecord first;
        TeamRecord sixth;
        QVERIFY(league.GetRecord(1, first));
        QVERIFY(league.GetRecord(6, sixth));
        QCOMPARE(first.TeamName.trimmed(), QStringLiteral("Team F"));
        QCOMPARE(sixth.TeamName.trimmed(), QStringLiteral("Team A"));
        // After Save, league.TeamName agrees with the moved record.
        QCOMPARE(league.TeamName(1).trimmed(), QStringLiteral("Team F"));
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
    }

    void realigningFromTheOptionsScreenKeepsItsEdits() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 8, 2, true);
        league.Options.LeagueName = QStringLiteral("Edited, not saved");
        // The last argument marks the dialog as opened from the options screen. Saving then moves
        // the team records but leaves the unsaved league name in Options.
        RealignDialog dialog(t.session(), league, nullptr, true);
        dialog.Swap(1, 2);
        QVERIFY(dialog.Save());
        QCOMPARE(league.Options.LeagueName, QStringLiteral("Edited, not saved"));
        QCOMPARE(league.TeamName(1).trimmed(), QStringLiteral("Team B"));
    }

    void realigningWarnsAboutUnnamedTeamsAndNoDivisions() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 6, 0, false);
        // Both messages are expected while the dialog is being built, before any change, for a
        // league with unnamed teams and no divisions.
        t.prompter
            .Expect(QStringLiteral(
                        "Warning - Team names not set up!  You should first set up all team names "
                        "using Team Maintenance before using Realign Teams."),
                    Answer::Ok, QStringLiteral("Realign Teams"))
            .Expect(QStringLiteral(
                "This league is not using divisions, so this function has no real meaning "
                "except for the order which teams will appear in selection lists."));
        RealignDialog dialog(t.session(), league);
        dialog.RandomlyAssign();
        std::vector<int> sorted = dialog.Order();
        std::sort(sorted.begin(), sorted.end());
        // Whatever order RandomlyAssign picks, it is a permutation of the six team numbers.
        QCOMPARE(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        // Rejecting after a change asks before discarding, and the scripted answer here is No.
        t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"), Answer::No);
        dialog.reject();
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
    }

    void divisionsNeedTwoTeamsEach() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league, 8, 2, true);
        const auto before = league.Options.TeamDivision;
        DivisionDialog dialog(t.session(), league);
        // Team 5 starts in division 2 under the default split.
        QCOMPARE(dialog.Chosen(5), 2);
        for (int slot = 2; slot <= 8; ++slot) {
            dialog.Choose(slot, 2);
        }
        t.prompter.Expect(QStringLiteral("Each division must contain at least 2 teams!"),
                          Answer::Ok, QStringLiteral("Divisions"));
        // Slots 2-8 in division 2 leave team 1 alone in division 1, so Accept fails and Options is
        // left unchanged.
        QVERIFY(!dialog.Accept());
        QVERIFY(league.Options.TeamDivision == before);
        dialog.Choose(2, 1);
        QVERIFY(dialog.Accept());
        // TeamDivision is indexed from zero here. [1] is slot 2, moved back to division 1, and [2]
        // is slot 3, still in division 2.
        QCOMPARE(league.Options.TeamDivision[1], int16_t(1));
        QCOMPARE(league.Options.TeamDivision[2], int16_t(2));
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
    }
};

KVL_SCREEN_TEST(LeagueDialogsTest);

} // namespace kvl::test

#include "league_dialogs_test.moc"
