/*
 * Drives UpdateFlow end to end through fakes for each of its seams: HTTP, process launching, the
 * kvl channel, signature checking and scripted prompts. Each fake appends a line to one shared
 * Events list, so a test can assert the exact order of fetches, close requests, runs and starts.
 * The fixture seeds a temporary data folder with an installed version file and an old installer.
 * It serves a newer version reply, a new installer and a passing signature under the server's
 * /update path. Each test calls Start before CheckForUpdate, then checks the outcome, that every
 * scripted prompt was used, the events and the files left behind.
 */
#include "support/scripted_prompter.h"
#include "updater/update_flow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace kvl {
namespace {

// Everything the seams were asked, in order.
using Events = QStringList;

// Serves canned replies keyed by URL path and records each request; tests fill replies through the
// fixture's Serve.
class FakeHttp : public HttpClient {
public:
    explicit FakeHttp(Events& events) : events_(events) {}
    HttpResponse Get(const QUrl& url, const QString&, const QString&) override {
        events_ << QStringLiteral("get ") + url.path();
        // A path with no reply comes back as a transport success with status 404 and an HTML body,
        // so the flow sees an error page rather than a network failure.
        return replies.value(url.path(), HttpResponse{true, 404, "<html>404</html>", {}});
    }
    HttpResponse Download(const QUrl& url, const QString& path, qint64 maxBytes,
                          const std::function<void(qint64)>& progress) override {
        events_ << QStringLiteral("download ") + url.path();
        HttpResponse reply = replies.value(url.path());
        QFile file(path);
        // Only the first maxBytes of the canned body reach the target file; a failure to open or
        // write is reported as a failed response with no status.
        if (!file.open(QIODevice::WriteOnly) || file.write(reply.Body.left(maxBytes)) < 0) {
            return HttpResponse{false, 0, {}, QStringLiteral("cannot write")};
        }
        // Progress is reported once, with the final file size.
        progress(file.size());
        // The body is cleared, so the caller can get the content only from the file on disk.
        reply.Body.clear();
        return reply;
    }
    QMap<QString, HttpResponse> replies;

private:
    Events& events_;
};

class FakeProcesses : public ProcessLauncher {
public:
    explicit FakeProcesses(Events& events) : events_(events) {}
    bool Start(const QString& program, const QStringList& args) override {
        // Only the program's file name is recorded, so expected events do not depend on the
        // temporary folder's path; the arguments are kept in full.
        events_ << QStringLiteral("start ") + QFileInfo(program).fileName() + u' ' +
                       args.join(u' ');
        return true;
    }
    std::optional<int> Run(const QString& program, const QStringList&, int) override {
        events_ << QStringLiteral("run ") + QFileInfo(program).fileName();
        // Every run reports exit code 0 without running anything, so the flow goes on as if the
        // installer succeeded.
        return 0;
    }
    // Opening always succeeds and leaves no event.
    bool Open(const QString&) override { return true; }

private:
    Events& events_;
};

// A kvl that answers until it has been asked to close and looked at
// `closesAfter` more times; a negative count never closes.
class FakeKvl : public KvlChannel {
public:
    explicit FakeKvl(Events& events) : events_(events) {}
    bool Running() override {
        if (!running) {
            return false;
        }
        // The post-decrement compares the old count, so with closesAfter 3 the checks after a
        // close request see 3, 2 and 1 and stay running, and the fourth sees 0 and ends. Before a
        // close request, or with a negative count, nothing is decremented.
        if (closeRequested && closesAfter >= 0 && closesAfter-- == 0) {
            running = false;
            events_ << QStringLiteral("kvl ended");
        }
        return running;
    }
    void RequestClose() override {
        closeRequested = true;
        events_ << QStringLiteral("close requested");
    }
    // Tests set these fields directly; running starts false, so by default there is nothing to
    // close.
    bool running = false;
    bool closeRequested = false;
    int closesAfter = 0;

private:
    Events& events_;
};

class FakeSignature : public SignatureCheck {
public:
    // Only the exact bytes "good" pass, and the file path is ignored; any other signature fails
    // with the reason "no match", which the flow quotes in its error prompt.
    bool Verify(const QString&, const QByteArray& signature, QString* why) const override {
        if (signature != "good") {
            *why = QStringLiteral("no match");
        }
        return signature == "good";
    }
};

class UpdateFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The installed 2026.1.1 and the served 2026.1.2 share a year and the served version is
        // newer, so by default CheckForUpdate finds an update of size 0000000013. CloseWaitMs and
        // PollMs set how long and how often the flow waits for kvl to end.
        settings_.Server = QUrl(QStringLiteral("https://example.invalid/update"));
        settings_.DataFolder = data_.path();
        settings_.ProgramsFolder = programs_.path();
        settings_.CloseWaitMs = 1000;
        settings_.PollMs = 100;
        Write(QStringLiteral("CurrentVersion.dat"), "2026.1.1\r\n");
        Write(QStringLiteral("kvupdate.exe"), "old installer");
        Serve(QStringLiteral("/version.dat"), "2026.1.2   0000000013\r\n");
        Serve(QStringLiteral("/kvupdate.exe"), "new installer");
        Serve(QStringLiteral("/kvupdate.sig"), "good");
    }
    void Write(const QString& name, const QByteArray& content) {
        // Writing truncates any existing content. ASSERT_TRUE in a void helper returns only from
        // the helper, not from the calling test.
        QFile f(QDir(data_.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QByteArray Read(const QString& name) const {
        QFile f(QDir(data_.path()).filePath(name));
        // "<missing>" lets a test assert that a file was removed by comparing bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void Serve(const QString& path, const QByteArray& body, int status = 200) {
        // Keys are prefixed with "/update" because that is the server URL's path, and the fake
        // matches requests by full path.
        http_.replies[QStringLiteral("/update") + path] = HttpResponse{true, status, body, {}};
    }
    // The last seam is the sleep callback: it only adds the requested delay to waited_, so waits
    // cost no real time. Tests that build their own UpdateFlow pass {} here instead.
    UpdateFlow Flow() {
        return UpdateFlow(settings_, UpdateSeams{http_, processes_, kvl_, signature_, prompts_,
                                                 [this](int ms) { waited_ += ms; }});
    }

    QTemporaryDir data_;
    QTemporaryDir programs_;
    UpdateSettings settings_;
    Events events_;
    // These fakes are declared after events_, so the Events reference each of them holds is bound
    // to an already constructed list.
    FakeHttp http_{events_};
    FakeProcesses processes_{events_};
    FakeKvl kvl_{events_};
    FakeSignature signature_;
    test::ScriptedPrompter prompts_;
    int waited_ = 0;
};

// Two malformed version files, then a missing one, all make Start fail with the same message, and
// no request, close or launch is made.
TEST_F(UpdateFlowTest, AnInstalledVersionThatCannotBeReadStopsAtStart) {
    for (const QByteArray& content : {QByteArray("2026.1\r\n"), QByteArray("version\r\n")}) {
        Write(QStringLiteral("CurrentVersion.dat"), content);
        test::ScriptedPrompter prompts;
        prompts.Expect(QStringLiteral("Version file not found! Can not determine what version of "
                                      "KVL you have. You should manually check the KVL web site "
                                      "for updates."),
                       Answer::Ok, QStringLiteral("Version File Not Found"));
        // A fresh prompter for each pass, so each pass's expectation is checked on its own.
        UpdateFlow flow(settings_, UpdateSeams{http_, processes_, kvl_, signature_, prompts, {}});
        EXPECT_FALSE(flow.Start());
        EXPECT_TRUE(prompts.Done()) << prompts.Failures().join(u'\n').toStdString();
    }
    QFile::remove(QDir(data_.path()).filePath(QStringLiteral("CurrentVersion.dat")));
    prompts_.Expect(QStringLiteral("Version file not found! Can not determine what version of KVL "
                                   "you have. You should manually check the KVL web site for "
                                   "updates."));
    EXPECT_FALSE(Flow().Start());
    EXPECT_TRUE(events_.isEmpty());
}

// A version of a different year, earlier or later, is refused with that year in the message. A
// same-year version that is not newer reports up to date: 2026.01.001 equals the installed
// 2026.1.1 field by field, and 2026.0.9 loses on the minor field despite its larger revision.
TEST_F(UpdateFlowTest, NothingIsFetchedWithoutANewerVersionOfTheSameYear) {
    const struct {
        const char* versionDat;
        const char* text;
        const char* title;
        UpdateOutcome outcome;
    } cases[] = {
        {"2027.1.2   0000000013",
         "You must have the most current year's version (2027) before you can use this feature.",
         "Incorrect Version Year", UpdateOutcome::Refused},
        {"2025.9.9   0000000013",
         "You must have the most current year's version (2025) before you can use this feature.",
         "Incorrect Version Year", UpdateOutcome::Refused},
        {"2026.01.001 000000013",
         "You have the most current version. No new updates are available.", "No New Updates",
         UpdateOutcome::UpToDate},
        {"2026.0.9   0000000013",
         "You have the most current version. No new updates are available.", "No New Updates",
         UpdateOutcome::UpToDate},
    };
    for (const auto& c : cases) {
        // The shared event list would otherwise carry the previous pass's request.
        events_.clear();
        Serve(QStringLiteral("/version.dat"), c.versionDat);
        test::ScriptedPrompter prompts;
        prompts.Expect(QString::fromLatin1(c.text), Answer::Ok, QString::fromLatin1(c.title));
        UpdateFlow flow(settings_, UpdateSeams{http_, processes_, kvl_, signature_, prompts, {}});
        ASSERT_TRUE(flow.Start());
        EXPECT_EQ(flow.CheckForUpdate(), c.outcome) << c.versionDat;
        EXPECT_TRUE(prompts.Done()) << prompts.Failures().join(u'\n').toStdString();
        // In every case only the version file is fetched.
        EXPECT_EQ(events_, Events{QStringLiteral("get /update/version.dat")});
    }
}

TEST_F(UpdateFlowTest, AProgramsFolderTheUserCannotChangeIsSaidBeforeAnyDownload) {
    // A path that does not exist under the temporary folder; the refusal names this path and comes
    // after the version check but before any download.
    settings_.ProgramsFolder = QDir(programs_.path()).filePath(QStringLiteral("not-there"));
    prompts_.Expect(QStringLiteral("There is a newer version available (2026.1.2), but you cannot "
                                   "change the programs' folder ") +
                    settings_.ProgramsFolder +
                    QStringLiteral(". This copy of Korvella was installed for every user of the "
                                   "computer; it is updated by the system's package manager."));
    UpdateFlow flow = Flow();
    ASSERT_TRUE(flow.Start());
    EXPECT_EQ(flow.CheckForUpdate(), UpdateOutcome::Refused);
    EXPECT_TRUE(prompts_.Done()) << prompts_.Failures().join(u'\n').toStdString();
    EXPECT_EQ(events_, Events{QStringLiteral("get /update/version.dat")});
}

// The expected order shows that the signature is fetched only after the download, kvl is asked to
// close only after both, and the installer runs only after kvl has ended. Then kvl is started
// again with the data folder.
TEST_F(UpdateFlowTest, KvlIsAskedToCloseAndTheInstallerRunsOnlyOnceItHasEnded) {
    kvl_.running = true;
    kvl_.closesAfter = 3;
    Write(QStringLiteral("update.txt"), "old notes");
    QString notes;
    prompts_
        .Expect(QStringLiteral("There is a newer version available (2026.1.2). The size of this "
                               "update is 0000000013 bytes. Do you want to download the update "
                               "now?"),
                Answer::Yes, QStringLiteral("New Version"))
        .Expect(QStringLiteral("Do you wish to apply this update now? If you answer No, you can "
                               "apply the update later by executing the KVUPDATE.EXE file that "
                               "is in the program directory."),
                Answer::Yes, QStringLiteral("Apply Update"));
    UpdateFlow flow = Flow();
    flow.ShowNotes = [&notes](const QString& text) { notes = text; };
    ASSERT_TRUE(flow.Start());
    EXPECT_EQ(flow.CheckForUpdate(), UpdateOutcome::Applied);
    EXPECT_TRUE(prompts_.Done()) << prompts_.Failures().join(u'\n').toStdString();
    EXPECT_EQ(prompts_.Messages().at(0).HelpTopic, QStringLiteral("1000"));
    EXPECT_EQ(events_,
              (Events{QStringLiteral("get /update/version.dat"),
                      QStringLiteral("download /update/kvupdate.exe"),
                      QStringLiteral("get /update/kvupdate.sig"), QStringLiteral("close requested"),
                      QStringLiteral("kvl ended"), QStringLiteral("run kvupdate.exe"),
                      QStringLiteral("start kvl --folder ") + data_.path()}));
    // The first three checks after the close request still find kvl running; at PollMs 100 each,
    // that gives three waits, or 300.
    EXPECT_EQ(waited_, 300);
    EXPECT_EQ(Read(QStringLiteral("kvupdate.exe")), QByteArray("new installer"));
    // The fake installer wrote no notes, and the last update's are gone.
    EXPECT_EQ(Read(QStringLiteral("update.txt")), QByteArray("<missing>"));
    EXPECT_TRUE(notes.isEmpty());
}

// kvl never closes. After the wait, the user is offered Retry and Cancel: Retry asks kvl to close
// again, which makes two close requests, and Cancel ends with Refused, with no run and no start.
TEST_F(UpdateFlowTest, AKvlThatStaysOpenIsOfferedRetryAndCancel) {
    kvl_.running = true;
    kvl_.closesAfter = -1;
    const QString stillRunning = QStringLiteral(
        "Korvella is still running, so the update cannot be applied. Close Korvella, then click "
        "Retry; or click Cancel to apply the update later by executing the KVUPDATE.EXE file "
        "that is in the program directory.");
    prompts_
        .Expect(QStringLiteral("There is a newer version available (2026.1.2). The size of "
                               "this update is 0000000013 bytes. Do you want to download the "
                               "update now?"),
                Answer::Yes)
        .Expect(QStringLiteral("Do you wish to apply this update now? If you answer No, you can "
                               "apply the update later by executing the KVUPDATE.EXE file that "
                               "is in the program directory."),
                Answer::Yes)
        .Expect(stillRunning, Answer::Retry, QStringLiteral("Apply Update"))
        .Expect(stillRunning, Answer::Cancel, QStringLiteral("Apply Update"));
    UpdateFlow flow = Flow();
    ASSERT_TRUE(flow.Start());
    EXPECT_EQ(flow.CheckForUpdate(), UpdateOutcome::Refused);
    EXPECT_TRUE(prompts_.Done()) << prompts_.Failures().join(u'\n').toStdString();
    // Index 2 is the first still-running message, which must carry Retry and Cancel buttons.
    EXPECT_EQ(prompts_.Messages().at(2).Buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(events_.count(QStringLiteral("close requested")), 2);
    for (const QString& e : events_) {
        EXPECT_FALSE(e.startsWith(QStringLiteral("run ")) || e.startsWith(QStringLiteral("start ")))
            << e.toStdString();
    }
}

// A forged signature makes the flow show Error 3 with Verify's reason and return Failed.
TEST_F(UpdateFlowTest, ABadSignatureLeavesTheOldInstallerAndRunsNothing) {
    Serve(QStringLiteral("/kvupdate.sig"), "forged");
    prompts_
        .Expect(QStringLiteral("There is a newer version available (2026.1.2). The size of this "
                               "update is 0000000013 bytes. Do you want to download the update "
                               "now?"),
                Answer::Yes)
        .Expect(QStringLiteral("Error 3 - the update's signature check failed: no match "
                               "encountered. Update process aborted."),
                Answer::Ok, QStringLiteral("Update Error"));
    UpdateFlow flow = Flow();
    ASSERT_TRUE(flow.Start());
    EXPECT_EQ(flow.CheckForUpdate(), UpdateOutcome::Failed);
    EXPECT_TRUE(prompts_.Done()) << prompts_.Failures().join(u'\n').toStdString();
    // The old installer is left in place, and no downloaded or signature file remains in the data
    // folder.
    EXPECT_EQ(Read(QStringLiteral("kvupdate.exe")), QByteArray("old installer"));
    // entryList sorts by name, which fixes the order of the expected list.
    EXPECT_EQ(QDir(data_.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("CurrentVersion.dat"), QStringLiteral("kvupdate.exe")}));
}

} // namespace
} // namespace kvl
