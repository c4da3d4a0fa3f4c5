/*
 * Runs the batch tool's mail command against a local SMTP test server, checking the recipients,
 * headers, body, zipped attachments and error reporting. SetUp opens a fresh league with two
 * teams: team 1 is preselected and has two addresses, and team 2 is unselected with a line break
 * and a Bcc line in its name. SetUp then writes the settings file, makes the Korvella folder under
 * the temporary home and writes the two files to send. UseServer must run before Mail: it points
 * the settings at the server and stores the password in a FileSecretStore under that home. The
 * last test gathers every output and file to prove the password is stored nowhere else.
 */
#include "league/league.h"
#include "platform/secret_store.h"
#include "program/mail_settings.h"
#include "program/program_settings.h"
#include "support/batch_process.h"
#include "support/league_fixture.h"
#include "support/smtp_test_server.h"
#include "support/test_session.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

using Mode = SmtpTestServer::Mode;

const QString kUser = QStringLiteral("commish");
const QString kPassword = QStringLiteral("Pl4nted-M41l-S3cret");

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Walks every file under dir, hidden ones and subfolders included. A file is listed once for each
// needle it contains, so a count of 1 holds only with a single needle.
QStringList FilesHolding(const QString& dir, const QList<QByteArray>& needles) {
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray bytes = f.readAll();
        for (const QByteArray& needle : needles) {
            if (bytes.contains(needle)) {
                found << f.fileName();
            }
        }
    }
    return found;
}

// The password and the forms a login could carry it in.
QList<QByteArray> PasswordForms() {
    const QByteArray p = kPassword.toUtf8();
    // The plain password; its Base64 as used by AUTH LOGIN; Base64 of NUL, user, NUL, password as
    // used by AUTH PLAIN; and its percent-encoded form.
    return {p, p.toBase64(), ('\0' + kUser.toUtf8() + '\0' + p).toBase64(),
            QUrl::toPercentEncoding(kPassword)};
}

class MailBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(certificate.Made());
        League league(ts.session());
        ASSERT_TRUE(OpenFreshLeague(ts, league));
        SetTeam(league, 1, QStringLiteral("Gridiron Gürus"),
                QStringLiteral("a@owners.test;b@owners.test"), true);
        SetTeam(league, 2, QStringLiteral("Blitz\r\nBcc: evil@x.test"),
                QStringLiteral("c@owners.test"), false);
        league.CloseTeamFile();
        ASSERT_TRUE(EnsureSettingsFile(ts.session()));
        ReadIni(ts.session());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Korvella")));
        // A small PDF-like file with non-ASCII bytes, so the attachment can be compared byte for
        // byte after zipping.
        WriteBytes(files.filePath(QStringLiteral("Standings.pdf")), "%PDF-1.4\n\x01\x02\xff");
        // The lines holding only a dot or starting with one must arrive unchanged through SMTP's
        // dot handling.
        WriteBytes(files.filePath(QStringLiteral("body.txt")), "Hello owners,\n.\n.dot line\n");
    }

    static void SetTeam(League& league, int n, const QString& name, const QString& email,
                        bool selected) {
        TeamRecord team;
        ASSERT_TRUE(league.GetRecord(n, team));
        team.TeamName = name;
        team.SetEmail(email);
        // -1 is this record's true value for the selection flag.
        team.EmailSelected = selected ? -1 : 0;
        ASSERT_TRUE(league.PutRecord(n, team));
    }

    void UseServer(const SmtpTestServer& server, const QString& user, const QString& password) {
        auto& s = ts.session().Settings;
        s.EmailMethod = 1;
        s.FromEmail = QStringLiteral("commish@league.test");
        s.FromDisplayName = QStringLiteral("Zoë the Commish");
        s.MailServer = server.Address();
        s.MailUser = user;
        ASSERT_TRUE(WriteIni(ts.session()));
        // The password goes to the secret store under the temporary home, never into the settings
        // written just above.
        FileSecretStore secrets(home.filePath(QStringLiteral("Korvella/secrets")));
        ASSERT_TRUE(secrets.Write(QString::fromLatin1(kMailPasswordKey), password));
    }

    BatchRun Mail(const QStringList& more) {
        // Each call starts a separate kvlbatch process on the session's folder and the temporary
        // home, with the mail command and league prepended to the given arguments.
        return RunKvlbatch(QStringLiteral(KVLBATCH_PATH), ts.Folder(), home.path(),
                           QStringList{QStringLiteral("mail"), QStringLiteral("--league"),
                                       QStringLiteral("DATA001")} +
                               more);
    }

    TestSession ts;
    QTemporaryDir home;
    QTemporaryDir files;
    TestCertificate certificate;
};

TEST_F(MailBatchTest, PreselectedOwnersGetTheMessageThroughAPlainServer) {
    SmtpTestServer server(Mode::Plain);
    ASSERT_GT(server.Port(), 0) << server.Log().toStdString();
    // An empty user and password, so no login is attempted on the plain server.
    UseServer(server, {}, {});
    const BatchRun run =
        Mail({QStringLiteral("--subject"), QStringLiteral("Week 3"), QStringLiteral("--body-file"),
              files.filePath(QStringLiteral("body.txt")), QStringLiteral("--preselected")});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString() << server.Log().toStdString();
    const QJsonArray recipients = run.Json.toObject()[QStringLiteral("recipients")].toArray();
    // Only team 1 is preselected, and its two addresses separated by the semicolon become two
    // recipients sharing its team name.
    ASSERT_EQ(recipients.size(), 2);
    EXPECT_EQ(recipients[1].toObject()[QStringLiteral("address")].toString(),
              QStringLiteral("b@owners.test"));
    EXPECT_EQ(recipients[1].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("Gridiron Gürus"));
    // Both recipients go in one message with two RCPT commands, not one message each.
    ASSERT_EQ(server.Count(), 1);
    const QJsonObject got = server.Message(1);
    EXPECT_EQ(got[QStringLiteral("rcpt")].toArray(),
              (QJsonArray{QStringLiteral("a@owners.test"), QStringLiteral("b@owners.test")}));
    const QJsonObject m = got[QStringLiteral("message")].toObject();
    EXPECT_EQ(m[QStringLiteral("body")].toString(),
              QStringLiteral("Hello owners,\n.\n.dot line\n"));
    EXPECT_EQ(m[QStringLiteral("from")].toArray()[0].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("Zoë the Commish"));
}

TEST_F(MailBatchTest, StartTlsLoginSendsTheZipAndTheWrongPasswordGetsTheServersReason) {
    SmtpTestServer server(Mode::StartTls, kUser, kPassword, &certificate);
    ASSERT_GT(server.Port(), 0) << server.Log().toStdString();
    // The test certificate must be trusted before the STARTTLS handshake, or the send fails.
    certificate.Trust(true);
    UseServer(server, kUser, kPassword);
    const QString pdf = files.filePath(QStringLiteral("Standings.pdf"));
    const QString body = files.filePath(QStringLiteral("body.txt"));
    // The subject and team 2's name both carry a line break with a Bcc line. Both arrive with the
    // CR and LF each turned into a space, so no extra header is made.
    const BatchRun run =
        Mail({QStringLiteral("--subject"), QStringLiteral("Week 3\r\nBcc: evil@x.test"),
              QStringLiteral("--attach"), pdf, QStringLiteral("--attach"), body,
              QStringLiteral("--teams"), QStringLiteral("1,2"), QStringLiteral("--zip")});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString() << server.Log().toStdString();
    // With --zip the two files are sent as one ZIP named after the first attachment and placed
    // beside it.
    EXPECT_EQ(run.Json.toObject()[QStringLiteral("attachments")].toArray(),
              QJsonArray{files.filePath(QStringLiteral("Standings.zip"))});
    // Teams 1 and 2 give three recipients: team 1's two addresses and team 2's one.
    EXPECT_EQ(run.Json.toObject()[QStringLiteral("recipients")].toArray().size(), 3);
    ASSERT_EQ(server.Count(), 1);
    const QJsonObject got = server.Message(1);
    EXPECT_TRUE(got[QStringLiteral("tls")].toBool());
    EXPECT_EQ(got[QStringLiteral("login")].toString(), kUser);
    EXPECT_EQ(got[QStringLiteral("rcpt")].toArray().size(), 3);
    const QJsonObject m = got[QStringLiteral("message")].toObject();
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Week 3  Bcc: evil@x.test"));
    EXPECT_EQ(m[QStringLiteral("to")].toArray()[2].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("Blitz  Bcc: evil@x.test"));
    const QJsonArray attachments = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject zip = attachments[0].toObject()[QStringLiteral("zip")].toObject();
    ASSERT_EQ(zip.keys(),
              (QStringList{QStringLiteral("Standings.pdf"), QStringLiteral("body.txt")}));
    QFile original(pdf);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The ZIP's entry decodes to exactly the original bytes.
    EXPECT_EQ(QByteArray::fromBase64(zip[QStringLiteral("Standings.pdf")].toString().toLatin1()),
              original.readAll());

    // A ZIP already beside the files named is never deleted to make room.
    const QString zipPath = files.filePath(QStringLiteral("Standings.zip"));
    const qint64 zipSize = QFileInfo(zipPath).size();
    const BatchRun again = Mail({QStringLiteral("--subject"), QStringLiteral("Again"),
                                 QStringLiteral("--attach"), pdf, QStringLiteral("--zip")});
    // The run fails before sending, so the server count stays 1 and the earlier ZIP keeps its
    // size.
    EXPECT_EQ(again.Exit, 1);
    EXPECT_TRUE(again.Err.contains(zipPath + QStringLiteral(" already exists")))
        << again.Err.toStdString();
    EXPECT_EQ(QFileInfo(zipPath).size(), zipSize);
    EXPECT_EQ(server.Count(), 1);

    UseServer(server, kUser, QStringLiteral("not-the-password"));
    const BatchRun refused = Mail({QStringLiteral("--subject"), QStringLiteral("Again"),
                                   QStringLiteral("--body-file"), body});
    EXPECT_EQ(refused.Exit, 1);
    EXPECT_TRUE(
        refused.Err.contains(QStringLiteral("Error attempting to send email. Error description: ")))
        << refused.Err.toStdString();
    // The SMTP reply code from the server's login refusal must appear in the error text.
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("535"))) << refused.Err.toStdString();
    EXPECT_EQ(server.Count(), 1);
}

// The password planted in the secret store shows nowhere but there: not in
// the settings, the league's files, Error.log, the output, the messages or
// the mail, whether the send works, is refused, or cannot start TLS.
TEST_F(MailBatchTest, ThePasswordAppearsNowhereButTheSecretStore) {
    QString everything;
    {
        SmtpTestServer server(Mode::StartTls, kUser, kPassword, &certificate);
        ASSERT_GT(server.Port(), 0);
        certificate.Trust(true);
        UseServer(server, kUser, kPassword);
        const BatchRun sent =
            Mail({QStringLiteral("--subject"), QStringLiteral("S"), QStringLiteral("--body-file"),
                  files.filePath(QStringLiteral("body.txt"))});
        ASSERT_EQ(sent.Exit, 0) << sent.Err.toStdString();
        everything += sent.Err + QString::fromUtf8(QJsonDocument(sent.Json.toObject()).toJson());
        QFile raw(server.RawPath(1));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        everything += QString::fromLatin1(raw.readAll());
        // Once the certificate is untrusted, the same send must fail, and its error text is
        // collected too.
        certificate.Trust(false);
        const BatchRun untrusted =
            Mail({QStringLiteral("--subject"), QStringLiteral("S"), QStringLiteral("--body-file"),
                  files.filePath(QStringLiteral("body.txt"))});
        EXPECT_EQ(untrusted.Exit, 1);
        everything += untrusted.Err;
    }
    // A server offering no STARTTLS: the tool must refuse to log in, so nothing is sent and the
    // error names STARTTLS.
    SmtpTestServer plain(Mode::Plain, kUser, kPassword);
    ASSERT_GT(plain.Port(), 0);
    UseServer(plain, kUser, kPassword);
    const BatchRun clear =
        Mail({QStringLiteral("--subject"), QStringLiteral("S"), QStringLiteral("--body-file"),
              files.filePath(QStringLiteral("body.txt"))});
    EXPECT_EQ(clear.Exit, 1);
    EXPECT_TRUE(clear.Err.contains(QStringLiteral("STARTTLS"))) << clear.Err.toStdString();
    EXPECT_EQ(plain.Count(), 0);
    everything += clear.Err + plain.Log();

    for (const QByteArray& form : PasswordForms()) {
        EXPECT_FALSE(everything.toUtf8().contains(form)) << form.toStdString();
    }
    // No form of the password may be in any file under the league folder.
    EXPECT_TRUE(FilesHolding(ts.Folder(), PasswordForms()).isEmpty())
        << FilesHolding(ts.Folder(), PasswordForms()).join(u' ').toStdString();
    // Exactly one file under the home holds the plain password, and that file is the secret store.
    EXPECT_EQ(FilesHolding(home.path(), {kPassword.toUtf8()}).size(), 1);
}

} // namespace
} // namespace kvl::test
