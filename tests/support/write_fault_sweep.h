#pragma once

#include "platform/file_store.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace kvl::test {

// Files by path; "(none)" stands for a missing file.
using FileBytes = std::map<QString, QByteArray>;

inline FileBytes ReadFiles(const QStringList& paths) {
    FileBytes files;
    for (const QString& path : paths) {
        QFile file(path);
        files[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    return files;
}

// Puts files back as `files` holds them and removes their journals.
inline void PutFilesBack(const FileBytes& files) {
    for (const auto& [path, bytes] : files) {
        QFile::remove(RecordFile::JournalPath(path));
        if (bytes == "(none)") {
            QFile::remove(path);
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
}

// Runs `operation` (true when it succeeded) with a fault planned at its
// first write, then at its second, and so on up to the first run that makes
// every write, for each kind of fault; a Crash runs in a child process that
// the fault ends. `reset` puts the files back before each run and opens
// what the operation works on; `reopen` opens them again afterwards, as the
// next start of the program would (which applies a journal left behind).
// After each faulted run the `watched` files must be byte for byte as before
// or as an uninterrupted run leaves them, all of them the one or the other;
// after the run that makes every write, as that run leaves them. Returns
// how many writes an uninterrupted run makes.
inline int SweepWriteFaults(const QStringList& watched, const std::function<void()>& reset,
                            const std::function<bool()>& operation,
                            const std::function<void()>& reopen) {
    reset();
    const FileBytes before = ReadFiles(watched);
    EXPECT_TRUE(operation()) << "the uninterrupted run failed";
    reopen();
    const FileBytes after = ReadFiles(watched);
    EXPECT_NE(after, before) << "the operation changed nothing";

    int writes = -1;
    const std::pair<WriteFault, const char*> kinds[] = {{WriteFault::Fail, "fail"},
                                                        {WriteFault::ShortWrite, "short write"},
                                                        {WriteFault::DiskFull, "full disk"},
                                                        {WriteFault::Crash, "crash"}};
    for (const auto& [fault, kind] : kinds) {
        int nth = 1;
        for (;; ++nth) {
            const std::string where = std::string(kind) + " at write " + std::to_string(nth);
            PutFilesBack(before);
            reset();
            bool finished = false;
            if (fault == WriteFault::Crash) {
                const pid_t child = fork();
                if (child == 0) {
                    InjectWriteFault(nth, WriteFault::Crash);
                    _exit(operation() ? 0 : 1);
                }
                int status = 0;
                EXPECT_EQ(waitpid(child, &status, 0), child);
                const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                EXPECT_TRUE(exit == 0 || exit == 86) << where << ": exit " << exit;
                finished = exit != 86;
            } else {
                InjectWriteFault(nth, fault);
                finished = operation();
                InjectWriteFault(0, WriteFault::None);
            }
            reopen();
            const FileBytes now = ReadFiles(watched);
            if (finished) {
                EXPECT_EQ(now, after) << where << ": reported success";
                break;
            }
            for (const auto& [path, bytes] : now) {
                EXPECT_TRUE(bytes == before.at(path) || bytes == after.at(path))
                    << where << ": " << path.toStdString() << " is neither as before nor as after";
                EXPECT_FALSE(QFile::exists(RecordFile::JournalPath(path))) << where;
            }
            EXPECT_TRUE(now == before || now == after) << where << ": the files disagree";
            if (nth > 100000) {
                ADD_FAILURE() << "no run made every write";
                break;
            }
        }
        if (writes < 0) {
            writes = nth - 1;
        } else {
            EXPECT_EQ(nth - 1, writes) << kind << ": a failed write went unnoticed";
        }
    }
    PutFilesBack(before);
    return writes;
}

} // namespace kvl::test
