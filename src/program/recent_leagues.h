#pragma once

#include "program/program_settings.h"

#include <QString>

namespace kvl {

// Puts (name, folder) at the head of the recent leagues: an entry of the same
// name (trimmed, ignoring case) moves up, otherwise the oldest falls off.
void RememberRecentLeague(ProgramSettings& settings, const QString& name, const QString& folder);
// Drops the first entry named `name` (trimmed, ignoring case).
void ForgetRecentLeague(ProgramSettings& settings, const QString& name);
// The File menu caption of recent entry `index` (from 0): "&1. Name".
QString RecentLeagueCaption(int index, const QString& name);

} // namespace kvl
