/*
 * Tests the zip archive code: how entry names are cleaned or refused, how WriteZipArchive reports
 * progress, how ZipReader holds entry counts and byte counts to caller-given caps, and that an
 * aborted write leaves the existing archive untouched. Each row of the name table pairs an input
 * with its expected result, where an empty result means the name is refused.
 */
#include "platform/zip_archive.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(ZipArchiveTest, EntryNamesAreMadeRelativeOrRefused) {
    // Backslashes become slashes, "./" and doubled slashes go away, and a trailing slash is
    // dropped; absolute paths, drive letters and names that climb out through ".." are refused,
    // and so is a backslash ".." that would stay inside.
    const std::pair<QString, QString> names[] = {
        {"a/b.txt", "a/b.txt"}, {"a\\b.txt", "a/b.txt"}, {"./a//b", "a/b"}, {"DATA001/", "DATA001"},
        {"../x", ""},           {"/etc/x", ""},          {"C:\\x", ""},     {"c:x", ""},
        {"a/../../x", ""},      {"a\\..\\x", ""},        {"", ""},          {"./", ""},
    };
    for (const auto& [in, out] : names) {
        EXPECT_EQ(NormaliseEntryName(in).value_or(QString()), out) << in.toStdString();
    }
}

TEST(ZipArchiveTest, ReadingCountsTheBytesWrittenAgainstTheCap) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.zip");
    QByteArray big(300000, 'z');
    std::vector<ZipSource> files = {{"small.txt", {}, QByteArray("hello"), 5},
                                    {"sub/big.bin", {}, big, big.size()}};
    std::vector<qint64> seen;
    ASSERT_TRUE(WriteZipArchive(
        path, files,
        [&seen](const ZipProgress& p) {
            seen.push_back(p.Done);
            return true;
        },
        nullptr));
    ASSERT_FALSE(seen.empty());
    // Progress counts uncompressed bytes, so the last report is 300000 + 5 = 300005.
    EXPECT_EQ(seen.back(), qint64(big.size() + 5));

    ZipReader reader;
    QString why;
    ASSERT_TRUE(reader.Open(path, &why)) << why.toStdString();
    // The archive holds two entries, so a cap of one entry fails and a cap of ten succeeds.
    EXPECT_FALSE(reader.Entries(1, &why));
    const auto entries = reader.Entries(10, &why);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[1].Name, "sub/big.bin");
    EXPECT_EQ((*entries)[1].Kind, ZipEntryKind::File);
    EXPECT_EQ(reader.ReadAll(0, 5, &why).value_or(""), "hello");
    // The entry is 5 bytes, so a cap of 4 is refused rather than cut short.
    EXPECT_FALSE(reader.ReadAll(0, 4, &why));

    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    qint64 written = 0;
    // Extracting the 300000-byte entry under a 100000-byte cap fails, and written shows that no
    // more than the cap reached the sink before it stopped.
    EXPECT_FALSE(reader.Extract(1, sink, 100000, &written, {}, &why));
    EXPECT_LE(written, 100000);
    EXPECT_TRUE(why.contains("larger than")) << why.toStdString();
}

TEST(ZipArchiveTest, AnAbortedWriteLeavesTheOldArchive) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.zip");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    std::vector<ZipSource> files = {{"a.txt", {}, QByteArray(100000, 'a'), 100000}};
    QString why = "unset";
    EXPECT_FALSE(WriteZipArchive(
        path, files, [](const ZipProgress&) { return false; }, &why));
    // An abort is not an error, so the message is cleared rather than filled in.
    EXPECT_TRUE(why.isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // Only t.zip is left in the folder, with its old content, so no partial or temporary file
    // remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.zip"});
}

} // namespace
} // namespace kvl
