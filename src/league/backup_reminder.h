#pragma once

namespace kvl {

class Session;

// The backup reminder when the program closes: whether to go on, and
// whether a backup is wanted first.
enum class ClosingChoice { Close, BackupThenClose, StayOpen };
ClosingChoice AskBackupReminder(Session& session);

} // namespace kvl
