/*
 * Holds two commands that work on one player's scoring. Points reads only the league's options,
 * the program settings and one player record, then runs PointsCalculator over a span of league
 * weeks. EnterStats opens the league and the players and checks that the season is not over. It
 * starts a ManualStatsEntry, shows the player and checks each requested value the way the manual
 * entry screen would, collecting them in a StatsEntryRequest. Only then does it write them into
 * the shown week and call Accept. Refused values print their message through the session's prompts
 * and return ExitFailed; bad arguments throw UsageError.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/league.h"
#include "league/league_checks.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"
#include "scoring/points_calculator.h"
#include "scoring/stat_boxes.h"
#include "season/manual_entry.h"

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
    // The flag is required. The int16 range is -32768 to 32767, so "--from 40000" is a usage error
    // while "--from -3" passes through.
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
    // The key must parse as an integer from FirstPlayerRecord to LastPlayerRecord; RecordKeyText
    // then gives it back in the record-key form used for the lookup.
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

// Prints a player's fantasy points over --from to --to. With --lines it also prints the
// calculator's detail lines.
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
    // The team file is tested first, so a folder that is not a league gets its own message before
    // any options are read.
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
    // Program settings are read into the session here, because the calculator takes
    // session.Settings.
    if (!ReadSettings(session)) {
        return ExitFailed;
    }

    PlayerFile players(session);
    // Existence is tested apart from opening, so a missing file tells the user to run load-players
    // rather than failing with a generic open error.
    if (!QFile::exists(players.Path())) {
        context.Err << "kvlbatch: " << PlayerFileName
                    << " does not exist yet: run kvlbatch load-players first\n";
        return ExitFailed;
    }
    if (!players.OpenNFLFile()) {
        return ExitFailed;
    }
    // The lookup goes by the record-key column. Any status other than StatusDone counts as no such
    // player.
    players.Column = ColumnRecordKey;
    players.Key = key;
    if (players.PlayerAccess(ReadPlayer) != StatusDone) {
        context.Err << "kvlbatch: no player with key " << key << '\n';
        return ExitFailed;
    }

    // DetailMode is set only with --lines, and "lines" prints whatever DetailLines holds after the
    // calculation.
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

// What one run of enter-stats asks for, checked before anything is stored.
struct StatsEntryRequest {
    // Pairs are kept in the order the --set options came. A statistic given twice is written
    // twice, so the later value wins.
    std::vector<std::pair<int, int16_t>> Stats; // statistic number, value to store
    // Unset when --misc or --extra was not given, and the stored value is then left alone.
    std::optional<int16_t> Misc;
    std::optional<int16_t> Extra;
    std::optional<QString> Plays;
};

// The three-character misc boxes of the manual entry screen.
constexpr NumberBoxRule ManualMiscRule{3, true};

// A refused entry prints its message as the screen shows it; a warning
// (a negative value become 0) is printed and the entry goes on.
bool ShowBoxEntry(Session& session, const BoxEntry& entry) {
    // A message is shown only when there is one. An accepted entry with a message is a warning; a
    // refused one is shown with the information icon. The entry's own title is used if set,
    // otherwise the session's.
    if (!entry.Message.isEmpty()) {
        session.Prompts().Show(entry.Message,
                               entry.Title.isEmpty() ? session.MessageTitle : entry.Title,
                               entry.Accepted ? MessageIcon::Warning : MessageIcon::Information);
    }
    return entry.Accepted;
}

// "Stat6=-5" for the shown player's position; the team offense's result
// (Stat4) is the won/tied/lost choice: 2, 1 or 0.
bool TakeStatSetting(BatchContext& context, const QString& setting, const QString& position,
                     StatsEntryRequest& request) {
    // The team offense's Stat4 is checked before the box search and takes only 0, 1 or 2, so
    // "Stat4=3" is refused.
    const auto [stat, value] = ParseStatSetting(setting);
    const StatFrame frame = StatFrameOf(position);
    if (frame == StatFrame::TeamOffense && stat == 4) {
        bool ok = false;
        const int result = value.trimmed().toInt(&ok);
        if (!ok || result < 0 || result > 2) {
            Refused(context, QStringLiteral("Stat4 of a team offense is 2 (won), 1 (tied) or 0 "
                                            "(lost)"));
            return false;
        }
        request.Stats.emplace_back(stat, int16_t(result));
        return true;
    }
    // The first box of the same frame and statistic number is used. Its value passes through
    // EnterStatBox, which may store something other than the text, as with a negative value
    // becoming 0.
    for (const StatBox& box : ManualStatBoxes()) {
        if (box.Frame == frame && box.Stat == stat) {
            const BoxEntry entry = EnterStatBox(box, value);
            if (!ShowBoxEntry(context.Sess, entry)) {
                return false;
            }
            request.Stats.emplace_back(stat, entry.Value);
            return true;
        }
    }
    // No box for this statistic in this position's frame means a refusal. The message shows the
    // position trimmed.
    Refused(context, QStringLiteral("a %1 has no box for Stat%2 on the manual entry screen")
                         .arg(position.trimmed())
                         .arg(stat));
    return false;
}

// The plays as the ten boxes take them, packed from the first; empty when
// one of them is refused (its message printed).
std::optional<QString> TakePlays(Session& session, const QString& list) {
    // Starts as ScoringPlayCount * ScoringPlayWidth spaces, and each accepted play goes into the
    // next free place. A play that normalises to empty is skipped without taking a place.
    QString plays(ScoringPlayCount * ScoringPlayWidth, u' ');
    int place = 0;
    for (const QString& text : list.split(u',')) {
        const PlayEntry entry = NormaliseScoringPlay(text, PlayRules::Manual);
        if (!entry.Accepted) {
            session.Prompts().Show(entry.Message,
                                   entry.Title.isEmpty() ? session.MessageTitle : entry.Title,
                                   MessageIcon::Information);
            return std::nullopt;
        }
        if (entry.Play.isEmpty()) {
            continue;
        }
        // Only non-empty plays count toward the limit, so extra blank items never raise this
        // error.
        if (place >= ScoringPlayCount) {
            throw UsageError("--plays takes at most ten plays");
        }
        plays = PutScoringPlay(plays, place++, entry.Play);
    }
    return plays;
}

// A misc box's value; empty when the text is refused (its message printed).
std::optional<int16_t> MiscBoxValue(Session& session, const QString& text) {
    // Read under ManualMiscRule, the rule for the three-character misc boxes; a refused text has
    // already shown its message.
    const BoxEntry entry = EnterNumberBox(text, ManualMiscRule);
    if (!ShowBoxEntry(session, entry)) {
        return std::nullopt;
    }
    return entry.Value;
}

// The sheet entry of team `team`'s slot that holds the player; -1 for none.
int SlotOfTeam(const ManualStatsEntry& entry, int team, const QString& key) {
    // Scans the sheet in order and returns the first entry of that team with that record key.
    for (std::size_t i = 0; i < entry.Sheet().size(); ++i) {
        const ManualSheetEntry& e = entry.Sheet()[i];
        if (e.Team == team && e.RecordKey == key) {
            return int(i);
        }
    }
    return -1;
}

// All options are taken first. Nothing is stored until every --set, --misc, --extra and --plays
// value has been accepted.
int EnterStats(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const QString key = TakeRecordKey(context);
    const std::optional<int> team = TakeInt(context, QStringLiteral("--team"), 1, MaxTeams, false);
    QStringList settings;
    // --set can be repeated; each occurrence is taken in turn until none is left.
    while (const std::optional<QString> setting = context.TakeOption(QStringLiteral("--set"))) {
        settings << *setting;
    }
    const std::optional<QString> misc = context.TakeOption(QStringLiteral("--misc"));
    const std::optional<QString> extra = context.TakeOption(QStringLiteral("--extra"));
    const std::optional<QString> plays = context.TakeOption(QStringLiteral("--plays"));
    const bool wantLines = context.TakeFlag(QStringLiteral("--lines"));
    context.ExpectNoMoreArgs();

    Session& session = context.Sess;
    League league(session);
    PlayerFile players(session);
    // The league is opened first; if it fails, the player file is never opened.
    if (!OpenLeague(context, league, folder) || !OpenPlayers(context, players)) {
        return ExitFailed;
    }
    // Set before any check, so the box messages that carry no title of their own show the manual
    // screen's title.
    session.MessageTitle = QString::fromLatin1(ManualScreenTitle);
    if (!CheckSeasonNotOver(session, league)) {
        return ExitFailed;
    }
    // TakeInt has already kept the team within 1 to MaxTeams. This checks it against the opened
    // league, so --team 12 in a 10-team league is a usage error.
    if (team && *team > league.Options.NumberOfTeams) {
        throw UsageError("--team names a team the league does not have");
    }
    ManualStatsEntry entry(session, league, players);
    if (!entry.Begin()) {
        return ExitFailed;
    }
    // Without --team the slot is -1 and ShowPlayer gets no slot. With --team the player must be on
    // that team's roster this week.
    const int slot = team ? SlotOfTeam(entry, *team, key) : -1;
    if (team && slot < 0) {
        return Refused(context, QStringLiteral("player %1 is not on the roster of team %2 this "
                                               "week")
                                    .arg(key)
                                    .arg(*team));
    }
    if (!entry.ShowPlayer(key, slot)) {
        return ExitFailed;
    }

    // Everything is checked before anything is stored: a refusal changes
    // nothing.
    StatsEntryRequest request;
    for (const QString& setting : settings) {
        if (!TakeStatSetting(context, setting, entry.Shown().Position, request)) {
            return ExitFailed;
        }
    }
    // --misc and --extra go through the same misc box rule, each into its own field of the
    // request.
    for (const auto& [text, value] : {std::pair{misc, &request.Misc}, {extra, &request.Extra}}) {
        if (text) {
            *value = MiscBoxValue(session, *text);
            if (!*value) {
                return ExitFailed;
            }
        }
    }
    // Extra points need a week where the player is on a roster; otherwise the command is refused
    // before anything is stored.
    if (request.Extra && !entry.ExtraPointsEditable()) {
        return Refused(context, QStringLiteral("player %1 is on no roster this week, so he has no "
                                               "extra points in this league")
                                    .arg(key));
    }
    if (plays) {
        request.Plays = TakePlays(session, *plays);
        if (!request.Plays) {
            return ExitFailed;
        }
    }

    // Writing begins only here, once every check has passed.
    WeekStats& week = entry.ShownWeek();
    for (const auto& [stat, value] : request.Stats) {
        week.Stat(stat) = value;
    }
    if (request.Misc) {
        week.Misc = *request.Misc;
    }
    if (request.Plays) {
        week.ScoringPlays = *request.Plays;
    }
    // The shown week is marked changed only when sheet values were written; extra points are
    // stored through SetExtraPoints instead.
    if (!request.Stats.empty() || request.Misc || request.Plays) {
        entry.MarkShownChanged();
    }
    if (request.Extra) {
        entry.SetExtraPoints(*request.Extra);
    }
    // Points and breakdown are taken before Accept, from the values just entered.
    const int32_t points = entry.ShownPoints();
    const QStringList lines = wantLines ? entry.Breakdown() : QStringList();
    // If Accept fails, nothing is printed on standard output.
    if (!entry.Accept()) {
        return ExitFailed;
    }
    QJsonObject result{{QStringLiteral("week"), entry.LeagueWeek()},
                       {QStringLiteral("nflWeek"), entry.NflWeek()},
                       {QStringLiteral("key"), key},
                       {QStringLiteral("points"), points}};
    if (wantLines) {
        result.insert(QStringLiteral("lines"), QJsonArray::fromStringList(lines));
    }
    context.PrintJson(result);
    return ExitOk;
}

} // namespace

// Both commands register through Add, not AddDrawing.
void AddScoringCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("points"),
                  QStringLiteral("--league L --key KEY --from W --to W [--extra N] [--lines]"),
                  QStringLiteral("fantasy points of one player over league weeks, by the "
                                 "league's scoring rules"),
                  true, Points});
    registry.Add(
        {QStringLiteral("enter-stats"),
         QStringLiteral("--league L --key KEY [--team T] [--set StatN=V ...] [--misc N] "
                        "[--extra N] [--plays R012,XT5] [--lines]"),
         QStringLiteral("types one player's statistics of the league's current week as the "
                        "manual entry screen takes them; --plays replaces the ten plays, "
                        "--extra goes to team T's slot or to every slot holding the player"),
         true, EnterStats});
}

} // namespace kvl
