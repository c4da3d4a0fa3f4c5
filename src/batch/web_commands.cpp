/*
 * Publishes a league's web output for the batch commands export-web, export-rosters and
 * ftp-upload. export-web, also registered as export-rosters, writes the lineup pages into the
 * league's export folder. ftp-upload takes its files either from ChangedFiles, compared against
 * the league's upload records, or from names on the command line. It then checks the league's FTP
 * settings, connects, may change folder, uploads, closes the connection and prints a result for
 * each file.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"

#include "league/league.h"
#include "nfl/player_file.h"
#include "platform/curl_ftp_client.h"
#include "reports/ftp_upload.h"
#include "reports/web_export.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

int ExportWeb(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    PlayerFile players(context.Sess);
    if (!OpenPlayers(context, players)) {
        return ExitFailed;
    }
    League league(context.Sess);
    if (!OpenLeague(context, league, folder)) {
        return ExitFailed;
    }
    const Progress progress = context.MakeProgress(QStringLiteral("Export"));
    const WebExportResult result = ExportRostersCommand(league, players, &progress);
    // A failed export returns ExitFailed without printing a message here.
    if (!result.Ok) {
        return ExitFailed;
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("files"), QJsonArray::fromStringList(result.Files)}});
    return ExitOk;
}

int FtpUpload(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<QString> remote = context.TakeOption(QStringLiteral("--remote"));
    const bool text = context.TakeFlag(QStringLiteral("--text"));
    const bool active = context.TakeFlag(QStringLiteral("--active"));
    const bool changed = context.TakeFlag(QStringLiteral("--changed"));
    // Whatever remains after the options are taken becomes the file list and is cleared from Args,
    // so a misspelled option ends up as a file name.
    const QStringList named = context.Args;
    context.Args.clear();
    // Exactly one of --changed or a file list is required.
    if (changed == !named.isEmpty()) {
        throw UsageError("ftp-upload takes --changed or the files to send, not both");
    }
    League league(context.Sess);
    if (!OpenLeague(context, league, folder)) {
        return ExitFailed;
    }
    const QString exportFolder = league.Options.ExportFolder.trimmed();
    QStringList files;
    if (changed) {
        if (exportFolder.isEmpty() || !QFileInfo(exportFolder).isDir()) {
            return Refused(context, QStringLiteral("the league's export folder does not exist"));
        }
        files = ChangedFiles(exportFolder, ReadUploadRecords(league.FolderPath()));
    } else {
        for (const QString& name : named) {
            // Names are resolved against the export folder, which is not checked in this branch; a
            // blank folder makes QDir resolve them against the working directory, and absolute
            // names are kept as given.
            const QFileInfo info(QDir(exportFolder).absoluteFilePath(name));
            if (!info.isFile()) {
                return Refused(context, QStringLiteral("%1 is not a file").arg(name));
            }
            files << info.absoluteFilePath();
        }
    }
    // The site and user name are checked after the files are chosen, so file errors are reported
    // first.
    if (league.Options.FtpSite.trimmed().isEmpty()) {
        return Refused(context, QStringLiteral("Please enter a FTP site name!"));
    }
    if (league.Options.FtpUserName.trimmed().isEmpty()) {
        return Refused(context, QStringLiteral("Please enter a user name!"));
    }
    CurlFtpClient own;
    // The session's FTP client is used when there is one; otherwise the local CurlFtpClient is
    // used.
    FtpClient& ftp = context.Sess.Svc().Ftp ? *context.Sess.Svc().Ftp : own;
    const FtpResult connected = ftp.Connect(LeagueFtpLogin(league.Options, !active));
    if (!connected.Ok) {
        return Refused(context, FtpFailureText(connected, ftp.LastReply()));
    }
    // --remote overrides the league's startup folder, and an empty target leaves the connection in
    // its login folder.
    const QString target = remote ? *remote : league.Options.FtpStartupFolder.trimmed();
    if (!target.isEmpty()) {
        const FtpResult moved = ftp.ChangeFolder(target);
        if (!moved.Ok) {
            ftp.Close();
            return Refused(context, FtpFailureText(moved, ftp.LastReply()));
        }
    }
    // Encryption is read before the upload and before Close.
    const bool encrypted = ftp.Encrypted();
    const UploadRun run = UploadFiles(ftp, league.FolderPath(), files, text);
    ftp.Close();
    QJsonArray list;
    for (const FileUpload& f : run.Files) {
        QJsonObject o{{QStringLiteral("file"), f.Path}, {QStringLiteral("ok"), f.Ok}};
        if (!f.Ok) {
            o.insert(QStringLiteral("error"), f.Error);
        }
        list.append(o);
    }
    QJsonObject out{{QStringLiteral("files"), list}, {QStringLiteral("encrypted"), encrypted}};
    if (!run.RecordError.isEmpty()) {
        out.insert(QStringLiteral("recordError"), run.RecordError);
    }
    context.PrintJson(out);
    // The JSON is printed even when some uploads fail, but the exit code still reports the
    // failure.
    return run.Ok ? ExitOk : ExitFailed;
}

} // namespace

void AddWebCommands(CommandRegistry& registry) {
    // export-rosters is registered as an alias of export-web and shares its summary.
    const QString summary =
        QStringLiteral("write the current week's lineup web pages of a league into its export "
                       "folder");
    registry.AddDrawing({QStringLiteral("export-web"), QStringLiteral("--league DATAnnn"), summary,
                         true, ExportWeb});
    registry.AddDrawing({QStringLiteral("export-rosters"), QStringLiteral("--league DATAnnn"),
                         summary + QStringLiteral(" (the same as export-web)"), true, ExportWeb});
    registry.Add({QStringLiteral("ftp-upload"),
                  QStringLiteral("--league DATAnnn [--remote DIR] [--text] [--active] "
                                 "(--changed | FILE...)"),
                  QStringLiteral("send files of a league's export folder to its FTP site "
                                 "(binary and passive unless told)"),
                  true, FtpUpload});
}

} // namespace kvl
