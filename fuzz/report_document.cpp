// Saved report documents (.vsd). The input is the document's body: it is
// sealed with a valid header and checksum here, so the fuzzer reaches the
// page and item reading instead of stopping at the checksum. A damaged body
// is refused, never a crash or a document far larger than its file; what
// loads saves and loads the same.

#include "fuzz_session.h"
#include "platform/report/vsd_file.h"

#include <QCryptographicHash>
#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)DecodeReportDocument(body); // as a whole file, too
    QByteArray file("KVLRDOC\x1A", 8);
    file.append(2, '\0');
    qToLittleEndian<quint16>(kReportDocumentVersion, file.data() + 8);
    file.append(2, '\0');
    file.append(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), file.data() + 12);
    file += body;
    file += QCryptographicHash::hash(body, QCryptographicHash::Sha256);
    const std::optional<ReportPages> pages = DecodeReportDocument(file);
    if (pages) {
        FUZZ_CHECK(pages->Pages.size() <= 50000);
        const QByteArray saved = EncodeReportDocument(*pages);
        const std::optional<ReportPages> again = DecodeReportDocument(saved);
        FUZZ_CHECK(again && EncodeReportDocument(*again) == saved);
    }
    return 0;
}
