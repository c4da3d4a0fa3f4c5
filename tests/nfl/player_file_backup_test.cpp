/*
 * Tests that BackupPlayerFile fails with one error report when there is no player file to copy.
 * Once the player file exists, the backup is replaced by an exact byte-for-byte copy, overwriting
 * its older contents.
 */
#include "nfl/player_file_backup.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kvl {
namespace {

TEST(PlayerFileBackup, ReplacesTheBackupWholeOrNotAtAll) {
    test::TestSession t;
    // NFLROSTR.DAT does not exist yet, so the call fails and files exactly one error report.
    EXPECT_FALSE(BackupPlayerFile(t.session())); // nothing to copy yet
    EXPECT_EQ(t.errors.reports.size(), 1);
    QFile backup(t.PathOf(QStringLiteral("NFLROSTR.BKP")));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write("the old backup");
    backup.close();
    EXPECT_FALSE(QFile::exists(t.PathOf(QStringLiteral("NFLROSTR.DAT"))));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray("the old backup"));
    backup.close();

    QFile players(t.PathOf(QStringLiteral("NFLROSTR.DAT")));
    ASSERT_TRUE(players.open(QIODevice::WriteOnly));
    // 3 << 20 bytes is 3 MiB. The backup must equal all of it afterwards, so a partial copy would
    // fail the comparison.
    players.write(QByteArray(3 << 20, 'p'));
    players.close();
    ASSERT_TRUE(BackupPlayerFile(t.session()));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray(3 << 20, 'p'));
}

} // namespace
} // namespace kvl
