#pragma once

#include "reports/report_options.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace kvl {

class League;
class PlayerFile;
class Prompter;
class ReportOutput;
class ReportWriter;
class Session;
struct LeagueOptions;

inline constexpr int MaxStreamNumber = 999;
// The folder, inside a league folder or the program folder, that holds streams.
inline constexpr const char* StreamFolderName = "Reports";

// A report's settings as a stream keeps them: the league's report options
// plus what only the reports screen holds (the week ranges, the free-agent
// positions and NFL teams, ...).
struct StreamReportSettings {
    ReportOptions Options;
    ReportSelections Selections;
    bool operator==(const StreamReportSettings&) const = default;
};

// Kinds 0-5, 7, 10 and 12-15.
bool IsStreamableKind(int kind);
// The option text of a report of `kind` ("" for the kinds without options).
QString StreamOptionText(int kind, const StreamReportSettings& settings);
// Reads an option text of `kind` onto the settings; false, with nothing
// changed, when the text is too short or holds something the kind does not
// allow.
bool ApplyStreamOptionText(int kind, const QString& text, StreamReportSettings& settings);

// One line of a league stream: the kind right-aligned in two characters, then
// the option text.
QString FormatStreamLine(int kind, const QString& optionText);
struct StreamLine {
    int Kind = -1; // -1 when the first two characters are no number
    QString OptionText;
};
StreamLine ParseStreamLine(const QString& line);

// A stream file: description, export defaults, then report lines (league
// stream) or member stream paths (multi-league stream).
struct ReportStream {
    QString Description;
    QString ExportDefaults;
    QStringList Items;
};
QByteArray EncodeReportStream(const ReportStream& stream);
ReportStream DecodeReportStream(QByteArrayView bytes);
std::optional<ReportStream> ReadReportStream(const QString& path, QString* error = nullptr);

// "RPTSTRM.007"; whether a file name is one (any case).
QString StreamFileName(int number);
bool IsStreamFileName(const QString& name);

// Where a stream file lies decides what it is.
enum class StreamPlace { Elsewhere, League, MultiLeague };
StreamPlace StreamLocation(const Session& session, const QString& path);
// The Reports folder of the program folder or of a league folder.
QString ProgramStreamFolder(const Session& session);
QString LeagueStreamFolder(const QString& leagueFolderPath);

// A member of a multi-league stream as it can be run here: its league folder
// name and the stream file inside that league's Reports folder.
struct StreamMember {
    QString LeagueFolder; // "DATA002"
    QString Path;
};
// The first component below the program folder must be a league folder
// (DATA and three digits, either separator), followed by Reports and a stream
// file name; anything else is no member.
std::optional<StreamMember> ResolveStreamMember(const Session& session, const QString& memberPath);

// The export defaults of a new stream whose Reports folder lies in
// `baseFolder` (a league folder, or the program folder).
QString NewStreamExportDefaults(const QString& baseFolder);
// The lowest number from 1 whose stream file does not exist in the folder;
// 0 when all 999 are taken.
int FirstFreeStreamNumber(const QString& streamFolder);

struct StreamListEntry {
    QString Path;
    QString Description;
    bool MultiLeague = false;
    QString LeagueFolder; // of a league stream
};
// The league's streams, then the program's, each by file name.
QList<StreamListEntry> ListReportStreams(const Session& session, const QString& leagueFolderPath);
// Every league stream of every league in the program folder.
QList<StreamListEntry> AllLeagueStreams(const Session& session);

// What an OK of the stream editor does with the stream. A new stream
// (existingPath empty) gets the first free number in `streamFolder`.
struct StreamSaveResult {
    bool Ok = false;
    QString Path;
    QString Message;        // said to the user when not Ok
    bool FocusName = false; // the description was at fault
};
inline constexpr const char* BlankDescriptionText = "Description can not be blank!";
inline constexpr const char* NoReportsText = "Must assign at least 1 report to this report stream!";
StreamSaveResult SaveReportStream(const Session& session, const QString& streamFolder,
                                  const QString& existingPath, const ReportStream& stream);
// Deletes a stream file that lies where streams lie; false with the reason
// otherwise.
bool DeleteReportStream(const Session& session, const QString& path, QString* error);

// The week a stream is proposed for: the scroll bar's week, one less when it
// holds the standings report.
int ProposedStreamWeek(const LeagueOptions& options, bool hasStandings);
enum class StreamWeekCheck { Accepted, Cancelled, AboveCurrent, OutOfRange };
// An answer to "Enter week number to report:".
StreamWeekCheck CheckStreamWeek(const QString& answer, int currentWeek, int* week);
inline constexpr const char* WeekRangeText = "Week to print must be between 1 and 21!";
QString AboveCurrentWeekText(int currentWeek);
// Asks until the answer is a week to report or the question is cancelled.
std::optional<int> AskStreamWeek(Prompter& prompts, const QString& messageTitle,
                                 const LeagueOptions& options, bool hasStandings);

// One run of a stream into one document.
struct StreamRunHooks {
    // The week of a league's reports; empty cancels the run.
    std::function<std::optional<int>(const League& league, bool hasStandings)> ChooseWeek;
    // "Current Report: " + name while a report runs; empty at the end.
    std::function<void(const QString& text)> CurrentReport;
    // The notes of a standings report before it prints; empty keeps the
    // week's notes unchanged and unsaved.
    std::function<std::optional<QString>(const League& league, const QString& notes)> EditNotes;
    // The reports screen's settings for the league open at the start; the
    // league's stored options otherwise.
    std::optional<StreamReportSettings> StartSettings;
};
struct StreamRunResult {
    bool Finished = false; // the document was ended and its output written
    bool Cancelled = false;
    int Week = 0;
    int Reports = 0;
    QString Subject;     // week + " Week " + description, for the e-mail
    QStringList Skipped; // what was left out, in words
    QStringList OutputFiles;
};
// The settings a stream report starts from in a league without a screen.
StreamReportSettings DefaultStreamSettings(const LeagueOptions& options);
// Runs the stream at `path`: a league stream in the open league, a
// multi-league stream member by member in their leagues (the league open
// before is opened again). The export dialog comes once, through the
// output's ExportDialog.
StreamRunResult RunReportStream(Session& session, League& league, PlayerFile& players,
                                ReportOutput& output, ReportWriter& writer, const QString& path,
                                const StreamRunHooks& hooks);

} // namespace kvl
