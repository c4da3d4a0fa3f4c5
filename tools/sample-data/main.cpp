// kvl-sample-data: writes invented master rosters (PLAYERS.NFL, DEFENSE.NFL)
// and a season of weekly statistics files (yyWKwwCO/CT/CD/CS.TXT) that agree
// with one another and with the built-in NFL schedule. The same seed always
// gives the same bytes. Every name is made up from syllables.

#include "nfl/nfl_tables.h"
#include "platform/text_codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace {

using kvl::PadRight;

// A small generator with a fixed algorithm, so the output does not depend on
// the standard library's distributions.
class Rng {
public:
    // Each seed is spread over the 64-bit state by a fixed multiply and add, so the same seed
    // always yields the same sequence and nearby seeds start far apart.
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    // One xorshift step on the 64-bit state with shifts 13, 7 and 17, returning bits 16 to 47 of
    // the new state.
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ >> 16);
    }
    // 0 .. n-1
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // Inclusive at both ends: Between(24, 45) is 24 + Below(22), giving 24 through 45.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // True for percent of the 100 values Below(100) can return, so Chance(20) is true when the
    // draw is 0 to 19.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    // Advanced by every draw, so adding or reordering a draw anywhere changes every later value
    // and all the output bytes for a seed.
    uint64_t state_;
};

// The longest possible name is a 5-letter last start, "ington", the comma, a 4-letter first start
// and a 4-letter first end: exactly 20 characters.
const char* const kFirstStarts[] = {"Ja",  "Bre", "Ty",  "Mar", "Dar", "Kel", "Quin", "Ro",  "Za",
                                    "Tre", "Lo",  "Cor", "De",  "Jo",  "Ka",  "Vel",  "Bro", "Ori"};
const char* const kFirstEnds[] = {"ven", "lon",  "ric", "dell", "mar", "vin", "to",
                                  "sen", "rick", "lan", "dan",  "vis", "nox", "ell"};
const char* const kLastStarts[] = {"Brum", "Quor",  "Vant",  "Hollo", "Dray", "Fenn", "Gorr",
                                   "Marl", "Trask", "Wend",  "Yarb",  "Zell", "Orv",  "Pelt",
                                   "Runn", "Stov",  "Thorn", "Ulm",   "Kest", "Lom"};
const char* const kLastEnds[] = {"ick",  "ley", "aker", "wood", "stone", "ington", "er",
                                 "ford", "ham", "ett",  "ows",  "ridge", "by",     "ling"};

// N is taken from the array's type, so a syllable list can grow without changing any count.
template <size_t N>
const char* Pick(Rng& rng, const char* const (&list)[N]) {
    return list[rng.Below(static_cast<int>(N))];
}

// Pointers to these are taken from players_ after MakeRosters and kept for a whole week, so
// players_ must not grow once writing starts.
struct Player {
    QString Name; // "Last,First", at most 20 characters
    int Number = 0;
    int Team = 0;     // index into the team table; 32 = free agent
    QString Position; // as the service writes it: QB, RB, FB, WR, TE, PK, P, OT...
    int Depth = 0;    // 0 = starter
};

// A fixed-column text record built up by writing fields at 1-based columns in any order.
struct Line {
    QString Text;
    // Widens the text to reach the field's last column, then overwrites those characters, so
    // Put(27, "10001") on empty text yields 31 characters ending in the number.
    void Put(int column, const QString& value) {
        const int at = column - 1;
        if (Text.size() < at + value.size()) {
            Text = PadRight(Text, at + value.size());
        }
        Text.replace(at, value.size(), value);
    }
    // A number right-aligned in the columns from..to.
    void Num(int from, int to, int value) {
        // The field width is to - from + 1, e.g. Num(53, 55, 7) writes the 7 right-aligned in
        // three columns.
        Put(from, kvl::PadLeft(QString::number(value), to - from + 1));
    }
};

// Every play made by Play is four characters, so ten plays fill the 40 columns exactly; any after
// the tenth are dropped.
QString Plays(const QStringList& plays) {
    return PadRight(plays.mid(0, 10).join(QString()), 40);
}

QString Play(char code, int yards) {
    // A code letter and the yards as three zero-padded digits: Play('T', 7) gives "T007".
    return QString(QLatin1Char(code)) + QStringLiteral("%1").arg(yards, 3, 10, QLatin1Char('0'));
}

// Builds the invented rosters once and then writes both master files and every week's statistics,
// drawing all values from one generator in a fixed order.
class Season {
public:
    // Holds the seed's generator, the output folder, every player, every name used so far and the
    // last save error.
    Season(uint32_t seed, QString folder) : rng_(seed), folder_(std::move(folder)) {}
    bool Write(QString* error);

private:
    void MakeRosters();
    QString MakeName();
    bool WriteMaster(const QString& name, const std::vector<const Player*>& players);
    bool WriteWeek(int week);
    bool Save(const QString& name, const QStringList& lines);
    std::vector<const Player*> OfTeam(int team, const QString& position) const;

    Rng rng_;
    QString folder_;
    std::vector<Player> players_;
    std::set<QString> names_;
    QString error_;
};

// Draws syllables until the name is unused; since no combination exceeds 20 characters, only a
// repeated name causes another draw.
QString Season::MakeName() {
    while (true) {
        QString name = QString::fromLatin1(Pick(rng_, kLastStarts)) + Pick(rng_, kLastEnds) + u',' +
                       Pick(rng_, kFirstStarts) + Pick(rng_, kFirstEnds);
        // insert reports false for a name already in names_, which keeps every player's name
        // unique across the whole season.
        if (name.size() <= 20 && names_.insert(name).second) {
            return name;
        }
    }
}

// Each team gets 27 offensive and 23 defensive players in the table's order, and WriteWeek depends
// on that order and those counts when it indexes receivers, rushers and defenders.
void Season::MakeRosters() {
    struct Slot {
        const char* Position;
        int Count;
    };
    // "P " and "S " carry a trailing space so they match the two-character position field and the
    // codes IsDefensive checks.
    const Slot offense[] = {{"QB", 3}, {"RB", 4}, {"FB", 1}, {"WR", 6}, {"TE", 3},
                            {"PK", 1}, {"P ", 1}, {"OT", 3}, {"OG", 3}, {"OC", 2}};
    const Slot defense[] = {{"DE", 4}, {"DT", 3}, {"NT", 1}, {"LB", 6}, {"CB", 5}, {"S ", 4}};
    // Offensive numbers start at 10001 and defensive at 40001, each series running on across all
    // teams.
    int offenseNumber = 10001;
    int defenseNumber = 40001;
    for (int team = 0; team < kvl::NflTeamCount; ++team) {
        for (const Slot& slot : offense) {
            for (int depth = 0; depth < slot.Count; ++depth) {
                // Depth counts up within a position, so the first player pushed for a position is
                // its depth-0 starter.
                players_.push_back({MakeName(), offenseNumber++, team, slot.Position, depth});
            }
        }
        for (const Slot& slot : defense) {
            for (int depth = 0; depth < slot.Count; ++depth) {
                players_.push_back({MakeName(), defenseNumber++, team, slot.Position, depth});
            }
        }
    }
    // A few free agents, who never play.
    for (const char* position : {"QB", "RB", "WR", "TE", "LB", "CB"}) {
        // LB and CB free agents take defensive numbers and, through IsDefensive, go into
        // DEFENSE.NFL.
        const bool defensive = QString(position) == "LB" || QString(position) == "CB";
        players_.push_back({MakeName(), defensive ? defenseNumber++ : offenseNumber++,
                            kvl::FreeAgentIndex, position, 9});
    }
}

// A linear scan in players_ order, so results come in ascending depth and front() is the depth-0
// player.
std::vector<const Player*> Season::OfTeam(int team, const QString& position) const {
    std::vector<const Player*> found;
    for (const Player& p : players_) {
        if (p.Team == team && p.Position == position) {
            found.push_back(&p);
        }
    }
    return found;
}

// These six codes decide which master file a player goes to.
bool IsDefensive(const QString& position) {
    static const QStringList codes = {"DE", "DT", "NT", "LB", "CB", "S "};
    return codes.contains(position);
}

// Columns: name 1-20, number 27-31, team code from 33, position from 42, and a year from 46.
QString MasterLine(const Player& p) {
    Line line;
    line.Put(1, PadRight(p.Name, 20));
    line.Num(27, 31, p.Number);
    line.Put(33, kvl::NflTeamCode(p.Team));
    line.Put(42, PadRight(p.Position, 2));
    // The year is 1995 plus the number modulo 9, so it lies in 1995-2003; for 10001 the remainder
    // is 2, giving 1997.
    line.Put(46, QStringLiteral("%1").arg(1995 + p.Number % 9));
    return line.Text;
}

bool Season::Save(const QString& name, const QStringList& lines) {
    // Truncate replaces any file of the same name left by an earlier run.
    QFile file(QDir(folder_).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Kept in error_ so Write can hand back the reason for the first failed save.
        error_ = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    for (const QString& line : lines) {
        // Each line is encoded as Windows-1252 and ended with CR LF.
        file.write(kvl::EncodeCp1252(line) + "\r\n");
    }
    return true;
}

bool Season::WriteMaster(const QString& name, const std::vector<const Player*>& players) {
    // The player lines are wrapped between "<pre>" and "</pre>", after one comment line.
    QStringList lines = {QStringLiteral("<pre>"),
                         QStringLiteral("; Invented players for testing and demonstration")};
    for (const Player* p : players) {
        lines << MasterLine(*p);
    }
    lines << QStringLiteral("</pre>");
    return Save(name, lines);
}

// One team's side of one game.
struct TeamGame {
    int Team = 0;
    int Opponent = 0;
    int Points = 0;
    int PassYards = 0;
    int RushYards = 0;
    int Sacks = 0;         // made by this team's defense
    int Interceptions = 0; // made by this team's defense
    int FumblesRecovered = 0;
    int Safeties = 0;    // scored by this team's defense
    int ReturnYards = 0; // kickoff and punt return yards made
    int BlockedKicks = 0;
    QStringList DefensePlays;
    QStringList TeamPlays; // special-teams scores: K, P, B
    QStringList OffenseLines;
    QStringList DefenseLines;
    QStringList ReturnLines;
};

bool Season::WriteWeek(int week) {
    // The file prefix carries the two-digit week, e.g. week 3 gives "22WK03".
    const QString prefix = QStringLiteral("22WK%1").arg(week, 2, 10, QLatin1Char('0'));
    // Keyed by team index so both sides of a game can look each other up and lines come out in
    // team order.
    std::map<int, TeamGame> games;
    for (int team = 0; team < kvl::NflTeamCount; ++team) {
        const int opponent = kvl::FindNflTeam(kvl::NflOpponent(team, week));
        // A team whose opponent does not resolve to a team index has no game that week and writes
        // no lines.
        if (opponent >= 0 && opponent < kvl::NflTeamCount) {
            games[team] = TeamGame{team, opponent};
        }
    }
    // The offense of each team decides its own points; what its opponent's
    // defense allowed follows from it.
    std::map<int, int> interceptionsThrown, fumblesLost, sacksTaken;
    // Offense pass: per team, one draw decides each total, then the yards, touchdowns and kicks
    // are spread over named players.
    for (auto& [team, game] : games) {
        Rng& r = rng_;
        const std::vector<const Player*> qbs = OfTeam(team, "QB");
        const std::vector<const Player*> rbs = OfTeam(team, "RB");
        const std::vector<const Player*> fbs = OfTeam(team, "FB");
        const std::vector<const Player*> wrs = OfTeam(team, "WR");
        const std::vector<const Player*> tes = OfTeam(team, "TE");
        const Player* kicker = OfTeam(team, "PK").front();
        const Player* qb = qbs.front();
        // Needs at least four WR, one TE and one RB per team, which MakeRosters supplies.
        std::vector<const Player*> receivers = {wrs[0], wrs[1], wrs[2], tes[0], rbs[0], wrs[3]};
        std::vector<const Player*> rushers = {rbs[0], rbs[1], fbs[0], qb};

        const int rushTds = r.Below(3);
        const int passTds = r.Below(4);
        const int fieldGoals = r.Below(4);
        const int missedFieldGoals = r.Chance(20) ? 1 : 0;
        const int attempts = r.Between(24, 45);
        // Completions are a percentage of attempts rounded down: 30 attempts at 60% give 18.
        const int completions = attempts * r.Between(55, 72) / 100;
        const int thrown = r.Chance(40) ? r.Between(1, 2) : 0;
        const int lost = r.Chance(30) ? 1 : 0;
        // Stored under the opponent, because these are the opposing defense's interceptions,
        // fumble recoveries and sacks, read in the defense pass.
        interceptionsThrown[game.Opponent] = thrown;
        fumblesLost[game.Opponent] = lost;
        sacksTaken[game.Opponent] = r.Below(5);

        // std::map's operator[] creates zero-filled arrays, so every sum below starts at zero.
        std::map<const Player*, std::array<int, 6>> offense;  // att, comp, yds, int, rush, ryds
        std::map<const Player*, std::array<int, 2>> catching; // rec, yds
        std::map<const Player*, QStringList> plays;
        std::map<const Player*, int> fumbles;
        // Passing: completions spread over the receivers, yards per catch 4-25.
        int passYards = 0;
        std::vector<int> catchYards;
        for (int c = 0; c < completions; ++c) {
            const Player* receiver =
                receivers[static_cast<size_t>(r.Below(static_cast<int>(receivers.size())))];
            const int yards = r.Between(3, 25);
            catching[receiver][0] += 1;
            catching[receiver][1] += yards;
            passYards += yards;
        }
        for (int td = 0; td < passTds; ++td) {
            const Player* receiver =
                receivers[static_cast<size_t>(r.Below(static_cast<int>(receivers.size())))];
            const int yards = r.Between(1, 60);
            // A touchdown catch by a receiver with no catch yet counts as his one catch and adds
            // its yards; otherwise it is taken as one of his counted catches.
            if (catching[receiver][0] == 0) {
                catching[receiver][0] = 1;
                catching[receiver][1] += yards;
                passYards += yards;
            }
            plays[qb] << Play('T', yards);
            plays[receiver] << Play('C', yards);
        }
        offense[qb][0] = attempts;
        // Keeps completions at least the number of passing touchdowns: 0 completions with 2
        // touchdowns reports 2.
        offense[qb][1] = std::max(completions, passTds);
        offense[qb][2] = passYards;
        offense[qb][3] = thrown;
        int rushYards = 0;
        for (const Player* rusher : rushers) {
            const int carries = rusher == rbs[0] ? r.Between(10, 22)
                                : rusher == qb   ? r.Between(1, 6)
                                                 : r.Between(2, 9);
            // Yards per carry can be -1, so 5 carries may total -5 yards.
            const int yards = carries * r.Between(-1, 6);
            offense[rusher][4] = carries;
            offense[rusher][5] = yards;
            rushYards += yards;
        }
        for (int td = 0; td < rushTds; ++td) {
            // Below(3) picks from the first three rushers, so the quarterback never scores a
            // rushing touchdown.
            const Player* rusher = rushers[static_cast<size_t>(r.Below(3))];
            plays[rusher] << Play('R', r.Between(1, 45));
        }
        if (lost > 0) {
            fumbles[rbs[0]] = 1;
        }
        // Conversions: a two-point try now and then instead of the kick.
        const int touchdowns = rushTds + passTds;
        int extraPoints = 0;
        int twoPoints = 0;
        for (int td = 0; td < touchdowns; ++td) {
            // The second Chance runs only when the two-point try is not taken, so about 8% of
            // touchdowns go for two and most of the rest get a kicked point.
            if (r.Chance(8)) {
                const Player* runner = rbs[0];
                plays[runner] << QStringLiteral("XR01");
                twoPoints += 1;
            } else if (r.Chance(96)) {
                extraPoints += 1;
            }
        }
        QStringList kicks;
        for (int fg = 0; fg < fieldGoals; ++fg) {
            kicks << Play('G', r.Between(19, 55));
        }
        if (missedFieldGoals > 0) {
            kicks << Play('U', r.Between(40, 58));
        }
        // This always gives the kicker an entry in plays, so he gets a line even with no kicks.
        plays[kicker] << kicks;

        // For 2 touchdowns, 2 kicked points and 1 field goal: 12 + 2 + 3 = 17.
        game.Points = 6 * touchdowns + extraPoints + 2 * twoPoints + 3 * fieldGoals;
        game.PassYards = passYards;
        game.RushYards = rushYards;

        // Special teams: a returner, sometimes a return touchdown.
        const Player* returner = wrs[4];
        const int kickReturns = r.Between(20, 110);
        const int puntReturns = r.Between(0, 40);
        game.ReturnYards = kickReturns + puntReturns;
        if (r.Chance(4)) {
            const int yards = r.Between(60, 100);
            plays[returner] << Play('K', yards);
            game.TeamPlays << Play('K', yards);
            // The return touchdown is worth 7 and its kicked point is added to extraPoints before
            // the kicker's line is written.
            game.Points += 7;
            extraPoints += 1;
        }
        // The lambda is called at once to build one 160-column returns line.
        game.ReturnLines << [&] {
            Line line;
            line.Put(1, PadRight(returner->Name, 20));
            line.Num(27, 31, returner->Number);
            line.Put(33, kvl::NflTeamCode(team));
            line.Put(42, PadRight(returner->Position, 2));
            line.Num(56, 58, kickReturns);
            line.Num(69, 71, puntReturns);
            return PadRight(line.Text, 160);
        }();

        // Offensive lines of every player who took part.
        std::set<const Player*> involved;
        for (const auto& [p, v] : offense) {
            involved.insert(p);
        }
        for (const auto& [p, v] : catching) {
            involved.insert(p);
        }
        for (const auto& [p, v] : plays) {
            involved.insert(p);
        }
        // Walking players_ rather than the set writes the lines in roster order.
        for (const Player& p : players_) {
            if (!involved.count(&p)) {
                continue;
            }
            Line line;
            line.Put(1, PadRight(p.Name, 20));
            line.Num(27, 31, p.Number);
            line.Put(33, kvl::NflTeamCode(team));
            line.Put(42, PadRight(p.Position, 2));
            // operator[] here adds zero rows for players who only caught or only scored, so every
            // column prints 0 when unused.
            const auto& o = offense[&p];
            const auto& c = catching[&p];
            line.Num(53, 55, o[1]);
            line.Num(57, 59, o[0]);
            line.Num(61, 63, o[2]);
            line.Num(65, 66, o[3]);
            line.Num(82, 84, o[4]);
            line.Num(86, 88, o[5]);
            line.Num(100, 102, c[0]);
            line.Num(104, 106, c[1]);
            // Only the kicker's line carries the kicked extra points, including the one after a
            // return touchdown.
            line.Num(114, 116, &p == kicker ? extraPoints : 0);
            line.Num(152, 153, fumbles.count(&p) ? fumbles[&p] : 0);
            line.Put(155, Plays(plays[&p]));
            game.OffenseLines << PadRight(line.Text, 200);
        }
    }

    // Defenses: what they took from the opposing offense, and their scores.
    for (auto& [team, game] : games) {
        Rng& r = rng_;
        game.Interceptions = interceptionsThrown[team];
        game.FumblesRecovered = fumblesLost[team];
        game.Sacks = sacksTaken[team];
        std::vector<const Player*> defenders;
        // Defenders are ordered DE 0-3, DT 4-6, NT 7, LB 8-13, CB 14-18 and S 19-22, relying on
        // MakeRosters' counts.
        for (const char* position : {"DE", "DT", "NT", "LB", "CB", "S "}) {
            for (const Player* p : OfTeam(team, position)) {
                defenders.push_back(p);
            }
        }
        std::map<const Player*, std::array<int, 7>> d; // tkl, ast, sacks10, pd, int, fr, sfty
        std::map<const Player*, QStringList> plays;
        for (const Player* p : defenders) {
            // Depth 0 and 1 defenders make 1 to 9 tackles, deeper ones 0 to 3.
            d[p][0] = p->Depth < 2 ? r.Between(1, 9) : r.Between(0, 3);
            d[p][1] = r.Between(0, 4);
        }
        for (int s = 0; s < game.Sacks; ++s) {
            // Below(8) credits sacks only to defensive linemen, indices 0 to 7.
            const Player* rusher = defenders[static_cast<size_t>(r.Below(8))];
            // Sacks are kept in tenths: 5 is a half sack and 10 a full one, so 15 prints as "1.5".
            d[rusher][2] += r.Chance(25) ? 5 : 10;
        }
        for (int i = 0; i < game.Interceptions; ++i) {
            // 14 plus 0..8 gives indices 14 to 22, so only cornerbacks and safeties intercept.
            const Player* back = defenders[static_cast<size_t>(14 + r.Below(9))];
            d[back][4] += 1;
            d[back][3] += 1;
            if (r.Chance(12)) {
                const int yards = r.Between(5, 99);
                plays[back] << Play('I', yards);
                game.DefensePlays << Play('I', yards);
                // The kicker's line is written by now: the try is missed.
                game.Points += 6;
            }
        }
        for (int f = 0; f < game.FumblesRecovered; ++f) {
            const Player* p =
                defenders[static_cast<size_t>(r.Below(static_cast<int>(defenders.size())))];
            d[p][5] += 1;
        }
        if (r.Chance(3)) {
            game.Safeties = 1;
            // The depth-0 defensive end is always credited with the safety.
            d[defenders[0]][6] = 1;
            game.Points += 2;
        }
        game.BlockedKicks = r.Chance(5) ? 1 : 0;
        for (const Player* p : defenders) {
            const auto& v = d[p];
            Line line;
            line.Put(1, PadRight(p->Name, 20));
            line.Num(27, 31, p->Number);
            line.Put(33, kvl::NflTeamCode(team));
            line.Put(42, PadRight(p->Position, 2));
            line.Put(49, QStringLiteral("1"));
            line.Num(53, 55, v[0]);
            line.Num(57, 59, v[1]);
            // Converts tenths back to one decimal place in a four-character field.
            line.Put(61, kvl::PadLeft(QString::number(v[2] / 10.0, 'f', 1), 4));
            line.Num(75, 76, v[3]);
            line.Num(81, 82, v[4]);
            line.Num(94, 95, v[5]);
            line.Num(105, 106, v[6]);
            line.Put(108, Plays(plays[p]));
            game.DefenseLines << PadRight(line.Text, 150);
        }
    }

    // Shared by the headers of all four weekly files.
    const QString weekTitle = QStringLiteral("%1 NFL Week %2 (%3)")
                                  .arg(kvl::CurrentSeason)
                                  .arg(week)
                                  .arg(kvl::NflWeekLabel(week));
    // The headers the stats service sends: the offensive file names itself and
    // the team file carries its two-digit week in characters 13 and 14.
    QStringList co = {QStringLiteral(";KVL Offensive ") + weekTitle +
                      QStringLiteral(" - offensive players")};
    QStringList cd = {QStringLiteral(";") + weekTitle + QStringLiteral(" - defensive players")};
    QStringList cs = {QStringLiteral(";") + weekTitle + QStringLiteral(" - kick and punt returns")};
    QStringList ct = {QStringLiteral(";KVL Team wk%1 ").arg(week, 2, 10, QLatin1Char('0')) +
                          weekTitle + QStringLiteral(" - team statistics"),
                      QStringLiteral(";Team   totals")};
    QStringList special = {QStringLiteral(";----|SPT----"),
                           QStringLiteral(";Team   special teams")};
    const auto key = [](int team, char second) {
        // "S", the given character and the two-digit team: key(5, '2') gives "S205".
        return QStringLiteral("S%1%2").arg(QLatin1Char(second)).arg(team, 2, 10, QLatin1Char('0'));
    };
    for (auto& [team, game] : games) {
        // operator[] is safe here because every game's opponent had its own entry added in the
        // first loop.
        const TeamGame& other = games[game.Opponent];
        co << game.OffenseLines;
        cd << game.DefenseLines;
        cs << game.ReturnLines;
        Line line;
        line.Put(1, QStringLiteral("%1").arg(kvl::NflTeamName(team).left(14)));
        line.Put(17, kvl::NflTeamCode(team));
        line.Put(21, key(team, '2'));
        line.Put(46, key(game.Opponent, '2'));
        // Points are capped at 99 to fit the two-column field.
        line.Num(52, 53, std::min(game.Points, 99));
        line.Num(56, 57, std::min(other.Points, 99));
        line.Num(63, 65, 1);
        line.Num(75, 77, other.PassYards);
        line.Num(82, 84, game.Sacks);
        line.Num(97, 99, other.RushYards);
        line.Num(112, 114, game.Interceptions);
        line.Num(125, 126, game.FumblesRecovered);
        line.Num(135, 137, game.Safeties);
        line.Num(203, 205, 0);
        line.Num(242, 244, game.PassYards);
        line.Num(261, 263, game.RushYards);
        line.Put(276, Plays(game.DefensePlays + game.TeamPlays));
        ct << PadRight(line.Text, 320);

        Line st;
        st.Put(1, QStringLiteral("%1").arg(kvl::NflTeamName(team).left(14)));
        st.Put(17, kvl::NflTeamCode(team));
        st.Put(21, key(team, '1'));
        // At least 1 is written even though every game draws at least 20 kickoff return yards.
        st.Num(52, 54, std::max(game.ReturnYards, 1));
        st.Num(56, 57, game.BlockedKicks);
        st.Num(59, 60, 0);
        st.Num(62, 63, 0);
        special << PadRight(st.Text, 80);
    }
    // The special-teams block follows all the team totals in the same CT file.
    ct << special;
    // && stops at the first failed save, leaving error_ set by that save.
    return Save(prefix + QStringLiteral("CO.TXT"), co) &&
           Save(prefix + QStringLiteral("CT.TXT"), ct) &&
           Save(prefix + QStringLiteral("CD.TXT"), cd) &&
           Save(prefix + QStringLiteral("CS.TXT"), cs);
}

bool Season::Write(QString* error) {
    // mkpath also creates any missing parent folders and succeeds when the folder exists.
    if (!QDir().mkpath(folder_)) {
        *error = folder_ + QStringLiteral(": cannot create the folder");
        return false;
    }
    // Must run before pointers into players_ are taken below, since it is the only step that adds
    // players.
    MakeRosters();
    std::vector<const Player*> offense, defense;
    for (const Player& p : players_) {
        (IsDefensive(p.Position) ? defense : offense).push_back(&p);
    }
    bool ok = WriteMaster(QStringLiteral("PLAYERS.NFL"), offense) &&
              WriteMaster(QStringLiteral("DEFENSE.NFL"), defense);
    // Weeks run in order and stop at the first failure, so later weeks are not written.
    for (int week = 1; ok && week <= kvl::NflScheduleWeeks; ++week) {
        ok = WriteWeek(week);
    }
    if (!ok) {
        *error = error_;
    }
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString out;
    // Without --seed the output is always the same as with --seed 2022.
    uint32_t seed = 2022;
    QTextStream err(stderr);
    for (qsizetype i = 0; i < args.size(); ++i) {
        // A flag given without a following value falls through to the usage message.
        if (args[i] == u"--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == u"--seed" && i + 1 < args.size()) {
            bool ok = false;
            // toUInt rejects negatives and text, and the usage exit code is 2 rather than 1.
            seed = args[++i].toUInt(&ok);
            if (!ok) {
                err << "kvl-sample-data: --seed takes a whole number\n";
                return 2;
            }
        } else {
            err << "usage: kvl-sample-data --out DIR [--seed N]\n";
            return 2;
        }
    }
    // --out is required; a failure while writing exits with 1 instead.
    if (out.isEmpty()) {
        err << "usage: kvl-sample-data --out DIR [--seed N]\n";
        return 2;
    }
    QString error;
    if (!Season(seed, out).Write(&error)) {
        err << "kvl-sample-data: " << error << '\n';
        return 1;
    }
    return 0;
}
