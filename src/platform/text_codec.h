#pragma once

#include <QByteArray>
#include <QString>

namespace kvl {

// Text on disk is Windows-1252; in memory it is QString. These are the only
// places the two meet.
QString DecodeCp1252(QByteArrayView bytes);
// Characters Windows-1252 cannot hold become '?'.
QByteArray EncodeCp1252(QStringView text);
// The same into `out`, which has room for text.size() bytes.
void EncodeCp1252To(QStringView text, char* out);

// A fixed-width text field: encoded, cut to `width` bytes and blank-padded.
QByteArray EncodeFixedText(QStringView text, int width);

enum class TrimMode { None, Right, Both };
QString DecodeFixedText(QByteArrayView bytes, TrimMode trim = TrimMode::Both);

// Left-aligned and blank-padded (or cut) to exactly `width` characters.
QString PadRight(const QString& text, int width);
// Right-aligned and blank-padded on the left (or cut to the rightmost
// `width` characters when longer).
QString PadLeft(const QString& text, int width);

} // namespace kvl
