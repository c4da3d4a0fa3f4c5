#include "support/smtp_test_server.h"

#include "platform/curl_smtp_client.h"

#include <QFile>
#include <QJsonDocument>

namespace kvl::test {

QString TestDataPath(const QString& relative) {
    return QStringLiteral(KVL_SUPPORT_DATA "/") + relative;
}

TestCertificate::TestCertificate() {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   Key(), QStringLiteral("-out"), Certificate(), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // Made is true only when openssl ended normally with code 0 within 60 seconds. A timeout or a
    // crash leaves it false.
    made_ = openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
            openssl.exitCode() == 0;
}

TestCertificate::~TestCertificate() {
    // Clears the variable so that later code in this process no longer points at a certificate in
    // the folder being deleted.
    Trust(false);
}

void TestCertificate::Trust(bool trusted) const {
    if (trusted) {
        qputenv(kMailCaFileVariable, Certificate().toLocal8Bit());
    } else {
        qunsetenv(kMailCaFileVariable);
    }
}

SmtpTestServer::SmtpTestServer(Mode mode, const QString& user, const QString& password,
                               const TestCertificate* certificate)
    : mode_(mode) {
    // Indexed by the enum's value, so the order must stay Plain, StartTls, Smtps.
    const char* modes[] = {"plain", "starttls", "smtps"};
    QStringList arguments{TestDataPath(QStringLiteral("platform/mail/smtp_server.py")),
                          spool_.path(), QString::fromLatin1(modes[int(mode)])};
    // An empty user passes "-" for both the user and the password, whatever the password holds.
    arguments << (user.isEmpty() ? QStringLiteral("-") : user)
              << (user.isEmpty() ? QStringLiteral("-") : password);
    if (certificate) {
        arguments << certificate->Certificate() << certificate->Key();
    }
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments(arguments);
    process_.start();
    // The first output line is expected as "PORT n". If no output comes within 20 seconds, or the
    // line has another form, port_ stays 0.
    if (process_.waitForReadyRead(20000)) {
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            port_ = line.mid(5).toInt();
        }
    }
}

SmtpTestServer::~SmtpTestServer() {
    process_.kill();
    process_.waitForFinished(5000);
}

QString SmtpTestServer::Address() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(mode_ == Mode::Smtps ? QStringLiteral("smtps") : QStringLiteral("smtp"))
        .arg(port_);
}

int SmtpTestServer::Count() const {
    int n = 0;
    // Counts 1.json, 2.json and so on up to the first gap, so a missing envelope stops the count
    // even when later ones exist.
    while (QFile::exists(spool_.filePath(QStringLiteral("%1.json").arg(n + 1)))) {
        ++n;
    }
    return n;
}

QString SmtpTestServer::RawPath(int n) const {
    return spool_.filePath(QStringLiteral("%1.eml").arg(n));
}

QJsonObject SmtpTestServer::Message(int n) const {
    QFile envelope(spool_.filePath(QStringLiteral("%1.json").arg(n)));
    if (!envelope.open(QIODevice::ReadOnly)) {
        return {};
    }
    QJsonObject out = QJsonDocument::fromJson(envelope.readAll()).object();
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {TestDataPath(QStringLiteral("platform/mail/read_mail.py")), RawPath(n)});
    // The parsed stdout of the reader goes under "message" and its stderr text goes under
    // "readerErrors". If the reader fails, "message" is an empty object.
    reader.waitForFinished(30000);
    out.insert(QStringLiteral("message"),
               QJsonDocument::fromJson(reader.readAllStandardOutput()).object());
    out.insert(QStringLiteral("readerErrors"), QString::fromUtf8(reader.readAllStandardError()));
    return out;
}

QString SmtpTestServer::Log() {
    // Waits up to 200 ms for output, then appends what stderr holds. The text builds up in log_
    // across calls because each read drains the process buffer.
    process_.waitForReadyRead(200);
    log_ += QString::fromUtf8(process_.readAllStandardError());
    return log_;
}

} // namespace kvl::test
