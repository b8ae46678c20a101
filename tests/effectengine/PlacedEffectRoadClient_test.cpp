// The real client in the game frame against the server double: the road beacon the sample world places
// beside the start point (an effect object, type 0xC0001) draws its effect's blue cylinder through the
// shape store's buffers and its red quad above it.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct Colours {
    int blue = 0, red = 0;
};

bool CountAround(kit::ShownClient& client, Colours& c) {
    const int W = client.window.width, H = client.window.height;
    std::vector<uint32_t> pixels;
    if (!client.x.ReadPixels(client.window.window, 0, 0, W, H, pixels)) return false;
    c = {};
    for (uint32_t p : pixels) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        c.blue += b > 200 && r < 150 && b > g + 40;
        c.red += r > 200 && g < 150 && b < 120 && r > g + 80;
    }
    return true;
}

TEST(PlacedEffectRoad, TheRoadBeaconDrawsItsCylinderAndQuad) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    Colours c;
    const bool seen = kit::Eventually([&] { return CountAround(client, c) && c.red > 1500 && c.blue > 4000; }, 8000);
    kit::WindowShot shot;
    if (shot.Read(client.x, client.window)) shot.SaveIfAsked("placed-beacon");
    EXPECT_TRUE(seen) << "blue " << c.blue << ", red " << c.red << "\n" << client.Stderr();
    client.process.Kill();
}

}  // namespace
