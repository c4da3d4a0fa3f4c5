// Comma-separated exports read by the open statistics converter: any bytes
// give rows as wide as the header, or a refusal with a reason.

#include "platform/csv_table.h"
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype width = -1;
    bool rowsMatch = true;
    QString error;
    const std::optional<CsvHeader> header = ReadCsv(
        text,
        [&](const std::vector<std::string>& row) {
            rowsMatch = rowsMatch && (width < 0 || qsizetype(row.size()) == width);
            width = qsizetype(row.size());
            return true;
        },
        &error);
    if (header) {
        FUZZ_CHECK(!header->Names.isEmpty());
        FUZZ_CHECK(rowsMatch && (width < 0 || width == header->Names.size()));
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
