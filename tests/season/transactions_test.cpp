/*
 * Tests the transaction file's line codec, typed-amount parsing, and how prepay deposits pay
 * transactions. The TransactionLeagueTest fixture builds a four-team league with a $5 default and
 * current week 3. Those tests load a TransactionBook, edit it, and save it back through
 * UpdateTransFile, including under injected write faults. They also cover clamping of out-of-range
 * amounts and the automatic pick-up/drop transaction. TradeTest extends the fixture with rosters
 * and name/salary lookups to drive StartTrade, TradeBoard::Move and FinishTrade. Salary-entry
 * parsing and bulk salary initialization close the file. Transaction amounts are ten-thousandths
 * of a dollar, while salaries are cents.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "season/salaries.h"
#include "season/trades.h"
#include "season/transactions.h"
#include "support/test_session.h"
#include "support/write_fault_sweep.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// Dollars(5) is 50000 and Cents(250) is 25000; both are in the ten-thousandths unit that
// transaction amounts use.
constexpr int64_t Dollars(int64_t d) {
    return d * 10000;
}
constexpr int64_t Cents(int64_t c) {
    return c * 100;
}

// Tx takes the team before the week, while CTransaction stores the week first; the casts put each
// value in its field.
CTransaction Tx(int team, int week, bool paid, int64_t amount, const QString& text) {
    return CTransaction{int16_t(week), int16_t(team), paid, amount, text};
}

TEST(TransactionCodec, LinesAreWrittenAtTheirColumns) {
    // " 2" is the team, " 3" the week, then four spaces and Y. The amount "  125.00" is
    // right-aligned in eight columns, followed by two spaces and the text.
    EXPECT_EQ(EncodeTransactionLine(Tx(2, 3, true, Dollars(125), "Waiver claim")),
              QByteArray(" 2 3    Y  125.00  Waiver claim\r\n"));
    // Team 16 and week 21 fill their two-column fields with no gap ("1621"), and -9999.99 uses all
    // eight amount columns.
    EXPECT_EQ(EncodeTransactionLine(Tx(16, 21, false, -Cents(999999), "x")),
              QByteArray("1621    N-9999.99  x\r\n"));
    // An empty description still leaves the two separating spaces before CR LF.
    EXPECT_EQ(EncodeTransactionLine(Tx(1, 1, false, Cents(9999999), "")),
              QByteArray(" 1 1    N99999.99  \r\n"));
    // Windows-1252 on disk.
    EXPECT_EQ(EncodeTransactionLine(Tx(4, 10, false, Cents(50), QStringLiteral("Caf\u00e9"))),
              QByteArray(" 410    N    0.50  Caf\xe9\r\n"));
}

TEST(TransactionCodec, EveryLineBreakFormIsStoredAsABarAndReadBackAsABreak) {
    const QByteArray line =
        EncodeTransactionLine(Tx(3, 5, false, Dollars(5), "one\r\ntwo\nthree\rfour"));
    // Each of CR LF, LF and CR becomes a single '|'. Decoding turns every bar into LF, so the text
    // returns as LF-only.
    EXPECT_EQ(line, QByteArray(" 3 5    N    5.00  one|two|three|four\r\n"));
    // The 4 is the team count. Lists are indexed by team - 1, so team 3 lands in lists[2].
    const TransactionLists lists = DecodeTransactionFile(line, 4);
    ASSERT_EQ(lists[2].size(), 1);
    EXPECT_EQ(lists[2][0], Tx(3, 5, false, Dollars(5), "one\ntwo\nthree\nfour"));
}

TEST(TransactionCodec, ReadingGroupsByTeamAndIgnoresTeamsOutsideTheLeague) {
    // The file mixes CR LF, a bare LF and a final line with no terminator. The team-0 and team-5
    // lines fall outside 1..4.
    const QByteArray file = " 2 1    Y   10.00  a\r\n"
                            " 5 1    N    1.00  team five\r\n"
                            " 1 2    N   -2.50  b\r\n"
                            " 0 1    N    1.00  none\n"
                            " 2 3    N    7.25  c";
    const TransactionLists lists = DecodeTransactionFile(file, 4);
    ASSERT_EQ(lists[0].size(), 1);
    EXPECT_EQ(lists[0][0], Tx(1, 2, false, -Cents(250), "b"));
    ASSERT_EQ(lists[1].size(), 2);
    EXPECT_EQ(lists[1][0], Tx(2, 1, true, Dollars(10), "a"));
    EXPECT_EQ(lists[1][1], Tx(2, 3, false, Cents(725), "c"));
    EXPECT_TRUE(lists[3].isEmpty());
    // The lists have a slot at index 4, but a four-team league leaves it empty.
    EXPECT_TRUE(lists[4].isEmpty()) << "team 5 is outside a four-team league";
    // Rewritten in team order, the stray lines gone.
    EXPECT_EQ(EncodeTransactionFile(lists, 4), QByteArray(" 1 2    N   -2.50  b\r\n"
                                                          " 2 1    Y   10.00  a\r\n"
                                                          " 2 3    N    7.25  c\r\n"));
}

TEST(TransactionAmounts, TypedAmountsAreExactCents) {
    // Spaces are trimmed and thousands commas are accepted. A third decimal rounds: 0.105 gives 11
    // cents. Any trailing junk or an empty string gives nullopt.
    EXPECT_EQ(ParseAmount(u"5"), Dollars(5));
    EXPECT_EQ(ParseAmount(u" -3.5 "), -Cents(350));
    EXPECT_EQ(ParseAmount(u"1,234.56"), Cents(123456));
    EXPECT_EQ(ParseAmount(u"0.105"), Cents(11));
    EXPECT_EQ(ParseAmount(u"abc"), std::nullopt);
    EXPECT_EQ(ParseAmount(u"12x"), std::nullopt);
    EXPECT_EQ(ParseAmount(u""), std::nullopt);
    // The limits follow the eight amount columns: 99,999.99 fits but 100,000.00 does not, and on
    // the negative side the minus sign leaves room only for -9,999.99.
    EXPECT_TRUE(AmountFitsFile(Cents(9999999)));
    EXPECT_FALSE(AmountFitsFile(Cents(10000000)));
    EXPECT_TRUE(AmountFitsFile(-Cents(999999)));
    EXPECT_FALSE(AmountFitsFile(-Cents(1000000)));
}

TEST(TransactionTotals, DepositsPayTransactionsAsTheyArise) {
    // Each case gives one paid and one unpaid transaction. Expected reads as paid, still unpaid,
    // and deposit left. In case 1, the $50 deposit first covers the paid $20, and the remaining
    // $30 covers $30 of the $40 unpaid: {50, 10, 0}. In case 4, the paid $20 exceeds the $10
    // deposit, so nothing is left for the $30: {20, 30, 0}.
    struct Case {
        int64_t Deposit, Paid, Unpaid;
        TeamTotals Expected;
    };
    const Case cases[] = {
        {Dollars(50), Dollars(20), Dollars(40), {Dollars(50), Dollars(10), 0}},
        {Dollars(100), Dollars(20), Dollars(30), {Dollars(50), 0, Dollars(50)}},
        {0, Dollars(20), Dollars(30), {Dollars(20), Dollars(30), 0}},
        {Dollars(10), Dollars(20), Dollars(30), {Dollars(20), Dollars(30), 0}},
        {Dollars(50), Dollars(20), Dollars(30), {Dollars(50), 0, 0}},
    };
    for (const Case& c : cases) {
        const QList<CTransaction> list = {Tx(1, 1, true, c.Paid, "p"),
                                          Tx(1, 2, false, c.Unpaid, "u")};
        EXPECT_EQ(TeamTransactionTotals(c.Deposit, list), c.Expected)
            << c.Deposit << " " << c.Paid << " " << c.Unpaid;
    }
    TransactionLists lists;
    lists[0] = {Tx(1, 1, true, Dollars(5), "a"), Tx(1, 1, false, Dollars(7), "b")};
    lists[3] = {Tx(4, 1, true, -Dollars(2), "c")};
    lists[4] = {Tx(5, 1, true, Dollars(100), "not in the league")};
    // Team 1 has $5 paid and $7 unpaid, and team 4 has -$2 paid. Team 5's entry is outside the
    // league, giving paid 3, unpaid 7, total 10.
    EXPECT_EQ(LeagueTransactionTotals(lists, 4),
              (LeagueTotals{Dollars(3), Dollars(7), Dollars(10)}));
}

class TransactionLeagueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(NewLeague(league).has_value());
        ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) {
            o.NumberOfTeams = 4;
            o.DefaultTransactionAmount = Dollars(5);
            o.CurrentWeek = 3;
        }));
    }
    // A missing file yields "(missing)", so the tests can check that no file was created.
    QByteArray FileBytes() {
        QFile f(TransFilePath(league));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    void WriteFile(const QByteArray& bytes) {
        QFile f(TransFilePath(league));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The deposit is written straight into the team record, where LoadTransactionBook can read it.
    void SetDeposit(int team, int64_t deposit) {
        TeamRecord r;
        ASSERT_TRUE(league.GetRecord(team, r));
        r.PrepayDeposit = deposit;
        ASSERT_TRUE(league.PutRecord(team, r));
    }
    TestSession ts;
    League league{ts.session()};
};

TEST_F(TransactionLeagueTest, EntryChecksRefuseOrTickPaidWithTheirMessages) {
    Prompter& p = ts.prompter;
    ts.prompter.Expect("Description of transaction is required!", Answer::Ok, "Edit Error");
    // The last argument is the prepay balance available. An empty description is refused before
    // the amount is looked at.
    EXPECT_FALSE(CheckTransactionEntry(p, Tx(1, 3, false, Dollars(5), ""), 0));
    // Dollars(1000000) is far past the limit and gets the same out-of-range refusal as the two
    // values just beyond it.
    for (const int64_t amount : {Cents(10000000), -Cents(1000000), Dollars(1000000)}) {
        ts.prompter.Expect(AmountOutOfRangeMessage, Answer::Ok, "Edit Error");
        EXPECT_FALSE(CheckTransactionEntry(p, Tx(1, 3, false, amount, "big"), 0));
    }
    ts.prompter.Expect("This transaction will be marked as paid since negative amounts can not "
                       "be unpaid.",
                       Answer::Ok, "Negative Amount");
    std::optional<CTransaction> t = CheckTransactionEntry(p, Tx(1, 3, false, -Dollars(2), "c"), 0);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->Paid);
    ts.prompter.Expect("This transaction will be marked as paid since there is enough left in "
                       "the prepay balance to cover it.",
                       Answer::Ok, "Prepay Transaction");
    // A $5 amount against a $5 balance is exactly covered, so it is ticked paid with the prepay
    // message.
    t = CheckTransactionEntry(p, Tx(1, 3, false, Dollars(5), "d"), Dollars(5));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->Paid);
    // $5.01 exceeds the $5 balance, so it stays unpaid with no message, and the CR LF in its text
    // becomes LF.
    t = CheckTransactionEntry(p, Tx(1, 3, false, Cents(501), "a\r\nb"), Dollars(5));
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->Paid);
    EXPECT_EQ(t->Description, "a\nb");
    EXPECT_TRUE(ts.prompter.Failures().isEmpty())
        << ts.prompter.Failures().join('\n').toStdString();
}

TEST_F(TransactionLeagueTest, TheBookIsRewrittenWholeWithItsDeposits) {
    WriteFile(
        " 2 4    N    3.00  later\r\n 9 1    N    1.00  stray\r\n 2 1    Y    1.00  first\r\n");
    SetDeposit(2, Dollars(20));
    std::optional<TransactionBook> book = LoadTransactionBook(league);
    ASSERT_TRUE(book);
    // The $20 deposit first covers the paid week-1 $1, and the remaining $19 covers the $3 week-4
    // entry, giving {4, 0, 16}. The team-9 line is dropped on loading.
    EXPECT_EQ(book->Totals(2), (TeamTotals{Dollars(4), 0, Dollars(16)}));
    // Same week: after the entries already there.
    EXPECT_EQ(PutTransaction(*book, 2, Tx(0, 4, false, Dollars(2), "also week 4")), 2);
    // PutTransaction keeps the list in week order, takes the team from its argument (not the Tx's
    // 0), and returns the entry's new index. The week-4 add above lands at index 2, after the
    // existing week-4 entry; this week-2 add returns 1. The edit below replaces index 2 ("later")
    // and returns 3, because week 9 sorts last.
    EXPECT_EQ(PutTransaction(*book, 2, Tx(0, 2, false, Dollars(1), "week 2")), 1);
    // Editing moves the entry to its new week.
    EXPECT_EQ(PutTransaction(*book, 2, Tx(0, 9, true, Dollars(3), "later, edited"), 2), 3);
    const CTransaction fresh = NewTransactionEntry(league.Options, 2);
    // A fresh entry takes the team, current week 3, the $5 default, unpaid status and empty text.
    EXPECT_EQ(fresh, Tx(2, 3, false, Dollars(5), ""));
    EXPECT_EQ(TransactionWeekLabel(league.Options, 3),
              "Week # 3 " + NflWeekLabel(NflWeekOfLeagueWeek(3, league.Options.StartWeekOffset)));
    EXPECT_FALSE(NflWeekLabel(3).isEmpty());
    EXPECT_EQ(TransactionToEdit(ts.prompter, *book, 2, 1), book->ListOf(2)[1]);
    ts.prompter.Expect("Please highlight a transaction to edit first.", Answer::Ok, "Edit Error");
    // The team now has four entries, indexes 0 to 3, so index 4 raises the highlight message and
    // gives nullopt.
    EXPECT_EQ(TransactionToEdit(ts.prompter, *book, 2, 4), std::nullopt);
    ts.prompter.Expect("Prepay Deposit amount can not be less than 0!", Answer::Ok,
                       "Pre-Pay Deposit");
    EXPECT_FALSE(SetPrepayDeposit(ts.prompter, *book, 2, -1));
    EXPECT_TRUE(SetPrepayDeposit(ts.prompter, *book, 3, Dollars(7)));
    ts.prompter.Expect("Are you sure you want to delete the highlighted transaction?", Answer::No,
                       "Delete Transaction");
    // Answering No leaves the entry in place, and an index of -1 is refused with the highlight
    // message.
    EXPECT_FALSE(RemoveTransaction(ts.prompter, *book, 2, 0));
    ts.prompter.Expect("Please highlight a transaction to delete first.", Answer::Ok,
                       "Delete Error");
    EXPECT_FALSE(RemoveTransaction(ts.prompter, *book, 2, -1));
    ASSERT_TRUE(UpdateTransFile(league, *book));
    // The rewrite drops the stray team-9 line and lists team 2's entries in week order.
    EXPECT_EQ(FileBytes(), QByteArray(" 2 1    Y    1.00  first\r\n"
                                      " 2 2    N    1.00  week 2\r\n"
                                      " 2 4    N    2.00  also week 4\r\n"
                                      " 2 9    Y    3.00  later, edited\r\n"));
    TeamRecord r;
    ASSERT_TRUE(league.GetRecord(3, r));
    EXPECT_EQ(r.PrepayDeposit, Dollars(7));
    ASSERT_TRUE(league.GetRecord(2, r));
    EXPECT_EQ(r.PrepayDeposit, Dollars(20));
    EXPECT_TRUE(ts.prompter.Failures().isEmpty())
        << ts.prompter.Failures().join('\n').toStdString();
}

// The transaction file and the deposits change together or not at all,
// whichever write fails or is interrupted.
TEST_F(TransactionLeagueTest, AFaultAtAnyWriteLeavesTheBookAndTheDepositsAsTheyWere) {
    WriteFile(" 2 1    Y    1.00  first\r\n");
    SetDeposit(2, Dollars(20));
    const QString name = ts.session().CurrentLeagueFolder;
    const QStringList watched{league.FolderPath() + "/KVLTEAM.DAT", TransFilePath(league)};
    // Closes the team file and reopens it by the saved folder name, so each attempt starts from
    // what is on disk.
    const auto open = [&] {
        league.CloseTeamFile();
        ts.session().SelectedLeagueFolder = name;
        ASSERT_TRUE(league.OpenTeamFile());
    };
    // SweepWriteFaults receives the watched file paths, a reopen callback, a load-edit-save
    // attempt, and a reopen callback again. The returned write count is checked below.
    const int writes = SweepWriteFaults(
        watched, open,
        [&] {
            std::optional<TransactionBook> book = LoadTransactionBook(league);
            if (!book) {
                return false;
            }
            // This adds a team-1 fee, sets two deposits, and saves, touching both KVLTRANS.DAT and
            // KVLTEAM.DAT.
            PutTransaction(*book, 1, Tx(1, 3, false, Dollars(4), "fee"));
            // Deposits is indexed by team - 1, so [0] is team 1 and [2] is team 3.
            book->Deposits[0] = Dollars(10);
            book->Deposits[2] = Dollars(7);
            return UpdateTransFile(league, *book);
        },
        open);
    // The journal, the transaction file added to it, two deposits, the
    // transaction file.
    EXPECT_EQ(writes, 5);
}

TEST_F(TransactionLeagueTest, AnAmountTooWideForTheFileWritesNothing) {
    const QByteArray before = " 1 1    N    1.00  kept\r\n";
    WriteFile(before);
    ts.prompter.Expect(AmountOutOfRangeMessage, Answer::Ok, "Edit Error");
    // $100,000 is past the 99,999.99 limit, so SaveTransaction refuses it with the edit message
    // before appending.
    EXPECT_FALSE(SaveTransaction(league, Tx(1, 3, false, Dollars(100000), "too much"), "KVLTeam"));
    std::optional<TransactionBook> book = LoadTransactionBook(league);
    ASSERT_TRUE(book);
    book->ListOf(1).append(Tx(1, 3, false, -Dollars(10000), "too little"));
    ts.prompter.Expect(AmountOutOfRangeMessage, Answer::Ok, "Edit Error");
    // An out-of-range entry anywhere in the book makes the whole rewrite refuse, so the file keeps
    // its bytes.
    EXPECT_FALSE(UpdateTransFile(league, *book));
    EXPECT_EQ(FileBytes(), before);
    // A file without a final line end still gets whole lines appended.
    WriteFile(" 1 1    N    1.00  kept");
    // The appended line starts on its own line, because a CR LF is first added after "kept".
    EXPECT_TRUE(SaveTransaction(league, Tx(2, 3, true, Dollars(2), "two"), "KVLTeam"));
    EXPECT_EQ(FileBytes(), QByteArray(" 1 1    N    1.00  kept\r\n 2 3    Y    2.00  two\r\n"));
    EXPECT_TRUE(ts.prompter.Failures().isEmpty())
        << ts.prompter.Failures().join('\n').toStdString();
}

// The amount's eight columns can hold 99999999, which no save would accept
// again: such an amount is read as the nearest limit and the line is named,
// so the book can still be saved.
TEST_F(TransactionLeagueTest, AnAmountBeyondTheLimitsIsClampedOnReadingAndNamed) {
    WriteFile(" 1 1    N    1.00  fine\r\n"
              " 1 2    N99999999  huge\r\n"
              " 2 2    N-9999999  owed\r\n");
    ts.prompter.Expect("The transaction file KVLTRANS.DAT holds an amount beyond -9,999.99 to "
                       "99,999.99 on lines 2, 3; it is read as the nearest limit.");
    std::optional<TransactionBook> book = LoadTransactionBook(league);
    ASSERT_TRUE(book);
    // The clamped values are the file limits, written back below as 99999.99 and -9999.99.
    EXPECT_EQ(book->ListOf(1)[1].Amount, MaxTransactionAmount);
    EXPECT_EQ(book->ListOf(2)[0].Amount, MinTransactionAmount);
    EXPECT_TRUE(UpdateTransFile(league, *book));
    EXPECT_EQ(FileBytes(), QByteArray(" 1 1    N    1.00  fine\r\n"
                                      " 1 2    N99999.99  huge\r\n"
                                      " 2 2    N-9999.99  owed\r\n"));
    EXPECT_TRUE(ts.prompter.Failures().isEmpty())
        << ts.prompter.Failures().join('\n').toStdString();
}

TEST_F(TransactionLeagueTest, PickUpsAndDropsMakeOneAutomaticTransaction) {
    RosterChanges changes;
    // Back,Again is both added and removed, so it appears in neither list. "Last,First" names
    // print as "First Last", and a name with no comma such as "Solo" is kept as it is.
    changes.NoteAdded("Smith,John");
    changes.NoteRemoved("Jones,Bob");
    changes.NoteAdded("Doe,Jane");
    changes.NoteAdded("Back,Again");
    changes.NoteRemoved("Back,Again");
    EXPECT_EQ(AutoTransactionText(changes), "Picked Up: John Smith, Jane Doe   Dropped: Bob Jones");
    // Two net pick-ups and one drop cost $10 at a $5 default, and the single drop alone costs $5.
    EXPECT_EQ(AutoTransactionAmount(Dollars(5), changes), Dollars(10));
    RosterChanges dropsOnly;
    dropsOnly.NoteRemoved("Solo");
    EXPECT_EQ(AutoTransactionText(dropsOnly), "Dropped: Solo");
    EXPECT_EQ(AutoTransactionAmount(Dollars(5), dropsOnly), Dollars(5));

    // After the season the transaction gets week 21, as a manual add would.
    ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) { o.CurrentWeek = 99; }));
    // Current week 99 is past the season, so the transaction week is 21.
    EXPECT_EQ(TransactionWeek(league.Options), 21);
    WriteFile(" 1 2    Y    6.00  earlier\r\n");
    // The $16 deposit less the paid $6 "earlier" leaves a $10 prepay balance.
    SetDeposit(1, Dollars(16));
    AutoTransaction shown;
    EXPECT_TRUE(CreateAutoTrans(
        league,
        [&](AutoTransaction& t) {
            shown = t;
            return true;
        },
        1, AutoTransactionText(changes), Dollars(10), "KVLTeam"));
    EXPECT_EQ(shown.Heading(), "Transaction for: " + league.TeamName(1));
    // The $10 balance exactly covers the $10 amount, so the dialog opens with Paid ticked.
    EXPECT_EQ(shown.PrepayBalance, Dollars(10));
    EXPECT_TRUE(shown.Paid) << "the balance covers the amount";
    // Raising the amount by one cent makes it exceed the balance, and Paid clears. This touches
    // only the copy; the written line still shows Y 10.00.
    shown.SetAmount(Cents(1001));
    EXPECT_FALSE(shown.Paid);
    // Cancelled: nothing is appended.
    EXPECT_FALSE(CreateAutoTrans(
        league, [](AutoTransaction&) { return false; }, 1, "x", Dollars(5), "KVLTeam"));
    // " 121" is team 1 and week 21 in their two-column fields; the cancelled second call added
    // nothing.
    EXPECT_EQ(FileBytes(), QByteArray(" 1 2    Y    6.00  earlier\r\n"
                                      " 121    Y   10.00  Picked Up: John Smith, Jane Doe   "
                                      "Dropped: Bob Jones\r\n"));
    ts.prompter.Expect("Description of transaction is required!", Answer::Ok,
                       "Description Required");
    // A default AutoTransaction has no description and is refused under its own "Description
    // Required" title.
    EXPECT_FALSE(AcceptAutoTrans(ts.prompter, AutoTransaction{}));
    EXPECT_TRUE(ts.prompter.Failures().isEmpty())
        << ts.prompter.Failures().join('\n').toStdString();
}

// Team 1 holds keys 2-4, team 2 holds keys 5-6; key 9 is on both (a league
// with duplicates).
class TradeTest : public TransactionLeagueTest {
protected:
    // Rosters go into Rosters[2] with Lineup1 "S" and ExtraPoints equal to the key, so Keys() can
    // show the slot data travelling with each player. The name lookup turns key 5 into
    // "Last5,First". The salary lookup gives key × 100000 cents, so key 4 is $4,000.00.
    void SetUp() override {
        TransactionLeagueTest::SetUp();
        ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) { o.LeagueName = "Club"; }));
        Roster(1, {2, 3, 4});
        Roster(2, {5, 6});
        names.Name = [](const QString& key) {
            return QStringLiteral("Last%1,First").arg(key.toInt());
        };
        names.Salary = [](const QString& key) { return int64_t(key.toInt()) * 100000; };
    }
    void Roster(int team, const QList<int>& keys) {
        TeamRecord r;
        ASSERT_TRUE(league.GetRecord(team, r));
        r.Rosters[2] = WeekRoster{};
        for (qsizetype i = 0; i < keys.size(); ++i) {
            RosterSlot& s = r.Rosters[2][std::size_t(i)];
            s.RecordKey = RecordKeyText(keys[i]);
            s.Lineup1 = "S";
            s.ExtraPoints = int16_t(keys[i]);
        }
        ASSERT_TRUE(league.PutRecord(team, r));
    }
    QStringList Keys(int team) {
        TeamRecord r;
        EXPECT_TRUE(league.GetRecord(team, r));
        QStringList keys;
        for (const RosterSlot& s : r.Rosters[2]) {
            if (!s.IsEmpty()) {
                keys << s.RecordKey + ":" + QString::number(s.ExtraPoints) + s.Lineup1;
            }
        }
        return keys;
    }
    // Each trade transaction goes through AcceptAutoTrans, so an empty description would be
    // refused there.
    AutoTransDialog Accept() {
        return [this](AutoTransaction& t) { return AcceptAutoTrans(ts.prompter, t); };
    }
    TradeNames names;
};

TEST_F(TradeTest, TwoForOneChargesBothTeamsTwiceTheDefault) {
    std::optional<TradeBoard> board = StartTrade(league, 1, 2);
    ASSERT_TRUE(board);
    // The number is the team the player leaves. Key 6 goes from team 2 and back again, so it is
    // left out of the trade text.
    EXPECT_TRUE(board->Move(ts.prompter, 1, "0002"));
    EXPECT_TRUE(board->Move(ts.prompter, 1, "0003"));
    EXPECT_TRUE(board->Move(ts.prompter, 2, "0005"));
    // There and back again: no trade for key 6.
    EXPECT_TRUE(board->Move(ts.prompter, 2, "0006"));
    EXPECT_TRUE(board->Move(ts.prompter, 1, "0006"));
    // Team 1 gave two players, so both sides are charged $10, twice the $5 default, in current
    // week 3.
    EXPECT_EQ(FinishTrade(league, *board, names, true, Accept()), TradeOutcome::Done);
    EXPECT_EQ(Keys(1), QStringList({"0004:4S", "0005:5S"}));
    EXPECT_EQ(Keys(2), QStringList({"0002:2S", "0003:3S", "0006:6S"}));
    EXPECT_EQ(FileBytes(),
              QByteArray(" 1 3    N   10.00  First Last2, First Last3 traded to Team # 2 for First "
                         "Last5\r\n"
                         " 2 3    N   10.00  First Last5 traded to Team # 1 for First Last2, "
                         "First Last3\r\n"));
    EXPECT_TRUE(ts.prompter.Failures().isEmpty())
        << ts.prompter.Failures().join('\n').toStdString();
}

TEST_F(TradeTest, RefusalsLeaveBothRostersAlone) {
    const QStringList team1 = Keys(1);
    const QStringList team2 = Keys(2);
    // Nothing moved.
    std::optional<TradeBoard> board = StartTrade(league, 1, 2);
    ASSERT_TRUE(board);
    // A board with no moves ends as NothingMoved without any message.
    EXPECT_EQ(FinishTrade(league, *board, names, true, Accept()), TradeOutcome::NothingMoved);
    // The same player on both teams cannot be handed over.
    Roster(2, {5, 6, 2});
    // Team 2 now also holds 0002, so Move refuses to hand it over.
    board = StartTrade(league, 1, 2);
    ts.prompter.Expect("This player is already on this team!", Answer::Ok, "Trade Players (Club)");
    EXPECT_FALSE(board->Move(ts.prompter, 1, "0002"));
    // Moving an entry between the lists directly skips Move's check, and FinishTrade refuses it
    // with the same message.
    board->List2.append(board->List1.takeFirst()); // as a stale screen might
    ts.prompter.Expect("This player is already on this team!", Answer::Ok, "Trade Players (Club)");
    EXPECT_EQ(FinishTrade(league, *board, names, true, Accept()), TradeOutcome::Refused);
    Roster(2, {5, 6});
    // More than 30.
    board = StartTrade(league, 1, 2);
    // Adds 29 entries tagged with team 2, keys 100 to 128. With 5, 6 and the moved 0004, team 2
    // would reach 32, over the 30 limit.
    for (int k = 100; k < 129; ++k) {
        board->List2.append({RosterSlot{RecordKeyText(k), {}, {}, {}, {}, 0}, 2});
    }
    ASSERT_TRUE(board->Move(ts.prompter, 1, "0004"));
    ts.prompter.Expect("Team # 2 has more players than the maximum 30 allowed!   32");
    EXPECT_EQ(FinishTrade(league, *board, names, true, Accept()), TradeOutcome::Refused);
    // The salary cap question answered No.
    ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) {
        o.UseSalaryCap = -1;
        // Salaries are cents. Team 2's $5,000 + $6,000 plus the received $4,000 come to $15,000,
        // which is $5,000 over the cap.
        o.SalaryCapAmount = 1000000; // $10,000.00
    }));
    board = StartTrade(league, 1, 2);
    ASSERT_TRUE(board->Move(ts.prompter, 1, "0004"));
    ts.prompter.Expect("Performing this trade will put the team Team # 2 over the cap limit by "
                       "$5,000.00\n\nDo you still want to perform this trade?",
                       Answer::No, "Salary Cap Violation");
    // Every refusal so far leaves both rosters as they were, and the transaction file was never
    // created.
    EXPECT_EQ(FinishTrade(league, *board, names, true, Accept()), TradeOutcome::Cancelled);
    EXPECT_EQ(Keys(1), team1);
    EXPECT_EQ(Keys(2), team2);
    EXPECT_EQ(FileBytes(), QByteArray("(missing)"));
    // A team without players, or the same team twice.
    Roster(3, {});
    // Team 3's roster is emptied first, so StartTrade refuses it as the offering team.
    ts.prompter.Expect("Wait a minute!  This team doesn't have any players to trade!");
    EXPECT_FALSE(StartTrade(league, 3, 1));
    ts.prompter.Expect("Please select a different team to trade with!");
    EXPECT_FALSE(StartTrade(league, 1, 1));
    EXPECT_TRUE(ts.prompter.Failures().isEmpty())
        << ts.prompter.Failures().join('\n').toStdString();
}

TEST_F(TradeTest, AOneSidedTradeNamesWhereThePlayersCameFrom) {
    std::optional<TradeBoard> board = StartTrade(league, 1, 2);
    ASSERT_TRUE(board->Move(ts.prompter, 1, "0004"));
    // With nothing received, team 1's text ends in "traded to Two " and team 2's names only where
    // the player came from. One player costs the $5 default.
    EXPECT_EQ(TradeTransactionText(*board, 1, "Two", names), "First Last4 traded to Two ");
    EXPECT_EQ(TradeTransactionText(*board, 2, "One", names), "Received from One: First Last4");
    EXPECT_EQ(TradeTransactionAmount(Dollars(5), *board), Dollars(5));
}

TEST(Salaries, EntriesBeyondTheRecordAreRefused) {
    ScriptedPrompter p;
    // Empty input is 0 and "1.00" is 100 cents. 21,474,836.47 is the largest 32-bit signed value,
    // and one cent more is refused.
    EXPECT_EQ(ParseSalaryEntry(p, ""), 0);
    EXPECT_EQ(ParseSalaryEntry(p, "1.00"), 100);
    EXPECT_EQ(ParseSalaryEntry(p, "21,474,836.47"), 2147483647);
    for (const char* bad : {"abc", "21474836.48", "99999999999"}) {
        p.Expect("This is not a legal value.", Answer::Ok, "Invalid Entry");
        EXPECT_EQ(ParseSalaryEntry(p, bad), std::nullopt) << bad;
    }
    EXPECT_EQ(FormatSalaryEntry(123456), "1,234.56");
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join('\n').toStdString();
}

TEST(Salaries, InitializeWritesEveryPlayer) {
    TestSession ts;
    QByteArray bytes = EncodePlayerHeader(5);
    for (int key = 2; key <= 4; ++key) {
        PlayerRecord r;
        r.RecordKey = RecordKeyText(key);
        r.PlayerName = Fixed(QStringLiteral("P,%1").arg(key), 20);
        r.Position = "QB";
        r.NflTeam = "DAL";
        r.Salary = 7;
        bytes += EncodePlayerRecord(r);
    }
    {
        QFile f(ts.PathOf(PlayerFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    PlayerFile players(ts.session());
    ASSERT_TRUE(players.OpenNFLFile());
    // All three players start at salary 7, so reading 250 back proves each one was rewritten.
    ts.prompter.Expect("NFL player salary cap values have been initialized.", Answer::Ok,
                       "Salary Cap Values");
    // Opening adds the NFL team units behind the three players.
    EXPECT_EQ(InitializePlayerSalaries(ts.prompter, ts.errors, players, 250),
              players.NextRecord() - FirstPlayerRecord);
    // The check runs from key 2 through every record below NextRecord, which includes the added
    // team units.
    for (int key = 2; key < players.NextRecord(); ++key) {
        EXPECT_EQ(players.ReadRecordAt(key)->Salary, 250) << key;
    }
    EXPECT_TRUE(ts.prompter.Failures().isEmpty())
        << ts.prompter.Failures().join('\n').toStdString();
}

} // namespace
} // namespace kvl::test
