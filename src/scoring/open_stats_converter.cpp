/*
 * Converts one week of open NFL CSV exports (rosters, play-by-play and per-player statistics) into
 * four fixed-column text files: offensive players (CO), team defense and special teams (CT),
 * defensive players (CD) and returners (CS). Converter::Run checks the week and then reads
 * rosters, play-by-play, player statistics and the identifier file, in that order. These reads
 * fill PlayerWeek entries keyed by gsis id and per-team TeamTotals. Each gsis id maps to a
 * five-digit identifier kept in a CSV identifier file; new ones are numbered above both that file
 * and the player file. Every read and check runs before anything is written.
 */
#include "scoring/open_stats_converter.h"

#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/csv_table.h"
#include "platform/file_store.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace kvl {
namespace {

// A line's play field holds ten slots of four characters each.
constexpr int kPlaySlots = 10;
// Identifiers are written as five digits, so 99999 is the highest that fits.
constexpr int kMaxIdentifier = 99999;

// ---- Reading the exports ---------------------------------------------------------

// The columns one export must have, found by name. An entry may offer
// alternatives ("team|recent_team"): the export's data dictionary renamed a
// few columns over the years, and either spelling is read.
class Columns {
public:
    // False with the message naming the first missing column.
    bool Find(const CsvHeader& header, const QString& fileKind,
              std::initializer_list<const char*> required, QString& message) {
        // Each found column is stored under the full wanted string, alternatives included, so
        // later lookups must use that same string, for example c["team|recent_team"].
        for (const char* wanted : required) {
            const int at = Lookup(header, QString::fromLatin1(wanted));
            if (at < 0) {
                // The alternatives are spelled out in the message: "team|recent_team" is reported
                // as column "team" or "recent_team".
                message = QStringLiteral("The %1 file has no column \"%2\"; nothing was written.")
                              .arg(fileKind, QString::fromLatin1(wanted).replace(u'|', "\" or \""));
                return false;
            }
            at_[QString::fromLatin1(wanted)] = at;
        }
        return true;
    }
    // A missing optional column is stored as -1, which Field turns into an empty cell, so its
    // values read as 0 or as empty text.
    void FindOptional(const CsvHeader& header, std::initializer_list<const char*> names) {
        for (const char* wanted : names) {
            at_[QString::fromLatin1(wanted)] = Lookup(header, QString::fromLatin1(wanted));
        }
    }
    // A name never passed to Find or FindOptional also gives -1.
    int operator[](const char* wanted) const { return at_.value(QString::fromLatin1(wanted), -1); }

private:
    static int Lookup(const CsvHeader& header, const QString& wanted) {
        // The alternatives are tried left to right, and the first one present in the header wins.
        for (const QString& name : wanted.split(u'|')) {
            const int at = header.Column(name);
            if (at >= 0) {
                return at;
            }
        }
        return -1;
    }
    QHash<QString, int> at_;
};

// A negative column, such as a missing optional one, or a row shorter than the header gives a
// shared empty string instead of indexing past the row.
const std::string& Field(const std::vector<std::string>& row, int column) {
    static const std::string kEmpty;
    return column >= 0 && column < int(row.size()) ? row[column] : kEmpty;
}

// Whole numbers as the exports write them ("12", "12.0", "-3"); anything
// else reads as 0. Fractions are dropped toward zero.
int Int(const std::vector<std::string>& row, int column) {
    const std::string& text = Field(row, column);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) {
        return 0;
    }
    // The value is clamped to ±1,000,000 before it is converted, so an absurdly large exported
    // number cannot overflow an int.
    return int(std::clamp(value, -1e6, 1e6));
}

// Half sacks are exported as 0.5: tenths keep them.
int Tenths(const std::vector<std::string>& row, int column) {
    const std::string& text = Field(row, column);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) {
        return 0;
    }
    // The value is scaled before rounding: 0.5 gives 5 and 1.5 gives 15. The clamp to ±100,000
    // keeps the product within an int.
    return int(std::lround(std::clamp(value, -1e5, 1e5) * 10));
}

QString Text(const std::vector<std::string>& row, int column) {
    return QString::fromUtf8(Field(row, column)).trimmed();
}

bool Flag(const std::vector<std::string>& row, int column) {
    // Any nonzero whole value counts as set, while "0", an empty cell and text all read as false.
    return Int(row, column) != 0;
}

// ---- Teams, positions, players -----------------------------------------------

struct TeamTotals {
    // Set for both teams on every row of the week, before the play type is checked, so a game with
    // no countable play still gets its lines.
    bool Played = false;
    // The largest running score seen on any of the game's rows.
    int Points = 0;
    int PassYards = 0;
    int RushYards = 0;
    int Sacks = 0;
    int Interceptions = 0;
    int FumblesRecovered = 0;
    int Safeties = 0;
    int ReturnYards = 0;
    int BlockedPunts = 0;
    int BlockedFieldGoals = 0;
    int BlockedExtraPoints = 0;
    // The table index of the week's opponent; it stays -1 until a row names the game, and a team
    // still at -1 gets no defense line.
    int Opponent = -1;
    // Return and recovery touchdowns credited to the team, four characters each, such as "I045".
    QStringList Plays;
};

struct PlayerWeek {
    QString Team;     // table code, three characters
    QString Position; // the layouts' code
    QString Name;
    // Offense
    int Completions = 0, Attempts = 0, PassYards = 0, Interceptions = 0;
    int Rushes = 0, RushYards = 0, Receptions = 0, ReceivingYards = 0;
    int FumblesLost = 0, ExtraPoints = 0, MissedExtraPoints = 0;
    // Defense
    int Tackles = 0, Assists = 0, SackTenths = 0, PassesDefended = 0;
    int DefInterceptions = 0, FumbleRecoveries = 0, DefSafeties = 0;
    bool DefensiveStats = false;
    // Returns
    int KickoffReturnYards = 0, PuntReturnYards = 0;
    // Scoring plays in the order they were met: either a letter and three yard digits ("R012") or
    // two letters and two count digits ("XR01").
    QStringList Plays;
};

// Selects the output file a position feeds: Offense goes to CO and Defense to CD, while returns go
// to CS for either side.
enum class Side { None, Offense, Defense };

// The layouts' position code of a data position; empty for positions the
// statistics do not carry (punters, long snappers, linemen).
QString PositionOf(const QString& dataPosition) {
    static const QHash<QString, QString> kMap = {
        {"QB", "QB"}, {"RB", "RB"},  {"HB", "RB"},  {"FB", "RB"},  {"WR", "WR"}, {"TE", "TE"},
        {"K", "K "},  {"PK", "K "},  {"DE", "DL"},  {"DT", "DL"},  {"NT", "DL"}, {"DL", "DL"},
        {"LB", "LB"}, {"ILB", "LB"}, {"OLB", "LB"}, {"MLB", "LB"}, {"CB", "DB"}, {"S", "DB"},
        {"SS", "DB"}, {"FS", "DB"},  {"DB", "DB"},  {"SAF", "DB"},
    };
    // Matching ignores case and surrounding blanks. Kickers map to "K " with a trailing blank, so
    // every code fills the two-character position column.
    return kMap.value(dataPosition.trimmed().toUpper());
}

Side SideOf(const QString& position) {
    if (position == u"DL" || position == u"LB" || position == u"DB") {
        return Side::Defense;
    }
    return position.isEmpty() ? Side::None : Side::Offense;
}

// "Last,First", as the master rosters write names, in at most twenty
// characters.
QString LastFirst(const QString& last, const QString& first) {
    // Without a first name, the last name stands alone with no trailing comma.
    if (first.isEmpty()) {
        return last;
    }
    return last + u',' + first;
}

QString Play(QChar code, int yards) {
    // Yards are clamped to 0–999 and zero-padded: Play('R', 7) gives "R007", and a negative
    // distance gives "R000".
    return QString(code) + QStringLiteral("%1").arg(std::clamp(yards, 0, 999), 3, 10, QChar(u'0'));
}

QString CountPlay(const char* kind, int n) {
    // Counts are clamped to 0–99 and padded to two digits: CountPlay("Y0", 3) gives "Y003".
    return QString::fromLatin1(kind) +
           QStringLiteral("%1").arg(std::clamp(n, 0, 99), 2, 10, QChar(u'0'));
}

// ---- Fixed-column lines ----------------------------------------------------------

class Line {
public:
    // The line starts as `width` blanks, so every column not filled stays blank until Text trims
    // the tail.
    explicit Line(int width) : text_(width, u' ') {}
    // Left-aligned text in columns from..to (1-based), cut to fit.
    Line& Put(int from, int to, const QString& text) {
        // Columns are 1-based and inclusive: Put(27, 31, ...) fills the five characters starting
        // at index 26.
        text_.replace(from - 1, to - from + 1, PadRight(text, to - from + 1));
        return *this;
    }
    // A number right-aligned in its columns, held to what they can show.
    Line& Num(int from, int to, int value) {
        // The value is clamped to what the columns can show, including a minus sign. For three
        // columns, top is 1000 and bottom is -99, so 1234 is written as 999 and -500 as -99.
        const int width = to - from + 1;
        int top = 1;
        for (int i = 0; i < width; ++i) {
            top *= 10;
        }
        int bottom = -(top / 10) + 1;
        value = std::clamp(value, bottom, top - 1);
        return Put(from, to, QString::number(value).rightJustified(width, u' '));
    }
    // Only the first ten plays are kept, joined without separators into a 40-column field, so a
    // four-character play fills exactly one slot.
    Line& Plays(int from, const QStringList& plays) {
        QString all;
        for (int i = 0; i < std::min<int>(kPlaySlots, plays.size()); ++i) {
            all += plays[i];
        }
        return Put(from, from + 4 * kPlaySlots - 1, all);
    }
    QString Text() const {
        QString t = text_;
        while (t.endsWith(u' ')) {
            t.chop(1);
        }
        return t;
    }

private:
    QString text_;
};

// Zero-padded to two digits: 7 gives "07".
QString TwoDigitWeek(int week) {
    return QStringLiteral("%1").arg(week, 2, 10, QChar(u'0'));
}

// ---- The conversion ------------------------------------------------------------------

class Converter {
public:
    // Both arguments are held by reference and must outlive the converter.
    Converter(const OpenStatsSources& sources, const QSet<int>& takenIds)
        : sources_(sources), taken_(takenIds) {}

    bool Run(OpenStatsResult& result, const QString& outFolder, const QString& idFile);
    const QString& Message() const { return message_; }

private:
    // Stores the message and returns false, so a reader can end with return Fail(...).
    bool Fail(const QString& message) {
        message_ = message;
        return false;
    }
    bool ReadRosters();
    bool ReadPlayByPlay();
    bool ReadPlayerStats();
    bool ReadIdentifiers(const QString& idFile);

    // The table index of a data team code; a message naming it when
    // unknown. kNoTeam for an empty code (a player without a team).
    static constexpr int kUnknownTeam = -1;
    static constexpr int kNoTeam = -2;
    // Only the first problem is kept: once message_ is set, later unknown codes do not replace it.
    // Any negative index from FindNflTeamOfData counts as unknown, and callers stop reading on
    // kUnknownTeam but merely skip kNoTeam.
    int Team(const QString& code, const char* where) {
        if (code.isEmpty()) {
            return kNoTeam;
        }
        const int index = FindNflTeamOfData(code);
        if (index < 0 && message_.isEmpty()) {
            message_ = QStringLiteral("Unknown NFL team code \"%1\" in the %2 file; nothing was "
                                      "written.")
                           .arg(code, QString::fromLatin1(where));
        }
        return index;
    }
    PlayerWeek& Player(const QString& gsisId);

    QString IdentifierOf(const QString& gsisId);
    QByteArray IdFileBytes() const;
    QByteArray CoFile();
    QByteArray CtFile();
    QByteArray CdFile();
    QByteArray CsFile();

    const OpenStatsSources& sources_;
    const QSet<int>& taken_;
    QString message_;
    QString season_;

    struct RosterEntry {
        QString Name, Position, Team;
        bool ThisWeek = false;
    };
    QHash<QString, RosterEntry> roster_;
    std::map<QString, PlayerWeek> players_; // by gsis id, in order
    std::array<TeamTotals, NflTeamCount> teams_{};

    std::map<QString, int> ids_; // gsis id -> identifier
    int nextId_ = 1;
    int newIds_ = 0;
    int coLines_ = 0, cdLines_ = 0, csLines_ = 0, ctLines_ = 0;
};

// Creates the entry on first mention and fills name, position and team from the rosters when they
// know the gsis id; fields still empty are filled later from the statistics export. Because
// players_ is a std::map, references returned here stay valid while other players are added.
PlayerWeek& Converter::Player(const QString& gsisId) {
    auto it = players_.find(gsisId);
    if (it != players_.end()) {
        return it->second;
    }
    PlayerWeek& p = players_[gsisId];
    const auto r = roster_.constFind(gsisId);
    if (r != roster_.constEnd()) {
        p.Name = r->Name;
        p.Position = PositionOf(r->Position);
        p.Team = r->Team;
    }
    return p;
}

// Reads one export: `columns` are looked up in its header (a missing one
// ends the reading with its message), then every row goes to `row`.
bool ReadExport(const QString& path, const QString& kind, Columns& c,
                std::initializer_list<const char*> required,
                std::initializer_list<const char*> optional,
                const std::function<bool(const std::vector<std::string>&)>& row, QString& message) {
    // The row callback stops calling `row` as soon as a message is set. A missing column found by
    // the header callback, or an earlier failing row, therefore ends all further row processing.
    QString error;
    const auto header = ReadCsvFile(
        path, OpenStatsFileLimit,
        [&](const std::vector<std::string>& r) { return message.isEmpty() && row(r); }, &error,
        [&](const CsvHeader& h) {
            c.FindOptional(h, optional);
            return c.Find(h, kind, required, message);
        });
    if (!header) {
        message = QStringLiteral("The %1 file cannot be read (%2); nothing was written.")
                      .arg(kind, error);
        return false;
    }
    // Returns false too when the file was read but the header lacked a column or a row set a
    // message.
    return message.isEmpty();
}

// For each gsis id the last row read wins. The exception is a row of the selected week: once one
// is taken, only another row of that week can replace it. That lets a multi-week roster export
// still yield the week's own team. Without a week column, every row is treated as another week.
bool Converter::ReadRosters() {
    Columns c;
    return ReadExport(
        sources_.Rosters, QStringLiteral("rosters"), c,
        {"gsis_id", "last_name", "first_name", "position", "team"}, {"week"},
        [&](const std::vector<std::string>& row) {
            const QString id = Text(row, c["gsis_id"]);
            if (id.isEmpty()) {
                return true;
            }
            const bool thisWeek = c["week"] >= 0 && Int(row, c["week"]) == sources_.Week;
            RosterEntry& e = roster_[id];
            if (e.ThisWeek && !thisWeek) {
                return true; // a weekly roster's row of this week stands
            }
            // An unknown team code stops all reading. An empty one leaves the player without a
            // team, which keeps them out of every output file unless the statistics export
            // supplies a team.
            const int team = Team(Text(row, c["team"]), "rosters");
            if (team == kUnknownTeam) {
                return false;
            }
            e = {LastFirst(Text(row, c["last_name"]), Text(row, c["first_name"])),
                 Text(row, c["position"]), team < 0 ? QString() : NflTeamCode(team), thisWeek};
            return true;
        },
        message_);
}

// Runs after the play-by-play, whose first row of the week sets season_. Rows of other weeks, or
// of another season when the export has a season column, are skipped. Counts are assigned, not
// added, so a second row for the same player and week replaces the first.
bool Converter::ReadPlayerStats() {
    Columns c;
    return ReadExport(
        sources_.PlayerStats, QStringLiteral("player statistics"), c,
        {"player_id", "week", "completions", "attempts", "passing_yards",
         "passing_interceptions|interceptions", "carries", "rushing_yards", "receptions",
         "receiving_yards", "sack_fumbles_lost", "rushing_fumbles_lost", "receiving_fumbles_lost"},
        {"season", "season_type", "team|recent_team", "position", "player_display_name",
         "def_tackles_solo", "def_tackle_assists", "def_sacks", "def_pass_defended",
         "def_interceptions", "def_safeties", "fumble_recovery_opp"},
        [&](const std::vector<std::string>& row) {
            if (Int(row, c["week"]) != sources_.Week ||
                (c["season"] >= 0 && Text(row, c["season"]) != season_)) {
                return true;
            }
            const QString id = Text(row, c["player_id"]);
            if (id.isEmpty()) {
                return true;
            }
            PlayerWeek& p = Player(id);
            // The rosters take precedence: team, position and name come from this export only when
            // the rosters left them empty.
            if (p.Team.isEmpty() && c["team|recent_team"] >= 0) {
                const int team = Team(Text(row, c["team|recent_team"]), "player statistics");
                if (team == kUnknownTeam) {
                    return false;
                }
                p.Team = team < 0 ? QString() : NflTeamCode(team);
            }
            if (p.Position.isEmpty()) {
                p.Position = PositionOf(Text(row, c["position"]));
            }
            if (p.Name.isEmpty()) {
                // "First Last" when the rosters do not know the player.
                const QString full = Text(row, c["player_display_name"]);
                // Splits at the first blank, so "Joe Van Smith" becomes "Van Smith,Joe"; a name
                // without a blank is used unchanged.
                const int space = int(full.indexOf(u' '));
                p.Name = space > 0 ? LastFirst(full.mid(space + 1), full.left(space)) : full;
            }
            p.Completions = Int(row, c["completions"]);
            p.Attempts = Int(row, c["attempts"]);
            p.PassYards = Int(row, c["passing_yards"]);
            p.Interceptions = Int(row, c["passing_interceptions|interceptions"]);
            p.Rushes = Int(row, c["carries"]);
            p.RushYards = Int(row, c["rushing_yards"]);
            p.Receptions = Int(row, c["receptions"]);
            p.ReceivingYards = Int(row, c["receiving_yards"]);
            // The three kinds of lost fumble are added together: one sack fumble and one rushing
            // fumble give 2.
            p.FumblesLost = Int(row, c["sack_fumbles_lost"]) + Int(row, c["rushing_fumbles_lost"]) +
                            Int(row, c["receiving_fumbles_lost"]);
            // Defensive counts are read only when the export has a solo-tackle column; any other
            // defensive column that is missing reads as 0.
            if (c["def_tackles_solo"] >= 0) {
                p.DefensiveStats = true;
                p.Tackles = Int(row, c["def_tackles_solo"]);
                p.Assists = Int(row, c["def_tackle_assists"]);
                p.SackTenths = Tenths(row, c["def_sacks"]);
                p.PassesDefended = Int(row, c["def_pass_defended"]);
                p.DefInterceptions = Int(row, c["def_interceptions"]);
                p.DefSafeties = Int(row, c["def_safeties"]);
                p.FumbleRecoveries = Int(row, c["fumble_recovery_opp"]);
            }
            return true;
        },
        message_);
}

// Each play row of the selected week updates both teams of its game and credits scoring plays to
// players through Player(), which creates entries the statistics export fills in later. The first
// row of the week fixes season_, and rows of another season with the same week number are skipped.
// Reading fails if no row of the week is found.
bool Converter::ReadPlayByPlay() {
    Columns c;
    bool anyPlay = false;
    const bool ok = ReadExport(
        sources_.PlayByPlay, QStringLiteral("play-by-play"), c,
        {"season",
         "week",
         "game_id",
         "home_team",
         "away_team",
         "total_home_score",
         "total_away_score",
         "posteam",
         "defteam",
         "play_type",
         "yards_gained",
         "touchdown",
         "pass_touchdown",
         "rush_touchdown",
         "return_touchdown",
         "td_team",
         "td_player_id",
         "passer_player_id",
         "rusher_player_id",
         "receiver_player_id",
         "kicker_player_id",
         "field_goal_result",
         "kick_distance",
         "extra_point_result",
         "two_point_conv_result",
         "interception",
         "fumble_lost",
         "sack",
         "safety",
         "punt_blocked",
         "return_yards",
         "kickoff_returner_player_id",
         "punt_returner_player_id"},
        {},
        [&](const std::vector<std::string>& row) {
            if (Int(row, c["week"]) != sources_.Week) {
                return true;
            }
            const QString season = Text(row, c["season"]);
            if (season_.isEmpty()) {
                season_ = season;
            } else if (season != season_) {
                return true; // another season's week of the same number
            }
            anyPlay = true;
            const int home = Team(Text(row, c["home_team"]), "play-by-play");
            const int away = Team(Text(row, c["away_team"]), "play-by-play");
            if (home == kUnknownTeam || away == kUnknownTeam) {
                return false;
            }
            if (home < 0 || away < 0) {
                return true;
            }
            TeamTotals& h = teams_[home];
            TeamTotals& a = teams_[away];
            h.Played = a.Played = true;
            h.Opponent = away;
            a.Opponent = home;
            // Rows carry the running score, so the largest value seen becomes the game's final
            // points.
            h.Points = std::max(h.Points, Int(row, c["total_home_score"]));
            a.Points = std::max(a.Points, Int(row, c["total_away_score"]));

            const QString type = Text(row, c["play_type"]);
            if (type.isEmpty() || type == u"no_play") {
                return true;
            }
            const int offense = Team(Text(row, c["posteam"]), "play-by-play");
            const int defense = Team(Text(row, c["defteam"]), "play-by-play");
            if (offense == kUnknownTeam || defense == kUnknownTeam) {
                return false;
            }
            if (offense < 0 || defense < 0) {
                return true; // a timeout or the end of a quarter
            }
            TeamTotals& o = teams_[offense];
            TeamTotals& d = teams_[defense];
            const auto id = [&](const char* column) { return Text(row, c[column]); };
            const int yards = Int(row, c["yards_gained"]);
            const QString twoPoint = id("two_point_conv_result");

            // A two-point try is credited only when it succeeds: one XT to the passer and one XC
            // to the receiver, or one XR to the rusher. Either way the row adds no yards and no
            // defensive totals.
            if (!twoPoint.isEmpty()) {
                if (twoPoint == u"success") {
                    if (type == u"pass") {
                        if (!id("passer_player_id").isEmpty()) {
                            Player(id("passer_player_id")).Plays << CountPlay("XT", 1);
                        }
                        if (!id("receiver_player_id").isEmpty()) {
                            Player(id("receiver_player_id")).Plays << CountPlay("XC", 1);
                        }
                    } else if (type == u"run" && !id("rusher_player_id").isEmpty()) {
                        Player(id("rusher_player_id")).Plays << CountPlay("XR", 1);
                    }
                }
                return true;
            }

            // Only pass, run and qb_kneel plays add to a team's own yards; punts, kicks and other
            // types add none.
            if (type == u"pass") {
                o.PassYards += yards;
            } else if (type == u"run" || type == u"qb_kneel") {
                o.RushYards += yards;
            }
            // Sacks, interceptions, lost fumbles and safeties are credited to the play's defense;
            // a fumble lost by the offense counts as a recovery for the defense.
            d.Sacks += Int(row, c["sack"]);
            d.Interceptions += Int(row, c["interception"]);
            d.FumblesRecovered += Int(row, c["fumble_lost"]);
            d.Safeties += Int(row, c["safety"]);
            // The export names the receiving team as the one with the ball
            // on a kickoff, and the punting team on a punt: each return is
            // counted for the side that made it.
            const int returned = Int(row, c["return_yards"]);
            if (type == u"kickoff") {
                o.ReturnYards += returned;
                if (!id("kickoff_returner_player_id").isEmpty()) {
                    Player(id("kickoff_returner_player_id")).KickoffReturnYards += returned;
                }
            } else if (type == u"punt") {
                d.ReturnYards += returned;
                if (!id("punt_returner_player_id").isEmpty()) {
                    Player(id("punt_returner_player_id")).PuntReturnYards += returned;
                }
            }
            const bool puntBlocked = Flag(row, c["punt_blocked"]);
            const QString fieldGoal = id("field_goal_result");
            const QString extraPoint = id("extra_point_result");
            // Blocks are credited to whichever team the row names as the defense.
            d.BlockedPunts += puntBlocked ? 1 : 0;
            d.BlockedFieldGoals += fieldGoal == u"blocked" ? 1 : 0;
            d.BlockedExtraPoints += extraPoint == u"blocked" ? 1 : 0;

            const QString kicker = id("kicker_player_id");
            // Every field goal attempt becomes a play of its distance: G when made and U
            // otherwise, including a block. A made 47-yard kick gives "G047".
            if (type == u"field_goal" && !kicker.isEmpty()) {
                const int distance = Int(row, c["kick_distance"]);
                Player(kicker).Plays << Play(fieldGoal == u"made" ? u'G' : u'U', distance);
            }
            if (type == u"extra_point" && !kicker.isEmpty()) {
                PlayerWeek& k = Player(kicker);
                (extraPoint == u"good" ? k.ExtraPoints : k.MissedExtraPoints) += 1;
            }

            if (!Flag(row, c["touchdown"])) {
                return true;
            }
            // Passing and rushing touchdowns go only to players, with the play's gain: T to the
            // passer, C to the receiver and R to the rusher.
            if (Flag(row, c["pass_touchdown"])) {
                if (!id("passer_player_id").isEmpty()) {
                    Player(id("passer_player_id")).Plays << Play(u'T', yards);
                }
                if (!id("receiver_player_id").isEmpty()) {
                    Player(id("receiver_player_id")).Plays << Play(u'C', yards);
                }
                return true;
            }
            if (Flag(row, c["rush_touchdown"])) {
                if (!id("rusher_player_id").isEmpty()) {
                    Player(id("rusher_player_id")).Plays << Play(u'R', yards);
                }
                return true;
            }
            const QString tdTeamCode = id("td_team");
            if (tdTeamCode.isEmpty()) {
                return true;
            }
            const int scorer = Team(tdTeamCode, "play-by-play");
            if (scorer == kUnknownTeam) {
                return false;
            }
            // Returns and recoveries: what kind of score it was decides who
            // it counts for.
            QChar code;
            if (type == u"kickoff") {
                code = scorer == offense ? u'K' : u'F';
            } else if (type == u"punt") {
                code = puntBlocked ? u'B' : (scorer == defense ? u'P' : u'F');
            } else if (type == u"field_goal") {
                code = fieldGoal == u"blocked" ? u'B' : u'K';
            } else if (scorer == defense) {
                code = Flag(row, c["interception"]) ? u'I' : u'F';
            } else {
                return true; // the offense recovering its own fumble: no return score
            }
            // The return yards give the distance when positive; otherwise the play's gain is used,
            // with a loss counted as 0. A 95-yard kickoff return gives "K095".
            const int distance = returned > 0 ? returned : std::max(yards, 0);
            // The score is listed for the team and, when a scorer is named, for that player too.
            teams_[scorer].Plays << Play(code, distance);
            if (!id("td_player_id").isEmpty()) {
                Player(id("td_player_id")).Plays << Play(code, distance);
            }
            return true;
        },
        message_);
    if (ok && !anyPlay) {
        return Fail(QStringLiteral("The play-by-play file has no plays of week %1; nothing was "
                                   "written.")
                        .arg(sources_.Week));
    }
    return ok;
}

// New identifiers start above the highest of the player file's numeric ids and this file's
// entries. For example, taken ids up to 120 and a file reaching 305 make the next new identifier
// 306. A missing file is allowed, but a row with an empty gsis id, a non-numeric or out-of-range
// identifier, or a repeated gsis id fails the whole conversion.
bool Converter::ReadIdentifiers(const QString& idFile) {
    int highest = 0;
    for (const int id : taken_) {
        highest = std::max(highest, id);
    }
    if (QFile::exists(idFile)) {
        Columns c;
        QString damaged;
        const bool ok = ReadExport(
            idFile, QStringLiteral("identifier"), c, {"gsis_id", "player_id"}, {},
            [&](const std::vector<std::string>& row) {
                const QString gsis = Text(row, c["gsis_id"]);
                const QString text = Text(row, c["player_id"]);
                bool numeric = false;
                const int id = text.toInt(&numeric);
                if (gsis.isEmpty() || !numeric || id < 1 || id > kMaxIdentifier ||
                    ids_.count(gsis) != 0) {
                    // The message names the offending gsis id, or the identifier text when the
                    // gsis id is empty.
                    damaged = gsis.isEmpty() ? text : gsis;
                    return false;
                }
                ids_[gsis] = id;
                highest = std::max(highest, id);
                return true;
            },
            message_);
        if (!damaged.isEmpty()) {
            return Fail(QStringLiteral("The identifier file %1 is damaged at \"%2\"; nothing was "
                                       "written.")
                            .arg(QDir::toNativeSeparators(idFile), damaged));
        }
        if (!ok) {
            return false;
        }
    }
    nextId_ = highest + 1;
    return true;
}

// A gsis id seen for the first time takes the next number and is counted in newIds_, while a known
// id keeps its number. The result is zero-padded to five digits: 42 gives "00042".
QString Converter::IdentifierOf(const QString& gsisId) {
    auto it = ids_.find(gsisId);
    if (it == ids_.end()) {
        it = ids_.emplace(gsisId, nextId_++).first;
        ++newIds_;
    }
    return QStringLiteral("%1").arg(it->second, 5, 10, QChar(u'0'));
}

QByteArray Converter::IdFileBytes() const {
    QString text = QStringLiteral("gsis_id,player_id\r\n");
    // ids_ is a std::map, so the rewritten file lists old and new gsis ids together in sorted
    // order beneath its header line.
    for (const auto& [gsis, id] : ids_) {
        text +=
            gsis + u',' + QStringLiteral("%1").arg(id, 5, 10, QChar(u'0')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool HasOffense(const PlayerWeek& p) {
    // A record gets an offensive line for any nonzero count or any play at all.
    return p.Attempts || p.Completions || p.PassYards || p.Interceptions || p.Rushes ||
           p.RushYards || p.Receptions || p.ReceivingYards || p.FumblesLost || p.ExtraPoints ||
           p.MissedExtraPoints || !p.Plays.isEmpty();
}
bool HasDefense(const PlayerWeek& p) {
    // Any play, even one PlaysFor later drops, gives a defender a line.
    return p.Tackles || p.Assists || p.SackTenths || p.PassesDefended || p.DefInterceptions ||
           p.FumbleRecoveries || p.DefSafeties || !p.Plays.isEmpty();
}
bool HasReturns(const PlayerWeek& p) {
    return p.KickoffReturnYards || p.PuntReturnYards;
}

// The plays a record of the side can hold, in the order they were made.
QStringList PlaysFor(const PlayerWeek& p, Side side, int room) {
    // Plays are filtered by their first letter, up to `room` entries. A defender's I, F, P, K and
    // B plays are kept while R, C, T, G, U and X plays are dropped; XT and XR pass the offensive
    // filter through their X.
    const QString kinds =
        side == Side::Defense ? QStringLiteral("IFPKB") : QStringLiteral("RCTGUXPKB");
    QStringList kept;
    for (const QString& play : p.Plays) {
        if (kinds.contains(play[0]) && kept.size() < room) {
            kept << play;
        }
    }
    return kept;
}

QByteArray Encode(const QStringList& lines) {
    // Lines are joined with CRLF and one more is added, so the last line ends like the others.
    return EncodeCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray Converter::CoFile() {
    QStringList lines{QStringLiteral(";Open play-by-play statistics, season %1, week %2")
                          .arg(season_, TwoDigitWeek(sources_.Week))};
    coLines_ = 0;
    // One line per offensive player who has a team and any offensive statistic, in gsis order;
    // identifiers were already fixed by Run, so IdentifierOf only looks them up.
    for (const auto& [gsis, p] : players_) {
        if (SideOf(p.Position) != Side::Offense || p.Team.isEmpty() || !HasOffense(p)) {
            continue;
        }
        // A kicker's extra points become one more play when imported.
        const bool kicker = p.Position == u"K ";
        // Two slots are held back for a kicker: one for the missed-extra-point entry below and one
        // for the extra-point play made at import, so the total stays within ten.
        QStringList plays = PlaysFor(p, Side::Offense, kicker ? kPlaySlots - 2 : kPlaySlots);
        if (kicker && p.MissedExtraPoints > 0) {
            // Y0 followed by the count, so two misses give "Y002".
            plays << CountPlay("Y0", p.MissedExtraPoints);
        }
        Line line(200);
        line.Put(1, 20, p.Name)
            .Put(27, 31, IdentifierOf(gsis))
            .Put(33, 35, p.Team)
            .Put(42, 43, p.Position)
            .Num(53, 55, p.Completions)
            .Num(57, 59, p.Attempts)
            .Num(61, 63, p.PassYards)
            .Num(65, 66, p.Interceptions)
            .Num(82, 84, p.Rushes)
            .Num(86, 88, p.RushYards)
            .Num(100, 102, p.Receptions)
            .Num(104, 106, p.ReceivingYards)
            .Num(114, 116, kicker ? p.ExtraPoints : 0)
            .Num(152, 153, p.FumblesLost)
            .Plays(155, plays);
        lines << line.Text();
        ++coLines_;
    }
    return Encode(lines);
}

QString SpecialTeamsKey(int team) {
    // Derived from the table index plus one: index 0 gives "S101" and index 12 gives "S113".
    return QStringLiteral("S1%1").arg(team + 1, 2, 10, QChar(u'0'));
}

QByteArray Converter::CtFile() {
    QStringList lines{QStringLiteral(";Open play-by-play team statistics, season %1, week %2")
                          .arg(season_, TwoDigitWeek(sources_.Week)),
                      QStringLiteral(";Team  key  opponent key, points, yards allowed, defense")};
    ctLines_ = 0;
    // The first section has one line per team that played against a known opponent. Each line
    // pairs the team's own defensive counts with the opponent's points and pass and rush yards,
    // which serve as points and yards allowed.
    for (int i = 0; i < NflTeamCount; ++i) {
        const TeamTotals& t = teams_[i];
        if (!t.Played || t.Opponent < 0) {
            continue;
        }
        const TeamTotals& opp = teams_[t.Opponent];
        Line line(320);
        line.Put(17, 19, NflTeamCode(i))
            .Put(21, 24, SpecialTeamsKey(i))
            .Put(46, 49, SpecialTeamsKey(t.Opponent))
            .Num(52, 53, t.Points)
            .Num(56, 57, opp.Points)
            .Num(63, 65, 1)
            .Num(75, 77, opp.PassYards)
            .Num(82, 84, t.Sacks)
            .Num(97, 99, opp.RushYards)
            .Num(112, 114, t.Interceptions)
            .Num(125, 126, t.FumblesRecovered)
            .Num(135, 137, t.Safeties)
            .Num(203, 205, 0)
            .Num(242, 244, t.PassYards)
            .Num(261, 263, t.RushYards)
            .Plays(276, t.Plays);
        lines << line.Text();
        ++ctLines_;
    }
    lines << QStringLiteral(";Team  key  special teams: return yards, blocked punts, field goals, "
                            "extra points");
    // The second section covers every team that played, even one whose opponent was never set,
    // with its return yards and blocks.
    for (int i = 0; i < NflTeamCount; ++i) {
        const TeamTotals& t = teams_[i];
        if (!t.Played) {
            continue;
        }
        Line line(80);
        line.Put(17, 19, NflTeamCode(i))
            .Put(21, 24, SpecialTeamsKey(i))
            .Num(52, 54, t.ReturnYards)
            .Num(56, 57, t.BlockedPunts)
            .Num(59, 60, t.BlockedFieldGoals)
            .Num(62, 63, t.BlockedExtraPoints);
        lines << line.Text();
    }
    return Encode(lines);
}

QByteArray Converter::CdFile() {
    QStringList lines{QStringLiteral(";Open play-by-play defensive players, season %1, week %2")
                          .arg(season_, TwoDigitWeek(sources_.Week))};
    cdLines_ = 0;
    // One line per defender who has a team and any defensive statistic or play, in gsis order.
    for (const auto& [gsis, p] : players_) {
        if (SideOf(p.Position) != Side::Defense || p.Team.isEmpty() || !HasDefense(p)) {
            continue;
        }
        Line line(150);
        line.Put(1, 20, p.Name)
            .Put(27, 31, IdentifierOf(gsis))
            .Put(33, 35, p.Team)
            .Put(42, 43, p.Position)
            .Put(49, 49, QStringLiteral("1"))
            .Num(53, 55, p.Tackles)
            .Num(57, 59, p.Assists)
            .Put(61, 64, QString::number(p.SackTenths / 10.0, 'f', 1).rightJustified(4, u' '))
            .Num(75, 76, p.PassesDefended)
            .Num(81, 82, p.DefInterceptions)
            .Num(94, 95, p.FumbleRecoveries)
            .Num(105, 106, p.DefSafeties)
            .Plays(108, PlaysFor(p, Side::Defense, kPlaySlots));
        lines << line.Text();
        ++cdLines_;
    }
    return Encode(lines);
}

QByteArray Converter::CsFile() {
    QStringList lines{
        QStringLiteral(";Open play-by-play kickoff and punt returns, season %1, week %2")
            .arg(season_, TwoDigitWeek(sources_.Week))};
    csLines_ = 0;
    // Players of either side with kickoff or punt return yards, in gsis order.
    for (const auto& [gsis, p] : players_) {
        if (SideOf(p.Position) == Side::None || p.Team.isEmpty() || !HasReturns(p)) {
            continue;
        }
        Line line(160);
        line.Put(1, 20, p.Name)
            .Put(27, 31, IdentifierOf(gsis))
            .Put(33, 35, p.Team)
            .Put(42, 43, p.Position)
            .Num(56, 58, p.KickoffReturnYards)
            .Num(69, 71, p.PuntReturnYards);
        lines << line.Text();
        ++csLines_;
    }
    return Encode(lines);
}

bool Converter::Run(OpenStatsResult& result, const QString& outFolder, const QString& idFile) {
    if (sources_.Week < 1 || sources_.Week > NflMaxWeek) {
        return Fail(QStringLiteral("The week must be from 1 to %1.").arg(NflMaxWeek));
    }
    // The order is needed: rosters come first so Player() can fill names and teams, and the
    // play-by-play precedes the statistics because it sets season_, which the statistics rows are
    // filtered on.
    if (!ReadRosters() || !ReadPlayByPlay() || !ReadPlayerStats() || !ReadIdentifiers(idFile)) {
        return false;
    }
    // The season must be four digits because the output names use its last two: 2023 and week 7
    // give 23WK07CO.TXT and the like.
    if (season_.size() != 4 ||
        !std::all_of(season_.begin(), season_.end(), [](QChar ch) { return ch.isDigit(); })) {
        return Fail(QStringLiteral("The play-by-play file names no season (\"%1\"); nothing was "
                                   "written.")
                        .arg(season_));
    }
    // New identifiers in the order of the data's own, so that the same
    // inputs always give the same numbers.
    for (const auto& [gsis, p] : players_) {
        const Side side = SideOf(p.Position);
        // Uses the same tests as the four output files, so only players who get a line receive a
        // new identifier.
        if (!p.Team.isEmpty() &&
            ((side == Side::Offense && HasOffense(p)) || (side == Side::Defense && HasDefense(p)) ||
             (side != Side::None && HasReturns(p)))) {
            IdentifierOf(gsis);
        }
    }
    const QByteArray co = CoFile();
    const QByteArray ct = CtFile();
    const QByteArray cd = CdFile();
    const QByteArray cs = CsFile();
    // nextId_ - 1 is the highest number handed out; it is checked after every assignment and
    // before anything is written.
    if (nextId_ - 1 > kMaxIdentifier) {
        return Fail(QStringLiteral("No player identifiers are left (the highest is %1); nothing "
                                   "was written.")
                        .arg(kMaxIdentifier));
    }
    if (!QDir().mkpath(outFolder)) {
        return Fail(QStringLiteral("The folder %1 cannot be made; nothing was written.")
                        .arg(QDir::toNativeSeparators(outFolder)));
    }
    QString error;
    // The identifier file is saved only when new numbers were given, and before the outputs, so
    // every number an output uses is already recorded.
    if (newIds_ > 0 && !SaveFileAtomically(idFile, IdFileBytes(), &error)) {
        return Fail(error);
    }
    const QString stem =
        outFolder + u'/' + season_.right(2) + QStringLiteral("WK") + TwoDigitWeek(sources_.Week);
    const std::pair<QString, const QByteArray*> files[] = {
        {stem + QStringLiteral("CO.TXT"), &co},
        {stem + QStringLiteral("CT.TXT"), &ct},
        {stem + QStringLiteral("CD.TXT"), &cd},
        {stem + QStringLiteral("CS.TXT"), &cs},
    };
    QStringList written;
    for (const auto& [path, bytes] : files) {
        // When one save fails, the files already written in this run are removed before the error
        // is reported.
        if (!SaveFileAtomically(path, *bytes, &error)) {
            for (const QString& done : written) {
                QFile::remove(done);
            }
            return Fail(error);
        }
        written << path;
    }
    // The output paths, season and line counts are set only after all four files are saved.
    result.Files = {files[0].first, files[1].first, files[2].first, files[3].first, sources_.Week};
    result.Season = season_;
    result.OffenseLines = coLines_;
    result.TeamLines = ctLines_;
    result.DefenseLines = cdLines_;
    result.ReturnLines = csLines_;
    result.NewIdentifiers = newIds_;
    return true;
}

} // namespace

// Only ids that read wholly as positive numbers after trimming are taken: " 00123" gives 123,
// while a code containing letters is skipped.
QSet<int> NumericPlayerIds(const PlayerFile& players) {
    QSet<int> ids;
    for (const PlayerIndexEntry& entry : players.PlayerIndex()) {
        bool numeric = false;
        const int id = entry.PlayerId.trimmed().toInt(&numeric);
        if (numeric && id > 0) {
            ids.insert(id);
        }
    }
    return ids;
}

QString OpenStatsSummary(const OpenStatsResult& result) {
    // Each file is named by the part after its last '/', followed by that file's line count.
    const auto name = [](const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); };
    return QStringLiteral("%1: %2 players, %3: %4 teams, %5: %6 defensive players, %7: %8 "
                          "returners")
        .arg(name(result.Files.Co))
        .arg(result.OffenseLines)
        .arg(name(result.Files.Ct))
        .arg(result.TeamLines)
        .arg(name(result.Files.Cd))
        .arg(result.DefenseLines)
        .arg(name(result.Files.Cs))
        .arg(result.ReturnLines);
}

OpenStatsResult ConvertOpenStats(const OpenStatsSources& sources, const QString& outFolder,
                                 const QString& idFile, const QSet<int>& takenIds) {
    OpenStatsResult result;
    Converter converter(sources, takenIds);
    // The converter's message is copied only on failure; on success Run has filled in the files
    // and counts.
    result.Ok = converter.Run(result, outFolder, idFile);
    if (!result.Ok) {
        result.Message = converter.Message();
    }
    return result;
}

} // namespace kvl
