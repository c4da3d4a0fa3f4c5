/*
 * Lays out the full screen for entering one week's statistics player by player, and drives a
 * ManualStatsEntry that holds the data. The player list is filled by fantasy team or by NFL team.
 * Choosing a row makes the entry show that player, and the detail area switches to the stat page
 * for his position, or to the single points box in quick score. Each box is checked when the user
 * leaves it; an accepted value is written into the shown week only if it differs, which marks the
 * player changed and refreshes the points. The filling_ flag keeps handlers quiet while the code
 * sets widgets. OK commits and accepts, and closing the screen decides between keeping, accepting
 * and discarding.
 */
#include "season/ui/manual_screen.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "program/ui/screen_context.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvl {
namespace {

// ColumnCount is the number of columns, not a column.
enum ListColumn { ColMark, ColName, ColTeam, ColPosition, ColPoints, ColumnCount };
// Per row, KeyRole holds the player's record key text and SheetRole his index into the entry's
// roster sheet; both are stored on column 0.
constexpr int KeyRole = Qt::UserRole;
constexpr int SheetRole = Qt::UserRole + 1;
// The three-character misc boxes.
constexpr NumberBoxRule MiscRule{3, true};

// A league named " Eagles " gives "Manual Score Entry (Eagles)".
QString Caption(const League& league) {
    return QStringLiteral("Manual Score Entry (") + league.Options.LeagueName.trimmed() + u')';
}

// Maps a stat box's control name to its label; a name missing from the table is used as its own
// label.
QString BoxCaption(QStringView control) {
    static const std::map<QString, QString> captions = {
        {QStringLiteral("txtPassAttempts"), QStringLiteral("Pass Att:")},
        {QStringLiteral("txtPassCompletions"), QStringLiteral("Complete:")},
        {QStringLiteral("txtPassYards"), QStringLiteral("Pass Yds:")},
        {QStringLiteral("txtPassInts"), QStringLiteral("Ints:")},
        {QStringLiteral("txtRushes"), QStringLiteral("Rushes:")},
        {QStringLiteral("txtRushYards"), QStringLiteral("Rush Yds:")},
        {QStringLiteral("txtCatches"), QStringLiteral("Catches:")},
        {QStringLiteral("txtCatchYards"), QStringLiteral("Rec Yds:")},
        {QStringLiteral("txtFumblesLost"), QStringLiteral("Fumbles:")},
        {QStringLiteral("txtKickReturnYards"), QStringLiteral("Ret Yds:")},
        {QStringLiteral("txtDefRushAllowed"), QStringLiteral("Rush Allowed:")},
        {QStringLiteral("txtDefPassAllowed"), QStringLiteral("Pass Allowed:")},
        {QStringLiteral("txtDefPointsAllowed"), QStringLiteral("Pts Allowed:")},
        {QStringLiteral("txtDefSafeties"), QStringLiteral("Safeties:")},
        {QStringLiteral("txtDefSacks"), QStringLiteral("Sacks:")},
        {QStringLiteral("txtDefInts"), QStringLiteral("Ints:")},
        {QStringLiteral("txtDefFumbles"), QStringLiteral("Fumble Rec:")},
        {QStringLiteral("txtDefBlockedKicks"), QStringLiteral("Blocked Kicks:")},
        {QStringLiteral("txtDefXPAR"), QStringLiteral("XP Returned:")},
        {QStringLiteral("txtTORush"), QStringLiteral("Rush Yds:")},
        {QStringLiteral("txtTOPass"), QStringLiteral("Pass Yds:")},
        {QStringLiteral("txtTOPoints"), QStringLiteral("Pts Scored:")},
        {QStringLiteral("txtSTAllowed"), QStringLiteral("Ret Allowed:")},
        {QStringLiteral("txtSTMade"), QStringLiteral("Ret Made:")},
        {QStringLiteral("txtSTBlockedKicks"), QStringLiteral("Blocked Kicks:")},
        {QStringLiteral("txtSTXPAR"), QStringLiteral("XP Returned:")},
        {QStringLiteral("txtDefense0"), QStringLiteral("Safeties:")},
        {QStringLiteral("txtDefense1"), QStringLiteral("Sacks:")},
        {QStringLiteral("txtDefense2"), QStringLiteral("Ints:")},
        {QStringLiteral("txtDefense3"), QStringLiteral("Fumble Rec:")},
        {QStringLiteral("txtDefense4"), QStringLiteral("Tackles:")},
        {QStringLiteral("txtDefense5"), QStringLiteral("Assists:")},
        {QStringLiteral("txtDefense6"), QStringLiteral("Passes Def:")},
    };
    const auto it = captions.find(control.toString());
    return it == captions.end() ? control.toString() : it->second;
}

// Every box gets the width of five zeros plus 12 pixels, whatever its maxLength, and is right
// aligned for numbers.
QLineEdit* SmallBox(QWidget* parent, const QString& name, int maxLength = 3) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    return box;
}

// Str's text with the surrounding spaces removed.
QString NumberText(int64_t value) {
    return Str(value).trimmed();
}

} // namespace

// Begin runs under the screen's message title, and the previous title is put back afterwards
// either way. When Begin fails, the entry is closed and nullptr is returned, so the caller must
// check before showing the screen.
ManualScreen* ManualScreen::Create(Session& session, League& league, PlayerFile& players,
                                   QWidget* parent) {
    auto entry = std::make_unique<ManualStatsEntry>(session, league, players);
    const QString previousTitle = session.MessageTitle;
    session.MessageTitle = QString::fromLatin1(ManualScreenTitle);
    if (!entry->Begin()) {
        entry->Close();
        session.MessageTitle = previousTitle;
        return nullptr;
    }
    session.MessageTitle = previousTitle;
    return new ManualScreen(session, league, std::move(entry), parent);
}

ManualScreen::ManualScreen(Session& session, League& league,
                           std::unique_ptr<ManualStatsEntry> entry, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("Manual"), Caption(league), parent),
      session_(session), league_(league), entry_(std::move(entry)) {
    // From here on, messages shown from the screen carry its title.
    session_.MessageTitle = QString::fromLatin1(ManualScreenTitle);
    BuildSelectors();
    auto* middle = new QHBoxLayout;
    BuildList(middle);
    BuildDetail(middle);
    Body()->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    Body()->addLayout(buttons);
    // Cancel is known as such before the screen's own handler closes it.
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelling_ = true; });
    SetOkCancel(ok_, cancel_);
    connect(ok_, &QPushButton::clicked, this, &ManualScreen::Accept);

    // The starting radio button is checked under filling_ so that idToggled does not fill the list
    // yet; ViewChosen then fills it once. Button 1 is the NFL-team view.
    filling_ = true;
    select_[entry_->StartView() == ManualView::NflTeam ? 1 : 0]->setChecked(true);
    filling_ = false;
    ViewChosen();
}

ManualScreen::~ManualScreen() = default;

void ManualScreen::BuildSelectors() {
    auto* row = new QHBoxLayout;
    select_[0] = new QRadioButton(QStringLiteral("By Fantasy Team"), this);
    select_[1] = new QRadioButton(QStringLiteral("By NFL Team"), this);
    teams_ = new QComboBox(this);
    teams_->setObjectName(QStringLiteral("cmbTeams"));
    // The team count is clamped to 0..MaxTeams. Each item's data is its 1-based team number, which
    // FillList and ShowSums read back.
    for (int t = 1; t <= std::clamp<int>(league_.Options.NumberOfTeams, 0, MaxTeams); ++t) {
        teams_->addItem(league_.TeamName(t).trimmed(), t);
    }
    nflTeams_ = new QComboBox(this);
    nflTeams_->setObjectName(QStringLiteral("cmbNFLTeams"));
    // NFL team items carry their 0-based index as data.
    for (int i = 0; i < NflTeamCount; ++i) {
        nflTeams_->addItem(NflTeamName(i), i);
    }
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        select_[std::size_t(i)]->setObjectName(QStringLiteral("optSelect%1").arg(i));
        group->addButton(select_[std::size_t(i)], i);
    }
    row->addWidget(select_[0]);
    row->addWidget(teams_, 1);
    row->addWidget(select_[1]);
    row->addWidget(nflTeams_, 1);
    Body()->addLayout(row);
    SetHelpText(select_[0], QStringLiteral("List the players of one fantasy team."));
    SetHelpText(select_[1], QStringLiteral("List the players of one NFL team."));
    SetHelpText(teams_, QStringLiteral("Choose the fantasy team whose players are listed."));
    SetHelpText(nflTeams_, QStringLiteral("Choose the NFL team whose players are listed."));

    // Hidden when the entry has no multiplier note.
    multiplier_ = new QLabel(entry_->MultiplierNote(), this);
    multiplier_->setObjectName(QStringLiteral("lblMultiplier"));
    multiplier_->setVisible(!multiplier_->text().isEmpty());
    Body()->addWidget(multiplier_);

    // idToggled also fires for the button being turned off; only the newly checked button
    // refreshes the view.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on && !filling_) {
            ViewChosen();
        }
    });
    // A combo change refills the list only when that combo belongs to the active view.
    connect(teams_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_ && View() == ManualView::FantasyTeam) {
            FillList();
        }
    });
    connect(nflTeams_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_ && View() == ManualView::NflTeam) {
            FillList();
        }
    });
}

void ManualScreen::BuildList(QLayout* into) {
    auto* column = new QVBoxLayout;
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lstPlayers"));
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({QString(), QStringLiteral("Name"), QStringLiteral("Team"),
                            QStringLiteral("Pos"), QStringLiteral("Pts")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    list_->setMinimumWidth(230);
    column->addWidget(list_, 1);
    starterPoints_ = new QLabel(this);
    starterPoints_->setObjectName(QStringLiteral("lblStarterPoints"));
    reservePoints_ = new QLabel(this);
    reservePoints_->setObjectName(QStringLiteral("lblReservePoints"));
    column->addWidget(starterPoints_);
    column->addWidget(reservePoints_);
    // The caller must pass a QBoxLayout; the constructor passes a QHBoxLayout.
    static_cast<QBoxLayout*>(into)->addLayout(column, 1);
    SetHelpText(list_, QStringLiteral("Choose the player whose statistics you wish to enter."));
    // Ignored while FillList rebuilds the rows; FillList then selects the first row itself, which
    // triggers RowChosen once.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!filling_) {
            RowChosen();
        }
    });
}

// Builds one stack page holding every stat box of the frame, two boxes to a row. Box n goes to row
// n / 2 with its label in column (n % 2) * 2, so the fourth box (n = 3) lands in row 1, columns 2
// and 3. Each box is recorded in statBoxes_ and gets LeaveStatBox as its leave check.
QWidget* ManualScreen::BuildFrame(StatFrame frame) {
    static const std::map<StatFrame, const char*> names = {
        {StatFrame::Offense, "fraOffense"},         {StatFrame::TeamDefense, "fraTeamDefense"},
        {StatFrame::TeamOffense, "fraTeamOffense"}, {StatFrame::SpecialTeams, "fraSpecialTeams"},
        {StatFrame::DefensivePlayer, "fraDefense"},
    };
    auto* page = new QWidget(this);
    // names.at throws for a frame missing from the table; all five frames that BuildDetail asks
    // for are present.
    page->setObjectName(QString::fromLatin1(names.at(frame)));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    int n = 0;
    for (const StatBox& box : ManualStatBoxes()) {
        if (box.Frame != frame) {
            continue;
        }
        QLineEdit* field = SmallBox(page, QString::fromLatin1(box.Control), box.Rule.MaxLength);
        grid->addWidget(new QLabel(BoxCaption(QString::fromLatin1(box.Control)), page), n / 2,
                        (n % 2) * 2);
        grid->addWidget(field, n / 2, (n % 2) * 2 + 1);
        statBoxes_.emplace_back(&box, field);
        const StatBox* b = &box;
        AddField(field, [this, b, field] { return LeaveStatBox(*b, field); });
        ++n;
    }
    // The first row below the boxes: 5 boxes fill rows 0 to 2, so next is 3.
    const int next = (n + 1) / 2;
    if (frame == StatFrame::Offense) {
        completion_ = new QLabel(page);
        completion_->setObjectName(QStringLiteral("lblCompletionPct"));
        grid->addWidget(new QLabel(QStringLiteral("Comp %:"), page), next, 0);
        grid->addWidget(completion_, next, 1);
    } else if (frame == StatFrame::TeamDefense) {
        totalAllowed_ = new QLabel(page);
        totalAllowed_->setObjectName(QStringLiteral("lblTotalAllowed"));
        grid->addWidget(new QLabel(QStringLiteral("Total Allowed:"), page), next, 0);
        grid->addWidget(totalAllowed_, next, 1);
    } else if (frame == StatFrame::TeamOffense) {
        coachGroup_ = new QButtonGroup(page);
        // Button ids 0, 1 and 2 are the values that CoachChosen stores in Stat(4) and that
        // ShowPlayer shows.
        static const char* results[3] = {"Lost", "Tied", "Won"};
        auto* row = new QHBoxLayout;
        for (int i = 0; i < 3; ++i) {
            coach_[std::size_t(i)] = new QRadioButton(QString::fromLatin1(results[i]), page);
            coach_[std::size_t(i)]->setObjectName(QStringLiteral("optCoach%1").arg(i));
            coachGroup_->addButton(coach_[std::size_t(i)], i);
            row->addWidget(coach_[std::size_t(i)]);
        }
        grid->addLayout(row, next, 0, 1, 4);
        // idClicked fires for clicks only, so ShowPlayer's setChecked does not reach CoachChosen.
        connect(coachGroup_, &QButtonGroup::idClicked, this, &ManualScreen::CoachChosen);
    }
    grid->setRowStretch(next + 1, 1);
    grid->setColumnStretch(4, 1);
    frameOf_[frame] = page;
    return page;
}

// Builds the week frame. Its stack holds the five stat pages at indexes 0 to 4, the quick-score
// page at 5 and the breakdown list at 6, followed by the scoring-play boxes, the misc boxes and
// the points box. The calls to widget(5) elsewhere rely on this order.
void ManualScreen::BuildDetail(QLayout* into) {
    weekFrame_ = new QGroupBox(entry_->FrameCaption(), this);
    weekFrame_->setObjectName(QStringLiteral("fraWeek"));
    auto* column = new QVBoxLayout(weekFrame_);
    frames_ = new QStackedWidget(weekFrame_);
    for (const StatFrame frame :
         {StatFrame::Offense, StatFrame::TeamDefense, StatFrame::TeamOffense,
          StatFrame::SpecialTeams, StatFrame::DefensivePlayer}) {
        frames_->addWidget(BuildFrame(frame));
    }
    // Quick score asks for the total alone.
    auto* quick = new QWidget(weekFrame_);
    quick->setObjectName(QStringLiteral("fraQuickScore"));
    auto* quickRow = new QHBoxLayout(quick);
    quickRow->setContentsMargins(0, 0, 0, 0);
    // misc_[0] is the only box on the quick-score page; misc_[1] and misc_[2] sit below the stack.
    misc_[0] = SmallBox(quick, QStringLiteral("txtOMisc0"));
    miscLabel_[0] = new QLabel(QStringLiteral("Points:"), quick);
    quickRow->addWidget(miscLabel_[0]);
    quickRow->addWidget(misc_[0]);
    quickRow->addStretch();
    frames_->addWidget(quick);
    detailList_ = new QListWidget(weekFrame_);
    detailList_->setObjectName(QStringLiteral("lstDetail"));
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    detailList_->setFont(fixed);
    frames_->addWidget(detailList_);
    column->addWidget(frames_, 1);

    playsPanel_ = new QWidget(weekFrame_);
    auto* playGrid = new QGridLayout(playsPanel_);
    playGrid->setContentsMargins(0, 0, 0, 0);
    playGrid->addWidget(new QLabel(QStringLiteral("Scoring Plays:"), playsPanel_), 0, 0, 1, 5);
    // Scoring-play boxes run five to a row and are left aligned, unlike the other small boxes.
    for (int i = 0; i < ScoringPlayCount; ++i) {
        plays_[std::size_t(i)] =
            SmallBox(playsPanel_, QStringLiteral("txtOScoring%1").arg(i), ScoringPlayWidth);
        plays_[std::size_t(i)]->setAlignment(Qt::AlignLeft);
        playGrid->addWidget(plays_[std::size_t(i)], 1 + i / 5, i % 5);
        AddField(plays_[std::size_t(i)], [this, i] { return LeavePlayBox(i); });
        SetHelpText(plays_[std::size_t(i)],
                    QStringLiteral("Enter a scoring play: a code and its distance (R012)."));
    }
    column->addWidget(playsPanel_);

    auto* miscGrid = new QGridLayout;
    misc_[1] = SmallBox(weekFrame_, QStringLiteral("txtOMisc1"));
    misc_[2] = SmallBox(weekFrame_, QStringLiteral("txtOMisc2"));
    miscLabel_[1] = new QLabel(QStringLiteral("Misc (this league):"), weekFrame_);
    miscLabel_[2] = new QLabel(QStringLiteral("Misc (all leagues):"), weekFrame_);
    // Only shows ShownPoints: it cannot be focused or typed in, and it has no leave check.
    points_ = SmallBox(weekFrame_, QStringLiteral("txtPoints"), 6);
    points_->setReadOnly(true);
    points_->setFocusPolicy(Qt::NoFocus);
    detail_ = new QPushButton(QStringLiteral("View Scoring Detail"), weekFrame_);
    detail_->setObjectName(QStringLiteral("cmdDetail"));
    miscGrid->addWidget(miscLabel_[1], 0, 0);
    miscGrid->addWidget(misc_[1], 0, 1);
    miscGrid->addWidget(new QLabel(QStringLiteral("Fantasy Points:"), weekFrame_), 0, 2,
                        Qt::AlignRight);
    miscGrid->addWidget(points_, 0, 3);
    miscGrid->addWidget(miscLabel_[2], 1, 0);
    miscGrid->addWidget(misc_[2], 1, 1);
    miscGrid->addWidget(detail_, 1, 2, 1, 2);
    miscGrid->setColumnStretch(2, 1);
    column->addLayout(miscGrid);
    // The event filter gives the misc boxes Up and Down row movement.
    for (int i = 0; i < 3; ++i) {
        AddField(misc_[std::size_t(i)], [this, i] { return LeaveMiscBox(i); });
        misc_[std::size_t(i)]->installEventFilter(this);
    }
    SetHelpText(misc_[0], QStringLiteral("Enter the player's fantasy points for the week."));
    SetHelpText(misc_[1], QStringLiteral("Enter extra points that count in this league only."));
    SetHelpText(misc_[2], QStringLiteral("Enter extra points that count in every league."));

    opponent_ = new QLabel(weekFrame_);
    opponent_->setObjectName(QStringLiteral("lblOpponent"));
    column->addWidget(opponent_);
    SetHelpText(detail_, QStringLiteral("Show how the player's points are made up."));
    connect(detail_, &QPushButton::clicked, this, &ManualScreen::ShowBreakdown);

    // Quick score hides everything except the points box; the choice is read once, here.
    const bool quickScore = entry_->QuickScore();
    playsPanel_->setVisible(!quickScore);
    detail_->setVisible(!quickScore);
    for (int i = 1; i < 3; ++i) {
        misc_[std::size_t(i)]->setVisible(!quickScore);
        miscLabel_[std::size_t(i)]->setVisible(!quickScore);
    }
    static_cast<QBoxLayout*>(into)->addWidget(weekFrame_, 1);
}

// The check is kept in leaveChecks_ so that CommitFocusedField, AnyFieldModified and the Up/Down
// filter can run or inspect it. It is also handed to CheckOnLeave for focus changes, and any
// typing hides the breakdown.
void ManualScreen::AddField(QLineEdit* field, std::function<bool()> leave) {
    leaveChecks_[field] = leave;
    CheckOnLeave(field, std::move(leave));
    connect(field, &QLineEdit::textEdited, this, &ManualScreen::HideBreakdown);
}

ManualView ManualScreen::View() const {
    return select_[1]->isChecked() ? ManualView::NflTeam : ManualView::FantasyTeam;
}

void ManualScreen::ViewChosen() {
    const bool byTeam = View() == ManualView::FantasyTeam;
    teams_->setEnabled(byTeam);
    nflTeams_->setEnabled(!byTeam);
    starterPoints_->setVisible(byTeam);
    reservePoints_->setVisible(byTeam);
    // The view chosen here lasts until the screen closes.
    league_.Options.StatsEntryView = int16_t(byTeam ? 0 : 1);
    FillList();
}

// The shown player is saved before the rows are read, so his points in the new rows are current.
// When there are rows, selecting the first one runs RowChosen through currentItemChanged, since
// clear left no current item. When there are none, RowChosen is called directly to disable the
// week frame.
void ManualScreen::FillList() {
    HideBreakdown();
    entry_->SaveShownPlayer();
    std::vector<ManualRow> rows;
    if (View() == ManualView::FantasyTeam) {
        rows = entry_->FantasyTeamRows(teams_->currentData().toInt());
    } else {
        rows = entry_->NflTeamRows(nflTeams_->currentData().toInt());
    }
    filling_ = true;
    list_->clear();
    for (const ManualRow& row : rows) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(ColMark, row.Mark);
        item->setText(ColName, row.PlayerName.trimmed());
        item->setText(ColTeam, row.NflTeam.trimmed());
        item->setText(ColPosition, row.Position.trimmed());
        item->setText(ColPoints, NumberText(row.Points));
        item->setTextAlignment(ColPoints, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, KeyRole, row.RecordKey);
        item->setData(0, SheetRole, row.SheetIndex);
    }
    filling_ = false;
    ShowSums();
    if (list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(0));
    } else {
        RowChosen();
    }
}

// With no row, the shown player is saved and the week frame is disabled. Otherwise the entry's
// ShowPlayer decides whether the frame is enabled and filled. In the fantasy view every row's
// points are refreshed from the sheet, skipping rows whose sheet index is out of range.
void ManualScreen::RowChosen() {
    HideBreakdown();
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) {
        entry_->SaveShownPlayer();
        weekFrame_->setEnabled(false);
        ShowSums();
        return;
    }
    const bool shown =
        entry_->ShowPlayer(item->data(0, KeyRole).toString(), item->data(0, SheetRole).toInt());
    // The player shown before may have been written: his rows and the sums
    // follow the roster sheet.
    if (View() == ManualView::FantasyTeam) {
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list_->topLevelItem(i);
            const int sheet = row->data(0, SheetRole).toInt();
            if (sheet >= 0 && sheet < int(entry_->Sheet().size())) {
                row->setText(ColPoints, NumberText(entry_->Sheet()[std::size_t(sheet)].Points));
            }
        }
    }
    ShowSums();
    weekFrame_->setEnabled(shown);
    if (shown) {
        ShowPlayer();
    }
}

void ManualScreen::ShowSums() {
    // Always uses the fantasy-team combo; in the NFL view these labels are hidden.
    const int team = teams_->currentData().toInt();
    starterPoints_->setText(QStringLiteral("Starter Points:   ") +
                            Str(int64_t(entry_->StarterPoints(team))));
    reservePoints_->setText(QStringLiteral("Reserve Points:") +
                            Str(int64_t(entry_->ReservePoints(team))));
}

// Under filling_, the leave checks and the coach handler return early while the widgets are set.
// Each field's modified flag is cleared, so AnyFieldModified sees only later typing.
void ManualScreen::ShowPlayer() {
    filling_ = true;
    const PlayerRecord& player = entry_->Shown();
    const WeekStats& week = entry_->ShownWeek();
    const StatFrame frame = StatFrameOf(player.Position);
    // Quick score always shows page 5; otherwise the page for the player's position frame is
    // shown.
    frames_->setCurrentWidget(entry_->QuickScore() ? frames_->widget(5) : frameOf_.at(frame));
    for (const auto& [box, field] : statBoxes_) {
        if (box->Frame == frame) {
            field->setText(ShowStatBox(*box, week.Stat(box->Stat)));
            field->setModified(false);
        }
    }
    if (frame == StatFrame::TeamOffense) {
        // A stored result outside 0..2 is shown clamped (5 checks Won) without changing the stored
        // value.
        const int result = std::clamp<int>(week.Stat(4), 0, 2);
        coach_[std::size_t(result)]->setChecked(true);
    }
    const std::array<QString, ScoringPlayCount> plays = ScoringPlayBoxes(week.ScoringPlays);
    for (int i = 0; i < ScoringPlayCount; ++i) {
        plays_[std::size_t(i)]->setText(plays[std::size_t(i)]);
        plays_[std::size_t(i)]->setModified(false);
    }
    // Both misc_[0] and misc_[2] show the week's Misc value, and quick score decides which of them
    // is visible. misc_[1] holds the extra points and is editable only when the entry allows it.
    misc_[0]->setText(NumberText(week.Misc));
    misc_[2]->setText(NumberText(week.Misc));
    misc_[1]->setEnabled(entry_->ExtraPointsEditable());
    misc_[1]->setText(NumberText(entry_->ShownExtraPoints()));
    for (QLineEdit* box : misc_) {
        box->setModified(false);
    }
    opponent_->setText(ManualOpponentText(player.NflTeam, entry_->NflWeek()));
    filling_ = false;
    // The derived labels and the points are drawn after filling_ is cleared.
    ShowDerived();
    ShowPoints();
}

void ManualScreen::ShowDerived() {
    const WeekStats& week = entry_->ShownWeek();
    // The sum of Stat(1) and Stat(2): 120 and 210 show 330.
    totalAllowed_->setText(NumberText(int64_t(week.Stat(1)) + week.Stat(2)));
    // Stat(2) as a share of Stat(1), or 0 when Stat(1) is not positive: 13 of 20 shows "65.00% ".
    const double pct = week.Stat(1) > 0 ? double(week.Stat(2)) / week.Stat(1) * 100.0 : 0.0;
    completion_->setText(QString::number(pct, 'f', 2) + QStringLiteral("% "));
}

void ManualScreen::ShowPoints() {
    // The same value goes into the points box and into the current list row.
    const int32_t points = entry_->ShownPoints();
    points_->setText(NumberText(points));
    if (QTreeWidgetItem* item = list_->currentItem()) {
        item->setText(ColPoints, NumberText(points));
    }
}

// Returns true without checking while filling, when no player is shown, or for a box on a page the
// player's frame does not use. A message comes as a warning when the value was accepted and as
// information when it was refused; a refused value returns false so the leave is refused. An
// accepted value is shown normalised and written only if it differs, which marks the player
// changed and redraws the derived labels and the points.
bool ManualScreen::LeaveStatBox(const StatBox& box, QLineEdit* field) {
    if (filling_ || !entry_->HasShownPlayer() ||
        StatFrameOf(entry_->Shown().Position) != box.Frame) {
        return true;
    }
    const BoxEntry result = EnterStatBox(box, field->text());
    if (!result.Message.isEmpty()) {
        Prompts().Show(result.Message,
                       result.Title.isEmpty() ? session_.MessageTitle : result.Title,
                       result.Accepted ? MessageIcon::Warning : MessageIcon::Information);
    }
    if (!result.Accepted) {
        return false;
    }
    field->setText(result.Shown);
    field->setModified(false);
    int16_t& stored = entry_->ShownWeek().Stat(box.Stat);
    if (stored != result.Value) {
        stored = result.Value;
        entry_->MarkShownChanged();
        ShowDerived();
        ShowPoints();
    }
    return true;
}

// Skipped in quick score, where the play boxes are hidden. A play normalised under the manual
// rules is placed into the packed play string by PutScoringPlay, and the player is marked changed
// only when that string differs.
bool ManualScreen::LeavePlayBox(int index) {
    if (filling_ || !entry_->HasShownPlayer() || entry_->QuickScore()) {
        return true;
    }
    QLineEdit* box = plays_[std::size_t(index)];
    const PlayEntry result = NormaliseScoringPlay(box->text(), PlayRules::Manual);
    if (!result.Accepted) {
        Prompts().Show(result.Message,
                       result.Title.isEmpty() ? session_.MessageTitle : result.Title,
                       MessageIcon::Information);
        return false;
    }
    WeekStats& week = entry_->ShownWeek();
    const QString plays = PutScoringPlay(week.ScoringPlays, index, result.Play);
    box->setModified(false);
    if (plays != week.ScoringPlays) {
        week.ScoringPlays = plays;
        entry_->MarkShownChanged();
        ShowPoints();
    }
    if (result.Play.isEmpty()) {
        // The plays stay packed from the first box.
        filling_ = true;
        const std::array<QString, ScoringPlayCount> boxes = ScoringPlayBoxes(week.ScoringPlays);
        for (int i = 0; i < ScoringPlayCount; ++i) {
            plays_[std::size_t(i)]->setText(boxes[std::size_t(i)]);
        }
        filling_ = false;
    } else {
        // A non-empty play is shown in its normalised form.
        box->setText(result.Play);
    }
    return true;
}

// Index 1 sets the league-only extra points through SetExtraPoints and redraws the sums, which
// include them. Indexes 0 and 2 both write the week's Misc and mark the player changed. A refused
// value returns false, and a message on an accepted value comes as a warning.
bool ManualScreen::LeaveMiscBox(int index) {
    if (filling_ || !entry_->HasShownPlayer()) {
        return true;
    }
    QLineEdit* box = misc_[std::size_t(index)];
    const BoxEntry result = EnterNumberBox(box->text(), MiscRule);
    if (!result.Message.isEmpty()) {
        Prompts().Show(result.Message,
                       result.Title.isEmpty() ? session_.MessageTitle : result.Title,
                       result.Accepted ? MessageIcon::Warning : MessageIcon::Information);
    }
    if (!result.Accepted) {
        return false;
    }
    box->setText(NumberText(result.Value));
    box->setModified(false);
    if (index == 1) {
        if (entry_->ShownExtraPoints() != result.Value) {
            entry_->SetExtraPoints(result.Value);
            ShowSums();
            ShowPoints();
        }
        return true;
    }
    int16_t& misc = entry_->ShownWeek().Misc;
    if (misc != result.Value) {
        misc = result.Value;
        entry_->MarkShownChanged();
        ShowPoints();
    }
    return true;
}

// The clicked button's id is the result stored in Stat(4); choosing the stored result again marks
// nothing.
void ManualScreen::CoachChosen(int result) {
    if (filling_ || !entry_->HasShownPlayer()) {
        return;
    }
    HideBreakdown();
    int16_t& stored = entry_->ShownWeek().Stat(4);
    if (stored != result) {
        stored = int16_t(result);
        entry_->MarkShownChanged();
        ShowPoints();
    }
}

// The focused box is committed first so the breakdown includes what was typed; if its value is
// refused, the breakdown is not shown.
void ManualScreen::ShowBreakdown() {
    if (!CommitFocusedField()) {
        return;
    }
    detailList_->clear();
    detailList_->addItems(entry_->Breakdown());
    frames_->setCurrentWidget(detailList_);
}

void ManualScreen::HideBreakdown() {
    // Does nothing before the stack exists or when the breakdown is not showing; otherwise it
    // returns to the page that ShowPlayer would pick.
    if (frames_ && frames_->currentWidget() == detailList_ && entry_->HasShownPlayer()) {
        frames_->setCurrentWidget(entry_->QuickScore()
                                      ? frames_->widget(5)
                                      : frameOf_.at(StatFrameOf(entry_->Shown().Position)));
    }
}

// Runs the leave check of the focused line edit. Returns true when no box with a check has focus,
// and false when the focused box's value is refused.
bool ManualScreen::CommitFocusedField() {
    auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const auto it = focused ? leaveChecks_.find(focused) : leaveChecks_.end();
    return it == leaveChecks_.end() || it->second();
}

// Only boxes with a leave check count, and disabled ones are ignored, such as misc_[1] when extra
// points are not editable.
bool ManualScreen::AnyFieldModified() const {
    for (const auto& [field, check] : leaveChecks_) {
        if (field->isModified() && field->isEnabled()) {
            return true;
        }
    }
    return false;
}

// Installed on the misc boxes only.
bool ManualScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            // Leave the box first, then move to the row above or below.
            if (leaveChecks_.count(box) && !leaveChecks_[box]()) {
                // A refused value keeps the key consumed and the focus in the box.
                return true;
            }
            MoveRow(key == Qt::Key_Up ? -1 : 1);
            // Focus returns to the same box, which now shows the new player's value, selected so
            // it can be typed over.
            box->setFocus();
            box->selectAll();
            return true;
        }
    }
    return FullScreen::eventFilter(watched, event);
}

// Moves within the list. Past either end it steps the active combo, whose change refills the list
// and selects its first row. When moving up, the last row is then selected instead, so Up from the
// top of one team lands at the bottom of the previous team. At the first or last team nothing
// happens.
void ManualScreen::MoveRow(int step) {
    const int count = list_->topLevelItemCount();
    const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
    const int next = row + step;
    if (next >= 0 && next < count) {
        list_->setCurrentItem(list_->topLevelItem(next));
        return;
    }
    // Past the first or last row: the previous or next team of the combo.
    QComboBox* combo = View() == ManualView::FantasyTeam ? teams_ : nflTeams_;
    const int team = combo->currentIndex() + step;
    if (team < 0 || team >= combo->count()) {
        return;
    }
    combo->setCurrentIndex(team);
    if (step < 0 && list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
    }
}

// A refused value in the focused box keeps the screen open; otherwise the entry accepts and the
// screen closes as saved.
void ManualScreen::Accept() {
    if (!CommitFocusedField()) {
        return;
    }
    entry_->Accept();
    CloseSaved();
}

void ManualScreen::closeEvent(QCloseEvent* event) {
    // The Cancel flag is consumed here, so a later close that Cancel did not cause is not taken as
    // one.
    const bool cancelling = std::exchange(cancelling_, false);
    // After OK's CloseSaved, nothing is asked or written again.
    if (!WasSaved()) {
        const bool unsaved = entry_->HasUnsavedChanges() || AnyFieldModified();
        if (unsaved && (cancelling || entry_->QuickScore())) {
            // Cancel keeps what was already written; what is only typed is
            // dropped only when the user says so.
            if (!ConfirmDiscard()) {
                event->ignore();
                return;
            }
        } else if (unsaved) {
            // Closing the window keeps what was typed.
            if (!CommitFocusedField()) {
                event->ignore();
                return;
            }
            entry_->Accept();
        }
    }
    // Reached by every close that is not ignored: the entry is closed before the base handler
    // closes the screen.
    entry_->Close();
    FullScreen::closeEvent(event);
}

} // namespace kvl
