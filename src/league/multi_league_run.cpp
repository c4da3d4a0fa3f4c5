/*
 * Runs a caller's work over several leagues one at a time, all through the single League object.
 * Each league is picked by setting session.SelectedLeagueFolder before OpenTeamFile, and the
 * league open beforehand is reopened at the end.
 */
#include "league/multi_league_run.h"

#include "league/league.h"
#include "league/league_lifecycle.h"

namespace kvl {

LeagueRunOutcome ForEachPickedLeague(Session& session, League& league,
                                     const QList<ChosenLeague>& picked,
                                     const std::function<bool(League&)>& work,
                                     const std::function<void(const QString&)>& status) {
    LeagueRunOutcome outcome;
    // Empty when no league is open, so nothing is reopened afterwards.
    const QString remembered = league.IsOpen() ? session.CurrentLeagueFolder : QString();
    league.CloseTeamFile();
    for (const ChosenLeague& choice : picked) {
        session.SelectedLeagueFolder = choice.Folder;
        // The folder name is checked before any open. A failed open or read is closed before
        // skipping, so the next league starts from a closed file.
        if (!IsLeagueFolderName(choice.Folder) || !league.OpenTeamFile() ||
            !league.MemoryRecordsRead()) {
            league.CloseTeamFile();
            ++outcome.Problems;
            continue;
        }
        if (status) {
            status(QStringLiteral("Now processing ") + choice.Name);
        }
        ++outcome.Processed;
        // A failing work call still counts as processed, so one league can add to both Processed
        // and Problems.
        if (!work(league)) {
            ++outcome.Problems;
        }
        league.CloseTeamFile();
    }
    if (!remembered.isEmpty()) {
        session.SelectedLeagueFolder = remembered;
        league.OpenTeamFile();
    }
    return outcome;
}

} // namespace kvl
