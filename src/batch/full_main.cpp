// kvlbatch-full: every command of kvlbatch, started by kvlbatch for those
// that draw, go online or use archives.

#include "batch/batch_command.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Only the commands that draw (reports to PDF, ...) start the GUI side of
    // Qt; it needs no display when it draws offscreen, and kvlbatch never
    // opens a window.
    std::unique_ptr<QCoreApplication> app;
    if (kvl::BatchCommandDraws(arguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kvlbatch"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return kvl::RunBatch(QCoreApplication::arguments().mid(1), out, err);
}
