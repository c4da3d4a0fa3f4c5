#pragma once

#include "platform/screen_conventions.h"

#include <QStyledItemDelegate>

class QAbstractItemView;
class QWidget;

namespace kvl {

// Draws each cell as usual, then its bottom edge when horizontal lines are
// on and its right edge when vertical lines are on: a view's own grid can
// only draw both or neither.
class GridLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridLineDelegate(bool horizontal, bool vertical, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), horizontal_(horizontal), vertical_(vertical) {}

    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    bool horizontal_;
    bool vertical_;
};

// The list controls whose own fixed-width font stays; they take only the size.
inline constexpr const char* kFixedFontLists[] = {"lstSchedule"};

// A list control with this property set to true keeps the look its screen
// gives it (a sample of settings being chosen).
inline constexpr const char* kOwnListAppearance = "kvlOwnListAppearance";

// Gives one list control the list settings: colours, shading of the even
// rows, the desktop's font at the list size (or `fontSize` when above 0)
// in bold or not, headings at size 8, and the grid lines.
void ApplyListAppearance(QAbstractItemView* list, const ScreenConventions& conventions,
                         double fontSize = 0);

// Gives every list control of a window the list settings: those it has now
// and every one it shows later. Combo-box drop-downs are left alone.
void KeepListAppearance(QWidget* window, const ScreenConventions& conventions);

} // namespace kvl
