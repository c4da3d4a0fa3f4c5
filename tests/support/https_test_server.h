#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kvl::test {

// A certificate authority and the certificates it signs, made with openssl
// for one test.
class TestAuthority {
public:
    TestAuthority();
    bool Made() const { return made_; }
    QString RootFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    // A certificate and key for the names given ("IP:127.0.0.1,DNS:localhost").
    // False when openssl failed.
    bool Issue(const QString& name, const QString& altNames);
    QString CertificateFile(const QString& name) const;
    QString KeyFile(const QString& name) const;

private:
    QTemporaryDir dir_;
    bool made_ = false;
};

// Python's http.server wrapped in TLS on loopback (support/https_server.py),
// serving a folder, asking for Basic auth under /KVLStats/ and logging every
// request. Behaviour per path is set with Answer/Stall/Cut/Redirect.
class HttpsTestServer {
public:
    HttpsTestServer(const QString& root, const QString& certificate, const QString& key,
                    const QString& user, const QString& password);
    ~HttpsTestServer();

    int Port() const { return port_; }
    QString Base(const QString& host = QStringLiteral("127.0.0.1")) const;

    void Answer(const QString& path, int status, int times = -1);
    void Stall(const QString& path);
    void Cut(const QString& path);
    void Redirect(const QString& path, const QString& to);
    void ClearRules();

    // One object per request: path, host, auth.
    QJsonArray Requests() const;

private:
    void SetRule(const QString& path, const QJsonObject& rule);
    QTemporaryDir state_;
    QProcess process_;
    QJsonObject rules_;
    int port_ = 0;
};

} // namespace kvl::test
