/*
 * Packs and unpacks fixed-layout binary records. CheckRecordLayout and FieldNamed work on a
 * codec's table of field offsets, while RecordWriter and RecordReader put and get little-endian
 * integers, text and raw bytes at those offsets. Every access goes through the class's At, which
 * aborts the process on any range outside the buffer rather than returning an error.
 */
#include "platform/record_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kvl {
namespace {

// Prints the offset, width and record length on stderr before aborting, so the failing field can
// be traced.
[[noreturn]] void OutOfRecord(int offset, int width, qsizetype length) {
    std::fprintf(stderr, "record field at %d (+%d) outside a record of %lld bytes\n", offset, width,
                 static_cast<long long>(length));
    std::abort();
}

// Writes the low byte first: int32 0x01020304 becomes bytes 04 03 02 01, and int16 -1 becomes FF
// FF. Shifting an unsigned copy keeps the sign bit from spreading into later bytes.
template <typename T>
void StoreLittleEndian(char* out, T value) {
    auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out[i] = static_cast<char>(u & 0xFF);
        u = static_cast<decltype(u)>(u >> 8);
    }
}

// Walks from the last byte down, so in[0] ends up least significant; the cast back to T restores
// negative values, e.g. FF FF reads as int16 -1.
template <typename T>
T LoadLittleEndian(const char* in) {
    std::make_unsigned_t<T> u = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) {
        u = static_cast<decltype(u)>((u << 8) | static_cast<unsigned char>(in[i]));
    }
    return static_cast<T>(u);
}

} // namespace

// Each field in table order must have a positive width and start where the previous one ended. For
// example, {A,0,4},{B,5,2} reports "B starts at 5, expected 4", while {A,0,4},{B,4,2} with length
// 6 passes. An empty table passes only for length 0.
QString CheckRecordLayout(std::span<const FieldSpec> fields, int recordLength) {
    int next = 0;
    for (const FieldSpec& f : fields) {
        const QString name = QString::fromUtf8(f.Name.data(), qsizetype(f.Name.size()));
        if (f.Width <= 0) {
            return QStringLiteral("%1 has width %2").arg(name).arg(f.Width);
        }
        if (f.Offset != next) {
            return QStringLiteral("%1 starts at %2, expected %3").arg(name).arg(f.Offset).arg(next);
        }
        next = f.Offset + f.Width;
    }
    if (next != recordLength) {
        return QStringLiteral("fields end at %1, record is %2 bytes").arg(next).arg(recordLength);
    }
    return {};
}

// Returns the first match when a name repeats; a missing name aborts instead of returning
// anything.
const FieldSpec& FieldNamed(std::span<const FieldSpec> fields, std::string_view name) {
    for (const FieldSpec& f : fields) {
        if (f.Name == name) {
            return f;
        }
    }
    std::fprintf(stderr, "no record field named %.*s\n", int(name.size()), name.data());
    std::abort();
}

char* RecordWriter::At(int offset, int width) {
    if (offset < 0 || width < 0 || offset + width > bytes_.size()) {
        OutOfRecord(offset, width, bytes_.size());
    }
    return bytes_.data() + offset;
}

void RecordWriter::PutInt16(int offset, int16_t value) {
    StoreLittleEndian(At(offset, 2), value);
}
void RecordWriter::PutInt32(int offset, int32_t value) {
    StoreLittleEndian(At(offset, 4), value);
}
void RecordWriter::PutInt64(int offset, int64_t value) {
    StoreLittleEndian(At(offset, 8), value);
}

void RecordWriter::PutText(int offset, int width, QStringView text) {
    // Encoded in place: a record's text fields are written by the thousand.
    char* out = At(offset, width);
    // Text longer than the field is cut to `width` characters, and the rest of the field is filled
    // with spaces, so "AB" in a width-5 field gets three trailing blanks.
    const qsizetype used = std::min<qsizetype>(text.size(), width);
    EncodeCp1252To(text.first(used), out);
    std::memset(out + used, ' ', std::size_t(width - used));
}

void RecordWriter::PutBytes(int offset, QByteArrayView bytes) {
    const auto width = static_cast<int>(bytes.size());
    // An empty byte view writes nothing and never reaches the range check.
    if (width > 0) {
        std::memcpy(At(offset, width), bytes.data(), std::size_t(width));
    }
}

const char* RecordReader::At(int offset, int width) const {
    if (offset < 0 || width < 0 || offset + width > bytes_.size()) {
        OutOfRecord(offset, width, bytes_.size());
    }
    return bytes_.data() + offset;
}

int16_t RecordReader::Int16(int offset) const {
    return LoadLittleEndian<int16_t>(At(offset, 2));
}
int32_t RecordReader::Int32(int offset) const {
    return LoadLittleEndian<int32_t>(At(offset, 4));
}
int64_t RecordReader::Int64(int offset) const {
    return LoadLittleEndian<int64_t>(At(offset, 8));
}

QString RecordReader::Text(int offset, int width, TrimMode trim) const {
    return DecodeFixedText(QByteArrayView(At(offset, width), width), trim);
}

QByteArrayView RecordReader::Bytes(int offset, int width) const {
    return QByteArrayView(At(offset, width), width);
}

} // namespace kvl
