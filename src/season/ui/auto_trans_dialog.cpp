/*
 * Shows the automatic transaction for one team in a modal dialog and returns what the user
 * confirmed. The dialog edits a copy of the transaction: typing an amount re-derives the paid tick
 * through SetAmount. OK, from the button or from Enter depending on the session's setting, gathers
 * the entered values, checks them with AcceptAutoTrans and closes the dialog only when they pass.
 * The caller's transaction changes only on an accepted OK. AutoTransDialogFor wraps the dialog in
 * the AutoTransDialog callable that the transaction code takes.
 */
#include "season/ui/auto_trans_dialog.h"

#include "platform/numbers.h"
#include "program/session.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Enter presses the focused button, or OK or moves on by the setting; the
// description box keeps Enter for its line breaks.
class AutoTransWindow : public QDialog {
public:
    AutoTransWindow(Session& session, QWidget* parent) : QDialog(parent), session_(session) {}

    // Set by RunAutoTransDialog once the widgets exist; while it is unset, Enter in mode 1 falls
    // through to moving focus.
    std::function<void()> OnOk;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // A focused button is clicked whatever the setting, so Enter on Cancel cancels.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                button->click();
            } else if (session_.Settings.EnterKeyMode == 1 && OnOk) {
                OnOk();
            } else {
                focusNextChild();
            }
            return;
        }
        // Other keys keep QDialog's handling, so Escape still rejects the dialog.
        QDialog::keyPressEvent(event);
    }

private:
    Session& session_;
};

// The typed amount; a box holding no number yet ("", "-", ".") is 0.
int64_t TypedAmount(const QString& text) {
    // Commas are dropped before parsing: "1,234.5" becomes "1234.5", which parses to 12,345,000
    // ten-thousandths. Text that ParseAmount refuses counts as 0.
    QString digits = text;
    digits.remove(u',');
    return ParseAmount(digits).value_or(0);
}

} // namespace

bool RunAutoTransDialog(Session& session, AutoTransaction& transaction, QWidget* parent) {
    AutoTransWindow dialog(session, parent);
    dialog.setObjectName(QStringLiteral("AutoTrans"));
    dialog.setWindowTitle(QStringLiteral("Auto Generated Transaction"));
    dialog.setModal(true);

    // The dialog works on this copy; the caller's transaction is written only after an accepted
    // OK.
    AutoTransaction shown = transaction;
    auto* heading = new QLabel(shown.Heading(), &dialog);
    heading->setObjectName(QStringLiteral("lblTeam"));
    auto* description = new QPlainTextEdit(&dialog);
    description->setObjectName(QStringLiteral("txtDescription"));
    // Text longer than the file allows is cut before it is shown.
    description->setPlainText(shown.Text.left(MaxDescriptionLength));
    description->setTabChangesFocus(true);
    // The file holds at most 254 characters of description.
    QObject::connect(description, &QPlainTextEdit::textChanged, description, [description] {
        const QString text = description->toPlainText();
        if (text.size() > MaxDescriptionLength) {
            // Signals are blocked so that the shortening setPlainText does not re-enter this
            // handler. The cursor is then moved to the end because replacing the text resets it.
            const QSignalBlocker block(description);
            description->setPlainText(text.left(MaxDescriptionLength));
            description->moveCursor(QTextCursor::End);
        }
    });
    auto* amount = new QLineEdit(FormatTransactionAmount(shown.Amount), &dialog);
    amount->setObjectName(QStringLiteral("txtAmount"));
    // Allows an optional minus, up to ten digits or commas and at most two decimals, so partial
    // input such as "-" is accepted while typing. The amount's range is checked only at OK.
    amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?[0-9,]{0,10}(\\.[0-9]{0,2})?$")), amount));
    auto* balance = new QLabel(FormatMoneyCurrency(shown.PrepayBalance), &dialog);
    balance->setObjectName(QStringLiteral("lblPrepayBalance"));
    auto* paid = new QCheckBox(QStringLiteral("Paid"), &dialog);
    paid->setObjectName(QStringLiteral("chkPaid"));
    paid->setChecked(shown.Paid);
    // textEdited fires only for the user's typing, not for the reformatting below, so only typed
    // amounts re-derive the paid tick. The check box then mirrors the derived tick.
    QObject::connect(amount, &QLineEdit::textEdited, &dialog, [&shown, paid](const QString& text) {
        shown.SetAmount(TypedAmount(text));
        paid->setChecked(shown.Paid);
    });
    // On leaving the box, the amount is rewritten in the file's format, so "1,234.5" shows as
    // "1234.50".
    QObject::connect(amount, &QLineEdit::editingFinished, amount, [amount] {
        amount->setText(FormatTransactionAmount(TypedAmount(amount->text())));
    });

    auto* form = new QFormLayout;
    form->addRow(heading);
    form->addRow(QStringLiteral("Description:"), description);
    form->addRow(QStringLiteral("Amount:"), amount);
    form->addRow(QStringLiteral("Prepay Balance:"), balance);
    form->addRow(QString(), paid);

    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Neither button is a default, so Enter reaches keyPressEvent instead of pressing OK.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Reads the widgets into a copy; a refused entry leaves the dialog open with shown unchanged.
    // The lambdas capture locals by reference, which stays valid because they only run inside exec
    // below.
    dialog.OnOk = [&] {
        AutoTransaction entered = shown;
        entered.Text = description->toPlainText().left(MaxDescriptionLength);
        entered.Amount = TypedAmount(amount->text());
        entered.Paid = paid->isChecked();
        if (!AcceptAutoTrans(session.Prompts(), entered)) {
            return;
        }
        shown = entered;
        dialog.accept();
    };
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.OnOk(); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    transaction = shown;
    return true;
}

// The parent is held through a QPointer, so if it is destroyed before the callable runs, the
// dialog opens with no parent. The session is captured by reference and must outlive the callable.
AutoTransDialog AutoTransDialogFor(Session& session, QWidget* parent) {
    return [&session, owner = QPointer<QWidget>(parent)](AutoTransaction& transaction) {
        return RunAutoTransDialog(session, transaction, owner.data());
    };
}

} // namespace kvl
