/*
 * Converts between the 7200-byte league options record and the LeagueOptions struct, and supplies
 * starting values and repairs for it. kOptionsLayout gives every field's byte offset and width,
 * and F looks fields up by name. The name-to-member lists (kOptionInts, kRuleInts, kTexts) and
 * ForEachTable are walked in the same way by EncodeLeagueOptions and DecodeLeagueOptions, so the
 * two stay symmetric. Only the division names, currency amounts, split report text, week string,
 * salary cap and password are coded by hand. NewLeagueOptions and DefaultReportOptions give
 * starting values, and ApplyReadingRules corrects a decoded record in memory only.
 */
#include "league/league_options.h"

#include <utility>

namespace kvl {
namespace {

// Each row is a field name, its byte offset and its width in bytes. The rows are contiguous: each
// offset is the previous offset plus its width, from 0 up to 7059 + 141 = 7200, the size
// EncodeLeagueOptions gives its writer. Array widths match the struct: TeamDivision is 16 × 2 =
// 32, LineupMin is 11 × 2 = 22, VegasLine is 336 × 2 = 672, and DivisionName is 4 × 20 = 80. Rows
// named "(reserved …)" have no member and are never filled by name.
constexpr FieldSpec kOptionsLayout[] = {
    {"LeagueName", 0, 30},
    {"(reserved 30)", 30, 2},
    {"DivisionCount", 32, 2},
    {"DivisionName", 34, 80},
    {"TeamDivision", 114, 32},
    {"NumberOfTeams", 146, 2},
    {"RegularWeeks", 148, 2},
    {"StandingsSort", 150, 2},
    {"SecondarySort", 152, 2},
    {"TieBreaker", 154, 2},
    {"ReservePoints", 156, 2},
    {"DuplicatePlayers", 158, 2},
    {"StatsEntryView", 160, 2},
    {"DefaultTransactionAmount", 162, 8},
    {"DoubleHeaders", 170, 2},
    {"SameLineup", 172, 2},
    {"FlexTeWr", 174, 2},
    {"LineupMin", 176, 22},
    {"LineupMax", 198, 22},
    {"Reserves", 220, 2},
    {"StarterTotal", 222, 2},
    {"SpecialTeamsSeparate", 224, 2},
    {"TeamQB", 226, 2},
    {"TeamKicker", 228, 2},
    {"RosterSortByPosition", 230, 2},
    {"CurrentWeek", 232, 2},
    {"OffenseCombineMode", 234, 2},
    {"DefenseCombineYards", 236, 2},
    {"TeamOffenseCombineYards", 238, 2},
    {"CombinePassYards", 240, 2},
    {"DraftHours", 242, 2},
    {"DraftMinutes", 244, 2},
    {"DraftMethod", 246, 2},
    {"DraftSeconds", 248, 2},
    {"AuctionMaxFunds", 250, 8},
    {"AuctionMinBid", 258, 8},
    {"AuctionMaxPlayers", 266, 2},
    {"DraftType", 268, 2},
    {"DraftRounds", 270, 2},
    {"TdDistanceTable", 272, 2400},
    {"TwoPointTable", 2672, 48},
    {"PerformanceTable", 2720, 480},
    {"DefenseLevels", 3200, 120},
    {"SpecialTeamsLevels", 3320, 80},
    {"TeamOffenseLevels", 3400, 120},
    {"FumbleLostPoints", 3520, 10},
    {"BonusMethod", 3530, 80},
    {"CustomBonusTable", 3610, 1600},
    {"DefensiveStatPoints", 5210, 70},
    {"DefenseBlockedKickPoints", 5280, 2},
    {"SpecialTeamsBlockedKickPoints", 5282, 2},
    {"DefenseXpReturnPoints", 5284, 2},
    {"SpecialTeamsXpReturnPoints", 5286, 2},
    {"(reserved 5288)", 5288, 24},
    {"DuplicateMax", 5312, 2},
    {"MissedExtraPointPoints", 5314, 2},
    {"ExtraPointPoints", 5316, 2},
    {"OffensePositionSpecific", 5318, 2},
    {"DefensePositionSpecific", 5320, 2},
    {"PagedHtml", 5322, 2},
    {"CurrentWeekStats", 5324, 2},
    {"FantasyPlayersOnly", 5326, 2},
    {"ReportOptions1", 5328, 50},
    {"ZipExport", 5378, 2},
    {"(reserved 5380)", 5380, 4},
    {"AllowInvalidLineup", 5384, 2},
    {"ClearLineupEachWeek", 5386, 2},
    {"UseSalaryCap", 5388, 2},
    {"CreateLineupLinkPage", 5390, 2},
    {"AutoGenerateTransactions", 5392, 2},
    {"UpdatedWeeks", 5394, 21},
    {"TeamWinPoints", 5415, 2},
    {"TeamTiePoints", 5417, 2},
    {"ReturnAllowedPoints", 5419, 2},
    {"ReturnAllowedYards", 5421, 2},
    {"ReturnMadePoints", 5423, 2},
    {"ReturnMadeYards", 5425, 2},
    {"DefenseMethod", 5427, 2},
    {"SpecialTeamsMethod", 5429, 2},
    {"RequireBoth", 5431, 2},
    {"RushAllowedYards", 5433, 2},
    {"RushAllowedPoints", 5435, 2},
    {"PassAllowedYards", 5437, 2},
    {"PassAllowedPoints", 5439, 2},
    {"PointsAllowedIncrement", 5441, 2},
    {"PointsAllowedPoints", 5443, 2},
    {"AutoBench", 5445, 2},
    {"RolloverNewPlayers", 5447, 2},
    {"StartWeekOffset", 5449, 2},
    {"ExcludeReturnTds", 5451, 24},
    {"WeekMultiplier", 5475, 42},
    {"ReportOptions2", 5517, 150},
    {"RolloverOption", 5667, 2},
    {"VegasLine", 5669, 672},
    {"AutoCalcLine", 6341, 2},
    {"IntThrownPoints", 6343, 10},
    {"ExportFolder", 6353, 100},
    {"SalaryCapAmount", 6453, 4},
    {"FtpSite", 6457, 100},
    {"FtpUserName", 6557, 50},
    {"FtpPassword", 6607, 50},
    {"FtpProxy", 6657, 100},
    {"ReturnLinkUrl", 6757, 100},
    {"ReturnLinkName", 6857, 100},
    {"TeamRB", 6957, 1},
    {"TeamWR", 6958, 1},
    {"FtpStartupFolder", 6959, 100},
    {"(reserved 7059)", 7059, 141},
};

// Finds a field of this layout by its name; each name this file passes in is one of the rows
// above.
const FieldSpec& F(std::string_view name) {
    return FieldNamed(kOptionsLayout, name);
}

// The single int16 fields of the record, by name.
using OptionsInt = int16_t LeagueOptions::*;
using RulesInt = int16_t ScoringRules::*;

// Pairs each single two-byte value held directly in LeagueOptions with its layout name. Encode and
// decode both loop over this list, so a member listed here and in kOptionsLayout is read and
// written with no further code.
const std::pair<std::string_view, OptionsInt> kOptionInts[] = {
    {"DivisionCount", &LeagueOptions::DivisionCount},
    {"NumberOfTeams", &LeagueOptions::NumberOfTeams},
    {"RegularWeeks", &LeagueOptions::RegularWeeks},
    {"StandingsSort", &LeagueOptions::StandingsSort},
    {"SecondarySort", &LeagueOptions::SecondarySort},
    {"TieBreaker", &LeagueOptions::TieBreaker},
    {"ReservePoints", &LeagueOptions::ReservePoints},
    {"DuplicatePlayers", &LeagueOptions::DuplicatePlayers},
    {"StatsEntryView", &LeagueOptions::StatsEntryView},
    {"DoubleHeaders", &LeagueOptions::DoubleHeaders},
    {"SameLineup", &LeagueOptions::SameLineup},
    {"FlexTeWr", &LeagueOptions::FlexTeWr},
    {"Reserves", &LeagueOptions::Reserves},
    {"StarterTotal", &LeagueOptions::StarterTotal},
    {"SpecialTeamsSeparate", &LeagueOptions::SpecialTeamsSeparate},
    {"TeamQB", &LeagueOptions::TeamQB},
    {"TeamKicker", &LeagueOptions::TeamKicker},
    {"RosterSortByPosition", &LeagueOptions::RosterSortByPosition},
    {"CurrentWeek", &LeagueOptions::CurrentWeek},
    {"DraftHours", &LeagueOptions::DraftHours},
    {"DraftMinutes", &LeagueOptions::DraftMinutes},
    {"DraftMethod", &LeagueOptions::DraftMethod},
    {"DraftSeconds", &LeagueOptions::DraftSeconds},
    {"AuctionMaxPlayers", &LeagueOptions::AuctionMaxPlayers},
    {"DraftType", &LeagueOptions::DraftType},
    {"DraftRounds", &LeagueOptions::DraftRounds},
    {"DuplicateMax", &LeagueOptions::DuplicateMax},
    {"PagedHtml", &LeagueOptions::PagedHtml},
    {"CurrentWeekStats", &LeagueOptions::CurrentWeekStats},
    {"FantasyPlayersOnly", &LeagueOptions::FantasyPlayersOnly},
    {"ZipExport", &LeagueOptions::ZipExport},
    {"AllowInvalidLineup", &LeagueOptions::AllowInvalidLineup},
    {"ClearLineupEachWeek", &LeagueOptions::ClearLineupEachWeek},
    {"UseSalaryCap", &LeagueOptions::UseSalaryCap},
    {"CreateLineupLinkPage", &LeagueOptions::CreateLineupLinkPage},
    {"AutoGenerateTransactions", &LeagueOptions::AutoGenerateTransactions},
    {"AutoBench", &LeagueOptions::AutoBench},
    {"RolloverNewPlayers", &LeagueOptions::RolloverNewPlayers},
    {"StartWeekOffset", &LeagueOptions::StartWeekOffset},
    {"RolloverOption", &LeagueOptions::RolloverOption},
    {"AutoCalcLine", &LeagueOptions::AutoCalcLine},
};

// The same pairing for the single int16 members of ScoringRules, held in LeagueOptions::Scoring.
// Their fields sit among the option fields in the record, such as CombinePassYards at 240 and
// TeamWinPoints at 5415.
const std::pair<std::string_view, RulesInt> kRuleInts[] = {
    {"OffenseCombineMode", &ScoringRules::OffenseCombineMode},
    {"DefenseCombineYards", &ScoringRules::DefenseCombineYards},
    {"TeamOffenseCombineYards", &ScoringRules::TeamOffenseCombineYards},
    {"CombinePassYards", &ScoringRules::CombinePassYards},
    {"DefenseBlockedKickPoints", &ScoringRules::DefenseBlockedKickPoints},
    {"SpecialTeamsBlockedKickPoints", &ScoringRules::SpecialTeamsBlockedKickPoints},
    {"DefenseXpReturnPoints", &ScoringRules::DefenseXpReturnPoints},
    {"SpecialTeamsXpReturnPoints", &ScoringRules::SpecialTeamsXpReturnPoints},
    {"MissedExtraPointPoints", &ScoringRules::MissedExtraPointPoints},
    {"ExtraPointPoints", &ScoringRules::ExtraPointPoints},
    {"OffensePositionSpecific", &ScoringRules::OffensePositionSpecific},
    {"DefensePositionSpecific", &ScoringRules::DefensePositionSpecific},
    {"TeamWinPoints", &ScoringRules::TeamWinPoints},
    {"TeamTiePoints", &ScoringRules::TeamTiePoints},
    {"ReturnAllowedPoints", &ScoringRules::ReturnAllowedPoints},
    {"ReturnAllowedYards", &ScoringRules::ReturnAllowedYards},
    {"ReturnMadePoints", &ScoringRules::ReturnMadePoints},
    {"ReturnMadeYards", &ScoringRules::ReturnMadeYards},
    {"DefenseMethod", &ScoringRules::DefenseMethod},
    {"SpecialTeamsMethod", &ScoringRules::SpecialTeamsMethod},
    {"RequireBoth", &ScoringRules::RequireBoth},
    {"RushAllowedYards", &ScoringRules::RushAllowedYards},
    {"RushAllowedPoints", &ScoringRules::RushAllowedPoints},
    {"PassAllowedYards", &ScoringRules::PassAllowedYards},
    {"PassAllowedPoints", &ScoringRules::PassAllowedPoints},
    {"PointsAllowedIncrement", &ScoringRules::PointsAllowedIncrement},
    {"PointsAllowedPoints", &ScoringRules::PointsAllowedPoints},
};

// The int16 tables: each visits the array it names in `options`.
template <typename Visit>
void ForEachTable(LeagueOptions& o, Visit visit) {
    // Each array is coded as consecutive int16 values two bytes apart, starting at its field's
    // offset. The span length comes from the array itself: VegasLine's 336 entries fill the 672
    // bytes from 5669 up to AutoCalcLine at 6341.
    ScoringRules& s = o.Scoring;
    visit("TeamDivision", std::span<int16_t>(o.TeamDivision));
    visit("LineupMin", std::span<int16_t>(o.LineupMin));
    visit("LineupMax", std::span<int16_t>(o.LineupMax));
    visit("TdDistanceTable", std::span<int16_t>(s.TdDistanceTable));
    visit("TwoPointTable", std::span<int16_t>(s.TwoPointTable));
    visit("PerformanceTable", std::span<int16_t>(s.PerformanceTable));
    visit("DefenseLevels", std::span<int16_t>(s.DefenseLevels));
    visit("SpecialTeamsLevels", std::span<int16_t>(s.SpecialTeamsLevels));
    visit("TeamOffenseLevels", std::span<int16_t>(s.TeamOffenseLevels));
    visit("FumbleLostPoints", std::span<int16_t>(s.FumbleLostPoints));
    visit("BonusMethod", std::span<int16_t>(s.BonusMethod));
    visit("CustomBonusTable", std::span<int16_t>(s.CustomBonusTable));
    visit("DefensiveStatPoints", std::span<int16_t>(s.DefensiveStatPoints));
    visit("ExcludeReturnTds", std::span<int16_t>(s.ExcludeReturnTds));
    visit("WeekMultiplier", std::span<int16_t>(s.WeekMultiplier));
    visit("VegasLine", std::span<int16_t>(o.VegasLine));
    visit("IntThrownPoints", std::span<int16_t>(s.IntThrownPoints));
}

// The plain text fields, trimmed of trailing blanks when read.
using OptionsText = QString LeagueOptions::*;
// Read with trailing blanks trimmed and written at their full layout width. TeamRB and TeamWR are
// one byte each, so they hold a single character.
const std::pair<std::string_view, OptionsText> kTexts[] = {
    {"LeagueName", &LeagueOptions::LeagueName},
    {"ExportFolder", &LeagueOptions::ExportFolder},
    {"FtpSite", &LeagueOptions::FtpSite},
    {"FtpUserName", &LeagueOptions::FtpUserName},
    {"FtpProxy", &LeagueOptions::FtpProxy},
    {"ReturnLinkUrl", &LeagueOptions::ReturnLinkUrl},
    {"ReturnLinkName", &LeagueOptions::ReturnLinkName},
    {"TeamRB", &LeagueOptions::TeamRB},
    {"TeamWR", &LeagueOptions::TeamWR},
    {"FtpStartupFolder", &LeagueOptions::FtpStartupFolder},
};

} // namespace

// Flattens game (1–2), week (1–21) and pair (1–8), with game varying fastest. For example, game 2,
// week 3, pair 4 gives 1 + 4 + 126 = 131. The largest, game 2, week 21, pair 8, gives 1 + 40 + 294
// = 335, so the valid indices exactly fill the 336 entries.
int LeagueOptions::VegasLineIndex(int game, int week, int pair) {
    if (game < 1 || game > 2 || week < 1 || week > 21 || pair < 1 || pair > 8) {
        return -1;
    }
    return (game - 1) + 2 * (week - 1) + 42 * (pair - 1);
}

// An out-of-range triple reads as 0 instead of indexing outside the array.
int16_t LeagueOptions::Line(int game, int week, int pair) const {
    const int i = VegasLineIndex(game, week, pair);
    return i < 0 ? int16_t(0) : VegasLine[std::size_t(i)];
}

// An out-of-range triple is ignored, and no entry changes.
void LeagueOptions::SetLine(int game, int week, int pair, int16_t value) {
    const int i = VegasLineIndex(game, week, pair);
    if (i >= 0) {
        VegasLine[std::size_t(i)] = value;
    }
}

// The layout as a read-only span, for code that needs field positions by name.
std::span<const FieldSpec> LeagueOptionsLayout() {
    return kOptionsLayout;
}

QByteArray EncodeLeagueOptions(const LeagueOptions& options) {
    // 7200 is the end of the last layout row, so every offset written below falls inside the
    // record.
    RecordWriter out(7200);
    // The reserved text at the end is blank; the reserved numbers stay 0.
    out.PutText(F("(reserved 7059)").Offset, F("(reserved 7059)").Width, QString());
    // ForEachTable hands out mutable spans, so it needs a non-const LeagueOptions. The copy is
    // only read here, and the caller's options are left untouched.
    LeagueOptions o = options; // ForEachTable visits mutable arrays
    for (const auto& [name, member] : kOptionInts) {
        out.PutInt16(F(name).Offset, o.*member);
    }
    for (const auto& [name, member] : kRuleInts) {
        out.PutInt16(F(name).Offset, o.Scoring.*member);
    }
    // Element i lands at offset + 2i. For example, LineupMin index 10 goes to 176 + 20 = 196,
    // filling bytes 196–197 just before LineupMax at 198.
    ForEachTable(o, [&out](std::string_view name, std::span<int16_t> values) {
        const int base = F(name).Offset;
        for (std::size_t i = 0; i < values.size(); ++i) {
            out.PutInt16(base + 2 * int(i), values[i]);
        }
    });
    for (const auto& [name, member] : kTexts) {
        out.PutText(F(name).Offset, F(name).Width, o.*member);
    }
    // The four names share the 80-byte DivisionName field in 20-byte slices: array index d starts
    // at 34 + 20d, so index 3 starts at 94.
    for (int d = 0; d < 4; ++d) {
        out.PutText(F("DivisionName").Offset + 20 * d, 20, o.DivisionName[std::size_t(d)]);
    }
    // Each of these is an 8-byte currency field; the members hold ten-thousandths.
    out.PutCurrency(F("DefaultTransactionAmount").Offset, o.DefaultTransactionAmount);
    out.PutCurrency(F("AuctionMaxFunds").Offset, o.AuctionMaxFunds);
    out.PutCurrency(F("AuctionMinBid").Offset, o.AuctionMinBid);
    // Padded to 200 characters, then split across two distant fields. The first 50 characters go
    // to ReportOptions1 at 5328 and the rest to ReportOptions2 at 5517, which is 150 wide.
    const QString report = PadRight(o.ReportOptions, LeagueOptions::ReportOptionsLength);
    out.PutText(F("ReportOptions1").Offset, 50, report.left(LeagueOptions::ReportOptionsPart1));
    out.PutText(F("ReportOptions2").Offset, 150, report.mid(LeagueOptions::ReportOptionsPart1));
    out.PutText(F("UpdatedWeeks").Offset, 21, o.UpdatedWeeks);
    // A 4-byte integer in hundredths. It is the only int32 in the record.
    out.PutInt32(F("SalaryCapAmount").Offset, o.SalaryCapAmount);
    // The password is a secret: the field keeps its place but never its value.
    out.PutText(F("FtpPassword").Offset, F("FtpPassword").Width, QString());
    return out.Bytes();
}

// Mirrors EncodeLeagueOptions field for field, reading the same offsets from the same lists. The
// order of the reads does not matter because each one is independent.
LeagueOptions DecodeLeagueOptions(QByteArrayView bytes) {
    const RecordReader in(bytes);
    // Starts from the struct defaults; every value read below overwrites its member.
    LeagueOptions o;
    for (const auto& [name, member] : kOptionInts) {
        // The spans from ForEachTable write straight into o's arrays, which is why the tables are
        // filled through the visitor and not copied back.
        o.*member = in.Int16(F(name).Offset);
    }
    for (const auto& [name, member] : kRuleInts) {
        o.Scoring.*member = in.Int16(F(name).Offset);
    }
    ForEachTable(o, [&in](std::string_view name, std::span<int16_t> values) {
        const int base = F(name).Offset;
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = in.Int16(base + 2 * int(i));
        }
    });
    for (const auto& [name, member] : kTexts) {
        o.*member = in.Text(F(name).Offset, F(name).Width, TrimMode::Right);
    }
    for (int d = 0; d < 4; ++d) {
        o.DivisionName[std::size_t(d)] =
            in.Text(F("DivisionName").Offset + 20 * d, 20, TrimMode::Right);
    }
    o.DefaultTransactionAmount = in.Currency(F("DefaultTransactionAmount").Offset);
    o.AuctionMaxFunds = in.Currency(F("AuctionMaxFunds").Offset);
    o.AuctionMinBid = in.Currency(F("AuctionMinBid").Offset);
    // Joined untrimmed, so each character keeps its position 0–199. DefaultReportOptions and
    // ApplyReadingRules both depend on those positions.
    o.ReportOptions = in.Text(F("ReportOptions1").Offset, 50, TrimMode::None) +
                      in.Text(F("ReportOptions2").Offset, 150, TrimMode::None);
    // Kept untrimmed at 21 characters, since a blank can hold a place in the string.
    o.UpdatedWeeks = in.Text(F("UpdatedWeeks").Offset, 21, TrimMode::None);
    o.SalaryCapAmount = in.Int32(F("SalaryCapAmount").Offset);
    // Read normally even though encoding always writes this field blank, so a record that still
    // holds text yields it here.
    o.FtpPassword = in.Text(F("FtpPassword").Offset, F("FtpPassword").Width, TrimMode::Right);
    return o;
}

// Members not set here keep their struct defaults of 0 or empty.
LeagueOptions NewLeagueOptions(const QString& folderName, const QString& exportFolder) {
    LeagueOptions o;
    o.LeagueName = folderName;
    o.DivisionName = {QStringLiteral("East"), QStringLiteral("West"), QStringLiteral("North"),
                      QStringLiteral("South")};
    o.NumberOfTeams = 16;
    o.RegularWeeks = 15;
    // One entry per lineup position, 11 in all. The non-zero entries sum to 1 + 2 + 2 + 1 + 1 + 1
    // = 8, matching StarterTotal below. With LineupMax equal to LineupMin, each position starts
    // with a fixed count.
    o.LineupMin = {1, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0};
    o.LineupMax = o.LineupMin;
    o.Reserves = 3;
    o.StarterTotal = 8;
    // -1 is the record's "on" value for a flag.
    o.RosterSortByPosition = -1;
    o.CurrentWeek = 1;
    o.DraftMinutes = 2;
    o.DraftMethod = 2;
    o.AuctionMaxPlayers = 30;
    o.DraftRounds = 20;
    o.Scoring = ScoringRules::NewLeagueDefaults();
    // All blanks, so the first ApplyReadingRules after reading replaces it with
    // DefaultReportOptions.
    o.ReportOptions = QString(LeagueOptions::ReportOptionsLength, u' ');
    // 21 blanks, which matches the width of the UpdatedWeeks field.
    o.UpdatedWeeks = QString(LeagueOptions::UpdatedWeeksLength, u' ');
    o.RolloverOption = 1;
    o.ExportFolder = exportFolder;
    o.TeamRB = QStringLiteral("N");
    o.TeamWR = QStringLiteral("N");
    return o;
}

// Starts from 200 blanks and overwrites fixed slices: 0–23, 24–35 and 50–60. Then for each of the
// 11 positions it writes a 4-character slice at 61 + 4i and a 2-character slice at 105 + 2i; i =
// 10 writes 101–104 and 125–126. Characters 36–49 and 127–199 stay blank.
QString DefaultReportOptions() {
    QString text(LeagueOptions::ReportOptionsLength, u' ');
    text.replace(0, 24, QStringLiteral("200100123111111001000000"));
    text.replace(24, 12, QStringLiteral("102030405060"));
    text.replace(50, 11, QStringLiteral("00000000000"));
    for (int i = 0; i < 11; ++i) {
        text.replace(61 + 4 * i, 4, QStringLiteral("   0"));
        text.replace(105 + 2 * i, 2, QStringLiteral("10"));
    }
    return text;
}

void ApplyReadingRules(LeagueOptions& o) {
    // A week of 0 is never a league week, whatever else the record holds.
    if (o.CurrentWeek == 0) {
        o.CurrentWeek = 1;
    }
    // Padding first makes the blank count comparable to exactly 200. Only a report string made
    // wholly of blanks is replaced, and any non-blank character keeps the stored text.
    o.ReportOptions = PadRight(o.ReportOptions, LeagueOptions::ReportOptionsLength);
    if (o.ReportOptions.count(u' ') == LeagueOptions::ReportOptionsLength) {
        o.ReportOptions = DefaultReportOptions();
    }
    // With OffenseCombineMode at 0, CombinePassYards is forced to 0 as well.
    if (o.Scoring.OffenseCombineMode == 0) {
        o.Scoring.CombinePassYards = 0;
    }
    // Out-of-range values drop to 0 instead of being carried over. For example, 75 minutes becomes
    // 0, not 1:15. Negative values are not checked and pass through.
    if (o.DraftHours > 99) {
        o.DraftHours = 0;
    }
    if (o.DraftMinutes > 59) {
        o.DraftMinutes = 0;
    }
    // Unless SpecialTeamsSeparate holds -1 (on), the lineup entry at kSpecialTeams (index 7 of 11)
    // is zeroed for both minimum and maximum.
    constexpr std::size_t kSpecialTeams = 7;
    if (o.SpecialTeamsSeparate != -1) {
        o.LineupMin[kSpecialTeams] = 0;
        o.LineupMax[kSpecialTeams] = 0;
    }
    o.Scoring.CorrectDistanceThresholds();
    // Anything but exactly "Y", including blank or lowercase "y", becomes "N", so the
    // one-character field always holds "Y" or "N".
    if (o.TeamRB != QStringLiteral("Y")) {
        o.TeamRB = QStringLiteral("N");
    }
    if (o.TeamWR != QStringLiteral("Y")) {
        o.TeamWR = QStringLiteral("N");
    }
}

} // namespace kvl
