/*
 * Wraps a page in a frameless, resizable QScrollArea that takes the page's former parent, so the
 * page stretches to fill the area and scrolls only when the area is smaller than the page's
 * minimum size.
 */
#include "platform/ui/scroll_page.h"

#include <QLayout>
#include <QScrollArea>

namespace kvl {

QWidget* ScrollPage(QWidget* page) {
    auto* area = new QScrollArea(page->parentWidget());
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    // The page keeps the window's own background.
    area->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    return area;
}

QWidget* ScrollPage(QLayout* content, QWidget* parent) {
    auto* page = new QWidget(parent);
    content->setContentsMargins(0, 0, 0, 0);
    page->setLayout(content);
    return ScrollPage(page);
}

} // namespace kvl
