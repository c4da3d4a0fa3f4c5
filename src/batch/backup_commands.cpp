/*
 * Batch commands that back up, restore and convert the program's data. Each command first prepares
 * the folder the way the running program has it: settings file, ini, league list, and the player
 * file when present. It then calls the shared backup, restore or conversion routine and prints the
 * outcome as JSON. Archive progress reaches the terminal bar through ArchiveProgress.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/backup_data.h"
#include "league/convert_data.h"
#include "league/league.h"
#include "nfl/player_file.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// The archive's bytes drawn on the terminal's progress bar.
BackupProgressFn ArchiveProgress(const Progress& bar) {
    // Always returns true, so the progress callback never asks the archive work to stop.
    return [&bar](const ZipProgress& p) {
        bar.Report(p.Done, p.Total, p.File);
        return true;
    };
}

// Settings read and the player file open where there is one, as the program
// has them while it runs.
void PrepareFolder(BatchContext& context, PlayerFile& players) {
    EnsureSettingsFile(context.Sess);
    ReadIni(context.Sess);
    FindAllLeagues(context.Sess);
    // Without a player file nothing is opened and the command goes on. The result of OpenNFLFile
    // is not checked.
    if (QFileInfo::exists(players.Path())) {
        players.OpenNFLFile();
    }
}

int Backup(BatchContext& context) {
    const std::optional<QString> out = context.TakeOption(QStringLiteral("--out"));
    context.ExpectNoMoreArgs();
    // An empty --out counts as missing.
    if (!out || out->isEmpty()) {
        throw UsageError("--out FILE is needed");
    }
    // The path is made absolute before it is normalised, so the overwrite check and the printed
    // archive use the same full path.
    const QString path = NormaliseBackupPath(QFileInfo(*out).absoluteFilePath());
    PlayerFile players(context.Sess);
    League league(context.Sess);
    PrepareFolder(context, players);
    // An existing archive is replaced only on Yes. On No the command fails without touching the
    // file.
    if (QFileInfo::exists(path) &&
        !context.Sess.Prompts().Confirm(
            QStringLiteral("Previous backup file is present. Overwrite existing file?"),
            QStringLiteral("Previous Backup File"), true)) {
        return ExitFailed;
    }
    const Progress bar = context.MakeProgress(QStringLiteral("Backup"));
    const BackupOutcome outcome =
        BackupData(context.Sess, {&league, &players}, path, ArchiveProgress(bar));
    if (!outcome.Done) {
        return ExitFailed;
    }
    context.PrintJson(QJsonObject{{QStringLiteral("archive"), path},
                                  {QStringLiteral("entries"), outcome.Entries},
                                  {QStringLiteral("bytes"), outcome.Bytes}});
    return ExitOk;
}

int Restore(BatchContext& context) {
    // Exactly one positional argument, the archive, is allowed. takeFirst also removes it from the
    // argument list.
    if (context.Args.size() != 1) {
        throw UsageError("one archive is needed");
    }
    const QString path = QFileInfo(context.Args.takeFirst()).absoluteFilePath();
    PlayerFile players(context.Sess);
    League league(context.Sess);
    PrepareFolder(context, players);
    const Progress bar = context.MakeProgress(QStringLiteral("Restore"));
    const RestoreOutcome outcome =
        RestoreData(context.Sess, {&league, &players}, path, ArchiveProgress(bar));
    if (!outcome.Restored) {
        return ExitFailed;
    }
    // The entries the restore left out are listed with their reasons; the command still succeeds.
    QJsonArray skipped;
    for (const SkippedEntry& s : outcome.Skipped) {
        skipped.append(
            QJsonObject{{QStringLiteral("name"), s.Name}, {QStringLiteral("reason"), s.Reason}});
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("restored"), QJsonArray::fromStringList(outcome.Entries)},
                    {QStringLiteral("skipped"), skipped},
                    {QStringLiteral("priorSeason"), outcome.PriorSeason},
                    {QStringLiteral("converted"), outcome.Converted}});
    return ExitOk;
}

// This command does not go through OpenLeague or OpenPlayers, since those refuse another season's
// data, which is what it converts.
int ConvertDataCommand(BatchContext& context) {
    context.ExpectNoMoreArgs();
    PlayerFile players(context.Sess);
    PrepareFolder(context, players);
    const QString before = context.Sess.Settings.SeasonYear.trimmed();
    // needed records whether the stored year differed before the attempt. converted is true only
    // then, yet the conversion call runs either way.
    const bool needed = before != QLatin1String(kCurrentSeasonYear);
    if (!ConvertToCurrentSeason(context.Sess, &players)) {
        // The year is read again after the attempt, so the message shows the season the data was
        // left in.
        return Refused(context, QStringLiteral("the data still belongs to the %1 season")
                                    .arg(context.Sess.Settings.SeasonYear.trimmed()));
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("converted"), needed},
                    {QStringLiteral("from"), before},
                    {QStringLiteral("seasonYear"), context.Sess.Settings.SeasonYear}});
    return ExitOk;
}

} // namespace

void AddBackupCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("backup"), QStringLiteral("--out FILE"),
                  QStringLiteral("back every league and the program's files up into a ZIP archive"),
                  true, Backup});
    registry.Add({QStringLiteral("restore"), QStringLiteral("FILE"),
                  QStringLiteral("replace the data by a backup archive's (a previous season's is "
                                 "converted)"),
                  true, Restore});
    registry.Add({QStringLiteral("convert-data"),
                  {},
                  QStringLiteral("convert a previous season's data to the current season"),
                  true,
                  ConvertDataCommand});
}

} // namespace kvl
