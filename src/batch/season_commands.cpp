/*
 * Implements the batch commands for the season: editing the schedule, adding and removing roster
 * players, setting one player's lineup status, importing a lineup from submitted text, and
 * checking every team's lineup. Each handler first takes its options off the BatchContext and
 * checks how they combine, throwing UsageError on bad usage. It then opens the league (and, for
 * team commands, the player file through OpenTeam into a TeamWork), changes a copy or the
 * in-memory team record, saves it, and prints the result as JSON. Problems found before any write
 * are returned through Refused, and failed opens or writes return ExitFailed. AddSeasonCommands
 * binds each command name, usage text and handler into the registry.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/league.h"
#include "league/team_rosters.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"
#include "season/league_schedule.h"
#include "season/lineup_submission.h"
#include "season/rosters_lineups.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace kvl {
namespace {

// A player key of the command line: one to four digits, 1 to 9999.
int TakeKey(BatchContext& context) {
    const std::optional<int> key = TakeInt(context, QStringLiteral("--key"), 1, 9999, true);
    return *key;
}

// Builds the JSON of one roster slot: its 1-based number plus the stored fields, inserted as
// stored without trimming.
QJsonObject SlotJson(int slot, const RosterSlot& s) {
    return {{QStringLiteral("slot"), slot},
            {QStringLiteral("RecordKey"), s.RecordKey},
            {QStringLiteral("Lineup1"), s.Lineup1},
            {QStringLiteral("Rollover1"), s.Rollover1},
            {QStringLiteral("Lineup2"), s.Lineup2},
            {QStringLiteral("Rollover2"), s.Rollover2},
            {QStringLiteral("ExtraPoints"), s.ExtraPoints}};
}

// Lists only the non-empty slots, keeping their real numbers, so a roster with slots 1 and 3
// filled gives entries for slot 1 and slot 3 and nothing for slot 2.
QJsonArray RosterJson(const WeekRoster& roster) {
    QJsonArray slots;
    for (int slot = 1; slot <= RosterSlots; ++slot) {
        // The roster array is 0-based while slot numbers start at 1, so slot 1 is index 0.
        const RosterSlot& s = roster[std::size_t(slot - 1)];
        if (!s.IsEmpty()) {
            slots.append(SlotJson(slot, s));
        }
    }
    return slots;
}

// Returns the 1-based slot whose RecordKey, trimmed and read as an integer, equals key, or 0 when
// none does. A stored " 42" matches key 42. Text that is not a number reads as 0, which never
// matches a command-line key, since those run from 1 to 9999. With duplicates, the first slot
// wins.
int SlotOfKey(const WeekRoster& roster, int key) {
    for (int slot = 1; slot <= RosterSlots; ++slot) {
        const RosterSlot& s = roster[std::size_t(slot - 1)];
        if (!s.IsEmpty() && s.RecordKey.trimmed().toInt() == key) {
            return slot;
        }
    }
    return 0;
}

// --- schedule -------------------------------------------------------------

QJsonArray WeekSlotsJson(const League& league, int game, int week) {
    // Holds one Matchups entry per slot, from 1 to the team count clamped to 0..16, so a league
    // with no teams gives an empty array.
    QJsonArray slots;
    for (int slot = 1; slot <= std::clamp<int>(league.Options.NumberOfTeams, 0, 16); ++slot) {
        slots.append(league.Schedule.Matchups(game, week, slot));
    }
    return slots;
}

// "3-1,4-2" or "BYE-5": visitor and home of each pair in order.
std::optional<QList<std::pair<int, int>>> ParsePairs(const QString& text, int teams) {
    // Any bad item makes the whole result nullopt, while empty text gives an empty list. With 4
    // teams, "3-1,4-2" gives (3,1),(4,2), "3-5" fails because 5 is past the team count, and
    // "BYE-4" gives (Bye,4).
    QList<std::pair<int, int>> pairs;
    // Trims each side and accepts BYE in any letter case as LeagueSchedule::Bye. Otherwise the
    // side must be a whole number from 1 to teams.
    auto team = [teams](const QString& t) -> std::optional<int> {
        const QString v = t.trimmed();
        if (v.compare(QStringLiteral("BYE"), Qt::CaseInsensitive) == 0) {
            return LeagueSchedule::Bye;
        }
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < 1 || n > teams) {
            return std::nullopt;
        }
        return n;
    };
    // SkipEmptyParts lets doubled or trailing commas pass, so "3-1,,4-2," reads like "3-1,4-2".
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) {
        // Exactly one '-' is allowed, so "3-1-2" is rejected, and so is a negative number, because
        // its minus sign adds a side.
        const QStringList sides = item.split(u'-');
        if (sides.size() != 2) {
            return std::nullopt;
        }
        const std::optional<int> visitor = team(sides[0]);
        const std::optional<int> home = team(sides[1]);
        if (!visitor || !home) {
            return std::nullopt;
        }
        pairs.append({*visitor, *home});
    }
    return pairs;
}

// Rebuilds one week's game on a copy of the schedule: it clears all 16 slots, then places teams in
// slot order, visitor before home. Only when every placement succeeds is the copy stored and
// written, so a refusal partway leaves the league untouched.
int SetWeek(BatchContext& context, League& league, int week, int game, const QString& set) {
    const LeagueOptions& o = league.Options;
    const int teams = std::clamp<int>(o.NumberOfTeams, 0, 16);
    // Checks the week against this league's schedule length, not just the 1..21 range of the
    // option.
    if (week > ScheduleWeekCount(o)) {
        return Refused(context, QStringLiteral("week %1 is past the league's last week").arg(week));
    }
    // Game 2 is refused when the league has no double headers, or when the week is a playoff week.
    if (game == 2 && (o.DoubleHeaders == 0 || IsPlayoffWeek(o, week))) {
        return Refused(context, QStringLiteral("game 2 exists only in regular weeks of a league "
                                               "with double headers"));
    }
    const std::optional<QList<std::pair<int, int>>> pairs = ParsePairs(set, teams);
    // teams / 2 uses integer division, so a 9-team league takes at most 4 pairs. An empty --set
    // passes with zero pairs and leaves the week cleared.
    if (!pairs || pairs->size() > teams / 2) {
        throw UsageError(QStringLiteral("--set takes up to %1 pairs VISITOR-HOME of team numbers "
                                        "1 to %2 (BYE in playoff weeks), separated by commas")
                             .arg(teams / 2)
                             .arg(teams)
                             .toStdString());
    }
    LeagueSchedule schedule = league.Schedule;
    // All 16 slots are cleared whatever the team count, so no matchup from the old week survives
    // past the new pairs.
    for (int slot = 1; slot <= 16; ++slot) {
        EmptySlot(schedule, game, week, slot);
    }
    // Collects the placed teams to catch a team given twice. Byes are exempt, so several byes may
    // be set in one week.
    QList<int> seen;
    int slot = 0;
    for (const auto& [visitor, home] : *pairs) {
        for (const int team : {visitor, home}) {
            // Slots fill two per pair: "3-1,4-2" puts 3 in slot 1, 1 in slot 2, 4 in slot 3 and 2
            // in slot 4.
            ++slot;
            if (team == LeagueSchedule::Bye && !IsPlayoffWeek(o, week)) {
                return Refused(context, QStringLiteral("a bye can only be scheduled in playoff "
                                                       "weeks; nothing changed"));
            }
            if (team != LeagueSchedule::Bye && seen.contains(team)) {
                return Refused(
                    context, QStringLiteral("team %1 is placed twice; nothing changed").arg(team));
            }
            seen << team;
            // PlaceTeam works on the local copy, so returning here discards every earlier
            // placement of this run.
            if (!PlaceTeam(context.Sess, o, schedule, game, week, slot, int16_t(team))) {
                return Refused(context, QStringLiteral("the schedule was not changed"));
            }
        }
    }
    // The schedule is assigned back before WriteLeagueOptions, the only write this command makes.
    league.Schedule = schedule;
    if (!league.WriteLeagueOptions()) {
        return ExitFailed;
    }
    // The printed slots are read from the league after assignment, so they show what was stored.
    context.PrintJson(QJsonObject{{QStringLiteral("week"), week},
                                  {QStringLiteral("game"), game},
                                  {QStringLiteral("slots"), WeekSlotsJson(league, game, week)}});
    return ExitOk;
}

// Either loads the default schedule, or sets one week's game through SetWeek.
int ScheduleCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const bool useDefault = context.TakeFlag(QStringLiteral("--default"));
    const std::optional<int> week = TakeInt(context, QStringLiteral("--week"), 1, 21, false);
    const std::optional<int> game = TakeInt(context, QStringLiteral("--game"), 1, 2, false);
    const std::optional<QString> set = context.TakeOption(QStringLiteral("--set"));
    context.ExpectNoMoreArgs();
    // Exactly one form must be given: --default together with --week or --set makes both sides
    // true, and giving neither makes both false, and either way this throws.
    if (useDefault == (week.has_value() || set.has_value())) {
        throw UsageError("give either --default or --week W [--game G] --set PAIRS");
    }
    // Without --default, both --week and --set are needed, so --week alone or --set alone throws
    // here.
    if (!useDefault && (!week || !set)) {
        throw UsageError("--week W and --set PAIRS go together");
    }
    League league(context.Sess);
    if (!OpenLeague(context, league, folder)) {
        return ExitFailed;
    }
    context.Sess.MessageTitle = QString::fromLatin1(ScheduleTitle);
    if (!useDefault) {
        // --game defaults to 1.
        return SetWeek(context, league, *week, game.value_or(1), *set);
    }
    // The default is loaded into a copy and stored only when loading succeeds, so a failed load
    // keeps the old schedule.
    LeagueSchedule schedule = league.Schedule;
    if (!LoadDefaultSchedule(context.Sess, league.Options, schedule)) {
        return Refused(context, QStringLiteral("the default schedule was not loaded"));
    }
    league.Schedule = schedule;
    if (!league.WriteLeagueOptions()) {
        return ExitFailed;
    }
    // Prints only game 1 of every scheduled week.
    QJsonArray weeks;
    for (int w = 1; w <= ScheduleWeekCount(league.Options); ++w) {
        weeks.append(WeekSlotsJson(league, 1, w));
    }
    context.PrintJson(QJsonObject{{QStringLiteral("game1"), weeks}});
    return ExitOk;
}

// --- roster and lineup ----------------------------------------------------

struct TeamWork {
    // The league and player file live on the heap, so they keep their addresses while TeamWork is
    // moved into and out of the optional that OpenTeam returns.
    std::unique_ptr<League> LeagueFile;
    std::unique_ptr<PlayerFile> Players;
    // 0 means no team is chosen, as when submit-lineup or lineup-check opens the league.
    int Team = 0;
    // 1-based week, used as Rosters[Week - 1].
    int Week = 0;
    // Read only when Team is above 0.
    TeamRecord Record;
};

// Opens the league and the player file and reads the team of a roster or
// lineup command.
std::optional<TeamWork> OpenTeam(BatchContext& context, const QString& folder,
                                 const std::optional<int>& teamArg,
                                 const std::optional<int>& weekArg) {
    // Opening the league and opening the player file both have to succeed, in that order, before
    // any team check.
    TeamWork work;
    work.LeagueFile = std::make_unique<League>(context.Sess);
    work.Players = std::make_unique<PlayerFile>(context.Sess);
    League& league = *work.LeagueFile;
    if (!OpenLeague(context, league, folder) || !OpenPlayers(context, *work.Players)) {
        return std::nullopt;
    }
    context.Sess.MessageTitle = QString::fromLatin1(TeamMaintenanceTitle);
    // A team count below 1 after clamping means the league options were never set, so a warning is
    // shown and nothing else runs.
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, MaxTeams);
    if (teams < 1) {
        context.Sess.Prompts().Show(QStringLiteral("This league is not set up properly! Use Setup "
                                                   "to indicate league options first."),
                                    context.Sess.MessageTitle, MessageIcon::Warning);
        return std::nullopt;
    }
    // TakeInt only checked --team against MaxTeams. This checks it against the league's own count,
    // so --team 12 in a 10-team league is a usage error.
    if (teamArg && (*teamArg < 1 || *teamArg > teams)) {
        throw UsageError(
            QStringLiteral("--team takes a number from 1 to %1").arg(teams).toStdString());
    }
    work.Team = teamArg.value_or(0);
    // Without --week, the week comes from EditedWeek of the league options.
    work.Week = weekArg.value_or(EditedWeek(league.Options));
    if (work.Team > 0 && !league.GetRecord(work.Team, work.Record)) {
        return std::nullopt;
    }
    return work;
}

// Reads the record stored at position key and accepts it only when that record's own trimmed key
// reads back as the same number. A slot holding some other key or no key counts as no player.
std::optional<PlayerRecord> PlayerWithKey(PlayerFile& players, int key) {
    std::optional<PlayerRecord> p = players.ReadRecordAt(key);
    if (!p || p->RecordKey.trimmed().toInt() != key) {
        return std::nullopt;
    }
    return p;
}

// Writes the team record through SaveTeam for Team and Week. Team must already be above 0.
bool SaveWork(TeamWork& work) {
    return SaveTeam(*work.LeagueFile, work.Team, work.Record, work.Week);
}

// Prints only the roster of work.Week, read from Rosters[Week - 1].
int PrintTeam(BatchContext& context, const TeamWork& work) {
    context.PrintJson(QJsonObject{
        {QStringLiteral("team"), work.Team},
        {QStringLiteral("week"), work.Week},
        {QStringLiteral("roster"), RosterJson(work.Record.Rosters[std::size_t(work.Week - 1)])}});
    return ExitOk;
}

// Checks run in this order: the player exists, the league options offer him for adding, every
// team's roster for the week can be read, and AcceptTick agrees. Only then are he and the record
// added and saved.
int RosterAdd(BatchContext& context, TeamWork& work, int key) {
    League& league = *work.LeagueFile;
    const std::optional<PlayerRecord> player = PlayerWithKey(*work.Players, key);
    if (!player) {
        return Refused(context, QStringLiteral("no player with key %1").arg(key));
    }
    if (!ListedForAdding(league.Options, MakeIndexEntry(*player, key))) {
        return Refused(context, QStringLiteral("player %1 is not offered under the league's team "
                                               "unit options")
                                    .arg(key));
    }
    std::optional<std::vector<WeekRoster>> rosters = ReadWeekRosters(league, work.Week);
    if (!rosters) {
        return ExitFailed;
    }
    // A reference into the record, so AddNewPlayer changes exactly what SaveWork writes.
    WeekRoster& roster = work.Record.Rosters[std::size_t(work.Week - 1)];
    // The team's salary total before the add, passed to AcceptTick along with the new player's key
    // text and salary.
    const int64_t total = RosterSalaryTotal(*work.Players, roster);
    if (!AcceptTick(context.Sess.Prompts(), league.Options, league.TeamNames, *rosters, work.Team,
                    {}, {RecordKeyText(key), player->Salary}, total)) {
        return Refused(context, QStringLiteral("the player was not added"));
    }
    // A failed add and a failed save both give the same refusal.
    if (!AddNewPlayer(league.Options, roster, key) || !SaveWork(work)) {
        return Refused(context, QStringLiteral("the player was not added"));
    }
    return PrintTeam(context, work);
}

// Finds the player's slot first, so only a key on this week's roster can be removed.
int RosterRemove(BatchContext& context, TeamWork& work, int key) {
    WeekRoster& roster = work.Record.Rosters[std::size_t(work.Week - 1)];
    const int slot = SlotOfKey(roster, key);
    if (slot == 0) {
        return Refused(context, QStringLiteral("player %1 is not on this roster").arg(key));
    }
    const std::optional<PlayerRecord> player = PlayerWithKey(*work.Players, key);
    // Falls back to the key text when the player record can't be read, so a player missing from
    // the player file can still be named and removed.
    const QString name = player ? player->PlayerName.trimmed() : RecordKeyText(key);
    if (!RemovePlayer(context.Sess.Prompts(), roster, slot, name)) {
        return Refused(context, QStringLiteral("the player was not removed"));
    }
    if (!SaveWork(work)) {
        return ExitFailed;
    }
    return PrintTeam(context, work);
}

int RosterCommand(BatchContext& context) {
    // The subcommand has to come first. takeFirst removes it, so option parsing never sees it.
    if (context.Args.isEmpty() ||
        (context.Args.first() != u"add" && context.Args.first() != u"remove")) {
        throw UsageError("roster add|remove --league L --team T --key KEY [--week W]");
    }
    const bool add = context.Args.takeFirst() == u"add";
    const QString folder = TakeLeague(context);
    const std::optional<int> team = TakeInt(context, QStringLiteral("--team"), 1, MaxTeams, true);
    const int key = TakeKey(context);
    const std::optional<int> week = TakeInt(context, QStringLiteral("--week"), 1, 21, false);
    context.ExpectNoMoreArgs();
    std::optional<TeamWork> work = OpenTeam(context, folder, team, week);
    if (!work) {
        return ExitFailed;
    }
    return add ? RosterAdd(context, *work, key) : RosterRemove(context, *work, key);
}

// Maps a status letter, trimmed and in any case, to a tick, and sets place for a numbered reserve.
// "3" gives Reserve with place 3, while "R" gives Reserve with place 0, meaning no move. Empty,
// "B" and "-" clear the tick, and "10" is rejected because only one digit is read.
std::optional<LineupTick> TickOfStatus(const QString& status, int& place) {
    const QString s = status.trimmed().toUpper();
    // place is reset on every call, so a later non-numbered status never carries an old place.
    place = 0;
    if (s == u"S") {
        return LineupTick::Start;
    }
    if (s == u"I") {
        return LineupTick::Injured;
    }
    if (s.isEmpty() || s == u"B" || s == u"-") {
        return LineupTick::Clear;
    }
    if (s == u"R") {
        return LineupTick::Reserve;
    }
    if (s.size() == 1 && s[0] >= u'1' && s[0] <= u'9') {
        place = s.toInt();
        return LineupTick::Reserve;
    }
    return std::nullopt;
}

int LineupCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<int> team = TakeInt(context, QStringLiteral("--team"), 1, MaxTeams, true);
    const std::optional<int> week = TakeInt(context, QStringLiteral("--week"), 1, 21, true);
    const int key = TakeKey(context);
    const std::optional<QString> status = context.TakeOption(QStringLiteral("--status"));
    const int game = TakeInt(context, QStringLiteral("--game"), 1, 2, false).value_or(1);
    context.ExpectNoMoreArgs();
    int place = 0;
    // A missing --status also yields nullopt, so in practice the option is required.
    const std::optional<LineupTick> tick = status ? TickOfStatus(*status, place) : std::nullopt;
    if (!tick) {
        throw UsageError(
            "--status takes S (starter), R or 1-9 (reserve), I (injured) or B (bench)");
    }
    std::optional<TeamWork> work = OpenTeam(context, folder, team, week);
    if (!work) {
        return ExitFailed;
    }
    League& league = *work->LeagueFile;
    // Game 2 needs the week to be a double-header week by this league's options and schedule.
    if (game == 2 && !IsWeekDoubleHeader(league.Options, league.Schedule, work->Week)) {
        return Refused(context,
                       QStringLiteral("week %1 is not a double-header week").arg(work->Week));
    }
    // Saving copies game 1 over game 2 in such a league, so a change to game
    // 2 alone would be reported done and then lost.
    if (game == 2 && league.Options.SameLineup != 0) {
        return Refused(context, QStringLiteral("the league uses one lineup for both games of a "
                                               "double header: set game 1"));
    }
    WeekRoster& roster = work->Record.Rosters[std::size_t(work->Week - 1)];
    const int slot = SlotOfKey(roster, key);
    if (slot == 0) {
        return Refused(context, QStringLiteral("player %1 is not on this roster").arg(key));
    }
    // The tick is set first. A numbered reserve is then moved to its place, so "--status 3" makes
    // the player a reserve and puts him third.
    if (!SetLineupTick(context.Sess.Prompts(), roster, game, slot, *tick)) {
        return Refused(context, QStringLiteral("the lineup was not changed"));
    }
    if (place > 0) {
        MoveReserve(roster, game, slot, place);
    }
    if (!SaveWork(*work)) {
        return ExitFailed;
    }
    return PrintTeam(context, *work);
}

int SubmitLineupCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<int> team = TakeInt(context, QStringLiteral("--team"), 1, MaxTeams, false);
    // After --league and --team are taken, exactly one argument has to remain: the file path.
    if (context.Args.size() != 1) {
        throw UsageError("submit-lineup --league L FILE [--team T]");
    }
    const QString path = context.Args.takeFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Refused(context, QStringLiteral("%1 could not be read").arg(path));
    }
    // The whole file is read as UTF-8 before the league is opened.
    const QString text = QString::fromUtf8(file.readAll());
    // No team and no week are given, so Week comes from EditedWeek and no record is read until the
    // team is known.
    std::optional<TeamWork> work = OpenTeam(context, folder, std::nullopt, std::nullopt);
    if (!work) {
        return ExitFailed;
    }
    League& league = *work->LeagueFile;
    Prompter& prompter = context.Sess.Prompts();
    const ParsedSubmission parsed = ParseLineupSubmission(text, league.Options.NumberOfTeams);
    if (!ReportSubmissionError(prompter, parsed.Error)) {
        return ExitFailed;
    }
    // A team number in the text wins, and --team is used only when the text names none.
    work->Team =
        parsed.Submission.TeamNumber != 0 ? parsed.Submission.TeamNumber : team.value_or(0);
    // Checked against the unclamped NumberOfTeams in the options.
    if (work->Team < 1 || work->Team > league.Options.NumberOfTeams) {
        return Refused(context, QStringLiteral("the text names no team: give --team T"));
    }
    if (!league.GetRecord(work->Team, work->Record)) {
        return ExitFailed;
    }
    // ImportLineup changes the in-memory record only. Anything other than Done stops before the
    // save, so nothing is written.
    if (ImportLineup(prompter, context.Sess.Settings.RequireLineupPassword, league.Options,
                     league.Schedule, work->Week, parsed.Submission,
                     work->Record) != ImportOutcome::Done) {
        return Refused(context, QStringLiteral("the import was stopped; nothing changed"));
    }
    if (!SaveWork(*work)) {
        return ExitFailed;
    }
    return PrintTeam(context, *work);
}

QJsonArray Numbers(const QList<int>& values) {
    QJsonArray array;
    for (const int v : values) {
        array.append(v);
    }
    return array;
}

QJsonObject VerdictJson(const LineupVerdict& v) {
    return {{QStringLiteral("legal"), v.Legal},
            {QStringLiteral("overLimit"), v.OverLimit},
            {QStringLiteral("reasons"), QJsonArray::fromStringList(v.Reasons)}};
}

// With flex on, the TE position is left out of the starters map. Each position's label is the two
// characters at offset 2 * p in PositionCodes, trimmed.
QJsonObject CountsJson(const LineupCounts& c, bool flex) {
    QJsonObject starters;
    for (int p = 0; p < LineupPositions; ++p) {
        if (flex && p == TePosition) {
            continue;
        }
        starters.insert(QString::fromLatin1(PositionCodes + 2 * p, 2).trimmed(),
                        c.Starters[std::size_t(p)]);
    }
    return {{QStringLiteral("starters"), starters},
            {QStringLiteral("reserves"), c.Reserves},
            {QStringLiteral("starterTotal"), c.StarterTotal}};
}

// Checks every team's lineup for one week, with no team chosen, so OpenTeam reads no record.
int LineupCheckCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<int> week = TakeInt(context, QStringLiteral("--week"), 1, 21, false);
    context.ExpectNoMoreArgs();
    std::optional<TeamWork> work = OpenTeam(context, folder, std::nullopt, week);
    if (!work) {
        return ExitFailed;
    }
    League& league = *work->LeagueFile;
    const LeagueOptions& o = league.Options;
    // Loads every team's roster lines for the week, needed to judge all teams together.
    const std::optional<RosterLines> rosters = LoadTeamRosters(league, *work->Players, work->Week);
    if (!rosters) {
        return ExitFailed;
    }
    const bool flex = o.FlexTeWr != 0;
    // Double-header weeks are checked once per game.
    const int games = IsWeekDoubleHeader(o, league.Schedule, work->Week) ? 2 : 1;
    QJsonArray gamesJson;
    for (int game = 1; game <= games; ++game) {
        // Each game is judged twice with different check orders. The positions-first result gives
        // the team list, the legality, the icon and the illegal counts.
        const LegalLineupResult toolbar =
            CheckLegalLineup(o, league.Schedule, league.TeamNames, *rosters, 0, game, work->Week,
                             LineupCheckOrder::PositionsFirst);
        const LegalLineupResult standings =
            CheckLegalLineup(o, league.Schedule, league.TeamNames, *rosters, 0, game, work->Week,
                             LineupCheckOrder::TotalsFirst);
        QJsonArray teams;
        // The two results are paired by index i, so entry i of the totals-first result is read for
        // the same team.
        for (qsizetype i = 0; i < toolbar.Teams.size(); ++i) {
            const TeamLineupCheck& check = toolbar.Teams[i];
            const LineupVerdict& v = check.Verdict;
            // "allowed" means the lineup is not legal but the league allows invalid lineups and it
            // is not over the limit. Being over the limit always gives "illegal".
            const QString icon = v.Legal ? QStringLiteral("legal")
                                 : (o.AllowInvalidLineup != 0 && !v.OverLimit)
                                     ? QStringLiteral("allowed")
                                     : QStringLiteral("illegal");
            teams.append(QJsonObject{
                {QStringLiteral("team"), check.Team},
                {QStringLiteral("name"), league.TeamName(check.Team).trimmed()},
                {QStringLiteral("legal"), v.Legal},
                {QStringLiteral("icon"), icon},
                {QStringLiteral("positionsFirst"), VerdictJson(v)},
                {QStringLiteral("totalsFirst"), VerdictJson(standings.Teams[i].Verdict)},
                {QStringLiteral("counts"),
                 CountsJson(CountLineup(LineupEntriesOf(*rosters, check.Team, game), flex), flex)},
            });
        }
        gamesJson.append(QJsonObject{
            {QStringLiteral("game"), game},
            {QStringLiteral("illegalTeams"), toolbar.IllegalTeams},
            {QStringLiteral("overLimit"), toolbar.OverLimit},
            {QStringLiteral("standingsIllegalTeams"), standings.IllegalTeams},
            {QStringLiteral("standingsOverLimit"), standings.OverLimit},
            {QStringLiteral("teams"), teams},
            {QStringLiteral("skippedTeams"), Numbers(toolbar.Skipped)},
        });
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("week"), work->Week}, {QStringLiteral("games"), gamesJson}});
    return ExitOk;
}

} // namespace

// Registers the five season commands with their usage text, summary and handler.
void AddSeasonCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("schedule"),
                  QStringLiteral("--league L --default | --league L --week W [--game G] --set "
                                 "\"v1-h1,v2-h2,...\""),
                  QStringLiteral("loads the default schedule, or sets one week's games"), true,
                  ScheduleCommand});
    registry.Add({QStringLiteral("roster"),
                  QStringLiteral("add|remove --league L --team T --key KEY [--week W]"),
                  QStringLiteral("adds a player to a team's roster or removes him"), true,
                  RosterCommand});
    registry.Add({QStringLiteral("lineup"),
                  QStringLiteral("--league L --team T --week W --key KEY --status S|R|1-9|I|B "
                                 "[--game 1|2]"),
                  QStringLiteral("sets one player's lineup status"), true, LineupCommand});
    registry.Add({QStringLiteral("submit-lineup"), QStringLiteral("--league L FILE [--team T]"),
                  QStringLiteral("sets a lineup from the text of an owner's lineup e-mail"), true,
                  SubmitLineupCommand});
    registry.Add({QStringLiteral("lineup-check"), QStringLiteral("--league L [--week W]"),
                  QStringLiteral("whether each team's lineup is legal, and why not"), true,
                  LineupCheckCommand});
}

} // namespace kvl
