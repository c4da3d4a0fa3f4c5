/*
 * Exercises the trade screen against a small league written to disk. Fixture builds four team
 * records and a player file, then opens the screen between teams 1 and 2. The tests move players
 * with synthetic drag-and-drop events or Ctrl+arrow keys and press OK or Cancel. They then compare
 * the stored team records and the transaction file with snapshots taken at setup. Prompts are
 * scripted in advance with prompter.Expect and checked with Done. The last test drives the modal
 * windows through ModalDriver handlers, each given the object name of the window it handles.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "program/ui/screen_context.h"
#include "season/transactions.h"
#include "season/ui/trade_screen.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace kvl::test {

namespace {

// Rosters is indexed from zero, so this week's roster is Rosters[kWeek - 1] and the earlier week
// that trades must not touch is Rosters[kWeek - 2].
constexpr int kWeek = 3;

// One row of the player file. Key becomes the record key text the tests drag by; key 2 appears as
// "0002".
struct Player {
    int Key;
    const char* Name;
    const char* Team;
    const char* Position;
};
// Key 7 sits only in the week-2 rosters. Key 900, which Team B holds, has no entry here, so its
// row shows as "(0900)" with empty team and position.
const Player kPlayers[] = {
    {2, "Brady,Tom", "NE", "QB"},     {3, "Rice,Jerry", "SF", "WR"},
    {4, "Smith,Emmitt", "DAL", "RB"}, {5, "Manning,Peyton", "IND", "QB"},
    {6, "Moss,Randy", "MIN", "WR"},   {7, "Vinatieri,Adam", "IND", "K"},
};

// Arguments follow RosterSlot's field order. extraPoints is narrowed to int16_t, so it must fit
// that range.
RosterSlot Slot(int key, const char* lineup1, const char* rollover1, const char* lineup2,
                const char* rollover2, int extraPoints) {
    return RosterSlot{RecordKeyText(key),
                      QString::fromLatin1(lineup1),
                      QString::fromLatin1(rollover1),
                      QString::fromLatin1(lineup2),
                      QString::fromLatin1(rollover2),
                      int16_t(extraPoints)};
}

// A four-team league in week 3 with a default transaction amount of $5.00.
// Team A holds Brady, Rice and Smith in slots 1, 5 and 30 with every kind of
// status; Team B holds Manning, Moss and key 900, who is no longer in the
// player file. Week 2 holds other rosters that no trade may touch.
struct Fixture {
    // Every step is chained through ok, so a failed write stops the later ones and a test only has
    // to check f.ok once.
    Fixture() {
        ok = OpenFreshLeague(t, league);
        league.Options.LeagueName = QStringLiteral("Sunday League");
        league.Options.NumberOfTeams = 4;
        league.Options.CurrentWeek = kWeek;
        league.Options.DefaultTransactionAmount = 50000;
        ok = ok && league.WriteLeagueOptions();
        // Each team is named from its number ('A' + 3 - 1 gives "Team C"). Its Games1 entry and
        // week-2 roster are filled so the whole-record comparisons can show that a trade left them
        // alone.
        for (int team = 1; ok && team <= 4; ++team) {
            TeamRecord record;
            ok = league.GetRecord(team, record);
            record.TeamName = QStringLiteral("Team %1").arg(QChar(u'A' + team - 1));
            record.Games1[0] = {QStringLiteral("W"), QStringLiteral("1"), int16_t(team), 3, 9};
            // The extra points equal the team number, so each team's week-2 slot differs from the
            // others.
            record.Rosters[kWeek - 2][0] = Slot(7, "S", "1", "S", "1", team);
            ok = ok && league.PutRecord(team, record);
        }
        // Indices are zero-based: Team A's players sit in slots 1, 5 and 30, and Team B's in slots
        // 2, 3 and 8.
        SetRoster(1, {{0, Slot(2, "S", "1", "S", "0", 3)},
                      {4, Slot(3, "2", "0", " ", "1", -1)},
                      {29, Slot(4, "I", "1", "I", "1", 7)}});
        SetRoster(2, {{1, Slot(5, "S", "0", "1", "0", 0)},
                      {2, Slot(6, "R", "1", "S", "1", 12)},
                      {7, Slot(900, " ", "0", " ", "0", 0)}});
        // The team file is closed and reopened before anything reads it back; ok also records
        // whether the reopen succeeded.
        league.CloseTeamFile();
        ok = ok && league.OpenTeamFile();

        // The player file is assembled as raw bytes: a header, then one encoded record per
        // kPlayers entry, in array order.
        QByteArray bytes = EncodePlayerHeader(8);
        for (const Player& p : kPlayers) {
            PlayerRecord r;
            r.RecordKey = RecordKeyText(p.Key);
            r.PlayerName = Fixed(QString::fromLatin1(p.Name), 20);
            r.NflTeam = Fixed(QString::fromLatin1(p.Team), 3);
            r.Position = Fixed(QString::fromLatin1(p.Position), 2);
            // Every other salary is zero, so only a trade that moves Brady can change a team's
            // payroll.
            r.Salary = p.Key == 2 ? 500000 : 0; // Brady earns $5,000.00
            bytes += EncodePlayerRecord(r);
        }
        // The bytes go into the session's directory under PlayerFileName. The write counts as done
        // only if every byte was written, and only then is the file opened for reading.
        QFile file(t.PathOf(QString::fromLatin1(PlayerFileName)));
        ok = ok && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        file.close();
        ok = ok && players.OpenNFLFile();
        // The snapshots are taken after all setup, so tests can compare whole records against
        // them.
        ok = ok && league.GetRecord(1, before1) && league.GetRecord(2, before2);
    }

    // Clears only this week's roster of the team and places each given slot at its zero-based
    // index; unlisted slots are left at WeekRoster{}. Callers re-check f.ok afterwards, since a
    // failure only clears ok.
    void SetRoster(int team, const QList<std::pair<int, RosterSlot>>& slots) {
        TeamRecord record;
        ok = ok && league.GetRecord(team, record);
        record.Rosters[kWeek - 1] = WeekRoster{};
        for (const auto& [index, slot] : slots) {
            record.Rosters[kWeek - 1][std::size_t(index)] = slot;
        }
        ok = ok && league.PutRecord(team, record);
    }

    // Team 1 fills the first list and team 2 the second. A null return means StartTrade gave no
    // board; tests catch it with QVERIFY(screen).
    std::unique_ptr<TradeScreen> Open(bool autoTrans) {
        std::optional<TradeBoard> board = StartTrade(league, 1, 2);
        if (!board) {
            return nullptr;
        }
        // With autoTrans false, OK writes no transaction file, as the first test checks.
        auto screen = std::make_unique<TradeScreen>(t.session(), league, players, std::move(*board),
                                                    autoTrans);
        // Each offered transaction is copied into dialogs before the scripted prompter answers it,
        // so tests can count and inspect what the screen offered.
        screen->SetAutoTransDialog([this](AutoTransaction& transaction) {
            dialogs.append(transaction);
            return AcceptAutoTrans(t.prompter, transaction);
        });
        return screen;
    }

    // GetRecord's result is ignored; on failure the default record comes back and the comparisons
    // that use it fail.
    TeamRecord Read(int team) {
        TeamRecord record;
        league.GetRecord(team, record);
        return record;
    }

    // A missing file yields the marker "(missing)", so QCOMPARE can tell "not written" apart from
    // an empty file.
    QByteArray TransFile() {
        QFile f(TransFilePath(league));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // Joins the prompter's recorded mismatches, one per line, for QVERIFY2 messages.
    QString Failures() const { return t.prompter.Failures().join(u'\n'); }

    // t must stay declared first: league and players are built from t.session(), and members are
    // initialised in declaration order.
    TestSession t;
    League league{t.session()};
    PlayerFile players{t.session()};
    bool ok = false;
    TeamRecord before1;
    TeamRecord before2;
    QList<AutoTransaction> dialogs;
};

// side 1 or 2 selects lstTeam1 or lstTeam2; callers check for null.
QTreeWidget* List(QWidget* screen, int side) {
    return Control<QTreeWidget>(screen, QStringLiteral("lstTeam%1").arg(side));
}

// Each row as "name|team|position".
QStringList Rows(QWidget* screen, int side) {
    QStringList rows;
    QTreeWidget* list = List(screen, side);
    // A missing list gives an empty list of rows instead of a null dereference.
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
    }
    return rows;
}

// Drags the players with these keys out of list `from` and drops them on
// list `onto`, through the lists' own drag data and drop handling.
void Drag(QWidget* screen, int from, const QStringList& keys, int onto = 0) {
    QTreeWidget* source = List(screen, from);
    // With onto left at 0, 3 - from picks the other list: 1 gives 2, and 2 gives 1.
    QTreeWidget* target = List(screen, onto ? onto : 3 - from);
    QVERIFY(source && target);
    // A row is picked when its Qt::UserRole data, the record key text, is among keys. The size
    // check then fails if any key was not found in the source list.
    QModelIndexList indexes;
    for (int row = 0; row < source->model()->rowCount(); ++row) {
        const QModelIndex index = source->model()->index(row, 0);
        if (keys.contains(index.data(Qt::UserRole).toString())) {
            indexes << index;
        }
    }
    QCOMPARE(indexes.size(), keys.size());
    // The caller owns the mime data that QAbstractItemModel::mimeData returns, so unique_ptr frees
    // it after both events.
    std::unique_ptr<QMimeData> mime(source->model()->mimeData(indexes));
    QVERIFY(mime);
    // The events are sent straight to the viewport at its centre, enter first and then drop.
    // Because QVERIFY and QCOMPARE in this helper return only from Drag, a failure here is
    // recorded but the calling test continues.
    const QPoint at = target->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
}

// QPushButton::click emits clicked synchronously, so its effects are visible on the next line.
void Click(QWidget* root, const char* name) {
    auto* button = Control<QPushButton>(root, QString::fromLatin1(name));
    QVERIFY2(button, name);
    button->click();
}

} // namespace

// Each test builds its own Fixture, and so its own TestSession, league and player file.
class TradeScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playersDraggedBothWaysAreTradedSlotBySlot() {
        Fixture f;
        QVERIFY(f.ok);
        auto screen = f.Open(false);
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("Trade"));
        QCOMPARE(screen->windowTitle(), QStringLiteral("Trade Players (Sunday League)"));
        QCOMPARE(Control<QLabel>(screen.get(), QStringLiteral("lblTeam1"))->text(),
                 QStringLiteral("Team A"));
        QCOMPARE(Control<QLabel>(screen.get(), QStringLiteral("lblTeam2"))->text(),
                 QStringLiteral("Team B"));
        QCOMPARE(Rows(screen.get(), 1),
                 QStringList({"Brady,Tom|NE|QB", "Rice,Jerry|SF|WR", "Smith,Emmitt|DAL|RB"}));
        QCOMPARE(Rows(screen.get(), 2),
                 QStringList({"Manning,Peyton|IND|QB", "Moss,Randy|MIN|WR", "(0900)||"}));

        // Dropped rows join the end of the target list. After these moves the first list holds
        // Rice, then Manning. The second holds 0900, Brady, Smith, then Moss, who left and came
        // back.
        Drag(screen.get(), 1, {"0002", "0004"});
        Drag(screen.get(), 2, {"0005"});
        Drag(screen.get(), 2, {"0006"});
        Drag(screen.get(), 1, {"0006"});    // and back: no trade for him
        Drag(screen.get(), 1, {"0003"}, 1); // onto its own list: nothing
        QCOMPARE(Rows(screen.get(), 1), QStringList({"Rice,Jerry|SF|WR", "Manning,Peyton|IND|QB"}));
        QCOMPARE(Rows(screen.get(), 2), QStringList({"(0900)||", "Brady,Tom|NE|QB",
                                                     "Smith,Emmitt|DAL|RB", "Moss,Randy|MIN|WR"}));
        QCOMPARE(Control<QLabel>(screen.get(), QStringLiteral("lblCount2"))->text(),
                 QStringLiteral("4 players"));

        // The screen is shown first so that isHidden after OK reflects the screen closing itself.
        screen->show();
        Click(screen.get(), "cmdOK");
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QCOMPARE(screen->Outcome(), TradeOutcome::Done);
        QVERIFY(screen->isHidden());
        QVERIFY(f.t.session().DataChanged);

        // Each team's players fill its slots from 1 in list order, each with
        // the key, statuses, rollovers and extra points he had.
        TeamRecord expected1 = f.before1;
        expected1.Rosters[kWeek - 1] = WeekRoster{};
        expected1.Rosters[kWeek - 1][0] = f.before1.Rosters[kWeek - 1][4];
        expected1.Rosters[kWeek - 1][1] = f.before2.Rosters[kWeek - 1][1];
        TeamRecord expected2 = f.before2;
        expected2.Rosters[kWeek - 1] = WeekRoster{};
        expected2.Rosters[kWeek - 1][0] = f.before2.Rosters[kWeek - 1][7];
        expected2.Rosters[kWeek - 1][1] = f.before1.Rosters[kWeek - 1][0];
        expected2.Rosters[kWeek - 1][2] = f.before1.Rosters[kWeek - 1][29];
        // Moss lands in slot 4, not his old slot 3, because his row rejoined at the end of the
        // list. His statuses, rollovers and extra points come with him.
        expected2.Rosters[kWeek - 1][3] = f.before2.Rosters[kWeek - 1][2];
        const TeamRecord after1 = f.Read(1);
        const TeamRecord after2 = f.Read(2);
        // Slots are compared one by one first, so a failure names the slot; the whole records are
        // compared afterwards.
        for (int slot = 0; slot < RosterSlots; ++slot) {
            QVERIFY2(after1.Rosters[kWeek - 1][std::size_t(slot)] ==
                         expected1.Rosters[kWeek - 1][std::size_t(slot)],
                     qPrintable(QStringLiteral("team 1 slot %1").arg(slot + 1)));
            QVERIFY2(after2.Rosters[kWeek - 1][std::size_t(slot)] ==
                         expected2.Rosters[kWeek - 1][std::size_t(slot)],
                     qPrintable(QStringLiteral("team 2 slot %1").arg(slot + 1)));
        }
        // Nothing else of either record changed.
        QVERIFY(after1 == expected1);
        QVERIFY(after2 == expected2);
        // Opened with autoTrans false, so the trade writes no transaction file.
        QCOMPARE(f.TransFile(), QByteArray("(missing)"));
        QVERIFY(f.t.errors.reports.isEmpty());
    }

    // The keyboard does what a drag does: the selected players cross with
    // Ctrl+Right from the first list and Ctrl+Left from the second; the
    // opposite keys do nothing.
    void keysMoveTheSelectedPlayersToTheOtherTeam() {
        Fixture f;
        QVERIFY(f.ok);
        auto screen = f.Open(false);
        QVERIFY(screen);
        QTreeWidget* first = List(screen.get(), 1);
        QTreeWidget* second = List(screen.get(), 2);
        // Selects Brady and Smith. Ctrl+Left on the first list must leave all three rows in place.
        first->topLevelItem(0)->setSelected(true);
        first->topLevelItem(2)->setSelected(true);
        QTest::keyClick(first, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(Rows(screen.get(), 1).size(), 3);
        QTest::keyClick(first, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(Rows(screen.get(), 1), QStringList({"Rice,Jerry|SF|WR"}));
        QCOMPARE(Rows(screen.get(), 2),
                 QStringList({"Manning,Peyton|IND|QB", "Moss,Randy|MIN|WR", "(0900)||",
                              "Brady,Tom|NE|QB", "Smith,Emmitt|DAL|RB"}));
        // The selection is cleared so that only the row chosen next moves. Index 3 of the second
        // list is Brady, who was appended after Manning, Moss and 0900.
        second->clearSelection();
        second->topLevelItem(3)->setSelected(true);
        QTest::keyClick(second, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(Rows(screen.get(), 1), QStringList({"Rice,Jerry|SF|WR", "Brady,Tom|NE|QB"}));
    }

    void nothingTradedWhenEveryMoveIsUndoneOrCancelled() {
        Fixture f;
        QVERIFY(f.ok);
        {
            auto screen = f.Open(true);
            QVERIFY(screen);
            // Brady goes over and comes back, now at the end of the first list. OK then reports
            // NothingMoved and offers no transaction, even with autoTrans on.
            Drag(screen.get(), 1, {"0002"});
            Drag(screen.get(), 2, {"0002"});
            QCOMPARE(Rows(screen.get(), 1).first(), QStringLiteral("Rice,Jerry|SF|WR"));
            screen->show();
            Click(screen.get(), "cmdOK");
            QCOMPARE(screen->Outcome(), TradeOutcome::NothingMoved);
            QVERIFY(screen->isHidden());
        }
        {
            // Cancel with a move made asks before the move is dropped.
            auto screen = f.Open(true);
            QVERIFY(screen);
            Drag(screen.get(), 2, {"0005"});
            screen->show();
            // Expectations are consumed in order: No leaves the screen open with the move still
            // made, and Yes closes it as Cancelled.
            f.t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"),
                                Answer::No);
            Click(screen.get(), "cmdCancel");
            QVERIFY(!screen->isHidden());
            f.t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"),
                                Answer::Yes);
            Click(screen.get(), "cmdCancel");
            QVERIFY(screen->isHidden());
            QCOMPARE(screen->Outcome(), TradeOutcome::Cancelled);
        }
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QVERIFY(f.dialogs.isEmpty());
        QVERIFY(f.Read(1) == f.before1);
        QVERIFY(f.Read(2) == f.before2);
        QCOMPARE(f.TransFile(), QByteArray("(missing)"));
    }

    void automaticTransactionsChargeBothTeamsForTheLargerSide() {
        Fixture f;
        QVERIFY(f.ok);
        auto screen = f.Open(true);
        QVERIFY(screen);
        // Team A gives two players and Team B one. The larger side counts 2, so each team is
        // charged 2 × $5.00 = $10.00, Team A's dialog first.
        Drag(screen.get(), 1, {"0002"});
        Drag(screen.get(), 1, {"0003"});
        Drag(screen.get(), 2, {"0005"});
        screen->show();
        Click(screen.get(), "cmdOK");
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QCOMPARE(screen->Outcome(), TradeOutcome::Done);
        QCOMPARE(f.dialogs.size(), 2);
        QCOMPARE(f.dialogs[0].Heading(), QStringLiteral("Transaction for: Team A"));
        QCOMPARE(f.dialogs[1].Heading(), QStringLiteral("Transaction for: Team B"));
        // Two for one: both pay twice the default amount.
        QCOMPARE(f.TransFile(),
                 QByteArray(" 1 3    N   10.00  Tom Brady, Jerry Rice traded to Team B for Peyton "
                            "Manning\r\n"
                            " 2 3    N   10.00  Peyton Manning traded to Team A for Tom Brady, "
                            "Jerry Rice\r\n"));
    }

    void refusedTradesLeaveTheScreenOpenAndTheRostersAlone() {
        Fixture f;
        QVERIFY(f.ok);
        {
            // More than 30 players on one side.
            QList<std::pair<int, RosterSlot>> full;
            // Fills every slot of Team B with keys from 1000 up, none of which is in the player
            // file.
            for (int slot = 0; slot < RosterSlots; ++slot) {
                full.append({slot, Slot(1000 + slot, " ", "0", " ", "0", 0)});
            }
            f.SetRoster(2, full);
            QVERIFY(f.ok);
            auto screen = f.Open(true);
            QVERIFY(screen);
            // Smith would make Team B's count one over the limit, hence the 31 at the end of the
            // refusal message. The outcome is Refused and the screen stays open.
            Drag(screen.get(), 1, {"0004"});
            screen->show();
            f.t.prompter.Expect(
                QStringLiteral("Team B has more players than the maximum 30 allowed!   31"),
                Answer::Ok, QStringLiteral("Trade Players (Sunday League)"));
            Click(screen.get(), "cmdOK");
            QCOMPARE(screen->Outcome(), TradeOutcome::Refused);
            QVERIFY(!screen->isHidden());
            // Sent back, the trade is allowed again.
            Drag(screen.get(), 2, {"0004"});
            Drag(screen.get(), 1, {"0002"});
            Drag(screen.get(), 2, {"1000"});
            Click(screen.get(), "cmdOK");
            QCOMPARE(screen->Outcome(), TradeOutcome::Done);
            QCOMPARE(f.Read(1).Rosters[kWeek - 1][2].RecordKey, QStringLiteral("1000"));
            QCOMPARE(f.Read(2).Rosters[kWeek - 1][29].RecordKey, QStringLiteral("0002"));
            // Undoes the accepted trade: dialogs, both rosters and the transaction file are reset
            // so the final checks compare against the setup snapshots.
            f.dialogs.clear();
            f.SetRoster(1, {{0, f.before1.Rosters[kWeek - 1][0]},
                            {4, f.before1.Rosters[kWeek - 1][4]},
                            {29, f.before1.Rosters[kWeek - 1][29]}});
            f.SetRoster(2, {{1, f.before2.Rosters[kWeek - 1][1]},
                            {2, f.before2.Rosters[kWeek - 1][2]},
                            {7, f.before2.Rosters[kWeek - 1][7]}});
            QVERIFY(f.ok);
            QVERIFY(f.TransFile() != QByteArray("(missing)"));
            QFile::remove(TransFilePath(f.league));
        }
        {
            // A player on both teams (a league with duplicates) cannot be
            // handed over.
            f.SetRoster(2, {{0, Slot(2, " ", "0", " ", "0", 0)}});
            // Team B's roster now holds only key 2. The expectation is set before the drag because
            // the drop itself raises the prompt, and both lists keep their rows.
            auto screen = f.Open(true);
            QVERIFY(screen);
            f.t.prompter.Expect(QStringLiteral("This player is already on this team!"), Answer::Ok,
                                QStringLiteral("Trade Players (Sunday League)"));
            Drag(screen.get(), 1, {"0002"});
            QCOMPARE(Rows(screen.get(), 1).size(), 3);
            QCOMPARE(Rows(screen.get(), 2).size(), 1);
            f.SetRoster(2, {{1, f.before2.Rosters[kWeek - 1][1]},
                            {2, f.before2.Rosters[kWeek - 1][2]},
                            {7, f.before2.Rosters[kWeek - 1][7]}});
            QVERIFY(f.ok);
        }
        {
            // The salary cap question answered No.
            f.league.Options.UseSalaryCap = -1;
            // Team B taking Brady's $5,000.00 against this $1,000.00 cap, with all other salaries
            // zero, is the $4,000.00 overage in the expected prompt.
            f.league.Options.SalaryCapAmount = 100000; // $1,000.00
            auto screen = f.Open(true);
            QVERIFY(screen);
            Drag(screen.get(), 1, {"0002"});
            screen->show();
            f.t.prompter.Expect(
                QStringLiteral("Performing this trade will put the team Team B over the cap limit "
                               "by $4,000.00\n\nDo you still want to perform this trade?"),
                Answer::No, QStringLiteral("Salary Cap Violation"));
            Click(screen.get(), "cmdOK");
            // Answering No gives the outcome Cancelled, yet the screen stays open, unlike the
            // Cancel button's Yes path.
            QCOMPARE(screen->Outcome(), TradeOutcome::Cancelled);
            QVERIFY(!screen->isHidden());
        }
        // None of the three refused attempts may have offered a transaction, changed a record or
        // written the transaction file.
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QVERIFY(f.dialogs.isEmpty());
        QVERIFY(f.Read(1) == f.before1);
        QVERIFY(f.Read(2) == f.before2);
        QCOMPARE(f.TransFile(), QByteArray("(missing)"));
    }

    void theTradeCommandChoosesThePartnerAndUsesTheTransactionDialog() {
        Fixture f;
        QVERIFY(f.ok);
        // Stands in as the team screen RunTrade works from; its help line is checked after the
        // trade.
        FullScreen teamScreen(ScreenContextOf(f.t.session()), QStringLiteral("KVLTeam"),
                              QStringLiteral("Team Maintenance (Sunday League)"));
        {
            // A team without players is refused before the team list.
            ModalDriver chooser(QStringLiteral("TeamList"),
                                [](QWidget* list) { Click(list, "cmdCancel"); });
            // Team 3 has no players this week (the fixture filled only teams 1 and 2), so RunTrade
            // refuses before opening the team list.
            f.t.prompter.Expect(
                QStringLiteral("Wait a minute!  This team doesn't have any players to trade!"),
                Answer::Ok, QStringLiteral("Fantasy Team Maintenance"));
            QVERIFY(!RunTrade(f.t.session(), f.league, f.players, 3, true, &teamScreen));
            QCOMPARE(chooser.count, 0);
        }
        {
            // Cancel on the team list: no trade screen.
            ModalDriver chooser(QStringLiteral("TeamList"),
                                [](QWidget* list) { Click(list, "cmdCancel"); });
            QVERIFY(!RunTrade(f.t.session(), f.league, f.players, 1, true, &teamScreen));
            QCOMPARE(chooser.count, 1);
        }
        // The team itself is refused and the list stays; Team B is taken.
        f.t.prompter.Expect(QStringLiteral("Please select a different team to trade with!"),
                            Answer::Ok, QStringLiteral("Fantasy Team Maintenance"));
        // The list holds all four teams with Team B preselected. Choosing row 0, Team A itself,
        // raises the scripted prompt and keeps the dialog open; row 1 is then accepted.
        ModalDriver chooser(QStringLiteral("TeamList"), [&f](QWidget* dialog) {
            auto* teams = Control<QListWidget>(dialog, QStringLiteral("lstTeams"));
            QVERIFY(teams);
            QCOMPARE(teams->count(), 4);
            QCOMPARE(teams->currentItem()->text(), QStringLiteral("Team B"));
            teams->setCurrentRow(0);
            Click(dialog, "cmdOK");
            QVERIFY(dialog->isVisible());
            teams->setCurrentRow(1);
            Click(dialog, "cmdOK");
            QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        });
        ModalDriver autoTrans(
            QStringLiteral("AutoTrans"), [](QWidget* dialog) { Click(dialog, "cmdOK"); }, true);
        // The trade screen's handler moves Smith to Team B and presses OK.
        ModalDriver trade(QStringLiteral("Trade"), [](QWidget* screen) {
            Drag(screen, 1, {"0004"});
            Click(screen, "cmdOK");
        });
        QVERIFY(RunTrade(f.t.session(), f.league, f.players, 1, true, &teamScreen));
        QCOMPARE(trade.count, 1);
        // One transaction dialog per team.
        QCOMPARE(autoTrans.count, 2);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QCOMPARE(teamScreen.HelpLine()->text(),
                 QStringLiteral("Now reloading team rosters - please wait..."));
        // Team B's three players fill slots 1 to 3 in list order, so Smith lands in slot 4 with
        // his slot-30 contents.
        QCOMPARE(f.Read(2).Rosters[kWeek - 1][3], f.before1.Rosters[kWeek - 1][29]);
        // One player given for none: one default amount each.
        QCOMPARE(f.TransFile(), QByteArray(" 1 3    N    5.00  Emmitt Smith traded to Team B \r\n"
                                           " 2 3    N    5.00  Received from Team A: Emmitt "
                                           "Smith\r\n"));
        // No error reports were raised along the way.
        QVERIFY(f.t.errors.reports.isEmpty());
    }
};

KVL_SCREEN_TEST(TradeScreenTest);

} // namespace kvl::test

#include "trade_screen_test.moc"
