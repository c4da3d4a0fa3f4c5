/*
 * Exercises backing up the program folder to a zip archive, restoring from one, and converting a
 * prior season's data. The BackupTest fixture builds a folder that holds files inside and outside
 * the backup set, plus links that point out of it. Each test calls BackupData, RestoreData or
 * ConvertData on the session and compares folder snapshots taken before and after. Prompts are
 * queued in order on the prompter before each call, and Done and Failures report any message that
 * did not match or never came. Archives that the code under test did not write are built with
 * python3's zipfile, and unzip and zipfile read the archives it does write.
 */
#include "backup_test_util.h"
#include "league/backup_data.h"
#include "league/convert_data.h"
#include "league/league.h"
#include "league/league_options.h"
#include "platform/record_codec.h"
#include "support/league_fixture.h"
#include "support/test_session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

const QString kSuccess = QStringLiteral("Data files have been successfully restored. \nPlease note "
                                        "that you must reopen a league if you had a league opened "
                                        "when you performed the restore.");
const QString kBackedUp = QStringLiteral("Data files have been successfully backed up.");
const QString kNotABackup =
    QStringLiteral("The selected file is not a valid KVL backup file, or the file is corrupt.");
const QString kPriorQuestion = QStringLiteral(
    "Warning - this backup is from a prior year's version (2021). If you restore this backup it "
    "will replace the current files and then the data will be converted to this year. Do you still "
    "wish to restore this backup?");

// A program folder with the files of a backup and some that are not.
class BackupTest : public ::testing::Test {
protected:
    // Settings are written and read first so the session has them before anything else runs.
    // FindAllLeagues runs last, once every league folder and link exists.
    void SetUp() override {
        ASSERT_TRUE(WriteBytes(t.PathOf("KVLW.INI"), SettingsText(100)));
        ReadIni(t.session());
        ASSERT_TRUE(WriteBytes(t.PathOf("NFLROSTR.DAT"), Pattern(3 * 1400, 1)));
        ASSERT_TRUE(WriteBytes(t.PathOf("KVLSched.DAT"), Pattern(500, 2)));
        ASSERT_TRUE(WriteBytes(t.PathOf("README.TXT"), "read me\r\n"));
        ASSERT_TRUE(WriteBytes(t.PathOf("DATA001/KVLTEAM.DAT"), Pattern(2 * 7200, 3)));
        ASSERT_TRUE(WriteBytes(t.PathOf("DATA001/RPTDFLT.INI"), "defaults"));
        ASSERT_TRUE(WriteBytes(t.PathOf("DATA002/KVLTEAM.DAT"), Pattern(7200, 4)));
        // The test folders include nested HTML under a league and a reports folder in mixed case,
        // so subfolders and on-disk letter case are both covered.
        ASSERT_TRUE(WriteBytes(t.PathOf("DATA002/HTML/index.htm"), "<html>"));
        ASSERT_TRUE(WriteBytes(t.PathOf("rEpOrTs/week1.rtf"), "{\\rtf1}"));
        // Lies outside the backup set, so it must never appear in an archive.
        ASSERT_TRUE(WriteBytes(t.PathOf("notes.doc"), "not in the set"));
        ASSERT_TRUE(WriteBytes(outside.filePath("secret.txt"), "outside"));
        // Both links point into the outside folder: the file link at secret.txt, the folder link
        // at the whole folder. Neither the links nor their targets appear in the archive listing
        // checked in the byte-identical test.
        ASSERT_TRUE(QFile::link(outside.filePath("secret.txt"), t.PathOf("LINK.TXT")));
        ASSERT_TRUE(QFile::link(outside.path(), t.PathOf("DATA003")));
        FindAllLeagues(t.session());
    }

    // The success message is queued first, so a backup that fails or asks a question leaves the
    // prompter with a failure.
    BackupOutcome Backup(const QString& path) {
        t.prompter.Expect(kBackedUp, Answer::Ok, QStringLiteral("Backup Files"));
        return BackupData(t.session(), {}, path, {});
    }

    // Queues no prompts; each test queues the messages it expects before calling.
    RestoreOutcome Restore(const QString& path, const RestoreOptions& options = {},
                           const BackupProgressFn& progress = {}) {
        return RestoreData(t.session(), {}, path, progress, options);
    }

    // Every case reuses hostile.zip in the outside folder, so the previous archive is removed
    // first. A failing script is reported with python's output, but the path is still returned.
    QString MakeHostile(const QString& kind) {
        const QString path = outside.filePath(QStringLiteral("hostile.zip"));
        QFile::remove(path);
        const ToolRun run = Python(QString::fromLatin1(kHostileScript), {kind, path});
        EXPECT_EQ(run.Exit, 0) << run.Out.toStdString();
        return path;
    }

    // Failure messages are only partly known, so tests check them with contains on this text. It
    // is empty when nothing was shown.
    QString LastMessage() const {
        return t.prompter.Messages().isEmpty() ? QString() : t.prompter.Messages().last().Text;
    }

    TestSession t;
    // A second temporary folder for archives and link targets, kept apart from the program folder
    // so it is never part of the backup set.
    QTemporaryDir outside;
};

// Before a league is opened the name carries no week. Once a league is open, the current week
// follows KVLBU in two digits. When normalising a chosen path, any extension becomes ZIP, and an
// existing .zip keeps its case. Everything after the first dot is dropped, so a.b.c becomes a.ZIP.
TEST_F(BackupTest, NamesFollowTheWeekAndEndInZip) {
    League league(t.session());
    EXPECT_EQ(DefaultBackupName(league), "KVLBU.ZIP");
    ASSERT_TRUE(OpenFreshLeague(t, league));
    const std::pair<int, QString> weeks[] = {
        {7, "KVLBU07.ZIP"}, {12, "KVLBU12.ZIP"}, {99, "KVLBU99.ZIP"}};
    for (const auto& [week, name] : weeks) {
        league.Options.CurrentWeek = int16_t(week);
        EXPECT_EQ(DefaultBackupName(league), name) << week;
    }
    const std::pair<QString, QString> chosen[] = {
        {"/b/BACKUP.BAK", "/b/BACKUP.ZIP"},
        {"/b/backup", "/b/backup.ZIP"},
        {"/b/week.zip", "/b/week.zip"},
        {"/b/a.b.c", "/b/a.ZIP"},
    };
    for (const auto& [in, out] : chosen) {
        EXPECT_EQ(NormaliseBackupPath(in), out) << in.toStdString();
    }
}

// Names are matched by pattern alone. Listed top-level files match, as do files under any DATA
// folder with three digits and anything under REPORTS at any depth, in any letter case. DATA1/x
// fails on the digit count, a bare DATA001 names no file, and other/KVLW.INI is not at the top.
// DATA001/../x.DAT still matches here; names that leave the folder are refused while restoring, as
// the hostile cases show.
TEST_F(BackupTest, TheSetIsMatchedWithoutRegardToCase) {
    const std::pair<QString, bool> names[] = {
        {"NFLROSTR.DAT", true},       {"kvlsched.dat", true},    {"KVLW.INI", true},
        {"kvlw.ini", true},           {"README.TXT", true},      {"DATA001/KVLTEAM.DAT", true},
        {"data123/HTML/x.htm", true}, {"Reports/a.rtf", true},   {"REPORTS/sub/b.pdf", true},
        {"notes.doc", false},         {"Error.log", false},      {"DATA1/x", false},
        {"DATA001", false},           {"other/KVLW.INI", false}, {"DATA001/../x.DAT", true},
        {"KVLW.21", false},
    };
    for (const auto& [name, in] : names) {
        EXPECT_EQ(InBackupSet(name), in) << name.toStdString();
    }
}

TEST_F(BackupTest, OtherUnzipToolsReadTheArchiveAndARestoreIsByteIdentical) {
    const QString archive = outside.filePath("KVLBU.ZIP");
    const BackupOutcome outcome = Backup(archive);
    ASSERT_TRUE(outcome.Done) << outcome.Problem.toStdString();
    // A successful backup clears DataChanged and records the archive as the last backup file.
    EXPECT_FALSE(t.session().DataChanged);
    EXPECT_EQ(t.session().Settings.LastBackupFile, archive);

    const ToolRun test = RunTool("unzip", {"-t", archive});
    EXPECT_EQ(test.Exit, 0) << test.Out.toStdString();
    const ToolRun list =
        Python("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
               "assert all(i.compress_type == zipfile.ZIP_DEFLATED for i in z.infolist())\n"
               "print('\\n'.join(sorted(z.namelist())))",
               {archive});
    ASSERT_EQ(list.Exit, 0) << list.Out.toStdString();
    // Nine sorted entries, with names in their on-disk case. notes.doc, both links and the files
    // the links lead to are left out.
    EXPECT_EQ(list.Out.split('\n', Qt::SkipEmptyParts),
              (QStringList{"DATA001/KVLTEAM.DAT", "DATA001/RPTDFLT.INI", "DATA002/HTML/index.htm",
                           "DATA002/KVLTEAM.DAT", "KVLSched.DAT", "KVLW.INI", "NFLROSTR.DAT",
                           "README.TXT", "rEpOrTs/week1.rtf"}));
    EXPECT_EQ(outcome.Entries, 9);

    // Taken right after the backup, so this is the state the restore must bring back.
    const auto before = FolderSnapshot(t.Folder());
    // Changed, removed and added files; a league the archive does not hold.
    ASSERT_TRUE(WriteBytes(t.PathOf("DATA001/KVLTEAM.DAT"), Pattern(7200, 9)));
    ASSERT_TRUE(QFile::remove(t.PathOf("README.TXT")));
    ASSERT_TRUE(WriteBytes(t.PathOf("DATA002/extra.txt"), "gone after restore"));
    ASSERT_TRUE(WriteBytes(t.PathOf("DATA009/KVLTEAM.DAT"), Pattern(7200, 5)));

    t.prompter.Expect(kSuccess, Answer::Ok, QStringLiteral("Restore Files"));
    const RestoreOutcome restored = Restore(archive);
    EXPECT_TRUE(restored.Restored) << restored.Problem.toStdString();
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join('\n').toStdString();

    auto after = FolderSnapshot(t.Folder());
    // The restore replaces everything the archive holds. It brings back README.TXT and removes
    // extra.txt from the archived league DATA002, but leaves DATA009, which the archive lacks.
    // Once DATA009 is taken out, the folder matches the earlier snapshot exactly.
    EXPECT_EQ(after["DATA009/KVLTEAM.DAT"], Pattern(7200, 5))
        << "a league not in the archive stays";
    after.erase("DATA009/KVLTEAM.DAT");
    after.erase("DATA009");
    EXPECT_EQ(Differences(after, before), QStringList());
    // SetUp found the leagues before DATA009 existed, so the restore must have searched for
    // leagues again.
    EXPECT_TRUE(t.session().LeagueNames.contains("DATA009"));
}

// Entries that differ from existing files only in letter case overwrite those files under their
// on-disk names: kvlw.ini lands in KVLW.INI, reports/WEEK1.RTF in rEpOrTs/week1.rtf. No second
// file in the entry's case appears. evil.sh is outside the set, so it is skipped with one message
// and one Skipped item, and the rest still restores.
TEST_F(BackupTest, AnEntryInOtherLetterCaseReplacesTheFileThatIsThere) {
    const QString archive = outside.filePath("case.zip");
    ASSERT_EQ(Python("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                     "z.writestr('kvlw.ini', open(sys.argv[2], 'rb').read())\n"
                     "z.writestr('reports/WEEK1.RTF', 'new')\nz.writestr('readme.txt', 'new')\n"
                     "z.writestr('evil.sh', 'rm -rf /')\n",
                     {archive, t.PathOf("KVLW.INI")})
                  .Exit,
              0);
    t.prompter.Expect("File evil.sh was skipped. Reason code = The file is not part of a Korvella "
                      "backup.",
                      Answer::Ok, QStringLiteral("File(s) Skipped"));
    t.prompter.Expect(kSuccess);
    const RestoreOutcome outcome = Restore(archive);
    ASSERT_TRUE(outcome.Restored) << outcome.Problem.toStdString();
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join('\n').toStdString();
    ASSERT_EQ(outcome.Skipped.size(), 1);
    const auto after = FolderSnapshot(t.Folder());
    EXPECT_EQ(after.at("rEpOrTs/week1.rtf"), "new");
    EXPECT_EQ(after.at("README.TXT"), "new");
    EXPECT_EQ(after.count("reports/WEEK1.RTF") + after.count("readme.txt") + after.count("evil.sh"),
              0u);
}

// Message is matched as a substring of the last message shown.
struct HostileCase {
    const char* Kind;
    const char* Message; // a part of the last message
};

// Each kind must fail, name its reason, and leave the folder unchanged. The kinds cover names that
// escape the folder, a link entry, a name repeated in another case, and a single entry of 1024 × 1
// MiB (1073741824 bytes), above the limit. They also cover one byte changed after writing and a
// file cut to half its length. The last group is settings that are missing, have only 35 lines,
// name a newer season or hold no year, plus a team file one byte past 7200.
TEST_F(BackupTest, HostileAndDamagedArchivesChangeNothing) {
    const HostileCase cases[] = {
        {"../x", "\"../x\" can not be restored: its name leads out of the folder"},
        {"/etc/x", "\"/etc/x\" can not be restored: its name is an absolute path"},
        {"C:\\x", "\"C:\\x\" can not be restored: its name carries a drive letter"},
        {"DATA001/../../x", "leads out of the folder"},
        {"symlink", "\"DATA001/KVLTEAM.DAT\" can not be restored: it is a symbolic link"},
        {"duplicate", "\"readme.txt\" can not be restored: the archive holds its name more than"},
        {"big", "\"DATA001/BIG.TXT\" is larger than the 268435456 bytes allowed."},
        {"crc", "\"README.TXT\" could not be extracted: CRC error"},
        {"truncated", "not a valid KVL backup file"},
        {"nosettings", "not a valid KVL backup file"},
        {"short", "The version of this backup could not be determined."},
        {"newer", "from the 2030 season, which is newer than this version's 2022 season"},
        {"unreadable", "The season of this backup (\"next\") could not be read."},
        {"shortteam", "DATA001/KVLTEAM.DAT in this backup is damaged"},
    };
    // One snapshot serves every case, since none may change anything.
    const auto before = FolderSnapshot(t.Folder());
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        const RestoreOutcome outcome = Restore(MakeHostile(QString::fromLatin1(c.Kind)));
        EXPECT_FALSE(outcome.Restored);
        EXPECT_TRUE(LastMessage().contains(QString::fromLatin1(c.Message)))
            << LastMessage().toStdString();
        EXPECT_EQ(Differences(FolderSnapshot(t.Folder()), before), QStringList());
    }
}

// The "many" archive holds KVLW.INI and 60 report files, so 61 entries exceed the limit of 50.
// With default limits except MaxTotalBytes of 100, the settings file alone exceeds the byte
// budget. Both refusals must come before anything is written.
TEST_F(BackupTest, TooManyEntriesAreRefusedBeforeAnythingIsWritten) {
    RestoreOptions options;
    options.Limits.MaxEntries = 50;
    const auto before = FolderSnapshot(t.Folder());
    EXPECT_FALSE(Restore(MakeHostile("many"), options).Restored);
    EXPECT_TRUE(LastMessage().contains("The archive holds 61 entries, more than the 50 allowed."))
        << LastMessage().toStdString();
    options.Limits = {};
    options.Limits.MaxTotalBytes = 100;
    EXPECT_FALSE(Restore(MakeHostile("many"), options).Restored);
    EXPECT_TRUE(LastMessage().contains("more data")) << LastMessage().toStdString();
    EXPECT_EQ(Differences(FolderSnapshot(t.Folder()), before), QStringList());
}

// The first pass refuses the first swap step and counts progress calls, returning true so nothing
// is cancelled. steps shows the swap stops at its first refusal. Failures are then injected at
// swap steps 0, 1, 3 and 6, so that steps already done must be undone. Finally, cancels at the
// first, middle and last progress call must each leave the folder exactly as it was.
TEST_F(BackupTest, AFailureOrCancelAtAnyStepLeavesTheFolderAsItWas) {
    const QString archive = outside.filePath("KVLBU.ZIP");
    ASSERT_TRUE(Backup(archive).Done);
    // Something to replace in every step, and a folder the swap has to make.
    ASSERT_TRUE(WriteBytes(t.PathOf("DATA001/KVLTEAM.DAT"), Pattern(7200, 8)));
    ASSERT_TRUE(WriteBytes(t.PathOf("NFLROSTR.DAT"), Pattern(1400, 8)));
    ASSERT_TRUE(QDir(t.PathOf("rEpOrTs")).removeRecursively());
    const auto before = FolderSnapshot(t.Folder());

    int steps = 0;
    RestoreOptions counting;
    counting.BeforeSwapStep = [&steps](int) {
        ++steps;
        return false;
    };
    int calls = 0;
    Restore(archive, counting, [&calls](const ZipProgress&) { return ++calls > 0; });
    ASSERT_EQ(steps, 1);
    EXPECT_EQ(Differences(FolderSnapshot(t.Folder()), before), QStringList());
    ASSERT_GE(calls, 3);

    // The swap has as many steps as league folders and other files.
    for (const int failAt : {0, 1, 3, 6}) {
        SCOPED_TRACE(failAt);
        RestoreOptions options;
        // Every step before failAt succeeds, so a later failure has earlier steps to roll back.
        options.BeforeSwapStep = [failAt](int step) { return step != failAt; };
        const RestoreOutcome outcome = Restore(archive, options);
        EXPECT_FALSE(outcome.Restored);
        EXPECT_TRUE(LastMessage().contains("could not be replaced")) << LastMessage().toStdString();
        EXPECT_EQ(Differences(FolderSnapshot(t.Folder()), before), QStringList());
    }
    for (const int cancelAt : {1, calls / 2, calls}) {
        SCOPED_TRACE(cancelAt);
        int call = 0;
        const RestoreOutcome outcome = Restore(
            archive, {}, [&call, cancelAt](const ZipProgress&) { return ++call < cancelAt; });
        EXPECT_TRUE(outcome.Cancelled);
        EXPECT_FALSE(outcome.Restored);
        EXPECT_EQ(call, cancelAt);
        EXPECT_EQ(Differences(FolderSnapshot(t.Folder()), before), QStringList());
    }
}

// Progress returning false cancels the backup. The problem message is shown, DataChanged stays
// set, and the old archive keeps its bytes. No archive + ".part" file is left beside it.
TEST_F(BackupTest, ACancelledOrFailedBackupKeepsThePreviousArchiveAndDataChanged) {
    const QString archive = outside.filePath("KVLBU.ZIP");
    ASSERT_TRUE(WriteBytes(archive, "previous"));
    t.session().DataChanged = true;
    t.prompter.Expect("The following problem encountered backingup up data: The operation was "
                      "cancelled.",
                      Answer::Ok, QStringLiteral("BackUp Problem"));
    const BackupOutcome outcome =
        BackupData(t.session(), {}, archive, [](const ZipProgress&) { return false; });
    EXPECT_TRUE(outcome.Cancelled);
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join('\n').toStdString();
    EXPECT_TRUE(t.session().DataChanged);
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "previous");
    EXPECT_FALSE(QFileInfo::exists(archive + ".part"));
}

TEST_F(BackupTest, NoArchiveEntryHoldsAStoredPassword) {
    QByteArray settings = SettingsText(100);
    settings.replace("line 66", "statssecret");
    ASSERT_TRUE(WriteBytes(t.PathOf("KVLW.INI"), settings));
    // A league not opened since the password moved to the secret store.
    const FieldSpec& ftp = FieldNamed(LeagueOptionsLayout(), "FtpPassword");
    QByteArray team = Pattern(17 * 7200, 6);
    RecordWriter options(team.mid(16 * 7200, 7200));
    options.PutText(ftp.Offset, ftp.Width, u"ftpsecret");
    team.replace(16 * 7200, 7200, options.Bytes());
    ASSERT_TRUE(WriteBytes(t.PathOf("DATA001/KVLTEAM.DAT"), team));
    const QString archive = outside.filePath("KVLBU.ZIP");
    const std::vector<ZipSource> files = CollectBackupFiles(t.Folder());
    ASSERT_TRUE(WriteZipArchive(archive, files, {}, nullptr));
    // -p prints every entry's contents, so one search covers all entries.
    const ToolRun all = RunTool("unzip", {"-p", archive});
    ASSERT_EQ(all.Exit, 0);
    EXPECT_FALSE(all.Out.contains("statssecret"));
    EXPECT_FALSE(all.Out.contains("ftpsecret"));
    EXPECT_TRUE(all.Out.contains("line 65\r\n\r\nline 67")) << "only the password line is blanked";
}

TEST_F(BackupTest, ARestoredPasswordMovesIntoTheSecretStore) {
    QByteArray settings = SettingsText(100);
    settings.replace("line 66", "oldpass");
    const QString archive = outside.filePath("old.zip");
    ASSERT_EQ(Python("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                     "z.writestr('KVLW.INI', sys.argv[2])\n",
                     {archive, QString::fromLatin1(settings)})
                  .Exit,
              0);
    t.prompter.Expect(kSuccess);
    ASSERT_TRUE(Restore(archive).Restored);
    EXPECT_EQ(t.secrets.Read(QString::fromLatin1(kStatsPasswordKey)).value_or(""), "oldpass");
    EXPECT_FALSE(FolderSnapshot(t.Folder()).at("KVLW.INI").contains("oldpass"));
}

TEST_F(BackupTest, APriorSeasonRestoreReplacesTheLeaguesAndConverts) {
    // The archive: last season's settings and one league.
    const QString archive = outside.filePath("old.zip");
    ASSERT_EQ(Python("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                     "z.writestr('KVLW.INI', sys.argv[2])\n"
                     "z.writestr('DATA001/KVLTEAM.DAT', b'o' * 7200)\n"
                     "z.writestr('KVLSCHED.DAT', 'old schedule')\n",
                     {archive, QString::fromLatin1(SettingsText(40, "2021"))})
                  .Exit,
              0);
    const auto before = FolderSnapshot(t.Folder());
    t.prompter.Expect(kPriorQuestion, Answer::No, QStringLiteral("Restore Backup"));
    EXPECT_FALSE(Restore(archive).Restored);
    EXPECT_EQ(Differences(FolderSnapshot(t.Folder()), before), QStringList());

    t.prompter.Expect(kPriorQuestion, Answer::Yes);
    t.prompter.Expect("Data files have been successfully restored. \nSince this data is from a "
                      "prior version, the data will now be converted to the current version.");
    t.prompter.Expect("All data has been converted to version 2022. You should check your setup "
                      "information to make sure everything has converted properly. ",
                      Answer::Ok, QStringLiteral("Convert Data"));
    t.prompter.Expect("NFL player file will now be updated with current player and team changes.",
                      Answer::Ok, QStringLiteral("Convert Data"));
    const RestoreOutcome outcome = Restore(archive);
    EXPECT_TRUE(outcome.Restored && outcome.PriorSeason && outcome.Converted);
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join('\n').toStdString();

    const auto after = FolderSnapshot(t.Folder());
    // DATA001 comes from the archive and also gets a .21 copy. DATA002, absent from the archive,
    // is gone. KVLSched.DAT keeps this version's bytes, even though the archive holds
    // KVLSCHED.DAT.
    EXPECT_EQ(after.at("DATA001/KVLTEAM.DAT"), QByteArray(7200, 'o'));
    EXPECT_EQ(after.count("DATA002/KVLTEAM.DAT"), 0u) << "last season's other leagues go";
    EXPECT_EQ(after.at("KVLSched.DAT"), before.at("KVLSched.DAT")) << "this version's stays";
    EXPECT_EQ(after.at("DATA001/KVLTEAM.21"), QByteArray(7200, 'o'));
    // The settings come from the restored file, made whole.
    const QList<QByteArray> lines = after.at("KVLW.INI").split('\n');
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[35], "2022\r");
    EXPECT_EQ(lines[36], "line 37\r");
    EXPECT_EQ(lines[40], "\r");
    EXPECT_EQ(t.session().Settings.SeasonYear, "2022");
}

class ConvertTest : public BackupTest {};

TEST_F(ConvertTest, TheFirstRunArchivesOnceAndEveryRunRebuildsWholeSettings) {
    ASSERT_TRUE(WriteBytes(t.PathOf("KVLW.INI"), SettingsText(20, "x")));
    for (const char* old :
         {"NFLROSTR.00", "NFLROSTR.20", "KVLW.05", "DATA001/KVLTEAM.19", "KVLBU07.ZIP"}) {
        ASSERT_TRUE(WriteBytes(t.PathOf(old), "old"));
    }
    const QString converted = QStringLiteral(
        "All data has been converted to version 2022. You should check your setup information to "
        "make sure everything has converted properly. ");
    t.prompter.Expect("Previous backup file(s) found. Do you want to delete these files?",
                      Answer::No, QStringLiteral("Delete Backup Files?"));
    t.prompter.Expect(converted);
    ASSERT_TRUE(ConvertData(t.session(), nullptr));
    auto after = FolderSnapshot(t.Folder());
    for (const char* gone : {"NFLROSTR.00", "NFLROSTR.20", "KVLW.05", "DATA001/KVLTEAM.19"}) {
        EXPECT_EQ(after.count(gone), 0u) << gone;
    }
    EXPECT_EQ(after.count("KVLBU07.ZIP"), 1u);
    EXPECT_EQ(after.at("NFLROSTR.21"), after.at("NFLROSTR.DAT"));
    EXPECT_EQ(after.at("DATA001/KVLTEAM.21"), after.at("DATA001/KVLTEAM.DAT"));
    EXPECT_EQ(after.at("KVLW.21"), SettingsText(20, "x"));
    QList<QByteArray> lines = after.at("KVLW.INI").split('\n');
    ASSERT_EQ(lines.size(), 101) << "100 lines from a 20-line archive";
    EXPECT_EQ(lines[24], "131410 7131410 9 9 9 614 61411 8 8 7 611 71014 910 7 911 911 614\r");
    EXPECT_EQ(lines[35], "2022\r");
    EXPECT_EQ(lines[19], "line 20\r");
    EXPECT_EQ(lines[20], "\r");

    // A second run leaves the archives alone and rebuilds from KVLW.21.
    ASSERT_TRUE(WriteBytes(t.PathOf("NFLROSTR.DAT"), "changed"));
    ASSERT_TRUE(WriteBytes(t.PathOf("KVLW.INI"), SettingsText(100, "2021")));
    t.prompter.Expect("Previous backup file(s) found. Do you want to delete these files?",
                      Answer::Yes);
    t.prompter.Expect(converted);
    ASSERT_TRUE(ConvertData(t.session(), nullptr));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join('\n').toStdString();
    const auto second = FolderSnapshot(t.Folder());
    EXPECT_EQ(second.at("NFLROSTR.21"), after.at("NFLROSTR.21"));
    EXPECT_EQ(second.at("KVLW.21"), after.at("KVLW.21"));
    EXPECT_EQ(second.at("KVLW.INI"), after.at("KVLW.INI"));
    EXPECT_EQ(second.count("KVLBU07.ZIP"), 0u);
}

} // namespace
} // namespace kvl::test
