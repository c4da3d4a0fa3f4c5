/*
 * Chooses and opens a league: by chooser, automatically when only one exists, or from the recent
 * list. Each path sets session.SelectedLeagueFolder and closes any open league first. It then
 * calls OpenSelectedLeague, which opens the team file and records the league as recent. The
 * OpenLeagueResult tells the caller whether a league opened or whether a new league is wanted
 * instead.
 */
#include "league/open_league.h"

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "program/recent_leagues.h"

#include <QDir>
#include <QFileInfo>

namespace kvl {

QList<ChosenLeague> LeagueChooserRows(Session& session) {
    QList<ChosenLeague> rows;
    for (const LeagueChoice& choice : LeagueChoices(session)) {
        // Folder names are trimmed of surrounding blanks so they can be used as paths; display
        // names are passed through unchanged.
        rows.append({choice.Name, choice.Folder.trimmed()});
    }
    return rows;
}

bool OpenSelectedLeague(Session& session, League& league) {
    if (!league.OpenTeamFile()) {
        return false;
    }
    // Recorded only after a successful open, using the league name just read from the file.
    RememberRecentLeague(session.Settings, league.Options.LeagueName, session.SelectedLeagueFolder);
    return true;
}

OpenLeagueResult OpenLeagueCommand(Session& session, League& league, const LeagueChooser& choose) {
    if (session.LeagueNames.isEmpty()) {
        const bool wanted = session.Prompts().Confirm(
            QStringLiteral("There are no leagues present - do you wish to add a new league now?."),
            session.MessageTitle);
        // With no leagues, nothing is opened; the caller learns whether to start New League.
        return wanted ? OpenLeagueResult::NewLeagueWanted : OpenLeagueResult::Nothing;
    }
    // With a single league no chooser is shown. If a league is already open it is taken to be that
    // one and left as is.
    if (session.LeagueNames.size() == 1) {
        if (league.IsOpen()) {
            session.Prompts().Show(QStringLiteral("The only league set up is already open."),
                                   session.MessageTitle);
            return OpenLeagueResult::Nothing;
        }
        session.Prompts().Show(QStringLiteral("The only league present will now be opened."),
                               session.MessageTitle);
        session.SelectedLeagueFolder = session.LeagueNames.front();
    } else {
        const std::optional<ChosenLeague> chosen = choose(QStringLiteral("Open League"));
        if (!chosen) {
            return OpenLeagueResult::Nothing;
        }
        session.SelectedLeagueFolder = chosen->Folder;
    }
    // The open league is closed only after a choice is made, so cancelling leaves it open. If the
    // new open then fails, no league is left open.
    if (league.IsOpen()) {
        league.CloseTeamFile();
    }
    return OpenSelectedLeague(session, league) ? OpenLeagueResult::Opened
                                               : OpenLeagueResult::Nothing;
}

OpenLeagueResult OpenRecentLeague(Session& session, League& league, int index) {
    const QList<RecentLeague>& recent = session.Settings.RecentLeagues;
    // An index outside the recent list opens nothing and shows no message.
    if (index < 0 || index >= recent.size()) {
        return OpenLeagueResult::Nothing;
    }
    const QString folder = recent[index].Folder;
    const QString path = LeagueFolderPath(session, folder);
    // The name and the team file are checked before anything is closed, so a stale recent entry
    // leaves the current league open.
    if (!IsLeagueFolderName(folder) ||
        !QFileInfo::exists(QDir(path).filePath(QString::fromLatin1(TeamFileName)))) {
        session.Prompts().Show(
            QStringLiteral("This league is longer present! Please select a different league."),
            QStringLiteral("Open"), MessageIcon::Warning);
        return OpenLeagueResult::Nothing;
    }
    if (league.IsOpen()) {
        // Entry 0 with a league open returns at once, so the league is neither reopened nor
        // re-recorded.
        if (index == 0) {
            return OpenLeagueResult::Opened; // the open league itself
        }
        league.CloseTeamFile();
    }
    session.SelectedLeagueFolder = folder;
    return OpenSelectedLeague(session, league) ? OpenLeagueResult::Opened
                                               : OpenLeagueResult::Nothing;
}

} // namespace kvl
