/*
 * Holds fixed NFL tables (team codes and names, team web addresses, week labels, one team per
 * schedule week, and a schedule grid) and answers lookups against them. Team codes are turned into
 * table indexes by FindNflTeam, which the bye-week, opponent and validation helpers all go
 * through; an index at or past NflTeamCount is not treated as a playing team. The schedule grid is
 * one text of fixed-width rows, one per table entry, with four characters per schedule week: a
 * three-character opponent code or BYE, then an away mark. Bye weeks travel as a setting text of
 * two characters per team, read by ReadByeWeekSetting and written back by ByeWeekSettingText.
 * Schedule text files are read line by line, with line endings stripped before each line is
 * decoded.
 */
#include "nfl/nfl_tables.h"

#include "nfl/player_file.h"
#include "platform/numbers.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cstdint>

namespace kvl {
namespace {

// Each entry is padded text of the form "code - name". The first three characters are the code
// padded with spaces, and the name starts at column 6; NflTeamCode, NflTeamName and FindNflTeam
// all rely on this layout. Entries line up by index with kWebAddresses and with the grid rows.
constexpr const char* kTeamTable[NflTeamEntries] = {
    "ARI - Arizona Cardinals       ", "ATL - Atlanta Falcons         ",
    "BAL - Baltimore Ravens        ", "BUF - Buffalo Bills           ",
    "CAR - Carolina Panthers       ", "CHI - Chicago Bears           ",
    "CIN - Cincinnati Bengals      ", "CLE - Cleveland Browns        ",
    "DAL - Dallas Cowboys          ", "DEN - Denver Broncos          ",
    "DET - Detroit Lions           ", "GB  - Green Bay Packers       ",
    "HOU - Houston Texans          ", "IND - Indianapolis Colts      ",
    "JAC - Jacksonville Jaguars    ", "KC  - Kansas City Chiefs      ",
    "LAC - LA Chargers             ", "LAR - LA Rams                 ",
    "LV  - Las Vegas Raiders       ", "MIA - Miami Dolphins          ",
    "MIN - Minnesota Vikings       ", "NE  - New England Patriots    ",
    "NO  - New Orleans Saints      ", "NYG - New York Giants         ",
    "NYJ - New York Jets           ", "PHI - Philadelphia Eagles     ",
    "PIT - Pittsburgh Steelers     ", "SEA - Seattle Seahawks        ",
    "SF  - San Francisco 49ers     ", "TB  - Tampa Bay Bucs          ",
    "TEN - Tennessee Titans        ", "WAS - Washington Commanders   ",
    "FA  - Free Agent              ",
};

// Indexed like kTeamTable; the last entry is empty.
constexpr const char* kWebAddresses[NflTeamEntries] = {
    "https://www.azcardinals.com",
    "https://www.atlantafalcons.com",
    "https://www.baltimoreravens.com",
    "https://www.buffalobills.com",
    "https://www.panthers.com",
    "https://www.chicagobears.com",
    "https://www.bengals.com",
    "https://www.clevelandbrowns.com",
    "https://www.dallascowboys.com",
    "https://www.denverbroncos.com",
    "https://www.detroitlions.com",
    "https://www.packers.com",
    "https://www.houstontexans.com",
    "https://www.colts.com",
    "https://www.jaguars.com",
    "https://www.chiefs.com",
    "https://www.chargers.com",
    "https://www.therams.com",
    "https://www.raiders.com",
    "https://www.miamidolphins.com",
    "https://www.vikings.com",
    "https://www.patriots.com",
    "https://www.neworleanssaints.com",
    "https://www.giants.com",
    "https://www.newyorkjets.com",
    "https://www.philadelphiaeagles.com",
    "https://www.steelers.com",
    "https://www.seahawks.com",
    "https://www.49ers.com",
    "https://www.buccaneers.com",
    "https://www.tennesseetitans.com",
    "https://www.commanders.com",
    "",
};

// One label per NFL week, with week 1 at index 0, read through NflWeekLabel.
constexpr const char* kWeekLabels[NflMaxWeek] = {
    "Sep. 11th", "Sep. 18th", "Sep. 25th", "Oct. 2nd",  "Oct. 9th",  "Oct. 16th", "Oct. 23rd",
    "Oct. 30th", "Nov. 6th",  "Nov. 13th", "Nov. 20th", "Nov. 27th", "Dec. 4th",  "Dec. 11th",
    "Dec. 18th", "Dec. 26th", "Jan. 1st",  "Jan. 8th",  "Jan. 15th", "Jan. 22nd", "Jan. 29th",
};

// One code per schedule week, padded to three characters like the table codes; IsPreliminary reads
// it for NFL weeks 1 to 17 only.
constexpr const char* kLateGameTeams[NflScheduleWeeks] = {
    "SEA", "PHI", "NYG", "SF ", "KC ", "LAC", "NE ", "CLE", "NO ",
    "PHI", "ARI", "IND", "TB ", "ARI", "GB ", "IND", "CIN", "SF ",
};

// Every pairing names the team back with one side away, and each team's
// single bye falls in the week of its default bye-week setting.
constexpr const char* kGridRows =
    "KC  LV *LAR CAR*PHI SEA*NO  MIN*SEA LAR*SF  LAC BYE NE  DEN*TB  ATL*SF *"
    "NO  LAR*SEA*CLE TB *SF  CIN*CAR LAC CAR*CHI WAS*PIT BYE NO *BAL*ARI TB  "
    "PIT*LAC*PIT CIN CLE CIN*CLE*DET*KC  BYE NE  IND*NO *BUF DAL ATL GB *SEA "
    "MIA NE *MIA*CHI*NE  NYJ BYE TB *NYJ WAS*NYG*PIT JAC*BAL*KC  GB  DET MIN "
    "TB *TB *NO  ARI NO *MIN NYG ATL*MIA*ATL GB *HOU*BYE DEN CLE*JAC KC *LAC "
    "MIN GB  CLE*BUF DET GB *DET NYJ*HOU*DAL ATL*NO  PHI BYE NYG*MIN*JAC*PIT "
    "CLE*CLE JAC*BAL*PIT*BAL ATL TEN LAR BYE PIT*NYJ*SF  DET LV *IND*WAS HOU*"
    "CIN CIN*CHI ATL*BAL*PIT*BAL PIT BYE MIA*KC *MIN SEA LAR*CAR DEN*HOU DET "
    "PHI*NO *PHI*WAS DEN WAS*JAC NYG BYE CHI*HOU NYG*MIN TB *BAL*SF  PIT*NE  "
    "SEA*KC  LV  NYJ*DAL*KC *HOU LV  BYE IND*LAC TEN*LAC CAR*ARI CLE NYG LAR*"
    "GB *MIN WAS*GB  CHI*BYE CHI*BAL MIN*TEN LV  MIA IND*CIN*LAR PHI BUF*CLE*"
    "DET CHI*MIN*DET*MIN CHI PIT MIA TB *SF *CAR LAR*NE *BYE TEN BUF*BAL NO  "
    "IND*IND TEN TEN*JAC BYE DEN*NO *CHI LV *DAL*CAR KC  JAC LAC*MIA*CLE*CIN "
    "HOU HOU*SF *MIN*TEN LAC*TEN JAC*JAC*DEN NYJ BAL DET BYE PHI*CIN LV *NYG*"
    "TEN TEN*CIN PHI*HOU*LAR*DAL*IND IND SEA BYE KC *BUF HOU*SF *CAR*CHI NYJ "
    "ARI*DEN*LAC*PIT*LV  DEN LV  BYE BAL*LAC CLE JAC HOU*SEA*BUF*LAR*CAR PHI "
    "LV  BAL KC  LV *SF  IND TB  BYE ATL*KC *DEN*ARI*DEN*MIA HOU TEN*PHI*CAR*"
    "SF *ATL ARI*SEA SEA*JAC BYE SF *CIN*ARI TEN*GB  NYJ*CLE DET*KC  MIA DEN "
    "LAC*ARI DEN*LAC KC *BYE KC *DEN*NO  HOU DET*NE  TEN*SF  CIN WAS*IND MIA*"
    "BUF*WAS BUF NE  NYJ*NE *NYJ GB *CAR CLE BYE DET*NYG*LAC*PIT HOU LAR*LV  "
    "CHI*DET*GB  IND GB *CAR*BYE ARI DET PHI*WAS CLE*DAL*PIT TB *CHI NE  BUF*"
    "NYJ BUF NYJ MIA*BUF*MIA SF *SEA TEN*BYE BAL*LV *GB  ARI*WAS NYG MIN*DAL*"
    "ATL*DAL CAR*TB  CAR TB *ARI*HOU LV *NYG PHI CHI*BAL BYE ATL NYJ SEA*GB *"
    "WAS*PHI TB *SF  WAS PHI CAR*DAL*BYE NO *BUF DAL MIA NYJ*CHI NE *DEN*IND "
    "NE *PIT NE *DEN MIA BUF*MIA*CHI BUF*BYE IND*CIN LAR NYG SEA NO *TB *JAC*"
    "DAL NYG*DAL JAC ARI*NYG*BYE WAS*WAS MIN NO *TB  CHI*TEN*IND DET*LAC KC *"
    "BAL NYJ*BAL*KC  CIN CLE GB *CLE*BYE TB  CIN BUF*ATL*MIN*MIA*SEA DAL CHI*"
    "DEN SF *ATL LAR*LAR ARI WAS NE *ARI*JAC*BYE SF  CLE*KC  NYJ*PIT*NO  BAL*"
    "LAR SEA IND NYG*LAC*ATL*NE  LAR BYE GB  ARI*SEA*CIN*LV *JAC DAL*TEN ARI "
    "CAR CAR NYG NO *ATL NO  LAC*BUF GB  PIT*BYE PHI*WAS*DAL MIN ARI*NYJ ATL*"
    "JAC*JAC HOU*HOU IND*BYE IND*CIN*NE  DET*LAR DEN LV  PHI GB *LAC SF *WAS*"
    "NYG MIA*DET DAL*NYG*DAL SEA*PHI PHI*BUF MIN*ATL TB  BYE NE *LV  CIN*TEN ";

// Each grid row holds four characters per schedule week, so the cell for team t in week w starts
// at t * kRowLength + 4 * (w - 1).
constexpr int kRowLength = 4 * NflScheduleWeeks;

// An out-of-range team or week gives four spaces, so NflOpponent yields a blank code and
// NflAwayMark a blank mark instead of reading part of another row.
QString GridCell(int teamIndex, int week) {
    const QString& grid = NflScheduleGridText();
    if (teamIndex < 0 || teamIndex >= NflTeamEntries || week < 1 || week > NflScheduleWeeks) {
        return QStringLiteral("    ");
    }
    return grid.mid(teamIndex * kRowLength + 4 * (week - 1), 4);
}

// A code found in the table counts only when its index is below NflTeamCount, so entries at or
// past that count fail.
bool IsRealTeamCode(const QString& cell) {
    const int index = FindNflTeam(cell);
    return index >= 0 && index < NflTeamCount;
}

} // namespace

// An out-of-range index gives empty text, so the code and name taken from it are empty too.
QString NflTeamTable(int index) {
    if (index < 0 || index >= NflTeamEntries) {
        return {};
    }
    return QString::fromLatin1(kTeamTable[index]);
}

// Keeps the table's space padding, so a two-letter code comes back with a trailing space, as in
// "GB ".
QString NflTeamCode(int index) {
    return NflTeamTable(index).left(3);
}

// The name starts after "code - " at column 6, and its trailing padding is trimmed.
QString NflTeamName(int index) {
    return NflTeamTable(index).mid(6).trimmed();
}

QString NflTeamWebAddress(int index) {
    if (index < 0 || index >= NflTeamEntries) {
        return {};
    }
    return QString::fromLatin1(kWebAddresses[index]);
}

namespace {

// Three Latin-1 characters as one number.
constexpr uint32_t PackCode(char16_t a, char16_t b, char16_t c) {
    // Each character is at most 0xFF, so the three values occupy separate bytes and two different
    // codes never pack to the same number.
    return uint32_t(a) << 16 | uint32_t(b) << 8 | uint32_t(c);
}

} // namespace

int FindNflTeam(const QString& code) {
    // Text past the third character is allowed only when it is blank: "GB  " can still match,
    // while "GBX1" gives -1.
    if (code.size() > 3 && !QStringView(code).mid(3).trimmed().isEmpty()) {
        return -1;
    }
    // The codes packed once, and the code looked up without a padded copy:
    // scoring looks a team up for every player and week it scores.
    static const std::array<uint32_t, NflTeamEntries> codes = [] {
        std::array<uint32_t, NflTeamEntries> packed{};
        for (int i = 0; i < NflTeamEntries; ++i) {
            const auto* t = reinterpret_cast<const unsigned char*>(kTeamTable[i]);
            packed[std::size_t(i)] = PackCode(t[0], t[1], t[2]);
        }
        return packed;
    }();
    // A shorter code is padded with spaces to match the table, so "KC" packs as "KC ". The match
    // is case-sensitive.
    std::array<char16_t, 3> chars = {u' ', u' ', u' '};
    for (qsizetype i = 0; i < std::min<qsizetype>(code.size(), 3); ++i) {
        // A character beyond Latin-1 cannot be packed into one byte, and no table code contains
        // one.
        if (code[i].unicode() > 0xFF) {
            return -1;
        }
        chars[std::size_t(i)] = code[i].unicode();
    }
    const uint32_t wanted = PackCode(chars[0], chars[1], chars[2]);
    // A linear scan returns the first matching index, or -1 when nothing matches.
    for (int i = 0; i < NflTeamEntries; ++i) {
        if (codes[std::size_t(i)] == wanted) {
            return i;
        }
    }
    return -1;
}

// Resolves a team code as written in outside data. The code is trimmed and upper-cased, and
// aliases are mapped to the table's code first: " jax" becomes "JAX", then "JAC", then the index
// of JAC.
int FindNflTeamOfData(const QString& code) {
    struct Alias {
        const char* data;
        const char* table;
    };
    static constexpr Alias kAliases[] = {
        {"LA", "LAR"},  {"STL", "LAR"}, {"SL", "LAR"},  {"RAM", "LAR"}, {"JAX", "JAC"},
        {"SD", "LAC"},  {"SDG", "LAC"}, {"OAK", "LV"},  {"LVR", "LV"},  {"WSH", "WAS"},
        {"ARZ", "ARI"}, {"BLT", "BAL"}, {"CLV", "CLE"}, {"HST", "HOU"}, {"GNB", "GB"},
        {"KAN", "KC"},  {"NWE", "NE"},  {"NOR", "NO"},  {"SFO", "SF"},  {"TAM", "TB"},
    };
    const QString upper = code.trimmed().toUpper();
    if (upper.isEmpty() || upper.size() > 3) {
        return -1;
    }
    for (const Alias& alias : kAliases) {
        if (upper == QLatin1String(alias.data)) {
            return FindNflTeam(QString::fromLatin1(alias.table));
        }
    }
    const int index = FindNflTeam(upper);
    // The cap drops table entries at or past NflTeamCount, so such a code in the data gives -1,
    // like an unknown code.
    return index < NflTeamCount ? index : -1;
}

// Weeks 1 to NflMaxWeek map to kWeekLabels; any other week, including 0, gives empty text.
QString NflWeekLabel(int week) {
    if (week < 1 || week > NflMaxWeek) {
        return {};
    }
    return QString::fromLatin1(kWeekLabels[week - 1]);
}

QString NflLateGameTeam(int week) {
    if (week < 1 || week > NflScheduleWeeks) {
        return {};
    }
    return QString::fromLatin1(kLateGameTeams[week - 1]);
}

const QString& NflScheduleGridText() {
    // Built once. The trailing spaces make a cell read past the grid's own text come back as
    // blanks rather than as a shorter string.
    static const QString grid = QString::fromLatin1(kGridRows) + QString(128, u' ');
    return grid;
}

QString NflOpponent(int teamIndex, int week) {
    return GridCell(teamIndex, week).left(3);
}

QString NflAwayMark(int teamIndex, int week) {
    return GridCell(teamIndex, week).mid(3, 1);
}

// Checks the three-character code of every cell in every row. A real team, "BYE" or three spaces
// pass, and each other cell adds its own message, so a code that is wrong in several weeks is
// reported once per week.
QStringList ValidateScheduleGrid(const QString& gridText) {
    QStringList problems;
    for (int team = 0; team < NflTeamEntries; ++team) {
        for (int week = 1; week <= NflScheduleWeeks; ++week) {
            const QString cell = gridText.mid(team * kRowLength + 4 * (week - 1), 3);
            if (!IsRealTeamCode(cell) && cell != u"BYE" && cell != u"   ") {
                problems << QStringLiteral("Invalid NFL team in schedule! ") + cell;
            }
        }
    }
    return problems;
}

// The league week plus the offset, capped at NflMaxWeek: with offset 0, league week 99 reads as
// NflMaxWeek.
int NflWeekOfLeagueWeek(int leagueWeek, int startWeekOffset) {
    return std::min(leagueWeek + startWeekOffset, NflMaxWeek);
}

ByeWeeks ReadByeWeekSetting(const QString& text) {
    ByeWeeks byes;
    for (int i = 0; i < NflTeamEntries; ++i) {
        // Takes two characters per table entry, and when the text is short the slice starts at its
        // end. Values outside 0 to NflMaxWeek become 0, which the other bye helpers read as no
        // bye.
        const int value = ValInt(QStringView(text).mid(std::min<qsizetype>(2 * i, text.size()), 2));
        byes.Week[i] = value < 0 || value > NflMaxWeek ? 0 : value;
    }
    return byes;
}

QString ByeWeekSettingText(const ByeWeeks& byes) {
    QString text;
    for (int i = 0; i < NflTeamEntries; ++i) {
        // Clamping to 0..99 keeps each value exactly two characters wide, so ReadByeWeekSetting
        // can slice it back: weeks 7 and 12 are written as " 712".
        const int value = std::clamp(byes.Week[i], 0, 99);
        text += QStringLiteral("%1").arg(value, 2, 10, QLatin1Char(' '));
    }
    return text;
}

bool IsPlayerOnByeWeek(const ByeWeeks& byes, const QString& teamCode, int leagueWeek,
                       int startWeekOffset) {
    // League weeks beyond NflMaxWeek, such as the end-of-season week 99, are never bye weeks.
    if (leagueWeek > NflMaxWeek) {
        return false;
    }
    const int team = FindNflTeam(teamCode);
    if (team < 0 || team >= NflTeamCount || byes.Week[team] == 0) {
        return false;
    }
    return NflWeekOfLeagueWeek(leagueWeek, startWeekOffset) == byes.Week[team];
}

QString ByeWeekText(const ByeWeeks& byes, const QString& teamCode, int startWeekOffset) {
    const int team = FindNflTeam(teamCode);
    if (team < 0 || team >= NflTeamCount) {
        return QStringLiteral("  ");
    }
    const int bye = byes.Week[team];
    // The number is shown in league weeks: a bye in NFL week 10 with offset 1 gives " 9-" followed
    // by week 10's label. An unknown team gives two spaces.
    return QStringLiteral("%1").arg(bye - startWeekOffset, 2, 10, QLatin1Char(' ')) + u'-' +
           NflWeekLabel(bye);
}

// Produces up to two lines, one for this league week and one for the next. Each lists the trimmed
// codes of the teams whose bye matches that week's NFL week; a week with no byes adds no line, so
// the list may be empty.
QStringList ByeWeekFooterLines(const ByeWeeks& byes, int leagueWeek, int startWeekOffset) {
    QStringList lines;
    const auto line = [&](int week, const QString& intro) {
        const int nflWeek = NflWeekOfLeagueWeek(week, startWeekOffset);
        QStringList codes;
        for (int team = 0; team < NflTeamCount; ++team) {
            if (byes.Week[team] != 0 && byes.Week[team] == nflWeek) {
                codes << NflTeamCode(team).trimmed();
            }
        }
        if (!codes.isEmpty()) {
            lines << intro + QString::number(week) + u'-' + NflWeekLabel(nflWeek) +
                         QStringLiteral(") are: ") + codes.join(QStringLiteral(", "));
        }
    };
    line(leagueWeek, QStringLiteral(" *Teams on a bye this week ("));
    line(leagueWeek + 1, QStringLiteral("**Teams on a bye next week ("));
    return lines;
}

// Each line is preceded by a newline, so the text can be appended straight after a report body;
// with no byes the text is empty.
QString ByeWeekFooter(const ByeWeeks& byes, int leagueWeek, int startWeekOffset) {
    QString text;
    for (const QString& line : ByeWeekFooterLines(byes, leagueWeek, startWeekOffset)) {
        text += u'\n' + line;
    }
    return text;
}

// Returns "at " only when the grid cell holds an opponent rather than BYE and the away mark is
// '*'.
QString DetermineAwayGame(int teamIndex, int nflWeek) {
    if (nflWeek < 1 || nflWeek >= NflScheduleWeeks) {
        return {};
    }
    if (NflOpponent(teamIndex, nflWeek) != u"BYE" && NflAwayMark(teamIndex, nflWeek) == u"*") {
        return QStringLiteral("at ");
    }
    return {};
}

QString NflOpponentText(const QString& teamCode, int nflWeek) {
    const int team = FindNflTeam(teamCode);
    if (nflWeek < 1 || nflWeek >= NflScheduleWeeks || team < 0 || team >= NflTeamCount) {
        return {};
    }
    const QString cell = NflOpponent(team, nflWeek);
    const int opponent = FindNflTeam(cell);
    if (opponent < 0 || opponent >= NflTeamCount) {
        // A cell that is not a playing team, such as BYE, is shown as it stands.
        return QStringLiteral("NFL Opponent: ") + cell;
    }
    // The opponent's name is taken from the table with its trailing padding kept.
    return QStringLiteral("NFL Opponent: ") + DetermineAwayGame(team, nflWeek) +
           NflTeamTable(opponent).mid(6);
}

// True when no player of the week's listed team has any statistic, misc value or scoring-play text
// in that NFL week, leaving out the positions DT, ST and TO. The first player with any data makes
// the result false. Only NFL weeks 1 to 17 can give true, and a team with no players in the file
// also gives true.
bool IsPreliminary(PlayerFile& players, int leagueWeek, int startWeekOffset) {
    const int week = NflWeekOfLeagueWeek(leagueWeek, startWeekOffset);
    if (week < 1 || week > 17) {
        return false;
    }
    const QString team = NflLateGameTeam(week);
    for (int entry = players.FindEntry(ColumnNflTeam, team); entry >= 0;
         entry = players.FindEntry(ColumnNflTeam, team, entry + 1)) {
        const PlayerIndexEntry& e = players.PlayerIndex()[entry];
        if (e.Position == u"DT" || e.Position == u"ST" || e.Position == u"TO") {
            continue;
        }
        const std::optional<PlayerRecord> record = players.ReadRecordAt(e.RecordNumber);
        // A record that cannot be read is passed over rather than counted as having data.
        if (!record) {
            continue;
        }
        const WeekStats& stats = record->Week(week);
        bool any = stats.Misc != 0 || !stats.ScoringPlays.trimmed().isEmpty();
        for (int n = 1; n <= 9 && !any; ++n) {
            any = stats.Stat(n) != 0;
        }
        if (any) {
            return false;
        }
    }
    return true;
}

// "Last, First" becomes "First Last", with both parts trimmed. Only the first comma splits, and a
// name without a comma is returned unchanged.
QString SwapLastFirstNames(const QString& name) {
    const qsizetype comma = name.indexOf(u',');
    if (comma < 0) {
        return name;
    }
    return name.mid(comma + 1).trimmed() + u' ' + name.left(comma).trimmed();
}

QStringList ReadTeamScheduleFile(const QString& path) {
    QStringList lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    // Reads at most 700 lines, and a file that cannot be opened gives an empty list. Trailing CR
    // and LF characters are stripped before each line is decoded.
    while (!file.atEnd() && lines.size() < 700) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        lines << DecodeCp1252(line);
    }
    return lines;
}

TeamSchedule TeamScheduleFor(const QStringList& lines, int teamIndex) {
    TeamSchedule schedule;
    // The team's heading is ten characters of its name from the table. File lines are padded to
    // ten before comparing, so shorter lines can still match.
    const QString heading = NflTeamTable(teamIndex).mid(6, 10);
    qsizetype start = -1;
    if (teamIndex >= 0 && teamIndex < NflTeamCount) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The search stops at a line starting with "(ALL ", so a heading that appears after
            // that point is never found.
            if (lines[i].startsWith(QStringLiteral("(ALL "))) {
                break;
            }
            if (PadRight(lines[i], 10).left(10) == heading) {
                start = i;
                break;
            }
        }
    }
    // Collects the lines after the heading up to the first blank line; a '*' in any of them sets
    // ShowNote.
    for (qsizetype i = start + 1; start >= 0 && i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) {
            break;
        }
        schedule.Lines << lines[i];
        schedule.ShowNote = schedule.ShowNote || lines[i].contains(u'*');
    }
    // An unknown team or a missing heading yields the single ScheduleNotFound line, so Lines is
    // never empty.
    if (schedule.Lines.isEmpty()) {
        schedule.Lines << QString::fromLatin1(ScheduleNotFound);
    }
    return schedule;
}

std::optional<std::array<QStringList, NflScheduleWeeks>> ReadWeekScheduleFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Gives nullopt only when the file cannot be opened; an open file with no week headings
        // gives every week empty.
        return std::nullopt;
    }
    std::array<QStringList, NflScheduleWeeks> weeks;
    int week = 0;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        while (raw.endsWith('\n') || raw.endsWith('\r')) {
            raw.chop(1);
        }
        const QString line = DecodeCp1252(raw);
        // Each "Week " line opens the next week and is kept as that week's first line. Lines
        // before the first heading or after week NflScheduleWeeks are dropped.
        if (line.startsWith(QStringLiteral("Week "))) {
            ++week;
        }
        if (week < 1 || week > NflScheduleWeeks) {
            continue;
        }
        // Each week keeps at most 50 lines, and any further lines are ignored.
        if (weeks[week - 1].size() < 50) {
            weeks[week - 1] << line;
        }
    }
    return weeks;
}

} // namespace kvl
