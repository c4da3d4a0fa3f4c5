/*
 * Builds the Customize Standings Report screen as a grid with one row per standings section: a row
 * of number boxes for the section's place in the report and a box for starting it on a new page.
 * The screen edits its own copy of the layout. Each click updates layout_ and Show then redraws
 * every box from it, so the boxes always follow layout_ rather than their own clicked state.
 * NotesWindow is a plain-text editor whose text Notes returns.
 */
#include "reports/ui/customize_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace kvl {

CustomizeScreen::CustomizeScreen(
    ScreenContext context, const std::array<StandingsSectionLayout, StandingsSections>& layout,
    QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("Customize"),
                 QStringLiteral("Customize Standings Report"), parent),
      layout_(layout) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Section Name"), this), 0, 0);
    auto* numbers = new QLabel(QStringLiteral("Section No. in Report"), this);
    // The caption spans the columns 1..StandingsSections that hold the number boxes.
    grid->addWidget(numbers, 0, 1, 1, StandingsSections);
    grid->addWidget(new QLabel(QStringLiteral("Start Section on New Page"), this), 0,
                    StandingsSections + 1);
    // The check boxes' caption "1    2    3    4    5    6", one number over
    // each column so that they line up at any font.
    for (int n = 1; n <= StandingsSections; ++n) {
        grid->addWidget(new QLabel(QString::number(n), this), 1, n, Qt::AlignHCenter);
    }
    const QStringList names = StandingsSectionNames();
    for (int r = 0; r < StandingsSections; ++r) {
        grid->addWidget(new QLabel(names.at(r), this), r + 2, 0);
        for (int n = 1; n <= StandingsSections; ++n) {
            auto* box = new QCheckBox(this);
            // Names are numbered by row, then number. Example with six sections: row 2, number 3
            // gives chkSection14.
            box->setObjectName(QStringLiteral("chkSection%1").arg(r * StandingsSections + n - 1));
            box->setToolTip(QString::number(n));
            grid->addWidget(box, r + 2, n, Qt::AlignHCenter);
            // Kept so that Show can set every box from the layout.
            numbers_[std::size_t(r)][std::size_t(n - 1)] = box;
            connect(box, &QCheckBox::clicked, this,
                    [this, r, n](bool checked) { NumberClicked(r, n, checked); });
        }
        auto* page = new QCheckBox(this);
        page->setObjectName(QStringLiteral("chkNewPage%1").arg(r));
        grid->addWidget(page, r + 2, StandingsSections + 1, Qt::AlignHCenter);
        newPage_[std::size_t(r)] = page;
        connect(page, &QCheckBox::clicked, this, [this, r](bool checked) {
            layout_[std::size_t(r)].NewPage = checked;
            MarkChanged();
        });
    }
    Body()->addLayout(grid);
    Body()->addStretch(1);
    // The boxes are set from the layout passed in before the screen opens.
    Show();
    // OK always accepts; the caller reads the edited copy through Layout.
    AddOkCancel([] { return true; }, true);
}

void CustomizeScreen::NumberClicked(int row, int number, bool checked) {
    if (checked) {
        // Checking a number is handed to CheckSectionNumber along with the whole layout.
        CheckSectionNumber(layout_, row, number);
    } else if (layout_[std::size_t(row)].Number == number) {
        layout_[std::size_t(row)].Number = 0;
    }
    // Redrawing every row shows whatever CheckSectionNumber changed in the layout, including rows
    // not clicked.
    Show();
    MarkChanged();
}

void CustomizeScreen::Show() {
    for (int r = 0; r < StandingsSections; ++r) {
        for (int n = 1; n <= StandingsSections; ++n) {
            numbers_[std::size_t(r)][std::size_t(n - 1)]->setChecked(
                layout_[std::size_t(r)].Number == n);
        }
        newPage_[std::size_t(r)]->setChecked(layout_[std::size_t(r)].NewPage);
    }
}

NotesWindow::NotesWindow(ScreenContext context, const QString& leagueName, const QString& notes,
                         QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("Notes"),
                 QStringLiteral("Commissioner Notes for League ") + leagueName.trimmed(), parent) {
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("txtNotes"));
    // Tab inserts a tab instead of moving the focus, so columns can be aligned as the help text
    // says.
    notes_->setTabChangesFocus(false);
    notes_->setPlainText(notes);
    SetHelpText(notes_, QStringLiteral("Use the Tab key to align any columns and use Enter to "
                                       "create a blank line."));
    Body()->addWidget(notes_);
    AddOkCancel([] { return true; }, true);
}

QString NotesWindow::Notes() const {
    return notes_->toPlainText();
}

} // namespace kvl
