#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kvl::test {

// A certificate for 127.0.0.1 made by openssl for one test, trusted through
// the mail client's CA variable while the object lives.
class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    bool Made() const { return made_; }
    QString Certificate() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    QString Key() const { return dir_.filePath(QStringLiteral("key.pem")); }
    // Sets or clears KVL_TEST_CA_FILE for this process and its children.
    void Trust(bool trusted) const;

private:
    QTemporaryDir dir_;
    bool made_ = false;
};

// Debian's aiosmtpd on loopback (tests/platform/mail/smtp_server.py),
// keeping every message it takes in a temporary spool.
class SmtpTestServer {
public:
    enum class Mode { Plain, StartTls, Smtps };
    SmtpTestServer(Mode mode, const QString& user = {}, const QString& password = {},
                   const TestCertificate* certificate = nullptr);
    ~SmtpTestServer();

    int Port() const { return port_; }
    // The settings' form of the server ("smtp://127.0.0.1:n", "smtps://...").
    QString Address() const;
    // How many messages arrived.
    int Count() const;
    // Message n (from 1): the envelope as the server saw it ("from", "rcpt",
    // "tls", "login") and, under "message", the message as Python's email
    // package reads it (tests/platform/mail/read_mail.py).
    QJsonObject Message(int n) const;
    QString RawPath(int n) const;
    QString Log();

private:
    Mode mode_;
    QTemporaryDir spool_;
    QProcess process_;
    int port_ = 0;
    QString log_;
};

// The path of a file under tests/.
QString TestDataPath(const QString& relative);

} // namespace kvl::test
