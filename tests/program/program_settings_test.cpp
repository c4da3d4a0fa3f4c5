#include "platform/text_codec.h"
#include "program/program_settings.h"
#include "program/session.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kvl {
namespace {

class ProgramSettingsTest : public testing::Test {
protected:
    QString IniPath() const { return t.PathOf(QStringLiteral("KVLW.INI")); }

    void WriteIniLines(const QMap<int, QString>& lines, int count = 100) {
        auto all = DefaultSettingsLines(t.Folder());
        QByteArray bytes;
        for (int n = 1; n <= count; ++n) {
            bytes += EncodeCp1252(lines.value(n, all[std::size_t(n - 1)])) + "\r\n";
        }
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray FileBytes() const {
        QFile f(IniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ProgramSettings& S() { return t.session().Settings; }

    test::TestSession t;
};

TEST_F(ProgramSettingsTest, ANewFileHoldsTheDefaultsAndReadsWithoutComplaint) {
    ASSERT_TRUE(EnsureSettingsFile(t.session()));
    const QByteArray bytes = FileBytes();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 101); // 100 lines, each ending in CR LF
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(lines[20], QByteArray("Arial\r"));
    EXPECT_EQ(lines[23], QByteArray("16776960\r"));
    EXPECT_EQ(lines[24], QByteArray(kDefaultByeWeek) + '\r');
    EXPECT_EQ(lines[48], QByteArray("Korvella\r"));
    EXPECT_EQ(lines[51], QByteArray("Page: %d\r"));
    EXPECT_EQ(lines[62], EncodeCp1252(t.Folder()) + '\r');
    EXPECT_EQ(lines[72], QByteArray("16777215\r"));
    EXPECT_EQ(lines[99], QByteArray("\r"));

    // A second call leaves an existing file alone.
    WriteIniLines({{21, QStringLiteral("Courier")}});
    ASSERT_TRUE(EnsureSettingsFile(t.session()));
    EXPECT_TRUE(FileBytes().contains("Courier"));

    ReadIni(t.session(), SystemColours{15790320, 0});
    EXPECT_TRUE(t.errors.reports.isEmpty());
    EXPECT_TRUE(S().OpenLastLeague);
    EXPECT_FALSE(S().SuppressSounds);
    EXPECT_EQ(S().FocusBackColor, 16776960);
    EXPECT_EQ(S().PageLength, 64);
    EXPECT_EQ(S().ReportFontSize, 9);
    EXPECT_EQ(S().SeasonYear, QStringLiteral("2022"));
    EXPECT_EQ(S().ListBackColor, 15790320); // lines 42 and 43 empty: the desktop's colours
    EXPECT_EQ(S().ListForeColor, 0);
    EXPECT_EQ(S().ListShadeColor, 12648447);
    EXPECT_EQ(S().ReportBorder, 3);
    EXPECT_EQ(S().ReportBackColor, 16777215);
    EXPECT_EQ(S().ListFontSize, 8.0);
    EXPECT_TRUE(S().LineupStatusFromPreviousWeek);
    EXPECT_FALSE(S().AutoImport);
    EXPECT_EQ(S().ImportFolder, t.Folder());
    EXPECT_EQ(S().ReportHeader[1], QStringLiteral("Korvella"));
    EXPECT_TRUE(t.prompter.Done());
}

TEST_F(ProgramSettingsTest, AShortFileReadsMissingLinesAsEmpty) {
    WriteIniLines({}, 30);
    ReadIni(t.session());
    // Every missing Boolean line without an empty-line rule, reported once.
    QList<long> lines;
    for (const ErrorReport& r : t.errors.reports) {
        EXPECT_EQ(r.Number, ErrTypeMismatch);
        EXPECT_EQ(r.Module, QStringLiteral("KVLBAS"));
        lines << r.Description.section(u' ', 2, 2).toLong();
    }
    EXPECT_EQ(lines, (QList<long>{33, 34, 37, 38, 39, 40, 44, 47, 54, 55, 58}));
    EXPECT_FALSE(S().ShowTips);
    EXPECT_EQ(S().PageLength, 0);
    EXPECT_EQ(S().ReportFontSize, 9);
    EXPECT_EQ(S().ListFontSize, 8.0);
    EXPECT_EQ(S().ReportBackColor, 16777215);
    EXPECT_FALSE(S().RequireLineupPassword);
    EXPECT_TRUE(S().LineupStatusFromPreviousWeek);
    EXPECT_EQ(S().ImportFilterIndex, 1);
}

TEST_F(ProgramSettingsTest, ValuesAreCheckedAsTheyAreRead) {
    const struct {
        int line;
        const char* text;
        std::function<bool(const ProgramSettings&)> holds;
    } cases[] = {
        {35, "5", [](auto& s) { return s.ReportFontSize == 9; }},
        {35, "15", [](auto& s) { return s.ReportFontSize == 9; }},
        {35, "6", [](auto& s) { return s.ReportFontSize == 6; }},
        {35, "14", [](auto& s) { return s.ReportFontSize == 14; }},
        {35, "big", [](auto& s) { return s.ReportFontSize == 9; }},
        {69, "2", [](auto& s) { return s.EmailMethod == 0; }},
        {69, "-1", [](auto& s) { return s.EmailMethod == 0; }},
        {69, "1", [](auto& s) { return s.EmailMethod == 1; }},
        {64, "3", [](auto& s) { return s.ImportFilterIndex == 1; }},
        {64, "2", [](auto& s) { return s.ImportFilterIndex == 2; }},
        {25, "", [](auto& s) { return s.ByeWeek == QString(66, u' '); }},
        {26, "12abc", [](auto& s) { return s.EnterKeyMode == 12; }},
        {22, "0", [](auto& s) { return !s.OpenLastLeague; }},
        {22, "-1", [](auto& s) { return s.OpenLastLeague; }},
        {22, "true", [](auto& s) { return s.OpenLastLeague; }},
        {63, "/no/such/folder", [](auto& s) { return !s.ImportFolder.startsWith(u"/no"); }},
        {74, "9.5", [](auto& s) { return s.ListFontSize == 9.5; }},
        {75, "False", [](auto& s) { return !s.LineupStatusFromPreviousWeek; }},
        {73, "0", [](auto& s) { return s.ReportBackColor == 16777215; }},
    };
    for (const auto& c : cases) {
        WriteIniLines({{c.line, QString::fromLatin1(c.text)}});
        ReadIni(t.session());
        EXPECT_TRUE(c.holds(S())) << "line " << c.line << " = \"" << c.text << "\"";
    }
    EXPECT_TRUE(t.errors.reports.isEmpty());
}

TEST_F(ProgramSettingsTest, AnUnreadableBooleanIsReportedAndKeepsItsValue) {
    WriteIniLines({{33, QStringLiteral("True")}});
    ReadIni(t.session());
    ASSERT_TRUE(S().ShowTips);
    WriteIniLines({{33, QStringLiteral("Yes please")}});
    ReadIni(t.session());
    EXPECT_TRUE(S().ShowTips);
    ASSERT_EQ(t.errors.reports.size(), 1);
    EXPECT_EQ(t.errors.reports[0].Procedure, QStringLiteral("ReadIni"));
}

TEST_F(ProgramSettingsTest, ANumberBeyondItsSettingKeepsTheValueAndIsReportedOnce) {
    WriteIniLines({{26, QStringLiteral("2")}, {28, QStringLiteral("40")}});
    ReadIni(t.session());
    ASSERT_EQ(S().EnterKeyMode, 2);
    ASSERT_EQ(S().MainWindowLeft, 40);
    WriteIniLines({{26, QStringLiteral("1e10")},
                   {28, QStringLiteral("-3000000000")},
                   {29, QStringLiteral("77")},
                   {42, QStringLiteral("1e300")}});
    ReadIni(t.session());
    EXPECT_EQ(S().EnterKeyMode, 2);
    EXPECT_EQ(S().MainWindowLeft, 40);
    EXPECT_EQ(S().MainWindowTop, 77);
    ASSERT_EQ(t.errors.reports.size(), 1);
    EXPECT_EQ(t.errors.reports[0].Procedure, QStringLiteral("ReadIni"));
    EXPECT_TRUE(t.errors.reports[0].Description.contains(QStringLiteral("26, 28, 42")))
        << t.errors.reports[0].Description.toStdString();
}

TEST_F(ProgramSettingsTest, RecentLeaguesDropDuplicatesGoneFoldersAndForeignNames) {
    QDir(t.Folder()).mkdir(QStringLiteral("DATA001"));
    QDir(t.Folder()).mkdir(QStringLiteral("DATA002"));
    QDir(t.Folder()).mkdir(QStringLiteral("DATA004"));
    QDir(t.Folder()).mkdir(QStringLiteral("other"));
    WriteIniLines({{1, QStringLiteral("Sunday League")},
                   {2, QStringLiteral("Gone League")},
                   {3, QStringLiteral(" sunday league ")},
                   {4, QStringLiteral("Elsewhere")},
                   {5, QString()},
                   {6, QStringLiteral("Monday League")},
                   {7, QStringLiteral("After The Gap")},
                   {11, QStringLiteral("DATA001")},
                   {12, QStringLiteral("DATA003")}, // deleted
                   {13, QStringLiteral("DATA002")}, // same name as the first
                   {14, QStringLiteral("other")},   // not a league folder
                   {15, QStringLiteral("DATA002")}, // no name
                   {16, QStringLiteral("DATA004")},
                   {17, QStringLiteral("  ")},
                   {18, QStringLiteral("DATA001")}});
    ReadIni(t.session());
    ASSERT_EQ(S().RecentLeagues.size(), 2);
    EXPECT_EQ(S().RecentLeagues[0].Folder, QStringLiteral("DATA001"));
    EXPECT_EQ(S().RecentLeagues[1].Name, QStringLiteral("Monday League"));
    EXPECT_EQ(S().RecentLeagues[1].Folder, QStringLiteral("DATA004"));

    ASSERT_TRUE(WriteIni(t.session()));
    const QList<QByteArray> lines = FileBytes().split('\n');
    EXPECT_EQ(lines[1], QByteArray("Monday League\r"));
    EXPECT_EQ(lines[2], QByteArray("\r"));
    EXPECT_EQ(lines[11], QByteArray("DATA004\r"));
    EXPECT_EQ(lines[12], QByteArray("\r"));
}

TEST_F(ProgramSettingsTest, AMissingWallpaperIsNamedInAWarning) {
    WriteIniLines({{46, QStringLiteral("BG9.gif")}});
    t.prompter.Expect(
        QStringLiteral(
            "Warning! Background image for primary screens BG9.gif is no longer present!"),
        Answer::Ok, QStringLiteral("Korvella"));
    ReadIni(t.session());
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();

    QFile picture(t.PathOf(QStringLiteral("BG1.gif")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    WriteIniLines({{46, QStringLiteral("BG1.gif")}});
    ReadIni(t.session());
    EXPECT_TRUE(t.prompter.Done());
}

TEST_F(ProgramSettingsTest, AnOldStatsPasswordMovesToTheSecretStore) {
    WriteIniLines({{65, QStringLiteral("joe")}, {66, QStringLiteral("s3cret")}});
    ReadIni(t.session());
    EXPECT_EQ(StatsPassword(t.session()), QStringLiteral("s3cret"));
    EXPECT_FALSE(FileBytes().contains("s3cret"));
    EXPECT_EQ(FileBytes().split('\n')[65], QByteArray("\r"));
    EXPECT_EQ(S().StatsUserName, QStringLiteral("joe"));

    ASSERT_TRUE(SetStatsPassword(t.session(), QStringLiteral("n3w")));
    ASSERT_TRUE(WriteIni(t.session()));
    EXPECT_FALSE(FileBytes().contains("n3w"));
}

TEST_F(ProgramSettingsTest, WriteIniRebuildsTheLinesAndMarksDataChanged) {
    WriteIniLines({{28, QStringLiteral("120")}, {90, QStringLiteral("kept as read")}});
    ReadIni(t.session());
    S().ShowTips = false;
    S().ListFontSize = 10;
    S().ReportFooter[2] = QStringLiteral("Printed \u00A9 2022");
    S().MainWindowLeft = 999; // only the exit step moves the window lines
    t.session().DataChanged = false;
    ASSERT_TRUE(WriteIni(t.session()));
    EXPECT_TRUE(t.session().DataChanged);

    const QList<QByteArray> lines = FileBytes().split('\n');
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[27], QByteArray("120\r"));
    EXPECT_EQ(lines[32], QByteArray("False\r"));
    EXPECT_EQ(lines[52], QByteArray("Printed \xA9 2022\r"));
    EXPECT_EQ(lines[73], QByteArray("10\r"));
    EXPECT_EQ(lines[89], QByteArray("kept as read\r"));
    EXPECT_EQ(QDir(t.Folder()).entryList(QDir::Files), QStringList{QStringLiteral("KVLW.INI")});
}

} // namespace
} // namespace kvl
