#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace kvl {

// The leading-number rule: blanks are ignored, then the longest leading part
// that forms a number (sign, digits, decimal point, exponent) is its value;
// 0 when there is none. "12abc" -> 12, "" -> 0, " - 1 2.5x" -> -12.5.
double Val(QStringView text);

// Val rounded to a whole number, half away from zero, clamped to int32.
int32_t ValInt(QStringView text);

// Rounds half away from zero.
int64_t RoundHalfAway(double value);

// A number as it is built into messages and text lines: a leading blank
// when 0 or above, a minus sign when negative (" 5", "-3", " 2.5").
QString Str(int64_t n);
QString Str(double n);

// Money in the "$#,##0.00" format: "$1,234.56", "-$0.50".
QString FormatMoneyHundredths(int64_t hundredths);
// Currency fields hold ten-thousandths; they are rounded to cents to show.
QString FormatMoneyCurrency(int64_t tenThousandths);

// A numeric entry box's rules: its maximum length in characters (0 for none)
// and whether it takes negative values.
struct NumberBoxRule {
    int MaxLength = 0;
    bool AllowNegative = false;
};

// What normalising an entry gives: the value to store, the text the box
// shows, and whether the negative-value warning is due.
struct FormattedNumber {
    int32_t Value = 0;
    QString Shown;
    bool NegativeRefused = false;
};

// Normalises the text of a numeric entry box: a negative value where the box
// takes none becomes 0 (NegativeRefused is set, the caller shows
// kNegativeStatWarning); otherwise the value is rounded to a whole number.
FormattedNumber FormatNumber(QStringView text, const NumberBoxRule& rule);

inline constexpr const char* kNegativeStatWarning =
    "Warning! This stat does not support negative numbers. This stat has been set to 0.";
inline constexpr const char* kNegativeStatWarningTitle = "Warning!";

// A defensive player's sacks, typed as "1.5": shown in "#0.0"; the shown text
// must end in 0 or 5. Stored as tenths. Empty when the fraction is not a
// half-sack step (the caller shows kSackIncrementMessage and keeps the focus).
struct FormattedSacks {
    int32_t Tenths = 0;
    QString Shown;
    bool NegativeRefused = false;
};
std::optional<FormattedSacks> FormatSacks(QStringView text);

inline constexpr const char* kSackIncrementMessage = "Please enter sacks in increments of .5";
inline constexpr const char* kSackIncrementTitle = "Sacks";

} // namespace kvl
