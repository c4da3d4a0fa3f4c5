/*
 * Lays out the 1400-byte player record and the 64-byte week inside it, and converts between those
 * bytes and PlayerRecord. Encoding writes every field at its fixed offset, and decoding reads the
 * fields back with their text untrimmed. The header record's NextRecord has its own encoding. The
 * clearing helpers reset a record's text and weeks, and give team offenses and defenses their
 * no-game marker.
 */
#include "nfl/player_record.h"

#include "platform/numbers.h"
#include "platform/text_codec.h"

#include <algorithm>

namespace kvl {
namespace {

// These offsets and widths match the ones that EncodePlayerRecord and DecodePlayerRecord use
// directly; Weeks spans 21 × 64 = 1344 bytes, from 34 up to 1378.
constexpr FieldSpec kPlayerFields[] = {
    {"RecordKey", 0, 4}, {"PlayerId", 4, 5},          {"PlayerName", 9, 20},
    {"NflTeam", 29, 3},  {"Position", 32, 2},         {"Weeks", 34, 21 * WeekStatsLength},
    {"Salary", 1378, 4}, {"InjuredReserve", 1382, 2}, {"Reserved", 1384, 12},
    {"Tail", 1396, 4},
};

// Within one week, Misc is at 0, Stat1 to Stat10 are at 2 to 20, Played is at 22, and 40
// characters of scoring plays start at 24, which fills the 64 bytes.
constexpr FieldSpec kWeekFields[] = {
    {"Misc", 0, 2},           {"Stat1", 2, 2},  {"Stat2", 4, 2},   {"Stat3", 6, 2},
    {"Stat4", 8, 2},          {"Stat5", 10, 2}, {"Stat6", 12, 2},  {"Stat7", 14, 2},
    {"Stat8", 16, 2},         {"Stat9", 18, 2}, {"Stat10", 20, 2}, {"Played", 22, 2},
    {"ScoringPlays", 24, 40},
};

constexpr int kWeeksOffset = 34;

// Week 1 starts at byte 34 and week 2 at 98; week 21 starts at 34 + 64 × 20 = 1314 and ends at
// 1378, where Salary begins.
int WeekOffset(int week) {
    return kWeeksOffset + WeekStatsLength * (week - 1);
}

bool IsTeamScoreUnit(const QString& position) {
    return position == u"DT" || position == u"TO";
}

} // namespace

std::span<const FieldSpec> PlayerRecordLayout() {
    return kPlayerFields;
}

std::span<const FieldSpec> WeekStatsLayout() {
    return kWeekFields;
}

QString Fixed(const QString& text, int width) {
    return PadRight(text, width);
}

QByteArray EncodePlayerRecord(const PlayerRecord& record) {
    RecordWriter w(PlayerRecordLength);
    w.PutText(0, 4, record.RecordKey);
    w.PutText(4, 5, record.PlayerId);
    w.PutText(9, 20, record.PlayerName);
    w.PutText(29, 3, record.NflTeam);
    w.PutText(32, 2, record.Position);
    for (int week = 1; week <= PlayerWeeks; ++week) {
        const WeekStats& stats = record.Week(week);
        const int base = WeekOffset(week);
        w.PutInt16(base, stats.Misc);
        for (int n = 1; n <= 10; ++n) {
            w.PutInt16(base + 2 * n, stats.Stat(n));
        }
        w.PutInt16(base + 22, stats.Played);
        w.PutText(base + 24, 40, stats.ScoringPlays);
    }
    w.PutInt32(1378, record.Salary);
    w.PutInt16(1382, record.InjuredReserve);
    w.PutText(1384, 12, record.Reserved);
    return w.Bytes();
}

PlayerRecord DecodePlayerRecord(QByteArrayView bytes) {
    return DecodePlayerRecord(bytes, 1, PlayerWeeks);
}

PlayerRecord DecodePlayerRecord(QByteArrayView bytes, int firstWeek, int lastWeek) {
    // A short record (the end of a damaged file) reads as zero bytes.
    QByteArray padded;
    if (bytes.size() < PlayerRecordLength) {
        padded = bytes.toByteArray();
        padded.append(PlayerRecordLength - padded.size(), '\0');
        bytes = padded;
    }
    const RecordReader r(bytes);
    PlayerRecord record;
    record.RecordKey = r.Text(0, 4, TrimMode::None);
    record.PlayerId = r.Text(4, 5, TrimMode::None);
    record.PlayerName = r.Text(9, 20, TrimMode::None);
    record.NflTeam = r.Text(29, 3, TrimMode::None);
    record.Position = r.Text(32, 2, TrimMode::None);
    // The requested weeks are limited to 1..21, and weeks outside the range keep the default empty
    // WeekStats.
    for (int week = std::max(firstWeek, 1); week <= std::min(lastWeek, PlayerWeeks); ++week) {
        record.Week(week) = DecodePlayerWeek(bytes, week);
    }
    record.Salary = r.Int32(1378);
    record.InjuredReserve = r.Int16(1382);
    record.Reserved = r.Text(1384, 12, TrimMode::None);
    return record;
}

WeekStats DecodePlayerWeek(QByteArrayView bytes, int week) {
    const RecordReader r(bytes);
    const int base = WeekOffset(week);
    WeekStats stats;
    stats.Misc = r.Int16(base);
    for (int n = 1; n <= 10; ++n) {
        stats.Stat(n) = r.Int16(base + 2 * n);
    }
    stats.Played = r.Int16(base + 22);
    stats.ScoringPlays = r.Text(base + 24, 40, TrimMode::None);
    return stats;
}

QByteArray EncodePlayerHeader(int nextRecord) {
    QByteArray bytes(PlayerRecordLength, '\0');
    // For example, 523 becomes "523 ", while 10000 stays "10000" because leftJustified does not
    // cut it, so its fifth digit lands in byte 4.
    const QByteArray text = QByteArray::number(nextRecord).leftJustified(4, ' ');
    bytes.replace(0, text.size(), text);
    return bytes;
}

QByteArray EncodeNewPlayerHeader() {
    QByteArray bytes(PlayerRecordLength, '\0');
    bytes.replace(0, 4, "0002");
    return bytes;
}

int DecodePlayerHeader(QByteArrayView bytes) {
    // A view shorter than five bytes gives a shorter head, so the fifth-byte check below simply
    // fails.
    const QByteArray head = bytes.first(std::min<qsizetype>(5, bytes.size())).toByteArray();
    int value = ValInt(DecodeCp1252(head.left(4)));
    // Only 10000 takes the fifth byte; anything else there is old filler.
    if (value == 1000 && head.size() == 5 && head.at(4) == '0') {
        value = 10000;
    }
    // Clamping keeps the value in 2..10000, so 0 or a negative number reads as 2 and anything
    // larger reads as 10000.
    return std::clamp(value, FirstPlayerRecord, LastPlayerRecord + 1);
}

QString RecordKeyText(int recordNumber) {
    // The number is zero-padded to four digits, so 17 becomes "0017"; a number of five digits
    // would give five characters.
    return QStringLiteral("%1").arg(recordNumber, 4, 10, QLatin1Char('0'));
}

void ClearNFLORecord(PlayerRecord& record) {
    record.RecordKey = Fixed({}, 4);
    record.PlayerId = Fixed({}, 5);
    record.PlayerName = Fixed({}, 20);
    record.NflTeam = Fixed({}, 3);
    record.Position = Fixed({}, 2);
    record.Reserved = Fixed({}, 12);
    for (int week = 1; week <= PlayerWeeks; ++week) {
        ClearNFLWeek(record, week);
    }
}

void ClearNFLWeek(PlayerRecord& record, int week) {
    if (week < 1 || week > PlayerWeeks) {
        return;
    }
    WeekStats& stats = record.Week(week);
    stats = WeekStats{};
    // The position is compared exactly as stored, so only "DT" and "TO" get 999 in Stat3.
    if (IsTeamScoreUnit(record.Position)) {
        stats.Stat(3) = NoGamePlayed;
    }
}

} // namespace kvl
