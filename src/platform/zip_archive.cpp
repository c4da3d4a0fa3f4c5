/*
 * Wraps libzip for writing and reading zip archives. WriteZipArchive adds every source to an
 * archive at the target path with .part appended, and zip_close then does the compression while
 * progress and cancel callbacks share one WriteState. Only a finished archive is renamed onto the
 * target. ZipReader owns one read-only archive handle at a time: Open checks the archive's
 * consistency, Entries lists names, sizes and kinds under an entry cap, and Extract streams one
 * entry under a byte cap; ReadAll collects an entry into memory. NormaliseEntryName turns a stored
 * name into a relative, slash-separated path or refuses it.
 */
#include "platform/zip_archive.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cstdio>

namespace kvl {
namespace {

// Extract reads and writes 256 KiB at a time, and its chunk callback runs once per piece read.
constexpr qint64 kChunk = 256 * 1024;
// The Unix regular-file type with permissions 644, stored in the high 16 bits of each written
// entry's external attributes.
constexpr zip_uint32_t kUnixRegularFile = 0100644u;

QString ArchiveError(zip_t* za) {
    return QString::fromLocal8Bit(zip_strerror(za));
}

// A failed zip_open gives only an integer code and no archive, so a temporary zip_error_t turns
// the code into text and is released afterwards.
QString OpenError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// libzip reports the writing of the archive as one fraction; the file at
// hand is the one whose bytes that fraction has reached.
struct WriteState {
    const std::vector<ZipSource>* Files = nullptr;
    const ZipProgressFn* Progress = nullptr;
    qint64 Total = 0;
    // Set when the caller's progress function returns false. The cancel callback reads it to stop
    // libzip, and after zip_close it separates a user cancel from an error.
    bool Aborted = false;
};

// Maps the overall fraction onto one file by walking cumulative sizes. With files of 100 and 300
// bytes and a fraction of 0.5, Done is 200, which is past the first file's end at 100, so the file
// is the second and FilePercent is (200-100)*100/300 = 33. The last file takes any overshoot, and
// an empty file reports 100.
void OnWriteProgress(zip_t*, double fraction, void* data) {
    auto* state = static_cast<WriteState*>(data);
    if (!state->Progress || !*state->Progress || state->Aborted) {
        return;
    }
    ZipProgress p;
    p.Total = state->Total;
    p.Done = qint64(fraction * double(state->Total));
    qint64 start = 0;
    for (const ZipSource& f : *state->Files) {
        if (p.Done < start + f.Size || &f == &state->Files->back()) {
            p.File = f.Name;
            p.FilePercent =
                f.Size > 0 ? int(std::clamp<qint64>((p.Done - start) * 100 / f.Size, 0, 100)) : 100;
            break;
        }
        start += f.Size;
    }
    if (!(*state->Progress)(p)) {
        state->Aborted = true;
    }
}

// Polled by libzip during zip_close; a nonzero return makes it stop writing.
int OnWriteCancel(zip_t*, void* data) {
    return static_cast<WriteState*>(data)->Aborted ? 1 : 0;
}

// When no attributes can be read, or no Unix mode is stored, the kind rests on a trailing slash or
// backslash. A Unix regular file whose name ends in a slash counts as Other.
ZipEntryKind KindOf(zip_t* za, zip_uint64_t index, const QString& name) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    const bool slash = name.endsWith(u'/') || name.endsWith(u'\\');
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) {
        return slash ? ZipEntryKind::Directory : ZipEntryKind::File;
    }
    if (opsys == ZIP_OPSYS_UNIX) {
        // 0170000 masks the file-type bits of the Unix mode held in the high 16 bits.
        switch ((attributes >> 16) & 0170000u) {
        case 0: // no mode recorded
            return slash ? ZipEntryKind::Directory : ZipEntryKind::File;
        case 0100000u:
            return slash ? ZipEntryKind::Other : ZipEntryKind::File;
        case 0040000u:
            return ZipEntryKind::Directory;
        case 0120000u:
            return ZipEntryKind::Symlink;
        default:
            return ZipEntryKind::Other;
        }
    }
    // The DOS attribute byte: 0x10 marks a folder.
    return slash || (attributes & 0x10u) ? ZipEntryKind::Directory : ZipEntryKind::File;
}

} // namespace

bool WriteZipArchive(const QString& path, const std::vector<ZipSource>& files,
                     const ZipProgressFn& progress, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    // Any archive already at path stays untouched until the new one is complete. A .part left from
    // before is removed first because ZIP_EXCL refuses a file that exists.
    const QString beside = path + QStringLiteral(".part");
    QFile::remove(beside);
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(beside).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!za) {
        return fail(OpenError(code));
    }
    WriteState state;
    state.Files = &files;
    state.Progress = &progress;
    for (const ZipSource& f : files) {
        state.Total += f.Size;
    }
    for (const ZipSource& f : files) {
        zip_source_t* source = nullptr;
        // Buffer data is referenced, not copied, so each Data array must stay alive until
        // zip_close reads it. A file source is read from Path at that time, in its whole length.
        if (f.Data) {
            source = zip_source_buffer(za, f.Data->constData(), zip_uint64_t(f.Data->size()), 0);
        } else {
            source = zip_source_file(za, QFile::encodeName(f.Path).constData(), 0, 0);
        }
        const QByteArray name = f.Name.toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(za, name.constData(), source, ZIP_FL_ENC_GUESS) : -1;
        if (index < 0) {
            const QString why = f.Name + QStringLiteral(": ") + ArchiveError(za);
            // A source that zip_file_add did not take must be freed here; then the whole archive
            // is discarded and the .part file removed.
            if (source) {
                zip_source_free(source);
            }
            zip_discard(za);
            QFile::remove(beside);
            return fail(why);
        }
        // Every entry is deflated at level 6 and marked as a Unix regular file.
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
        zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         kUnixRegularFile << 16);
    }
    // Progress is reported every 0.1% of the whole. Both callbacks point at the local WriteState,
    // which lives until zip_close below returns.
    zip_register_progress_callback_with_state(za, 0.001, OnWriteProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(za, OnWriteCancel, nullptr, &state);
    if (zip_close(za) != 0) {
        // After a cancel the message is left empty, so the caller can tell a cancel from a
        // failure.
        const QString why = state.Aborted ? QString() : ArchiveError(za);
        zip_discard(za);
        QFile::remove(beside);
        return fail(why);
    }
    // A cancel from the final progress report, after libzip had finished writing, still drops the
    // archive.
    if (state.Aborted) {
        QFile::remove(beside);
        return fail({});
    }
    // An archive of no files is not written by libzip at all.
    if (!QFileInfo::exists(beside)) {
        return fail(QStringLiteral("There were no files to write."));
    }
    // The finished archive is moved onto path only now; if the rename fails, the .part file is
    // removed and the error names the target.
    if (std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(beside);
        return fail(QStringLiteral("%1 could not be replaced").arg(path));
    }
    return true;
}

// Keeps the libzip handle out of the header; it is null while no archive is open.
struct ZipReader::Impl {
    zip_t* Archive = nullptr;
};

ZipReader::ZipReader() : impl_(std::make_unique<Impl>()) {}

ZipReader::~ZipReader() {
    Close();
}

// Any archive already open is dropped first. ZIP_CHECKCONS makes a damaged archive fail here, and
// its code becomes the message.
bool ZipReader::Open(const QString& path, QString* error) {
    Close();
    int code = 0;
    impl_->Archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!impl_->Archive) {
        if (error) {
            *error = OpenError(code);
        }
        return false;
    }
    return true;
}

void ZipReader::Close() {
    if (impl_->Archive) {
        zip_discard(impl_->Archive);
        impl_->Archive = nullptr;
    }
}

qint64 ZipReader::EntryCount() const {
    // 0 while nothing is open, so Entries then returns an empty list for any cap of 0 or more.
    return impl_->Archive ? qint64(zip_get_num_entries(impl_->Archive, 0)) : 0;
}

std::optional<std::vector<ZipEntry>> ZipReader::Entries(qint64 maxEntries, QString* error) const {
    const qint64 count = EntryCount();
    // The cap is checked before any entry is read or any space reserved. For example, 5000 entries
    // against a cap of 1000 fail, and both numbers go into the message.
    if (count > maxEntries) {
        if (error) {
            *error = QStringLiteral("The archive holds %1 entries, more than the %2 allowed.")
                         .arg(count)
                         .arg(maxEntries);
        }
        return std::nullopt;
    }
    std::vector<ZipEntry> entries;
    entries.reserve(std::size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // A single entry with no readable name fails the whole listing rather than being skipped.
        if (zip_stat_index(impl_->Archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME)) {
            if (error) {
                *error = ArchiveError(impl_->Archive);
            }
            return std::nullopt;
        }
        ZipEntry e;
        e.Index = i;
        e.Name = QString::fromUtf8(st.name);
        // The size the archive claims for the uncompressed entry, clamped to the qint64 range, or
        // 0 when unknown; Extract's maxBytes, not this value, bounds what is written.
        e.DeclaredSize = (st.valid & ZIP_STAT_SIZE)
                             ? qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(INT64_MAX)))
                             : 0;
        e.Kind = KindOf(impl_->Archive, zip_uint64_t(i), e.Name);
        entries.push_back(e);
    }
    return entries;
}

// Streams one entry into out and checks the running total before each write. Take maxBytes 300000
// and an entry of 400000 bytes: the first read of 262144 is written, and the second read of 137856
// would reach 400000, so it is refused. A chunk callback that returns false stops the copy with
// aborted set and an empty error.
bool ZipReader::Extract(qint64 index, QIODevice& out, qint64 maxBytes, qint64* written,
                        const std::function<bool(qint64)>& chunk, QString* error,
                        bool* aborted) const {
    auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (aborted) {
        *aborted = false;
    }
    qint64 count = 0;
    if (written) {
        *written = 0;
    }
    // Uses the archive opened by Open; from here on, every path closes the entry handle at the
    // end.
    zip_file_t* file = zip_fopen_index(impl_->Archive, zip_uint64_t(index), 0);
    if (!file) {
        return fail(ArchiveError(impl_->Archive));
    }
    QByteArray buffer(kChunk, Qt::Uninitialized);
    bool ok = true;
    while (true) {
        const zip_int64_t n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            ok = fail(QString::fromLocal8Bit(zip_file_strerror(file)));
            break;
        }
        if (n == 0) {
            break;
        }
        // Because the check comes before the write, out never receives more than maxBytes bytes.
        if (count + n > maxBytes) {
            ok = fail(
                QStringLiteral("The entry is larger than the %1 bytes allowed.").arg(maxBytes));
            break;
        }
        if (out.write(buffer.constData(), n) != n) {
            ok = fail(out.errorString());
            break;
        }
        count += n;
        if (written) {
            *written = count;
        }
        if (chunk && !chunk(count)) {
            if (aborted) {
                *aborted = true;
            }
            ok = fail({});
            break;
        }
    }
    zip_fclose(file);
    return ok;
}

// Collects the entry into a QByteArray through a QBuffer, with no chunk callback, so up to
// maxBytes bytes are held in memory.
std::optional<QByteArray> ZipReader::ReadAll(qint64 index, qint64 maxBytes, QString* error) const {
    QByteArray bytes;
    QBuffer sink(&bytes);
    sink.open(QIODevice::WriteOnly);
    if (!Extract(index, sink, maxBytes, nullptr, {}, error)) {
        return std::nullopt;
    }
    return bytes;
}

// Backslashes become slashes first, then empty parts and '.' parts are dropped, so a\.\b//c
// becomes a/b/c. A leading slash, a drive letter such as C:, any '..' part, or a part holding ':'
// or a NUL character refuses the name and puts the reason in why.
std::optional<QString> NormaliseEntryName(const QString& name, QString* why) {
    auto refuse = [why](const QString& reason) -> std::optional<QString> {
        if (why) {
            *why = reason;
        }
        return std::nullopt;
    };
    QString n = name;
    n.replace(u'\\', u'/');
    if (n.startsWith(u'/')) {
        return refuse(QStringLiteral("its name is an absolute path"));
    }
    if (n.size() >= 2 && n.at(1) == u':') {
        return refuse(QStringLiteral("its name carries a drive letter"));
    }
    QStringList parts;
    for (const QString& part : n.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QStringLiteral("..")) {
            return refuse(QStringLiteral("its name leads out of the folder"));
        }
        if (part == QStringLiteral(".")) {
            continue;
        }
        if (part.contains(u':') || part.contains(QChar(0))) {
            return refuse(QStringLiteral("its name holds a character a file name can not"));
        }
        parts << part;
    }
    // A name made only of slashes and '.' parts, such as ./, leaves nothing behind and is refused.
    if (parts.isEmpty()) {
        return refuse(QStringLiteral("its name is empty"));
    }
    return parts.join(u'/');
}

} // namespace kvl
