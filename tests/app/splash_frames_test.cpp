/*
 * Checks the splash frame order: indexes run upward from the start and wrap after 31, the first
 * fill skips 30, and the previous start wraps from 0 to 31.
 */
#include "app/splash_frames.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(SplashFrames, FillInOrderWrappingAndSkippingPicture30AtFirst) {
    const auto first = SplashFrameIndexes(27, true);
    EXPECT_EQ(first[0], 27);
    EXPECT_EQ(first[2], 29);
    EXPECT_EQ(first[3], 31); // 30 passed over
    EXPECT_EQ(first[4], 0);
    EXPECT_EQ(first[25], 21);

    const auto refill = SplashFrameIndexes(27, false);
    EXPECT_EQ(refill[3], 30);
    EXPECT_EQ(refill[25], 20);

    const auto fromZero = SplashFrameIndexes(0, true);
    EXPECT_EQ(fromZero[25], 25);

    EXPECT_EQ(PreviousSplashStart(0), 31);
    EXPECT_EQ(PreviousSplashStart(5), 4);
}

} // namespace
} // namespace kvl
