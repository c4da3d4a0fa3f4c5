/*
 * Provides two league pickers built on one two-column list of name and folder. LeagueChooserDialog
 * returns the single highlighted row; MultiSelectDialog returns any number of rows. Both keep a
 * copy of the rows and map each list item back to its row by position, so the list order must stay
 * the same as the rows' order. Each static Choose fills its dialog afresh from LeagueChooserRows.
 */
#include "app/ui/league_chooser.h"

#include "program/ui/screen_context.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Adds one top-level item per row in row order, which is the position mapping both dialogs rely
// on. Root decorations are hidden because the items never have children.
QTreeWidget* MakeList(const QStringList& headings, const QList<ChosenLeague>& rows,
                      QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("lstLeagues"));
    list->setRootIsDecorated(false);
    list->setColumnCount(2);
    list->setHeaderLabels(headings);
    for (const ChosenLeague& row : rows) {
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{row.Name, row.Folder}));
    }
    // The name column takes any spare width.
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return list;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

LeagueChooserDialog::LeagueChooserDialog(const QString& caption, const QList<ChosenLeague>& rows,
                                         QWidget* parent)
    : QDialog(parent),
      list_(MakeList({QStringLiteral("League Name"), QStringLiteral("Folder")}, rows, this)),
      rows_(rows) {
    setObjectName(QStringLiteral("OpenLeague"));
    setWindowTitle(caption);
    auto* ok = Button(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    auto* cancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &LeagueChooserDialog::ChooseHighlighted);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &LeagueChooserDialog::ChooseHighlighted);
    // In the default single-selection mode, making the first row current also selects it, so OK
    // works at once. An empty list leaves nothing current, and OK then does nothing.
    if (list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(0));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(420, 320);
}

// A missing current item gives index -1 and returns before currentItem() is dereferenced. An item
// that is current but was deselected with Ctrl+click is also refused.
void LeagueChooserDialog::ChooseHighlighted() {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || row >= rows_.size() || !list_->currentItem()->isSelected()) {
        return;
    }
    chosen_ = rows_[row];
    accept();
}

// The list appearance is applied after construction. The result is whatever Chosen() holds, which
// only ChooseHighlighted sets before accepting.
std::optional<ChosenLeague> LeagueChooserDialog::Choose(Session& session, const QString& caption,
                                                        QWidget* parent) {
    LeagueChooserDialog dialog(caption, LeagueChooserRows(session), parent);
    ApplyListAppearance(&dialog, session);
    dialog.exec();
    return dialog.Chosen();
}

MultiSelectDialog::MultiSelectDialog(Session& session, const QList<ChosenLeague>& rows,
                                     const QString& openLeague, QWidget* parent)
    : QDialog(parent), session_(session),
      list_(MakeList({QStringLiteral("League Names"), QStringLiteral("Folder")}, rows, this)),
      rows_(rows) {
    setObjectName(QStringLiteral("MultiSelect"));
    ApplyListAppearance(this, session);
    setWindowTitle(QStringLiteral("Select Leagues"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        // Preselects every row whose name matches the open league's trimmed name, ignoring case.
        // For example, " smith " selects a row named "Smith". A blank name selects nothing.
        item->setSelected(!openLeague.trimmed().isEmpty() &&
                          rows_[i].Name.compare(openLeague.trimmed(), Qt::CaseInsensitive) == 0);
    }
    auto* all = Button(QStringLiteral("cmdSelectAll"), QStringLiteral("Select All"), this);
    all->setToolTip(QStringLiteral("Click to select all leagues."));
    auto* none = Button(QStringLiteral("cmdSelectNone"), QStringLiteral("Select None"), this);
    none->setToolTip(QStringLiteral("Click to unselect all leagues."));
    auto* ok = Button(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    auto* cancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);
    // Select All and Select None act on the list directly, without going through the rows.
    connect(all, &QPushButton::clicked, list_, &QTreeWidget::selectAll);
    connect(none, &QPushButton::clicked, list_, &QTreeWidget::clearSelection);
    connect(ok, &QPushButton::clicked, this, &MultiSelectDialog::Accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Highlight league(s) to be processed and then click OK."), this));
    layout->addWidget(new QLabel(QStringLiteral("To select multiple leagues, hold down the Ctrl "
                                                "key and then click on the leagues to process."),
                                 this));
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(440, 360);
}

// Returns the rows in list order, not in the order they were clicked.
QList<ChosenLeague> MultiSelectDialog::Selected() const {
    QList<ChosenLeague> selected;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        if (list_->topLevelItem(i)->isSelected()) {
            selected.append(rows_[i]);
        }
    }
    return selected;
}

// An empty selection shows a message and keeps the dialog open, so an accepted dialog always has
// at least one league.
void MultiSelectDialog::Accept() {
    if (Selected().isEmpty()) {
        session_.Prompts().Show(
            QStringLiteral("Please select one or more leagues to process - or click 'Cancel' if "
                           "you don't wish to process any leagues at this time."),
            session_.MessageTitle, MessageIcon::Information);
        return;
    }
    accept();
}

std::optional<QList<ChosenLeague>>
MultiSelectDialog::Choose(Session& session, const QString& openLeague, QWidget* parent) {
    // Filled afresh each time, so a league created or deleted since shows.
    MultiSelectDialog dialog(session, LeagueChooserRows(session), openLeague, parent);
    // Cancel, Escape and closing the window all give nullopt. An accepted result is never empty.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Selected();
}

} // namespace kvl
