/*
 * Tiles a pixmap over a widget from its paint event; the panel keeps its picture and schedules a
 * repaint whenever it is replaced.
 */
#include "platform/ui/wallpaper_panel.h"

#include <QPainter>

namespace kvl {

void PaintWallpaper(QWidget& widget, const QPixmap& picture) {
    if (picture.isNull()) {
        return;
    }
    QPainter painter(&widget);
    painter.drawTiledPixmap(widget.rect(), picture);
}

void WallpaperPanel::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void WallpaperPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    PaintWallpaper(*this, picture_);
}

} // namespace kvl
