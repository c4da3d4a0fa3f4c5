#pragma once

#include "league/backup_data.h"

#include <QDialog>

#include <array>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kvl {

class League;
class PlayerFile;
class Session;

// "Backup / Restore": the heading, the three notes, the bar and two progress
// lines, OK and Cancel. OK runs the backup or restore once; Cancel aborts a
// running one and always closes; the dialog closes itself at the end.
class BackupDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Backup, Restore };

    // `autoStart`: the overwrite was confirmed, so the backup starts by
    // itself 500 ms after the dialog is shown.
    BackupDialog(Session& session, OpenDataFiles files, Mode mode, QString backupPath,
                 bool autoStart = false, QWidget* parent = nullptr);
    ~BackupDialog() override;

    void Start();
    bool Running() const { return running_; }
    bool Succeeded() const { return succeeded_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool OnProgress(const ZipProgress& progress);

    Session& session_;
    OpenDataFiles files_;
    Mode mode_;
    QString backupPath_;
    bool autoStart_ = false;
    bool autoStartArmed_ = false;
    bool running_ = false;
    bool started_ = false;
    bool cancelled_ = false;
    bool succeeded_ = false;
    QString previousTitle_;
    QProgressBar* bar_;
    std::array<QLabel*, 2> lines_{};
    QPushButton* ok_;
    QPushButton* cancel_;
};

// File menu items 20 and 21: the file dialog, the overwrite question for a
// backup, then the dialog. True when the operation succeeded.
bool RunBackupCommand(Session& session, League& league, PlayerFile& players,
                      QWidget* parent = nullptr);
bool RunRestoreCommand(Session& session, League& league, PlayerFile& players,
                       QWidget* parent = nullptr);

} // namespace kvl
