#pragma once

#include "league/open_league.h"

#include <QList>
#include <QString>

#include <functional>

namespace kvl {

// What a run over several leagues came to.
struct LeagueRunOutcome {
    int Processed = 0; // leagues the work ran on
    int Problems = 0;  // leagues that failed to open or whose work failed
};
// Runs `work` for each picked league in list order: the open league is closed
// first, each picked league is opened ("Now processing " + name goes to
// `status`), worked on and closed, and the league that was open is opened
// again at the end. A league that fails to open is skipped and counted as a
// problem; it is never worked on with another league's data.
LeagueRunOutcome ForEachPickedLeague(Session& session, League& league,
                                     const QList<ChosenLeague>& picked,
                                     const std::function<bool(League&)>& work,
                                     const std::function<void(const QString&)>& status);

} // namespace kvl
