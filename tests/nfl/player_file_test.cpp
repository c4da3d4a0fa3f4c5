/*
 * Tests the fixed-length player record codec and the PlayerFile access layer. Each record is 1400
 * bytes. The header fills the first slot and holds the next free record number, so record n starts
 * at byte (n - 1) * 1400. The helpers write files straight to disk so each test can start from any
 * state. PlayerFile is then opened and driven through PlayerAccess action codes, with results
 * checked both on disk and in the index. Opening a file that lacks the unit records adds a
 * running-back unit and a receiver unit for each team, but only when they fit under the last
 * record number.
 */
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/record_codec.h"
#include "support/test_session.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace kvl {
namespace {

// Starts from a cleared record so every unset field holds its blank or zero default. The text
// fields are then padded to their file widths.
PlayerRecord MakePlayer(const QString& id, const QString& name, const QString& team,
                        const QString& position) {
    PlayerRecord r;
    ClearNFLORecord(r);
    r.PlayerId = Fixed(id, 5);
    r.PlayerName = Fixed(name, 20);
    r.NflTeam = Fixed(team, 3);
    r.Position = Fixed(position, 2);
    return r;
}

// Writes a player file straight to disk: a header and the given records at
// records 2, 3, ...; a record with a blank key is a hole.
void WriteFile(const QString& path, int nextRecord, const QList<PlayerRecord>& records) {
    // The header takes the first 1400-byte slot, so the first record lands at record 2.
    QByteArray bytes = EncodePlayerHeader(nextRecord);
    for (const PlayerRecord& r : records) {
        bytes += EncodePlayerRecord(r);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Players in records 2, 3, ...; the first is a wide-receiver unit, so that
// opening does not add the units of an old file.
QList<PlayerRecord> NumberedPlayers(int count) {
    QList<PlayerRecord> records;
    for (int i = 0; i < count; ++i) {
        // Ids are zero-padded to five digits, so i = 3 gives id "00103" and name "Player3,Test".
        PlayerRecord r =
            i == 0 ? MakePlayer("WRARI", "WR Team - ARI", "ARI", "WR")
                   : MakePlayer(QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0')),
                                QStringLiteral("Player%1,Test").arg(i), "ARI", "QB");
        // The key is the four-character record number, for example 2 becomes "0002".
        r.RecordKey = RecordKeyText(i + 2);
        records << r;
    }
    return records;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both layout checks must pass first, confirming the field tables add up to the record and week
// lengths. The record then reads as: key 0-3, id 4-8, name 9-28, team 29-31 and position 32-33.
// Next come 21 week blocks of 64 bytes starting at 34, then the 32-bit salary at 1378 and the
// injured-reserve flag at 1382. All integers are little-endian.
TEST(PlayerRecordCodec, FieldsSitAtTheirOffsets) {
    EXPECT_EQ(CheckRecordLayout(PlayerRecordLayout(), PlayerRecordLength), QString());
    EXPECT_EQ(CheckRecordLayout(WeekStatsLayout(), WeekStatsLength), QString());

    PlayerRecord r = MakePlayer("00123", "Doe,Jane", "GB", "K");
    r.RecordKey = "0042";
    r.Week(1).Misc = -3;
    // Inside a week, Misc sits at offset 0 and Stat(n) at offset 2n. Played follows at 22, and the
    // 40 characters of scoring plays run from 24 to the block's end.
    r.Week(1).Stat(1) = 0x0102;
    r.Week(1).Stat(10) = 77;
    r.Week(1).Played = -1;
    r.Week(1).ScoringPlays = Fixed("G035EP03", 40);
    r.Week(21).Stat(3) = 999;
    r.Salary = 123456;
    r.InjuredReserve = -1;
    const QByteArray b = EncodePlayerRecord(r);
    ASSERT_EQ(b.size(), 1400);
    EXPECT_EQ(b.mid(0, 4), "0042");
    EXPECT_EQ(b.mid(4, 5), "00123");
    EXPECT_EQ(b.mid(9, 20), "Doe,Jane            ");
    EXPECT_EQ(b.mid(29, 3), "GB ");
    EXPECT_EQ(b.mid(32, 2), "K ");
    EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 34), -3);
    // 0x0102 is stored low byte first.
    EXPECT_EQ(b.mid(36, 2), QByteArray("\x02\x01", 2));
    EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 34 + 20), 77);
    EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 34 + 22), -1);
    EXPECT_EQ(b.mid(34 + 24, 8), "G035EP03");
    // Week 21 starts at 34 + 20 * 64 = 1314, and its Stat(3) sits 6 bytes in.
    EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 34 + 64 * 20 + 6), 999);
    EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + 1378), 123456);
    EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 1382), -1);
    EXPECT_EQ(b.mid(1384, 12), QByteArray(12, ' '));
    EXPECT_EQ(DecodePlayerRecord(b), r);
}

// The header is the next record number as text: left-aligned and blank-padded in four bytes,
// followed by a NUL. Only 10000 needs all five bytes.
TEST(PlayerRecordCodec, HeaderHoldsNextRecordUpToTenThousand) {
    EXPECT_EQ(EncodeNewPlayerHeader().left(5), QByteArray("0002\0", 5));
    EXPECT_EQ(EncodePlayerHeader(523).left(5), QByteArray("523 \0", 5));
    EXPECT_EQ(EncodePlayerHeader(10000).left(5), "10000");
    const struct {
        QByteArray Bytes;
        int Expected;
    } cases[] = {
        {"0002", 2},
        {"523 ", 523},
        {"9999", 9999},
        {"10000", 10000},
        {QByteArray("1000\0", 5), 1000},
        {"1000 ", 1000},
        {"    ", 2},
        {"99999", 9999},
        {"-5  ", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodePlayerHeader(c.Bytes), c.Expected) << c.Bytes.constData();
    }
}

// Clearing a week zeroes its stats and Misc and blanks the scoring plays. The exception is
// team-score units (positions TO and DT), whose Stat(3) becomes 999.
TEST(PlayerRecordCodec, ClearingAWeekKeepsNoGameForTeamScoreUnits) {
    for (const char* position : {"TO", "DT", "QB", "ST", "DL"}) {
        PlayerRecord r = MakePlayer("", "", "ARI", position);
        r.Week(4).Stat(3) = 12;
        r.Week(4).Misc = 5;
        r.Week(4).ScoringPlays = Fixed("R012", 40);
        ClearNFLWeek(r, 4);
        const bool teamScore = QString(position) == "TO" || QString(position) == "DT";
        EXPECT_EQ(r.Week(4).Stat(3), teamScore ? 999 : 0) << position;
        EXPECT_EQ(r.Week(4).Misc, 0);
        EXPECT_EQ(r.Week(4).ScoringPlays, QString(40, ' '));
    }
    PlayerRecord r = MakePlayer("00001", "A,B", "ARI", "QB");
    r.Salary = 500;
    r.InjuredReserve = -1;
    // Clearing the whole record blanks the text fields and weeks, but leaves Salary and
    // InjuredReserve as they were.
    ClearNFLORecord(r);
    EXPECT_EQ(r.PlayerId, "     ");
    EXPECT_EQ(r.Week(1).Stat(3), 0); // the position is blanked first
    EXPECT_EQ(r.Salary, 500);
    EXPECT_EQ(r.InjuredReserve, -1);
}

// Each test gets a fresh session folder and a PlayerFile bound to it. Open calls OpenNFLFile
// without a load hook.
class PlayerFileTest : public ::testing::Test {
protected:
    QString Path() const { return ts.PathOf(PlayerFileName); }
    bool Open() { return players.OpenNFLFile(); }
    test::TestSession ts;
    PlayerFile players{ts.session()};
};

// With no file on disk, opening shows the first-run prompt and creates a file whose header is
// "0002". It then calls the load hook once, while NextRecord is still 2.
TEST_F(PlayerFileTest, FirstRunCreatesAnEmptyFileAndRunsTheLoadHook) {
    ts.prompter.Expect(
        "This appears to be the first time you are running the program. Make sure you review "
        "System Options and User Preferences (on the File menu) so you are aware of how the "
        "program can be customized.",
        Answer::Ok, QString("New Install"));
    int loads = 0;
    ASSERT_TRUE(players.OpenNFLFile([&](PlayerFile& f) {
        ++loads;
        EXPECT_EQ(f.NextRecord(), 2);
    }));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(ts.prompter.Failures().isEmpty())
        << ts.prompter.Failures().join('\n').toStdString();
    EXPECT_EQ(ReadAll(Path()).left(4), "0002");

    // The position is stored upper-case ("rb" becomes "RB"). The add takes record 2 and moves the
    // header on to "3   ".
    players.Buffer = MakePlayer("00007", "Smith,John", "DAL", "rb");
    ASSERT_EQ(players.PlayerAccess(AddPlayer), 0);
    EXPECT_EQ(players.Buffer.RecordKey, "0002");
    EXPECT_EQ(players.PlayerIndex().front().Position, "RB");
    EXPECT_EQ(players.NextRecord(), 3);
    const QByteArray bytes = ReadAll(Path());
    EXPECT_EQ(bytes.left(4), "3   ");
    EXPECT_EQ(bytes.mid(1400, 4), "0002");
}

// Deleting record 5 blanks its key in place. The next add reuses that slot instead of taking
// record 10, so NextRecord and the header stay at 10.
TEST_F(PlayerFileTest, DeletedSlotIsReusedFirst) {
    WriteFile(Path(), 10, NumberedPlayers(8));
    ASSERT_TRUE(Open());
    players.Key = "0005";
    players.Column = ColumnRecordKey;
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    ASSERT_EQ(players.PlayerAccess(DeletePlayer), 0);
    EXPECT_EQ(DecodePlayerRecord(ReadAll(Path()).mid(4 * 1400, 1400)).RecordKey, "    ");

    players.Buffer = MakePlayer("00999", "New,Guy", "NYG", "WR");
    ASSERT_EQ(players.PlayerAccess(AddPlayer), 0);
    EXPECT_EQ(players.Buffer.RecordKey, "0005");
    EXPECT_EQ(players.NextRecord(), 10);
    EXPECT_EQ(ReadAll(Path()).left(4), "10  ");
}

// Update and delete act on Buffer.RecordKey, not on the record read last. A kept copy of record 3
// is therefore written back even after record 4 was read, and record 4 stays as it was.
TEST_F(PlayerFileTest, UpdateAndDeleteActOnTheBuffersKeyNotTheLastRead) {
    WriteFile(Path(), 6, NumberedPlayers(4));
    ASSERT_TRUE(Open());
    players.Key = "0003";
    players.Column = ColumnRecordKey;
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    PlayerRecord kept = players.Buffer;
    // Another caller reads record 4 in between.
    players.Key = "0004";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    kept.Salary = 777;
    players.Buffer = kept;
    ASSERT_EQ(players.PlayerAccess(UpdatePlayer), 0);
    const QByteArray bytes = ReadAll(Path());
    EXPECT_EQ(DecodePlayerRecord(bytes.mid(2 * 1400, 1400)).Salary, 777);
    EXPECT_EQ(DecodePlayerRecord(bytes.mid(3 * 1400, 1400)), NumberedPlayers(4)[2]);

    players.Key = "0004";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    players.Buffer = kept;
    ASSERT_EQ(players.PlayerAccess(DeletePlayer), 0);
    const QByteArray after = ReadAll(Path());
    EXPECT_EQ(DecodePlayerRecord(after.mid(2 * 1400, 1400)).RecordKey, "    ");
    EXPECT_EQ(DecodePlayerRecord(after.mid(3 * 1400, 1400)).RecordKey, "0004");

    // A buffer whose key names no player is neither written nor indexed.
    players.Buffer = MakePlayer("00001", "X,Y", "ARI", "QB");
    players.Buffer.RecordKey = "0003";
    EXPECT_EQ(players.PlayerAccess(UpdatePlayer), 4);
    players.Buffer.RecordKey = "0003";
    EXPECT_EQ(players.PlayerAccess(DeletePlayer), 203);
    EXPECT_EQ(ReadAll(Path()), after);
}

// Reading by record key returns 4 for keys outside 2..NextRecord-1, deleted slots, non-numeric
// text and the empty key. Key "0006" is in range and reads back records[4].
TEST_F(PlayerFileTest, ReadByRecordKeyChecksTheRange) {
    QList<PlayerRecord> records = NumberedPlayers(5);
    records[2].RecordKey = "    "; // record 4: a deleted player
    WriteFile(Path(), 7, records);
    ASSERT_TRUE(Open());
    players.Column = ColumnRecordKey;
    for (const char* key : {"0001", "0004", "0007", "9999", "0000", "-3", "abcd", ""}) {
        players.Key = key;
        EXPECT_EQ(players.PlayerAccess(ReadPlayer), 4) << key;
    }
    players.Key = "0006";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    EXPECT_EQ(players.Buffer, records[4]);

    // A record past the file's end within NextRecord is not found either.
    players.Close();
    // The header claims 20, but only records 2 to 4 are on disk. Key 15 is within range yet past
    // the file's end.
    WriteFile(Path(), 20, NumberedPlayers(3));
    ASSERT_TRUE(Open());
    players.Key = "0015";
    EXPECT_EQ(players.PlayerAccess(ReadPlayer), 4);
}

// Column searches move forward through the players. ReadPlayer finds the first exact match, and
// ReadNextPlayer continues from the last hit with the same key. At the end, ReadNextPlayer returns
// 4 instead of starting over.
TEST_F(PlayerFileTest, ColumnSearchesWalkTheIndexWithoutWrapping) {
    QList<PlayerRecord> records = {
        MakePlayer("WRARI", "WR Team - ARI", "ARI", "WR"),
        MakePlayer("00010", "Adams,Al", "DAL", "QB"), MakePlayer("00011", "Baker,Bo", "NYG", "RB"),
        MakePlayer("00012", "Adler,Cy", "DAL", "K"), MakePlayer("00013", "Dunn,Di", "DAL", "WR")};
    for (int i = 0; i < records.size(); ++i) {
        records[i].RecordKey = RecordKeyText(i + 2);
    }
    WriteFile(Path(), 7, records);
    ASSERT_TRUE(Open());

    players.Column = ColumnNflTeam;
    players.Key = "DAL";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    EXPECT_EQ(players.Buffer.RecordKey, "0003");
    ASSERT_EQ(players.PlayerAccess(ReadNextPlayer), 0);
    EXPECT_EQ(players.Buffer.RecordKey, "0005");
    ASSERT_EQ(players.PlayerAccess(ReadNextPlayer), 0);
    EXPECT_EQ(players.Buffer.RecordKey, "0006");
    EXPECT_EQ(players.PlayerAccess(ReadNextPlayer), 4);
    players.Key.clear();
    EXPECT_EQ(players.PlayerAccess(ReadNextPlayer), 4);

    players.Column = ColumnPosition;
    // The position key is given padded to its two-character width.
    players.Key = "K ";
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    EXPECT_EQ(players.Buffer.PlayerName.trimmed(), "Adler,Cy");

    players.Column = ColumnPlayerName;
    players.Key = "Ad";
    // ReadPlayer needs an exact name, so "Ad" fails. FindPlayer accepts a prefix match and lands
    // on Adams, which comes before Adler.
    EXPECT_EQ(players.PlayerAccess(ReadPlayer), 4);
    ASSERT_EQ(players.PlayerAccess(FindPlayer), 0);
    EXPECT_EQ(players.Buffer.PlayerName.trimmed(), "Adams,Al");
    ASSERT_EQ(players.PlayerAccess(ReadNextPlayer), 4); // "Ad" equals no name exactly

    // ReadFirstPlayer gives record 2. With an empty key, ReadNextPlayer then steps to record 3.
    ASSERT_EQ(players.PlayerAccess(ReadFirstPlayer), 0);
    EXPECT_EQ(players.Buffer.RecordKey, "0002");
    players.Key.clear();
    ASSERT_EQ(players.PlayerAccess(ReadNextPlayer), 0);
    EXPECT_EQ(players.Buffer.RecordKey, "0003");

    // An unknown action code shows a message naming the code and returns 99.
    ts.prompter.Expect("Action code not recognized! Code=7", Answer::Ok, QString("Invalid Code"));
    EXPECT_EQ(players.PlayerAccess(7), 99);
    EXPECT_TRUE(ts.prompter.Failures().isEmpty());
}

TEST_F(PlayerFileTest, UpgradeAddsRunningBackAndReceiverUnitsOnce) {
    // Dropping the leading receiver unit leaves three quarterbacks, so the file counts as old.
    // Opening appends 64 records, an RB and then a WR unit for each team in table order, from
    // record 5 onward. GB, team 11, gets records 27 and 28, and the header becomes 69.
    QList<PlayerRecord> old = NumberedPlayers(4).mid(1);
    for (int i = 0; i < old.size(); ++i) {
        old[i].RecordKey = RecordKeyText(i + 2);
    }
    WriteFile(Path(), 5, old);
    ASSERT_TRUE(Open());
    EXPECT_EQ(players.NextRecord(), 5 + 64);
    EXPECT_EQ(players.PlayerIndex().size(), 3u + 64u);
    const QByteArray bytes = ReadAll(Path());
    EXPECT_EQ(bytes.left(4), "69  ");
    const PlayerRecord rbAri = DecodePlayerRecord(bytes.mid(4 * 1400, 1400));
    EXPECT_EQ(rbAri.RecordKey, "0005");
    EXPECT_EQ(rbAri.PlayerId, "RBARI");
    EXPECT_EQ(rbAri.PlayerName, Fixed("RB Team - ARI", 20));
    EXPECT_EQ(rbAri.Position, "RB");
    const PlayerRecord wrGb = DecodePlayerRecord(bytes.mid((4 + 2 * 11 + 1) * 1400, 1400));
    EXPECT_EQ(wrGb.PlayerId, "WRGB ");
    EXPECT_EQ(wrGb.NflTeam, "GB ");

    // Reopening changes no byte, because the units are now present.
    players.Close();
    ASSERT_TRUE(Open());
    EXPECT_EQ(ReadAll(Path()), bytes);

    // A new, empty file is left for the load.
    QFile::remove(Path());
    WriteFile(Path(), 2, {});
    ASSERT_TRUE(Open());
    EXPECT_EQ(players.NextRecord(), 2);
    // The file holds only its 1400-byte header, and no units are added to an empty file.
    EXPECT_EQ(ReadAll(Path()).size(), 1400);
}

// Records 2 through 9998 are all taken, so 9999 is the only free slot. After it is used, the
// header reads "10000". A further add shows NoUniqueKeysMessage, returns 4 and leaves the file as
// it was.
TEST_F(PlayerFileTest, RecordNineThousandNineHundredNinetyNineIsTheLast) {
    // Every slot up to 9998 is taken; the upgrade's units are present.
    QByteArray bytes = EncodePlayerHeader(9999);
    PlayerRecord r = MakePlayer("WRARI", "WR Team - ARI", "ARI", "WR");
    for (int n = 2; n <= 9998; ++n) {
        r.RecordKey = RecordKeyText(n);
        bytes += EncodePlayerRecord(r);
    }
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(Open());
    ASSERT_EQ(players.NextRecord(), 9999);

    players.Buffer = MakePlayer("00001", "Last,One", "ARI", "QB");
    ASSERT_EQ(players.PlayerAccess(AddPlayer), 0);
    EXPECT_EQ(players.Buffer.RecordKey, "9999");
    EXPECT_EQ(players.NextRecord(), 10000);
    EXPECT_EQ(ReadAll(Path()).left(5), "10000");

    players.Close();
    ASSERT_TRUE(Open());
    EXPECT_EQ(players.NextRecord(), 10000);
    // The index holds records 2 through 9999, which is 9998 entries.
    EXPECT_EQ(players.PlayerIndex().size(), 9998u);
    players.Key = "9999";
    players.Column = ColumnRecordKey;
    ASSERT_EQ(players.PlayerAccess(ReadPlayer), 0);
    EXPECT_EQ(players.Buffer.PlayerName.trimmed(), "Last,One");

    const QByteArray before = ReadAll(Path());
    ts.prompter.Expect(NoUniqueKeysMessage);
    players.Buffer = MakePlayer("00002", "One,More", "ARI", "QB");
    EXPECT_EQ(players.PlayerAccess(AddPlayer), 4);
    EXPECT_TRUE(ts.prompter.Failures().isEmpty());
    EXPECT_EQ(ReadAll(Path()), before);
}

TEST_F(PlayerFileTest, UpgradeNeverPassesTheRecordLimit) {
    // This file has quarterbacks but no units. Appending 64 units from record 9990 would run past
    // record 9999, so opening adds none and the file keeps its size.
    QByteArray bytes = EncodePlayerHeader(9990);
    PlayerRecord r = MakePlayer("00001", "A,B", "ARI", "QB");
    for (int n = 2; n < 9990; ++n) {
        r.RecordKey = RecordKeyText(n);
        bytes += EncodePlayerRecord(r);
    }
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(Open());
    EXPECT_EQ(players.NextRecord(), 9990);
    EXPECT_EQ(ReadAll(Path()).size(), bytes.size());
}

} // namespace
} // namespace kvl
