/*
 * Runs the kvlbatch program as a separate process against temporary program, home and outside
 * folders. Each test checks the exit code, the JSON report and the stderr text of the program's
 * questions and errors. SetUp seeds the program folder with a DATA001 team file and a report.
 * Folder snapshots taken before and after show which files a restore, a refusal or a conversion
 * changed, and the unzip tool checks each written archive.
 */
#include "backup_test_util.h"
#include "program/program_settings.h"
#include "support/batch_process.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// A settings file as the program writes it, for another season.
QByteArray DefaultSettings(const QString& folder, const QString& year) {
    QByteArray text;
    int n = 0;
    // Lines end in CRLF, and the 36th line (counting from one) is replaced by the given year; the
    // convert test reads it back as lines[35].
    for (const QString& line : DefaultSettingsLines(folder)) {
        text += (++n == 36 ? year : line).toLatin1() + "\r\n";
    }
    return text;
}

// kvlbatch backup, restore and convert-data on a temporary program folder.
class BackupBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 7200-byte team file in fill 1; the restore test overwrites it with fill 2 and expects
        // the restore to bring fill 1 back.
        ASSERT_TRUE(WriteBytes(folder.filePath("DATA001/KVLTEAM.DAT"), Pattern(7200, 1)));
        ASSERT_TRUE(WriteBytes(folder.filePath("Reports/week1.rtf"), "{\\rtf1}"));
    }

    BatchRun Batch(const QStringList& args) {
        // Each call starts a fresh process with the program folder and home folder passed along
        // with the arguments.
        return RunKvlbatch(QStringLiteral(KVLBATCH_PATH), folder.path(), home.path(), args);
    }

    // Each QTemporaryDir deletes its folder when the fixture is destroyed.
    QTemporaryDir folder;
    QTemporaryDir home;
    QTemporaryDir outside;
};

TEST_F(BackupBatchTest, BackupAndRestoreReportWhatTheyDid) {
    const QString archive = outside.filePath("week.zip");
    BatchRun run = Batch({"backup", "--out", archive});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // The resource files a program folder gets count too.
    EXPECT_GE(run.Json["entries"].toInt(), 3);
    EXPECT_EQ(run.Json["bytes"].toInteger(), QFileInfo(archive).size());
    // unzip -t tests the archive's integrity, so the exit code proves kvlbatch wrote a valid zip.
    const ToolRun test = RunTool("unzip", {"-t", archive});
    EXPECT_EQ(test.Exit, 0) << test.Out.toStdString();
    EXPECT_TRUE(RunTool("unzip", {"-l", archive}).Out.contains("Reports/week1.rtf"));

    const auto before = FolderSnapshot(folder.path());
    // The team file is changed after the snapshot, so an empty difference afterwards proves the
    // restore put it back.
    ASSERT_TRUE(WriteBytes(folder.filePath("DATA001/KVLTEAM.DAT"), Pattern(7200, 2)));
    run = Batch({"restore", archive});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Json["restored"].toArray().contains(QJsonValue("DATA001/KVLTEAM.DAT")));
    EXPECT_TRUE(run.Json["skipped"].toArray().isEmpty());
    EXPECT_FALSE(run.Json["converted"].toBool());
    EXPECT_EQ(Differences(FolderSnapshot(folder.path()), before), QStringList());
}

TEST_F(BackupBatchTest, TheOverwriteQuestionIsAboutTheZipThatWouldBeWritten) {
    ASSERT_TRUE(WriteBytes(outside.filePath("BACKUP.ZIP"), "previous"));
    // With --no the overwrite question is answered No, so kvlbatch exits 1 and writes nothing. The
    // .BAK name given is turned into BACKUP.ZIP, and the question concerns that existing file.
    BatchRun run = Batch({"--no", "backup", "--out", outside.filePath("BACKUP.BAK")});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(
        "Previous Backup File: Previous backup file is present. Overwrite existing file?"))
        << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside.filePath("BACKUP.BAK")));
    EXPECT_EQ(FolderSnapshot(outside.path()).at("BACKUP.ZIP"), "previous");

    run = Batch({"--yes", "backup", "--out", outside.filePath("BACKUP.BAK")});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // The reported archive is the .ZIP path, not the .BAK path that was passed in.
    EXPECT_EQ(run.Json["archive"].toString(), outside.filePath("BACKUP.ZIP"));
    EXPECT_EQ(RunTool("unzip", {"-t", outside.filePath("BACKUP.ZIP")}).Exit, 0);
}

TEST_F(BackupBatchTest, AHostileArchiveIsRefusedAndChangesNothing) {
    const QString archive = outside.filePath("evil.zip");
    // A helper script writes an archive with an entry named DATA001/../../x.
    ASSERT_EQ(Python(QString::fromLatin1(kHostileScript), {"DATA001/../../x", archive}).Exit, 0);
    // The folder gets its resource files and settings first.
    ASSERT_EQ(Batch({"backup", "--out", outside.filePath("first.zip")}).Exit, 0);
    const auto before = FolderSnapshot(folder.path());
    const BatchRun run = Batch({"restore", archive});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("Restoring Problem: The following problem encountered restoring "
                                 "data: The entry \"DATA001/../../x\" can not be restored"))
        << run.Err.toStdString();
    EXPECT_EQ(Differences(FolderSnapshot(folder.path()), before), QStringList());
}

TEST_F(BackupBatchTest, ConvertDataBringsAnOldFolderToTheCurrentSeason) {
    const QByteArray old = DefaultSettings(folder.path(), "2021");
    ASSERT_TRUE(WriteBytes(folder.filePath("KVLW.INI"), old));
    // A folder whose settings name 2021 is refused by other commands until it is converted.
    const BatchRun refused = Batch({"update-standings", "--league", "DATA001"});
    EXPECT_EQ(refused.Exit, 1);
    EXPECT_TRUE(refused.Err.contains("belongs to the 2021 season, not 2022: run kvlbatch "
                                     "convert-data first"))
        << refused.Err.toStdString();
    const BatchRun run = Batch({"convert-data"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Json["converted"].toBool());
    EXPECT_EQ(run.Json["seasonYear"].toString(), "2022");
    const auto after = FolderSnapshot(folder.path());
    // The old settings and team files are kept unchanged under a .21 suffix.
    EXPECT_EQ(after.at("KVLW.21"), old);
    EXPECT_EQ(after.at("DATA001/KVLTEAM.21"), Pattern(7200, 1));
    const QList<QByteArray> lines = after.at("KVLW.INI").split('\n');
    ASSERT_EQ(lines.size(), 101);
    // The season line now reads 2022, with the \r left over from CRLF after splitting on \n.
    EXPECT_EQ(lines[35], "2022\r");
    EXPECT_TRUE(run.Err.contains("Convert Data: All data has been converted to version 2022."));
}

} // namespace
} // namespace kvl::test
