// The real client in the game frame against the server double: the double's bonus flags (0x1A44),
// then a click on the mini status's "EXP" button opens the bonus window under the mini status with
// a line for the flag.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(ExpUpTokenClient, TheExpButtonShowsTheBonusesTheServerNamed) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    // "CharacterMiniStatus.ui" (297 x 84, its "EXP" button at 260, 73) at the top left;
    // "Window_EXP.ui" (220 x 160) hangs right-aligned under it.
    const int tokenX = 297 - 220, tokenY = 84;
    // The sample window picture (image 0x330) is a plain brown.
    constexpr uint32_t kWindowBrown = 0x785424;
    auto brown = [&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kWindowBrown, 6, tokenX, tokenY, 220, 160) : -1;
    };
    auto bright = [&] {
        std::vector<uint32_t> list;
        if (!client.x.ReadPixels(client.window.window, tokenX + 8, tokenY + 28, 204, 40, list)) return -1;
        int n = 0;
        for (uint32_t p : list) n += (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) > 180 && (p & 0xFF) > 180;
        return n;
    };
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    const int closed = brown();
    // The premium and party bonuses.
    ASSERT_TRUE(road.server.SendFrame(0x1A44, std::vector<uint8_t>{0x11, 0x00}));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, 275, 78, 1));
    EXPECT_TRUE(kit::Eventually([&] { return brown() > closed + 20000; }, 5000)) << client.Stderr();
    int text = 0;
    EXPECT_TRUE(kit::Eventually([&] { return (text = bright()) > 60; }, 3000)) << "text pixels " << text;
    kit::WindowShot shot;
    if (shot.Read(client.x, client.window)) shot.SaveIfAsked("exp-bonus");
    client.process.Kill();
}

}  // namespace
