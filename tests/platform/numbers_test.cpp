#include "platform/numbers.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(Val, TakesTheLeadingNumber) {
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"12abc", 12}, {u"", 0},       {u"abc", 0},     {u"  42  ", 42},  {u"1 2 3", 123},
        {u"-7", -7},    {u"+3", 3},     {u"-.5", -0.5},  {u"3.25x", 3.25}, {u"1.2.3", 1.2},
        {u"12-3", 12},  {u"1e3", 1000}, {u"2E-2", 0.02}, {u"5e", 5},       {u"5e-", 5},
        {u"--5", 0},    {u"-", 0},      {u".", 0},       {u"\t9\t", 9},    {u"007", 7},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Val, WholeNumbersRoundHalfAwayFromZeroAndClamp) {
    EXPECT_EQ(ValInt(u"2.5"), 3);
    EXPECT_EQ(ValInt(u"-2.5"), -3);
    EXPECT_EQ(ValInt(u"2.49"), 2);
    EXPECT_EQ(ValInt(u"99999999999"), 2147483647);
    EXPECT_EQ(ValInt(u"-99999999999"), -2147483647 - 1);
}

TEST(Str, LeadingBlankForZeroAndAbove) {
    EXPECT_EQ(Str(int64_t{5}), QStringLiteral(" 5"));
    EXPECT_EQ(Str(int64_t{0}), QStringLiteral(" 0"));
    EXPECT_EQ(Str(int64_t{-3}), QStringLiteral("-3"));
    EXPECT_EQ(Str(2.5), QStringLiteral(" 2.5"));
    EXPECT_EQ(Str(-0.25), QStringLiteral("-0.25"));
    EXPECT_EQ(Str(12.0), QStringLiteral(" 12"));
}

TEST(Money, DollarFormatWithThousandsAndCents) {
    EXPECT_EQ(FormatMoneyHundredths(0), QStringLiteral("$0.00"));
    EXPECT_EQ(FormatMoneyHundredths(5), QStringLiteral("$0.05"));
    EXPECT_EQ(FormatMoneyHundredths(123456), QStringLiteral("$1,234.56"));
    EXPECT_EQ(FormatMoneyHundredths(100000000), QStringLiteral("$1,000,000.00"));
    EXPECT_EQ(FormatMoneyHundredths(-50), QStringLiteral("-$0.50"));
    EXPECT_EQ(FormatMoneyHundredths(-123456789), QStringLiteral("-$1,234,567.89"));
    EXPECT_EQ(FormatMoneyCurrency(12'345'600), QStringLiteral("$1,234.56"));
    EXPECT_EQ(FormatMoneyCurrency(12'345'650), QStringLiteral("$1,234.57"));
    EXPECT_EQ(FormatMoneyCurrency(-12'345'650), QStringLiteral("-$1,234.57"));
    EXPECT_EQ(FormatMoneyCurrency(49), QStringLiteral("$0.00"));
}

TEST(FormatNumber, NormalisesStatisticBoxes) {
    const struct {
        const char16_t* text;
        NumberBoxRule rule;
        int value;
        const char* shown;
        bool refused;
    } cases[] = {
        {u"-5", {3, true}, -5, "-5", false},    // rushing yards may be negative
        {u"-5", {3, false}, 0, "0", true},      // catches may not
        {u"-0.4", {3, false}, 0, "0", true},    // below 0 even when it rounds to 0
        {u"12.5", {3, false}, 13, "13", false}, // rounded half away from zero
        {u"12.4", {3, false}, 12, "12", false},
        {u"", {3, false}, 0, "0", false},
        {u"7abc", {3, false}, 7, "7", false},
        {u"12345", {0, false}, 12345, "12345", false}, // no grouping in "####0"
        {u"007", {3, false}, 7, "7", false},
    };
    for (const auto& c : cases) {
        const FormattedNumber f = FormatNumber(c.text, c.rule);
        const std::string label = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(f.Value, c.value) << label;
        EXPECT_EQ(f.Shown, QString::fromLatin1(c.shown)) << label;
        EXPECT_EQ(f.NegativeRefused, c.refused) << label;
    }
}

TEST(FormatNumber, SacksComeInHalves) {
    const auto half = FormatSacks(u"1.5");
    ASSERT_TRUE(half);
    EXPECT_EQ(half->Tenths, 15);
    EXPECT_EQ(half->Shown, QStringLiteral("1.5"));

    const auto whole = FormatSacks(u"2");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Tenths, 20);
    EXPECT_EQ(whole->Shown, QStringLiteral("2.0"));

    EXPECT_FALSE(FormatSacks(u"1.3"));
    EXPECT_FALSE(FormatSacks(u"1.25")); // shows as 1.3

    const auto negative = FormatSacks(u"-1");
    ASSERT_TRUE(negative);
    EXPECT_TRUE(negative->NegativeRefused);
    EXPECT_EQ(negative->Tenths, 0);
}

} // namespace
} // namespace kvl
