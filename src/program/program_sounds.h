#pragma once

namespace kvl {

class Session;

// Line 23 (SuppressSounds) of the settings file, read before the settings
// themselves so the splash screen's sound obeys it.
bool ReadSuppressSoundsEarly(const Session& session);

// Plays one of the program's sounds unless sounds are suppressed: 1 the end,
// 2 the splash, 3 a click, 4 a warning. Any other kind plays nothing.
void PlaySoundKind(Session& session, int kind);

} // namespace kvl
