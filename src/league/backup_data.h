#pragma once

#include "platform/zip_archive.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kvl {

class League;
class PlayerFile;
class Session;

// What goes into a backup, "|" between the elements: root files by pattern,
// and everything below a folder by "FOLDER\*".
inline constexpr const char* BackupFileSpec = "*.DAT|KVLW.INI||*.TXT|DATA???\\*|REPORTS\\*";
// The current version's reference files a previous season's archive must
// not overwrite.
inline constexpr const char* PriorSeasonExclusions =
    "KVLSched.DAT|History.txt|Readme.txt|Teamschd.txt|Update.txt|Weekschd.txt|WhatsNew.txt";
inline constexpr const char* BackupMessageTitle = "Backup Files";
inline constexpr const char* RestoreMessageTitle = "Restore Files";
inline constexpr const char* BackupDialogFileTitle = "Select Path To Store/Retrieve Backup.";

// The name a backup is offered under: "KVLBU" + the open league's current
// week as two digits + ".ZIP", or "KVLBU.ZIP" with no league open.
QString DefaultBackupName(const League& league);
// The folder the file dialog starts in: LastBackupFile's, else the home
// folder.
QString BackupStartFolder(const Session& session);
// A chosen backup name made a ".ZIP": a name without "." gets ".ZIP", any
// other ending everything after its first "." replaced ("BACKUP.BAK" becomes
// "BACKUP.ZIP").
QString NormaliseBackupPath(const QString& chosen);
// Whether a relative "/" name lies in the backup set (without regard to
// case).
bool InBackupSet(const QString& relativeName);

// The files of the program folder that make a backup, in archive order.
// Symbolic links are skipped and never followed; only regular files go in.
// No secret goes in: a password still standing in an older file is blanked
// in the archived copy.
std::vector<ZipSource> CollectBackupFiles(const QString& programFolder);

// The files the program has open while a backup or restore runs; either
// may be null.
struct OpenDataFiles {
    League* OpenLeague = nullptr;
    PlayerFile* Players = nullptr;
};

// Progress of a backup or restore; false from it aborts the operation
// (while a restore replaces the files it is no longer asked).
using BackupProgressFn = ZipProgressFn;

struct BackupOutcome {
    bool Done = false;
    bool Cancelled = false;
    int Entries = 0;
    qint64 Bytes = 0; // the archive's size
    QString Problem;
};

// Backs the program folder up into `backupPath` (already normalised and,
// when it existed, confirmed): records it as LastBackupFile, closes the
// data files, writes the archive beside the target and renames it over it,
// shows the outcome, clears DataChanged only on success and opens the
// player file and the selected league again.
BackupOutcome BackupData(Session& session, OpenDataFiles files, const QString& backupPath,
                         const BackupProgressFn& progress);

// Caps that hold back a hostile archive: far above a real program folder
// (a full player file and 300 leagues with their reports).
struct ArchiveLimits {
    qint64 MaxEntries = 100000;
    qint64 MaxEntryBytes = qint64(256) * 1024 * 1024;
    qint64 MaxTotalBytes = qint64(4) * 1024 * 1024 * 1024;
};

struct RestoreOptions {
    ArchiveLimits Limits;
    // Called before each step of replacing the files; false makes that step
    // fail as a failed rename would (tests reach the rollback through it).
    std::function<bool(int step)> BeforeSwapStep;
    // Whether the player file refresh runs after a previous season's data
    // was converted.
    std::function<void()> RefreshPlayers;
};

struct SkippedEntry {
    QString Name;
    QString Reason;
};

struct RestoreOutcome {
    bool Restored = false;
    bool Cancelled = false;
    bool PriorSeason = false;
    bool Converted = false;
    QStringList Entries; // restored, as named in the archive
    QList<SkippedEntry> Skipped;
    QString Problem;
};

// Replaces the program folder's data by the archive's contents. Every
// entry is checked before anything changes; the files are extracted into a
// folder of their own, verified, and only then put in place, with the old
// ones moved back on any failure. A previous season's archive is converted
// afterwards.
RestoreOutcome RestoreData(Session& session, OpenDataFiles files, const QString& archivePath,
                           const BackupProgressFn& progress, const RestoreOptions& options = {});

// The folder a restore stages its files in, inside the program folder.
inline constexpr const char* RestoreStagingFolder = ".kvl-restore";

} // namespace kvl
