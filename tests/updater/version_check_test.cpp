#include "support/test_session.h"
#include "updater/version_check.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kvl {
namespace {

TEST(UpdateCheck, ANewerVersionIsAnnounced) {
    const struct {
        const char* versionDat;
        const char* shown;
    } cases[] = {
        {"1.00.0005 1234567", "A newer version is available! (1.00.0005)"},
        {"1.02.0000.4411223", "A newer version is available! (1.02.0000)"},
        {"1.00.0003 1234567", ""}, // the same version
        {"1.00.0002 1234567", ""}, // ours is newer
        {"2.00.0000 1234567", ""}, // another major version
        {"1.00.0005", ""},         // too short to be a version file
        {"<html>error</html>", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewerVersionText(QString::fromLatin1(c.versionDat), 1, 0, 3),
                  QString::fromLatin1(c.shown))
            << c.versionDat;
    }
}

TEST(UpdateCheck, TheUpdaterIsToldOurVersion) {
    test::TestSession t;
    ASSERT_TRUE(WriteCurrentVersionFile(t.session()));
    QFile f(t.PathOf(QStringLiteral("CurrentVersion.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringLiteral("%1.%2.%3\r\n")
                               .arg(KVL_VERSION_MAJOR)
                               .arg(KVL_VERSION_MINOR)
                               .arg(KVL_VERSION_PATCH)
                               .toLatin1());
}

} // namespace
} // namespace kvl
