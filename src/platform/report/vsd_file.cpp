/*
 * Encodes finished report pages into a binary document and decodes them back with strict checks.
 * The file holds eight fixed bytes, a 16-bit version, a 16-bit zero field, a 32-bit payload
 * length, the payload, and a SHA-256 hash of the payload, with all numbers little-endian. Writer
 * appends fields to a byte array. Reader consumes them with a sticky failure flag, so decoding can
 * read every field and test Ok once at the end. Saving replaces the file atomically, and loading
 * caps the file size before reading.
 */
#include "platform/report/vsd_file.h"

#include "platform/file_store.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace kvl {

namespace {

constexpr char kMagic[8] = {'K', 'V', 'L', 'R', 'D', 'O', 'C', '\x1A'};
// Eight fixed bytes, version, reserved field and payload length, which gives 16 bytes before the
// payload.
constexpr qsizetype kPrefix = 8 + 2 + 2 + 4;
constexpr qsizetype kHashSize = 32;
// 256 MiB, checked before the whole file is read into memory.
constexpr qint64 kMaxFile = 256LL * 1024 * 1024;
// The smallest item: kind, four doubles, two empty strings, size, flags,
// colour, alignment.
constexpr qsizetype kMinItem = 1 + 4 * 8 + 4 + 4 + 8 + 1 + 4 + 1;
// Far more pages than any report makes. An empty page is only a few bytes in
// the file, so without a bound a small damaged file could ask for millions.
constexpr quint32 kMaxPages = 50000;
constexpr quint16 kFirstVersion = 1;
// Page flags, from version 2 on.
constexpr quint8 kPageLandscape = 1;

class Writer {
public:
    void U8(quint8 v) { bytes_.append(static_cast<char>(v)); }
    void U16(quint16 v) { Raw(qToLittleEndian(v)); }
    void U32(quint32 v) { Raw(qToLittleEndian(v)); }
    // The double's bit pattern is stored as-is, so values round-trip exactly.
    void F64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        Raw(qToLittleEndian(bits));
    }
    // Strings are a 32-bit byte length followed by UTF-8 bytes.
    void Str(const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        U32(static_cast<quint32>(utf8.size()));
        bytes_ += utf8;
    }
    QByteArray& Bytes() { return bytes_; }

private:
    template <typename T>
    void Raw(T v) {
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    QByteArray bytes_;
};

// Once any read fails, ok_ stays false and every later read returns 0 or empty without moving the
// position.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    qsizetype Left() const { return bytes_.size() - pos_; }
    quint8 U8() { return Take(1) ? static_cast<quint8>(bytes_.at(pos_ - 1)) : 0; }
    quint32 U32() {
        if (!Take(4)) {
            return 0;
        }
        return qFromLittleEndian<quint32>(bytes_.data() + pos_ - 4);
    }
    double F64() {
        if (!Take(8)) {
            return 0;
        }
        const quint64 bits = qFromLittleEndian<quint64>(bytes_.data() + pos_ - 8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Rejects NaN, infinities and magnitudes over one million, so damaged geometry or font
        // sizes never reach the painter.
        if (!std::isfinite(v) || std::fabs(v) > 1e6) {
            ok_ = false;
            return 0;
        }
        return v;
    }
    QString Str() {
        const quint32 n = U32();
        // A length longer than the bytes that remain fails the read instead of slicing past the
        // end.
        if (!ok_ || n > static_cast<quint64>(Left())) {
            ok_ = false;
            return {};
        }
        const QString s = QString::fromUtf8(bytes_.sliced(pos_, n));
        pos_ += n;
        return s;
    }
    // A count of things each at least `minSize` bytes long.
    quint32 Count(qsizetype minSize) {
        const quint32 n = U32();
        if (ok_ && static_cast<quint64>(n) * static_cast<quint64>(minSize) >
                       static_cast<quint64>(Left())) {
            ok_ = false;
            return 0;
        }
        return ok_ ? n : 0;
    }
    void Fail() { ok_ = false; }

private:
    bool Take(qsizetype n) {
        if (!ok_ || Left() < n) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

bool Fail(QString* error, const QString& why) {
    if (error) {
        *error = why;
    }
    return false;
}

} // namespace

QByteArray EncodeReportDocument(const ReportPages& pages) {
    Writer payload;
    payload.Str(pages.Title);
    // The creation time keeps milliseconds, so it round-trips to the same instant.
    payload.Str(pages.Created.toString(Qt::ISODateWithMs));
    payload.U32(pages.BackColor);
    payload.U32(static_cast<quint32>(pages.Pages.size()));
    for (const ReportPage& page : pages.Pages) {
        payload.U8(page.Landscape ? kPageLandscape : 0);
        payload.U32(static_cast<quint32>(page.Items.size()));
        for (const PageItem& item : page.Items) {
            payload.U8(item.ItemKind);
            payload.F64(item.Rect.x());
            payload.F64(item.Rect.y());
            payload.F64(item.Rect.width());
            payload.F64(item.Rect.height());
            payload.Str(item.Text);
            payload.Str(item.FontName);
            payload.F64(item.FontSize);
            payload.U8((item.Bold ? 1 : 0) | (item.Italic ? 2 : 0));
            payload.U32(item.Color);
            payload.U8(static_cast<quint8>(item.Align));
        }
    }
    Writer file;
    file.Bytes().append(kMagic, sizeof kMagic);
    file.U16(kReportDocumentVersion);
    // The reserved field is always written as zero and is not checked on read.
    file.U16(0);
    file.U32(static_cast<quint32>(payload.Bytes().size()));
    file.Bytes() += payload.Bytes();
    // The hash covers only the payload, and the header's length field says where the payload ends.
    file.Bytes() += QCryptographicHash::hash(payload.Bytes(), QCryptographicHash::Sha256);
    return file.Bytes();
}

std::optional<ReportPages> DecodeReportDocument(QByteArrayView bytes, QString* error) {
    // Shorter than 48 bytes (16-byte prefix plus 32-byte hash) cannot be a document.
    if (bytes.size() < kPrefix + kHashSize ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        Fail(error, QStringLiteral("not a report document"));
        return std::nullopt;
    }
    const auto version = qFromLittleEndian<quint16>(bytes.data() + 8);
    // Older versions still load; version 1 just lacks the per-page flags byte.
    if (version < kFirstVersion || version > kReportDocumentVersion) {
        Fail(error, QStringLiteral("report document version %1 is not supported").arg(version));
        return std::nullopt;
    }
    const auto length = qFromLittleEndian<quint32>(bytes.data() + 12);
    // The length must account for every byte between the prefix and the hash. This also makes the
    // slice after the payload exactly 32 bytes for the hash comparison.
    if (static_cast<quint64>(length) != static_cast<quint64>(bytes.size() - kPrefix - kHashSize)) {
        Fail(error, QStringLiteral("the report document is cut short or has extra bytes"));
        return std::nullopt;
    }
    const QByteArrayView payload = bytes.sliced(kPrefix, length);
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) !=
        bytes.sliced(kPrefix + length)) {
        Fail(error, QStringLiteral("the report document is damaged"));
        return std::nullopt;
    }
    Reader in(payload);
    ReportPages pages;
    pages.Title = in.Str();
    pages.Created = QDateTime::fromString(in.Str(), Qt::ISODateWithMs);
    // Colours are cut to 24 bits, so stray high bits in a stored value are ignored.
    pages.BackColor = in.U32() & 0xFFFFFF;
    const bool pageFlags = version >= 2;
    // Each page needs at least its item count (4 bytes), plus a flags byte from version 2 on.
    const quint32 pageCount = in.Count(pageFlags ? 5 : 4);
    if (pageCount > kMaxPages) {
        in.Fail();
    }
    for (quint32 p = 0; p < pageCount && in.Ok(); ++p) {
        ReportPage page;
        if (pageFlags) {
            const quint8 flags = in.U8();
            // Unknown page flag bits mark the file as damaged, rather than being ignored.
            if ((flags & ~kPageLandscape) != 0) {
                in.Fail();
            }
            page.Landscape = (flags & kPageLandscape) != 0;
        }
        const quint32 itemCount = in.Count(kMinItem);
        // After a failed check the item is still built, but the loop stops and the whole decode
        // returns nothing.
        for (quint32 i = 0; i < itemCount && in.Ok(); ++i) {
            PageItem item;
            const quint8 kind = in.U8();
            if (kind < PageItem::KindText || kind > PageItem::KindFrame) {
                in.Fail();
            }
            item.ItemKind = static_cast<PageItem::Kind>(kind);
            const double x = in.F64();
            const double y = in.F64();
            const double w = in.F64();
            const double h = in.F64();
            item.Rect = QRectF(x, y, w, h);
            item.Text = in.Str();
            item.FontName = in.Str();
            item.FontSize = in.F64();
            const quint8 flags = in.U8();
            // Only the low two bits are read, so other item flag bits are ignored.
            item.Bold = flags & 1;
            item.Italic = flags & 2;
            item.Color = in.U32() & 0xFFFFFF;
            const quint8 align = in.U8();
            // The alignment must be one of the three CellAlign values 0 to 2, and the font size
            // must lie in 0 to 500 points.
            if (align > 2 || item.FontSize < 0 || item.FontSize > 500) {
                in.Fail();
            }
            item.Align = static_cast<CellAlign>(align);
            page.Items << item;
        }
        pages.Pages << page;
    }
    // Leftover payload bytes count as damage too, so a file decodes only if every byte was
    // consumed.
    if (!in.Ok() || in.Left() != 0) {
        Fail(error, QStringLiteral("the report document is damaged"));
        return std::nullopt;
    }
    return pages;
}

bool SaveReportDocument(const QString& path, const ReportPages& pages, QString* error) {
    return SaveFileAtomically(path, EncodeReportDocument(pages), error);
}

std::optional<ReportPages> LoadReportDocument(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(error, file.errorString());
        return std::nullopt;
    }
    if (file.size() > kMaxFile) {
        Fail(error, QStringLiteral("the file is too large for a report document"));
        return std::nullopt;
    }
    // Decoding reports the file as damaged or unsupported through `error`, just as the open
    // failure does.
    return DecodeReportDocument(file.readAll(), error);
}

} // namespace kvl
