/*
 * Builds the six scoring screens, and the Combine Stats dialog, on top of ScoringScreen's
 * bindings. Each constructor creates its controls through PointsBox, FlagBox, Options, Table and
 * TdDistanceChoice. Each control gets a function that finds its cell in the working rules from the
 * current position, category or touchdown type. The constructor then lays the controls out and
 * ends with Finish. RefreshScreen, run at the end of every Refresh, enables what the chosen
 * method, category or position-specific flag makes relevant. ShowFailure moves those choices to
 * the table a failed check names before the warning appears.
 */
#include "scoring/ui/scoring_screens.h"

#include "league/league.h"
#include "platform/ui/scroll_page.h"
#include "program/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Bounds-checked cell lookup for a rule table. An index below zero, or at or past N, gives
// nullptr; index 10 of a ten-entry table is one such case. A null cell makes its field show empty
// and ignore typing.
template <std::size_t N>
int16_t* At(std::array<int16_t, N>& table, int index) {
    return index < 0 || std::size_t(index) >= N ? nullptr : &table[std::size_t(index)];
}

// The group box takes the layout as its own.
QGroupBox* Group(QWidget* parent, const QString& caption, QLayout* layout) {
    auto* group = new QGroupBox(caption, parent);
    group->setLayout(layout);
    return group;
}

// Stacks the buttons vertically in list order; the caller adds the returned layout somewhere.
template <typename Button>
QVBoxLayout* Buttons(const QList<Button*>& buttons) {
    auto* layout = new QVBoxLayout;
    for (Button* b : buttons) {
        layout->addWidget(b);
    }
    return layout;
}

void SetAllEnabled(const QList<QWidget*>& widgets, bool enabled) {
    for (QWidget* w : widgets) {
        w->setEnabled(enabled);
    }
}

// Checks the button at index. An out-of-range index leaves whatever was checked before.
template <typename Button>
void Choose(const QList<Button*>& buttons, int index) {
    if (index >= 0 && index < buttons.size()) {
        buttons[index]->setChecked(true);
    }
}

// Captions of the six return-touchdown kinds. They are indexed 0-5 in the same order as the kind
// both team screens pass to ExcludeReturnIndex.
const QStringList kExcludeKinds{QStringLiteral("Interceptions"), QStringLiteral("Fumble Returns"),
                                QStringLiteral("Punt Returns"),  QStringLiteral("Kickoff Returns"),
                                QStringLiteral("Blocked Kicks"), QStringLiteral("Safeties")};

const char* const kPointsHelp = "Enter the points for each occurrence (whole number).";
const char* const kSubtractHelp = "Enter the points subtracted for each occurrence.";

// Turns a shared help text into a QString, reading it as Latin-1.
QString Help(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

// ---------------------------------------------------------------------------

CombineStatsDialog::CombineStatsDialog(ScoringRules& rules, QWidget* parent)
    : QDialog(parent), target_(rules), rules_(rules) {
    // target_ and rules_ both start from the rules the dialog is opened on. Clicks change rules_.
    // OK copies the mode and the two flags from rules_ to target_ before accepting, and Cancel
    // only rejects.
    setObjectName(QStringLiteral("frmCombine"));
    setWindowTitle(QStringLiteral("Combine Rushing & Receiving Stats"));
    auto* layout = new QVBoxLayout(this);
    // Doubled ampersands show as a single &, because Qt would otherwise take & as a shortcut
    // marker.
    const QStringList captions{
        QStringLiteral("Calculate rushing && receiving stats separately."),
        QStringLiteral("Combine rushing && receiving stats for both regular && bonus points."),
        QStringLiteral("Combine rushing && receiving stats for regular points only (bonus points "
                       "calculated separately).")};
    // Button ids 0-2 are the combine modes handed to SetOffenseCombineMode, in caption order.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], this);
        button->setObjectName(QStringLiteral("optCombine%1").arg(i));
        group->addButton(button, i);
        layout->addWidget(button);
        modes_.append(button);
    }
    combinePass_ =
        new QCheckBox(QStringLiteral("Also combine passing yards with rush/catch stats."), this);
    combinePass_->setObjectName(QStringLiteral("chkCombinePass"));
    requireBoth_ = new QCheckBox(QStringLiteral("Require stats in both rush && catch categories to "
                                                "qualify when combining stats."),
                                 this);
    requireBoth_->setObjectName(QStringLiteral("chkRequireBoth"));
    layout->addWidget(combinePass_);
    layout->addWidget(requireBoth_);
    layout->addWidget(new QLabel(QStringLiteral("* when combining stats, the values set up for the "
                                                "\"rushing\" category are used for calculation."),
                                 this));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // A mode click redraws the dialog, because CombiningOptionsEnabled decides from the updated
    // rules whether the two tick boxes are enabled.
    connect(group, &QButtonGroup::idClicked, this, [this](int mode) {
        SetOffenseCombineMode(rules_, mode);
        Refresh();
    });
    // Flags are stored as -1 for ticked and 0 for cleared, the same values ScoringScreen's FlagBox
    // uses.
    connect(combinePass_, &QCheckBox::clicked, this,
            [this](bool on) { rules_.CombinePassYards = on ? -1 : 0; });
    connect(requireBoth_, &QCheckBox::clicked, this,
            [this](bool on) { rules_.RequireBoth = on ? -1 : 0; });
    // Only these three fields are copied back to target_; nothing else in rules_ is.
    connect(ok, &QPushButton::clicked, this, [this] {
        target_.OffenseCombineMode = rules_.OffenseCombineMode;
        target_.CombinePassYards = rules_.CombinePassYards;
        target_.RequireBoth = rules_.RequireBoth;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the dialog from the rules as it opens.
    Refresh();
}

// Any nonzero flag shows as ticked. The two tick boxes stay visible but are disabled unless
// CombiningOptionsEnabled holds.
void CombineStatsDialog::Refresh() {
    Choose(modes_, rules_.OffenseCombineMode);
    const bool combining = CombiningOptionsEnabled(rules_);
    combinePass_->setChecked(rules_.CombinePassYards != 0);
    requireBoth_->setChecked(rules_.RequireBoth != 0);
    combinePass_->setEnabled(combining);
    requireBoth_->setEnabled(combining);
}

// ---------------------------------------------------------------------------

QVBoxLayout*
PlayerScoringScreen::PositionChoice(const QStringList& names,
                                    std::function<void(ScoringRules&, int, int)> copy) {
    // Builds the position options, which set position_, and one Copy To tick box per position.
    // Copy To passes position_ as the source, so the source's own tick is skipped and stays set.
    // copy_ then runs with the working rules, the source and each ticked target. The returned
    // layout stacks the options above a group holding the ticks and the button.
    positionNames_ = names;
    copy_ = std::move(copy);
    // The click only sets position_. The redraw that Options runs afterwards moves every
    // Slot()-based box to that position.
    Options(
        QStringLiteral("optPosition"), names, [this](int p) { position_ = p; }, &positions_);
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto* box = new QCheckBox(names[i], this);
        box->setObjectName(QStringLiteral("chkCopyTo%1").arg(i));
        copyTo_.append(box);
    }
    auto* button = new QPushButton(QStringLiteral("Copy To"), this);
    button->setObjectName(QStringLiteral("cmdCopyTo"));
    SetHelpText(button, QStringLiteral("Copy the tables of the chosen position to the positions "
                                       "checked."));
    connect(button, &QPushButton::clicked, this, [this] {
        CopyToTicked(copyTo_, position_, positionNames_,
                     [this](int target) { copy_(rules_, position_, target); });
    });
    copyButton_ = button;
    auto* copyLayout = Buttons(copyTo_);
    copyLayout->addWidget(button);
    auto* positionLayout = Buttons(positions_);
    positionLayout->addWidget(Group(this, QString(), copyLayout));
    return positionLayout;
}

// The position options, the copy ticks and the Copy To button are enabled together, and only with
// position-specific scoring on. The chosen option is re-checked even while they are disabled.
void PlayerScoringScreen::ShowPositionChoice(bool specific) {
    for (QRadioButton* b : positions_) {
        b->setEnabled(specific);
    }
    for (QCheckBox* b : copyTo_) {
        b->setEnabled(specific);
    }
    copyButton_->setEnabled(specific);
    Choose(positions_, position_);
}

// ---------------------------------------------------------------------------

OffensePlayerScoringScreen::OffensePlayerScoringScreen(Session& session, League& league,
                                                       bool newLeague)
    : PlayerScoringScreen(session, league, QStringLiteral("frmOffensePlayer"),
                          QStringLiteral("Offensive Player Scoring ("), newLeague) {
    // Stored in OffensePositionSpecific. Its click redraws the screen, and RefreshScreen then
    // enables or disables the position controls.
    QCheckBox* specific = FlagBox(
        QStringLiteral("chkPositionSpecific"), QStringLiteral("Use Position Specific Scoring"),
        [this] { return &rules_.OffensePositionSpecific; },
        QStringLiteral("Check to score each offensive position by its own tables."));
    // CopyOffensePosition is the copy run for each ticked target of Copy To.
    QVBoxLayout* positionLayout = PositionChoice(OffensePositionNames(), CopyOffensePosition);

    // Five touchdown types, numbered from 0. Their distance table sits in the slot TdSlotInUse
    // gives.
    QVBoxLayout* tdLayout =
        TdDistanceChoice({QStringLiteral("Pass"), QStringLiteral("Rush"), QStringLiteral("Catch"),
                          QStringLiteral("Punt Return"), QStringLiteral("Kickoff Return")},
                         0, [this] { return TdSlotInUse(); });

    // Two-point boxes for kinds 0-2, named txtTwoPoint0-2. Their cells follow Slot(), so they
    // change with the chosen position.
    auto* twoPoint = new QFormLayout;
    const QStringList kinds{QStringLiteral("Pass"), QStringLiteral("Rush"),
                            QStringLiteral("Catch")};
    for (int kind = 0; kind < 3; ++kind) {
        twoPoint->addRow(kinds[kind],
                         PointsBox(
                             QStringLiteral("txtTwoPoint%1").arg(kind),
                             [this, kind] {
                                 return At(rules_.TwoPointTable,
                                           ScoringRules::TwoPointIndex(kind, Slot()));
                             },
                             QStringLiteral("Enter the points for a two point conversion.")));
    }

    // The category options are captioned from the rules here and relabelled on every
    // RefreshScreen. A click only sets category_, which every performance box and the custom table
    // read.
    Options(
        QStringLiteral("optCategory"), PerformanceCategoryNames(rules_),
        [this](int c) { category_ = c; }, &categories_);
    // Performance columns used on this screen: 0 regular points, 1 increment, 2 bonus points, 3
    // bonus start, 4 further increment, 5 the first-level-only flag. Each is looked up for
    // category_ and Slot().
    QLineEdit* regular = PointsBox(
        QStringLiteral("txtRegularPoints"), [this] { return Performance(0); },
        QStringLiteral("Enter the regular points for each increment."));
    QLineEdit* increment = PointsBox(
        QStringLiteral("txtIncrement"), [this] { return Performance(1); },
        QStringLiteral("Enter the size of the increment."));
    QCheckBox* firstLevel = FlagBox(
        QStringLiteral("chkFirstLevelOnly"), QStringLiteral("Apply to first level only."),
        [this] { return Performance(5); },
        QStringLiteral("Check to give the regular points for the first increment only."));
    // Kept together so RefreshScreen can enable them when the category takes regular points.
    regularControls_ = {regular, increment, firstLevel};
    auto* regularLayout = new QHBoxLayout;
    regularLayout->addWidget(regular);
    regularLayout->addWidget(new QLabel(QStringLiteral("for each"), this));
    regularLayout->addWidget(increment);
    regularLayout->addWidget(firstLevel);

    // Incremental stores 0 and Custom 1 in the category's bonus-method cell. When that cell is out
    // of range, the click changes nothing in the rules. The redraw Options runs next then puts the
    // check back on Incremental.
    Options(
        QStringLiteral("optBonusMethod"), {QStringLiteral("Incremental"), QStringLiteral("Custom")},
        [this](int method) {
            if (int16_t* cell =
                    At(rules_.BonusMethod, ScoringRules::BonusMethodIndex(category_, Slot()))) {
                *cell = int16_t(method);
                Changed();
            }
        },
        &bonusMethods_);
    QLineEdit* bonus = PointsBox(
        QStringLiteral("txtBonusPoints"), [this] { return Performance(2); },
        QStringLiteral("Enter the bonus points."));
    QLineEdit* start = PointsBox(
        QStringLiteral("txtBonusStart"), [this] { return Performance(3); },
        QStringLiteral("Enter the value at which the bonus starts."));
    QLineEdit* further = PointsBox(
        QStringLiteral("txtBonusIncrement"), [this] { return Performance(4); },
        QStringLiteral("Enter the further increment for each bonus thereafter."));
    // These boxes are enabled together whenever the bonus method is not Custom.
    incrementalControls_ = {bonus, start, further};
    auto* incremental = new QHBoxLayout;
    incremental->addWidget(bonus);
    incremental->addWidget(new QLabel(QStringLiteral("starting at"), this));
    incremental->addWidget(start);
    incremental->addWidget(new QLabel(QStringLiteral("and for each"), this));
    incremental->addWidget(further);
    incremental->addWidget(new QLabel(QStringLiteral("thereafter."), this));
    // An open table follows category_ and Slot(), so its thresholds take four characters. Its
    // values are checked with the Range refusal.
    customTable_ = Table(
        QStringLiteral("Custom"), QString(),
        [this] {
            return LevelTableRef{LevelTableSource::CustomBonus, category_, Slot()};
        },
        LevelTableKind::Open, OpenTableRefusal::Range);

    auto* performance = Buttons(categories_);
    performance->addWidget(Group(this, QStringLiteral("Regular Points"), regularLayout));
    auto* methodLayout = Buttons(bonusMethods_);
    methodLayout->addLayout(incremental);
    methodLayout->addWidget(customTable_);
    performance->addWidget(Group(this, QStringLiteral("Bonus Method"), methodLayout));
    performance->addWidget(new QLabel(QStringLiteral("**NOTE: before entering performance stats, "
                                                     "make sure option for combining stats is set "
                                                     "up properly."),
                                      this));

    // Opens the Combine Stats dialog over the working rules.
    auto* combine = new QPushButton(QStringLiteral("Combine Stats"), this);
    combine->setObjectName(QStringLiteral("cmdCombine"));
    SetHelpText(combine, QStringLiteral("Set up how rushing and receiving stats are combined."));
    connect(combine, &QPushButton::clicked, this, &OffensePlayerScoringScreen::Combine);
    // The interception-thrown and fumble-lost boxes index their tables directly by Slot(), with no
    // category.
    auto* other = new QFormLayout;
    other->addRow(QStringLiteral("Interception thrown"),
                  PointsBox(
                      QStringLiteral("txtIntThrown"),
                      [this] { return At(rules_.IntThrownPoints, Slot()); }, Help(kSubtractHelp)));
    other->addRow(QStringLiteral("Fumble lost"),
                  PointsBox(
                      QStringLiteral("txtFumbleLost"),
                      [this] { return At(rules_.FumbleLostPoints, Slot()); }, Help(kSubtractHelp)));

    // The left column holds the position flag and choice, the two-point and subtract groups, and
    // the Combine button. The TD-distance and performance columns follow, and the performance
    // column takes the spare width. Everything scrolls as one page, and Finish comes last so that
    // Refresh fills all these bindings.
    auto* left = new QVBoxLayout;
    left->addWidget(specific);
    left->addWidget(Group(this, QString(), positionLayout));
    left->addWidget(Group(this, QStringLiteral("2 Point Conversion"), twoPoint));
    left->addWidget(Group(this, QStringLiteral("Subtract"), other));
    left->addWidget(combine);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(Group(this, QStringLiteral("TD Distance"), tdLayout));
    columns->addWidget(Group(this, QStringLiteral("Performance Scoring"), performance), 1);
    Body()->addWidget(ScrollPage(columns, this), 1);
    Finish();
}

// Cell k of the performance table for the chosen category and slot. At yields nullptr when the
// index falls outside the table.
int16_t* OffensePlayerScoringScreen::Performance(int k) {
    return At(rules_.PerformanceTable, ScoringRules::PerformanceIndex(k, category_, Slot()));
}

// The position controls are enabled from the flag, then the TD option and the category captions
// and choice are set. Last comes the enabling that depends on the bonus method.
void OffensePlayerScoringScreen::RefreshScreen() {
    ShowPositionChoice(rules_.OffensePositionSpecific != 0);
    ShowTdType();
    const QStringList names = PerformanceCategoryNames(rules_);
    for (int i = 0; i < categories_.size(); ++i) {
        // Any & in a category name is doubled so the button shows it as written, for example "A &
        // B" is set as "A && B".
        categories_[i]->setText(QString(names[i]).replace(u'&', QStringLiteral("&&")));
    }
    Choose(categories_, category_);
    SetAllEnabled(regularControls_, CategoryTakesRegularPoints(rules_, category_));
    const int16_t* method =
        At(rules_.BonusMethod, ScoringRules::BonusMethodIndex(category_, Slot()));
    // A missing cell counts as Incremental. The incremental boxes are then enabled and the custom
    // table disabled.
    const bool custom = method && *method == 1;
    Choose(bonusMethods_, custom ? 1 : 0);
    SetAllEnabled(incrementalControls_, !custom);
    customTable_->setEnabled(custom);
}

std::optional<ScoringCheckFailure> OffensePlayerScoringScreen::Check() const {
    return CheckOffensePlayerTables(rules_);
}

// Only the fields the failure sets are applied. A slot of 0-3 picks that position, a type of 0 or
// more picks the TD type, and a category of 0 or more picks the category. Negative values keep the
// current choice, and Ok redraws the screen afterwards.
void OffensePlayerScoringScreen::ShowFailure(const ScoringCheckFailure& failure) {
    if (failure.Slot >= 0 && failure.Slot < 4) {
        position_ = failure.Slot;
    }
    if (failure.Type >= 0) {
        tdType_ = failure.Type;
    }
    if (failure.Category >= 0) {
        category_ = failure.Category;
    }
}

// The dialog is modal over this screen. The screen is marked changed only when the dialog's OK was
// pressed. It is redrawn either way, so captions and enabling show the rules as they now stand.
void OffensePlayerScoringScreen::Combine() {
    CombineStatsDialog dialog(rules_, this);
    if (dialog.exec() == QDialog::Accepted) {
        Changed();
    }
    Refresh();
}

// ---------------------------------------------------------------------------

TeamOffenseScoringScreen::TeamOffenseScoringScreen(Session& session, League& league, bool newLeague)
    : ScoringScreen(session, league, QStringLiteral("frmOffenseTeam"),
                    QStringLiteral("Team Offense Scoring ("), newLeague) {
    // Stored in TeamOffenseCombineYards as -1 or 0.
    QCheckBox* combine = FlagBox(
        QStringLiteral("chkCombineYards"), QStringLiteral("Check if combining rush and pass yards"),
        [this] { return &rules_.TeamOffenseCombineYards; },
        QStringLiteral("Check to add rushing and passing yards before scoring them."));
    // Gives the table reference for one column of the team-offense tables: 0 rush yards, 1 pass
    // yards, 2 points scored. The slot is always 0.
    const auto level = [](int column) {
        return [column] { return LevelTableRef{LevelTableSource::TeamOffense, column, 0}; };
    };
    auto* tables = new QHBoxLayout;
    // All three tables are open. The two yardage tables use the Yardage refusal, and the points
    // table uses PointsScored.
    tables->addWidget(Table(QStringLiteral("RushLevel"), QStringLiteral("Rush Yards"), level(0),
                            LevelTableKind::Open, OpenTableRefusal::Yardage));
    tables->addWidget(Table(QStringLiteral("PassLevel"), QStringLiteral("Pass Yards"), level(1),
                            LevelTableKind::Open, OpenTableRefusal::Yardage));
    tables->addWidget(Table(QStringLiteral("PointsLevel"), QStringLiteral("Points Scored"),
                            level(2), LevelTableKind::Open, OpenTableRefusal::PointsScored));

    // Team two-point boxes use slot 7 and only kinds 1 and 2. Each is named by its kind, so Rush
    // is txtTwoPoint1.
    auto* twoPoint = new QFormLayout;
    twoPoint->addRow(
        QStringLiteral("Rush"),
        PointsBox(
            QStringLiteral("txtTwoPoint1"),
            [this] { return At(rules_.TwoPointTable, ScoringRules::TwoPointIndex(1, 7)); },
            Help(kPointsHelp)));
    twoPoint->addRow(
        QStringLiteral("Catch"),
        PointsBox(
            QStringLiteral("txtTwoPoint2"),
            [this] { return At(rules_.TwoPointTable, ScoringRules::TwoPointIndex(2, 7)); },
            Help(kPointsHelp)));
    // Coaching points for a win or a tie are single cells, independent of any choice on the
    // screen.
    auto* coaching = new QFormLayout;
    coaching->addRow(QStringLiteral("Win"),
                     PointsBox(
                         QStringLiteral("txtWinPoints"), [this] { return &rules_.TeamWinPoints; },
                         QStringLiteral("Enter the coaching points for a win.")));
    coaching->addRow(QStringLiteral("Tie"),
                     PointsBox(
                         QStringLiteral("txtTiePoints"), [this] { return &rules_.TeamTiePoints; },
                         QStringLiteral("Enter the coaching points for a tie.")));
    // The exclude flags use group 1 of ExcludeReturnTds. The team defense screen edits group 0
    // with the same six kinds.
    auto* exclude = new QVBoxLayout;
    for (int kind = 0; kind < 6; ++kind) {
        exclude->addWidget(FlagBox(
            QStringLiteral("chkExclude%1").arg(kind), kExcludeKinds[kind],
            [this, kind] {
                return At(rules_.ExcludeReturnTds, ScoringRules::ExcludeReturnIndex(1, kind));
            },
            QStringLiteral("Check to leave these touchdowns out of the team's points scored.")));
    }
    // The right column holds two-point, coaching and exclude groups. The left column holds the
    // combine flag and the three tables and takes the spare width.
    auto* right = new QVBoxLayout;
    right->addWidget(Group(this, QStringLiteral("2 Point Conversion"), twoPoint));
    right->addWidget(Group(this, QStringLiteral("Coaching Points"), coaching));
    right->addWidget(Group(this, QStringLiteral("Exclude From Team Points Scored"), exclude));
    right->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(combine);
    left->addLayout(tables);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    Body()->addWidget(ScrollPage(columns, this), 1);
    Finish();
}

std::optional<ScoringCheckFailure> TeamOffenseScoringScreen::Check() const {
    return CheckTeamOffenseTables(rules_);
}

// ---------------------------------------------------------------------------

DefensePlayerScoringScreen::DefensePlayerScoringScreen(Session& session, League& league,
                                                       bool newLeague)
    : PlayerScoringScreen(session, league, QStringLiteral("frmDefensePlayer"),
                          QStringLiteral("Defensive Player Scoring ("), newLeague) {
    // Stored in DefensePositionSpecific, which RefreshScreen reads to enable the position
    // controls.
    QCheckBox* specific = FlagBox(
        QStringLiteral("chkPositionSpecific"), QStringLiteral("Use Position Specific Scoring"),
        [this] { return &rules_.DefensePositionSpecific; },
        QStringLiteral("Check to score each defensive position by its own tables."));
    // Position names come from DefensePositionNames, and Copy To copies through
    // CopyDefensePosition.
    QVBoxLayout* positionLayout = PositionChoice(DefensePositionNames(), CopyDefensePosition);

    // Screen order: safety, half sack, interception, fumble recovery, tackle,
    // assist, pass defended; each field is named by its statistic's index.
    const std::pair<int, const char*> stats[] = {
        {3, "Safety"}, {2, "Half Sack"}, {1, "Interception"}, {0, "Fumble Recovery"},
        {4, "Tackle"}, {5, "Assist"},    {6, "Pass Defended"}};
    // For example, the first row, Safety, is txtStat3 and edits DefensiveStatIndex(3, Slot()).
    // Every row follows the chosen position.
    auto* statLayout = new QFormLayout;
    for (const auto& [statistic, caption] : stats) {
        statLayout->addRow(QString::fromLatin1(caption),
                           PointsBox(
                               QStringLiteral("txtStat%1").arg(statistic),
                               [this, statistic] {
                                   return At(rules_.DefensiveStatPoints,
                                             ScoringRules::DefensiveStatIndex(statistic, Slot()));
                               },
                               Help(kPointsHelp)));
    }
    // Five TD types, numbered from 0. The slot comes from DefenseTdSlot for the chosen position,
    // so the distance table changes with the position.
    QVBoxLayout* tdLayout =
        TdDistanceChoice({QStringLiteral("Interception"), QStringLiteral("Fumble Recovery"),
                          QStringLiteral("Blocked Kick"), QStringLiteral("Punt Return"),
                          QStringLiteral("Kickoff Return")},
                         0, [this] { return DefenseTdSlot(Slot()); });

    // Position controls on the left, then the stat boxes, then the TD-distance column, which takes
    // the spare width.
    auto* left = new QVBoxLayout;
    left->addWidget(specific);
    left->addWidget(Group(this, QString(), positionLayout));
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(Group(this, QStringLiteral("Defensive Stats"), statLayout));
    columns->addWidget(Group(this, QStringLiteral("TD Distance"), tdLayout), 1);
    Body()->addWidget(ScrollPage(columns, this), 1);
    Finish();
}

// Only the position controls and the TD option depend on the rules here. The stat boxes follow
// Slot() through their own cells.
void DefensePlayerScoringScreen::RefreshScreen() {
    ShowPositionChoice(rules_.DefensePositionSpecific != 0);
    ShowTdType();
}

std::optional<ScoringCheckFailure> DefensePlayerScoringScreen::Check() const {
    return CheckDefensePlayerTables(rules_);
}

// Slots 0-2 pick a position, and any other slot keeps the current one. A type of 0 or more picks
// the TD type.
void DefensePlayerScoringScreen::ShowFailure(const ScoringCheckFailure& failure) {
    if (failure.Slot >= 0 && failure.Slot < 3) {
        position_ = failure.Slot;
    }
    if (failure.Type >= 0) {
        tdType_ = failure.Type;
    }
}

// ---------------------------------------------------------------------------

TeamDefenseScoringScreen::TeamDefenseScoringScreen(Session& session, League& league, bool newLeague)
    : ScoringScreen(session, league, QStringLiteral("frmDefenseTeam"),
                    QStringLiteral("Defensive Team Scoring ("), newLeague) {
    // Team defense stats use slot 4 of the defensive stat table. For example, the Sack row is
    // txtStat2 and edits DefensiveStatIndex(2, 4).
    const std::pair<int, const char*> stats[] = {
        {1, "Interception"}, {0, "Fumble Recovery"}, {2, "Sack"}, {3, "Safety"}};
    auto* statLayout = new QFormLayout;
    for (const auto& [statistic, caption] : stats) {
        statLayout->addRow(QString::fromLatin1(caption),
                           PointsBox(
                               QStringLiteral("txtStat%1").arg(statistic),
                               [this, statistic] {
                                   return At(rules_.DefensiveStatPoints,
                                             ScoringRules::DefensiveStatIndex(statistic, 4));
                               },
                               Help(kPointsHelp)));
    }
    // Blocked kick and returned extra point are single cells, outside the stat table.
    statLayout->addRow(QStringLiteral("Blocked Kick"),
                       PointsBox(
                           QStringLiteral("txtBlockedKick"),
                           [this] { return &rules_.DefenseBlockedKickPoints; }, Help(kPointsHelp)));
    statLayout->addRow(QStringLiteral("Returned Extra Point"),
                       PointsBox(
                           QStringLiteral("txtXpReturn"),
                           [this] { return &rules_.DefenseXpReturnPoints; }, Help(kPointsHelp)));

    // Stored in DefenseCombineYards as -1 or 0.
    QCheckBox* combine = FlagBox(
        QStringLiteral("chkCombineYards"), QStringLiteral("Check if combining rush and pass yards"),
        [this] { return &rules_.DefenseCombineYards; },
        QStringLiteral("Check to add rushing and passing yards allowed before scoring them."));
    // Here Custom is 0 and Incremental is 1, the reverse of the offense bonus method's order. The
    // click stores the index in DefenseMethod and marks the screen changed.
    Options(
        QStringLiteral("optMethod"), {QStringLiteral("Custom"), QStringLiteral("Incremental")},
        [this](int method) {
            rules_.DefenseMethod = int16_t(method);
            Changed();
        },
        &methods_);
    // Columns 0-2 of the team-defense tables: rush allowed, pass allowed, points allowed. All use
    // slot 0.
    const auto level = [](int column) {
        return [column] { return LevelTableRef{LevelTableSource::TeamDefense, column, 0}; };
    };
    auto* tables = new QHBoxLayout;
    // The three tables are kept in customControls_ so RefreshScreen can enable them together for
    // the Custom method.
    customControls_ = {Table(QStringLiteral("RushLevel"), QStringLiteral("Rush Allowed"), level(0),
                             LevelTableKind::Open, OpenTableRefusal::Yardage),
                       Table(QStringLiteral("PassLevel"), QStringLiteral("Pass Allowed"), level(1),
                             LevelTableKind::Open, OpenTableRefusal::Yardage),
                       Table(QStringLiteral("PointsLevel"), QStringLiteral("Points Allowed"),
                             level(2), LevelTableKind::Open, OpenTableRefusal::PointsAllowed)};
    for (QWidget* w : customControls_) {
        tables->addWidget(w);
    }
    auto* incremental = new QGridLayout;
    // Each row pairs a points box with its increment box and a caption. These cells are fixed
    // members of rules_, so their addresses are taken once and captured by value. Unlike the table
    // cells, they do not depend on any choice.
    const std::tuple<const char*, const char*, int16_t*, int16_t*, const char*> rows[] = {
        {"txtRushAllowedPoints", "txtRushAllowedYards", &rules_.RushAllowedPoints,
         &rules_.RushAllowedYards, "rushing yards allowed"},
        {"txtPassAllowedPoints", "txtPassAllowedYards", &rules_.PassAllowedPoints,
         &rules_.PassAllowedYards, "passing yards allowed"},
        {"txtPointsAllowedPoints", "txtPointsAllowedIncrement", &rules_.PointsAllowedPoints,
         &rules_.PointsAllowedIncrement, "points allowed"}};
    int row = 0;
    // Each row reads "Subtract [points] for [increment] <what>". For example, row 0 edits
    // RushAllowedPoints and RushAllowedYards.
    for (const auto& [pointsName, sizeName, points, size, what] : rows) {
        QLineEdit* p = PointsBox(
            QString::fromLatin1(pointsName), [points] { return points; }, Help(kSubtractHelp));
        QLineEdit* s = PointsBox(
            QString::fromLatin1(sizeName), [size] { return size; },
            QStringLiteral("Enter the increment of ") + QString::fromLatin1(what) + u'.');
        incremental->addWidget(new QLabel(QStringLiteral("Subtract"), this), row, 0);
        incremental->addWidget(p, row, 1);
        incremental->addWidget(new QLabel(QStringLiteral("for"), this), row, 2);
        incremental->addWidget(s, row, 3);
        incremental->addWidget(new QLabel(QString::fromLatin1(what), this), row, 4);
        // Both boxes of each row join incrementalControls_, six boxes in all.
        incrementalControls_ << p << s;
        ++row;
    }

    // Five TD types, numbered from 0, in the team-defense slot. The slot does not depend on any
    // choice.
    QVBoxLayout* tdLayout =
        TdDistanceChoice({QStringLiteral("Interception"), QStringLiteral("Fumble Return"),
                          QStringLiteral("Blocked Punt"), QStringLiteral("Punt Return"),
                          QStringLiteral("Kickoff Return")},
                         0, [] { return int(TdTeamDefense); });
    // Slot 5 holds the team defense two-point points, for kinds 1 and 2 only.
    auto* twoPoint = new QFormLayout;
    for (int kind = 1; kind < 3; ++kind) {
        twoPoint->addRow(kind == 1 ? QStringLiteral("Rush") : QStringLiteral("Catch"),
                         PointsBox(
                             QStringLiteral("txtTwoPoint%1").arg(kind),
                             [this, kind] {
                                 return At(rules_.TwoPointTable,
                                           ScoringRules::TwoPointIndex(kind, 5));
                             },
                             Help(kPointsHelp)));
    }
    // Group 0 of ExcludeReturnTds: the six kinds left out of the points allowed.
    auto* exclude = new QVBoxLayout;
    for (int kind = 0; kind < 6; ++kind) {
        exclude->addWidget(FlagBox(
            QStringLiteral("chkExclude%1").arg(kind), kExcludeKinds[kind],
            [this, kind] {
                return At(rules_.ExcludeReturnTds, ScoringRules::ExcludeReturnIndex(0, kind));
            },
            QStringLiteral("Check to leave these touchdowns out of the points allowed.")));
    }

    // The method options head the middle column, followed by the custom tables and then the
    // incremental grid.
    auto* methodLayout = Buttons(methods_);
    methodLayout->addLayout(tables);
    methodLayout->addLayout(incremental);
    auto* left = new QVBoxLayout;
    left->addWidget(Group(this, QStringLiteral("Points"), statLayout));
    left->addWidget(Group(this, QStringLiteral("2 Point Conversion"), twoPoint));
    left->addWidget(Group(this, QStringLiteral("Exclude From Defensive Points Allowed"), exclude));
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(combine);
    middle->addLayout(methodLayout);
    middle->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle, 1);
    columns->addWidget(Group(this, QStringLiteral("Defensive TDs"), tdLayout));
    Body()->addWidget(ScrollPage(columns, this), 1);
    Finish();
}

// Any DefenseMethod other than 0 shows as Incremental and enables the incremental boxes.
void TeamDefenseScoringScreen::RefreshScreen() {
    const bool custom = rules_.DefenseMethod == 0;
    Choose(methods_, custom ? 0 : 1);
    SetAllEnabled(customControls_, custom);
    SetAllEnabled(incrementalControls_, !custom);
    ShowTdType();
}

std::optional<ScoringCheckFailure> TeamDefenseScoringScreen::Check() const {
    return CheckTeamDefenseTables(rules_);
}

// Only the TD type is taken from a failure, since this screen has no position or category choice.
void TeamDefenseScoringScreen::ShowFailure(const ScoringCheckFailure& failure) {
    if (failure.Type >= 0) {
        tdType_ = failure.Type;
    }
}

// ---------------------------------------------------------------------------

SpecialTeamsScoringScreen::SpecialTeamsScoringScreen(Session& session, League& league,
                                                     bool newLeague)
    : ScoringScreen(session, league, QStringLiteral("frmSpecialTeams"),
                    QStringLiteral("Special Teams Scoring ("), newLeague) {
    // Same order as team defense: 0 is Custom and 1 is Incremental, stored in SpecialTeamsMethod.
    Options(
        QStringLiteral("optMethod"), {QStringLiteral("Custom"), QStringLiteral("Incremental")},
        [this](int method) {
            rules_.SpecialTeamsMethod = int16_t(method);
            Changed();
        },
        &methods_);
    // Column 0 is yards allowed and column 1 is yards made, both at slot 0.
    const auto level = [](int column) {
        return [column] { return LevelTableRef{LevelTableSource::SpecialTeams, column, 0}; };
    };
    customControls_ = {Table(QStringLiteral("AllowedLevel"), QStringLiteral("Yards Allowed"),
                             level(0), LevelTableKind::Open, OpenTableRefusal::Yardage),
                       Table(QStringLiteral("MadeLevel"), QStringLiteral("Yards Made"), level(1),
                             LevelTableKind::Open, OpenTableRefusal::Yardage)};
    auto* tables = new QHBoxLayout;
    for (QWidget* w : customControls_) {
        tables->addWidget(w);
    }
    // Fixed example text for the custom tables. Every item added to this layout is a label, and
    // the loop makes each one wrap.
    auto* examples = new QVBoxLayout;
    examples->addWidget(new QLabel(
        QStringLiteral("Example: 0-99 yards is 0 points, 100-150 yards is 1 point, and 151 and "
                       "over is 2 points, you would set up the table as follows:"),
        this));
    examples->addWidget(new QLabel(QStringLiteral(" 99  -  0  150 -  1 999 -  2"), this));
    examples->addWidget(new QLabel(
        QStringLiteral("Example: at/under 100 yards is 3 points, 150 yards is 2 points, and 200 is "
                       "1 point, you would set up the table as follows:"),
        this));
    examples->addWidget(new QLabel(QStringLiteral("100 -  3 150 -  2 200 -  1"), this));
    for (int i = 0; i < examples->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(examples->itemAt(i)->widget())) {
            label->setWordWrap(true);
        }
    }

    // Two rows of boxes. The allowed row starts with a Subtract label, and the made row leaves
    // that first column empty.
    auto* incremental = new QGridLayout;
    QLineEdit* allowedPoints = PointsBox(
        QStringLiteral("txtReturnAllowedPoints"), [this] { return &rules_.ReturnAllowedPoints; },
        Help(kSubtractHelp));
    QLineEdit* allowedYards = PointsBox(
        QStringLiteral("txtReturnAllowedYards"), [this] { return &rules_.ReturnAllowedYards; },
        QStringLiteral("Enter the increment of return yards allowed."));
    QLineEdit* madePoints = PointsBox(
        QStringLiteral("txtReturnMadePoints"), [this] { return &rules_.ReturnMadePoints; },
        Help(kPointsHelp));
    QLineEdit* madeYards = PointsBox(
        QStringLiteral("txtReturnMadeYards"), [this] { return &rules_.ReturnMadeYards; },
        QStringLiteral("Enter the increment of return yards made."));
    incremental->addWidget(new QLabel(QStringLiteral("Subtract"), this), 0, 0);
    incremental->addWidget(allowedPoints, 0, 1);
    incremental->addWidget(new QLabel(QStringLiteral("for each"), this), 0, 2);
    incremental->addWidget(allowedYards, 0, 3);
    incremental->addWidget(new QLabel(QStringLiteral("yards allowed"), this), 0, 4);
    incremental->addWidget(madePoints, 1, 1);
    incremental->addWidget(new QLabel(QStringLiteral("for each"), this), 1, 2);
    incremental->addWidget(madeYards, 1, 3);
    incremental->addWidget(new QLabel(QStringLiteral("yards made"), this), 1, 4);
    // These four boxes are enabled together when the method is Incremental.
    incrementalControls_ = {allowedPoints, allowedYards, madePoints, madeYards};

    // Blocked punt, punt return and kickoff return are types 2-4.
    QVBoxLayout* tdLayout =
        TdDistanceChoice({QStringLiteral("Blocked Punt"), QStringLiteral("Punt Return"),
                          QStringLiteral("Kickoff Return")},
                         2, [] { return int(TdSpecialTeams); });
    // Two-point boxes for kinds 1 and 2 at slot 6, named txtTwoPoint1 and txtTwoPoint2.
    auto* other = new QFormLayout;
    for (int kind = 1; kind < 3; ++kind) {
        other->addRow(kind == 1 ? QStringLiteral("2 Point Rush") : QStringLiteral("2 Point Catch"),
                      PointsBox(
                          QStringLiteral("txtTwoPoint%1").arg(kind),
                          [this, kind] {
                              return At(rules_.TwoPointTable, ScoringRules::TwoPointIndex(kind, 6));
                          },
                          Help(kPointsHelp)));
    }
    other->addRow(QStringLiteral("Blocked Kick"),
                  PointsBox(
                      QStringLiteral("txtBlockedKick"),
                      [this] { return &rules_.SpecialTeamsBlockedKickPoints; }, Help(kPointsHelp)));
    other->addRow(QStringLiteral("Returned Extra Point"),
                  PointsBox(
                      QStringLiteral("txtXpReturn"),
                      [this] { return &rules_.SpecialTeamsXpReturnPoints; }, Help(kPointsHelp)));

    // The method column holds the options, the tables, the examples and the incremental grid. It
    // takes the spare width beside the TD and two-point column.
    auto* methodLayout = Buttons(methods_);
    methodLayout->addLayout(tables);
    methodLayout->addLayout(examples);
    methodLayout->addLayout(incremental);
    methodLayout->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(Group(this, QStringLiteral("Special Teams TDs"), tdLayout));
    right->addWidget(Group(this, QStringLiteral("2 Point Conversion"), other));
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(methodLayout, 1);
    columns->addLayout(right);
    Body()->addWidget(ScrollPage(columns, this), 1);
    Finish();
}

// Same rule as team defense: 0 shows the tables, and any other value the incremental boxes.
void SpecialTeamsScoringScreen::RefreshScreen() {
    const bool custom = rules_.SpecialTeamsMethod == 0;
    Choose(methods_, custom ? 0 : 1);
    SetAllEnabled(customControls_, custom);
    SetAllEnabled(incrementalControls_, !custom);
    ShowTdType();
}

std::optional<ScoringCheckFailure> SpecialTeamsScoringScreen::Check() const {
    return CheckSpecialTeamsTables(rules_);
}

// Types below 2 have no option on this screen, so only types 2 and above are taken. For example,
// type 4 selects the third option, Kickoff Return.
void SpecialTeamsScoringScreen::ShowFailure(const ScoringCheckFailure& failure) {
    if (failure.Type >= 2) {
        tdType_ = failure.Type;
    }
}

// ---------------------------------------------------------------------------

KickerScoringScreen::KickerScoringScreen(Session& session, League& league, bool newLeague)
    : ScoringScreen(session, league, QStringLiteral("frmKicking"),
                    QStringLiteral("Kicker Scoring ("), newLeague) {
    // Extra points kicked and missed are single cells of the rules.
    auto* points = new QFormLayout;
    points->addRow(QStringLiteral("Extra point kicked"),
                   PointsBox(
                       QStringLiteral("txtExtraPoint"), [this] { return &rules_.ExtraPointPoints; },
                       Help(kPointsHelp)));
    points->addRow(QStringLiteral("Extra point missed"),
                   PointsBox(
                       QStringLiteral("txtMissedExtraPoint"),
                       [this] { return &rules_.MissedExtraPointPoints; }, Help(kSubtractHelp)));
    // The kicker tables are touchdown-distance tables of types 0-3 in slot TdKicker: 0 made, 1
    // missed, 2 count, 3 yardage.
    const auto td = [](int type) {
        return [type] { return LevelTableRef{LevelTableSource::TdDistance, type, TdKicker}; };
    };
    auto* tables = new QHBoxLayout;
    // Made and missed are Distance tables, and count and yardage are KickerCount tables. None is
    // open, so their thresholds take three characters and the last threshold is read-only.
    tables->addWidget(
        Table(QStringLiteral("Made"), QStringLiteral("Made FGs"), td(0), LevelTableKind::Distance));
    tables->addWidget(Table(QStringLiteral("Missed"), QStringLiteral("Missed FGs"), td(1),
                            LevelTableKind::Distance));
    tables->addWidget(Table(QStringLiteral("Count"), QStringLiteral("# of  FGs"), td(2),
                            LevelTableKind::KickerCount));
    tables->addWidget(Table(QStringLiteral("Yardage"), QStringLiteral("FG Yardage"), td(3),
                            LevelTableKind::KickerCount));
    // No option choice here: each table's reference is fixed. The page is a single scrolled
    // column.
    auto* page = new QVBoxLayout;
    page->addWidget(Group(this, QStringLiteral("Extra Points"), points));
    page->addLayout(tables);
    page->addStretch(1);
    Body()->addWidget(ScrollPage(page, this), 1);
    Finish();
}

std::optional<ScoringCheckFailure> KickerScoringScreen::Check() const {
    return CheckKickingTables(rules_);
}

} // namespace kvl
