#pragma once

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kvl {

// The report engine's document model. Reports write text runs and tables;
// the paginator lays them out onto US Letter pages, each portrait or
// landscape, made of positioned items, which the painter, the document file
// and the search all share. Lengths are in points (1/72 inch).

inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kLetterWidth = 8.5 * kPointsPerInch;
inline constexpr double kLetterHeight = 11.0 * kPointsPerInch;
inline constexpr double kMarginLeft = 0.75 * kPointsPerInch;
inline constexpr double kMarginRight = 0.75 * kPointsPerInch;
inline constexpr double kMarginTop = 1.0 * kPointsPerInch;
inline constexpr double kMarginBottom = 0.9 * kPointsPerInch;
inline constexpr double kHeaderTop = 0.45 * kPointsPerInch;
inline constexpr double kFooterBottom = 0.45 * kPointsPerInch;

// Colours are kept as the settings hold them: 0x00BBGGRR.
using BgrColor = std::uint32_t;
inline constexpr BgrColor kBlack = 0x000000;
inline constexpr BgrColor kWhite = 0xFFFFFF;
inline constexpr BgrColor kHeaderShade = 0xE0E0E0;

// The two alignment modes reports use, plus the standings report's default.
enum class ReportAlign : std::uint8_t { Title, Body, Default };

// Table border styles, in the order the settings number them.
enum class BorderStyle : std::uint8_t { None, BottomOnly, TopOnly, TopAndBottom, Box };
BorderStyle BorderStyleFromIndex(int index);

enum class CellAlign : std::uint8_t { Left, Center, Right };

struct ReportTextRun {
    QString Text;
    QString FontName;
    double FontSize = 9;
    bool Bold = false;
    bool Italic = false;
    BgrColor Color = kBlack;
};

struct ReportParagraph {
    QList<ReportTextRun> Runs;
    ReportAlign Align = ReportAlign::Body;
    double IndentPt = 0; // left indent
    bool Framed = false; // drawn inside a box
    QString PlainText() const;
};

struct ReportColumn {
    double WidthPt = 72;
    CellAlign Align = CellAlign::Left;
    bool NoWrap = false; // "~": the cell keeps to one line
};

// Parses a column format such as "<~1.5in|>.375in|^2.in": per column an
// alignment ("<" left, "^" centre, ">" right), "~" for one line only, and a
// width with a unit (in, cm, mm, pt; twips without a unit). Empty when a
// column cannot be read.
std::optional<QList<ReportColumn>> ParseColumnFormat(const QString& format);

struct ReportRow {
    QStringList Cells;
    QList<int> Spans; // columns each cell covers; missing entries are 1
    bool Header = false;
    bool Emphasis = false;
    QList<bool> BoldCells; // cells written bold on their own; missing entries are not
    int Span(int cell) const { return cell < Spans.size() ? std::max(1, Spans.at(cell)) : 1; }
    // A header or emphasised row is bold throughout; otherwise the cell's own flag.
    bool Bold(int cell) const {
        return Header || Emphasis || (cell < BoldCells.size() && BoldCells.at(cell));
    }
};

struct ReportTable {
    QList<ReportColumn> Columns;
    QList<ReportRow> Rows;
    BorderStyle Border = BorderStyle::None;
    int LayoutMode = 4;
    ReportAlign Align = ReportAlign::Title;
    QString FontName;
    double FontSize = 9;
    BgrColor TextColor = kBlack;
    double TotalWidth() const;
};

// One positioned thing on a page.
struct PageItem {
    enum Kind : std::uint8_t { KindText = 1, KindFill = 2, KindLine = 3, KindFrame = 4 };
    Kind ItemKind = KindText;
    QRectF Rect; // a Line goes from topLeft to bottomRight
    QString Text;
    QString FontName;
    double FontSize = 9;
    bool Bold = false;
    bool Italic = false;
    BgrColor Color = kBlack;
    CellAlign Align = CellAlign::Left;
    bool operator==(const PageItem&) const = default;
};

// Letter paper either way up; the margins stay the same on every side.
struct PageGeometry {
    bool Landscape = false;
    double Width() const { return Landscape ? kLetterHeight : kLetterWidth; }
    double Height() const { return Landscape ? kLetterWidth : kLetterHeight; }
    double ContentWidth() const { return Width() - kMarginLeft - kMarginRight; }
    double ContentBottom() const { return Height() - kMarginBottom; }
};

struct ReportPage {
    QList<PageItem> Items;
    bool Landscape = false;
    PageGeometry Geometry() const { return PageGeometry{Landscape}; }
    bool operator==(const ReportPage&) const = default;
};

struct ReportPages {
    QString Title;
    QDateTime Created;
    BgrColor BackColor = kWhite;
    QList<ReportPage> Pages;
};

// A text searched in the pages: the page (1-based; 0 when not found) and
// the item that holds it.
struct FindHit {
    int Page = 0;
    int Item = -1;
};
// Searches from just after (page, item) onwards, without regard to case;
// page 0 searches from the start.
FindHit FindInPages(const ReportPages& pages, const QString& text, FindHit after = {});

// The width of a text in points. The layout uses fixed metrics, the widths
// of the common sans-serif faces, so a document lays out the same on every
// machine and reloads to the same pages; the painter fits the real face
// into the laid-out box.
double TextWidth(QStringView text, double fontSize, bool bold);
inline double LineHeight(double fontSize) {
    return fontSize * 1.2;
}

// Colour helpers.
inline std::uint32_t BgrToRgb(BgrColor c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Page header and footer tokens: "%d" the page number, "%t" the date
// (mm-dd-yyyy), "%c" "Created: " with the date and time. In a header the
// "%c" also starts a new line.
QString ResolveHeaderText(const QString& text, int page, const QDateTime& created);
QString ResolveFooterText(const QString& text, int page, const QDateTime& created);
// The three "|"-separated parts, always three.
QStringList SplitHeaderParts(const QString& text);

} // namespace kvl
