/*
 * Tests the file-backed secret store: that secrets written under a key survive into a second store
 * opened on the same path, that removal is seen across stores, and that the file and its folder
 * are shut to other users. A second test checks where the store lives by default.
 */
#include "platform/secret_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kvl {
namespace {

TEST(FileSecretStore, KeepsSecretsInAFileOnlyTheUserMayRead) {
    // The store path sits two folders below a fresh temporary folder, so Write must create
    // config/Korvella itself before it can save anything.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/Korvella/secrets"));
    FileSecretStore store(path);
    // A file that does not exist yet reads as no value rather than as an error.
    EXPECT_FALSE(store.Read(QStringLiteral("stats")));

    ASSERT_TRUE(store.Write(QStringLiteral("stats"), QStringLiteral("pa$$ word")));
    // The key holds a slash and the value holds non-ASCII characters; both must come back
    // unchanged when read from another store.
    ASSERT_TRUE(store.Write(QStringLiteral("ftp/DATA001"), QStringLiteral("\u00E9t\u00E9")));
    EXPECT_EQ(store.Read(QStringLiteral("stats")), std::optional<QString>(u"pa$$ word"_qs));

    // A second store on the same file sees the same secrets.
    FileSecretStore again(path);
    EXPECT_EQ(again.Read(QStringLiteral("ftp/DATA001")),
              std::optional<QString>(QStringLiteral("\u00E9t\u00E9")));

    // Only the group and other bits are checked, so the owner's own read and write bits may be
    // anything.
    const QFileDevice::Permissions perms = QFile::permissions(path);
    EXPECT_EQ(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());
    const QFileDevice::Permissions folderPerms = QFile::permissions(QFileInfo(path).absolutePath());
    // Others may neither list nor enter the folder that holds the secrets.
    EXPECT_EQ(folderPerms & (QFile::ReadOther | QFile::ExeOther), QFileDevice::Permissions());

    // Removing through one store while the other is still open shows that Read goes back to the
    // file rather than to a copy kept when the store was made, and that only the named key goes.
    ASSERT_TRUE(store.Remove(QStringLiteral("stats")));
    EXPECT_FALSE(again.Read(QStringLiteral("stats")));
    EXPECT_TRUE(again.Read(QStringLiteral("ftp/DATA001")));
}

TEST(FileSecretStore, DefaultsToTheUserConfigurationFolder) {
    const QString path = FileSecretStore::DefaultPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Korvella/secrets"))) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isAbsolute());
}

} // namespace
} // namespace kvl
