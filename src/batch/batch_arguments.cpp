/*
 * Helpers the batch commands share for reading arguments and opening data. Parsing helpers throw
 * UsageError on bad input. Refused prints a message and returns ExitFailed for refusals once
 * parsing is done. OpenLeague and OpenPlayers both call RefuseOtherSeason first, so no command
 * that opens data through them works on another season's files.
 */
#include "batch/batch_arguments.h"

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"

#include <QFile>
#include <QFileInfo>

namespace kvl {

bool ReadSettings(Session& session) {
    if (!EnsureSettingsFile(session)) {
        return false;
    }
    ReadIni(session);
    return true;
}

// Returns ExitFailed so a command can return Refused(...) directly. The message is flushed at
// once.
int Refused(BatchContext& context, const QString& why) {
    context.Err << "kvlbatch: " << why << '\n';
    context.Err.flush();
    return ExitFailed;
}

// Tried in order: a folder entry as given, then a number from 1 to 999 padded to three digits ("7"
// gives DATA007, "1000" throws), then a league name matched case-insensitively after trimming. A
// name must match exactly one league.
QString LeagueArgument(BatchContext& context, const QString& given) {
    const QString text = given.trimmed();
    if (IsLeagueFolderEntry(text)) {
        return text;
    }
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber) {
        if (number < 1 || number > 999) {
            throw UsageError(
                QStringLiteral("league number %1 is not from 1 to 999").arg(text).toStdString());
        }
        return QStringLiteral("DATA%1").arg(number, 3, 10, QChar(u'0'));
    }
    FindAllLeagues(context.Sess);
    QStringList named;
    for (const LeagueChoice& choice : LeagueChoices(context.Sess)) {
        if (choice.Name.trimmed().compare(text, Qt::CaseInsensitive) == 0) {
            named << choice.Folder.trimmed();
        }
    }
    if (named.size() == 1) {
        return named.front();
    }
    if (named.isEmpty()) {
        throw UsageError(QStringLiteral("no league is named \"%1\"; give its folder (DATA001), "
                                        "its number (1) or its name")
                             .arg(text)
                             .toStdString());
    }
    throw UsageError(QStringLiteral("several leagues are named \"%1\" (%2); give the folder")
                         .arg(text, named.join(QStringLiteral(", ")))
                         .toStdString());
}

// The data of another season is converted before anything changes it, as
// kvl does when it starts.
bool RefuseOtherSeason(BatchContext& context) {
    // True means this function refused and printed why, so the caller must stop. A settings file
    // that cannot be opened gives false and lets the caller go on.
    QFile file(context.Sess.ProgramPath(QString::fromLatin1(kSettingsFileName)));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The year is the element at index 35 after splitting on newlines, trimmed. A file with fewer
    // lines yields an empty string, which the message shows as (unknown).
    const QString year = QString::fromLatin1(file.readAll().split('\n').value(35)).trimmed();
    if (year == QLatin1String(kCurrentSeasonYear)) {
        return false;
    }
    Refused(context, QStringLiteral("the data in %1 belongs to the %2 season, not %3: run "
                                    "kvlbatch convert-data first")
                         .arg(context.Sess.ProgramFolder,
                              year.isEmpty() ? QStringLiteral("(unknown)") : year,
                              QLatin1String(kCurrentSeasonYear)));
    return true;
}

QString TakeLeague(BatchContext& context) {
    const std::optional<QString> league = context.TakeOption(QStringLiteral("--league"));
    if (!league) {
        throw UsageError("--league L is needed");
    }
    return LeagueArgument(context, *league);
}

StatSetting ParseStatSetting(const QString& setting) {
    // "Stat3=12" has eq 5, so mid(4, 1) is "3" and the result is {3, "12"}. "Stat=5" has eq 4 and
    // fails, as does text with no '=' or no Stat prefix. The value after '=' stays text and may be
    // empty.
    const qsizetype eq = setting.indexOf(u'=');
    bool ok = false;
    const int stat = eq > 4 && setting.startsWith(QStringLiteral("Stat"), Qt::CaseInsensitive)
                         ? setting.mid(4, eq - 4).toInt(&ok)
                         : 0;
    if (!ok || stat < 1 || stat > 10) {
        throw UsageError("--set takes StatN=V with N from 1 to 10");
    }
    return {stat, setting.mid(eq + 1)};
}

// A missing option gives nullopt, or throws when needed is true. A present option must parse and
// lie in low to high inclusive, so --team 0 with low 1 throws.
std::optional<int> TakeInt(BatchContext& context, const QString& flag, int low, int high,
                           bool needed) {
    const std::optional<QString> text = context.TakeOption(flag);
    if (!text) {
        if (needed) {
            throw UsageError(QStringLiteral("%1 is needed").arg(flag).toStdString());
        }
        return std::nullopt;
    }
    bool ok = false;
    const int value = text->toInt(&ok);
    if (!ok || value < low || value > high) {
        throw UsageError(QStringLiteral("%1 takes a number from %2 to %3")
                             .arg(flag)
                             .arg(low)
                             .arg(high)
                             .toStdString());
    }
    return value;
}

bool OpenLeague(BatchContext& context, League& league, const QString& folder) {
    if (RefuseOtherSeason(context)) {
        return false;
    }
    const QString path = LeagueFolderPath(context.Sess, folder);
    // The team file must exist before anything is read, so a missing league gets its own message.
    if (!QFileInfo(path + u'/' + QString::fromLatin1(TeamFileName)).isFile()) {
        Refused(context, QStringLiteral("league %1 has no team file").arg(folder));
        return false;
    }
    // OpenTeamFile takes no argument, so the folder reaches it only through this session field,
    // set before both reads.
    context.Sess.SelectedLeagueFolder = folder;
    if (!league.OpenTeamFile() || !league.MemoryRecordsRead()) {
        Refused(context,
                QStringLiteral("league %1 could not be read; nothing changed").arg(folder));
        return false;
    }
    return true;
}

bool OpenPlayers(BatchContext& context, PlayerFile& players) {
    // Settings must exist and belong to the current season before the ini is read. A missing
    // player file is refused with a pointer to load-players.
    if (!EnsureSettingsFile(context.Sess) || RefuseOtherSeason(context)) {
        return false;
    }
    ReadIni(context.Sess);
    if (!QFile::exists(players.Path())) {
        Refused(context, QStringLiteral("%1 does not exist yet: run kvlbatch load-players first")
                             .arg(QString::fromLatin1(PlayerFileName)));
        return false;
    }
    return players.OpenNFLFile();
}

} // namespace kvl
