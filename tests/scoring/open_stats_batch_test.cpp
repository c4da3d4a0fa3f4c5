/*
 * Runs the batch commands convert-open-stats and import-open-stats on a small league with week-1
 * play-by-play, player stats and roster CSVs, and checks the JSON each prints. SetUp writes the
 * player file and creates the league before writing the CSVs, and Sources hands both tests the
 * same input arguments.
 */
#include "open_stats_fixture.h"
#include "scoring/open_stats_converter.h"
#include "support/batch_league_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

class OpenStatsBatchTest : public BatchLeagueTest {
protected:
    void SetUp() override {
        // Twelve team-unit records, six per team and keyed 2 to 13, each with every NFL week
        // cleared and a PlayerId derived from its position and team.
        QList<PlayerRecord> units;
        int key = 2;
        for (const char* team : {"DAL", "GB"}) {
            for (const char* p : {"TO", "QB", "RB", "WR", "ST", "DT"}) {
                PlayerRecord r = Player(key++, QString::fromLatin1(p) + " Team", team, p);
                for (int w = 1; w <= PlayerWeeks; ++w) {
                    ClearNFLWeek(r, w);
                }
                r.PlayerId = Fixed(QString::fromLatin1(p) + QString::fromLatin1(team), 5);
                units << r;
            }
        }
        WritePlayers(units);
        NewLeague(4);
        // A new league is in NFL week 1: the data's week is that one.
        Write("pbp.csv", Csv(kPbpColumns, PlayRows(1)));
        Write("stats.csv", Csv(kStatColumns, StatRows(1)));
        Write("rosters.csv", Csv(kRosterColumns, RosterRows()));
    }

    // A failed open ends the calling function at once, so a missing CSV shows up as a fixture
    // failure.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Input arguments shared by both commands; each test appends its own output folder or league
    // number.
    QStringList Sources() const {
        return {
            "--pbp",     folder.filePath("pbp.csv"),     "--players", folder.filePath("stats.csv"),
            "--rosters", folder.filePath("rosters.csv"), "--week",    "1"};
    }
};

TEST_F(OpenStatsBatchTest, ConvertWritesTheFourFilesAndSaysWhatIsInThem) {
    const QString out = folder.filePath("week");
    Run run = Batch(QStringList{"convert-open-stats"} << Sources() << "--out" << out);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject json = run.Json.toObject();
    EXPECT_EQ(json["Season"].toString(), "2022");
    EXPECT_EQ(json["NewIdentifiers"].toInt(), 11);
    QStringList names;
    QList<int> lines;
    for (const QJsonValue& f : json["Files"].toArray()) {
        names << f["Name"].toString();
        lines << f["Lines"].toInt();
        EXPECT_TRUE(QFile::exists(f["Path"].toString())) << f["Path"].toString().toStdString();
    }
    // The four files come out in this order, all named after the 2022 season and week 01.
    EXPECT_EQ(names, (QStringList{"22WK01CO.TXT", "22WK01CT.TXT", "22WK01CD.TXT", "22WK01CS.TXT"}));
    // The first file holds 9 lines and each of the other three holds 2.
    EXPECT_EQ(lines, (QList<int>{9, 2, 2, 2}));
    // The identifier file lands in the input folder, apart from the output folder.
    EXPECT_TRUE(QFile::exists(folder.filePath(OpenStatsIdFileName)));

    // A refusal prints the message and writes nothing.
    Write("rosters.csv", Csv({"gsis_id", "team", "position", "first_name"}, RosterRows()));
    // A fresh output folder shows the refused run creates nothing there, not even the folder
    // itself.
    const QString other = folder.filePath("other");
    run = Batch(QStringList{"convert-open-stats"} << Sources() << "--out" << other);
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("The rosters file has no column \"last_name\""))
        << run.Err.toStdString();
    EXPECT_FALSE(QDir(other).exists());
}

TEST_F(OpenStatsBatchTest, ImportConvertsAndImportsInOneStep) {
    const Run run = Batch(QStringList{"import-open-stats"} << Sources() << "--league"
                                                           << "1");
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject json = run.Json.toObject();
    EXPECT_TRUE(json["Completed"].toBool());
    EXPECT_FALSE(json["SampleRun"].toBool());
    EXPECT_EQ(json["Week"].toInt(), 1);
    EXPECT_EQ(json["PlayersAdded"].toInt(), 9); // defensive players are not kept by default
    // The conversion summary is nested under Converted, in the same shape the convert command
    // prints.
    EXPECT_EQ(json["Converted"]["Files"][0]["Lines"].toInt(), 9);

    // Players are known again by the kept identifiers: a second import
    // updates them and adds nobody.
    const Run again = Batch(QStringList{"import-open-stats"} << Sources() << "--league"
                                                             << "1");
    ASSERT_EQ(again.Exit, 0) << again.Err.toStdString();
    EXPECT_EQ(again.Json["PlayersAdded"].toInt(), 0);
    // All nine players from the first import are matched and updated rather than added again.
    EXPECT_EQ(again.Json["PlayersUpdated"].toInt(), 9);
}

} // namespace
} // namespace kvl::test
