#include "league/league.h"
#include "league/league_lifecycle.h"
#include "season/transactions.h"
#include "season/ui/auto_trans_dialog.h"
#include "support/ui/screen_harness.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace kvl::test {

namespace {

constexpr int64_t Dollars(int64_t d, int64_t cents = 0) {
    return (d * 100 + cents) * CurrencyCent;
}

// A four-team league, open, in week 3 with a default transaction amount of
// 5.00; team 2 ("Bears") has prepaid 20.00.
void OpenLeague(TestSession& t, League& league) {
    QDir(t.Folder()).mkdir(QStringLiteral("DATA001"));
    QVERIFY(CreateTeamFile(t.Folder(), QStringLiteral("DATA001"), t.errors));
    t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
    QVERIFY(league.OpenTeamFile());
    league.Options.LeagueName = QStringLiteral("Sunday League");
    league.Options.NumberOfTeams = 4;
    league.Options.CurrentWeek = 3;
    league.Options.DefaultTransactionAmount = Dollars(5);
    const QString names[4] = {QStringLiteral("Ants"), QStringLiteral("Bears"),
                              QStringLiteral("Colts"), QStringLiteral("Dogs")};
    for (int team = 1; team <= 4; ++team) {
        TeamRecord record;
        QVERIFY(league.GetRecord(team, record));
        record.TeamName = names[team - 1];
        record.PrepayDeposit = team == 2 ? Dollars(20) : 0;
        QVERIFY(league.PutRecord(team, record));
    }
    QVERIFY(league.WriteLeagueOptions());
    league.CloseTeamFile();
    QVERIFY(league.OpenTeamFile());
}

QByteArray TransFileBytes(const League& league) {
    QFile file(TransFilePath(league));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `steps` on the modal window once it is up; whatever the steps leave
// open is cancelled so a failing test never hangs. What went wrong inside is
// collected in `problems`.
void WhenModal(QStringList& problems, std::function<void(QWidget*)> steps) {
    QTimer::singleShot(0, [&problems, steps = std::move(steps)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            problems << QStringLiteral("no modal window");
            return;
        }
        steps(modal);
        if (QApplication::activeModalWidget() == modal) {
            if (auto* cancel = Control<QPushButton>(modal, QStringLiteral("cmdCancel"))) {
                cancel->click();
            } else {
                modal->close();
            }
        }
    });
}

void Click(QWidget* root, const char* name, QStringList& problems) {
    if (auto* button = Control<QPushButton>(root, QString::fromLatin1(name))) {
        button->click();
    } else {
        problems << QStringLiteral("no button ") + QString::fromLatin1(name);
    }
}

} // namespace

class AutoTransDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheTeamAndBalanceAndReticksPaidFromTheAmount() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        std::optional<AutoTransaction> shown =
            PrepareAutoTrans(league, 2, QStringLiteral("Picked Up: Pat Passer"), Dollars(5));
        QVERIFY(shown);
        QStringList problems;
        QString heading, balance, amount, text;
        bool paidAtStart = false, paidOverBalance = true, paidAtBalance = false;
        WhenModal(problems, [&](QWidget* dialog) {
            if (dialog->windowTitle() != QStringLiteral("Auto Generated Transaction")) {
                problems << dialog->windowTitle();
            }
            heading = Control<QLabel>(dialog, QStringLiteral("lblTeam"))->text();
            balance = Control<QLabel>(dialog, QStringLiteral("lblPrepayBalance"))->text();
            amount = Control<QLineEdit>(dialog, QStringLiteral("txtAmount"))->text();
            text = Control<QPlainTextEdit>(dialog, QStringLiteral("txtDescription"))->toPlainText();
            auto* paid = Control<QCheckBox>(dialog, QStringLiteral("chkPaid"));
            paidAtStart = paid->isChecked();
            TypeInto(Control(dialog, QStringLiteral("txtAmount")), QStringLiteral("20.01"));
            paidOverBalance = paid->isChecked();
            TypeInto(Control(dialog, QStringLiteral("txtAmount")), QStringLiteral("20"));
            paidAtBalance = paid->isChecked();
            TypeInto(Control(dialog, QStringLiteral("txtDescription")),
                     QStringLiteral("Picked Up: Sam Snapper"));
            Click(dialog, "cmdOK", problems);
        });
        QVERIFY(RunAutoTransDialog(t.session(), *shown, nullptr));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(heading, QStringLiteral("Transaction for: Bears"));
        QCOMPARE(balance, QStringLiteral("$20.00"));
        QCOMPARE(amount, QStringLiteral("5.00"));
        QCOMPARE(text, QStringLiteral("Picked Up: Pat Passer"));
        QVERIFY(paidAtStart);
        QVERIFY(!paidOverBalance);
        QVERIFY(paidAtBalance);
        QCOMPARE(shown->Amount, Dollars(20));
        QVERIFY(shown->Paid);
        QCOMPARE(shown->Text, QStringLiteral("Picked Up: Sam Snapper"));
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void okRefusesAnEmptyTextAndAnAmountTheFileCannotHold() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        std::optional<AutoTransaction> shown =
            PrepareAutoTrans(league, 1, QStringLiteral("Dropped: Pat Passer"), Dollars(5));
        QVERIFY(shown);
        QVERIFY(!shown->Paid); // no deposit
        QStringList problems;
        bool openAfterEmpty = false, openAfterRange = false;
        t.prompter
            .Expect(QString::fromLatin1(DescriptionRequiredMessage), Answer::Ok,
                    QStringLiteral("Description Required"))
            .Expect(QString::fromLatin1(AmountOutOfRangeMessage), Answer::Ok,
                    QStringLiteral("Edit Error"));
        WhenModal(problems, [&](QWidget* dialog) {
            Control<QPlainTextEdit>(dialog, QStringLiteral("txtDescription"))->clear();
            Click(dialog, "cmdOK", problems);
            openAfterEmpty = dialog->isVisible();
            TypeInto(Control(dialog, QStringLiteral("txtDescription")), QStringLiteral("Fee"));
            TypeInto(Control(dialog, QStringLiteral("txtAmount")), QStringLiteral("100000"));
            Click(dialog, "cmdOK", problems);
            openAfterRange = dialog->isVisible();
            TypeInto(Control(dialog, QStringLiteral("txtAmount")), QStringLiteral("99,999.99"));
            Click(dialog, "cmdOK", problems);
        });
        QVERIFY(RunAutoTransDialog(t.session(), *shown, nullptr));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QVERIFY(openAfterEmpty);
        QVERIFY(openAfterRange);
        QCOMPARE(shown->Text, QStringLiteral("Fee"));
        QCOMPARE(shown->Amount, Dollars(99999, 99));
        QVERIFY(!shown->Paid);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void theTextIsCutAt254Characters() {
        TestSession t;
        AutoTransaction shown;
        shown.TeamName = QStringLiteral("Ants");
        shown.Text = QString(300, u'x');
        QStringList problems;
        int shownLength = 0;
        WhenModal(problems, [&](QWidget* dialog) {
            auto* text = Control<QPlainTextEdit>(dialog, QStringLiteral("txtDescription"));
            shownLength = int(text->toPlainText().size());
            text->moveCursor(QTextCursor::End);
            QTest::keyClicks(text, QStringLiteral("yz"));
            Click(dialog, "cmdOK", problems);
        });
        QVERIFY(RunAutoTransDialog(t.session(), shown, nullptr));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(shownLength, MaxDescriptionLength);
        QCOMPARE(shown.Text, QString(MaxDescriptionLength, u'x'));
    }

    // Through the core's call, as the team screen makes it.
    void cancelCreatesNothingAndOkAppendsTheTransaction() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        const AutoTransDialog dialog = AutoTransDialogFor(t.session(), nullptr);
        QStringList problems;
        WhenModal(problems, [&](QWidget* window) {
            TypeInto(Control(window, QStringLiteral("txtAmount")), QStringLiteral("7.5"));
            Click(window, "cmdCancel", problems);
        });
        QVERIFY(!CreateAutoTrans(league, dialog, 2, QStringLiteral("Picked Up: Pat Passer"),
                                 Dollars(5), QString::fromLatin1(KvlTeamModule)));
        QVERIFY(!QFile::exists(TransFilePath(league)));

        WhenModal(problems, [&](QWidget* window) {
            TypeInto(Control(window, QStringLiteral("txtAmount")), QStringLiteral("7.5"));
            Click(window, "cmdOK", problems);
        });
        QVERIFY(CreateAutoTrans(league, dialog, 2, QStringLiteral("Picked Up: Pat Passer"),
                                Dollars(5), QString::fromLatin1(KvlTeamModule)));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(TransFileBytes(league),
                 QByteArray(" 2 3    Y    7.50  Picked Up: Pat Passer\r\n"));
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QVERIFY(t.errors.reports.isEmpty());
    }
};

KVL_SCREEN_TEST(AutoTransDialogTest);

} // namespace kvl::test

#include "transaction_screen_test.moc"
