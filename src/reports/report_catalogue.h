#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace kvl {

// One kind of report: what the menu, the reports screen, a stream, the
// status label and kvlbatch call it. The kind is also the screen's tab and
// the menu's index.
struct ReportCatalogueEntry {
    int Kind = 0;
    const char* BatchId = "";     // "weekly-scoring": the name kvlbatch takes
    const char* MenuEntry = "";   // with its "&"; empty for the page setup
    const char* TabCaption = "";  // with its "&"
    const char* StreamName = "";  // the stream's table of contents; empty when none
    const char* CurrentName = ""; // after "Current Report: "; empty when none
    const char* ProgramTitle = "";
    const char* Procedure = "";
    bool Streamable = false;
    const char* Name = ""; // the padded catalogue name's text
    QString CurrentReportText() const;
};

inline constexpr int CatalogueKinds = 18;
inline constexpr int CatalogueReports = 16; // kinds 0-15 are reports

// Kinds 0 to 17 in kind order.
std::span<const ReportCatalogueEntry> ReportCatalogue();
// Null outside 0 to 17.
const ReportCatalogueEntry* CatalogueEntry(int kind);
// A report named by its batch id (any case) or its kind number; null when
// the text names neither one of kinds 0-15.
const ReportCatalogueEntry* FindCatalogueReport(const QString& nameOrKind);
// The sixteen catalogue names, each padded to 20 characters.
QStringList ReportNames();

} // namespace kvl
