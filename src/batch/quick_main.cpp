// kvlbatch: runs the commands that need neither the desktop's side of Qt nor
// the network itself, and hands every other command line to kvlbatch-full.

#include "batch/batch_command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// The full program's path: beside this program's own file.
std::string FullProgramPath() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return {};
    }
    std::string path(self, size_t(length));
    path.resize(path.rfind('/') + 1);
    return path + kvl::FullBatchProgram;
}

// Replaces this process with the full program, with the same arguments,
// standard streams and environment; returns only when it could not start.
int RunFullProgram(char* argv[]) {
    const std::string path = FullProgramPath();
    if (!path.empty()) {
        argv[0] = const_cast<char*>(path.c_str());
        execv(path.c_str(), argv);
    }
    std::fprintf(stderr, "kvlbatch: cannot start %s: %s\n",
                 path.empty() ? kvl::FullBatchProgram : path.c_str(), std::strerror(errno));
    return kvl::ExitFailed;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Help, wrong global options and commands of the full program's go there
    // before anything here starts.
    const bool help =
        arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
    if (help || !kvl::QuickBatchCommands().Find(kvl::BatchCommandName(arguments))) {
        return RunFullProgram(argv);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvlbatch"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return kvl::RunQuickBatch(QCoreApplication::arguments().mid(1), out, err);
}
