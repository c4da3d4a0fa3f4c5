/*
 * Drives the e-mail screen, the owner-selection screen and the report preview's e-mail button
 * through their widgets, then checks captions, prompts and what each screen passes on. Every
 * screen gets its prompts through the TestSession's scripted prompter. Expect queues the messages
 * that the next clicks must raise, in order, and Done and Failures report whether they all came.
 * Table() gives three teams: one selected with two addresses, one with no address and one
 * unselected. This lets the tests reach the paths for chosen, unaddressed and newly picked teams.
 * RecordingSmtp keeps what the screen sends, and ModalDriver works a named modal dialog through a
 * callback while the tests read its count.
 */
#include "league/league.h"
#include "platform/report/sample.h"
#include "reports/ui/email_screen.h"
#include "reports/ui/report_preview_screen.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace kvl::test {

namespace {

// Builds the context with default conventions, the session's message title and t.prompter, so
// every prompt the screen raises goes to the scripted prompter and can be checked against Expect.
ScreenContext Context(TestSession& t) {
    return ScreenContext{t.prompter, ScreenConventions{}, &t.session().MessageTitle, {}};
}

// Send never touches a network. It keeps each message for later checks and reports success with an
// empty error, so the OK path runs to its "Email has been sent." prompt.
class RecordingSmtp : public SmtpClient {
public:
    TransferResult Send(const SmtpServer&, const MailMessage& message) override {
        sent << message;
        return {true, {}};
    }
    QList<MailMessage> sent;
};

// Three recipients made of number, team name, addresses and Selected. Team 1 has two addresses and
// is the only one selected, team 2 has none, and team 3 has one but is not selected. With this
// table lblTo shows just "Gürus".
QList<EmailRecipient> Table() {
    return {{1,
             QStringLiteral("Gürus"),
             {QStringLiteral("a@x.test"), QStringLiteral("b@x.test")},
             true},
            {2, QStringLiteral("No Mail"), {}, false},
            {3, QStringLiteral("Third"), {QStringLiteral("c@x.test")}, false}};
}

// Writes "report <name>" into the temporary folder and returns the full path. The screens only
// need the file to exist and to be zipped or attached.
QString WriteFile(const QTemporaryDir& dir, const QString& name) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write("report " + name.toUtf8());
    return f.fileName();
}

// Collects the texts of the checked items in list order, so the checks can compare whole
// selections at once.
QStringList Checked(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked) {
            names << list->item(i)->text();
        }
    }
    return names;
}

} // namespace

class EmailScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The list starts with the file passed to the constructor. Attaching a file already listed
    // raises a warning instead of adding it twice. Deleting needs a current item and says so when
    // the list is empty.
    void attachmentsAreListedOnceAndDeletedOnlyWhenHighlighted() {
        TestSession t;
        QTemporaryDir dir;
        const QString a = WriteFile(dir, QStringLiteral("a.pdf"));
        // The two "Week 3" arguments become the subject and the body, and {a} is the starting
        // attachment list, as the checks that follow confirm.
        EmailScreen screen(Context(t), t.session(), Table(), QStringLiteral("Week 3"),
                           QStringLiteral("Week 3"), {a});
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("Email"));
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtSubject"))->text(),
                 QStringLiteral("Week 3"));
        QCOMPARE(Control<QPlainTextEdit>(&screen, QStringLiteral("txtBody"))->toPlainText(),
                 QStringLiteral("Week 3"));
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblTo"))->text(),
                 QStringLiteral("Gürus"));
        auto* list = Control<QListWidget>(&screen, QStringLiteral("lstAttachments"));
        auto* add = Control<QPushButton>(&screen, QStringLiteral("cmdAdd"));
        auto* remove = Control<QPushButton>(&screen, QStringLiteral("cmdDelete"));
        QCOMPARE(add->text(), QStringLiteral("Attach File"));

        const QString b = WriteFile(dir, QStringLiteral("b.htm"));
        // The next two Attach File dialogs answer b and then a. The second answer is already
        // attached, so the duplicate warning is queued right after.
        t.prompter.ExpectFile(b).ExpectFile(a);
        t.prompter.Expect(QStringLiteral("This file is already attached to this email."),
                          Answer::Ok, QStringLiteral("File Attachment"));
        add->click();
        add->click();
        // Attachments keep their order: a from the constructor, then b. The duplicate a was
        // refused.
        QCOMPARE(screen.Attachments(), (QStringList{a, b}));
        QCOMPARE(t.prompter.FileRequests().last().Title, QStringLiteral("Attach File"));

        // Both the selection and the current item are cleared, so the delete button finds nothing
        // highlighted and raises the highlight prompt.
        list->clearSelection();
        list->setCurrentItem(nullptr);
        t.prompter.Expect(QStringLiteral("Please highlight a file to be deleted and then click "
                                         "the delete button."),
                          Answer::Ok, QStringLiteral("Delete Attachment"));
        remove->click();
        // Row 0 is a, so this delete leaves {b}. The next delete at row 0 empties the list, and
        // the click after that gets the no-files message instead of the highlight one.
        list->setCurrentRow(0);
        remove->click();
        QCOMPARE(screen.Attachments(), QStringList{b});
        list->setCurrentRow(0);
        remove->click();
        t.prompter.Expect(QStringLiteral("There are no files attached to delete."), Answer::Ok,
                          QStringLiteral("Delete Attachment"));
        remove->click();
        // Done is true only if every queued prompt appeared in order. Otherwise the joined
        // failures become the test message.
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    // OK checks the subject first and then that some team is selected, moving focus to the control
    // at fault each time. Only when both pass does it send, mark the screen saved and close.
    void okChecksTheSubjectAndTheTeamsThenSendsAndCloses() {
        TestSession t;
        RecordingSmtp smtp;
        t.services().Smtp = &smtp;
        // With these settings the OK click sends through the SMTP client set on the services
        // above.
        t.session().Settings.EmailMethod = 1;
        t.session().Settings.FromEmail = QStringLiteral("c@league.test");
        t.session().Settings.MailServer = QStringLiteral("mail.league.test");
        QList<EmailRecipient> none = Table();
        // Team 1 was the only selected team, so now none is selected and the second check fails.
        none[0].Selected = false;
        EmailScreen screen(Context(t), t.session(), none);
        screen.show();
        // Waits until the window is shown, so the focus checks below see a real focus widget.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto* ok = Control<QPushButton>(&screen, QStringLiteral("cmdOK"));
        auto* subject = Control<QLineEdit>(&screen, QStringLiteral("txtSubject"));
        t.prompter.Expect(QStringLiteral("Please enter a subject line."), Answer::Ok,
                          QStringLiteral("Subject Line Missing"));
        ok->click();
        QCOMPARE(QApplication::focusWidget(), subject);

        TypeInto(subject, QStringLiteral("Week 3"));
        t.prompter.Expect(QStringLiteral("No teams have been selected to receive this email!"),
                          Answer::Ok, QStringLiteral("No Teams Selected"));
        ok->click();
        QCOMPARE(QApplication::focusWidget(), Control(&screen, QStringLiteral("cmdTo")));

        // The owner selection hands back team 3.
        screen.ChooseOwners = [](const QList<EmailRecipient>& table) {
            QList<EmailRecipient> chosen = table;
            chosen[2].Selected = true;
            return std::optional<QList<EmailRecipient>>(chosen);
        };
        Control<QPushButton>(&screen, QStringLiteral("cmdTo"))->click();
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblTo"))->text(),
                 QStringLiteral("Third"));
        TypeInto(Control(&screen, QStringLiteral("txtBody")), QStringLiteral("Standings inside."));
        t.prompter.Expect(QStringLiteral("Email has been sent."), Answer::Ok,
                          QStringLiteral("Email Sent"));
        ok->click();
        // One message with one recipient: only team 3 is selected, with its single address. The
        // display name is the team name.
        QCOMPARE(smtp.sent.size(), 1);
        QCOMPARE(smtp.sent[0].To.size(), 1);
        QCOMPARE(smtp.sent[0].To[0].Address, QStringLiteral("c@x.test"));
        QCOMPARE(smtp.sent[0].To[0].DisplayName, QStringLiteral("Third"));
        QCOMPARE(smtp.sent[0].Body, QStringLiteral("Standings inside."));
        QVERIFY(screen.WasSaved());
        QVERIFY(!screen.isVisible());
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    // Opened on its own (false), the owner selection checks every team with an address. OK with
    // nothing checked warns and stays open. With all checked, OK warns about teams with no address
    // and then opens a single mailto link.
    void ownerSelectionHandsTheAddressesToTheMailProgram() {
        TestSession t;
        EmailNamesScreen screen(Context(t), t.session(), Table(), false);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("Select Owners to Send Email"));
        auto* list = Control<QListWidget>(&screen, QStringLiteral("lstTeams"));
        // On its own it checks every team with an address.
        QCOMPARE(Checked(list), (QStringList{QStringLiteral("Gürus"), QStringLiteral("Third")}));
        Control<QPushButton>(&screen, QStringLiteral("cmdClear"))->click();
        QCOMPARE(Checked(list), QStringList{});
        t.prompter.Expect(QStringLiteral("No email addresses have been selected!"), Answer::Ok,
                          QStringLiteral("No Email Address"));
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY(screen.isVisible());
        // t.processes records every URL the screen asks the system to open. It is still empty
        // because the refused OK opened nothing.
        QVERIFY(t.processes.opened.isEmpty());

        Control<QPushButton>(&screen, QStringLiteral("cmdSelectAll"))->click();
        t.prompter.Expect(QStringLiteral("Warning, the following teams do not have an email "
                                         "address set up! \n\nNo Mail"),
                          Answer::Ok, QStringLiteral("Missing Email Addresses"));
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        // Addresses come in table order and are joined by commas: a and b from team 1, then c from
        // team 3. "No Mail" adds nothing beyond the warning.
        QCOMPARE(t.processes.opened,
                 QStringList{QStringLiteral("mailto:a@x.test,b@x.test,c@x.test")});
        QVERIFY(!screen.isVisible());
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));

        // From the e-mail screen it checks that screen's choice.
        TestSession t2;
        // Opened from the e-mail screen (true), the checks follow each recipient's Selected flag,
        // which in Table() is set only for team 1.
        EmailNamesScreen fromEmail(Context(t2), t2.session(), Table(), true);
        QCOMPARE(Checked(Control<QListWidget>(&fromEmail, QStringLiteral("lstTeams"))),
                 QStringList{QStringLiteral("Gürus")});
    }

    // With no ChooseOwners set, cmdTo opens the EmailNames dialog modally. The driver swaps team 1
    // for team 3 and presses OK. The e-mail screen takes that choice into lblTo and the Selected
    // flags and opens no mailto link.
    void toOpensTheOwnerSelectionOverTheScreenAndTakesItsChoice() {
        TestSession t;
        EmailScreen screen(Context(t), t.session(), Table());
        screen.show();
        ModalDriver driver(QStringLiteral("EmailNames"), [](QWidget* names) {
            auto* list = Control<QListWidget>(names, QStringLiteral("lstTeams"));
            list->item(0)->setCheckState(Qt::Unchecked);
            list->item(2)->setCheckState(Qt::Checked);
            Control<QPushButton>(names, QStringLiteral("cmdOK"))->click();
        });
        Control<QPushButton>(&screen, QStringLiteral("cmdTo"))->click();
        QCOMPARE(driver.count, 1);
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblTo"))->text(),
                 QStringLiteral("Third"));
        QVERIFY(screen.Recipients()[2].Selected && !screen.Recipients()[0].Selected);
        QVERIFY(t.processes.opened.isEmpty());
    }

    void previewMailsTheZipWhileItHidesAndStaysAfterAZipFailure() {
        TestSession t;
        League league(t.session());
        QVERIFY(OpenFreshLeague(t, league));
        TeamRecord team;
        QVERIFY(league.GetRecord(1, team));
        // Team 1 gets an address, and its EmailSelected value is written back with PutRecord. The
        // e-mail screen opened from the preview then lists it, and lblTo starts with "Team # 1".
        team.SetEmail(QStringLiteral("a@x.test"));
        team.EmailSelected = -1;
        QVERIFY(league.PutRecord(1, team));
        QTemporaryDir dir;
        const QStringList pages{WriteFile(dir, QStringLiteral("Week.htm")),
                                WriteFile(dir, QStringLiteral("Week2.htm"))};
        ReportWriter writer;
        WriteSampleReport(writer);
        ReportPreviewScreen preview(Context(t), t.session(), writer, &league);
        preview.SetEmailSubject(QStringLiteral("3 Week Main Stream"));
        // Hands the preview two exported pages to offer as attachments.
        preview.SetEmailFiles(true, pages);
        preview.show();
        auto* zip = Control<QCheckBox>(&preview, QStringLiteral("chkZip"));
        zip->setChecked(true);
        // Ticking chkZip writes straight through to the league's ZipExport option.
        QCOMPARE(league.Options.ZipExport != 0, true);

        bool hidden = false;
        QStringList attached;
        QString subject;
        // Runs while the e-mail screen is modal. It records whether the preview was hidden
        // meanwhile, plus the attachments and subject, then leaves with cmdEsc.
        ModalDriver driver(QStringLiteral("Email"), [&](QWidget* email) {
            hidden = !preview.isVisible();
            auto* list = Control<QListWidget>(email, QStringLiteral("lstAttachments"));
            for (int i = 0; i < list->count(); ++i) {
                attached << list->item(i)->text();
            }
            subject = Control<QLineEdit>(email, QStringLiteral("txtSubject"))->text();
            QVERIFY(Control<QLabel>(email, QStringLiteral("lblTo"))
                        ->text()
                        .startsWith(QStringLiteral("Team # 1")));
            Control<QPushButton>(email, QStringLiteral("cmdEsc"))->click();
        });
        Control<QPushButton>(&preview, QStringLiteral("cmdEmail"))->click();
        QCOMPARE(driver.count, 1);
        // The preview hides while the e-mail screen is up and shows again once it closes.
        QVERIFY(hidden);
        QVERIFY(preview.isVisible());
        QCOMPARE(subject, QStringLiteral("3 Week Main Stream"));
        // With zipping on, both pages go as one ZIP named after the first page, Week.htm giving
        // Week.zip, in the same folder.
        QCOMPARE(attached, QStringList{dir.filePath(QStringLiteral("Week.zip"))});

        // A file gone since the run: the ZIP fails and nothing is mailed.
        QFile::remove(pages[1]);
        int shown = 0;
        // Replaces the modal e-mail screen with a counter, so a zero count shows the screen was
        // never offered.
        preview.ShowEmail = [&](const QString&, const QStringList&) { ++shown; };
        Control<QPushButton>(&preview, QStringLiteral("cmdEmail"))->click();
        QCOMPARE(shown, 0);
        QVERIFY(preview.isVisible());
        QCOMPARE(t.prompter.Messages().last().Title, QStringLiteral("Zip Problem"));
    }
};

KVL_SCREEN_TEST(EmailScreenTest);

} // namespace kvl::test

#include "email_screen_test.moc"
