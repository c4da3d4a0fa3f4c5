/*
 * Exercises the statistics import in-process: finding a week's file set from the offensive file's
 * name, reading the offensive, team, defensive and return files into a small hand-built player
 * file, and the prompts that guard the import. The fixture writes a player file holding the test's
 * players followed by the unit records of GB and DAL, opens it through PlayerFile, and drives
 * ImportStats with a scripted prompter whose expected messages must all be shown. Input lines are
 * built with Cols at the same 1-based columns the import reads, so each test states which fields
 * carry values and then checks the stored WeekStats, scoring-play text and file bytes.
 */
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/text_codec.h"
#include "scoring/stats_import.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// A fixed-column line, built column by column as the statistics service
// writes them.
struct Cols {
    QString Text;
    // Pads Text with spaces just far enough, then writes value from the 1-based column: Put(27,
    // "11") on an empty line gives 26 spaces then 11. A later Put can overwrite an earlier one.
    Cols& Put(int column, const QString& value) {
        if (Text.size() < column - 1 + value.size()) {
            Text = Text.leftJustified(column - 1 + value.size(), u' ');
        }
        Text.replace(column - 1, value.size(), value);
        return *this;
    }
    // Right-justifies the number in the inclusive range, so Num(57, 59, 30) writes " 30" at
    // columns 57-59 and Num(86, 88, -4) writes " -4".
    Cols& Num(int from, int to, int value) {
        return Put(from, QString::number(value).rightJustified(to - from + 1, u' '));
    }
    // Lets a built line go straight into the line lists given to WriteFile.
    operator QString() const { return Text; }
};

Cols Offense(const QString& name, const QString& id, const QString& team, const QString& pos) {
    Cols c;
    // Name, identifier, team and position at columns 1, 27, 33 and 42; the identifier stays as
    // given, so "11" is not zero-filled here.
    c.Put(1, name).Put(27, id).Put(33, team).Put(42, pos);
    return c;
}

PlayerRecord Player(const QString& id, const QString& name, const QString& team,
                    const QString& position) {
    PlayerRecord r;
    // Fields are forced to their stored widths, so "GB" becomes "GB " and an empty identifier five
    // spaces.
    r.PlayerId = Fixed(id, 5);
    r.PlayerName = Fixed(name, 20);
    r.NflTeam = Fixed(team, 3);
    r.Position = Fixed(position, 2);
    // Every week is cleared first, so untouched weeks hold whatever ClearNFLWeek sets, which later
    // checks compare against.
    for (int w = 1; w <= PlayerWeeks; ++w) {
        ClearNFLWeek(r, w);
    }
    return r;
}

// Seven units per team: TO, QB, RB, WR, ST and DT as kind plus the three-character team, e.g.
// "QBGB ", and a kicker cut to five characters, "KGB  " for GB and "KDAL " for DAL.
QList<PlayerRecord> Units(const QString& team) {
    QList<PlayerRecord> units;
    const QString code = Fixed(team, 3);
    for (const char* p : {"TO", "QB", "RB", "WR", "ST", "DT"}) {
        units << Player(QString::fromLatin1(p) + code, QString::fromLatin1(p) + " Team - " + code,
                        code, QString::fromLatin1(p));
    }
    units << Player(("K" + code + " ").left(5), "Kicker Team - " + code, code, "K ");
    return units;
}

// Shown whenever no team statistics file lies beside the offensive file, so every test without a
// CT file must script it.
const QString kNoTeamStats = QStringLiteral(
    "Team stats file (22WK##CT.TXT) not found! Download this file for the current week and then "
    "import the stats again.");

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StatsImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Season 2022 makes a ";2022" first line a live run; the stats folder is where every test
        // file is written.
        ts.session().Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
        ts.session().Settings.SeasonYear = QStringLiteral("2022");
        QDir(ts.Folder()).mkpath("stats");
    }

    // Records 2, 3, ... hold the players, then the units of GB and DAL.
    void WritePlayers(const QList<PlayerRecord>& list) {
        QList<PlayerRecord> all = list;
        // The units come after the given players, so the first listed player is record 2, the
        // fourth record 5.
        all << Units("GB") << Units("DAL");
        // The header gets the record count plus two, and each key is the record number: the fifth
        // listed record has key "0006".
        QByteArray bytes = EncodePlayerHeader(int(all.size()) + 2);
        for (int i = 0; i < all.size(); ++i) {
            all[i].RecordKey = RecordKeyText(i + 2);
            bytes += EncodePlayerRecord(all[i]);
        }
        QFile file(ts.PathOf(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The file is reopened after writing so PlayerFile's index matches the new contents.
        ASSERT_TRUE(players.OpenNFLFile());
    }

    void WriteFile(const QString& name, const QStringList& lines) {
        QFile file(ts.PathOf("stats/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // CRLF between and after lines, encoded as CP1252, as the statistics files are read.
        file.write(EncodeCp1252(lines.join("\r\n") + "\r\n"));
    }

    StatsImportResult Import(int week = 5, StatsImportOptions options = {}) {
        // The CT, CD and CS names come from the week's CO file; if that fails the expectation
        // fails and an empty set is imported.
        const auto files = StatsFilesFor(
            ts.PathOf(QStringLiteral("stats/22WK%1CO.TXT").arg(week, 2, 10, QLatin1Char('0'))));
        EXPECT_TRUE(files.has_value());
        return ImportStats(ts.session(), players, nullptr, files.value_or(StatsFileSet{}), options,
                           progress);
    }

    // Looks the identifier up in the PlayerId index and reads the record it points to; a miss
    // fails the test and returns an empty record so the test can go on.
    PlayerRecord ById(const QString& id) {
        const int entry = players.FindEntry(ColumnPlayerId, id);
        EXPECT_GE(entry, 0) << id.toStdString();
        if (entry < 0) {
            return {};
        }
        return players.ReadRecordAt(players.PlayerIndex()[std::size_t(entry)].RecordNumber)
            .value_or(PlayerRecord{});
    }

    void ExpectScriptDone() {
        // Fails with the prompter's own list when a scripted message was not shown or an
        // unscripted one was.
        EXPECT_TRUE(ts.prompter.Done()) << ts.prompter.Failures().join('\n').toStdString();
    }

    TestSession ts;
    PlayerFile players{ts.session()};
    Progress progress;
};

TEST(StatsFilesFor, TheWeekComesFromTheNameAndOnlyTheNameIsRewritten) {
    TestSession ts;
    // The folder's own name contains CO, so only a rewrite of the file name alone finds the
    // siblings.
    const QString folder = ts.PathOf("COstats.CO");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Siblings are found whatever their letter case and returned with the case on disk; with no CD
    // file the Cd path is empty.
    for (const char* name : {"22WK05CO.TXT", "22wk05ct.txt", "22WK05Cs.TXT"}) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const auto files = StatsFilesFor(folder + "/22WK05CO.TXT");
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->Week, 5);
    EXPECT_EQ(files->Ct, folder + "/22wk05ct.txt");
    EXPECT_EQ(files->Cs, folder + "/22WK05Cs.TXT");
    EXPECT_TRUE(files->Cd.isEmpty());

    // Weeks 1 and 21 are accepted; weeks 0, 22 and 99, a CT name, a non-digit week and a name
    // without the prefix all give no set, counted as 0 below.
    const std::pair<const char*, int> names[] = {
        {"22wk21co.txt", 21}, {"22WK01CO.TXT", 1}, {"22WK22CO.TXT", 0}, {"22WK00CO.TXT", 0},
        {"22WK99CO.TXT", 0},  {"22WK05CT.TXT", 0}, {"22WKx5CO.TXT", 0}, {"CO.TXT", 0}};
    for (const auto& [name, week] : names) {
        const auto set = StatsFilesFor(folder + "/" + name);
        EXPECT_EQ(set ? set->Week : 0, week) << name;
    }
}

TEST_F(StatsImportTest, AFileThatNamesNoSeasonIsRefusedAndChangesNothing) {
    WritePlayers({Player("00011", "Brum,Javen", "GB", "QB")});
    // No ";" first line naming the season, so the file is refused with the format message.
    WriteFile("22WK05CO.TXT",
              {"Offensive players", Offense("Brum,Javen", "11", "GB", "QB").Num(57, 59, 30)});
    const QByteArray before = ReadAll(players.Path());
    ts.prompter.Expect("This file is not in the correct format and can not be imported.",
                       Answer::Ok, QString("Import Problem"));
    const StatsImportResult result = Import();
    EXPECT_FALSE(result.Completed);
    EXPECT_EQ(ReadAll(players.Path()), before);
    // The refusal comes before the index is suspended or the data marked changed.
    EXPECT_FALSE(players.SuspendIndex);
    EXPECT_FALSE(ts.session().DataChanged);
    ExpectScriptDone();
}

TEST_F(StatsImportTest, ASampleRunSkipsUnknownPlayersAndFollowsNoTeamChange) {
    WritePlayers({Player("00011", "Brum,Javen", "GB", "QB")});
    // The first line names 2021 against the session's 2022, which makes a sample run and raises
    // the question.
    WriteFile("22WK05CO.TXT",
              {";2021 week 5", Offense("Brum,Javen", "11", "DAL", "QB").Num(57, 59, 30),
               Offense("New,Guy", "77", "GB", "RB").Num(82, 84, 9)});
    ts.prompter.Expect("These are sample stats from a prior season. Import anyway?", Answer::Yes)
        .Expect("Please remember to Reset NFL Player Stats AND Refresh NFL Player File before you "
                "start your 'live' season.")
        .Expect(kNoTeamStats);
    const StatsImportResult result = Import();
    EXPECT_TRUE(result.Completed);
    EXPECT_TRUE(result.SampleRun);
    EXPECT_EQ(result.Updated, 1);
    EXPECT_EQ(result.Added, 0);
    const PlayerRecord qb = ById("00011");
    // A sample run keeps the stored team GB although the line says DAL, and player 77 is not
    // added.
    EXPECT_EQ(qb.NflTeam, "GB ");
    EXPECT_EQ(qb.Week(5).Stat(1), 30);
    EXPECT_EQ(players.FindEntry(ColumnPlayerId, "00077"), -1);
    ExpectScriptDone();
}

TEST_F(StatsImportTest, OffensiveLinesFillTheWeekAddPlayersAndCarryTwoPointPlays) {
    PlayerRecord kicker = Player("00020", "Kest,Orv", "GB", "K ");
    kicker.Week(5).Misc = 4; // set by hand; the import keeps it
    // Record numbers follow this order: Brum 2, Kest 3, Quor 4, the DAL namesake 5, the GB
    // namesake 6, Thorn 7.
    WritePlayers({Player("00011", "Brum,Javen", "GB", "QB"), kicker,
                  Player("00012", "Quor,Tylon", "GB", "RB"),
                  // Two namesakes without an identifier: only the second fits.
                  Player("", "Vant,Marric", "DAL", "WR"), Player("", "Vant,Marric", "GB", "WR"),
                  Player("00014", "Thorn,Ely", "GB", "TE")});
    WriteFile("22WK05CO.TXT",
              {";2022 NFL week 5",
               Offense("Brum,Javen", "11", "DAL", "QB")
                   .Num(53, 55, 20)
                   .Num(57, 59, 31)
                   .Num(61, 63, 250)
                   .Num(65, 66, 2)
                   .Num(82, 84, 3)
                   .Num(86, 88, -4)
                   .Num(152, 153, 1)
                   .Put(155, "T025O003"),
               Offense("Kest,Orv", "20", "GB", "PK").Num(114, 116, 3).Put(155, "G035"),
               Offense("Quor,Tylon", "00012", "GB", "RB")
                   .Num(82, 84, 15)
                   .Num(86, 88, 80)
                   .Num(100, 102, 2)
                   .Num(104, 106, 11)
                   .Put(155, "XR02XR01R010"),
               Offense("Vant,Marric", "33", "GB", "WR").Num(100, 102, 5).Num(104, 106, 60),
               Offense("Thorn,Ely", "14", "GB", "TE").Num(100, 102, 4).Num(104, 106, 40),
               Offense("Nobody,Zero", "0", "GB", "RB").Num(82, 84, 5),
               Offense("Nobody,Blank", "", "GB", "RB").Num(82, 84, 5),
               Offense("Lineman,Big", "90", "GB", "OT").Num(82, 84, 1),
               Offense("Fake,Unit", "TODAL", "DAL", "QB").Num(57, 59, 40),
               Offense("Zell,Dray", "55", "dal", "wr").Num(100, 102, 1)});
    // The season matches, so only the missing team file is asked about.
    ts.prompter.Expect(kNoTeamStats);
    const StatsImportResult result = Import();
    ASSERT_TRUE(result.Completed);
    ExpectScriptDone();
    EXPECT_EQ(ById("00012").Week(5).ScoringPlays, Fixed("XR02XR01R010", 40));
    // Four existing players with identifiers are updated; the claimed namesake and the new DAL
    // receiver are the two added, the lower-case team and position of the last line stored
    // upper-case.
    EXPECT_EQ(result.Updated, 4);
    EXPECT_EQ(result.Added, 2);
    ASSERT_EQ(result.AddedPlayers.size(), 2u);
    EXPECT_EQ(result.AddedPlayers[0].Text(), "Added 00033 WR GB  Vant,Marric");
    EXPECT_EQ(result.AddedPlayers[1].Text(), "Added 00055 WR DAL Zell,Dray");

    const PlayerRecord qb = ById("00011");
    EXPECT_EQ(qb.NflTeam, "DAL"); // a live run follows the team change
    const WeekStats& q = qb.Week(5);
    // Stat1 31 is columns 57-59, Stat2 20 columns 53-55, Stat3 250 columns 61-63, then 2, 3, -4,
    // and Stat9 1 from 152-153; Played -1 marks a player who took part.
    EXPECT_EQ(q.Stats, (std::array<int16_t, 10>{31, 20, 250, 2, 3, -4, 0, 0, 1, 0}));
    EXPECT_EQ(q.Played, -1);
    // The quarterback's O003 entry is stored as R003 while T025 is kept.
    EXPECT_EQ(q.ScoringPlays, Fixed("T025R003", 40));

    const PlayerRecord k = ById("00020");
    // The three kicks of columns 114-116 follow G035 as EP03; the hand-set Misc survives and the
    // kicker's Played stays 0.
    EXPECT_EQ(k.Week(5).ScoringPlays, Fixed("G035EP03", 40));
    EXPECT_EQ(k.Week(5).Misc, 4);
    EXPECT_EQ(k.Week(5).Played, 0);

    // The namesake on GB took the identifier; the one on DAL did not.
    const PlayerRecord claimed = ById("00033");
    EXPECT_EQ(claimed.NflTeam, "GB ");
    EXPECT_EQ(claimed.Week(5).Stat(7), 5);
    // Record 5, the DAL namesake, still has a blank identifier, while the GB one at record 6 took
    // 00033.
    EXPECT_EQ(players.ReadRecordAt(5)->PlayerId, "     ");
    EXPECT_EQ(claimed.RecordKey, "0006");

    const PlayerRecord added = ById("00055");
    EXPECT_EQ(added.PlayerName, Fixed("Zell,Dray", 20));
    EXPECT_EQ(added.Position, "WR");
    EXPECT_EQ(added.Week(5).Stat(7), 1);

    // No line wrote into a "00000" record, and the lineman was not read.
    EXPECT_EQ(players.FindEntry(ColumnPlayerId, "00000"), -1);
    EXPECT_EQ(players.FindEntry(ColumnPlayerId, "00090"), -1);
    // A line naming a unit's identifier leaves the unit alone.
    EXPECT_EQ(ById("TODAL").Position, "TO");
    EXPECT_EQ(ById("TODAL").Week(5).Stat(1), 0);

    // Three two-point plays of the running back: two rushing by count of
    // plays, none catching.
    for (const char* unit : {"DTGB", "TOGB", "STGB"}) {
        EXPECT_EQ(ById(unit).Week(5).ScoringPlays.left(4), "XR02") << unit;
    }
    // The roll-up: the tight end's catches are in the WR unit.
    const WeekStats wr = ById("WRGB").Week(5);
    // WRGB Stat7 9 is Vant's 5 plus Thorn's 4, and Stat8 100 is 60 plus 40; Zell plays for DAL and
    // is not included.
    EXPECT_EQ(wr.Stat(7), 9);
    EXPECT_EQ(wr.Stat(8), 100);
    const WeekStats rb = ById("RBGB").Week(5);
    EXPECT_EQ(rb.Stat(5), 15);
    // RBGB keeps R010 and gathers the two-point rushes XR02 and XR01 into XR03.
    EXPECT_EQ(rb.ScoringPlays, Fixed("R010XR03", 40));
    EXPECT_EQ(ById("KGB").Week(5).ScoringPlays, Fixed("G035EP03", 40));
    EXPECT_EQ(ById("KGB").Week(5).Misc, 4);
    // The quarterback moved to DAL: GB's unit is empty, DAL's has him.
    EXPECT_EQ(ById("QBGB").Week(5).Stat(3), 0);
    EXPECT_EQ(ById("QBDAL").Week(5).Stat(3), 250);
}

Cols TeamLine(const QString& team, const QString& key, const QString& opponentKey) {
    Cols c;
    // Team name at columns 1 and 17, game key at 21 and opponent key at 46; GB's S212 faces S207
    // and DAL's S207 faces S212.
    c.Put(1, team).Put(17, team).Put(21, key).Put(46, opponentKey);
    return c;
}

TEST_F(StatsImportTest, TeamLinesFillDefensesSpecialTeamsAndOffenses) {
    WritePlayers({Player("00011", "Brum,Javen", "GB", "QB")});
    WriteFile("22WK05CO.TXT",
              {";2022 NFL week 5",
               Offense("Brum,Javen", "11", "GB", "QB").Num(57, 59, 1).Put(155, "XC01")});
    // GB's line sets columns 63-65 to 1; DAL's leaves them blank, which the closing checks treat
    // as DAL's game indicator of 0.
    const QString gb = TeamLine("GB ", "S212", "S207")
                           .Num(52, 53, 27)
                           .Num(56, 57, 13)
                           .Num(63, 65, 1)
                           .Num(75, 77, 210)
                           .Num(82, 84, 4)
                           .Num(97, 99, 88)
                           .Num(112, 114, 2)
                           .Num(125, 126, 1)
                           .Num(135, 137, 1)
                           .Num(203, 205, 1)
                           .Num(242, 244, 301)
                           .Num(261, 263, 122)
                           .Put(276, "I045M012K099");
    const QString dal = TeamLine("DAL", "S207", "S212").Num(52, 53, 13).Num(56, 57, 27);
    // Lines before the ";Team   totals" header and the non-team line after the separator must be
    // passed over; special teams lines follow their own header.
    WriteFile("22WK05CT.TXT",
              {";2022 team statistics", "ignored before the header", ";Team   totals", gb, dal,
               ";----|SPT----", "not a team line", ";Team   special teams",
               Cols()
                   .Put(17, "GB ")
                   .Put(21, "S112")
                   .Num(52, 54, 95)
                   .Num(56, 57, 1)
                   .Num(59, 60, 1)
                   .Num(62, 63, 0),
               Cols().Put(17, "DAL").Put(21, "S107").Num(52, 54, 40)});
    // Snapshot to prove the DAL defense record is left exactly as it was.
    const PlayerRecord dalDefenseBefore = ById("DTDAL");
    ASSERT_TRUE(Import().Completed);
    ExpectScriptDone();

    const WeekStats d = ById("DTGB").Week(5);
    // Stat1 88 is columns 97-99, Stat2 210 columns 75-77, Stat3 13 columns 56-57, Stat5 4 columns
    // 82-84, Stat6 2 columns 112-114.
    EXPECT_EQ(d.Stats, (std::array<int16_t, 10>{88, 210, 13, 1, 4, 2, 1, 2, 1, 0}));
    EXPECT_EQ(d.Played, -1);
    // Pass 1's two-point play stays first; the line's plays follow.
    EXPECT_EQ(d.ScoringPlays, Fixed("XC01I045P012K099", 40));

    const WeekStats s = ById("STGB").Week(5);
    EXPECT_EQ(s.Stat(2), 95);
    // STGB's Stat1 40 is DAL's special-teams value at columns 52-54 while Stat2 95 is GB's own;
    // its plays drop the I045 that the defense keeps.
    EXPECT_EQ(s.Stat(1), 40);
    EXPECT_EQ(s.Stat(8), 2);
    EXPECT_EQ(s.Stat(9), 1);
    EXPECT_EQ(s.ScoringPlays, Fixed("XC01P012K099", 40));

    const WeekStats o = ById("TOGB").Week(5);
    // TOGB Stat1 122 is columns 261-263, Stat2 301 columns 242-244 and Stat3 27 GB's columns
    // 52-53.
    EXPECT_EQ(o.Stat(1), 122);
    EXPECT_EQ(o.Stat(2), 301);
    EXPECT_EQ(o.Stat(3), 27);
    EXPECT_EQ(o.Stat(4), 2);
    EXPECT_EQ(o.Played, -1);

    // DAL's game indicator is 0: its defense and offense are untouched.
    EXPECT_EQ(ById("DTDAL"), dalDefenseBefore);
    // The unit still has the 999 that ClearNFLWeek left in Stat3.
    EXPECT_EQ(ById("TODAL").Week(5).Stat(3), 999);
}

TEST_F(StatsImportTest, DefensivePlayersAndReturnYards) {
    WritePlayers(
        {Player("00011", "Brum,Javen", "GB", "WR"), Player("00501", "Hollo,Ken", "GB", "LB")});
    WriteFile("22WK05CO.TXT", {";2022", Offense("Brum,Javen", "11", "GB", "WR")});
    Cols lb = Offense("Hollo,Ken", "501", "GB", "LB");
    // Column 49 holds 1 for a player who played; " 1.5" sacks at columns 61-64 are stored as 15.
    lb.Put(49, "1")
        .Num(53, 55, 7)
        .Num(57, 59, 3)
        .Put(61, " 1.5")
        .Num(75, 76, 2)
        .Num(81, 82, 1)
        .Num(94, 95, 1)
        .Num(105, 106, 1)
        .Put(108, "I030");
    Cols cb = Offense("Fenn,Cor", "502", "DAL", "CB");
    cb.Put(49, "0").Num(53, 55, 1);
    Cols de = Offense("Gorr,Lo", "503", "DAL", "DE");
    de.Put(49, "1").Num(53, 55, 2);
    WriteFile("22WK05CD.TXT", {";2022 defense", lb, cb, de});
    // Return yards from columns 56-58 and 69-71 add up: 45 plus 12 gives the receiver's Stat10 of
    // 57.
    WriteFile("22WK05CS.TXT",
              {";returns", Offense("Brum,Javen", "11", "GB", "WR").Num(56, 58, 45).Num(69, 71, 12),
               Cols().Put(27, "00777").Put(33, "GB ").Put(42, "RB").Num(56, 58, 20),
               Offense("Hollo,Ken", "501", "GB", "LB").Num(69, 71, 3)});
    ts.prompter.Expect(kNoTeamStats);
    StatsImportOptions options;
    options.IncludeDefensivePlayers = true;
    const StatsImportResult result = Import(5, options);
    ASSERT_TRUE(result.Completed);
    ExpectScriptDone();

    const WeekStats l = ById("00501").Week(5);
    // Stat1 7, Stat2 3, Stat3 2 (75-76), Stat4 1 (81-82), Stat5 15 from 1.5 sacks, Stat6 1
    // (94-95), Stat7 1 (105-106), Stat10 3 from the return file; I030 comes from column 108.
    EXPECT_EQ(l.Stats, (std::array<int16_t, 10>{7, 3, 2, 1, 15, 1, 1, 0, 0, 3}));
    EXPECT_EQ(l.Played, -1);
    EXPECT_EQ(l.ScoringPlays, Fixed("I030", 40));
    // Not played (column 49 is 0): not added. Played: added as DL.
    EXPECT_EQ(players.FindEntry(ColumnPlayerId, "00502"), -1);
    EXPECT_EQ(ById("00503").Position, "DL");
    // Return yards go to Stat10 and make him count as having played.
    const WeekStats w = ById("00011").Week(5);
    EXPECT_EQ(w.Stat(10), 57);
    EXPECT_EQ(w.Played, -1);
    // A return line without a name adds nobody.
    EXPECT_EQ(players.FindEntry(ColumnPlayerId, "00777"), -1);
    // Only the DE was added; the CB did not play and the nameless return line was passed over.
    EXPECT_EQ(result.Added, 1);
}

// Each file is read whole; one far larger than any week's statistics (here
// a sparse file of 65 MB) is refused before anything is written.
TEST_F(StatsImportTest, AFileLargerThanAnyWeeksStatisticsChangesNothing) {
    WritePlayers({Player("00012", "Quor,Tylon", "GB", "RB")});
    WriteFile("22WK05CO.TXT", {";2022", Offense("Quor,Tylon", "12", "GB", "RB").Num(82, 84, 9)});
    QFile huge(ts.PathOf("stats/22WK05CT.TXT"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Resizing an empty file to 65 MB makes it larger than the import accepts, so it is refused
    // before the offensive data is stored.
    ASSERT_TRUE(huge.resize(65LL * 1024 * 1024));
    huge.close();
    const QByteArray before = ReadAll(players.Path());
    ts.prompter.Expect(QDir::toNativeSeparators(ts.PathOf("stats/22WK05CT.TXT")) +
                           " is larger than any statistics file can be. No statistics were "
                           "imported.",
                       Answer::Ok, QString("Import NFL Stats"));
    EXPECT_FALSE(Import().Completed);
    EXPECT_EQ(ReadAll(players.Path()), before);
    // The refusal leaves the index not suspended.
    EXPECT_FALSE(players.SuspendIndex);
    ExpectScriptDone();
}

TEST_F(StatsImportTest, ReturnYardsOfZeroDoNotUndoPlayed) {
    WritePlayers({Player("00011", "Brum,Javen", "GB", "RB")});
    WriteFile("22WK05CO.TXT", {";2022", Offense("Brum,Javen", "11", "GB", "RB").Num(82, 84, 10)});
    // The return line gives -3 yards, which must not undo the Played value that the 10 rushing
    // yards set.
    WriteFile("22WK05CS.TXT", {Offense("Brum,Javen", "11", "GB", "RB").Num(56, 58, -3)});
    ts.prompter.Expect(kNoTeamStats);
    ASSERT_TRUE(Import().Completed);
    EXPECT_EQ(ById("00011").Week(5).Played, -1);
}

TEST_F(StatsImportTest, ImportingTheSameWeekTwiceChangesNothing) {
    WritePlayers(
        {Player("00012", "Quor,Tylon", "GB", "RB"), Player("00020", "Kest,Orv", "GB", "K ")});
    WriteFile("22WK05CO.TXT",
              {";2022", Offense("Quor,Tylon", "12", "GB", "RB").Num(82, 84, 9).Put(155, "XR01XC01"),
               Offense("Kest,Orv", "20", "GB", "K ").Num(114, 116, 2),
               Offense("Added,Once", "44", "GB", "WR").Num(100, 102, 2)});
    WriteFile(
        "22WK05CT.TXT",
        {";Team", ";Team ",
         TeamLine("GB ", "S212", "S207").Num(63, 65, 1).Num(97, 99, 50).Put(276, "I010K050")});
    ASSERT_TRUE(Import().Completed);
    // The first import stores the stats and adds Added,Once; these bytes are the target for both
    // repeats.
    const QByteArray once = ReadAll(players.Path());
    // The defense unit collects the two-point plays XR01 and XC01 first and the team line's I010
    // and K050 after.
    EXPECT_EQ(ById("DTGB").Week(5).ScoringPlays, Fixed("XR01XC01I010K050", 40));
    ASSERT_TRUE(Import().Completed);
    EXPECT_EQ(ReadAll(players.Path()), once);
    // Clearing the week before importing again also ends with identical bytes, the added player
    // included.
    ASSERT_TRUE(Import(5, {.ClearWeek = true}).Completed);
    EXPECT_EQ(ReadAll(players.Path()), once);
    ExpectScriptDone();
}

TEST_F(StatsImportTest, EveryWayOutAfterSuspendingResumesTheIndex) {
    WritePlayers({Player("00011", "Brum,Javen", "GB", "QB")});
    QStringList co = {";2022"};
    for (int i = 0; i < 50; ++i) {
        // Fifty unknown running backs, identifiers 100 to 149, give many lines that each add a
        // player.
        co << Offense(QStringLiteral("New,Player%1").arg(i), QString::number(100 + i), "GB", "RB")
                  .Num(82, 84, 1);
    }
    WriteFile("22WK05CO.TXT", co);
    int lines = 0;
    // Cancels from inside the progress callback on the tenth offensive status, after some players
    // were already added.
    Progress cancelling([&](qint64, qint64, const QString& status) {
        if (status.startsWith("Now importing offensive") && ++lines == 10) {
            cancelling.Cancel();
        }
    });
    const auto files = StatsFilesFor(ts.PathOf("stats/22WK05CO.TXT"));
    ASSERT_TRUE(files.has_value());
    const StatsImportResult result =
        ImportStats(ts.session(), players, nullptr, *files, {}, cancelling);
    EXPECT_FALSE(result.Completed);
    EXPECT_GT(result.Added, 0);
    // Leaving early still resumes the index and marks the data changed, because the players added
    // before the cancel stay.
    EXPECT_FALSE(players.SuspendIndex);
    EXPECT_TRUE(ts.session().DataChanged);
    // The players added before the cancel are in the rebuilt index.
    for (const AddedPlayer& added : result.AddedPlayers) {
        EXPECT_GE(players.FindEntry(ColumnPlayerId, added.PlayerId), 0);
    }
}

TEST_F(StatsImportTest, MissingIdsOnTheOpenLeaguesRostersAreAskedAbout) {
    WritePlayers({Player("", "Brum,Javen", "GB", "QB")});
    WriteFile("22WK05CO.TXT", {";2022", Offense("Brum,Javen", "11", "GB", "QB").Num(57, 59, 3)});
    League league(ts.session());
    ASSERT_TRUE(NewLeague(league).has_value());
    TeamRecord team;
    ASSERT_TRUE(league.GetRecord(1, team));
    // Key 0002 is Brum's record, the first WritePlayers writes, so the roster now holds a player
    // with a blank identifier.
    team.Rosters[0][0].RecordKey = "0002";
    ASSERT_TRUE(league.PutRecord(1, team));
    const QByteArray before = ReadAll(players.Path());
    ts.prompter.Expect("Warning! The following players don't have an ID: Brum,Javen  These "
                       "players will not be updated by the import process. Continue?",
                       Answer::No, QString("Missing IDs"));
    const auto files = StatsFilesFor(ts.PathOf("stats/22WK05CO.TXT"));
    const StatsImportResult result =
        ImportStats(ts.session(), players, &league, *files, {}, progress);
    EXPECT_FALSE(result.Completed);
    EXPECT_EQ(ReadAll(players.Path()), before);
    EXPECT_FALSE(players.SuspendIndex);
    ExpectScriptDone();
}

TEST_F(StatsImportTest, TheCommandChecksTheLeagueTheNameAndTheWeek) {
    WritePlayers({});
    ts.prompter.Expect("A league must be opened before stats can be imported!", Answer::Ok,
                       QString("Import Stats"));
    // Without a league the command shows its message and returns no file set.
    EXPECT_FALSE(BeginStatsImport(ts.session(), nullptr).has_value());

    League league(ts.session());
    ASSERT_TRUE(NewLeague(league).has_value());
    WriteFile("22WK05CO.TXT", {";2022"});
    const QString title = ts.session().MessageTitle;
    // Each ExpectFile answers one file dialog: the first three calls fail on a CT name, a missing
    // week 6 file and a declined mismatch with week 1; the fourth, in lower case, is accepted.
    ts.prompter.ExpectFile(ts.PathOf("stats/22WK05CT.TXT"))
        .Expect("This file does not appear to be in the correct format (22WK##CO.TXT). Please "
                "select the offensive player file that has this format.")
        .ExpectFile(ts.PathOf("stats/22WK06CO.TXT"))
        .Expect("File not found! Please enter a valid import file name.")
        .ExpectFile(ts.PathOf("stats/22WK05CO.TXT"))
        .Expect("The week number of this file (05) does not match the current NFL week of 1!  Do "
                "you wish to continue?",
                Answer::No)
        .ExpectFile(ts.PathOf("stats/22wk05co.txt"))
        .Expect("The week number of this file (05) does not match the current NFL week of 1!  Do "
                "you wish to continue?",
                Answer::Yes);
    EXPECT_FALSE(BeginStatsImport(ts.session(), &league).has_value());
    EXPECT_FALSE(BeginStatsImport(ts.session(), &league).has_value());
    EXPECT_FALSE(BeginStatsImport(ts.session(), &league).has_value());
    const auto files = BeginStatsImport(ts.session(), &league);
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->Week, 5);
    // The set points at the file as named on disk, and its folder becomes the import folder.
    EXPECT_EQ(files->Co, ts.PathOf("stats/22WK05CO.TXT"));
    EXPECT_EQ(ts.session().Settings.ImportFolder, ts.PathOf("stats"));
    ExpectScriptDone();
    const Message& question = ts.prompter.Messages().back();
    // The mismatch question defaults to No and carries the session's message title.
    EXPECT_EQ(question.DefaultButton, Answer::No);
    EXPECT_EQ(question.Title, title);
}

// Records the file dialog's request and answers it.
class DialogPrompter : public ScriptedPrompter {
public:
    // Records every request and returns the preset answer; an empty answer acts as a cancelled
    // dialog.
    std::optional<QString> OpenFile(const FileRequest& request) override {
        requests.append(request);
        return answer;
    }
    QList<FileRequest> requests;
    std::optional<QString> answer;
};

TEST(ChooseStatsImportFile, ProposesTheCurrentWeeksFileAndRemembersTheFolder) {
    TestSession ts;
    DialogPrompter dialog;
    Services services{dialog,       ts.errors, ts.clock,     ts.random,
                      ts.clipboard, ts.sound,  ts.processes, ts.secrets};
    Session session(services, ts.Folder());
    session.Settings.SeasonYear = QStringLiteral("2022");
    session.Settings.ImportFolder = ts.PathOf("old");
    session.Settings.ImportFilterIndex = 2;
    League league(session);
    ASSERT_TRUE(NewLeague(league).has_value());
    // Current week 3 plus offset 4 proposes week 7, named with the season's last two digits:
    // 22WK07CO.TXT.
    ASSERT_TRUE(league.UpdateOptionsRecord([](LeagueOptions& o) {
        o.CurrentWeek = 3;
        o.StartWeekOffset = 4;
    }));

    dialog.answer = ts.PathOf("new/22WK07CO.TXT");
    EXPECT_EQ(ChooseStatsImportFile(session, league), dialog.answer);
    ASSERT_EQ(dialog.requests.size(), 1);
    const FileRequest& request = dialog.requests.front();
    EXPECT_EQ(request.Title, "Open Stats Import File");
    // The dialog opens in the remembered folder, and the filter index sent is 1 although the
    // settings held 2.
    EXPECT_EQ(request.Folder, ts.PathOf("old"));
    EXPECT_EQ(request.FileName, "22WK07CO.TXT");
    EXPECT_EQ(request.Filters, QStringList({"(22WK??CO.TXT) (22WK??CO.TXT)", "All Files (*.*)"}));
    EXPECT_EQ(request.FilterIndex, 1);
    // Choosing a file moves the remembered folder to that file's folder.
    EXPECT_EQ(session.Settings.ImportFolder, ts.PathOf("new"));

    dialog.answer.reset();
    // A cancelled dialog gives no file and leaves the folder as it was.
    EXPECT_FALSE(ChooseStatsImportFile(session, league).has_value());
    EXPECT_EQ(session.Settings.ImportFolder, ts.PathOf("new"));
}

} // namespace
} // namespace kvl::test
