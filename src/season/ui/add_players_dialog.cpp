/*
 * Shows the league's listable players as a tickable list for adding to one team's roster, and
 * collects the ticks the user is allowed to keep. Open resets the dialog's state and rebuilds the
 * rows. Each later tick goes through ItemChanged, which asks AcceptTick using the rosters, the
 * ticks kept so far and the salary total that Open captured; a refused tick is unticked again. The
 * filling_ flag makes ItemChanged ignore check changes made by the code itself. Open must succeed
 * before the dialog is shown, and TickedRecords then reads the kept ticks back as record numbers.
 */
#include "season/ui/add_players_dialog.h"

#include "league/league.h"
#include "nfl/player_file.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "season/rosters_lineups.h"
#include "season/salaries.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Each row carries its player's record number under this role on the Pos column, and ItemChanged
// reads it back from there.
constexpr int kRecordRole = Qt::UserRole;

// Column indexes; the tick box lives in the Pos column.
enum Column { Pos = 0, Team = 1, Name = 2, Salary = 3 };

} // namespace

AddPlayersDialog::AddPlayersDialog(Session& session, League& league, PlayerFile& players,
                                   QWidget* parent)
    : QDialog(parent), session_(session), league_(league), players_(players),
      list_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("frmAddPlayers"));
    ApplyListAppearance(this, session);
    setWindowTitle(QStringLiteral("Add Players"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Tick the players to add to the roster."), this);
    layout->addWidget(hint);
    list_->setObjectName(QStringLiteral("lstPlayers"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({QStringLiteral("Pos"), QStringLiteral("Team"), QStringLiteral("Name"),
                            QStringLiteral("Salary")});
    layout->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Every item change, the tick box included, reaches ItemChanged, which filters down to the Pos
    // column.
    connect(list_, &QTreeWidget::itemChanged, this, &AddPlayersDialog::ItemChanged);
    resize(420, 520);
}

bool AddPlayersDialog::Open(int team, const std::vector<WeekRoster>& rosters,
                            int64_t currentSalaryTotal) {
    if (!players_.IsOpen()) {
        session_.Prompts().Show(QStringLiteral("Error Getting NFL Player File Status! ") +
                                    Str(int64_t(StatusFailure)) +
                                    QStringLiteral(" - The NFL player file is not open."),
                                QString::fromLatin1(TeamMaintenanceTitle), MessageIcon::Error);
        return false;
    }
    const std::vector<PlayerIndexEntry> listed =
        PlayersForAdding(league_.Options, players_.PlayerIndex());
    // An empty player index is refused with a warning, so the dialog is never shown without any
    // players.
    if (players_.PlayerIndex().empty()) {
        session_.Prompts().Show(
            QStringLiteral("There are no NFL players present! Please use Load NFL File to "
                           "initialize the NFL Player file."),
            QString::fromLatin1(TeamMaintenanceTitle), MessageIcon::Warning);
        return false;
    }
    // State from an earlier Open is replaced, so ticks never carry over from one use of the dialog
    // to the next.
    team_ = team;
    rosters_ = rosters;
    salaryTotal_ = currentSalaryTotal;
    ticked_.clear();
    const bool cap = league_.Options.UseSalaryCap != 0;
    // Held while the rows are rebuilt, so ItemChanged never treats a check change made here as a
    // user tick.
    filling_ = true;
    list_->clear();
    // With no salary cap the Salary column is hidden, and no salary is read for any row.
    list_->setColumnHidden(Salary, !cap);
    QList<QTreeWidgetItem*> items;
    for (const PlayerIndexEntry& player : listed) {
        auto* item = new QTreeWidgetItem;
        item->setText(Pos, player.Position.trimmed());
        item->setText(Team, player.NflTeam.trimmed());
        item->setText(Name, player.PlayerName.trimmed());
        item->setData(Pos, kRecordRole, player.RecordNumber);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Pos, Qt::Unchecked);
        if (cap) {
            // Each row's salary is read from the player file by record number; a record that
            // cannot be read counts as 0.
            item->setText(Salary, FormatSalaryEntry(int32_t(SalaryOf(player.RecordNumber))));
        }
        items.append(item);
    }
    list_->addTopLevelItems(items);
    for (int c = 0; c < list_->columnCount(); ++c) {
        list_->resizeColumnToContents(c);
    }
    filling_ = false;
    return true;
}

// The keys are parsed back with toInt, which gives 0 for a key that is not a number. The order
// follows ticked_, which is the order the ticks were accepted.
QList<int> AddPlayersDialog::TickedRecords() const {
    QList<int> records;
    for (const AddTick& tick : ticked_) {
        records.append(tick.Key.toInt());
    }
    return records;
}

int64_t AddPlayersDialog::SalaryOf(int recordNumber) {
    const std::optional<PlayerRecord> record = players_.ReadRecordAt(recordNumber);
    return record ? record->Salary : 0;
}

// Unticking removes the player's kept tick, and ticking a player who is already kept does nothing.
// A new tick is kept only when AcceptTick allows it, judged against the ticks kept so far.
void AddPlayersDialog::ItemChanged(QTreeWidgetItem* item, int column) {
    if (filling_ || column != Pos) {
        return;
    }
    const int record = item->data(Pos, kRecordRole).toInt();
    const QString key = RecordKeyText(record);
    const auto at = std::find_if(ticked_.begin(), ticked_.end(),
                                 [&key](const AddTick& t) { return t.Key == key; });
    // Any check state other than Checked counts as unticked.
    if (item->checkState(Pos) != Qt::Checked) {
        if (at != ticked_.end()) {
            ticked_.erase(at);
        }
        return;
    }
    if (at != ticked_.end()) {
        return;
    }
    // The salary is read at the moment of ticking and travels with the tick.
    const AddTick tick{key, SalaryOf(record)};
    if (AcceptTick(session_.Prompts(), league_.Options, league_.TeamNames, rosters_, team_, ticked_,
                   tick, salaryTotal_)) {
        ticked_.append(tick);
        return;
    }
    // A refused tick is undone.
    filling_ = true;
    // filling_ keeps this untick, made by the code, from being taken as a user change.
    item->setCheckState(Pos, Qt::Unchecked);
    filling_ = false;
}

} // namespace kvl
