/*
 * Provides three commands that bring one NFL week's statistics into a league. import-stats reads
 * an existing CO file set; convert-open-stats writes the four statistics files from open
 * play-by-play CSV into a chosen folder; import-open-stats converts into a temporary folder and
 * imports from there. Both imports go through RunImport, which opens the league, checks the player
 * file, validates the file set, runs ImportStats and prints one JSON object. Failures end with
 * ExitFailed, and bad arguments throw UsageError.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"
#include "scoring/open_stats_converter.h"
#include "scoring/stats_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace kvl {
namespace {

// The league the import counts as open: the one named; else the program's
// most recent league, as start-up would reopen it; else the first league of
// the program folder. None when the folder holds no league.
std::optional<QString> LeagueToOpen(BatchContext& context, const std::optional<QString>& named) {
    // A named league is resolved by LeagueArgument alone, without the recent-league or
    // first-league fallbacks.
    if (named) {
        return LeagueArgument(context, *named);
    }
    Session& session = context.Sess;
    const QList<RecentLeague>& recent = session.Settings.RecentLeagues;
    // The most recent league is used only when its folder name is valid and its team file still
    // exists, so a deleted league falls through to the folder scan.
    if (!recent.isEmpty() && IsLeagueFolderName(recent.front().Folder) &&
        QFileInfo::exists(QDir(LeagueFolderPath(session, recent.front().Folder))
                              .filePath(QString::fromLatin1(TeamFileName)))) {
        return recent.front().Folder;
    }
    // The program folder is scanned before the choices are taken, and the first choice wins.
    FindAllLeagues(session);
    const std::vector<LeagueChoice> choices = LeagueChoices(session);
    if (choices.empty()) {
        return std::nullopt;
    }
    return choices.front().Folder;
}

QJsonObject AddedJson(const AddedPlayer& added) {
    // RecordKey is the record number as text from RecordKeyText; Text is the added player's own
    // summary line.
    return {{QStringLiteral("RecordKey"), RecordKeyText(added.RecordNumber)},
            {QStringLiteral("PlayerId"), added.PlayerId},
            {QStringLiteral("Position"), added.Position},
            {QStringLiteral("NflTeam"), added.NflTeam},
            {QStringLiteral("PlayerName"), added.PlayerName},
            {QStringLiteral("Text"), added.Text()}};
}

// The import of one week's files, with its checks and questions, into the
// league the command names (or the one start-up would open).
int RunImport(BatchContext& context, const QString& coPath, bool clearWeek,
              const std::optional<QString>& named, const QJsonObject& extra = {}) {
    Session& session = context.Sess;

    // When LeagueToOpen finds no folder, the League is never opened, and the IsOpen checks below
    // handle that case.
    League league(session);
    if (const std::optional<QString> folder = LeagueToOpen(context, named)) {
        // The folder is set on the session before OpenTeamFile is called, which receives no folder
        // of its own.
        session.SelectedLeagueFolder = *folder;
        if (!league.OpenTeamFile() || !league.MemoryRecordsRead()) {
            context.Err << "kvlbatch: league " << *folder
                        << " could not be read; nothing changed\n";
            context.Err.flush();
            return ExitFailed;
        }
    }
    PlayerFile players(session);
    // The player file is checked only when a league is open; without a league the command fails
    // just below.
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
    // With no file set returned, the command fails without printing any JSON.
    const std::optional<StatsFileSet> files = CheckStatsImportFile(session, league, coPath);
    if (!files) {
        return ExitFailed;
    }
    if (!players.OpenNFLFile()) {
        return ExitFailed;
    }
    StatsImportOptions options;
    options.ClearWeek = clearWeek;
    // This option comes from the settings read before RunImport, not from the command line.
    options.IncludeDefensivePlayers = session.Settings.IncludeDefensivePlayers;
    Progress progress = context.MakeProgress(QStringLiteral("Importing"));
    const StatsImportResult result =
        ImportStats(session, players, &league, *files, options, progress);

    QJsonArray added;
    for (const AddedPlayer& player : result.AddedPlayers) {
        added.append(AddedJson(player));
    }
    // League reports session.CurrentLeagueFolder, not the folder chosen above.
    QJsonObject json{{QStringLiteral("Completed"), result.Completed},
                     {QStringLiteral("League"), session.CurrentLeagueFolder},
                     {QStringLiteral("Week"), files->Week},
                     {QStringLiteral("SampleRun"), result.SampleRun},
                     {QStringLiteral("PlayersUpdated"), result.Updated},
                     {QStringLiteral("PlayersAdded"), result.Added},
                     {QStringLiteral("Added"), added},
                     {QStringLiteral("LeaguesMarked"), result.LeaguesMarked}};
    // Extra keys are inserted last, so one with a standard key's name would replace it;
    // import-open-stats adds Converted this way.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        json.insert(it.key(), it.value());
    }
    context.PrintJson(json);
    // The JSON is printed even for an incomplete import, which still exits with ExitFailed.
    return result.Completed ? ExitOk : ExitFailed;
}

int ImportStatsCommand(BatchContext& context) {
    const bool clearWeek = context.TakeFlag(QStringLiteral("--clear-week"));
    const std::optional<QString> named = context.TakeOption(QStringLiteral("--league"));
    // After --clear-week and --league are taken, exactly one argument, the CO path, must remain.
    if (context.Args.size() != 1) {
        throw UsageError("import-stats needs the path of one CO file");
    }
    const QString coPath = context.Args.takeFirst();
    // A missing file counts as a refusal, not a usage error, and is checked before the settings
    // are read; the message shows the absolute native path.
    if (!QFileInfo(coPath).isFile()) {
        return Refused(context,
                       QStringLiteral("the statistics file %1 was not found")
                           .arg(QDir::toNativeSeparators(QFileInfo(coPath).absoluteFilePath())));
    }
    if (!ReadSettings(context.Sess)) {
        return ExitFailed;
    }
    return RunImport(context, coPath, clearWeek, named);
}

// --pbp, --players, --rosters and --week, all needed.
OpenStatsSources TakeOpenSources(BatchContext& context) {
    OpenStatsSources sources;
    // Each file option is required; a missing one throws a UsageError that names its flag, e.g.
    // "--pbp FILE is needed".
    const auto path = [&](const char* flag) {
        const std::optional<QString> value = context.TakeOption(QString::fromLatin1(flag));
        if (!value) {
            throw UsageError(std::string(flag) + " FILE is needed");
        }
        return *value;
    };
    sources.PlayByPlay = path("--pbp");
    sources.PlayerStats = path("--players");
    sources.Rosters = path("--rosters");
    // The week is read through TakeInt with the range 1 to NflMaxWeek.
    sources.Week = *TakeInt(context, QStringLiteral("--week"), 1, NflMaxWeek, true);
    return sources;
}

// Converts into `folder`; the failed status (with the message) when it
// cannot.
std::optional<OpenStatsResult> Convert(BatchContext& context, const OpenStatsSources& sources,
                                       const QString& folder) {
    Session& session = context.Sess;
    if (!ReadSettings(session)) {
        return std::nullopt;
    }
    // Stays empty when no player file exists yet, so a first conversion avoids no identifiers.
    QSet<int> taken;
    PlayerFile players(session);
    if (QFile::exists(players.Path())) {
        if (!players.OpenNFLFile()) {
            return std::nullopt;
        }
        taken = NumericPlayerIds(players);
        // The file is closed once its identifiers are read; RunImport later opens its own
        // PlayerFile.
        players.Close();
    }
    OpenStatsResult result = ConvertOpenStats(
        sources, folder, session.ProgramPath(QString::fromLatin1(OpenStatsIdFileName)), taken);
    if (!result.Ok) {
        // Refused prints the converter's message, and its status is dropped because std::nullopt
        // already tells callers to return ExitFailed.
        Refused(context, result.Message);
        return std::nullopt;
    }
    return result;
}

QJsonObject ConversionJson(const OpenStatsResult& result, bool withPaths) {
    QJsonArray files;
    // The files come in the fixed order CO, CT, CD, CS, each paired with its line count.
    const std::pair<QString, int> written[] = {{result.Files.Co, result.OffenseLines},
                                               {result.Files.Ct, result.TeamLines},
                                               {result.Files.Cd, result.DefenseLines},
                                               {result.Files.Cs, result.ReturnLines}};
    for (const auto& [path, lines] : written) {
        QJsonObject file{{QStringLiteral("Name"), QFileInfo(path).fileName()},
                         {QStringLiteral("Lines"), lines}};
        // import-open-stats leaves the paths out, since its files lie in a temporary folder that
        // is removed when the command ends.
        if (withPaths) {
            file.insert(QStringLiteral("Path"), QDir::toNativeSeparators(path));
        }
        files.append(file);
    }
    return {{QStringLiteral("Season"), result.Season},
            {QStringLiteral("Week"), result.Files.Week},
            {QStringLiteral("Files"), files},
            {QStringLiteral("NewIdentifiers"), result.NewIdentifiers}};
}

int ConvertOpenStatsCommand(BatchContext& context) {
    const OpenStatsSources sources = TakeOpenSources(context);
    const std::optional<QString> out = context.TakeOption(QStringLiteral("--out"));
    if (!out) {
        throw UsageError("--out DIR is needed");
    }
    // --out is taken before this check, so any argument still left over is a usage error.
    context.ExpectNoMoreArgs();
    const std::optional<OpenStatsResult> result = Convert(context, sources, *out);
    if (!result) {
        return ExitFailed;
    }
    context.PrintJson(ConversionJson(*result, true));
    return ExitOk;
}

int ImportOpenStatsCommand(BatchContext& context) {
    const bool clearWeek = context.TakeFlag(QStringLiteral("--clear-week"));
    const std::optional<QString> named = context.TakeOption(QStringLiteral("--league"));
    const OpenStatsSources sources = TakeOpenSources(context);
    context.ExpectNoMoreArgs();
    // The QTemporaryDir lives until this function returns, so the converted files last through
    // RunImport and are removed afterwards.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return Refused(context,
                       QStringLiteral("no temporary folder: %1").arg(folder.errorString()));
    }
    const std::optional<OpenStatsResult> converted = Convert(context, sources, folder.path());
    if (!converted) {
        return ExitFailed;
    }
    // RunImport reads the converted CO file, and the conversion summary is added to its JSON under
    // Converted.
    return RunImport(context, converted->Files.Co, clearWeek, named,
                     {{QStringLiteral("Converted"), ConversionJson(*converted, false)}});
}

} // namespace

void AddImportCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("import-stats"),
                  QStringLiteral("PATH_TO_CO_FILE [--clear-week] [--league L]"),
                  QStringLiteral("read one NFL week's statistics files into NFLROSTR.DAT"), true,
                  ImportStatsCommand});
    registry.Add({QStringLiteral("convert-open-stats"),
                  QStringLiteral("--pbp FILE --players FILE --rosters FILE --week W --out DIR"),
                  QStringLiteral("write one NFL week's four statistics files from the open "
                                 "play-by-play data (CSV)"),
                  true, ConvertOpenStatsCommand});
    registry.Add({QStringLiteral("import-open-stats"),
                  QStringLiteral("--pbp FILE --players FILE --rosters FILE --week W "
                                 "[--clear-week] [--league L]"),
                  QStringLiteral("convert one NFL week of the open play-by-play data (CSV) and "
                                 "import it into NFLROSTR.DAT"),
                  true, ImportOpenStatsCommand});
}

} // namespace kvl
