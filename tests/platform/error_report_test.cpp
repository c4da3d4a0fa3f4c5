#include "platform/error_report.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kvl {
namespace {

ProgramInfo SampleProgram() {
    return {QStringLiteral("Korvella"), QStringLiteral("1.02.0034"),
            QStringLiteral("2022-08-30 10:15:00"), QStringLiteral("/opt/korvella/bin/kvl"),
            QStringLiteral("Debian GNU/Linux 12 (bookworm)")};
}

const QString kDashes = QStringLiteral("'") + QString(70, u'-');

class ScriptedPresenter : public ErrorPresenter {
public:
    ErrorChoice Present(ErrorReport& report, const std::function<void()>& record) override {
        shown.append(report);
        report.UserDescription = userText;
        if (recordEarly) {
            record(); // as the dialog does before mailing
            record();
        }
        if (during) {
            auto next = std::exchange(during, nullptr);
            next(); // a failure while the report is shown
        }
        return choice;
    }
    bool recordEarly = false;
    std::function<void()> during;
    QList<ErrorReport> shown;
    QString userText;
    ErrorChoice choice = ErrorChoice::Continue;
};

TEST(ErrorReportText, MatchesTheReportLayoutByteForByte) {
    ErrorReport r;
    r.Number = 53;
    r.Category = QStringLiteral("File Error");
    r.Description = QStringLiteral("File not found");
    r.Module = QStringLiteral("KVLBAS");
    r.Procedure = QStringLiteral("OpenTeamFile");
    r.LineNumber = 120;
    r.Time = QDateTime(QDate(2022, 9, 11), QTime(13, 5, 9));
    r.Program = SampleProgram();
    r.UserDescription = QStringLiteral("Opened a league.");

    const QString expected = QStringLiteral("\r\n") + kDashes +
                             QStringLiteral("\r\n"
                                            "Error in: \tKorvella\r\n"
                                            "Time: \tSunday Sep 11,2022 @ 13:05:09\r\n"
                                            "Version: \t1.02.0034\r\n"
                                            "File Time: \t2022-08-30 10:15:00\r\n"
                                            "Program Path: \t/opt/korvella/bin/kvl\r\n"
                                            "Operating System: \tDebian GNU/Linux 12 (bookworm)\r\n"
                                            "Module: \tKVLBAS\r\n"
                                            "Procedure: \tOpenTeamFile\r\n"
                                            "Line Number: \t120\r\n"
                                            "Error Number: \t53\r\n"
                                            "Error Category: \tFile Error\r\n"
                                            "Error Description: \r\n"
                                            "File not found\r\n"
                                            "User Description: \r\n"
                                            "Opened a league.\r\n") +
                             kDashes;
    EXPECT_EQ(ErrorReportText(r), expected);

    r.UserDescription = QStringLiteral("   ");
    EXPECT_FALSE(ErrorReportText(r).contains(QStringLiteral("User Description")));
}

TEST(ErrorReportText, VersionAndTimeFormats) {
    EXPECT_EQ(VersionText(1, 2, 34), QStringLiteral("1.02.0034"));
    EXPECT_EQ(VersionText(12, 0), QStringLiteral("12.00"));
    EXPECT_EQ(ReportTimeText(QDateTime(QDate(2023, 1, 2), QTime(9, 3, 4))),
              QStringLiteral("Monday Jan 02,2023 @ 09:03:04"));
}

TEST(ErrorReporter, FillsInTheReportAndAppendsEachToTheLog) {
    QTemporaryDir dir;
    FixedClock clock(QDateTime(QDate(2022, 9, 11), QTime(13, 0, 0)));
    ScriptedPresenter presenter;
    MemoryClipboard clipboard;
    ErrorReporter reporter(dir.path(), clock, SampleProgram(), presenter, &clipboard, {});

    ErrMsg(reporter, QStringLiteral("Options"), ErrFileNotFound);
    const int firstLine = __LINE__ - 1;
    presenter.userText = QStringLiteral("I pressed OK.");
    clock.AddSecs(61);
    ErrMsg(reporter, QStringLiteral("KVL"), 999, QStringLiteral("Custom failure"),
           QStringLiteral("Import"));

    ASSERT_EQ(presenter.shown.size(), 2);
    const ErrorReport& first = presenter.shown[0];
    EXPECT_EQ(first.Module, QStringLiteral("Options"));
    EXPECT_TRUE(first.Procedure.contains(QStringLiteral("ErrorReporter_FillsInTheReport")))
        << first.Procedure.toStdString();
    EXPECT_EQ(first.LineNumber, firstLine);
    EXPECT_EQ(first.Description, QStringLiteral("File not found"));
    EXPECT_EQ(first.Category, QLatin1String(kDefaultErrorCategory));
    EXPECT_EQ(presenter.shown[1].Description, QStringLiteral("Custom failure"));
    EXPECT_EQ(presenter.shown[1].Category, QStringLiteral("Import"));

    QFile log(dir.filePath(QStringLiteral("Error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = DecodeCp1252(log.readAll());
    EXPECT_EQ(text.count(kDashes), 4);
    EXPECT_EQ(text.count(QStringLiteral("Error in: \tKorvella")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Time: \tSunday Sep 11,2022 @ 13:00:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Time: \tSunday Sep 11,2022 @ 13:01:01")));
    EXPECT_EQ(text.count(QStringLiteral("User Description: ")), 1);
    EXPECT_TRUE(text.endsWith(kDashes + QStringLiteral("\r\n")));
    EXPECT_TRUE(clipboard.Text().contains(QStringLiteral("Custom failure")));
    EXPECT_TRUE(clipboard.Text().contains(QStringLiteral("I pressed OK.")));
}

TEST(ErrorReporter, NeverTruncatesTheLogAndEndsTheProgramOnEnd) {
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("Error.log"));
    {
        QFile old(logPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier report\r\n");
    }
    FixedClock clock(QDateTime(QDate(2022, 9, 11), QTime(13, 0, 0)));
    ScriptedPresenter presenter;
    presenter.choice = ErrorChoice::End;
    bool ended = false;
    ErrorReporter reporter(dir.path(), clock, SampleProgram(), presenter, nullptr,
                           [&ended] { ended = true; });
    ErrMsg(reporter, QStringLiteral("KVL"), ErrDiskFull);
    EXPECT_TRUE(ended);

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_TRUE(bytes.startsWith("earlier report\r\n"));
    EXPECT_TRUE(bytes.contains("Disk full"));
}

TEST(ErrorReporter, AReportIsLoggedOnceAndAFailureDuringItWaitsItsTurn) {
    QTemporaryDir dir;
    FixedClock clock(QDateTime(QDate(2022, 9, 11), QTime(13, 0, 0)));
    ScriptedPresenter presenter;
    presenter.recordEarly = true;
    ErrorReporter reporter(dir.path(), clock, SampleProgram(), presenter, nullptr, {});
    presenter.during = [&] {
        ErrMsg(reporter, QStringLiteral("Nested"), ErrDeviceIo);
        EXPECT_EQ(presenter.shown.size(), 1); // not shown inside the first
    };
    ErrMsg(reporter, QStringLiteral("First"), ErrDiskFull);
    ASSERT_EQ(presenter.shown.size(), 2);
    EXPECT_EQ(presenter.shown[1].Module, QStringLiteral("Nested"));

    QFile log(dir.filePath(QStringLiteral("Error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_EQ(bytes.count("Module: \tFirst"), 1);
    EXPECT_EQ(bytes.count("Module: \tNested"), 1);
}

TEST(ErrorReporter, MasksPasswordsInAddresses) {
    EXPECT_EQ(MaskUrlPasswords(QStringLiteral(
                  "GET https://joe:s3cr%40t@stats.example.com/2022/WK01.TXT failed")),
              QStringLiteral("GET https://joe:****@stats.example.com/2022/WK01.TXT failed"));
    EXPECT_EQ(MaskUrlPasswords(QStringLiteral("ftp://u:p@h/ and ftp://h/x and a@b.c")),
              QStringLiteral("ftp://u:****@h/ and ftp://h/x and a@b.c"));

    QTemporaryDir dir;
    FixedClock clock(QDateTime(QDate(2022, 9, 11), QTime(13, 0, 0)));
    ScriptedPresenter presenter;
    presenter.userText = QStringLiteral("I typed ftp://me:hunter2@site/");
    ErrorReporter reporter(dir.path(), clock, SampleProgram(), presenter, nullptr, {});
    ErrMsg(reporter, QStringLiteral("Download"), 1001,
           QStringLiteral("cannot reach https://joe:pw123@stats.example.com/"));
    QFile log(dir.filePath(QStringLiteral("Error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_FALSE(bytes.contains("pw123"));
    EXPECT_FALSE(bytes.contains("hunter2"));
    EXPECT_FALSE(presenter.shown[0].Description.contains(QStringLiteral("pw123")));
}

TEST(ErrorReporter, ProcedureNamesKeepClassAndRoutine) {
    EXPECT_EQ(ProcedureName("bool kvl::TeamFile::Open(const QString&)"),
              QStringLiteral("TeamFile::Open"));
    EXPECT_EQ(ProcedureName("void kvl::ReadIni()"), QStringLiteral("ReadIni"));
    EXPECT_EQ(ProcedureName("int main(int, char**)"), QStringLiteral("main"));
    EXPECT_EQ(StandardErrorDescription(53), QStringLiteral("File not found"));
    EXPECT_EQ(StandardErrorDescription(424242),
              QStringLiteral("Application-defined or object-defined error"));
}

} // namespace
} // namespace kvl
