/*
 * Builds the report option pages, one widget per report kind, and moves values between their
 * controls and a ReportOptions. BuildPage creates and records the page for a kind. Only the
 * controls of built pages exist: Show passes over missing ones through null-tolerant helpers,
 * while Store reads one kind's controls and needs that kind's page built. ApplyLeague changes
 * captions, week ranges and the choices allowed from the league options, and touches controls on
 * several pages at once. The Use mode decides whether the leaders page and kind 12 get a week
 * range and whether the two activity boxes are linked.
 */
#include "reports/ui/report_option_pages.h"

#include "league/league_options.h"
#include "nfl/nfl_tables.h"
#include "reports/weekly_reports.h"
#include "season/rosters_lineups.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvl {
namespace {

// Makes N radio buttons named name0, name1 and so on, in order; a missing caption gives empty text
// because QStringList::value returns a default out of range.
template <std::size_t N>
std::array<QRadioButton*, N> Choices(QWidget* parent, QVBoxLayout* layout, const QString& name,
                                     const QStringList& captions) {
    std::array<QRadioButton*, N> buttons{};
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(captions.value(int(i)), parent);
        buttons[i]->setObjectName(name + QString::number(i));
        layout->addWidget(buttons[i]);
    }
    return buttons;
}

// Returns the index of the first checked button, or fallback when none is checked or the page was
// never built, so Store then keeps the stored value.
template <std::size_t N>
int Chosen(const std::array<QRadioButton*, N>& buttons, int fallback) {
    for (std::size_t i = 0; i < N; ++i) {
        if (buttons[i] && buttons[i]->isChecked()) {
            return int(i);
        }
    }
    return fallback;
}

// Ignores indexes outside 0..N-1 and unbuilt buttons, e.g. a stored 5 for a three-way choice
// leaves the buttons as they are.
template <std::size_t N>
void Choose(const std::array<QRadioButton*, N>& buttons, int index) {
    if (index >= 0 && index < int(N) && buttons[std::size_t(index)]) {
        buttons[std::size_t(index)]->setChecked(true);
    }
}

// Null-tolerant so Show can run before every page exists.
void SetChecked(QCheckBox* box, bool on) {
    if (box) {
        box->setChecked(on);
    }
}

void SetNumber(QLineEdit* field, int value) {
    if (field) {
        field->setText(QString::number(value));
    }
}

// Returns the group box and hands its new vertical layout back through layout, where the caller
// adds the frame's buttons.
QGroupBox* Frame(QWidget* parent, const QString& title, QVBoxLayout** layout) {
    auto* frame = new QGroupBox(title, parent);
    *layout = new QVBoxLayout(frame);
    return frame;
}

// Stored free-agent sort codes are 1-based into this list: 1 Position, 2 Fantasy Points, 3 NFL
// Team.
const QStringList& FreeAgentSortNames() {
    static const QStringList names{QStringLiteral("Position"), QStringLiteral("Fantasy Points"),
                                   QStringLiteral("NFL Team")};
    return names;
}

} // namespace

QCheckBox* NamedCheckBox(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLineEdit* NamedLineEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    return field;
}

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Null, blank or non-numeric text gives nullopt so each caller picks its own default; surrounding
// spaces are ignored, e.g. " 12 " gives 12 and "1.5" gives nullopt.
std::optional<int> FieldNumber(const QLineEdit* field) {
    bool ok = false;
    const int value = field ? field->text().trimmed().toInt(&ok) : 0;
    return ok ? std::optional<int>(value) : std::nullopt;
}

ReportOptionPages::ReportOptionPages(Use use) : use_(use) {}

// True only for kinds listed in Kinds.
bool ReportOptionPages::HasPage(int kind) {
    return std::ranges::find(Kinds, kind) != std::end(Kinds);
}

// Kinds 1, 6 to 9 and 11 have no page and return null without touching pages_; every built page is
// recorded at its own kind index.
QWidget* ReportOptionPages::BuildPage(int kind, QWidget* parent) {
    QWidget* page = nullptr;
    switch (kind) {
    case 0:
        page = BuildWeekly(parent);
        break;
    case 2:
        page = BuildRoster(parent);
        break;
    case 3:
        page = BuildLineups(parent);
        break;
    case 4:
        page = BuildTransactions(parent);
        break;
    case 5:
        page = BuildLeaders(parent);
        break;
    case 10:
        page = BuildFreeAgents(parent);
        break;
    case 12:
    case 13:
        page = BuildKeepTogether(kind, parent);
        break;
    default:
        return nullptr;
    }
    pages_[std::size_t(kind)] = page;
    return page;
}

QWidget* ReportOptionPages::BuildWeekly(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* v = nullptr;
    layout->addWidget(Frame(page, QStringLiteral("Report Options"), &v));
    weeklyScoring_ = Choices<3>(page, v, QStringLiteral("optWeeklyScoring"),
                                {QStringLiteral("Print detail report only"),
                                 QStringLiteral("Print summary report only"),
                                 QStringLiteral("Print both detail and summary reports")});
    layout->addWidget(Frame(page, QStringLiteral("Reserve Options"), &v));
    reserveOption_ =
        Choices<3>(page, v, QStringLiteral("optReserveOption"),
                   {QStringLiteral("Print reserves"), QStringLiteral("Print reserve totals only"),
                    QStringLiteral("Print all players on roster")});
    // keepTogether_ is indexed by report kind, so weekly uses slot 0, the roster 2, the lineups 3,
    // and the plain pages 12 and 13.
    keepTogether_[0] =
        NamedCheckBox(page, QStringLiteral("chkKeepTogether0"),
                      QStringLiteral("Keep roster together on a single page (summary only)"));
    layout->addWidget(keepTogether_[0]);
    layout->addStretch();
    return page;
}

QWidget* ReportOptionPages::BuildRoster(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* v = nullptr;
    layout->addWidget(Frame(page, QStringLiteral("Display Order"), &v));
    teamRoster_ = Choices<2>(page, v, QStringLiteral("optTeamRoster"),
                             {QStringLiteral("Fantasy Team"), QStringLiteral("NFL Team")});
    layout->addWidget(Frame(page, QStringLiteral("YTD Points"), &v));
    ytd_ = Choices<4>(page, v, QStringLiteral("optYTD"),
                      {QStringLiteral("Don't display year-to-date fantasy points"),
                       QStringLiteral("Include all fantasy points whether on a roster or not"),
                       QStringLiteral("Include only if on the current team roster"),
                       QStringLiteral("Include only if on the roster and a starter or reserve")});
    nflOpponent_ = NamedCheckBox(page, QStringLiteral("chkDisplayNFLOpponent"),
                                 QStringLiteral("Display NFL opponent for the week"));
    keepTogether_[2] = NamedCheckBox(page, QStringLiteral("chkKeepTogether2"),
                                     QStringLiteral("Keep roster together on a single page"));
    layout->addWidget(nflOpponent_);
    layout->addWidget(keepTogether_[2]);
    layout->addStretch();
    return page;
}

QWidget* ReportOptionPages::BuildLineups(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* v = nullptr;
    layout->addWidget(Frame(page, QStringLiteral("Group By"), &v));
    lineups_ = Choices<2>(page, v, QStringLiteral("optLineups"),
                          {QStringLiteral("Fantasy Team"), QStringLiteral("NFL Team")});
    // The frame is kept so that ApplyLeague can disable all its display buttons at once; the
    // buttons are parented to the frame for that reason.
    displayFrame_ = Frame(page, QStringLiteral("Display Order"), &v);
    displayFrame_->setObjectName(QStringLiteral("fraDisplay"));
    layout->addWidget(displayFrame_);
    display_ = Choices<2>(displayFrame_, v, QStringLiteral("optDisplay"),
                          {QStringLiteral("Schedule"), QStringLiteral("Team #")});
    lineupOpponent_ = NamedCheckBox(page, QStringLiteral("chkLineupOpponent"),
                                    QStringLiteral("Display NFL opponent for the week"));
    lineupReserves_ = NamedCheckBox(page, QStringLiteral("chkLineupReserves"),
                                    QStringLiteral("Display Reserves"));
    keepTogether_[3] = NamedCheckBox(page, QStringLiteral("chkKeepTogether3"),
                                     QStringLiteral("Keep roster together on a single page"));
    layout->addWidget(lineupOpponent_);
    layout->addWidget(lineupReserves_);
    layout->addWidget(keepTogether_[3]);
    layout->addStretch();
    // Called from both the lineups and the transactions builders; it connects only when the later
    // of the two pages is built and both boxes exist.
    LinkActivity();
    return page;
}

// Pair indexes fromWeek_ and toWeek_: 0 transactions, 1 leaders, 2 free agents, 3 kind 12. Each
// field takes two characters, so weeks up to 99.
void ReportOptionPages::AddWeekPair(QWidget* parent, QGridLayout* grid, int row, int pair) {
    grid->addWidget(new QLabel(QStringLiteral("From Week"), parent), row, 0);
    fromWeek_[std::size_t(pair)] =
        NamedLineEdit(parent, QStringLiteral("txtFromWeek%1").arg(pair), 2);
    grid->addWidget(fromWeek_[std::size_t(pair)], row, 1);
    grid->addWidget(new QLabel(QStringLiteral("To Week"), parent), row, 2);
    toWeek_[std::size_t(pair)] = NamedLineEdit(parent, QStringLiteral("txtToWeek%1").arg(pair), 2);
    grid->addWidget(toWeek_[std::size_t(pair)], row, 3);
}

QWidget* ReportOptionPages::BuildTransactions(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* v = nullptr;
    layout->addWidget(Frame(page, QStringLiteral("Transactions"), &v));
    transactions_ = Choices<3>(page, v, QStringLiteral("optTransactions"),
                               {QStringLiteral("Current Week"), QStringLiteral("Week Range"),
                                QStringLiteral("Year To Date")});
    auto* grid = new QGridLayout;
    AddWeekPair(page, grid, 0, 0);
    layout->addLayout(grid);
    tranActivity_ =
        NamedCheckBox(page, QStringLiteral("chkTranActivity"),
                      QStringLiteral("Only display teams that have activity for week(s)"));
    layout->addWidget(tranActivity_);
    layout->addStretch();
    LinkActivity();
    return page;
}

void ReportOptionPages::LinkActivity() {
    // One stored character holds both boxes. On the tabs both are in view at
    // once; the stream panel shows one report's page and stores only that.
    if (use_ != Use::Tabs || !tranActivity_ || !lineupReserves_) {
        return;
    }
    // Each toggle sets the other box; setChecked with the value a box already holds emits no
    // further toggled signal, so the pair settles after one round.
    QObject::connect(tranActivity_, &QCheckBox::toggled, lineupReserves_, &QCheckBox::setChecked);
    QObject::connect(lineupReserves_, &QCheckBox::toggled, tranActivity_, &QCheckBox::setChecked);
}

QWidget* ReportOptionPages::BuildLeaders(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* v = nullptr;
    layout->addWidget(Frame(page, QStringLiteral("Include Options"), &v));
    leaders_ = Choices<3>(page, v, QStringLiteral("optLeaders"),
                          {QStringLiteral("Include all NFL players"),
                           QStringLiteral("Include only players on a fantasy roster"),
                           QStringLiteral("Include only players that are starters")});
    auto* grid = new QGridLayout;
    const QStringList names = LeaderPositionNames();
    grid->addWidget(new QLabel(QStringLiteral("Minimum Points"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Maximum Players"), page), 0, 2);
    // Row 0 holds the column headers, so position i goes in grid row i+1; minimum points take four
    // characters and maximum players two.
    for (int i = 0; i < LeaderPositions; ++i) {
        const auto p = std::size_t(i);
        leaderChecks_[p] = NamedCheckBox(page, QStringLiteral("chkLeaders%1").arg(i), names.at(i));
        leaderMin_[p] = NamedLineEdit(page, QStringLiteral("txtLeaderMinPoints%1").arg(i), 4);
        leaderMax_[p] = NamedLineEdit(page, QStringLiteral("txtLeaderMaxPlayers%1").arg(i), 2);
        grid->addWidget(leaderChecks_[p], i + 1, 0);
        grid->addWidget(leaderMin_[p], i + 1, 1);
        grid->addWidget(leaderMax_[p], i + 1, 2);
    }
    // Only the tabs place a week range below the position rows.
    if (use_ == Use::Tabs) {
        AddWeekPair(page, grid, LeaderPositions + 1, 1);
    }
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget* ReportOptionPages::BuildFreeAgents(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    const QStringList names = LeaderPositionNames();
    for (int i = 0; i < LeaderPositions; ++i) {
        freePositions_[std::size_t(i)] =
            NamedCheckBox(page, QStringLiteral("chkFreePosition%1").arg(i), names.at(i));
        left->addWidget(freePositions_[std::size_t(i)]);
    }
    auto* grid = new QGridLayout;
    AddWeekPair(page, grid, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Minimum Points"), page), 1, 0);
    faMinimum_ = NamedLineEdit(page, QStringLiteral("txtFAMinimum"), 5);
    grid->addWidget(faMinimum_, 1, 1);
    left->addLayout(grid);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    sortList_ = new QListWidget(page);
    sortList_->setObjectName(QStringLiteral("lstSort"));
    // The user reorders the sort names by dragging, and Store reads the list's final order.
    sortList_->setDragDropMode(QAbstractItemView::InternalMove);
    right->addWidget(new QLabel(QStringLiteral("Sort Order"), page));
    right->addWidget(sortList_);
    freeNfl_ = new QListWidget(page);
    freeNfl_->setObjectName(QStringLiteral("lstFreeNFL"));
    freeNfl_->setSelectionMode(QAbstractItemView::MultiSelection);
    // The rows are added in team order, so a row index is the team number; all start selected.
    for (int i = 0; i < NflTeamCount; ++i) {
        freeNfl_->addItem(NflTeamName(i));
    }
    freeNfl_->selectAll();
    right->addWidget(freeNfl_);
    layout->addLayout(right);
    return page;
}

// Serves kinds 12 and 13; only kind 12 on the tabs gets a week range, as pair 3.
QWidget* ReportOptionPages::BuildKeepTogether(int kind, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    if (use_ == Use::Tabs && kind == 12) {
        auto* grid = new QGridLayout;
        AddWeekPair(page, grid, 0, 3);
        layout->addLayout(grid);
    }
    keepTogether_[std::size_t(kind)] =
        NamedCheckBox(page, QStringLiteral("chkKeepTogether%1").arg(kind),
                      QStringLiteral("Keep roster together on a single page"));
    layout->addWidget(keepTogether_[std::size_t(kind)]);
    layout->addStretch();
    return page;
}

// Writes every stored option into whichever controls exist; controls of unbuilt pages are skipped.
void ReportOptionPages::Show(const ReportOptions& o) {
    Choose(weeklyScoring_, o.WeeklyScoring);
    Choose(reserveOption_, o.ReserveOption);
    Choose(teamRoster_, o.TeamRosterOrder);
    Choose(ytd_, o.Ytd);
    Choose(lineups_, o.LineupsGroupBy);
    Choose(leaders_, o.LeadersInclude);
    Choose(display_, o.LineupDisplay);
    Choose(transactions_, o.Transactions);
    SetChecked(nflOpponent_, o.RosterNflOpponent);
    SetChecked(keepTogether_[0], o.KeepWeeklyScoring);
    SetChecked(keepTogether_[2], o.KeepRoster);
    SetChecked(keepTogether_[3], o.KeepLineups);
    SetChecked(keepTogether_[12], o.KeepAverages);
    SetChecked(keepTogether_[13], o.KeepCoaching);
    SetChecked(lineupOpponent_, o.LineupOpponent);
    SetChecked(lineupReserves_, o.LineupReserves);
    SetChecked(tranActivity_, o.TransactionActivity());
    SetNumber(faMinimum_, o.FreeAgentMinimum);
    for (int i = 0; i < LeaderPositions; ++i) {
        const auto p = std::size_t(i);
        SetChecked(leaderChecks_[p], o.Leaders[p]);
        SetNumber(leaderMin_[p], o.LeaderMinPoints[p]);
        SetNumber(leaderMax_[p], o.LeaderMaxPlayers[p]);
    }
    if (sortList_) {
        sortList_->clear();
        // Each stored code c shows the name at c-1, e.g. {2,1,3} lists Fantasy Points, Position,
        // NFL Team; a code outside 1..3 gives an empty row.
        for (const int s : o.FreeAgentSort) {
            sortList_->addItem(FreeAgentSortNames().value(s - 1));
        }
    }
}

// Copies only this kind's controls into o. A choice with nothing checked keeps o's current value.
// The check boxes and lists are read directly, so the kind's page must have been built.
void ReportOptionPages::Store(int kind, ReportOptions& o) const {
    switch (kind) {
    case 0:
        o.WeeklyScoring = Chosen(weeklyScoring_, o.WeeklyScoring);
        o.ReserveOption = Chosen(reserveOption_, o.ReserveOption);
        o.KeepWeeklyScoring = keepTogether_[0]->isChecked();
        break;
    case 2:
        o.TeamRosterOrder = Chosen(teamRoster_, o.TeamRosterOrder);
        o.Ytd = Chosen(ytd_, o.Ytd);
        o.RosterNflOpponent = nflOpponent_->isChecked();
        o.KeepRoster = keepTogether_[2]->isChecked();
        break;
    case 3:
        o.LineupsGroupBy = Chosen(lineups_, o.LineupsGroupBy);
        o.LineupDisplay = Chosen(display_, o.LineupDisplay);
        o.KeepLineups = keepTogether_[3]->isChecked();
        o.LineupOpponent = lineupOpponent_->isChecked();
        o.LineupReserves = lineupReserves_->isChecked();
        break;
    case 4:
        o.Transactions = Chosen(transactions_, o.Transactions);
        // The transactions activity box writes into LineupReserves, the same stored value that the
        // lineups reserves box writes.
        o.LineupReserves = tranActivity_->isChecked();
        break;
    case 5:
        o.LeadersInclude = Chosen(leaders_, o.LeadersInclude);
        for (int i = 0; i < LeaderPositions; ++i) {
            const auto p = std::size_t(i);
            // A blank or non-numeric row stores 0 minimum points and 10 maximum players.
            int min = FieldNumber(leaderMin_[p]).value_or(0);
            int max = FieldNumber(leaderMax_[p]).value_or(10);
            if (use_ == Use::StreamPanel) {
                // The stream panel keeps each row within its fields' widths.
                min = std::clamp(min, -999, 9999);
                max = std::clamp(max, 0, 99);
            }
            o.Leaders[p] = leaderChecks_[p]->isChecked();
            o.LeaderMinPoints[p] = min;
            o.LeaderMaxPlayers[p] = max;
        }
        break;
    case 10: {
        // A blank minimum stores 0.
        o.FreeAgentMinimum = FieldNumber(faMinimum_).value_or(0);
        QStringList items;
        for (int i = 0; i < sortList_->count(); ++i) {
            items << sortList_->item(i)->text();
        }
        // The visible order of the names is turned back into sort codes, so a dragged order is
        // what gets saved.
        o.FreeAgentSort = FreeAgentSortFromItems(items);
        break;
    }
    case 12:
        o.KeepAverages = keepTogether_[12]->isChecked();
        break;
    case 13:
        o.KeepCoaching = keepTogether_[13]->isChecked();
        break;
    default:
        break;
    }
}

// Copies the position boxes by index and appends the row index of each selected team, which equals
// its team number; it appends to whatever FreeAgentTeams already holds.
void ReportOptionPages::StoreFreeAgents(StreamReportSettings& s) const {
    for (int i = 0; i < LeaderPositions; ++i) {
        s.Selections.FreeAgentPositions[std::size_t(i)] =
            freePositions_[std::size_t(i)]->isChecked();
    }
    for (int i = 0; i < freeNfl_->count(); ++i) {
        if (freeNfl_->item(i)->isSelected()) {
            s.Selections.FreeAgentTeams << i;
        }
    }
}

void ReportOptionPages::ApplyLeague(const LeagueOptions& o, int week, bool quickScore) {
    // E.g. week 7 gives the first transactions choice the caption "Current Week (7)".
    transactions_[0]->setText(QStringLiteral("Current Week (") + QString::number(week) + u')');
    // Every range starts at week 1; pair 0 ends at TransactionsToWeek and pairs 1 to 3 end at
    // RangeToWeek.
    for (int pair = 0; pair < 4; ++pair) {
        fromWeek_[std::size_t(pair)]->setText(QStringLiteral("1"));
        toWeek_[std::size_t(pair)]->setText(
            QString::number(pair == 0 ? TransactionsToWeek(o) : RangeToWeek(o)));
    }
    // Quick scoring forces the summary report and disables the detail and both choices.
    if (quickScore) {
        weeklyScoring_[1]->setChecked(true);
        weeklyScoring_[0]->setEnabled(false);
        weeklyScoring_[2]->setEnabled(false);
    }
    // A nonzero standings sort fixes the lineup display on Team # and disables the whole frame.
    if (o.StandingsSort != 0) {
        display_[1]->setChecked(true);
        displayFrame_->setEnabled(false);
    }
    // Unchecks and disables one leaders row so it can neither print nor be chosen.
    const auto disable = [this](int row) {
        leaderChecks_[std::size_t(row)]->setChecked(false);
        leaderChecks_[std::size_t(row)]->setEnabled(false);
    };
    // A nonzero FlexTeWr disables row 3, and a zero SpecialTeamsSeparate disables row 7.
    if (o.FlexTeWr != 0) {
        disable(3);
    }
    if (o.SpecialTeamsSeparate == 0) {
        disable(7);
    }
    // Each free-agent position box starts checked exactly when bUsingPosition is true for that
    // position index.
    for (int i = 0; i < LeaderPositions; ++i) {
        freePositions_[std::size_t(i)]->setChecked(bUsingPosition(o, i));
    }
}

} // namespace kvl
