/*
 * Applies the screen conventions' list look to item views: palette colours, alternating shading,
 * font and size, heading font, and grid lines drawn per edge by a delegate. ApplyListAppearance
 * does the work for one list. KeepListAppearance attaches a keeper, owned by the window, that
 * filters every application event and applies the look again whenever a list inside that window is
 * polished, so lists created later get it too. Lists named in kFixedFontLists keep their own font
 * family, which is remembered in a dynamic property on first use.
 */
#include "platform/ui/list_appearance.h"

#include "platform/ui/full_screen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

namespace kvl {
namespace {

// Dynamic property that holds the list's first font family; once set it is never overwritten, so
// every later call restores that same family.
const char* const kOwnFamilyProperty = "kvlOwnFontFamily";

// Exact, case-sensitive comparison of the object name with each entry of kFixedFontLists.
bool KeepsOwnFont(const QAbstractItemView* list) {
    for (const char* name : kFixedFontLists) {
        if (list->objectName() == QLatin1String(name)) {
            return true;
        }
    }
    return false;
}

// Headings get the application font at 8 points whatever the list size; a null header is left
// alone.
void ApplyHeadingFont(QHeaderView* header) {
    if (!header) {
        return;
    }
    QFont font = QApplication::font();
    font.setPointSizeF(8);
    header->setFont(font);
}

// A view that paints through the plain delegate gets the grid delegate; one
// with a delegate of its own keeps it.
void ApplyGridLines(QAbstractItemView* list, const ScreenConventions& c) {
    // Comparing metaObject pointers matches the exact class, so a subclass of either delegate
    // counts as the view's own and is left untouched.
    QAbstractItemDelegate* current = list->itemDelegate();
    const bool plain = !current ||
                       current->metaObject() == &QStyledItemDelegate::staticMetaObject ||
                       current->metaObject() == &GridLineDelegate::staticMetaObject;
    if (!plain) {
        return;
    }
    // A grid delegate that already has the same line settings is kept, so repeated calls on every
    // polish do not replace delegates needlessly.
    auto* grid = qobject_cast<GridLineDelegate*>(current);
    if (!grid || grid->Horizontal() != c.ListHorizontalLines ||
        grid->Vertical() != c.ListVerticalLines) {
        list->setItemDelegate(
            new GridLineDelegate(c.ListHorizontalLines, c.ListVerticalLines, list));
        // The old delegate is deleted only when the list is its parent, and deletion is deferred
        // to the event loop; a delegate parented elsewhere is left to its parent.
        if (current && current->parent() == list) {
            current->deleteLater();
        }
    }
    // The table's own grid would draw both directions at once, so it is turned off and the
    // delegate draws the lines instead.
    if (auto* table = qobject_cast<QTableView*>(list)) {
        table->setShowGrid(false);
    }
}

// Watches one window for list controls being readied for showing.
class ListAppearanceKeeper : public QObject {
public:
    // Being parented to the window, the keeper is destroyed with it, which also ends the
    // application-wide filter. Lists that exist now are styled at once; later ones are styled on
    // their Polish event.
    ListAppearanceKeeper(QWidget* window, const ScreenConventions& conventions)
        : QObject(window), window_(window), conventions_(conventions) {
        qApp->installEventFilter(this);
        for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) {
            Take(list);
        }
    }

protected:
    // Installed on qApp, so it sees events for every object in the application; it never consumes
    // one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* list = qobject_cast<QAbstractItemView*>(watched)) {
                Take(list);
            }
        }
        return false;
    }

private:
    // Runs from the constructor and on every Polish of a list, so it can run many times for one
    // list, and ApplyListAppearance must give the same result each time.
    void Take(QAbstractItemView* list) {
        // Headings are styled with their list; drop-downs live in their own window.
        if (qobject_cast<QHeaderView*>(list) || !window_->isAncestorOf(list) ||
            list->property(kOwnListAppearance).toBool()) {
            return;
        }
        ApplyListAppearance(list, conventions_);
    }

    QWidget* window_;
    ScreenConventions conventions_;
};

} // namespace

// The cell is painted normally first and the lines go over it. Their colour is the style's table
// grid-line hint; with no widget, or a hint of -1, the palette's Mid colour is used.
void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (!horizontal_ && !vertical_) {
        return;
    }
    const QWidget* widget = option.widget;
    const int gridHint =
        widget ? widget->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, widget) : -1;
    const QColor colour = gridHint != -1 ? QColor::fromRgba(static_cast<QRgb>(gridHint))
                                         : option.palette.color(QPalette::Mid);
    // save and restore keep the pen change from reaching later painting done with the same
    // painter.
    painter->save();
    painter->setPen(colour);
    const QRect r = option.rect;
    if (horizontal_) {
        // Each cell draws only its bottom and right edges, so the top row gets no top line and the
        // first column gets no left line.
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    if (vertical_) {
        painter->drawLine(r.topRight(), r.bottomRight());
    }
    painter->restore();
}

// Every part of the look is set from the conventions on each call, so calling it again after the
// conventions change brings the list up to date.
void ApplyListAppearance(QAbstractItemView* list, const ScreenConventions& c, double fontSize) {
    if (!list) {
        return;
    }
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, ColourFromValue(c.ListBackColor));
    palette.setColor(QPalette::AlternateBase, ColourFromValue(c.ListShadeColor));
    palette.setColor(QPalette::Text, ColourFromValue(c.ListForeColor));
    list->setPalette(palette);
    list->setAlternatingRowColors(c.ListAlternateShading);

    // A fontSize above 0 wins over the convention: 0 with ListFontSize 10 gives 10, and 12 gives
    // 12. If both are 0 or less, the font keeps its size.
    const double size = fontSize > 0 ? fontSize : c.ListFontSize;
    QFont font;
    // Fixed-font lists start from their current font and only have the family reset to the
    // remembered one; the rest start from the application font with the convention's bold flag.
    if (KeepsOwnFont(list)) {
        // The first call remembers the list's own family, so a second one
        // cannot take the desktop's in its place.
        if (!list->property(kOwnFamilyProperty).isValid()) {
            list->setProperty(kOwnFamilyProperty, list->font().family());
        }
        font = list->font();
        font.setFamily(list->property(kOwnFamilyProperty).toString());
    } else {
        font = QApplication::font();
        font.setBold(c.ListFontBold);
    }
    if (size > 0) {
        font.setPointSizeF(size);
    }
    list->setFont(font);

    if (auto* table = qobject_cast<QTableView*>(list)) {
        ApplyHeadingFont(table->horizontalHeader());
        ApplyHeadingFont(table->verticalHeader());
    } else if (auto* tree = qobject_cast<QTreeView*>(list)) {
        ApplyHeadingFont(tree->header());
    }
    ApplyGridLines(list, c);
    // Repaints the viewport so the new colours and delegate show at once.
    list->viewport()->update();
}

// The keeper's QObject parent is the window, so nothing has to be freed here.
void KeepListAppearance(QWidget* window, const ScreenConventions& conventions) {
    new ListAppearanceKeeper(window, conventions);
}

} // namespace kvl
