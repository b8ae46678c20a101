#include "app/AliveCallIndex.h"

#include <gtest/gtest.h>

TEST(AliveCallIndex, SeedOwnerAndTheShiftRule) {
    AliveCallIndex index;
    EXPECT_EQ(index.GetValue(), 0u);
    EXPECT_EQ(index.GetOwnerId(), 0);
    EXPECT_EQ(index.Next(), 0u);  // 0 stays 0

    index.Init(0x93, 4242);
    EXPECT_EQ(index.GetOwnerId(), 4242);
    // 0x93 = 147; 147 mod 5 = 2 -> shift 3.
    EXPECT_EQ(index.Next(), 0x498u);
    // 0x498 = 1176; 1176 mod 5 = 1 -> shift 2.
    EXPECT_EQ(index.Next(), 0x1260u);
    // Bits shifted past 32 are lost: 0x80000001 mod 5 = 4 -> shift 5.
    index.Init(0x80000001u, 1);
    EXPECT_EQ(index.Next(), 0x20u);
}
