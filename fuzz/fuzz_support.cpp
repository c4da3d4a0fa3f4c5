/*
 * Shared helpers for the fuzz targets: each target writes its input with WriteInput into the
 * folder EmptiedProgramFolder hands out, which one process reuses for every run. SplitParts cuts a
 * seed holding several files into those files, and Broken is where FUZZ_CHECK ends up, printing
 * where a promise failed and aborting. With KVL_LIBFUZZER defined, an application object is made
 * once before the first input.
 */
#include "fuzz_session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace kvl::fuzz {

bool WriteInput(const QString& path, const uint8_t* data, size_t size) {
    QFile file(path);
    // True only when the open succeeds and every byte is written. Truncate matters because the
    // folder is reused: a longer earlier input must leave no tail.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

bool WriteInput(const QString& path, QByteArrayView data) {
    return WriteInput(path, reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size()));
}

// In memory where the system offers it: the file layer's flushes then cost
// next to nothing, and the runs measure the parsers, not the disk.
QString TemporaryTemplate() {
    const QString shm = QStringLiteral("/dev/shm");
    const QFileInfo info(shm);
    // Falls back to the system temporary folder when /dev/shm is missing or not writable.
    const QString base = info.isDir() && info.isWritable() ? shm : QDir::tempPath();
    return base + QStringLiteral("/kvl-fuzz-XXXXXX");
}

QString EmptiedProgramFolder() {
    // Static, so it is made on the first call and reused by every later one, and QTemporaryDir
    // removes it when the process ends.
    static QTemporaryDir dir(TemporaryTemplate());
    if (!dir.isValid()) {
        Broken("a temporary folder", __FILE__, __LINE__);
    }
    QDirIterator it(dir.path(),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // A linked folder is removed as a link and never followed, so emptying touches nothing
        // outside the folder.
        if (info.isDir() && !info.isSymLink()) {
            QDir(path).removeRecursively();
        } else {
            QFile::remove(path);
        }
    }
    return dir.path();
}

QList<QByteArray> SplitParts(QByteArrayView data, int count) {
    static constexpr QByteArrayView kEnd("#@@\n");
    QList<QByteArray> parts;
    // At most count - 1 cuts, and the rest, markers included, becomes the last part:
    // "a#@@\nb#@@\nc" with count 2 gives "a" and "b#@@\nc". A count of 1 or less returns the whole
    // input as one part.
    while (parts.size() < count - 1) {
        const qsizetype at = data.indexOf(kEnd);
        if (at < 0) {
            break;
        }
        parts << data.first(at).toByteArray();
        data = data.sliced(at + kEnd.size());
    }
    parts << data.toByteArray();
    return parts;
}

void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
    // Abort rather than exit, so the fuzzer counts a crash and keeps the input.
    std::abort();
}

} // namespace kvl::fuzz

#ifdef KVL_LIBFUZZER
#include <QCoreApplication>

// libFuzzer's own main: the Qt pieces some parsers use want an application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Static, so the application lives for the whole fuzzing run.
    static QCoreApplication app(*argc, *argv);
    return 0;
}
#endif
