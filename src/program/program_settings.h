#pragma once

#include "platform/screen_conventions.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace kvl {

class Session;

struct RecentLeague {
    QString Name;
    QString Folder; // a league folder name such as "DATA001"
};

// The colours of the desktop that list controls fall back on when the
// settings name none.
struct SystemColours {
    int64_t WindowBackground = 16777215;
    int64_t WindowText = 0;
};

// KVLW.INI: 100 lines, one value each, meaning given by the line number.
// The lines are kept as read; the typed settings are read from them with
// their checks and written back into them by WriteIni.
class ProgramSettings {
public:
    static constexpr int LineCount = 100;
    static constexpr int MaxRecentLeagues = 10;

    // Line n, 1 to 100 (empty outside).
    QString Line(int n) const;
    void SetLine(int n, const QString& text);

    std::array<QString, LineCount> SettingsLines;
    QList<RecentLeague> RecentLeagues; // slot 0 the most recent

    QString ReportFontName;
    bool OpenLastLeague = false;
    bool SuppressSounds = false;
    int64_t FocusBackColor = 0;
    QString ByeWeek; // 33 fields of two characters, in NFL team-table order
    int EnterKeyMode = 0;
    bool MultipleLeagues = false;
    int MainWindowLeft = 0;
    int MainWindowTop = 0;
    int MainWindowWidth = 0;
    int MainWindowHeight = 0;
    int PageLength = 0;
    bool ShowTips = false;
    bool PadPages = false;
    int ReportFontSize = 9;
    QString SeasonYear;
    bool ListAlternateShading = false;
    bool ListHorizontalLines = false;
    bool ListVerticalLines = false;
    bool AutoOpenWordProcessor = false;
    QString WordProcessor;
    int64_t ListBackColor = 0;
    int64_t ListForeColor = 0;
    bool ListFontBold = false;
    int64_t ListShadeColor = 0;
    QString Wallpaper;
    bool IncludeDefensivePlayers = false;
    std::array<QString, 3> ReportHeader;
    std::array<QString, 3> ReportFooter;
    bool ReportBold = false;
    bool ReportItalic = false;
    int64_t ReportTextColor = 0;
    QString LastBackupFile;
    bool QuickScore = false;
    int ReportBorder = 0;
    QString LineupEmail1;
    QString LineupEmail2;
    bool RequireLineupPassword = false;
    QString ImportFolder;
    int ImportFilterIndex = 1;
    QString StatsUserName;
    bool BackupReminder = false;
    QString HtmlBackground;
    int EmailMethod = 0;
    QString FromDisplayName;
    QString FromEmail;
    QString MailServer; // "host", "host:port", "smtp://host[:port]" or "smtps://host[:port]"
    int64_t ReportBackColor = 0;
    double ListFontSize = 8;
    bool LineupStatusFromPreviousWeek = true;
    bool SuppressOverwriteWarning = false;
    bool AutoImport = false;
    bool DeveloperMode = false;
    QString MailUser; // the mail server's login; its password lives in the secret store

    // Set once ReadIni has run in this program run; the exit write needs it.
    bool WasRead = false;
};

inline constexpr const char* kSettingsFileName = "KVLW.INI";
inline constexpr const char* kCurrentSeasonYear = "2022";
// The key under which the statistics service's password is kept.
inline constexpr const char* kStatsPasswordKey = "stats-password";
inline constexpr const char* kDefaultByeWeek =
    "131410071314100909090614061411080807061107101409100709110911061400";

// The 100 lines of a new settings file.
std::array<QString, ProgramSettings::LineCount> DefaultSettingsLines(const QString& programFolder);

// Creates KVLW.INI with the default lines when the program folder has none.
// False (after reporting) when it could not be written.
bool EnsureSettingsFile(Session& session);

// Reads KVLW.INI into the session's settings, applying every check. A line
// that cannot be read as its type is reported and keeps its previous value.
void ReadIni(Session& session, const SystemColours& colours = {});

// Writes the settings back into their lines and the 100 lines into
// KVLW.INI, atomically; sets DataChanged. False (after reporting) on failure,
// with memory keeping the new values.
bool WriteIni(Session& session);

// The name of line 1 to 100 ("RecentLeagueName1", "OpenLastLeague", ...);
// a line with no meaning is "Line" + its number.
QString SettingsLineName(int line);

// The built-in wallpaper n, 1 to 8: "BG1.gif" to "BG8.gif".
QString BuiltInWallpaper(int n);
// The folder of the NFL team pictures, in the program folder.
inline constexpr const char* kTeamPictureFolder = "NFLBG";
// The full path of the picture a Wallpaper value names (relative names are
// in the program folder); empty for an empty value.
QString WallpaperPath(const Session& session, const QString& wallpaper);

// The settings every screen applies.
ScreenConventions ConventionsOf(const ProgramSettings& settings);

// The statistics service's password, kept in the secret store.
QString StatsPassword(Session& session);
bool SetStatsPassword(Session& session, const QString& password);

} // namespace kvl
