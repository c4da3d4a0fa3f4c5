#pragma once

#include "nfl/player_file.h"
#include "platform/progress.h"

#include <QString>
#include <functional>
#include <optional>

namespace kvl {

class Session;

inline constexpr const char* MasterPlayersFileName = "PLAYERS.NFL";
inline constexpr const char* MasterDefenseFileName = "DEFENSE.NFL";
inline constexpr const char* PlayerExportFileName = "NFLEXPRT.TXT";

// What the master roster operations need from the settings and the open
// league.
struct MasterRosterOptions {
    // The IncludeDefensivePlayers setting.
    bool IncludeDefensivePlayers = false;
    // Called when the initial load's question is answered Yes: the caller
    // turns the setting on and writes the settings.
    std::function<void()> IncludeDefensivePlayersChosen;
    // The answer to the initial load's question when it is already known
    // (the command line's --defensive / --no-defensive); it is asked when
    // empty.
    std::optional<bool> InitialLoadAnswer;
    // True when a team of the open league has the record in a roster slot of
    // the league's current week (the roster of week 21 once the season is
    // over, current week 99). Without an open league: empty.
    std::function<bool(int recordNumber)> KeptByOpenLeague;
};

// The roster week the refresh's removal step reads for a league's current
// week: week 21 for the end-of-season week 99.
int RemovalRosterWeek(int currentWeek);

// The position code of a master file or the position question, upper-cased:
// the stored code, an empty text for an offensive lineman (skipped), or
// nothing when the code is unknown.
std::optional<QString> MapMasterPosition(const QString& code);

struct LoadResult {
    bool Loaded = false; // ran to its end
    int Players = 0;     // player records written
    int Units = 0;       // team unit records written
    int Skipped = 0;     // lines left out for a malformed player number
};
// Rebuilds the player file from PLAYERS.NFL (and DEFENSE.NFL when defensive
// players are kept) with all statistics at zero and the seven units of every
// team.
LoadResult PreloadNFLFile(Session& session, PlayerFile& players, MasterRosterOptions& options,
                          Progress& progress);

struct RefreshResult {
    bool Refreshed = false; // ran to its summary
    int Added = 0;
    int Deleted = 0;
    int Updated = 0;
    int Skipped = 0; // lines left out for a malformed player number
};
// Brings the player file up to date with the master files, keeping
// statistics, salaries and injured-reserve marks.
RefreshResult RefreshPlayerFile(Session& session, PlayerFile& players,
                                const MasterRosterOptions& options, Progress& progress);

// Clears one NFL week (1 to 21) of every player, or every week and the
// injured-reserve marks when `week` is empty. False when it stopped on an
// error (shown) or the week is out of range.
bool ResetPlayerStats(Session& session, PlayerFile& players, std::optional<int> week,
                      Progress& progress);

// The export line of one NFL week of a record.
QString PlayerExportLine(const PlayerRecord& record, int week);
// The export file's path for a chosen name: a name without a folder lies in
// the program folder.
QString ExportPathFor(const Session& session, const QString& chosen);
// Writes one NFL week of every player to `path`. False when it stopped on an
// error (shown).
bool ExportPlayerStats(Session& session, PlayerFile& players, int week, const QString& path,
                       Progress& progress);

} // namespace kvl
