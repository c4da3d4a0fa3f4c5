#pragma once

#include "platform/net_clients.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvl {

struct LeagueOptions;

inline constexpr const char* FtpFilesName = "FTPFILES.DAT";

// One file sent: its full local path and its modification time when sent.
struct UploadRecord {
    QString Path;
    QDateTime Modified;
};

// `"path",#yyyy-mm-dd hh:mm:ss#`; a path may hold commas.
QString UploadRecordLine(const UploadRecord& record);
// Empty for a line that is not such a record.
std::optional<UploadRecord> ParseUploadRecordLine(const QString& line);
// The records of FTPFILES.DAT in the league folder; bad lines are skipped.
QList<UploadRecord> ReadUploadRecords(const QString& leagueFolder);
// Rewrites the file whole; false (with why) when it could not.
bool WriteUploadRecords(const QString& leagueFolder, const QList<UploadRecord>& records,
                        QString* why = nullptr);

// A file is offered again when it was never sent or its time (to the
// second) differs from the one recorded.
bool NeedsUpload(const QList<UploadRecord>& records, const QString& path);
// The files of `folder` (not its subfolders) that need sending, by name.
QStringList ChangedFiles(const QString& folder, const QList<UploadRecord>& records);

// The login a league's options name.
FtpLogin LeagueFtpLogin(const LeagueOptions& options, bool passive);

// What the upload screen says of a failure.
QString FtpFailureText(const FtpResult& result, const QString& lastReply);

struct FileUpload {
    QString Path;
    bool Ok = false;
    bool Attempted = false;
    QString Error;
    FtpResult Result; // the client's answer, for a file that failed to arrive
};

struct UploadRun {
    bool Ok = false; // every file arrived
    QList<FileUpload> Files;
    QString RecordError; // set when FTPFILES.DAT could not be rewritten
};

// Sends the files into the client's current folder, one after the other,
// stopping at the first failure. Every file that arrived is recorded in
// FTPFILES.DAT with the time it had before it was sent, so a file changed
// while it went out is offered again.
UploadRun UploadFiles(FtpClient& ftp, const QString& leagueFolder, const QStringList& paths,
                      bool text, const std::function<void(const QString&)>& nowSending = {});

} // namespace kvl
