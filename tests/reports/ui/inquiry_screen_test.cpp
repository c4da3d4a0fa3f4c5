/*
 * Tests the NFL stats inquiry screen and PrintInquiryReport on a small player file from
 * WritePlayers. The screen must list teams and players, refuse a run with no position, export to
 * PDF before its preview, and memorize selections to numbered files in a Reports folder. It must
 * also recall, replace and delete those selections. The run-level test has the cancel callback
 * stop the report before any export dialog, then lets it run and checks the status lines. Two
 * tests write memorized files by hand: one shows a recalled file's export choice being kept and
 * rewritten, and one shows a corrupt file leaving the current selections alone.
 */
#include "league/league.h"
#include "nfl/player_file.h"
#include "reports/inquiry_report.h"
#include "reports/ui/inquiry_screen.h"
#include "scoring/memorized_inquiry.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace kvl::test {

namespace {

// Routes the screen's prompts to the scripted prompter so each Expect can be checked.
ScreenContext Context(TestSession& t) {
    return ScreenContext{t.prompter, ScreenConventions{}, &t.session().MessageTitle, {}};
}

// Fills the fixed-width fields of a player record. The id is "0" plus the key padded to four
// digits, so key 2 gives "00002", five characters.
PlayerRecord Player(int key, const char* name, const char* team, const char* position) {
    PlayerRecord r;
    r.RecordKey = RecordKeyText(key);
    r.PlayerId = Fixed(QStringLiteral("0%1").arg(key, 4, 10, QChar(u'0')), 5);
    r.PlayerName = Fixed(QString::fromLatin1(name), 20);
    r.NflTeam = Fixed(QString::fromLatin1(team), 3);
    r.Position = Fixed(QString::fromLatin1(position), 2);
    return r;
}

// A quarterback with 300 yards and two touchdowns in week 1, a kicker, and
// Arizona's team offense.
void WritePlayers(TestSession& t) {
    PlayerRecord arm = Player(2, "Al Arm", "ARI", "QB");
    arm.Week(1).Stat(3) = 300;
    arm.Week(1).ScoringPlays = Fixed(QStringLiteral("T 25T 10"), 40);
    PlayerRecord kick = Player(3, "Eli Kick", "DAL", "K");
    kick.Week(2).ScoringPlays = Fixed(QStringLiteral("G 45"), 40);
    PlayerRecord unit = Player(4, "Arizona Offense", "ARI", "TO");
    QByteArray bytes = EncodePlayerHeader(5);
    for (const PlayerRecord& r : {arm, kick, unit}) {
        bytes += EncodePlayerRecord(r);
    }
    QFile file(t.PathOf(QString::fromLatin1(PlayerFileName)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// simplified() collapses the padding of the fixed-width fields, so an entry compares as "QB ARI Al
// Arm". With tickedOnly, only checked items are returned.
QStringList Items(QListWidget* list, bool tickedOnly) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        if (!tickedOnly || list->item(i)->checkState() == Qt::Checked) {
            items << list->item(i)->text().simplified();
        }
    }
    return items;
}

} // namespace

class InquiryScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsTheReportAndMemorizesTheSelections() {
        TestSession t;
        WritePlayers(t);
        PlayerFile players(t.session());
        QVERIFY(players.OpenNFLFile());
        // No league is opened, so only modes that need no league can run.
        League league(t.session()); // none open: modes 0 and 1 still work
        InquiryScreen screen(Context(t), t.session(), &league, players);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("NFL Stats Inquiry"));
        auto* teams = Control<QListWidget>(&screen, QStringLiteral("lstNflTeams"));
        // All 32 NFL teams start ticked.
        QCOMPARE(Items(teams, true).size(), 32);
        // The team offense is not offered; the player-file's own units are.
        const QStringList players_ = Items(Control<QListWidget>(&screen, "lstPlayers"), false);
        QVERIFY(players_.contains(QStringLiteral("QB ARI Al Arm")));
        QVERIFY(!players_.join(u'\n').contains(QStringLiteral("Arizona Offense")));
        QCOMPARE(Control<QLabel>(&screen, "lblWeekFrom")->text(),
                 QStringLiteral("From: 1 ") + NflWeekLabel(1));
        QCOMPARE(Control<QScrollBar>(&screen, "scrlWeekTo")->value(), 1);

        auto* ok = Control<QPushButton>(&screen, "cmdOK");
        // With no position ticked, OK stops at once with the review message.
        t.prompter.Expect(QStringLiteral("No position(s) selected! Click the 'Review' button and "
                                         "select at least 1 position first."));
        ok->click();
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));

        // Ticks the first position, extends the weeks to 2 and asks for detail. The export dialog
        // then picks a PDF, and the preview hook counts calls and keeps the writer's title.
        Control<QCheckBox>(&screen, "chkPositions0")->setChecked(true);
        Control<QScrollBar>(&screen, "scrlWeekTo")->setValue(2);
        Control<QCheckBox>(&screen, "chkDetail")->setChecked(true);
        const QString pdf = t.PathOf(QStringLiteral("inq.pdf"));
        screen.ExportDialog = [&pdf](const ExportDefaults&, ExportChoice& choice) {
            choice.Target = OutputTarget::Pdf;
            choice.PdfFile = pdf;
            return true;
        };
        int previews = 0;
        QString title;
        screen.ShowPreview = [&](ReportWriter& writer, ReportOutput&) {
            ++previews;
            title = writer.Title;
        };
        ok->click();
        QCOMPARE(previews, 1);
        QCOMPARE(title, QStringLiteral("NFL Stats Inquiry Report "));
        // The PDF is written before the preview is shown.
        QVERIFY(QFile::exists(pdf));
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));

        // Memorize, change everything, recall.
        auto* combo = Control<QComboBox>(&screen, "cmbInquiry");
        // An empty description saves nothing and says so. "Passers" is saved as INQUIRYM.001 under
        // Reports and becomes the only combo entry.
        t.prompter.ExpectInput(QString());
        t.prompter.Expect(QStringLiteral("No description entered - inquiry format not saved!"));
        Control<QPushButton>(&screen, "cmdNewInquiry")->click();
        t.prompter.ExpectInput(QStringLiteral("Passers"));
        Control<QPushButton>(&screen, "cmdNewInquiry")->click();
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentText(), QStringLiteral("Passers"));
        const QString file = QDir(t.Folder()).filePath(QStringLiteral("Reports/INQUIRYM.001"));
        QVERIFY(QFile::exists(file));

        // Changes the mode, a position, a team and the sort. Activating the memorized entry must
        // put every one of them back.
        Control<QRadioButton>(&screen, "optSelect1")->click();
        Control<QCheckBox>(&screen, "chkPositions0")->setChecked(false);
        teams->item(0)->setCheckState(Qt::Unchecked);
        Control<QRadioButton>(&screen, "optSort1")->setChecked(true);
        Q_EMIT combo->activated(0);
        const InquirySelections s = screen.Selections();
        QCOMPARE(s.Mode, 0);
        QCOMPARE(s.Sort, 0);
        QVERIFY(s.Positions[0]);
        QCOMPARE(Items(teams, true).size(), 32);
        QVERIFY(Control<QRadioButton>(&screen, "optSelect0")->isChecked());

        // Replace rewrites the entry. Delete asks first: No keeps the file, while Yes removes it
        // and empties the combo. With no entry left, replace and delete each show their own
        // message.
        t.prompter.Expect(QStringLiteral("Inquiry for Passers has been replaced."));
        Control<QPushButton>(&screen, "cmdReplaceInquiry")->click();
        t.prompter.Expect(QStringLiteral("Are you sure you wish to delete Passers?"), Answer::No);
        Control<QPushButton>(&screen, "cmdDeleteInquiry")->click();
        QVERIFY(QFile::exists(file));
        t.prompter.Expect(QStringLiteral("Are you sure you wish to delete Passers?"), Answer::Yes);
        Control<QPushButton>(&screen, "cmdDeleteInquiry")->click();
        QVERIFY(!QFile::exists(file));
        QCOMPARE(combo->count(), 0);
        t.prompter.Expect(QString::fromLatin1(InquiryNoReplaceMessage));
        Control<QPushButton>(&screen, "cmdReplaceInquiry")->click();
        t.prompter.Expect(QString::fromLatin1(InquiryNoDeleteMessage));
        Control<QPushButton>(&screen, "cmdDeleteInquiry")->click();
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void escapeStopsTheRunWithNothingWritten() {
        TestSession t;
        WritePlayers(t);
        PlayerFile players(t.session());
        QVERIFY(players.OpenNFLFile());
        InquirySelections s;
        s.Players = InquiryPlayerList(players);
        s.Mode = 1;
        // Mode 1 with only the first listed player ticked.
        s.Players[0].Ticked = true;
        ReportWriter writer;
        ReportOutput output(t.session(), writer, nullptr);
        int dialogs = 0;
        output.ExportDialog = [&dialogs](const ExportDefaults&, ExportChoice&) {
            ++dialogs;
            return true;
        };
        int asked = 0;
        // No league, default callbacks, and the selections above.
        InquiryReportRun run{t.session(), players, nullptr, output, writer, s, {}};
        QStringList statuses;
        run.Callbacks.Status = [&statuses](const QString& text) { statuses << text; };
        // Returns true on the first ask, so the run stops after its first status line. It warns,
        // never opens the export dialog, and reports itself as canceled and not opened.
        run.Callbacks.Canceled = [&asked] { return ++asked > 0; };
        t.prompter.Expect(QStringLiteral("Report has been canceled."), Answer::Ok,
                          QStringLiteral("Report Cancel"));
        const InquiryReportResult result = PrintInquiryReport(run);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QVERIFY(result.Inquiry.Canceled);
        QVERIFY(!result.Opened);
        QCOMPARE(dialogs, 0);
        QVERIFY(asked > 0);
        QCOMPARE(statuses, QStringList{QString::fromLatin1(InquiryRetrievingStatus)});

        // Left to run, it says how many players it found.
        statuses.clear();
        // An empty Canceled lets the run finish. The Vsd choice opens the output, and the second
        // status line counts the one ticked player.
        run.Callbacks.Canceled = {};
        output.ExportDialog = [](const ExportDefaults&, ExportChoice& choice) {
            choice.Target = OutputTarget::Vsd;
            return true;
        };
        const InquiryReportResult done = PrintInquiryReport(run);
        QVERIFY(done.Opened);
        QCOMPARE(statuses, (QStringList{QString::fromLatin1(InquiryRetrievingStatus),
                                        QStringLiteral("1 players found to process...  (press "
                                                       "Esc to abort)")}));
    }

    // A memorized file written elsewhere keeps its own export choice. Its paths are offered with
    // separators turned to '/' and the target checked as Pdf. After the run, the choice made
    // replaces only the file's second line.
    void aMemorizedInquiryKeepsItsOwnExportFiles() {
        TestSession t;
        WritePlayers(t);
        PlayerFile players(t.session());
        QVERIFY(players.OpenNFLFile());
        QVERIFY(QDir(t.Folder()).mkpath(QStringLiteral("reports")));
        // Written on another machine, with backslash separators.
        const QString path = t.PathOf(QStringLiteral("reports/inquirym.007"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Line two holds the export paths and a value, joined by '|'. The lines after it hold the
        // selection values, and every line ends in CR LF.
        file.write("Mine\r\nC:\\K\\Inquiry.htm|C:\\K\\Inquiry.vsd|C:\\K\\Inquiry.rtf|4|"
                   "C:\\K\\Inquiry.pdf\r\n1\r\n0\r\n0\r\n0\r\n2\r\n");
        file.close();
        League league(t.session());
        InquiryScreen screen(Context(t), t.session(), &league, players);
        auto* combo = Control<QComboBox>(&screen, "cmbInquiry");
        combo->setCurrentIndex(0);
        Q_EMIT combo->activated(0);
        QCOMPARE(screen.Selections().Mode, 1);
        const QString pdf = t.PathOf(QStringLiteral("mine.pdf"));
        ExportDefaults offered;
        screen.ExportDialog = [&](const ExportDefaults& defaults, ExportChoice& choice) {
            offered = defaults;
            choice.Target = OutputTarget::Pdf;
            choice.PdfFile = pdf;
            return true;
        };
        // The preview is suppressed; only the export defaults and the written PDF matter here.
        screen.ShowPreview = [](ReportWriter&, ReportOutput&) {};
        Control<QPushButton>(&screen, "cmdOK")->click();
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QCOMPARE(offered.PdfFile, QStringLiteral("C:/K/Inquiry.pdf"));
        QCOMPARE(offered.Target, OutputTarget::Pdf);
        QVERIFY(QFile::exists(pdf));
        // The choice made becomes the file's second line; the rest stays.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("Mine"));
        // The second line now ends in "|4|" plus the PDF path chosen, while the description and
        // the five value lines are left as they were.
        QVERIFY2(lines.value(1).endsWith(QStringLiteral("|4|") + pdf), qPrintable(lines.value(1)));
        QCOMPARE(lines.mid(2, 5), (QStringList{"1", "0", "0", "0", "2"}));
    }

    // A memorized file that cannot be read is still listed but not chosen. Recalling it shows the
    // corrupt message and leaves the current selections, including the position ticked beforehand.
    void aCorruptMemorizedInquiryChangesNothing() {
        TestSession t;
        WritePlayers(t);
        PlayerFile players(t.session());
        QVERIFY(players.OpenNFLFile());
        QVERIFY(QDir(t.Folder()).mkpath(QStringLiteral("Reports")));
        QFile bad(t.PathOf(QStringLiteral("Reports/INQUIRYM.001")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("Broken\r\nx\r\n1\r\n9\r\n0\r\n0\r\n2\r\n");
        bad.close();
        League league(t.session());
        InquiryScreen screen(Context(t), t.session(), &league, players);
        auto* combo = Control<QComboBox>(&screen, "cmbInquiry");
        QCOMPARE(combo->count(), 1);
        // The combo lists the file but selects nothing until the test picks it.
        QCOMPARE(combo->currentIndex(), -1);
        Control<QCheckBox>(&screen, "chkPositions4")->setChecked(true);
        t.prompter.Expect(QString::fromLatin1(InquiryCorruptMessage));
        combo->setCurrentIndex(0);
        Q_EMIT combo->activated(0);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QCOMPARE(screen.Selections().Mode, 0);
        QVERIFY(screen.Selections().Positions[4]);
    }
};

KVL_SCREEN_TEST(InquiryScreenTest);

} // namespace kvl::test

#include "inquiry_screen_test.moc"
