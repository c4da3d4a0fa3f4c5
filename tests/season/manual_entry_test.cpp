/*
 * Exercises ManualStatsEntry on the fixture league. The tests cover which roster players it lists
 * for a fantasy team or an NFL team, and with which mark. They check how starter and reserve
 * points add up, and how extra points are shown, edited and written back to the right slots. They
 * also check the messages Begin raises and what closing writes. Each test builds an entry, calls
 * Begin first, then reads or edits and ends with Accept or Close; ManualClosingTest adds a second
 * league folder to check the statistics mark beyond the open league.
 */
#include "season/manual_entry.h"

#include "season/manual_entry_fixture.h"

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

class ManualEntryTest : public ::testing::Test, public ManualEntryFixture {
protected:
    // ASSERT inside SetUp ends the test at once when the fixture cannot be built.
    void SetUp() override { ASSERT_TRUE(ManualEntryFixture::SetUp()); }

    // Joins each row's mark and trimmed name as "mark|name", so one list comparison checks order
    // and marks together.
    QStringList Names(const std::vector<ManualRow>& rows) {
        QStringList names;
        for (const ManualRow& row : rows) {
            names << row.Mark + u'|' + row.PlayerName.trimmed();
        }
        return names;
    }

    // The sheet entry of team `team`'s slot `slot`.
    int SheetIndex(const ManualStatsEntry& entry, int team, int slot) {
        // A linear scan; -1 means the sheet has no entry for that team and slot.
        for (std::size_t i = 0; i < entry.Sheet().size(); ++i) {
            if (entry.Sheet()[i].Team == team && entry.Sheet()[i].Slot == slot) {
                return int(i);
            }
        }
        return -1;
    }

    // Reads the slot back from the team file, so it shows what Accept actually stored.
    int16_t StoredExtra(int team, int slot) {
        TeamRecord record;
        EXPECT_TRUE(league.GetRecord(team, record));
        return record.Rosters[Week - 1][std::size_t(slot - 1)].ExtraPoints;
    }
};

TEST_F(ManualEntryTest, FantasyTeamRowsGroupByMarkThenPositionThenNameAndSumStartersAndReserves) {
    ASSERT_TRUE(Roster(1, 1, 14, "1", 4));  // reserve WR
    ASSERT_TRUE(Roster(1, 2, 12, "I", 50)); // injured LB
    ASSERT_TRUE(Roster(1, 3, 5, "S", 7));   // starter WR
    ASSERT_TRUE(Roster(1, 4, 7, "S", 10));  // starter QB
    ASSERT_TRUE(Roster(1, 5, 4, " ", 20));  // benched RB
    ASSERT_TRUE(Roster(1, 6, 10, "R", 2));  // reserve K
    ASSERT_TRUE(Roster(1, 7, 9, "S", 1));   // starter TE
    ASSERT_TRUE(Roster(1, 8, 3, "S", 100)); // starter QB, sorted by name before Cousins
    ASSERT_TRUE(Roster(2, 1, 6, "S", 30));
    ManualStatsEntry entry(ts.session(), league, players);
    ASSERT_TRUE(entry.Begin());
    // Starters (s) come first, then reserves (r) whether numbered or lettered R, then the benched,
    // then the injured; quarterbacks precede receivers and tight ends, and the two quarterbacks go
    // by name.
    EXPECT_EQ(
        Names(entry.FantasyTeamRows(1)),
        (QStringList{"s|Allen,Josh", "s|Cousins,Kirk", "s|Jefferson,Justin", "s|Hockenson,T.J.",
                     "r|Addison,Jordan", "r|Joseph,Greg", " |Cook,Dalvin", "I|Kendricks,Eric"}));
    // No statistics: each player scores his extra points alone.
    EXPECT_EQ(entry.StarterPoints(1), 118);
    // Starters give 7 + 10 + 1 + 100 = 118 and reserves 4 + 2 = 6; the benched 20 and injured 50
    // fall in neither sum, and team 2's one starter gives 30.
    EXPECT_EQ(entry.ReservePoints(1), 6);
    EXPECT_EQ(entry.StarterPoints(2), 30);
    EXPECT_EQ(entry.ReservePoints(2), 0);
    EXPECT_EQ(entry.FrameCaption(), QStringLiteral("Stats for Week # 3-") + NflWeekLabel(3));
    // No message was scripted, so an empty failure list shows Begin raised none.
    EXPECT_TRUE(ts.prompter.Failures().isEmpty());
}

TEST_F(ManualEntryTest, TheSecondLineupCountsOnlyInADoubleHeaderWeekWithoutTheSameLineup) {
    // Cousins is benched in game 1 and starts game 2; Cook is reserve 1 in game 1 and starts game
    // 2.
    ASSERT_TRUE(Roster(1, 1, 7, " ", 0, "S"));
    ASSERT_TRUE(Roster(1, 2, 4, "1", 0, "S"));
    struct Case {
        bool DoubleHeaders;
        bool SameLineup;
        QStringList Expected;
    } cases[] = {
        {true, false, {"s|Cousins,Kirk", "r|Cook,Dalvin"}},
        {true, true, {"r|Cook,Dalvin", " |Cousins,Kirk"}},
        {false, false, {"r|Cook,Dalvin", " |Cousins,Kirk"}},
    };
    // Only the first case counts the second lineup, making Cousins a starter while Cook keeps his
    // reserve mark; with the same lineup, or without double headers, the game-2 column is ignored
    // and Cousins shows benched.
    for (const Case& c : cases) {
        ASSERT_TRUE(Options([&](LeagueOptions& o) {
            // League flags are stored as -1 for on and 0 for off.
            o.DoubleHeaders = c.DoubleHeaders ? -1 : 0;
            o.SameLineup = c.SameLineup ? -1 : 0;
            // Fourteen regular weeks keep week 3 a regular week.
            o.RegularWeeks = 14;
        }));
        // The schedule is set the same way in every case, so only the two options differ.
        league.Schedule.SetMatchup(2, Week, 1, 2);
        ManualStatsEntry entry(ts.session(), league, players);
        ASSERT_TRUE(entry.Begin());
        EXPECT_EQ(Names(entry.FantasyTeamRows(1)), c.Expected) << c.DoubleHeaders << c.SameLineup;
    }
}

TEST_F(ManualEntryTest, NflTeamRowsFollowTheUnitOptionsAndTheLastTeamDecidesTheMark) {
    ASSERT_TRUE(Roster(1, 1, 5, "S"));
    ASSERT_TRUE(Roster(3, 1, 5, "2")); // the later team decides: reserve
    ASSERT_TRUE(Roster(2, 1, 4, " "));
    ASSERT_TRUE(Roster(2, 2, 12, "I"));
    ASSERT_TRUE(Roster(4, 1, 10, "S"));
    // Rows are asked for by the NFL team's number, not its code.
    const int min = FindNflTeam(QStringLiteral("MIN"));
    struct Case {
        const char* Label;
        std::function<void(LeagueOptions&)> Change;
        QStringList Expected;
    } cases[] = {
        {"individuals",
         [](LeagueOptions&) {},
         {"s|Joseph,Greg", "r|Jefferson,Justin", "I|Kendricks,Eric", "*|Cook,Dalvin",
          " |Addison,Jordan", " |Cousins,Kirk", " |Defense - MIN", " |Hockenson,T.J."}},
        {"units and special teams",
         [](LeagueOptions& o) {
             o.TeamQB = -1;
             o.TeamWR = QStringLiteral("Y");
             o.TeamKicker = -1;
             o.SpecialTeamsSeparate = -1;
         },
         {"I|Kendricks,Eric", "*|Cook,Dalvin", " |Defense - MIN", " |QB Team - MIN",
          " |Special Teams - MIN", " |WR Team - MIN"}},
        {"fantasy players only",
         [](LeagueOptions& o) {
             o.FantasyPlayersOnly = -1;
             o.TeamRB = QStringLiteral("Y");
         },
         {"s|Joseph,Greg", "r|Jefferson,Justin", "I|Kendricks,Eric"}},
    };
    // Rostered players come first as starter, reserve, injured, then '*' for Cook, who is on a
    // roster but benched; unrostered players follow by name with a blank mark. In the units case
    // the individual quarterback, receivers, kicker and tight end drop out and the QB, WR and
    // special-teams units appear; fantasy players only drops both Cook and the unrostered.
    for (const Case& c : cases) {
        // Every option a case may touch is reset first, so no case inherits the previous one's
        // settings.
        ASSERT_TRUE(Options([](LeagueOptions& o) {
            o.TeamQB = 0;
            o.TeamKicker = 0;
            o.TeamRB = QStringLiteral("N");
            o.TeamWR = QStringLiteral("N");
            o.SpecialTeamsSeparate = 0;
            o.FantasyPlayersOnly = 0;
        }));
        ASSERT_TRUE(Options(c.Change));
        ManualStatsEntry entry(ts.session(), league, players);
        ASSERT_TRUE(entry.Begin());
        EXPECT_EQ(Names(entry.NflTeamRows(min)), c.Expected) << c.Label;
    }
}

TEST_F(ManualEntryTest, ExtraPointsOfAPlayerOnTwoTeamsGoToTheSelectedSlotOrToEverySlot) {
    // Jefferson is on team 1 slot 4 with 1 extra point and on team 3 slot 9 with 2.
    ASSERT_TRUE(Roster(1, 4, 5, "S", 1));
    ASSERT_TRUE(Roster(3, 9, 5, "S", 2));
    {
        ManualStatsEntry entry(ts.session(), league, players);
        ASSERT_TRUE(entry.Begin());
        const int third = SheetIndex(entry, 3, 9);
        ASSERT_TRUE(entry.ShowPlayer(RecordKeyText(5), third));
        EXPECT_EQ(entry.ShownExtraPoints(), 2);
        entry.SetExtraPoints(9);
        // With no statistics the shown points equal the 9 just set, and only team 3's starter
        // total follows it.
        EXPECT_EQ(entry.ShownPoints(), 9);
        EXPECT_EQ(entry.StarterPoints(3), 9);
        EXPECT_EQ(entry.StarterPoints(1), 1);
        EXPECT_TRUE(entry.HasUnsavedChanges());
        ASSERT_TRUE(entry.Accept());
    }
    EXPECT_EQ(StoredExtra(1, 4), 1);
    EXPECT_EQ(StoredExtra(3, 9), 9);
    EXPECT_TRUE(ts.session().DataChanged);
    {
        ManualStatsEntry entry(ts.session(), league, players);
        ASSERT_TRUE(entry.Begin());
        // Index -1 picks no sheet entry, so the edit reaches every slot holding him.
        ASSERT_TRUE(entry.ShowPlayer(RecordKeyText(5), -1));
        // The first team holding him shows his value.
        EXPECT_EQ(entry.ShownExtraPoints(), 1);
        entry.SetExtraPoints(-4);
        ASSERT_TRUE(entry.Accept());
    }
    EXPECT_EQ(StoredExtra(1, 4), -4);
    EXPECT_EQ(StoredExtra(3, 9), -4);
    // A player nobody holds has no extra points to give.
    ManualStatsEntry entry(ts.session(), league, players);
    ASSERT_TRUE(entry.Begin());
    // Addison is on no roster, so no slot can take extra points.
    ASSERT_TRUE(entry.ShowPlayer(RecordKeyText(14), -1));
    EXPECT_FALSE(entry.ExtraPointsEditable());
    EXPECT_EQ(entry.ShownExtraPoints(), 0);
}

TEST_F(ManualEntryTest, ExtraPointsGoBackToTheirOwnSlotsAfterAPlayerTheFileNoLongerHas) {
    ASSERT_TRUE(Roster(2, 1, 4, "S", 3));
    // Key 77 has no player record, so this slot cannot appear on the sheet.
    ASSERT_TRUE(Roster(2, 2, 77, "S", 8)); // no record 77
    ASSERT_TRUE(Roster(2, 3, 5, "S", 5));
    ASSERT_TRUE(Roster(2, 4, 7, "S", 6));
    ts.prompter.Expect(QStringLiteral("Warning! 1 or more players for Team # 2 are no longer "
                                      "present in the NFL Player file! Check this team's roster "
                                      "and make any necessary corrections."));
    ManualStatsEntry entry(ts.session(), league, players);
    ASSERT_TRUE(entry.Begin());
    // The warning carries the information icon, and Begin still succeeds.
    EXPECT_EQ(ts.prompter.Messages().value(0).Icon, MessageIcon::Information);
    EXPECT_EQ(entry.Sheet().size(), 3u);
    ASSERT_TRUE(entry.ShowPlayer(RecordKeyText(5), SheetIndex(entry, 2, 3)));
    entry.SetExtraPoints(11);
    ASSERT_TRUE(entry.Accept());
    // Each slot keeps its own value, the unlisted slot 2 included, and the 11 lands in slot 3: a
    // missing row does not shift which slot an edit is written to.
    EXPECT_EQ(StoredExtra(2, 1), 3);
    EXPECT_EQ(StoredExtra(2, 2), 8);
    EXPECT_EQ(StoredExtra(2, 3), 11);
    EXPECT_EQ(StoredExtra(2, 4), 6);
    EXPECT_TRUE(ts.prompter.Failures().isEmpty());
}

TEST_F(ManualEntryTest, EmptyRostersCloseTheEntryWithTheMessage) {
    ts.prompter.Expect(QString::fromLatin1(NoFantasyRostersMessage));
    ManualStatsEntry entry(ts.session(), league, players);
    // Begin fails when no fantasy team has a player and shows the message with an error icon.
    EXPECT_FALSE(entry.Begin());
    EXPECT_EQ(ts.prompter.Messages().value(0).Icon, MessageIcon::Error);
    entry.Close();
    // Close after a failed Begin leaves the player index not suspended.
    EXPECT_FALSE(players.SuspendIndex);
    EXPECT_TRUE(ts.prompter.Failures().isEmpty());
}

class ManualClosingTest : public ManualEntryTest {
protected:
    void SetUp() override {
        ManualEntryTest::SetUp();
        // A second league that only the statistics mark touches.
        const QString folder = QStringLiteral("DATA002");
        ASSERT_TRUE(QDir(ts.Folder()).mkpath(folder));
        ASSERT_TRUE(CreateTeamFile(ts.Folder(), folder, ts.errors));
        // Team 1 starts Cook with 2 extra points, and the stats mark starts cleared.
        ASSERT_TRUE(Roster(1, 1, 4, "S", 2));
        ASSERT_TRUE(Options([](LeagueOptions& o) {
            o.StatsEntryView = 1;
            o.CurrentWeekStats = 0;
        }));
    }

    int16_t Mark(const QString& folder) {
        const std::optional<LeagueOptions> options =
            ReadLeagueOptionsAt(LeagueFolderPath(ts.session(), folder), ts.errors);
        // Unreadable options give 99, which matches neither 0 nor -1.
        return options ? options->CurrentWeekStats : int16_t(99);
    }
};

TEST_F(ManualClosingTest, EveryLeagueIsMarkedOnlyAfterAPlayerWasWritten) {
    {
        ManualStatsEntry entry(ts.session(), league, players);
        ASSERT_TRUE(entry.Begin());
        // Begin suspends the player index until the entry ends.
        EXPECT_TRUE(players.SuspendIndex);
        ASSERT_TRUE(entry.ShowPlayer(RecordKeyText(4), 0));
        league.Options.StatsEntryView = 0; // the screen switched views
        ASSERT_TRUE(entry.Accept());
        EXPECT_FALSE(entry.PlayerWritten());
    }
    // With no player written neither league is marked, the view setting changed during the entry
    // is back at 1, and the index is no longer suspended.
    EXPECT_EQ(Mark(QStringLiteral("DATA001")), 0);
    EXPECT_EQ(Mark(QStringLiteral("DATA002")), 0);
    EXPECT_EQ(league.Options.StatsEntryView, 1);
    EXPECT_FALSE(players.SuspendIndex);

    ManualStatsEntry entry(ts.session(), league, players);
    ASSERT_TRUE(entry.Begin());
    ASSERT_TRUE(entry.ShowPlayer(RecordKeyText(4), 0));
    // A direct edit of the shown week needs MarkShownChanged so the entry knows the player must be
    // written.
    entry.ShownWeek().Stat(6) = -5;
    entry.MarkShownChanged();
    // Moving to another player writes the one shown before.
    ASSERT_TRUE(entry.ShowPlayer(RecordKeyText(5), -1));
    EXPECT_TRUE(entry.PlayerWritten());
    // The player is written at once, but the leagues are marked only at Close.
    EXPECT_EQ(Mark(QStringLiteral("DATA002")), 0);
    entry.Close();
    EXPECT_EQ(Mark(QStringLiteral("DATA001")), -1);
    EXPECT_EQ(Mark(QStringLiteral("DATA002")), -1);
    EXPECT_EQ(league.Options.CurrentWeekStats, -1);
    const PlayerRecord stored = Player(4);
    // Only week 3 of the stored player changed: stat 6 is -5, the week is flagged as played, and
    // week 2 still equals a default WeekStats.
    EXPECT_EQ(stored.Week(Week).Stat(6), -5);
    EXPECT_EQ(stored.Week(Week).Played, -1);
    EXPECT_EQ(stored.Week(Week - 1), WeekStats{});
}

TEST_F(ManualClosingTest, QuickScoreWritesMiscAndNoTeamRecord) {
    ts.session().Settings.QuickScore = true;
    // Keeps the leading bytes of the team file to compare after the entry.
    const QByteArray before = [&] {
        QFile file(league.FolderPath() + QStringLiteral("/KVLTEAM.DAT"));
        return file.open(QIODevice::ReadOnly) ? file.read(16 * TeamFileRecordLength) : QByteArray();
    }();
    {
        ManualStatsEntry entry(ts.session(), league, players);
        ASSERT_TRUE(entry.Begin());
        ASSERT_TRUE(entry.ShowPlayer(RecordKeyText(4), 0));
        entry.ShownWeek().Misc = 17;
        entry.MarkShownChanged();
        entry.SetExtraPoints(5);
        // Shown points add the 17 misc points and the 5 extra points: 22.
        EXPECT_EQ(entry.ShownPoints(), 22);
        ASSERT_TRUE(entry.Accept());
        // After Accept the starter total is the 17 misc points alone, and the team file bytes
        // below match the saved ones, so the extra-point edit is not stored.
        EXPECT_EQ(entry.StarterPoints(1), 17);
    }
    QFile file(league.FolderPath() + QStringLiteral("/KVLTEAM.DAT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(16 * TeamFileRecordLength), before);
    EXPECT_EQ(Player(4).Week(Week).Misc, 17);
    EXPECT_EQ(Mark(QStringLiteral("DATA002")), -1);
}

TEST_F(ManualEntryTest, AfterTheSeasonTheLastWeekIsEdited) {
    ASSERT_TRUE(Options([](LeagueOptions& o) {
        // A current week past the season makes the entry work on the last league week.
        o.CurrentWeek = 99;
        o.StartWeekOffset = 2;
    }));
    TeamRecord record;
    ASSERT_TRUE(league.GetRecord(1, record));
    // Only the last stored roster week holds a player, so the single sheet entry comes from there.
    record.Rosters[LeagueWeeks - 1][0].RecordKey = RecordKeyText(4);
    ASSERT_TRUE(league.PutRecord(1, record));
    ManualStatsEntry entry(ts.session(), league, players);
    ASSERT_TRUE(entry.Begin());
    EXPECT_EQ(entry.LeagueWeek(), 21);
    EXPECT_EQ(entry.NflWeek(), 21);
    EXPECT_EQ(entry.Sheet().size(), 1u);
}

TEST_F(ManualEntryTest, TheBreakdownStartsWithItsHeadingAndRule) {
    ASSERT_TRUE(Roster(1, 1, 4, "S", 3));
    ManualStatsEntry entry(ts.session(), league, players);
    ASSERT_TRUE(entry.Begin());
    ASSERT_TRUE(entry.ShowPlayer(RecordKeyText(4), 0));
    const QStringList lines = entry.Breakdown();
    ASSERT_GE(lines.size(), 3);
    // The heading is 25 characters, 12 spaces and "Points": 43 wide, the same as the rule below
    // it.
    EXPECT_EQ(lines[0], QStringLiteral("** Scoring Description **            Points"));
    EXPECT_EQ(lines[1], QString(43, u'='));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Misc Points This League")))
        << lines[2].toStdString();
}

} // namespace
} // namespace kvl::test
