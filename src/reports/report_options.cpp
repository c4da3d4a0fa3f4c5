/*
 * Reads and writes the league's fixed-width report options text, where each field sits at a
 * 1-based character position. Parsing pads or cuts the text to 200 characters, uses the default
 * text when it is all blanks, and reads each field with a fallback for any character out of range.
 * Formatting writes the fields over the stored Raw text, so positions that no field owns are kept
 * as read. The file also holds the position and section name lists, the free-agent sort helper and
 * the customize screen's section-number rule.
 */
#include "reports/report_options.h"

#include "nfl/nfl_tables.h"

#include <algorithm>

namespace kvl {
namespace {

// Positions are 1-based, as in the options layout; callers pass positions within the 200
// characters.
QChar At(const QString& raw, int position) {
    return raw.at(position - 1);
}

// A one-digit choice from 0 to `highest`.
int Choice(const QString& raw, int position, int highest, int fallback) {
    // Accepts '0' up to '0'+highest. With highest 2 and fallback 2, "1" reads as 1, while "5" or a
    // blank reads as 2.
    const QChar c = At(raw, position);
    return c >= u'0' && c <= QChar(u'0' + highest) ? c.digitValue() : fallback;
}

// Only '1' and '0' count; a blank, as in an older or partly written text, gives the fallback.
bool Flag(const QString& raw, int position, bool fallback) {
    const QChar c = At(raw, position);
    return c == u'1' || c == u'0' ? c == u'1' : fallback;
}

int Number(const QString& raw, int position, int width, int low, int high, int fallback) {
    bool ok = false;
    // Reads `width` characters starting at `position`, trimmed: "   0" reads 0, "  -50" reads -50,
    // and a blank or out-of-range field gives the fallback.
    const int value = raw.mid(position - 1, width).trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

void Put(QString& raw, int position, const QString& text) {
    // Replaces exactly text.size() characters, so the 200-character length holds as long as each
    // value fits its field.
    raw.replace(position - 1, text.size(), text);
}

QString Digit(int value) {
    return QString::number(value);
}

QString Right(int value, int width) {
    return QString::number(value).rightJustified(width, u' ');
}

} // namespace

QStringList LeaderPositionNames() {
    return {QStringLiteral("Quarterbacks"),      QStringLiteral("Running Backs"),
            QStringLiteral("Wide Receivers"),    QStringLiteral("Tight Ends"),
            QStringLiteral("Kickers"),           QStringLiteral("Defenses"),
            QStringLiteral("Team Offenses"),     QStringLiteral("Special Teams"),
            QStringLiteral("Defensive Linemen"), QStringLiteral("Line Backers"),
            QStringLiteral("Defensive Backs")};
}

QStringList StandingsSectionNames() {
    return {QStringLiteral("Commissioner Notes"),  QStringLiteral("Team Standings"),
            QStringLiteral("Last Week's Results"), QStringLiteral("Next Week Schedule"),
            QStringLiteral("Declared Players"),    QStringLiteral("Bye Week Teams")};
}

QString DefaultReportOptionsText() {
    // Positions 1-19 hold the single-character choices and flags and 20-24 hold the free-agent
    // minimum "00000". Positions 25-36 hold the six section pairs, numbered 1 to 6 with no page
    // breaks. Positions 51-61 turn all leader positions off. Each position gets a 4-character
    // minimum of 0 from 62 and a 2-character maximum of 10 from 106.
    QString text(ReportOptionsLength, u' ');
    Put(text, 1, QStringLiteral("200100123111111001000000"));
    Put(text, 25, QStringLiteral("102030405060"));
    Put(text, 51, QStringLiteral("00000000000"));
    for (int i = 0; i < LeaderPositions; ++i) {
        Put(text, 62 + 4 * i, QStringLiteral("   0"));
        Put(text, 106 + 2 * i, QStringLiteral("10"));
    }
    return text;
}

ReportOptions ParseReportOptions(const QString& text) {
    QString raw = text.left(ReportOptionsLength).leftJustified(ReportOptionsLength, u' ');
    if (raw.trimmed().isEmpty()) {
        raw = DefaultReportOptionsText();
    }
    ReportOptions o;
    o.Raw = raw;
    o.WeeklyScoring = Choice(raw, 1, 2, 2);
    o.ReserveOption = Choice(raw, 2, 2, 0);
    o.TeamRosterOrder = Choice(raw, 3, 1, 0);
    o.Ytd = Choice(raw, 4, 3, 1);
    o.LineupsGroupBy = Choice(raw, 5, 1, 0);
    o.LeadersInclude = Choice(raw, 6, 2, 0);
    std::array<int, 3> sort{};
    bool seen[4] = {};
    bool sortOk = true;
    // Each of positions 7-9 must be 1-3 and different from the others: "213" is kept, while "113"
    // or "103" falls back to 1, 2, 3.
    for (int i = 0; i < 3; ++i) {
        sort[std::size_t(i)] = Choice(raw, 7 + i, 3, 0);
        const int v = sort[std::size_t(i)];
        sortOk = sortOk && v >= 1 && !seen[v];
        seen[v] = true;
    }
    // Only a whole sequence means anything: a repeated item would drop one.
    o.FreeAgentSort = sortOk ? sort : std::array<int, 3>{1, 2, 3};
    o.RosterNflOpponent = Flag(raw, 10, true);
    o.KeepWeeklyScoring = Flag(raw, 11, true);
    o.KeepRoster = Flag(raw, 12, true);
    o.KeepLineups = Flag(raw, 13, true);
    o.KeepAverages = Flag(raw, 14, true);
    o.KeepCoaching = Flag(raw, 15, true);
    o.LineupDisplay = Choice(raw, 16, 1, 0);
    o.LineupOpponent = Flag(raw, 17, false);
    o.LineupReserves = Flag(raw, 18, true);
    o.Transactions = Choice(raw, 19, 2, 0);
    o.FreeAgentMinimum = Number(raw, 20, 5, -9999, 99999, 0);
    for (int s = 0; s < StandingsSections; ++s) {
        StandingsSectionLayout& l = o.Layout[std::size_t(s)];
        // Each section takes two characters from position 25: its place in the report, then its
        // new-page flag.
        const QChar n = At(raw, 25 + 2 * s);
        // Any other value leaves the section out, as the report reads it.
        l.Number = n >= u'1' && n <= u'6' ? n.digitValue() : 0;
        l.NewPage = At(raw, 26 + 2 * s) == u'1';
    }
    for (int i = 0; i < LeaderPositions; ++i) {
        o.Leaders[std::size_t(i)] = Flag(raw, 51 + i, false);
        o.LeaderMinPoints[std::size_t(i)] = Number(raw, 62 + 4 * i, 4, -999, 9999, 0);
        o.LeaderMaxPlayers[std::size_t(i)] = Number(raw, 106 + 2 * i, 2, 0, 99, 10);
    }
    return o;
}

QString FormatReportOptions(const ReportOptions& o) {
    // A default-constructed ReportOptions has an empty Raw, so it gets the default text underneath
    // and the unowned positions come out as defaults.
    QString raw = o.Raw.left(ReportOptionsLength).leftJustified(ReportOptionsLength, u' ');
    if (raw.trimmed().isEmpty()) {
        raw = DefaultReportOptionsText();
    }
    Put(raw, 1, Digit(o.WeeklyScoring));
    Put(raw, 2, Digit(o.ReserveOption));
    Put(raw, 3, Digit(o.TeamRosterOrder));
    Put(raw, 4, Digit(o.Ytd));
    Put(raw, 5, Digit(o.LineupsGroupBy));
    Put(raw, 6, Digit(o.LeadersInclude));
    for (int i = 0; i < 3; ++i) {
        Put(raw, 7 + i, Digit(o.FreeAgentSort[std::size_t(i)]));
    }
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    Put(raw, 10, flag(o.RosterNflOpponent));
    Put(raw, 11, flag(o.KeepWeeklyScoring));
    Put(raw, 12, flag(o.KeepRoster));
    Put(raw, 13, flag(o.KeepLineups));
    Put(raw, 14, flag(o.KeepAverages));
    Put(raw, 15, flag(o.KeepCoaching));
    Put(raw, 16, Digit(o.LineupDisplay));
    Put(raw, 17, flag(o.LineupOpponent));
    Put(raw, 18, flag(o.LineupReserves));
    Put(raw, 19, Digit(o.Transactions));
    // Zero-filled, as a new league's options hold it.
    const int minimum = std::clamp(o.FreeAgentMinimum, -9999, 99999);
    // A negative minimum is padded with blanks, so -50 gives "  -50", and a positive one with
    // zeros, so 150 gives "00150"; both read back through Number.
    Put(raw, 20,
        minimum < 0 ? Right(minimum, 5) : QString::number(minimum).rightJustified(5, u'0'));
    for (int s = 0; s < StandingsSections; ++s) {
        const StandingsSectionLayout& l = o.Layout[std::size_t(s)];
        // A place outside 1-6 is written as 0, which reads back as a section left out.
        Put(raw, 25 + 2 * s, Digit(l.Number >= 1 && l.Number <= 6 ? l.Number : 0));
        Put(raw, 26 + 2 * s, flag(l.NewPage));
    }
    for (int i = 0; i < LeaderPositions; ++i) {
        Put(raw, 51 + i, flag(o.Leaders[std::size_t(i)]));
        Put(raw, 62 + 4 * i, Right(std::clamp(o.LeaderMinPoints[std::size_t(i)], -999, 9999), 4));
        Put(raw, 106 + 2 * i, Right(std::clamp(o.LeaderMaxPlayers[std::size_t(i)], 0, 99), 2));
    }
    return raw;
}

std::array<int, 3> FreeAgentSortFromItems(const QStringList& items) {
    std::array<int, 3> sort{1, 2, 3};
    // Items after the third are ignored, and slots with no item keep 1, 2, 3 in their places.
    // "Points", "Position", "Team" gives 2, 1, 3.
    for (int i = 0; i < 3 && i < items.size(); ++i) {
        const QString first = items.at(i).left(1).toUpper();
        sort[std::size_t(i)] = first == u"P" ? 1 : first == u"F" ? 2 : 3;
    }
    return sort;
}

void CheckSectionNumber(std::array<StandingsSectionLayout, StandingsSections>& layout, int section,
                        int number) {
    // Out-of-range calls change nothing. Every section holding `number` loses it first, then
    // `section` takes it, so a number is held by at most one section. If section 2 holds 3,
    // placing 3 in section 0 leaves section 2 at 0. The section's previous number is simply
    // replaced.
    if (section < 0 || section >= StandingsSections || number < 1 || number > StandingsSections) {
        return;
    }
    for (StandingsSectionLayout& l : layout) {
        if (l.Number == number) {
            l.Number = 0;
        }
    }
    layout[std::size_t(section)].Number = number;
}

QList<int> AllNflTeams() {
    QList<int> teams;
    for (int t = 0; t < NflTeamCount; ++t) {
        teams << t;
    }
    return teams;
}

} // namespace kvl
