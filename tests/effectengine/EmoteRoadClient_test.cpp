// The real client in the game frame against the server double, standing on the sample meadow: the
// region banner names the meadow a few seconds after entry, and an emote action icon in the first
// quick slot, pressed by its key, sends 0x1A0E with the 12 bytes of the emote.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(EmoteRoad, TheMeadowsBannerShowsAndAnEmoteSlotKeySendsTheEmoteRequest) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    // The meadow (region 1 of the sample region grid, tile 1-1); the default start has no region.
    road.scene.x = 296056.0f;
    road.scene.z = 285486.0f;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    // Action 13 (emote 500) in bar 0's first slot: an action icon is type 0x210000 + 0, id the action.
    ASSERT_TRUE(road.OpenInterface(why, road.Bar0SetFileAnswer({{0x210000u, 13, 0, 0}}))) << why;
    // Key 1 uses the emote slot: {target type word, target id, animation 500} with no target selected.
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && road.Bar0Drawn(shot);
    }, 8000)) << client.Stderr();
    // The banner: "Meadow" in large yellow letters across the top middle, about 3 s after the
    // first region update.
    const int W = client.window.width;
    int yellow = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        std::vector<uint32_t> band;
        if (!client.x.ReadPixels(client.window.window, W / 2 - 150, 90, 300, 80, band)) return false;
        yellow = 0;
        for (uint32_t p : band) {
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            yellow += r > 150 && g > 150 && b < 90;
        }
        return yellow > 300;
    }, 8000)) << "yellow pixels " << yellow << "\n" << client.Stderr();
    road.server.ClearReceived();
    client.x.SendKey(client.window.window, "1", true);
    kit::Eventually([] { return false; }, 100);
    client.x.SendKey(client.window.window, "1", false);
    auto emotes = [&] {
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x1A0E) bodies.push_back(frame.body);
        return bodies;
    };
    ASSERT_TRUE(kit::Eventually([&] { return !emotes().empty(); }, 5000)) << client.Stderr();
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0};
    EXPECT_EQ(emotes()[0], expected);
    client.process.Kill();
}

}  // namespace
