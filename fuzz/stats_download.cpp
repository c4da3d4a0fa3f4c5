// A downloaded body: every answer of the service gets one verdict without
// undefined behaviour, a damaged body is never passed for saving, and the
// line-end repair only ever adds carriage returns before line feeds.

#include "scoring/stats_download.h"
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    if (size < 2) {
        return 0;
    }
    const int status = 100 + data[0] * 2;
    const int week = 1 + data[1] % 21;
    const QByteArray body(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    for (const DownloadStep step :
         {DownloadStep::Offense, DownloadStep::Team, DownloadStep::SpecialTeams,
          DownloadStep::Defense, DownloadStep::PlayersRoster, DownloadStep::DefenseRoster}) {
        const DownloadVerdict verdict = ClassifyDownload(step, status, body, week);
        FUZZ_CHECK(verdict != DownloadVerdict::Save || !body.contains('\0'));
        FUZZ_CHECK(verdict != DownloadVerdict::Save || (status >= 200 && status <= 299));
    }
    const QByteArray repaired = RepairLineEnds(body);
    FUZZ_CHECK(repaired.size() >= body.size());
    QByteArray back = repaired;
    if (!body.contains('\r')) {
        back.replace("\r\n", "\n");
    }
    FUZZ_CHECK(back == body);
    return 0;
}
