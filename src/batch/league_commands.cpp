/*
 * Implements the league batch commands: listing leagues, creating, deleting and clearing one, and
 * assigning its draft order. It also adds dumps that print a league's team, options, schedule or
 * draft record as JSON. Changing commands first check that the team file exists. They then open
 * the league with OpenForChange, which sets the session's selected folder before reading. Dumps
 * read single records straight from the file without opening the league. Builders such as TeamJson
 * and OptionsJson copy record fields under their own names into JSON objects.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/draft_order.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "league/options_checks.h"
#include "platform/numbers.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// Each value is widened to qint64, so arrays of any integral element type become JSON integers.
template <typename Range>
QJsonArray Numbers(const Range& values) {
    QJsonArray array;
    for (const auto& v : values) {
        array.append(qint64(v));
    }
    return array;
}

// Takes exactly four strings, the size of a league's DivisionName array.
QJsonArray Texts(const std::array<QString, 4>& values) {
    QJsonArray array;
    for (const QString& v : values) {
        array.append(v);
    }
    return array;
}

// A league named on the command line, as LeagueArgument reads it.
QString LeagueFolderArgument(BatchContext& context, const QString& folder) {
    return LeagueArgument(context, folder);
}

// Yields the league's folder path only when the team file exists there. Otherwise it writes the
// error and flushes it at once, and returns nullopt.
std::optional<QString> LeagueWithTeamFile(BatchContext& context, const QString& folder) {
    const QString path = LeagueFolderPath(context.Sess, folder);
    if (!QFileInfo(path + u'/' + QString::fromLatin1(TeamFileName)).isFile()) {
        context.Err << "kvlbatch: league " << folder << " has no team file\n";
        context.Err.flush();
        return std::nullopt;
    }
    return path;
}

// Opens a league for a command that changes it.
bool OpenForChange(BatchContext& context, League& league, const QString& folder) {
    // The session's selected folder is set first and stays set even when the reads fail.
    context.Sess.SelectedLeagueFolder = folder;
    // Both the team file and its memory records must be read; if either fails, the command stops
    // before changing anything.
    if (!league.OpenTeamFile() || !league.MemoryRecordsRead()) {
        context.Err << "kvlbatch: league " << folder << " could not be read; nothing changed\n";
        context.Err.flush();
        return false;
    }
    return true;
}

// One game of one week, with the result and its point totals.
QJsonObject GameJson(const GameResult& g) {
    return {{QStringLiteral("Result"), g.Result},
            {QStringLiteral("HighPoints"), g.HighPoints},
            {QStringLiteral("PointsScored"), g.PointsScored},
            {QStringLiteral("PointsAgainst"), g.PointsAgainst},
            {QStringLiteral("OptimumPoints"), g.OptimumPoints}};
}

// One roster slot: the player's record key, the two lineup and rollover values, and extra points.
QJsonObject SlotJson(const RosterSlot& s) {
    return {
        {QStringLiteral("RecordKey"), s.RecordKey}, {QStringLiteral("Lineup1"), s.Lineup1},
        {QStringLiteral("Rollover1"), s.Rollover1}, {QStringLiteral("Lineup2"), s.Lineup2},
        {QStringLiteral("Rollover2"), s.Rollover2}, {QStringLiteral("ExtraPoints"), s.ExtraPoints}};
}

// Games1, Games2 and Rosters each hold one entry per league week, and Rosters nests each week's
// slots, so a slot is Rosters[week][slot] with both indexes 0-based.
QJsonObject TeamJson(const TeamRecord& t) {
    QJsonArray games1, games2, rosters;
    for (int w = 0; w < LeagueWeeks; ++w) {
        games1.append(GameJson(t.Games1[std::size_t(w)]));
        games2.append(GameJson(t.Games2[std::size_t(w)]));
        QJsonArray week;
        for (const RosterSlot& s : t.Rosters[std::size_t(w)]) {
            week.append(SlotJson(s));
        }
        rosters.append(week);
    }
    return {
        {QStringLiteral("TeamName"), t.TeamName},
        {QStringLiteral("OwnerName"), t.OwnerName},
        {QStringLiteral("OwnerAddress1"), t.OwnerAddress1},
        {QStringLiteral("OwnerAddress2"), t.OwnerAddress2},
        {QStringLiteral("CityStateZip"), t.CityStateZip},
        {QStringLiteral("Phone"), t.Phone},
        {QStringLiteral("Fax"), t.Fax},
        {QStringLiteral("Comment1"), t.Comment1},
        {QStringLiteral("Comment2"), t.Comment2},
        {QStringLiteral("OwnerEmail"), t.OwnerEmail},
        {QStringLiteral("Games1"), games1},
        {QStringLiteral("Games2"), games2},
        {QStringLiteral("Rosters"), rosters},
        {QStringLiteral("PowerRating1"), Numbers(t.PowerRating1)},
        {QStringLiteral("PowerRating2"), Numbers(t.PowerRating2)},
        {QStringLiteral("PrepayDeposit"), qint64(t.PrepayDeposit)},
        // A password is shown only as being set, never as itself.
        {QStringLiteral("OwnerPassword"),
         t.OwnerPassword.isEmpty() ? QString() : QStringLiteral("********")},
        {QStringLiteral("EmailSelected"), t.EmailSelected},
        {QStringLiteral("OwnerEmailMore"), t.OwnerEmailMore},
    };
}

// VegasLine is built as [game][week][pair] with 8 pairs. Line takes 1-based indexes while the JSON
// is 0-based, so Line(2, 1, 3) lands at VegasLine[1][0][2].
QJsonObject OptionsJson(const LeagueOptions& o) {
    const ScoringRules& s = o.Scoring;
    QJsonArray lines;
    for (int g = 1; g <= 2; ++g) {
        QJsonArray weeks;
        for (int w = 1; w <= LeagueWeeks; ++w) {
            QJsonArray pairs;
            for (int p = 1; p <= 8; ++p) {
                pairs.append(o.Line(g, w, p));
            }
            weeks.append(pairs);
        }
        lines.append(weeks);
    }
    // League options and scoring rules share one flat object. Money-like fields are widened to
    // qint64.
    QJsonObject j{
        {QStringLiteral("LeagueName"), o.LeagueName},
        {QStringLiteral("DivisionCount"), o.DivisionCount},
        {QStringLiteral("DivisionName"), Texts(o.DivisionName)},
        {QStringLiteral("TeamDivision"), Numbers(o.TeamDivision)},
        {QStringLiteral("NumberOfTeams"), o.NumberOfTeams},
        {QStringLiteral("RegularWeeks"), o.RegularWeeks},
        {QStringLiteral("StandingsSort"), o.StandingsSort},
        {QStringLiteral("SecondarySort"), o.SecondarySort},
        {QStringLiteral("TieBreaker"), o.TieBreaker},
        {QStringLiteral("ReservePoints"), o.ReservePoints},
        {QStringLiteral("DuplicatePlayers"), o.DuplicatePlayers},
        {QStringLiteral("StatsEntryView"), o.StatsEntryView},
        {QStringLiteral("DefaultTransactionAmount"), qint64(o.DefaultTransactionAmount)},
        {QStringLiteral("DoubleHeaders"), o.DoubleHeaders},
        {QStringLiteral("SameLineup"), o.SameLineup},
        {QStringLiteral("FlexTeWr"), o.FlexTeWr},
        {QStringLiteral("LineupMin"), Numbers(o.LineupMin)},
        {QStringLiteral("LineupMax"), Numbers(o.LineupMax)},
        {QStringLiteral("Reserves"), o.Reserves},
        {QStringLiteral("StarterTotal"), o.StarterTotal},
        {QStringLiteral("SpecialTeamsSeparate"), o.SpecialTeamsSeparate},
        {QStringLiteral("TeamQB"), o.TeamQB},
        {QStringLiteral("TeamKicker"), o.TeamKicker},
        {QStringLiteral("RosterSortByPosition"), o.RosterSortByPosition},
        {QStringLiteral("CurrentWeek"), o.CurrentWeek},
        {QStringLiteral("OffenseCombineMode"), s.OffenseCombineMode},
        {QStringLiteral("DefenseCombineYards"), s.DefenseCombineYards},
        {QStringLiteral("TeamOffenseCombineYards"), s.TeamOffenseCombineYards},
        {QStringLiteral("CombinePassYards"), s.CombinePassYards},
        {QStringLiteral("DraftHours"), o.DraftHours},
        {QStringLiteral("DraftMinutes"), o.DraftMinutes},
        {QStringLiteral("DraftMethod"), o.DraftMethod},
        {QStringLiteral("DraftSeconds"), o.DraftSeconds},
        {QStringLiteral("AuctionMaxFunds"), qint64(o.AuctionMaxFunds)},
        {QStringLiteral("AuctionMinBid"), qint64(o.AuctionMinBid)},
        {QStringLiteral("AuctionMaxPlayers"), o.AuctionMaxPlayers},
        {QStringLiteral("DraftType"), o.DraftType},
        {QStringLiteral("DraftRounds"), o.DraftRounds},
        {QStringLiteral("TdDistanceTable"), Numbers(s.TdDistanceTable)},
        {QStringLiteral("TwoPointTable"), Numbers(s.TwoPointTable)},
        {QStringLiteral("PerformanceTable"), Numbers(s.PerformanceTable)},
        {QStringLiteral("DefenseLevels"), Numbers(s.DefenseLevels)},
        {QStringLiteral("SpecialTeamsLevels"), Numbers(s.SpecialTeamsLevels)},
        {QStringLiteral("TeamOffenseLevels"), Numbers(s.TeamOffenseLevels)},
        {QStringLiteral("FumbleLostPoints"), Numbers(s.FumbleLostPoints)},
        {QStringLiteral("BonusMethod"), Numbers(s.BonusMethod)},
        {QStringLiteral("CustomBonusTable"), Numbers(s.CustomBonusTable)},
        {QStringLiteral("DefensiveStatPoints"), Numbers(s.DefensiveStatPoints)},
        {QStringLiteral("DefenseBlockedKickPoints"), s.DefenseBlockedKickPoints},
        {QStringLiteral("SpecialTeamsBlockedKickPoints"), s.SpecialTeamsBlockedKickPoints},
        {QStringLiteral("DefenseXpReturnPoints"), s.DefenseXpReturnPoints},
        {QStringLiteral("SpecialTeamsXpReturnPoints"), s.SpecialTeamsXpReturnPoints},
        {QStringLiteral("DuplicateMax"), o.DuplicateMax},
        {QStringLiteral("MissedExtraPointPoints"), s.MissedExtraPointPoints},
        {QStringLiteral("ExtraPointPoints"), s.ExtraPointPoints},
        {QStringLiteral("OffensePositionSpecific"), s.OffensePositionSpecific},
        {QStringLiteral("DefensePositionSpecific"), s.DefensePositionSpecific},
        {QStringLiteral("PagedHtml"), o.PagedHtml},
        {QStringLiteral("CurrentWeekStats"), o.CurrentWeekStats},
        {QStringLiteral("FantasyPlayersOnly"), o.FantasyPlayersOnly},
        {QStringLiteral("ReportOptions"), o.ReportOptions},
        {QStringLiteral("ZipExport"), o.ZipExport},
        {QStringLiteral("AllowInvalidLineup"), o.AllowInvalidLineup},
        {QStringLiteral("ClearLineupEachWeek"), o.ClearLineupEachWeek},
        {QStringLiteral("UseSalaryCap"), o.UseSalaryCap},
        {QStringLiteral("CreateLineupLinkPage"), o.CreateLineupLinkPage},
        {QStringLiteral("AutoGenerateTransactions"), o.AutoGenerateTransactions},
        {QStringLiteral("UpdatedWeeks"), o.UpdatedWeeks},
        {QStringLiteral("TeamWinPoints"), s.TeamWinPoints},
        {QStringLiteral("TeamTiePoints"), s.TeamTiePoints},
        {QStringLiteral("ReturnAllowedPoints"), s.ReturnAllowedPoints},
        {QStringLiteral("ReturnAllowedYards"), s.ReturnAllowedYards},
        {QStringLiteral("ReturnMadePoints"), s.ReturnMadePoints},
        {QStringLiteral("ReturnMadeYards"), s.ReturnMadeYards},
        {QStringLiteral("DefenseMethod"), s.DefenseMethod},
        {QStringLiteral("SpecialTeamsMethod"), s.SpecialTeamsMethod},
        {QStringLiteral("RequireBoth"), s.RequireBoth},
        {QStringLiteral("RushAllowedYards"), s.RushAllowedYards},
        {QStringLiteral("RushAllowedPoints"), s.RushAllowedPoints},
        {QStringLiteral("PassAllowedYards"), s.PassAllowedYards},
        {QStringLiteral("PassAllowedPoints"), s.PassAllowedPoints},
        {QStringLiteral("PointsAllowedIncrement"), s.PointsAllowedIncrement},
        {QStringLiteral("PointsAllowedPoints"), s.PointsAllowedPoints},
        {QStringLiteral("AutoBench"), o.AutoBench},
        {QStringLiteral("RolloverNewPlayers"), o.RolloverNewPlayers},
        {QStringLiteral("StartWeekOffset"), o.StartWeekOffset},
        {QStringLiteral("ExcludeReturnTds"), Numbers(s.ExcludeReturnTds)},
        {QStringLiteral("WeekMultiplier"), Numbers(s.WeekMultiplier)},
        {QStringLiteral("RolloverOption"), o.RolloverOption},
        {QStringLiteral("VegasLine"), lines},
        {QStringLiteral("AutoCalcLine"), o.AutoCalcLine},
        {QStringLiteral("IntThrownPoints"), Numbers(s.IntThrownPoints)},
        {QStringLiteral("ExportFolder"), o.ExportFolder},
        {QStringLiteral("SalaryCapAmount"), o.SalaryCapAmount},
        {QStringLiteral("FtpSite"), o.FtpSite},
        {QStringLiteral("FtpUserName"), o.FtpUserName},
        // Kept in the secret store; the record's field is always blank.
        {QStringLiteral("FtpPassword"), QString()},
        {QStringLiteral("FtpProxy"), o.FtpProxy},
        {QStringLiteral("ReturnLinkUrl"), o.ReturnLinkUrl},
        {QStringLiteral("ReturnLinkName"), o.ReturnLinkName},
        {QStringLiteral("TeamRB"), o.TeamRB},
        {QStringLiteral("TeamWR"), o.TeamWR},
        {QStringLiteral("FtpStartupFolder"), o.FtpStartupFolder},
    };
    return j;
}

// Every slot up to MaxTeams is written for both games and all weeks, whatever the league's team
// count. Matchups(g, w, s) is 1-based, so it appears at Matchups[g-1][w-1][s-1].
QJsonObject ScheduleJson(const LeagueSchedule& schedule) {
    QJsonArray games;
    for (int g = 1; g <= 2; ++g) {
        QJsonArray weeks;
        for (int w = 1; w <= LeagueWeeks; ++w) {
            QJsonArray slots;
            for (int s = 1; s <= MaxTeams; ++s) {
                slots.append(schedule.Matchups(g, w, s));
            }
            weeks.append(slots);
        }
        games.append(weeks);
    }
    return {{QStringLiteral("Matchups"), games}};
}

// Rounds and picks are 1-based in Draft() while items start at 0, so Draft(r, p, i) appears at
// Draft[r-1][p-1][i]. All DraftRecord::Rounds by Picks cells are written, not just those of the
// league's rounds and teams.
QJsonObject DraftJson(const DraftRecord& draft) {
    QJsonArray rounds;
    for (int r = 1; r <= DraftRecord::Rounds; ++r) {
        QJsonArray picks;
        for (int p = 1; p <= DraftRecord::Picks; ++p) {
            QJsonArray items;
            for (int i = 0; i < DraftRecord::Items; ++i) {
                items.append(draft.Draft(r, p, i));
            }
            picks.append(items);
        }
        rounds.append(picks);
    }
    return {{QStringLiteral("CurrentRound"), draft.CurrentRound},
            {QStringLiteral("CurrentPick"), draft.CurrentPick},
            {QStringLiteral("Draft"), rounds}};
}

// Takes no arguments. After FindAllLeagues runs on the session, each league choice becomes its
// folder, name, team count and current week.
int Leagues(BatchContext& context) {
    context.ExpectNoMoreArgs();
    FindAllLeagues(context.Sess);
    QJsonArray list;
    for (const LeagueChoice& row : LeagueChoices(context.Sess)) {
        list.append(QJsonObject{{QStringLiteral("folder"), row.Folder},
                                {QStringLiteral("name"), row.Name},
                                {QStringLiteral("teams"), row.Options.NumberOfTeams},
                                {QStringLiteral("currentWeek"), row.Options.CurrentWeek}});
    }
    context.PrintJson(list);
    return ExitOk;
}

// The name is required and is trimmed before the 30-character limit is checked, so surrounding
// spaces do not count.
int NewLeagueCommand(BatchContext& context) {
    const std::optional<QString> nameArg = context.TakeOption(QStringLiteral("--name"));
    if (!nameArg) {
        throw UsageError("--name NAME is needed");
    }
    const QString name = nameArg->trimmed();
    if (name.size() > 30) {
        throw UsageError("a league name has at most 30 characters");
    }
    // This is read before TakeInt removes --teams, because its default of 16 could not tell an
    // omitted --teams from "--teams 16".
    const bool teamsGiven = context.Args.contains(QStringLiteral("--teams"));
    const int teams = TakeInt(context, QStringLiteral("--teams"), 4, 16, false).value_or(16);
    std::optional<QString> copyFrom = context.TakeOption(QStringLiteral("--copy-from"));
    context.ExpectNoMoreArgs();
    // The name is checked only after every argument has been taken, so argument errors are
    // reported first.
    if (const auto refused = CheckLeagueName(name)) {
        return Refused(context, *refused);
    }
    int standingsSort = 0;
    // The source's standings sort is read because CheckNumberOfTeams takes it into account;
    // without --copy-from it stays 0.
    if (copyFrom) {
        // The folder this returns is discarded; the --copy-from text as given is what gets checked
        // and passed to NewLeague.
        LeagueFolderArgument(context, *copyFrom);
        const std::optional<QString> source = LeagueWithTeamFile(context, *copyFrom);
        if (!source) {
            return ExitFailed;
        }
        const auto sourceOptions = ReadLeagueOptionsAt(*source, context.Sess.Errors());
        if (!sourceOptions) {
            return ExitFailed;
        }
        standingsSort = sourceOptions->StandingsSort;
    }
    // The team count is checked only when --teams was given; otherwise the new league keeps the
    // count it was created with.
    if (teamsGiven) {
        if (const auto refused = CheckNumberOfTeams(teams, standingsSort)) {
            return Refused(context, *refused);
        }
    }

    League league(context.Sess);
    const std::optional<QString> folder = NewLeague(league, copyFrom);
    if (!folder) {
        return ExitFailed;
    }
    // The count changes only when it differs from the new league's. For example, copying a 12-team
    // league with --teams 12 leaves its divisions untouched.
    const bool changeTeams = teamsGiven && teams != league.Options.NumberOfTeams;
    const bool written = league.UpdateOptionsRecord([&](LeagueOptions& o) {
        o.LeagueName = name;
        if (changeTeams) {
            o.NumberOfTeams = int16_t(teams);
            // Below 8 teams the division count is set to 0 before SetDefaultDivisions runs.
            if (teams < 8) {
                o.DivisionCount = 0;
            }
            SetDefaultDivisions(o);
        }
    });
    if (!written) {
        return ExitFailed;
    }
    // The draft record is rewritten only when it holds a non-zero position.
    if (changeTeams && (league.Draft.CurrentRound != 0 || league.Draft.CurrentPick != 0)) {
        // A new team count makes any draft position void.
        league.Draft.CurrentRound = 0;
        league.Draft.CurrentPick = 0;
        if (!league.PutRecord(DraftRecordNumber)) {
            return ExitFailed;
        }
    }
    const LeagueOptions& o = league.Options;
    // Reads back from league.Options, so the JSON shows the name and team count as written.
    context.PrintJson(QJsonObject{{QStringLiteral("folder"), *folder},
                                  {QStringLiteral("name"), o.LeagueName},
                                  {QStringLiteral("teams"), o.NumberOfTeams}});
    return ExitOk;
}

int DeleteLeagueCommand(BatchContext& context) {
    // Exactly one positional argument, the folder, is accepted.
    if (context.Args.size() != 1) {
        throw UsageError("delete-league takes one league folder");
    }
    const QString folder = LeagueFolderArgument(context, context.Args.takeFirst());
    League league(context.Sess);
    const DeleteOutcome outcome = DeleteLeague(league, folder);
    // Every outcome other than Deleted ends in failure without printing JSON.
    if (outcome != DeleteOutcome::Deleted) {
        return ExitFailed;
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("folder"), folder}, {QStringLiteral("deleted"), true}});
    return ExitOk;
}

int ClearLeagueCommand(BatchContext& context) {
    // Both options are taken before the positional count is checked, so the only argument left
    // should be the folder.
    const std::optional<QString> keep = context.TakeOption(QStringLiteral("--keep"));
    const QString rollover =
        context.TakeOption(QStringLiteral("--rollover")).value_or(QStringLiteral("no"));
    if (context.Args.size() != 1) {
        throw UsageError("clear-league takes one league folder");
    }
    const QString folder = LeagueFolderArgument(context, context.Args.takeFirst());
    // A missing --keep compares unequal to "nothing" and is refused, so --keep is in effect
    // required; --rollover defaults to "no".
    ClearChoice choice = ClearChoice::KeepNothing;
    if (keep == QStringLiteral("rosters")) {
        choice = ClearChoice::KeepNamesAndRosters;
    } else if (keep == QStringLiteral("names")) {
        choice = ClearChoice::KeepNames;
    } else if (keep != QStringLiteral("nothing")) {
        throw UsageError("--keep takes rosters, names or nothing");
    }
    if (rollover != QStringLiteral("yes") && rollover != QStringLiteral("no")) {
        throw UsageError("--rollover takes yes or no");
    }
    if (!LeagueWithTeamFile(context, folder)) {
        return ExitFailed;
    }
    League league(context.Sess);
    if (!OpenForChange(context, league, folder)) {
        return ExitFailed;
    }
    context.Sess.MessageTitle = QStringLiteral("Clear For New Season");
    // The league's rollover setting is read before ClearLeague, so the output reports the setting
    // as it stood before the clear.
    const bool rolloverUsed = league.Options.RolloverOption != 0;
    if (!ClearLeague(league, choice, rollover == QStringLiteral("yes"))) {
        return ExitFailed;
    }
    // keep always has a value here, because a missing --keep was already refused as a usage error.
    context.PrintJson(
        QJsonObject{{QStringLiteral("folder"), folder},
                    {QStringLiteral("keep"), *keep},
                    {QStringLiteral("rollover"), rolloverUsed && rollover == QStringLiteral("yes")},
                    {QStringLiteral("currentWeek"), league.Options.CurrentWeek}});
    return ExitOk;
}

int DraftOrderCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    // --method is required and must lie in 0 to 3.
    const int method = *TakeInt(context, QStringLiteral("--method"), 0, 3, true);
    context.ExpectNoMoreArgs();
    if (!LeagueWithTeamFile(context, folder)) {
        return ExitFailed;
    }
    League league(context.Sess);
    if (!OpenForChange(context, league, folder)) {
        return ExitFailed;
    }
    context.Sess.MessageTitle = QStringLiteral("Options/Setup");
    const int16_t previousMethod = league.Options.DraftMethod;
    // Set in memory before the assignment. It is put back if the order is not assigned, so a
    // refusal leaves the in-memory method as it was.
    league.Options.DraftMethod = int16_t(method);
    if (!AssignDraftOrderForLeague(league, context.Sess.Prompts(), context.Sess.Svc().Random,
                                   false)) {
        league.Options.DraftMethod = previousMethod;
        return Refused(context, QStringLiteral("the draft order was not assigned"));
    }
    // As the options screen does after an assignment.
    league.Draft.CurrentRound = 0;
    league.Draft.CurrentPick = 0;
    // If this write fails, the command fails even though the in-memory draft was already
    // reassigned.
    if (!league.WriteLeagueOptions()) {
        return ExitFailed;
    }
    const int teams = league.Options.NumberOfTeams;
    QJsonArray rounds;
    // Prints one owner per pick for each configured round, limited to the league's team count. For
    // example, 10 teams and 15 rounds give 15 arrays of 10 owners.
    for (int r = 1; r <= league.Options.DraftRounds; ++r) {
        QJsonArray owners;
        for (int p = 1; p <= teams; ++p) {
            owners.append(league.Draft.Draft(r, p, DraftRecord::Owner));
        }
        rounds.append(owners);
    }
    context.PrintJson(QJsonObject{{QStringLiteral("folder"), folder},
                                  {QStringLiteral("DraftMethod"), method},
                                  {QStringLiteral("Owner"), rounds}});
    return ExitOk;
}

// The record of a league that a dump reads, without opening the league.
std::optional<QByteArray> DumpRecord(BatchContext& context, int record) {
    const QString folder = TakeLeague(context);
    // Record 0 selects a team record: --team is required there, and its number from 1 to MaxTeams
    // becomes the record number read. Other records take no --team.
    const int team =
        record == 0 ? *TakeInt(context, QStringLiteral("--team"), 1, MaxTeams, true) : 0;
    context.ExpectNoMoreArgs();
    const std::optional<QString> path = LeagueWithTeamFile(context, folder);
    if (!path) {
        return std::nullopt;
    }
    // For a team, --team 3 reads record 3; otherwise the given record number is read.
    return ReadRecordAt(*path, record == 0 ? team : record, context.Sess.Errors());
}

int DumpTeam(BatchContext& context) {
    const auto bytes = DumpRecord(context, 0);
    if (!bytes) {
        return ExitFailed;
    }
    context.PrintJson(TeamJson(DecodeTeamRecord(*bytes)));
    return ExitOk;
}

// Options are read with ReadLeagueOptionsForDisplay rather than decoded from a raw record, unlike
// the other dumps.
int DumpOptions(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    const std::optional<QString> path = LeagueWithTeamFile(context, folder);
    if (!path) {
        return ExitFailed;
    }
    const auto options = ReadLeagueOptionsForDisplay(*path, context.Sess.Errors());
    if (!options) {
        return ExitFailed;
    }
    context.PrintJson(OptionsJson(*options));
    return ExitOk;
}

int DumpSchedule(BatchContext& context) {
    const auto bytes = DumpRecord(context, ScheduleRecordNumber);
    if (!bytes) {
        return ExitFailed;
    }
    // The schedule record is decoded and printed as Matchups[game][week][slot].
    context.PrintJson(ScheduleJson(DecodeLeagueSchedule(*bytes)));
    return ExitOk;
}

int DumpDraft(BatchContext& context) {
    const auto bytes = DumpRecord(context, DraftRecordNumber);
    if (!bytes) {
        return ExitFailed;
    }
    // The draft record is decoded and printed with its current round, current pick and every draft
    // cell.
    context.PrintJson(DraftJson(DecodeDraftRecord(*bytes)));
    return ExitOk;
}

} // namespace

// Commands are registered with Add, and record dumps with AddDump under their record names.
void AddLeagueCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("leagues"),
                  {},
                  QStringLiteral("the leagues of the program folder: folder, name, teams, "
                                 "currentWeek"),
                  true,
                  Leagues});
    registry.Add({QStringLiteral("new-league"),
                  QStringLiteral("--name NAME [--teams N] [--copy-from L]"),
                  QStringLiteral("creates a league, fresh or copied, and prints its folder"), true,
                  NewLeagueCommand});
    registry.Add({QStringLiteral("delete-league"), QStringLiteral("L"),
                  QStringLiteral("deletes a league folder with everything in it (asks first)"),
                  true, DeleteLeagueCommand});
    registry.Add({QStringLiteral("clear-league"),
                  QStringLiteral("L --keep rosters|names|nothing [--rollover yes|no]"),
                  QStringLiteral("clears a league for a new season"), true, ClearLeagueCommand});
    registry.Add({QStringLiteral("draft-order"), QStringLiteral("--league L --method 0..3"),
                  QStringLiteral("assigns the draft order by one of the four methods"), true,
                  DraftOrderCommand});
    registry.AddDump({QStringLiteral("team"), QStringLiteral("--league L --team N"),
                      QStringLiteral("team record N (1-16) of a league"), DumpTeam});
    registry.AddDump({QStringLiteral("options"), QStringLiteral("--league L"),
                      QStringLiteral("a league's options as they are read"), DumpOptions});
    registry.AddDump({QStringLiteral("schedule"), QStringLiteral("--league L"),
                      QStringLiteral("a league's schedule, Matchups[game][week][slot]"),
                      DumpSchedule});
    registry.AddDump({QStringLiteral("draft"), QStringLiteral("--league L"),
                      QStringLiteral("a league's draft record, Draft[round][pick][item]"),
                      DumpDraft});
}

} // namespace kvl
