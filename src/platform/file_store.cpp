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

bool SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write,
                        QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    if (!write(file)) {
        if (error) {
            *error = file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("write abandoned");
        }
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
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
    if (!file.isSequential()) {
        return file.size() > limit ? refuse() : std::optional<QByteArray>(file.readAll());
    }
    // A device without a size (a pipe) is read in pieces up to the limit.
    QByteArray bytes;
    while (true) {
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
    return SaveFileAtomically(
        path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, error);
}

namespace {

constexpr char kJournalMagic[8] = {'K', 'V', 'L', 'J', 'R', 'N', 'L', '1'};
constexpr qsizetype kJournalHeader = 8 + 8;

// The planned fault of the record writes.
struct FaultPlan {
    int Countdown = 0;
    WriteFault Fault = WriteFault::None;
};

FaultPlan& Plan() {
    static FaultPlan plan = [] {
        FaultPlan fromEnvironment;
        const int n = qEnvironmentVariableIntValue("KORVELLA_TEST_CRASH_AT_WRITE");
        if (n > 0) {
            fromEnvironment = {n, WriteFault::Crash};
        }
        return fromEnvironment;
    }();
    return plan;
}

// The fault due at this write, if any.
WriteFault DueFault() {
    FaultPlan& plan = Plan();
    if (plan.Fault == WriteFault::None || plan.Countdown <= 0) {
        return WriteFault::None;
    }
    if (--plan.Countdown > 0) {
        return WriteFault::None;
    }
    const WriteFault due = plan.Fault;
    plan.Fault = WriteFault::None;
    return due;
}

bool SyncToDisk(QFile& file) {
    return file.flush() && ::fsync(file.handle()) == 0;
}

} // namespace

void InjectWriteFault(int nth, WriteFault fault) {
    Plan() = {nth, nth > 0 ? fault : WriteFault::None};
}

bool RecordFile::Open(const QString& path) {
    Close();
    file_.setFileName(path);
    rolledBackOnOpen_ = false;
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        return false;
    }
    if (QFileInfo::exists(JournalPath(path)) && !ApplyJournal(&rolledBackOnOpen_)) {
        file_.close();
        return false;
    }
    size_ = file_.size();
    return true;
}

void RecordFile::Close() {
    // Closing in the middle of an operation abandons it.
    if (operationDepth_ > 0 && file_.isOpen()) {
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
    if (operationDepth_ > 0) {
        ++operationDepth_;
        return true;
    }
    size_ = file_.size();
    QByteArray journal(kJournalMagic, sizeof kJournalMagic);
    journal.append(8, '\0');
    qToLittleEndian<quint64>(quint64(size_), journal.data() + 8);
    if (!file_.seek(0)) {
        return false;
    }
    journal += file_.readAll();
    if (journal.size() != kJournalHeader + size_ ||
        !SaveFileAtomically(JournalPath(file_.fileName()), journal)) {
        return false;
    }
    operationDepth_ = 1;
    return true;
}

bool RecordFile::CommitOperation() {
    if (operationDepth_ == 0) {
        return false;
    }
    if (--operationDepth_ > 0) {
        return true;
    }
    if (!SyncToDisk(file_)) {
        operationDepth_ = 1;
        RollBackOperation();
        return false;
    }
    return QFile::remove(JournalPath(file_.fileName()));
}

bool RecordFile::RollBackOperation() {
    if (operationDepth_ == 0) {
        return false;
    }
    if (--operationDepth_ > 0) {
        return true;
    }
    const bool applied = ApplyJournal(nullptr);
    size_ = file_.size();
    return applied;
}

bool RecordFile::ApplyJournal(bool* applied) {
    const QString journalPath = JournalPath(file_.fileName());
    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = journal.readAll();
    journal.close();
    if (bytes.size() < kJournalHeader ||
        std::memcmp(bytes.constData(), kJournalMagic, sizeof kJournalMagic) != 0 ||
        qFromLittleEndian<quint64>(bytes.constData() + 8) !=
            quint64(bytes.size() - kJournalHeader)) {
        // Not one of ours, or not whole: the file was never written under it.
        return QFile::remove(journalPath);
    }
    const QByteArrayView before = QByteArrayView(bytes).sliced(kJournalHeader);
    if (!file_.seek(0) || file_.write(before.data(), before.size()) != before.size() ||
        !file_.resize(before.size()) || !SyncToDisk(file_)) {
        return false;
    }
    if (applied != nullptr) {
        *applied = true;
    }
    return QFile::remove(journalPath);
}

bool InOneOperation(RecordFile& file, const std::function<bool()>& writes) {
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
    return size_ / recordLength_;
}

void RecordFile::RefreshSize() {
    size_ = file_.size();
}

bool RecordFile::SeekTo(qint64 offset) {
    return file_.pos() == offset || file_.seek(offset);
}

std::optional<QByteArray> RecordFile::Read(qint64 recordNumber) {
    if (recordNumber > RecordCount()) {
        RefreshSize();
    }
    if (recordNumber < 1 || recordNumber > RecordCount()) {
        return std::nullopt;
    }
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
    count = std::min(count, RecordCount() - first + 1);
    if (first < 1 || count <= 0 || !SeekTo((first - 1) * recordLength_)) {
        return {};
    }
    QByteArray bytes = file_.read(count * recordLength_);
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
    if (offset > size_) {
        if (!file_.resize(offset)) {
            return false;
        }
        size_ = offset;
    }
    if (!SeekTo(offset)) {
        return false;
    }
    if (const WriteFault fault = DueFault(); fault != WriteFault::None) {
        file_.write(record.left(recordLength_ / 2));
        file_.flush();
        if (fault == WriteFault::Crash) {
            ::_exit(86);
        }
        return false;
    }
    // Inside an operation the commit flushes and syncs every write at once.
    const bool written =
        file_.write(record) == recordLength_ && (operationDepth_ > 0 || file_.flush());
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
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("DATA[0-9]{3}")));
    return pattern.match(name).hasMatch();
}

} // namespace kvl
