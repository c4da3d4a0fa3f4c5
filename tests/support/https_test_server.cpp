/*
 * Uses openssl to build a throwaway certificate authority and server certificates in temporary
 * folders, and runs a Python HTTPS server whose behaviour the test steers through files. The
 * server prints its port as a "PORT n" line on stdout; per-path rules reach it as control.json in
 * state_, and every request comes back as a JSON line in requests.log. A test makes the authority,
 * issues a certificate for the host names it needs, starts the server with that certificate and
 * key, sets rules, and reads Requests to see what the client sent.
 */
#include "support/https_test_server.h"

#include "support/smtp_test_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

namespace kvl::test {
namespace {

// Stderr is passed through for diagnosis and stdout thrown away; the result is true only for a
// normal exit with code 0 within 60 s.
bool RunOpenssl(const QStringList& arguments) {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openssl.setStandardOutputFile(QProcess::nullDevice());
    openssl.start(QStringLiteral("openssl"), arguments);
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

// A P-256 elliptic-curve key written without a passphrase (-nodes), so later openssl calls can
// read it unattended.
QStringList EcKey() {
    return {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
}

} // namespace

// Self-signs a root valid for two days and marked as a CA that may sign certificates; its key
// stays as ca.key in dir_, and made_ records whether openssl succeeded.
TestAuthority::TestAuthority() {
    made_ = RunOpenssl(
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")}
        << EcKey()
        << QStringList{
               QStringLiteral("-keyout"), dir_.filePath(QStringLiteral("ca.key")),
               QStringLiteral("-out"), RootFile(), QStringLiteral("-days"), QStringLiteral("2"),
               QStringLiteral("-subj"), QStringLiteral("/CN=Korvella Test Root"),
               QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
               QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

QString TestAuthority::CertificateFile(const QString& name) const {
    return dir_.filePath(name + QStringLiteral(".pem"));
}

QString TestAuthority::KeyFile(const QString& name) const {
    return dir_.filePath(name + QStringLiteral(".key"));
}

// The extension file sets the subject alternative names and marks the certificate for server use;
// the second openssl call reads it while signing.
bool TestAuthority::Issue(const QString& name, const QString& altNames) {
    const QString request = dir_.filePath(name + QStringLiteral(".csr"));
    const QString extensions = dir_.filePath(name + QStringLiteral(".ext"));
    QFile ext(extensions);
    if (!ext.open(QIODevice::WriteOnly)) {
        return false;
    }
    ext.write(QStringLiteral("subjectAltName=%1\nextendedKeyUsage=serverAuth\n")
                  .arg(altNames)
                  .toLatin1());
    ext.close();
    // Makes a key and signing request, then signs the request with the root; && skips signing when
    // the request failed, and -CAcreateserial lets the first signing start a serial number file.
    return RunOpenssl(QStringList{QStringLiteral("req")}
                      << EcKey()
                      << QStringList{QStringLiteral("-keyout"), KeyFile(name),
                                     QStringLiteral("-out"), request, QStringLiteral("-subj"),
                                     QStringLiteral("/CN=") + name}) &&
           RunOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                       request, QStringLiteral("-CA"), RootFile(), QStringLiteral("-CAkey"),
                       dir_.filePath(QStringLiteral("ca.key")), QStringLiteral("-CAcreateserial"),
                       QStringLiteral("-out"), CertificateFile(name), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-extfile"), extensions});
}

HttpsTestServer::HttpsTestServer(const QString& root, const QString& certificate,
                                 const QString& key, const QString& user, const QString& password) {
    // Writes an empty rule set to control.json before the server starts, so the file exists from
    // the first request.
    ClearRules();
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments({TestDataPath(QStringLiteral("support/https_server.py")), root,
                           certificate, key, user, password,
                           state_.filePath(QStringLiteral("requests.log")),
                           state_.filePath(QStringLiteral("control.json"))});
    // Stderr is forwarded, so stdout carries only the server's own lines, among them the PORT
    // line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    process_.waitForStarted(20000);
    QElapsedTimer waited;
    waited.start();
    // Reads stdout line by line until a "PORT n" line gives the port, for at most 20 s and only
    // while the process runs; if that fails, port_ stays 0 and a warning is logged.
    while (port_ == 0 && waited.elapsed() < 20000 && process_.state() == QProcess::Running) {
        if (!process_.canReadLine()) {
            process_.waitForReadyRead(500);
            continue;
        }
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            port_ = line.mid(5).toInt();
        }
    }
    if (port_ == 0) {
        qWarning("https test server: %s (exit %d)", qPrintable(process_.errorString()),
                 process_.exitCode());
    }
}

HttpsTestServer::~HttpsTestServer() {
    process_.kill();
    process_.waitForFinished(5000);
}

QString HttpsTestServer::Base(const QString& host) const {
    return QStringLiteral("https://%1:%2/").arg(host).arg(port_);
}

void HttpsTestServer::SetRule(const QString& path, const QJsonObject& rule) {
    // Every call rewrites the whole of control.json from rules_, so rules for different paths add
    // up and a new rule for the same path replaces the old one.
    rules_.insert(path, rule);
    QFile control(state_.filePath(QStringLiteral("control.json")));
    if (control.open(QIODevice::WriteOnly)) {
        control.write(QJsonDocument(rules_).toJson());
    }
}

void HttpsTestServer::Answer(const QString& path, int status, int times) {
    QJsonObject rule{{QStringLiteral("status"), status}};
    // A negative count leaves out "times", so the rule carries no count.
    if (times >= 0) {
        rule.insert(QStringLiteral("times"), times);
    }
    SetRule(path, rule);
}

void HttpsTestServer::Stall(const QString& path) {
    SetRule(path, {{QStringLiteral("stall"), true}});
}

void HttpsTestServer::Cut(const QString& path) {
    SetRule(path, {{QStringLiteral("truncate"), true}});
}

void HttpsTestServer::Redirect(const QString& path, const QString& to) {
    SetRule(path, {{QStringLiteral("redirect"), to}});
}

void HttpsTestServer::ClearRules() {
    // Rules are cleared both in rules_ and in the file, so the next SetRule does not bring back
    // old paths.
    rules_ = {};
    QFile control(state_.filePath(QStringLiteral("control.json")));
    if (control.open(QIODevice::WriteOnly)) {
        control.write("{}");
    }
}

QJsonArray HttpsTestServer::Requests() const {
    QJsonArray requests;
    QFile log(state_.filePath(QStringLiteral("requests.log")));
    // A missing log, as before the first request, gives an empty array.
    if (!log.open(QIODevice::ReadOnly)) {
        return requests;
    }
    while (!log.atEnd()) {
        const QByteArray line = log.readLine().trimmed();
        if (!line.isEmpty()) {
            // Each non-empty line is parsed on its own; a line that is not a JSON object adds an
            // empty object.
            requests.append(QJsonDocument::fromJson(line).object());
        }
    }
    return requests;
}

} // namespace kvl::test
