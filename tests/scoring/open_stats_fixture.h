/*
 * Holds the sources for the converter tests as maps from column name to value. It provides the
 * three exports' column lists, the players' data identifiers, one game's plays, and builders that
 * add the per-row columns for a chosen week. Csv turns any such rows into export text in whatever
 * column order it is given, writing NA for a column a row lacks. A test can therefore reorder
 * columns without changing what any row says. Rosters and player stats come from their own
 * builders and share the identifiers used in the plays.
 */
#pragma once

// A few drives of one game, DAL at GB, as the open play-by-play exports
// write them: the published column names, NA for what a play does not have.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

namespace kvl::test {

// The published column names of the three exports, in their own order.
inline const QStringList kPbpColumns = {"play_id",
                                        "game_id",
                                        "home_team",
                                        "away_team",
                                        "season_type",
                                        "week",
                                        "posteam",
                                        "defteam",
                                        "play_type",
                                        "yards_gained",
                                        "field_goal_result",
                                        "kick_distance",
                                        "extra_point_result",
                                        "two_point_conv_result",
                                        "td_team",
                                        "td_player_id",
                                        "total_home_score",
                                        "total_away_score",
                                        "punt_blocked",
                                        "interception",
                                        "safety",
                                        "fumble_lost",
                                        "sack",
                                        "touchdown",
                                        "pass_touchdown",
                                        "rush_touchdown",
                                        "return_touchdown",
                                        "return_yards",
                                        "passer_player_id",
                                        "rusher_player_id",
                                        "receiver_player_id",
                                        "kicker_player_id",
                                        "kickoff_returner_player_id",
                                        "punt_returner_player_id",
                                        "season",
                                        "desc"};

// Players of one game, DAL at GB, by the data's identifiers.
inline const char* const kDalQb = "00-0000001";
inline const char* const kDalWr = "00-0000002";
inline const char* const kDalRb = "00-0000003";
inline const char* const kDalK = "00-0000004";
inline const char* const kDalLb = "00-0000005";
inline const char* const kGbQb = "00-0000011";
inline const char* const kGbRb = "00-0000012";
inline const char* const kGbTe = "00-0000013";
inline const char* const kGbK = "00-0000014";
inline const char* const kGbDb = "00-0000015";
inline const char* const kGbWr = "00-0000016";

using Row = std::map<QString, QString>;

// One play: the columns not given are NA, as the export writes them.
inline Row P(const QString& off, const QString& def, const QString& type, Row more = {}) {
    more["posteam"] = off;
    more["defteam"] = def;
    more["play_type"] = type;
    return more;
}

inline QList<Row> GamePlays() {
    // The closing row's scores follow from the plays. GB's 21 is 6 + 2 + 6 + 6 + 1: kickoff return
    // TD, two-point pass, 3-yard run, interception return and one good extra point. DAL's 20 is 6
    // + 1 + 3 + 6 + 2 + 2: catch TD, extra point, made field goal, blocked punt return, two-point
    // run and safety. The touchdown on the no_play row counts for neither side, and the missed and
    // blocked kicks add nothing.
    return {
        P("DAL", "GB", "kickoff", {{"return_yards", "25"}, {"kickoff_returner_player_id", kDalWr}}),
        P("DAL", "GB", "pass",
          {{"yards_gained", "45"},
           {"touchdown", "1"},
           {"pass_touchdown", "1"},
           {"td_team", "DAL"},
           {"td_player_id", kDalWr},
           {"passer_player_id", kDalQb},
           {"receiver_player_id", kDalWr},
           {"total_away_score", "6"}}),
        P("DAL", "GB", "extra_point",
          {{"extra_point_result", "good"}, {"kicker_player_id", kDalK}}),
        // A kickoff returned 100 yards: the export names the receiving team
        // as the one with the ball.
        P("GB", "DAL", "kickoff",
          {{"return_yards", "100"},
           {"touchdown", "1"},
           {"return_touchdown", "1"},
           {"td_team", "GB"},
           {"td_player_id", kGbWr},
           {"kickoff_returner_player_id", kGbWr}}),
        P("GB", "DAL", "pass",
          {{"two_point_conv_result", "success"},
           {"passer_player_id", kGbQb},
           {"receiver_player_id", kGbTe},
           {"yards_gained", "2"}}),
        P("GB", "DAL", "run",
          {{"yards_gained", "3"},
           {"touchdown", "1"},
           {"rush_touchdown", "1"},
           {"td_team", "GB"},
           {"td_player_id", kGbRb},
           {"rusher_player_id", kGbRb}}),
        P("GB", "DAL", "extra_point",
          {{"extra_point_result", "failed"}, {"kicker_player_id", kGbK}}),
        P("DAL", "GB", "field_goal",
          {{"field_goal_result", "made"}, {"kick_distance", "48"}, {"kicker_player_id", kDalK}}),
        P("DAL", "GB", "field_goal",
          {{"field_goal_result", "missed"}, {"kick_distance", "52"}, {"kicker_player_id", kDalK}}),
        P("DAL", "GB", "pass",
          {{"interception", "1"},
           {"touchdown", "1"},
           {"return_touchdown", "1"},
           {"td_team", "GB"},
           {"td_player_id", kGbDb},
           {"return_yards", "30"},
           {"passer_player_id", kDalQb}}),
        P("GB", "DAL", "extra_point", {{"extra_point_result", "good"}, {"kicker_player_id", kGbK}}),
        P("DAL", "GB", "run",
          {{"yards_gained", "2"}, {"fumble_lost", "1"}, {"rusher_player_id", kDalRb}}),
        P("GB", "DAL", "pass",
          {{"yards_gained", "-7"}, {"sack", "1"}, {"passer_player_id", kGbQb}}),
        P("GB", "DAL", "punt",
          {{"punt_blocked", "1"},
           {"touchdown", "1"},
           {"return_touchdown", "1"},
           {"td_team", "DAL"},
           {"td_player_id", kDalLb},
           {"return_yards", "5"}}),
        P("DAL", "GB", "run", {{"two_point_conv_result", "success"}, {"rusher_player_id", kDalRb}}),
        P("GB", "DAL", "run",
          {{"yards_gained", "-2"}, {"safety", "1"}, {"rusher_player_id", kGbRb}}),
        P("GB", "DAL", "field_goal",
          {{"field_goal_result", "blocked"}, {"kick_distance", "40"}, {"kicker_player_id", kGbK}}),
        P("GB", "DAL", "no_play",
          {{"yards_gained", "60"},
           {"touchdown", "1"},
           {"pass_touchdown", "1"},
           {"passer_player_id", kGbQb},
           {"receiver_player_id", kGbTe}}),
        Row{{"play_type", ""}, {"total_home_score", "21"}, {"total_away_score", "20"}},
    };
}

// The same plays' text, written with the columns in `columns`' order.
inline QByteArray Csv(const QStringList& columns, const QList<Row>& rows) {
    // Fields are joined without quoting, so a value holding commas or quotes must carry its own
    // CSV quoting, as desc and full_name do. Lines end in CRLF and the text is written as UTF-8.
    QString text = columns.join(u',') + "\r\n";
    for (const Row& r : rows) {
        QStringList fields;
        for (const QString& c : columns) {
            const auto it = r.find(c);
            // A column the row does not name is written as NA, the value used for anything a play
            // lacks.
            fields << (it != r.end() ? it->second : QStringLiteral("NA"));
        }
        text += fields.join(u',') + "\r\n";
    }
    return text.toUtf8();
}

// Adds the columns every row has: play_id numbered from 1, game_id, the teams, season, season type
// and week. The closing score row gets them too, so it reads as a row of the same game.
inline QList<Row> PlayRows(int week = 5) {
    QList<Row> rows = GamePlays();
    for (int i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        r["play_id"] = QString::number(i + 1);
        // Width 2 with a '0' fill turns week 5 into "2022_05_DAL_GB".
        r["game_id"] = QStringLiteral("2022_%1_DAL_GB").arg(week, 2, 10, QChar(u'0'));
        r["home_team"] = "GB";
        r["away_team"] = "DAL";
        r["season"] = "2022";
        r["season_type"] = "REG";
        r["week"] = QString::number(week);
        // A quoted field holding a comma and doubled quotes; a reader that split on commas alone
        // would shift every later column of the row.
        r["desc"] = "\"(12:00) play, with a comma and \"\"quotes\"\"\"";
        for (const char* flag :
             {"touchdown", "pass_touchdown", "rush_touchdown", "return_touchdown", "interception",
              "safety", "fumble_lost", "sack", "punt_blocked"}) {
            // emplace leaves a value the play already set, so only absent flags become "0" and a
            // play's "1" survives.
            r.emplace(flag, "0");
        }
        // The same holds for yards_gained, so the plays' own figures, including -7 and -2, stay as
        // they are.
        r.emplace("yards_gained", "0");
    }
    return rows;
}

inline const QStringList kStatColumns = {"player_id",
                                         "player_display_name",
                                         "position",
                                         "season",
                                         "week",
                                         "season_type",
                                         "team",
                                         "completions",
                                         "attempts",
                                         "passing_yards",
                                         "passing_tds",
                                         "passing_interceptions",
                                         "sack_fumbles_lost",
                                         "carries",
                                         "rushing_yards",
                                         "rushing_fumbles_lost",
                                         "receptions",
                                         "receiving_yards",
                                         "receiving_fumbles_lost",
                                         "def_tackles_solo",
                                         "def_tackle_assists",
                                         "def_sacks",
                                         "def_pass_defended",
                                         "def_interceptions",
                                         "def_safeties",
                                         "fumble_recovery_opp"};

// One row per player and week. The DAL quarterback also has a row for the week before, with 900
// yards, which the conversion must leave out. The hand-worked 9 passing points come from week 5's
// 245 yards alone. def_sacks is given as the decimal text "1.0" and must count as one whole sack.
inline QList<Row> StatRows(int week = 5) {
    // The row is taken by value and the shared columns are set on that copy; the season stays 2022
    // whatever the week.
    const auto row = [](const char* id, const char* team, int w, Row r) {
        r["player_id"] = id;
        r["team"] = team;
        r["week"] = QString::number(w);
        r["season"] = "2022";
        return r;
    };
    return {
        row(kDalQb, "DAL", week,
            {{"completions", "20"},
             {"attempts", "30"},
             {"passing_yards", "245"},
             {"passing_interceptions", "1"}}),
        row(kDalQb, "DAL", week - 1,
            {{"completions", "9"}, {"attempts", "9"}, {"passing_yards", "900"}}),
        row(kDalWr, "DAL", week, {{"receptions", "6"}, {"receiving_yards", "101"}}),
        row(kDalRb, "DAL", week,
            {{"carries", "15"}, {"rushing_yards", "62"}, {"rushing_fumbles_lost", "1"}}),
        row(kGbQb, "GB", week,
            {{"completions", "18"}, {"attempts", "25"}, {"passing_yards", "210"}}),
        row(kGbRb, "GB", week, {{"carries", "12"}, {"rushing_yards", "40"}}),
        row(kGbTe, "GB", week, {{"receptions", "4"}, {"receiving_yards", "33"}}),
        row(kGbDb, "GB", week, {{"def_tackles_solo", "5"}, {"def_interceptions", "1"}}),
        row(kDalLb, "DAL", week,
            {{"def_tackles_solo", "7"}, {"def_tackle_assists", "2"}, {"def_sacks", "1.0"}}),
    };
}

inline const QStringList kRosterColumns = {"season",     "team",      "position", "full_name",
                                           "first_name", "last_name", "gsis_id",  "jersey_number"};

// dalCode replaces the team of the DAL players only, so a test can give them an unknown code while
// the GB rows stay valid.
inline QList<Row> RosterRows(const QString& dalCode = "DAL") {
    const auto row = [](const char* id, const QString& team, const char* pos, const char* first,
                        const char* last) {
        // full_name is wrapped in quotes by hand, a quoted field without a comma, since Csv adds
        // no quoting of its own.
        return Row{{"gsis_id", id},
                   {"team", team},
                   {"position", pos},
                   {"first_name", first},
                   {"last_name", last},
                   {"season", "2022"},
                   {"full_name", QStringLiteral("\"%1 %2\"").arg(first, last)}};
    };
    return {
        row(kDalQb, dalCode, "QB", "Dak", "Prescottt"), row(kDalWr, dalCode, "WR", "Cee", "Lamb"),
        row(kDalRb, dalCode, "RB", "Tony", "Pollardd"), row(kDalK, dalCode, "K", "Bret", "Mahr"),
        row(kDalLb, dalCode, "OLB", "Mika", "Parsonz"), row(kGbQb, "GB", "QB", "Aaron", "Rodgerz"),
        row(kGbRb, "GB", "RB", "Aaron", "Jonez"),       row(kGbTe, "GB", "TE", "Robert", "Tonyan"),
        row(kGbK, "GB", "K", "Mason", "Crozby"),        row(kGbDb, "GB", "CB", "Jaire", "Alexandr"),
        row(kGbWr, "GB", "WR", "Keisean", "Nixen"),
    };
}

} // namespace kvl::test
