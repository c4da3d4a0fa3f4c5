/*
 * Drives a full three-round draft through kvlbatch commands and checks the JSON board each command
 * prints, its exit code, the raw draft record and the decoded team rosters. SetUp relies on the
 * shared fixture and adds a snake order and a draft record positioned at 1.1. Record reads raw
 * records from the team file, so tests can decode them or compare bytes before and after a refused
 * command. One test scripts the draft from start to finish. One seeds a fully picked record and
 * shows that draft-stop completes it. One checks that malformed arguments exit with code 2.
 */
#include "draft_batch_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// The real kvlbatch drafting three rounds in a four-team league (rounds
// 1 2 3 4, 4 3 2 1, 1 2 3 4) from keys 2..13; team 1 holds key 7 already.
class DraftBatchTest : public DraftBatchLeagueTest {
protected:
    void SetUp() override {
        MakeLeague(
            [](LeagueOptions& o) {
                o.DraftRounds = 3;
                o.DraftType = 0;
            },
            [](League& league) {
                for (int r = 1; r <= 3; ++r) {
                    for (int p = 1; p <= 4; ++p) {
                        // Round 2 gets owner 5 - p, so it runs 4, 3, 2, 1, while rounds 1 and 3
                        // run 1, 2, 3, 4.
                        league.Draft.SetDraft(r, p, DraftRecord::Owner, r == 2 ? 5 - p : p);
                    }
                }
                // The clock starts at 1.1 and record 19, the draft record, is written so the child
                // process reads this order.
                league.Draft.CurrentRound = 1;
                league.Draft.CurrentPick = 1;
                ASSERT_TRUE(league.PutRecord(19));
            });
    }
    BatchRun Draft(const QString& command, const QStringList& more = {},
                   const QString& answer = {}) {
        return Command(command, more, answer);
    }

    // Record n sits at byte offset (n - 1) * TeamFileRecordLength; record 19 is the draft record
    // and records 1 to 4 are the teams.
    QByteArray Record(int n) {
        QFile f(folder + "/KVLTEAM.DAT");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        f.seek(qint64(n - 1) * TeamFileRecordLength);
        return f.read(TeamFileRecordLength);
    }
};

// Trace: protecting first puts team 1's key 7 at 1.1, so the clock opens at 1.2. Key 7 is then
// refused with exit 1. --move gives 1.3 to Team4 and 1.4 to Team3. A name match ignores case
// ("p03,a"). --skip at 1.4 moves the clock to 2.1. Reverse answered --no exits 1, while --yes goes
// back to 1.4. The trade swaps Team4's 2.1 with Team1's 3.1.
TEST_F(DraftBatchTest, ScriptedDraftToTheRosters) {
    struct Step {
        QString command;
        QStringList args;
        QString answer;
        int exit;
        int round, pick; // on the clock afterwards
        QString onDeck;
        QString lastPick;
    };
    const Step steps[] = {
        {"draft-start", {"--protect", "first"}, "", 0, 1, 2, "On Deck: Team3", ""},
        {"draft-pick",
         {"--key", "2"},
         "",
         0,
         1,
         3,
         "On Deck: Team4",
         "Last Pick: P02,A DAL RB  Team2 "},
        {"draft-pick",
         {"--key", "7"},
         "",
         1,
         1,
         3,
         "On Deck: Team4",
         "Last Pick: P02,A DAL RB  Team2 "},
        {"draft-skip",
         {"--move"},
         "",
         0,
         1,
         3,
         "On Deck: Team3",
         "Last Pick: P02,A DAL RB  Team2 "},
        {"draft-pick",
         {"--name", "p03,a"},
         "",
         0,
         1,
         4,
         "On Deck: Team4",
         "Last Pick: P03,A DAL RB  Team4 "},
        {"draft-skip",
         {"--skip"},
         "",
         0,
         2,
         1,
         "On Deck: Team3",
         "Last Pick: Pick Skipped - Team3"},
        {"draft-reverse",
         {},
         "--no",
         1,
         2,
         1,
         "On Deck: Team3",
         "Last Pick: Draft Pick Skipped - Team3"},
        {"draft-reverse",
         {},
         "--yes",
         0,
         1,
         4,
         "On Deck: Team4",
         "Last Pick: P03,A DAL RB  Team4 "},
        {"draft-pick",
         {"--key", "4"},
         "",
         0,
         2,
         1,
         "On Deck: Team3",
         "Last Pick: P04,A DAL RB  Team3 "},
        {"draft-trade",
         {"--teams", "4,1", "--picks", "2.1,3.1"},
         "",
         0,
         2,
         1,
         "On Deck: Team3",
         "Last Pick: P04,A DAL RB  Team3 "},
        {"draft-stop", {}, "--yes", 0, 0, 0, "", ""},
        {"draft-resume", {"--round", "1", "--pick", "4"}, "", 0, 1, 4, "On Deck: Team1", ""},
    };
    // Each step's exit code must match exactly; ASSERT stops the script at the first wrong step,
    // since later steps depend on the board it leaves.
    for (const Step& s : steps) {
        const BatchRun r = Draft(s.command, s.args, s.answer);
        const QString what = s.command + u' ' + s.args.join(u' ');
        ASSERT_EQ(r.Exit, s.exit) << what.toStdString() << r.Err.toStdString();
        const QJsonObject board = r.Json.toObject();
        // A round of 0 marks a step whose board is not checked; only draft-stop uses it.
        if (s.round == 0) {
            continue;
        }
        EXPECT_EQ(board.value("round").toInt(), s.round) << what.toStdString();
        EXPECT_EQ(board.value("pick").toInt(), s.pick) << what.toStdString();
        EXPECT_EQ(board.value("onDeck").toString(), s.onDeck) << what.toStdString();
        // After a resume the last-pick text is not compared; after the reverse answered --no it
        // reads "Draft Pick Skipped", unlike the "Pick Skipped" text printed right after the skip.
        if (s.command != u"draft-resume") {
            // kvlbatch trims the texts it prints.
            EXPECT_EQ(board.value("lastPick").toString(), s.lastPick.trimmed())
                << what.toStdString();
        }
    }
    const QJsonObject board = Draft(QStringLiteral("draft-board")).Json.toObject();
    EXPECT_EQ(board.value("state").toString(), QStringLiteral("in progress"));
    // Resumed at 1.4: the picks from there on are open again.
    const QJsonArray picks = board.value("picks").toArray();
    // The picks array is flat across rounds: index (round - 1) * 4 + pick - 1. Index 3 is 1.4,
    // reopened by the resume. Index 0 holds the protected key 7 with preassigned -1, and index 4
    // is 2.1, which the trade gave to team 1.
    EXPECT_EQ(picks.at(3).toObject().value("player").toInt(), 0);
    EXPECT_EQ(picks.at(0).toObject().value("player").toInt(), 7);
    EXPECT_EQ(picks.at(0).toObject().value("preassigned").toInt(), -1);
    EXPECT_EQ(picks.at(4).toObject().value("owner").toInt(), 1); // traded 2.1

    // Eight picks fill 1.4, 2.1 to 2.4 and 3.1 to 3.3, so key 13 below falls on 3.4, the last
    // pick.
    for (int key : {4, 5, 6, 8, 9, 10, 11, 12}) {
        ASSERT_EQ(Draft(QStringLiteral("draft-pick"), {"--key", QString::number(key)}).Exit, 0)
            << key;
    }
    // The last pick meets the end-of-draft question: unanswered, nothing changes.
    const QByteArray before = Record(19);
    const BatchRun unanswered = Draft(QStringLiteral("draft-pick"), {"--key", "13"});
    // Without an answer flag the end-of-draft question leaves the program with exit 3, and the
    // draft record's bytes must stay identical.
    EXPECT_EQ(unanswered.Exit, 3);
    EXPECT_EQ(Record(19), before);
    // --no declines going back, which finalizes the draft and prints the congratulation on stderr.
    const BatchRun last = Draft(QStringLiteral("draft-pick"), {"--key", "13"}, "--no");
    ASSERT_EQ(last.Exit, 0) << last.Err.toStdString();
    EXPECT_TRUE(last.Err.contains("Congratulations!")) << last.Err.toStdString();
    EXPECT_EQ(last.Json.toObject().value("state").toString(), QStringLiteral("completed"));
    // Team 1: its protected player, then the traded 2.1 and its own 2.4.
    const TeamRecord one = DecodeTeamRecord(Record(1));
    EXPECT_EQ(one.Rosters[0][0].RecordKey, QStringLiteral("0007"));
    EXPECT_EQ(one.Rosters[20][1].RecordKey, QStringLiteral("0005"));
    EXPECT_EQ(one.Rosters[20][2].RecordKey, QStringLiteral("0009"));
    // Once the draft is completed any further pick is refused with exit 1.
    EXPECT_EQ(Draft(QStringLiteral("draft-pick"), {"--key", "2"}).Exit, 1);
}

// Every pick made, the record still on the last pick: draft-stop completes
// the draft and writes the rosters; a pick there is refused.
TEST_F(DraftBatchTest, StopAtTheEndCompletes) {
    {
        // The record is edited in place: every pick gets a player, and the position stays on 3.4
        // without being marked completed.
        DraftRecord draft = DecodeDraftRecord(Record(19));
        for (int r = 1; r <= 3; ++r) {
            for (int p = 1; p <= 4; ++p) {
                // Keys run in pick order: 1.1 gets 2 and 3.4 gets 2 + 8 + 3 = 13.
                draft.SetDraft(r, p, DraftRecord::Player, 2 + (r - 1) * 4 + (p - 1));
            }
        }
        draft.CurrentRound = 3;
        draft.CurrentPick = 4;
        QFile f(folder + "/KVLTEAM.DAT");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Offset 18 records is record 19, the draft record.
        ASSERT_TRUE(f.seek(qint64(18) * TeamFileRecordLength));
        const QByteArray bytes = EncodeDraftRecord(draft);
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const QJsonObject board = Draft(QStringLiteral("draft-board")).Json.toObject();
    EXPECT_EQ(board.value("onDeck").toString(), QStringLiteral("Last Pick of the Draft"));
    EXPECT_EQ(board.value("lastPick").toString(), QStringLiteral("Last Pick: P13,A DAL RB  Team4"));
    const QByteArray before = Record(19);
    // A pick at the already filled last pick is refused with exit 1 and leaves the record
    // unchanged.
    EXPECT_EQ(Draft(QStringLiteral("draft-pick"), {"--key", "2"}).Exit, 1);
    EXPECT_EQ(Record(19), before);

    const BatchRun stop = Draft(QStringLiteral("draft-stop"));
    ASSERT_EQ(stop.Exit, 0) << stop.Err.toStdString();
    EXPECT_TRUE(stop.Err.contains("Congratulations!")) << stop.Err.toStdString();
    EXPECT_EQ(stop.Json.toObject().value("state").toString(), QStringLiteral("completed"));
    const DraftRecord draft = DecodeDraftRecord(Record(19));
    EXPECT_EQ(draft.CurrentRound, DraftRecord::Completed);
    EXPECT_EQ(draft.CurrentPick, DraftRecord::Completed);
    // Team 1 picks 1.1, 2.4 and 3.1; its old roster player is gone.
    const TeamRecord one = DecodeTeamRecord(Record(1));
    for (const int week : {0, 20}) {
        // Team 1 owns 1.1 (key 2), 2.4 (key 2 + 4 + 3 = 9) and 3.1 (key 10). No protection was
        // chosen, so the key 7 the fixture placed is replaced and slot 3 is empty in both weeks
        // checked.
        EXPECT_EQ(one.Rosters[std::size_t(week)][0].RecordKey, QStringLiteral("0002"));
        EXPECT_EQ(one.Rosters[std::size_t(week)][1].RecordKey, QStringLiteral("0009"));
        EXPECT_EQ(one.Rosters[std::size_t(week)][2].RecordKey, QStringLiteral("0010"));
        EXPECT_TRUE(one.Rosters[std::size_t(week)][3].IsEmpty());
    }
}

// Exit 2 in each case: a pick with neither --key nor --name, or with both; a skip with neither
// --move nor --skip; an unknown --protect value; a trade naming one team; a pick written with "-"
// instead of ".".
TEST_F(DraftBatchTest, UsageErrors) {
    const QStringList cases[] = {
        {"draft-pick", "--league", "1"},
        {"draft-pick", "--league", "1", "--key", "2", "--name", "x"},
        {"draft-skip", "--league", "1"},
        {"draft-start", "--league", "1", "--protect", "middle"},
        {"draft-trade", "--league", "1", "--teams", "1", "--picks", "1.1"},
        {"draft-trade", "--league", "1", "--teams", "1,2", "--picks", "1-1"},
    };
    for (const QStringList& args : cases) {
        EXPECT_EQ(Batch(args).Exit, 2) << args.join(u' ').toStdString();
    }
}

} // namespace
} // namespace kvl::test
