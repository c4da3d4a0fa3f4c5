/*
 * Tests the default-schedule reader and the schedule-editing helpers. ReadDefaultSchedule scans
 * text lines for a block headed by a team count and fills game 1 of a LeagueSchedule, addressed as
 * Matchups(game, week, slot), in pairs of slots. LoadDefaultSchedule wraps that reader with the
 * confirmations and warnings a session's prompter must show, in a fixed order. The editing tests
 * cover copying a week, placing and moving teams, clearing, captions and week counts. Scripted
 * prompters fail a test when the expected prompts are not all consumed.
 */
#include "program/session.h"
#include "season/league_schedule.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

#include <QFile>

#include <set>

namespace kvl {
namespace {

// Defaults give a league with no divisions and 14 regular weeks.
LeagueOptions Options(int teams, int divisions = 0, int regularWeeks = 14) {
    LeagueOptions o;
    o.NumberOfTeams = int16_t(teams);
    o.DivisionCount = int16_t(divisions);
    o.RegularWeeks = int16_t(regularWeeks);
    return o;
}

// Dropping a trailing '\r' after splitting on '\n' makes CRLF and LF files read alike.
QStringList ShippedSchedules() {
    QFile file(QStringLiteral(KVL_RESOURCE_DIR "/KVLSCHED.DAT"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        lines << QString::fromLatin1(line);
    }
    return lines;
}

// As the expectations show, each team has a three-character field. A field without "@" makes that
// team host the numbered team, filling the next free pair with visitor then host. In week 1 team
// 2's "01 " gives slots 1,2 = 1,2, and team 3's "04 " gives slots 3,4 = 4,3. The first blank line
// ends the block, so 3 weeks are reported.
TEST(DefaultSchedule, WeekLinesRecordTheHomeTeamsGames) {
    const QStringList lines{
        QStringLiteral("' some other text"),
        QStringLiteral("'   06 TEAMS"),
        QStringLiteral("'   04 TEAMS"),
        QStringLiteral("02@01 04 03@"), // teams 2 and 4 at home
        QStringLiteral("03 99 01@"),    // team 2's visitor is out of range; team 4 has no field
        QStringLiteral("04@03 02@01"),  // the last field lacks its blank: skipped
        QStringLiteral("   "),
        QStringLiteral("02@01 04 03@"), // after the end of the schedule
    };
    LeagueSchedule s;
    s.SetMatchup(1, 3, 3, 7); // a slot the file does not fill keeps its value
    // The 06 TEAMS header is passed over, and only the 04 TEAMS block is read for 4 teams.
    ASSERT_EQ(ReadDefaultSchedule(lines, 4, false, s), std::optional<int>(3));
    EXPECT_EQ(s.Matchups(1, 1, 1), 1);
    EXPECT_EQ(s.Matchups(1, 1, 2), 2);
    EXPECT_EQ(s.Matchups(1, 1, 3), 4); // team 4 visits team 3
    EXPECT_EQ(s.Matchups(1, 1, 4), 3);
    EXPECT_EQ(s.Matchups(1, 2, 1), 3);
    EXPECT_EQ(s.Matchups(1, 2, 2), 1);
    EXPECT_EQ(s.Matchups(1, 2, 3), 0);
    EXPECT_EQ(s.Matchups(1, 3, 1), 3);
    EXPECT_EQ(s.Matchups(1, 3, 2), 2);
    EXPECT_EQ(s.Matchups(1, 3, 3), 7);
    EXPECT_EQ(s.Matchups(1, 4, 1), 0);
    EXPECT_EQ(s.Matchups(2, 1, 1), 0); // only game 1

    LeagueSchedule none;
    // There is no 08 TEAMS block, and a division schedule needs its own header, so both reads fail
    // and return no week count.
    EXPECT_FALSE(ReadDefaultSchedule(lines, 8, false, none));
    EXPECT_FALSE(ReadDefaultSchedule(lines, 4, true, none)); // no DIVISION header
}

// With 4 teams only 2 pairs exist, so slots 1 to 4 are filled and later fields are ignored. Team
// 2's field fills slots 3,4 = 1,2, which gives slot 4 the value 2.
TEST(DefaultSchedule, NeverFillsMoreThanTheLeaguesPairs) {
    // Every field says "home against team 1": only N/2 pairs may be filled.
    QString line;
    for (int k = 1; k <= 16; ++k) {
        line += QStringLiteral("01 ");
    }
    LeagueSchedule s;
    ASSERT_TRUE(ReadDefaultSchedule({QStringLiteral("'   04 TEAMS"), line}, 4, false, s));
    EXPECT_EQ(s.Matchups(1, 1, 4), 2);
    EXPECT_EQ(s.Matchups(1, 1, 5), 0);
    EXPECT_EQ(s.Matchups(1, 1, 16), 0);
}

// Each week must use every team exactly once: the set holds as many values as there are teams,
// running from 1 to the team count.
TEST(DefaultSchedule, EveryShippedScheduleIsARealSchedule) {
    const QStringList lines = ShippedSchedules();
    for (int teams = 4; teams <= 16; teams += 2) {
        for (bool division : {false, true}) {
            // Only 8, 12 and 14 teams have a division version in the shipped file, so division
            // reads for other counts must fail.
            const bool hasDivisionVersion = teams == 8 || teams == 12 || teams == 14;
            LeagueSchedule s;
            const std::optional<int> weeks = ReadDefaultSchedule(lines, teams, division, s);
            if (division && !hasDivisionVersion) {
                EXPECT_FALSE(weeks) << teams;
                continue;
            }
            ASSERT_TRUE(weeks) << teams;
            EXPECT_GE(*weeks, 14) << teams;
            for (int week = 1; week <= *weeks; ++week) {
                std::set<int> seen;
                for (int slot = 1; slot <= teams; ++slot) {
                    seen.insert(s.Matchups(1, week, slot));
                }
                EXPECT_EQ(int(seen.size()), teams) << teams << " teams, week " << week;
                EXPECT_EQ(*seen.begin(), 1);
                EXPECT_EQ(*seen.rbegin(), teams);
            }
        }
    }
}

TEST(DefaultSchedule, TheCommandAsksAndExplains) {
    test::TestSession t;
    const QString sure = QStringLiteral("Are you sure you wish to use the default schedule?");
    LeagueSchedule s;

    t.prompter.Expect(sure, Answer::No);
    // Answering No stops before the file is looked for.
    EXPECT_FALSE(LoadDefaultSchedule(t.session(), Options(8), s));

    t.prompter.Expect(sure, Answer::Yes)
        .Expect(QStringLiteral("Default schedule data file (KVLSCHED.DAT) not found!"));
    EXPECT_FALSE(LoadDefaultSchedule(t.session(), Options(8), s));

    // A file without a division schedule for 8 teams in 2 divisions.
    QFile file(t.PathOf(QStringLiteral("kvlsched.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("'   08 TEAMS\r\n02@01 04@03 06@05 08@07 \r\n\r\n");
    file.close();
    t.prompter.Expect(sure, Answer::Yes)
        .Expect(QStringLiteral("Default schedule for 8 teams not found!"), Answer::Ok,
                QStringLiteral("Schedule Maintenance"));
    EXPECT_FALSE(LoadDefaultSchedule(t.session(), Options(8, 2), s));
    // A failed load leaves the schedule untouched.
    EXPECT_EQ(s, LeagueSchedule{});

    // 8 teams in 3 divisions has no division schedule: asked, then the plain one.
    LeagueOptions doubleHeaders = Options(8, 3);
    doubleHeaders.DoubleHeaders = -1;
    t.prompter.Expect(sure, Answer::Yes)
        .Expect(QStringLiteral("There is no default schedule for the number of divisions this "
                               "league uses. Do you wish to use the non division default "
                               "schedule?"),
                Answer::Yes)
        .Expect(QStringLiteral("This league is set up to schedule double headers. Please note "
                               "that there is no default schedule for the second game of the "
                               "double header. The second game of the double header must be "
                               "manually entered."))
        .Expect(QStringLiteral("Warning - the default schedule does not cover all of your "
                               "league's regular weeks!  Use Copy Week or manually enter the "
                               "schedule for the missing weeks."));
    EXPECT_TRUE(LoadDefaultSchedule(t.session(), doubleHeaders, s));
    // Team 8's field "07 " makes it host team 7, so slots 7 and 8 hold 7 and 8.
    EXPECT_EQ(s.Matchups(1, 1, 8), 8);
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST(ScheduleEditing, CopyWeekChecksTheTargetAndCopiesOneGame) {
    test::TestSession t;
    LeagueSchedule s;
    for (int slot = 1; slot <= 4; ++slot) {
        s.SetMatchup(2, 3, slot, int16_t(5 - slot));
        s.SetMatchup(1, 3, slot, int16_t(slot));
    }
    // 0 and 22 are outside the accepted weeks, 3 is the source week itself, and "abc" is not a
    // number. Each is refused with the same message.
    for (const char* bad : {"0", "22", "3", "abc"}) {
        t.prompter.ExpectInput(QString::fromLatin1(bad))
            .Expect(QStringLiteral("Invalid week number!"));
        EXPECT_FALSE(CopyWeekCommand(t.session(), s, 2, 3)) << bad;
    }
    t.prompter.ExpectInput(QString()); // empty: nothing happens
    EXPECT_FALSE(CopyWeekCommand(t.session(), s, 2, 3));
    t.prompter.ExpectInput(QStringLiteral("7"))
        .Expect(QStringLiteral("Schedule for week 3 has been copied to week 7"));
    // Only game 2 of week 3 is copied: the reversed order 4..1 arrives in week 7, and game 1 of
    // week 7 stays empty.
    EXPECT_TRUE(CopyWeekCommand(t.session(), s, 2, 3));
    EXPECT_EQ(s.Matchups(2, 7, 1), 4);
    EXPECT_EQ(s.Matchups(2, 7, 4), 1);
    EXPECT_EQ(s.Matchups(1, 7, 1), 0); // game 1 untouched
    EXPECT_EQ(t.prompter.Inputs().at(0).Prompt,
              QStringLiteral("Enter week number of schedule that the current week will be copied "
                             "to."));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST(ScheduleEditing, PlacingClearingAndCaptions) {
    test::TestSession t;
    LeagueOptions o = Options(4, 0, 2);
    LeagueSchedule s;
    // PlaceTeam takes game, week, slot and team. A bye in slot 1 makes a second bye in slot 2, the
    // same pair, invalid.
    EXPECT_TRUE(PlaceTeam(t.session(), o, s, 1, 3, 1, LeagueSchedule::Bye));
    t.prompter.Expect(QStringLiteral("Can't schedule a BYE against another BYE!"), Answer::Ok,
                      QStringLiteral("Invalid Entry"));
    EXPECT_FALSE(PlaceTeam(t.session(), o, s, 1, 3, 2, LeagueSchedule::Bye));
    EXPECT_TRUE(PlaceTeam(t.session(), o, s, 1, 3, 2, 3));
    // Placing team 3 in slot 4 clears slot 2, so a team appears at most once per week.
    EXPECT_TRUE(PlaceTeam(t.session(), o, s, 1, 3, 4, 3)); // moves team 3
    EXPECT_EQ(s.Matchups(1, 3, 2), 0);
    EXPECT_FALSE(PlaceTeam(t.session(), o, s, 1, 3, 5, 1));  // beyond the league's slots
    EXPECT_FALSE(PlaceTeam(t.session(), o, s, 1, 3, 1, 17)); // no such team
    // Slot 1 holds a bye and team 3 is placed, which leaves teams 1, 2 and 4.
    EXPECT_EQ(UnplacedTeams(o, s, 1, 3), (QList<int>{1, 2, 4}));

    o.SetLine(1, 3, 2, 7);
    // Clearing a week also zeroes the lines stored in the options for that week.
    ClearWeek(o, s, 1, 3);
    EXPECT_EQ(s.Matchups(1, 3, 1), 0);
    EXPECT_EQ(o.Line(1, 3, 2), 0);

    // A slot far outside this 4-team league is still cleared by ClearAllWeeks after the
    // confirmation.
    s.SetMatchup(2, 21, 16, 4);
    t.prompter.Expect(QStringLiteral("Are you sure you wish to clear the entire schedule?"),
                      Answer::Yes);
    EXPECT_TRUE(ClearAllWeeks(t.session(), o, s));
    EXPECT_EQ(s, LeagueSchedule{});

    EXPECT_EQ(SlotCaption(3, 5, QStringLiteral("Eagles")), QStringLiteral("3. Eagles"));
    // A bye is written as -1 and an empty slot as 0. Neither needs a team name.
    EXPECT_EQ(SlotCaption(3, -1, {}), QStringLiteral("3.  BYE"));
    EXPECT_EQ(SlotCaption(3, 0, {}), QStringLiteral("3."));
    // Week 3 comes after the league's 2 regular weeks.
    EXPECT_TRUE(IsPlayoffWeek(o, 3));
    o.StartWeekOffset = 4;
    EXPECT_EQ(ScheduleWeekCount(o), 17);
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

} // namespace
} // namespace kvl
