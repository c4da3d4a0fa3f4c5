#pragma once

#include <QPixmap>
#include <QWidget>

namespace kvl {

// Paints `picture` tiled over the whole of `widget` (nothing for a null
// picture). Called from a paint event.
void PaintWallpaper(QWidget& widget, const QPixmap& picture);

// A panel with a wallpaper behind its children: the main window's buttons,
// the preview of User Preferences.
class WallpaperPanel : public QWidget {
    Q_OBJECT
public:
    explicit WallpaperPanel(QWidget* parent = nullptr) : QWidget(parent) {}

    // A null picture shows the panel's own plain background.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace kvl
