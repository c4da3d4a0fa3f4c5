#pragma once

#include "reports/report_options.h"

#include <QString>

#include <functional>

namespace kvl {

class League;
class PlayerFile;
class ReportOutput;
class ReportWriter;
class Session;
struct LeagueOptions;

// Everything a report procedure works from: the open league, the player
// file, the run's output, the options chosen and the week of the screen's
// scroll bar (or the stream's, or kvlbatch's).
struct ReportRun {
    Session& Sess;
    League& Lg;
    PlayerFile& Players;
    ReportOutput& Output;
    ReportWriter& Writer;
    ReportOptions Options;
    int Week = 1;
    QString Notes; // the commissioner notes of the standings report
    // Whether the notes typed are saved to the week's notes file afterwards.
    bool SaveNotes = true;
    ReportSelections Selections;
    // The status line: "Now processing " and the team or position.
    std::function<void(const QString& text)> Status;
    void ShowStatus(const QString& text) const {
        if (Status) {
            Status(text);
        }
    }
};

// The week the weekly scoring report covers: the previous week when the
// current week is asked for, it is at least 2 and has no statistics yet.
int WeeklyScoringWeek(const LeagueOptions& options, int week);
// The week the standings report covers: the previous week for the current
// week (0 at week 1), never past 21.
int StandingsWeek(const LeagueOptions& options, int week);
// The league games played through `week`: one a week, two in a
// double-header week.
int LeagueGamesThrough(const League& league, int week);

// The scroll bar's week: the current week, or the season's last week once
// the season has ended.
int ReportScrollWeek(const LeagueOptions& options);
// Where the from/to week pairs start: transactions to the current week, the
// others to the week before (or the current week once it has statistics);
// never below 1.
int TransactionsToWeek(const LeagueOptions& options);
int RangeToWeek(const LeagueOptions& options);

// "NOTES05.TXT".
QString NotesFileName(int week);
// The notes the screen shows for `week`: the previous week's file for the
// current week; empty when there is none; the last line break dropped.
QString LoadCommissionerNotes(const QString& leagueFolderPath, int week, int currentWeek);
bool SaveCommissionerNotes(const QString& leagueFolderPath, int week, const QString& notes,
                           QString* error);

// The report procedures. Each returns true when it opened output (and so
// has a document to finish); a failed check or a declined question opens
// nothing.
bool PrintWeeklyScoring(ReportRun& run);
bool PrintStandings(ReportRun& run);

struct CatalogueRunResult {
    bool Available = true; // false: the kind has no procedure here
    bool Opened = false;
    bool Finished = false; // the document was ended and its file written
};
// The run of one catalogue report (kinds 0-15): program title, page setup,
// the procedure, then ending and finishing the document only when the
// procedure opened output and the run was not cancelled. The program title
// is restored afterwards.
CatalogueRunResult RunCatalogueReport(ReportRun& run, int kind);
bool CatalogueReportAvailable(int kind);
// The procedure of one available catalogue report, without ending the
// document: what a stream runs report by report. False when it opened no
// output.
bool PrintCatalogueReport(ReportRun& run, int kind);

} // namespace kvl
