/*
 * Lets the user browse, add, delete and edit the player records of a PlayerFile, or view one
 * record read-only. A stacked widget holds two pages. Page 0 is a searchable list built from the
 * file's index. Page 1 is the player frame: details, a week scroll bar, one of five stat frames
 * chosen by position, misc points, a played option and scoring-play slots. Each box is committed
 * when it is left, writing into the working record shown_. Dirty compares shown_ with baseline_,
 * and filling_ keeps handlers quiet while the code itself fills widgets. OK commits every box,
 * saves only when shown_ changed, and returns to the list.
 */
#include "scoring/ui/players_screen.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "scoring/player_maintenance.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Item data role on column 0 of each list row that carries the record key; FillList and
// UpdateListRow set it, SelectedKey and UpdateListRow read it.
constexpr int kKeyRole = Qt::UserRole;

// The caption beside each statistic box.
QString CaptionOf(const QString& control) {
    // Built once on first call; keys are the object names that NumberBox gives the stat boxes.
    static const std::map<QString, const char*> captions = {
        {QStringLiteral("txtPassAttempts"), "Pass Att."},
        {QStringLiteral("txtPassCompletions"), "Completions"},
        {QStringLiteral("txtPassYards"), "Pass Yards"},
        {QStringLiteral("txtPassInts"), "Ints Thrown"},
        {QStringLiteral("txtRushes"), "Rushes"},
        {QStringLiteral("txtRushYards"), "Rush Yards"},
        {QStringLiteral("txtCatches"), "Catches"},
        {QStringLiteral("txtCatchYards"), "Rec. Yards"},
        {QStringLiteral("txtFumbles"), "Fumbles Lost"},
        {QStringLiteral("txtKickReturnYards"), "Return Yards"},
        {QStringLiteral("txtDefRushAllowed"), "Rush Allowed"},
        {QStringLiteral("txtDefPassAllowed"), "Pass Allowed"},
        {QStringLiteral("txtDefPointsAllowed"), "Points Allowed"},
        {QStringLiteral("txtDefSafeties"), "Safeties"},
        {QStringLiteral("txtDefSacks"), "Sacks"},
        {QStringLiteral("txtDefInts"), "Interceptions"},
        {QStringLiteral("txtDefFumbles"), "Fumbles Rec."},
        {QStringLiteral("txtTORush"), "Rush Yards"},
        {QStringLiteral("txtTOPass"), "Pass Yards"},
        {QStringLiteral("txtTOPoints"), "Points Scored"},
        {QStringLiteral("txtSTAllowed"), "Return Yards Allowed"},
        {QStringLiteral("txtSTMade"), "Return Yards Made"},
        {QStringLiteral("txtDefense0"), "Safeties"},
        {QStringLiteral("txtDefense1"), "Sacks"},
        {QStringLiteral("txtDefense2"), "Interceptions"},
        {QStringLiteral("txtDefense3"), "Fumbles Rec."},
        {QStringLiteral("txtDefense4"), "Tackles"},
        {QStringLiteral("txtDefense5"), "Assists"},
        {QStringLiteral("txtDefense6"), "Passes Def."},
    };
    const auto it = captions.find(control);
    // An unknown control name is shown as its own caption rather than left blank.
    return it == captions.end() ? control : QString::fromLatin1(it->second);
}

// The object name matters: eventFilter finds the points-allowed box with findChild by this name.
QLineEdit* NumberBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    // Wide enough for a sign and six digits ("-000000") plus 12 pixels of padding.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-000000")) + 12);
    return box;
}

// Won, lost, tied as the option buttons stand and as Stat4 holds them.
constexpr int kCoachValue[3] = {2, 0, 1};

} // namespace

// The list is kept only when a league is given and open; every later use of league_ checks it for
// null. A present viewKey switches the whole screen to view-only.
PlayersScreen::PlayersScreen(Session& session, PlayerFile& players, League* league,
                             std::optional<QString> viewKey, Progress::Callback listProgress,
                             QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("Players"),
                 QString::fromLatin1(PlayersTitle), parent),
      session_(session), players_(players), league_(league && league->IsOpen() ? league : nullptr),
      viewOnly_(viewKey.has_value()), pages_(new QStackedWidget(this)),
      search_(new QLineEdit(this)), list_(new QTreeWidget(this)),
      add_(new QPushButton(QStringLiteral("&Add"), this)),
      delete_(new QPushButton(QStringLiteral("&Delete"), this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    // BuildList must run before BuildFrame so the list page gets stack index 0 and the frame gets
    // index 1; ShowList, ShowPlayer and FrameShown rely on these indices.
    BuildList();
    BuildFrame();
    Body()->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_->setObjectName(QStringLiteral("cmdOK"));
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    Body()->addLayout(buttons);
    SetOkCancel(ok_, cancel_);
    // Cancel first returns from the player frame to the list.
    disconnect(cancel_, &QAbstractButton::clicked, this, &QWidget::close);
    SetHelpText(cancel_, QStringLiteral("Click this button to return without saving changes."));
    // OK and Cancel both act by page: on the list they open the selection or close the screen, and
    // on the frame they save or return.
    connect(ok_, &QPushButton::clicked, this, &PlayersScreen::OkCommand);
    connect(cancel_, &QPushButton::clicked, this, &PlayersScreen::CancelCommand);

    // Roster lookups need a started season; with no league or week 0, rosters_ stays empty and
    // FillFrame clears the on-teams label.
    if (league_ && league_->Options.CurrentWeek >= 1) {
        rosters_ =
            LoadTeamRosters(*league_, players_, RosterCheckLastWeek(league_->Options.CurrentWeek));
    }
    // View-only opens one player straight into the frame and returns before FillList, so the list
    // page is never filled in this mode.
    if (viewOnly_) {
        ok_->hide();
        // Disabling the group covers ID, name, salary, team, position and injured reserve; the
        // stat, misc and play boxes sit outside it and are made read-only one by one.
        playerFrame_->setEnabled(false);
        for (auto& [box, rule] : statBoxes_) {
            box->setReadOnly(true);
        }
        misc_->setReadOnly(true);
        for (QLineEdit* play : plays_) {
            play->setReadOnly(true);
        }
        for (QRadioButton* option : coach_) {
            option->setEnabled(false);
        }
        for (QRadioButton* option : played_) {
            option->setEnabled(false);
        }
        ShowPlayer(*viewKey);
        return;
    }
    // The list is filled before ShowList so that ShowList's focus lands in a search box over a
    // populated list.
    FillList(listProgress);
    ShowList();
}

// ---- The list --------------------------------------------------------------------

void PlayersScreen::BuildList() {
    // Added to pages_ first, so this is page 0.
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), page);
    searchLabel->setBuddy(search_);
    search_->setObjectName(QStringLiteral("txtSearch"));
    SetHelpText(search_, QStringLiteral("Type the first letters of a player's name to find him."));
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_, 1);
    add_->setObjectName(QStringLiteral("cmdAdd"));
    add_->setToolTip(QStringLiteral("Add a new player"));
    SetHelpText(add_, QStringLiteral("Add a new player"));
    delete_->setObjectName(QStringLiteral("cmdDelete"));
    SetHelpText(delete_, QStringLiteral("Delete currently highlighted player"));
    searchRow->addWidget(add_);
    searchRow->addWidget(delete_);
    layout->addLayout(searchRow);

    list_->setObjectName(QStringLiteral("lstPlayers"));
    list_->setColumnCount(4);
    list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Pos"),
                            QStringLiteral("ID")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The filter lets Enter in the list open the highlighted player through OkCommand (see
    // eventFilter).
    list_->installEventFilter(this);
    SetHelpText(list_, QStringLiteral("Double click a player (or press Enter) to see or change "
                                      "his information."));
    layout->addWidget(list_, 1);
    pages_->addWidget(page);

    // textEdited fires only for user typing, so ShowList's search_->clear() does not run Search.
    connect(search_, &QLineEdit::textEdited, this, &PlayersScreen::Search);
    // On the list page OkCommand opens the highlighted player, so a double click behaves like OK.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OkCommand(); });
    connect(add_, &QPushButton::clicked, this, &PlayersScreen::AddCommand);
    connect(delete_, &QPushButton::clicked, this, &PlayersScreen::DeleteCommand);
}

// Rows follow the index order. Progress is reported before every 200th entry and once more at the
// end; 450 entries give calls at 0, 200 and 400, then 450 of 450.
void PlayersScreen::FillList(const Progress::Callback& progress) {
    list_->clear();
    const auto& index = players_.PlayerIndex();
    const qint64 total = qint64(index.size());
    QList<QTreeWidgetItem*> rows;
    qint64 done = 0;
    for (const PlayerIndexEntry& entry : index) {
        if (progress && done % 200 == 0) {
            progress(done, total, {});
        }
        ++done;
        // Entries with a blank name are skipped but still counted toward progress.
        if (entry.PlayerName.trimmed().isEmpty()) {
            continue;
        }
        auto* row = new QTreeWidgetItem({entry.PlayerName.trimmed(), entry.NflTeam.trimmed(),
                                         entry.Position.trimmed(), entry.PlayerId.trimmed()});
        row->setData(0, kKeyRole, entry.RecordKey);
        rows << row;
    }
    // All rows are added in one batch rather than one by one.
    list_->addTopLevelItems(rows);
    if (progress) {
        progress(total, total, {});
    }
    // An empty list, because the index is empty or every name is blank, only warns; the screen
    // stays open.
    if (rows.isEmpty()) {
        Prompts().Show(QString::fromLatin1(NoPlayersPresentMessage), session_.MessageTitle,
                       MessageIcon::Warning);
    }
}

// Selects the first row in list order whose name starts with the text, ignoring case. Typing "sm"
// selects the first "Smith…" row.
void PlayersScreen::Search(const QString& text) {
    // Erasing the search text drops the selection so no stale player stays highlighted.
    if (text.isEmpty()) {
        list_->clearSelection();
        list_->setCurrentItem(nullptr);
        return;
    }
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list_->topLevelItem(i);
        if (row->text(0).startsWith(text, Qt::CaseInsensitive)) {
            list_->setCurrentItem(row);
            list_->scrollToItem(row);
            return;
        }
    }
    // With no match the previous selection is left as it was.
    QApplication::beep();
}

// An empty result means nothing is highlighted; OkCommand and DeleteCommand test for that.
QString PlayersScreen::SelectedKey() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(0, kKeyRole).toString();
}

// Resets all edit state for the list page, so the next ShowPlayer or AddCommand starts clean.
void PlayersScreen::ShowList() {
    pages_->setCurrentIndex(0);
    search_->clear();
    original_.reset();
    isNew_ = false;
    typed_ = false;
    MarkChanged(false);
    search_->setFocus();
}

// Re-reads the saved record so the row shows what the file now holds, trimmed like FillList's
// rows. A key that cannot be read leaves the list untouched.
void PlayersScreen::UpdateListRow(const QString& key) {
    const std::optional<PlayerRecord> record = players_.ReadPlayerByKey(key.toInt());
    if (!record) {
        return;
    }
    const QStringList texts{record->PlayerName.trimmed(), record->NflTeam.trimmed(),
                            record->Position.trimmed(), record->PlayerId.trimmed()};
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list_->topLevelItem(i);
        // Keys are compared as integers, so text such as "007" and "7" match.
        if (row->data(0, kKeyRole).toString().toInt() == key.toInt()) {
            for (int c = 0; c < texts.size(); ++c) {
                row->setText(c, texts[c]);
            }
            list_->setCurrentItem(row);
            return;
        }
    }
    // A new player's row goes where the index has him.
    auto* row = new QTreeWidgetItem(texts);
    row->setData(0, kKeyRole, record->RecordKey);
    // The loop stops at the first row whose key is not smaller. For rows keyed 3, 7 and 12, key 9
    // gives at = 2, between 7 and 12.
    int at = 0;
    while (at < list_->topLevelItemCount() &&
           list_->topLevelItem(at)->data(0, kKeyRole).toString().toInt() < key.toInt()) {
        ++at;
    }
    list_->insertTopLevelItem(at, row);
    list_->setCurrentItem(row);
}

// ---- The player frame ------------------------------------------------------------

void PlayersScreen::BuildFrame() {
    // Added to pages_ second, so this is page 1, the page FrameShown tests for.
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    playerFrame_ = new QGroupBox(QStringLiteral("Player"), page);
    playerFrame_->setObjectName(QStringLiteral("fraPlayer"));
    auto* details = new QGridLayout(playerFrame_);
    details->setContentsMargins(6, 4, 6, 4);
    details->setVerticalSpacing(3);
    id_ = new QLineEdit(playerFrame_);
    id_->setObjectName(QStringLiteral("txtPlayerID"));
    // Five characters matches the Fixed(…, 5) width that CommitId stores.
    id_->setMaxLength(5);
    id_->setMaximumWidth(id_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    SetHelpText(id_, QStringLiteral("The player's ID with the stats service."));
    name_ = new QLineEdit(playerFrame_);
    name_->setObjectName(QStringLiteral("txtName"));
    // Twenty characters matches the Fixed(…, 20) width that CommitName stores.
    name_->setMaxLength(20);
    SetHelpText(name_, QStringLiteral("The player's name, last name first (Smith,John)."));
    salary_ = new QLineEdit(playerFrame_);
    salary_->setObjectName(QStringLiteral("txtSalary"));
    salary_->setAlignment(Qt::AlignRight);
    salary_->setMaximumWidth(
        salary_->fontMetrics().horizontalAdvance(QStringLiteral("00,000,000.00")) + 12);
    SetHelpText(salary_, QStringLiteral("The player's salary."));
    injured_ = new QCheckBox(QStringLiteral("Injured Reserve"), playerFrame_);
    injured_->setObjectName(QStringLiteral("chkInjuredReserve"));
    team_ = new QComboBox(playerFrame_);
    team_->setObjectName(QStringLiteral("cmbTeam"));
    // Combo indices stand for teams: FillFrame sets the index from FindNflTeam and TeamChosen maps
    // it back with NflTeamCode, so this list must keep the team table's order.
    team_->addItems(TeamEntries());
    position_ = new QComboBox(playerFrame_);
    position_->setObjectName(QStringLiteral("cmbPosition"));
    bye_ = new QLabel(playerFrame_);
    bye_->setObjectName(QStringLiteral("lblBye"));
    onTeams_ = new QLabel(playerFrame_);
    onTeams_->setObjectName(QStringLiteral("lblOnTeams"));
    details->addWidget(new QLabel(QStringLiteral("ID:"), playerFrame_), 0, 0);
    details->addWidget(id_, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("Name:"), playerFrame_), 0, 2);
    details->addWidget(name_, 0, 3);
    details->addWidget(new QLabel(QStringLiteral("Salary:"), playerFrame_), 0, 4);
    details->addWidget(salary_, 0, 5);
    details->addWidget(new QLabel(QStringLiteral("Team:"), playerFrame_), 1, 0);
    details->addWidget(team_, 1, 1, 1, 3);
    details->addWidget(injured_, 1, 4, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Pos:"), playerFrame_), 2, 0);
    details->addWidget(position_, 2, 1, 1, 3);
    details->addWidget(bye_, 2, 4, 1, 2);
    details->addWidget(onTeams_, 3, 0, 1, 6);
    details->setColumnStretch(3, 1);
    layout->addWidget(playerFrame_);

    auto* weekRow = new QHBoxLayout;
    weekLabel_ = new QLabel(page);
    weekLabel_->setObjectName(QStringLiteral("lblWeek"));
    weekLabel_->setMinimumWidth(
        weekLabel_->fontMetrics().horizontalAdvance(QStringLiteral("NFL Week #21 Jan. 29th ")));
    week_ = new QScrollBar(Qt::Horizontal, page);
    week_->setObjectName(QStringLiteral("scrlWeek"));
    // The scroll value is the week number itself, 1 to PlayerWeeks; a page step of 1 makes a click
    // on the trough move a single week.
    week_->setRange(1, PlayerWeeks);
    week_->setPageStep(1);
    week_->setMinimumWidth(120);
    opponent_ = new QLabel(page);
    opponent_->setObjectName(QStringLiteral("lblOpponent"));
    weekRow->addWidget(weekLabel_);
    weekRow->addWidget(week_, 1);
    weekRow->addWidget(opponent_, 1);
    layout->addLayout(weekRow);

    statFrames_ = new QStackedWidget(page);
    statFrames_->setObjectName(QStringLiteral("fraStats"));
    for (StatFrame frame : {StatFrame::Offense, StatFrame::TeamDefense, StatFrame::TeamOffense,
                            StatFrame::SpecialTeams, StatFrame::DefensivePlayer}) {
        // framePages_ stores each frame's stack index, so ShowFrameOf does not depend on the order
        // of this loop.
        framePages_[frame] = statFrames_->addWidget(BuildStatFrame(frame));
    }
    layout->addWidget(statFrames_);

    auto* miscRow = new QHBoxLayout;
    misc_ = NumberBox(page, QStringLiteral("txtOMisc"));
    SetHelpText(misc_, QStringLiteral("Misc points for this week, counted in all leagues."));
    miscRow->addWidget(new QLabel(QStringLiteral("Misc Points:"), page));
    miscRow->addWidget(misc_);
    miscRow->addSpacing(12);
    auto* playedGroup = new QButtonGroup(page);
    const char* playedCaptions[2] = {"Did not play", "Played"};
    for (int i = 0; i < 2; ++i) {
        played_[std::size_t(i)] = new QRadioButton(QString::fromLatin1(playedCaptions[i]), page);
        played_[std::size_t(i)]->setObjectName(QStringLiteral("optPlayed%1").arg(i));
        playedGroup->addButton(played_[std::size_t(i)]);
        miscRow->addWidget(played_[std::size_t(i)]);
        // Both buttons emit toggled; only the one turned on writes. Played is stored as -1 and not
        // played as 0, and filling_ stops FillWeek's setChecked from writing back.
        connect(played_[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !filling_) {
                shown_.Week(ShownWeek()).Played = i == 1 ? -1 : 0;
                UpdateChanged();
            }
        });
    }
    miscRow->addStretch();
    layout->addLayout(miscRow);

    auto* playsRow = new QHBoxLayout;
    playsRow->addWidget(new QLabel(QStringLiteral("Scoring Plays:"), page));
    for (int i = 0; i < ScoringPlayCount; ++i) {
        auto* play = new QLineEdit(page);
        play->setObjectName(QStringLiteral("txtOScoring%1").arg(i));
        play->setMaxLength(ScoringPlayWidth);
        play->setMaximumWidth(play->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 10);
        SetHelpText(play, QStringLiteral("A scoring play: a code and the distance (R012 is a "
                                         "12-yard rushing touchdown)."));
        plays_[std::size_t(i)] = play;
        playsRow->addWidget(play);
        // Leaving slot i commits it alone through CommitPlay.
        CheckOnLeave(play, [this, i] { return CommitPlay(i); });
    }
    playsRow->addStretch();
    layout->addLayout(playsRow);
    layout->addStretch();
    pages_->addWidget(page);
    // Text typed into a box and not yet taken is a change too.
    for (QLineEdit* box : page->findChildren<QLineEdit*>()) {
        // typed_ marks text that is not yet committed, so Dirty reports a change before the box is
        // left. textEdited does not fire for setText, so filling does not set it.
        connect(box, &QLineEdit::textEdited, this, [this] {
            typed_ = true;
            MarkChanged(Dirty());
        });
    }

    CheckOnLeave(id_, [this] { return CommitId(); });
    CheckOnLeave(name_, [this] { return CommitName(); });
    CheckOnLeave(salary_, [this] { return CommitSalary(); });
    CheckOnLeave(misc_, [this] { return CommitMisc(); });
    // Stored as -1 for checked and 0 for unchecked, the same encoding as Played.
    connect(injured_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            shown_.InjuredReserve = on ? -1 : 0;
            UpdateChanged();
        }
    });
    // Programmatic changes to these three are made under QSignalBlocker (FillFrame,
    // FillPositionCombo, ShowPlayer, AddCommand, WeekMoved) so the handlers see only user actions.
    connect(team_, &QComboBox::currentIndexChanged, this, &PlayersScreen::TeamChosen);
    connect(position_, &QComboBox::currentIndexChanged, this, &PlayersScreen::PositionChosen);
    connect(week_, &QScrollBar::valueChanged, this, &PlayersScreen::WeekMoved);
}

// Builds one stat page. The boxes of every frame are collected in statBoxes_ with their rules, and
// each box is committed when it is left.
QWidget* PlayersScreen::BuildStatFrame(StatFrame frame) {
    auto* box = new QGroupBox(QStringLiteral("Statistics"), statFrames_);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    int cell = 0;
    // Caption/control pairs go three per grid row. Cell 4 goes to row 1, caption in column 2 and
    // box in column 3.
    const auto place = [&](QWidget* caption, QWidget* control) {
        grid->addWidget(caption, cell / 3, (cell % 3) * 2);
        grid->addWidget(control, cell / 3, (cell % 3) * 2 + 1);
        ++cell;
    };
    // The team offense page gets a won/lost/tied row across grid row 0, and its stat boxes start
    // at cell 3, which is row 1.
    if (frame == StatFrame::TeamOffense) {
        auto* row = new QHBoxLayout;
        auto* group = new QButtonGroup(box);
        const char* captions[3] = {"Won", "Lost", "Tied"};
        for (int i = 0; i < 3; ++i) {
            coach_[std::size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), box);
            coach_[std::size_t(i)]->setObjectName(QStringLiteral("optCoach%1").arg(i));
            group->addButton(coach_[std::size_t(i)]);
            row->addWidget(coach_[std::size_t(i)]);
            connect(coach_[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
                if (on && !filling_) {
                    // The chosen result is stored in stat 4 through kCoachValue: Won 2, Lost 0,
                    // Tied 1.
                    shown_.Week(ShownWeek()).Stat(4) = int16_t(kCoachValue[i]);
                    UpdateChanged();
                }
            });
        }
        row->addStretch();
        grid->addLayout(row, 0, 0, 1, 6);
        cell = 3;
    }
    // A pointer to each rule and a captured reference are kept past this loop, so the storage
    // behind MaintenanceStatBoxes must outlive the screen.
    for (const StatBox& rule : MaintenanceStatBoxes()) {
        if (rule.Frame != frame) {
            continue;
        }
        const QString control = QString::fromLatin1(rule.Control);
        QLineEdit* edit = NumberBox(box, control);
        statBoxes_.emplace_back(edit, &rule);
        CheckOnLeave(edit, [this, edit, &rule] { return CommitStat(edit, rule); });
        place(new QLabel(CaptionOf(control) + u':', box), edit);
        // Right after the stat 2 box on the team defense page comes a read-only box showing stat 1
        // plus stat 2; FillWeek and CommitStat keep it current.
        if (frame == StatFrame::TeamDefense && rule.Stat == 2) {
            defenseTotal_ = NumberBox(box, QStringLiteral("txtDefTotal"));
            defenseTotal_->setReadOnly(true);
            // The filter steers focus away from this box (see eventFilter).
            defenseTotal_->installEventFilter(this);
            place(new QLabel(QStringLiteral("Total Yards:"), box), defenseTotal_);
        }
    }
    // The stretch in column 6 keeps the pairs packed to the left.
    grid->setColumnStretch(6, 1);
    return box;
}

// Signals are blocked so rebuilding the combo does not reach PositionChosen and rewrite
// shown_.Position.
void PlayersScreen::FillPositionCombo() {
    const QSignalBlocker blocker(position_);
    position_->clear();
    const QString code = Fixed(shown_.Position, 2);
    // The team units DT, TO and ST choose from unit positions; every other code uses the player
    // position list.
    const bool unitList = code == u"DT" || code == u"TO" || code == u"ST";
    position_->addItems(unitList ? UnitPositionEntries() : PlayerPositionEntries());
    const int at = position_->findText(PositionEntry(code));
    // A position not in the list falls back to the first entry instead of leaving no selection.
    position_->setCurrentIndex(std::max(at, 0));
}

// filling_ stops the injured checkbox from writing into shown_; the stat boxes keep their text
// until the next fill.
void PlayersScreen::ClearFrame() {
    filling_ = true;
    for (QLineEdit* box : {id_, name_, salary_}) {
        box->clear();
    }
    injured_->setChecked(false);
    filling_ = false;
}

// Pushes shown_ into the detail widgets under filling_. FillWeek is called only after filling_ is
// cleared, because it raises and clears the flag itself.
void PlayersScreen::FillFrame() {
    filling_ = true;
    id_->setText(shown_.PlayerId.trimmed());
    name_->setText(shown_.PlayerName.trimmed());
    salary_->setText(SalaryText(shown_.Salary));
    injured_->setChecked(shown_.InjuredReserve != 0);
    {
        const QSignalBlocker blocker(team_);
        const int team = FindNflTeam(shown_.NflTeam);
        team_->setCurrentIndex(team >= 0 ? team : 0);
    }
    FillPositionCombo();
    // Team units get a locked ID, team and position; CommitId also skips a disabled ID box.
    const bool unit = IsTeamUnit(shown_.PlayerId, shown_.Position);
    id_->setEnabled(!unit);
    team_->setEnabled(!unit);
    position_->setEnabled(!unit);
    // With no open league the bye label is worked out with a start-week offset of 0.
    const int offset = league_ ? league_->Options.StartWeekOffset : 0;
    bye_->setText(ByeWeekLabel(session_, shown_.NflTeam, offset));
    if (rosters_) {
        onTeams_->setText(RosterTeamsText(*rosters_, *league_, shown_.RecordKey));
    } else {
        onTeams_->clear();
    }
    ShowFrameOf(StatFrameOf(shown_.Position));
    filling_ = false;
    FillWeek();
}

// shownWeek_ records which week the boxes now hold, so WeekMoved can commit to that week before it
// switches.
void PlayersScreen::FillWeek() {
    filling_ = true;
    const int week = ShownWeek();
    shownWeek_ = week;
    const WeekStats& stats = shown_.Week(week);
    weekLabel_->setText(QStringLiteral("NFL Week #") + QString::number(week) + u' ' +
                        NflWeekLabel(week));
    opponent_->setText(NflOpponentText(shown_.NflTeam, week));
    for (auto& [box, rule] : statBoxes_) {
        box->setText(ShowStatBox(*rule, stats.Stat(rule->Stat)));
    }
    if (defenseTotal_) {
        // Summed as int so two large int16 values do not overflow.
        defenseTotal_->setText(QString::number(int(stats.Stat(1)) + int(stats.Stat(2))));
    }
    for (int i = 0; i < 3; ++i) {
        coach_[std::size_t(i)]->setChecked(stats.Stat(4) == kCoachValue[i]);
    }
    misc_->setText(QString::number(stats.Misc));
    // One of the two buttons is always set to true, so the exclusive group ends with exactly one
    // checked.
    played_[1]->setChecked(stats.Played != 0);
    played_[0]->setChecked(stats.Played == 0);
    filling_ = false;
    FillPlays();
}

// Kept apart from FillWeek so CommitPlay can redisplay the slots after it normalises one play.
void PlayersScreen::FillPlays() {
    const auto texts = ScoringPlayBoxes(shown_.Week(ShownWeek()).ScoringPlays);
    for (int i = 0; i < ScoringPlayCount; ++i) {
        plays_[std::size_t(i)]->setText(texts[std::size_t(i)]);
    }
}

void PlayersScreen::ShowFrameOf(StatFrame frame) {
    statFrames_->setCurrentIndex(framePages_[frame]);
}

// The week number from the scroll bar, from 1 to PlayerWeeks; during WeekMoved it is briefly the
// old week.
int PlayersScreen::ShownWeek() const {
    return week_->value();
}

bool PlayersScreen::FrameShown() const {
    return pages_->currentIndex() == 1;
}

// Reads the record whose key is recordKey through the file's key, column and access call. On
// failure it warns, returns false and leaves the page as it was.
bool PlayersScreen::ShowPlayer(const QString& recordKey) {
    players_.Key = recordKey;
    players_.Column = ColumnRecordKey;
    const int status = players_.PlayerAccess(ReadPlayer);
    if (status != StatusDone) {
        Prompts().Show(PlayerReadErrorText(status), session_.MessageTitle, MessageIcon::Warning);
        return false;
    }
    // original_ is handed to SavePlayer as the stored version; baseline_ is what Dirty and
    // OkCommand compare against; shown_ takes the edits.
    original_ = players_.Buffer;
    baseline_ = players_.Buffer;
    shown_ = players_.Buffer;
    isNew_ = false;
    typed_ = false;
    pages_->setCurrentIndex(1);
    {
        const QSignalBlocker blocker(week_);
        // Set under a signal blocker so WeekMoved does not commit boxes from the previous record
        // into this one.
        week_->setValue(MaintenanceStartWeek(league_));
    }
    FillFrame();
    MarkChanged(false);
    (viewOnly_ ? static_cast<QWidget*>(cancel_) : name_)->setFocus();
    return true;
}

// Updates the bye and opponent labels at once, because both depend on the team.
void PlayersScreen::TeamChosen() {
    if (filling_) {
        return;
    }
    const int team = std::max(team_->currentIndex(), 0);
    shown_.NflTeam = NflTeamCode(team);
    const int offset = league_ ? league_->Options.StartWeekOffset : 0;
    bye_->setText(ByeWeekLabel(session_, shown_.NflTeam, offset));
    opponent_->setText(NflOpponentText(shown_.NflTeam, ShownWeek()));
    UpdateChanged();
}

void PlayersScreen::PositionChosen() {
    if (filling_) {
        return;
    }
    const QString before = shown_.Position;
    shown_.Position = PositionOfEntry(position_->currentText());
    // The stat page changes only when the new position belongs to another frame; the week's stored
    // stats are not touched.
    if (StatFrameOf(before) != StatFrameOf(shown_.Position)) {
        ShowFrameOf(StatFrameOf(shown_.Position));
    }
    UpdateChanged();
}

// The bar has already moved when this runs. Example: on week 3 the user types 12 into a box, then
// clicks to week 4. The bar goes back to 3, CommitAll stores 12 in week 3, the bar returns to 4
// and FillWeek shows week 4.
void PlayersScreen::WeekMoved(int week) {
    if (week == shownWeek_) {
        return;
    }
    // A box typed into but not yet left belongs to the week it was typed in.
    {
        const QSignalBlocker blocker(week_);
        week_->setValue(shownWeek_);
        // On a refusal the bar stays on the old week and focus returns to the refused box.
        if (!CommitAll()) {
            FocusRefused();
            return;
        }
        week_->setValue(week);
    }
    FillWeek();
}

// ---- Leaving the boxes -----------------------------------------------------------

bool PlayersScreen::Refuse(QLineEdit* box, const QString& text, const QString& title,
                           MessageIcon icon) {
    // An empty title falls back to the session's message title. Returning false lets each Commit
    // method return this call directly.
    Prompts().Show(text, title.isEmpty() ? session_.MessageTitle : title, icon);
    refused_ = box;
    return false;
}

// Selecting all means the next keystrokes replace the refused text.
void PlayersScreen::FocusRefused() {
    if (refused_) {
        refused_->setFocus();
        refused_->selectAll();
    }
}

bool PlayersScreen::CommitId() {
    // A disabled ID box belongs to a team unit, whose ID cannot be edited.
    if (!id_->isEnabled() || viewOnly_) {
        return true;
    }
    // EnterPlayerId is given the current ID and record key along with the typed text; an accepted
    // ID is written back to the box as EnterPlayerId returned it.
    const IdEntry entry = EnterPlayerId(players_, id_->text(), shown_.PlayerId, shown_.RecordKey);
    if (entry.Refused) {
        return Refuse(id_, entry.Refused->Text, entry.Refused->Title, MessageIcon::Warning);
    }
    id_->setText(entry.Id);
    shown_.PlayerId = Fixed(entry.Id, 5);
    UpdateChanged();
    return true;
}

bool PlayersScreen::CommitName() {
    if (viewOnly_) {
        return true;
    }
    // Names are never refused; they are trimmed and fixed to 20 characters.
    shown_.PlayerName = Fixed(name_->text().trimmed(), 20);
    UpdateChanged();
    return true;
}

bool PlayersScreen::CommitSalary() {
    if (viewOnly_) {
        return true;
    }
    // Text that does not parse is refused; an accepted value is shown again in SalaryText form.
    const std::optional<int32_t> salary = ParseSalary(salary_->text());
    if (!salary) {
        return Refuse(salary_, QString::fromLatin1(IllegalSalaryMessage),
                      QString::fromLatin1(IllegalSalaryTitle), MessageIcon::Warning);
    }
    shown_.Salary = *salary;
    salary_->setText(SalaryText(*salary));
    UpdateChanged();
    return true;
}

bool PlayersScreen::CommitStat(QLineEdit* box, const StatBox& rule) {
    // Boxes on pages other than the position's stat frame are skipped, so their leftover text is
    // never stored.
    if (viewOnly_ || StatFrameOf(shown_.Position) != rule.Frame) {
        return true;
    }
    const BoxEntry entry = EnterStatBox(rule, box->text());
    if (!entry.Accepted) {
        return Refuse(box, entry.Message, entry.Title, MessageIcon::Warning);
    }
    // An accepted entry can still carry a warning; the value is stored anyway.
    if (!entry.Message.isEmpty()) {
        Prompts().Show(entry.Message, entry.Title, MessageIcon::Warning);
    }
    box->setText(entry.Shown);
    shown_.Week(ShownWeek()).Stat(rule.Stat) = entry.Value;
    // Stats 1 and 2 feed the defense total, so it is recomputed when either changes.
    if (defenseTotal_ && rule.Frame == StatFrame::TeamDefense && rule.Stat <= 2) {
        const WeekStats& stats = shown_.Week(ShownWeek());
        defenseTotal_->setText(QString::number(int(stats.Stat(1)) + int(stats.Stat(2))));
    }
    UpdateChanged();
    return true;
}

bool PlayersScreen::CommitMisc() {
    if (viewOnly_) {
        return true;
    }
    const BoxEntry entry = EnterNumberBox(misc_->text(), MiscBoxRule);
    if (!entry.Accepted) {
        return Refuse(misc_, entry.Message, entry.Title, MessageIcon::Warning);
    }
    misc_->setText(entry.Shown);
    shown_.Week(ShownWeek()).Misc = entry.Value;
    UpdateChanged();
    return true;
}

bool PlayersScreen::CommitPlay(int index) {
    if (viewOnly_) {
        return true;
    }
    QLineEdit* box = plays_[std::size_t(index)];
    // A refused play uses an information icon, unlike the warnings of the other boxes.
    const PlayEntry entry = NormaliseScoringPlay(box->text(), PlayRules::Maintenance);
    if (!entry.Accepted) {
        return Refuse(box, entry.Message, entry.Title, MessageIcon::Information);
    }
    WeekStats& stats = shown_.Week(ShownWeek());
    // PutScoringPlay rebuilds the week's play list with slot index replaced; FillPlays then shows
    // every slot as stored, which may differ from what was typed.
    stats.ScoringPlays = PutScoringPlay(stats.ScoringPlays, index, entry.Play);
    FillPlays();
    UpdateChanged();
    return true;
}

// Commits in the order ID, name, salary, the current frame's stats, misc, then the focused play
// slot. It stops at the first refusal, and boxes committed before it stay written into shown_.
bool PlayersScreen::CommitAll() {
    if (viewOnly_ || !FrameShown()) {
        return true;
    }
    if (!CommitId() || !CommitName() || !CommitSalary()) {
        return false;
    }
    const StatFrame frame = StatFrameOf(shown_.Position);
    for (auto& [box, rule] : statBoxes_) {
        if (rule->Frame == frame && !CommitStat(box, *rule)) {
            return false;
        }
    }
    if (!CommitMisc()) {
        return false;
    }
    // Only the box with the cursor can hold a play not yet checked; the
    // others show what the week holds.
    for (int i = 0; i < ScoringPlayCount; ++i) {
        if (plays_[std::size_t(i)]->hasFocus() && !CommitPlay(i)) {
            return false;
        }
    }
    return true;
}

// Always false on the list page and in view-only; otherwise true when shown_ differs from
// baseline_ or typed text is still waiting.
bool PlayersScreen::Dirty() const {
    return FrameShown() && !viewOnly_ && (shown_ != baseline_ || typed_);
}

void PlayersScreen::UpdateChanged() {
    // Called when a box has been taken: nothing typed waits any more.
    typed_ = false;
    MarkChanged(Dirty());
}

bool PlayersScreen::eventFilter(QObject* watched, QEvent* event) {
    // Focus on the read-only total shows a message and moves on to points allowed. Returning false
    // lets the focus event carry on as normal.
    if (watched == defenseTotal_ && event->type() == QEvent::FocusIn && !viewOnly_) {
        Prompts().Show(QString::fromLatin1(DefenseTotalMessage), session_.MessageTitle,
                       MessageIcon::Information);
        if (QWidget* next = findChild<QLineEdit*>(QStringLiteral("txtDefPointsAllowed"))) {
            next->setFocus();
        }
        return false;
    }
    // Enter in the list is consumed here so it opens the highlighted player and does not reach
    // other handlers.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OkCommand();
            return true;
        }
    }
    return FullScreen::eventFilter(watched, event);
}

// ---- Commands --------------------------------------------------------------------

void PlayersScreen::OkCommand() {
    if (viewOnly_) {
        return;
    }
    // On the list page OK only opens the highlighted player; saving happens on the frame page.
    if (!FrameShown()) {
        const QString key = SelectedKey();
        if (key.isEmpty()) {
            Prompts().Show(QString::fromLatin1(HighlightToEditMessage), session_.MessageTitle);
            return;
        }
        ShowPlayer(key);
        return;
    }
    if (!CommitAll()) {
        FocusRefused();
        return;
    }
    // An unchanged record, including an untouched new one, returns to the list without writing; a
    // failed save keeps the frame open.
    if (shown_ != baseline_ && !SaveShown()) {
        return;
    }
    ShowList();
}

bool PlayersScreen::SaveShown() {
    // original_ is empty for a new player. result.Focus names a widget by object name, and that
    // widget gets focus after a refusal.
    const SaveResult result = SavePlayer(session_, players_, shown_, original_);
    if (!result.Saved) {
        if (result.Refused) {
            Prompts().Show(result.Refused->Text, result.Refused->Title, result.Refused->Icon);
        }
        if (QWidget* focus = findChild<QWidget*>(result.Focus); focus && !result.Focus.isEmpty()) {
            focus->setFocus();
        }
        return false;
    }
    // The row for the returned key is updated, or inserted for a new player.
    UpdateListRow(result.RecordKey);
    return true;
}

void PlayersScreen::CancelCommand() {
    // From the list, or in view-only, Cancel closes the screen and clears the changed mark first.
    if (viewOnly_ || !FrameShown()) {
        MarkChanged(false);
        close();
        return;
    }
    // Asks before discarding only when something changed; answering no keeps the frame open.
    if (Dirty() && !ConfirmDiscard()) {
        return;
    }
    ShowList();
    ClearFrame();
    list_->clearSelection();
}

void PlayersScreen::AddCommand() {
    if (viewOnly_) {
        return;
    }
    // Salary and injured reserve keep what the boxes show.
    int32_t salary = ParseSalary(salary_->text()).value_or(0);
    shown_ = NewPlayerRecord(salary, injured_->isChecked());
    baseline_ = shown_;
    // With original_ empty, SaveShown saves the record as a new player.
    original_.reset();
    isNew_ = true;
    typed_ = false;
    pages_->setCurrentIndex(1);
    {
        const QSignalBlocker blocker(week_);
        // A new player always opens on week 1 rather than MaintenanceStartWeek.
        week_->setValue(1);
    }
    FillFrame();
    MarkChanged(false);
    id_->setFocus();
}

void PlayersScreen::DeleteCommand() {
    // Deleting works only from the list page.
    if (viewOnly_ || FrameShown()) {
        return;
    }
    const QString title = QString::fromLatin1(DeletePlayerTitle);
    const QString key = SelectedKey();
    if (key.isEmpty()) {
        Prompts().Show(QString::fromLatin1(HighlightToDeleteMessage), title);
        return;
    }
    // A key with no index entry returns with no message.
    const int entry = players_.EntryOfRecord(key.toInt());
    if (entry < 0) {
        return;
    }
    const PlayerIndexEntry found = players_.PlayerIndex()[std::size_t(entry)];
    // CheckDelete gets league_, which may be null, along with the index entry.
    if (const std::optional<Refusal> refusal = CheckDelete(league_, found)) {
        Prompts().Show(refusal->Text, refusal->Title, refusal->Icon);
        return;
    }
    if (!Prompts().Confirm(DeleteQuestion(found.PlayerName), title)) {
        return;
    }
    if (const std::optional<Refusal> failed = DeletePlayerRecord(session_, players_, key)) {
        Prompts().Show(failed->Text, failed->Title, failed->Icon);
        return;
    }
    // The selection is unchanged since SelectedKey, so the first selected item is the deleted
    // player's row.
    QTreeWidgetItem* row = list_->selectedItems().first();
    const int at = list_->indexOfTopLevelItem(row);
    delete list_->takeTopLevelItem(at);
    const int count = list_->topLevelItemCount();
    // Example with 5 rows: deleting at 1 highlights the row now at 1; deleting at 4, the last,
    // gives min(4, 3) = 3, the row before.
    if (count > 0) {
        // The row after takes the place; after the last row, the one before.
        list_->setCurrentItem(list_->topLevelItem(std::min(at, count - 1)));
    }
}

} // namespace kvl
