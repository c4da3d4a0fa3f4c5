#pragma once

#include "platform/record_codec.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace kvl {

inline constexpr int PlayerRecordLength = 1400;
inline constexpr int WeekStatsLength = 64;
inline constexpr int PlayerWeeks = 21;
// Record 1 is the header; players live in 2 to 9999.
inline constexpr int FirstPlayerRecord = 2;
inline constexpr int LastPlayerRecord = 9999;
inline constexpr int NoGamePlayed = 999;

// Forty blanks, shared by every new week's scoring plays rather than made
// anew: records are made by the thousand, each with 21 weeks.
inline const QString& BlankScoringPlays() {
    static const QString blank(40, u' ');
    return blank;
}

// One NFL week of a player's statistics. What Stat1 to Stat10 mean depends on
// the record's position; Stat3 of TO and DT records is 999 until a game is
// recorded.
struct WeekStats {
    int16_t Misc = 0;
    std::array<int16_t, 10> Stats{};
    int16_t Played = 0;
    QString ScoringPlays = BlankScoringPlays();

    int16_t& Stat(int n) { return Stats[n - 1]; }
    int16_t Stat(int n) const { return Stats[n - 1]; }
    bool operator==(const WeekStats&) const = default;
};

// One record of NFLROSTR.DAT. Text fields are held exactly as stored,
// blank-padded to their width, because trailing blanks are significant in
// codes such as "K " and "GB ".
struct PlayerRecord {
    QString RecordKey = QString(4, u' ');
    QString PlayerId = QString(5, u' ');
    QString PlayerName = QString(20, u' ');
    QString NflTeam = QString(3, u' ');
    QString Position = QString(2, u' ');
    std::array<WeekStats, PlayerWeeks> Weeks{};
    int32_t Salary = 0;
    int16_t InjuredReserve = 0;
    QString Reserved = QString(12, u' ');

    // Week w, 1 to 21.
    WeekStats& Week(int w) { return Weeks[w - 1]; }
    const WeekStats& Week(int w) const { return Weeks[w - 1]; }
    bool operator==(const PlayerRecord&) const = default;
};

std::span<const FieldSpec> PlayerRecordLayout();
std::span<const FieldSpec> WeekStatsLayout();

QByteArray EncodePlayerRecord(const PlayerRecord& record);
PlayerRecord DecodePlayerRecord(QByteArrayView bytes);
// One week (1 to 21) of a whole record, without decoding the rest.
WeekStats DecodePlayerWeek(QByteArrayView bytes, int week);
// The same with only NFL weeks firstWeek to lastWeek of the statistics read,
// the other weeks left empty: for the callers that score a week or two.
PlayerRecord DecodePlayerRecord(QByteArrayView bytes, int firstWeek, int lastWeek);

// The header's NextRecord. The four characters of the original layout cannot
// hold 10000, the value after slot 9999 is used, so a fifth digit is written
// into the otherwise unused byte 4 for that one value.
// Written left-aligned and blank-padded ("523 ").
QByteArray EncodePlayerHeader(int nextRecord);
// A new file's header, "0002".
QByteArray EncodeNewPlayerHeader();
// The header's NextRecord, limited to 2..10000; a header that holds no
// number reads as 2.
int DecodePlayerHeader(QByteArrayView bytes);

// A record number as its four-digit key ("0017").
QString RecordKeyText(int recordNumber);

// Blanks the identifying fields and Reserved and clears every week; Salary
// and InjuredReserve stay.
void ClearNFLORecord(PlayerRecord& record);
// Zeroes one week (1 to 21; other weeks are ignored), with Stat3 at 999 for
// team offenses and defenses, and blanks its scoring plays.
void ClearNFLWeek(PlayerRecord& record, int week);

// A text padded or cut to a fixed width, as the record stores it.
QString Fixed(const QString& text, int width);

} // namespace kvl
