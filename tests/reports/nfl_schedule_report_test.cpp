/*
 * Drives RunNflSchedule directly with a test session and a ReportWriter, then inspects the placed
 * page items (text, position, font, bold) instead of a rendered file. WriteSchedule puts a
 * schedule of the test's own into the session's folder. Find looks items up by exact text,
 * scanning pages and items in order. Rows are compared through rectangle tops: two items share a
 * row when their tops are equal, and a later row has a larger top or a later page. The prompter
 * holds the scripted messages, and Done is checked after a run.
 */
#include "reports/nfl_schedule_report.h"

#include "nfl/nfl_tables.h"
#include "platform/report/paginator.h"
#include "reports/report_output.h"
#include "support/test_session.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace kvl {
namespace {

using test::TestSession;

// A schedule of our own: a line before the first week, two day headings
// in week 1, a game line holding "|", uneven weeks, and a week 19 that is
// not printed.
QByteArray ScheduleFile() {
    // Lines end in CRLF; the first line stands before any week heading, and a blank line closes
    // each week.
    QByteArray text = "Schedule of the test season\r\n"
                      "Week 1 - Sep. 8th\r\n"
                      "Thursday, Sept. 8\r\n"
                      "Alpha at Beta\r\n"
                      "Sunday, Sept. 11\r\n"
                      "Gamma at Delta | late\r\n"
                      "Epsilon at Zeta\r\n"
                      "\r\n"
                      "Week 2 - Sep. 15th\r\n"
                      "Monday, Sept. 19\r\n"
                      "Eta at Theta\r\n"
                      "\r\n";
    // Weeks 3 to 19 have one game each, named by week number, so "HomeN at AwayN" shows which week
    // a row came from.
    for (int week = 3; week <= 19; ++week) {
        text += QStringLiteral("Week %1 - Day %1\r\nHome%1 at Away%1\r\n\r\n").arg(week).toLatin1();
    }
    return text;
}

// Page is one-based, as Find sets it.
struct Found {
    int Page = 0;
    PageItem Item;
};

class NflScheduleReportTest : public ::testing::Test {
protected:
    TestSession t;
    ReportWriter writer;
    // output is built from t and writer, which are declared above it and so are constructed first.
    ReportOutput output{t.session(), writer};

    void WriteSchedule(const QByteArray& bytes) {
        QFile file(t.PathOf(QString::fromLatin1(WeekScheduleFileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The first text item that reads `text` exactly.
    std::optional<Found> Find(const QString& text) const {
        const QList<ReportPage>& pages = writer.Pages().Pages;
        for (int p = 0; p < pages.size(); ++p) {
            for (const PageItem& item : pages.at(p).Items) {
                if (item.ItemKind == PageItem::KindText && item.Text == text) {
                    // Returns the first hit only; a text repeated in the report matches its
                    // earliest item.
                    return Found{p + 1, item};
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(NflScheduleReportTest, PrintsTwoWeeksATableWithoutAskingForAnExport) {
    WriteSchedule(ScheduleFile());
    // No league is open: the export is not asked, so no dialog is set.
    ASSERT_TRUE(RunNflSchedule(t.session(), output, writer));
    // No league is open, so no export target was picked.
    EXPECT_EQ(output.Target, OutputTarget::None);
    EXPECT_TRUE(t.prompter.Done());
    EXPECT_TRUE(t.errors.reports.isEmpty());
    EXPECT_EQ(writer.Title, QStringLiteral("NFL Schedule"));
    // The header holds both parts joined by "|"; the page loop below finds them as two separate
    // text items.
    EXPECT_EQ(writer.Header, QStringLiteral("2022| NFL Weekly Schedule"));
    EXPECT_EQ(t.session().MessageTitle, QStringLiteral("Korvella"));

    const auto title = Find(QStringLiteral("NFL Schedule"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->Item.Bold);
    EXPECT_EQ(title->Item.FontName, NflScheduleFontName());
    EXPECT_EQ(title->Item.FontSize, 10);
    // Every page carries the season header.
    for (const ReportPage& page : writer.Pages().Pages) {
        int headers = 0;
        for (const PageItem& item : page.Items) {
            const QString text = item.Text.trimmed();
            // Counts trimmed items that read either header part; exactly two per page means each
            // part appears once on every page.
            headers += text == u"2022" || text == u"NFL Weekly Schedule" ? 1 : 0;
        }
        EXPECT_EQ(headers, 2);
    }

    // The week headings: the left week of each pair beside the right one,
    // each pair below the one before.
    double lastY = -1;
    // lastY starts at -1 and lastPage at 1, so the first pair always passes the ordering check.
    int lastPage = 1;
    for (int week = 1; week <= NflScheduleWeeks; week += 2) {
        const auto left = Find(QStringLiteral("Week %1").arg(week));
        const auto right = Find(QStringLiteral("Week %1").arg(week + 1));
        ASSERT_TRUE(left && right) << week;
        EXPECT_EQ(left->Page, right->Page);
        EXPECT_DOUBLE_EQ(left->Item.Rect.top(), right->Item.Rect.top());
        EXPECT_LT(left->Item.Rect.left(), right->Item.Rect.left());
        // A pair comes later either by page or, on the same page, by a larger top, which is lower
        // on the page.
        EXPECT_TRUE(left->Page > lastPage || left->Item.Rect.top() > lastY) << week;
        lastPage = left->Page;
        lastY = left->Item.Rect.top();
        EXPECT_EQ(left->Item.FontName, NflScheduleFontName());
    }
    // What lies outside weeks 1 to 18 and each week's own heading line
    // are not printed.
    for (const char* absent :
         {"Schedule of the test season", "Week 1 - Sep. 8th", "Home19 at Away19", "Week 19"}) {
        // Neither the text before week 1, week 19, nor a raw heading line such as "Week 1 - Sep.
        // 8th" may appear as an item.
        EXPECT_FALSE(Find(QString::fromLatin1(absent))) << absent;
    }

    // Game lines pair up row by row; week 1 runs on past week 2's end.
    const auto row = [&](const char* a, const char* b) {
        const auto left = Find(QString::fromLatin1(a));
        const auto right = Find(QString::fromLatin1(b));
        ASSERT_TRUE(left && right) << a << " / " << b;
        EXPECT_DOUBLE_EQ(left->Item.Rect.top(), right->Item.Rect.top()) << a;
    };
    // The day headings open each week, so they share the first row under the week headings.
    row("Thursday, Sept. 8", "Monday, Sept. 19");
    row("Alpha at Beta", "Eta at Theta");
    // Weeks 17 and 18 are the last pair, each with a single game.
    row("Home17 at Away17", "Home18 at Away18");
    const auto gamma = Find(QStringLiteral("Gamma at Delta | late"));
    const auto epsilon = Find(QStringLiteral("Epsilon at Zeta"));
    ASSERT_TRUE(gamma && epsilon);
    // Week 1 has five lines and week 2 only two, so Gamma and Epsilon (week 1's fourth and fifth)
    // sit on rows of their own, one below the other.
    EXPECT_GT(epsilon->Item.Rect.top(), gamma->Item.Rect.top());
}

TEST_F(NflScheduleReportTest, WeekAndGameDayLinesAreBoldGameLinesAreNot) {
    WriteSchedule(ScheduleFile());
    ASSERT_TRUE(RunNflSchedule(t.session(), output, writer));
    const struct {
        const char* text;
        bool bold;
    } cases[] = {
        {"Week 1", true},
        {"Week 18", true},
        {"Thursday, Sept. 8", true},
        {"Sunday, Sept. 11", true},
        {"Monday, Sept. 19", true},
        {"Alpha at Beta", false},
        {"Eta at Theta", false},
        {"Gamma at Delta | late", false},
    };
    for (const auto& c : cases) {
        const auto found = Find(QString::fromLatin1(c.text));
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(found->Item.Bold, c.bold) << c.text;
    }
}

TEST_F(NflScheduleReportTest, AMissingScheduleFileSaysSoAndPrintsNothing) {
    t.prompter.Expect(QStringLiteral("Weekly schedule file (WEEKSCHD.TXT) could not be found!"),
                      Answer::Ok, QStringLiteral("Schedule"));
    // The file check comes before the export question; the dialog fails the test if it is ever
    // called.
    output.ExportDialog = [](const ExportDefaults&, ExportChoice&) {
        ADD_FAILURE() << "the export was asked for";
        return true;
    };
    EXPECT_FALSE(RunNflSchedule(t.session(), output, writer));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
    // Nothing was printed, and the writer was left closed.
    EXPECT_EQ(writer.PageCount(), 0);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(t.session().MessageTitle, QStringLiteral("Korvella"));
}

} // namespace
} // namespace kvl
