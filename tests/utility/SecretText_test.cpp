/*
 * Checks that moving a SecretText leaves the text with one holder, and that WipeBytes clears only
 * the bytes it is given.
 */
#include "utility/SecretText.h"

#include <gtest/gtest.h>

#include <utility>

TEST(SecretText, MovingHandsTheTextOverAndEmptiesTheSource) {
    SecretText a;
    a.Set("hunter2");
    SecretText b(std::move(a));
    EXPECT_STREQ(b.Get(), "hunter2");
    EXPECT_TRUE(a.Empty());

    SecretText c;
    c.Set("old");
    c = std::move(b);
    EXPECT_STREQ(c.Get(), "hunter2");
    EXPECT_TRUE(b.Empty());
    SecretText& same = c;
    // An assignment that emptied its source without comparing addresses would lose the text here.
    c = std::move(same);  // self-move keeps the text
    EXPECT_STREQ(c.Get(), "hunter2");
    c.Set(nullptr);
    EXPECT_TRUE(c.Empty());
}

TEST(SecretText, WipeBytesZeroesExactlyTheRange) {
    unsigned char bytes[6] = {1, 2, 3, 4, 5, 6};
    // Covers indexes 1 to 4; the neighbours 1 and 6 must survive.
    WipeBytes(bytes + 1, 4);
    const unsigned char expected[6] = {1, 0, 0, 0, 0, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
}
