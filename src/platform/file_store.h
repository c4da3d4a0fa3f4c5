#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvl {

// Writes a whole file atomically: the bytes go to a file beside it, which
// replaces the old one only when every byte is written. On failure the old
// file is untouched and the error text says why.
bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same, for content produced piece by piece: `write` returns false to
// abandon the save.
bool SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write,
                        QString* error = nullptr);

// Reads all of a file opened for reading, refusing one longer than `limit`
// bytes: outside files are read whole, and a limit far above any real file
// of the kind keeps a huge or endless one from exhausting memory. On refusal
// the error text names the file and the limit.
std::optional<QByteArray> ReadWholeFile(QFile& file, qint64 limit, QString* error = nullptr);

// Limits for the files the program reads whole.
inline constexpr qint64 SettingsFileLimit = 1024 * 1024;
inline constexpr qint64 TextTableFileLimit = 4 * 1024 * 1024; // schedules, report defaults
inline constexpr qint64 DataTextFileLimit = 64 * 1024 * 1024; // statistics, transactions

// A file of fixed-length records, numbered from 1, read and written in place.
// A write outside an operation is flushed at once; the writes inside one
// reach the disk when it commits. The file is read and written without
// Qt's buffer (a record at a time, which a buffer would only copy twice),
// and its size is kept from the open on, so a record access asks the file
// system for it only when it reaches past the known end (another handle on
// the same file may have added records) or an operation begins.
//
// The writes of one operation that changes several records (every team's
// record and then the league's, every player of a week) are made all or
// nothing with a rollback journal: BeginOperation copies the whole file to a
// journal beside it (written atomically, so a journal is complete or absent)
// before the first write; CommitOperation flushes the file to disk and
// removes the journal; RollBackOperation puts the file back. A journal found
// when the file is opened belongs to an operation the program never finished
// (it was killed, or the machine stopped): the file is put back as it was
// before that operation, and RolledBackOnOpen says so.
class RecordFile {
public:
    explicit RecordFile(int recordLength) : recordLength_(recordLength) {}

    // Opens for reading and writing; creates the file when it is missing.
    // False also when an interrupted operation's journal cannot be applied.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }
    QString Path() const { return file_.fileName(); }
    QString ErrorText() const { return file_.errorString(); }

    int RecordLength() const { return recordLength_; }
    // Whole records in the file.
    qint64 RecordCount() const;

    // Empty when the record lies outside the file (or the number is below 1).
    std::optional<QByteArray> Read(qint64 recordNumber);
    // Up to `count` records from `first` in one read: as many whole records
    // as the file holds there (none past its end).
    QByteArray ReadRecords(qint64 first, qint64 count);
    // Writes one record (padded with zero bytes, never longer than a record);
    // a record past the end extends the file. False on failure or a number
    // below 1.
    bool Write(qint64 recordNumber, const QByteArray& bytes);

    // Operations nest: only the outermost one journals and commits. False
    // when the journal could not be written; nothing was changed then.
    bool BeginOperation();
    bool CommitOperation();
    // Puts the file back as the outermost BeginOperation found it.
    bool RollBackOperation();
    // Within an operation, before it replaces the whole file at `path` (one
    // in the same folder, such as a text file that goes with the records):
    // that file's present content, or its absence, joins the journal, so a
    // rollback puts it back too. Replace it with SaveFileAtomically before
    // the commit. False when the journal could not be written.
    bool JournalAlso(const QString& path);
    bool InOperation() const { return operationDepth_ > 0; }
    // Whether the last Open put back an interrupted operation.
    bool RolledBackOnOpen() const { return rolledBackOnOpen_; }

    static QString JournalPath(const QString& path) { return path + QStringLiteral("-journal"); }

private:
    // Puts the journal's copy back and removes the journal; `applied` says
    // whether it held a whole copy (a partial one is only removed).
    bool ApplyJournal(bool* applied);
    // Moves to `offset` unless the file is there already.
    bool SeekTo(qint64 offset);
    void RefreshSize();
    int recordLength_;
    QFile file_;
    qint64 size_ = 0;
    int operationDepth_ = 0;
    QByteArray journal_;    // the outermost operation's journal, as written
    QStringList journaled_; // the other files it holds
    bool rolledBackOnOpen_ = false;
};

// Runs `writes` as one operation of `file`: committed when it returns true,
// rolled back when it returns false. False when the journal could not be
// written (then `writes` never ran) or the writes failed.
bool InOneOperation(RecordFile& file, const std::function<bool()>& writes);

// Test seam of the writes to disk (each record write and each whole-file
// save, a journal's too, counts as one): the `nth` write from now on fails
// having written nothing (Fail), writes half the record and fails
// (ShortWrite), fails as on a full disk, and so does every write after it
// until the seam is set again (DiskFull), or writes half the record and ends
// the process at once, as a crash or a kill would (Crash). The environment
// variable KORVELLA_TEST_CRASH_AT_WRITE=N sets up a fault for a whole program
// run: a Crash, or the kind KORVELLA_TEST_WRITE_FAULT names (fail, short,
// full, crash).
enum class WriteFault { None, Fail, ShortWrite, DiskFull, Crash };
void InjectWriteFault(int nth, WriteFault fault);

// The entry of `folder` whose name equals `name` without regard to case:
// the exact spelling first, otherwise the first match in name order. Empty
// when there is none, or when `name` is not a single plain file name.
QString FindFileNoCase(const QString& folder, const QString& name);

// True for a plain file name: one component, not "." or "..", no separator.
bool IsPlainFileName(const QString& name);

// True for a league folder name: exactly "DATA" followed by three digits.
bool IsLeagueFolderName(const QString& name);

} // namespace kvl
