/*
 * Tests the mail path: IsPlainMailAddress's address rule, BuildMimeMessage's header output, and
 * CurlSmtpClient sending through SmtpTestServer in plain, STARTTLS and implicit-TLS modes. Message
 * builds one mail with non-ASCII and quoted display names, a comma in a name, a Bcc recipient, a
 * subject holding CR LF and an injected header, and a body with dot-led lines. The server parses
 * what it receives and reports it as JSON for the checks, and a FixedClock supplies the send time
 * so the Date header can be checked.
 */
#include "platform/curl_smtp_client.h"
#include "platform/mime_message.h"
#include "support/smtp_test_server.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

using Mode = SmtpTestServer::Mode;

const QString kUser = QStringLiteral("commish");
const QString kPassword = QStringLiteral("Sm7p-Pa55!word");

// 1280 bytes holding every byte value five times, ending with the SMTP end-of-data sequence and a
// dot-led line, so the attachment arrives unchanged only if it is fully encoded.
QByteArray AllBytes() {
    QByteArray b;
    for (int i = 0; i < 256 * 5; ++i) {
        b.append(char(i % 256));
    }
    return b + "\r\n.\r\n.end\r\n";
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QDateTime SentAt() {
    // A fixed instant at offset -5 hours, the same one the Date header checks expect.
    return QDateTime(QDate(2022, 9, 11), QTime(13, 0, 5), QTimeZone(-5 * 3600));
}

MailMessage Message(const QStringList& attachments = {}) {
    MailMessage m;
    m.From = {QStringLiteral("commish@league.test"), QStringLiteral("Zoë \"The Boss\" Ng")};
    m.To = {{QStringLiteral("a@owners.test"), QStringLiteral("Gridiron Gürus")},
            {QStringLiteral("b@owners.test"), QStringLiteral("Team, with \"quotes\"")}};
    m.Bcc = {{QStringLiteral("hidden@owners.test"), QStringLiteral("Hidden")}};
    // The CR LF tries to start a Bcc header, and the length forces more than one encoded word.
    m.Subject = QStringLiteral("Week 3\r\nBcc: evil@x.test — Standings für alle, a subject "
                               "long enough to need more than one encoded word in its header");
    // The dot-led lines test dot-stuffing; the 120-character line and the trailing spaces must
    // also come through unchanged.
    m.Body = QStringLiteral("Hello owners,\n.\n.starts with a dot\n..two dots\nÜmlaut line\n") +
             QString(120, u'x') + QStringLiteral("\nend = done  \n");
    m.Attachments = attachments;
    return m;
}

// Returns the named address list from the server's parsed headers, or an empty array when it is
// absent.
QJsonArray Recipients(const QJsonObject& message, const char* field) {
    return message.value(QStringLiteral("message"))
        .toObject()
        .value(QLatin1String(field))
        .toArray();
}

TEST(MailAddress, OnlyOnePlainAddressPasses) {
    // Only a single bare address passes: no display name, angle brackets, lists, line breaks,
    // quotes, IP literals, empty labels or whitespace.
    for (const char* good : {"a@b.test", "first.last+tag@sub.example.org", "x_y-z@c.d"}) {
        EXPECT_TRUE(IsPlainMailAddress(QString::fromLatin1(good))) << good;
    }
    for (const char* bad :
         {"", "a", "@b.test", "a@", "a@@b.test", "a@b@c.test", "a b@c.test",
          "a@b.test\r\nRCPT TO:<x@y>", "a@b.test\n", "<a@b.test>", "Name <a@b.test>",
          "a@b.test, c@d.test", "a@b.test;c@d.test", "a@b.test>", "\"a\"@b.test", "a@[127.0.0.1]",
          "a@.b.test", "a@b..test", "a\t@b.test"}) {
        EXPECT_FALSE(IsPlainMailAddress(QString::fromLatin1(bad))) << bad;
    }
    // A non-ASCII local part is also refused.
    EXPECT_FALSE(IsPlainMailAddress(QStringLiteral("jürgen@b.test")));
}

TEST(MimeMessage, HeadersStayOneLineEachAndHoldTheClockDate) {
    MailMessage m = Message();
    m.Subject = QStringLiteral("Short\r\nBcc: evil@x.test");
    // A fixed date, message id and boundary make the output reproducible.
    const MimeOptions options{SentAt(), QStringLiteral("id1@league.test"), "=_b"};
    QString error;
    const std::optional<QByteArray> bytes = BuildMimeMessage(m, options, &error);
    ASSERT_TRUE(bytes.has_value()) << error.toStdString();
    // The headers end at the first blank line, and +2 keeps the last header's CR LF.
    const QByteArray headers = bytes->left(bytes->indexOf("\r\n\r\n") + 2);
    SCOPED_TRACE(headers.toStdString());
    // CR LF in the subject becomes two spaces, so the injected Bcc stays inside the Subject text.
    EXPECT_TRUE(headers.contains("Subject: Short  Bcc: evil@x.test\r\n")) << headers.data();
    EXPECT_FALSE(headers.contains("\r\nBcc:"));
    EXPECT_TRUE(headers.contains("Date: Sun, 11 Sep 2022 13:00:05 -0500\r\n"));
    EXPECT_TRUE(headers.contains("Message-ID: <id1@league.test>\r\n"));
    // Bcc recipients appear nowhere in the message bytes.
    EXPECT_FALSE(bytes->contains("hidden@owners.test"));

    // A hostile address in either the sender or a recipient makes the build fail with an error.
    for (const bool sender : {true, false}) {
        MailMessage bad = Message();
        MailAddress& hostile = sender ? bad.From : bad.To[1];
        hostile.Address = QStringLiteral("x@y.test>\r\nRCPT TO:<z@w.test");
        EXPECT_FALSE(BuildMimeMessage(bad, options, &error).has_value());
        EXPECT_TRUE(error.contains(QStringLiteral("not one plain mail address")))
            << error.toStdString();
    }
}

class SmtpClientTest : public ::testing::Test {
protected:
    FixedClock clock{SentAt()};
    QTemporaryDir files;
};

TEST_F(SmtpClientTest, PlainServerGetsEveryRecipientNameEncodingAndAttachmentIntact) {
    SmtpTestServer server(Mode::Plain);
    ASSERT_GT(server.Port(), 0) << server.Log().toStdString();
    const QByteArray binary = AllBytes();
    const QByteArray text = "Name,Points\r\nGürus,101\r\n";
    const QString a = WriteFile(files, QStringLiteral("standings.pdf"), binary);
    const QString b = WriteFile(files, QStringLiteral("Wöche 3 \"final\".csv"), text);

    CurlSmtpClient smtp(clock);
    const MailMessage sent = Message({a, b});
    const TransferResult result =
        smtp.Send(SmtpServer{QStringLiteral("127.0.0.1"), server.Port(), false, {}, {}}, sent);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString() << server.Log().toStdString();
    ASSERT_EQ(server.Count(), 1);
    const QJsonObject got = server.Message(1);
    EXPECT_EQ(got.value(QStringLiteral("readerErrors")).toString().toStdString(), "");
    EXPECT_EQ(got.value(QStringLiteral("from")).toString(), QStringLiteral("commish@league.test"));
    // The envelope gets the To recipients and then Bcc.
    EXPECT_EQ(got.value(QStringLiteral("rcpt")).toArray(),
              (QJsonArray{QStringLiteral("a@owners.test"), QStringLiteral("b@owners.test"),
                          QStringLiteral("hidden@owners.test")}));
    EXPECT_FALSE(got.value(QStringLiteral("tls")).toBool());
    const QJsonObject m = got.value(QStringLiteral("message")).toObject();
    EXPECT_EQ(m.value(QStringLiteral("defects")).toArray(), QJsonArray());
    EXPECT_FALSE(m.value(QStringLiteral("bare_lf")).toBool());
    // 998 characters is the RFC 5322 line length limit.
    EXPECT_LE(m.value(QStringLiteral("longest_line")).toInt(), 998);
    const QJsonArray from = Recipients(got, "from");
    ASSERT_EQ(from.size(), 1);
    EXPECT_EQ(from[0].toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Zoë \"The Boss\" Ng"));
    const QJsonArray to = Recipients(got, "to");
    ASSERT_EQ(to.size(), 2);
    EXPECT_EQ(to[0].toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Gridiron Gürus"));
    EXPECT_EQ(to[1].toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Team, with \"quotes\""));
    EXPECT_EQ(to[1].toObject().value(QStringLiteral("address")).toString(),
              QStringLiteral("b@owners.test"));
    EXPECT_FALSE(m.value(QStringLiteral("bcc_header")).toBool());
    QString subject = sent.Subject;
    // The expected subject is the original with CR LF turned into two spaces.
    subject.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), subject);
    EXPECT_EQ(m.value(QStringLiteral("date")).toString(),
              QStringLiteral("2022-09-11T13:00:05-05:00"));
    EXPECT_TRUE(
        m.value(QStringLiteral("message_id")).toString().endsWith(QStringLiteral("@league.test>")));
    EXPECT_EQ(m.value(QStringLiteral("body")).toString().toStdString(), sent.Body.toStdString());
    const QJsonArray attachments = m.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("filename")).toString(),
              QStringLiteral("standings.pdf"));
    EXPECT_EQ(QByteArray::fromBase64(
                  attachments[0].toObject().value(QStringLiteral("base64")).toString().toLatin1()),
              binary);
    EXPECT_EQ(attachments[1].toObject().value(QStringLiteral("filename")).toString(),
              QStringLiteral("Wöche 3 \"final\".csv"));
    EXPECT_EQ(QByteArray::fromBase64(
                  attachments[1].toObject().value(QStringLiteral("base64")).toString().toLatin1()),
              text);
}

TEST_F(SmtpClientTest, ALoginNeverGoesOutWithoutTls) {
    SmtpTestServer server(Mode::Plain, kUser, kPassword);
    ASSERT_GT(server.Port(), 0) << server.Log().toStdString();
    CurlSmtpClient smtp(clock);
    const TransferResult result = smtp.Send(
        SmtpServer{QStringLiteral("127.0.0.1"), server.Port(), false, kUser, kPassword}, Message());
    EXPECT_FALSE(result.Ok);
    // With credentials but no TLS the client stops before logging in: the error names STARTTLS and
    // hides the password, the server stores nothing, and no 235 login-success reply was seen.
    EXPECT_TRUE(result.Error.contains(QStringLiteral("STARTTLS"))) << result.Error.toStdString();
    EXPECT_FALSE(result.Error.contains(kPassword));
    EXPECT_EQ(server.Count(), 0);
    EXPECT_FALSE(smtp.ServerReplies().join(u'\n').contains(QStringLiteral("235")));
}

// STARTTLS required, AUTH only after it; and TLS from the first byte.
TEST_F(SmtpClientTest, TlsServersTakeTheLoginOnlyWithATrustedCertificate) {
    TestCertificate certificate;
    ASSERT_TRUE(certificate.Made());
    for (const Mode mode : {Mode::StartTls, Mode::Smtps}) {
        SCOPED_TRACE(mode == Mode::StartTls ? "starttls" : "smtps");
        SmtpTestServer server(mode, kUser, kPassword, &certificate);
        ASSERT_GT(server.Port(), 0) << server.Log().toStdString();
        CurlSmtpClient smtp(clock);
        SmtpServer login{QStringLiteral("127.0.0.1"), server.Port(), mode == Mode::Smtps, kUser,
                         kPassword};

        // Without a trusted certificate the client refuses the connection before any login.
        certificate.Trust(false);
        const TransferResult untrusted = smtp.Send(login, Message());
        EXPECT_FALSE(untrusted.Ok);
        EXPECT_TRUE(untrusted.Error.contains(QStringLiteral("certificate")))
            << untrusted.Error.toStdString();
        EXPECT_EQ(server.Count(), 0);

        certificate.Trust(true);
        // A wrong password gets the server's 535 refusal, and nothing is stored.
        login.Password = QStringLiteral("wrong");
        const TransferResult refused = smtp.Send(login, Message());
        EXPECT_FALSE(refused.Ok);
        EXPECT_TRUE(refused.Error.contains(QStringLiteral("535"))) << refused.Error.toStdString();
        EXPECT_EQ(server.Count(), 0);

        login.Password = kPassword;
        const TransferResult sent = smtp.Send(login, Message());
        ASSERT_TRUE(sent.Ok) << sent.Error.toStdString() << server.Log().toStdString();
        ASSERT_EQ(server.Count(), 1);
        const QJsonObject got = server.Message(1);
        EXPECT_TRUE(got.value(QStringLiteral("tls")).toBool());
        EXPECT_EQ(got.value(QStringLiteral("login")).toString(), kUser);
        EXPECT_EQ(got.value(QStringLiteral("rcpt")).toArray().size(), 3);
        // The password appears in no recorded reply.
        for (const QString& reply : smtp.ServerReplies()) {
            EXPECT_FALSE(reply.contains(kPassword));
        }
    }
}

TEST_F(SmtpClientTest, ANotPlainAddressIsRefusedBeforeConnecting) {
    SmtpTestServer server(Mode::Plain);
    ASSERT_GT(server.Port(), 0);
    CurlSmtpClient smtp(clock);
    MailMessage m = Message();
    // A Bcc address holding CR LF and DATA is refused before any connection, so no server replies
    // are recorded.
    m.Bcc = {{QStringLiteral("x@y.test>\r\nDATA"), QStringLiteral("Evil")}};
    const TransferResult result =
        smtp.Send(SmtpServer{QStringLiteral("127.0.0.1"), server.Port(), false, {}, {}}, m);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(smtp.ServerReplies().isEmpty());
    EXPECT_EQ(server.Count(), 0);
}

} // namespace
} // namespace kvl::test
