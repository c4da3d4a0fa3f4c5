/*
 * Runs the kvlbatch program as a separate process against a temporary program folder and home,
 * reading its exit code, JSON output and error text. Each test creates leagues with new-league,
 * then lists, dumps, orders drafts, clears and deletes them in later runs. State passes between
 * runs only through the files in the folder. In these tests, 0 means success, 1 a failure the
 * command reports, 2 a rejected argument, and 3 a question left unanswered without --yes or --no.
 */
#include "league/league_lifecycle.h"
#include "league_test_util.h"
#include "support/batch_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// Runs the real kvlbatch on a temporary program folder, with a private home
// so no desktop secret store is touched.
class LeagueBatchTest : public ::testing::Test {
protected:
    // The result of one run: exit code, parsed JSON from its output, and its error text.
    struct Run {
        int Exit = -1;
        QJsonValue Json;
        QString Err;
    };

    // The program path comes from the KVLBATCH_PATH macro; folder is the program folder and home
    // the private home.
    Run Batch(QStringList args) {
        const test::BatchRun r =
            test::RunKvlbatch(QStringLiteral(KVLBATCH_PATH), folder.path(), home.path(), args);
        return Run{r.Exit, r.Json, r.Err};
    }

    QTemporaryDir folder;
    QTemporaryDir home;
};

// "twins " and "Twins" become the same name once trimmed and compared without regard to case, so
// naming Twins is ambiguous. A league is reached by folder name, by bare number (2 reaches
// DATA002), or by trimmed name in any case. An unknown name or number, or an ambiguous one, exits
// 2, and the error repeats the trimmed argument.
TEST_F(LeagueBatchTest, ALeagueIsNamedByFolderNumberOrNameAndItsTextComesTrimmed) {
    ASSERT_EQ(Batch({"new-league", "--name", "Sunday Club", "--teams", "8"}).Exit, 0);
    ASSERT_EQ(Batch({"new-league", "--name", "Monday Club", "--teams", "8"}).Exit, 0);
    ASSERT_EQ(Batch({"new-league", "--name", "Twins", "--teams", "8"}).Exit, 0);
    ASSERT_EQ(Batch({"new-league", "--name", "twins ", "--teams", "8"}).Exit, 0);
    const struct {
        const char* given;
        int exit;
        const char* name; // the league reached
    } cases[] = {
        {"DATA002", 0, "Monday Club"},
        {"2", 0, "Monday Club"},
        {" monday club", 0, "Monday Club"},
        {"1", 0, "Sunday Club"},
        {"Tuesday Club", 2, ""},
        {"1000", 2, ""},
        {"Twins", 2, ""}, // two leagues share the name
    };
    for (const auto& c : cases) {
        const Run run = Batch({"dump", "options", "--league", c.given});
        EXPECT_EQ(run.Exit, c.exit) << c.given << ": " << run.Err.toStdString();
        if (c.exit == 0) {
            // Fixed-width text arrives without its padding.
            EXPECT_EQ(run.Json["LeagueName"].toString(), c.name) << c.given;
        } else {
            EXPECT_TRUE(run.Err.contains(QString::fromLatin1(c.given).trimmed())) << c.given;
        }
    }
    const Run team = Batch({"dump", "team", "--league", "Sunday Club", "--team", "1"});
    ASSERT_EQ(team.Exit, 0) << team.Err.toStdString();
    EXPECT_EQ(team.Json["TeamName"].toString(), "Team # 1");
    const QString dumped = QJsonDocument(team.Json.toObject()).toJson(QJsonDocument::Compact);
    // Compact JSON has no spaces of its own, so a space before a quote would mean a string value
    // kept its padding.
    EXPECT_FALSE(dumped.contains(QStringLiteral(" \""))) << "no text ends in padding";
}

TEST_F(LeagueBatchTest, AMissingStatisticsFileIsNamedAsNotFound) {
    ASSERT_EQ(Batch({"new-league", "--name", "Sunday Club", "--teams", "8"}).Exit, 0);
    const QString path = folder.filePath("22WK01CO.TXT");
    // --yes comes before the command; the file was never created, so the run exits 1 and the error
    // names the path.
    const Run run = Batch({"--yes", "import-stats", path, "--league", "1"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("was not found")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(path)) << run.Err.toStdString();
}

TEST_F(LeagueBatchTest, NewLeaguesAreListedAndDumpedUnderTheirFieldNames) {
    Run run = Batch({"new-league", "--name", "Sunday Club", "--teams", "10"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["folder"].toString(), "DATA001");
    // The copy takes DATA001's team count, as the listing's Copy/10 shows.
    ASSERT_EQ(Batch({"new-league", "--name", "Copy", "--copy-from", "DATA001"}).Exit, 0);
    EXPECT_EQ(Batch({"new-league", "--name", "Odd", "--teams", "7"}).Exit, 1)
        << "won-lost leagues need an even number of teams";
    // A missing --name is rejected with 2, unlike the odd team count, which the command itself
    // refuses with 1.
    EXPECT_EQ(Batch({"new-league", "--teams", "8"}).Exit, 2);

    run = Batch({"leagues"});
    ASSERT_EQ(run.Exit, 0);
    QJsonArray list = run.Json.toArray();
    ASSERT_EQ(list.size(), 2);
    QStringList seen;
    for (const QJsonValue& v : list) {
        seen << v["folder"].toString() + "=" + v["name"].toString() + "/" +
                    QString::number(v["teams"].toInt()) + "/" +
                    QString::number(v["currentWeek"].toInt());
    }
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"DATA001=Sunday Club/10/1", "DATA002=Copy/10/1"}));

    run = Batch({"dump", "options", "--league", "DATA001"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject o = run.Json.toObject();
    EXPECT_EQ(o["LeagueName"].toString(), "Sunday Club");
    EXPECT_EQ(o["NumberOfTeams"].toInt(), 10);
    EXPECT_EQ(o["TeamDivision"].toArray().size(), 16);
    EXPECT_EQ(o["TdDistanceTable"].toArray().size(), 1200);
    EXPECT_EQ(o["TdDistanceTable"].toArray()[4 + 24].toInt(), 999);
    EXPECT_EQ(o["VegasLine"].toArray().size(), 2);
    // The field is blank in the file, but the dump shows its default.
    EXPECT_EQ(o["ReportOptions"].toString().left(3), "200") << "defaults shown for blanks";
    EXPECT_EQ(o["TeamRB"].toString(), "N");

    run = Batch({"dump", "team", "--league", "DATA002", "--team", "16"});
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Json["TeamName"].toString(), "Team # 16");
    EXPECT_EQ(run.Json["Rosters"].toArray().size(), 21);
    EXPECT_EQ(run.Json["Rosters"].toArray()[0].toArray().size(), 30);
    EXPECT_EQ(run.Json["Games1"].toArray()[20].toObject()["HighPoints"].toString(), "0");
    // The 10-team league still dumps team 16, so team numbers run to 16 whatever the count. Team
    // 17 and the path ../DATA001 are rejected with 2, while a well-formed but absent DATA009 fails
    // with 1.
    EXPECT_EQ(Batch({"dump", "team", "--league", "DATA002", "--team", "17"}).Exit, 2);
    EXPECT_EQ(Batch({"dump", "team", "--league", "DATA009", "--team", "1"}).Exit, 1);
    EXPECT_EQ(Batch({"dump", "schedule", "--league", "../DATA001"}).Exit, 2);
}

// The written file must equal NewTeamFileBytes for DATA001 and its HTML path. The only difference
// allowed is the 30 bytes at 16 * 7200, which hold the league name padded to 30.
TEST_F(LeagueBatchTest, ANewLeagueFileDiffersFromTheDocumentedOneOnlyInItsName) {
    ASSERT_EQ(Batch({"new-league", "--name", "Sunday Club"}).Exit, 0);
    QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray expected =
        NewTeamFileBytes("DATA001", QDir(folder.path()).absoluteFilePath("DATA001/HTML"));
    expected.replace(16 * 7200, 30, Padded("Sunday Club", 30));
    EXPECT_TRUE(file.readAll() == expected)
        << "reading corrections (report options, distance thresholds) stay in memory";
}

// Method 1 gives all 20 rounds the same order, which the draft dump mirrors at round 20, pick 6.
// Changing the method asks first, and with no answer nothing changes. clear-league refuses --keep
// all. With names kept and rollover set, roster entries carry Rollover1 and the draft is emptied.
// delete-league asks: --no exits 1 and keeps the folder, while --yes removes it.
TEST_F(LeagueBatchTest, QuestionsComeBeforeChangesAndDraftOrdersFollowTheMethod) {
    ASSERT_EQ(Batch({"new-league", "--name", "Club", "--teams", "6"}).Exit, 0);
    Run run = Batch({"draft-order", "--league", "DATA001", "--method", "1"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonArray rounds = run.Json["Owner"].toArray();
    ASSERT_EQ(rounds.size(), 20);
    for (const QJsonValue& round : rounds) {
        EXPECT_EQ(round.toArray(), rounds[0].toArray());
    }
    run = Batch({"dump", "draft", "--league", "DATA001"});
    EXPECT_EQ(run.Json["Draft"].toArray()[19].toArray()[5].toArray()[0].toInt(),
              rounds[19].toArray()[5].toInt());
    EXPECT_EQ(run.Json["CurrentRound"].toInt(), 0);

    // Reassigning asks first; unanswered, nothing changes.
    EXPECT_EQ(Batch({"draft-order", "--league", "DATA001", "--method", "3"}).Exit, 3);
    EXPECT_EQ(Batch({"dump", "options", "--league", "DATA001"}).Json["DraftMethod"].toInt(), 1);

    EXPECT_EQ(Batch({"clear-league", "DATA001", "--keep", "all"}).Exit, 2);
    run = Batch({"clear-league", "DATA001", "--keep", "names", "--rollover", "yes"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    run = Batch({"dump", "team", "--league", "DATA001", "--team", "1"});
    EXPECT_EQ(run.Json["Rosters"].toArray()[3].toArray()[0].toObject()["Rollover1"].toString(),
              "1");
    EXPECT_EQ(Batch({"dump", "draft", "--league", "DATA001"})
                  .Json["Draft"]
                  .toArray()[0]
                  .toArray()[0]
                  .toArray()[0]
                  .toInt(),
              0);

    EXPECT_EQ(Batch({"delete-league", "DATA001"}).Exit, 3);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("DATA001/KVLTEAM.DAT")));
    EXPECT_EQ(Batch({"--no", "delete-league", "DATA001"}).Exit, 1);
    EXPECT_EQ(Batch({"--yes", "delete-league", "DATA001"}).Exit, 0);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("DATA001")));
    EXPECT_EQ(Batch({"leagues"}).Json.toArray().size(), 0);
}

} // namespace
} // namespace kvl::test
