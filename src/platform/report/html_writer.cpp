/*
 * Exports a report as HTML, either as one file or as one file per page with navigation. The report
 * engine drives an HtmlExport object through PageStart, Paragraph, TableRows and RawHtml, and each
 * of these appends markup to the current page's body. Finish then wraps each body in a complete
 * HTML document and saves it. The free functions escape text, name the numbered page files and
 * fill the navigation templates placed around each paged file.
 */
#include "platform/report/html_writer.h"

#include "platform/file_store.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kvl {

namespace {

// Maps a point size onto HTML font sizes 1 to 7 by upper bounds: 9 pt gives 2, 11 pt gives 3, 20
// pt gives 6 and anything above 24 pt gives 7.
int HtmlFontSize(double points) {
    if (points <= 8) {
        return 1;
    }
    if (points <= 10) {
        return 2;
    }
    if (points <= 12) {
        return 3;
    }
    if (points <= 14) {
        return 4;
    }
    if (points <= 18) {
        return 5;
    }
    return points <= 24 ? 6 : 7;
}

// Blanks that line text up in a report stay blanks in the browser.
QString HtmlText(const QString& text) {
    // Escaping comes first, so the "&" of "&nbsp;" is not escaped again. Each pair of blanks
    // becomes "&nbsp; ", so four blanks give "&nbsp; &nbsp; ".
    QString out = HtmlEscape(text);
    out.replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
    return out;
}

// The engine writes text in black; the output layer recolours it.
QString FontOpen(const QString& face, double size) {
    // The face name is escaped, so a double quote in it becomes &quot; and cannot end the
    // attribute.
    return QStringLiteral("<FONT FACE=\"%1\" SIZE=%2 COLOR=#000000>")
        .arg(HtmlEscape(face))
        .arg(HtmlFontSize(size));
}

QString AlignAttr(CellAlign align) {
    switch (align) {
    case CellAlign::Center:
        return QStringLiteral(" ALIGN=CENTER");
    case CellAlign::Right:
        return QStringLiteral(" ALIGN=RIGHT");
    case CellAlign::Left:
        break;
    }
    return QStringLiteral(" ALIGN=LEFT");
}

QString HexColor(BgrColor c) {
    // Turns the stored BGR value into uppercase RGB hex: 0x0000FF becomes "#FF0000", and the
    // header shade 0xE0E0E0 stays "#E0E0E0".
    return QStringLiteral("#%1").arg(BgrToRgb(c), 6, 16, QChar(u'0')).toUpper();
}

int Pixels(double points) {
    // Converts points to pixels at 96 per inch, rounded: 72 pt gives 96 and 27 pt gives 36.
    return qRound(points * 96.0 / 72.0);
}

class HtmlExport : public ReportExportSink {
public:
    HtmlExport(QString path, HtmlExportMode mode, QStringList templates, const ReportWriter& writer)
        : path_(std::move(path)), mode_(mode), templates_(std::move(templates)), writer_(writer) {
        // Seeds the first body, so Body(), which uses last(), has a string to append to before any
        // PageStart.
        bodies_ << QString();
    }

    void PageStart(int page, bool explicitBreak) override {
        // In Paged mode, page 1 writes into the seeded body and each later page opens a new one.
        // In any other mode only an explicit break leaves a mark: an empty paragraph with a CSS
        // page break before it.
        if (mode_ == HtmlExportMode::Paged) {
            if (page > 1) {
                bodies_ << QString();
            }
        } else if (explicitBreak) {
            Body() += QStringLiteral("<P STYLE=\"page-break-before: always\"></P>\n");
        }
    }

    void Paragraph(const ReportParagraph& p) override {
        QString& out = Body();
        if (p.Framed || p.IndentPt > 0) {
            out += QStringLiteral("<DIV STYLE=\"margin-left: %1pt;%2\">")
                       .arg(p.IndentPt)
                       .arg(p.Framed ? QStringLiteral(" border: 1px solid; padding: 4pt;")
                                     : QString());
        }
        // A paragraph whose runs hold only blanks is written as a single line break.
        if (p.PlainText().trimmed().isEmpty()) {
            out += QStringLiteral("<BR>\n");
        } else {
            out += QStringLiteral("<P%1 STYLE=\"margin: 0\">")
                       .arg(AlignAttr(p.Align == ReportAlign::Title ? CellAlign::Center
                                                                    : CellAlign::Left));
            for (const ReportTextRun& run : p.Runs) {
                QString text = HtmlText(run.Text);
                if (run.Bold) {
                    text = QStringLiteral("<B>") + text + QStringLiteral("</B>");
                }
                if (run.Italic) {
                    text = QStringLiteral("<I>") + text + QStringLiteral("</I>");
                }
                out += FontOpen(run.FontName, run.FontSize) + text + QStringLiteral("</FONT>");
            }
            out += QStringLiteral("</P>\n");
        }
        if (p.Framed || p.IndentPt > 0) {
            out += QStringLiteral("</DIV>\n");
        }
    }

    void TableRows(const ReportTable& t, const QList<int>& rows, bool) override {
        if (rows.isEmpty()) {
            return;
        }
        QString& out = Body();
        QString style = QStringLiteral("border-collapse: collapse;");
        // Box uses the HTML border attribute, while top and bottom rules are CSS borders on the
        // collapsed table; TopAndBottom adds both.
        if (t.Border == BorderStyle::TopOnly || t.Border == BorderStyle::TopAndBottom) {
            style += QStringLiteral(" border-top: 1px solid;");
        }
        if (t.Border == BorderStyle::BottomOnly || t.Border == BorderStyle::TopAndBottom) {
            style += QStringLiteral(" border-bottom: 1px solid;");
        }
        out += QStringLiteral("<TABLE BORDER=%1 CELLSPACING=0 CELLPADDING=2%2 STYLE=\"%3\">\n")
                   .arg(t.Border == BorderStyle::Box ? 1 : 0)
                   .arg(t.Align == ReportAlign::Title ? QStringLiteral(" ALIGN=CENTER") : QString())
                   .arg(style);
        for (int r : rows) {
            const ReportRow& row = t.Rows.at(r);
            out += row.Header ? QStringLiteral("<TR BGCOLOR=%1>").arg(HexColor(kHeaderShade))
                              : QStringLiteral("<TR>");
            int column = 0;
            // Cells fill the columns left to right. A span is clamped to the columns that remain,
            // so with three columns a span of 3 starting at the third column covers only that
            // column. Cells past the last column are dropped.
            for (int c = 0; c < row.Cells.size() && column < t.Columns.size(); ++c) {
                const int span = std::min<int>(row.Span(c), t.Columns.size() - column);
                double width = 0;
                for (int k = column; k < column + span; ++k) {
                    width += t.Columns.at(k).WidthPt;
                }
                // A line break inside a cell stays a line break in the cell.
                QString cellText = row.Cells.at(c);
                cellText.remove(u'\r');
                // Escaping leaves "\n" untouched, so line breaks can become <BR> afterwards; "\r"
                // was removed first, so "\r\n" yields one break.
                QString text = HtmlText(cellText).replace(u'\n', QStringLiteral("<BR>"));
                if (row.Bold(c)) {
                    text = QStringLiteral("<B>") + text + QStringLiteral("</B>");
                }
                // The cell width is the sum of its spanned columns in pixels, and its alignment
                // comes from the first column it covers.
                out += QStringLiteral("<TD WIDTH=%1%2%3>")
                           .arg(Pixels(width))
                           .arg(AlignAttr(t.Columns.at(column).Align))
                           .arg(span > 1 ? QStringLiteral(" COLSPAN=%1").arg(span) : QString());
                out += FontOpen(t.FontName, t.FontSize) + text + QStringLiteral("</FONT></TD>");
                column += span;
            }
            out += QStringLiteral("</TR>\n");
        }
        out += QStringLiteral("</TABLE>\n");
    }

    void RawHtml(const QString& html) override { Body() += html + u'\n'; }

    ExportResult Finish(const ReportPages&) override {
        ExportResult result;
        if (mode_ == HtmlExportMode::SingleFile) {
            Save(path_, bodies_.join(QString()), result);
            return result;
        }
        // Numbered files from an earlier export are deleted first, so a shorter report leaves no
        // stale later pages. A failed delete sets Ok false, and then no page is written; the loop
        // also stops at the first page that fails to save.
        RemoveOldPageFiles(result);
        const int count = static_cast<int>(bodies_.size());
        for (int page = 1; page <= count && result.Ok; ++page) {
            QString body;
            // The first template goes above each page body and the second below it.
            if (!templates_.isEmpty()) {
                body += FillNavigationTemplate(templates_.at(0), path_, page, count) + u'\n';
            }
            body += bodies_.at(page - 1);
            if (templates_.size() > 1) {
                body += FillNavigationTemplate(templates_.at(1), path_, page, count) + u'\n';
            }
            Save(PagedHtmlFileName(path_, page), body, result);
        }
        return result;
    }

private:
    QString& Body() { return bodies_.last(); }

    // Wraps a body in a full document with the writer's title and background colour, encodes it as
    // UTF-8 and saves it atomically. A success adds the path to Files; a failure records the
    // reason.
    void Save(const QString& path, const QString& body, ExportResult& result) {
        const QString html =
            QStringLiteral("<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                           "charset=utf-8\">\n<TITLE>%1</TITLE>\n</HEAD>\n<BODY BGCOLOR=%2>\n")
                .arg(HtmlEscape(writer_.Title), HexColor(writer_.Look.BackColor)) +
            body + QStringLiteral("</BODY>\n</HTML>\n");
        QString why;
        if (SaveFileAtomically(path, html.toUtf8(), &why)) {
            result.Files << path;
        } else {
            result.Ok = false;
            result.Error = why;
        }
    }

    void RemoveOldPageFiles(ExportResult& result) {
        const QFileInfo info(path_);
        // Matches the base name, one or more digits and the same suffix, ignoring case. For
        // "out/report.htm" it matches "report1.htm" and "REPORT12.HTM", but not "report.htm" or
        // "report1a.htm".
        const QRegularExpression pattern(
            QStringLiteral("^%1\\d+%2$")
                .arg(QRegularExpression::escape(info.completeBaseName()),
                     QRegularExpression::escape(info.suffix().isEmpty() ? QString()
                                                                        : u'.' + info.suffix())),
            QRegularExpression::CaseInsensitiveOption);
        QDir dir = info.absoluteDir();
        for (const QString& name : dir.entryList(QDir::Files)) {
            // A failed delete overwrites Error, so only the last failure is reported, but the
            // remaining matching files are still tried.
            if (pattern.match(name).hasMatch() && !dir.remove(name)) {
                result.Ok = false;
                result.Error = QStringLiteral("cannot remove %1").arg(dir.filePath(name));
            }
        }
    }

    QString path_;
    HtmlExportMode mode_;
    QStringList templates_;
    const ReportWriter& writer_;
    QStringList bodies_;
};

} // namespace

// "&", "<", ">" and '"' are always escaped, and the apostrophe only when `attribute` is set: Tom's
// "A&B" gives Tom's &quot;A&amp;B&quot;.
QString HtmlEscape(QStringView text, bool attribute) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += attribute ? QStringLiteral("&#39;") : QStringLiteral("'");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Puts the page number between the complete base name and the suffix. "dir/report.htm" with 3
// gives "dir/report3.htm", "a.b.htm" gives "a.b3.htm", and a name without a suffix, "report",
// gives "report3".
QString PagedHtmlFileName(const QString& path, int page) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QString::number(page) + suffix);
}

// Each "%s" takes the next href in the cycle first, previous, next, last, and each "%d" takes the
// next of page number and page count. Both cycles wrap, so a fifth "%s" is the first-page link
// again. Previous and next are clamped to pages 1 and count, so on page 1 of 3 the links point at
// pages 1, 1, 2 and 3. Any other "%" is copied as it stands.
QString FillNavigationTemplate(const QString& tmpl, const QString& path, int page, int count) {
    auto link = [&](int target) {
        return QStringLiteral(" href=\"%1\"")
            .arg(HtmlEscape(QFileInfo(PagedHtmlFileName(path, target)).fileName()));
    };
    const QStringList links = {link(1), link(std::max(1, page - 1)),
                               link(std::min(count, page + 1)), link(count)};
    const QStringList numbers = {QString::number(page), QString::number(count)};
    QString out;
    int s = 0;
    int d = 0;
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        if (tmpl.at(i) == u'%' && i + 1 < tmpl.size() && tmpl.at(i + 1) == u's') {
            out += links.at(s++ % links.size());
            ++i;
        } else if (tmpl.at(i) == u'%' && i + 1 < tmpl.size() && tmpl.at(i + 1) == u'd') {
            out += numbers.at(d++ % numbers.size());
            ++i;
        } else {
            out += tmpl.at(i);
        }
    }
    return out;
}

// The export copies the path and templates but keeps only a reference to writer, which must
// outlive it.
std::unique_ptr<ReportExportSink> MakeHtmlExport(const QString& path, HtmlExportMode mode,
                                                 const QStringList& navigationTemplates,
                                                 const ReportWriter& writer) {
    return std::make_unique<HtmlExport>(path, mode, navigationTemplates, writer);
}

} // namespace kvl
