/*
 * Implements two batch commands: update-standings, which closes the league week, and standings,
 * which prints the standings order. update-standings opens the player file once and either runs
 * UpdateStandings on one league or, for a list, checks that every folder has a team file and runs
 * UpdatePickedLeagues for one processing week. Either way the player file is then backed up
 * whatever the result, a JSON summary is printed, and the exit is ExitOk only when the run and the
 * backup both succeeded. standings orders the teams through a chosen or default week and prints
 * every figure used.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/league.h"
#include "league/multi_league_run.h"
#include "nfl/player_file.h"
#include "nfl/player_file_backup.h"
#include "program/program_settings.h"
#include "season/rosters_lineups.h"
#include "season/standings_order.h"
#include "season/update_standings.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// Looks for a regular file named TeamFileName in the resolved league folder.
bool HasTeamFile(BatchContext& context, const QString& folder) {
    const QString path = LeagueFolderPath(context.Sess, folder);
    return QFileInfo(path + u'/' + QString::fromLatin1(TeamFileName)).isFile();
}

// Any result other than Updated or Stopped prints as "failed".
QString ResultName(UpdateStandingsResult result) {
    switch (result) {
    case UpdateStandingsResult::Updated:
        return QStringLiteral("updated");
    case UpdateStandingsResult::Stopped:
        return QStringLiteral("stopped");
    default:
        return QStringLiteral("failed");
    }
}

// Running the command is the commissioner's go-ahead, so the confirmation
// the main window asks first is not asked here; the questions of the run
// itself are answered by --yes or --no.
int UpdateOne(BatchContext& context, PlayerFile& players, const QString& folder) {
    League league(context.Sess);
    if (!OpenLeague(context, league, folder)) {
        return ExitFailed;
    }
    context.Sess.MessageTitle = QString::fromLatin1(UpdateStandingsTitle);
    // Taken before the update, so the JSON shows both the week processed and currentWeek as it
    // stands afterwards.
    const int week = league.Options.CurrentWeek;
    const UpdateStandingsResult result = UpdateStandings(league, players);
    if (result == UpdateStandingsResult::Updated) {
        context.Err << "Standings have been updated for the current week.\n";
    }
    // The backup runs even after a stopped or failed update.
    const bool backedUp = BackupPlayerFile(context.Sess);
    context.PrintJson(QJsonObject{{QStringLiteral("league"), folder},
                                  {QStringLiteral("week"), week},
                                  {QStringLiteral("result"), ResultName(result)},
                                  {QStringLiteral("currentWeek"), league.Options.CurrentWeek},
                                  {QStringLiteral("backup"), backedUp}});
    if (result == UpdateStandingsResult::Failed || !backedUp) {
        return ExitFailed;
    }
    // A stopped run also exits with ExitFailed, even when the backup succeeded.
    return result == UpdateStandingsResult::Updated ? ExitOk : ExitFailed;
}

// Every folder is checked for a team file before anything runs, so one missing file stops the
// whole batch.
int UpdateMany(BatchContext& context, PlayerFile& players, const QStringList& folders,
               std::optional<int> week) {
    QList<ChosenLeague> picked;
    for (const QString& folder : folders) {
        if (!HasTeamFile(context, folder)) {
            return Refused(context, QStringLiteral("league %1 has no team file").arg(folder));
        }
        picked.append({folder, folder});
    }
    // Without a week the first league's current week is the processing week,
    // as the open league's is in the main window.
    if (!week) {
        League first(context.Sess);
        // The first league is opened only to read its current week. The run itself uses the
        // separate league object below.
        if (!OpenLeague(context, first, folders.front())) {
            return ExitFailed;
        }
        week = first.Options.CurrentWeek;
    }
    context.Sess.MessageTitle = QString::fromLatin1(UpdateStandingsTitle);
    League league(context.Sess);
    QJsonArray leagues;
    const LeagueRunOutcome outcome =
        UpdatePickedLeagues(context.Sess, league, players, picked, *week,
                            [&](const QString& status) { context.Err << status << '\n'; });
    // Printed however many leagues had problems, and the JSON carries the counts.
    context.Err << "All selected leagues have been processed for the current week.\n";
    const bool backedUp = BackupPlayerFile(context.Sess);
    context.PrintJson(QJsonObject{{QStringLiteral("week"), *week},
                                  {QStringLiteral("leagues"), QJsonArray::fromStringList(folders)},
                                  {QStringLiteral("processed"), outcome.Processed},
                                  {QStringLiteral("problems"), outcome.Problems},
                                  {QStringLiteral("backup"), backedUp}});
    // Any problem in any league, or a failed backup, gives ExitFailed.
    return outcome.Problems == 0 && backedUp ? ExitOk : ExitFailed;
}

int UpdateStandingsBatch(BatchContext& context) {
    const std::optional<QString> one = context.TakeOption(QStringLiteral("--league"));
    const std::optional<QString> many = context.TakeOption(QStringLiteral("--leagues"));
    const std::optional<QString> weekText = context.TakeOption(QStringLiteral("--week"));
    context.ExpectNoMoreArgs();
    // Exactly one of --league and --leagues is allowed.
    if (one.has_value() == many.has_value()) {
        throw UsageError("give either --league L or --leagues L,L,...");
    }
    std::optional<int> week;
    if (weekText) {
        bool ok = false;
        week = weekText->toInt(&ok);
        // --week is accepted only with --leagues, and only from 1 to MaxWeeks or exactly 99.
        // Anything else throws.
        if (!ok || !many || *week < 1 || (*week > MaxWeeks && *week != 99)) {
            throw UsageError("--week W (1 to 21) goes with --leagues");
        }
    }
    QStringList folders;
    if (one) {
        folders << LeagueArgument(context, *one);
    } else {
        // Names are trimmed and empty items skipped, so "--leagues ," gives no folders and the
        // check below throws.
        for (const QString& f : many->split(u',', Qt::SkipEmptyParts)) {
            folders << LeagueArgument(context, f.trimmed());
        }
        if (folders.isEmpty()) {
            throw UsageError("--leagues needs at least one league folder");
        }
    }
    // Opened once and shared by every league in the run.
    PlayerFile players(context.Sess);
    if (!OpenPlayers(context, players)) {
        return ExitFailed;
    }
    return one ? UpdateOne(context, players, folders.front())
               : UpdateMany(context, players, folders, week);
}

QJsonObject StandingJson(int place, const TeamStanding& s) {
    return {{QStringLiteral("place"), place},
            {QStringLiteral("team"), s.Team},
            {QStringLiteral("name"), s.TeamName},
            {QStringLiteral("wins"), s.Wins},
            {QStringLiteral("losses"), s.Losses},
            {QStringLiteral("ties"), s.Ties},
            {QStringLiteral("games"), s.Games},
            {QStringLiteral("percentage"), s.Percentage},
            {QStringLiteral("divisionWins"), s.DivisionWins},
            {QStringLiteral("divisionLosses"), s.DivisionLosses},
            {QStringLiteral("divisionTies"), s.DivisionTies},
            {QStringLiteral("divisionGames"), s.DivisionGames},
            {QStringLiteral("divisionPercentage"), s.DivisionPercentage},
            {QStringLiteral("pointsScored"), s.PointsScored},
            {QStringLiteral("pointsAgainst"), s.PointsAgainst},
            {QStringLiteral("highPointWeeks"), s.HighPointWeeks},
            {QStringLiteral("powerRating"), s.PowerRating},
            {QStringLiteral("optimumPoints"), s.OptimumPoints}};
}

int StandingsBatch(BatchContext& context) {
    const std::optional<QString> folder = context.TakeOption(QStringLiteral("--league"));
    const std::optional<QString> weekText = context.TakeOption(QStringLiteral("--week"));
    context.ExpectNoMoreArgs();
    if (!folder) {
        throw UsageError("--league L is needed");
    }
    std::optional<int> week;
    if (weekText) {
        bool ok = false;
        week = weekText->toInt(&ok);
        // Here week 0 is allowed, and the top is MaxWeeks.
        if (!ok || *week < 0 || *week > MaxWeeks) {
            throw UsageError("--week takes a number from 0 to 21");
        }
    }
    League league(context.Sess);
    const QString leagueFolder = LeagueArgument(context, *folder);
    if (!OpenLeague(context, league, leagueFolder)) {
        return ExitFailed;
    }
    // By default the weeks played so far.
    const int lastWeek = week.value_or(LastPlayedWeek(league.Options));
    // A nullopt order means a team record could not be read, and that is reported as a refusal.
    const std::optional<std::vector<TeamStanding>> order = StandingsOrder(league, lastWeek);
    if (!order) {
        return Refused(context, QStringLiteral("a team record could not be read"));
    }
    QJsonArray teams;
    int place = 0;
    for (const TeamStanding& s : *order) {
        // Places are 1-based and follow the order StandingsOrder returned.
        teams.append(StandingJson(++place, s));
    }
    // The league's two sort options are printed with the list, so the ordering can be traced.
    context.PrintJson(QJsonObject{{QStringLiteral("league"), leagueFolder},
                                  {QStringLiteral("throughWeek"), lastWeek},
                                  {QStringLiteral("standingsSort"), league.Options.StandingsSort},
                                  {QStringLiteral("secondarySort"), league.Options.SecondarySort},
                                  {QStringLiteral("teams"), teams}});
    return ExitOk;
}

} // namespace

void AddStandingsCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("update-standings"),
                  QStringLiteral("--league L | --leagues L,L,... [--week W]"),
                  QStringLiteral("closes the league week: games, results, rosters copied, week "
                                 "advanced; then copies the player file to NFLROSTR.BKP"),
                  true, UpdateStandingsBatch});
    registry.Add({QStringLiteral("standings"), QStringLiteral("--league L [--week W]"),
                  QStringLiteral("the teams in standings order with every figure the order uses"),
                  true, StandingsBatch});
}

} // namespace kvl
