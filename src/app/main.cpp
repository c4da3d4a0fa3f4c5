#include "app/program_settings.h"
#include "app/session.h"
#include "app/ui/error_dialog.h"
#include "app/ui/main_window.h"
#include "league/league.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_prompter.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// Qt aborts without a display; say what is missing instead.
bool HaveDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Settings keep colours as 0x00BBGGRR.
int64_t ToColourValue(const QColor& c) {
    return int64_t(c.red()) | (int64_t(c.green()) << 8) | (int64_t(c.blue()) << 16);
}

// The main window where it was at the last exit (positions in twips).
void RestoreWindow(QMainWindow& window, const kvl::ProgramSettings& s) {
    constexpr int twips = 15;
    if (s.MainWindowWidth == 0 || s.MainWindowHeight == 0) {
        if (const QScreen* screen = window.screen()) {
            window.move(screen->availableGeometry().center() - window.rect().center());
        }
        return;
    }
    const QRect wanted(std::max(0, s.MainWindowLeft / twips), std::max(0, s.MainWindowTop / twips),
                       s.MainWindowWidth / twips, s.MainWindowHeight / twips);
    const QScreen* screen = window.screen();
    if (screen &&
        (wanted.width() > screen->size().width() || wanted.height() > screen->size().height())) {
        window.setWindowState(Qt::WindowMaximized);
        return;
    }
    window.setGeometry(wanted);
}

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
    if (!HaveDisplay()) {
        err << "kvl: no graphical display is available (DISPLAY and WAYLAND_DISPLAY are not "
               "set).\nRun kvl from a desktop session, or under a virtual display with "
               "xvfb-run.\n";
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvl"));

    const QString folder = kvl::ResolveProgramFolder(FolderArgument(argc, argv));
    QString why;
    if (!kvl::PrepareProgramFolder(folder, kvl::InstalledResourceFolder(), &why)) {
        err << "kvl: " << why << '\n';
        return 1;
    }
    QDir::setCurrent(folder);

    kvl::MainWindow* window = nullptr;
    kvl::QtPrompter prompter([&window]() -> QWidget* { return window; });
    kvl::SystemClock clock;
    kvl::DialogErrorPresenter presenter;
    kvl::SystemClipboard clipboard;
    kvl::ErrorReporter reporter(folder, clock, kvl::CurrentProgramInfo(), presenter, &clipboard,
                                [] { std::exit(1); });
    kvl::SeededRandom random;
    auto sound = kvl::MakeSystemSoundPlayer();
    kvl::SystemProcessLauncher processes;
    kvl::DesktopSecretStore secrets;
    kvl::Services services{prompter,  reporter, clock,     random,
                           clipboard, *sound,   processes, secrets};
    kvl::Session session(services, folder);
    presenter.Attach(session);

    kvl::EnsureSettingsFile(session);
    const QPalette palette = QApplication::palette();
    kvl::ReadIni(session, {ToColourValue(palette.color(QPalette::Base)),
                           ToColourValue(palette.color(QPalette::Text))});

    kvl::League league(session);
    kvl::MainWindow mainWindow(session, league);
    window = &mainWindow;
    kvl::FindAllLeagues(session);
    QDir(folder).mkpath(QStringLiteral("Reports"));
    RestoreWindow(mainWindow, session.Settings);
    mainWindow.show();
    mainWindow.OpenLastLeague();
    QTimer::singleShot(500, &mainWindow, &kvl::MainWindow::CheckForNewerVersion);
    return QApplication::exec();
}
