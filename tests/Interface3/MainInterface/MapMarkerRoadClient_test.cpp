// The real client in the game frame against the server double: the double's hand-written 38-byte
// player-shop search answer (0x1217) with a place east of the player puts the marker's dot
// (`chatting_color_g02.qtx`, 60 220 90) on the mini map; the same answer with a non-zero word at
// byte 22 draws nothing.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace map_marker_road_test {

constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kDotColour = 0x3CDC5A;
constexpr int kTolerance = 8;

std::vector<uint8_t> SearchAnswer(int32_t word, float x, float y, float z) {
    kit::LeBytes b(38);
    b.At(0).U8(0).At(1).Text("Mira", 21).At(22).I32(word).At(26).F32(x).F32(y).F32(z);
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

class MapMarkerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }

    // Dot-coloured pixels over the mini map (150 x 176, 4 pixels in from the top-right corner).
    int DotPixels() {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return -1;
        return shot.CountIn(kDotColour, kTolerance, road.client.window.width - 154, 4, 150, 176);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
};

TEST_F(MapMarkerRoad, AFoundStallShowsItsDotOnTheMiniMap) {
    const auto& scene = road.scene;
    // About twenty mini-map pixels east of the player: inside the round map.
    const float x = scene.x + 10000.0f;
    const int before = DotPixels();
    ASSERT_GE(before, 0);
    ASSERT_TRUE(road.server.SendFrame(0x1217, SearchAnswer(5, x, scene.y, scene.z)));
    // Ticks after it (each a pass of the loop that handles the answer and draws) prove the refused
    // answer draws no marker.
    ASSERT_TRUE(kit::LetTicksPass(road.client, 5)) << road.client.Stderr();
    EXPECT_LE(DotPixels(), before + 10) << "a refused answer drew a marker";

    ASSERT_TRUE(road.server.SendFrame(0x1217, SearchAnswer(0, x, scene.y, scene.z)));
    const bool shown = kit::Eventually([&] { return DotPixels() >= before + 60; }, 5000);
    kit::WindowShot shot;
    if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked("mapmarker-dot");
    EXPECT_TRUE(shown) << road.client.Stderr();
}

}  // namespace map_marker_road_test
