/*
 * Covers the NFL Weekly Schedule item of the NFL menu. Program bundles a session, a league, a
 * player file, a screen registry and the main window. WriteSchedule writes a schedule file, and
 * Preview finds the visible ReportPreview full screen. Without a league the schedule goes straight
 * to the preview. A missing file gives a message and opens nothing. With a league open, the
 * PrinterSelect export dialog comes first, and its choice is saved in the league's export
 * defaults.
 */
#include "app/ui/main_window.h"
#include "app/ui/program_screens.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/ui/full_screen.h"
#include "platform/ui/screen_registry.h"
#include "reports/report_output.h"
#include "support/ui/screen_harness.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace kvl::test {

namespace {

// The NFL menu, its fourth item: "NFL Weekly Schedule".
constexpr int kScheduleItem = 4;

// Members are built in declaration order, so t exists before league and players take its session.
// They are destroyed in reverse order, which means the window goes first, before the objects it
// refers to.
struct Program {
    TestSession t;
    League league{t.session()};
    PlayerFile players{t.session()};
    ScreenRegistry screens;
    // Built in the constructor body, after league has been constructed, because MainWindow takes
    // the league.
    std::unique_ptr<MainWindow> window;

    Program() {
        window = std::make_unique<MainWindow>(t.session(), league);
        RegisterProgramScreens(screens, t.session(), league, players,
                               [this] { return window.get(); });
        window->SetScreens(&screens);
        window->show();
    }

    // Week 1 has a date line and a blank line. Weeks 2 to NflScheduleWeeks get one game each,
    // named after the week, so week 18 gives "Home18 at Away18", the text the first test searches
    // for.
    void WriteSchedule() {
        QFile file(t.PathOf(QString::fromLatin1(WeekScheduleFileName)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray text = "Week 1 - Sep. 8th\nThursday, Sept. 8\nAlpha at Beta\n\n";
        for (int week = 2; week <= NflScheduleWeeks; ++week) {
            text += QStringLiteral("Week %1\nHome%1 at Away%1\n").arg(week).toLatin1();
        }
        // The file is flushed and closed when the QFile goes out of scope at the end of the
        // method.
        file.write(text);
    }

    void OpenLeague() {
        QDir(t.Folder()).mkdir(QStringLiteral("DATA001"));
        QVERIFY(CreateTeamFile(t.Folder(), QStringLiteral("DATA001"), t.errors));
        FindAllLeagues(t.session());
        t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
        QVERIFY(league.OpenTeamFile());
    }

    void Trigger() {
        window->MenuItem(QStringLiteral("NFL"), kScheduleItem)->trigger();
        QApplication::processEvents();
    }

    // The preview the run opened, if any.
    FullScreen* Preview() const {
        // Searches every top-level widget and returns the first visible one named ReportPreview.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* screen = qobject_cast<FullScreen*>(w);
            if (screen && screen->isVisible() && screen->objectName() == u"ReportPreview") {
                return screen;
            }
        }
        return nullptr;
    }
};

} // namespace

class NflScheduleMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without a league the schedule goes straight into the preview: no
    // export is asked for.
    void printsIntoThePreviewWithoutALeague() {
        // The driver would close a PrinterSelect dialog if one appeared. Its count staying 0 shows
        // that no export was asked for.
        Program p;
        p.WriteSchedule();
        ModalDriver exportAsked(QStringLiteral("PrinterSelect"),
                                [](QWidget* w) { qobject_cast<FullScreen*>(w)->close(); });
        p.Trigger();
        QCOMPARE(exportAsked.count, 0);
        FullScreen* preview = p.Preview();
        QVERIFY(preview);
        QVERIFY(p.window->isHidden());
        auto* page = Control<QLabel>(preview, QStringLiteral("lblPage"));
        QVERIFY(page);
        // The page label must start with "Page 1 of"; its text is printed if it does not.
        QVERIFY2(page->text().startsWith(QStringLiteral("Page 1 of ")), qPrintable(page->text()));
        // The schedule's lines are in the document shown.
        Control<QLineEdit>(preview, QStringLiteral("txtFind"))
            ->setText(QStringLiteral("Home18 at Away18"));
        Control<QPushButton>(preview, QStringLiteral("cmdFind"))->click();
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
        preview->close();
        QApplication::processEvents();
        QVERIFY(p.window->isVisible());
        QCOMPARE(p.t.session().MessageTitle, QStringLiteral("Korvella"));
    }

    // No schedule file is written, so the item must show its message with the Schedule caption,
    // open no preview and leave the window and its title as they were.
    void aMissingScheduleFileSaysSoAndOpensNothing() {
        Program p;
        p.t.prompter.Expect(
            QStringLiteral("Weekly schedule file (WEEKSCHD.TXT) could not be found!"), Answer::Ok,
            QStringLiteral("Schedule"));
        p.Trigger();
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
        QVERIFY(!p.Preview());
        QVERIFY(p.window->isVisible());
        QCOMPARE(p.t.session().MessageTitle, QStringLiteral("Korvella"));
    }

    // With a league open the export is asked for first: Cancel prints
    // nothing; a PDF file is written, remembered as the schedule's export
    // defaults and the document shown.
    void withALeagueOpenTheExportIsAskedFirst() {
        Program p;
        p.WriteSchedule();
        p.OpenLeague();
        {
            ModalDriver cancel(QStringLiteral("PrinterSelect"), [](QWidget* w) {
                Control<QPushButton>(w, QStringLiteral("cmdCancel"))->click();
            });
            p.Trigger();
            // Cancel must show PrinterSelect exactly once and print nothing, so no preview opens
            // and the window stays visible.
            QCOMPARE(cancel.count, 1);
            QVERIFY(!p.Preview());
            QVERIFY(p.window->isVisible());
        }
        const QString pdf = p.t.PathOf(QStringLiteral("schedule.pdf"));
        ModalDriver choosePdf(QStringLiteral("PrinterSelect"), [pdf](QWidget* w) {
            Control<QRadioButton>(w, QStringLiteral("optPDF"))->setChecked(true);
            Control<QLineEdit>(w, QStringLiteral("txtPDFFile"))->setText(pdf);
            Control<QPushButton>(w, QStringLiteral("cmdOK"))->click();
        });
        p.Trigger();
        QCOMPARE(choosePdf.count, 1);
        FullScreen* preview = p.Preview();
        QVERIFY(preview);
        QVERIFY(QFile::exists(pdf));
        // The league keeps the chosen export settings under the schedule's report kind. Parsing
        // them back must give the PDF target and the exact file path.
        const ExportDefaults remembered =
            ParseExportDefaults(p.league.ExportDefaults.value(ReportKindNflSchedule));
        QCOMPARE(remembered.Target, OutputTarget::Pdf);
        QCOMPARE(remembered.PdfFile, pdf);
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
        preview->close();
        QApplication::processEvents();
        QVERIFY(p.window->isVisible());
    }
};

KVL_SCREEN_TEST(NflScheduleMenuTest);

} // namespace kvl::test

#include "nfl_schedule_menu_test.moc"
