/*
 * Tests the FTP upload path against a local test FTP server, with each test reading the server's
 * copy straight from its root folder on disk. Files are written to a temporary html folder, sent
 * through a CurlFtpClient with UploadFiles, then compared byte for byte with that copy. Upload
 * records kept in the local league folder are read back with ReadUploadRecords, and ChangedFiles
 * uses them to show which files still count as unsent. Most tests follow the same order: Connect,
 * then ChangeFolder, then upload. Other tests cover the on-screen failure texts, TLS with
 * certificate trust, the record line format, and the kvlbatch command that takes the password from
 * a file secret store.
 */
#include "reports/ftp_upload.h"

#include "league/league.h"
#include "platform/curl_ftp_client.h"
#include "platform/secret_store.h"
#include "support/batch_process.h"
#include "support/ftp_test_server.h"
#include "support/league_fixture.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <algorithm>

namespace kvl::test {
namespace {

// Every test server is started with this user and password, and several tests check that the
// password never appears in an error, the server log or the batch stderr.
const QString kUser = QStringLiteral("owner");
const QString kPassword = QStringLiteral("s3cret-Pa55");

// Returns an empty array when the file can't be opened, so a remote file that never arrived
// compares unequal to any non-empty local file.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT here returns only from this helper, but the test is still marked failed.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class FtpServer : public FtpTestServer {
public:
    // The optional list holds certificate and key file paths; the TLS test passes {cert, key}, and
    // every other test runs a plain server.
    explicit FtpServer(const QStringList& tls = {}) : FtpTestServer(kUser, kPassword, tls) {}
};

class FtpUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A port of 0 means the server did not start. site/web is the upload target the tests
        // change into, league receives the upload records, and html holds the files to send.
        ASSERT_GT(server.Port(), 0);
        ASSERT_TRUE(QDir(server.Root()).mkpath(QStringLiteral("site/web")));
        ASSERT_TRUE(QDir(local.path()).mkpath(QStringLiteral("league")));
        ASSERT_TRUE(QDir(local.path()).mkpath(QStringLiteral("html")));
    }

    // Passive mode is the default; the first test also runs the whole upload with false.
    FtpLogin Login(bool passive = true) const {
        FtpLogin login;
        login.Site = server.Site();
        login.User = kUser;
        login.Password = kPassword;
        login.Passive = passive;
        return login;
    }

    // These local html paths are what UploadFiles is given and what ChangedFiles reports back.
    QString Local(const QString& name) const {
        return local.filePath(QStringLiteral("html/") + name);
    }
    QString LeagueDir() const { return local.filePath(QStringLiteral("league")); }
    // Points at the file on the server's disk under its root, so checking it does not go through
    // FTP.
    QString Remote(const QString& name) const {
        return server.Root() + QStringLiteral("/site/web/") + name;
    }

    FtpServer server;
    QTemporaryDir local;
};

// Each byte value appears 8 times (2048 bytes), followed by CRLF text, so any byte or line end
// changed in a binary transfer breaks equality.
QByteArray AllBytes() {
    QByteArray b;
    for (int i = 0; i < 256 * 8; ++i) {
        b.append(char(i % 256));
    }
    return b + "\r\nline\r\n";
}

TEST_F(FtpUploadTest, ManyFilesGoUpByteForByteOnOneLoginInEitherMode) {
    // Both modes run in one test on fresh client objects; the same local files are rewritten and
    // sent again in the second pass.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        QStringList files;
        for (int i = 1; i <= 4; ++i) {
            // The names contain spaces and an ampersand, and each file gets its index appended so
            // no two files have the same content.
            const QString name = QStringLiteral("001-team0%1 & more.html").arg(i);
            WriteBytes(Local(name), AllBytes() + QByteArray::number(i));
            files << Local(name);
        }
        CurlFtpClient ftp;
        const FtpResult connected = ftp.Connect(Login(passive));
        ASSERT_TRUE(connected.Ok) << connected.Error.toStdString();
        EXPECT_FALSE(ftp.Encrypted());
        ASSERT_TRUE(ftp.ChangeFolder(QStringLiteral("site/web")).Ok);
        // false selects binary transfer, so the remote bytes must equal the local bytes exactly.
        const UploadRun run = UploadFiles(ftp, LeagueDir(), files, false);
        EXPECT_TRUE(run.Ok);
        for (const QString& f : files) {
            EXPECT_EQ(ReadBytes(Remote(QFileInfo(f).fileName())), ReadBytes(f));
        }
        QList<FtpEntry> entries;
        // The listing must hold exactly one entry, web, flagged as a folder.
        ASSERT_TRUE(ftp.List(QStringLiteral("site"), entries).Ok);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].Name, QStringLiteral("web"));
        EXPECT_TRUE(entries[0].Folder);
        ftp.Close();
        // After a fully successful run, every html file has a record, so none is reported as
        // changed.
        EXPECT_TRUE(
            ChangedFiles(local.filePath(QStringLiteral("html")), ReadUploadRecords(LeagueDir()))
                .isEmpty());
    }
    // Two sessions, one login each.
    EXPECT_EQ(server.Log().count(QStringLiteral("USER '") + kUser + QStringLiteral("' logged in")),
              2)
        << server.Log().toStdString();
}

TEST_F(FtpUploadTest, TextModeTurnsLineEndsIntoTheServers) {
    WriteBytes(Local(QStringLiteral("notes.txt")), "one\r\ntwo\r\n");
    CurlFtpClient ftp;
    ASSERT_TRUE(ftp.Connect(Login()).Ok);
    ASSERT_TRUE(ftp.ChangeFolder(QStringLiteral("site/web")).Ok);
    // true selects text mode; the CRLF line ends sent from here are stored on this server as LF.
    const UploadRun run = UploadFiles(ftp, LeagueDir(), {Local(QStringLiteral("notes.txt"))}, true);
    EXPECT_TRUE(run.Ok) << run.Files.value(0).Error.toStdString() << server.Log().toStdString();
    EXPECT_EQ(ReadBytes(Remote(QStringLiteral("notes.txt"))), QByteArray("one\ntwo\n"));
}

// Each failure is passed through FtpFailureText together with the client's last reply to get the
// wording the screen shows.
TEST_F(FtpUploadTest, FailuresAreNamedAsTheScreenNamesThem) {
    FtpLogin wrong = Login();
    wrong.Password = QStringLiteral("not-it");
    CurlFtpClient ftp;
    const FtpResult refused = ftp.Connect(wrong);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(FtpFailureText(refused, ftp.LastReply()),
              QStringLiteral("Invalid user name / password!"));
    // A rejected login must not echo the wrong password in its error text.
    EXPECT_FALSE(refused.Error.contains(QStringLiteral("not-it")));

    QTcpServer closed; // a port nobody listens on once closed
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    // Closing the listener frees the port, so the connect attempt that follows is refused.
    closed.close();
    FtpLogin nobody = Login();
    nobody.Site = QStringLiteral("127.0.0.1:%1").arg(port);
    const FtpResult unavailable = ftp.Connect(nobody);
    EXPECT_EQ(FtpFailureText(unavailable, ftp.LastReply()),
              QStringLiteral("Invalid FTP site or site is unavailable!"));

    // The same client object connects again after two failed attempts.
    ASSERT_TRUE(ftp.Connect(Login()).Ok);
    const FtpResult missing = ftp.ChangeFolder(QStringLiteral("no-such-folder"));
    EXPECT_FALSE(missing.Ok);
    // A missing folder gives a text ending in a numeric code and the operation name.
    EXPECT_TRUE(FtpFailureText(missing, ftp.LastReply())
                    .endsWith(QStringLiteral(" 12003 Extd Err: FtpSetCurrentDirectory")))
        << FtpFailureText(missing, ftp.LastReply()).toStdString();
    // A path that climbs above the server root must be refused.
    EXPECT_FALSE(ftp.ChangeFolder(QStringLiteral("site/../..")).Ok);
    // The local file x was never written, so this Put must fail.
    EXPECT_FALSE(ftp.Put(Local(QStringLiteral("x")), QStringLiteral("a/b"), false).Ok);
    EXPECT_FALSE(server.Log().contains(kPassword));
}

TEST_F(FtpUploadTest, AFileCutMidwayStaysUnrecordedAndOffered) {
    // The test expects the upload to break partway through the 512 KiB b-cut.html and the run to
    // stop at that file.
    WriteBytes(Local(QStringLiteral("a.html")), "first");
    QByteArray big(512 * 1024, 'x');
    WriteBytes(Local(QStringLiteral("b-cut.html")), big);
    WriteBytes(Local(QStringLiteral("c.html")), "third");
    CurlFtpClient ftp;
    ASSERT_TRUE(ftp.Connect(Login()).Ok);
    ASSERT_TRUE(ftp.ChangeFolder(QStringLiteral("site/web")).Ok);
    const QStringList files{Local(QStringLiteral("a.html")), Local(QStringLiteral("b-cut.html")),
                            Local(QStringLiteral("c.html"))};
    const UploadRun run = UploadFiles(ftp, LeagueDir(), files, false);
    EXPECT_FALSE(run.Ok) << server.Log().toStdString();
    ASSERT_EQ(run.Files.size(), 3);
    EXPECT_TRUE(run.Files[0].Ok);
    EXPECT_FALSE(run.Files[1].Ok);
    EXPECT_TRUE(run.Files[1].Attempted);
    // c.html is never attempted after the failure, so neither it nor b-cut.html gets a record, and
    // both are offered again.
    EXPECT_FALSE(run.Files[2].Attempted);
    EXPECT_EQ(ChangedFiles(local.filePath(QStringLiteral("html")), ReadUploadRecords(LeagueDir())),
              (QStringList{Local(QStringLiteral("b-cut.html")), Local(QStringLiteral("c.html"))}));
}

// libcurl 7.87 and 7.88 leave an active-mode data connection unprotected.
bool LibcurlLeavesActiveDataPlain() {
    // curl_version_info reports the libcurl loaded at run time, not the headers the test was built
    // against.
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info->version_num >= 0x075700 && info->version_num < 0x080000;
}

// The first connect, which does not trust the self-made loopback certificate, must fail before
// logging in and leave the client disconnected. The second connect trusts that certificate file
// and must succeed with encryption.
TEST(FtpTls, FilesGoUpEncryptedAndAnUntrustedCertificateIsRefused) {
    QTemporaryDir keys;
    const QString cert = keys.filePath(QStringLiteral("cert.pem"));
    const QString key = keys.filePath(QStringLiteral("key.pem"));
    ASSERT_TRUE(MakeLoopbackCertificate(cert, key));
    FtpServer server({cert, key});
    ASSERT_GT(server.Port(), 0);
    FtpLogin login;
    login.Site = server.Site();
    login.User = kUser;
    login.Password = kPassword;

    CurlFtpClient ftp;
    const FtpResult untrusted = ftp.Connect(login);
    EXPECT_FALSE(untrusted.Ok);
    EXPECT_TRUE(untrusted.Error.startsWith(QStringLiteral("The site's certificate is not trusted")))
        << untrusted.Error.toStdString();
    EXPECT_FALSE(ftp.Connected());

    // TrustedCertificates takes the path of the PEM certificate the server presents.
    login.TrustedCertificates = cert;
    const FtpResult trusted = ftp.Connect(login);
    ASSERT_TRUE(trusted.Ok) << trusted.Error.toStdString();
    EXPECT_TRUE(ftp.Encrypted());
    // The untrusted attempt never sent the user name.
    EXPECT_EQ(server.Log().count(QStringLiteral("USER '") + kUser + QStringLiteral("' logged in")),
              1);

    // The data connections are protected too (PROT P): the files arrive
    // whole, the listing comes back, and a cut one stays unrecorded.
    QTemporaryDir local;
    ASSERT_TRUE(QDir(local.path()).mkpath(QStringLiteral("league")));
    const QString league = local.filePath(QStringLiteral("league"));
    const QString page = local.filePath(QStringLiteral("001-team01.html"));
    const QString cut = local.filePath(QStringLiteral("001-cut.html"));
    WriteBytes(page, AllBytes());
    WriteBytes(cut, QByteArray(512 * 1024, 'y'));
    // There is no ChangeFolder here, so the files land directly in the server root.
    const UploadRun run = UploadFiles(ftp, league, {page, cut}, false);
    EXPECT_FALSE(run.Ok);
    ASSERT_EQ(run.Files.size(), 2);
    EXPECT_TRUE(run.Files[0].Ok) << run.Files[0].Error.toStdString() << server.Log().toStdString();
    EXPECT_FALSE(run.Files[1].Ok);
    EXPECT_EQ(ReadBytes(server.Root() + QStringLiteral("/001-team01.html")), AllBytes());
    // Only the cut file lacks a record, so it alone stays changed.
    EXPECT_EQ(ChangedFiles(local.path(), ReadUploadRecords(league)), QStringList{cut});
    QList<FtpEntry> entries;
    ASSERT_TRUE(ftp.List(QStringLiteral("/"), entries).Ok);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const FtpEntry& e) {
        return e.Name == QStringLiteral("001-team01.html") && !e.Folder;
    }));
    ftp.Close();

    // Active mode: the file arrives encrypted, or, with a libcurl that would
    // send it in the clear, nothing is sent and the refusal says why.
    login.Passive = false;
    ASSERT_TRUE(ftp.Connect(login).Ok);
    const QString active = local.filePath(QStringLiteral("active.html"));
    WriteBytes(active, AllBytes());
    const FtpResult sent = ftp.Put(active, QStringLiteral("active.html"), false);
    // The expected outcome depends on the loaded libcurl: either a refusal with code 12157 whose
    // text mentions passive mode and no file on the server, or a whole file.
    if (LibcurlLeavesActiveDataPlain()) {
        EXPECT_FALSE(sent.Ok);
        EXPECT_EQ(sent.Code, 12157);
        EXPECT_TRUE(sent.Error.contains(QStringLiteral("passive"))) << sent.Error.toStdString();
        EXPECT_FALSE(QFile::exists(server.Root() + QStringLiteral("/active.html")));
    } else {
        EXPECT_TRUE(sent.Ok) << sent.Error.toStdString();
        EXPECT_EQ(ReadBytes(server.Root() + QStringLiteral("/active.html")), AllBytes());
    }
}

TEST(FtpFilesDat, RecordsKeepCommasAndSkipBadLines) {
    // Round-trips a record whose path contains a comma. The path is written in double quotes and
    // the time between # marks as yyyy-MM-dd HH:mm:ss, and a trailing carriage return is accepted
    // on parsing.
    const UploadRecord r{QStringLiteral("/home/a,b/001-team01.html"),
                         QDateTime(QDate(2022, 9, 11), QTime(13, 5, 7))};
    const QString line = UploadRecordLine(r);
    EXPECT_EQ(line, QStringLiteral("\"/home/a,b/001-team01.html\",#2022-09-11 13:05:07#"));
    const std::optional<UploadRecord> back = ParseUploadRecordLine(line + u'\r');
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Path, r.Path);
    EXPECT_EQ(back->Modified, r.Modified);
    // An empty line, an unquoted path, an unreadable date, a date without # marks and an empty
    // quoted path each parse to no value.
    for (const char* bad : {"", "no quotes,#2022-09-11 13:05:07#", "\"x\",#yesterday#",
                            "\"x\",2022-09-11 13:05:07", "\"\",#2022-09-11 13:05:07#"}) {
        EXPECT_FALSE(ParseUploadRecordLine(QString::fromLatin1(bad)).has_value()) << bad;
    }
}

// The league options hold the site, user and startup folder, while the password is written only to
// a FileSecretStore under a temporary home, keyed by FtpPasswordKey of the league folder. kvlbatch
// is run with that home.
TEST_F(FtpUploadTest, KvlbatchSendsTheChangedFilesWithThePasswordFromTheSecretStore) {
    TestSession ts;
    League league(ts.session());
    ASSERT_TRUE(OpenFreshLeague(ts, league));
    league.Options.ExportFolder = local.filePath(QStringLiteral("html"));
    league.Options.FtpSite = server.Site();
    league.Options.FtpUserName = kUser;
    league.Options.FtpStartupFolder = QStringLiteral("site/web");
    ASSERT_TRUE(league.WriteLeagueOptions());
    const QString leagueFolder = league.FolderPath();
    league.CloseTeamFile();
    QTemporaryDir home;
    FileSecretStore secrets(home.filePath(QStringLiteral("Korvella/secrets")));
    // The Korvella folder is created before the store writes its file into it.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Korvella")));
    ASSERT_TRUE(secrets.Write(FtpPasswordKey(leagueFolder), kPassword));
    WriteBytes(Local(QStringLiteral("001-team01.html")), AllBytes());
    WriteBytes(Local(QStringLiteral("001-lineup.html")), "<!DOCTYPE html>");

    const QStringList args{QStringLiteral("ftp-upload"), QStringLiteral("--league"),
                           QStringLiteral("DATA001"), QStringLiteral("--changed")};
    // --changed sends only files without a current record; both html files are new, so two are
    // reported.
    const BatchRun run = RunKvlbatch(QStringLiteral(KVLBATCH_PATH), ts.Folder(), home.path(), args);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonArray files = run.Json.toObject()[QStringLiteral("files")].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(ReadBytes(Remote(QStringLiteral("001-team01.html"))), AllBytes());
    EXPECT_FALSE(run.Err.contains(kPassword));

    // Nothing has changed since: nothing to send.
    const BatchRun again =
        RunKvlbatch(QStringLiteral(KVLBATCH_PATH), ts.Folder(), home.path(), args);
    ASSERT_EQ(again.Exit, 0) << again.Err.toStdString();
    EXPECT_TRUE(again.Json.toObject()[QStringLiteral("files")].toArray().isEmpty());
}

} // namespace
} // namespace kvl::test
