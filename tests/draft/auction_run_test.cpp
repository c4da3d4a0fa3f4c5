/*
 * Tests AuctionRun against a league built by AuctionFixture: bid parsing, sales and reversals,
 * kept players, the funds questions, resuming from a stored log, refusal of logs that do not fit
 * and the rosters written on completion. Each test queues on the prompter the questions it
 * expects, in order, and ends by checking that the queue was used up. Money appears in two units:
 * prices and salaries in cents, team funds in ten-thousandths of a dollar, so a $10.00 sale lowers
 * Remaining by 100000.
 */
#include "draft/auction_fixture.h"

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// Asked on opening when teams already hold players; yes makes them kept and places them first in
// the log.
const QString kKeepAsk = QStringLiteral(
    "There are players currently present on one or more fantasy teams. Should these players be "
    "excluded from the draft and remain on the current fantasy team(s)?");
// Asked on opening when the stored log shows the auction already under way.
const QString kContinueAsk = QStringLiteral(
    "This draft was previously suspended. Do you wish to continue with the previous draft? "
    "(Answering no will restart the auction from the beginning.)");
const QString kBackUp = QStringLiteral("Are you sure you want to go back to the previous pick?");
// Asked when the bid exceeds the team's remaining funds while these are still above zero.
const QString kShortOfPlayer = QStringLiteral(
    "This team doesn't have enough funds to purchase player. Allow team to take player anyway?");
// Asked when the bid leaves too little for the minimum bid on each slot still open after it: with
// 13 of 15 bought and $5 left, a $5 bid leaves nothing for the fifteenth player at $1, while $4
// passes.
const QString kShortOfRest =
    QStringLiteral("This team doesn't have enough funds to purchase remaining players. Allow team "
                   "to take player anyway?");
// Shown, with the sale refused, when the team already has its maximum; this check comes before any
// funds check.
const QString kFull =
    QStringLiteral("This team has already drafted the maximum number of players.");
// Shown when the last open slot is sold.
const QString kCongrats = QStringLiteral("Congratulations! You have successfully completed your "
                                         "draft and all team rosters are now set up.");

// Joins the prompter's recorded mismatches for failure messages.
std::string Failures(const AuctionFixture& f) {
    return f.t.prompter.Failures().join(u'\n').toStdString();
}

// Reads the draft record from the file rather than memory, so a match shows the step was saved.
PickPlace Stored(AuctionFixture& f) {
    const DraftRecord d = f.FileDraft();
    return {d.CurrentRound, d.CurrentPick};
}

// Bids round to the cent, half up: 5.005 gives 501 and 5.0049 gives 500. A dollar sign, commas,
// surrounding spaces and a bare leading point are accepted; -0 is zero, but any other minus, an
// exponent, a second point or empty text fails. 21474836.47 is the largest int32 of cents, so one
// cent more fails.
TEST(AuctionBid, ParsedToCentsAtLeastZeroAndFittingAPrice) {
    const struct {
        const char* text;
        std::optional<int32_t> cents;
    } cases[] = {
        {"5", 500},
        {"5.005", 501},
        {"5.0049", 500},
        {"0.005", 1},
        {"$1,234.5", 123450},
        {" 12 ", 1200},
        {".5", 50},
        {"-0", 0},
        {"21474836.47", 2147483647},
        {"21474836.48", std::nullopt},
        {"99999999999", std::nullopt},
        {"-0.01", std::nullopt},
        {"-0.001", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseBid(QString::fromLatin1(c.text)), c.cents) << c.text;
    }
}

TEST(AuctionRun, SlotsCountDownAndThePositionIsAlwaysTheNextFreeSlot) {
    AuctionFixture f;
    // Ten teams of fifteen give 150 slots, with $200 funds and a $1 minimum bid.
    ASSERT_TRUE(f.SetUpAuction(10, 15, 200, 1));
    AuctionRun run(f.league, f.players, f.t.prompter);
    ASSERT_EQ(run.Open(), AuctionRun::Stage::Running);
    EXPECT_EQ(run.LeftText(), QStringLiteral("Number of players yet to be auctioned: 150"));
    EXPECT_EQ(run.MinimumBidText(), QStringLiteral("1.00"));
    EXPECT_FALSE(run.CanReverse());
    EXPECT_EQ(run.LastSaleText(), QString());

    // The first sale fills slot 1,1 and moves the position to 1,2 in memory and in the file; the
    // slot's Preassigned field holds the price in cents.
    ASSERT_TRUE(run.Sell(2, 3, QStringLiteral("12.50")));
    EXPECT_EQ(run.LeftText(), QStringLiteral("Number of players yet to be auctioned: 149"));
    EXPECT_EQ(run.Current(), PickPlace(1, 2));
    EXPECT_EQ(Stored(f), PickPlace(1, 2));
    EXPECT_EQ(run.LastSaleText(),
              QStringLiteral("Last Pick: P02,A DAL RB   Drafted By: Cats & Dogs"));
    EXPECT_EQ(f.FileDraft().Draft(1, 1, DraftRecord::Preassigned), 1250);
    EXPECT_EQ(f.FileDraft().Draft(1, 1, DraftRecord::Owner), 3);

    // Ten sales later the log runs into round 2.
    for (int key = 3; key <= 12; ++key) {
        // Keys 3 to 12 go to teams 4 to 10, then 1 to 3; after eleven sales the next free slot is
        // index 11, round 11/10+1 = 2, pick 11%10+1 = 2.
        ASSERT_TRUE(run.Sell(key, (key % 10) + 1, QStringLiteral("1"))) << key;
    }
    EXPECT_EQ(run.Current(), PickPlace(2, 2));
    EXPECT_EQ(Stored(f), PickPlace(2, 2));
    EXPECT_EQ(run.LeftText(), QStringLiteral("Number of players yet to be auctioned: 139"));

    f.t.prompter.Expect(kBackUp, Answer::Yes, QStringLiteral("Back Up"));
    // Reversing clears the player of the last sold slot and steps the position back to it.
    ASSERT_TRUE(run.Reverse());
    EXPECT_EQ(run.Current(), PickPlace(2, 1));
    EXPECT_EQ(Stored(f), PickPlace(2, 1));
    EXPECT_EQ(f.FileDraft().Draft(2, 1, DraftRecord::Player), 0);

    f.t.prompter.Expect(QStringLiteral("Are you sure you want to suspend the auction?"),
                        Answer::Yes);
    // Suspending asks first and leaves the stored position where it was.
    EXPECT_TRUE(run.Suspend());
    EXPECT_EQ(Stored(f), PickPlace(2, 1));
    EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);
}

TEST(AuctionRun, KeptPlayersComeFirstAndTheirPriceFollowsTheSalaryCap) {
    for (const bool cap : {false, true}) {
        AuctionFixture f;
        ASSERT_TRUE(f.SetUpAuction(10, 15, 200, 1, cap));
        // Team 1 holds keys 2 and 3 in its first two roster slots, team 4 key 4.
        ASSERT_TRUE(f.Roster(1, {2, 3}));
        ASSERT_TRUE(f.Roster(4, {4}));
        f.t.prompter.Expect(kKeepAsk, Answer::Yes, QStringLiteral("Start Draft"));
        AuctionRun run(f.league, f.players, f.t.prompter);
        ASSERT_EQ(run.Open(), AuctionRun::Stage::Running);
        // Roster slot 1 of every team, then slot 2.
        EXPECT_EQ(f.league.Draft.Draft(1, 1, DraftRecord::Player), 2);
        EXPECT_EQ(f.league.Draft.Draft(1, 2, DraftRecord::Player), 4);
        EXPECT_EQ(f.league.Draft.Draft(1, 2, DraftRecord::Owner), 4);
        EXPECT_EQ(f.league.Draft.Draft(1, 3, DraftRecord::Player), 3);
        // Preassigned -1 marks a kept player rather than a price.
        EXPECT_EQ(f.league.Draft.Draft(1, 3, DraftRecord::Preassigned), -1);
        // The three kept players fill 1,1 to 1,3, so sales begin at 1,4 and a reversal cannot
        // reach back into them.
        EXPECT_EQ(run.StartSlot(), PickPlace(1, 4));
        EXPECT_EQ(run.Current(), PickPlace(1, 4));
        EXPECT_FALSE(run.CanReverse());
        // 150 slots less the three kept players.
        EXPECT_EQ(run.LeftText(), QStringLiteral("Number of players yet to be auctioned: 147"));
        const std::vector<AuctionTeam> teams = run.Teams();
        EXPECT_EQ(teams[0].Drafted, 2);
        // Salaries of $1,000.00 each, charged only under the cap.
        EXPECT_EQ(teams[0].Remaining, cap ? (200 - 2000) * 10000 : 200 * 10000) << cap;
        EXPECT_EQ(teams[3].Remaining, cap ? (200 - 1000) * 10000 : 200 * 10000) << cap;
        EXPECT_EQ(run.Sales().size(), 3U);
        EXPECT_TRUE(run.Sales().front().Kept);
        EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);
    }
}

TEST(AuctionRun, SalaryCapSaleWritesTheSalaryAndAReversalRefundsExactly) {
    AuctionFixture f;
    ASSERT_TRUE(f.SetUpAuction(4, 3, 50, 1, true));
    AuctionRun run(f.league, f.players, f.t.prompter);
    ASSERT_EQ(run.Open(), AuctionRun::Stage::Running);
    // 3.3349 rounds to 333 cents, which becomes the player's salary under the cap; team 2's funds
    // fall by 333 × 100 = 33300.
    ASSERT_TRUE(run.Sell(5, 2, QStringLiteral("3.3349")));
    EXPECT_EQ(f.SalaryOf(5), 333);
    EXPECT_EQ(run.Teams()[1].Remaining, 500000 - 33300);
    f.t.prompter.Expect(kBackUp, Answer::Yes);
    ASSERT_TRUE(run.Reverse());
    EXPECT_EQ(run.Teams()[1].Remaining, 500000);
    EXPECT_EQ(run.Teams()[1].Drafted, 0);
    EXPECT_EQ(f.SalaryOf(5), 333); // the salary stays
    // The player is back on the list, in name order.
    const std::vector<DraftPlayer> list = run.Available();
    // With nothing sold, all twelve players are listed and key 5 is fourth.
    ASSERT_EQ(list.size(), 12U);
    EXPECT_EQ(list[3].Key, 5);
    EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);
}

TEST(AuctionRun, AFailedRecordWriteLeavesNoSaleHalfMade) {
    AuctionFixture f;
    ASSERT_TRUE(f.SetUpAuction(4, 3, 50, 1, true));
    AuctionRun run(f.league, f.players, f.t.prompter);
    ASSERT_EQ(run.Open(), AuctionRun::Stage::Running);
    // A first sale succeeds, setting key 2's salary to 400 cents.
    ASSERT_TRUE(run.Sell(2, 1, QStringLiteral("4")));
    const DraftRecord before = f.league.Draft;
    // The team file goes away under the auction.
    f.league.CloseTeamFile();
    // The second sale cannot write the team file, so it reports an error and rolls back everything
    // it changed: the draft record, key 3's salary, the position, team 2's count and funds, and
    // the list of players for sale.
    EXPECT_FALSE(run.Sell(3, 2, QStringLiteral("7")));
    EXPECT_FALSE(f.t.errors.reports.isEmpty());
    EXPECT_EQ(f.league.Draft, before);
    EXPECT_EQ(f.SalaryOf(3), 100000); // put back
    EXPECT_EQ(f.SalaryOf(2), 400);
    EXPECT_EQ(run.Current(), PickPlace(1, 2));
    EXPECT_EQ(run.Teams()[1].Drafted, 0);
    EXPECT_EQ(run.Teams()[1].Remaining, 500000);
    EXPECT_EQ(run.Available().front().Key, 3);
    EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);
}

// Team 1 has bought `drafted` players (keys not in the player file, which
// still count) for `spent` dollars in all; then it bids for key 2.
struct FundsCase {
    const char* what;
    int max;
    int64_t funds;
    int64_t minBid;
    int drafted;
    // Dollars, all charged to the first of the drafted slots.
    int64_t spent;
    const char* bid;
    // The question the sale must ask, or null when none is expected.
    const QString* question;
    const char* title;
    Answer answer;
    // Whether the sale goes through.
    bool sold;
};

// Each case builds its own four-team league and writes team 1's earlier purchases straight into
// the draft record. It then resumes with Continue and makes one bid for key 2. It checks which
// question is asked and, for a refused sale, that neither file nor funds changed.
TEST(AuctionRun, FundsDecisionTable) {
    // Remaining funds are funds less spent: 10 - 12 = -2 is not asked, 10 - 7 = 3 against a $5 bid
    // asks about this player, and 200 - 195 = 5 with two players to go asks about the rest unless
    // $1 is left for the last. A bid under the minimum passes, and a negative one is refused.
    const FundsCase cases[] = {
        {"full team refused before any funds check", 3, 0, 0, 3, 0, "1", &kFull, "Aucition Error",
         Answer::Ok, false},
        {"thirty players, no thirty-first", 30, 1000, 1, 30, 0, "1", &kFull, "Aucition Error",
         Answer::Ok, false},
        {"no funds: never asked", 15, 0, 1, 2, 0, "5000", nullptr, nullptr, Answer::Ok, true},
        {"already at or below 0: not asked", 15, 10, 1, 2, 12, "5", nullptr, nullptr, Answer::Ok,
         true},
        {"short of this player, No", 15, 10, 1, 2, 7, "5", &kShortOfPlayer, "Warning", Answer::No,
         false},
        {"short of this player, Yes", 15, 10, 1, 2, 7, "5", &kShortOfPlayer, "Warning", Answer::Yes,
         true},
        {"13 of 15, 5 left, bid 5, No", 15, 200, 1, 13, 195, "5", &kShortOfRest, "Auction Error",
         Answer::No, false},
        {"13 of 15, 5 left, bid 5, Yes", 15, 200, 1, 13, 195, "5", &kShortOfRest, "Auction Error",
         Answer::Yes, true},
        {"13 of 15, 5 left, bid 4", 15, 200, 1, 13, 195, "4", nullptr, nullptr, Answer::Ok, true},
        {"below the minimum bid is accepted", 15, 200, 5, 0, 0, "0.50", nullptr, nullptr,
         Answer::Ok, true},
        {"negative bid refused", 15, 0, 0, 0, 0, "-0.01", nullptr, nullptr, Answer::Ok, false},
    };
    for (const FundsCase& c : cases) {
        AuctionFixture f;
        ASSERT_TRUE(f.SetUpAuction(4, c.max, c.funds, c.minBid)) << c.what;
        for (int n = 0; n < c.drafted; ++n) {
            // Team 1 takes slot n; the others' slots of those rounds stay empty.
            const int round = n / 4 + 1;
            const int pick = n % 4 + 1;
            f.league.Draft.SetDraft(round, pick, DraftRecord::Owner, 1);
            f.league.Draft.SetDraft(round, pick, DraftRecord::Player, 100 + n);
            // spent × 100 turns dollars into cents for the log's price field.
            f.league.Draft.SetDraft(round, pick, DraftRecord::Preassigned,
                                    n == 0 ? int32_t(c.spent * 100) : 0);
        }
        // Places the position after the last drafted slot, as a resumed auction expects.
        if (c.drafted > 0) {
            f.league.Draft.CurrentRound = int16_t(c.drafted / 4 + 1);
            f.league.Draft.CurrentPick = int16_t(c.drafted % 4 + 1);
        }
        if (c.drafted >= 30) {
            // The last slots are team 2's, so the auction is not over.
            f.league.Draft.CurrentRound = 30;
            f.league.Draft.CurrentPick = 3;
        }
        ASSERT_TRUE(f.league.PutRecord(19)) << c.what;
        const DraftRecord before = f.FileDraft();
        AuctionRun run(f.league, f.players, f.t.prompter);
        // Continue resumes from the stored position; no question is queued for it.
        ASSERT_EQ(run.Continue(), AuctionRun::Stage::Running) << c.what;
        const int64_t remaining = run.Teams()[0].Remaining;
        EXPECT_EQ(run.Teams()[0].Drafted, std::min(c.drafted, 30)) << c.what;
        if (c.question != nullptr) {
            f.t.prompter.Expect(*c.question, c.answer, QString::fromLatin1(c.title));
        } else if (QByteArray(c.bid).startsWith('-')) {
            f.t.prompter.Expect(QStringLiteral("Illegal bid amount!"), Answer::Ok,
                                QStringLiteral("Invalid Entry"));
        }
        EXPECT_EQ(run.Sell(2, 1, QString::fromLatin1(c.bid)), c.sold) << c.what;
        EXPECT_TRUE(f.t.prompter.Done()) << c.what << ": " << Failures(f);
        // The parsed cents times 100 give the funds units; a bid that fails to parse counts as 0.
        const int64_t price = int64_t(ParseBid(QString::fromLatin1(c.bid)).value_or(0)) * 100;
        if (c.sold) {
            EXPECT_EQ(run.Teams()[0].Remaining, remaining - price) << c.what;
            EXPECT_EQ(run.Teams()[0].Drafted, c.drafted + 1) << c.what;
        } else {
            // A refused sale leaves the stored record as it was before opening, and key 2 still
            // first for sale.
            EXPECT_EQ(f.FileDraft(), before) << c.what;
            EXPECT_EQ(run.Teams()[0].Remaining, remaining) << c.what;
            EXPECT_EQ(run.Available().front().Key, 2) << c.what;
        }
    }
}

TEST(AuctionRun, AfterACrashTheLastSaleStandsAndTheNextOneFollowsIt) {
    AuctionFixture f;
    ASSERT_TRUE(f.SetUpAuction(4, 3, 100, 1));
    {
        AuctionRun run(f.league, f.players, f.t.prompter);
        ASSERT_EQ(run.Open(), AuctionRun::Stage::Running);
        // The run is destroyed right after a sale, without suspending, as when the program ends at
        // this point.
        ASSERT_TRUE(run.Sell(7, 2, QStringLiteral("10")));
        // The program ends here without suspending.
    }
    // A new League over the same session reads everything back from the files.
    League reopened(f.t.session());
    ASSERT_TRUE(reopened.OpenTeamFile());
    f.t.prompter.Expect(kContinueAsk, Answer::Yes);
    AuctionRun run(reopened, f.players, f.t.prompter);
    ASSERT_EQ(run.Open(), AuctionRun::Stage::Running);
    // With no kept players the start is slot 1,1, so the stored sale there may be reversed.
    EXPECT_EQ(run.StartSlot(), PickPlace(1, 1));
    EXPECT_EQ(run.Current(), PickPlace(1, 2));
    EXPECT_TRUE(run.CanReverse());
    // $100 is 1000000 units; the $10 sale takes 100000.
    EXPECT_EQ(run.Teams()[1].Remaining, 900000);
    EXPECT_EQ(run.LastSaleText(), QStringLiteral("Last Pick: P07,A DAL RB   Drafted By: Bravo"));
    ASSERT_EQ(run.PriorSales().size(), 1U);
    // Prices are in cents: 1000 is $10.
    EXPECT_EQ(run.PriorSales().front().Price, 1000);

    // The new sale goes to 1,2, after the stored one, not over it.
    ASSERT_TRUE(run.Sell(8, 3, QStringLiteral("2")));
    const DraftRecord d = f.FileDraft();
    EXPECT_EQ(d.Draft(1, 1, DraftRecord::Player), 7);
    EXPECT_EQ(d.Draft(1, 2, DraftRecord::Player), 8);
    EXPECT_EQ(Stored(f), PickPlace(1, 3));

    // Two reversals undo both sales; a third has nothing left and returns false.
    f.t.prompter.Expect(kBackUp, Answer::Yes).Expect(kBackUp, Answer::Yes);
    EXPECT_TRUE(run.Reverse());
    EXPECT_TRUE(run.Reverse());
    EXPECT_FALSE(run.CanReverse());
    EXPECT_FALSE(run.Reverse());
    EXPECT_EQ(run.LastSaleText(), QString());
    EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);
}

TEST(AuctionRun, ResumeAfterKeptPlayersKeepsTheStartSlotApartFromThePosition) {
    AuctionFixture f;
    ASSERT_TRUE(f.SetUpAuction(4, 3, 100, 1));
    // Two kept players, then one sale.
    ASSERT_TRUE(f.WriteLog({{1, 2, -1}, {3, 3, -1}, {2, 4, 500}}));
    f.t.prompter.Expect(kContinueAsk, Answer::Yes);
    AuctionRun run(f.league, f.players, f.t.prompter);
    ASSERT_EQ(run.Open(), AuctionRun::Stage::Running);
    // The start follows the kept players at 1,3, while the position is after the sale, at 1,4.
    EXPECT_EQ(run.StartSlot(), PickPlace(1, 3));
    EXPECT_EQ(run.Current(), PickPlace(1, 4));
    ASSERT_TRUE(run.Sell(5, 4, QStringLiteral("1")));
    // Nothing of the log was overwritten.
    const DraftRecord d = f.FileDraft();
    EXPECT_EQ(d.Draft(1, 1, DraftRecord::Player), 2);
    EXPECT_EQ(d.Draft(1, 3, DraftRecord::Player), 4);
    EXPECT_EQ(d.Draft(1, 4, DraftRecord::Player), 5);
    // Four slots used in a four-team league move the position to 2,1.
    EXPECT_EQ(Stored(f), PickPlace(2, 1));
    EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);
}

TEST(AuctionRun, APositionOrLogThatDoesNotFitOpensNothing) {
    {
        // Sales in round 3, then the maximum lowered to 2.
        AuctionFixture f;
        ASSERT_TRUE(f.SetUpAuction(4, 3, 100, 1));
        // Nine sales run to slot 3,1, which a maximum of two players (eight slots) cannot hold.
        ASSERT_TRUE(f.WriteLog({{1, 2, 100},
                                {2, 3, 100},
                                {3, 4, 100},
                                {4, 5, 100},
                                {1, 6, 100},
                                {2, 7, 100},
                                {3, 8, 100},
                                {4, 9, 100},
                                {1, 10, 100}}));
        // Changed only on the League object the run is given.
        f.league.Options.AuctionMaxPlayers = 2;
        const DraftRecord before = f.FileDraft();
        f.t.prompter.Expect(QStringLiteral("The auction already holds sales that do not fit the "
                                           "league's number of teams and maximum number of "
                                           "players per team. Restore those settings, or reset "
                                           "the auction in the league options, before going on "
                                           "with it."));
        AuctionRun run(f.league, f.players, f.t.prompter);
        // The run stays closed and writes nothing.
        EXPECT_EQ(run.Open(), AuctionRun::Stage::Closed);
        EXPECT_EQ(f.FileDraft(), before);
        EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);
    }
    {
        // A maximum above 30 would index past the record; the restart of a
        // completed auction that then cannot open leaves it completed.
        AuctionFixture f;
        ASSERT_TRUE(f.SetUpAuction(4, 31, 100, 1));
        // Stores the completed marker in both fields.
        f.league.Draft.CurrentRound = DraftRecord::Completed;
        f.league.Draft.CurrentPick = DraftRecord::Completed;
        ASSERT_TRUE(f.league.PutRecord(19));
        f.t.prompter
            .Expect(QStringLiteral("It appears that you have already completed the draft for this "
                                   "league. Do you wish to restart the draft for this league?"),
                    Answer::Yes, QStringLiteral("Draft Completed"))
            .Expect(QStringLiteral("Maximum number of players per team is 30!"));
        AuctionRun run(f.league, f.players, f.t.prompter);
        // Yes to the restart, then the maximum check refuses, so the completed marker stays.
        EXPECT_EQ(run.Open(), AuctionRun::Stage::Closed);
        EXPECT_EQ(f.league.Draft.CurrentRound, DraftRecord::Completed);
        EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);
    }
    {
        // A position the options cleared, with nothing sold, is a start.
        AuctionFixture f;
        ASSERT_TRUE(f.SetUpAuction(4, 3, 100, 1));
        // Zeroed without being written; Open treats 0,0 with an empty log as a fresh start at 1,1.
        f.league.Draft.CurrentRound = 0;
        f.league.Draft.CurrentPick = 0;
        AuctionRun run(f.league, f.players, f.t.prompter);
        EXPECT_EQ(run.Open(), AuctionRun::Stage::Running);
        EXPECT_EQ(run.Current(), PickPlace(1, 1));
        EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);
    }
}

TEST(AuctionRun, CompletionBuildsEveryWeekFromTheLogWithKeptPlayersFirst) {
    AuctionFixture f;
    ASSERT_TRUE(f.SetUpAuction(4, 3, 100, 1));
    // With this set, completion fills the rollover fields checked at the end.
    f.league.Options.RolloverNewPlayers = -1;
    // Key 12 becomes a lineman, whom this league's lineup leaves off the list.
    f.league.Options.LineupMax[8] = 0;
    // Rewrites key 12 as a DL through the player file's update access.
    std::optional<PlayerRecord> lineman = f.players.ReadPlayerByKey(12);
    ASSERT_TRUE(lineman);
    lineman->Position = QStringLiteral("DL");
    f.players.Buffer = *lineman;
    ASSERT_EQ(f.players.PlayerAccess(UpdatePlayer), StatusDone);
    // Team 1 keeps the lineman and key 2; key 3 sits past its third slot.
    ASSERT_TRUE(f.Roster(1, {12, 2, 0, 3}));
    // Team 2 keeps a player deleted from the file.
    ASSERT_TRUE(f.Roster(2, {77}));
    // Only key 3 is named as not kept; key 77 on team 2 stays kept though it is absent from the
    // file.
    f.t.prompter.Expect(kKeepAsk, Answer::Yes)
        .Expect(QStringLiteral("A team keeps only the players of its first 3 roster slots. These "
                               "players were not kept and leave their rosters when the auction "
                               "is completed: P03,A (Alpha)"));
    AuctionRun run(f.league, f.players, f.t.prompter);
    ASSERT_EQ(run.Open(), AuctionRun::Stage::Running);
    // Twelve slots less three kept players: 12 and 2 for team 1, 77 for team 2.
    EXPECT_EQ(run.LeftText(), QStringLiteral("Number of players yet to be auctioned: 9"));
    EXPECT_EQ(run.Teams()[0].Drafted, 2);
    EXPECT_EQ(run.Teams()[1].Drafted, 1);
    // Only the listed kept player has a prior-sales row.
    ASSERT_EQ(run.PriorSales().size(), 1U);
    EXPECT_EQ(run.PriorSales().front().Player.Key, 2);
    EXPECT_EQ(run.Available().size(), 10U); // keys 3-11 and 13

    // Team 1 may buy one more, team 2 two, teams 3 and 4 three each.
    ASSERT_TRUE(run.Sell(13, 1, QStringLiteral("1")));
    f.t.prompter.Expect(kFull, Answer::Ok, QStringLiteral("Aucition Error"));
    EXPECT_FALSE(run.Sell(3, 1, QStringLiteral("1")));
    // The congratulation is queued ahead of the final sales; the eighth of them fills the last
    // slot.
    f.t.prompter.Expect(kCongrats);
    const std::pair<int, int> sales[] = {{4, 2}, {5, 3}, {6, 4},  {7, 2},
                                         {8, 3}, {9, 4}, {10, 3}, {11, 4}};
    for (const auto& [key, team] : sales) {
        ASSERT_TRUE(run.Sell(key, team, QStringLiteral("1"))) << key;
    }
    EXPECT_TRUE(run.Completed());
    EXPECT_EQ(run.CurrentStage(), AuctionRun::Stage::Closed);
    // Completion stores 99,99 as the position, after which the draft cannot start again.
    EXPECT_EQ(Stored(f), PickPlace(99, 99));
    EXPECT_FALSE(f.league.DraftCanStart());
    EXPECT_TRUE(f.t.prompter.Done()) << Failures(f);

    // Builds the expected 30-slot roster list: record keys in order, then empty texts.
    const auto keys = [](std::initializer_list<int> list) {
        QStringList out;
        for (const int k : list) {
            out << RecordKeyText(k);
        }
        while (out.size() < 30) {
            out << QString();
        }
        return out;
    };
    // Each roster holds its kept players first in roster order, then its purchases in sale order;
    // key 3 has left team 1.
    for (const int week : {1, 21}) {
        EXPECT_EQ(f.RosterKeys(1, week), keys({12, 2, 13})) << week;
        EXPECT_EQ(f.RosterKeys(2, week), keys({77, 4, 7})) << week;
        EXPECT_EQ(f.RosterKeys(3, week), keys({5, 8, 10})) << week;
        EXPECT_EQ(f.RosterKeys(4, week), keys({6, 9, 11})) << week;
    }
    TeamRecord team;
    ASSERT_TRUE(f.league.GetRecord(3, team));
    // With RolloverNewPlayers set, completion marks these rollover fields, checked here on team 3.
    EXPECT_EQ(team.Rosters[20][5].Rollover1, QStringLiteral("1"));
    EXPECT_EQ(team.Rosters[0][0].Rollover2, QStringLiteral("1"));
}

} // namespace
} // namespace kvl::test
