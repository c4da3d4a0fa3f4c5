/*
 * Runs real programs through SystemProcessLauncher, which takes a program path, an argument list
 * and a timeout in milliseconds, and returns the exit code, or an empty optional when the program
 * cannot start or runs past its time.
 */
#include "platform/process_launcher.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace kvl {
namespace {

TEST(ProcessLauncher, RunsProgramsWithArgumentListsAndWaits) {
    SystemProcessLauncher launcher;
    EXPECT_EQ(launcher.Run(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"), QStringLiteral("exit 3")}, 10000),
              std::optional<int>(3));

    // Arguments reach the program as they are: no shell sees them.
    QTemporaryDir dir;
    // Spaces, a semicolon and a command substitution in one file name: touch must create exactly
    // that name, and no file named pwned may appear.
    const QString odd = dir.filePath(QStringLiteral("a b;$(touch pwned)"));
    EXPECT_EQ(launcher.Run(QStringLiteral("/usr/bin/touch"), {odd}, 10000), std::optional<int>(0));
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));

    EXPECT_FALSE(launcher.Run(dir.filePath(QStringLiteral("no-such-program")), {}, 10000));
}

TEST(ProcessLauncher, AProgramPastItsTimeIsEnded) {
    SystemProcessLauncher launcher;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(launcher.Run(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 200));
    EXPECT_LT(timer.elapsed(), 10000);
}

} // namespace
} // namespace kvl
