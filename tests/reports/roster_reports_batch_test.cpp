/*
 * Runs the team-roster and starting-lineup reports end to end through the batch tool on a
 * four-team league, then reads the output back as text. SetUp writes the player file, fills week 6
 * rosters through SetRoster and schedules 1-2,3-4 for that week. Each test may change options,
 * rosters or the schedule before calling Make. Make runs one report with an option string, stores
 * the JSON title in lastTitle and returns PDF or HTML text. ExpectInOrder and HasLine then check
 * the order and column layout of that text.
 */
#include "league/schedule_draft.h"
#include "nfl/nfl_tables.h"
#include "support/batch_league_fixture.h"

#include <QFileInfo>

namespace kvl {
namespace {

// A 4-team league reported at week 6 (NFL week 6 under no offset: Detroit
// has its bye, Buffalo has it the week after). Team 1 holds the marks and
// the money; team 2 an injured-reserve entry; teams 3 and 4 fill the
// schedule with legal lineups. Team 1 beat team 2 in week 1.
class RosterReportsBatchTest : public test::BatchLeagueTest {
protected:
    // Serves both as the --week passed to every report and, minus one, as the index into Rosters,
    // so week 6 rosters live at index 5.
    static constexpr int kWeek = 6;

    // One roster entry: a player key and a one-character status written to both Lineup1 and
    // Lineup2. The tests treat "S" as starter, "1" and "2" as reserve order, " " as benched and
    // "I" as injured reserve.
    struct Slot {
        int Key;
        const char* Status;
    };

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The YTD cases trace this player's points. Week 1 misc 5 plus week 6 misc 3 gives 8 for
        // F111. Adding week 1's 2 extra points gives 10 for F211. Week 6 alone, where he starts,
        // gives 3 for F311 and N300.
        PlayerRecord runner = Player(3, "Runner,Bob", "BUF", "RB");
        runner.Week(1).Misc = 5;
        runner.Week(kWeek).Misc = 3;
        // Salaries are in cents: 123450 prints as $1,234.50. Team 1's cap total is 123450 + 50000
        // + 25 + 1000 = 174475, shown as $1,744.75.
        runner.Salary = 123450;
        PlayerRecord quarter = Player(2, "Quarter,Ann", "DET", "QB");
        quarter.Salary = 50000;
        PlayerRecord catcher = Player(4, "Catcher,Cy", "DAL", "WR");
        // A value of -1 makes the roster report print "(IR)" after the name. The player still
        // holds reserve status "1" in the lineups.
        catcher.InjuredReserve = -1;
        catcher.Salary = 25;
        PlayerRecord kicker = Player(5, "Kicker,Dee", "ARI", "K ");
        kicker.Salary = 1000;
        // Records are listed in key order, 2 through 19.
        WritePlayers({quarter, runner, catcher, kicker, Player(6, "Spare,Jo", "KC", "WR"),
                      Player(7, "Pass,Hal", "KC", "QB"), Player(8, "Back,Eve", "KC", "RB"),
                      Player(9, "Wide,Gus", "ARI", "WR"), Player(10, "Tight,Fay", "DAL", "TE"),
                      Player(11, "Hurt,Ike", "DAL", "RB"), Player(12, "Lone,Kim", "ARI", "RB"),
                      Player(13, "Solo,Lee", "DET", "WR"), Player(14, "Res,May", "BUF", "TE"),
                      Player(15, "Res,Ned", "KC", "K "), Player(16, "Four,Ola", "KC", "RB"),
                      Player(17, "Four,Pat", "KC", "WR"), Player(18, "Four,Quin", "KC", "TE"),
                      Player(19, "Four,Rex", "KC", "K ")});
        NewLeague(4);
        // Positions 1 and 2 allow two starters each and the other three allow one, with no
        // minimum. Together with two starters and two reserves per team, this leaves every
        // SetRoster lineup legal.
        ChangeOptions([](LeagueOptions& o) {
            o.LineupMin.fill(0);
            o.LineupMax.fill(0);
            for (const int position : {0, 1, 2, 3, 4}) {
                o.LineupMax[std::size_t(position)] = position == 1 || position == 2 ? 2 : 1;
            }
            o.StarterTotal = 2;
            o.Reserves = 2;
        });
        // Team 1 starts the runner and the quarterback, keeps the catcher and the kicker as
        // reserves 1 and 2, and benches Spare. The starting-lineup report never shows a benched
        // player.
        SetRoster(1, {{3, "S"}, {2, "S"}, {4, "1"}, {5, "2"}, {6, " "}});
        SetRoster(2, {{7, "S"}, {8, "S"}, {9, "2"}, {10, "1"}, {11, "I"}});
        SetRoster(3, {{12, "S"}, {13, "S"}, {14, "1"}, {15, "2"}});
        SetRoster(4, {{16, "S"}, {17, "S"}, {18, "1"}, {19, "2"}});
        // Week 1: the runner sat on team 1's bench with 2 extra points.
        ChangeTeam(1, [](TeamRecord& team) {
            // Rosters[0] is week 1. Putting the runner on the bench there with 2 extra points is
            // what separates F211's total of 10 from F311's total of 3.
            team.Rosters[0][0].RecordKey = RecordKeyText(3);
            team.Rosters[0][0].Lineup1 = QStringLiteral(" ");
            team.Rosters[0][0].ExtraPoints = 2;
            // The W and L results produce the "(1-0-0)" and "(0-1-0)" records that every report
            // prints after the team names.
            team.Games1[0].Result = QStringLiteral("W");
        });
        ChangeTeam(2, [](TeamRecord& team) { team.Games1[0].Result = QStringLiteral("L"); });
        // Every report reads this week 6 pairing, so a failure here ends SetUp before any test
        // runs.
        ASSERT_EQ(Batch({"schedule", "--league", "DATA001", "--week", QString::number(kWeek),
                         "--set", "1-2,3-4"})
                      .Exit,
                  0);
    }

    // Writes the slots from index 0 in list order into the week kWeek roster. Slots past the list
    // keep whatever the fixture left there.
    void SetRoster(int team, const QList<Slot>& slots) {
        ChangeTeam(team, [&](TeamRecord& record) {
            WeekRoster& roster = record.Rosters[std::size_t(kWeek - 1)];
            for (int i = 0; i < slots.size(); ++i) {
                roster[std::size_t(i)].RecordKey = RecordKeyText(slots[i].Key);
                roster[std::size_t(i)].Lineup1 = QString::fromLatin1(slots[i].Status);
                roster[std::size_t(i)].Lineup2 = QString::fromLatin1(slots[i].Status);
            }
        });
    }

    // The report as text: PDF through pdftotext, HTML one cell to a line.
    QString Make(const char* name, const QString& options, const char* file,
                 const QStringList& extra = {}) {
        // A failed run is reported with its stderr, but the output file is still read, so the text
        // checks that follow also fail with their own messages.
        const Run run =
            Report(name, file,
                   QStringList{"--week", QString::number(kWeek), "--options", options} + extra);
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        lastTitle = run.Json["title"].toString();
        const QString path = Out(file);
        return path.endsWith(".pdf") ? PdfText(path) : HtmlText(path);
    }

    // Each part is searched for from just past the previous match. For example, matches at 10 and
    // 25 mean the third part is searched for from 26. A missing part returns -1 and fails
    // EXPECT_GT. Taking the max keeps later parts from being searched for from the start after a
    // miss.
    static void ExpectInOrder(const QString& text, const QStringList& parts) {
        qsizetype at = -1;
        for (const QString& part : parts) {
            const qsizetype next = text.indexOf(part, at + 1);
            EXPECT_GT(next, at) << part.toStdString() << " out of order in\n" << text.toStdString();
            at = std::max(at, next);
        }
    }

    // Holds the title of the most recent Make call. Tests compare it right after that call.
    QString lastTitle;
};

TEST_F(RosterReportsBatchTest, RosterByFantasyTeamWithItsOptionalColumns) {
    struct Case {
        const char* Options;
        const char* File;
        const char* Header;  // the header row as pdftotext lays it out
        const char* Runner;  // team 1's first row
        const char* Missing; // a header that must not be there, or nothing
    };
    // The second option character picks the YTD rule (0 means no column), and the third adds the
    // Opp column. Both are visible in the expected headers.
    const Case cases[] = {
        {"F111", "roster.pdf", R"(Player\s+Pos\s+Opp\s+YTD\s*$)",
         R"(Runner,Bob \*\*\s+RB\s+\S+\s+8\s*$)", nullptr},
        // On the team's roster: week 1's points and extra points count.
        {"F211", "roster2.pdf", R"(Player\s+Pos\s+Opp\s+YTD\s*$)",
         R"(Runner,Bob \*\*\s+RB\s+\S+\s+10\s*$)", nullptr},
        // Starter or reserve only: the benched week 1 does not.
        {"F311", "roster3.pdf", R"(Player\s+Pos\s+Opp\s+YTD\s*$)",
         R"(Runner,Bob \*\*\s+RB\s+\S+\s+3\s*$)", nullptr},
        {"F001", "roster0.pdf", R"(Player\s+Pos\s*$)", R"(Runner,Bob \*\*\s+RB\s*$)", "YTD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options);
        const QString text = Make("team-roster", QString::fromLatin1(c.Options), c.File);
        // The title has two spaces before "Week".
        EXPECT_EQ(lastTitle, "Club - Rosters (by Fantasy Team)  Week 6");
        EXPECT_TRUE(HasLine(text, QString::fromLatin1(c.Header))) << text.toStdString();
        EXPECT_TRUE(HasLine(text, QString::fromLatin1(c.Runner))) << text.toStdString();
        // Only the F001 case sets Missing. In that case neither the YTD column nor the Opp column
        // may appear.
        if (c.Missing) {
            EXPECT_FALSE(text.contains(QString::fromLatin1(c.Missing)));
            EXPECT_FALSE(text.contains("Opp"));
        }
        // Won-lost record after the name; roster order; the marks.
        ExpectInOrder(text, {"Team # 1 (1-0-0)", "Runner,Bob **", "Quarter,Ann *",
                             "Catcher,Cy (IR)", "Kicker,Dee", "Spare,Jo", "Team # 2 (0-1-0)",
                             "Hurt,Ike (IR)", "Team # 3 (0-0-0)", "Team # 4"});
        // SetUp never turns the salary cap on, and these checks expect both the cap column and the
        // cap total to stay absent without it.
        EXPECT_FALSE(text.contains("Salary Cap"));
        EXPECT_FALSE(text.contains("Cap Total:"));
        // The bye footnote explains the marks.
        EXPECT_TRUE(text.contains("Teams on a bye this week (6-")) << text.toStdString();
    }
}

TEST_F(RosterReportsBatchTest, RosterOpponentsAndSalaryCap) {
    // Only the cap switch shows in the output. The amount appears in neither the column nor the
    // totals.
    ChangeOptions([](LeagueOptions& o) {
        o.UseSalaryCap = 1;
        o.SalaryCapAmount = 200000;
    });
    const QString html = Make("team-roster", "F011", "cap.htm");
    EXPECT_TRUE(html.contains("Player\nPos\nOpp\nSalary Cap\n")) << html.toStdString();
    // Arizona plays at Seattle in week 6; Detroit has its bye.
    EXPECT_TRUE(html.contains("Kicker,Dee\nK\nat SEA\n$10.00\n")) << html.toStdString();
    // Detroit's bye week prints BYE in the Opp cell and marks the player with one star. Buffalo's
    // bye next week gives the runner two stars.
    EXPECT_TRUE(html.contains("Quarter,Ann *\nQB\nBYE\n$500.00\n"));
    EXPECT_TRUE(html.contains("Runner,Bob **\nRB\n"));
    EXPECT_TRUE(html.contains("$1,234.50"));
    EXPECT_TRUE(html.contains("Cap Total:\n$1,744.75\n")) << html.toStdString();
    // No player on team 2 is given a salary, so its total is zero.
    EXPECT_TRUE(html.contains("Cap Total:\n$0.00\n")); // team 2 earns nothing

    // With the YTD column on, it sits between Opp and the Salary Cap column.
    const QString pdf = Make("team-roster", "F111", "cap.pdf");
    EXPECT_TRUE(HasLine(pdf, R"(Player\s+Pos\s+Opp\s+YTD\s+Salary Cap\s*$)")) << pdf.toStdString();
    EXPECT_TRUE(HasLine(pdf, R"(Cap Total:\s+\$1,744\.75\s*$)")) << pdf.toStdString();
}

TEST_F(RosterReportsBatchTest, RosterByNflTeam) {
    // The cap is on but no amount is set. The NFL-team layout shows the Salary Cap column but
    // prints no Cap Total lines.
    ChangeOptions([](LeagueOptions& o) { o.UseSalaryCap = 1; });
    const QString html = Make("team-roster", "N011", "nfl.htm");
    EXPECT_EQ(lastTitle, "Club - Rosters (by NFL Team)  Week 6");
    EXPECT_TRUE(html.contains("Player\nTeam\nPos\nOpp\nSalary Cap\nFantasy Team\n"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("NFL Opponent: at Seattle Seahawks"));
    // The fantasy team that holds each player fills the last cell of the row.
    EXPECT_TRUE(html.contains("Kicker,Dee\nARI\nK\nat SEA\n$10.00\nTeam # 1\n"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("Catcher,Cy (IR)\nDAL\nWR\n"));
    // Team table order; within a team the fantasy teams in order.
    ExpectInOrder(html, {"Arizona Cardinals", "Kicker,Dee", "Wide,Gus", "Lone,Kim", "Buffalo Bills",
                         "Dallas Cowboys", "Detroit Lions", "Quarter,Ann *", "Solo,Lee *",
                         "KC - Kansas City Chiefs"});
    EXPECT_FALSE(html.contains("Cap Total:"));

    // N300 means YTD rule 3 and no Opp column. The runner therefore shows only his week 6 points,
    // 3, and the per-team "NFL Opponent:" line disappears.
    const QString pdf = Make("team-roster", "N300", "nfl.pdf");
    EXPECT_TRUE(HasLine(pdf, R"(Player\s+Team\s+Pos\s+YTD\s+Salary Cap\s+Fantasy Team\s*$)"))
        << pdf.toStdString();
    EXPECT_TRUE(HasLine(pdf, R"(Runner,Bob \*\*\s+BUF\s+RB\s+3\s+\$1,234\.50\s+Team # 1\s*$)"))
        << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("NFL Opponent:"));
}

TEST_F(RosterReportsBatchTest, LineupsByFantasyTeam) {
    struct Case {
        const char* Options;
        const char* File;
        const char* Header;
        const char* Row; // the first starters of teams 1 and 2 side by side
        bool Reserves;
    };
    // The fifth option character turns reserves on or off, and the third turns on Opp. Teams 1 and
    // 2 print side by side because they are paired in week 6.
    const Case cases[] = {
        {"F0101", "lineup.pdf", R"(Player\s+Team\s+Pos\s+Player\s+Team\s+Pos\s*$)",
         R"(Quarter,Ann \(bye week this week\)\s+S\s+DET\s+QB\s+Pass,Hal\s+S\s+KC\s+QB\s*$)", true},
        {"F0111", "lineupopp.pdf", R"(Player\s+Team\s+Pos\s+Opp\s+Player\s+Team\s+Pos\s+Opp\s*$)",
         R"(Quarter,Ann \(bye week this week\)\s+S\s+DET\s+QB\s+BYE\s+Pass,Hal\s+S\s+KC\s+QB\s+\S+)",
         true},
        {"F0100", "lineupnores.pdf", R"(Player\s+Team\s+Pos\s+Player\s+Team\s+Pos\s*$)",
         R"(Quarter,Ann \(bye week this week\)\s+S\s+DET\s+QB\s+Pass,Hal\s+S\s+KC\s+QB\s*$)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options);
        const QString text = Make("starting-lineup", QString::fromLatin1(c.Options), c.File);
        EXPECT_EQ(lastTitle, "Club - Lineups by Fantasy Team Week 6");
        EXPECT_TRUE(HasLine(text, QString::fromLatin1(c.Header))) << text.toStdString();
        EXPECT_TRUE(HasLine(text, QString::fromLatin1(c.Row))) << text.toStdString();
        EXPECT_TRUE(HasLine(text, R"(Team # 1 \(1-0-0\)\s+Team # 2 \(0-1-0\)\s*$)"));
        // The Opp cell of Buffalo's runner may read "at X" or a bare code, so the pattern allows
        // both before team 2's starter.
        EXPECT_TRUE(HasLine(text, R"(Runner,Bob \(bye week next week\)\s+S\s+BUF\s+RB\s+)"
                                  R"((at )?\S*\s*Back,Eve\s+S\s+KC\s+RB)"))
            << text.toStdString();
        // The reserve row of both teams appears exactly when the case includes reserves.
        EXPECT_EQ(
            HasLine(text,
                    R"(Catcher,Cy\s+R\s+DAL\s+WR\s+(at |BYE)?\S*\s*Tight,Fay\s+R\s+DAL\s+TE)"),
            c.Reserves)
            << text.toStdString();
        EXPECT_EQ(text.contains("Hurt,Ike"), c.Reserves);
        EXPECT_FALSE(text.contains("Spare,Jo")); // benched
        // Reserve order, then the injured reserve.
        if (c.Reserves) {
            // Team 2's reserves are listed by status, "1" before "2", followed by the "I" entry.
            // The same holds for team 1's catcher and kicker.
            ExpectInOrder(text, {"Tight,Fay", "Wide,Gus", "Hurt,Ike"});
            EXPECT_TRUE(HasLine(text, R"(Hurt,Ike\s+IR\s+DAL\s+RB)"));
        }
        EXPECT_LT(text.indexOf("Team # 1"), text.indexOf("Team # 3"));
        // Every team plays in week 6 under SetUp's schedule, so no cell reads BYE.
        EXPECT_FALSE(text.contains("BYE\n"));
        // Game headings appear only in double-header weeks.
        EXPECT_FALSE(text.contains("Game 1"));
    }
}

TEST_F(RosterReportsBatchTest, LineupsOrderedByScheduleOrByTeamNumber) {
    // Team 3 alone with a bye, team 4 against team 1 and team 2 alone: the
    // schedule order puts 4-1 first.
    ChangeRecord(ScheduleRecordNumber, [](const QByteArray& bytes) {
        LeagueSchedule s = DecodeLeagueSchedule(bytes);
        const int16_t slots[] = {4, 1, 3, LeagueSchedule::Bye, 2, LeagueSchedule::Bye};
        // Writes all 16 matchup positions of game 1 in week 6. Positions past the six listed are
        // zeroed, so none of SetUp's 1-2,3-4 pairing remains.
        for (int i = 0; i < 16; ++i) {
            s.SetMatchup(1, kWeek, i + 1, i < 6 ? slots[i] : int16_t(0));
        }
        return EncodeLeagueSchedule(s);
    });
    // The second character 0 orders the pairs by schedule position. Team 3's bye prints as a BYE
    // cell beside it.
    const QString schedule = Make("starting-lineup", "F0101", "sched.htm");
    ExpectInOrder(schedule, {"Team # 4", "Team # 1 (1-0-0)", "Team # 3", "BYE", "Team # 2"});
    EXPECT_TRUE(schedule.contains("Team # 3 (0-0-0)\nBYE\n")) << schedule.toStdString();

    // The second character 1 pairs teams by number, 1 with 2 and 3 with 4, ignoring the schedule,
    // so no BYE appears.
    const QString numbered = Make("starting-lineup", "F1101", "numbered.htm");
    ExpectInOrder(numbered,
                  {"Team # 1 (1-0-0)\nTeam # 2 (0-1-0)\n", "Team # 3 (0-0-0)\nTeam # 4 (0-0-0)\n"});
    EXPECT_FALSE(numbered.contains("BYE")) << numbered.toStdString();
}

TEST_F(RosterReportsBatchTest, LineupsInADoubleHeaderWeekNumberTheGames) {
    ChangeOptions([](LeagueOptions& o) {
        o.DoubleHeaders = 1;
        o.SameLineup = 0;
    });
    // Schedules game 2 of week 6 as 1-3,2-4, while game 1 keeps SetUp's 1-2,3-4.
    ASSERT_EQ(Batch({"schedule", "--league", "DATA001", "--week", QString::number(kWeek), "--game",
                     "2", "--set", "1-3,2-4"})
                  .Exit,
              0);
    // Game 2 of team 1 starts the kicker instead of the quarterback.
    ChangeTeam(1, [](TeamRecord& team) {
        // Index 1 is the quarterback and index 3 the kicker, following SetRoster's order for team
        // 1. Only the game 2 statuses change.
        WeekRoster& roster = team.Rosters[std::size_t(kWeek - 1)];
        roster[1].Lineup2 = QStringLiteral("2");
        roster[3].Lineup2 = QStringLiteral("S");
    });
    const QString text = Make("starting-lineup", "F0100", "double.pdf");
    ExpectInOrder(text, {"Game 1", "Team # 1 (1-0-0)", "Quarter,Ann", "Team # 3", "Game 2",
                         "Team # 1 (1-0-0)", "Kicker,Dee", "Team # 2"});
    EXPECT_TRUE(HasLine(text, R"(^\s*Game 1\s*$)")) << text.toStdString();
    // This side-by-side line can only come from game 2's 1-3 pairing.
    EXPECT_TRUE(HasLine(text, R"(Team # 1 \(1-0-0\)\s+Team # 3 \(0-0-0\))"));
    // In game 2 the quarterback is reserve "2", and F0100 hides reserves, so he appears only under
    // game 1.
    EXPECT_EQ(text.count("Quarter,Ann"), 1) << text.toStdString();
}

TEST_F(RosterReportsBatchTest, LineupsByNflTeam) {
    const QString html = Make("starting-lineup", "N0101", "nfl.htm");
    EXPECT_EQ(lastTitle, "Club - Lineups by NFL Team - Week 6-Oct. 16th");
    // Without the Opp option the column keeps an empty header cell.
    EXPECT_TRUE(html.contains("Player\nPos\n\nFantasy Team\n")) << html.toStdString();
    EXPECT_TRUE(html.contains("DET - Detroit Lions (bye week this week)"));
    EXPECT_TRUE(html.contains("BUF - Buffalo Bills (bye week next week)"));
    // The status column shows R for a reserve, S for a starter and IR for injured reserve.
    EXPECT_TRUE(html.contains("Kicker,Dee\nK\nR\nTeam # 1\n")) << html.toStdString();
    // Starters first, then reserves, then injured reserve.
    ExpectInOrder(html, {"Dallas Cowboys", "Catcher,Cy\nWR\nR\nTeam # 1",
                         "Tight,Fay\nTE\nR\nTeam # 2", "Hurt,Ike\nRB\nIR\nTeam # 2"});
    ExpectInOrder(
        html, {"Arizona Cardinals", "Lone,Kim\nRB\nS\nTeam # 3", "Kicker,Dee", "Buffalo Bills"});

    // Opp is on and reserves are off, so the kicker disappears while the starter from the same NFL
    // team shows its opponent.
    const QString withOpponent = Make("starting-lineup", "N0110", "nflopp.htm");
    EXPECT_TRUE(withOpponent.contains("Player\nPos\nOpp\nFantasy Team\n"));
    EXPECT_TRUE(withOpponent.contains("Lone,Kim\nRB\nat SEA\nTeam # 3\n"))
        << withOpponent.toStdString();
    EXPECT_FALSE(withOpponent.contains("Kicker,Dee")); // a reserve
}

TEST_F(RosterReportsBatchTest, IllegalLineupsAskBeforeTheReport) {
    // Benching team 4's second starter leaves it one starter short of StarterTotal 2, which makes
    // its lineup illegal.
    ChangeTeam(4, [](TeamRecord& team) {
        team.Rosters[std::size_t(kWeek - 1)][1].Lineup1 = QStringLiteral(" ");
    });
    const QStringList week{"--week", QString::number(kWeek)};
    // With --no the prompt is answered no: the run exits 1 and writes no file.
    Run run = Batch(QStringList{"--no", "report", "starting-lineup", "--league", "DATA001", "--out",
                                Out("no.pdf")} +
                    week);
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("Starting Lineup Report: The following team(s) do not have legal "
                                 "lineups! Team # 4  Continue with report?"))
        << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Out("no.pdf")));

    // With --yes the same prompt lets the report run, and the illegal team is still printed.
    run = Batch(QStringList{"--yes", "report", "starting-lineup", "--league", "DATA001", "--out",
                            Out("yes.pdf")} +
                week);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(PdfText(Out("yes.pdf")).contains("Four,Ola"));
    // The roster report asks nothing.
    run = Batch(QStringList{"--no", "report", "team-roster", "--league", "DATA001", "--out",
                            Out("roster.pdf")} +
                week);
    // The team-roster report runs without the lineup check, so --no has nothing to refuse.
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
}

TEST_F(RosterReportsBatchTest, BothReportsInAStreamWithTheirOwnOptions) {
    // The stream reports the current week, 1: it gets week 6's rosters.
    for (int t = 1; t <= 4; ++t) {
        // Copies the whole week 6 roster over week 1, which also replaces SetUp's benched-runner
        // entry in slot 0.
        ChangeTeam(t, [](TeamRecord& team) { team.Rosters[0] = team.Rosters[kWeek - 1]; });
    }
    ASSERT_EQ(Batch({"schedule", "--league", "DATA001", "--week", "1", "--set", "1-2,3-4"}).Exit,
              0);
    // Each saved report carries its own option string after the colon. The stream run shows this:
    // NFL-team rosters with Opp, then lineups by team number.
    Run run = Batch({"stream", "save", "--league", "DATA001", "--description", "Rosters",
                     "--report", "team-roster:N011", "--report", "starting-lineup:F1101"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString htm = Out("stream.htm");
    run = Batch({"stream", "run", "1", "--league", "DATA001", "--week", "1", "--out", htm});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QFile file(htm);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw HTML is read so that the "Back To Top" links can be counted. HtmlText's cell text is
    // used for the order checks.
    const QString raw = QString::fromLatin1(file.readAll());
    // Each of the two reports ends with its own link back to the top.
    EXPECT_EQ(raw.count("Back To Top"), 2) << raw.toStdString();
    const QString text = HtmlText(htm);
    ExpectInOrder(text, {"Club - Rosters (by NFL Team)  Week 1", "ARI - Arizona Cardinals",
                         "Back To Top", "Club - Lineups by Fantasy Team Week 1",
                         "Team # 1 (0-0-0)\nTeam # 2 (0-0-0)\n", "Back To Top"});
    // The roster's option text: opponents, no YTD column.
    EXPECT_TRUE(text.contains("Player\nTeam\nPos\nOpp\nFantasy Team\n")) << text.toStdString();
}

} // namespace
} // namespace kvl
