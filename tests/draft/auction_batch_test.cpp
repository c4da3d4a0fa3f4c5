/*
 * Drives the kvlbatch auction commands end to end through the fixture's Command runner, then
 * checks the JSON board after each one and the team file written at completion. A table of steps
 * gives each command with its arguments and the answer passed to any question. It also gives the
 * expected exit code, plus the board position and team 2's funds afterwards. Exit 3 marks a
 * question left unanswered. The steps must run in order, since each works on the league state the
 * previous one left.
 */
#include "draft_batch_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// The real kvlbatch auctioning keys 2..13 in a new four-team league of three
// players per team, $10.00 each and a $1.00 minimum bid; team 1 holds key 7.
class AuctionBatchTest : public DraftBatchLeagueTest {
protected:
    // Funds and bids are held in ten-thousandths of a dollar, so 100000 is $10.00 and 10000 is the
    // $1.00 minimum.
    void SetUp() override {
        MakeLeague([](LeagueOptions& o) {
            o.DraftType = 1;
            o.AuctionMaxPlayers = 3;
            o.AuctionMaxFunds = 100000;
            o.AuctionMinBid = 10000;
        });
    }
    // Runs one batch command with extra arguments and, when given, the answer flag used for any
    // question the command asks.
    BatchRun Auction(const QString& command, const QStringList& more = {},
                     const QString& answer = {}) {
        return Command(command, more, answer);
    }
};

TEST_F(AuctionBatchTest, ScriptedAuctionToTheRosters) {
    // One command and what must hold after it; team2Remaining is team 2's funds in ten-thousandths
    // of a dollar.
    struct Step {
        const char* command;
        QStringList args;
        const char* answer;
        int exit;
        int round, pick; // the next free slot afterwards
        qint64 team2Remaining;
    };
    // Kept key 7 fills slot 1,1, so the start leaves pick 2 next. Key 2 at $3 takes 30000 from
    // team 2. Key 7 cannot be sold again. Key 3 at $8 exceeds the 70000 left: unanswered it exits
    // 3, refused on --no, sold on --yes to leave -10000. Reversing gives the 80000 back.
    const Step steps[] = {
        {"auction-start", {}, "--yes", 0, 1, 2, 100000},
        {"auction-sale", {"--key", "2", "--team", "2", "--bid", "3"}, "", 0, 1, 3, 70000},
        {"auction-sale", {"--key", "7", "--team", "2", "--bid", "1"}, "", 1, 1, 3, 70000},
        // Short of funds for this player: the question needs an answer.
        {"auction-sale", {"--key", "3", "--team", "2", "--bid", "8"}, "", 3, 1, 3, 70000},
        {"auction-sale", {"--key", "3", "--team", "2", "--bid", "8"}, "--no", 1, 1, 3, 70000},
        {"auction-sale", {"--key", "3", "--team", "2", "--bid", "8"}, "--yes", 0, 1, 4, -10000},
        // Out of funds already: not asked again.
        {"auction-sale", {"--key", "4", "--team", "2", "--bid", "-0.01"}, "", 1, 1, 4, -10000},
        {"auction-reverse", {}, "", 0, 1, 3, 70000},
        {"auction-suspend", {}, "", 0, 1, 3, 70000},
        {"auction-board", {}, "", 0, 1, 3, 70000},
    };
    for (const Step& s : steps) {
        const BatchRun r =
            Auction(QString::fromLatin1(s.command), s.args, QString::fromLatin1(s.answer));
        // Label of the step in failure messages, e.g. "auction-sale --key 2 --team 2 --bid 3 ".
        const std::string what = (QString::fromLatin1(s.command) + u' ' + s.args.join(u' ') + u' ' +
                                  QString::fromLatin1(s.answer))
                                     .toStdString();
        ASSERT_EQ(r.Exit, s.exit) << what << r.Err.toStdString();
        // An unanswered question changed nothing and the next step repeats the command, so the
        // board is not read.
        if (s.exit == 3) {
            continue;
        }
        const QJsonObject board = Auction(QStringLiteral("auction-board")).Json.toObject();
        EXPECT_EQ(board.value("round").toInt(), s.round) << what;
        EXPECT_EQ(board.value("pick").toInt(), s.pick) << what;
        // The board reports the position under both names, and both must agree.
        EXPECT_EQ(board.value("CurrentRound").toInt(), s.round) << what;
        EXPECT_EQ(board.value("CurrentPick").toInt(), s.pick) << what;
        // The start stays at pick 2 throughout, as the kept player's slot 1,1 comes before the
        // first sale.
        EXPECT_EQ(board.value("startPick").toInt(), 2) << what;
        const QJsonArray teams = board.value("teams").toArray();
        ASSERT_EQ(teams.size(), 4) << what;
        EXPECT_EQ(teams[1].toObject().value("remaining").toInteger(), s.team2Remaining) << what;
    }
    QJsonObject board = Auction(QStringLiteral("auction-board")).Json.toObject();
    // Twelve keys less the kept key 7 and the sold key 2 leave ten; the reversed key 3 counts
    // again.
    EXPECT_EQ(board.value("remainingCount").toInt(), 10);
    EXPECT_EQ(board.value("lastSale").toString(),
              QStringLiteral("Last Pick: P02,A DAL RB   Drafted By: Team2"));
    const QJsonArray sales = board.value("sales").toArray();
    // The kept key 7 comes first, then key 2, whose price is in cents: 300 is $3.00.
    ASSERT_EQ(sales.size(), 2);
    EXPECT_TRUE(sales[0].toObject().value("kept").toBool());
    EXPECT_EQ(sales[1].toObject().value("price").toInt(), 300);

    // The rest of the auction; its last sale completes it.
    const std::pair<int, int> rest[] = {{3, 1}, {4, 1},  {5, 2},  {6, 3},  {8, 3},
                                        {9, 3}, {10, 4}, {11, 4}, {12, 4}, {13, 2}};
    // Keys 3 and 4 fill team 1, 5 and 13 team 2, teams 3 and 4 take three each; these fill slots
    // 1,3 through 3,4, the last of twelve.
    for (const auto& [key, team] : rest) {
        const BatchRun r =
            Auction(QStringLiteral("auction-sale"),
                    {"--key", QString::number(key), "--team", QString::number(team), "--bid", "1"});
        ASSERT_EQ(r.Exit, 0) << key << r.Err.toStdString();
    }
    board = Auction(QStringLiteral("auction-board")).Json.toObject();
    EXPECT_EQ(board.value("state").toString(), QStringLiteral("completed"));
    // Team 2 paid 3.00 for key 2 and 1.00 each for keys 5 and 13.
    EXPECT_EQ(board.value("teams").toArray()[1].toObject().value("remaining").toInteger(), 50000);
    EXPECT_EQ(board.value("teams").toArray()[1].toObject().value("drafted").toInt(), 3);
    // Every slot of the log: the kept player and eleven sales.
    EXPECT_EQ(board.value("sales").toArray().size(), 12);
    // A completed auction refuses any further sale.
    EXPECT_EQ(
        Auction(QStringLiteral("auction-sale"), {"--key", "13", "--team", "1", "--bid", "1"}).Exit,
        1);
    // Reads the league back from the session's files to see what completion wrote.
    League league(ts.session());
    ASSERT_TRUE(league.OpenTeamFile());
    EXPECT_EQ(league.Draft.CurrentRound, DraftRecord::Completed);
    TeamRecord team;
    ASSERT_TRUE(league.GetRecord(1, team));
    // Team 1's roster holds its kept key 7 first, then keys 3 and 4 in the order bought; slot 3
    // stays empty under a three-player maximum.
    for (const int week : {0, 20}) {
        EXPECT_EQ(team.Rosters[std::size_t(week)][0].RecordKey, RecordKeyText(7));
        EXPECT_EQ(team.Rosters[std::size_t(week)][1].RecordKey, RecordKeyText(3));
        EXPECT_EQ(team.Rosters[std::size_t(week)][2].RecordKey, RecordKeyText(4));
        EXPECT_TRUE(team.Rosters[std::size_t(week)][3].IsEmpty());
    }
    ASSERT_TRUE(league.GetRecord(2, team));
    EXPECT_EQ(team.Rosters[0][0].RecordKey, RecordKeyText(2));
    EXPECT_EQ(team.Rosters[0][1].RecordKey, RecordKeyText(5));
    EXPECT_EQ(team.Rosters[0][2].RecordKey, RecordKeyText(13));
}

} // namespace
} // namespace kvl::test
