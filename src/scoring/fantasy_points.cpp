/*
 * Computes a player's fantasy points over a range of league weeks from per-week statistics and
 * scoring-play strings, and can also build a text breakdown with one aligned line per nonzero
 * award. CalculateFantasyPoints creates a Calculation, whose Run first adds the misc points and
 * then, unless quick scoring is set, classifies the player into a unit by position. For each week
 * it then dispatches to that unit's week routine and scores the week's four-character scoring
 * plays. Every award goes through Score, which keeps a running total and appends a breakdown line.
 * Team units also read an opponent grid and other team-defense records through a lookup callback
 * to take excluded return touchdowns out of points allowed or scored.
 */
#include "scoring/fantasy_points.h"

#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kvl {

// ---------------------------------------------------------------------------
// OpponentGrid and DefenseRecordTable

OpponentGrid::OpponentGrid() {
    // Every cell starts as three blanks, and blank_ stays blank, so Opponent can hand out a view
    // into it for out-of-range requests.
    blank_.fill(u' ');
    for (auto& team : cells_) {
        for (Cell& cell : team) {
            cell.fill(u' ');
        }
    }
}

// Fills every team and schedule week from NflOpponent; weeks are 1-based here and stored at index
// week - 1.
OpponentGrid OpponentGrid::BuiltIn() {
    OpponentGrid grid;
    for (int team = 0; team < NflTeamEntries; ++team) {
        for (int week = 1; week <= NflScheduleWeeks; ++week) {
            grid.SetOpponent(team, week, NflOpponent(team, week));
        }
    }
    return grid;
}

// Returns a three-character view into the grid's own storage, so the view is only valid while this
// grid lives; out-of-range team or week yields three blanks instead of failing.
QStringView OpponentGrid::Opponent(int teamIndex, int nflWeek) const {
    if (teamIndex < 0 || teamIndex >= NflTeamEntries || nflWeek < 1 || nflWeek > NflScheduleWeeks) {
        return QStringView(blank_.data(), 3);
    }
    const Cell& cell = cells_[std::size_t(teamIndex)][std::size_t(nflWeek - 1)];
    return QStringView(cell.data(), 3);
}

// Out-of-range team or week is ignored.
void OpponentGrid::SetOpponent(int teamIndex, int nflWeek, QStringView code) {
    if (teamIndex < 0 || teamIndex >= NflTeamEntries || nflWeek < 1 || nflWeek > NflScheduleWeeks) {
        return;
    }
    Cell& cell = cells_[std::size_t(teamIndex)][std::size_t(nflWeek - 1)];
    // Codes shorter than three characters are padded with blanks and longer ones are cut to three,
    // so every cell holds exactly three units.
    for (int i = 0; i < 3; ++i) {
        cell[std::size_t(i)] = i < code.size() ? code[i].unicode() : u' ';
    }
}

void DefenseRecordTable::Add(PlayerRecord record) {
    records_.push_back(std::move(record));
}

// Linear scan returning the first record with a matching id, or nullptr; the pointer points into
// records_, so a later Add that grows the vector can leave it dangling.
const PlayerRecord* DefenseRecordTable::Find(QStringView playerId) const {
    for (const PlayerRecord& record : records_) {
        if (QStringView(record.PlayerId) == playerId) {
            return &record;
        }
    }
    return nullptr;
}

// The lambda captures this, so the table must outlive every copy of the returned lookup.
DefenseLookup DefenseRecordTable::Lookup() const {
    return [this](QStringView playerId) { return Find(playerId); };
}

// ---------------------------------------------------------------------------
// Text

QString PointsText(int64_t points) {
    // Right-justifies to PointsTextWidth; a number wider than that is not truncated.
    return QString::number(points).rightJustified(PointsTextWidth, u' ');
}

namespace {

// Right-justifies the number to pointsWidth and pads or truncates the description so the number
// ends at lastPointsColumn. Example: points 12 with width 4 gives "  12" and a 38-character
// description, so the number fills columns 38 to 41. A wider number shrinks the description
// instead, keeping the right edge fixed, and the whole line is then padded to BreakdownLineWidth.
QString AlignedLine(const QString& description, int64_t points, int lastPointsColumn,
                    int pointsWidth) {
    QString number = QString::number(points).rightJustified(pointsWidth, u' ');
    // Clamped at 0 so a number wider than lastPointsColumn gives an empty description rather than
    // a negative width.
    const int descriptionWidth = std::max(0, lastPointsColumn - int(number.size()));
    QString line = description.left(descriptionWidth).leftJustified(descriptionWidth, u' ');
    line += number;
    return line.leftJustified(BreakdownLineWidth, u' ');
}

} // namespace

QString BreakdownLine(const QString& description, int64_t points) {
    // Points take four columns here but three for misc lines; both end at the same column.
    return AlignedLine(description, points, 42, 4);
}

QString MiscBreakdownLine(const QString& description, int64_t points) {
    return AlignedLine(description, points, 42, 3);
}

// ---------------------------------------------------------------------------
// The calculation

namespace {

enum class Unit { Offense, Kicker, TeamOffense, SpecialTeams, TeamDefense, Defender };

// Which portions of a performance category count.
enum class Portion { Both, RegularOnly, BonusOnly };

// Fifth column (index 4) of each row in DefensiveStatPoints, which holds five slots per statistic.
constexpr int kTeamDefenseSlot = 4; // DefenseSlot of team defense

// Statistics of DefensiveStatPoints.
enum DefensiveStat : int {
    kFumbleRecoveries = 0,
    kInterceptions = 1,
    kSacks = 2,
    kSafeties = 3,
    kTackles = 4,
    kAssists = 5,
    kPassesDefended = 6,
};

// Performance categories.
enum Category : int {
    kPassAttempts = 0,
    kPassCompletions = 1,
    kPassYards = 2,
    kRushes = 3,
    kRushYards = 4,
    kCatches = 5,
    kCatchYards = 6,
    kReturnYards = 7,
};

// Compares only the first two characters, so position text is matched by its prefix; text shorter
// than two characters never matches.
bool Is(const QString& text, const char16_t* code) {
    return text.size() >= 2 && text[0] == QChar(code[0]) && text[1] == QChar(code[1]);
}

// Rounds a quotient to the nearest whole number, a half going to the even
// neighbour.
int64_t DivideRoundHalfEven(int64_t numerator, int64_t denominator) {
    // Moving the sign to the numerator lets the remainder fix-up below assume a positive
    // denominator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    // C++ division truncates toward zero; this turns it into floor division so the remainder lies
    // in [0, denominator). Example: -25 / 10 gives -2 rem -5, corrected to -3 rem 5, and the half
    // then rounds to the even -2.
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    const int64_t twice = 2 * remainder;
    // Rounds up past the half, and on an exact half only when the floored quotient is odd: 25/10
    // gives 2, 35/10 gives 4.
    if (twice > denominator || (twice == denominator && (quotient % 2) != 0)) {
        ++quotient;
    }
    return quotient;
}

int64_t RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    int64_t whole = static_cast<int64_t>(floor);
    // Works from the floor, so negatives round correctly too: -2.5 floors to -3 with fraction 0.5,
    // and -3 is odd, giving -2.
    if (fraction > 0.5 || (fraction == 0.5 && (whole % 2) != 0)) {
        ++whole;
    }
    return whole;
}

// The league's own misc points as the numeric rule reads them. A plain
// whole number (the usual case, scored for every player and week) is read
// directly; anything else goes through the general rule.
int64_t LeagueMiscPoints(QStringView text) {
    // Empty text counts as 0 without calling the general rule.
    if (text.isEmpty()) {
        return 0;
    }
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
        digits = digits.sliced(1);
    }
    // More than nine digits, or a lone sign, is left to ValInt; nine digits fit easily in int64_t,
    // so the fast path cannot overflow.
    if (digits.isEmpty() || digits.size() > 9) {
        return ValInt(text);
    }
    int64_t value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return ValInt(text);
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    // A leading plus leaves the value positive.
    return text.front() == u'-' ? -value : value;
}

// The numeric value of a few characters of a scoring play. Digits and blanks
// (which the numeric rule skips) are read directly; anything stranger goes
// through the general rule and is held as a whole number.
int64_t PlayNumber(QStringView text) {
    // Blanks anywhere are skipped, so " 45" and "4 5" both read as 45, and all-blank text reads as
    // 0.
    int64_t value = 0;
    for (QChar c : text) {
        if (c == u' ') {
            continue;
        }
        if (c < u'0' || c > u'9') {
            const double general = Val(text);
            // The general value is clamped to plus or minus one billion before rounding, keeping
            // the cast to int64_t in range.
            if (general > 1e9 || general < -1e9) {
                return general > 0 ? 1000000000 : -1000000000;
            }
            return RoundHalfEven(general);
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Four plain blanks: the usual unused play.
bool IsFourBlanks(QStringView play) {
    static_assert(sizeof(char16_t) * 4 == sizeof(uint64_t));
    constexpr uint64_t blanks = 0x0020002000200020ull;
    uint64_t chars = 0;
    // Reads four UTF-16 units at once, so the caller must pass a view of at least four units;
    // ScoringPlaysWeek only passes full four-unit slices.
    std::memcpy(&chars, play.utf16(), sizeof chars);
    return chars == blanks;
}

// Holds one player's scoring state across all weeks of a Run: the unit and slots chosen by
// ClassifyPlayer, the running total, the current week's multiplier and the counters reported as
// StatTotals. A Calculation is meant for a single Run, since total_ and the counters are never
// reset.
class Calculation {
public:
    Calculation(const FantasyPointsContext& context, const PlayerRecord& player, QStringList* lines)
        : c_(context), r_(context.Rules), p_(player), lines_(lines) {}

    FantasyPoints Run(int fromWeek, int toWeek, QStringView leagueMiscPoints);

private:
    // Adds points to the total and, with the breakdown, a line for them when
    // they are not 0. `describe` builds the description only when a line is due.
    template <typename Describe>
    void Score(int64_t points, Describe describe) {
        // The total is updated even when no breakdown is wanted; a zero award changes nothing and
        // adds no line.
        total_ += points;
        if (lines_ && points != 0) {
            lines_->append(BreakdownLine(describe(), points));
        }
    }

    void ClassifyPlayer();
    int Multiplier(int nflWeek) const;

    void TeamOffenseWeek(int week, const WeekStats& s);
    void SpecialTeamsWeek(const WeekStats& s);
    void TeamDefenseWeek(int week, const WeekStats& s);
    void DefenderWeek(const WeekStats& s);
    void OffenseWeek(const WeekStats& s);
    void ScoringPlaysWeek(const WeekStats& s);

    int64_t TeamLevelWalk(const std::array<int16_t, 60>& table, int column, int64_t value) const;
    int64_t SpecialTeamsLevelWalk(int column, int64_t value) const;
    int64_t TdLevelWalk(int type, int slot, int64_t value) const;
    void TeamLevel(const std::array<int16_t, 60>& table, int column, int64_t value,
                   const char16_t* description);
    // Subtracts (value div increment) x points when the quotient is at least 1.
    void Incremental(int64_t value, int increment, int points, const char16_t* description);
    void Performance(int category, int64_t value, Portion portion, const char16_t* description);
    int64_t AdjustForReturnTds(int unit, int week, int64_t value) const;
    bool AnyExclusion(int unit) const;
    bool Excluded(int unit, int kind) const;
    // DefensiveStatPoints is laid out five slots per statistic, so sacks for slot 2 read index 2 *
    // 5 + 2 = 12.
    int16_t DefensivePoints(int statistic, int slot) const {
        return r_.DefensiveStatPoints[std::size_t(statistic * 5 + slot)];
    }
    void Play(QStringView play);
    void TdPlay(int type, int slot, int64_t yards, const char16_t* description);

    const FantasyPointsContext& c_;
    const ScoringRules& r_;
    const PlayerRecord& p_;
    QStringList* lines_;

    // Defaults describe an all-offense player; ClassifyPlayer overwrites them only when the quick
    // score is off.
    Unit unit_ = Unit::Offense;
    int teamIndex_ = -1;
    int offenseSlot_ = 4;
    int defenseSlot_ = 3;
    int tdSlot_ = TdAllOffense; // -1: the record scores no touchdowns
    int m_ = 1;                 // the multiplier of the week being scored
    int64_t total_ = 0;
    // Meaning of each index depends on the unit: offense yardage and counts, kicker attempts,
    // makes, yards and extra points, or defender tackles and sacks; index 8 always receives the
    // final points.
    std::array<int64_t, StatTotalCount> counters_{};
    // Sacks are kept in tenths across all weeks and rounded once at the end of Run.
    int64_t sackTenths_ = 0;
    // Per-week tallies: ScoringPlaysWeek clears them before each week, so the field-goal count and
    // yardage levels apply week by week.
    int64_t fieldGoalsMade_ = 0;
    int64_t fieldGoalYards_ = 0;
};

// Chooses the unit and the column slots used in the points tables. With position-specific scoring
// off, defenders share slot 3 and offense players slot 4. With it on, DL, LB and DB take slots 0
// to 2 and RB, WR and TE take 1 to 3. Any other non-kicker offense position then falls to slot 0.
void Calculation::ClassifyPlayer() {
    const QString& position = p_.Position;
    const bool offenseSpecific = r_.OffensePositionSpecific != 0;
    const bool defenseSpecific = r_.DefensePositionSpecific != 0;
    // Only the team units look their team up (bye weeks and opponents).
    if (Is(position, u"TO")) {
        unit_ = Unit::TeamOffense;
        tdSlot_ = -1;
        teamIndex_ = FindNflTeam(p_.NflTeam);
    } else if (Is(position, u"ST")) {
        unit_ = Unit::SpecialTeams;
        tdSlot_ = TdSpecialTeams;
    } else if (Is(position, u"DT")) {
        unit_ = Unit::TeamDefense;
        tdSlot_ = TdTeamDefense;
        teamIndex_ = FindNflTeam(p_.NflTeam);
    } else if (Is(position, u"DL") || Is(position, u"LB") || Is(position, u"DB")) {
        unit_ = Unit::Defender;
        // The defender's touchdown slot is offset from TdDefensiveLine by the same slot, so the TD
        // columns follow the DL, LB, DB order.
        defenseSlot_ = !defenseSpecific ? 3 : Is(position, u"DL") ? 0 : Is(position, u"LB") ? 1 : 2;
        tdSlot_ = !defenseSpecific ? TdAllDefense : TdDefensiveLine + defenseSlot_;
    } else {
        // The kicker code includes the trailing blank, so only a position starting "K " counts.
        unit_ = Is(position, u"K ") ? Unit::Kicker : Unit::Offense;
        offenseSlot_ = !offenseSpecific      ? 4
                       : Is(position, u"RB") ? 1
                       : Is(position, u"WR") ? 2
                       : Is(position, u"TE") ? 3
                                             : 0;
        // A kicker keeps offenseSlot_ for yardage but always scores touchdowns in the kicker TD
        // column.
        tdSlot_ = unit_ == Unit::Kicker ? int(TdKicker)
                  : offenseSpecific     ? offenseSlot_
                                        : int(TdAllOffense);
    }
}

// League week = NFL week - StartWeekOffset, e.g. offset 1 turns NFL week 5 into league week 4,
// which reads WeekMultiplier[3]. Stored values 0, 1 and 2 give multipliers 1, 2 and 3; anything
// else, or a week outside the table, gives 1.
int Calculation::Multiplier(int nflWeek) const {
    const int leagueWeek = nflWeek - c_.StartWeekOffset;
    if (leagueWeek < 1 || leagueWeek > int(r_.WeekMultiplier.size())) {
        return 1;
    }
    const int stored = r_.WeekMultiplier[std::size_t(leagueWeek - 1)];
    return stored >= 0 && stored <= 2 ? stored + 1 : 1;
}

FantasyPoints Calculation::Run(int fromWeek, int toWeek, QStringView leagueMiscPoints) {
    FantasyPoints result;
    // A start week below 1 scores nothing, not even misc points.
    if (fromWeek < 1) {
        if (lines_) {
            result.PointsText = PointsText(0);
        }
        return result;
    }
    // The statistics are stored by NFL week; a range that reaches outside
    // weeks 1 to 21 scores only the weeks it shares with them.
    const int firstWeek = std::max(1, NflWeekOfLeagueWeek(fromWeek, c_.StartWeekOffset));
    const int lastWeek = std::min(PlayerWeeks, NflWeekOfLeagueWeek(toWeek, c_.StartWeekOffset));

    // Misc points stored with the player are summed over the same NFL weeks that are scored below.
    int64_t allLeagues = 0;
    for (int week = firstWeek; week <= lastWeek; ++week) {
        allLeagues += p_.Week(week).Misc;
    }
    const int64_t thisLeague = LeagueMiscPoints(leagueMiscPoints);
    // Misc points seed the total, so every later award is added on top of them.
    total_ = allLeagues + thisLeague;
    // Quick scoring still counts misc points in the total but neither lists them nor scores any
    // statistics.
    if (lines_ && !c_.QuickScore) {
        if (thisLeague != 0) {
            lines_->append(
                MiscBreakdownLine(QStringLiteral("Misc Points This League"), thisLeague));
        }
        if (allLeagues != 0) {
            lines_->append(
                MiscBreakdownLine(QStringLiteral("Misc Points All Leagues"), allLeagues));
        }
    }

    // Without classification unit_ stays Offense, so the defender sack rounding below is skipped
    // in quick scoring.
    if (!c_.QuickScore) {
        ClassifyPlayer();
        for (int week = firstWeek; week <= lastWeek; ++week) {
            const WeekStats& s = p_.Week(week);
            m_ = Multiplier(week);
            switch (unit_) {
            case Unit::TeamOffense:
                TeamOffenseWeek(week, s);
                break;
            case Unit::SpecialTeams:
                SpecialTeamsWeek(s);
                break;
            case Unit::TeamDefense:
                TeamDefenseWeek(week, s);
                break;
            case Unit::Defender:
                DefenderWeek(s);
                break;
            case Unit::Offense:
            case Unit::Kicker:
                OffenseWeek(s);
                break;
            }
            // Scoring plays are handled for every unit; Play then ignores the codes that do not
            // apply to the unit.
            ScoringPlaysWeek(s);
        }
    }

    // Defender sack totals are reported in whole sacks, rounded half to even from tenths: 25
    // tenths gives 2, 35 gives 4.
    if (unit_ == Unit::Defender) {
        counters_[4] = DivideRoundHalfEven(sackTenths_, 10);
    }
    // The total is clamped to the int32_t range before it is stored, both for Points and in
    // counter 8.
    const int64_t points = std::clamp<int64_t>(total_, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    counters_[8] = points;
    result.Points = int32_t(points);
    if (lines_) {
        result.PointsText = PointsText(points);
    }
    for (std::size_t i = 0; i < counters_.size(); ++i) {
        result.StatTotals[i] =
            int32_t(std::clamp<int64_t>(counters_[i], std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()));
    }
    return result;
}

// --- level walks

int64_t Calculation::TeamLevelWalk(const std::array<int16_t, 60>& table, int column,
                                   int64_t value) const {
    // The first 30 entries are thresholds, three columns per level, and the next 30 are the
    // matching points. The first level whose threshold is at least the value wins. Example: column
    // 0 thresholds 100 and 200, value 150, gives level 1, whose points sit at 30 + 3 + 0 = 33. A
    // value above every threshold earns 0.
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        if (table[std::size_t(level * 3 + column)] >= value) {
            return table[std::size_t(30 + level * 3 + column)];
        }
    }
    return 0;
}

// Same walk with two columns per level and the points starting at entry 20.
int64_t Calculation::SpecialTeamsLevelWalk(int column, int64_t value) const {
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        if (r_.SpecialTeamsLevels[std::size_t(level * 2 + column)] >= value) {
            return r_.SpecialTeamsLevels[std::size_t(20 + level * 2 + column)];
        }
    }
    return 0;
}

// Each level holds 60 entries, 12 slots for each of five types; the points sit 600 entries after
// their thresholds. The first level whose threshold is at least the yardage or count wins, and a
// value past every level earns 0.
int64_t Calculation::TdLevelWalk(int type, int slot, int64_t value) const {
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        if (r_.TdDistanceTable[std::size_t(level * 60 + type * 12 + slot)] >= value) {
            return r_.TdDistanceTable[std::size_t(600 + level * 60 + type * 12 + slot)];
        }
    }
    return 0;
}

void Calculation::TeamLevel(const std::array<int16_t, 60>& table, int column, int64_t value,
                            const char16_t* description) {
    // The level points are multiplied by the week's multiplier; the breakdown line shows the raw
    // value after the description.
    Score(TeamLevelWalk(table, column, value) * m_,
          [&] { return QString::fromUtf16(description) + Str(value); });
}

void Calculation::Incremental(int64_t value, int increment, int points,
                              const char16_t* description) {
    // Integer division drops any partial increment: 250 yards with an increment of 100 and 1 point
    // subtracts 2 points. Callers check that the increment is positive before calling.
    const int64_t quotient = value / increment;
    if (quotient >= 1) {
        Score(-quotient * points * m_,
              [&] { return QString::fromUtf16(description) + Str(value); });
    }
}

// --- team units

bool Calculation::Excluded(int unit, int kind) const {
    // Flags are interleaved by unit, 0 for defense and 1 for offense. Kinds 0 to 4 are the I, F,
    // P, K and B play codes and kind 5 is safeties.
    return r_.ExcludeReturnTds[std::size_t(unit + 2 * kind)] != 0;
}

bool Calculation::AnyExclusion(int unit) const {
    for (int kind = 0; kind < 6; ++kind) {
        if (Excluded(unit, kind)) {
            return true;
        }
    }
    return false;
}

// Points a unit allowed or scored, less the return touchdowns and safeties the
// league does not count against (or for) it, read from the team-defense
// record that made them: the opponent's for a defense, the team's own for an
// offense. The record being scored is never written or moved.
int64_t Calculation::AdjustForReturnTds(int unit, int week, int64_t value) const {
    // Returns the value unchanged when nothing is excluded for this unit, the week is outside 1 to
    // 17, it is a bye, or the record is not found.
    if (!AnyExclusion(unit) || week < 1 || week > 17) {
        return value;
    }
    // A team index of -1 yields three blanks here, which then builds an id no record should match.
    const QStringView cell = c_.Grid.Opponent(teamIndex_, week);
    if (cell == u"BYE") {
        return value;
    }
    // The id is "DT" plus a three-character team code: the opponent's from the grid for a defense,
    // or the team's own for an offense, blank-padded when shorter.
    std::array<char16_t, 5> id{u'D', u'T', u' ', u' ', u' '};
    for (int i = 0; i < 3; ++i) {
        if (unit == 0) {
            id[std::size_t(2 + i)] = cell[i].unicode();
        } else if (i < p_.NflTeam.size()) {
            id[std::size_t(2 + i)] = p_.NflTeam[i].unicode();
        }
    }
    const QStringView otherId(id.data(), 5);
    // The record being scored may hold changes not yet saved; when it is the
    // one asked for, those changes count.
    const PlayerRecord* other = QStringView(p_.PlayerId) == otherId ? &p_
                                : c_.OtherDefense                   ? c_.OtherDefense(otherId)
                                                                    : nullptr;
    // Without a lookup callback or a matching record, the points stand as recorded.
    if (!other) {
        return value;
    }
    const WeekStats& s = other->Week(week);
    // Each safety recorded by that defense is worth 2 points, taken out when safeties are
    // excluded.
    if (Excluded(unit, 5)) {
        value -= 2 * int64_t(s.Stat(4));
    }
    // Each excluded return-touchdown play takes 7 points off. Example: 21 allowed with one
    // excluded punt-return play (P) becomes 14.
    static constexpr char16_t kinds[] = u"IFPKB";
    for (qsizetype at = 0; at < s.ScoringPlays.size(); at += 4) {
        const QChar code = s.ScoringPlays[at];
        for (int kind = 0; kind < 5; ++kind) {
            if (code == QChar(kinds[kind]) && Excluded(unit, kind)) {
                value -= 7;
            }
        }
    }
    // Floored at 0 so the exclusions cannot drive the value negative.
    return std::max<int64_t>(value, 0);
}

void Calculation::TeamOffenseWeek(int week, const WeekStats& s) {
    // Stat3 (points) set to NoGamePlayed marks a week without a game, and nothing is scored for
    // it.
    if (s.Stat(3) == NoGamePlayed) {
        return;
    }
    // Stat4 here is the game result: 2 a win, 1 a tie.
    if (s.Stat(4) == 2 && r_.TeamWinPoints >= 1) {
        Score(int64_t(r_.TeamWinPoints) * m_, [] { return QStringLiteral("Team Win "); });
    } else if (s.Stat(4) == 1 && r_.TeamTiePoints > 0) {
        Score(int64_t(r_.TeamTiePoints) * m_, [] { return QStringLiteral("Team Tie "); });
    }
    // With combined yards, pass yards are added into column 0 and column 1 is not scored.
    const bool combined = r_.TeamOffenseCombineYards != 0;
    int64_t rushing = s.Stat(1);
    if (combined) {
        rushing += s.Stat(2);
    }
    TeamLevel(r_.TeamOffenseLevels, 0, rushing,
              combined ? u"Pass and Rush Yards" : u"Rushing Yards");
    if (!combined) {
        TeamLevel(r_.TeamOffenseLevels, 1, s.Stat(2), u"Pass Yards");
    }
    // Points scored are reduced by the team's own excluded return touchdowns before the level
    // walk.
    const int64_t scored = AdjustForReturnTds(1, week, s.Stat(3));
    TeamLevel(r_.TeamOffenseLevels, 2, scored, u"Points Scored");
}

void Calculation::SpecialTeamsWeek(const WeekStats& s) {
    // Stat1 is return yards allowed and Stat2 return yards made.
    const int64_t allowed = s.Stat(1);
    const int64_t made = s.Stat(2);
    const bool incremental = r_.SpecialTeamsMethod == 1;
    // Yardage is skipped only when both are zero, so one zero can still earn level points.
    if (allowed != 0 || made != 0) {
        if (incremental) {
            if (r_.ReturnAllowedYards > 0) {
                Incremental(allowed, r_.ReturnAllowedYards, r_.ReturnAllowedPoints,
                            u"Return Yards Allowed");
            }
        } else {
            Score(SpecialTeamsLevelWalk(0, allowed) * m_,
                  [&] { return QStringLiteral("Return Yards Allowed") + Str(allowed); });
        }
        if (incremental) {
            if (r_.ReturnMadeYards > 0) {
                // Made yards add points per full increment, the mirror of Incremental, which
                // subtracts.
                const int64_t quotient = made / r_.ReturnMadeYards;
                if (quotient >= 1) {
                    Score(quotient * r_.ReturnMadePoints * m_,
                          [&] { return QStringLiteral("Return Yards Made") + Str(made); });
                }
            }
        } else {
            Score(SpecialTeamsLevelWalk(1, made) * m_,
                  [&] { return QStringLiteral("Return Yards Made") + Str(made); });
        }
    }
    // Blocked kicks and returned extra-point attempts score every week, whether or not any yardage
    // was recorded.
    Score(int64_t(s.Stat(8)) * r_.SpecialTeamsBlockedKickPoints * m_,
          [] { return QStringLiteral("Blocked Kicks"); });
    Score(int64_t(s.Stat(9)) * r_.SpecialTeamsXpReturnPoints * m_,
          [] { return QStringLiteral("XP Attempts Returned"); });
}

void Calculation::TeamDefenseWeek(int week, const WeekStats& s) {
    // Weeks without a game or the team's bye week score nothing for a team defense.
    if (s.Stat(3) == NoGamePlayed) {
        return;
    }
    if (teamIndex_ >= 0 && teamIndex_ < NflTeamCount &&
        c_.Byes.Week[std::size_t(teamIndex_)] == week) {
        return;
    }
    // The level method walks DefenseLevels while the incremental method subtracts per block of
    // yards or points; each incremental rule is skipped when its increment is not positive.
    const bool incremental = r_.DefenseMethod == 1;
    const bool combined = r_.DefenseCombineYards != 0;
    int64_t rushing = s.Stat(1);
    if (combined) {
        rushing += s.Stat(2);
    }
    const char16_t* rushDescription = combined ? u"Pass and Rush Yards" : u"Rushing Yards Allowed";
    if (!incremental) {
        TeamLevel(r_.DefenseLevels, 0, rushing, rushDescription);
    } else if (r_.RushAllowedYards >= 1) {
        Incremental(rushing, r_.RushAllowedYards, r_.RushAllowedPoints, rushDescription);
    }
    if (!combined) {
        if (!incremental) {
            TeamLevel(r_.DefenseLevels, 1, s.Stat(2), u"Pass Yards Allowed");
        } else if (r_.PassAllowedYards > 0) {
            Incremental(s.Stat(2), r_.PassAllowedYards, r_.PassAllowedPoints,
                        u"Pass Yards Allowed");
        }
    }
    // Points allowed are reduced by the opponent's excluded return touchdowns and safeties before
    // scoring.
    const int64_t allowed = AdjustForReturnTds(0, week, s.Stat(3));
    if (!incremental) {
        TeamLevel(r_.DefenseLevels, 2, allowed, u"Points Allowed");
    } else if (r_.PointsAllowedIncrement >= 1) {
        Incremental(allowed, r_.PointsAllowedIncrement, r_.PointsAllowedPoints, u"Points Allowed");
    }
    // Team defense scores its big plays from the shared defensive points table in the team-defense
    // column.
    const int slot = kTeamDefenseSlot;
    Score(int64_t(s.Stat(4)) * DefensivePoints(kSafeties, slot) * m_,
          [] { return QStringLiteral("Safeties"); });
    Score(int64_t(s.Stat(5)) * DefensivePoints(kSacks, slot) * m_,
          [] { return QStringLiteral("Sacks"); });
    Score(int64_t(s.Stat(6)) * DefensivePoints(kInterceptions, slot) * m_,
          [] { return QStringLiteral("Interceptions"); });
    Score(int64_t(s.Stat(7)) * DefensivePoints(kFumbleRecoveries, slot) * m_,
          [] { return QStringLiteral("Fumble Recoveries"); });
    Score(int64_t(s.Stat(8)) * r_.DefenseBlockedKickPoints * m_,
          [] { return QStringLiteral("Blocked Kicks"); });
    Score(int64_t(s.Stat(9)) * r_.DefenseXpReturnPoints * m_,
          [] { return QStringLiteral("XP Attempts Returned"); });
}

// --- individual defenders

void Calculation::DefenderWeek(const WeekStats& s) {
    // Accumulates counters 0 to 3 and 5 to 6 for the totals; counter 4 is filled from sackTenths_
    // at the end of Run.
    const int slot = defenseSlot_;
    counters_[0] += s.Stat(1);
    counters_[1] += s.Stat(2);
    counters_[2] += s.Stat(3);
    counters_[3] += s.Stat(4);
    counters_[5] += s.Stat(6);
    counters_[6] += s.Stat(7);
    sackTenths_ += s.Stat(5);

    Score(int64_t(s.Stat(4)) * DefensivePoints(kSafeties, slot) * m_,
          [] { return QStringLiteral("Safeties"); });
    // Stat5 holds tenths of a sack; the points are per half sack, so a
    // fraction of a point is rounded into the total week by week.
    const int64_t sackFifths = int64_t(s.Stat(5)) * DefensivePoints(kSacks, slot) * m_;
    // Rounding the running total plus the sack fraction and taking back the total leaves only the
    // rounded sack points, since total_ * 5 is a whole multiple of 5. In the example 0.6 becomes
    // 1, and the line shows "Sacks 0.3".
    Score(DivideRoundHalfEven(total_ * 5 + sackFifths, 5) - total_,
          [&] { return QStringLiteral("Sacks ") + QString::number(s.Stat(5) / 10.0, 'f', 1); });
    Score(int64_t(s.Stat(6)) * DefensivePoints(kInterceptions, slot) * m_,
          [] { return QStringLiteral("Interceptions"); });
    Score(int64_t(s.Stat(7)) * DefensivePoints(kFumbleRecoveries, slot) * m_,
          [] { return QStringLiteral("Fumble Recoveries"); });
    Score(int64_t(s.Stat(1)) * DefensivePoints(kTackles, slot) * m_,
          [] { return QStringLiteral("Tackles"); });
    Score(int64_t(s.Stat(2)) * DefensivePoints(kAssists, slot) * m_,
          [] { return QStringLiteral("Assists"); });
    Score(int64_t(s.Stat(3)) * DefensivePoints(kPassesDefended, slot) * m_,
          [] { return QStringLiteral("Passes Defended"); });
}

// --- offensive players

void Calculation::Performance(int category, int64_t value, Portion portion,
                              const char16_t* description) {
    // PerformanceTable holds 40 entries per kind, five slots for each of eight categories. Kind 0
    // is the points, 1 the increment, 2 the bonus, 3 the bonus start, 4 the further step and 5 a
    // flag capping the regular award at one increment.
    const int slot = offenseSlot_;
    auto entry = [&](int k) -> int64_t {
        return r_.PerformanceTable[std::size_t(k * 40 + category * 5 + slot)];
    };
    if (portion != Portion::BonusOnly) {
        const int64_t points = entry(0);
        const int64_t increment = entry(1);
        // Regular points need both a positive amount and a positive increment; value / increment
        // counts whole increments, e.g. 95 yards per 10 gives 9.
        if (points > 0 && increment > 0) {
            int64_t n = value / increment;
            if (entry(5) != 0) {
                n = std::min<int64_t>(n, 1);
            }
            Score(n * points * m_, [&] {
                return QString::fromUtf16(description) + Str(value) + QStringLiteral(" (Regular)");
            });
        }
    }
    if (portion == Portion::RegularOnly) {
        return;
    }
    // BonusMethod 1 walks CustomBonusTable: the first level whose threshold is at least the value
    // gives its points, found 400 entries after the threshold.
    if (r_.BonusMethod[std::size_t(category * 5 + slot)] == 1) {
        int64_t points = 0;
        for (int level = 0; level < ScoringRules::Levels; ++level) {
            const std::size_t at = std::size_t(level * 40 + category * 5 + slot);
            if (r_.CustomBonusTable[at] >= value) {
                points = r_.CustomBonusTable[400 + at];
                break;
            }
        }
        Score(points * m_, [&] {
            return QString::fromUtf16(description) + Str(value) + QStringLiteral(" (Bonus)");
        });
        return;
    }
    const int64_t bonus = entry(2);
    const int64_t start = entry(3);
    const int64_t further = entry(4);
    // The bonus pays once at the start value and once more per further step. Example: start 100,
    // step 50 and 180 yards gives (80 / 50) + 1 = 2 bonuses. A zero step pays only once, and a
    // non-positive start disables the bonus.
    if (start > 0 && value >= start) {
        const int64_t times = further != 0 ? (value - start) / further + 1 : 1;
        Score(bonus * times * m_, [&] {
            return QString::fromUtf16(description) + Str(value - start + 1) +
                   QStringLiteral(" (Bonus)");
        });
    }
}

void Calculation::OffenseWeek(const WeekStats& s) {
    // Stat1 to Stat10 are passing attempts, completions and yards, interceptions, rushes, rush
    // yards, catches, catch yards, fumbles lost and return yards.
    const int64_t pa = s.Stat(1), pc = s.Stat(2), py = s.Stat(3), ints = s.Stat(4);
    const int64_t ra = s.Stat(5), ry = s.Stat(6), rec = s.Stat(7), cy = s.Stat(8);
    const int64_t fum = s.Stat(9), ret = s.Stat(10);
    const int cm = r_.OffenseCombineMode;
    const bool cp = r_.CombinePassYards != 0;
    const bool both = r_.RequireBoth != 0;
    const int slot = offenseSlot_;

    // Only non-kicker offense adds yardage counters; a kicker's counters come from field-goal and
    // extra-point plays.
    if (unit_ == Unit::Offense) {
        counters_[0] += pa;
        counters_[1] += pc;
        counters_[2] += py;
        counters_[3] += ra;
        counters_[4] += ry;
        counters_[5] += rec;
        counters_[6] += cy;
        counters_[7] += ret;
    }

    // Each category is scored only when positive, so zero and negative counts earn neither regular
    // nor bonus points.
    if (pa > 0) {
        Performance(kPassAttempts, pa, Portion::Both, u"Passing Attempts");
    }
    if (pc > 0) {
        Performance(kPassCompletions, pc, Portion::Both, u"Passing Comp.");
    }
    // Combined pass yards are not scored here; they enter the combined rush yardage below instead.
    if (py > 0 && !cp) {
        Performance(kPassYards, py, Portion::Both, u"Passing Yards");
    }
    Score(-ints * r_.IntThrownPoints[std::size_t(slot)] * m_,
          [] { return QStringLiteral("Ints Thrown"); });

    // The rushing block runs when there is at least one rush, or when rushes and catches are
    // combined and their sum is at least one.
    if (!(ra < 1 && (cm == 0 || ra + rec < 1))) {
        // With RequireBoth set, the combined regular award needs at least one rush and one catch;
        // mode 2 still pays the rushing bonus without them.
        const bool lacksOne = both && (ra < 1 || rec < 1);
        // Mode 0 scores rushes alone, mode 1 scores rushes plus catches in full, and mode 2 scores
        // the sum for regular points but rushes alone for the bonus.
        if (cm == 0) {
            Performance(kRushes, ra, Portion::Both, u"Rushing Attempts");
        } else if (cm == 1) {
            if (!lacksOne) {
                Performance(kRushes, ra + rec, Portion::Both, u"Rushes and Catches");
            }
        } else if (cm == 2) {
            if (!lacksOne) {
                Performance(kRushes, ra + rec, Portion::RegularOnly, u"Rushes and Catches");
            }
            Performance(kRushes, ra, Portion::BonusOnly, u"Rushing Attempts");
        }
    }

    // Passing yards join the combined yardage only when CombinePassYards is on.
    const int64_t passInCombined = cp ? py : 0;
    if (ry > 0 || (cm != 0 && cy + ry > 0) || (cm != 0 && cp && cy + ry + passInCombined > 0)) {
        const bool lacksOne = both && (ry < 1 || cy < 1);
        const int64_t combinedYards = ry + cy + passInCombined;
        const char16_t* combinedDescription =
            cp ? u"Rush/Catch/Pass Yards" : u"Rush and Catch Yards";
        if (cm == 0) {
            Performance(kRushYards, ry, Portion::Both, u"Rush Yards");
        } else if (cm == 1) {
            if (!lacksOne) {
                Performance(kRushYards, combinedYards, Portion::Both, combinedDescription);
            }
        } else if (cm == 2) {
            if (!lacksOne) {
                Performance(kRushYards, combinedYards, Portion::RegularOnly, combinedDescription);
            }
            Performance(kRushYards, ry, Portion::BonusOnly, u"Rush Yards");
        }
    }

    // In mode 1 catches and catch yards are already inside the combined totals, so they earn
    // nothing separately; mode 2 keeps their bonus only.
    if (rec > 0) {
        if (cm == 0) {
            Performance(kCatches, rec, Portion::Both, u"Catches");
        } else if (cm == 2) {
            Performance(kCatches, rec, Portion::BonusOnly, u"Catches");
        }
    }
    if (cy > 0) {
        if (cm == 0) {
            Performance(kCatchYards, cy, Portion::Both, u"Catch Yards");
        } else if (cm == 2) {
            Performance(kCatchYards, cy, Portion::BonusOnly, u"Catch Yards");
        }
    }
    // Under mode 2 with combined pass yards, passing yards still earn their own bonus.
    if (passInCombined > 0 && cm == 2 && cp) {
        Performance(kPassYards, py, Portion::BonusOnly, u"Passing Yards");
    }
    if (ret > 0) {
        Performance(kReturnYards, ret, Portion::Both, u"KO/Punt Return Yards");
    }
    if (fum >= 1) {
        Score(-fum * r_.FumbleLostPoints[std::size_t(slot)] * m_,
              [] { return QStringLiteral("Fumbles Lost"); });
    }
}

// --- scoring plays

void Calculation::TdPlay(int type, int slot, int64_t yards, const char16_t* description) {
    // The TD level walk is keyed by yardage for touchdowns and field goals.
    Score(TdLevelWalk(type, slot, yards) * m_,
          [&] { return QString::fromUtf16(description) + Str(yards); });
}

void Calculation::Play(QStringView play) {
    // A play is one code character followed by three characters of yardage or count.
    const QChar code = play[0];
    // Yards come from characters 1 to 3; the extra-point and two-point codes read their count from
    // characters 2 and 3 instead.
    const int64_t yards = PlayNumber(play.mid(1, 3));
    const bool kicker = unit_ == Unit::Kicker;
    const bool offense = unit_ == Unit::Offense || kicker;
    const bool defense = unit_ == Unit::Defender || unit_ == Unit::TeamDefense;

    switch (code.unicode()) {
    case u'R':
    case u'C':
    case u'T':
        if (offense) {
            // Offensive touchdowns use the player's TD slot; a kicker who runs, catches or throws
            // one uses the quarterback column when offense is position-specific, otherwise the
            // all-offense column.
            const int slot = !kicker                           ? tdSlot_
                             : r_.OffensePositionSpecific != 0 ? int(TdQuarterback)
                                                               : int(TdAllOffense);
            if (code == u'R') {
                TdPlay(1, slot, yards, u"Rushing TD");
            } else if (code == u'C') {
                TdPlay(2, slot, yards, u"Catch TD");
            } else {
                TdPlay(0, slot, yards, u"Pass TD");
            }
        }
        break;
    case u'G':
        if (kicker) {
            // Counters 0 to 2 for a kicker are attempts, makes and yards; each made field goal
            // also feeds the weekly count and yardage levels.
            ++fieldGoalsMade_;
            fieldGoalYards_ += yards;
            counters_[0] += 1;
            counters_[1] += 1;
            counters_[2] += yards;
            TdPlay(0, TdKicker, yards, u"Field Goal");
        }
        break;
    case u'U':
        if (kicker) {
            counters_[0] += 1;
            TdPlay(1, TdKicker, yards, u"Missed Field Goal");
        }
        break;
    case u'E':
        if (kicker) {
            // The count sits in characters 2 and 3, and each extra point earns ExtraPointPoints.
            const int64_t n = PlayNumber(play.mid(2, 2));
            counters_[3] += n;
            Score(n * r_.ExtraPointPoints * m_,
                  [&] { return QStringLiteral("Extra Points Kicked ") + QString::number(n); });
        }
        break;
    case u'Y':
        if (kicker) {
            const int64_t n = PlayNumber(play.mid(2, 2));
            Score(-n * r_.MissedExtraPointPoints * m_,
                  [] { return QStringLiteral("Missed Extra Points"); });
        }
        break;
    case u'P':
    case u'K':
    case u'B':
        // A tdSlot_ of -1, set for team offense, skips return touchdowns.
        if (tdSlot_ >= 0) {
            // Return touchdowns use TD types 3 for punt, 4 for kickoff and 2 for blocked punt.
            const int type = code == u'P' ? 3 : code == u'K' ? 4 : 2;
            const char16_t* description = code == u'P'   ? u"Punt Return TD"
                                          : code == u'K' ? u"Kickoff Return TD"
                                                         : u"Blocked Punt TD";
            TdPlay(type, tdSlot_, yards, description);
        }
        break;
    case u'I':
    case u'F':
        if (defense) {
            if (code == u'I') {
                TdPlay(0, tdSlot_, yards, u"Interception Return TD");
            } else {
                TdPlay(1, tdSlot_, yards, u"Fumble Return TD");
            }
        }
        break;
    case u'X':
        if (unit_ != Unit::Defender) {
            // A blank count still scores one conversion.
            int64_t n = PlayNumber(play.mid(2, 2));
            if (n == 0) {
                n = 1;
            }
            // Character 1 selects the row of TwoPointTable: T gives 0, R gives 1 and anything else
            // 2.
            const int kind = play[1] == u'T' ? 0 : play[1] == u'R' ? 1 : 2;
            int slot = tdSlot_;
            // Team defense, special teams and team offense use columns 5 to 7 of the eight per
            // row; all-offense and kicker players share column 4, and position-specific players
            // keep their own TD slot.
            switch (unit_) {
            case Unit::TeamDefense:
                slot = 5;
                break;
            case Unit::SpecialTeams:
                slot = 6;
                break;
            case Unit::TeamOffense:
                slot = 7;
                break;
            default:
                if (tdSlot_ == TdAllOffense || tdSlot_ == TdKicker) {
                    slot = 4;
                }
                break;
            }
            // Only positive totals are scored, so a zero or negative table entry adds nothing.
            const int64_t points = int64_t(r_.TwoPointTable[std::size_t(kind * 8 + slot)]) * n * m_;
            if (points >= 1) {
                Score(points, [&] { return QStringLiteral("2 Point Conv. ") + play.toString(); });
            }
        }
        break;
    default:
        break;
    }
}

void Calculation::ScoringPlaysWeek(const WeekStats& s) {
    // Field-goal tallies start again each week, so count and yardage levels never span weeks.
    fieldGoalsMade_ = 0;
    fieldGoalYards_ = 0;
    const QStringView plays(s.ScoringPlays);
    // Steps four characters at a time; a trailing partial play shorter than four is ignored.
    for (qsizetype at = 0; at + 4 <= plays.size(); at += 4) {
        const QStringView play = plays.mid(at, 4);
        // Blank plays are skipped in place, four plain blanks compared at
        // once: most of the ten plays of a player-week are blank.
        if (IsFourBlanks(play) ||
            std::all_of(play.begin(), play.end(), [](QChar c) { return c.isSpace(); })) {
            continue;
        }
        Play(play);
    }
    // Count and total yards of field goals are scored in TD types 2 and 3 of the kicker column,
    // once per week with at least one make.
    if (fieldGoalsMade_ >= 1) {
        const int64_t made = fieldGoalsMade_;
        const int64_t yards = fieldGoalYards_;
        Score(TdLevelWalk(2, TdKicker, made) * m_,
              [&] { return QStringLiteral("Number of Field Goals") + Str(made); });
        Score(TdLevelWalk(3, TdKicker, yards) * m_,
              [&] { return QStringLiteral("Total FG Yards") + Str(yards); });
    }
}

} // namespace

FantasyPoints CalculateFantasyPoints(const FantasyPointsContext& context,
                                     const PlayerRecord& player, int fromWeek, int toWeek,
                                     QStringView leagueMiscPoints, bool wantBreakdown) {
    // Lines are collected only when a breakdown is wanted; otherwise Lines comes back empty and
    // PointsText stays unset.
    QStringList lines;
    Calculation calculation(context, player, wantBreakdown ? &lines : nullptr);
    FantasyPoints result = calculation.Run(fromWeek, toWeek, leagueMiscPoints);
    result.Lines = std::move(lines);
    return result;
}

} // namespace kvl
