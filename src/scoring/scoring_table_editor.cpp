/*
 * Edits and checks the scoring rules' level tables, in which each level holds a threshold (k 0)
 * and its points (k 1), and it also copies, relabels and saves the rest of the scoring setup. Cell
 * maps a LevelTableRef to one int16_t in whichever ScoringRules array its source names. Every read
 * and write goes through Cell, so a cell the rules index as negative reads as 0 and is never
 * written. LevelTableEditor handles two kinds of table: ended ones, whose last level is always the
 * end value and where a stored 0 is shown as that end, and open ones, where a 0 threshold ends the
 * list. The Check functions run the validity tests for each screen and return the first failure,
 * with the slot, type or category to show. SaveScoringRules writes the accepted rules to the
 * league.
 */
#include "scoring/scoring_table_editor.h"

#include "league/league.h"

#include <algorithm>
#include <cstdlib>

namespace kvl {
namespace {

constexpr int kLevels = ScoringRules::Levels;

// k picks the row (0 for the threshold, 1 for the points). A and B are the source's own
// coordinates (TD type and slot, category and slot, or a column), passed to the rules' index
// functions.
int16_t* Cell(ScoringRules& rules, const LevelTableRef& table, int k, int level) {
    int i = -1;
    int16_t* data = nullptr;
    switch (table.Source) {
    case LevelTableSource::TdDistance:
        i = ScoringRules::TdIndex(k, level, table.A, table.B);
        data = rules.TdDistanceTable.data();
        break;
    case LevelTableSource::CustomBonus:
        i = ScoringRules::CustomBonusIndex(k, level, table.A, table.B);
        data = rules.CustomBonusTable.data();
        break;
    case LevelTableSource::TeamDefense:
        i = ScoringRules::TeamLevelIndex(k, level, table.A);
        data = rules.DefenseLevels.data();
        break;
    case LevelTableSource::TeamOffense:
        i = ScoringRules::TeamLevelIndex(k, level, table.A);
        data = rules.TeamOffenseLevels.data();
        break;
    case LevelTableSource::SpecialTeams:
        i = ScoringRules::SpecialTeamsIndex(k, level, table.A);
        data = rules.SpecialTeamsLevels.data();
        break;
    }
    // A negative index means the rules have no such cell. The null result is read as 0 by Read and
    // makes Write do nothing.
    return i < 0 ? nullptr : data + i;
}

int16_t Read(const ScoringRules& rules, const LevelTableRef& table, int k, int level) {
    // The const_cast only lets the shared pointer lookup run; nothing is written through the
    // pointer here.
    const int16_t* cell = Cell(const_cast<ScoringRules&>(rules), table, k, level);
    return cell ? *cell : int16_t(0);
}

void Write(ScoringRules& rules, const LevelTableRef& table, int k, int level, int16_t value) {
    if (int16_t* cell = Cell(rules, table, k, level)) {
        *cell = value;
    }
}

// Ended tables store 0 for a level that sits at the end, so a 0 is shown as the end value. With an
// end of 50, a stored 0 shows 50 and a stored 20 shows 20.
int16_t Shown(const ScoringRules& rules, const LevelTableRef& table, int level, int16_t end) {
    const int16_t t = LevelThreshold(rules, table, level);
    return t == 0 ? end : t;
}

// Takes the magnitude and caps it to the int16_t range: -40 becomes 40, and 40000 becomes 32767.
int16_t Clamp16(int value) {
    return int16_t(std::min(std::abs(value), 32767));
}

LevelTableRef Td(int type, int slot) {
    return {LevelTableSource::TdDistance, type, slot};
}

// Each TD type and slot is checked against its own end value from DistanceTableEnd.
bool TdValid(const ScoringRules& rules, int type, int slot) {
    return EndedTableValid(rules, Td(type, slot), ScoringRules::DistanceTableEnd(type, slot));
}

// The array is laid out as consecutive blocks of `stride` entries, one entry per slot, and the
// slot's entry is copied in every full block. With stride 5 and N 20, entries from, 5+from,
// 10+from and 15+from are copied to to, 5+to, 10+to and 15+to.
template <std::size_t N>
void CopySlot(std::array<int16_t, N>& table, int stride, int from, int to) {
    for (std::size_t base = 0; base + std::size_t(stride) <= N; base += std::size_t(stride)) {
        table[base + std::size_t(to)] = table[base + std::size_t(from)];
    }
}

} // namespace

int16_t LevelThreshold(const ScoringRules& rules, const LevelTableRef& table, int level) {
    return Read(rules, table, 0, level);
}

int16_t LevelPoints(const ScoringRules& rules, const LevelTableRef& table, int level) {
    return Read(rules, table, 1, level);
}

void SetLevelThreshold(ScoringRules& rules, const LevelTableRef& table, int level, int16_t value) {
    Write(rules, table, 0, level, value);
}

void SetLevelPoints(ScoringRules& rules, const LevelTableRef& table, int level, int16_t value) {
    Write(rules, table, 1, level, value);
}

LevelTableEditor::LevelTableEditor(ScoringRules& rules, LevelTableRef table, LevelTableKind kind,
                                   OpenTableRefusal refusal)
    : rules_(rules), table_(table), kind_(kind), refusal_(refusal) {}

// Kicker-count tables end at KickerCountEnd; every other ended table ends at DistanceEnd.
int16_t LevelTableEditor::EndValue() const {
    return kind_ == LevelTableKind::KickerCount ? ScoringRules::KickerCountEnd
                                                : ScoringRules::DistanceEnd;
}

// Gives the number of rows the screen shows: up to and including the first level that closes the
// table, or all kLevels when none does. An open table is closed by a 0 threshold, an ended table
// by a shown threshold at or past the end.
int LevelTableEditor::EnabledLevels() const {
    for (int level = 0; level < kLevels; ++level) {
        if (kind_ == LevelTableKind::Open) {
            if (LevelThreshold(rules_, table_, level) == 0) {
                return level + 1;
            }
        } else if (ShownThreshold(level) >= EndValue()) {
            return level + 1;
        }
    }
    return kLevels;
}

int16_t LevelTableEditor::ShownThreshold(int level) const {
    if (kind_ == LevelTableKind::Open) {
        return LevelThreshold(rules_, table_, level);
    }
    // The last level of an ended table always shows the end, whatever is stored there.
    return level == kLevels - 1 ? EndValue() : Shown(rules_, table_, level, EndValue());
}

std::optional<QString> LevelTableEditor::EditThreshold(int level, int value) {
    // An out-of-range level is ignored, with no message.
    if (level < 0 || level >= kLevels) {
        return std::nullopt;
    }
    return kind_ == LevelTableKind::Open ? EditOpen(level, value) : EditEnded(level, value);
}

std::optional<QString> LevelTableEditor::EditEnded(int level, int value) {
    const int16_t end = EndValue();
    // The last row cannot take a typed value; it is re-stored as the end and the entry is dropped
    // without a message.
    if (level == kLevels - 1) {
        SetLevelThreshold(rules_, table_, level, end);
        return std::nullopt;
    }
    const int typed = std::abs(value);
    // Compared with the shown value, so an earlier level stored as 0 counts as the end.
    const int previous = level == 0 ? 0 : ShownThreshold(level - 1);
    // A stored 0 is read back as the end value, so a typed 0 could only turn
    // into a different rule; it is refused like any other bad entry.
    if (kind_ == LevelTableKind::KickerCount) {
        // Counts must rise strictly: with a previous level of 3, 3 is refused and 4 is accepted.
        if (typed <= previous || typed > end) {
            return QStringLiteral("Invalid range - please enter again.");
        }
    } else if (typed > end || typed < previous || typed == 0) {
        return QStringLiteral("Invalid distance - please enter again.");
    }
    // Taken before the write, because storing the new threshold can change which row closes the
    // table.
    const bool nextWasHidden = level + 1 >= EnabledLevels();
    SetLevelThreshold(rules_, table_, level, int16_t(typed));
    // Typing the end closes the table at this row. Later rows are zeroed, so they read back as the
    // end and drop out of EnabledLevels.
    if (typed == end) {
        for (int later = level + 1; later < kLevels; ++later) {
            SetLevelThreshold(rules_, table_, later, 0);
            SetLevelPoints(rules_, table_, later, 0);
        }
    } else if (nextWasHidden) {
        SetLevelThreshold(rules_, table_, level + 1, end);
        SetLevelPoints(rules_, table_, level + 1, 0);
    }
    return std::nullopt;
}

std::optional<QString> LevelTableEditor::EditOpen(int level, int value) {
    // Magnitude capped at 32767, so a negative entry is taken as its positive value.
    const int16_t typed = Clamp16(value);
    // A 0 deletes the row: every later threshold and points value moves up one level and the last
    // level is cleared. Thresholds 5, 10, 15 with level 1 zeroed become 5, 15, 0.
    if (typed == 0) {
        for (int later = level; later < kLevels - 1; ++later) {
            SetLevelThreshold(rules_, table_, later, LevelThreshold(rules_, table_, later + 1));
            SetLevelPoints(rules_, table_, later, LevelPoints(rules_, table_, later + 1));
        }
        SetLevelThreshold(rules_, table_, kLevels - 1, 0);
        SetLevelPoints(rules_, table_, kLevels - 1, 0);
        return std::nullopt;
    }
    const int16_t previous = level == 0 ? int16_t(0) : LevelThreshold(rules_, table_, level - 1);
    // Only the row above is compared. Each refusal text except the plain range one names that
    // previous threshold as the value to exceed.
    if (typed <= previous) {
        const QString greater = QString::number(previous);
        switch (refusal_) {
        case OpenTableRefusal::Range:
            return QStringLiteral("Invalid range - please enter again.");
        case OpenTableRefusal::Yardage:
            return QStringLiteral("Invalid yardage - enter a value greater than ") + greater;
        case OpenTableRefusal::PointsAllowed:
            return QStringLiteral(
                       "Invalid value for points allowed - enter a value greater than ") +
                   greater;
        case OpenTableRefusal::PointsScored:
            return QStringLiteral("Invalid value for points scored - enter a value greater than ") +
                   greater;
        }
    }
    SetLevelThreshold(rules_, table_, level, typed);
    return std::nullopt;
}

// Points are stored exactly as given, with no check.
void LevelTableEditor::EditPoints(int level, int16_t value) {
    SetLevelPoints(rules_, table_, level, value);
}

// Walks the shown thresholds until one reaches the end, and each must be above the one before and
// not past the end. With an end of 50, the sequence 10, 20, 50 passes and 10, 10 fails. Levels
// after the closing one are not examined.
bool EndedTableValid(const ScoringRules& rules, const LevelTableRef& table, int16_t endValue) {
    int16_t previous = Shown(rules, table, 0, endValue);
    if (previous > endValue) {
        return false;
    }
    for (int level = 1; level < kLevels && previous != endValue; ++level) {
        const int16_t threshold = Shown(rules, table, level, endValue);
        if (threshold <= previous || threshold > endValue) {
            return false;
        }
        previous = threshold;
    }
    return true;
}

// Level 0 is not checked on its own. Each later level must either be empty (0 threshold with 0
// points) or have a threshold above the level before it.
bool OpenTableValid(const ScoringRules& rules, const LevelTableRef& table) {
    for (int level = 1; level < kLevels; ++level) {
        const int16_t threshold = LevelThreshold(rules, table, level);
        if (threshold == 0) {
            if (LevelPoints(rules, table, level) != 0) {
                return false;
            }
        } else if (threshold <= LevelThreshold(rules, table, level - 1)) {
            return false;
        }
    }
    return true;
}

QStringList OffensePositionNames() {
    return {QStringLiteral("Quarterback"), QStringLiteral("Running Back"),
            QStringLiteral("Wide Receiver"), QStringLiteral("Tight End")};
}

QStringList DefensePositionNames() {
    return {QStringLiteral("Defensive Lineman"), QStringLiteral("Linebacker"),
            QStringLiteral("Defensive Back")};
}

// Defensive positions 0 to 2 map to the TD slots starting at TdDefensiveLine. Position 3, used
// when the rules are not position-specific, maps to TdDefensiveLine + 3.
int DefenseTdSlot(int position) {
    return TdDefensiveLine + position;
}

// Position-specific rules use the position's own slot; otherwise all offensive positions share
// slot 4.
int OffenseSlotInUse(const ScoringRules& rules, int position) {
    return rules.OffensePositionSpecific ? position : 4;
}

// Position-specific rules use the position's own slot; otherwise all defensive positions share
// slot 3.
int DefenseSlotInUse(const ScoringRules& rules, int position) {
    return rules.DefensePositionSpecific ? position : 3;
}

std::optional<ScoringCheckFailure> CheckOffensePlayerTables(const ScoringRules& rules) {
    const bool specific = rules.OffensePositionSpecific != 0;
    // Only the slots in use are checked: 0 to 3 when the rules are position-specific, slot 4 alone
    // otherwise.
    const int first = specific ? 0 : 4;
    const int last = specific ? 3 : 4;
    for (int slot = first; slot <= last; ++slot) {
        // The distance tables of slot 4 are at TdAllOffense, not at TD slot 4.
        const int tdSlot = slot == 4 ? int(TdAllOffense) : slot;
        for (int type = 0; type < ScoringRules::TdTypes; ++type) {
            if (!TdValid(rules, type, tdSlot)) {
                return ScoringCheckFailure{QStringLiteral("Distance Table has invalid entries!"),
                                           slot, type, -1};
            }
        }
    }
    for (int slot = first; slot <= last; ++slot) {
        for (int category = 0; category < ScoringRules::Categories; ++category) {
            const int method = ScoringRules::BonusMethodIndex(category, slot);
            // A custom bonus table is checked only where that category's bonus method is 1.
            if (rules.BonusMethod[std::size_t(method)] != 1 ||
                OpenTableValid(rules, {LevelTableSource::CustomBonus, category, slot})) {
                continue;
            }
            QString text = QStringLiteral("Bonus custom table has invalid entries!");
            // The position name is appended only when the slots are per position.
            if (specific) {
                text += QStringLiteral(" (") + OffensePositionNames().at(slot) + u')';
            }
            // Carries the slot and category so the screen can go to the failing table; -1 marks
            // the fields that do not apply.
            return ScoringCheckFailure{text, slot, -1, category};
        }
    }
    return std::nullopt;
}

std::optional<ScoringCheckFailure> CheckTeamOffenseTables(const ScoringRules& rules) {
    static const char* const names[] = {"Rushing", "Passing", "Points"};
    for (int column = 0; column < 3; ++column) {
        if (!OpenTableValid(rules, {LevelTableSource::TeamOffense, column, 0})) {
            return ScoringCheckFailure{QString::fromLatin1(names[column]) +
                                       QStringLiteral(" Table has invalid entries!")};
        }
    }
    return std::nullopt;
}

std::optional<ScoringCheckFailure> CheckDefensePlayerTables(const ScoringRules& rules) {
    const bool specific = rules.DefensePositionSpecific != 0;
    for (int position = specific ? 0 : 3; position <= (specific ? 2 : 3); ++position) {
        for (int type = 0; type < ScoringRules::TdTypes; ++type) {
            if (!TdValid(rules, type, DefenseTdSlot(position))) {
                return ScoringCheckFailure{QStringLiteral("Distance Table has invalid entries!"),
                                           position, type, -1};
            }
        }
    }
    return std::nullopt;
}

std::optional<ScoringCheckFailure> CheckTeamDefenseTables(const ScoringRules& rules) {
    static const char* const types[] = {"Interception", "Fumble Return", "Blocked Kick",
                                        "Punt Return", "Kickoff Return"};
    for (int type = 0; type < ScoringRules::TdTypes; ++type) {
        if (!TdValid(rules, type, TdTeamDefense)) {
            return ScoringCheckFailure{QString::fromLatin1(types[type]) +
                                           QStringLiteral(" Distance Table has invalid entries!"),
                                       -1, type, -1};
        }
    }
    // The level tables are in use only with the custom method; the screen
    // hides them otherwise, so they cannot hold OK back.
    static const char* const tables[] = {"Rush Allowed", "Pass Allowed", "Points Allowed"};
    for (int column = 0; column < 3 && rules.DefenseMethod == 0; ++column) {
        if (!OpenTableValid(rules, {LevelTableSource::TeamDefense, column, 0})) {
            return ScoringCheckFailure{QString::fromLatin1(tables[column]) +
                                       QStringLiteral(" table has invalid entries!")};
        }
    }
    return std::nullopt;
}

std::optional<ScoringCheckFailure> CheckSpecialTeamsTables(const ScoringRules& rules) {
    // The first two TD types are not checked for special teams.
    for (int type = 2; type < ScoringRules::TdTypes; ++type) {
        if (!TdValid(rules, type, TdSpecialTeams)) {
            return ScoringCheckFailure{QStringLiteral("Distance Table has invalid entries!"), -1,
                                       type, -1};
        }
    }
    static const char* const tables[] = {"Yardage Allowed", "Yardage Made"};
    // As with team defense, the level tables are checked only under method 0.
    for (int column = 0; column < 2 && rules.SpecialTeamsMethod == 0; ++column) {
        if (!OpenTableValid(rules, {LevelTableSource::SpecialTeams, column, 0})) {
            return ScoringCheckFailure{QString::fromLatin1(tables[column]) +
                                       QStringLiteral(" table has invalid entries!")};
        }
    }
    return std::nullopt;
}

std::optional<ScoringCheckFailure> CheckKickingTables(const ScoringRules& rules) {
    static const char* const tables[] = {"Made Field Goals", "Missed Field Goals",
                                         "Number of Field Goals", "Yardage Field Goal"};
    // The kicker's four tables use the TD distance layout, as types 0 to 3 at TdKicker, and each
    // is checked against its own end.
    for (int type = 0; type < 4; ++type) {
        if (!TdValid(rules, type, TdKicker)) {
            return ScoringCheckFailure{QString::fromLatin1(tables[type]) +
                                           QStringLiteral(" table has invalid entries!"),
                                       -1, type, -1};
        }
    }
    return std::nullopt;
}

void CopyOffensePosition(ScoringRules& rules, int from, int to) {
    // An out-of-range position, or a copy onto the same position, does nothing.
    if (from < 0 || from > 3 || to < 0 || to > 3 || from == to) {
        return;
    }
    // Each per-position array is copied with its own block size, so the target position takes over
    // all of the source's offensive rules.
    CopySlot(rules.TdDistanceTable, ScoringRules::TdSlots, from, to);
    CopySlot(rules.TwoPointTable, ScoringRules::TwoPointSlots, from, to);
    CopySlot(rules.PerformanceTable, ScoringRules::OffenseSlots, from, to);
    CopySlot(rules.BonusMethod, ScoringRules::OffenseSlots, from, to);
    CopySlot(rules.CustomBonusTable, ScoringRules::OffenseSlots, from, to);
    CopySlot(rules.FumbleLostPoints, ScoringRules::OffenseSlots, from, to);
    CopySlot(rules.IntThrownPoints, ScoringRules::OffenseSlots, from, to);
}

void CopyDefensePosition(ScoringRules& rules, int from, int to) {
    if (from < 0 || from > 2 || to < 0 || to > 2 || from == to) {
        return;
    }
    CopySlot(rules.DefensiveStatPoints, ScoringRules::DefenseSlots, from, to);
    // The distance tables are copied between the defensive TD slots, not between slots 0 to 2 of
    // the TD array.
    CopySlot(rules.TdDistanceTable, ScoringRules::TdSlots, DefenseTdSlot(from), DefenseTdSlot(to));
}

QString CopiedMessage(const QString& from, const QString& to) {
    return from + QStringLiteral(" has been copied to position ") + to;
}

void SetOffenseCombineMode(ScoringRules& rules, int mode) {
    // The mode is forced into 0 to 2. Turning combining off also clears its two sub-options.
    rules.OffenseCombineMode = int16_t(std::clamp(mode, 0, 2));
    if (rules.OffenseCombineMode == 0) {
        rules.CombinePassYards = 0;
        rules.RequireBoth = 0;
    }
}

bool CombiningOptionsEnabled(const ScoringRules& rules) {
    return rules.OffenseCombineMode != 0;
}

QStringList PerformanceCategoryNames(const ScoringRules& rules) {
    QStringList names{QStringLiteral("Pass Attempts"), QStringLiteral("Pass Completions"),
                      QStringLiteral("Pass Yards"),    QStringLiteral("Rushes"),
                      QStringLiteral("Rush Yards"),    QStringLiteral("Catches"),
                      QStringLiteral("Catch Yards"),   QStringLiteral("Kick/Punt Return Yards")};
    // When combining, categories 3 and 4 are relabelled as the combined totals, while Catches and
    // Catch Yards keep their names.
    if (rules.OffenseCombineMode != 0) {
        names[3] = QStringLiteral("Rushes & Catches");
        names[4] = rules.CombinePassYards ? QStringLiteral("Rush & Catch & Pass Yards")
                                          : QStringLiteral("Rush & Catch Yards");
    }
    return names;
}

bool CategoryTakesRegularPoints(const ScoringRules& rules, int category) {
    // While combining, categories 5 and 6 (Catches and Catch Yards) take no regular points of
    // their own.
    return rules.OffenseCombineMode == 0 || (category != 5 && category != 6);
}

bool SaveScoringRules(League& league, const ScoringRules& rules) {
    // Kept so that a failed write can put back the rules held before, and the league's in-memory
    // options never show rules that were not written.
    const ScoringRules before = league.Options.Scoring;
    league.Options.Scoring = rules;
    if (!league.WriteLeagueOptions()) {
        league.Options.Scoring = before;
        return false;
    }
    return true;
}

} // namespace kvl
