/*
 * Holds the entry-box tables of the manual and maintenance stat screens and turns what is typed
 * into a box into the int16 stored in the week record, checked against a range derived from the
 * box's length rule. A screen finds its box with FindStatBox, passes the text to EnterStatBox when
 * the box is left, stores Value and shows Shown, and later redisplays the stored number with
 * ShowStatBox. Sack boxes take a separate path: whole sacks are typed, tenths are stored. Scoring
 * plays are normalised to four characters and packed into a ten-place, forty-character string that
 * PutScoringPlay edits and ScoringPlayBoxes splits back into box texts.
 */
#include "scoring/stat_boxes.h"

#include <algorithm>
#include <limits>

namespace kvl {
namespace {

// These are int32 so typed values beyond int16 can be compared without wrapping.
constexpr int32_t kInt16Low = std::numeric_limits<int16_t>::min();
constexpr int32_t kInt16High = std::numeric_limits<int16_t>::max();

using F = StatFrame;

// The manual screen's boxes all take three characters.
constexpr NumberBoxRule kM{3, false};
// With RangeOf, a three-character box that allows negatives takes -99 to 999, because the minus
// sign uses one character.
constexpr NumberBoxRule kMNeg{3, true};

// Each entry ties a control to Stat1..Stat10 within its frame. The same stat number recurs across
// frames because a position shows only one frame. txtDefense1 is the only box with the sacks flag
// set.
constexpr StatBox kManualBoxes[] = {
    {F::Offense, "txtPassAttempts", 1, kM},
    {F::Offense, "txtPassCompletions", 2, kM},
    {F::Offense, "txtPassYards", 3, kMNeg},
    {F::Offense, "txtPassInts", 4, kM},
    {F::Offense, "txtRushes", 5, kMNeg},
    {F::Offense, "txtRushYards", 6, kMNeg},
    {F::Offense, "txtCatches", 7, kM},
    {F::Offense, "txtCatchYards", 8, kMNeg},
    {F::Offense, "txtFumblesLost", 9, kM},
    {F::Offense, "txtKickReturnYards", 10, kM},
    {F::TeamDefense, "txtDefRushAllowed", 1, kMNeg},
    {F::TeamDefense, "txtDefPassAllowed", 2, kMNeg},
    {F::TeamDefense, "txtDefPointsAllowed", 3, kM},
    {F::TeamDefense, "txtDefSafeties", 4, kM},
    {F::TeamDefense, "txtDefSacks", 5, kM},
    {F::TeamDefense, "txtDefInts", 6, kM},
    {F::TeamDefense, "txtDefFumbles", 7, kM},
    {F::TeamDefense, "txtDefBlockedKicks", 8, kM},
    {F::TeamDefense, "txtDefXPAR", 9, kMNeg},
    {F::TeamOffense, "txtTORush", 1, kMNeg},
    {F::TeamOffense, "txtTOPass", 2, kMNeg},
    {F::TeamOffense, "txtTOPoints", 3, kM},
    {F::SpecialTeams, "txtSTAllowed", 1, kMNeg},
    {F::SpecialTeams, "txtSTMade", 2, kMNeg},
    {F::SpecialTeams, "txtSTBlockedKicks", 8, kM},
    {F::SpecialTeams, "txtSTXPAR", 9, kMNeg},
    {F::DefensivePlayer, "txtDefense0", 4, kM},
    {F::DefensivePlayer, "txtDefense1", 5, kM, true},
    {F::DefensivePlayer, "txtDefense2", 6, kM},
    {F::DefensivePlayer, "txtDefense3", 7, kM},
    {F::DefensivePlayer, "txtDefense4", 1, kM},
    {F::DefensivePlayer, "txtDefense5", 2, kM},
    {F::DefensivePlayer, "txtDefense6", 3, kM},
};

// The maintenance screen's boxes have no length limit.
constexpr NumberBoxRule kP{0, false};
// A length of 0 gives the full int16 range, -32768 to 32767 here and 0 to 32767 for kP.
constexpr NumberBoxRule kPNeg{0, true};

// This table differs from the manual one: it uses txtFumbles instead of txtFumblesLost, lets
// kick-return yards go negative, keeps team-defense yards non-negative, and has no blocked-kick or
// XPAR boxes.
constexpr StatBox kMaintenanceBoxes[] = {
    {F::Offense, "txtPassAttempts", 1, kP},
    {F::Offense, "txtPassCompletions", 2, kP},
    {F::Offense, "txtPassYards", 3, kPNeg},
    {F::Offense, "txtPassInts", 4, kP},
    {F::Offense, "txtRushes", 5, kP},
    {F::Offense, "txtRushYards", 6, kPNeg},
    {F::Offense, "txtCatches", 7, kP},
    {F::Offense, "txtCatchYards", 8, kPNeg},
    {F::Offense, "txtFumbles", 9, kP},
    {F::Offense, "txtKickReturnYards", 10, kPNeg},
    {F::TeamDefense, "txtDefRushAllowed", 1, kP},
    {F::TeamDefense, "txtDefPassAllowed", 2, kP},
    {F::TeamDefense, "txtDefPointsAllowed", 3, kP},
    {F::TeamDefense, "txtDefSafeties", 4, kP},
    {F::TeamDefense, "txtDefSacks", 5, kP},
    {F::TeamDefense, "txtDefInts", 6, kP},
    {F::TeamDefense, "txtDefFumbles", 7, kP},
    {F::TeamOffense, "txtTORush", 1, kPNeg},
    {F::TeamOffense, "txtTOPass", 2, kPNeg},
    {F::TeamOffense, "txtTOPoints", 3, kP},
    {F::SpecialTeams, "txtSTAllowed", 1, kP},
    {F::SpecialTeams, "txtSTMade", 2, kP},
    {F::DefensivePlayer, "txtDefense0", 4, kP},
    {F::DefensivePlayer, "txtDefense1", 5, kP, true},
    {F::DefensivePlayer, "txtDefense2", 6, kP},
    {F::DefensivePlayer, "txtDefense3", 7, kP},
    {F::DefensivePlayer, "txtDefense4", 1, kP},
    {F::DefensivePlayer, "txtDefense5", 2, kP},
    {F::DefensivePlayer, "txtDefense6", 3, kP},
};

// Multiplies by 10 once per digit, but stops as soon as the product passes int16's maximum, so
// int32 cannot overflow. Digits 0 gives 1, 3 gives 1000, and any count of 5 or more stays at
// 100000.
int32_t PowerOfTen(int digits) {
    int32_t p = 1;
    for (int i = 0; i < digits && p <= kInt16High; ++i) {
        p *= 10;
    }
    return p;
}

// Value stays 0 and Shown stays empty, so a caller reading a refused entry stores nothing
// meaningful.
BoxEntry Refused(const QString& message, const QString& title) {
    BoxEntry entry;
    entry.Accepted = false;
    entry.Message = message;
    entry.Title = title;
    return entry;
}

// The highest whole number of sacks whose tenths still fit the record.
constexpr int32_t kMostSacks = kInt16High / 10;

// The range arrives in whole sacks, but the limit is taken in tenths and capped at int16. A
// three-character box allows min(999*10, 32767) = 9990 tenths, so 999 passes and 1000 is refused
// with "between 0 and 999". A maintenance box allows 32767 tenths, and its message caps the high
// end at kMostSacks (3276). The limit is checked before FormatSacks, so an oversized value gets
// the range message, not the increment message.
BoxEntry EnterSacks(QStringView text, const BoxRange& range) {
    const double typed = Val(text);
    const double mostTenths = std::min(double(range.High) * 10.0, double(kInt16High));
    if (typed * 10.0 >= mostTenths + 0.5) {
        return Refused(StatRangeMessage({range.Low, std::min(range.High, kMostSacks)}),
                       QString::fromLatin1(kStatRangeTitle));
    }
    // An empty result means the text is not an accepted sack increment, and the box is refused
    // with the increment message.
    const std::optional<FormattedSacks> sacks = FormatSacks(text);
    if (!sacks) {
        return Refused(QString::fromLatin1(kSackIncrementMessage),
                       QString::fromLatin1(kSackIncrementTitle));
    }
    BoxEntry entry;
    entry.Value = static_cast<int16_t>(sacks->Tenths);
    entry.Shown = sacks->Shown;
    // The entry is still accepted; the warning only tells the user that the negative was not kept.
    if (sacks->NegativeRefused) {
        entry.Message = QString::fromLatin1(kNegativeStatWarning);
        entry.Title = QString::fromLatin1(kNegativeStatWarningTitle);
    }
    return entry;
}

// These are the letters a play may start with. X additionally needs R, T or C as its second
// letter, and E needs P; NormaliseScoringPlay checks that.
bool IsPlayCode(QChar c) {
    return QStringView(u"RTCFBPKIGUXEY").contains(c);
}

} // namespace

// Only the first two characters count, trimmed, so "K " becomes "K" and, like any code not listed,
// shows the offensive frame.
StatFrame StatFrameOf(const QString& position) {
    const QString code = position.left(2).trimmed();
    if (code == u"DT") {
        return StatFrame::TeamDefense;
    }
    if (code == u"TO") {
        return StatFrame::TeamOffense;
    }
    if (code == u"ST") {
        return StatFrame::SpecialTeams;
    }
    if (code == u"DL" || code == u"LB" || code == u"DB") {
        return StatFrame::DefensivePlayer;
    }
    return StatFrame::Offense;
}

std::span<const StatBox> ManualStatBoxes() {
    return kManualBoxes;
}

std::span<const StatBox> MaintenanceStatBoxes() {
    return kMaintenanceBoxes;
}

// A linear, case-sensitive comparison that returns the first box with the name.
const StatBox* FindStatBox(std::span<const StatBox> boxes, QStringView control) {
    for (const StatBox& box : boxes) {
        if (control == QLatin1StringView(box.Control)) {
            return &box;
        }
    }
    return nullptr;
}

// Example: length 3 with negatives gives High = 1000-1 = 999 and Low = -(100-1) = -99. Length 5
// gives High min(99999, 32767) = 32767 and Low -9999. Length 1 with negatives gives Low = -(1-1) =
// 0.
BoxRange RangeOf(const NumberBoxRule& rule) {
    BoxRange range{rule.AllowNegative ? kInt16Low : 0, kInt16High};
    if (rule.MaxLength > 0) {
        range.High = std::min(PowerOfTen(rule.MaxLength) - 1, kInt16High);
        if (rule.AllowNegative) {
            // The minus sign takes one of the characters.
            range.Low = std::max(-(PowerOfTen(rule.MaxLength - 1) - 1), kInt16Low);
        }
    }
    return range;
}

QString StatRangeMessage(const BoxRange& range) {
    return QStringLiteral("Invalid entry - this stat must be between %1 and %2.")
        .arg(range.Low)
        .arg(range.High);
}

BoxEntry EnterNumberBox(QStringView text, const NumberBoxRule& rule, bool sacks) {
    const BoxRange range = RangeOf(rule);
    if (sacks) {
        return EnterSacks(text, range);
    }
    const FormattedNumber number = FormatNumber(text, rule);
    // The range check is skipped when FormatNumber refused a negative, so that case is accepted
    // with the warning instead of being refused.
    if (!number.NegativeRefused && (number.Value < range.Low || number.Value > range.High)) {
        return Refused(StatRangeMessage(range), QString::fromLatin1(kStatRangeTitle));
    }
    BoxEntry entry;
    entry.Value = static_cast<int16_t>(number.Value);
    entry.Shown = number.Shown;
    if (number.NegativeRefused) {
        entry.Message = QString::fromLatin1(kNegativeStatWarning);
        entry.Title = QString::fromLatin1(kNegativeStatWarningTitle);
    }
    return entry;
}

// The magnitude is taken as int, so negating int16's lowest value cannot overflow. A stored 25
// shows "2.5" and -15 shows "-1.5".
QString ShowStatBox(const StatBox& box, int16_t stored) {
    if (box.Sacks) {
        const int magnitude = stored < 0 ? -stored : stored;
        return QStringLiteral("%1%2.%3")
            .arg(stored < 0 ? QStringLiteral("-") : QString())
            .arg(magnitude / 10)
            .arg(magnitude % 10);
    }
    return QString::number(stored);
}

PlayEntry NormaliseScoringPlay(QStringView text, PlayRules rules) {
    const bool manual = rules == PlayRules::Manual;
    PlayEntry entry;
    const QString typed = text.trimmed().toString().toUpper();
    // Blank text is accepted with an empty Play, which the caller treats as clearing the box.
    if (typed.isEmpty()) {
        return entry;
    }
    // Longer text is cut to four characters and shorter text is padded with blanks, so play[1]
    // always exists. "r12" becomes "R12 ", and its digit field "12 " reads as 12.
    const QString play = typed.left(ScoringPlayWidth).leftJustified(ScoringPlayWidth, u' ');
    const QChar code = play[0];
    // X and E plays hold two letters and two digits; every other code holds one letter and three
    // digits.
    const bool twoLetters = code == u'X' || code == u'E';
    const bool valid = IsPlayCode(code) &&
                       (code != u'X' || QStringView(u"RTC").contains(play[1])) &&
                       (code != u'E' || play[1] == u'P');
    const auto invalid = [&] {
        PlayEntry refused;
        refused.Accepted = false;
        refused.Message = QString::fromLatin1(manual ? kManualPlayInvalidMessage
                                                     : kMaintenancePlayInvalidMessage);
        return refused;
    };
    const auto badDistance = [] {
        PlayEntry refused;
        refused.Accepted = false;
        refused.Message = QString::fromLatin1(kPlayDistanceMessage);
        refused.Title = QString::fromLatin1(kPlayDistanceTitle);
        return refused;
    };
    if (!valid) {
        return invalid();
    }
    const int digits = twoLetters ? 2 : 3;
    int32_t value = ValInt(QStringView(play).mid(ScoringPlayWidth - digits));
    if (manual) {
        // Manual rules keep 0 for other codes, so "r0" gives "R000" while "y0" gives "Y001".
        if (value < 0 || value > 110) {
            return badDistance();
        }
        if (value == 0 && (twoLetters || code == u'Y')) {
            value = 1;
        }
    } else if (value <= 0) {
        value = 1;
    }
    // Under maintenance rules there is no upper bound before this point, so a value too large for
    // the digit field is refused here as an invalid play.
    if (value >= PowerOfTen(digits)) {
        // "1E3" reads as 1000, which the play's digits cannot hold.
        return manual ? badDistance() : invalid();
    }
    // The letters are kept and the value is zero-padded to the digit count: "xt5" gives "XT" +
    // "05".
    entry.Play = play.left(ScoringPlayWidth - digits) +
                 QStringLiteral("%1").arg(value, digits, 10, QChar(u'0'));
    return entry;
}

// The string is first padded or cut to exactly 40 characters, and an out-of-range index returns
// that normalised string unchanged. Removing place 1 of "R012T005C010…" gives "R012C010…" with
// four blanks appended at the end. A non-blank play is padded or cut to four characters before it
// replaces its place.
QString PutScoringPlay(const QString& plays, int index, const QString& play) {
    constexpr int width = ScoringPlayCount * ScoringPlayWidth;
    QString all = plays.leftJustified(width, u' ', true);
    if (index < 0 || index >= ScoringPlayCount) {
        return all;
    }
    const int at = index * ScoringPlayWidth;
    if (play.trimmed().isEmpty()) {
        return all.left(at) + all.mid(at + ScoringPlayWidth) + QString(ScoringPlayWidth, u' ');
    }
    all.replace(at, ScoringPlayWidth, play.leftJustified(ScoringPlayWidth, u' ', true));
    return all;
}

std::array<QString, ScoringPlayCount> ScoringPlayBoxes(const QString& plays) {
    std::array<QString, ScoringPlayCount> boxes;
    for (int i = 0; i < ScoringPlayCount; ++i) {
        // mid returns an empty string past the end, so a string shorter than 40 characters yields
        // empty boxes for the missing places.
        boxes[std::size_t(i)] = plays.mid(i * ScoringPlayWidth, ScoringPlayWidth).trimmed();
    }
    return boxes;
}

} // namespace kvl
