/*
 * Checks the report catalogue, the fixed-width text that stores report options, the week helpers,
 * the commissioner notes files and the option text for report streams. The catalogue tests check
 * that entries are indexed by kind, that lookups accept an id in any case or a trimmed number, and
 * that the last two kinds are not reports. The options tests use With to overwrite chosen 1-based
 * positions of the default 200-character text, then parse it or format it back. The results show
 * which positions each field owns, which values fall back to defaults, and that characters no
 * field owns are kept.
 */
#include "league/league_options.h"
#include "reports/report_catalogue.h"
#include "reports/report_options.h"
#include "reports/report_streams.h"
#include "reports/weekly_reports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(ReportCatalogue, HoldsEveryKindInKindOrder) {
    const auto catalogue = ReportCatalogue();
    // Entry k sits at index k, and CatalogueEntry returns the address of that element rather than
    // a copy.
    ASSERT_EQ(catalogue.size(), std::size_t(CatalogueKinds));
    for (int k = 0; k < CatalogueKinds; ++k) {
        EXPECT_EQ(catalogue[std::size_t(k)].Kind, k);
        EXPECT_EQ(CatalogueEntry(k), &catalogue[std::size_t(k)]);
    }
    // With 18 kinds, -1 and 18 lie just outside the two ends and both give null.
    EXPECT_EQ(CatalogueEntry(-1), nullptr);
    EXPECT_EQ(CatalogueEntry(18), nullptr);

    struct Row {
        int Kind;
        const char* Id;
        const char* Menu;
        const char* Tab;
        const char* Stream;
        const char* Current;
        const char* Title;
        bool Streamable;
    };
    const Row rows[] = {
        {0, "weekly-scoring", "&Weekly Scoring", "&Weekly Scores", "Weekly Scoring",
         "Current Report: Weekly Scoring", "Weekly Scoring Report", true},
        {3, "starting-lineup", "Starting &Lineups", "&Lineup", "Starting Lineup",
         "Current Report: Starting Lineup", "Starting Lineup Report", true},
        {6, "owners", "&Owner Information", "&Owners", "Owner", "Current Report: Owners",
         "Owner Information Report", false},
        {8, "draft-work-sheets", "Draft Wor&k Sheets", "&Draft Work Sheets", "Draft Work Sheets",
         "Current Report: Draft Work Sheets", "Draft Worksheets Report", false},
        {12, "averages", "&Averages", "A&verages", "Average Stats", "Current Report: Averages",
         "Average Stats Report", true},
        {13, "coaching-efficiency", "&Coaching Efficiency", "Coac&hing Efficiency",
         "Coaching Efficiency", "Current Report: Coaching Efficiency", "Coaching Efficiency Report",
         true},
        {15, "ytd-fantasy-points", "YTD Fa&ntasy Points", "YTD Fantasy &Points",
         "YTD Fantasy Points", "Current Report: YTD Fantasy Points", "YTD Fantasy Points Report",
         true},
        {16, "report-streams", "Report Strea&ms", "Report Strea&ms", "", "", "", false},
        {17, "page-setup", "", "Page Set&up", "", "", "", false},
    };
    for (const Row& r : rows) {
        const ReportCatalogueEntry& e = catalogue[std::size_t(r.Kind)];
        EXPECT_STREQ(e.BatchId, r.Id) << r.Kind;
        EXPECT_STREQ(e.MenuEntry, r.Menu) << r.Kind;
        EXPECT_STREQ(e.TabCaption, r.Tab) << r.Kind;
        EXPECT_STREQ(e.StreamName, r.Stream) << r.Kind;
        EXPECT_EQ(e.CurrentReportText(), QString::fromLatin1(r.Current)) << r.Kind;
        EXPECT_STREQ(e.ProgramTitle, r.Title) << r.Kind;
        EXPECT_EQ(e.Streamable, r.Streamable) << r.Kind;
    }
}

TEST(ReportCatalogue, ReportNamesArePaddedCatalogueNames) {
    // Only the 16 real reports are named, leaving out report streams and page setup, and each name
    // is padded with spaces to 20 characters.
    const QStringList names = ReportNames();
    ASSERT_EQ(names.size(), 16);
    for (const QString& n : names) {
        EXPECT_EQ(n.size(), 20) << n.toStdString();
    }
    EXPECT_EQ(names.at(0), QStringLiteral("Weekly Scoring      "));
    EXPECT_EQ(names.at(3).trimmed(), QStringLiteral("Starting Lineups"));
    EXPECT_EQ(names.at(6).trimmed(), QStringLiteral("Owner Information"));
    EXPECT_EQ(names.at(12).trimmed(), QStringLiteral("Average Stats"));
    EXPECT_EQ(names.at(15).trimmed(), QStringLiteral("YTD Fantasy Points"));
}

// Ids match in any case and numbers match after trimming, as in " 15 ".
TEST(ReportCatalogue, FindsReportsByIdOrKind) {
    const struct {
        const char* Text;
        int Kind; // -1: none
    } cases[] = {{"weekly-scoring", 0},
                 {"STANDINGS", 1},
                 {"1", 1},
                 {" 15 ", 15},
                 {"owners", 6},
                 {"16", -1},
                 {"page-setup", -1},
                 {"report-streams", -1},
                 {"-1", -1},
                 {"nothing", -1},
                 {"", -1}};
    for (const auto& c : cases) {
        const ReportCatalogueEntry* e = FindCatalogueReport(QString::fromLatin1(c.Text));
        EXPECT_EQ(e ? e->Kind : -1, c.Kind) << c.Text;
    }
}

// ---------------------------------------------------------------------------

QString With(QString text, int position, const QString& value) {
    // Overwrites value.size() characters starting at the 1-based position, so With(text, 7, "312")
    // replaces characters 7 to 9 and leaves the length at 200.
    text.replace(position - 1, value.size(), value);
    return text;
}

TEST(ReportOptionsCodec, BlankTextReadsAsTheNewLeagueDefaults) {
    // An all-blank text reads as the default text, so Raw holds the defaults and formatting gives
    // them back.
    const ReportOptions o = ParseReportOptions(QString(200, u' '));
    EXPECT_EQ(o.Raw, DefaultReportOptionsText());
    EXPECT_EQ(DefaultReportOptionsText(), DefaultReportOptions());
    EXPECT_EQ(o.WeeklyScoring, 2);
    EXPECT_EQ(o.ReserveOption, 0);
    EXPECT_EQ(o.Ytd, 1);
    EXPECT_TRUE(o.RosterNflOpponent);
    EXPECT_TRUE(o.KeepWeeklyScoring);
    EXPECT_FALSE(o.LineupOpponent);
    EXPECT_TRUE(o.LineupReserves);
    EXPECT_EQ(o.FreeAgentSort, (std::array<int, 3>{1, 2, 3}));
    for (int s = 0; s < StandingsSections; ++s) {
        EXPECT_EQ(o.Layout[std::size_t(s)].Number, s + 1);
        EXPECT_FALSE(o.Layout[std::size_t(s)].NewPage);
    }
    for (int i = 0; i < LeaderPositions; ++i) {
        EXPECT_FALSE(o.Leaders[std::size_t(i)]);
        EXPECT_EQ(o.LeaderMinPoints[std::size_t(i)], 0);
        EXPECT_EQ(o.LeaderMaxPlayers[std::size_t(i)], 10);
    }
    EXPECT_EQ(FormatReportOptions(o), DefaultReportOptionsText());
    EXPECT_EQ(FormatReportOptions(ParseReportOptions(QString())), DefaultReportOptionsText());
}

TEST(ReportOptionsCodec, ReadsEveryPositionRange) {
    const QString base = DefaultReportOptionsText();
    const struct {
        int Position;
        const char* Value;
        std::function<bool(const ReportOptions&)> Holds;
    } cases[] = {
        {1, "0", [](const ReportOptions& o) { return o.WeeklyScoring == 0; }},
        {1, "9", [](const ReportOptions& o) { return o.WeeklyScoring == 2; }},
        {1, "x", [](const ReportOptions& o) { return o.WeeklyScoring == 2; }},
        {2, "2", [](const ReportOptions& o) { return o.ReserveOption == 2; }},
        {2, "3", [](const ReportOptions& o) { return o.ReserveOption == 0; }},
        {3, "1", [](const ReportOptions& o) { return o.TeamRosterOrder == 1; }},
        {4, "3", [](const ReportOptions& o) { return o.Ytd == 3; }},
        {4, "4", [](const ReportOptions& o) { return o.Ytd == 1; }},
        {5, "1", [](const ReportOptions& o) { return o.LineupsGroupBy == 1; }},
        {6, "2", [](const ReportOptions& o) { return o.LeadersInclude == 2; }},
        {7, "312",
         [](const ReportOptions& o) {
             return o.FreeAgentSort == std::array<int, 3>{3, 1, 2};
         }},
        {7, "113",
         [](const ReportOptions& o) {
             return o.FreeAgentSort == std::array<int, 3>{1, 2, 3};
         }},
        {7, "193",
         [](const ReportOptions& o) {
             return o.FreeAgentSort == std::array<int, 3>{1, 2, 3};
         }},
        {10, "0", [](const ReportOptions& o) { return !o.RosterNflOpponent; }},
        {10, "7", [](const ReportOptions& o) { return o.RosterNflOpponent; }},
        {11, "0", [](const ReportOptions& o) { return !o.KeepWeeklyScoring; }},
        {12, "0", [](const ReportOptions& o) { return !o.KeepRoster; }},
        {13, "0", [](const ReportOptions& o) { return !o.KeepLineups; }},
        {14, "0", [](const ReportOptions& o) { return !o.KeepAverages; }},
        {15, "0", [](const ReportOptions& o) { return !o.KeepCoaching; }},
        {16, "1", [](const ReportOptions& o) { return o.LineupDisplay == 1; }},
        {17, "1", [](const ReportOptions& o) { return o.LineupOpponent; }},
        {18, "0",
         [](const ReportOptions& o) { return !o.LineupReserves && !o.TransactionActivity(); }},
        {19, "2", [](const ReportOptions& o) { return o.Transactions == 2; }},
        {19, "3", [](const ReportOptions& o) { return o.Transactions == 0; }},
        {20, "00125", [](const ReportOptions& o) { return o.FreeAgentMinimum == 125; }},
        {20, "   40", [](const ReportOptions& o) { return o.FreeAgentMinimum == 40; }},
        {20, "ab", [](const ReportOptions& o) { return o.FreeAgentMinimum == 0; }},
        {25, "0031",
         [](const ReportOptions& o) {
             return o.Layout[0].Number == 0 && !o.Layout[0].NewPage && o.Layout[1].Number == 3 &&
                    o.Layout[1].NewPage;
         }},
        {35, "90", [](const ReportOptions& o) { return o.Layout[5].Number == 0; }},
        {51, "1", [](const ReportOptions& o) { return o.Leaders[0]; }},
        {61, "1", [](const ReportOptions& o) { return o.Leaders[10]; }},
        {62, "  25", [](const ReportOptions& o) { return o.LeaderMinPoints[0] == 25; }},
        {102, "  -3", [](const ReportOptions& o) { return o.LeaderMinPoints[10] == -3; }},
        {106, " 5", [](const ReportOptions& o) { return o.LeaderMaxPlayers[0] == 5; }},
        {126, "25", [](const ReportOptions& o) { return o.LeaderMaxPlayers[10] == 25; }},
        {126, "x!", [](const ReportOptions& o) { return o.LeaderMaxPlayers[10] == 10; }},
    };
    for (const auto& c : cases) {
        const QString text = With(base, c.Position, QString::fromLatin1(c.Value));
        EXPECT_TRUE(c.Holds(ParseReportOptions(text))) << c.Position << " " << c.Value;
    }
}

TEST(ReportOptionsCodec, WritesEveryFieldAndKeepsUnownedCharacters) {
    QString text = DefaultReportOptionsText();
    // Characters 37 to 50 and 128 to 200 belong to no field, so they must come back unchanged,
    // including the non-Latin-1 character.
    text = With(text, 37, QStringLiteral("unused-37..50!"));
    text = With(text, 128, QStringLiteral("tail kept \u00e9 byte for byte"));
    text = With(text, 200, QStringLiteral("Z"));
    ReportOptions o = ParseReportOptions(text);
    EXPECT_EQ(FormatReportOptions(o), text);

    o.WeeklyScoring = 1;
    o.ReserveOption = 2;
    o.FreeAgentSort = {2, 3, 1};
    o.LineupReserves = false;
    o.FreeAgentMinimum = 42;
    o.Layout[0] = {0, false};
    o.Layout[2] = {1, true};
    o.Leaders[3] = true;
    o.LeaderMinPoints[3] = 15;
    o.LeaderMaxPlayers[3] = 7;
    const QString written = FormatReportOptions(o);
    ASSERT_EQ(written.size(), 200);
    // Positions 1 to 24 in order: 1 and 2 are the scoring and reserve choices, then 0, 1, 0, 0,
    // the sort 231, six ones, 0 for display, 0 for opponent, 0 for reserves, 0 for transactions,
    // and the minimum 42 as 00042.
    EXPECT_EQ(written.left(24), QStringLiteral("120100231111111000000042"));
    // The sections are now 00, 20, 11, 40, 50 and 60: section 0 is cleared, and section 2 gets
    // number 1 with a new page.
    EXPECT_EQ(written.mid(24, 12), QStringLiteral("002011405060"));
    EXPECT_EQ(written.mid(36, 14), text.mid(36, 14));
    EXPECT_EQ(written.mid(50, 11), QStringLiteral("00010000000"));
    // The minimum for leader 3 starts at 0-based 61 + 3 * 4 and is right-aligned in four
    // characters.
    EXPECT_EQ(written.mid(61 + 12, 4), QStringLiteral("  15"));
    // The limit for leader 3 starts at 0-based 105 + 3 * 2 and is right-aligned in two characters.
    EXPECT_EQ(written.mid(105 + 6, 2), QStringLiteral(" 7"));
    EXPECT_EQ(written.mid(127), text.mid(127));
    EXPECT_EQ(ParseReportOptions(written), ParseReportOptions(written));
    ReportOptions back = ParseReportOptions(written);
    // Raw keeps the source text and differs between the two, so it is copied across before the
    // parsed fields are compared.
    back.Raw = o.Raw;
    EXPECT_EQ(back, o);
}

TEST(ReportOptionsCodec, SortSequenceComesFromFirstLetters) {
    // The first letter of each item, in any case, gives its code: P is 1, F is 2 and N is 3. An
    // item with an unknown letter, such as Xyz, takes the one code left over.
    const struct {
        QStringList Items;
        std::array<int, 3> Sort;
    } cases[] = {
        {{"Position", "Fantasy Points", "NFL Team"}, {1, 2, 3}},
        {{"NFL Team", "Position", "Fantasy Points"}, {3, 1, 2}},
        {{"fantasy points", "nfl team", "position"}, {2, 3, 1}},
        {{"Xyz", "Position", "Fantasy"}, {3, 1, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FreeAgentSortFromItems(c.Items), c.Sort) << c.Items.join(u',').toStdString();
    }
}

TEST(ReportOptionsCodec, ASectionNumberBelongsToOneSection) {
    // Parsing an empty text gives the default layout, where section s holds number s + 1.
    ReportOptions o = ParseReportOptions(QString());
    auto& layout = o.Layout;
    // The section that held 1 before, notes, is cleared so that no two sections share 1.
    CheckSectionNumber(layout, SectionByes, 1); // byes first; notes lose their number
    EXPECT_EQ(layout[SectionByes].Number, 1);
    EXPECT_EQ(layout[SectionNotes].Number, 0);
    // Moving byes on to 2 frees 1 and takes 2 away from standings, which held it.
    CheckSectionNumber(layout, SectionByes, 2); // a row holds one number
    EXPECT_EQ(layout[SectionByes].Number, 2);
    EXPECT_EQ(layout[SectionStandings].Number, 0);
    CheckSectionNumber(layout, SectionNotes, 7); // out of range: nothing changes
    EXPECT_EQ(layout[SectionNotes].Number, 0);
    int used = 0;
    for (const auto& l : layout) {
        used += l.Number != 0;
    }
    // Of the six sections, only notes and standings were cleared, which leaves four numbered.
    EXPECT_EQ(used, 4);
}

// ---------------------------------------------------------------------------

LeagueOptions Week(int current, bool stats) {
    LeagueOptions o;
    o.CurrentWeek = int16_t(current);
    // A week with stats is stored as -1 and a week without them as 0.
    o.CurrentWeekStats = stats ? -1 : 0;
    return o;
}

TEST(ReportWeeks, DefaultAndReportingWeeks) {
    const struct {
        int Current;
        bool Stats;
        int Asked;
        int Scroll, TransTo, RangeTo, Scoring, Standings;
    } cases[] = {
        {1, false, 1, 1, 1, 1, 1, 0},       {2, false, 2, 2, 2, 1, 1, 1},
        {2, true, 2, 2, 2, 2, 2, 1},        {5, false, 3, 5, 5, 4, 3, 3},
        {5, false, 5, 5, 5, 4, 4, 4},       {22, false, 21, 21, 21, 20, 21, 21},
        {99, true, 21, 21, 21, 21, 21, 21},
    };
    for (const auto& c : cases) {
        const LeagueOptions o = Week(c.Current, c.Stats);
        EXPECT_EQ(ReportScrollWeek(o), c.Scroll) << c.Current;
        EXPECT_EQ(TransactionsToWeek(o), c.TransTo) << c.Current;
        EXPECT_EQ(RangeToWeek(o), c.RangeTo) << c.Current;
        EXPECT_EQ(WeeklyScoringWeek(o, c.Asked), c.Scoring) << c.Current << " " << c.Asked;
        EXPECT_EQ(StandingsWeek(o, c.Asked), c.Standings) << c.Current << " " << c.Asked;
    }
}

TEST(CommissionerNotes, FileOfTheWeekAndThePreviousOneForTheCurrentWeek) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The week is written with two digits in the file name.
    EXPECT_EQ(NotesFileName(5), QStringLiteral("NOTES05.TXT"));
    EXPECT_EQ(NotesFileName(12), QStringLiteral("NOTES12.TXT"));
    EXPECT_EQ(LoadCommissionerNotes(dir.path(), 3, 6), QString()); // missing: empty
    QString why;
    ASSERT_TRUE(SaveCommissionerNotes(dir.path(), 4,
                                      QStringLiteral("Trade deadline\tFriday\n"
                                                     "Pay up"),
                                      &why))
        << why.toStdString();
    QFile file(dir.filePath("NOTES04.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Saving turns each line break into CRLF and adds one at the end.
    EXPECT_EQ(file.readAll(), QByteArray("Trade deadline\tFriday\r\nPay up\r\n"));
    // The current week shows the previous week's file, the trailing break dropped.
    EXPECT_EQ(LoadCommissionerNotes(dir.path(), 5, 5),
              QStringLiteral("Trade deadline\tFriday\nPay up"));
    EXPECT_EQ(LoadCommissionerNotes(dir.path(), 4, 5),
              QStringLiteral("Trade deadline\tFriday\nPay up"));
    EXPECT_EQ(LoadCommissionerNotes(dir.path(), 4, 4), QString());
}

TEST(StreamOptionText, WeeklyScoringTakesThreeDigits) {
    const struct {
        int Kind;
        const char* Text;
        bool Ok;
        int Choice, Reserves;
        bool Keep;
    } cases[] = {
        {0, "120", true, 1, 2, false}, {0, "001", true, 0, 0, true}, {0, "32", false, 2, 0, true},
        {0, "301", false, 2, 0, true}, {0, "", false, 2, 0, true},   {1, "", true, 2, 0, true},
        {6, "", false, 2, 0, true},
    };
    for (const auto& c : cases) {
        StreamReportSettings settings;
        settings.Options = ParseReportOptions(QString());
        EXPECT_EQ(ApplyStreamOptionText(c.Kind, QString::fromLatin1(c.Text), settings), c.Ok)
            << c.Text;
        const ReportOptions& o = settings.Options;
        EXPECT_EQ(o.WeeklyScoring, c.Choice) << c.Text;
        EXPECT_EQ(o.ReserveOption, c.Reserves) << c.Text;
        EXPECT_EQ(o.KeepWeeklyScoring, c.Keep) << c.Text;
    }
}

} // namespace
} // namespace kvl
