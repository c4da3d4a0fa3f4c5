/*
 * Runs the kvlbatch program end to end against a local HTTPS server that serves a generated
 * season. Rosters and a protected week must download and import, refused logins and downloads must
 * give readable errors, and the stats password must never land in any file or error output. SetUp
 * generates and publishes the data, starts the server and points the program at it through
 * environment variables that TearDown removes; each test then calls Batch once per command, with
 * the program folder and home kept across calls.
 */
#include "support/batch_process.h"
#include "support/https_test_server.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl {
namespace {

using test::HttpsTestServer;
using test::RunKvlbatch;
using test::TestAuthority;

constexpr const char* kPassword = "Sekr1tWord";

QString SampleDataTool() {
    // The tool is looked for under tools/sample-data in the directory that holds kvlbatch.
    return QFileInfo(QStringLiteral(KVLBATCH_PATH))
        .absoluteDir()
        .filePath("tools/sample-data/kvl-sample-data");
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so it never counts as holding the password.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The generated season published as the stats service does: rosters and
// weeks 1 to 3 public, later weeks under KVLStats/, names in lower case.
class StatsDownloadBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo(SampleDataTool()).isExecutable()) {
            GTEST_SKIP() << "kvl-sample-data is not built";
        }
        ASSERT_TRUE(authority_.Made());
        ASSERT_TRUE(authority_.Issue(QStringLiteral("server"), QStringLiteral("IP:127.0.0.1")));
        QProcess tool;
        // A fixed seed gives the same season on every run; the tool has two minutes to finish.
        tool.start(SampleDataTool(), {"--out", generated_.path(), "--seed", "7"});
        ASSERT_TRUE(tool.waitForFinished(120000) && tool.exitCode() == 0);
        QDir().mkpath(site_.filePath("KVLStats"));
        for (const QString& name : QDir(generated_.path()).entryList(QDir::Files)) {
            const QString lower = name.toLower();
            // For example 22WK05CO.TXT becomes 22wk05co.txt with week 5 and goes under KVLStats/,
            // while weeks 1 to 3 and names without a week, such as rosters, stay at the top.
            const int week = lower.startsWith("22wk") ? lower.mid(4, 2).toInt() : 0;
            const QString target =
                week >= 4 ? site_.filePath("KVLStats/" + lower) : site_.filePath(lower);
            ASSERT_TRUE(QFile::copy(generated_.filePath(name), target));
        }
        server_ =
            std::make_unique<HttpsTestServer>(site_.path(), authority_.CertificateFile("server"),
                                              authority_.KeyFile("server"), "coach", kPassword);
        ASSERT_NE(server_->Port(), 0);
        // The server's base address and the test authority's root certificate reach the batch
        // program only through these variables.
        qputenv("KORVELLA_STATS_URL", server_->Base().toUtf8());
        qputenv("KORVELLA_CA_FILE", authority_.RootFile().toUtf8());
    }
    void TearDown() override {
        qunsetenv("KORVELLA_STATS_URL");
        qunsetenv("KORVELLA_CA_FILE");
    }

    test::BatchRun Batch(const QStringList& args, const QByteArray& input = {}) {
        return RunKvlbatch(QStringLiteral(KVLBATCH_PATH), folder_.path(), home_.path(), args,
                           input);
    }

    // Every file of the program folder that holds the password.
    QStringList FilesHoldingThePassword() const {
        QStringList found;
        // Hidden files and subfolders are searched too, so a dot-named staging file left behind
        // would be found.
        QDirIterator it(folder_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (ReadAll(path).contains(kPassword)) {
                found << path;
            }
        }
        return found;
    }

    TestAuthority authority_;
    QTemporaryDir generated_;
    QTemporaryDir site_;
    QTemporaryDir folder_;
    QTemporaryDir home_;
    std::unique_ptr<HttpsTestServer> server_;
};

TEST_F(StatsDownloadBatchTest, RostersThenAProtectedWeekFillTheWeek) {
    auto run = Batch({"download-rosters"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    ASSERT_EQ(run.Json.toObject()["Files"].toArray().size(), 1);
    run = Batch({"load-players", "--no-defensive"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    run = Batch({"new-league", "--name", "Download Club"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();

    // The user is given padded with spaces and the password on standard input; the settings file
    // then holds the trimmed user at index 64 and an empty line at index 65.
    run = Batch({"stats-login", "--user", " coach "}, QByteArray(kPassword) + "\n");
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QList<QByteArray> ini = ReadAll(QDir(folder_.path()).filePath("KVLW.INI")).split('\n');
    ASSERT_GE(ini.size(), 66);
    EXPECT_EQ(ini[64].trimmed(), QByteArray("coach"));
    EXPECT_EQ(ini[65].trimmed(), QByteArray());

    // Week 5 is protected, so the reported base is the KVLStats/ folder; the first file is the
    // offensive one and its byte count matches the saved copy.
    run = Batch({"--yes", "download-stats", "--week", "5", "--import"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject json = run.Json.toObject();
    EXPECT_EQ(json["Week"].toInt(), 5);
    EXPECT_EQ(json["Base"].toString(), server_->Base() + "KVLStats/");
    const QJsonArray files = json["Files"].toArray();
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[0].toObject()["Name"].toString(), QStringLiteral("22wk05co.txt"));
    EXPECT_EQ(files[0].toObject()["Bytes"].toInt(),
              ReadAll(QDir(folder_.path()).filePath("22wk05co.txt")).size());
    EXPECT_TRUE(json["Imported"].toBool());
    const QJsonObject import = json["Import"].toObject();
    EXPECT_TRUE(import["Completed"].toBool());
    EXPECT_EQ(import["Week"].toInt(), 5);
    EXPECT_GT(import["PlayersUpdated"].toInt(), 100);
    EXPECT_TRUE(FilesHoldingThePassword().isEmpty())
        << FilesHoldingThePassword().join(" ").toStdString();
}

TEST_F(StatsDownloadBatchTest, RefusalsSayWhyAndNeverShowThePassword) {
    auto run = Batch({"stats-login", "--user", "co:ach"}, "x\n");
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("User Name contains invalid special character(s)"));
    run = Batch({"stats-login", "--user", "coach"}, "pa/ss\n");
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("Password contains invalid special character(s)"));

    // Both logins above were refused, so the download has no credentials and fails with the Stats
    // Authorization message.
    run = Batch({"download-stats", "--week", "6"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("Stats Authorization")) << run.Err.toStdString();

    // A wrong password, then a folder that cannot take the files: an error
    // report is written, and the password shows nowhere.
    const QByteArray wrong = QByteArray(kPassword) + "X";
    // Login accepts a wrong password; it only shows when the download is refused.
    ASSERT_EQ(Batch({"stats-login", "--user", "coach"}, wrong + "\n").Exit, 0);
    run = Batch({"download-stats", "--week", "5"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("The user name/password combo is invalid for downloading stats."))
        << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(wrong));
    EXPECT_FALSE(QFile::exists(QDir(folder_.path()).filePath("22wk05co.txt")));

    ASSERT_EQ(Batch({"stats-login", "--user", "coach"}, QByteArray(kPassword) + "\n").Exit, 0);
    // An empty file named .kvl-download in the program folder makes the download fail and an
    // Error.log be written.
    QFile blocker(QDir(folder_.path()).filePath(".kvl-download"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    run = Batch({"download-stats", "--week", "5"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_FALSE(run.Err.contains(kPassword));
    EXPECT_FALSE(QDir(folder_.path()).entryList({"Error.log"}, QDir::Files).isEmpty());
    EXPECT_TRUE(FilesHoldingThePassword().isEmpty())
        << FilesHoldingThePassword().join(" ").toStdString();
    EXPECT_FALSE(QFile::exists(QDir(folder_.path()).filePath("22wk05co.txt")));

    qputenv("KORVELLA_STATS_URL",
            QStringLiteral("http://127.0.0.1:%1/").arg(server_->Port()).toUtf8());
    run = Batch({"download-rosters"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("https://")) << run.Err.toStdString();
}

} // namespace
} // namespace kvl
