#pragma once

#include "league/team_record.h"

#include <QWidget>

namespace kvl {

class FullScreen;
class League;
class Session;

// The owner tab of Team Maintenance: the owner's details, the division, the
// year-to-date figures and the results of one past week, which the
// commissioner may correct. It edits the screen's copy of the team record
// directly and says so with Changed().
class TeamOwnerTab : public QWidget {
    Q_OBJECT
public:
    // `screen` gives the help texts and the prompter.
    TeamOwnerTab(Session& session, League& league, FullScreen& screen, QWidget* parent = nullptr);

    // Shows team `team` from `record`; the tab edits *record until the next
    // Load. Loading is not an edit.
    void Load(int team, TeamRecord* record);

Q_SIGNALS:
    void Changed();
};

} // namespace kvl
