/*
 * Screen tests for the backup and restore commands and for BackupDialog. Each case builds a
 * TestSession, prepares a settings file and data files, and scripts through t.prompter the prompts
 * and file requests it expects, in order. ModalDriver runs a callback when the "frmBackup" dialog
 * opens, either to read its labels or to press OK. Done() confirms the script was used up, and
 * FolderSnapshot comparisons show whether a restore changed the data folder.
 */
#include "../backup_test_util.h"
#include "league/league.h"
#include "league/ui/backup_dialog.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"
#include "support/ui/screen_harness.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace kvl::test {

namespace {

const QString kRestored = QStringLiteral(
    "Data files have been successfully restored. \nPlease note that you must reopen a league if "
    "you had a league opened when you performed the restore.");

// Every case starts from the settings file read into the session, plus a 7200-byte team file and a
// report, so backups and restores cover files in two folders.
void Prepare(TestSession& t) {
    QVERIFY(EnsureSettingsFile(t.session()));
    ReadIni(t.session());
    QVERIFY(WriteBytes(t.PathOf("DATA001/KVLTEAM.DAT"), Pattern(7200, 1)));
    QVERIFY(WriteBytes(t.PathOf("Reports/week1.rtf"), "{\\rtf1}"));
}

// Returns "<missing>" instead of dereferencing a null label, so a renamed control shows up as a
// failed comparison.
QString LabelText(QWidget* root, const QString& name) {
    auto* label = Control<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<missing>");
}

QString Failures(const TestSession& t) {
    return t.prompter.Failures().join(u'\n');
}

} // namespace

class BackupDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aConfirmedOverwriteStartsByItselfAndWritesTheZip() {
        TestSession t;
        Prepare(t);
        QTemporaryDir outside;
        QVERIFY(WriteBytes(outside.filePath("BACKUP.ZIP"), "previous"));
        League league(t.session());
        PlayerFile players(t.session());
        t.session().DataChanged = true;
        // The last backup path points into the temporary folder, and the file request is expected
        // to open in that folder.
        t.session().Settings.LastBackupFile = outside.filePath("KVLBU07.ZIP");
        // The answer names BACKUP.BAK, yet the heading and LastBackupFile both end up with
        // BACKUP.ZIP, and no .BAK file is left afterwards.
        t.prompter.ExpectFile(outside.filePath("BACKUP.BAK"));
        t.prompter.Expect(
            QStringLiteral("Previous backup file is present. Overwrite existing file?"),
            Answer::Yes, QStringLiteral("Previous Backup File"));
        t.prompter.Expect(QStringLiteral("Data files have been successfully backed up."),
                          Answer::Ok, QStringLiteral("Backup Files"));
        QStringList seen;
        // The driver only reads the dialog and never presses OK. A finished backup therefore shows
        // that, once the overwrite is confirmed, the backup runs by itself.
        ModalDriver look(QStringLiteral("frmBackup"), [&seen](QWidget* dialog) {
            seen << dialog->windowTitle() << LabelText(dialog, "lblHeading")
                 << LabelText(dialog, "lblNote2");
        });
        QVERIFY(RunBackupCommand(t.session(), league, players));
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
        QCOMPARE(t.prompter.FileRequests().size(), 1);
        QCOMPARE(t.prompter.FileRequests()[0].Folder, outside.path());
        QCOMPARE(seen, (QStringList{"Backup Korvella Files",
                                    "Backing up files to:" + outside.filePath("BACKUP.ZIP"),
                                    "Click OK to start backup/restore or click Cancel to abort."}));
        QVERIFY(!QFileInfo::exists(outside.filePath("BACKUP.BAK")));
        // unzip -t tests every entry of the archive, so exit code 0 means the written zip reads
        // back.
        QCOMPARE(RunTool("unzip", {"-t", outside.filePath("BACKUP.ZIP")}).Exit, 0);
        QVERIFY(!t.session().DataChanged);
        QCOMPARE(t.session().Settings.LastBackupFile, outside.filePath("BACKUP.ZIP"));
    }

    void okRestoresAndTheDialogClosesItself() {
        TestSession t;
        Prepare(t);
        QTemporaryDir outside;
        const QString archive = outside.filePath("KVLBU.ZIP");
        t.prompter.Expect(QStringLiteral("Data files have been successfully backed up."));
        // The archive is made directly with BackupData, and the snapshot is taken before the team
        // file changes to pattern 2. A matching snapshot after the restore shows the backed-up
        // content came back.
        QVERIFY(BackupData(t.session(), {}, archive, {}).Done);
        const auto before = FolderSnapshot(t.Folder());
        QVERIFY(WriteBytes(t.PathOf("DATA001/KVLTEAM.DAT"), Pattern(7200, 2)));

        League league(t.session());
        PlayerFile players(t.session());
        t.prompter.ExpectFile(archive);
        t.prompter.Expect(kRestored, Answer::Ok, QStringLiteral("Restore Files"));
        QString heading;
        ModalDriver press(QStringLiteral("frmBackup"), [&heading](QWidget* dialog) {
            heading = dialog->windowTitle() + u'|' + LabelText(dialog, "lblHeading");
            QTest::mouseClick(Control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        });
        QVERIFY(RunRestoreCommand(t.session(), league, players));
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
        QCOMPARE(heading, "Restore Korvella Files|Restoring backup from: " + archive);
        QCOMPARE(Differences(FolderSnapshot(t.Folder()), before), QStringList());
    }

    void cancelWhileRunningAbortsAndLeavesTheFolder() {
        TestSession t;
        Prepare(t);
        QTemporaryDir outside;
        const QString archive = outside.filePath("KVLBU.ZIP");
        t.prompter.Expect(QStringLiteral("Data files have been successfully backed up."));
        QVERIFY(BackupData(t.session(), {}, archive, {}).Done);
        QVERIFY(WriteBytes(t.PathOf("DATA001/KVLTEAM.DAT"), Pattern(7200, 2)));
        const auto before = FolderSnapshot(t.Folder());

        // Built directly rather than through RunRestoreCommand, so no file request is scripted; by
        // the time it is shown, the message title is already set.
        BackupDialog dialog(t.session(), {}, BackupDialog::Mode::Restore, archive);
        dialog.show();
        QCOMPARE(t.session().MessageTitle, QStringLiteral("Restore Files"));
        auto* cancel = Control<QPushButton>(&dialog, "cmdCancel");
        // The click lands while the restore reports its first progress.
        QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
        t.prompter.Expect(QStringLiteral("The following problem encountered restoring data: The "
                                         "operation was cancelled."),
                          Answer::Ok, QStringLiteral("Restoring Problem"));
        QTest::mouseClick(Control<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
        QVERIFY(!dialog.Succeeded());
        QVERIFY(!dialog.isVisible());
        // The snapshot was taken after the team file changed, so an unchanged folder means the
        // cancelled restore wrote nothing.
        QCOMPARE(Differences(FolderSnapshot(t.Folder()), before), QStringList());
        // A second OK after the end does nothing more.
        QTest::mouseClick(Control<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
        QVERIFY(t.prompter.Done());
    }

    void aHostileArchiveIsRefusedAndTheDialogCloses() {
        TestSession t;
        Prepare(t);
        QTemporaryDir outside;
        const QString archive = outside.filePath("evil.zip");
        // The script is given "../x" and the archive path. It must exit with 0, or the archive the
        // case depends on was not made.
        QCOMPARE(Python(QString::fromLatin1(kHostileScript), {"../x", archive}).Exit, 0);
        const auto before = FolderSnapshot(t.Folder());
        League league(t.session());
        PlayerFile players(t.session());
        t.prompter.ExpectFile(archive);
        t.prompter.Expect(QStringLiteral("The following problem encountered restoring data: The "
                                         "entry \"../x\" can not be restored: its name leads out "
                                         "of the folder."),
                          Answer::Ok, QStringLiteral("Restoring Problem"));
        ModalDriver press(QStringLiteral("frmBackup"), [](QWidget* dialog) {
            QTest::mouseClick(Control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        });
        QVERIFY(!RunRestoreCommand(t.session(), league, players));
        // count shows the dialog was shown exactly once. The command then reports failure, and the
        // folder stays as it was.
        QCOMPARE(press.count, 1);
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
        QCOMPARE(Differences(FolderSnapshot(t.Folder()), before), QStringList());
    }

    void aCancelledFileDialogEndsTheCommand() {
        TestSession t;
        Prepare(t);
        League league(t.session());
        PlayerFile players(t.session());
        // Answering the file request with no path cancels it, and the command returns false
        // without a backup dialog.
        t.prompter.ExpectFile(std::nullopt);
        QVERIFY(!RunBackupCommand(t.session(), league, players));
        QVERIFY2(t.prompter.Done(), qPrintable(Failures(t)));
        QCOMPARE(t.prompter.FileRequests().size(), 1);
        const FileRequest& asked = t.prompter.FileRequests()[0];
        QCOMPARE(asked.Title, QStringLiteral("Select Path To Store/Retrieve Backup."));
        // With no last backup file set, the request opens in the home folder, proposes KVLBU.ZIP
        // and offers a single zip filter.
        QCOMPARE(asked.Folder, QDir::homePath());
        QCOMPARE(asked.FileName, QStringLiteral("KVLBU.ZIP"));
        QCOMPARE(asked.Filters, QStringList{QStringLiteral("Zip (*.zip)")});
        QCOMPARE(t.session().Settings.LastBackupFile, QString());
    }
};

KVL_SCREEN_TEST(BackupDialogTest);

} // namespace kvl::test

#include "backup_dialog_test.moc"
