#include "season/rosters_lineups.h"
#include "season/ui/reserve_order_dialog.h"
#include "support/ui/screen_harness.h"

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace kvl::test {

namespace {

// Six players; in game 1 slot 4 is the first reserve, slot 2 the second and
// slot 5 a reserve without a place yet; slot 1 starts, slot 3 sits on the
// bench, slot 6 is injured. Game 2 has no reserves.
WeekRoster SampleRoster() {
    WeekRoster roster;
    const char* game1[] = {"S", "2", " ", "1", "R", "I"};
    for (int slot = 1; slot <= 6; ++slot) {
        RosterSlot& s = roster[std::size_t(slot - 1)];
        s.RecordKey = QStringLiteral("%1").arg(100 + slot, 4, 10, QChar(u'0'));
        s.Lineup1 = QString::fromLatin1(game1[slot - 1]);
        s.Lineup2 = QStringLiteral("S");
    }
    return roster;
}

QString NameOf(int slot) {
    return QStringLiteral("Player %1").arg(slot);
}

QStringList Listed(QWidget* root) {
    QStringList names;
    auto* list = Control<QListWidget>(root, QStringLiteral("lstReserves"));
    for (int i = 0; list && i < list->count(); ++i) {
        names << list->item(i)->text();
    }
    return names;
}

// Game 1's statuses of slots 1..6.
QStringList Statuses(const WeekRoster& roster) {
    QStringList statuses;
    for (int slot = 1; slot <= 6; ++slot) {
        statuses << roster[std::size_t(slot - 1)].Lineup1;
    }
    return statuses;
}

// Drops the highlighted reserve on the upper or lower half of `row`.
void DropOn(QListWidget* list, int row, bool lowerHalf) {
    const QRect rect = list->visualItemRect(list->item(row));
    const QPoint at(rect.center().x(), lowerHalf ? rect.bottom() - 1 : rect.top() + 1);
    std::unique_ptr<QMimeData> mime(
        list->model()->mimeData(list->selectionModel()->selectedIndexes()));
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
}

} // namespace

class ReserveOrderDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsReservesInOrderAndDigitKeysMoveThem() {
        TestSession t;
        ReserveOrderDialog dialog(t.session(), SampleRoster(), 1, NameOf, nullptr);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Reserve Order"));
        QCOMPARE(Listed(&dialog), (QStringList{u"Player 4"_qs, u"Player 2"_qs, u"Player 5"_qs}));
        // The reserve without a place has been given the last one.
        QCOMPARE(Statuses(dialog.Roster()),
                 (QStringList{u"S"_qs, u"2"_qs, u" "_qs, u"1"_qs, u"3"_qs, u"I"_qs}));

        auto* list = Control<QListWidget>(&dialog, QStringLiteral("lstReserves"));
        list->setCurrentRow(2);
        QTest::keyClick(list, Qt::Key_1);
        QCOMPARE(Listed(&dialog), (QStringList{u"Player 5"_qs, u"Player 4"_qs, u"Player 2"_qs}));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Player 5"));
        QCOMPARE(Statuses(dialog.Roster()),
                 (QStringList{u"S"_qs, u"3"_qs, u" "_qs, u"2"_qs, u"1"_qs, u"I"_qs}));

        // Beyond the number of reserves: ignored, and no type-ahead either.
        QTest::keyClick(list, Qt::Key_4);
        QTest::keyClick(list, Qt::Key_9);
        QCOMPARE(Listed(&dialog), (QStringList{u"Player 5"_qs, u"Player 4"_qs, u"Player 2"_qs}));
        QCOMPARE(list->currentRow(), 0);

        // A digit pressed while a button has the focus works the same.
        QTest::keyClick(Control(&dialog, QStringLiteral("cmdOK")), Qt::Key_3);
        QCOMPARE(Listed(&dialog), (QStringList{u"Player 4"_qs, u"Player 2"_qs, u"Player 5"_qs}));
        // Game 2 untouched.
        for (const RosterSlot& s : dialog.Roster()) {
            QVERIFY(s.IsEmpty() || s.Lineup2 == u"S");
        }
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void dragAndDropReordersAndRenumbers() {
        TestSession t;
        ReserveOrderDialog dialog(t.session(), SampleRoster(), 1, NameOf, nullptr);
        dialog.resize(300, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* list = Control<QListWidget>(&dialog, QStringLiteral("lstReserves"));

        list->setCurrentRow(0); // Player 4, onto the lower half of the last row
        DropOn(list, 2, true);
        QCOMPARE(Listed(&dialog), (QStringList{u"Player 2"_qs, u"Player 5"_qs, u"Player 4"_qs}));
        QCOMPARE(dialog.Order(), (QList<int>{2, 5, 4}));

        list->setCurrentRow(2); // Player 4, onto the upper half of the second row
        DropOn(list, 1, false);
        QCOMPARE(Listed(&dialog), (QStringList{u"Player 2"_qs, u"Player 4"_qs, u"Player 5"_qs}));

        list->setCurrentRow(0); // Player 2, onto the upper half of the next row: stays
        DropOn(list, 1, false);
        QCOMPARE(Listed(&dialog), (QStringList{u"Player 2"_qs, u"Player 4"_qs, u"Player 5"_qs}));
        QCOMPARE(Statuses(dialog.Roster()),
                 (QStringList{u"S"_qs, u"1"_qs, u" "_qs, u"2"_qs, u"3"_qs, u"I"_qs}));

        // Dropped data that is not one of the reserves moves nothing: text
        // from elsewhere, and a slot that holds a starter.
        QMimeData text;
        text.setText(QStringLiteral("Player 5"));
        QMimeData starter;
        starter.setData(list->model()->mimeTypes().value(0), "1");
        for (QMimeData* mime : {&text, &starter}) {
            const QPoint top = list->visualItemRect(list->item(0)).topLeft() + QPoint(2, 1);
            QDropEvent drop(top, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &drop);
            QCOMPARE(dialog.Order(), (QList<int>{2, 4, 5}));
        }
        QCOMPARE(Statuses(dialog.Roster()),
                 (QStringList{u"S"_qs, u"1"_qs, u" "_qs, u"2"_qs, u"3"_qs, u"I"_qs}));
    }

    void theCommandWritesTheOrderOnOkOnly() {
        TestSession t;
        QObject guard; // cancels the timers below if no window comes up
        const WeekRoster original = SampleRoster();

        // No reserves in game 2: the message and no window.
        WeekRoster roster = original;
        t.prompter.Expect(QStringLiteral("There are no reserves defined yet!"), Answer::Ok,
                          QStringLiteral("Reserve Order"));
        QVERIFY(!RunReserveOrder(t.session(), roster, 2, NameOf, nullptr));
        QVERIFY(roster == original);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));

        const auto moveLastFirstThen = [&guard](const char* button) {
            QTimer::singleShot(0, &guard, [button] {
                QWidget* dialog = QApplication::activeModalWidget();
                if (!dialog) {
                    return;
                }
                if (auto* list = Control<QListWidget>(dialog, QStringLiteral("lstReserves"))) {
                    list->setCurrentRow(list->count() - 1);
                    QTest::keyClick(list, Qt::Key_1);
                }
                if (auto* b = Control<QPushButton>(dialog, QString::fromLatin1(button))) {
                    b->click();
                } else {
                    dialog->close();
                }
            });
        };
        moveLastFirstThen("cmdCancel");
        QVERIFY(!RunReserveOrder(t.session(), roster, 1, NameOf, nullptr));
        QVERIFY(roster == original);

        moveLastFirstThen("cmdOK");
        QVERIFY(RunReserveOrder(t.session(), roster, 1, NameOf, nullptr));
        QCOMPARE(Statuses(roster),
                 (QStringList{u"S"_qs, u"3"_qs, u" "_qs, u"2"_qs, u"1"_qs, u"I"_qs}));
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(ReserveOrderDialogTest);

} // namespace kvl::test

#include "reserve_order_dialog_test.moc"
