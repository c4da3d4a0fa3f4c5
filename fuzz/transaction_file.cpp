// KVLTRANS.DAT: every amount read fits the file again, and a file written
// from what was read reads back the same.

#include "fuzz_session.h"
#include "season/transactions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    const QByteArrayView bytes(data, qsizetype(size));
    QList<int> clamped;
    const TransactionLists lists = DecodeTransactionFile(bytes, MaxTeams, &clamped);
    for (const QList<CTransaction>& list : lists) {
        for (const CTransaction& t : list) {
            FUZZ_CHECK(AmountFitsFile(t.Amount));
        }
    }
    const QByteArray written = EncodeTransactionFile(lists, MaxTeams);
    const TransactionLists again = DecodeTransactionFile(written, MaxTeams);
    for (std::size_t team = 0; team < lists.size(); ++team) {
        FUZZ_CHECK(again[team].size() == lists[team].size());
        for (qsizetype i = 0; i < lists[team].size(); ++i) {
            FUZZ_CHECK(again[team][i].Amount == lists[team][i].Amount);
        }
    }
    return 0;
}
