#pragma once

#include "program/program_settings.h"

namespace kvl {

class PlayerFile;
class Session;

// Where the conversion takes the settings it rebuilds KVLW.INI from.
enum class ConvertSource {
    // The previous season's archived copy, KVLW.21 (start-up).
    SeasonArchive,
    // KVLW.INI as a restore has just put it in place: the archived copy of
    // an earlier conversion must not win over the restored settings.
    RestoredSettings,
};

// Converts the program folder's data to the current season: drops older
// season archives, makes the previous season's archived copies once,
// resets the bye weeks and SeasonYear and rebuilds KVLW.INI (always 100
// lines). `players` (may be null) is closed for the copy and opened again.
// False when KVLW.INI could not be written.
bool ConvertData(Session& session, PlayerFile* players,
                 ConvertSource source = ConvertSource::SeasonArchive);

// The season check of start-up and of kvlbatch convert-data: converts when
// SeasonYear is not the current season, reads the settings again and, when
// that made them current, refreshes the player file. False when the data
// still belongs to another season.
bool ConvertToCurrentSeason(Session& session, PlayerFile* players,
                            const SystemColours& colours = {});

// The refresh that follows a conversion: the message, then the player file
// brought up to date with the master files (no league open).
void RefreshAfterConversion(Session& session, PlayerFile* players);

} // namespace kvl
