/*
 * Checks the entry rules of the stat screens. A typed scoring play is normalised or refused under
 * the manual and maintenance rule sets, and clearing one packs the 40-character play field.
 * Further tests cover which boxes each screen has and whether they take negatives, the ranges a
 * box and the record allow, sacks kept in tenths, and which frame a position opens.
 */
#include "scoring/stat_boxes.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

const QString kManualInvalid = QString::fromLatin1(kManualPlayInvalidMessage);
const QString kMaintenanceInvalid = QString::fromLatin1(kMaintenancePlayInvalidMessage);
const QString kDistance = QString::fromLatin1(kPlayDistanceMessage);

TEST(ScoringPlay, NormalisedOrRefusedByEachRuleSet) {
    // play: the stored play; message: the refusal, empty when accepted.
    const struct {
        const char16_t* typed;
        QString manualPlay;
        QString manualMessage;
        QString maintenancePlay;
        QString maintenanceMessage;
    } cases[] = {
        {u"r12", "R012", {}, "R012", {}},
        {u" xt5 ", "XT05", {}, "XT05", {}},
        {u"ep", "EP01", {}, "EP01", {}},
        {u"Y", "Y001", {}, "Y001", {}},
        {u"xc99", "XC99", {}, "XC99", {}},
        {u"R110", "R110", {}, "R110", {}},
        {u"R111", {}, kDistance, "R111", {}},
        {u"R500", {}, kDistance, "R500", {}},
        {u"R000", "R000", {}, "R001", {}},
        {u"Y000", "Y001", {}, "Y001", {}},
        {u"R-10", {}, kDistance, "R001", {}},
        {u"XT-5", {}, kDistance, "XT01", {}},
        {u"R1E3", {}, kDistance, {}, kMaintenanceInvalid},
        {u"Z010", {}, kManualInvalid, {}, kMaintenanceInvalid},
        {u"X0", {}, kManualInvalid, {}, kMaintenanceInvalid},
        {u"EX", {}, kManualInvalid, {}, kMaintenanceInvalid},
        {u"", {}, {}, {}, {}}, // a cleared box
    };
    // Traced: " xt5 " is trimmed and upper-cased to XT05, a two-letter code with a two-digit
    // distance; R111 is over the manual limit of 110 and refused with the distance message, yet
    // maintenance keeps it; R000 stays in manual but becomes R001 in maintenance, while Y000 is
    // raised to Y001 in both; an empty box is accepted with an empty play.
    for (const auto& c : cases) {
        const std::string label = QString::fromUtf16(c.typed).toStdString();
        const PlayEntry manual = NormaliseScoringPlay(c.typed, PlayRules::Manual);
        EXPECT_EQ(manual.Accepted, c.manualMessage.isEmpty()) << label;
        EXPECT_EQ(manual.Play, c.manualPlay) << label;
        EXPECT_EQ(manual.Message, c.manualMessage) << label;
        // Only a distance refusal carries a title; acceptances and other refusals leave it empty.
        EXPECT_EQ(manual.Title, c.manualMessage == kDistance
                                    ? QString::fromLatin1(kPlayDistanceTitle)
                                    : QString())
            << label;
        const PlayEntry kept = NormaliseScoringPlay(c.typed, PlayRules::Maintenance);
        EXPECT_EQ(kept.Accepted, c.maintenanceMessage.isEmpty()) << label;
        EXPECT_EQ(kept.Play, c.maintenancePlay) << label;
        EXPECT_EQ(kept.Message, c.maintenanceMessage) << label;
    }
}

TEST(ScoringPlay, ClearingAPlacePacksTheLaterPlays) {
    // Five plays fill 20 characters and spaces fill the rest of the 40; clearing place 2 (C003)
    // moves K033 and Y001 up one place and adds four spaces at the end.
    const QString five = QStringLiteral("R012P045C003K033Y001") + QString(20, u' ');
    const QString cleared = PutScoringPlay(five, 2, QString());
    EXPECT_EQ(cleared, QStringLiteral("R012P045K033Y001") + QString(24, u' '));
    const auto boxes = ScoringPlayBoxes(cleared);
    EXPECT_EQ(boxes[2], QStringLiteral("K033"));
    EXPECT_EQ(boxes[3], QStringLiteral("Y001"));
    EXPECT_TRUE(boxes[4].isEmpty());

    // With all ten places full, clearing the last blanks it, clearing the first shifts nine plays
    // left, and a non-empty play overwrites its place without moving the others.
    const QString full = QStringLiteral("R001R002R003R004R005R006R007R008R009R010");
    EXPECT_EQ(PutScoringPlay(full, 9, QString()),
              QStringLiteral("R001R002R003R004R005R006R007R008R009    "));
    EXPECT_EQ(PutScoringPlay(full, 0, QString()),
              QStringLiteral("R002R003R004R005R006R007R008R009R010    "));
    EXPECT_EQ(PutScoringPlay(full, 4, QStringLiteral("XT05")),
              QStringLiteral("R001R002R003R004XT05R006R007R008R009R010"));
}

TEST(StatBoxes, EachScreenKeepsItsOwnNegativeRules) {
    const struct {
        const char* control;
        bool manualNegative;
        bool maintenanceNegative;
    } cases[] = {
        {"txtRushYards", true, true},       {"txtCatches", false, false},
        {"txtRushes", true, false},         {"txtKickReturnYards", false, true},
        {"txtDefRushAllowed", true, false}, {"txtSTMade", true, false},
        {"txtTORush", true, true},          {"txtTOPoints", false, false},
    };
    for (const auto& c : cases) {
        const StatBox* manual = FindStatBox(ManualStatBoxes(), QString::fromLatin1(c.control));
        const StatBox* kept = FindStatBox(MaintenanceStatBoxes(), QString::fromLatin1(c.control));
        ASSERT_TRUE(manual && kept) << c.control;
        for (const auto& [box, negative] :
             {std::pair{manual, c.manualNegative}, std::pair{kept, c.maintenanceNegative}}) {
            // A negative on a box that refuses negatives is still accepted, but stored as 0 with
            // the warning message.
            const BoxEntry entry = EnterStatBox(*box, u"-5");
            EXPECT_TRUE(entry.Accepted) << c.control;
            EXPECT_EQ(entry.Value, negative ? -5 : 0) << c.control;
            EXPECT_EQ(entry.Message,
                      negative ? QString() : QString::fromLatin1(kNegativeStatWarning))
                << c.control;
        }
    }
    // Boxes only one screen has.
    EXPECT_FALSE(FindStatBox(MaintenanceStatBoxes(), u"txtDefBlockedKicks"));
    // The two screens name the fumble box differently, yet both write stat 9.
    EXPECT_EQ(FindStatBox(ManualStatBoxes(), u"txtFumblesLost")->Stat, 9);
    EXPECT_EQ(FindStatBox(MaintenanceStatBoxes(), u"txtFumbles")->Stat, 9);
}

TEST(StatBoxes, ValuesStayWithinWhatTheBoxAndTheRecordHold) {
    const StatBox& passYards = *FindStatBox(ManualStatBoxes(), u"txtPassYards");
    const StatBox& keptYards = *FindStatBox(MaintenanceStatBoxes(), u"txtPassYards");
    const StatBox& keptAttempts = *FindStatBox(MaintenanceStatBoxes(), u"txtPassAttempts");
    const struct {
        const StatBox* box;
        const char16_t* typed;
        bool accepted;
        int value;
    } cases[] = {
        {&passYards, u"999", true, 999},       {&passYards, u"1000", false, 0},
        {&passYards, u"-99", true, -99},       {&passYards, u"-100", false, 0},
        {&keptYards, u"32767", true, 32767},   {&keptYards, u"32768", false, 0},
        {&keptYards, u"-32768", true, -32768}, {&keptYards, u"-32769", false, 0},
        {&keptAttempts, u"99999", false, 0},   {&keptAttempts, u"-99999", true, 0},
    };
    // Manual pass yards run from -99 to 999 and maintenance boxes from -32768 to 32767; attempts
    // refuse 99999 as out of range but accept -99999 as 0, as any refused negative is.
    for (const auto& c : cases) {
        const std::string label = QString::fromUtf16(c.typed).toStdString();
        const BoxEntry entry = EnterStatBox(*c.box, c.typed);
        EXPECT_EQ(entry.Accepted, c.accepted) << label;
        if (c.accepted) {
            EXPECT_EQ(entry.Value, c.value) << label;
        } else {
            EXPECT_EQ(entry.Title, QString::fromLatin1(kStatRangeTitle)) << label;
            EXPECT_FALSE(entry.Message.isEmpty()) << label;
        }
    }
    // The range message names both ends of the box's range.
    EXPECT_EQ(StatRangeMessage(RangeOf(passYards.Rule)),
              QStringLiteral("Invalid entry - this stat must be between -99 and 999."));
}

TEST(StatBoxes, SacksComeInHalvesAndFitTheRecord) {
    // Sacks are entered in half steps and stored in tenths: 1.5 becomes 15 and shows back as 1.5,
    // while 1.3 and 1.25 are refused with the sack increment message.
    for (const auto boxes : {ManualStatBoxes(), MaintenanceStatBoxes()}) {
        const StatBox& sacks = *FindStatBox(boxes, u"txtDefense1");
        EXPECT_TRUE(sacks.Sacks);
        EXPECT_EQ(sacks.Stat, 5);
        const BoxEntry half = EnterStatBox(sacks, u"1.5");
        EXPECT_TRUE(half.Accepted);
        EXPECT_EQ(half.Value, 15);
        EXPECT_EQ(half.Shown, QStringLiteral("1.5"));
        EXPECT_EQ(ShowStatBox(sacks, 15), QStringLiteral("1.5"));
        for (const char16_t* typed : {u"1.3", u"1.25"}) {
            const BoxEntry refused = EnterStatBox(sacks, typed);
            EXPECT_FALSE(refused.Accepted);
            EXPECT_EQ(refused.Message, QString::fromLatin1(kSackIncrementMessage));
            EXPECT_EQ(refused.Title, QString::fromLatin1(kSackIncrementTitle));
        }
    }
    const StatBox& kept = *FindStatBox(MaintenanceStatBoxes(), u"txtDefense1");
    // The stored tenths must fit 16 bits: 3276.5 gives 32765, but 3277 would give 32770 and is
    // refused.
    EXPECT_EQ(EnterStatBox(kept, u"3276.5").Value, 32765);
    EXPECT_FALSE(EnterStatBox(kept, u"3277").Accepted);
    EXPECT_FALSE(EnterStatBox(kept, u"3276.75").Accepted);
}

TEST(StatBoxes, PositionsChooseTheirFrame) {
    // Positions are two characters, so a kicker is "K " with a trailing space.
    EXPECT_EQ(StatFrameOf(QStringLiteral("K ")), StatFrame::Offense);
    EXPECT_EQ(StatFrameOf(QStringLiteral("TE")), StatFrame::Offense);
    EXPECT_EQ(StatFrameOf(QStringLiteral("DT")), StatFrame::TeamDefense);
    EXPECT_EQ(StatFrameOf(QStringLiteral("TO")), StatFrame::TeamOffense);
    EXPECT_EQ(StatFrameOf(QStringLiteral("ST")), StatFrame::SpecialTeams);
    EXPECT_EQ(StatFrameOf(QStringLiteral("LB")), StatFrame::DefensivePlayer);
}

} // namespace
} // namespace kvl
