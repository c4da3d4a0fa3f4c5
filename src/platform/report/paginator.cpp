/*
 * Lays out a report as it is written. Write and the table and group calls turn text into four
 * kinds of block: paragraph, table, raw HTML and page break. Each block is laid out at once or,
 * inside a group, held until the outermost group ends. Layout moves a running position y_ down the
 * open page, wraps runs into lines, splits paragraphs and tables over pages, and adds text, fill,
 * line and frame items to pages_. BeginPage places each page's header and footer, tells the export
 * sink and fires NewPageEvent with the writer's text state set aside. StartDoc copies the title
 * and opens page one, and EndDoc commits whatever is still pending. An export sink sees paragraphs
 * and table row chunks in layout order and writes its files when FinishExport hands it the pages.
 */
#include "platform/report/paginator.h"

#include "platform/report/html_writer.h"
#include "platform/report/rtf_writer.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kvl {

namespace {

// Points of space between a cell's edge and its text, across and down; RowHeight and the cell text
// boxes apply each on both sides.
constexpr double kCellPadX = 2.5;
constexpr double kCellPadY = 1.0;
// Space between a framed paragraph's frame and its text, on all four sides.
constexpr double kFramePad = 4.0;

// A stretch of one line drawn in one run's look; Run points into the run list given to WrapRuns,
// so a segment can only be read through while that list lives.
struct Segment {
    QString Text;
    const ReportTextRun* Run = nullptr;
    double Width = 0;
};

// Width is the sum of the segment widths; Height is the tallest run's line height, or the empty
// height when the line holds nothing.
struct Line {
    QList<Segment> Segments;
    double Width = 0;
    double Height = 0;
};

// Breaks runs into lines no wider than `width`; a word wider than a line
// keeps a line of its own (the painter squeezes it).
QList<Line> WrapRuns(const QList<ReportTextRun>& runs, double width, double emptySize,
                     bool noWrap = false) {
    // A line break in the text always starts a new line, even in a cell
    // that otherwise keeps to one line.
    static const QRegularExpression pieces(QStringLiteral(R"(\n|[^\S\n]+|\S+)"));
    QList<Line> lines;
    Line line;
    // Trailing blanks do not count against a line that was broken.
    auto trim = [&] {
        while (!line.Segments.isEmpty() && line.Segments.last().Text.trimmed().isEmpty()) {
            line.Width -= line.Segments.last().Width;
            line.Segments.removeLast();
        }
    };
    auto finish = [&] {
        if (line.Height == 0) {
            line.Height = LineHeight(emptySize);
        }
        lines << line;
        line = Line{};
    };
    for (const ReportTextRun& run : runs) {
        QString text = run.Text;
        text.remove(u'\r');
        // Each match is a line break, a run of blanks other than line breaks, or a word, so a line
        // can only break between pieces.
        auto it = pieces.globalMatch(text);
        while (it.hasNext()) {
            const QString piece = it.next().captured();
            if (piece == u"\n") {
                trim();
                finish();
                continue;
            }
            const bool space = piece.at(0).isSpace();
            const double w = TextWidth(piece, run.FontSize, run.Bold);
            // A word breaks the line only when the line already holds something and would
            // overflow: at width 100 with "aa"(40), " "(10), "bb"(40), " "(10), "cc"(40) the line
            // reaches 100, "cc" would make 140, so the trailing blank is trimmed (width 90) and
            // "cc" opens the next line.
            if (!noWrap && !space && !line.Segments.isEmpty() && line.Width + w > width) {
                trim();
                finish();
            }
            // Blanks that would open any line but the first are dropped, whether that line began
            // by wrapping or after a line break.
            if (space && line.Segments.isEmpty() && !lines.isEmpty()) {
                continue;
            }
            // Consecutive pieces of the same run share one segment; runs are compared by address,
            // which holds because the loop walks the list by reference.
            if (!line.Segments.isEmpty() && line.Segments.last().Run == &run) {
                line.Segments.last().Text += piece;
                line.Segments.last().Width += w;
            } else {
                line.Segments << Segment{piece, &run, w};
            }
            line.Width += w;
            line.Height = std::max(line.Height, LineHeight(run.FontSize));
        }
    }
    // The last line is always pushed, so no runs or empty text still give one line at the empty
    // height, and text ending in a line break gives a trailing empty line.
    finish();
    return lines;
}

// A cell's text as one run in the table's font, size and colour, never italic.
QList<ReportTextRun> CellRuns(const ReportTable& table, const QString& text, bool bold) {
    return {ReportTextRun{text, table.FontName, table.FontSize, bold, false, table.TextColor}};
}

// Sums the widths of `span` columns from `firstColumn`, stopping at the last column; called as
// SpanWidth(table, 0, c) it gives column c's offset from the table's left edge.
double SpanWidth(const ReportTable& table, int firstColumn, int span) {
    double w = 0;
    for (int c = firstColumn; c < firstColumn + span && c < table.Columns.size(); ++c) {
        w += table.Columns.at(c).WidthPt;
    }
    return w;
}

// Wraps each cell at the width of the columns it spans less the side padding, keeps the tallest
// (never less than one line of the table font) and adds the padding above and below, so a cell of
// two lines of height h gives 2h + 2. Cells beyond the last column are not measured.
double RowHeight(const ReportTable& table, const ReportRow& row) {
    double height = LineHeight(table.FontSize);
    int column = 0;
    for (int cell = 0; cell < row.Cells.size() && column < table.Columns.size(); ++cell) {
        const int span = row.Span(cell);
        const ReportColumn& col = table.Columns.at(column);
        const double w = SpanWidth(table, column, span) - 2 * kCellPadX;
        const auto lines = WrapRuns(CellRuns(table, row.Cells.at(cell), row.Bold(cell)), w,
                                    table.FontSize, col.NoWrap);
        double h = 0;
        for (const Line& l : lines) {
            h += l.Height;
        }
        height = std::max(height, h);
        column += span;
    }
    return height + 2 * kCellPadY;
}

// The run's look travels with the text; callers set Align themselves where it matters.
PageItem TextItem(const QRectF& rect, const Segment& seg) {
    PageItem item;
    item.ItemKind = PageItem::KindText;
    item.Rect = rect;
    item.Text = seg.Text;
    item.FontName = seg.Run->FontName;
    item.FontSize = seg.Run->FontSize;
    item.Bold = seg.Run->Bold;
    item.Italic = seg.Run->Italic;
    item.Color = seg.Run->Color;
    return item;
}

// Fill, line and frame items carry only a rectangle and a colour; for a line the rectangle's
// corners are its two ends.
PageItem ShapeItem(PageItem::Kind kind, const QRectF& rect, BgrColor color) {
    PageItem item;
    item.ItemKind = kind;
    item.Rect = rect;
    item.Color = color;
    return item;
}

} // namespace

// One unit of the report waiting for layout; only the member matching BlockKind is filled.
struct ReportWriter::Block {
    enum Kind { Paragraph, Table, Raw, Break } BlockKind = Paragraph;
    ReportParagraph Para;
    ReportTable Tab;
    QString Html;
};

ReportWriter::ReportWriter() = default;
ReportWriter::~ReportWriter() = default;

// Also turns back to portrait, which DropPages alone leaves as set for the document about to
// start.
void ReportWriter::Clear() {
    DropPages();
    landscape_ = false;
}

// Resets layout and text state and drops any table being built and any held group, but leaves the
// export sink and its path in place.
void ReportWriter::DropPages() {
    pages_ = ReportPages{};
    open_ = false;
    pageOpen_ = false;
    pending_.clear();
    building_.reset();
    lastTable_.reset();
    groupDepth_ = 0;
    group_.clear();
}

// Title, creation time and background are copied here, so changing them after StartDoc does not
// reach this document's pages.
void ReportWriter::StartDoc() {
    DropPages();
    pages_.Title = Title;
    pages_.Created = Created;
    pages_.BackColor = Look.BackColor;
    open_ = true;
    // Opening page one here fires NewPageEvent for the first page too.
    BeginPage(false);
}

// Pending text goes out first, then an unfinished table and every open group are laid out, so
// nothing written is lost; a document that never got a page still gets one.
void ReportWriter::EndDoc() {
    FlushText();
    if (building_) {
        EndTable();
    }
    while (groupDepth_ > 0) {
        EndGroup();
    }
    if (!pageOpen_ && pages_.Pages.isEmpty()) {
        BeginPage(false);
    }
    open_ = false;
    pageOpen_ = false;
}

void ReportWriter::NewPage() {
    FlushText();
    // The break is a block like any other, so inside a group it waits with the group's content and
    // counts as no height.
    Commit(Block{Block::Break, {}, {}, {}});
}

void ReportWriter::Write(const QString& text) {
    // Form feeds split pages. Within each, every line break commits what is pending as a
    // paragraph, even when nothing is pending, which gives an empty line. Text after the last
    // break stays pending and joins the next Write: Write("a\nb") lays out "a" and keeps "b".
    const QStringList pages = text.split(QChar(12));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            NewPage();
        }
        const QStringList lines = pages.at(p).split(u'\n');
        for (qsizetype l = 0; l < lines.size(); ++l) {
            if (l > 0) {
                // The paragraph takes the alignment, indent and frame in force when its line ends,
                // not when its text was written.
                Commit(Block{Block::Paragraph,
                             ReportParagraph{std::exchange(pending_, {}), align_, indent_, framed_},
                             {},
                             {}});
            }
            QString piece = lines.at(l);
            piece.remove(u'\r');
            if (piece.isEmpty()) {
                continue;
            }
            // A piece joins the last pending run only when every part of the look matches, so a
            // style change mid-line starts a new run.
            const ReportTextRun* last = pending_.isEmpty() ? nullptr : &pending_.last();
            if (last && last->Bold == bold_ && last->Italic == italic_ &&
                last->FontName == Look.FontName && last->FontSize == Look.FontSize &&
                last->Color == Look.TextColor) {
                pending_.last().Text += piece;
            } else {
                pending_ << ReportTextRun{piece, Look.FontName, Look.FontSize,
                                          bold_, italic_,       Look.TextColor};
            }
        }
    }
}

// Only non-empty pending text makes a paragraph, so a second call in a row adds nothing.
void ReportWriter::FlushText() {
    if (!pending_.isEmpty()) {
        Commit(Block{Block::Paragraph,
                     ReportParagraph{std::exchange(pending_, {}), align_, indent_, framed_},
                     {},
                     {}});
    }
}

PageGeometry ReportWriter::Geometry() const {
    return pageOpen_ && !pages_.Pages.isEmpty() ? pages_.Pages.last().Geometry()
                                                : PageGeometry{landscape_};
}

double ReportWriter::TableWidthLimit() const {
    return std::min(ContentWidth(), PageGeometry{landscape_}.ContentWidth());
}

void ReportWriter::SetLandscape(bool on) {
    landscape_ = on;
    // Nothing turns while text is pending, since that text will land on the open page.
    if (!pageOpen_ || pages_.Pages.isEmpty() || !pending_.isEmpty()) {
        return;
    }
    ReportPage& page = pages_.Pages.last();
    // Items beyond headerItems_ are content, including whatever NewPageEvent wrote, so such a page
    // keeps its orientation.
    if (page.Landscape == on || page.Items.size() != headerItems_) {
        return;
    }
    // Nothing of the page's own is laid out yet: it turns, and its header
    // and footer are placed again across its new width.
    page.Landscape = on;
    page.Items.clear();
    AddHeaderFooter(PageCount());
    headerItems_ = page.Items.size();
}

// Shrinks every column by one factor and the font with them, never below 4 points: a 600-point
// table against a 480-point limit scales by 0.8, so 9-point text becomes 7.2. A table within the
// limit comes back unchanged.
ReportTable ReportWriter::FitTable(const ReportTable& table) const {
    ReportTable fitted = table;
    const double total = table.TotalWidth();
    const double limit = TableWidthLimit();
    if (total > limit) {
        const double scale = limit / total;
        for (ReportColumn& c : fitted.Columns) {
            c.WidthPt *= scale;
        }
        fitted.FontSize = std::max(4.0, table.FontSize * scale);
    }
    return fitted;
}

bool ReportWriter::AddTable(const QString& format, const QStringList& header,
                            const QList<ReportRow>& rows, bool appendToPrevious) {
    std::optional<QList<ReportColumn>> columns;
    // The last table's columns are reused only when appending with a blank format; any other
    // format is parsed even when appending, and the rows still form a new table block.
    if (appendToPrevious && lastTable_ && format.trimmed().isEmpty()) {
        columns = lastTable_->Columns;
    } else {
        columns = ParseColumnFormat(format);
    }
    if (!columns) {
        return false;
    }
    // An empty format is not parsed, so this succeeds; the columns are set just below.
    if (!StartTable(QString())) {
        return false;
    }
    building_->Columns = *columns;
    // The header becomes the first row, flagged so it is shaded and repeated on later pages.
    if (!header.isEmpty()) {
        ReportRow h;
        h.Cells = header;
        h.Header = true;
        AddRow(h);
    }
    for (const ReportRow& row : rows) {
        AddRow(row);
    }
    EndTable();
    return true;
}

// Pending text is committed first so it stays above the table. The table takes the look, alignment
// and table mode in force now, and replaces any table still being built.
bool ReportWriter::StartTable(const QString& format) {
    FlushText();
    ReportTable table;
    if (!format.isEmpty()) {
        const auto columns = ParseColumnFormat(format);
        if (!columns) {
            return false;
        }
        table.Columns = *columns;
    }
    table.Border = Look.Border;
    table.LayoutMode = tableMode_;
    table.Align = align_;
    table.FontName = Look.FontName;
    table.FontSize = Look.FontSize;
    table.TextColor = Look.TextColor;
    building_ = table;
    return true;
}

// Rows given with no table open are ignored.
void ReportWriter::AddRow(const ReportRow& row) {
    if (building_) {
        building_->Rows << row;
    }
}

// A table without columns is dropped without layout and does not become the table AddTable can
// append to.
void ReportWriter::EndTable() {
    if (!building_) {
        return;
    }
    ReportTable table = std::move(*building_);
    building_.reset();
    if (table.Columns.isEmpty()) {
        return;
    }
    lastTable_ = table;
    Commit(Block{Block::Table, {}, std::move(table), {}});
}

void ReportWriter::BeginGroup() {
    FlushText();
    ++groupDepth_;
}

void ReportWriter::EndGroup() {
    FlushText();
    // An EndGroup with no group open only flushes text; an inner one only counts down, so only the
    // outermost lays the held blocks out.
    if (groupDepth_ == 0 || --groupDepth_ > 0) {
        return;
    }
    // The whole group is measured first, against the page geometry in force now.
    std::vector<Block> blocks = std::exchange(group_, {});
    double total = 0;
    for (const Block& b : blocks) {
        total += BlockHeight(b);
    }
    EnsurePage();
    // A new page is begun only when the group starts below the page's top, would overflow, and
    // would fit on an empty page; a group taller than a page is laid out where it stands and
    // splits.
    if (y_ > pageStart_ && y_ + total > ContentBottom() && total <= ContentBottom() - pageStart_) {
        BeginPage(false);
    }
    for (const Block& b : blocks) {
        LayOut(b);
    }
}

// The block takes no space on the page; only the export sees it, in order with the other blocks.
void ReportWriter::RawHtml(const QString& html) {
    FlushText();
    Commit(Block{Block::Raw, {}, {}, html});
}

// Every block passes here, so a group holds paragraphs, tables, raw HTML and page breaks alike, in
// order.
void ReportWriter::Commit(Block block) {
    if (groupDepth_ > 0) {
        group_.push_back(std::move(block));
    } else {
        LayOut(block);
    }
}

void ReportWriter::LayOut(const Block& block) {
    switch (block.BlockKind) {
    case Block::Paragraph:
        LayOutParagraph(block.Para);
        break;
    case Block::Table:
        LayOutTable(block.Tab);
        break;
    case Block::Raw:
        // Without an export the raw HTML leaves no trace.
        if (export_) {
            export_->RawHtml(block.Html);
        }
        break;
    case Block::Break:
        BeginPage(true);
        break;
    }
}

// EndGroup decides its page break from these heights, so they follow the measuring done by
// LayOutParagraph and LayOutTable; raw HTML and page breaks count 0.
double ReportWriter::BlockHeight(const Block& block) const {
    if (block.BlockKind == Block::Paragraph) {
        const ReportParagraph& p = block.Para;
        double h = p.Framed ? 2 * kFramePad : 0;
        const double width = ContentWidth() - p.IndentPt - (p.Framed ? 2 * kFramePad : 0);
        for (const Line& l : WrapRuns(p.Runs, width, Look.FontSize)) {
            h += l.Height;
        }
        return h;
    }
    if (block.BlockKind == Block::Table) {
        const ReportTable t = FitTable(block.Tab);
        double h = 0;
        for (const ReportRow& r : t.Rows) {
            h += RowHeight(t, r);
        }
        return h;
    }
    return 0;
}

// Text laid out before StartDoc or after EndDoc opens a page here.
void ReportWriter::EnsurePage() {
    if (!pageOpen_) {
        BeginPage(false);
    }
}

void ReportWriter::BeginPage(bool explicitBreak) {
    ReportPage fresh;
    // The page takes landscape_, not the orientation of the page before it.
    fresh.Landscape = landscape_;
    pages_.Pages.append(fresh);
    pageOpen_ = true;
    y_ = kMarginTop;
    const int page = PageCount();
    AddHeaderFooter(page);
    // Everything on the page so far is header and footer; SetLandscape compares against this
    // count.
    headerItems_ = pages_.Pages.last().Items.size();
    if (export_) {
        export_->PageStart(page, explicitBreak);
    }
    pageStart_ = y_;
    // inEvent_ keeps a page break caused by the event's own writing from firing the event again.
    if (!NewPageEvent || inEvent_) {
        return;
    }
    // What the event writes must not disturb the text style or the group
    // of the report being written.
    const bool bold = bold_, italic = italic_, framed = framed_;
    const ReportAlign align = align_;
    const double indent = indent_;
    QList<ReportTextRun> pending = std::exchange(pending_, {});
    // Depth 0 makes the event's output lay out at once at the top of the page instead of joining a
    // held group; the report's pending text is set aside so its unfinished line continues after
    // the event's output.
    const int depth = std::exchange(groupDepth_, 0);
    inEvent_ = true;
    NewPageEvent(page);
    // Text the event left without a line break is committed here so it stays on this page.
    FlushText();
    inEvent_ = false;
    groupDepth_ = depth;
    pending_ = std::move(pending);
    // Content from here on treats the bottom of the event's output as the page top, for the
    // keep-together tests and the first-row rule.
    pageStart_ = y_;
    bold_ = bold;
    italic_ = italic;
    framed_ = framed;
    align_ = align;
    indent_ = indent;
}

void ReportWriter::AddHeaderFooter(int page) {
    QList<PageItem>& items = pages_.Pages.last().Items;
    const PageGeometry geometry = pages_.Pages.last().Geometry();
    const double width = geometry.ContentWidth();
    // Each of the three parts becomes full-width items aligned by the part's index, cast to
    // CellAlign.
    auto place = [&](const QString& resolved, const ReportLook& look, double size, bool bold,
                     bool italic, bool fromBottom) {
        const QStringList parts = SplitHeaderParts(resolved);
        for (int p = 0; p < 3; ++p) {
            const QStringList lines = parts.at(p).split(u'\n');
            const double h = LineHeight(size);
            // The header runs down from kHeaderTop; the footer is raised so its last line ends
            // kFooterBottom above the page bottom, so a two-line footer of line height h starts at
            // the page height minus kFooterBottom minus 2h.
            double y =
                fromBottom ? geometry.Height() - kFooterBottom - h * lines.size() : kHeaderTop;
            for (const QString& text : lines) {
                // Empty lines add no item but still take their height.
                if (!text.isEmpty()) {
                    PageItem item;
                    item.Rect = QRectF(kMarginLeft, y, width, h);
                    item.Text = text;
                    item.FontName = look.FontName;
                    item.FontSize = size;
                    item.Bold = bold;
                    item.Italic = italic;
                    item.Color = look.TextColor;
                    item.Align = static_cast<CellAlign>(p);
                    items << item;
                }
                y += h;
            }
        }
    };
    // The callbacks get copies of the text and the look, so their changes apply to this page only;
    // tokens are resolved after they return.
    QString header = Header;
    ReportLook headerLook = Look;
    if (BeforeHeader) {
        BeforeHeader(page, header, headerLook);
    }
    place(ResolveHeaderText(header, page, Created), headerLook, headerLook.HeaderFontSize,
          headerLook.HeaderBold, headerLook.HeaderItalic, false);
    QString footer = Footer;
    ReportLook footerLook = Look;
    if (BeforeFooter) {
        BeforeFooter(page, footer, footerLook);
    }
    place(ResolveFooterText(footer, page, Created), footerLook, footerLook.FooterFontSize, false,
          false, true);
}

void ReportWriter::LayOutParagraph(const ReportParagraph& paragraph) {
    EnsurePage();
    // The export gets the paragraph whole, before layout, however many pages it crosses.
    if (export_) {
        export_->Paragraph(paragraph);
    }
    const double pad = paragraph.Framed ? kFramePad : 0;
    const double left = kMarginLeft + paragraph.IndentPt;
    const double width = ContentWidth() - paragraph.IndentPt - 2 * pad;
    const QList<Line> lines = WrapRuns(paragraph.Runs, width, Look.FontSize);
    double frameTop = y_;
    y_ += pad;
    // The frame spans from frameTop to the padding below the last line: with pad 4, frameTop 100
    // and two 10-point lines, y_ goes 104 then 124, the frame is 28 high and y_ ends at 128.
    auto closeFrame = [&] {
        if (paragraph.Framed) {
            pages_.Pages.last().Items << ShapeItem(
                PageItem::KindFrame, QRectF(left, frameTop, width + 2 * pad, y_ + pad - frameTop),
                Look.TextColor);
            y_ += pad;
        }
    };
    for (const Line& line : lines) {
        // A line moves to a new page when it and the bottom padding would pass the content bottom,
        // unless it is the first line at the page top, so a line taller than a page is still
        // placed; the 0.01 absorbs rounding. A framed paragraph is closed on the old page and
        // framed again on the next.
        if (y_ + line.Height + pad > ContentBottom() && y_ > pageStart_ + pad + 0.01) {
            closeFrame();
            BeginPage(false);
            frameTop = y_;
            y_ += pad;
        }
        double x = left + pad;
        // Title alignment centres each line in the text width; other alignments start at the left.
        if (paragraph.Align == ReportAlign::Title) {
            x += std::max(0.0, (width - line.Width) / 2);
        }
        // Blank segments make no item but still move x; each segment sits on the line's bottom, so
        // smaller text in a taller line lines up at the foot.
        for (const Segment& seg : line.Segments) {
            if (!seg.Text.trimmed().isEmpty()) {
                pages_.Pages.last().Items
                    << TextItem(QRectF(x, y_ + line.Height - LineHeight(seg.Run->FontSize),
                                       seg.Width, LineHeight(seg.Run->FontSize)),
                                seg);
            }
            x += seg.Width;
        }
        y_ += line.Height;
    }
    closeFrame();
}

void ReportWriter::LayOutTable(const ReportTable& original) {
    EnsurePage();
    ReportTable table = FitTable(original);
    QList<double> heights;
    double total = 0;
    auto measure = [&] {
        heights.clear();
        total = 0;
        for (const ReportRow& row : table.Rows) {
            heights << RowHeight(table, row);
            total += heights.last();
        }
    };
    measure();
    // A table that fits on a page is not split.
    if (groupDepth_ == 0 && y_ > pageStart_ && y_ + total > ContentBottom() &&
        total <= ContentBottom() - pageStart_) {
        BeginPage(false);
        // The new page may lie the other way.
        table = FitTable(original);
        measure();
    }
    const double width = table.TotalWidth();
    // Title alignment centres the table in the content width; any other keeps it at the left
    // margin.
    const double left = table.Align == ReportAlign::Title
                            ? kMarginLeft + std::max(0.0, (ContentWidth() - width) / 2)
                            : kMarginLeft;
    const BgrColor lineColor = table.TextColor;

    // Draws row r at y_ and moves y_ down by its measured height; a Box border frames each cell,
    // and other visible borders get a rule under each heading row.
    auto drawRow = [&](int r) {
        const ReportRow& row = table.Rows.at(r);
        QList<PageItem>& items = pages_.Pages.last().Items;
        const QRectF rowRect(left, y_, width, heights.at(r));
        if (row.Header) {
            items << ShapeItem(PageItem::KindFill, rowRect, kHeaderShade);
        }
        int column = 0;
        for (int cell = 0; cell < row.Cells.size() && column < table.Columns.size(); ++cell) {
            const int span = row.Span(cell);
            const ReportColumn& col = table.Columns.at(column);
            const double x = left + SpanWidth(table, 0, column);
            const double w = SpanWidth(table, column, span);
            if (table.Border == BorderStyle::Box) {
                items << ShapeItem(PageItem::KindFrame, QRectF(x, y_, w, heights.at(r)), lineColor);
            }
            // runs is held in a named variable because the segments point into it and TextItem
            // reads the look through them.
            const auto runs = CellRuns(table, row.Cells.at(cell), row.Bold(cell));
            double ly = y_ + kCellPadY;
            for (const Line& line : WrapRuns(runs, w - 2 * kCellPadX, table.FontSize, col.NoWrap)) {
                QString text;
                for (const Segment& s : line.Segments) {
                    text += s.Text;
                }
                // Each wrapped line becomes one item in the look of its first segment, aligned by
                // the first column the cell spans.
                text = text.trimmed();
                if (!text.isEmpty()) {
                    PageItem item =
                        TextItem(QRectF(x + kCellPadX, ly, w - 2 * kCellPadX, line.Height),
                                 line.Segments.first());
                    item.Text = text;
                    item.Align = col.Align;
                    items << item;
                }
                ly += line.Height;
            }
            column += span;
        }
        y_ += heights.at(r);
        if (row.Header && table.Border != BorderStyle::None && table.Border != BorderStyle::Box) {
            items << ShapeItem(PageItem::KindLine,
                               QRectF(QPointF(left, y_), QPointF(left + width, y_)), lineColor);
        }
    };
    // Draws the top and bottom rules of the part of the table on this page: the top where that
    // part began, the bottom at y_, so each page's part is closed by its own rules.
    auto rules = [&](double top) {
        QList<PageItem>& items = pages_.Pages.last().Items;
        const bool topLine =
            table.Border == BorderStyle::TopOnly || table.Border == BorderStyle::TopAndBottom;
        const bool bottomLine =
            table.Border == BorderStyle::BottomOnly || table.Border == BorderStyle::TopAndBottom;
        if (topLine) {
            items << ShapeItem(PageItem::KindLine,
                               QRectF(QPointF(left, top), QPointF(left + width, top)), lineColor);
        }
        if (bottomLine) {
            items << ShapeItem(PageItem::KindLine,
                               QRectF(QPointF(left, y_), QPointF(left + width, y_)), lineColor);
        }
    };

    QList<int> chunk;
    bool continued = false;
    double top = y_;
    // A row taller than a page still goes somewhere: never break before the
    // first row of a page.
    bool freshPage = y_ <= pageStart_ + 0.01;
    // Rows are cut into one chunk per page; each chunk after the first goes to the export with
    // `continued` set.
    for (int r = 0; r < table.Rows.size(); ++r) {
        if (!freshPage && y_ + heights.at(r) > ContentBottom()) {
            rules(top);
            if (export_) {
                export_->TableRows(table, chunk, continued);
            }
            chunk.clear();
            continued = true;
            BeginPage(false);
            top = y_;
            freshPage = true;
            // The heading rows are repeated on each page the table crosses.
            if (!table.Rows.at(r).Header) {
                // Only the unbroken run of heading rows at the start is repeated; they are drawn
                // but not added to the chunk, so the export gets only rows placed for the first
                // time.
                for (int h = 0; h < table.Rows.size() && table.Rows.at(h).Header; ++h) {
                    drawRow(h);
                }
            }
        }
        drawRow(r);
        chunk << r;
        freshPage = false;
    }
    // A table with no rows still sends one empty chunk.
    rules(top);
    if (export_) {
        export_->TableRows(table, chunk, continued);
    }
}

void ReportWriter::SetExportFile(const QString& path, HtmlExportMode mode,
                                 const QStringList& navigationTemplates) {
    // Any export in progress is written first and its result kept in lastExport_.
    FinishExport();
    exportPath_ = path;
    if (path.isEmpty()) {
        return;
    }
    // The result is cleared only when a new export starts, so after an empty path it stays
    // readable. The suffix alone picks the format, in any case: "Report.RTF" writes RTF.
    lastExport_ = ExportResult{};
    if (QFileInfo(path).suffix().compare(QStringLiteral("rtf"), Qt::CaseInsensitive) == 0) {
        export_ = MakeRtfExport(path, *this);
    } else {
        export_ = MakeHtmlExport(path, mode, navigationTemplates, *this);
    }
}

void ReportWriter::AbandonExport() {
    // Nothing is written and lastExport_ keeps the result of the export before.
    export_.reset();
    exportPath_.clear();
}

void ReportWriter::FinishExport() {
    if (export_) {
        // Pending text is flushed so the export sees the last line; Finish gets every page,
        // including those laid out before the export began.
        FlushText();
        lastExport_ = export_->Finish(pages_);
        export_.reset();
    }
}

void ReportWriter::SetPages(ReportPages pages) {
    // Clear drops any document in progress and turns back to portrait before the loaded pages come
    // in; the export sink is left as it is.
    Clear();
    pages_ = std::move(pages);
}

} // namespace kvl
