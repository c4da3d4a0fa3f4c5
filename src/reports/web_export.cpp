/*
 * Exports each team's current-week roster as a lineup form page merged into an HTML template. It
 * can also write a page of links to those forms and, in developer mode, a SQL insert file of the
 * rosters. ExportRosters validates its inputs and builds one ExportContext per run holding the
 * week, the byes, which NFL teams have played, the form kind and the instructions. For each team,
 * TeamRoster turns the roster slots into sorted WebPlayer rows, and TeamPage walks the template
 * with a TemplateReader, copying lines up to each marker, substituting values and adding scripts,
 * a count table and player rows. Any failure stops the run with Ok false, and the files already
 * written stay listed.
 */
#include "reports/web_export.h"

#include "league/league.h"
#include "league/schedule_draft.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/error_report.h"
#include "platform/file_store.h"
#include "platform/progress.h"
#include "platform/prompter.h"
#include "platform/report/html_writer.h"
#include "season/rosters_lineups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <optional>

namespace kvl {
namespace {

constexpr const char* kQuote = "\"";
// Module name passed to ErrMsg for every error of this export.
constexpr const char* kModule = "KVL";

// Lowercase names of the positions in index order, as the page's script
// calls its counts and cells.
constexpr std::array<const char*, LineupPositions> kJsNames = {"qb", "rb", "wr", "te", "k", "dt",
                                                               "to", "st", "dl", "lb", "db"};
// The order of the limits script: QB, RB, WR, K, TE, then the rest.
constexpr std::array<int, LineupPositions> kLimitOrder = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10};

// Wraps text in double quotes without escaping it; any escaping is done before the call.
QString Q(const QString& text) {
    return QString::fromLatin1(kQuote) + text + QString::fromLatin1(kQuote);
}

// PositionCodes holds two characters per position, so index 4 takes the characters at 8 and 9.
// Display callers trim the result.
QString PositionCode(int index) {
    return QString::fromLatin1(PositionCodes).mid(2 * index, 2);
}

// "{QB}", with a tight end counted as WR under the flex rule.
QString PositionTag(const QString& position, bool flex) {
    // The code is padded or cut to exactly two characters, so a one-letter position gives a tag
    // like "{K }". getlineuptotals compares against "K " with the space, and under flex a TE adds
    // to the wr count.
    QString code = position.leftJustified(2, u' ').left(2);
    if (flex && code == u"TE") {
        code = QStringLiteral("WR");
    }
    return u'{' + code + u'}';
}

// A player's name inside a form field name: the lineup import reads the
// status after the first ":", so a colon in the name must not stand there.
QString FieldName(const QString& name) {
    QString n = name;
    n.replace(u':', u' ');
    return n;
}

// One roster slot's player as the page shows it: record fields, the slot's game 1 and game 2
// lineup and rollover statuses, and flags computed for the export week. ByeNow or Played paint the
// row red, and ByeNext paints it yellow.
struct WebPlayer {
    int Slot = 0;
    QString Key;
    QString Id;
    QString Name;
    QString NflTeam; // as stored, three characters
    QString Position;
    bool InjuredReserve = false;
    QString Lineup1;
    QString Lineup2;
    QString Rollover1;
    QString Rollover2;
    bool ByeNow = false;
    bool ByeNext = false;
    bool Played = false;
    QString Opponent;
};

// Values shared by every team of one run, computed once in ExportRosters. Lg, Players and Opt are
// references, so the context must not outlive the league and player file it was built from. Played
// is indexed by NFL team index.
struct ExportContext {
    League& Lg;
    PlayerFile& Players;
    const LeagueOptions& Opt;
    QString LeagueName;
    QString Prefix; // "001"
    QString Folder;
    int Week = 0;
    int NflWeek = 0;
    bool Flex = false;
    ByeWeeks Byes;
    std::array<bool, NflTeamEntries> Played{};
    QString Instructions;
    enum class Form { Radio, RadioWithReserves, Text } FormKind = Form::Radio;
    bool DoubleHeaderSeparate = false;
    bool Declared = false;
};

// Decides from the first readable DT entry among the team's players. NoGamePlayed in its stat 3
// means not played; otherwise any nonzero stat 1 to 10, played flag or misc value, or any
// non-blank scoring text means played. A team with no readable DT entry counts as not played.
bool TeamHasPlayed(PlayerFile& players, int teamIndex, int nflWeek) {
    const QString code = NflTeamCode(teamIndex);
    for (int entry = players.FindEntry(ColumnNflTeam, code); entry >= 0;
         entry = players.FindEntry(ColumnNflTeam, code, entry + 1)) {
        const PlayerIndexEntry& e = players.PlayerIndex()[std::size_t(entry)];
        if (e.Position != u"DT") {
            continue;
        }
        const std::optional<PlayerRecord> record = players.ReadRecordAt(e.RecordNumber);
        if (!record) {
            continue;
        }
        const WeekStats& s = record->Week(nflWeek);
        if (s.Stat(3) == NoGamePlayed) {
            return false;
        }
        bool any = s.Played != 0 || s.Misc != 0 || !s.ScoringPlays.trimmed().isEmpty();
        for (int n = 1; n <= 10 && !any; ++n) {
            any = s.Stat(n) != 0;
        }
        return any;
    }
    return false;
}

// HTML-escaped names of the NFL teams on a bye in that league week, joined by ", "; empty when
// there are none.
QString ByeTeamNames(const ByeWeeks& byes, int leagueWeek, int offset) {
    QStringList names;
    for (int t = 0; t < NflTeamCount; ++t) {
        if (IsPlayerOnByeWeek(byes, NflTeamCode(t), leagueWeek, offset)) {
            names << HtmlEscape(NflTeamName(t));
        }
    }
    return names.join(QStringLiteral(", "));
}

// Builds fixed text, then how to enter a status for the form kind, the required starter and
// reserve counts, the limits of each used position, and the bye teams. A limit shows one number
// when min equals max and a range otherwise, e.g. min 2 and max 3 give "2-3" after the code; under
// flex the WR entry is labelled WR/TE. The bye lines appear only when either week has a bye, and
// then both lines appear.
QString BuildInstructions(const ExportContext& c) {
    const LeagueOptions& o = c.Opt;
    QString text = QStringLiteral(
        "Note that this page is a static web page, meaning that even though you make changes "
        "to your lineup, the next time you visit this page those changes may not show up. "
        "This page only gets updated when the commissioner uploads a new lineup form.<br><br>"
        "If a player shows up in red, it means that he is on his bye week or that "
        "his team has already played this week and can't be changed. Yellow means "
        "that the player will be on a bye next week.<br><br>");
    switch (c.FormKind) {
    case ExportContext::Form::Radio:
        text += QStringLiteral("Select Starter or Benched.");
        break;
    case ExportContext::Form::RadioWithReserves:
        text += QStringLiteral("Select Starter, Reserve or Benched.");
        break;
    case ExportContext::Form::Text:
        text += QStringLiteral("Enter S for starters") + QStringLiteral(", a number (1-") +
                QString::number(o.Reserves) + QStringLiteral(") for each reserve") +
                QStringLiteral(" or leave the field blank for each player who is not a "
                               "starter or reserve.");
        break;
    }
    text += QStringLiteral(" There must be ") + QString::number(o.StarterTotal) +
            QStringLiteral(" starters");
    text += o.Reserves <= 0 ? QStringLiteral(".")
                            : QStringLiteral(" and ") + QString::number(o.Reserves) +
                                  QStringLiteral(" reserve(s).");
    text += QStringLiteral("<br><br>Starters By Position<br>");
    QStringList limits;
    for (int p = 0; p < LineupPositions; ++p) {
        if (!bUsingPosition(o, p)) {
            continue;
        }
        const QString name =
            p == WrPosition && c.Flex ? QStringLiteral("WR/TE") : PositionCode(p).trimmed();
        QString limit = name + u' ' + QString::number(o.LineupMin[std::size_t(p)]);
        if (o.LineupMin[std::size_t(p)] != o.LineupMax[std::size_t(p)]) {
            limit += u'-' + QString::number(o.LineupMax[std::size_t(p)]);
        }
        limits << limit;
    }
    text += limits.join(QStringLiteral("; ")) + QStringLiteral("<br>");
    const QString now = ByeTeamNames(c.Byes, c.Week, o.StartWeekOffset);
    const QString next = ByeTeamNames(c.Byes, c.Week + 1, o.StartWeekOffset);
    if (!now.isEmpty() || !next.isEmpty()) {
        text += QStringLiteral("Team(s) on a bye this week are: ") + now + QStringLiteral("<br>");
        text += QStringLiteral("Team(s) on a bye next week are: ") + next;
    }
    return text;
}

// The head scripts: validlineup, updatelineup, getlineuptotals and, for the
// text form, validatestatus.
QStringList HeadScripts(const ExportContext& c) {
    const LeagueOptions& o = c.Opt;
    const bool reserves = o.Reserves > 0;
    QStringList s;
    s << QStringLiteral("<script>");
    // Disabled inputs are left out of a posted form; the locked players'
    // statuses must reach the lineup import all the same.
    s << QStringLiteral("function enableinputs() {")
      << QStringLiteral("  var e = document.getElementsByTagName(\"input\");")
      << QStringLiteral("  for (var i = 0; i < e.length; i++) { e[i].disabled = false; }")
      << QStringLiteral("}");
    s << QStringLiteral("function validlineup() {") << QStringLiteral("  getlineuptotals();");
    QString test =
        QStringLiteral("  var ok = (starters == ") + QString::number(o.StarterTotal) + u')';
    if (reserves) {
        test += QStringLiteral(" && (reserves == ") + QString::number(o.Reserves) + u')';
    }
    // Positions 0, 1, WR and 4 are always tested, matching the columns the count table always
    // shows; other positions are tested only when the league uses them. An invalid lineup can
    // still be posted after the confirm, and enableinputs runs just before the form is posted.
    for (int p = 0; p < LineupPositions; ++p) {
        const bool always = p == 0 || p == 1 || p == WrPosition || p == 4;
        if (!always && !bUsingPosition(o, p)) {
            continue;
        }
        const QString n = QString::fromLatin1(kJsNames[std::size_t(p)]);
        test += QStringLiteral(" && (") + n + QStringLiteral(" >= ") + n +
                QStringLiteral("Min && ") + n + QStringLiteral(" <= ") + n + QStringLiteral("Max)");
    }
    s << test + u';';
    s << QStringLiteral("  if (!ok && !confirm(\"Lineup is not valid!! \\n\\n Do you still wish to "
                        "submit this lineup?\")) { return false; }")
      << QStringLiteral("  enableinputs();") << QStringLiteral("  return true;")
      << QStringLiteral("}");

    // Writes a count into the cell with that id, red when out of range and green otherwise. A
    // missing cell is skipped, which updatelineup needs because it updates every position, even
    // those without a column.
    s << QStringLiteral("function setcount(id, n, bad) {")
      << QStringLiteral("  var cell = document.getElementById(id);")
      << QStringLiteral("  if (!cell) { return; }") << QStringLiteral("  cell.innerHTML = n;")
      << QStringLiteral("  cell.style.backgroundColor = bad ? \"red\" : \"green\";")
      << QStringLiteral("}");
    s << QStringLiteral("function updatelineup() {") << QStringLiteral("  getlineuptotals();");
    for (int p = 0; p < LineupPositions; ++p) {
        const QString n = QString::fromLatin1(kJsNames[std::size_t(p)]);
        s << QStringLiteral("  setcount(\"td") + n + QStringLiteral("\", ") + n +
                 QStringLiteral(", ") + n + QStringLiteral(" < ") + n + QStringLiteral("Min || ") +
                 n + QStringLiteral(" > ") + n + QStringLiteral("Max);");
    }
    // The tdreserves cell exists only when the league has reserves; without one, setcount skips
    // it.
    s << QStringLiteral("  setcount(\"tdreserves\", reserves, reserves != ") +
             QString::number(o.Reserves) + QStringLiteral(");")
      << QStringLiteral("  setcount(\"tdstarters\", starters, starters != ") +
             QString::number(o.StarterTotal) + QStringLiteral(");")
      << QStringLiteral("}");

    const bool text = c.FormKind == ExportContext::Form::Text;
    // Counts only inputs whose name carries a {..} tag. The text form counts the trimmed,
    // upper-cased value and skips blanks. The radio forms count only the checked button and skip
    // the Benched value, a single space. Any value other than S counts as a reserve. Starters are
    // counted by the tag between the last "{" and the final character, e.g. "...{WR}" adds to wr.
    s << QStringLiteral("function getlineuptotals() {")
      << QStringLiteral("  qb=0; rb=0; wr=0; k=0; dt=0; te=0; to=0; st=0; dl=0; lb=0; db=0;") +
             QStringLiteral(" starters=0; reserves=0;")
      << QStringLiteral("  var e = document.getElementsByTagName(\"input\");")
      << QStringLiteral("  for (var i = 0; i < e.length; i++) {")
      << QStringLiteral("    var f = e[i];");
    if (text) {
        s << QStringLiteral("    if (f.type != \"text\" || f.name.indexOf(\"{\") < 0) { continue; "
                            "}")
          << QStringLiteral("    var v = f.value.replace(/^\\s+|\\s+$/g, \"\").toUpperCase();")
          << QStringLiteral("    if (v == \"\") { continue; }");
    } else {
        s << QStringLiteral("    if (f.type != \"radio\" || !f.checked || f.name.indexOf(\"{\") < "
                            "0) { continue; }")
          << QStringLiteral("    var v = f.value;")
          << QStringLiteral("    if (v == \" \") { continue; }");
    }
    s << QStringLiteral("    if (v != \"S\") { reserves++; continue; }")
      << QStringLiteral("    starters++;")
      << QStringLiteral("    var tag = f.name.substring(f.name.lastIndexOf(\"{\") + 1, "
                        "f.name.length - 1);")
      << QStringLiteral("    if (tag == \"QB\") { qb++; } else if (tag == \"RB\") { rb++; }")
      << QStringLiteral("    else if (tag == \"WR\") { wr++; } else if (tag == \"K \") { k++; }")
      << QStringLiteral("    else if (tag == \"TE\") { te++; } else if (tag == \"DT\") { dt++; }")
      << QStringLiteral("    else if (tag == \"TO\") { to++; } else if (tag == \"ST\") { st++; }")
      << QStringLiteral("    else if (tag == \"DL\") { dl++; } else if (tag == \"LB\") { lb++; }")
      << QStringLiteral("    else if (tag == \"DB\") { db++; }") << QStringLiteral("  }")
      << QStringLiteral("}");
    if (text) {
        // Upper-cases the field and accepts S, blank, or one digit from 1 to the reserve count
        // capped at MaxReserves. For example, with 3 reserves a "4" raises an alert and clears the
        // field. The totals are refreshed in every case.
        s << QStringLiteral("function validatestatus(x) {")
          << QStringLiteral("  var f = document.getElementById(x);")
          << QStringLiteral("  var v = f.value.toUpperCase();") << QStringLiteral("  f.value = v;")
          << QStringLiteral("  if (v != \"S\" && v != \"\" && !(v.length == 1 && v >= \"1\" && v "
                            "<= \"") +
                 QString::number(std::min<int>(o.Reserves, MaxReserves)) + QStringLiteral("\")) {")
          << QStringLiteral("    alert(\"Value entered is not a valid status!\");")
          << QStringLiteral("    f.value = \"\";") << QStringLiteral("    f.focus();")
          << QStringLiteral("  }") << QStringLiteral("  updatelineup();") << QStringLiteral("}");
    }
    s << QStringLiteral("</script>");
    return s;
}

// The body runs updatelineup on load, so the count cells show the totals of the initial statuses.
// A background image is added only when one is set.
QString BodyTag(const QString& background) {
    QString tag = QStringLiteral("<body bgcolor=EAEAEA ");
    if (!background.isEmpty()) {
        tag += QStringLiteral(" background=") + Q(HtmlEscape(background, true)) +
               QStringLiteral(" bgproperties=fixed");
    }
    return tag + QStringLiteral(" onload=") + Q(QStringLiteral("updatelineup()")) + u'>';
}

// Declares Min and Max globals for every position in kLimitOrder order, so the head scripts'
// comparisons always find both variables, even for positions the league does not use. They are
// read only by updatelineup on load and by later form events.
QStringList LimitsScript(const LeagueOptions& o) {
    QStringList s{QStringLiteral("<script>")};
    for (int p : kLimitOrder) {
        const QString n = QString::fromLatin1(kJsNames[std::size_t(p)]);
        s << QStringLiteral("var ") + n + QStringLiteral("Min=") +
                 QString::number(o.LineupMin[std::size_t(p)]) + QStringLiteral("; ") + n +
                 QStringLiteral("Max=") + QString::number(o.LineupMax[std::size_t(p)]) + u';';
    }
    s << QStringLiteral("var starters=0; reserves=0;") << QStringLiteral("</script>");
    return s;
}

// Only the value is escaped; every name passed here is a fixed string.
QString Hidden(const QString& name, const QString& value) {
    return QStringLiteral("<input type=") + Q(QStringLiteral("hidden")) + QStringLiteral(" name=") +
           Q(name) + QStringLiteral(" value=") + Q(HtmlEscape(value, true)) + u'>';
}

// For each game, lists the players on a bye this week. A rollover of "1" reports the status as
// starter, reserve or benched; anything else reports not rolled over. Each entry ends in ", ",
// which is cut from the last. With a separate double header each of the two games gets its own
// heading. A game with no bye players adds nothing, and the trailing blank line is added only when
// some line was made.
QStringList DeclaredLines(const ExportContext& c, const QList<WebPlayer>& roster) {
    QStringList lines;
    const int games = c.DoubleHeaderSeparate ? 2 : 1;
    for (int game = 1; game <= games; ++game) {
        QString line;
        for (const WebPlayer& p : roster) {
            if (!p.ByeNow) {
                continue;
            }
            const QString& rollover = game == 1 ? p.Rollover1 : p.Rollover2;
            const QString& status = game == 1 ? p.Lineup1 : p.Lineup2;
            line += HtmlEscape(SwapLastFirstNames(p.Name));
            if (rollover.trimmed() != u"1") {
                line += QStringLiteral(" not rolled over, ");
            } else {
                line += QStringLiteral(" rolled over as ");
                line += IsStarterStatus(status)   ? QStringLiteral(" a starter, ")
                        : IsReserveStatus(status) ? QStringLiteral(" a reserve, ")
                                                  : QStringLiteral(" benched, ");
            }
        }
        if (line.isEmpty()) {
            continue;
        }
        line.chop(2);
        QString head = QStringLiteral("Declared players");
        if (c.DoubleHeaderSeparate) {
            head += game == 1 ? QStringLiteral(" for game 1") : QStringLiteral(" for game 2");
        }
        lines << head + QStringLiteral(": ") + line + QStringLiteral("<br>");
    }
    if (!lines.isEmpty()) {
        lines << QStringLiteral("<br>");
    }
    return lines;
}

// Positions 0, 1, 2 and 4 always get a column, while TePosition and positions from 5 up get one
// only when used. Then come Starters and, with reserves, Reserves. Each cell's id is "td" plus the
// script name, which is how setcount finds it; cells read 0 until updatelineup runs on load.
QStringList CountTable(const ExportContext& c) {
    const LeagueOptions& o = c.Opt;
    QList<int> shown{0, 1, 2};
    if (bUsingPosition(o, TePosition)) {
        shown << TePosition;
    }
    shown << 4;
    for (int p = 5; p < LineupPositions; ++p) {
        if (bUsingPosition(o, p)) {
            shown << p;
        }
    }
    QString header = QStringLiteral("<tr bgcolor=#FFFF80>");
    QString cells = QStringLiteral("<tr style=") +
                    Q(QStringLiteral("font-weight: bolder; color: white")) + u'>';
    for (int p : shown) {
        header += QStringLiteral("<th>") + PositionCode(p).trimmed() + QStringLiteral("</th>");
        cells += QStringLiteral("<td width=50 align=center id=") +
                 Q(QStringLiteral("td") + QString::fromLatin1(kJsNames[std::size_t(p)])) +
                 QStringLiteral(">0</td>");
    }
    header += QStringLiteral("<th>Starters</th>");
    cells += QStringLiteral("<td align=center id=") + Q(QStringLiteral("tdstarters")) +
             QStringLiteral(">0</td>");
    if (o.Reserves > 0) {
        header += QStringLiteral("<th>Reserves</th>");
        cells += QStringLiteral("<td align=center id=") + Q(QStringLiteral("tdreserves")) +
                 QStringLiteral(">0</td>");
    }
    return {QStringLiteral("<table border=") + Q(QStringLiteral("2")) + QStringLiteral(" align=") +
                Q(QStringLiteral("center")) + u'>',
            header + QStringLiteral("</tr>"),
            cells,
            QStringLiteral("</tr>"),
            QStringLiteral("</table>"),
            QStringLiteral("<br>")};
}

// All of a player's buttons share one name, so only one can be checked. The value is the status
// posted: S, R, or a space for benched. Disabled buttons are re-enabled by enableinputs before the
// form is posted.
QString RadioButton(const QString& name, const QString& value, bool checked, bool locked,
                    const QString& caption) {
    QString input = QStringLiteral("<input type=radio ") + QStringLiteral(" name=") +
                    Q(HtmlEscape(name, true)) + QStringLiteral(" value=") + Q(value) +
                    QStringLiteral(" onclick=") + Q(QStringLiteral("updatelineup()"));
    if (checked) {
        input += QStringLiteral(" checked");
    }
    if (locked) {
        input += QStringLiteral(" disabled");
    }
    return input + u'>' + caption;
}

// The field name is the record key, then the name with colons replaced, then the position tag;
// getlineuptotals relies on that trailing tag. Inputs are locked when the team has played, or,
// under declared rollover, when the player is on a bye. Only game 1's status sets the initial
// choice.
QStringList PlayerRow(const ExportContext& c, const WebPlayer& p) {
    QStringList row;
    if (p.ByeNow || p.Played) {
        row << QStringLiteral("<tr  bgcolor=#FF0000>");
    } else if (p.ByeNext) {
        row << QStringLiteral("<tr  bgcolor=#FFFF80>");
    } else {
        row << QStringLiteral("<tr>");
    }
    const QString narrow = QStringLiteral("<td width=") + Q(QStringLiteral("5%")) + u'>';
    row << QStringLiteral("<td width=") + Q(QStringLiteral("25%")) + u'>' + HtmlEscape(p.Name) +
               QStringLiteral("</td>");
    row << narrow + HtmlEscape(p.NflTeam) + QStringLiteral("</td>");
    row << narrow + HtmlEscape(p.Position) + QStringLiteral("</td>");
    row << narrow + HtmlEscape(p.Opponent) + QStringLiteral("</td>");
    const bool locked = p.Played || (c.Declared && p.ByeNow);
    const QString name = p.Key + FieldName(p.Name) + PositionTag(p.Position, c.Flex);
    // When the status is neither starter nor reserve, the radio forms check Benched.
    const bool starter = IsStarterStatus(p.Lineup1);
    const bool reserve = IsReserveStatus(p.Lineup1);
    switch (c.FormKind) {
    case ExportContext::Form::Radio:
        row << QStringLiteral("<td width=") + Q(QStringLiteral("20%")) + u'>' +
                   RadioButton(name, QStringLiteral("S"), starter, locked,
                               QStringLiteral("Starter ")) +
                   RadioButton(name, QStringLiteral(" "), !starter, locked,
                               QStringLiteral("Benched ")) +
                   QStringLiteral("</td>");
        break;
    case ExportContext::Form::RadioWithReserves:
        row << QStringLiteral("<td width=") + Q(QStringLiteral("30%")) + u'>'
            << RadioButton(name, QStringLiteral("S"), starter, locked, QStringLiteral("Starter "))
            << RadioButton(name, QStringLiteral("R"), reserve, locked, QStringLiteral("Reserve "))
            << RadioButton(name, QStringLiteral(" "), !starter && !reserve, locked,
                           QStringLiteral("Benched "))
            << QStringLiteral("</td>");
        break;
    case ExportContext::Form::Text: {
        // The id leaves out the tag and is what validatestatus receives as this.id.
        const QString id = p.Key + FieldName(p.Name);
        // An injured player is neither starter nor reserve; the import keeps
        // his status when the field comes back blank.
        const QString status = starter || reserve ? p.Lineup1.trimmed() : QString();
        QString input = QStringLiteral("<td width=") + Q(QStringLiteral("2%")) +
                        QStringLiteral("><input type=") + Q(QStringLiteral("text")) +
                        QStringLiteral(" size=") + Q(QStringLiteral("2")) +
                        QStringLiteral(" maxlength=") + Q(QStringLiteral("1")) +
                        QStringLiteral(" name=") + Q(HtmlEscape(name, true)) +
                        QStringLiteral(" id=") + Q(HtmlEscape(id, true));
        if (!status.isEmpty()) {
            input += QStringLiteral(" value=") + Q(HtmlEscape(status, true));
        }
        input += QStringLiteral(" onblur=") + Q(QStringLiteral("validatestatus(this.id)"));
        if (locked) {
            input += QStringLiteral(" disabled");
        }
        row << input + QStringLiteral("></td>");
        break;
    }
    }
    row << QStringLiteral("</tr>");
    return row;
}

// Reads template lines into the page until one contains `marker`, which is
// returned (not copied); empty when the template ran out first.
class TemplateReader {
public:
    // Holds a reference, so the line list must outlive the reader; next_ is the first line not yet
    // consumed.
    explicit TemplateReader(const QStringList& lines) : lines_(lines) {}

    // The marker line is consumed as well, so the next call starts after it. With skipWarning,
    // lines containing the do-not-alter warning are dropped, and TeamPage sets it only for the
    // head. Running out consumes every remaining line.
    std::optional<QString> CopyUntil(const QString& marker, QStringList& out, bool skipWarning) {
        while (next_ < lines_.size()) {
            const QString& line = lines_[next_++];
            if (line.contains(marker)) {
                return line;
            }
            if (!(skipWarning && line.contains(QStringLiteral("!Warning - do not alter")))) {
                out << line;
            }
        }
        return std::nullopt;
    }
    // Takes exactly one line, for template lines that must directly follow a marker.
    std::optional<QString> Next() {
        if (next_ >= lines_.size()) {
            return std::nullopt;
        }
        return lines_[next_++];
    }
    void CopyRest(QStringList& out) {
        while (next_ < lines_.size()) {
            out << lines_[next_++];
        }
    }

private:
    const QStringList& lines_;
    qsizetype next_ = 0;
};

// Values of one team that TeamPage substitutes into the template.
struct TeamPageInput {
    int Team = 0;
    QString TeamName;
    QString Recipients;
    QString Subject;
    QList<WebPlayer> Roster;
};

// The team page; empty when the template ran out of lines.
std::optional<QStringList> TeamPage(const ExportContext& c, const QStringList& templ,
                                    const TeamPageInput& t, const ProgramSettings& settings) {
    // The template must give, in order: a head up to "</head>" (replaced by the scripts and a new
    // "</head>"), a line with xemail, the next line with xsubject, lines up to xleague, one line
    // with xsubject, one with xinstructions, and one line copied just before the player rows;
    // everything left follows them. If any part is missing, nullopt is returned and nothing is
    // written for the team.
    QStringList page;
    TemplateReader reader(templ);
    if (!reader.CopyUntil(QStringLiteral("</head>"), page, true)) {
        return std::nullopt;
    }
    page << HeadScripts(c);
    page << QStringLiteral("</head>");
    page << BodyTag(settings.HtmlBackground.trimmed());
    page << LimitsScript(c.Opt);
    std::optional<QString> line = reader.CopyUntil(QStringLiteral("xemail"), page, false);
    if (!line) {
        return std::nullopt;
    }
    // Recipients and this subject are escaped as attribute values, while the league name and the
    // second subject below are escaped as text.
    page << QString(*line).replace(QStringLiteral("xemail"), HtmlEscape(t.Recipients, true));
    if (!(line = reader.Next())) {
        return std::nullopt;
    }
    page << QString(*line).replace(QStringLiteral("xsubject"), HtmlEscape(t.Subject, true));
    const QString thankYou = c.Opt.ReturnLinkUrl.trimmed();
    // Falls back to DefaultThankYouPage when the league sets no return link.
    page << Hidden(QStringLiteral("thankyou"),
                   thankYou.isEmpty() ? QString::fromLatin1(DefaultThankYouPage) : thankYou);
    if (!(line = reader.CopyUntil(QStringLiteral("xleague"), page, false))) {
        return std::nullopt;
    }
    page << QString(*line).replace(QStringLiteral("xleague"),
                                   QStringLiteral("League: ") + HtmlEscape(c.LeagueName));
    if (!(line = reader.Next())) {
        return std::nullopt;
    }
    page << QString(*line).replace(QStringLiteral("xsubject"), HtmlEscape(t.Subject));
    if (!(line = reader.Next())) {
        return std::nullopt;
    }
    page << QString(*line).replace(QStringLiteral("xinstructions"), c.Instructions);
    page << Hidden(QStringLiteral("LeagueName"), c.LeagueName);
    // Posted as the team number, a dash and the name, e.g. "3-Eagles".
    page << Hidden(QStringLiteral("TeamName"), QString::number(t.Team) + u'-' + t.TeamName);
    if (settings.RequireLineupPassword) {
        page << QStringLiteral("<p>Password <input type=") + Q(QStringLiteral("password")) +
                    QStringLiteral(" size=") + Q(QStringLiteral("10")) + QStringLiteral(" name=") +
                    Q(QStringLiteral("Password")) + QStringLiteral("></p>");
    }
    if (c.DoubleHeaderSeparate) {
        // The single quotes of these literals are written out as double quotes; game 1 starts
        // checked.
        page << QStringLiteral(
                    "<p>Double Header Game 1 <input type='radio' checked name='Game' value='1'")
                    .replace(u'\'', u'"')
             << QStringLiteral("> Game 2 <input type='radio' name='Game' value='2'></p>")
                    .replace(u'\'', u'"');
    }
    if (c.Declared) {
        page << DeclaredLines(c, t.Roster);
    }
    page << Hidden(QStringLiteral("StartOfData"), QStringLiteral("=============="));
    page << CountTable(c);
    if (!(line = reader.Next())) {
        return std::nullopt;
    }
    page << *line;
    page << QStringLiteral(
        "<tr><th>Player</th><th>Team</th><th>Pos</th><th>Opp.</th><th>Status</th><tr>");
    for (const WebPlayer& p : t.Roster) {
        page << PlayerRow(c, p);
    }
    reader.CopyRest(page);
    return page;
}

// The first lineup address always leads, followed by the second and the team's own address when
// they are set. Any semicolons become commas, e.g. "a;b" plus "c" gives "a,b,c".
QString Recipients(const ProgramSettings& settings, const TeamRecord& team) {
    QStringList to{settings.LineupEmail1.trimmed()};
    if (!settings.LineupEmail2.trimmed().isEmpty()) {
        to << settings.LineupEmail2.trimmed();
    }
    if (!team.Email().trimmed().isEmpty()) {
        to << team.Email().trimmed();
    }
    return to.join(u',').replace(u';', u',');
}

// Slots are numbered from 1. A slot is skipped when it is empty, when its key is not a number,
// when that number has no index entry, or when the record cannot be read.
QList<WebPlayer> TeamRoster(const ExportContext& c, const WeekRoster& roster) {
    QList<WebPlayer> list;
    for (int s = 1; s <= RosterSlots; ++s) {
        const RosterSlot& slot = roster[std::size_t(s - 1)];
        if (slot.IsEmpty()) {
            continue;
        }
        bool ok = false;
        const int number = slot.RecordKey.trimmed().toInt(&ok);
        if (!ok || c.Players.EntryOfRecord(number) < 0) {
            continue;
        }
        const std::optional<PlayerRecord> r = c.Players.ReadRecordAt(number);
        if (!r) {
            continue;
        }
        WebPlayer p;
        p.Slot = s;
        p.Key = r->RecordKey;
        p.Id = r->PlayerId.trimmed();
        p.Name = r->PlayerName.trimmed();
        p.NflTeam = r->NflTeam;
        p.Position = r->Position;
        p.InjuredReserve = r->InjuredReserve != 0;
        p.Lineup1 = slot.Lineup1;
        p.Lineup2 = slot.Lineup2;
        p.Rollover1 = slot.Rollover1;
        p.Rollover2 = slot.Rollover2;
        const int teamIndex = FindNflTeam(r->NflTeam);
        p.ByeNow = IsPlayerOnByeWeek(c.Byes, r->NflTeam, c.Week, c.Opt.StartWeekOffset);
        p.ByeNext = IsPlayerOnByeWeek(c.Byes, r->NflTeam, c.Week + 1, c.Opt.StartWeekOffset);
        p.Played = teamIndex >= 0 && teamIndex < NflTeamCount && c.Played[std::size_t(teamIndex)];
        // The opponent is three spaces from NFL week 19 on or for an unknown team. Otherwise it is
        // the opponent from the NFL tables, trimmed with "@" added when the away mark is "*".
        if (c.NflWeek >= 19 || teamIndex < 0) {
            p.Opponent = QStringLiteral("   ");
        } else {
            p.Opponent = NflOpponent(teamIndex, c.NflWeek);
            if (NflAwayMark(teamIndex, c.NflWeek) == u"*") {
                p.Opponent = p.Opponent.trimmed() + u'@';
            }
        }
        list << p;
    }
    // Sorts by position index, with unknown positions last, then by player id compared as strings;
    // stable_sort keeps slot order among full ties.
    std::stable_sort(list.begin(), list.end(), [](const WebPlayer& a, const WebPlayer& b) {
        const int pa = PositionIndex(a.Position, false);
        const int pb = PositionIndex(b.Position, false);
        const int ka = pa < 0 ? LineupPositions : pa;
        const int kb = pb < 0 ? LineupPositions : pb;
        if (ka != kb) {
            return ka < kb;
        }
        return a.Id < b.Id;
    });
    return list;
}

// The lock is 1 for a bye now, a team that has played or injured reserve, 2 for a bye next week,
// and 0 otherwise; it fills both lock columns. The row number is the team and the roster position,
// each padded to two digits, e.g. team 3 row 12 gives "0312". Every value passes through
// SqlString.
QStringList SqlRows(int team, const QString& teamName, const QList<WebPlayer>& roster) {
    QStringList rows;
    int row = 0;
    for (const WebPlayer& p : roster) {
        ++row;
        const QString lock = p.ByeNow || p.Played || p.InjuredReserve ? QStringLiteral("1")
                             : p.ByeNext                              ? QStringLiteral("2")
                                                                      : QStringLiteral("0");
        const QString number =
            QStringLiteral("%1%2").arg(team, 2, 10, QChar(u'0')).arg(row, 2, 10, QChar(u'0'));
        QStringList values{number,
                           teamName,
                           p.Id,
                           p.Name + (p.InjuredReserve ? QStringLiteral(" (IR)") : QString()),
                           p.Position.trimmed(),
                           p.NflTeam.trimmed(),
                           p.Opponent,
                           p.Lineup1,
                           lock,
                           lock};
        for (QString& v : values) {
            v = SqlString(v);
        }
        rows << u'(' + values.join(u',') + u')';
    }
    return rows;
}

// Links only the teams passed in, in that order, using the same file names ExportRosters writes,
// e.g. prefix "001" and team 7 give "001-team07.html".
QStringList LinkPage(const ExportContext& c, const QString& background,
                     const QList<std::pair<int, QString>>& teams) {
    QStringList page{QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<html>")};
    QString body = QStringLiteral("<body bgcolor=#EAEAEA");
    if (!background.isEmpty()) {
        body += QStringLiteral(" background=") + Q(HtmlEscape(background, true)) +
                QStringLiteral(" bgproperties=fixed");
    }
    page << body + u'>';
    page << QStringLiteral("<center><h2>League: ") + HtmlEscape(c.LeagueName) +
                QStringLiteral("</h2>");
    page << QStringLiteral("Click on the team name to access that team's roster.<br><br>");
    for (const auto& [team, name] : teams) {
        const QString file =
            c.Prefix + QStringLiteral("-team%1.html").arg(team, 2, 10, QChar(u'0'));
        page << QStringLiteral("<a href=") + Q(file) + QStringLiteral("><b>") + HtmlEscape(name) +
                    QStringLiteral("</b></a><br><br>");
    }
    page << QStringLiteral("</center>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}

// Joins with CRLF, ends with one, and encodes as UTF-8. The template was read with CRLF turned
// into LF, so every output line ends the same way.
QByteArray PageBytes(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

// Builds a double-quoted literal. Backslash, double quote, NUL, CR, LF and code 0x1A are written
// as backslash sequences, and every other character is copied as is; e.g. a"b becomes "a\"b".
QString SqlString(QStringView text) {
    QString out = QStringLiteral("\"");
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case 0:
            out += QStringLiteral("\\0");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case 0x1a:
            out += QStringLiteral("\\Z");
            break;
        default:
            out += ch;
        }
    }
    return out + u'"';
}

// Before anything is written, the run stops with a message and Ok false on any of these: a missing
// template, a current week of 99 (reported as end of season), no first lineup email, or an export
// folder that is blank or not a directory.
WebExportResult ExportRosters(League& league, PlayerFile& players, const Progress* progress) {
    Session& session = league.Sess();
    Prompter& prompter = session.Prompts();
    const ProgramSettings& settings = session.Settings;
    const LeagueOptions& o = league.Options;
    WebExportResult result;

    const QString templatePath = session.ProgramPath(QString::fromLatin1(WebTemplateFileName));
    if (!QFileInfo::exists(templatePath)) {
        prompter.Show(QString::fromLatin1(NoTemplateMessage),
                      QString::fromLatin1(ExportRostersTitle));
        return result;
    }
    const QString leagueName = o.LeagueName.trimmed();
    if (o.CurrentWeek == 99) {
        prompter.Show(QStringLiteral("This league (") + leagueName +
                          QStringLiteral(") is at the end of the season (maximum weeks is 21). "
                                         "This function can not be used unless the current week "
                                         "number is set back."),
                      QStringLiteral("End Of Season"));
        return result;
    }
    if (settings.LineupEmail1.trimmed().isEmpty()) {
        prompter.Show(QStringLiteral("Email address is not set up. Use File menu - System Options "
                                     "to enter the email address where lineups are to be sent "
                                     "to."),
                      QString::fromLatin1(ExportRostersTitle));
        return result;
    }
    const QString folder = o.ExportFolder.trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        prompter.Show(QStringLiteral("The export folder for this league (") + leagueName +
                          QStringLiteral(") is ") +
                          QStringLiteral("not valid. Use League Options - FTP/Web tab to set up a "
                                         "valid export ") +
                          QStringLiteral("folder."),
                      QStringLiteral("Invalid Export Folder"));
        return result;
    }

    QFile templateFile(templatePath);
    if (!templateFile.open(QIODevice::ReadOnly)) {
        ErrMsg(session.Errors(), QString::fromLatin1(kModule), ErrFileNotFound,
               templatePath + QStringLiteral(": ") + templateFile.errorString());
        return result;
    }
    // Reads the template as UTF-8, turns CRLF into LF and splits it into lines. The empty piece
    // after a final newline is dropped so it is not copied into every page.
    QString templateText = QString::fromUtf8(templateFile.readAll());
    templateText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList templ = templateText.split(u'\n');
    if (!templ.isEmpty() && templ.last().isEmpty()) {
        templ.removeLast();
    }

    ExportContext c{league, players, o};
    c.LeagueName = leagueName;
    // The last three characters of the league folder, e.g. "001", start every file name of the
    // export.
    c.Prefix = session.CurrentLeagueFolder.right(3);
    c.Folder = folder;
    // Clamping into 1..LeagueWeeks keeps Week - 1 a valid index into the team's Rosters below. The
    // bye and played flags use the NFL week derived from it.
    c.Week = std::clamp<int>(o.CurrentWeek, 1, LeagueWeeks);
    c.NflWeek = NflWeekOfLeagueWeek(c.Week, o.StartWeekOffset);
    c.Flex = o.FlexTeWr != 0;
    c.Byes = ReadByeWeekSetting(settings.ByeWeek);
    for (int t = 0; t < NflTeamCount; ++t) {
        c.Played[std::size_t(t)] = TeamHasPlayed(players, t, c.NflWeek);
    }
    // No reserves gives Starter/Benched radios. With reserves, tie breakers 1, 3 and 4 give radios
    // with a Reserve choice, and any other value gives the text form, where reserves are numbered.
    if (o.Reserves <= 0) {
        c.FormKind = ExportContext::Form::Radio;
    } else if (o.TieBreaker == 1 || o.TieBreaker == 3 || o.TieBreaker == 4) {
        c.FormKind = ExportContext::Form::RadioWithReserves;
    } else {
        c.FormKind = ExportContext::Form::Text;
    }
    // Two games are offered only when SameLineup is 0 and the week is a double header.
    // RolloverOption 1 adds the declared lines and locks the inputs of bye players.
    c.DoubleHeaderSeparate = o.SameLineup == 0 && IsWeekDoubleHeader(o, league.Schedule, c.Week);
    c.Declared = o.RolloverOption == 1;
    c.Instructions = BuildInstructions(c);

    // The team count is clamped into 0..MaxTeams. Progress is reported before each team is
    // written.
    const int teams = std::clamp<int>(o.NumberOfTeams, 0, MaxTeams);
    QStringList sqlRows;
    QList<std::pair<int, QString>> linked;
    for (int team = 1; team <= teams; ++team) {
        if (progress) {
            progress->Report(team - 1, teams, league.TeamName(team));
        }
        TeamRecord record;
        // An unreadable team record stops the run with Ok false; pages already written stay on
        // disk and listed in result.Files.
        if (!league.GetRecord(team, record)) {
            return result;
        }
        const QString teamName = record.TeamName.trimmed();
        const QList<WebPlayer> roster = TeamRoster(c, record.Rosters[std::size_t(c.Week - 1)]);
        // An empty roster writes no page and leaves the team off the link page; declining the
        // prompt stops the run.
        if (roster.isEmpty()) {
            if (!prompter.Confirm(teamName + QStringLiteral(" for league ") + leagueName +
                                      QStringLiteral(" has no players on their roster. No "
                                                     "export ") +
                                      QStringLiteral("will be created for the team.  Continue?"),
                                  QStringLiteral("No Players on Roster"))) {
                return result;
            }
            continue;
        }
        TeamPageInput input;
        input.Team = team;
        input.TeamName = teamName;
        input.Recipients = Recipients(settings, record);
        input.Subject = teamName + QStringLiteral(" Lineup - Week ") + QString::number(c.Week) +
                        u' ' + NflWeekLabel(c.NflWeek);
        input.Roster = roster;
        const std::optional<QStringList> page = TeamPage(c, templ, input, settings);
        if (!page) {
            ErrMsg(session.Errors(), QString::fromLatin1(kModule), ErrInputPastEnd,
                   QStringLiteral("template.htm ended before the page was complete"));
            return result;
        }
        const QString path =
            folder + u'/' + c.Prefix + QStringLiteral("-team%1.html").arg(team, 2, 10, QChar(u'0'));
        QString why;
        if (!SaveFileAtomically(path, PageBytes(*page), &why)) {
            ErrMsg(session.Errors(), QString::fromLatin1(kModule), ErrPathFileAccess,
                   path + QStringLiteral(": ") + why);
            return result;
        }
        result.Files << path;
        linked.append({team, teamName});
        // SQL rows are gathered only in developer mode and written once, after all teams.
        if (settings.DeveloperMode) {
            sqlRows << SqlRows(team, teamName, roster);
        }
    }

    if (o.CreateLineupLinkPage != 0) {
        const QString path = folder + u'/' + c.Prefix + QStringLiteral("-lineup.html");
        QString why;
        if (!SaveFileAtomically(
                path, PageBytes(LinkPage(c, settings.HtmlBackground.trimmed(), linked)), &why)) {
            ErrMsg(session.Errors(), QString::fromLatin1(kModule), ErrPathFileAccess,
                   path + QStringLiteral(": ") + why);
            return result;
        }
        result.Files << path;
    }
    // In developer mode the SQL file is written even when no team gave rows, and its content is
    // then empty.
    if (settings.DeveloperMode) {
        QByteArray sql;
        if (!sqlRows.isEmpty()) {
            sql = ("INSERT INTO `Roster` (`Team_Num_Row`, `Team_Name`, `Player_ID`, "
                   "`Player_Name`, `Position`, `NFL_Team`, `NFL_Opponent`, `Game_Status`, "
                   "`Lock_Status`, `LS`) VALUES\r\n" +
                   sqlRows.join(QStringLiteral(",\r\n")) + QStringLiteral(";\r\n"))
                      .toUtf8();
        }
        const QString path = folder + u'/' + QString::fromLatin1(RosterSqlFileName);
        QString why;
        if (!SaveFileAtomically(path, sql, &why)) {
            ErrMsg(session.Errors(), QString::fromLatin1(kModule), ErrPathFileAccess,
                   path + QStringLiteral(": ") + why);
            return result;
        }
        result.Files << path;
    }
    if (progress) {
        progress->Report(teams, teams);
    }
    result.Ok = true;
    return result;
}

// Shows the done message only on success; the result is returned either way.
WebExportResult ExportRostersCommand(League& league, PlayerFile& players,
                                     const Progress* progress) {
    WebExportResult result = ExportRosters(league, players, progress);
    if (result.Ok) {
        league.Sess().Prompts().Show(QString::fromLatin1(ExportDoneMessage),
                                     QString::fromLatin1(RosterExportTitle));
    }
    return result;
}

} // namespace kvl
