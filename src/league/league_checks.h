#pragma once

namespace kvl {

class League;
class Session;

// Which message a command gives when no league is open.
enum class CommandGroup {
    LeagueMaint, // League Maint. items and the Draft and Scoring Tables submenus
    Setup,       // Setup submenu items
    Reports,     // Reports items 0-16
};

// True when a league is open; otherwise shows the group's message.
bool CheckLeagueOpen(Session& session, const League& league, CommandGroup group);
// True unless the season is over (current week 99); otherwise says so.
bool CheckSeasonNotOver(Session& session, const League& league);

} // namespace kvl
