#include "batch/batch_arguments.h"
#include "batch/batch_command.h"

#include "league/league.h"
#include "nfl/player_file.h"
#include "reports/web_export.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

int ExportWeb(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    PlayerFile players(context.Sess);
    if (!OpenPlayers(context, players)) {
        return ExitFailed;
    }
    League league(context.Sess);
    if (!OpenLeague(context, league, folder)) {
        return ExitFailed;
    }
    const Progress progress = context.MakeProgress(QStringLiteral("Export"));
    const WebExportResult result = ExportRostersCommand(league, players, &progress);
    if (!result.Ok) {
        return ExitFailed;
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("files"), QJsonArray::fromStringList(result.Files)}});
    return ExitOk;
}

} // namespace

void AddWebCommands(CommandRegistry& registry) {
    const QString summary =
        QStringLiteral("write the current week's lineup web pages of a league into its export "
                       "folder");
    registry.Add({QStringLiteral("export-web"), QStringLiteral("--league DATAnnn"), summary, true,
                  ExportWeb});
    registry.Add({QStringLiteral("export-rosters"), QStringLiteral("--league DATAnnn"),
                  summary + QStringLiteral(" (the same as export-web)"), true, ExportWeb});
}

} // namespace kvl
