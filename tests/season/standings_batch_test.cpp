#include "support/batch_league_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace kvl {
namespace {

// Runs the real kvlbatch on a temporary program folder holding a 4-team
// league whose teams each roster one running back.
class StandingsBatchTest : public test::BatchLeagueTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QList<PlayerRecord> records;
        for (int key = 2; key <= 5; ++key) {
            records << Player(key, QStringLiteral("Back,%1").arg(key), "DAL", "RB");
        }
        WritePlayers(records);
        NewLeague(4);
        // One starting back, no reserves.
        ChangeOptions([](LeagueOptions& o) {
            o.LineupMin.fill(0);
            o.LineupMax.fill(0);
            o.LineupMin[1] = 1;
            o.LineupMax[1] = 1;
            o.StarterTotal = 1;
            o.Reserves = 0;
            o.TieBreaker = 3;
        });
        for (int t = 1; t <= 4; ++t) {
            ChangeTeam(t, [t](TeamRecord& team) {
                RosterSlot& slot = team.Rosters[0][0];
                slot.RecordKey = RecordKeyText(t + 1);
                slot.Lineup1 = QStringLiteral("S");
            });
        }
    }
};

TEST_F(StandingsBatchTest, UpdateStopsCleanlyThenUpdatesAndTheStandingsFollow) {
    // No schedule yet: the run stops and the team file stays as it was.
    QByteArray before = TeamFile();
    Run run = Batch({"--yes", "update-standings", "--league", "DATA001"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Json["result"].toString(), "stopped");
    EXPECT_TRUE(run.Err.contains("Warning - schedule is not complete")) << run.Err.toStdString();
    EXPECT_EQ(TeamFile(), before);

    ASSERT_EQ(Batch({"schedule", "--league", "DATA001", "--week", "1", "--set", "1-2,3-4"}).Exit,
              0);
    // No statistics at all: every NFL team is missing, and --no declines.
    before = TeamFile();
    run = Batch({"--no", "update-standings", "--league", "DATA001"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("did not have any scores reported")) << run.Err.toStdString();
    EXPECT_EQ(TeamFile(), before);

    // Another league's week: the multi-league loop leaves the league alone.
    run = Batch({"--yes", "update-standings", "--leagues", "DATA001", "--week", "5"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("Warning - the current week for this league does not match the "
                                 "processing week! This league will not be updated!"))
        << run.Err.toStdString();
    EXPECT_EQ(TeamFile(), before);

    run = Batch({"--yes", "update-standings", "--leagues", "DATA001"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["processed"].toInt(), 1);
    EXPECT_TRUE(run.Err.contains("All selected leagues have been processed for the current week."));
    const TeamRecord team1 = DecodeTeamRecord(TeamFile().left(TeamFileRecordLength));
    EXPECT_EQ(team1.Games1[0].Result, "T");
    EXPECT_EQ(team1.Rosters[1][0].RecordKey, RecordKeyText(2));
    QFile data(folder.filePath(PlayerFileName));
    QFile backup(folder.filePath("NFLROSTR.BKP"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), data.readAll());

    run = Batch({"standings", "--league", "DATA001"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["throughWeek"].toInt(), 1);
    const QJsonArray teams = run.Json["teams"].toArray();
    ASSERT_EQ(teams.size(), 4);
    // All tied 0-0: reverse alphabetical order of the names.
    EXPECT_EQ(teams[0].toObject()["name"].toString(), "Team # 4");
    EXPECT_EQ(teams[0].toObject()["ties"].toInt(), 1);
    EXPECT_EQ(teams[0].toObject()["percentage"].toInt(), 500);
    EXPECT_EQ(teams[3].toObject()["team"].toInt(), 1);

    EXPECT_EQ(Batch({"update-standings"}).Exit, 2);
    EXPECT_EQ(Batch({"standings", "--league", "DATA001", "--week", "x"}).Exit, 2);
}

// kvlbatch ended in the middle of Update Standings, at every record write in
// turn (the test seam ends the process there, as a kill would): the next
// command that opens the league puts the team file back, says so once, and
// a later run updates the league exactly as an uninterrupted run does.
TEST_F(StandingsBatchTest, AnUpdateEndedAtAnyWriteIsUndoneWhenTheLeagueOpens) {
    ASSERT_EQ(Batch({"schedule", "--league", "DATA001", "--week", "1", "--set", "1-2,3-4"}).Exit,
              0);
    const QByteArray before = TeamFile();
    ASSERT_EQ(Batch({"--yes", "update-standings", "--league", "DATA001"}).Exit, 0);
    const QByteArray updated = TeamFile();
    const auto putBack = [&] {
        QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    };
    const QString journal = folder.filePath("DATA001/KVLTEAM.DAT-journal");
    int undone = 0;
    for (int nth = 1; nth <= 40; ++nth) {
        putBack();
        qputenv("KORVELLA_TEST_CRASH_AT_WRITE", QByteArray::number(nth));
        const Run run = Batch({"--yes", "update-standings", "--league", "DATA001"});
        qunsetenv("KORVELLA_TEST_CRASH_AT_WRITE");
        if (run.Exit == 0) {
            break; // past the last write: nothing was interrupted
        }
        ASSERT_EQ(run.Exit, 86) << nth << run.Err.toStdString();
        // No journal: the stop came while the journal itself was written,
        // or after the commit (the player file's backup copy follows it).
        const bool journaled = QFileInfo::exists(journal);
        const Run open = Batch({"standings", "--league", "DATA001"});
        EXPECT_EQ(open.Exit, 0) << nth;
        EXPECT_EQ(open.Err.count("The last change to this league was interrupted before it "
                                 "finished. The league has been put back as it was before that "
                                 "change."),
                  journaled ? 1 : 0)
            << nth << open.Err.toStdString();
        const QByteArray now = TeamFile();
        EXPECT_TRUE(now == before || (now == updated && !journaled)) << nth;
        EXPECT_FALSE(QFileInfo::exists(journal)) << nth;
        undone += now == before ? 1 : 0;
    }
    // The journal, four team records, then the league's options, schedule
    // and draft.
    EXPECT_EQ(undone, 8);
    EXPECT_EQ(TeamFile(), updated);
}

// kvlbatch killed (SIGKILL) at seeded random moments of an update: the
// next command that opens the league finds the team file as it was before
// the update or as the update leaves it, and an update run again after an
// undone one leaves the same bytes as an uninterrupted run.
TEST_F(StandingsBatchTest, AnUpdateKilledAtRandomMomentsLeavesTheLeagueWhole) {
    ASSERT_EQ(Batch({"schedule", "--league", "DATA001", "--week", "1", "--set", "1-2,3-4"}).Exit,
              0);
    const QByteArray before = TeamFile();
    const QStringList update{"--yes", "update-standings", "--league", "DATA001"};
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Batch(update).Exit, 0);
    const qint64 cleanMicroseconds = clock.nsecsElapsed() / 1000;
    const QByteArray updated = TeamFile();
    ASSERT_NE(updated, before);
    const QString journal = folder.filePath("DATA001/KVLTEAM.DAT-journal");

    // Most of a run is starting up. Every other kill falls at a random
    // moment of the run's second half or a little past its end; the others
    // a random few microseconds after the journal appears, inside the writes.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<qint64> delay(cleanMicroseconds / 2, cleanMicroseconds * 11 / 10);
    std::uniform_int_distribution<int> afterJournal(0, 3000);
    int interrupted = 0;
    for (int attempt = 1; attempt <= 12; ++attempt) {
        {
            QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(before), before.size());
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(KVLBATCH_PATH), QStringList{"--folder", folder.path()} + update);
        ASSERT_TRUE(child.waitForStarted()) << attempt;
        if (attempt % 2 == 1) {
            ::usleep(useconds_t(delay(random)));
        } else {
            // Until the journal is there, or the child has ended without one
            // being seen.
            const auto running = [&] {
                siginfo_t info{};
                return ::waitid(P_PID, id_t(child.processId()), &info,
                                WEXITED | WNOHANG | WNOWAIT) == 0 &&
                       info.si_pid == 0;
            };
            while (!QFileInfo::exists(journal) && running()) {
            }
            ::usleep(useconds_t(afterJournal(random)));
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished()) << attempt;

        interrupted += QFileInfo::exists(journal) ? 1 : 0;
        const Run open = Batch({"standings", "--league", "DATA001"});
        EXPECT_EQ(open.Exit, 0) << attempt << open.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(journal)) << attempt;
        const QByteArray now = TeamFile();
        EXPECT_TRUE(now == before || now == updated) << attempt;
        if (now == before) {
            ASSERT_EQ(Batch(update).Exit, 0) << attempt;
            EXPECT_EQ(TeamFile(), updated) << attempt;
        }
    }
    // How many kills fell inside the update's writes (left its journal).
    RecordProperty("interrupted", interrupted);
}

} // namespace
} // namespace kvl
