/*
 * Drives UpdateWindow offscreen against an UpdateFlow whose HTTP, processes, kvl channel and
 * signature check are local doubles, and registers the class for the screen-test runner. One case
 * clicks the check button and lets the flow go through the two scripted prompts, the notes dialog
 * and the restart. A ModalDriver closes the notes dialog. The other case cancels at once and finds
 * nothing asked, run or started. Picture saves window images only when an environment variable
 * names a folder.
 */
#include "support/ui/screen_harness.h"
#include "updater/ui/update_window.h"
#include "updater/update_flow.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace kvl::test {

namespace {

class ServedHttp : public HttpClient {
public:
    HttpResponse Get(const QUrl& url, const QString&, const QString&) override {
        // Replies by URL path alone, so the host in the settings does not matter. Any path missing
        // from the map gets status 404 with an HTML body.
        return replies.value(url.path(), HttpResponse{true, 404, "<html>404</html>", {}});
    }
    QMap<QString, HttpResponse> replies;
};

// Runs the "installer" by writing its notes, as the real one does.
class InstallingProcesses : public ProcessLauncher {
public:
    explicit InstallingProcesses(QString notesPath) : notesPath_(std::move(notesPath)) {}
    bool Start(const QString& program, const QStringList& arguments) override {
        // Records the program's file name plus the joined arguments, so the check reads "kvl
        // --folder <data>" wherever the program lives.
        started << QFileInfo(program).fileName() + u' ' + arguments.join(u' ');
        return true;
    }
    std::optional<int> Run(const QString& program, const QStringList&, int) override {
        ran << QFileInfo(program).fileName();
        // Writes the notes file that the flow later shows in the notes dialog. It reports exit
        // code 0 whether or not the file could be opened.
        QFile notes(notesPath_);
        if (notes.open(QIODevice::WriteOnly)) {
            notes.write("Line one of the notes.\n");
        }
        return 0;
    }
    bool Open(const QString&) override { return true; }
    QStringList started;
    QStringList ran;

private:
    QString notesPath_;
};

class NoKvl : public KvlChannel {
public:
    bool Running() override { return false; }
    void RequestClose() override {}
};

class AcceptsGood : public SignatureCheck {
public:
    // Sets the reason on every call, success included. Only a signature of exactly "good" passes.
    bool Verify(const QString&, const QByteArray& signature, QString* why) const override {
        *why = QStringLiteral("no match");
        return signature == "good";
    }
};

// Saves a picture of `window` for a reviewer when $KVL_SCREENSHOT_DIR names
// a folder.
void Picture(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("KVL_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
}

} // namespace

class UpdateWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aCheckDownloadsInstallsShowsTheNotesAndStartsKvl() {
        QTemporaryDir data;
        QTemporaryDir programs;
        QFile version(data.filePath(QStringLiteral("CurrentVersion.dat")));
        QVERIFY(version.open(QIODevice::WriteOnly));
        // The installed version, one step below the served 2026.1.2, so the first prompt announces
        // an update.
        version.write("2026.1.1\r\n");
        version.close();
        ServedHttp http;
        http.replies[QStringLiteral("/version.dat")] =
            HttpResponse{true, 200, "2026.1.2   0000000013", {}};
        http.replies[QStringLiteral("/kvupdate.exe")] =
            HttpResponse{true, 200, "new installer", {}};
        http.replies[QStringLiteral("/kvupdate.sig")] = HttpResponse{true, 200, "good", {}};
        InstallingProcesses processes(data.filePath(QStringLiteral("update.txt")));
        NoKvl kvl;
        AcceptsGood signature;
        ScriptedPrompter prompts;
        // Both prompts must come in this order with these titles, and each is answered Yes. Any
        // other message ends up in Failures.
        prompts
            .Expect(QStringLiteral("There is a newer version available (2026.1.2). The size of "
                                   "this update is 0000000013 bytes. Do you want to download the "
                                   "update now?"),
                    Answer::Yes, QStringLiteral("New Version"))
            .Expect(QStringLiteral("Do you wish to apply this update now? If you answer No, you "
                                   "can apply the update later by executing the KVUPDATE.EXE file "
                                   "that is in the program directory."),
                    Answer::Yes, QStringLiteral("Apply Update"));
        GuiThreadPrompter gui(qApp, prompts);
        UpdateSettings settings;
        settings.Server = QUrl(QStringLiteral("https://example.invalid"));
        settings.DataFolder = data.path();
        settings.ProgramsFolder = programs.path();
        UpdateFlow flow(settings, UpdateSeams{http, processes, kvl, signature, gui, {}});
        QVERIFY(flow.Start());

        UpdateWindow window(flow);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Check For New Update"));
        auto* message = Control<QLabel>(&window, QStringLiteral("lblMessage"));
        auto* check = Control<QPushButton>(&window, QStringLiteral("cmdCheck"));
        QVERIFY(message && check && Control(&window, QStringLiteral("cmdCancel")) &&
                Control(&window, QStringLiteral("lblManual")));
        QCOMPARE(message->text(),
                 QStringLiteral("Click on Check For Update button to start process..."));
        QCOMPARE(check->text(), QStringLiteral("Check For Update"));
        Picture(&window, QStringLiteral("UpdateWindow"));

        QString notesShown;
        // Set up before the click because the notes dialog opens inside the flow's modal loop. The
        // driver records the text, adds a marker if the box is editable, then closes the dialog.
        ModalDriver notes(QStringLiteral("frmNotes"), [&notesShown](QWidget* dialog) {
            auto* text = Control<QPlainTextEdit>(dialog, QStringLiteral("txtNotes"));
            notesShown = text ? text->toPlainText() : QStringLiteral("<no txtNotes>");
            Picture(dialog, QStringLiteral("UpdateNotes"));
            if (text && !text->isReadOnly()) {
                notesShown += QStringLiteral("<editable>");
            }
            QTest::mouseClick(Control(dialog, QStringLiteral("cmdClose")), Qt::LeftButton);
        });
        QTest::mouseClick(check, Qt::LeftButton);
        // The button is disabled at once while the flow works.
        QVERIFY(!check->isEnabled());
        // The window hides itself when the flow ends. Up to 10 seconds are allowed for download,
        // install and the notes dialog.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
        QVERIFY(!window.Busy());

        QVERIFY2(prompts.Done(), qPrintable(prompts.Failures().join(u'\n')));
        QCOMPARE(notesShown, QStringLiteral("Line one of the notes.\n"));
        QCOMPARE(processes.ran, QStringList{QStringLiteral("kvupdate.exe")});
        // kvl is started again on the data folder, the one holding CurrentVersion.dat.
        QCOMPARE(processes.started, QStringList{QStringLiteral("kvl --folder ") + data.path()});
        // Checked with isVisibleTo because the window itself is hidden by now.
        QCOMPARE(
            Control<QProgressBar>(&window, QStringLiteral("prgDownload"))->isVisibleTo(&window),
            true);
    }

    void cancelClosesWithoutAsking() {
        QTemporaryDir data;
        QFile version(data.filePath(QStringLiteral("CurrentVersion.dat")));
        QVERIFY(version.open(QIODevice::WriteOnly));
        version.write("2026.1.1\r\n");
        version.close();
        ServedHttp http;
        InstallingProcesses processes(data.filePath(QStringLiteral("update.txt")));
        NoKvl kvl;
        AcceptsGood signature;
        ScriptedPrompter prompts;
        GuiThreadPrompter gui(qApp, prompts);
        UpdateSettings settings;
        settings.Server = QUrl(QStringLiteral("https://example.invalid"));
        settings.DataFolder = data.path();
        // The programs folder is the data folder here, since this case installs nothing.
        settings.ProgramsFolder = data.path();
        UpdateFlow flow(settings, UpdateSeams{http, processes, kvl, signature, gui, {}});
        QVERIFY(flow.Start());
        UpdateWindow window(flow);
        window.show();
        // No replies are served, so any request would get 404. The checks below show that Cancel
        // closes the window before any prompt or process.
        QTest::mouseClick(Control(&window, QStringLiteral("cmdCancel")), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(prompts.Messages().isEmpty());
        QVERIFY(processes.ran.isEmpty() && processes.started.isEmpty());
    }
};

// Adds the class to the runner's list during static initialisation.
KVL_SCREEN_TEST(UpdateWindowTest);

} // namespace kvl::test

#include "update_window_test.moc"
