#pragma once

#include "league/team_record.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kvl {

class League;
class PlayerFile;

inline constexpr int RosterLineLength = 36;

// The roster table of one week: a 36-character line per team and slot, empty
// for a slot nobody holds (or whose player the player file no longer has).
struct RosterLines {
    // Team t at index t - 1, slot s at index s - 1.
    std::vector<std::array<QString, RosterSlots>> Lines;
    // Players on the rosters whose stats identifier is blank, when asked for.
    QStringList PlayersWithoutId;

    const QString& Line(int team, int slot) const { return Lines[team - 1][slot - 1]; }
    int Teams() const { return static_cast<int>(Lines.size()); }
    // The names as the import's warning lists them.
    QString PlayersWithoutIdText() const { return PlayersWithoutId.join(QStringLiteral("; ")); }
};

// The points field of a roster line: the number right-aligned in three
// characters ("  7", " -3", "123").
QString RosterPointsText(int points);

struct RosterLoadOptions {
    // The statistics import wants to know which rostered players it cannot
    // update; nothing else asks for the list.
    bool CollectPlayersWithoutId = false;
};

// What a team holding a player the player file no longer has is told.
QString MissingPlayerWarning(const QString& teamName);

// Builds the roster table of league week `week` (1 to 21) of the open league.
// Empty when the week is out of range or a team record could not be read (the
// failure has been reported). A team holding a player the player file no
// longer has gets the missing-player warning.
std::optional<RosterLines> LoadTeamRosters(League& league, PlayerFile& players, int week,
                                           const RosterLoadOptions& options = {});

} // namespace kvl
