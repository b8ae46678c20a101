/*
 * Checks that without the Flash control the module handle, the version and the player all come
 * back empty, while the texture registry still counts and recreates what it holds.
 */
#include "effectengine/FlashControlModule.h"

#include <gtest/gtest.h>

TEST(FlashControlModule, MissingControlLeavesANullHandle) {
    EXPECT_STREQ(kFlashControlLibraryName, "flash10c.ocx");
    EXPECT_EQ(FlashControlModule(), nullptr);
    EXPECT_EQ(FlashControlModule(), nullptr);
}

TEST(FlashControlModule, NoControlNoPlayerAndResetsWalkTheRegistry) {
    EXPECT_EQ(FlashPlayerLibrary::GetVersion(), 0.0);
    EXPECT_EQ(FlashPlayerLibrary::CreatePlayer(256, 128), nullptr);
    FlashPlayerLibrary::DestroyPlayer(nullptr);
    FlashTextureRegistry registry;
    EXPECT_EQ(FlashTextureRegistry::GetInstance(), &registry);
    registry.Add("login", std::make_unique<FlashTexture>("intro", "intro.swf", nullptr, nullptr, true));
    // A repeated name with a null texture leaves the count at 1.
    registry.Add("login", nullptr);
    EXPECT_EQ(registry.GetTextureCount(), 1u);
    registry.RecreateTextures();
    EXPECT_EQ(registry.GetLastRecreateCount(), 1u);
}
