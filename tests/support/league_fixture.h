#pragma once

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "support/test_session.h"

#include <QDir>
#include <QFile>

namespace kvl::test {

// Writes an empty player file (its header only) into the program folder, so
// opening it gives no first-run message. False when it cannot be written.
inline bool WriteEmptyPlayerFile(const QString& programFolder) {
    QFile file(QDir(programFolder).filePath(QString::fromLatin1(PlayerFileName)));
    return file.open(QIODevice::WriteOnly) && file.write(EncodeNewPlayerHeader()) > 0;
}

// Creates the league folder DATA001 with a fresh team file in the test's
// program folder and opens it. False when either step failed.
inline bool OpenFreshLeague(TestSession& t, League& league) {
    const QString folder = QStringLiteral("DATA001");
    if (!QDir(t.Folder()).mkpath(folder) || !CreateTeamFile(t.Folder(), folder, t.errors)) {
        return false;
    }
    t.session().SelectedLeagueFolder = folder;
    return league.OpenTeamFile();
}

} // namespace kvl::test
