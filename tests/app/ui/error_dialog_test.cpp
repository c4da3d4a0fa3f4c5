/*
 * Exercises the error dialog through its labels, buttons and its two ways of sending a report.
 * RecordingSmtp captures each Send call and returns a result the test can change, so mail is
 * checked without a network. SampleReport builds one fixed report that every test compares
 * against, and LabelText reads a label by its object name. Each test builds its own TestSession
 * and dialog. The Send Email test clicks one dialog three times and changes session settings
 * between clicks, so its steps depend on their order.
 */
#include "app/ui/error_dialog.h"
#include "support/ui/screen_harness.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kvl::test {

namespace {

// Keeps every server and message passed to Send in call order, so servers[i] and messages[i]
// belong to the same call. It returns whatever result holds at that moment, which lets a test
// switch from success to failure between two clicks.
class RecordingSmtp : public SmtpClient {
public:
    TransferResult Send(const SmtpServer& server, const MailMessage& message) override {
        servers.append(server);
        messages.append(message);
        return result;
    }
    // Starts as success with an empty error text, which is what the first SMTP click in the Send
    // Email test expects.
    TransferResult result{true, {}};
    QList<SmtpServer> servers;
    QList<MailMessage> messages;
};

ErrorReport SampleReport(const QString& path) {
    ErrorReport r;
    r.Number = 53;
    r.Category = QStringLiteral("Run-time Error");
    r.Description = QStringLiteral("File not found");
    r.Module = QStringLiteral("Options");
    r.Procedure = QStringLiteral("Form_Load");
    r.LineNumber = 42;
    r.Time = QDateTime(QDate(2022, 9, 11), QTime(13, 5, 9));
    r.Program = {QStringLiteral("Korvella"), QStringLiteral("1.00.0000"),
                 QStringLiteral("2022-09-01 08:00:00"), path, QStringLiteral("Debian 12")};
    return r;
}

// Returns a "<no name>" marker instead of dereferencing null when the label is missing, so a
// failed QCOMPARE names the absent control.
QString LabelText(QWidget* root, const char* name) {
    auto* label = Control<QLabel>(root, QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

} // namespace

class ErrorDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The path label must hold at most 45 characters, with the full path kept in its tooltip. The
    // 53-character path becomes the 37-character "/op.../2022-season/build-1234/bin/kvl": its
    // first three characters, then "...", then the trailing components from /2022-season on.
    void showsTheReportAndShortensALongPath() {
        TestSession t;
        const QString longPath =
            QStringLiteral("/opt/korvella/releases/2022-season/build-1234/bin/kvl");
        ErrorReport report = SampleReport(longPath);
        ErrorDialog dialog(t.session(), report, [] {});
        QCOMPARE(dialog.windowTitle(),
                 QStringLiteral("An Error Occured in: Korvella Sunday Sep 11,2022 @ 13:05:09"));
        QCOMPARE(LabelText(&dialog, "lblErrorNumber"), QStringLiteral("53"));
        QCOMPARE(LabelText(&dialog, "lblErrorDescription"), QStringLiteral("File not found"));
        QCOMPARE(LabelText(&dialog, "lblModule"), QStringLiteral("Options"));
        QCOMPARE(LabelText(&dialog, "lblLineNumber"), QStringLiteral("42"));
        auto* path = Control<QLabel>(&dialog, QStringLiteral("lblProgramPath"));
        QVERIFY(path);
        QVERIFY(path->text().size() <= 45);
        QCOMPARE(path->text(), QStringLiteral("/op.../2022-season/build-1234/bin/kvl"));
        QCOMPARE(path->toolTip(), longPath);

        // 5 + 36 + 4 = 45 characters sits exactly on the limit, and ShortenPath must return it
        // unchanged, so the limit is inclusive.
        const QString exact45 =
            QStringLiteral("/opt/") + QString(36, u'k') + QStringLiteral("/kvl");
        QCOMPARE(exact45.size(), 45);
        QCOMPARE(ShortenPath(exact45, 45), exact45);

        auto* end = Control<QPushButton>(&dialog, QStringLiteral("cmdEnd"));
        QVERIFY(end);
        // The End caption is compared with its trailing space included, and both tooltips are
        // compared word for word.
        QCOMPARE(end->text(), QStringLiteral("&End "));
        QCOMPARE(end->toolTip(), QStringLiteral("End the program."));
        QCOMPARE(Control<QPushButton>(&dialog, QStringLiteral("cmdSendEmail"))->toolTip(),
                 QStringLiteral("Print the error data on your printer"));
    }

    // Each pass of the loop gets a fresh session, report and dialog, so the result of one button
    // cannot carry into the other. Either button must copy the typed text into the report, call
    // the record callback exactly once, set Choice and hide the dialog.
    void continueAndEndRecordTheUsersDescriptionOnce() {
        for (const char* button : {"cmdContinue", "cmdEnd"}) {
            TestSession t;
            ErrorReport report = SampleReport(QStringLiteral("/usr/bin/kvl"));
            int recorded = 0;
            // The callback counts how often the dialog asks for the report to be recorded.
            ErrorDialog dialog(t.session(), report, [&] { ++recorded; });
            dialog.show();
            TypeInto(Control(&dialog, QStringLiteral("txtUserDescription")),
                     QStringLiteral("I opened the options."));
            QTest::mouseClick(Control<QPushButton>(&dialog, QString::fromLatin1(button)),
                              Qt::LeftButton);
            QCOMPARE(recorded, 1);
            QCOMPARE(report.UserDescription, QStringLiteral("I opened the options."));
            // cmdEnd must yield ErrorChoice::End, and cmdContinue must yield
            // ErrorChoice::Continue.
            QCOMPARE(dialog.Choice(),
                     std::strcmp(button, "cmdEnd") == 0 ? ErrorChoice::End : ErrorChoice::Continue);
            QVERIFY(dialog.isHidden());
        }
    }

    // Help must show one Ok message with the given caption and the Error icon. Its text places the
    // session folder between two fixed parts, so the expected string is built around t.Folder().
    void helpExplainsWhereTheReportWent() {
        TestSession t;
        ErrorReport report = SampleReport(QStringLiteral("/usr/bin/kvl"));
        ErrorDialog dialog(t.session(), report, [] {});
        t.prompter.Expect(
            QStringLiteral("This infomation is copied to the clipboard and logged to \n"
                           "the file: ERROR.LOG in the:\n") +
                t.Folder() +
                QStringLiteral(" folder.\n\nPlease enter any additional information in the text "
                               "box.\n\nTo send an email, click on the Send Email button. "
                               "Position \nthe cursor in the message area and then paste this "
                               "information \nby pressing Ctrl-V or using Paste from the Edit "
                               "menu. \n\nContinue program execution by clicking the Continue "
                               "button.\n\nIf this same error repeats, exit the program with the "
                               "End button."),
            Answer::Ok, QStringLiteral("An Error Has Occured ..."));
        QTest::mouseClick(Control<QPushButton>(&dialog, QStringLiteral("cmdHelp")), Qt::LeftButton);
        // Joins all prompter failures, so a failing run lists every mismatched message.
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QCOMPARE(t.prompter.Messages().at(0).Icon, MessageIcon::Error);
    }

    // Clicks the same button three times in order: method 0 opens a mail link, method 1 mails
    // through RecordingSmtp, and method 1 with a failing result shows an error. Every click
    // records the report, so the count goes 1, 2, 3.
    void sendEmailHandsTheMailProgramALinkOrMailsDirectly() {
        TestSession t;
        ErrorReport report = SampleReport(QStringLiteral("/usr/bin/kvl"));
        int recorded = 0;
        ErrorDialog dialog(t.session(), report, [&] { ++recorded; });
        dialog.show();
        auto* send = Control<QPushButton>(&dialog, QStringLiteral("cmdSendEmail"));

        // With method 0 the only effect checked is one opened mailto link, with the space in its
        // subject encoded as %20.
        t.session().Settings.EmailMethod = 0;
        QTest::mouseClick(send, Qt::LeftButton);
        QCOMPARE(t.processes.opened,
                 QStringList{QStringLiteral("mailto:support@korvella.net?subject=KVL%20Error")});
        QCOMPARE(recorded, 1);

        // t.services().Smtp points at a local object, so smtp must outlive every click that can
        // send.
        RecordingSmtp smtp;
        t.services().Smtp = &smtp;
        t.session().Settings.EmailMethod = 1;
        t.session().Settings.MailServer = QStringLiteral("mail.example.org");
        t.session().Settings.FromEmail = QStringLiteral("commish@example.org");
        t.session().Settings.FromDisplayName = QStringLiteral("The Commish");
        // Creates an empty Error.log in the session folder. The mail's attachment list is later
        // expected to hold exactly this path.
        QFile log(t.PathOf(QStringLiteral("Error.log")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        t.prompter.Expect(QStringLiteral("Email has been sent."), Answer::Ok,
                          QStringLiteral("Email Sent"));
        QTest::mouseClick(send, Qt::LeftButton);
        QCOMPARE(smtp.messages.size(), 1);
        const MailMessage& mail = smtp.messages[0];
        // The server host and the sender's address and display name come straight from the session
        // settings set above.
        QCOMPARE(smtp.servers[0].Host, QStringLiteral("mail.example.org"));
        QCOMPARE(mail.From.Address, QStringLiteral("commish@example.org"));
        QCOMPARE(mail.From.DisplayName, QStringLiteral("The Commish"));
        QCOMPARE(mail.Subject, QStringLiteral("KVL Error"));
        QCOMPARE(mail.To.size(), 1);
        // In the body, the label is followed by CR LF and then the description.
        QVERIFY(mail.Body.contains(QStringLiteral("Error Description: \r\nFile not found")));
        QCOMPARE(mail.Attachments, QList<QString>{t.PathOf(QStringLiteral("Error.log"))});

        // Only the result changes for the third click; the server and sender settings from the
        // second click stay in place.
        smtp.result = {false, QStringLiteral("connection refused")};
        t.prompter.Expect(QStringLiteral("Error attempting to send email. Error description: "
                                         "connection refused"),
                          Answer::Ok, QStringLiteral("Email Error"));
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
        QCOMPARE(recorded, 3);       // logged (once, by the reporter) before anything is sent
        QVERIFY(dialog.isVisible()); // the user still chooses Continue or End
    }
};

KVL_SCREEN_TEST(ErrorDialogTest);

} // namespace kvl::test

#include "error_dialog_test.moc"
