/*
 * Tests the roster and lineup rules. They cover counting a lineup into starters and reserves, the
 * two check orders and the first reason each gives, and the league-wide lineup check with playoff
 * skipping. Further tests cover refusals for players held elsewhere, roster space and the salary
 * cap question, slot edits, reserve numbering, lineup commands, save rules, week helpers and the
 * add-player filter. Lineups are written as short "POS:status" text, and rosters are built from
 * keys padded to four digits. Dialog outcomes are scripted through ScriptedPrompter, whose failure
 * list most tests check at the end.
 */
#include "league/team_rosters.h"
#include "nfl/player_file.h"
#include "program/session.h"
#include "season/rosters_lineups.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using test::ScriptedPrompter;

// Each minimum equals its maximum, and the eight starters are the sum of those minimums,
// 1+2+2+1+1+1.
LeagueOptions Limits() {
    LeagueOptions o;
    o.NumberOfTeams = 4;
    o.RegularWeeks = 14;
    o.LineupMin = {1, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0};
    o.LineupMax = {1, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0};
    o.Reserves = 3;
    o.StarterTotal = 8;
    return o;
}

// "QB:S RB:S ..." into lineup entries.
QList<LineupEntry> Entries(const QString& text) {
    QList<LineupEntry> entries;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        // "K" is padded to the two-character "K "; an item with no colon, or nothing after it,
        // gets an empty status.
        entries.append({parts[0] == u"K" ? QStringLiteral("K ") : parts[0], parts.value(1)});
    }
    return entries;
}

// Eight starters, each position at its exact count, plus reserves 1, 2 and R.
const char* kLegal = "QB:S RB:S RB:S WR:S WR:S TE:S K:S DT:S RB:1 WR:2 QB:R";

TEST(LineupCheck, BothOrdersOnATableOfLineups) {
    struct Case {
        const char* name;
        const char* lineup;
        bool legal;
        bool positionsOver; // toolbar order
        bool totalsOver;    // Update Standings order
        // First reason each order gives; empty when the lineup is legal.
        const char* firstReason;
        const char* firstTotalsReason;
    };
    // With two quarterbacks each order reports a different reason, yet both flag the over-limit;
    // one reserve short is over nowhere, so OverLimit stays false; LB's maximum is 0, so a single
    // LB starter is over.
    const Case cases[] = {
        {"legal", kLegal, true, false, false, "", ""},
        // Injured and benched players count nowhere; any other letter is a
        // reserve.
        {"injured and odd letters",
         "QB:S RB:S RB:S WR:S WR:S TE:S K:S DT:S RB:X WR:R QB:9 TE:I LB:", true, false, false, "",
         ""},
        {"two quarterbacks, two reserves", "QB:S QB:S RB:S RB:S WR:S WR:S TE:S K:S DT:S RB:1 WR:2",
         false, true, true, "QB starters 2 (min 1, max 1)", "Reserves 2 (required 3)"},
        // Under at QB, over at WR: the walk goes on past QB and stops at WR.
        {"no quarterback, three receivers", "RB:S RB:S WR:S WR:S WR:S TE:S K:S DT:S RB:1 WR:2 QB:3",
         false, true, true, "QB starters 0 (min 1, max 1)", "QB starters 0 (min 1, max 1)"},
        {"one reserve short", "QB:S RB:S RB:S WR:S WR:S TE:S K:S DT:S RB:1 WR:2", false, false,
         false, "Reserves 2 (required 3)", "Reserves 2 (required 3)"},
        // A position under its minimum hides the totals from the toolbar
        // order; Update Standings sees the extra reserve first.
        {"short at RB with four reserves", "QB:S RB:S WR:S WR:S TE:S K:S DT:S RB:1 WR:2 QB:3 RB:4",
         false, false, true, "RB starters 1 (min 2, max 2)", "Reserves 4 (required 3)"},
        {"starter at an unused position",
         "QB:S RB:S RB:S WR:S WR:S TE:S K:S DT:S LB:S RB:1 WR:2 QB:3", false, true, true,
         "LB starters 1 (min 0, max 0)", "Starters 9 (required 8)"},
    };
    const LeagueOptions o = Limits();
    for (const Case& c : cases) {
        // false counts without flex, so a tight end stays a tight end.
        const LineupCounts counts = CountLineup(Entries(QString::fromLatin1(c.lineup)), false);
        // Both orders see the same counts and differ only in which problem comes first and how far
        // the walk reaches.
        const LineupVerdict p = CheckLineup(o, counts, LineupCheckOrder::PositionsFirst);
        const LineupVerdict t = CheckLineup(o, counts, LineupCheckOrder::TotalsFirst);
        EXPECT_EQ(p.Legal, c.legal) << c.name;
        EXPECT_EQ(t.Legal, c.legal) << c.name;
        EXPECT_EQ(p.OverLimit, c.positionsOver) << c.name;
        EXPECT_EQ(t.OverLimit, c.totalsOver) << c.name;
        EXPECT_EQ(p.Reasons.value(0), QString::fromLatin1(c.firstReason)) << c.name;
        EXPECT_EQ(t.Reasons.value(0), QString::fromLatin1(c.firstTotalsReason)) << c.name;
    }
}

TEST(LineupCheck, OverAtAPositionStopsTheWalkAndTheTotals) {
    const LeagueOptions o = Limits();
    // QB over: nothing after it is examined, not even the totals.
    const LineupVerdict v = CheckLineup(o, CountLineup(Entries("QB:S QB:S K:S K:S"), false),
                                        LineupCheckOrder::PositionsFirst);
    EXPECT_EQ(v.Reasons, QStringList{"QB starters 2 (min 1, max 1)"});
}

TEST(LineupCheck, FlexCountsTightEndsAsReceiversAndIgnoresTheTightEndLimits) {
    LeagueOptions o = Limits();
    // Four receiver places so three WRs plus the flexed TE fill them exactly.
    o.LineupMax[WrPosition] = 4;
    o.LineupMin[WrPosition] = 4;
    const QList<LineupEntry> lineup =
        Entries("QB:S RB:S RB:S WR:S WR:S WR:S TE:S K:S DT:S RB:1 WR:2 QB:3");
    // Nine starters: QB 1 + RB 2 + WR 4 + K 1 + DT 1, with the TE limits not counted under flex.
    o.StarterTotal = 9;
    o.FlexTeWr = -1;
    LineupCounts counts = CountLineup(lineup, true);
    EXPECT_EQ(counts.Starters[WrPosition], 4);
    EXPECT_EQ(counts.Starters[TePosition], 0);
    EXPECT_TRUE(CheckLineup(o, counts, LineupCheckOrder::PositionsFirst).Legal);

    // Without flex the tight end is his own position again.
    o.FlexTeWr = 0;
    o.LineupMax[WrPosition] = 2;
    o.LineupMin[WrPosition] = 2;
    counts = CountLineup(lineup, false);
    const LineupVerdict v = CheckLineup(o, counts, LineupCheckOrder::PositionsFirst);
    EXPECT_FALSE(v.Legal);
    EXPECT_TRUE(v.OverLimit);
    // Without flex three WR starters exceed the maximum of 2.
    EXPECT_EQ(v.Reasons.value(0), "WR starters 3 (min 2, max 2)");
}

TEST(Positions, UsingAndIndexes) {
    LeagueOptions o = Limits();
    // A position is in use when its maximum is above 0; index 11 lies past the positions and reads
    // unused.
    EXPECT_TRUE(bUsingPosition(o, 0));
    EXPECT_FALSE(bUsingPosition(o, 8));
    o.LineupMax[8] = 2;
    EXPECT_TRUE(bUsingPosition(o, 8));
    EXPECT_FALSE(bUsingPosition(o, 11));
    EXPECT_EQ(PositionIndex(u"K ", false), 4);
    EXPECT_EQ(PositionIndex(u"K", false), 4);
    // With flex a TE maps to the WR index.
    EXPECT_EQ(PositionIndex(u"TE", true), WrPosition);
    EXPECT_EQ(PositionIndex(u"DB", false), 10);
    EXPECT_EQ(PositionIndex(u"XX", false), -1);
}

QString RosterLine(const QString& key, const QString& position, const QString& lineup1,
                   const QString& lineup2 = QStringLiteral(" ")) {
    // Fields in order: the four-character key, a 20-character name, lineup 1, team, position, "0",
    // lineup 2, "0" and "  0".
    return key + QString(20, u'n') + lineup1 + QStringLiteral("DAL") + position +
           QStringLiteral("0") + lineup2 + QStringLiteral("0") + QStringLiteral("  0");
}

RosterLines TableOf(const QList<QList<LineupEntry>>& teams) {
    RosterLines table;
    for (const QList<LineupEntry>& entries : teams) {
        std::array<QString, RosterSlots> lines;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Keys run 0002, 0003 and on in entry order; lineup 2 is "S" in every filled slot, and
            // slots past the entries stay empty strings.
            lines[std::size_t(i)] =
                RosterLine(QStringLiteral("%1").arg(i + 2, 4, 10, QLatin1Char('0')),
                           entries[i].Position, entries[i].Status, QStringLiteral("S"));
        }
        table.Lines.push_back(lines);
    }
    return table;
}

TEST(CheckLegalLineup, NamesIllegalTeamsAndSkipsTeamsWithoutAPlayoffGame) {
    LeagueOptions o = Limits();
    // Two regular weeks make week 3 a playoff week.
    o.RegularWeeks = 2;
    const std::array<QString, MaxTeams> names{"Alpha ", "Bravo", "Charlie", "Delta"};
    const RosterLines table =
        TableOf({Entries(kLegal), Entries("QB:S QB:S"), Entries(kLegal), Entries("RB:S")});
    LeagueSchedule schedule;

    // A regular week checks everybody.
    LegalLineupResult r = CheckLegalLineup(o, schedule, names, table, 0, 1, 2);
    EXPECT_EQ(r.IllegalTeams, "Bravo, Delta");
    EXPECT_TRUE(r.OverLimit);
    EXPECT_EQ(r.Teams.size(), 4);

    // Week 3 is a playoff week: only teams 1 and 2 play.
    schedule.SetMatchup(1, 3, 1, 2);
    schedule.SetMatchup(1, 3, 2, 1);
    r = CheckLegalLineup(o, schedule, names, table, 0, 1, 3);
    EXPECT_EQ(r.IllegalTeams, "Bravo");
    EXPECT_EQ(r.Teams.size(), 2);
    EXPECT_EQ(r.Skipped, (QList<int>{3, 4}));
    // A team asked for by number is checked whatever the week.
    r = CheckLegalLineup(o, schedule, names, table, 4, 1, 3);
    EXPECT_EQ(r.IllegalTeams, "Delta");
    // Delta is only under its limits, so OverLimit stays false.
    EXPECT_FALSE(r.OverLimit);
    // Game 2 reads the second lineup column: everybody a starter there.
    r = CheckLegalLineup(o, schedule, names, table, 1, 2, 2);
    EXPECT_EQ(r.IllegalTeams, "Alpha");
    EXPECT_TRUE(r.OverLimit);
    // Team numbers outside the league check nothing.
    EXPECT_TRUE(CheckLegalLineup(o, schedule, names, table, 17, 1, 2).Teams.isEmpty());
}

WeekRoster RosterWith(const QList<int>& keys) {
    WeekRoster roster;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Keys fill the slots from the first as four-digit zero-padded text; later slots stay
        // default.
        roster[std::size_t(i)].RecordKey =
            QStringLiteral("%1").arg(keys[i], 4, 10, QLatin1Char('0'));
    }
    return roster;
}

TEST(AddRefusal, DuplicateOptionsAndConferencesInATenTeamLeague) {
    LeagueOptions o = Limits();
    o.NumberOfTeams = 10;
    std::array<QString, MaxTeams> names;
    for (int t = 1; t <= 10; ++t) {
        names[std::size_t(t - 1)] = QStringLiteral("T%1 ").arg(t);
    }
    std::vector<WeekRoster> rosters(10);
    // Team 3 holds players 7 and 42; every other team is empty.
    rosters[2] = RosterWith({7, 42}); // team 3

    struct Case {
        int option;
        int max;
        int team;
        const char* refusal; // empty: allowed
    };
    // Option 0 refuses a player held by any team, naming the holder or saying this team. Option 2
    // refuses only within a conference: team 5 shares team 3's, teams 6 and 7 do not. Option 1
    // counts holders against the maximum: one holder meets a maximum of 1 or 0, and a maximum of
    // 10, every team, never refuses.
    const Case cases[] = {
        {0, 0, 3, "This player is already on this team!"},
        {0, 0, 7, "This player is already on team T3!"},
        {2, 0, 7, ""}, // teams 3 and 7 are in different conferences
        {2, 0, 5, "This player is already on team T3!"},
        {2, 0, 6, ""},
        {1, 1, 8, "This player is already on the maximum number of teams allowed (1)"},
        {1, 2, 8, ""},
        {1, 10, 8, ""}, // a maximum of every team is no limit
        {1, 0, 8, "This player is already on the maximum number of teams allowed (0)"},
    };
    for (const Case& c : cases) {
        o.DuplicatePlayers = int16_t(c.option);
        o.DuplicateMax = int16_t(c.max);
        const std::optional<QString> r = AddRefusal(o, names, rosters, c.team, "0042");
        EXPECT_EQ(r.value_or(QString()), QString::fromLatin1(c.refusal))
            << c.option << "/" << c.max << "/" << c.team;
    }
    // Nobody holds player 43 yet: even a maximum of 0 lets the first team
    // have him.
    o.DuplicatePlayers = 1;
    o.DuplicateMax = 0;
    EXPECT_FALSE(AddRefusal(o, names, rosters, 8, "0043"));
    // Keys are compared as numbers.
    o.DuplicatePlayers = 0;
    EXPECT_TRUE(AddRefusal(o, names, rosters, 1, "42"));

    o.DuplicatePlayers = 1;
    o.DuplicateMax = 2;
    // With teams 3 and 7 holding him, two holders meet the maximum of 2.
    rosters[6] = RosterWith({42}); // team 7 too
    EXPECT_EQ(AddRefusal(o, names, rosters, 8, "0042").value_or(QString()),
              "This player is already on the maximum number of teams allowed (2)");
}

TEST(AddTick, FreeSlotsSalaryCapAndRefusals) {
    LeagueOptions o = Limits();
    std::array<QString, MaxTeams> names{"A", "B", "C", "D"};
    QList<int> keys;
    for (int k = 100; k < 128; ++k) {
        keys << k; // 28 players
    }
    std::vector<WeekRoster> rosters(4);
    // Team 1 holds 28 players and team 2 holds player 55.
    rosters[0] = RosterWith(keys);
    rosters[1] = RosterWith({55});

    ScriptedPrompter p;
    // With nothing ticked, the 29th slot is free.
    EXPECT_TRUE(AcceptTick(p, o, names, rosters, 1, {}, {"0050", 0}, 0));
    // The 30th slot is promised to the first tick: a second is refused.
    p.Expect(QString::fromLatin1(RosterFullMessage), Answer::Ok, "Fantasy Team Maintenance");
    EXPECT_TRUE(AcceptTick(p, o, names, rosters, 1, {{"0050", 0}}, {"0051", 0}, 0));
    // 28 rostered plus the two ticked fill the 30 slots, so a third tick gets the full-roster
    // message scripted above.
    EXPECT_FALSE(AcceptTick(p, o, names, rosters, 1, {{"0050", 0}, {"0051", 0}}, {"0052", 0}, 0));
    p.Expect("This player is already on team B!");
    // Player 55 is on team B, so the tick is refused with that message.
    EXPECT_FALSE(AcceptTick(p, o, names, rosters, 1, {}, {"0055", 0}, 0));

    // Cap $100.00, team at $90.00, one ticked at $2.00, the new one at $13.00.
    o.UseSalaryCap = -1;
    o.SalaryCapAmount = 10000;
    const QString question = "Adding this player will put the team over the cap limit by $5.00\n\n"
                             "Do you still want to add this player?";
    p.Expect(question, Answer::No, "Salary Cap Violation");
    // 9000 payroll + 200 ticked + 1300 new = 10500 cents, $5.00 over the 10000 cap; No refuses the
    // tick and Yes accepts it.
    EXPECT_FALSE(AcceptTick(p, o, names, rosters, 1, {{"0050", 200}}, {"0051", 1300}, 9000));
    p.Expect(question, Answer::Yes, "Salary Cap Violation");
    EXPECT_TRUE(AcceptTick(p, o, names, rosters, 1, {{"0050", 200}}, {"0051", 1300}, 9000));
    // 9000 + 200 + 800 = 10000 is exactly the cap, so no question is asked.
    EXPECT_TRUE(AcceptTick(p, o, names, rosters, 1, {{"0050", 200}}, {"0051", 800}, 9000));
    EXPECT_EQ(SalaryCapExcess(o, 1234567, 0), 1234567 - 10000);
    // Cents show as dollars with thousands separators: 123456789 becomes $1,234,567.89.
    EXPECT_EQ(SalaryCapQuestion(123456789).section(u'\n', 0, 0),
              "Adding this player will put the team over the cap limit by $1,234,567.89");
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join("\n").toStdString();
}

TEST(AddNewPlayer, FillsTheFirstEmptySlotAndNeverOverwrites) {
    LeagueOptions o = Limits();
    WeekRoster roster = RosterWith({5, 6, 7});
    // Slot 2 has no key but keeps old extra points and a lineup mark, which the add must clear.
    roster[1] = {};
    roster[1].ExtraPoints = 4;
    roster[1].Lineup1 = "S";
    // The new player goes to the first empty slot with zero extras, no lineup and rollover "0".
    ASSERT_TRUE(AddNewPlayer(o, roster, 9));
    EXPECT_EQ(roster[1].RecordKey, "0009");
    EXPECT_EQ(roster[1].ExtraPoints, 0);
    EXPECT_EQ(roster[1].Lineup1, "");
    EXPECT_EQ(roster[1].Rollover1, "0");
    o.RolloverNewPlayers = -1;
    // With RolloverNewPlayers on, both rollovers become "1"; slot 4 is the next empty one.
    ASSERT_TRUE(AddNewPlayer(o, roster, 10));
    EXPECT_EQ(roster[3].RecordKey, "0010");
    EXPECT_EQ(roster[3].Rollover1, "1");
    EXPECT_EQ(roster[3].Rollover2, "1");

    // A "0000" slot is empty too; a full roster refuses and keeps slot 30.
    QList<int> keys;
    for (int k = 1; k <= 30; ++k) {
        keys << 100 + k;
    }
    WeekRoster full = RosterWith(keys);
    full[29].RecordKey = "0000";
    // A "0000" key counts as empty, so player 77 goes into slot 30.
    ASSERT_TRUE(AddNewPlayer(o, full, 77));
    EXPECT_EQ(full[29].RecordKey, "0077");
    const WeekRoster before = full;
    EXPECT_FALSE(AddNewPlayer(o, full, 78));
    // A full roster refuses and leaves every slot as it was.
    EXPECT_EQ(full, before);
    EXPECT_EQ(FilledSlots(full), 30);
}

TEST(RemovePlayer, AsksWithNoPreselectedAndEmptiesTheSlot) {
    ScriptedPrompter p;
    WeekRoster roster = RosterWith({5, 6});
    roster[0].Lineup1 = "S";
    roster[0].ExtraPoints = 3;
    roster[1].Lineup1 = "2";
    p.Expect("Are you sure you wish to remove Brum,Javen?", Answer::No);
    // Slots are numbered from 1 and the question drops the name's trailing spaces; answering No
    // leaves the slot.
    EXPECT_FALSE(RemovePlayer(p, roster, 1, "Brum,Javen  "));
    EXPECT_EQ(roster[0].RecordKey, "0005");
    p.Expect("Are you sure you wish to remove Brum,Javen?", Answer::Yes);
    EXPECT_TRUE(RemovePlayer(p, roster, 1, "Brum,Javen"));
    // Yes empties slot 1, clearing its extra points and lineup mark as well.
    EXPECT_TRUE(roster[0].IsEmpty());
    EXPECT_EQ(roster[0].ExtraPoints, 0);
    EXPECT_EQ(roster[0].Lineup1, "");
    EXPECT_EQ(roster[1].Lineup1, "1") << "the reserves close up";
    ASSERT_EQ(p.Messages().size(), 2);
    // The removal question defaults to No.
    EXPECT_EQ(p.Messages()[0].DefaultButton, Answer::No);
    EXPECT_TRUE(p.Failures().isEmpty());
}

QString Statuses(const WeekRoster& roster, int game, int slots) {
    // One character per slot: its lineup mark for that game, or '.' when it has none.
    QString s;
    for (int i = 0; i < slots; ++i) {
        const QString& v = LineupOf(roster[std::size_t(i)], game);
        s += v.isEmpty() ? QStringLiteral(".") : v;
    }
    return s;
}

TEST(LineupTicks, ReservesAreNumberedInOrderAndLimitedToNine) {
    ScriptedPrompter p;
    QList<int> keys;
    for (int k = 1; k <= 12; ++k) {
        keys << k;
    }
    WeekRoster roster = RosterWith(keys);
    // Ticking slots 12 down to 4 numbers them 1 to 9 in the order ticked.
    for (int slot = 12; slot >= 4; --slot) {
        ASSERT_TRUE(SetLineupTick(p, roster, 1, slot, LineupTick::Reserve));
    }
    EXPECT_EQ(Statuses(roster, 1, 12), "...987654321");
    p.Expect("The maximimum of 9 reserves have already been defined.", Answer::Ok, "Reserves");
    // A tenth reserve is refused and slot 1 stays unmarked.
    EXPECT_FALSE(SetLineupTick(p, roster, 1, 1, LineupTick::Reserve));
    EXPECT_EQ(Statuses(roster, 1, 3), "...");
    // The lineup tab's drop onto the reserves obeys the same limit.
    p.Expect("The maximimum of 9 reserves have already been defined.", Answer::Ok, "Reserves");
    EXPECT_FALSE(DropOnReserves(p, roster, 1, 2, 1));

    // Starting reserve 1 closes the order up; injured is neither.
    ASSERT_TRUE(SetLineupTick(p, roster, 1, 12, LineupTick::Start));
    ASSERT_TRUE(SetLineupTick(p, roster, 1, 4, LineupTick::Injured));
    EXPECT_EQ(Statuses(roster, 1, 12), "...I7654321S");
    // The digit key moves a reserve; a place beyond the reserves is ignored.
    MoveReserve(roster, 1, 5, 1);
    EXPECT_EQ(Statuses(roster, 1, 12), "...I1765432S");
    // Place 8 is past the seven reserves, so nothing moves.
    MoveReserve(roster, 1, 5, 8);
    EXPECT_EQ(Statuses(roster, 1, 12), "...I1765432S");
    // Dropped at place 2 of the reserves.
    ASSERT_TRUE(DropOnReserves(p, roster, 1, 1, 2));
    EXPECT_EQ(Statuses(roster, 1, 12), "2..I1876543S");
    // Game 2 is separate.
    EXPECT_EQ(Statuses(roster, 2, 3), "...");
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join("\n").toStdString();
}

TEST(LineupTicks, UnnumberedReservesSortLast) {
    WeekRoster roster = RosterWith({1, 2, 3, 4});
    roster[0].Lineup1 = "R";
    roster[1].Lineup1 = "X";
    roster[2].Lineup1 = "2";
    roster[3].Lineup1 = "1";
    // Numbered reserves come first by number, then the unnumbered R and X in slot order.
    EXPECT_EQ(ReserveOrder(roster, 1), (QList<int>{4, 3, 1, 2}));
    RenumberReserves(roster, 1);
    // Renumbering writes that order back as 1 to 4.
    EXPECT_EQ(Statuses(roster, 1, 4), "3421");
}

TEST(ReserveOrder, OfferedForSuddenDeathAndEmptyOrdersSayso) {
    LeagueOptions o;
    const std::pair<int, bool> tieBreakers[] = {
        {0, true}, {1, false}, {2, true}, {3, false}, {4, false}};
    for (const auto& [tieBreaker, offered] : tieBreakers) {
        o.TieBreaker = int16_t(tieBreaker);
        EXPECT_EQ(ReserveOrderOffered(o), offered) << tieBreaker;
    }
    ScriptedPrompter p;
    WeekRoster roster = RosterWith({1, 2});
    roster[0].Lineup1 = "S";
    roster[1].Lineup2 = "1";
    p.Expect("There are no reserves defined yet!", Answer::Ok, "Reserve Order");
    // Game 1 has a starter but no reserve, so the message shows and the list is empty; game 2's
    // reserve is slot 2.
    EXPECT_TRUE(OpenReserveOrder(p, roster, 1).isEmpty());
    EXPECT_EQ(OpenReserveOrder(p, roster, 2), QList<int>{2});
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join("\n").toStdString();
}

TEST(LineupCommands, ClearKeepsInjuredAndCopyMovesAllStatuses) {
    ScriptedPrompter p;
    WeekRoster roster = RosterWith({1, 2, 3, 4});
    roster[0].Lineup1 = "S";
    roster[1].Lineup1 = "1";
    roster[2].Lineup1 = "I";
    roster[3].Lineup2 = "S";
    p.Expect("This will clear all starter/reserve status's. Continue?", Answer::No, "Clear Lineup");
    EXPECT_FALSE(ClearLineupCommand(p, roster, 1));
    EXPECT_EQ(Statuses(roster, 1, 4), "S1I.");
    p.Expect("Copy current lineup to game 2's lineup?", Answer::Yes, "Copy Lineup");
    p.Expect("Lineup successfully copied.", Answer::Ok, "Copy Lineup");
    // The copy takes every mark, injured included, into game 2.
    EXPECT_TRUE(CopyLineupCommand(p, roster, 1));
    EXPECT_EQ(Statuses(roster, 2, 4), "S1I.");
    p.Expect("This will clear all starter/reserve status's. Continue?", Answer::Yes,
             "Clear Lineup");
    EXPECT_TRUE(ClearLineupCommand(p, roster, 1));
    // Clearing keeps the injured mark and leaves game 2 alone.
    EXPECT_EQ(Statuses(roster, 1, 4), "..I.");
    EXPECT_EQ(Statuses(roster, 2, 4), "S1I.");
    p.Expect("Copy current lineup to game 1's lineup?", Answer::No, "Copy Lineup");
    EXPECT_FALSE(CopyLineupCommand(p, roster, 2));
    EXPECT_TRUE(p.Failures().isEmpty()) << p.Failures().join("\n").toStdString();
}

TEST(SaveRules, SameLineupWritesGameOneIntoGameTwo) {
    LeagueOptions o = Limits();
    TeamRecord team;
    team.Rosters[4] = RosterWith({1, 2});
    team.Rosters[4][0].Lineup1 = "S";
    team.Rosters[4][1].Lineup2 = "S";
    TeamRecord kept = team;
    ApplySaveRules(o, 5, kept);
    EXPECT_EQ(kept, team);
    o.SameLineup = -1;
    // Week 5 is Rosters[4]; SameLineup copies game 1's column over game 2's, so slot 2's game-2
    // starter is gone.
    ApplySaveRules(o, 5, team);
    EXPECT_EQ(Statuses(team.Rosters[4], 2, 2), "S.");
}

TEST(Weeks, TheLastLeagueWeekFollowsTheStartingWeek) {
    LeagueOptions o;
    o.StartWeekOffset = 3;
    o.CurrentWeek = 99;
    // With StartWeekOffset 3 the season ends at league week 18, and a current week of 99 clamps
    // both the edited and the last played week to it.
    EXPECT_EQ(LastLeagueWeek(o), 18);
    EXPECT_EQ(EditedWeek(o), 18);
    EXPECT_EQ(LastPlayedWeek(o), 18);
    o.CurrentWeek = 6;
    // In season the edited week is the current week and the last played week the one before.
    EXPECT_EQ(EditedWeek(o), 6);
    EXPECT_EQ(LastPlayedWeek(o), 5);
}

PlayerIndexEntry Entry(const QString& id, const QString& position) {
    // Key, name and team are the same for every entry; only ID and position vary.
    return {"0002", id, "Name", "DAL", position, 2};
}

TEST(AddFilter, TeamUnitsFollowTheLeagueOptions) {
    LeagueOptions o = Limits();
    // With the unit options off, individual players are offered and the units, told apart by their
    // IDs, are not.
    o.TeamRB = "N";
    o.TeamWR = "N";
    const PlayerIndexEntry players[] = {Entry("00011", "QB"), Entry("00012", "K "),
                                        Entry("00013", "RB"), Entry("00014", "WR"),
                                        Entry("00015", "TE")};
    const PlayerIndexEntry units[] = {Entry("QBDAL", "QB"), Entry("KDAL ", "K "),
                                      Entry("RBDAL", "RB"), Entry("WRDAL", "WR")};
    for (const auto& p : players) {
        EXPECT_TRUE(ListedForAdding(o, p)) << p.PlayerId.toStdString();
    }
    for (const auto& u : units) {
        EXPECT_FALSE(ListedForAdding(o, u)) << u.PlayerId.toStdString();
    }
    // With the unit options on, the individual QB, K, RB, WR and TE are hidden and the units
    // offered.
    o.TeamQB = -1;
    o.TeamKicker = -1;
    o.TeamRB = "Y";
    o.TeamWR = "Y";
    for (const auto& p : players) {
        EXPECT_FALSE(ListedForAdding(o, p)) << p.PlayerId.toStdString();
    }
    for (const auto& u : units) {
        EXPECT_TRUE(ListedForAdding(o, u)) << u.PlayerId.toStdString();
    }
    // Units of other kinds and defensive players are always offered.
    EXPECT_TRUE(ListedForAdding(o, Entry("DTDAL", "DT")));
    EXPECT_TRUE(ListedForAdding(o, Entry("00099", "LB")));
    EXPECT_TRUE(ListedForAdding(o, Entry("     ", "DB")));

    std::vector<PlayerIndexEntry> index{Entry("00011", "QB"), Entry("DTDAL", "DT"),
                                        Entry("00020", "LB")};
    index[0].PlayerName = "Zed,Al";
    index[1].PlayerName = "Defense - DAL";
    index[2].PlayerName = "adams,Bo";
    // Filtered, then sorted by name without case: the QB is dropped and "adams,Bo" precedes
    // "Defense - DAL".
    const std::vector<PlayerIndexEntry> listed = PlayersForAdding(o, index);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].PlayerName, "adams,Bo");
    EXPECT_EQ(listed[1].PlayerName, "Defense - DAL");
}

} // namespace
} // namespace kvl
