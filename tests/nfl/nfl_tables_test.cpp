/*
 * Tests the static NFL tables: team codes and names, week labels, the opponent grid, bye-week
 * settings and their text, away-game marks, name swapping, the preliminary-results check, and the
 * scans of the team and week schedule files. The tables are checked against each other. Every grid
 * cell must name a team in the team table, each pairing must be mirrored, and the shipped schedule
 * files must agree with the grid. Most tests are plain function calls. Only the preliminary test
 * opens a player file through a test session.
 */
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/text_codec.h"
#include "support/test_session.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kvl {
namespace {

// Resolves a shipped resource relative to the test data folder, which is fixed at build time by
// KVL_TEST_DATA.
QString ResourcePath(const char* name) {
    return QStringLiteral(KVL_TEST_DATA "/../resources/") + QLatin1String(name);
}

// Team indexes run from 0 to 32, and 32 is the free-agent entry "FA ". Codes are three characters,
// blank-padded. Lookup ignores trailing blanks, so "GB" and "GB   " both give 11. A four-letter
// code such as "ARIZ" gives -1.
TEST(NflTables, TeamTableAndLookups) {
    EXPECT_EQ(NflTeamTable(11), "GB  - Green Bay Packers       ");
    EXPECT_EQ(NflTeamCode(11), "GB ");
    EXPECT_EQ(NflTeamName(31), "Washington Commanders");
    EXPECT_EQ(NflTeamCode(32), "FA ");
    // Index 33 is past the table, so the code comes back empty instead of reading out of bounds.
    EXPECT_EQ(NflTeamCode(33), "");
    EXPECT_EQ(FindNflTeam("GB"), 11);
    EXPECT_EQ(FindNflTeam("GB "), 11);
    EXPECT_EQ(FindNflTeam("FA "), 32);
    EXPECT_EQ(FindNflTeam("XYZ"), -1);
    EXPECT_EQ(FindNflTeam("ARIZ"), -1);
    EXPECT_EQ(FindNflTeam("GB   "), 11);
    // Each of these differs from a real code only in case, padding side or character set. Together
    // they pin matching as exact once trailing blanks are dropped.
    for (const QString& code : {QString(), QStringLiteral("gb"), QStringLiteral(" GB"),
                                QStringLiteral("G\u0100B"), QStringLiteral("GB\u00A0")}) {
        EXPECT_EQ(FindNflTeam(code), -1) << code.toStdString();
    }
    // A round trip through every entry, both padded and trimmed, shows that no two teams share a
    // code.
    for (int team = 0; team < NflTeamEntries; ++team) {
        EXPECT_EQ(FindNflTeam(NflTeamCode(team)), team);
        EXPECT_EQ(FindNflTeam(NflTeamCode(team).trimmed()), team);
    }
    EXPECT_EQ(NflWeekLabel(9), "Nov. 6th");
    EXPECT_EQ(NflWeekLabel(21), "Jan. 29th");
    // Weeks outside 1..21 give an empty label and a three-blank opponent, rather than indexing
    // past the tables.
    for (int week : {0, -1, 22, 99}) {
        EXPECT_EQ(NflWeekLabel(week), "") << week;
        EXPECT_EQ(NflOpponent(0, week), "   ");
    }
    EXPECT_EQ(NflLateGameTeam(4), "SF ");
    EXPECT_EQ(NflLateGameTeam(19), "");
    // Team 32 (free agents) and team -1 have no grid row, so both read as blanks.
    EXPECT_EQ(NflOpponent(32, 1), "   ");
    EXPECT_EQ(NflOpponent(-1, 1), "   ");
    // The second argument is an offset added to the league week: league week 7 with offset 2 is
    // NFL week 9, and 20 with 3 is 21.
    EXPECT_EQ(NflWeekOfLeagueWeek(7, 2), 9);
    EXPECT_EQ(NflWeekOfLeagueWeek(20, 3), 21);
}

// Every pairing names the team back, exactly one side plays away, each team
// has one bye and it falls in its default bye week, and the given rows stand.
TEST(NflTables, OpponentGridIsConsistent) {
    // Each grid row is 18 four-character cells, so a row is 72 characters. A trailing "*" marks an
    // away game, as in "LV *" for row 0, week 2.
    EXPECT_TRUE(ValidateScheduleGrid(NflScheduleGridText()).isEmpty());
    EXPECT_EQ(NflScheduleGridText().left(72),
              "KC  LV *LAR CAR*PHI SEA*NO  MIN*SEA LAR*SF  LAC BYE NE  DEN*TB  ATL*SF *");
    EXPECT_EQ(NflScheduleGridText().mid(72, 72),
              "NO  LAR*SEA*CLE TB *SF  CIN*CAR LAC CAR*CHI WAS*PIT BYE NO *BAL*ARI TB  ");
    // The default setting supplies each team's expected bye week. Every BYE cell found in the grid
    // must fall in that week.
    const ByeWeeks byes = ReadByeWeekSetting(DefaultByeWeekSetting);
    for (int team = 0; team < NflTeamCount; ++team) {
        int byeCount = 0;
        for (int week = 1; week <= NflScheduleWeeks; ++week) {
            const QString cell = NflOpponent(team, week);
            if (cell == u"BYE") {
                ++byeCount;
                EXPECT_EQ(week, byes.Week[team]) << team;
                continue;
            }
            const int opponent = FindNflTeam(cell);
            ASSERT_GE(opponent, 0) << team << ' ' << week;
            ASSERT_LT(opponent, NflTeamCount);
            // Symmetry check: the opponent's row for the same week must name this team back.
            EXPECT_EQ(NflOpponent(opponent, week), NflTeamCode(team)) << team << ' ' << week;
            // The two away marks must differ, so exactly one side of each game is the away team.
            EXPECT_NE(NflAwayMark(team, week), NflAwayMark(opponent, week));
        }
        EXPECT_EQ(byeCount, 1) << team;
    }
    // Each week's late-game team must actually play that week, not sit on a bye.
    for (int week = 1; week <= NflScheduleWeeks; ++week) {
        EXPECT_NE(NflOpponent(FindNflTeam(NflLateGameTeam(week)), week), "BYE") << week;
    }
    // Replacing only the first cell with an unknown code yields exactly one message, and that
    // message names the code.
    const QString bad = QString("XXX ") + NflScheduleGridText().mid(4);
    EXPECT_EQ(ValidateScheduleGrid(bad), QStringList{"Invalid NFL team in schedule! XXX"});
}

// The setting text holds a two-character, right-aligned week per team entry. 33 entries make 66
// characters, and entry 32 (free agents) stays 0.
TEST(NflTables, ByeWeekSettingReadsAndWrites) {
    const ByeWeeks byes = ReadByeWeekSetting(DefaultByeWeekSetting);
    EXPECT_EQ(byes.Week[0], 13);
    EXPECT_EQ(byes.Week[3], 7);
    EXPECT_EQ(byes.Week[32], 0);
    EXPECT_EQ(ByeWeekSettingText(byes),
              "131410 7131410 9 9 9 614 61411 8 8 7 611 71014 910 7 911 911 614 0");
    ByeWeeks some;
    some.Week[0] = 9;
    some.Week[1] = 14;
    // Unset entries are written as " 0", so teams 0 and 1 followed by team 2 give " 914 0".
    EXPECT_EQ(ByeWeekSettingText(some).left(6), " 914 0");
    EXPECT_EQ(ByeWeekSettingText(some).size(), 66);

    // The text is read two characters per team: "25", "-3", " 7", "x9", "  ". Only " 7" survives.
    // The rest, and every entry past the text, read as 0.
    const ByeWeeks odd = ReadByeWeekSetting("25-3 7x9  ");
    EXPECT_EQ(odd.Week[0], 0); // above 21
    EXPECT_EQ(odd.Week[1], 0); // negative
    EXPECT_EQ(odd.Week[2], 7);
    EXPECT_EQ(odd.Week[3], 0); // no leading number
    EXPECT_EQ(odd.Week[4], 0); // blanks
    EXPECT_EQ(odd.Week[32], 0);
    EXPECT_EQ(ReadByeWeekSetting("").Week[5], 0);
}

// A match needs league week plus offset to equal the team's bye: for DAL (bye 9), league week 7
// with offset 2 matches.
TEST(NflTables, ByeWeekHelpers) {
    ByeWeeks byes;
    byes.Week[FindNflTeam("DAL")] = 9;
    byes.Week[FindNflTeam("GB")] = 9;
    byes.Week[FindNflTeam("NE")] = 10;
    EXPECT_TRUE(IsPlayerOnByeWeek(byes, "DAL", 7, 2));
    EXPECT_FALSE(IsPlayerOnByeWeek(byes, "DAL", 8, 2));
    EXPECT_FALSE(IsPlayerOnByeWeek(byes, "FA ", 9, 0));
    EXPECT_FALSE(IsPlayerOnByeWeek(byes, "ARI", 0, 0)); // bye 0 never matches
    // League week 22 is rejected even though 22 - 13 lands on DAL's bye week 9.
    EXPECT_FALSE(IsPlayerOnByeWeek(byes, "DAL", 22, -13));
    // The number shown is the bye week minus the offset, but the label is the NFL week's own. So
    // with offset 2, DAL's week 9 shows " 7-Nov. 6th".
    EXPECT_EQ(ByeWeekText(byes, "DAL", 0), " 9-Nov. 6th");
    EXPECT_EQ(ByeWeekText(byes, "DAL", 2), " 7-Nov. 6th");
    // Free agents get two blanks instead of a week.
    EXPECT_EQ(ByeWeekText(byes, "FA ", 0), "  ");
    EXPECT_EQ(ByeWeekText(byes, "ARI", 0), " 0-"); // no bye set: no label to read

    // The footer lists the teams on a bye in the given week and in the week after. The first line
    // is marked " *" and the second "**".
    EXPECT_EQ(ByeWeekFooterLines(byes, 9, 0),
              (QStringList{" *Teams on a bye this week (9-Nov. 6th) are: DAL, GB",
                           "**Teams on a bye next week (10-Nov. 13th) are: NE"}));
    // The single-string form starts with a newline and leaves out any line whose team list is
    // empty. Week 10 has NE, but week 11 has no teams here.
    EXPECT_EQ(ByeWeekFooter(byes, 10, 0), "\n *Teams on a bye this week (10-Nov. 13th) are: NE");
    // Weeks 1 and 30 have no teams on a bye, so no footer is produced.
    EXPECT_EQ(ByeWeekFooter(byes, 1, 0), "");
    EXPECT_EQ(ByeWeekFooter(byes, 30, 0), "");
}

TEST(NflTables, AwayGamesAndOpponentText) {
    // Row 0: week 2 "LV *", week 13 "BYE ", week 18 "SF *".
    EXPECT_EQ(DetermineAwayGame(0, 2), "at ");
    // Home games and byes get no prefix. Week 18 also returns empty despite its away mark.
    EXPECT_EQ(DetermineAwayGame(0, 1), "");
    EXPECT_EQ(DetermineAwayGame(0, 13), "");
    EXPECT_EQ(DetermineAwayGame(0, 18), "");
    // Row 40 is past the grid, so it gives an empty prefix.
    EXPECT_EQ(DetermineAwayGame(40, 2), "");
    EXPECT_EQ(NflOpponentText("ARI", 2), "NFL Opponent: at Las Vegas Raiders       ");
    EXPECT_EQ(NflOpponentText("ARI", 1), "NFL Opponent: Kansas City Chiefs      ");
    EXPECT_EQ(NflOpponentText("ARI", 13), "NFL Opponent: BYE");
    // Week 18 and the free-agent code both give no opponent text at all.
    EXPECT_EQ(NflOpponentText("ARI", 18), "");
    EXPECT_EQ(NflOpponentText("FA", 2), "");
}

// Swaps "Last,First" into "First Last" and trims blanks around both parts. Text with no comma
// comes back unchanged.
TEST(NflTables, SwapLastFirstNames) {
    EXPECT_EQ(SwapLastFirstNames("Smith,John"), "John Smith");
    EXPECT_EQ(SwapLastFirstNames("Doe,  Jane "), "Jane Doe");
    EXPECT_EQ(SwapLastFirstNames("Defense - DAL"), "Defense - DAL");
}

// Results stay preliminary while no player of the week's late-game team has scoring plays
// recorded. A stat on another team's player does not end it. The first-run prompt is expected
// because opening a fresh player file shows it.
TEST(NflTables, IsPreliminaryLooksAtTheLateTeamsPlayers) {
    test::TestSession ts;
    ts.prompter.Expect(
        "This appears to be the first time you are running the program. Make sure you review "
        "System Options and User Preferences (on the File menu) so you are aware of how the "
        "program can be customized.");
    PlayerFile players(ts.session());
    ASSERT_TRUE(players.OpenNFLFile());
    // Adds a cleared record with the given team and position, then returns the four-character
    // record key the file assigned.
    const auto add = [&](const char* team, const char* position) {
        ClearNFLORecord(players.Buffer);
        players.Buffer.NflTeam = Fixed(team, 3);
        players.Buffer.Position = Fixed(position, 2);
        EXPECT_EQ(players.PlayerAccess(AddPlayer), 0);
        return players.Buffer.RecordKey;
    };
    add("SEA", "DT");
    const QString qb = add("SEA", "QB");
    const QString other = add("ARI", "QB");
    // Week 1's last game is Seattle's.
    EXPECT_TRUE(IsPreliminary(players, 1, 0));
    // Reading by record key needs Key to hold one of the keys that add returned.
    players.Column = ColumnRecordKey;
    players.Key = other;
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    players.Buffer.Week(1).Stat(1) = 30;
    ASSERT_EQ(players.PlayerAccess(UpdatePlayer), 0);
    EXPECT_TRUE(IsPreliminary(players, 1, 0));
    players.Key = qb;
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    players.Buffer.Week(1).ScoringPlays = Fixed("T012", 40);
    ASSERT_EQ(players.PlayerAccess(UpdatePlayer), 0);
    players.Key = other;
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    EXPECT_FALSE(IsPreliminary(players, 1, 0));
    // IsPreliminary reads the file on its own, so the record the caller loaded into Buffer is
    // still there afterwards.
    EXPECT_EQ(players.Buffer.RecordKey, other); // the caller's buffer is left alone
    EXPECT_FALSE(IsPreliminary(players, 18, 0));
    EXPECT_FALSE(IsPreliminary(players, 0, 0));
}

TEST(NflTables, TeamScheduleScan) {
    // Headings are matched on their first ten characters against the name
    // in the team table, blank-padded: "LA Rams" alone is a heading, and the
    // Jets' heading is not the Giants'.
    const QStringList file = {
        "LA Chargers          2022 Schedule",
        "  1   Sep. 11th  LA Rams *",
        "",
        "LA Rams",
        "  1   Sep. 11th  at LA Chargers",
        "  2   Sep. 18th  BYE",
        "",
        "New York Jets        2022 Schedule",
        "  1   Sep. 11th  at New York Giants",
        "",
        "New York Giants      2022 Schedule",
        "",
        "Denver Broncos *     2022 Schedule",
        "  1   Sep. 11th  Dallas Cowboys",
        "",
        "(ALL GAMES SUBJECT TO CHANGE; * = SUNDAY NIGHT)",
        "Dallas Cowboys       2022 Schedule",
        "  1   Sep. 11th  at Denver Broncos",
    };
    // Any case whose section is missing, empty or out of reach yields this message as its only
    // line.
    const QString notFound = QString::fromLatin1(ScheduleNotFound);
    // ShowNote is expected exactly when a shown line carries a "*". A star on the heading itself,
    // as for DEN, does not count.
    const struct Case {
        const char* team;
        QStringList lines;
        QStringList shown;
        bool note;
    } cases[] = {
        {"LAC", file, {"  1   Sep. 11th  LA Rams *"}, true},
        {"LAR", file, {"  1   Sep. 11th  at LA Chargers", "  2   Sep. 18th  BYE"}, false},
        {"NYJ", file, {"  1   Sep. 11th  at New York Giants"}, false},
        // A heading with a blank line under it shows nothing.
        {"NYG", file, {notFound}, false},
        // The heading's own "*" is not a shown line.
        {"DEN", file, {"  1   Sep. 11th  Dallas Cowboys"}, false},
        // No heading is looked for past the "(ALL " line.
        {"DAL", file, {notFound}, false},
        {"ARI", file, {notFound}, false},
        // A section runs to the file's end when no blank line closes it.
        {"ARI", {"Arizona Cardinals", "  1   a *", "  2   b"}, {"  1   a *", "  2   b"}, true},
        {"ARI", {"Arizona Cardinals"}, {notFound}, false},
        {"ARI", {}, {notFound}, false},
    };
    // FindNflTeam turns each code into its table index before the scan, so an unknown code would
    // be passed as -1.
    for (const Case& c : cases) {
        const TeamSchedule schedule = TeamScheduleFor(c.lines, FindNflTeam(c.team));
        EXPECT_EQ(schedule.Lines, c.shown) << c.team;
        EXPECT_EQ(schedule.ShowNote, c.note) << c.team;
    }
}

// The schedule files shipped as resources must agree with the grid, week by week and team by team.
TEST(NflTables, ShippedScheduleFilesMatchTheGrid) {
    const QStringList lines = ReadTeamScheduleFile(ResourcePath(TeamScheduleFileName));
    ASSERT_FALSE(lines.isEmpty());
    for (int team = 0; team < NflTeamCount; ++team) {
        const TeamSchedule schedule = TeamScheduleFor(lines, team);
        ASSERT_EQ(schedule.Lines.size(), 19) << team; // a heading and 18 weeks
        for (int week = 1; week <= NflScheduleWeeks; ++week) {
            // Lines[0] is the heading, so Lines[week] is that week's line.
            const QString& line = schedule.Lines[week];
            const QString cell = NflOpponent(team, week);
            if (cell == u"BYE") {
                EXPECT_TRUE(line.endsWith("BYE")) << line.toStdString();
            } else {
                // A game line must hold "at " for an away game (nothing for home), followed by the
                // opponent's full name from the team table.
                EXPECT_TRUE(
                    line.contains(DetermineAwayGame(team, week) + NflTeamName(FindNflTeam(cell))))
                    << line.toStdString();
            }
        }
    }
    EXPECT_TRUE(TeamScheduleFor(lines, 0).ShowNote);
    // Team 32, the free agents, has no section in the file.
    EXPECT_EQ(TeamScheduleFor(lines, 32).Lines, QStringList{ScheduleNotFound});
    EXPECT_EQ(TeamScheduleFor({}, 0).Lines, QStringList{ScheduleNotFound});
    // A missing file reads as an empty list, not an error.
    EXPECT_TRUE(ReadTeamScheduleFile("/nonexistent/TEAMSCHD.TXT").isEmpty());

    // The week file gives one list of lines per week. The optional is empty when the file cannot
    // be read.
    const auto weeks = ReadWeekScheduleFile(ResourcePath(WeekScheduleFileName));
    ASSERT_TRUE(weeks.has_value());
    for (int week = 1; week <= NflScheduleWeeks; ++week) {
        const QStringList& w = (*weeks)[week - 1];
        ASSERT_FALSE(w.isEmpty());
        EXPECT_TRUE(w[0].startsWith(QStringLiteral("Week %1 ").arg(week)));
        int games = 0;
        for (const QString& line : w) {
            // Each game line holds " at ", so counting such lines counts the games played that
            // week.
            games += line.contains(" at ") ? 1 : 0;
        }
        int byes = 0;
        for (int team = 0; team < NflTeamCount; ++team) {
            byes += NflOpponent(team, week) == u"BYE" ? 1 : 0;
        }
        // Teams that are not on a bye pair off. For example, with 28 teams playing there must be
        // 14 games.
        EXPECT_EQ(games, (NflTeamCount - byes) / 2) << week;
    }
    EXPECT_FALSE(ReadWeekScheduleFile("/nonexistent/WEEKSCHD.TXT").has_value());
}

} // namespace
} // namespace kvl
