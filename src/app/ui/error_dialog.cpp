/*
 * Builds the modal error-report dialog and routes each report to it. The dialog shows the report's
 * fields as selectable labels and copies the user's typed description back into the same
 * ErrorReport. It calls the record callback before it closes or mails anything.
 * DialogErrorPresenter shows the dialog only when a session is attached and the application is a
 * widget QApplication. Otherwise it passes the report to a stderr presenter. The choice the
 * presenter returns is read from the dialog after exec() ends.
 */
#include "app/ui/error_dialog.h"

#include "program/mail_settings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Width passed to ShortenPath for the Program Path label. The full path stays available as that
// label's tooltip.
constexpr int kShownPathWidth = 45;

// Values can be selected with the mouse so the user can copy a single field. Word wrap keeps long
// descriptions inside the dialog's width.
QLabel* ValueLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

QPushButton* Button(const QString& name, const QString& caption, const QString& tip,
                    QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // With autoDefault off, a button does not become the default when it gets focus. Pressing
    // Enter therefore does not end, continue or mail the report.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The report is held by reference and its UserDescription is edited in place. The record callback
// runs from Finish and SendEmail, always after that text has been copied in.
ErrorDialog::ErrorDialog(Session& session, ErrorReport& report, std::function<void()> record,
                         QWidget* parent)
    : QDialog(parent), session_(session), report_(report), record_(std::move(record)),
      userDescription_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("frmError"));
    setWindowTitle(QStringLiteral("An Error Occured in: ") + report.Program.Title + u' ' +
                   ReportTimeText(report.Time));
    setModal(true);

    auto* fields = new QFormLayout;
    // Captures the form layout by reference and returns the new label, so a caller can add extras
    // such as the path tooltip below.
    auto add = [&](const QString& caption, const QString& name, const QString& value) {
        QLabel* label = ValueLabel(name, value, this);
        fields->addRow(caption, label);
        return label;
    };
    add(QStringLiteral("Error Number:"), QStringLiteral("lblErrorNumber"),
        QString::number(report.Number));
    add(QStringLiteral("Error Category:"), QStringLiteral("lblErrorCategory"), report.Category);
    add(QStringLiteral("Error Description:"), QStringLiteral("lblErrorDescription"),
        report.Description);
    add(QStringLiteral("Module:"), QStringLiteral("lblModule"), report.Module);
    add(QStringLiteral("Procedure:"), QStringLiteral("lblProcedure"), report.Procedure);
    add(QStringLiteral("Line Number:"), QStringLiteral("lblLineNumber"),
        QString::number(report.LineNumber));
    add(QStringLiteral("Program Version:"), QStringLiteral("lblProgramVersion"),
        report.Program.Version);
    add(QStringLiteral("File Time:"), QStringLiteral("lblFileTime"), report.Program.FileTime);
    add(QStringLiteral("Program Path:"), QStringLiteral("lblProgramPath"),
        ShortenPath(report.Program.ProgramPath, kShownPathWidth))
        ->setToolTip(report.Program.ProgramPath);
    add(QStringLiteral("Operating System:"), QStringLiteral("lblOperatingSystem"),
        report.Program.OperatingSystem);

    userDescription_->setObjectName(QStringLiteral("txtUserDescription"));
    // Starts with any description the report already carries, so earlier text is not lost.
    userDescription_->setPlainText(report.UserDescription);

    auto* latest = new QLabel(
        QStringLiteral("Before reporting an error, always check to make sure you are running the "
                       "latest version of the program. If you do not have the latest version, "
                       "install the latest version to see if this will fix the error. If "
                       "installing the latest version does not fix the problem, then please "
                       "report the problem."),
        this);
    latest->setObjectName(QStringLiteral("lblLatestVersion"));
    latest->setWordWrap(true);
    auto* note = new QLabel(
        QStringLiteral("Note: The information on this form is copied to the clipboard and saved "
                       "in error.log file in the application's directory.  If sending email, you "
                       "can paste this information into the message by using Ctrl-V or using "
                       "Paste on the Edit menu in your email system."),
        this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);

    auto* help = Button(QStringLiteral("cmdHelp"), QStringLiteral("&Help"),
                        QStringLiteral("Help Information"), this);
    auto* end = Button(QStringLiteral("cmdEnd"), QStringLiteral("&End "),
                       QStringLiteral("End the program."), this);
    auto* cont = Button(QStringLiteral("cmdContinue"), QStringLiteral("&Continue"),
                        QStringLiteral("Continue program operation."), this);
    auto* send = Button(QStringLiteral("cmdSendEmail"), QStringLiteral("&Send Email"),
                        QStringLiteral("Print the error data on your printer"), this);
    connect(help, &QPushButton::clicked, this, &ErrorDialog::ShowHelp);
    // End and Continue both go through Finish, so the description is saved and recorded before the
    // dialog closes.
    connect(end, &QPushButton::clicked, this, [this] { Finish(ErrorChoice::End); });
    connect(cont, &QPushButton::clicked, this, [this] { Finish(ErrorChoice::Continue); });
    connect(send, &QPushButton::clicked, this, &ErrorDialog::SendEmail);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(end);
    buttons->addWidget(cont);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(
        QStringLiteral("Please enter a description of the steps that produced the error."), this));
    layout->addWidget(userDescription_);
    layout->addWidget(latest);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // Continue starts with focus. Because autoDefault is off, a stray Enter does not click it.
    cont->setFocus();
    resize(640, 560);
}

// Copies the typed text into the report, so the record callback and ErrorReportText both see what
// the user wrote.
void ErrorDialog::TakeUserDescription() {
    report_.UserDescription = userDescription_->toPlainText();
}

// Order matters: take the description, record, set the choice, then accept() so exec() in Present
// returns. Closing with Escape or the title bar skips this method: record is not called and the
// choice stays Continue.
void ErrorDialog::Finish(ErrorChoice choice) {
    TakeUserDescription();
    record_();
    choice_ = choice;
    accept();
}

// Only shows guidance. The log location is built from the session's ProgramFolder.
void ErrorDialog::ShowHelp() {
    const QStringList lines{
        QStringLiteral("This infomation is copied to the clipboard and logged to "),
        QStringLiteral("the file: ERROR.LOG in the:"),
        session_.ProgramFolder + QStringLiteral(" folder."),
        QString(),
        QStringLiteral("Please enter any additional information in the text box."),
        QString(),
        QStringLiteral("To send an email, click on the Send Email button. Position "),
        QStringLiteral("the cursor in the message area and then paste this information "),
        QStringLiteral("by pressing Ctrl-V or using Paste from the Edit menu. "),
        QString(),
        QStringLiteral("Continue program execution by clicking the Continue button."),
        QString(),
        QStringLiteral("If this same error repeats, exit the program with the End button."),
    };
    session_.Prompts().Show(lines.join(u'\n'), QStringLiteral("An Error Has Occured ..."),
                            MessageIcon::Error);
}

// Records the report first, whichever method is used. The dialog stays open afterwards, so End or
// Continue is still needed to close it.
void ErrorDialog::SendEmail() {
    TakeUserDescription();
    record_();
    const ProgramSettings& settings = session_.Settings;
    // With EmailMethod 0, only a mailto link carrying the support address and subject is opened.
    // The user pastes the report body in, as the Help text describes. Any other value sends the
    // mail directly over SMTP.
    if (settings.EmailMethod == 0) {
        session_.Svc().Processes.Open(QStringLiteral("mailto:") + QLatin1String(kSupportAddress) +
                                      QStringLiteral("?subject=KVL%20Error"));
        return;
    }
    MailMessage mail;
    mail.From = {settings.FromEmail, settings.FromDisplayName};
    mail.To = {{QString::fromLatin1(kSupportAddress), QString::fromLatin1(kSupportName)}};
    mail.Subject = QStringLiteral("KVL Error");
    // Passwords in URLs are masked before the report text goes into the mail body.
    mail.Body = MaskUrlPasswords(ErrorReportText(report_));
    const QString log = session_.ProgramPath(QString::fromLatin1(kErrorLogName));
    // The error log is attached only when the file exists in the program folder.
    if (QFileInfo::exists(log)) {
        mail.Attachments << log;
    }
    QString why;
    const std::optional<SmtpServer> server = SmtpServerOf(session_, &why);
    // There are three outcomes. If no server is configured, the reason from SmtpServerOf is shown.
    // If there is no SMTP service, a fixed message is shown. Otherwise the result of Send is
    // shown.
    const TransferResult sent =
        !server ? TransferResult{false, why}
        : session_.Svc().Smtp
            ? session_.Svc().Smtp->Send(*server, mail)
            : TransferResult{false, QStringLiteral("No mail service is available.")};
    if (sent.Ok) {
        session_.Prompts().Show(QStringLiteral("Email has been sent."),
                                QStringLiteral("Email Sent"));
    } else {
        session_.Prompts().Show(
            QStringLiteral("Error attempting to send email. Error description: ") + sent.Error,
            QStringLiteral("Email Error"), MessageIcon::Error);
    }
}

ErrorChoice DialogErrorPresenter::Present(ErrorReport& report,
                                          const std::function<void()>& record) {
    // Widgets need a QApplication. With no attached session or a console-only application, the
    // report goes to stderr instead.
    if (!session_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QTextStream err(stderr);
        StreamErrorPresenter fallback(err);
        return fallback.Present(report, record);
    }
    // The mouse pointer returns to normal while the report is shown.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    // The arrow is pushed only when some override cursor is active. Restoring pops just that
    // arrow, so the caller's busy cursor comes back.
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    // The active window is the parent, so the dialog opens over whatever window was in use.
    ErrorDialog dialog(*session_, report, record, QApplication::activeWindow());
    dialog.exec();
    if (busy) {
        QGuiApplication::restoreOverrideCursor();
    }
    // Continue unless End was clicked, because choice_ starts as Continue.
    return dialog.Choice();
}

} // namespace kvl
