/*
 * Backs the manual stats-entry screen for the league's current week. Begin builds a sheet with one
 * entry per rostered player of each fantasy team, holding his lineup status, extra points and week
 * points. The screen lists the sheet by fantasy team, or builds rows for an NFL team from the
 * player index. ShowPlayer loads one player into the player file's buffer for editing;
 * SaveShownPlayer writes him back and rescores every sheet entry that holds him. Accept saves and
 * writes changed extra points to the team records. Close, also run by the destructor, resumes the
 * index, restores the stored view and may mark stats as entered.
 */
#include "season/manual_entry.h"

#include "league/league.h"
#include "league/schedule_draft.h"
#include "league/team_rosters.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/error_report.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "season/rosters_lineups.h"

#include <algorithm>

namespace kvl {
namespace {

// Sort group in the fantasy-team view: starters, reserves, benched (the blank mark), then injured.
int FantasyGroup(QStringView mark) {
    if (mark == u"s") {
        return 0;
    }
    if (mark == u"r") {
        return 1;
    }
    return mark == u"I" ? 3 : 2;
}

int NflGroup(QStringView mark) {
    // Sort group in the NFL-team view is the mark's place in this order; an empty or unknown mark
    // joins the last group, with players on no fantasy roster.
    static const QString order = QStringLiteral("srI* ");
    const qsizetype at = mark.isEmpty() ? -1 : order.indexOf(mark.at(0));
    return at < 0 ? int(order.size()) - 1 : int(at);
}

// Positions sort QB, RB, WR, TE, K, DT, TO, ST, DL, LB, DB; anything else last.
int PositionRank(QStringView position) {
    // An unknown position ranks after every lineup position.
    const int p = PositionIndex(position, false);
    return p < 0 ? LineupPositions : p;
}

bool NameLess(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) < 0;
}

QString ExtraText(int16_t extra) {
    return QString::number(extra);
}

} // namespace

// Starter is tested first, then injured, then benched; any other status counts as a reserve.
QString FantasyTeamMark(QStringView lineup) {
    if (IsStarterStatus(lineup)) {
        return QStringLiteral("s");
    }
    if (IsInjuredStatus(lineup)) {
        return QStringLiteral("I");
    }
    return IsBenchedStatus(lineup) ? QStringLiteral(" ") : QStringLiteral("r");
}

QString NflTeamMark(QStringView lineup) {
    const QString mark = FantasyTeamMark(lineup);
    // In the NFL view a blank mark means the player is on no fantasy roster, so a benched player
    // shows "*" instead.
    return mark == u" " ? QStringLiteral("*") : mark;
}

QString WeekMultiplierNote(int multiplier) {
    // The stored multiplier is the extra factor: 1 doubles and 2 triples; every other value gives
    // no note.
    if (multiplier == 1) {
        return QStringLiteral("Fantasy points are doubled this week.");
    }
    if (multiplier == 2) {
        return QStringLiteral("Fantasy points are tripled this week.");
    }
    return {};
}

QString ManualOpponentText(const QString& teamCode, int nflWeek) {
    const int team = FindNflTeam(teamCode);
    // The week must be below NflScheduleWeeks and the team code known; otherwise there is no text.
    if (nflWeek < 1 || nflWeek >= NflScheduleWeeks || team < 0 || team >= NflTeamCount) {
        return {};
    }
    const int opponent = FindNflTeam(NflOpponent(team, nflWeek));
    if (opponent < 0 || opponent >= NflTeamCount) {
        return {};
    }
    // The opponent's name is the rest of its team-table entry from the seventh character on.
    return QStringLiteral("NFL Opponent: ") + NflTeamTable(opponent).mid(6);
}

QString ManualStatsEntry::MultiplierNote() const {
    // Valid only after Begin has set leagueWeek_.
    return WeekMultiplierNote(league_.Options.Scoring.WeekMultiplier[std::size_t(leagueWeek_ - 1)]);
}

ManualStatsEntry::ManualStatsEntry(Session& session, League& league, PlayerFile& players)
    : session_(session), league_(league), players_(players) {}

ManualStatsEntry::~ManualStatsEntry() {
    // Closing here resumes the player index and restores the view even when Accept was never
    // called.
    Close();
}

bool ManualStatsEntry::QuickScore() const {
    return session_.Settings.QuickScore;
}

bool ManualStatsEntry::Begin() {
    const LeagueOptions& options = league_.Options;
    // After the season the current week reads 99; the week edited is then
    // the last one, as everywhere else rosters are edited.
    leagueWeek_ = std::clamp<int>(options.CurrentWeek, 1, LeagueWeeks);
    // Every stat read, scored or written in this entry uses this NFL week, derived from the league
    // week and the starting offset.
    nflWeek_ = NflWeekOfLeagueWeek(leagueWeek_, options.StartWeekOffset);
    // Kept so that Close can put the stored view back.
    startViewValue_ = options.StatsEntryView;
    startView_ = options.StatsEntryView == 1 ? ManualView::NflTeam : ManualView::FantasyTeam;
    calculator_ = std::make_unique<PointsCalculator>(players_, options, session_.Settings);
    // Index upkeep in the player file stays suspended until Close.
    players_.SuspendIndex = true;
    open_ = true;

    // With separate lineups in a double-header week, a player benched in game 1 shows his game-2
    // status instead.
    const bool secondLineup =
        IsWeekDoubleHeader(options, league_.Schedule, leagueWeek_) && options.SameLineup == 0;
    const int teams = std::clamp<int>(options.NumberOfTeams, 0, MaxTeams);
    sheet_.clear();
    for (int t = 1; t <= teams; ++t) {
        TeamRecord team;
        // A team record that cannot be read ends Begin with false and no message; the entry is
        // already open, so Close still has to run.
        if (!league_.GetRecord(t, team)) {
            return false;
        }
        bool missing = false;
        const WeekRoster& roster = team.Rosters[std::size_t(leagueWeek_ - 1)];
        for (int s = 1; s <= RosterSlots; ++s) {
            const RosterSlot& slot = roster[std::size_t(s - 1)];
            const int keyValue = ValInt(slot.RecordKey);
            // Empty slots and keys that do not read as a positive number are skipped.
            if (keyValue <= 0) {
                continue;
            }
            const std::optional<PlayerRecord> player = players_.ReadPlayerByKey(keyValue);
            // A key with no player record is left out of the sheet; each team warns only once,
            // however many are missing.
            if (!player) {
                missing = true;
                continue;
            }
            ManualSheetEntry entry;
            entry.Team = t;
            entry.Slot = s;
            entry.Lineup = slot.Lineup1;
            if (secondLineup && IsBenchedStatus(slot.Lineup1)) {
                entry.Lineup = slot.Lineup2;
            }
            entry.RecordKey = player->RecordKey;
            entry.PlayerName = player->PlayerName;
            entry.NflTeam = player->NflTeam;
            entry.Position = player->Position;
            entry.Rollover1 = slot.Rollover1;
            entry.ExtraPoints = slot.ExtraPoints;
            // Quick score shows the week's Misc figure as the points; otherwise the calculator
            // scores him with the slot's extra points.
            entry.Points =
                QuickScore() ? player->Week(nflWeek_).Misc : PointsOf(*player, slot.ExtraPoints);
            sheet_.push_back(std::move(entry));
        }
        if (missing) {
            session_.Prompts().Show(MissingPlayerWarning(team.TeamName), session_.MessageTitle,
                                    MessageIcon::Information);
        }
    }
    // With no rostered players there is nothing to edit.
    if (sheet_.empty()) {
        session_.Prompts().Show(QString::fromLatin1(NoFantasyRostersMessage), session_.MessageTitle,
                                MessageIcon::Error);
        return false;
    }
    return true;
}

QString ManualStatsEntry::FrameCaption() const {
    return QStringLiteral("Stats for Week #") + Str(int64_t(leagueWeek_)) + u'-' +
           NflWeekLabel(nflWeek_);
}

int32_t ManualStatsEntry::PointsOf(const PlayerRecord& player, int16_t extra) {
    // The league week is passed as both ends of the range, so only this week is scored. The
    // calculator exists only after Begin.
    return calculator_->PointsOf(player, leagueWeek_, leagueWeek_, ExtraText(extra));
}

std::vector<ManualRow> ManualStatsEntry::FantasyTeamRows(int team) const {
    std::vector<ManualRow> rows;
    for (std::size_t i = 0; i < sheet_.size(); ++i) {
        const ManualSheetEntry& e = sheet_[i];
        if (e.Team == team) {
            // The last field carries the sheet index, so an edit made from this view reaches that
            // one slot.
            rows.push_back({FantasyTeamMark(e.Lineup), e.RecordKey, e.PlayerName, e.NflTeam,
                            e.Position, e.Points, int(i)});
        }
    }
    // Example: a starting RB sorts before a starting WR, and both before any reserve; names break
    // ties, ignoring case and surrounding blanks.
    std::stable_sort(rows.begin(), rows.end(), [](const ManualRow& a, const ManualRow& b) {
        const int ga = FantasyGroup(a.Mark);
        const int gb = FantasyGroup(b.Mark);
        if (ga != gb) {
            return ga < gb;
        }
        const int pa = PositionRank(a.Position);
        const int pb = PositionRank(b.Position);
        if (pa != pb) {
            return pa < pb;
        }
        return NameLess(a.PlayerName, b.PlayerName);
    });
    return rows;
}

std::vector<ManualRow> ManualStatsEntry::NflTeamRows(int nflTeamIndex) {
    std::vector<ManualRow> rows;
    if (nflTeamIndex < 0 || nflTeamIndex >= NflTeamCount) {
        return rows;
    }
    const LeagueOptions& options = league_.Options;
    const QString code = NflTeamCode(nflTeamIndex).trimmed();
    // Rows come from the player index, not the sheet, so players of that NFL team who are on no
    // fantasy roster are listed too.
    for (const PlayerIndexEntry& e : players_.PlayerIndex()) {
        if (IsBlankKey(e.RecordKey) || e.NflTeam.trimmed() != code ||
            !ListedForAdding(options, e)) {
            continue;
        }
        // Special-teams players appear only when the league scores them separately.
        if (e.Position == u"ST" && options.SpecialTeamsSeparate == 0) {
            continue;
        }
        // The last team in team order that holds him decides the mark.
        QString mark = QStringLiteral(" ");
        // Extra points come from the first slot holding him, while the mark comes from the last;
        // for a player in one slot they agree.
        int16_t extra = 0;
        bool first = true;
        for (const ManualSheetEntry& slot : sheet_) {
            if (ValInt(slot.RecordKey) == ValInt(e.RecordKey)) {
                mark = NflTeamMark(slot.Lineup);
                if (first) {
                    extra = slot.ExtraPoints;
                    first = false;
                }
            }
        }
        // With FantasyPlayersOnly set, players on no roster are dropped; benched ones stay, marked
        // "*".
        if (options.FantasyPlayersOnly != 0 && mark == u" ") {
            continue;
        }
        int32_t points = 0;
        // A record that cannot be read shows 0 points.
        if (const std::optional<PlayerRecord> player = players_.ReadRecordAt(e.RecordNumber)) {
            points = QuickScore() ? player->Week(nflWeek_).Misc : PointsOf(*player, extra);
        }
        // Sheet index -1: a player may fill several slots, so an edit from this view reaches all
        // of them.
        rows.push_back({mark, e.RecordKey, e.PlayerName, e.NflTeam, e.Position, points, -1});
    }
    // Only group and name order these rows; positions are not ranked here.
    std::stable_sort(rows.begin(), rows.end(), [](const ManualRow& a, const ManualRow& b) {
        const int ga = NflGroup(a.Mark);
        const int gb = NflGroup(b.Mark);
        return ga != gb ? ga < gb : NameLess(a.PlayerName, b.PlayerName);
    });
    return rows;
}

// Sums the sheet's points as last computed, which already include any SetExtraPoints change, saved
// or not; benched and injured players add nothing.
int32_t ManualStatsEntry::StarterPoints(int team) const {
    int32_t sum = 0;
    for (const ManualSheetEntry& e : sheet_) {
        if (e.Team == team && FantasyTeamMark(e.Lineup) == u"s") {
            sum += e.Points;
        }
    }
    return sum;
}

int32_t ManualStatsEntry::ReservePoints(int team) const {
    int32_t sum = 0;
    for (const ManualSheetEntry& e : sheet_) {
        if (e.Team == team && FantasyTeamMark(e.Lineup) == u"r") {
            sum += e.Points;
        }
    }
    return sum;
}

std::vector<int> ManualStatsEntry::SlotsHolding(const QString& recordKey) const {
    std::vector<int> held;
    // Keys compare by numeric value, so padded and unpadded forms of one key match.
    const int key = ValInt(recordKey);
    for (std::size_t i = 0; i < sheet_.size(); ++i) {
        if (ValInt(sheet_[i].RecordKey) == key) {
            held.push_back(int(i));
        }
    }
    return held;
}

bool ManualStatsEntry::ShowPlayer(const QString& recordKey, int sheetIndex) {
    // The player on show is saved before another is read, because the read overwrites the shared
    // buffer.
    if (!SaveShownPlayer()) {
        // The message has been shown; the entry goes on with the next player.
        shownChanged_ = false;
    }
    shown_ = false;
    // The player is read by record key into players_.Buffer.
    players_.Column = ColumnRecordKey;
    players_.Key = recordKey;
    const int status = players_.PlayerAccess(ReadPlayer);
    if (status != StatusDone) {
        session_.Prompts().Show(QStringLiteral("Error") + Str(int64_t(status)) +
                                    QStringLiteral(" retrieving this player's information."),
                                QString::fromLatin1(ManualScreenTitle), MessageIcon::Warning);
        // shown_ stays false here, so the edit methods do nothing until a read succeeds.
        return false;
    }
    shown_ = true;
    // An index outside the sheet, such as -1 from the NFL view, means edits apply to every slot
    // that holds him.
    shownSheetIndex_ = sheetIndex >= 0 && sheetIndex < int(sheet_.size()) ? sheetIndex : -1;
    return true;
}

PlayerRecord& ManualStatsEntry::Shown() {
    // Edits go straight into the player file's buffer; MarkShownChanged must follow them for
    // SaveShownPlayer to write anything.
    return players_.Buffer;
}

WeekStats& ManualStatsEntry::ShownWeek() {
    return players_.Buffer.Week(nflWeek_);
}

int16_t ManualStatsEntry::ShownExtraPoints() const {
    if (!shown_) {
        return 0;
    }
    if (shownSheetIndex_ >= 0) {
        return sheet_[std::size_t(shownSheetIndex_)].ExtraPoints;
    }
    // With no single slot given, the first slot holding him supplies the value; a player on no
    // roster has 0.
    const std::vector<int> held = SlotsHolding(players_.Buffer.RecordKey);
    return held.empty() ? int16_t(0) : sheet_[std::size_t(held.front())].ExtraPoints;
}

bool ManualStatsEntry::ExtraPointsEditable() const {
    // Extra points live in roster slots, so a player on no fantasy team cannot have any.
    return shown_ && (shownSheetIndex_ >= 0 || !SlotsHolding(players_.Buffer.RecordKey).empty());
}

void ManualStatsEntry::SetExtraPoints(int16_t value) {
    if (!ExtraPointsEditable()) {
        return;
    }
    std::vector<int> targets;
    if (shownSheetIndex_ >= 0) {
        targets.push_back(shownSheetIndex_);
    } else {
        targets = SlotsHolding(players_.Buffer.RecordKey);
    }
    for (const int i : targets) {
        ManualSheetEntry& e = sheet_[std::size_t(i)];
        // Setting the same value again raises no change flag, but the slot is still rescored.
        if (e.ExtraPoints != value) {
            e.ExtraPoints = value;
            extraChanged_ = true;
            anythingChanged_ = true;
        }
        // Quick-score points are the week's Misc figure, which extra points do not affect.
        if (!QuickScore()) {
            e.Points = PointsOf(players_.Buffer, e.ExtraPoints);
        }
    }
}

void ManualStatsEntry::MarkShownChanged() {
    if (shown_) {
        shownChanged_ = true;
        anythingChanged_ = true;
    }
}

int32_t ManualStatsEntry::ShownPoints() {
    if (!shown_) {
        return 0;
    }
    // Scored from the buffer, so unsaved stat edits show at once.
    return PointsOf(players_.Buffer, ShownExtraPoints());
}

QStringList ManualStatsEntry::Breakdown() {
    // Without a player on show, only the heading and its rule of = signs are returned.
    QStringList lines{QString::fromLatin1(BreakdownHeading), QString(BreakdownLineWidth, u'=')};
    if (!shown_) {
        return lines;
    }
    // The detail mode is set only around this one calculation, so other scoring calls build no
    // detail lines.
    calculator_->DetailMode = QString::fromLatin1(ManualDetailMode);
    QString text;
    calculator_->CalculateFantasyPoints(players_.Buffer, leagueWeek_, leagueWeek_, text,
                                        ExtraText(ShownExtraPoints()));
    calculator_->DetailMode.clear();
    lines << calculator_->DetailLines;
    return lines;
}

bool ManualStatsEntry::SaveShownPlayer() {
    if (!shown_ || !shownChanged_) {
        return true;
    }
    PlayerRecord& player = players_.Buffer;
    WeekStats& week = player.Week(nflWeek_);
    // A non-zero Misc or Stat(1)..Stat(9) marks the week played with -1; all-zero figures leave
    // Played as it was.
    bool anyStat = week.Misc != 0;
    for (int n = 1; n <= 9; ++n) {
        anyStat = anyStat || week.Stat(n) != 0;
    }
    if (anyStat) {
        week.Played = -1;
    }
    players_.Column = ColumnRecordKey;
    players_.Key = player.RecordKey;
    const int status = players_.PlayerAccess(UpdatePlayer);
    if (status != StatusDone) {
        // A status above StatusFailure is reported as its distance from StatusFailure; lower ones
        // are reported as they stand.
        const int code = status > StatusFailure ? status - StatusFailure : status;
        session_.Prompts().Show(QStringLiteral("Error updating ") + player.PlayerName.trimmed() +
                                    QStringLiteral("!  Code =") + Str(int64_t(code)) +
                                    QStringLiteral(" - ") + StandardErrorDescription(code),
                                QString::fromLatin1(ManualScreenTitle), MessageIcon::Error);
        return false;
    }
    shownChanged_ = false;
    // Close reads this to decide whether to mark stats as entered.
    playerWritten_ = true;
    // Every slot holding him scores the new figures with its own extra points.
    for (const int i : SlotsHolding(player.RecordKey)) {
        ManualSheetEntry& e = sheet_[std::size_t(i)];
        e.Points = QuickScore() ? week.Misc : PointsOf(player, e.ExtraPoints);
    }
    return true;
}

bool ManualStatsEntry::HasUnsavedChanges() const {
    // Extra-point changes count only outside quick score, matching Accept, which writes them only
    // then.
    return (shown_ && shownChanged_) || (extraChanged_ && !QuickScore());
}

bool ManualStatsEntry::WriteTeamExtraPoints() {
    const int teams = std::clamp<int>(league_.Options.NumberOfTeams, 0, MaxTeams);
    bool done = true;
    // A team that fails to read or write makes the result false, but the remaining teams are still
    // written.
    for (int t = 1; t <= teams; ++t) {
        TeamRecord team;
        if (!league_.GetRecord(t, team)) {
            done = false;
            continue;
        }
        WeekRoster& roster = team.Rosters[std::size_t(leagueWeek_ - 1)];
        bool changed = false;
        // Each value goes back to the team and slot it was read from, so a
        // slot left out of the sheet (its player gone) shifts nothing.
        for (const ManualSheetEntry& e : sheet_) {
            if (e.Team != t) {
                continue;
            }
            RosterSlot& slot = roster[std::size_t(e.Slot - 1)];
            if (ValInt(slot.RecordKey) != ValInt(e.RecordKey)) {
                continue; // the roster changed under the screen; not this player's slot
            }
            if (slot.ExtraPoints != e.ExtraPoints) {
                slot.ExtraPoints = e.ExtraPoints;
                changed = true;
            }
        }
        // A team record is written only when one of its slots changed.
        if (changed) {
            if (!league_.PutRecord(t, team)) {
                done = false;
                continue;
            }
            session_.DataChanged = true;
        }
    }
    return done;
}

bool ManualStatsEntry::Accept() {
    // A failed save is remembered in done, but it stops neither the team pass nor Close.
    bool done = SaveShownPlayer();
    // anythingChanged_ is also set by stat edits, so the team pass runs after any change; it
    // writes only teams whose extra points differ.
    if (anythingChanged_ && !QuickScore()) {
        done = WriteTeamExtraPoints() && done;
        extraChanged_ = false;
        session_.DataChanged = true;
    }
    Close();
    return done;
}

void ManualStatsEntry::Close() {
    // Runs once per Begin, so Accept and the destructor may both call it.
    if (!open_) {
        return;
    }
    open_ = false;
    // When a player was written and the week's stats flag is still 0, MarkEveryLeagueHasStats runs
    // and the session is marked changed.
    if (playerWritten_ && league_.Options.CurrentWeekStats == 0) {
        MarkEveryLeagueHasStats(session_, &league_);
        session_.DataChanged = true;
    }
    // Any view change made during entry is undone: the value read in Begin is restored.
    league_.Options.StatsEntryView = startViewValue_;
    players_.SuspendIndex = false;
}

} // namespace kvl
