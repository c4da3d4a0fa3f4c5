/*
 * Copies the player file into its backup by streaming it in chunks through SaveFileAtomically, and
 * reports through ErrMsg either a source that cannot be opened or a copy that fails.
 */
#include "nfl/player_file_backup.h"

#include "platform/error_report.h"
#include "platform/file_store.h"
#include "program/session.h"

#include <QFile>

namespace kvl {

bool BackupPlayerFile(Session& session) {
    QFile source(session.ProgramPath(QStringLiteral("NFLROSTR.DAT")));
    if (!source.open(QIODevice::ReadOnly)) {
        ErrMsg(session.Errors(), QStringLiteral("KVL"), ErrFileNotFound, source.errorString());
        return false;
    }
    QString why;
    const bool copied = SaveFileAtomically(
        session.ProgramPath(QStringLiteral("NFLROSTR.BKP")),
        [&source](QIODevice& out) {
            while (!source.atEnd()) {
                const QByteArray chunk = source.read(1 << 20);
                // An empty chunk before the end means a read failed, and a short write means the
                // output failed; either one fails the copy.
                if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
                    return false;
                }
            }
            return true;
        },
        &why);
    if (!copied) {
        ErrMsg(session.Errors(), QStringLiteral("KVL"), ErrPathFileAccess, why);
    }
    return copied;
}

} // namespace kvl
