#include "league/league.h"
#include "league/league_lifecycle.h"
#include "league/schedule_draft.h"
#include "nfl/player_file.h"
#include "platform/report/paginator.h"
#include "reports/report_output.h"
#include "reports/weekly_reports.h"
#include "support/batch_league_fixture.h"
#include "support/league_fixture.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>

namespace kvl {
namespace {

// A 4-team league drafting two rounds: round 1 in the order 3, 1, 4, 2,
// round 2 reversed. Seven players of Dallas, New England and Miami; key 77
// names nobody.
class DraftReportsBatchTest : public test::BatchLeagueTest {
protected:
    static constexpr int kMissingKey = 77;

    struct Pick {
        int Round;
        int Place;
        int Owner;
        int Player;
        int Preassigned;
    };

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        PlayerRecord kicker = Player(6, "Eddy, Ed", "MIA", "K");
        PlayerRecord kept = Player(8, "Gray, Gu", "DAL", "WR");
        kept.Salary = 150000;
        WritePlayers({Player(2, "Arrow, Al", "DAL", "QB"), Player(3, "Bolt, Bo", "DAL", "RB"),
                      Player(4, "Cole, Cy", "NE", "WR"), Player(5, "Dunn, Di", "NE", "TE"), kicker,
                      Player(7, "Ford, Fi", "MIA", "RB"), kept});
        NewLeague(4);
        ChangeOptions([](LeagueOptions& o) {
            o.DraftRounds = 2;
            o.DraftType = 0;
        });
    }

    // A report made with a global answer flag (--yes or --no) before it.
    Run AnsweredReport(const char* answer, const char* name, const char* file,
                       const QStringList& extra = {}) {
        return Batch(QStringList{QString::fromLatin1(answer), "report", QString::fromLatin1(name),
                                 "--league", "DATA001", "--out", Out(file)} +
                     extra);
    }

    void SetDraft(int round, int pick, const QList<Pick>& picks) {
        ChangeRecord(DraftRecordNumber, [&](const QByteArray& bytes) {
            DraftRecord d = DecodeDraftRecord(bytes);
            d.Values.fill(0);
            d.CurrentRound = int16_t(round);
            d.CurrentPick = int16_t(pick);
            for (const Pick& p : picks) {
                d.SetDraft(p.Round, p.Place, DraftRecord::Owner, p.Owner);
                d.SetDraft(p.Round, p.Place, DraftRecord::Player, p.Player);
                d.SetDraft(p.Round, p.Place, DraftRecord::Preassigned, p.Preassigned);
            }
            return EncodeDraftRecord(d);
        });
    }

    // The finished regular draft: a protected quarterback, a skipped pick
    // and a pick whose player has left the player file.
    void FinishedDraft() {
        SetDraft(DraftRecord::Completed, DraftRecord::Completed,
                 {{1, 1, 3, 2, -1},
                  {1, 2, 1, 3, 0},
                  {1, 3, 4, -1, 0},
                  {1, 4, 2, 4, 0},
                  {2, 1, 2, kMissingKey, 0},
                  {2, 2, 4, 5, 0},
                  {2, 3, 1, 6, 0},
                  {2, 4, 3, 7, 0}});
    }

    // The order alone, nothing picked yet.
    void OrderOnly() {
        SetDraft(1, 1,
                 {{1, 1, 3, 0, 0},
                  {1, 2, 1, 0, 0},
                  {1, 3, 4, 0, 0},
                  {1, 4, 2, 0, 0},
                  {2, 1, 2, 0, 0},
                  {2, 2, 4, 0, 0},
                  {2, 3, 1, 0, 0},
                  {2, 4, 3, 0, 0}});
    }

    // Two players a team, salary cap on: team 2 kept its receiver (costing
    // his salary), team 1 bought two; the auction goes on at sale 4.
    void AuctionUnderWay() {
        ChangeOptions([](LeagueOptions& o) {
            o.DraftType = 1;
            o.AuctionMaxPlayers = 2;
            o.UseSalaryCap = 1;
        });
        SetDraft(1, 4, {{1, 1, 2, 8, -1}, {1, 2, 1, 2, 2500}, {1, 3, 1, 3, 1050}});
    }
};

TEST_F(DraftReportsBatchTest, ChecksShowTheirMessageAndWriteNothing) {
    const struct {
        const char* Name;
        std::function<void()> Setup;
        QStringList Extra;
        QString Message;
    } cases[] = {
        {"draft-work-sheets",
         [this] { SetDraft(1, 1, {}); },
         {},
         "Draft Worksheets Report: Draft order for this league has not yet been assigned!  Can't "
         "print report yet."},
        {"draft-work-sheets",
         [this] { AuctionUnderWay(); },
         {"--owners"},
         "Draft Work Sheet: Draft work sheets only apply to a regular type draft, not an auction "
         "draft."},
        {"draft-summary",
         [this] { OrderOnly(); },
         {},
         "Draft Summary Report: The draft for this league has not yet started. There is no "
         "information to report yet."},
        {"draft-summary",
         [this] { AuctionUnderWay(); },
         {},
         "The draft is currently in progress. Do you wish to print this report anyway?"},
    };
    for (const auto& c : cases) {
        ChangeOptions([](LeagueOptions& o) { o.DraftType = 0; });
        c.Setup();
        const QString pdf = Out("refused.pdf");
        // A question is answered No.
        const Run run = AnsweredReport("--no", c.Name, "refused.pdf", c.Extra);
        EXPECT_EQ(run.Exit, 1) << c.Name;
        EXPECT_TRUE(run.Err.contains(c.Message)) << c.Name << ": " << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.Name;
    }
}

TEST_F(DraftReportsBatchTest, WorkSheetsFollowTheTwoChoices) {
    FinishedDraft();
    const struct {
        QStringList Flags;
        bool Commissioner;
        bool Owners;
    } cases[] = {
        {{}, true, false},
        {{"--owners"}, false, true},
        {{"--commissioner", "--owners"}, true, true},
    };
    for (const auto& c : cases) {
        const Run run = Report("draft-work-sheets", "sheets.pdf", c.Flags);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Json["title"].toString(), "Club - Draft Order Work Sheets");
        const QString text = PdfText(Out("sheets.pdf"));
        // The order grid, the team list and the bye weeks come first.
        EXPECT_TRUE(HasLine(text, R"(^\s*Rnd\s+1\s+2\s+3\s+4\s*$)")) << text.toStdString();
        EXPECT_TRUE(HasLine(text, R"(^\s*1\s+3\s+1\s+4\s+2\s*$)"));
        EXPECT_TRUE(HasLine(text, R"(^\s*2\s+2\s+4\s+1\s+3\s*$)"));
        EXPECT_TRUE(HasLine(text, R"(^\s*3\s+Team # 3\s*$)"));
        EXPECT_TRUE(HasLine(text, R"(NFL Team\s+Bye Week\s+NFL Team\s+Bye Week)"));
        EXPECT_TRUE(HasLine(text, R"(Arizona Cardinals\s+\d+-)"));
        EXPECT_EQ(text.contains("Club - Commissioner Work Sheets"), c.Commissioner);
        EXPECT_EQ(text.contains("Club - Owner Work Sheets for Team # 4"), c.Owners);
        if (c.Commissioner) {
            EXPECT_TRUE(HasLine(text, R"(Round\s+Pick\s+Team\s+Player Selected\s+Team\s+Pos\s+)"
                                      R"(Bye Week)"));
            EXPECT_TRUE(HasLine(text, R"(^\s*1\s+1\s+Team # 3\s+Arrow, Al\s+DAL\s+QB\s+\d+-)"))
                << text.toStdString();
            EXPECT_TRUE(HasLine(text, R"(^\s*1\s+3\s+Team # 4\s+Pick Skipped\s*$)"));
            EXPECT_TRUE(HasLine(text, R"(^\s*2\s+1\s+Team # 2\s+ID 77 not found!\s*$)"));
        }
        if (c.Owners) {
            // Team 4's sheet: its own two picks, no team column.
            const QString sheet = text.mid(text.indexOf("Owner Work Sheets for Team # 4"));
            EXPECT_TRUE(
                HasLine(sheet, R"(Round\s+Pick\s+Player Selected\s+Team\s+Pos\s+Bye Week)"));
            EXPECT_TRUE(HasLine(sheet, R"(^\s*1\s+3\s+Pick Skipped\s*$)")) << sheet.toStdString();
            EXPECT_TRUE(HasLine(sheet, R"(^\s*2\s+2\s+Dunn, Di\s+NE\s+TE\s+\d+-)"));
            EXPECT_FALSE(sheet.contains("Arrow, Al"));
        }
    }
}

TEST_F(DraftReportsBatchTest, WorkSheetsLeaveUnmadePicksEmpty) {
    OrderOnly();
    const Run run = Report("draft-work-sheets", "blank.htm");
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString html = HtmlText(Out("blank.htm"));
    // Round, pick, team, then four empty cells to write in.
    EXPECT_TRUE(html.contains("1\n2\nTeam # 1\n\n\n\n\n1\n3\nTeam # 4\n\n\n\n\n"))
        << html.toStdString();
    EXPECT_FALSE(html.contains("Pick Skipped"));
}

TEST_F(DraftReportsBatchTest, SummaryOfARegularDraft) {
    FinishedDraft();
    const Run run = Report("draft-summary", "summary.pdf");
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["title"].toString(), "Club - Draft Summary");
    const QString text = PdfText(Out("summary.pdf"));
    EXPECT_TRUE(HasLine(text, R"(#\s+Rnd\s+Pick\s+Player Name\s+Pos\s+Team\s+Fantasy Team)"));
    EXPECT_TRUE(HasLine(text, R"(^\s*1\s+1\s+1\s+Arrow, Al \*\s+QB\s+DAL\s+Team # 3\s*$)"))
        << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(^\s*2\s+1\s+2\s+Bolt, Bo\s+RB\s+DAL\s+Team # 1\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(^\s*3\s+1\s+3\s+Pick Skipped\s+Team # 4\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(^\s*5\s+2\s+1\s+ID 77 not found!\s+Team # 2\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(^\s*8\s+2\s+4\s+Ford, Fi\s+RB\s+MIA\s+Team # 3\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(^\s*\* indicates a protected player\s*$)"));
    // Picks per NFL team and position: QB RB WR TE K DL LB DB DT TO ST.
    EXPECT_TRUE(HasLine(text, R"(NFL Team\s+QB\s+RB\s+WR\s+TE\s+K\s+DL\s+LB\s+DB\s+DT\s+TO\s+ST\s+)"
                              R"(Total)"));
    EXPECT_TRUE(HasLine(text, R"(Dallas Cowboys\s+1\s+1(\s+0){9}\s+2\s*$)")) << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(New England Patriots\s+0\s+0\s+1\s+1(\s+0){7}\s+2\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(Miami Dolphins\s+0\s+1\s+0\s+0\s+1(\s+0){6}\s+2\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(Denver Broncos(\s+0){12}\s*$)"));
    EXPECT_TRUE(HasLine(text, R"(^\s*Total\s+1\s+2\s+1\s+1\s+1(\s+0){6}\s+6\s*$)"));
    EXPECT_FALSE(text.contains("Free Agent"));
    EXPECT_FALSE(text.contains("Amount Spent"));
}

TEST_F(DraftReportsBatchTest, SummaryOfAnAuctionInProgress) {
    AuctionUnderWay();
    const Run run = AnsweredReport("--yes", "draft-summary", "auction.htm");
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("The draft is currently in progress.")) << run.Err.toStdString();
    const QString html = HtmlText(Out("auction.htm"));
    EXPECT_TRUE(html.contains("#\nPlayer Name\nPos\nTeam\nAmount\nFantasy Team\n"))
        << html.toStdString();
    // The kept receiver costs his salary under the cap.
    EXPECT_TRUE(html.contains("1\nGray, Gu *\nWR\nDAL\n$1,500.00\nTeam # 2\n"));
    EXPECT_TRUE(html.contains("2\nArrow, Al\nQB\nDAL\n$25.00\nTeam # 1\n"));
    EXPECT_TRUE(html.contains("3\nBolt, Bo\nRB\nDAL\n$10.50\nTeam # 1\n"));
    EXPECT_TRUE(html.contains("* indicates a protected player"));
    EXPECT_TRUE(html.contains("Team\nAmount Spent\nTeam # 1\n$35.50\nTeam # 2\n$1,500.00\n"
                              "Team # 3\n$0.00\nTeam # 4\n$0.00"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("Dallas Cowboys\n1\n1\n1\n0\n0\n0\n0\n0\n0\n0\n0\n3\n"));
}

// kvlbatch always asks for one kind of sheet; the screen's two boxes can
// both be cleared, and the procedure refuses that on its own.
TEST(DraftWorkSheets, RefusesWhenNeitherKindOfSheetIsChosen) {
    test::TestSession t;
    ASSERT_TRUE(QDir(t.Folder()).mkpath(QStringLiteral("DATA001")));
    ASSERT_TRUE(CreateTeamFile(t.Folder(), QStringLiteral("DATA001"), t.errors));
    t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
    League league{t.session()};
    ASSERT_TRUE(league.OpenTeamFile());
    league.Options.NumberOfTeams = 2;
    league.Options.DraftRounds = 1;
    league.Draft.SetDraft(1, 1, DraftRecord::Owner, 1);
    league.Draft.SetDraft(1, 2, DraftRecord::Owner, 2);
    PlayerFile players{t.session()};
    ReportWriter writer;
    ReportOutput output{t.session(), writer, &league};
    int dialogs = 0;
    output.ExportDialog = [&dialogs](const ExportDefaults&, ExportChoice&) {
        ++dialogs;
        return false;
    };
    ReportRun run{
        t.session(),        league, players, output, writer, ReportOptions{}, 1, {}, false,
        ReportSelections{}, {}};
    run.Selections.DraftCommissioner = false;
    run.Selections.DraftOwners = false;
    t.prompter.Expect(QStringLiteral("Please select one or both types of work sheets to print."),
                      Answer::Ok, QStringLiteral("Draft Worksheets Report"));
    const CatalogueRunResult result = RunCatalogueReport(run, 8);
    EXPECT_TRUE(result.Available);
    EXPECT_FALSE(result.Opened);
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(writer.IsOpen());
}

// A cancel asked for while one team is processed stops the report before
// the next team, and the document is dropped.
TEST(TeamByTeamReports, CancelStopsBeforeTheNextTeam) {
    test::TestSession t;
    ASSERT_TRUE(test::WriteEmptyPlayerFile(t.Folder()));
    PlayerFile players{t.session()};
    ASSERT_TRUE(players.OpenNFLFile());
    ASSERT_TRUE(QDir(t.Folder()).mkpath(QStringLiteral("DATA001")));
    ASSERT_TRUE(CreateTeamFile(t.Folder(), QStringLiteral("DATA001"), t.errors));
    t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
    League league{t.session()};
    ASSERT_TRUE(league.OpenTeamFile());
    league.Options.NumberOfTeams = 4;
    league.Options.CurrentWeek = 3;
    league.Options.DraftRounds = 1;
    for (int p = 1; p <= 4; ++p) {
        league.Draft.SetDraft(1, p, DraftRecord::Owner, p);
    }
    const struct {
        int Kind;
        const char* Name;
    } cases[] = {{8, "owner work sheets"}, {13, "coaching efficiency"}, {15, "YTD fantasy"}};
    for (const auto& c : cases) {
        ReportWriter writer;
        ReportOutput output{t.session(), writer, &league};
        output.ExportDialog = [&t](const ExportDefaults&, ExportChoice& choice) {
            choice.Target = OutputTarget::Html;
            choice.HtmlFile = t.PathOf(QStringLiteral("cancelled.htm"));
            return true;
        };
        ReportRun run{
            t.session(),        league, players, output, writer, ReportOptions{}, 2, {}, false,
            ReportSelections{}, {}};
        run.Selections.DraftCommissioner = false;
        run.Selections.DraftOwners = true;
        QStringList processed;
        run.Status = [&](const QString& text) {
            processed << text;
            output.Cancel = true;
        };
        const CatalogueRunResult result = RunCatalogueReport(run, c.Kind);
        EXPECT_TRUE(result.Opened) << c.Name;
        EXPECT_FALSE(result.Finished) << c.Name;
        EXPECT_EQ(processed, QStringList{QStringLiteral("Now processing Team # 1")}) << c.Name;
        EXPECT_FALSE(QFile::exists(t.PathOf(QStringLiteral("cancelled.htm")))) << c.Name;
    }
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

} // namespace
} // namespace kvl
