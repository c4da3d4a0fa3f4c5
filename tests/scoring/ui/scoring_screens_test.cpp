/*
 * Drives each scoring-rules screen through a harness over a freshly opened league, typing into
 * fields, clicking buttons and answering scripted prompts. Every test starts from a Fixture that
 * opens a league, saves it under a known name and keeps a copy of the stored options as `before`.
 * After OK, the test builds `expected` from `before` plus exactly the changes it made, and
 * compares it with the record read back from disk. Any other field that changed makes the test
 * fail. Problems gathers both prompter mismatches and error reports, so a test passes only when
 * the dialogue went as scripted and nothing was logged.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "scoring/ui/scoring_screens.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <memory>

namespace kvl::test {

namespace {

// The question every scoring screen asks before dropping changes; the cancel test answers it No
// and then Yes.
const QString kDiscard = QStringLiteral("Are you sure you wish to discard changes?");

// An open league named "Test League" with a fresh team file.
struct Fixture {
    // Writing the options here, before taking `before`, means the league name and any defaults the
    // write adds are part of the baseline. They are never mistaken for edits made by a screen.
    Fixture() {
        ok = OpenFreshLeague(t, league);
        league.Options.LeagueName = QStringLiteral("Test League");
        ok = ok && league.WriteLeagueOptions();
        before = Stored();
        // Screens open over this window, so it is sized and shown first; the cancel test later
        // checks it stays visible.
        main.setGeometry(100, 100, 800, 600);
        main.show();
    }

    // Reads record 17 straight from the league folder rather than from league.Options. A screen
    // that updated memory without writing to disk would therefore fail. A read failure gives
    // default options, which will not match.
    LeagueOptions Stored() {
        const std::optional<QByteArray> bytes = ReadRecordAt(league.FolderPath(), 17, t.errors);
        return bytes ? DecodeLeagueOptions(*bytes) : LeagueOptions{};
    }

    template <typename Screen>
    std::unique_ptr<Screen> Open() {
        auto screen = std::make_unique<Screen>(t.session(), league);
        screen->OpenOver(&main);
        return screen;
    }

    // The script followed and nothing reported.
    QString Problems() const {
        QStringList problems = t.prompter.Failures();
        for (const ErrorReport& r : t.errors.reports) {
            // Error reports are turned into lines here, so one QVERIFY2 message shows both kinds
            // of problem.
            problems << QStringLiteral("error report %1: %2").arg(r.Procedure, r.Description);
        }
        return problems.join(u'\n');
    }

    TestSession t;
    League league{t.session()};
    QWidget main;
    LeagueOptions before;
    bool ok = false;
};

QLineEdit* Field(QWidget* root, const QString& name) {
    auto* field = Control<QLineEdit>(root, name);
    if (!field) {
        // A warning names the missing field, since callers get nullptr and the later failure would
        // not say which name was wrong.
        qWarning("no field %s", qPrintable(name));
    }
    return field;
}

// Types a value and presses Enter, as a commissioner leaves a field.
void Enter(QWidget* root, const QString& name, const QString& text) {
    QLineEdit* field = Field(root, name);
    QVERIFY(field);
    TypeInto(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void Click(QWidget* root, const QString& name) {
    auto* button = Control<QAbstractButton>(root, name);
    // A disabled button would ignore click() without a sign. Requiring it to be enabled turns a
    // wrongly locked control into a failure that names it.
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    button->click();
}

QString Text(QWidget* root, const QString& name) {
    QLineEdit* field = Field(root, name);
    // "<missing>" never equals a real value, so a comparison against a missing field fails and
    // shows why.
    return field ? field->text() : QStringLiteral("<missing>");
}

bool Enabled(QWidget* root, const QString& name) {
    auto* w = Control<QWidget>(root, name);
    return w && w->isEnabled();
}

// The first levels of a distance table; with `clearRest` the later levels
// are emptied as typing the end value does.
void SetTd(ScoringRules& r, int type, int slot, std::initializer_list<std::pair<int, int>> rows,
           bool clearRest) {
    int level = 0;
    for (const auto& [threshold, points] : rows) {
        r.SetTdDistance(0, level, type, slot, int16_t(threshold));
        r.SetTdDistance(1, level, type, slot, int16_t(points));
        ++level;
    }
    for (; clearRest && level < ScoringRules::Levels; ++level) {
        r.SetTdDistance(0, level, type, slot, 0);
        r.SetTdDistance(1, level, type, slot, 0);
    }
}

// Indexes a table of 800 cells through size_t, so the expected-value lines read as plain
// assignments.
int16_t& Cell(std::array<int16_t, 800>& table, int index) {
    return table[std::size_t(index)];
}

} // namespace

class ScoringScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Edits the shared offence tables, with each refusal caught either when a field is left or
    // later by OK. OK, after a refusal, reselects the table at fault. Once everything is valid,
    // the saved record must differ from `before` only in the listed cells.
    void offensePlayerTablesAreEditedCheckedAndSaved() {
        Fixture f;
        QVERIFY(f.ok);
        auto s = f.Open<OffensePlayerScoringScreen>();
        QCOMPARE(s->windowTitle(), QStringLiteral("Offensive Player Scoring (Test League)"));
        QCOMPARE(s->objectName(), QStringLiteral("frmOffensePlayer"));
        // OK stays disabled until something changes. Position choices are disabled because scoring
        // is shared across positions, and level 0 opens at the 110 end value.
        QVERIFY(!Enabled(s.get(), "cmdOK"));
        QVERIFY(!Enabled(s.get(), "optPosition0")); // shared scoring: no position choice
        QCOMPARE(Text(s.get(), "txtTdAtUnder0"), QStringLiteral("110"));
        QVERIFY(!Enabled(s.get(), "txtTdAtUnder1"));

        // Rushing TDs: 10 yards or less 6 points, longer 7.
        Click(s.get(), "optTdType1");
        // A threshold below the end value splits the table: 110 moves to level 1, and that level
        // becomes editable.
        Enter(s.get(), "txtTdAtUnder0", "10");
        QCOMPARE(Text(s.get(), "txtTdAtUnder1"), QStringLiteral("110"));
        QVERIFY(Enabled(s.get(), "txtTdAtUnder1"));
        Enter(s.get(), "txtTdPoints0", "6");
        Enter(s.get(), "txtTdPoints1", "7");
        QVERIFY(Enabled(s.get(), "cmdOK"));
        f.t.prompter.Expect(QStringLiteral("Invalid distance - please enter again."), Answer::Ok,
                            s->windowTitle());
        // Level 1 may not be below level 0's 10. The field is refused, put back to 110, and the
        // message carries the screen's title.
        Enter(s.get(), "txtTdAtUnder1", "5");
        QCOMPARE(Text(s.get(), "txtTdAtUnder1"), QStringLiteral("110"));

        // Catch yards: custom bonus of 2 at/under 100, 3 at/under 150; a
        // level left with points and no threshold is caught by OK.
        Click(s.get(), "optCategory6");
        QVERIFY(!Enabled(s.get(), "txtCustomAtUnder0"));
        // Custom levels become editable only under bonus method 1, and the incremental start field
        // is locked then.
        Click(s.get(), "optBonusMethod1");
        QVERIFY(!Enabled(s.get(), "txtBonusStart"));
        Enter(s.get(), "txtCustomAtUnder0", "100");
        Enter(s.get(), "txtCustomPoints0", "2");
        Enter(s.get(), "txtCustomPoints1", "3");
        Click(s.get(), "optCategory0"); // away from the table at fault
        f.t.prompter.Expect(QStringLiteral("Bonus custom table has invalid entries!"), Answer::Ok,
                            s->windowTitle());
        // Level 1 has points but no threshold. OK refuses, keeps the screen open and goes back to
        // the catch-yards category.
        Click(s.get(), "cmdOK");
        QVERIFY(s->isVisible());
        QVERIFY(Control<QRadioButton>(s.get(), "optCategory6")->isChecked());
        f.t.prompter.Expect(QStringLiteral("Invalid range - please enter again."));
        // A threshold equal to level 0's 100 is refused; 150 is accepted.
        Enter(s.get(), "txtCustomAtUnder1", "100");
        Enter(s.get(), "txtCustomAtUnder1", "150");

        // A repeated distance passes the field and is caught by OK.
        Enter(s.get(), "txtTdAtUnder1", "10");
        Click(s.get(), "optTdType0");
        f.t.prompter.Expect(QStringLiteral("Distance Table has invalid entries!"));
        Click(s.get(), "cmdOK");
        QVERIFY(Control<QRadioButton>(s.get(), "optTdType1")->isChecked());
        Enter(s.get(), "txtTdAtUnder1", "110");

        Enter(s.get(), "txtIntThrown", "2");
        Enter(s.get(), "txtTwoPoint0", "-1");
        Click(s.get(), "cmdOK");
        QVERIFY(s->isHidden());
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));

        LeagueOptions expected = f.before;
        ScoringRules& r = expected.Scoring;
        SetTd(r, 1, TdAllOffense, {{10, 6}, {110, 7}}, true);
        // Shared scoring writes to slot 4 of each per-position array here: the bonus method, the
        // interception points and the two-point cell all use 4.
        r.BonusMethod[std::size_t(ScoringRules::BonusMethodIndex(6, 4))] = 1;
        Cell(r.CustomBonusTable, ScoringRules::CustomBonusIndex(0, 0, 6, 4)) = 100;
        Cell(r.CustomBonusTable, ScoringRules::CustomBonusIndex(1, 0, 6, 4)) = 2;
        Cell(r.CustomBonusTable, ScoringRules::CustomBonusIndex(0, 1, 6, 4)) = 150;
        Cell(r.CustomBonusTable, ScoringRules::CustomBonusIndex(1, 1, 6, 4)) = 3;
        r.IntThrownPoints[4] = 2;
        r.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(0, 4))] = -1;
        // Checked both on disk and in memory, so the screen has updated both the stored record and
        // league.Options.
        QVERIFY(f.Stored() == expected);
        QVERIFY(f.league.Options == expected);
        QVERIFY(f.t.session().DataChanged);
    }

    // Turns on position-specific scoring, edits one position, then copies it to others. The ticked
    // source is skipped, so only Tight End is reported and receives the values.
    void positionSpecificOffenseCopiesToTheTickedPositions() {
        Fixture f;
        QVERIFY(f.ok);
        auto s = f.Open<OffensePlayerScoringScreen>();
        Click(s.get(), "chkPositionSpecific");
        QVERIFY(Enabled(s.get(), "cmdCopyTo"));
        Click(s.get(), "optPosition1");
        Enter(s.get(), "txtFumbleLost", "2");
        Enter(s.get(), "txtTwoPoint1", "3");
        Click(s.get(), "optTdType2");
        Enter(s.get(), "txtTdAtUnder0", "20");
        Enter(s.get(), "txtTdPoints1", "8");
        Click(s.get(), "chkCopyTo1"); // the source itself is left out
        Click(s.get(), "chkCopyTo3");
        f.t.prompter.Expect(QStringLiteral("Running Back has been copied to position Tight End"),
                            Answer::Ok, s->windowTitle());
        Click(s.get(), "cmdCopyTo");
        Click(s.get(), "optPosition3");
        QCOMPARE(Text(s.get(), "txtFumbleLost"), QStringLiteral("2"));
        QCOMPARE(Text(s.get(), "txtTdPoints1"), QStringLiteral("8"));
        Click(s.get(), "cmdOK");
        QVERIFY(s->isHidden());
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));

        LeagueOptions expected = f.before;
        ScoringRules& r = expected.Scoring;
        r.OffensePositionSpecific = -1;
        for (int slot : {1, 3}) {
            r.FumbleLostPoints[std::size_t(slot)] = 2;
            r.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(1, slot))] = 3;
            // Level 0 keeps the 6 points it already had and only its threshold becomes 20, so the
            // pairs are {20, 6} and {110, 8}. The rest of the table stays as stored, so clearRest
            // is false.
            SetTd(r, 2, slot, {{20, 6}, {110, 8}}, false);
        }
        QVERIFY(f.Stored() == expected);
    }

    // First runs the combine dialog on its own, on a copy of the rules, to check its choices lock
    // each other and that Cancel leaves the copy alone. Then it runs the dialog from the offence
    // screen, where OK relabels the categories and saves the mode.
    void combiningChoicesInterlockAndRelabelTheCategories() {
        Fixture f;
        QVERIFY(f.ok);
        ScoringRules rules = f.league.Options.Scoring;
        {
            CombineStatsDialog dialog(rules);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Combine Rushing & Receiving Stats"));
            // Combining passing yards is locked until a combining option is chosen. Returning to
            // option 0 unticks and locks both boxes again.
            QVERIFY(!Enabled(&dialog, "chkCombinePass"));
            Click(&dialog, "optCombine2");
            Click(&dialog, "chkCombinePass");
            Click(&dialog, "chkRequireBoth");
            Click(&dialog, "optCombine0");
            QVERIFY(!Control<QCheckBox>(&dialog, "chkCombinePass")->isChecked());
            QVERIFY(!Control<QCheckBox>(&dialog, "chkRequireBoth")->isChecked());
            QVERIFY(!Enabled(&dialog, "chkRequireBoth"));
            Click(&dialog, "optCombine1");
            Click(&dialog, "chkCombinePass");
            Click(&dialog, "cmdCancel");
            QCOMPARE(rules, f.league.Options.Scoring); // cancelled: nothing taken
        }

        auto s = f.Open<OffensePlayerScoringScreen>();
        // Clicking cmdCombine runs the dialog modally and does not return until it closes. The
        // zero-delay timer fires inside that modal loop and answers the dialog.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->objectName() == QStringLiteral("frmCombine"));
            Click(dialog, "optCombine1");
            Click(dialog, "chkCombinePass");
            Click(dialog, "cmdOK");
        });
        Click(s.get(), "cmdCombine");
        // "&&" is how a literal ampersand appears in Qt button text, so this is the renamed
        // "Rushes & Catches" category.
        QCOMPARE(Control<QRadioButton>(s.get(), "optCategory3")->text(),
                 QStringLiteral("Rushes && Catches"));
        QCOMPARE(Control<QRadioButton>(s.get(), "optCategory4")->text(),
                 QStringLiteral("Rush && Catch && Pass Yards"));
        Click(s.get(), "optCategory5");
        QVERIFY(!Enabled(s.get(), "txtRegularPoints"));
        QVERIFY(Enabled(s.get(), "txtBonusPoints"));
        Click(s.get(), "cmdOK");
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));
        LeagueOptions expected = f.before;
        // Only the mode and the pass-yards flag change; ticked options are stored as -1.
        expected.Scoring.OffenseCombineMode = 1;
        expected.Scoring.CombinePassYards = -1;
        QVERIFY(f.Stored() == expected);
    }

    void cancelAsksAndLeavesTheLeagueAsItWas() {
        Fixture f;
        QVERIFY(f.ok);
        auto s = f.Open<KickerScoringScreen>();
        Enter(s.get(), "txtExtraPoint", "2");
        f.t.prompter.Expect(kDiscard, Answer::No, s->windowTitle());
        // Escape asks the same question as Cancel. Answering No keeps the screen open with its
        // edit.
        QTest::keyClick(Field(s.get(), "txtExtraPoint"), Qt::Key_Escape);
        QVERIFY(s->isVisible());
        f.t.prompter.Expect(kDiscard, Answer::Yes);
        Click(s.get(), "cmdCancel");
        QVERIFY(s->isHidden());
        QVERIFY(f.main.isVisible());
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));
        // After the discard, neither the stored record nor league.Options holds the extra-point
        // change.
        QVERIFY(f.Stored() == f.before);
        QVERIFY(f.league.Options == f.before);
    }

    // Edits the points-scored and rush-yards level tables, where a threshold must exceed the level
    // before it. Setting a level to 0 removes it and moves the levels below it up.
    void teamOffenseLevelsAndExclusions() {
        Fixture f;
        QVERIFY(f.ok);
        auto s = f.Open<TeamOffenseScoringScreen>();
        QCOMPARE(s->windowTitle(), QStringLiteral("Team Offense Scoring (Test League)"));
        Enter(s.get(), "txtPointsLevelAtUnder0", "14");
        Enter(s.get(), "txtPointsLevelPoints0", "2");
        f.t.prompter.Expect(
            QStringLiteral("Invalid value for points scored - enter a value greater than 14"),
            Answer::Ok, s->windowTitle());
        Enter(s.get(), "txtPointsLevelAtUnder1", "7");
        // A refused threshold on this screen empties the box rather than restoring an old value.
        QCOMPARE(Text(s.get(), "txtPointsLevelAtUnder1"), QString());
        Enter(s.get(), "txtPointsLevelAtUnder1", "28");
        Enter(s.get(), "txtPointsLevelPoints1", "4");
        // With level 0 removed, the 28/4 level moves up to level 0 and level 2 becomes locked
        // again. That is why `expected` holds 28 and 4 at level 0.
        Enter(s.get(), "txtPointsLevelAtUnder0", "0"); // removes the first level
        QCOMPARE(Text(s.get(), "txtPointsLevelAtUnder0"), QStringLiteral("28"));
        QVERIFY(!Enabled(s.get(), "txtPointsLevelAtUnder2"));
        Enter(s.get(), "txtRushLevelAtUnder0", "200");
        f.t.prompter.Expect(QStringLiteral("Invalid yardage - enter a value greater than 200"));
        // 150 is not above the 200 at level 0, so nothing is kept for level 1 of the rush table.
        Enter(s.get(), "txtRushLevelAtUnder1", "150");
        Click(s.get(), "chkCombineYards");
        Click(s.get(), "chkExclude4");
        Enter(s.get(), "txtWinPoints", "3");
        Enter(s.get(), "txtTwoPoint2", "2");
        Click(s.get(), "cmdOK");
        QVERIFY(s->isHidden());

        LeagueOptions expected = f.before;
        ScoringRules& r = expected.Scoring;
        // In TeamLevelIndex, the first argument picks the threshold (0) or points (1) row, the
        // second the level and the third the table. Table 2 holds the points scored and table 0
        // the rush yards typed here.
        r.TeamOffenseLevels[std::size_t(ScoringRules::TeamLevelIndex(0, 0, 2))] = 28;
        r.TeamOffenseLevels[std::size_t(ScoringRules::TeamLevelIndex(1, 0, 2))] = 4;
        r.TeamOffenseLevels[std::size_t(ScoringRules::TeamLevelIndex(0, 0, 0))] = 200;
        r.TeamOffenseCombineYards = -1;
        r.ExcludeReturnTds[std::size_t(ScoringRules::ExcludeReturnIndex(1, 4))] = -1;
        r.TeamWinPoints = 3;
        r.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(2, 7))] = 2;
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));
        QVERIFY(f.Stored() == expected);
    }

    // Sets a defensive stat for all positions and then for one, and copies that position's
    // distance table, with its repeated threshold, to another. OK finds the bad table, and it must
    // be fixed on both positions before the save.
    void defensePlayerPositionsAndCopy() {
        Fixture f;
        QVERIFY(f.ok);
        auto s = f.Open<DefensePlayerScoringScreen>();
        QCOMPARE(s->windowTitle(), QStringLiteral("Defensive Player Scoring (Test League)"));
        QCOMPARE(Text(s.get(), "txtStat3"), QStringLiteral("2")); // safety
        // Typed before position-specific is turned on, so this 0 lands in shared slot 3, as
        // `expected` records.
        Enter(s.get(), "txtStat4", "0");                          // tackles, all players
        Click(s.get(), "chkPositionSpecific");
        Click(s.get(), "optPosition1");
        Enter(s.get(), "txtStat4", "3");
        Click(s.get(), "optTdType0");
        Enter(s.get(), "txtTdAtUnder0", "30");
        Enter(s.get(), "txtTdAtUnder1", "30");
        Click(s.get(), "chkCopyTo2");
        f.t.prompter.Expect(
            QStringLiteral("Linebacker has been copied to position Defensive Back"));
        Click(s.get(), "cmdCopyTo");
        Click(s.get(), "optPosition0");
        f.t.prompter.Expect(QStringLiteral("Distance Table has invalid entries!"));
        Click(s.get(), "cmdOK");
        // OK reselects the first position whose table is invalid, here position 1. Position 2
        // holds the same bad copy and is fixed next.
        QVERIFY(Control<QRadioButton>(s.get(), "optPosition1")->isChecked());
        Enter(s.get(), "txtTdAtUnder1", "110");
        Click(s.get(), "optPosition2");
        Enter(s.get(), "txtTdAtUnder1", "110");
        Click(s.get(), "cmdOK");
        QVERIFY(s->isHidden());
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));

        LeagueOptions expected = f.before;
        ScoringRules& r = expected.Scoring;
        r.DefensePositionSpecific = -1;
        r.DefensiveStatPoints[std::size_t(ScoringRules::DefensiveStatIndex(4, 3))] = 0;
        for (int position : {1, 2}) {
            r.DefensiveStatPoints[std::size_t(ScoringRules::DefensiveStatIndex(4, position))] = 3;
            // Copying carried the whole table, so both positions end with 30/6 and then 110/0, and
            // the later levels are cleared.
            SetTd(r, 0, DefenseTdSlot(position), {{30, 6}, {110, 0}}, true);
        }
        QVERIFY(f.Stored() == expected);
    }

    // Shows that OK checks the blocked-kick distance table before the points-allowed table.
    // Switching to the incremental method then drops the custom tables from the check, so their
    // bad entries are saved as typed.
    void teamDefenseMethodsAndTables() {
        Fixture f;
        QVERIFY(f.ok);
        auto s = f.Open<TeamDefenseScoringScreen>();
        QCOMPARE(s->windowTitle(), QStringLiteral("Defensive Team Scoring (Test League)"));
        QVERIFY(Enabled(s.get(), "txtPointsLevelAtUnder0"));
        QVERIFY(!Enabled(s.get(), "txtRushAllowedPoints"));
        Enter(s.get(), "txtPointsLevelAtUnder0", "6");
        Enter(s.get(), "txtPointsLevelPoints0", "10");
        f.t.prompter.Expect(
            QStringLiteral("Invalid value for points allowed - enter a value greater than 6"));
        Enter(s.get(), "txtPointsLevelAtUnder1", "6");
        // Points with no threshold at level 1 make the points-allowed table invalid. It is left
        // that way to show the incremental method saving it without a complaint.
        Enter(s.get(), "txtPointsLevelPoints1", "5"); // a level with points and no threshold

        Click(s.get(), "optTdType2");
        Enter(s.get(), "txtTdAtUnder0", "40");
        Enter(s.get(), "txtTdAtUnder1", "40");
        f.t.prompter.Expect(QStringLiteral("Blocked Kick Distance Table has invalid entries!"));
        Click(s.get(), "cmdOK");
        Enter(s.get(), "txtTdAtUnder1", "110");
        f.t.prompter.Expect(QStringLiteral("Points Allowed table has invalid entries!"));
        Click(s.get(), "cmdOK");
        QVERIFY(s->isVisible());

        // The incremental method leaves the custom tables out of the check.
        Click(s.get(), "optMethod1");
        QVERIFY(!Enabled(s.get(), "txtPointsLevelAtUnder0"));
        Enter(s.get(), "txtRushAllowedPoints", "1");
        Enter(s.get(), "txtRushAllowedYards", "50");
        Enter(s.get(), "txtStat2", "2"); // sacks
        Click(s.get(), "chkExclude0");
        Click(s.get(), "cmdOK");
        QVERIFY(s->isHidden());
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));

        LeagueOptions expected = f.before;
        ScoringRules& r = expected.Scoring;
        r.DefenseLevels[std::size_t(ScoringRules::TeamLevelIndex(0, 0, 2))] = 6;
        r.DefenseLevels[std::size_t(ScoringRules::TeamLevelIndex(1, 0, 2))] = 10;
        // The refused second threshold left level 1's threshold unchanged, but its 5 points are
        // saved.
        r.DefenseLevels[std::size_t(ScoringRules::TeamLevelIndex(1, 1, 2))] = 5;
        SetTd(r, 2, TdTeamDefense, {{40, 6}, {110, 0}}, true);
        r.DefenseMethod = 1;
        r.RushAllowedPoints = 1;
        r.RushAllowedYards = 50;
        r.DefensiveStatPoints[std::size_t(ScoringRules::DefensiveStatIndex(2, 4))] = 2;
        r.ExcludeReturnTds[std::size_t(ScoringRules::ExcludeReturnIndex(0, 0))] = -1;
        QVERIFY(f.Stored() == expected);
    }

    // Edits the yards-allowed levels, a return-TD table and two single values on the special teams
    // screen.
    void specialTeamsTablesAndTdTypes() {
        Fixture f;
        QVERIFY(f.ok);
        auto s = f.Open<SpecialTeamsScoringScreen>();
        QCOMPARE(s->windowTitle(), QStringLiteral("Special Teams Scoring (Test League)"));
        Enter(s.get(), "txtAllowedLevelAtUnder0", "99");
        f.t.prompter.Expect(QStringLiteral("Invalid yardage - enter a value greater than 99"));
        Enter(s.get(), "txtAllowedLevelAtUnder1", "50");
        Enter(s.get(), "txtAllowedLevelAtUnder1", "150");
        Enter(s.get(), "txtAllowedLevelPoints1", "1");
        // The second TD type on this screen is stored as distance type 3, which is what
        // SetTdDistance uses below.
        Click(s.get(), "optTdType1"); // punt return: type 3
        Enter(s.get(), "txtTdPoints0", "4");
        Enter(s.get(), "txtBlockedKick", "2");
        Enter(s.get(), "txtTwoPoint1", "2");
        Click(s.get(), "cmdOK");
        QVERIFY(s->isHidden());
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));

        LeagueOptions expected = f.before;
        ScoringRules& r = expected.Scoring;
        r.SpecialTeamsLevels[std::size_t(ScoringRules::SpecialTeamsIndex(0, 0, 0))] = 99;
        r.SpecialTeamsLevels[std::size_t(ScoringRules::SpecialTeamsIndex(0, 1, 0))] = 150;
        r.SpecialTeamsLevels[std::size_t(ScoringRules::SpecialTeamsIndex(1, 1, 0))] = 1;
        r.SetTdDistance(1, 0, 3, TdSpecialTeams, 4);
        r.SpecialTeamsBlockedKickPoints = 2;
        r.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(1, 6))] = 2;
        QVERIFY(f.Stored() == expected);
    }

    // Kicker count tables end at 999 and made-distance tables at 110. A refused threshold keeps
    // its old value, keeps focus and shows the level help text. A missed distance above 110 is
    // refused.
    void kickerTablesEndAt110And999() {
        Fixture f;
        QVERIFY(f.ok);
        auto s = f.Open<KickerScoringScreen>();
        QCOMPARE(s->windowTitle(), QStringLiteral("Kicker Scoring (Test League)"));
        QCOMPARE(Text(s.get(), "txtCountAtUnder0"), QStringLiteral("999"));
        Enter(s.get(), "txtCountAtUnder0", "2");
        QCOMPARE(Text(s.get(), "txtCountAtUnder1"), QStringLiteral("999"));
        // Focus checks only mean something in the active window, so the screen is activated and
        // awaited before the refusal.
        QApplication::setActiveWindow(s.get());
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        f.t.prompter.Expect(QStringLiteral("Invalid range - please enter again."));
        Enter(s.get(), "txtCountAtUnder1", "2");
        QCOMPARE(Text(s.get(), "txtCountAtUnder1"), QStringLiteral("999"));
        // QTRY_VERIFY waits, because focus may return to the field only after the prompt's
        // handling has finished.
        QTRY_VERIFY(Field(s.get(), "txtCountAtUnder1")->hasFocus()); // the focus stays
        QCOMPARE(s->HelpLine()->text(),
                 QStringLiteral("Enter the value at or under which this level scores."));
        Enter(s.get(), "txtCountPoints1", "3");
        Enter(s.get(), "txtMadeAtUnder0", "39");
        Enter(s.get(), "txtMadePoints1", "5");
        f.t.prompter.Expect(QStringLiteral("Invalid distance - please enter again."));
        // 111 is past the 110 end, so the missed table stays as stored and does not appear in
        // `expected`.
        Enter(s.get(), "txtMissedAtUnder0", "111");
        Enter(s.get(), "txtMissedExtraPoint", "1");
        Click(s.get(), "cmdOK");
        QVERIFY(s->isHidden());
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));

        LeagueOptions expected = f.before;
        ScoringRules& r = expected.Scoring;
        // Level 0 keeps 0 points and gets threshold 2; level 1 keeps 999 and gets 3 points.
        SetTd(r, 2, TdKicker, {{2, 0}, {999, 3}}, false);
        SetTd(r, 0, TdKicker, {{39, 3}, {110, 5}}, false);
        r.MissedExtraPointPoints = 1;
        QVERIFY(f.Stored() == expected);
    }

    // In EnterKeyMode 1, Return in a field presses OK once the value is accepted. A refused
    // threshold stops that press, so nothing is saved until a valid Return.
    void enterPressesOkButNotPastARefusedThreshold() {
        Fixture f;
        QVERIFY(f.ok);
        f.t.session().Settings.EnterKeyMode = 1;
        auto s = f.Open<KickerScoringScreen>();
        // Typed without Return, the extra point is saved only because the later OK takes every
        // field.
        TypeInto(Field(s.get(), "txtExtraPoint"), QStringLiteral("2"));
        f.t.prompter.Expect(QStringLiteral("Invalid distance - please enter again."));
        Enter(s.get(), "txtMissedAtUnder0", "120");
        QVERIFY(s->isVisible());
        QVERIFY(f.Stored() == f.before);
        Enter(s.get(), "txtMadeAtUnder0", "40");
        QVERIFY(s->isHidden());
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));
        LeagueOptions expected = f.before;
        expected.Scoring.ExtraPointPoints = 2;
        SetTd(expected.Scoring, 0, TdKicker, {{40, 3}, {110, 0}}, false);
        QVERIFY(f.Stored() == expected);
    }

    // RunNewLeague shows a screen modally and reports whether it was accepted. OK returns true
    // even with nothing changed; Cancel returns false.
    void newLeagueModeRunsModallyAndSavesAtOnce() {
        Fixture f;
        QVERIFY(f.ok);
        // The zero-delay timer runs inside the modal loop and answers the screen, since
        // RunNewLeague blocks until the screen closes.
        QTimer::singleShot(0, [] {
            QWidget* screen = QApplication::activeModalWidget();
            QVERIFY(screen && screen->objectName() == QStringLiteral("frmDefenseTeam"));
            Click(screen, "cmdOK"); // ready to be saved unchanged
        });
        QVERIFY(TeamDefenseScoringScreen::RunNewLeague(f.t.session(), f.league, &f.main));
        // Accepted unchanged, the stored options still equal `before`.
        QVERIFY(f.Stored() == f.before);

        QTimer::singleShot(0, [] {
            QWidget* screen = QApplication::activeModalWidget();
            QVERIFY(screen && screen->objectName() == QStringLiteral("frmKicking"));
            Click(screen, "cmdCancel");
        });
        // Nothing was changed, so Cancel closes the kicker screen and the call reports false.
        QVERIFY(!KickerScoringScreen::RunNewLeague(f.t.session(), f.league));
        QVERIFY2(f.Problems().isEmpty(), qPrintable(f.Problems()));
    }
};

KVL_SCREEN_TEST(ScoringScreensTest);

} // namespace kvl::test

#include "scoring_screens_test.moc"
