/*
 * Keeps an open league's team file and the files beside it. The team file holds fixed-length
 * records. Team records are read and written on demand, while the options, schedule and draft
 * records are decoded into Options, Schedule and Draft. loaded_ marks which of those came from the
 * file, so unread memory is never written back. OpenTeamFile checks the folder and reads
 * everything through ReadLeagueOptions. WriteLeagueOptions writes memory back, and
 * WriteAsOneOperation groups writes under the file's journal. The FTP password is kept in the
 * secret store, and free functions read or mark a league's file without opening it.
 */
#include "league/league.h"

#include "platform/error_report.h"
#include "platform/file_store.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvl {
namespace {

// The in-memory report defaults always have 22 entries, while a newly written file has only the 21
// named below.
constexpr int kExportDefaultLines = 22;
constexpr int kNewExportDefaultLines = 21;

QString Module() {
    return QString::fromLatin1(LeagueModule);
}

QString TeamFilePath(const QString& leagueFolderPath) {
    return leagueFolderPath + u'/' + QString::fromLatin1(TeamFileName);
}

// Each line is encoded as CP1252 and ends in CR LF, the last line included.
bool SaveLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += EncodeCp1252(line);
        bytes += "\r\n";
    }
    return SaveFileAtomically(path, bytes, error);
}

// Byte offset of the options record, with records numbered from 1.
constexpr int kOptionsOffset = (OptionsRecordNumber - 1) * TeamFileRecordLength;

} // namespace

bool IsLeagueFolderEntry(const QString& name) {
    // Accepts seven-character names that start with DATA in any case, such as DATA001 or data_ab.
    // A separator, dot or control character among the last three, as in DATA/.., is refused, so
    // the name is always one entry directly inside the program folder.
    if (name.size() != 7 || !name.startsWith(QStringLiteral("DATA"), Qt::CaseInsensitive)) {
        return false;
    }
    for (int i = 4; i < 7; ++i) {
        const QChar c = name.at(i);
        if (c == u'/' || c == u'\\' || c == u'.' || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

QString LeagueFolderPath(const Session& session, const QString& folderName) {
    // Relative names resolve inside the program folder.
    return QDir(session.ProgramFolder).absoluteFilePath(folderName);
}

QString FtpPasswordKey(const QString& leagueFolderPath) {
    // cleanPath makes different spellings of the same folder, such as one with a trailing slash,
    // give the same key.
    return QStringLiteral("league-ftp-password:") + QDir::cleanPath(leagueFolderPath);
}

QString ReportDefaultsLine(const QString& reportsFolder, const QString& baseName) {
    // Base Standings. in folder R gives
    // R/Standings.htm|R/Standings.vsd|R/Standings.rtf|0|R/Standings.pdf.
    const QString p = reportsFolder + u'/' + baseName;
    return p + QStringLiteral("htm|") + p + QStringLiteral("vsd|") + p + QStringLiteral("rtf|0|") +
           p + QStringLiteral("pdf");
}

QStringList NewReportDefaults(const QString& leagueFolderPath) {
    const QString reports = QDir::cleanPath(leagueFolderPath + QStringLiteral("/Reports"));
    QStringList lines;
    // The position of each entry is its report kind: YTDFantasyPoints, kind 15, sits at index 15.
    const char* const names[kNewExportDefaultLines] = {
        "WeeklyStats.",      "Standings.",
        "Roster.",           "Lineup.",
        "Transactions.",     "Leaders.",
        "Owners.",           "Schedule.",
        "DraftSheets.",      "DraftSummary.",
        "FreeAgents.",       "LeagueOptions.",
        "Averages.",         "CoachingEfficiency.",
        "YTDStarterPoints.", "YTDFantasyPoints.",
        "KVLRpt.",           "KVLRpt.",
        "KVLRpt.",           "KVLRpt.",
        "NFLSchedule.",
    };
    for (const char* name : names) {
        lines << ReportDefaultsLine(reports, QString::fromLatin1(name));
    }
    return lines;
}

bool LoadReportDefaults(const QString& leagueFolderPath, QStringList& lines, ErrorSink& errors) {
    // All 22 entries start empty, so entries a short file lacks stay empty.
    lines = QStringList(kExportDefaultLines, QString());
    const QString name = QString::fromLatin1(ReportDefaultsFileName);
    QString path = FindFileNoCase(leagueFolderPath, name);
    // A missing file is created with the 21 new defaults and then read back like any other.
    if (path.isEmpty()) {
        path = leagueFolderPath + u'/' + name;
        QString why;
        if (!SaveLines(path, NewReportDefaults(leagueFolderPath), &why)) {
            ErrMsg(errors, Module(), ErrPathFileAccess, why);
            return false;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ErrMsg(errors, Module(), ErrFileNotFound, file.errorString());
        return false;
    }
    QString tooLarge;
    const std::optional<QByteArray> bytes = ReadWholeFile(file, TextTableFileLimit, &tooLarge);
    if (!bytes) {
        ErrMsg(errors, Module(), ErrOverflow, tooLarge);
        return false;
    }
    const QString text = DecodeCp1252(*bytes);
    file.close();
    QStringList read = text.split(u'\n');
    // A final newline would leave an empty last element, so it is dropped to make the count match
    // the file's lines.
    if (text.endsWith(u'\n')) {
        read.removeLast();
    }
    // Lines beyond 22 are ignored, and a CR before each newline is removed.
    for (int i = 0; i < kExportDefaultLines && i < read.size(); ++i) {
        QString line = read.at(i);
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        lines[i] = line;
    }
    // Entry 20, the 21st line, decides the form: a file with 21 or more lines is current and is
    // left as it is.
    if (!lines.at(20).isEmpty()) {
        return true;
    }
    // The older form lacked the year-to-date fantasy points report (kind 15).
    for (int i = 21; i > 15; --i) {
        lines[i] = lines.at(i - 1);
    }
    const QString reports = QDir::cleanPath(leagueFolderPath + QStringLiteral("/Reports"));
    lines[15] = ReportDefaultsLine(reports, QStringLiteral("YTDFantasyPoints."));
    QString why;
    if (!SaveLines(path, lines, &why)) {
        ErrMsg(errors, Module(), ErrPathFileAccess, why);
        return false;
    }
    return true;
}

QString League::FolderPath() const {
    return IsOpen() ? LeagueFolderPath(session_, session_.CurrentLeagueFolder) : QString();
}

bool League::OpenTeamFile() {
    const QString folder = session_.SelectedLeagueFolder;
    // A refused name reaches neither mkdir nor the open below.
    if (!IsLeagueFolderEntry(folder)) {
        ErrMsg(session_.Errors(), Module(), ErrBadFileName,
               QStringLiteral("not a league folder name: %1").arg(folder));
        return false;
    }
    const QString path = LeagueFolderPath(session_, folder);
    QDir dir(path);
    // HTML and Reports are created when missing. A failure is reported but does not stop the open.
    if (dir.exists()) {
        for (const QString& sub : {QStringLiteral("HTML"), QStringLiteral("Reports")}) {
            if (!dir.exists(sub) && !dir.mkdir(sub)) {
                ErrMsg(session_.Errors(), Module(), ErrPathFileAccess,
                       QStringLiteral("cannot create %1").arg(dir.filePath(sub)));
            }
        }
    }
    // Any league already open is closed first, so a failure below leaves no league open.
    if (IsOpen()) {
        CloseTeamFile();
    }
    const QString teamFile = TeamFilePath(path);
    if (!QFileInfo(teamFile).isFile()) {
        session_.Prompts().Show(
            QStringLiteral("The file for this league is missing. Please delete this league and "
                           "then recreate it."),
            QStringLiteral("File Missing"), MessageIcon::Error);
        return false;
    }
    if (!file_.Open(teamFile)) {
        ErrMsg(session_.Errors(), Module(), ErrPathFileAccess, file_.ErrorText());
        return false;
    }
    if (file_.RolledBackOnOpen()) {
        session_.Prompts().Show(
            QStringLiteral("The last change to this league was interrupted before it finished. "
                           "The league has been put back as it was before that change."),
            session_.MessageTitle, MessageIcon::Warning);
    }
    // Set before ReadLeagueOptions because FolderPath is built from it, and both the FTP password
    // key and LoadExportDefaults use FolderPath.
    session_.CurrentLeagueFolder = folder;
    // A league whose records cannot all be read is not opened: one report of
    // the first failure, and nothing is worked on with what memory holds.
    if (!ReadLeagueOptions()) {
        CloseTeamFile();
        return false;
    }
    // A failure to load the report defaults is reported, but the league stays open.
    LoadExportDefaults();
    return true;
}

bool League::WriteAsOneOperation(const std::function<bool()>& writes) {
    // The journal must start before any write; if it cannot, nothing is written.
    if (!file_.BeginOperation()) {
        ErrMsg(session_.Errors(), Module(), ErrDeviceIo,
               QStringLiteral("the journal of %1 cannot be written").arg(file_.Path()));
        return false;
    }
    // Commit runs only when every write succeeded.
    if (writes() && file_.CommitOperation()) {
        return true;
    }
    // After a failed write or commit the journal puts the file back. ReadLeagueOptions then
    // reloads Options, Schedule, Draft and the team names, so memory matches the restored file.
    if (file_.InOperation()) {
        file_.RollBackOperation();
    }
    ReadLeagueOptions();
    return false;
}

// Adds another file to the current journal, and reports a refusal here.
bool League::JournalAlso(const QString& path) {
    if (file_.JournalAlso(path)) {
        return true;
    }
    ErrMsg(session_.Errors(), Module(), ErrDeviceIo,
           QStringLiteral("the journal of %1 cannot take %2").arg(file_.Path(), path));
    return false;
}

bool League::PutTeamRecords(const std::vector<TeamRecord>& records) {
    // Record i+1 takes records[i]. The first failed write stops the loop, and WriteAsOneOperation
    // rolls all of them back.
    return WriteAsOneOperation([&] {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!PutRecord(int(i) + 1, records[i])) {
                return false;
            }
        }
        return true;
    });
}

void League::CloseTeamFile() {
    file_.Close();
    // Clearing loaded_ makes PutRecord refuse the in-memory records until a league is read again.
    loaded_ = {};
    storedFtpPassword_.clear();
    session_.CurrentLeagueFolder.clear();
}

bool League::LoadExportDefaults() {
    return LoadReportDefaults(FolderPath(), ExportDefaults, session_.Errors());
}

std::optional<QByteArray> League::ReadRaw(int n) {
    // The range is checked before whether a league is open, so an out-of-range number is reported
    // as such even with nothing open.
    if (n < 1 || n > TeamFileRecordCount) {
        ErrMsg(session_.Errors(), Module(), ErrSubscript,
               QStringLiteral("record %1 is not a team file record").arg(n));
        return std::nullopt;
    }
    if (!IsOpen()) {
        ErrMsg(session_.Errors(), Module(), ErrInvalidCall, QStringLiteral("no league is open"));
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = file_.Read(n);
    if (!bytes) {
        ErrMsg(session_.Errors(), Module(), ErrInputPastEnd,
               QStringLiteral("record %1 of %2 cannot be read").arg(n).arg(file_.Path()));
    }
    return bytes;
}

bool League::WriteRaw(int n, const QByteArray& bytes) {
    if (n < 1 || n > TeamFileRecordCount) {
        ErrMsg(session_.Errors(), Module(), ErrSubscript,
               QStringLiteral("record %1 is not a team file record").arg(n));
        return false;
    }
    if (!IsOpen()) {
        ErrMsg(session_.Errors(), Module(), ErrInvalidCall, QStringLiteral("no league is open"));
        return false;
    }
    // DataChanged is set before the write is tried, so the backup reminder at close sees any
    // attempted change.
    session_.DataChanged = true;
    if (!file_.Write(n, bytes)) {
        ErrMsg(session_.Errors(), Module(), ErrDeviceIo,
               QStringLiteral("record %1 of %2 cannot be written").arg(n).arg(file_.Path()));
        return false;
    }
    return true;
}

bool League::GetRecord(int n, TeamRecord& team) {
    const std::optional<QByteArray> bytes = GetRecordBytes(n);
    // On a failed read, team is left unchanged.
    if (!bytes) {
        return false;
    }
    team = DecodeTeamRecord(*bytes);
    return true;
}

bool League::PutRecord(int n, const TeamRecord& team) {
    return PutRecordBytes(n, EncodeTeamRecord(team));
}

std::optional<QByteArray> League::GetRecordBytes(int n) {
    // Only records 1 to MaxTeams are team records; the in-memory records go through
    // GetRecord(int).
    if (n < 1 || n > MaxTeams) {
        ErrMsg(session_.Errors(), Module(), ErrSubscript,
               QStringLiteral("record %1 is not a team record").arg(n));
        return std::nullopt;
    }
    return ReadRaw(n);
}

bool League::PutRecordBytes(int n, const QByteArray& bytes) {
    if (n < 1 || n > MaxTeams) {
        ErrMsg(session_.Errors(), Module(), ErrSubscript,
               QStringLiteral("record %1 is not a team record").arg(n));
        return false;
    }
    return WriteRaw(n, bytes);
}

bool League::GetRecord(int n) {
    // Accepts OptionsRecordNumber to DraftRecordNumber. Any number in that range other than the
    // options and schedule records is decoded as the draft record.
    if (n < OptionsRecordNumber || n > DraftRecordNumber) {
        ErrMsg(session_.Errors(), Module(), ErrSubscript,
               QStringLiteral("record %1 is not held in memory").arg(n));
        return false;
    }
    const std::optional<QByteArray> bytes = ReadRaw(n);
    // loaded_ is indexed from the options record, so index 0 is options.
    bool& loaded = loaded_[std::size_t(n - OptionsRecordNumber)];
    if (!bytes) {
        // A failed read clears the flag, so PutRecord will not write stale memory over this
        // record.
        loaded = false;
        return false;
    }
    if (n == OptionsRecordNumber) {
        Options = DecodeLeagueOptions(*bytes);
    } else if (n == ScheduleRecordNumber) {
        Schedule = DecodeLeagueSchedule(*bytes);
    } else {
        Draft = DecodeDraftRecord(*bytes);
    }
    loaded = true;
    return true;
}

bool League::PutRecord(int n) {
    if (n < OptionsRecordNumber || n > DraftRecordNumber) {
        ErrMsg(session_.Errors(), Module(), ErrSubscript,
               QStringLiteral("record %1 is not held in memory").arg(n));
        return false;
    }
    if (!loaded_[std::size_t(n - OptionsRecordNumber)]) {
        // What memory holds did not come from this file: writing it would
        // replace the league's record with something else.
        ErrMsg(session_.Errors(), Module(), ErrInvalidCall,
               QStringLiteral("record %1 was not read; it is left as it is").arg(n));
        return false;
    }
    if (n == OptionsRecordNumber) {
        return WriteRaw(n, EncodeLeagueOptions(Options));
    }
    if (n == ScheduleRecordNumber) {
        return WriteRaw(n, EncodeLeagueSchedule(Schedule));
    }
    return WriteRaw(n, EncodeDraftRecord(Draft));
}

bool League::ReadLeagueOptions() {
    // loaded_[0] follows the raw read alone, before any decoding.
    std::optional<QByteArray> bytes = ReadRaw(OptionsRecordNumber);
    loaded_[0] = bytes.has_value();
    if (!bytes) {
        return false;
    }
    {
        const FieldSpec& cap = FieldNamed(LeagueOptionsLayout(), "SalaryCapAmount");
        const FieldSpec& ftp = FieldNamed(LeagueOptionsLayout(), "FtpPassword");
        bool repaired = false;
        RecordWriter patched(*bytes);
        // A BlankSalaryCap on disk becomes 0 both in the patched bytes and in memory. The record
        // is then rewritten once below, together with any password move.
        if (RecordReader(*bytes).Int32(cap.Offset) == LeagueOptions::BlankSalaryCap) {
            patched.PutInt32(cap.Offset, 0);
            repaired = true;
        }
        LeagueOptions options = DecodeLeagueOptions(*bytes);
        if (repaired) {
            options.SalaryCapAmount = 0;
        }
        const QString key = FtpPasswordKey(FolderPath());
        SecretStore& secrets = session_.Svc().Secrets;
        if (!options.FtpPassword.isEmpty()) {
            // A password from before the secret store: move it there, and off
            // the disk, once the store has it.
            if (secrets.Write(key, options.FtpPassword)) {
                patched.PutText(ftp.Offset, ftp.Width, QString());
                repaired = true;
                storedFtpPassword_ = options.FtpPassword;
            } else {
                // When the store refuses, the password stays on disk and storedFtpPassword_ is
                // empty. WriteLeagueOptions then finds the two different and tries the store
                // again.
                ErrMsg(session_.Errors(), Module(), ErrPermissionDenied,
                       QStringLiteral("the FTP password could not be moved to the secret store"));
                storedFtpPassword_.clear();
            }
        } else {
            // With no password on disk the store is read, and a missing entry gives an empty
            // password. storedFtpPassword_ records what the store holds, so later writes touch the
            // store only when the password changes.
            options.FtpPassword = secrets.Read(key).value_or(QString());
            storedFtpPassword_ = options.FtpPassword;
        }
        if (repaired) {
            // The repair goes through WriteRaw, which marks the session's data as changed.
            WriteRaw(OptionsRecordNumber, patched.Bytes());
        }
        ApplyReadingRules(options);
        Options = options;
    }
    // Stops at the first record that cannot be read, so one damage is
    // reported once.
    return GetRecord(ScheduleRecordNumber) && GetRecord(DraftRecordNumber) && ReadTeamNames();
}

bool League::ReadTeamNames() {
    for (int t = 1; t <= MaxTeams; ++t) {
        TeamRecord team;
        if (!GetRecord(t, team)) {
            return false;
        }
        TeamNames[std::size_t(t - 1)] = team.TeamName;
    }
    return true;
}

bool League::WriteLeagueOptions() {
    session_.DataChanged = true;
    // Records that were never read stay as the file holds them (PutRecord
    // reports them); the others are still written.
    bool ok = PutRecord(OptionsRecordNumber);
    // ok comes second so that each PutRecord still runs after an earlier one has failed.
    ok = PutRecord(ScheduleRecordNumber) && ok;
    ok = PutRecord(DraftRecordNumber) && ok;
    // The secret store is touched only when the options were really read, a league is open, and
    // the password differs from the one last stored. An empty password removes the entry; any
    // other value writes it.
    if (loaded_[0] && IsOpen() && Options.FtpPassword != storedFtpPassword_) {
        SecretStore& secrets = session_.Svc().Secrets;
        const QString key = FtpPasswordKey(FolderPath());
        const bool stored = Options.FtpPassword.isEmpty() ? secrets.Remove(key)
                                                          : secrets.Write(key, Options.FtpPassword);
        if (stored) {
            storedFtpPassword_ = Options.FtpPassword;
        } else {
            ErrMsg(session_.Errors(), Module(), ErrPermissionDenied,
                   QStringLiteral("the FTP password could not be kept in the secret store"));
            ok = false;
        }
    }
    return ok;
}

bool League::UpdateOptionsRecord(const std::function<void(LeagueOptions&)>& change) {
    // Works from the record on disk, not from Options, so memory edits not yet written are not
    // carried into it.
    const std::optional<QByteArray> bytes = ReadRaw(OptionsRecordNumber);
    if (!bytes) {
        return false;
    }
    LeagueOptions stored = DecodeLeagueOptions(*bytes);
    if (!stored.FtpPassword.isEmpty()) {
        // Still on disk because the secret store refused it: rewriting the
        // record would lose it.
        ErrMsg(session_.Errors(), Module(), ErrPermissionDenied,
               QStringLiteral("the FTP password is not yet in the secret store; record 17 is left "
                              "as it is"));
        return false;
    }
    if (stored.SalaryCapAmount == LeagueOptions::BlankSalaryCap) {
        stored.SalaryCapAmount = 0;
    }
    // change receives the stored options with the cap repaired and no FTP password.
    change(stored);
    if (!WriteRaw(OptionsRecordNumber, EncodeLeagueOptions(stored))) {
        return false;
    }
    // Rereading replaces Options, Schedule, Draft and the team names with the file's contents,
    // which drops unsaved memory edits.
    return ReadLeagueOptions();
}

QString League::TeamName(int slot) const {
    // Slots are numbered from 1; 0 or anything above MaxTeams gives an empty name.
    return slot >= 1 && slot <= MaxTeams ? TeamNames[std::size_t(slot - 1)] : QString();
}

QString League::StatusLeagueText() const {
    return IsOpen() ? Options.LeagueName.trimmed() : NoLeagueText();
}

QString League::StatusWeekText() const {
    // A week of 99 is shown as the end of the season; any other value, 0 included, is shown as its
    // number.
    if (Options.CurrentWeek == 99) {
        return QStringLiteral("End of Season");
    }
    return QStringLiteral("Current Week = ") + QString::number(Options.CurrentWeek);
}

bool League::DraftCanStart() const {
    // DraftType 0 can always start; other types follow the rule below.
    if (Options.DraftType == 0) {
        return true;
    }
    // An auction fills its picks as players are sold, so it can start as
    // soon as it has players to sell and has not been completed.
    return Draft.CurrentRound != DraftRecord::Completed && Options.AuctionMaxPlayers > 0;
}

std::optional<QByteArray> ReadRecordAt(const QString& leagueFolderPath, int n, ErrorSink& errors) {
    QFile file(TeamFilePath(leagueFolderPath));
    // A missing team file returns nothing and reports nothing, unlike the other failures.
    if (!QFileInfo(file.fileName()).isFile()) {
        return std::nullopt;
    }
    if (n < 1 || n > TeamFileRecordCount) {
        ErrMsg(errors, Module(), ErrSubscript,
               QStringLiteral("record %1 is not a team file record").arg(n));
        return std::nullopt;
    }
    // Records are numbered from 1, so record 17 starts 16 record lengths into the file.
    const qint64 offset = qint64(n - 1) * TeamFileRecordLength;
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) {
        ErrMsg(errors, Module(), ErrPathFileAccess, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.read(TeamFileRecordLength);
    // A short read, from a file that ends inside the record, is reported as past the end.
    if (bytes.size() != TeamFileRecordLength) {
        ErrMsg(errors, Module(), ErrInputPastEnd,
               QStringLiteral("record %1 of %2 cannot be read").arg(n).arg(file.fileName()));
        return std::nullopt;
    }
    return bytes;
}

std::optional<LeagueOptions> ReadLeagueOptionsAt(const QString& leagueFolderPath,
                                                 ErrorSink& errors) {
    const std::optional<QByteArray> bytes =
        ReadRecordAt(leagueFolderPath, OptionsRecordNumber, errors);
    if (!bytes) {
        return std::nullopt;
    }
    // Decoded as stored: the cap is not repaired, the password is kept, and no reading rules are
    // applied.
    return DecodeLeagueOptions(*bytes);
}

std::optional<LeagueOptions> ReadLeagueOptionsForDisplay(const QString& leagueFolderPath,
                                                         ErrorSink& errors) {
    std::optional<LeagueOptions> options = ReadLeagueOptionsAt(leagueFolderPath, errors);
    if (options) {
        if (options->SalaryCapAmount == LeagueOptions::BlankSalaryCap) {
            options->SalaryCapAmount = 0;
        }
        // The returned copy has the password blanked. Nothing is written back to the file.
        options->FtpPassword.clear();
        ApplyReadingRules(*options);
    }
    return options;
}

bool MarkLeagueHasStats(const QString& leagueFolderPath, ErrorSink& errors) {
    QFile file(TeamFilePath(leagueFolderPath));
    // A league without a team file counts as not marked and reports nothing.
    if (!QFileInfo(file.fileName()).isFile()) {
        return false;
    }
    // Position of CurrentWeekStats in the file: the options record's start plus the field's offset
    // within the record.
    const int offset =
        kOptionsOffset + FieldNamed(LeagueOptionsLayout(), "CurrentWeekStats").Offset;
    if (!file.open(QIODevice::ReadWrite)) {
        ErrMsg(errors, Module(), ErrPathFileAccess, file.errorString());
        return false;
    }
    // A file without a whole options record is not extended by the mark.
    if (file.size() < kOptionsOffset + TeamFileRecordLength) {
        ErrMsg(errors, Module(), ErrInputPastEnd,
               QStringLiteral("record 17 of %1 is missing").arg(file.fileName()));
        return false;
    }
    // Two 0xFF bytes are written at the field, flushed straight to the file without the journal.
    const char on[2] = {'\xFF', '\xFF'};
    if (!file.seek(offset) || file.write(on, 2) != 2 || !file.flush()) {
        ErrMsg(errors, Module(), ErrDeviceIo, file.errorString());
        return false;
    }
    return true;
}

int MarkEveryLeagueHasStats(Session& session, League* openLeague) {
    // Counts the leagues whose mark was written; failures are reported through the session's
    // errors.
    int marked = 0;
    for (const QString& folder : FindAllLeagues(session.ProgramFolder)) {
        if (MarkLeagueHasStats(LeagueFolderPath(session, folder), session.Errors())) {
            ++marked;
        }
    }
    // The file is changed without the open league's knowledge, so its Options would still hold the
    // old value, and a later WriteLeagueOptions would write that back over the mark.
    if (openLeague && openLeague->IsOpen()) {
        openLeague->Options.CurrentWeekStats = -1;
    }
    return marked;
}

QStringList FindAllLeagues(const QString& programFolder) {
    QStringList names;
    // Files are listed as well as folders, hidden ones included. OpenTeamFile later refuses an
    // entry that has no team file.
    const QStringList entries =
        QDir(programFolder)
            .entryList({QStringLiteral("DATA???")},
                       QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDir::NoSort);
    for (const QString& entry : entries) {
        // NoSort keeps the directory's own order, so when more than MaxLeagues names match, that
        // order decides which are kept.
        if (IsLeagueFolderEntry(entry) && names.size() < MaxLeagues) {
            names << entry;
        }
    }
    return names;
}

void FindAllLeagues(Session& session) {
    // Replaces session.LeagueNames, which ConvertData walks right after calling this.
    session.LeagueNames = FindAllLeagues(session.ProgramFolder);
}

} // namespace kvl
