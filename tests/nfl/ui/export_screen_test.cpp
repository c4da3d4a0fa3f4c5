/*
 * Drives the player-stats screen in its two modes against a player file holding one quarterback.
 * In Reset mode it checks that resetting the chosen week zeroes only that week. It then checks
 * that the all-weeks option disables the week scroller and zeroes every week and the
 * injured-reserve mark. In Export mode it checks the text file written to the program folder. Each
 * test opens its own session, adds the player through AddQuarterback, queues every expected
 * message on the prompter in order, and ends by asserting that the prompter consumed them all.
 */
#include "nfl/player_file.h"
#include "nfl/ui/export_screen.h"
#include "support/ui/screen_harness.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace kvl::test {

namespace {

// An open player file holding one quarterback with statistics in weeks 3
// and 4 and an injured-reserve mark.
int AddQuarterback(TestSession& t, PlayerFile& players) {
    // Opening a player file in a fresh session shows the first-run notice, so the notice is queued
    // before OpenNFLFile; otherwise the prompter would record an unexpected message.
    t.prompter.Expect(QStringLiteral(
        "This appears to be the first time you are running the program. Make sure you review "
        "System Options and User Preferences (on the File menu) so you are aware of how the "
        "program can be customized."));
    // Returns 0 as the failure key, which callers reject with key > 0.
    if (!players.OpenNFLFile()) {
        return 0;
    }
    PlayerRecord qb;
    ClearNFLORecord(qb);
    // The name is padded with leftJustified to 20 characters, the width of the name field.
    qb.PlayerName = QStringLiteral("Passer, Pat").leftJustified(20);
    qb.NflTeam = QStringLiteral("DAL");
    qb.Position = QStringLiteral("QB");
    // Stat 3 gets different values in weeks 3 and 4, so resetting week 3 can be told apart from a
    // reset that also cleared week 4 (300 must stay).
    qb.Week(3).Stat(3) = 250;
    qb.Week(4).Stat(3) = 300;
    // -1 sets the mark, and the all-weeks reset is expected to bring it back to 0.
    qb.InjuredReserve = -1;
    players.Buffer = qb;
    // PlayerAccess returns 0 on success, and the key it assigned is then in Buffer.RecordKey.
    return players.PlayerAccess(AddPlayer) == 0 ? players.Buffer.RecordKey.toInt() : 0;
}

// Reads by record key by setting Key and Column before ReadPlayer, and returns the buffer without
// checking the access result.
PlayerRecord Read(PlayerFile& players, int key) {
    players.Key = RecordKeyText(key);
    players.Column = ColumnRecordKey;
    players.PlayerAccess(ReadPlayer);
    return players.Buffer;
}

} // namespace

class ExportScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resetClearsOneWeekOrAllWeeks() {
        TestSession t;
        PlayerFile players(t.session());
        const int key = AddQuarterback(t, players);
        QVERIFY(key > 0);
        // The last argument is the starting week, which lblWeek shows as "NFL Week # 3-…".
        ExportScreen screen(t.session(), players, ExportScreen::Mode::Reset, 3);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Reset NFL Player Stats"));
        QVERIFY(Control<QLabel>(&screen, QStringLiteral("lblWeek"))
                    ->text()
                    .startsWith(u"NFL Week # 3-"_qs));
        t.prompter.Expect(QStringLiteral("Stats for week 3 has been successfully reset."),
                          Answer::Ok, QStringLiteral("Reset NFL Player Stats"));
        QVERIFY(screen.Run());
        PlayerRecord after = Read(players, key);
        QCOMPARE(after.Week(3).Stat(3), int16_t(0));
        QCOMPARE(after.Week(4).Stat(3), int16_t(300));
        QCOMPARE(after.InjuredReserve, int16_t(-1));

        // Checking optReset1 selects all weeks, so the week scroller has nothing to choose and is
        // disabled.
        Control<QRadioButton>(&screen, QStringLiteral("optReset1"))->setChecked(true);
        QVERIFY(!Control(&screen, QStringLiteral("scrlWeek"))->isEnabled());
        t.prompter.Expect(QStringLiteral("Stats for all weeks have been successfully reset."));
        QVERIFY(screen.Run());
        after = Read(players, key);
        QCOMPARE(after.Week(4).Stat(3), int16_t(0));
        // Unlike the single-week reset above, the all-weeks reset also clears injured reserve.
        QCOMPARE(after.InjuredReserve, int16_t(0));
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void exportWritesTheChosenWeek() {
        TestSession t;
        PlayerFile players(t.session());
        QVERIFY(AddQuarterback(t, players) > 0);
        ExportScreen screen(t.session(), players, ExportScreen::Mode::Export, 4);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Export NFL Player Stats"));
        t.prompter
            .ExpectFile(std::nullopt) // cancelled: the default name in the program folder
            .Expect(QStringLiteral("NFL player stats have been successfully exported."), Answer::Ok,
                    QStringLiteral("Export NFL Player Stats"));
        QVERIFY(screen.Run());
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        // Cancelling the file prompt makes the screen write the default NFLEXPRT.TXT in the
        // program folder.
        QFile out(t.PathOf(QStringLiteral("NFLEXPRT.TXT")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray text = out.readAll();
        QVERIFY(text.contains("Passer, Pat"));
        // 300 is week 4's value, the week the screen was opened on.
        QVERIFY(text.contains(" 300"));
        // Export lines end in CR LF.
        QVERIFY(text.endsWith("\r\n"));
    }
};

KVL_SCREEN_TEST(ExportScreenTest);

} // namespace kvl::test

#include "export_screen_test.moc"
