/*
 * Compares the trimmed season year from the settings with kCurrentSeasonYear. On a mismatch it
 * shows a warning naming the program folder, the stored season and the current one, then returns
 * false.
 */
#include "program/season_year.h"

#include "program/session.h"

namespace kvl {

bool CheckSeasonYear(Session& session) {
    const QString year = session.Settings.SeasonYear.trimmed();
    if (year == QLatin1String(kCurrentSeasonYear)) {
        return true;
    }
    // An empty stored year is shown as "(unknown)" so the sentence still reads.
    session.Prompts().Show(
        QStringLiteral("The data in %1 belongs to the %2 season. Converting it to the %3 season "
                       "is not available in this version, so the program will now close without "
                       "changing anything.")
            .arg(session.ProgramFolder, year.isEmpty() ? QStringLiteral("(unknown)") : year,
                 QLatin1String(kCurrentSeasonYear)),
        QStringLiteral("Convert Data"), MessageIcon::Warning);
    return false;
}

} // namespace kvl
