/*
 * Test helpers that read signed little-endian integers and raw byte slices straight out of an
 * encoded record, and build space-padded expected bytes, so layout tests can check offsets without
 * going through the codec being tested.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kvl::test {

// Reads the bytes of a record directly, independent of any codec.
inline int64_t LittleEndianAt(const QByteArray& bytes, int offset, int width) {
    uint64_t u = 0;
    for (int i = width - 1; i >= 0; --i) {
        u = (u << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    }
    // Sign-extends widths under 8: bytes FF FF at width 2 give 0xFFFF, whose top bit is set, so
    // the upper bits fill with ones and the result is -1.
    if (width < 8 && (u >> (8 * width - 1)) & 1) {
        u |= ~uint64_t(0) << (8 * width);
    }
    return static_cast<int64_t>(u);
}
inline int I16(const QByteArray& b, int offset) {
    return int(LittleEndianAt(b, offset, 2));
}
inline int I32(const QByteArray& b, int offset) {
    return int(LittleEndianAt(b, offset, 4));
}
inline int64_t I64(const QByteArray& b, int offset) {
    return LittleEndianAt(b, offset, 8);
}
inline QByteArray Raw(const QByteArray& b, int offset, int width) {
    return b.mid(offset, width);
}
inline QByteArray Blanks(int width) {
    return QByteArray(width, ' ');
}
inline QByteArray Padded(const char* text, int width) {
    QByteArray t(text);
    return t + QByteArray(width - t.size(), ' ');
}

} // namespace kvl::test
