#pragma once

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "support/test_session.h"

#include <QDir>

namespace kvl::test {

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
