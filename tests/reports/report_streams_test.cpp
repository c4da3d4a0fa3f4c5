/*
 * Tests the report-stream library directly: the option text of each report kind, the stream file
 * format, stream file numbering and placement, save, list and delete, the week question, and
 * running a stream into one HTML document. TestSession supplies a temporary program folder and a
 * scripted prompter. StreamRunTest builds two small leagues and replaces the export dialog, the
 * week choice and the report-name display with lambdas that record what they were given. Option
 * texts are fixed-width strings, and the asserts show that a refused text leaves the settings
 * unchanged.
 */
#include "reports/report_streams.h"

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/report/paginator.h"
#include "platform/text_codec.h"
#include "reports/report_output.h"
#include "reports/weekly_reports.h"
#include "support/league_fixture.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kvl {
namespace {

using test::TestSession;

// An unreadable file gives empty bytes, so content comparisons fail as inequalities.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first, because stream files live in nested Reports folders. The ASSERT
// inside a void helper returns only from the helper.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Narrows the count to int so EXPECT_EQ compares it with plain int literals.
int Count(const QString& text, const QString& part) {
    return int(text.count(part));
}

// Each text must survive a read followed by a write unchanged. Kind 0 takes three digits. Kind 4
// takes five characters. Kind 5 takes one digit followed by eleven groups of eleven characters.
// Kind 10 takes eleven position flags, a five-wide minimum, three sort letters and an optional
// team list.
TEST(StreamOptionText, EachKindReadsAndWritesItsText) {
    // Every text here is what the kind writes back after reading it.
    const struct {
        int Kind;
        QString Text;
    } cases[] = {
        {0, "120"},
        {0, "001"},
        {1, ""},
        {2, "F310"},
        {2, "N001"},
        {3, "F1011"},
        {3, "N0100"},
        {4, "C   1"},
        {4, "Y   0"},
        {4, " 3151"},
        {4, " 2 20"},
        {5, "2" + QString("1  -12   25") + QString("0    0   10").repeated(10)},
        {7, ""},
        {10, "10101010101  -25PFN"},
        {10, "00000000001    0NPF 0 531"},
        {12, "0"},
        {13, "1"},
        {14, ""},
        {15, ""},
    };
    for (const auto& c : cases) {
        StreamReportSettings s;
        // All 32 teams are chosen first, so a kind-10 text without a team list reads back as every
        // team and writes no list again.
        for (int t = 0; t < 32; ++t) {
            s.Selections.FreeAgentTeams << t;
        }
        ASSERT_TRUE(ApplyStreamOptionText(c.Kind, c.Text, s))
            << c.Kind << " \"" << c.Text.toStdString() << '"';
        EXPECT_EQ(StreamOptionText(c.Kind, s), c.Text) << c.Kind;
    }
    StreamReportSettings s;
    // According to the asserts, " 3151" yields from-week 3, to-week 15 and transactions 1.
    ASSERT_TRUE(ApplyStreamOptionText(4, QStringLiteral(" 3151"), s));
    EXPECT_EQ(s.Options.Transactions, 1);
    EXPECT_EQ(s.Selections.FromWeek[PairTransactions], 3);
    EXPECT_EQ(s.Selections.ToWeek[PairTransactions], 15);
    // The trailing " 0 531" is read in two-character fields " 0", " 5" and "31". These replace the
    // 32 preset teams with exactly 0, 5 and 31. "NPF" becomes the sort {3,1,2}, so P stands for 1,
    // F for 2 and N for 3.
    ASSERT_TRUE(ApplyStreamOptionText(10, QStringLiteral("00000000001    0NPF 0 531"), s));
    EXPECT_EQ(s.Selections.FreeAgentTeams, (QList<int>{0, 5, 31}));
    EXPECT_EQ(s.Options.FreeAgentSort, (std::array<int, 3>{3, 1, 2}));
    EXPECT_TRUE(s.Selections.FreeAgentPositions[10]);
    EXPECT_FALSE(s.Selections.FreeAgentPositions[0]);
    // "1  -12   25" is the first group: flag 1, minimum "  -12" and maximum "   25". The ten
    // groups after it have flag 0.
    ASSERT_TRUE(ApplyStreamOptionText(
        5, "2" + QString("1  -12   25") + QString("0    0   10").repeated(10), s));
    EXPECT_EQ(s.Options.LeadersInclude, 2);
    EXPECT_EQ(s.Options.LeaderMinPoints[0], -12);
    EXPECT_EQ(s.Options.LeaderMaxPlayers[0], 25);
    EXPECT_TRUE(s.Options.Leaders[0]);
    EXPECT_FALSE(s.Options.Leaders[1]);
}

// Texts that are too short, too long or hold a wrong character are refused. Kinds 6, 8, 9, 11, 16
// and the out-of-range kinds are refused even when empty, unlike kinds 1, 7, 14 and 15 in the
// table above.
TEST(StreamOptionText, ShortOrWrongTextsChangeNothing) {
    const struct {
        int Kind;
        QString Text;
    } cases[] = {
        {0, "12"},
        {0, "3  "},
        {2, "X001"},
        {2, "F41"},
        {3, "F101"},
        {4, "C  1"},
        {4, " 5 31"},
        {4, "2199 1"},
        {4, "C   2"},
        {5, "1"},
        {5, "3" + QString("0    0   10").repeated(11)},
        {10, "1010101010"},
        {10, "10101010101    0PPN"},
        {10, "10101010101    0PFN9"},
        {10, "10101010101    0PFN40"},
        {12, ""},
        {13, "x"},
        {6, ""},
        {8, ""},
        {9, ""},
        {11, ""},
        {16, ""},
        {-1, ""},
        {99, ""},
    };
    for (const auto& c : cases) {
        StreamReportSettings s;
        // The settings are compared as a whole after the call, so a partial write before the
        // refusal would fail the test.
        const StreamReportSettings before = s;
        EXPECT_FALSE(ApplyStreamOptionText(c.Kind, c.Text, s))
            << c.Kind << " \"" << c.Text.toStdString() << '"';
        EXPECT_EQ(s, before) << c.Kind;
    }
}

// With every team chosen, the minimum 12 is written right-aligned in five characters and no team
// list follows. Choosing {30, 4} writes the teams in ascending order as " 4" then "30".
TEST(StreamOptionText, AllTeamsChosenWriteNoTeamList) {
    StreamReportSettings s;
    s.Selections.FreeAgentPositions.fill(true);
    s.Options.FreeAgentMinimum = 12;
    for (int t = 0; t < 32; ++t) {
        s.Selections.FreeAgentTeams << t;
    }
    EXPECT_EQ(StreamOptionText(10, s), QStringLiteral("11111111111   12PFN"));
    s.Selections.FreeAgentTeams = {30, 4};
    EXPECT_EQ(StreamOptionText(10, s), QStringLiteral("11111111111   12PFN 430"));
}

// Lines end in CR LF and the description is written in Windows-1252, so é becomes the single byte
// E9. Trailing spaces are kept on write and trimmed on read.
TEST(StreamCodec, WritesTheFileLineByLineAndReadsItBack) {
    ReportStream stream;
    stream.Description = QStringLiteral("Weekly caf\u00e9  ");
    stream.ExportDefaults = QStringLiteral("a.htm|a.vsd|a.rtf|1|a.pdf");
    stream.Items = {FormatStreamLine(0, QStringLiteral("201")), FormatStreamLine(1, QString()),
                    FormatStreamLine(13, QStringLiteral("1"))};
    const QByteArray bytes = EncodeReportStream(stream);
    EXPECT_EQ(bytes, QByteArray("Weekly caf\xe9  \r\na.htm|a.vsd|a.rtf|1|a.pdf\r\n 0201\r\n 1\r\n"
                                "131\r\n"));
    // Reading the encoded bytes gives back the export defaults and items unchanged.
    const ReportStream back = DecodeReportStream(bytes);
    EXPECT_EQ(back.Description, QStringLiteral("Weekly caf\u00e9"));
    EXPECT_EQ(back.ExportDefaults, stream.ExportDefaults);
    EXPECT_EQ(back.Items, stream.Items);

    // An empty line ends the list; what follows it is not read.
    const ReportStream cut = DecodeReportStream(QByteArray("Name\r\n|||0|\r\n 0201\r\n\r\n 1\r\n"));
    EXPECT_EQ(cut.Items, QStringList{QStringLiteral(" 0201")});
    // A line break typed into the description cannot end it early.
    stream.Description = QStringLiteral("Two\nlines");
    EXPECT_EQ(DecodeReportStream(EncodeReportStream(stream)).Description,
              QStringLiteral("Two lines"));

    // A line's first two characters are its kind and the rest is its option text. "1" is too short
    // and gives -1. "x5F" has no number for a kind, gives -1, and still keeps "F" as its option
    // text.
    const struct {
        const char* Line;
        int Kind;
        const char* Options;
    } lines[] = {{" 0201", 0, "201"}, {"13", 13, ""}, {"1", -1, ""},
                 {"x5F", -1, "F"},    {"-1", -1, ""}, {" 7", 7, ""}};
    for (const auto& l : lines) {
        const StreamLine parsed = ParseStreamLine(QString::fromLatin1(l.Line));
        EXPECT_EQ(parsed.Kind, l.Kind) << l.Line;
        EXPECT_EQ(parsed.OptionText, QString::fromLatin1(l.Options)) << l.Line;
    }
}

// Stream numbers fill the first gap. Files 001 and 002 exist, and the lowercase name counts too,
// so the next number is 3 even though 004 is taken. Valid names need exactly three digits from 001
// upward, and case is ignored.
TEST(StreamFiles, NumbersNamesAndNewDefaults) {
    TestSession t;
    const QString folder = t.PathOf(QStringLiteral("Reports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(FirstFreeStreamNumber(folder), 1);
    WriteFile(folder + QStringLiteral("/RPTSTRM.001"), "a\r\n");
    WriteFile(folder + QStringLiteral("/rptstrm.002"), "b\r\n");
    WriteFile(folder + QStringLiteral("/RPTSTRM.004"), "d\r\n");
    EXPECT_EQ(FirstFreeStreamNumber(folder), 3);
    EXPECT_EQ(StreamFileName(7), QStringLiteral("RPTSTRM.007"));
    EXPECT_TRUE(IsStreamFileName(QStringLiteral("rptStrm.123")));
    for (const char* bad : {"RPTSTRM.000", "RPTSTRM.1", "RPTSTRM.1234", "RPTSTRM.00a", "X.001"}) {
        EXPECT_FALSE(IsStreamFileName(QString::fromLatin1(bad))) << bad;
    }
    // New defaults point all four files into the folder's Reports subfolder, with target field 0.
    EXPECT_EQ(NewStreamExportDefaults(QStringLiteral("/p/DATA001")),
              QStringLiteral("/p/DATA001/Reports/RptStream.htm|/p/DATA001/Reports/RptStream.vsd|"
                             "/p/DATA001/Reports/RptStream.rtf|0|/p/DATA001/Reports/"
                             "RptStream.pdf"));
    // Target 0 parses to OutputTarget::None.
    const ExportDefaults d = ParseExportDefaults(NewStreamExportDefaults(QStringLiteral("/p")));
    EXPECT_EQ(d.Target, OutputTarget::None);
    EXPECT_EQ(d.PdfFile, QStringLiteral("/p/Reports/RptStream.pdf"));
}

// The program folder's own Reports folder holds multi-league streams. A folder named DATA plus
// digits directly below the program folder holds league streams, with the case of "Reports" and
// the file name ignored. "Data" without digits, another subfolder, deeper nesting, a non-stream
// name or a path outside the program folder all count as Elsewhere.
TEST(StreamFiles, WhatAStreamIsFollowsWhereItLies) {
    TestSession t;
    const QString p = t.Folder();
    const struct {
        QString Path;
        StreamPlace Place;
    } cases[] = {
        {p + "/Reports/RPTSTRM.001", StreamPlace::MultiLeague},
        {p + "/DATA001/Reports/RPTSTRM.001", StreamPlace::League},
        {p + "/DATA001/reports/rptstrm.002", StreamPlace::League},
        {p + "/Data/Reports/RPTSTRM.001", StreamPlace::Elsewhere},
        {p + "/DATA001/Other/RPTSTRM.001", StreamPlace::Elsewhere},
        {p + "/DATA001/Reports/NOTES01.TXT", StreamPlace::Elsewhere},
        {p + "/x/DATA001/Reports/RPTSTRM.001", StreamPlace::Elsewhere},
        {"/tmp/Reports/RPTSTRM.001", StreamPlace::Elsewhere},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StreamLocation(t.session(), c.Path), c.Place) << c.Path.toStdString();
    }
    // A program folder whose own path holds "DATA" is no league folder.
    TestSession u;
    const QString data = u.PathOf(QStringLiteral("DATA"));
    ASSERT_TRUE(QDir().mkpath(data));
    u.session().ProgramFolder = data;
    EXPECT_EQ(StreamLocation(u.session(), data + "/Reports/RPTSTRM.001"), StreamPlace::MultiLeague);
    EXPECT_EQ(StreamLocation(u.session(), data + "/DATA002/Reports/RPTSTRM.001"),
              StreamPlace::League);
}

// A member is mapped to the current program folder by its DATAnnn folder. This holds even for a
// Windows path from another install, and the league folder and file name come back in upper case.
// DATA005 resolves although no file was written there, so the file does not have to exist.
TEST(StreamFiles, AMemberNamesItsLeagueByTheFolderBelowTheProgram) {
    TestSession t;
    const QString p = t.Folder();
    WriteFile(p + "/DATA002/Reports/RPTSTRM.003", "x\r\n");
    const struct {
        QString Member;
        // A member with "..", a two-digit league folder, a subfolder, a non-stream name, a
        // multi-league path or an empty string gives no member.
        const char* League; // empty: no member
        QString Path;
    } cases[] = {
        {p + "/DATA002/Reports/RPTSTRM.003", "DATA002", p + "/DATA002/Reports/RPTSTRM.003"},
        {p + "/DATA002/Reports/rptstrm.003", "DATA002", p + "/DATA002/Reports/RPTSTRM.003"},
        {"C:\\KVL\\Data\\DATA002\\Reports\\RPTSTRM.003", "DATA002",
         p + "/DATA002/Reports/RPTSTRM.003"},
        {"C:\\Program Files\\KVL\\data005\\REPORTS\\RPTSTRM.009", "DATA005",
         p + "/DATA005/Reports/RPTSTRM.009"},
        {p + "/DATA002/../DATA003/Reports/RPTSTRM.001", "", ""},
        {p + "/Data/Reports/RPTSTRM.001", "", ""},
        {p + "/DATA02/Reports/RPTSTRM.001", "", ""},
        {p + "/DATA002/Reports/sub/RPTSTRM.001", "", ""},
        {p + "/DATA002/Reports/KVLTEAM.DAT", "", ""},
        {p + "/Reports/RPTSTRM.001", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<StreamMember> m = ResolveStreamMember(t.session(), c.Member);
        // An empty League string marks a case where no member is expected.
        if (*c.League == '\0') {
            EXPECT_FALSE(m) << c.Member.toStdString();
            continue;
        }
        ASSERT_TRUE(m) << c.Member.toStdString();
        EXPECT_EQ(m->LeagueFolder, QString::fromLatin1(c.League));
        EXPECT_EQ(m->Path, c.Path);
    }
}

// A blank description is checked before an empty report list, and only the blank description asks
// for focus on the name. Neither refused save writes a file.
TEST(StreamFiles, SaveChecksListsAndDeletes) {
    TestSession t;
    League league(t.session());
    ASSERT_TRUE(test::OpenFreshLeague(t, league));
    const QString folder = LeagueStreamFolder(league.FolderPath());
    ReportStream stream;
    stream.Description = QStringLiteral("   ");
    stream.Items = {FormatStreamLine(1, QString())};
    StreamSaveResult r = SaveReportStream(t.session(), folder, QString(), stream);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, QStringLiteral("Description can not be blank!"));
    EXPECT_TRUE(r.FocusName);
    stream.Description = QStringLiteral("Week ");
    stream.Items.clear();
    r = SaveReportStream(t.session(), folder, QString(), stream);
    EXPECT_EQ(r.Message, QStringLiteral("Must assign at least 1 report to this report stream!"));
    EXPECT_FALSE(r.FocusName);
    EXPECT_FALSE(QDir(folder).exists(QStringLiteral("RPTSTRM.001")));

    stream.Items = {FormatStreamLine(1, QString())};
    stream.ExportDefaults = NewStreamExportDefaults(league.FolderPath());
    r = SaveReportStream(t.session(), folder, QString(), stream);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(r.Path, folder + QStringLiteral("/RPTSTRM.001"));
    // The stored description keeps its trailing space.
    EXPECT_EQ(ReadAll(r.Path), "Week \r\n" + stream.ExportDefaults.toLatin1() + "\r\n 1\r\n");
    stream.Description = QStringLiteral("Second");
    const StreamSaveResult second = SaveReportStream(t.session(), folder, QString(), stream);
    EXPECT_EQ(second.Path, folder + QStringLiteral("/RPTSTRM.002"));
    // An edited stream keeps its file.
    stream.Description = QStringLiteral("First again");
    // Passing an existing path rewrites that file instead of taking a new number.
    EXPECT_EQ(SaveReportStream(t.session(), folder, r.Path, stream).Path, r.Path);
    // Nowhere but a Reports folder.
    EXPECT_FALSE(
        SaveReportStream(t.session(), folder, t.PathOf(QStringLiteral("RPTSTRM.001")), stream).Ok);

    // A multi-league stream lists member paths as its items and is saved in the program folder's
    // Reports folder.
    ReportStream multi{QStringLiteral("All"), NewStreamExportDefaults(t.Folder()), {r.Path}};
    ASSERT_TRUE(
        SaveReportStream(t.session(), ProgramStreamFolder(t.session()), QString(), multi).Ok);
    // The league's own streams come first in number order, followed by the multi-league stream.
    const QList<StreamListEntry> list = ListReportStreams(t.session(), league.FolderPath());
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].Description, QStringLiteral("First again"));
    EXPECT_EQ(list[1].Description, QStringLiteral("Second"));
    EXPECT_FALSE(list[1].MultiLeague);
    EXPECT_EQ(list[2].Description, QStringLiteral("All"));
    EXPECT_TRUE(list[2].MultiLeague);
    // The count of two matches the two league streams saved above, without the multi-league one.
    EXPECT_EQ(AllLeagueStreams(t.session()).size(), 2);

    QString why;
    // A file that is not a stream is refused, and the reason goes into why.
    EXPECT_FALSE(DeleteReportStream(t.session(), t.PathOf(QStringLiteral("KVLW.INI")), &why));
    ASSERT_TRUE(DeleteReportStream(t.session(), second.Path, &why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(second.Path));
}

// Answers are trimmed, so " 7 " is accepted. An empty answer or 0 counts as cancel. Negative
// numbers and non-numbers are out of range. Any week above the current week is reported as
// AboveCurrent, even 22 against a current week of 21. The week stays 0 unless the answer is
// accepted.
TEST(StreamWeek, AnswersAreCheckedAgainstTheCurrentWeek) {
    const struct {
        const char* Answer;
        int Current;
        StreamWeekCheck Check;
        int Week;
    } cases[] = {
        {"5", 7, StreamWeekCheck::Accepted, 5},      {" 7 ", 7, StreamWeekCheck::Accepted, 7},
        {"8", 7, StreamWeekCheck::AboveCurrent, 0},  {"", 7, StreamWeekCheck::Cancelled, 0},
        {"0", 7, StreamWeekCheck::Cancelled, 0},     {"-3", 7, StreamWeekCheck::OutOfRange, 0},
        {"-1", 21, StreamWeekCheck::OutOfRange, 0},  {"22", 21, StreamWeekCheck::AboveCurrent, 0},
        {"22", 7, StreamWeekCheck::AboveCurrent, 0}, {"abc", 7, StreamWeekCheck::OutOfRange, 0},
        {"21", 21, StreamWeekCheck::Accepted, 21},
    };
    for (const auto& c : cases) {
        int week = 0;
        EXPECT_EQ(CheckStreamWeek(QString::fromLatin1(c.Answer), c.Current, &week), c.Check)
            << c.Answer;
        EXPECT_EQ(week, c.Week) << c.Answer;
    }
}

// The prompter script gives -2 and gets the range message, gives 9 and gets the above-current
// message with an Ok button and its title, gives 23 and gets the same message again, then gives 4,
// which is accepted.
TEST(StreamWeek, TheQuestionIsAskedAgainUntilAWeekOrCancel) {
    TestSession t;
    LeagueOptions o;
    o.CurrentWeek = 6;
    const QString range = QStringLiteral("Week to print must be between 1 and 21!");
    t.prompter.ExpectInput(QStringLiteral("-2"))
        .Expect(range)
        .ExpectInput(QStringLiteral("9"))
        .Expect(QStringLiteral("Week to report can not be greater than the current week (6)"),
                Answer::Ok, QStringLiteral("Invalid Week Number"))
        .ExpectInput(QStringLiteral("23"))
        .Expect(QStringLiteral("Week to report can not be greater than the current week (6)"))
        .ExpectInput(QStringLiteral("4"));
    EXPECT_EQ(AskStreamWeek(t.prompter, QStringLiteral("Reports"), o, true), 4);
    ASSERT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
    ASSERT_FALSE(t.prompter.Inputs().isEmpty());
    EXPECT_EQ(t.prompter.Inputs().front().Title, QStringLiteral("Week Number"));
    EXPECT_EQ(t.prompter.Inputs().front().Prompt, QStringLiteral("Enter week number to report:"));
    // The standings step back a week from the current one.
    EXPECT_EQ(t.prompter.Inputs().front().DefaultText, QStringLiteral("5"));

    // An answer of 0 and a dismissed input box both return no week.
    t.prompter.ExpectInput(QStringLiteral("0"));
    EXPECT_FALSE(AskStreamWeek(t.prompter, QStringLiteral("Reports"), o, false));
    t.prompter.ExpectInput(std::nullopt);
    EXPECT_FALSE(AskStreamWeek(t.prompter, QStringLiteral("Reports"), o, false));
    EXPECT_EQ(t.prompter.Inputs().back().DefaultText, QStringLiteral("6"));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

// Two leagues of four teams without players, "Alpha" in DATA001 (open) and
// "Beta" in DATA002, and an empty player file.
class StreamRunTest : public ::testing::Test {
protected:
    // DATA002 is built first so that DATA001 is the league left selected. One League object is
    // reused, and each team file is closed before the next league is opened.
    void SetUp() override {
        ASSERT_TRUE(test::WriteEmptyPlayerFile(t.Folder()));
        ASSERT_TRUE(players.OpenNFLFile());
        for (const char* folder : {"DATA002", "DATA001"}) {
            ASSERT_TRUE(QDir(t.Folder()).mkpath(QString::fromLatin1(folder)));
            ASSERT_TRUE(CreateTeamFile(t.Folder(), QString::fromLatin1(folder), t.errors));
            t.session().SelectedLeagueFolder = QString::fromLatin1(folder);
            ASSERT_TRUE(league.OpenTeamFile());
            league.Options.LeagueName = QString::fromLatin1(folder) == u"DATA001"
                                            ? QStringLiteral("Alpha")
                                            : QStringLiteral("Beta");
            league.Options.NumberOfTeams = 4;
            ASSERT_TRUE(league.WriteLeagueOptions());
            league.CloseTeamFile();
        }
        // Reopens DATA001, the league each test starts in.
        ASSERT_TRUE(league.OpenTeamFile());
        // Counts dialog calls, keeps the defaults it was shown, and always chooses HTML into the
        // test's file.
        output.ExportDialog = [this](const ExportDefaults& defaults, ExportChoice& choice) {
            ++dialogs;
            shown = defaults;
            choice.Target = OutputTarget::Html;
            choice.HtmlFile = html;
            return true;
        };
        // Records which league asked for a week and always answers week 1.
        hooks.ChooseWeek = [this](const League& lg, bool) -> std::optional<int> {
            weeksAskedIn << lg.Options.LeagueName.trimmed();
            return 1;
        };
        // Records each status text the run shows.
        hooks.CurrentReport = [this](const QString& text) { shownNames << text; };
    }

    // An empty folder puts the file in the program folder's Reports folder, which is where
    // multi-league streams go.
    QString Stream(const QString& folder, const QString& name, const QByteArray& body) {
        const QString path = t.PathOf((folder.isEmpty() ? QString() : folder + u'/') +
                                      QStringLiteral("Reports/") + name);
        WriteFile(path, body);
        return path;
    }

    StreamRunResult Run(const QString& path) {
        return RunReportStream(t.session(), league, players, output, writer, path, hooks);
    }

    // The document's body: the title of the page is not a report.
    QString Html() const {
        const QString text = DecodeCp1252(ReadAll(html));
        return text.mid(text.indexOf(QStringLiteral("</title>"), 0, Qt::CaseInsensitive));
    }

    // Members are built in declaration order. The league, player file and output are built from t,
    // and output also needs writer and the league's address.
    TestSession t;
    League league{t.session()};
    PlayerFile players{t.session()};
    ReportWriter writer;
    ReportOutput output{t.session(), writer, &league};
    StreamRunHooks hooks;
    QString html = t.PathOf(QStringLiteral("stream.htm"));
    int dialogs = 0;
    ExportDefaults shown;
    QStringList weeksAskedIn;
    QStringList shownNames;
};

TEST_F(StreamRunTest, HtmlHasContentsAnchorsAndRulesForEveryReportAndDuplicate) {
    const QString path = Stream("DATA001", "RPTSTRM.001",
                                "Friday  \r\nx.htm|x.vsd|x.rtf|1|x.pdf\r\n 1\r\n 8\r\n 1\r\n");
    // Draft work sheets are never part of a stream; the line is left out and named.
    int notesAsked = 0;
    hooks.EditNotes = [&](const League&, const QString&) -> std::optional<QString> {
        ++notesAsked;
        return QStringLiteral("Pay your dues");
    };
    const StreamRunResult r = Run(path);
    ASSERT_TRUE(r.Finished) << r.Skipped.join(u'\n').toStdString();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shown.HtmlFile, QStringLiteral("x.htm"));
    EXPECT_EQ(r.Reports, 2);
    EXPECT_EQ(notesAsked, 2);
    EXPECT_EQ(r.Subject, QStringLiteral("1 Week Friday"));
    EXPECT_EQ(r.OutputFiles, QStringList{html});
    ASSERT_EQ(r.Skipped.size(), 1);
    EXPECT_TRUE(
        r.Skipped[0].contains(QStringLiteral("Line 4 ")) &&
        r.Skipped[0].contains(QStringLiteral("names no report that can be put in a stream")))
        << r.Skipped[0].toStdString();
    // The empty string at the end shows the status is cleared after the last report.
    EXPECT_EQ(shownNames, (QStringList{QStringLiteral("Current Report: Standings"),
                                       QStringLiteral("Current Report: Standings"), QString()}));
    // There is one TOP anchor, contents links and an anchor for each report, a single HR between
    // the two reports, and a Back To Top link under each one.
    const QString text = Html();
    EXPECT_EQ(Count(text, QStringLiteral("<a name=\"TOP\"></a>")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"#Report1\">Standings</a> ,  "
                                             "<a href=\"#Report2\">Standings</a> ")))
        << text.toStdString();
    EXPECT_EQ(Count(text, QStringLiteral("<a name=\"Report1\"></a>")), 1);
    EXPECT_EQ(Count(text, QStringLiteral("<a name=\"Report2\"></a>")), 1);
    EXPECT_EQ(Count(text, QStringLiteral("<HR>")), 1);
    EXPECT_LT(text.indexOf(QStringLiteral("<HR>")),
              text.indexOf(QStringLiteral("<a name=\"Report2\"></a>")));
    EXPECT_EQ(Count(text, QStringLiteral("Back To Top")), 2);
    EXPECT_EQ(Count(text, QStringLiteral("Pay your dues")), 2);
    EXPECT_EQ(Count(text, QStringLiteral("Alpha - Current Standings")), 2);
    // The output leaves its stream mode once the run is over.
    EXPECT_FALSE(output.StreamRunning);
    // The export choice went back into the stream's second line.
    EXPECT_EQ(DecodeReportStream(ReadAll(path)).ExportDefaults,
              QStringLiteral("x.htm|x.vsd|x.rtf|1|x.pdf").replace(QStringLiteral("x.htm"), html));
}

// " 6" and "99" name no streamable kind. " 0" and " 4C  " carry option texts of the wrong length.
// "zz" has no kind. That gives five skips and leaves one report, so no TOP anchor, rule or
// contents are written.
TEST_F(StreamRunTest, OneReportHasNoContentsAndBadLinesAreSkippedNotIndexed) {
    const QString path =
        Stream("DATA001", "RPTSTRM.002", "One\r\n|||0|\r\n 1\r\n 6\r\n99\r\n 0\r\n 4C  \r\nzz\r\n");
    const StreamRunResult r = Run(path);
    ASSERT_TRUE(r.Finished);
    EXPECT_EQ(r.Reports, 1);
    EXPECT_EQ(r.Skipped.size(), 5) << r.Skipped.join(u'\n').toStdString();
    const QString text = Html();
    EXPECT_FALSE(text.contains(QStringLiteral("TOP")));
    EXPECT_FALSE(text.contains(QStringLiteral("<HR>")));
    EXPECT_FALSE(text.contains(QStringLiteral("#Report")));
    EXPECT_EQ(Count(text, QStringLiteral("Alpha - Current Standings")), 1);
}

// DATA001 is open, so the DATA002 stream is refused before any dialog, and the skip message names
// the league it belongs to.
TEST_F(StreamRunTest, ALeagueStreamRunsOnlyInItsOwnLeague) {
    const QString path = Stream("DATA002", "RPTSTRM.001", "Beta only\r\n|||0|\r\n 1\r\n");
    const StreamRunResult r = Run(path);
    EXPECT_FALSE(r.Finished);
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(r.Skipped.size(), 1);
    EXPECT_TRUE(r.Skipped[0].contains(QStringLiteral("DATA002"))) << r.Skipped[0].toStdString();
    EXPECT_FALSE(QFile::exists(html));
}

// A cancelled week writes no file. A declined dialog also cancels the run and leaves the writer
// closed.
TEST_F(StreamRunTest, ACancelledWeekOrDialogMakesNothing) {
    const QString path = Stream("DATA001", "RPTSTRM.001", "W\r\n|||0|\r\n 1\r\n");
    hooks.ChooseWeek = [](const League&, bool) { return std::optional<int>(); };
    StreamRunResult r = Run(path);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(r.Finished);
    EXPECT_FALSE(QFile::exists(html));
    output.ExportDialog = [](const ExportDefaults&, ExportChoice&) { return false; };
    r = Run(path);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(writer.IsOpen());
}

// The members are, in order: Beta, the orphan, a "Data" path that is no member, a missing file,
// and Alpha.
TEST_F(StreamRunTest, MultiLeagueRunsEachMemberInItsLeagueIntoOneDocument) {
    const QString beta = Stream("DATA002", "RPTSTRM.001", "Beta week\r\n|||0|\r\n 1\r\n");
    const QString alpha = Stream("DATA001", "RPTSTRM.001", "Alpha week\r\n|||0|\r\n 1\r\n");
    // DATA003 has a stream but no league to open; the others are no members.
    const QString orphan = Stream("DATA003", "RPTSTRM.001", "Orphan\r\n|||0|\r\n 1\r\n");
    const QString gone = t.PathOf(QStringLiteral("DATA002/Reports/RPTSTRM.009"));
    const QByteArray members = (beta + "\r\n" + orphan + "\r\n" + t.Folder() +
                                "/Data/Reports/RPTSTRM.001\r\n" + gone + "\r\n" + alpha + "\r\n")
                                   .toUtf8();
    const QString path = Stream("", "RPTSTRM.001", "All leagues\r\nm.htm|||1|\r\n" + members);
    const StreamRunResult r = Run(path);
    ASSERT_TRUE(r.Finished) << r.Skipped.join(u'\n').toStdString();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shown.HtmlFile, QStringLiteral("m.htm"));
    // One dialog serves the whole document, while the week is asked once in each league that runs.
    EXPECT_EQ(weeksAskedIn, (QStringList{QStringLiteral("Beta"), QStringLiteral("Alpha")}));
    EXPECT_EQ(r.Reports, 2);
    EXPECT_EQ(r.Subject, QStringLiteral("1 Week All leagues"));
    // The "Data" path and the missing file are skipped ahead of DATA003, although the orphan comes
    // earlier in the member list. So those two are turned away before any league is opened.
    ASSERT_EQ(r.Skipped.size(), 3) << r.Skipped.join(u'\n').toStdString();
    EXPECT_TRUE(r.Skipped[0].contains(QStringLiteral("/Data/Reports/RPTSTRM.001")));
    EXPECT_TRUE(r.Skipped[1].contains(QStringLiteral("RPTSTRM.009")));
    EXPECT_TRUE(r.Skipped[2].contains(QStringLiteral("DATA003")));
    const QString text = Html();
    // Each league's report once, in member order; the orphan never ran on
    // another league's data.
    EXPECT_EQ(Count(text, QStringLiteral("Beta - Current Standings")), 1);
    EXPECT_EQ(Count(text, QStringLiteral("Alpha - Current Standings")), 1);
    EXPECT_LT(text.indexOf(QStringLiteral("Beta - Current")),
              text.indexOf(QStringLiteral("Alpha - Current")));
    // Two reports give one rule between them, and with no contents there is no TOP anchor.
    EXPECT_EQ(Count(text, QStringLiteral("<HR>")), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("TOP")));
    // The league open before is open again.
    EXPECT_TRUE(league.IsOpen());
    // The run puts back the league that was open before it, restoring both the session's folder
    // and the loaded options.
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA001"));
    EXPECT_EQ(league.Options.LeagueName.trimmed(), QStringLiteral("Alpha"));
}

} // namespace
} // namespace kvl
