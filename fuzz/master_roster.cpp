// Master roster files: the first load and a refresh over it. Every player
// written carries a stats number of five digits.

#include "nfl/master_roster.h"
#include "fuzz_session.h"
#include "nfl/player_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    fuzz::FuzzSession fuzz;
    Session& session = fuzz.session();
    // The first half loads, the whole refreshes, so a refresh meets players
    // it knows and players it does not.
    // The defensive file holds the same lines, so either answer to the
    // question about defensive players finds its files.
    const auto write = [&](size_t length) {
        return fuzz::WriteInput(fuzz.PathOf(QStringLiteral("PLAYERS.NFL")), data, length) &&
               fuzz::WriteInput(fuzz.PathOf(QStringLiteral("DEFENSE.NFL")), data, length);
    };
    if (!write(size / 2)) {
        return 0;
    }
    PlayerFile players(session);
    if (!players.OpenNFLFile()) {
        return 0;
    }
    MasterRosterOptions options;
    Progress progress;
    PreloadNFLFile(session, players, options, progress);
    if (!write(size)) {
        return 0;
    }
    RefreshPlayerFile(session, players, options, progress);
    for (const PlayerIndexEntry& e : players.PlayerIndex()) {
        if (!e.PlayerId.isEmpty() && e.PlayerId.at(0).isDigit()) {
            FUZZ_CHECK(e.PlayerId.size() == 5);
            bool ok = false;
            FUZZ_CHECK(e.PlayerId.toInt(&ok) <= 99999 && ok);
        }
    }
    return 0;
}
