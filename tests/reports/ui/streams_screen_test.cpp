/*
 * Drives the report-stream editor and the reports screen through their widgets, found by object
 * name, and checks what they write to disk. StreamsFixture opens a fresh four-team league and an
 * empty player file inside a TestSession. Each screen gets a ScreenContext built on that session's
 * prompter, where each expected message and its answer is queued before the click that should
 * raise it. The file-level helpers turn drags, double clicks and context-menu requests into Qt
 * events or signals on StreamList widgets. The first test builds, reorders, configures, saves and
 * reloads one stream. The second creates, runs and deletes streams from the reports screen, with
 * its dialogs replaced by lambdas.
 */
#include "league/league.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/text_codec.h"
#include "reports/report_streams.h"
#include "reports/ui/reports_screen.h"
#include "reports/ui/streams_screen.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kvl::test {

namespace {

// Default conventions and a value-initialised last member. Message boxes take their title from the
// session's MessageTitle, which is passed by pointer.
ScreenContext Context(TestSession& t) {
    return ScreenContext{t.prompter, ScreenConventions{}, &t.session().MessageTitle, {}};
}

// A file that cannot be opened reads as an empty array, so a missing stream file fails the
// comparisons that follow instead of stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fresh league "Friday Club" of four teams and an empty player file.
struct StreamsFixture {
    TestSession t;
    League league{t.session()};
    PlayerFile players{t.session()};
    bool ok = false;

    // The && chain stops at the first failure: if the player file cannot be written, the league is
    // never opened. The tests check ok before they use anything.
    StreamsFixture() {
        ok =
            WriteEmptyPlayerFile(t.Folder()) && OpenFreshLeague(t, league) && players.OpenNFLFile();
        // The name and team count are set before WriteLeagueOptions so that they reach disk. The
        // multi-league listing later shows "Friday Club: Weekly" from this name.
        league.Options.LeagueName = QStringLiteral("Friday Club");
        league.Options.NumberOfTeams = 4;
        ok = ok && league.WriteLeagueOptions();
    }
};

// Item texts in row order, so list order can be compared as one QStringList.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

// Drops row `row` of `from` onto row `at` of `to` (the end when past it), as
// a mouse drag ends.
void Drop(StreamList* from, int row, StreamList* to, int at) {
    // The caller owns this MIME data. It is deleted only after both events have been sent, because
    // Qt drag and drop events borrow their mime data and do not take it over.
    QMimeData* data = from->DragData(row);
    // An in-range row drops on its item's centre. A row past the end drops near the bottom edge of
    // the viewport, which is below the last item while the list is shorter than the viewport.
    // Drop(available, 4, selected, 99) therefore appends.
    const QPoint pos = at < to->count() ? to->visualItemRect(to->item(at)).center()
                                        : QPoint(5, to->viewport()->height() - 2);
    // The drag enters first: the drop goes where the entering drag was taken.
    QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to->viewport(), &enter);
    // The drop is sent at the same point and with the same action as the enter event.
    QDropEvent drop(QPointF(pos), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to->viewport(), &drop);
    delete data;
}

void DoubleClick(QListWidget* list, int row) {
    const QPoint pos = list->visualItemRect(list->item(row)).center();
    // A double click is the second click of a pair.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

// Emits the context-menu signal directly at the item's centre, in viewport coordinates. Whatever
// the screen connected to the signal then runs without a real right click or menu policy.
void RightClick(QListWidget* list, int row) {
    Q_EMIT list->customContextMenuRequested(list->visualItemRect(list->item(row)).center());
}

} // namespace

class StreamsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editorAddsMovesRemovesAndChecksBeforeWriting() {
        StreamsFixture f;
        QVERIFY(f.ok);
        StreamReportSettings current = DefaultStreamSettings(f.league.Options);
        // With weekly scoring 0, the options panel starts with optWeeklyScoring0 checked and the
        // Weekly Scoring item encodes as " 0001". Both are checked below.
        current.Options.WeeklyScoring = 0;
        // An empty path opens the editor on a new stream. The second editor further down passes
        // the saved file's path instead and loads it.
        StreamsScreen screen(Context(f.t), f.t.session(), f.league.FolderPath(), false, QString(),
                             current);
        // The window must be shown and exposed before QApplication::focusWidget can report where a
        // validation failure moved the focus.
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Report Stream Maintenance"));
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblAvailable"))->text(),
                 QStringLiteral("Available Reports"));
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblSelected"))->text(),
                 QStringLiteral("Selected Reports"));
        auto* available = Control<StreamList>(&screen, QStringLiteral("lstAvailable"));
        auto* selected = Control<StreamList>(&screen, QStringLiteral("lstSelected"));
        QVERIFY(available && selected);
        // The available order fixes the row numbers used below: 0 Weekly Scoring, 1 Standings, 4
        // Transactions, 7 Free Agents.
        QCOMPARE(Texts(available),
                 (QStringList{"Weekly Scoring", "Standings", "Team Roster", "Starting Lineups",
                              "Transactions", "Scoring Leaders", "Schedule", "Free Agents",
                              "Average Stats", "Coaching Efficiency", "YTD Starter Points",
                              "YTD Fantasy Points"}));
        auto* ok = Control<QPushButton>(&screen, QStringLiteral("cmdOK"));

        // With a blank name, OK shows this message, moves the focus to txtName and leaves the
        // screen open.
        f.t.prompter.Expect(QStringLiteral("Description can not be blank!"));
        ok->click();
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>(&screen, QStringLiteral("txtName")));
        // The trailing blank is kept on purpose. The file's first line keeps it, but the decoded
        // Description and the reloaded txtName come back without it.
        TypeInto(Control<QLineEdit>(&screen, QStringLiteral("txtName")),
                 QStringLiteral("Monday mail "));
        // Once the name is set, an empty stream is the next thing refused. The focus then goes to
        // the available list.
        f.t.prompter.Expect(QStringLiteral("Must assign at least 1 report to this report stream!"));
        ok->click();
        QCOMPARE(QApplication::focusWidget(), available);
        QVERIFY(screen.isVisible());

        // Traced order: the double click appends Standings, dropping on row 0 puts Weekly Scoring
        // before it, and dropping past the end appends Transactions.
        DoubleClick(available, 1);        // Standings
        Drop(available, 0, selected, 0);  // Weekly Scoring before it
        Drop(available, 4, selected, 99); // Transactions at the end
        QCOMPARE(Texts(selected), (QStringList{"Weekly Scoring", "Standings", "Transactions"}));
        // Adding a report that is already selected asks first. No leaves the count at 3, and the
        // Yes below lets a drop append a second Standings.
        f.t.prompter.Expect(
            QStringLiteral("This report is already in this report stream! Add this report "
                           "again?"),
            Answer::No);
        DoubleClick(available, 1);
        QCOMPARE(selected->count(), 3);
        f.t.prompter.Expect(
            QStringLiteral("This report is already in this report stream! Add this report "
                           "again?"),
            Answer::Yes);
        Drop(available, 1, selected, 99);
        QCOMPARE(Texts(selected),
                 (QStringList{"Weekly Scoring", "Standings", "Transactions", "Standings"}));

        // Reordering: the buttons and a drag within the list; a drag back removes.
        selected->setCurrentRow(0);
        // Move Down swaps the current row with the next one. Move Up puts it back, and a second
        // Move Up on row 0 changes nothing and keeps row 0 current.
        Control<QPushButton>(&screen, QStringLiteral("cmdMoveDown"))->click();
        QCOMPARE(Texts(selected),
                 (QStringList{"Standings", "Weekly Scoring", "Transactions", "Standings"}));
        Control<QPushButton>(&screen, QStringLiteral("cmdMoveUp"))->click();
        Control<QPushButton>(&screen, QStringLiteral("cmdMoveUp"))->click(); // already first
        QCOMPARE(selected->currentRow(), 0);
        // A drag within the list moves the item: the second Standings, at row 3, goes to row 0 and
        // the rest shift down.
        Drop(selected, 3, selected, 0);
        QCOMPARE(Texts(selected),
                 (QStringList{"Standings", "Weekly Scoring", "Standings", "Transactions"}));
        // Dragging a selected item onto the available list removes it from the stream. The
        // available list still holds 12 items, so nothing is added there.
        Drop(selected, 2, available, 0);
        QCOMPARE(Texts(selected), (QStringList{"Standings", "Weekly Scoring", "Transactions"}));
        QCOMPARE(available->count(), 12);

        // Options: taken from the screen's current settings, changed in the panel.
        QCOMPARE(screen.Items().at(1), QStringLiteral(" 0001"));
        auto* panel = Control<QGroupBox>(&screen, QStringLiteral("fraOptions"));
        // A right click on a row opens fraOptions with that row's options. Choosing weekly scoring
        // 1 and reserve option 2 turns " 0001" into " 0121".
        RightClick(selected, 1);
        QVERIFY(panel->isVisible());
        QVERIFY(Control<QRadioButton>(panel, QStringLiteral("optWeeklyScoring0"))->isChecked());
        Control<QRadioButton>(panel, QStringLiteral("optWeeklyScoring1"))->click();
        Control<QRadioButton>(panel, QStringLiteral("optReserveOption2"))->click();
        Control<QPushButton>(panel, QStringLiteral("cmdOptionsOK"))->click();
        QVERIFY(!panel->isVisible());
        QCOMPARE(screen.Items().at(1), QStringLiteral(" 0121"));

        // Row 2 is Transactions. A From week of 5 with a To week of 3 is refused under the title
        // "Invalid Entry" and the panel stays open. With a To week of 12, the item becomes " 4
        // 5121".
        RightClick(selected, 2);
        Control<QRadioButton>(panel, QStringLiteral("optTransactions1"))->click();
        TypeInto(Control<QLineEdit>(panel, QStringLiteral("txtFromWeek0")), QStringLiteral("5"));
        TypeInto(Control<QLineEdit>(panel, QStringLiteral("txtToWeek0")), QStringLiteral("3"));
        f.t.prompter.Expect(QStringLiteral("Illegal From-To week range!"), Answer::Ok,
                            QStringLiteral("Invalid Entry"));
        Control<QPushButton>(panel, QStringLiteral("cmdOptionsOK"))->click();
        QVERIFY(panel->isVisible());
        TypeInto(Control<QLineEdit>(panel, QStringLiteral("txtToWeek0")), QStringLiteral("12"));
        Control<QPushButton>(panel, QStringLiteral("cmdOptionsOK"))->click();
        QCOMPARE(screen.Items().at(2), QStringLiteral(" 4 5121"));

        // Standings, in row 0, has no options panel, only this message.
        f.t.prompter.Expect(QStringLiteral("There are no options to set for the selected report."));
        RightClick(selected, 0);
        // Free Agents is appended as row 3. Its right click only explains that its options come
        // from the Free Agents tab, and the panel stays hidden.
        DoubleClick(available, 7); // Free Agents
        f.t.prompter.Expect(QStringLiteral("To change these options, change the options on the "
                                           "Free Agents tab, then remove Free Agents from this "
                                           "report stream and "));
        RightClick(selected, 3);
        QVERIFY(!panel->isVisible());

        // OK now passes both checks, hides the screen and writes the stream. It is the first
        // stream, so the file is Reports/RPTSTRM.001 under the league folder.
        ok->click();
        // Every queued prompt must have been shown; Failures lists any that were not, or that
        // differed.
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
        QVERIFY(!screen.isVisible());
        const QString path = f.league.FolderPath() + QStringLiteral("/Reports/RPTSTRM.001");
        QCOMPARE(screen.SavedPath(), path);
        const ReportStream written = DecodeReportStream(ReadAll(path));
        QCOMPARE(written.Description, QStringLiteral("Monday mail"));
        QVERIFY(ReadAll(path).startsWith("Monday mail \r\n"));
        QCOMPARE(written.ExportDefaults, NewStreamExportDefaults(f.league.FolderPath()));
        // The first three items are written exactly as the screen held them. The Free Agents item
        // is checked only by its leading characters.
        QCOMPARE(written.Items.mid(0, 3), (QStringList{" 1", " 0121", " 4 5121"}));
        QVERIFY(written.Items.at(3).startsWith(QStringLiteral("10")));

        // Editing loads it back and keeps its file.
        StreamsScreen again(Context(f.t), f.t.session(), f.league.FolderPath(), false, path,
                            current);
        QCOMPARE(Control<QLineEdit>(&again, QStringLiteral("txtName"))->text(),
                 QStringLiteral("Monday mail"));
        QCOMPARE(again.Items(), written.Items);
    }

    void reportsScreenMakesRunsAndDeletesStreams() {
        StreamsFixture f;
        QVERIFY(f.ok);
        // The reports screen works on the fixture's league and player file.
        ReportsScreen screen(Context(f.t), f.t.session(), f.league, f.players, 16);
        const QString html = f.t.PathOf(QStringLiteral("stream.htm"));
        int dialogs = 0;
        // Each hook replaces an interactive dialog. The export dialog counts its calls and always
        // picks HTML output to stream.htm. The preview records the e-mail subject, and the notes
        // editor returns fixed text.
        screen.ExportDialog = [&](const ExportDefaults&, ExportChoice& choice) {
            ++dialogs;
            choice.Target = OutputTarget::Html;
            choice.HtmlFile = html;
            return true;
        };
        QString subject;
        screen.ShowPreview = [&](ReportWriter&, ReportOutput& output) {
            subject = output.EmailSubject;
        };
        screen.EditNotes = [](const QString&, const QString&) {
            return std::optional<QString>(QStringLiteral("Dues by Friday"));
        };
        auto* ok = Control<QPushButton>(&screen, QStringLiteral("cmdOK"));
        auto* current = Control<QLabel>(&screen, QStringLiteral("lblCurrentReport"));
        auto* streams = Control<QComboBox>(&screen, QStringLiteral("cmbReports"));

        // OK with no streams defined only explains how to create one.
        f.t.prompter.Expect(QStringLiteral("Sorry, there aren't any report streams set up!  Click "
                                           "the Create New Report Stream button to create a "
                                           "report stream."));
        ok->click();
        // Edit with nothing chosen in cmbReports gives its own titled message.
        f.t.prompter.Expect(QStringLiteral("No report selected. Please select a report to be "
                                           "edited from the combo box and then click the Edit "
                                           "button."),
                            Answer::Ok, QStringLiteral("No Report Selected"));
        Control<QPushButton>(&screen, QStringLiteral("cmdEditStream"))->click();

        // The editor hook fills and saves a league stream. Adding available row 1 twice raises the
        // duplicate question queued below, and WasSaved tells the reports screen whether a stream
        // was written.
        screen.EditStreams = [](StreamsScreen& editor) {
            TypeInto(Control<QLineEdit>(&editor, QStringLiteral("txtName")),
                     QStringLiteral("Weekly"));
            editor.AddAvailable(1);
            editor.AddAvailable(1, 0);
            Control<QPushButton>(&editor, QStringLiteral("cmdOK"))->click();
            return editor.WasSaved();
        };
        f.t.prompter.Expect(
            QStringLiteral("This report is already in this report stream! Add this report "
                           "again?"),
            Answer::Yes);
        // After a save, the new stream is the only entry in cmbReports and is selected.
        Control<QPushButton>(&screen, QStringLiteral("cmdNewStream0"))->click();
        QCOMPARE(streams->count(), 1);
        QCOMPARE(streams->currentText(), QStringLiteral("Weekly"));

        // A week below 1 is asked again; the standings propose the week before.
        f.t.prompter.ExpectInput(QStringLiteral("-1"))
            .Expect(QStringLiteral("Week to print must be between 1 and 21!"))
            .ExpectInput(QStringLiteral("1"));
        ok->click();
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
        // The first prompt's default text is checked as well as the answers.
        QCOMPARE(f.t.prompter.Inputs().at(0).DefaultText, QStringLiteral("0"));
        // A single export dialog covers the whole run, even though the stream holds two reports.
        QCOMPARE(dialogs, 1);
        QCOMPARE(subject, QStringLiteral("1 Week Weekly"));
        QVERIFY(current->isHidden());
        const QString text = DecodeCp1252(ReadAll(html));
        // The stream holds two Standings reports. The HTML is checked for the notes twice and for
        // exactly one <HR>.
        QCOMPARE(text.count(QStringLiteral("Dues by Friday")), 2);
        // The notes saved by the stream are what the notes box now shows.
        QCOMPARE(Control<QPlainTextEdit>(&screen, QStringLiteral("txtNotes"))->toPlainText(),
                 QStringLiteral("Dues by Friday"));
        QCOMPARE(text.count(QStringLiteral("<HR>")), 1);
        QCOMPARE(screen.LastStreamRun().OutputFiles, QStringList{html});

        // A multi-league stream lists the league streams of every league.
        QString availableTitle;
        QStringList availableStreams;
        // The multi-league editor lists streams rather than reports, each named "league: stream".
        // Row 0 is the only league stream, Weekly.
        screen.EditStreams = [&](StreamsScreen& editor) {
            availableTitle = Control<QLabel>(&editor, QStringLiteral("lblAvailable"))->text();
            availableStreams = Texts(Control<QListWidget>(&editor, QStringLiteral("lstAvailable")));
            TypeInto(Control<QLineEdit>(&editor, QStringLiteral("txtName")), QStringLiteral("All"));
            editor.AddAvailable(0);
            Control<QPushButton>(&editor, QStringLiteral("cmdOK"))->click();
            return editor.WasSaved();
        };
        Control<QPushButton>(&screen, QStringLiteral("cmdNewStream1"))->click();
        QCOMPARE(availableTitle, QStringLiteral("Available Streams"));
        QCOMPARE(availableStreams, QStringList{QStringLiteral("Friday Club: Weekly")});
        QCOMPARE(streams->count(), 2);
        QCOMPARE(streams->currentText(), QStringLiteral("All"));
        // This stream's file sits under the test folder's Reports.
        QVERIFY(QFile::exists(f.t.PathOf(QStringLiteral("Reports/RPTSTRM.001"))));

        // The delete question is asked with the stream's name and No as its default button. No
        // keeps both streams, and Yes removes the entry and its file.
        f.t.prompter.Expect(QStringLiteral("Are you sure you wish to delete All?"), Answer::No);
        Control<QPushButton>(&screen, QStringLiteral("cmdDeleteStream"))->click();
        QCOMPARE(f.t.prompter.Messages().last().DefaultButton, std::optional<Answer>(Answer::No));
        QCOMPARE(streams->count(), 2);
        f.t.prompter.Expect(QStringLiteral("Are you sure you wish to delete All?"), Answer::Yes);
        Control<QPushButton>(&screen, QStringLiteral("cmdDeleteStream"))->click();
        QCOMPARE(streams->count(), 1);
        QVERIFY(!QFile::exists(f.t.PathOf(QStringLiteral("Reports/RPTSTRM.001"))));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(StreamsScreenTest);

} // namespace kvl::test

#include "streams_screen_test.moc"
