/*
 * Drives the batch command line's schedule, update-standings and report commands against a small
 * fixture league. It checks each run's exit code, the JSON the run prints, and the text read back
 * out of the PDF or HTML it writes. SetUp writes twelve players and narrows the lineup to one
 * starting back and one reserve. It then fills the week 1 rosters and schedules games 1-2 and 3-4.
 * Each test edits options, teams or raw records before calling Batch. Standings for a played week
 * are only checked after update-standings has run, which moves the reported week from 0 to 1.
 */
#include "league/schedule_draft.h"
#include "nfl/nfl_tables.h"
#include "support/batch_league_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// A 4-team league whose teams each roster a starting back, a reserve back
// and an injured receiver, all of Dallas, scored by their misc points of
// week 1. Team 1's starter has the separators of the old row text in his
// name.
class WeeklyReportsBatchTest : public test::BatchLeagueTest {
protected:
    // Week 1 misc points of each team's starter, indexed by team minus 1. Team 1 beats team 2 by
    // 10 to 7, and teams 3 and 4 tie at 4: the win, loss and tie the standings tests expect.
    static constexpr int kStarterPoints[4] = {10, 7, 4, 4};
    // Reserve points by team. They sum to 11, which gives the reserve average of 2.75 over four
    // teams.
    static constexpr int kReservePoints[4] = {1, 2, 3, 5};

    // Player keys per team: starters take keys 2 to 5, reserves 6 to 9 and the injured 10 to 13.
    // These are the same ranges SetUp's loop assigns by key.
    static int StarterKey(int team) { return 1 + team; }
    static int ReserveKey(int team) { return 5 + team; }
    static int InjuredKey(int team) { return 9 + team; }

    // Builds the league from scratch for each test, so a test's changes to options, rosters or
    // files never reach another test.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QList<PlayerRecord> records;
        for (int key = 2; key <= 13; ++key) {
            // Maps a key back to team 1 to 4 within its block of four; key 7, for example, is team
            // 2's reserve.
            const int team = key <= 5 ? key - 1 : key <= 9 ? key - 5 : key - 9;
            QString name = key <= 5   ? QStringLiteral("Start,%1").arg(team)
                           : key <= 9 ? QStringLiteral("Spare,%1").arg(team)
                                      : QStringLiteral("Hurt,%1").arg(team);
            // Key 2 is team 1's starter, whose name carries the separator characters.
            if (key == 2) {
                name = QStringLiteral("Bar|Sem;Back");
            }
            // Keys up to 9 are the starting and reserve backs; keys 10 to 13 are the receivers.
            PlayerRecord r = Player(key, name, "DAL", key <= 9 ? "RB" : "WR");
            // Every injured receiver gets 50, far above any starter or reserve, so a total that
            // wrongly counted one would stand out.
            r.Week(1).Misc = int16_t(key <= 5   ? kStarterPoints[team - 1]
                                     : key <= 9 ? kReservePoints[team - 1]
                                                : 50);
            records << r;
        }
        WritePlayers(records);
        NewLeague(4);
        // Position index 1 must fill exactly one place and index 2 at most one, with one starter
        // and one reserve. A roster that loses its S-marked back therefore fails the lineup check.
        ChangeOptions([](LeagueOptions& o) {
            o.LineupMin.fill(0);
            o.LineupMax.fill(0);
            o.LineupMin[1] = 1;
            o.LineupMax[1] = 1;
            o.LineupMax[2] = 1;
            o.StarterTotal = 1;
            o.Reserves = 1;
            o.TieBreaker = 3;
        });
        // Week 1 rosters: the receiver marked I (shown as IR), the reserve marked 1 (shown as R1)
        // and the starter marked S.
        for (int t = 1; t <= 4; ++t) {
            ChangeTeam(t, [t](TeamRecord& team) {
                WeekRoster& roster = team.Rosters[0];
                roster[0].RecordKey = RecordKeyText(InjuredKey(t));
                roster[0].Lineup1 = QStringLiteral("I");
                roster[1].RecordKey = RecordKeyText(ReserveKey(t));
                roster[1].Lineup1 = QStringLiteral("1");
                roster[2].RecordKey = RecordKeyText(StarterKey(t));
                roster[2].Lineup1 = QStringLiteral("S");
            });
        }
        // Every test starts from this week 1 schedule: team 1 against 2 and team 3 against 4.
        ASSERT_EQ(
            Batch({"schedule", "--league", "DATA001", "--week", "1", "--set", "1-2,3-4"}).Exit, 0);
    }
};

TEST_F(WeeklyReportsBatchTest, ListsTheCatalogue) {
    const Run run = Batch({"report", "list"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonArray list = run.Json.toArray();
    // The catalogue is checked by position (entries 0, 6 and 17), so its order matters as well as
    // its count of 18.
    ASSERT_EQ(list.size(), 18);
    EXPECT_EQ(list[0].toObject()["id"].toString(), "weekly-scoring");
    EXPECT_EQ(list[0].toObject()["programTitle"].toString(), "Weekly Scoring Report");
    EXPECT_EQ(list[6].toObject()["id"].toString(), "owners");
    EXPECT_EQ(list[6].toObject()["streamable"].toBool(), false);
    EXPECT_EQ(list[17].toObject()["tab"].toString(), "Page Set&up");
}

TEST_F(WeeklyReportsBatchTest, WeeklyScoringDetailAndSummaryAsPdfAndHtml) {
    const QString pdf = Out("weekly.pdf");
    Run run = Batch({"report", "weekly-scoring", "--league", "DATA001", "--out", pdf});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["kind"].toInt(), 0);
    EXPECT_TRUE(run.Json["title"].toString().startsWith("Club - Detail Scoring for Week 1-"))
        << run.Json["title"].toString().toStdString();
    EXPECT_GE(run.Json["pages"].toInt(), 2); // the summary starts a page of its own
    EXPECT_EQ(run.Json["files"].toArray().first().toString(), pdf);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Summary Scoring for Week 1-")) << text.toStdString();
    // A name holding the old row separators keeps them, on one row.
    EXPECT_TRUE(
        HasLine(text, R"(Bar\|Sem;Back\s+DAL\s+RB\s+S\s+Misc Points All Leagues\s+10\s+10)"))
        << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(Spare,2\s+DAL\s+RB\s+R1\s+Misc Points All Leagues\s+2\s+2)"));
    // Team 1's totals are reserve 1 and starter 10; the next line is team 4's 5 and 4.
    EXPECT_TRUE(HasLine(text, R"(Reserves: 1\s+Starters: 10)")) << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(Reserves: 5\s+Starters: 4)"));
    // Reserves are printed, the injured are not.
    EXPECT_FALSE(text.contains("Hurt,1"));
    // Summary: the two teams of a game side by side.
    EXPECT_TRUE(HasLine(text, R"(Bar\|Sem;Back\s+DAL\s+RB\s+S\s+10\s+Start,2\s+DAL\s+RB\s+S\s+7)"))
        << text.toStdString();
    // Averages: (10+7+4+4)/4 = 6.25 and (1+2+3+5)/4 = 2.75. The injured receivers' 50s are in
    // neither.
    EXPECT_TRUE(HasLine(text, R"(Average points scored \(based on 4 teams\)\s+Starters: 6\.25\s+)"
                              R"(Reserves: 2\.75)"));

    // Every entry, as HTML, summary only: the injured receiver is there
    // with his mark.
    const QString htm = Out("weekly.htm");
    // The report is named by its catalogue index; entry 0 is weekly-scoring, as the list test
    // shows.
    run = Batch({"report", "0", "--league", "DATA001", "--options", "120", "--out", htm});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Json["title"].toString().startsWith("Club - Summary Scoring for Week 1-"));
    const QString html = HtmlText(htm);
    // The extracted HTML text puts each table cell on a line of its own, so a row reads as
    // newline-separated fields.
    EXPECT_TRUE(html.contains("Hurt,3\nDAL\nWR\nIR\n50")) << html.toStdString();
    EXPECT_TRUE(html.contains("Bar|Sem;Back\nDAL\nRB\nS\n10"));
    EXPECT_FALSE(html.contains("Detail Scoring"));
    EXPECT_FALSE(html.contains("Misc Points All Leagues"));

    // Reserve totals only: no reserve row, the total stays.
    run = Batch(
        {"report", "weekly-scoring", "--league", "DATA001", "--options", "011", "--out", pdf});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString totalsOnly = PdfText(pdf);
    EXPECT_FALSE(totalsOnly.contains("Spare,2"));
    // Team 2's totals survive even though its reserve's row is left out.
    EXPECT_TRUE(HasLine(totalsOnly, R"(Reserves: 2\s+Starters: 7)"));
}

TEST_F(WeeklyReportsBatchTest, IllegalLineupQuestionAndFailedChecksWriteNothing) {
    // Clearing the lineup mark of team 4's starter leaves that team without a starter, breaking
    // the exactly-one rule SetUp set.
    ChangeTeam(4, [](TeamRecord& team) { team.Rosters[0][2].Lineup1 = QString(); });
    const QString pdf = Out("kept.pdf");
    {
        // Seeds the output file with known bytes, so the checks below can prove a refused run does
        // not overwrite it.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the last report");
    }
    // --no answers the illegal-lineup question with no: the run exits 1 and the question text goes
    // to stderr.
    Run run = Batch({"--no", "report", "weekly-scoring", "--league", "DATA001", "--out", pdf});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("The following team(s) do not have legal lineups! Team # 4  "
                                 "Continue with report?"))
        << run.Err.toStdString();
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the last report"));
    kept.close();
    // Given neither --yes nor --no, the same question ends the run with exit 3.
    EXPECT_EQ(Batch({"report", "weekly-scoring", "--league", "DATA001", "--out", pdf}).Exit, 3);

    // Standings with every section cleared: the warning, and the old file stays.
    ChangeOptions([](LeagueOptions& o) { o.ReportOptions.replace(24, 12, "000000000000"); });
    run = Batch({"report", "standings", "--league", "DATA001", "--out", pdf});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("Standings Report: Warning! No sections have been selected to be "
                                 "printed."))
        << run.Err.toStdString();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the last report"));

    // Usage errors: the export defaults choose no file; an unknown report.
    EXPECT_EQ(Batch({"report", "standings", "--league", "DATA001"}).Exit, 2);
    EXPECT_EQ(Batch({"report", "nothing", "--league", "DATA001"}).Exit, 2);
    EXPECT_EQ(
        Batch({"report", "weekly-scoring", "--league", "DATA001", "--options", "9", "--out", pdf})
            .Exit,
        2);
    EXPECT_EQ(Batch({"report", "standings", "--league", "DATA001", "--out", Out("x.txt")}).Exit, 2);
}

TEST_F(WeeklyReportsBatchTest, StandingsBeforeAndAfterTheFirstWeek) {
    // At week 1 the report covers week 0: nothing played, nothing divided.
    const QString htm = Out("standings0.htm");
    Run run = Batch({"report", "standings", "--league", "DATA001", "--out", htm});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["title"].toString(), "Club - Current Standings as of Week 0-");
    QString html = HtmlText(htm);
    // Before any update, team 1's row is all zeros with a .000 percentage.
    EXPECT_TRUE(html.contains("Team # 1\n0\n0\n0\n.000\n0\n0\n0\n0\n0\n0\n0\n"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("Head to Head Results\n"));
    EXPECT_FALSE(html.contains("BYE"));
    EXPECT_TRUE(html.contains("Week 1 Schedule ("));
    EXPECT_TRUE(html.contains("Team # 1\nTeam # 2\neven"));
    EXPECT_TRUE(html.contains("Bye teams this coming week (1-"));

    // Posts week 1's results, so the next standings report covers week 1 instead of week 0.
    ASSERT_EQ(Batch({"--yes", "update-standings", "--league", "DATA001"}).Exit, 0);
    const QString notes = Out("notes.txt");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Dues are due.\n");
    }
    const QString pdf = Out("standings1.pdf");
    run = Batch({"report", "standings", "--league", "DATA001", "--notes", notes, "--out", pdf});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Json["title"].toString().startsWith("Club - Current Standings as of Week 1-"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Commissioner Notes")) << text.toStdString();
    EXPECT_TRUE(text.contains("Dues are due."));
    // W L T Pct Points Avg Agnst Avg CE HP PR Streak
    EXPECT_TRUE(HasLine(text, R"(Team # 1\s+1\s+0\s+0\s+1\.000\s+10\s+10\s+7\s+7\s+)"))
        << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(Team # 2\s+0\s+1\s+0\s+\.000\s+7\s+7\s+10\s+10\s+.*L ?1\s*$)"))
        << text.toStdString();
    // Teams 3 and 4 drew 4-4. The tie counts half a win for .500, and the streak reads T1.
    EXPECT_TRUE(HasLine(text, R"(Team # 3\s+0\s+0\s+1\s+\.500\s+4\s+4\s+4\s+4\s+.*T ?1\s*$)"));
    // The head-to-head row puts team 1's 10 against team 2's 7, with a percentage between them.
    EXPECT_TRUE(HasLine(text, R"(Team # 1\s+10\s+\S+\s+\d+%\s+Team # 2\s+7\s+)"));
    EXPECT_TRUE(text.contains("Week 2 Schedule ("));
    // Week 2 has no games yet: none are listed.
    EXPECT_FALSE(HasLine(text, R"(Team # \d\s+BYE)")) << text.toStdString();
    // The notes went to the reported week's file.
    QFile saved(folder.filePath("DATA001/NOTES01.TXT"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The notes are stored with a CRLF line ending under the number of the reported week.
    EXPECT_EQ(saved.readAll(), QByteArray("Dues are due.\r\n"));
}

TEST_F(WeeklyReportsBatchTest, TheLastWeekIsAPlayoffWeekWithNothingAfterIt) {
    const QString htm = Out("week21.htm");
    const Run run =
        Batch({"report", "standings", "--league", "DATA001", "--week", "21", "--out", htm});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Json["title"].toString().startsWith("Club - Current Standings as of Week 21-"));
    EXPECT_TRUE(run.Json["title"].toString().endsWith("\nPlayoff Week"));
    const QString html = HtmlText(htm);
    EXPECT_TRUE(html.contains("Playoff Week")) << html.toStdString();
    EXPECT_FALSE(html.contains("Week 22"));
    EXPECT_FALSE(html.contains("Bye teams this coming week"));
    EXPECT_FALSE(html.contains("Bye teams following week"));
    EXPECT_TRUE(html.contains("Team Standings"));
}

TEST_F(WeeklyReportsBatchTest, PointsLeagueWithoutScheduleListsEveryTeamAlone) {
    // A StandingsSort of 1 combined with an empty schedule record leaves no games, so every team
    // plays alone.
    ChangeOptions([](LeagueOptions& o) { o.StandingsSort = 1; });
    ChangeRecord(ScheduleRecordNumber,
                 [](const QByteArray&) { return EncodeLeagueSchedule(LeagueSchedule{}); });
    const QString htm = Out("points.htm");
    Run run = Batch(
        {"report", "weekly-scoring", "--league", "DATA001", "--options", "201", "--out", htm});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QString html = HtmlText(htm);
    for (const char* team : {"Team # 1", "Team # 2", "Team # 3", "Team # 4"}) {
        // With no opponent, each team heads its own block marked Bye.
        EXPECT_TRUE(html.contains(QString::fromLatin1(team) + "\nBye\n")) << team;
    }
    EXPECT_TRUE(html.contains("Spare,4\nDAL\nRB\nR1\nMisc Points All Leagues\n5\n5"))
        << html.toStdString();
    // Teams come in team-number order.
    EXPECT_LT(html.indexOf("Team # 1"), html.indexOf("Team # 4"));

    // After posting, a points league shows Weekly Results in place of Head to Head Results.
    ASSERT_EQ(Batch({"--yes", "update-standings", "--league", "DATA001"}).Exit, 0);
    run = Batch({"report", "standings", "--league", "DATA001", "--out", htm});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    html = HtmlText(htm);
    EXPECT_TRUE(html.contains("Weekly Results\n")) << html.toStdString();
    EXPECT_FALSE(html.contains("Head to Head Results"));
    EXPECT_TRUE(html.contains("Coaching Efficiency\nHigh Points\nPower Rating"));
    EXPECT_TRUE(html.contains("Last Week Rating"));
    EXPECT_TRUE(html.contains("Team # 1\n10\n10\n100\n")) << html.toStdString();
    EXPECT_TRUE(html.contains("Team # 4\n4\n"));
    EXPECT_TRUE(html.contains("BYE"));
}

TEST_F(WeeklyReportsBatchTest, DoubleHeaderWithDivisions) {
    // Two games a week, both played with the same lineup, and two divisions: teams 1 and 2, and
    // teams 3 and 4.
    ChangeOptions([](LeagueOptions& o) {
        o.DoubleHeaders = 1;
        o.SameLineup = 1;
        o.DivisionCount = 2;
        o.TeamDivision = {1, 1, 2, 2};
    });
    // Game 2 of week 1 pairs team 1 with 3 and team 2 with 4.
    ASSERT_EQ(
        Batch({"schedule", "--league", "DATA001", "--week", "1", "--game", "2", "--set", "1-3,2-4"})
            .Exit,
        0);
    const QString pdf = Out("double.pdf");
    Run run = Batch(
        {"report", "weekly-scoring", "--league", "DATA001", "--options", "001", "--out", pdf});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QString text = PdfText(pdf);
    EXPECT_TRUE(HasLine(text, R"(Team # 1\s+Game 1 of double header)")) << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(Team # 4\s+Game 2 of double header)"));

    ASSERT_EQ(Batch({"--yes", "update-standings", "--league", "DATA001"}).Exit, 0);
    run = Batch({"report", "standings", "--league", "DATA001", "--out", pdf});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    text = PdfText(pdf);
    EXPECT_TRUE(HasLine(text, R"(Team\s+W\s+L\s+T\s+Pct\s+DW\s+DL\s+DT\s+DPct\s+Points)"))
        << text.toStdString();
    // Two games in the week: the averages divide by 2 (11 / 2 rounds to 6).
    EXPECT_TRUE(HasLine(text, R"(Team # 1\s+2\s+0\s+0\s+1\.000\s+1\s+0\s+0\s+1\.000\s+20\s+)"
                              R"(10\s+11\s+6\s+)"));
    // Team 4 tied division rival 3 (4-4) and lost to team 2 (4-7). Half a win over two games gives
    // .250, and the division tie gives .500. It scored 8, averaging 4, and allowed 11, averaging
    // 6.
    EXPECT_TRUE(HasLine(text, R"(Team # 4\s+0\s+1\s+1\s+\.250\s+0\s+0\s+1\s+\.500\s+8\s+4\s+)"
                              R"(11\s+6\s+.*L ?1\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(Head to Head Results\s+Game 1)"));
    EXPECT_TRUE(HasLine(text, R"(Head to Head Results\s+Game 2)"));
}

TEST_F(WeeklyReportsBatchTest, DeclaredPlayerOnByeCarriesLastWeeksPoints) {
    // Dallas's index into the bye-week table.
    const int dallas = FindNflTeam(QStringLiteral("DAL"));
    ASSERT_GE(dallas, 0);
    // The bye has to fall in week 2 or later so that a week before it exists to carry points from.
    const int bye = ReadByeWeekSetting(QString::fromLatin1(DefaultByeWeekSetting)).Week[dallas];
    ASSERT_GE(bye, 2);
    // Every week up to the bye has the rosters of week 1; team 1 declares
    // its starter for the bye week.
    for (int t = 1; t <= 4; ++t) {
        ChangeTeam(t, [t, bye](TeamRecord& team) {
            // Copies week 1's roster into weeks 2 through the bye; roster index w-1 holds week w.
            for (int w = 2; w <= bye; ++w) {
                team.Rosters[std::size_t(w - 1)] = team.Rosters[0];
            }
            if (t == 1) {
                // Team 1 declares its starter for the bye week through Rollover1 "1".
                team.Rosters[std::size_t(bye - 1)][2].Rollover1 = QStringLiteral("1");
            }
        });
    }
    // The starter scored 12 in the week before the bye.
    QByteArray players;
    {
        QFile file(folder.filePath(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        players = file.readAll();
    }
    // Player records lie back to back, with key k starting k-1 record lengths into the file. Team
    // 1's starter, key 2, therefore begins one record length in.
    const qint64 at = qint64(StarterKey(1) - 1) * PlayerRecordLength;
    PlayerRecord starter = DecodePlayerRecord(players.mid(at, PlayerRecordLength));
    // Gives the starter 12 misc points in the week before the bye, the points the declared player
    // should carry forward.
    starter.Week(bye - 1).Misc = 12;
    players.replace(at, PlayerRecordLength, EncodePlayerRecord(starter));
    {
        QFile file(folder.filePath(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(players);
    }
    const QString pdf = Out("rollover.pdf");
    Run run = Batch({"report", "weekly-scoring", "--league", "DATA001", "--week",
                     QString::number(bye), "--options", "001", "--out", pdf});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString text = PdfText(pdf);
    // The asterisk after DAL marks a team on its bye. The declared starter shows last week's 12,
    // not this week's 0.
    EXPECT_TRUE(
        HasLine(text, R"(Bar\|Sem;Back\s+DAL \*\s+RB\s+S\s+Misc Points All Leagues\s+12\s+12)"))
        << text.toStdString();
    // Not declared: this week's points, none.
    EXPECT_TRUE(HasLine(text, R"(Start,2\s+DAL\s+RB\s+S\s+0\s+0)"));

    // The standings for the week before the bye show the starter's 12 there, and list Dallas among
    // the next week's bye teams.
    run = Batch({"report", "standings", "--league", "DATA001", "--week", QString::number(bye - 1),
                 "--out", pdf});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString standings = PdfText(pdf);
    EXPECT_TRUE(HasLine(standings, R"(Team # 1\s+Bar\|Sem;Back\s+DAL\s+RB\s+S\s+12)"))
        << standings.toStdString();
    EXPECT_TRUE(HasLine(standings,
                        QStringLiteral(R"(Bye teams this coming week \(%1-.*\):.*DAL)").arg(bye)));
}

} // namespace
} // namespace kvl
