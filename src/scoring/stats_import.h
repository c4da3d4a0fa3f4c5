#pragma once

#include "platform/progress.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kvl {

class League;
class PlayerFile;
class Session;

inline constexpr const char* ImportStatsScreenTitle = "Import NFL Stats";
inline constexpr const char* ImportStatsCommandTitle = "Import Stats";

// One week's four statistics files. The CT, CD and CS paths are empty when
// the folder holds no such file.
struct StatsFileSet {
    QString Co;
    QString Ct;
    QString Cd;
    QString Cs;
    int Week = 0; // the NFL week of the file name, 1 to 21
};

// The two-digit season of the file names ("22"), from the settings.
QString StatsSeasonPrefix(const Session& session);

// The week and sibling files of a chosen CO file, without asking anything.
// Empty when the name does not end in "CO.TXT" or names no week from 1 to 21.
// Only the file name is rewritten for the siblings, and they are found
// without regard to case.
std::optional<StatsFileSet> StatsFilesFor(const QString& coPath);

// The file dialog of the import command, remembering its folder and filter
// in the settings. Empty when the user cancels.
std::optional<QString> ChooseStatsImportFile(Session& session, const League& league);

// The command's checks of a chosen CO file: its name, its presence and the
// week question. Empty (after the message, or a No) when the import must not
// go on.
std::optional<StatsFileSet> CheckStatsImportFile(Session& session, const League& league,
                                                 const QString& coPath);

// The whole command up to the screen: a league must be open, then the file
// dialog and the checks.
std::optional<StatsFileSet> BeginStatsImport(Session& session, const League* league);

struct StatsImportOptions {
    bool ClearWeek = false;
    bool IncludeDefensivePlayers = false;
};

struct AddedPlayer {
    QString PlayerId;
    QString Position;
    QString NflTeam;
    QString PlayerName;
    int RecordNumber = 0;

    // The line of the screen's added-players list.
    QString Text() const;
};

struct StatsImportResult {
    bool Completed = false; // ran to "Import process completed."
    bool SampleRun = false;
    int Updated = 0;
    int Added = 0;
    std::vector<AddedPlayer> AddedPlayers;
    int LeaguesMarked = 0;
};

// Reads one week's files into the player file. `openLeague` (when a league
// is open) supplies the rostered players without an identifier and is marked
// in memory along with every league's file. Progress carries the status
// texts; a cancel ends the run between lines.
StatsImportResult ImportStats(Session& session, PlayerFile& players, League* openLeague,
                              const StatsFileSet& files, const StatsImportOptions& options,
                              Progress& progress);

// Rolls the players of one NFL team and position (TE counting as WR) up into
// the team's unit record for NFL weeks fromWeek..toWeek. False when the unit
// could not be written (shown); true also when the team has no such unit.
bool UpdateTeamPosition(Session& session, PlayerFile& players, const QString& position,
                        const QString& teamCode, int fromWeek, int toWeek);

} // namespace kvl
