/*
 * Runs the Team Maintenance screen, which edits a copy of one team's record and writes it back
 * only when OK is pressed. LoadTeam reads the record, looks up each roster slot's player in the
 * player file and scores it; Refresh then fills the roster grid, the three lineup lists, the
 * position counters and the opponent line from that copy for the edited week and the chosen game.
 * Every edit from the grid, the lists, the commands or the owner tab changes record_ and ends in
 * Edited(), which marks the screen changed, enables OK and refills everything. Save writes the
 * record, may create automatic transactions from changes_, and reloads the team. The filling_ flag
 * is set while controls are filled so that their change signals are not taken for edits.
 */
#include "season/ui/team_screen.h"

#include "league/league.h"
#include "league/team_rosters.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/numbers.h"
#include "platform/ui/scroll_page.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "scoring/points_calculator.h"
#include "season/league_schedule.h"
#include "season/lineup_submission.h"
#include "season/roster_display.h"
#include "season/salaries.h"
#include "season/ui/add_players_dialog.h"
#include "season/ui/auto_trans_dialog.h"
#include "season/ui/reserve_order_dialog.h"
#include "season/ui/team_owner_tab.h"
#include "season/ui/trade_screen.h"
#include "season/ui/transaction_screen.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include <memory>

namespace kvl {
namespace {

// Private format of the drag data between lineup lists; only drags carrying it are accepted, so
// drags from elsewhere are refused.
const char* const kSlotMime = "application/x-korvella-roster-slot";
// Item data role that holds the one-based roster slot number on grid name cells and list items;
// SelectedSlot, the drag code and MoveLineupPlayer all read it from here.
constexpr int kSlotRole = Qt::UserRole;

QString Title() {
    return QString::fromLatin1(TeamMaintenanceTitle);
}

// Window caption, such as "Team Maintenance (My League)" when the league name is "My League " with
// trailing spaces trimmed.
QString Caption(const League& league) {
    return QStringLiteral("Team Maintenance (") + league.Options.LeagueName.trimmed() + u')';
}

// The toolbar icon of a lineup state: a green, amber or red disc.
QIcon StateIcon(TeamScreen::LineupState state) {
    // A transparent 16 by 16 pixmap, so only the disc shows beside the team name on the toolbar
    // button.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Legal draws green, Allowed draws amber, and any other state, which is Illegal, draws red;
    // the outline is a darker shade of the same colour.
    const QColor colour = state == TeamScreen::LineupState::Legal     ? QColor(0, 160, 0)
                          : state == TeamScreen::LineupState::Allowed ? QColor(230, 160, 0)
                                                                      : QColor(200, 0, 0);
    painter.setBrush(colour);
    painter.setPen(colour.darker());
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return QIcon(pixmap);
}

// A list of the lineup tab: drags carry the roster slot, drops go to the
// screen, which decides what the player becomes.
class LineupListWidget : public QListWidget {
public:
    // The kind is also the list's position, 0 Bench, 1 Starters and 2 Reserves, which the keyboard
    // moves and the context menu use to find the neighbouring lists.
    LineupListWidget(TeamScreen* screen, TeamScreen::LineupList kind, QWidget* parent)
        : QListWidget(parent), screen_(screen), kind_(kind) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
    }

protected:
    QStringList mimeTypes() const override { return {QString::fromLatin1(kSlotMime)}; }
    // Only the first dragged item's slot number is carried, written as decimal text, so a drag
    // always moves a single player.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        if (items.isEmpty()) {
            return nullptr;
        }
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kSlotMime),
                      QByteArray::number(items.front()->data(kSlotRole).toInt()));
        return data;
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasFormat(QString::fromLatin1(kSlotMime))) {
            event->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->mimeData()->hasFormat(QString::fromLatin1(kSlotMime))) {
            event->acceptProposedAction();
        }
    }
    void dropEvent(QDropEvent* event) override {
        const QByteArray data = event->mimeData()->data(QString::fromLatin1(kSlotMime));
        bool ok = false;
        // Data that does not parse as a number is refused, and the lists stay as they were.
        const int slot = data.toInt(&ok);
        if (!ok) {
            event->ignore();
            return;
        }
        const QModelIndex at = indexAt(event->position().toPoint());
        // A drop below the last item, or on empty space, lands at the end of the list.
        const int row = at.isValid() ? at.row() : count();
        // The lists are refilled from the roster; Qt must not move items itself.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        screen_->DropOnList(kind_, slot, row);
    }

    // The keyboard does what a drop does: Ctrl+Right and Ctrl+Left move the
    // player to the next or previous list, Ctrl+Up and Ctrl+Down move a
    // reserve within the order; the context menu (also the Menu key) offers
    // the same moves.
    void keyPressEvent(QKeyEvent* event) override {
        // Only Ctrl with no other modifier is taken; every other key, and a Ctrl key that yields
        // no move, falls through to the list's normal handling.
        if (event->modifiers() == Qt::ControlModifier && currentItem()) {
            const int row = currentRow();
            const int list = int(kind_);
            std::optional<std::pair<TeamScreen::LineupList, int>> move;
            if (event->key() == Qt::Key_Right && list < 2) {
                // Row -1 asks MoveLineupPlayer to append the player at the end of the target list.
                move = {TeamScreen::LineupList(list + 1), -1};
            } else if (event->key() == Qt::Key_Left && list > 0) {
                move = {TeamScreen::LineupList(list - 1), -1};
            } else if (event->key() == Qt::Key_Up && IsReserves() && row > 0) {
                move = {kind_, row - 1};
            } else if (event->key() == Qt::Key_Down && IsReserves() && row + 1 < count()) {
                // The drop row for one step down is row + 2, just below the next reserve, because
                // DropOnList takes off one row for a reserve that moves down within its own list.
                // For example, the reserve at row 1 is dropped at row 3 and becomes place 3.
                move = {kind_, row + 2};
            }
            if (move) {
                screen_->MoveLineupPlayer(move->first, SlotOf(currentItem()), move->second);
                event->accept();
                return;
            }
        }
        QListWidget::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // Opened from the keyboard, the menu acts on the current item; opened with the mouse, it
        // acts on the item under the pointer, and there is no menu over empty space.
        QListWidgetItem* item =
            event->reason() == QContextMenuEvent::Keyboard ? currentItem() : itemAt(event->pos());
        if (!item) {
            return;
        }
        setCurrentItem(item);
        const int slot = SlotOf(item);
        const int row = this->row(item);
        QMenu menu(this);
        const QString names[3] = {QStringLiteral("Move to &Bench"),
                                  QStringLiteral("Move to &Starters"),
                                  QStringLiteral("Move to &Reserves")};
        // Offers a move to each of the two lists other than this one, using the same LineupList
        // numbering as the keyboard moves.
        for (int list = 0; list < 3; ++list) {
            if (list != int(kind_)) {
                menu.addAction(names[list], this, [this, list, slot] {
                    screen_->MoveLineupPlayer(TeamScreen::LineupList(list), slot, -1);
                });
            }
        }
        if (IsReserves()) {
            // Up and Down use the same row arithmetic as Ctrl+Up and Ctrl+Down and are greyed out
            // at the top and the bottom of the reserve order.
            menu.addAction(QStringLiteral("Move &Up"), this,
                           [this, slot, row] { screen_->MoveLineupPlayer(kind_, slot, row - 1); })
                ->setEnabled(row > 0);
            menu.addAction(QStringLiteral("Move &Down"), this,
                           [this, slot, row] { screen_->MoveLineupPlayer(kind_, slot, row + 2); })
                ->setEnabled(row + 1 < count());
        }
        // The keyboard menu opens at the bottom-left corner of the item, not at the pointer, which
        // may be anywhere.
        const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                              ? visualItemRect(item).bottomLeft()
                              : event->pos();
        menu.exec(viewport()->mapToGlobal(at));
    }

private:
    bool IsReserves() const { return kind_ == TeamScreen::LineupList::Reserves; }
    static int SlotOf(const QListWidgetItem* item) { return item->data(kSlotRole).toInt(); }

    TeamScreen* screen_;
    TeamScreen::LineupList kind_;
};

// Grid cells are selectable but not editable, so the table's own item editing cannot change roster
// data.
QTableWidgetItem* TextItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A disabled check cell leaves out both ItemIsEnabled and ItemIsUserCheckable, so it shows its
// state but cannot be ticked; the Rollover column uses this when the league has no rollover
// option.
QTableWidgetItem* CheckItem(bool on, bool enabled = true) {
    auto* item = new QTableWidgetItem;
    item->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                           : Qt::ItemIsSelectable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

// Returns nullptr after a warning when the team count is outside 1..MaxTeams, and returns nullptr
// when the team's record cannot be read. A team outside the range is clamped, so a request for
// team 0 opens team 1. The screen is built before it is loaded because LoadTeam needs ok_ and the
// tabs.
TeamScreen* TeamScreen::Create(Session& session, League& league, PlayerFile& players, int team,
                               QWidget* parent) {
    const int teams = league.Options.NumberOfTeams;
    if (teams < 1 || teams > MaxTeams) {
        session.Prompts().Show(QStringLiteral("This league is not set up properly! Use Setup to "
                                              "indicate league options first."),
                               Title(), MessageIcon::Warning);
        return nullptr;
    }
    // The unique_ptr deletes the half-built screen on either early return; release hands ownership
    // to the caller only on success.
    auto screen = std::unique_ptr<TeamScreen>(new TeamScreen(session, league, players, parent));
    if (!screen->LoadTeam(std::clamp(team, 1, teams))) {
        return nullptr;
    }
    screen->RefreshIcons();
    return screen.release();
}

// The edited week comes from the league options and is kept for the life of the screen; LoadTeam
// reads it again for every team it loads.
TeamScreen::TeamScreen(Session& session, League& league, PlayerFile& players, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("KVLTeam"), Caption(league), parent),
      session_(session), league_(league), players_(players),
      autoTransDialog_(AutoTransDialogFor(session, this)), week_(EditedWeek(league.Options)),
      toolbar_(new QToolBar(this)), tabs_(new QTabWidget(this)),
      ownerTab_(new TeamOwnerTab(session, league, *this, this)),
      roster_(new QTableWidget(0, ColumnCount, this)), autoTrans_(new QCheckBox(this)),
      salaryLine_(new QLabel(this)), opponent_(new QLabel(this)) {
    // Message boxes of this screen carry the team maintenance title.
    session.MessageTitle = Title();
    BuildToolbar();
    Body()->addWidget(toolbar_);
    tabs_->setObjectName(QStringLiteral("tabTeam"));
    tabs_->addTab(ScrollPage(ownerTab_), QStringLiteral("&Owner"));
    tabs_->addTab(ScrollPage(BuildRosterTab()), QStringLiteral("&Roster"));
    tabs_->addTab(ScrollPage(BuildLineupTab()), QStringLiteral("&Lineup"));
    // The screen opens on the Roster tab; LoadTeam switches to the Owner tab for a team that still
    // has its default name.
    tabs_->setCurrentIndex(1);
    Body()->addWidget(tabs_, 1);
    // Owner edits change record_ through the pointer given in TeamOwnerTab::Load, so only the
    // changed mark and the OK button need to follow here; the roster views are not refilled.
    connect(ownerTab_, &TeamOwnerTab::Changed, this, [this] {
        MarkChanged();
        ok_->setEnabled(true);
    });

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    SetOkCancel(ok_, cancel);
    // OK saves and reloads but keeps the screen open, so several teams can be saved in a row.
    connect(ok_, &QPushButton::clicked, this, [this] { Save(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    Body()->addLayout(buttons);
}

// One checkable action per team in an exclusive group, so exactly one team button shows as the
// current team.
void TeamScreen::BuildToolbar() {
    toolbar_->setObjectName(QStringLiteral("tbrTeams"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    // The bound is clamped to 0..MaxTeams so that teamActions_, which has room for MaxTeams teams,
    // is never indexed beyond its end, even with bad options.
    for (int team = 1; team <= std::clamp<int>(league_.Options.NumberOfTeams, 0, MaxTeams);
         ++team) {
        QAction* action = toolbar_->addAction(league_.TeamName(team).trimmed());
        action->setObjectName(QStringLiteral("tbrTeam%1").arg(team));
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, team] {
            // When the switch is refused, because the team is out of range, the user keeps the
            // unsaved edits, or the load fails, the check goes back to the team still shown.
            if (!ShowTeam(team)) {
                teamActions_[std::size_t(team_ - 1)]->setChecked(true);
            }
        });
        teamActions_[std::size_t(team - 1)] = action;
    }
}

QWidget* TeamScreen::BuildRosterTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    opponent_->setObjectName(QStringLiteral("lblOpponent"));
    // Clicking the opponent line switches it between the two games of a double-header week; see
    // eventFilter.
    opponent_->installEventFilter(this);
    top->addWidget(opponent_);
    top->addStretch(1);
    for (int g = 0; g < 2; ++g) {
        auto* choice = new QRadioButton(QStringLiteral("Game %1").arg(g + 1), page);
        choice->setObjectName(QStringLiteral("optGame%1").arg(g + 1));
        connect(choice, &QRadioButton::toggled, this, [this, g](bool on) {
            // Refresh ticks these buttons itself while filling_ is set; without this guard, that
            // would call ShowGame and refill the screen again from inside Refresh.
            if (on && !filling_) {
                ShowGame(g + 1);
            }
        });
        gameChoice_[std::size_t(g)] = choice;
        top->addWidget(choice);
    }
    layout->addLayout(top);

    roster_->setObjectName(QStringLiteral("grdRoster"));
    roster_->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Pos"),
         QStringLiteral("Rollover"), QStringLiteral("Start"), QStringLiteral("Reserve"),
         QStringLiteral("IR"), QStringLiteral("Bye"), QStringLiteral("Opp"), QStringLiteral("Pts"),
         QStringLiteral("Salary")});
    roster_->verticalHeader()->setVisible(false);
    // Rows as tall as their text, and the names take the width left over.
    roster_->verticalHeader()->setDefaultSectionSize(roster_->fontMetrics().height() + 8);
    roster_->horizontalHeader()->setStretchLastSection(true);
    roster_->setSelectionBehavior(QAbstractItemView::SelectRows);
    roster_->setSelectionMode(QAbstractItemView::SingleSelection);
    roster_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Ticks in the Rollover, Start, Reserve and IR columns reach the roster through
    // RosterItemChanged; changes made while filling are ignored there.
    connect(roster_, &QTableWidget::itemChanged, this, &TeamScreen::RosterItemChanged);
    connect(roster_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = roster_->rowAt(at.y());
        if (row < 0) {
            return;
        }
        roster_->selectRow(row);
        QMenu menu(this);
        QAction* remove = menu.addAction(QStringLiteral("Remove Player"));
        QAction* info =
            ShowPlayerInfo ? menu.addAction(QStringLiteral("NFL Player Information")) : nullptr;
        QAction* chosen = menu.exec(roster_->viewport()->mapToGlobal(at));
        // The Information action exists only when ShowPlayerInfo is set; otherwise info is null,
        // and the chosen check keeps a cancelled menu from matching it.
        if (chosen && chosen == remove) {
            RemoveSlot(SelectedSlot());
        } else if (chosen && chosen == info) {
            PlayerInfoCommand();
        }
    });
    // A double click on a player's name shows his NFL information.
    connect(roster_, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column == ColName) {
            PlayerInfoCommand();
        }
    });
    SetHelpText(roster_, QStringLiteral("Tick Start, Reserve or IR to set each player's lineup "
                                        "status for the displayed game."));
    layout->addWidget(roster_, 1);

    auto* counters = new QGridLayout;
    // One box for each lineup position, then one for reserves and one for the total; FillCounters
    // fills them in the same order from LineupCounters.
    const QString heads[LineupPositions + 2] = {
        QStringLiteral("QB"), QStringLiteral("RB"), QStringLiteral("WR"), QStringLiteral("TE"),
        QStringLiteral("K"),  QStringLiteral("DT"), QStringLiteral("TO"), QStringLiteral("ST"),
        QStringLiteral("DL"), QStringLiteral("LB"), QStringLiteral("DB"), QStringLiteral("Res"),
        QStringLiteral("Tot")};
    for (int i = 0; i < LineupPositions + 2; ++i) {
        auto* head = new QLabel(heads[i], page);
        head->setAlignment(Qt::AlignCenter);
        auto* box = new QLabel(page);
        box->setObjectName(QStringLiteral("lblCount%1").arg(i));
        box->setAlignment(Qt::AlignCenter);
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        box->setAutoFillBackground(true);
        box->setMinimumWidth(28);
        counters->addWidget(head, 0, i);
        counters->addWidget(box, 1, i);
        counters_[std::size_t(i)] = box;
    }
    layout->addLayout(counters);

    salaryLine_->setObjectName(QStringLiteral("lblSalaryCap"));
    layout->addWidget(salaryLine_);

    // Two rows of four, so the commands fit the screen at its design size.
    auto* commands = new QGridLayout;
    // Each button goes into the next cell in reading order: the fifth button (count 4) lands at
    // row 1, column 0.
    const auto place = [commands](QPushButton* button) {
        const int at = commands->count();
        commands->addWidget(button, at / 4, at % 4);
    };
    // Builds, names and wires a button that calls a member function with no arguments, and returns
    // it so that the screen can keep the buttons it enables and disables.
    const auto command = [&](const char* name, const QString& caption, const QString& help,
                             void (TeamScreen::*run)()) {
        auto* button = new QPushButton(caption, page);
        button->setObjectName(QString::fromLatin1(name));
        SetHelpText(button, help);
        connect(button, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        place(button);
        return button;
    };
    command("cmdAdd", QStringLiteral("&Add"),
            QStringLiteral("Add NFL players to this team's roster."), &TeamScreen::AddCommand);
    // Remove is built by hand because it calls RemoveSlot with the selected slot, which is not a
    // member function taking no arguments.
    auto* remove = new QPushButton(QStringLiteral("Re&move"), page);
    remove->setObjectName(QStringLiteral("cmdDelete"));
    SetHelpText(remove, QStringLiteral("Remove the highlighted player from the roster."));
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSlot(SelectedSlot()); });
    place(remove);
    command("cmdTrade", QStringLiteral("&Trade"),
            QStringLiteral("Trade players between this team and another team."),
            &TeamScreen::TradeCommand);
    copyLineup_ = command("cmdCopyLineup", QStringLiteral("Co&py Lineup"),
                          QStringLiteral("Copy this game's lineup to the other game of the week."),
                          &TeamScreen::CopyLineupCommand);
    command("cmdClear", QStringLiteral("Cl&ear"),
            QStringLiteral("Clear every starter and reserve of the displayed game."),
            &TeamScreen::ClearCommand);
    reserveOrder_ = command("cmdReserveOrder", QStringLiteral("Reser&ve Order"),
                            QStringLiteral("Set the order in which reserves replace starters."),
                            &TeamScreen::ReserveOrderCommand);
    command("cmdClipboard", QStringLiteral("Clip&board"),
            QStringLiteral("Set the lineup from an owner's e-mail copied to the clipboard."),
            &TeamScreen::ClipboardCommand);
    command("cmdTranEntry", QStringLiteral("Tra&nsactions"),
            QStringLiteral("Enter or view this team's transactions."),
            &TeamScreen::TransactionEntryCommand);
    layout->addLayout(commands);

    autoTrans_->setObjectName(QStringLiteral("chkAutoTrans"));
    autoTrans_->setText(QStringLiteral("Automatically create transactions"));
    // Only the starting state comes from the league options; Save and TradeCommand read the box at
    // the time of use.
    autoTrans_->setChecked(league_.Options.AutoGenerateTransactions != 0);
    SetHelpText(autoTrans_,
                QStringLiteral("Create a transaction when players are picked up, dropped or "
                               "traded."));
    layout->addWidget(autoTrans_);
    return page;
}

QWidget* TeamScreen::BuildLineupTab() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    const std::pair<const char*, const char*> lists[3] = {
        {"lstBench", "Bench"}, {"lstStarters", "Starters"}, {"lstReserves", "Reserves"}};
    // The three lists are created in LineupList order, so lineupLists_ can be indexed by the enum
    // value.
    for (int i = 0; i < 3; ++i) {
        auto* list = new LineupListWidget(this, LineupList(i), page);
        list->setObjectName(QString::fromLatin1(lists[i].first));
        layout->addWidget(new QLabel(QString::fromLatin1(lists[i].second), page), 0, i);
        layout->addWidget(list, 1, i);
        lineupLists_[std::size_t(i)] = list;
    }
    for (QListWidget* list : lineupLists_) {
        SetHelpText(list, QStringLiteral("Drag players between the lists, or move the selected "
                                         "player with Ctrl+Left and Ctrl+Right (reserves up and "
                                         "down with Ctrl+Up and Ctrl+Down), to set the lineup of "
                                         "the displayed game."));
    }
    return page;
}

// week_ is one-based, so week 1 is Rosters[0]. Roster reads the edited copy in record_, and
// EditedRoster is its writable twin.
const WeekRoster& TeamScreen::Roster() const {
    return record_.Rosters[std::size_t(week_ - 1)];
}

WeekRoster& TeamScreen::EditedRoster() {
    return record_.Rosters[std::size_t(week_ - 1)];
}

// Teams outside 1..MaxTeams count as Legal.
TeamScreen::LineupState TeamScreen::StateOf(int team) const {
    return team >= 1 && team <= MaxTeams ? states_[std::size_t(team - 1)] : LineupState::Legal;
}

// Returns false, leaving the screen as it was, when the record cannot be read. Otherwise it
// replaces the edited copy, forgets the pending transaction notes and resets the week, the game
// and the opponent game, so anything not yet saved is dropped.
bool TeamScreen::LoadTeam(int team) {
    TeamRecord record;
    if (!league_.GetRecord(team, record)) {
        return false;
    }
    team_ = team;
    record_ = record;
    changes_ = {};
    week_ = EditedWeek(league_.Options);
    game_ = 1;
    opponentGame_ = 1;
    slotPlayers_ = {};
    const WeekRoster& roster = Roster();
    for (int s = 1; s <= RosterSlots; ++s) {
        // Only slots whose key is within the player record range are looked up; all other slots
        // keep no player and are skipped by every view.
        const int key = roster[std::size_t(s - 1)].RecordKey.trimmed().toInt();
        if (key < FirstPlayerRecord || key > LastPlayerRecord) {
            continue;
        }
        players_.Key = RecordKeyText(key);
        players_.Column = ColumnRecordKey;
        // With the player file closed, every slot counts as not found and the roster shows no
        // players.
        const int status = players_.IsOpen() ? players_.PlayerAccess(ReadPlayer) : StatusNotFound;
        if (status == StatusNotFound) {
            continue; // no longer in the player file: left out
        }
        if (status != StatusDone) {
            session_.Prompts().Show(
                QStringLiteral("The complete roster for this team could not be displayed.\n") +
                    PlayerReadErrorText(status),
                Title(), MessageIcon::Error);
            // A read error other than not found stops the loop after the message, so the slots
            // after it stay without players while the slots already read are kept.
            break;
        }
        // The player file's buffer is copied into the slot, so later reads of the file do not
        // change the players shown.
        slotPlayers_[std::size_t(s - 1)] = players_.Buffer;
    }
    ScoreSlots();
    filling_ = true;
    // The toolbar check follows the team, whether the load came from a button or from elsewhere,
    // such as Create or a clipboard lineup for another team.
    if (QAction* action = teamActions_[std::size_t(team - 1)]) {
        action->setChecked(true);
    }
    filling_ = false;
    // The owner tab keeps a pointer to record_, so owner edits land in the same copy that Save
    // writes.
    ownerTab_->Load(team, &record_);
    if (record_.TeamName.trimmed() == DefaultTeamName(team)) {
        tabs_->setCurrentIndex(0);
    }
    // A freshly loaded team counts as unchanged, with OK disabled until the first edit.
    MarkChanged(false);
    ok_->setEnabled(false);
    Refresh();
    return true;
}

// Computes each team's lineup state for the edited week from the league's saved data, not from the
// unsaved copy on this screen, which is why Save, TradeCommand and Create call it after the record
// is written or loaded.
void TeamScreen::RefreshIcons() {
    for (int team = 1; team <= MaxTeams; ++team) {
        states_[std::size_t(team - 1)] = LineupState::Legal;
    }
    const bool doubleHeader = IsWeekDoubleHeader(league_.Options, league_.Schedule, week_);
    // In a double-header week both games are checked; a team illegal in either game gets the worse
    // state.
    for (int game = 1; game <= (doubleHeader ? 2 : 1); ++game) {
        const std::optional<LegalLineupResult> result =
            CheckLegalLineup(league_, players_, 0, game, week_);
        if (!result) {
            return;
        }
        for (const TeamLineupCheck& check : result->Teams) {
            if (check.Team < 1 || check.Team > MaxTeams || check.Verdict.Legal) {
                continue;
            }
            LineupState& state = states_[std::size_t(check.Team - 1)];
            // A failing lineup is Allowed, or amber, only when the league allows invalid lineups
            // and the lineup is not over a limit; otherwise it is Illegal, or red.
            const LineupState now =
                league_.Options.AllowInvalidLineup != 0 && !check.Verdict.OverLimit
                    ? LineupState::Allowed
                    : LineupState::Illegal;
            // Illegal is never weakened by the second game: Allowed in game 1 and Illegal in game
            // 2 ends Illegal, and Illegal in game 1 and Allowed in game 2 stays Illegal.
            if (state != LineupState::Illegal) {
                state = now;
            }
        }
    }
    for (int team = 1; team <= MaxTeams; ++team) {
        if (QAction* action = teamActions_[std::size_t(team - 1)]) {
            action->setIcon(StateIcon(states_[std::size_t(team - 1)]));
            action->setText(league_.TeamName(team).trimmed());
            // The state is also stored as an integer property on the action, next to the colour of
            // its icon.
            action->setProperty("kvlLineupState", int(states_[std::size_t(team - 1)]));
        }
    }
}

void TeamScreen::Refresh() {
    filling_ = true;
    // The game choice shows only in double-header weeks, and Copy Lineup is enabled only then,
    // since it needs a second game.
    const bool doubleHeader = IsWeekDoubleHeader(league_.Options, league_.Schedule, week_);
    for (int g = 0; g < 2; ++g) {
        gameChoice_[std::size_t(g)]->setVisible(doubleHeader);
        gameChoice_[std::size_t(g)]->setChecked(game_ == g + 1);
    }
    copyLineup_->setEnabled(doubleHeader);
    reserveOrder_->setEnabled(ReserveOrderOffered(league_.Options));
    filling_ = false;
    FillRoster();
    FillLineupLists();
    FillCounters();
    FillOpponent();
    const bool cap = league_.Options.UseSalaryCap != 0;
    salaryLine_->setVisible(cap);
    if (cap) {
        salaryLine_->setText(SalaryCapLine(league_.Options, SalaryTotal()));
    }
}

// Rows follow RosterDisplayOrder, not slot order; the name cell keeps the slot number, so every
// grid action maps a row back to its slot.
void TeamScreen::FillRoster() {
    filling_ = true;
    const LeagueOptions& o = league_.Options;
    const WeekRoster& roster = Roster();
    QList<RosterRow> rows;
    for (int s = 1; s <= RosterSlots; ++s) {
        const auto& player = slotPlayers_[std::size_t(s - 1)];
        // Slots with no player read, including players missing from the player file, get no row.
        if (!roster[std::size_t(s - 1)].IsEmpty() && player) {
            rows.append({s, player->Position, player->PlayerName});
        }
    }
    const QList<int> order = RosterDisplayOrder(o, rows);
    const ByeWeeks byes = ReadByeWeekSetting(session_.Settings.ByeWeek);
    const int nflWeek = NflWeekOfLeagueWeek(week_, o.StartWeekOffset);
    roster_->clearContents();
    roster_->setRowCount(int(order.size()));
    for (int row = 0; row < order.size(); ++row) {
        const int s = order[row];
        const RosterSlot& slot = roster[std::size_t(s - 1)];
        const PlayerRecord& player = *slotPlayers_[std::size_t(s - 1)];
        // Every lineup column shows the status for the displayed game only; a double-header game 2
        // has its own status and its own rollover.
        const QString status = LineupOf(slot, game_);
        const QString code = player.NflTeam.trimmed();
        auto* name = TextItem(player.PlayerName.trimmed());
        name->setData(kSlotRole, s);
        roster_->setItem(row, ColName, name);
        roster_->setItem(row, ColTeam, TextItem(code));
        roster_->setItem(row, ColPosition, TextItem(player.Position.trimmed()));
        roster_->setItem(
            row, ColRollover,
            CheckItem((game_ == 1 ? slot.Rollover1 : slot.Rollover2) == QStringLiteral("1"),
                      o.RolloverOption != 0));
        roster_->setItem(row, ColStart, CheckItem(IsStarterStatus(status)));
        roster_->setItem(row, ColReserve, CheckItem(IsReserveStatus(status)));
        roster_->setItem(row, ColInjured, CheckItem(IsInjuredStatus(status)));

        // A player on bye this week is marked "*" and shaded red; one on bye next week is marked
        // "**" and shaded yellow. The next-week check runs only when the player is not on bye now.
        const bool byeNow = IsPlayerOnByeWeek(byes, code, week_, o.StartWeekOffset);
        const bool byeNext = !byeNow && IsPlayerOnByeWeek(byes, code, week_ + 1, o.StartWeekOffset);
        const QString mark = byeNow    ? QStringLiteral("*")
                             : byeNext ? QStringLiteral("**")
                                       : QString();
        const int teamIndex = FindNflTeam(code);
        // A team whose bye week is not set shows none.
        const bool byeKnown =
            teamIndex >= 0 && teamIndex < NflTeamCount && byes.Week[std::size_t(teamIndex)] > 0;
        roster_->setItem(row, ColBye,
                         TextItem(byeKnown
                                      ? mark + ByeWeekText(byes, code, o.StartWeekOffset).trimmed()
                                      : QString()));
        QString opponent;
        if (teamIndex >= 0) {
            opponent = NflOpponent(teamIndex, nflWeek).trimmed();
            // An away game is shown with "@" before the opponent, as in "@DAL".
            if (!opponent.isEmpty() && NflAwayMark(teamIndex, nflWeek) == QStringLiteral("*")) {
                opponent.prepend(u'@');
            }
        }
        roster_->setItem(row, ColOpponent, TextItem(opponent));
        roster_->setItem(row, ColPoints, TextItem(slotPoints_[std::size_t(s - 1)]));
        roster_->setItem(row, ColSalary, TextItem(FormatSalaryEntry(player.Salary)));
        if (byeNow || byeNext) {
            const QColor shade = byeNow ? QColor(255, 200, 200) : QColor(255, 245, 190);
            for (int c = 0; c < ColumnCount; ++c) {
                roster_->item(row, c)->setBackground(shade);
            }
        }
    }
    // Salary and Rollover columns are hidden when their league options are off; their cells are
    // still filled.
    roster_->setColumnHidden(ColSalary, o.UseSalaryCap == 0);
    roster_->setColumnHidden(ColRollover, o.RolloverOption == 0);
    roster_->resizeColumnsToContents();
    filling_ = false;
}

// Bench and starters are listed in slot order, while reserves follow the reserve order of the
// displayed game, which is the order MoveLineupPlayer and DropOnList use as row numbers.
void TeamScreen::FillLineupLists() {
    for (QListWidget* list : lineupLists_) {
        list->clear();
    }
    const WeekRoster& roster = Roster();
    const auto add = [this](LineupList list, int s) {
        const auto& player = slotPlayers_[std::size_t(s - 1)];
        auto* item = new QListWidgetItem(player->Position.trimmed() + QStringLiteral("  ") +
                                         player->PlayerName.trimmed() + QStringLiteral("  ") +
                                         player->NflTeam.trimmed());
        item->setData(kSlotRole, s);
        lineupLists_[std::size_t(list)]->addItem(item);
    };
    for (int s = 1; s <= RosterSlots; ++s) {
        const RosterSlot& slot = roster[std::size_t(s - 1)];
        if (slot.IsEmpty() || !slotPlayers_[std::size_t(s - 1)]) {
            continue;
        }
        const QString& status = LineupOf(slot, game_);
        // Statuses that are neither benched nor starter are not placed here; reserves are placed
        // by the loop below.
        if (IsBenchedStatus(status)) {
            add(LineupList::Bench, s);
        } else if (IsStarterStatus(status)) {
            add(LineupList::Starters, s);
        }
    }
    for (int s : ReserveOrder(roster, game_)) {
        if (slotPlayers_[std::size_t(s - 1)]) {
            add(LineupList::Reserves, s);
        }
    }
}

// Counts the displayed game's lineup by position; when the league's FlexTeWr option is set,
// CountLineup is told so.
void TeamScreen::FillCounters() {
    QList<LineupEntry> entries;
    const WeekRoster& roster = Roster();
    for (int s = 1; s <= RosterSlots; ++s) {
        const auto& player = slotPlayers_[std::size_t(s - 1)];
        if (!roster[std::size_t(s - 1)].IsEmpty() && player) {
            entries.append({player->Position, LineupOf(roster[std::size_t(s - 1)], game_)});
        }
    }
    const auto boxes =
        LineupCounters(league_.Options, CountLineup(entries, league_.Options.FlexTeWr != 0));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QLabel* box = counters_[i];
        box->setText(boxes[i].Text);
        box->setToolTip(boxes[i].Tip);
        box->setProperty("kvlOutOfLimits", boxes[i].OutOfLimits);
        // Out-of-limit boxes turn white on red and carry a property with the same flag; all other
        // boxes keep their normal style.
        box->setStyleSheet(boxes[i].OutOfLimits
                               ? QStringLiteral("QLabel { background: red; color: white; }")
                               : QString());
    }
}

void TeamScreen::FillOpponent() {
    // An empty text, as LineupOpponentLabel returns it, hides the line, for instance when the team
    // has no game that week.
    const QString text = OpponentLabel(league_.Options, league_.Schedule, league_.TeamNames, team_,
                                       week_, opponentGame_);
    opponent_->setVisible(!text.isEmpty());
    opponent_->setText(text);
}

bool TeamScreen::eventFilter(QObject* watched, QEvent* event) {
    // In a week with a single game the click is passed on unchanged.
    if (watched == opponent_ && event->type() == QEvent::MouseButtonRelease &&
        IsWeekDoubleHeader(league_.Options, league_.Schedule, week_)) {
        // Toggles the game whose opponent is shown, 1 to 2 and 2 to 1, without changing the game
        // whose lineup is edited, and consumes the click.
        opponentGame_ = opponentGame_ == 1 ? 2 : 1;
        FillOpponent();
        return true;
    }
    return FullScreen::eventFilter(watched, event);
}

// The common end of every roster or lineup edit; a refused edit calls Refresh alone, so the screen
// stays marked unchanged.
void TeamScreen::Edited() {
    MarkChanged();
    ok_->setEnabled(true);
    Refresh();
}

// Returns true without reloading when the team is already shown, and false when it is out of
// range, the user keeps the unsaved changes, or the load fails.
bool TeamScreen::ShowTeam(int team) {
    if (team < 1 || team > league_.Options.NumberOfTeams) {
        return false;
    }
    if (team == team_) {
        return true;
    }
    if (IsChanged() && !ConfirmDiscard()) {
        return false;
    }
    return LoadTeam(team);
}

void TeamScreen::ShowGame(int game) {
    // Game numbers outside 1..2 are clamped, and the opponent line moves to the same game.
    game_ = std::clamp(game, 1, 2);
    opponentGame_ = game_;
    Refresh();
}

// Returns false and keeps the edits when the record cannot be written. After a successful write it
// reloads the same team, which clears changes_ and the changed mark, and recomputes every team's
// lineup icon.
bool TeamScreen::Save() {
    if (!SaveTeam(league_, team_, record_, week_)) {
        return false;
    }
    // Automatic transactions are made only when the box is ticked and players were added or
    // removed since the last load or save.
    if (autoTrans_->isChecked() && !changes_.IsEmpty()) {
        CreateAutoTrans(league_, autoTransDialog_, team_, AutoTransactionText(changes_),
                        AutoTransactionAmount(league_.Options.DefaultTransactionAmount, changes_),
                        QString::fromLatin1(KvlTeamModule));
    }
    const int team = team_;
    LoadTeam(team);
    RefreshIcons();
    return true;
}

// record_ keeps the edits until the next LoadTeam replaces it.
void TeamScreen::DiscardChanges() {
    // Nothing reaches the file before OK; the edited copy is dropped.
    changes_ = {};
}

// Returns 0 when no row is selected or the row has no name cell, and RemoveSlot and
// PlayerInfoCommand treat 0 as no player.
int TeamScreen::SelectedSlot() const {
    const int row = roster_->currentRow();
    const QTableWidgetItem* item = row >= 0 ? roster_->item(row, ColName) : nullptr;
    return item ? item->data(kSlotRole).toInt() : 0;
}

// Returns no player for slots outside 1..RosterSlots, as well as for slots whose player was never
// read.
std::optional<PlayerRecord> TeamScreen::PlayerOf(int slot) const {
    if (slot < 1 || slot > RosterSlots) {
        return std::nullopt;
    }
    return slotPlayers_[std::size_t(slot - 1)];
}

QString TeamScreen::PlayerName(int slot) const {
    const std::optional<PlayerRecord> player = PlayerOf(slot);
    return player ? player->PlayerName.trimmed() : QString();
}

// Stops with a warning when every slot of the edited roster is filled.
void TeamScreen::AddCommand() {
    if (FilledSlots(Roster()) >= RosterSlots) {
        session_.Prompts().Show(QString::fromLatin1(RosterFullMessage), Title(),
                                MessageIcon::Warning);
        return;
    }
    // The dialog gets every team's saved roster for the week, with this team's entry replaced by
    // the unsaved copy, so players added or removed here count in it. A failed read or a short
    // list ends the command silently.
    std::optional<std::vector<WeekRoster>> rosters = ReadWeekRosters(league_, week_);
    if (!rosters || int(rosters->size()) < team_) {
        return;
    }
    (*rosters)[std::size_t(team_ - 1)] = Roster();
    AddPlayersDialog dialog(session_, league_, players_, this);
    // The current salary total goes to the dialog with the rosters; a dialog that cannot open, or
    // that is cancelled, adds nobody.
    if (!dialog.Open(team_, *rosters, SalaryTotal()) || dialog.exec() != QDialog::Accepted) {
        return;
    }
    AddPlayers(dialog.TickedRecords());
}

// Records are added one at a time into the edited roster, and each player is read from the player
// file into the slot it takes, so that the views show it at once.
void TeamScreen::AddPlayers(const QList<int>& records) {
    bool added = false;
    for (int record : records) {
        // The new player takes the first empty slot.
        const auto free = std::find_if(EditedRoster().begin(), EditedRoster().end(),
                                       [](const RosterSlot& s) { return s.IsEmpty(); });
        // The slot index is taken before the add, on the rule that the new player goes to the
        // first empty slot.
        const std::size_t slot = std::size_t(free - EditedRoster().begin());
        if (!AddNewPlayer(league_.Options, EditedRoster(), record)) {
            // The panel never lets more through than the roster holds.
            break;
        }
        slotPlayers_[slot] = players_.ReadRecordAt(record);
        if (slotPlayers_[slot]) {
            // The transaction note uses the name read from the player file; a record that cannot
            // be read still fills the slot but adds no note.
            changes_.NoteAdded(slotPlayers_[slot]->PlayerName.trimmed());
        }
        added = true;
    }
    // Points are scored again and the screen refilled once, after the last added player, and only
    // when at least one was added.
    if (added) {
        ScoreSlots();
        Edited();
    }
}

// Adds up the salaries of all read players in 64 bits, whether or not they start.
int64_t TeamScreen::SalaryTotal() const {
    int64_t total = 0;
    for (const auto& player : slotPlayers_) {
        total += player ? player->Salary : 0;
    }
    return total;
}

// Gives each read player a points text, and with the player file closed every slot's points text
// is left empty.
void TeamScreen::ScoreSlots() {
    slotPoints_ = {};
    if (!players_.IsOpen()) {
        return;
    }
    PointsCalculator calculator(players_, league_.Options, session_.Settings);
    for (int s = 1; s <= RosterSlots; ++s) {
        const auto& player = slotPlayers_[std::size_t(s - 1)];
        if (!player) {
            continue;
        }
        // The slot's extra points of every week so far count with the
        // player's points.
        const int key = Roster()[std::size_t(s - 1)].RecordKey.trimmed().toInt();
        int extra = 0;
        // Extra points of the same player key in weeks 1..week_ are summed; for example 2 in week
        // 1 and 3 in week 3 give 5 when week_ is 3.
        for (int w = 1; w <= week_; ++w) {
            for (const RosterSlot& past : record_.Rosters[std::size_t(w - 1)]) {
                if (!past.IsEmpty() && past.RecordKey.trimmed().toInt() == key) {
                    extra += past.ExtraPoints;
                }
            }
        }
        QString points;
        // Points are asked for weeks 1 through week_, with the summed extra points passed as text.
        calculator.CalculateFantasyPoints(*player, 1, week_, points, QString::number(extra));
        slotPoints_[std::size_t(s - 1)] = points.trimmed();
    }
}

// Returns false for slots with no player name, which covers empty slots and players never read,
// and when RemovePlayer, which can prompt, refuses.
bool TeamScreen::RemoveSlot(int slot) {
    const QString name = PlayerName(slot);
    if (slot < 1 || name.isEmpty()) {
        return false;
    }
    if (!RemovePlayer(session_.Prompts(), EditedRoster(), slot, name)) {
        return false;
    }
    // The slot's player is dropped here too, so that the views and the salary total stop counting
    // it, and the name is noted for automatic transactions.
    slotPlayers_[std::size_t(slot - 1)].reset();
    changes_.NoteRemoved(name);
    Edited();
    return true;
}

// With no unsaved changes it returns true without asking; otherwise the answer to the question
// decides, and a failed save counts as a no.
bool TeamScreen::SaveFirst(const QString& question) {
    if (!IsChanged()) {
        return true;
    }
    if (!session_.Prompts().Confirm(question, Title(), true)) {
        return false;
    }
    return Save();
}

// The trade needs the saved record, so unsaved edits are saved first or the trade is not started.
void TeamScreen::TradeCommand() {
    if (FilledSlots(Roster()) == 0) {
        session_.Prompts().Show(QString::fromLatin1(NoPlayersToTradeMessage), Title(),
                                MessageIcon::Warning);
        return;
    }
    if (!SaveFirst(QString::fromLatin1(SaveBeforeTradeQuestion))) {
        return;
    }
    // RunTrade gets the state of the automatic-transaction box at the moment the trade starts.
    if (!RunTrade(session_, league_, players_, team_, autoTrans_->isChecked(), this)) {
        return;
    }
    // The trade command has put its reloading message on the help line.
    LoadTeam(team_);
    // Traded players change other teams' lineups too, so every team's icon is recomputed.
    RefreshIcons();
    HelpLine()->clear();
}

void TeamScreen::CopyLineupCommand() {
    if (kvl::CopyLineupCommand(session_.Prompts(), EditedRoster(), game_)) {
        Edited();
    }
}

void TeamScreen::ClearCommand() {
    if (ClearLineupCommand(session_.Prompts(), EditedRoster(), game_)) {
        Edited();
    }
}

void TeamScreen::ReserveOrderCommand() {
    if (RunReserveOrder(
            session_, EditedRoster(), game_, [this](int slot) { return PlayerName(slot); }, this)) {
        Edited();
    }
}

void TeamScreen::ClipboardCommand() {
    // The clipboard text is parsed against the league's team count, and ReportSubmissionError
    // returns false when the text had an error, which stops the command.
    const ParsedSubmission parsed =
        ParseLineupSubmission(session_.Svc().Clip.Text(), league_.Options.NumberOfTeams);
    if (!ReportSubmissionError(session_.Prompts(), parsed.Error)) {
        return;
    }
    const LineupSubmission& submission = parsed.Submission;
    // A submission for another team first switches to that team, which may ask to discard unsaved
    // edits; a team number of 0 applies the lineup to the team shown.
    if (submission.TeamNumber != 0 && submission.TeamNumber != team_ &&
        !ShowTeam(submission.TeamNumber)) {
        return;
    }
    // ImportLineup edits record_ directly, so the roster is copied before the import, and any
    // difference afterwards tells whether there was an edit.
    const WeekRoster before = Roster();
    const ImportOutcome outcome =
        ImportLineup(session_.Prompts(), session_.Settings.RequireLineupPassword, league_.Options,
                     league_.Schedule, week_, submission, record_);
    // After a successful import, a double-header week shows the game the submission was for; any
    // game number but 2 means game 1.
    if (outcome == ImportOutcome::Done && submission.Game != game_ &&
        IsWeekDoubleHeader(league_.Options, league_.Schedule, week_)) {
        game_ = submission.Game == 2 ? 2 : 1;
    }
    if (Roster() != before) {
        Edited();
    } else {
        Refresh();
    }
}

void TeamScreen::PlayerInfoCommand() {
    const int slot = SelectedSlot();
    // Does nothing when no information viewer is set or no row is selected.
    if (!ShowPlayerInfo || slot < 1) {
        return;
    }
    const RosterSlot& held = Roster()[std::size_t(slot - 1)];
    if (held.IsEmpty() || !PlayerOf(slot)) {
        return;
    }
    // The viewer gets the slot's record key as stored in the roster; afterwards the message title
    // is set back to this screen's.
    ShowPlayerInfo(held.RecordKey);
    session_.MessageTitle = Title();
}

void TeamScreen::TransactionEntryCommand() {
    if (!SaveFirst(QString::fromLatin1(SaveBeforeTransactionsQuestion))) {
        return;
    }
    // Modal, so automatic transactions cannot be appended behind its back.
    std::unique_ptr<TransactionScreen> screen(
        TransactionScreen::Create(session_, league_, team_, this));
    if (!screen) {
        return;
    }
    // A window of its own in this screen's place.
    screen->setWindowFlag(Qt::Window);
    screen->setGeometry(window()->geometry());
    screen->RunModally();
    screen.reset();
    session_.MessageTitle = Title();
    // Its OK writes every team's deposit into the team records: the record
    // held here is read again so the next OK does not put the old one back.
    LoadTeam(team_);
}

// Slots out of range and empty slots are ignored. A rollover tick writes "1" or "0" for the
// displayed game and does nothing when the league has no rollover option.
void TeamScreen::Tick(int slot, Column column, bool on) {
    if (slot < 1 || slot > RosterSlots || Roster()[std::size_t(slot - 1)].IsEmpty()) {
        return;
    }
    RosterSlot& s = EditedRoster()[std::size_t(slot - 1)];
    if (column == ColRollover) {
        if (league_.Options.RolloverOption == 0) {
            return;
        }
        RolloverOf(s, game_) = on ? QStringLiteral("1") : QStringLiteral("0");
        Edited();
        return;
    }
    // Unticking any of Start, Reserve or IR asks for Clear; ticking picks the status of the
    // column.
    LineupTick tick = LineupTick::Clear;
    if (on) {
        tick = column == ColStart     ? LineupTick::Start
               : column == ColReserve ? LineupTick::Reserve
                                      : LineupTick::Injured;
    }
    const WeekRoster before = Roster();
    // SetLineupTick may refuse and prompt; when the roster is unchanged, Refresh puts the tick
    // back as it was.
    SetLineupTick(session_.Prompts(), EditedRoster(), game_, slot, tick);
    if (Roster() != before) {
        Edited();
    } else {
        Refresh(); // a refused tick is undone
    }
}

void TeamScreen::RosterItemChanged(QTableWidgetItem* item) {
    if (filling_ || !item) {
        return;
    }
    const int column = item->column();
    // Only the check columns from Rollover to IR are handled, which relies on Rollover, Start,
    // Reserve and IR being consecutive in the Column order.
    if (column < ColRollover || column > ColInjured) {
        return;
    }
    const QTableWidgetItem* name = roster_->item(item->row(), ColName);
    // The slot comes from the row's name cell, because the grid rows are in display order, not
    // slot order.
    const int slot = name ? name->data(kSlotRole).toInt() : 0;
    const bool on = item->checkState() == Qt::Checked;
    // Deferred: the tick refills the list that holds this item.
    QMetaObject::invokeMethod(
        this, [this, slot, column, on] { Tick(slot, Column(column), on); }, Qt::QueuedConnection);
}

// A row below 0 means the end of the target list. Returns the result of the drop, and afterwards
// selects and focuses the player wherever the refilled lists placed it.
bool TeamScreen::MoveLineupPlayer(LineupList list, int slot, int row) {
    QListWidget* target = lineupLists_[std::size_t(list)];
    const bool moved = DropOnList(list, slot, row < 0 ? target->count() : row);
    // The focus follows the player, so the next key moves it on.
    for (int i = 0; i < 3; ++i) {
        QListWidget* shown = lineupLists_[std::size_t(i)];
        for (int r = 0; r < shown->count(); ++r) {
            if (shown->item(r)->data(kSlotRole).toInt() == slot) {
                shown->setCurrentRow(r);
                shown->setFocus();
                return moved;
            }
        }
    }
    return moved;
}

// Slots out of range, empty slots and players with an injured status for the displayed game cannot
// be moved through the lists and return false. A drop onto the list a player is already in is
// passed on like any other drop.
bool TeamScreen::DropOnList(LineupList list, int slot, int row) {
    if (slot < 1 || slot > RosterSlots || Roster()[std::size_t(slot - 1)].IsEmpty() ||
        IsInjuredStatus(LineupOf(Roster()[std::size_t(slot - 1)], game_))) {
        return false;
    }
    const WeekRoster before = Roster();
    bool done = true;
    switch (list) {
    case LineupList::Bench:
        done = SetLineupTick(session_.Prompts(), EditedRoster(), game_, slot, LineupTick::Clear);
        break;
    case LineupList::Starters:
        done = SetLineupTick(session_.Prompts(), EditedRoster(), game_, slot, LineupTick::Start);
        break;
    case LineupList::Reserves: {
        // A reserve moved down the list leaves a gap above the drop point.
        const int at = int(ReserveOrder(Roster(), game_).indexOf(slot));
        // The place is row + 1, except when the slot already sits above row in the reserve order:
        // its removal moves later rows up one, so the place is row. For example, a reserve at
        // index 1 dropped at row 3 gets place 3, and dropped at row 0 it gets place 1.
        const int place = at >= 0 && at < row ? row : row + 1;
        done = DropOnReserves(session_.Prompts(), EditedRoster(), game_, slot, place);
        break;
    }
    }
    // Whatever the helpers report, only a real change of the roster counts as an edit; otherwise
    // Refresh rebuilds the lists, which undoes the visual drop.
    if (Roster() != before) {
        Edited();
    } else {
        Refresh();
    }
    return done;
}

} // namespace kvl
