/*
 * Tests four player reports run through the batch command (scoring leaders, free agents, average
 * stats and year-to-date starter points), plus a saved stream that chains them into one file.
 * SetUp writes nine players and builds a four-team league from them, with week 1 rosters set
 * through Roster. Leaders and FreeAgents build the fixed-width option strings these reports take.
 * Html runs a report to an HTML file and returns its text one cell to a line. Tests change the
 * league with ChangeOptions and ChangeTeam before a run, so that run reads the league as changed.
 */
#include "nfl/nfl_tables.h"
#include "support/batch_league_fixture.h"

#include <QFileInfo>

#include <map>

namespace kvl {
namespace {

// A 4-team league scored by misc points only (every scoring rule is 0), with
// statistics where the averages need them. Three quarterbacks tie on 15
// points over weeks 1-2, two of them with the same name. Week 1 rosters:
// team 1 starts Alpha (DAL), its kicker and its defense and holds a
// receiver in reserve; team 2 benches a tight end; team 3 starts Bravo.
// Alpha of New England, Charlie and Runner are on no roster.
class PlayerReportsBatchTest : public test::BatchLeagueTest {
protected:
    // Record keys of the players written in SetUp; Roster refers to players by the same keys.
    enum Key : int {
        AlphaDal = 2,
        BravoGb = 3,
        AlphaNe = 4,
        Charlie = 5,
        Wide = 6,
        Tight = 7,
        Kicker = 8,
        Defense = 9,
        Runner = 10,
    };

    // Sets the week's misc points and marks the week played with -1; only marked weeks count as
    // weeks in the averages report.
    static void Played(PlayerRecord& r, int week, int misc) {
        r.Week(week).Misc = int16_t(misc);
        r.Week(week).Played = -1;
    }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        PlayerRecord alpha = Player(AlphaDal, "Alpha,Al", "DAL", "QB");
        Played(alpha, 1, 10);
        // Stats feed the averages columns: indexes 0 to 2 give PA, PC and PY, and 4 and 5 give RA
        // and RY. Over weeks 1-2 Alpha averages (30+20)/2 = 25.0 PA and (4+2)/2 = 3.0 RA.
        alpha.Week(1).Stats = {30, 20, 250, 0, 4, 12, 0, 0, 0, 0};
        Played(alpha, 2, 5);
        alpha.Week(2).Stats = {20, 10, 150, 0, 2, 8, 0, 0, 0, 0};
        PlayerRecord bravo = Player(BravoGb, "Bravo,Bo", "GB", "QB");
        Played(bravo, 1, 15);
        PlayerRecord alphaNe = Player(AlphaNe, "Alpha,Al", "NE", "QB");
        Played(alphaNe, 2, 15);
        PlayerRecord charlie = Player(Charlie, "Charlie,Cy", "MIA", "QB");
        Played(charlie, 1, 3);
        // Points, but not a game played: nothing to average over.
        PlayerRecord wide = Player(Wide, "Wide,Will", "DAL", "WR");
        // Misc points without the played mark: they count in the leaders report (8 for Wide), but
        // the averages report shows 0 weeks and zeros, the 7 in Stats[0] included.
        wide.Week(1).Misc = 8;
        wide.Week(1).Stats[0] = 7;
        PlayerRecord tight = Player(Tight, "Tight,Ted", "NYG", "TE");
        Played(tight, 1, 12);
        PlayerRecord kicker = Player(Kicker, "Kick,Kim", "DAL", "K");
        Played(kicker, 1, 6);
        // The kicker has no Stats set, so his figures in the averages row come from this
        // scoring-play text.
        kicker.Week(1).ScoringPlays = Fixed(QStringLiteral("G045G030U050E 03"), 40);
        PlayerRecord defense = Player(Defense, "Defense - DAL", "DAL", "DT");
        defense.PlayerId = Fixed(QStringLiteral("DTDAL"), 5);
        Played(defense, 1, 4);
        defense.Week(1).Stats = {90, 120, 17, 1, 3, 2, 1, 0, 0, 0};
        // Every week after the first carries NoGamePlayed in stat 3.
        for (int w = 2; w <= PlayerWeeks; ++w) {
            defense.Week(w).Stat(3) = NoGamePlayed;
        }
        PlayerRecord runner = Player(Runner, "Runner,Ray", "ARI", "RB");
        Played(runner, 1, 20);
        WritePlayers({alpha, bravo, alphaNe, charlie, wide, tight, kicker, defense, runner});
        NewLeague(4);
        // With default scoring rules, Alpha (DAL) scores 10 + 5 = 15 over weeks 1-2.
        ChangeOptions([](LeagueOptions& o) { o.Scoring = ScoringRules{}; });
        // "S" starts a player, "1" puts the receiver in reserve and an empty status benches the
        // tight end; these decide the starters-only leaders option and the YTD starter totals.
        Roster(1, {{AlphaDal, "S"}, {Wide, "1"}, {Kicker, "S"}, {Defense, "S"}});
        Roster(2, {{Tight, ""}});
        Roster(3, {{BravoGb, "S"}});
    }

    // Puts (key, status) into the team's first slots of week `week`.
    void Roster(int team, const QList<std::pair<int, const char*>>& players, int week = 1) {
        // Slots past the list keep their old contents, so a shorter list does not clear the rest
        // of a roster.
        ChangeTeam(team, [&](TeamRecord& t) {
            WeekRoster& roster = t.Rosters[std::size_t(week - 1)];
            for (int i = 0; i < players.size(); ++i) {
                roster[std::size_t(i)].RecordKey = RecordKeyText(players[i].first);
                roster[std::size_t(i)].Lineup1 = QString::fromLatin1(players[i].second);
            }
        });
    }

    // The leaders' option text: the include choice, then per position row
    // its check, minimum and maximum.
    static QString Leaders(int include, const std::map<int, std::pair<int, int>>& checked) {
        // Each row is a check digit and two numbers 5 wide, unchecked rows getting minimum 0 and
        // maximum 10. Leaders(0, {{QB, {0, 3}}}) gives "0", then "1    0    3", then ten rows "0
        // 0   10": 122 characters in all.
        QString text = QString::number(include);
        for (int p = 0; p < 11; ++p) {
            const auto it = checked.find(p);
            const bool on = it != checked.end();
            text += QString::number(on ? 1 : 0) +
                    QStringLiteral("%1").arg(on ? it->second.first : 0, 5) +
                    QStringLiteral("%1").arg(on ? it->second.second : 10, 5);
        }
        return text;
    }

    // The free agents' option text: the position rows checked, the minimum
    // and the sort sequence ("PFN").
    static QString FreeAgents(const QList<int>& rows, int minimum, const char* sort) {
        // FreeAgents({QB}, 0, "PFN") gives "10000000000    0PFN": eleven flags, the minimum in
        // five places, then the sort letters.
        QString text;
        for (int p = 0; p < 11; ++p) {
            text += rows.contains(p) ? u'1' : u'0';
        }
        return text + QStringLiteral("%1").arg(minimum, 5) + QString::fromLatin1(sort);
    }

    // The report as HTML text, one cell to a line; runs of blanks read as
    // one, as a browser shows them.
    QString Html(const char* report, const QStringList& extra) {
        const QString htm = Out("report.htm");
        const Run run = Report(report, "report.htm", extra);
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        return HtmlText(htm).replace(QRegularExpression(QStringLiteral(" {2,}")),
                                     QStringLiteral(" "));
    }

    QString Pdf(const char* report, const QStringList& extra) {
        const Run run = Report(report, "report.pdf", extra);
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        return PdfText(Out("report.pdf"));
    }

    static const QStringList kWeeks12;
};

// Weeks 1 to 2 as from and to arguments, appended to most runs.
const QStringList PlayerReportsBatchTest::kWeeks12{"--from", "1", "--to", "2"};

// Indexes of the position rows in the option strings.
constexpr int QB = 0;
constexpr int RB = 1;
constexpr int WR = 2;
constexpr int TE = 3;

TEST_F(PlayerReportsBatchTest, FailedChecksShowTheirMessageAndWriteNothing) {
    struct Case {
        const char* Report;
        QStringList Args;
        const char* Message;
    };
    // Valid options, so each case below fails only on the field it changes.
    const QString qb = Leaders(0, {{QB, {0, 10}}});
    const QString fa = FreeAgents({QB}, 0, "PFN");
    // Week bounds are 1 to 21 in every report, and from after to is refused with its own message.
    // No quarterback has more than 15 points over weeks 1-2, so a minimum of 16 finds nobody.
    const QList<Case> cases = {
        {"scoring-leaders",
         {"--options", qb, "--from", "0", "--to", "2"},
         "Scoring Leaders Report: From Week must be in range of 1 - 21!"},
        {"scoring-leaders",
         {"--options", qb, "--from", "22", "--to", "2"},
         "Scoring Leaders Report: From Week must be in range of 1 - 21!"},
        {"scoring-leaders",
         {"--options", qb, "--from", "1", "--to", "22"},
         "Scoring Leaders Report: To Week must be in range of 1 - 21!"},
        {"scoring-leaders",
         {"--options", qb, "--from", "3", "--to", "2"},
         "Scoring Leaders Report: Illegal week range for Scoring Leaders Report!"},
        {"scoring-leaders",
         {"--options", Leaders(0, {})},
         "Scoring Leaders Report: Please select at least 1 position to report!"},
        {"scoring-leaders",
         {"--options", Leaders(0, {{QB, {0, 10}}, {RB, {0, 0}}})},
         "Scoring Leaders Report: You've selected a position but entered 0 for maximum players "
         "to report. Maximum number of players must be greater than 0."},
        {"free-agents",
         {"--options", FreeAgents({}, 0, "PFN")},
         "Free Agent Report: Please select at least 1 position to report!"},
        {"free-agents",
         {"--options", fa, "--from", "0", "--to", "1"},
         "Free Agent Report: From Week must be in range of 1 - 21!"},
        {"free-agents",
         {"--options", fa, "--from", "1", "--to", "0"},
         "Free Agent Report: To Week must be in range of 1 - 21!"},
        {"free-agents",
         {"--options", fa, "--from", "2", "--to", "1"},
         "Free Agent Report: Illegal week range for Free Agent Report!"},
        {"free-agents",
         {"--options", fa, "--nfl-teams", ""},
         "Free Agent Report: Please select at least 1 NFL team to report."},
        {"free-agents",
         {"--options", FreeAgents({QB}, 16, "PFN"), "--from", "1", "--to", "2"},
         "Free Agent Report: There were no players found that matched selection criteria!"},
        // Every player of the team chosen is on a roster.
        {"free-agents",
         {"--options", fa, "--nfl-teams", "GB"},
         "Free Agent Report: There were no players found that matched selection criteria!"},
        {"averages",
         {"--from", "-1", "--to", "2"},
         "Average Stats Report: From Week must be in range of 1 - 21!"},
        {"averages",
         {"--from", "1", "--to", "30"},
         "Average Stats Report: To Week must be in range of 1 - 21!"},
        {"averages",
         {"--from", "5", "--to", "4"},
         "Average Stats Report: Illegal week range for Average Stat Report!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        const Run run = Report(c.Report, "refused.pdf", c.Args);
        EXPECT_EQ(run.Exit, 1);
        EXPECT_TRUE(run.Err.contains(QString::fromLatin1(c.Message))) << run.Err.toStdString();
        // A refused run must write no output file.
        EXPECT_FALSE(QFileInfo::exists(Out("refused.pdf")));
    }
}

TEST_F(PlayerReportsBatchTest, LeadersRankByPointsThenNameThenId) {
    // Top 3 quarterbacks over weeks 1-2: Alpha (DAL) with 10 + 5, Alpha (NE) and Bravo all reach
    // 15; Charlie has only 3.
    const Run run = Report("scoring-leaders", "leaders.pdf",
                           QStringList{"--options", Leaders(0, {{QB, {0, 3}}})} + kWeeks12);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Json["title"].toString().startsWith(
        "Club - Scoring Leaders Report as of Week 1-" + NflWeekLabel(1)))
        << run.Json["title"].toString().toStdString();
    const QString text = PdfText(Out("leaders.pdf"));
    EXPECT_TRUE(text.contains("All NFL Players Included")) << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(^\s*Week Range: 1 - 2\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(Quarterbacks\s+Top 3 with at least 0 point\(s\)\.)"));
    EXPECT_TRUE(HasLine(text, R"(Rating\s+Player\s+Team\s+Points\s+Fantasy Team)"));
    // Equal points put both Alphas before Bravo by name, and the two Alphas, equal in name as
    // well, are then ordered by id with DAL first.
    const QStringList order = {R"(1\s+Alpha,Al\s+DAL\s+15\s+Team # 1)",
                               R"(2\s+Alpha,Al\s+NE\s+15\s+Free Agent)",
                               R"(3\s+Bravo,Bo\s+GB\s+15\s+Team # 3)"};
    qsizetype at = -1;
    for (const QString& row : order) {
        const QRegularExpressionMatch m = QRegularExpression(row).match(text);
        ASSERT_TRUE(m.hasMatch()) << row.toStdString() << "\n" << text.toStdString();
        // Each match must start after the previous one, which proves the order and not just the
        // presence.
        EXPECT_GT(m.capturedStart(), at) << row.toStdString();
        at = m.capturedStart();
    }
    // The maximum cuts Charlie off; only week 1 counted, Bravo leads alone.
    EXPECT_FALSE(text.contains("Charlie"));
    // Over week 1 alone Bravo's 15 beats Alpha (DAL)'s 10, and Alpha (NE) has no week 1 points, so
    // a maximum of 1 leaves Bravo.
    const QString week1 = Html(
        "scoring-leaders", {"--options", Leaders(0, {{QB, {0, 1}}}), "--from", "1", "--to", "1"});
    EXPECT_TRUE(week1.contains("1\nBravo,Bo\nGB\n15\nTeam # 3\n")) << week1.toStdString();
    EXPECT_FALSE(week1.contains("Alpha"));
}

TEST_F(PlayerReportsBatchTest, LeadersIncludeOptionsMinimumAndFlex) {
    // With flex on, the receiver row reports receivers and tight ends together, as the row header
    // shows.
    ChangeOptions([](LeagueOptions& o) { o.FlexTeWr = -1; });
    struct Case {
        QString Options;
        const char* Line;    // the include line
        QStringList Present; // HTML cell runs that must be there
        QStringList Absent;  // texts that must not
    };
    // Minimum 15 keeps all three 15-point quarterbacks and drops Charlie; 16 keeps none. Include 1
    // drops unrostered players, yet Tight (benched, 12) and Wide (reserve, 8, no game marked)
    // stay. Include 2 keeps starters only, which empties the receiver row.
    const QList<Case> cases = {
        {Leaders(0, {{QB, {15, 10}}}),
         "All NFL Players Included",
         {"Quarterbacks Top 10 with at least 15 point(s).", "3\nBravo,Bo\nGB\n15\nTeam # 3\n"},
         {"Charlie"}},
        {Leaders(0, {{QB, {16, 10}}}),
         "All NFL Players Included",
         {"Quarterbacks Top 10 with at least 16 point(s).\nNo players quailified!"},
         {"Alpha"}},
        {Leaders(1, {{QB, {0, 10}}, {WR, {0, 10}}}),
         "Only Players On a Fantasy Roster Included",
         {"1\nAlpha,Al\nDAL\n15\nTeam # 1\n2\nBravo,Bo\nGB\n15\nTeam # 3\n",
          "Wide Receivers / Tight Ends Top 10 with at least 0 point(s).",
          "1\nTight,Ted\nNYG\n12\nTeam # 2\n2\nWide,Will\nDAL\n8\nTeam # 1\n"},
         {"Free Agent", "Charlie", "\nNE\n"}},
        // The tight end is benched and the receiver a reserve: no starter.
        {Leaders(2, {{QB, {0, 10}}, {WR, {0, 10}}}),
         "Only Players On a Fantasy Roster That Are Starters Are Included",
         {"1\nAlpha,Al\nDAL\n15\nTeam # 1\n2\nBravo,Bo\nGB\n15\nTeam # 3\n",
          "Wide Receivers / Tight Ends Top 10 with at least 0 point(s).\nNo players "
          "quailified!"},
         {"Tight,Ted", "Wide,Will"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options.toStdString());
        const QString html =
            Html("scoring-leaders", QStringList{"--options", c.Options} + kWeeks12);
        EXPECT_TRUE(html.contains(QString::fromLatin1(c.Line))) << html.toStdString();
        for (const QString& present : c.Present) {
            EXPECT_TRUE(html.contains(present)) << present.toStdString() << "\n"
                                                << html.toStdString();
        }
        for (const QString& absent : c.Absent) {
            EXPECT_FALSE(html.contains(absent)) << absent.toStdString();
        }
    }
}

TEST_F(PlayerReportsBatchTest, DuplicatesByConferenceSplitLeadersAndFreeAgents) {
    ChangeOptions([](LeagueOptions& o) { o.DuplicatePlayers = 2; });
    // Team 4 also rosters Alpha (DAL); the report puts team 1 in conference 1 and teams 3 and 4 in
    // conference 2.
    Roster(4, {{AlphaDal, "S"}});
    const QString leaders =
        Html("scoring-leaders", QStringList{"--options", Leaders(0, {{QB, {0, 3}}})} + kWeeks12);
    const qsizetype second = leaders.indexOf("Conference 2");
    ASSERT_GT(second, leaders.indexOf("Conference 1")) << leaders.toStdString();
    const QString first = leaders.left(second);
    const QString other = leaders.mid(second);
    // In conference 1 Bravo is a free agent, since team 3 holds him in conference 2 only.
    EXPECT_TRUE(first.contains("1\nAlpha,Al\nDAL\n15\nTeam # 1\n2\nAlpha,Al\nNE\n15\nFree "
                               "Agent\n3\nBravo,Bo\nGB\n15\nFree Agent\n"))
        << first.toStdString();
    EXPECT_TRUE(other.contains("1\nAlpha,Al\nDAL\n15\nTeam # 4\n2\nAlpha,Al\nNE\n15\nFree "
                               "Agent\n3\nBravo,Bo\nGB\n15\nTeam # 3\n"))
        << other.toStdString();

    // A player is a free agent in the conference where no team holds him.
    const QString agents =
        Html("free-agents", QStringList{"--options", FreeAgents({QB}, 0, "FPN")} + kWeeks12);
    const qsizetype split = agents.indexOf("Conference 2");
    ASSERT_GT(split, agents.indexOf("Conference 1")) << agents.toStdString();
    const QString one = agents.left(split);
    const QString two = agents.mid(split);
    // Free-agent averages divide by the weeks in the range, not the weeks played: Alpha (NE)
    // played only week 2, yet shows 15 / 2 = 7.50.
    EXPECT_TRUE(one.contains("Alpha,Al\nNE\nQB\n15\n7.50")) << one.toStdString();
    EXPECT_TRUE(one.contains("Bravo,Bo\nGB\nQB\n15\n7.50"));
    // Alpha (DAL) is held in both conferences, so no DAL line appears in either.
    EXPECT_FALSE(one.contains("\nDAL\n"));
    EXPECT_TRUE(two.contains("Alpha,Al\nNE\nQB\n15\n7.50")) << two.toStdString();
    EXPECT_TRUE(two.contains("Charlie,Cy\nMIA\nQB\n3\n1.50"));
    EXPECT_FALSE(two.contains("Bravo"));
    EXPECT_FALSE(two.contains("\nDAL\n"));
}

TEST_F(PlayerReportsBatchTest, FreeAgentsSortSequencesMinimumAndTeams) {
    struct Case {
        const char* Sort;
        int Minimum;
        QString Teams; // empty: every team
        const char* SortedBy;
        QStringList Order; // names, in report order
    };
    // The free agents among QB, RB, WR and TE are Alpha (NE, QB, 15), Charlie (MIA, QB, 3) and
    // Runner (ARI, RB, 20). PFN lists quarterbacks first by points; FPN orders by points; NFP
    // orders by team code: ARI, MIA, NE. A minimum of 10 drops Charlie, and the team filter drops
    // Alpha (NE).
    const QList<Case> cases = {
        {"PFN",
         0,
         {},
         "Position, Fantasy Points and NFL Team",
         {"Alpha,Al", "Charlie,Cy", "Runner,Ray"}},
        {"FPN",
         0,
         {},
         "Fantasy Points, Position and NFL Team",
         {"Runner,Ray", "Alpha,Al", "Charlie,Cy"}},
        {"NFP",
         0,
         {},
         "NFL Team, Fantasy Points and Position",
         {"Runner,Ray", "Charlie,Cy", "Alpha,Al"}},
        {"PFN", 10, {}, "Position, Fantasy Points and NFL Team", {"Alpha,Al", "Runner,Ray"}},
        {"FPN",
         0,
         "MIA,ARI",
         "Fantasy Points, Position and NFL Team",
         {"Runner,Ray", "Charlie,Cy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sort + QString::number(c.Minimum).toStdString() + c.Teams.toStdString());
        // Teams are passed only when the case names some; otherwise every team is included.
        QStringList args{"--options", FreeAgents({QB, RB, WR, TE}, c.Minimum, c.Sort)};
        if (!c.Teams.isEmpty()) {
            args << "--nfl-teams" << c.Teams;
        }
        const Run run = Report("free-agents", "agents.pdf", args + kWeeks12);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Json["title"].toString().startsWith("Club - Free Agent Report Week 1-"));
        const QString text = PdfText(Out("agents.pdf"));
        EXPECT_TRUE(HasLine(text, R"(^\s*NFL weeks included in averages: 1 - 2\s*$)"))
            << text.toStdString();
        EXPECT_TRUE(HasLine(text, "^\\s*Sorted by " + QString::fromLatin1(c.SortedBy) + "\\s*$"));
        EXPECT_TRUE(HasLine(text, R"(Player Name\s+Team\s+Pos\s+Points\s+Average\s+Bye Week)"));
        // Rostered players are never free agents.
        for (const char* rostered : {"Bravo", "Tight", "Wide", "Kick", "Defense", "DAL"}) {
            EXPECT_FALSE(text.contains(rostered)) << rostered << "\n" << text.toStdString();
        }
        qsizetype at = -1;
        for (const QString& name : c.Order) {
            const qsizetype found = text.indexOf(name);
            ASSERT_GE(found, 0) << name.toStdString() << "\n" << text.toStdString();
            EXPECT_GT(found, at) << name.toStdString();
            at = found;
        }
        // Each name occurs exactly once in total, so no player is listed twice or outside the
        // expected order.
        EXPECT_EQ(text.count("Alpha,Al") + text.count("Charlie,Cy") + text.count("Runner,Ray"),
                  c.Order.size());
    }
    // The last case's file (MIA and ARI) is left: Runner's 20 points over two weeks average 10.00,
    // Charlie's 3 give 1.50, and the bye column is a number followed by a dash.
    const QString text = PdfText(Out("agents.pdf"));
    EXPECT_TRUE(HasLine(text, R"(Runner,Ray\s+ARI\s+RB\s+20\s+10\.00\s+\d+-)"))
        << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(Charlie,Cy\s+MIA\s+QB\s+3\s+1\.50\s+\d+-)"));
}

TEST_F(PlayerReportsBatchTest, TeamUnitsStandInForPlayersOnlyWhereTheLeagueUsesThem) {
    const QStringList agents{"--options", FreeAgents({RB}, 0, "PFN"), "--nfl-teams", "ARI"};
    const QStringList leaders{"--options", Leaders(0, {{RB, {0, 2}}})};
    // Without week arguments Runner's 20 points show an average of 20.00, one week.
    QString html = Html("free-agents", agents);
    EXPECT_TRUE(html.contains("Runner,Ray\nARI\nRB\n20\n20.00\n")) << html.toStdString();
    EXPECT_FALSE(html.contains("RB Team"));
    html = Html("scoring-leaders", leaders);
    EXPECT_TRUE(html.contains("1\nRunner,Ray\nARI\n20\nFree Agent\n")) << html.toStdString();
    EXPECT_FALSE(html.contains("RB Team"));

    // "Y" replaces running backs in both reports with units named by NFL team, each at 0 points
    // here; the leaders list them by name, ARI then ATL.
    ChangeOptions([](LeagueOptions& o) { o.TeamRB = QStringLiteral("Y"); });
    html = Html("free-agents", agents);
    EXPECT_TRUE(html.contains("RB Team - ARI\nARI\nRB\n0\n0.00\n")) << html.toStdString();
    EXPECT_FALSE(html.contains("Runner"));
    html = Html("scoring-leaders", leaders);
    EXPECT_TRUE(html.contains("1\nRB Team - ARI\nARI\n0\nFree Agent\n2\nRB Team - ATL\n"))
        << html.toStdString();
    EXPECT_FALSE(html.contains("Runner"));
}

TEST_F(PlayerReportsBatchTest, FreeAgentsMarkByesOfThisAndNextWeek) {
    const int dallas = FindNflTeam(QStringLiteral("DAL"));
    // At least 2, so bye - 1 is still a valid week.
    const int bye = ReadByeWeekSetting(QString::fromLatin1(DefaultByeWeekSetting)).Week[dallas];
    ASSERT_GE(bye, 2);
    // Green Bay has its bye in none of the weeks looked at: Bravo is unmarked.
    const int greenBay = ReadByeWeekSetting(QString::fromLatin1(DefaultByeWeekSetting))
                             .Week[FindNflTeam(QStringLiteral("GB"))];
    // Keeps Bravo unmarked in both runs below.
    ASSERT_TRUE(greenBay < bye - 1 || greenBay > bye + 1) << greenBay;
    // Rosters are of week 1 only: later weeks everybody is a free agent.
    const QString options = FreeAgents({QB}, 0, "NPF");
    // Viewing Dallas's bye week marks Alpha with one star; viewing the week before it marks him
    // with two.
    QString html = Html("free-agents", {"--options", options, "--week", QString::number(bye)});
    EXPECT_TRUE(html.contains("Alpha,Al *\nDAL\nQB\n10\n10.00\n" + QString::number(bye) + "-"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("Bravo,Bo\nGB\n"));
    html = Html("free-agents", {"--options", options, "--week", QString::number(bye - 1)});
    EXPECT_TRUE(html.contains("Alpha,Al **\nDAL\n")) << html.toStdString();
    EXPECT_TRUE(html.contains("Bravo,Bo\nGB\n"));
}

TEST_F(PlayerReportsBatchTest, AveragesPerWeekPlayed) {
    const Run run = Report("averages", "averages.pdf", kWeeks12);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["title"].toString(), "Club - 1 - 2 Weeks");
    const QString text = PdfText(Out("averages.pdf"));
    EXPECT_TRUE(HasLine(text, R"(^Offense\s+PA=passes, PC=completions, PY=yards, RA=rushes, )"
                              R"(RY=yards, CA=catches, CY=yards$)"))
        << text.toStdString();
    EXPECT_TRUE(
        HasLine(text, R"(^Kickers\s+PA=fg attempts, PC=fg made, PY=total yardage, RA=EP$)"));
    EXPECT_TRUE(HasLine(text, R"(^Defense\s+PA=tackles, PC=assists, PY=passes defended, )"
                              R"(RA=safeties, RY=sacks, CA=ints, CY=fumbles recoverd$)"));
    EXPECT_TRUE(
        HasLine(text, R"(Player\s+Team\s+Ps\s+PA\s+PC\s+PY\s+RA\s+RY\s+CA\s+CY\s+Pts\s+Wks)"));
    // Rows go by fantasy team: team 1's four players, then team 2's tight end, then team 3's
    // Bravo; unrostered players are left out, while team 4 still gets its heading. Alpha's
    // (10+5)/2 = 7.5 points span 2 weeks played; Tight and Bravo average over their one week
    // played, unlike the free-agent report. The kicker and defense rows carry fewer columns.
    const QStringList rows = {
        R"(Alpha,Al\s+DAL\s+QB\s+25\.0\s+15\.0\s+200\.0\s+3\.0\s+10\.0\s+0\.0\s+0\.0\s+7\.5\s+2\s*$)",
        // Points but no game played: nothing divided, 0 weeks.
        R"(Wide,Will\s+DAL\s+WR\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\s*$)",
        R"(Kick,Kim\s+DAL\s+K\s+3\.0\s+2\.0\s+75\.0\s+3\.0\s+6\.0\s+1\s*$)",
        R"(Defense - DAL\s+DAL\s+DT\s+4\.0\s+1\s*$)",
        R"(Tight,Ted\s+NYG\s+TE\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+12\.0\s+1\s*$)",
        R"(Bravo,Bo\s+GB\s+QB\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+0\.0\s+15\.0\s+1\s*$)",
    };
    qsizetype at = -1;
    for (const QString& row : rows) {
        const QRegularExpressionMatch m =
            QRegularExpression(row, QRegularExpression::MultilineOption).match(text);
        ASSERT_TRUE(m.hasMatch()) << row.toStdString() << "\n" << text.toStdString();
        EXPECT_GT(m.capturedStart(), at) << row.toStdString();
        at = m.capturedStart();
    }
    EXPECT_TRUE(text.contains("Team # 4"));
    EXPECT_FALSE(text.contains("Charlie"));
}

TEST_F(PlayerReportsBatchTest, YtdStarterPointsTwoPositionsARow) {
    // Week 1 with no statistics yet: nothing scored, nothing divided.
    QString html = Html("ytd-starter-points", {});
    // Positions come two to a row, each with its points and average.
    EXPECT_TRUE(html.contains("Position\nPoints\nAvg.\nPosition\nPoints\nAvg.\n"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("Quarterback\n0\n0.0\nRunning Back\n0\n0.0\n"));
    EXPECT_TRUE(html.contains("Defensive Back\n0\n0.0\n"));

    // Weeks 1 and 2 played; Alpha carries 2 league misc points in week 1.
    ChangeOptions([](LeagueOptions& o) { o.CurrentWeek = 3; });
    // Week 2's roster copies week 1's after team 1's extra points are set and then clears them in
    // the copy, so the 2 points count in week 1 only.
    for (int t = 1; t <= 4; ++t) {
        ChangeTeam(t, [t](TeamRecord& team) {
            if (t == 1) {
                team.Rosters[0][0].ExtraPoints = 2;
            }
            team.Rosters[1] = team.Rosters[0];
            team.Rosters[1][0].ExtraPoints = 0;
        });
    }
    const Run run = Report("ytd-starter-points", "ytd.htm", {"--week", "3"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Json["title"].toString().startsWith("Club - YTD Starter Points as of Week 3-" +
                                                        NflWeekLabel(3)));
    html = HtmlText(Out("ytd.htm"));
    // Team 1: the averages are over the two weeks with statistics.
    const qsizetype two = html.indexOf("Team # 2");
    ASSERT_GT(two, 0) << html.toStdString();
    const QString team1 = html.left(two);
    // Team 1's quarterback earns 10 + 5 misc plus 2 extra = 17, averaging 8.5 over two weeks. The
    // kicker's 6 and the defense's 4 are week 1 only, halved to 3.0 and 2.0, and the reserve
    // receiver adds nothing.
    const QStringList expected = {"Quarterback\n17\n8.5\nRunning Back\n0\n0.0\n",
                                  "Wide Receiver\n0\n0.0\nTight End\n0\n0.0\n",
                                  "Kicker\n6\n3.0\nTeam Defense\n4\n2.0\n",
                                  "Team Offense\n0\n0.0\nSpecial Teams\n0\n0.0\n",
                                  "Defensive Lineman\n0\n0.0\nLinebacker\n0\n0.0\n",
                                  "Defensive Back\n0\n0.0\n"};
    for (const QString& row : expected) {
        EXPECT_TRUE(team1.contains(row)) << row.toStdString() << "\n" << team1.toStdString();
    }
    // A benched tight end earns his team nothing; team 3's starter does.
    const qsizetype three = html.indexOf("Team # 3");
    // The text between the team 2 and team 3 headings is team 2's section.
    EXPECT_TRUE(html.mid(two, three - two).contains("Tight End\n0\n0.0\n"));
    // Bravo's 15 from week 1, spread over two weeks, gives 7.5.
    EXPECT_TRUE(html.mid(three).contains("Quarterback\n15\n7.5\n")) << html.toStdString();
}

TEST_F(PlayerReportsBatchTest, InAStreamEachReportEndsWithTheWayBackToTheTop) {
    // Saves a stream of four reports, each with its options after the colon, and then runs it as
    // stream 1 into one HTML file.
    Run run = Batch({"stream", "save", "--league", "DATA001", "--description", "Players",
                     "--report", "scoring-leaders:" + Leaders(0, {{QB, {0, 2}}}), "--report",
                     "free-agents:" + FreeAgents({QB}, 0, "FPN"), "--report", "averages:1",
                     "--report", "ytd-starter-points"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString htm = Out("stream.htm");
    run = Batch({"stream", "run", "1", "--league", "DATA001", "--week", "1", "--out", htm});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QFile file(htm);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString raw = QString::fromUtf8(file.readAll());
    // Each report ends with one Back To Top link, four in all.
    EXPECT_EQ(raw.count("<a href=\"#TOP\">Back To Top</a>"), 4) << raw.toStdString();
    const QString text = HtmlText(htm);
    qsizetype at = -1;
    // The titles appear in report order; the averages title reads "1 - 1" because the stream runs
    // week 1.
    for (const char* title :
         {"Club - Scoring Leaders Report as of Week 1-", "Club - Free Agent Report Week 1-",
          "Club - 1 - 1 Weeks", "Club - YTD Starter Points as of Week 1-"}) {
        const qsizetype found = text.indexOf(QString::fromLatin1(title));
        EXPECT_GT(found, at) << title << "\n" << text.toStdString();
        at = found;
    }
    // The top 2 quarterbacks in week 1 have Bravo's 15 in the lead.
    EXPECT_TRUE(text.contains("1\nBravo,Bo\nGB\n15\nTeam # 3\n")) << text.toStdString();
}

} // namespace
} // namespace kvl
