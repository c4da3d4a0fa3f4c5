/*
 * Tests the scoring-rules editing helpers: LevelTableEditor on distance, kicker-count and open
 * level tables, the per-screen Check* validations, copying one position's tables to another, the
 * offense combine mode, and SaveScoringRules writing record 17. Local helpers read a table's
 * levels as Row pairs and fill a table level by level, so each test starts from Fresh() defaults
 * and compares whole tables or whole ScoringRules values. Editors change the ScoringRules they are
 * given in place, which is why refusal tests compare against a copy taken before the edit.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "scoring/scoring_table_editor.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

namespace kvl {
namespace {

// One level of a table; the vector comparisons in the tests rely on the operator== defined below.
struct Row {
    int16_t Threshold;
    int16_t Points;
};

// A fresh league's rules as the open league holds them (thresholds corrected).
ScoringRules Fresh() {
    ScoringRules rules = ScoringRules::NewLeagueDefaults();
    rules.CorrectDistanceThresholds();
    return rules;
}

// Reads all ScoringRules::Levels levels, so results are compared against Padded lists rather than
// short ones.
std::vector<Row> Rows(const ScoringRules& rules, const LevelTableRef& table) {
    std::vector<Row> rows;
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        rows.push_back({LevelThreshold(rules, table, level), LevelPoints(rules, table, level)});
    }
    return rows;
}

// Writes every level: rows past the given list become {0, 0}, clearing what the defaults held, and
// rows beyond Levels are ignored.
void Fill(ScoringRules& rules, const LevelTableRef& table, std::vector<Row> rows) {
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        const Row row = level < int(rows.size()) ? rows[std::size_t(level)] : Row{0, 0};
        SetLevelThreshold(rules, table, level, row.Threshold);
        SetLevelPoints(rules, table, level, row.Points);
    }
}

bool operator==(const Row& a, const Row& b) {
    return a.Threshold == b.Threshold && a.Points == b.Points;
}

// Fills to exactly Levels rows with rest; a longer list is cut.
std::vector<Row> Padded(std::vector<Row> rows, Row rest = {0, 0}) {
    rows.resize(ScoringRules::Levels, rest);
    return rows;
}

const LevelTableRef kRushTd{LevelTableSource::TdDistance, 1, TdAllOffense};
const LevelTableRef kFgCount{LevelTableSource::TdDistance, 2, TdKicker};
const LevelTableRef kBonus{LevelTableSource::CustomBonus, 4, 4};

// A fresh distance table enables only level 0, showing the end value 110.
TEST(DistanceTableEditor, TypedLevelsOpenTheNextAndEndAt110) {
    ScoringRules rules = Fresh();
    LevelTableEditor editor(rules, kRushTd, LevelTableKind::Distance);
    EXPECT_EQ(editor.EnabledLevels(), 1);
    EXPECT_EQ(editor.ShownThreshold(0), 110);

    EXPECT_EQ(editor.EditThreshold(0, -10), std::nullopt); // the absolute value is taken
    // After 10 goes into level 0 the next level shows 110, and entering points there opens it with
    // that threshold, giving two enabled levels.
    editor.EditPoints(0, 6);
    editor.EditPoints(1, 7);
    EXPECT_EQ(editor.EnabledLevels(), 2);
    EXPECT_EQ(Rows(rules, kRushTd)[0], (Row{10, 6}));
    EXPECT_EQ(Rows(rules, kRushTd)[1], (Row{110, 7}));

    // Entering 40 below the end opens level 2 with threshold 110 and no points.
    EXPECT_EQ(editor.EditThreshold(1, 40), std::nullopt);
    EXPECT_EQ(editor.EnabledLevels(), 3);
    EXPECT_EQ(Rows(rules, kRushTd)[1], (Row{40, 7}));
    EXPECT_EQ(Rows(rules, kRushTd)[2], (Row{110, 0}));
    editor.EditPoints(2, 9);

    // 110 in a middle level ends the table there and empties what followed.
    EXPECT_EQ(editor.EditThreshold(1, 110), std::nullopt);
    EXPECT_EQ(editor.EnabledLevels(), 2);
    EXPECT_EQ(Rows(rules, kRushTd), Padded({{10, 6}, {110, 7}}));
    EXPECT_TRUE(EndedTableValid(rules, kRushTd, 110));
    // Other tables of the same slot and type are left alone.
    EXPECT_EQ(LevelPoints(rules, {LevelTableSource::TdDistance, 0, TdAllOffense}, 0), 3);
}

TEST(DistanceTableEditor, RefusedEntriesChangeNothing) {
    struct Case {
        LevelTableKind Kind;
        LevelTableRef Table;
        int Level;
        int Value;
        const char* Message;
    };
    // Each case fills {20, 1} and the end value, then enters one value: for distances 111 passes
    // the 110 end, 19 falls below the level before and 0 is refused at level 0; for counts 20
    // equals the level before and 1000 passes 999.
    const Case cases[] = {
        {LevelTableKind::Distance, kRushTd, 1, 111, "Invalid distance - please enter again."},
        {LevelTableKind::Distance, kRushTd, 1, 19, "Invalid distance - please enter again."},
        {LevelTableKind::Distance, kRushTd, 0, 0, "Invalid distance - please enter again."},
        {LevelTableKind::KickerCount, kFgCount, 1, 20, "Invalid range - please enter again."},
        {LevelTableKind::KickerCount, kFgCount, 1, 1000, "Invalid range - please enter again."},
    };
    for (const Case& c : cases) {
        ScoringRules rules = Fresh();
        const int16_t end = c.Kind == LevelTableKind::KickerCount ? 999 : 110;
        Fill(rules, c.Table, {{20, 1}, {end, 2}});
        const ScoringRules before = rules;
        LevelTableEditor editor(rules, c.Table, c.Kind);
        EXPECT_EQ(editor.EditThreshold(c.Level, c.Value), std::optional<QString>(c.Message))
            << c.Value;
        // A refused entry leaves every field of the rules as it was, not only the edited table.
        EXPECT_EQ(rules, before) << c.Value;
    }
    // An equal distance passes the field (OK catches it); an equal count does not.
    ScoringRules rules = Fresh();
    Fill(rules, kRushTd, {{20, 1}, {110, 2}});
    LevelTableEditor distance(rules, kRushTd, LevelTableKind::Distance);
    // The editor accepts a distance equal to the level before; only EndedTableValid rejects it.
    EXPECT_EQ(distance.EditThreshold(1, 20), std::nullopt);
    EXPECT_FALSE(EndedTableValid(rules, kRushTd, 110));
}

TEST(DistanceTableEditor, KickerCountTablesEndAt999AndLevelTenIsFixed) {
    ScoringRules rules = Fresh();
    LevelTableEditor editor(rules, kFgCount, LevelTableKind::KickerCount);
    EXPECT_EQ(editor.ShownThreshold(0), 999);
    // Entering 1 to 9 in levels 0 to 8 opens each following level, so all 10 become enabled.
    for (int level = 0; level < 9; ++level) {
        ASSERT_EQ(editor.EditThreshold(level, level + 1), std::nullopt);
    }
    EXPECT_EQ(editor.EnabledLevels(), 10);
    // Level 9 accepts 5 without a message but keeps 999.
    EXPECT_EQ(editor.EditThreshold(9, 5), std::nullopt);
    EXPECT_EQ(LevelThreshold(rules, kFgCount, 9), 999);
    EXPECT_TRUE(EndedTableValid(rules, kFgCount, 999));
    // 999 in level 3 ends the table there and clears level 4 to 0.
    EXPECT_EQ(editor.EditThreshold(3, 999), std::nullopt);
    EXPECT_EQ(editor.EnabledLevels(), 4);
    EXPECT_EQ(LevelThreshold(rules, kFgCount, 4), 0);
}

// Starts from ten levels with thresholds 100 to 1000 and points 1 to 10.
TEST(OpenTableEditor, ZeroRemovesALevelAndLaterLevelsMoveUp) {
    ScoringRules rules = Fresh();
    std::vector<Row> full;
    for (int level = 0; level < 10; ++level) {
        full.push_back({int16_t(100 * (level + 1)), int16_t(level + 1)});
    }
    Fill(rules, kBonus, full);
    LevelTableEditor editor(rules, kBonus, LevelTableKind::Open);
    EXPECT_EQ(editor.EnabledLevels(), 10);
    // Zero at level 2 drops that row, moves the rest up one and leaves {0, 0} at the end.
    EXPECT_EQ(editor.EditThreshold(2, 0), std::nullopt);
    std::vector<Row> expected = full;
    expected.erase(expected.begin() + 2);
    expected.push_back({0, 0});
    EXPECT_EQ(Rows(rules, kBonus), expected);
    EXPECT_EQ(editor.EnabledLevels(), 10); // the emptied last level takes a new entry
    // 1100 is accepted at the freed last level because level 8 now holds 1000.
    EXPECT_EQ(editor.EditThreshold(9, 1100), std::nullopt);
    EXPECT_EQ(LevelThreshold(rules, kBonus, 9), 1100);
    EXPECT_TRUE(OpenTableValid(rules, kBonus));
}

TEST(OpenTableEditor, RefusalsNameThePreviousValue) {
    struct Case {
        OpenTableRefusal Refusal;
        const char* Message;
    };
    const Case cases[] = {
        {OpenTableRefusal::Range, "Invalid range - please enter again."},
        {OpenTableRefusal::Yardage, "Invalid yardage - enter a value greater than 150"},
        {OpenTableRefusal::PointsAllowed,
         "Invalid value for points allowed - enter a value greater than 150"},
        {OpenTableRefusal::PointsScored,
         "Invalid value for points scored - enter a value greater than 150"},
    };
    // With {99, 0} and {150, 1} filled, the open table enables a third level for the next entry.
    const LevelTableRef table{LevelTableSource::TeamDefense, 2, 0};
    for (const Case& c : cases) {
        ScoringRules rules = Fresh();
        Fill(rules, table, {{99, 0}, {150, 1}});
        const ScoringRules before = rules;
        LevelTableEditor editor(rules, table, LevelTableKind::Open, c.Refusal);
        EXPECT_EQ(editor.EnabledLevels(), 3);
        // 150 equals the level before, so it is refused with the message chosen by the refusal
        // kind, and nothing changes.
        EXPECT_EQ(editor.EditThreshold(2, 150), std::optional<QString>(c.Message));
        EXPECT_EQ(rules, before);
        // -999 is taken as 999, accepted and opens a fourth level.
        EXPECT_EQ(editor.EditThreshold(2, -999), std::nullopt);
        EXPECT_EQ(LevelThreshold(rules, table, 2), 999);
        EXPECT_EQ(editor.EnabledLevels(), 4);
    }
}

// Break makes one table invalid; Check is the screen validation expected to report Message for it.
struct CheckCase {
    const char* Name;
    std::function<void(ScoringRules&)> Break;
    std::function<std::optional<ScoringCheckFailure>(const ScoringRules&)> Check;
    const char* Message;
};

// Writes a repeated threshold of 30 before the 110 end.
void BadTd(ScoringRules& rules, int type, int slot) {
    Fill(rules, {LevelTableSource::TdDistance, type, slot}, {{30, 1}, {30, 2}, {110, 3}});
}

// Writes a used level followed by a zero threshold carrying points.
void BadLevels(ScoringRules& rules, LevelTableSource source, int column) {
    Fill(rules, {source, column, 0}, {{10, 1}, {0, 4}});
}

TEST(ScoringChecks, EachScreenNamesTheTableAtFault) {
    const CheckCase cases[] = {
        {"offense all-players distance", [](ScoringRules& r) { BadTd(r, 3, TdAllOffense); },
         CheckOffensePlayerTables, "Distance Table has invalid entries!"},
        {"offense custom bonus",
         [](ScoringRules& r) {
             // Method 1 puts the custom table in use; its thresholds then fall from 100 to 90.
             r.BonusMethod[std::size_t(ScoringRules::BonusMethodIndex(6, 4))] = 1;
             Fill(r, {LevelTableSource::CustomBonus, 6, 4}, {{100, 1}, {90, 2}});
         },
         CheckOffensePlayerTables, "Bonus custom table has invalid entries!"},
        {"offense position bonus",
         [](ScoringRules& r) {
             // Position-specific scoring puts slot 2's tables in use, and the message adds the
             // position name.
             r.OffensePositionSpecific = -1;
             r.BonusMethod[std::size_t(ScoringRules::BonusMethodIndex(2, 2))] = 1;
             Fill(r, {LevelTableSource::CustomBonus, 2, 2}, {{100, 1}, {0, 3}});
         },
         CheckOffensePlayerTables, "Bonus custom table has invalid entries! (Wide Receiver)"},
        {"team offense points",
         [](ScoringRules& r) { BadLevels(r, LevelTableSource::TeamOffense, 2); },
         CheckTeamOffenseTables, "Points Table has invalid entries!"},
        {"team offense rushing",
         [](ScoringRules& r) { BadLevels(r, LevelTableSource::TeamOffense, 0); },
         CheckTeamOffenseTables, "Rushing Table has invalid entries!"},
        {"defensive back distance",
         [](ScoringRules& r) {
             r.DefensePositionSpecific = -1;
             BadTd(r, 1, TdDefensiveBack);
         },
         CheckDefensePlayerTables, "Distance Table has invalid entries!"},
        {"team defense blocked kick", [](ScoringRules& r) { BadTd(r, 2, TdTeamDefense); },
         CheckTeamDefenseTables, "Blocked Kick Distance Table has invalid entries!"},
        {"team defense pass allowed",
         [](ScoringRules& r) { BadLevels(r, LevelTableSource::TeamDefense, 1); },
         CheckTeamDefenseTables, "Pass Allowed table has invalid entries!"},
        {"special teams distance", [](ScoringRules& r) { BadTd(r, 4, TdSpecialTeams); },
         CheckSpecialTeamsTables, "Distance Table has invalid entries!"},
        {"special teams yards made",
         [](ScoringRules& r) { BadLevels(r, LevelTableSource::SpecialTeams, 1); },
         CheckSpecialTeamsTables, "Yardage Made table has invalid entries!"},
        {"kicking count",
         [](ScoringRules& r) {
             // Field-goal counts that fall from 3 to 2 before the 999 end.
             Fill(r, {LevelTableSource::TdDistance, 2, TdKicker}, {{3, 1}, {2, 2}, {999, 0}});
         },
         CheckKickingTables, "Number of Field Goals table has invalid entries!"},
        {"kicking missed", [](ScoringRules& r) { BadTd(r, 1, TdKicker); }, CheckKickingTables,
         "Missed Field Goals table has invalid entries!"},
    };
    const auto checks = {CheckOffensePlayerTables, CheckTeamOffenseTables,
                         CheckDefensePlayerTables, CheckTeamDefenseTables,
                         CheckSpecialTeamsTables,  CheckKickingTables};
    // Fresh rules pass all six checks, so each failure below comes from its Break alone.
    for (const auto& check : checks) {
        EXPECT_EQ(check(Fresh()), std::nullopt);
    }
    for (const CheckCase& c : cases) {
        ScoringRules rules = Fresh();
        c.Break(rules);
        const auto failure = c.Check(rules);
        ASSERT_TRUE(failure) << c.Name;
        EXPECT_EQ(failure->Message, QString::fromLatin1(c.Message)) << c.Name;
    }
}

TEST(ScoringChecks, TablesOutOfUseDoNotHoldOkBack) {
    ScoringRules rules = Fresh();
    // Each table below is broken while the setting beside it keeps it out of use, so none of the
    // three checks fails.
    BadTd(rules, 0, TdQuarterback); // position tables while scoring is shared
    rules.BonusMethod[std::size_t(ScoringRules::BonusMethodIndex(0, 4))] = 0;
    Fill(rules, {LevelTableSource::CustomBonus, 0, 4}, {{100, 1}, {50, 2}}); // incremental
    BadLevels(rules, LevelTableSource::TeamDefense, 0);
    rules.DefenseMethod = 1;
    BadLevels(rules, LevelTableSource::SpecialTeams, 0);
    rules.SpecialTeamsMethod = 1;
    EXPECT_EQ(CheckOffensePlayerTables(rules), std::nullopt);
    EXPECT_EQ(CheckTeamDefenseTables(rules), std::nullopt);
    EXPECT_EQ(CheckSpecialTeamsTables(rules), std::nullopt);

    // Turning on position-specific scoring brings the quarterback table into use, and the failure
    // reports slot 0 and type 0, where BadTd wrote type 0.
    rules.OffensePositionSpecific = -1;
    const auto failure = CheckOffensePlayerTables(rules);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Slot, 0);
    EXPECT_EQ(failure->Type, 0);
}

TEST(CopyTo, OffensePositionTakesEveryOffensiveTableOfTheSource) {
    ScoringRules rules = Fresh();
    Fill(rules, {LevelTableSource::TdDistance, 2, TdRunningBack}, {{20, 4}, {110, 8}});
    rules.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(1, 1))] = 5;
    rules.PerformanceTable[std::size_t(ScoringRules::PerformanceIndex(5, 7, 1))] = -1;
    rules.BonusMethod[std::size_t(ScoringRules::BonusMethodIndex(4, 1))] = 1;
    Fill(rules, {LevelTableSource::CustomBonus, 4, 1}, {{100, 3}, {150, 5}});
    rules.FumbleLostPoints[1] = 2;
    rules.IntThrownPoints[1] = 3;
    // Tables outside the offense must not move.
    rules.DefensiveStatPoints[1] = 9;
    rules.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(0, 5))] = 4;

    ScoringRules copied = rules;
    // Copies offense column 1 into column 3 of the same rules copy.
    CopyOffensePosition(copied, 1, 3);
    ScoringRules expected = rules;
    // Each table is interleaved by column: distance entries repeat every 12 places, two-point
    // entries every 8 for 3 kinds, and performance, bonus-method and custom-bonus entries every 5;
    // only the column 3 entries take column 1's values.
    for (std::size_t i = 0; i < expected.TdDistanceTable.size(); i += 12) {
        expected.TdDistanceTable[i + 3] = rules.TdDistanceTable[i + 1];
    }
    for (std::size_t kind = 0; kind < 3; ++kind) {
        expected.TwoPointTable[kind * 8 + 3] = rules.TwoPointTable[kind * 8 + 1];
    }
    for (std::size_t i = 0; i < expected.PerformanceTable.size(); i += 5) {
        expected.PerformanceTable[i + 3] = rules.PerformanceTable[i + 1];
    }
    for (std::size_t i = 0; i < expected.BonusMethod.size(); i += 5) {
        expected.BonusMethod[i + 3] = rules.BonusMethod[i + 1];
    }
    for (std::size_t i = 0; i < expected.CustomBonusTable.size(); i += 5) {
        expected.CustomBonusTable[i + 3] = rules.CustomBonusTable[i + 1];
    }
    expected.FumbleLostPoints[3] = 2;
    expected.IntThrownPoints[3] = 3;
    // The defensive points and the two-point entry of column 5 set above stay as they were.
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(Rows(copied, {LevelTableSource::CustomBonus, 4, 3}), Padded({{100, 3}, {150, 5}}));
    EXPECT_EQ(CopiedMessage(QStringLiteral("Running Back"), QStringLiteral("Tight End")),
              QStringLiteral("Running Back has been copied to position Tight End"));
}

TEST(CopyTo, DefensePositionTakesStatPointsAndDistanceTables) {
    ScoringRules rules = Fresh();
    rules.DefensiveStatPoints[std::size_t(ScoringRules::DefensiveStatIndex(4, 1))] = 3;
    Fill(rules, {LevelTableSource::TdDistance, 0, TdLinebacker}, {{50, 6}, {110, 9}});
    // Copies defense column 1, the linebacker tables filled above, into column 2.
    CopyDefensePosition(rules, 1, 2);
    EXPECT_EQ(rules.DefensiveStatPoints[std::size_t(ScoringRules::DefensiveStatIndex(4, 2))], 3);
    EXPECT_EQ(Rows(rules, {LevelTableSource::TdDistance, 0, TdDefensiveBack}),
              Padded({{50, 6}, {110, 9}}));
    // The defensive line table keeps its fresh first level {110, 6}.
    EXPECT_EQ(Rows(rules, {LevelTableSource::TdDistance, 0, TdDefensiveLine})[0], (Row{110, 6}));
}

TEST(CombineMode, SeparatelyClearsBothOptionsAndLabelsFollowTheMode) {
    ScoringRules rules = Fresh();
    // Combining rushes with catches renames categories 3 and 4 and takes category 6 out of regular
    // points.
    SetOffenseCombineMode(rules, 1);
    rules.CombinePassYards = -1;
    rules.RequireBoth = -1;
    EXPECT_TRUE(CombiningOptionsEnabled(rules));
    EXPECT_EQ(PerformanceCategoryNames(rules).mid(3, 2),
              (QStringList{"Rushes & Catches", "Rush & Catch & Pass Yards"}));
    EXPECT_FALSE(CategoryTakesRegularPoints(rules, 6));
    EXPECT_TRUE(CategoryTakesRegularPoints(rules, 4));
    rules.CombinePassYards = 0;
    EXPECT_EQ(PerformanceCategoryNames(rules)[4], QStringLiteral("Rush & Catch Yards"));

    // Mode 0 clears both combining options and restores the separate names and category 5's
    // regular points.
    SetOffenseCombineMode(rules, 0);
    EXPECT_EQ(rules.CombinePassYards, 0);
    EXPECT_EQ(rules.RequireBoth, 0);
    EXPECT_FALSE(CombiningOptionsEnabled(rules));
    EXPECT_EQ(PerformanceCategoryNames(rules)[3], QStringLiteral("Rushes"));
    EXPECT_TRUE(CategoryTakesRegularPoints(rules, 5));
}

TEST(SaveScoringRules, WritesOnlyTheChangedBytesOfRecord17) {
    test::TestSession t;
    const QString folder = QStringLiteral("DATA001");
    QDir(t.Folder()).mkdir(folder);
    ASSERT_TRUE(CreateTeamFile(t.Folder(), folder, t.errors));
    t.session().SelectedLeagueFolder = folder;
    League league(t.session());
    ASSERT_TRUE(league.OpenTeamFile());
    // Writing first makes record 17 on disk equal the in-memory options, so the comparison below
    // sees only the scoring edit.
    ASSERT_TRUE(league.WriteLeagueOptions()); // the record as the league holds it in memory
    const QString path = league.FolderPath();
    const QByteArray before = *ReadRecordAt(path, 17, t.errors);

    ScoringRules rules = league.Options.Scoring;
    // Edits team offense column 2, level 0: threshold 21 and points -3.
    LevelTableEditor editor(rules, {LevelTableSource::TeamOffense, 2, 0}, LevelTableKind::Open);
    ASSERT_EQ(editor.EditThreshold(0, 21), std::nullopt);
    editor.EditPoints(0, -3);
    ASSERT_TRUE(SaveScoringRules(league, rules));

    const QByteArray after = *ReadRecordAt(path, 17, t.errors);
    ASSERT_EQ(after.size(), before.size());
    QList<int> changed;
    for (int i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            changed << i;
        }
    }
    // TeamOffenseLevels at 3400: threshold [0 * 30 + 0 * 3 + 2], points [1 * 30 + 2].
    EXPECT_EQ(changed, (QList<int>{3404, 3464, 3465}));
    EXPECT_EQ(DecodeLeagueOptions(after).Scoring.TeamOffenseLevels[2], 21);
    EXPECT_EQ(DecodeLeagueOptions(after).Scoring.TeamOffenseLevels[32], -3);
    EXPECT_TRUE(t.errors.reports.isEmpty());
}

} // namespace
} // namespace kvl
