/*
 * Runs the File menu's New League and Delete League flows through the session's prompts and a
 * caller-supplied chooser. NewLeagueCommand asks about copying only when leagues exist, creates
 * the league through NewLeague, refreshes the league list and runs the optional guided setup. It
 * then records the league as recent and tells the commissioner the result. DeleteLeagueCommand
 * picks a league, deletes it, and drops its recent entry only on a confirmed deletion.
 */
#include "league/new_league.h"

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "program/recent_leagues.h"

namespace kvl {

std::optional<QString> NewLeagueCommand(Session& session, League& league,
                                        const LeagueChooser& choose, const GuidedSetup& setup) {
    // Stays empty for a fresh league; otherwise it holds the source league's folder.
    std::optional<QString> copyFrom;
    if (!session.LeagueNames.isEmpty()) {
        Message ask{
            QStringLiteral("Do you wish to copy setup information from an existing league?"),
            QStringLiteral("New League"),
            MessageIcon::Question,
            MessageButtons::YesNoCancel,
            std::nullopt,
            {}};
        const Answer answer = session.Prompts().Ask(ask);
        // Cancel, or closing the chooser below, returns before anything is created. No falls
        // through with copyFrom empty.
        if (answer == Answer::Cancel) {
            return std::nullopt;
        }
        if (answer == Answer::Yes) {
            const std::optional<ChosenLeague> source =
                choose(QStringLiteral("Copy Existing League"));
            if (!source) {
                return std::nullopt;
            }
            copyFrom = source->Folder;
        }
    }
    const std::optional<QString> folder = NewLeague(league, copyFrom);
    if (!folder) {
        return std::nullopt;
    }
    // Refreshed after creation so the session's league list includes the new folder.
    FindAllLeagues(session);
    const bool fresh = !copyFrom;
    // A missing setup callback counts as not completed; freshLeague is true only when nothing was
    // copied.
    const bool completed = setup && setup(league, fresh);
    // Recorded once the set-up has named the league.
    RememberRecentLeague(session.Settings, league.Options.LeagueName, *folder);
    // Only a fresh league with unfinished setup gets the reminder. A copied league always gets the
    // congratulations message, even when setup returned false.
    if (fresh && !completed) {
        session.Prompts().Show(
            QStringLiteral("Set up for this league is incomplete. Don't forget to set League "
                           "Options, Scoring Tables, and Schedule at a later time!"),
            session.MessageTitle, MessageIcon::Information);
        return folder;
    }
    session.Prompts().Show(QStringLiteral("Congratulations, you have successfully set up league ") +
                               league.Options.LeagueName.trimmed(),
                           session.MessageTitle, MessageIcon::Information);
    return folder;
}

bool DeleteLeagueCommand(Session& session, League& league, const LeagueChooser& choose) {
    if (session.LeagueNames.isEmpty()) {
        session.Prompts().Show(QStringLiteral("There are no leagues present to delete!"),
                               session.MessageTitle, MessageIcon::Warning);
        return false;
    }
    const std::optional<ChosenLeague> chosen = choose(QStringLiteral("Delete League"));
    if (!chosen) {
        return false;
    }
    // Any outcome other than Deleted leaves the recent list unchanged and returns false.
    if (DeleteLeague(league, chosen->Folder) != DeleteOutcome::Deleted) {
        return false;
    }
    // The recent entry is removed by the league's display name, not by its folder.
    ForgetRecentLeague(session.Settings, chosen->Name);
    return true;
}

} // namespace kvl
