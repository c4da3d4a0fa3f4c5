// Column formats of report tables ("<~1.5in|>.375in|^2.in"): a format that
// reads gives columns of finite, non-negative width, and a table laid out
// with it never fails.

#include "fuzz_session.h"
#include "platform/report/document.h"
#include "platform/report/paginator.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    const QString format =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).left(400);
    const std::optional<QList<ReportColumn>> columns = ParseColumnFormat(format);
    if (!columns) {
        return 0;
    }
    QStringList header;
    for (const ReportColumn& c : *columns) {
        FUZZ_CHECK(std::isfinite(c.WidthPt) && c.WidthPt >= 0);
        header << QStringLiteral("Heading");
    }
    ReportWriter writer;
    writer.StartDoc();
    ReportRow row;
    row.Cells = QStringList(header.size(), QStringLiteral("a cell that may wrap"));
    FUZZ_CHECK(writer.AddTable(format, header, {row, row}));
    writer.EndDoc();
    FUZZ_CHECK(writer.PageCount() >= 1);
    return 0;
}
