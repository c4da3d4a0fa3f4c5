/*
 * Keeps the settings' recent-league list newest first, matching names after trimming and ignoring
 * case, and builds the numbered File menu caption for an entry.
 */
#include "program/recent_leagues.h"

namespace kvl {

void RememberRecentLeague(ProgramSettings& settings, const QString& name, const QString& folder) {
    QList<RecentLeague>& recent = settings.RecentLeagues;
    const QString trimmed = name.trimmed();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        // Only the first match is removed. The loop breaks because removeAt shifts the later
        // entries down.
        if (recent[i].Name.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0) {
            recent.removeAt(i);
            break;
        }
    }
    // The trimmed name is the one stored; the folder is kept exactly as passed.
    recent.prepend({trimmed, folder});
    // Cutting from the tail after the prepend keeps the entry just added while the list shrinks to
    // MaxRecentLeagues.
    while (recent.size() > ProgramSettings::MaxRecentLeagues) {
        recent.removeLast();
    }
}

void ForgetRecentLeague(ProgramSettings& settings, const QString& name) {
    QList<RecentLeague>& recent = settings.RecentLeagues;
    for (qsizetype i = 0; i < recent.size(); ++i) {
        if (recent[i].Name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            recent.removeAt(i);
            return;
        }
    }
}

QString RecentLeagueCaption(int index, const QString& name) {
    // Index 0 with "Alpha" gives "&1. Alpha", where "&" marks the menu's keyboard mnemonic.
    return QStringLiteral("&%1. ").arg(index + 1) + name;
}

} // namespace kvl
