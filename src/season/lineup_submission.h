#pragma once

#include "league/league_options.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"

#include <QList>
#include <QString>

#include <optional>

namespace kvl {

class Prompter;

inline constexpr const char* ClipboardImportTitle = "Clipboard Import";
inline constexpr const char* NoClipboardTextMessage = "There is no text on the Clipboard.";
inline constexpr const char* SubmissionFormatMessage =
    "The text in the Clipboard is not in the correct format. Please recopy the text from the "
    "email message and try again.";

// One player line of a submission.
struct SubmittedPlayer {
    QString Key;    // characters 1-4 as they stand
    QString Name;   // blanks for the "_" of the form
    QString Status; // "S" or a reserve place "1".."9"
};

struct LineupSubmission {
    int TeamNumber = 0; // 0 when the text names no team
    // The password line's value (trimmed, upper case); empty when the text
    // has no password line.
    std::optional<QString> Password;
    int Game = 1; // the game line's number, 1 unless it says 2
    QList<SubmittedPlayer> Players;
};

enum class SubmissionError { None, NoText, BadFormat };

struct ParsedSubmission {
    SubmissionError Error = SubmissionError::None;
    LineupSubmission Submission;
};

// Reads the text of a lineup e-mail, with CR LF or LF line ends. A team
// number outside 1..`teams` makes the text badly formatted: it would choose a
// record that is not a team.
ParsedSubmission ParseLineupSubmission(const QString& text, int teams);
// Shows the message of a parse error; false for an error.
bool ReportSubmissionError(Prompter& prompter, SubmissionError error);

// True when the submitted password matches the team's. A team without a
// password never matches, so a blank submission cannot pass for it.
bool SubmissionPasswordMatches(const LineupSubmission& submission, const TeamRecord& team);

enum class ImportOutcome { Done, Stopped };

// Sets the week's lineup of one game of `team` from the submission, asking
// the password and missing-player questions. A No to the password question
// changes nothing; a No to a missing player keeps what was set so far.
ImportOutcome ImportLineup(Prompter& prompter, bool requirePassword, const LeagueOptions& options,
                           const LeagueSchedule& schedule, int week,
                           const LineupSubmission& submission, TeamRecord& team);

} // namespace kvl
