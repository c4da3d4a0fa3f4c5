#include "platform/file_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvl {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SaveFileAtomically, ReplacesTheWholeFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KVLW.INI"));
    WriteFile(path, "old contents that are longer");
    ASSERT_TRUE(SaveFileAtomically(path, QByteArray("new")));
    EXPECT_EQ(ReadAll(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(SaveFileAtomically, AnAbandonedWriteLeavesTheOldFileIntact) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KVLTRANS.DAT"));
    WriteFile(path, "the old transactions");
    QString error;
    const bool saved = SaveFileAtomically(
        path,
        [](QIODevice& out) {
            out.write("half of the new");
            return false;
        },
        &error);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("the old transactions"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A disk that fills up mid-write: the child process may write at most 4 KiB
// per file, and tries to save 64 KiB over the old file.
TEST(SaveFileAtomically, AFullDiskLeavesTheOldFileIntact) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.zip"));
    WriteFile(path, "the old backup");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = SaveFileAtomically(path, QByteArray(64 * 1024, 'x'));
        _exit(saved ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success on a full disk";
    EXPECT_EQ(ReadAll(path), QByteArray("the old backup"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(ReadWholeFile, RefusesAFileOrPipePastItsLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KVLSCHED.DAT"));
    WriteFile(path, QByteArray(1000, 'x'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadWholeFile(file, 1000), QByteArray(1000, 'x'));
    file.seek(0);
    QString why;
    EXPECT_EQ(ReadWholeFile(file, 999, &why), std::nullopt);
    EXPECT_TRUE(why.contains(QStringLiteral("KVLSCHED.DAT"))) << why.toStdString();

    // A pipe has no size: it is read until the limit is passed.
    const QString fifo = dir.filePath(QStringLiteral("endless"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        const QByteArray chunk(4096, 'y');
        while (::write(fd, chunk.constData(), std::size_t(chunk.size())) > 0) {
        }
        _exit(0);
    }
    QFile pipe(fifo);
    ASSERT_TRUE(pipe.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadWholeFile(pipe, 256 * 1024), std::nullopt);
    pipe.close();
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
}

TEST(RecordFile, ReadsAndWritesRecordsInPlace) {
    QTemporaryDir dir;
    RecordFile file(8);
    ASSERT_TRUE(file.Open(dir.filePath(QStringLiteral("KVLTEAM.DAT"))));
    EXPECT_EQ(file.RecordCount(), 0);
    EXPECT_FALSE(file.Read(1));

    ASSERT_TRUE(file.Write(1, "AAAAAAAA"));
    ASSERT_TRUE(file.Write(3, "CCC")); // short records are padded, the gap is zero-filled
    EXPECT_EQ(file.RecordCount(), 3);
    EXPECT_EQ(*file.Read(1), QByteArray("AAAAAAAA"));
    EXPECT_EQ(*file.Read(2), QByteArray(8, '\0'));
    EXPECT_EQ(*file.Read(3), QByteArray("CCC\0\0\0\0\0", 8));

    ASSERT_TRUE(file.Write(1, "BBBBBBBB"));
    EXPECT_EQ(*file.Read(1), QByteArray("BBBBBBBB"));
    // Written records are on disk at once.
    EXPECT_EQ(ReadAll(file.Path()).left(8), QByteArray("BBBBBBBB"));

    EXPECT_FALSE(file.Read(0));
    EXPECT_FALSE(file.Read(4));
    EXPECT_FALSE(file.Read(-1));
    EXPECT_FALSE(file.Write(0, "X"));
    EXPECT_FALSE(file.Write(1, "123456789")); // longer than a record
    EXPECT_EQ(file.RecordCount(), 3);
}

// Several writes as one operation: a rollback, a commit, and a process that
// ends in the middle of the operation, whose journal puts the file back when
// it is opened again.
TEST(RecordFile, AnOperationIsAllOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KVLTEAM.DAT"));
    const QString journal = RecordFile::JournalPath(path);
    WriteFile(path, QByteArray(8, 'a') + QByteArray(8, 'b'));
    const QByteArray before = ReadAll(path);
    RecordFile file(8);
    ASSERT_TRUE(file.Open(path));

    ASSERT_TRUE(file.BeginOperation());
    EXPECT_TRUE(QFileInfo::exists(journal));
    ASSERT_TRUE(file.Write(1, "11111111"));
    ASSERT_TRUE(file.BeginOperation()); // nested: part of the outer one
    ASSERT_TRUE(file.Write(3, "33333333"));
    ASSERT_TRUE(file.CommitOperation());
    EXPECT_TRUE(file.InOperation());
    ASSERT_TRUE(file.RollBackOperation());
    EXPECT_EQ(ReadAll(path), before) << "the added record is gone too";
    EXPECT_FALSE(QFileInfo::exists(journal));

    EXPECT_TRUE(InOneOperation(file, [&] { return file.Write(2, "22222222"); }));
    EXPECT_EQ(ReadAll(path), QByteArray(8, 'a') + "22222222");
    EXPECT_FALSE(QFileInfo::exists(journal));
    const QByteArray committed = ReadAll(path);

    // The second record write (the journal is the first write) is cut short
    // and the process ends there.
    const pid_t child = fork();
    if (child == 0) {
        InjectWriteFault(3, WriteFault::Crash);
        file.BeginOperation();
        file.Write(1, "xxxxxxxx");
        file.Write(2, "yyyyyyyy");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 86);
    EXPECT_EQ(ReadAll(path), QByteArray("xxxxxxxxyyyy") + "2222");
    EXPECT_TRUE(QFileInfo::exists(journal));
    RecordFile reopened(8);
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_TRUE(reopened.RolledBackOnOpen());
    EXPECT_EQ(ReadAll(path), committed);
    EXPECT_FALSE(QFileInfo::exists(journal));
    reopened.Close();

    // A journal that is not whole was never acted on: it is dropped.
    WriteFile(journal, "KVLJRNL1\x10");
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_FALSE(reopened.RolledBackOnOpen());
    EXPECT_EQ(ReadAll(path), committed);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

// What each planned fault does to the write it hits and to those after it.
TEST(RecordFile, EachPlannedFaultHitsItsWrite) {
    struct Case {
        WriteFault fault;
        QByteArray record1; // after the second write, the one the fault hits
        bool laterWritesFail;
        const char* saveError;
    };
    const Case cases[] = {
        {WriteFault::Fail, "aaaaaaaa", false, "the file was not written whole"},
        {WriteFault::ShortWrite, "xxxxaaaa", false, "the file was not written whole"},
        {WriteFault::DiskFull, "aaaaaaaa", true, "No space left on device"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KVLTEAM.DAT"));
        const QString other = dir.filePath(QStringLiteral("KVLTRANS.DAT"));
        WriteFile(path, QByteArray(8, 'a') + QByteArray(8, 'b'));
        WriteFile(other, "old");
        RecordFile file(8);
        ASSERT_TRUE(file.Open(path));
        InjectWriteFault(2, c.fault);
        EXPECT_TRUE(file.Write(2, "yyyyyyyy"));
        EXPECT_FALSE(file.Write(1, "xxxxxxxx"));
        EXPECT_EQ(ReadAll(path), c.record1 + "yyyyyyyy") << int(c.fault);
        EXPECT_EQ(file.Write(2, "zzzzzzzz"), !c.laterWritesFail) << int(c.fault);
        QString error;
        if (c.laterWritesFail) {
            EXPECT_FALSE(SaveFileAtomically(other, QByteArray("new"), &error));
            EXPECT_EQ(error, QString::fromLatin1(c.saveError));
            EXPECT_EQ(ReadAll(other), "old");
        }
        InjectWriteFault(0, WriteFault::None);
        EXPECT_TRUE(file.Write(1, "cccccccc"));
        // A whole-file save hit by the fault leaves the old file alone.
        InjectWriteFault(1, c.fault);
        EXPECT_FALSE(SaveFileAtomically(other, QByteArray("new"), &error));
        EXPECT_EQ(error, QString::fromLatin1(c.saveError));
        EXPECT_EQ(ReadAll(other), "old");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << int(c.fault);
        InjectWriteFault(0, WriteFault::None);
    }
}

// A whole file replaced within an operation goes back with the records: on
// a rollback, and when the process ended before the commit. A file the
// operation created is removed again.
TEST(RecordFile, AFileJournaledWithTheOperationGoesBackWithIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KVLTEAM.DAT"));
    const QString kept = dir.filePath(QStringLiteral("KVLTRANS.DAT"));
    const QString made = dir.filePath(QStringLiteral("NEW.DAT"));
    WriteFile(path, QByteArray(8, 'a'));
    WriteFile(kept, "old transactions");
    RecordFile file(8);
    ASSERT_TRUE(file.Open(path));
    EXPECT_FALSE(file.JournalAlso(kept)); // only within an operation

    const auto change = [&] {
        ASSERT_TRUE(file.BeginOperation());
        ASSERT_TRUE(file.JournalAlso(kept));
        ASSERT_TRUE(file.JournalAlso(made));
        ASSERT_TRUE(file.JournalAlso(kept)); // once is enough
        EXPECT_FALSE(file.JournalAlso(dir.filePath(QStringLiteral("sub/KVLTRANS.DAT"))));
        ASSERT_TRUE(file.Write(1, "bbbbbbbb"));
        ASSERT_TRUE(SaveFileAtomically(kept, QByteArray("new transactions")));
        ASSERT_TRUE(SaveFileAtomically(made, QByteArray("made")));
    };
    change();
    ASSERT_TRUE(file.RollBackOperation());
    EXPECT_EQ(ReadAll(path), QByteArray(8, 'a'));
    EXPECT_EQ(ReadAll(kept), "old transactions");
    EXPECT_FALSE(QFileInfo::exists(made));

    const pid_t child = fork();
    if (child == 0) {
        change();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(kept), "new transactions");
    file.Close();
    ASSERT_TRUE(file.Open(path));
    EXPECT_TRUE(file.RolledBackOnOpen());
    EXPECT_EQ(ReadAll(path), QByteArray(8, 'a'));
    EXPECT_EQ(ReadAll(kept), "old transactions");
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_FALSE(QFileInfo::exists(RecordFile::JournalPath(path)));

    change();
    ASSERT_TRUE(file.CommitOperation());
    EXPECT_EQ(ReadAll(path), QByteArray("bbbbbbbb"));
    EXPECT_EQ(ReadAll(kept), "new transactions");
    EXPECT_EQ(ReadAll(made), "made");
    EXPECT_FALSE(QFileInfo::exists(RecordFile::JournalPath(path)));
}

TEST(RecordFile, AShortTailIsNoRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.dat"));
    WriteFile(path, "12345678abc");
    RecordFile file(8);
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.RecordCount(), 1);
    EXPECT_FALSE(file.Read(2));
}

// Two handles on one file (a screen's and an operation's): records the other
// added are found, and writing past the end this handle knew never cuts them
// off.
TEST(RecordFile, SeesRecordsAnotherHandleAdded) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NFLROSTR.DAT"));
    WriteFile(path, "aaaabbbb");
    RecordFile first(4);
    RecordFile second(4);
    ASSERT_TRUE(first.Open(path));
    ASSERT_TRUE(second.Open(path));
    for (const char* record : {"cccc", "dddd", "eeee", "ffff"}) {
        ASSERT_TRUE(second.Write(second.RecordCount() + 1, record));
    }
    ASSERT_TRUE(first.Write(4, "DDDD"));
    EXPECT_EQ(ReadAll(path), QByteArray("aaaabbbbccccDDDDeeeeffff"));
    EXPECT_EQ(first.Read(6), QByteArray("ffff"));
    EXPECT_EQ(first.ReadRecords(5, 2), QByteArray("eeeeffff"));
}

// Several records in one read stop at the last whole record.
TEST(RecordFile, ReadsARunOfWholeRecords) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.dat"));
    WriteFile(path, "aaaabbbbccccdd");
    RecordFile file(4);
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.ReadRecords(1, 2), QByteArray("aaaabbbb"));
    EXPECT_EQ(file.ReadRecords(2, 10), QByteArray("bbbbcccc"));
    EXPECT_EQ(file.ReadRecords(3, 1), QByteArray("cccc"));
    EXPECT_EQ(file.ReadRecords(4, 1), QByteArray());
    EXPECT_EQ(file.ReadRecords(0, 2), QByteArray());
    EXPECT_EQ(file.ReadRecords(1, 0), QByteArray());
}

TEST(FindFileNoCase, FindsSuppliedFilesWhateverTheirCase) {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("players.nfl")), "x");
    WriteFile(dir.filePath(QStringLiteral("22WK01CO.TXT")), "x");
    EXPECT_EQ(FindFileNoCase(dir.path(), QStringLiteral("PLAYERS.NFL")),
              dir.filePath(QStringLiteral("players.nfl")));
    EXPECT_EQ(FindFileNoCase(dir.path(), QStringLiteral("22wk01co.txt")),
              dir.filePath(QStringLiteral("22WK01CO.TXT")));
    EXPECT_EQ(FindFileNoCase(dir.path(), QStringLiteral("DEFENSE.NFL")), QString());
    // Names from outside never reach beyond the folder.
    EXPECT_EQ(FindFileNoCase(dir.path(), QStringLiteral("../players.nfl")), QString());
    EXPECT_EQ(FindFileNoCase(dir.path(), QStringLiteral("..")), QString());
}

TEST(LeagueFolderName, IsExactlyDataAndThreeDigits) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"DATA001", true},   {"DATA999", true},    {"DATA01", false},
                 {"DATA0001", false}, {"data001", false},   {"../DATA001", false},
                 {"DATA001/", false}, {"DATA00a", false},   {"", false},
                 {"..", false},       {"DATA001\n", false}, {" DATA001", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsLeagueFolderName(QString::fromLatin1(c.name)), c.valid) << c.name;
    }
}

} // namespace
} // namespace kvl
