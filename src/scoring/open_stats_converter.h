#pragma once

#include "scoring/stats_import.h"

#include <QSet>
#include <QString>

namespace kvl {

class PlayerFile;

// The three exports of the open play-by-play data one week is made from.
struct OpenStatsSources {
    QString PlayByPlay;  // every play, one row each
    QString PlayerStats; // weekly totals per player
    QString Rosters;     // names, positions and teams
    int Week = 0;        // the NFL week to convert, 1 to 21
};

// The file in the program folder that keeps the data's player identifiers
// with the five-digit identifiers the player file knows them by.
inline constexpr const char* OpenStatsIdFileName = "GSISIDS.TXT";

// A play-by-play export runs to a few hundred megabytes for a whole season.
inline constexpr qint64 OpenStatsFileLimit = 1024LL * 1024 * 1024;

struct OpenStatsResult {
    bool Ok = false;
    QString Message; // why nothing was written
    StatsFileSet Files;
    QString Season; // four digits, from the data
    int OffenseLines = 0;
    int TeamLines = 0;
    int DefenseLines = 0;
    int ReturnLines = 0;
    int NewIdentifiers = 0;
};

// Writes one week's four statistics files into `outFolder`, in the layouts
// the weekly import reads, from the three exports. Players are known by the
// identifiers kept in `idFile`; a player the file does not hold yet gets the
// next identifier above every one in it and in `takenIds` (the player file's),
// so an identifier is never given twice. Every file is written whole or not
// at all; on any failure (a missing column, an unknown team code, a file that
// cannot be read or written) the message says what, and no week is left
// behind.
// The numeric identifiers the open player file already gives players: new
// players of the data get none of them.
QSet<int> NumericPlayerIds(const PlayerFile& players);

// The conversion's summary: each file's name and line count, for the
// screen's status line and the batch output.
QString OpenStatsSummary(const OpenStatsResult& result);

OpenStatsResult ConvertOpenStats(const OpenStatsSources& sources, const QString& outFolder,
                                 const QString& idFile, const QSet<int>& takenIds = {});

} // namespace kvl
