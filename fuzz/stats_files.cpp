// The four weekly statistics files (22WK05CO/CT/CD/CS.TXT, one after the
// other in the input, each ended by a line "#@@") imported into a small
// player file. Whatever the files hold, the player file stays one that
// opens, and every identifier in it keeps its five characters.

#include "fuzz_session.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "scoring/stats_import.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

using namespace kvl;

PlayerRecord Player(const QString& id, const QString& name, const QString& team,
                    const QString& position) {
    PlayerRecord r;
    r.PlayerId = Fixed(id, 5);
    r.PlayerName = Fixed(name, 20);
    r.NflTeam = Fixed(team, 3);
    r.Position = Fixed(position, 2);
    for (int w = 1; w <= PlayerWeeks; ++w) {
        ClearNFLWeek(r, w);
    }
    return r;
}

// A few players and the team units of two teams, made once.
const QByteArray& StartingPlayerFile() {
    static const QByteArray bytes = [] {
        QList<PlayerRecord> all = {
            Player("00011", "Brum,Javen", "GB", "QB"), Player("00012", "Quor,Tylon", "GB", "RB"),
            Player("00020", "Kest,Orv", "GB", "K"), Player("", "Vant,Marric", "DAL", "WR"),
            Player("00031", "Hollo,Ty", "DAL", "LB"),
            // The file has had its units upgraded.
            Player("WRARI", "WR Team - ARI", "ARI", "WR")};
        for (const char* team : {"GB", "DAL"}) {
            const QString code = Fixed(QString::fromLatin1(team), 3);
            for (const char* p : {"TO", "QB", "RB", "WR", "ST", "DT"}) {
                all << Player(QString::fromLatin1(p) + code,
                              QString::fromLatin1(p) + QStringLiteral(" Team - ") + code, code,
                              QString::fromLatin1(p));
            }
            all << Player((QStringLiteral("K") + code + u' ').left(5),
                          QStringLiteral("Kicker Team - ") + code, code, QStringLiteral("K "));
        }
        QByteArray out = EncodePlayerHeader(int(all.size()) + FirstPlayerRecord);
        for (qsizetype i = 0; i < all.size(); ++i) {
            all[i].RecordKey = RecordKeyText(int(i) + FirstPlayerRecord);
            out += EncodePlayerRecord(all[i]);
        }
        return out;
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzSession fuzz;
    Session& session = fuzz.session();
    session.Settings.SeasonYear = QStringLiteral("2022");
    session.Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
    const QList<QByteArray> parts = fuzz::SplitParts(QByteArrayView(data, qsizetype(size)), 4);
    const char* const names[] = {"22WK05CO.TXT", "22WK05CT.TXT", "22WK05CD.TXT", "22WK05CS.TXT"};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!fuzz::WriteInput(fuzz.PathOf(QString::fromLatin1(names[i])), parts[i])) {
            return 0;
        }
    }
    if (!fuzz::WriteInput(fuzz.PathOf(QString::fromLatin1(PlayerFileName)), StartingPlayerFile())) {
        return 0;
    }
    PlayerFile players(session);
    if (!players.OpenNFLFile()) {
        return 0;
    }
    const std::optional<StatsFileSet> files =
        StatsFilesFor(fuzz.PathOf(QString::fromLatin1(names[0])));
    FUZZ_CHECK(files && files->Week == 5);
    Progress progress;
    const StatsImportResult result =
        ImportStats(session, players, nullptr, *files,
                    {.ClearWeek = (size % 2) == 1, .IncludeDefensivePlayers = true}, progress);
    FUZZ_CHECK(result.Added == int(result.AddedPlayers.size()));
    players.Close();
    FUZZ_CHECK(players.OpenNFLFile());
    // An identifier of digits alone is a stats number; any other is kept as
    // text, as a team unit's is, and looked up as written.
    for (const PlayerIndexEntry& e : players.PlayerIndex()) {
        FUZZ_CHECK(e.PlayerId.size() == 5);
        if (std::all_of(e.PlayerId.begin(), e.PlayerId.end(),
                        [](QChar c) { return c.isDigit(); })) {
            FUZZ_CHECK(e.PlayerId.toInt() >= 1); // "00000" names nobody
        }
    }
    return 0;
}
