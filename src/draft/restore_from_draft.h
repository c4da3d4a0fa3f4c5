#pragma once

namespace kvl {

class League;
class Session;

// Ctrl+D: refills every roster from the draft picks, after asking.
bool RestoreRostersFromDraft(Session& session, League& league);

} // namespace kvl
