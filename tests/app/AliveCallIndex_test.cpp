#include "app/AliveCallIndex.h"

#include <gtest/gtest.h>

TEST(AliveCallIndex, SeedOwnerAndTheRotationRule) {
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
    // Bits rotated past 32 come back at the bottom: 0x80000001 mod 5 = 4 -> rotate 5.
    index.Init(0x80000001u, 1);
    EXPECT_EQ(index.Next(), 0x30u);
    // A value a shift would empty stays non-zero: 0x80000000 mod 5 = 3 -> rotate 4.
    index.Init(0x80000000u, 1);
    EXPECT_EQ(index.Next(), 0x8u);
    for (int i = 0; i < 1000; ++i) ASSERT_NE(index.Next(), 0u);
}
