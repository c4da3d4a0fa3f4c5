// uplinker against a real HTTPS server on loopback, with an update built by
// scripts/make-update and signed with this build tree's test key.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace {

// A missing or unreadable file reads as "<missing>", so comparisons fail visibly instead of
// matching an empty file.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& content, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
    f.close();
    // Adds owner execute so the shell-script kvl and the served installer can be run.
    if (executable) {
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
}

// Every file and folder beneath `folder` with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        // Folders are entered as "<folder>" so that an added empty folder still changes the
        // snapshot. Keys are relative, so two snapshots of the same folder compare directly.
        files[rel] = it.fileInfo().isDir() ? QByteArray("<folder>") : ReadAll(path);
    }
    return files;
}

struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

Ran RunProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Ran r;
    // After 120 seconds the program is killed and the result keeps exitCode -1 and err "timed
    // out". Its output is dropped.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // A crash also gives -1, the same as a timeout.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A process the test starts that says one line when it is ready.
class Helper {
public:
    Helper(const QStringList& args, const QProcessEnvironment& env) {
        process_.setProcessEnvironment(env);
        // -u makes Python's output unbuffered, so the ready line arrives while the helper keeps
        // running.
        process_.start(QStringLiteral("python3"), QStringList{QStringLiteral("-u")} + args);
        // Reads until a newline has arrived. If the helper stays silent for 10 seconds, Ready() is
        // left empty or partial, and the callers' port or "listening" checks catch that.
        while (!ready_.contains(u'\n') && process_.waitForReadyRead(10000)) {
            ready_ += QString::fromUtf8(process_.readAllStandardOutput());
        }
    }
    ~Helper() {
        // Kills and then waits, so no helper outlives its fixture.
        process_.kill();
        process_.waitForFinished();
    }
    QString Ready() const { return ready_; }
    bool Finished(int ms) { return process_.waitForFinished(ms); }

private:
    QProcess process_;
    QString ready_;
};

const QString kNotes = QStringLiteral("What is new in 2026.1.2:\n- better things\n");

class UpdateEndToEnd : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        env_ = QProcessEnvironment::systemEnvironment();
        // The test's own temporary folder: kvl's socket lives there, so a
        // real kvl of this user is never asked to close.
        QDir().mkpath(Path(QStringLiteral("tmp")));
        env_.insert(QStringLiteral("TMPDIR"), Path(QStringLiteral("tmp")));
        // Removed so that a value from the outer environment cannot make the installer fail. Only
        // the midway-failure case sets it.
        env_.remove(QStringLiteral("KVUPDATE_FAIL_AT_STEP"));

        // The installed programs, with uplinker among them.
        QDir().mkpath(Programs());
        // uplinker is copied in with its permissions so that it runs from inside the programs
        // folder it updates.
        ASSERT_TRUE(QFile::copy(QStringLiteral(UPLINKER_TEST_PATH), Programs("uplinker")));
        QFile::setPermissions(Programs("uplinker"), QFile::permissions(UPLINKER_TEST_PATH));
        Write(Programs("kvl"), KvlScript("old kvl"), true);
        Write(Programs("lib.txt"), "old lib\n");
        Write(Programs("help/index.html"), "<p>old help</p>\n");
        // The program folder kvl wrote CurrentVersion.dat into, with the
        // last update's leftovers.
        Write(Data("CurrentVersion.dat"), "2026.1.1\r\n");
        Write(Data("kvupdate.exe"), "the previous installer\n");
        Write(Data("update.txt"), "the previous notes\n");

        // The new release, built into an update the test serves.
        Write(Path("tree/kvl"), KvlScript("new kvl"), true);
        Write(Path("tree/lib.txt"), "new lib\n");
        Write(Path("tree/help/index.html"), "<p>new help</p>\n");
        Write(Path("tree/help/new.html"), "<p>a new page</p>\n");
        Write(Path("notes.txt"), kNotes.toUtf8());
        // The script builds the update into site/. The cases later read back and restore
        // kvupdate.exe, version.dat and kvupdate.sig from there.
        const Ran made = RunProgram(
            QStringLiteral(MAKE_UPDATE_SCRIPT),
            {QStringLiteral("--tree"), Path("tree"), QStringLiteral("--version"),
             QStringLiteral("2026.1.2"), QStringLiteral("--key"), QStringLiteral(UPDATE_TEST_KEY),
             QStringLiteral("--notes"), Path("notes.txt"), QStringLiteral("--out"), Site()},
            env_);
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

        const Ran cert =
            RunProgram(QStringLiteral("openssl"),
                       {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                        QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                        QStringLiteral("-keyout"), Path("server.key"), QStringLiteral("-out"),
                        Path("server.crt"), QStringLiteral("-days"), QStringLiteral("1"),
                        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                        QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")},
                       env_);
        ASSERT_EQ(cert.exitCode, 0) << cert.err.toStdString();
    }

    QString Path(const QString& rel) const { return root_.filePath(rel); }
    QString Path(const char* rel) const { return Path(QString::fromLatin1(rel)); }
    // With no argument it names the folder itself; with a name it names a path inside it. Data
    // works the same way.
    QString Programs(const char* rel = "") const {
        return *rel ? Path(QStringLiteral("programs/") + QString::fromLatin1(rel))
                    : Path("programs");
    }
    QString Data(const char* rel = "") const {
        return *rel ? Path(QStringLiteral("data/") + QString::fromLatin1(rel)) : Path("data");
    }
    // Unlike Programs and Data, with no argument this gives the site path with a trailing slash.
    QString Site(const char* rel = "") const {
        return Path(QStringLiteral("site/") + QString::fromLatin1(rel));
    }
    QString StartLog() const { return Path("starts.log"); }
    // kvl is started without waiting for it, so its note may come a little
    // after uplinker has ended.
    QByteArray AwaitStartLog() const {
        // Polls every 50 ms for up to about 5 seconds until the log ends in a newline. It then
        // returns whatever is there, which may still be "<missing>".
        for (int i = 0; i < 100 && !ReadAll(StartLog()).endsWith('\n'); ++i) {
            QThread::msleep(50);
        }
        return ReadAll(StartLog());
    }

    // A kvl that notes how it was started.
    QByteArray KvlScript(const char* which) const {
        // Each start appends one line: the label and the arguments. For example, a start with
        // "--folder D" adds "new kvl --folder D".
        return QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n")
            .arg(QString::fromLatin1(which), StartLog())
            .toUtf8();
    }

    std::unique_ptr<Helper> StartServer(const QStringList& extra = {}) {
        auto server = std::make_unique<Helper>(
            QStringList{QStringLiteral(KVL_TEST_DATA "/updater/https_server.py"), Site(),
                        Path("server.crt"), Path("server.key")} +
                extra,
            env_);
        // The server's ready line carries "port N". With no match, port_ is 0, which the cases
        // check before going on.
        static const QRegularExpression portLine(QStringLiteral(R"(port (\d+))"));
        const auto match = portLine.match(server->Ready());
        port_ = match.hasMatch() ? match.captured(1).toInt() : 0;
        return server;
    }
    QString ServerUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }

    // Every run passes --yes and the data folder. Callers add the server and the trust options.
    Ran Uplinker(const QStringList& extra) {
        return RunProgram(
            Programs("uplinker"),
            QStringList{QStringLiteral("--yes"), QStringLiteral("--folder"), Data()} + extra, env_);
    }
    QStringList Trusted() const {
        return {QStringLiteral("--server"), ServerUrl(), QStringLiteral("--ca-file"),
                Path("server.crt")};
    }

    std::unique_ptr<Helper> StandInKvl(const char* mode) {
        const QString socket = Path(QStringLiteral("tmp/korvella-kvl-%1").arg(getuid()));
        return std::make_unique<Helper>(
            QStringList{QStringLiteral(KVL_TEST_DATA "/updater/kvl_stand_in.py"), socket,
                        Path("stand-in.log"), Programs("lib.txt"), QString::fromLatin1(mode)},
            env_);
    }

    QTemporaryDir root_;
    QProcessEnvironment env_;
    int port_ = 0;
};

TEST_F(UpdateEndToEnd, ASignedUpdateIsInstalledAndKvlStartedAgain) {
    auto server = StartServer();
    ASSERT_NE(port_, 0) << "the HTTPS server did not start";
    // Read before the run, to compare with the installer uplinker leaves in the data folder.
    const QByteArray installer = ReadAll(Site("kvupdate.exe"));

    const Ran ran = Uplinker(Trusted());
    ASSERT_EQ(ran.exitCode, 0) << ran.err.toStdString();
    EXPECT_TRUE(ran.err.contains(QStringLiteral(
        "New Version: There is a newer version available (2026.1.2). The size of this update is ")))
        << ran.err.toStdString();
    EXPECT_TRUE(ran.out.contains(QStringLiteral("\"outcome\":\"applied\"")));
    EXPECT_TRUE(ran.out.contains(QStringLiteral("better things"))) << ran.out.toStdString();

    EXPECT_EQ(ReadAll(Programs("lib.txt")), QByteArray("new lib\n"));
    EXPECT_EQ(ReadAll(Programs("help/index.html")), QByteArray("<p>new help</p>\n"));
    EXPECT_EQ(ReadAll(Programs("help/new.html")), QByteArray("<p>a new page</p>\n"));
    EXPECT_EQ(ReadAll(Data("kvupdate.exe")), installer);
    EXPECT_TRUE(QFileInfo(Data("kvupdate.exe")).isExecutable());
    EXPECT_EQ(ReadAll(Data("update.txt")), kNotes.toUtf8());
    // No partial download is left beside the installer.
    EXPECT_FALSE(QFile::exists(Data("kvupdate.exe.part")));
    // Only the new kvl was started, once, on the program folder.
    EXPECT_EQ(AwaitStartLog(), QStringLiteral("new kvl --folder %1\n").arg(Data()).toUtf8());
    // Nothing is left beside the programs.
    QStringList names = Snapshot(Programs()).keys();
    // Sorted because the iterator's order is not fixed.
    names.sort();
    EXPECT_EQ(names, (QStringList{"help", "help/index.html", "help/new.html", "kvl", "lib.txt",
                                  "uplinker"}));
}

TEST_F(UpdateEndToEnd, AnUpdateThatFailsAnyCheckChangesNothingAndRunsNothing) {
    struct Case {
        const char* name;
        std::function<void(UpdateEndToEnd&)> spoil;
        QStringList serverExtra;
        bool trusted;
        const char* expected;
    };
    // Copies of what SetUp built. Each case restores them before it spoils one thing.
    const QByteArray goodInstaller = ReadAll(Site("kvupdate.exe"));
    const QByteArray goodVersion = ReadAll(Site("version.dat"));
    const QByteArray goodSignature = ReadAll(Site("kvupdate.sig"));
    // Writes a version.dat that announces a false size. The version is left-aligned in 11
    // characters and the size right-aligned in 10. For example, size 500 gives "2026.1.2", 3
    // spaces, 7 spaces, then "500".
    const auto announce = [](UpdateEndToEnd& t, qint64 size) {
        Write(t.Site("version.dat"), QStringLiteral("%1%2\r\n")
                                         .arg(QStringLiteral("2026.1.2"), -11)
                                         .arg(size, 10)
                                         .toLatin1());
    };
    // Each case spoils one thing on the server or in how uplinker trusts it, and gives the start
    // of the error text uplinker must print. "truncated body" asks the server script to cut the
    // installer short, and "untrusted certificate" leaves out --ca-file.
    const Case cases[] = {
        {"tampered installer",
         [&](UpdateEndToEnd& t) {
             QByteArray bad = goodInstaller;
             // Flips one bit of the middle byte, so the size is unchanged and only the signature
             // check can notice.
             bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x20);
             Write(t.Site("kvupdate.exe"), bad);
         },
         {},
         true,
         "Update Error: Error 3 - the update's signature check failed"},
        {"signed by another key",
         [&](UpdateEndToEnd& t) {
             // A new Ed25519 key signs the real installer, giving a well-formed signature that
             // uplinker must still refuse.
             const Ran k = RunProgram(QStringLiteral("openssl"),
                                      {QStringLiteral("genpkey"), QStringLiteral("-algorithm"),
                                       QStringLiteral("ed25519"), QStringLiteral("-out"),
                                       t.Path("other.pem")},
                                      t.env_);
             ASSERT_EQ(k.exitCode, 0);
             QProcess sign;
             sign.start(
                 QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("openssl pkeyutl -sign -inkey '%1' -rawin -in '%2' | "
                                 "base64 -w0 > '%3'")
                      .arg(t.Path("other.pem"), t.Site("kvupdate.exe"), t.Site("kvupdate.sig"))});
             ASSERT_TRUE(sign.waitForFinished());
             // Makes sure the new signature really differs from the good one, or the case would
             // prove nothing.
             ASSERT_NE(ReadAll(t.Site("kvupdate.sig")), goodSignature);
         },
         {},
         true,
         "Update Error: Error 3 - the update's signature check failed"},
        {"unsigned",
         [](UpdateEndToEnd& t) { QFile::remove(t.Site("kvupdate.sig")); },
         {},
         true,
         "Update Error: Error 404 - the update's signature could not be downloaded"},
        {"announced larger",
         [&](UpdateEndToEnd& t) { announce(t, goodInstaller.size() + 1); },
         {},
         true,
         "Update Error: Error 2 - the update has"},
        {"announced smaller",
         [&](UpdateEndToEnd& t) { announce(t, goodInstaller.size() - 1); },
         {},
         true,
         "Update Error: Error 2 - the update is larger than"},
        {"truncated body",
         [](UpdateEndToEnd&) {},
         {"--truncate", "kvupdate.exe"},
         true,
         "Update Error: Error 1 - the update could not be downloaded"},
        {"installer missing",
         [](UpdateEndToEnd& t) { QFile::remove(t.Site("kvupdate.exe")); },
         {},
         true,
         "Update Error: Error 404 - the server answered status 404"},
        {"version missing",
         [](UpdateEndToEnd& t) { QFile::remove(t.Site("version.dat")); },
         {},
         true,
         "Version Information: Version information could not be found. Try again later."},
        {"untrusted certificate",
         [](UpdateEndToEnd&) {},
         {},
         false,
         "Version Information: Version information could not be found. Try again later."},
    };
    // Taken once. Every case must leave both folders exactly like this and start no kvl.
    const auto programsBefore = Snapshot(Programs());
    const auto dataBefore = Snapshot(Data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the good files before each case so that one case's damage does not carry into
        // the next.
        Write(Site("kvupdate.exe"), goodInstaller, true);
        Write(Site("version.dat"), goodVersion);
        Write(Site("kvupdate.sig"), goodSignature);
        c.spoil(*this);
        // Each case gets its own server because serverExtra differs. The server is killed when the
        // iteration ends.
        auto server = StartServer(c.serverExtra);
        ASSERT_NE(port_, 0);
        const Ran ran =
            Uplinker(c.trusted ? Trusted() : QStringList{QStringLiteral("--server"), ServerUrl()});
        // Every refused update ends with 1, unlike the argument refusal below, which ends with 2.
        EXPECT_EQ(ran.exitCode, 1) << ran.err.toStdString();
        EXPECT_TRUE(ran.err.contains(QString::fromLatin1(c.expected))) << ran.err.toStdString();
        EXPECT_EQ(Snapshot(Programs()), programsBefore);
        EXPECT_EQ(Snapshot(Data()), dataBefore);
        EXPECT_FALSE(QFile::exists(StartLog()));
    }

    // A plain http address is refused before anything is asked.
    const Ran http = Uplinker({QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:1")});
    // Exit code 2 marks an argument that was refused before any request.
    EXPECT_EQ(http.exitCode, 2);
    EXPECT_TRUE(http.err.contains(QStringLiteral("--server must be an https address")));
    EXPECT_EQ(Snapshot(Programs()), programsBefore);
    EXPECT_EQ(Snapshot(Data()), dataBefore);
    EXPECT_FALSE(QFile::exists(StartLog()));
}

TEST_F(UpdateEndToEnd, TheInstallerWaitsUntilKvlHasEnded) {
    auto server = StartServer();
    auto kvl = StandInKvl("closes");
    ASSERT_EQ(kvl->Ready().trimmed(), QStringLiteral("listening"));

    const Ran ran = Uplinker(Trusted());
    ASSERT_EQ(ran.exitCode, 0) << ran.err.toStdString();
    EXPECT_TRUE(kvl->Finished(5000));
    // kvl was asked to close and, to its last moment, ran on the old files.
    EXPECT_EQ(ReadAll(Path("stand-in.log")), QByteArray("close\nat exit: old lib\n"));
    EXPECT_EQ(ReadAll(Programs("lib.txt")), QByteArray("new lib\n"));
}

TEST_F(UpdateEndToEnd, AKvlThatStaysOpenKeepsTheOldPrograms) {
    auto server = StartServer();
    auto kvl = StandInKvl("stays");
    ASSERT_EQ(kvl->Ready().trimmed(), QStringLiteral("listening"));
    const auto programsBefore = Snapshot(Programs());

    const Ran ran =
        Uplinker(Trusted() + QStringList{QStringLiteral("--wait"), QStringLiteral("1")});
    EXPECT_EQ(ran.exitCode, 1);
    EXPECT_TRUE(ran.err.contains(QStringLiteral("Apply Update: Korvella is still running")))
        << ran.err.toStdString();
    EXPECT_EQ(Snapshot(Programs()), programsBefore);
    EXPECT_FALSE(QFile::exists(StartLog()));
    EXPECT_FALSE(kvl->Finished(100));
    // The checked installer stays for later.
    EXPECT_EQ(ReadAll(Data("kvupdate.exe")), ReadAll(Site("kvupdate.exe")));
}

TEST_F(UpdateEndToEnd, AnInstallerThatFailsMidwayPutsTheOldTreeBack) {
    auto server = StartServer();
    const auto programsBefore = Snapshot(Programs());
    // KVUPDATE_FAIL_AT_STEP makes the installer fail at the named step. Each step must end with
    // the old tree back in place.
    for (const char* step : {"1", "2", "4"}) {
        SCOPED_TRACE(step);
        env_.insert(QStringLiteral("KVUPDATE_FAIL_AT_STEP"), QString::fromLatin1(step));
        const Ran ran = Uplinker(Trusted());
        EXPECT_EQ(ran.exitCode, 1);
        EXPECT_TRUE(ran.err.contains(
            QStringLiteral("Update Error: Error 5 - the installer ended with code 1")))
            << ran.err.toStdString();
        EXPECT_EQ(Snapshot(Programs()), programsBefore);
        // No notes are left when the install fails.
        EXPECT_FALSE(QFile::exists(Data("update.txt")));
        // kvl comes back all the same: the old one.
        EXPECT_EQ(AwaitStartLog(), QStringLiteral("old kvl --folder %1\n").arg(Data()).toUtf8());
        // Removed so the next step's AwaitStartLog sees only its own line.
        QFile::remove(StartLog());
    }
}

} // namespace
