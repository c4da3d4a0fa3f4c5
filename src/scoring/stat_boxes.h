#pragma once

#include "nfl/player_record.h"
#include "platform/numbers.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <span>

namespace kvl {

// The statistic frames of the entry screens, one per kind of position.
enum class StatFrame {
    Offense,         // QB, RB, WR, TE, K and the QB/K/RB/WR units
    TeamDefense,     // DT
    TeamOffense,     // TO
    SpecialTeams,    // ST
    DefensivePlayer, // DL, LB, DB
};

// The frame a position (two characters, "K " with its blank) shows; an
// unknown position shows the offensive frame.
StatFrame StatFrameOf(const QString& position);

// One statistic entry box: the control's name (a control array's element is
// its name followed by the index, "txtDefense1"), the week statistic it
// stores (Stat1 to Stat10), its length and negative rule, and whether it
// holds sacks typed in halves and stored in tenths.
struct StatBox {
    StatFrame Frame = StatFrame::Offense;
    const char* Control = "";
    int Stat = 1;
    NumberBoxRule Rule;
    bool Sacks = false;
};

// The boxes of the manual entry screen: every box takes three characters.
std::span<const StatBox> ManualStatBoxes();
// The boxes of the player maintenance screen: no length limit.
std::span<const StatBox> MaintenanceStatBoxes();

// The box with this control name; nullptr when the table has none.
const StatBox* FindStatBox(std::span<const StatBox> boxes, QStringView control);

// The smallest and largest value a box can hold: what its length allows
// (three characters: 0..999, or -99..999 with negatives), never beyond int16.
// For a sack box the limits are whole sacks as typed.
struct BoxRange {
    int32_t Low = 0;
    int32_t High = 0;
};
BoxRange RangeOf(const NumberBoxRule& rule);

// What leaving a number box gives.
struct BoxEntry {
    // False: the entry is refused, nothing is stored and the cursor stays.
    bool Accepted = true;
    // The value to store (sacks in tenths) and the text the box shows.
    int16_t Value = 0;
    QString Shown;
    // A message to show, empty when none: with Accepted, the negative-value
    // warning (the value became 0); without, the reason for the refusal.
    QString Message;
    QString Title;
};

// Normalises a number box's text by its rule: FormatNumber (or FormatSacks
// for a sack box), then the range check.
BoxEntry EnterNumberBox(QStringView text, const NumberBoxRule& rule, bool sacks = false);
inline BoxEntry EnterStatBox(const StatBox& box, QStringView text) {
    return EnterNumberBox(text, box.Rule, box.Sacks);
}

// What a box shows for a stored value (sacks from tenths, "#0.0").
QString ShowStatBox(const StatBox& box, int16_t stored);

// The all-league misc points box (Misc): negatives allowed, int16.
inline constexpr NumberBoxRule MiscBoxRule{0, true};

// The refusal of a value outside a box's range: "Invalid entry - this stat
// must be between 0 and 999." (title kStatRangeTitle).
QString StatRangeMessage(const BoxRange& range);
inline constexpr const char* kStatRangeTitle = "Invalid Entry";

// The two sets of scoring-play rules.
enum class PlayRules {
    // Manual entry: distances 1..110 (a negative one is refused too), 0
    // becomes 1 only for Y, X and E.
    Manual,
    // Player maintenance: no upper limit; 0 or less becomes 1 for every code.
    Maintenance,
};

inline constexpr int ScoringPlayCount = 10;
inline constexpr int ScoringPlayWidth = 4;

inline constexpr const char* kManualPlayInvalidMessage =
    "The scoring play is invalid - please enter a valid scoring code.";
inline constexpr const char* kMaintenancePlayInvalidMessage =
    "The scoring play is invalid - please correct.";
inline constexpr const char* kPlayDistanceMessage =
    "Invalid distance/value - must be between 1 and 110.";
inline constexpr const char* kPlayDistanceTitle = "Invalid Distance";

// What leaving a scoring-play box gives.
struct PlayEntry {
    // False: refused with Message (and Title, empty for the screen's own
    // title); the cursor stays and nothing is stored.
    bool Accepted = true;
    // The four-character play; empty when the box was cleared.
    QString Play;
    QString Message;
    QString Title;
};

// Trims and capitalises a scoring-play box's text and checks it by the rules:
// "r12" -> "R012", "xt5" -> "XT05", "ep" -> "EP01", "y" -> "Y001".
PlayEntry NormaliseScoringPlay(QStringView text, PlayRules rules);

// Stores a play (four characters, or empty to remove it) in place i (0 to 9)
// of a week's 40-character ScoringPlays. Removing moves the later plays up
// one place and blanks the last, so the plays stay packed from the start.
QString PutScoringPlay(const QString& plays, int index, const QString& play);

// The ten boxes' texts: each place's four characters, trimmed.
std::array<QString, ScoringPlayCount> ScoringPlayBoxes(const QString& plays);

} // namespace kvl
