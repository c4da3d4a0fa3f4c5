#pragma once

#include "league/scoring_rules.h"
#include "platform/record_codec.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace kvl {

// Record 17 of the team file. Flags are kept as the int16 the record holds
// (-1 on, 0 off) so a record read and written again keeps its bytes.
struct LeagueOptions {
    static constexpr int Positions = 11;
    static constexpr int ReportOptionsLength = 200;
    static constexpr int ReportOptionsPart1 = 50;
    static constexpr int UpdatedWeeksLength = 21;
    static constexpr int VegasLineCount = 336;
    // A record written before SalaryCapAmount existed holds four blanks there.
    static constexpr int32_t BlankSalaryCap = 538976288;

    QString LeagueName;
    int16_t DivisionCount = 0;
    std::array<QString, 4> DivisionName;    // division d at index d - 1
    std::array<int16_t, 16> TeamDivision{}; // team slot t at index t - 1
    int16_t NumberOfTeams = 0;
    int16_t RegularWeeks = 0;
    int16_t StandingsSort = 0;
    int16_t SecondarySort = 0;
    int16_t TieBreaker = 0;
    int16_t ReservePoints = 0;
    int16_t DuplicatePlayers = 0;
    int16_t StatsEntryView = 0;
    int64_t DefaultTransactionAmount = 0; // ten-thousandths
    int16_t DoubleHeaders = 0;
    int16_t SameLineup = 0;
    int16_t FlexTeWr = 0;
    std::array<int16_t, Positions> LineupMin{};
    std::array<int16_t, Positions> LineupMax{};
    int16_t Reserves = 0;
    int16_t StarterTotal = 0;
    int16_t SpecialTeamsSeparate = 0;
    int16_t TeamQB = 0;
    int16_t TeamKicker = 0;
    int16_t RosterSortByPosition = 0;
    int16_t CurrentWeek = 0;
    int16_t DraftHours = 0;
    int16_t DraftMinutes = 0;
    int16_t DraftMethod = 0;
    int16_t DraftSeconds = 0;
    int64_t AuctionMaxFunds = 0; // ten-thousandths
    int64_t AuctionMinBid = 0;   // ten-thousandths
    int16_t AuctionMaxPlayers = 0;
    int16_t DraftType = 0;
    int16_t DraftRounds = 0;
    ScoringRules Scoring;
    int16_t DuplicateMax = 0;
    int16_t PagedHtml = 0;
    int16_t CurrentWeekStats = 0;
    int16_t FantasyPlayersOnly = 0;
    // Both parts joined: 200 characters, not trimmed (positions matter).
    QString ReportOptions;
    int16_t ZipExport = 0;
    int16_t AllowInvalidLineup = 0;
    int16_t ClearLineupEachWeek = 0;
    int16_t UseSalaryCap = 0;
    int16_t CreateLineupLinkPage = 0;
    int16_t AutoGenerateTransactions = 0;
    QString UpdatedWeeks; // 21 characters, not trimmed
    int16_t AutoBench = 0;
    int16_t RolloverNewPlayers = 0;
    int16_t StartWeekOffset = 0;
    int16_t RolloverOption = 0;
    std::array<int16_t, VegasLineCount> VegasLine{};
    int16_t AutoCalcLine = 0;
    QString ExportFolder;
    int32_t SalaryCapAmount = 0; // hundredths
    QString FtpSite;
    QString FtpUserName;
    // Held in memory only: the record's field is always written blank and the
    // password lives in the secret store.
    QString FtpPassword;
    QString FtpProxy;
    QString ReturnLinkUrl;
    QString ReturnLinkName;
    QString TeamRB; // "Y" or "N"
    QString TeamWR; // "Y" or "N"
    QString FtpStartupFolder;

    // The element of VegasLine(game, week, pair); -1 outside 1-2, 1-21, 1-8.
    static int VegasLineIndex(int game, int week, int pair);
    int16_t Line(int game, int week, int pair) const;
    void SetLine(int game, int week, int pair, int16_t value);

    bool operator==(const LeagueOptions&) const = default;
};

std::span<const FieldSpec> LeagueOptionsLayout();

QByteArray EncodeLeagueOptions(const LeagueOptions& options);
// `bytes` must be a whole record. No reading rule is applied.
LeagueOptions DecodeLeagueOptions(QByteArrayView bytes);

// What a league created without copying another gets. `exportFolder` is the
// full path of the new league folder's HTML subfolder.
LeagueOptions NewLeagueOptions(const QString& folderName, const QString& exportFolder);

// The report options a league shows while its record holds only blanks.
QString DefaultReportOptions();

// The reading rules that change only the record held in memory (the salary
// cap repair and the password migration need the file; see League).
void ApplyReadingRules(LeagueOptions& options);

} // namespace kvl
