#pragma once

class QLayout;
class QWidget;

namespace kvl {

// A page that fills its place when there is room and scrolls when the
// window is smaller than the page needs, so no control is ever squeezed
// below its size or drawn over another.
QWidget* ScrollPage(QWidget* page);
// The same for a layout not yet set on a widget; its widgets move onto the page.
QWidget* ScrollPage(QLayout* content, QWidget* parent);

} // namespace kvl
