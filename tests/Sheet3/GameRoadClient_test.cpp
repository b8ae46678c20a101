// The real client from the character screen into the game frame, against the server double.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GameRoadClient, TheChosenCharacterEntersTheGameFrame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4242;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    // The start asked for the map login with the listed character.
    ASSERT_FALSE(road.answeredSteps.empty());
    EXPECT_EQ(road.answeredSteps.front(), 0xD101);
    road.client.process.Kill();
}

}  // namespace
