// One player record and one team record from arbitrary bytes: decoding never
// reads past the record, and encoding gives a record of the right length.

#include "fuzz_session.h"
#include "league/team_record.h"
#include "nfl/player_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PlayerRecord player = DecodePlayerRecord(bytes.left(PlayerRecordLength));
    FUZZ_CHECK(EncodePlayerRecord(player).size() == PlayerRecordLength);
    // The team record codec takes whole records only, as every read of the
    // team file hands it; a short input stands for a record ending in zeros.
    QByteArray teamBytes = bytes.left(TeamFileRecordLength);
    teamBytes.append(TeamFileRecordLength - teamBytes.size(), '\0');
    const TeamRecord team = DecodeTeamRecord(teamBytes);
    FUZZ_CHECK(EncodeTeamRecord(team).size() == TeamFileRecordLength);
    (void)DecodePlayerHeader(bytes.left(PlayerRecordLength));
    return 0;
}
