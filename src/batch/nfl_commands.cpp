/*
 * Implements the batch commands for the NFL player file and the NFL tables. These commands load or
 * refresh the roster file from its source files, reset or export weeks of statistics, and set a
 * team's bye week; they can also dump player records and the tables as JSON. The commands that
 * work on the player file build an NflRun. It is a separate session whose prompter answers the
 * "cancel?" question that follows an empty position code with Yes, so no command loops waiting for
 * input. Each command checks its arguments first, then opens the file or reads settings, runs the
 * shared routine with a progress reporter and prints a JSON summary whose success flag decides the
 * exit status.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "nfl/master_roster.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// These are compared as whole strings against the question asked, so any difference in wording
// means the question is passed on instead of answered.
const QString kCancelLoad =
    QStringLiteral("No position entered - do you wish to cancel the load process?");
const QString kCancelRefresh =
    QStringLiteral("No position entered - do you wish to cancel the refresh process?");

// The command line cannot type a position code: its input box always comes
// back empty, so the question that follows is answered Yes, whatever the
// flags say, instead of asking for a code forever.
class PositionCancellingPrompter : public Prompter {
public:
    // Holds a reference only, so the wrapped prompter must outlive this object; everything except
    // the two cancel questions is forwarded unchanged.
    explicit PositionCancellingPrompter(Prompter& inner) : inner_(inner) {}
    Answer Ask(const Message& message) override {
        // The question is still shown through the wrapped prompter, so it appears in the output,
        // but the answer is fixed at Yes.
        if (message.Text == kCancelLoad || message.Text == kCancelRefresh) {
            inner_.Show(message.Text, message.Title, message.Icon);
            return Answer::Yes;
        }
        return inner_.Ask(message);
    }
    std::optional<QString> Input(const InputRequest& request) override {
        return inner_.Input(request);
    }
    std::optional<QString> OpenFile(const FileRequest& request) override {
        return inner_.OpenFile(request);
    }
    std::optional<QString> SaveFile(const FileRequest& request) override {
        return inner_.SaveFile(request);
    }
    std::optional<QString> ChooseFolder(const FileRequest& request) override {
        return inner_.ChooseFolder(request);
    }

private:
    Prompter& inner_;
};

// Gives three outcomes: --defensive gives true, --no-defensive gives false, and neither gives
// nullopt so the caller can fall back to the saved setting. Giving both is a usage error.
std::optional<bool> TakeDefensiveFlags(BatchContext& context) {
    const bool on = context.TakeFlag(QStringLiteral("--defensive"));
    const bool off = context.TakeFlag(QStringLiteral("--no-defensive"));
    if (on && off) {
        throw UsageError("--defensive and --no-defensive exclude each other");
    }
    if (on || off) {
        return on;
    }
    return std::nullopt;
}

// The week is required; for example "3" gives 3, while "0", "x" or anything above PlayerWeeks is
// refused.
int TakeWeek(BatchContext& context) {
    const std::optional<QString> text = context.TakeOption(QStringLiteral("--week"));
    if (!text) {
        throw UsageError("--week W is needed");
    }
    bool ok = false;
    const int week = text->toInt(&ok);
    if (!ok || week < 1 || week > PlayerWeeks) {
        throw UsageError("--week takes an NFL week from 1 to 21");
    }
    return week;
}

// Opens an existing player file; false (with a message) when there is none.
bool OpenExisting(BatchContext& context, PlayerFile& players) {
    // Existence is checked first, so these commands never take the first-run path of OpenNFLFile
    // that LoadPlayers relies on to load the file.
    if (!QFile::exists(players.Path())) {
        context.Err << "kvlbatch: " << PlayerFileName
                    << " does not exist yet: run kvlbatch load-players first\n";
        return false;
    }
    return players.OpenNFLFile();
}

// One week as JSON with the raw stored values, the ten statistics under Stat1 to Stat10.
QJsonObject WeekJson(const WeekStats& stats) {
    QJsonObject week{{QStringLiteral("Misc"), stats.Misc}};
    for (int n = 1; n <= 10; ++n) {
        week.insert(QStringLiteral("Stat%1").arg(n), stats.Stat(n));
    }
    week.insert(QStringLiteral("Played"), stats.Played);
    week.insert(QStringLiteral("ScoringPlays"), stats.ScoringPlays);
    return week;
}

// The record number is passed in because the single-player dump takes it from the record key,
// while the full dump takes it from the index entry.
QJsonObject PlayerJson(const PlayerRecord& record, int recordNumber) {
    QJsonArray weeks;
    for (const WeekStats& stats : record.Weeks) {
        weeks.append(WeekJson(stats));
    }
    return {{QStringLiteral("RecordNumber"), recordNumber},
            {QStringLiteral("RecordKey"), record.RecordKey},
            {QStringLiteral("PlayerId"), record.PlayerId},
            {QStringLiteral("PlayerName"), record.PlayerName},
            {QStringLiteral("NflTeam"), record.NflTeam},
            {QStringLiteral("Position"), record.Position},
            {QStringLiteral("Weeks"), weeks},
            {QStringLiteral("Salary"), record.Salary},
            {QStringLiteral("InjuredReserve"), record.InjuredReserve},
            {QStringLiteral("Reserved"), record.Reserved}};
}

// A Session of its own, built from the batch session's program folder and services but with the
// cancelling prompter in place of the batch one. Members are initialised in declaration order, so
// prompter must stay before services, services before session and session before players, since
// each refers to the one before it.
struct NflRun {
    explicit NflRun(BatchContext& context)
        : prompter(context.Sess.Prompts()), services{prompter,
                                                     context.Sess.Errors(),
                                                     context.Sess.Svc().Time,
                                                     context.Sess.Svc().Random,
                                                     context.Sess.Svc().Clip,
                                                     context.Sess.Svc().Sound,
                                                     context.Sess.Svc().Processes,
                                                     context.Sess.Svc().Secrets},
          session(services, context.Sess.ProgramFolder), players(session) {}
    PositionCancellingPrompter prompter;
    Services services;
    Session session;
    PlayerFile players;
};

int LoadPlayers(BatchContext& context) {
    const std::optional<bool> defensive = TakeDefensiveFlags(context);
    context.ExpectNoMoreArgs();
    NflRun run(context);
    if (!ReadSettings(run.session)) {
        return ExitFailed;
    }
    MasterRosterOptions options;
    // An explicit flag wins; otherwise the saved setting decides.
    options.IncludeDefensivePlayers =
        defensive.value_or(run.session.Settings.IncludeDefensivePlayers);
    // Unlike the line above, this keeps the no-flag case distinct, as an empty optional.
    options.InitialLoadAnswer = defensive;
    // When the loader reports that defensive players were chosen, the setting is turned on and the
    // settings file is written again.
    options.IncludeDefensivePlayersChosen = [&run] {
        run.session.Settings.IncludeDefensivePlayers = true;
        WriteIni(run.session);
    };
    Progress progress = context.MakeProgress(QStringLiteral("Loading"));
    LoadResult result;
    bool loaded = false;
    // The flag stops a double load: OpenNFLFile may call load itself on a first run, and otherwise
    // it is called once below.
    const auto load = [&](PlayerFile& players) {
        result = PreloadNFLFile(run.session, players, options, progress);
        loaded = true;
    };
    // On a first run opening the file is what loads it.
    if (!run.players.OpenNFLFile(load)) {
        return ExitFailed;
    }
    if (!loaded) {
        load(run.players);
    }
    // The summary is printed even when loading fails; the exit status follows result.Loaded.
    context.PrintJson(
        QJsonObject{{QStringLiteral("Loaded"), result.Loaded},
                    {QStringLiteral("Players"), result.Players},
                    {QStringLiteral("Units"), result.Units},
                    {QStringLiteral("Skipped"), result.Skipped},
                    {QStringLiteral("IncludeDefensivePlayers"), options.IncludeDefensivePlayers},
                    {QStringLiteral("NextRecord"), run.players.NextRecord()}});
    return result.Loaded ? ExitOk : ExitFailed;
}

int RefreshPlayers(BatchContext& context) {
    const std::optional<bool> defensive = TakeDefensiveFlags(context);
    context.ExpectNoMoreArgs();
    NflRun run(context);
    if (!OpenExisting(context, run.players)) {
        return ExitFailed;
    }
    if (!ReadSettings(run.session)) {
        return ExitFailed;
    }
    MasterRosterOptions options;
    options.IncludeDefensivePlayers =
        defensive.value_or(run.session.Settings.IncludeDefensivePlayers);
    Progress progress = context.MakeProgress(QStringLiteral("Refreshing"));
    const RefreshResult result = RefreshPlayerFile(run.session, run.players, options, progress);
    context.PrintJson(QJsonObject{{QStringLiteral("Refreshed"), result.Refreshed},
                                  {QStringLiteral("Added"), result.Added},
                                  {QStringLiteral("Deleted"), result.Deleted},
                                  {QStringLiteral("Updated"), result.Updated},
                                  {QStringLiteral("Skipped"), result.Skipped},
                                  {QStringLiteral("NextRecord"), run.players.NextRecord()}});
    // As in loading, the JSON is printed whatever happens and the exit status follows Refreshed.
    return result.Refreshed ? ExitOk : ExitFailed;
}

int ResetStats(BatchContext& context) {
    // With --all the week stays empty, is passed on as such and appears as "all" in the output.
    const bool all = context.TakeFlag(QStringLiteral("--all"));
    std::optional<int> week;
    if (!all) {
        week = TakeWeek(context);
    } else if (context.Args.contains(QStringLiteral("--week"))) {
        throw UsageError("--week and --all exclude each other");
    }
    context.ExpectNoMoreArgs();
    NflRun run(context);
    if (!OpenExisting(context, run.players)) {
        return ExitFailed;
    }
    Progress progress = context.MakeProgress(QStringLiteral("Resetting"));
    const bool done = ResetPlayerStats(run.session, run.players, week, progress);
    QJsonObject json{
        {QStringLiteral("Reset"), done},
        {QStringLiteral("Players"), static_cast<int>(run.players.PlayerIndex().size())}};
    json.insert(QStringLiteral("Week"),
                week ? QJsonValue(*week) : QJsonValue(QStringLiteral("all")));
    context.PrintJson(json);
    return done ? ExitOk : ExitFailed;
}

int ExportPlayers(BatchContext& context) {
    const int week = TakeWeek(context);
    const std::optional<QString> out = context.TakeOption(QStringLiteral("--out"));
    context.ExpectNoMoreArgs();
    NflRun run(context);
    if (!OpenExisting(context, run.players)) {
        return ExitFailed;
    }
    // A missing --out passes an empty string, which leaves the choice of path to ExportPathFor;
    // the resolved path is what the JSON reports.
    const QString path = ExportPathFor(run.session, out.value_or(QString()));
    Progress progress = context.MakeProgress(QStringLiteral("Exporting"));
    const bool done = ExportPlayerStats(run.session, run.players, week, path, progress);
    context.PrintJson(QJsonObject{
        {QStringLiteral("Exported"), done},
        {QStringLiteral("Week"), week},
        {QStringLiteral("File"), path},
        {QStringLiteral("Players"), static_cast<int>(run.players.PlayerIndex().size())}});
    return done ? ExitOk : ExitFailed;
}

int DumpPlayer(BatchContext& context) {
    // Exactly one argument, the key, is allowed, and no options.
    if (context.Args.size() != 1) {
        throw UsageError("dump player needs one KEY (a record key such as 0017)");
    }
    const QString key = context.Args.takeFirst();
    NflRun run(context);
    if (!OpenExisting(context, run.players)) {
        return ExitFailed;
    }
    // Column and Key select the search by record key that PlayerAccess(ReadPlayer) performs; on
    // success the record is left in Buffer.
    run.players.Column = ColumnRecordKey;
    run.players.Key = key;
    if (run.players.PlayerAccess(ReadPlayer) != StatusDone) {
        context.Err << "kvlbatch: no player with key " << key << '\n';
        return ExitFailed;
    }
    // The record number is the numeric value of the key; for example key "0017" gives 17.
    context.PrintJson(PlayerJson(run.players.Buffer, run.players.Buffer.RecordKey.toInt()));
    return ExitOk;
}

int DumpPlayers(BatchContext& context) {
    context.ExpectNoMoreArgs();
    NflRun run(context);
    if (!OpenExisting(context, run.players)) {
        return ExitFailed;
    }
    QJsonArray list;
    // Records follow index order; an entry whose record cannot be read is left out, so the list
    // can be shorter than the index.
    for (const PlayerIndexEntry& entry : run.players.PlayerIndex()) {
        const std::optional<PlayerRecord> record = run.players.ReadRecordAt(entry.RecordNumber);
        if (record) {
            list.append(PlayerJson(*record, entry.RecordNumber));
        }
    }
    context.PrintJson(QJsonObject{{QStringLiteral("NextRecord"), run.players.NextRecord()},
                                  {QStringLiteral("Players"), list}});
    return ExitOk;
}

int DumpNflTables(BatchContext& context) {
    context.ExpectNoMoreArgs();
    // grid gets one row per team entry, and each row holds one opponent-and-away object per
    // schedule week.
    QJsonArray teams, addresses, labels, grid, late, byes;
    for (int i = 0; i < NflTeamEntries; ++i) {
        teams.append(NflTeamTable(i));
        addresses.append(NflTeamWebAddress(i));
        QJsonArray row;
        for (int week = 1; week <= NflScheduleWeeks; ++week) {
            row.append(QJsonObject{{QStringLiteral("Opponent"), NflOpponent(i, week)},
                                   {QStringLiteral("Away"), NflAwayMark(i, week)}});
        }
        grid.append(row);
    }
    // Week labels run to NflMaxWeek, while the schedule rows and late-game list stop at
    // NflScheduleWeeks.
    for (int week = 1; week <= NflMaxWeek; ++week) {
        labels.append(NflWeekLabel(week));
    }
    for (int week = 1; week <= NflScheduleWeeks; ++week) {
        late.append(NflLateGameTeam(week));
    }
    // The bye weeks of the program settings, or the season's own.
    QString byeLine = QString::fromLatin1(DefaultByeWeekSetting);
    // The settings are read only when their file exists; otherwise DefaultByeWeekSetting stays in
    // use, so the dump works before any settings were saved.
    if (QFile::exists(context.Sess.ProgramPath(QString::fromLatin1(kSettingsFileName)))) {
        ReadIni(context.Sess);
        byeLine = context.Sess.Settings.ByeWeek;
    }
    const ByeWeeks byeWeeks = ReadByeWeekSetting(byeLine);
    for (int week : byeWeeks.Week) {
        byes.append(week);
    }
    context.PrintJson(QJsonObject{{QStringLiteral("NflTeamTable"), teams},
                                  {QStringLiteral("NflTeamWebAddress"), addresses},
                                  {QStringLiteral("NflWeekLabel"), labels},
                                  {QStringLiteral("NflScheduleGrid"), grid},
                                  {QStringLiteral("NflLateGameTeam"), late},
                                  {QStringLiteral("ByeWeek"), byes}});
    return ExitOk;
}

// Sets one team's bye week in the program settings, as the NFL Team
// Information screen does.
int SetBye(BatchContext& context) {
    const std::optional<QString> code = context.TakeOption(QStringLiteral("--team"));
    const std::optional<QString> weekText = context.TakeOption(QStringLiteral("--week"));
    context.ExpectNoMoreArgs();
    if (!code || !weekText) {
        throw UsageError("--team CODE and --week N are needed");
    }
    // The code is trimmed and upper-cased before lookup, so padding and lower case are accepted.
    // Numbers at or past NflTeamCount are refused even when FindNflTeam finds them.
    const int team = FindNflTeam(code->trimmed().toUpper());
    if (team < 0 || team >= NflTeamCount) {
        throw UsageError(
            QStringLiteral("--team %1 is not the code of an NFL team").arg(*code).toStdString());
    }
    bool ok = false;
    const int week = weekText->trimmed().toInt(&ok);
    // Week 0 means no bye.
    if (!ok || week < 0 || week > NflMaxWeek) {
        throw UsageError("--week takes a bye week from 0 (none) to 21");
    }
    if (!ReadSettings(context.Sess)) {
        return ExitFailed;
    }
    // The whole setting is parsed, one team's slot is changed and the setting is turned back into
    // text, so every other team's bye week is kept.
    ByeWeeks byes = ReadByeWeekSetting(context.Sess.Settings.ByeWeek);
    byes.Week[std::size_t(team)] = week;
    context.Sess.Settings.ByeWeek = ByeWeekSettingText(byes);
    if (!WriteIni(context.Sess)) {
        return ExitFailed;
    }
    // The label is looked up for the week given, including 0.
    context.PrintJson(
        QJsonObject{{QStringLiteral("Team"), NflTeamCode(team).trimmed()},
                    {QStringLiteral("ByeWeek"), week},
                    {QStringLiteral("Label"), NflWeekLabel(week)},
                    {QStringLiteral("ByeWeekSetting"), context.Sess.Settings.ByeWeek}});
    return ExitOk;
}

} // namespace

// The nfl subsystem's commands and dump kinds.
void AddNflCommands(CommandRegistry& registry) {
    // Each entry gives the name, usage text, description, a flag and the handler; the dump kinds
    // below carry no flag.
    registry.Add({QStringLiteral("load-players"), QStringLiteral("[--defensive | --no-defensive]"),
                  QStringLiteral("rebuild NFLROSTR.DAT from PLAYERS.NFL (and DEFENSE.NFL)"), true,
                  LoadPlayers});
    registry.Add({QStringLiteral("refresh-players"),
                  QStringLiteral("[--defensive | --no-defensive]"),
                  QStringLiteral("update NFLROSTR.DAT from PLAYERS.NFL (and DEFENSE.NFL)"), true,
                  RefreshPlayers});
    registry.Add({QStringLiteral("reset-stats"), QStringLiteral("--week W | --all"),
                  QStringLiteral("clear one NFL week, or all weeks and injured reserve"), true,
                  ResetStats});
    registry.Add({QStringLiteral("export-players"), QStringLiteral("--week W --out FILE"),
                  QStringLiteral("write one NFL week of every player to a text file"), true,
                  ExportPlayers});
    registry.Add({QStringLiteral("set-bye"), QStringLiteral("--team CODE --week N"),
                  QStringLiteral("set an NFL team's bye week (0 = none) in KVLW.INI"), true,
                  SetBye});
    registry.AddDump({QStringLiteral("player"), QStringLiteral("KEY"),
                      QStringLiteral("one NFLROSTR.DAT record by its record key"), DumpPlayer});
    registry.AddDump({QStringLiteral("players"),
                      {},
                      QStringLiteral("every indexed player record, in record key order"),
                      DumpPlayers});
    registry.AddDump({QStringLiteral("nfl-tables"),
                      {},
                      QStringLiteral("team table, week labels, schedule grid, late games, byes"),
                      DumpNflTables});
}

} // namespace kvl
