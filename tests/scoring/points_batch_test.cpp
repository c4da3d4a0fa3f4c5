/*
 * Tests fantasy-point scoring two ways: in process through PointsCalculator against a player file
 * opened from a test folder, and out of process by running the kvlbatch program with its "points"
 * command and reading its JSON output and exit code. PointsFixture writes the player file directly
 * to disk and creates a league whose options a test lambda adjusts. PointsBatchTest adds a helper
 * that launches the batch program on the fixture's folder. The in-process tests check that scoring
 * reads the unsaved buffer and leaves the buffer, the file bytes and the index position as they
 * were; the batch tests check points, totals, breakdown lines and argument refusals.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "scoring/points_calculator.h"
#include "scoring_test_util.h"
#include "support/test_session.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// Returns an empty array when the file cannot be opened, so a later byte comparison fails instead
// of reading nothing silently.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program folder with a league and a player file written straight to disk:
// record 2 the WR unit of ARI (so that opening adds no units), then the
// players a test puts in.
class PointsFixture : public ::testing::Test {
protected:
    // Keys follow list position offset by 2, with the WR ARI unit first at key 2; with Defenses()
    // DAL gets key 3, PHI key 4, and a player appended after them key 5, the keys the tests look
    // up.
    void WritePlayers(QList<PlayerRecord> records) {
        records.prepend(MakeScoredPlayer("WR", "ARI", "WRARI"));
        // The count given to the header is two more than the records written, the same offset used
        // for the record keys below.
        QByteArray bytes = EncodePlayerHeader(int(records.size()) + 2);
        for (int i = 0; i < records.size(); ++i) {
            records[i].RecordKey = RecordKeyText(i + 2);
            bytes += EncodePlayerRecord(records[i]);
        }
        QFile file(ts.PathOf(PlayerFileName));
        // A failed ASSERT here only returns from this helper; the calling test keeps running.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Creates a league through NewLeague, applies change to its options record and closes the team
    // file before returning; on a failed creation the EXPECT records it and an empty folder name
    // is returned.
    QString NewLeagueWith(const std::function<void(LeagueOptions&)>& change) {
        League league(ts.session());
        const std::optional<QString> folder = NewLeague(league);
        EXPECT_TRUE(folder.has_value());
        EXPECT_TRUE(league.UpdateOptionsRecord(change));
        league.CloseTeamFile();
        return folder.value_or(QString());
    }
    // A defense of DAL that allowed 14 points in week 1 against PHI, whose
    // defense returned an interception for a touchdown.
    QList<PlayerRecord> Defenses() {
        PlayerRecord dallas = MakeScoredPlayer("DT", "DAL", "DTDAL");
        PlayerRecord eagles = MakeScoredPlayer("DT", "PHI", "DTPHI");
        dallas.Week(1).Stat(3) = 14;
        dallas.Week(1).Stat(5) = 2;
        SetPlays(eagles, 1, "I 20");
        return {dallas, eagles};
    }
    // With these options the DAL defense of week 1 is charged 7 points allowed, its 14 less the
    // PHI interception return, and scores -7 for them, as the tests below show.
    static void ExcludeInterceptionReturns(LeagueOptions& o) {
        o.Scoring.ExcludeReturnTds[std::size_t(ScoringRules::ExcludeReturnIndex(0, 0))] = -1;
        o.Scoring.DefenseMethod = 1;
        o.Scoring.PointsAllowedIncrement = 1;
        o.Scoring.PointsAllowedPoints = 1;
    }

    // Supplies the program folder and the session whose Settings the calculator receives.
    TestSession ts;
};

// ---------------------------------------------------------------------------
// The calling contract

TEST_F(PointsFixture, TheContractScoresTheBufferAndLeavesFileBufferAndPositionAlone) {
    WritePlayers(Defenses());
    PlayerFile players(ts.session());
    ASSERT_TRUE(players.OpenNFLFile());
    const QByteArray before = ReadAll(players.Path());

    LeagueOptions options = NewLeagueOptions("DATA001", "");
    ApplyReadingRules(options);
    ExcludeInterceptionReturns(options);
    // Set before the calculator is built, since the constructor takes these Settings.
    ts.session().Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
    PointsCalculator calculator(players, options, ts.session().Settings);

    // Looks the player up by record key; 0003 is the DAL defense written by WritePlayers.
    players.Column = ColumnRecordKey;
    players.Key = "0003";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), StatusDone);
    // Unsaved changes in the buffer are what gets scored, and stay unsaved.
    players.Buffer.Week(1).Stat(5) = 3;
    const PlayerRecord buffer = players.Buffer;

    QString pointsText;
    calculator.DetailMode = "MANUAL";
    // Weeks 1 to 1 with no extra points: -7 for points allowed plus 3 for the unsaved sack count
    // gives -4, right-aligned in a five-character field.
    calculator.CalculateFantasyPoints(1, 1, pointsText, "");
    // 14 allowed less the PHI interception return: 7 points off; 3 sacks.
    EXPECT_EQ(pointsText, "   -4");
    EXPECT_EQ(calculator.Points, -4);
    EXPECT_EQ(calculator.StatTotals[8], -4);
    EXPECT_EQ(calculator.DetailLines,
              (QStringList{BreakdownLine("Points Allowed 7", -7), BreakdownLine("Sacks", 3)}));

    calculator.DetailMode = "REPORT";
    calculator.DetailLines.clear();
    // A range starting at week 0 scores nothing, not even the extra "5", and adds no detail lines
    // even in REPORT mode; the batch test shows the same for --from 0.
    calculator.CalculateFantasyPoints(0, 1, pointsText, "5");
    EXPECT_EQ(pointsText, "    0");
    EXPECT_TRUE(calculator.DetailLines.isEmpty());

    // Neither call wrote back the unsaved sack change nor touched the file on disk.
    EXPECT_EQ(players.Buffer, buffer);
    EXPECT_EQ(ReadAll(players.Path()), before);
    // The index position is where the read left it: the next is PHI.
    players.Key = "";
    ASSERT_EQ(players.PlayerAccess(ReadNextPlayer), StatusDone);
    EXPECT_EQ(players.Buffer.PlayerId, "DTPHI");
}

TEST_F(PointsFixture, PointsAloneAgreeWithTheTextCallAndLeaveItsLinesAlone) {
    WritePlayers(Defenses());
    PlayerFile players(ts.session());
    ASSERT_TRUE(players.OpenNFLFile());
    LeagueOptions options = NewLeagueOptions("DATA001", "");
    ApplyReadingRules(options);
    ExcludeInterceptionReturns(options);
    ts.session().Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
    PointsCalculator calculator(players, options, ts.session().Settings);
    players.Column = ColumnRecordKey;
    players.Key = "0003";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), StatusDone);

    QString text;
    calculator.DetailMode = "MANUAL";
    // This overload scores the given record: the sack count here is the file's 2, so -7 + 2 + 2
    // extra gives -3.
    const int32_t points = calculator.CalculateFantasyPoints(players.Buffer, 1, 1, text, "2");
    EXPECT_EQ(points, -3); // -7 for the points allowed, 2 for the sacks, 2 misc
    EXPECT_EQ(text, "   -3");
    const std::array<int32_t, StatTotalCount> totals = calculator.StatTotals;
    const QStringList lines = calculator.DetailLines;
    ASSERT_FALSE(lines.isEmpty());

    // Points and StatTotals are reset but DetailLines is not, so the checks show PointsOf
    // recomputes both while leaving the lines from the text call unchanged.
    calculator.Points = 0;
    calculator.StatTotals = {};
    EXPECT_EQ(calculator.PointsOf(players.Buffer, 1, 1, u"2"), points);
    EXPECT_EQ(calculator.Points, points);
    EXPECT_EQ(calculator.StatTotals, totals);
    EXPECT_EQ(calculator.DetailLines, lines);
}

// ---------------------------------------------------------------------------
// kvlbatch points

struct BatchRun {
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
    // An output that is not a JSON object yields an empty object, so the field checks then fail on
    // default values.
    QJsonObject Json() const { return QJsonDocument::fromJson(Out).object(); }
};

class PointsBatchTest : public PointsFixture {
protected:
    // The fixture's folder always comes first, ahead of the test's own arguments; the wait is
    // capped at 60 seconds.
    BatchRun Batch(const QStringList& args) {
        QProcess process;
        process.setProgram(QStringLiteral(KVLBATCH_PATH));
        process.setArguments(QStringList{"--folder", ts.Folder()} + args);
        process.start();
        process.waitForFinished(60000);
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
};

TEST_F(PointsBatchTest, PrintsPointsTotalsAndLinesOfOnePlayer) {
    PlayerRecord back = MakeScoredPlayer("RB", "DAL", "00042");
    back.Week(2).Stat(5) = 12; // rushes
    back.Week(2).Stat(6) = 85; // rushing yards
    back.Week(3).Stat(5) = 20;
    back.Week(3).Stat(6) = 100;
    back.Week(3).Misc = 1;
    SetPlays(back, 3, "R 12XR00");
    QList<PlayerRecord> records = Defenses();
    records.append(back);
    WritePlayers(records);
    const QString league = NewLeagueWith([](LeagueOptions& o) {
        const int rushYards = ScoringRules::PerformanceIndex(0, 4, 4);
        o.Scoring.PerformanceTable[std::size_t(rushYards)] = 1; // 1 a 10 yards
        o.Scoring.PerformanceTable[std::size_t(ScoringRules::PerformanceIndex(1, 4, 4))] = 10;
        o.Scoring.WeekMultiplier[2] = 1; // league week 3 counts double
        ExcludeInterceptionReturns(o);
    });

    // Key 0005 is the back, the player after WR ARI, DAL and PHI.
    BatchRun run = Batch({"points", "--league", league, "--key", "0005", "--from", "2", "--to", "3",
                          "--extra", "2", "--lines"});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    QJsonObject json = run.Json();
    // Week 2: 8; week 3 doubled: 10 x 2 + a 6-point TD x 2 + 2 x 2 for the
    // conversion; misc 1 and 2 as they are.
    EXPECT_EQ(json["points"].toInt(), 8 + 20 + 12 + 4 + 1 + 2);
    EXPECT_EQ(json["pointsText"].toString(), "47"); // JSON carries text trimmed
    // Index 3 holds the rushes 12 + 20 = 32, index 4 the yards 85 + 100 = 185, and index 8 the
    // point total 47, the same slot that held -4 in the in-process test.
    EXPECT_EQ(json["statTotals"].toArray(), (QJsonArray{0, 0, 0, 32, 185, 0, 0, 0, 47, 0}));
    // Misc lines come first, then the yardage lines week by week, then the scoring-play lines.
    EXPECT_EQ(json["lines"].toArray(), (QJsonArray{MiscBreakdownLine("Misc Points This League", 2),
                                                   MiscBreakdownLine("Misc Points All Leagues", 1),
                                                   BreakdownLine("Rush Yards 85 (Regular)", 8),
                                                   BreakdownLine("Rush Yards 100 (Regular)", 20),
                                                   BreakdownLine("Rushing TD 12", 12),
                                                   BreakdownLine("2 Point Conv. XR00", 4)}));

    // The defense's points allowed lose the PHI interception return.
    run = Batch({"points", "--league", league, "--key", "3", "--from", "1", "--to", "1"});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    EXPECT_EQ(run.Json()["points"].toInt(), -7 + 2);
    EXPECT_TRUE(run.Json()["lines"].toArray().isEmpty());

    run = Batch({"points", "--league", league, "--key", "0005", "--from", "0", "--to", "3"});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    EXPECT_EQ(run.Json()["pointsText"].toString(), "0");
}

TEST_F(PointsBatchTest, RefusesWrongArgumentsAndMissingData) {
    WritePlayers({});
    const QString league = NewLeagueWith([](LeagueOptions&) {});
    const QStringList range{"--from", "1", "--to", "1"};
    // Exit code 2 marks bad arguments: a missing key, a missing league, a missing --to, a league
    // path leaving the folder, a non-numeric key and a stray word.
    EXPECT_EQ(Batch(QStringList{"points", "--league", league} + range).Exit, 2);
    EXPECT_EQ(Batch(QStringList{"points", "--key", "2"} + range).Exit, 2);
    EXPECT_EQ(Batch({"points", "--league", league, "--key", "2", "--from", "1"}).Exit, 2);
    EXPECT_EQ(Batch(QStringList{"points", "--league", "../x", "--key", "2"} + range).Exit, 2);
    EXPECT_EQ(Batch(QStringList{"points", "--league", league, "--key", "x"} + range).Exit, 2);
    EXPECT_EQ(Batch(QStringList{"points", "--league", league, "--key", "2", "--to", "1", "--from",
                                "1", "extra"})
                  .Exit,
              2);
    // Exit code 1 marks valid arguments with missing data: an unknown key is named on stderr, and
    // an absent league prints nothing on stdout.
    BatchRun run = Batch(QStringList{"points", "--league", league, "--key", "0099"} + range);
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("no player with key 0099")) << run.Err.constData();
    run = Batch(QStringList{"points", "--league", "DATA009", "--key", "2"} + range);
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Out.isEmpty());
}

} // namespace
} // namespace kvl::test
