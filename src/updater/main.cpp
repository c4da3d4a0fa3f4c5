#include <QCoreApplication>
#include <QTextStream>

// The updater: compares the installed version with the maker's, fetches and
// runs the installer and starts kvl again. Until the update service exists it
// only says so.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "uplinker: no update service is configured yet.\n";
    return 1;
}
