/*
 * Runs the batch "nfl-schedule" command end to end and checks what it writes: the JSON summary,
 * the PDF's page text and an HTML export. The fixture's folder holds the schedule file the command
 * reads. WriteSchedule overwrites that file with a schedule of the test's own; otherwise the
 * folder's starting copy is used. Out names the output paths, and PdfText, HtmlText and HasLine
 * turn the written file into text and match whole lines in it. The last test points the resource
 * directory at an empty folder to reach the missing-file path.
 */
#include "nfl/nfl_tables.h"
#include "support/batch_league_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

class NflScheduleBatchTest : public test::BatchLeagueTest {
protected:
    // Writes the bytes as the schedule file in the fixture folder; call it before Batch so the run
    // reads it. A failed ASSERT only returns from this helper, so the test would go on against
    // whatever file was there before.
    void WriteSchedule(const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(WeekScheduleFileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// The schedule the program folder starts with, printed to PDF: every page
// carries the season header, the weeks come in pairs side by side in order,
// and every game line of every week is there.
TEST_F(NflScheduleBatchTest, PrintsTheShippedScheduleToPdf) {
    const Run run = Batch({"nfl-schedule", "--out", Out("sched.pdf")});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject json = run.Json.toObject();
    EXPECT_EQ(json["title"].toString(), "NFL Schedule");
    EXPECT_EQ(json["kind"].toInt(), 20);
    EXPECT_EQ(json["files"].toArray(), QJsonArray{Out("sched.pdf")});

    const QString text = PdfText(Out("sched.pdf"));
    // PdfText separates pages with form feeds; a final form feed leaves an empty last piece, which
    // is dropped so the count matches the page count the JSON reports.
    QStringList pages = text.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    // At least two pages are needed, so the per-page header check shows the header repeats rather
    // than appearing once.
    ASSERT_GT(pages.size(), 1);
    EXPECT_EQ(pages.size(), json["pages"].toInt());
    // The PDF's own page list must agree with the text split as well.
    EXPECT_EQ(PdfPageSizes(Out("sched.pdf")).size(), pages.size());
    for (const QString& page : pages) {
        EXPECT_TRUE(HasLine(page, R"(^\s*2022\s+NFL Weekly Schedule\s*$)")) << page.toStdString();
    }
    // The report title is checked on the first page only.
    EXPECT_TRUE(HasLine(pages.first(), R"(^\s*NFL Schedule\s*$)"));

    // Each search starts where the last heading ended, so the pairs 1/2, 3/4 and so on must appear
    // in that order, not merely somewhere.
    qsizetype at = 0;
    for (int week = 1; week <= NflScheduleWeeks; week += 2) {
        const QRegularExpression heading(
            QStringLiteral(R"(^\s*Week %1\s+Week %2\s*$)").arg(week).arg(week + 1),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = heading.match(text, at);
        ASSERT_TRUE(m.hasMatch()) << week;
        at = m.capturedEnd();
    }

    // The shipped file is read with the same reader from the build's resource directory, so the
    // expectations follow its actual contents.
    const auto weeks =
        ReadWeekScheduleFile(QStringLiteral(KVL_RESOURCE_DIR "/") + WeekScheduleFileName);
    ASSERT_TRUE(weeks);
    for (int week = 1; week <= NflScheduleWeeks; ++week) {
        const QStringList& lines = (*weeks)[std::size_t(week - 1)];
        ASSERT_GT(lines.size(), 1) << week;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Blank lines are not printed; every other line must appear, trimmed, somewhere in the
            // text.
            EXPECT_TRUE(lines.at(i).trimmed().isEmpty() || text.contains(lines.at(i).trimmed()))
                << week << ": " << lines.at(i).toStdString();
        }
    }
    // Week 1's first game stands beside week 2's.
    EXPECT_TRUE(HasLine(text, QStringLiteral(R"(^\s*%1\s+%2\s*$)")
                                  .arg(QRegularExpression::escape((*weeks)[0].at(1).trimmed()),
                                       QRegularExpression::escape((*weeks)[1].at(1).trimmed()))));
}

// The HTML export of a schedule of our own: nine tables, each with its
// header row and one row per game line until both weeks have run out; week
// and game-day lines bold, games not, a "|" kept inside its cell.
TEST_F(NflScheduleBatchTest, ExportsHtmlWithBoldWeekAndDayLines) {
    // Week 1 has four lines after its heading and ends at the blank line; week 2 has two; each
    // later week is a heading and one game.
    QByteArray file = "Week 1 - Sep. 8th\n"
                      "Thursday, Sept. 8\n"
                      "Alpha at Beta\n"
                      "Sunday, Sept. 11\n"
                      "Gamma at Delta | late\n"
                      "\n"
                      "Week 2 - Sep. 15th\n"
                      "Saturday, Sept. 17\n"
                      "Eta at Theta\n";
    for (int week = 3; week <= NflScheduleWeeks; ++week) {
        file += QStringLiteral("Week %1 - Day %1\nHome%1 at Away%1\n").arg(week).toLatin1();
    }
    WriteSchedule(file);
    const Run run = Batch({"nfl-schedule", "--out", Out("sched.htm")});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QFile page(Out("sched.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());

    // Splitting at "<TABLE" and dropping the first piece leaves one string per table, and nine
    // tables hold the weeks two by two.
    const QStringList tables = html.split(QStringLiteral("<TABLE"), Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(tables.size(), 9);
    // Counts rows only up to the table's closing tag, so markup after it cannot add rows.
    const auto rowsOf = [](const QString& table) {
        return table.left(table.indexOf(QStringLiteral("</TABLE>"))).count(QStringLiteral("<TR"));
    };
    // Week 1's four lines against week 2's two give four rows under the header; the longer week
    // sets the count.
    EXPECT_EQ(rowsOf(tables[0]), 1 + 4); // the blank line ends week 1
    for (int t = 1; t < 9; ++t) {
        // Every later pair has one game per week, so one row follows the header.
        EXPECT_EQ(rowsOf(tables[t]), 1 + 1) << t;
    }
    const struct {
        const char* text;
        bool bold;
    } cells[] = {
        {"Week 1", true},
        {"Week 2", true},
        {"Thursday, Sept. 8", true},
        {"Saturday, Sept. 17", true},
        {"Sunday, Sept. 11", true},
        {"Alpha at Beta", false},
        {"Eta at Theta", false},
        {"Gamma at Delta | late", false},
        {"Home18 at Away18", false},
    };
    for (const auto& c : cells) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_TRUE(html.contains(text)) << c.text;
        // Bold means the exact text wrapped in <B> and </B>; any other markup around it counts as
        // not bold.
        EXPECT_EQ(html.contains(QStringLiteral("<B>") + text + QStringLiteral("</B>")), c.bold)
            << c.text;
    }
    // On the rendered text the game line must stand whole on one line, so the "|" did not split it
    // into cells.
    const QString shown = HtmlText(Out("sched.htm"));
    EXPECT_TRUE(HasLine(shown, R"(^NFL Schedule$)"));
    EXPECT_TRUE(HasLine(shown, R"(^Gamma at Delta \| late$)"));
}

TEST_F(NflScheduleBatchTest, AMissingScheduleFileSaysSoAndWritesNothing) {
    // An installation without the file: nothing supplies it to the folder.
    QTemporaryDir noResources;
    ASSERT_TRUE(noResources.isValid());
    // The command looks for the schedule in this directory, which is empty, so the file cannot be
    // found.
    qputenv("KORVELLA_RESOURCES", noResources.path().toLocal8Bit());
    const Run run = Batch({"nfl-schedule", "--out", Out("sched.pdf")});
    // Unset right after the run so the next Batch call uses the normal resources again.
    qunsetenv("KORVELLA_RESOURCES");
    EXPECT_NE(run.Exit, 0);
    EXPECT_TRUE(run.Err.contains("Weekly schedule file (WEEKSCHD.TXT) could not be found!"))
        << run.Err.toStdString();
    // The failure must not leave a partial PDF behind.
    EXPECT_FALSE(QFile::exists(Out("sched.pdf")));

    // Without --out the command fails, and the error names the missing option.
    const Run noOut = Batch({"nfl-schedule"});
    EXPECT_NE(noOut.Exit, 0);
    EXPECT_TRUE(noOut.Err.contains("--out")) << noOut.Err.toStdString();
}

} // namespace
} // namespace kvl
