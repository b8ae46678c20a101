/*
 * Checks that 64-bit add, subtract and multiply give the exact result when it fits and otherwise
 * stop at the nearer end of the range.
 */
#include "utility/CheckedMath.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CheckedMath, ServerAmountsHoldAtTheEndsInsteadOfOverflowing) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(SaturatingSub(500, 200), 300);
    EXPECT_EQ(SaturatingSub(kMin, 1), kMin);
    EXPECT_EQ(SaturatingSub(kMax, -1), kMax);
    // The true result is one more than kMax, as kMin has no positive counterpart.
    EXPECT_EQ(SaturatingSub(0, kMin), kMax);
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(SaturatingAdd(-5, 3), -2);
    EXPECT_EQ(SaturatingMul(4, 3200000000000000000), kMax);
    EXPECT_EQ(SaturatingMul(-4, 3200000000000000000), kMin);
    EXPECT_EQ(SaturatingMul(-4, -3200000000000000000), kMax);
    EXPECT_EQ(SaturatingMul(4, -25), -100);
}

}  // namespace
