/*
 * Reads the suppress-sounds flag straight from the raw settings file, before the settings are
 * loaded, and plays one of four WAV files from the program folder. Playback is skipped when the
 * loaded settings suppress sounds or when the kind is out of range.
 */
#include "program/program_sounds.h"

#include "platform/numbers.h"
#include "platform/text_codec.h"
#include "program/session.h"

#include <QFile>

namespace kvl {

bool ReadSuppressSoundsEarly(const Session& session) {
    QFile file(session.ProgramPath(QString::fromLatin1(kSettingsFileName)));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    // lines[22] is the 23rd line. A file with 23 or fewer lines yields an empty string, which
    // never counts as suppressed.
    const QString line = lines.size() > 22 ? DecodeCp1252(lines[22]).trimmed() : QString();
    // "True" in any letter case suppresses, and so does any line that Val reads as nonzero. The
    // isEmpty test keeps an empty line from counting.
    return line.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
           (Val(line) != 0 && !line.isEmpty());
}

void PlaySoundKind(Session& session, int kind) {
    static const char* const files[] = {"sounds/finish.wav", "sounds/intro1.wav",
                                        "sounds/3dclick.wav", "sounds/ohoh.wav"};
    // The kind picks files[kind - 1]. For example, kind 3 plays sounds/3dclick.wav from the
    // program folder.
    if (session.Settings.SuppressSounds || kind < 1 || kind > 4) {
        return;
    }
    session.Svc().Sound.Play(session.ProgramPath(QString::fromLatin1(files[kind - 1])));
}

} // namespace kvl
