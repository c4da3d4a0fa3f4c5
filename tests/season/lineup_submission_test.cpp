/*
 * Tests reading a pasted lineup submission and applying it to a team's roster.
 * ParseLineupSubmission turns header lines and the player lines after StartOfData into a
 * LineupSubmission or an error, and ReportSubmissionError shows that error.
 * SubmissionPasswordMatches compares the submitted password with the team's. ImportLineup then
 * checks the password when asked to, and writes statuses into the week's lineup for one or both
 * games, prompting on problems. Team and Statuses build a five-slot roster and print it one
 * character per slot.
 */
#include "season/lineup_submission.h"
#include "season/rosters_lineups.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using test::ScriptedPrompter;

// Underscores in names become spaces. R and r become reserve numbers in order of appearance, and 7
// is kept. X, lines without a key, and everything after COMMENT are dropped. The PASSWORD line
// inside the data does not replace the header password.
const QStringList kMail{
    "From: the owner",       "TeamName: 03-Gridiron Gang",
    "Password: secret",      "Game: 2",
    "StartOfData:",          "0002Brum,_Javen: S",
    "0003Quor,_Tylon: R",    "0004Vant,_Marric: r",
    "0005Short: 7",          "0006Odd,_Status: X",
    "no colon in this line",
    "Re: Sunday lineup", // no key before the colon
    "PASSWORD: leaked",      "COMMENT: see you Sunday",
    "0007After,_Comment: S",
};

// The terminator also follows the last line, as pasted text would end.
QString Joined(const QStringList& lines, const char* end) {
    return lines.join(QString::fromLatin1(end)) + QString::fromLatin1(end);
}

TEST(LineupSubmission, CrLfAndLfTextReadAlike) {
    for (const char* end : {"\r\n", "\n"}) {
        const ParsedSubmission parsed = ParseLineupSubmission(Joined(kMail, end), 4);
        ASSERT_EQ(parsed.Error, SubmissionError::None) << end;
        const LineupSubmission& s = parsed.Submission;
        EXPECT_EQ(s.TeamNumber, 3);
        // The whole password, not one character short on LF-only text.
        EXPECT_EQ(s.Password.value_or("?"), "SECRET");
        EXPECT_EQ(s.Game, 2);
        QStringList players;
        for (const SubmittedPlayer& p : s.Players) {
            players << p.Key + u'|' + p.Name + u'|' + p.Status;
        }
        EXPECT_EQ(players, (QStringList{"0002|Brum, Javen|S", "0003|Quor, Tylon|1",
                                        "0004|Vant, Marric|2", "0005|Short|7"}));
    }
}

// A team number must lie between 1 and the league's team count. A record number past the last
// team, zero, letters or a sign are refused, and leading blanks are accepted.
TEST(LineupSubmission, TeamNumbersOutsideTheLeagueAndMissingDataAreRefused) {
    struct Case {
        const char* teamLine;
        int teams;
        SubmissionError error;
        int team;
    };
    const Case cases[] = {
        {"TeamName: 10-Ten", 10, SubmissionError::None, 10},
        {"TeamName:  4-Four", 4, SubmissionError::None, 4},
        {"TeamName: 11-Eleven", 10, SubmissionError::BadFormat, 0},
        {"TeamName: 17-Options record", 16, SubmissionError::BadFormat, 0},
        {"TeamName: 00-Nobody", 16, SubmissionError::BadFormat, 0},
        {"TeamName: ab-Letters", 16, SubmissionError::BadFormat, 0},
        {"TeamName: -1-Negative", 16, SubmissionError::BadFormat, 0},
        // A line without the dash names no team: the displayed team stays.
        {"TeamName: Without a number", 16, SubmissionError::None, 0},
    };
    for (const Case& c : cases) {
        const QStringList lines{QString::fromLatin1(c.teamLine), "StartOfData:", "0002A: S"};
        const ParsedSubmission parsed = ParseLineupSubmission(Joined(lines, "\n"), c.teams);
        EXPECT_EQ(parsed.Error, c.error) << c.teamLine;
        if (c.error == SubmissionError::None) {
            EXPECT_EQ(parsed.Submission.TeamNumber, c.team) << c.teamLine;
        }
    }
    // Without a StartOfData line the text is refused as badly formed.
    EXPECT_EQ(ParseLineupSubmission("TeamName: 01-One\r\n0002A: S\r\n", 4).Error,
              SubmissionError::BadFormat);
    EXPECT_EQ(ParseLineupSubmission("", 4).Error, SubmissionError::NoText);

    ScriptedPrompter p;
    p.Expect(QString::fromLatin1(SubmissionFormatMessage), Answer::Ok, "Clipboard Import");
    p.Expect("There is no text on the Clipboard.", Answer::Ok, "Clipboard Import");
    // Errors show their message and return false, while None shows nothing and returns true.
    EXPECT_FALSE(ReportSubmissionError(p, SubmissionError::BadFormat));
    EXPECT_FALSE(ReportSubmissionError(p, SubmissionError::NoText));
    EXPECT_TRUE(ReportSubmissionError(p, SubmissionError::None));
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join("\n").toStdString();
}

// Twelve reserves are numbered 1 to 9, and every one after the ninth stays at 9.
TEST(LineupSubmission, ReserveCounterStopsAtNine) {
    QStringList lines{"StartOfData:"};
    for (int k = 10; k < 22; ++k) {
        lines << QStringLiteral("00%1Player: R").arg(k);
    }
    const ParsedSubmission parsed = ParseLineupSubmission(Joined(lines, "\r\n"), 4);
    ASSERT_EQ(parsed.Submission.Players.size(), 12);
    EXPECT_EQ(parsed.Submission.Players[8].Status, "9");
    EXPECT_EQ(parsed.Submission.Players[11].Status, "9");
}

TeamRecord Team(const QString& password, int week) {
    TeamRecord team;
    team.OwnerPassword = password;
    WeekRoster& r = team.Rosters[std::size_t(week - 1)];
    const char* keys[] = {"0002", "0003", "0004", "0005", "0008"};
    for (int i = 0; i < 5; ++i) {
        r[std::size_t(i)].RecordKey = QString::fromLatin1(keys[i]);
        r[std::size_t(i)].Lineup1 = "S";
        r[std::size_t(i)].Lineup2 = "S";
    }
    r[4].Lineup1 = "I";
    r[4].Lineup2 = "I";
    return team;
}

// An empty status prints as "." so a cleared slot stays visible.
QString Statuses(const TeamRecord& team, int week, int game) {
    QString s;
    for (int i = 0; i < 5; ++i) {
        const QString& v = LineupOf(team.Rosters[std::size_t(week - 1)][std::size_t(i)], game);
        s += v.isEmpty() ? QStringLiteral(".") : v;
    }
    return s;
}

// The submission names keys 0002, 0004 and 0005 but not 0003 or 0008.
LineupSubmission Submission(const QString& password) {
    const QStringList lines{"TeamName: 01-One", "PASSWORD: " + password,
                            "StartOfData:",     "0002A: S",
                            "0004B: R",         "0005C: S"};
    return ParseLineupSubmission(Joined(lines, "\r\n"), 4).Submission;
}

// Blanks are trimmed and case is ignored, so " Secret " matches "SECRET  ". A stored password that
// is blank or only spaces never matches anything.
TEST(LineupImport, PasswordsMatchWithoutRegardToCaseAndBlankNeverMatches) {
    struct Case {
        const char* stored;
        const char* submitted;
        bool matches;
    };
    const Case cases[] = {
        {"SECRET", "secret", true},
        {" Secret ", "SECRET  ", true},
        {"SECRET", "SECRE", false},
        {"SECRET", "", false},
        {"", "", false},
        {"  ", "anything", false},
        {"S", "s", true},
    };
    for (const Case& c : cases) {
        const LineupSubmission s = Submission(QString::fromLatin1(c.submitted));
        TeamRecord team;
        team.OwnerPassword = QString::fromLatin1(c.stored);
        EXPECT_EQ(SubmissionPasswordMatches(s, team), c.matches) << c.stored << "/" << c.submitted;
    }
    // No password line at all.
    TeamRecord team;
    team.OwnerPassword = "X";
    EXPECT_FALSE(SubmissionPasswordMatches(
        ParseLineupSubmission("StartOfData:\n0002A: S\n", 4).Submission, team));
}

TEST(LineupImport, AWrongPasswordAsksAndNoChangesNothing) {
    LeagueOptions o;
    o.RegularWeeks = 14;
    LeagueSchedule schedule;
    TeamRecord team = Team("", 3);
    const TeamRecord before = team;
    ScriptedPrompter p;
    p.Expect("The password entered for the lineup ()is incorrect or missing!  Continue?",
             Answer::No, "Invalid Password");
    // Answering No returns Stopped, and the team record is unchanged.
    EXPECT_EQ(ImportLineup(p, true, o, schedule, 3, Submission(""), team), ImportOutcome::Stopped);
    EXPECT_EQ(team, before);
    ASSERT_EQ(p.Messages().size(), 1);
    EXPECT_EQ(p.Messages()[0].DefaultButton, Answer::No);

    // Without the password rule nothing is asked.
    p.Expect("Lineup has been set from clipboard text.", Answer::Ok, "Clipboard Import");
    EXPECT_EQ(ImportLineup(p, false, o, schedule, 3, Submission(""), team), ImportOutcome::Done);
    EXPECT_EQ(Statuses(team, 3, 1), "S.1SI");
    EXPECT_EQ(Statuses(team, 3, 2), "SSSSI") << "a week without game 2 leaves it";
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join("\n").toStdString();
}

TEST(LineupImport, GameOneOfASameLineupDoubleHeaderSetsBothGames) {
    LeagueOptions o;
    o.NumberOfTeams = 4;
    o.RegularWeeks = 14;
    o.DoubleHeaders = -1;
    o.SameLineup = -1;
    LeagueSchedule schedule;
    // A game 2 matchup in week 3 makes this week a double header.
    schedule.SetMatchup(2, 3, 1, 2);
    schedule.SetMatchup(2, 3, 2, 1);
    TeamRecord team = Team("PW", 3);
    ScriptedPrompter p;
    p.Expect("Lineup has been set from clipboard text.", Answer::Ok, "Clipboard Import");
    // With SameLineup set, a game 1 submission is written to both games.
    EXPECT_EQ(ImportLineup(p, true, o, schedule, 3, Submission("pw"), team), ImportOutcome::Done);
    EXPECT_EQ(Statuses(team, 3, 1), "S.1SI");
    EXPECT_EQ(Statuses(team, 3, 2), "S.1SI");

    // A submission for game 2 leaves game 1 alone.
    team = Team("PW", 3);
    LineupSubmission s = Submission("pw");
    s.Game = 2;
    p.Expect("Lineup has been set from clipboard text.", Answer::Ok, "Clipboard Import");
    EXPECT_EQ(ImportLineup(p, true, o, schedule, 3, s, team), ImportOutcome::Done);
    EXPECT_EQ(Statuses(team, 3, 1), "SSSSI");
    EXPECT_EQ(Statuses(team, 3, 2), "S.1SI");
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join("\n").toStdString();
}

TEST(LineupImport, APlayerNoLongerOnTheRosterAsksAndNoKeepsWhatWasSet) {
    LeagueOptions o;
    o.RegularWeeks = 14;
    LeagueSchedule schedule;
    const QStringList lines{"StartOfData:", "0002A: R", "0099Gone,_Guy: S", "0004B: S", "abcdX: S"};
    const LineupSubmission s = ParseLineupSubmission(Joined(lines, "\n"), 4).Submission;

    TeamRecord team = Team("", 3);
    ScriptedPrompter p;
    p.Expect("Player Gone, Guy is no longer present on this team's roster! Continue with Import?",
             Answer::No, "Player Not Present");
    EXPECT_EQ(ImportLineup(p, false, o, schedule, 3, s, team), ImportOutcome::Stopped);
    EXPECT_EQ(Statuses(team, 3, 1), "1...I");

    team = Team("", 3);
    p.Expect("Player Gone, Guy is no longer present on this team's roster! Continue with Import?",
             Answer::Yes, "Player Not Present");
    // "abcdX" parses as key "abcd" with name X. It is not on the roster either, so a second prompt
    // follows.
    p.Expect("Player X is no longer present on this team's roster! Continue with Import?",
             Answer::Yes, "Player Not Present");
    p.Expect("Lineup has been set from clipboard text.", Answer::Ok, "Clipboard Import");
    EXPECT_EQ(ImportLineup(p, false, o, schedule, 3, s, team), ImportOutcome::Done);
    EXPECT_EQ(Statuses(team, 3, 1), "1.S.I");
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join("\n").toStdString();
}

} // namespace
} // namespace kvl
