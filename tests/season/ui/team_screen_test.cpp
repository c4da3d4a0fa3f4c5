/*
 * Tests the team maintenance screen over a four-team league in week 1 and a small player file,
 * both written into the test session's folder by the Fixture. TeamScreen::Create opens the screen
 * on one team. The tests change the lineup through ticks in the roster grid and through drops and
 * keys on the starter, reserve and bench lists. They also run commands: add, remove, trade,
 * clipboard paste and transaction entry. Modal windows are driven by zero-delay timers or
 * ModalDriver, and message boxes by the prompter's expected answers. The checks compare the
 * screen's roster and counters with team records read back from the league, and look for the
 * transaction file.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "season/transactions.h"
#include "season/ui/add_players_dialog.h"
#include "season/ui/team_screen.h"
#include "season/ui/trade_screen.h"
#include "support/ui/screen_harness.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace kvl::test {

namespace {

// One fixture player: its record key, name, position and NFL team code.
struct Player {
    int Key;
    const char* Name;
    const char* Position;
    const char* Team;
};

// Keys 2..7; opening the file adds the NFL team units behind them.
const Player kPlayers[] = {
    {2, "Arden,Cole", "QB", "DAL"}, {3, "Baker,Dion", "RB", "NYG"}, {4, "Crane,Eli", "RB", "NYG"},
    {5, "Dunn,Fitz", "RB", "PHI"},  {6, "Egan,Gus", "WR", "PHI"},   {7, "Ford,Hal", "WR", "DAL"},
};

// Builds a week-1 roster entry for a key with the given status. As the tests read it back, S marks
// a starter, a digit a reserve's place in order, and a blank the bench.
RosterSlot Slot(int key, const char* status) {
    RosterSlot s;
    s.RecordKey = RecordKeyText(key);
    s.Lineup1 = QString::fromLatin1(status);
    s.Lineup2 = QStringLiteral(" ");
    s.Rollover1 = QStringLiteral("0");
    s.Rollover2 = QStringLiteral("0");
    return s;
}

// A four-team league in week 1: one quarterback and one or two running
// backs start, two starters and one reserve in all. Team 1 (Alpha) has a
// legal lineup; team 2 (Bravo) holds one benched receiver.
struct Fixture {
    TestSession t;
    PlayerFile players{t.session()};
    League league{t.session()};

    Fixture() {
        // Each salary is 100 times the player's key, so every player's salary differs.
        QByteArray bytes = EncodePlayerHeader(8);
        for (const Player& p : kPlayers) {
            PlayerRecord r;
            r.RecordKey = RecordKeyText(p.Key);
            r.PlayerName = QString::fromLatin1(p.Name).leftJustified(20);
            r.Position = QString::fromLatin1(p.Position);
            r.NflTeam = QString::fromLatin1(p.Team);
            r.Salary = 100 * p.Key;
            bytes += EncodePlayerRecord(r);
        }
        QFile file(t.PathOf(QString::fromLatin1(PlayerFileName)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            // qFatal aborts the whole run, because a constructor cannot use QVERIFY to fail a
            // single test.
            qFatal("player file not written");
        }
        file.close();
        if (!players.OpenNFLFile() || !NewLeague(league)) {
            qFatal("fixture not opened");
        }
        // The options are written before the team records are filled in, with none of the defaults
        // below changed.
        Configure({});
        const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta"};
        for (int team = 1; team <= 4; ++team) {
            TeamRecord record;
            league.GetRecord(team, record);
            record.TeamName = QString::fromLatin1(names[team - 1]);
            // Only week 1's roster is filled. Team 1 gets keys 2 and 3 starting, key 4 as first
            // reserve and key 5 on the bench, team 2 gets key 6 on the bench, and teams 3 and 4
            // stay empty.
            WeekRoster& roster = record.Rosters[0];
            if (team == 1) {
                roster[0] = Slot(2, "S");
                roster[1] = Slot(3, "S");
                roster[2] = Slot(4, "1");
                roster[3] = Slot(5, " ");
            } else if (team == 2) {
                roster[0] = Slot(6, " ");
            }
            league.PutRecord(team, record);
        }
        league.ReadTeamNames();
        // No NFL team has a bye unless a test writes its own setting.
        t.session().Settings.ByeWeek = ByeWeekSettingText(ByeWeeks{});
    }

    // Every call rewrites the whole options record from these defaults and then applies change, so
    // one test's change never stacks on an earlier one.
    void Configure(const std::function<void(LeagueOptions&)>& change) {
        const bool written = league.UpdateOptionsRecord([&](LeagueOptions& o) {
            o.LeagueName = QStringLiteral("Test League");
            o.NumberOfTeams = 4;
            o.RegularWeeks = 14;
            o.CurrentWeek = 1;
            // Limits are given per position, with box 0 the quarterbacks and box 1 the running
            // backs, as the counters show: exactly one quarterback, one or two running backs, and
            // at most one of the third position.
            o.LineupMin = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            o.LineupMax = {1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
            o.StarterTotal = 2;
            o.Reserves = 1;
            o.TieBreaker = 0;
            o.DuplicatePlayers = 0;
            // Money is kept in ten-thousandths, so 50000 is the 5.00 that appears on the
            // transaction line.
            o.DefaultTransactionAmount = 5 * 10000;
            o.AutoGenerateTransactions = -1;
            o.RolloverNewPlayers = 0;
            o.DoubleHeaders = 0;
            o.StartWeekOffset = 0;
            // change is optional, and an empty function leaves the defaults as they are.
            if (change) {
                change(o);
            }
        });
        if (!written) {
            qFatal("options not written");
        }
    }

    TeamRecord Read(int team) {
        TeamRecord record;
        league.GetRecord(team, record);
        return record;
    }

    // Create can return null, as the league-without-teams test shows, and the unique_ptr is then
    // empty.
    std::unique_ptr<TeamScreen> Open(int team = 1) {
        return std::unique_ptr<TeamScreen>(TeamScreen::Create(t.session(), league, players, team));
    }
};

// Slot numbers start at 1, and 0 means the key is in no roster slot.
int SlotOf(const TeamScreen& screen, int key) {
    for (int s = 1; s <= RosterSlots; ++s) {
        if (screen.Roster()[std::size_t(s - 1)].RecordKey == RecordKeyText(key)) {
            return s;
        }
    }
    return 0;
}

// Each list row holds a prefix and the name separated by two spaces, and only the field after the
// first double space is kept.
QStringList Names(QListWidget* list) {
    QStringList names;
    for (int i = 0; list && i < list->count(); ++i) {
        names << list->item(i)->text().section(QStringLiteral("  "), 1, 1);
    }
    return names;
}

QString CounterText(TeamScreen& screen, int box) {
    auto* label = Control<QLabel>(&screen, QStringLiteral("lblCount%1").arg(box));
    return label ? label->text() : QStringLiteral("<missing>");
}

// The counter label carries a kvlOutOfLimits property that is true when its count breaks the
// league's limits.
bool OutOfLimits(TeamScreen& screen, int box) {
    auto* label = Control<QLabel>(&screen, QStringLiteral("lblCount%1").arg(box));
    return label && label->property("kvlOutOfLimits").toBool();
}

} // namespace

class TeamScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheTeamWithRosterCountersAndIcons() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Team Maintenance (Test League)"));
        QCOMPARE(f.t.session().MessageTitle, QStringLiteral("Fantasy Team Maintenance"));
        auto* roster = Control<QTableWidget>(screen.get(), QStringLiteral("grdRoster"));
        QVERIFY(roster);
        // One row for each filled slot of team 1, in slot order.
        QCOMPARE(roster->rowCount(), 4);
        QCOMPARE(roster->item(0, TeamScreen::ColName)->text(), QStringLiteral("Arden,Cole"));
        // Row 3 is key 4, the reserve, and row 4 is key 5 on the bench.
        QCOMPARE(roster->item(2, TeamScreen::ColReserve)->checkState(), Qt::Checked);
        QCOMPARE(roster->item(3, TeamScreen::ColStart)->checkState(), Qt::Unchecked);
        QVERIFY(roster->isColumnHidden(TeamScreen::ColSalary));
        QCOMPARE(CounterText(*screen, 0), QStringLiteral("1"));  // QB
        QCOMPARE(CounterText(*screen, 1), QStringLiteral("1"));  // RB
        QCOMPARE(CounterText(*screen, 11), QStringLiteral("1")); // reserves
        QCOMPARE(CounterText(*screen, 12), QStringLiteral("2")); // starters
        // Two starters equal StarterTotal, so the starters counter is within its limits.
        QVERIFY(!OutOfLimits(*screen, 12));
        QCOMPARE(Control<QLabel>(screen.get(), QStringLiteral("lblCount0"))->toolTip(),
                 QStringLiteral("Min 1  Max 1"));
        QCOMPARE(Names(Control<QListWidget>(screen.get(), QStringLiteral("lstStarters"))),
                 (QStringList{QStringLiteral("Arden,Cole"), QStringLiteral("Baker,Dion")}));
        QCOMPARE(Names(Control<QListWidget>(screen.get(), QStringLiteral("lstReserves"))),
                 QStringList{QStringLiteral("Crane,Eli")});
        QCOMPARE(Names(Control<QListWidget>(screen.get(), QStringLiteral("lstBench"))),
                 QStringList{QStringLiteral("Dunn,Fitz")});
        // Nothing has changed yet, so OK starts disabled, and AutoTransactionsets -1 in the
        // options ticks the box.
        QVERIFY(!Control<QPushButton>(screen.get(), QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(Control<QCheckBox>(screen.get(), QStringLiteral("chkAutoTrans"))->isChecked());

        QCOMPARE(screen->StateOf(1), TeamScreen::LineupState::Legal);
        // Team 2 starts no quarterback, and with the fixture's options that lineup counts as
        // illegal.
        QCOMPARE(screen->StateOf(2), TeamScreen::LineupState::Illegal);
        // Each team has a toolbar action named by its team number that shows the team's name.
        auto* bravo = Control<QAction>(screen.get(), QStringLiteral("tbrTeam2"));
        QVERIFY(bravo);
        QCOMPARE(bravo->text(), QStringLiteral("Bravo"));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void theByeColumnMarksThisWeekAndNext() {
        Fixture f;
        ByeWeeks byes;
        // FindNflTeam gives the index into Week for a team code. DAL's bye is week 1, the current
        // week, and PHI's is week 2.
        byes.Week[std::size_t(FindNflTeam(QStringLiteral("DAL")))] = 1;
        byes.Week[std::size_t(FindNflTeam(QStringLiteral("PHI")))] = 2;
        f.t.session().Settings.ByeWeek = ByeWeekSettingText(byes);
        auto screen = f.Open();
        QVERIFY(screen);
        auto* roster = Control<QTableWidget>(screen.get(), QStringLiteral("grdRoster"));
        // One star marks a bye this week and two stars next week. Rows 1 and 4 hold the DAL and
        // PHI players, and rows 2 and 3 play for NYG.
        const QString byeText[] = {QStringLiteral("*1-") + NflWeekLabel(1), QString(), QString(),
                                   QStringLiteral("**2-") + NflWeekLabel(2)};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(roster->item(row, TeamScreen::ColBye)->text(), byeText[row]);
        }
        // Rows of players with a bye now or next week are shaded.
        QVERIFY(roster->item(0, TeamScreen::ColName)->background() !=
                roster->item(3, TeamScreen::ColName)->background());
        // A player without a bye keeps the default brush.
        QCOMPARE(roster->item(1, TeamScreen::ColName)->background(), QBrush());
    }

    void anIllegalLineupIsAllowedOnlyWithinTheLimits() {
        Fixture f;
        // With AllowInvalidLineup at -1, a missing starter is tolerated as long as no count is
        // over its maximum.
        f.Configure([](LeagueOptions& o) { o.AllowInvalidLineup = -1; });
        auto screen = f.Open();
        QVERIFY(screen);
        // Bravo misses its quarterback (allowed); nobody is over a limit.
        QCOMPARE(screen->StateOf(2), TeamScreen::LineupState::Allowed);
        // The option is still set in the league after the screen has read it.
        QVERIFY(f.league.Options.AllowInvalidLineup != 0);
    }

    void ticksAndDropsSetTheLineupAndOkWritesIt() {
        Fixture f;
        // Team 1's stored record, later patched with the two expected status changes so whole
        // encoded records can be compared.
        TeamRecord expected = f.Read(1);
        auto screen = f.Open();
        QVERIFY(screen);
        const int dunn = SlotOf(*screen, 5);
        const int crane = SlotOf(*screen, 4);
        // Starting key 5 makes two running backs and three starters, one over StarterTotal. The
        // counter is flagged, but any change still enables OK.
        screen->Tick(dunn, TeamScreen::ColStart, true);
        QCOMPARE(CounterText(*screen, 1), QStringLiteral("2"));
        QCOMPARE(CounterText(*screen, 12), QStringLiteral("3"));
        QVERIFY(OutOfLimits(*screen, 12));
        QVERIFY(Control<QPushButton>(screen.get(), QStringLiteral("cmdOK"))->isEnabled());

        // Dropped at the top of the reserves, Dunn goes ahead of Crane.
        QVERIFY(screen->DropOnList(TeamScreen::LineupList::Reserves, dunn, 0));
        QCOMPARE(Names(Control<QListWidget>(screen.get(), QStringLiteral("lstReserves"))),
                 (QStringList{QStringLiteral("Dunn,Fitz"), QStringLiteral("Crane,Eli")}));
        // Reserve order is kept in Lineup1 as 1, 2 and so on; the dropped player takes 1 and the
        // other reserve moves to 2.
        QCOMPARE(screen->Roster()[std::size_t(dunn - 1)].Lineup1, QStringLiteral("1"));
        QCOMPARE(screen->Roster()[std::size_t(crane - 1)].Lineup1, QStringLiteral("2"));
        // Dropping key 4 on the bench blanks its status and leaves one reserve.
        QVERIFY(screen->DropOnList(TeamScreen::LineupList::Bench, crane, 0));
        QCOMPARE(CounterText(*screen, 11), QStringLiteral("1"));

        // Nothing reaches the file before OK.
        QCOMPARE(EncodeTeamRecord(f.Read(1)), EncodeTeamRecord(expected));
        QTest::mouseClick(Control<QPushButton>(screen.get(), QStringLiteral("cmdOK")),
                          Qt::LeftButton);
        // Key 5 ends as first reserve and key 4 on the bench, and nothing else in the record may
        // differ.
        expected.Rosters[0][std::size_t(dunn - 1)].Lineup1 = QStringLiteral("1");
        expected.Rosters[0][std::size_t(crane - 1)].Lineup1 = QStringLiteral(" ");
        QCOMPARE(EncodeTeamRecord(f.Read(1)), EncodeTeamRecord(expected));
        // Saving clears the changed state and disables OK again.
        QVERIFY(!screen->IsChanged());
        QVERIFY(!Control<QPushButton>(screen.get(), QStringLiteral("cmdOK"))->isEnabled());
        // No roster moves, so no transaction.
        QVERIFY(!QFile::exists(QDir(f.league.FolderPath()).filePath(TransFileName)));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void aDoubleClickedNameShowsThatPlayersInformation() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        QStringList shown;
        // ShowPlayerInfo is replaced so that a double click records the key instead of opening a
        // window.
        screen->ShowPlayerInfo = [&shown](const QString& key) { shown << key; };
        auto* roster = Control<QTableWidget>(screen.get(), QStringLiteral("grdRoster"));
        QVERIFY(roster);
        const int slot = SlotOf(*screen, 4);
        for (int row = 0; row < roster->rowCount(); ++row) {
            if (roster->item(row, TeamScreen::ColName)->text().startsWith(u"Crane")) {
                roster->setCurrentCell(row, TeamScreen::ColTeam);
                // The signal is emitted directly rather than through a mouse event, and a double
                // click on the team column must do nothing.
                Q_EMIT roster->cellDoubleClicked(row, TeamScreen::ColTeam);
                QVERIFY(shown.isEmpty()); // only the name opens it
                Q_EMIT roster->cellDoubleClicked(row, TeamScreen::ColName);
            }
        }
        // Exactly one key was passed: the record key in key 4's slot.
        QCOMPARE(shown, QStringList{screen->Roster()[std::size_t(slot - 1)].RecordKey});
    }

    void theRosterTicksAndARealDropGoThroughTheControls() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        auto* roster = Control<QTableWidget>(screen.get(), QStringLiteral("grdRoster"));
        // Row 4 is Dunn (slot order): a user's tick on Start.
        roster->item(3, TeamScreen::ColStart)->setCheckState(Qt::Checked);
        // QTRY_COMPARE keeps processing events and retrying until Lineup1 reads S or its timeout
        // passes.
        QTRY_COMPARE(screen->Roster()[3].Lineup1, QStringLiteral("S"));
        QCOMPARE(roster->item(3, TeamScreen::ColStart)->checkState(), Qt::Checked);
        // Reserve then excludes Start.
        roster->item(3, TeamScreen::ColReserve)->setCheckState(Qt::Checked);
        // Ticking Reserve makes key 5 the second reserve after key 4 and clears its Start tick.
        QTRY_COMPARE(screen->Roster()[3].Lineup1, QStringLiteral("2"));
        QCOMPARE(roster->item(3, TeamScreen::ColStart)->checkState(), Qt::Unchecked);

        // Baker dragged from the starters onto the bench list.
        auto* bench = Control<QListWidget>(screen.get(), QStringLiteral("lstBench"));
        QVERIFY(bench);
        auto* data = new QMimeData;
        // The payload is the slot number as text under the screen's own MIME type; slot 2 holds
        // key 3.
        data->setData(QStringLiteral("application/x-korvella-roster-slot"), QByteArray("2"));
        // The enter and drop events are sent straight to the list's viewport, with no real mouse
        // drag involved.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bench->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bench->viewport(), &drop);
        // The events do not take ownership of the MIME data, so it is deleted here after both have
        // been sent.
        delete data;
        QCOMPARE(screen->Roster()[1].Lineup1.trimmed(), QString());
        QVERIFY(Names(bench).contains(QStringLiteral("Baker,Dion")));
        // Only key 2 still starts, so the starters counter reads 1.
        QCOMPARE(CounterText(*screen, 12), QStringLiteral("1"));
    }

    void addingAndDroppingPlayersCreatesOneTransaction() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        // The messages are expected in this order: ticking key 6 reports that it is on team 2, and
        // removing key 5 asks for confirmation.
        f.t.prompter.Expect(QStringLiteral("This player is already on team Bravo!"))
            .Expect(QStringLiteral("Are you sure you wish to remove Dunn,Fitz?"), Answer::Yes);
        bool dialogSeen = false;
        QList<int> ticked;
        // The add dialog is modal, so this zero-delay timer runs inside its event loop. It ticks
        // keys 6 and 7 by the name in column 2, then clicks OK.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<AddPlayersDialog*>(QApplication::activeModalWidget());
            dialogSeen = dialog != nullptr;
            if (!dialog) {
                return;
            }
            auto* list = Control<QTreeWidget>(dialog, QStringLiteral("lstPlayers"));
            for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = list->topLevelItem(i);
                if (item->text(2) == QStringLiteral("Egan,Gus") ||
                    item->text(2) == QStringLiteral("Ford,Hal")) {
                    item->setCheckState(0, Qt::Checked);
                }
            }
            // The ticked keys are read before OK closes the dialog.
            ticked = dialog->TickedRecords();
            Control<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
        });
        screen->AddCommand();
        QVERIFY(dialogSeen);
        // Egan plays for Bravo: his tick was undone.
        QCOMPARE(ticked, QList<int>{7});
        QVERIFY(screen->RemoveSlot(SlotOf(*screen, 5)));

        AutoTransaction shown;
        // The transaction dialog is replaced by a callback that keeps a copy of the transaction
        // and returns true to accept it.
        screen->SetAutoTransDialog([&shown](AutoTransaction& transaction) {
            shown = transaction;
            return true;
        });
        QVERIFY(screen->Save());
        QCOMPARE(shown.Heading(), QStringLiteral("Transaction for: Alpha"));
        // The amount is the league's default of 50000, which is 5.00.
        QCOMPARE(shown.Amount, int64_t(5 * 10000));

        const TeamRecord saved = f.Read(1);
        QCOMPARE(saved.Rosters[0][3].RecordKey.trimmed(), QString()); // Dunn's slot emptied
        // The added key 7 takes the next slot, index 4, written as 0007 with rollover 0.
        QCOMPARE(saved.Rosters[0][4].RecordKey, QStringLiteral("0007"));
        QCOMPARE(saved.Rosters[0][4].Rollover1, QStringLiteral("0"));
        QFile trans(QDir(f.league.FolderPath()).filePath(TransFileName));
        QVERIFY(trans.open(QIODevice::ReadOnly));
        // A single line holds both moves, with each name shown first name first and the amount as
        // 5.00, ended by CR LF.
        QCOMPARE(trans.readAll(),
                 QByteArray(" 1 1    N    5.00  Picked Up: Hal Ford   Dropped: Fitz Dunn\r\n"));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void aPlayerAddedAndRemovedAgainLeavesNoTransaction() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        // AddPlayers takes keys directly and skips the dialog.
        screen->AddPlayers({7});
        f.t.prompter.Expect(QStringLiteral("Are you sure you wish to remove Ford,Hal?"),
                            Answer::Yes);
        QVERIFY(screen->RemoveSlot(SlotOf(*screen, 7)));
        // Adding and then removing the same player cancel out, leaving no changes.
        QVERIFY(screen->Changes().IsEmpty());
        // The callback aborts the run if Save asks for any transaction.
        screen->SetAutoTransDialog([](AutoTransaction&) {
            qFatal("no transaction is due");
            return false;
        });
        QVERIFY(screen->Save());
        QVERIFY(!QFile::exists(QDir(f.league.FolderPath()).filePath(TransFileName)));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void aPastedLineupSwitchesTeamAndSetsTheStatuses() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        // Unsaved changes on Alpha: the switch asks first; No keeps everything.
        screen->Tick(SlotOf(*screen, 5), TeamScreen::ColStart, true);
        // The pasted text names team 2 and gives key 6 the status S, with other header and comment
        // lines around it.
        f.t.clipboard.SetText(QStringLiteral("From: the owner\r\nTeamName: 02-Bravo\r\n"
                                             "StartOfData:\r\n0006Egan,_Gus: S\r\n"
                                             "COMMENT: thanks\r\n"));
        f.t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"),
                            Answer::No);
        // Answering No abandons the paste: the screen stays on team 1 and keeps the tick.
        screen->ClipboardCommand();
        QCOMPARE(screen->Team(), 1);
        QVERIFY(screen->IsChanged());

        f.t.prompter
            .Expect(QStringLiteral("Are you sure you wish to discard changes?"), Answer::Yes)
            .Expect(QStringLiteral("Lineup has been set from clipboard text."));
        // Answering Yes drops team 1's tick and switches to team 2, which gets the pasted status;
        // that status is itself an unsaved change.
        screen->ClipboardCommand();
        QCOMPARE(screen->Team(), 2);
        QCOMPARE(screen->Roster()[0].Lineup1, QStringLiteral("S"));
        QVERIFY(screen->IsChanged());
        // Alpha's tick was discarded, and Bravo's import waits for OK.
        QCOMPARE(f.Read(1).Rosters[0][3].Lineup1.trimmed(), QString());
        QCOMPARE(f.Read(2).Rosters[0][0].Lineup1.trimmed(), QString());
        // Save writes only team 2's record.
        QVERIFY(screen->Save());
        QCOMPARE(f.Read(2).Rosters[0][0].Lineup1, QStringLiteral("S"));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void commandsThatNeedASavedRosterAskFirst() {
        Fixture f;
        // Team 3 has no players, so the trade command stops with a message.
        auto screen = f.Open(3);
        QVERIFY(screen);
        f.t.prompter.Expect(
            QStringLiteral("Wait a minute!  This team doesn't have any players to trade!"));
        screen->TradeCommand();
        // ShowTeam switches the open screen to team 1.
        QVERIFY(screen->ShowTeam(1));
        screen->Tick(SlotOf(*screen, 5), TeamScreen::ColStart, true);
        f.t.prompter.Expect(QString::fromLatin1(SaveBeforeTransactionsQuestion), Answer::No);
        // Answering No to the save question cancels the command and keeps the change.
        screen->TransactionEntryCommand();
        QVERIFY(screen->IsChanged());

        f.t.prompter.Expect(QString::fromLatin1(SaveBeforeTransactionsQuestion), Answer::Yes);
        QString opened;
        // The entry window is modal, so the timer reads its object name and closes it.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        screen->TransactionEntryCommand();
        QCOMPARE(opened, QStringLiteral("TranEntry"));
        // Yes saved the roster first, so the tick is on file and the screen reports no change.
        QVERIFY(!screen->IsChanged());
        QCOMPARE(f.Read(1).Rosters[0][3].Lineup1, QStringLiteral("S"));
        // After the entry window closes, the message title is the team screen's again.
        QCOMPARE(f.t.session().MessageTitle, QStringLiteral("Fantasy Team Maintenance"));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void aTradeSavesFirstThenReloadsTheRoster() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        // Automatic transactions are turned off, so no transaction dialog is due during the trade.
        Control<QCheckBox>(screen.get(), QStringLiteral("chkAutoTrans"))->setChecked(false);
        screen->Tick(SlotOf(*screen, 5), TeamScreen::ColStart, true);
        f.t.prompter.Expect(QString::fromLatin1(SaveBeforeTradeQuestion), Answer::Yes);
        // ModalDriver runs its function on the modal window with that object name and counts the
        // runs. Row 1 of the team list picks team 2, which the final check reads.
        ModalDriver chooser(QStringLiteral("TeamList"), [](QWidget* dialog) {
            Control<QListWidget>(dialog, QStringLiteral("lstTeams"))->setCurrentRow(1);
            Control<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
        });
        ModalDriver trade(QStringLiteral("Trade"), [](QWidget* window) {
            auto* screen = qobject_cast<TradeScreen*>(window);
            // OK is clicked only when MovePlayers accepts key 5.
            if (screen && screen->MovePlayers(1, {RecordKeyText(5)})) {
                Control<QPushButton>(screen, QStringLiteral("cmdOK"))->click();
            }
        });
        screen->TradeCommand();
        QCOMPARE(chooser.count, 1);
        QCOMPARE(trade.count, 1);
        // Dunn was saved as a starter before he went to Bravo.
        QCOMPARE(SlotOf(*screen, 5), 0);
        // The roster is reloaded after the trade, so three rows remain.
        QCOMPARE(Control<QTableWidget>(screen.get(), QStringLiteral("grdRoster"))->rowCount(), 3);
        const TeamRecord bravo = f.Read(2);
        // Key 5 lands in team 2's second slot, after key 6, with the S status saved before the
        // trade.
        QCOMPARE(bravo.Rosters[0][1].RecordKey, RecordKeyText(5));
        QCOMPARE(bravo.Rosters[0][1].Lineup1, QStringLiteral("S"));
        QVERIFY(!screen->IsChanged());
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void theReserveOrderIsSetThroughItsDialog() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        const int dunn = SlotOf(*screen, 5);
        screen->Tick(dunn, TeamScreen::ColReserve, true); // Crane 1, Dunn 2
        // The dialog lists the reserves in order, so row 1 is key 5.
        ModalDriver order(QStringLiteral("ReserveOrder"), [](QWidget* dialog) {
            auto* list = Control<QListWidget>(dialog, QStringLiteral("lstReserves"));
            list->setCurrentRow(1);
            QTest::keyClick(list, Qt::Key_1); // Dunn to the first place
            Control<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
        });
        screen->ReserveOrderCommand();
        QCOMPARE(order.count, 1);
        // Key 5 is now reserve 1, and key 4 in slot 3 moves to 2.
        QCOMPARE(screen->Roster()[std::size_t(dunn - 1)].Lineup1, QStringLiteral("1"));
        QCOMPARE(screen->Roster()[2].Lineup1, QStringLiteral("2"));
        QCOMPARE(Names(Control<QListWidget>(screen.get(), QStringLiteral("lstReserves"))),
                 (QStringList{QStringLiteral("Dunn,Fitz"), QStringLiteral("Crane,Eli")}));
        QVERIFY(screen->IsChanged());
    }

    void aReserveDraggedDownLandsWhereItWasDropped() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        // Ticking Reserve appends to the order, so key 5 and then key 3 follow key 4.
        screen->Tick(SlotOf(*screen, 5), TeamScreen::ColReserve, true);
        screen->Tick(SlotOf(*screen, 3), TeamScreen::ColReserve, true);
        auto* reserves = Control<QListWidget>(screen.get(), QStringLiteral("lstReserves"));
        QCOMPARE(Names(reserves),
                 (QStringList{QStringLiteral("Crane,Eli"), QStringLiteral("Dunn,Fitz"),
                              QStringLiteral("Baker,Dion")}));
        // Crane dropped on Baker's row goes just above Baker.
        QVERIFY(screen->DropOnList(TeamScreen::LineupList::Reserves, SlotOf(*screen, 4), 2));
        // Key 4 was taken from row 0 and dropped on row 2, and it ends at index 1, just above key
        // 3. Key 5 was then dropped at index 3, past the last row, and went to the end.
        QCOMPARE(Names(reserves),
                 (QStringList{QStringLiteral("Dunn,Fitz"), QStringLiteral("Crane,Eli"),
                              QStringLiteral("Baker,Dion")}));
        // Dropped below the last row he goes to the end.
        QVERIFY(screen->DropOnList(TeamScreen::LineupList::Reserves, SlotOf(*screen, 5), 3));
        QCOMPARE(Names(reserves),
                 (QStringList{QStringLiteral("Crane,Eli"), QStringLiteral("Baker,Dion"),
                              QStringLiteral("Dunn,Fitz")}));
    }

    // The keyboard alone sets a lineup: the focus follows the moved player.
    void keysMoveAPlayerBetweenTheListsAndWithinTheReserves() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        auto* bench = Control<QListWidget>(screen.get(), QStringLiteral("lstBench"));
        auto* starters = Control<QListWidget>(screen.get(), QStringLiteral("lstStarters"));
        auto* reserves = Control<QListWidget>(screen.get(), QStringLiteral("lstReserves"));
        bench->setCurrentRow(0); // Dunn
        // Ctrl+Right moves the current player one list to the right, from bench to starters to
        // reserves, and adds it at the end of that list.
        QTest::keyClick(bench, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(Names(starters),
                 (QStringList{QStringLiteral("Arden,Cole"), QStringLiteral("Baker,Dion"),
                              QStringLiteral("Dunn,Fitz")}));
        // The moved player becomes the current item of its new list, so the next key press acts on
        // it.
        QCOMPARE(starters->currentItem()->text().section(QStringLiteral("  "), 1, 1),
                 QStringLiteral("Dunn,Fitz"));
        QTest::keyClick(starters, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(Names(reserves),
                 (QStringList{QStringLiteral("Crane,Eli"), QStringLiteral("Dunn,Fitz")}));
        // Ctrl+Up and Ctrl+Down move a reserve one place within the order.
        QTest::keyClick(reserves, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(Names(reserves),
                 (QStringList{QStringLiteral("Dunn,Fitz"), QStringLiteral("Crane,Eli")}));
        QTest::keyClick(reserves, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(Names(reserves),
                 (QStringList{QStringLiteral("Crane,Eli"), QStringLiteral("Dunn,Fitz")}));
        // Ctrl+Right on the last list and Ctrl+Down on the last reserve do nothing.
        QTest::keyClick(reserves, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(reserves, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(Names(reserves),
                 (QStringList{QStringLiteral("Crane,Eli"), QStringLiteral("Dunn,Fitz")}));
        QTest::keyClick(reserves, Qt::Key_Left, Qt::ControlModifier);
        QTest::keyClick(starters, Qt::Key_Left, Qt::ControlModifier);
        // Two Ctrl+Left presses take the player back through the starters to the bench.
        QCOMPARE(Names(bench), QStringList{QStringLiteral("Dunn,Fitz")});
        // The lineup is back where it began, yet OK stays enabled.
        QVERIFY(Control<QPushButton>(screen.get(), QStringLiteral("cmdOK"))->isEnabled());
    }

    void aDepositEnteredMeanwhileSurvivesTheNextSave() {
        Fixture f;
        auto screen = f.Open();
        QVERIFY(screen);
        // The deposit box takes 25.00, which is stored as 250000 in ten-thousandths.
        ModalDriver entry(QStringLiteral("TranEntry"), [](QWidget* window) {
            TypeInto(Control<QWidget>(window, QStringLiteral("txtDeposit")),
                     QStringLiteral("25.00"));
            Control<QPushButton>(window, QStringLiteral("cmdOK"))->click();
        });
        screen->TransactionEntryCommand();
        QCOMPARE(entry.count, 1);
        // The entry window writes the deposit to the file itself, before the screen saves.
        QCOMPARE(f.Read(1).PrepayDeposit, int64_t(25 * 10000));
        screen->Tick(SlotOf(*screen, 5), TeamScreen::ColStart, true);
        QVERIFY(screen->Save());
        // Saving the screen's record must keep the deposit that the window wrote.
        QCOMPARE(f.Read(1).PrepayDeposit, int64_t(25 * 10000));
        QCOMPARE(f.Read(1).Rosters[0][3].Lineup1, QStringLiteral("S"));
    }

    void aTeamStillUnnamedOpensOnTheOwnerTab() {
        Fixture f;
        // A record still carrying DefaultTeamName opens on tab 0. Any other name, even one that
        // contains the team number, opens on tab 1.
        const std::pair<QString, int> cases[] = {{DefaultTeamName(3), 0},
                                                 {QStringLiteral("Team #3 Fans"), 1}};
        for (const auto& [name, tab] : cases) {
            TeamRecord record = f.Read(3);
            record.TeamName = name;
            // Each case writes the name into team 3's record and opens a new screen on it.
            QVERIFY(f.league.PutRecord(3, record));
            auto screen = f.Open(3);
            QVERIFY(screen);
            QCOMPARE(Control<QTabWidget>(screen.get(), QStringLiteral("tabTeam"))->currentIndex(),
                     tab);
        }
    }

    void aLeagueWithoutTeamsIsRefused() {
        Fixture f;
        // With zero teams, Create shows this message and returns null.
        f.Configure([](LeagueOptions& o) { o.NumberOfTeams = 0; });
        f.t.prompter.Expect(QStringLiteral("This league is not set up properly! Use Setup to "
                                           "indicate league options first."));
        QVERIFY(!f.Open());
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(TeamScreenTest);

} // namespace kvl::test

#include "team_screen_test.moc"
