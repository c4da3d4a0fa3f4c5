#pragma once

#include "platform/ui/full_screen.h"
#include "reports/report_options.h"

#include <array>

class QCheckBox;
class QPlainTextEdit;

namespace kvl {

// "Customize Standings Report": which number each standings section has in
// the report and whether it starts a new page. The number boxes are
// chkSection0..35 (row r, number n at 6 r + n - 1); the new-page boxes
// chkNewPage0..5.
class CustomizeScreen : public FullScreen {
    Q_OBJECT
public:
    CustomizeScreen(ScreenContext context,
                    const std::array<StandingsSectionLayout, StandingsSections>& layout,
                    QWidget* parent = nullptr);

    const std::array<StandingsSectionLayout, StandingsSections>& Layout() const { return layout_; }

private:
    void NumberClicked(int row, int number, bool checked);
    void Show();

    std::array<StandingsSectionLayout, StandingsSections> layout_;
    std::array<std::array<QCheckBox*, StandingsSections>, StandingsSections> numbers_{};
    std::array<QCheckBox*, StandingsSections> newPage_{};
};

// "Commissioner Notes for League " + name: the notes of a stream's
// standings report, edited before it prints (txtNotes, cmdOK, cmdCancel).
class NotesWindow : public FullScreen {
    Q_OBJECT
public:
    NotesWindow(ScreenContext context, const QString& leagueName, const QString& notes,
                QWidget* parent = nullptr);
    QString Notes() const;

private:
    QPlainTextEdit* notes_;
};

} // namespace kvl
