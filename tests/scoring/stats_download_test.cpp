/*
 * Tests the stats download library directly: classifying each fetched body by status and text
 * markers, file naming and service checks, and full runs of RunStatsDownload against local HTTPS
 * test servers. The fixture makes certificates once per suite, fills a served site and a program
 * folder before each test, and compares folder snapshots to show that a failed, refused or
 * cancelled run changes nothing. Server hooks such as Answer, Cut, Stall and Redirect shape single
 * paths, ClearRules resets them, and Requests reports what a server received.
 */
#include "scoring/stats_download.h"

#include "platform/curl_http_client.h"
#include "support/https_test_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>
#include <thread>

namespace kvl {
namespace {

using test::HttpsTestServer;
using test::TestAuthority;

// Status decides first: 401 and 403 mean credentials, 404 and 410 not available, 407 proxy, and
// any other non-200, even 302 or 429, a service error, whatever the body says; only a 200 body is
// read, with markers compared without case.
TEST(StatsDownloadClassification, StatusComesBeforeMarkersAndMarkersIgnoreCase) {
    const QByteArray offense = "KVL Offensive Stats Week 05\r\nline";
    const QByteArray team = "KVL Team    05 stats follow";
    struct Case {
        DownloadStep step;
        int status;
        QByteArray body;
        DownloadVerdict want;
    };
    // Short bodies differ by step: a 200 with "short" or ten digits is a credentials answer for
    // offense, not available for the team file, skipped for special teams, defense and the
    // defensive roster, and roster not found for players; a NUL byte inside an offensive body
    // marks it damaged.
    const Case cases[] = {
        {DownloadStep::Offense, 200, offense, DownloadVerdict::Save},
        {DownloadStep::Offense, 200, "kvl offensive stats, lower case", DownloadVerdict::Save},
        {DownloadStep::Offense, 401, offense, DownloadVerdict::Credentials},
        {DownloadStep::Offense, 403, "", DownloadVerdict::Credentials},
        {DownloadStep::Offense, 404, offense, DownloadVerdict::NotAvailable},
        {DownloadStep::Offense, 410, "", DownloadVerdict::NotAvailable},
        {DownloadStep::Offense, 407, "", DownloadVerdict::Proxy},
        {DownloadStep::Offense, 500, offense, DownloadVerdict::ServiceError},
        {DownloadStep::Offense, 302, offense, DownloadVerdict::ServiceError},
        {DownloadStep::Offense, 200, "short", DownloadVerdict::Credentials},
        {DownloadStep::Offense, 200, "<h1>AUTHORIZATION required</h1>",
         DownloadVerdict::Credentials},
        {DownloadStep::Offense, 200, "kvl offensive but permission DENIED",
         DownloadVerdict::Credentials},
        {DownloadStep::Offense, 200, "the page could NOT be found", DownloadVerdict::NotAvailable},
        {DownloadStep::Offense, 200, "KVL Offensive error 404 page", DownloadVerdict::NotAvailable},
        {DownloadStep::Offense, 200, "this domain MAY BE FOR SALE today",
         DownloadVerdict::NotAvailable},
        {DownloadStep::Offense, 200, "kvl offensive http error 407 seen", DownloadVerdict::Proxy},
        {DownloadStep::Offense, 200, "some other page of text", DownloadVerdict::NotAvailable},
        {DownloadStep::Offense, 200, QByteArray("KVL Offensive\0x", 15), DownloadVerdict::Damaged},
        {DownloadStep::Team, 200, team, DownloadVerdict::Save},
        {DownloadStep::Team, 200, "KVL Team    06 stats follow", DownloadVerdict::NotAvailable},
        {DownloadStep::Team, 200, "0123456789", DownloadVerdict::NotAvailable},
        {DownloadStep::Team, 200, "KVL Team    05 Could Not Be Found",
         DownloadVerdict::NotAvailable},
        {DownloadStep::Team, 401, team, DownloadVerdict::Credentials},
        {DownloadStep::SpecialTeams, 200, "0123456789", DownloadVerdict::Skip},
        {DownloadStep::SpecialTeams, 200, "returns are listed here", DownloadVerdict::Save},
        {DownloadStep::SpecialTeams, 200, "an Error 404 page", DownloadVerdict::NotAvailable},
        {DownloadStep::Defense, 200, "", DownloadVerdict::Skip},
        {DownloadStep::Defense, 429, "defense lines here", DownloadVerdict::ServiceError},
        {DownloadStep::PlayersRoster, 200, "0123456789", DownloadVerdict::RosterNotFound},
        {DownloadStep::PlayersRoster, 200, "SORRY, THE PAGE YOU WERE LOOKING FOR is gone",
         DownloadVerdict::RosterNotFound},
        {DownloadStep::PlayersRoster, 404, "", DownloadVerdict::RosterNotFound},
        {DownloadStep::PlayersRoster, 200, "players of the league", DownloadVerdict::Save},
        {DownloadStep::DefenseRoster, 200, "short", DownloadVerdict::Skip},
        {DownloadStep::DefenseRoster, 200, "sorry, the page you were looking for",
         DownloadVerdict::RosterNotFound},
    };
    for (const Case& c : cases) {
        // The last argument is the week asked for, 5, so a team file headed 06 counts as not
        // available.
        EXPECT_EQ(ClassifyDownload(c.step, c.status, c.body, 5), c.want)
            << int(c.step) << " " << c.status << " " << c.body.toStdString();
    }
}

TEST(StatsDownloadClassification, LineEndsAndNamesAndBases) {
    // Bare line feeds become CRLF only when the data holds no CRLF at all; a mix is left as it is.
    EXPECT_EQ(RepairLineEnds("a\nb\n"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(RepairLineEnds("a\r\nb\nc"), QByteArray("a\r\nb\nc"));
    // Names join the season prefix, wk, the two-digit week and the step's letters: cd for defense,
    // ct for the team file.
    EXPECT_EQ(DownloadFileName(DownloadStep::Defense, "22", 7), QStringLiteral("22wk07cd.txt"));
    EXPECT_EQ(DownloadFileName(DownloadStep::Team, "22", 12), QStringLiteral("22wk12ct.txt"));
    // A service base must be https with a host and no user or password in it; the protected base
    // adds KVLStats/ after a slash.
    EXPECT_TRUE(MakeStatsService(QStringLiteral("https://stats.example.org")).Error.isEmpty());
    EXPECT_EQ(MakeStatsService(QStringLiteral("https://stats.example.org")).ProtectedBase(),
              QStringLiteral("https://stats.example.org/KVLStats/"));
    for (const char* bad : {"http://stats.example.org/", "https://u:p@stats.example.org/",
                            "ftp://stats.example.org/", "https:///"}) {
        EXPECT_FALSE(MakeStatsService(QString::fromLatin1(bad)).Error.isEmpty()) << bad;
    }
    // A colon in a credential is refused.
    EXPECT_FALSE(ValidStatsCredential(QStringLiteral("joe:x")));
    EXPECT_TRUE(ValidStatsCredential(QStringLiteral("joe.smith")));
}

// The service's files for weeks 3 (public) and 5 (protected), the roster
// files, and a program folder with an older delivery of week 5.
class StatsDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Two separate authorities: the stranger's server certificate is not signed by the root
        // the requests trust, and the elsewhere certificate names only other.example, not
        // 127.0.0.1.
        authority_ = new TestAuthority;
        stranger_ = new TestAuthority;
        issued_ =
            authority_->Made() && stranger_->Made() &&
            authority_->Issue(QStringLiteral("server"),
                              QStringLiteral("IP:127.0.0.1,DNS:localhost")) &&
            authority_->Issue(QStringLiteral("elsewhere"), QStringLiteral("DNS:other.example")) &&
            stranger_->Issue(QStringLiteral("server"),
                             QStringLiteral("IP:127.0.0.1,DNS:localhost"));
    }
    static void TearDownTestSuite() {
        delete authority_;
        delete stranger_;
    }

    void SetUp() override {
        // When certificate making failed, every test stops here rather than failing on TLS later.
        ASSERT_TRUE(issued_) << "openssl could not make the test certificates";
        Put(site_.path(), "KVLStats/22wk05co.txt", "KVL Offensive week 5\r\nQB line\r\n");
        Put(site_.path(), "KVLStats/22wk05ct.txt", "KVL Team    05 totals\r\n");
        Put(site_.path(), "KVLStats/22wk05cs.txt", "returns week 5\r\n");
        Put(site_.path(), "KVLStats/22wk05cd.txt", "defense one\ndefense two\n");
        Put(site_.path(), "22wk03co.txt", "KVL Offensive week 3\r\n");
        Put(site_.path(), "22wk03ct.txt", "KVL Team    03 totals\r\n");
        Put(site_.path(), "22wk03cs.txt", "tiny");
        Put(site_.path(), "22wk03cd.txt", "defense\r\nthree\r\n");
        Put(site_.path(), "players.nfl", "offensive roster lines\r\n");
        Put(site_.path(), "defense.nfl", "defensive roster lines\r\n");
        // Older week-5 files already in the folder, two with upper-case names, must be replaced,
        // while the settings file must survive.
        Put(folder_.path(), "22WK05CO.TXT", "older CO\r\n");
        Put(folder_.path(), "22wk05ct.txt", "older CT\r\n");
        Put(folder_.path(), "22WK05CS.TXT", "older CS\r\n");
        Put(folder_.path(), "KVLW.INI", "settings\r\n");
    }

    // Parent folders are made first, so names under KVLStats/ work; a failed open fails the test.
    static void Put(const QString& root, const char* name, const QByteArray& bytes) {
        const QString path = root + u'/' + QString::fromLatin1(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::map<QString, QByteArray> Snapshot() const {
        std::map<QString, QByteArray> files;
        // Hidden entries and folders are listed too, so staging left behind changes the snapshot;
        // a folder cannot be opened and is stored as <dir>.
        for (const QString& name :
             QDir(folder_.path())
                 .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile file(folder_.filePath(name));
            files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>");
        }
        return files;
    }

    QByteArray Read(const char* name) const {
        QFile file(folder_.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<HttpsTestServer> Start(const TestAuthority& authority,
                                           const QString& certificate = QStringLiteral("server")) {
        auto server = std::make_unique<HttpsTestServer>(
            site_.path(), authority.CertificateFile(certificate), authority.KeyFile(certificate),
            QStringLiteral("coach"), QStringLiteral("Pa55word"));
        EXPECT_NE(server->Port(), 0) << "the HTTPS test server did not start";
        return server;
    }

    // Builds one week's request against the given server, trusting the suite's authority root.
    StatsDownloadRequest Request(const HttpsTestServer& server, int week) const {
        StatsDownloadRequest request;
        request.Week = week;
        request.ProgramFolder = folder_.path();
        // Padded with spaces while the server expects coach and Pa55word, so a completed run shows
        // both are trimmed before use.
        request.User = QStringLiteral("  coach ");
        request.Password = QStringLiteral(" Pa55word  ");
        request.Service = MakeStatsService(server.Base(), authority_->RootFile());
        // A short retry wait keeps the retry cases fast.
        request.RetryWaitMs = 50;
        return request;
    }

    StatsDownloadResult Run(const StatsDownloadRequest& request) {
        Progress progress;
        return RunStatsDownload(request, http_, progress);
    }

    static TestAuthority* authority_;
    static TestAuthority* stranger_;
    static bool issued_;
    QTemporaryDir site_;
    QTemporaryDir folder_;
    CurlHttpClient http_{20};
};

TestAuthority* StatsDownloadTest::authority_ = nullptr;
TestAuthority* StatsDownloadTest::stranger_ = nullptr;
bool StatsDownloadTest::issued_ = false;

TEST_F(StatsDownloadTest, AProtectedWeekReplacesTheOlderDeliveryWhole) {
    auto server = Start(*authority_);
    std::vector<QString> steps;
    // Records each status once however many progress calls repeat it, so front and back are the
    // first and last steps.
    Progress progress([&steps](qint64, qint64, const QString& status) {
        if (steps.empty() || steps.back() != status) {
            steps.push_back(status);
        }
    });
    const StatsDownloadResult result = RunStatsDownload(Request(*server, 5), http_, progress);
    ASSERT_TRUE(result.Completed) << result.Message.toStdString();
    EXPECT_TRUE(result.Downloaded);
    EXPECT_EQ(result.Message, QStringLiteral("Weekly stats downloaded."));
    EXPECT_EQ(result.Title, QStringLiteral("Download Completed"));
    ASSERT_EQ(result.Files.size(), 4u);
    EXPECT_EQ(result.Files[0].Name, QStringLiteral("22wk05co.txt"));
    EXPECT_EQ(result.Files[0].Bytes, Read("22wk05co.txt").size());

    // Byte for byte plus one line break; bare line feeds repaired in CD only.
    EXPECT_EQ(Read("22wk05co.txt"), QByteArray("KVL Offensive week 5\r\nQB line\r\n\r\n"));
    EXPECT_EQ(Read("22wk05cd.txt"), QByteArray("defense one\r\ndefense two\r\n\r\n"));
    const auto files = Snapshot();
    EXPECT_EQ(files.count(QStringLiteral("22WK05CO.TXT")), 0u);
    EXPECT_EQ(files.count(QStringLiteral("22WK05CS.TXT")), 0u);
    EXPECT_EQ(files.size(), 5u); // four files and the settings, no staging left
    // Offense is fetched first and defense last.
    EXPECT_EQ(steps.front(), QStringLiteral("Downloading offensive player stats...."));
    EXPECT_EQ(steps.back(), QStringLiteral("Downloading defensive player stats...."));

    // Week 5 is protected, so every request goes under /KVLStats/.
    for (const auto& request : server->Requests()) {
        EXPECT_TRUE(request.toObject()[QStringLiteral("path")].toString().startsWith(
            QStringLiteral("/KVLStats/22wk05")));
    }
}

TEST_F(StatsDownloadTest, WeekThreeIsPublicAndWeekFourNeedsCredentials) {
    auto server = Start(*authority_);
    // Week 3 is public: four requests, none carrying credentials.
    StatsDownloadResult result = Run(Request(*server, 3));
    ASSERT_TRUE(result.Completed) << result.Message.toStdString();
    const QJsonArray requests = server->Requests();
    ASSERT_EQ(requests.size(), 4);
    for (const auto& request : requests) {
        EXPECT_FALSE(request.toObject()[QStringLiteral("auth")].toBool());
    }
    // The tiny CS was skipped: no file, and no older one beside the delivery.
    EXPECT_FALSE(QFile::exists(folder_.filePath(QStringLiteral("22wk03cs.txt"))));
    EXPECT_EQ(result.Files.size(), 3u);

    // Week 4 needs credentials; a blank user is refused before any request, so the count stays at
    // 4 and the folder is untouched.
    StatsDownloadRequest blank = Request(*server, 4);
    blank.User = QStringLiteral("   ");
    blank.Password.clear();
    const auto before = Snapshot();
    result = Run(blank);
    EXPECT_FALSE(result.Completed);
    EXPECT_EQ(result.Title, QStringLiteral("Stats Authorization"));
    EXPECT_EQ(server->Requests().size(), 4);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StatsDownloadTest, AFailureAtAnyStepLeavesTheFolderAsItWas) {
    auto server = Start(*authority_);
    auto foreign = Start(*stranger_);
    // Three servers share the site: one trusted, one signed by the stranger, and one trusted but
    // certified for another host.
    auto misnamed = Start(*authority_, QStringLiteral("elsewhere"));
    struct Case {
        const char* what;
        std::function<void(StatsDownloadRequest&)> arrange;
        QString title;
    };
    const QString notAvailable = QStringLiteral("Stats Not Available");
    const QString failed = QStringLiteral("Download Failed");
    const Case cases[] = {
        {"wrong password", [](StatsDownloadRequest& r) { r.Password = QStringLiteral("wrong"); },
         QStringLiteral("Invalid User Name/Password")},
        {"wrong-week team file",
         [this](StatsDownloadRequest&) {
             Put(site_.path(), "KVLStats/22wk05ct.txt", "KVL Team    04 totals\r\n");
         },
         notAvailable},
        {"missing defensive file",
         [&server](StatsDownloadRequest&) {
             server->Answer(QStringLiteral("/KVLStats/22wk05cd.txt"), 404);
         },
         notAvailable},
        {"team file cut short",
         [&server](StatsDownloadRequest&) {
             server->Cut(QStringLiteral("/KVLStats/22wk05ct.txt"));
         },
         failed},
        {"lasting server error",
         [&server](StatsDownloadRequest&) {
             server->Answer(QStringLiteral("/KVLStats/22wk05cs.txt"), 503);
         },
         failed},
        {"another authority's certificate",
         [&foreign](StatsDownloadRequest& r) {
             r.Service = MakeStatsService(foreign->Base(), authority_->RootFile());
         },
         failed},
        {"another host's certificate",
         [&misnamed](StatsDownloadRequest& r) {
             r.Service = MakeStatsService(misnamed->Base(), authority_->RootFile());
         },
         failed},
        {"plain http base",
         [&server](StatsDownloadRequest& r) {
             r.Service =
                 MakeStatsService(QStringLiteral("http://127.0.0.1:%1/").arg(server->Port()),
                                  authority_->RootFile());
         },
         failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts clean: earlier rules are cleared and the team file, which one case
        // rewrites, is put back.
        server->ClearRules();
        Put(site_.path(), "KVLStats/22wk05ct.txt", "KVL Team    05 totals\r\n");
        StatsDownloadRequest request = Request(*server, 5);
        c.arrange(request);
        // Taken after arrange, so only the run itself is compared.
        const auto before = Snapshot();
        const StatsDownloadResult result = Run(request);
        EXPECT_FALSE(result.Completed);
        EXPECT_FALSE(result.Downloaded);
        EXPECT_EQ(result.Title, c.title) << result.Message.toStdString();
        EXPECT_EQ(Snapshot(), before);
    }
    const QJsonArray requests = server->Requests();
    int retried = 0;
    for (const auto& r : requests) {
        retried += r.toObject()[QStringLiteral("path")].toString() ==
                   QStringLiteral("/KVLStats/22wk05cs.txt");
    }
    EXPECT_GE(retried, 4); // the first try and three more for the lasting 503
    // Nothing reached the plain http base.
    EXPECT_TRUE(foreign->Requests().isEmpty());
    EXPECT_TRUE(misnamed->Requests().isEmpty());
}

TEST_F(StatsDownloadTest, APassingServerErrorIsRetriedAndAStallEndsByCancel) {
    auto server = Start(*authority_);
    // The first request for the offensive file gets a 500, yet the run still completes, so the
    // failure is retried.
    server->Answer(QStringLiteral("/KVLStats/22wk05co.txt"), 500, 1);
    StatsDownloadResult result = Run(Request(*server, 5));
    EXPECT_TRUE(result.Completed) << result.Message.toStdString();

    const auto before = Snapshot();
    server->Stall(QStringLiteral("/KVLStats/22wk05cs.txt"));
    Progress progress;
    // Another thread cancels after 1.5 seconds while the special teams request is stalled; the run
    // must end within 1.5 seconds after that, cancelled, with no message and no change to the
    // folder.
    std::thread canceller([&progress] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        progress.Cancel();
    });
    QElapsedTimer timer;
    timer.start();
    result = RunStatsDownload(Request(*server, 5), http_, progress);
    canceller.join();
    EXPECT_TRUE(result.Cancelled);
    EXPECT_TRUE(result.Message.isEmpty());
    EXPECT_LT(timer.elapsed(), 1500 + 1500);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StatsDownloadTest, ARedirectToAnotherHostCarriesNoCredentials) {
    auto server = Start(*authority_);
    // Redirects the offensive file to the same server under the name localhost, a different host
    // from 127.0.0.1.
    server->Redirect(QStringLiteral("/KVLStats/22wk05co.txt"),
                     server->Base(QStringLiteral("localhost")) +
                         QStringLiteral("KVLStats/moved/22wk05co.txt"));
    const StatsDownloadResult result = Run(Request(*server, 5));
    EXPECT_FALSE(result.Completed);
    EXPECT_EQ(result.Title, QStringLiteral("Invalid User Name/Password"));
    const QJsonArray requests = server->Requests();
    // Two requests: the first with credentials, the redirected one to localhost without them, so
    // it is refused and the run ends with the credentials title.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].toObject()[QStringLiteral("auth")].toBool());
    EXPECT_TRUE(requests[1].toObject()[QStringLiteral("host")].toString().startsWith(
        QStringLiteral("localhost")));
    EXPECT_FALSE(requests[1].toObject()[QStringLiteral("auth")].toBool());
}

TEST_F(StatsDownloadTest, RosterFilesFollowTheDefensiveSetting) {
    auto server = Start(*authority_);
    Put(folder_.path(), "PLAYERS.NFL", "older roster\r\n");
    // Rosters always fetch players.nfl and fetch defense.nfl only when defensive players are
    // included; the upper-case PLAYERS.NFL is replaced, and the run asks for a refresh instead of
    // reporting a download.
    for (const bool defensive : {false, true}) {
        SCOPED_TRACE(defensive);
        // Removed every round, so its presence shows what this round fetched.
        QFile::remove(folder_.filePath(QStringLiteral("defense.nfl")));
        StatsDownloadRequest request = Request(*server, 1);
        request.Roster = true;
        request.IncludeDefensivePlayers = defensive;
        const StatsDownloadResult result = Run(request);
        ASSERT_TRUE(result.Completed) << result.Message.toStdString();
        EXPECT_TRUE(result.AskRefresh);
        EXPECT_FALSE(result.Downloaded);
        EXPECT_EQ(result.Files.size(), defensive ? 2u : 1u);
        EXPECT_EQ(Read("players.nfl"), QByteArray("offensive roster lines\r\n\r\n"));
        EXPECT_EQ(Snapshot().count(QStringLiteral("PLAYERS.NFL")), 0u);
        EXPECT_EQ(QFile::exists(folder_.filePath(QStringLiteral("defense.nfl"))), defensive);
    }
    // A missing players roster gives the roster message and leaves the folder unchanged.
    server->Answer(QStringLiteral("/players.nfl"), 404);
    StatsDownloadRequest request = Request(*server, 1);
    request.Roster = true;
    const auto before = Snapshot();
    const StatsDownloadResult missing = Run(request);
    EXPECT_EQ(missing.Message, QStringLiteral("The player roster file(s) were not found!"));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StatsDownloadTest, TheStatusLineShowsOnlyAnUpdateNotice) {
    auto server = Start(*authority_);
    const StatsService service = MakeStatsService(server->Base(), authority_->RootFile());
    // A missing status file gives an empty line; an update notice comes back without its line
    // break, and other text also gives empty.
    EXPECT_TRUE(FetchStatsStatus(service, http_).isEmpty()); // no status file
    Put(site_.path(), "statsstatus.dat", "Week 5 STATS WERE UPDATED at 9 pm\r\n");
    EXPECT_EQ(FetchStatsStatus(service, http_),
              QStringLiteral("Week 5 STATS WERE UPDATED at 9 pm"));
    Put(site_.path(), "statsstatus.dat", "nothing new");
    EXPECT_TRUE(FetchStatsStatus(service, http_).isEmpty());
}

} // namespace
} // namespace kvl
