#pragma once

#include "batch/batch_command.h"

#include <optional>

namespace kvl {

class League;
class PlayerFile;

// The program settings, as the program reads them at start-up, created
// with their defaults when the folder has none yet.
bool ReadSettings(Session& session);

// Prints "kvlbatch: why" to stderr; returns the failed status.
int Refused(BatchContext& context, const QString& why);

// The league folder a command line names: its folder (DATA001), its number
// (1) or its name (without regard to case). A usage error when it names none,
// or a name several leagues share.
QString LeagueArgument(BatchContext& context, const QString& given);

// "--league L" taken out of the arguments, as LeagueArgument reads it; a
// usage error when it is missing.
QString TakeLeague(BatchContext& context);

// "--flag N" as a whole number from `low` to `high`; empty when absent and
// not `needed`. A usage error when it is not such a number.
std::optional<int> TakeInt(BatchContext& context, const QString& flag, int low, int high,
                           bool needed);

// Opens the league of `folder` for a command; false (said why) when it has no
// team file or its records cannot be read.
bool OpenLeague(BatchContext& context, League& league, const QString& folder);

// A "StatN=V" of --set: the statistic number (1 to 10) and the value text.
// Anything else is a usage error.
struct StatSetting {
    int Stat = 0;
    QString Value;
};
StatSetting ParseStatSetting(const QString& setting);

// Reads the settings and opens the player file; false (said why) when it
// does not exist yet or cannot be opened.
bool OpenPlayers(BatchContext& context, PlayerFile& players);

} // namespace kvl
