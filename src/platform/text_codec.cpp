/*
 * Converts between Windows-1252 bytes and QString, one byte per UTF-16 code unit both ways, and
 * builds fixed-width fields on top of that. Decoding reads 0x80..0x9F through the table and every
 * other byte as its Latin-1 code. Encoding reverses this, and the fixed-text helpers cut, pad and
 * trim around the two.
 */
#include "platform/text_codec.h"

#include <algorithm>
#include <array>

namespace kvl {
namespace {

// Windows-1252 positions 0x80..0x9F. The five positions the code page leaves
// undefined map to the C1 control of the same value, as Windows does.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code units below 0x80 or in 0xA0..0xFF are their own byte, e.g. U+00E9 gives 0xE9. Others are
// looked up by position in the table, and anything not found, such as U+4E2D or either half of a
// surrogate pair, gives '?'.
char EncodeOne(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

// Records never written hold zero bytes; they read as blanks.
bool IsPad(QChar c) {
    return c == u' ' || c == u'\0';
}

} // namespace

QString DecodeCp1252(QByteArrayView bytes) {
    // Outside 0x80..0x9F the code page is Latin-1, which Qt converts in bulk;
    // record fields are decoded by the thousand.
    const bool latin1 = std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 && b < 0xA0;
    });
    if (latin1) {
        return QString::fromLatin1(bytes);
    }
    // There is one output character per byte, so the text is sized up front and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighTable[b - 0x80]) : QChar(b);
    }
    return text;
}

void EncodeCp1252To(QStringView text, char* out) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = EncodeOne(text[i].unicode());
    }
}

QByteArray EncodeCp1252(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    EncodeCp1252To(text, bytes.data());
    return bytes;
}

QByteArray EncodeFixedText(QStringView text, int width) {
    // Encoding yields one byte per code unit, so cutting the text cuts the bytes: "AB" at width 5
    // becomes "AB" plus three blanks.
    QByteArray bytes = EncodeCp1252(text.left(width));
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

QString DecodeFixedText(QByteArrayView bytes, TrimMode trim) {
    QString text = DecodeCp1252(bytes);
    switch (trim) {
    case TrimMode::None:
        return text;
    case TrimMode::Right: {
        qsizetype end = text.size();
        while (end > 0 && IsPad(text[end - 1])) {
            --end;
        }
        text.truncate(end);
        return text;
    }
    // Both falls through to trim the front and then the back: two blanks, "ab", then two zero
    // bytes gives "ab".
    case TrimMode::Both:
        break;
    }
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsPad(text[begin])) {
        ++begin;
    }
    while (end > begin && IsPad(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString PadRight(const QString& text, int width) {
    return text.left(width).leftJustified(width, u' ');
}

QString PadLeft(const QString& text, int width) {
    // "12345" at width 3 gives "345"; "7" at width 3 gives two blanks then "7".
    return text.size() > width ? text.right(width) : text.rightJustified(width, u' ');
}

} // namespace kvl
