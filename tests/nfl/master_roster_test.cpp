/*
 * Drives the NFL master roster code against files in a test session folder. PreloadNFLFile reads
 * PLAYERS.NFL, and DEFENSE.NFL when defensive players are wanted, into the player file.
 * RefreshPlayerFile reconciles that file with a newer master list, and ResetPlayerStats and
 * ExportPlayerStats work on what was loaded. The fixture opens the player file in SetUp, and each
 * test scripts the prompts it expects on ts.prompter in order, then lets ExpectScriptDone report
 * any mismatch. Results are checked by reading the player file's bytes back as fixed-length
 * records; record 1 is the header, and its first characters hold the next free record number.
 */
#include "nfl/master_roster.h"
#include "nfl/nfl_tables.h"
#include "support/test_session.h"
#include "support/write_fault_sweep.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace kvl {
namespace {

// A master roster line: name in 1-20, number in 27-31, team in 33-35,
// position in 42-43.
QString Line(const QString& name, int number, const QString& team, const QString& position) {
    // The name is padded to 26 columns, so columns 21-26 stay blank. For example,
    // Line("Back,Full", 123, "DAL", "FB") gives "Back,Full" plus 17 blanks, then "  123", a blank,
    // "DAL", six blanks, "FB" and "  1999".
    return PadRight(name, 26) + QStringLiteral("%1").arg(number, 5) + u' ' + PadRight(team, 3) +
           QString(6, u' ') + PadRight(position, 2) + QStringLiteral("  1999");
}

// Each line ends in CR LF, the last one included, and the text is written as Latin-1. ASSERT_TRUE
// returns from this void helper on failure, so the calling test goes on without the file.
void WriteText(const QString& path, const QStringList& lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so later size or content checks fail
    // instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PlayerRecord RecordAt(const QByteArray& file, int n) {
    // Records are numbered from 1, so record n starts at byte (n - 1) * PlayerRecordLength; record
    // 2 starts right after the header record.
    return DecodePlayerRecord(file.mid((n - 1) * PlayerRecordLength, PlayerRecordLength));
}

class MasterRosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The session folder starts empty, so opening the player file raises the first-run notice,
        // which must be scripted before OpenNFLFile is called.
        ts.prompter.Expect(
            "This appears to be the first time you are running the program. Make sure you review "
            "System Options and User Preferences (on the File menu) so you are aware of how the "
            "program can be customized.");
        ASSERT_TRUE(players.OpenNFLFile());
    }
    QString Path(const QString& name) const { return ts.PathOf(name); }
    QString FileBytesPath() const { return ts.PathOf(PlayerFileName); }
    void ExpectScriptDone() {
        EXPECT_TRUE(ts.prompter.Failures().isEmpty())
            << ts.prompter.Failures().join('\n').toStdString();
    }
    // Loads the given PLAYERS.NFL lines answering No to the initial question.
    LoadResult Load(const QStringList& lines) {
        // Writes the upper-case name; the refresh test shows a newer lower-case copy beside it
        // being used instead.
        WriteText(Path("PLAYERS.NFL"), lines);
        ts.prompter.Expect(kInitialQuestion, Answer::No, QString("Initial Load"));
        ts.prompter.Expect("NFL player data file has been loaded.");
        return PreloadNFLFile(ts.session(), players, options, progress);
    }
    RefreshResult Refresh() { return RefreshPlayerFile(ts.session(), players, options, progress); }

    static inline const QString kInitialQuestion =
        "Initial load of NFL player file. Should individual defensive players be included?\n\n"
        "Do not include defensive players if you don't need them. Answer No if you do not use "
        "defensive players or only use team defenses.";
    // Declaration order matters: players is built from ts.session(), so ts must be declared before
    // it.
    test::TestSession ts;
    PlayerFile players{ts.session()};
    MasterRosterOptions options;
    Progress progress;
};

TEST(MasterPosition, MapsTheFileCodes) {
    const struct {
        const char* Code;
        std::optional<QString> Stored;
    } cases[] = {
        {"QB", "QB"},         {"k", "K "},          {"PK", "K "}, {"P", "K "},  {"fb", "RB"},
        {"HB", "RB"},         {"S", "DB"},          {"CB", "DB"}, {"DE", "DL"}, {"NT", "DL"},
        {"DT", "DL"},         {"lb", "LB"},         {"OT", ""},   {"OL", ""},   {"OG", ""},
        {"XX", std::nullopt}, {"TO", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapMasterPosition(c.Code), c.Stored) << c.Code;
    }
    // 99 comes back as 21 while 7 is kept, so the week passed through is limited to 21.
    EXPECT_EQ(RemovalRosterWeek(99), 21);
    EXPECT_EQ(RemovalRosterWeek(7), 7);
}

TEST_F(MasterRosterTest, LoadWritesPlayersThenTheUnitsOfEveryTeam) {
    // A leftover defense in the buffer must not leak 999 into the players.
    players.Buffer.Position = "DT";
    WriteText(Path("players.nfl"), // downloads are saved lower-case
              {"<pre>", "; comment", Line("Back,Full", 123, "DAL", "FB"),
               Line("Tackle,Big", 124, "DAL", "OT"), Line("Nowhere,Guy", 125, "XYZ", "QB"),
               Line("Kicker,Kim", 126, "GB", "pk"), Line("Free,Agent", 127, "FA", "wr"), "</pre>"});
    // Only three of the five lines become players: Tackle,Big's OT maps to an empty code and is
    // dropped without a prompt, and Nowhere,Guy's team XYZ raises the warning. The free agent is
    // loaded.
    ts.prompter.Expect(kInitialQuestion, Answer::No, QString("Initial Load"));
    ts.prompter.Expect("Warning! Player Nowhere,Guy has an invalid NFL team code! (XYZ) Player "
                       "not added.");
    ts.prompter.Expect("NFL player data file has been loaded.");
    const LoadResult result = PreloadNFLFile(ts.session(), players, options, progress);
    ExpectScriptDone();
    EXPECT_TRUE(result.Loaded);
    EXPECT_EQ(result.Players, 3);
    // 224 units are 7 per team for 32 teams, the same count the fault sweep computes as 7 *
    // NflTeamCount.
    EXPECT_EQ(result.Units, 224);
    EXPECT_TRUE(ts.session().DataChanged);

    const QByteArray file = ReadAll(FileBytesPath());
    // Record 1 is the header, players take records 2-4 and units 5-228, so the next free record is
    // 2 + 3 + 224 = 229.
    const int next = 2 + 3 + 224;
    // The header starts with the next record number followed by a blank: "229 ".
    EXPECT_EQ(file.left(4), QByteArray::number(next) + ' ');
    EXPECT_EQ(players.NextRecord(), next);
    // The header is not indexed, so the index holds 3 players plus 224 units.
    EXPECT_EQ(players.PlayerIndex().size(), 227u);

    const PlayerRecord back = RecordAt(file, 2);
    // Record keys are four zero-padded digits, player ids five digits, and names are padded to 20
    // characters. The file code FB is stored as RB.
    EXPECT_EQ(back.RecordKey, "0002");
    EXPECT_EQ(back.PlayerId, "00123");
    EXPECT_EQ(back.PlayerName, "Back,Full           ");
    EXPECT_EQ(back.NflTeam, "DAL");
    EXPECT_EQ(back.Position, "RB");
    // Zero here confirms the leftover "DT" in the buffer did not reach this player.
    EXPECT_EQ(back.Week(1).Stat(3), 0);
    EXPECT_EQ(RecordAt(file, 3).Position, "K ");
    EXPECT_EQ(RecordAt(file, 3).NflTeam, "GB ");
    EXPECT_EQ(RecordAt(file, 4).NflTeam, "FA ");

    // Units: offenses of all teams, then QB, K, RB, WR team by team, then
    // special teams, then defenses.
    const struct {
        int Record;
        const char* Id;
        const char* Name;
        const char* Position;
        int Stat3;
    } units[] = {
        {5, "TOARI", "Team Offense - ARI  ", "TO", 999},
        {5 + 11, "TOGB ", "Team Offense - GB   ", "TO", 999},
        {5 + 32, "QBARI", "QB Team - ARI       ", "QB", 0},
        {5 + 33, "KARI", "Kicker Team - ARI   ", "K ", 0},
        {5 + 34, "RBARI", "RB Team - ARI       ", "RB", 0},
        {5 + 35, "WRARI", "WR Team - ARI       ", "WR", 0},
        {5 + 32 + 4 * 11 + 1, "KGB  ", "Kicker Team - GB    ", "K ", 0},
        {5 + 32 + 128, "STARI", "Special Teams - ARI ", "ST", 0},
        {5 + 32 + 128 + 32, "DTARI", "Defense - ARI       ", "DT", 999},
        {5 + 32 + 128 + 63, "DTWAS", "Defense - WAS       ", "DT", 999},
    };
    for (const auto& u : units) {
        const PlayerRecord r = RecordAt(file, u.Record);
        EXPECT_EQ(r.RecordKey, RecordKeyText(u.Record));
        // Fixed pads "KARI" to five characters, since every id field is five wide.
        EXPECT_EQ(r.PlayerId, Fixed(u.Id, 5)) << u.Record;
        EXPECT_EQ(r.PlayerName, u.Name) << u.Record;
        EXPECT_EQ(r.Position, u.Position) << u.Record;
        // Only team offense and defense units carry 999 in stat 3 of week 21; the position units
        // start at 0.
        EXPECT_EQ(r.Week(21).Stat(3), u.Stat3) << u.Record;
        EXPECT_EQ(r.Salary, 0);
    }
}

// A failed, cut-short or interrupted write anywhere in a load leaves the
// player file as it was (put back at once, or when it is next opened).
TEST_F(MasterRosterTest, AFaultAtAnyWriteOfALoadLeavesTheFileAsItWas) {
    WriteText(Path("PLAYERS.NFL"),
              {Line("Back,Full", 123, "DAL", "RB"), Line("Kicker,Kim", 126, "GB", "K")});
    // The defensive-player answer is fixed up front, and no prompt is scripted, because the sweep
    // runs the same load many times.
    options.InitialLoadAnswer = false;
    // Closing and reopening lets the player file put itself back on open when a write was cut
    // short. The sweep uses this before each run and again after the fault.
    const auto open = [&] {
        players.Close();
        ASSERT_TRUE(players.OpenNFLFile());
    };
    // SweepWriteFaults injects a fault at each write in turn and returns how many writes one clean
    // run makes. For two players that is 1 + 2 + 224 + 1 = 228.
    const int writes = test::SweepWriteFaults(
        {FileBytesPath()}, open,
        [&] { return PreloadNFLFile(ts.session(), players, options, progress).Loaded; }, open);
    // The journal, two players, the units of every team, the header.
    EXPECT_EQ(writes, 1 + 2 + 7 * NflTeamCount + 1);
}

// Three stages. With no master file there is only a not-found notice. With only comment and markup
// lines, a Yes to the question leads to the DEFENSE.NFL not-found notice. With an empty
// DEFENSE.NFL, a No leads to "No players found".
TEST_F(MasterRosterTest, LoadWithoutPlayerLinesChangesNothing) {
    ts.prompter.Expect(
        "PLAYERS.NFL file not found. This file is needed to be able to load the offensive "
        "players. Players must be manually added.");
    EXPECT_FALSE(PreloadNFLFile(ts.session(), players, options, progress).Loaded);

    WriteText(Path("PLAYERS.NFL"), {"; only", "<html>", "; comments"});
    ts.prompter.Expect(kInitialQuestion, Answer::Yes);
    ts.prompter.Expect(
        "DEFENSE.NFL file not found. This file is needed to be able to load the defensive "
        "players. Players must be manually added.");
    bool chosen = false;
    // The callback fires once the user has answered the question, even though the load then fails.
    options.IncludeDefensivePlayersChosen = [&] { chosen = true; };
    EXPECT_FALSE(PreloadNFLFile(ts.session(), players, options, progress).Loaded);
    EXPECT_TRUE(chosen);

    WriteText(Path("DEFENSE.NFL"), {"; nothing"});
    ts.prompter.Expect(kInitialQuestion, Answer::No);
    ts.prompter.Expect("No players found to load!");
    EXPECT_FALSE(PreloadNFLFile(ts.session(), players, options, progress).Loaded);
    ExpectScriptDone();
    // After all three failed loads the file is still just its header record, and DataChanged stays
    // false.
    EXPECT_EQ(ReadAll(FileBytesPath()).size(), PlayerRecordLength);
    EXPECT_FALSE(ts.session().DataChanged);
}

TEST_F(MasterRosterTest, LoadCancelledAtThePositionQuestionLeavesAConsistentHeader) {
    // One,A is written first; then Two,B's ZZ maps to nullopt, so the load asks for a position.
    WriteText(Path("PLAYERS.NFL"), {Line("One,A", 1, "ARI", "QB"), Line("Two,B", 2, "ARI", "ZZ")});
    ts.prompter.Expect(kInitialQuestion, Answer::No);
    // A blank entry counts as no position, and a No to the cancel question brings the input prompt
    // back.
    ts.prompter.ExpectInput(QString(" "));
    ts.prompter.Expect("No position entered - do you wish to cancel the load process?", Answer::No,
                       QString("Invalid Position"));
    // nullopt stands for a dismissed input prompt, which leads to the same cancel question; Yes
    // aborts the load.
    ts.prompter.ExpectInput(std::nullopt);
    ts.prompter.Expect("No position entered - do you wish to cancel the load process?",
                       Answer::Yes);
    ts.prompter.Expect("Load process has been aborted.", Answer::Ok, QString("Load NFL File"));
    EXPECT_FALSE(PreloadNFLFile(ts.session(), players, options, progress).Loaded);
    ExpectScriptDone();
    ASSERT_EQ(ts.prompter.Inputs().size(), 2);
    EXPECT_EQ(ts.prompter.Inputs()[0].Prompt,
              "Invalid position code for Two,B. Please enter a valid position code (QB, RB, WR, "
              "TE, K, DB, DL, LB)");
    // One,A already sits at record 2, and the header was updated to match, so the next record
    // reads "3   " rather than the value from before the load.
    EXPECT_EQ(ReadAll(FileBytesPath()).left(4), "3   ");
    EXPECT_EQ(players.NextRecord(), 3);

    // A typed code is mapped like a file's.
    players.Close();
    QFile::remove(FileBytesPath());
    QFile(FileBytesPath()).open(QIODevice::WriteOnly);
    ts.prompter.Expect("This appears to be the first time you are running the program. Make sure "
                       "you review System Options and User Preferences (on the File menu) so you "
                       "are aware of how the program can be customized.");
    QFile::remove(FileBytesPath());
    // Reopening with the file gone raises the first-run notice again, which is why it was scripted
    // first.
    ASSERT_TRUE(players.OpenNFLFile());
    ts.prompter.Expect(kInitialQuestion, Answer::No);
    // "cb" is mapped through the same table as file codes, so it is stored as DB.
    ts.prompter.ExpectInput(QString("cb"));
    ts.prompter.Expect("NFL player data file has been loaded.");
    EXPECT_TRUE(PreloadNFLFile(ts.session(), players, options, progress).Loaded);
    ExpectScriptDone();
    EXPECT_EQ(RecordAt(ReadAll(FileBytesPath()), 3).Position, "DB");
}

TEST_F(MasterRosterTest, LoadStopsAtTheRecordLimit) {
    QStringList lines;
    // 9900 players plus 224 units need more record keys than the four-digit keys 0001-9999 allow.
    for (int i = 1; i <= 9900; ++i) {
        lines << Line(QStringLiteral("Player%1,Test").arg(i), i, "ARI", "WR");
    }
    WriteText(Path("PLAYERS.NFL"), lines);
    ts.prompter.Expect(kInitialQuestion, Answer::No);
    ts.prompter.Expect(NoUniqueKeysMessage);
    const LoadResult result = PreloadNFLFile(ts.session(), players, options, progress);
    ExpectScriptDone();
    EXPECT_FALSE(result.Loaded);
    // Records 2 through 9999 are filled, 9998 in all; the load then reports NoUniqueKeysMessage
    // and returns Loaded false.
    EXPECT_EQ(result.Players + result.Units, 9998);
    const QByteArray file = ReadAll(FileBytesPath());
    // The header still names the record after the last one written, and the file holds exactly
    // 9999 records.
    EXPECT_EQ(file.left(5), "10000");
    EXPECT_EQ(file.size(), 9999 * PlayerRecordLength);
    EXPECT_EQ(RecordAt(file, 9999).RecordKey, "9999");
}

TEST_F(MasterRosterTest, RefreshFollowsChangesAndKeepsStatistics) {
    // These land in records 2-6 in this order: Mover, Stayer, Gone, Rostered, Loose.
    Load({Line("Mover,Mo", 10, "DAL", "WR"), Line("Stayer,St", 11, "DAL", "RB"),
          Line("Gone,Gus", 12, "DAL", "QB"), Line("Rostered,Ro", 13, "DAL", "TE"),
          Line("Loose,Lu", 14, "DAL", "WR")});
    // Give the mover statistics and a salary, and add a hand-entered player.
    players.Column = ColumnRecordKey;
    // ColumnRecordKey makes PlayerAccess look the player up by record key, here Mover,Mo at record
    // 2.
    players.Key = "0002";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    players.Buffer.Week(3).Stat(8) = 88;
    players.Buffer.Salary = 5000;
    players.Buffer.InjuredReserve = -1;
    ASSERT_EQ(players.PlayerAccess(UpdatePlayer), 0);
    PlayerRecord byHand;
    ClearNFLORecord(byHand);
    byHand.PlayerName = Fixed("Hand,Made", 20);
    byHand.NflTeam = "ARI";
    byHand.Position = "QB";
    players.Buffer = byHand;
    ASSERT_EQ(players.PlayerAccess(AddPlayer), 0);
    // The hand-made player takes the next free record after the loaded players and units.
    const int handRecord = players.Buffer.RecordKey.toInt();
    // Cleared so the check after the refresh shows that the refresh itself set DataChanged.
    ts.session().DataChanged = false;

    // A download saves its copy in lower case beside the older upper-case one.
    QFile old(Path("PLAYERS.NFL"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // The upper-case file is backdated by an hour so the lower-case download is the newer of the
    // two.
    old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    old.close();
    // Checks several line kinds. A ';' line and the "Updated" line are ignored, and so is anything
    // after "</pre>". Number 12000 fits the five columns but its OT position drops it. The
    // rookie's lower-case "dal" and "hb" still match.
    WriteText(Path("players.nfl"),
              {"<pre>", "Updated: 2022-09-01", ";" + Line("Comment,Cy", 30, "DAL", "QB").mid(1),
               Line("Mover,Mo", 10, "NYG", "WR"), Line("Stayer,St", 11, "DAL", "RB"),
               Line("Loose,Lu", 14, "FA", "WR"), Line("Lineman,Lee", 12000, "DAL", "OT"),
               Line("Rookie,Ray", 20, "dal", "hb"), Line("Rookie,Ray", 20, "DAL", "HB"), "</pre>",
               Line("After,End", 21, "DAL", "QB")});
    // Gone,Gus and Rostered,Ro are both missing from the new list, but only record 5 is reported
    // as kept by an open league, so only Gone,Gus is deleted.
    options.KeptByOpenLeague = [](int record) { return record == 5; }; // Rostered,Ro
    // Loose,Lu counts as updated (his team changed to FA) and then as deleted.
    ts.prompter.Expect("NFL player data file has been refreshed. Players added = 1  deleted = 2  "
                       "updated = 2",
                       Answer::Ok, QString("Refreshing NFL Player File"));
    // Expected counts: Mover,Mo moved to NYG; the rookie is added once; Gone,Gus and Loose,Lu are
    // removed.
    const RefreshResult result = Refresh();
    ExpectScriptDone();
    EXPECT_TRUE(result.Refreshed);
    EXPECT_TRUE(ts.session().DataChanged);
    // Whatever titles the dialogs used, the refresh leaves MessageTitle at this value.
    EXPECT_EQ(ts.session().MessageTitle, "Korvella");

    const QByteArray file = ReadAll(FileBytesPath());
    const PlayerRecord mover = RecordAt(file, 2);
    EXPECT_EQ(mover.NflTeam, "NYG");
    // A team change rewrites only the roster fields; the statistics, salary and injured-reserve
    // flag set earlier survive.
    EXPECT_EQ(mover.Week(3).Stat(8), 88);
    EXPECT_EQ(mover.Salary, 5000);
    EXPECT_EQ(mover.InjuredReserve, -1);
    // A deleted record keeps its slot but its key is blanked to four spaces.
    EXPECT_EQ(RecordAt(file, 4).RecordKey, "    "); // Gone,Gus
    EXPECT_EQ(RecordAt(file, 5).PlayerName.trimmed(), "Rostered,Ro");
    EXPECT_EQ(RecordAt(file, 6).RecordKey, "    "); // Loose,Lu went to FA
    // The rookie, listed twice, is added once, after the hand-made player.
    EXPECT_EQ(RecordAt(file, handRecord + 1).PlayerId, "00020");
    int rookies = 0;
    for (const PlayerIndexEntry& e : players.PlayerIndex()) {
        if (e.PlayerId == u"00020") {
            ++rookies;
            EXPECT_EQ(e.Position, "RB");
            EXPECT_EQ(e.NflTeam, "DAL");
        }
        EXPECT_NE(e.PlayerId, "12000");
        EXPECT_NE(e.PlayerId, "00021");
        EXPECT_NE(e.PlayerId, "00030");
    }
    EXPECT_EQ(rookies, 1);
    EXPECT_EQ(RecordAt(file, handRecord).PlayerName.trimmed(), "Hand,Made");
    // 5 loaded minus 2 deleted, plus 224 units, the hand-made player and the rookie: 229 entries.
    EXPECT_EQ(players.PlayerIndex().size(), 5u - 2u + 224u + 1u + 1u);

    // The same file again: nothing added, nothing updated; the free agent
    // is not brought back.
    ts.prompter.Expect("NFL player data file has been refreshed. Players added = 0  deleted = 0  "
                       "updated = 0");
    // Rostered,Ro is still kept, and Loose,Lu is listed as FA again but not re-added. The refresh
    // does not add free agents, although the initial load does.
    EXPECT_TRUE(Refresh().Refreshed);
    ExpectScriptDone();
}

TEST_F(MasterRosterTest, RefreshWarnsAboutBadLinesAndCanBeCancelled) {
    Load({Line("Steady,Sam", 10, "DAL", "WR"), Line("Other,Oz", 11, "DAL", "QB")});
    const QByteArray before = ReadAll(FileBytesPath());
    WriteText(Path("PLAYERS.NFL"),
              {Line("Steady,Sam", 10, "XYZ", "WR"), Line("Other,Oz", 11, "NYG", "??")});
    // The invalid team only warns and skips that update. The later position prompt is what cancels
    // the refresh.
    ts.prompter.Expect("Waring! Player Steady,Sam has an invalid NFL team code! (XYZ)  Player not "
                       "updated.",
                       Answer::Ok, QString("Refreshing NFL Player File"));
    ts.prompter.ExpectInput(std::nullopt);
    ts.prompter.Expect("No position entered - do you wish to cancel the refresh process?",
                       Answer::Yes, QString("Invalid Position"));
    ts.prompter.Expect("Refresh process has been aborted.", Answer::Ok,
                       QString("Refresh NFL File"));
    EXPECT_FALSE(Refresh().Refreshed);
    ExpectScriptDone();
    // Nothing was written, nobody was removed, and the file was reopened.
    EXPECT_EQ(ReadAll(FileBytesPath()), before);
    EXPECT_EQ(players.PlayerIndex().size(), 2u + 224u);
    // The refresh must leave the index live again after a cancel, not suspended.
    EXPECT_FALSE(players.SuspendIndex);
    EXPECT_EQ(ts.session().MessageTitle, "Korvella");
}

// A player number is one to five digits. A sign, decimal point or exponent
// once read as another number (1e5 as 100000, past every table of numbers,
// or clamped to 99999 and shared by several players), so such lines are left
// out, counted, and said once.
TEST_F(MasterRosterTest, MalformedPlayerNumbersAreSkippedAndCounted) {
    const auto withNumber = [](const QString& name, const QString& number) {
        // Puts any text in the five number columns, right-justified as a real number would be.
        return PadRight(name, 26) + number.rightJustified(5) + QStringLiteral(" DAL      WR  1999");
    };
    const QStringList bad = {withNumber("Exp,Ed", "1e5"), withNumber("Half,Hal", "999.5"),
                             withNumber("Wild,Will", "9e9"), withNumber("Minus,Max", "-5")};
    // 99999 is the largest number accepted, so Good,Gil loads. The four bad lines are reported
    // once, with their count, rather than line by line.
    WriteText(Path("PLAYERS.NFL"), QStringList{Line("Good,Gil", 99999, "DAL", "WR")} + bad);
    ts.prompter.Expect(kInitialQuestion, Answer::No, QString("Initial Load"));
    ts.prompter.Expect("4 lines of the master file were skipped: the player number must be 1 to "
                       "99999.");
    ts.prompter.Expect("NFL player data file has been loaded.");
    const LoadResult loaded = PreloadNFLFile(ts.session(), players, options, progress);
    EXPECT_EQ(loaded.Players, 1);
    EXPECT_EQ(loaded.Skipped, 4);

    WriteText(Path("PLAYERS.NFL"),
              QStringList{Line("Good,Gil", 99999, "NYG", "WR"), Line("New,Ned", 7, "DAL", "QB")} +
                  bad);
    ts.prompter.Expect("4 lines of the master file were skipped: the player number must be 1 to "
                       "99999.");
    ts.prompter.Expect("NFL player data file has been refreshed. Players added = 1  deleted = 0  "
                       "updated = 1");
    const RefreshResult refreshed = Refresh();
    ExpectScriptDone();
    EXPECT_TRUE(refreshed.Refreshed);
    EXPECT_EQ(refreshed.Skipped, 4);
    QStringList ids;
    for (const PlayerIndexEntry& e : players.PlayerIndex()) {
        // Only ids starting with a digit are players; unit ids such as TOARI start with letters.
        if (!e.PlayerId.isEmpty() && e.PlayerId.at(0).isDigit()) {
            ids << e.PlayerId;
        }
    }
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"00007", "99999"}));
}

TEST_F(MasterRosterTest, RefreshWithAnErrorPageChangesNothing) {
    Load({Line("Keep,Me", 10, "DAL", "WR")});
    const QByteArray before = ReadAll(FileBytesPath());
    // A saved error page has no valid player lines, so the refresh must stop before deleting every
    // loaded player.
    WriteText(Path("PLAYERS.NFL"), {"<html><body>", "Sorry, the page you were looking for",
                                    "could not be found", "</body></html>"});
    ts.prompter.Expect("No players found to load!", Answer::Ok,
                       QString("Refreshing NFL Player File"));
    EXPECT_FALSE(Refresh().Refreshed);
    ExpectScriptDone();
    EXPECT_EQ(ReadAll(FileBytesPath()), before);
}

TEST_F(MasterRosterTest, RefreshDropsDefensivePlayersOnlyWhenTheyAreNotKept) {
    WriteText(Path("DEFENSE.NFL"), {Line("Backer,Line", 500, "CHI", "LB")});
    WriteText(Path("PLAYERS.NFL"), {Line("Quarter,Back", 10, "CHI", "QB")});
    ts.prompter.Expect(kInitialQuestion, Answer::Yes);
    ts.prompter.Expect("NFL player data file has been loaded.");
    ASSERT_TRUE(PreloadNFLFile(ts.session(), players, options, progress).Loaded);
    // The Yes answer is kept in options, and the defensive player is written after the offensive
    // one, at record 3.
    ASSERT_TRUE(options.IncludeDefensivePlayers);
    EXPECT_EQ(RecordAt(ReadAll(FileBytesPath()), 3).Position, "LB");

    ts.prompter.Expect("NFL player data file has been refreshed. Players added = 0  deleted = 0  "
                       "updated = 0");
    ASSERT_TRUE(Refresh().Refreshed);
    // With the option off, the defensive player is deleted even though DEFENSE.NFL still lists
    // him.
    options.IncludeDefensivePlayers = false;
    ts.prompter.Expect("NFL player data file has been refreshed. Players added = 0  deleted = 1  "
                       "updated = 0");
    ASSERT_TRUE(Refresh().Refreshed);
    ExpectScriptDone();
    EXPECT_EQ(RecordAt(ReadAll(FileBytesPath()), 3).RecordKey, "    ");
}

TEST_F(MasterRosterTest, ResetClearsOneWeekOrAllWeeks) {
    Load({Line("Stat,Man", 10, "DAL", "WR")});
    players.Column = ColumnPlayerId;
    // DTDAL is the Dallas defense unit, looked up by player id.
    players.Key = "DTDAL";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    players.Buffer.Week(2).Stat(3) = 17;
    players.Buffer.Week(3).Stat(3) = 21;
    ASSERT_EQ(players.PlayerAccess(UpdatePlayer), 0);
    players.Key = "00010";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    players.Buffer.Week(2).Stat(7) = 5;
    players.Buffer.Week(3).Stat(7) = 6;
    players.Buffer.InjuredReserve = -1;
    ASSERT_EQ(players.PlayerAccess(UpdatePlayer), 0);
    ts.session().DataChanged = false;

    ts.prompter.Expect("Stats for week 2 has been successfully reset.", Answer::Ok,
                       QString("Reset NFL Player Stats"));
    // Resetting week 2 puts the defense's stat 3 back to 999, not 0. Other weeks and the
    // injured-reserve flag stay as they are.
    ASSERT_TRUE(ResetPlayerStats(ts.session(), players, 2, progress));
    EXPECT_TRUE(ts.session().DataChanged);
    QByteArray file = ReadAll(FileBytesPath());
    // The defense's record number is taken from the index, not counted by hand from the unit
    // layout.
    const int defense =
        players.PlayerIndex()[players.FindEntry(ColumnPlayerId, "DTDAL")].RecordNumber;
    EXPECT_EQ(RecordAt(file, defense).Week(2).Stat(3), 999);
    EXPECT_EQ(RecordAt(file, defense).Week(3).Stat(3), 21);
    EXPECT_EQ(RecordAt(file, 2).Week(2).Stat(7), 0);
    EXPECT_EQ(RecordAt(file, 2).Week(3).Stat(7), 6);
    EXPECT_EQ(RecordAt(file, 2).InjuredReserve, -1);

    ts.prompter.Expect("Stats for all weeks have been successfully reset.");
    // nullopt resets every week and also clears the injured-reserve flag.
    ASSERT_TRUE(ResetPlayerStats(ts.session(), players, std::nullopt, progress));
    file = ReadAll(FileBytesPath());
    EXPECT_EQ(RecordAt(file, defense).Week(3).Stat(3), 999);
    EXPECT_EQ(RecordAt(file, 2).Week(3).Stat(7), 0);
    EXPECT_EQ(RecordAt(file, 2).InjuredReserve, 0);
    ExpectScriptDone();
}

TEST_F(MasterRosterTest, ExportWritesOneLinePerPlayerInIndexOrder) {
    PlayerRecord lb;
    ClearNFLORecord(lb);
    lb.PlayerId = "00042";
    lb.PlayerName = Fixed("Backer,  Line", 20);
    lb.NflTeam = "GB ";
    lb.Position = "LB";
    WeekStats& w = lb.Week(5);
    for (int n = 1; n <= 10; ++n) {
        w.Stat(n) = static_cast<int16_t>(n);
    }
    // For an LB, 15 in stat 5 is written as 1.5, while the QB case below writes it as 15. Negative
    // values have no leading blank, and Played = -1 is written as True.
    w.Stat(5) = 15;
    w.Stat(4) = -2;
    w.Played = -1;
    w.Misc = -7;
    w.ScoringPlays = Fixed("I045", 40);
    EXPECT_EQ(PlayerExportLine(lb, 5),
              "\"00042\",\"Backer,  Line\",\"LB\",\"GB \", 1, 2, 3,-2, 1.5, 6, 7, 8, 9, 10,True,"
              "\"I045                                    \",-7");
    lb.Position = "QB";
    // Splitting on commas also splits the quoted name, so section 9 is stat 5 and section 3 is the
    // position.
    EXPECT_EQ(PlayerExportLine(lb, 5).section(',', 9, 9), " 15");
    lb.Position = "K ";
    EXPECT_EQ(PlayerExportLine(lb, 1).section(',', 3, 3), "\"K \"");
    EXPECT_TRUE(PlayerExportLine(lb, 1).contains(",False,"));

    // An empty path falls back to NFLEXPRT.TXT in the session folder; any other path is used as
    // given.
    EXPECT_EQ(ExportPathFor(ts.session(), ""), ts.PathOf("NFLEXPRT.TXT"));
    EXPECT_EQ(ExportPathFor(ts.session(), "/tmp/x.txt"), "/tmp/x.txt");

    // An empty file exports nothing; a loaded one a line per record.
    ts.prompter.Expect("NFL player stats have been successfully exported.", Answer::Ok,
                       QString("Export NFL Player Stats"));
    // Before any load the file holds only its header, so the export writes an empty file but still
    // reports success.
    ASSERT_TRUE(ExportPlayerStats(ts.session(), players, 1, Path("empty.txt"), progress));
    EXPECT_EQ(ReadAll(Path("empty.txt")), "");
    Load({Line("Only,One", 10, "DAL", "WR")});
    ts.prompter.Expect("NFL player stats have been successfully exported.");
    ASSERT_TRUE(ExportPlayerStats(ts.session(), players, 1, Path("out.txt"), progress));
    ExpectScriptDone();
    const QList<QByteArray> lines = ReadAll(Path("out.txt")).split('\n');
    // One player plus 224 units make 225 lines. Splitting on LF leaves an empty piece after the
    // final CR LF, so there are 226 pieces.
    ASSERT_EQ(lines.size(), 226); // 225 lines, each ending in CR LF
    EXPECT_TRUE(lines[0].startsWith("\"00010\",\"Only,One\",\"WR\",\"DAL\", 0,"));
    EXPECT_TRUE(lines[0].endsWith("\r"));
    // Units keep 999 in stat 3 of week 1 too, written as the third stat.
    EXPECT_TRUE(lines[1].startsWith("\"TOARI\",\"Team Offense - ARI\",\"TO\",\"ARI\", 0, 0, 999,"));
}

} // namespace
} // namespace kvl
