/*
 * Runs a backup to, or a restore from, a zip archive. Each command asks for the archive path and,
 * for a backup over an existing file, for confirmation, then shows the dialog modally. The dialog
 * calls BackupData or RestoreData synchronously from Start, on OK or by itself shortly after
 * showing. OnProgress updates the bar and lines and pumps events, so a Cancel click can set
 * cancelled_, which the callback then returns. While the dialog exists, the session's message
 * title is the backup or restore title; the destructor puts the old one back.
 */
#include "league/ui/backup_dialog.h"

#include "league/league.h"
#include "nfl/player_file.h"
#include "program/session.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Delay between the dialog first appearing and an automatic start.
constexpr int kAutoStartMs = 500;

QLabel* AddLabel(QVBoxLayout* layout, QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

} // namespace

BackupDialog::BackupDialog(Session& session, OpenDataFiles files, Mode mode, QString backupPath,
                           bool autoStart, QWidget* parent)
    : QDialog(parent), session_(session), files_(files), mode_(mode),
      backupPath_(std::move(backupPath)), autoStart_(autoStart) {
    setObjectName(QStringLiteral("frmBackup"));
    const bool backup = mode_ == Mode::Backup;
    setWindowTitle(backup ? QStringLiteral("Backup Korvella Files")
                          : QStringLiteral("Restore Korvella Files"));
    setProperty("HelpContextID", backup ? 830 : 840);
    // Saved so the destructor can restore it; messages shown during the operation carry the backup
    // or restore title instead.
    previousTitle_ = session_.MessageTitle;
    session_.MessageTitle = QString::fromLatin1(backup ? BackupMessageTitle : RestoreMessageTitle);

    auto* layout = new QVBoxLayout(this);
    AddLabel(layout, this, QStringLiteral("lblHeading"),
             backup ? QStringLiteral("Backing up files to:") + backupPath_
                    : QStringLiteral("Restoring backup from: ") + backupPath_);
    AddLabel(layout, this, QStringLiteral("lblNote0"),
             QStringLiteral("When backing up, all files for all leagues are backed up. Also when "
                            "restoring a backup, all files that are in the backup are restored. If "
                            "you wish to restore selected files, the zip file is PKZIP compatible, "
                            "so you can use any unzipping tool to restore selected files."));
    AddLabel(layout, this, QStringLiteral("lblNote1"),
             QStringLiteral("NOTE: If backing up to a diskette, the contents of the diskette will "
                            "be erased before the backup process begins."));
    AddLabel(layout, this, QStringLiteral("lblNote2"),
             QStringLiteral("Click OK to start backup/restore or click Cancel to abort."));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("prgProgress"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    layout->addWidget(bar_);
    for (int i = 0; i < 2; ++i) {
        lines_[std::size_t(i)] = AddLabel(layout, this, QStringLiteral("lblProgress%1").arg(i), {});
    }
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &BackupDialog::Start);
    connect(cancel_, &QPushButton::clicked, this, &BackupDialog::reject);
}

BackupDialog::~BackupDialog() {
    session_.MessageTitle = previousTitle_;
}

void BackupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent can run again after a hide and show; autoStartArmed_ lets only the first showing
    // arm the timer.
    if (autoStart_ && !autoStartArmed_) {
        autoStartArmed_ = true;
        QTimer::singleShot(kAutoStartMs, this, [this] {
            // The timer is tied to this dialog, so it is dropped if the dialog is destroyed first.
            // started_ stops a second run after the user already pressed OK, and isVisible stops a
            // start after the dialog was closed.
            if (!started_ && isVisible()) {
                Start();
            }
        });
    }
}

bool BackupDialog::OnProgress(const ZipProgress& p) {
    // The percentage is capped at 100, and a zero total shows 0 instead of dividing by zero; for
    // example, 250 of 1000 bytes gives 25.
    bar_->setValue(p.Total > 0 ? int(std::min<qint64>(100, p.Done * 100 / p.Total)) : 0);
    lines_[0]->setText(QString::number(p.Done) + QStringLiteral(" bytes of ") +
                       QString::number(p.Total) + QStringLiteral(" processed."));
    lines_[1]->setText(p.File + u' ' + QString::number(p.FilePercent) +
                       QStringLiteral("% complete."));
    // Cancel must stay clickable while the work goes on.
    QCoreApplication::processEvents();
    // False once Cancel was clicked, which the code at reject relies on to end the operation.
    return !cancelled_;
}

void BackupDialog::Start() {
    // running_ blocks an OK click that arrives through processEvents while the work is under way;
    // started_ makes the dialog one-shot.
    if (running_ || started_) {
        return;
    }
    running_ = started_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto progress = [this](const ZipProgress& p) { return OnProgress(p); };
    if (mode_ == Mode::Backup) {
        // Only the result flag records success: accept runs after success, failure or cancel
        // alike, so callers read Succeeded rather than exec's return value.
        succeeded_ = BackupData(session_, files_, backupPath_, progress).Done;
    } else {
        succeeded_ = RestoreData(session_, files_, backupPath_, progress).Restored;
    }
    QGuiApplication::restoreOverrideCursor();
    running_ = false;
    QDialog::accept();
}

void BackupDialog::reject() {
    // The operation is still on the stack inside Start, so closing now would cut it off; the flag
    // only makes OnProgress report the cancel.
    if (running_) {
        cancelled_ = true; // the operation stops and the dialog closes at its end
        return;
    }
    QDialog::reject();
}

namespace {

// Backup and restore both choose the file through OpenFile with the same title, folder and default
// name. An empty answer counts as a cancel.
std::optional<QString> ChooseArchive(Session& session, const League& league) {
    FileRequest request;
    request.Title = QString::fromLatin1(BackupDialogFileTitle);
    request.Folder = BackupStartFolder(session);
    request.FileName = DefaultBackupName(league);
    request.Filters = {QStringLiteral("Zip (*.zip)")};
    std::optional<QString> chosen = session.Prompts().OpenFile(request);
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

} // namespace

bool RunBackupCommand(Session& session, League& league, PlayerFile& players, QWidget* parent) {
    const std::optional<QString> chosen = ChooseArchive(session, league);
    if (!chosen) {
        return false;
    }
    // The question is about the file that will really be written.
    const QString path = NormaliseBackupPath(QFileInfo(*chosen).absoluteFilePath());
    const bool exists = QFileInfo::exists(path);
    if (exists && !session.Prompts().Confirm(
                      QStringLiteral("Previous backup file is present. Overwrite existing file?"),
                      QStringLiteral("Previous Backup File"), true)) {
        return false;
    }
    // `exists` doubles as autoStart: a confirmed overwrite starts by itself, while a new file
    // waits for OK.
    BackupDialog dialog(session, {&league, &players}, BackupDialog::Mode::Backup, path, exists,
                        parent);
    dialog.exec();
    return dialog.Succeeded();
}

bool RunRestoreCommand(Session& session, League& league, PlayerFile& players, QWidget* parent) {
    const std::optional<QString> chosen = ChooseArchive(session, league);
    if (!chosen) {
        return false;
    }
    BackupDialog dialog(session, {&league, &players}, BackupDialog::Mode::Restore,
                        QFileInfo(*chosen).absoluteFilePath(), false, parent);
    dialog.exec();
    return dialog.Succeeded();
}

} // namespace kvl
