/*
 * Drives the salary initialisation screen from start to finish. A player file of three
 * quarterbacks is written into the test session's folder and opened, and the screen is shown on
 * it. A value is typed into the salary box, or the 1.00 default is left alone, and OK is clicked.
 * Each data row gives what the box should then show and the salary in hundredths that every record
 * must hold afterward, or -1 when the entry must be refused with a message and the file left as it
 * was.
 */
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "season/ui/salaries_screen.h"
#include "support/ui/screen_harness.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace kvl::test {

namespace {

// A player file of three players, each with a salary of 0.07.
bool WritePlayerFile(TestSession& t) {
    QByteArray bytes = EncodePlayerHeader(5);
    // Keys 2 through 4 give the three players, and RecordKeyText turns each key number into the
    // record's key field.
    for (int key = 2; key <= 4; ++key) {
        PlayerRecord r;
        r.RecordKey = RecordKeyText(key);
        r.PlayerName = Fixed(QStringLiteral("Player,%1").arg(key), 20);
        r.Position = QStringLiteral("QB");
        r.NflTeam = QStringLiteral("DAL");
        r.Salary = 7;
        bytes += EncodePlayerRecord(r);
    }
    QFile f(t.PathOf(QString::fromLatin1(PlayerFileName)));
    // This succeeds only when the file opens and every encoded byte is written, so a short write
    // fails the caller's QVERIFY.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Reads every record from FirstPlayerRecord up to NextRecord, so it also covers any records that
// opening the file adds after the three written ones. An unreadable record gives -1, which keeps
// the list's length and positions for the before and after comparison.
QList<int32_t> Salaries(PlayerFile& players) {
    QList<int32_t> salaries;
    for (int key = FirstPlayerRecord; key < players.NextRecord(); ++key) {
        std::optional<PlayerRecord> r = players.ReadRecordAt(key);
        salaries << (r ? r->Salary : -1);
    }
    return salaries;
}

} // namespace

class SalariesScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void okWritesTheSalaryIntoEveryPlayer_data() {
        QTest::addColumn<bool>("type"); // false: the default left alone
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("salary"); // -1: refused
        QTest::newRow("default") << false << ""
                                 << "1.00" << 100;
        // Salaries are kept in hundredths, so 2,500 is stored as 250000, and the box shows it
        // again with two decimals and a thousands comma.
        QTest::newRow("with commas") << true << "2,500"
                                     << "2,500.00" << 250000;
        QTest::newRow("cents") << true << "0.5"
                               << "0.50" << 50;
        QTest::newRow("empty") << true << ""
                               << "" << 0;
        QTest::newRow("not a number") << true << "abc"
                                      << "abc" << -1;
        // A value too large for the record is refused just like text, and the box keeps exactly
        // what was typed.
        QTest::newRow("beyond the record") << true << "99999999"
                                           << "99999999" << -1;
    }
    void okWritesTheSalaryIntoEveryPlayer() {
        QFETCH(bool, type);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, salary);
        TestSession t;
        QVERIFY(WritePlayerFile(t));
        PlayerFile players(t.session());
        QVERIFY(players.OpenNFLFile());
        const QList<int32_t> before = Salaries(players);
        QVERIFY(before.size() >= 3); // the three players, then the NFL team units

        SalariesScreen screen(t.session(), players);
        QCOMPARE(screen.objectName(), QStringLiteral("InitSalaries"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Initialize NFL Player Salaries"));
        screen.show();
        screen.activateWindow();
        auto* box = Control<QLineEdit>(&screen, QStringLiteral("txtSalary"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("1.00"));
        if (type) {
            TypeInto(box, typed);
            // For the empty row nothing is typed, and Backspace is what leaves the box blank,
            // which is then saved as a salary of 0.
            if (typed.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Backspace);
            }
            // Return makes the box reformat its text, which is when 0.5 becomes 0.50.
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(box->text(), shown);

        // The expected message and its answer are registered before the click, because the
        // prompter answers the message box that OK raises.
        if (salary < 0) {
            t.prompter.Expect(QStringLiteral("This is not a legal value."), Answer::Ok,
                              QStringLiteral("Invalid Entry"));
        } else {
            t.prompter.Expect(QStringLiteral("NFL player salary cap values have been initialized."),
                              Answer::Ok, QStringLiteral("Salary Cap Values"));
        }
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        // An accepted value closes the screen, while a refused one leaves it open.
        QCOMPARE(screen.isHidden(), salary >= 0);
        const QList<int32_t> after = Salaries(players);
        // Every record, the added ones included, must carry the same salary; a refusal must leave
        // the list exactly as it was before.
        QCOMPARE(after, salary < 0 ? before : QList<int32_t>(before.size(), salary));
        QVERIFY(t.errors.reports.isEmpty());
    }
};

KVL_SCREEN_TEST(SalariesScreenTest);

} // namespace kvl::test

#include "salaries_screen_test.moc"
