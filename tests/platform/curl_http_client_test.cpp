/*
 * Tests CurlHttpClient against a real server. LoopbackWebServer runs python3's http.server on a
 * free loopback port, serving a temporary folder. The tests fetch a small file, a missing file and
 * one larger than the client's body limit, then check that a non-HTTP scheme and a closed port
 * both fail.
 */
#include "platform/curl_http_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

namespace kvl {
namespace {

// A real web server on loopback serving one folder.
class LoopbackWebServer {
public:
    explicit LoopbackWebServer(const QString& folder) {
        // Channels are merged so the port announcement is read from whichever stream the server
        // writes it to.
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // Port 0 lets the system pick a free port, and -u unbuffers output so the announcement
        // arrives at once.
        server_.start(QStringLiteral("python3"),
                      {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                       QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                       QStringLiteral("--directory"), folder});
        static const QRegularExpression portLine(QStringLiteral(R"(port (\d+))"));
        QByteArray seen;
        // Reads until the port line appears; if a 10-second wait gets nothing, port_ stays 0 and
        // the test fails on it.
        while (port_ == 0 && server_.waitForReadyRead(10000)) {
            seen += server_.readAll();
            const auto match = portLine.match(QString::fromUtf8(seen));
            if (match.hasMatch()) {
                port_ = match.captured(1).toInt();
            }
        }
    }
    ~LoopbackWebServer() {
        // Kills and waits so the process ends before the temporary folder, declared earlier in the
        // test, is removed.
        server_.kill();
        server_.waitForFinished();
    }
    int Port() const { return port_; }
    QUrl Url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path));
    }

private:
    QProcess server_;
    int port_ = 0;
};

TEST(CurlHttpClient, FetchesFromARealServer) {
    QTemporaryDir site;
    QFile version(site.filePath(QStringLiteral("version.dat")));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("1.00.0005 1234567");
    version.close();
    QFile big(site.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(200 * 1024, 'x'));
    big.close();

    LoopbackWebServer server(site.path());
    ASSERT_NE(server.Port(), 0) << "python3's http.server did not start";

    // The 100 KiB second argument is below the 200 KiB big.bin.
    CurlHttpClient http(10, 100 * 1024);
    const HttpResponse ok = http.Get(server.Url(QStringLiteral("version.dat")));
    EXPECT_TRUE(ok.Ok) << ok.Error.toStdString();
    EXPECT_EQ(ok.Status, 200);
    EXPECT_EQ(ok.Body, QByteArray("1.00.0005 1234567"));

    const HttpResponse missing = http.Get(server.Url(QStringLiteral("nothing.dat")));
    // A 404 is still Ok: Ok reports that the transfer worked, and Status carries the HTTP result.
    EXPECT_TRUE(missing.Ok);
    EXPECT_EQ(missing.Status, 404);

    const HttpResponse tooBig = http.Get(server.Url(QStringLiteral("big.bin")));
    EXPECT_FALSE(tooBig.Ok);
    // An over-limit body is discarded, not cut short.
    EXPECT_TRUE(tooBig.Body.isEmpty());
}

TEST(CurlHttpClient, RefusesOtherSchemesAndReportsAClosedPort) {
    CurlHttpClient http(5);
    const HttpResponse file = http.Get(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(file.Ok);
    EXPECT_TRUE(file.Body.isEmpty());

    // A port nobody listens on: found by opening and closing one.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const HttpResponse refused =
        http.Get(QUrl(QStringLiteral("http://127.0.0.1:%1/version.dat").arg(port)));
    EXPECT_FALSE(refused.Ok);
    EXPECT_FALSE(refused.Error.isEmpty());
}

} // namespace
} // namespace kvl
