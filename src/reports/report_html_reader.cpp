/*
 * Renders a simple HTML page into a ReportWriter in one pass over its tags and text. Text between
 * tags goes either to the current output line or, while a table is open, into that table's last
 * cell. Each tag adjusts counters and flags (bold, italic, skipped sections, preformatted mode,
 * in-cell) that later text reads. Tables are gathered on a stack and written only when closed, by
 * EndTable, which works out column widths and alignments and passes the rows to the writer's
 * AddTable. Entities in every text run are decoded by DecodeHtmlEntities.
 */
#include "reports/report_html_reader.h"

#include <QHash>
#include <QRegularExpression>

namespace kvl {

namespace {

struct Tag {
    QString Name; // upper case, "/" first for a closing tag
    QString Attributes;
};

// Finds name=value in a tag's attribute text, ignoring case, with the value double-quoted,
// single-quoted or bare, and returns whichever of the three groups took part. For `width="50%"
// align=right`, ALIGN gives "right". Because the name must follow the start of the text or
// whitespace, ALIGN does not match inside VALIGN. An absent attribute gives an empty string.
QString Attribute(const QString& attributes, const QString& name) {
    const QRegularExpression re(
        QStringLiteral(R"re((?:^|\s)%1\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re").arg(name),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(attributes);
    if (!m.hasMatch()) {
        return {};
    }
    for (int i = 1; i <= 3; ++i) {
        if (m.capturedStart(i) >= 0) {
            return m.captured(i);
        }
    }
    return {};
}

// One TD or TH: Span comes from COLSPAN, and WidthPt is in points, 0 when the cell gave no width.
struct Cell {
    QString Text;
    int Span = 1;
    CellAlign Align = CellAlign::Left;
    double WidthPt = 0;
};

// Shaded is set by a BGCOLOR on the TR or by any TH in the row, and it makes the row a header row
// in the written table.
struct Row {
    QList<Cell> Cells;
    bool Shaded = false;
};

struct Table {
    double WidthPt = 0;
    bool Border = false;
    QList<Row> Rows;
};

// A percentage is taken of `whole` and clamped to 0-100%. Any other value is read as pixels at 96
// per inch, capped at 2000, and converted to points at 72 per inch. So "50%" of 468 gives 234,
// "96" gives 72, and text that is not a number gives 0.
double HtmlWidth(const QString& value, double whole) {
    QString v = value.trimmed();
    if (v.endsWith(u'%')) {
        v.chop(1);
        return std::clamp(v.toDouble(), 0.0, 100.0) * whole / 100.0;
    }
    return std::clamp(v.toDouble(), 0.0, 2000.0) * 72.0 / 96.0;
}

class HtmlReader {
public:
    explicit HtmlReader(ReportWriter& writer) : writer_(writer) {}

    // Alternates text and tags: the text before each '<' goes to Text, then either a comment is
    // skipped up to its "-->" (or to the end of the page) or the tag's inside up to '>' is
    // handled. A '<' with no later '>' ends the scan, and the rest of the page is not written.
    void Run(const QString& html) {
        qsizetype i = 0;
        while (i < html.size()) {
            const qsizetype open = html.indexOf(u'<', i);
            Text(html.mid(i, (open < 0 ? html.size() : open) - i));
            if (open < 0) {
                break;
            }
            if (html.mid(open, 4) == u"<!--") {
                const qsizetype end = html.indexOf(QStringLiteral("-->"), open + 4);
                i = end < 0 ? html.size() : end + 3;
                continue;
            }
            const qsizetype close = html.indexOf(u'>', open);
            if (close < 0) {
                break;
            }
            HandleTag(html.mid(open + 1, close - open - 1));
            i = close + 1;
        }
        // The last line gets its newline, then any tables left open are written, innermost first,
        // so an unclosed table is still printed.
        FlushLine();
        while (!tables_.isEmpty()) {
            EndTable();
        }
    }

private:
    // Text inside SCRIPT, STYLE, TITLE or HEAD is dropped. Outside PRE, runs of whitespace
    // collapse to one space before entities are decoded, so a decoded entity is not collapsed.
    void Text(const QString& raw) {
        if (raw.isEmpty() || skip_ > 0) {
            return;
        }
        QString text = raw;
        if (!pre_) {
            text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        }
        text = DecodeHtmlEntities(text);
        // In a table, text is kept only while a TD or TH is open and goes to the last cell of the
        // last row; text between cells or rows is dropped.
        if (!tables_.isEmpty()) {
            if (inCell_ && !tables_.last().Rows.isEmpty() &&
                !tables_.last().Rows.last().Cells.isEmpty()) {
                tables_.last().Rows.last().Cells.last().Text += text;
            }
            return;
        }
        if (pre_) {
            // Each newline in preformatted text ends an output line; an empty piece between two
            // newlines still produces its own line break, so blank lines survive.
            const QStringList lines = text.split(u'\n');
            for (qsizetype l = 0; l < lines.size(); ++l) {
                if (l > 0) {
                    EndLine();
                }
                Put(lines.at(l));
            }
            return;
        }
        // At the start of a line, whitespace-only text is dropped and the single leading space
        // left after collapsing is removed, so source indentation never begins a printed line.
        if (line_.isEmpty()) {
            text = text.trimmed().isEmpty() ? QString() : text.mid(text.front().isSpace() ? 1 : 0);
        }
        Put(text);
    }

    // Bold and italic are set from the counters before each piece, so nested B tags stay bold
    // until the last one closes. line_ only tracks whether the current line holds text, which
    // FlushLine and Text check.
    void Put(const QString& text) {
        if (text.isEmpty()) {
            return;
        }
        writer_.SetBold(bold_ > 0);
        writer_.SetItalic(italic_ > 0);
        writer_.Write(text);
        line_ += text;
    }

    void EndLine() {
        writer_.Write(QStringLiteral("\n"));
        line_.clear();
    }

    void FlushLine() {
        if (!line_.isEmpty()) {
            EndLine();
        }
    }

    // The name is the leading word with an optional '/', upper-cased; something like "!DOCTYPE"
    // matches but reaches no branch. Closing tags lower their counter but never below zero, so a
    // stray closing tag cannot cancel a later opening one.
    void HandleTag(const QString& inside) {
        static const QRegularExpression nameRe(QStringLiteral(R"(^\s*(/?[A-Za-z0-9!]+)(.*)$)"),
                                               QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = nameRe.match(inside);
        if (!m.hasMatch()) {
            return;
        }
        const QString name = m.captured(1).toUpper();
        const QString attrs = m.captured(2);
        // Counted rather than flagged, so a nested skipped section does not re-enable text when
        // its inner close tag arrives.
        if (name == u"SCRIPT" || name == u"STYLE" || name == u"TITLE" || name == u"HEAD") {
            ++skip_;
        } else if (name == u"/SCRIPT" || name == u"/STYLE" || name == u"/TITLE" ||
                   name == u"/HEAD") {
            skip_ = std::max(0, skip_ - 1);
        } else if (name == u"B" || name == u"STRONG") {
            ++bold_;
        } else if (name == u"/B" || name == u"/STRONG") {
            bold_ = std::max(0, bold_ - 1);
        } else if (name == u"I" || name == u"EM") {
            ++italic_;
        } else if (name == u"/I" || name == u"/EM") {
            italic_ = std::max(0, italic_ - 1);
        } else if (name == u"BR") {
            // Outside a table a break always ends a line, even an empty one, so consecutive BRs
            // give blank lines.
            if (tables_.isEmpty()) {
                EndLine();
            } else if (inCell_ && !tables_.last().Rows.isEmpty() &&
                       !tables_.last().Rows.last().Cells.isEmpty()) {
                // A line break inside a cell stays one.
                tables_.last().Rows.last().Cells.last().Text += u'\n';
            }
        } else if (name == u"P" || name == u"/P" || name == u"DIV" || name == u"/DIV" ||
                   name == u"/LI" || name == u"/OL" || name == u"/UL") {
            // Block tags end the current line and set the alignment for what follows: ALIGN=CENTER
            // gives title alignment and anything else gives body. A closing tag normally has no
            // ALIGN, so it goes back to body.
            if (tables_.isEmpty()) {
                FlushLine();
                writer_.SetAlign(Attribute(attrs, QStringLiteral("ALIGN")).toUpper() == u"CENTER"
                                     ? ReportAlign::Title
                                     : ReportAlign::Body);
            }
        } else if (name == u"HR") {
            // A rule prints as a blank line after the current line ends.
            if (tables_.isEmpty()) {
                FlushLine();
                EndLine();
            }
        } else if (name == u"PRE") {
            FlushLine();
            pre_ = true;
        } else if (name == u"/PRE") {
            FlushLine();
            pre_ = false;
        } else if (name == u"LI") {
            if (tables_.isEmpty()) {
                FlushLine();
                Put(QStringLiteral("\u2022 "));
            }
        } else if (name == u"TABLE") {
            // The width defaults to 80% of the letter page's width between the margins. A nested
            // table goes on the stack and closes the enclosing cell until it ends.
            FlushLine();
            Table t;
            t.Border = Attribute(attrs, QStringLiteral("BORDER")).toInt() > 0;
            const QString width = Attribute(attrs, QStringLiteral("WIDTH"));
            const double content = kLetterWidth - kMarginLeft - kMarginRight;
            t.WidthPt = HtmlWidth(width.isEmpty() ? QStringLiteral("80%") : width, content);
            tables_ << t;
            inCell_ = false;
        } else if (name == u"/TABLE") {
            EndTable();
        } else if (name == u"TR" && !tables_.isEmpty()) {
            // A TR outside any table is ignored.
            Row row;
            row.Shaded = !Attribute(attrs, QStringLiteral("BGCOLOR")).isEmpty();
            tables_.last().Rows << row;
            inCell_ = false;
        } else if ((name == u"TD" || name == u"TH") && !tables_.isEmpty()) {
            // A cell that arrives before any TR opens an implicit row, so its text is not lost.
            if (tables_.last().Rows.isEmpty()) {
                tables_.last().Rows << Row{};
            }
            Cell cell;
            // A missing or unreadable COLSPAN reads as 0 and is clamped up to 1.
            cell.Span = std::clamp(Attribute(attrs, QStringLiteral("COLSPAN")).toInt(), 1, 100);
            const QString align = Attribute(attrs, QStringLiteral("ALIGN")).toUpper();
            cell.Align = align == u"RIGHT"    ? CellAlign::Right
                         : align == u"CENTER" ? CellAlign::Center
                                              : CellAlign::Left;
            const QString width = Attribute(attrs, QStringLiteral("WIDTH"));
            if (!width.isEmpty()) {
                // A percentage width is taken of this table's width, not of the page.
                cell.WidthPt = HtmlWidth(width, tables_.last().WidthPt);
            }
            if (name == u"TH") {
                tables_.last().Rows.last().Shaded = true;
            }
            tables_.last().Rows.last().Cells << cell;
            inCell_ = true;
        } else if (name == u"/TD" || name == u"/TH") {
            inCell_ = false;
        }
    }

    // Popping the table sets inCell_ back to true when an enclosing table remains, so text after a
    // nested table goes into the enclosing cell.
    void EndTable() {
        if (tables_.isEmpty()) {
            return;
        }
        const Table t = tables_.takeLast();
        inCell_ = !tables_.isEmpty();
        int columns = 0;
        for (const Row& r : t.Rows) {
            int n = 0;
            for (const Cell& c : r.Cells) {
                n += c.Span;
            }
            columns = std::max(columns, n);
        }
        // A table with no cells at all writes nothing.
        if (columns == 0) {
            return;
        }
        // Widths and alignments from the first row whose cells each cover one
        // column; an even share of the table width otherwise.
        QList<double> widths(columns, t.WidthPt / columns);
        QList<CellAlign> aligns(columns, CellAlign::Left);
        for (const Row& r : t.Rows) {
            // A row with exactly `columns` cells must have every span equal to 1, since `columns`
            // is the largest span total. In a 3-column table whose first row is one COLSPAN=3
            // cell, that row is skipped and the next row of three cells sets the widths.
            if (r.Cells.size() != columns) {
                continue;
            }
            for (int c = 0; c < columns; ++c) {
                if (r.Cells.at(c).WidthPt > 0) {
                    widths[c] = r.Cells.at(c).WidthPt;
                }
                aligns[c] = r.Cells.at(c).Align;
            }
            break;
        }
        // One spec per column, joined by '|': '<', '>' or '^' for left, right or centre, then the
        // width in points, at least 1. Two 234-point columns, right then left, give
        // ">234.00pt|<234.00pt".
        QString format;
        for (int c = 0; c < columns; ++c) {
            format += (c ? QStringLiteral("|") : QString()) +
                      (aligns.at(c) == CellAlign::Right    ? QStringLiteral(">")
                       : aligns.at(c) == CellAlign::Center ? QStringLiteral("^")
                                                           : QStringLiteral("<")) +
                      QString::number(std::max(1.0, widths.at(c)), 'f', 2) + QStringLiteral("pt");
        }
        QList<ReportRow> rows;
        for (const Row& r : t.Rows) {
            ReportRow row;
            row.Header = r.Shaded;
            for (const Cell& c : r.Cells) {
                // Each line of the cell is trimmed on its own, so the breaks from BR remain inside
                // the cell while stray blanks around them go.
                QStringList lines = c.Text.split(u'\n');
                for (QString& line : lines) {
                    line = line.trimmed();
                }
                row.Cells << lines.join(u'\n').trimmed();
                row.Spans << c.Span;
            }
            rows << row;
        }
        // The writer's border is saved and restored so this table's BORDER attribute affects only
        // this table. The table is written with title alignment, then body alignment is restored.
        const BorderStyle border = writer_.Look.Border;
        writer_.Look.Border = t.Border ? BorderStyle::Box : BorderStyle::None;
        writer_.SetAlign(ReportAlign::Title);
        writer_.AddTable(format, {}, rows);
        writer_.SetAlign(ReportAlign::Body);
        writer_.Look.Border = border;
    }

    ReportWriter& writer_;
    QString line_;
    int bold_ = 0;
    int italic_ = 0;
    int skip_ = 0;
    bool pre_ = false;
    bool inCell_ = false;
    QList<Table> tables_;
};

} // namespace

// Copies the text between matches and replaces each entity. Numeric codes are accepted only from 1
// to 0x10FFFF outside the surrogate range D800-DFFF. Names are looked up in lower case, so "&AMP;"
// gives "&". "&#65;" and "&#x41;" give "A". An out-of-range code such as "&#xD800;", or an unknown
// name, is kept as written. The pattern requires the semicolon, so "&amp" without one is left
// alone.
QString DecodeHtmlEntities(const QString& text) {
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("copy"), QStringLiteral("\u00a9")},
        {QStringLiteral("reg"), QStringLiteral("\u00ae")},
        {QStringLiteral("trade"), QStringLiteral("\u2122")},
    };
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,6});"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        QString replacement = m.captured();
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.at(1).toLower() == u'x' ? name.mid(2).toUInt(&ok, 16)
                                                           : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else if (named.contains(name.toLower())) {
            replacement = named.value(name.toLower());
        }
        out += replacement;
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

void RenderHtmlIntoReport(const QString& html, ReportWriter& writer) {
    // A fresh reader for each call, so bold, skip and table state never carry over from one page
    // to the next.
    HtmlReader(writer).Run(html);
}

} // namespace kvl
