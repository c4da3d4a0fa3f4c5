// The player file (NFLROSTR.DAT) as found on disk: its header, the open with
// its index, every lookup and a write of each kind. The index names only
// used records inside the file, every lookup either finds or does not, and
// a record written reads back as written.

#include "nfl/player_file.h"
#include "fuzz_session.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    const QByteArrayView bytes(data, qsizetype(size));
    const int next =
        DecodePlayerHeader(bytes.first(std::min<qsizetype>(bytes.size(), PlayerRecordLength)));
    FUZZ_CHECK(next >= FirstPlayerRecord && next <= LastPlayerRecord + 1);
    fuzz::FuzzSession fuzz;
    if (!fuzz::WriteInput(fuzz.PathOf(QString::fromLatin1(PlayerFileName)), bytes)) {
        return 0;
    }
    PlayerFile players(fuzz.session());
    if (!players.OpenNFLFile()) {
        return 0;
    }
    const std::vector<PlayerIndexEntry> index = players.PlayerIndex();
    for (const PlayerIndexEntry& e : index) {
        FUZZ_CHECK(e.RecordNumber >= FirstPlayerRecord && e.RecordNumber < players.NextRecord());
        FUZZ_CHECK(players.SlotUsed(e.RecordNumber));
    }
    const auto found = [](int status) { return status == StatusDone || status == StatusNotFound; };
    // Every lookup, by each column, with the first and last values the index
    // holds and with the input's own first bytes.
    const QString stray = QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 20)));
    for (int column = ColumnRecordKey; column <= ColumnPosition; ++column) {
        players.Column = column;
        QStringList keys{stray};
        if (!index.empty()) {
            keys << index.front().Column(column) << index.back().Column(column);
        }
        for (const QString& key : keys) {
            players.Key = key;
            FUZZ_CHECK(found(players.PlayerAccess(ReadPlayer)));
            FUZZ_CHECK(found(players.PlayerAccess(FindPlayer)));
        }
        FUZZ_CHECK(found(players.PlayerAccess(ReadNextPlayer)));
    }
    for (const int key : {0, 1, 2, next - 1, next, 9999}) {
        (void)players.ReadPlayerByKey(key);
    }
    // A walk through the index ends after each entry once.
    players.Key.clear();
    size_t walked = 0;
    for (int status = players.PlayerAccess(ReadFirstPlayer); status == StatusDone;
         status = players.PlayerAccess(ReadNextPlayer)) {
        FUZZ_CHECK(++walked <= index.size());
    }
    FUZZ_CHECK(walked == index.size());
    // An update, an add and a delete.
    if (!index.empty()) {
        std::optional<PlayerRecord> first = players.ReadRecordAt(index.front().RecordNumber);
        FUZZ_CHECK(first.has_value());
        players.Buffer = *first;
        players.Buffer.RecordKey = RecordKeyText(index.front().RecordNumber);
        players.Buffer.Salary = 12345;
        FUZZ_CHECK(players.PlayerAccess(UpdatePlayer) == StatusDone);
        const std::optional<PlayerRecord> updated =
            players.ReadRecordAt(index.front().RecordNumber);
        FUZZ_CHECK(updated && updated->Salary == 12345);
    }
    PlayerRecord added;
    added.PlayerId = QStringLiteral("99998");
    added.PlayerName = Fixed(QStringLiteral("Fuzz,Added"), 20);
    added.NflTeam = QStringLiteral("GB ");
    added.Position = QStringLiteral("qb");
    players.Buffer = added;
    const int status = players.PlayerAccess(AddPlayer);
    FUZZ_CHECK(found(status));
    if (status == StatusDone) {
        const int slot = players.EntryOfRecord(players.Buffer.RecordKey.trimmed().toInt());
        FUZZ_CHECK(slot >= 0);
        const std::optional<PlayerRecord> back =
            players.ReadRecordAt(players.PlayerIndex()[size_t(slot)].RecordNumber);
        FUZZ_CHECK(back && back->PlayerName == added.PlayerName && back->Position == "QB");
        FUZZ_CHECK(players.PlayerAccess(DeletePlayer) == StatusDone);
    }
    return 0;
}
