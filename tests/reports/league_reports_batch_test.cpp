/*
 * Drives the batch tool's transactions, owners, schedule and league-options reports, and a saved
 * report stream, against a four-team league that SetUp builds fresh for each test. A test first
 * edits records through the fixture with ChangeOptions, ChangeTeam or ChangeRecord. It then calls
 * Report and checks the exit code, stderr, the JSON title and the text taken from the PDF or HTML
 * output. PDF checks match line patterns with HasLine, because a cell's lines can share text lines
 * with the next cell. HTML checks rely on HtmlText giving each cell its own line.
 * TransactionLeague must run before any transactions report that expects data, since without the
 * file the report refuses.
 */
#include "league/schedule_draft.h"
#include "platform/record_codec.h"
#include "season/transactions.h"
#include "support/batch_league_fixture.h"

#include <QFileInfo>
#include <QJsonObject>

namespace kvl {
namespace {

// Converts whole dollars to the units used for transaction amounts and for the deposit, at 10000
// units to the dollar. Dollars(20) gives 200000, which the reports print as $20.00.
constexpr int64_t Dollars(int n) {
    return int64_t(n) * 10000;
}

// A 4-team league, "Team # n" each, with two regular weeks, double headers
// allowed and a playoff week 3. Team 1's owner has the old row separators in
// his fields and a password.
class LeagueReportsBatchTest : public test::BatchLeagueTest {
protected:
    void SetUp() override {
        // Stops before anything is written if the fixture's temporary folder could not be made.
        ASSERT_TRUE(folder.isValid());
        WritePlayers({Player(2, "Lone,Player", "DAL", "QB")});
        NewLeague(4);
        ChangeOptions([](LeagueOptions& o) {
            o.RegularWeeks = 2;
            // -1 is this format's true value. With double headers, each regular week has a second
            // game slot, which the schedule test reports as "2nd game not scheduled" when it is
            // empty.
            o.DoubleHeaders = -1;
        });
        ChangeTeam(1, [](TeamRecord& t) {
            // The separators and the password let later tests check that text comes through whole
            // and that the password is never printed.
            t.OwnerName = QStringLiteral("Ann | Owner; Jr");
            t.OwnerAddress1 = QStringLiteral("1 Main St");
            t.CityStateZip = QStringLiteral("Springfield, IL 62701");
            t.Phone = QStringLiteral("555-1234");
            t.Fax = QStringLiteral("555-9876");
            t.SetEmail(QStringLiteral("ann@example.com"));
            t.Comment1 = QStringLiteral("Pays | late; always");
            t.OwnerPassword = QStringLiteral("Pw0wnerX");
        });
    }

    void WriteTransactions(const TransactionLists& lists) {
        // Overwrites any earlier transaction file in the league folder DATA001, so each call
        // replaces the whole set.
        QFile file(folder.filePath("DATA001/KVLTRANS.DAT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeTransactionFile(lists, 4));
    }

    // Team 1: deposit $50, $20 paid in week 1, $40 unpaid in week 2 over two
    // lines; team 2: $5 unpaid in week 3; teams 3 and 4 none.
    void TransactionLeague() {
        TransactionLists lists;
        // lists is indexed from zero by team, so lists[0] is team 1. Going by the comments and the
        // lists[1] entry, each entry holds week, team, paid flag, amount and description.
        lists[0] << CTransaction{1, 1, true, Dollars(20),
                                 QStringLiteral("Picked Up: Adams; Baker")};
        // The embedded newline makes the two-line description that
        // TransactionDescriptionKeepsBothLinesInItsCell checks in both output formats.
        lists[0] << CTransaction{2, 1, false, Dollars(40),
                                 QStringLiteral("Traded away first\nthen second line")};
        lists[1] << CTransaction{3, 2, false, Dollars(5), QStringLiteral("Dropped: Smith")};
        WriteTransactions(lists);
        // The deposit is set against a team's entries in the range whatever their paid flag, as
        // the totals in TransactionWeeksTotalsAndActivity show.
        ChangeTeam(1, [](TeamRecord& t) { t.PrepayDeposit = Dollars(50); });
    }

    void SetMatchups(const std::function<void(LeagueSchedule&)>& change) {
        // Decodes the raw schedule record, applies the change and writes it back encoded, so tests
        // edit matchups without touching record bytes.
        ChangeRecord(ScheduleRecordNumber, [&](const QByteArray& bytes) {
            LeagueSchedule s = DecodeLeagueSchedule(bytes);
            change(s);
            return EncodeLeagueSchedule(s);
        });
    }

    // Runs a report that must fail: its message on stderr, no output made.
    void ExpectRefused(const char* name, const QStringList& extra, const QString& message) {
        const QString pdf = Out("refused.pdf");
        // Removes any earlier output first, so the existence check below cannot pass or fail on a
        // leftover file.
        QFile::remove(pdf);
        const Run run = Report(name, "refused.pdf", extra);
        // The joined arguments are printed on failure to tell the table cases apart.
        EXPECT_EQ(run.Exit, 1) << extra.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(message)) << run.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
};

TEST_F(LeagueReportsBatchTest, TransactionsWithoutTheFileGiveTheMessage) {
    ExpectRefused("transactions", {},
                  "Transaction file not found! Transaction report not generated.");
}

TEST_F(LeagueReportsBatchTest, TransactionWeekChecks) {
    // The weeks are checked even though the file exists, so these messages come from the range
    // checks and not from the missing-file refusal.
    TransactionLeague();
    struct Case {
        QStringList Args;
        const char* Message;
    };
    // The second case has both weeks out of range but expects the From message, so the From check
    // runs before the To check. From 3 to 2 passes both range checks and fails only on order.
    const Case cases[] = {
        {{"--from", "-1", "--to", "3"}, "From Week must be in range of 0 - 21!"},
        {{"--from", "22", "--to", "22"}, "From Week must be in range of 0 - 21!"},
        {{"--from", "1", "--to", "22"}, "To Week must be in range of 0 - 21!"},
        {{"--from", "3", "--to", "2"}, "Illegal week range for Transaction Report!"},
    };
    for (const Case& c : cases) {
        ExpectRefused("transactions", c.Args, QString::fromLatin1(c.Message));
    }
    // The edges of the range are accepted.
    for (const QStringList& args :
         {QStringList{"--from", "0", "--to", "21"}, QStringList{"--from", "0", "--to", "0"}}) {
        // Week 21 as the top of the range and a one-week range of 0 to 0 must both succeed, though
        // the league has only two regular weeks.
        const Run run = Report("transactions", "edge.pdf", args);
        EXPECT_EQ(run.Exit, 0) << args.join(' ').toStdString() << run.Err.toStdString();
    }
}

TEST_F(LeagueReportsBatchTest, TransactionWeeksTotalsAndActivity) {
    TransactionLeague();
    struct Case {
        const char* Name;
        QStringList Args;
        const char* Range;
        QStringList Present; // patterns
        QStringList Absent;  // plain texts
    };
    // Team 1 over weeks 1 to 2: the $50 deposit is set against $20 + $40 = $60 of entries, so $50
    // counts as paid, $10 stays unpaid and the balance is $0.
    const QString team1Ytd =
        R"(Total Paid: \$50\.00\s+Unpaid: \$10\.00\s+Prepay Deposit: \$50\.00\s+Balance: \$0\.00)";
    // In the current-week case, the $40 week-2 entry alone is covered by the $50 deposit, leaving
    // a $10 balance. League totals ignore the deposit and use only the paid flags, so they show $0
    // paid and $40 unpaid.
    const Case cases[] = {
        // The current week: only week 2's entry; the deposit covers $40 of
        // it, teams without activity still listed.
        {"current week",
         {"--week", "2", "--options", "C   0"},
         "2 - 2",
         {"Traded away first", "then second line",
          R"(Total Paid: \$40\.00\s+Unpaid: \$0\.00\s+Prepay Deposit: \$50\.00\s+Balance: )"
          R"(\$10\.00)",
          R"(^\s*Team # 3\s*$)",
          R"(League Totals\s+Paid: \$0\.00\s+Unpaid: \$40\.00\s+Total: \$40\.00)"},
         {"Picked Up", "Dropped: Smith"}},
        // A range, activity only: teams 3 and 4 left out.
        {"range",
         {"--from", "1", "--to", "3", "--options", "01031"},
         "1 - 3",
         {R"(^\s*1\s+Y\s+\$20\.00\s+Picked Up: Adams; Baker\s*$)", team1Ytd,
          R"(^\s*3\s+N\s+\$5\.00\s+Dropped: Smith)",
          R"(League Totals\s+Paid: \$20\.00\s+Unpaid: \$45\.00\s+Total: \$65\.00)"},
         {"Team # 3", "Team # 4"}},
        // Year to date through week 2: team 2's week-3 entry not yet in.
        {"year to date",
         {"--week", "2", "--options", "Y   1"},
         "1 - 2",
         {team1Ytd, R"(League Totals\s+Paid: \$20\.00\s+Unpaid: \$40\.00\s+Total: \$60\.00)"},
         {"Dropped: Smith", "Team # 2", "Team # 3"}},
    };
    // Every case writes to the same trans.pdf, which each run replaces. SCOPED_TRACE names the
    // failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString pdf = Out("trans.pdf");
        const Run run = Report("transactions", "trans.pdf", c.Args);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        // The title only has its prefix checked, because the text after the dash varies with the
        // options.
        EXPECT_TRUE(run.Json["title"].toString().startsWith("Club - Transaction Report-"))
            << run.Json["title"].toString().toStdString();
        const QString text = PdfText(pdf);
        // With --week 2 the year-to-date case reports 1 - 2, while the current-week case reports 2
        // - 2.
        EXPECT_TRUE(text.contains(QStringLiteral("Transaction Week Range: ") + c.Range))
            << text.toStdString();
        // The column header must appear as one PDF line in every case.
        EXPECT_TRUE(HasLine(text, R"(Week\s+Paid\s+Amount\s+Transaction)"));
        for (const QString& p : c.Present) {
            EXPECT_TRUE(HasLine(text, p)) << p.toStdString() << "\n" << text.toStdString();
        }
        for (const QString& a : c.Absent) {
            // Absent texts are plain strings, not patterns, so they are checked with contains.
            EXPECT_FALSE(text.contains(a)) << a.toStdString();
        }
    }
}

TEST_F(LeagueReportsBatchTest, TransactionDescriptionKeepsBothLinesInItsCell) {
    TransactionLeague();
    const QStringList args{"--from", "1", "--to", "2"};
    Run run = Report("transactions", "lines.pdf", args);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString text = PdfText(Out("lines.pdf"));
    // Both parts of the two-line description, each whole.
    EXPECT_TRUE(HasLine(text, R"(Traded away first\s*$)")) << text.toStdString();
    EXPECT_TRUE(HasLine(text, R"(^\s+then second line\s*$)")) << text.toStdString();
    // A one-line row still lays its four cells out on one line beside the two-line row.
    EXPECT_TRUE(HasLine(text, R"(^\s*1\s+Y\s+\$20\.00\s+Picked Up: Adams; Baker\s*$)"));

    run = Report("transactions", "lines.htm", args);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString html = HtmlText(Out("lines.htm"));
    // HtmlText gives one cell per line, so the row's week, paid flag, amount and description
    // appear separated by newlines.
    EXPECT_TRUE(html.contains("1\nY\n$20.00\nPicked Up: Adams; Baker\n")) << html.toStdString();
    EXPECT_TRUE(html.contains("2\nN\n$40.00\nTraded away first")) << html.toStdString();
    EXPECT_TRUE(html.contains("then second line"));
    // The newline in the description must not be dropped when the HTML joins the two parts.
    EXPECT_FALSE(html.contains("Traded away firstthen"));
}

TEST_F(LeagueReportsBatchTest, OwnerReportListsEveryTeamWithoutPasswords) {
    // Each format is run in turn. The fixture's owner fields must appear in both, and the password
    // in neither.
    for (const char* file : {"owners.pdf", "owners.htm"}) {
        SCOPED_TRACE(file);
        const Run run = Report("owners", file);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Json["title"].toString(), "Club - Owner Report");
        const bool pdf = QString::fromLatin1(file).endsWith(".pdf");
        const QString text = pdf ? PdfText(Out(file)) : HtmlText(Out(file));
        if (!pdf) {
            // The cells in order: team, name and address, phone to comment.
            EXPECT_TRUE(text.contains("Fantasy Team\nName/Address\nPhone/Email/etc.\nTeam # 1\n"
                                      "Ann | Owner; Jr"))
                << text.toStdString();
            // Team 4 has no owner data, so its name/address cell is empty, giving the blank line,
            // while the "Phone: " label still prints.
            EXPECT_TRUE(text.contains("Team # 4\n\nPhone: ")) << text.toStdString();
        }
        for (const char* piece :
             {"Ann | Owner; Jr", "1 Main St", "Springfield, IL 62701", "Phone: 555-1234",
              "Fax: 555-9876", "Email: ann@example.com", "Comment: Pays | late; always", "Team # 2",
              "Team # 3", "Team # 4"}) {
            // A cell's lines may share the PDF's text lines with the next
            // cell's, so there each word is looked for.
            const QString p = QString::fromLatin1(piece);
            // For the PDF each word is checked separately against the simplified text. For the
            // HTML the whole piece must appear.
            for (const QString& word : pdf ? p.split(u' ') : QStringList{p}) {
                EXPECT_TRUE(text.simplified().contains(word)) << word.toStdString() << "\n"
                                                              << text.toStdString();
            }
        }
        // The owner password set in SetUp must not appear in either format.
        EXPECT_FALSE(text.contains("Pw0wnerX"));
    }
}

TEST_F(LeagueReportsBatchTest, ScheduleWeeksGamesResultsAndGaps) {
    // Consecutive slot pairs form one game, with the odd slot as visitor and the even slot as
    // home. So week 1 game 1 gives 1 at 2 and 3 at 4, and game 2 gives 1 at 3 and 2 at 4.
    SetMatchups([](LeagueSchedule& s) {
        // Week 1: both games; week 2: game 1 only; week 3 (playoffs): team 1
        // against team 2 and team 3 with a bye; from week 4 nothing.
        const int16_t week1[2][4] = {{1, 2, 3, 4}, {1, 3, 2, 4}};
        // SetMatchup takes game, week, slot and team, with game, week and slot counted from 1.
        for (int g = 1; g <= 2; ++g) {
            for (int slot = 1; slot <= 4; ++slot) {
                s.SetMatchup(g, 1, slot, week1[g - 1][slot - 1]);
            }
        }
        const int16_t week2[4] = {4, 1, 2, 3};
        for (int slot = 1; slot <= 4; ++slot) {
            // Only game 1 is filled for week 2, so game 2 is reported as not scheduled.
            s.SetMatchup(1, 2, slot, week2[slot - 1]);
        }
        s.SetMatchup(1, 3, 1, 1);
        s.SetMatchup(1, 3, 2, 2);
        s.SetMatchup(1, 3, 3, 3);
        // Team 3 is paired with the Bye marker, which the report prints as Bye in the home column.
        s.SetMatchup(1, 3, 4, LeagueSchedule::Bye);
    });
    // Week 1 game 1 played: team 1 beat team 2, 30 to 20.
    ChangeTeam(1, [](TeamRecord& t) {
        // Games1[0] is team 1's week-1 first game. The 30 and 20 show in the two Pts columns, and
        // the W and L letters in the W/L columns.
        t.Games1[0] = GameResult{QStringLiteral("W"), QStringLiteral("1"), 30, 20, 0};
    });
    ChangeTeam(2, [](TeamRecord& t) {
        t.Games1[0] = GameResult{QStringLiteral("L"), QStringLiteral("0"), 20, 30, 0};
    });
    const Run run = Report("schedule", "schedule.pdf");
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json["title"].toString(), "Club - Schedule Report");
    const QString text = PdfText(Out("schedule.pdf"));
    // The numbered weeks run to 21. Week 3 and every week after the two regular weeks are labelled
    // as playoff weeks, and weeks with no matchups say the schedule is not set up.
    const char* const lines[] = {
        R"(Week\s+Visitor\s+Pts\s+W/L\s+Home\s+Pts\s+W/L)",
        R"(^\s*Week 1\s+Game 1\s+Team # 1\s+30\s+W\s+Team # 2\s+20\s+L\s*$)",
        R"(^\s+Team # 3\s+Team # 4\s*$)",
        R"(^\s*Week 1\s+Game 2\s+Team # 1\s+Team # 3\s*$)",
        R"(^\s*Week 2\s+Game 1\s+Team # 4\s+Team # 1\s*$)",
        R"(^\s*Week 2\s+Game 2\s+2nd game not scheduled\.\s*$)",
        R"(^\s*Week 3\s+Playoff Week\s+Team # 1\s+Team # 2\s*$)",
        R"(^\s+Team # 3\s+Bye\s*$)",
        R"(^\s*Week 4\s+Playoff Week\s+Schedule not set up!\s*$)",
        R"(^\s*Week 21\s+Playoff Week\s+Schedule not set up!\s*$)",
    };
    for (const char* line : lines) {
        EXPECT_TRUE(HasLine(text, QString::fromLatin1(line))) << line << "\n" << text.toStdString();
    }
    // Playoff weeks carry no game label, so no line may show week 3 with a game number.
    EXPECT_FALSE(HasLine(text, R"(Week 3\s+Game)"));

    // The same cells, one to a line, in the HTML.
    ASSERT_EQ(Report("schedule", "schedule.htm").Exit, 0);
    const QString html = HtmlText(Out("schedule.htm"));
    // In HTML the bye row's empty Pts and W/L cells give the two blank lines between team 3 and
    // Bye.
    for (const char* cells : {"Week 1  Game 1\nTeam # 1\n30\nW\nTeam # 2\n20\nL\n",
                              "Week 2  Game 2\n2nd game not scheduled.\n", "Team # 3\n\n\nBye\n",
                              "Week 4  Playoff Week\nSchedule not set up!\n"}) {
        EXPECT_TRUE(html.contains(QString::fromLatin1(cells))) << cells << "\n"
                                                               << html.toStdString();
    }
}

TEST_F(LeagueReportsBatchTest, LeagueOptionsSectionsValuesAndNoPasswords) {
    ChangeOptions([](LeagueOptions& o) {
        o.UseSalaryCap = -1;
        o.SalaryCapAmount = 12345678; // $123,456.78
        o.DraftHours = 1;
        o.DraftMinutes = 2;
        o.DraftSeconds = 3;
        o.SameLineup = -1;
        o.Scoring.ExtraPointPoints = 4;
        // From the report's expected "Made FGs" value, the first argument picks threshold (0) or
        // points (1) and the second picks the level. So these four calls give "<= 39: 3, <= 110:
        // 5".
        o.Scoring.SetTdDistance(0, 0, 0, TdKicker, 39);
        o.Scoring.SetTdDistance(1, 0, 0, TdKicker, 3);
        o.Scoring.SetTdDistance(0, 1, 0, TdKicker, 110);
        o.Scoring.SetTdDistance(1, 1, 0, TdKicker, 5);
    });
    // A password in the record's own FTP field, as older leagues kept it.
    ChangeRecord(OptionsRecordNumber, [](const QByteArray& bytes) {
        // Writes the text straight into the raw options record, outside the LeagueOptions fields,
        // so the report is checked against data it never decodes.
        RecordWriter w(bytes);
        w.PutText(6607, 50, QStringLiteral("FtpSecr3t"));
        return w.Bytes();
    });
    for (const char* file : {"options.pdf", "options.htm"}) {
        SCOPED_TRACE(file);
        const Run run = Report("league-options", file);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Json["title"].toString(), "Club - League Options Report");
        const QString text =
            QString::fromLatin1(file).endsWith(".pdf") ? PdfText(Out(file)) : HtmlText(Out(file));
        // The option's cell followed by its setting (a pattern).
        const auto has = [&](const char* option, const char* setting) {
            // The option is escaped while the setting stays a pattern, so a setting such as 4\s
            // makes sure the number ends there.
            return text.contains(
                QRegularExpression(QRegularExpression::escape(QString::fromLatin1(option)) +
                                   QStringLiteral(R"(\s+)") + QString::fromLatin1(setting)));
        };
        // The salary cap set as $123,456.78 is printed rounded to the whole dollar, 123,457.
        const std::pair<const char*, const char*> rows[] = {
            {"Option", "Setting"},
            {"League Name", "Club"},
            {"Number of Teams In League", R"(4\s)"},
            {"Use Salary Cap", "Yes"},
            {"Salary Cap", R"(123,457\s)"},
            {"Double Headers", "Yes - Lineups are the same"},
            {"Manual Score Entry", "By Fantasy Team"},
            {"Quarterbacks", R"(Min 1\s+Max 1)"},
            {"Total Reserves", R"(3\s)"},
            {"Time Limit", R"(Hours: 1\s+Minutes: 2\s+Seconds: 3)"},
            {"Draft Type", "Regular"},
            {"Extra Point Kicked", R"(4\s)"},
            {"Made FGs", "<= 39: 3, <= 110: 5"},
            {"All Offensive Players - TD Distance Pass", "<= 110: 3"},
        };
        for (const auto& [option, setting] : rows) {
            EXPECT_TRUE(has(option, setting)) << option << " / " << setting;
        }
        // Every scoring section heading must be present even where its settings are defaults.
        for (const char* section :
             {"General League Options", "Roster Options", "Lineup Requirements", "Draft Options",
              "Combine Stats", "Offensive Player Scoring", "Team Offense Scoring",
              "Defensive Player Scoring", "Defensive Team Scoring", "Special Teams Scoring",
              "Kicker Scoring"}) {
            EXPECT_TRUE(text.contains(QString::fromLatin1(section))) << section;
        }
        EXPECT_FALSE(text.contains("FtpSecr3t"));
        EXPECT_FALSE(text.contains("Pw0wnerX"));
        // No password label or value may appear at all, whether from the raw record or from team
        // 1.
        EXPECT_FALSE(text.contains("Password"));
    }
}

TEST_F(LeagueReportsBatchTest, LeagueOptionsShowTheChoicesMade) {
    ChangeOptions([](LeagueOptions& o) {
        o.DivisionCount = 2;
        o.DivisionName[0] = QStringLiteral("North");
        o.DivisionName[1] = QStringLiteral("South");
        o.StatsEntryView = 1;
        o.SameLineup = 0;
        o.StandingsSort = 1;
        o.TieBreaker = 4;
        // DuplicatePlayers 1 with DuplicateMax 3 is expected to print as allowing a player on up
        // to 3 teams.
        o.DuplicatePlayers = 1;
        o.DuplicateMax = 3;
        o.DraftType = 1;
        o.DraftMethod = 3;
        o.AuctionMaxFunds = Dollars(200);
        o.DefaultTransactionAmount = Dollars(1234);
        ScoringRules& s = o.Scoring;
        s.OffensePositionSpecific = -1;
        // Setting this method to 1 makes quarterback pass yards print its custom bonus table after
        // the regular points.
        s.BonusMethod[std::size_t(ScoringRules::BonusMethodIndex(2, 0))] = 1;
        // Each level holds a threshold (k 0) and its points (k 1), giving "<= 300: 3, <= 400: 5".
        const int16_t bonus[2][2] = {{300, 3}, {400, 5}};
        for (int level = 0; level < 2; ++level) {
            for (int k = 0; k < 2; ++k) {
                s.CustomBonusTable[std::size_t(ScoringRules::CustomBonusIndex(k, level, 2, 0))] =
                    bonus[level][k];
            }
        }
        // With this defense method the rush-allowed pair prints as "Subtract 2 point(s) for each
        // 50".
        s.DefenseMethod = 1;
        s.RushAllowedPoints = 2;
        s.RushAllowedYards = 50;
        const int16_t allowed[2][2] = {{99, 0}, {150, 1}};
        for (int level = 0; level < 2; ++level) {
            for (int k = 0; k < 2; ++k) {
                s.SpecialTeamsLevels[std::size_t(ScoringRules::SpecialTeamsIndex(k, level, 0))] =
                    allowed[level][k];
            }
        }
        // This one set entry prints as Safeties for defensive points allowed, while team points
        // scored, with none set, prints None.
        s.ExcludeReturnTds[std::size_t(ScoringRules::ExcludeReturnIndex(0, 5))] = -1;
    });
    const Run run = Report("league-options", "choices.htm");
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString text = HtmlText(Out("choices.htm"));
    // Each option's cell must be followed directly by its setting's cell, one line each in
    // HtmlText's output. The unset salary cap therefore reads No and 0.
    const std::pair<const char*, const char*> rows[] = {
        {"Use Salary Cap", "No"},
        {"Salary Cap", "0"},
        {"Divisions", "2 divisions"},
        {"Division 1:", "North"},
        {"Division 2:", "South"},
        {"Default Trans Amount", "$1,234.00"},
        {"Manual Score Entry", "By NFL Team"},
        {"Standings Primary Sort", "Total Points Only"},
        {"Double Headers", "Yes - Lineups are different"},
        {"Tiebreaker Method", "Home Field Advantage"},
        {"Duplicate Players",
         "Allow player on more than 1 team (Max # of teams that can draft player: 3)"},
        {"Draft Type", "Auction"},
        {"Draft Method", "Every round random"},
        {"Total funds available for each team:", "$200.00"},
        {"Quarterback - TD Distance Pass", "<= 110: 3"},
        {"Tight End - Fumble Lost", "0"},
        {"Rush Allowed", "Subtract 2 point(s) for each 50"},
        {"Exclude From Defensive Points Allowed", "Safeties"},
        {"Exclude From Team Points Scored", "None"},
        {"Yards Allowed", "<= 99: 0, <= 150: 1"},
    };
    for (const auto& [option, setting] : rows) {
        // Matching whole lines with their newlines keeps a setting from matching as the prefix of
        // a longer one.
        EXPECT_TRUE(text.contains(QString::fromLatin1(option) + u'\n' +
                                  QString::fromLatin1(setting) + u'\n'))
            << option << " / " << setting << "\n"
            << text.toStdString();
    }
    EXPECT_TRUE(text.contains("Quarterback - Pass Yards\nRegular Points: 0 point(s) for each 0; "
                              "Custom Bonus: <= 300: 3, <= 400: 5\n"));
    // Position-specific scoring has rows per position, none for all players.
    EXPECT_FALSE(text.contains("All Offensive Players"));
    // Only two divisions are counted, so no third division row is printed.
    EXPECT_FALSE(text.contains("Division 3:"));
}

// The header row of each report's table as its HTML gives it: each
// column's alignment, and widths in the proportions of the format (a table
// wider than the page is narrowed as a whole).
TEST_F(LeagueReportsBatchTest, ColumnsAndHeadersAsLaidDown) {
    TransactionLeague();
    struct Case {
        const char* Report;
        QStringList Args;
        QList<double> Inches;
        const char* Aligns;
        const char* Header;
    };
    // Widths are in inches, as the format gives them. The transactions row spans 7 inches, the
    // owners row 7.5 and the schedule row 7.1.
    const Case cases[] = {
        {"transactions",
         {"--from", "1", "--to", "3"},
         {.5, .5, .75, 5.25},
         "RIGHT|CENTER|RIGHT|LEFT",
         "Week|Paid|Amount|Transaction"},
        {"owners",
         {},
         {2.5, 2.5, 2.5},
         "LEFT|LEFT|LEFT",
         "Fantasy Team|Name/Address|Phone/Email/etc."},
        {"schedule",
         {},
         {2, 1.75, .4, .4, 1.75, .4, .4},
         "LEFT|LEFT|RIGHT|CENTER|LEFT|RIGHT|CENTER",
         "Week|Visitor|Pts|W/L|Home|Pts|W/L"},
        {"league-options", {}, {3, 4}, "LEFT|LEFT", "Option|Setting"},
    };
    static const QRegularExpression headerRow(QStringLiteral("<TR BGCOLOR=#E0E0E0>(.*?)</TR>"));
    // The lazy patterns take each header cell in turn, capturing its pixel width, alignment and
    // bold caption.
    static const QRegularExpression cell(
        QStringLiteral("<TD WIDTH=(\\d+) ALIGN=(\\w+)[^>]*>.*?<B>(.*?)</B>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Report);
        const Run run = Report(c.Report, "columns.htm", c.Args);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        QFile file(Out("columns.htm"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Only the first grey-backed row is matched, which is the table's header.
        const QRegularExpressionMatch row = headerRow.match(QString::fromUtf8(file.readAll()));
        ASSERT_TRUE(row.hasMatch());
        QList<int> widths;
        QStringList aligns;
        QStringList header;
        for (const QRegularExpressionMatch& m : cell.globalMatch(row.captured(1))) {
            widths << m.captured(1).toInt();
            aligns << m.captured(2);
            header << m.captured(3);
        }
        EXPECT_EQ(aligns.join(u'|').toStdString(), c.Aligns);
        EXPECT_EQ(header.join(u'|').toStdString(), c.Header);
        ASSERT_EQ(widths.size(), c.Inches.size());
        // The scale is taken from the first column, so a table narrowed as a whole still passes.
        // For example, 48 pixels for the half-inch transactions week column gives 96 per inch, and
        // the 5.25-inch description must then be 504 give or take 1.
        const double perInch = widths.first() / c.Inches.first();
        EXPECT_GT(perInch, 85.0);
        EXPECT_LE(perInch, 96.5);
        for (int i = 0; i < widths.size(); ++i) {
            EXPECT_NEAR(widths[i], c.Inches[i] * perInch, 1.0) << "column " << i;
        }
    }
}

TEST_F(LeagueReportsBatchTest, StreamRunsEachReportWithItsWayBackToTheTop) {
    TransactionLeague();
    // Saves a stream in league DATA001 holding the schedule report and the transactions report
    // with its option string after the colon.
    Run run = Batch({"stream", "save", "--league", "DATA001", "--description", "League", "--report",
                     "schedule", "--report", "transactions:Y   0"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QString out = Out("stream.htm");
    // Runs stream number 1 for week 1 into a single HTML file holding both reports.
    run = Batch({"stream", "run", "1", "--league", "DATA001", "--week", "1", "--out", out});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString raw = QString::fromUtf8(file.readAll());
    // One Back To Top link per report, so two reports give exactly two.
    EXPECT_EQ(raw.count(QStringLiteral("Back To Top")), 2) << raw.toStdString();
    const QString text = HtmlText(out);
    const qsizetype schedule = text.indexOf("Club - Schedule Report");
    const qsizetype transactions = text.indexOf("Club - Transaction Report-");
    EXPECT_GE(schedule, 0) << text.toStdString();
    // The reports appear in the order they were saved in the stream.
    EXPECT_GT(transactions, schedule);
    // Year to date through week 1: only team 1's first entry.
    EXPECT_TRUE(text.contains("Transaction Week Range: 1 - 1"));
    EXPECT_TRUE(text.contains("Picked Up: Adams; Baker"));
    EXPECT_FALSE(text.contains("Traded away first"));
}

} // namespace
} // namespace kvl
