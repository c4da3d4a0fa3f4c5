/*
 * Turns the text of a lineup e-mail into a LineupSubmission and applies it to one team's roster
 * for a week. ParseLineupSubmission takes the password, game number and team number from the
 * header lines before StartOfData:, then player lines up to COMMENT:. ReportSubmissionError shows
 * the message for a failed parse. ImportLineup checks the password when required. It clears the
 * chosen game's lineup, or both games' when one lineup serves both, sparing injured players, and
 * then sets each listed player's status in the slot whose record key matches.
 */
#include "season/lineup_submission.h"

#include "platform/prompter.h"
#include "season/rosters_lineups.h"

#include <QStringList>

namespace kvl {
namespace {

QString Title() {
    return QString::fromLatin1(ClipboardImportTitle);
}

// The form's thresholds count a line with its carriage return; a line of
// LF-only text is measured as if it had one, so both forms read alike.
int FormLength(const QString& line) {
    return int(line.size()) + 1;
}

QStringList SplitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    return lines;
}

// Empty text is not all digits, so a blank key or team number never passes.
bool AllDigits(QStringView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The team number of a "TeamName:" line: the two characters before the first
// dash, when that dash stands after the 9th character. 0 when the line names
// none; -1 when the characters are not a team number.
int TeamNumberOf(const QString& line) {
    // With no dash, indexOf gives -1, which lands in the same 0 case as a dash inside "TeamName:"
    // itself.
    const qsizetype dash = line.indexOf(u'-');
    if (dash < 9) {
        return 0;
    }
    const QString digits = line.mid(dash - 2, 2).trimmed();
    // Example: "TeamName: Owls 12-..." yields 12 and " 7-" yields 7; "00" or "ab" yield -1, which
    // the parser stores and then rejects as out of range.
    return AllDigits(digits) && digits.toInt() > 0 ? digits.toInt() : -1;
}

std::optional<SubmittedPlayer> PlayerLine(const QString& line, int& nextReserve) {
    // Example: "0123John_Smith: S" has its colon at index 14, giving key "0123", name "John Smith"
    // and status "S". Lines under 7 characters and lines with nothing two places after the colon
    // are skipped.
    const qsizetype colon = line.indexOf(u':');
    // The key fills characters 1-4, so a colon among them leaves no key.
    if (FormLength(line) < 8 || colon < 4 || line.startsWith(QStringLiteral("PASSWORD:")) ||
        colon + 2 >= line.size()) {
        return std::nullopt;
    }
    SubmittedPlayer player;
    player.Key = line.left(4);
    player.Name = line.mid(4, colon - 4).replace(u'_', u' ').trimmed();
    const QChar status = line[colon + 2].toUpper();
    // The status is upper-cased, so "s" and "r" are accepted too; any other character drops the
    // line.
    if (status == u'S' || (status >= u'1' && status <= u'9')) {
        player.Status = status;
    } else if (status == u'R') {
        // Each R takes the next reserve place in line order; once MaxReserves is reached, every
        // further R gets that same place.
        player.Status = QString::number(nextReserve);
        nextReserve = std::min(nextReserve + 1, MaxReserves);
    } else {
        return std::nullopt;
    }
    return player;
}

// The slot holding the player with that key; 0 when none does. Only a key of
// four digits can name a player.
int SlotOfKey(const WeekRoster& roster, const QString& key) {
    // "0000" or "12a4" match nothing. Otherwise the first occupied slot whose trimmed key has the
    // same numeric value wins, so "0123" matches a stored "123".
    if (key.size() != 4 || !AllDigits(key) || key.toInt() == 0) {
        return 0;
    }
    for (int slot = 1; slot <= RosterSlots; ++slot) {
        const RosterSlot& s = roster[std::size_t(slot - 1)];
        if (!s.IsEmpty() && s.RecordKey.trimmed().toInt() == key.toInt()) {
            return slot;
        }
    }
    return 0;
}

} // namespace

ParsedSubmission ParseLineupSubmission(const QString& text, int teams) {
    ParsedSubmission parsed;
    if (text.isEmpty()) {
        parsed.Error = SubmissionError::NoText;
        return parsed;
    }
    const QStringList lines = SplitLines(text);
    LineupSubmission& s = parsed.Submission;
    qsizetype dataStart = -1;
    bool gameSeen = false;
    // Header fields are looked for only before StartOfData:. Password and game keep their first
    // occurrence; for the team number, the last TeamName: line that names one wins.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QStringLiteral("StartOfData:")) && FormLength(line) >= 12) {
            dataStart = i + 1;
            break;
        }
        // The value starts at the eleventh character. Even an empty value fills Password, so any
        // later password line is ignored.
        if (!s.Password && FormLength(line) >= 8 && line.left(8).toUpper() == u"PASSWORD") {
            s.Password = line.mid(10).trimmed().toUpper();
        }
        if (!gameSeen && FormLength(line) >= 5 && line.left(4).toUpper() == u"GAME") {
            gameSeen = true;
            // Only a 2 as the seventh character selects game 2; anything else, a missing character
            // included, means game 1.
            s.Game = line.mid(6, 1) == u"2" ? 2 : 1;
        }
        if (FormLength(line) >= 12 && line.startsWith(QStringLiteral("TeamName:"))) {
            const int team = TeamNumberOf(line);
            if (team != 0) {
                s.TeamNumber = team;
            }
        }
    }
    // Text without StartOfData: is not a submission. A team number of 0 is allowed and means the
    // text named no team.
    if (dataStart < 0 || (s.TeamNumber != 0 && (s.TeamNumber < 1 || s.TeamNumber > teams))) {
        parsed.Error = SubmissionError::BadFormat;
        return parsed;
    }
    int nextReserve = 1;
    // Lines that are not player lines are skipped rather than failing the parse.
    for (qsizetype i = dataStart; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral("COMMENT:"))) {
            break;
        }
        if (std::optional<SubmittedPlayer> p = PlayerLine(lines[i], nextReserve)) {
            s.Players.append(*p);
        }
    }
    return parsed;
}

bool ReportSubmissionError(Prompter& prompter, SubmissionError error) {
    switch (error) {
    case SubmissionError::None:
        return true;
    case SubmissionError::NoText:
        prompter.Show(QString::fromLatin1(NoClipboardTextMessage), Title(),
                      MessageIcon::Information);
        return false;
    case SubmissionError::BadFormat:
        prompter.Show(QString::fromLatin1(SubmissionFormatMessage), Title(), MessageIcon::Warning);
        return false;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

bool SubmissionPasswordMatches(const LineupSubmission& submission, const TeamRecord& team) {
    const QString stored = team.OwnerPassword.trimmed().toUpper();
    // The submitted password was trimmed and upper-cased when parsed, so the match ignores case
    // and surrounding blanks on both sides.
    return !stored.isEmpty() && submission.Password.value_or(QString()) == stored;
}

ImportOutcome ImportLineup(Prompter& prompter, bool requirePassword, const LeagueOptions& options,
                           const LeagueSchedule& schedule, int week,
                           const LineupSubmission& submission, TeamRecord& team) {
    // A week outside 1..LeagueWeeks stops before any question or change.
    if (week < 1 || week > LeagueWeeks) {
        return ImportOutcome::Stopped;
    }
    // A wrong or missing password only asks; a Yes goes on as if it matched.
    if (requirePassword && !SubmissionPasswordMatches(submission, team) &&
        !prompter.Confirm(QStringLiteral("The password entered for the lineup (") +
                              submission.Password.value_or(QString()) +
                              QStringLiteral(")is incorrect or missing!  Continue?"),
                          QStringLiteral("Invalid Password"), true)) {
        return ImportOutcome::Stopped;
    }
    const bool doubleHeader = IsWeekDoubleHeader(options, schedule, week);
    // The submission's game counts only in a double-header week; otherwise game 1 is set even when
    // the text says 2.
    const int game = doubleHeader ? submission.Game : 1;
    // With one lineup for both games, a game-1 submission sets game 2 as well; a game-2 submission
    // still sets only game 2.
    const bool bothGames = game == 1 && doubleHeader && options.SameLineup != 0;
    WeekRoster& roster = team.Rosters[std::size_t(week - 1)];
    // Clearing first means a player the text leaves out ends with no status, unless he is injured.
    for (RosterSlot& slot : roster) {
        for (int g = game; g <= (bothGames ? 2 : game); ++g) {
            if (!IsInjuredStatus(LineupOf(slot, g))) {
                LineupOf(slot, g).clear();
            }
        }
    }
    for (const SubmittedPlayer& player : submission.Players) {
        const int slot = SlotOfKey(roster, player.Key);
        // A No here returns with the clearing and the players set so far already written into
        // team.
        if (slot == 0) {
            if (!prompter.Confirm(QStringLiteral("Player ") + player.Name +
                                      QStringLiteral(" is no longer present on this team's "
                                                     "roster! Continue with Import?"),
                                  QStringLiteral("Player Not Present"))) {
                return ImportOutcome::Stopped;
            }
            continue;
        }
        RosterSlot& s = roster[std::size_t(slot - 1)];
        // A key listed twice ends with the later line's status.
        LineupOf(s, game) = player.Status;
        if (bothGames) {
            s.Lineup2 = player.Status;
        }
    }
    prompter.Show(QStringLiteral("Lineup has been set from clipboard text."), Title(),
                  MessageIcon::Information);
    return ImportOutcome::Done;
}

} // namespace kvl
