/*
 * Asks at program close whether to back up first, but only when the settings have the reminder on
 * and the session's data has changed. Otherwise the program simply closes.
 */
#include "league/backup_reminder.h"

#include "program/session.h"

namespace kvl {

ClosingChoice AskBackupReminder(Session& session) {
    if (!session.Settings.BackupReminder || !session.DataChanged) {
        return ClosingChoice::Close;
    }
    Message ask{QStringLiteral("Information has changed and should be backed up. Perform a backup "
                               "now?\n\nTo turn off the backup reminder, go to System Options."),
                QStringLiteral("Backup Reminder"),
                MessageIcon::Question,
                MessageButtons::YesNoCancel,
                std::nullopt,
                {}};
    switch (session.Prompts().Ask(ask)) {
    case Answer::Yes:
        return ClosingChoice::BackupThenClose;
    case Answer::Cancel:
        return ClosingChoice::StayOpen;
    // Any answer other than Yes or Cancel, No included, closes without a backup.
    default:
        return ClosingChoice::Close;
    }
}

} // namespace kvl
