/*
 * Tests the reports screen, its Customize standings screen and the notes window against a fresh
 * four-team league. The screen's hooks ExportDialog, ShowPreview and Customize are replaced with
 * lambdas so that a run finishes without real dialogs. The test prompter answers each expected
 * message. Choices made on the screen end up in the league's ReportOptions string, which the tests
 * read at fixed offsets. Closing with Esc writes that string to the team file, where
 * ReadLeagueOptions finds it again. Page setup edits reach the session settings at once and are
 * put back by Esc.
 */
#include "league/league.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "reports/report_options.h"
#include "reports/ui/customize_screen.h"
#include "reports/ui/reports_screen.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

namespace kvl::test {

namespace {

// The third member points at the session's MessageTitle. This lets a test check that the screen's
// title is back there after a run.
ScreenContext Context(TestSession& t) {
    return ScreenContext{t.prompter, ScreenConventions{}, &t.session().MessageTitle, {}};
}

// A fresh league of four teams without players, whose lineups need one
// quarterback, and an empty player file.
struct ReportsFixture {
    TestSession t;
    League league{t.session()};
    PlayerFile players{t.session()};
    bool ok = false;

    // ok is the && of each setup step, so a failed step skips the later ones. If the file and
    // league setup fail, WriteLeagueOptions is not called.
    ReportsFixture() {
        ok =
            WriteEmptyPlayerFile(t.Folder()) && OpenFreshLeague(t, league) && players.OpenNFLFile();
        league.Options.LeagueName = QStringLiteral("Friday Club");
        league.Options.NumberOfTeams = 4;
        // Only lineup slot 0 is required, exactly once, with one starter in total. With no
        // players, none of the four teams can fill it, so runs raise the illegal-lineup question.
        league.Options.LineupMin.fill(0);
        league.Options.LineupMax.fill(0);
        league.Options.LineupMin[0] = 1;
        league.Options.LineupMax[0] = 1;
        league.Options.StarterTotal = 1;
        ok = ok && league.WriteLeagueOptions();
    }

    // The exact question text listing all four teams; note the two spaces before "Continue".
    QString IllegalQuestion() const {
        return QStringLiteral(
            "The following team(s) do not have legal lineups! Team # 1, Team # 2, "
            "Team # 3, Team # 4  Continue with report?");
    }
};

} // namespace

class ReportsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Index 5 opens on tab 5 of 18, and the fields show the league's stored options. An index of
    // 20, past the last tab, opens on tab 0.
    void opensOnTheTabAskedWithTheLeaguesOptions() {
        ReportsFixture f;
        QVERIFY(f.ok);
        ReportsScreen screen(Context(f.t), f.t.session(), f.league, f.players, 5);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Reports - Friday Club"));
        auto* tabs = Control<QTabWidget>(&screen, QStringLiteral("tabReports"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 18);
        QCOMPARE(tabs->currentIndex(), 5);
        QCOMPARE(tabs->tabText(0), QStringLiteral("&Weekly Scores"));
        QCOMPARE(tabs->tabText(17), QStringLiteral("Page Set&up"));
        QVERIFY(Control<QRadioButton>(&screen, QStringLiteral("optWeeklyScoring2"))->isChecked());
        QVERIFY(Control<QRadioButton>(&screen, QStringLiteral("optReserveOption0"))->isChecked());
        QVERIFY(!Control<QCheckBox>(&screen, QStringLiteral("chkLeaders0"))->isChecked());
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtLeaderMinPoints10"))->text(),
                 QStringLiteral("0"));
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtLeaderMaxPlayers0"))->text(),
                 QStringLiteral("10"));
        QCOMPARE(Control<QRadioButton>(&screen, QStringLiteral("optTransactions0"))->text(),
                 QStringLiteral("Current Week (1)"));
        // A fresh league's current week is 1. It shows in the Transactions label, in every To Week
        // field and in lblWeek0.
        for (int pair = 0; pair < 4; ++pair) {
            QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtToWeek%1").arg(pair))->text(),
                     QStringLiteral("1"));
        }
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblWeek0"))->text(),
                 QStringLiteral("Week Number To Report: 1"));
        // The special-teams row is off in a league without special teams.
        QVERIFY(!Control<QCheckBox>(&screen, QStringLiteral("chkLeaders7"))->isEnabled());

        ReportsScreen beyond(Context(f.t), f.t.session(), f.league, f.players, 20);
        QCOMPARE(Control<QTabWidget>(&beyond, QStringLiteral("tabReports"))->currentIndex(), 0);
    }

    // Both boxes start checked. Unchecking reserves also unchecks activity, and GatheredOptions
    // then reports no activity. Checking activity again checks reserves.
    void lineupReservesAndTransactionActivityShareOnePosition() {
        ReportsFixture f;
        QVERIFY(f.ok);
        ReportsScreen screen(Context(f.t), f.t.session(), f.league, f.players, 3);
        auto* reserves = Control<QCheckBox>(&screen, QStringLiteral("chkLineupReserves"));
        auto* activity = Control<QCheckBox>(&screen, QStringLiteral("chkTranActivity"));
        QVERIFY(reserves->isChecked() && activity->isChecked());
        reserves->click();
        QVERIFY(!activity->isChecked());
        QVERIFY(!screen.GatheredOptions().TransactionActivity());
        activity->click();
        QVERIFY(reserves->isChecked());
    }

    void okRunsTheReportAndPreviewsOnlyWhatWasMade() {
        ReportsFixture f;
        QVERIFY(f.ok);
        ReportsScreen screen(Context(f.t), f.t.session(), f.league, f.players, 0);
        const QString pdf = f.t.PathOf(QStringLiteral("weekly.pdf"));
        // ExportDialog answers with a PDF target and returns true. ShowPreview counts its calls
        // and requires at least one page each time.
        screen.ExportDialog = [&](const ExportDefaults&, ExportChoice& choice) {
            choice.Target = OutputTarget::Pdf;
            choice.PdfFile = pdf;
            return true;
        };
        int previews = 0;
        screen.ShowPreview = [&](ReportWriter& writer, ReportOutput&) {
            ++previews;
            QVERIFY(writer.PageCount() >= 1);
        };
        // This choice is read back below as character 1 of ReportOptions being "2".
        Control<QRadioButton>(&screen, QStringLiteral("optReserveOption2"))->click();
        // Declined: nothing is written or previewed.
        f.t.prompter.Expect(f.IllegalQuestion(), Answer::No,
                            QStringLiteral("Weekly Scoring Report"));
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QCOMPARE(previews, 0);
        QVERIFY(!QFile::exists(pdf));
        // The title the screen set is back.
        QCOMPARE(f.t.session().MessageTitle, QStringLiteral("Reports - Friday Club"));

        // With Yes the run goes ahead: the PDF exists, one preview ran, and the chosen option is
        // in the league's options.
        f.t.prompter.Expect(f.IllegalQuestion(), Answer::Yes);
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QCOMPARE(previews, 1);
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(f.league.Options.ReportOptions.mid(1, 1), QStringLiteral("2"));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));

        // Closing keeps the options chosen in the team file.
        Control<QPushButton>(&screen, QStringLiteral("cmdEsc"))->click();
        QVERIFY(f.league.ReadLeagueOptions());
        QCOMPARE(f.league.Options.ReportOptions.mid(1, 1), QStringLiteral("2"));
    }

    void standingsWithoutSectionsWarnsAndCustomizeSetsTheLayout() {
        ReportsFixture f;
        QVERIFY(f.ok);
        ReportsScreen screen(Context(f.t), f.t.session(), f.league, f.players, 1);
        screen.ExportDialog = [](const ExportDefaults&, ExportChoice&) { return true; };
        int previews = 0;
        screen.ShowPreview = [&](ReportWriter&, ReportOutput&) { ++previews; };
        // Customize sets every section to number 0 with no new page. The layout then occupies 12
        // characters from offset 24, all '0'.
        screen.Customize = [](std::array<StandingsSectionLayout, StandingsSections>& layout) {
            for (auto& l : layout) {
                l = {0, false};
            }
            return true;
        };
        Control<QPushButton>(&screen, QStringLiteral("cmdCustomize"))->click();
        QCOMPARE(f.league.Options.ReportOptions.mid(24, 12), QStringLiteral("000000000000"));
        f.t.prompter.Expect(QStringLiteral("Warning! No sections have been selected to be "
                                           "printed. Click the Customize button on the Standings "
                                           "tab to select at least 1 section to be printed."),
                            Answer::Ok, QStringLiteral("Standings Report"));
        // With no section numbered, OK gives the warning, runs no preview and leaves the layout
        // string as it was.
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QCOMPARE(previews, 0);
        QCOMPARE(f.league.Options.ReportOptions.mid(24, 12), QStringLiteral("000000000000"));

        // Numbering only the Standings section lets the run go ahead and changes the stored layout
        // to the string checked below.
        screen.Customize = [](std::array<StandingsSectionLayout, StandingsSections>& layout) {
            layout[SectionStandings] = {1, false};
            return true;
        };
        Control<QPushButton>(&screen, QStringLiteral("cmdCustomize"))->click();
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QCOMPARE(previews, 1);
        QCOMPARE(f.league.Options.ReportOptions.mid(24, 12), QStringLiteral("001000000000"));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
        // Closing writes the layout to the team file.
        Control<QPushButton>(&screen, QStringLiteral("cmdEsc"))->click();
        QVERIFY(f.league.ReadLeagueOptions());
        QCOMPARE(f.league.Options.ReportOptions.mid(24, 12), QStringLiteral("001000000000"));
    }

    void draftWorkSheetsChecksComeFirst() {
        ReportsFixture f;
        QVERIFY(f.ok);
        // With DraftType 1, OK on the work-sheet tab gives the regular-draft-only message.
        // DraftType is set back to 0 before the next check.
        f.league.Options.DraftType = 1;
        ReportsScreen screen(Context(f.t), f.t.session(), f.league, f.players, 8);
        f.t.prompter.Expect(QStringLiteral("Draft work sheets only apply to a regular type draft, "
                                           "not an auction draft."),
                            Answer::Ok, QStringLiteral("Draft Work Sheet"));
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        f.league.Options.DraftType = 0;
        // Clicking the commissioner box leaves both work-sheet boxes unchecked, so OK asks for at
        // least one type.
        Control<QCheckBox>(&screen, QStringLiteral("chkDraftCommissioner"))->click();
        QVERIFY(!Control<QCheckBox>(&screen, QStringLiteral("chkDraftOwner"))->isChecked());
        f.t.prompter.Expect(
            QStringLiteral("Please select one or both types of work sheets to print."));
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    // What only the tabs hold (week ranges, the NFL teams chosen, the YTD
    // players) reaches the report and its checks.
    void tabChoicesReachTheReports() {
        ReportsFixture f;
        QVERIFY(f.ok);
        ReportsScreen screen(Context(f.t), f.t.session(), f.league, f.players, 5);
        auto* ok = Control<QPushButton>(&screen, QStringLiteral("cmdOK"));
        auto* tabs = Control<QTabWidget>(&screen, QStringLiteral("tabReports"));
        // Turning leaders row 0 on and giving range 1 a From Week of 3 after a To Week of 2 makes
        // OK, run from tab 5, reject the range.
        Control<QCheckBox>(&screen, QStringLiteral("chkLeaders0"))->setChecked(true);
        Control<QLineEdit>(&screen, QStringLiteral("txtFromWeek1"))->setText(QStringLiteral("3"));
        Control<QLineEdit>(&screen, QStringLiteral("txtToWeek1"))->setText(QStringLiteral("2"));
        f.t.prompter.Expect(QStringLiteral("Illegal week range for Scoring Leaders Report!"));
        ok->click();

        tabs->setCurrentIndex(10);
        // Tab 10 with no NFL team selected must be refused.
        Control<QListWidget>(&screen, QStringLiteral("lstFreeNFL"))->clearSelection();
        f.t.prompter.Expect(QStringLiteral("Please select at least 1 NFL team to report."));
        ok->click();

        tabs->setCurrentIndex(15);
        // On tab 15, this YTD choice with no player selected must be refused.
        Control<QRadioButton>(&screen, QStringLiteral("optYTDFantasy1"))->setChecked(true);
        f.t.prompter.Expect(QStringLiteral("Please select at least 1 player to report."));
        ok->click();
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void customizeGivesEachNumberToOneSection() {
        TestSession t;
        ReportOptions defaults = ParseReportOptions(QString());
        // The layout comes from ParseReportOptions with an empty string, the screen is checked for
        // its title and starting boxes, and each click is read back through Layout.
        CustomizeScreen screen(Context(t), defaults.Layout);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Customize Standings Report"));
        QVERIFY(Control<QCheckBox>(&screen, QStringLiteral("chkSection0"))->isChecked());
        // Bye Week Teams (row 5) takes number 1 from Commissioner Notes.
        Control<QCheckBox>(&screen, QStringLiteral("chkSection30"))->click();
        QVERIFY(!Control<QCheckBox>(&screen, QStringLiteral("chkSection0"))->isChecked());
        QVERIFY(!Control<QCheckBox>(&screen, QStringLiteral("chkSection35"))->isChecked());
        // chkNewPage1 sets NewPage on the Standings section, as Layout shows below.
        Control<QCheckBox>(&screen, QStringLiteral("chkNewPage1"))->click();
        QCOMPARE(screen.Layout()[SectionByes].Number, 1);
        QCOMPARE(screen.Layout()[SectionNotes].Number, 0);
        QVERIFY(screen.Layout()[SectionStandings].NewPage);
        // Unchecking a number leaves the section out.
        Control<QCheckBox>(&screen, QStringLiteral("chkSection7"))->click();
        QCOMPARE(screen.Layout()[SectionStandings].Number, 0);
    }

    // NOTES00.TXT is written before the screen is built and appears in txtNotes without its
    // trailing CRLF. Header and bold edits go to the session settings straight away, and Esc
    // restores the earlier values.
    void notesFollowTheWeekAndPageSetupCancelRestoresTheSettings() {
        ReportsFixture f;
        QVERIFY(f.ok);
        {
            QFile notes(f.league.FolderPath() + QStringLiteral("/NOTES00.TXT"));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("Draft night\tFriday\r\n");
        }
        f.t.session().Settings.ReportHeader = {QStringLiteral("L"), QStringLiteral("C"),
                                               QStringLiteral("R")};
        ReportsScreen screen(Context(f.t), f.t.session(), f.league, f.players, 17);
        QCOMPARE(Control<QPlainTextEdit>(&screen, QStringLiteral("txtNotes"))->toPlainText(),
                 QStringLiteral("Draft night\tFriday"));
        screen.show();
        screen.activateWindow();
        // The window must be active before keys are sent to it, so that the Tab below can move
        // focus away from the header.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto* header = Control<QLineEdit>(&screen, QStringLiteral("txtHeader0"));
        QCOMPARE(header->text(), QStringLiteral("L"));
        f.t.prompter.Expect(QStringLiteral("The '|' character is a special character and can NOT "
                                           "be used in header / footer information!"));
        // Typing '|' raises the prompt. Once focus leaves, the field and the stored header both
        // hold the text without the '|'.
        TypeInto(header, QStringLiteral("Left|Part"));
        QTest::keyClick(header, Qt::Key_Tab);
        QCOMPARE(header->text(), QStringLiteral("LeftPart"));
        QCOMPARE(f.t.session().Settings.ReportHeader[0], QStringLiteral("LeftPart"));
        Control<QCheckBox>(&screen, QStringLiteral("chkBold"))->click();
        QVERIFY(f.t.session().Settings.ReportBold);
        Control<QPushButton>(&screen, QStringLiteral("cmdEsc"))->click();
        QCOMPARE(f.t.session().Settings.ReportHeader[0], QStringLiteral("L"));
        QVERIFY(!f.t.session().Settings.ReportBold);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void notesWindowCarriesTheLeagueName() {
        TestSession t;
        // The title shows the league name without its surrounding spaces, and Notes returns the
        // text as given, tab included.
        NotesWindow window(Context(t), QStringLiteral(" Friday Club "), QStringLiteral("a\tb"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Commissioner Notes for League Friday Club"));
        QCOMPARE(window.Notes(), QStringLiteral("a\tb"));
    }
};

KVL_SCREEN_TEST(ReportsScreenTest);

} // namespace kvl::test

#include "reports_screen_test.moc"
