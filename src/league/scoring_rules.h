#pragma once

#include <array>
#include <cstdint>

namespace kvl {

// Whose rule a scoring-play table entry is.
enum TdSlot : int {
    TdQuarterback = 0,
    TdRunningBack = 1,
    TdWideReceiver = 2,
    TdTightEnd = 3,
    TdKicker = 4,
    TdTeamDefense = 5,
    TdAllOffense = 6,
    TdSpecialTeams = 7,
    TdDefensiveLine = 8,
    TdLinebacker = 9,
    TdDefensiveBack = 10,
    TdAllDefense = 11,
};

// The league's scoring tables, kept inside the options record. Each table is
// stored flat in the order of its element formula; the accessors compute the
// element and treat an index outside the table as absent (reads give 0,
// writes are dropped), so a value read from a file can never reach past a
// table.
struct ScoringRules {
    static constexpr int TdSlots = 12;
    static constexpr int TdTypes = 5;
    static constexpr int Levels = 10;
    static constexpr int OffenseSlots = 5;
    static constexpr int TwoPointSlots = 8;
    static constexpr int DefenseSlots = 5;
    static constexpr int Categories = 8;
    static constexpr int DefensiveStats = 7;
    // The last level of a distance table, and of the kicker's count and
    // yardage tables.
    static constexpr int16_t DistanceEnd = 110;
    static constexpr int16_t KickerCountEnd = 999;

    int16_t OffenseCombineMode = 0;
    int16_t DefenseCombineYards = 0;
    int16_t TeamOffenseCombineYards = 0;
    int16_t CombinePassYards = 0;
    std::array<int16_t, 1200> TdDistanceTable{};
    std::array<int16_t, 24> TwoPointTable{};
    std::array<int16_t, 240> PerformanceTable{};
    std::array<int16_t, 60> DefenseLevels{};
    std::array<int16_t, 40> SpecialTeamsLevels{};
    std::array<int16_t, 60> TeamOffenseLevels{};
    std::array<int16_t, 5> FumbleLostPoints{};
    std::array<int16_t, 40> BonusMethod{};
    std::array<int16_t, 800> CustomBonusTable{};
    std::array<int16_t, 35> DefensiveStatPoints{};
    int16_t DefenseBlockedKickPoints = 0;
    int16_t SpecialTeamsBlockedKickPoints = 0;
    int16_t DefenseXpReturnPoints = 0;
    int16_t SpecialTeamsXpReturnPoints = 0;
    int16_t MissedExtraPointPoints = 0;
    int16_t ExtraPointPoints = 0;
    int16_t OffensePositionSpecific = 0;
    int16_t DefensePositionSpecific = 0;
    int16_t TeamWinPoints = 0;
    int16_t TeamTiePoints = 0;
    int16_t ReturnAllowedPoints = 0;
    int16_t ReturnAllowedYards = 0;
    int16_t ReturnMadePoints = 0;
    int16_t ReturnMadeYards = 0;
    int16_t DefenseMethod = 0;
    int16_t SpecialTeamsMethod = 0;
    int16_t RequireBoth = 0;
    int16_t RushAllowedYards = 0;
    int16_t RushAllowedPoints = 0;
    int16_t PassAllowedYards = 0;
    int16_t PassAllowedPoints = 0;
    int16_t PointsAllowedIncrement = 0;
    int16_t PointsAllowedPoints = 0;
    std::array<int16_t, 12> ExcludeReturnTds{};
    std::array<int16_t, 21> WeekMultiplier{}; // league week w at index w - 1
    std::array<int16_t, 5> IntThrownPoints{};

    // Element numbers; -1 for an index outside the table.
    // k 0 = threshold ("At/Under"), 1 = points.
    static int TdIndex(int k, int level, int type, int slot);
    static int TwoPointIndex(int kind, int slot);
    static int PerformanceIndex(int k, int category, int slot);
    // Team defense and team offense level tables: column 0-2.
    static int TeamLevelIndex(int k, int level, int column);
    static int SpecialTeamsIndex(int k, int level, int column);
    static int BonusMethodIndex(int category, int slot);
    static int CustomBonusIndex(int k, int level, int category, int slot);
    static int DefensiveStatIndex(int statistic, int slot);
    static int ExcludeReturnIndex(int unit, int kind);

    int16_t TdDistance(int k, int level, int type, int slot) const;
    void SetTdDistance(int k, int level, int type, int slot, int16_t value);

    // The last threshold of the distance table of (type, slot): 999 for the
    // kicker's count and yardage tables, 110 for every other.
    static int16_t DistanceTableEnd(int type, int slot);

    // A threshold of 0 means the table ends at that level; stored zeros are
    // read as the table's end value. This is the one place that rule lives.
    void CorrectDistanceThresholds();

    // The values a league gets when it is created without copying another.
    static ScoringRules NewLeagueDefaults();

    bool operator==(const ScoringRules&) const = default;
};

} // namespace kvl
