/*
 * Validates and converts the values on the league options screen, then applies them when OK is
 * pressed. The Check functions run when a field is left; each returns a message to show or nothing
 * when the value passes. The notice, clamp and conversion helpers cover single fields and the
 * values shown on opening. ApplyOptionsOk works on `league.Options` after the boxes have been
 * stored there, compares it with the OptionsScreenState captured at opening, and then clears the
 * schedule, resets the draft position and writes the options as needed. ChangeDraftType and
 * ResetDraft both rely on InitDraftOrder to clear the draft.
 */
#include "league/options_checks.h"

#include "league/draft_order.h"
#include "league/league.h"
#include "platform/numbers.h"

#include <QFileInfo>

#include <numeric>

namespace kvl {
namespace {

// Turns fixed UTF-8 text into the optional message every check returns, so each refusal fits in
// one return statement.
std::optional<QString> Refuse(const char* text) {
    return QString::fromUtf8(text);
}

// Shared by CheckRegularWeeks and CheckStartWeek, which test the same limit from either side.
// Start week 5 is offset 4; with 18 regular weeks, 4 + 18 = 22 > 21 and 5 + 18 = 23 > 22, so both
// checks refuse it.
const char* const kWeeksPastNflSeason =
    "Starting NFL week plus number of regular weeks in league can not exceed 22!";

} // namespace

std::optional<QString> CheckLeagueName(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return Refuse("League name is required!");
    }
    return std::nullopt;
}

// A nonzero standings sort accepts any count from 4 to 16. Sort 0 also needs an even count, so 7
// teams is refused under sort 0 and accepted under sort 1.
std::optional<QString> CheckNumberOfTeams(int teams, int standingsSort) {
    if (standingsSort != 0) {
        if (teams < 4 || teams > 16) {
            return Refuse("Number of teams must be between 4 and 16!");
        }
        return std::nullopt;
    }
    if (teams < 4 || teams > 16 || teams % 2 != 0) {
        return Refuse("Illegal number of teams!");
    }
    return std::nullopt;
}

// The range is tested first, so a value such as 25 gets the range message and not the
// season-length one.
std::optional<QString> CheckRegularWeeks(int weeks, int startWeekOffset) {
    if (weeks < 1 || weeks > 21) {
        return Refuse("Regular weeks must be between 1 and 21!");
    }
    if (weeks + startWeekOffset > 21) {
        return Refuse(kWeeksPastNflSeason);
    }
    return std::nullopt;
}

// The 1-20 range leaves room for at least one regular week, since 20 + 1 = 21 is within 22.
std::optional<QString> CheckStartWeek(int startWeek, int regularWeeks) {
    if (startWeek < 1 || startWeek > 20) {
        return Refuse("NFL starting week must be 1 - 20!");
    }
    if (startWeek + regularWeeks > 22) {
        return Refuse(kWeeksPastNflSeason);
    }
    return std::nullopt;
}

// The bounds are the sums of the per-position minimums and maximums, added up in int. With
// minimums summing to 7 and maximums to 12, a total of 13 gives "Total must be between 7 (minimum)
// and 12 (maximum)."
std::optional<QString> CheckStarterTotal(int total, std::span<const int16_t> minimums,
                                         std::span<const int16_t> maximums) {
    const int low = std::accumulate(minimums.begin(), minimums.end(), 0);
    const int high = std::accumulate(maximums.begin(), maximums.end(), 0);
    if (total < low || total > high) {
        return QStringLiteral("Total must be between %1 (minimum) and %2 (maximum).")
            .arg(low)
            .arg(high);
    }
    return std::nullopt;
}

std::optional<QString> CheckDuplicateMax(int duplicateMax, const QString& teamsBoxText) {
    // The upper bound is the number-of-teams box read through ValInt, and the message quotes that
    // box exactly as it reads. With "10" in the box, both 1 and 12 are refused.
    if (duplicateMax < 2 || duplicateMax > ValInt(teamsBoxText)) {
        return QStringLiteral("Value must be greater than 1 and less than ") + teamsBoxText;
    }
    return std::nullopt;
}

// 30 is also the number of rounds a DraftRecord can hold.
std::optional<QString> CheckDraftRounds(int rounds) {
    return rounds > 30 ? Refuse("Maximum number of rounds is 30!") : std::nullopt;
}

std::optional<QString> CheckDraftMinutes(int minutes) {
    return minutes > 59 ? Refuse("Minutes must be less than 60!") : std::nullopt;
}

std::optional<QString> CheckDraftSeconds(int seconds) {
    return seconds > 59 ? Refuse("Seconds must be less than 60!") : std::nullopt;
}

// `players` is taken by reference because 0 is replaced by 30 for the caller. The replacement
// happens before the limit test, so 0 always passes.
std::optional<QString> CheckAuctionMaxPlayers(int& players) {
    if (players == 0) {
        players = 30;
    }
    return players > 30 ? Refuse("Maximum number of players per team is 30!") : std::nullopt;
}

std::optional<QString> CheckDivisionName(const QString& text) {
    return text.trimmed().isEmpty() ? Refuse("Division names are required!") : std::nullopt;
}

std::optional<QString> CheckExportFolder(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return Refuse("Export folder is required!");
    }
    // Blank text has already been refused above. For any other text, a path that does not exist or
    // names a file fails here.
    if (!QFileInfo(text).isDir()) {
        return Refuse("This is not a valid folder!");
    }
    return std::nullopt;
}

std::optional<QString> CheckStartupFolder(const QString& text) {
    // Rejecting either separator means only a single folder name below the root is accepted.
    if (text.contains(u'\\') || text.contains(u'/')) {
        return Refuse("The startup folder is limited to the root level (no nested folders).");
    }
    return std::nullopt;
}

// Converts dollars to hundredths, rounds them, and clamps the result to the int32 range. For
// example, 1500.25 becomes 150025, while 30,000,000 dollars (3e9 hundredths) becomes INT32_MAX.
int32_t SalaryCapHundredths(double amount) {
    return int32_t(std::clamp<int64_t>(RoundHalfAway(amount * 100), INT32_MIN, INT32_MAX));
}

// Currency keeps four decimal places in an int64, so no clamp is needed. Rounding absorbs
// floating-point error: 19.99 * 10000 comes out just under 199900 and rounds to 199900.
int64_t CurrencyFromAmount(double amount) {
    return RoundHalfAway(amount * 10000);
}

// Whichever box was left wins. With minimum 3 and maximum 2, leaving the minimum box raises the
// maximum to 3.
void MinimumLeft(int16_t& minimum, int16_t& maximum) {
    if (minimum > maximum) {
        maximum = minimum;
    }
}

// With minimum 3 and maximum 2, leaving the maximum box lowers the minimum to 2.
void MaximumLeft(int16_t& minimum, int16_t& maximum) {
    if (minimum > maximum) {
        minimum = maximum;
    }
}

// Tie breakers 0-2 warn when there are no reserves, and 3-4 warn when there are some. Any other
// tie-breaker value gives no notice.
std::optional<QString> ReservesNotice(int reserves, int tieBreaker) {
    if (tieBreaker >= 0 && tieBreaker <= 2 && reserves == 0) {
        return Refuse("Warning! The tie breaker method selected requires that reserves be used.");
    }
    if ((tieBreaker == 3 || tieBreaker == 4) && reserves > 0) {
        return Refuse("Since this league is not using a tie breaker method that require reserves, "
                      "reserves are not needed.");
    }
    return std::nullopt;
}

// Values outside 1-21 are shown as 1, except 99, which passes through unchanged.
int CurrentWeekForScreen(int week) {
    return (week < 1 || week > 21) && week != 99 ? 1 : week;
}

// A value of 0 or 1 is shown as 2, and larger values are capped at the team count. For example, 20
// with 12 teams shows 12.
int DuplicateMaxForScreen(int duplicateMax, int teams) {
    if (duplicateMax <= 1) {
        return 2;
    }
    return std::min(duplicateMax, teams);
}

// Each later piece starts with a space, so the joined text reads as continuous sentences.
QString NonStandardDivisionsMessage() {
    return QStringLiteral(
               "The number of divisions selected for the number of teams in the league is "
               "non-standard.") +
           QStringLiteral(" You should click the Customize button to select which teams are in "
                          "which division.") +
           QStringLiteral(" Also note that selecting a non-standard number of divisions, you are "
                          "responsible") +
           QStringLiteral(" for setting up the schedule, since there is no default schedule for "
                          "this situation.");
}

std::optional<QString> StandingsSortNotice(int standingsSort, int teams) {
    // Only sort 0 (won-lost) is affected, which is why CheckNumberOfTeams demands an even count
    // only for that sort.
    if (standingsSort == 0 && teams % 2 != 0) {
        return Refuse("Number of teams must be even for Win/Loss option!");
    }
    return std::nullopt;
}

void ResetDraft(DraftRecord& draft) {
    InitDraftOrder(draft);
}

bool ChangeDraftType(League& league, int draftType, Prompter& prompts, bool& draftReset) {
    // Cleared first so every return path leaves a defined value for the caller.
    draftReset = false;
    // Picking the current type again changes nothing and counts as success.
    if (league.Options.DraftType == draftType) {
        return true;
    }
    if (DraftUnderWay(league.Draft)) {
        if (!prompts.Confirm(QStringLiteral("It appears that you are in the middle of a draft "
                                            "session. Switching draft type will initialize the "
                                            "draft and require that you restart the draft at the "
                                            "beginning. Do you wish to continue?"),
                             league.Sess().MessageTitle, true)) {
            // Answering No keeps both the old type and the draft, and reports failure.
            return false;
        }
        // The reset happens before the new type is stored, so a changed type is never paired with
        // a partly made draft.
        ResetDraft(league.Draft);
        draftReset = true;
    }
    league.Options.DraftType = int16_t(draftType);
    return true;
}

// The refusals run in a fixed order, and the first one found returns the tab and control name for
// the focus, leaving everything later unchanged. The salary cap and team-count warnings do not
// stop the save.
OptionsOkResult ApplyOptionsOk(League& league, const OptionsScreenState& state, Prompter& prompts) {
    Session& session = league.Sess();
    LeagueOptions& o = league.Options;
    const QString options = QStringLiteral("Options");
    if (o.DivisionCount > 0) {
        // Only the first four division names are checked, even when DivisionCount is larger. The
        // control name carries the 0-based index, for example "txtDivName(2)".
        for (int d = 0; d < std::min<int>(o.DivisionCount, 4); ++d) {
            if (o.DivisionName[std::size_t(d)].trimmed().isEmpty()) {
                prompts.Show(QStringLiteral("Please enter a name for all your divsions!"),
                             session.MessageTitle);
                return {false, OptionsTab::League, QStringLiteral("txtDivName(%1)").arg(d)};
            }
        }
    }
    if (o.NumberOfTeams == 8 && o.DivisionCount == 3) {
        prompts.Show(QString::fromUtf8(EightTeamsThreeDivisions), options);
        return {false, OptionsTab::League, QStringLiteral("txtMaxTeams")};
    }
    // The return link needs both an address and a caption or neither. Blank-only text counts as
    // missing.
    const bool hasUrl = !o.ReturnLinkUrl.trimmed().isEmpty();
    const bool hasName = !o.ReturnLinkName.trimmed().isEmpty();
    if (hasName && !hasUrl) {
        prompts.Show(QStringLiteral("You must enter a return link address in order for the return "
                                    "link to function correctly!"),
                     options);
        return {false, OptionsTab::FtpWeb, QStringLiteral("txtReturnLinkURL")};
    }
    if (hasUrl && !hasName) {
        prompts.Show(QStringLiteral("You must enter a caption in order for the return link to "
                                    "function correctly!"),
                     options);
        return {false, OptionsTab::FtpWeb, QStringLiteral("txtReturnLinkName")};
    }
    // This is a warning only: the save continues after it is shown.
    if (o.UseSalaryCap != 0 && o.SalaryCapAmount < 1) {
        prompts.Show(QStringLiteral("Warning! You have selected to use the salary cap option, but "
                                    "have ") +
                         QStringLiteral("not entered a salary cap amount. To avoid salary cap "
                                        "warnings ") +
                         QStringLiteral("you should also enter a salary cap amount, or uncheck "
                                        "the ") +
                         QStringLiteral("salary cap option."),
                     QStringLiteral("Warning"));
    }
    const bool teamsChanged = o.NumberOfTeams != state.TeamsAtOpening;
    // The schedule is cleared only for won-lost standings on an existing league. A league being
    // created has no schedule to lose yet.
    if (o.StandingsSort == 0 && teamsChanged && !state.CreatingLeague) {
        prompts.Show(QStringLiteral("Warning - number of teams has changed! Schedule has been "
                                    "cleared. Make sure you set up the schedule based on the new "
                                    "number of teams in the league."),
                     session.MessageTitle);
        // The Vegas lines are cleared together with the schedule.
        league.Schedule.Values.fill(0);
        o.VegasLine.fill(0);
    }
    if (o.CurrentWeek != state.WeekAtOpening) {
        const QString question =
            o.CurrentWeek < state.WeekAtOpening
                ? QStringLiteral("You have manually changed this league's current week. Are you "
                                 "certain you wish to do this?")
                : QStringLiteral(
                      "You have manually set the current week to a future week. You will have to "
                      "use Team Maintenance to adjust team wins/losses/points for those weeks you "
                      "are skipping (unless you went back to a previous week to print some "
                      "reports and then set it back, then you don't have to adjust team "
                      "win/losses). Are you certain you wish to change the current week?");
        // Yes marks the week stats as unset with -1. No restores both the week and the week stats
        // to their values at opening.
        if (prompts.Confirm(question, session.MessageTitle, true)) {
            o.CurrentWeekStats = -1;
        } else {
            o.CurrentWeek = int16_t(state.WeekAtOpening);
            o.CurrentWeekStats = state.WeekStatsAtOpening;
        }
    }
    if (league.IsOpen()) {
        // When the team count changed or the draft order was reset or assigned, the draft position
        // goes back to 0/0 before the write, so it is saved with the options.
        if (teamsChanged || state.DraftReset || state.OrderAssigned) {
            league.Draft.CurrentRound = 0;
            league.Draft.CurrentPick = 0;
        }
        if (!league.WriteLeagueOptions()) {
            // A failed write reports nothing saved and names no control to focus.
            return {false, OptionsTab::League, {}};
        }
    }
    // When the league is open, this reread follows the write above, so it picks up the options as
    // just stored.
    if (teamsChanged && o.StandingsSort == 0 && !state.CreatingLeague) {
        league.ReadLeagueOptions();
    }
    return {true, OptionsTab::League, {}};
}

} // namespace kvl
