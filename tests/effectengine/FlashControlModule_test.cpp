#include "effectengine/FlashControlModule.h"

#include <gtest/gtest.h>

TEST(FlashControlModule, MissingControlLeavesANullHandle) {
    EXPECT_STREQ(kFlashControlLibraryName, "flash10c.ocx");
    EXPECT_EQ(FlashControlModule(), nullptr);
    EXPECT_EQ(FlashControlModule(), nullptr);
}
