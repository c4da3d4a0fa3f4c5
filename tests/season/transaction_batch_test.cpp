/*
 * Runs the kvlbatch executable as a separate process against a league built in SetUp. It checks
 * the exit code, the stderr text, the JSON output, and the bytes left in KVLTRANS.DAT and
 * KVLTEAM.DAT. SetUp writes six players, creates the league with its options, places players on
 * teams 1 and 2, and closes the team file before any run. The runs show exit 0 for success, 1 for
 * a refusal, 2 for an unparsable argument, and 3 when the salary-cap question gets no --yes or
 * --no.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "season/transactions.h"
#include "support/batch_process.h"
#include "support/test_session.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// The real kvlbatch on a four-team league: team 1 holds keys 2 and 3, team 2
// holds key 4, each player earning $1,000.00.
class TransactionBatchTest : public ::testing::Test {
protected:
    // Exit starts at -1. Json holds the process's output object and Err holds its stderr text.
    struct Run {
        int Exit = -1;
        QJsonObject Json;
        QString Err;
    };

    void SetUp() override {
        WritePlayers();
        League league(ts.session());
        ASSERT_TRUE(NewLeague(league).has_value());
        ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) {
            o.LeagueName = "Club";
            o.NumberOfTeams = 4;
            o.CurrentWeek = 1;
            // Transaction amounts are in ten-thousandths of a dollar, so 50000 is $5.00. Team 3's
            // defaulted fee below totals 5.00.
            o.DefaultTransactionAmount = 50000;
            o.AutoGenerateTransactions = -1;
        }));
        // The folder is kept so the tests can read the league's files directly, after the League
        // object is gone.
        folder = league.FolderPath();
        Roster(league, 1, {2, 3});
        Roster(league, 2, {4});
        // The team file is closed before any kvlbatch run opens the league.
        league.CloseTeamFile();
    }

    void WritePlayers() {
        QByteArray bytes = EncodePlayerHeader(8);
        for (int key = 2; key <= 7; ++key) {
            PlayerRecord r;
            r.RecordKey = RecordKeyText(key);
            // Key 3 gets PlayerId "00003" and name "Last3,First", padded to 20. Trade descriptions
            // show that name as "First Last3".
            r.PlayerId = Fixed(QStringLiteral("%1").arg(key, 5, 10, QLatin1Char('0')), 5);
            r.PlayerName = Fixed(QStringLiteral("Last%1,First").arg(key), 20);
            r.NflTeam = "DAL";
            r.Position = "RB";
            r.Salary = 100000;
            bytes += EncodePlayerRecord(r);
        }
        QFile file(ts.PathOf(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Keys go into week-0 slots starting at slot 0; any slots after them are left as read.
    static void Roster(League& league, int team, const QList<int>& keys) {
        TeamRecord r;
        ASSERT_TRUE(league.GetRecord(team, r));
        // Each player in the test league was written with a salary of 100000. Salaries are in
        // cents, so that is $1,000.00.
        for (qsizetype i = 0; i < keys.size(); ++i) {
            r.Rosters[0][std::size_t(i)].RecordKey = RecordKeyText(keys[i]);
        }
        ASSERT_TRUE(league.PutRecord(team, r));
    }

    Run Batch(const QStringList& args) {
        const test::BatchRun r =
            test::RunKvlbatch(QStringLiteral(KVLBATCH_PATH), ts.Folder(), home.path(), args);
        // Each run gets the session folder as its data folder and a temporary directory as its
        // home.
        return Run{r.Exit, r.Json.toObject(), r.Err};
    }

    QByteArray TransFile() {
        QFile f(folder + "/KVLTRANS.DAT");
        // A missing file yields "(missing)", so its absence compares as distinct bytes rather than
        // as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    QStringList Keys(int team) {
        QFile f(folder + "/KVLTEAM.DAT");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The team record is read straight from the file at offset (team - 1) *
        // TeamFileRecordLength, so team 2 starts one record in. This shows what the child process
        // wrote, without going through League.
        f.seek(qint64(team - 1) * TeamFileRecordLength);
        const TeamRecord r = DecodeTeamRecord(f.read(TeamFileRecordLength));
        QStringList keys;
        // Only non-empty week-0 slots are listed, in slot order.
        for (const RosterSlot& s : r.Rosters[0]) {
            if (!s.IsEmpty()) {
                keys << s.RecordKey;
            }
        }
        return keys;
    }

    // DATA001 is the league folder the salary-cap test also selects by name.
    QStringList League1() { return {"--league", "DATA001"}; }

    TestSession ts;
    QTemporaryDir home;
    QString folder;
};

TEST_F(TransactionBatchTest, TransactionsAreAddedCheckedAndListedWithTotals) {
    Run run = Batch(QStringList{"add-transaction"} + League1() +
                    QStringList{"--team", "1", "--week", "2", "--amount", "12.50", "--paid", "no",
                                "--text", "line one\r\nline two"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // The team and the week each take two right-aligned columns, then four spaces, the N/Y paid
    // flag, an eight-column amount, two spaces and the text. The CR LF inside the text is stored
    // as '|'.
    EXPECT_EQ(TransFile(), QByteArray(" 1 2    N   12.50  line one|line two\r\n"));

    const QByteArray before = TransFile();
    run = Batch(QStringList{"add-transaction"} + League1() +
                QStringList{"--team", "1", "--amount", "100000", "--text", "too much"});
    // $100,000 is beyond the file's limit, so the run exits 1 with the edit message and the file
    // stays byte for byte the same.
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(
        run.Err.contains("Edit Error: Transaction amount must be between -9,999.99 and 99,999.99!"))
        << run.Err.toStdString();
    EXPECT_EQ(TransFile(), before);
    // "12x" cannot be parsed at all, which gives exit 2 rather than the refusal's 1.
    EXPECT_EQ(Batch(QStringList{"add-transaction"} + League1() +
                    QStringList{"--team", "1", "--amount", "12x", "--text", "t"})
                  .Exit,
              2);

    // A credit is always paid; the default amount and week apply.
    run = Batch(QStringList{"add-transaction"} + League1() +
                QStringList{"--team", "1", "--amount", "-2", "--text", "credit"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // The negative amount is marked paid with a message on stderr, yet the run still succeeds.
    EXPECT_TRUE(run.Err.contains("Negative Amount:")) << run.Err.toStdString();
    run = Batch(QStringList{"add-transaction"} + League1() +
                QStringList{"--team", "3", "--paid", "yes", "--text", "fee"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();

    run = Batch(QStringList{"transactions"} + League1());
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonArray teams = run.Json["teams"].toArray();
    ASSERT_EQ(teams.size(), 4);
    const QJsonObject team1 = teams[0].toObject();
    ASSERT_EQ(team1["transactions"].toArray().size(), 2);
    // The week-1 credit is listed before the week-2 entry added first, and the stored '|' reads
    // back as a newline.
    EXPECT_EQ(QJsonValue(team1["transactions"].toArray()[0])["week"].toInt(), 1);
    EXPECT_EQ(QJsonValue(team1["transactions"].toArray()[1])["description"].toString(),
              "line one\nline two");
    // Team 1's paid total is the -2.00 credit, and its 12.50 entry is unpaid. League paid is -2.00
    // + 5.00 = 3.00, and the total is 3.00 + 12.50 = 15.50.
    EXPECT_EQ(team1["paid"].toString(), "-2.00");
    EXPECT_EQ(team1["unpaid"].toString(), "12.50");
    EXPECT_EQ(run.Json["league"].toObject()["paid"].toString(), "3.00");
    EXPECT_EQ(run.Json["league"].toObject()["unpaid"].toString(), "12.50");
    EXPECT_EQ(run.Json["league"].toObject()["total"].toString(), "15.50");
    run = Batch(QStringList{"transactions"} + League1() + QStringList{"--team", "3"});
    // --team 3 narrows the listing to a single team object.
    ASSERT_EQ(run.Json["teams"].toArray().size(), 1);
    EXPECT_EQ(QJsonValue(run.Json["teams"].toArray()[0])["paid"].toString(), "5.00");
}

TEST_F(TransactionBatchTest, ATradeMovesThePlayersAndChargesBothTeams) {
    // A trade that gives key 5, which team 1 does not hold, exits 1 before this two-for-one runs.
    const QStringList trade =
        QStringList{"trade"} + League1() +
        QStringList{"--from", "1", "--to", "2", "--give", "2,3", "--get", "4"};
    // A player the team does not have.
    EXPECT_EQ(Batch(QStringList{"trade"} + League1() +
                    QStringList{"--from", "1", "--to", "2", "--give", "5"})
                  .Exit,
              1);
    Run run = Batch(trade);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // Team 1 keeps only the received 0004. Team 2 loses 0004 and lists 0002 and 0003 in their
    // given order.
    EXPECT_EQ(Keys(1), QStringList({"0004"}));
    EXPECT_EQ(Keys(2), QStringList({"0002", "0003"}));
    // Both teams are charged 10.00, twice the $5.00 default, in current week 1. Each description
    // names both sides of the trade.
    EXPECT_EQ(TransFile(),
              QByteArray(" 1 1    N   10.00  First Last2, First Last3 traded to Team # 2 for First "
                         "Last4\r\n"
                         " 2 1    N   10.00  First Last4 traded to Team # 1 for First Last2, "
                         "First Last3\r\n"));
}

TEST_F(TransactionBatchTest, TheSalaryCapQuestionIsAskedBeforeAnythingChanges) {
    {
        // This League exists only inside the block, so it is gone before kvlbatch runs.
        League league(ts.session());
        ts.session().SelectedLeagueFolder = "DATA001";
        ASSERT_TRUE(league.OpenTeamFile());
        ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) {
            o.UseSalaryCap = -1;
            // The cap is $1,500.00 in cents. Team 2 already holds $1,000.00 in key 4, and
            // receiving key 2 would bring it to $2,000.00.
            o.SalaryCapAmount = 150000;
        }));
    }
    const QStringList trade =
        QStringList{"trade"} + League1() + QStringList{"--from", "1", "--to", "2", "--give", "2"};
    Run run = Batch(trade);
    // With neither --yes nor --no, the run stops at the cap question with exit 3.
    EXPECT_EQ(run.Exit, 3) << run.Err.toStdString();
    EXPECT_EQ(Batch(QStringList{"--no"} + trade).Exit, 1);
    EXPECT_EQ(Keys(1), QStringList({"0002", "0003"}));
    // Neither the unanswered run nor the --no run created the transaction file or moved a player.
    EXPECT_EQ(TransFile(), QByteArray("(missing)"));
    run = Batch(QStringList{"--yes"} + trade);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // With --yes the trade goes through, and the received player follows team 2's existing 0004.
    EXPECT_EQ(Keys(2), QStringList({"0004", "0002"}));
}

} // namespace
} // namespace kvl::test
