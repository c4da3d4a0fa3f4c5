#include "fuzz_session.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace kvl::fuzz {

bool WriteInput(const QString& path, const uint8_t* data, size_t size) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
    std::abort();
}

} // namespace kvl::fuzz

#ifdef KVL_LIBFUZZER
#include <QCoreApplication>

// libFuzzer's own main: the Qt pieces some parsers use want an application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}
#endif
