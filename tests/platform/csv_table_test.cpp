/*
 * Tests the streaming CSV reader. ReadCsv takes the first non-blank row as a header, hands each
 * later row to a handler as strings, and returns the header, or nothing plus an error text naming
 * the line. Parse wraps it to collect the rows and the error. The tests cover quoting, line
 * endings, NA handling, short rows, a handler that stops the reading, and ReadCsvFile's size
 * limit.
 */
#include "platform/csv_table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace kvl {
namespace {

using RowList = std::vector<std::vector<std::string>>;

// Header is empty when reading failed, and Error then holds the reason.
struct Parsed {
    std::optional<CsvHeader> Header;
    RowList Rows;
    QString Error;
};

Parsed Parse(const QByteArray& text) {
    Parsed p;
    p.Header = ReadCsv(
        text,
        [&](const std::vector<std::string>& row) {
            p.Rows.push_back(row);
            return true;
        },
        &p.Error);
    return p;
}

TEST(CsvTable, ReadsFieldsAsExportsWriteThem) {
    struct Case {
        const char* name;
        QByteArray text;
        RowList rows;
    };
    const Case cases[] = {
        {"plain LF", "a,b\n1,2\n3,4\n", {{"1", "2"}, {"3", "4"}}},
        {"CR LF and no final break", "a,b\r\n1,2\r\n3,4", {{"1", "2"}, {"3", "4"}}},
        {"quoted comma and quote", "a,b\n\"x, \"\"y\"\"\",2\n", {{"x, \"y\"", "2"}}},
        {"quoted line breaks", "a,b\n\"one\r\ntwo\nthree\",2\n", {{"one\r\ntwo\nthree", "2"}}},
        {"NA is empty, quoted NA is text", "a,b,c\nNA,\"NA\",NAB\n", {{"", "NA", "NAB"}}},
        {"empty fields", "a,b,c\n,,\n", {{"", "", ""}}},
        {"short row padded", "a,b,c\n1\n", {{"1", "", ""}}},
        {"blank lines skipped", "\r\na,b\r\n\r\n1,2\r\n\r\n", {{"1", "2"}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\n1,2\n",
         {{"1", "2"}}},
        {"header only", "a,b\n", {}},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        ASSERT_TRUE(p.Header.has_value()) << c.name << ": " << p.Error.toStdString();
        // Names are compared with the prefix of {a, b, c} as wide as the header, so one check fits
        // both two- and three-column cases.
        EXPECT_EQ(p.Header->Names, (QStringList{"a", "b", "c"}).mid(0, p.Header->Names.size()))
            << c.name;
        EXPECT_EQ(p.Rows, c.rows) << c.name;
    }
}

TEST(CsvTable, FindsColumnsByName) {
    // Quotes and surrounding spaces are stripped from header names for lookup, and an unknown name
    // gives -1.
    const Parsed p = Parse("\"week\", game_id ,\"a,b\"\n1,2,3\n");
    ASSERT_TRUE(p.Header.has_value());
    EXPECT_EQ(p.Header->Column("game_id"), 1);
    EXPECT_EQ(p.Header->Column("a,b"), 2);
    EXPECT_EQ(p.Header->Column("season"), -1);
}

TEST(CsvTable, RefusesMalformedTextNamingTheLine) {
    struct Case {
        QByteArray text;
        const char* error;
    };
    const Case cases[] = {
        {"", "the file has no header row"},
        {"\r\n\n", "the file has no header row"},
        {"a,b\n1,2\n\"open,3\n4,5\n", "line 3: a quoted field is not closed"},
        {"a,b\n\"x\"y,2\n", "line 2: text after a closing quote"},
        {"a,b\n1,2,3\n", "line 2: 3 fields, the header names 2"},
        {"a,b\n\"x\ny\",2\n1,2,3\n", "line 4: 3 fields, the header names 2"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        EXPECT_FALSE(p.Header.has_value()) << c.text.toStdString();
        EXPECT_EQ(p.Error, c.error) << c.text.toStdString();
    }
}

TEST(CsvTable, StopsWhenTheHandlerSaysSo) {
    int seen = 0;
    const auto header =
        ReadCsv("a\n1\n2\n3\n", [&](const std::vector<std::string>&) { return ++seen < 2; });
    EXPECT_TRUE(header.has_value());
    EXPECT_EQ(seen, 2);

    // The header comes first, and may end the reading before any row.
    seen = 0;
    int headerWidth = 0;
    const auto stopped = ReadCsv(
        "a,b\n1,2\n",
        [&](const std::vector<std::string>&) {
            ++seen;
            return true;
        },
        nullptr,
        [&](const CsvHeader& h) {
            headerWidth = int(h.Names.size());
            return false;
        });
    EXPECT_TRUE(stopped.has_value());
    EXPECT_EQ(headerWidth, 2);
    EXPECT_EQ(seen, 0);
}

TEST(CsvTable, FileLongerThanTheLimitIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pbp.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a,b\n1,2\n");
    file.close();
    int rows = 0;
    const auto count = [&](const std::vector<std::string>&) { return ++rows, true; };
    QString error;
    // A limit of 4 is below the 8-byte file, so reading fails before any row reaches the handler;
    // 100 lets it through.
    EXPECT_FALSE(ReadCsvFile(path, 4, count, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(ReadCsvFile(path, 100, count, &error).has_value());
    EXPECT_EQ(rows, 1);
    // A missing file also yields no header.
    EXPECT_FALSE(ReadCsvFile(dir.filePath("missing.csv"), 100, count, &error).has_value());
}

} // namespace
} // namespace kvl
