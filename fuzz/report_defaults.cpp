// RPTDFLT.INI, a league's report export defaults: any file gives the
// defaults' 22 lines, and every line reads back from how it is written.

#include "fuzz_session.h"
#include "league/league.h"
#include "reports/report_output.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    fuzz::FuzzSession fuzz;
    const QString folder = fuzz.PathOf(QStringLiteral("DATA001"));
    if (!QDir().mkpath(folder) ||
        !fuzz::WriteInput(folder + u'/' + QString::fromLatin1(ReportDefaultsFileName), data,
                          size)) {
        return 0;
    }
    fuzz::DroppedErrors errors;
    QStringList lines;
    if (!LoadReportDefaults(folder, lines, errors)) {
        return 0;
    }
    FUZZ_CHECK(lines.size() == 22);
    for (const QString& line : lines) {
        const ExportDefaults d = ParseExportDefaults(line);
        const ExportDefaults again = ParseExportDefaults(FormatExportDefaults(d));
        FUZZ_CHECK(again.HtmlFile == d.HtmlFile && again.VsdFile == d.VsdFile &&
                   again.RtfFile == d.RtfFile && again.Target == d.Target &&
                   again.PdfFile == d.PdfFile);
    }
    return 0;
}
