/*
 * Protects the program's files against failures in the middle of a write. Whole files go through a
 * temporary copy that replaces the original only when every byte is in. Record files are changed
 * in place under a rollback journal: BeginOperation copies the whole file into the journal,
 * JournalAlso adds the other files in the same folder that the operation will replace,
 * CommitOperation syncs the file and removes the journal, and RollBackOperation or the next Open
 * applies the journal through ApplyJournal. A single fault plan for the whole process, set from
 * the environment or by InjectWriteFault, counts each record write and each counted save, so a
 * test can make a chosen write fail or end the process. RecordFile's nesting depth, cached size
 * and in-memory journal are the state these steps share.
 */
#include "platform/file_store.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace kvl {

namespace {

// The journal's first eight bytes; ParseJournal rejects any journal file that does not start with
// them.
constexpr char kJournalMagic[8] = {'K', 'V', 'L', 'J', 'R', 'N', 'L', '1'};
// The magic plus the eight-byte little-endian length of the record file's copy that follows it.
constexpr qsizetype kJournalHeader = 8 + 8;

// The planned fault of the writes.
struct FaultPlan {
    // Writes left until the planned fault; the write that brings it from 1 to 0 is the faulty one.
    int Countdown = 0;
    WriteFault Fault = WriteFault::None;
    // Set once a DiskFull fault has fired, so every later write reports a full disk until
    // InjectWriteFault resets the plan.
    bool DiskIsFull = false;
};

// One plan for the whole process, built on first use from the environment; a positive count whose
// kind is missing or unknown gives a Crash. Example: count 3 with kind "short" makes the third
// write after start-up write half a record and fail.
FaultPlan& Plan() {
    static FaultPlan plan = [] {
        FaultPlan fromEnvironment;
        const int n = qEnvironmentVariableIntValue("KORVELLA_TEST_CRASH_AT_WRITE");
        if (n > 0) {
            const QByteArray kind = qgetenv("KORVELLA_TEST_WRITE_FAULT");
            const WriteFault fault = kind == "fail"    ? WriteFault::Fail
                                     : kind == "short" ? WriteFault::ShortWrite
                                     : kind == "full"  ? WriteFault::DiskFull
                                                       : WriteFault::Crash;
            // DiskIsFull stays false here; only DueFault sets it, when a DiskFull fault fires.
            fromEnvironment = {n, fault};
        }
        return fromEnvironment;
    }();
    return plan;
}

// The fault due at this write, if any.
WriteFault DueFault() {
    FaultPlan& plan = Plan();
    if (plan.DiskIsFull) {
        return WriteFault::DiskFull;
    }
    // With no fault planned, or the count already spent, the countdown is left untouched.
    if (plan.Fault == WriteFault::None || plan.Countdown <= 0) {
        return WriteFault::None;
    }
    // Example: with Countdown 2, the first call lowers it to 1 and returns None; the second lowers
    // it to 0 and returns the fault.
    if (--plan.Countdown > 0) {
        return WriteFault::None;
    }
    const WriteFault due = plan.Fault;
    // The fault fires once, because clearing it makes later calls return None. DiskFull is the
    // exception: DiskIsFull latches it.
    plan.Fault = WriteFault::None;
    plan.DiskIsFull = due == WriteFault::DiskFull;
    return due;
}

bool SyncToDisk(QFile& file) {
    // flush hands Qt's data to the system, and fsync then asks the system to put it on the disk;
    // the result is true only when both succeed.
    return file.flush() && ::fsync(file.handle()) == 0;
}

// A whole-file save; `counted` says whether the test seam sees it (putting a
// file back from its journal is not one of the writes a test plans faults at).
bool Save(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error,
          bool counted) {
    // QSaveFile writes to a temporary beside the target and renames it over the target only in
    // commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    // A false from the callback abandons the save; the error text is the device's own when it has
    // one.
    if (!write(file)) {
        if (error) {
            *error = file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("write abandoned");
        }
        // Discards the temporary, so the target is left exactly as it was.
        file.cancelWriting();
        return false;
    }
    // The replacement is the save's one write that counts: a fault leaves
    // the old file in place (or, for a crash, the unfinished copy beside it).
    if (const WriteFault fault = counted ? DueFault() : WriteFault::None;
        fault != WriteFault::None) {
        if (fault == WriteFault::Crash) {
            // Flushing the unfinished temporary before exiting leaves it on disk, as a real crash
            // would, while the target stays whole.
            file.flush();
            ::_exit(86);
        }
        if (error) {
            *error = fault == WriteFault::DiskFull
                         ? QStringLiteral("No space left on device")
                         : QStringLiteral("the file was not written whole");
        }
        file.cancelWriting();
        return false;
    }
    // commit renames the temporary over the target; if it fails, the old file is still in place.
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

} // namespace

bool SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write,
                        QString* error) {
    // Every public whole-file save is counted by the fault plan, a journal's save included.
    return Save(path, write, error, true);
}

std::optional<QByteArray> ReadWholeFile(QFile& file, qint64 limit, QString* error) {
    const auto refuse = [&]() -> std::optional<QByteArray> {
        if (error != nullptr) {
            *error = QStringLiteral("%1 is larger than %2 MB, more than any file of its kind holds")
                         .arg(QDir::toNativeSeparators(file.fileName()))
                         .arg(limit / (1024 * 1024));
        }
        return std::nullopt;
    };
    // When the size is known it is checked before reading, so an oversized file is never loaded at
    // all.
    if (!file.isSequential()) {
        return file.size() > limit ? refuse() : std::optional<QByteArray>(file.readAll());
    }
    // A device without a size (a pipe) is read in pieces up to the limit.
    QByteArray bytes;
    while (true) {
        // Reading in 64 KiB pieces and checking after each keeps memory at most one piece over the
        // limit.
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty()) { // the end, or an error
            break;
        }
        bytes += piece;
        if (bytes.size() > limit) {
            return refuse();
        }
    }
    return bytes;
}

bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    // The write counts as whole only when the device accepted every byte.
    return SaveFileAtomically(
        path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, error);
}

void InjectWriteFault(int nth, WriteFault fault) {
    // A count of 0 or less clears the plan. DiskIsFull is reset either way, which ends a latched
    // full disk.
    Plan() = {nth, nth > 0 ? fault : WriteFault::None, false};
}

bool RecordFile::Open(const QString& path) {
    // Closing first abandons, and rolls back, any operation still open on the previous file.
    Close();
    file_.setFileName(path);
    rolledBackOnOpen_ = false;
    // ReadWrite creates a missing file; Unbuffered makes each record access go straight to the
    // file.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        return false;
    }
    // A journal beside the file means an operation never finished. It is applied before anything
    // reads the file, and if it cannot be applied the open fails.
    if (QFileInfo::exists(JournalPath(path)) && !ApplyJournal(&rolledBackOnOpen_)) {
        file_.close();
        return false;
    }
    // Record accesses compare against the size cached here.
    size_ = file_.size();
    return true;
}

void RecordFile::Close() {
    // Closing in the middle of an operation abandons it.
    if (operationDepth_ > 0 && file_.isOpen()) {
        // Setting the depth to 1 makes RollBackOperation undo the outermost operation at once, not
        // just one nesting level.
        operationDepth_ = 1;
        RollBackOperation();
    }
    operationDepth_ = 0;
    file_.close();
    size_ = 0;
}

bool RecordFile::BeginOperation() {
    if (!file_.isOpen()) {
        return false;
    }
    // A nested begin only counts up; the outermost journal already covers the nested writes.
    if (operationDepth_ > 0) {
        ++operationDepth_;
        return true;
    }
    // The size is read again because another handle may have changed the file since the last look.
    size_ = file_.size();
    QByteArray journal(kJournalMagic, sizeof kJournalMagic);
    journal.append(8, '\0');
    // Example: a 1000-byte file gives 16 header bytes and then the 1000 bytes, 1016 in all, which
    // the check below requires.
    qToLittleEndian<quint64>(quint64(size_), journal.data() + 8);
    if (!file_.seek(0)) {
        return false;
    }
    journal += file_.readAll();
    // A short read would leave an incomplete copy, so the operation is refused before any record
    // is written.
    if (journal.size() != kJournalHeader + size_ ||
        !SaveFileAtomically(JournalPath(file_.fileName()), journal)) {
        return false;
    }
    // Kept in memory so that JournalAlso can append to it and write the whole journal again.
    journal_ = journal;
    journaled_.clear();
    operationDepth_ = 1;
    return true;
}

bool RecordFile::CommitOperation() {
    if (operationDepth_ == 0) {
        return false;
    }
    // Only the outermost commit does any work; inner commits just lower the depth.
    if (--operationDepth_ > 0) {
        return true;
    }
    // If the writes cannot be synced, the operation is rolled back from the journal, so the file
    // is never left half-changed.
    if (!SyncToDisk(file_)) {
        operationDepth_ = 1;
        RollBackOperation();
        return false;
    }
    journal_.clear();
    // Removing the journal is the commit point: while it exists, the next Open would roll the
    // operation back.
    return QFile::remove(JournalPath(file_.fileName()));
}

bool RecordFile::RollBackOperation() {
    if (operationDepth_ == 0) {
        return false;
    }
    // An inner rollback only lowers the depth and changes nothing; the file is put back only when
    // the outermost level rolls back.
    if (--operationDepth_ > 0) {
        return true;
    }
    journal_.clear();
    // Restores from the journal on disk, so files added by JournalAlso are put back as well.
    const bool applied = ApplyJournal(nullptr);
    // The restored file can differ in length, so the cached size is read again.
    size_ = file_.size();
    return applied;
}

namespace {

// A journal: the magic, the file's length and its bytes, then for each other
// file the operation replaces whole, the length of its name, the name, 1 if
// it existed (0 if not), its length and its bytes. Integers little-endian.
struct JournalEntry {
    // A bare file name, resolved against the record file's folder.
    QString Name;
    bool Existed = false;
    // A view into the journal's bytes, valid only as long as those bytes are.
    QByteArrayView Bytes;
};
struct Journal {
    QByteArrayView Before;
    std::vector<JournalEntry> Others;
};

// Writes an eight-byte little-endian length and then the bytes; takeBytes in ParseJournal reads
// the same layout.
void AppendBytes(QByteArray& out, QByteArrayView bytes) {
    char length[8];
    qToLittleEndian<quint64>(quint64(bytes.size()), length);
    out.append(length, 8);
    out.append(bytes);
}

// Empty when the bytes are not a whole journal of ours.
std::optional<Journal> ParseJournal(QByteArrayView bytes) {
    qsizetype at = 0;
    const auto take = [&](qsizetype n) -> std::optional<QByteArrayView> {
        // Refuses any piece that runs past the end, so a truncated journal fails to parse instead
        // of being read beyond its end.
        if (n < 0 || n > bytes.size() - at) {
            return std::nullopt;
        }
        const QByteArrayView part = bytes.sliced(at, n);
        at += n;
        return part;
    };
    const auto takeBytes = [&]() -> std::optional<QByteArrayView> {
        const std::optional<QByteArrayView> length = take(8);
        if (!length) {
            return std::nullopt;
        }
        const quint64 n = qFromLittleEndian<quint64>(length->data());
        // The length is compared with the whole buffer before it is narrowed to qsizetype, so a
        // huge stored value cannot turn negative; take then checks it against what remains.
        return n > quint64(bytes.size()) ? std::nullopt : take(qsizetype(n));
    };
    const std::optional<QByteArrayView> magic = take(sizeof kJournalMagic);
    if (!magic || std::memcmp(magic->data(), kJournalMagic, sizeof kJournalMagic) != 0) {
        return std::nullopt;
    }
    Journal journal;
    const std::optional<QByteArrayView> before = takeBytes();
    if (!before) {
        return std::nullopt;
    }
    journal.Before = *before;
    // Everything after the record file's copy must be whole entries; a partial entry at the end
    // rejects the journal.
    while (at < bytes.size()) {
        const std::optional<QByteArrayView> nameLength = take(2);
        const std::optional<QByteArrayView> name =
            nameLength ? take(qFromLittleEndian<quint16>(nameLength->data())) : std::nullopt;
        const std::optional<QByteArrayView> existed = name ? take(1) : std::nullopt;
        const std::optional<QByteArrayView> other = existed ? takeBytes() : std::nullopt;
        if (!other || (existed->front() != 0 && existed->front() != 1)) {
            return std::nullopt;
        }
        JournalEntry entry{QString::fromUtf8(*name), existed->front() == 1, *other};
        // A name with a separator, or "." or "..", could point outside the folder, so a journal
        // holding one is rejected.
        if (!IsPlainFileName(entry.Name)) {
            return std::nullopt;
        }
        journal.Others.push_back(entry);
    }
    return journal;
}

} // namespace

bool RecordFile::JournalAlso(const QString& path) {
    if (operationDepth_ == 0) {
        return false;
    }
    // Only files in the record file's own folder may join, because an entry stores a bare name
    // that a rollback resolves against that folder.
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (QDir::cleanPath(info.absolutePath()) !=
            QDir::cleanPath(QFileInfo(file_.fileName()).absolutePath()) ||
        !IsPlainFileName(name) || name.toUtf8().size() > 0xFFFF) {
        return false;
    }
    // A file already journaled in this operation keeps its first copy, which is its state before
    // the operation.
    if (journaled_.contains(name)) {
        return true;
    }
    // The change is built on a copy, so if the save fails journal_ and journaled_ still match the
    // journal on disk.
    QByteArray journal = journal_;
    const QByteArray nameBytes = name.toUtf8();
    char nameLength[2];
    qToLittleEndian<quint16>(quint16(nameBytes.size()), nameLength);
    journal.append(nameLength, 2);
    journal.append(nameBytes);
    QFile other(path);
    if (other.exists()) {
        std::optional<QByteArray> bytes;
        if (!other.open(QIODevice::ReadOnly) ||
            !(bytes = ReadWholeFile(other, DataTextFileLimit))) {
            return false;
        }
        journal.append('\1');
        AppendBytes(journal, *bytes);
    } else {
        // A missing file is recorded with flag 0 and an empty copy, so a rollback deletes whatever
        // the operation created under that name.
        journal.append('\0');
        AppendBytes(journal, {});
    }
    // The whole journal is written again atomically, so the journal on disk can always be parsed.
    if (!SaveFileAtomically(JournalPath(file_.fileName()), journal)) {
        return false;
    }
    journal_ = journal;
    journaled_ << name;
    return true;
}

bool RecordFile::ApplyJournal(bool* applied) {
    const QString journalPath = JournalPath(file_.fileName());
    QFile journalFile(journalPath);
    if (!journalFile.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = journalFile.readAll();
    journalFile.close();
    const std::optional<Journal> journal = ParseJournal(bytes);
    if (!journal) {
        // Not one of ours, or not whole: the file was never written under it.
        return QFile::remove(journalPath);
    }
    const QDir folder = QFileInfo(file_.fileName()).absoluteDir();
    // Other files are restored first and the record file last; if any step fails the journal
    // stays, and a later Open repeats all of it.
    for (const JournalEntry& other : journal->Others) {
        const QString path = folder.filePath(other.Name);
        // The restoring save is not counted, so the fault plan cannot interfere with recovery.
        const bool putBack =
            other.Existed ? Save(
                                path,
                                [&](QIODevice& out) {
                                    return out.write(other.Bytes.data(), other.Bytes.size()) ==
                                           other.Bytes.size();
                                },
                                nullptr, false)
                          : (!QFileInfo::exists(path) || QFile::remove(path));
        if (!putBack) {
            return false;
        }
    }
    const QByteArrayView before = journal->Before;
    // The saved bytes are written over the start of the file, then the file is cut to their
    // length, which removes records the operation added, and then synced before the journal may
    // go.
    if (!file_.seek(0) || file_.write(before.data(), before.size()) != before.size() ||
        !file_.resize(before.size()) || !SyncToDisk(file_)) {
        return false;
    }
    // applied is set only once the record file is restored and synced.
    if (applied != nullptr) {
        *applied = true;
    }
    return QFile::remove(journalPath);
}

bool InOneOperation(RecordFile& file, const std::function<bool()>& writes) {
    // writes runs only after the journal exists; a commit that fails to sync rolls back inside
    // CommitOperation.
    if (!file.BeginOperation()) {
        return false;
    }
    if (!writes()) {
        file.RollBackOperation();
        return false;
    }
    return file.CommitOperation();
}

qint64 RecordFile::RecordCount() const {
    // Integer division drops a partial record at the end: 250 bytes of 100-byte records count as
    // 2.
    return size_ / recordLength_;
}

void RecordFile::RefreshSize() {
    size_ = file_.size();
}

bool RecordFile::SeekTo(qint64 offset) {
    // Skipping the seek when the file is already there saves a call during sequential access.
    return file_.pos() == offset || file_.seek(offset);
}

std::optional<QByteArray> RecordFile::Read(qint64 recordNumber) {
    // Past the cached end, the size is read once more, since another handle may have added
    // records.
    if (recordNumber > RecordCount()) {
        RefreshSize();
    }
    if (recordNumber < 1 || recordNumber > RecordCount()) {
        return std::nullopt;
    }
    // Records are numbered from 1: record 3 of 100 bytes starts at offset 200.
    if (!SeekTo((recordNumber - 1) * recordLength_)) {
        return std::nullopt;
    }
    QByteArray bytes = file_.read(recordLength_);
    if (bytes.size() != recordLength_) {
        return std::nullopt;
    }
    return bytes;
}

QByteArray RecordFile::ReadRecords(qint64 first, qint64 count) {
    if (first + count - 1 > RecordCount()) {
        RefreshSize();
    }
    // The count is cut at the end of the file: first 4 and count 10 in a file of 6 records give
    // count 3.
    count = std::min(count, RecordCount() - first + 1);
    if (first < 1 || count <= 0 || !SeekTo((first - 1) * recordLength_)) {
        return {};
    }
    QByteArray bytes = file_.read(count * recordLength_);
    // Drops a partial record at the end, in case the read stopped in the middle of one.
    bytes.truncate(bytes.size() - bytes.size() % recordLength_);
    return bytes;
}

bool RecordFile::Write(qint64 recordNumber, const QByteArray& bytes) {
    if (recordNumber < 1 || bytes.size() > recordLength_) {
        return false;
    }
    QByteArray record = bytes;
    record.append(recordLength_ - record.size(), '\0');
    // A record beyond the end leaves no short record before it.
    const qint64 offset = (recordNumber - 1) * recordLength_;
    if (offset > size_) {
        RefreshSize();
    }
    // Example: writing record 5 into a file of two 100-byte records first resizes it to 400 bytes,
    // so records 3 and 4 exist as zero bytes.
    if (offset > size_) {
        if (!file_.resize(offset)) {
            return false;
        }
        size_ = offset;
    }
    if (!SeekTo(offset)) {
        return false;
    }
    // The fault plan sees every record write, whether or not it is inside an operation.
    if (const WriteFault fault = DueFault(); fault != WriteFault::None) {
        if (fault == WriteFault::ShortWrite || fault == WriteFault::Crash) {
            // Half a record is written and flushed, so a test finds a torn record on disk.
            file_.write(record.left(recordLength_ / 2));
            file_.flush();
        }
        if (fault == WriteFault::Crash) {
            ::_exit(86);
        }
        return false;
    }
    // Inside an operation the commit flushes and syncs every write at once.
    const bool written =
        file_.write(record) == recordLength_ && (operationDepth_ > 0 || file_.flush());
    // After a failed write the size is read back from the file, since part of the record may have
    // been written.
    size_ = written ? std::max(size_, offset + recordLength_) : file_.size();
    return written;
}

bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(u'\0'));
}

QString FindFileNoCase(const QString& folder, const QString& name) {
    if (!IsPlainFileName(name)) {
        return {};
    }
    const QDir dir(folder);
    if (dir.exists(name)) {
        return dir.filePath(name);
    }
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return {};
}

bool IsLeagueFolderName(const QString& name) {
    // anchoredPattern requires the whole name to match, so "DATA0012" and "xDATA001" do not.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("DATA[0-9]{3}")));
    return pattern.match(name).hasMatch();
}

} // namespace kvl
