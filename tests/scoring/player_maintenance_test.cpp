/*
 * Tests player maintenance without its screens: the id box, salary parsing and display, saving new
 * and changed players, the WR units' week totals, the delete rules and the first week shown. The
 * fixture writes a small player file that always ends in the DAL and NYG WR units, then opens it.
 * Each save can then be checked by reading records back by id or by key. Refusals are checked by
 * their text, title, icon or focus field.
 */
#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "scoring/player_maintenance.h"
#include "support/league_fixture.h"
#include "support/test_session.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kvl::test {
namespace {

// Pads each field to a fixed width (5, 20, 3 and 2) so lookups by id compare like for like, and
// clears every week.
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

class PlayerMaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ts.session().Settings.ByeWeek = QString::fromLatin1(DefaultByeWeekSetting);
    }

    // Records 2, 3, ... hold `list` and then the WR units of DAL and NYG.
    void WritePlayers(QList<PlayerRecord> list) {
        list << Player("WRDAL", "WR Team - DAL", "DAL", "WR")
             << Player("WRNYG", "WR Team - NYG", "NYG", "WR");
        QByteArray bytes = EncodePlayerHeader(int(list.size()) + 2);
        for (int i = 0; i < list.size(); ++i) {
            list[i].RecordKey = RecordKeyText(i + 2);
            bytes += EncodePlayerRecord(list[i]);
        }
        QFile file(ts.PathOf(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The file is opened again after each write, so the index holds the records just written.
        ASSERT_TRUE(players.OpenNFLFile());
    }

    // Reports an unknown id but keeps the test running with a default record.
    PlayerRecord ById(const QString& id) {
        const int entry = players.FindEntry(ColumnPlayerId, id);
        EXPECT_GE(entry, 0) << id.toStdString();
        return entry < 0
                   ? PlayerRecord{}
                   : players.ReadRecordAt(players.PlayerIndex()[std::size_t(entry)].RecordNumber)
                         .value_or(PlayerRecord{});
    }
    PlayerRecord ByKey(int key) { return players.ReadRecordAt(key).value_or(PlayerRecord{}); }

    TestSession ts;
    PlayerFile players{ts.session()};
};

// The first record is number 2, so "123" typed with own key 2 keeps its own id, while with key 3
// it pads to "00123" and is refused as taken. Zero or text that is not a number leaves the id
// empty, even if an id was shown on entry. "99999.4" is cut to "99999", while negatives and
// anything past five digits give the range message.
TEST_F(PlayerMaintenanceTest, IdBoxPadsAndKeepsIdsUnique) {
    WritePlayers({Player("00123", "Smith,Al", "DAL", "WR"), Player("", "Jones,Bo", "DAL", "RB"),
                  Player("", "Brown,Cy", "NYG", "RB")});
    const QString taken = QString::fromLatin1(IdTakenMessage);
    const struct {
        const char16_t* typed;
        const char* onEntry;
        int ownKey;
        const char* id;
        QString refusal;
    } cases[] = {
        {u"777", "", 3, "00777", {}},
        {u"123", "", 3, "00123", taken},   // Smith's id
        {u"123", "00123", 2, "00123", {}}, // Smith retyping his own
        {u"00123", "", 2, "00123", {}},    // his own, as another box held it
        {u"0", "00123", 3, "", {}},        // empty: Brown also has none
        {u"abc", "00555", 3, "", {}},
        {u"-5", "", 3, "", QString::fromLatin1(IdRangeMessage)},
        {u"100000", "", 3, "", QString::fromLatin1(IdRangeMessage)},
        {u"1e300", "", 3, "", QString::fromLatin1(IdRangeMessage)},
        {u"99999.4", "", 3, "99999", {}},
    };
    for (const auto& c : cases) {
        const std::string label = QString::fromUtf16(c.typed).toStdString();
        const IdEntry entry = EnterPlayerId(players, c.typed, QString::fromLatin1(c.onEntry),
                                            RecordKeyText(c.ownKey));
        // A refusal and an id exclude each other, so the id is checked only when nothing was
        // refused.
        EXPECT_EQ(entry.Refused.has_value(), !c.refusal.isEmpty()) << label;
        if (entry.Refused) {
            EXPECT_EQ(entry.Refused->Text, c.refusal) << label;
            EXPECT_EQ(entry.Refused->Title, QString::fromLatin1(PlayerIdTitle)) << label;
        } else {
            EXPECT_EQ(entry.Id, QString::fromLatin1(c.id)) << label;
        }
    }
}

// ParseSalary returns hundredths: "1.005" rounds to 101, empty text gives 0 and surrounding spaces
// are ignored. "21,474,836.47" is the largest value, INT32_MAX in hundredths. One hundredth more,
// a trailing comma or a second point gives no value. The loop then shows each display text parses
// back to the value it came from.
TEST(PlayerSalary, ParsedExactlyAndReadBackFromItsOwnDisplay) {
    const struct {
        const char16_t* typed;
        std::optional<int32_t> hundredths;
    } cases[] = {
        {u"0.29", 29},
        {u"1,234.56", 123456},
        {u"", 0},
        {u" 12 ", 1200},
        {u"12.", 1200},
        {u".5", 50},
        {u"1.005", 101},
        {u"21,474,836.47", 2147483647},
        {u"21474836.48", std::nullopt},
        {u"99999999999", std::nullopt},
        {u"abc", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"12,", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSalary(c.typed), c.hundredths) << QString::fromUtf16(c.typed).toStdString();
    }
    for (const int32_t value : {0, 29, 57, 123456, 100000000, 2147483647}) {
        const QString shown = SalaryText(value);
        EXPECT_EQ(ParseSalary(shown), value) << shown.toStdString();
    }
    EXPECT_EQ(SalaryText(123456), QStringLiteral("1,234.56"));
}

// A new player keeps what was typed: the salary 1234 from NewPlayerRecord and his week-3 Stat8 of
// 45. He gets none of the existing same-named record's Stat3 of 300. Saving also marks the session
// changed and adds the 45 to the DAL WR unit.
TEST_F(PlayerMaintenanceTest, ANewPlayerKeepsHisFiguresAndDuplicatesAreRefused) {
    PlayerRecord known = Player("00100", "Smith,Al", "DAL", "QB");
    known.Week(3).Stat(3) = 300;
    known.Salary = 99900;
    WritePlayers({known});

    PlayerRecord typed = NewPlayerRecord(1234, false);
    typed.PlayerName = QStringLiteral("Smith,Al");
    typed.PlayerId = QStringLiteral("00777");
    typed.NflTeam = QStringLiteral("DAL");
    typed.Position = QStringLiteral("WR");
    typed.Week(3).Stat(8) = 45;
    const SaveResult first = SavePlayer(ts.session(), players, typed, std::nullopt);
    ASSERT_TRUE(first.Saved);
    EXPECT_TRUE(ts.session().DataChanged);
    const PlayerRecord saved = ByKey(first.RecordKey.toInt());
    EXPECT_EQ(saved.Salary, 1234);
    EXPECT_EQ(saved.Week(3).Stat(8), 45);
    EXPECT_EQ(saved.Week(3).Stat(3), 0);
    // The WR unit took the new player's yards.
    EXPECT_EQ(ById("WRDAL").Week(3).Stat(8), 45);

    // The same name and team is refused with an error icon. After a change of team and id the
    // record counts as a different player, and the index grows by one entry.
    const SaveResult again = SavePlayer(ts.session(), players, typed, std::nullopt);
    EXPECT_FALSE(again.Saved);
    ASSERT_TRUE(again.Refused);
    EXPECT_EQ(again.Refused->Text, QString::fromLatin1(DuplicatePlayerMessage));
    EXPECT_EQ(again.Refused->Icon, MessageIcon::Error);

    typed.NflTeam = QStringLiteral("NYG");
    typed.PlayerId = QStringLiteral("00778");
    const std::size_t entries = players.PlayerIndex().size();
    EXPECT_TRUE(SavePlayer(ts.session(), players, typed, std::nullopt).Saved);
    EXPECT_EQ(players.PlayerIndex().size(), entries + 1);

    // A blank name is refused and sends focus to txtName.
    typed.PlayerName = QStringLiteral("  ");
    const SaveResult nameless = SavePlayer(ts.session(), players, typed, std::nullopt);
    ASSERT_TRUE(nameless.Refused);
    EXPECT_EQ(nameless.Refused->Text, QString::fromLatin1(NameRequiredMessage));
    EXPECT_EQ(nameless.Focus, QStringLiteral("txtName"));
}

// The DT unit's weeks carry NoGamePlayed in Stat3. A record made after it with NewPlayerRecord(0,
// true) still saves with Stat3 at 0 in every week and InjuredReserve at -1.
TEST_F(PlayerMaintenanceTest, AddAfterATeamDefenceClearsTheWeeksAsAPlayers) {
    WritePlayers({Player("DTDAL", "DT Team - DAL", "DAL", "DT")});
    // The shown unit's weeks carry 999 for a game not played.
    ASSERT_EQ(ById("DTDAL").Week(1).Stat(3), NoGamePlayed);
    PlayerRecord added = NewPlayerRecord(0, true);
    added.PlayerName = QStringLiteral("Doe,Jo");
    added.Position = QStringLiteral("LB");
    const SaveResult result = SavePlayer(ts.session(), players, added, std::nullopt);
    ASSERT_TRUE(result.Saved);
    const PlayerRecord saved = ByKey(result.RecordKey.toInt());
    EXPECT_EQ(saved.InjuredReserve, -1);
    for (int w = 1; w <= PlayerWeeks; ++w) {
        EXPECT_EQ(saved.Week(w).Stat(3), 0) << w;
    }
}

// Each save rebuilds the unit totals for all weeks. A week-3 edit leaves week 12's 6 in place, and
// a team change moves both weeks' figures from WRDAL to WRNYG.
TEST_F(PlayerMaintenanceTest, ATeamChangeReTotalsBothUnitsInEveryWeek) {
    PlayerRecord wr = Player("00200", "Hill,Ty", "DAL", "WR");
    wr.Week(3).Stat(8) = 80;
    wr.Week(12).Stat(7) = 6;
    WritePlayers({wr, Player("00201", "Lamb,Ce", "DAL", "WR")});
    const PlayerRecord before = ByKey(2);

    // A week-3 edit re-totals the unit in every week, not only in week 3.
    PlayerRecord edited = before;
    edited.Week(3).Stat(8) = 95;
    ASSERT_TRUE(SavePlayer(ts.session(), players, edited, before).Saved);
    EXPECT_EQ(ById("WRDAL").Week(3).Stat(8), 95);
    EXPECT_EQ(ById("WRDAL").Week(12).Stat(7), 6);

    PlayerRecord moved = ByKey(2);
    moved.NflTeam = QStringLiteral("NYG");
    ASSERT_TRUE(SavePlayer(ts.session(), players, moved, ByKey(2)).Saved);
    EXPECT_EQ(ById("WRDAL").Week(3).Stat(8), 0);
    EXPECT_EQ(ById("WRDAL").Week(12).Stat(7), 0);
    EXPECT_EQ(ById("WRNYG").Week(3).Stat(8), 95);
    EXPECT_EQ(ById("WRNYG").Week(12).Stat(7), 6);

    // A change of position out of the unit leaves it too.
    PlayerRecord lineman = ByKey(2);
    lineman.Position = QStringLiteral("DL");
    ASSERT_TRUE(SavePlayer(ts.session(), players, lineman, ByKey(2)).Saved);
    EXPECT_EQ(ById("WRNYG").Week(3).Stat(8), 0);
}

// When the saved record is the unit itself, its typed 120 stands instead of being re-totaled from
// the member's 80.
TEST_F(PlayerMaintenanceTest, SavingAUnitKeepsItsOwnEdits) {
    PlayerRecord wr = Player("00200", "Hill,Ty", "DAL", "WR");
    wr.Week(3).Stat(8) = 80;
    WritePlayers({wr});
    const PlayerRecord unit = ById("WRDAL");
    PlayerRecord edited = unit;
    edited.Week(3).Stat(8) = 120;
    edited.PlayerId = QStringLiteral("WRDAL");
    ASSERT_TRUE(SavePlayer(ts.session(), players, edited, unit).Saved);
    EXPECT_EQ(ById("WRDAL").Week(3).Stat(8), 120);
}

TEST_F(PlayerMaintenanceTest, DeleteRules) {
    WritePlayers({Player("00300", "Free,Al", "DAL", "RB"), Player("00301", "Held,Bo", "DAL", "RB"),
                  Player("DTDAL", "DT Team - DAL", "DAL", "DT"),
                  Player("KDAL ", "Kicker Team - DAL", "DAL", "K ")});
    const auto entryOf = [this](const char* id) {
        return players.PlayerIndex()[std::size_t(players.FindEntry(ColumnPlayerId, id))];
    };
    // Units by the first letter of the id, whatever the position.
    for (const char* id : {"DTDAL", "KDAL ", "WRDAL", "S1234", "T0001", "Q0001", "R0001"}) {
        // The entry is taken from an ordinary RB with only its id swapped, so each refusal comes
        // from the id alone.
        PlayerIndexEntry entry = entryOf("00300");
        entry.PlayerId = QString::fromLatin1(id);
        const auto refusal = CheckDelete(nullptr, entry);
        ASSERT_TRUE(refusal) << id;
        EXPECT_EQ(refusal->Text, QString::fromLatin1(TeamUnitDeleteMessage));
        EXPECT_EQ(refusal->Title, QString::fromLatin1(DeletePlayerTitle));
    }

    // NumberOfTeams is set to 4 after the league opens, and team 3's rosters are changed and
    // written back before the cases run.
    League league(ts.session());
    ASSERT_TRUE(OpenFreshLeague(ts, league));
    league.Options.NumberOfTeams = 4;
    TeamRecord team;
    ASSERT_TRUE(league.GetRecord(3, team));
    team.Rosters[1][7].RecordKey = entryOf("00301").RecordKey;  // week 2 only
    team.Rosters[20][8].RecordKey = entryOf("00300").RecordKey; // week 21 only
    ASSERT_TRUE(league.PutRecord(3, team));

    const struct {
        const char* id;
        int currentWeek;
        bool leagueOpen;
        bool refused;
    } cases[] = {
        {"00301", 10, true, true},   {"00301", 2, true, true},   {"00301", 1, true, false},
        {"00301", 10, false, false}, {"00300", 20, true, false}, {"00300", 99, true, true},
        {"00300", 21, true, true},
    };
    // The cases fit a check over weeks 1 through the current week, capped at 21. The week-2 roster
    // entry blocks at current weeks 2 and 10 but not at 1, and the week-21 entry blocks at 21 and
    // 99 but not at 20. With no league open nothing is checked.
    for (const auto& c : cases) {
        league.Options.CurrentWeek = int16_t(c.currentWeek);
        const auto refusal = CheckDelete(c.leagueOpen ? &league : nullptr, entryOf(c.id));
        EXPECT_EQ(refusal.has_value(), c.refused) << c.id << " week " << c.currentWeek;
        if (refusal) {
            EXPECT_EQ(refusal->Text, QString::fromLatin1(RosteredDeleteMessage));
        }
    }

    ts.session().DataChanged = false;
    const QString key = entryOf("00300").RecordKey;
    // The first delete returns false, marks the session changed and removes the id from the index;
    // deleting the same key again returns true.
    EXPECT_FALSE(DeletePlayerRecord(ts.session(), players, key));
    EXPECT_TRUE(ts.session().DataChanged);
    EXPECT_LT(players.FindEntry(ColumnPlayerId, QStringLiteral("00300")), 0);
    EXPECT_TRUE(DeletePlayerRecord(ts.session(), players, key)); // already gone
}

// With no league the view starts at week 1; otherwise it starts at CurrentWeek plus
// StartWeekOffset, held between 1 and 21. Thus 20 + 3 and 99 give 21, and 0 gives 1.
// RosterCheckLastWeek caps 99 at 21 the same way.
TEST(PlayerMaintenanceWeeks, TheScrollStartsOnTheNflWeekNeverPast21) {
    TestSession ts;
    League league(ts.session());
    EXPECT_EQ(MaintenanceStartWeek(&league), 1); // no league open
    ASSERT_TRUE(OpenFreshLeague(ts, league));
    const struct {
        int current;
        int offset;
        int week;
    } cases[] = {{5, 0, 5}, {5, 2, 7}, {20, 3, 21}, {99, 0, 21}, {0, 0, 1}};
    for (const auto& c : cases) {
        league.Options.CurrentWeek = int16_t(c.current);
        league.Options.StartWeekOffset = int16_t(c.offset);
        EXPECT_EQ(MaintenanceStartWeek(&league), c.week) << c.current;
    }
    EXPECT_EQ(RosterCheckLastWeek(99), 21);
}

} // namespace
} // namespace kvl::test
