/*
 * Helpers for scoring tests: MakeScoredPlayer builds a player record with fixed-width identity
 * fields, SetPlays writes one week's scoring plays, and Scorer holds every input
 * CalculateFantasyPoints reads, so a test sets only the tables it needs and then calls Score or
 * Points.
 */
#pragma once

#include "nfl/player_record.h"
#include "scoring/fantasy_points.h"

#include <QString>

namespace kvl::test {

inline PlayerRecord MakeScoredPlayer(const QString& position, const QString& team = "DAL",
                                     const QString& id = "00001") {
    PlayerRecord r;
    ClearNFLORecord(r);
    // Each text is passed with its record width: 5 for the id, 20 for the name, 3 for the team and
    // 2 for the position.
    r.PlayerId = Fixed(id, 5);
    r.PlayerName = Fixed(QStringLiteral("Test,Player"), 20);
    r.NflTeam = Fixed(team, 3);
    r.Position = Fixed(position, 2);
    return r;
}

// Up to ten four-character plays, written from the start of the week's
// field.
inline void SetPlays(PlayerRecord& r, int week, const QString& plays) {
    r.Week(week).ScoringPlays = Fixed(plays, 40);
}

// The rules, tables and records one calculation reads, all held here: every
// table empty (distance thresholds at their end values) unless a test sets
// it.
struct Scorer {
    Scorer() { rules.CorrectDistanceThresholds(); }

    FantasyPoints Score(const PlayerRecord& player, int from, int to, const QString& misc = {},
                        bool lines = false) const {
        // The context is built on each call from the current members, so tables changed after
        // construction count in the next score.
        const FantasyPointsContext context{rules, offset, quickScore, byes, grid, lookup};
        return CalculateFantasyPoints(context, player, from, to, misc, lines);
    }
    int Points(const PlayerRecord& player, int from, int to) const {
        return Score(player, from, to).Points;
    }

    void Perf(int k, int category, int slot, int16_t value) {
        rules.PerformanceTable[std::size_t(ScoringRules::PerformanceIndex(k, category, slot))] =
            value;
    }
    void Td(int level, int type, int slot, int16_t threshold, int16_t points) {
        // The first argument picks the table: 0 holds the distance threshold and 1 the points,
        // both at the same level, type and slot.
        rules.SetTdDistance(0, level, type, slot, threshold);
        rules.SetTdDistance(1, level, type, slot, points);
    }
    void DefensePoints(int statistic, int slot, int16_t points) {
        rules.DefensiveStatPoints[std::size_t(ScoringRules::DefensiveStatIndex(statistic, slot))] =
            points;
    }
    void Exclude(int unit, int kind) {
        rules.ExcludeReturnTds[std::size_t(ScoringRules::ExcludeReturnIndex(unit, kind))] = -1;
    }

    ScoringRules rules;
    int offset = 0;
    bool quickScore = false;
    ByeWeeks byes;
    OpponentGrid grid;
    DefenseRecordTable defenses;
    // Declared after defenses, so defenses is built first and can hand out the lookup.
    DefenseLookup lookup = defenses.Lookup();
};

} // namespace kvl::test
