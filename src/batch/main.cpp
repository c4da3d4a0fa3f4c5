#include "batch/batch_command.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Reports are drawn (PDF) with the GUI library, which needs no display
    // when it draws offscreen; kvlbatch never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvlbatch"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return kvl::RunBatch(QCoreApplication::arguments().mid(1), out, err);
}
