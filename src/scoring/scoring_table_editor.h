#pragma once

#include "league/scoring_rules.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kvl {

class League;

// Which ten-level table of the scoring rules an editor works on.
enum class LevelTableSource {
    TdDistance,   // A = type, B = TdSlot
    CustomBonus,  // A = category, B = OffenseSlot
    TeamDefense,  // A = column (rush, pass, points allowed)
    TeamOffense,  // A = column (rush, pass, points scored)
    SpecialTeams, // A = column (yards allowed, yards made)
};

struct LevelTableRef {
    LevelTableSource Source = LevelTableSource::TdDistance;
    int A = 0;
    int B = 0;
};

// How a table ends and what a refused threshold says.
enum class LevelTableKind {
    Distance,    // last level 110
    KickerCount, // last level 999
    Open,        // no terminator: a 0 removes the level
};

enum class OpenTableRefusal { Range, Yardage, PointsAllowed, PointsScored };

int16_t LevelThreshold(const ScoringRules& rules, const LevelTableRef& table, int level);
int16_t LevelPoints(const ScoringRules& rules, const LevelTableRef& table, int level);
void SetLevelThreshold(ScoringRules& rules, const LevelTableRef& table, int level, int16_t value);
void SetLevelPoints(ScoringRules& rules, const LevelTableRef& table, int level, int16_t value);

// Edits one ten-level table of `rules` in place, the way the level fields of
// the scoring screens behave when a value is typed and the field is left.
class LevelTableEditor {
public:
    LevelTableEditor(ScoringRules& rules, LevelTableRef table, LevelTableKind kind,
                     OpenTableRefusal refusal = OpenTableRefusal::Range);

    // The number of levels shown and open for entry, from the first.
    int EnabledLevels() const;
    // The threshold as shown: a distance table's stored 0 is its end value.
    int16_t ShownThreshold(int level) const;
    int16_t Points(int level) const { return LevelPoints(rules_, table_, level); }

    // Takes a typed threshold; the refusal message when it is refused, and
    // then nothing has changed.
    std::optional<QString> EditThreshold(int level, int value);
    void EditPoints(int level, int16_t value);

    int16_t EndValue() const;

private:
    std::optional<QString> EditEnded(int level, int value);
    std::optional<QString> EditOpen(int level, int value);

    ScoringRules& rules_;
    LevelTableRef table_;
    LevelTableKind kind_;
    OpenTableRefusal refusal_;
};

// Whether a table would pass OK. An ended table's thresholds must rise
// strictly up to its end value; an open table's levels after the first must
// rise strictly, or be empty (threshold 0) with 0 points.
bool EndedTableValid(const ScoringRules& rules, const LevelTableRef& table, int16_t endValue);
bool OpenTableValid(const ScoringRules& rules, const LevelTableRef& table);

// What OK refuses, and where the screen should take the user.
struct ScoringCheckFailure {
    QString Message;
    int Slot = -1;     // position slot to select, when the screen has a choice
    int Type = -1;     // scoring-play type to select
    int Category = -1; // performance category to select
};

std::optional<ScoringCheckFailure> CheckOffensePlayerTables(const ScoringRules& rules);
std::optional<ScoringCheckFailure> CheckTeamOffenseTables(const ScoringRules& rules);
std::optional<ScoringCheckFailure> CheckDefensePlayerTables(const ScoringRules& rules);
std::optional<ScoringCheckFailure> CheckTeamDefenseTables(const ScoringRules& rules);
std::optional<ScoringCheckFailure> CheckSpecialTeamsTables(const ScoringRules& rules);
std::optional<ScoringCheckFailure> CheckKickingTables(const ScoringRules& rules);

// The positions of the two position-specific screens, in screen order; the
// index is the OffenseSlot (and TdSlot) or the DefenseSlot.
QStringList OffensePositionNames();
QStringList DefensePositionNames();
// The TdSlot of defensive position `position` (0 DL, 1 LB, 2 DB, 3 all).
int DefenseTdSlot(int position);
// The slots a screen edits with position-specific scoring on or off.
int OffenseSlotInUse(const ScoringRules& rules, int position);
int DefenseSlotInUse(const ScoringRules& rules, int position);

// Every offensive table of one position copied to another (distance tables,
// two-point values, performance, bonus method and custom bonus, fumble and
// interception points).
void CopyOffensePosition(ScoringRules& rules, int from, int to);
// Defensive stat points and distance tables of one defensive position.
void CopyDefensePosition(ScoringRules& rules, int from, int to);
QString CopiedMessage(const QString& from, const QString& to);

// Choosing "separately" turns both combining options off.
void SetOffenseCombineMode(ScoringRules& rules, int mode);
bool CombiningOptionsEnabled(const ScoringRules& rules);
// The performance categories as the screen lists them under the combine mode.
QStringList PerformanceCategoryNames(const ScoringRules& rules);
// Whether a category takes regular points (the receiving categories carry
// only bonus points while rushing and receiving are combined).
bool CategoryTakesRegularPoints(const ScoringRules& rules, int category);

// Makes `rules` the league's and writes the options record. On a failed
// write the league keeps the rules it had in memory.
bool SaveScoringRules(League& league, const ScoringRules& rules);

} // namespace kvl
