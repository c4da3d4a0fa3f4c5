/*
 * Checks the text and record codecs: Windows-1252 conversion in both directions, fixed-width text
 * padding and trimming, and the little-endian reader and writer for fields at fixed offsets. Field
 * offsets come from FieldSpec tables looked up by name, CheckRecordLayout validates such a table
 * against a record length, and any access outside the record aborts.
 */
#include "platform/record_codec.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <array>

namespace kvl {
namespace {

// All 256 byte values decode to one character each and encode back unchanged, including the codes
// the code page leaves undefined, so no byte is lost.
TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = DecodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeCp1252(text), all);
}

TEST(Cp1252, MapsTheHighCharactersBothWays) {
    struct Case {
        char16_t unicode;
        unsigned char byte;
    };
    // Each pair is checked in both directions; most lie in 0x80–0x9F, where Windows-1252 differs
    // from Latin-1.
    const std::array<Case, 6> cases{{{0x20AC, 0x80}, // euro sign
                                     {0x2019, 0x92}, // right single quote
                                     {0x0160, 0x8A}, // S caron
                                     {0x00E9, 0xE9}, // e acute
                                     {0x00A0, 0xA0},
                                     {0x0178, 0x9F}}};
    for (const Case& c : cases) {
        const QString text(QChar(c.unicode));
        EXPECT_EQ(EncodeCp1252(text), QByteArray(1, static_cast<char>(c.byte))) << int(c.unicode);
        EXPECT_EQ(DecodeCp1252(QByteArray(1, static_cast<char>(c.byte))), text) << int(c.byte);
    }
}

TEST(Cp1252, UnrepresentableCharactersBecomeQuestionMarks) {
    // Each character with no byte becomes one '?', so the length is kept.
    EXPECT_EQ(EncodeCp1252(u"a\u4E2Db\u0394"), QByteArray("a?b?"));
}

TEST(FixedText, PadsCutsAndTrims) {
    // Text is space-padded or cut to the width, and é takes one byte.
    EXPECT_EQ(EncodeFixedText(u"Bo", 5), QByteArray("Bo   "));
    EXPECT_EQ(EncodeFixedText(u"Longer name", 6), QByteArray("Longer"));
    EXPECT_EQ(EncodeFixedText(u"Jos\u00E9", 5), QByteArray("Jos\xE9 "));
    // The default trim removes spaces on both sides.
    EXPECT_EQ(DecodeFixedText("  Smith   "), QStringLiteral("Smith"));
    EXPECT_EQ(DecodeFixedText("K ", TrimMode::None), QStringLiteral("K "));
    EXPECT_EQ(DecodeFixedText("  K  ", TrimMode::Right), QStringLiteral("  K"));
    // A record area that was never written holds zero bytes.
    EXPECT_EQ(DecodeFixedText(QByteArray("Ann\0\0\0", 6)), QStringLiteral("Ann"));
    EXPECT_EQ(PadLeft(QStringLiteral("7"), 4), QStringLiteral("   7"));
    EXPECT_EQ(PadRight(QStringLiteral("QB"), 3), QStringLiteral("QB "));
}

// A small record in the shape every record codec follows.
constexpr FieldSpec kSampleLayout[] = {
    {"Count", 0, 2}, {"Total", 2, 4}, {"Name", 6, 10}, {"Money", 16, 8}, {"Active", 24, 2},
};

TEST(RecordCodec, WritesEachFieldAtItsOffsetLittleEndian) {
    // An empty string means the layout is valid: the five fields cover exactly 26 bytes.
    ASSERT_EQ(CheckRecordLayout(kSampleLayout, 26), QString());
    RecordWriter w(26);
    // Values chosen to show byte order: -2 in 16 bits is fe ff, and 0x01020304 is stored as 04 03
    // 02 01.
    w.PutInt16(FieldNamed(kSampleLayout, "Count").Offset, -2);
    w.PutInt32(FieldNamed(kSampleLayout, "Total").Offset, 0x01020304);
    // Text is encoded in Windows-1252 and space-padded to 10 bytes.
    w.PutText(FieldNamed(kSampleLayout, "Name").Offset, 10, u"Jos\u00E9");
    // 12,345,600 for 1,234.56 implies four implied decimals; the 8-byte field holds it as a
    // little-endian integer.
    w.PutCurrency(FieldNamed(kSampleLayout, "Money").Offset, 12'345'600); // $1,234.56
    // True is written as all bits set in the 2-byte field.
    w.PutFlag(FieldNamed(kSampleLayout, "Active").Offset, true);

    const QByteArray expected = QByteArray::fromHex("feff"
                                                    "04030201"
                                                    "4a6f73e9202020202020"
                                                    "0061bc0000000000"
                                                    "ffff");
    EXPECT_EQ(w.Bytes().toHex(), expected.toHex());

    const RecordReader r(w.Bytes());
    EXPECT_EQ(r.Int16(0), -2);
    EXPECT_EQ(r.Int32(2), 0x01020304);
    EXPECT_EQ(r.Text(6, 10), QStringLiteral("Jos\u00E9"));
    EXPECT_EQ(r.Currency(16), 12'345'600);
    EXPECT_TRUE(r.Flag(24));
}

TEST(RecordCodec, LayoutCheckFindsGapsOverlapsAndWrongLength) {
    // In gap, B starts at 3 after A ends at 2; in overlap, B starts inside A; fine is contiguous
    // but 6 bytes long, so a length of 7 fails.
    constexpr FieldSpec gap[] = {{"A", 0, 2}, {"B", 3, 2}};
    constexpr FieldSpec overlap[] = {{"A", 0, 4}, {"B", 2, 2}};
    constexpr FieldSpec fine[] = {{"A", 0, 4}, {"B", 4, 2}};
    EXPECT_NE(CheckRecordLayout(gap, 5), QString());
    EXPECT_NE(CheckRecordLayout(overlap, 4), QString());
    EXPECT_NE(CheckRecordLayout(fine, 7), QString());
    EXPECT_EQ(CheckRecordLayout(fine, 6), QString());
}

// Writing 4 bytes at offset 2 of a 4-byte record runs past its end, and a negative offset lies
// before it; both abort with "outside a record".
TEST(RecordCodecDeathTest, FieldOutsideTheRecordAborts) {
    RecordWriter w(4);
    EXPECT_DEATH(w.PutInt32(2, 1), "outside a record");
    const QByteArray bytes(4, '\0');
    EXPECT_DEATH(RecordReader(bytes).Int16(-1), "outside a record");
}

} // namespace
} // namespace kvl
