/*
 * Prints the NFL weekly schedule as a series of two-column tables, two weeks side by side, after
 * reading the week schedule file from the program folder. PrintNflSchedule loads the weeks, sets
 * the output's title and kind, replaces the writer's look with a fixed-pitch font, then opens the
 * printer and adds one table per pair of weeks. RunNflSchedule wraps it: it swaps the session's
 * message title for the run, then either cancels or ends the report, and restores the title
 * afterwards.
 */
#include "reports/nfl_schedule_report.h"

#include "nfl/nfl_tables.h"
#include "platform/error_report.h"
#include "platform/report/paginator.h"
#include "reports/report_output.h"
#include "reports/report_parts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace kvl {
namespace {

constexpr const char* kSeason = "2022";
constexpr double kFontSize = 10;
constexpr const char* kColumns = "<3.75in|<3.75in";

// The paragraphs the schedule prints bold: week headings and game days.
bool ScheduleBold(const QString& text) {
    // The match is case-sensitive and may fall anywhere in the line, so "Week 3" and "Sunday, Sep
    // 11" are both bold.
    static const QRegularExpression days(QStringLiteral("Week|Thursday|Sunday|Monday|Saturday"));
    return text.contains(days);
}

// The game line `row` of a week (its heading is line 0); empty past its end.
QString GameLine(const QStringList& week, qsizetype row) {
    // QStringList::value returns an empty string for an index past the end, so a shorter week pads
    // its column with blanks instead of failing.
    return week.value(row + 1);
}

} // namespace

// Falls back to the system fixed font only when a GUI application exists and the wanted face does
// not resolve to fixed pitch.
QString NflScheduleFontName() {
    const QString wanted = QStringLiteral("Courier New");
    // Font matching needs the GUI side of Qt; without it the name stands.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return wanted;
    }
    if (QFontInfo(QFont(wanted)).fixedPitch()) {
        return wanted;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

bool PrintNflSchedule(Session& session, ReportOutput& output, ReportWriter& writer) {
    const auto weeks =
        ReadWeekScheduleFile(session.ProgramPath(QString::fromLatin1(WeekScheduleFileName)));
    if (!weeks) {
        session.Prompts().Show(QString::fromLatin1(WeekScheduleMissing),
                               QString::fromLatin1(NflScheduleMessageTitle));
        return false;
    }
    output.Kind = ReportKindNflSchedule;
    output.Title = QString::fromLatin1(NflScheduleTitle);
    output.SubHeadings = {};
    output.Landscape = false;
    // The schedule keeps its own look: the report settings are not applied.
    writer.Look = ReportLook{};
    writer.Look.FontName = NflScheduleFontName();
    writer.Look.FontSize = kFontSize;
    writer.Header =
        QString::fromLatin1(kSeason) + QStringLiteral("|") + QStringLiteral(" NFL Weekly Schedule");
    if (!output.OpenPrinter()) {
        return false;
    }
    // Week `first` goes on the left and `first + 1` on the right, for example weeks 1 and 2, then
    // 3 and 4; the loop also stops once a cancel is set.
    for (int first = 1; first < NflScheduleWeeks && !output.Cancel; first += 2) {
        const QStringList& left = (*weeks)[std::size_t(first - 1)];
        const QStringList& right = (*weeks)[std::size_t(first)];
        QList<ReportRow> rows;
        // Rows continue until both columns are empty at the same row, so the longer of the two
        // weeks sets the table's height.
        for (qsizetype r = 0;; ++r) {
            const QString a = GameLine(left, r);
            const QString b = GameLine(right, r);
            if (a.isEmpty() && b.isEmpty()) {
                break;
            }
            ReportRow row = report::Row({a, b});
            row.BoldCells = {ScheduleBold(a), ScheduleBold(b)};
            rows << row;
        }
        // The alignment is set again before every table.
        writer.SetAlign(ReportAlign::Title);
        const QStringList header{QStringLiteral("Week %1").arg(first),
                                 QStringLiteral("Week %1").arg(first + 1)};
        // A table that cannot be laid out sets Cancel, yet the function still returns true, so
        // RunNflSchedule takes the CancelRun path.
        if (!writer.AddTable(report::Format(kColumns), header, rows)) {
            ErrMsg(session.Errors(), QStringLiteral("Reports"), ErrPathFileAccess,
                   QStringLiteral("PrintNflSchedule: the schedule table could not be laid out"));
            output.Cancel = true;
            break;
        }
    }
    return true;
}

bool RunNflSchedule(Session& session, ReportOutput& output, ReportWriter& writer) {
    // The message title is restored on every path, including a failed print, because the restore
    // follows the whole if block.
    const QString savedTitle = session.MessageTitle;
    session.MessageTitle = QString::fromLatin1(NflScheduleTitle);
    bool finished = false;
    if (PrintNflSchedule(session, output, writer)) {
        if (output.Cancel) {
            output.CancelRun();
        } else {
            finished = output.EndReport();
        }
    }
    session.MessageTitle = savedTitle;
    return finished;
}

} // namespace kvl
