#pragma once

#include "platform/record_codec.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace kvl {

// Every record of the team file has this length.
inline constexpr int TeamFileRecordLength = 7200;
inline constexpr int TeamFileRecordCount = 20;
inline constexpr int MaxTeams = 16;
inline constexpr int LeagueWeeks = 21;
inline constexpr int RosterSlots = 30;
inline constexpr int OptionsRecordNumber = 17;
inline constexpr int ScheduleRecordNumber = 18;
inline constexpr int DraftRecordNumber = 19;
inline constexpr int SpareRecordNumber = 20;

// One game of one week, as the team that played it sees it.
struct GameResult {
    QString Result;     // "W", "L", "T", empty = not played
    QString HighPoints; // "1" or "0"
    int16_t PointsScored = 0;
    int16_t PointsAgainst = 0;
    int16_t OptimumPoints = 0;

    bool operator==(const GameResult&) const = default;
};

struct RosterSlot {
    QString RecordKey; // four digits; empty (or a value of 0) = empty slot
    QString Lineup1;
    QString Rollover1;
    QString Lineup2;
    QString Rollover2;
    int16_t ExtraPoints = 0;

    // Blank and "0000" both mean nobody holds the slot.
    bool IsEmpty() const;
    bool operator==(const RosterSlot&) const = default;
};

using WeekRoster = std::array<RosterSlot, RosterSlots>;

// Records 1-16. Week-indexed arrays hold week w at index w - 1.
struct TeamRecord {
    QString TeamName;
    QString OwnerName;
    QString OwnerAddress1;
    QString OwnerAddress2;
    QString CityStateZip;
    QString Phone;
    QString Fax;
    QString Comment1;
    QString Comment2;
    QString OwnerEmail;     // characters 1-50 of the e-mail field
    QString OwnerEmailMore; // characters 51-100
    std::array<GameResult, LeagueWeeks> Games1{};
    std::array<GameResult, LeagueWeeks> Games2{};
    std::array<WeekRoster, LeagueWeeks> Rosters{};
    std::array<int16_t, LeagueWeeks> PowerRating1{};
    std::array<int16_t, LeagueWeeks> PowerRating2{};
    int64_t PrepayDeposit = 0; // ten-thousandths
    // Kept here because the file format holds it; never written to a log.
    QString OwnerPassword;
    int16_t EmailSelected = 0;

    // The whole e-mail field of up to 100 characters.
    QString Email() const { return OwnerEmail + OwnerEmailMore; }
    void SetEmail(const QString& email);

    bool operator==(const TeamRecord&) const = default;
};

std::span<const FieldSpec> TeamRecordLayout();
std::span<const FieldSpec> GameResultLayout();
std::span<const FieldSpec> RosterSlotLayout();
inline constexpr int GameResultLength = 8;
inline constexpr int RosterSlotLength = 10;
inline constexpr int WeekRosterLength = RosterSlots * RosterSlotLength;

QByteArray EncodeTeamRecord(const TeamRecord& team);
// `bytes` must be a whole record.
TeamRecord DecodeTeamRecord(QByteArrayView bytes);

// Closing league week `week` reads only the team name, the games and power
// ratings of every week and the rosters of weeks week - 1 to week + 1;
// DecodeTeamWeek fills those (the rest stays empty) and PutTeamWeek writes
// the same parts, except the name, back into the record's bytes, leaving
// every other byte as it was.
TeamRecord DecodeTeamWeek(QByteArrayView bytes, int week);
void PutTeamWeek(QByteArray& bytes, const TeamRecord& team, int week);

// What a new league (and a clearing that drops names) gives team slot `slot`.
QString DefaultTeamName(int slot);
TeamRecord NewTeamRecord(int slot);
// A game nobody has played: no result, no high points, no points.
GameResult EmptyGameResult();

} // namespace kvl
