/*
 * Edits a league's weekly matchup grid: two games per week, sixteen slots per game, where slots
 * 2p-1 and 2p hold the visitor and the home team of pair p. LoadDefaultSchedule asks its questions
 * and reads the default schedule file into lines. It hands them to ReadDefaultSchedule, which
 * fills game 1 of a copy that replaces the caller's schedule only on success. The other commands
 * work on one game and week at a time: copying, clearing, placing or emptying slots, listing teams
 * not yet placed, and building slot captions. Clearing also zeroes the per-pair lines kept in the
 * league options, which copying leaves alone.
 */
#include "season/league_schedule.h"

#include "league/league_lifecycle.h"
#include "platform/file_store.h"
#include "platform/numbers.h"
#include "platform/text_codec.h"
#include "program/session.h"

#include <QDir>
#include <QFile>

namespace kvl {
namespace {

// Games per week; the default schedule fills only game 1.
constexpr int kGames = 2;
// Slots per game, two per pair, so at most sixteen teams can be scheduled; Teams clamps the count
// to this.
constexpr int kSlots = 16;
constexpr int kPairs = 8;

// Checks the 1-based game, week and slot together; callers pass slot 1 when only the game and week
// matter.
bool InRange(int game, int week, int slot) {
    return game >= 1 && game <= kGames && week >= 1 && week <= LeagueWeeks && slot >= 1 &&
           slot <= kSlots;
}

// The league's team count held to 0..16, so a larger stored count cannot address slots beyond the
// grid.
int Teams(const LeagueOptions& options) {
    return std::clamp<int>(options.NumberOfTeams, 0, kSlots);
}

QString Title() {
    return QString::fromLatin1(ScheduleTitle);
}

} // namespace

// A negative offset counts as 0, and the result never drops below 1, so an offset of LeagueWeeks
// or more still leaves one week.
int ScheduleWeekCount(const LeagueOptions& options) {
    return std::clamp(LeagueWeeks - std::max<int>(0, options.StartWeekOffset), 1, LeagueWeeks);
}

// No clamp: the week is compared with RegularWeeks as stored, so when RegularWeeks is LeagueWeeks
// or more, no week is a playoff week.
bool IsPlayoffWeek(const LeagueOptions& options, int week) {
    return week > options.RegularWeeks;
}

std::optional<int> ReadDefaultSchedule(const QStringList& lines, int teams, bool divisionHeaderOnly,
                                       LeagueSchedule& schedule) {
    // Both loops share this index: the header search leaves it on the line after the header, where
    // the week lines start.
    qsizetype at = 0;
    bool found = false;
    for (; at < lines.size(); ++at) {
        const QString& line = lines[at];
        // A header starts with an apostrophe and carries the team count in its fifth and sixth
        // characters; every other line is skipped.
        if (!line.startsWith(u'\'') || ValInt(line.mid(4, 2)) != teams) {
            continue;
        }
        // When a division header is required, a header without DIVISION for the same team count is
        // passed over.
        if (divisionHeaderOnly && !line.contains(QStringLiteral("DIVISION"), Qt::CaseInsensitive)) {
            continue;
        }
        found = true;
        ++at;
        break;
    }
    if (!found) {
        return std::nullopt;
    }
    // An odd team count drops the remainder: 11 teams give 5 pairs.
    const int pairs = std::min(teams / 2, kPairs);
    int week = 0;
    // Each non-blank line after the header is the next week, from week 1; a blank line, the end of
    // the text or week LeagueWeeks ends the read.
    for (; at < lines.size() && week < LeagueWeeks; ++at) {
        const QString& line = lines[at];
        if (line.trimmed().isEmpty()) {
            break;
        }
        ++week;
        int pair = 0;
        // Field k covers characters 3k-2..3k of the line. Example: with 4 teams, if team 2's field
        // reads "04 ", team 4 visits team 2, so the next pair p gets slot 2p-1 = 4 and slot 2p =
        // 2.
        for (int k = 1; k <= teams && pair < pairs; ++k) {
            const QString field = line.mid(3 * k - 3, 3);
            // The home team's field (a blank after the number) records the
            // game; the visitor's field is passed over.
            if (field.size() < 3 || field[2] != u' ') {
                continue;
            }
            const int visitor = ValInt(field.left(2));
            // A blank, zero or too-large number writes nothing and uses up no pair.
            if (visitor < 1 || visitor > teams) {
                continue;
            }
            ++pair;
            schedule.SetMatchup(1, week, 2 * pair - 1, int16_t(visitor));
            schedule.SetMatchup(1, week, 2 * pair, int16_t(k));
        }
    }
    // A header followed at once by a blank line returns 0 weeks, which the caller in this file
    // still treats as found, because it tests for a value rather than its size.
    return week;
}

bool LoadDefaultSchedule(Session& session, const LeagueOptions& options, LeagueSchedule& schedule) {
    Prompter& prompts = session.Prompts();
    if (!prompts.Confirm(QStringLiteral("Are you sure you wish to use the default schedule?"),
                         Title())) {
        return false;
    }
    const int teams = Teams(options);
    // A league with divisions but no standard division shape must agree to the non-division
    // schedule; a No stops before the file is opened.
    const bool divisions = options.DivisionCount > 0;
    const bool divisionScheduleExists = IsStandardDivisionShape(teams, options.DivisionCount);
    if (divisions && !divisionScheduleExists &&
        !prompts.Confirm(QStringLiteral("There is no default schedule for the number of divisions "
                                        "this league uses. Do you wish to use the non division "
                                        "default schedule?"),
                         Title())) {
        return false;
    }
    // The file name is matched in the program folder without regard to case; an empty path means
    // no match.
    const QString path =
        FindFileNoCase(session.ProgramFolder, QString::fromLatin1(DefaultScheduleFileName));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        prompts.Show(QStringLiteral("Default schedule data file (KVLSCHED.DAT) not found!"),
                     Title(), MessageIcon::Warning);
        return false;
    }
    // This is only a notice: loading goes on, and game 2 keeps whatever it held.
    if (options.DoubleHeaders != 0) {
        prompts.Show(QStringLiteral("This league is set up to schedule double headers. Please note "
                                    "that there ") +
                         QStringLiteral("is no default schedule for the second game of the double "
                                        "header. ") +
                         QStringLiteral("The second game of the double header must be manually "
                                        "entered."),
                     Title(), MessageIcon::Information);
    }
    QString tooLarge;
    // The whole file is read, up to TextTableFileLimit; past that, tooLarge receives the text
    // shown.
    const std::optional<QByteArray> bytes = ReadWholeFile(file, TextTableFileLimit, &tooLarge);
    if (!bytes) {
        prompts.Show(tooLarge + u'.', Title(), MessageIcon::Warning);
        return false;
    }
    QStringList lines;
    // Each line loses a trailing CR before it is decoded as Windows-1252, so CR LF and LF files
    // read alike.
    for (QByteArray line : bytes->split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        lines << DecodeCp1252(line);
    }
    // Only two divisions with 8, 12 or 14 teams select a DIVISION header; any other shape reads
    // the same header as a league without divisions.
    const bool divisionHeaderOnly = divisions && divisionScheduleExists &&
                                    options.DivisionCount == 2 &&
                                    (teams == 8 || teams == 12 || teams == 14);
    // The file is read into a copy, so a missing header leaves the schedule untouched; slots and
    // weeks the file does not reach keep their earlier values.
    LeagueSchedule loaded = schedule;
    if (!ReadDefaultSchedule(lines, teams, divisionHeaderOnly, loaded)) {
        prompts.Show(QStringLiteral("Default schedule for") + Str(int64_t(teams)) +
                         QStringLiteral(" teams not found!"),
                     Title(), MessageIcon::Warning);
        return false;
    }
    schedule = loaded;
    // A matchup in slot 1 of game 1 in the last regular week is taken to mean the file covered the
    // regular season.
    const int regular = std::clamp<int>(options.RegularWeeks, 1, LeagueWeeks);
    if (schedule.Matchups(1, regular, 1) == 0) {
        prompts.Show(QStringLiteral("Warning - the default schedule does not cover all of your "
                                    "league's regular weeks!  Use Copy Week or manually enter the "
                                    "schedule for the missing weeks."),
                     Title(), MessageIcon::Information);
    }
    return true;
}

bool CopyWeekCommand(Session& session, LeagueSchedule& schedule, int game, int displayedWeek) {
    const std::optional<QString> answer = session.Prompts().Input(
        {QStringLiteral("Enter week number of schedule that the current week will be copied to."),
         QStringLiteral("Copy Week"),
         {}});
    // A cancelled or blank answer ends the command without a message.
    if (!answer || answer->trimmed().isEmpty()) {
        return false;
    }
    const double target = Val(*answer);
    // The answer is read as a number so that fractions can be refused: "3.5" fails the
    // whole-number test, while "3" passes unless week 3 is the one displayed.
    if (target < 1 || target > LeagueWeeks || int(target) != target ||
        int(target) == displayedWeek || !InRange(game, displayedWeek, 1)) {
        session.Prompts().Show(QStringLiteral("Invalid week number!"), Title(),
                               MessageIcon::Warning);
        return false;
    }
    const int to = int(target);
    // All sixteen slots are copied, byes and slots beyond the team count included.
    for (int slot = 1; slot <= kSlots; ++slot) {
        schedule.SetMatchup(game, to, slot, schedule.Matchups(game, displayedWeek, slot));
    }
    session.Prompts().Show(QStringLiteral("Schedule for week") + Str(int64_t(displayedWeek)) +
                               QStringLiteral(" has been copied to week") + Str(int64_t(to)),
                           Title(), MessageIcon::Information);
    return true;
}

void ClearWeek(LeagueOptions& options, LeagueSchedule& schedule, int game, int week) {
    // An out-of-range game or week changes nothing.
    if (!InRange(game, week, 1)) {
        return;
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
        schedule.SetMatchup(game, week, slot, 0);
    }
    // Besides the matchups, the week's eight per-pair lines in the options are zeroed, so the
    // caller's options change as well.
    for (int pair = 1; pair <= kPairs; ++pair) {
        options.SetLine(game, week, pair, 0);
    }
}

bool ClearAllWeeks(Session& session, LeagueOptions& options, LeagueSchedule& schedule) {
    if (!session.Prompts().Confirm(
            QStringLiteral("Are you sure you wish to clear the entire schedule?"), Title())) {
        return false;
    }
    // Both games of every week are cleared, whatever the league's week count or double-header
    // setting.
    for (int game = 1; game <= kGames; ++game) {
        for (int week = 1; week <= LeagueWeeks; ++week) {
            ClearWeek(options, schedule, game, week);
        }
    }
    return true;
}

bool PlaceTeam(Session& session, const LeagueOptions& options, LeagueSchedule& schedule, int game,
               int week, int slot, int team) {
    const int teams = Teams(options);
    // Slots past the team count are refused as well: with 10 teams, slot 11 is out of range. The
    // team must be a league team or Bye.
    if (!InRange(game, week, slot) || slot > teams ||
        !(team == LeagueSchedule::Bye || (team >= 1 && team <= teams))) {
        return false;
    }
    // Byes need not be unique: only a bye facing a bye is refused, so several pairs may each hold
    // one.
    if (team == LeagueSchedule::Bye) {
        // Odd slots pair with the next slot and even slots with the one before: 3 with 4, 4 with
        // 3.
        const int partner = slot % 2 == 0 ? slot - 1 : slot + 1;
        if (schedule.Matchups(game, week, partner) == LeagueSchedule::Bye) {
            session.Prompts().Show(QStringLiteral("Can't schedule a BYE against another BYE!"),
                                   QStringLiteral("Invalid Entry"), MessageIcon::Warning);
            return false;
        }
    } else {
        // A team plays once a game: it leaves any other slot it held.
        for (int s = 1; s <= kSlots; ++s) {
            if (s != slot && schedule.Matchups(game, week, s) == team) {
                schedule.SetMatchup(game, week, s, 0);
            }
        }
    }
    schedule.SetMatchup(game, week, slot, int16_t(team));
    return true;
}

void EmptySlot(LeagueSchedule& schedule, int game, int week, int slot) {
    // Unlike PlaceTeam, the slot is checked only against 16, not against the team count.
    if (InRange(game, week, slot)) {
        schedule.SetMatchup(game, week, slot, 0);
    }
}

QList<int> UnplacedTeams(const LeagueOptions& options, const LeagueSchedule& schedule, int game,
                         int week) {
    const int teams = Teams(options);
    QList<int> unplaced;
    for (int team = 1; team <= teams; ++team) {
        bool placed = false;
        // Only slots 1..teams are searched, so a team in a slot beyond the current team count
        // still counts as unplaced.
        for (int slot = 1; slot <= teams && !placed; ++slot) {
            placed = schedule.Matchups(game, week, slot) == team;
        }
        if (!placed) {
            unplaced << team;
        }
    }
    return unplaced;
}

QString SlotCaption(int slot, int team, const QString& teamName) {
    // Bye is negative, so it must be tested before the zero-or-less case that shows an empty slot.
    if (team == LeagueSchedule::Bye) {
        return QStringLiteral("%1.  BYE").arg(slot);
    }
    if (team <= 0) {
        return QStringLiteral("%1.").arg(slot);
    }
    return QStringLiteral("%1. ").arg(slot) + teamName;
}

} // namespace kvl
