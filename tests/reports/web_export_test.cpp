/*
 * Exercises the web roster export: one lineup form per rostered team, a link page and a Roster.sql
 * insert script. The WebExportTest fixture writes a player file whose names hold markup, quotes
 * and punctuation, and opens a fresh three-team league with only two teams rostered. It also
 * copies the page template and sets the lineup addresses, a background and bye weeks. Configure
 * resets the league options before each case, and Export queues the empty-roster question and the
 * closing message before it runs. The output is judged by outside programs: an html5lib reader, a
 * Node script that runs the page's scripts, a scratch MariaDB server for the SQL, and the kvlbatch
 * binary.
 */
#include "reports/web_export.h"

#include "season/lineup_submission.h"
#include "season/rosters_lineups.h"

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/report/html_writer.h"
#include "program/program_settings.h"
#include "support/batch_process.h"
#include "support/league_fixture.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

#include <pwd.h>
#include <unistd.h>

namespace kvl::test {
namespace {

// Empty when the file cannot be opened, so comparisons against it fail instead of throwing.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What html5lib makes of a page (tests/reports/web/read_page.py).
QJsonObject ReadPage(const QString& path) {
    // The reader gets 30 seconds. A timeout or non-zero exit is recorded as a non-fatal failure
    // and returns an empty object, so the test goes on and its field checks fail on their own.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KVL_TEST_DATA "/reports/web/read_page.py"), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "read_page.py failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Compact JSON text of an array, so an error list can be compared with "[]" and printed when it is
// not empty.
std::string Json(const QJsonValue& v) {
    return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
}

// Status is written to the slot's Lineup1 and Rollover to its Rollover1. Rollover defaults to "0"
// unless a player sets it.
struct Player {
    int Key = 0;
    QString Name;
    QString Position;
    QString Team;
    QString Status;
    QString Rollover = QStringLiteral("0");
};

// Names hold markup, an entity, both quotes, a colon, a backslash and a
// semicolon, so that escaping shows wherever they land.
const QList<Player> kTeam1 = {
    {5, QStringLiteral("<script>x,Al"), QStringLiteral("QB"), QStringLiteral("DAL"),
     QStringLiteral("S")},
    {6, QStringLiteral("A&amp;B,Joe"), QStringLiteral("RB"), QStringLiteral("NYG"),
     QStringLiteral("S")},
    {7, QStringLiteral("O\"Brien,Pat"), QStringLiteral("RB"), QStringLiteral("GB"),
     QStringLiteral("1")},
    {8, QStringLiteral("D'Amato,Al"), QStringLiteral("TE"), QStringLiteral("KC"),
     QStringLiteral(" ")},
    {9, QStringLiteral("Lee:S,Tom"), QStringLiteral("WR"), QStringLiteral("SF"),
     QStringLiteral("S")},
    {10, QStringLiteral("Back\\Slash;,Ed"), QStringLiteral("K "), QStringLiteral("MIA"),
     QStringLiteral("S"), QStringLiteral("1")},
};
// The league name holds an ampersand, both quotes and a tag. The parsed pages must give it back
// unchanged in text and in attribute values.
const QString kLeagueName = QStringLiteral("Tom & \"Jerry's\" <b>");

class WebExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Record 2 keeps opening from adding team units; 3 and 4 are the
        // defenses whose statistics tell who has played.
        QByteArray bytes = EncodePlayerHeader(12);
        bytes += EncodePlayerRecord(
            Record(2, QStringLiteral("Unit,Ari"), QStringLiteral("WR"), QStringLiteral("ARI")));
        PlayerRecord dal =
            Record(3, QStringLiteral("Dallas"), QStringLiteral("DT"), QStringLiteral("DAL"));
        // Dallas's defense has week-1 statistics and a played flag, while the Giants' holds
        // NoGamePlayed. The checks later expect the Dallas quarterback's row locked and red, and
        // the Giants back's row not.
        dal.Week(1).Stat(3) = 17;
        dal.Week(1).Played = 1;
        bytes += EncodePlayerRecord(dal);
        PlayerRecord nyg =
            Record(4, QStringLiteral("Giants"), QStringLiteral("DT"), QStringLiteral("NYG"));
        nyg.Week(1).Stat(3) = NoGamePlayed;
        bytes += EncodePlayerRecord(nyg);
        for (const Player& p : kTeam1) {
            bytes += EncodePlayerRecord(Record(p.Key, p.Name, p.Position, p.Team));
        }
        bytes += EncodePlayerRecord(
            Record(11, QStringLiteral("Plain,Bob"), QStringLiteral("QB"), QStringLiteral("DAL")));
        QFile file(ts.PathOf(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(players.OpenNFLFile());
        ASSERT_TRUE(OpenFreshLeague(ts, league));
        // The export names its files from this folder's number, 001-team01.html and so on.
        // kvlbatch is later pointed at the same DATA001.
        ts.session().CurrentLeagueFolder = QStringLiteral("DATA001");

        ASSERT_TRUE(QDir(ts.Folder()).mkpath(QStringLiteral("html")));
        // Tests remove or overwrite this template copy to make the export fail.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA "/../resources/template.htm"),
                                ts.PathOf(QStringLiteral("template.htm"))));
        ProgramSettings& s = ts.session().Settings;
        s.LineupEmail1 = QStringLiteral("lineups@example.com");
        // The second setting holds two addresses separated by a semicolon. The page's recipient
        // field lists them comma-separated after the first address, followed by the team owner's
        // address.
        s.LineupEmail2 = QStringLiteral("second@example.com;third@example.com");
        s.HtmlBackground = QStringLiteral("bg's.jpg");
        s.DeveloperMode = true;
        ByeWeeks byes;
        // With the current week at 1, Miami's bye falls this week and San Francisco's next week.
        // The instructions name both teams, and the Miami kicker is locked.
        byes.Week[std::size_t(FindNflTeam(QStringLiteral("MIA")))] = 1;
        byes.Week[std::size_t(FindNflTeam(QStringLiteral("SF")))] = 2;
        s.ByeWeek = ByeWeekSettingText(byes);

        // Team 3 gets no roster, so every export asks whether to go on without it.
        Configure({});
        Roster(1, kTeam1, QStringLiteral("owner@example.com"));
        Roster(2, {{11, {}, {}, {}, QStringLiteral("S")}}, {});
    }

    // Fixed-width fields. The id is P plus the key padded to two digits, so key 5 becomes "P05"
    // and key 10 "P10". Every week's statistics are cleared.
    static PlayerRecord Record(int key, const QString& name, const QString& position,
                               const QString& team) {
        PlayerRecord r;
        r.RecordKey = RecordKeyText(key);
        r.PlayerId = Fixed(QStringLiteral("P%1").arg(key, 2, 10, QChar(u'0')), 5);
        r.PlayerName = Fixed(name, 20);
        r.NflTeam = Fixed(team, 3);
        r.Position = Fixed(position, 2);
        for (int w = 1; w <= PlayerWeeks; ++w) {
            ClearNFLWeek(r, w);
        }
        return r;
    }

    // Each case starts from the same options because every field that any case changes is reset
    // here before the case's own change is applied. The first five lineup entries read as QB 1, RB
    // 1-2, WR 1-3, TE 0-1 and K 1 in the instructions. A link page value of -1 is what produces
    // 001-lineup.html.
    void Configure(const std::function<void(LeagueOptions&)>& change) {
        league.Options.LeagueName = kLeagueName;
        league.Options.NumberOfTeams = 3;
        league.Options.CurrentWeek = 1;
        league.Options.StartWeekOffset = 0;
        league.Options.LineupMin = {1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0};
        league.Options.LineupMax = {1, 2, 3, 1, 1, 0, 0, 0, 0, 0, 0};
        league.Options.StarterTotal = 5;
        league.Options.Reserves = 0;
        league.Options.TieBreaker = 3;
        league.Options.FlexTeWr = 0;
        league.Options.DoubleHeaders = 0;
        league.Options.RolloverOption = 0;
        league.Options.CreateLineupLinkPage = -1;
        league.Options.ExportFolder = ts.PathOf(QStringLiteral("html"));
        league.Options.ReturnLinkUrl.clear();
        if (change) {
            change(league.Options);
        }
    }

    // Player i fills slot i of the first roster week, so the slot order follows kTeam1. Team 1's
    // name holds an ampersand and quotes, while other teams are "Team N".
    void Roster(int team, const QList<Player>& list, const QString& email) {
        TeamRecord record = NewTeamRecord(team);
        record.TeamName = team == 1 ? QStringLiteral("Sharks & \"Jets\"")
                                    : QStringLiteral("Team ") + QString::number(team);
        record.SetEmail(email);
        for (int i = 0; i < list.size(); ++i) {
            RosterSlot& slot = record.Rosters[0][std::size_t(i)];
            slot.RecordKey = RecordKeyText(list[i].Key);
            slot.Lineup1 = list[i].Status;
            slot.Rollover1 = list[i].Rollover;
        }
        ASSERT_TRUE(league.PutRecord(team, record));
    }

    QString Html(const QString& name) const { return ts.PathOf(QStringLiteral("html/") + name); }

    // Runs the export answering Yes for team 3's empty roster.
    WebExportResult Export() {
        ts.prompter.Expect(QStringLiteral("Team # 3 for league ") + kLeagueName +
                               QStringLiteral(" has no players on their roster. No export will "
                                              "be created for the team.  Continue?"),
                           Answer::Yes, QStringLiteral("No Players on Roster"));
        ts.prompter.Expect(QString::fromLatin1(ExportDoneMessage), Answer::Ok,
                           QString::fromLatin1(RosterExportTitle));
        return ExportRostersCommand(league, players);
    }

    TestSession ts;
    League league{ts.session()};
    PlayerFile players{ts.session()};
};

// The first input with this name and, when a value is given, that value too. A null value matches
// any value. No match gives an empty object, so isEmpty tests for absence.
QJsonObject InputNamed(const QJsonObject& page, const QString& name, const QString& value = {}) {
    for (const QJsonValue& v : page[QStringLiteral("inputs")].toArray()) {
        const QJsonObject input = v.toObject();
        if (input[QStringLiteral("name")].toString() == name &&
            (value.isNull() || input[QStringLiteral("value")].toString() == value)) {
            return input;
        }
    }
    return {};
}

// One page form to check. Rule, Type and TotalText are the texts and input type its page is
// expected to show.
struct Variant {
    const char* Label;
    int Reserves;
    int TieBreaker;
    bool Flex;
    bool Password;
    const char* Rule;      // the status sentence of the instructions
    const char* Type;      // the status inputs' type
    const char* TotalText; // the end of the starters sentence
};

TEST_F(WebExportTest, ThePagesOfEachFormParseCleanlyAndHoldTheDataAsGiven) {
    // Two radio forms, without and with reserves, and a text form. Flex relabels the WR limit as
    // WR/TE and moves D'Amato's tag to {WR}.
    const Variant variants[] = {
        {"radio", 0, 3, false, false, "Select Starter or Benched.", "radio", "starters."},
        {"radio with reserves", 2, 1, true, true, "Select Starter, Reserve or Benched.", "radio",
         "starters and 2 reserve(s)."},
        {"text", 2, 0, true, false,
         "Enter S for starters, a number (1-2) for each reserve or leave the field blank for each "
         "player who is not a starter or reserve.",
         "text", "starters and 2 reserve(s)."},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.Label);
        Configure([&](LeagueOptions& o) {
            o.Reserves = int16_t(v.Reserves);
            o.TieBreaker = int16_t(v.TieBreaker);
            o.FlexTeWr = v.Flex ? -1 : 0;
        });
        ts.session().Settings.RequireLineupPassword = v.Password;
        // Each iteration exports again into the same folder and overwrites the same four files.
        const WebExportResult result = Export();
        ASSERT_TRUE(result.Ok);
        EXPECT_TRUE(ts.prompter.Done()) << ts.prompter.Failures().join('\n').toStdString();
        EXPECT_TRUE(ts.errors.reports.isEmpty());
        // Files are listed as team pages, then the link page, then the SQL. Team 3, with no
        // players, gets no page.
        EXPECT_EQ(result.Files, (QStringList{Html(QStringLiteral("001-team01.html")),
                                             Html(QStringLiteral("001-team02.html")),
                                             Html(QStringLiteral("001-lineup.html")),
                                             Html(QStringLiteral("Roster.sql"))}));
        EXPECT_FALSE(QFileInfo::exists(Html(QStringLiteral("001-team03.html"))));

        const QJsonObject page = ReadPage(Html(QStringLiteral("001-team01.html")));
        EXPECT_EQ(Json(page[QStringLiteral("errors")]), "[]");
        EXPECT_TRUE(page[QStringLiteral("doctype")].toBool());
        // h2 and h3 are compared as parsed text, so whatever escaping the file uses must decode
        // back to the raw names.
        EXPECT_EQ(page[QStringLiteral("h2")].toArray(),
                  QJsonArray({QStringLiteral("League: ") + kLeagueName}));
        EXPECT_EQ(
            page[QStringLiteral("h3")].toArray(),
            QJsonArray({QStringLiteral("Sharks & \"Jets\" Lineup - Week 1 ") + NflWeekLabel(1)}));
        EXPECT_EQ(page[QStringLiteral("body")].toObject()[QStringLiteral("background")],
                  QStringLiteral("bg's.jpg"));
        const QString instructions = page[QStringLiteral("paragraphs")].toArray()[0].toString();
        EXPECT_TRUE(instructions.contains(QString::fromLatin1(v.Rule)))
            << instructions.toStdString();
        EXPECT_TRUE(instructions.contains(QStringLiteral(" There must be 5 ") +
                                          QString::fromLatin1(v.TotalText)));
        EXPECT_TRUE(
            instructions.contains(v.Flex ? QStringLiteral("QB 1; RB 1-2; WR/TE 1-3; TE 0-1; K 1")
                                         : QStringLiteral("QB 1; RB 1-2; WR 1-3; TE 0-1; K 1")))
            << instructions.toStdString();
        EXPECT_TRUE(instructions.contains(
            QStringLiteral("Team(s) on a bye this week are: Miami DolphinsTeam(s) on a bye next "
                           "week are: San Francisco 49ers")))
            << instructions.toStdString();

        EXPECT_EQ(
            InputNamed(page, QStringLiteral("recipient"))[QStringLiteral("value")],
            QStringLiteral(
                "lineups@example.com,second@example.com,third@example.com,owner@example.com"));
        // The team number and a hyphen come before the name: "1-" for team 1.
        EXPECT_EQ(InputNamed(page, QStringLiteral("TeamName"))[QStringLiteral("value")],
                  QStringLiteral("1-Sharks & \"Jets\""));
        EXPECT_EQ(InputNamed(page, QStringLiteral("LeagueName"))[QStringLiteral("value")],
                  kLeagueName);
        EXPECT_EQ(InputNamed(page, QStringLiteral("thankyou"))[QStringLiteral("value")],
                  QString::fromLatin1(DefaultThankYouPage));
        EXPECT_EQ(InputNamed(page, QStringLiteral("Password"))[QStringLiteral("type")],
                  v.Password ? QJsonValue(QStringLiteral("password")) : QJsonValue());

        // The count table shows the used positions and the totals.
        const QJsonArray tables = page[QStringLiteral("tables")].toArray();
        ASSERT_EQ(tables.size(), 2);
        const QJsonArray counts = tables[0].toArray();
        QJsonArray headers{"QB", "RB", "WR", "TE", "K", "Starters"};
        if (v.Reserves > 0) {
            headers.append(QStringLiteral("Reserves"));
        }
        EXPECT_EQ(counts[0].toObject()[QStringLiteral("cells")].toArray(), headers);

        // One row per player in position order, with the data as given.
        const QJsonArray rows = tables[1].toArray();
        // Two heading rows, then one row per player. Lee (WR) comes before D'Amato (TE) because
        // the rows are in position order, not roster order.
        ASSERT_EQ(rows.size(), 2 + kTeam1.size());
        const QStringList order = {
            QStringLiteral("<script>x,Al"), QStringLiteral("A&amp;B,Joe"),
            QStringLiteral("O\"Brien,Pat"), QStringLiteral("Lee:S,Tom"),
            QStringLiteral("D'Amato,Al"),   QStringLiteral("Back\\Slash;,Ed")};
        // The expected colours: red for the Dallas quarterback, whose defense has played, and the
        // Miami kicker, on his bye. Light yellow for the San Francisco receiver, whose bye is next
        // week. Every other row has no bgcolor.
        const std::map<QString, QString> colour = {{QStringLiteral("<script>x,Al"), "#FF0000"},
                                                   {QStringLiteral("Back\\Slash;,Ed"), "#FF0000"},
                                                   {QStringLiteral("Lee:S,Tom"), "#FFFF80"}};
        for (int i = 0; i < order.size(); ++i) {
            const QJsonObject row = rows[i + 2].toObject();
            const QJsonArray cells = row[QStringLiteral("cells")].toArray();
            EXPECT_EQ(cells[0].toString(), order[i]);
            const auto c = colour.find(order[i]);
            EXPECT_EQ(row[QStringLiteral("bgcolor")].toString(),
                      c == colour.end() ? QString() : c->second)
                << order[i].toStdString();
        }
        const int dal = FindNflTeam(QStringLiteral("DAL"));
        // The opponent cell is the trimmed opponent with "@" added when the away mark is "*".
        const QString dalOpponent =
            NflOpponent(dal, 1).trimmed() + QString(NflAwayMark(dal, 1) == u"*" ? "@" : "");
        EXPECT_EQ(rows[2].toObject()[QStringLiteral("cells")].toArray()[3].toString().trimmed(),
                  dalOpponent);

        // Field names carry the key, the name (a colon as a blank) and the tag.
        const QString tight = QStringLiteral("0008D'Amato,Al") +
                              (v.Flex ? QStringLiteral("{WR}") : QStringLiteral("{TE}"));
        const QString locked = QStringLiteral("0005<script>x,Al{QB}");
        const QString colon = QStringLiteral("0009Lee S,Tom{WR}");
        const QString reserve = QStringLiteral("0007O\"Brien,Pat{RB}");
        // Text form: the locked starter shows S and is disabled, the reserve shows 1, and the
        // benched tight end has no value attribute at all.
        if (QString::fromLatin1(v.Type) == u"text") {
            EXPECT_EQ(InputNamed(page, locked)[QStringLiteral("value")], QStringLiteral("S"));
            EXPECT_TRUE(InputNamed(page, locked).contains(QStringLiteral("disabled")));
            EXPECT_EQ(InputNamed(page, reserve)[QStringLiteral("value")], QStringLiteral("1"));
            EXPECT_FALSE(InputNamed(page, tight).isEmpty());
            EXPECT_FALSE(InputNamed(page, tight).contains(QStringLiteral("value")));
            EXPECT_EQ(InputNamed(page, colon)[QStringLiteral("type")], QStringLiteral("text"));
        } else {
            // Radio form: the value that matches each status is checked. The reserve's "R" button
            // exists only when the league has reserves; without them, the reserve shows as
            // benched.
            const QJsonObject starter = InputNamed(page, locked, QStringLiteral("S"));
            EXPECT_TRUE(starter.contains(QStringLiteral("checked")));
            EXPECT_TRUE(starter.contains(QStringLiteral("disabled")));
            EXPECT_TRUE(
                InputNamed(page, tight, QStringLiteral(" ")).contains(QStringLiteral("checked")));
            EXPECT_TRUE(
                InputNamed(page, colon, QStringLiteral("S")).contains(QStringLiteral("checked")));
            const QJsonObject r = InputNamed(page, reserve, QStringLiteral("R"));
            EXPECT_EQ(r.isEmpty(), v.Reserves == 0);
            if (v.Reserves > 0) {
                EXPECT_TRUE(r.contains(QStringLiteral("checked")));
            } else {
                EXPECT_TRUE(InputNamed(page, reserve, QStringLiteral(" "))
                                .contains(QStringLiteral("checked")));
            }
        }

        // The link page links to each exported team page, with the team name as the link text.
        // Team 3 is absent.
        const QJsonObject link = ReadPage(Html(QStringLiteral("001-lineup.html")));
        EXPECT_EQ(Json(link[QStringLiteral("errors")]), "[]");
        EXPECT_TRUE(link[QStringLiteral("doctype")].toBool());
        EXPECT_EQ(link[QStringLiteral("h2")].toArray(),
                  QJsonArray({QStringLiteral("League: ") + kLeagueName}));
        EXPECT_EQ(link[QStringLiteral("links")].toArray(),
                  QJsonArray({QJsonObject{{"href", "001-team01.html"},
                                          {"text", QStringLiteral("Sharks & \"Jets\"")}},
                              QJsonObject{{"href", "001-team02.html"}, {"text", "Team 2"}}}));
    }
}

TEST_F(WebExportTest, RosterSqlIsOneStatementWithEveryValueEscaped) {
    ASSERT_TRUE(Export().Ok);
    const QString sql = QString::fromUtf8(ReadBytes(Html(QStringLiteral("Roster.sql"))));
    const QStringList lines = sql.split(QStringLiteral("\r\n"));
    // A header line, six team-1 rows, one team-2 row, then the empty piece after the final CRLF: 2
    // + 6 + 1.
    ASSERT_EQ(lines.size(), 2 + kTeam1.size() + 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("INSERT INTO `Roster` (`Team_Num_Row`, ")));
    // The kicker of Miami is on his bye: locked.
    const int mia = FindNflTeam(QStringLiteral("MIA"));
    const QString opponent =
        NflOpponent(mia, 1).trimmed() + QString(NflAwayMark(mia, 1) == u"*" ? "@" : "");
    // The row key is team then row, so "0106" is team 1, row 6. Quotes and backslashes inside
    // values are escaped with a backslash. The kicker's "K " position is written as "K". Every row
    // but the last ends with a comma.
    EXPECT_EQ(lines[6], QStringLiteral(R"(("0106","Sharks & \"Jets\"","P10","Back\\Slash;,Ed","K",)"
                                       R"("MIA",")") +
                            opponent + QStringLiteral(R"(","S","1","1"),)"));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("(\"0201\",\"Team 2\",\"P11\",\"Plain,Bob\"")));
    // The last row ends the single statement with a semicolon.
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral(");")));
    EXPECT_EQ(lines[8], QString());
}

TEST(WebExportText, EscapesOutsideText) {
    // HtmlEscape leaves the apostrophe alone unless its second argument is true, which turns it
    // into &#39;.
    EXPECT_EQ(HtmlEscape(u"<a href=\"x\">&'"),
              QStringLiteral("&lt;a href=&quot;x&quot;&gt;&amp;'"));
    EXPECT_EQ(HtmlEscape(u"it's", true), QStringLiteral("it&#39;s"));
    // Traced: backslash, quote, CR and LF get a backslash, character 0x1A becomes \Z and NUL
    // becomes \0, all inside double quotes.
    EXPECT_EQ(SqlString(QString::fromUtf16(u"a\\b\"c\r\n\x1a") + QChar(0)),
              QStringLiteral(R"("a\\b\"c\r\n\Z\0")"));
}

TEST_F(WebExportTest, ATemplateThatRunsOutFailsAndLeavesTheGoodPage) {
    // A good export is made first so that its page bytes can be compared after the failing run.
    ASSERT_TRUE(Export().Ok);
    const QByteArray good = ReadBytes(Html(QStringLiteral("001-team01.html")));
    QFile templ(ts.PathOf(QStringLiteral("template.htm")));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    // The template is replaced with one that has a form but none of the rest of the original.
    templ.write("<!DOCTYPE html>\n<html><head>\n</head>\n<form>\n</form>\n");
    templ.close();
    // ExportRosters is called without any queued prompt. It must fail with exactly one error
    // report naming ExportRosters and leave the earlier team-1 page byte for byte as it was.
    const WebExportResult result = ExportRosters(league, players);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(ts.prompter.Done()) << ts.prompter.Failures().join('\n').toStdString();
    ASSERT_EQ(ts.errors.reports.size(), 1);
    EXPECT_EQ(ts.errors.reports[0].Procedure, QStringLiteral("ExportRosters"));
    EXPECT_EQ(ReadBytes(Html(QStringLiteral("001-team01.html"))), good);
}

// A No to the team-3 question fails the export, and no link page or SQL file is written.
TEST_F(WebExportTest, NoAtTheEmptyRosterQuestionEndsWithoutTheSuccessMessage) {
    ts.prompter.Expect(QStringLiteral("Team # 3 for league ") + kLeagueName +
                           QStringLiteral(" has no players on their roster. No export will be "
                                          "created for the team.  Continue?"),
                       Answer::No);
    const WebExportResult result = ExportRostersCommand(league, players);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(ts.prompter.Done()) << ts.prompter.Failures().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Html(QStringLiteral("001-lineup.html"))));
    EXPECT_FALSE(QFileInfo::exists(Html(QStringLiteral("Roster.sql"))));
}

TEST_F(WebExportTest, TheChecksRefuseBeforeAnythingIsWritten) {
    struct Case {
        const char* Label;
        std::function<void()> Break;
        QString Text;
        QString Title;
    };
    // Each case breaks one precondition and expects its message and title. The end-of-season text
    // quotes 21 weeks, while the case sets week 99.
    const QList<Case> cases = {
        {"no template", [&] { QFile::remove(ts.PathOf(QStringLiteral("template.htm"))); },
         QString::fromLatin1(NoTemplateMessage), QString::fromLatin1(ExportRostersTitle)},
        {"season over", [&] { league.Options.CurrentWeek = 99; },
         QStringLiteral("This league (") + kLeagueName +
             QStringLiteral(") is at the end of the season (maximum weeks is 21). This function "
                            "can not be used unless the current week number is set back."),
         QStringLiteral("End Of Season")},
        {"no lineup address", [&] { ts.session().Settings.LineupEmail1.clear(); },
         QStringLiteral("Email address is not set up. Use File menu - System Options to enter the "
                        "email address where lineups are to be sent to."),
         QString::fromLatin1(ExportRostersTitle)},
        {"no export folder",
         [&] { league.Options.ExportFolder = ts.PathOf(QStringLiteral("missing")); },
         QStringLiteral("The export folder for this league (") + kLeagueName +
             QStringLiteral(") is not valid. Use League Options - FTP/Web tab to set up a valid "
                            "export folder."),
         QStringLiteral("Invalid Export Folder")},
    };
    // Options and the lineup address are restored before each case. QFile::copy puts the template
    // back only when a previous case removed it, because it will not overwrite an existing file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        Configure({});
        ts.session().Settings.LineupEmail1 = QStringLiteral("lineups@example.com");
        QFile::copy(QStringLiteral(KVL_TEST_DATA "/../resources/template.htm"),
                    ts.PathOf(QStringLiteral("template.htm")));
        c.Break();
        ts.prompter.Expect(c.Text, Answer::Ok, c.Title);
        EXPECT_FALSE(ExportRostersCommand(league, players).Ok);
        EXPECT_TRUE(ts.prompter.Done()) << ts.prompter.Failures().join('\n').toStdString();
        // Nothing has been exported earlier in this test, so an empty html folder shows that each
        // check refused before writing.
        EXPECT_TRUE(QDir(ts.PathOf(QStringLiteral("html"))).isEmpty());
    }
}

} // namespace
} // namespace kvl::test

namespace kvl::test {
namespace {

// The lines of a page, without their line ends.
QStringList PageLines(const QString& path) {
    // Splitting on LF and dropping any trailing CR gives the same lines for CRLF and LF pages.
    QStringList lines = QString::fromUtf8(ReadBytes(path)).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    return lines;
}

TEST_F(WebExportTest, DeclaredPlayersAndDoubleHeadersStandAboveTheData) {
    // Kansas City is on its bye too, so two of team 1 are declared players.
    ByeWeeks byes;
    byes.Week[std::size_t(FindNflTeam(QStringLiteral("MIA")))] = 1;
    byes.Week[std::size_t(FindNflTeam(QStringLiteral("KC")))] = 1;
    byes.Week[std::size_t(FindNflTeam(QStringLiteral("SF")))] = 2;
    ts.session().Settings.ByeWeek = ByeWeekSettingText(byes);
    TeamRecord team;
    ASSERT_TRUE(league.GetRecord(1, team));
    // Slots 3 and 5 are D'Amato and Back\Slash; in kTeam1 order. Their second-game lineup and
    // rollover values make game 2's sentence differ from game 1's.
    team.Rosters[0][3].Lineup2 = QStringLiteral("1"); // D'Amato
    team.Rosters[0][3].Rollover2 = QStringLiteral("1");
    team.Rosters[0][5].Lineup2 = QStringLiteral("S"); // Back\Slash;
    team.Rosters[0][5].Rollover2 = QStringLiteral("0");
    ASSERT_TRUE(league.PutRecord(1, team));

    const QString doubleHeader1 = QStringLiteral(
        R"(<p>Double Header Game 1 <input type="radio" checked name="Game" value="1")");
    const QString doubleHeader2 =
        QStringLiteral(R"(> Game 2 <input type="radio" name="Game" value="2"></p>)");
    // Names are turned from "Last,First" into "First Last". Game 1 uses Lineup1/Rollover1: D'Amato
    // has rollover "0", and Back\Slash; has rollover "1" with status S. Game 2 uses the values set
    // above.
    const QString game1 = QStringLiteral(
        R"(Al D'Amato not rolled over, Ed Back\Slash; rolled over as  a starter<br>)");
    const QString game2 = QStringLiteral(
        R"(Al D'Amato rolled over as  a reserve, Ed Back\Slash; not rolled over<br>)");
    const QString startOfData =
        QStringLiteral(R"(<input type="hidden" name="StartOfData" value="==============">)");
    struct Case {
        const char* Label;
        int Rollover;
        int DoubleHeaders;
        int SameLineup;
        QStringList Lines; // from the TeamName field to the StartOfData field
    };
    const QList<Case> cases = {
        {"declared, one game",
         1,
         0,
         0,
         {QStringLiteral("Declared players: ") + game1, QStringLiteral("<br>"), startOfData}},
        {"declared, double header with separate lineups",
         1,
         -1,
         0,
         {doubleHeader1, doubleHeader2, QStringLiteral("Declared players for game 1: ") + game1,
          QStringLiteral("Declared players for game 2: ") + game2, QStringLiteral("<br>"),
          startOfData}},
        {"double header with one lineup", 0, -1, -1, {startOfData}},
        {"double header with separate lineups, no declared players",
         0,
         -1,
         0,
         {doubleHeader1, doubleHeader2, startOfData}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        Configure([&](LeagueOptions& o) {
            o.RolloverOption = int16_t(c.Rollover);
            o.DoubleHeaders = int16_t(c.DoubleHeaders);
            o.SameLineup = int16_t(c.SameLineup);
            o.RegularWeeks = 13;
        });
        league.Schedule.SetMatchup(1, 1, 1, 1);
        league.Schedule.SetMatchup(1, 1, 2, 2);
        // The game-2 matchups are set only when double headers are on, and are cleared otherwise.
        league.Schedule.SetMatchup(2, 1, 1, c.DoubleHeaders != 0 ? 2 : 0);
        league.Schedule.SetMatchup(2, 1, 2, c.DoubleHeaders != 0 ? 3 : 0);
        ASSERT_TRUE(Export().Ok);
        EXPECT_TRUE(ts.prompter.Done()) << ts.prompter.Failures().join('\n').toStdString();

        const QStringList lines = PageLines(Html(QStringLiteral("001-team01.html")));
        // The TeamName line is looked up in its raw form, which shows the ampersand and quotes
        // escaped inside the attribute.
        const qsizetype teamName = lines.indexOf(
            QStringLiteral(R"(<input type="hidden" name="TeamName" value="1-Sharks &amp; )"
                           R"(&quot;Jets&quot;">)"));
        ASSERT_GE(teamName, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.mid(teamName + 1, c.Lines.size()), c.Lines);

        // A declared player on his bye is locked; without the rule he is not.
        const QJsonObject page = ReadPage(Html(QStringLiteral("001-team01.html")));
        EXPECT_EQ(Json(page[QStringLiteral("errors")]), "[]");
        // D'Amato's blank-status radio is expected disabled exactly when the rollover option is 1.
        EXPECT_EQ(InputNamed(page, QStringLiteral("0008D'Amato,Al{TE}"), QStringLiteral(" "))
                      .contains(QStringLiteral("disabled")),
                  c.Rollover == 1);
    }
}

// A throwaway MariaDB server: its own data folder and socket in a temporary
// folder, no network, run as the user running the test (root included).
class ScratchMariaDb {
public:
    ScratchMariaDb() {
        // The server and the install both run as the effective user's name, with root as the
        // fallback when no passwd entry is found.
        const passwd* pw = getpwuid(geteuid());
        user_ = pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
        const QString data = dir_.filePath(QStringLiteral("data"));
        QProcess install;
        install.setWorkingDirectory(dir_.path());
        install.setProcessChannelMode(QProcess::MergedChannels);
        // --no-defaults keeps any system option files out. The data folder lives in the temporary
        // folder, and no test database is created.
        install.start(QStringLiteral("mariadb-install-db"),
                      {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                       QStringLiteral("--user=") + user_,
                       QStringLiteral("--auth-root-authentication-method=normal"),
                       QStringLiteral("--skip-test-db")});
        // On failure, Why returns the tool's merged output and the process error, and Ready stays
        // false.
        if (!install.waitForFinished(120000) || install.exitCode() != 0) {
            why_ = QStringLiteral("mariadb-install-db: ") + QString::fromUtf8(install.readAll()) +
                   install.errorString();
            return;
        }
        server_.setWorkingDirectory(dir_.path());
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // The socket and pid file sit in the temporary folder and networking is off, so only the
        // local socket is served. The buffer pool is kept small.
        server_.start(QStringLiteral("/usr/sbin/mariadbd"),
                      {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                       QStringLiteral("--socket=") + Socket(), QStringLiteral("--skip-networking"),
                       QStringLiteral("--user=") + user_,
                       QStringLiteral("--pid-file=") + dir_.filePath(QStringLiteral("db.pid")),
                       QStringLiteral("--innodb-buffer-pool-size=16M")});
        // The server is polled up to 300 times, every 200 ms, for about 60 seconds. Polling stops
        // early if the server has exited, and the server counts as ready once SELECT 1 succeeds.
        for (int i = 0; i < 300; ++i) {
            if (server_.state() == QProcess::NotRunning) {
                break;
            }
            if (Client({QStringLiteral("-e"), QStringLiteral("SELECT 1")}).has_value()) {
                ready_ = true;
                return;
            }
            QThread::msleep(200);
        }
        why_ = QStringLiteral("mariadbd did not start: ") + QString::fromUtf8(server_.readAll());
    }
    // The destructor sends a terminate request and waits 30 seconds, then kills the server. dir_
    // is declared first, so it is destroyed last, after the server has stopped.
    ~ScratchMariaDb() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate(); // a clean shutdown
            if (!server_.waitForFinished(30000)) {
                server_.kill();
                server_.waitForFinished(5000);
            }
        }
    }
    bool Ready() const { return ready_; }
    QString Why() const { return why_; }
    QString Socket() const { return dir_.filePath(QStringLiteral("db.sock")); }

    // Runs the command-line client on the server; its output, or empty when
    // it failed.
    std::optional<QByteArray> Client(const QStringList& args, const QByteArray& input = {}) {
        QProcess client;
        client.setWorkingDirectory(dir_.path());
        client.start(QStringLiteral("mariadb"),
                     QStringList{QStringLiteral("--no-defaults"),
                                 QStringLiteral("--socket=") + Socket(), QStringLiteral("-uroot"),
                                 QStringLiteral("--batch"), QStringLiteral("--raw"),
                                 QStringLiteral("--skip-column-names"),
                                 QStringLiteral("--default-character-set=utf8mb4")} +
                         args);
        client.write(input);
        client.closeWriteChannel();
        // A timeout or non-zero exit keeps standard error for LastError and returns nullopt.
        if (!client.waitForFinished(60000) || client.exitCode() != 0) {
            lastError_ = QString::fromUtf8(client.readAllStandardError());
            return std::nullopt;
        }
        return client.readAllStandardOutput();
    }
    QString LastError() const { return lastError_; }

private:
    QTemporaryDir dir_;
    QString user_;
    QProcess server_;
    bool ready_ = false;
    QString why_;
    QString lastError_;
};

TEST_F(WebExportTest, RosterSqlLoadsIntoMariaDbAndReadsBackAsGiven) {
    ASSERT_TRUE(Export().Ok);
    ScratchMariaDb db;
    ASSERT_TRUE(db.Ready()) << db.Why().toStdString();
    // The column names match the ones the INSERT statement lists. utf8mb4 keeps every character of
    // the names.
    const QByteArray schema =
        "CREATE DATABASE kvl CHARACTER SET utf8mb4; USE kvl; CREATE TABLE `Roster` ("
        "`Team_Num_Row` VARCHAR(4), `Team_Name` VARCHAR(60), `Player_ID` VARCHAR(10), "
        "`Player_Name` VARCHAR(60), `Position` VARCHAR(2), `NFL_Team` VARCHAR(3), "
        "`NFL_Opponent` VARCHAR(4), `Game_Status` VARCHAR(2), `Lock_Status` VARCHAR(1), "
        "`LS` VARCHAR(1));";
    ASSERT_TRUE(db.Client({}, schema).has_value()) << db.LastError().toStdString();
    // Roster.sql is fed to the client as standard input against the kvl database.
    ASSERT_TRUE(db.Client({QStringLiteral("kvl")}, ReadBytes(Html(QStringLiteral("Roster.sql"))))
                    .has_value())
        << db.LastError().toStdString();
    const std::optional<QByteArray> rows =
        db.Client({QStringLiteral("kvl"), QStringLiteral("-e"),
                   QStringLiteral("SELECT `Team_Num_Row`, `Team_Name`, `Player_ID`, `Player_Name`, "
                                  "`Position`, `Game_Status`, `Lock_Status` FROM `Roster` ORDER BY "
                                  "`Team_Num_Row`")});
    // Rows are ordered by Team_Num_Row, so they come back in roster order. Raw output returns
    // quotes, backslashes and markup exactly as they were stored.
    ASSERT_TRUE(rows.has_value()) << db.LastError().toStdString();
    const QString team1 = QStringLiteral("Sharks & \"Jets\"");
    const QStringList expected = {
        QStringList{"0101", team1, "P05", "<script>x,Al", "QB", "S", "1"}.join(u'\t'),
        QStringList{"0102", team1, "P06", "A&amp;B,Joe", "RB", "S", "0"}.join(u'\t'),
        QStringList{"0103", team1, "P07", "O\"Brien,Pat", "RB", "1", "0"}.join(u'\t'),
        QStringList{"0104", team1, "P09", "Lee:S,Tom", "WR", "S", "2"}.join(u'\t'),
        QStringList{"0105", team1, "P08", "D'Amato,Al", "TE", "", "0"}.join(u'\t'),
        QStringList{"0106", team1, "P10", "Back\\Slash;,Ed", "K", "S", "1"}.join(u'\t'),
        QStringList{"0201", "Team 2", "P11", "Plain,Bob", "QB", "S", "1"}.join(u'\t'),
    };
    EXPECT_EQ(QString::fromUtf8(*rows).split(u'\n', Qt::SkipEmptyParts).join(u'\n').toStdString(),
              expected.join(u'\n').toStdString());
}

TEST_F(WebExportTest, KvlbatchExportsTheLeagueAndSaysWhatItWrote) {
    // The options are written and the team and player files closed before the separate kvlbatch
    // process opens the same data.
    ASSERT_TRUE(league.WriteLeagueOptions());
    // kvlbatch works only on data of the current season.
    ts.session().Settings.SeasonYear = QString::fromLatin1(kCurrentSeasonYear);
    ASSERT_TRUE(WriteIni(ts.session()));
    league.CloseTeamFile();
    players.Close();
    QTemporaryDir home;
    const QStringList args{QStringLiteral("export-web"), QStringLiteral("--league"),
                           QStringLiteral("DATA001")};

    // With --no, the batch process answers No to the team-3 question: it exits with 1 and never
    // prints the success message.
    const BatchRun refused = RunKvlbatch(QStringLiteral(KVLBATCH_PATH), ts.Folder(), home.path(),
                                         QStringList{QStringLiteral("--no")} + args);
    EXPECT_EQ(refused.Exit, 1) << refused.Err.toStdString();
    EXPECT_FALSE(refused.Err.contains(QString::fromLatin1(ExportDoneMessage)));

    // With --yes, the run succeeds, prints the message on standard error and reports the four
    // files it wrote in its JSON output.
    const BatchRun run = RunKvlbatch(QStringLiteral(KVLBATCH_PATH), ts.Folder(), home.path(),
                                     QStringList{QStringLiteral("--yes")} + args);
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Roster Export: Export of web pages successfull.")))
        << run.Err.toStdString();
    EXPECT_EQ(run.Json.toObject()[QStringLiteral("files")].toArray(),
              QJsonArray::fromStringList(
                  {Html(QStringLiteral("001-team01.html")), Html(QStringLiteral("001-team02.html")),
                   Html(QStringLiteral("001-lineup.html")), Html(QStringLiteral("Roster.sql"))}));
    const QJsonObject page = ReadPage(Html(QStringLiteral("001-team01.html")));
    EXPECT_EQ(Json(page[QStringLiteral("errors")]), "[]");
    EXPECT_EQ(InputNamed(page, QStringLiteral("TeamName"))[QStringLiteral("value")],
              QStringLiteral("1-Sharks & \"Jets\""));
}

} // namespace
} // namespace kvl::test

namespace kvl::test {
namespace {

// What the page's scripts do in a browser engine (tests/reports/web/run_page.js).
QJsonObject RunPage(const QString& path, const QStringList& args = {}) {
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Node finds its modules in the system's shared folder. The extra arguments are the page's
    // answers and field=value entries, and the script gets 60 seconds.
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral("/usr/share/nodejs"));
    node.setProcessEnvironment(env);
    node.start(QStringLiteral("/usr/bin/node"),
               QStringList{QStringLiteral(KVL_TEST_DATA "/reports/web/run_page.js"), path} + args);
    if (!node.waitForFinished(60000) || node.exitCode() != 0) {
        ADD_FAILURE() << "run_page.js failed: " << node.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(node.readAllStandardOutput()).object();
}

// The mail handler's text of a posted form: one "Field: value" line each.
QString MailText(const QJsonArray& posted) {
    QString text;
    for (const QJsonValue& v : posted) {
        const QJsonArray pair = v.toArray();
        // Each line ends with CRLF.
        text +=
            pair[0].toString() + QStringLiteral(": ") + pair[1].toString() + QStringLiteral("\r\n");
    }
    return text;
}

// Runs each lineup form through submission and import: a refused submit first, then a submitted
// one, and checks that the import gives back the lineup the page was built from.
TEST_F(WebExportTest, APostedPageGoesBackThroughTheImportAsTheSameLineup) {
    struct Case {
        const char* Label;
        int Reserves;
        int TieBreaker;
    };
    const Case cases[] = {{"radio", 0, 3}, {"radio with reserves", 2, 1}, {"text", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        Configure([&](LeagueOptions& o) {
            o.Reserves = int16_t(c.Reserves);
            o.TieBreaker = int16_t(c.TieBreaker);
            o.FlexTeWr = -1;
        });
        ASSERT_TRUE(Export().Ok);
        const QString path = Html(QStringLiteral("001-team01.html"));

        // Four starters of five: the page asks, and a No keeps the form.
        const QJsonObject refused = RunPage(path, {QStringLiteral("no")});
        EXPECT_EQ(refused[QStringLiteral("confirms")].toArray(),
                  QJsonArray({QStringLiteral(
                      "Lineup is not valid!! \n\n Do you still wish to submit this lineup?")}));
        EXPECT_FALSE(refused[QStringLiteral("submitted")].toBool());
        const QJsonObject counts = refused[QStringLiteral("counts")].toObject();
        EXPECT_EQ(counts[QStringLiteral("tdstarters")].toArray(),
                  QJsonArray({QStringLiteral("4"), QStringLiteral("red")}));
        EXPECT_EQ(counts[QStringLiteral("tdqb")].toArray(),
                  QJsonArray({QStringLiteral("1"), QStringLiteral("green")}));
        EXPECT_EQ(counts[QStringLiteral("tdwr")].toArray(),
                  QJsonArray({QStringLiteral("1"), QStringLiteral("green")}));
        if (c.Reserves > 0) {
            EXPECT_EQ(counts[QStringLiteral("tdreserves")].toArray(),
                      QJsonArray({QStringLiteral("1"), QStringLiteral("red")}));
        }

        // With a Yes, the form posts its fields. They are rebuilt as mail text for the lineup
        // parser.
        const QJsonObject sent = RunPage(path, {QStringLiteral("yes")});
        ASSERT_TRUE(sent[QStringLiteral("submitted")].toBool());
        const QString mail = MailText(sent[QStringLiteral("posted")].toArray());
        // The locked quarterback's status is posted too.
        EXPECT_TRUE(mail.contains(QStringLiteral("0005<script>x,Al{QB}: S\r\n")))
            << mail.toStdString();

        const ParsedSubmission parsed = ParseLineupSubmission(mail, 3);
        ASSERT_EQ(parsed.Error, SubmissionError::None) << mail.toStdString();
        EXPECT_EQ(parsed.Submission.TeamNumber, 1);
        TeamRecord team;
        ASSERT_TRUE(league.GetRecord(1, team));
        const WeekRoster before = team.Rosters[0];
        // A prompter with nothing queued: the import must finish without asking anything.
        ScriptedPrompter quiet;
        ASSERT_EQ(
            ImportLineup(quiet, false, league.Options, league.Schedule, 1, parsed.Submission, team),
            ImportOutcome::Done);
        // Without reserves, the form offers no reserve choice, so O'Brien's "1" comes back blank.
        // Every other status must come back as it was.
        for (int s = 0; s < kTeam1.size(); ++s) {
            const QString expected = c.Reserves == 0 && IsReserveStatus(before[s].Lineup1)
                                         ? QStringLiteral(" ")
                                         : before[s].Lineup1;
            EXPECT_EQ(team.Rosters[0][s].Lineup1.trimmed(), expected.trimmed())
                << kTeam1[s].Name.toStdString();
        }
    }
}

// Text form with two reserves: a status of 3 is out of range, and "r" is not a status. Each draws
// the alert, and the refused "3" is posted empty.
TEST_F(WebExportTest, TheTextFormRefusesAStatusOutsideItsRange) {
    Configure([](LeagueOptions& o) {
        o.Reserves = 2;
        o.TieBreaker = 0;
    });
    ASSERT_TRUE(Export().Ok);
    const QJsonObject run = RunPage(Html(QStringLiteral("001-team01.html")),
                                    {QStringLiteral("yes"), QStringLiteral("0006A&amp;B,Joe=3"),
                                     QStringLiteral("0008D'Amato,Al=r")});
    EXPECT_EQ(run[QStringLiteral("alerts")].toArray(),
              QJsonArray({QStringLiteral("Value entered is not a valid status!"),
                          QStringLiteral("Value entered is not a valid status!")}));
    const QString mail = MailText(run[QStringLiteral("posted")].toArray());
    EXPECT_TRUE(mail.contains(QStringLiteral("0006A&amp;B,Joe{RB}: \r\n"))) << mail.toStdString();
}

} // namespace
} // namespace kvl::test
