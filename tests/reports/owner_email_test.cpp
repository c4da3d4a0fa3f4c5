/*
 * Tests the owner email path: splitting a team's address field, building a mailto link, loading
 * the recipient table from team records, and SendOwnerEmail's checks and outcomes. RecordingSmtp
 * takes the place of the mail client through t.services(), so every send is recorded and its reply
 * can be set to fail. The fixture opens a fresh league with three teams: one selected with two
 * addresses, one selected with none, and one with an address but not selected. Later tests cover
 * header text holding line breaks, the hand-off to the system mail program, and zipping report
 * pages into an attachment.
 */
#include "reports/owner_email.h"

#include "league/league.h"
#include "platform/zip_archive.h"
#include "support/league_fixture.h"
#include "support/test_session.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// Records each server and message it is given and answers with reply; nothing leaves the process.
class RecordingSmtp : public SmtpClient {
public:
    TransferResult Send(const SmtpServer& server, const MailMessage& message) override {
        servers << server;
        sent << message;
        return reply;
    }
    QList<SmtpServer> servers;
    QList<MailMessage> sent;
    // Success with no error text by default; a test overwrites it to make the following sends
    // fail.
    TransferResult reply{true, {}};
};

// Reads the team record, changes name, address and selection, and writes it back; EmailSelected is
// stored as -1 for true and 0 for false.
void SetTeam(League& league, int n, const QString& name, const QString& email, bool selected) {
    TeamRecord team;
    ASSERT_TRUE(league.GetRecord(n, team));
    team.TeamName = name;
    team.SetEmail(email);
    team.EmailSelected = selected ? -1 : 0;
    ASSERT_TRUE(league.PutRecord(n, team));
}

class OwnerEmailTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenFreshLeague(t, league));
        // The blank piece between the semicolons and the trailing one are skipped when loading,
        // which leaves two addresses.
        SetTeam(league, 1, QStringLiteral("Gridiron Gürus"),
                QStringLiteral("a@owners.test; ;b@owners.test;"), true);
        SetTeam(league, 2, QStringLiteral("No Mail"), QString(), true);
        SetTeam(league, 3, QStringLiteral("Third"), QStringLiteral("c@owners.test"), false);
        t.services().Smtp = &smtp;
        auto& s = t.session().Settings;
        s.EmailMethod = 1;
        s.FromEmail = QStringLiteral("commish@league.test");
        s.FromDisplayName = QStringLiteral("The Commish");
        // Scheme, host and port are split out on sending: host "mail.league.test", port 2525.
        s.MailServer = QStringLiteral("smtp://mail.league.test:2525");
    }

    // Subject and body carry leading and trailing blanks and line breaks; the sent message has
    // them trimmed.
    OwnerEmail Mail() {
        OwnerEmail mail;
        mail.Subject = QStringLiteral("  Week 3 Standings\r\n ");
        mail.Body = QStringLiteral("\nResults attached.\n\n");
        mail.Recipients = LoadRecipients(league).value();
        return mail;
    }

    void ExpectScriptDone() {
        EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
    }

    TestSession t;
    League league{t.session()};
    RecordingSmtp smtp;
};

// Pieces are trimmed and blank ones dropped, so an all-blank field yields no addresses at all.
TEST(OwnerAddresses, SplitAtSemicolonsSkippingEmptyPieces) {
    const struct {
        const char* field;
        QStringList addresses;
    } cases[] = {
        {"", {}},
        {" ; ;", {}},
        {"a@x.test", {QStringLiteral("a@x.test")}},
        {" a@x.test ;b@y.test; ", {QStringLiteral("a@x.test"), QStringLiteral("b@y.test")}},
        {"a@x.test;;b@y.test", {QStringLiteral("a@x.test"), QStringLiteral("b@y.test")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitOwnerAddresses(QString::fromLatin1(c.field)), c.addresses) << c.field;
    }
    // "+" and "&" are percent-encoded as %2B and %26, "@" is kept, and the addresses are joined
    // with commas.
    EXPECT_EQ(MailtoLink({QStringLiteral("a+b@x.test"), QStringLiteral("c&d@y.test"),
                          QStringLiteral("e@z.test")}),
              QStringLiteral("mailto:a%2Bb@x.test,c%26d@y.test,e@z.test"));
}

TEST_F(OwnerEmailTest, RecipientsComeFromTheTeamsPreselectedWithAnAddress) {
    // One row per team in team order, whether or not the team has an address.
    const QList<EmailRecipient> table = LoadRecipients(league).value();
    ASSERT_EQ(table.size(), league.Options.NumberOfTeams);
    EXPECT_EQ(table[0].TeamName, QStringLiteral("Gridiron Gürus"));
    EXPECT_EQ(table[0].Addresses,
              (QStringList{QStringLiteral("a@owners.test"), QStringLiteral("b@owners.test")}));
    EXPECT_TRUE(table[0].Selected);
    EXPECT_FALSE(table[1].Selected); // selected by default, but no address
    EXPECT_FALSE(table[2].Selected); // an address, not selected by default
}

// The checks run in this order: subject, then selected teams, then body; a failing check shows its
// message and returns before any send.
TEST_F(OwnerEmailTest, SendingChecksInOrderAndNamesEveryAddressByItsTeam) {
    OwnerEmail mail = Mail();
    mail.Subject = QStringLiteral("  ");
    t.prompter.Expect(QStringLiteral("Please enter a subject line."), Answer::Ok,
                      QStringLiteral("Subject Line Missing"));
    EXPECT_EQ(SendOwnerEmail(t.session(), mail), EmailOutcome::NoSubject);

    mail = Mail();
    for (EmailRecipient& r : mail.Recipients) {
        r.Selected = false;
    }
    t.prompter.Expect(QStringLiteral("No teams have been selected to receive this email!"),
                      Answer::Ok, QStringLiteral("No Teams Selected"));
    EXPECT_EQ(SendOwnerEmail(t.session(), mail), EmailOutcome::NoTeams);

    mail = Mail();
    // A body of blanks counts as empty; answering No to the warning returns NotConfirmed.
    mail.Body = QStringLiteral(" \n ");
    t.prompter.Expect(QStringLiteral("Warning - no message or file attachments present - do you "
                                     "still want to send this email?"),
                      Answer::No, QStringLiteral("Send Email?"));
    EXPECT_EQ(SendOwnerEmail(t.session(), mail), EmailOutcome::NotConfirmed);
    EXPECT_TRUE(smtp.sent.isEmpty());
    ExpectScriptDone();

    mail = Mail();
    bool announced = false;
    t.prompter.Expect(QStringLiteral("Email has been sent."), Answer::Ok,
                      QStringLiteral("Email Sent"));
    // The callback runs on a successful send.
    EXPECT_EQ(SendOwnerEmail(t.session(), mail, [&] { announced = true; }), EmailOutcome::Sent);
    EXPECT_TRUE(announced);
    ASSERT_EQ(smtp.sent.size(), 1);
    const MailMessage& m = smtp.sent[0];
    EXPECT_EQ(m.From.Address, QStringLiteral("commish@league.test"));
    EXPECT_EQ(m.From.DisplayName, QStringLiteral("The Commish"));
    EXPECT_EQ(m.Subject, QStringLiteral("Week 3 Standings"));
    EXPECT_EQ(m.Body, QStringLiteral("Results attached."));
    // Team 1 is the only one selected with an address; its two addresses give two recipients, each
    // named by the team.
    ASSERT_EQ(m.To.size(), 2);
    for (const MailAddress& to : m.To) {
        EXPECT_EQ(to.DisplayName, QStringLiteral("Gridiron Gürus"));
    }
    EXPECT_EQ(smtp.servers[0].Host, QStringLiteral("mail.league.test"));
    EXPECT_EQ(smtp.servers[0].Port, 2525);

    // The client's error text is appended to the message after "Error description: ".
    smtp.reply = {false, QStringLiteral("Login denied (535 5.7.8 Authentication credentials "
                                        "invalid)")};
    t.prompter.Expect(QStringLiteral("Error attempting to send email. Error description: Login "
                                     "denied (535 5.7.8 Authentication credentials invalid)"),
                      Answer::Ok, QStringLiteral("Email Error"));
    EXPECT_EQ(SendOwnerEmail(t.session(), Mail()), EmailOutcome::Failed);
    ExpectScriptDone();
}

TEST_F(OwnerEmailTest, HostileNamesBecomeBlanksAndHostileAddressesAreRefusedBeforeSending) {
    // Team names and the subject have each CR and each LF turned into a blank, so "\r\n" becomes
    // two blanks, and the mail is still sent.
    SetTeam(league, 1, QStringLiteral("Evil\r\nBcc: all@x.test"), QStringLiteral("a@owners.test"),
            true);
    OwnerEmail mail = Mail();
    mail.Subject = QStringLiteral("Standings\r\nBcc: all@x.test");
    t.prompter.Expect(QStringLiteral("Email has been sent."));
    ASSERT_EQ(SendOwnerEmail(t.session(), mail), EmailOutcome::Sent);
    EXPECT_EQ(smtp.sent[0].To[0].DisplayName, QStringLiteral("Evil  Bcc: all@x.test"));
    EXPECT_EQ(smtp.sent[0].Subject, QStringLiteral("Standings  Bcc: all@x.test"));

    // Each is refused before sending: embedded line breaks, an angle-bracket form, two addresses
    // in one field, and a blank inside the address.
    const char* hostile[] = {"a@owners.test>\r\nRCPT TO:<x@y.test", "Name <a@owners.test>",
                             "a@owners.test, x@y.test", "a @owners.test"};
    for (const char* address : hostile) {
        // Team 3 is selected here so its bad address is among the recipients.
        SetTeam(league, 3, QStringLiteral("Third"), QString::fromLatin1(address), true);
        t.prompter.Expect(
            QStringLiteral("The email address \"%1\" of Third is not one plain "
                           "email address, so nothing was sent. Please correct it "
                           "on the Team Maintenance screen.")
                .arg(QString::fromLatin1(address).replace(u'\r', u' ').replace(u'\n', u' ')),
            Answer::Ok, QStringLiteral("Invalid Email Address"));
        EXPECT_EQ(SendOwnerEmail(t.session(), Mail()), EmailOutcome::Refused) << address;
    }
    // Only the first, valid send reached the client.
    EXPECT_EQ(smtp.sent.size(), 1);

    SetTeam(league, 3, QStringLiteral("Third"), QStringLiteral("c@owners.test"), true);
    // The From address goes through the same check, and its message names the System Options
    // screen instead.
    t.session().Settings.FromEmail = QStringLiteral("commish@league.test\r\nBcc: x@y.test");
    t.prompter.Expect(QStringLiteral("The From Email Address \"commish@league.test  Bcc: "
                                     "x@y.test\" is not one plain email address, so nothing was "
                                     "sent. Please correct it on the System Options screen."));
    EXPECT_EQ(SendOwnerEmail(t.session(), Mail()), EmailOutcome::Refused);
    EXPECT_EQ(smtp.sent.size(), 1);
    ExpectScriptDone();
}

TEST_F(OwnerEmailTest, OwnerSelectionWarnsOfMissingAddressesAndHandsTheRestToTheMailProgram) {
    QList<EmailRecipient> table = LoadRecipients(league).value();
    QList<bool> checked(table.size(), false);
    // Only team 2 is checked and it has no address: it is warned about, and then no address is
    // left to send to.
    checked[1] = true;
    t.prompter
        .Expect(QStringLiteral("Warning, the following teams do not have an email address set "
                               "up! \n\nNo Mail"),
                Answer::Ok, QStringLiteral("Missing Email Addresses"))
        .Expect(QStringLiteral("No email addresses have been selected!"), Answer::Ok,
                QStringLiteral("No Email Address"));
    EXPECT_FALSE(ApplyOwnerSelection(t.session(), table, checked));

    // Team 2 still draws the warning, but teams 1 and 3 supply addresses, so the selection
    // succeeds.
    checked[0] = checked[2] = true;
    t.prompter.Expect(QStringLiteral("Warning, the following teams do not have an email address "
                                     "set up! \n\nNo Mail"));
    ASSERT_TRUE(ApplyOwnerSelection(t.session(), table, checked));
    // A checked team without an address stays unselected.
    EXPECT_FALSE(table[1].Selected);
    ASSERT_TRUE(HandToMailProgram(t.session(), table));
    // The link holds all three addresses in team order: team 1's two, then team 3's.
    EXPECT_EQ(t.processes.opened,
              QStringList{QStringLiteral("mailto:a@owners.test,b@owners.test,c@owners.test")});
    ExpectScriptDone();
}

// The file name's last extension becomes ".zip", or ".zip" is appended when there is none; a dot
// in a folder name or a leading dot does not count as an extension.
TEST(ReportZip, NameRuleTable) {
    const struct {
        const char* file;
        const char* zip;
    } cases[] = {{"/r/Standings.pdf", "/r/Standings.zip"},
                 {"/r/report", "/r/report.zip"},
                 {"/r/a.b.htm", "/r/a.b.zip"},
                 {"/r.d/report", "/r.d/report.zip"},
                 {"/r/.hidden", "/r/.hidden.zip"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZipNameFor(QString::fromLatin1(c.file)), QString::fromLatin1(c.zip)) << c.file;
    }
}

// The zip takes the first page's name, Week.htm giving Week.zip, and holds all three pages.
TEST(ReportZip, EveryPageGoesInWithoutFoldersReplacingAnOlderZip) {
    TestSession t;
    QTemporaryDir dir;
    QStringList pages;
    for (const char* name : {"Week.htm", "Week2.htm", "Week3.htm"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<p>") + name + "</p>");
        pages << f.fileName();
    }
    const QString zip = dir.filePath(QStringLiteral("Week.zip"));
    {
        QFile old(zip);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a zip from before");
    }
    const std::optional<QStringList> attached = ReportAttachments(t.session(), pages, true);
    ASSERT_TRUE(attached.has_value());
    EXPECT_EQ(*attached, QStringList{zip});
    ZipReader reader;
    QString error;
    ASSERT_TRUE(reader.Open(zip, &error)) << error.toStdString();
    const std::vector<ZipEntry> entries = reader.Entries(10, &error).value();
    // Entries carry file names only, no folders, in the order of the page list, with contents
    // equal byte for byte.
    ASSERT_EQ(entries.size(), 3u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Name, QFileInfo(pages[int(i)]).fileName());
        QFile page(pages[int(i)]);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_EQ(reader.ReadAll(entries[i].Index, 1 << 20, &error).value(), page.readAll());
    }
    // With zipping off, the pages themselves are the attachments.
    EXPECT_EQ(ReportAttachments(t.session(), pages, false).value(), pages);
}

TEST(ReportZip, AFailedZipAttachesNothing) {
    TestSession t;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.pdf"));
    // A missing page makes the zip fail: no attachment list, exactly one message, and no
    // half-written zip left behind.
    EXPECT_FALSE(ReportAttachments(t.session(), {missing}, true).has_value());
    ASSERT_EQ(t.prompter.Messages().size(), 1);
    EXPECT_EQ(t.prompter.Messages()[0].Title, QStringLiteral("Zip Problem"));
    EXPECT_TRUE(t.prompter.Messages()[0].Text.startsWith(
        QStringLiteral("The following problem encountered backinup up data: ")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone.zip"))));
}

} // namespace
} // namespace kvl::test
