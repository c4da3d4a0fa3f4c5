/*
 * Backs up the program folder's data into a zip archive and restores such an archive in place. A
 * backup closes the open league and player files, collects the root files and folders that match
 * the backup set (symbolic links are skipped), blanks stored passwords in the settings and team
 * files as they go into the archive, writes the zip, and reopens the files. A restore runs as one
 * RestoreRun: it reads and checks the entries, checks the archived season, plans the entries,
 * extracts them to a staging folder, checks record sizes, then swaps each target into place. Each
 * old target is moved aside first so a failure can roll back.
 */
#include "league/backup_data.h"

#include "league/convert_data.h"
#include "league/league.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/file_store.h"
#include "platform/record_codec.h"
#include "program/session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <map>

namespace kvl {
namespace {

constexpr int kSettingsMinimumLines = 36;
constexpr int kStatsPasswordLine = 66;
// The largest settings entry CheckSettings will read from an archive.
constexpr qint64 kSettingsMaxBytes = 1024 * 1024;

const QString kPlayerFileName = QStringLiteral("NFLROSTR.DAT");

// One element of the backup set: a root file pattern, or a folder pattern
// whose whole contents go in.
struct SetElement {
    // Matched, ignoring case, against a whole root file name, or for a folder element against the
    // first path part.
    QRegularExpression Pattern;
    bool Folder = false;
};

// Built once from BackupFileSpec's '|'-separated elements; an element containing a backslash is a
// folder element, and only the text before the backslash becomes its wildcard.
const std::vector<SetElement>& BackupSet() {
    static const std::vector<SetElement> elements = [] {
        std::vector<SetElement> list;
        for (const QString& element :
             QString::fromLatin1(BackupFileSpec).split(u'|', Qt::SkipEmptyParts)) {
            const qsizetype slash = element.indexOf(u'\\');
            const QString pattern = slash < 0 ? element : element.left(slash);
            list.push_back(
                {QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption),
                 slash >= 0});
        }
        return list;
    }();
    return elements;
}

bool IsTeamFileEntry(const QString& relativeName) {
    // True only for a two-part name whose folder is a league folder and whose file is the team
    // file, ignoring case; deeper or root-level copies do not count.
    const QStringList parts = relativeName.split(u'/');
    return parts.size() == 2 && IsLeagueFolderEntry(parts[0]) &&
           parts[1].compare(QString::fromLatin1(TeamFileName), Qt::CaseInsensitive) == 0;
}

bool IsPlayerFileEntry(const QString& relativeName) {
    return relativeName.compare(kPlayerFileName, Qt::CaseInsensitive) == 0;
}

bool IsSettingsEntry(const QString& relativeName) {
    return relativeName.compare(QString::fromLatin1(kSettingsFileName), Qt::CaseInsensitive) == 0;
}

// The settings as they go into an archive: the statistics password of an
// older file stays out.
std::optional<QByteArray> SettingsWithoutSecrets(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The split is on \n only, so a CRLF file keeps a \r at the end of each line, and the join
    // restores the file byte for byte apart from the blanked line.
    QList<QByteArray> lines = file.readAll().split('\n');
    // std::nullopt means no copy in memory: SourceOf leaves Data empty, so the entry is taken from
    // the file on disk. That happens when the file cannot be opened, when it is too short to hold
    // the password line, or when that line is already blank.
    if (lines.size() < kStatsPasswordLine) {
        return std::nullopt;
    }
    QByteArray& line = lines[kStatsPasswordLine - 1];
    if (line.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // The line is emptied but keeps its \r if it had one, so the line count and line endings stay
    // the same.
    line = line.endsWith('\r') ? QByteArray("\r") : QByteArray();
    return lines.join('\n');
}

// A team file as it goes into an archive: an FTP password still standing in
// the options record of a league never opened since stays out.
std::optional<QByteArray> TeamFileWithoutSecrets(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    const FieldSpec& ftp = FieldNamed(LeagueOptionsLayout(), "FtpPassword");
    // Records are TeamFileRecordLength bytes long and numbered from 1, so record N starts at (N-1)
    // times that length, and the field offset is added within the record. For example, with
    // records of 100 bytes, record 2 and a field at offset 10, the field starts at byte 110.
    const qsizetype offset = qsizetype(OptionsRecordNumber - 1) * TeamFileRecordLength + ftp.Offset;
    if (bytes.size() < offset + ftp.Width) {
        return std::nullopt;
    }
    const QByteArray field = bytes.mid(offset, ftp.Width);
    // A field of spaces, or entirely of NUL bytes, holds no password, so the file goes in as it is
    // on disk.
    if (field.trimmed().isEmpty() || field.count('\0') == field.size()) {
        return std::nullopt;
    }
    // The field is overwritten in place with spaces of the same width, so every record stays
    // whole.
    bytes.replace(offset, ftp.Width, QByteArray(ftp.Width, ' '));
    return bytes;
}

ZipSource SourceOf(const QFileInfo& info, const QString& relativeName) {
    // Size starts as the file's size on disk and is replaced by the stripped copy's size when a
    // copy was made.
    ZipSource source{relativeName, info.absoluteFilePath(), std::nullopt, info.size()};
    if (IsSettingsEntry(relativeName)) {
        source.Data = SettingsWithoutSecrets(source.Path);
    } else if (IsTeamFileEntry(relativeName)) {
        source.Data = TeamFileWithoutSecrets(source.Path);
    }
    if (source.Data) {
        source.Size = source.Data->size();
    }
    return source;
}

void ReopenAfterwards(Session& session, OpenDataFiles files, bool reopenLeague) {
    // The player file is opened only if it is not open already and still exists in the program
    // folder.
    if (files.Players && !files.Players->IsOpen() &&
        QFileInfo::exists(session.ProgramPath(kPlayerFileName))) {
        files.Players->OpenNFLFile();
    }
    // Passing false leaves the league closed. After a successful restore, Run clears
    // SelectedLeagueFolder first, so the league stays closed then too.
    if (reopenLeague && files.OpenLeague && !session.SelectedLeagueFolder.isEmpty()) {
        files.OpenLeague->OpenTeamFile();
    }
}

// Both files are closed before anything is read into an archive or replaced on disk.
void CloseDataFiles(OpenDataFiles files) {
    if (files.OpenLeague) {
        files.OpenLeague->CloseTeamFile();
    }
    if (files.Players) {
        files.Players->Close();
    }
}

const QString kCancelledText = QStringLiteral("The operation was cancelled.");

} // namespace

QString DefaultBackupName(const League& league) {
    // A closed league gives KVLBU.ZIP. An open one adds its current week as two digits, and a week
    // outside 1 to 21 is shown as 99; for example, week 7 gives KVLBU07.ZIP.
    if (!league.IsOpen()) {
        return QStringLiteral("KVLBU.ZIP");
    }
    const int week = league.Options.CurrentWeek >= 1 && league.Options.CurrentWeek <= 21
                         ? league.Options.CurrentWeek
                         : 99;
    return QStringLiteral("KVLBU%1.ZIP").arg(week, 2, 10, QLatin1Char('0'));
}

QString BackupStartFolder(const Session& session) {
    // The folder of the last backup, read with either kind of slash, is used only if it still
    // exists. Otherwise, or when the cut is at position 0 as in "/x.zip", the home folder is used.
    const QString last = session.Settings.LastBackupFile;
    if (!last.isEmpty()) {
        QString normalised = last;
        normalised.replace(u'\\', u'/');
        const qsizetype cut = normalised.lastIndexOf(u'/');
        if (cut > 0 && QFileInfo(normalised.left(cut)).isDir()) {
            return normalised.left(cut);
        }
    }
    return QDir::homePath();
}

// A name already ending in .ZIP (any case) stays as chosen. Otherwise everything after the first
// dot becomes ZIP, or .ZIP is added when there is no dot; for example, "save.tar.gz" becomes
// "save.ZIP" and "save" becomes "save.ZIP".
QString NormaliseBackupPath(const QString& chosen) {
    const QFileInfo info(chosen);
    QString name = info.fileName();
    if (name.toUpper().endsWith(QStringLiteral(".ZIP"))) {
        return chosen;
    }
    const qsizetype dot = name.indexOf(u'.');
    name = dot < 0 ? name + QStringLiteral(".ZIP") : name.left(dot + 1) + QStringLiteral("ZIP");
    return info.dir().filePath(name);
}

// A name without a slash is tested against the file elements. A name with a slash needs a
// non-empty first part that matches a folder element and at least one character after the slash;
// for example, "abc/x" is in when a folder element matches "abc", but "abc/" is not.
bool InBackupSet(const QString& relativeName) {
    const qsizetype slash = relativeName.indexOf(u'/');
    for (const SetElement& e : BackupSet()) {
        if (e.Folder) {
            if (slash > 0 && slash + 1 < relativeName.size() &&
                e.Pattern.match(relativeName.left(slash)).hasMatch()) {
                return true;
            }
        } else if (slash < 0 && e.Pattern.match(relativeName).hasMatch()) {
            return true;
        }
    }
    return false;
}

std::vector<ZipSource> CollectBackupFiles(const QString& programFolder) {
    std::vector<ZipSource> files;
    const QDir root(programFolder);
    // Hidden and system entries are listed as well, so the backup set is matched against every
    // entry in the folder.
    const auto filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& info : root.entryInfoList(filter, QDir::Name)) {
        if (info.isSymLink()) {
            continue;
        }
        const QString name = info.fileName();
        if (info.isFile()) {
            if (InBackupSet(name)) {
                files.push_back(SourceOf(info, name));
            }
            continue;
        }
        // The "/x" suffix makes InBackupSet test the folder name against the folder elements; any
        // name after the slash would do.
        if (!info.isDir() || !InBackupSet(name + QStringLiteral("/x"))) {
            continue;
        }
        // Without FollowSymlinks the walk never enters a linked folder.
        std::vector<ZipSource> inside;
        QDirIterator it(info.absoluteFilePath(), filter, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo entry = it.fileInfo();
            if (entry.isSymLink() || !entry.isFile()) {
                continue;
            }
            // Names are relative to the program folder, with forward slashes, which is the form
            // InBackupSet and the restore side expect.
            inside.push_back(SourceOf(entry, root.relativeFilePath(entry.absoluteFilePath())));
        }
        // Each folder's files are sorted by name, so their order in the archive does not depend on
        // the directory walk; root entries keep the QDir::Name order.
        std::sort(inside.begin(), inside.end(),
                  [](const ZipSource& a, const ZipSource& b) { return a.Name < b.Name; });
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

BackupOutcome BackupData(Session& session, OpenDataFiles files, const QString& backupPath,
                         const BackupProgressFn& progress) {
    BackupOutcome outcome;
    // The path is remembered and the settings are written out before anything else, even if the
    // backup later fails or is cancelled.
    session.Settings.LastBackupFile = backupPath;
    WriteIni(session);
    CloseDataFiles(files);

    const std::vector<ZipSource> sources = CollectBackupFiles(session.ProgramFolder);
    QString problem;
    bool cancelled = false;
    const bool written = WriteZipArchive(
        backupPath, sources,
        [&](const ZipProgress& p) {
            if (progress && !progress(p)) {
                cancelled = true;
            }
            return !cancelled;
        },
        &problem);
    if (written) {
        outcome.Done = true;
        outcome.Entries = int(sources.size());
        // Bytes is the finished archive's size on disk, not the sum of the sources.
        outcome.Bytes = QFileInfo(backupPath).size();
        session.DataChanged = false;
        session.Prompts().Show(QStringLiteral("Data files have been successfully backed up."),
                               QString::fromLatin1(BackupMessageTitle));
    } else {
        outcome.Cancelled = cancelled;
        // A cancel, or a failure that gave no reason, is reported with the cancel text.
        outcome.Problem = cancelled || problem.isEmpty() ? kCancelledText : problem;
        session.Prompts().Show(
            QStringLiteral("The following problem encountered backingup up data: ") +
                outcome.Problem,
            QStringLiteral("BackUp Problem"), MessageIcon::Warning);
    }
    // The files are reopened whether or not the archive was written.
    ReopenAfterwards(session, files, true);
    return outcome;
}

namespace {

// One archive entry to be restored.
struct PlannedEntry {
    // The entry's index as ZipReader numbers entries.
    qint64 Index = 0;
    QString ArchiveName; // as the archive spells it
    QString Name;        // normalised, folders spelled as first met
    // Never negative, because ReadEntries clamps it at 0.
    qint64 DeclaredSize = 0;
};

// One step of putting the staged files in place, and how to undo it.
struct SwapStep {
    QString Staged;
    QString Target;
    QString Aside; // where the replaced file or folder waits; empty when none
    // Set just before the staged item is renamed onto the target, so Rollback also handles a step
    // whose rename failed.
    bool Done = false;
};

class RestoreRun {
public:
    RestoreRun(Session& session, OpenDataFiles files, const QString& archivePath,
               const BackupProgressFn& progress, const RestoreOptions& options)
        : session_(session), files_(files), archivePath_(archivePath), progress_(progress),
          options_(options),
          staging_(session.ProgramPath(QString::fromLatin1(RestoreStagingFolder))) {}

    RestoreOutcome Run();

private:
    bool Refuse(const QString& why);
    void NotABackup();
    bool ReadEntries();
    bool CheckSettings();
    bool PlanExtraction();
    bool Stage();
    bool Verify();
    bool Swap();
    void Rollback();
    bool Cancelled(const ZipProgress& p);
    QString ResolveTarget(const QString& name, QStringList* created) const;

    Session& session_;
    OpenDataFiles files_;
    QString archivePath_;
    // The callback and options are held by reference and must outlive the run; RestoreData's stack
    // frame provides that.
    const BackupProgressFn& progress_;
    const RestoreOptions& options_;
    QString staging_;
    RestoreOutcome out_;
    ZipReader zip_;
    std::vector<ZipEntry> entries_;
    std::vector<PlannedEntry> plan_;
    // The archive index of the settings entry; -1 until ReadEntries finds one.
    qint64 settingsIndex_ = -1;
    // The sum of the declared sizes of the entries PlanExtraction keeps.
    qint64 declaredTotal_ = 0;
    std::vector<SwapStep> steps_;
    // The folders ResolveTarget made during Swap, in the order they were made; Rollback removes
    // them newest first.
    QStringList createdFolders_;
    // The file names of the folders Swap put in place; a prior-season restore keeps these leagues.
    QStringList replacedLeagues_;
};

// Records the reason, shows it as a warning, and returns false, so a failing step can simply
// return Refuse(...).
bool RestoreRun::Refuse(const QString& why) {
    out_.Problem = why;
    session_.Prompts().Show(QStringLiteral("The following problem encountered restoring data: ") +
                                why,
                            QStringLiteral("Restoring Problem"), MessageIcon::Warning);
    return false;
}

void RestoreRun::NotABackup() {
    out_.Problem = QStringLiteral("not a backup");
    session_.Prompts().Show(
        QStringLiteral("The selected file is not a valid KVL backup file, or the file is corrupt."),
        QString::fromLatin1(RestoreMessageTitle), MessageIcon::Information);
}

// Once the callback declines, the run stays cancelled even if later calls would accept.
bool RestoreRun::Cancelled(const ZipProgress& p) {
    if (progress_ && !progress_(p)) {
        out_.Cancelled = true;
    }
    return out_.Cancelled;
}

// Every entry must be a plain file or folder whose name stays inside the
// target folder, each name once; one that is not refuses the whole archive.
bool RestoreRun::ReadEntries() {
    QString why;
    // MaxEntries bounds the number of entries the reader accepts; if reading fails, the reader's
    // reason is shown.
    std::optional<std::vector<ZipEntry>> entries = zip_.Entries(options_.Limits.MaxEntries, &why);
    if (!entries) {
        return Refuse(why);
    }
    entries_ = std::move(*entries);
    QSet<QString> files;
    QSet<QString> folders;
    std::map<QString, QString> spelling; // folder prefix, lower case -> first spelling
    for (const ZipEntry& e : entries_) {
        std::optional<QString> name = NormaliseEntryName(e.Name, &why);
        if (!name) {
            return Refuse(
                QStringLiteral("The entry \"%1\" can not be restored: %2.").arg(e.Name, why));
        }
        if (e.Kind == ZipEntryKind::Symlink) {
            return Refuse(
                QStringLiteral("The entry \"%1\" can not be restored: it is a symbolic link.")
                    .arg(e.Name));
        }
        if (e.Kind == ZipEntryKind::Other) {
            return Refuse(
                QStringLiteral("The entry \"%1\" can not be restored: it is not a regular file.")
                    .arg(e.Name));
        }
        // Folders are spelled as the archive first spells them, so names
        // that differ only in case land in one folder.
        QStringList parts = name->split(u'/');
        // A directory entry's name is made only of folders; a file's last part is its own name.
        // For example, after "a/B/c.txt", the entry "A/b/d.txt" becomes "a/B/d.txt", because each
        // lower-case prefix takes the spelling met first.
        const int folderParts =
            e.Kind == ZipEntryKind::Directory ? int(parts.size()) : int(parts.size()) - 1;
        QString prefix;
        for (int i = 0; i < folderParts; ++i) {
            const QString key = (prefix + parts[i]).toLower();
            // emplace keeps the first spelling; a later spelling that differs only in case just
            // looks it up.
            auto [it, added] = spelling.emplace(key, parts[i]);
            parts[i] = it->second;
            prefix += parts[i] + u'/';
            folders.insert(key);
        }
        const QString canonical = parts.join(u'/');
        if (e.Kind == ZipEntryKind::Directory) {
            continue;
        }
        const QString key = canonical.toLower();
        // Duplicates are compared in lower case after the folders are spelled alike, so "x/F" and
        // "X/f" clash.
        if (files.contains(key)) {
            return Refuse(
                QStringLiteral("The entry \"%1\" can not be restored: the archive holds its name "
                               "more than once.")
                    .arg(e.Name));
        }
        files.insert(key);
        // Names are unique at this point, so at most one entry is the settings file; CheckSettings
        // reads it by this index.
        if (IsSettingsEntry(canonical)) {
            settingsIndex_ = e.Index;
        }
        // ArchiveName keeps the archive's spelling for messages, and Name is the canonical path
        // used on disk.
        plan_.push_back({e.Index, e.Name, canonical, std::max<qint64>(0, e.DeclaredSize)});
    }
    // A file whose name matches a folder that another entry needs, such as a file "a" next to
    // "a/b", cannot be created alongside it, so the archive is refused.
    for (const PlannedEntry& p : plan_) {
        if (folders.contains(p.Name.toLower())) {
            return Refuse(
                QStringLiteral("The entry \"%1\" can not be restored: the archive holds its name "
                               "more than once.")
                    .arg(p.ArchiveName));
        }
    }
    return true;
}

// The archive's settings decide whether it can be restored at all and
// whether it is a previous season's.
bool RestoreRun::CheckSettings() {
    // Without a settings entry the archive is reported as not a backup, with no Refuse message.
    if (settingsIndex_ < 0) {
        NotABackup();
        return false;
    }
    QString why;
    const std::optional<QByteArray> bytes = zip_.ReadAll(settingsIndex_, kSettingsMaxBytes, &why);
    if (!bytes) {
        return Refuse(QStringLiteral("%1: %2").arg(QString::fromLatin1(kSettingsFileName), why));
    }
    // One trailing newline is dropped so it does not count as an extra line, and each line's \r is
    // removed; 36 CRLF-ended lines give 36 lines.
    QByteArray text = *bytes;
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    QList<QByteArray> lines = text.isEmpty() ? QList<QByteArray>() : text.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    if (lines.size() < kSettingsMinimumLines) {
        out_.Problem = QStringLiteral("version unknown");
        session_.Prompts().Show(QStringLiteral("The version of this backup could not be "
                                               "determined. This backup can not be restored."),
                                QStringLiteral("Can Not Restore Backup"), MessageIcon::Error);
        return false;
    }
    const QString year = QString::fromLatin1(lines[kSettingsMinimumLines - 1]).trimmed();
    const QString current = QString::fromLatin1(kCurrentSeasonYear);
    // The same season restores normally. A different year that is four digits and earlier is
    // confirmed with the user first; anything else is refused.
    if (year == current) {
        return true;
    }
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // year > current is a string comparison; for two four-digit years it follows numeric order.
    if (!fourDigits.match(year).hasMatch() || year > current) {
        out_.Problem = QStringLiteral("season %1").arg(year);
        const QString text =
            fourDigits.match(year).hasMatch()
                ? QStringLiteral("This backup is from the %1 season, which is newer than this "
                                 "version's %2 season. This backup can not be restored.")
                      .arg(year, current)
                : QStringLiteral("The season of this backup (\"%1\") could not be read. This "
                                 "backup can not be restored.")
                      .arg(year);
        session_.Prompts().Show(text, QStringLiteral("Can Not Restore Backup"), MessageIcon::Error);
        return false;
    }
    // If the user declines, the run is marked cancelled with no problem text, and Run just reopens
    // the files.
    if (!session_.Prompts().Confirm(
            QStringLiteral("Warning - this backup is from a prior year's version (") +
                QString::fromLatin1(lines[kSettingsMinimumLines - 1]) +
                QStringLiteral("). If you restore this backup it will ") +
                QStringLiteral("replace the current files and then the data will be converted to "
                               "this year. Do you still wish to restore ") +
                QStringLiteral("this backup?"),
            QStringLiteral("Restore Backup"), true)) {
        out_.Cancelled = true;
        return false;
    }
    // PriorSeason makes PlanExtraction drop the PriorSeasonExclusions names, and makes Run remove
    // the leagues it did not replace and convert the data.
    out_.PriorSeason = true;
    return true;
}

bool RestoreRun::PlanExtraction() {
    QStringList excluded;
    if (out_.PriorSeason) {
        excluded = QString::fromLatin1(PriorSeasonExclusions).split(u'|', Qt::SkipEmptyParts);
    }
    std::vector<PlannedEntry> kept;
    for (const PlannedEntry& p : plan_) {
        // An entry outside the backup set is recorded and reported in a message of its own, and
        // the restore carries on without it.
        if (!InBackupSet(p.Name)) {
            const QString reason = QStringLiteral("The file is not part of a Korvella backup.");
            out_.Skipped.append({p.ArchiveName, reason});
            session_.Prompts().Show(QStringLiteral("File ") + p.ArchiveName +
                                        QStringLiteral(" was skipped. Reason code = ") + reason,
                                    QStringLiteral("File(s) Skipped"), MessageIcon::Information);
            continue;
        }
        // Excluded names are compared, ignoring case, with the whole canonical path, and are
        // dropped without a message.
        if (excluded.contains(p.Name, Qt::CaseInsensitive)) {
            continue;
        }
        // What the header admits to is refused at once; what it hides is
        // caught by counting while extracting.
        if (p.DeclaredSize > options_.Limits.MaxEntryBytes) {
            return Refuse(QStringLiteral("The entry \"%1\" is larger than the %2 bytes allowed.")
                              .arg(p.ArchiveName)
                              .arg(options_.Limits.MaxEntryBytes));
        }
        kept.push_back(p);
        declaredTotal_ += p.DeclaredSize;
    }
    plan_ = std::move(kept);
    // These totals use declared sizes only; Stage caps the bytes actually written.
    if (declaredTotal_ > options_.Limits.MaxTotalBytes) {
        return Refuse(QStringLiteral("The backup holds more data (%1 bytes) than a restore "
                                     "accepts (%2 bytes).")
                          .arg(declaredTotal_)
                          .arg(options_.Limits.MaxTotalBytes));
    }
    const QStorageInfo storage(session_.ProgramFolder);
    // Free space is checked only when the volume can be queried and reports a non-negative amount.
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        declaredTotal_ > storage.bytesAvailable()) {
        return Refuse(QStringLiteral("There is not enough free disk space to restore this backup "
                                     "(%1 bytes needed, %2 bytes free).")
                          .arg(declaredTotal_)
                          .arg(storage.bytesAvailable()));
    }
    return true;
}

bool RestoreRun::Stage() {
    // Everything is extracted under staging/new before anything in the program folder changes; Run
    // has already removed any earlier staging folder.
    const QString root = staging_ + QStringLiteral("/new");
    if (!QDir().mkpath(root)) {
        return Refuse(QStringLiteral("The folder %1 could not be made.").arg(root));
    }
    qint64 done = 0;
    for (const PlannedEntry& p : plan_) {
        const QString path = root + u'/' + p.Name;
        if (!QDir().mkpath(QFileInfo(path).path())) {
            return Refuse(QStringLiteral("The folder for %1 could not be made.").arg(p.Name));
        }
        QFile file(path);
        // NewOnly refuses a file that already exists, so no staged file is ever overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return Refuse(QStringLiteral("%1: %2").arg(p.Name, file.errorString()));
        }
        QString why;
        bool aborted = false;
        qint64 written = 0;
        // Each entry may write at most the smaller of the per-entry limit and what remains of the
        // total. For example, limits of 100 and 250 with 200 bytes already written leave a cap of
        // 50.
        const qint64 cap =
            std::min(options_.Limits.MaxEntryBytes, options_.Limits.MaxTotalBytes - done);
        const bool ok = zip_.Extract(
            p.Index, file, cap, &written,
            [&](qint64 soFar) {
                ZipProgress progress;
                progress.Done = done + soFar;
                // Total never falls below Done, so an entry larger than declared never shows more
                // than 100% overall.
                progress.Total = std::max(declaredTotal_, progress.Done);
                progress.File = p.ArchiveName;
                // The per-file percentage is capped at 100, and an entry that declares size 0
                // shows 100.
                progress.FilePercent =
                    p.DeclaredSize > 0 ? int(std::min<qint64>(100, soFar * 100 / p.DeclaredSize))
                                       : 100;
                return !Cancelled(progress);
            },
            &why, &aborted);
        file.close();
        // An aborted extraction returns without a Refuse message of its own.
        if (aborted) {
            return false;
        }
        if (!ok) {
            return Refuse(QStringLiteral("The entry \"%1\" could not be extracted: %2")
                              .arg(p.ArchiveName, why));
        }
        // done grows by the bytes actually written, so the total cap follows real sizes, not
        // declared ones.
        done += written;
        out_.Entries << p.ArchiveName;
    }
    return true;
}

// What is restored must be whole: team and player files of whole records.
bool RestoreRun::Verify() {
    for (const PlannedEntry& p : plan_) {
        int length = 0;
        if (IsTeamFileEntry(p.Name)) {
            length = TeamFileRecordLength;
        } else if (IsPlayerFileEntry(p.Name)) {
            length = PlayerRecordLength;
        } else {
            continue;
        }
        // The staged copy is checked, so a damaged entry stops the restore before anything is
        // swapped; a team file of two and a half records leaves a nonzero remainder.
        const qint64 size = QFileInfo(staging_ + QStringLiteral("/new/") + p.Name).size();
        if (size % length != 0) {
            return Refuse(QStringLiteral("The file %1 in this backup is damaged: its %2 bytes are "
                                         "not whole records of %3 bytes.")
                              .arg(p.ArchiveName)
                              .arg(size)
                              .arg(length));
        }
    }
    ZipProgress last;
    // A final 100% report gives the callback one last chance to cancel before the swap.
    last.Done = last.Total = std::max<qint64>(declaredTotal_, 0);
    last.FilePercent = 100;
    return !Cancelled(last);
}

// The existing path a relative name stands for, each part found without
// regard to case; parts that do not exist keep the archive's spelling and
// the folders among them are made (and listed in `created`).
QString RestoreRun::ResolveTarget(const QString& name, QStringList* created) const {
    // The search starts at the program folder. FindFileNoCase supplies an existing entry's real
    // spelling, so a target spelled in another case replaces the existing one instead of sitting
    // beside it. Only intermediate parts are made as folders, and only when created is given.
    QString path = session_.ProgramFolder;
    const QStringList parts = name.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString found = FindFileNoCase(path, parts[i]);
        path = found.isEmpty() ? path + u'/' + parts[i] : found;
        if (i + 1 < parts.size() && !QFileInfo::exists(path) && created) {
            if (QDir().mkdir(path)) {
                created->append(path);
            }
        }
    }
    return path;
}

bool RestoreRun::Swap() {
    const QString fresh = staging_ + QStringLiteral("/new");
    const QString aside = staging_ + QStringLiteral("/old");
    if (!QDir().mkpath(aside)) {
        return Refuse(QStringLiteral("The folder %1 could not be made.").arg(aside));
    }
    // League folders move whole; every other file one by one.
    QSet<QString> leagueFolders;
    // All entries under one league folder collapse into a single step that moves the whole folder,
    // with its target resolved without making folders; every other file gets its own step,
    // resolved later.
    for (const PlannedEntry& p : plan_) {
        const QString top = p.Name.section(u'/', 0, 0);
        if (p.Name.contains(u'/') && IsLeagueFolderEntry(top)) {
            if (!leagueFolders.contains(top)) {
                leagueFolders.insert(top);
                steps_.push_back({fresh + u'/' + top, ResolveTarget(top, nullptr), {}, false});
            }
        } else {
            steps_.push_back({fresh + u'/' + p.Name, {}, {}, false});
        }
    }
    int n = 0;
    for (SwapStep& step : steps_) {
        // Targets are resolved just before each step, so intermediate folders are made only for
        // steps that are actually reached.
        if (step.Target.isEmpty()) {
            step.Target =
                ResolveTarget(QDir(fresh).relativeFilePath(step.Staged), &createdFolders_);
        }
        // BeforeSwapStep can stop the swap at step n, and the swap then rolls back as it does
        // after a failed rename.
        if (options_.BeforeSwapStep && !options_.BeforeSwapStep(n)) {
            Rollback();
            return Refuse(QStringLiteral("%1 could not be replaced.").arg(step.Target));
        }
        const QFileInfo existing(step.Target);
        // isSymLink catches a dangling link, for which exists() is false, so the link is moved
        // aside as well.
        if (existing.exists() || existing.isSymLink()) {
            // Aside names are the step numbers, which are unique within the run.
            step.Aside = aside + u'/' + QString::number(n);
            if (!QDir().rename(step.Target, step.Aside)) {
                step.Aside.clear();
                Rollback();
                return Refuse(QStringLiteral("%1 could not be moved aside.").arg(step.Target));
            }
        }
        step.Done = true;
        if (!QDir().rename(step.Staged, step.Target)) {
            Rollback();
            return Refuse(QStringLiteral("%1 could not be replaced.").arg(step.Target));
        }
        // Only league folders are moved as directories, so a directory target names a replaced
        // league.
        if (QFileInfo(step.Target).isDir()) {
            replacedLeagues_ << QFileInfo(step.Target).fileName();
        }
        ++n;
    }
    return true;
}

void RestoreRun::Rollback() {
    // Finished steps are undone newest first: the placed item goes back to staging if staging no
    // longer holds it, and then the original that was set aside returns.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        if (!it->Done) {
            continue;
        }
        // The new one goes back to the staging folder, the old one returns.
        const QFileInfo placed(it->Target);
        if (!QFileInfo::exists(it->Staged) && (placed.exists() || placed.isSymLink())) {
            QDir().rename(it->Target, it->Staged);
        }
        if (!it->Aside.isEmpty()) {
            QDir().rename(it->Aside, it->Target);
        }
    }
    // Folders are removed newest first; rmdir removes only empty folders, so a folder that still
    // holds anything stays.
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) {
        QDir().rmdir(*it);
    }
}

RestoreOutcome RestoreRun::Run() {
    // The files are closed and the leagues listed before anything is read, so leaguesBefore is the
    // set on disk before the restore.
    CloseDataFiles(files_);
    FindAllLeagues(session_);
    const QStringList leaguesBefore = session_.LeagueNames;
    QString why;
    if (!zip_.Open(archivePath_, &why)) {
        NotABackup();
        // Opening failed before anything changed; the league is not reopened.
        ReopenAfterwards(session_, files_, false);
        return out_;
    }
    // Any staging folder left from an earlier run is removed before use.
    QDir(staging_).removeRecursively();
    const bool ready = ReadEntries() && CheckSettings() && PlanExtraction();
    if (!ready) {
        ReopenAfterwards(session_, files_, true);
        return out_;
    }
    // Each stage runs only if the one before it succeeded, and the archive is closed either way.
    const bool swapped = Stage() && Verify() && Swap();
    zip_.Close();
    if (!swapped) {
        // Refused steps have already shown their message, so only a cancel is announced here.
        if (out_.Cancelled) {
            out_.Problem = kCancelledText;
            session_.Prompts().Show(
                QStringLiteral("The following problem encountered restoring data: ") +
                    kCancelledText,
                QStringLiteral("Restoring Problem"), MessageIcon::Warning);
        }
        // The entries Stage listed are cleared, because none of them stayed in place.
        out_.Entries.clear();
        QDir(staging_).removeRecursively();
        ReopenAfterwards(session_, files_, true);
        return out_;
    }
    // Only now that the archive's leagues are in place do the previous
    // season's other leagues go.
    if (out_.PriorSeason) {
        // Each league found before the restore that the archive did not replace is removed: a link
        // or file as a single entry, a folder with all its contents.
        for (const QString& league : leaguesBefore) {
            if (replacedLeagues_.contains(league, Qt::CaseInsensitive)) {
                continue;
            }
            const QString path = LeagueFolderPath(session_, league);
            const QFileInfo info(path);
            if (info.isSymLink() || info.isFile()) {
                QFile::remove(path);
            } else if (info.isDir()) {
                QDir(path).removeRecursively();
            }
        }
    }
    QDir(staging_).removeRecursively();
    out_.Restored = true;

    // The league selection is cleared and the settings are reread from the restored file, so the
    // reopen below opens no league.
    session_.SelectedLeagueFolder.clear();
    session_.CurrentLeagueFolder.clear();
    ReadIni(session_);
    FindAllLeagues(session_);
    session_.Prompts().Show(
        QStringLiteral("Data files have been successfully restored. ") + u'\n' +
            (out_.PriorSeason
                 ? QStringLiteral("Since this data is from a prior version, the data will now be "
                                  "converted to the current version.")
                 : QStringLiteral("Please note that you must reopen a league if you had a league "
                                  "opened when you performed the restore.")),
        QString::fromLatin1(RestoreMessageTitle));
    if (out_.PriorSeason) {
        // Conversion works from the restored settings; the settings are then reread and the views
        // refreshed for the converted data.
        out_.Converted = ConvertData(session_, files_.Players, ConvertSource::RestoredSettings);
        ReadIni(session_);
        RefreshAfterConversion(session_, files_.Players);
    }
    ReopenAfterwards(session_, files_, false);
    return out_;
}

} // namespace

// Runs one restore; RestoreRun holds references to progress and options, which live for the length
// of this call.
RestoreOutcome RestoreData(Session& session, OpenDataFiles files, const QString& archivePath,
                           const BackupProgressFn& progress, const RestoreOptions& options) {
    RestoreRun run(session, files, archivePath, progress, options);
    return run.Run();
}

} // namespace kvl
