#pragma once

#include "scoring/stats_inquiry.h"

#include <QString>

#include <functional>

namespace kvl {

class League;
class PlayerFile;
class ReportOutput;
class ReportWriter;
class Session;

inline constexpr const char* InquiryProgramTitle = "NFL Stats Inquiry";

// One run of the stats inquiry's report: the selections, the player file,
// the open league (or null) and the run's output.
struct InquiryReportRun {
    Session& Sess;
    PlayerFile& Players;
    League* Lg = nullptr;
    ReportOutput& Output;
    ReportWriter& Writer;
    InquirySelections& Selections;
    InquiryCallbacks Callbacks;
};

struct InquiryReportResult {
    InquiryResult Inquiry;
    bool Opened = false;   // output was opened
    bool Finished = false; // the document was ended and its file written
};

// Checks the selections, makes the rows and writes them as the report
// "NFL Stats Inquiry Report ", then ends the document. A failed check, no
// player found, or a cancel shows its message and writes nothing.
InquiryReportResult PrintInquiryReport(InquiryReportRun& run);

} // namespace kvl
