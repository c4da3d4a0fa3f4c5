#pragma once

namespace kvl {

struct ReportRun;

// The draft order with room to write the picks in: the order grid, the
// teams, the NFL bye weeks, then the commissioner's sheet and/or one sheet
// per owner. Regular drafts only.
bool PrintDraftWorkSheets(ReportRun& run);

// Every pick made so far (or every sale of an auction), the picks per NFL
// team and position and, in an auction, what each team spent.
bool PrintDraftSummary(ReportRun& run);

} // namespace kvl
