/*
 * Paints laid-out report pages with a QPainter, either into an image for viewing or page by page
 * into a PDF. Item rectangles are in points, scaled by a factor and shifted by an origin. Fills,
 * lines and frames are drawn directly; text goes through TextLooks, which caches each font look
 * for the page being painted. Text whose measured width passes its laid-out box is squeezed across
 * to fit. Painting needs a QGuiApplication, which CanPaintReports checks before any font is
 * touched.
 */
#include "platform/report/painter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>

namespace kvl {

namespace {

// The colour goes through BgrToRgb before QColor reads it.
QColor ToColor(BgrColor c) {
    return QColor::fromRgb(BgrToRgb(c));
}

// Turns a rectangle in points into device units: with scale 2 and origin (10, 0), (5, 5, 20, 10)
// becomes (20, 10, 40, 20).
QRectF Scaled(const QRectF& r, double scale, QPointF origin) {
    return QRectF(origin.x() + r.x() * scale, origin.y() + r.y() * scale, r.width() * scale,
                  r.height() * scale);
}

// A report has thousands of text items in a handful of looks: each look's
// font and metrics are made once per page, and the painter is told of a new
// font only when the look changes.
class TextLooks {
public:
    TextLooks(QPainter& painter, double scale) : painter_(painter), scale_(scale) {}

    // Sets the painter's font for the item and returns that font's metrics.
    const QFontMetricsF& Use(const PageItem& item) {
        const QString& name = item.FontName.isEmpty() ? kDefaultFont : item.FontName;
        // The pixel size is rounded and at least 1: 9 points at a scale of 96/72 give 12 pixels.
        // Looks are searched in order, and a missing one is built once and kept for this painter.
        const int pixels = std::max(1, qRound(item.FontSize * scale_));
        std::size_t at = 0;
        while (at < looks_.size() && !looks_[at].Is(name, pixels, item.Bold, item.Italic)) {
            ++at;
        }
        if (at == looks_.size()) {
            QFont font(name);
            font.setPixelSize(pixels);
            font.setBold(item.Bold);
            font.setItalic(item.Italic);
            // Letters stay letters: no ligatures ("fi", "ff"), so the text of
            // a PDF reads, searches and copies as it was written, whatever
            // the font offers.
            font.setStyleStrategy(QFont::PreferNoShaping);
            // Metrics are taken for the painter's device so the measured widths match what it
            // draws.
            looks_.push_back(Look{name, pixels, item.Bold, item.Italic, font,
                                  QFontMetricsF(font, painter_.device())});
        }
        // current_ starts out of range, so the first item always sets the font.
        if (at != current_) {
            painter_.setFont(looks_[at].Font);
            current_ = at;
        }
        return looks_[at].Metrics;
    }

private:
    struct Look {
        QString Name;
        int Pixels;
        bool Bold;
        bool Italic;
        QFont Font;
        QFontMetricsF Metrics;
        bool Is(const QString& name, int pixels, bool bold, bool italic) const {
            return Pixels == pixels && Bold == bold && Italic == italic && Name == name;
        }
    };
    inline static const QString kDefaultFont = QStringLiteral("Arial");
    QPainter& painter_;
    double scale_;
    std::vector<Look> looks_;
    std::size_t current_ = std::size_t(-1);
};

void PaintText(QPainter& painter, TextLooks& looks, const PageItem& item, const QRectF& rect) {
    const double advance = looks.Use(item).horizontalAdvance(item.Text);
    painter.setPen(ToColor(item.Color));
    Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft;
    if (item.Align == CellAlign::Center) {
        align = Qt::AlignVCenter | Qt::AlignHCenter;
    } else if (item.Align == CellAlign::Right) {
        align = Qt::AlignVCenter | Qt::AlignRight;
    }
    // Text that fits, or measures zero, is drawn in its box with its own alignment and no
    // clipping.
    if (advance <= rect.width() || advance <= 0) {
        painter.drawText(rect, static_cast<int>(align | Qt::TextDontClip), item.Text);
        return;
    }
    // The real face runs wider than the laid-out box: squeeze it in.
    painter.save();
    painter.translate(rect.left(), 0);
    // Only x is scaled, so y stays in page units: a 60-unit text in a 50-unit box is drawn at 5/6
    // width from the box's left edge, whatever its alignment.
    painter.scale(rect.width() / advance, 1.0);
    painter.drawText(QRectF(0, rect.top(), advance, rect.height()),
                     static_cast<int>(Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip),
                     item.Text);
    painter.restore();
}

} // namespace

// A page index outside the list counts as portrait.
void SetPageOrientation(QPagedPaintDevice& device, const ReportPages& pages, int pageIndex) {
    const bool landscape =
        pageIndex >= 0 && pageIndex < pages.Pages.size() && pages.Pages.at(pageIndex).Landscape;
    device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// highlight is an index into the page's items; only a text item at that index gets a yellow box
// behind it. A page index outside the list paints nothing.
void PaintReportPage(QPainter& painter, const ReportPages& pages, int pageIndex, double scale,
                     QPointF origin, int highlight) {
    if (pageIndex < 0 || pageIndex >= pages.Pages.size()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const PageGeometry geometry = pages.Pages.at(pageIndex).Geometry();
    painter.fillRect(QRectF(origin, QSizeF(geometry.Width() * scale, geometry.Height() * scale)),
                     ToColor(pages.BackColor));
    const QList<PageItem>& items = pages.Pages.at(pageIndex).Items;
    TextLooks looks(painter, scale);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PageItem& item = items.at(i);
        const QRectF rect = Scaled(item.Rect, scale, origin);
        const auto linePen = [&] {
            QPen pen(ToColor(item.Color));
            // Lines are 0.75 point wide but never under one device unit; at the PDF scale of
            // 1200/72 that makes 12.5.
            pen.setWidthF(std::max(1.0, 0.75 * scale));
            return pen;
        };
        switch (item.ItemKind) {
        case PageItem::KindFill:
            painter.fillRect(rect, ToColor(item.Color));
            break;
        case PageItem::KindLine:
            painter.setPen(linePen());
            // A line item keeps its ends as the rectangle's top-left and bottom-right corners.
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case PageItem::KindFrame:
            painter.setPen(linePen());
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        case PageItem::KindText:
            if (i == highlight) {
                painter.fillRect(rect, QColor(255, 255, 0));
            }
            PaintText(painter, looks, item, rect);
            break;
        }
    }
    painter.restore();
}

bool CanPaintReports() {
    // Fonts and their metrics need a QGuiApplication; a plain core application gives false.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QImage RenderReportPage(const ReportPages& pages, int pageIndex, int zoom, int highlight) {
    // 96 pixels per inch over 72 points, times the zoom clamped to 10..400 percent: zoom 150 gives
    // a scale of 2.
    const double scale = 96.0 / 72.0 * std::clamp(zoom, 10, 400) / 100.0;
    const PageGeometry geometry = pageIndex >= 0 && pageIndex < pages.Pages.size()
                                      ? pages.Pages.at(pageIndex).Geometry()
                                      : PageGeometry{};
    // A page index out of range yields a white page of the default geometry; without a GUI
    // application the image stays white.
    QImage image(qRound(geometry.Width() * scale), qRound(geometry.Height() * scale),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    if (CanPaintReports()) {
        QPainter painter(&image);
        PaintReportPage(painter, pages, pageIndex, scale, {}, highlight);
    }
    return image;
}

bool WriteReportPdf(const ReportPages& pages, const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (!CanPaintReports()) {
        return fail(QStringLiteral("PDF output needs the program's fonts (no GUI application)"));
    }
    // QSaveFile replaces the target only on commit, so a failed run leaves any earlier file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
    }
    {
        // The writer lives in this block so it is gone before the file is committed.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        SetPageOrientation(writer, pages, 0);
        // At 1200 units per inch one point is 1200/72 units, the scale used below; with zero
        // margins page coordinates start at the sheet's corner.
        writer.setResolution(1200);
        writer.setTitle(pages.Title);
        writer.setCreator(QStringLiteral("Korvella"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return fail(QStringLiteral("cannot start the PDF file"));
        }
        const double scale = 1200.0 / 72.0;
        for (int i = 0; i < pages.Pages.size(); ++i) {
            if (i > 0) {
                // The orientation is set before newPage so the page about to begin takes it; the
                // first page's was set before painting began.
                SetPageOrientation(writer, pages, i);
                writer.newPage();
            }
            PaintReportPage(painter, pages, i, scale);
        }
        painter.end();
    }
    if (!file.commit()) {
        return fail(file.errorString());
    }
    return true;
}

} // namespace kvl
