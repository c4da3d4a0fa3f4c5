/*
 * Runs the kvlbatch inquiry command over a fixture of ten player records and checks its JSON rows,
 * flags and refusal messages, its PDF and HTML output, and memorized inquiry files. SetUp writes
 * the records through WritePlayers. Each test passes arguments to Batch and reads back the exit
 * code, stderr and JSON. Rows flattens the JSON rows into lines of the form type:cell|cell so that
 * a whole expected report compares as one string. The fantasy-team tests first call NewLeague and
 * then edit teams and options before running Batch.
 */
#include "support/batch_league_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// Nine players of Arizona and Dallas over NFL weeks 1 and 2, one of each
// kind the inquiry tells apart, plus Arizona's team offense, which the
// player list leaves out.
class InquiryBatchTest : public test::BatchLeagueTest {
protected:
    // Keys count up from 2, so kMinus is 3, kKick 6 and kUnit 11; the tests' --players 2, 6,3 and
    // 11 refer to these.
    enum Key { kArm = 2, kMinus, kZero, kPlus, kKick, kTackle, kBack, kCatch, kReturn, kUnit };

    // Scoring plays are a letter code followed by a two-digit number, padded by Fixed to 40
    // characters. Al Arm's T 25, T 10 and R 05 show up as PT 2 and RT 1.
    static void Plays(PlayerRecord& r, int week, const char* plays) {
        r.Week(week).ScoringPlays = Fixed(QString::fromLatin1(plays), 40);
    }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        PlayerRecord arm = Player(kArm, "Al Arm", "ARI", "QB");
        arm.Week(1).Stat(3) = 300;
        Plays(arm, 1, "T 25T 10R 05");
        arm.Week(2).Stat(3) = 100;
        arm.Week(2).Stat(6) = 5;
        PlayerRecord minus = Player(kMinus, "Ben Minus", "ARI", "RB");
        minus.Week(1).Stat(6) = -3;
        PlayerRecord zero = Player(kZero, "Cal Zero", "ARI", "RB");
        PlayerRecord plus = Player(kPlus, "Dan Plus", "DAL", "RB");
        plus.Week(2).Stat(6) = 50;
        plus.Week(2).Stat(8) = 12;
        Plays(plus, 2, "C 10");
        PlayerRecord kick = Player(kKick, "Eli Kick", "DAL", "K");
        // The extra points count as Tot yards and the field goals as Tot tds. Over weeks 1 and 2
        // the expected row shows 3 and 2, and week 1 alone shows 1.
        Plays(kick, 1, "G 45EP00G 30");
        Plays(kick, 2, "EP02");
        PlayerRecord tackle = Player(kTackle, "Fay Tackle", "DAL", "LB");
        tackle.Week(1).Stat(1) = 10;
        PlayerRecord back = Player(kBack, "Gus Back", "ARI", "DB");
        Plays(back, 1, "I 40F 10K 90B 05");
        back.Week(1).Stat(3) = 77; // never shown for a defender
        PlayerRecord catcher = Player(kCatch, "Hal Catch", "DAL", "WR");
        catcher.Week(1).Stat(8) = 20;
        Plays(catcher, 1, "C 10");
        // Two return touchdowns: they order him but his shown Tot is 0.
        PlayerRecord returner = Player(kReturn, "Ike Return", "DAL", "WR");
        returner.Week(2).Stat(8) = 5;
        Plays(returner, 2, "K 90F 10");
        // A team offense record (TO) is not part of the player list, so selecting key 11 is
        // refused.
        PlayerRecord unit = Player(kUnit, "Arizona Offense", "ARI", "TO");
        unit.Week(1).Stat(3) = 250;
        Plays(unit, 1, "T 10");
        WritePlayers({arm, minus, zero, plus, kick, tackle, back, catcher, returner, unit});
    }

    // Each row as its type and its cells joined with "|", a row to a line.
    static std::string Rows(const Run& run) {
        QStringList rows;
        // Rows that lack a type or cells give empty strings, not an error.
        for (const QJsonValue& v : run.Json.toObject()["rows"].toArray()) {
            const QJsonObject row = v.toObject();
            QStringList cells;
            for (const QJsonValue& c : row["cells"].toArray()) {
                cells << c.toString();
            }
            rows << row["type"].toString() + u':' + cells.join(u'|');
        }
        return rows.join(u'\n').toStdString();
    }
};

// A separator row between position groups, with 13 empty cells to match the 13 report columns.
constexpr const char* kBlank = "blank:||||||||||||";

// Within a position group, rows are ordered by touchdowns by default and by total yards with
// --sort yards. Without --zero, players whose stats are all zero (Cal Zero, Fay Tackle) are left
// out, while Ben Minus's -3 yards still lists him. Ike Return's two return plays place him above
// Hal Catch, even though the touchdown Tot shown for him is 0 against Hal's 1.
TEST_F(InquiryBatchTest, TotalsFilterAndOrderByKind) {
    struct Case {
        const char* Name;
        QStringList Args;
        QStringList Rows;
    };
    const QList<Case> cases = {
        {"by touchdowns: -3 yards listed, zero back and linebacker left out",
         {"--teams", "ARI,DAL", "--positions", "QB,RB,WR,K,LB,DB", "--from", "1", "--to", "2"},
         {"player:Al Arm|QB|ARI||400|5|0|405|2|1|0|3|1-2", kBlank,
          "player:Dan Plus|RB|DAL||0|50|12|62|0|0|1|1|1-2",
          "player:Ben Minus|RB|ARI||0|-3|0|-3|0|0|0|0|1-2", kBlank,
          "player:Ike Return|WR|DAL||0|0|5|5|0|0|0|0|1-2",
          "player:Hal Catch|WR|DAL||0|0|20|20|0|0|1|1|1-2", kBlank,
          "player:Eli Kick|K|DAL|||||3||||2|1-2", kBlank,
          "player:Gus Back|DB|ARI||||||1|1|2|4|1-2"}},
        {"by yardage with zeros: negatives after zero",
         {"--teams", "ARI,DAL", "--positions", "RB,LB", "--from", "1", "--to", "2", "--sort",
          "yards", "--zero"},
         {"player:Dan Plus|RB|DAL||0|50|12|62|0|0|1|1|1-2",
          "player:Cal Zero|RB|ARI||0|0|0|0|0|0|0|0|1-2",
          // The team's running-back units are in the player list; equal
          // totals keep its order.
          "player:RB Team - ARI|RB|ARI||0|0|0|0|0|0|0|0|1-2",
          "player:RB Team - DAL|RB|DAL||0|0|0|0|0|0|0|0|1-2",
          "player:Ben Minus|RB|ARI||0|-3|0|-3|0|0|0|0|1-2", kBlank,
          "player:Fay Tackle|LB|DAL||||||0|0|0|0|1-2"}},
        {"one team, one week: detail turned off",
         {"--teams", "ARI", "--positions", "RB,QB", "--from", "1", "--to", "1", "--detail"},
         {"player:Al Arm|QB|ARI||300|0|0|300|2|1|0|3|1-1", kBlank,
          "player:Ben Minus|RB|ARI||0|-3|0|-3|0|0|0|0|1-1"}},
        {"chosen players with weekly detail",
         {"--players", "6,3", "--from", "1", "--to", "2", "--detail"},
         {"player:Ben Minus|RB|ARI|1|0|-3|0|-3|0|0|0|0|", "week:|||2|0|0|0|0|0|0|0|0|",
          "total:||||0|-3|0|-3|0|0|0|0|1-2", kBlank, "player:Eli Kick|K|DAL|1||||1||||2|",
          "week:|||2||||2||||0|", "total:|||||||3||||2|1-2"}},
        {"kicker alone over week 2: EP02 counts 2",
         {"--players", "6", "--from", "2", "--to", "2"},
         {"player:Eli Kick|K|DAL|||||2||||0|2-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Run run = Batch(QStringList{"inquiry"} + c.Args);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_EQ(Rows(run), c.Rows.join(u'\n').toStdString());
    }
}

TEST_F(InquiryBatchTest, OneWeekRangeReportsDetailOff) {
    // A one-week range turns detail off in the JSON even though --detail was given.
    const Run run = Batch({"inquiry", "--players", "2", "--from", "2", "--to", "2", "--detail"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_FALSE(run.Json.toObject()["detail"].toBool());
    EXPECT_EQ(run.Json.toObject()["players"].toInt(), 1);
}

TEST_F(InquiryBatchTest, TeamUnitsAreNotInThePlayerList) {
    const Run run = Batch({"inquiry", "--players", "11"});
    // Exit code 2 marks an unknown key, unlike the exit code 1 used for the selection refusals.
    EXPECT_EQ(run.Exit, 2);
    EXPECT_TRUE(run.Err.contains("no key of the player list")) << run.Err.toStdString();
}

TEST_F(InquiryBatchTest, RefusesWithTheSelectionMessages) {
    struct Case {
        QStringList Args;
        const char* Message;
    };
    // A lone comma gives an empty selection. Dallas has no QB or DB, and week 0 falls outside 1 to
    // 21. A refusal must produce no rows at all.
    const QList<Case> cases = {
        {{"--teams", ",", "--positions", "QB"},
         "No NFL team(s) selected! Click the 'Review' button and select at least 1 NFL team "
         "first."},
        {{"--teams", "ARI"},
         "No position(s) selected! Click the 'Review' button and select at least 1 position "
         "first."},
        {{"--players", ","},
         "No player(s) selected! Click the 'Review' button and select at least 1 player first."},
        {{"--fantasy-teams", "1"}, "A league must first be opened before this option can be used."},
        {{"--teams", "DAL", "--positions", "QB,DB"}, "There were no players found to report!"},
        {{"--teams", "ARI", "--positions", "QB", "--from", "3", "--to", "2"},
         "The From week is after the To week!"},
        {{"--teams", "ARI", "--positions", "QB", "--from", "0", "--to", "2"},
         "The weeks must lie between 1 and 21!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Run run = Batch(QStringList{"inquiry"} + c.Args);
        EXPECT_EQ(run.Exit, 1);
        EXPECT_TRUE(run.Err.contains(QString::fromLatin1(c.Message))) << run.Err.toStdString();
        EXPECT_FALSE(run.Json.toObject().contains("rows"));
    }
}

TEST_F(InquiryBatchTest, FantasyTeamsGroupTheirRostersAndShareAPlayer) {
    // A four-team league with the current week 2. The keys are written into the slots of each
    // team's Rosters[1].
    NewLeague(4);
    ChangeOptions([](LeagueOptions& o) { o.CurrentWeek = 2; });
    const auto roster = [this](int team, const QString& name, QList<int> keys) {
        ChangeTeam(team, [&](TeamRecord& t) {
            t.TeamName = name;
            for (int i = 0; i < keys.size(); ++i) {
                t.Rosters[1][std::size_t(i)].RecordKey = RecordKeyText(keys[i]);
            }
        });
    };
    roster(1, "Hawks", {kMinus, kPlus});
    roster(2, "Owls", {kKick, kArm});
    roster(3, "Crows", {kPlus, kTackle, kKick});
    const Run none =
        Batch({"inquiry", "--league", "DATA001", "--fantasy-teams", ",", "--from", "1"});
    EXPECT_EQ(none.Exit, 1);
    EXPECT_TRUE(none.Err.contains("No fantasy team(s) selected! Click the 'Review' button and "
                                  "select at least 1 fantasy team first."))
        << none.Err.toStdString();

    // Team 3 is listed first in the selection, but Hawks (team 1) comes out first. Dan Plus
    // appears under both teams, Fay Tackle's zero row is dropped, and Owls is not selected.
    const Run run =
        Batch({"inquiry", "--league", "DATA001", "--fantasy-teams", "3,1", "--from", "1"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // To starts at the league's current week.
    EXPECT_EQ(run.Json.toObject()["to"].toInt(), 2);
    EXPECT_EQ(Rows(run),
              (QStringList{"team:Hawks", "player:Dan Plus|RB|DAL||0|50|12|62|0|0|1|1|1-2",
                           "player:Ben Minus|RB|ARI||0|-3|0|-3|0|0|0|0|1-2", "team:Crows",
                           "player:Dan Plus|RB|DAL||0|50|12|62|0|0|1|1|1-2", kBlank,
                           "player:Eli Kick|K|DAL|||||3||||2|1-2"})
                  .join(u'\n')
                  .toStdString());
}

TEST_F(InquiryBatchTest, ReportReadsBackFromPdfAndHtml) {
    NewLeague(4);
    // The league's current week is 1 here, but --to 2 is given explicitly, so the weeks run 1-2.
    ChangeTeam(1, [](TeamRecord& t) {
        t.TeamName = QStringLiteral("Hawks");
        t.Rosters[0][0].RecordKey = RecordKeyText(kArm);
        t.Rosters[0][1].RecordKey = RecordKeyText(kBack);
    });
    ChangeOptions([](LeagueOptions& o) { o.CurrentWeek = 1; });
    const QStringList args = {"inquiry", "--league", "DATA001", "--fantasy-teams", "1", "--from",
                              "1",       "--to",     "2"};
    const Run pdf = Batch(args + QStringList{"--out", Out("inq.pdf")});
    ASSERT_EQ(pdf.Exit, 0) << pdf.Err.toStdString();
    // The PDF text is checked line by line with regular expressions. Gus Back's yardage cells are
    // blank, so only his touchdown columns appear.
    const QString text = PdfText(Out("inq.pdf"));
    EXPECT_TRUE(text.contains("NFL Stats Inquiry Report")) << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(^\s*Offense\s+PY=pass yards, RY=rush yards, CY=catch yards, )"
                              R"(PT=pass tds, RT=rush tds, CT=catch tds\s*$)"))
        << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(^\s*Kickers\s+Tot yards=extra points, Tot tds=field goals\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(^\s*Defense\s+PT=fumble return tds, RT=interception return )"
                              R"(tds, CT=kick return tds\s*$)"));
    EXPECT_TRUE(HasLine(
        text,
        R"(^\s*Name\s+Pos\s+Team\s+Wk\s+PY\s+RY\s+CY\s+Tot\s+PT\s+RT\s+CT\s+Tot\s+Weeks\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(^\s*Hawks\s*$)"));
    EXPECT_TRUE(
        HasLine(text, R"(^\s*Al Arm\s+QB\s+ARI\s+400\s+5\s+0\s+405\s+2\s+1\s+0\s+3\s+1-2\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(^\s*Gus Back\s+DB\s+ARI\s+1\s+1\s+2\s+4\s+1-2\s*$)"));

    const Run html = Batch(args + QStringList{"--out", Out("inq.htm")});
    ASSERT_EQ(html.Exit, 0) << html.Err.toStdString();
    // In the extracted HTML text, each cell stands on a line of its own.
    const QString page = HtmlText(Out("inq.htm"));
    for (const char* cell : {"Name", "Weeks", "Hawks", "Al Arm", "405", "Gus Back", "1-2"}) {
        EXPECT_TRUE(HasLine(page, QStringLiteral("^%1$").arg(QString::fromLatin1(cell))))
            << cell << "\n"
            << page.toStdString();
    }
    QFile raw(Out("inq.htm"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(raw.readAll());
    // The team's row is shaded like the column header and spans the table;
    // the header lines keep their two blanks.
    EXPECT_TRUE(source.contains("Offense&nbsp; PY=pass yards"));
    const QRegularExpression teamRow(
        QStringLiteral(R"(<TR BGCOLOR=#E0E0E0><TD[^>]*COLSPAN=13><FONT[^>]*><B>Hawks</B>)"));
    EXPECT_TRUE(teamRow.match(source).hasMatch()) << source.toStdString();
}

TEST_F(InquiryBatchTest, RunsAMemorizedInquiryAndRefusesACorruptOne) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("reports"));
    // Memorized inquiries live in the reports subfolder, and the number after --memorized selects
    // the file extension.
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QStringLiteral("reports/") + QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Mode 1 with the running back's record and one that is gone; sorted by
    // yardage, weeks given on the command line.
    write("inquirym.004", "Backs\r\nC:\\KVL\\Reports\\Inquiry.htm|||0|\r\n1\r\n1\r\n0\r\n0\r\n5\r\n"
                          "9999\r\n");
    // The file's record list holds 5 (Dan Plus) and 9999, which matches no player, so only Dan
    // Plus is reported, sorted by yards.
    const Run run = Batch({"inquiry", "--memorized", "4", "--from", "1", "--to", "2"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json.toObject()["sort"].toString(), "yards");
    EXPECT_EQ(Rows(run), "player:Dan Plus|RB|DAL||0|50|12|62|0|0|1|1|1-2");

    // The upper-case name is still found for --memorized 5, and its contents are refused as
    // corrupt.
    write("INQUIRYM.005", "Bad\r\nx\r\n7\r\n0\r\n0\r\n0\r\n");
    const Run bad = Batch({"inquiry", "--memorized", "5"});
    EXPECT_EQ(bad.Exit, 1);
    EXPECT_TRUE(bad.Err.contains("Inquiry file is corrupt!")) << bad.Err.toStdString();
}

} // namespace
} // namespace kvl
