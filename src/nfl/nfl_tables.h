#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kvl {

class PlayerFile;

// The 32 NFL teams and the free-agent entry, index 32.
inline constexpr int NflTeamCount = 32;
inline constexpr int NflTeamEntries = 33;
inline constexpr int FreeAgentIndex = 32;
inline constexpr int NflScheduleWeeks = 18;
inline constexpr int NflMaxWeek = 21;

inline constexpr const char* CurrentSeason = "2022";
inline constexpr const char* PreviousSeason = "2021";

// Entry i of NflTeamTable: code, " - ", name, 30 characters.
QString NflTeamTable(int index);
// The three-character code of an entry ("GB "); empty outside 0..32.
QString NflTeamCode(int index);
// The name from character 7, trimmed ("Green Bay Packers").
QString NflTeamName(int index);
QString NflTeamWebAddress(int index);
// The index of a code among entries 0 to 32 (a two-letter code with or
// without its blank); -1 when it is not in the table.
int FindNflTeam(const QString& code);
// The index 0 to 31 of a team code as other data sources write it: the
// table's own codes and the other spellings in use ("LA" and "LAR", "JAX"
// and "JAC", "WSH", and the codes of teams that have since moved, such as
// "OAK", "SD" and "STL"), in any case. -1 for anything else, the free-agent
// entry included.
int FindNflTeamOfData(const QString& code);

// The date label of NFL week 1 to 21; empty for any other week.
QString NflWeekLabel(int week);
// The code of the team that plays the last game of NFL week 1 to 18; empty
// otherwise.
QString NflLateGameTeam(int week);

// The opponent grid: the cell of a team index 0 to 32 in NFL week 1 to 18
// (an NflTeamCode, "BYE" or three blanks) and its away mark ("*" or a blank).
// Outside those ranges the cell is three blanks and the mark a blank.
QString NflOpponent(int teamIndex, int week);
QString NflAwayMark(int teamIndex, int week);
// The grid's source text: 32 rows of 72 characters and 128 blanks.
const QString& NflScheduleGridText();
// One message text per cell that names no team, bye or blank.
QStringList ValidateScheduleGrid(const QString& gridText);

// The NFL week of a league week: plus the starting-week offset, at most 21.
int NflWeekOfLeagueWeek(int leagueWeek, int startWeekOffset);

// The bye week of each team index 0 to 32, 0 = not set, as held in the
// program settings' ByeWeek line.
struct ByeWeeks {
    std::array<int, NflTeamEntries> Week{};
};
inline constexpr const char* DefaultByeWeekSetting =
    "131410071314100909090614061411080807061107101409100709110911061400";
// Reads the settings text: each two-character field's numeric value, blanks,
// missing fields, negative values and values above 21 reading as 0.
ByeWeeks ReadByeWeekSetting(const QString& text);
// The settings text: 33 fields, right-aligned with a leading blank below 10.
QString ByeWeekSettingText(const ByeWeeks& byes);

bool IsPlayerOnByeWeek(const ByeWeeks& byes, const QString& teamCode, int leagueWeek,
                       int startWeekOffset);
// " 9-Nov. 6th" for a team of bye week 9 with offset 0; two blanks for a
// code not among the 32 teams.
QString ByeWeekText(const ByeWeeks& byes, const QString& teamCode, int startWeekOffset);
// The lines of the bye footnote for league week w (this week, then next
// week), each only when it has teams.
QStringList ByeWeekFooterLines(const ByeWeeks& byes, int leagueWeek, int startWeekOffset);
// The same lines, each preceded by a line break.
QString ByeWeekFooter(const ByeWeeks& byes, int leagueWeek, int startWeekOffset);

// "at " when the team plays away in an NFL week below 18; otherwise empty.
QString DetermineAwayGame(int teamIndex, int nflWeek);
// "NFL Opponent: ..." for a player's team in an NFL week; empty for weeks 18
// and later and for free agents.
QString NflOpponentText(const QString& teamCode, int nflWeek);

// True while the NFL week of the league week (1 to 17) has no statistics yet
// for any player of the week's last-playing team.
bool IsPreliminary(PlayerFile& players, int leagueWeek, int startWeekOffset);

// "Smith,John" -> "John Smith"; a name without a comma is unchanged.
QString SwapLastFirstNames(const QString& name);

inline constexpr const char* TeamScheduleFileName = "TEAMSCHD.TXT";
inline constexpr const char* WeekScheduleFileName = "WEEKSCHD.TXT";
inline constexpr const char* ScheduleNotFound = "Schedule not found!";
inline constexpr const char* SundayNightNote = "* Sunday night games are subject to change";

// Up to 700 lines of TEAMSCHD.TXT; empty when the file is missing.
QStringList ReadTeamScheduleFile(const QString& path);
struct TeamSchedule {
    QStringList Lines; // "Schedule not found!" alone when there is none
    bool ShowNote = false;
};
TeamSchedule TeamScheduleFor(const QStringList& lines, int teamIndex);

// WEEKSCHD.TXT by week: entry w - 1 holds week w's lines (its "Week " line
// first), weeks 1 to 18, up to 50 lines each. Empty when the file is missing.
std::optional<std::array<QStringList, NflScheduleWeeks>> ReadWeekScheduleFile(const QString& path);
inline constexpr const char* WeekScheduleMissing =
    "Weekly schedule file (WEEKSCHD.TXT) could not be found!";

} // namespace kvl
