#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kvl {

inline constexpr int ReportOptionsLength = 200;
inline constexpr int LeaderPositions = 11;
inline constexpr int StandingsSections = 6;

// The leader and free-agent position rows, in order.
QStringList LeaderPositionNames();

// The standings report's sections in the fixed order their pairs are kept.
enum StandingsSection : int {
    SectionNotes = 0,
    SectionStandings = 1,
    SectionResults = 2,
    SectionNextWeek = 3,
    SectionDeclared = 4,
    SectionByes = 5,
};
QStringList StandingsSectionNames();

struct StandingsSectionLayout {
    int Number = 0; // 1-6 its place in the report; 0 leaves it out
    bool NewPage = false;
    bool operator==(const StandingsSectionLayout&) const = default;
};

// The league's 200-character report options, read into fields. A digit out
// of its range reads as the field's default. Characters no field uses are
// kept as read.
struct ReportOptions {
    int WeeklyScoring = 2; // 0 detail only, 1 summary only, 2 both
    int ReserveOption = 0; // 0 reserves, 1 reserve totals only, 2 every entry
    int TeamRosterOrder = 0;
    int Ytd = 1;
    int LineupsGroupBy = 0;
    int LeadersInclude = 0;
    std::array<int, 3> FreeAgentSort{1, 2, 3}; // 1 position, 2 points, 3 NFL team
    bool RosterNflOpponent = true;
    bool KeepWeeklyScoring = true;
    bool KeepRoster = true;
    bool KeepLineups = true;
    bool KeepAverages = true;
    bool KeepCoaching = true;
    int LineupDisplay = 0; // 0 schedule, 1 team number
    bool LineupOpponent = false;
    // "Display Reserves" on the lineup tab and "Only display teams that have
    // activity" on the transactions tab share one character.
    bool LineupReserves = true;
    bool TransactionActivity() const { return LineupReserves; }
    int Transactions = 0; // 0 current week, 1 range, 2 year to date
    int FreeAgentMinimum = 0;
    std::array<StandingsSectionLayout, StandingsSections> Layout{
        {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}}};
    std::array<bool, LeaderPositions> Leaders{};
    std::array<int, LeaderPositions> LeaderMinPoints{};
    std::array<int, LeaderPositions> LeaderMaxPlayers{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    // The text as read, padded to 200; what no field owns is written back
    // from here.
    QString Raw;

    bool operator==(const ReportOptions&) const = default;
};

// The week-range pairs of the reports screen, in its order.
enum WeekPair : int { PairTransactions = 0, PairLeaders = 1, PairFreeAgents = 2, PairAverages = 3 };
inline constexpr int WeekPairs = 4;

// What a report run takes besides the options text: what only the reports
// screen holds (a stream's option text or kvlbatch's flags give the same).
struct ReportSelections {
    std::array<int, WeekPairs> FromWeek{1, 1, 1, 1};
    std::array<int, WeekPairs> ToWeek{1, 1, 1, 1};
    // The free-agent position rows checked, in the leader row order.
    std::array<bool, LeaderPositions> FreeAgentPositions{};
    // Indexes of the NFL teams chosen for the free-agent report.
    QList<int> FreeAgentTeams;
    bool DraftCommissioner = true;
    bool DraftOwners = false;
    // The YTD fantasy report: every rostered player, or the players chosen.
    bool YtdIndividual = false;
    QList<int> YtdPlayers; // player record keys
    bool operator==(const ReportSelections&) const = default;
};

// The indexes of every NFL team, 0 to NflTeamCount - 1.
QList<int> AllNflTeams();

// A text of only blanks (a new league) reads as the defaults.
ReportOptions ParseReportOptions(const QString& text);
QString FormatReportOptions(const ReportOptions& options);
QString DefaultReportOptionsText();

// The sort sequence from the free-agent sort list in its shown order: by the
// first letter of each item, "P" position, "F" fantasy points, anything
// else NFL team.
std::array<int, 3> FreeAgentSortFromItems(const QStringList& items);

// The customize screen's rule: checking `number` (1-6) in `section` unchecks
// every other number of that section and that number in every other section.
void CheckSectionNumber(std::array<StandingsSectionLayout, StandingsSections>& layout, int section,
                        int number);

} // namespace kvl
