#pragma once

#include "league/team_record.h"
#include "season/rosters_lineups.h"

#include <QDialog>
#include <QList>

#include <cstdint>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace kvl {

class League;
class PlayerFile;
class Session;

// The add-player panel of Team Maintenance: every player the league lists,
// in name order, with a tick each. A tick is checked as it is made (free
// slots, duplicates, salary cap) and undone when refused.
class AddPlayersDialog : public QDialog {
    Q_OBJECT
public:
    AddPlayersDialog(Session& session, League& league, PlayerFile& players, QWidget* parent);

    // Fills the list for adding to `team`; `rosters` are the edited week's
    // rosters of every team (team t at index t - 1) with the team's own as
    // edited so far. False, after its message, when the player file is empty
    // or cannot be read; the dialog is then not shown.
    bool Open(int team, const std::vector<WeekRoster>& rosters, int64_t currentSalaryTotal);

    // The player records ticked when OK closed the dialog, in tick order.
    QList<int> TickedRecords() const;

private:
    int64_t SalaryOf(int recordNumber);
    void ItemChanged(QTreeWidgetItem* item, int column);

    Session& session_;
    League& league_;
    PlayerFile& players_;
    QTreeWidget* list_;
    int team_ = 0;
    std::vector<WeekRoster> rosters_;
    int64_t salaryTotal_ = 0;
    QList<AddTick> ticked_;
    bool filling_ = false;
};

} // namespace kvl
