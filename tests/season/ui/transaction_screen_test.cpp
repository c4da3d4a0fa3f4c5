#include "league/league.h"
#include "league/league_lifecycle.h"
#include "season/transactions.h"
#include "season/ui/auto_trans_dialog.h"
#include "season/ui/transaction_screen.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace kvl::test {

namespace {

// Scales whole dollars plus cents into currency units, so Dollars(7, 25) is 725 * CurrencyCent and
// Dollars(5) is 500 * CurrencyCent; tests compare stored amounts against it instead of writing raw
// unit counts.
constexpr int64_t Dollars(int64_t d, int64_t cents = 0) {
    return (d * 100 + cents) * CurrencyCent;
}

// A four-team league, open, in week 3 with a default transaction amount of
// 5.00; team 2 ("Bears") has prepaid 20.00.
void OpenLeague(TestSession& t, League& league) {
    // Team names and deposits are set by record number 1 to 4, so later tests can rely on team 2
    // being Bears with the only prepaid balance and the others having none.
    QVERIFY(OpenFreshLeague(t, league));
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
    // The team file is closed and reopened after the options and records are written.
    league.CloseTeamFile();
    QVERIFY(league.OpenTeamFile());
}

// A missing or unopenable file gives an empty array, so a comparison against QByteArray() also
// holds when nothing was ever written.
QByteArray TransFileBytes(const League& league) {
    QFile file(TransFilePath(league));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `steps` on the modal window once it is up; whatever the steps leave
// open is cancelled so a failing test never hangs. What went wrong inside is
// collected in `problems`.
void WhenModal(QStringList& problems, std::function<void(QWidget*)> steps) {
    // A zero-delay single shot only fires once an event loop spins, which here is the nested loop
    // of the modal dialog the caller is about to start; `problems` is captured by reference, so
    // the caller's list must outlive that loop.
    QTimer::singleShot(0, [&problems, steps = std::move(steps)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            problems << QStringLiteral("no modal window");
            return;
        }
        steps(modal);
        // If the steps did not end the dialog, it is cancelled by its cmdCancel button, or closed
        // when it has none, so the modal loop returns and the test can report instead of hanging.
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
    // A missing button is recorded in `problems` rather than dereferenced, so a wrong name shows
    // up as a readable failure.
    if (auto* button = Control<QPushButton>(root, QString::fromLatin1(name))) {
        button->click();
    } else {
        problems << QStringLiteral("no button ") + QString::fromLatin1(name);
    }
}

// Opening WriteOnly truncates any earlier file; the QFile closes when it leaves scope, so the
// bytes are on disk before a screen is created to read them.
void WriteTransFile(const League& league, const QByteArray& bytes) {
    QFile file(TransFilePath(league));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Transaction Entry on `team`, shown (typing needs the focus).
std::unique_ptr<TransactionScreen> OpenScreen(TestSession& t, League& league, int team) {
    // Create can return null, as when the transactions file cannot be read; only a real screen is
    // shown and activated so that simulated keystrokes reach it.
    std::unique_ptr<TransactionScreen> screen(TransactionScreen::Create(t.session(), league, team));
    if (screen) {
        screen->show();
        screen->activateWindow();
    }
    return screen;
}

QString Text(QWidget* root, const char* label) {
    auto* control = Control<QLabel>(root, QString::fromLatin1(label));
    // A missing label yields "<no name>" instead of a crash, so QCOMPARE prints which control was
    // absent.
    return control ? control->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(label));
}

QStringList Rows(QWidget* root) {
    QStringList rows;
    auto* list = Control<QTreeWidget>(root, QStringLiteral("lstTransactions"));
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Each row becomes its four columns joined by '|', for example "3|Y|5.00|Picked Up: Pat
        // Passer" for week, paid flag, amount and description.
        rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u'|');
    }
    return rows;
}

void Highlight(QWidget* root, int row) {
    auto* list = Control<QTreeWidget>(root, QStringLiteral("lstTransactions"));
    // Expects the list to exist and `row` to be a valid top-level index.
    list->setCurrentItem(list->topLevelItem(row));
}

// Types the deposit and leaves the field with Enter.
void TypeDeposit(QWidget* root, const QString& text) {
    // The Return keystroke is what commits the deposit here; a deposit typed without it is still
    // read when the team is switched.
    QWidget* field = Control(root, QStringLiteral("txtDeposit"));
    TypeInto(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Fills the open edit panel: description lines typed with Enter between
// them, the amount, the paid tick; then the panel's OK.
void FillPanel(QWidget* root, const QStringList& lines, const QString& amount, bool paid) {
    QWidget* description = Control(root, QStringLiteral("txtDescription"));
    // The first line goes in through TypeInto and each later line follows a Return keystroke, so
    // the description holds real line breaks, which the save test expects back as newlines after
    // reopening.
    TypeInto(description, lines.value(0));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QTest::keyClick(description, Qt::Key_Return);
        QTest::keyClicks(description, lines[i]);
    }
    TypeInto(Control(root, QStringLiteral("txtAmount")), amount);
    // The tick is set directly, so any later change to it comes from the screen's own rules, such
    // as prepay or negative amounts.
    Control<QCheckBox>(root, QStringLiteral("chkPaid"))->setChecked(paid);
    Control<QPushButton>(root, QStringLiteral("cmdEditOK"))->click();
}

void AddTransaction(QWidget* root, const QStringList& lines, const QString& amount, bool paid) {
    Control<QPushButton>(root, QStringLiteral("cmdAdd"))->click();
    FillPanel(root, lines, amount, paid);
}

bool PanelOpen(QWidget* root) {
    // The edit panel counts as open while the fraEdit frame is visible; Add and Edit show it, and
    // an accepted panel OK hides it.
    return Control(root, QStringLiteral("fraEdit"))->isVisible();
}

} // namespace

class AutoTransDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Bears have 20.00 prepaid, so the default 5.00 starts ticked paid; typing 20.01 goes over the
    // balance and unticks it, and typing 20 equals the balance and ticks it again.
    void showsTheTeamAndBalanceAndReticksPaidFromTheAmount() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        std::optional<AutoTransaction> shown =
            PrepareAutoTrans(league, 2, QStringLiteral("Picked Up: Pat Passer"), Dollars(5));
        QVERIFY(shown);
        QStringList problems;
        QString heading, balance, amount, text;
        // The flags start opposite to the expected results, so a step that never ran fails its
        // assertion instead of passing by default.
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
        // RunAutoTransDialog blocks in the modal loop where the queued steps run; on OK the edited
        // amount, tick and text are written back into `*shown`.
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

    // Team 1 has no deposit, so the prepared transaction starts unpaid and stays so; an empty
    // description and then 100000 are each refused with a prompt while the dialog stays open, and
    // 99,999.99 with a thousands separator is accepted.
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
        // Expectations are matched in order, each with the text, the answer to give and the title
        // the prompt must carry.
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

    // No league is needed: a 300-character text is shown cut to MaxDescriptionLength, and typing
    // two more characters at the end still leaves exactly MaxDescriptionLength x's when OK is
    // pressed.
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
        // Cancel makes CreateAutoTrans return false and leaves no transactions file at all.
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
        // The appended line is team 2, week 3, paid Y because 7.50 fits the 20.00 prepaid balance,
        // then the amount right-aligned with two decimals from the typed "7.5", then the
        // description, ended by CR LF.
        QCOMPARE(TransFileBytes(league),
                 QByteArray(" 2 3    Y    7.50  Picked Up: Pat Passer\r\n"));
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QVERIFY(t.errors.reports.isEmpty());
    }
};

KVL_SCREEN_TEST(AutoTransDialogTest);

// Tests the transaction entry screen: team totals and deposits, the edit panel's checks, edit and
// remove, team switching, saving with OK and the question asked on close.
class TransactionScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void depositsShowInTheTeamTotals_data() {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("unpaid");
        QTest::addColumn<QString>("balance");
        // Paid 20.00 and unpaid 40.00 or 30.00 entered, then the deposit.
        QTest::newRow("deposit below paid") << "10"
                                            << "$20.00"
                                            << "$40.00"
                                            << "$0.00";
        QTest::newRow("deposit between") << "50"
                                         << "$50.00"
                                         << "$10.00"
                                         << "$0.00";
        QTest::newRow("deposit covers all") << "100"
                                            << "$50.00"
                                            << "$0.00"
                                            << "$50.00";
    }
    void depositsShowInTheTeamTotals() {
        QFETCH(QString, deposit);
        QFETCH(QString, paid);
        QFETCH(QString, unpaid);
        QFETCH(QString, balance);
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        // A paid 3.00 line for team 1 makes the league paid total start at $3.00 before team 3
        // adds anything.
        WriteTransFile(league, " 1 2    Y    3.00  Entry fee\r\n");
        std::unique_ptr<TransactionScreen> screen = OpenScreen(t, league, 3);
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("TranEntry"));
        QCOMPARE(screen->windowTitle(), QStringLiteral("Transaction Entry (Sunday League)"));
        QCOMPARE(Control<QComboBox>(screen.get(), QStringLiteral("cmbTeams"))->currentText(),
                 QStringLiteral("Colts"));
        QCOMPARE(Text(screen.get(), "lblLeaguePaid"), QStringLiteral("$3.00"));

        // The covers-all row enters 30 unpaid instead of 40, so a deposit of 100 exceeds the
        // team's 50 total.
        const bool coversAll = deposit == u"100";
        AddTransaction(screen.get(), {QStringLiteral("Trade fee")}, QStringLiteral("20"), true);
        AddTransaction(screen.get(), {QStringLiteral("Pick-ups")},
                       coversAll ? QStringLiteral("30") : QStringLiteral("40"), false);
        TypeDeposit(screen.get(), deposit);
        QCOMPARE(Text(screen.get(), "lblPaid"), paid);
        QCOMPARE(Text(screen.get(), "lblUnpaid"), unpaid);
        QCOMPARE(Text(screen.get(), "lblPrepayBalance"), balance);
        // The league's totals ignore deposits.
        QCOMPARE(Text(screen.get(), "lblLeaguePaid"), QStringLiteral("$23.00"));
        QCOMPARE(Text(screen.get(), "lblLeagueUnpaid"),
                 coversAll ? QStringLiteral("$30.00") : QStringLiteral("$40.00"));
        QCOMPARE(Text(screen.get(), "lblLeagueTotal"),
                 coversAll ? QStringLiteral("$53.00") : QStringLiteral("$63.00"));
        // Added transactions and a deposit leave the screen changed, so OK is enabled.
        QVERIFY(Control(screen.get(), QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    // Bears start with a 20.00 balance; the open panel shows week 3, the default 5.00 and an
    // unticked paid box, and disables team switching until the panel closes.
    void theEditPanelChecksBeforeAnythingIsListed() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        std::unique_ptr<TransactionScreen> screen = OpenScreen(t, league, 2);
        QVERIFY(screen);
        QWidget* s = screen.get();
        QCOMPARE(Text(s, "lblPrepayBalance"), QStringLiteral("$20.00"));

        Control<QPushButton>(s, QStringLiteral("cmdAdd"))->click();
        QVERIFY(PanelOpen(s));
        QCOMPARE(Text(s, "lblWeek"), TransactionWeekLabel(league.Options, 3));
        QVERIFY(Text(s, "lblWeek").startsWith(u"Week # 3 "));
        QCOMPARE(Control<QLineEdit>(s, QStringLiteral("txtAmount"))->text(),
                 QStringLiteral("5.00"));
        QVERIFY(!Control<QCheckBox>(s, QStringLiteral("chkPaid"))->isChecked());
        QVERIFY(!Control(s, QStringLiteral("cmbTeams"))->isEnabled());

        // An empty description, 100000 and -10000 are each refused with an Edit Error, leaving the
        // panel open, the list empty and OK disabled.
        t.prompter
            .Expect(QString::fromLatin1(DescriptionRequiredMessage), Answer::Ok,
                    QStringLiteral("Edit Error"))
            .Expect(QString::fromLatin1(AmountOutOfRangeMessage), Answer::Ok,
                    QStringLiteral("Edit Error"))
            .Expect(QString::fromLatin1(AmountOutOfRangeMessage), Answer::Ok,
                    QStringLiteral("Edit Error"));
        Control<QPushButton>(s, QStringLiteral("cmdEditOK"))->click();
        FillPanel(s, {QStringLiteral("Huge")}, QStringLiteral("100000"), true);
        FillPanel(s, {QStringLiteral("Huge credit")}, QStringLiteral("-10000"), true);
        QVERIFY(PanelOpen(s));
        QVERIFY(Rows(s).isEmpty());
        QVERIFY(!Control(s, QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));

        // The default 5.00 fits the 20.00 balance: ticked paid, with its message.
        t.prompter.Expect(QStringLiteral("This transaction will be marked as paid since there is "
                                         "enough left in the prepay balance to cover it."),
                          Answer::Ok, QStringLiteral("Prepay Transaction"));
        // The paid box is left unticked, but 5.00 fits the 20.00 balance, so the screen ticks it
        // and says why; a negative amount is ticked for its own reason.
        FillPanel(s, {QStringLiteral("Picked Up: Pat Passer")}, QStringLiteral("5.00"), false);
        QVERIFY(!PanelOpen(s));
        t.prompter.Expect(QStringLiteral("This transaction will be marked as paid since negative "
                                         "amounts can not be unpaid."),
                          Answer::Ok, QStringLiteral("Negative Amount"));
        AddTransaction(s, {QStringLiteral("Refund")}, QStringLiteral("-2.5"), false);
        QCOMPARE(Rows(s),
                 (QStringList{u"3|Y|5.00|Picked Up: Pat Passer"_qs, u"3|Y|-2.50|Refund"_qs}));
        // Paid is 5.00 + -2.50 = 2.50, and the balance is 20.00 - 5.00 + 2.50 = 17.50.
        QCOMPARE(Text(s, "lblPaid"), QStringLiteral("$2.50"));
        QCOMPARE(Text(s, "lblPrepayBalance"), QStringLiteral("$17.50"));
        QVERIFY(Control(s, QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void editAndRemoveWorkOnTheHighlightedTransaction() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        // Two lines belong to team 1, weeks 4 and 2, and one to team 2; the team 1 screen lists
        // only its own, with week 2 first.
        WriteTransFile(league, " 1 4    N    5.00  Late lineup\r\n"
                               " 1 2    N    5.00  Picked Up: Pat Passer\r\n"
                               " 2 2    Y    1.00  Bears fee\r\n");
        std::unique_ptr<TransactionScreen> screen = OpenScreen(t, league, 1);
        QVERIFY(screen);
        QWidget* s = screen.get();
        // Kept in week order.
        QCOMPARE(Rows(s),
                 (QStringList{u"2|N|5.00|Picked Up: Pat Passer"_qs, u"4|N|5.00|Late lineup"_qs}));

        t.prompter
            .Expect(QStringLiteral("Please highlight a transaction to edit first."), Answer::Ok,
                    QStringLiteral("Edit Error"))
            .Expect(QStringLiteral("Please highlight a transaction to delete first."), Answer::Ok,
                    QStringLiteral("Delete Error"));
        // With nothing highlighted, Edit and Remove each give their own error and the panel stays
        // shut.
        Control<QPushButton>(s, QStringLiteral("cmdEdit"))->click();
        Control<QPushButton>(s, QStringLiteral("cmdRemove"))->click();
        QVERIFY(!PanelOpen(s));

        // Row 1 is the week 4 entry after sorting; editing it shows that week and its stored
        // description.
        Highlight(s, 1);
        Control<QPushButton>(s, QStringLiteral("cmdEdit"))->click();
        QVERIFY(PanelOpen(s));
        QVERIFY(Text(s, "lblWeek").startsWith(u"Week # 4 "));
        QCOMPARE(Control<QPlainTextEdit>(s, QStringLiteral("txtDescription"))->toPlainText(),
                 QStringLiteral("Late lineup"));
        FillPanel(s, {QStringLiteral("Late lineup, week 4")}, QStringLiteral("7.25"), true);
        QCOMPARE(Rows(s), (QStringList{u"2|N|5.00|Picked Up: Pat Passer"_qs,
                                       u"4|Y|7.25|Late lineup, week 4"_qs}));
        // League paid is the Bears fee 1.00 plus the edited 7.25 = 8.25; the other team 1 line is
        // still unpaid.
        QCOMPARE(Text(s, "lblLeaguePaid"), QStringLiteral("$8.25"));

        const QString question =
            QStringLiteral("Are you sure you want to delete the highlighted transaction?");
        // The first Remove is answered No and keeps both rows; the second is answered Yes and
        // removes the highlighted week 2 line, leaving only a paid line, so unpaid is $0.00.
        t.prompter.Expect(question, Answer::No, QStringLiteral("Delete Transaction"))
            .Expect(question, Answer::Yes, QStringLiteral("Delete Transaction"));
        Highlight(s, 0);
        Control<QPushButton>(s, QStringLiteral("cmdRemove"))->click();
        QCOMPARE(Rows(s).size(), 2);
        Control<QPushButton>(s, QStringLiteral("cmdRemove"))->click();
        QCOMPARE(Rows(s), QStringList{u"4|Y|7.25|Late lineup, week 4"_qs});
        QCOMPARE(Text(s, "lblUnpaid"), QStringLiteral("$0.00"));

        // A deposit typed for this team stays with it; the other team's list
        // and deposit are shown.
        TypeInto(Control(s, QStringLiteral("txtDeposit")), QStringLiteral("3"));
        // The deposit typed for team 1 is kept in Book().Deposits at index team - 1 when switching
        // to team 2, whose list, its 20.00 deposit and a balance of 20.00 - 1.00 = 19.00 are then
        // shown.
        Control<QComboBox>(s, QStringLiteral("cmbTeams"))->setCurrentIndex(1);
        QCOMPARE(screen->Book().Deposits[0], Dollars(3));
        QCOMPARE(screen->Team(), 2);
        QCOMPARE(Rows(s), QStringList{u"2|Y|1.00|Bears fee"_qs});
        QCOMPARE(Control<QLineEdit>(s, QStringLiteral("txtDeposit"))->text(),
                 QStringLiteral("20.00"));
        QCOMPARE(Text(s, "lblPrepayBalance"), QStringLiteral("$19.00"));
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    // A negative deposit is refused with a prompt, the field is restored to the stored 20.00, and
    // since nothing changed OK stays disabled.
    void aNegativeDepositIsRefused() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        std::unique_ptr<TransactionScreen> screen = OpenScreen(t, league, 2);
        QVERIFY(screen);
        t.prompter.Expect(QStringLiteral("Prepay Deposit amount can not be less than 0!"),
                          Answer::Ok, QStringLiteral("Pre-Pay Deposit"));
        TypeDeposit(screen.get(), QStringLiteral("-5"));
        QCOMPARE(Control<QLineEdit>(screen.get(), QStringLiteral("txtDeposit"))->text(),
                 QStringLiteral("20.00"));
        QCOMPARE(screen->Book().Deposits[1], Dollars(20));
        QVERIFY(!Control(screen.get(), QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void okWritesTheFileAndDepositsAndLinesComeBackWhole() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        // The team 9 line names a team the four-team league does not have; after the save it is no
        // longer in the file.
        WriteTransFile(league, " 1 2    Y    3.00  Entry fee\r\n"
                               " 9 2    Y    1.00  A team this league does not have\r\n");
        {
            std::unique_ptr<TransactionScreen> screen = OpenScreen(t, league, 3);
            QVERIFY(screen);
            AddTransaction(screen.get(),
                           {QStringLiteral("Line one"), QStringLiteral("Line two"),
                            QStringLiteral("Line three")},
                           QStringLiteral("12.5"), false);
            AddTransaction(screen.get(), {QStringLiteral("Credit")}, QStringLiteral("-2"), true);
            TypeDeposit(screen.get(), QStringLiteral("7.25"));
            Control<QPushButton>(screen.get(), QStringLiteral("cmdOK"))->click();
            QVERIFY(screen->isHidden());
            QVERIFY(screen->WasSaved());
        }
        // Saved lines keep week 3 for the new entries; the three description lines are stored
        // joined by '|', and amounts are right-aligned with two decimals, as in "   12.50" and "
        // -2.00".
        QCOMPARE(TransFileBytes(league), QByteArray(" 1 2    Y    3.00  Entry fee\r\n"
                                                    " 3 3    N   12.50  Line one|Line two|"
                                                    "Line three\r\n"
                                                    " 3 3    Y   -2.00  Credit\r\n"));
        TeamRecord colts, bears;
        QVERIFY(league.GetRecord(3, colts));
        QVERIFY(league.GetRecord(2, bears));
        // Only the team on screen gets the typed 7.25 deposit in its record; Bears keep their
        // 20.00, and the session is marked as having changed data.
        QCOMPARE(colts.PrepayDeposit, Dollars(7, 25));
        QCOMPARE(bears.PrepayDeposit, Dollars(20));
        QVERIFY(t.session().DataChanged);

        std::unique_ptr<TransactionScreen> again = OpenScreen(t, league, 3);
        QVERIFY(again);
        QCOMPARE(Control<QLineEdit>(again.get(), QStringLiteral("txtDeposit"))->text(),
                 QStringLiteral("7.25"));
        Highlight(again.get(), 0);
        Control<QPushButton>(again.get(), QStringLiteral("cmdEdit"))->click();
        // Reopening turns the '|' separators back into line breaks in the edit panel.
        QCOMPARE(
            Control<QPlainTextEdit>(again.get(), QStringLiteral("txtDescription"))->toPlainText(),
            QStringLiteral("Line one\nLine two\nLine three"));
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QVERIFY(t.errors.reports.isEmpty());
    }

    // OK with the panel still open first checks what it holds: 100000 is refused, the screen stays
    // and nothing is written; after the amount becomes 6, OK takes that entry and saves both
    // lines, unpaid since team 4 has no deposit.
    void okKeepsWhatTheOpenPanelHoldsOrStaysWhenItIsRefused() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        std::unique_ptr<TransactionScreen> screen = OpenScreen(t, league, 4);
        QVERIFY(screen);
        QWidget* s = screen.get();
        AddTransaction(s, {QStringLiteral("Fee")}, QStringLiteral("4"), false);
        Control<QPushButton>(s, QStringLiteral("cmdAdd"))->click();
        TypeInto(Control(s, QStringLiteral("txtAmount")), QStringLiteral("100000"));
        TypeInto(Control(s, QStringLiteral("txtDescription")), QStringLiteral("Too much"));
        t.prompter.Expect(QString::fromLatin1(AmountOutOfRangeMessage), Answer::Ok,
                          QStringLiteral("Edit Error"));
        Control<QPushButton>(s, QStringLiteral("cmdOK"))->click();
        QVERIFY(screen->isVisible());
        QVERIFY(!QFile::exists(TransFilePath(league)));

        TypeInto(Control(s, QStringLiteral("txtAmount")), QStringLiteral("6"));
        Control<QPushButton>(s, QStringLiteral("cmdOK"))->click();
        QVERIFY(screen->isHidden());
        QCOMPARE(TransFileBytes(league), QByteArray(" 4 3    N    4.00  Fee\r\n"
                                                    " 4 3    N    6.00  Too much\r\n"));
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void anUnreadableFileOpensNoScreen() {
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        // A directory created at the transactions file's path makes the file unreadable, so Create
        // returns null and reports exactly one error under module "TranEntry".
        QVERIFY(QDir().mkpath(TransFilePath(league))); // a folder where the file belongs
        QVERIFY(!TransactionScreen::Create(t.session(), league, 1));
        QCOMPARE(t.errors.reports.size(), 1);
        QCOMPARE(t.errors.reports[0].Module, QStringLiteral("TranEntry"));
    }

    void closingWithChangesAsksToSaveThem_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("leftInPanel");
        // Columns are the answer given to the save question, whether the screen then closes,
        // whether the file is written, and whether the entry was left in the open panel instead of
        // added to the list.
        QTest::newRow("yes saves") << int(Answer::Yes) << true << true << false;
        QTest::newRow("no discards") << int(Answer::No) << true << false << false;
        QTest::newRow("cancel stays") << int(Answer::Cancel) << false << false << false;
        // An entry typed but not yet taken from the open panel counts too.
        QTest::newRow("typed, yes saves") << int(Answer::Yes) << true << true << true;
        QTest::newRow("typed, no discards") << int(Answer::No) << true << false << true;
    }
    void closingWithChangesAsksToSaveThem() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        QFETCH(bool, leftInPanel);
        TestSession t;
        League league(t.session());
        OpenLeague(t, league);
        {
            // A screen closed with no changes closes at once without any prompt.
            std::unique_ptr<TransactionScreen> unchanged = OpenScreen(t, league, 1);
            QVERIFY(unchanged);
            unchanged->close(); // nothing changed: no question
            QVERIFY(unchanged->isHidden());
            QVERIFY(t.prompter.Messages().isEmpty());
        }
        std::unique_ptr<TransactionScreen> screen = OpenScreen(t, league, 1);
        QVERIFY(screen);
        // Either the entry is left typed in the open panel or it is added to the list; both count
        // as changes.
        if (leftInPanel) {
            Control<QPushButton>(screen.get(), QStringLiteral("cmdAdd"))->click();
            TypeInto(Control(screen.get(), QStringLiteral("txtDescription")),
                     QStringLiteral("Fee"));
            TypeInto(Control(screen.get(), QStringLiteral("txtAmount")), QStringLiteral("4"));
        } else {
            AddTransaction(screen.get(), {QStringLiteral("Fee")}, QStringLiteral("4"), false);
        }
        t.prompter.Expect(QString::fromLatin1(SaveTransactionsQuestion), Answer(answer),
                          QStringLiteral("Transaction Entry"));
        // Escape closes the screen, which asks the save question with Yes, No and Cancel and No as
        // the default.
        QTest::keyClick(screen.get(), Qt::Key_Escape);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        const Message& asked = t.prompter.Messages().last();
        QCOMPARE(asked.Buttons, MessageButtons::YesNoCancel);
        QVERIFY(asked.DefaultButton == Answer::No);
        QCOMPARE(screen->isHidden(), closes);
        // Yes writes the single unpaid 4.00 line for team 1 in week 3; No and Cancel leave no
        // file, which reads back as empty.
        QCOMPARE(TransFileBytes(league),
                 written ? QByteArray(" 1 3    N    4.00  Fee\r\n") : QByteArray());
        // The session's message title is still "Transaction Entry" only when Cancel kept the
        // screen open.
        QCOMPARE(t.session().MessageTitle == QStringLiteral("Transaction Entry"), !closes);
    }
};

KVL_SCREEN_TEST(TransactionScreenTest);

} // namespace kvl::test

#include "transaction_screen_test.moc"
