#pragma once

#include <QString>

#include <cstdint>

namespace kvl {

struct ReportRun;

// The weeks a transactions report covers, from the options chosen: the
// reporting week, the from/to pair, or the season through the reporting
// week.
struct TransactionWeeks {
    int From = 1;
    int To = 1;
};
TransactionWeeks TransactionReportWeeks(const ReportRun& run);

// "#,##0": a whole number with thousands separators ("150,000", "-1,235").
QString GroupedWhole(int64_t value);

// The league reports. Each returns true when it opened output; a failed
// check shows its message and opens nothing.
bool PrintTransactions(ReportRun& run);
bool PrintOwner(ReportRun& run);
bool PrintSchedule(ReportRun& run);
bool PrintLeagueOptions(ReportRun& run);

} // namespace kvl
