// The real client from the character screen into the game frame, against the server double.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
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

    // In the game the alive call keeps going out (every 1.5 seconds of the frame clock's steps).
    auto aliveCalls = [&] {
        int count = 0;
        for (const auto& frame : road.server.Received()) count += frame.opcode == 0x8004;
        return count;
    };
    road.server.ClearReceived();
    ASSERT_TRUE(kit::Eventually([&] { return aliveCalls() >= 1; }, 10000)) << road.client.Stderr();
    const auto first = std::chrono::steady_clock::now();
    ASSERT_TRUE(kit::Eventually([&] { return aliveCalls() >= 2; }, 10000)) << road.client.Stderr();
    const double apart = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
    EXPECT_LT(apart, 4.0);
    road.client.process.Kill();
}

}  // namespace
