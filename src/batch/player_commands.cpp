/*
 * Implements the batch commands that add, edit and delete one NFL player record, using the entry
 * rules of the player maintenance screen. The options are first collected into a PlayerChanges, in
 * which an empty field means leave it alone, and checked for usage errors. The player file is then
 * opened and a record built or read. The player fields are applied, then one week's boxes, and the
 * record is saved through SavePlayer only when it differs from what was read. Refusals are shown
 * through the session prompter with the screen's titles and fail the command. On success the
 * record is read back from the file and printed as JSON; deletion first checks an optional league
 * and asks for confirmation.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "scoring/player_maintenance.h"
#include "scoring/stat_boxes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

const QString kDetailUsage = QStringLiteral(
    "[--id ID] [--name NAME] [--team CODE] [--position POS] [--salary AMOUNT] [--ir [0|1]] "
    "[--week W [--set StatN=V ...] [--misc N] [--played [0|1]] [--plays R012,XT5,...]]");

// What the command line asks to change; absent fields stay as they are.
struct PlayerChanges {
    std::optional<QString> Id;
    std::optional<QString> Name;
    std::optional<QString> Team;
    std::optional<QString> Position;
    std::optional<QString> Salary;
    std::optional<bool> InjuredReserve;
    std::optional<int> Week;
    // Each "StatN=V" is kept as typed and is parsed only when it is applied, in the order given.
    QStringList Sets;
    std::optional<QString> Misc;
    std::optional<bool> Played;
    std::optional<QString> Plays;
};

// "--flag" alone means on; "--flag 0" / "--flag 1" (or no/yes) say which.
std::optional<bool> TakeSwitch(BatchContext& context, const QString& flag) {
    // Only the first occurrence of the flag is taken. The next argument is consumed only if it is
    // one of the known words, matched without case; for example "--ir 0" gives false and "--ir -1"
    // gives true. "--ir --week 3" gives true and leaves "--week" in place.
    const qsizetype at = context.Args.indexOf(flag);
    if (at < 0) {
        return std::nullopt;
    }
    context.Args.removeAt(at);
    if (at < context.Args.size()) {
        const QString value = context.Args[at].toLower();
        const QStringList on{QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("yes"),
                             QStringLiteral("on"), QStringLiteral("true")};
        const QStringList off{QStringLiteral("0"), QStringLiteral("no"), QStringLiteral("off"),
                              QStringLiteral("false")};
        if (on.contains(value) || off.contains(value)) {
            context.Args.removeAt(at);
            return on.contains(value);
        }
    }
    return true;
}

PlayerChanges TakeChanges(BatchContext& context) {
    PlayerChanges c;
    c.Id = context.TakeOption(QStringLiteral("--id"));
    c.Name = context.TakeOption(QStringLiteral("--name"));
    c.Team = context.TakeOption(QStringLiteral("--team"));
    c.Position = context.TakeOption(QStringLiteral("--position"));
    c.Salary = context.TakeOption(QStringLiteral("--salary"));
    c.InjuredReserve = TakeSwitch(context, QStringLiteral("--ir"));
    // The week is bounded to 1 to PlayerWeeks.
    c.Week = TakeInt(context, QStringLiteral("--week"), 1, PlayerWeeks, false);
    while (const std::optional<QString> set = context.TakeOption(QStringLiteral("--set"))) {
        c.Sets << *set;
    }
    c.Misc = context.TakeOption(QStringLiteral("--misc"));
    c.Played = TakeSwitch(context, QStringLiteral("--played"));
    c.Plays = context.TakeOption(QStringLiteral("--plays"));
    // Week fields without a week are rejected before any file is opened.
    if (!c.Week && (!c.Sets.isEmpty() || c.Misc || c.Played || c.Plays)) {
        throw UsageError("--set, --misc, --played and --plays need --week W (an NFL week)");
    }
    // Team and position are only checked here; the record itself changes later, in ApplyChanges.
    if (c.Team && FindNflTeam(c.Team->trimmed().toUpper()) < 0) {
        throw UsageError("--team takes an NFL team code (FA for a free agent)");
    }
    if (c.Position && !IsPlayerPosition(c.Position->trimmed().toUpper())) {
        throw UsageError("--position takes QB, RB, WR, TE, K, DL, DB or LB");
    }
    return c;
}

// Shows a refusal the way the screen would; the command then fails.
int Refuse(BatchContext& context, const Refusal& refusal) {
    // An empty refusal title falls back to the session's MessageTitle, which the commands set to
    // the players title before applying changes.
    context.Sess.Prompts().Show(refusal.Text,
                                refusal.Title.isEmpty() ? context.Sess.MessageTitle : refusal.Title,
                                refusal.Icon);
    return ExitFailed;
}

// One "StatN=V" into the week, by the box of the player's frame that holds
// StatN. Empty when it was stored; otherwise the exit status.
std::optional<int> ApplySet(BatchContext& context, PlayerRecord& record, int week,
                            const QString& set) {
    // For example "Stat4=won" gives stat 4 and the value "won".
    const auto [stat, value] = ParseStatSetting(set);
    const StatFrame frame = StatFrameOf(record.Position);
    // For a team offense Stat4 skips the box rules: " Won " and "2" both give 2, and any other
    // value is a usage error.
    if (frame == StatFrame::TeamOffense && stat == 4) {
        // The coach's result: won 2, tied 1, lost 0.
        const QString v = value.trimmed().toLower();
        const int result = v == u"won" || v == u"2"    ? 2
                           : v == u"tied" || v == u"1" ? 1
                           : v == u"lost" || v == u"0" ? 0
                                                       : -1;
        if (result < 0) {
            throw UsageError("Stat4 of a team offense takes won (2), tied (1) or lost (0)");
        }
        record.Week(week).Stat(4) = int16_t(result);
        return std::nullopt;
    }
    // Every other statistic goes through the box its frame shows for it; a statistic with no box
    // in that frame is a usage error, not a refusal.
    const StatBox* box = MaintenanceBox(frame, stat);
    if (!box) {
        throw UsageError(QStringLiteral("Stat%1 has no box for position %2")
                             .arg(stat)
                             .arg(record.Position.trimmed())
                             .toStdString());
    }
    const BoxEntry entry = EnterStatBox(*box, value);
    // A message with an accepted value is shown as a warning and the value is still stored; a
    // message with a rejected value is shown as information and the command fails.
    if (!entry.Message.isEmpty()) {
        context.Sess.Prompts().Show(entry.Message, entry.Title,
                                    entry.Accepted ? MessageIcon::Warning
                                                   : MessageIcon::Information);
    }
    if (!entry.Accepted) {
        return ExitFailed;
    }
    record.Week(week).Stat(stat) = entry.Value;
    return std::nullopt;
}

// The week's boxes: statistics, misc points, played, scoring plays.
std::optional<int> ApplyWeek(BatchContext& context, PlayerRecord& record, const PlayerChanges& c) {
    // Callers only get here when a week was given.
    const int week = *c.Week;
    // Sets apply in order and the first failure stops the command; earlier changes exist only in
    // memory, because the command returns before anything is saved.
    for (const QString& set : c.Sets) {
        if (const std::optional<int> failed = ApplySet(context, record, week, set)) {
            return failed;
        }
    }
    if (c.Misc) {
        const BoxEntry misc = EnterNumberBox(*c.Misc, MiscBoxRule);
        if (!misc.Accepted) {
            context.Sess.Prompts().Show(misc.Message, misc.Title);
            return ExitFailed;
        }
        record.Week(week).Misc = misc.Value;
    }
    if (c.Played) {
        // On is stored as -1 and off as 0, the same as for injured reserve.
        record.Week(week).Played = *c.Played ? -1 : 0;
    }
    if (c.Plays) {
        // For example "R012,XT5" gives two plays; more than ScoringPlayCount pieces is a usage
        // error.
        const QStringList typed = c.Plays->split(u',', Qt::SkipEmptyParts);
        if (typed.size() > ScoringPlayCount) {
            throw UsageError("--plays takes at most ten plays");
        }
        // The field starts as all blanks, ScoringPlayCount slots of ScoringPlayWidth each.
        // Accepted plays fill slots from 0 upward, so a play that normalises to empty takes no
        // slot and later plays move up.
        QString plays(ScoringPlayCount * ScoringPlayWidth, u' ');
        int place = 0;
        for (const QString& text : typed) {
            const PlayEntry play = NormaliseScoringPlay(text, PlayRules::Maintenance);
            if (!play.Accepted) {
                context.Sess.Prompts().Show(play.Message, context.Sess.MessageTitle,
                                            MessageIcon::Information);
                return ExitFailed;
            }
            if (!play.Play.isEmpty()) {
                plays = PutScoringPlay(plays, place++, play.Play);
            }
        }
        // The whole field is replaced, so plays that are not retyped are cleared, and an empty
        // --plays clears them all.
        record.Week(week).ScoringPlays = plays;
    }
    return std::nullopt;
}

// The player frame's boxes, then the week's; empty when all were taken.
std::optional<int> ApplyChanges(BatchContext& context, PlayerFile& players, PlayerRecord& record,
                                const PlayerChanges& c, bool unit) {
    // Only a unit's id, team and position are locked; its name, salary, reserve and week fields
    // can still change.
    if (unit && (c.Id || c.Team || c.Position)) {
        return Refused(context, QStringLiteral("the id, team and position of a team unit can "
                                               "not be changed"));
    }
    if (c.Id) {
        // The typed id is checked together with the file and the record's own current id and key.
        const IdEntry id = EnterPlayerId(players, *c.Id, record.PlayerId, record.RecordKey);
        if (id.Refused) {
            return Refuse(context, *id.Refused);
        }
        record.PlayerId = Fixed(id.Id, 5);
    }
    if (c.Name) {
        record.PlayerName = Fixed(c.Name->trimmed(), 20);
    }
    if (c.Team) {
        // The team is stored as the table's code for the index found, not as the text typed.
        record.NflTeam = NflTeamCode(FindNflTeam(c.Team->trimmed().toUpper()));
    }
    if (c.Position) {
        record.Position = Fixed(c.Position->trimmed().toUpper(), 2);
    }
    if (c.Salary) {
        // A salary that does not parse is refused with the screen's illegal-salary message and
        // title.
        const std::optional<int32_t> salary = ParseSalary(*c.Salary);
        if (!salary) {
            return Refuse(context, Refusal{QString::fromLatin1(IllegalSalaryMessage),
                                           QString::fromLatin1(IllegalSalaryTitle)});
        }
        record.Salary = *salary;
    }
    if (c.InjuredReserve) {
        record.InjuredReserve = *c.InjuredReserve ? -1 : 0;
    }
    // Week boxes come after the player fields, so a position changed in the same command decides
    // which stat frame ApplySet uses.
    if (c.Week) {
        return ApplyWeek(context, record, c);
    }
    return std::nullopt;
}

// Text fields are trimmed and the salary is formatted by SalaryText; the week's statistics are
// added only when a week was given.
QJsonObject SavedJson(const PlayerRecord& record, const std::optional<int>& week, bool saved) {
    QJsonObject json{{QStringLiteral("Saved"), saved},
                     {QStringLiteral("RecordKey"), record.RecordKey},
                     {QStringLiteral("PlayerId"), record.PlayerId.trimmed()},
                     {QStringLiteral("PlayerName"), record.PlayerName.trimmed()},
                     {QStringLiteral("NflTeam"), record.NflTeam},
                     {QStringLiteral("Position"), record.Position},
                     {QStringLiteral("Salary"), SalaryText(record.Salary)},
                     {QStringLiteral("InjuredReserve"), record.InjuredReserve != 0}};
    if (week) {
        const WeekStats& stats = record.Week(*week);
        QJsonObject w{{QStringLiteral("Week"), *week},
                      {QStringLiteral("Misc"), stats.Misc},
                      {QStringLiteral("Played"), stats.Played},
                      {QStringLiteral("ScoringPlays"), stats.ScoringPlays}};
        for (int n = 1; n <= 10; ++n) {
            w.insert(QStringLiteral("Stat%1").arg(n), stats.Stat(n));
        }
        json.insert(QStringLiteral("Stats"), w);
    }
    return json;
}

int SaveAndPrint(BatchContext& context, PlayerFile& players, const PlayerRecord& record,
                 const std::optional<PlayerRecord>& before, const std::optional<int>& week) {
    // An edit that changes nothing writes nothing, prints Saved false and still exits ok; a new
    // player has no earlier record and is always saved.
    if (before && *before == record) {
        // Nothing changed: nothing to write.
        context.PrintJson(SavedJson(record, week, false));
        return ExitOk;
    }
    const SaveResult result = SavePlayer(context.Sess, players, record, before);
    if (!result.Saved) {
        return result.Refused ? Refuse(context, *result.Refused) : ExitFailed;
    }
    // The record is printed as read back under the key SavePlayer returns, so a new player shows
    // its assigned key; if that read fails the in-memory record is printed.
    const std::optional<PlayerRecord> saved = players.ReadPlayerByKey(result.RecordKey.toInt());
    context.PrintJson(SavedJson(saved.value_or(record), week, true));
    return ExitOk;
}

int KeyArgument(BatchContext& context, const char* command) {
    // The key must come first; a leading dash means an option came before it.
    if (context.Args.isEmpty() || context.Args.first().startsWith(u'-')) {
        throw UsageError(QStringLiteral("%1 needs a player KEY (a record key such as 0017)")
                             .arg(QString::fromLatin1(command))
                             .toStdString());
    }
    bool ok = false;
    const int key = context.Args.takeFirst().trimmed().toInt(&ok);
    // For example "0017" and "17" both give 17; anything outside FirstPlayerRecord to
    // LastPlayerRecord is refused.
    if (!ok || key < FirstPlayerRecord || key > LastPlayerRecord) {
        throw UsageError("a player KEY is a record key from 0002 to 9999");
    }
    return key;
}

int AddPlayerCommand(BatchContext& context) {
    const PlayerChanges changes = TakeChanges(context);
    context.ExpectNoMoreArgs();
    PlayerFile players(context.Sess);
    if (!OpenPlayers(context, players)) {
        return ExitFailed;
    }
    context.Sess.MessageTitle = QString::fromLatin1(PlayersTitle);
    // A new record is never treated as a unit, so id, team and position may all be given.
    PlayerRecord record = NewPlayerRecord(0, false);
    if (const std::optional<int> failed = ApplyChanges(context, players, record, changes, false)) {
        return *failed;
    }
    return SaveAndPrint(context, players, record, std::nullopt, changes.Week);
}

int EditPlayerCommand(BatchContext& context) {
    const int key = KeyArgument(context, "edit-player");
    const PlayerChanges changes = TakeChanges(context);
    context.ExpectNoMoreArgs();
    PlayerFile players(context.Sess);
    if (!OpenPlayers(context, players)) {
        return ExitFailed;
    }
    context.Sess.MessageTitle = QString::fromLatin1(PlayersTitle);
    const std::optional<PlayerRecord> before = players.ReadPlayerByKey(key);
    if (!before) {
        return Refused(context, QStringLiteral("no player with key %1").arg(RecordKeyText(key)));
    }
    PlayerRecord record = *before;
    // Whether the record is a unit is judged from the record as read, before any change.
    const bool unit = IsTeamUnit(record.PlayerId, record.Position);
    if (const std::optional<int> failed = ApplyChanges(context, players, record, changes, unit)) {
        return *failed;
    }
    // This check comes after the changes, so a --position given in the same command can repair a
    // stored position the screen does not offer.
    if (!unit && !IsPlayerPosition(record.Position)) {
        return Refused(context, QStringLiteral("player %1 has no position the screen offers; give "
                                               "--position")
                                    .arg(RecordKeyText(key)));
    }
    return SaveAndPrint(context, players, record, before, changes.Week);
}

int DeletePlayerCommand(BatchContext& context) {
    const int key = KeyArgument(context, "delete-player");
    const std::optional<QString> leagueArg = context.TakeOption(QStringLiteral("--league"));
    context.ExpectNoMoreArgs();
    // Without --league no league is opened and CheckDelete receives null.
    const QString folder = leagueArg ? LeagueArgument(context, *leagueArg) : QString();
    PlayerFile players(context.Sess);
    if (!OpenPlayers(context, players)) {
        return ExitFailed;
    }
    League league(context.Sess);
    if (leagueArg && !OpenLeague(context, league, folder)) {
        return ExitFailed;
    }
    context.Sess.MessageTitle = QString::fromLatin1(PlayersTitle);
    const int entry = players.EntryOfRecord(key);
    if (entry < 0) {
        return Refused(context, QStringLiteral("no player with key %1").arg(RecordKeyText(key)));
    }
    // The entry is copied, so its name is still at hand for the output after the record is
    // deleted.
    const PlayerIndexEntry found = players.PlayerIndex()[std::size_t(entry)];
    if (const std::optional<Refusal> refusal = CheckDelete(leagueArg ? &league : nullptr, found)) {
        return Refuse(context, *refusal);
    }
    // Declining the question is reported as a refusal and deletes nothing.
    if (!context.Sess.Prompts().Confirm(DeleteQuestion(found.PlayerName),
                                        QString::fromLatin1(DeletePlayerTitle))) {
        return Refused(context, QStringLiteral("the player was not deleted"));
    }
    if (const std::optional<Refusal> failed =
            DeletePlayerRecord(context.Sess, players, found.RecordKey)) {
        return Refuse(context, *failed);
    }
    context.PrintJson(QJsonObject{{QStringLiteral("Deleted"), RecordKeyText(key)},
                                  {QStringLiteral("PlayerName"), found.PlayerName.trimmed()}});
    return ExitOk;
}

} // namespace

void AddPlayerCommands(CommandRegistry& registry) {
    // add-player and edit-player share the same detail options; edit-player only puts the KEY in
    // front.
    registry.Add({QStringLiteral("add-player"), kDetailUsage,
                  QStringLiteral("add an NFL player (QB of the first team unless told), with "
                                 "his team's unit re-totalled"),
                  true, AddPlayerCommand});
    registry.Add({QStringLiteral("edit-player"), QStringLiteral("KEY ") + kDetailUsage,
                  QStringLiteral("change an NFL player or unit and one NFL week's statistics; "
                                 "the player's old and new units are re-totalled"),
                  true, EditPlayerCommand});
    registry.Add({QStringLiteral("delete-player"), QStringLiteral("KEY [--league L]"),
                  QStringLiteral("delete an NFL player that no roster of league L has used "
                                 "up to its current week (asks first)"),
                  true, DeletePlayerCommand});
}

} // namespace kvl
