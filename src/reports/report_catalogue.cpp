/*
 * Holds the fixed table of eighteen report kinds and the lookups over it. Every entry's Kind
 * equals its place in the array, which lets a kind number index the table directly. A batch id is
 * matched, ignoring case, only against the sixteen report kinds 0-15, and the padded names list
 * covers the same sixteen. Kinds 16 and 17 are screen tabs rather than reports, so only
 * CatalogueEntry and ReportCatalogue reach them.
 */
#include "reports/report_catalogue.h"

#include <array>

namespace kvl {
namespace {

// The ids are the stream names in lower case with hyphens, except "owners"
// and "averages", which follow what the status label calls those reports.
constexpr std::array<ReportCatalogueEntry, CatalogueKinds> kCatalogue{{
    {0, "weekly-scoring", "&Weekly Scoring", "&Weekly Scores", "Weekly Scoring", "Weekly Scoring",
     "Weekly Scoring Report", "PrintWeeklyScoring", true, "Weekly Scoring"},
    {1, "standings", "&Standings", "&Standings", "Standings", "Standings", "Standings Report",
     "PrintStandings", true, "Standings"},
    {2, "team-roster", "Team &Roster", "&Roster", "Team Roster", "Team Roster",
     "Team Roster Report", "PrintTeamRoster", true, "Team Roster"},
    {3, "starting-lineup", "Starting &Lineups", "&Lineup", "Starting Lineup", "Starting Lineup",
     "Starting Lineup Report", "PrintLineups", true, "Starting Lineups"},
    {4, "transactions", "&Transactions", "&Transactions", "Transactions", "Transactions",
     "Transactions Report", "PrintTransactions", true, "Transactions"},
    {5, "scoring-leaders", "Scoring L&eaders", "Scoring L&eaders", "Scoring Leaders",
     "Scoring Leaders", "Scoring Leaders Report", "PrintLeaders", true, "Scoring Leaders"},
    {6, "owners", "&Owner Information", "&Owners", "Owner", "Owners", "Owner Information Report",
     "PrintOwner", false, "Owner Information"},
    {7, "schedule", "Sc&hedule", "S&chedule", "Schedule", "Schedule", "Schedule Report",
     "PrintSchedule", true, "Schedule"},
    {8, "draft-work-sheets", "Draft Wor&k Sheets", "&Draft Work Sheets", "Draft Work Sheets",
     "Draft Work Sheets", "Draft Worksheets Report", "PrintDraftWorkSheets", false,
     "Draft Work Sheets"},
    {9, "draft-summary", "&Draft Summary", "Draft Summar&y", "Draft Summary", "Draft Summary",
     "Draft Summary Report", "PrintDraftSummary", false, "Draft Summary"},
    {10, "free-agents", "&Free Agents", "&Free Agents", "Free Agents", "Free Agents",
     "Free Agent Report", "PrintFreeAgents", true, "Free Agents"},
    {11, "league-options", "League O&ptions", "Lea&gue Options", "League Options", "League Options",
     "League Options Report", "PrintLeagueOptions", false, "League Options"},
    {12, "averages", "&Averages", "A&verages", "Average Stats", "Averages", "Average Stats Report",
     "PrintAverages", true, "Average Stats"},
    {13, "coaching-efficiency", "&Coaching Efficiency", "Coac&hing Efficiency",
     "Coaching Efficiency", "Coaching Efficiency", "Coaching Efficiency Report",
     "PrintCoachingEffeciency", true, "Coaching Efficiency"},
    {14, "ytd-starter-points", "&YTD Starter Points", "YTD Starter Poi&nts", "YTD Starter Points",
     "YTD Starter Points", "YTD Starter Points Report", "PrintYTDStarterPoints", true,
     "YTD Starter Points"},
    // Its tab takes Alt+P: Alt+D is the Draft Work Sheets tab's.
    {15, "ytd-fantasy-points", "YTD Fa&ntasy Points", "YTD Fantasy &Points", "YTD Fantasy Points",
     "YTD Fantasy Points", "YTD Fantasy Points Report", "PrintYTDFantasy", true,
     "YTD Fantasy Points"},
    {16, "report-streams", "Report Strea&ms", "Report Strea&ms", "", "", "", "", false, ""},
    {17, "page-setup", "", "Page Set&up", "", "", "", "", false, ""},
}};

} // namespace

// Kinds 16 and 17 have an empty CurrentName, so the status label gets an empty string rather than
// a bare "Current Report: " prefix.
QString ReportCatalogueEntry::CurrentReportText() const {
    return *CurrentName ? QStringLiteral("Current Report: ") + QString::fromLatin1(CurrentName)
                        : QString();
}

std::span<const ReportCatalogueEntry> ReportCatalogue() {
    return kCatalogue;
}

const ReportCatalogueEntry* CatalogueEntry(int kind) {
    // The bounds test runs before the cast to an unsigned index, so -1 or 18 give null instead of
    // reading outside the array.
    return kind >= 0 && kind < CatalogueKinds ? &kCatalogue[std::size_t(kind)] : nullptr;
}

const ReportCatalogueEntry* FindCatalogueReport(const QString& nameOrKind) {
    const QString text = nameOrKind.trimmed();
    bool isNumber = false;
    // Surrounding blanks are already trimmed, so " 5 " reads as the number 5 and returns the
    // Scoring Leaders entry.
    const int kind = text.toInt(&isNumber);
    if (isNumber) {
        // A number never falls through to the id search: "16" is a number but not a report kind,
        // so it gives null.
        return kind >= 0 && kind < CatalogueReports ? &kCatalogue[std::size_t(kind)] : nullptr;
    }
    // Only report kinds are searched, so "report-streams" finds nothing even though kind 16
    // carries that id; "Scoring-Leaders" finds kind 5.
    for (int k = 0; k < CatalogueReports; ++k) {
        if (text.compare(QLatin1String(kCatalogue[std::size_t(k)].BatchId), Qt::CaseInsensitive) ==
            0) {
            return &kCatalogue[std::size_t(k)];
        }
    }
    return nullptr;
}

QStringList ReportNames() {
    QStringList names;
    for (int k = 0; k < CatalogueReports; ++k) {
        // leftJustified pads to 20 but does not cut, so a name longer than 20 would come back
        // unpadded; "Coaching Efficiency", at 19 characters, gets one blank.
        names << QString::fromLatin1(kCatalogue[std::size_t(k)].Name).leftJustified(20, u' ');
    }
    return names;
}

} // namespace kvl
