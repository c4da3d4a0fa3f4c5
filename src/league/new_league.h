#pragma once

#include "league/open_league.h"

#include <QString>

#include <functional>
#include <optional>

namespace kvl {

// Steps of New League that open screens (options, schedule, scoring tables):
// true when the commissioner completed them. Not given: the set-up is left
// for later and the commissioner is told so.
using GuidedSetup = std::function<bool(League& league, bool freshLeague)>;

// The File menu's New League: fresh, or copied from a chosen league. The new
// league is left open and recorded as recent. Empty when nothing was made.
std::optional<QString> NewLeagueCommand(Session& session, League& league,
                                        const LeagueChooser& choose, const GuidedSetup& setup);

// The File menu's Delete League.
bool DeleteLeagueCommand(Session& session, League& league, const LeagueChooser& choose);

} // namespace kvl
