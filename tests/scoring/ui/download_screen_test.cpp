/*
 * Drives the stats download screen and the stats password screen through a session whose HTTP
 * client is a fake. The fake serves files by name from a map and records each requested name and
 * login user. Each test builds a Fixture, which seeds the week 5 stats files and the two roster
 * files and stores a user name and password. It then opens a screen on the Fixture's prompter,
 * scripts the prompts it expects with Expect, and clicks controls found by object name. Afterwards
 * it checks Done, the screen state and the files left in the session folder, and the password
 * tests also read KVLW.INI back as CRLF lines.
 */
#include "nfl/nfl_tables.h"
#include "program/program_settings.h"
#include "scoring/stats_download.h"
#include "scoring/ui/download_screen.h"
#include "support/ui/screen_harness.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <map>

namespace kvl::test {
namespace {

// The stats service as the screens see it: answers by file name, and one
// name may hang until the transfer is cancelled.
class FakeStatsService : public HttpClient {
public:
    // Copies the user and password into the options so both entry points go through Fetch and are
    // recorded the same way.
    HttpResponse Get(const QUrl& url, const QString& user, const QString& password) override {
        HttpGetOptions options;
        options.User = user;
        options.Password = password;
        return Fetch(url, options);
    }
    HttpResponse Fetch(const QUrl& url, const HttpGetOptions& options) override {
        const QString name = url.fileName();
        {
            // Names and users are appended under the lock, so a Fetch on another thread and the
            // test's reads of the lists don't interleave.
            QMutexLocker lock(&mutex);
            requests << name;
            users << options.User;
        }
        HttpResponse response;
        // The hanging name polls the progress callback every 20 ms with zero counts and keeps
        // waiting while it returns true; once it returns false the response is a Cancelled failure
        // with Ok left unset.
        if (name == hang) {
            while (!options.OnProgress || options.OnProgress(0, 0)) {
                QThread::msleep(20);
            }
            response.Failure = HttpFailure::Cancelled;
            return response;
        }
        // Every other name succeeds at the transport level; a missing file still comes back as
        // status 404 with a "not found" body, so the screen has to look at Status, not just Ok.
        response.Ok = true;
        const auto it = files.find(name);
        response.Status = it == files.end() ? 404 : 200;
        response.Body = it == files.end() ? QByteArray("not found") : it->second;
        return response;
    }

    // Bodies keyed by the URL's file name, for example "22wk05co.txt".
    std::map<QString, QByteArray> files;
    // File name whose request blocks until the progress callback asks to stop.
    QString hang;
    QMutex mutex;
    // One entry per Fetch in call order, read by the tests to check which files were asked for and
    // with which login.
    QStringList requests;
    QStringList users;
};

struct Fixture {
    Fixture() {
        // Points the session's HTTP service at the fake, so every screen built on this session
        // fetches from the map below.
        t.services().Http = &http;
        // Seeds all four week 5 stats files, whose names the download screen asks for when the
        // week scroll is at 5.
        http.files["22wk05co.txt"] = "KVL Offensive week 5\r\n";
        http.files["22wk05ct.txt"] = ";KVL Team wk05 totals\r\n";
        http.files["22wk05cs.txt"] = "returns of week 5\r\n";
        http.files["22wk05cd.txt"] = "defense\nlines\n";
        http.files["players.nfl"] = "the offensive roster\r\n";
        http.files["defense.nfl"] = "the defensive roster\r\n";
        t.session().Settings.StatsUserName = QStringLiteral("coach");
        // The password goes through SetStatsPassword rather than a settings field; the password
        // tests show it lives in the secret store, not in the INI.
        SetStatsPassword(t.session(), QStringLiteral("Pa55"));
    }
    // The context holds a pointer to title, so title must outlive every screen built from it.
    ScreenContext Context() { return ScreenContext{t.prompter, {}, &title, {}}; }
    QString Failures() { return t.prompter.Failures().join('\n'); }

    TestSession t;
    FakeStatsService http;
    QString title = QStringLiteral("Korvella");
};

// Fails every read, write and removal, used to show that a refused password save keeps the old
// user name and writes no INI.
class RefusingSecretStore : public SecretStore {
public:
    std::optional<QString> Read(const QString&) override { return std::nullopt; }
    bool Write(const QString&, const QString&) override { return false; }
    bool Remove(const QString&) override { return false; }
};

// Returns KVLW.INI as Latin-1 lines split on CRLF, or an empty list when the file can't be opened,
// e.g. before any settings were written.
QStringList IniLines(const TestSession& t) {
    QFile ini(t.PathOf("KVLW.INI"));
    return ini.open(QIODevice::ReadOnly) ? QString::fromLatin1(ini.readAll()).split("\r\n")
                                         : QStringList();
}

} // namespace

class DownloadScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theWeekScrollNamesTheWeekAndDownloadNowFetchesIt() {
        Fixture f;
        f.http.files["statsstatus.dat"] = "Stats were updated <b>Monday</b>";
        DownloadScreen screen(f.Context(), f.t.session(), nullptr,
                              QString::fromLatin1(DownloadStatsCaption));
        QVERIFY(!screen.RosterMode());
        QCOMPARE(screen.objectName(), QStringLiteral("Download"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Download Stats"));
        auto* message = Control<QLabel>(&screen, "lblMessage");
        QCOMPARE(message->text(), QStringLiteral("Click Download Now to download week 1 stats."));
        // Moving the scroll to 5 updates both the week label and the message text at once.
        Control<QScrollBar>(&screen, "scrlWeek")->setValue(5);
        QCOMPARE(Control<QLabel>(&screen, "lblWeek")->text(),
                 QStringLiteral("NFL Week 5 ") + NflWeekLabel(5));
        QCOMPARE(message->text(), QStringLiteral("Click Download Now to download week 5 stats."));

        // The status line comes from statsstatus.dat; QTRY_COMPARE waits for it, and the plain
        // text format means the <b> tags show as written, not as bold.
        screen.LoadStatusLine();
        auto* status = Control<QLabel>(&screen, "lblStatus");
        QTRY_COMPARE(status->text(), QStringLiteral("Stats were updated <b>Monday</b>"));
        QCOMPARE(status->textFormat(), Qt::PlainText);

        f.t.prompter.Expect("Weekly stats downloaded.", Answer::Ok,
                            QStringLiteral("Download Completed"));
        // The click runs the whole download and its completion prompt before returning, so the
        // checks after it see the finished state.
        QTest::mouseClick(Control<QPushButton>(&screen, "cmdConnect"), Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QVERIFY(screen.Downloaded());
        QVERIFY(!screen.Busy());
        QCOMPARE(screen.SavedOffensiveFile(), f.t.PathOf("22wk05co.txt"));
        QVERIFY(QFile::exists(f.t.PathOf("22wk05cd.txt")));
        // The last request carried the stored user name, so the weekly files are fetched with the
        // login.
        QCOMPARE(f.http.users.last(), QStringLiteral("coach"));
        // The step label stays on the defensive player step, the last one it showed.
        QCOMPARE(Control<QLabel>(&screen, "lblStep")->text(),
                 QStringLiteral("Downloading defensive player stats...."));
    }

    void refusalsAndTheProxyQuestionSaySoAndSaveNothing() {
        Fixture f;
        // With both credentials empty, Download Now asks for them and sends no request at all.
        f.t.session().Settings.StatsUserName.clear();
        SetStatsPassword(f.t.session(), {});
        {
            // Each screen lives in its own block so it is destroyed before the next one is built
            // on the same session.
            DownloadScreen screen(f.Context(), f.t.session(), nullptr,
                                  QString::fromLatin1(DownloadStatsCaption));
            Control<QScrollBar>(&screen, "scrlWeek")->setValue(4);
            f.t.prompter.Expect(CredentialsNeededMessage(), Answer::Ok,
                                QStringLiteral("Stats Authorization"));
            QTest::mouseClick(Control<QPushButton>(&screen, "cmdConnect"), Qt::LeftButton);
            QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
            QVERIFY(f.http.requests.isEmpty());
        }
        {
            // The CO file answers 200 but its body is a proxy error page; the screen asks whether
            // to open the browser, and on Yes opens StatsDownloadPage.
            f.http.files["22wk02co.txt"] = "<h1>HTTP Error 407 proxy</h1>";
            DownloadScreen screen(f.Context(), f.t.session(), nullptr,
                                  QString::fromLatin1(DownloadStatsCaption));
            Control<QScrollBar>(&screen, "scrlWeek")->setValue(2);
            f.t.prompter.Expect(
                "It appears that you are using a proxy server for your internet conncection. "
                "When using a proxy server you will probably have to use your web browser to "
                "access the stats. Do you want to start your web browser now?",
                Answer::Yes, QStringLiteral("Proxy Server Detected"));
            QTest::mouseClick(Control<QPushButton>(&screen, "cmdConnect"), Qt::LeftButton);
            QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
            QCOMPARE(f.t.processes.opened, QStringList{QString::fromLatin1(StatsDownloadPage)});
            QVERIFY(!screen.Downloaded());
        }
        // The error page was never written to disk.
        QVERIFY(!QFile::exists(f.t.PathOf("22wk02co.txt")));
    }

    void cancelStopsATransferThatHangs() {
        Fixture f;
        // The team totals file hangs, so the transfer stalls partway and only Cancel can end it.
        f.http.hang = QStringLiteral("22wk05ct.txt");
        DownloadScreen screen(f.Context(), f.t.session(), nullptr,
                              QString::fromLatin1(DownloadStatsCaption));
        Control<QScrollBar>(&screen, "scrlWeek")->setValue(5);
        screen.show();
        // The timer fires while the click below is still running the download, so it checks the
        // busy state from inside the transfer, with Download Now disabled, and then clicks Cancel.
        QTimer::singleShot(300, &screen, [&screen] {
            QVERIFY(screen.Busy());
            QVERIFY(!Control<QPushButton>(&screen, "cmdConnect")->isEnabled());
            QTest::mouseClick(Control<QPushButton>(&screen, "cmdCancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(&screen, "cmdConnect"), Qt::LeftButton);
        // After the cancel no prompt appears, the offensive file is not saved and the screen is
        // hidden.
        QVERIFY(screen.Result().Cancelled);
        QVERIFY(!screen.Downloaded());
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QVERIFY(!QFile::exists(f.t.PathOf("22wk05co.txt")));
        QVERIFY(!screen.isVisible());
    }

    void rosterModeLeavesTheRefreshAnswer() {
        Fixture f;
        // With defensive players excluded, only players.nfl is requested, not defense.nfl.
        f.t.session().Settings.IncludeDefensivePlayers = false;
        DownloadScreen screen(f.Context(), f.t.session(), nullptr,
                              QString::fromLatin1(DownloadRosterCaption));
        QVERIFY(screen.RosterMode());
        QVERIFY(Control<QScrollBar>(&screen, "scrlWeek")->isHidden());
        QVERIFY(Control<QLabel>(&screen, "lblWeek")->text().isEmpty());
        f.t.prompter.Expect(
            "Player roster(s) downloaded. Do you wish to refresh your NFL Player file now?",
            Answer::Yes, QStringLiteral("Download Completed"));
        QTest::mouseClick(Control<QPushButton>(&screen, "cmdConnect"), Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        // The Yes answer to the refresh prompt is kept for the caller in RefreshWanted.
        QVERIFY(screen.RefreshWanted());
        QCOMPARE(f.http.requests, QStringList{QStringLiteral("players.nfl")});
        // The single recorded user is empty, so the roster file is fetched without the stored
        // login.
        QCOMPARE(f.http.users, QStringList{QString()}); // the public base gets no login
    }

    void thePasswordGoesToTheSecretStoreOnly() {
        Fixture f;
        // An old password in line 66 moves to the store when the settings are read.
        QVERIFY(WriteIni(f.t.session()));
        QStringList lines = IniLines(f.t);
        QVERIFY(lines.size() >= 66);
        // Index 65 is that 66th line of the CRLF-split file.
        lines[65] = QStringLiteral("0ldPass");
        QFile ini(f.t.PathOf("KVLW.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(lines.join("\r\n").toLatin1());
        ini.close();
        ReadIni(f.t.session());

        PasswordScreen screen(f.Context(), f.t.session());
        QCOMPARE(screen.objectName(), QStringLiteral("Password"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Stats User Name and Password"));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto* user = Control<QLineEdit>(&screen, "txtUserName");
        auto* password = Control<QLineEdit>(&screen, "txtPassword");
        auto* ok = Control<QPushButton>(&screen, "cmdOK");
        // The moved password is shown masked, and OK stays disabled until something is edited.
        QCOMPARE(password->text(), QStringLiteral("0ldPass"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(!ok->isEnabled());

        // The colon makes the name invalid; moving focus to the password field triggers the check
        // and its prompt, and focus returns to the user name.
        TypeInto(user, QStringLiteral("co:ach"));
        QVERIFY(ok->isEnabled());
        f.t.prompter.Expect(
            "User Name contains invalid special character(s). Please use a user name that does "
            "not contain a /, @, #, %, ? or : .",
            Answer::Ok, QStringLiteral("Invalid User Name"));
        password->setFocus();
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QTRY_VERIFY(user->hasFocus());

        TypeInto(user, QStringLiteral("newcoach"));
        TypeInto(password, QStringLiteral("N3wPass"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QTRY_VERIFY(!screen.isVisible());
        QCOMPARE(StatsPassword(f.t.session()), QStringLiteral("N3wPass"));
        lines = IniLines(f.t);
        QCOMPARE(lines.value(64).trimmed(), QStringLiteral("newcoach"));
        QCOMPARE(lines.value(65).trimmed(), QString());
    }

    void aRefusedPasswordSavesNothing() {
        Fixture f;
        RefusingSecretStore refusing;
        // A second session over the same folder reuses the fixture's services but swaps in the
        // refusing store.
        Services services{f.t.prompter,  f.t.errors, f.t.clock,     f.t.random,
                          f.t.clipboard, f.t.sound,  f.t.processes, refusing};
        Session session(services, f.t.Folder());
        session.Settings.StatsUserName = QStringLiteral("coach");
        PasswordScreen screen(f.Context(), session);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        TypeInto(Control<QLineEdit>(&screen, "txtUserName"), QStringLiteral("other"));
        TypeInto(Control<QLineEdit>(&screen, "txtPassword"), QStringLiteral("Secret1"));
        f.t.prompter.Expect("The password could not be kept in the secret store, so the user "
                            "name and password were not saved.");
        // OK can't store the password, so the screen stays open, the session keeps "coach" and no
        // KVLW.INI is written.
        QTest::mouseClick(Control<QPushButton>(&screen, "cmdOK"), Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QVERIFY(screen.isVisible());
        QCOMPARE(session.Settings.StatsUserName, QStringLiteral("coach"));
        QVERIFY(!QFile::exists(f.t.PathOf("KVLW.INI")));
        // Closing with unsaved edits still asks to discard them.
        f.t.prompter.Expect("Are you sure you wish to discard changes?", Answer::Yes);
        screen.close();
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
    }

    void discardingChangesAsksFirst() {
        Fixture f;
        PasswordScreen screen(f.Context(), f.t.session());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        TypeInto(Control<QLineEdit>(&screen, "txtUserName"), QStringLiteral("someone"));
        // Answering No keeps the screen open with the edit unsaved; the second Cancel, answered
        // Yes, closes it, and the stored user name stays "coach" either way.
        f.t.prompter.Expect("Are you sure you wish to discard changes?", Answer::No);
        QTest::mouseClick(Control<QPushButton>(&screen, "cmdCancel"), Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QVERIFY(screen.isVisible());
        QCOMPARE(f.t.session().Settings.StatsUserName, QStringLiteral("coach"));
        f.t.prompter.Expect("Are you sure you wish to discard changes?", Answer::Yes);
        QTest::mouseClick(Control<QPushButton>(&screen, "cmdCancel"), Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.Failures()));
        QTRY_VERIFY(!screen.isVisible());
        QCOMPARE(f.t.session().Settings.StatsUserName, QStringLiteral("coach"));
    }
};

KVL_SCREEN_TEST(DownloadScreenTest);

} // namespace kvl::test

#include "download_screen_test.moc"
