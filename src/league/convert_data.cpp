/*
 * Moves the program folder's data into the current season, and through ConvertToCurrentSeason
 * decides when that runs. ConvertData first deletes archives of older seasons. It then copies the
 * player roster, each league's team file and the settings file to the previous season's archive
 * names, once each. Last, it rewrites the settings file with the new bye weeks and season year.
 * ConvertToCurrentSeason calls it only when SeasonYear differs, rereads the settings with ReadIni
 * and, once they show the current season, runs RefreshAfterConversion to update the player file.
 */
#include "league/convert_data.h"

#include "league/league.h"
#include "nfl/master_roster.h"
#include "nfl/player_file.h"
#include "platform/file_store.h"
#include "program/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvl {
namespace {

// Module name attached to every error this file reports.
const QString kModule = QStringLiteral("KVLBAS");
constexpr int kPreviousSeason = 21; // the two-digit year the archives carry
// Count of two-character week fields in the rebuilt bye-week line, 64 characters in all.
constexpr int kConvertedByeWeeks = 32;

// Two-digit extension with a leading dot: 21 gives ".21" and 5 gives ".05".
QString SeasonSuffix(int year) {
    return QStringLiteral(".%1").arg(year, 2, 10, QLatin1Char('0'));
}

// Deletes BASE.00 to BASE.20 in `folder`; a file that will not go stays.
void DeleteOlderSeasonArchives(const QString& folder, const QString& base) {
    // Stops below kPreviousSeason, so the previous season's archive itself is kept.
    for (int year = 0; year < kPreviousSeason; ++year) {
        const QString path = folder + u'/' + base + SeasonSuffix(year);
        if (QFileInfo(path).isFile()) {
            QFile::remove(path);
        }
    }
}

void AskToDeleteOldBackups(Session& session) {
    // The wildcard only lists candidates; the loop keeps the names that begin with KVLBU and end
    // with .ZIP in any letter case.
    const QStringList backups =
        QDir(session.ProgramFolder)
            .entryList({QStringLiteral("KVLBU*.ZIP")}, QDir::Files, QDir::Name);
    QStringList found;
    for (const QString& name : backups) {
        if (name.startsWith(QStringLiteral("KVLBU"), Qt::CaseInsensitive) &&
            name.endsWith(QStringLiteral(".ZIP"), Qt::CaseInsensitive)) {
            found << name;
        }
    }
    // One question covers every file found. When none are found, or the answer is No, nothing is
    // deleted.
    if (found.isEmpty() ||
        !session.Prompts().Confirm(
            QStringLiteral("Previous backup file(s) found. Do you want to delete these files?"),
            QStringLiteral("Delete Backup Files?"))) {
        return;
    }
    for (const QString& name : found) {
        QFile::remove(session.ProgramPath(name));
    }
}

// The 32 bye weeks of line 25: two characters each, a one-digit week after
// a blank.
QString ConvertedByeWeekLine() {
    const QString defaults = QString::fromLatin1(kDefaultByeWeek);
    QString line;
    for (int i = 0; i < kConvertedByeWeeks; ++i) {
        // Each pair of the default string is read as a number and written back right-aligned in
        // two characters, so "07" becomes " 7". A pair that is not a number becomes " 0".
        const int week = defaults.mid(i * 2, 2).toInt();
        line += QStringLiteral("%1").arg(week, 2, 10, QLatin1Char(' '));
    }
    return line;
}

QList<QByteArray> FileLines(const QString& path) {
    QFile file(path);
    // An unreadable file gives no lines, so the rebuild then writes only the bye-week and season
    // lines.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray bytes = file.readAll();
    // Only one final newline is dropped. So "a", CR LF, "b", CR LF gives the two lines a and b,
    // and an empty file gives no lines rather than one empty line.
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
    }
    QList<QByteArray> lines = bytes.isEmpty() ? QList<QByteArray>() : bytes.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return lines;
}

} // namespace

bool ConvertData(Session& session, PlayerFile* players, ConvertSource source) {
    const QString folder = session.ProgramFolder;
    // With kPreviousSeason at 21 this is ".21".
    const QString archiveSuffix = SeasonSuffix(kPreviousSeason);

    DeleteOlderSeasonArchives(folder, QStringLiteral("NFLROSTR"));
    AskToDeleteOldBackups(session);

    const QString playerArchive = session.ProgramPath(QStringLiteral("NFLROSTR") + archiveSuffix);
    // The roster is archived only when no archive exists. A later run leaves the archive alone, so
    // it keeps the roster as it was at the first conversion.
    if (!QFileInfo::exists(playerArchive)) {
        const bool wasOpen = players && players->IsOpen();
        if (wasOpen) {
            players->Close();
        }
        QFile::copy(session.ProgramPath(QStringLiteral("NFLROSTR.DAT")), playerArchive);
        if (wasOpen) {
            players->OpenNFLFile();
        }
    }

    FindAllLeagues(session);
    for (const QString& league : session.LeagueNames) {
        const QString path = LeagueFolderPath(session, league);
        // Entries that are not real directories are skipped, symbolic links among them.
        if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink()) {
            continue;
        }
        DeleteOlderSeasonArchives(path, QStringLiteral("KVLTEAM"));
        const QString team = path + u'/' + QString::fromLatin1(TeamFileName);
        const QString teamArchive = path + QStringLiteral("/KVLTEAM") + archiveSuffix;
        // As with the roster, an existing team archive is never overwritten.
        if (QFileInfo::exists(team) && !QFileInfo::exists(teamArchive)) {
            QFile::copy(team, teamArchive);
        }
    }

    DeleteOlderSeasonArchives(folder, QStringLiteral("KVLW"));
    const QString settingsPath = session.ProgramPath(QString::fromLatin1(kSettingsFileName));
    const QString settingsArchive = session.ProgramPath(QStringLiteral("KVLW") + archiveSuffix);
    // The copy is tried only when the archive is missing. A failed copy is reported but the
    // conversion goes on; with SeasonArchive the rebuild then has no source lines.
    if (!QFileInfo::exists(settingsArchive) && !QFile::copy(settingsPath, settingsArchive)) {
        ErrMsg(session.Errors(), kModule, ErrPathFileAccess,
               QStringLiteral("%1 could not be copied to KVLW%2")
                   .arg(QString::fromLatin1(kSettingsFileName), archiveSuffix));
    }

    const QString byeWeeks = ConvertedByeWeekLine();
    // The session's settings take the new values at once. ConvertToCurrentSeason rereads the file
    // afterwards with ReadIni.
    session.Settings.ByeWeek = byeWeeks;
    session.Settings.SeasonYear = QString::fromLatin1(kCurrentSeasonYear);

    // Always the whole 100 lines: a short source must not leave the season
    // line out, or every later start would find the data of another season.
    const QList<QByteArray> lines =
        FileLines(source == ConvertSource::RestoredSettings ? settingsPath : settingsArchive);
    QByteArray bytes;
    for (int n = 1; n <= ProgramSettings::LineCount; ++n) {
        if (n == 25) {
            bytes += byeWeeks.toLatin1();
        } else if (n == 36) {
            bytes += kCurrentSeasonYear;
        } else if (n <= lines.size()) {
            bytes += lines[n - 1];
        }
        bytes += "\r\n";
    }
    QString why;
    // A failed write is reported and returns false before the success message is shown.
    if (!SaveFileAtomically(settingsPath, bytes, &why)) {
        ErrMsg(session.Errors(), kModule, ErrPathFileAccess,
               QStringLiteral("%1 could not be written: %2")
                   .arg(QString::fromLatin1(kSettingsFileName), why));
        return false;
    }

    session.Prompts().Show(QStringLiteral("All data has been converted to version ") +
                               QLatin1String(kCurrentSeasonYear) +
                               QStringLiteral(". You should check your setup information to make "
                                              "sure everything has converted properly. "),
                           QStringLiteral("Convert Data"), MessageIcon::Warning);
    return true;
}

// The message is shown even when there is no player file. A closed player file is opened only if
// NFLROSTR.DAT exists, and nothing is refreshed if it is still not open.
void RefreshAfterConversion(Session& session, PlayerFile* players) {
    session.Prompts().Show(
        QStringLiteral("NFL player file will now be updated with current player and team changes."),
        QStringLiteral("Convert Data"));
    if (!players) {
        return;
    }
    if (!players->IsOpen() &&
        QFileInfo::exists(session.ProgramPath(QStringLiteral("NFLROSTR.DAT")))) {
        players->OpenNFLFile();
    }
    if (!players->IsOpen()) {
        return;
    }
    MasterRosterOptions options;
    options.IncludeDefensivePlayers = session.Settings.IncludeDefensivePlayers;
    Progress progress;
    RefreshPlayerFile(session, *players, options, progress);
}

bool ConvertToCurrentSeason(Session& session, PlayerFile* players, const SystemColours& colours) {
    const QLatin1String current(kCurrentSeasonYear);
    // Both sides are compared after trimming, so blanks around the stored year do not force a
    // conversion.
    if (session.Settings.SeasonYear.trimmed() == current) {
        return true;
    }
    ConvertData(session, players);
    ReadIni(session, colours);
    // ReadIni has reread the file just written. If the season still differs, for example because
    // the settings could not be saved, the player file is not refreshed.
    if (session.Settings.SeasonYear.trimmed() != current) {
        return false;
    }
    RefreshAfterConversion(session, players);
    return true;
}

} // namespace kvl
