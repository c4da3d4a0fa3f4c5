// Report stream files (RPTSTRM.NNN): the file, each report line and its
// option text. Options that apply write back the same way they read.

#include "fuzz_session.h"
#include "reports/report_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    const ReportStream stream = DecodeReportStream(QByteArrayView(data, qsizetype(size)));
    for (const QString& item : stream.Items) {
        const StreamLine line = ParseStreamLine(item);
        if (!IsStreamableKind(line.Kind)) {
            continue;
        }
        StreamReportSettings settings;
        if (ApplyStreamOptionText(line.Kind, line.OptionText, settings)) {
            StreamReportSettings again;
            FUZZ_CHECK(
                ApplyStreamOptionText(line.Kind, StreamOptionText(line.Kind, settings), again));
            FUZZ_CHECK(again == settings);
        }
    }
    return 0;
}
