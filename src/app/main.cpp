#include "app/program_settings.h"
#include "app/session.h"
#include "app/ui/error_dialog.h"
#include "app/ui/main_window.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_prompter.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QTextStream>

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

    kvl::MainWindow mainWindow(session);
    window = &mainWindow;
    mainWindow.show();
    const int status = QApplication::exec();
    if (session.Settings.WasRead) {
        kvl::WriteIni(session);
    }
    return status;
}
