#pragma once

#include "league/scoring_rules.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_record.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kvl {

inline constexpr int StatTotalCount = 10;
inline constexpr int PointsTextWidth = 5;
inline constexpr int BreakdownLineWidth = 43;

// The opponent cell of every team index (0 to 32) in NFL weeks 1 to 18, held
// as plain characters so that looking one up never builds a string.
class OpponentGrid {
public:
    // Every cell three blanks.
    OpponentGrid();
    // The season's built-in grid.
    static OpponentGrid BuiltIn();

    // Three blanks outside the grid.
    QStringView Opponent(int teamIndex, int nflWeek) const;
    void SetOpponent(int teamIndex, int nflWeek, QStringView code);

private:
    using Cell = std::array<char16_t, 3>;
    std::array<std::array<Cell, NflScheduleWeeks>, NflTeamEntries> cells_{};
    Cell blank_{};
};

// Finds another team-defense record by its PlayerId ("DTGB "); null when the
// file has none.
using DefenseLookup = std::function<const PlayerRecord*(QStringView playerId)>;

// The team-defense records a calculation may consult, kept in memory so that
// no scoring loop touches the player file.
class DefenseRecordTable {
public:
    void Add(PlayerRecord record);
    void Clear() { records_.clear(); }
    const PlayerRecord* Find(QStringView playerId) const;
    int Size() const { return static_cast<int>(records_.size()); }
    // A lookup into this table; the table must outlive it.
    DefenseLookup Lookup() const;

private:
    std::vector<PlayerRecord> records_;
};

// What stays the same for every player a league scores.
struct FantasyPointsContext {
    const ScoringRules& Rules;
    int StartWeekOffset = 0;
    bool QuickScore = false;
    const ByeWeeks& Byes;
    const OpponentGrid& Grid;
    // May be empty: no other record is then found.
    const DefenseLookup& OtherDefense;
};

struct FantasyPoints {
    int32_t Points = 0;
    // Counters 1 to 10 at indexes 0 to 9, meaning by position:
    //   offensive player: pass attempts, completions, passing yards, rushes,
    //     rushing yards, catches, receiving yards, return yards;
    //   kicker: field goals tried, made, their yards, extra points kicked;
    //   DL, LB, DB: tackles, assists, passes defended, safeties, sacks
    //     (whole, rounded once over the range), interceptions, fumble
    //     recoveries.
    // Counter 9 is the total for every position; team units have no others.
    // Held in 32 bits: a season of yards or a total under generous rules
    // does not fit the 16 bits of a single statistic.
    std::array<int32_t, StatTotalCount> StatTotals{};
    // The breakdown: only when asked for.
    QString PointsText; // at least five characters, right-aligned
    QStringList Lines;
};

// Scores `player` over league weeks fromWeek to toWeek. `leagueMiscPoints`
// is the roster entry's text of this league's misc points. A fromWeek below
// 1 scores nothing at all; NFL weeks of the range outside 1 to 21 hold no
// statistics and score nothing. With `wantBreakdown`, every amount added to the
// total that is not 0 gets its breakdown line, so the lines always add up to
// the points; amounts of 0 get none. Without `wantBreakdown` neither the
// lines nor PointsText are built: most callers only add the points up.
FantasyPoints CalculateFantasyPoints(const FantasyPointsContext& context,
                                     const PlayerRecord& player, int fromWeek, int toWeek,
                                     QStringView leagueMiscPoints, bool wantBreakdown = false);

// One breakdown line: the description left-aligned, the points right-aligned
// to end at character 42 (or, for the two misc lines, in characters 40 to
// 42), 43 characters in all. A description too long for the line is cut.
QString BreakdownLine(const QString& description, int64_t points);
QString MiscBreakdownLine(const QString& description, int64_t points);

// The value right-aligned in five characters ("   12"); a value too wide
// for five keeps every digit.
QString PointsText(int64_t points);

} // namespace kvl
