/*
 * Holds the lineup and roster rules behind team maintenance: week bounds, position lookup, lineup
 * status classes, counting and checking lineups against league minimums, maximums and totals, and
 * the edits of a week's roster (adding, removing, starting, reserving, ordering reserves, clearing
 * and copying lineups). Each slot has two lineup strings, one per game, holding S, I, blank or a
 * reserve place. After each reserve change, the places are renumbered 1 to 9 from a slot order.
 * SaveTeam applies the same-lineup rule, then writes the record and updates the league's cached
 * team name and changed flag.
 */
#include "season/rosters_lineups.h"

#include "league/league.h"
#include "league/team_rosters.h"
#include "nfl/player_file.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "program/session.h"

#include <algorithm>

namespace kvl {
namespace {

QString Title() {
    return QString::fromLatin1(TeamMaintenanceTitle);
}

// Clamps the league's team count to 0..MaxTeams, so loops over teams never index past the fixed
// arrays.
int Teams(const LeagueOptions& options) {
    return std::clamp<int>(options.NumberOfTeams, 0, MaxTeams);
}

// A key as a number, so "0007" and "7" name the same player; 0 for blank.
int KeyNumber(QStringView key) {
    return ValInt(key);
}

// Position codes are packed two characters per position; index 3 reads characters 6 and 7, trimmed
// so a one-letter code loses its padding space.
QString PositionName(int index) {
    return QString::fromLatin1(PositionCodes + 2 * index, 2).trimmed();
}

QString CountReason(const QString& what, int count, int low, int high) {
    return QStringLiteral("%1 starters %2 (min %3, max %4)")
        .arg(what)
        .arg(count)
        .arg(low)
        .arg(high);
}

QString TotalReason(const QString& what, int count, int required) {
    return QStringLiteral("%1 %2 (required %3)").arg(what).arg(count).arg(required);
}

// Walks the positions in order; stops at the first one over its maximum.
// True when every position was within its limits.
bool ExaminePositions(const LeagueOptions& options, const LineupCounts& counts,
                      LineupVerdict& verdict) {
    bool within = true;
    const bool flex = options.FlexTeWr != 0;
    for (int p = 0; p < LineupPositions; ++p) {
        // With flex, tight ends are counted under wide receivers, so the tight-end limits are not
        // checked.
        if (flex && p == TePosition) {
            continue;
        }
        const int count = counts.Starters[std::size_t(p)];
        const int low = options.LineupMin[std::size_t(p)];
        const int high = options.LineupMax[std::size_t(p)];
        if (count >= low && count <= high) {
            continue;
        }
        within = false;
        verdict.Legal = false;
        verdict.Reasons << CountReason(PositionName(p), count, low, high);
        // Only an excess stops the walk; shortfalls keep collecting reasons. For example, QB 0
        // (min 1) followed by RB 4 (max 3) gives two reasons, and positions after RB are not
        // examined.
        if (count > high) {
            verdict.OverLimit = true;
            break;
        }
    }
    return within;
}

// True when both totals match what the league requires.
bool CompareTotals(const LeagueOptions& options, const LineupCounts& counts,
                   LineupVerdict& verdict) {
    bool match = true;
    // Reserves are compared before starters, and both are compared even when the first fails; a
    // total above the requirement also marks the verdict over limit.
    const std::pair<const char*, std::pair<int, int>> totals[] = {
        {"Reserves", {counts.Reserves, options.Reserves}},
        {"Starters", {counts.StarterTotal, options.StarterTotal}},
    };
    for (const auto& [what, values] : totals) {
        const auto [count, required] = values;
        if (count == required) {
            continue;
        }
        match = false;
        verdict.Legal = false;
        verdict.Reasons << TotalReason(QString::fromLatin1(what), count, required);
        if (count > required) {
            verdict.OverLimit = true;
        }
    }
    return match;
}

// Reads a single digit 1..9 as a reserve place; "R", longer strings and anything else give 0.
int ReservePlace(QStringView status) {
    if (status.size() == 1 && status[0] >= u'1' && status[0] <= u'9') {
        return status[0].unicode() - u'0';
    }
    return 0;
}

int ReserveCount(const WeekRoster& roster, int game) {
    return int(std::count_if(roster.begin(), roster.end(), [game](const RosterSlot& s) {
        return !s.IsEmpty() && IsReserveStatus(LineupOf(s, game));
    }));
}

bool RefuseTenthReserve(Prompter& prompter) {
    prompter.Show(QStringLiteral("The maximimum of 9 reserves have already been defined."),
                  QStringLiteral("Reserves"), MessageIcon::Information);
    return false;
}

bool ValidSlot(int slot) {
    return slot >= 1 && slot <= RosterSlots;
}

} // namespace

// The start offset shortens the season, and the result is kept within 1..LeagueWeeks, so an offset
// at or past LeagueWeeks still gives week 1.
int LastLeagueWeek(const LeagueOptions& options) {
    return std::clamp(LeagueWeeks - int(options.StartWeekOffset), 1, LeagueWeeks);
}

// A current week outside 1..LeagueWeeks falls back to the last league week.
int EditedWeek(const LeagueOptions& options) {
    if (options.CurrentWeek < 1 || options.CurrentWeek > LeagueWeeks) {
        return LastLeagueWeek(options);
    }
    return options.CurrentWeek;
}

// Normally the week before the current one, so current week 1 gives 0; when the current week is
// out of range, it gives the last league week, as EditedWeek does.
int LastPlayedWeek(const LeagueOptions& options) {
    if (options.CurrentWeek < 1 || options.CurrentWeek > LeagueWeeks) {
        return LastLeagueWeek(options);
    }
    return options.CurrentWeek - 1;
}

// Compares the first two characters, padded with a space so a one-letter position matches its
// padded code; with flex a tight end returns the wide-receiver index, and an unknown code gives
// -1.
int PositionIndex(QStringView position, bool flex) {
    QString code = position.left(2).toString();
    code = code.leftJustified(2, u' ');
    const QString codes = QString::fromLatin1(PositionCodes);
    for (int p = 0; p < LineupPositions; ++p) {
        if (QStringView(codes).mid(2 * p, 2) == code) {
            return flex && p == TePosition ? WrPosition : p;
        }
    }
    return -1;
}

// A position is in use when either its minimum or its maximum is nonzero; indexes out of range are
// never in use.
bool bUsingPosition(const LeagueOptions& options, int index) {
    if (index < 0 || index >= LineupPositions) {
        return false;
    }
    return options.LineupMin[std::size_t(index)] != 0 || options.LineupMax[std::size_t(index)] != 0;
}

bool IsStarterStatus(QStringView status) {
    return status.trimmed() == u"S";
}

bool IsInjuredStatus(QStringView status) {
    return status.trimmed() == u"I";
}

bool IsBenchedStatus(QStringView status) {
    return status.trimmed().isEmpty();
}

bool IsReserveStatus(QStringView status) {
    return !IsStarterStatus(status) && !IsInjuredStatus(status) && !IsBenchedStatus(status);
}

// Game 2 selects the second lineup; any other game number, including 0, selects the first.
QString& LineupOf(RosterSlot& slot, int game) {
    return game == 2 ? slot.Lineup2 : slot.Lineup1;
}

const QString& LineupOf(const RosterSlot& slot, int game) {
    return game == 2 ? slot.Lineup2 : slot.Lineup1;
}

QString& RolloverOf(RosterSlot& slot, int game) {
    return game == 2 ? slot.Rollover2 : slot.Rollover1;
}

// Only starters are counted by position, and a starter with an unknown position still adds to the
// starter total; injured and blank slots count as neither.
LineupCounts CountLineup(const QList<LineupEntry>& entries, bool flex) {
    LineupCounts counts;
    for (const LineupEntry& e : entries) {
        if (IsStarterStatus(e.Status)) {
            ++counts.StarterTotal;
            const int p = PositionIndex(e.Position, flex);
            if (p >= 0) {
                ++counts.Starters[std::size_t(p)];
            }
        } else if (IsReserveStatus(e.Status)) {
            ++counts.Reserves;
        }
    }
    return counts;
}

// The second check runs only when the first passes, so the order decides which stage's reasons the
// user sees when both would fail.
LineupVerdict CheckLineup(const LeagueOptions& options, const LineupCounts& counts,
                          LineupCheckOrder order) {
    LineupVerdict verdict;
    if (order == LineupCheckOrder::PositionsFirst) {
        if (ExaminePositions(options, counts, verdict)) {
            CompareTotals(options, counts, verdict);
        }
    } else if (CompareTotals(options, counts, verdict)) {
        ExaminePositions(options, counts, verdict);
    }
    return verdict;
}

QList<LineupEntry> LineupEntriesOf(const RosterLines& rosters, int team, int game) {
    QList<LineupEntry> entries;
    if (team < 1 || team > rosters.Teams()) {
        return entries;
    }
    // Columns of the roster line: lineup 1 at 25, position at 29-30,
    // lineup 2 at 32.
    const int statusAt = game == 2 ? 31 : 24;
    // Slots whose line is shorter than a full roster line are skipped, so the list can hold fewer
    // than RosterSlots entries.
    for (int slot = 1; slot <= RosterSlots; ++slot) {
        const QString& line = rosters.Line(team, slot);
        if (line.size() < RosterLineLength) {
            continue;
        }
        // The mid offsets are zero-based, so 28 reads the one-based position columns 29-30.
        entries.append({line.mid(28, 2), line.mid(statusAt, 1)});
    }
    return entries;
}

LegalLineupResult CheckLegalLineup(const LeagueOptions& options, const LeagueSchedule& schedule,
                                   const std::array<QString, MaxTeams>& teamNames,
                                   const RosterLines& rosters, int team, int game, int week,
                                   LineupCheckOrder order) {
    LegalLineupResult result;
    // Team 0 checks every team up to the smaller of the league's and the loaded rosters' counts;
    // any other team outside that range gives an empty result.
    const int teams = std::min(Teams(options), rosters.Teams());
    int first = team;
    int last = team;
    if (team == 0) {
        first = 1;
        last = teams;
    } else if (team < 1 || team > teams) {
        return result;
    }
    const bool flex = options.FlexTeWr != 0;
    const bool playoff = week > options.RegularWeeks;
    QStringList illegal;
    for (int t = first; t <= last; ++t) {
        // When all teams are checked in a playoff week, a team with no matchup slot for game 1 is
        // listed as skipped instead of checked.
        if (team == 0 && playoff && FindMatchup(options, schedule, t, week, 1).Slot == 0) {
            result.Skipped.append(t);
            continue;
        }
        const LineupVerdict verdict =
            CheckLineup(options, CountLineup(LineupEntriesOf(rosters, t, game), flex), order);
        if (!verdict.Legal) {
            illegal << teamNames[std::size_t(t - 1)].trimmed();
            // OverLimit stays set once any illegal team had too many at a position or in a total.
            result.OverLimit = result.OverLimit || verdict.OverLimit;
        }
        result.Teams.append({t, verdict});
    }
    result.IllegalTeams = illegal.join(QStringLiteral(", "));
    return result;
}

// A failed roster load gives nullopt, so callers can tell it apart from a result with no illegal
// teams.
std::optional<LegalLineupResult> CheckLegalLineup(League& league, PlayerFile& players, int team,
                                                  int game, int week, LineupCheckOrder order) {
    const std::optional<RosterLines> rosters = LoadTeamRosters(league, players, week);
    if (!rosters) {
        return std::nullopt;
    }
    return CheckLegalLineup(league.Options, league.Schedule, league.TeamNames, *rosters, team, game,
                            week, order);
}

bool ListedForAdding(const LeagueOptions& options, const PlayerIndexEntry& player) {
    const QString id = player.PlayerId.trimmed();
    // Team units carry letters where players carry their stats number.
    const bool unit = !id.isEmpty() && id[0].isLetter();
    const int p = PositionIndex(player.Position, false);
    // Positions 0, 4 (kicker), 1 and the WR/TE pair list only team units when the matching team
    // option is on, and only individual players when it is off; every other position lists both.
    switch (p) {
    case 0:
        return unit == (options.TeamQB != 0);
    case 4:
        return unit == (options.TeamKicker != 0);
    case 1:
        return unit == (options.TeamRB == u"Y");
    case WrPosition:
    case TePosition:
        return unit == (options.TeamWR == u"Y");
    default:
        return true;
    }
}

std::vector<PlayerIndexEntry> PlayersForAdding(const LeagueOptions& options,
                                               const std::vector<PlayerIndexEntry>& index) {
    std::vector<PlayerIndexEntry> listed;
    for (const PlayerIndexEntry& e : index) {
        if (!IsBlankKey(e.RecordKey) && ListedForAdding(options, e)) {
            listed.push_back(e);
        }
    }
    // Sorted by name ignoring case; the sort is stable, so equal names keep index order.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        return a.PlayerName.compare(b.PlayerName, Qt::CaseInsensitive) < 0;
    });
    return listed;
}

// Teams in the first half are conference 1 and the rest conference 2; with 9 teams, 9/2 = 4, so
// teams 1-4 are conference 1 and teams 5-9 conference 2.
int Conference(const LeagueOptions& options, int team) {
    return team <= Teams(options) / 2 ? 1 : 2;
}

std::optional<QString> AddRefusal(const LeagueOptions& options,
                                  const std::array<QString, MaxTeams>& teamNames,
                                  const std::vector<WeekRoster>& rosters, int team,
                                  const QString& key) {
    // Keys are compared as numbers, so differently padded keys of one player match.
    const int wanted = KeyNumber(key);
    const int teams = std::min<int>(Teams(options), int(rosters.size()));
    auto holds = [&](int t) {
        const WeekRoster& r = rosters[std::size_t(t - 1)];
        return std::any_of(r.begin(), r.end(), [wanted](const RosterSlot& s) {
            return !s.IsEmpty() && KeyNumber(s.RecordKey) == wanted;
        });
    };
    if (team >= 1 && team <= teams && holds(team)) {
        return QStringLiteral("This player is already on this team!");
    }
    int holding = 0;
    for (int t = 1; t <= teams; ++t) {
        if (t == team || !holds(t)) {
            continue;
        }
        ++holding;
        // DuplicatePlayers 0 refuses any other holder and 2 refuses a holder in the same
        // conference; with 1, only the holder count below is checked.
        const bool refused =
            options.DuplicatePlayers == 0 ||
            (options.DuplicatePlayers == 2 && Conference(options, t) == Conference(options, team));
        if (refused) {
            return QStringLiteral("This player is already on team ") +
                   teamNames[std::size_t(t - 1)].trimmed() + u'!';
        }
    }
    // A maximum of 0 would refuse a player nobody holds yet; the refusal is
    // about players already on other teams.
    if (options.DuplicatePlayers == 1 && options.DuplicateMax < teams && holding > 0 &&
        holding >= options.DuplicateMax) {
        return QStringLiteral("This player is already on the maximum number of teams allowed (") +
               QString::number(options.DuplicateMax) + u')';
    }
    return std::nullopt;
}

int FilledSlots(const WeekRoster& roster) {
    return int(std::count_if(roster.begin(), roster.end(),
                             [](const RosterSlot& s) { return !s.IsEmpty(); }));
}

int64_t RosterSalaryTotal(PlayerFile& players, const WeekRoster& roster) {
    int64_t total = 0;
    for (const RosterSlot& s : roster) {
        const int key = KeyNumber(s.RecordKey);
        if (s.IsEmpty() || key < 1) {
            continue;
        }
        if (const std::optional<PlayerRecord> p = players.ReadRecordAt(key);
            p && KeyNumber(p->RecordKey) == key) {
            total += p->Salary;
        }
    }
    return total;
}

int64_t SalaryCapExcess(const LeagueOptions& options, int64_t currentTotal,
                        int64_t tickedSalaries) {
    if (options.UseSalaryCap == 0) {
        return 0;
    }
    return std::max<int64_t>(0, currentTotal + tickedSalaries - options.SalaryCapAmount);
}

QString SalaryCapQuestion(int64_t excessHundredths) {
    return QStringLiteral("Adding this player will put the team over the cap limit by ") +
           FormatMoneyHundredths(excessHundredths) + QStringLiteral("\n\n") +
           QStringLiteral("Do you still want to add this player?");
}

bool AcceptTick(Prompter& prompter, const LeagueOptions& options,
                const std::array<QString, MaxTeams>& teamNames,
                const std::vector<WeekRoster>& rosters, int team, const QList<AddTick>& ticked,
                const AddTick& tick, int64_t currentSalaryTotal) {
    // A team outside the loaded rosters is refused without any message.
    if (team < 1 || team > int(rosters.size())) {
        return false;
    }
    // The add panel may not take more players than there are free slots.
    if (FilledSlots(rosters[std::size_t(team - 1)]) + ticked.size() >= RosterSlots) {
        prompter.Show(QString::fromLatin1(RosterFullMessage), Title(), MessageIcon::Information);
        return false;
    }
    if (const std::optional<QString> refusal =
            AddRefusal(options, teamNames, rosters, team, tick.Key)) {
        prompter.Show(*refusal, Title(), MessageIcon::Information);
        return false;
    }
    // The new tick's salary is added to those already ticked, so the cap question covers the whole
    // pending batch of additions.
    int64_t tickedSalaries = tick.Salary;
    for (const AddTick& t : ticked) {
        tickedSalaries += t.Salary;
    }
    const int64_t excess = SalaryCapExcess(options, currentSalaryTotal, tickedSalaries);
    if (excess > 0 &&
        !prompter.Confirm(SalaryCapQuestion(excess), QStringLiteral("Salary Cap Violation"))) {
        return false;
    }
    return true;
}

// Record numbers are limited to 1..9999, matching the four zero-padded digits of the key (37
// becomes "0037"); the first empty slot is used, and a full roster returns false.
bool AddNewPlayer(const LeagueOptions& options, WeekRoster& roster, int recordNumber) {
    if (recordNumber < 1 || recordNumber > 9999) {
        return false;
    }
    const auto free =
        std::find_if(roster.begin(), roster.end(), [](const RosterSlot& s) { return s.IsEmpty(); });
    if (free == roster.end()) {
        return false;
    }
    // New players start with rollover "1" in both games when RolloverNewPlayers is set, else "0".
    const QString rollover =
        options.RolloverNewPlayers != 0 ? QStringLiteral("1") : QStringLiteral("0");
    free->RecordKey = QStringLiteral("%1").arg(recordNumber, 4, 10, QLatin1Char('0'));
    free->ExtraPoints = 0;
    free->Lineup1.clear();
    free->Lineup2.clear();
    free->Rollover1 = rollover;
    free->Rollover2 = rollover;
    return true;
}

// Only the key, extra points and both lineups are cleared; the rollover fields keep their values.
void EmptyRosterSlot(WeekRoster& roster, int slot) {
    if (!ValidSlot(slot)) {
        return;
    }
    RosterSlot& s = roster[std::size_t(slot - 1)];
    s.RecordKey.clear();
    s.ExtraPoints = 0;
    s.Lineup1.clear();
    s.Lineup2.clear();
}

// Asks first. After the slot is emptied, both games' reserves are renumbered so the remaining
// places close the gap; places 1 and 3 become 1 and 2.
bool RemovePlayer(Prompter& prompter, WeekRoster& roster, int slot, const QString& playerName) {
    if (!ValidSlot(slot) || roster[std::size_t(slot - 1)].IsEmpty()) {
        return false;
    }
    if (!prompter.Confirm(QStringLiteral("Are you sure you wish to remove ") +
                              playerName.trimmed() + u'?',
                          Title(), true)) {
        return false;
    }
    EmptyRosterSlot(roster, slot);
    for (int game = 1; game <= 2; ++game) {
        RenumberReserves(roster, game);
    }
    return true;
}

// Reserve slots are ordered by their place digit; "R" or any other non-digit mark sorts as 10,
// after place 9, and the stable sort keeps slot order among equal places.
QList<int> ReserveOrder(const WeekRoster& roster, int game) {
    QList<int> order;
    for (int slot = 1; slot <= RosterSlots; ++slot) {
        const RosterSlot& s = roster[std::size_t(slot - 1)];
        if (!s.IsEmpty() && IsReserveStatus(LineupOf(s, game))) {
            order.append(slot);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int pa = ReservePlace(LineupOf(roster[std::size_t(a - 1)], game));
        const int pb = ReservePlace(LineupOf(roster[std::size_t(b - 1)], game));
        return (pa == 0 ? 10 : pa) < (pb == 0 ? 10 : pb);
    });
    return order;
}

// Rewrites each listed slot's lineup in the given game with its position in the list, starting at
// 1; invalid slots are skipped but still use up a place.
void RenumberReserves(WeekRoster& roster, int game, const QList<int>& order) {
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (!ValidSlot(order[i])) {
            continue;
        }
        // A place is one character; a roster read from a file with more
        // reserves than that keeps "R" beyond the ninth.
        LineupOf(roster[std::size_t(order[i] - 1)], game) =
            i < MaxReserves ? QString::number(i + 1) : QStringLiteral("R");
    }
}

void RenumberReserves(WeekRoster& roster, int game) {
    RenumberReserves(roster, game, ReserveOrder(roster, game));
}

// Start, Injured and Clear set the mark and then renumber, so a reserve that leaves the reserves
// frees its place; choosing Reserve for a slot that is already a reserve only renumbers.
bool SetLineupTick(Prompter& prompter, WeekRoster& roster, int game, int slot, LineupTick tick) {
    if (!ValidSlot(slot) || roster[std::size_t(slot - 1)].IsEmpty()) {
        return false;
    }
    QString& status = LineupOf(roster[std::size_t(slot - 1)], game);
    switch (tick) {
    case LineupTick::Start:
        status = QStringLiteral("S");
        break;
    case LineupTick::Injured:
        status = QStringLiteral("I");
        break;
    case LineupTick::Clear:
        status.clear();
        break;
    case LineupTick::Reserve: {
        if (IsReserveStatus(status)) {
            break;
        }
        // A tenth reserve is refused with a message; otherwise the slot is appended last, so with
        // two reserves it becomes place 3.
        if (ReserveCount(roster, game) >= MaxReserves) {
            return RefuseTenthReserve(prompter);
        }
        QList<int> order = ReserveOrder(roster, game);
        order.append(slot);
        status = QStringLiteral("R");
        RenumberReserves(roster, game, order);
        return true;
    }
    }
    RenumberReserves(roster, game);
    return true;
}

// Puts the slot at a given place among the reserves, whether it is moving or newly added; the
// place is clamped, so 0 puts it first and any number past the end puts it last.
bool DropOnReserves(Prompter& prompter, WeekRoster& roster, int game, int slot, int place) {
    if (!ValidSlot(slot) || roster[std::size_t(slot - 1)].IsEmpty()) {
        return false;
    }
    QString& status = LineupOf(roster[std::size_t(slot - 1)], game);
    if (!IsReserveStatus(status) && ReserveCount(roster, game) >= MaxReserves) {
        return RefuseTenthReserve(prompter);
    }
    QList<int> order = ReserveOrder(roster, game);
    order.removeAll(slot);
    order.insert(std::clamp<qsizetype>(place - 1, 0, order.size()), slot);
    status = QStringLiteral("R");
    RenumberReserves(roster, game, order);
    return true;
}

void MoveReserve(WeekRoster& roster, int game, int slot, int place) {
    QList<int> order = ReserveOrder(roster, game);
    const qsizetype at = order.indexOf(slot);
    // Nothing changes when the slot is not a reserve or the place is outside 1..count.
    if (at < 0 || place < 1 || place > order.size()) {
        return;
    }
    order.move(at, place - 1);
    RenumberReserves(roster, game, order);
}

bool ReserveOrderOffered(const LeagueOptions& options) {
    return options.TieBreaker == 0 || options.TieBreaker == 2;
}

// Shows a message when there are no reserves, but still returns the empty list.
QList<int> OpenReserveOrder(Prompter& prompter, const WeekRoster& roster, int game) {
    const QList<int> order = ReserveOrder(roster, game);
    if (order.isEmpty()) {
        prompter.Show(QStringLiteral("There are no reserves defined yet!"),
                      QStringLiteral("Reserve Order"), MessageIcon::Information);
    }
    return order;
}

// Injured marks survive a clear; starters and reserves of that game become blank.
void ClearLineup(WeekRoster& roster, int game) {
    for (RosterSlot& s : roster) {
        QString& status = LineupOf(s, game);
        if (!IsInjuredStatus(status)) {
            status.clear();
        }
    }
}

bool ClearLineupCommand(Prompter& prompter, WeekRoster& roster, int game) {
    if (!prompter.Confirm(QStringLiteral("This will clear all starter/reserve status's. Continue?"),
                          QStringLiteral("Clear Lineup"), true)) {
        return false;
    }
    ClearLineup(roster, game);
    return true;
}

// Copies every slot's lineup from one game to the other; any fromGame other than 1 copies into
// game 1.
void CopyLineup(WeekRoster& roster, int fromGame) {
    const int toGame = fromGame == 1 ? 2 : 1;
    for (RosterSlot& s : roster) {
        LineupOf(s, toGame) = LineupOf(s, fromGame);
    }
}

bool CopyLineupCommand(Prompter& prompter, WeekRoster& roster, int fromGame) {
    const QString title = QStringLiteral("Copy Lineup");
    const QString target =
        fromGame == 1 ? QStringLiteral("2's lineup?") : QStringLiteral("1's lineup?");
    if (!prompter.Confirm(QStringLiteral("Copy current lineup to game ") + target, title)) {
        return false;
    }
    CopyLineup(roster, fromGame);
    prompter.Show(QStringLiteral("Lineup successfully copied."), title, MessageIcon::Information);
    return true;
}

// When the league uses the same lineup for both games, game 1's lineup for the week is copied to
// game 2 before saving; weeks out of range are left alone.
void ApplySaveRules(const LeagueOptions& options, int week, TeamRecord& team) {
    if (options.SameLineup == 0 || week < 1 || week > LeagueWeeks) {
        return;
    }
    for (RosterSlot& s : team.Rosters[std::size_t(week - 1)]) {
        s.Lineup2 = s.Lineup1;
    }
}

// The record is taken by value so the save rules change only the copy. A blank name is refused
// with a warning, and the cached team name and changed flag are updated only after the record is
// written.
bool SaveTeam(League& league, int team, TeamRecord edited, int week) {
    if (team < 1 || team > Teams(league.Options)) {
        return false;
    }
    if (edited.TeamName.trimmed().isEmpty()) {
        league.Sess().Prompts().Show(QStringLiteral("Team name is required!"), Title(),
                                     MessageIcon::Warning);
        return false;
    }
    ApplySaveRules(league.Options, week, edited);
    if (!league.PutRecord(team, edited)) {
        return false;
    }
    league.TeamNames[std::size_t(team - 1)] = edited.TeamName;
    league.Sess().DataChanged = true;
    return true;
}

// Copies one week's roster of every team; if any team record cannot be read, the whole read fails.
std::optional<std::vector<WeekRoster>> ReadWeekRosters(League& league, int week) {
    if (week < 1 || week > LeagueWeeks) {
        return std::nullopt;
    }
    std::vector<WeekRoster> rosters;
    for (int t = 1; t <= Teams(league.Options); ++t) {
        TeamRecord record;
        if (!league.GetRecord(t, record)) {
            return std::nullopt;
        }
        rosters.push_back(record.Rosters[std::size_t(week - 1)]);
    }
    return rosters;
}

} // namespace kvl
