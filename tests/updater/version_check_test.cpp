#include "support/test_session.h"
#include "updater/version_check.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kvl {
namespace {

VersionNumber Local(const char* text) {
    const auto v = ParseVersionFields(QString::fromLatin1(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(VersionNumber{});
}

TEST(VersionCheck, TheInstalledVersionStandsAgainstTheMakers) {
    const struct {
        const char* local;
        const char* remote;
        VersionStanding standing;
    } cases[] = {
        {"2022.1.5", "2023.1.5", VersionStanding::OtherYear},
        {"2023.1.5", "2022.9.9", VersionStanding::OtherYear},
        {"2022.2.0", "2022.1.9", VersionStanding::Current}, // our minor is ahead
        {"2022.2.7", "2022.1.1", VersionStanding::Current},
        {"2022.1.5", "2022.01.005", VersionStanding::Current}, // fields are numbers
        {"2022.1.6", "2022.1.5", VersionStanding::Current},
        {"2022.1.5", "2022.1.6", VersionStanding::Older},
        {"2022.1.9", "2022.2.0", VersionStanding::Older},
        {"2022.1.5", "2022.10.1", VersionStanding::Older}, // not compared as text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareVersions(Local(c.local), Local(c.remote)), c.standing)
            << c.local << " against " << c.remote;
    }
}

TEST(VersionCheck, OnlyAWellFormedReplyIsAVersion) {
    const struct {
        int status;
        const char* body;
        const char* version; // empty: no version
        qint64 size;
    } cases[] = {
        {200, "2022.1.5      12345\r\n", "2022.1.5", 12345},
        // The revision's digits end at character 11 even when the size follows
        // with no blank between them.
        {200, "2022.01.0051234567890", "2022.01.005", 1234567890},
        {200, "2022.1.5   0000000042", "2022.1.5", 42},
        {200, "2022.1.5     12345   ", "2022.1.5", 12345}, // blanks around the size
        {200, "2022.1.5   ", "", 0},                       // 11 characters: too short
        {200, "2022.1.5", "", 0},
        {404, "<html><body><h1>404 Not Found</h1></body></html>", "", 0},
        {404, "2022.1.5      12345", "", 0},             // right text, wrong status
        {200, "<html><body>Moved</body></html>", "", 0}, // an error page sent as 200
        {200, "2022.1        12345", "", 0},             // two fields
        {200, "2022.1.5.1    12345", "", 0},             // four fields
        {200, "2022.x.5      12345", "", 0},
        {200, "2022.1.5      12a45", "", 0}, // a size that is not a number
        {200, "2022.1.5      -1234", "", 0},
        {200, "2022.1.5           ", "", 0}, // no size at all
        {200, "2022.1.5          0", "", 0},
        {200, "2022.1.5      12345<html>", "", 0}, // more than the two fields
    };
    for (const auto& c : cases) {
        const auto remote = ParseVersionReply(c.status, QByteArray(c.body));
        if (*c.version == '\0') {
            EXPECT_FALSE(remote.has_value()) << c.body;
            continue;
        }
        ASSERT_TRUE(remote.has_value()) << c.body;
        EXPECT_EQ(remote->Version.Text, QString::fromLatin1(c.version)) << c.body;
        EXPECT_EQ(remote->Size, c.size) << c.body;
    }
}

TEST(VersionCheck, TheInstalledVersionNeedsThreeNumbers) {
    const struct {
        const char* content;
        bool valid;
        qint64 revision;
    } cases[] = {
        {"2022.1.5\r\n", true, 5},
        {"2022.1.5", true, 5},
        {"2022.01.005x\r\nmore", true, 5}, // each field by its leading digits
        {"2022.1\r\n", false, 0},          // a missing field
        {"2022\r\n", false, 0},
        {"", false, 0},
        {"2022..5", false, 0},
        {"2022.1.1234567890", false, 0}, // ten digits are no number
        {"\r\n2022.1.5", false, 0},      // only the first line counts
    };
    for (const auto& c : cases) {
        const auto v = ParseCurrentVersion(QByteArray(c.content));
        EXPECT_EQ(v.has_value(), c.valid) << c.content;
        if (v && c.valid) {
            EXPECT_EQ(v->Revision, c.revision) << c.content;
        }
    }
}

TEST(VersionCheck, TheMainWindowAnnouncesOnlyANewerVersion) {
    const struct {
        int status;
        const char* versionDat;
        const char* shown;
    } cases[] = {
        {200, "1.00.0005     1234567", "A newer version is available! (1.00.0005)"},
        {200, "1.2.0      4411223", "A newer version is available! (1.2.0)"},
        {200, "1.00.0003     1234567", ""}, // the same version
        {200, "1.00.0002     1234567", ""}, // ours is newer
        {200, "2.00.0000     1234567", ""}, // another major version
        {404, "1.00.0005     1234567", ""},
        {200, "1.00.0005", ""}, // too short to be a version file
        {200, "<html>error</html>", ""},
        {200, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewerVersionText(c.status, QByteArray(c.versionDat), 1, 0, 3),
                  QString::fromLatin1(c.shown))
            << c.versionDat;
    }
}

TEST(VersionCheck, TheUpdaterIsToldOurVersion) {
    test::TestSession t;
    ASSERT_TRUE(WriteCurrentVersionFile(t.session()));
    QFile f(t.PathOf(QStringLiteral("CurrentVersion.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    EXPECT_EQ(content, QStringLiteral("%1.%2.%3\r\n")
                           .arg(KVL_VERSION_MAJOR)
                           .arg(KVL_VERSION_MINOR)
                           .arg(KVL_VERSION_PATCH)
                           .toLatin1());
    const auto v = ParseCurrentVersion(content);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->Year, KVL_VERSION_MAJOR);
}

} // namespace
} // namespace kvl
