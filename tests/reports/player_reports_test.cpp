/*
 * Builds a small league and player file on disk, then runs catalogue reports in process to check
 * that each report group is announced through the run's status callback and that setting the
 * output's cancel flag inside that callback stops the run before the next group. The fixture
 * writes a player file header and three records by hand, creates the league folder and team file,
 * and fills four rosters. Every report goes to one HTML page through a stubbed export dialog. Each
 * report kind runs once straight through and once cancelled at its first status, and the test
 * compares the statuses seen, the run's opened and finished flags, and whether the page was left
 * on disk.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "reports/report_output.h"
#include "reports/weekly_reports.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvl {
namespace {

using test::TestSession;

// A 4-team league and a player file of one quarterback and two running
// backs, one of them on no roster, run in process so that the status line and the cancel flag can
// be watched between the groups of a report.
class PlayerReportsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        QByteArray bytes = EncodePlayerHeader(5);
        // Record keys 2 to 4 are the quarterback and the two running backs; key 4 is the one that
        // SetUp leaves off every roster.
        for (const auto& [key, name, position] :
             {std::tuple{2, "Arm,Al", "QB"}, std::tuple{3, "Legs,Lee", "RB"},
              std::tuple{4, "Free,Fred", "RB"}}) {
            PlayerRecord r;
            r.RecordKey = RecordKeyText(key);
            r.PlayerId = Fixed(QStringLiteral("0000%1").arg(key), 5);
            r.PlayerName = Fixed(QString::fromLatin1(name), 20);
            r.NflTeam = Fixed(QStringLiteral("DAL"), 3);
            r.Position = Fixed(QString::fromLatin1(position), 2);
            r.Week(1).Misc = 5;
            r.Week(1).Played = -1;
            bytes += EncodePlayerRecord(r);
        }
        // The file is written before OpenNFLFile, because the open reads this path.
        QFile file(t.PathOf(QString::fromLatin1(PlayerFileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(players.OpenNFLFile());
        // The league folder must exist before the team file is created in it, and
        // SelectedLeagueFolder is set before OpenTeamFile so that the open finds the file just
        // created.
        ASSERT_TRUE(QDir(t.Folder()).mkpath(QStringLiteral("DATA001")));
        ASSERT_TRUE(CreateTeamFile(t.Folder(), QStringLiteral("DATA001"), t.errors));
        t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
        ASSERT_TRUE(league.OpenTeamFile());
        league.Options.LeagueName = QStringLiteral("Club");
        league.Options.NumberOfTeams = 4;
        ASSERT_TRUE(league.WriteLeagueOptions());
        for (int team = 1; team <= 4; ++team) {
            TeamRecord record;
            ASSERT_TRUE(league.GetRecord(team, record));
            record.TeamName = QStringLiteral("Team %1").arg(team);
            // 2 + team % 2 gives key 3 to teams 1 and 3 and key 2 to teams 2 and 4, so key 4 is
            // the only free agent.
            record.Rosters[0][0].RecordKey = RecordKeyText(2 + team % 2);
            record.Rosters[0][0].Lineup1 = QStringLiteral("S");
            ASSERT_TRUE(league.PutRecord(team, record));
        }
        // With RememberChoice off, the stub dialog is asked on every run and always picks HTML
        // output to the same page.
        output.RememberChoice = false;
        output.ExportDialog = [this](const ExportDefaults&, ExportChoice& choice) {
            choice.Target = OutputTarget::Html;
            choice.HtmlFile = page;
            return true;
        };
        // Only the first two positions are switched on for leaders and for free agents, which
        // matches the two position statuses the test expects.
        options.Leaders[0] = true;
        options.Leaders[1] = true;
        selections.FreeAgentTeams = AllNflTeams();
        selections.FreeAgentPositions[0] = true;
        selections.FreeAgentPositions[1] = true;
    }

    TestSession t;
    League league{t.session()};
    PlayerFile players{t.session()};
    ReportWriter writer;
    ReportOutput output{t.session(), writer, &league};
    ReportOptions options;
    ReportSelections selections;
    QString page = t.PathOf(QStringLiteral("players.htm"));
};

TEST_F(PlayerReportsRunTest, StatusNamesEachGroupAndACancelStopsBeforeTheNext) {
    struct Case {
        int Kind;
        QStringList Statuses; // every group, in order
        // Whether a cancel comes after output was opened: the free agents
        // are gathered first and written at once.
        bool OpenedBeforeCancel = true;
    };
    const QList<Case> cases = {
        {10,
         {QStringLiteral("Now processing position: Quarterbacks"),
          QStringLiteral("Now processing position: Running Backs")},
         false},
        {5,
         {QStringLiteral("Now processing position: Quarterbacks"),
          QStringLiteral("Now processing position: Running Backs")}},
        {12,
         {QStringLiteral("Now processing Team 1"), QStringLiteral("Now processing Team 2"),
          QStringLiteral("Now processing Team 3"), QStringLiteral("Now processing Team 4")}},
        {14,
         {QStringLiteral("Now processing Team 1"), QStringLiteral("Now processing Team 2"),
          QStringLiteral("Now processing Team 3"), QStringLiteral("Now processing Team 4")}},
    };
    for (const Case& c : cases) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.Kind << (cancel ? " cancelled" : ""));
            // The page is removed first so that the exists check reflects only this run.
            QFile::remove(page);
            QStringList statuses;
            ReportRun run{t.session(), league, players,   output, writer,
                          options,     1,      QString(), false,  selections};
            // In a cancelled run the flag is set at the first status, so only that status may be
            // recorded, which is why the expected list is cut to its first entry.
            run.Status = [&](const QString& text) {
                statuses << text;
                if (cancel) {
                    output.Cancel = true;
                }
            };
            const CatalogueRunResult result = RunCatalogueReport(run, c.Kind);
            // A cancelled run still counts as opened when output opens before the first group, but
            // the kind-10 case is marked as not opened before a cancel.
            EXPECT_EQ(result.Opened, !cancel || c.OpenedBeforeCancel);
            EXPECT_EQ(result.Finished, !cancel);
            EXPECT_EQ(statuses, cancel ? c.Statuses.mid(0, 1) : c.Statuses);
            // A cancelled run leaves no file behind.
            EXPECT_EQ(QFile::exists(page), !cancel);
        }
    }
    // Any error that a run reports to the session fails the test, even when every expectation
    // above held.
    for (const ErrorReport& e : t.errors.reports) {
        ADD_FAILURE() << e.Procedure.toStdString() << ": " << e.Description.toStdString();
    }
}

} // namespace
} // namespace kvl
