#pragma once

#include "platform/net_clients.h"
#include "platform/progress.h"
#include "platform/prompter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kvl {

class League;
class Session;

inline constexpr const char* DownloadStatsCaption = "Download Stats";
inline constexpr const char* DownloadRosterCaption = "Download Player Roster";
inline constexpr const char* StatsPasswordCaption = "Stats User Name and Password";

inline constexpr const char* DefaultStatsServiceBase = "https://stats.korvella.net/";
inline constexpr const char* StatsServiceVariable = "KORVELLA_STATS_URL";
inline constexpr const char* StatsCaFileVariable = "KORVELLA_CA_FILE";
// Where the proxy question sends the user's browser.
inline constexpr const char* StatsDownloadPage = "https://korvella.net/stats.htm";
inline constexpr const char* StatsUpdatedMarker = "Stats were updated";

// The statistics service: the public base ("https://host/") and, beneath it,
// the protected one. The password never becomes part of either.
struct StatsService {
    QString PublicBase;
    QString CaFile; // PEM roots trusted beside the system's; empty for none
    QString Error;  // why the base may not be used; empty when it may

    QString ProtectedBase() const { return PublicBase + QStringLiteral("KVLStats/"); }
};

// Ours, unless KORVELLA_STATS_URL names another (https only) and
// KORVELLA_CA_FILE a file of roots to trust.
StatsService StatsServiceFromEnvironment();
StatsService MakeStatsService(const QString& base, const QString& caFile = {});

enum class DownloadStep { Offense, Team, SpecialTeams, Defense, PlayersRoster, DefenseRoster };

// "22wk05co.txt" and its siblings; "players.nfl", "defense.nfl".
QString DownloadFileName(DownloadStep step, const QString& yy, int week);
// "Downloading offensive player stats...." and the others.
QString DownloadStepText(DownloadStep step);

enum class DownloadVerdict {
    Save,
    Skip,           // nothing to save, the download goes on
    Credentials,    // the service refused the login
    NotAvailable,   // the week is not there yet
    Proxy,          // a proxy stands in the way
    ServiceError,   // any other status that is not success
    Damaged,        // NUL bytes: never saved
    RosterNotFound, // a master roster file is missing
};

// What one answer of the service means: the status first, then the markers
// of the body (case ignored). `week` is the NFL week asked for.
DownloadVerdict ClassifyDownload(DownloadStep step, int status, const QByteArray& body, int week);

// Line feeds become carriage return + line feed, only when the body holds no
// carriage return at all.
QByteArray RepairLineEnds(const QByteArray& body);

// The download week when the screen opens: the NFL week of the open league's
// current week, else 1.
int DownloadWeekAtOpening(const League* league);

// None of "/@#%?:" in a user name or password.
bool ValidStatsCredential(const QString& text);

struct StatsDownloadRequest {
    bool Roster = false; // the two master roster files instead of a week
    int Week = 1;        // NFL week, 1 to 21
    QString SeasonPrefix = QStringLiteral("22");
    QString ProgramFolder;
    QString User;
    QString Password;
    bool IncludeDefensivePlayers = false;
    bool AutoImport = false;
    StatsService Service;
    int Retries = 3;        // after the first try, for passing failures only
    int RetryWaitMs = 1000; // doubled before each further try
    qint64 MaxBytes = 16 * 1024 * 1024;
};

// The request as the settings and secret store hold it.
StatsDownloadRequest StatsDownloadRequestFor(Session& session, bool roster, int week);

struct DownloadedFile {
    QString Name; // as saved in the program folder
    qint64 Bytes = 0;
};

struct StatsDownloadResult {
    bool Completed = false;  // every step ran and the files are in place
    bool Downloaded = false; // the statistics mark the import reads
    bool Cancelled = false;
    bool AskProxy = false;   // Message is the proxy question
    bool AskRefresh = false; // Message is the refresh question (roster mode)
    bool SaveFailed = false; // the files could not be put in place (unexpected)
    std::vector<DownloadedFile> Files;
    QStringList Removed; // older copies taken away with the new delivery
    QString Message;     // what the user is told; empty for nothing
    QString Title;
    MessageIcon Icon = MessageIcon::None;
};

// Fetches the week's files (or the roster files) into a staging folder and,
// only when every step passed, puts them in the program folder at once. A
// failure or cancel leaves the folder as it was. Thread-safe: touches neither
// the session nor the prompter. Progress carries the step text and bytes;
// its cancel flag ends a transfer or a wait between tries.
StatsDownloadResult RunStatsDownload(const StatsDownloadRequest& request, HttpClient& http,
                                     Progress& progress);

// The status line: the status file's text when the service can be reached
// and the text says the stats were updated; otherwise empty.
QString FetchStatsStatus(const StatsService& service, HttpClient& http);

inline constexpr const char* InvalidStatsUserNameMessage =
    "User Name contains invalid special character(s). Please use a user name that does not "
    "contain a /, @, #, %, ? or : .";
inline constexpr const char* InvalidStatsPasswordMessage =
    "Password contains invalid special character(s). Please use a password that does not "
    "contain a /, @, #, %, ? or : .";
inline constexpr const char* InvalidStatsCredentialTitle = "Invalid User Name";

// Keeps the user name in the settings file and the password in the secret
// store only. Nothing is saved when the secret store refuses the password
// (`why` then says so).
bool SaveStatsCredentials(Session& session, const QString& user, const QString& password,
                          QString* why = nullptr);

// The message when a week after 3 is asked for without credentials.
QString CredentialsNeededMessage();

} // namespace kvl
