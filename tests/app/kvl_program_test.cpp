/*
 * Runs the built program with every display variable removed and expects a normal exit with code 1
 * and a "no graphical display" message instead of a crash.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(KvlProgram, WithoutADisplayItSaysSoInsteadOfCrashing) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QTemporaryDir dir;
    QProcess kvl;
    kvl.setProcessEnvironment(env);
    kvl.start(QStringLiteral(KVL_PATH), {QStringLiteral("--folder"), dir.path()});
    ASSERT_TRUE(kvl.waitForFinished(30000));
    EXPECT_EQ(kvl.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kvl.exitCode(), 1);
    EXPECT_TRUE(kvl.readAllStandardError().contains("no graphical display"));
}

} // namespace
