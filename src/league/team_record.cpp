/*
 * Encodes and decodes a team's fixed-length record: text fields, 21 weeks of two game results and
 * power ratings, and per-week roster slots. Most fields are found by name in kTeamLayout. The
 * game, rating and roster blocks use offsets resolved at compile time. The week functions read or
 * write every game and power rating, but only the rosters from two weeks before the given week
 * index up to it, leaving the rest of the record's bytes as they are.
 */
#include "league/team_record.h"

#include "platform/numbers.h"

#include <algorithm>

namespace kvl {
namespace {

// Each field starts where the previous one ends, so a change of width shifts every later offset.
// Games take 8 bytes per week (kGameLayout), ratings 2 bytes per week, and rosters 300 bytes per
// week. The total is 7200 bytes.
constexpr FieldSpec kTeamLayout[] = {
    {"TeamName", 0, 30},
    {"OwnerName", 30, 30},
    {"OwnerAddress1", 60, 30},
    {"OwnerAddress2", 90, 30},
    {"CityStateZip", 120, 30},
    {"Phone", 150, 20},
    {"Fax", 170, 20},
    {"Comment1", 190, 30},
    {"Comment2", 220, 30},
    {"OwnerEmail", 250, 50},
    {"Games1", 300, 21 * 8},
    {"Games2", 468, 21 * 8},
    {"Rosters", 636, 21 * 300},
    {"PowerRating1", 6936, 42},
    {"PowerRating2", 6978, 42},
    {"PrepayDeposit", 7020, 8},
    {"OwnerPassword", 7028, 10},
    {"EmailSelected", 7038, 2},
    {"OwnerEmailMore", 7040, 50},
    {"(reserved)", 7090, 110},
};

// PutGame and GetGame use these offsets as literals, so a change here must be made there too.
constexpr FieldSpec kGameLayout[] = {
    {"Result", 0, 1},        {"HighPoints", 1, 1},    {"PointsScored", 2, 2},
    {"PointsAgainst", 4, 2}, {"OptimumPoints", 6, 2},
};

// PutSlot and GetSlot use these offsets as literals, so a change here must be made there too.
constexpr FieldSpec kSlotLayout[] = {
    {"RecordKey", 0, 4}, {"Lineup1", 4, 1},   {"Rollover1", 5, 1},
    {"Lineup2", 6, 1},   {"Rollover2", 7, 1}, {"ExtraPoints", 8, 2},
};

// The offsets of the record's fields, found in the layout at compile time:
// looking each up by name on every record was most of a record's cost.
constexpr int OffsetOf(std::string_view name) {
    for (const FieldSpec& f : kTeamLayout) {
        if (f.Name == name) {
            return f.Offset;
        }
    }
    return -1;
}
constexpr int kGames1 = OffsetOf("Games1");
constexpr int kGames2 = OffsetOf("Games2");
constexpr int kRosters = OffsetOf("Rosters");
constexpr int kPowerRating1 = OffsetOf("PowerRating1");
constexpr int kPowerRating2 = OffsetOf("PowerRating2");
// A renamed layout entry would leave -1 here and stop the build, instead of writing at a bad
// offset.
static_assert(kGames1 >= 0 && kGames2 >= 0 && kRosters >= 0 && kPowerRating1 >= 0 &&
              kPowerRating2 >= 0);

// The lookup by name happens at run time, so it is kept for the single fields that are read or
// written once per record.
int At(std::string_view name) {
    return FieldNamed(kTeamLayout, name).Offset;
}

void PutGame(RecordWriter& out, int base, const GameResult& game) {
    out.PutText(base + 0, 1, game.Result);
    out.PutText(base + 1, 1, game.HighPoints);
    out.PutInt16(base + 2, game.PointsScored);
    out.PutInt16(base + 4, game.PointsAgainst);
    out.PutInt16(base + 6, game.OptimumPoints);
}

GameResult GetGame(const RecordReader& in, int base) {
    return {in.Text(base + 0, 1, TrimMode::Right), in.Text(base + 1, 1, TrimMode::Right),
            in.Int16(base + 2), in.Int16(base + 4), in.Int16(base + 6)};
}

void PutSlot(RecordWriter& out, int base, const RosterSlot& slot) {
    out.PutText(base + 0, 4, slot.RecordKey);
    out.PutText(base + 4, 1, slot.Lineup1);
    out.PutText(base + 5, 1, slot.Rollover1);
    out.PutText(base + 6, 1, slot.Lineup2);
    out.PutText(base + 7, 1, slot.Rollover2);
    out.PutInt16(base + 8, slot.ExtraPoints);
}

RosterSlot GetSlot(const RecordReader& in, int base) {
    return {in.Text(base + 0, 4, TrimMode::Right), in.Text(base + 4, 1, TrimMode::Right),
            in.Text(base + 5, 1, TrimMode::Right), in.Text(base + 6, 1, TrimMode::Right),
            in.Text(base + 7, 1, TrimMode::Right), in.Int16(base + 8)};
}

// Weeks and slots are 0-based indexes here, not league week numbers.
int SlotAt(int week, int slot) {
    return kRosters + week * WeekRosterLength + slot * RosterSlotLength;
}

// The parts of a record that closing a week reads and writes: every game
// and power rating, and the rosters of weeks `from` to `to` (indexes).
void GetWeekParts(const RecordReader& in, TeamRecord& team, int from, int to) {
    // Games and ratings are covered for every week whatever the range asks. The roster range is
    // clamped to 0-20.
    for (int w = 0; w < LeagueWeeks; ++w) {
        team.Games1[w] = GetGame(in, kGames1 + w * GameResultLength);
        team.Games2[w] = GetGame(in, kGames2 + w * GameResultLength);
        team.PowerRating1[w] = in.Int16(kPowerRating1 + 2 * w);
        team.PowerRating2[w] = in.Int16(kPowerRating2 + 2 * w);
    }
    // With week 1, DecodeTeamWeek asks for -1 to 1, and the clamp reads rosters 0 and 1 only.
    for (int w = std::max(from, 0); w <= std::min(to, LeagueWeeks - 1); ++w) {
        for (int s = 0; s < RosterSlots; ++s) {
            team.Rosters[w][s] = GetSlot(in, SlotAt(w, s));
        }
    }
}

// Mirrors GetWeekParts with the same clamp. Bytes outside these parts stay as they were in the
// writer.
void PutWeekParts(RecordWriter& out, const TeamRecord& team, int from, int to) {
    for (int w = 0; w < LeagueWeeks; ++w) {
        PutGame(out, kGames1 + w * GameResultLength, team.Games1[w]);
        PutGame(out, kGames2 + w * GameResultLength, team.Games2[w]);
        out.PutInt16(kPowerRating1 + 2 * w, team.PowerRating1[w]);
        out.PutInt16(kPowerRating2 + 2 * w, team.PowerRating2[w]);
    }
    for (int w = std::max(from, 0); w <= std::min(to, LeagueWeeks - 1); ++w) {
        for (int s = 0; s < RosterSlots; ++s) {
            PutSlot(out, SlotAt(w, s), team.Rosters[w][s]);
        }
    }
}

QString Field(const RecordReader& in, std::string_view name) {
    const FieldSpec& f = FieldNamed(kTeamLayout, name);
    return in.Text(f.Offset, f.Width, TrimMode::Right);
}

void PutField(RecordWriter& out, std::string_view name, const QString& text) {
    const FieldSpec& f = FieldNamed(kTeamLayout, name);
    out.PutText(f.Offset, f.Width, text);
}

} // namespace

bool RosterSlot::IsEmpty() const {
    // A slot is empty when its key reads as 0 through ValInt.
    return ValInt(RecordKey) == 0;
}

void TeamRecord::SetEmail(const QString& email) {
    // At most 100 characters are kept, split into two 50-character fields. A 70-character address
    // gives 50 and 20, and anything past 100 is dropped.
    const QString cut = email.left(100);
    OwnerEmail = cut.left(50);
    OwnerEmailMore = cut.mid(50);
}

std::span<const FieldSpec> TeamRecordLayout() {
    return kTeamLayout;
}
std::span<const FieldSpec> GameResultLayout() {
    return kGameLayout;
}
std::span<const FieldSpec> RosterSlotLayout() {
    return kSlotLayout;
}

QByteArray EncodeTeamRecord(const TeamRecord& team) {
    // The record starts as spaces, so the reserved tail stays blank. Text fields are cut or filled
    // to their widths by PutText.
    RecordWriter out(QByteArray(TeamFileRecordLength, ' '));
    PutField(out, "TeamName", team.TeamName);
    PutField(out, "OwnerName", team.OwnerName);
    PutField(out, "OwnerAddress1", team.OwnerAddress1);
    PutField(out, "OwnerAddress2", team.OwnerAddress2);
    PutField(out, "CityStateZip", team.CityStateZip);
    PutField(out, "Phone", team.Phone);
    PutField(out, "Fax", team.Fax);
    PutField(out, "Comment1", team.Comment1);
    PutField(out, "Comment2", team.Comment2);
    PutField(out, "OwnerEmail", team.OwnerEmail);
    PutWeekParts(out, team, 0, LeagueWeeks - 1);
    out.PutCurrency(At("PrepayDeposit"), team.PrepayDeposit);
    PutField(out, "OwnerPassword", team.OwnerPassword);
    out.PutInt16(At("EmailSelected"), team.EmailSelected);
    PutField(out, "OwnerEmailMore", team.OwnerEmailMore);
    return out.Bytes();
}

TeamRecord DecodeTeamRecord(QByteArrayView bytes) {
    const RecordReader in(bytes);
    TeamRecord team;
    // Text fields come back with trailing padding trimmed, so an encode followed by a decode gives
    // back text without trailing spaces.
    team.TeamName = Field(in, "TeamName");
    team.OwnerName = Field(in, "OwnerName");
    team.OwnerAddress1 = Field(in, "OwnerAddress1");
    team.OwnerAddress2 = Field(in, "OwnerAddress2");
    team.CityStateZip = Field(in, "CityStateZip");
    team.Phone = Field(in, "Phone");
    team.Fax = Field(in, "Fax");
    team.Comment1 = Field(in, "Comment1");
    team.Comment2 = Field(in, "Comment2");
    team.OwnerEmail = Field(in, "OwnerEmail");
    GetWeekParts(in, team, 0, LeagueWeeks - 1);
    team.PrepayDeposit = in.Currency(At("PrepayDeposit"));
    team.OwnerPassword = Field(in, "OwnerPassword");
    team.EmailSelected = in.Int16(At("EmailSelected"));
    team.OwnerEmailMore = Field(in, "OwnerEmailMore");
    return team;
}

TeamRecord DecodeTeamWeek(QByteArrayView bytes, int week) {
    const RecordReader in(bytes);
    TeamRecord team;
    team.TeamName = Field(in, "TeamName");
    // Only the team name and the week parts are read. Every other field keeps its default.
    GetWeekParts(in, team, week - 2, week);
    return team;
}

void PutTeamWeek(QByteArray& bytes, const TeamRecord& team, int week) {
    // The caller's bytes are moved into the writer and the result is moved back, so fields outside
    // the week parts keep their stored content.
    RecordWriter out(std::move(bytes));
    PutWeekParts(out, team, week - 2, week);
    bytes = out.Bytes();
}

QString DefaultTeamName(int slot) {
    return QStringLiteral("Team # %1").arg(slot);
}

GameResult EmptyGameResult() {
    GameResult game;
    // HighPoints starts as "0" rather than blank. Every other game field keeps its default.
    game.HighPoints = QStringLiteral("0");
    return game;
}

TeamRecord NewTeamRecord(int slot) {
    TeamRecord team;
    team.TeamName = DefaultTeamName(slot);
    // Both game sets are filled with EmptyGameResult for all 21 weeks, so a new team shows "0" for
    // HighPoints.
    team.Games1.fill(EmptyGameResult());
    team.Games2.fill(EmptyGameResult());
    return team;
}

} // namespace kvl
