/*
 * Sets up a shared manual-entry environment. SetUp writes a player file of fixed-width records
 * built from the table below, opens it, creates a new league and sets it to four teams in week 3.
 * Tests then fill roster slots with Roster, adjust options with Options and read players back with
 * Player, so SetUp must succeed first. All three members use the session held by ts, which is
 * declared first so it is built before players and league take its session.
 */
#pragma once

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "support/test_session.h"

#include <QFile>

#include <functional>
#include <vector>

namespace kvl::test {

// One player of the small player file the manual entry tests share.
struct ManualFixturePlayer {
    // Record key, written through RecordKeyText; SetUp passes the four text fields through Fixed
    // at widths 5, 20, 3 and 2.
    int Key;
    const char* Id;
    const char* Name;
    const char* Team;
    const char* Position;
};

// Keys 3-14; record 2 keeps opening from adding the team units.
inline const std::vector<ManualFixturePlayer>& ManualFixturePlayers() {
    // Built once on the first call and shared by every later call; the file gets its records in
    // this order.
    static const std::vector<ManualFixturePlayer> players = {
        {2, "WRARI", "WR Team - ARI", "ARI", "WR"},
        {3, "00100", "Allen,Josh", "BUF", "QB"},
        {4, "00200", "Cook,Dalvin", "MIN", "RB"},
        {5, "00300", "Jefferson,Justin", "MIN", "WR"},
        {6, "QBMIN", "QB Team - MIN", "MIN", "QB"},
        {7, "00400", "Cousins,Kirk", "MIN", "QB"},
        {8, "STMIN", "Special Teams - MIN", "MIN", "ST"},
        {9, "00500", "Hockenson,T.J.", "MIN", "TE"},
        {10, "00600", "Joseph,Greg", "MIN", "K "},
        {11, "DTMIN", "Defense - MIN", "MIN", "DT"},
        {12, "00700", "Kendricks,Eric", "MIN", "LB"},
        {13, "WRMIN", "WR Team - MIN", "MIN", "WR"},
        {14, "00800", "Addison,Jordan", "MIN", "WR"},
    };
    return players;
}

// A league of four teams in week 3 and the player file above.
class ManualEntryFixture {
public:
    // Serves as the league's current week and, minus one, as the zero-based roster week that
    // Roster and the tests edit.
    static constexpr int Week = 3;

    bool SetUp() {
        QByteArray bytes = EncodePlayerHeader(15);
        for (const ManualFixturePlayer& p : ManualFixturePlayers()) {
            PlayerRecord r;
            r.RecordKey = RecordKeyText(p.Key);
            r.PlayerId = Fixed(QString::fromLatin1(p.Id), 5);
            r.PlayerName = Fixed(QString::fromLatin1(p.Name), 20);
            r.NflTeam = Fixed(QString::fromLatin1(p.Team), 3);
            r.Position = Fixed(QString::fromLatin1(p.Position), 2);
            bytes += EncodePlayerRecord(r);
        }
        QFile file(ts.PathOf(QString::fromLatin1(PlayerFileName)));
        // A short write counts as failure, so no test runs against a partly written player file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return false;
        }
        file.close();
        ts.session().Settings.ByeWeek = ByeWeekSettingText(ByeWeeks{});
        // The && chain stops at the first failing step, so options are updated only once the file
        // is open and the league exists.
        return players.OpenNFLFile() && NewLeague(league).has_value() &&
               league.UpdateOptionsRecord([](LeagueOptions& o) {
                   o.LeagueName = QStringLiteral("Vikings Fans");
                   o.NumberOfTeams = 4;
                   o.CurrentWeek = Week;
               });
    }

    // Puts `key` into team `team`'s slot `slot` of the current week.
    bool Roster(int team, int slot, int key, const QString& lineup1, int16_t extra = 0,
                const QString& lineup2 = QStringLiteral(" ")) {
        TeamRecord record;
        if (!league.GetRecord(team, record)) {
            return false;
        }
        // Slots are numbered from 1 and slot - 1 is used directly as an index, so slot must be at
        // least 1.
        RosterSlot& s = record.Rosters[Week - 1][std::size_t(slot - 1)];
        // Each call replaces the whole slot: key, both lineups, both rollovers and the extra
        // points.
        s.RecordKey = RecordKeyText(key);
        s.Lineup1 = lineup1;
        s.Lineup2 = lineup2;
        s.Rollover1 = QStringLiteral("0");
        s.Rollover2 = QStringLiteral("0");
        s.ExtraPoints = extra;
        return league.PutRecord(team, record);
    }

    bool Options(const std::function<void(LeagueOptions&)>& change) {
        return league.UpdateOptionsRecord(change);
    }

    // A key with no record yields a default PlayerRecord instead of failing.
    PlayerRecord Player(int key) { return players.ReadPlayerByKey(key).value_or(PlayerRecord{}); }

    TestSession ts;
    PlayerFile players{ts.session()};
    League league{ts.session()};
};

} // namespace kvl::test
