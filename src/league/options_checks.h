#pragma once

#include "league/league_options.h"
#include "league/schedule_draft.h"
#include "platform/prompter.h"

#include <QString>

#include <array>
#include <optional>
#include <span>

namespace kvl {

class League;

// The title of every refused field on the league options screen.

// Checks of the league options fields, run when a field is left. Each gives
// the message to show when the value is refused, nothing when it passes.
std::optional<QString> CheckLeagueName(const QString& text);
std::optional<QString> CheckNumberOfTeams(int teams, int standingsSort);
std::optional<QString> CheckRegularWeeks(int weeks, int startWeekOffset);
// `startWeek` is the NFL starting week as typed (the offset plus 1).
std::optional<QString> CheckStartWeek(int startWeek, int regularWeeks);
std::optional<QString> CheckStarterTotal(int total, std::span<const int16_t> minimums,
                                         std::span<const int16_t> maximums);
// `teamsBoxText` is the number-of-teams box as it reads.
std::optional<QString> CheckDuplicateMax(int duplicateMax, const QString& teamsBoxText);
std::optional<QString> CheckDraftRounds(int rounds);
std::optional<QString> CheckDraftMinutes(int minutes);
std::optional<QString> CheckDraftSeconds(int seconds);
// A value of 0 stands for 30 and is replaced before the check.
std::optional<QString> CheckAuctionMaxPlayers(int& players);
std::optional<QString> CheckDivisionName(const QString& text);
std::optional<QString> CheckExportFolder(const QString& text);
std::optional<QString> CheckStartupFolder(const QString& text);

// Amounts typed in dollars, as the record keeps them.
int32_t SalaryCapHundredths(double amount);
int64_t CurrencyFromAmount(double amount);

// Leaving a minimum box lifts the maximum to it; leaving a maximum box
// lowers the minimum to it.
void MinimumLeft(int16_t& minimum, int16_t& maximum);
void MaximumLeft(int16_t& minimum, int16_t& maximum);
// The information shown (title "Reserves") when the reserves do not suit
// the tie-breaker; the value stays either way.
std::optional<QString> ReservesNotice(int reserves, int tieBreaker);

// The values the screen shows on opening.
int CurrentWeekForScreen(int week);
int DuplicateMaxForScreen(int duplicateMax, int teams);

inline constexpr const char* EightTeamsThreeDivisions =
    "Sorry, an 8 team league can't support 3 divisions! Please select 2 or 4 divisions for an 8 "
    "team league.";
QString NonStandardDivisionsMessage();

// The warning (title: the message title) when won-lost standings meet an odd
// number of teams.
std::optional<QString> StandingsSortNotice(int standingsSort, int teams);

// Every draft value cleared and the position set to round 1, pick 1.
void ResetDraft(DraftRecord& draft);

// Switching between a regular and an auction draft. While a draft is under
// way the switch asks first (No keeps the old type) and resets the draft.
// True when DraftType now holds `draftType`; `draftReset` tells whether the
// draft was reset.
bool ChangeDraftType(League& league, int draftType, Prompter& prompts, bool& draftReset);

enum class OptionsTab { League = 0, Roster = 1, Draft = 2, FtpWeb = 3 };

// What the options screen knows beyond the options themselves.
struct OptionsScreenState {
    int TeamsAtOpening = 0;
    int WeekAtOpening = 0;
    int16_t WeekStatsAtOpening = 0;
    bool CreatingLeague = false;
    bool DraftReset = false;
    bool OrderAssigned = false;
};

struct OptionsOkResult {
    bool Saved = false;
    // Where the screen goes when OK was refused: the tab and the control
    // that takes the focus.
    OptionsTab Tab = OptionsTab::League;
    QString Focus;
};

// OK on the options screen once the boxes are stored in `league.Options`:
// the refusals, the salary cap warning, the schedule cleared after a change
// in the number of teams, the current week questions, the draft position
// and the write of records 17-19.
OptionsOkResult ApplyOptionsOk(League& league, const OptionsScreenState& state, Prompter& prompts);

} // namespace kvl
