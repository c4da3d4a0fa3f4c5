/*
 * Starts the program. It stops at once without a display, and a second copy hands over to the
 * running one. It then prepares the program folder, builds the services that the Session is made
 * from, and shows the splash screen. The real start-up happens when the splash asks to start: the
 * player file, main window, settings, season conversion and last league are opened there in that
 * order, with the window disabled until all of it finishes. Messages from later copies raise or
 * close whichever window is in front.
 */
#include "app/ui/error_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/program_screens.h"
#include "app/ui/splash_screen.h"
#include "league/convert_data.h"
#include "league/league.h"
#include "nfl/master_roster.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/curl_http_client.h"
#include "platform/curl_smtp_client.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "platform/ui/qt_prompter.h"
#include "program/program_settings.h"
#include "program/program_sounds.h"
#include "program/session.h"
#include "reports/report_output.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// Qt aborts without a display; say what is missing instead.
bool HaveDisplay() {
    // Any one non-empty variable is enough, so choosing a platform plugin through QT_QPA_PLATFORM
    // (offscreen, for instance) also passes.
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Settings keep colours as 0x00BBGGRR.
int64_t ToColourValue(const QColor& c) {
    // Alpha is dropped; pure red (255,0,0) gives 0x0000FF = 255, and pure blue (0,0,255) gives
    // 0xFF0000 = 16711680.
    return int64_t(c.red()) | (int64_t(c.green()) << 8) | (int64_t(c.blue()) << 16);
}

// The main window where it was at the last exit (positions in twips).
void RestoreWindow(QMainWindow& window, const kvl::ProgramSettings& s) {
    // Fifteen twips to a pixel: a saved width of 12000 twips becomes 800 pixels.
    constexpr int twips = 15;
    // A zero width or height means nothing was saved, so the window keeps its own size and is
    // centred on its screen.
    if (s.MainWindowWidth == 0 || s.MainWindowHeight == 0) {
        if (const QScreen* screen = window.screen()) {
            window.move(screen->availableGeometry().center() - window.rect().center());
        }
        return;
    }
    // Left and top are clamped at 0 so the window cannot start off the left or top edge; width and
    // height are not clamped.
    const QRect wanted(std::max(0, s.MainWindowLeft / twips), std::max(0, s.MainWindowTop / twips),
                       s.MainWindowWidth / twips, s.MainWindowHeight / twips);
    const QScreen* screen = window.screen();
    // A saved size wider or taller than the screen maximises the window instead; with no screen
    // known, the saved geometry is applied as it is.
    if (screen &&
        (wanted.width() > screen->size().width() || wanted.height() > screen->size().height())) {
        window.setWindowState(Qt::WindowMaximized);
        return;
    }
    window.setGeometry(wanted);
}

// The first start in a program folder: the player file is created and
// loaded from the master rosters.
void OpenPlayerFileFirstTime(kvl::Session& session, kvl::PlayerFile& players) {
    kvl::MasterRosterOptions options;
    options.IncludeDefensivePlayers = session.Settings.IncludeDefensivePlayers;
    // Taking defensive players turns the setting on and writes KVLW.INI straight away, so the
    // choice is kept on later starts.
    options.IncludeDefensivePlayersChosen = [&session] {
        session.Settings.IncludeDefensivePlayers = true;
        kvl::WriteIni(session);
    };
    kvl::Progress progress;
    // The lambda captures options and progress by reference, so it is valid only while this
    // function runs.
    players.OpenNFLFile(
        [&](kvl::PlayerFile& file) { kvl::PreloadNFLFile(session, file, options, progress); });
}

// The first "--folder" followed by a value wins, and a trailing "--folder" with no value is
// ignored. With no such argument the result is empty, and ResolveProgramFolder then chooses the
// folder.
QString FolderArgument(int argc, char* argv[]) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QStringLiteral("--folder")) {
            return QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    QTextStream err(stderr);
    // This must run before QApplication is constructed.
    if (!HaveDisplay()) {
        err << "kvl: no graphical display is available (DISPLAY and WAYLAND_DISPLAY are not "
               "set).\nRun kvl from a desktop session, or under a virtual display with "
               "xvfb-run.\n";
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvl"));

    // The folder is resolved before the single-instance check, so a refused second copy can
    // compare its folder with the running one's.
    const QString folder = kvl::ResolveProgramFolder(FolderArgument(argc, argv));
    kvl::SingleInstance instance(kvl::SingleInstance::DefaultName());
    if (!instance.Listen()) {
        // Another copy runs: bring it to the front and step back, saying so.
        const std::optional<QString> theirs = kvl::SingleInstance::Request(
            kvl::SingleInstance::DefaultName(), QStringLiteral("raise"));
        err << "kvl: Korvella is already running; it was brought to the front.\n";
        if (theirs && !theirs->isEmpty() &&
            QDir(*theirs).canonicalPath() != QDir(folder).canonicalPath()) {
            err << "kvl: the running copy works on the program folder " << *theirs << ", not on "
                << folder
                << ". Only one copy runs at a time: close it to work on another folder.\n";
        }
        // Exit code 3 tells this case apart from the 1 used for a missing display or an unusable
        // folder.
        return 3;
    }
    // Later copies receive this folder as the reply to their request, which is what they compare
    // against.
    instance.SetReply(folder);
    QString why;
    if (!kvl::PrepareProgramFolder(folder, kvl::InstalledResourceFolder(), &why)) {
        err << "kvl: " << why << '\n';
        return 1;
    }
    QDir::setCurrent(folder);

    kvl::MainWindow* window = nullptr;
    // Dialogs get the main window as parent once it exists; until the start handler sets window,
    // they have no parent.
    kvl::QtPrompter prompter([&window]() -> QWidget* { return window; });
    kvl::SystemClock clock;
    kvl::DialogErrorPresenter presenter;
    kvl::SystemClipboard clipboard;
    // End in the error report: the data files are closed (flushed) first.
    std::function<void()> closeDataFiles;
    // The reporter's final step closes the data files only once closeDataFiles has been set below.
    // An error raised before that point exits without closing them.
    kvl::ErrorReporter reporter(folder, clock, kvl::CurrentProgramInfo(), presenter, &clipboard,
                                [&closeDataFiles] {
                                    if (closeDataFiles) {
                                        closeDataFiles();
                                    }
                                    std::exit(1);
                                });
    kvl::SeededRandom random;
    auto sound = kvl::MakeSystemSoundPlayer();
    kvl::SystemProcessLauncher processes;
    kvl::DesktopSecretStore secrets;
    kvl::CurlHttpClient http;
    kvl::CurlSmtpClient smtp(clock);
    // The session keeps references to these services, so all of them are declared before it and
    // are destroyed after it.
    kvl::Services services{prompter,  reporter, clock,     random,
                           clipboard, *sound,   processes, secrets};
    services.Http = &http;
    services.Smtp = &smtp;
    kvl::Session session(services, folder);
    presenter.Attach(session);

    kvl::EnsureSettingsFile(session);
    // The splash screen's sound obeys the setting before the settings are read.
    session.Settings.SuppressSounds = kvl::ReadSuppressSoundsEarly(session);

    kvl::PlayerFile players(session);
    kvl::League league(session);
    // The lambda captures league and players by reference, and it is set only after both exist.
    closeDataFiles = [&] {
        league.CloseTeamFile();
        players.Close();
    };
    std::unique_ptr<kvl::MainWindow> mainWindow;
    kvl::ScreenRegistry screens;
    // Screens receive a getter rather than a pointer because the main window is created only when
    // the splash asks to start.
    kvl::RegisterProgramScreens(screens, session, league, players,
                                [&mainWindow] { return mainWindow.get(); });
    kvl::SplashScreen splash(random);
    // Kind 2 is sounds/intro1.wav in PlaySoundKind's table.
    kvl::PlaySoundKind(session, 2);
    QDir::setCurrent(folder);

    QObject::connect(&splash, &kvl::SplashScreen::EndRequested, &app, &QApplication::quit);
    QObject::connect(&splash, &kvl::SplashScreen::StartRequested, &app, [&] {
        kvl::PlaySoundKind(session, 3);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The player file is opened only when NFLROSTR.DAT exists. Otherwise it stays closed, and
        // the first-time path below creates it.
        if (QFileInfo::exists(session.ProgramPath(QStringLiteral("NFLROSTR.DAT")))) {
            players.OpenNFLFile();
        }
        mainWindow = std::make_unique<kvl::MainWindow>(session, league);
        mainWindow->SetPlayerFile(&players);
        mainWindow->SetScreens(&screens);
        window = mainWindow.get();
        // The window stays disabled through reading, conversion and league opening, and it is
        // enabled only at the end of this handler.
        mainWindow->setEnabled(false);
        kvl::FindAllLeagues(session);
        QDir(folder).mkpath(QStringLiteral("Reports"));
        const QPalette palette = QApplication::palette();
        // The palette's base and text colours serve as default colours, and the same pair is given
        // to the conversion.
        kvl::ReadIni(session, {ToColourValue(palette.color(QPalette::Base)),
                               ToColourValue(palette.color(QPalette::Text))});
        mainWindow->ApplySettings();
        RestoreWindow(*mainWindow, session.Settings);
        mainWindow->show();
        splash.close();
        // Data of an earlier season is converted first; what cannot be
        // made current ends the program.
        if (!kvl::ConvertToCurrentSeason(session, &players,
                                         {ToColourValue(palette.color(QPalette::Base)),
                                          ToColourValue(palette.color(QPalette::Text))})) {
            QGuiApplication::restoreOverrideCursor();
            mainWindow->CloseWithoutSaving();
            QCoreApplication::exit(1);
            return;
        }
        // Settings are applied a second time so the window reflects them as they stand after
        // conversion.
        mainWindow->ApplySettings();
        if (!players.IsOpen()) {
            OpenPlayerFileFirstTime(session, players);
        }
        mainWindow->OpenLastLeague();
        // The version check runs 500 ms later and is tied to the main window, so Qt drops the call
        // if the window is destroyed first.
        QTimer::singleShot(500, mainWindow.get(), &kvl::MainWindow::CheckForNewerVersion);
        mainWindow->setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    });
    QObject::connect(&instance, &kvl::SingleInstance::MessageReceived, &app,
                     [&](const QString& message) {
                         // "close" closes the main window when there is one. Any other message, or
                         // "close" arriving while only the splash shows, brings the front window
                         // forward.
                         QWidget* front = mainWindow ? static_cast<QWidget*>(mainWindow.get())
                                                     : static_cast<QWidget*>(&splash);
                         if (message == QStringLiteral("close") && mainWindow) {
                             mainWindow->close();
                         } else {
                             front->showNormal();
                             front->raise();
                             front->activateWindow();
                         }
                     });
    splash.show();
    const int status = QApplication::exec();
    // The player file is closed here, after the event loop and before mainWindow and the other
    // locals are destroyed.
    players.Close();
    return status;
}
