/*
 * Guards for menu commands. Each one returns true when the command may go ahead. Otherwise it
 * shows a message through the session's prompts and returns false, so the caller tests the result
 * and stops on false.
 */
#include "league/league_checks.h"

#include "league/league.h"

namespace kvl {

bool CheckLeagueOpen(Session& session, const League& league, CommandGroup group) {
    if (league.IsOpen()) {
        return true;
    }
    QString text;
    switch (group) {
    case CommandGroup::LeagueMaint:
        text = QStringLiteral(
            "A league must be opened before the selected function is available!  Hint: select "
            "option in System Options (File menu) to automatically open the last league "
            "accessed when starting KVL.");
        break;
    case CommandGroup::Setup:
        text = QStringLiteral("A league must be opened before the selected function is available!");
        break;
    case CommandGroup::Reports:
        text = QStringLiteral(
            "A league must be opened before you can access reports!  Hint: select option in "
            "System Options (File mneu) to automatically open the last league accessed when "
            "starting KVL.");
        break;
    }
    session.Prompts().Show(text, session.MessageTitle, MessageIcon::Error);
    return false;
}

// Only the exact end-of-season value stops the command. Any other week value passes, even one
// outside 1..21.
bool CheckSeasonNotOver(Session& session, const League& league) {
    if (league.Options.CurrentWeek != 99) {
        return true;
    }
    session.Prompts().Show(
        QStringLiteral("This league is at the end of the season (maximum weeks is 21). This "
                       "function can not be used unless the current week number is set back."),
        QStringLiteral("End Of Season"), MessageIcon::Warning);
    return false;
}

} // namespace kvl
