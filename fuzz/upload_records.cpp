// FTPFILES.DAT, the record of files sent to the league's web site: every
// record read writes back to a line that reads the same.

#include "fuzz_session.h"
#include "reports/ftp_upload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    fuzz::FuzzSession fuzz;
    if (!fuzz::WriteInput(fuzz.PathOf(QString::fromLatin1(FtpFilesName)), data, size)) {
        return 0;
    }
    const QList<UploadRecord> records = ReadUploadRecords(fuzz.session().ProgramFolder);
    for (const UploadRecord& r : records) {
        const std::optional<UploadRecord> again = ParseUploadRecordLine(UploadRecordLine(r));
        FUZZ_CHECK(again && again->Path == r.Path && again->Modified == r.Modified);
        (void)NeedsUpload(records, r.Path);
    }
    return 0;
}
