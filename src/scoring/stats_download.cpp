/*
 * Downloads one week's four stats files, or the roster files, from an HTTPS stats service, and
 * puts them into the program folder as a single delivery. RunStatsDownload walks the steps:
 * FetchWithRetries fetches each file, retrying transient failures; ClassifyDownload judges the
 * status code and then the body markers; and accepted bodies are held in memory as Staged entries.
 * Only after every step succeeds does PutInPlace write the files to a staging folder and rename
 * them over the old copies, rolling back if a rename fails. Any failure or refusal ends the run
 * with a message, title and icon in the result, leaving the folder as it was. The helpers build
 * the request from the session, validate the service address and credentials, and read the
 * service's status file.
 */
#include "scoring/stats_download.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "platform/file_store.h"
#include "program/program_settings.h"
#include "program/session.h"
#include "scoring/stats_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <algorithm>

namespace kvl {
namespace {

// This folder sits inside the program folder, and PutInPlace deletes and recreates it on every
// save.
constexpr const char* kStagingFolder = ".kvl-download";
constexpr const char* kNotAvailable =
    "The stats for this week are not yet available at this time. Please try later.";
constexpr const char* kNotAvailableTitle = "Stats Not Available";
constexpr const char* kFailedTitle = "Download Failed";
constexpr const char* kParkingMarker = "This domain may be for sale";
constexpr const char* kRosterMissingMarker = "Sorry, the page you were looking for";

// An exact byte match is tried first, then a case-insensitive Latin-1 search, so a marker such as
// "ERROR 404" also matches "error 404".
bool Holds(const QByteArray& body, const char* marker) {
    return body.contains(QByteArray(marker)) ||
           QString::fromLatin1(body).contains(QLatin1String(marker), Qt::CaseInsensitive);
}

bool SaysNotFound(const QByteArray& body) {
    return Holds(body, "ERROR 404") || Holds(body, "could not be found");
}

QString TwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool IsStatsStep(DownloadStep step) {
    return step == DownloadStep::Offense || step == DownloadStep::Team ||
           step == DownloadStep::SpecialTeams || step == DownloadStep::Defense;
}

// This is reached only for a 2xx status and a body without NUL bytes. An offense body shorter than
// 11 bytes counts as a credentials problem. Otherwise the offense body is saved only if it
// contains "KVL Offensive"; a body without it counts as not available.
DownloadVerdict ClassifyBody(DownloadStep step, const QByteArray& body, int week) {
    const qsizetype size = body.size();
    switch (step) {
    case DownloadStep::Offense:
        if (size < 11 || Holds(body, "Authorization Required") ||
            Holds(body, "Permission Denied")) {
            return DownloadVerdict::Credentials;
        }
        if (SaysNotFound(body) || Holds(body, kParkingMarker)) {
            return DownloadVerdict::NotAvailable;
        }
        if (Holds(body, "HTTP Error 407")) {
            return DownloadVerdict::Proxy;
        }
        return Holds(body, "KVL Offensive") ? DownloadVerdict::Save : DownloadVerdict::NotAvailable;
    case DownloadStep::Team:
        // A short or wrong-week team file means the week is not complete yet.
        if (size <= 10 || SaysNotFound(body) || body.mid(12, 2) != TwoDigits(week).toLatin1()) {
            return DownloadVerdict::NotAvailable;
        }
        return DownloadVerdict::Save;
    case DownloadStep::SpecialTeams:
    case DownloadStep::Defense:
        if (size <= 10) {
            // A near-empty special-teams or defense file is skipped rather than refused, and
            // RunStatsDownload later removes the older copy of that file.
            return DownloadVerdict::Skip;
        }
        return SaysNotFound(body) ? DownloadVerdict::NotAvailable : DownloadVerdict::Save;
    case DownloadStep::PlayersRoster:
        return size <= 10 || Holds(body, kRosterMissingMarker) ? DownloadVerdict::RosterNotFound
                                                               : DownloadVerdict::Save;
    case DownloadStep::DefenseRoster:
        // For the defense roster, the missing-page marker is checked before size. A short defense
        // roster is skipped, while a short players roster is refused.
        if (Holds(body, kRosterMissingMarker)) {
            return DownloadVerdict::RosterNotFound;
        }
        return size <= 10 ? DownloadVerdict::Skip : DownloadVerdict::Save;
    }
    return DownloadVerdict::ServiceError;
}

// Connection, timeout and truncation failures, 5xx responses and 429 are retried. Certificate,
// refused, too-large and other failures, and all remaining statuses, are returned at once.
bool Transient(const HttpResponse& response) {
    if (!response.Ok) {
        return response.Failure == HttpFailure::Connect ||
               response.Failure == HttpFailure::Timeout ||
               response.Failure == HttpFailure::Truncated;
    }
    return response.Status >= 500 || response.Status == 429;
}

// Waits in short slices so a cancel is seen at once. False when cancelled.
bool WaitUnlessCancelled(int ms, const Progress& progress) {
    // 1000 ms is waited as 20 slices. A duration that is not a multiple of 50 rounds up to the
    // next slice, and a duration of 0 only checks for a cancel.
    for (int waited = 0; waited < ms; waited += 50) {
        if (progress.Cancelled()) {
            return false;
        }
        QThread::msleep(50);
    }
    return !progress.Cancelled();
}

HttpResponse FetchWithRetries(HttpClient& http, const QUrl& url, const HttpGetOptions& options,
                              const StatsDownloadRequest& request, Progress& progress) {
    HttpResponse response;
    // The loop makes up to Retries + 1 attempts, and the wait doubles each time: with a
    // RetryWaitMs of 500 it waits 500, 1000, then 2000 ms. A cancel seen after a fetch overrides
    // even a successful response.
    for (int attempt = 0;; ++attempt) {
        response = http.Fetch(url, options);
        if (progress.Cancelled()) {
            response.Ok = false;
            response.Failure = HttpFailure::Cancelled;
            return response;
        }
        if (!Transient(response) || attempt >= request.Retries) {
            return response;
        }
        if (!WaitUnlessCancelled(request.RetryWaitMs << attempt, progress)) {
            response.Ok = false;
            response.Failure = HttpFailure::Cancelled;
            return response;
        }
    }
}

// Each call overwrites any earlier message, so the last Tell before returning is what the user
// sees.
void Tell(StatsDownloadResult& result, const QString& message, const QString& title,
          MessageIcon icon) {
    result.Message = message;
    result.Title = title;
    result.Icon = icon;
}

void TellTransportFailure(StatsDownloadResult& result, const HttpResponse& response) {
    const QString title = QString::fromLatin1(kFailedTitle);
    switch (response.Failure) {
    // A cancel sets only the flag, so the result carries no message.
    case HttpFailure::Cancelled:
        result.Cancelled = true;
        return;
    case HttpFailure::Connect:
        Tell(result,
             QStringLiteral("Could not connect to the stats service. Please check your internet "
                            "connection and try again."),
             title, MessageIcon::Error);
        return;
    case HttpFailure::Timeout:
        Tell(result,
             QStringLiteral("The stats service did not answer in time. Please try again later."),
             title, MessageIcon::Error);
        return;
    case HttpFailure::Certificate:
        Tell(result,
             QStringLiteral("The stats service's certificate could not be verified, so the "
                            "connection was not trusted. Nothing was downloaded."),
             title, MessageIcon::Error);
        return;
    case HttpFailure::Secure:
        Tell(result,
             QStringLiteral("A secure connection to the stats service could not be made. "
                            "Nothing was downloaded."),
             title, MessageIcon::Error);
        return;
    case HttpFailure::Truncated:
        Tell(result,
             QStringLiteral("The download was cut short. Nothing was saved. Please try again."),
             title, MessageIcon::Error);
        return;
    case HttpFailure::TooLarge:
        Tell(result,
             QStringLiteral("The stats service sent more data than expected. Nothing was saved."),
             title, MessageIcon::Error);
        return;
    case HttpFailure::Refused:
        Tell(result, QStringLiteral("The stats service address must begin with https://."), title,
             MessageIcon::Error);
        return;
    case HttpFailure::None:
    case HttpFailure::Other:
        break;
    }
    Tell(result, QStringLiteral("The download failed. Please try again later."), title,
         MessageIcon::Error);
}

void TellVerdict(StatsDownloadResult& result, DownloadVerdict verdict, int status,
                 const StatsDownloadRequest& request) {
    switch (verdict) {
    case DownloadVerdict::Credentials:
        // The message is chosen by whether both the user name and the password were given. If
        // either is blank, the user is told how to enter them instead.
        Tell(result,
             !request.User.isEmpty() && !request.Password.isEmpty()
                 ? QStringLiteral("The user name/password combo is invalid for downloading stats.")
                 : QStringLiteral("These stats can only be downloaded with the stats service's "
                                  "user name and password. Please enter them with User Name / "
                                  "Password For Stats on the NFL menu."),
             QStringLiteral("Invalid User Name/Password"), MessageIcon::Error);
        return;
    case DownloadVerdict::NotAvailable:
        Tell(result, QString::fromLatin1(kNotAvailable), QString::fromLatin1(kNotAvailableTitle),
             MessageIcon::Error);
        return;
    case DownloadVerdict::Proxy:
        // AskProxy tells the caller that the message is a yes/no question about starting the web
        // browser.
        result.AskProxy = true;
        Tell(result,
             QStringLiteral("It appears that you are using a proxy server for your internet "
                            "conncection. When using a proxy server you will probably have to use "
                            "your web browser to access the stats. Do you want to start your web "
                            "browser now?"),
             QStringLiteral("Proxy Server Detected"), MessageIcon::Question);
        return;
    case DownloadVerdict::ServiceError:
        Tell(result,
             QStringLiteral("The stats service answered with an error (HTTP %1). Please try again "
                            "later.")
                 .arg(status),
             QString::fromLatin1(kFailedTitle), MessageIcon::Error);
        return;
    case DownloadVerdict::Damaged:
        Tell(result,
             QStringLiteral("The downloaded file was damaged. Nothing was saved. Please try "
                            "again."),
             QString::fromLatin1(kFailedTitle), MessageIcon::Error);
        return;
    case DownloadVerdict::RosterNotFound:
        Tell(result, QStringLiteral("The player roster file(s) were not found!"),
             QStringLiteral("Roster Not Available"), MessageIcon::Error);
        return;
    // Save and Skip are handled by RunStatsDownload and leave the result untouched.
    case DownloadVerdict::Save:
    case DownloadVerdict::Skip:
        return;
    }
}

// A file's name and bytes are kept in memory until every step has succeeded, so no file is written
// on a partial download.
struct Staged {
    QString Name;
    QByteArray Bytes;
};

// Every file in `folder` whose name matches `name` in any letter case.
QStringList CaseVariants(const QDir& folder, const QString& name) {
    QStringList found;
    // Hidden and system files are included, and the comparison ignores case, so "Players.nfl" and
    // "players.nfl" are both found.
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            found << entry;
        }
    }
    return found;
}

// Writes the new files beside the folder, then swaps them in: the older
// copies (any letter case) are moved aside first and put back should a
// later rename fail.
bool PutInPlace(const QString& programFolder, const std::vector<Staged>& files,
                const QStringList& alsoRemove, QStringList& removed, QString& error) {
    QDir folder(programFolder);
    const QString staging = folder.filePath(QString::fromLatin1(kStagingFolder));
    // Leftovers from an earlier run are cleared before the new and old subfolders are made.
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging + QStringLiteral("/new")) ||
        !QDir().mkpath(staging + QStringLiteral("/old"))) {
        error = QStringLiteral("the staging folder could not be made");
        return false;
    }
    auto cleanUp = [&staging] { QDir(staging).removeRecursively(); };
    // Every new file is written into the new subfolder first. A failed write deletes the staging
    // folder and leaves the program folder untouched.
    for (const Staged& file : files) {
        if (!SaveFileAtomically(staging + QStringLiteral("/new/") + file.Name, file.Bytes,
                                &error)) {
            cleanUp();
            return false;
        }
    }
    QStringList names;
    for (const Staged& file : files) {
        names << file.Name;
    }
    // Names in alsoRemove are moved aside like the replaced files but get no new file, so cleanUp
    // deletes them at the end.
    names << alsoRemove;
    std::vector<std::pair<QString, QString>> movedAside; // original, aside
    std::vector<QString> placed;
    auto rollBack = [&] {
        for (const QString& path : placed) {
            QFile::remove(path);
        }
        for (const auto& [original, aside] : movedAside) {
            QFile::rename(aside, original);
        }
        cleanUp();
    };
    for (const QString& name : names) {
        for (const QString& existing : CaseVariants(folder, name)) {
            // Each aside copy is named by its position in movedAside, so two case variants of one
            // name cannot collide in the old subfolder.
            const QString aside =
                staging + QStringLiteral("/old/%1").arg(qsizetype(movedAside.size()));
            if (!QFile::rename(folder.filePath(existing), aside)) {
                error = QStringLiteral("%1 could not be replaced").arg(existing);
                rollBack();
                return false;
            }
            movedAside.emplace_back(folder.filePath(existing), aside);
        }
    }
    // If a rename fails, rollBack first deletes the files already placed and then renames each
    // aside copy back to its original path.
    for (const Staged& file : files) {
        const QString target = folder.filePath(file.Name);
        if (!QFile::rename(staging + QStringLiteral("/new/") + file.Name, target)) {
            error = QStringLiteral("%1 could not be put in place").arg(file.Name);
            rollBack();
            return false;
        }
        placed.push_back(target);
    }
    // Removed reports the names moved aside that no new file has exactly, case included. This
    // covers the alsoRemove names and any old copy whose letter case differs from the new file's
    // name.
    for (const auto& [original, aside] : movedAside) {
        const QString name = QFileInfo(original).fileName();
        if (!std::any_of(files.begin(), files.end(),
                         [&name](const Staged& f) { return f.Name == name; })) {
            removed << name;
        }
    }
    // The aside copies sit in the staging folder, so they are deleted only here, after every new
    // file is in place.
    cleanUp();
    return true;
}

} // namespace

StatsService MakeStatsService(const QString& base, const QString& caFile) {
    StatsService service;
    service.PublicBase = base.trimmed();
    // The trailing slash lets file names be appended directly.
    if (!service.PublicBase.endsWith(u'/')) {
        service.PublicBase += u'/';
    }
    service.CaFile = caFile;
    const QUrl url(service.PublicBase, QUrl::StrictMode);
    // A strict parse must give an https address with a host, and no user info, query or fragment.
    // Otherwise Error is set while PublicBase stays filled in, and RunStatsDownload and
    // FetchStatsStatus both stop on that error.
    if (!url.isValid() || url.scheme().toLower() != QStringLiteral("https") ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        service.Error = QStringLiteral("The stats service address must begin with https:// and "
                                       "name a host, without a user name or password.");
    }
    return service;
}

StatsService StatsServiceFromEnvironment() {
    // The environment variable, when set, replaces the default address, even if it is set to an
    // empty value. An unset CA-file variable gives an empty CA file.
    const QString base = qEnvironmentVariableIsSet(StatsServiceVariable)
                             ? qEnvironmentVariable(StatsServiceVariable)
                             : QString::fromLatin1(DefaultStatsServiceBase);
    return MakeStatsService(base, qEnvironmentVariable(StatsCaFileVariable));
}

QString DownloadFileName(DownloadStep step, const QString& yy, int week) {
    // With prefix "yy" and week 3, the offense file is "yywk03co.txt". The roster names do not
    // depend on the prefix or the week.
    const QString stem = yy + QStringLiteral("wk") + TwoDigits(week);
    switch (step) {
    case DownloadStep::Offense:
        return stem + QStringLiteral("co.txt");
    case DownloadStep::Team:
        return stem + QStringLiteral("ct.txt");
    case DownloadStep::SpecialTeams:
        return stem + QStringLiteral("cs.txt");
    case DownloadStep::Defense:
        return stem + QStringLiteral("cd.txt");
    case DownloadStep::PlayersRoster:
        return QStringLiteral("players.nfl");
    case DownloadStep::DefenseRoster:
        return QStringLiteral("defense.nfl");
    }
    return {};
}

QString DownloadStepText(DownloadStep step) {
    switch (step) {
    case DownloadStep::Offense:
        return QStringLiteral("Downloading offensive player stats....");
    case DownloadStep::Team:
        return QStringLiteral("Downloading team stats....");
    case DownloadStep::SpecialTeams:
        return QStringLiteral("Downloading special teams player stats....");
    case DownloadStep::Defense:
        return QStringLiteral("Downloading defensive player stats....");
    case DownloadStep::PlayersRoster:
        return QStringLiteral("Downloading offensive player roster....");
    case DownloadStep::DefenseRoster:
        return QStringLiteral("Downloading defensive player roster....");
    }
    return {};
}

// The status is judged before the body: 401 and 403 mean credentials, 404 and 410 mean not found
// (a missing roster for the roster steps, which are the non-stats steps), 407 means a proxy, and
// any other non-2xx status means a service error. A 2xx body containing a NUL byte is damaged; the
// rest go to ClassifyBody.
DownloadVerdict ClassifyDownload(DownloadStep step, int status, const QByteArray& body, int week) {
    const bool roster = !IsStatsStep(step);
    if (status == 401 || status == 403) {
        return DownloadVerdict::Credentials;
    }
    if (status == 404 || status == 410) {
        return roster ? DownloadVerdict::RosterNotFound : DownloadVerdict::NotAvailable;
    }
    if (status == 407) {
        return DownloadVerdict::Proxy;
    }
    if (status < 200 || status > 299) {
        return DownloadVerdict::ServiceError;
    }
    if (body.contains('\0')) {
        return DownloadVerdict::Damaged;
    }
    return ClassifyBody(step, body, week);
}

// Only a body with no CR at all is changed, each LF becoming CRLF. A body with any CR is returned
// as it is. RunStatsDownload applies this only to the defense file.
QByteArray RepairLineEnds(const QByteArray& body) {
    if (body.contains('\r')) {
        return body;
    }
    QByteArray repaired = body;
    repaired.replace("\n", "\r\n");
    return repaired;
}

// Returns 1 when there is no league, the league is not open, or the current week is outside 1 to
// 21. Otherwise the league week is mapped to the NFL week by the start offset and clamped to 1 to
// 21.
int DownloadWeekAtOpening(const League* league) {
    if (!league || !league->IsOpen()) {
        return 1;
    }
    const int week = league->Options.CurrentWeek;
    if (week == 0 || week == 99 || week < 1 || week > 21) {
        return 1;
    }
    return std::clamp(NflWeekOfLeagueWeek(week, league->Options.StartWeekOffset), 1, 21);
}

bool ValidStatsCredential(const QString& text) {
    // A credential containing any of these six characters is refused; empty text passes.
    for (const QChar c : QStringLiteral("/@#%?:")) {
        if (text.contains(c)) {
            return false;
        }
    }
    return true;
}

QString CredentialsNeededMessage() {
    return QStringLiteral("The stats for weeks after week 3 are downloaded with the stats "
                          "service's user name and password. Please enter them with User Name / "
                          "Password For Stats on the NFL menu.");
}

bool SaveStatsCredentials(Session& session, const QString& user, const QString& password,
                          QString* why) {
    // The password is stored first, so if the secret store fails, the user name in the settings is
    // left unchanged. If the settings file cannot be written, the password is already stored and
    // the in-memory user name is already set.
    if (!SetStatsPassword(session, password)) {
        if (why) {
            *why = QStringLiteral("The password could not be kept in the secret store, so the "
                                  "user name and password were not saved.");
        }
        return false;
    }
    session.Settings.StatsUserName = user;
    if (!WriteIni(session)) {
        if (why) {
            *why = QStringLiteral("The settings file could not be written.");
        }
        return false;
    }
    return true;
}

StatsDownloadRequest StatsDownloadRequestFor(Session& session, bool roster, int week) {
    StatsDownloadRequest request;
    request.Roster = roster;
    request.Week = week;
    request.SeasonPrefix = StatsSeasonPrefix(session);
    request.ProgramFolder = session.ProgramFolder;
    request.User = session.Settings.StatsUserName.trimmed();
    // The secret store is asked only when the password will be used.
    if (!roster && week >= 4) {
        request.Password = StatsPassword(session).trimmed();
    }
    request.IncludeDefensivePlayers = session.Settings.IncludeDefensivePlayers;
    request.AutoImport = session.Settings.AutoImport;
    request.Service = StatsServiceFromEnvironment();
    return request;
}

StatsDownloadResult RunStatsDownload(const StatsDownloadRequest& request, HttpClient& http,
                                     Progress& progress) {
    StatsDownloadResult result;
    if (!request.Service.Error.isEmpty()) {
        Tell(result, request.Service.Error, QString::fromLatin1(kFailedTitle), MessageIcon::Error);
        return result;
    }
    // The week is checked only for stats, because rosters are fetched without a week.
    if (!request.Roster && (request.Week < 1 || request.Week > 21)) {
        Tell(result, QStringLiteral("The week must be from 1 to 21."),
             QString::fromLatin1(kFailedTitle), MessageIcon::Error);
        return result;
    }
    const bool isProtected = !request.Roster && request.Week >= 4;
    const QString user = request.User.trimmed();
    const QString password = request.Password.trimmed();
    // The run stops here only when both the user name and the password are empty. With one of them
    // given, the request goes ahead and the service's answer decides.
    if (isProtected && user.isEmpty() && password.isEmpty()) {
        Tell(result, CredentialsNeededMessage(), QStringLiteral("Stats Authorization"),
             MessageIcon::Error);
        return result;
    }

    // A roster run fetches players.nfl, then defense.nfl when defensive players are included. A
    // stats run fetches the four stats files in order, offense first, and the offense step is the
    // only one whose body check reports credentials and proxies.
    std::vector<DownloadStep> steps;
    if (request.Roster) {
        steps = {DownloadStep::PlayersRoster};
        if (request.IncludeDefensivePlayers) {
            steps.push_back(DownloadStep::DefenseRoster);
        }
    } else {
        steps = {DownloadStep::Offense, DownloadStep::Team, DownloadStep::SpecialTeams,
                 DownloadStep::Defense};
    }
    // Weeks 4 and later use the service's protected base and send the credentials; earlier weeks
    // use the public base.
    const QString base = isProtected ? request.Service.ProtectedBase() : request.Service.PublicBase;

    std::vector<Staged> staged;
    QStringList skipped;
    for (const DownloadStep step : steps) {
        const QString name = DownloadFileName(step, request.SeasonPrefix, request.Week);
        const QString stepText = DownloadStepText(step);
        progress.Report(0, 0, stepText);
        HttpGetOptions options;
        options.HttpsOnly = true;
        options.ExtraCaFile = request.Service.CaFile;
        options.MaxBytes = request.MaxBytes;
        if (isProtected) {
            options.User = user;
            options.Password = password;
        }
        // The callback returns false once the user cancels, which asks the client to stop the
        // transfer.
        options.OnProgress = [&progress, &stepText](qint64 done, qint64 total) {
            progress.Report(done, total, stepText);
            return !progress.Cancelled();
        };
        const HttpResponse response =
            FetchWithRetries(http, QUrl(base + name), options, request, progress);
        // Any transport failure ends the run before anything is written.
        if (!response.Ok) {
            TellTransportFailure(result, response);
            return result;
        }
        const DownloadVerdict verdict =
            ClassifyDownload(step, response.Status, response.Body, request.Week);
        if (verdict == DownloadVerdict::Skip) {
            // A skipped name is recorded so that PutInPlace can remove the older copy of that
            // file.
            skipped << name;
            continue;
        }
        if (verdict != DownloadVerdict::Save) {
            TellVerdict(result, verdict, response.Status, request);
            return result;
        }
        QByteArray bytes =
            step == DownloadStep::Defense ? RepairLineEnds(response.Body) : response.Body;
        // Every saved file gets a trailing CRLF appended after any line-end repair.
        bytes += "\r\n";
        staged.push_back({name, bytes});
    }
    // A cancel that arrives after the last step still writes nothing.
    if (progress.Cancelled()) {
        result.Cancelled = true;
        return result;
    }

    // A week's files are one delivery: an older file of a kind this delivery
    // lacks goes too, so the import never mixes two.
    const QStringList alsoRemove = request.Roster ? QStringList() : skipped;
    QString error;
    if (!PutInPlace(request.ProgramFolder, staged, alsoRemove, result.Removed, error)) {
        result.SaveFailed = true;
        Tell(result, QStringLiteral("The downloaded files could not be saved: %1.").arg(error),
             QString::fromLatin1(kFailedTitle), MessageIcon::Error);
        return result;
    }
    for (const Staged& file : staged) {
        // The recorded size includes the appended CRLF.
        result.Files.push_back({file.Name, file.Bytes.size()});
    }
    result.Completed = true;
    // A roster run asks whether to refresh the player file. A stats run sets Downloaded, and
    // AutoImport only changes the wording of the message here.
    if (request.Roster) {
        result.AskRefresh = true;
        Tell(result,
             QStringLiteral("Player roster(s) downloaded. Do you wish to refresh your NFL Player "
                            "file now?"),
             QStringLiteral("Download Completed"), MessageIcon::Question);
    } else {
        result.Downloaded = true;
        Tell(result,
             request.AutoImport
                 ? QStringLiteral("Weekly stats downloaded. These stats will now be imported.")
                 : QStringLiteral("Weekly stats downloaded."),
             QStringLiteral("Download Completed"), MessageIcon::Information);
    }
    return result;
}

// Returns an empty string on any problem: an invalid service, no answer to a 5-second reachability
// check, a failed fetch, a status other than 200, or a NUL byte. The body is limited to 64 KiB and
// 10 seconds. The trimmed text is returned only when it contains the updated marker, in any letter
// case.
QString FetchStatsStatus(const StatsService& service, HttpClient& http) {
    if (!service.Error.isEmpty()) {
        return {};
    }
    const QUrl url(service.PublicBase + QStringLiteral("statsstatus.dat"));
    if (!http.Reachable(url, 5, service.CaFile)) {
        return {};
    }
    HttpGetOptions options;
    options.HttpsOnly = true;
    options.ExtraCaFile = service.CaFile;
    options.ConnectTimeoutSeconds = 5;
    options.TimeoutSeconds = 10;
    options.MaxBytes = 64 * 1024;
    const HttpResponse response = http.Fetch(url, options);
    if (!response.Ok || response.Status != 200 || response.Body.contains('\0')) {
        return {};
    }
    const QString text = QString::fromLatin1(response.Body).trimmed();
    return text.contains(QLatin1String(StatsUpdatedMarker), Qt::CaseInsensitive) ? text : QString();
}

} // namespace kvl
