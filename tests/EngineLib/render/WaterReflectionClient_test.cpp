// The real client in the game frame against the server double, the player on the pond's shore (map
// piece 6-0, data/world/6-0.txt): while the video options' "Water reflection" is off (a new player's
// default) the pond shows the mirrored sky alone; ticked and OK pressed, the mirrored shore beyond the
// pond shows in the water where the eye meets it. Either way the shore's waves wash in with their foam.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The pond's shore, in the middle of the fishing room (the Pond scroll's portal), on the ground there.
constexpr float kShoreX = 1624320.0f, kShoreY = 4765.0f, kShoreZ = 51456.0f;

struct Counts {
    int water = 0;   // the pond's teal: the water's own colour over the mirrored sky
    int meadow = 0;  // the mirrored meadow's green
};

// The pond's far water at the top of the view (above the player the pond reaches past the window's
// top, and the meadow beyond it lies mirrored there): the middle fifth of the window's width, its top
// twentieth.
Counts CountFarWater(const kit::WindowShot& shot) {
    Counts c;
    for (int y = 0; y < shot.height / 20; ++y)
        for (int x = shot.width * 2 / 5; x < shot.width * 3 / 5; ++x) {
            const uint32_t p = shot.At(x, y);
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            c.water += g > r + 20 && b > r + 20 && b + 10 >= g;
            c.meadow += g > r + 20 && g > b + 10;
        }
    return c;
}

// The shore's band of water between the player's feet and the open pond, left of the player and right of
// the chat window: the whitish foam of the waves coming in over it. Drawn in one flat colour (the water
// effect's own without its picture), the band holds none.
int CountShoreFoam(const kit::WindowShot& shot) {
    int foam = 0;
    for (int y = shot.height * 46 / 100; y < shot.height * 66 / 100; ++y)
        for (int x = shot.width * 36 / 100; x < shot.width * 46 / 100; ++x) {
            const uint32_t p = shot.At(x, y);
            foam += int(p >> 16 & 0xFF) > 150 && int(p >> 8 & 0xFF) > 170 && int(p & 0xFF) > 170;
        }
    return foam;
}

TEST(WaterReflectionClient, TheOptionMirrorsTheShoreIntoThePond) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.x = kShoreX;
    road.scene.y = kShoreY;
    road.scene.z = kShoreZ;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int area = (client.window.width * 3 / 5 - client.window.width * 2 / 5) * (client.window.height / 20);

    // Off: the pond shows the sky it mirrors, no meadow. Its first frames make the water's programs
    // (on a loaded machine many seconds): the time-out is a guard against a hang only.
    kit::WindowShot off;
    Counts before;
    EXPECT_TRUE(kit::Eventually([&] {
        return off.Read(client.x, client.window) && (before = CountFarWater(off)).water > area * 9 / 10;
    }, kit::kHeavyWorkWaitMs)) << before.water << " of " << area << " pixels of water, " << before.meadow
        << " of meadow\n" << client.Stderr();
    off.SaveIfAsked("water-reflection-off");
    EXPECT_LT(before.meadow, area / 10) << "mirrored meadow with the option off";
    // A wave comes in every few seconds: one shows with its foam over the shore's band.
    int foam = 0;
    EXPECT_TRUE(kit::Eventually([&] { return off.Read(client.x, client.window) && (foam = CountShoreFoam(off)) > 100; },
                                kit::kHeavyWorkWaitMs)) << foam << " pixels of foam on the shore's band\n" << client.Stderr();
    off.SaveIfAsked("water-shore-off");

    // The option window (O), its video page's "Water reflection" box and OK.
    const int X = client.window.width / 2 - 150, Y = client.window.height / 2 - 150;
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "o", "raw key DIK 0x18 up")) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr(kit::WindowOpenTrace(16), kit::kWindowWaitMs)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, X + 18, Y + 98, 1));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, X + 190, Y + 280, 1));
    ASSERT_TRUE(client.process.WaitForStderr(kit::WindowClosedTrace(16), kit::kWindowWaitMs)) << client.Stderr();

    // On: the meadow beyond the pond shows mirrored in its water.
    kit::WindowShot on;
    Counts after;
    EXPECT_TRUE(kit::WithinTicks(client, [&] {
        return on.Read(client.x, client.window) && (after = CountFarWater(on)).meadow > area / 2;
    })) << after.meadow << " of " << area << " pixels of mirrored meadow (off " << before.meadow << "), "
        << after.water << " of water\n" << client.Stderr();
    on.SaveIfAsked("water-reflection-on");
    EXPECT_TRUE(kit::Eventually([&] { return on.Read(client.x, client.window) && (foam = CountShoreFoam(on)) > 100; },
                                kit::kHeavyWorkWaitMs)) << foam << " pixels of foam on the shore's band, the option on\n"
        << client.Stderr();
    on.SaveIfAsked("water-shore-on");
    client.process.Kill();
}

}  // namespace
