#include "program/program_settings.h"

#include "platform/file_store.h"
#include "platform/numbers.h"
#include "platform/text_codec.h"
#include "program/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>
#include <map>
#include <type_traits>

namespace kvl {
namespace {

// Module name attached to every error this file reports.
const QString kModule = QStringLiteral("KVLBAS");

// How a Boolean line reads when it is empty: a failure, or a fixed value.
enum class WhenEmpty { Fails, False, True };

// Parses typed values out of the settings lines; ReadIni uses it as a const object, so the list of
// out-of-range lines it collects is mutable.
class LineReader {
public:
    LineReader(Session& session, ProgramSettings& settings)
        : session_(session), settings_(settings) {}

    // The raw line, untrimmed; callers trim where a value needs it.
    QString Text(int line) const { return settings_.Line(line); }

    // "True", "False" or a number (true when not 0); anything else is
    // reported and leaves the value as it was.
    void Boolean(int line, bool& value, WhenEmpty empty = WhenEmpty::Fails,
                 std::source_location where = std::source_location::current()) const {
        const QString text = Text(line).trimmed();
        // With the default WhenEmpty::Fails an empty line falls through: it is neither True, False
        // nor a number, so it is reported and the value is kept.
        if (text.isEmpty() && empty != WhenEmpty::Fails) {
            value = empty == WhenEmpty::True;
            return;
        }
        if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
            value = true;
        } else if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
            value = false;
        } else if (IsNumber(text)) {
            value = Val(text) != 0;
        } else {
            ErrMsg(
                session_.Errors(), kModule, ErrTypeMismatch,
                QStringLiteral("Setting line %1 is not True or False: \"%2\"").arg(line).arg(text),
                {}, where);
        }
    }

    // A number beyond what the setting can hold (line 26 = "1e10") keeps the
    // value as it was; such lines are reported together by ReportBadNumbers.
    template <typename T>
    void Number(int line, T& value) const {
        // The upper bound below is written as -min, which only works for a signed type.
        static_assert(std::is_signed_v<T>);
        const double read = Val(Text(line));
        // -min is 2^(bits-1), exactly representable as a double, so read >= -min excludes
        // everything the cast cannot hold. For int64_t, max rounds up to 2^63 as a double, so a
        // comparison with max would let 2^63 through. For int, a read of 2147483648 is out and
        // 2147483647.9 is in.
        if (!std::isfinite(read) || read < static_cast<double>(std::numeric_limits<T>::min()) ||
            read >= -static_cast<double>(std::numeric_limits<T>::min())) {
            badNumbers_ << QString::number(line);
            return;
        }
        // The cast truncates toward zero: a read of 3.7 gives 3, -3.7 gives -3.
        value = static_cast<T>(read);
    }

    // Reports all bad lines in one message, e.g. "26, 42"; nothing when every number fit.
    void ReportBadNumbers(std::source_location where = std::source_location::current()) const {
        if (!badNumbers_.isEmpty()) {
            ErrMsg(session_.Errors(), kModule, ErrOverflow,
                   QStringLiteral("Setting lines %1 hold numbers out of range; their defaults are "
                                  "kept.")
                       .arg(badNumbers_.join(QStringLiteral(", "))),
                   {}, where);
        }
    }

private:
    static bool IsNumber(const QString& text) {
        bool ok = false;
        text.toDouble(&ok);
        return ok;
    }
    Session& session_;
    ProgramSettings& settings_;
    mutable QStringList badNumbers_;
};

QString BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString SettingsPath(const Session& session) {
    return session.ProgramPath(QString::fromLatin1(kSettingsFileName));
}

// A relative name is taken from the program folder, the working folder.
QString InProgramFolder(const Session& session, const QString& path) {
    return QDir(session.ProgramFolder).filePath(path);
}

void RebuildRecentLeagues(Session& session, ProgramSettings& s) {
    s.RecentLeagues.clear();
    for (int i = 0; i < ProgramSettings::MaxRecentLeagues; ++i) {
        const QString folder = s.Line(11 + i).trimmed();
        if (folder.isEmpty()) {
            break;
        }
        const QString name = s.Line(1 + i).trimmed();
        // The folder name comes from a file: only a league folder of the
        // program folder is taken, anything else counts as missing.
        if (!IsLeagueFolderName(folder) || !QFileInfo(InProgramFolder(session, folder)).isDir()) {
            continue;
        }
        // A slot with an empty name, or a name already listed (trimmed, case ignored), is dropped,
        // so the first occurrence wins; the stored name is the line as it stands, untrimmed.
        bool taken = name.isEmpty();
        for (const RecentLeague& r : s.RecentLeagues) {
            taken = taken || r.Name.trimmed().compare(name, Qt::CaseInsensitive) == 0;
        }
        if (!taken) {
            s.RecentLeagues.append({s.Line(1 + i), folder});
        }
    }
}

// Writes all 100 lines, empty ones included, each CP1252-encoded and ended by CRLF, so the file
// always has exactly LineCount lines; a failure is reported here and returned.
bool SaveLines(Session& session, const ProgramSettings& s) {
    QByteArray bytes;
    for (const QString& line : s.SettingsLines) {
        bytes += EncodeCp1252(line) + "\r\n";
    }
    QString why;
    if (!SaveFileAtomically(SettingsPath(session), bytes, &why)) {
        ErrMsg(session.Errors(), kModule, ErrPathFileAccess,
               QStringLiteral("%1 could not be written: %2")
                   .arg(QString::fromLatin1(kSettingsFileName), why));
        return false;
    }
    return true;
}

// The password of the statistics service once stood in line 66; it moves to
// the secret store and the line is blanked on disk at once.
void MoveStatsPasswordToSecretStore(Session& session, ProgramSettings& s) {
    const QString password = s.Line(66);
    if (password.isEmpty()) {
        return;
    }
    if (!session.Svc().Secrets.Write(QString::fromLatin1(kStatsPasswordKey), password)) {
        ErrMsg(session.Errors(), kModule, ErrPermissionDenied,
               QStringLiteral("The statistics password could not be moved to the secret store."));
        return;
    }
    // Blanks the line and saves at once, so the password does not stay on disk until the next
    // WriteIni; a failed save is reported by SaveLines and otherwise ignored here.
    s.SetLine(66, {});
    SaveLines(session, s);
}

} // namespace

// Lines are numbered from 1; an out-of-range n reads as empty, and SetLine ignores it.
QString ProgramSettings::Line(int n) const {
    return n >= 1 && n <= LineCount ? SettingsLines[std::size_t(n - 1)] : QString();
}

void ProgramSettings::SetLine(int n, const QString& text) {
    if (n >= 1 && n <= LineCount) {
        SettingsLines[std::size_t(n - 1)] = text;
    }
}

std::array<QString, ProgramSettings::LineCount> DefaultSettingsLines(const QString& programFolder) {
    std::array<QString, ProgramSettings::LineCount> lines;
    auto set = [&lines](int n, const QString& text) { lines[std::size_t(n - 1)] = text; };
    set(21, QStringLiteral("Arial"));
    set(22, QStringLiteral("True"));
    set(23, QStringLiteral("False"));
    set(24, QStringLiteral("16776960"));
    set(25, QString::fromLatin1(kDefaultByeWeek));
    set(26, QStringLiteral("0"));
    set(27, QStringLiteral("False"));
    set(32, QStringLiteral("64"));
    set(33, QStringLiteral("True"));
    set(34, QStringLiteral("False"));
    set(35, QStringLiteral("9"));
    set(36, QString::fromLatin1(kCurrentSeasonYear));
    set(37, QStringLiteral("True"));
    set(38, QStringLiteral("True"));
    set(39, QStringLiteral("True"));
    set(40, QStringLiteral("False"));
    set(44, QStringLiteral("False"));
    set(47, QStringLiteral("False"));
    set(49, QStringLiteral("Korvella"));
    set(52, QStringLiteral("Page: %d"));
    set(54, QStringLiteral("True"));
    set(55, QStringLiteral("False"));
    set(56, QStringLiteral("0"));
    set(58, QStringLiteral("False"));
    set(59, QStringLiteral("3"));
    set(62, QStringLiteral("False"));
    set(63, programFolder);
    set(64, QStringLiteral("1"));
    set(67, QStringLiteral("False"));
    set(69, QStringLiteral("0"));
    set(73, QStringLiteral("16777215"));
    set(76, QStringLiteral("False"));
    set(78, QStringLiteral("False"));
    return lines;
}

bool EnsureSettingsFile(Session& session) {
    // An existing file is left alone, however short or damaged.
    if (QFileInfo::exists(SettingsPath(session))) {
        return true;
    }
    ProgramSettings fresh;
    fresh.SettingsLines = DefaultSettingsLines(session.ProgramFolder);
    return SaveLines(session, fresh);
}

void ReadIni(Session& session, const SystemColours& colours) {
    ProgramSettings& s = session.Settings;

    QFile file(SettingsPath(session));
    // Cleared first, so lines missing from a short, oversized or unreadable file read as empty
    // rather than keeping an earlier read's text.
    s.SettingsLines = {};
    if (file.open(QIODevice::ReadOnly)) {
        QString tooLarge;
        if (const std::optional<QByteArray> bytes =
                ReadWholeFile(file, SettingsFileLimit, &tooLarge)) {
            // Splitting on LF and chopping a trailing CR accepts both LF and CRLF files; lines
            // past 100 are ignored.
            const QList<QByteArray> lines = bytes->split('\n');
            for (int i = 0; i < ProgramSettings::LineCount && i < lines.size(); ++i) {
                QByteArray line = lines[i];
                if (line.endsWith('\r')) {
                    line.chop(1);
                }
                s.SettingsLines[std::size_t(i)] = DecodeCp1252(line);
            }
        } else {
            // Read as an empty file: every setting keeps its default.
            ErrMsg(session.Errors(), kModule, ErrOverflow, tooLarge);
        }
    } else if (QFileInfo::exists(file.fileName())) {
        // An unopenable file is reported only when it exists; a missing file is read as empty
        // without a message.
        ErrMsg(session.Errors(), kModule, ErrPathFileAccess, file.errorString());
    }

    RebuildRecentLeagues(session, s);
    MoveStatsPasswordToSecretStore(session, s);

    const LineReader r(session, s);
    s.ReportFontName = r.Text(21);
    r.Boolean(22, s.OpenLastLeague);
    r.Boolean(23, s.SuppressSounds);
    r.Number(24, s.FocusBackColor);
    // An empty bye-week line becomes 66 blanks, the length of 33 two-character fields.
    s.ByeWeek = r.Text(25).isEmpty() ? QString(66, u' ') : r.Text(25);
    r.Number(26, s.EnterKeyMode);
    r.Boolean(27, s.MultipleLeagues);
    r.Number(28, s.MainWindowLeft);
    r.Number(29, s.MainWindowTop);
    r.Number(30, s.MainWindowWidth);
    r.Number(31, s.MainWindowHeight);
    r.Number(32, s.PageLength);
    r.Boolean(33, s.ShowTips);
    r.Boolean(34, s.PadPages);
    const double fontSize = Val(r.Text(35));
    // Sizes outside 6 to 14 fall back to 9; inside, the fraction is dropped, so a read of 10.5
    // gives 10.
    s.ReportFontSize = fontSize < 6 || fontSize > 14 ? 9 : int(fontSize);
    s.SeasonYear = r.Text(36);
    r.Boolean(37, s.ListAlternateShading);
    r.Boolean(38, s.ListHorizontalLines);
    r.Boolean(39, s.ListVerticalLines);
    r.Boolean(40, s.AutoOpenWordProcessor);
    s.WordProcessor = r.Text(41);
    r.Number(42, s.ListBackColor);
    r.Number(43, s.ListForeColor);
    r.Boolean(44, s.ListFontBold);
    r.Number(45, s.ListShadeColor);
    // List colours that are both 0 count as unset: the desktop's colours and a fixed shade are
    // used instead.
    if (s.ListBackColor == 0 && s.ListForeColor == 0) {
        s.ListBackColor = colours.WindowBackground;
        s.ListForeColor = colours.WindowText;
        s.ListShadeColor = 12648447;
    }
    s.Wallpaper = r.Text(46);
    // A missing wallpaper file only warns; the value is kept and written back by WriteIni.
    if (!s.Wallpaper.isEmpty() && !QFileInfo::exists(InProgramFolder(session, s.Wallpaper))) {
        session.Prompts().Show(QStringLiteral("Warning! Background image for primary screens ") +
                                   s.Wallpaper + QStringLiteral(" is no longer present!"),
                               QString::fromLatin1(ProductTitle), MessageIcon::Warning);
    }
    r.Boolean(47, s.IncludeDefensivePlayers);
    for (int i = 0; i < 3; ++i) {
        s.ReportHeader[std::size_t(i)] = r.Text(48 + i);
        s.ReportFooter[std::size_t(i)] = r.Text(51 + i);
    }
    r.Boolean(54, s.ReportBold);
    r.Boolean(55, s.ReportItalic);
    r.Number(56, s.ReportTextColor);
    s.LastBackupFile = r.Text(57);
    r.Boolean(58, s.QuickScore);
    r.Number(59, s.ReportBorder);
    s.LineupEmail1 = r.Text(60);
    s.LineupEmail2 = r.Text(61);
    r.Boolean(62, s.RequireLineupPassword, WhenEmpty::False);
    s.ImportFolder = r.Text(63);
    // An empty import folder, or one that is no longer a folder, falls back to the program folder.
    if (s.ImportFolder.isEmpty() || !QFileInfo(s.ImportFolder).isDir()) {
        s.ImportFolder = session.ProgramFolder;
    }
    r.Number(64, s.ImportFilterIndex);
    // Only 1 and 2 are valid filter indexes; any other value becomes 1.
    if (s.ImportFilterIndex != 1 && s.ImportFilterIndex != 2) {
        s.ImportFilterIndex = 1;
    }
    s.StatsUserName = r.Text(65);
    r.Boolean(67, s.BackupReminder, WhenEmpty::False);
    s.HtmlBackground = r.Text(68);
    r.Number(69, s.EmailMethod);
    // Only 0 and 1 are email methods; any other value becomes 0.
    if (s.EmailMethod != 0 && s.EmailMethod != 1) {
        s.EmailMethod = 0;
    }
    s.FromDisplayName = r.Text(70);
    s.FromEmail = r.Text(71);
    s.MailServer = r.Text(72);
    r.Number(73, s.ReportBackColor);
    // Report colours that are both 0 count as unset: the background becomes 16777215, the value
    // SystemColours gives a window background.
    if (s.ReportBackColor == 0 && s.ReportTextColor == 0) {
        s.ReportBackColor = 16777215;
    }
    // Read straight through Val with no range check, so a fractional size is kept; 0 counts as
    // unset and becomes 8.
    s.ListFontSize = Val(r.Text(74));
    if (s.ListFontSize == 0) {
        s.ListFontSize = 8;
    }
    r.Boolean(75, s.LineupStatusFromPreviousWeek, WhenEmpty::True);
    r.Boolean(76, s.SuppressOverwriteWarning, WhenEmpty::False);
    r.Boolean(77, s.AutoImport, WhenEmpty::False);
    r.Boolean(78, s.DeveloperMode, WhenEmpty::False);
    s.MailUser = r.Text(79).trimmed();
    // Reported once, after every line has been read.
    r.ReportBadNumbers();
    // Set even when the file was missing or unreadable.
    s.WasRead = true;
}

bool WriteIni(Session& session) {
    // Set before saving, so it holds even when the write fails.
    session.DataChanged = true;
    ProgramSettings& s = session.Settings;
    // Slots past the list's end are blanked, so a shorter list leaves no stale recent leagues
    // behind.
    for (int i = 0; i < ProgramSettings::MaxRecentLeagues; ++i) {
        const bool used = i < s.RecentLeagues.size();
        s.SetLine(1 + i, used ? s.RecentLeagues[i].Name : QString());
        s.SetLine(11 + i, used ? s.RecentLeagues[i].Folder : QString());
    }
    // Takes int64_t, so int and int64_t fields become text the same way.
    auto number = [](int64_t v) { return QString::number(v); };
    s.SetLine(21, s.ReportFontName);
    s.SetLine(22, BoolText(s.OpenLastLeague));
    s.SetLine(23, BoolText(s.SuppressSounds));
    s.SetLine(24, number(s.FocusBackColor));
    s.SetLine(25, s.ByeWeek);
    s.SetLine(26, number(s.EnterKeyMode));
    s.SetLine(27, BoolText(s.MultipleLeagues));
    s.SetLine(32, number(s.PageLength));
    s.SetLine(33, BoolText(s.ShowTips));
    s.SetLine(34, BoolText(s.PadPages));
    s.SetLine(35, number(s.ReportFontSize));
    s.SetLine(36, s.SeasonYear);
    s.SetLine(37, BoolText(s.ListAlternateShading));
    s.SetLine(38, BoolText(s.ListHorizontalLines));
    s.SetLine(39, BoolText(s.ListVerticalLines));
    s.SetLine(40, BoolText(s.AutoOpenWordProcessor));
    s.SetLine(41, s.WordProcessor);
    s.SetLine(42, number(s.ListBackColor));
    s.SetLine(43, number(s.ListForeColor));
    s.SetLine(44, BoolText(s.ListFontBold));
    s.SetLine(45, number(s.ListShadeColor));
    s.SetLine(46, s.Wallpaper);
    s.SetLine(47, BoolText(s.IncludeDefensivePlayers));
    for (int i = 0; i < 3; ++i) {
        s.SetLine(48 + i, s.ReportHeader[std::size_t(i)]);
        s.SetLine(51 + i, s.ReportFooter[std::size_t(i)]);
    }
    s.SetLine(54, BoolText(s.ReportBold));
    s.SetLine(55, BoolText(s.ReportItalic));
    s.SetLine(56, number(s.ReportTextColor));
    s.SetLine(57, s.LastBackupFile);
    s.SetLine(58, BoolText(s.QuickScore));
    s.SetLine(59, number(s.ReportBorder));
    s.SetLine(60, s.LineupEmail1);
    s.SetLine(61, s.LineupEmail2);
    s.SetLine(62, BoolText(s.RequireLineupPassword));
    s.SetLine(63, s.ImportFolder);
    s.SetLine(64, number(s.ImportFilterIndex));
    s.SetLine(65, s.StatsUserName);
    s.SetLine(66, QString()); // the password lives in the secret store
    s.SetLine(67, BoolText(s.BackupReminder));
    s.SetLine(68, s.HtmlBackground);
    s.SetLine(69, number(s.EmailMethod));
    s.SetLine(70, s.FromDisplayName);
    s.SetLine(71, s.FromEmail);
    s.SetLine(72, s.MailServer);
    s.SetLine(73, number(s.ReportBackColor));
    // Up to 15 significant digits, so a fractional size such as 8.25 survives the round trip.
    s.SetLine(74, QString::number(s.ListFontSize, 'g', 15));
    s.SetLine(75, BoolText(s.LineupStatusFromPreviousWeek));
    s.SetLine(76, BoolText(s.SuppressOverwriteWarning));
    s.SetLine(77, BoolText(s.AutoImport));
    s.SetLine(78, BoolText(s.DeveloperMode));
    s.SetLine(79, s.MailUser);
    return SaveLines(session, s);
}

// Grouped lines are numbered within their group: 12 gives "RecentLeagueFolder2", 49
// "ReportHeader2"; an unnamed line such as 80 gives "Line80".
QString SettingsLineName(int line) {
    static const std::map<int, const char*> names = {
        {21, "ReportFontName"},
        {22, "OpenLastLeague"},
        {23, "SuppressSounds"},
        {24, "FocusBackColor"},
        {25, "ByeWeek"},
        {26, "EnterKeyMode"},
        {27, "MultipleLeagues"},
        {28, "MainWindowLeft"},
        {29, "MainWindowTop"},
        {30, "MainWindowWidth"},
        {31, "MainWindowHeight"},
        {32, "PageLength"},
        {33, "ShowTips"},
        {34, "PadPages"},
        {35, "ReportFontSize"},
        {36, "SeasonYear"},
        {37, "ListAlternateShading"},
        {38, "ListHorizontalLines"},
        {39, "ListVerticalLines"},
        {40, "AutoOpenWordProcessor"},
        {41, "WordProcessor"},
        {42, "ListBackColor"},
        {43, "ListForeColor"},
        {44, "ListFontBold"},
        {45, "ListShadeColor"},
        {46, "Wallpaper"},
        {47, "IncludeDefensivePlayers"},
        {54, "ReportBold"},
        {55, "ReportItalic"},
        {56, "ReportTextColor"},
        {57, "LastBackupFile"},
        {58, "QuickScore"},
        {59, "ReportBorder"},
        {60, "LineupEmail1"},
        {61, "LineupEmail2"},
        {62, "RequireLineupPassword"},
        {63, "ImportFolder"},
        {64, "ImportFilterIndex"},
        {65, "StatsUserName"},
        {66, "StatsPassword"},
        {67, "BackupReminder"},
        {68, "HtmlBackground"},
        {69, "EmailMethod"},
        {70, "FromDisplayName"},
        {71, "FromEmail"},
        {72, "MailServer"},
        {73, "ReportBackColor"},
        {74, "ListFontSize"},
        {75, "LineupStatusFromPreviousWeek"},
        {76, "SuppressOverwriteWarning"},
        {77, "AutoImport"},
        {78, "DeveloperMode"},
        {79, "MailUser"},
    };
    if (line >= 1 && line <= 10) {
        return QStringLiteral("RecentLeagueName%1").arg(line);
    }
    if (line >= 11 && line <= 20) {
        return QStringLiteral("RecentLeagueFolder%1").arg(line - 10);
    }
    if (line >= 48 && line <= 50) {
        return QStringLiteral("ReportHeader%1").arg(line - 47);
    }
    if (line >= 51 && line <= 53) {
        return QStringLiteral("ReportFooter%1").arg(line - 50);
    }
    const auto it = names.find(line);
    return it != names.end() ? QString::fromLatin1(it->second) : QStringLiteral("Line%1").arg(line);
}

// No range check: any n is formatted the same way.
QString BuiltInWallpaper(int n) {
    return QStringLiteral("BG%1.gif").arg(n);
}

QString WallpaperPath(const Session& session, const QString& wallpaper) {
    // Relative names resolve against the program folder, and the result is cleaned of "." and ".."
    // parts.
    return wallpaper.isEmpty() ? QString() : QDir::cleanPath(InProgramFolder(session, wallpaper));
}

ScreenConventions ConventionsOf(const ProgramSettings& s) {
    ScreenConventions c;
    c.EnterKeyMode = s.EnterKeyMode;
    c.FocusBackColor = s.FocusBackColor;
    c.ShowTips = s.ShowTips;
    c.ListBackColor = s.ListBackColor;
    c.ListForeColor = s.ListForeColor;
    c.ListShadeColor = s.ListShadeColor;
    c.ListFontBold = s.ListFontBold;
    c.ListAlternateShading = s.ListAlternateShading;
    c.ListHorizontalLines = s.ListHorizontalLines;
    c.ListVerticalLines = s.ListVerticalLines;
    c.ListFontSize = s.ListFontSize;
    return c;
}

// Empty when the store holds no password.
QString StatsPassword(Session& session) {
    return session.Svc().Secrets.Read(QString::fromLatin1(kStatsPasswordKey)).value_or(QString());
}

bool SetStatsPassword(Session& session, const QString& password) {
    // Writes the text as given; an empty password is stored rather than removed.
    return session.Svc().Secrets.Write(QString::fromLatin1(kStatsPasswordKey), password);
}

} // namespace kvl
