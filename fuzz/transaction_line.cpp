// One KVLTRANS.DAT line for a league of 1 to 16 teams (the first byte): a
// line either names a team of the league or is refused, and what it gives
// writes back to a line that reads the same.

#include "fuzz_session.h"
#include "season/transactions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    if (size < 1) {
        return 0;
    }
    const int teams = 1 + data[0] % MaxTeams;
    const QByteArrayView line(data + 1, qsizetype(size - 1));
    bool clamped = false;
    const std::optional<CTransaction> t = DecodeTransactionLine(line, teams, &clamped);
    if (!t) {
        return 0;
    }
    FUZZ_CHECK(t->Team >= 1 && t->Team <= teams);
    FUZZ_CHECK(AmountFitsFile(t->Amount));
    FUZZ_CHECK(t->Amount == RoundToCents(t->Amount));
    QByteArray written = EncodeTransactionLine(*t);
    FUZZ_CHECK(written.endsWith("\r\n"));
    written.chop(2);
    bool clampedAgain = false;
    const std::optional<CTransaction> again = DecodeTransactionLine(written, teams, &clampedAgain);
    FUZZ_CHECK(again && !clampedAgain);
    FUZZ_CHECK(again->Team == t->Team && again->Week == t->Week && again->Paid == t->Paid &&
               again->Amount == t->Amount);
    return 0;
}
