/*
 * Tests the memorized-inquiry files: MemorizedInquiryLines turns a set of inquiry selections into
 * lines, WriteMemorizedInquiry stores them, and ApplyMemorizedInquiry reads them back into
 * selections. A file is either applied whole or, when any value is malformed, rejected with false
 * and the selections left as they were. Fresh builds the same starting selections for both sides
 * of a round trip. Settings flattens everything a file can set into one string, so a whole state
 * is compared in one check. Further tests cover the numbering of INQUIRYM.nnn files, the report
 * export line and the Reports folder lookup.
 */
#include "scoring/memorized_inquiry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Selections over a player list of three and a league of three teams.
InquirySelections Fresh() {
    InquirySelections s;
    // Player numbers 2, 5 and 6 are what a players inquiry stores, so recalled ticks are matched
    // by number, not by list position.
    s.Players = {{"QB", "ARI", "Al Arm", "0002", 2, false},
                 {"RB", "DAL", "Dan Plus", "0005", 5, false},
                 {"K ", "DAL", "Eli Kick", "0006", 6, false}};
    s.FantasyTeamNames = {"Hawks", "Owls", "Crows"};
    // Positions and NflTeams keep their defaults, which the expected strings below show as eight
    // unticked positions and 32 ticked teams.
    s.FantasyTeams = {false, false, false};
    return s;
}

// What a memorized inquiry sets, as one comparable text.
std::string Settings(const InquirySelections& s) {
    // Mode, Sort, Detail and Zero come first, then the four tick groups as 0/1 runs split by
    // slashes, e.g. 10000000/32 team ticks/010/000.
    QStringList parts = {QString::number(s.Mode), QString::number(s.Sort),
                         QString::number(s.Detail), QString::number(s.Zero)};
    QString ticks;
    for (bool b : s.Positions) {
        ticks += b ? u'1' : u'0';
    }
    ticks += u'/';
    for (bool b : s.NflTeams) {
        ticks += b ? u'1' : u'0';
    }
    ticks += u'/';
    for (const InquiryListPlayer& p : s.Players) {
        ticks += p.Ticked ? u'1' : u'0';
    }
    ticks += u'/';
    for (bool b : s.FantasyTeams) {
        ticks += b ? u'1' : u'0';
    }
    parts << ticks;
    return parts.join(u' ').toStdString();
}

class MemorizedInquiryTest : public ::testing::Test {
protected:
    // Every file in these tests lives in the temporary directory, so a failed creation stops the
    // test before any path is used.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // An open failure is recorded but the path is still returned, so the apply or list call that
    // follows meets the missing file.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

// Each case sets one mode and checks the lines after the description, export line, mode, sort,
// detail and zero, then reads the file back into fresh selections.
TEST_F(MemorizedInquiryTest, EachModeComesBackAsItWasMemorized) {
    struct Case {
        const char* Name;
        std::function<void(InquirySelections&)> Choose;
        QStringList TailLines; // the lines after the six common ones
    };
    const QList<Case> cases = {
        {"teams and positions",
         [](InquirySelections& s) {
             s.Mode = 0;
             s.Sort = 1;
             s.Positions = {true, false, false, false, true, false, false, true};
             s.NflTeams.fill(false);
             // Mode 0 stores the eight position ticks as lines, then the index of each ticked NFL
             // team, so teams 0 and 31 become the last two lines.
             s.NflTeams[0] = s.NflTeams[31] = true;
         },
         {"1", "0", "0", "0", "1", "0", "0", "1", "0", "31"}},
        {"players",
         [](InquirySelections& s) {
             s.Mode = 1;
             s.Detail = true;
             // The first and third players carry numbers 2 and 6, which is what the file holds.
             s.Players[0].Ticked = s.Players[2].Ticked = true;
         },
         {"2", "6"}},
        {"fantasy teams",
         [](InquirySelections& s) {
             s.Mode = 2;
             s.Zero = true;
             // Fantasy teams are stored as zero-based indices, here 1 and 2.
             s.FantasyTeams = {false, true, true};
         },
         {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InquirySelections chosen = Fresh();
        c.Choose(chosen);
        // Every case writes the same file name, so the listing below finds exactly one memorized
        // inquiry.
        const QString path = dir.filePath("INQUIRYM.001");
        const QString line2 = InquiryExportLine(dir.path());
        const QStringList lines = MemorizedInquiryLines("Mine", line2, chosen);
        EXPECT_EQ(lines.mid(6), c.TailLines);
        ASSERT_TRUE(WriteMemorizedInquiry(path, lines, nullptr));

        // Recalling into a fresh copy rather than into chosen shows that the file alone restores
        // every setting.
        InquirySelections recalled = Fresh();
        ASSERT_TRUE(ApplyMemorizedInquiry(path, recalled));
        EXPECT_EQ(Settings(recalled), Settings(chosen));
        // The description comes from the first line, the one passed as "Mine".
        const std::vector<MemorizedInquiry> list = ListMemorizedInquiries(dir.path());
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Description, "Mine");
    }
}

// The .htm, .vsd, .rtf and .pdf paths share the base folder plus /Inquiry, joined by | with a
// literal 0 as the fourth field.
TEST_F(MemorizedInquiryTest, ExportLineNamesTheReportFilesWithSlashes) {
    const QString base = dir.path() + "/Reports/Inquiry";
    EXPECT_EQ(InquiryExportLine(dir.path() + "/Reports"),
              base + ".htm|" + base + ".vsd|" + base + ".rtf|0|" + base + ".pdf");
}

TEST_F(MemorizedInquiryTest, EntriesNoLongerInTheListsAreIgnored) {
    struct Case {
        const char* Name;
        QByteArray File;
        const char* Expected;
    };
    // Unknown entries are skipped while the rest still applies: no player has number 99, so only
    // number 5 ticks (010); team indices 99 and -1 fall outside 0..31, so only 3 ticks; fantasy
    // index 7 is dropped and 0 ticks the first team.
    const QList<Case> cases = {
        {"vanished player 99", "d\r\nx\r\n1\r\n0\r\n0\r\n0\r\n99\r\n5\r\n",
         "1 0 0 0 00000000/11111111111111111111111111111111/010/000"},
        {"team index 99 and -1",
         "d\r\nx\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n99\r\n-1\r\n3\r\n",
         "0 0 0 0 10000000/00010000000000000000000000000000/000/000"},
        {"fantasy team 7 of 3", "d\r\nx\r\n2\r\n1\r\n1\r\n1\r\n7\r\n0\r\n",
         "2 1 1 1 00000000/11111111111111111111111111111111/000/100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InquirySelections s = Fresh();
        ASSERT_TRUE(ApplyMemorizedInquiry(Write("INQUIRYM.002", c.File), s));
        EXPECT_EQ(Settings(s), c.Expected);
    }
}

// The selections start at mode 2 with teams 1 and 3 ticked, a state any partial apply would
// disturb.
TEST_F(MemorizedInquiryTest, HostileFilesChangeNothing) {
    // A 512-byte block of assorted byte values gives input with no acceptable lines.
    QByteArray binary;
    for (int i = 0; i < 512; ++i) {
        binary += char(i * 37 % 256);
    }
    // Rejected: mode outside 0..2, sort outside 0..1, detail other than 0 or 1, a non-numeric zero
    // flag, fewer than six lines, a position tick other than 0 or 1, fewer than eight position
    // lines, and a non-numeric index.
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"empty", ""},
        {"binary", binary},
        {"mode 3", "d\r\nx\r\n3\r\n0\r\n0\r\n0\r\n"},
        {"mode -1", "d\r\nx\r\n-1\r\n0\r\n0\r\n0\r\n"},
        {"sort 2", "d\r\nx\r\n1\r\n2\r\n0\r\n0\r\n"},
        {"detail 5", "d\r\nx\r\n1\r\n0\r\n5\r\n0\r\n"},
        {"zero not a number", "d\r\nx\r\n1\r\n0\r\n0\r\nyes\r\n"},
        {"short", "d\r\nx\r\n1\r\n0\r\n"},
        {"position tick 2",
         "d\r\nx\r\n0\r\n0\r\n0\r\n0\r\n1\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
        {"positions cut short", "d\r\nx\r\n0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n"},
        {"index not a number", "d\r\nx\r\n1\r\n0\r\n0\r\n0\r\n5\r\nfive\r\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        InquirySelections s = Fresh();
        s.Mode = 2;
        s.FantasyTeams = {true, false, true};
        const std::string before = Settings(s);
        EXPECT_FALSE(ApplyMemorizedInquiry(Write("INQUIRYM.003", bytes), s));
        EXPECT_EQ(Settings(s), before);
    }
    InquirySelections s = Fresh();
    // A file that does not exist also returns false.
    EXPECT_FALSE(ApplyMemorizedInquiry(dir.filePath("INQUIRYM.404"), s));
}

// Only INQUIRYM names with exactly three digits count, matched in any case; .03 and .0004 are
// ignored.
TEST_F(MemorizedInquiryTest, NewFilesTakeTheLowestFreeNumberUpTo999) {
    EXPECT_EQ(NewInquiryPath(dir.path()), dir.filePath("INQUIRYM.001"));
    Write("inquirym.001", "one\r\n");
    Write("INQUIRYM.003", "three\r\n");
    Write("INQUIRYM.03", "not ours\r\n");
    Write("INQUIRYM.0004", "not ours\r\n");
    // With 001 and 003 taken, 002 is the lowest free number.
    EXPECT_EQ(NewInquiryPath(dir.path()), dir.filePath("INQUIRYM.002"));
    // The list is ordered by number, and each description is the file's first line.
    const std::vector<MemorizedInquiry> list = ListMemorizedInquiries(dir.path());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Description, "one");
    EXPECT_EQ(list[1].Number, 3);
    // The returned path keeps the case of the name on disk; a number with no file gives an empty
    // string.
    EXPECT_EQ(MemorizedInquiryPath(dir.path(), 1), dir.filePath("inquirym.001"));
    EXPECT_EQ(MemorizedInquiryPath(dir.path(), 2), QString());

    // Filling 002 to 999 around the existing 003 leaves no free number, so no new path is offered.
    for (int n = 2; n <= 999; ++n) {
        if (n != 3) {
            Write(QStringLiteral("INQUIRYM.%1").arg(n, 3, 10, QChar(u'0')), "x\r\n");
        }
    }
    EXPECT_EQ(NewInquiryPath(dir.path()), std::nullopt);
}

// With no Reports folder one is made under that spelling; an existing one in another case, such as
// REPORTS, is returned as it is.
TEST_F(MemorizedInquiryTest, ReportsFolderIsFoundInAnyCaseOrMade) {
    EXPECT_EQ(InquiryReportsFolder(dir.path()), dir.filePath("Reports"));
    EXPECT_TRUE(QFileInfo(dir.filePath("Reports")).isDir());
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir("REPORTS"));
    EXPECT_EQ(InquiryReportsFolder(other.path()), other.filePath("REPORTS"));
}

} // namespace
} // namespace kvl
