/*
 * Drives the batch tool as a separate process against a temporary program folder holding two new
 * leagues, and checks that its "stream" commands save, list, run and delete report stream files.
 * The fixture creates both leagues through the tool itself before each test, so every later call
 * finds DATA001 and DATA002 in place. Each call yields an exit code, error text and a JSON result.
 * The tests check all three, together with the bytes of the files written.
 */
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/text_codec.h"
#include "support/batch_process.h"
#include "support/league_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvl {
namespace {

// An unreadable or missing file gives empty bytes, so a comparison with expected content fails as
// an inequality instead of stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two fresh leagues, "Club" (DATA001) and "Second" (DATA002), and an empty
// player file.
class StreamBatchTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp, so no test runs against a half-built folder. The leagues
    // are made through the tool with four teams each, and the tool's error text is shown when one
    // is refused.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(test::WriteEmptyPlayerFile(folder.path()));
        for (const char* name : {"Club", "Second"}) {
            const test::BatchRun run = Batch({"new-league", "--name", name, "--teams", "4"});
            ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        }
    }

    // Every call runs against the same temporary program folder, with a second temporary folder
    // given as home.
    test::BatchRun Batch(const QStringList& args) {
        return test::RunKvlbatch(QStringLiteral(KVLBATCH_PATH), folder.path(), home.path(), args);
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    QTemporaryDir home;
};

// The expected exit is 1 for the checks the stream editor makes, and 2 where the tool refuses the
// arguments themselves. "--file 5" names a stream that was never saved.
TEST_F(StreamBatchTest, SaveChecksWhatTheEditorChecks) {
    const struct {
        QStringList Args;
        int Exit;
        const char* Says;
    } cases[] = {
        {{"--description", "  ", "--report", "standings"}, 1, "Description can not be blank!"},
        {{"--description", "X"}, 1, "Must assign at least 1 report to this report stream!"},
        {{"--description", "X", "--report", "owners"}, 2, "owners is not a report"},
        {{"--description", "X", "--report", "weekly-scoring:9"}, 2, "is not an option text"},
        {{"--description", "X", "--member", "whatever"}, 2, "--member"},
        {{"--description", "X", "--report", "1", "--file", "5"}, 1, "RPTSTRM.005"},
    };
    // Each case is appended to the same "stream save --league DATA001" prefix.
    for (const auto& c : cases) {
        const test::BatchRun run =
            Batch(QStringList{"stream", "save", "--league", "DATA001"} + c.Args);
        EXPECT_EQ(run.Exit, c.Exit) << c.Args.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QString::fromLatin1(c.Says))) << run.Err.toStdString();
    }
    // None of the refused saves may leave a first stream file behind.
    EXPECT_FALSE(QDir(Path("DATA001/Reports")).exists(QStringLiteral("RPTSTRM.001")));
}

TEST_F(StreamBatchTest, SaveListRunAndDeleteLeagueAndMultiLeagueStreams) {
    test::BatchRun run =
        Batch({"stream", "save", "--league", "DATA001", "--description", "Weekly  ", "--report",
               "standings", "--report", "weekly-scoring:201", "--report", "1", "--report", "13"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // A league stream takes the first free number in that league's Reports folder, here 001.
    const QString club = Path("DATA001/Reports/RPTSTRM.001");
    EXPECT_EQ(run.Json["file"].toString(), club);
    const QString reports = Path("DATA001/Reports");
    // The description is written with its trailing spaces, the export defaults point into the
    // league's Reports folder, and each report becomes its kind right-aligned in two characters
    // followed by its option text. "standings" gives " 1", "weekly-scoring:201" gives " 0201", and
    // "13" gives "131" because it takes the option text "1".
    EXPECT_EQ(ReadAll(club), ("Weekly  \r\n" + reports + "/RptStream.htm|" + reports +
                              "/RptStream.vsd|" + reports + "/RptStream.rtf|0|" + reports +
                              "/RptStream.pdf\r\n 1\r\n 0201\r\n 1\r\n131\r\n")
                                 .toUtf8());
    // The league is named here by its name "Second" and not by its folder, and the stream lands in
    // DATA002.
    run = Batch({"stream", "save", "--league", "Second", "--description", "Second's", "--report",
                 "standings"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString second = Path("DATA002/Reports/RPTSTRM.001");
    // Members are given as file paths, Second's first. The stream is saved in the program folder's
    // own Reports folder.
    run = Batch({"stream", "save", "--multi", "--description", "Everyone", "--member", second,
                 "--member", club});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString multi = Path("Reports/RPTSTRM.001");
    // One stored line per member.
    EXPECT_EQ(run.Json["lines"].toArray().size(), 2);

    // A league's list holds its own streams first and the multi-league ones after them.
    // Descriptions come back trimmed.
    run = Batch({"stream", "list", "--league", "DATA001"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonArray list = run.Json.toArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]["description"].toString(), QStringLiteral("Weekly"));
    EXPECT_FALSE(list[0]["multiLeague"].toBool());
    EXPECT_EQ(list[1]["description"].toString(), QStringLiteral("Everyone"));
    EXPECT_TRUE(list[1]["multiLeague"].toBool());

    // The week rules of the screen; nothing is written for a refused week.
    const QString out = Path("club.htm");
    // "0" and "x" fail the range check, while "2" passes it but is above the new league's current
    // week of 1.
    for (const char* week : {"0", "x", "2"}) {
        run = Batch({"stream", "run", "1", "--league", "DATA001", "--week", week, "--out", out});
        EXPECT_EQ(run.Exit, 1) << week;
        EXPECT_TRUE(run.Err.contains(QString::fromLatin1(week) == u"2"
                                         ? QStringLiteral("Week to report can not be greater than "
                                                          "the current week (1)")
                                         : QStringLiteral("Week to print must be between 1 and "
                                                          "21!")))
            << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }

    // Weekly scoring of a league without lineups asks first; --no declines it
    // and the stream goes on with the rest.
    run = Batch({"--no", "stream", "run", "1", "--league", "DATA001", "--week", "1", "--out", out});
    // The run finishes with exit 0 even though one report was declined.
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // The subject is built as the week number, "Week" and the trimmed description.
    EXPECT_EQ(run.Json["subject"].toString(), QStringLiteral("1 Week Weekly"));
    EXPECT_EQ(run.Json["files"].toArray().first().toString(), out);
    // Only the two standings count. The error text also names Coaching Efficiency, and that adds
    // nothing to the count.
    EXPECT_EQ(run.Json["reports"].toInt(), 2);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Coaching Efficiency"))) << run.Err.toStdString();
    // The HTML output is read back as Windows-1252 text.
    QString html = DecodeCp1252(ReadAll(out));
    // Counting starts at the end of the title, so a heading repeated in the page title is not
    // counted twice.
    html = html.mid(html.indexOf(QStringLiteral("</title>"), 0, Qt::CaseInsensitive));
    EXPECT_EQ(html.count(QStringLiteral("Club - Current Standings")), 2);
    // The contents name the declined report too; the anchors keep their numbers.
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"#Report1\">Standings</a> ,  "
                                             "<a href=\"#Report2\">Weekly Scoring</a> ,  "
                                             "<a href=\"#Report3\">Standings</a> ")))
        << html.toStdString();
    // Report3 has its anchor, while the declined Report2 has a contents link but no anchor.
    EXPECT_TRUE(html.contains(QStringLiteral("<a name=\"Report3\"></a>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<a name=\"Report2\"></a>")));

    const QString all = Path("all.htm");
    run =
        Batch({"--no", "stream", "run", multi, "--league", "DATA001", "--week", "1", "--out", all});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["subject"].toString(), QStringLiteral("1 Week Everyone"));
    html = DecodeCp1252(ReadAll(all));
    html = html.mid(html.indexOf(QStringLiteral("</title>"), 0, Qt::CaseInsensitive));
    // Second's standings come first because Second was the first member saved.
    EXPECT_EQ(html.count(QStringLiteral("Second - Current Standings")), 1);
    EXPECT_LT(html.indexOf(QStringLiteral("Second - Current Standings")),
              html.indexOf(QStringLiteral("Club - Current Standings")));

    // A file outside the Reports folders is no stream.
    run = Batch({"stream", "run", Path("KVLW.INI"), "--league", "DATA001", "--week", "1"});
    // The path exists but is not a stream file in a Reports folder, so the run is refused.
    EXPECT_EQ(run.Exit, 1);

    run = Batch({"stream", "delete", "1", "--multi"});
    // Without --yes the confirmation is declined, the exit code is 3 and the file stays.
    EXPECT_EQ(run.Exit, 3) << run.Err.toStdString();
    EXPECT_TRUE(QFile::exists(multi));
    run = Batch({"--yes", "stream", "delete", "1", "--multi"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(multi));
    // Deleting the multi-league stream leaves its member file in DATA001 untouched.
    EXPECT_TRUE(QFile::exists(club));
}

} // namespace
} // namespace kvl
