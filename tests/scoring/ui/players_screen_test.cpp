/*
 * Drives the players screen through a harness, using a small player file written to disk. Each
 * result is checked in the widgets and again in the records read back from the file. Each test
 * builds its own Program, which writes the settings and the player file, opens the file through
 * PlayerFile, and hands that PlayerFile and its session to a PlayersScreen. Before each click that
 * should raise a message, the test queues that message on the scripted prompter, with the answer
 * to give. ExpectDone then confirms the whole script was used in order. Enter and Click stand in
 * for a user tabbing between boxes and pressing buttons.
 */
#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"
#include "scoring/player_maintenance.h"
#include "scoring/ui/players_screen.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace kvl::test {

namespace {

// The question the screen asks before dropping edits; tests queue it with the answer a user would
// give, so No and Yes paths can both be walked.
const QString kDiscard = QStringLiteral("Are you sure you wish to discard changes?");
const QString kTitle = QString::fromLatin1(PlayersTitle);

// Pads or cuts each text field to its fixed width (id 5, name 20, team 3, position 2). It then
// runs ClearNFLWeek on every week from 1 to PlayerWeeks, so no week keeps whatever a default-built
// record holds.
PlayerRecord Player(const char* id, const char* name, const char* team, const char* position) {
    PlayerRecord r;
    r.PlayerId = Fixed(QString::fromLatin1(id), 5);
    r.PlayerName = Fixed(QString::fromLatin1(name), 20);
    r.NflTeam = Fixed(QString::fromLatin1(team), 3);
    r.Position = Fixed(QString::fromLatin1(position), 2);
    for (int w = 1; w <= PlayerWeeks; ++w) {
        ClearNFLWeek(r, w);
    }
    return r;
}

// A program folder with its settings and a player file: Hill (key 2) and
// Lamb (3), wide receivers of DAL, a linebacker (4), and the DAL WR and DT
// units (5, 6); opening the file adds the other teams' units.
struct Program {
    // Any failure here is fatal rather than a test failure, because every test depends on the
    // settings and the player file existing before PlayersScreen opens them.
    Program() {
        if (!EnsureSettingsFile(t.session())) {
            qFatal("settings file not written");
        }
        ReadIni(t.session());
        PlayerRecord hill = Player("00200", "Hill,Ty", "DAL", "WR");
        // Salary is kept in hundredths: 123456 is shown by the screen as "1,234.56", which the
        // first test checks.
        hill.Salary = 123456;
        // Week 3, stat 8 is the figure the screen shows in txtCatchYards. With the "C045" play, it
        // gives the statistics test something to find when the scroll bar reaches week 3.
        hill.Week(3).Stat(8) = 80;
        hill.Week(3).ScoringPlays = QStringLiteral("C045").leftJustified(40);
        QList<PlayerRecord> list{hill, Player("00201", "Lamb,Ce", "DAL", "WR"),
                                 Player("00300", "Parsons,Mi", "DAL", "LB"),
                                 Player("WRDAL", "WR Team - DAL", "DAL", "WR"),
                                 Player("DTDAL", "DT Team - DAL", "DAL", "DT")};
        // The header count is five records plus two, that is 7, one past the last key used below.
        // The loop numbers the records from key 2, so they take keys 2 to 6.
        QByteArray bytes = EncodePlayerHeader(int(list.size()) + 2);
        for (int i = 0; i < list.size(); ++i) {
            // The key is written into the record before it is encoded, so ShowPlayer("0002") and
            // Record(2) later find Hill by the same number.
            list[i].RecordKey = RecordKeyText(i + 2);
            bytes += EncodePlayerRecord(list[i]);
        }
        QFile file(t.PathOf(QString::fromLatin1(PlayerFileName)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("player file not written");
        }
        file.close();
        // Opening the file is what adds the other teams' units. That is why tests count the index
        // rather than assume five players.
        if (!players.OpenNFLFile()) {
            qFatal("player file not opened");
        }
    }
    Session& s() { return t.session(); }
    // A key that cannot be read gives an empty record, so comparisons fail on the field values
    // rather than crashing.
    PlayerRecord Record(int key) { return players.ReadRecordAt(key).value_or(PlayerRecord{}); }
    // Looks the id up in the index column and follows that entry's RecordNumber. This reaches
    // units whose keys the test never set, such as the WRDAL unit that opening may move. An
    // unknown id gives an empty record.
    PlayerRecord ById(const char* id) {
        const int entry = players.FindEntry(ColumnPlayerId, QString::fromLatin1(id));
        return entry < 0 ? PlayerRecord{}
                         : Record(players.PlayerIndex()[std::size_t(entry)].RecordNumber);
    }
    // Fails with every mismatch the prompter noted, one per line. It also fails when a queued
    // message was never asked.
    void ExpectDone() {
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    // Declared before players on purpose: members are built in order, so the session exists when
    // PlayerFile is given it.
    TestSession t;
    PlayerFile players{t.session()};
};

QLineEdit* Box(QWidget* screen, const QString& name) {
    return Control<QLineEdit>(screen, name);
}

// Types into a box and leaves it for `next`, as tabbing on would.
void Enter(QWidget* screen, const QString& box, const QString& text, const QString& next) {
    // With nothing to type, the box is focused and emptied directly, so leaving it still runs the
    // screen's check on an empty value.
    if (text.isEmpty()) {
        Box(screen, box)->setFocus();
        Box(screen, box)->clear();
    } else {
        TypeInto(Box(screen, box), text);
    }
    // Moving focus to `next` is what makes the screen check and take the value. processEvents lets
    // that handling run before the test looks at the result.
    Control<QWidget>(screen, next)->setFocus();
    QApplication::processEvents();
}

void Click(QWidget* screen, const char* name) {
    Control<QPushButton>(screen, QString::fromLatin1(name))->click();
}

// Wraps the first selected row's name in a list, or gives an empty list, so "nothing selected" and
// "Lamb selected" compare the same way.
QStringList SelectedRow(QTreeWidget* list) {
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? QStringList() : QStringList{selected.first()->text(0)};
}

} // namespace

class PlayersScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Covers the list, incremental search, opening a player with OK, and the two-step cancel:
    // first out of the frame, then off the screen.
    void listFindsAndShowsPlayers() {
        Program p;
        PlayersScreen screen(p.s(), p.players, nullptr);
        screen.show();
        QCOMPARE(screen.windowTitle(), kTitle);
        auto* list = Control<QTreeWidget>(&screen, QStringLiteral("lstPlayers"));
        QVERIFY(list);
        // Counts only index entries with a name. Blank entries get no row, so this is the number
        // of rows the list should hold.
        int named = 0;
        for (const PlayerIndexEntry& e : p.players.PlayerIndex()) {
            named += e.PlayerName.trimmed().isEmpty() ? 0 : 1;
        }
        QCOMPARE(list->topLevelItemCount(), named);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Hill,Ty"));
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("00200"));

        auto* search = Box(&screen, QStringLiteral("txtSearch"));
        // Search selects the first name that starts with the typed text: "la" reaches Lamb even
        // though Hill is listed first.
        TypeInto(search, QStringLiteral("la"));
        QCOMPARE(SelectedRow(list), QStringList{"Lamb,Ce"});
        TypeInto(search, QStringLiteral("lax")); // no match: the row stays
        QCOMPARE(SelectedRow(list), QStringList{"Lamb,Ce"});
        // Typing "l" and then deleting it leaves the search empty, which clears the selection. OK
        // then has no row to open and asks for one instead.
        TypeInto(search, QStringLiteral("l"));
        QTest::keyClick(search, Qt::Key_Backspace);
        QVERIFY(SelectedRow(list).isEmpty());
        p.t.prompter.Expect(QString::fromLatin1(HighlightToEditMessage));
        Click(&screen, "cmdOK");
        QVERIFY(!screen.FrameShown());

        // Matching ignores case: "HI" finds "Hill,Ty".
        TypeInto(search, QStringLiteral("HI"));
        Click(&screen, "cmdOK");
        QVERIFY(screen.FrameShown());
        QCOMPARE(Box(&screen, "txtPlayerID")->text(), QStringLiteral("00200"));
        QCOMPARE(Box(&screen, "txtName")->text(), QStringLiteral("Hill,Ty"));
        QCOMPARE(Box(&screen, "txtSalary")->text(), QStringLiteral("1,234.56"));
        auto* team = Control<QComboBox>(&screen, QStringLiteral("cmbTeam"));
        auto* position = Control<QComboBox>(&screen, QStringLiteral("cmbPosition"));
        // The team box holds 33 entries and the position box 8. Hill's "DAL" and "WR" select the
        // entries that begin with those codes.
        QCOMPARE(team->count(), 33);
        QCOMPARE(team->currentText().left(6), QStringLiteral("DAL - "));
        QCOMPARE(position->currentText(), QStringLiteral("WR - Wide Receiver"));
        QCOMPARE(position->count(), 8);
        QVERIFY(Box(&screen, "txtPlayerID")->isEnabled());
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblWeek"))->text(),
                 QStringLiteral("NFL Week #1 ") + NflWeekLabel(1));
        QVERIFY(Control<QLabel>(&screen, QStringLiteral("lblBye"))->text().startsWith("Bye Week:"));
        // No league: nothing about fantasy rosters.
        QVERIFY(Control<QLabel>(&screen, QStringLiteral("lblOnTeams"))->text().isEmpty());
        // With the free-agent entry chosen there is no team, so the bye-week label goes blank.
        // This also counts as a change that Cancel must ask about.
        team->setCurrentIndex(FreeAgentIndex);
        QVERIFY(Control<QLabel>(&screen, QStringLiteral("lblBye"))->text().isEmpty());

        // Cancel asks about the change, then goes back to the list, then closes.
        p.t.prompter.Expect(kDiscard, Answer::No);
        Click(&screen, "cmdCancel");
        QVERIFY(screen.FrameShown());
        p.t.prompter.Expect(kDiscard, Answer::Yes);
        Click(&screen, "cmdCancel");
        QVERIFY(!screen.FrameShown());
        QVERIFY(search->text().isEmpty());
        // The team change was discarded, so the stored record still says DAL.
        QCOMPARE(p.Record(2).NflTeam, QStringLiteral("DAL"));
        // Text typed and not yet taken counts as a change.
        QVERIFY(screen.ShowPlayer(QStringLiteral("0002")));
        // The name is typed but focus never leaves the box. Cancel must still treat the typed text
        // as a change and ask.
        TypeInto(Box(&screen, "txtName"), QStringLiteral("Hillman,Ty"));
        p.t.prompter.Expect(kDiscard, Answer::Yes);
        Click(&screen, "cmdCancel");
        QVERIFY(!screen.FrameShown());
        QCOMPARE(p.Record(2).PlayerName.trimmed(), QStringLiteral("Hill,Ty"));
        Click(&screen, "cmdCancel");
        QVERIFY(!screen.isVisible());
        p.ExpectDone();
    }

    // Walks every check on the statistics and id boxes in one frame, then saves. The saved
    // figures, the untouched salary and the re-totalled WR unit are then read back from the file.
    void statisticsAreCheckedAndSavedWithTheUnitReTotalled() {
        Program p;
        PlayersScreen screen(p.s(), p.players, nullptr);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QVERIFY(screen.ShowPlayer(QStringLiteral("0002")));
        Control<QScrollBar>(&screen, QStringLiteral("scrlWeek"))->setValue(3);
        QCOMPARE(Box(&screen, "txtCatchYards")->text(), QStringLiteral("80"));
        QCOMPARE(Box(&screen, "txtOScoring0")->text(), QStringLiteral("C045"));

        // Rush yards takes -4 silently. The next line shows that rushes does not: it warns and
        // then puts 0 in the box.
        Enter(&screen, "txtRushYards", "-4", "txtCatches");
        p.t.prompter.Expect(QString::fromLatin1(kNegativeStatWarning), Answer::Ok,
                            QString::fromLatin1(kNegativeStatWarningTitle));
        Enter(&screen, "txtRushes", "-4", "txtCatches");
        QCOMPARE(Box(&screen, "txtRushes")->text(), QStringLiteral("0"));
        p.t.prompter.Expect(StatRangeMessage(RangeOf(NumberBoxRule{0, false})));
        // 40000 is outside the range for this box. The message is built from the same rule the
        // screen uses, and focus stays on the box until a valid value is entered.
        Enter(&screen, "txtCatches", "40000", "txtPassYards");
        QCOMPARE(QApplication::focusWidget(), Box(&screen, "txtCatches"));
        Enter(&screen, "txtCatches", "7", "txtPassYards");

        // Plays: normalised, refused with the screen's own message, packed.
        Enter(&screen, "txtOScoring1", "r-3", "txtOScoring2");
        // The play code is rewritten into the screen's own form on leaving the box.
        QCOMPARE(Box(&screen, "txtOScoring1")->text(), QStringLiteral("R001"));
        p.t.prompter.Expect(QString::fromLatin1(kMaintenancePlayInvalidMessage), Answer::Ok,
                            kTitle);
        Enter(&screen, "txtOScoring2", "z010", "txtOScoring3");
        QCOMPARE(QApplication::focusWidget(), Box(&screen, "txtOScoring2"));
        // Emptying box 2 and then box 0 packs the remaining plays forward, so R001 moves into box
        // 0 and box 1 is left empty.
        Enter(&screen, "txtOScoring2", "", "txtOScoring3");
        Enter(&screen, "txtOScoring0", "", "txtOScoring3");
        QCOMPARE(Box(&screen, "txtOScoring0")->text(), QStringLiteral("R001"));
        QVERIFY(Box(&screen, "txtOScoring1")->text().isEmpty());

        // The id box.
        Enter(&screen, "txtPlayerID", "123", "txtName");
        // An id is padded with leading zeros to its five places.
        QCOMPARE(Box(&screen, "txtPlayerID")->text(), QStringLiteral("00123"));
        p.t.prompter.Expect(QString::fromLatin1(IdTakenMessage), Answer::Ok,
                            QString::fromLatin1(PlayerIdTitle));
        // 201 belongs to Lamb, so it is refused. 200 is Hill's own id and is accepted.
        Enter(&screen, "txtPlayerID", "201", "txtName");
        Enter(&screen, "txtPlayerID", "200", "txtName");

        // Another week and back keeps what was typed.
        Control<QScrollBar>(&screen, QStringLiteral("scrlWeek"))->setValue(4);
        QCOMPARE(Box(&screen, "txtCatchYards")->text(), QStringLiteral("0"));
        Control<QScrollBar>(&screen, QStringLiteral("scrlWeek"))->setValue(3);
        QCOMPARE(Box(&screen, "txtCatches")->text(), QStringLiteral("7"));

        Click(&screen, "cmdOK");
        QVERIFY(!screen.FrameShown());
        const WeekStats week = p.Record(2).Week(3);
        // On save, stat 6 holds the -4 typed as rush yards and stat 5 the 0 that replaced the
        // refused rushes, alongside the 7 catches.
        QCOMPARE(week.Stat(6), int16_t(-4));
        QCOMPARE(week.Stat(5), int16_t(0));
        QCOMPARE(week.Stat(7), int16_t(7));
        QCOMPARE(week.ScoringPlays, QStringLiteral("R001").leftJustified(40));
        QCOMPARE(p.Record(2).Salary, 123456);
        // The unit's week 3 is now the two receivers' total.
        QCOMPARE(p.ById("WRDAL").Week(3).Stat(8), int16_t(80));
        QCOMPARE(p.ById("WRDAL").Week(3).Stat(7), int16_t(7));
        QVERIFY(p.s().DataChanged);
        p.ExpectDone();
    }

    // Checks that a team unit is shown locked, then adds a player. The add first fails for a
    // missing name, then as a duplicate, with the typed figures kept each time, and finally
    // succeeds under another team.
    void addKeepsTheTypedFiguresAndRefusesADuplicate() {
        Program p;
        PlayersScreen screen(p.s(), p.players, nullptr);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // A team defence first: its boxes are locked, its frame the DT one.
        QVERIFY(screen.ShowPlayer(QStringLiteral("0006")));
        QVERIFY(!Box(&screen, "txtPlayerID")->isEnabled());
        QVERIFY(!Control<QComboBox>(&screen, QStringLiteral("cmbTeam"))->isEnabled());
        QCOMPARE(Control<QComboBox>(&screen, QStringLiteral("cmbPosition"))->currentText(),
                 QStringLiteral("DT - Defense Team"));
        QVERIFY(Box(&screen, "txtDefRushAllowed")->isVisible());
        QVERIFY(!Box(&screen, "txtPassYards")->isVisible());
        Click(&screen, "cmdCancel");

        // Add starts blank: first position, first team, week 1, empty name.
        Click(&screen, "cmdAdd");
        QVERIFY(screen.FrameShown());
        QCOMPARE(Control<QComboBox>(&screen, QStringLiteral("cmbPosition"))->currentText(),
                 QStringLiteral("QB - Quarterback"));
        QCOMPARE(Control<QComboBox>(&screen, QStringLiteral("cmbTeam"))->currentIndex(), 0);
        QCOMPARE(Control<QScrollBar>(&screen, QStringLiteral("scrlWeek"))->value(), 1);
        QVERIFY(Box(&screen, "txtName")->text().isEmpty());
        // A salary of "0.29" is stored as 29 hundredths.
        Enter(&screen, "txtSalary", "0.29", "txtName");

        p.t.prompter.Expect(QString::fromLatin1(NameRequiredMessage));
        Click(&screen, "cmdOK");
        QVERIFY(screen.FrameShown());

        Enter(&screen, "txtName", "Hill,Ty", "txtSalary");
        Control<QComboBox>(&screen, QStringLiteral("cmbTeam"))
            ->setCurrentIndex(FindNflTeam(QStringLiteral("DAL")));
        Control<QComboBox>(&screen, QStringLiteral("cmbPosition"))->setCurrentIndex(2);
        Enter(&screen, "txtPassYards", "25", "txtCatches");
        // This name, team and position match an existing player, so the add is refused and the
        // frame stays open.
        p.t.prompter.Expect(QString::fromLatin1(DuplicatePlayerMessage));
        Click(&screen, "cmdOK");
        QVERIFY(screen.FrameShown());
        // The refusal read nobody into the frame.
        QCOMPARE(Box(&screen, "txtPassYards")->text(), QStringLiteral("25"));
        QCOMPARE(Box(&screen, "txtSalary")->text(), QStringLiteral("0.29"));

        // The same name under NYG no longer clashes, so the add goes through.
        Control<QComboBox>(&screen, QStringLiteral("cmbTeam"))
            ->setCurrentIndex(FindNflTeam(QStringLiteral("NYG")));
        Click(&screen, "cmdOK");
        QVERIFY(!screen.FrameShown());
        auto* list = Control<QTreeWidget>(&screen, QStringLiteral("lstPlayers"));
        // The new row is selected, and its record key is held in the row's UserRole data. The key
        // is used to read back what was written.
        const QString key = list->selectedItems().first()->data(0, Qt::UserRole).toString();
        const PlayerRecord added = p.Record(key.toInt());
        QCOMPARE(added.PlayerName.trimmed(), QStringLiteral("Hill,Ty"));
        QCOMPARE(added.NflTeam, QStringLiteral("NYG"));
        QCOMPARE(added.Salary, 29);
        QCOMPARE(added.Week(1).Stat(3), int16_t(25));
        // Only week 1 received the typed 25. Every later week must hold 0.
        for (int w = 2; w <= PlayerWeeks; ++w) {
            QCOMPARE(added.Week(w).Stat(3), int16_t(0)); // never the unit's 999
        }
        p.ExpectDone();
    }

    // Runs each delete refusal in turn (nothing selected, a rostered player, a team unit), then a
    // No and a Yes on a free player. A league is open, so the roster label is also in play.
    void deleteFollowsTheRosterRules() {
        Program p;
        League league(p.s());
        QVERIFY(OpenFreshLeague(p.t, league));
        // With the current week at 10, a player rostered only in an earlier week can still count
        // as rostered for deleting, yet not for this week's label.
        league.Options.NumberOfTeams = 4;
        league.Options.CurrentWeek = 10;
        TeamRecord team;
        QVERIFY(league.GetRecord(1, team));
        // Lamb is placed in the first slot of team 1's week-2 roster and written back, so the
        // league file holds the roster that the screen reads.
        team.Rosters[1][0].RecordKey = QStringLiteral("0003"); // Lamb, week 2 only
        QVERIFY(league.PutRecord(1, team));
        PlayersScreen screen(p.s(), p.players, &league);
        screen.show();
        auto* list = Control<QTreeWidget>(&screen, QStringLiteral("lstPlayers"));
        const QString title = QString::fromLatin1(DeletePlayerTitle);

        p.t.prompter.Expect(QString::fromLatin1(HighlightToDeleteMessage), Answer::Ok, title);
        Click(&screen, "cmdDelete");
        TypeInto(Box(&screen, "txtSearch"), QStringLiteral("lamb"));
        p.t.prompter.Expect(QString::fromLatin1(RosteredDeleteMessage), Answer::Ok, title);
        Click(&screen, "cmdDelete");
        TypeInto(Box(&screen, "txtSearch"), QStringLiteral("DT Team"));
        p.t.prompter.Expect(QString::fromLatin1(TeamUnitDeleteMessage), Answer::Ok, title);
        Click(&screen, "cmdDelete");

        TypeInto(Box(&screen, "txtSearch"), QStringLiteral("pars"));
        const int rows = list->topLevelItemCount();
        p.t.prompter.Expect(QStringLiteral("Are you sure you wish to delete Parsons,Mi?"),
                            Answer::No, title);
        Click(&screen, "cmdDelete");
        QCOMPARE(list->topLevelItemCount(), rows);
        p.t.prompter.Expect(QStringLiteral("Are you sure you wish to delete Parsons,Mi?"),
                            Answer::Yes, title);
        // Reset first, so the check below proves that the delete itself set the flag.
        p.s().DataChanged = false;
        Click(&screen, "cmdDelete");
        QCOMPARE(list->topLevelItemCount(), rows - 1);
        // A deleted player's record keeps its key but has a blank name, so the list drops the row.
        QVERIFY(p.Record(4).PlayerName.trimmed().isEmpty());
        QVERIFY(p.s().DataChanged);
        // The roster label names the team that holds a player this week.
        QVERIFY(screen.ShowPlayer(QStringLiteral("0003")));
        // Lamb is on a roster only in week 2, so in week 10 the label reports that he is on no
        // roster.
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblOnTeams"))->text(),
                 QString::fromLatin1(NotOnRosterText));
        p.ExpectDone();
    }

    // Opened with a record key, the screen goes straight to that player with every control locked.
    // Cancel closes it outright, and the player file must be unchanged byte for byte.
    void viewOnlyShowsOnePlayerAndChangesNothing() {
        Program p;
        // The file is read before the screen exists, so any write made while the screen is open
        // would show up in the comparison.
        const QByteArray before = [&] {
            QFile f(p.players.Path());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        PlayersScreen screen(p.s(), p.players, nullptr, QStringLiteral("0002"));
        screen.show();
        QVERIFY(screen.ViewOnly());
        QVERIFY(screen.FrameShown());
        QCOMPARE(Box(&screen, "txtName")->text(), QStringLiteral("Hill,Ty"));
        QVERIFY(!Control<QGroupBox>(&screen, QStringLiteral("fraPlayer"))->isEnabled());
        QVERIFY(!Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->isVisible());
        QVERIFY(Box(&screen, "txtCatchYards")->isReadOnly());
        QVERIFY(Box(&screen, "txtOScoring0")->isReadOnly());
        // Locked boxes still follow the week scroll bar, so a viewer can page through the weeks.
        Control<QScrollBar>(&screen, QStringLiteral("scrlWeek"))->setValue(3);
        QCOMPARE(Box(&screen, "txtCatchYards")->text(), QStringLiteral("80"));
        Click(&screen, "cmdCancel");
        QVERIFY(!screen.isVisible());
        QFile f(p.players.Path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        p.ExpectDone();
    }
};

KVL_SCREEN_TEST(PlayersScreenTest);

} // namespace kvl::test

#include "players_screen_test.moc"
