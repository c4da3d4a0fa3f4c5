// The maker's version.dat and the installed CurrentVersion.dat, as the
// updater and kvl's start-up check read them.

#include "fuzz_session.h"
#include "updater/version_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto remote = ParseVersionReply(200, input);
    if (remote) {
        FUZZ_CHECK(remote->Size > 0);
        FUZZ_CHECK(remote->Version.Text.size() <= 11);
        FUZZ_CHECK(ParseVersionFields(remote->Version.Text).has_value());
    }
    const auto local = ParseCurrentVersion(input);
    if (local) {
        FUZZ_CHECK(local->Year >= 0 && local->Year <= 999999999);
        FUZZ_CHECK(local->Revision >= 0 && local->Revision <= 999999999);
    }
    NewerVersionText(200, input, 2026, 1, 1);
    return 0;
}
