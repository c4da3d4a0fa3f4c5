/*
 * Tests the owner tab of the team maintenance screen, which edits one TeamRecord owned by the
 * caller and emits Changed for each real edit. The Fixture builds an eight-team league in week 4
 * with two divisions, double headers and a small schedule for team 3. It fills team 3's record
 * with results and power ratings for weeks 1 to 3 and puts the tab inside a FullScreen whose child
 * controls the tests find by name. Each test calls Load with a team number and a record pointer,
 * then works the controls and checks the record, the year-to-date labels and the Changed count.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "program/ui/screen_context.h"
#include "season/ui/team_owner_tab.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>

namespace kvl::test {

namespace {

// An eight-team league in week 4 with two divisions (teams 1-4 and 5-8) and
// double headers; week 2 has a second game.
struct Fixture {
    Fixture() {
        // ok is chained through every step, so once one step fails the rest are skipped, and each
        // test checks ok before going on.
        ok = OpenFreshLeague(t, league);
        for (int team = 1; ok && team <= 8; ++team) {
            TeamRecord record;
            ok = league.GetRecord(team, record);
            // Team 1 becomes Team A and team 8 Team H.
            record.TeamName = QStringLiteral("Team %1").arg(QChar(u'A' + team - 1));
            ok = ok && league.PutRecord(team, record);
        }
        // The names are read back after being written, so the tab can show opponents by name.
        ok = ok && league.ReadTeamNames();
        LeagueOptions& o = league.Options;
        o.LeagueName = QStringLiteral("Sunday League");
        o.NumberOfTeams = 8;
        o.RegularWeeks = 14;
        o.CurrentWeek = 4;
        o.StandingsSort = 0;
        // -1 turns double headers on, the same value that shows a ticked box for EmailSelected, so
        // a week with a second matchup gets a second game row.
        o.DoubleHeaders = -1;
        o.DivisionCount = 2;
        o.DivisionName[0] = QStringLiteral("North");
        o.DivisionName[1] = QStringLiteral("South");
        for (int team = 1; team <= 8; ++team) {
            // Division numbers start at 1, so teams 1 to 4 take DivisionName[0] and teams 5 to 8
            // take DivisionName[1].
            o.TeamDivision[std::size_t(team - 1)] = int16_t(team <= 4 ? 1 : 2);
        }
        // Team C meets E in week 1, B and then F in week 2, D in week 3.
        Meet(1, 1, 3, 5);
        Meet(1, 2, 3, 2);
        Meet(2, 2, 3, 6);
        Meet(1, 3, 4, 3);

        // record is team 3's in-memory copy, separate from the file; the tab edits it in place
        // through the pointer given to Load.
        record.TeamName = QStringLiteral("Team C");
        record.OwnerName = QStringLiteral("Pat Owner");
        record.OwnerPassword = QStringLiteral("SECRET");
        record.SetEmail(QString(60, u'e'));
        record.EmailSelected = -1;
        // Each game entry holds the result, the high-points flag, points scored, points against
        // and optimum points. Over the four games this gives 380 scored, 345 against and 465
        // optimum.
        record.Games1[0] = {QStringLiteral("W"), QStringLiteral("1"), 100, 80, 120};
        record.Games1[1] = {QStringLiteral("L"), QStringLiteral("0"), 90, 95, 110};
        record.Games2[1] = {QStringLiteral("T"), QStringLiteral("0"), 70, 70, 110};
        record.Games1[2] = {QStringLiteral("W"), QStringLiteral("1"), 120, 100, 125};
        // PowerRating1 holds game 1 of weeks 1 to 3 and PowerRating2[1] holds game 2 of week 2,
        // for a total of 5 + 3 + 6 + 4 = 18.
        record.PowerRating1 = {5, 3, 6};
        record.PowerRating2[1] = 4;
    }
    // In a game of a given week, slot 1 takes the away team and slot 2 the home team.
    void Meet(int game, int week, int home, int away) {
        league.Schedule.SetMatchup(game, week, 1, int16_t(away));
        league.Schedule.SetMatchup(game, week, 2, int16_t(home));
    }
    // Reads a label first and then a line edit of that name. When neither exists, the result names
    // the control, so a failed comparison shows what was missing.
    QString Text(const char* name) {
        auto* label = Control<QLabel>(&screen, QString::fromLatin1(name));
        if (label) {
            return label->text();
        }
        auto* edit = Control<QLineEdit>(&screen, QString::fromLatin1(name));
        return edit ? edit->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
    }
    // Returns the year-to-date labels in a fixed order, so the past-results test can compare them
    // as one list.
    QStringList Ytd() {
        return {Text("lblWins"),        Text("lblLosses"),       Text("lblTies"),
                Text("lblDivWins"),     Text("lblDivLosses"),    Text("lblDivTies"),
                Text("lblHighPoints"),  Text("lblPointsScored"), Text("lblPointsAgainst"),
                Text("lblPowerRating"), Text("lblOptimum"),      Text("lblEfficiency")};
    }
    // Types into a number box and presses Enter, as the commissioner would.
    void Enter(const char* name, const QString& text) {
        auto* edit = Control<QLineEdit>(&screen, QString::fromLatin1(name));
        QVERIFY(edit);
        TypeInto(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Members are built in declaration order: the session first, because the league, screen and
    // tab use it, and the tab last, because it takes the screen.
    TestSession t;
    League league{t.session()};
    bool ok = false;
    // NewTeamRecord(3) gives the record for team 3, which the constructor then fills in.
    TeamRecord record = NewTeamRecord(3);
    FullScreen screen{ScreenContextOf(t.session()), QStringLiteral("KVLTeam"),
                      QStringLiteral("Team Maintenance (Sunday League)")};
    TeamOwnerTab* tab = new TeamOwnerTab(t.session(), league, screen, &screen);
};

} // namespace

class TeamOwnerTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ownerFieldsEditTheRecordAndSayChanged() {
        Fixture f;
        QVERIFY(f.ok);
        // The spy counts Changed emissions, and Load itself must emit none.
        QSignalSpy changed(f.tab, &TeamOwnerTab::Changed);
        f.tab->Load(3, &f.record);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.Text("txtTeamName"), QStringLiteral("Team C"));
        // The 60-character address spans both e-mail fields of the record and is still shown
        // whole.
        QCOMPARE(f.Text("txtEmail"), QString(60, u'e'));
        QCOMPARE(f.Text("lblDivision"), QStringLiteral("North"));
        auto* password = Control<QLineEdit>(&f.screen, QStringLiteral("txtPassword"));
        QVERIFY(password);
        // The password box masks its text but still holds the stored password.
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(password->text(), QStringLiteral("SECRET"));
        QVERIFY(Control<QCheckBox>(&f.screen, QStringLiteral("chkEmailSelected"))->isChecked());

        // Field is a pointer to a QString member, so one loop can check that each box writes to
        // its own field.
        struct Case {
            const char* Control;
            QString Typed;
            QString TeamRecord::*Field;
        };
        const Case cases[] = {
            {"txtTeamName", QStringLiteral("Raiders of Rome"), &TeamRecord::TeamName},
            {"txtOwnerName", QStringLiteral("Lee Smith"), &TeamRecord::OwnerName},
            {"txtAddress1", QStringLiteral("1 Main St"), &TeamRecord::OwnerAddress1},
            {"txtAddress2", QStringLiteral("Apt 2"), &TeamRecord::OwnerAddress2},
            {"txtCityStateZip", QStringLiteral("Springfield IL 62701"), &TeamRecord::CityStateZip},
            {"txtPhone", QStringLiteral("555-0101"), &TeamRecord::Phone},
            {"txtFax", QStringLiteral("555-0102"), &TeamRecord::Fax},
            {"txtComment1", QStringLiteral("Pays late"), &TeamRecord::Comment1},
            {"txtComment2", QStringLiteral("Champion 2021"), &TeamRecord::Comment2},
            {"txtPassword", QStringLiteral("newpass"), &TeamRecord::OwnerPassword},
        };
        for (const Case& c : cases) {
            const int before = changed.count();
            auto* edit = Control<QLineEdit>(&f.screen, QString::fromLatin1(c.Control));
            QVERIFY2(edit, c.Control);
            TypeInto(edit, c.Typed);
            // The record changes while the text is typed, with no Enter sent, unlike the number
            // boxes in the corrections test.
            QCOMPARE(f.record.*c.Field, c.Typed);
            QVERIFY2(changed.count() > before, c.Control);
        }
        // One e-mail box of up to 100 characters over the record's two fields.
        const QString email = QStringLiteral("a@example.com;") + QString(70, u'x') + u'@' +
                              QString(20, u'y'); // 105 characters
        // 105 characters are typed. The first 50 go to OwnerEmail and the next 50 to
        // OwnerEmailMore, the last 5 are dropped, and Email() joins the two fields into the first
        // 100.
        TypeInto(Control(&f.screen, QStringLiteral("txtEmail")), email);
        QCOMPARE(f.record.OwnerEmail, email.left(50));
        QCOMPARE(f.record.OwnerEmailMore, email.mid(50, 50));
        QCOMPARE(f.record.Email(), email.left(100));

        auto* selected = Control<QCheckBox>(&f.screen, QStringLiteral("chkEmailSelected"));
        const int before = changed.count();
        // Each click toggles EmailSelected between -1 and 0 and emits Changed once, so two clicks
        // add 2 to the count.
        selected->click();
        QCOMPARE(f.record.EmailSelected, int16_t(0));
        selected->click();
        QCOMPARE(f.record.EmailSelected, int16_t(-1));
        QCOMPARE(changed.count(), before + 2);

        // Loading another team shows it, is no edit, and edits go to it only.
        TeamRecord other = NewTeamRecord(6);
        other.TeamName = QStringLiteral("Team F");
        // A copy of team 3's record after all its edits, used to show that typing after the switch
        // never reaches it.
        const TeamRecord edited = f.record;
        changed.clear();
        // Load points the tab at team 6's record instead. Team 6 is in the South division and has
        // no owner name.
        f.tab->Load(6, &other);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.Text("txtTeamName"), QStringLiteral("Team F"));
        QCOMPARE(f.Text("txtOwnerName"), QString());
        QCOMPARE(f.Text("lblDivision"), QStringLiteral("South"));
        QVERIFY(!selected->isChecked());
        TypeInto(Control(&f.screen, QStringLiteral("txtOwnerName")), QStringLiteral("Kim"));
        QCOMPARE(other.OwnerName, QStringLiteral("Kim"));
        QVERIFY(f.record == edited);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void pastResultsShowTheWeekAndItsOpponents() {
        Fixture f;
        QVERIFY(f.ok);
        QSignalSpy changed(f.tab, &TeamOwnerTab::Changed);
        f.tab->Load(3, &f.record);
        auto* scroll = Control<QScrollBar>(&f.screen, QStringLiteral("scrlWeek"));
        QVERIFY(scroll);
        QVERIFY(scroll->isEnabled());
        QCOMPARE(scroll->minimum(), 1);
        // In week 4 the scroll bar spans only the past weeks 1 to 3 and starts on the latest of
        // them.
        QCOMPARE(scroll->maximum(), 3);
        QCOMPARE(f.tab->Week(), 3);
        // The asterisk marks an opponent in the same division; team 4 is in the North with team 3.
        QCOMPARE(f.Text("lblOpponent1"), QStringLiteral("Team D *"));
        // Week 3 has only one game, so the second game's row is hidden.
        QVERIFY(Control(&f.screen, QStringLiteral("lblResult2"))->isHidden());

        // Week 2 has two games: game 1 against team 2 in the division, and game 2 against team 6
        // outside it.
        scroll->setValue(2);
        QCOMPARE(f.Text("lblOpponent1"), QStringLiteral("Team B *"));
        QCOMPARE(f.Text("lblOpponent2"), QStringLiteral("Team F"));
        QVERIFY(!Control(&f.screen, QStringLiteral("lblResult2"))->isHidden());
        QCOMPARE(f.Text("lblResult1"), QStringLiteral("L"));
        QCOMPARE(f.Text("lblResult2"), QStringLiteral("T"));
        QCOMPARE(f.Text("txtPoints2"), QStringLiteral("70"));
        // Game 2 of week 2 shows its own points and power rating, while game 1 shows 110 optimum
        // from its own entry.
        QCOMPARE(f.Text("txtPowerRating2"), QStringLiteral("4"));
        QCOMPARE(f.Text("txtOptimum1"), QStringLiteral("110"));

        scroll->setValue(1);
        QCOMPARE(f.Text("lblOpponent1"), QStringLiteral("Team E"));
        QVERIFY(Control(&f.screen, QStringLiteral("txtPoints2"))->isHidden());
        // Week 1's high-points flag is 1, so the box is ticked.
        QVERIFY(Control<QCheckBox>(&f.screen, QStringLiteral("chkHighPoints1"))->isChecked());
        QCOMPARE(changed.count(), 0); // looking is no edit

        // W2 L1 T1; in the division W1 (week 3) L1 (week 2); two high-point
        // weeks; 380 scored, 345 against, power 18, optimum 465.
        QCOMPARE(f.Ytd(), QStringList({"2", "1", "1", "1", "1", "0", "2", "380", "345", "18", "465",
                                       "82% Efficiency"}));

        // In week 1 nothing has been played yet.
        f.league.Options.CurrentWeek = 1;
        // After CurrentWeek is set to 1, reloading leaves no past week. The scroll bar is
        // disabled, points scored read 0 and the efficiency label is empty.
        f.tab->Load(3, &f.record);
        QVERIFY(!scroll->isEnabled());
        QCOMPARE(f.Text("lblPointsScored"), QStringLiteral("0"));
        QCOMPARE(f.Text("lblEfficiency"), QString());
    }

    void correctionsChangeTheRecordAndTheYearToDate() {
        Fixture f;
        QVERIFY(f.ok);
        QSignalSpy changed(f.tab, &TeamOwnerTab::Changed);
        f.tab->Load(3, &f.record);
        // ShowWeek jumps straight to week 1 without using the scroll bar.
        f.tab->ShowWeek(1);
        auto* result = Control<QLabel>(&f.screen, QStringLiteral("lblResult1"));
        QVERIFY(result);

        // Clicks cycle W, L, T, W; typing takes only W, L and T.
        const QStringList cycle = {"L", "T", "W", "L"};
        for (const QString& expected : cycle) {
            QTest::mouseClick(result, Qt::LeftButton);
            QCOMPARE(f.record.Games1[0].Result, expected);
            QCOMPARE(result->text(), expected);
        }
        QCOMPARE(changed.count(), 4);
        // With week 1 now a loss, losses are week 1 and game 1 of week 2, which makes 2.
        QCOMPARE(f.Text("lblLosses"), QStringLiteral("2"));
        // X is not a result, so it changes nothing and emits no Changed.
        QTest::keyClick(result, Qt::Key_X);
        QCOMPARE(f.record.Games1[0].Result, QStringLiteral("L"));
        QCOMPARE(changed.count(), 4);
        QTest::keyClick(result, Qt::Key_T);
        QCOMPARE(f.record.Games1[0].Result, QStringLiteral("T"));
        // T in week 1 plus game 2 of week 2 makes 2 ties, and wins drop to week 3 alone.
        QCOMPARE(f.Text("lblTies"), QStringLiteral("2"));
        QCOMPARE(f.Text("lblWins"), QStringLiteral("1"));
        QCOMPARE(changed.count(), 5);

        f.Enter("txtPoints1", QStringLiteral("130"));
        QCOMPARE(f.record.Games1[0].PointsScored, int16_t(130));
        // 130 replaces 100, so 380 + 30 = 410.
        QCOMPARE(f.Text("lblPointsScored"), QStringLiteral("410"));
        f.Enter("txtPowerRating1", QStringLiteral("-9"));
        QCOMPARE(f.record.PowerRating1[0], int16_t(-9));
        // -9 replaces 5, so 18 - 5 - 9 = 4.
        QCOMPARE(f.Text("lblPowerRating"), QStringLiteral("4"));
        Control<QCheckBox>(&f.screen, QStringLiteral("chkHighPoints1"))->click();
        QCOMPARE(f.record.Games1[0].HighPoints, QStringLiteral("0"));
        // Unticking week 1 leaves week 3 as the only high-points week.
        QCOMPARE(f.Text("lblHighPoints"), QStringLiteral("1"));
        const int afterNumbers = changed.count();
        // Five result edits plus the points, power rating and high-points edits make at least 8
        // Changed signals.
        QVERIFY(afterNumbers >= 8);

        // An optimum below the points scored is refused and put back.
        f.t.prompter.Expect(QStringLiteral("Optimum points can't be less than points scored!"),
                            Answer::Ok, QStringLiteral("Optimum Points"));
        // 125 is below the 130 points just entered, so it is refused after the message and the box
        // shows the stored 120 again.
        f.Enter("txtOptimum1", QStringLiteral("125"));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
        QCOMPARE(f.record.Games1[0].OptimumPoints, int16_t(120));
        QCOMPARE(f.Text("txtOptimum1"), QStringLiteral("120"));
        QCOMPARE(changed.count(), afterNumbers);
        // Accepted, it goes to both games of the week.
        f.Enter("txtOptimum1", QStringLiteral("150"));
        QCOMPARE(f.record.Games1[0].OptimumPoints, int16_t(150));
        // The optimum belongs to the week, so both game entries of week 1 take 150.
        QCOMPARE(f.record.Games2[0].OptimumPoints, int16_t(150));
        // 465 - 120 + 150 = 495.
        QCOMPARE(f.Text("lblOptimum"), QStringLiteral("495"));
        QCOMPARE(f.Text("lblEfficiency"), QStringLiteral("83% Efficiency")); // 410 / 495
        QCOMPARE(changed.count(), afterNumbers + 1);

        // Game 2 of the double-header week.
        f.tab->ShowWeek(2);
        f.Enter("txtPointsAgainst2", QStringLiteral("75"));
        QCOMPARE(f.record.Games2[1].PointsAgainst, int16_t(75));
        // Game 2 of week 2 goes from 70 to 75 points against, so 345 + 5 = 350.
        QCOMPARE(f.Text("lblPointsAgainst"), QStringLiteral("350"));
        // A box left empty or holding no whole number keeps the record's
        // number and shows it again.
        const int beforeBad = changed.count();
        auto* points = Control<QLineEdit>(&f.screen, QStringLiteral("txtPoints2"));
        // Backspace after typing nothing empties the box, and Return then puts the record's 70
        // back.
        TypeInto(points, QString());
        QTest::keyClick(points, Qt::Key_Backspace);
        QCOMPARE(points->text(), QString());
        QTest::keyClick(points, Qt::Key_Return);
        QCOMPARE(points->text(), QStringLiteral("70"));
        f.Enter("txtPoints2", QStringLiteral("x7"));
        // 99999 does not fit the record's int16_t field, and like x7 it is put back without a
        // message and without Changed.
        f.Enter("txtOptimum2", QStringLiteral("99999"));
        QCOMPARE(points->text(), QStringLiteral("70"));
        QCOMPARE(f.Text("txtOptimum2"), QStringLiteral("110"));
        QCOMPARE(f.record.Games2[1].PointsScored, int16_t(70));
        QCOMPARE(f.record.Games2[1].OptimumPoints, int16_t(110));
        QCOMPARE(changed.count(), beforeBad);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void yearToDateRowsFollowTheLeagueKind() {
        // Each case gives a standings sort and a division count, with whether the win-loss rows
        // and the division rows should be visible.
        struct Case {
            int16_t StandingsSort;
            int16_t Divisions;
            bool Record;
            bool DivisionRecord;
        };
        // In these cases only sort 0 shows the win-loss record, and only sort 0 with divisions
        // shows the division record; points scored show in every case.
        const Case cases[] = {
            {0, 2, true, true},
            {0, 0, true, false},
            {1, 2, false, false},
            {2, 0, false, false},
        };
        for (const Case& c : cases) {
            Fixture f;
            QVERIFY(f.ok);
            f.league.Options.StandingsSort = c.StandingsSort;
            f.league.Options.DivisionCount = c.Divisions;
            f.tab->Load(3, &f.record);
            const QString which =
                QStringLiteral("sort %1 divisions %2").arg(c.StandingsSort).arg(c.Divisions);
            QVERIFY2(Control(&f.screen, QStringLiteral("lblWins"))->isHidden() != c.Record,
                     qPrintable(which));
            QVERIFY2(Control(&f.screen, QStringLiteral("lblDivLosses"))->isHidden() !=
                         c.DivisionRecord,
                     qPrintable(which));
            QVERIFY2(!Control(&f.screen, QStringLiteral("lblPointsScored"))->isHidden(),
                     qPrintable(which));
            // The division label is hidden only when the league has no divisions.
            QVERIFY2(Control(&f.screen, QStringLiteral("lblDivision"))->isHidden() ==
                         (c.Divisions == 0),
                     qPrintable(which));
        }
    }
};

KVL_SCREEN_TEST(TeamOwnerTabTest);

} // namespace kvl::test

#include "team_owner_tab_test.moc"
