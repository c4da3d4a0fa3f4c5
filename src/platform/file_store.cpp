#include "platform/file_store.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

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

bool RecordFile::Open(const QString& path) {
    file_.close();
    file_.setFileName(path);
    return file_.open(QIODevice::ReadWrite);
}

qint64 RecordFile::RecordCount() const {
    return file_.size() / recordLength_;
}

std::optional<QByteArray> RecordFile::Read(qint64 recordNumber) {
    if (recordNumber < 1 || recordNumber > RecordCount()) {
        return std::nullopt;
    }
    if (!file_.seek((recordNumber - 1) * recordLength_)) {
        return std::nullopt;
    }
    QByteArray bytes = file_.read(recordLength_);
    if (bytes.size() != recordLength_) {
        return std::nullopt;
    }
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
    if (offset > file_.size() && !file_.resize(offset)) {
        return false;
    }
    if (!file_.seek(offset)) {
        return false;
    }
    return file_.write(record) == recordLength_ && file_.flush();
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
