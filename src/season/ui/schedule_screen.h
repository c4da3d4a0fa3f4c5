#pragma once

#include "platform/ui/full_screen.h"

#include <array>

class QButtonGroup;
class QLabel;
class QListWidget;
class QMenuBar;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace kvl {

class League;
class Session;

// Schedule Maintenance: who meets whom in each week, the week's points
// multiplier and the line of every pairing. Edits the open league's schedule
// in memory; OK writes the options, schedule and draft records.
class ScheduleScreen : public FullScreen {
    Q_OBJECT
public:
    // `newLeague`: a step of creating a league (starts changed).
    ScheduleScreen(Session& session, League& league, bool newLeague = false,
                   QWidget* parent = nullptr);

    int Week() const { return week_; }
    int Game() const { return game_; }
    void ShowWeek(int week);
    void ShowGame(int game);

    // What a drop does: a team (or -1 for the bye) dropped on a slot panel,
    // and a slot panel dropped back on the team list.
    bool DropOnSlot(int slot, int team);
    void DropOnList(int slot);

    // The menu commands.
    void ClearWeekCommand();
    void ClearAllWeeksCommand();
    void CopyWeek();
    void DefaultSchedule();

    // OK: writes records 17-19 and closes. True when written.
    bool Save();

protected:
    void DiscardChanges() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void BuildMenu(QMenuBar* bar);
    QString TeamName(int team) const;

    Session& session_;
    League& league_;
    int week_ = 1;
    int game_ = 1;
    bool filling_ = false;
    QScrollBar* weekScroll_;
    QLabel* weekLabel_;
    QLabel* playoffLabel_;
    std::array<QRadioButton*, 2> gameChoice_{};
    std::array<QLabel*, 16> slots_{};
    QListWidget* teams_;
    std::array<QSpinBox*, 8> lines_{};
    std::array<QRadioButton*, 3> multiplier_{};
};

} // namespace kvl
