#include "league/league_options.h"
#include "league/team_record.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "support/batch_process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kvl {
namespace {

// Runs the real kvlbatch on a temporary program folder holding a 4-team
// league whose teams each roster one running back.
class StandingsBatchTest : public ::testing::Test {
protected:
    struct Run {
        int Exit = -1;
        QJsonObject Json;
        QString Err;
    };

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QByteArray bytes = EncodePlayerHeader(6);
        for (int key = 2; key <= 5; ++key) {
            PlayerRecord r;
            r.RecordKey = RecordKeyText(key);
            r.PlayerId = Fixed(QStringLiteral("0000%1").arg(key), 5);
            r.PlayerName = Fixed(QStringLiteral("Back,%1").arg(key), 20);
            r.NflTeam = Fixed("DAL", 3);
            r.Position = Fixed("RB", 2);
            bytes += EncodePlayerRecord(r);
        }
        QFile file(folder.filePath(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_EQ(Batch({"new-league", "--name", "Club", "--teams", "4"}).Exit, 0);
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

    Run Batch(const QStringList& args) {
        const test::BatchRun r =
            test::RunKvlbatch(QStringLiteral(KVLBATCH_PATH), folder.path(), home.path(), args);
        return Run{r.Exit, r.Json.toObject(), r.Err};
    }

    QByteArray TeamFile() {
        QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    void ChangeRecord(int n, const std::function<QByteArray(const QByteArray&)>& change) {
        const QByteArray bytes =
            TeamFile().mid((n - 1) * TeamFileRecordLength, TeamFileRecordLength);
        QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(qint64(n - 1) * TeamFileRecordLength);
        file.write(change(bytes));
    }

    void ChangeTeam(int n, const std::function<void(TeamRecord&)>& change) {
        ChangeRecord(n, [&](const QByteArray& bytes) {
            TeamRecord team = DecodeTeamRecord(bytes);
            change(team);
            return EncodeTeamRecord(team);
        });
    }

    void ChangeOptions(const std::function<void(LeagueOptions&)>& change) {
        ChangeRecord(OptionsRecordNumber, [&](const QByteArray& bytes) {
            LeagueOptions o = DecodeLeagueOptions(bytes);
            change(o);
            return EncodeLeagueOptions(o);
        });
    }

    QTemporaryDir folder;
    QTemporaryDir home;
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

} // namespace
} // namespace kvl
