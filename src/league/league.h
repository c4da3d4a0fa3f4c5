#pragma once

#include "league/league_options.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"
#include "platform/file_store.h"
#include "program/session.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace kvl {

inline constexpr const char* TeamFileName = "KVLTEAM.DAT";
inline constexpr const char* ReportDefaultsFileName = "RPTDFLT.INI";
inline constexpr const char* LeagueModule = "KVLBAS";
inline constexpr int MaxLeagues = 300;

// A name that may stand for a league folder: "DATA" and three more
// characters, none of which could lead out of the program folder.
bool IsLeagueFolderEntry(const QString& name);
// The folder of league `folderName` inside the program folder.
QString LeagueFolderPath(const Session& session, const QString& folderName);
// Where the league's FTP password is kept in the secret store.
QString FtpPasswordKey(const QString& leagueFolderPath);

// The open league: its team file and the records held in memory while it is
// open (options, schedule, draft, team names, report export defaults).
class League {
public:
    explicit League(Session& session) : session_(session) {}
    League(const League&) = delete;
    League& operator=(const League&) = delete;

    Session& Sess() const { return session_; }

    // Opens the league named by SelectedLeagueFolder; on success it becomes
    // CurrentLeagueFolder and its options are read.
    bool OpenTeamFile();
    void CloseTeamFile();
    bool IsOpen() const { return file_.IsOpen(); }
    // The full path of the open league's folder; empty when none is open.
    QString FolderPath() const;

    // Whole records in place. A failure is reported and returns false; the
    // record passed in keeps what it held.
    bool GetRecord(int n, TeamRecord& team);
    bool PutRecord(int n, const TeamRecord& team);
    // The bytes of team record n, for the codecs that read or write only a
    // part of it (DecodeTeamWeek, PutTeamWeek). Failures as above.
    std::optional<QByteArray> GetRecordBytes(int n);
    bool PutRecordBytes(int n, const QByteArray& bytes);
    // Records 17-19 into and from Options, Schedule and Draft. A record whose
    // last read failed is never written back.
    bool GetRecord(int n);
    bool PutRecord(int n);

    // Runs `writes` as one operation on the team file: after a failure, a
    // kill or a crash the file holds all of its writes or none. Memory is
    // read again from the file when the writes are undone.
    bool WriteAsOneOperation(const std::function<bool()>& writes);
    // Within WriteAsOneOperation, before a whole file of the league's folder
    // is replaced as part of it: that file joins the journal, so it is put
    // back with the records. False (reported) when it cannot.
    bool JournalAlso(const QString& path);
    // Records 1..n from records[0..n-1], as one operation.
    bool PutTeamRecords(const std::vector<TeamRecord>& records);

    bool ReadLeagueOptions();
    // The team names alone, from records 1-16 (the options in memory stay).
    bool ReadTeamNames();
    bool WriteLeagueOptions();
    // Changes record 17 as the file holds it, without the corrections the
    // reading rules make in memory (so a new league's record keeps its
    // documented contents), then reads the options again.
    bool UpdateOptionsRecord(const std::function<void(LeagueOptions&)>& change);
    // True when options, schedule and draft in memory came from the file.
    bool MemoryRecordsRead() const { return loaded_[0] && loaded_[1] && loaded_[2]; }

    LeagueOptions Options;
    LeagueSchedule Schedule;
    DraftRecord Draft;
    // Slot t at index t - 1.
    std::array<QString, MaxTeams> TeamNames;
    // The report export defaults, lines 0-21.
    QStringList ExportDefaults;

    QString TeamName(int slot) const;
    // What the main window's status panels show for the open league.
    QString StatusLeagueText() const;
    QString StatusWeekText() const;
    static QString NoLeagueText() { return QStringLiteral("(no league currently active)"); }
    // Whether Start/Resume Draft is offered.
    bool DraftCanStart() const;

private:
    std::optional<QByteArray> ReadRaw(int n);
    bool WriteRaw(int n, const QByteArray& bytes);
    bool LoadExportDefaults();

    Session& session_;
    RecordFile file_{TeamFileRecordLength};
    // Which of records 17-19 hold what the file holds.
    std::array<bool, 3> loaded_{};
    // The FTP password as the secret store held it at the last read, so a
    // write touches the store only for a change.
    QString storedFtpPassword_;
};

// The report export defaults file of a league: 21 lines for a new file, 22
// after the migration of the older 20-line form.
QStringList NewReportDefaults(const QString& leagueFolderPath);
QString ReportDefaultsLine(const QString& reportsFolder, const QString& baseName);
// Reads (creating when missing) and migrates the file; false on failure.
bool LoadReportDefaults(const QString& leagueFolderPath, QStringList& lines, ErrorSink& errors);

// Record `n` of the team file of a league that is not open. Empty when the
// folder has no team file or the read failed (a failed read is reported).
std::optional<QByteArray> ReadRecordAt(const QString& leagueFolderPath, int n, ErrorSink& errors);

// Record 17 of a league that is not open, read as it stands (no reading
// rule applied). Empty when the folder has no team file or the read failed
// (a failed read is reported).
std::optional<LeagueOptions> ReadLeagueOptionsAt(const QString& leagueFolderPath,
                                                 ErrorSink& errors);
// The same record as the open league would see it (reading rules applied,
// nothing written).
std::optional<LeagueOptions> ReadLeagueOptionsForDisplay(const QString& leagueFolderPath,
                                                         ErrorSink& errors);
// Marks the league as having statistics for its current week by writing only
// the two bytes of CurrentWeekStats.
bool MarkLeagueHasStats(const QString& leagueFolderPath, ErrorSink& errors);
// Marks every league of the program folder; the open league (when given)
// also in memory, so its next options write keeps the mark. Returns the
// number of leagues marked.
int MarkEveryLeagueHasStats(Session& session, League* openLeague);

// The entries of the program folder that may be leagues ("DATA???", folders
// and plain files alike), in listing order, at most 300.
QStringList FindAllLeagues(const QString& programFolder);
// Fills session.LeagueNames.
void FindAllLeagues(Session& session);

} // namespace kvl
