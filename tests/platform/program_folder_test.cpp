/*
 * Tests how the program's working folder is chosen and filled. ResolveProgramFolder prefers an
 * explicit argument, then an environment variable, then a per-user data folder, and turns each
 * into a normalised absolute path. PrepareProgramFolder copies in only the resource files the
 * folder lacks and leaves existing ones alone, so it can run on every start.
 */
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kvl {
namespace {

// Creates any missing parent folders first, so files can be written into nested paths such as
// sounds/finish.wav.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // An unreadable file reads as the text <missing>, which no expected content equals.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ProgramFolder, ArgumentThenEnvironmentThenUserDataFolder) {
    const QByteArray saved = qgetenv("KORVELLA_HOME");
    qputenv("KORVELLA_HOME", "/tmp/from-env");
    // The argument wins over the environment and is normalised: the .. step removes league, giving
    // /srv/kvl.
    EXPECT_EQ(ResolveProgramFolder(QStringLiteral("/srv/league/../kvl")),
              QStringLiteral("/srv/kvl"));
    EXPECT_EQ(ResolveProgramFolder({}), QStringLiteral("/tmp/from-env"));
    qunsetenv("KORVELLA_HOME");
    EXPECT_TRUE(ResolveProgramFolder({}).endsWith(QStringLiteral("/Korvella")));
    EXPECT_TRUE(QDir::isAbsolutePath(ResolveProgramFolder(QStringLiteral("relative"))));
    // Restores the variable only if it had a non-empty value before; one that was unset stays
    // unset.
    if (!saved.isEmpty()) {
        qputenv("KORVELLA_HOME", saved);
    }
}

TEST(ProgramFolder, GetsTheResourceFilesItLacksAndKeepsItsOwn) {
    QTemporaryDir resources;
    WriteFile(resources.filePath(QStringLiteral("sounds/finish.wav")), "wave");
    WriteFile(resources.filePath(QStringLiteral("template.htm")), "<html>new</html>");
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("program"));
    WriteFile(folder + QStringLiteral("/template.htm"), "<html>edited by the user</html>");

    QString why;
    ASSERT_TRUE(PrepareProgramFolder(folder, resources.path(), &why)) << why.toStdString();
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/sounds/finish.wav")), QByteArray("wave"));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/template.htm")),
              QByteArray("<html>edited by the user</html>"));

    // A second start copies nothing again and still succeeds.
    WriteFile(folder + QStringLiteral("/sounds/finish.wav"), "changed");
    ASSERT_TRUE(PrepareProgramFolder(folder, resources.path(), &why));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/sounds/finish.wav")), QByteArray("changed"));
}

TEST(ProgramFolder, TheShippedResourcesAreFound) {
    EXPECT_TRUE(QDir(InstalledResourceFolder()).exists(QStringLiteral("sounds/finish.wav")));
}

} // namespace
} // namespace kvl
