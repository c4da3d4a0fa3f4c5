// The floor of a command-line program's start: a Qt core application that
// does nothing.

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return 0;
}
