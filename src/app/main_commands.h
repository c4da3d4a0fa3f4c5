#pragma once

#include "app/session.h"

#include <QString>

#include <functional>
#include <optional>

namespace kvl {

class League;

// Which message a command gives when no league is open.
enum class CommandGroup {
    LeagueMaint, // League Maint. items and the Draft and Scoring Tables submenus
    Setup,       // Setup submenu items
    Reports,     // Reports items 0-16
};

// True when a league is open; otherwise shows the group's message.
bool CheckLeagueOpen(Session& session, const League& league, CommandGroup group);
// True unless the season is over (current week 99); otherwise says so.
bool CheckSeasonNotOver(Session& session, const League& league);

// Puts (name, folder) at the head of the recent leagues: an entry of the same
// name (trimmed, ignoring case) moves up, otherwise the oldest falls off.
void RememberRecentLeague(ProgramSettings& settings, const QString& name, const QString& folder);
// Drops the first entry named `name` (trimmed, ignoring case).
void ForgetRecentLeague(ProgramSettings& settings, const QString& name);
// The File menu caption of recent entry `index` (from 0): "&1. Name".
QString RecentLeagueCaption(int index, const QString& name);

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

// Copies NFLROSTR.DAT to NFLROSTR.BKP through a file beside it, so a copy
// that fails keeps the old backup whole. False (after reporting) on failure.
bool BackupPlayerFile(Session& session);

// The status-panel text announcing a newer version, from the maker's
// version.dat text, or empty when there is none (or the text is not one).
QString NewerVersionText(const QString& versionDat, int major, int minor, int revision);

// Writes "major.minor.revision" into CurrentVersion.dat for the updater.
bool WriteCurrentVersionFile(Session& session);

// Ctrl+D: refills every roster from the draft picks, after asking.
bool RestoreRostersFromDraft(Session& session, League& league);

// The backup reminder when the program closes: whether to go on, and
// whether a backup is wanted first.
enum class ClosingChoice { Close, BackupThenClose, StayOpen };
ClosingChoice AskBackupReminder(Session& session);

// Line 23 (SuppressSounds) of the settings file, read before the settings
// themselves so the splash screen's sound obeys it.
bool ReadSuppressSoundsEarly(const Session& session);

// The data files must belong to the current season. A converter for older
// seasons is not part of this version: the commissioner is told why the
// program ends instead of it ending without a word. False when it must end.
bool CheckSeasonYear(Session& session);

// Plays one of the program's sounds unless sounds are suppressed: 1 the end,
// 2 the splash, 3 a click, 4 a warning. Any other kind plays nothing.
void PlaySoundKind(Session& session, int kind);

inline constexpr const char* kNoLeagueAtStart = "(no league currently open)";

} // namespace kvl
