/*
 * Binds the scoring screens' fields to a working copy of the league's scoring rules and writes
 * that copy to the league only when OK passes. Each bound field, flag and level table keeps a
 * function that finds its cell in rules_ anew, so Refresh redraws every control for the position,
 * category or touchdown type now chosen. Refresh runs after every option click, flag click and
 * copy. A points field writes its value into its cell as it is typed, while a level-table
 * threshold is committed only when it is left, through a LevelTableEditor that may refuse it. Ok
 * first commits a threshold still being typed and stops if that was refused, then runs the
 * subclass's Check, and saves only after that.
 */
#include "scoring/ui/scoring_screen.h"

#include "league/league.h"
#include "platform/numbers.h"
#include "program/program_settings.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "scoring/scoring_table_editor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kvl {
namespace {

// Makes a box that takes an optional minus sign and digits, at most maxLength characters in all.
// An empty box or a lone minus still passes the validator. The box is as wide as maxLength plus
// four zeros, so a three-character box is seven zeros wide.
QLineEdit* NumberField(QWidget* parent, const QString& name, int maxLength) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), field));
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(u'0') * (maxLength + 4));
    return field;
}

// Turns a box's text into a rule cell value. Whatever ValInt yields is clamped to the int16 range,
// so a result of 40000 is stored as 32767 rather than wrapping.
int16_t ToInt16(const QString& text) {
    return int16_t(std::clamp(ValInt(text), -32768, 32767));
}

// The caption start ends in an opening parenthesis. The league name is added with its surrounding
// blanks trimmed, then a closing parenthesis, so "Kicker Scoring (" and " Main " give "Kicker
// Scoring (Main)".
QString Caption(const QString& start, const League& league) {
    return start + league.Options.LeagueName.trimmed() + u')';
}

} // namespace

// Lays out an optional caption across both columns, a header row, then one threshold box and one
// points box per level. Thresholds of open tables take four characters; those of other kinds take
// three. A threshold is committed only when editing finishes, because the editor may refuse it.
// Points go into the rules on every keystroke.
LevelTableWidget::LevelTableWidget(FullScreen& screen, ScoringRules& rules, const QString& prefix,
                                   const QString& caption, std::function<LevelTableRef()> table,
                                   LevelTableKind kind, OpenTableRefusal refusal)
    : QWidget(&screen), screen_(screen), rules_(rules), table_(std::move(table)), kind_(kind),
      refusal_(refusal) {
    setObjectName(QStringLiteral("tbl") + prefix);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    if (!caption.isEmpty()) {
        grid->addWidget(new QLabel(caption, this), row++, 0, 1, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("At/Under"), this), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Points"), this), row++, 1);
    const int thresholdLength = kind == LevelTableKind::Open ? 4 : 3;
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        QLineEdit* threshold = NumberField(
            this, QStringLiteral("txt%1AtUnder%2").arg(prefix).arg(level), thresholdLength);
        QLineEdit* points =
            NumberField(this, QStringLiteral("txt%1Points%2").arg(prefix).arg(level), 3);
        screen.SetHelpText(threshold,
                           QStringLiteral("Enter the value at or under which this level scores."));
        screen.SetHelpText(points, QStringLiteral("Enter the points scored at this level."));
        connect(threshold, &QLineEdit::editingFinished, this,
                [this, level] { ThresholdLeft(level); });
        connect(points, &QLineEdit::textEdited, this, [this, level] { PointsEdited(level); });
        grid->addWidget(threshold, row, 0);
        grid->addWidget(points, row++, 1);
        thresholds_[std::size_t(level)] = threshold;
        points_[std::size_t(level)] = points;
    }
}

// Built anew on each use, and the table reference is asked for again each time. Edits therefore
// land in the table of the position, category or type chosen at that moment.
LevelTableEditor LevelTableWidget::Editor() const {
    return LevelTableEditor(rules_, table_(), kind_, refusal_);
}

// Levels at or past EnabledLevels are blanked and disabled. A shown threshold of zero appears as
// an empty box, while its points still show.
void LevelTableWidget::Refresh() {
    const LevelTableEditor editor = Editor();
    const int enabled = editor.EnabledLevels();
    for (int level = 0; level < ScoringRules::Levels; ++level) {
        QLineEdit* threshold = thresholds_[std::size_t(level)];
        QLineEdit* points = points_[std::size_t(level)];
        const bool shown = level < enabled;
        const int16_t value = editor.ShownThreshold(level);
        threshold->setText(shown && value != 0 ? QString::number(value) : QString());
        points->setText(shown ? QString::number(editor.Points(level)) : QString());
        // Clearing the modified flag keeps this programmatic text from being taken for the user's
        // edit by ThresholdLeft.
        threshold->setModified(false);
        threshold->setEnabled(shown);
        points->setEnabled(shown);
    }
    // The last level of an ended table is always its end value.
    if (kind_ != LevelTableKind::Open) {
        thresholds_.back()->setReadOnly(true);
    }
}

// Commits a threshold when its box is left, but only if the user changed it since the last redraw
// or commit.
void LevelTableWidget::ThresholdLeft(int level) {
    QLineEdit* field = thresholds_[std::size_t(level)];
    // While a refusal is being shown for this table, refusing_ drops any further editingFinished
    // from its thresholds.
    if (refusing_ || !field->isModified()) {
        return;
    }
    // Cleared before committing, so a second editingFinished for the same change does not commit
    // it twice. That can happen when Enter is followed by a loss of focus.
    field->setModified(false);
    LevelTableEditor editor = Editor();
    // EditThreshold returns a message when it refuses the value. The warning is then shown and the
    // table is redrawn from the rules. Refused tells the screen, which then holds back the OK
    // pressed along with the refusal.
    if (const std::optional<QString> refusal = editor.EditThreshold(level, ValInt(field->text()))) {
        refusing_ = true;
        screen_.Prompts().Show(*refusal, screen_.windowTitle(), MessageIcon::Warning);
        Refresh();
        // Enter moves the focus on after the field has finished; take it back
        // once that has happened.
        QTimer::singleShot(0, field, [field] {
            field->setFocus();
            field->selectAll();
        });
        refusing_ = false;
        Q_EMIT Refused();
        return;
    }
    // The table is redrawn from the rules after an accepted edit, so the box shows the value as
    // the editor stored it. Edited then marks the screen changed.
    Refresh();
    Q_EMIT Edited();
}

// Runs on every keystroke, even for partial text such as a lone minus, and writes the clamped
// value at once. The table is not redrawn, so the typed text stays as it is.
void LevelTableWidget::PointsEdited(int level) {
    Editor().EditPoints(level, ToInt16(points_[std::size_t(level)]->text()));
    Q_EMIT Edited();
}

// rules_ is a ScoringRules member initialised from the league's rules. Edits stay in this copy
// until Ok saves it, and DiscardChanges reloads it.
ScoringScreen::ScoringScreen(Session& session, League& league, const QString& objectName,
                             const QString& captionStart, bool newLeague)
    : FullScreen(ScreenContextOf(session), objectName, Caption(captionStart, league)),
      session_(session), league_(league), rules_(league.Options.Scoring), newLeague_(newLeague) {}

// Adds OK and Cancel below the subclass's body, then fills every bound control. This must follow
// the subclass's own bindings, or Refresh would miss them.
void ScoringScreen::Finish() {
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    Body()->addLayout(buttons);
    SetOkCancel(ok, cancel);
    // In the guided set-up the defaults can be taken as they stand.
    ok->setEnabled(newLeague_);
    connect(ok, &QPushButton::clicked, this, &ScoringScreen::Ok);
    ok_ = ok;
    cancel_ = cancel;
    Refresh();
}

// With from 0 and positions 1 and 3 ticked, copy runs for 1 and then for 3. Each target is marked
// changed, announced and unticked in turn. A tick on the source itself is skipped and stays set.
// With nothing ticked, only the redraw happens.
void ScoringScreen::CopyToTicked(const QList<QCheckBox*>& ticks, int from, const QStringList& names,
                                 const std::function<void(int target)>& copy) {
    for (int target = 0; target < ticks.size(); ++target) {
        if (!ticks[target]->isChecked() || target == from) {
            continue;
        }
        copy(target);
        Changed();
        Prompts().Show(CopiedMessage(names[from], names[target]), Title(),
                       MessageIcon::Information);
        ticks[target]->setChecked(false);
    }
    Refresh();
}

// An option click sets tdType_ to firstType plus the option's index, so firstType 2 and the second
// option give type 3. The distance table asks for tdType_ and slot() each time it is used. It
// therefore follows both the chosen option and any position change behind slot.
QVBoxLayout* ScoringScreen::TdDistanceChoice(const QStringList& captions, int firstType,
                                             std::function<int()> slot) {
    firstTdType_ = firstType;
    tdType_ = firstType;
    Options(
        QStringLiteral("optTdType"), captions, [this](int t) { tdType_ = firstTdType_ + t; },
        &tdTypes_);
    auto* layout = new QVBoxLayout;
    for (QRadioButton* option : tdTypes_) {
        layout->addWidget(option);
    }
    layout->addWidget(Table(
        QStringLiteral("Td"), QString(),
        [this, slot = std::move(slot)] {
            return LevelTableRef{LevelTableSource::TdDistance, tdType_, slot()};
        },
        LevelTableKind::Distance));
    return layout;
}

// Maps tdType_ back to its option. A type below firstType, or past the last option, leaves the
// options as they are.
void ScoringScreen::ShowTdType() {
    const int index = tdType_ - firstTdType_;
    if (index >= 0 && index < tdTypes_.size()) {
        tdTypes_[index]->setChecked(true);
    }
}

// Cells are looked up again here. A field whose cell is null shows empty, and a flag with a null
// cell shows unticked. RefreshScreen runs last, so a subclass can enable or relabel controls after
// their values are in.
void ScoringScreen::Refresh() {
    for (const Binding& b : bindings_) {
        const int16_t* cell = b.Cell();
        b.Field->setText(cell ? QString::number(*cell) : QString());
    }
    for (const FlagBinding& f : flags_) {
        const int16_t* cell = f.Cell();
        f.Box->setChecked(cell && *cell != 0);
    }
    for (LevelTableWidget* table : tables_) {
        table->Refresh();
    }
    RefreshScreen();
}

// textEdited fires only for the user's typing, not for Refresh's setText, so a redraw never writes
// back into the rules. Typing into a field whose cell is null stores nothing and does not mark the
// screen changed.
QLineEdit* ScoringScreen::PointsBox(const QString& name, RuleCell cell, const QString& help,
                                    int maxLength) {
    QLineEdit* field = NumberField(this, name, maxLength);
    SetHelpText(field, help);
    connect(field, &QLineEdit::textEdited, this, [this, field, cell] {
        if (int16_t* value = cell()) {
            *value = ToInt16(field->text());
            Changed();
        }
    });
    bindings_.append({field, std::move(cell)});
    return field;
}

// A ticked box stores -1 and a cleared one 0. The whole screen is redrawn because a flag can
// change which controls the subclass enables. A click on a box with no cell is undone.
QCheckBox* ScoringScreen::FlagBox(const QString& name, const QString& caption, RuleCell cell,
                                  const QString& help) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    SetHelpText(box, help);
    connect(box, &QCheckBox::clicked, this, [this, box, cell](bool on) {
        if (int16_t* value = cell()) {
            *value = on ? int16_t(-1) : int16_t(0);
            Changed();
            Refresh();
        } else {
            box->setChecked(false);
        }
    });
    flags_.append({box, std::move(cell)});
    return box;
}

// Buttons get ids 0..n-1 in caption order. The click runs chosen before Refresh, so bound fields
// already follow the new choice when they are redrawn.
QButtonGroup* ScoringScreen::Options(const QString& name, const QStringList& captions,
                                     std::function<void(int)> chosen,
                                     QList<QRadioButton*>* buttons) {
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], this);
        button->setObjectName(name + QString::number(i));
        group->addButton(button, i);
        if (buttons) {
            buttons->append(button);
        }
    }
    connect(group, &QButtonGroup::idClicked, this, [this, chosen = std::move(chosen)](int id) {
        chosen(id);
        Refresh();
    });
    return group;
}

// Edited marks the screen changed. Refused sets refusedNow_, which holds back the OK that caused
// the refusal.
LevelTableWidget* ScoringScreen::Table(const QString& prefix, const QString& caption,
                                       std::function<LevelTableRef()> table, LevelTableKind kind,
                                       OpenTableRefusal refusal) {
    auto* widget =
        new LevelTableWidget(*this, rules_, prefix, caption, std::move(table), kind, refusal);
    connect(widget, &LevelTableWidget::Edited, this, &ScoringScreen::Changed);
    connect(widget, &LevelTableWidget::Refused, this, [this] { refusedNow_ = true; });
    tables_.append(widget);
    return widget;
}

// An accepted change also clears a held refusal, so the next OK goes ahead.
void ScoringScreen::Changed() {
    refusedNow_ = false;
    MarkChanged();
}

// Puts the league's stored rules back into the working copy.
void ScoringScreen::DiscardChanges() {
    rules_ = league_.Options.Scoring;
}

void ScoringScreen::Ok() {
    // A threshold still being typed counts as left.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    // std::exchange reads the hold and clears it in one step, so only this one OK is swallowed.
    // The focus was cleared first so that ThresholdLeft could commit or refuse a threshold still
    // being typed before this test.
    if (std::exchange(refusedNow_, false)) {
        return;
    }
    // ShowFailure moves the choices to the failing table before Refresh, so the warning appears
    // over the values it is about.
    if (const std::optional<ScoringCheckFailure> failure = Check()) {
        ShowFailure(*failure);
        Refresh();
        Prompts().Show(failure->Message, Title(), MessageIcon::Warning);
        return;
    }
    if (!SaveScoringRules(league_, rules_)) {
        return; // the failed write has been reported; the screen stays open
    }
    // Set before closing, so RunScoringScreenModal can read Saved once the Closed signal ends its
    // loop.
    saved_ = true;
    CloseSaved();
}

} // namespace kvl
