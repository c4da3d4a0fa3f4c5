/*
 * Runs a trade between two teams as a full screen with one player list per team. `RunTrade` drives
 * it: it checks that the team has players in the edited week, asks for a partner through
 * `ChooseTradePartner`, builds a `TradeBoard` with `StartTrade`, and then shows the screen
 * modally. Dragging, keys and the context menu all end in `MovePlayers`, which changes only
 * `board_` and then rebuilds both lists from it, so the board is the one record of who goes where.
 * OK runs `Save`, which hands the board to `FinishTrade`; `RunTrade` reads the stored outcome
 * after the screen closes.
 */
#include "season/ui/trade_screen.h"

#include "league/league.h"
#include "nfl/player_file.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "season/rosters_lineups.h"
#include "season/ui/auto_trans_dialog.h"

#include <QContextMenuEvent>
#include <QDialog>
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
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvl {
namespace {

// The format the lists offer and accept. `mimeTypes` reports only this one, so drags from
// elsewhere never reach the drop handlers.
const char* const kTradeMime = "application/x-korvella-trade-players";

// What a drag carries: the list it left and the keys of the players.
QByteArray EncodeDrag(int side, const QStringList& keys) {
    // The side number comes first, then one key per line. For example, side 2 with keys "12" and
    // "40" gives "2\n12\n40".
    return (QString::number(side) + u'\n' + keys.join(u'\n')).toLatin1();
}

// Gives nothing for a null or foreign payload, an empty one, or a first line that is not 1 or 2
// (text that is not a number reads as 0). Empty lines are skipped, so "1\n" decodes to side 1 with
// no keys.
std::optional<std::pair<int, QStringList>> DecodeDrag(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(QString::fromLatin1(kTradeMime))) {
        return std::nullopt;
    }
    QStringList parts = QString::fromLatin1(mime->data(QString::fromLatin1(kTradeMime)))
                            .split(u'\n', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    const int side = parts.takeFirst().toInt();
    if (side != 1 && side != 2) {
        return std::nullopt;
    }
    return std::pair{side, parts};
}

// One team's list: its players are dragged out of it, and players of the
// other list are dropped onto it.
class TradeList : public QTreeWidget {
public:
    // Extended selection lets several players travel in one drag. The drop indicator is off
    // because the board decides where a moved player lands, not the drop position.
    TradeList(TradeScreen* screen, int side, QWidget* parent)
        : QTreeWidget(parent), screen_(screen), side_(side) {
        setColumnCount(3);
        setHeaderLabels(
            {QStringLiteral("Name"), QStringLiteral("NFL Team"), QStringLiteral("Pos")});
        setRootIsDecorated(false);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(false);
        header()->setSectionResizeMode(0, QHeaderView::Stretch);
        header()->setStretchLastSection(false);
    }

protected:
    QStringList mimeTypes() const override { return {QString::fromLatin1(kTradeMime)}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& dragged) const override {
        // The model hands the items over in no particular order; several
        // players dragged at once arrive in the order the list shows them.
        QList<QTreeWidgetItem*> items = dragged;
        std::sort(items.begin(), items.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return indexOfTopLevelItem(a) < indexOfTopLevelItem(b);
        });
        QStringList keys;
        for (const QTreeWidgetItem* item : items) {
            // The key is the one `Fill` stored in column 0's user data.
            keys << item->data(0, Qt::UserRole).toString();
        }
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kTradeMime), EncodeDrag(side_, keys));
        return mime;
    }
    // Only a move is offered, so no drag can copy a player into both lists.
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    // Only drags that left the other list are accepted, so a list cannot be reordered by dragging
    // within itself.
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (FromOtherList(event->mimeData())) {
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (FromOtherList(event->mimeData())) {
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
    }
    void dropEvent(QDropEvent* event) override {
        const auto drag = DecodeDrag(event->mimeData());
        if (!drag || drag->first == side_) {
            event->ignore();
            return;
        }
        // The move is the screen's; the source list is refilled from the
        // board, so the drag itself must not remove anything.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // `MovePlayers` clears and refills both lists and deletes their items, so nothing here
        // touches an item after this call.
        screen_->MovePlayers(drag->first, drag->second);
    }

    // The keyboard does what a drop does: the selected players go to the
    // other team with Ctrl+Right from the first list or Ctrl+Left from the
    // second, or through the context menu (also the Menu key).
    void keyPressEvent(QKeyEvent* event) override {
        // The arrow must point at the other list: Right from list 1, Left from list 2. Ctrl must
        // be the only modifier held.
        const int toward = side_ == 1 ? Qt::Key_Right : Qt::Key_Left;
        if (event->modifiers() == Qt::ControlModifier && event->key() == toward) {
            MoveSelected();
            event->accept();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // A right-click on an unselected row makes it current, which in extended selection
        // replaces the selection. A right-click on a selected row keeps a multi-row selection
        // intact.
        if (event->reason() != QContextMenuEvent::Keyboard) {
            if (QTreeWidgetItem* item = itemAt(event->pos()); item && !item->isSelected()) {
                setCurrentItem(item);
            }
        }
        if (selectedItems().isEmpty()) {
            return;
        }
        QMenu menu(this);
        menu.addAction(QStringLiteral("&Move to the other team"), this, [this] { MoveSelected(); });
        // From the keyboard the menu opens under the current row rather than at the event
        // position.
        const QPoint at = event->reason() == QContextMenuEvent::Keyboard && currentItem()
                              ? visualItemRect(currentItem()).bottomLeft()
                              : event->pos();
        menu.exec(viewport()->mapToGlobal(at));
    }

private:
    // Walking the top-level items in order yields the keys in display order, the same order
    // `mimeData` gives a drag.
    void MoveSelected() {
        QStringList keys;
        for (int i = 0; i < topLevelItemCount(); ++i) {
            if (topLevelItem(i)->isSelected()) {
                keys << topLevelItem(i)->data(0, Qt::UserRole).toString();
            }
        }
        if (!keys.isEmpty()) {
            screen_->MovePlayers(side_, keys);
        }
    }
    bool FromOtherList(const QMimeData* mime) const {
        const auto drag = DecodeDrag(mime);
        return drag && drag->first != side_;
    }

    TradeScreen* screen_;
    int side_;
};

} // namespace

// Returns the chosen team number, or nothing on Cancel or Escape. Picking the team itself shows a
// message and leaves the dialog open.
std::optional<int> ChooseTradePartner(Session& session, League& league, int team, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TeamList"));
    dialog.setWindowTitle(QStringLiteral("Select Team"));
    dialog.setModal(true);
    auto* prompt = new QLabel(QString::fromLatin1(SelectOtherTeamPrompt), &dialog);
    prompt->setObjectName(QStringLiteral("lblPrompt"));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstTeams"));
    // Clamping keeps a bad team count in the options from building more than `MaxTeams` rows, or
    // any rows at all if the count is negative.
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, MaxTeams);
    for (int t = 1; t <= teams; ++t) {
        auto* item = new QListWidgetItem(league.TeamName(t).trimmed(), list);
        item->setData(Qt::UserRole, t);
    }
    // The first other team is highlighted, so Enter picks a partner at once.
    list->setCurrentRow(team == 1 && teams > 1 ? 1 : 0);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(prompt);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);

    std::optional<int> chosen;
    // OK and a double-click share this handler. It does nothing when no row is current.
    auto choose = [&] {
        const QListWidgetItem* item = list->currentItem();
        if (!item) {
            return;
        }
        const int partner = item->data(Qt::UserRole).toInt();
        if (partner == team) {
            session.Prompts().Show(QString::fromLatin1(SameTeamTradeMessage),
                                   QString::fromLatin1(TeamMaintenanceTitle),
                                   MessageIcon::Information);
            return;
        }
        chosen = partner;
        dialog.accept();
    };
    QObject::connect(ok, &QPushButton::clicked, &dialog, choose);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, choose);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // After `Accepted`, `chosen` is set, because `accept` is reached only right after the
    // assignment.
    return chosen;
}

TradeScreen::TradeScreen(Session& session, League& league, PlayerFile& players, TradeBoard board,
                         bool autoTrans, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QString::fromLatin1(TradeModule),
                 TradeTitle(league.Options.LeagueName.trimmed()), parent),
      session_(session), league_(league), players_(players), board_(std::move(board)),
      names_(PlayerFileNames(players)), autoTrans_(autoTrans) {
    if (parent) {
        // Opened from the team screen: a window of its own in that screen's place.
        setWindowFlag(Qt::Window);
        // The trade window takes the exact size and position of the window that opened it.
        setGeometry(parent->window()->geometry());
    }
    auto* grid = new QGridLayout;
    for (int side = 1; side <= 2; ++side) {
        // The side numbers 1 and 2 map to array indexes 0 and 1.
        const std::size_t i = std::size_t(side - 1);
        const int team = side == 1 ? board_.Team1 : board_.Team2;
        auto* name = new QLabel(league_.TeamName(team).trimmed(), this);
        name->setObjectName(QStringLiteral("lblTeam") + QString::number(side));
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        counts_[i] = new QLabel(this);
        counts_[i]->setObjectName(QStringLiteral("lblCount") + QString::number(side));
        lists_[i] = new TradeList(this, side, this);
        lists_[i]->setObjectName(QStringLiteral("lstTeam") + QString::number(side));
        SetHelpText(lists_[i], QStringLiteral("Drag players to the other team's list to trade "
                                              "them; drag a player back to cancel his move"));
        grid->addWidget(name, 0, side - 1);
        grid->addWidget(lists_[i], 1, side - 1);
        grid->addWidget(counts_[i], 2, side - 1);
    }
    Body()->addLayout(grid, 1);
    AddOkCancel([this] { return Save(); }, true);
    // Both lists are filled before the screen is shown. Later, only `MovePlayers` refills them.
    Fill(1);
    Fill(2);
}

TradeOutcome TradeScreen::Outcome() const {
    return outcome_;
}

void TradeScreen::SetAutoTransDialog(AutoTransDialog dialog) {
    dialog_ = std::move(dialog);
}

// Gives the display row for a record key and caches it, placeholders included, so each key is read
// from the player file at most once per screen. The key must parse as a record number between
// `FirstPlayerRecord` and `LastPlayerRecord`, and the record read there must carry that same key.
// Otherwise the row is named "(key)". For example, " 57" trims to 57, and record 57 is read.
TradeScreen::PlayerRow TradeScreen::RowOf(const QString& key) {
    const auto known = rows_.constFind(key);
    if (known != rows_.constEnd()) {
        return *known;
    }
    PlayerRow row;
    bool numeric = false;
    const int number = key.trimmed().toInt(&numeric);
    std::optional<PlayerRecord> player;
    if (numeric && number >= FirstPlayerRecord && number <= LastPlayerRecord) {
        player = players_.ReadRecordAt(number);
    }
    if (player && player->RecordKey.trimmed().toInt() == number) {
        row = {player->PlayerName.trimmed(), player->NflTeam.trimmed(), player->Position.trimmed()};
    } else {
        // A player gone from the player file still belongs to his team and
        // may be traded; he is shown by his key.
        row.Name = QStringLiteral("(") + key.trimmed() + u')';
    }
    rows_.insert(key, row);
    return row;
}

// Rebuilds one side from the board. The count uses the singular only for exactly one player, so 0
// shows as "0 players".
void TradeScreen::Fill(int side) {
    QTreeWidget* list = lists_[std::size_t(side - 1)];
    const int team = side == 1 ? board_.Team1 : board_.Team2;
    list->clear();
    for (const TradePlayer& p : board_.ListOf(side)) {
        const PlayerRow row = RowOf(p.Slot.RecordKey);
        auto* item = new QTreeWidgetItem(list, {row.Name, row.NflTeam, row.Position});
        item->setData(0, Qt::UserRole, p.Slot.RecordKey);
        // Players coming over from the other team stand out.
        if (p.FromTeam != team) {
            // Italic applies to all three columns of any player whose `FromTeam` is not this
            // side's team.
            for (int c = 0; c < 3; ++c) {
                QFont font = item->font(c);
                font.setItalic(true);
                item->setFont(c, font);
            }
        }
    }
    const qsizetype count = board_.ListOf(side).size();
    counts_[std::size_t(side - 1)]->setText(
        QString::number(count) +
        (count == 1 ? QStringLiteral(" player") : QStringLiteral(" players")));
}

bool TradeScreen::MovePlayers(int side, const QStringList& keys) {
    if (side != 1 && side != 2) {
        return false;
    }
    bool moved = false;
    for (const QString& key : keys) {
        // The call comes before `||`, so every key is offered to `Move` even after an earlier
        // success. `Move` can prompt and refuse a key, and the rest still go on. The result is
        // true if at least one key moved.
        moved = board_.Move(Prompts(), side, key) || moved;
    }
    Fill(1);
    Fill(2);
    // Changed follows the board and not the last move: dragging every player back clears the mark.
    MarkChanged(!board_.NothingMoved());
    return moved;
}

bool TradeScreen::Save() {
    // A dialog set by `SetAutoTransDialog` wins. Otherwise the session's real dialog is used.
    const AutoTransDialog dialog = dialog_ ? dialog_ : AutoTransDialogFor(session_, this);
    // The outcome is kept because `RunTrade` reads it through `Outcome` after the modal run ends.
    outcome_ = FinishTrade(league_, board_, names_, autoTrans_, dialog);
    // A refusal or a No to the salary cap leaves the screen open, so the
    // trade can be changed or cancelled.
    return outcome_ == TradeOutcome::Done || outcome_ == TradeOutcome::NothingMoved;
}

bool RunTrade(Session& session, League& league, PlayerFile& players, int team, bool autoTrans,
              QWidget* parent) {
    // A team without players is refused before the other team is asked for.
    TeamRecord record;
    // A team record that cannot be read ends the trade with no message.
    if (!league.GetRecord(team, record)) {
        return false;
    }
    // `EditedWeek` counts from 1, so edited week 3 uses `Rosters[2]`.
    if (FilledSlots(record.Rosters[std::size_t(EditedWeek(league.Options) - 1)]) == 0) {
        session.Prompts().Show(QString::fromLatin1(NoPlayersToTradeMessage),
                               QString::fromLatin1(TeamMaintenanceTitle), MessageIcon::Information);
        return false;
    }
    const std::optional<int> partner = ChooseTradePartner(session, league, team, parent);
    if (!partner) {
        return false;
    }
    // If `StartTrade` gives no board, nothing is shown and the result is false.
    std::optional<TradeBoard> board = StartTrade(league, team, *partner);
    if (!board) {
        return false;
    }
    bool traded = false;
    {
        // The block ends the trade screen's life before the caller's help line is changed.
        TradeScreen screen(session, league, players, std::move(*board), autoTrans, parent);
        screen.RunModally();
        // Only `Done` counts as a trade. `NothingMoved` also closes the screen but returns false.
        traded = screen.Outcome() == TradeOutcome::Done;
    }
    // The caller reloads the rosters next; its help line says so meanwhile.
    if (auto* screen = qobject_cast<FullScreen*>(parent); traded && screen) {
        screen->HelpLine()->setText(QString::fromLatin1(ReloadingRostersText));
    }
    return traded;
}

} // namespace kvl
