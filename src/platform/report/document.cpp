/*
 * Parses column formats into point widths, measures text with fixed per-character widths, searches
 * laid-out pages and expands page header and footer tokens. The two width tables give each
 * printable ASCII character an advance in regular and bold, so measurements do not depend on
 * installed fonts.
 */
#include "platform/report/document.h"

#include <QRegularExpression>

#include <array>

namespace kvl {

namespace {

// Advance widths in 1/1000 em of the common sans-serif face for ' ' to '~'.
constexpr std::array<std::uint16_t, 95> kRegularWidths = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
constexpr std::array<std::uint16_t, 95> kBoldWidths = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

QString CreatedText(const QDateTime& created) {
    return QStringLiteral("Created: ") + created.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

// Handles only "%t" and "%d"; "%c" is left for the caller, since header and footer expand it
// differently.
QString ReplaceCommonTokens(QString text, int page, const QDateTime& created) {
    text.replace(QStringLiteral("%t"), created.toString(QStringLiteral("MM-dd-yyyy")));
    text.replace(QStringLiteral("%d"), QString::number(page));
    return text;
}

} // namespace

// Maps 0 to 4 onto the enum in declared order, so 4 gives Box; any other index, such as -1 or 7,
// falls back to None.
BorderStyle BorderStyleFromIndex(int index) {
    return index >= 0 && index <= 4 ? static_cast<BorderStyle>(index) : BorderStyle::None;
}

QString ReportParagraph::PlainText() const {
    QString text;
    for (const ReportTextRun& run : Runs) {
        text += run.Text;
    }
    return text;
}

// Splits on "|" and reads each part as leading flag characters followed by a width. "<~1.5in"
// gives a left-aligned one-line column of 108 pt, ">.375in" a right-aligned 27 pt column, and
// "1440" with no unit is twips, 72 pt. An empty part, a bare ".", or a width outside (0, 100000]
// fails the whole format, so an empty format string fails too.
std::optional<QList<ReportColumn>> ParseColumnFormat(const QString& format) {
    static const QRegularExpression width(
        QStringLiteral(R"(^\s*(\d*\.?\d*)\s*(in|cm|mm|pt|tw)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<ReportColumn> columns;
    for (const QString& part : format.split(u'|')) {
        ReportColumn column;
        int i = 0;
        // Scanning stops at the first character that is not a flag, "+", "=" or blank. "+" and "="
        // are accepted but change nothing, and a later alignment flag overrides an earlier one.
        for (; i < part.size(); ++i) {
            const QChar c = part.at(i);
            if (c == u'<') {
                column.Align = CellAlign::Left;
            } else if (c == u'^') {
                column.Align = CellAlign::Center;
            } else if (c == u'>') {
                column.Align = CellAlign::Right;
            } else if (c == u'~') {
                column.NoWrap = true;
            } else if (c != u'+' && c != u'=' && !c.isSpace()) {
                break;
            }
        }
        const QRegularExpressionMatch m = width.match(part.mid(i));
        bool ok = false;
        const double value = m.hasMatch() ? m.captured(1).toDouble(&ok) : 0;
        if (!ok || value <= 0 || value > 100000) {
            return std::nullopt;
        }
        const QString unit = m.captured(2).toLower();
        if (unit == u"in") {
            column.WidthPt = value * kPointsPerInch;
        } else if (unit == u"cm") {
            column.WidthPt = value * kPointsPerInch / 2.54;
        } else if (unit == u"mm") {
            column.WidthPt = value * kPointsPerInch / 25.4;
        } else if (unit == u"pt") {
            column.WidthPt = value;
        } else {
            column.WidthPt = value / 20.0;
        }
        columns << column;
    }
    return columns;
}

double ReportTable::TotalWidth() const {
    double total = 0;
    for (const ReportColumn& c : Columns) {
        total += c.WidthPt;
    }
    return total;
}

FindHit FindInPages(const ReportPages& pages, const QString& text, FindHit after) {
    if (text.isEmpty()) {
        return {};
    }
    // A page below 1 starts the search at page 1, item 0. Otherwise the search resumes at the item
    // after the previous hit, e.g. {2,5} starts at page 2, item 6. Each later page starts again at
    // item 0, and only text items are compared.
    int page = std::max(1, after.Page);
    int item = after.Page >= 1 ? after.Item + 1 : 0;
    for (; page <= pages.Pages.size(); ++page, item = 0) {
        const QList<PageItem>& items = pages.Pages.at(page - 1).Items;
        for (; item < items.size(); ++item) {
            if (items.at(item).ItemKind == PageItem::KindText &&
                items.at(item).Text.contains(text, Qt::CaseInsensitive)) {
                return {page, item};
            }
        }
    }
    return {};
}

double TextWidth(QStringView text, double fontSize, bool bold) {
    const auto& widths = bold ? kBoldWidths : kRegularWidths;
    double units = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Characters from ' ' (32) to '~' (126) index the tables at their code minus 32; anything
        // else counts 556 units. Units are thousandths of the font size, so two characters outside
        // that range at 10 pt measure 2 × 556 × 10 / 1000 = 11.12 pt.
        units += (u >= 32 && u <= 126) ? widths[u - 32] : 556;
    }
    return units * fontSize / 1000.0;
}

QString ResolveHeaderText(const QString& text, int page, const QDateTime& created) {
    QString out = ReplaceCommonTokens(text, page, created);
    // Only the first "%c" is expanded: "Report%cEnd" becomes "Report", a new line, "Created: …",
    // then "End".
    const qsizetype at = out.indexOf(QStringLiteral("%c"));
    if (at >= 0) {
        out = out.left(at) + u'\n' + CreatedText(created) + out.mid(at + 2);
    }
    return out;
}

QString ResolveFooterText(const QString& text, int page, const QDateTime& created) {
    QString out = ReplaceCommonTokens(text, page, created);
    // In a footer every "%c" is replaced in place, with no line break.
    out.replace(QStringLiteral("%c"), CreatedText(created));
    return out;
}

// Short inputs are padded with empty strings: "L|C" gives "L", "C", "", and an empty text gives
// three empty parts; "a|b|c|d" gives "a", "b", "c d".
QStringList SplitHeaderParts(const QString& text) {
    QStringList parts = text.split(u'|');
    while (parts.size() < 3) {
        parts << QString();
    }
    if (parts.size() > 3) {
        // Only three places exist on a page; extra parts join the right one.
        parts[2] = parts.mid(2).join(u' ');
        parts = parts.mid(0, 3);
    }
    return parts;
}

} // namespace kvl
