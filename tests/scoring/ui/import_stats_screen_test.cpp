/*
 * Exercises the import stats screen against a real player file and league built in the test
 * session's folder. The Fixture writes a player file holding one running back and six GB unit
 * records and creates a new league. It also writes a week 1 CO stats file with one known and one
 * unknown player, and shows a main window that the screen hides while open. Tests open the screen
 * through Open, which first asks for a file via the prompter, or construct it directly over a
 * StatsFileSet. They then check labels, the added-player list, the stored player stats and the
 * league's CurrentWeekStats after OK or Esc.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/text_codec.h"
#include "scoring/open_stats_converter.h"
#include "scoring/open_stats_fixture.h"
#include "scoring/ui/import_stats_screen.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace kvl::test {
namespace {

// Builds a player record with the id padded to 5, the name set to that same id padded to 20, team
// GB and every week from 1 to PlayerWeeks cleared.
PlayerRecord Unit(const QString& id, const QString& position) {
    PlayerRecord r;
    r.PlayerId = Fixed(id, 5);
    r.PlayerName = Fixed(id, 20);
    r.NflTeam = QStringLiteral("GB ");
    r.Position = Fixed(position, 2);
    for (int w = 1; w <= PlayerWeeks; ++w) {
        ClearNFLWeek(r, w);
    }
    return r;
}

QString Line(const QString& name, const QString& id, const QString& position, int rushes) {
    QString line = QString(90, u' ');
    line.replace(0, name.size(), name);
    line.replace(26, id.size(), id);
    line.replace(32, 3, QStringLiteral("GB "));
    line.replace(41, 2, position);
    line.replace(81, 3, QString::number(rushes).rightJustified(3));
    return line;
}

// A program folder with a player file (one running back and GB's units), a
// league and the CO file of NFL week 1.
struct Fixture {
    Fixture() {
        QList<PlayerRecord> records;
        PlayerRecord back = Unit("00012", "RB");
        back.PlayerName = Fixed("Quor,Tylon", 20);
        records << back;
        // Six GB unit records, each with its position code plus "GB " as its id, e.g. "TOGB ".
        for (const char* p : {"TO", "QB", "RB", "WR", "ST", "DT"}) {
            records << Unit(QString::fromLatin1(p) + "GB ", QString::fromLatin1(p));
        }
        // The header count is the record count plus 2, and record keys start at 2: with 7 records
        // the header gets 9 and the keys run 2 through 8.
        QByteArray bytes = EncodePlayerHeader(int(records.size()) + 2);
        for (int i = 0; i < records.size(); ++i) {
            records[i].RecordKey = RecordKeyText(i + 2);
            bytes += EncodePlayerRecord(records[i]);
        }
        QFile file(t.PathOf(PlayerFileName));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        // Opens the file just written, so imports read and update these records.
        players.OpenNFLFile();
        NewLeague(league);
        // The short id 12 on the first line is expected to match player 00012, while 55 matches no
        // one, so an import updates one player and adds one.
        QFile co(t.PathOf("22WK01CO.TXT"));
        co.open(QIODevice::WriteOnly);
        // Encoded as cp1252 with CRLF line ends; the first line starts with a semicolon.
        co.write(EncodeCp1252(QStringList{";2022 week 1", Line("Quor,Tylon", "12", "RB", 17),
                                          Line("Zell,Dray", "55", "WR", 2)}
                                  .join("\r\n")));
        co.close();
        t.session().Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
        // The main window is shown so tests can see the screen hide it and show it again.
        main.setGeometry(100, 100, 700, 500);
        main.show();
    }
    ScreenContext Context() { return ScreenContext{t.prompter, {}, &title, {}}; }

    TestSession t;
    PlayerFile players{t.session()};
    League league{t.session()};
    QString title = QStringLiteral("Korvella");
    QMainWindow main;
};

// Expected when the week's CT team stats file is missing, as it is in this fixture.
const QString kNoTeamStats = QStringLiteral(
    "Team stats file (22WK##CT.TXT) not found! Download this file for the current week and then "
    "import the stats again.");

} // namespace

class ImportStatsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutALeagueTheScreenDoesNotOpen() {
        Fixture f;
        f.t.prompter.Expect("A league must be opened before stats can be imported!", Answer::Ok,
                            QString("Import Stats"));
        // Without a league Open shows a message and returns null; with a league but a cancelled
        // file choice it returns null with no message, and the main window stays visible in both
        // cases.
        QVERIFY(!ImportStatsScreen::Open(f.Context(), f.t.session(), f.players, nullptr, &f.main));
        f.t.prompter.ExpectFile(std::nullopt);
        QVERIFY(
            !ImportStatsScreen::Open(f.Context(), f.t.session(), f.players, &f.league, &f.main));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join('\n')));
        QVERIFY(f.main.isVisible());
    }

    void okImportsAndShowsTheCountsAndTheAddedPlayers() {
        Fixture f;
        // The file choice returns the CO file; the team stats warning is the next prompt expected,
        // since no CT file exists.
        f.t.prompter.ExpectFile(f.t.PathOf("22WK01CO.TXT")).Expect(kNoTeamStats);
        QPointer<ImportStatsScreen> screen =
            ImportStatsScreen::Open(f.Context(), f.t.session(), f.players, &f.league, &f.main);
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowExposed(screen.data()));
        QVERIFY(f.main.isHidden());

        auto* status = Control<QLabel>(screen, "lblStatus");
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("Click OK to start import process."));
        QVERIFY(Control<QLabel>(screen, "lblCurrentWeek")->text().startsWith("1 "));
        QCOMPARE(Control<QLabel>(screen, "lblFile")->text(), f.t.PathOf("22WK01CO.TXT"));
        auto* clear = Control<QCheckBox>(screen, "chkClearWeek");
        QVERIFY(clear && !clear->isChecked());

        // OK runs the import to completion before returning: the summary, progress at 100 and the
        // added list are filled in and OK is disabled.
        QTest::mouseClick(Control<QPushButton>(screen, "cmdOK"), Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join('\n')));
        QCOMPARE(status->text(), QStringLiteral("Import process completed."));
        QCOMPARE(screen->HelpLine()->text(),
                 QStringLiteral("22WK01CO.TXT read: 1 players updated, 1 added."));
        QCOMPARE(Control<QProgressBar>(screen, "prgImport")->value(), 100);
        QCOMPARE(Control<QLabel>(screen, "lblPlayersUpdated")->text(), QStringLiteral("1"));
        QCOMPARE(Control<QLabel>(screen, "lblPlayersAdded")->text(), QStringLiteral("1"));
        auto* list = Control<QListWidget>(screen, "lstAdded");
        QCOMPARE(list->count(), 1);
        // The added player's id 55 appears padded as 00055, followed by position, team and name.
        QCOMPARE(list->item(0)->text(), QStringLiteral("Added 00055 WR GB  Zell,Dray"));
        QVERIFY(!Control<QPushButton>(screen, "cmdOK")->isEnabled());

        // The import reached the player file and the league.
        const int entry = f.players.FindEntry(ColumnPlayerId, "00012");
        QVERIFY(entry >= 0);
        // The 17 rushes from column 81 of the first player line landed in stat 5 of week 1 for
        // player 00012.
        QCOMPARE(f.players.ReadRecordAt(f.players.PlayerIndex()[std::size_t(entry)].RecordNumber)
                     ->Week(1)
                     .Stat(5),
                 int16_t(17));
        // A finished import sets CurrentWeekStats to -1.
        QCOMPARE(f.league.Options.CurrentWeekStats, int16_t(-1));

        // Cancel closes and deletes the screen, which clears the QPointer, and brings the main
        // window back.
        QTest::mouseClick(Control<QPushButton>(screen, "cmdCancel"), Qt::LeftButton);
        QTRY_VERIFY(!screen);
        QVERIFY(f.main.isVisible());
    }

    void openPlayByPlayDataIsConvertedAndImported() {
        Fixture f;
        const auto write = [&f](const QString& name, const QByteArray& bytes) {
            QFile file(f.t.PathOf(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // Three CSV files built with the open stats fixture helpers.
        write("pbp.csv", Csv(kPbpColumns, PlayRows(1)));
        write("stats.csv", Csv(kStatColumns, StatRows(1)));
        write("rosters.csv", Csv(kRosterColumns, RosterRows()));

        // A CSV chosen in the command's dialog opens the screen on the open
        // data choice.
        f.t.prompter.ExpectFile(f.t.PathOf("pbp.csv"));
        QPointer<ImportStatsScreen> screen =
            ImportStatsScreen::Open(f.Context(), f.t.session(), f.players, &f.league, &f.main);
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowExposed(screen.data()));
        // The open data choice is selected, the stats files choice is disabled, the play-by-play
        // path is filled in and the week spin shows 1.
        QVERIFY(Control<QRadioButton>(screen, "optOpenData")->isChecked());
        QVERIFY(!Control<QRadioButton>(screen, "optStatsFiles")->isEnabled());
        QCOMPARE(Control<QLineEdit>(screen, "txtPlayByPlayFile")->text(), f.t.PathOf("pbp.csv"));
        QCOMPARE(Control<QSpinBox>(screen, "spnWeek")->value(), 1);

        f.t.prompter.ExpectFile(f.t.PathOf("stats.csv"));
        QTest::mouseClick(Control<QPushButton>(screen, "cmdPlayerStatsFile"), Qt::LeftButton);
        QCOMPARE(Control<QLineEdit>(screen, "txtPlayerStatsFile")->text(), f.t.PathOf("stats.csv"));

        // Without the rosters nothing runs.
        f.t.prompter.Expect("Please choose the play-by-play, player stats and rosters files (CSV).",
                            Answer::Ok, QString("Import Stats"));
        // With the rosters path still empty, OK only shows the message and no count is written.
        QTest::mouseClick(Control<QPushButton>(screen, "cmdOK"), Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join('\n')));
        QCOMPARE(Control<QLabel>(screen, "lblPlayersAdded")->text(), QString());

        // Typing the path into the field is enough; the rosters file needs no browse dialog.
        Control<QLineEdit>(screen, "txtRostersFile")->setText(f.t.PathOf("rosters.csv"));
        QTest::mouseClick(Control<QPushButton>(screen, "cmdOK"), Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join('\n')));
        QVERIFY(screen->Result().Completed);
        QCOMPARE(Control<QLabel>(screen, "lblStatus")->text(),
                 QStringLiteral("Import process completed."));
        // The conversion adds nine players.
        QCOMPARE(Control<QLabel>(screen, "lblPlayersAdded")->text(), QStringLiteral("9"));
        QVERIFY(
            Control<QListWidget>(screen, "lstAdded")->item(0)->text().endsWith("Prescottt,Dak"));
        // The run also leaves the open stats id file in the program folder.
        QVERIFY(QFile::exists(f.t.PathOf(OpenStatsIdFileName)));
        QTest::mouseClick(Control<QPushButton>(screen, "cmdCancel"), Qt::LeftButton);
        QTRY_VERIFY(!screen);
    }

    void escapeDuringTheRunStopsItAndKeepsTheScreenOpen() {
        Fixture f;
        // Builds the file set for the CO file directly and opens the screen over the main window,
        // skipping the file prompt.
        StatsFileSet files = *StatsFilesFor(f.t.PathOf("22WK01CO.TXT"));
        ImportStatsScreen screen(f.Context(), f.t.session(), f.players, &f.league, files);
        screen.OpenOver(&f.main);
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Esc arrives while the import processes events between lines.
        QTimer::singleShot(0, &screen, [&screen] { QTest::keyClick(&screen, Qt::Key_Escape); });
        QTest::mouseClick(Control<QPushButton>(&screen, "cmdOK"), Qt::LeftButton);
        QVERIFY(!screen.Result().Completed);
        QVERIFY(screen.isVisible());
        QVERIFY(!screen.Running());
        QCOMPARE(Control<QLabel>(&screen, "lblStatus")->text(),
                 QStringLiteral("Import process stopped."));
        // After the stop SuspendIndex is off, and CurrentWeekStats stays at 0 rather than the -1 a
        // finished import sets.
        QVERIFY(!f.players.SuspendIndex);
        QCOMPARE(f.league.Options.CurrentWeekStats, int16_t(0));
        screen.close();
    }
};

KVL_SCREEN_TEST(ImportStatsScreenTest);

} // namespace kvl::test

#include "import_stats_screen_test.moc"
