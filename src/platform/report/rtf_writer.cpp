/*
 * Builds an RTF file from report content as the paginator streams it, then writes the file in one
 * piece. PageStart records explicit page breaks. Paragraph and TableRows first call Place, which
 * picks the section matching the orientation of the writer's last page, and then append RTF to
 * that section's body. Fonts and colours are numbered in the order they are first used. Finish
 * resolves the header and footer once, emits the font and colour tables, the document paper and
 * each section with its own geometry, header, footer and body, and saves the result atomically.
 */
#include "platform/report/rtf_writer.h"

#include "platform/file_store.h"
#include "platform/text_codec.h"

#include <QMap>

namespace kvl {

namespace {

// RTF measures in twentieths of a point; for example, a 36 pt indent becomes 720 twips. The value
// is rounded to the nearest whole twip.
int Twips(double points) {
    return qRound(points * 20.0);
}

QByteArray Num(int n) {
    return QByteArray::number(n);
}

// A page number placeholder that survives the header tokens.
constexpr char16_t kPageMark = 0xE000;

// Appends to per-orientation sections while the report is written, so Finish can only run after
// every page and table has been sent.
class RtfExport : public ReportExportSink {
public:
    RtfExport(QString path, const ReportWriter& writer) : path_(std::move(path)), writer_(writer) {}

    // Only a break the report asked for, after the first page, is remembered. Place then turns it
    // into \page, or drops it when a new section already starts a page.
    void PageStart(int page, bool explicitBreak) override {
        if (explicitBreak && page > 1) {
            pageBreak_ = true;
        }
    }

    void Paragraph(const ReportParagraph& p) override {
        Place();
        Body() += "\\pard\\plain";
        Body() += p.Align == ReportAlign::Title ? "\\qc" : "\\ql";
        // A zero or negative indent adds no \li, so the paragraph keeps the default left margin.
        if (p.IndentPt > 0) {
            Body() += "\\li" + Num(Twips(p.IndentPt));
        }
        if (p.Framed) {
            Body() += "\\box\\brdrs\\brdrw10\\brsp80";
        }
        // An empty paragraph still gets a font size, so the blank line is as tall as body text at
        // the look's size (11 pt gives \fs22).
        if (p.PlainText().isEmpty()) {
            Body() += "\\fs" + Num(qRound(writer_.Look.FontSize * 2)) + "\\par\n";
            return;
        }
        for (const ReportTextRun& run : p.Runs) {
            Body() += Run(run.Text, run.FontName, run.FontSize, run.Bold, run.Italic, run.Color);
        }
        Body() += "\\par\n";
    }

    // A table split across pages arrives in several calls. `continued` marks the later ones, so a
    // top rule is drawn only above the table's real first row.
    void TableRows(const ReportTable& t, const QList<int>& rows, bool continued) override {
        Place();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ReportRow& row = t.Rows.at(rows.at(i));
            // Only the first row of the first chunk counts as the table's top edge.
            const bool firstRow = !continued && i == 0;
            // The last row is judged by its index in the whole table, not in this chunk, so the
            // bottom rule appears only where the table really ends.
            const bool lastRow = rows.at(i) == t.Rows.size() - 1;
            Body() += "\\trowd\\trgaph50";
            if (t.Align == ReportAlign::Title) {
                Body() += "\\trqc";
            }
            if (row.Header) {
                Body() += "\\trhdr";
            }
            // RTF wants every cell definition (borders, shading, \cellx) before any cell text. The
            // text is therefore collected here and appended after the definitions.
            QByteArray cells;
            int column = 0;
            double right = 0;
            for (int c = 0; c < row.Cells.size() && column < t.Columns.size(); ++c) {
                // The span is clipped to the columns that remain. With 4 columns and `column` at
                // 3, a span of 2 becomes 1. Any cells beyond the last column are skipped by the
                // loop condition.
                const int span = std::min<int>(row.Span(c), t.Columns.size() - column);
                for (int k = column; k < column + span; ++k) {
                    right += t.Columns.at(k).WidthPt;
                }
                const bool box = t.Border == BorderStyle::Box;
                // Box draws every edge. The other styles draw the top only on the first row and
                // the bottom only on the last row, and a header row always gets a bottom rule
                // unless the border is None.
                const bool top = box || (firstRow && (t.Border == BorderStyle::TopOnly ||
                                                      t.Border == BorderStyle::TopAndBottom));
                const bool bottom = box || (row.Header && t.Border != BorderStyle::None) ||
                                    (lastRow && (t.Border == BorderStyle::BottomOnly ||
                                                 t.Border == BorderStyle::TopAndBottom));
                if (top) {
                    Body() += "\\clbrdrt\\brdrs\\brdrw10";
                }
                if (box) {
                    Body() += "\\clbrdrl\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
                }
                if (bottom) {
                    Body() += "\\clbrdrb\\brdrs\\brdrw10";
                }
                // Header cells are filled with the shade colour at full density (\clshdng10000).
                if (row.Header) {
                    Body() += "\\clcbpat" + Num(ColorIndex(kHeaderShade)) + "\\clshdng10000";
                }
                // \cellx is the cell's right edge measured from the row's left. The spanned widths
                // add up, so columns of 72 pt and 54 pt give 1440 and then 2520 twips.
                Body() += "\\cellx" + Num(Twips(right));
                // A spanned cell takes the alignment of its first column.
                const CellAlign align = t.Columns.at(column).Align;
                cells += "\\pard\\intbl";
                cells += align == CellAlign::Right    ? "\\qr"
                         : align == CellAlign::Center ? "\\qc"
                                                      : "\\ql";
                cells +=
                    Run(row.Cells.at(c), t.FontName, t.FontSize, row.Bold(c), false, t.TextColor);
                cells += "\\cell\n";
                column += span;
            }
            // The cells follow the row definition, and \row closes the row.
            Body() += "\n" + cells + "\\row\n";
        }
        // \pard after the last row resets the paragraph, so following text is not taken as part of
        // the table.
        Body() += "\\pard\n";
    }

    // Raw HTML has no RTF form and is dropped.
    void RawHtml(const QString&) override {}

    // Header and footer text is resolved once for the whole document, because only the page number
    // changes from page to page and RTF fills that in itself.
    ExportResult Finish(const ReportPages& pages) override {
        const ReportLook& look = writer_.Look;
        const QString header = ResolveTokens(writer_.Header, true, pages);
        const QString footer = ResolveTokens(writer_.Footer, false, pages);
        // Fonts are numbered from 0 in the order FontIndex first saw them. Each font is declared
        // as Swiss with the default charset.
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + Num(static_cast<int>(i)) + "\\fswiss\\fcharset0 " +
                   RtfEscape(fonts_.at(i)) + ";}";
        }
        out += "}\n{\\colortbl;";
        // BgrColor keeps red in the low byte, then green, then blue. The leading ';' written
        // before the loop is the table's default entry, which is why ColorIndex adds one.
        for (BgrColor c : colors_) {
            out += "\\red" + Num(c & 0xFF) + "\\green" + Num((c >> 8) & 0xFF) + "\\blue" +
                   Num((c >> 16) & 0xFF) + ';';
        }
        out += "}\n{\\info{\\title " + RtfEscape(writer_.Title) + "}}\n";
        // The document's paper is that of its first section; each section
        // then states its own.
        const PageGeometry first{!sections_.isEmpty() && sections_.first().Landscape};
        // The document-level paper and margins match the first section. An empty document gets
        // portrait paper.
        out += "\\paperw" + Num(Twips(first.Width())) + "\\paperh" + Num(Twips(first.Height())) +
               (first.Landscape ? "\\landscape" : "") + "\\margl" + Num(Twips(kMarginLeft)) +
               "\\margr" + Num(Twips(kMarginRight)) + "\\margt" + Num(Twips(kMarginTop)) +
               "\\margb" + Num(Twips(kMarginBottom)) + "\\headery" + Num(Twips(kHeaderTop)) +
               "\\footery" + Num(Twips(kFooterBottom)) + "\n";
        // A document with no content still gets one empty section, so the header and footer are
        // written.
        if (sections_.isEmpty()) {
            sections_ << Section{};
        }
        for (qsizetype i = 0; i < sections_.size(); ++i) {
            const Section& section = sections_.at(i);
            const PageGeometry geometry{section.Landscape};
            if (i > 0) {
                out += "\\sect";
            }
            // Every section starts on a new page and restates its own size and margins, so readers
            // that apply only section settings still turn the page.
            out += "\\sectd\\sbkpage";
            if (section.Landscape) {
                out += "\\lndscpsxn";
            }
            out += "\\pgwsxn" + Num(Twips(geometry.Width())) + "\\pghsxn" +
                   Num(Twips(geometry.Height())) + "\\marglsxn" + Num(Twips(kMarginLeft)) +
                   "\\margrsxn" + Num(Twips(kMarginRight)) + "\\margtsxn" + Num(Twips(kMarginTop)) +
                   "\\margbsxn" + Num(Twips(kMarginBottom)) + "\\headery" + Num(Twips(kHeaderTop)) +
                   "\\footery" + Num(Twips(kFooterBottom)) + "\n";
            // Header and footer are repeated in each section, because every section begins with
            // fresh settings.
            out += HeaderFooter("\\header", header, look.HeaderFontSize, look.HeaderBold,
                                look.HeaderItalic, look, geometry);
            out +=
                HeaderFooter("\\footer", footer, look.FooterFontSize, false, false, look, geometry);
            out += section.Body;
        }
        out += "}\n";
        ExportResult result;
        QString why;
        // The path is listed in the result only when the whole file was saved. Otherwise the
        // reason is passed on.
        if (SaveFileAtomically(path_, out, &why)) {
            result.Files << path_;
        } else {
            result.Ok = false;
            result.Error = why;
        }
        return result;
    }

private:
    // Body text that shares one paper orientation. A new Section starts whenever consecutive pages
    // differ in orientation.
    struct Section {
        bool Landscape = false;
        QByteArray Body;
    };

    // Text goes to the section of the page it lies on: a page that lies the
    // other way from the one before begins a new section (which also begins
    // a new page); otherwise a page the report asked for is a page break.
    void Place() {
        // The writer has already placed the item on its current last page, so that page's
        // orientation decides the section.
        const QList<ReportPage>& pages = writer_.Pages().Pages;
        const bool landscape = !pages.isEmpty() && pages.last().Landscape;
        if (sections_.isEmpty() || sections_.last().Landscape != landscape) {
            sections_ << Section{landscape, {}};
        } else if (pageBreak_) {
            Body() += "\\page\n";
        }
        // Cleared in both branches, so a requested break that coincides with a new section does
        // not add a second blank page.
        pageBreak_ = false;
    }

    QByteArray& Body() { return sections_.last().Body; }

    // An empty font name falls back to Arial. Repeated names reuse their first index, so the font
    // table has no duplicates.
    int FontIndex(const QString& name) {
        const QString face = name.isEmpty() ? QStringLiteral("Arial") : name;
        qsizetype i = fonts_.indexOf(face);
        if (i < 0) {
            fonts_ << face;
            i = fonts_.size() - 1;
        }
        return static_cast<int>(i);
    }

    // Returns a 1-based index into the colour table, because entry 0 is the table's default.
    int ColorIndex(BgrColor color) {
        qsizetype i = colors_.indexOf(color);
        if (i < 0) {
            colors_ << color;
            i = colors_.size() - 1;
        }
        return static_cast<int>(i) + 1;
    }

    QByteArray Run(const QString& text, const QString& font, double size, bool bold, bool italic,
                   BgrColor color) {
        // \fs is in half-points, so 10.5 pt becomes \fs21. Each run is its own group, so bold and
        // italic end with the closing brace.
        QByteArray out = "{\\f" + Num(FontIndex(font)) + "\\fs" + Num(qRound(size * 2)) + "\\cf" +
                         Num(ColorIndex(color));
        if (bold) {
            out += "\\b";
        }
        if (italic) {
            out += "\\i";
        }
        return out + ' ' + RtfEscape(text) + '}';
    }

    // Tokens other than the page number are the same on every page; the
    // page number becomes a field the reader fills.
    QString ResolveTokens(const QString& text, bool header, const ReportPages& pages) {
        QString marked = text;
        marked.replace(QStringLiteral("%d"), QString(QChar(kPageMark)));
        return header ? ResolveHeaderText(marked, 0, pages.Created)
                      : ResolveFooterText(marked, 0, pages.Created);
    }

    QByteArray PartText(const QString& part) {
        QByteArray out;
        // Each marker between pieces becomes {\chpgn}. For example, "Page: ⟨mark⟩" splits into
        // "Page: " and "", which gives "Page: {\chpgn}".
        const QStringList pieces = part.split(QChar(kPageMark));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                out += "{\\chpgn}";
            }
            out += RtfEscape(pieces.at(i));
        }
        return out;
    }

    QByteArray HeaderFooter(const char* group, const QString& resolved, double size, bool bold,
                            bool italic, const ReportLook& look, const PageGeometry& geometry) {
        const QStringList parts = SplitHeaderParts(resolved);
        const int width = Twips(geometry.ContentWidth());
        // A centre tab at half the content width and a right tab at the full width place the left,
        // centre and right parts. For example, 468 pt gives 9360 twips, with the centre tab at
        // 4680.
        QByteArray out = QByteArray("{") + group + "\\pard\\plain\\tqc\\tx" + Num(width / 2) +
                         "\\tqr\\tx" + Num(width) + "\\f" + Num(FontIndex(look.FontName)) + "\\fs" +
                         Num(qRound(size * 2)) + "\\cf" + Num(ColorIndex(look.TextColor));
        if (bold) {
            out += "\\b";
        }
        if (italic) {
            out += "\\i";
        }
        out += ' ' + PartText(parts.at(0)) + "\\tab " + PartText(parts.at(1)) + "\\tab " +
               PartText(parts.at(2)) + "\\par}\n";
        return out;
    }

    QString path_;
    const ReportWriter& writer_;
    QList<Section> sections_;
    // Set by PageStart and consumed by the next Place.
    bool pageBreak_ = false;
    QStringList fonts_;
    QList<BgrColor> colors_;
};

} // namespace

// The output is ASCII, with non-ASCII characters escaped.
QByteArray RtfEscape(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            continue;
        } else {
            // A character that code page 1252 has as one byte is written as two lowercase hex
            // digits; for example, é becomes \'e9. An encoding of '?' is treated as unmappable.
            const QByteArray b = EncodeCp1252(QString(c));
            if (b.size() == 1 && b.at(0) != '?') {
                out += "\\'" + QByteArray::number(static_cast<unsigned char>(b.at(0)), 16)
                                   .rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
            }
        }
    }
    return out;
}

// The sink keeps a reference to `writer`, which must outlive it.
std::unique_ptr<ReportExportSink> MakeRtfExport(const QString& path, const ReportWriter& writer) {
    return std::make_unique<RtfExport>(path, writer);
}

} // namespace kvl
