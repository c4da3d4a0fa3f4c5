#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kvl {

class League;
class Session;

// A league picked in the league chooser.
struct ChosenLeague {
    QString Name;
    QString Folder;
};

// The rows of the league choosers: every known league folder that holds a
// team file, with its trimmed name ("{Undefined}" when blank).
QList<ChosenLeague> LeagueChooserRows(Session& session);
// Shows the league chooser with the caption; empty when cancelled.
using LeagueChooser = std::function<std::optional<ChosenLeague>(const QString& caption)>;

enum class OpenLeagueResult { Opened, NewLeagueWanted, Nothing };
// The File menu's Open League. An opened league is recorded as recent.
OpenLeagueResult OpenLeagueCommand(Session& session, League& league, const LeagueChooser& choose);
// Opens recent entry `index`; Opened also when it was the open league.
OpenLeagueResult OpenRecentLeague(Session& session, League& league, int index);
// Opens the league in SelectedLeagueFolder and records it as recent.
bool OpenSelectedLeague(Session& session, League& league);

} // namespace kvl
