/*
 * Tracks which files of a league folder have gone out by FTP, using a record file in that folder.
 * Each line holds a quoted path and a modification time kept to the second. UploadFiles reads the
 * records and sends the paths in order. After the first failure it marks the rest "not sent", and
 * it rewrites the records only when something was sent. NeedsUpload and ChangedFiles offer a file
 * when its current modification time differs from the recorded one or it has no record.
 */
#include "reports/ftp_upload.h"

#include "league/league_options.h"
#include "platform/file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvl {
namespace {

// The text has no time zone, so times are written and compared as local time.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime ToSecond(const QDateTime& t) {
    const QDateTime local = t.toLocalTime();
    return local.addMSecs(-local.time().msec());
}

QString FilesPath(const QString& leagueFolder) {
    return leagueFolder + u'/' + QString::fromLatin1(FtpFilesName);
}

} // namespace

QString UploadRecordLine(const UploadRecord& record) {
    // Each line reads "path",#yyyy-MM-dd HH:mm:ss#, which is the shape that ParseUploadRecordLine
    // accepts.
    return u'"' + record.Path + QStringLiteral("\",#") +
           ToSecond(record.Modified).toString(kTimeFormat) + u'#';
}

std::optional<UploadRecord> ParseUploadRecordLine(const QString& raw) {
    // A trailing '\r' is removed because the records are written with "\r\n" but split on '\n'
    // only.
    const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
    // lastIndexOf lets a path that itself contains "\",#" still split at the final marker. A
    // result below 1 also covers the marker not being found.
    const qsizetype split = line.lastIndexOf(QStringLiteral("\",#"));
    if (!line.startsWith(u'"') || split < 1 || !line.endsWith(u'#')) {
        return std::nullopt;
    }
    UploadRecord r;
    r.Path = line.mid(1, split - 1);
    // The time lies between the 3-character marker and the closing '#', which is why 4 is
    // subtracted from the remaining length.
    const QString time = line.mid(split + 3, line.size() - split - 4);
    r.Modified = QDateTime::fromString(time, kTimeFormat);
    // A line with an empty path or an unreadable time yields nullopt, and the reader skips it
    // without notice.
    if (r.Path.isEmpty() || !r.Modified.isValid()) {
        return std::nullopt;
    }
    return r;
}

QList<UploadRecord> ReadUploadRecords(const QString& leagueFolder) {
    QList<UploadRecord> records;
    QFile file(FilesPath(leagueFolder));
    // A missing or unreadable record file yields no records, so every file counts as needing
    // upload.
    if (!file.open(QIODevice::ReadOnly)) {
        return records;
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (const std::optional<UploadRecord> r = ParseUploadRecordLine(line)) {
            records << *r;
        }
    }
    return records;
}

bool WriteUploadRecords(const QString& leagueFolder, const QList<UploadRecord>& records,
                        QString* why) {
    QString text;
    for (const UploadRecord& r : records) {
        text += UploadRecordLine(r) + QStringLiteral("\r\n");
    }
    return SaveFileAtomically(FilesPath(leagueFolder), text.toUtf8(), why);
}

bool NeedsUpload(const QList<UploadRecord>& records, const QString& path) {
    // Paths are compared as exact strings. ChangedFiles passes absolute paths, so the records must
    // hold the same spelling to match.
    const QDateTime now = ToSecond(QFileInfo(path).lastModified());
    for (const UploadRecord& r : records) {
        if (r.Path == path) {
            // The first record with this path decides: any difference, earlier or later, means the
            // file is offered again.
            return ToSecond(r.Modified) != now;
        }
    }
    return true;
}

QStringList ChangedFiles(const QString& folder, const QList<UploadRecord>& records) {
    QStringList changed;
    const QDir dir(folder);
    // Only plain files are checked, not subfolders, and they are taken in name order.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (NeedsUpload(records, info.absoluteFilePath())) {
            changed << info.absoluteFilePath();
        }
    }
    return changed;
}

FtpLogin LeagueFtpLogin(const LeagueOptions& options, bool passive) {
    FtpLogin login;
    login.Site = options.FtpSite.trimmed();
    login.User = options.FtpUserName.trimmed();
    // The password is kept exactly as stored, while the other fields are trimmed.
    login.Password = options.FtpPassword;
    login.Proxy = options.FtpProxy.trimmed();
    login.Passive = passive;
    return login;
}

QString FtpFailureText(const FtpResult& result, const QString& lastReply) {
    switch (result.Code) {
    case FtpSiteUnavailable:
        return QStringLiteral("Invalid FTP site or site is unavailable!");
    case FtpLoginRefused:
        return QStringLiteral("Invalid user name / password!");
    case FtpServerError:
        // Only server errors include the server's last reply text. Other unlisted codes show just
        // the code and the operation.
        return lastReply + u' ' + QString::number(result.Code) + QStringLiteral(" Extd Err: ") +
               result.Operation;
    default:
        return QString::number(result.Code) + QStringLiteral(" Err: ") + result.Operation;
    }
}

UploadRun UploadFiles(FtpClient& ftp, const QString& leagueFolder, const QStringList& paths,
                      bool text, const std::function<void(const QString&)>& nowSending) {
    UploadRun run;
    QList<UploadRecord> records = ReadUploadRecords(leagueFolder);
    bool failed = false;
    bool anySent = false;
    for (const QString& path : paths) {
        FileUpload file;
        file.Path = path;
        // Once a send fails, later paths are not attempted: Attempted stays false and the error
        // reads "not sent".
        if (failed) {
            file.Error = QStringLiteral("not sent");
            run.Files << file;
            continue;
        }
        file.Attempted = true;
        if (nowSending) {
            nowSending(path);
        }
        // Read before sending: a change made while the file goes out leaves
        // it offered again.
        const QDateTime modified = QFileInfo(path).lastModified();
        // The remote name is the bare file name, and `text` is passed through to Put to choose the
        // transfer mode.
        const FtpResult result = ftp.Put(path, QFileInfo(path).fileName(), text);
        if (!result.Ok) {
            file.Error = FtpFailureText(result, ftp.LastReply()) + QStringLiteral(" (") +
                         result.Error + u')';
            file.Result = result;
            failed = true;
            run.Files << file;
            continue;
        }
        file.Ok = true;
        anySent = true;
        // Any old record for the path is replaced, so each path appears once with the time read
        // before the send.
        records.removeIf([&](const UploadRecord& r) { return r.Path == path; });
        records << UploadRecord{path, modified};
        run.Files << file;
    }
    // Records are saved only if a file went out. A save failure sets Ok to false even though files
    // were sent, and the reason is left in RecordError.
    if (anySent && !WriteUploadRecords(leagueFolder, records, &run.RecordError)) {
        failed = true;
    }
    run.Ok = !failed;
    return run;
}

} // namespace kvl
