/*
 * Reads numbers out of free text and formats them for messages, money and entry boxes. Val is the
 * one parser; ValInt, FormatNumber and FormatSacks all start from its result, and RoundHalfAway is
 * the single rounding step they share. WithThousands serves only the money formats. Every function
 * is stateless, so any may be called in any order.
 */
#include "platform/numbers.h"

#include <cmath>
#include <limits>

namespace kvl {
namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Inserts commas right to left, every three digits, and stops before index 0 so no comma leads:
// 1234567 gets one at 4 ("1234,567") and then at 1 ("1,234,567").
QString WithThousands(uint64_t whole) {
    QString digits = QString::number(whole);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, u',');
    }
    return digits;
}

} // namespace

double Val(QStringView text) {
    // Gather the characters of the leading number with the blanks left out.
    QString number;
    bool digits = false;
    bool point = false;
    bool exponent = false;
    bool exponentDigits = false;
    for (QChar c : text) {
        if (IsBlank(c)) {
            continue;
        }
        if (c.isDigit() && c.unicode() < 128) {
            (exponent ? exponentDigits : digits) = true;
        } else if ((c == u'+' || c == u'-') &&
                   (number.isEmpty() ||
                    (exponent && !exponentDigits && number.back().toUpper() == u'E'))) {
        } else if (c == u'.' && !point && !exponent) {
            point = true;
        } else if ((c.toUpper() == u'E' || c.toUpper() == u'D') && digits && !exponent) {
            exponent = true;
            c = u'E';
        } else {
            break;
        }
        number.append(c);
    }
    // A sign or point with no digit, such as "-" or ".", gives 0; a second sign does too, since
    // "+-5" stops at "-" and gathers only "+".
    if (!digits) {
        return 0.0;
    }
    if (exponent && !exponentDigits) {
        // "12e" or "12e-": the exponent part is no part of the number.
        number.truncate(number.lastIndexOf(u'E'));
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // An exponent too large to hold, such as "1e999", gives 0 rather than infinity.
    if (!ok || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

int64_t RoundHalfAway(double value) {
    return static_cast<int64_t>(std::llround(value));
}

int32_t ValInt(QStringView text) {
    const double v = Val(text);
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    // The clamp comes before rounding, so llround only ever sees a value inside int32.
    if (v <= lo) {
        return std::numeric_limits<int32_t>::min();
    }
    if (v >= hi) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(RoundHalfAway(v));
}

QString Str(int64_t n) {
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

QString Str(double n) {
    const QString digits = QString::number(n, 'g', 15);
    return n < 0 ? digits : QStringLiteral(" ") + digits;
}

QString FormatMoneyHundredths(int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Negating as unsigned gives a magnitude even for the most negative int64, which has no
    // positive counterpart.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(hundredths)
                                        : static_cast<uint64_t>(hundredths);
    const QString cents = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QChar(u'0'));
    return (negative ? QStringLiteral("-$") : QStringLiteral("$")) +
           WithThousands(magnitude / 100) + u'.' + cents;
}

QString FormatMoneyCurrency(int64_t tenThousandths) {
    // Half a cent rounds away from zero.
    const int64_t cents =
        tenThousandths >= 0 ? (tenThousandths + 50) / 100 : -((-tenThousandths + 50) / 100);
    return FormatMoneyHundredths(cents);
}

FormattedNumber FormatNumber(QStringView text, const NumberBoxRule& rule) {
    FormattedNumber result;
    const double value = Val(text);
    if (value < 0 && !rule.AllowNegative) {
        result.NegativeRefused = true;
        result.Value = 0;
    } else {
        // The text is parsed a second time here, and the value is rounded and clamped; a negative
        // value between 0 and -0.5 passes the test above only when negatives are allowed, and then
        // rounds to 0.
        result.Value = ValInt(text);
    }
    // "###0" and its kin show a whole number without grouping.
    result.Shown = QString::number(result.Value);
    return result;
}

std::optional<FormattedSacks> FormatSacks(QStringView text) {
    FormattedSacks result;
    const double value = Val(text);
    if (value < 0) {
        result.NegativeRefused = true;
        result.Shown = QStringLiteral("0.0");
        return result;
    }
    // "1.25" becomes 12.5 tenths, which rounds to 13 and shows "1.3", so the step check below
    // refuses it; "2" becomes 20 and shows "2.0".
    const int64_t tenths = RoundHalfAway(value * 10.0);
    if (tenths > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    result.Tenths = static_cast<int32_t>(tenths);
    result.Shown = QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    if (!result.Shown.endsWith(u'0') && !result.Shown.endsWith(u'5')) {
        return std::nullopt;
    }
    return result;
}

} // namespace kvl
