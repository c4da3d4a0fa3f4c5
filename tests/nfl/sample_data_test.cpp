/*
 * Runs the external sample-data generator three times and checks its output. The same seed must
 * give byte-identical files, and a different seed must change the player master. The generated
 * master, team and offense files must also agree with the team table and the opponent grid. The
 * test is skipped when the generator has not been built.
 */
#include "nfl/nfl_tables.h"
#include "platform/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace kvl {
namespace {

// The generator is looked up under tools/sample-data, beside the batch program whose path is fixed
// at build time.
QString GeneratorPath() {
    return QFileInfo(QStringLiteral(KVLBATCH_PATH))
        .dir()
        .filePath("tools/sample-data/kvl-sample-data");
}

// Waits up to 60 seconds for the process, then returns its exit code, which must be 0 for success.
int Generate(const QString& folder, int seed) {
    QProcess process;
    process.start(GeneratorPath(), {"--out", folder, "--seed", QString::number(seed)});
    process.waitForFinished(60000);
    return process.exitCode();
}

QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The files are Latin-1 with CRLF line ends. Blank lines are dropped.
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Columns are 1-based and inclusive, so Field(line, 27, 31) parses the five characters at indexes
// 26 to 30 as an integer.
int Field(const QString& line, int from, int to) {
    return ValInt(QStringView(line).mid(from - 1, to - from + 1));
}

TEST(SampleData, IsDeterministicAndAgreesWithTheSchedule) {
    if (!QFile::exists(GeneratorPath())) {
        GTEST_SKIP() << "kvl-sample-data is not built";
    }
    QTemporaryDir a, b, c;
    ASSERT_EQ(Generate(a.path(), 2022), 0);
    ASSERT_EQ(Generate(b.path(), 2022), 0);
    ASSERT_EQ(Generate(c.path(), 7), 0);
    const QStringList files = QDir(a.path()).entryList(QDir::Files, QDir::Name);
    // The output is two master files plus four files for each of 18 weeks, 74 files in all.
    ASSERT_EQ(files.size(), 2 + 4 * 18);
    for (const QString& name : files) {
        EXPECT_EQ(Bytes(a.filePath(name)), Bytes(b.filePath(name))) << name.toStdString();
    }
    EXPECT_NE(Bytes(a.filePath("PLAYERS.NFL")), Bytes(c.filePath("PLAYERS.NFL")));

    // Every master line names a team of the table and a unique number.
    std::map<int, QString> numbers;
    for (const char* master : {"PLAYERS.NFL", "DEFENSE.NFL"}) {
        for (const QString& line : Lines(a.filePath(master))) {
            // Lines starting with "<" or ";" are header or comment lines, not players.
            if (line.startsWith('<') || line.startsWith(';')) {
                continue;
            }
            EXPECT_GE(FindNflTeam(line.mid(32, 3)), 0) << line.toStdString();
            // The player number in columns 27-31 must not repeat anywhere across both master
            // files.
            EXPECT_TRUE(numbers.emplace(Field(line, 27, 31), line.left(20)).second);
        }
    }
    EXPECT_GT(numbers.size(), 1500u);

    // Team lines: played only when the grid has a game, points allowed are
    // the opponent's points scored, and yards allowed the opponent's gained.
    for (int week = 1; week <= NflScheduleWeeks; ++week) {
        // Week files share a prefix like 22WK03, with the week zero-padded to two digits.
        const QString prefix =
            a.filePath(QStringLiteral("22WK%1").arg(week, 2, 10, QLatin1Char('0')));
        const QStringList co = Lines(prefix + "CO.TXT");
        ASSERT_FALSE(co.isEmpty());
        EXPECT_TRUE(co[0].contains("2022"));
        std::map<QString, QString> teams;
        int headers = 0;
        // Team lines are those after the first ";Team " header and before any second one. Each is
        // keyed by the three-character code at index 16.
        for (const QString& line : Lines(prefix + "CT.TXT")) {
            if (line.startsWith(";Team ")) {
                ++headers;
            } else if (headers == 1 && !line.startsWith(';')) {
                teams[line.mid(16, 3)] = line;
            }
        }
        int byes = 0;
        for (int team = 0; team < NflTeamCount; ++team) {
            byes += NflOpponent(team, week) == u"BYE" ? 1 : 0;
        }
        ASSERT_EQ(static_cast<int>(teams.size()), NflTeamCount - byes) << week;
        for (const auto& [code, line] : teams) {
            const QString opponent = NflOpponent(FindNflTeam(code), week);
            ASSERT_TRUE(teams.count(opponent)) << week << code.toStdString();
            const QString& other = teams[opponent];
            // Each pair compares a figure this team allowed with the matching figure its opponent
            // scored or gained, so the two lines must hold the same number.
            EXPECT_EQ(Field(line, 56, 57), Field(other, 52, 53));
            EXPECT_EQ(Field(line, 75, 77), Field(other, 242, 244));
            EXPECT_EQ(Field(line, 97, 99), Field(other, 261, 263));
            EXPECT_GT(Field(line, 63, 65), 0);
        }
        // Every offensive line belongs to a listed player of a playing team.
        for (const QString& line : co.mid(1)) {
            EXPECT_TRUE(numbers.count(Field(line, 27, 31))) << line.toStdString();
            EXPECT_TRUE(teams.count(line.mid(32, 3)));
            EXPECT_EQ(line.size(), 200);
        }
    }
}

} // namespace
} // namespace kvl
