/*
 * Tests the fixed-width binary codecs for team, league options, schedule and draft records. Each
 * encode is checked byte by byte at known offsets using the test helpers, then decoded back to an
 * equal value. Records are 7200 bytes with packed, unaligned fields, and their unused tails are
 * spaces. A week's parts of a team record can be decoded and written back alone, and must give the
 * same bytes as encoding the whole record. Index helpers and accessors drop indexes outside their
 * tables.
 */
#include "league/league_options.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"
#include "league_test_util.h"
#include "nfl/player_record.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvl::test {
namespace {

// An empty string means the layout table covers exactly the given size with no gaps or overlaps.
TEST(RecordLayouts, TablesCoverTheirRecordsWithoutGaps) {
    EXPECT_EQ(CheckRecordLayout(TeamRecordLayout(), 7200), QString());
    EXPECT_EQ(CheckRecordLayout(GameResultLayout(), 8), QString());
    EXPECT_EQ(CheckRecordLayout(RosterSlotLayout(), 10), QString());
    EXPECT_EQ(CheckRecordLayout(LeagueOptionsLayout(), 7200), QString());
    EXPECT_EQ(CheckRecordLayout(LeagueScheduleLayout(), 7200), QString());
    EXPECT_EQ(CheckRecordLayout(DraftRecordLayout(), 7200), QString());
}

TEST(TeamRecordCodec, FieldsSitAtTheirOffsets) {
    TeamRecord t = NewTeamRecord(3);
    t.OwnerName = QStringLiteral("Pat O'Neil");
    t.CityStateZip = QStringLiteral("Zürich");
    t.Fax = QStringLiteral("555-1212");
    t.Comment2 = QStringLiteral("c2");
    // A 60-character email is split: the first 50 characters sit at offset 250 and the rest at
    // 7040. Email() joins them again.
    t.SetEmail(QString(50, u'a') + QStringLiteral("more@x.org"));
    t.Games1[1] = {QStringLiteral("W"), QStringLiteral("1"), 101, -7, 130};
    t.Games2[20] = {QStringLiteral("T"), QStringLiteral("0"), 55, 55, 60};
    t.Rosters[2][4] = {QStringLiteral("0412"), QStringLiteral("S"), QStringLiteral("1"),
                       QStringLiteral("R"),    QStringLiteral("0"), -3};
    t.Rosters[20][29].RecordKey = QStringLiteral("9999");
    t.PowerRating1[20] = 321;
    t.PowerRating2[0] = -12;
    t.PrepayDeposit = 123450000;
    t.OwnerPassword = QStringLiteral("pw");
    t.EmailSelected = -1;

    const QByteArray b = EncodeTeamRecord(t);
    ASSERT_EQ(b.size(), 7200);
    EXPECT_EQ(Raw(b, 0, 30), Padded("Team # 3", 30));
    EXPECT_EQ(Raw(b, 30, 30), Padded("Pat O'Neil", 30));
    // "Zürich" takes 7 bytes: ü is a single byte 0xFC, followed by one pad space.
    EXPECT_EQ(Raw(b, 120, 7), QByteArray("Z\xFCrich "));
    EXPECT_EQ(Raw(b, 170, 20), Padded("555-1212", 20));
    EXPECT_EQ(Raw(b, 220, 30), Padded("c2", 30));
    EXPECT_EQ(Raw(b, 250, 50), QByteArray(50, 'a'));
    EXPECT_EQ(Raw(b, 7040, 50), Padded("more@x.org", 50));
    // Week 2, first game.
    EXPECT_EQ(Raw(b, 308, 2), QByteArray("W1"));
    EXPECT_EQ(I16(b, 310), 101);
    EXPECT_EQ(I16(b, 312), -7);
    EXPECT_EQ(I16(b, 314), 130);
    // A game nobody played: blank result, high points "0".
    EXPECT_EQ(Raw(b, 300, 2), QByteArray(" 0"));
    // Week 21, second game.
    EXPECT_EQ(Raw(b, 468 + 160, 2), QByteArray("T0"));
    EXPECT_EQ(I16(b, 468 + 162), 55);
    // Week 3, slot 5.
    EXPECT_EQ(Raw(b, 636 + 600 + 40, 8), QByteArray("0412S1R0"));
    EXPECT_EQ(I16(b, 636 + 600 + 48), -3);
    EXPECT_EQ(Raw(b, 636 + 6000 + 290, 4), QByteArray("9999"));
    // After 21 weeks of rosters end at 6936, two int16 power-rating tables of 42 bytes each
    // follow. Then come the int64 deposit at 7020, the password, EmailSelected, the email tail at
    // 7040 and 110 spaces up to 7200.
    EXPECT_EQ(I16(b, 6936 + 40), 321);
    EXPECT_EQ(I16(b, 6978), -12);
    EXPECT_EQ(I64(b, 7020), 123450000);
    EXPECT_EQ(Raw(b, 7028, 10), Padded("pw", 10));
    EXPECT_EQ(I16(b, 7038), -1);
    EXPECT_EQ(Raw(b, 7090, 110), Blanks(110));

    EXPECT_EQ(DecodeTeamRecord(b), t);
    EXPECT_EQ(DecodeTeamRecord(b).Email(), t.Email());
}

// Closing a week decodes and writes back only its parts of a record: the
// bytes must come out as encoding the whole changed record would make them.
TEST(TeamRecordCodec, AWeeksPartsWriteBackAsTheWholeRecordWould) {
    // Every week and slot gets different data, so a part decoded from the wrong place would not
    // compare equal.
    TeamRecord t = NewTeamRecord(5);
    t.OwnerName = QStringLiteral("Owner");
    t.PrepayDeposit = 250000;
    for (int w = 0; w < LeagueWeeks; ++w) {
        t.Games1[w] = {QStringLiteral("W"), QStringLiteral("1"), int16_t(w), int16_t(-w), 9};
        t.PowerRating2[w] = int16_t(w * 3);
        for (int s = 0; s < RosterSlots; ++s) {
            t.Rosters[w][s] = {RecordKeyText(100 * w + s + 2),
                               QStringLiteral("S"),
                               QStringLiteral("1"),
                               QStringLiteral("R"),
                               QStringLiteral("0"),
                               int16_t(w - s)};
        }
    }
    const QByteArray bytes = EncodeTeamRecord(t);
    for (const int week : {1, 2, 11, 20, 21}) {
        SCOPED_TRACE(week);
        // The part holds the team name, Games1, PowerRating2 and the rosters of the week before,
        // the week itself and the week after, clipped to weeks 1 to 21.
        TeamRecord part = DecodeTeamWeek(bytes, week);
        EXPECT_EQ(part.TeamName, t.TeamName);
        EXPECT_EQ(part.Games1, t.Games1);
        EXPECT_EQ(part.PowerRating2, t.PowerRating2);
        for (int w = std::max(1, week - 1); w <= std::min(LeagueWeeks, week + 1); ++w) {
            EXPECT_EQ(part.Rosters[std::size_t(w - 1)], t.Rosters[std::size_t(w - 1)]) << w;
        }

        TeamRecord whole = t;
        // Both copies get the same edits: the week's Games2 entry and PowerRating1, and slot 3 of
        // the next week's roster, which index week points to. The last week has no next week.
        for (TeamRecord* r : {&whole, &part}) {
            r->Games2[std::size_t(week - 1)] = {QStringLiteral("L"), QStringLiteral("0"), 7, 8, 9};
            r->PowerRating1[std::size_t(week - 1)] = 17;
            if (week < LeagueWeeks) {
                r->Rosters[std::size_t(week)][3].Lineup1 = QStringLiteral("B");
                r->Rosters[std::size_t(week)][3].ExtraPoints = 0;
            }
        }
        QByteArray written = bytes;
        // Writes only the week's parts into a copy of the old bytes. Any byte it skipped or wrote
        // wrongly would differ from the full encode.
        PutTeamWeek(written, part, week);
        EXPECT_EQ(written, EncodeTeamRecord(whole));
    }
}

TEST(TeamRecordCodec, EmptySlotsAreBlankOrZeroKeys) {
    RosterSlot slot;
    // Both a default-constructed slot and key "0000" count as empty, while "0007" does not.
    EXPECT_TRUE(slot.IsEmpty());
    slot.RecordKey = QStringLiteral("0000");
    EXPECT_TRUE(slot.IsEmpty());
    slot.RecordKey = QStringLiteral("0007");
    EXPECT_FALSE(slot.IsEmpty());
}

TEST(LeagueOptionsCodec, FieldsSitAtTheirOffsets) {
    LeagueOptions o =
        NewLeagueOptions(QStringLiteral("DATA001"), QStringLiteral("/p/DATA001/HTML"));
    o.DivisionName[3] = QStringLiteral("South Side");
    o.TeamDivision[15] = 4;
    o.NumberOfTeams = 12;
    o.DefaultTransactionAmount = 25000; // $2.50
    o.LineupMax[10] = 9;
    o.CurrentWeek = 7;
    o.AuctionMinBid = 10000;
    o.Scoring.SetTdDistance(1, 9, 4, 11, 77);
    o.Scoring.TwoPointTable[23] = 5;
    o.Scoring.CustomBonusTable[799] = 8;
    o.Scoring.DefensiveStatPoints[34] = 4;
    o.DuplicateMax = 3;
    o.CurrentWeekStats = -1;
    o.ReportOptions = QString(49, u'a') + QStringLiteral("bc") + QString(149, u'd');
    o.UpdatedWeeks = QStringLiteral("YY") + QString(19, u' ');
    o.Scoring.TeamWinPoints = 4;
    o.Scoring.PointsAllowedPoints = -2;
    o.AutoBench = -1;
    o.StartWeekOffset = 3;
    o.Scoring.ExcludeReturnTds[11] = -1;
    o.Scoring.WeekMultiplier[20] = 2;
    o.RolloverOption = 0;
    o.SetLine(2, 21, 8, -6);
    o.AutoCalcLine = -1;
    o.Scoring.IntThrownPoints[4] = 2;
    o.SalaryCapAmount = 12345678;
    o.FtpSite = QStringLiteral("ftp.example.org");
    o.FtpUserName = QStringLiteral("user");
    o.FtpPassword = QStringLiteral("secret!");
    o.FtpProxy = QStringLiteral("proxy");
    o.ReturnLinkUrl = QStringLiteral("http://x");
    o.ReturnLinkName = QStringLiteral("Back");
    o.TeamRB = QStringLiteral("Y");
    o.FtpStartupFolder = QStringLiteral("www");

    const QByteArray b = EncodeLeagueOptions(o);
    ASSERT_EQ(b.size(), 7200);
    EXPECT_EQ(Raw(b, 0, 30), Padded("DATA001", 30));
    EXPECT_EQ(I16(b, 30), 0);
    // Division names are 20 bytes each from offset 34, so DivisionName[3] is at 94. TeamDivision
    // int16 values start at 114, so entry 15 is at 144.
    EXPECT_EQ(Raw(b, 34, 20), Padded("East", 20));
    EXPECT_EQ(Raw(b, 94, 20), Padded("South Side", 20));
    EXPECT_EQ(I16(b, 114 + 30), 4);
    EXPECT_EQ(I16(b, 146), 12);
    EXPECT_EQ(I16(b, 148), 15);
    EXPECT_EQ(I64(b, 162), 25000);
    EXPECT_EQ(I16(b, 176), 1);
    EXPECT_EQ(I16(b, 198 + 20), 9);
    EXPECT_EQ(I16(b, 220), 3);
    EXPECT_EQ(I16(b, 222), 8);
    EXPECT_EQ(I16(b, 230), -1);
    EXPECT_EQ(I16(b, 232), 7);
    EXPECT_EQ(I16(b, 244), 2);
    EXPECT_EQ(I16(b, 246), 2);
    EXPECT_EQ(I64(b, 258), 10000);
    EXPECT_EQ(I16(b, 266), 30);
    EXPECT_EQ(I16(b, 270), 20);
    // The TD distance table starts at 272. TdIndex(1, 9, 4, 11) is 1199, so the value is at 272 +
    // 2 * 1199. The table holds 1200 entries, so TwoPointTable starts at 2672.
    EXPECT_EQ(I16(b, 272 + 2 * (600 + 540 + 48 + 11)), 77);
    EXPECT_EQ(I16(b, 2672 + 46), 5);
    // CustomBonusTable holds 800 int16 values from 3610, so DefensiveStatPoints starts at 5210.
    EXPECT_EQ(I16(b, 3610 + 2 * 799), 8);
    EXPECT_EQ(I16(b, 5210 + 68), 4);
    EXPECT_EQ(I16(b, 5312), 3);
    EXPECT_EQ(I16(b, 5316), 1);
    EXPECT_EQ(I16(b, 5324), -1);
    // ReportOptions is split: its first 50 characters sit at 5328 and the other 150 at 5517.
    // Character 48 is "a" and character 49 is "b" in the first part, and "cd" opens the second
    // part.
    EXPECT_EQ(Raw(b, 5328 + 48, 2), QByteArray("ab"));
    EXPECT_EQ(Raw(b, 5517, 2), QByteArray("cd"));
    EXPECT_EQ(Raw(b, 5394, 21), Padded("YY", 21));
    // Fields are packed without alignment, so int16 values after the 21-character UpdatedWeeks sit
    // at odd offsets.
    EXPECT_EQ(I16(b, 5415), 4);
    EXPECT_EQ(I16(b, 5417), 1);
    EXPECT_EQ(I16(b, 5443), -2);
    EXPECT_EQ(I16(b, 5445), -1);
    EXPECT_EQ(I16(b, 5449), 3);
    EXPECT_EQ(I16(b, 5451 + 22), -1);
    EXPECT_EQ(I16(b, 5475 + 40), 2);
    EXPECT_EQ(I16(b, 5667), 0);
    // VegasLineIndex(2, 21, 8) is 335. The 336-entry line table runs from 5669 to 6341.
    EXPECT_EQ(I16(b, 5669 + 2 * (1 + 40 + 294)), -6);
    EXPECT_EQ(I16(b, 6341), -1);
    EXPECT_EQ(I16(b, 6343 + 8), 2);
    EXPECT_EQ(Raw(b, 6353, 100), Padded("/p/DATA001/HTML", 100));
    // The salary cap is a 4-byte value, unlike the 8-byte currency fields.
    EXPECT_EQ(I32(b, 6453), 12345678);
    EXPECT_EQ(Raw(b, 6457, 100), Padded("ftp.example.org", 100));
    EXPECT_EQ(Raw(b, 6557, 50), Padded("user", 50));
    // The password field stays blank, so decoding gives an empty FtpPassword, which is copied back
    // before the whole values are compared.
    EXPECT_EQ(Raw(b, 6607, 50), Blanks(50)) << "the password never reaches the record";
    EXPECT_EQ(Raw(b, 6657, 100), Padded("proxy", 100));
    EXPECT_EQ(Raw(b, 6757, 100), Padded("http://x", 100));
    EXPECT_EQ(Raw(b, 6857, 100), Padded("Back", 100));
    // TeamRB sets "Y". The following "N" was not set here, so it comes from NewLeagueOptions.
    EXPECT_EQ(Raw(b, 6957, 2), QByteArray("YN"));
    EXPECT_EQ(Raw(b, 6959, 100), Padded("www", 100));
    EXPECT_EQ(Raw(b, 7059, 141), Blanks(141));

    LeagueOptions back = DecodeLeagueOptions(b);
    EXPECT_TRUE(back.FtpPassword.isEmpty());
    back.FtpPassword = o.FtpPassword;
    EXPECT_EQ(back, o);
}

TEST(ScheduleDraftCodec, ValuesSitAtTheirOffsets) {
    LeagueSchedule s;
    s.SetMatchup(2, 3, 5, 11);
    s.SetMatchup(1, 21, 16, -1);
    const QByteArray sb = EncodeLeagueSchedule(s);
    ASSERT_EQ(sb.size(), 7200);
    // The matchup index is (a-1) + 2*(b-1) + 42*(c-1): (2, 3, 5) gives 1 + 4 + 168. The 672
    // entries take 1344 bytes and the rest is spaces.
    EXPECT_EQ(I16(sb, 2 * (1 + 4 + 168)), 11);
    EXPECT_EQ(I16(sb, 2 * (0 + 40 + 630)), -1);
    EXPECT_EQ(Raw(sb, 1344, 5856), Blanks(5856));
    EXPECT_EQ(DecodeLeagueSchedule(sb), s);

    DraftRecord d;
    d.CurrentRound = 4;
    d.CurrentPick = 9;
    d.SetDraft(30, 16, 2, -1);
    d.SetDraft(2, 3, 1, 1234);
    const QByteArray db = EncodeDraftRecord(d);
    EXPECT_EQ(I16(db, 0), 4);
    EXPECT_EQ(I16(db, 2), 9);
    // The draft index is (round-1) + 30*(team-1) + 480*field, stored as int32 after the two int16
    // counters: (30, 16, 2) gives 29 + 450 + 960. Three fields of 480 entries end at 5764.
    EXPECT_EQ(I32(db, 4 + 4 * (29 + 450 + 960)), -1);
    EXPECT_EQ(I32(db, 4 + 4 * (1 + 60 + 480)), 1234);
    EXPECT_EQ(Raw(db, 5764, 1436), Blanks(1436));
    EXPECT_EQ(DecodeDraftRecord(db), d);
}

TEST(RecordAccessors, IndexesOutsideATableAreIgnored) {
    LeagueSchedule s;
    // The first argument goes beyond 2, the second beyond 21 and the third beyond 16, so each set
    // is dropped. Reading with index 0 gives 0.
    s.SetMatchup(3, 1, 1, 5);
    s.SetMatchup(1, 22, 1, 5);
    s.SetMatchup(1, 1, 17, 5);
    EXPECT_EQ(s, LeagueSchedule{});
    EXPECT_EQ(s.Matchups(0, 1, 1), 0);
    DraftRecord d;
    // A round beyond 30, team 0 and field 3 are each dropped. The index helpers give -1 for bad
    // input, and otherwise give the indexes used for the offsets above.
    d.SetDraft(31, 1, 0, 5);
    d.SetDraft(1, 0, 0, 5);
    d.SetDraft(1, 1, 3, 5);
    EXPECT_EQ(d, DraftRecord{});
    EXPECT_EQ(ScoringRules::TdIndex(0, 10, 0, 0), -1);
    EXPECT_EQ(ScoringRules::TdIndex(1, 9, 4, 11), 1199);
    EXPECT_EQ(ScoringRules::CustomBonusIndex(1, 9, 7, 4), 799);
    EXPECT_EQ(ScoringRules::PerformanceIndex(5, 7, 4), 239);
    EXPECT_EQ(LeagueOptions::VegasLineIndex(2, 21, 8), 335);
}

} // namespace
} // namespace kvl::test
