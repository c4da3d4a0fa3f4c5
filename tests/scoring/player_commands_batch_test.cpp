/*
 * Drives the batch commands edit-player, add-player and delete-player against a folder set up by
 * BatchLeagueTest. SetUp writes two DAL receivers at records 2 and 3, the DAL WR unit at 4 and the
 * DAL defence at 5, with all weeks cleared. Each test checks a run's exit code and error text.
 * Results are read back from the raw player-file bytes, which shows what reached the disk.
 */
#include "scoring/player_maintenance.h"
#include "support/batch_league_fixture.h"

#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

class PlayerCommandsTest : public BatchLeagueTest {
protected:
    // Takes the record by value and clears every week from 1 to PlayerWeeks on that copy.
    static PlayerRecord Cleared(PlayerRecord r) {
        for (int w = 1; w <= PlayerWeeks; ++w) {
            ClearNFLWeek(r, w);
        }
        return r;
    }

    void SetUp() override {
        PlayerRecord unit = Cleared(Player(4, "WR Team - DAL", "DAL", "WR"));
        unit.PlayerId = QStringLiteral("WRDAL");
        PlayerRecord defence = Cleared(Player(5, "DT Team - DAL", "DAL", "DT"));
        defence.PlayerId = QStringLiteral("DTDAL");
        WritePlayers({Cleared(Player(2, "Hill,Ty", "DAL", "WR")),
                      Cleared(Player(3, "Lamb,Ce", "DAL", "WR")), unit, defence});
    }

    QByteArray PlayerFileBytes() {
        QFile file(folder.filePath(PlayerFileName));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The record with key k starts at (k - 1) * PlayerRecordLength, so key 2 is the second
    // fixed-length slot.
    PlayerRecord Record(int key) {
        return DecodePlayerRecord(
            PlayerFileBytes().mid((key - 1) * PlayerRecordLength, PlayerRecordLength));
    }
};

TEST_F(PlayerCommandsTest, EditPlayerKeepsTheBoxRulesAndReTotalsTheUnit) {
    // Stat6 keeps -4 with a warning, while Stat5 is held at 0. The plays "r12,xt5" are stored as
    // "R012XT05", and the WR unit in record 4 takes the 40 of Stat8.
    Run run = Batch({"edit-player", "0002", "--week", "3", "--set", "Stat6=-4", "--set", "Stat5=-4",
                     "--set", "Stat8=40", "--plays", "r12,xt5"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QString::fromLatin1(kNegativeStatWarning)));
    const WeekStats week = Record(2).Week(3);
    EXPECT_EQ(week.Stat(6), -4);
    EXPECT_EQ(week.Stat(5), 0);
    EXPECT_EQ(week.ScoringPlays.left(8), QStringLiteral("R012XT05"));
    EXPECT_EQ(Record(4).Week(3).Stat(8), 40);

    // Refusals change nothing.
    const QByteArray before = PlayerFileBytes();
    // Each refused run must exit 1 and leave the bytes as they were. The last one asks for an id
    // already in use, so its message is the one left in run.Err.
    for (const QStringList& args :
         {QStringList{"edit-player", "2", "--week", "3", "--set", "Stat8=40000"},
          QStringList{"edit-player", "2", "--week", "3", "--plays", "R012,Z010"},
          QStringList{"edit-player", "2", "--salary", "12x"},
          QStringList{"edit-player", "2", "--id", "00003"}}) {
        run = Batch(args);
        EXPECT_EQ(run.Exit, 1) << args.join(' ').toStdString();
        EXPECT_EQ(PlayerFileBytes(), before) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(run.Err.contains(QString::fromLatin1(IdTakenMessage)));

    // "0.29" is stored as 29 hundredths, and moving the player to NYG takes his 40 out of the DAL
    // unit's week 3.
    run = Batch({"edit-player", "2", "--salary", "0.29", "--team", "NYG"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(Record(2).Salary, 29);
    // He left the DAL unit.
    EXPECT_EQ(Record(4).Week(3).Stat(8), 0);
}

TEST_F(PlayerCommandsTest, AddPlayerRefusesASecondSameNamedPlayer) {
    const QStringList add{"add-player", "--name",   "Cook,Di", "--position",
                          "WR",         "--salary", "1,234.56"};
    Run run = Batch(add + QStringList{"--team", "DAL"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const int key = run.Json.toObject()["RecordKey"].toString().toInt();
    EXPECT_EQ(Record(key).Salary, 123456);
    EXPECT_EQ(Record(key).Week(1).Stat(3), 0);

    // A second same-named player on the same team is refused; on another team the same name is
    // accepted.
    run = Batch(add + QStringList{"--team", "DAL"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(QString::fromLatin1(DuplicatePlayerMessage)));
    run = Batch(add + QStringList{"--team", "NYG"});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
}

TEST_F(PlayerCommandsTest, DeletePlayerFollowsTheRosterRules) {
    NewLeague(4);
    ChangeOptions([](LeagueOptions& o) { o.CurrentWeek = 10; });
    // Team 2 rosters record 3 in week index 1, before the current week 10, so deleting it with the
    // league open is refused.
    ChangeTeam(2, [](TeamRecord& t) { t.Rosters[1][0].RecordKey = QStringLiteral("0003"); });

    Run run = Batch({"delete-player", "3", "--league", "DATA001"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(QString::fromLatin1(RosteredDeleteMessage)));
    run = Batch({"delete-player", "5", "--league", "DATA001"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(QString::fromLatin1(TeamUnitDeleteMessage)));

    // Without a league the rosters are not looked at; the question needs an answer.
    run = Batch({"delete-player", "3"});
    EXPECT_EQ(run.Exit, 3);
    // --yes answers the question, so the record is deleted and its name is left blank.
    run = Batch({"--yes", "delete-player", "3"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(Record(3).PlayerName.trimmed().isEmpty());
}

} // namespace
} // namespace kvl::test
