/*
 * Exercises DraftRun in process, with the scripted prompter checking each message in order and the
 * ScriptedChooser answering panels. It also covers the round-editor functions and the pick clock.
 * RunSteps applies one action at a time and checks the clock position, the on-deck and last-pick
 * texts, the number of prior rows and the position the file holds. After each step every expected
 * prompt must have been used. The tests cover snake order, moving and skipping, reversal, the
 * end-of-draft question and the rosters written at completion. They also cover protected players,
 * resume limits, duplicate-player rules, trades and the player limit, stopping, opening warnings,
 * manual entry, round checks and timer ticks.
 */
#include "draft/draft_fixture.h"
#include "draft/draft_rounds.h"
#include "draft/pick_clock.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvl::test {
namespace {

const QString kFinal = QStringLiteral(
    "You are now at the end of your draft. You now have an opportunity to reverse the last pick "
    "made. Do you wish to go back to the previous pick (answering No will finalize your draft).");
const QString kCongrats = QStringLiteral("Congratulations! You have successfully completed your "
                                         "draft and all team rosters are now set up.");
const QString kReverseAsk =
    QStringLiteral("Are you sure you want to go back to the previous pick?");

// current is the in-memory clock and stored is the file's position. They differ after a skip:
// skipping 1.4 puts the clock at 2.1, while the file still holds 1.4.
struct Step {
    const char* what;
    std::function<void(DraftFixture&, DraftRun&)> act;
    PickPlace current;
    const char* onDeck;
    const char* lastPick;
    int priorRows;
    PickPlace stored; // the position the file holds afterwards
};

void Pick(DraftFixture&, DraftRun& run, int key) {
    EXPECT_TRUE(run.Pick(key)) << key;
}

// Done is checked after every step, so an expected prompt that was never shown fails at the step
// that should have shown it.
void RunSteps(DraftFixture& f, DraftRun& run, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        s.act(f, run);
        EXPECT_EQ(run.Current(), s.current) << s.what;
        EXPECT_EQ(run.OnDeckText(), QString::fromUtf8(s.onDeck)) << s.what;
        EXPECT_EQ(run.LastPickText(), QString::fromUtf8(s.lastPick)) << s.what;
        EXPECT_EQ(int(run.Prior().size()), s.priorRows) << s.what;
        const DraftRecord file = f.FileDraft();
        EXPECT_EQ(PickPlace(file.CurrentRound, file.CurrentPick), s.stored) << s.what;
        EXPECT_TRUE(f.t.prompter.Done())
            << s.what << ": " << f.t.prompter.Failures().join(u'\n').toStdString();
    }
}

TEST(DraftRun, ScriptedDraftWithSkipsReversalAndFinalize) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp());
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Open(), DraftRun::Stage::Drafting);
    // pick and skip return closures so the step table can hold actions as data.
    const auto pick = [](int key) {
        return [key](DraftFixture& fx, DraftRun& r) { Pick(fx, r, key); };
    };
    const auto skip = [](int choice) {
        return [choice](DraftFixture& fx, DraftRun& r) {
            // The choice is queued before SkipOwner reads it. As the step names show, 1 moves the
            // pick and 2 skips it.
            fx.chooser.choices.push_back(choice);
            r.SkipOwner(false);
        };
    };
    // Moving 1.3 swaps Cats & Dogs with Delta, so Delta picks at 1.3 and Cats & Dogs at 1.4, as
    // the owners checked at the end confirm. Reversing the skip brings back 1.4 and three prior
    // rows.
    RunSteps(f, run,
             {
                 {"pick 1.1",
                  pick(2),
                  {1, 2},
                  "On Deck: Cats & Dogs",
                  "Last Pick: P02,A DAL RB  Alpha ",
                  1,
                  {1, 2}},
                 {"pick 1.2",
                  pick(3),
                  {1, 3},
                  "On Deck: Delta",
                  "Last Pick: P03,A DAL RB  Bravo ",
                  2,
                  {1, 3}},
                 {"move 1.3",
                  skip(1),
                  {1, 3},
                  "On Deck: Cats & Dogs",
                  "Last Pick: P03,A DAL RB  Bravo ",
                  2,
                  {1, 3}},
                 {"pick 1.3",
                  pick(4),
                  {1, 4},
                  "On Deck: Delta",
                  "Last Pick: P04,A DAL RB  Delta ",
                  3,
                  {1, 4}},
                 // The snake turn: the skip moves the clock to round 2.
                 {"skip 1.4",
                  skip(2),
                  {2, 1},
                  "On Deck: Cats & Dogs",
                  "Last Pick: Pick Skipped - Cats & Dogs",
                  4,
                  {1, 4}},
                 {"reverse the skip",
                  [](DraftFixture& fx, DraftRun& r) {
                      // The reversal asks for confirmation under the title "Reverse Pick"; Reverse
                      // proceeds only on Yes.
                      fx.t.prompter.Expect(kReverseAsk, Answer::Yes,
                                           QStringLiteral("Reverse Pick"));
                      EXPECT_TRUE(r.Reverse());
                  },
                  {1, 4},
                  "On Deck: Delta",
                  "Last Pick: P04,A DAL RB  Delta ",
                  3,
                  {1, 4}},
                 {"pick 1.4",
                  pick(5),
                  {2, 1},
                  "On Deck: Cats & Dogs",
                  "Last Pick: P05,A DAL RB  Cats & Dogs ",
                  4,
                  {2, 1}},
             });
    // Keys 6 to 12 fill 2.1 to 2.4 and 3.1 to 3.3, leaving 3.4 as the last pick.
    for (int key = 6; key <= 12; ++key) {
        Pick(f, run, key);
    }
    EXPECT_EQ(run.Current(), PickPlace(3, 4));
    EXPECT_EQ(run.OnDeckText(), QStringLiteral("Last Pick of the Draft"));
    // Yes at the end reverses the last pick; No then finalizes.
    f.t.prompter.Expect(kFinal, Answer::Yes, QStringLiteral("Finalize Draft"));
    RunSteps(f, run,
             {{"last pick, then go back",
               pick(13),
               {3, 4},
               "Last Pick of the Draft",
               "Last Pick: P12,A DAL RB  Cats & Dogs ",
               11,
               {3, 4}}});
    // The end question offers No as its default button.
    EXPECT_EQ(f.t.prompter.Messages().back().DefaultButton, std::optional<Answer>(Answer::No));
    f.t.prompter.Expect(kFinal, Answer::No).Expect(kCongrats, Answer::Ok, QStringLiteral("Draft"));
    // The flag is cleared here so that the check below proves finalizing set it.
    f.t.session().DataChanged = false;
    EXPECT_TRUE(run.Pick(13));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
    EXPECT_EQ(run.CurrentStage(), DraftRun::Stage::Closed);
    EXPECT_TRUE(f.t.session().DataChanged);
    const DraftRecord file = f.FileDraft();
    // Finalizing writes 99 to both position fields.
    EXPECT_EQ(file.CurrentRound, 99);
    EXPECT_EQ(file.CurrentPick, 99);
    EXPECT_EQ(file.Draft(1, 3, DraftRecord::Owner), 4); // the moved pick
    EXPECT_EQ(file.Draft(1, 4, DraftRecord::Owner), 3);
    // Pick order gives Alpha 1.1 (2), 2.4 (9) and 3.1 (10); Bravo 1.2, 2.3, 3.2; Cats & Dogs 1.4,
    // 2.2, 3.3; Delta 1.3, 2.1, 3.4.
    const QStringList expected[] = {{"0002", "0009", "0010"},
                                    {"0003", "0008", "0011"},
                                    {"0005", "0007", "0012"},
                                    {"0004", "0006", "0013"}};
    for (int team = 1; team <= 4; ++team) {
        // Weeks 1 and 21, week indexes 0 and 20, hold the same three drafted players with slot 3
        // left empty.
        for (int week : {1, 21}) {
            const QStringList keys = f.RosterKeys(team, week);
            EXPECT_EQ(keys.mid(0, 3), expected[team - 1]) << team << " week " << week;
            EXPECT_TRUE(keys[3].trimmed().isEmpty()) << team;
        }
    }
}

TEST(DraftRun, SkippingTheLastPick) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp(4, 1));
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Open(), DraftRun::Stage::Drafting);
    // One round: picks 1.1 to 1.3 are made, and Delta is on the clock at 1.4, the last pick.
    for (int key = 2; key <= 4; ++key) {
        ASSERT_TRUE(run.Pick(key));
    }
    f.chooser.choices = {1, 2};
    f.t.prompter.Expect(
        QStringLiteral("This is the last pick of the draft, this pick can not be moved."),
        Answer::Ok, QStringLiteral("Draft"));
    // Choice 1 asks to move the last pick, which shows the refusal and leaves the clock at 1.4;
    // choice 2 is then used by the skip below.
    run.SkipOwner(false);
    EXPECT_EQ(run.Current(), PickPlace(1, 4));
    f.t.prompter.Expect(kFinal, Answer::No).Expect(kCongrats);
    run.SkipOwner(true);
    // The first call, with false, preselected 1; the second, with true, preselected 0.
    EXPECT_EQ(f.chooser.preselections, (std::vector<int>{1, 0}));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
    // A skipped pick is stored as player -1, and Delta's roster slot stays blank after completion.
    EXPECT_EQ(f.FileDraft().Draft(1, 4, DraftRecord::Player), -1);
    EXPECT_TRUE(f.RosterKeys(4)[0].trimmed().isEmpty());
    EXPECT_EQ(f.RosterKeys(3)[0], QStringLiteral("0004"));
}

// Protected players go into the first or last free picks of their team;
// completion keeps them, and the cap total counts them wherever they sit.
TEST(DraftRun, ProtectionFirstAndLast) {
    struct Case {
        bool first;
        PickPlace alphaPick; // where team 1's protected player lands
        PickPlace current;
    };
    // Protecting first puts key 7 at 1.1 and opens the clock at 1.2. Protecting last puts it at
    // Alpha's last pick, 3.1, and the clock stays at 1.1.
    for (const Case& c : {Case{true, {1, 1}, {1, 2}}, Case{false, {3, 1}, {1, 1}}}) {
        DraftFixture f;
        ASSERT_TRUE(f.SetUp());
        ASSERT_TRUE(f.Roster(1, {7}));
        // A cap of 150000 shows as $1,500.00; UseSalaryCap -1 switches the cap check on.
        f.league.Options.UseSalaryCap = -1;
        f.league.Options.SalaryCapAmount = 150000;
        f.t.prompter
            .Expect(QStringLiteral("There are players currently present on one or more fantasy "
                                   "teams. Should these players be protected and remain on the "
                                   "current fantasy team(s)?"),
                    Answer::Yes, QStringLiteral("Start Draft"))
            .Expect(QStringLiteral("You now have the option to assign these protected players to "
                                   "either the first picks of those teams, or to the last picks. "
                                   "Should these protected players be assigned to the first draft "
                                   "picks for the team? Answering No will assign the players to "
                                   "the ending draft picks."),
                    c.first ? Answer::Yes : Answer::No, QStringLiteral("Assign to Begin/End"));
        DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
        ASSERT_EQ(run.Open(), DraftRun::Stage::Drafting) << c.first;
        EXPECT_EQ(run.Current(), c.current) << c.first;
        EXPECT_EQ(f.league.Draft.Draft(c.alphaPick.Round, c.alphaPick.Pick, DraftRecord::Player),
                  7);
        EXPECT_EQ(run.Prior().size(), 1u);
        // The protected player's 100000 counts toward Alpha's total wherever he sits.
        EXPECT_EQ(run.SalaryTotal(1), 100000) << c.first;
        EXPECT_EQ(run.CapLine(1), QStringLiteral("Cap Limit: $1,500.00    Current Cap: $1,000.00 "
                                                 "   Under by $500.00"));
        const std::vector<AvailableRow> rows = run.Available();
        // A protected player is not offered among available rows.
        EXPECT_FALSE(std::any_of(rows.begin(), rows.end(),
                                 [](const AvailableRow& r) { return r.Player.Key == 7; }));
        // Only with protection last is Alpha on the clock at 1.1; key 2 adds 100000, making
        // 200000, which is $500.00 over the cap.
        if (!c.first) {
            // Team 1's second player would take it over the cap.
            f.t.prompter.Expect(QStringLiteral("Adding this player will put the team over the "
                                               "cap limit by $500.00\n\nDo you still want to add "
                                               "this player?"),
                                Answer::No, QStringLiteral("Salary Cap Violation"));
            EXPECT_FALSE(run.Pick(2));
            // Declining the cap warning leaves 1.1 without a player.
            EXPECT_EQ(f.league.Draft.Draft(1, 1, DraftRecord::Player), 0);
        }
        EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
    }
}

TEST(DraftRun, ResumeRefusalsAndRebuild) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp());
    // 3.4 is pre-assigned to key 13.
    f.league.Draft.SetDraft(3, 4, DraftRecord::Preassigned, -1);
    f.league.Draft.SetDraft(3, 4, DraftRecord::Player, 13);
    // The picks 1.1 to 2.2 get 2, 3, 4, -1 (1.4 skipped), 6 and 7; the stored position is 2.3.
    const int keys[] = {2, 3, 4, -1, 6, 7};
    for (int i = 0; i < 6; ++i) {
        f.league.Draft.SetDraft(1 + i / 4, 1 + i % 4, DraftRecord::Player, keys[i]);
    }
    f.league.Draft.CurrentRound = 2;
    f.league.Draft.CurrentPick = 3;
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Open(), DraftRun::Stage::Resume);
    struct Case {
        int round, pick;
        const char* message;
    };
    // In the stored round a resume pick may not be past the stored pick 3, so 2.4 is refused with
    // that limit in the message.
    const Case refusals[] = {
        {2, 4,
         "Can't resume draft at this pick for this round!.  Pick for this round must be less "
         "than or equal to 3"},
    };
    for (const Case& c : refusals) {
        f.t.prompter.Expect(QString::fromUtf8(c.message), Answer::Ok, QStringLiteral("Draft"));
        EXPECT_FALSE(run.Resume(c.round, c.pick));
    }
    // A round after the stored round 2 is refused without any message, since no prompt is
    // expected.
    EXPECT_FALSE(run.Resume(3, 1)); // past the stored round: the scroll bar never offers it
    // Resuming at 2.1 clears 2.1 onward in round 2. The rows left are the four round-1 picks plus
    // the pre-assigned 3.4, five in all, and the last one shown is Delta's skipped 1.4.
    ASSERT_TRUE(run.Resume(2, 1));
    EXPECT_EQ(run.Current(), PickPlace(2, 1));
    // Round 1 and the pre-assigned pick stay; round 2 from pick 1 is cleared.
    EXPECT_EQ(f.league.Draft.Draft(2, 2, DraftRecord::Player), 0);
    EXPECT_EQ(f.league.Draft.Draft(3, 4, DraftRecord::Player), 13);
    EXPECT_EQ(run.Prior().size(), 5u);
    EXPECT_EQ(run.LastPickText(), QStringLiteral("Last Pick: Draft Pick Skipped - Delta"));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();

    DraftFixture g;
    ASSERT_TRUE(g.SetUp());
    g.league.Draft.SetDraft(1, 2, DraftRecord::Preassigned, -1);
    g.league.Draft.SetDraft(1, 2, DraftRecord::Player, 5);
    g.league.Draft.CurrentRound = 1;
    g.league.Draft.CurrentPick = 3;
    DraftRun resumed(g.league, g.players, g.t.prompter, g.chooser);
    ASSERT_EQ(resumed.Open(), DraftRun::Stage::Resume);
    // A pre-assigned pick cannot be a resume point even though it lies before the stored 1.3.
    g.t.prompter.Expect(QStringLiteral("This round and pick is for a pre-assigned player. Can't "
                                       "resume draft at this pick for this round!."));
    EXPECT_FALSE(resumed.Resume(1, 2));
    EXPECT_TRUE(g.t.prompter.Done()) << g.t.prompter.Failures().join(u'\n').toStdString();
}

// Which rows stay listed, and marked, as teams take one player.
TEST(DraftRun, DuplicateRules) {
    struct Case {
        const char* what;
        int teams;
        int duplicates;
        int max;
        std::vector<int> takers; // teams taking key 2 in turn (by moving the clock)
        std::vector<bool> listedAfter;
        const char* refusal; // for the last taker, empty when allowed
    };
    const Case cases[] = {
        {"dup 0", 4, 0, 0, {1}, {false}, ""},
        {"dup 1 max 2", 4, 1, 2, {1, 2}, {true, false}, ""},
        {"dup 1 max 3", 4, 1, 3, {1, 2, 3}, {true, true, false}, ""},
        {"dup 1 stored 0", 4, 1, 0, {1, 2}, {true, false}, ""},
        {"dup 1 max 9 of 4", 4, 1, 9, {1, 2, 3, 4}, {true, true, true, false}, ""},
        {"dup 1 same team", 4, 1, 3, {1, 1}, {true, true}, "This player is already on this team!"},
        {"dup 2 of 10", 10, 2, 0, {2, 6}, {true, false}, ""},
        {"dup 2 same conference",
         10,
         2,
         0,
         {2, 4},
         {true, true},
         "This player is already on team Bravo!"},
        {"dup 2 of 7", 7, 2, 0, {3, 4}, {true, false}, ""},
    };
    for (const Case& c : cases) {
        DraftFixture f;
        ASSERT_TRUE(f.SetUp(c.teams, 2));
        f.league.Options.DuplicatePlayers = int16_t(c.duplicates);
        f.league.Options.DuplicateMax = int16_t(c.max);
        // Round 1 in the order the takers come, the other teams after them.
        std::vector<int> order;
        for (int t : c.takers) {
            if (std::find(order.begin(), order.end(), t) == order.end()) {
                order.push_back(t);
            }
        }
        for (int t = 1; t <= c.teams; ++t) {
            if (std::find(order.begin(), order.end(), t) == order.end()) {
                order.push_back(t);
            }
        }
        for (int i = 0; i < c.teams; ++i) {
            f.league.Draft.SetDraft(1, i + 1, DraftRecord::Owner, order[std::size_t(i)]);
        }
        // A team taking twice gets the first pick of round 2 as well.
        f.league.Draft.SetDraft(2, 1, DraftRecord::Owner, c.takers.back());
        DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
        ASSERT_EQ(run.Open(), DraftRun::Stage::Drafting) << c.what;
        for (std::size_t n = 0; n < c.takers.size(); ++n) {
            const bool last = n + 1 == c.takers.size();
            // For takers {1, 1} the clock sits at 1.2 after the first pick, so three moves with
            // choice 2 step it through 1.2, 1.3 and 1.4 to 2.1.
            if (last && c.takers.size() > 1 && c.takers[n] == c.takers[n - 1]) {
                // Move the clock to round 2 pick 1, which the same team owns.
                for (int p = run.Current().Pick; p <= c.teams; ++p) {
                    f.chooser.choices.push_back(2);
                    run.SkipOwner(false);
                }
            }
            ASSERT_EQ(run.OnClockTeam(), c.takers[n]) << c.what;
            // Only the last taker of a case can be refused; every earlier pick must succeed.
            const bool refused = last && *c.refusal;
            if (refused) {
                f.t.prompter.Expect(QString::fromUtf8(c.refusal), Answer::Ok,
                                    QStringLiteral("Duplicate Player"));
            }
            EXPECT_EQ(run.Pick(2), !refused) << c.what;
            const std::vector<AvailableRow> rows = run.Available();
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [](const AvailableRow& r) { return r.Player.Key == 2; });
            // listedAfter tells whether key 2 is still offered after that taker, and any row still
            // offered must carry the " *" mark.
            EXPECT_EQ(row != rows.end(), c.listedAfter[n]) << c.what << " after " << n;
            if (row != rows.end()) {
                EXPECT_EQ(row->ShownName(), QStringLiteral("P02,A *")) << c.what;
            }
        }
        // Reversing the last accepted pick lists him again, marked as before.
        if (!*c.refusal) {
            f.t.prompter.Expect(kReverseAsk, Answer::Yes);
            ASSERT_TRUE(run.Reverse()) << c.what;
            const std::vector<AvailableRow> rows = run.Available();
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [](const AvailableRow& r) { return r.Player.Key == 2; });
            ASSERT_NE(row, rows.end()) << c.what;
            // After the reversal the row is marked only when another team still holds the player,
            // which happens whenever there were two or more takers.
            EXPECT_EQ(row->Marked, c.takers.size() > 1) << c.what;
        }
        EXPECT_TRUE(f.t.prompter.Done())
            << c.what << f.t.prompter.Failures().join(u'\n').toStdString();
    }
}

TEST(DraftRun, TradesCheckThePlayerLimitAndRenameRows) {
    DraftFixture f;
    // With 30 rounds of 4, every team owns exactly 30 picks, the player limit.
    ASSERT_TRUE(f.SetUp(4, 30));
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Open(), DraftRun::Stage::Drafting);
    ASSERT_TRUE(run.Pick(2)); // Alpha's 1.1
    f.t.prompter.Expect(QStringLiteral("Please select a different team to trade with."), Answer::Ok,
                        QStringLiteral("Trade"));
    // A trade whose two teams are the same is refused before any pick is examined.
    EXPECT_FALSE(run.Trade(1, 1, {{1, 1}}, {}));
    f.t.prompter.Expect(QStringLiteral("There are no picks selected to be traded. Check picks to "
                                       "be traded before clicking Perform Trade."),
                        Answer::Ok, QStringLiteral("No Picks Selected"));
    EXPECT_FALSE(run.Trade(1, 2, {}, {}));
    // Team 2 owning 31 picks is refused.
    f.t.prompter.Expect(QStringLiteral("This transaction will cause Bravo to exceed the player "
                                       "limit of 30 by  1 player(s).\nThis trade can not be "
                                       "completed."),
                        Answer::Ok, QStringLiteral("Player Limit Exceeded"));
    // Giving 1.1 for nothing would leave Bravo 31 picks, 1 over the limit, so the trade is refused
    // and 1.1 stays Alpha's.
    EXPECT_FALSE(run.Trade(1, 2, {{1, 1}}, {}));
    EXPECT_EQ(f.league.Draft.Draft(1, 1, DraftRecord::Owner), 1);
    // Swapping 1.1 for 1.2 keeps both teams at 30. The row of the pick already made now names
    // Bravo, and the clock at 1.2 now belongs to Alpha.
    ASSERT_TRUE(run.Trade(1, 2, {{1, 1}}, {{1, 2}}));
    EXPECT_EQ(run.FantasyTeamOf(run.Prior().front()), QStringLiteral("Bravo"));
    EXPECT_EQ(run.OnClockTeam(), 1); // the pick on the clock changed hands
    // A trade-list row text holds round, pick and player name, here " 1   1  P02,A".
    EXPECT_EQ(run.TradeList(2).front().second, QStringLiteral(" 1   1  P02,A"));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
}

TEST(DraftRun, StopTestsCompletionFirstAndAtTheStartWritesNothing) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp());
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Open(), DraftRun::Stage::Drafting);
    // With no pick made, Stop asks nothing and writes nothing; the in-memory change is undone by
    // rereading the file.
    f.league.Draft.SetDraft(1, 1, DraftRecord::Player, 2); // in memory only
    EXPECT_TRUE(run.Stop());
    EXPECT_EQ(f.league.Draft.Draft(1, 1, DraftRecord::Player), 0); // read back

    DraftRun again(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(again.Open(), DraftRun::Stage::Drafting);
    ASSERT_TRUE(again.Pick(2));
    f.t.prompter.Expect(QStringLiteral("Your draft is not completed. Are you sure you wish to "
                                       "exit?"),
                        Answer::No, QStringLiteral("Draft"));
    // With a pick made, Stop asks first: No keeps the draft running and Yes stops with the file at
    // 1.2.
    EXPECT_FALSE(again.Stop());
    f.t.prompter.Expect(QStringLiteral("Your draft is not completed. Are you sure you wish to "
                                       "exit?"),
                        Answer::Yes);
    EXPECT_TRUE(again.Stop());
    EXPECT_EQ(f.FileDraft().CurrentPick, 2);
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
}

// Round 1 open, every other pick taken by protected players: the last open
// pick is (1,1), and finalizing there still completes the draft.
TEST(DraftRun, CompletionWhenOnlyTheFirstPickIsOpen) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp(4, 1));
    // Picks 1.2 to 1.4 are pre-assigned keys 3 to 5, so 1.1 is the only open pick.
    for (int p = 2; p <= 4; ++p) {
        f.league.Draft.SetDraft(1, p, DraftRecord::Preassigned, -1);
        f.league.Draft.SetDraft(1, p, DraftRecord::Player, p + 1);
    }
    f.league.Draft.CurrentRound = 1;
    f.league.Draft.CurrentPick = 2; // as a previous session left it
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Open(), DraftRun::Stage::Resume);
    ASSERT_TRUE(run.Resume(1, 1));
    f.t.prompter.Expect(kFinal, Answer::No).Expect(kCongrats);
    // Filling 1.1 reaches the end question straight away, and No finalizes.
    ASSERT_TRUE(run.Pick(2));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
    EXPECT_EQ(f.FileDraft().CurrentRound, 99);
    EXPECT_EQ(f.RosterKeys(1)[0], QStringLiteral("0002"));
    EXPECT_EQ(f.RosterKeys(2)[0], QStringLiteral("0003"));
}

TEST(DraftRun, OpeningMessages) {
    struct Case {
        const char* what;
        std::function<void(DraftFixture&)> arrange;
        const char* message;
        const char* title;
    };
    // Each case meets one warning answered No, after which Open returns Closed: an order hole at
    // 2.3, a completed record (99, 99) offering a restart, and three protected players per team
    // filling all twelve picks.
    const Case cases[] = {
        {"order missing",
         [](DraftFixture& f) { f.league.Draft.SetDraft(2, 3, DraftRecord::Owner, 0); },
         "Warning! Draft order information is missing (round 2 and pick 3)  Please correct this "
         "before continuing with the draft.",
         "Draft"},
        {"completed, No",
         [](DraftFixture& f) {
             f.league.Draft.CurrentRound = 99;
             f.league.Draft.CurrentPick = 99;
         },
         "It appears that you have already completed the draft for this league. Do you wish to "
         "restart the draft for this league?",
         "Draft Completed"},
        {"all pre-assigned",
         [](DraftFixture& f) {
             for (int t = 1; t <= 4; ++t) {
                 ASSERT_TRUE(f.Roster(t, {t + 1, t + 5, t + 9}));
             }
             f.t.prompter
                 .Expect(QStringLiteral("There are players currently present on one or "
                                        "more fantasy teams. Should these players be "
                                        "protected and remain on the current fantasy "
                                        "team(s)?"),
                         Answer::Yes)
                 .Expect(QStringLiteral("You now have the option to assign these protected "
                                        "players to either the first picks of those teams, or to "
                                        "the last picks. Should these protected players be "
                                        "assigned to the first draft picks for the team? "
                                        "Answering No will assign the players to the ending "
                                        "draft picks."),
                         Answer::Yes);
         },
         "Warning! All draft picks have been pre-assigned. There is no need to perform a draft!",
         "Draft"},
    };
    for (const Case& c : cases) {
        DraftFixture f;
        ASSERT_TRUE(f.SetUp());
        c.arrange(f);
        f.t.prompter.Expect(QString::fromUtf8(c.message), Answer::No, QString::fromUtf8(c.title));
        DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
        EXPECT_EQ(run.Open(), DraftRun::Stage::Closed) << c.what;
        EXPECT_TRUE(f.t.prompter.Done())
            << c.what << f.t.prompter.Failures().join(u'\n').toStdString();
    }
}

TEST(DraftRun, CompletionNeverWritesPastSlot30) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp(4, 1));
    // A record whose rounds gave team 1 every pick of 8 rounds of 4: 32.
    f.league.Options.DraftRounds = 8;
    // All 32 picks of 8 rounds go to team 1, with keys (r * 4 + p) % 11 + 2 in the range 2 to 12;
    // duplicates up to 4 let the repeats stand.
    for (int r = 1; r <= 8; ++r) {
        for (int p = 1; p <= 4; ++p) {
            f.league.Draft.SetDraft(r, p, DraftRecord::Owner, 1);
            f.league.Draft.SetDraft(r, p, DraftRecord::Player, (r * 4 + p) % 11 + 2);
        }
    }
    // 8.4 is left open, so resuming there and picking is the last pick.
    f.league.Draft.SetDraft(8, 4, DraftRecord::Player, 0);
    f.league.Draft.CurrentRound = 8;
    f.league.Draft.CurrentPick = 4;
    f.league.Options.DuplicatePlayers = 1;
    f.league.Options.DuplicateMax = 4;
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Open(), DraftRun::Stage::Resume);
    ASSERT_TRUE(run.Resume(8, 4));
    // Only 30 slots exist, so the last two picks, 8.3 ((32 + 3) % 11 + 2 = 4, P04,A) and 8.4 (key
    // 13), are reported as not placed.
    f.t.prompter.Expect(kFinal, Answer::No)
        .Expect(QStringLiteral("A roster holds at most 30 players. These players were not placed "
                               "on a roster: P04,A (Alpha), P13,A (Alpha)"),
                Answer::Ok, QStringLiteral("Draft"))
        .Expect(kCongrats);
    // Key 13 is held by no pick yet.
    ASSERT_TRUE(run.Pick(13));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
    const QStringList keys = f.RosterKeys(1);
    EXPECT_EQ(keys.size(), 30);
    // Slot 30 holds 8.2's key, (32 + 2) % 11 + 2 = 3.
    EXPECT_EQ(keys[29], RecordKeyText((8 * 4 + 2) % 11 + 2));
}

// Manual entry: every player of the name is checked, the record is new in
// every field, and a failed insert adds nobody.
TEST(DraftRun, ManualEntry) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp());
    // A second P03,A, now at another team: the first match is not the one.
    f.players.Buffer = PlayerRecord{};
    f.players.Buffer.PlayerName = Fixed(QStringLiteral("P03,A"), 20);
    f.players.Buffer.NflTeam = "NYG";
    f.players.Buffer.Position = "WR";
    ASSERT_EQ(f.players.PlayerAccess(AddPlayer), StatusDone);
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Open(), DraftRun::Stage::Drafting);
    struct Case {
        QString name, team, position;
        const char* message;
    };
    // Team and position texts carry the code before the hyphen. A name of only spaces counts as
    // missing, and a name, team and position matching an existing player is refused.
    const Case refused[] = {
        {"  ", "DAL-Dallas", "RB-Running Back", "Player name is required!"},
        {"P03,A", "NYG-New York", "WR-Wide Receiver",
         "There already is a player set up with the same name, NFL team code and position!"},
    };
    for (const Case& c : refused) {
        f.t.prompter.Expect(QString::fromUtf8(c.message), Answer::Ok, QStringLiteral("Draft"));
        EXPECT_EQ(run.ManualEntry(c.name, c.team, c.position), std::nullopt) << c.message;
    }
    const std::optional<int> key =
        run.ManualEntry(QStringLiteral("Newman,Averylongname123"), QStringLiteral("DAL-Dallas"),
                        QStringLiteral("QB-Quarterback"));
    ASSERT_TRUE(key.has_value());
    const std::optional<PlayerRecord> record = f.players.ReadRecordAt(*key);
    ASSERT_TRUE(record.has_value());
    // The name is cut to the 20-character field: "Newman,Averylongname123" keeps
    // "Newman,Averylongname".
    EXPECT_EQ(record->PlayerName.trimmed(), QStringLiteral("Newman,Averylongname"));
    EXPECT_EQ(record->Salary, 0);
    EXPECT_EQ(record->InjuredReserve, 0);
    const std::vector<AvailableRow> rows = run.Available();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [&](const AvailableRow& r) { return r.Player.Key == *key; }));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
}

// The team panel, the trade panel and the resume panel are the chooser's:
// a whole draft runs from a script.
TEST(DraftRun, TeamTradeAndResumeAskTheChooser) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp());
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Open(), DraftRun::Stage::Drafting);
    ASSERT_TRUE(run.Pick(2));

    const QString firstPrompt =
        QStringLiteral("Select first team that will be participating in this trade.");
    const QString secondPrompt =
        QStringLiteral("Select second team that will be participating in this trade.");
    // Alpha twice is refused and the second team asked again; in the panel,
    // an empty Perform Trade is refused, then 1.1 goes for 1.2.
    f.chooser.teams = {1, 1, 2};
    f.chooser.trade = [](DraftRun& r, int a, int b) {
        EXPECT_FALSE(r.Trade(a, b, {}, {}));
        EXPECT_TRUE(r.Trade(a, b, {{1, 1}}, {{1, 2}}));
    };
    f.t.prompter.Expect(QStringLiteral("Please select a different team to trade with."), Answer::Ok,
                        QStringLiteral("Trade"));
    f.t.prompter.Expect(QStringLiteral("There are no picks selected to be traded. Check picks to "
                                       "be traded before clicking Perform Trade."),
                        Answer::Ok, QStringLiteral("No Picks Selected"));
    EXPECT_TRUE(run.TradePicks());
    EXPECT_EQ(f.chooser.teamPrompts,
              (std::vector<QString>{firstPrompt, secondPrompt, secondPrompt}));
    EXPECT_EQ(f.chooser.tradePanels, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(f.league.Draft.Draft(1, 1, DraftRecord::Owner), 2);
    EXPECT_EQ(run.OnClockTeam(), 1); // the pick on the clock changed hands

    // Cancelling either team choice shows no trade panel.
    struct Cancel {
        std::deque<std::optional<int>> teams;
    };
    // Cancelling the first team, cancelling the second, and an empty queue all end without a
    // panel, so the panel count stays 1.
    const Cancel cancels[] = {{{std::nullopt}}, {{3, std::nullopt}}, {{}}};
    for (const Cancel& c : cancels) {
        f.chooser.teams = c.teams;
        EXPECT_FALSE(run.TradePicks());
    }
    EXPECT_EQ(f.chooser.tradePanels.size(), 1u);

    // View Team: a team of the league, or nothing.
    const std::pair<std::optional<int>, std::optional<int>> views[] = {
        {3, 3}, {std::nullopt, std::nullopt}, {5, std::nullopt}, {0, std::nullopt}};
    for (const auto& [answer, chosen] : views) {
        f.chooser.teams = {answer};
        EXPECT_EQ(run.ChooseTeamToView(), chosen);
    }
    EXPECT_EQ(f.chooser.teamPrompts.back(), QStringLiteral("Select team to be viewed."));

    f.t.prompter.Expect(QStringLiteral("Your draft is not completed. Are you sure you wish to "
                                       "exit?"),
                        Answer::Yes);
    // Stopping after the pick leaves the file at 1.2, the stored point both resume runs below
    // start from.
    ASSERT_TRUE(run.Stop());

    // The resume panel is asked again after a refusal; Cancel closes.
    DraftRun cancelled(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(cancelled.Open(), DraftRun::Stage::Resume);
    // Cancelling the resume panel returns false and closes the run.
    f.chooser.points = {std::nullopt};
    EXPECT_FALSE(cancelled.AskResume());
    EXPECT_EQ(cancelled.CurrentStage(), DraftRun::Stage::Closed);

    DraftRun resumed(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(resumed.Open(), DraftRun::Stage::Resume);
    f.chooser.storedPoints.clear();
    // 1.3 is past the stored 1.2 and refused with a message, then the panel is asked again and 1.2
    // is accepted. The chooser gets the stored point on both asks, and Alpha owns 1.2 after the
    // trade.
    f.chooser.points = {PickPlace{1, 3}, PickPlace{1, 2}};
    f.t.prompter.Expect(QStringLiteral("Can't resume draft at this pick for this round!.  Pick for "
                                       "this round must be less than or equal to 2"));
    EXPECT_TRUE(resumed.AskResume());
    EXPECT_EQ(f.chooser.storedPoints, (std::vector<PickPlace>{{1, 2}, {1, 2}}));
    EXPECT_EQ(resumed.Current(), (PickPlace{1, 2}));
    EXPECT_EQ(resumed.OnClockTeam(), 1);
    EXPECT_EQ(resumed.Prior().size(), 1u);
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
}

// A record whose last pick is made but not yet finalized (as a stop between
// the pick's write and the end-of-draft question leaves it): the draft
// stands at its end, the last pick itself is what reverses, and a stop
// completes the draft.
TEST(DraftRun, AtTheEndAStopCompletes) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp(4, 1));
    // Every pick is filled with keys 2 to 5 and the position stays at 1.4 without the completion
    // mark.
    for (int p = 1; p <= 4; ++p) {
        f.league.Draft.SetDraft(1, p, DraftRecord::Player, p + 1);
    }
    f.league.Draft.CurrentRound = 1;
    f.league.Draft.CurrentPick = 4;
    ASSERT_TRUE(f.league.PutRecord(19));
    {
        DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
        // Continue opens the run at its end without clearing 1.4, and a further pick is refused.
        ASSERT_EQ(run.Continue(), DraftRun::Stage::Drafting);
        EXPECT_TRUE(run.AtEnd());
        EXPECT_EQ(f.league.Draft.Draft(1, 4, DraftRecord::Player), 5); // not cleared
        EXPECT_EQ(run.OnDeckText(), QStringLiteral("Last Pick of the Draft"));
        EXPECT_EQ(run.LastPickText(), QStringLiteral("Last Pick: P05,A DAL RB  Delta "));
        EXPECT_FALSE(run.Pick(6));
        f.t.prompter.Expect(
            QStringLiteral("Are you sure you want to go back to the previous pick?"), Answer::Yes);
        // Reversing here clears 1.4 itself on disk and keeps 1.3.
        ASSERT_TRUE(run.Reverse());
        EXPECT_EQ(run.Current(), (PickPlace{1, 4}));
        EXPECT_EQ(f.FileDraft().Draft(1, 4, DraftRecord::Player), 0);
        EXPECT_EQ(f.FileDraft().Draft(1, 3, DraftRecord::Player), 4);
    }
    // The last pick is restored so the fresh run below again stands at the end; Stop then
    // completes with only the congratulation.
    f.league.Draft.SetDraft(1, 4, DraftRecord::Player, 5);
    ASSERT_TRUE(f.league.PutRecord(19));
    DraftRun run(f.league, f.players, f.t.prompter, f.chooser);
    ASSERT_EQ(run.Continue(), DraftRun::Stage::Drafting);
    f.t.prompter.Expect(kCongrats);
    EXPECT_TRUE(run.Stop());
    EXPECT_EQ(f.FileDraft().CurrentRound, DraftRecord::Completed);
    EXPECT_EQ(f.RosterKeys(4, 21).front(), QStringLiteral("0005"));
    EXPECT_EQ(f.RosterKeys(1).front(), QStringLiteral("0002"));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
}

TEST(DraftRounds, EditorRules) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp());
    DraftRecord& d = f.league.Draft;
    // Round 1 has no prior round to reverse; round 3 gets round 2's order reversed, so 3.1 becomes
    // 1.
    EXPECT_FALSE(ReversePriorRound(d, 4, 1));
    ASSERT_TRUE(ReversePriorRound(d, 4, 3));
    EXPECT_EQ(d.Draft(3, 1, DraftRecord::Owner), 1); // round 2 (4 3 2 1) reversed
    // Auto Calculate looks at round 1 even when another round is shown.
    ClearRound(d, 4, 1);
    f.t.prompter.Expect(QStringLiteral("Please enter all picks for the first round before "
                                       "selecting this option!"));
    EXPECT_FALSE(AutoCalculateRounds(d, 4, 3, f.t.prompter));
    for (int p = 1; p <= 4; ++p) {
        d.SetDraft(1, p, DraftRecord::Owner, 5 - p);
    }
    f.t.prompter.Expect(QStringLiteral("Do you wish to reverse the even rounds?"), Answer::Yes);
    // Round 1 is 4, 3, 2, 1; reversing even rounds makes 2.1 team 1 and 3.1 team 4.
    ASSERT_TRUE(AutoCalculateRounds(d, 4, 3, f.t.prompter));
    EXPECT_EQ(d.Draft(2, 1, DraftRecord::Owner), 1);
    EXPECT_EQ(d.Draft(3, 1, DraftRecord::Owner), 4);
    EXPECT_EQ(CheckDraftRounds(d, f.league, f.t.prompter), std::nullopt);
    // A missing owner makes the check warn and return the round, 2.
    d.SetDraft(2, 2, DraftRecord::Owner, 0);
    f.t.prompter.Expect(QStringLiteral("Warning - all picks for round 2 have not been entered!"));
    EXPECT_EQ(CheckDraftRounds(d, f.league, f.t.prompter), std::optional<int>(2));
    // Setting 2.2 to team 1 gives Alpha two picks in round 2; declining the warning again returns
    // round 2.
    d.SetDraft(2, 2, DraftRecord::Owner, 1);
    f.t.prompter.Expect(QStringLiteral("Warning - team(s) have duplicate picks for round 2 - ok?"),
                        Answer::No);
    EXPECT_EQ(CheckDraftRounds(d, f.league, f.t.prompter), std::optional<int>(2));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
}

TEST(DraftRounds, OkRefusesATeamWithMoreThan30Picks) {
    DraftFixture f;
    ASSERT_TRUE(f.SetUp(2, 16));
    DraftRecord& d = f.league.Draft;
    // Alpha owns 1.1 and both picks of rounds 2 to 16: 1 + 30 = 31 picks.
    for (int r = 1; r <= 16; ++r) {
        d.SetDraft(r, 1, DraftRecord::Owner, 1);
        d.SetDraft(r, 2, DraftRecord::Owner, r == 1 ? 2 : 1);
    }
    for (int r = 2; r <= 16; ++r) {
        // The duplicate warning for each of rounds 2 to 16 is accepted, so only the player-limit
        // refusal stops the check.
        f.t.prompter.Expect(QStringLiteral("Warning - team(s) have duplicate picks for round") +
                                Str(int64_t(r)) + QStringLiteral(" - ok?"),
                            Answer::Yes);
    }
    f.t.prompter.Expect(QStringLiteral("Alpha has 31 picks, more than the player limit of 30. "
                                       "Please correct the rounds before continuing."),
                        Answer::Ok, QStringLiteral("View/Modify Draft Rounds"));
    EXPECT_EQ(CheckDraftRounds(d, f.league, f.t.prompter), std::optional<int>(2));
    EXPECT_TRUE(f.t.prompter.Done()) << f.t.prompter.Failures().join(u'\n').toStdString();
}

TEST(PickClock, FakeTicks) {
    struct Case {
        int length;
        QString start;
        std::vector<PickClock::Event> events; // the events of the ticks until it stops
    };
    using E = PickClock::Event;
    // Each list holds one event per tick until the clock stops: a length of 0 shows the
    // placeholder and never runs, 12 gives a Whistle on tick 2 and Expired on tick 12, and 10
    // gives no Whistle.
    const Case cases[] = {
        {0, QStringLiteral("XX:XX:XX"), {}},
        {12,
         QStringLiteral("00:00:12"),
         {E::None, E::Whistle, E::None, E::None, E::None, E::None, E::None, E::None, E::None,
          E::None, E::None, E::Expired}},
        {10,
         QStringLiteral("00:00:10"),
         {E::None, E::None, E::None, E::None, E::None, E::None, E::None, E::None, E::None,
          E::Expired}},
    };
    for (const Case& c : cases) {
        PickClock clock(c.length);
        clock.Reset();
        EXPECT_EQ(clock.Text(), c.start) << c.length;
        EXPECT_EQ(clock.Running(), c.length > 0);
        std::vector<E> events;
        while (clock.Running()) {
            events.push_back(clock.Tick());
        }
        EXPECT_EQ(events, c.events) << c.length;
        // A stopped clock's Tick returns None, and Expired is true only for a clock that ran.
        EXPECT_EQ(clock.Tick(), E::None);
        EXPECT_EQ(clock.Expired(), c.length > 0);
    }
    PickClock clock(3725);
    clock.Reset();
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(clock.Text(), QStringLiteral("01:02:05"));
    EXPECT_EQ(clock.CurrentColour(), PickClock::Colour::Green);
    // After Toggle the caption offers "&Start Timer", and a tick leaves the seconds unchanged at
    // 3725.
    clock.Toggle();
    EXPECT_EQ(clock.ToggleCaption(), QStringLiteral("&Start Timer"));
    EXPECT_EQ(clock.Tick(), E::None);
    EXPECT_EQ(clock.SecondsLeft(), 3725);
    PickClock shortClock(21);
    shortClock.Reset();
    // From 21 seconds, one tick (20 left) turns the colour yellow and ten more (10 left) turn it
    // red.
    shortClock.Tick();
    EXPECT_EQ(shortClock.CurrentColour(), PickClock::Colour::Yellow);
    for (int i = 0; i < 10; ++i) {
        shortClock.Tick();
    }
    EXPECT_EQ(shortClock.CurrentColour(), PickClock::Colour::Red);
}

} // namespace
} // namespace kvl::test
