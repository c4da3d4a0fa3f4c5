#pragma once

namespace kvl {

class Session;

// Copies NFLROSTR.DAT to NFLROSTR.BKP through a file beside it, so a copy
// that fails keeps the old backup whole. False (after reporting) on failure.
bool BackupPlayerFile(Session& session);

} // namespace kvl
