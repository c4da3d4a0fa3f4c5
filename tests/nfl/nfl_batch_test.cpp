/*
 * Runs the kvlbatch command-line program as a child process in a fresh temporary folder and checks
 * its exit codes, stderr messages, JSON output and the files it leaves behind. The tests cover
 * loading and refreshing players, dumping records and tables, exporting, resetting stats and
 * setting bye weeks. Each Batch call is a separate run against the same folder, so state passes
 * from one command to the next only through the files kvlbatch writes there. The exit codes seen
 * here are 0 for success, 1 for a missing record or player file, 2 for bad arguments and 3 for an
 * unanswered question.
 */
#include "nfl/player_record.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvl {
namespace {

struct BatchRun {
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
    // Stdout that is not a JSON object gives an empty object, so key lookups then read as missing
    // rather than failing.
    QJsonObject Json() const { return QJsonDocument::fromJson(Out).object(); }
};

class NflBatchTest : public ::testing::Test {
protected:
    BatchRun Batch(const QStringList& args) {
        QProcess process;
        // KVLBATCH_PATH must be defined when the test is compiled; every run is pointed at the
        // temporary folder with --folder.
        process.setProgram(QStringLiteral(KVLBATCH_PATH));
        process.setArguments(QStringList{"--folder", dir.path()} + args);
        process.start();
        // A run that takes longer than 60 seconds is not killed here; its exit code is read as it
        // stands.
        process.waitForFinished(60000);
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
    // The bye weeks as kvlbatch reads them from the settings.
    QJsonArray ReadByeWeekJson() {
        const BatchRun run = Batch({"dump", "nfl-tables"});
        return run.Json()["ByeWeek"].toArray();
    }
    void WriteMaster(const QString& name, const QStringList& lines) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines) {
            file.write(line.toLatin1() + "\r\n");
        }
    }
    static QString Line(const QString& name, int number, const QString& team,
                        const QString& position) {
        // Unlike the master-roster test's Line, the position is not padded and no year follows it.
        return PadRight(name, 26) + QStringLiteral("%1").arg(number, 5) + u' ' + PadRight(team, 3) +
               QString(6, u' ') + position;
    }
    QTemporaryDir dir;
};

TEST_F(NflBatchTest, LoadRefreshDumpAndExport) {
    WriteMaster("players.nfl",
                {Line("Alpha,Al", 11, "DAL", "QB"), Line("Beta,Bo", 12, "NYG", "WR")});

    // The initial question needs an answer.
    BatchRun run = Batch({"load-players"});
    // Without --yes or --no-defensive nothing answers the initial question, and kvlbatch exits
    // with 3.
    EXPECT_EQ(run.Exit, 3) << run.Err.constData();

    // --no-defensive answers it.
    run = Batch({"load-players", "--no-defensive"});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    EXPECT_EQ(run.Json()["Players"].toInt(), 2);
    // Header, two players and 224 units: the next record is 228.
    EXPECT_EQ(run.Json()["NextRecord"].toInt(), 2 + 2 + 224);

    WriteMaster("players.nfl",
                {Line("Alpha,Al", 11, "NYG", "QB"), Line("Gamma,Gus", 13, "DAL", "TE")});
    run = Batch({"refresh-players"});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    // Beta,Bo is missing from the new list, Alpha,Al moved to NYG and Gamma,Gus is new.
    EXPECT_EQ(run.Json()["Added"].toInt(), 1);
    EXPECT_EQ(run.Json()["Deleted"].toInt(), 1);
    EXPECT_EQ(run.Json()["Updated"].toInt(), 1);

    run = Batch({"dump", "player", "0003"});
    EXPECT_EQ(run.Exit, 1); // Beta,Bo was removed

    run = Batch({"dump", "player", "0002"});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    const QJsonObject alpha = run.Json();
    EXPECT_EQ(alpha["NflTeam"].toString(), "NYG");
    EXPECT_EQ(alpha["PlayerId"].toString(), "00011");
    ASSERT_EQ(alpha["Weeks"].toArray().size(), 21);
    EXPECT_EQ(alpha["Weeks"].toArray()[0].toObject()["Stat3"].toInt(), 0);

    run = Batch({"dump", "players"});
    ASSERT_EQ(run.Exit, 0);
    const QJsonArray all = run.Json()["Players"].toArray();
    // Deleted records are not dumped, so the list holds Alpha, the 224 units and Gamma.
    ASSERT_EQ(all.size(), 1 + 224 + 1);
    EXPECT_EQ(all[1].toObject()["PlayerId"].toString(), "TOARI");
    EXPECT_EQ(all[1].toObject()["Weeks"].toArray()[20].toObject()["Stat3"].toInt(), 999);
    EXPECT_EQ(all.last().toObject()["PlayerName"].toString().trimmed(), "Gamma,Gus");
    // Added before the removal freed slot 3.
    EXPECT_EQ(all.last().toObject()["RecordKey"].toString(), "0228");
    EXPECT_EQ(run.Json()["NextRecord"].toInt(), 229);

    run = Batch({"export-players", "--week", "3", "--out", dir.filePath("ex.txt")});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    QFile exported(dir.filePath("ex.txt"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // Every dumped record gets a CR LF-terminated line: 226 lines.
    EXPECT_EQ(exported.readAll().count("\r\n"), 226);

    // Week 22 is out of range, and no week at all is also refused; either needs --week N or --all.
    EXPECT_EQ(Batch({"reset-stats", "--week", "22"}).Exit, 2);
    EXPECT_EQ(Batch({"reset-stats"}).Exit, 2);
    run = Batch({"reset-stats", "--all"});
    EXPECT_EQ(run.Exit, 0) << run.Err.constData();

    run = Batch({"dump", "nfl-tables"});
    ASSERT_EQ(run.Exit, 0);
    // The team table has 33 entries, one more than the 32 teams that get units.
    EXPECT_EQ(run.Json()["NflTeamTable"].toArray().size(), 33);
    EXPECT_EQ(run.Json()["NflScheduleGrid"].toArray()[0].toArray()[1].toObject()["Away"].toString(),
              "*");
    EXPECT_EQ(run.Json()["ByeWeek"].toArray()[0].toInt(), 13);
}

TEST_F(NflBatchTest, InitialLoadAnswerIsKeptInTheSettings) {
    WriteMaster("PLAYERS.NFL", {Line("Alpha,Al", 11, "DAL", "QB")});
    WriteMaster("DEFENSE.NFL", {Line("Backer,Bo", 501, "DAL", "LB")});
    BatchRun run = Batch({"--yes", "load-players"});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    EXPECT_TRUE(run.Json()["IncludeDefensivePlayers"].toBool());
    QFile settings(dir.filePath("KVLW.INI"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The answer is stored as "True" on the 47th line of KVLW.INI.
    EXPECT_EQ(settings.readAll().split('\n').value(46).trimmed(), "True");

    // The refresh reads the setting and keeps the defensive player.
    run = Batch({"refresh-players"});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    EXPECT_EQ(run.Json()["Deleted"].toInt(), 0);
    // --no-defensive overrides the stored setting for this run, so the defensive player is
    // deleted.
    run = Batch({"refresh-players", "--no-defensive"});
    EXPECT_EQ(run.Json()["Deleted"].toInt(), 1);
}

TEST_F(NflBatchTest, CommandsOnAMissingPlayerFileFail) {
    for (const QStringList& args :
         {QStringList{"refresh-players"}, QStringList{"dump", "players"},
          QStringList{"export-players", "--week", "1", "--out", "x.txt"}}) {
        const BatchRun run = Batch(args);
        EXPECT_EQ(run.Exit, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains("load-players")) << run.Err.constData();
    }
    // A failed command must not create an empty player file as a side effect.
    EXPECT_FALSE(QFile::exists(dir.filePath("NFLROSTR.DAT")));
}

TEST_F(NflBatchTest, SetByeChecksItsArgumentsAndWritesTheSettings) {
    const struct Case {
        QStringList args;
        int exit;
        const char* error; // part of the message on stderr
    } refused[] = {
        {{"set-bye", "--team", "GB"}, 2, "--week N"},
        {{"set-bye", "--week", "5"}, 2, "--team CODE"},
        {{"set-bye", "--team", "XYZ", "--week", "5"}, 2, "XYZ"},
        {{"set-bye", "--team", "FA", "--week", "5"}, 2, "FA"},
        {{"set-bye", "--team", "GB", "--week", "22"}, 2, "0 (none) to 21"},
        {{"set-bye", "--team", "GB", "--week", "-1"}, 2, "0 (none) to 21"},
        {{"set-bye", "--team", "GB", "--week", "five"}, 2, "0 (none) to 21"},
        {{"set-bye", "--team", "GB", "--week", "5", "extra"}, 2, "extra"},
    };
    for (const Case& c : refused) {
        const BatchRun run = Batch(c.args);
        EXPECT_EQ(run.Exit, c.exit) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(c.error)) << run.Err.constData();
    }
    // A refused command leaves no settings file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("KVLW.INI")));

    // The lowest and highest weeks, a lower-case code and a two-letter one.
    const struct Done {
        const char* team;
        const char* week;
        int index;
        int value;
        const char* label;
    } done[] = {
        {"gb", "21", 11, 21, "Jan. 29th"},
        {"ARI", "0", 0, 0, ""},
        {"WAS", "9", 31, 9, "Nov. 6th"},
    };
    QList<int> expected;
    // The starting bye weeks come from kvlbatch itself, so only the three changed entries need to
    // be known here.
    for (const QJsonValue week : ReadByeWeekJson()) {
        expected << week.toInt();
    }
    ASSERT_EQ(expected.size(), 33);
    for (const Done& d : done) {
        const BatchRun run = Batch({"set-bye", "--team", d.team, "--week", d.week});
        ASSERT_EQ(run.Exit, 0) << run.Err.constData();
        // The team code is echoed back in upper case even when it was given in lower case.
        EXPECT_EQ(run.Json()["Team"].toString(), QString::fromLatin1(d.team).toUpper());
        EXPECT_EQ(run.Json()["ByeWeek"].toInt(), d.value);
        EXPECT_EQ(run.Json()["Label"].toString(), d.label);
        expected[d.index] = d.value;
    }
    QList<int> after;
    for (const QJsonValue week : ReadByeWeekJson()) {
        after << week.toInt();
    }
    EXPECT_EQ(after, expected);
    // The settings line itself: two characters a team, a blank before one digit.
    QFile settings(dir.filePath("KVLW.INI"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // Bye weeks are the 25th line of KVLW.INI, with two characters per team, so team i starts at
    // offset 2 * i: ARI 0, GB 22, WAS 62. A one-digit week is written with a leading blank.
    const QByteArray line = settings.readAll().split('\n').value(24);
    EXPECT_EQ(line.mid(0, 2), " 0");
    EXPECT_EQ(line.mid(22, 2), "21");
    EXPECT_EQ(line.mid(62, 2), " 9");
}

} // namespace
} // namespace kvl
