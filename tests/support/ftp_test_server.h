#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kvl::test {

// pyftpdlib on loopback (tests/reports/web/ftp_server.py), serving a
// temporary folder to one user. With a certificate and its key it offers
// explicit TLS. Include from a test built with KVL_TEST_DATA.
class FtpTestServer {
public:
    FtpTestServer(const QString& user, const QString& password, const QStringList& tls = {}) {
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        // Not the test's own folder, which an earlier test may have removed.
        process_.setWorkingDirectory(root_.path());
        process_.setArguments(
            QStringList{QStringLiteral(KVL_TEST_DATA "/reports/web/ftp_server.py"), root_.path(),
                        user, password} +
            tls);
        process_.start();
        if (process_.waitForReadyRead(15000)) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                port_ = line.mid(5).toInt();
            }
        }
    }
    ~FtpTestServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    int Port() const { return port_; }
    QString Site() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString Root() const { return root_.path(); }
    // What the server has logged so far.
    QString Log() {
        while (process_.waitForReadyRead(300)) {
            log_ += QString::fromUtf8(process_.readAllStandardError());
        }
        log_ += QString::fromUtf8(process_.readAllStandardError());
        return log_;
    }

private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
    QString log_;
};

// A self-signed certificate for 127.0.0.1 and its key; false when openssl
// failed.
inline bool MakeLoopbackCertificate(const QString& cert, const QString& key) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

} // namespace kvl::test
