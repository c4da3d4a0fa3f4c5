#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/league.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"
#include "scoring/points_calculator.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace kvl {
namespace {

// A league week as the calculation takes it; any int16 is passed on, since
// the calculation itself copes with weeks outside the season.
int16_t TakeWeekNumber(BatchContext& context, const QString& flag) {
    const std::optional<QString> text = context.TakeOption(flag);
    if (!text) {
        throw UsageError(QStringLiteral("%1 W is needed").arg(flag).toStdString());
    }
    bool ok = false;
    const int week = text->toInt(&ok);
    if (!ok || week < std::numeric_limits<int16_t>::min() ||
        week > std::numeric_limits<int16_t>::max()) {
        throw UsageError(QStringLiteral("%1 takes a league week number").arg(flag).toStdString());
    }
    return int16_t(week);
}

// "17" and "0017" both name record 17.
QString TakeRecordKey(BatchContext& context) {
    const std::optional<QString> key = context.TakeOption(QStringLiteral("--key"));
    if (!key) {
        throw UsageError("--key KEY is needed (a record key such as 0017)");
    }
    bool ok = false;
    const int number = key->toInt(&ok);
    if (!ok || number < FirstPlayerRecord || number > LastPlayerRecord) {
        throw UsageError("--key takes a record key from 0002 to 9999");
    }
    return RecordKeyText(number);
}

int Points(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const QString key = TakeRecordKey(context);
    const int16_t fromWeek = TakeWeekNumber(context, QStringLiteral("--from"));
    const int16_t toWeek = TakeWeekNumber(context, QStringLiteral("--to"));
    const QString extra = context.TakeOption(QStringLiteral("--extra")).value_or(QString());
    const bool wantLines = context.TakeFlag(QStringLiteral("--lines"));
    context.ExpectNoMoreArgs();

    Session& session = context.Sess;
    const QString leaguePath = LeagueFolderPath(session, folder);
    if (!QFileInfo(leaguePath + u'/' + QString::fromLatin1(TeamFileName)).isFile()) {
        context.Err << "kvlbatch: league " << folder << " has no team file\n";
        return ExitFailed;
    }
    const std::optional<LeagueOptions> options =
        ReadLeagueOptionsForDisplay(leaguePath, session.Errors());
    if (!options) {
        context.Err << "kvlbatch: the options of league " << folder << " could not be read\n";
        return ExitFailed;
    }
    if (!ReadSettings(session)) {
        return ExitFailed;
    }

    PlayerFile players(session);
    if (!QFile::exists(players.Path())) {
        context.Err << "kvlbatch: " << PlayerFileName
                    << " does not exist yet: run kvlbatch load-players first\n";
        return ExitFailed;
    }
    if (!players.OpenNFLFile()) {
        return ExitFailed;
    }
    players.Column = ColumnRecordKey;
    players.Key = key;
    if (players.PlayerAccess(ReadPlayer) != StatusDone) {
        context.Err << "kvlbatch: no player with key " << key << '\n';
        return ExitFailed;
    }

    PointsCalculator calculator(players, *options, session.Settings);
    calculator.DetailMode = wantLines ? QString::fromLatin1(WeeklyDetailMode) : QString();
    QString pointsText;
    calculator.CalculateFantasyPoints(fromWeek, toWeek, pointsText, extra);

    QJsonArray totals;
    for (const int32_t counter : calculator.StatTotals) {
        totals.append(counter);
    }
    QJsonArray lines;
    for (const QString& line : calculator.DetailLines) {
        lines.append(line);
    }
    context.PrintJson(QJsonObject{{QStringLiteral("points"), calculator.Points},
                                  {QStringLiteral("pointsText"), pointsText},
                                  {QStringLiteral("statTotals"), totals},
                                  {QStringLiteral("lines"), lines}});
    return ExitOk;
}

} // namespace

void AddScoringCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("points"),
                  QStringLiteral("--league L --key KEY --from W --to W [--extra N] [--lines]"),
                  QStringLiteral("fantasy points of one player over league weeks, by the "
                                 "league's scoring rules"),
                  true, Points});
}

} // namespace kvl
