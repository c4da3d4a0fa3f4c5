// HTML pages opened as reports (.htm): any text lays out into pages without
// a crash, and the entity decoder never grows a text it cannot shrink.

#include "fuzz_session.h"
#include "platform/report/paginator.h"
#include "reports/report_html_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString decoded = DecodeHtmlEntities(html);
    // "&#65536;" and the like can give two UTF-16 units for eight characters
    // at most; no entity is shorter than what it stands for by more.
    FUZZ_CHECK(decoded.size() <= html.size());
    ReportWriter writer;
    writer.StartDoc();
    RenderHtmlIntoReport(html, writer);
    writer.EndDoc();
    FUZZ_CHECK(writer.PageCount() >= 1);
    return 0;
}
