#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"
#include "scoring/stats_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// The league the import counts as open: the one named; else the program's
// most recent league, as start-up would reopen it; else the first league of
// the program folder. None when the folder holds no league.
std::optional<QString> LeagueToOpen(BatchContext& context, const std::optional<QString>& named) {
    if (named) {
        return LeagueArgument(context, *named);
    }
    Session& session = context.Sess;
    const QList<RecentLeague>& recent = session.Settings.RecentLeagues;
    if (!recent.isEmpty() && IsLeagueFolderName(recent.front().Folder) &&
        QFileInfo::exists(QDir(LeagueFolderPath(session, recent.front().Folder))
                              .filePath(QString::fromLatin1(TeamFileName)))) {
        return recent.front().Folder;
    }
    FindAllLeagues(session);
    const std::vector<LeagueChoice> choices = LeagueChoices(session);
    if (choices.empty()) {
        return std::nullopt;
    }
    return choices.front().Folder;
}

QJsonObject AddedJson(const AddedPlayer& added) {
    return {{QStringLiteral("RecordKey"), RecordKeyText(added.RecordNumber)},
            {QStringLiteral("PlayerId"), added.PlayerId},
            {QStringLiteral("Position"), added.Position},
            {QStringLiteral("NflTeam"), added.NflTeam},
            {QStringLiteral("PlayerName"), added.PlayerName},
            {QStringLiteral("Text"), added.Text()}};
}

int ImportStatsCommand(BatchContext& context) {
    const bool clearWeek = context.TakeFlag(QStringLiteral("--clear-week"));
    const std::optional<QString> named = context.TakeOption(QStringLiteral("--league"));
    if (context.Args.size() != 1) {
        throw UsageError("import-stats needs the path of one CO file");
    }
    const QString coPath = context.Args.takeFirst();
    if (!QFileInfo(coPath).isFile()) {
        return Refused(context,
                       QStringLiteral("the statistics file %1 was not found")
                           .arg(QDir::toNativeSeparators(QFileInfo(coPath).absoluteFilePath())));
    }
    Session& session = context.Sess;
    if (!ReadSettings(session)) {
        return ExitFailed;
    }

    League league(session);
    if (const std::optional<QString> folder = LeagueToOpen(context, named)) {
        session.SelectedLeagueFolder = *folder;
        if (!league.OpenTeamFile() || !league.MemoryRecordsRead()) {
            context.Err << "kvlbatch: league " << *folder
                        << " could not be read; nothing changed\n";
            context.Err.flush();
            return ExitFailed;
        }
    }
    PlayerFile players(session);
    if (league.IsOpen() && !QFile::exists(players.Path())) {
        context.Err << "kvlbatch: " << PlayerFileName
                    << " does not exist yet: run kvlbatch load-players first\n";
        context.Err.flush();
        return ExitFailed;
    }
    if (!league.IsOpen()) {
        BeginStatsImport(session, nullptr);
        return ExitFailed;
    }
    const std::optional<StatsFileSet> files = CheckStatsImportFile(session, league, coPath);
    if (!files) {
        return ExitFailed;
    }
    if (!players.OpenNFLFile()) {
        return ExitFailed;
    }
    StatsImportOptions options;
    options.ClearWeek = clearWeek;
    options.IncludeDefensivePlayers = session.Settings.IncludeDefensivePlayers;
    Progress progress = context.MakeProgress(QStringLiteral("Importing"));
    const StatsImportResult result =
        ImportStats(session, players, &league, *files, options, progress);

    QJsonArray added;
    for (const AddedPlayer& player : result.AddedPlayers) {
        added.append(AddedJson(player));
    }
    context.PrintJson(QJsonObject{{QStringLiteral("Completed"), result.Completed},
                                  {QStringLiteral("League"), session.CurrentLeagueFolder},
                                  {QStringLiteral("Week"), files->Week},
                                  {QStringLiteral("SampleRun"), result.SampleRun},
                                  {QStringLiteral("PlayersUpdated"), result.Updated},
                                  {QStringLiteral("PlayersAdded"), result.Added},
                                  {QStringLiteral("Added"), added},
                                  {QStringLiteral("LeaguesMarked"), result.LeaguesMarked}});
    return result.Completed ? ExitOk : ExitFailed;
}

} // namespace

void AddImportCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("import-stats"),
                  QStringLiteral("PATH_TO_CO_FILE [--clear-week] [--league L]"),
                  QStringLiteral("read one NFL week's statistics files into NFLROSTR.DAT"), true,
                  ImportStatsCommand});
}

} // namespace kvl
