#pragma once

#include "league/league.h"
#include "platform/random_source.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace kvl {

// The folder a new league takes: the first of DATA001 to DATA300 that does
// not exist, or is a folder without a team file. Plain files of that name
// and folders holding a league are passed over. Empty when all are taken.
std::optional<QString> NextFreeLeagueFolder(const QString& programFolder);

// One row of the league choosers: the trimmed league name ("{Undefined}"
// when blank), the folder, and the options as the league would read them.
struct LeagueChoice {
    QString Name;
    QString Folder;
    LeagueOptions Options;
};
// The leagues of session.LeagueNames whose folder holds a team file, in
// list order (the choosers' rows). Refresh LeagueNames first where needed.
std::vector<LeagueChoice> LeagueChoices(const Session& session);

// Writes the 20 records of a new league's team file into the program
// folder's `folderName` (which must exist).
bool CreateTeamFile(const QString& programFolder, const QString& folderName, ErrorSink& errors);
// The whole new team file, as CreateTeamFile writes it.
QByteArray NewTeamFileBytes(const QString& folderName, const QString& exportFolder);

// Creates a league, fresh or as a copy of the league in `copyFrom`, and
// opens it. Returns its folder name, or empty when nothing was created (the
// reason has been shown or reported).
std::optional<QString> NewLeague(League& league, const std::optional<QString>& copyFrom = {});

enum class DeleteOutcome { Deleted, Cancelled, Failed };
// Asks, then removes the league folder with everything in it. Failed when
// the folder or its team file is still there afterwards (said so).
DeleteOutcome DeleteLeague(League& league, const QString& folderName);

enum class ClearChoice { KeepNamesAndRosters = 0, KeepNames = 1, KeepNothing = 2 };
// Clears the open league for a new season. `rolloverToY` is ignored for a
// league that never uses rollover. Nothing is written unless every team
// record could be read.
bool ClearLeague(League& league, ClearChoice choice, bool rolloverToY);
// The week whose rosters a keeper league keeps: the current week, at most
// the league's last week (21 less the starting-week offset), at least 1.
int KeeperWeek(const LeagueOptions& options);

// Moves whole team records: position p (1..N) receives the team record
// `order[p - 1]`. `order` must be a permutation of 1..N (N the league's
// number of teams). All records are read before any is written; the
// identity writes nothing.
bool Realign(League& league, std::span<const int> order);
// A random order of the team numbers 1..teams, drawn one by one.
std::vector<int> RandomTeamOrder(int teams, RandomSource& random);

// The default layout of divisions over the team slots (in memory only).
void SetDefaultDivisions(LeagueOptions& options);
// True when every division 1..divisionCount has at least two of the teams;
// `assignment` holds the division of slots 1..N.
bool DivisionsAreValid(std::span<const int> assignment, int divisionCount);
// True for the combinations of teams and divisions that have a default
// schedule.
bool IsStandardDivisionShape(int teams, int divisionCount);

} // namespace kvl
