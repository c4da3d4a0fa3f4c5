/*
 * Checks the league team file and the league lifecycle byte by byte. A team file is twenty records
 * of 7200 bytes: team records from 1 to 16, options record 17, and three more. The helpers here
 * read a whole file, cut out one 1-based record and patch little-endian 16-bit values in place.
 * Most tests create a league through NewLeague, edit or damage its file on disk, reopen it, then
 * compare memory with disk. Other tests cover refused opens, deleting, clearing for a new season,
 * realigning team records, default divisions, draft order from a scripted random source, and
 * schedule lookups.
 */
#include "league/draft_order.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "league_test_util.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <deque>

#include <unistd.h>

namespace kvl::test {
namespace {

// Returns an empty array when the file cannot be opened, so callers cannot tell a missing file
// from an empty one.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any existing file. The ASSERT returns only from this helper, so a failed open does not
// by itself stop the calling test.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Records are numbered from 1, so record 17 starts at 16 × 7200 = 115200. A file cut short gives a
// shorter or empty slice instead of failing.
QByteArray Record(const QByteArray& file, int n) {
    return file.mid((n - 1) * 7200, 7200);
}

class LeagueTest : public ::testing::Test {
protected:
    Session& S() { return ts.session(); }
    // Path of the team file in a league folder under the session's data folder.
    QString TeamFile(const QString& folder) { return ts.PathOf(folder + "/KVLTEAM.DAT"); }
    // A fresh league created through the lifecycle, left open.
    QString Fresh() {
        // NewLeague takes the next free folder, so successive calls in one test give DATA001,
        // DATA002 and so on. After a failed creation the EXPECT has already reported it, and an
        // empty string comes back.
        auto folder = NewLeague(league);
        EXPECT_TRUE(folder.has_value());
        return folder.value_or(QString());
    }
    // Replaces record 17 of a league's file by `options` as encoded, then
    // lets `patch` change raw bytes.
    void RewriteOptions(const QString& folder, const std::function<void(QByteArray&)>& patch) {
        QByteArray file = ReadAll(TeamFile(folder));
        QByteArray rec = Record(file, 17);
        patch(rec);
        // Writes the patched 7200 bytes back at the same offset, so the file keeps its size.
        file.replace(16 * 7200, 7200, rec);
        WriteAll(TeamFile(folder), file);
    }

    TestSession ts;
    League league{ts.session()};
};

// Stores v little-endian, low byte first. For example, v = -1 gives 0xFF 0xFF and v = 300 gives
// 0x2C 0x01.
void PutI16(QByteArray& b, int offset, int16_t v) {
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char((v >> 8) & 0xFF);
}

TEST_F(LeagueTest, NewLeagueWritesTheSpecifiedTeamFile) {
    const QString folder = Fresh();
    ASSERT_EQ(folder, "DATA001");
    league.CloseTeamFile();
    const QByteArray file = ReadAll(TeamFile(folder));
    // Twenty records of 7200 bytes.
    ASSERT_EQ(file.size(), 20 * 7200);

    // Samples the first, a middle and the last team record.
    for (int t : {1, 9, 16}) {
        const QByteArray r = Record(file, t);
        EXPECT_EQ(Raw(r, 0, 30), Padded(QStringLiteral("Team # %1").arg(t).toLatin1(), 30));
        EXPECT_EQ(Raw(r, 30, 270), Blanks(270));
        // Each of the 21 weeks has two 8-byte cells, in blocks from 300 and 468 (300 + 8 × 21 =
        // 468). It also has thirty 10-byte roster cells from 636 + 300 × week. The last cell, week
        // 20 slot 29, ends at 636 + 6000 + 290 + 10 = 6936.
        for (int w = 0; w < 21; ++w) {
            for (int base : {300 + 8 * w, 468 + 8 * w}) {
                EXPECT_EQ(Raw(r, base, 8), QByteArray(" 0\0\0\0\0\0\0", 8));
            }
            for (int s = 0; s < 30; ++s) {
                EXPECT_EQ(Raw(r, 636 + 300 * w + 10 * s, 10), QByteArray("        \0\0", 10));
            }
        }
        // From 6936 on: zero bytes, blanks, a 16-bit zero at 7038, then blanks up to 7040 + 160 =
        // 7200.
        EXPECT_EQ(Raw(r, 6936, 92), QByteArray(92, '\0'));
        EXPECT_EQ(Raw(r, 7028, 10), Blanks(10));
        EXPECT_EQ(I16(r, 7038), 0);
        EXPECT_EQ(Raw(r, 7040, 160), Blanks(160));
    }

    const QByteArray o = Record(file, 17);
    // The league name starts as the folder name, padded to 30 bytes.
    EXPECT_EQ(Raw(o, 0, 30), Padded("DATA001", 30));
    EXPECT_EQ(Raw(o, 34, 80),
              Padded("East", 20) + Padded("West", 20) + Padded("North", 20) + Padded("South", 20));
    // Each pair is an offset within record 17 and the 16-bit default a new league must hold there.
    // CurrentWeek at 232 starts at 1.
    const int expectedInts[][2] = {
        {146, 16}, {148, 15}, {176, 1},  {178, 2},  {180, 2},  {182, 1},  {184, 1},  {186, 1},
        {188, 0},  {198, 1},  {200, 2},  {210, 0},  {220, 3},  {222, 8},  {230, -1}, {232, 1},
        {242, 0},  {244, 2},  {246, 2},  {248, 0},  {266, 30}, {268, 0},  {270, 20}, {5312, 0},
        {5314, 0}, {5316, 1}, {5415, 2}, {5417, 1}, {5667, 1}, {5324, 0},
    };
    for (const auto& [offset, value] : expectedInts) {
        EXPECT_EQ(I16(o, offset), value) << "offset " << offset;
    }
    // Scoring-play tables: level 0 of every slot and type, levels 1-9 empty.
    for (int type = 0; type < 5; ++type) {
        for (int slot = 0; slot < 12; ++slot) {
            const int threshold = I16(o, 272 + 2 * (type * 12 + slot));
            const int points = I16(o, 272 + 2 * (600 + type * 12 + slot));
            // Slot 4 of types 2 and 3 defaults to 999, where every other level-0 threshold is 110.
            const bool kickerCount = slot == 4 && (type == 2 || type == 3);
            EXPECT_EQ(threshold, kickerCount ? 999 : 110) << type << "/" << slot;
            // Level-0 points are 6, except type 0 slots 0 to 4 and 6, which give 3, and slot 4 of
            // types 1 to 3, which gives 0.
            int expected = 6;
            if (type == 0 && (slot <= 4 || slot == 6)) {
                expected = 3;
            } else if (slot == 4 && type >= 1 && type <= 3) {
                expected = 0;
            }
            EXPECT_EQ(points, expected) << type << "/" << slot;
            for (int level = 1; level < 10; ++level) {
                EXPECT_EQ(I16(o, 272 + 2 * (level * 60 + type * 12 + slot)), 0);
            }
        }
    }
    // Three groups of eight 16-bit values start at 2672. Only the first five slots of each group
    // are set, to 1, 2 and 2.
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(I16(o, 2672 + 2 * slot), slot <= 4 ? 1 : 0);
        EXPECT_EQ(I16(o, 2672 + 2 * (8 + slot)), slot <= 4 ? 2 : 0);
        EXPECT_EQ(I16(o, 2672 + 2 * (16 + slot)), slot <= 4 ? 2 : 0);
    }
    // Seven stats of five slots each, starting at 5210; stat 3 defaults to 2 and the rest to 1.
    // The table ends at 5210 + 70 = 5280.
    for (int stat = 0; stat < 7; ++stat) {
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(I16(o, 5210 + 2 * (stat * 5 + slot)), stat == 3 ? 2 : 1);
        }
    }
    // The zero run covers 2720 up to 5210, starting right after the three groups above (2672 +
    // 48).
    EXPECT_EQ(Raw(o, 2720, 2490), QByteArray(2490, '\0')) << "performance to custom bonus";
    EXPECT_EQ(Raw(o, 5328, 50), Blanks(50));
    EXPECT_EQ(Raw(o, 5394, 21), Blanks(21));
    EXPECT_EQ(Raw(o, 5517, 150), Blanks(150));
    EXPECT_EQ(Raw(o, 5669, 672), QByteArray(672, '\0'));
    // The export path is absolute and in local encoding, padded to 100 bytes, so this record
    // depends on the test's temporary folder.
    const QByteArray html = QDir(ts.Folder()).absoluteFilePath("DATA001/HTML").toLocal8Bit();
    EXPECT_EQ(Raw(o, 6353, 100), Padded(html.constData(), 100));
    // The 32-bit salary cap at 6453 is zero for a new league.
    EXPECT_EQ(I32(o, 6453), 0);
    EXPECT_EQ(Raw(o, 6457, 500), Blanks(500));
    // 6957 and 6958 hold TeamRB and TeamWR, both N.
    EXPECT_EQ(Raw(o, 6957, 2), QByteArray("NN"));
    EXPECT_EQ(Raw(o, 6959, 241), Blanks(241));

    // Records 18 and 19 start with zero bytes and end in blanks; record 20 is blank throughout.
    EXPECT_EQ(Raw(Record(file, 18), 0, 1344), QByteArray(1344, '\0'));
    EXPECT_EQ(Raw(Record(file, 18), 1344, 5856), Blanks(5856));
    EXPECT_EQ(Raw(Record(file, 19), 0, 5764), QByteArray(5764, '\0'));
    EXPECT_EQ(Raw(Record(file, 19), 5764, 1436), Blanks(1436));
    EXPECT_EQ(Record(file, 20), Blanks(7200));

    // The league also gets HTML and Reports subfolders and becomes the only known league.
    EXPECT_TRUE(QFileInfo(ts.PathOf("DATA001/HTML")).isDir());
    EXPECT_TRUE(QFileInfo(ts.PathOf("DATA001/Reports")).isDir());
    EXPECT_EQ(S().LeagueNames, QStringList{"DATA001"});
}

TEST_F(LeagueTest, OpeningCreatesReportDefaultsAndMigratesTheOldForm) {
    const QString folder = Fresh();
    const QString ini = ts.PathOf(folder + "/RPTDFLT.INI");
    // Lines end in CR LF, so splitting leaves an empty piece after the last line end.
    const QStringList lines = QString::fromLatin1(ReadAll(ini)).split("\r\n");
    ASSERT_EQ(lines.size(), 22) << "21 lines and the final line end";
    const QString p = QDir(ts.Folder()).absoluteFilePath(folder + "/Reports") + "/";
    // Each line joins with | the htm, vsd and rtf paths, a 0 and a pdf path for one report kind,
    // all under the league's Reports folder.
    EXPECT_EQ(lines[0], p + "WeeklyStats.htm|" + p + "WeeklyStats.vsd|" + p + "WeeklyStats.rtf|0|" +
                            p + "WeeklyStats.pdf");
    EXPECT_TRUE(lines[8].startsWith(p + "DraftSheets.htm|"));
    EXPECT_TRUE(lines[15].startsWith(p + "YTDFantasyPoints.htm|"));
    EXPECT_TRUE(lines[20].startsWith(p + "NFLSchedule.htm|"));

    // The older file has 20 lines: no kind 15.
    QStringList old = lines.mid(0, 21);
    old.removeAt(15);
    WriteAll(ini, old.join("\r\n").toLatin1() + "\r\n");
    S().SelectedLeagueFolder = folder;
    // Opening recognises the 20-line form and inserts kind 15, moving the later kinds to where the
    // current form has them.
    ASSERT_TRUE(league.OpenTeamFile());
    ASSERT_EQ(league.ExportDefaults.size(), 22);
    EXPECT_EQ(league.ExportDefaults[15], lines[15]);
    EXPECT_EQ(league.ExportDefaults[16], lines[16]);
    EXPECT_EQ(league.ExportDefaults[20], lines[20]);
    // ExportDefaults holds 22 entries, and the last one is empty after migration.
    EXPECT_EQ(league.ExportDefaults[21], QString());
    const QStringList rewritten = QString::fromLatin1(ReadAll(ini)).split("\r\n");
    // The rewritten file splits into 23 pieces, one more than a freshly made file, and kind 15 is
    // now on disk.
    EXPECT_EQ(rewritten.size(), 23);
    EXPECT_EQ(rewritten[15], lines[15]);

    // A removed Reports folder comes back on the next opening.
    QDir(ts.PathOf(folder + "/Reports")).removeRecursively();
    // Reopens without closing first. The Reports folder is recreated and no error is reported.
    ASSERT_TRUE(league.OpenTeamFile());
    EXPECT_TRUE(QFileInfo(ts.PathOf(folder + "/Reports")).isDir());
    EXPECT_TRUE(ts.errors.reports.isEmpty());
}

TEST_F(LeagueTest, ReadingRulesApplyInMemoryAndOnlyTheSalaryCapRepairIsWritten) {
    const QString folder = Fresh();
    // Closed before the file is patched on disk.
    league.CloseTeamFile();
    RewriteOptions(folder, [](QByteArray& r) {
        r.replace(6453, 4, "    "); // written before the salary cap existed
        PutI16(r, 232, 0);          // CurrentWeek
        PutI16(r, 234, 0);          // OffenseCombineMode off...
        PutI16(r, 240, -1);         // ...so CombinePassYards cannot stay on
        PutI16(r, 242, 100);        // DraftHours
        PutI16(r, 244, 60);         // DraftMinutes
        PutI16(r, 224, 0);          // special teams not separate...
        PutI16(r, 176 + 14, 2);     // ...so its limits go
        PutI16(r, 198 + 14, 3);
        PutI16(r, 272 + 2 * (5 * 60 + 2 * 12 + 4), 0);  // kicker count, level 5
        PutI16(r, 272 + 2 * (0 * 60 + 0 * 12 + 4), 0);  // kicker made FG, level 0
        PutI16(r, 272 + 2 * (9 * 60 + 4 * 12 + 11), 0); // all defense, level 9
        r[6957] = 'x';
        r[6958] = 'Y';
    });
    // Snapshot of the patched file, to compare against what opening writes back.
    const QByteArray before = ReadAll(TeamFile(folder));
    S().SelectedLeagueFolder = folder;
    ASSERT_TRUE(league.OpenTeamFile());
    const LeagueOptions& o = league.Options;
    // Blank salary cap bytes are read as 0.
    EXPECT_EQ(o.SalaryCapAmount, 0);
    EXPECT_EQ(o.CurrentWeek, 1) << "week 0 is repaired even alongside the salary cap repair";
    // CombinePassYards is dropped because the offense combine mode is off.
    EXPECT_EQ(o.Scoring.CombinePassYards, 0);
    // 100 hours and 60 minutes are both reset to 0.
    EXPECT_EQ(o.DraftHours, 0);
    EXPECT_EQ(o.DraftMinutes, 0);
    // Index 7, patched at 176 + 2 × 7 = 190 and 198 + 2 × 7 = 212, is cleared because special
    // teams are not separate.
    EXPECT_EQ(o.LineupMin[7], 0);
    EXPECT_EQ(o.LineupMax[7], 0);
    // A zeroed kicker count reads back as 999, and zeroed distances read back as 110. The
    // untouched type 3 kicker count stays 999.
    EXPECT_EQ(o.Scoring.TdDistance(0, 5, 2, 4), 999);
    EXPECT_EQ(o.Scoring.TdDistance(0, 0, 0, 4), 110);
    EXPECT_EQ(o.Scoring.TdDistance(0, 9, 4, 11), 110);
    EXPECT_EQ(o.Scoring.TdDistance(0, 3, 3, 4), 999);
    // The unknown flag byte x reads as N, while Y is kept.
    EXPECT_EQ(o.TeamRB, "N");
    EXPECT_EQ(o.TeamWR, "Y");
    // Report options come back as the defaults; the substrings pin parts of that default text.
    EXPECT_EQ(o.ReportOptions, DefaultReportOptions());
    EXPECT_EQ(o.ReportOptions.mid(0, 36), "200100123111111001000000102030405060");
    EXPECT_EQ(o.ReportOptions.mid(50, 11), "00000000000");
    EXPECT_EQ(o.ReportOptions.mid(61, 8), "   0   0");
    EXPECT_EQ(o.ReportOptions.mid(101, 6), "   010");
    EXPECT_EQ(o.ReportOptions.mid(125, 3), "10 ");
    EXPECT_EQ(league.StatusWeekText(), "Current Week = 1");

    // Only the four salary-cap bytes changed on disk.
    QByteArray after = ReadAll(TeamFile(folder));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(I32(Record(after, 17), 6453), 0);
    after.replace(16 * 7200 + 6453, 4, "    ");
    EXPECT_EQ(after, before);
}

TEST_F(LeagueTest, AnOldFtpPasswordMovesToTheSecretStoreAndOffTheDisk) {
    const QString folder = Fresh();
    league.CloseTeamFile();
    // Plants a password in the 50-byte field at 6607.
    RewriteOptions(folder, [](QByteArray& r) { r.replace(6607, 9, "hunter2!!"); });
    S().SelectedLeagueFolder = folder;
    ASSERT_TRUE(league.OpenTeamFile());
    // The secret is stored under a key that FtpPasswordKey makes from the league's folder path.
    const QString key = FtpPasswordKey(league.FolderPath());
    EXPECT_EQ(ts.secrets.Read(key).value_or(""), "hunter2!!");
    EXPECT_EQ(league.Options.FtpPassword, "hunter2!!");
    // After opening, the field on disk is blank.
    EXPECT_EQ(Raw(Record(ReadAll(TeamFile(folder)), 17), 6607, 50), Blanks(50));

    // Writing options sends a changed password only to the store. The disk field stays blank, and
    // a reopen reads the password back from the store.
    league.Options.FtpPassword = "changed";
    ASSERT_TRUE(league.WriteLeagueOptions());
    EXPECT_EQ(Raw(Record(ReadAll(TeamFile(folder)), 17), 6607, 50), Blanks(50));
    EXPECT_EQ(ts.secrets.Read(key).value_or(""), "changed");
    ASSERT_TRUE(league.OpenTeamFile());
    EXPECT_EQ(league.Options.FtpPassword, "changed");
}

TEST_F(LeagueTest, AFailedReadIsReportedAndNeverFollowedByAWrite) {
    const QString folder = Fresh();
    league.CloseTeamFile();
    const QByteArray whole = ReadAll(TeamFile(folder));
    // Files cut short before the options, inside them, and inside the draft:
    // the open stops at the first record it cannot read, reports it once and
    // leaves no league open.
    QByteArray file;
    // 1000 falls inside team record 1, 16 × 7200 + 100 inside options record 17, and 18 × 7200 +
    // 100 inside record 19.
    for (const int cut : {1000, 16 * 7200 + 100, 18 * 7200 + 100}) {
        file = whole.left(cut);
        WriteAll(TeamFile(folder), file);
        // Reports are cleared on each round so that exactly one report per failed open is counted.
        ts.errors.reports.clear();
        S().SelectedLeagueFolder = folder;
        EXPECT_FALSE(league.OpenTeamFile()) << cut;
        EXPECT_EQ(ts.errors.reports.size(), 1) << cut;
        EXPECT_FALSE(league.IsOpen()) << cut;
        // A failed open leaves no current folder and no records marked as read.
        EXPECT_TRUE(S().CurrentLeagueFolder.isEmpty()) << cut;
        EXPECT_FALSE(league.MemoryRecordsRead()) << cut;
    }
    // With no league open, every write is refused and the last cut file stays byte for byte the
    // same.
    league.Options.LeagueName = "Overwrite";
    EXPECT_FALSE(league.WriteLeagueOptions());
    EXPECT_FALSE(league.PutRecord(17));
    EXPECT_FALSE(ClearLeague(league, ClearChoice::KeepNothing, false));
    EXPECT_EQ(ReadAll(TeamFile(folder)), file);

    // NewTeamRecord(5) fills the buffer so the test can show that failed reads leave it untouched.
    TeamRecord team = NewTeamRecord(5);
    team.OwnerName = "kept";
    const auto reported = ts.errors.reports.size();
    // Reading record 17 into a team buffer, reading record 0 and writing record 21 are each
    // refused, and each adds one report.
    EXPECT_FALSE(league.GetRecord(17, team));
    EXPECT_FALSE(league.GetRecord(0, team));
    EXPECT_FALSE(league.PutRecord(21));
    EXPECT_EQ(team.OwnerName, "kept") << "a failed read leaves the buffer as it was";
    EXPECT_EQ(ts.errors.reports.size(), reported + 3);
    // Every report gathered in this test carries the same module name.
    for (const ErrorReport& r : ts.errors.reports) {
        EXPECT_EQ(r.Module, "KVLBAS");
    }
}

TEST_F(LeagueTest, OpeningAFolderWithoutTeamFileSaysSoAndOpensNothing) {
    // A folder with an accepted name but no KVLTEAM.DAT.
    QDir(ts.Folder()).mkdir("DATA007");
    S().SelectedLeagueFolder = "DATA007";
    ts.prompter.Expect(
        "The file for this league is missing. Please delete this league and then recreate it.",
        Answer::Ok, QStringLiteral("File Missing"));
    // The open fails after the message and does not create the missing file.
    EXPECT_FALSE(league.OpenTeamFile());
    EXPECT_FALSE(league.IsOpen());
    EXPECT_TRUE(S().CurrentLeagueFolder.isEmpty());
    EXPECT_EQ(ts.prompter.Failures(), QStringList());
    EXPECT_FALSE(QFileInfo(ts.PathOf("DATA007/KVLTEAM.DAT")).exists());

    // Folder names unlike DATA001 are refused, including ones with .. or a separator that would
    // lead outside the data folder.
    for (const QString bad : {"../x", "DATA/..", "DATA..", "DAT01"}) {
        S().SelectedLeagueFolder = bad;
        EXPECT_FALSE(league.OpenTeamFile()) << bad.toStdString();
    }
}

TEST_F(LeagueTest, MarkingStatisticsChangesOnlyTwoBytesOfEachLeague) {
    Fresh();
    Fresh();
    // Two leagues; the second is left open.
    ASSERT_EQ(S().CurrentLeagueFolder, "DATA002");
    const QByteArray one = ReadAll(TeamFile("DATA001"));
    // Returns the number of leagues marked, and updates the open league's options in memory as
    // well.
    EXPECT_EQ(MarkEveryLeagueHasStats(S(), &league), 2);
    EXPECT_EQ(league.Options.CurrentWeekStats, -1);
    QByteArray after = ReadAll(TeamFile("DATA001"));
    // Only the 16-bit value at 16 × 7200 + 5324 = 120524 changes, from 0 to -1; zeroing it again
    // restores the earlier bytes.
    EXPECT_EQ(I16(Record(after, 17), 5324), -1);
    after.replace(16 * 7200 + 5324, 2, QByteArray(2, '\0'));
    EXPECT_EQ(after, one);

    // Reads a league's options straight from its folder, without making it the open league.
    const auto read = ReadLeagueOptionsAt(ts.PathOf("DATA001"), ts.errors);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->CurrentWeekStats, -1);
    EXPECT_EQ(read->LeagueName, "DATA001");

    // A team file without a whole options record is reported, not extended.
    QByteArray shortFile = ReadAll(TeamFile("DATA001")).left(16 * 7200 + 5000);
    WriteAll(TeamFile("DATA001"), shortFile);
    // Marking refuses a partial record, leaves the file at its length and reports an error.
    EXPECT_FALSE(MarkLeagueHasStats(ts.PathOf("DATA001"), ts.errors));
    EXPECT_EQ(ReadAll(TeamFile("DATA001")), shortFile);
    EXPECT_FALSE(ts.errors.reports.isEmpty());
}

TEST_F(LeagueTest, NewLeagueSkipsTakenNamesAndReusesAnEmptyFolderCleanly) {
    Fresh();                                        // DATA001
    WriteAll(ts.PathOf("DATA002"), "a plain file"); // not a folder
    QDir(ts.Folder()).mkdir("DATA003");             // a folder without league
    WriteAll(ts.PathOf("DATA003/KVLTRANS.DAT"), "old transactions");
    WriteAll(ts.PathOf("DATA003/notes04.txt"), "old notes");
    WriteAll(ts.PathOf("DATA003/FTPFILES.DAT"), "old list");
    WriteAll(ts.PathOf("DATA003/keep.txt"), "unrelated");
    // DATA002 is a file, so the first candidate without a league is the empty folder DATA003.
    EXPECT_EQ(NextFreeLeagueFolder(ts.Folder()), "DATA003");
    // Reusing DATA003 removes the old transaction, notes and FTP list files but keeps the
    // unrelated file.
    EXPECT_EQ(Fresh(), "DATA003");
    QStringList left = QDir(ts.PathOf("DATA003")).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"KVLTEAM.DAT", "RPTDFLT.INI", "keep.txt"}));
    // DATA004 comes next, since the lower names are now taken.
    EXPECT_EQ(Fresh(), "DATA004");
}

TEST_F(LeagueTest, ChoosersListOnlyFoldersWithATeamFile) {
    Fresh();
    Fresh();
    // Gives the open league, DATA002, a blank name.
    league.Options.LeagueName = "   ";
    ASSERT_TRUE(league.WriteLeagueOptions());
    QDir(ts.Folder()).mkdir("DATA005");
    WriteAll(ts.PathOf("DATA006"), "plain file");
    // LeagueNames lists every DATA entry, including a folder without a team file and a plain file.
    FindAllLeagues(S());
    QStringList listed = S().LeagueNames;
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"DATA001", "DATA002", "DATA005", "DATA006"}));
    QStringList rows;
    // LeagueChoices keeps only folders that have a team file; a blank league name shows as
    // {Undefined}.
    for (const LeagueChoice& row : LeagueChoices(S())) {
        rows << row.Folder + "=" + row.Name;
    }
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"DATA001=DATA001", "DATA002={Undefined}"}));
}

TEST_F(LeagueTest, ACopiedLeagueKeepsTheSourceButNotItsNameWeekOrFolders) {
    const QString source = Fresh();
    TeamRecord team;
    // Marks a roster entry of team 2 so the copy can be checked for it.
    ASSERT_TRUE(league.GetRecord(2, team));
    team.Rosters[4][0].RecordKey = "1234";
    ASSERT_TRUE(league.PutRecord(2, team));
    league.Options.CurrentWeek = 9;
    league.Options.LeagueName = "Source League";
    league.Options.FtpPassword = "ftp-secret";
    league.Schedule.SetMatchup(1, 3, 1, 7);
    ASSERT_TRUE(league.WriteLeagueOptions());
    // Kept to show that the copy gets its own export folder.
    const QString sourceHtml = league.Options.ExportFolder;

    // Copying from the source folder creates DATA002 and leaves it open.
    const auto copy = NewLeague(league, source);
    ASSERT_EQ(copy, "DATA002");
    EXPECT_EQ(S().CurrentLeagueFolder, "DATA002");
    // The name is reset to the new folder name and the week to 1. The schedule, rosters and FTP
    // password come across; the password goes to the store under the new folder's key and the disk
    // field stays blank.
    EXPECT_EQ(league.Options.LeagueName, "DATA002");
    EXPECT_EQ(league.Options.CurrentWeek, 1);
    EXPECT_EQ(league.Options.ExportFolder, QDir(ts.Folder()).absoluteFilePath("DATA002/HTML"));
    EXPECT_NE(league.Options.ExportFolder, sourceHtml);
    EXPECT_EQ(league.Schedule.Matchups(1, 3, 1), 7);
    ASSERT_TRUE(league.GetRecord(2, team));
    EXPECT_EQ(team.Rosters[4][0].RecordKey, "1234");
    EXPECT_EQ(ts.secrets.Read(FtpPasswordKey(league.FolderPath())).value_or(""), "ftp-secret");
    EXPECT_EQ(Raw(Record(ReadAll(TeamFile("DATA002")), 17), 6607, 50), Blanks(50));

    // A folder chosen elsewhere stays as it was.
    ASSERT_TRUE(league.GetRecord(17));
    league.Options.ExportFolder = "/srv/www/league";
    ASSERT_TRUE(league.WriteLeagueOptions());
    // An export folder outside the league's own HTML folder is copied as it is.
    ASSERT_EQ(NewLeague(league, QStringLiteral("DATA002")), "DATA003");
    EXPECT_EQ(league.Options.ExportFolder, "/srv/www/league");
}

TEST_F(LeagueTest, DeleteAsksFirstClosesTheOpenLeagueAndRemovesItsFolder) {
    Fresh();
    const QString folder = Fresh();
    league.Options.LeagueName = "Sunday Club";
    ASSERT_TRUE(league.WriteLeagueOptions());

    // No at the confirmation cancels and keeps the league open.
    ts.prompter.Expect("Are you certain you wish to delete league Sunday Club??", Answer::No,
                       QStringLiteral("Delete League"));
    EXPECT_EQ(DeleteLeague(league, folder), DeleteOutcome::Cancelled);
    EXPECT_TRUE(league.IsOpen());

    // Yes deletes: the open league is closed, its folder removed and the league list refreshed.
    ts.prompter.Expect("Are you certain you wish to delete league Sunday Club??", Answer::Yes)
        .Expect("League Sunday Club has been deleted.", Answer::Ok);
    EXPECT_EQ(DeleteLeague(league, folder), DeleteOutcome::Deleted);
    EXPECT_FALSE(league.IsOpen());
    EXPECT_EQ(league.StatusLeagueText(), "(no league currently active)");
    EXPECT_FALSE(QFileInfo::exists(ts.PathOf(folder)));
    EXPECT_EQ(S().LeagueNames, QStringList{"DATA001"});
    EXPECT_EQ(ts.prompter.Failures(), QStringList());
    ASSERT_FALSE(ts.prompter.Messages().isEmpty());
    // The confirmation's default button is No.
    EXPECT_EQ(ts.prompter.Messages().first().DefaultButton, Answer::No);
}

// Makes the team file impossible to remove: a read-only folder for an
// ordinary user, the immutable attribute for root. False where neither works.
bool Pin(const QString& folder, const QString& file, bool on) {
    // Without write permission on the folder, an ordinary user cannot unlink files in it. Root is
    // not stopped by permission bits, so the file is made immutable with chattr instead.
    if (geteuid() != 0) {
        return QFile::setPermissions(folder,
                                     on ? QFile::ReadOwner | QFile::ExeOwner
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // QProcess::execute returns the exit code, or a negative value when chattr cannot start or
    // crashes; only 0 counts as pinned.
    return QProcess::execute("chattr", {on ? "+i" : "-i", file}) == 0;
}

TEST_F(LeagueTest, ADeleteThatLeavesTheTeamFileSaysSo) {
    const QString folder = Fresh();
    league.CloseTeamFile();
    // Skipped where neither way of pinning works.
    if (!Pin(ts.PathOf(folder), TeamFile(folder), true)) {
        GTEST_SKIP() << "cannot protect a file from removal here";
    }
    ts.prompter.Expect("Are you certain you wish to delete league DATA001??", Answer::Yes)
        .Expect("League DATA001 could not be deleted completely. Its folder DATA001 and team file "
                "remain.");
    const DeleteOutcome outcome = DeleteLeague(league, folder);
    // Unpinned right after the call and before any check, so the folder can be removed later
    // whatever the outcome.
    Pin(ts.PathOf(folder), TeamFile(folder), false);
    EXPECT_EQ(outcome, DeleteOutcome::Failed);
    EXPECT_EQ(ts.prompter.Failures(), QStringList());
    // The league stays listed because its folder and team file remain.
    EXPECT_EQ(S().LeagueNames, QStringList{"DATA001"});
}

TEST_F(LeagueTest, ClearingAKeeperLeagueKeepsTheLastLeagueWeeksRosters) {
    const QString folder = Fresh();
    league.Options.StartWeekOffset = 3; // league weeks end at 18
    // Week 99, every week marked updated and a line value set, so the clear has something to
    // reset.
    league.Options.CurrentWeek = 99;
    league.Options.RegularWeeks = 14;
    league.Options.UpdatedWeeks = QString(21, u'Y');
    league.Options.SetLine(1, 2, 1, 5);
    // Week 14 is the last regular week; week 15 lies past it.
    league.Schedule.SetMatchup(1, 14, 1, 3);
    league.Schedule.SetMatchup(1, 15, 1, 4);
    league.Draft.SetDraft(1, 1, 0, 2);
    ASSERT_TRUE(league.WriteLeagueOptions());
    TeamRecord team;
    ASSERT_TRUE(league.GetRecord(16, team));
    team.OwnerName = "Owner";
    team.OwnerPassword = "pw";
    team.EmailSelected = -1;
    team.Games1[3] = {"W", "1", 50, 40, 60};
    team.Rosters[17][2] = {"0042", "S", "1", "S", "1", 4}; // week 18
    team.Rosters[20][2].RecordKey = "0999";                // week 21: never played
    // A player in week 1 only, absent from week 18.
    team.Rosters[0][5].RecordKey = "0555";
    ASSERT_TRUE(league.PutRecord(16, team));
    // Files the clear handles: the transactions file is emptied, and the notes and FTP list files
    // are deleted.
    WriteAll(ts.PathOf(folder + "/KVLTRANS.DAT"), "transactions");
    WriteAll(ts.PathOf(folder + "/NOTES03.TXT"), "notes");
    WriteAll(ts.PathOf(folder + "/FTPFILES.DAT"), "list");

    ts.prompter
        .Expect("DATA001 has been cleared for a new season.", Answer::Ok,
                QStringLiteral("Clear League"))
        .Expect("Don't forget to use Reset NFL Player Stats as this function does NOT reset the "
                "stats for the NFL player file. Note that the Reset NFL Player Stats only has to "
                "be done one time regardless of how many leagues you have.");
    // Keeping names and rosters copies week 18's roster, the last league week, into every week.
    // Slot 5 ends empty because week 18 had nothing there, and week 21's 0999 is overwritten.
    ASSERT_TRUE(ClearLeague(league, ClearChoice::KeepNamesAndRosters, true));
    EXPECT_EQ(ts.prompter.Failures(), QStringList());

    ASSERT_TRUE(league.GetRecord(16, team));
    EXPECT_EQ(team.OwnerName, "Owner");
    EXPECT_EQ(team.Games1[3], EmptyGameResult());
    for (int w = 0; w < 21; ++w) {
        EXPECT_EQ(team.Rosters[w][2].RecordKey, "0042") << w;
        EXPECT_EQ(team.Rosters[w][5].RecordKey, "") << w;
        EXPECT_EQ(team.Rosters[w][2].Lineup1, "");
        EXPECT_EQ(team.Rosters[w][2].Rollover2, "1");
        EXPECT_EQ(team.Rosters[w][2].ExtraPoints, 0);
    }
    // Reread from disk so the checks see what was written.
    ASSERT_TRUE(league.ReadLeagueOptions());
    EXPECT_EQ(league.Options.CurrentWeek, 1);
    EXPECT_EQ(league.Options.UpdatedWeeks, QString(21, u' '));
    EXPECT_EQ(league.Options.Line(1, 2, 1), 0);
    EXPECT_EQ(league.Schedule.Matchups(1, 14, 1), 3) << "regular weeks keep their games";
    EXPECT_EQ(league.Schedule.Matchups(1, 15, 1), 0);
    // The draft is emptied.
    EXPECT_EQ(league.Draft, DraftRecord{});
    EXPECT_EQ(ReadAll(ts.PathOf(folder + "/KVLTRANS.DAT")), QByteArray());
    EXPECT_FALSE(QFileInfo::exists(ts.PathOf(folder + "/NOTES03.TXT")));
    EXPECT_FALSE(QFileInfo::exists(ts.PathOf(folder + "/FTPFILES.DAT")));

    ts.prompter.Expect("DATA001 has been cleared for a new season.")
        .Expect("Don't forget to use Reset NFL Player Stats as this function does NOT reset the "
                "stats for "
                "the NFL player file. Note that the Reset NFL Player Stats only has to be done one "
                "time "
                "regardless of how many leagues you have.");
    // Keeping nothing resets the team name to its default and blanks owner, password and rosters.
    // EmailSelected still reads -1.
    ASSERT_TRUE(ClearLeague(league, ClearChoice::KeepNothing, false));
    ASSERT_TRUE(league.GetRecord(16, team));
    EXPECT_EQ(team.TeamName, "Team # 16");
    EXPECT_EQ(team.OwnerName, "");
    EXPECT_EQ(team.OwnerPassword, "");
    EXPECT_EQ(team.EmailSelected, -1);
    EXPECT_EQ(team.Rosters[0][2], RosterSlot{});
}

TEST_F(LeagueTest, RealignMovesWholeRecordsOnlyForAPermutation) {
    const QString folder = Fresh();
    // Four teams, so a permutation of 1 to 4 is needed.
    league.Options.NumberOfTeams = 4;
    ASSERT_TRUE(league.WriteLeagueOptions());
    for (int t = 1; t <= 4; ++t) {
        TeamRecord team;
        ASSERT_TRUE(league.GetRecord(t, team));
        team.TeamName = QStringLiteral("Club %1").arg(t);
        team.OwnerName = QStringLiteral("Owner %1").arg(t);
        ASSERT_TRUE(league.PutRecord(t, team));
    }
    const QByteArray before = ReadAll(TeamFile(folder));
    const std::vector<int> identity{1, 2, 3, 4};
    // The identity is accepted and, like the refused lists, leaves the bytes unchanged.
    EXPECT_TRUE(Realign(league, identity));
    // Refused, in order: too short, a duplicate, a number past the team count, and a zero.
    for (const std::vector<int>& bad :
         {std::vector<int>{1, 2, 3}, {1, 1, 3, 4}, {1, 2, 3, 5}, {0, 2, 3, 4}}) {
        EXPECT_FALSE(Realign(league, bad));
    }
    EXPECT_EQ(ReadAll(TeamFile(folder)), before);

    // Position p receives old record order[p-1]. Record 1 gets old record 3, record 2 gets old 1,
    // record 3 gets old 4, and record 4 gets old 2.
    const std::vector<int> order{3, 1, 4, 2};
    ASSERT_TRUE(Realign(league, order));
    const QByteArray after = ReadAll(TeamFile(folder));
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(Record(after, p), Record(before, order[std::size_t(p - 1)]));
    }
    EXPECT_EQ(league.TeamName(1), "Club 3");
    // Everything from record 5 on, options included, is untouched.
    EXPECT_EQ(after.mid(4 * 7200), before.mid(4 * 7200));
}

TEST(SetDefaultDivisions, SlotsFallIntoTheDocumentedBlocks) {
    struct Case {
        int teams, divisions;
        std::vector<int> expected;
    };
    // The expected block sizes do not follow one split. For example, 9 teams in 2 divisions give 4
    // then 5, but 9 teams in 4 divisions give 3, 3, 2, 1.
    const Case cases[] = {
        {12, 3, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}},
        {9, 4, {1, 1, 1, 2, 2, 2, 3, 3, 4}},
        {9, 2, {1, 1, 1, 1, 2, 2, 2, 2, 2}},
        {10, 3, {1, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {14, 4, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
        {16, 3, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}},
        {7, 2, {0, 0, 0, 0, 0, 0, 0}},
        {10, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        LeagueOptions o;
        o.NumberOfTeams = int16_t(c.teams);
        o.DivisionCount = int16_t(c.divisions);
        // Filled with 7 so that any slot left untouched would show.
        o.TeamDivision.fill(7);
        SetDefaultDivisions(o);
        std::vector<int> got(o.TeamDivision.begin(), o.TeamDivision.begin() + c.teams);
        EXPECT_EQ(got, c.expected) << c.teams << " teams, " << c.divisions << " divisions";
        // In every listed case the slots past the team count end at 0, so slot 15 is 3 only with
        // 16 teams.
        EXPECT_EQ(o.TeamDivision[15], c.teams == 16 ? 3 : 0);
    }
    // Eight teams in three divisions keeps the fill of 2, unlike the zeroed cases above.
    LeagueOptions eightByThree;
    eightByThree.NumberOfTeams = 8;
    eightByThree.DivisionCount = 3;
    eightByThree.TeamDivision.fill(2);
    SetDefaultDivisions(eightByThree);
    EXPECT_EQ(eightByThree.TeamDivision[0], 2) << "a refused shape changes nothing";

    // Two divisions of two pass. A 3-and-1 split, and a count naming a division no team is in,
    // both fail.
    EXPECT_TRUE(DivisionsAreValid(std::vector<int>{1, 1, 2, 2}, 2));
    EXPECT_FALSE(DivisionsAreValid(std::vector<int>{1, 1, 1, 2}, 2));
    EXPECT_FALSE(DivisionsAreValid(std::vector<int>{1, 1, 2, 2}, 3));
}

// Answers draws from a list, then repeats the last.
class ListRandom : public RandomSource {
public:
    explicit ListRandom(std::deque<int> values) : values_(std::move(values)) {}
    // Ignores the range asked for. Once one value remains, it is returned on every later call, so
    // the source never runs dry.
    int Between(int, int) override {
        const int v = values_.front();
        if (values_.size() > 1) {
            values_.pop_front();
        }
        return v;
    }

private:
    std::deque<int> values_;
};

// The owner of each pick 1 to teams in one round, in pick order.
std::vector<int> RoundOwners(const DraftRecord& d, int round, int teams) {
    std::vector<int> owners;
    for (int p = 1; p <= teams; ++p) {
        owners.push_back(d.Draft(round, p, DraftRecord::Owner));
    }
    return owners;
}

TEST(DraftOrder, MethodsFillRoundsFromTheDraws) {
    DraftRecord d;
    // A leftover pick in round 5 that the new order must clear.
    d.SetDraft(5, 5, DraftRecord::Player, 1234);
    // Draws 3 and 1 each come twice. The first round, 3, 1, 4, 2, shows that repeats are skipped
    // and drawn again.
    ListRandom drawn({3, 3, 1, 4, 1, 2});
    ASSERT_TRUE(AssignDraftOrder(d, 0, 4, 4, drawn));
    EXPECT_EQ(RoundOwners(d, 1, 4), (std::vector<int>{3, 1, 4, 2}));
    // Method 0 reverses the order on every other round.
    EXPECT_EQ(RoundOwners(d, 2, 4), (std::vector<int>{2, 4, 1, 3}));
    EXPECT_EQ(RoundOwners(d, 3, 4), (std::vector<int>{3, 1, 4, 2}));
    EXPECT_EQ(RoundOwners(d, 4, 4), (std::vector<int>{2, 4, 1, 3}));
    // Only four rounds are filled, so round 5 stays empty.
    EXPECT_EQ(RoundOwners(d, 5, 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(d.Draft(5, 5, DraftRecord::Player), 0) << "the old draft is cleared";
    // The draft restarts at round 1, pick 1.
    EXPECT_EQ(d.CurrentRound, 1);
    EXPECT_EQ(d.CurrentPick, 1);

    ListRandom threeRounds({1, 2, 3, 3, 2, 1, 2, 1, 3});
    ASSERT_TRUE(AssignDraftOrder(d, 2, 3, 5, threeRounds));
    EXPECT_EQ(RoundOwners(d, 1, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RoundOwners(d, 2, 3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(RoundOwners(d, 3, 3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(RoundOwners(d, 4, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RoundOwners(d, 5, 3), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(RoundOwners(d, 6, 3), (std::vector<int>{3, 1, 2}));

    ListRandom same({2, 1, 2});
    ASSERT_TRUE(AssignDraftOrder(d, 1, 2, 3, same));
    EXPECT_EQ(RoundOwners(d, 3, 2), (std::vector<int>{2, 1}));

    // With a seeded source, every round of the 16-team, 30-round draft is a permutation of 1 to
    // 16.
    SeededRandom seeded(7);
    ASSERT_TRUE(AssignDraftOrder(d, 3, 16, 30, seeded));
    for (int r = 1; r <= 30; ++r) {
        std::vector<int> owners = RoundOwners(d, r, 16);
        std::sort(owners.begin(), owners.end());
        for (int p = 1; p <= 16; ++p) {
            EXPECT_EQ(owners[std::size_t(p - 1)], p);
        }
    }

    // 16 teams and 30 rounds were accepted above; method 4, 17 teams and 31 rounds are refused,
    // and the draft is left exactly as it was.
    const DraftRecord kept = d;
    EXPECT_FALSE(AssignDraftOrder(d, 4, 4, 4, seeded));
    EXPECT_FALSE(AssignDraftOrder(d, 0, 17, 4, seeded));
    EXPECT_FALSE(AssignDraftOrder(d, 0, 4, 31, seeded));
    EXPECT_EQ(d, kept);
}

TEST(FindMatchup, PartnersOutsideTheLeagueCountAsOpen) {
    LeagueOptions o;
    o.NumberOfTeams = 6;
    o.RegularWeeks = 10;
    LeagueSchedule s;
    // Week 2 pairs the slots as games: 1 with 2, 3 with 4, 5 with 6.
    s.SetMatchup(1, 2, 1, 4);
    s.SetMatchup(1, 2, 2, 2);
    s.SetMatchup(1, 2, 3, 5);
    s.SetMatchup(1, 2, 4, 9); // not a team of this league
    s.SetMatchup(1, 2, 5, 6);
    s.SetMatchup(1, 2, 6, -1); // a bye
    s.SetMatchup(1, 2, 7, 3);  // beyond the league's slots
    struct Case {
        int team, slot, opponent;
        bool home;
    };
    // Team 2 in slot 2 is home against 4. Team 5's partner 9 is not in a 6-team league, so 5 gets
    // opponent 0. Team 6 faces the bye, -1. Team 3 sits in slot 7, past the six slots, so like 9
    // and -1 it is not found and gets slot 0.
    for (const Case& c :
         {Case{4, 1, 2, false}, Case{2, 2, 4, true}, Case{5, 3, 0, false}, Case{6, 5, -1, false},
          Case{3, 0, 0, false}, Case{9, 0, 0, false}, Case{-1, 0, 0, false}}) {
        const Matchup m = FindMatchup(o, s, c.team, 2, 1);
        EXPECT_EQ(m.Slot, c.slot) << c.team;
        EXPECT_EQ(m.Opponent, c.opponent) << c.team;
        EXPECT_EQ(m.Home, c.home) << c.team;
    }

    // With an entry under first index 2 in week 3, that week counts as a double header only once
    // DoubleHeaders is -1. Week 4 has no such entry, and week 12 lies past the 10 regular weeks.
    s.SetMatchup(2, 3, 1, 1);
    s.SetMatchup(2, 12, 1, 1);
    EXPECT_FALSE(IsWeekDoubleHeader(o, s, 3)) << "double headers not allowed";
    o.DoubleHeaders = -1;
    EXPECT_TRUE(IsWeekDoubleHeader(o, s, 3));
    EXPECT_FALSE(IsWeekDoubleHeader(o, s, 4));
    EXPECT_FALSE(IsWeekDoubleHeader(o, s, 12)) << "a playoff week";
}

} // namespace
} // namespace kvl::test
