/*
 * Implements a push button whose icon is a colour square and whose drop-down menu sets its value.
 * Palette entries set it directly, and the last entry asks the chooser, which defaults to the
 * colour dialog. Choosing either way stores the value, redraws the icon and emits ValueChosen;
 * SetValue only stores and redraws.
 */
#include "platform/ui/colour_button.h"

#include "platform/ui/full_screen.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace kvl {
namespace {

QIcon Swatch(const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The outline is drawn one pixel inside the edges so all four sides fit in the pixmap.
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pixmap);
}

} // namespace

int64_t ValueOfColour(const QColor& colour) {
    // Red goes to the low byte: red 255, green 128, blue 0 gives 0x0080FF.
    return int64_t(colour.red()) | (int64_t(colour.green()) << 8) | (int64_t(colour.blue()) << 16);
}

const std::vector<int64_t>& ColourButton::Palette() {
    // The sixteen desktop colours and a few light shades that suit list rows.
    static const std::vector<int64_t> palette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
        0xC0FFFF, 0xFFFFC0, 0xC0FFC0, 0xFFC0C0, 0xF0E0E0, 0xE0E0F0};
    return palette;
}

ColourButton::ColourButton(QWidget* parent)
    : QPushButton(parent), chooser_([](const QColor& initial, QWidget* owner) {
          const QColor chosen = QColorDialog::getColor(initial, owner);
          // The dialog returns an invalid colour when cancelled, which becomes nothing.
          return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
      }) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuColours"));
    int n = 0;
    for (const int64_t value : Palette()) {
        QAction* action = menu->addAction(Swatch(ColourFromValue(value), 16),
                                          ColourFromValue(value).name(QColor::HexRgb));
        // Actions are named by their palette position, starting at mnuColour0.
        action->setObjectName(QStringLiteral("mnuColour%1").arg(n++));
        connect(action, &QAction::triggered, this, [this, value] { Choose(value); });
    }
    menu->addSeparator();
    QAction* other = menu->addAction(QStringLiteral("Other..."));
    other->setObjectName(QStringLiteral("mnuColourOther"));
    connect(other, &QAction::triggered, this, &ColourButton::ChooseOther);
    setMenu(menu);
    SetValue(0);
}

void ColourButton::SetValue(int64_t value) {
    value_ = value;
    setIcon(Swatch(ColourFromValue(value), 24));
    setIconSize(QSize(24, 16));
}

void ColourButton::Choose(int64_t value) {
    SetValue(value);
    Q_EMIT ValueChosen(value);
}

void ColourButton::ChooseOther() {
    // The dialog starts at the current colour and is owned by this button's window.
    if (const std::optional<QColor> colour = chooser_(ColourFromValue(value_), window())) {
        Choose(ValueOfColour(*colour));
    }
}

} // namespace kvl
