// KVLW.INI read at start-up.

#include "fuzz_session.h"
#include "program/program_settings.h"

// Writes the input as KVLW.INI in a scratch session folder, reads it as start-up does, and checks
// that the report font size comes out between 6 and 14.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    fuzz::FuzzSession fuzz;
    if (!fuzz::WriteInput(fuzz.PathOf(QStringLiteral("KVLW.INI")), data, size)) {
        return 0;
    }
    ReadIni(fuzz.session());
    const ProgramSettings& s = fuzz.session().Settings;
    FUZZ_CHECK(s.ReportFontSize >= 6 && s.ReportFontSize <= 14);
    return 0;
}
