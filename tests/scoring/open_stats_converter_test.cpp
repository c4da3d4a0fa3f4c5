/*
 * Tests the conversion of the open play-by-play, player-stats and roster exports into week stats
 * files and an identifier map. It then feeds the result through the stats import and league
 * scoring. Each test starts from a player file holding seven team units each for DAL and GB, plus
 * the fixture's week-5 sources. Every call to ConvertOpenStats uses the session's one identifier
 * file, so identifiers given by one call are reused by the next. The checks cover hand-worked
 * points, byte-identical output under reordered columns, identifier numbering, refusals that leave
 * the disk untouched, and the mapping of the data's team codes.
 */
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "open_stats_fixture.h"
#include "platform/text_codec.h"
#include "scoring/open_stats_converter.h"
#include "scoring/stats_import.h"
#include "scoring_test_util.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace kvl::test {
namespace {

// Builds a team-unit record whose id is the prefix and the three-character team code, fixed to
// five characters. "DT" with "GB" gives "DTGB " and "K" with "DAL" gives "KDAL ", the ids the
// tests look up later.
PlayerRecord Unit(const QString& prefix, const QString& team) {
    const QString code = Fixed(team, 3);
    PlayerRecord r;
    ClearNFLORecord(r);
    r.PlayerId = Fixed(prefix == u"K" ? ("K" + code + " ").left(5) : prefix + code, 5);
    r.PlayerName = Fixed(prefix + " Team - " + code, 20);
    r.NflTeam = code;
    r.Position = Fixed(prefix, 2);
    return r;
}

class OpenStatsTest : public ::testing::Test {
public:
    // Writes fourteen units (two teams by seven prefixes) into records keyed 2 to 15, under a
    // header built from 16. The file must exist before OpenNFLFile reads it, and the sources come
    // last with the fixture's default week 5.
    void SetUp() override {
        ts.session().Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
        ts.session().Settings.SeasonYear = QStringLiteral("2022");
        QList<PlayerRecord> units;
        for (const char* team : {"DAL", "GB"}) {
            for (const char* p : {"TO", "QB", "RB", "WR", "ST", "DT", "K"}) {
                units << Unit(QString::fromLatin1(p), QString::fromLatin1(team));
            }
        }
        QByteArray bytes = EncodePlayerHeader(int(units.size()) + 2);
        for (int i = 0; i < units.size(); ++i) {
            units[i].RecordKey = RecordKeyText(i + 2);
            bytes += EncodePlayerRecord(units[i]);
        }
        Write(ts.PathOf(PlayerFileName), bytes);
        ASSERT_TRUE(players.OpenNFLFile());
        WriteSources(kPbpColumns, PlayRows(), kStatColumns, StatRows(), RosterRows());
    }

    // A failed ASSERT here returns only from this helper, so the calling test goes on and fails
    // later at its comparisons.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An absent or unreadable file reads as empty bytes, so a test can record the identifier
    // file's state before a run even when that file does not exist yet.
    static QByteArray ReadAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void WriteSources(const QStringList& pbpColumns, const QList<Row>& plays,
                      const QStringList& statColumns, const QList<Row>& stats,
                      const QList<Row>& rosters) {
        Write(sources.PlayByPlay, Csv(pbpColumns, plays));
        Write(sources.PlayerStats, Csv(statColumns, stats));
        Write(sources.Rosters, Csv(kRosterColumns, rosters));
    }

    // Writes into the named folder under the session but always uses the same identifier file, so
    // a second call sees the identifiers the first one gave.
    OpenStatsResult Convert(const QString& folder = "stats") {
        return ConvertOpenStats(sources, ts.PathOf(folder), ts.PathOf(OpenStatsIdFileName));
    }

    // The five-digit identifier the conversion gave a player of the data.
    QString IdOf(const QString& gsis) {
        // The map is split on CRLF and the first line starting with the identifier and a comma
        // wins; the text after that comma is returned as it stands.
        for (const QString& line :
             QString::fromUtf8(ReadAll(ts.PathOf(OpenStatsIdFileName))).split("\r\n")) {
            if (line.startsWith(gsis + ",")) {
                return line.mid(gsis.size() + 1);
            }
        }
        return {};
    }

    // Uses EXPECT rather than ASSERT, so an unknown id is reported and the test keeps going with a
    // default record.
    PlayerRecord ById(const QString& id) {
        const int entry = players.FindEntry(ColumnPlayerId, id);
        EXPECT_GE(entry, 0) << id.toStdString();
        if (entry < 0) {
            return {};
        }
        return players.ReadRecordAt(players.PlayerIndex()[std::size_t(entry)].RecordNumber)
            .value_or(PlayerRecord{});
    }

    // Sorted by name, so two listings of the same files compare position by position.
    QStringList Files() const {
        return QDir(ts.PathOf("stats")).entryList(QDir::Files, QDir::Name);
    }

    TestSession ts;
    PlayerFile players{ts.session()};
    Progress progress;
    // The last value is the week to convert; the refusal test relies on it when it writes plays of
    // week 4 only.
    OpenStatsSources sources{ts.PathOf("pbp.csv"), ts.PathOf("player_stats.csv"),
                             ts.PathOf("rosters.csv"), 5};
};

// The league's rules for the points worked out by hand below.
Scorer LeagueRules() {
    Scorer s;
    s.Td(0, 0, TdAllOffense, 39, 4); // pass TD: 4 up to 39 yards, 6 beyond
    s.Td(1, 0, TdAllOffense, 999, 6);
    for (int type : {1, 2, 3, 4}) { // rush, catch, punt and kickoff return TDs
        s.Td(0, type, TdAllOffense, 999, 6);
    }
    s.Td(0, 0, TdKicker, 39, 3); // field goals: 3 up to 39 yards, 5 beyond
    s.Td(1, 0, TdKicker, 999, 5);
    s.Td(0, 1, TdKicker, 999, -1); // a missed one
    for (int type = 0; type < 5; ++type) {
        s.Td(0, type, TdTeamDefense, 999, 6);
        s.Td(0, type, TdAllDefense, 999, 6);
    }
    s.rules.ExtraPointPoints = 1;
    s.rules.MissedExtraPointPoints = 1;
    // All three kinds get the same 2, which is why the cases below give 2 alike for a two-point
    // pass, a two-point catch and a two-point run.
    for (int kind = 0; kind < 3; ++kind) {
        s.rules.TwoPointTable[std::size_t(ScoringRules::TwoPointIndex(kind, 4))] = 2;
    }
    s.Perf(0, 2, 4, 1); // 1 a 25 passing yards
    s.Perf(1, 2, 4, 25);
    s.Perf(0, 4, 4, 1); // 1 a 10 rushing yards
    s.Perf(1, 4, 4, 10);
    s.Perf(0, 6, 4, 1); // 1 a 10 receiving yards
    s.Perf(1, 6, 4, 10);
    s.rules.IntThrownPoints[4] = 2;
    s.rules.FumbleLostPoints[4] = 2;
    s.DefensePoints(2, 4, 1); // team defense: sack 1, interception, recovery, safety 2
    s.DefensePoints(1, 4, 2);
    s.DefensePoints(0, 4, 2);
    s.DefensePoints(3, 4, 2);
    s.rules.DefenseBlockedKickPoints = 2;
    s.DefensePoints(4, 3, 1); // defenders: tackle 1, interception 2, half sack 1
    s.DefensePoints(1, 3, 2);
    s.DefensePoints(2, 3, 1);
    return s;
}

// The counts follow from the fixture. The roster's eleven players are all new to an absent
// identifier file, so all eleven get identifiers, and the import adds eleven records beside the
// fourteen units.
TEST_F(OpenStatsTest, ConvertedWeekImportsAndScoresAsWorkedByHand) {
    const OpenStatsResult result = Convert();
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Season, "2022");
    EXPECT_EQ(Files(),
              (QStringList{"22WK05CD.TXT", "22WK05CO.TXT", "22WK05CS.TXT", "22WK05CT.TXT"}));
    EXPECT_EQ(result.OffenseLines, 9);
    EXPECT_EQ(result.DefenseLines, 2);
    EXPECT_EQ(result.ReturnLines, 2);
    EXPECT_EQ(result.TeamLines, 2);
    EXPECT_EQ(result.NewIdentifiers, 11);

    // StatsFilesFor is given the offense file's name and must find a whole set before the import
    // can run.
    const auto files = StatsFilesFor(result.Files.Co);
    ASSERT_TRUE(files.has_value());
    StatsImportOptions options;
    options.IncludeDefensivePlayers = true;
    const StatsImportResult imported =
        ImportStats(ts.session(), players, nullptr, *files, options, progress);
    ASSERT_TRUE(imported.Completed);
    EXPECT_EQ(imported.Added, 11);

    const PlayerRecord lamb = ById(IdOf(kDalWr));
    EXPECT_EQ(lamb.PlayerName.trimmed(), "Lamb,Cee");
    EXPECT_EQ(lamb.Position, "WR");
    EXPECT_EQ(lamb.Week(5).Stat(10), 25); // kickoff return yards

    const Scorer s = LeagueRules();
    struct Case {
        QString id;
        int points;
    };
    // The expected values show yards scoring in whole steps only: 245 passing yards at 1 per 25
    // give 9, 101 receiving yards at 1 per 10 give 10, and 62 rushing yards give 6. The 48-yard
    // field goal falls past the 39-yard split, so it is worth 5.
    const Case cases[] = {
        {IdOf(kDalQb), 9 - 2 + 6}, // 245 yards, an interception, a 45-yard pass TD
        {IdOf(kDalWr), 10 + 6},    // 101 yards, a 45-yard catch TD
        {IdOf(kDalRb), 6 - 2 + 2}, // 62 yards, a lost fumble, a rushing two-point play
        {IdOf(kDalK), 5 - 1 + 1},  // 48 yards made, 52 missed, one extra point
        {IdOf(kGbQb), 8 + 2},      // 210 yards, a two-point pass (the nullified TD is not)
        {IdOf(kGbRb), 4 + 6},      // 40 yards, a 3-yard rushing TD (the safety is the defense's)
        {IdOf(kGbTe), 3 + 2},      // 33 yards, a two-point catch
        {IdOf(kGbK), 1 - 1 - 1},   // one extra point made, one missed, a blocked field goal
        {IdOf(kGbWr), 6},          // a kickoff returned for a TD
        {IdOf(kGbDb), 5 + 2 + 6},  // 5 tackles, an interception returned for a TD
        {IdOf(kDalLb), 7 + 2 + 6}, // 7 tackles, a whole sack, the blocked punt TD
        {"DTDAL", 1 + 2 + 4 + 6},  // sack, safety, two blocked kicks, blocked punt TD
        {"DTGB ", 2 + 2 + 6 + 6},  // interception, recovery, kickoff and interception TDs
    };
    // An empty id means the identifier file lacks that player, and the ASSERT stops the test
    // before it looks up an empty id.
    for (const Case& c : cases) {
        ASSERT_FALSE(c.id.isEmpty());
        EXPECT_EQ(s.Points(ById(c.id), 5, 5), c.points) << c.id.toStdString();
    }

    // The 21 matches the closing row's total_home_score. GB, at home, scored 6 on the kickoff
    // return, 2 on the two-point pass, 6 on the run, 6 on the interception return and 1 on its one
    // good extra point.
    const PlayerRecord dal = ById("DTDAL");
    EXPECT_EQ(dal.Week(5).Stat(3), 21); // points allowed
    const PlayerRecord to = ById("TOGB ");
    EXPECT_EQ(to.Week(5).Stat(3), 21); // points scored
    EXPECT_EQ(to.Week(5).Stat(4), 2);  // won
    EXPECT_EQ(to.Week(5).Stat(1), 1);  // rushing yards: 3 and -2
    const PlayerRecord st = ById("STDAL");
    EXPECT_EQ(st.Week(5).Stat(2), 30); // the kickoff and the blocked punt's return
    EXPECT_EQ(st.Week(5).Stat(1), 100);
}

// Converts twice into "stats", then rewrites the two play and stat sources with their columns
// reversed and converts into "again". Every player is already mapped, so the third run adds no
// identifier and leaves the identifier file as it was. Both folders must still hold the first
// run's bytes, file by file.
TEST_F(OpenStatsTest, SameInputsGiveTheSameBytesWhateverTheColumnOrder) {
    ASSERT_TRUE(Convert().Ok);
    QList<QByteArray> first;
    for (const QString& f : Files()) {
        first << ReadAll(ts.PathOf("stats/" + f));
    }
    const QByteArray ids = ReadAll(ts.PathOf(OpenStatsIdFileName));
    // Converting again into the same folder overwrites its files; the loop below shows the rerun
    // wrote the same bytes.
    ASSERT_TRUE(Convert().Ok);

    QStringList reversed = kPbpColumns;
    std::reverse(reversed.begin(), reversed.end());
    QStringList statsReversed = kStatColumns;
    std::reverse(statsReversed.begin(), statsReversed.end());
    WriteSources(reversed, PlayRows(), statsReversed, StatRows(), RosterRows());
    const OpenStatsResult again = Convert("again");
    ASSERT_TRUE(again.Ok) << again.Message.toStdString();
    EXPECT_EQ(again.NewIdentifiers, 0);
    EXPECT_EQ(ReadAll(ts.PathOf(OpenStatsIdFileName)), ids);
    const QStringList names = Files();
    ASSERT_EQ(names.size(), first.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(ReadAll(ts.PathOf("stats/" + names[i])), first[i]) << names[i].toStdString();
        EXPECT_EQ(ReadAll(ts.PathOf("again/" + names[i])), first[i]) << names[i].toStdString();
    }
}

TEST_F(OpenStatsTest, IdentifiersAreNeverGivenTwice) {
    QByteArray map = "gsis_id,player_id\r\n00-0000099,00400\r\n";
    Write(ts.PathOf(OpenStatsIdFileName), map);
    // With {500} passed, the eleven new players take 00501 to 00511, while the mapped 00400 entry
    // is kept.
    const OpenStatsResult result =
        ConvertOpenStats(sources, ts.PathOf("stats"), ts.PathOf(OpenStatsIdFileName), {500});
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(IdOf("00-0000099"), "00400"); // kept though absent from this week
    EXPECT_EQ(IdOf(kDalQb), "00501");       // above the map's and the player file's
    EXPECT_EQ(IdOf(kGbWr), "00511");
}

// Each case starts from fresh sources and no identifier file, then applies its own change. The
// identifier bytes are read after that change, so the damaged-file case must leave its damaged
// text untouched.
TEST_F(OpenStatsTest, RefusalsNameTheProblemAndWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(OpenStatsTest&)> arrange;
        QString message;
    };
    // Gives an arrange step that writes the play-by-play file without one column and the other
    // sources as usual.
    const auto without = [](const QString& column) {
        return [column](OpenStatsTest& t) {
            QStringList columns = kPbpColumns;
            columns.removeAll(column);
            t.WriteSources(columns, PlayRows(), kStatColumns, StatRows(), RosterRows());
        };
    };
    const Case cases[] = {
        {"missing column", without("kick_distance"),
         "The play-by-play file has no column \"kick_distance\"; nothing was written."},
        {"unknown team",
         [](OpenStatsTest& t) {
             t.WriteSources(kPbpColumns, PlayRows(), kStatColumns, StatRows(), RosterRows("XYZ"));
         },
         "Unknown NFL team code \"XYZ\" in the rosters file; nothing was written."},
        {"no plays of the week",
         [](OpenStatsTest& t) {
             t.WriteSources(kPbpColumns, PlayRows(4), kStatColumns, StatRows(), RosterRows());
         },
         "The play-by-play file has no plays of week 5; nothing was written."},
        {"damaged identifier file",
         [](OpenStatsTest& t) {
             Write(t.ts.PathOf(OpenStatsIdFileName), "gsis_id,player_id\r\n00-1,123456\r\n");
         },
         "The identifier file " + QDir::toNativeSeparators(ts.PathOf(OpenStatsIdFileName)) +
             " is damaged at \"00-1\"; nothing was written."},
    };
    for (const Case& c : cases) {
        WriteSources(kPbpColumns, PlayRows(), kStatColumns, StatRows(), RosterRows());
        QFile::remove(ts.PathOf(OpenStatsIdFileName));
        c.arrange(*this);
        const QByteArray ids = ReadAll(ts.PathOf(OpenStatsIdFileName));
        const OpenStatsResult result = Convert();
        EXPECT_FALSE(result.Ok) << c.name;
        EXPECT_EQ(result.Message, c.message) << c.name;
        EXPECT_TRUE(Files().isEmpty()) << c.name;
        EXPECT_EQ(ReadAll(ts.PathOf(OpenStatsIdFileName)), ids) << c.name;
    }
}

// Data codes map to the table's three-character codes, trailing space included. Several data codes
// can share one table entry, and lowercase is accepted. A free agent, an empty code, an unknown
// code or one too long give a negative index, shown here as an empty string.
TEST(OpenStatsTeams, DataCodesMapToTheTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"LA", "LAR"},  {"LAR", "LAR"}, {"STL", "LAR"}, {"JAX", "JAC"}, {"JAC", "JAC"},
        {"OAK", "LV "}, {"LV", "LV "},  {"SD", "LAC"},  {"WSH", "WAS"}, {"gb", "GB "},
        {"FA", ""},     {"", ""},       {"XYZ", ""},    {"GBAY", ""},
    };
    for (const auto& [data, table] : cases) {
        const int index = FindNflTeamOfData(QString::fromLatin1(data));
        EXPECT_EQ(index < 0 ? QString() : NflTeamCode(index), QString::fromLatin1(table)) << data;
    }
}

} // namespace
} // namespace kvl::test
