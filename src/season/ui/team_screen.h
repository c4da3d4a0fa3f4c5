#pragma once

#include "league/team_record.h"
#include "nfl/player_record.h"
#include "platform/ui/full_screen.h"
#include "season/rosters_lineups.h"
#include "season/transactions.h"

#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolBar;

namespace kvl {

class League;
class PlayerFile;
class Session;
class TeamOwnerTab;

// Team Maintenance: one team at a time, chosen on the team toolbar, with its
// owner, its roster and lineup of the edited week, and its past results.
// Edits stay in memory until OK writes the team record.
class TeamScreen : public FullScreen {
    Q_OBJECT
public:
    // How a team's lineup stands, as its toolbar icon shows it.
    enum class LineupState { Legal, Allowed, Illegal };
    // The lineup tab's three lists.
    enum class LineupList { Bench, Starters, Reserves };
    // The roster list's columns.
    enum Column {
        ColName,
        ColTeam,
        ColPosition,
        ColRollover,
        ColStart,
        ColReserve,
        ColInjured,
        ColBye,
        ColOpponent,
        ColPoints,
        ColSalary,
        ColumnCount
    };

    // Opens on `team`; null, after its message, for a league without teams.
    static TeamScreen* Create(Session& session, League& league, PlayerFile& players, int team = 1,
                              QWidget* parent = nullptr);

    int Team() const { return team_; }
    int Game() const { return game_; }
    int Week() const { return week_; }
    const TeamRecord& Record() const { return record_; }
    const WeekRoster& Roster() const;
    const RosterChanges& Changes() const { return changes_; }
    LineupState StateOf(int team) const;

    // Shows another team; with unsaved changes asks first. False when the
    // displayed team stays.
    bool ShowTeam(int team);
    void ShowGame(int game);
    // OK: writes the team record and the automatic transaction. The screen
    // stays open on the team.
    bool Save();

    // The roster tab's commands.
    void AddCommand();
    // What the add panel's OK does with the ticked player records.
    void AddPlayers(const QList<int>& records);
    bool RemoveSlot(int slot);
    void TradeCommand();
    void CopyLineupCommand();
    void ClearCommand();
    void ReserveOrderCommand();
    void ClipboardCommand();
    void TransactionEntryCommand();
    // A tick in the roster list's Rollover, Start, Reserve or IR column.
    void Tick(int slot, Column column, bool on);
    // A player dropped on a list of the lineup tab at `row`.
    bool DropOnList(LineupList list, int slot, int row);
    // The same from the keyboard or the context menu; row -1 is the list's
    // end. The moved player keeps the focus.
    bool MoveLineupPlayer(LineupList list, int slot, int row);

    // Shows a roster player's NFL information, view-only; set by the program.
    std::function<void(const QString& recordKey)> ShowPlayerInfo;
    // The player of the selected roster row, shown through ShowPlayerInfo.
    void PlayerInfoCommand();

    // The automatic-transaction dialog (the real one unless a test sets it).
    void SetAutoTransDialog(AutoTransDialog dialog) { autoTransDialog_ = std::move(dialog); }

protected:
    void DiscardChanges() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TeamScreen(Session& session, League& league, PlayerFile& players, QWidget* parent);
    void BuildToolbar();
    QWidget* BuildRosterTab();
    QWidget* BuildLineupTab();
    bool LoadTeam(int team);
    void RefreshIcons();
    void Refresh();
    void FillRoster();
    void FillLineupLists();
    void FillCounters();
    void FillOpponent();
    void Edited();
    void RosterItemChanged(QTableWidgetItem* item);
    int SelectedSlot() const;
    QString PlayerName(int slot) const;
    std::optional<PlayerRecord> PlayerOf(int slot) const;
    bool SaveFirst(const QString& question);
    int64_t SalaryTotal() const;
    // The year-to-date points of every rostered player.
    void ScoreSlots();
    WeekRoster& EditedRoster();

    Session& session_;
    League& league_;
    PlayerFile& players_;
    AutoTransDialog autoTransDialog_;
    int team_ = 0;
    int week_ = 1;
    int game_ = 1;
    int opponentGame_ = 1;
    bool filling_ = false;
    TeamRecord record_;
    RosterChanges changes_;
    // The players of the roster's slots, read when the team is shown.
    std::array<std::optional<PlayerRecord>, RosterSlots> slotPlayers_;
    std::array<QString, RosterSlots> slotPoints_;
    std::array<LineupState, MaxTeams> states_{};

    QToolBar* toolbar_;
    std::array<QAction*, MaxTeams> teamActions_{};
    QTabWidget* tabs_;
    TeamOwnerTab* ownerTab_;
    QTableWidget* roster_;
    std::array<QLabel*, LineupPositions + 2> counters_{};
    std::array<QRadioButton*, 2> gameChoice_{};
    QCheckBox* autoTrans_;
    QLabel* salaryLine_;
    QLabel* opponent_;
    QPushButton* copyLineup_;
    QPushButton* reserveOrder_;
    std::array<QListWidget*, 3> lineupLists_{};
    QPushButton* ok_;
};

} // namespace kvl
