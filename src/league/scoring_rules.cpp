/*
 * Maps the multi-dimensional scoring tables onto flat arrays. In() bounds every dimension, so a
 * bad index yields -1 instead of a position outside the table. The distance accessors build on
 * TdIndex. CorrectDistanceThresholds and NewLeagueDefaults both use DistanceTableEnd as the value
 * that ends a threshold column.
 */
#include "league/scoring_rules.h"

namespace kvl {
namespace {

bool In(int value, int count) {
    return value >= 0 && value < count;
}

} // namespace

// 2 × 10 × 5 × 12 = 1200 entries, matching TdDistanceTable. For example, k 1, level 2, type 3,
// slot 4 gives 600 + 120 + 36 + 4 = 760.
int ScoringRules::TdIndex(int k, int level, int type, int slot) {
    if (!In(k, 2) || !In(level, Levels) || !In(type, TdTypes) || !In(slot, TdSlots)) {
        return -1;
    }
    return k * 600 + level * 60 + type * 12 + slot;
}

int ScoringRules::TwoPointIndex(int kind, int slot) {
    // 3 × 8 = 24 entries. Kind 2, slot 7 gives 23, the last element.
    return In(kind, 3) && In(slot, TwoPointSlots) ? kind * 8 + slot : -1;
}

int ScoringRules::PerformanceIndex(int k, int category, int slot) {
    // 6 × 8 × 5 = 240 entries, matching PerformanceTable.
    return In(k, 6) && In(category, Categories) && In(slot, OffenseSlots)
               ? k * 40 + category * 5 + slot
               : -1;
}

int ScoringRules::TeamLevelIndex(int k, int level, int column) {
    // 2 × 10 × 3 = 60 entries, the size of both DefenseLevels and TeamOffenseLevels.
    return In(k, 2) && In(level, Levels) && In(column, 3) ? k * 30 + level * 3 + column : -1;
}

int ScoringRules::SpecialTeamsIndex(int k, int level, int column) {
    // 2 × 10 × 2 = 40 entries, matching SpecialTeamsLevels.
    return In(k, 2) && In(level, Levels) && In(column, 2) ? k * 20 + level * 2 + column : -1;
}

int ScoringRules::BonusMethodIndex(int category, int slot) {
    return In(category, Categories) && In(slot, OffenseSlots) ? category * 5 + slot : -1;
}

int ScoringRules::CustomBonusIndex(int k, int level, int category, int slot) {
    // 2 × 10 × 8 × 5 = 800 entries, matching CustomBonusTable.
    return In(k, 2) && In(level, Levels) && In(category, Categories) && In(slot, OffenseSlots)
               ? k * 400 + level * 40 + category * 5 + slot
               : -1;
}

int ScoringRules::DefensiveStatIndex(int statistic, int slot) {
    return In(statistic, DefensiveStats) && In(slot, DefenseSlots) ? statistic * 5 + slot : -1;
}

int ScoringRules::ExcludeReturnIndex(int unit, int kind) {
    // Here the unit varies fastest: unit 1, kind 5 gives 11, the last of 12 entries.
    return In(unit, 2) && In(kind, 6) ? unit + 2 * kind : -1;
}

int16_t ScoringRules::TdDistance(int k, int level, int type, int slot) const {
    const int i = TdIndex(k, level, type, slot);
    return i < 0 ? int16_t(0) : TdDistanceTable[std::size_t(i)];
}

void ScoringRules::SetTdDistance(int k, int level, int type, int slot, int16_t value) {
    const int i = TdIndex(k, level, type, slot);
    if (i >= 0) {
        TdDistanceTable[std::size_t(i)] = value;
    }
}

int16_t ScoringRules::DistanceTableEnd(int type, int slot) {
    // Only the kicker's types 2 and 3 end at 999. Every other column ends at 110.
    return slot == TdKicker && (type == 2 || type == 3) ? KickerCountEnd : DistanceEnd;
}

void ScoringRules::CorrectDistanceThresholds() {
    for (int level = 0; level < Levels; ++level) {
        for (int type = 0; type < TdTypes; ++type) {
            for (int slot = 0; slot < TdSlots; ++slot) {
                // Only the threshold half (k 0) is corrected, at every level. A stored 0 at type
                // 0, slot 0, level 3 becomes 110.
                if (TdDistance(0, level, type, slot) == 0) {
                    SetTdDistance(0, level, type, slot, DistanceTableEnd(type, slot));
                }
            }
        }
    }
}

ScoringRules ScoringRules::NewLeagueDefaults() {
    ScoringRules rules;
    for (int type = 0; type < TdTypes; ++type) {
        for (int slot = 0; slot < TdSlots; ++slot) {
            // Only level 0 is filled, with the threshold set to the table's end and so covering
            // every distance.
            rules.SetTdDistance(0, 0, type, slot, DistanceTableEnd(type, slot));
            int16_t points = 6;
            // Type 0 scores 3 for the offensive slots up to the kicker and for all-offense, and
            // the kicker's types 1-3 score 0. Every other entry scores 6.
            if (type == 0 && (slot <= TdKicker || slot == TdAllOffense)) {
                points = 3;
            } else if (slot == TdKicker && type >= 1 && type <= 3) {
                points = 0;
            }
            rules.SetTdDistance(1, 0, type, slot, points);
        }
    }
    // Only slots 0-4 are given values. Kind 0 gets 1 and kinds 1-2 get 2, while slots 5-7 stay 0.
    for (int slot = 0; slot <= 4; ++slot) {
        rules.TwoPointTable[std::size_t(TwoPointIndex(0, slot))] = 1;
        rules.TwoPointTable[std::size_t(TwoPointIndex(1, slot))] = 2;
        rules.TwoPointTable[std::size_t(TwoPointIndex(2, slot))] = 2;
    }
    constexpr int kSafeties = 3;
    for (int statistic = 0; statistic < DefensiveStats; ++statistic) {
        for (int slot = 0; slot < DefenseSlots; ++slot) {
            // Statistic 3 scores 2 in every slot, and every other statistic scores 1.
            rules.DefensiveStatPoints[std::size_t(DefensiveStatIndex(statistic, slot))] =
                statistic == kSafeties ? 2 : 1;
        }
    }
    rules.ExtraPointPoints = 1;
    rules.MissedExtraPointPoints = 0;
    rules.TeamWinPoints = 2;
    rules.TeamTiePoints = 1;
    return rules;
}

} // namespace kvl
