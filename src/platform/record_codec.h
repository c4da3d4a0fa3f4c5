#pragma once

#include "platform/text_codec.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <string_view>

namespace kvl {

// One field of a binary record: its name, byte offset and width. Every
// record codec declares its layout as a table of these, in declared order,
// and reads and writes each field at its offset. Tests check the table with
// CheckRecordLayout and the bytes with the codec itself.
struct FieldSpec {
    std::string_view Name;
    int Offset;
    int Width;
};

// Empty when the fields follow one another without gaps or overlaps from
// offset 0 and end exactly at `recordLength`; otherwise what is wrong.
QString CheckRecordLayout(std::span<const FieldSpec> fields, int recordLength);

// Finds a field by name in a layout table; the table must have it.
const FieldSpec& FieldNamed(std::span<const FieldSpec> fields, std::string_view name);

// Writes fields into a record buffer at explicit offsets, little endian.
// A write outside the buffer is a programming error and aborts.
class RecordWriter {
public:
    explicit RecordWriter(int length) : bytes_(length, '\0') {}
    explicit RecordWriter(QByteArray bytes) : bytes_(std::move(bytes)) {}

    void PutInt16(int offset, int16_t value);
    void PutInt32(int offset, int32_t value);
    void PutInt64(int offset, int64_t value);
    // Currency: a 64-bit count of ten-thousandths.
    void PutCurrency(int offset, int64_t tenThousandths) { PutInt64(offset, tenThousandths); }
    // Flags are int16 -1 (on) and 0 (off).
    void PutFlag(int offset, bool on) { PutInt16(offset, on ? -1 : 0); }
    void PutText(int offset, int width, QStringView text);
    void PutBytes(int offset, QByteArrayView bytes);

    const QByteArray& Bytes() const { return bytes_; }

private:
    char* At(int offset, int width);
    QByteArray bytes_;
};

// Reads fields from a record buffer at explicit offsets, little endian.
// A read outside the buffer is a programming error and aborts.
class RecordReader {
public:
    explicit RecordReader(QByteArrayView bytes) : bytes_(bytes) {}

    int16_t Int16(int offset) const;
    int32_t Int32(int offset) const;
    int64_t Int64(int offset) const;
    int64_t Currency(int offset) const { return Int64(offset); }
    // Any value other than 0 reads as on.
    bool Flag(int offset) const { return Int16(offset) != 0; }
    QString Text(int offset, int width, TrimMode trim = TrimMode::Both) const;
    QByteArrayView Bytes(int offset, int width) const;

private:
    const char* At(int offset, int width) const;
    QByteArrayView bytes_;
};

} // namespace kvl
