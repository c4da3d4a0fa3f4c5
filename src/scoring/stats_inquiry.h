#pragma once

#include "nfl/nfl_tables.h"
#include "nfl/player_record.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kvl {

class League;
class PlayerFile;

// The eight position ticks, in their order: QB, RB, WR, TE, K, DL, LB, DB.
inline constexpr int InquiryPositionCount = 8;
const QStringList& InquiryPositionCodes();
// The position order of the inquiry's lines; 8 for a position not among the
// ticks.
int InquiryPositionOrder(const QString& position);

inline constexpr int InquiryColumns = 13;
inline constexpr const char* InquiryTitle = "NFL Stats Inquiry Report ";
inline constexpr const char* InquiryColumnHeader =
    "Name|Pos|Team|Wk|PY|RY|CY|Tot|PT|RT|CT|Tot|Weeks";
inline constexpr const char* InquiryColumnFormat =
    "<~1.5in|<~.4in|<~.5in|>.5in|>.5in|>.5in|>.5in|>.4in|>.4in|>.4in|>.4in|>.4in|<.5in";
// The three explanation lines under the title.
const std::array<QString, 3>& InquiryHeaderLines();

inline constexpr const char* InquiryRetrievingStatus =
    "Now retrieving and sorting selected players...  (press Esc to abort)";
inline constexpr const char* InquiryNoPlayersMessage = "There were no players found to report!";
inline constexpr const char* InquiryCanceledMessage = "Report has been canceled.";
inline constexpr const char* InquiryCanceledTitle = "Report Cancel";
inline constexpr const char* InquiryLeagueMessage =
    "A league must first be opened before this option can be used.";
// count + " players found to process...  (press Esc to abort)".
QString InquiryFoundStatus(int count);

// One entry of the player list.
struct InquiryListPlayer {
    QString Position; // as stored ("K ")
    QString Team;     // as stored ("GB ")
    QString Name;     // as stored
    QString RecordKey;
    int RecordNumber = 0;
    bool Ticked = false;
};

// Every player-file entry with a key, in the file's key order, except the
// team offense, team defense and special-teams units; none ticked.
std::vector<InquiryListPlayer> InquiryPlayerList(PlayerFile& players);

// What the inquiry screen holds.
struct InquirySelections {
    int Mode = 0; // 0 NFL teams and positions, 1 players, 2 fantasy teams
    std::array<bool, NflTeamCount> NflTeams = AllNflTeams();
    std::array<bool, InquiryPositionCount> Positions{};
    std::vector<InquiryListPlayer> Players;
    // Team t of the open league at index t - 1.
    QStringList FantasyTeamNames;
    std::vector<bool> FantasyTeams;
    int FromWeek = 1;
    int ToWeek = 1;
    int Sort = 0; // 0 touchdowns, 1 yardage
    bool Detail = false;
    bool Zero = false;

    static std::array<bool, NflTeamCount> AllNflTeams() {
        std::array<bool, NflTeamCount> all{};
        all.fill(true);
        return all;
    }
};

// The fantasy team list of the open league (its team names); empty when no
// league is open.
QStringList InquiryFantasyTeamNames(const League* league);
// Where the week range starts: From at 1, To at the NFL week of the
// league's current week (at most 21), or 1 without a current week.
int InquiryStartToWeek(const League* league);

// The checks made before any work: the first failed check's message, or
// empty when the inquiry can run. Clears Detail for a one-week range.
QString CheckInquiry(InquirySelections& s, bool leagueOpen);

// One week's figures of a player.
struct InquiryWeekFigures {
    int PassYards = 0;
    int RushYards = 0;
    int CatchYards = 0;
    int PassTds = 0;      // "T" plays
    int RushTds = 0;      // "R"
    int CatchTds = 0;     // "C"
    int FumbleTds = 0;    // "F"
    int InterceptTds = 0; // "I"
    int KickTds = 0;      // "B" and "K"
    int FieldGoals = 0;   // "G"
    int ExtraPoints = 0;  // "EP" values, 00 counting 1
    void Add(const InquiryWeekFigures& other);
};

enum class InquiryKind { Offense, Kicker, Defender };
InquiryKind InquiryKindOf(const QString& position);
InquiryWeekFigures InquiryFiguresOf(const WeekStats& week);
// The totals the filter and the order use.
int InquiryTouchdownTotal(InquiryKind kind, const InquiryWeekFigures& f);
int InquiryYardageTotal(InquiryKind kind, const InquiryWeekFigures& f);
// The eight figure cells PY..Tot as the report shows them for a kind.
QStringList InquiryFigureCells(InquiryKind kind, const InquiryWeekFigures& f);

struct InquiryRow {
    enum class Type { Player, Week, Total, Team, Blank };
    Type RowType = Type::Player;
    QStringList Cells; // 13 cells; a team row holds the team's name alone
};
QString InquiryRowTypeName(InquiryRow::Type type);

struct InquiryResult {
    QString Message; // a failed check, or "no players"; empty when rows were made
    bool Canceled = false;
    int PlayerCount = 0;
    std::vector<InquiryRow> Rows;
};

struct InquiryCallbacks {
    std::function<void(const QString&)> Status;
    // Asked between players; true stops the run.
    std::function<bool()> Canceled;
};

// Checks, chooses, totals, filters and orders the players, and makes the
// report's rows. `league` is the open league, or null.
InquiryResult RunInquiry(InquirySelections& s, PlayerFile& players, League* league,
                         const InquiryCallbacks& callbacks = {});

} // namespace kvl
