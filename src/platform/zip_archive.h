#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvl {

// How far a ZIP operation is: bytes done of bytes in all, and the file at
// hand with its own percentage. Returning false aborts the operation.
struct ZipProgress {
    qint64 Done = 0;
    qint64 Total = 0;
    QString File;
    int FilePercent = 0;
};
using ZipProgressFn = std::function<bool(const ZipProgress&)>;

// One file to put into an archive: its name inside the archive (relative,
// "/" between folders) and either a file on disk or bytes in memory.
struct ZipSource {
    QString Name;
    QString Path;                   // read from disk when Data is empty
    std::optional<QByteArray> Data; // the bytes themselves
    qint64 Size = 0;                // for progress
};

// Writes a plain ZIP archive (deflate) holding `files` to `path`. The
// archive is written beside `path` and renamed over it only once complete,
// so a failure or an abort leaves whatever was at `path` as it was.
// False with the reason in `error` (empty on an abort).
bool WriteZipArchive(const QString& path, const std::vector<ZipSource>& files,
                     const ZipProgressFn& progress, QString* error);

// What kind of thing an entry says it is.
enum class ZipEntryKind { File, Directory, Symlink, Other };

struct ZipEntry {
    qint64 Index = 0;
    QString Name;            // as stored, decoded
    qint64 DeclaredSize = 0; // the header's word; never trusted for limits
    ZipEntryKind Kind = ZipEntryKind::File;
};

// An archive opened for reading. Every read counts the bytes it actually
// produces against a cap and checks the entry's CRC at its end.
class ZipReader {
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // False with the reason in `error` when the file is not a readable ZIP
    // archive.
    bool Open(const QString& path, QString* error);
    void Close();

    qint64 EntryCount() const;
    // Every entry, in archive order. `maxEntries` caps how many are looked
    // at: an archive with more fails (the reason says so).
    std::optional<std::vector<ZipEntry>> Entries(qint64 maxEntries, QString* error) const;

    // Copies entry `index` to `out`, at most `maxBytes` bytes: more fails.
    // `written` counts the bytes written; `chunk` is called after each piece
    // with the bytes of this entry so far and returns false to abort.
    // False with the reason in `error` (a read, CRC, write or size failure);
    // `aborted` tells an abort apart.
    bool Extract(qint64 index, QIODevice& out, qint64 maxBytes, qint64* written,
                 const std::function<bool(qint64)>& chunk, QString* error,
                 bool* aborted = nullptr) const;

    // The whole entry in memory, at most `maxBytes`.
    std::optional<QByteArray> ReadAll(qint64 index, qint64 maxBytes, QString* error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// An archive entry's name made relative and "/"-separated ("\" counts as
// "/", "." parts and repeated separators dropped). Empty, with the reason,
// when the name is absolute, carries a drive letter, has a ".." part or is
// empty.
std::optional<QString> NormaliseEntryName(const QString& name, QString* why = nullptr);

} // namespace kvl
