/*
 * Runs the built kvlbatch program end to end on a generated sample data folder and checks the NFL
 * player file it leaves on disk. Each test gets a fresh temporary folder that SetUp fills with the
 * sample-data tool (seed 7), loads the players including defensive ones, and opens a new league.
 * The helpers start kvlbatch with --folder pointed at that folder. Results come from the JSON on
 * standard output, the exit code, standard error and the raw bytes of NFLROSTR.DAT, so a test can
 * tell both what a command reported and whether the file changed at all.
 */
#include "nfl/player_record.h"
#include "platform/numbers.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace kvl {
namespace {

// The generator is built beside kvlbatch.
QString SampleDataTool() {
    // Only the directory of KVLBATCH_PATH is used; the generator is looked for relative to it, and
    // if it is not executable there every test skips in SetUp.
    return QFileInfo(QStringLiteral(KVLBATCH_PATH))
        .absoluteDir()
        .filePath("tools/sample-data/kvl-sample-data");
}

struct BatchRun {
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
    // Output that is not a JSON object gives an empty object, so a field lookup then yields a
    // default (false, 0, empty) rather than an error.
    QJsonObject Json() const { return QJsonDocument::fromJson(Out).object(); }
};

BatchRun Execute(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // Waits at most 120 seconds; the exit code and output are read afterwards whether or not the
    // process finished in time.
    process.waitForFinished(120000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // An unreadable or missing file gives an empty array, which compares unequal to any non-empty
    // earlier snapshot.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes a 1-based inclusive column range as the file layout gives it: Field(line, 57, 59) reads
// the three characters at indexes 56 to 58.
int Field(const QString& line, int from, int to) {
    return ValInt(line.mid(from - 1, to - from + 1));
}

class StatsImportBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo(SampleDataTool()).isExecutable()) {
            GTEST_SKIP() << "kvl-sample-data is not built";
        }
        // The order is required: the data must exist before load-players reads it, and the league
        // must exist before any import addresses it as DATA001.
        ASSERT_EQ(Execute(SampleDataTool(), {"--out", dir.path(), "--seed", "7"}).Exit, 0);
        BatchRun run = Batch({"load-players", "--defensive"});
        ASSERT_EQ(run.Exit, 0) << run.Err.constData();
        run = Batch({"new-league", "--name", "Stats Club"});
        ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    }

    BatchRun Batch(const QStringList& args) {
        // Every call prepends --folder so the batch program works only inside the temporary
        // folder.
        return Execute(QStringLiteral(KVLBATCH_PATH), QStringList{"--folder", dir.path()} + args);
    }
    // The week is written with two digits, so week 3 becomes 22WK03CO.TXT; --yes answers any
    // question and extra arguments go last.
    BatchRun Import(int week, const QStringList& more = {}) {
        return Batch(
            QStringList{
                "--yes", "import-stats",
                dir.filePath(QStringLiteral("22WK%1CO.TXT").arg(week, 2, 10, QLatin1Char('0'))),
                "--league", "DATA001"} +
            more);
    }

    // Every record of the player file by its PlayerId, read straight from disk.
    std::map<QString, PlayerRecord> Players() {
        // Starting at one record length skips the first record, the header, and the loop bound
        // drops a trailing partial record.
        const QByteArray bytes = ReadAll(dir.filePath("NFLROSTR.DAT"));
        std::map<QString, PlayerRecord> byId;
        for (qsizetype at = PlayerRecordLength; at + PlayerRecordLength <= bytes.size();
             at += PlayerRecordLength) {
            const PlayerRecord r = DecodePlayerRecord(bytes.mid(at, PlayerRecordLength));
            // Records with a blank identifier are left out; a later record with the same trimmed
            // identifier replaces an earlier one.
            if (!r.PlayerId.trimmed().isEmpty()) {
                byId[r.PlayerId.trimmed()] = r;
            }
        }
        return byId;
    }

    // Keeps only lines whose first character is not ';', which also drops empty lines because the
    // pattern needs one character.
    QStringList Lines(const QString& name) {
        return DecodeCp1252(ReadAll(dir.filePath(name)))
            .split("\r\n")
            .filter(QRegularExpression("^[^;]"));
    }

    QTemporaryDir dir;
};

TEST_F(StatsImportBatchTest, SeveralWeeksLandInTheirSlotsAndRollUpIntoTheUnits) {
    for (int week = 1; week <= 3; ++week) {
        const BatchRun run = Import(week);
        ASSERT_EQ(run.Exit, 0) << run.Err.constData();
        const QJsonObject json = run.Json();
        EXPECT_TRUE(json["Completed"].toBool());
        EXPECT_EQ(json["Week"].toInt(), week);
        EXPECT_GT(json["PlayersUpdated"].toInt(), 500);
        EXPECT_EQ(json["PlayersAdded"].toInt(), 0);
        EXPECT_FALSE(json["SampleRun"].toBool());
    }
    const std::map<QString, PlayerRecord> players = Players();

    for (int week = 1; week <= 3; ++week) {
        const QString prefix = QStringLiteral("22WK%1").arg(week, 2, 10, QLatin1Char('0'));
        // Every used offensive line, field by field; the unit sums as they go.
        std::map<QString, std::array<int, 10>> unitSums;
        int checked = 0;
        for (const QString& raw : Lines(prefix + "CO.TXT")) {
            // Short lines are padded to 200 columns so every fixed-column read below sees spaces
            // rather than running off the end.
            const QString line = raw.leftJustified(200, u' ');
            QString position = line.mid(41, 2);
            // PK and P in columns 42-43 are checked as kickers; any other position outside QB, RB,
            // WR, TE and K is skipped.
            if (position == "PK" || position == "P ") {
                position = "K ";
            }
            if (!QStringList{"QB", "RB", "WR", "TE", "K "}.contains(position)) {
                continue;
            }
            // The identifier in columns 27-31 is zero-filled to five characters, so 123 looks up
            // 00123.
            const QString id = line.mid(26, 5).trimmed().rightJustified(5, u'0');
            ASSERT_TRUE(players.count(id)) << id.toStdString();
            const PlayerRecord& p = players.at(id);
            const WeekStats& w = p.Week(week);
            // Stat1 to Stat9 in order; Stat1 is columns 57-59 while Stat2 is the earlier 53-55, so
            // the order is not the file's.
            const std::array<int, 9> expected = {
                Field(line, 57, 59),   Field(line, 53, 55),   Field(line, 61, 63),
                Field(line, 65, 66),   Field(line, 82, 84),   Field(line, 86, 88),
                Field(line, 100, 102), Field(line, 104, 106), Field(line, 152, 153)};
            for (int n = 1; n <= 9; ++n) {
                EXPECT_EQ(w.Stat(n), expected[std::size_t(n - 1)])
                    << id.toStdString() << " week " << week << " Stat" << n;
            }
            EXPECT_EQ(p.NflTeam, line.mid(32, 3));
            ++checked;
        }
        EXPECT_GT(checked, 250);

        // Each unit holds the sum of its team's players of that position.
        for (const auto& [id, p] : players) {
            // Only players, whose identifiers start with a digit, feed the sums, so unit records
            // are not added into their own totals.
            if (!id.front().isDigit()) {
                continue;
            }
            // Tight ends roll into their team's WR unit. For team 'GB ', a kicker gives 'KGB' and
            // a QB 'QBGB ', trimmed to 'QBGB' as a key; other positions make keys never compared.
            const QString unit = p.Position == "TE"   ? "WR" + p.NflTeam
                                 : p.Position == "K " ? ("K" + p.NflTeam + " ").trimmed()
                                                      : p.Position + p.NflTeam;
            for (int n = 1; n <= 10; ++n) {
                unitSums[unit.trimmed()][std::size_t(n - 1)] += p.Week(week).Stat(n);
            }
        }
        int units = 0;
        // A unit record starts with its kind, is not a player id and has the matching position;
        // four kinds over 32 teams must give 128 units, each equal to its summed players for all
        // ten stats.
        for (const char* kind : {"QB", "RB", "WR", "K"}) {
            for (const auto& [id, p] : players) {
                if (!id.startsWith(QString::fromLatin1(kind)) || id.size() < 3 ||
                    id.front().isDigit() ||
                    p.Position.trimmed() != QString(kind).left(2).trimmed()) {
                    continue;
                }
                for (int n = 1; n <= 10; ++n) {
                    EXPECT_EQ(p.Week(week).Stat(n), unitSums[id][std::size_t(n - 1)])
                        << id.toStdString() << " week " << week << " Stat" << n;
                }
                ++units;
            }
        }
        EXPECT_EQ(units, 4 * 32);
    }

    // The league now knows it has statistics.
    const BatchRun options = Batch({"dump", "options", "--league", "DATA001"});
    ASSERT_EQ(options.Exit, 0);
    EXPECT_EQ(options.Json()["CurrentWeekStats"].toInt(), -1);

    // Importing a week again, with or without clearing it first, changes nothing.
    const QByteArray before = ReadAll(dir.filePath("NFLROSTR.DAT"));
    ASSERT_EQ(Import(2).Exit, 0);
    EXPECT_EQ(ReadAll(dir.filePath("NFLROSTR.DAT")), before);
    ASSERT_EQ(Import(2, {"--clear-week"}).Exit, 0);
    EXPECT_EQ(ReadAll(dir.filePath("NFLROSTR.DAT")), before);
}

// An import ended part of the way through the week (the test seam ends the
// process at a record write, as a kill would) is undone the next time the
// player file is opened, with one message; the week then imports whole.
TEST_F(StatsImportBatchTest, AnImportEndedMidWeekIsUndoneWhenThePlayerFileOpens) {
    const QByteArray before = ReadAll(dir.filePath("NFLROSTR.DAT"));
    // The first write is the journal's; the second the first record's.
    for (const int nth : {2, 300}) {
        // The child process inherits this variable; it is removed right after so the opening run
        // and the final import are not cut short.
        qputenv("KORVELLA_TEST_CRASH_AT_WRITE", QByteArray::number(nth));
        const BatchRun crashed = Import(1);
        qunsetenv("KORVELLA_TEST_CRASH_AT_WRITE");
        ASSERT_EQ(crashed.Exit, 86) << nth << crashed.Err.constData();
        // Exit 86 and a player file that already differs show the run ended partway through
        // writing.
        ASSERT_NE(ReadAll(dir.filePath("NFLROSTR.DAT")), before) << nth;
        // Opening the player file is what rolls the change back, and the message must appear
        // exactly once.
        const BatchRun opened = Batch({"dump", "players"});
        EXPECT_EQ(opened.Exit, 0) << opened.Err.constData();
        EXPECT_EQ(opened.Err.count("The last change to the NFL player file was interrupted before "
                                   "it finished. The file has been put back as it was before "
                                   "that change."),
                  1)
            << nth << opened.Err.constData();
        EXPECT_EQ(ReadAll(dir.filePath("NFLROSTR.DAT")), before) << nth;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("NFLROSTR.DAT-journal")));
    }
    const BatchRun run = Import(1);
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    EXPECT_TRUE(run.Json()["Completed"].toBool());
}

TEST_F(StatsImportBatchTest, WithoutALeagueNothingIsImportedAndOtherwiseTheFirstLeagueServes) {
    // With the only league deleted there is nothing to fall back on: exit 1, the league message,
    // and no change to the file.
    ASSERT_EQ(Batch({"--yes", "delete-league", "DATA001"}).Exit, 0);
    const QByteArray before = ReadAll(dir.filePath("NFLROSTR.DAT"));
    BatchRun run = Batch({"--yes", "import-stats", dir.filePath("22WK01CO.TXT")});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("A league must be opened before stats can be imported!"));
    EXPECT_EQ(ReadAll(dir.filePath("NFLROSTR.DAT")), before);

    ASSERT_EQ(Batch({"new-league", "--name", "Again"}).Exit, 0);
    // Neither --league nor --yes is given, yet the run succeeds on the new league, reported as
    // DATA001.
    run = Batch({"import-stats", dir.filePath("22WK01CO.TXT")});
    ASSERT_EQ(run.Exit, 0) << run.Err.constData();
    EXPECT_EQ(run.Json()["League"].toString(), "DATA001");
    EXPECT_NE(ReadAll(dir.filePath("NFLROSTR.DAT")), before);
}

TEST_F(StatsImportBatchTest, QuestionsNeedAnAnswerAndBadNamesChangeNothing) {
    const QByteArray before = ReadAll(dir.filePath("NFLROSTR.DAT"));
    // Week 2 is not the league's current NFL week: the question needs --yes.
    BatchRun run = Batch({"import-stats", dir.filePath("22WK02CO.TXT"), "--league", "DATA001"});
    EXPECT_EQ(run.Exit, 3) << run.Err.constData();
    run = Batch({"--no", "import-stats", dir.filePath("22WK02CO.TXT"), "--league", "DATA001"});
    EXPECT_EQ(run.Exit, 1);
    // A copy named for week 25 has valid contents but is refused by its name with the format
    // message even under --yes.
    ASSERT_TRUE(QFile::copy(dir.filePath("22WK02CO.TXT"), dir.filePath("22WK25CO.TXT")));
    run = Batch({"--yes", "import-stats", dir.filePath("22WK25CO.TXT"), "--league", "DATA001"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("This file does not appear to be in the correct format"));
    EXPECT_EQ(ReadAll(dir.filePath("NFLROSTR.DAT")), before);
}

} // namespace
} // namespace kvl
