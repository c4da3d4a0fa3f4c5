#pragma once

#include "platform/report/document.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

namespace kvl {

// One painter for the preview, the printer and PDF, so all three show the
// same page. `scale` is device units per point; `origin` where the page's
// top left corner goes. The item `highlight` (a find hit) is marked.
void PaintReportPage(QPainter& painter, const ReportPages& pages, int pageIndex, double scale,
                     QPointF origin = {}, int highlight = -1);

// Turns the paper of a printer or PDF for the page about to begin: call
// before the painter begins for the first page, before newPage() for the
// others.
void SetPageOrientation(QPagedPaintDevice& device, const ReportPages& pages, int pageIndex);

// Painting text needs the fonts a GUI application brings.
bool CanPaintReports();

// The page as an image at `zoom` per cent of its size on a 96 dpi screen.
QImage RenderReportPage(const ReportPages& pages, int pageIndex, int zoom, int highlight = -1);

// Writes every page to a PDF file (US Letter, each page either way up),
// replacing it only when the whole file was written.
bool WriteReportPdf(const ReportPages& pages, const QString& path, QString* error = nullptr);

} // namespace kvl
