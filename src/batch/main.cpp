#include "batch/batch_command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvlbatch"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return kvl::RunBatch(QCoreApplication::arguments().mid(1), out, err);
}
