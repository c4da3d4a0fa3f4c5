// Typed and read numbers: every text gives a value in range, never undefined
// behaviour.

#include "platform/numbers.h"
#include "fuzz_session.h"
#include "season/transactions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    // The text is cut to 200 characters to bound each run.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).left(200);
    (void)Val(text);
    (void)ValInt(text);
    for (const NumberBoxRule rule : {NumberBoxRule{3, false}, NumberBoxRule{5, true}}) {
        const FormattedNumber n = FormatNumber(text, rule);
        // A rule that does not allow negatives must never give a negative value, whatever the
        // text.
        FUZZ_CHECK(rule.AllowNegative || n.Value >= 0);
    }
    if (const std::optional<FormattedSacks> sacks = FormatSacks(text)) {
        // A sack count that reads must come in whole or half sacks.
        FUZZ_CHECK(sacks->Tenths % 5 == 0);
    }
    (void)ParseAmount(text);
    return 0;
}
