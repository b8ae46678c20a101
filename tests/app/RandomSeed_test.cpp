#include "app/RandomSeed.h"

#include "platform/CalendarTime.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

TEST(RandomSeed, SeededOnceFromTheWallClockBeforeMain) {
    const uint32_t seed = StartupRandomSeed();
    const int64_t now = plat::WallClockSeconds();
    EXPECT_LE(int64_t(seed), now);
    EXPECT_GT(int64_t(seed), now - 3600);
    EXPECT_EQ(StartupRandomSeed(), seed);

    // The seed is the generator's: reseeding with it replays the same sequence.
    plat::SeedRandom(seed);
    const int a = plat::Rand(), b = plat::Rand();
    plat::SeedRandom(seed);
    EXPECT_EQ(plat::Rand(), a);
    EXPECT_EQ(plat::Rand(), b);
}
