/*
 * Provides three commands for the stats service. download-stats and download-rosters fetch files
 * through the session's HTTP client and can chain into another registered command, import-stats or
 * refresh-players, whose printed JSON is nested inside their own. stats-login stores a user name
 * with a password read from standard input. Download does the shared fetch and fills the result
 * object, then PrintWithFollowUp runs the optional follow-up, prints the combined object and picks
 * the exit status. Settings are read before a request is built, since the request and the default
 * week come from the session's settings.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/league.h"
#include "program/program_settings.h"
#include "scoring/stats_download.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace kvl {
namespace {

// Runs another command of kvlbatch on the same program folder and returns
// its exit status, with its JSON result kept for ours.
int RunInner(BatchContext& context, const QString& name, const QStringList& args,
             QJsonValue& json) {
    // The follow-up is looked up in the full registry, whichever registry the run started with.
    const BatchCommand* command = BatchCommands().Find(name);
    if (!command) {
        return ExitFailed;
    }
    // The inner command's stdout is captured into this string for parsing; its stderr goes
    // straight to ours, so its messages still appear. It shares our Session.
    QString captured;
    QTextStream out(&captured);
    BatchContext inner{context.Sess, args, out, context.Err};
    const int status = command->Run(inner);
    out.flush();
    const QJsonDocument document = QJsonDocument::fromJson(captured.toUtf8());
    // When the captured text is not a JSON document, for example because the inner command failed
    // before printing, fromJson gives a null document and an empty array is stored.
    json = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    return status;
}

// Prints a download's result. When `follow` is set the command `name` runs
// after it (the import, the refresh): its result goes under `key`, and `done`
// says whether it succeeded; its status is the command's.
int PrintWithFollowUp(BatchContext& context, QJsonObject& json, bool follow, const QString& name,
                      const QStringList& args, const QString& key, const QString& done) {
    // Without a follow-up the status stays ExitOk and the done key is false; for example,
    // download-stats without --import prints "Imported": false and exits 0.
    int status = ExitOk;
    if (follow) {
        QJsonValue inner;
        status = RunInner(context, name, args, inner);
        json.insert(key, inner);
    }
    json.insert(done, follow && status == ExitOk);
    context.PrintJson(json);
    return status;
}

QJsonArray FilesJson(const StatsDownloadResult& result) {
    QJsonArray files;
    for (const DownloadedFile& file : result.Files) {
        files.append(QJsonObject{{QStringLiteral("Name"), file.Name},
                                 {QStringLiteral("Bytes"), double(file.Bytes)}});
    }
    return files;
}

// The week the screen would open on: that of the most recent league.
int WeekAtOpening(BatchContext& context) {
    Session& session = context.Sess;
    League league(session);
    const QList<RecentLeague>& recent = session.Settings.RecentLeagues;
    // Only the first recent league is tried. Setting SelectedLeagueFolder changes the session's
    // selection for the rest of the command. Week 1 is the fallback when there is no recent league
    // or it cannot be opened.
    if (!recent.isEmpty() && IsLeagueFolderName(recent.front().Folder)) {
        session.SelectedLeagueFolder = recent.front().Folder;
        if (league.OpenTeamFile() && league.MemoryRecordsRead()) {
            return DownloadWeekAtOpening(&league);
        }
    }
    return 1;
}

int Download(BatchContext& context, bool roster, StatsDownloadRequest& request, QJsonObject& json) {
    Session& session = context.Sess;
    HttpClient* http = session.Svc().Http;
    // No HTTP client means the run was given none, and the command is refused rather than
    // attempted.
    if (!http) {
        return Refused(context, QStringLiteral("no HTTP client is available"));
    }
    // The service status is fetched only for stats; rosters get an empty string, which
    // DownloadRosters then removes.
    json.insert(QStringLiteral("Status"),
                roster ? QString() : FetchStatsStatus(request.Service, *http));
    Progress progress = context.MakeProgress(roster ? QStringLiteral("Downloading rosters")
                                                    : QStringLiteral("Downloading stats"));
    const StatsDownloadResult result = RunStatsDownload(request, *http, progress);
    if (result.SaveFailed) {
        // The save failure also goes to the session's error sink, which makes RunBatch exit
        // ExitFailed even when the download itself completed.
        ErrMsg(session.Errors(), QStringLiteral("Download"), 0, result.Message);
    }
    if (!result.Completed) {
        // A titled failure reads "Title: Message"; an untitled one is just the message.
        return Refused(context, result.Title.isEmpty()
                                    ? result.Message
                                    : result.Title + QStringLiteral(": ") + result.Message);
    }
    // Stats for week 4 and later are reported with the protected base, while earlier weeks and all
    // rosters use the public base; here it only decides which base the JSON shows.
    const bool isProtected = !roster && request.Week >= 4;
    json.insert(QStringLiteral("Base"),
                isProtected ? request.Service.ProtectedBase() : request.Service.PublicBase);
    json.insert(QStringLiteral("Files"), FilesJson(result));
    json.insert(QStringLiteral("Removed"), QJsonArray::fromStringList(result.Removed));
    json.insert(QStringLiteral("Message"), result.Message);
    return ExitOk;
}

int DownloadStats(BatchContext& context) {
    // An optional week from 1 to 21; without one, the week comes from the most recent league.
    const std::optional<int> givenWeek = TakeInt(context, QStringLiteral("--week"), 1, 21, false);
    const bool import = context.TakeFlag(QStringLiteral("--import"));
    const bool clearWeek = context.TakeFlag(QStringLiteral("--clear-week"));
    if (clearWeek && !import) {
        throw UsageError("--clear-week goes with --import");
    }
    context.ExpectNoMoreArgs();
    Session& session = context.Sess;
    if (!ReadSettings(session)) {
        return ExitFailed;
    }
    const int week = givenWeek ? *givenWeek : WeekAtOpening(context);
    StatsDownloadRequest request = StatsDownloadRequestFor(session, false, week);
    request.AutoImport = import;
    QJsonObject json{{QStringLiteral("Week"), week}};
    if (const int status = Download(context, false, request, json); status != ExitOk) {
        return status;
    }
    QStringList args;
    // Only the offense file's path is handed to import-stats, built from the request's season
    // prefix and the week.
    if (import) {
        args << session.ProgramPath(
            DownloadFileName(DownloadStep::Offense, request.SeasonPrefix, week));
        if (clearWeek) {
            args << QStringLiteral("--clear-week");
        }
    }
    return PrintWithFollowUp(context, json, import, QStringLiteral("import-stats"), args,
                             QStringLiteral("Import"), QStringLiteral("Imported"));
}

int DownloadRosters(BatchContext& context) {
    const bool refresh = context.TakeFlag(QStringLiteral("--refresh"));
    context.ExpectNoMoreArgs();
    Session& session = context.Sess;
    if (!ReadSettings(session)) {
        return ExitFailed;
    }
    StatsDownloadRequest request = StatsDownloadRequestFor(session, true, 1);
    QJsonObject json;
    if (const int status = Download(context, true, request, json); status != ExitOk) {
        return status;
    }
    // The empty status left by Download means nothing for rosters, so it is dropped from the
    // output.
    json.remove(QStringLiteral("Status"));
    return PrintWithFollowUp(context, json, refresh, QStringLiteral("refresh-players"), {},
                             QStringLiteral("Refresh"), QStringLiteral("Refreshed"));
}

int StatsLogin(BatchContext& context) {
    const std::optional<QString> user = context.TakeOption(QStringLiteral("--user"));
    if (!user) {
        throw UsageError("stats-login needs --user NAME");
    }
    context.ExpectNoMoreArgs();
    // The password comes on standard input, never on the command line.
    QFile in;
    // Standard input is read as a single line, capped at the 4096 given to readLine, so piping in
    // a password file feeds only its first line.
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        return Refused(context, QStringLiteral("standard input could not be read"));
    }
    QByteArray line = in.readLine(4096);
    // Both "\n" and "\r\n" endings are stripped, whichever way the line was written.
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    // Outer blanks are trimmed from both values. An empty line gives an empty password, which, if
    // ValidStatsCredential accepts it, is stored and reported as PasswordStored false.
    const QString password = QString::fromUtf8(line).trimmed();
    const QString name = user->trimmed();
    // Both values are checked before the settings are read, so rejected input changes nothing on
    // disk.
    if (!ValidStatsCredential(name)) {
        return Refused(context, QString::fromLatin1(InvalidStatsUserNameMessage));
    }
    if (!ValidStatsCredential(password)) {
        return Refused(context, QString::fromLatin1(InvalidStatsPasswordMessage));
    }
    Session& session = context.Sess;
    if (!ReadSettings(session)) {
        return ExitFailed;
    }
    QString why;
    if (!SaveStatsCredentials(session, name, password, &why)) {
        return Refused(context, why);
    }
    // Only the user name and whether a password was given are printed, never the password.
    context.PrintJson(QJsonObject{{QStringLiteral("User"), name},
                                  {QStringLiteral("PasswordStored"), !password.isEmpty()}});
    return ExitOk;
}

} // namespace

void AddDownloadCommands(CommandRegistry& registry) {
    // All three commands need the program folder, and none may draw.
    registry.Add({QStringLiteral("download-stats"),
                  QStringLiteral("[--week W] [--import [--clear-week]]"),
                  QStringLiteral("fetch an NFL week's four stats files from the stats service"),
                  true, DownloadStats});
    registry.Add({QStringLiteral("download-rosters"), QStringLiteral("[--refresh]"),
                  QStringLiteral("fetch PLAYERS.NFL (and DEFENSE.NFL) from the stats service"),
                  true, DownloadRosters});
    registry.Add({QStringLiteral("stats-login"), QStringLiteral("--user NAME  (password on stdin)"),
                  QStringLiteral("keep the stats service's user name and password"), true,
                  StatsLogin});
}

} // namespace kvl
