// The real client on the generated game folder against the server double: a human character that
// logs in on the tutorial map (191) in the first tutorial room sees the sample script's greeting: the
// screen dialog 327 with its picture for five seconds and the pointer picture on the menu bar's
// inventory button; the bags (I) and the character window (C) lead to the walk's step, whose arrow on
// the mini map turns towards the north gate. The world introduction's
// "Leave" button and the confirmation's OK (X events) take the character home: 0x8002 with the
// human start point, and the tutorial's pictures go.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace tutorial_client {

constexpr uint32_t kScreenPicture = 0xF0D26E;  // the gold titles of tutorial/tuto_screen0N.dds.map
constexpr uint32_t kPointer = 0x28FAF0;        // tutorial/font_mark.qtx: the arrow round its light core
constexpr uint32_t kNaviArrow = 0xFF00C8;      // ui/tuto_navi_arrow.qtx.solid, 32 x 8
constexpr uint32_t kButton = 0xC8A028;         // ui/menubutton.qtx.solid

TEST(TutorialClient, TheGreetingShowsItsPicturesAndLeaveTakesTheCharacterHome) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;  // the sample human male: race 0, home map 1, start point PORTAL_H01
    road.scene.mapNumber = 191;
    // The middle of room 191 (cell 100, 100 of tile 4-1); the script's east gate lies 9000 units east.
    road.scene.x = 1100032.0f;
    road.scene.z = 313600.0f;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    auto count = [&](uint32_t colour, int x, int y, int w, int h) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(colour, 8, x, y, w, h) : -1;
    };

    // 327 stands 50 pixels from the right edge, vertically centred (280 x 376); its picture's box
    // is 12, 30 inside it.
    const int dialogX = W - 50 - 280, dialogY = H / 2 - 376 / 2;
    const int boxX = dialogX + 12, boxY = dialogY + 30;
    constexpr int kTitlePixels = 150;
    ASSERT_TRUE(kit::Eventually([&] { return count(kScreenPicture, boxX, boxY, 256, 200) > kTitlePixels; }, 10000))
        << client.Stderr();
    const auto shown = std::chrono::steady_clock::now();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("tutorial-greeting");
    }
    // The pointer picture, an arrow pointing down, from the middle of the inventory button (the fifth
    // control of the bar, 74, 2 and 32 x 32 inside the bar at the bottom left): its shaft and the
    // head's upper part above the screen's edge.
    int pointer = 0;
    EXPECT_TRUE(kit::Eventually([&] { return (pointer = count(kPointer, 74 + 16, H - 36 + 2 + 16, 24, 18)) > 90; }, 3000))
        << pointer << "\n" << client.Stderr();
    // Five seconds of frame time after it opened the dialog closes itself. The frame time is the
    // client's smoothed frame rate, which these screen reads slow down: still there a second and a
    // half on, gone within eight seconds.
    std::this_thread::sleep_until(shown + std::chrono::milliseconds(1500));
    EXPECT_GT(count(kScreenPicture, boxX, boxY, 256, 200), kTitlePixels);
    EXPECT_TRUE(kit::Eventually([&] { return count(kScreenPicture, boxX, boxY, 256, 200) == 0; }, 6000))
        << client.Stderr();
    const double lived = std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
    EXPECT_LT(lived, 8.0);

    // I, then C (each once the step before it took): the walk's step puts the arrow on. The mini map
    // (150 wide, 4 pixels from the top right) draws it above the map's middle (its control 29 at 48,
    // 36), turned north: the 32 x 8 bar lies flat.
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down"));
    ASSERT_TRUE(client.process.WaitForStderr("tutorial message: Well done!", 10000)) << client.Stderr();
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "c", "raw key DIK 0x2E down"));
    ASSERT_TRUE(client.process.WaitForStderr("tutorial message: Now walk to the gate", 10000)) << client.Stderr();
    kit::PressKeyAndWaitTaken(client, "c", "raw key DIK 0x2E down");
    kit::PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down");
    kit::WindowShot arrowShot;
    int left = 0, top = 0, right = 0, bottom = 0, pixels = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        return arrowShot.Read(client.x, client.window) && arrowShot.BoxOf(kNaviArrow, 8, left, top, right, bottom, pixels) &&
               pixels > 100;
    }, 3000)) << client.Stderr();
    EXPECT_GE(left, W - 154 + 48 - 16);
    EXPECT_LE(right, W - 154 + 48 + 32 + 16);
    EXPECT_LE(bottom, 4 + 36 + 4 + 32);
    EXPECT_GT(right - left, bottom - top) << left << "," << top << " - " << right << "," << bottom;

    // 326 sits 50 pixels from the left edge, vertically centred (300 x 320); "Leave" is its control
    // 4 at 200, 284 (80 x 24).
    const int worldX = 50, worldY = H / 2 - 320 / 2;
    const int leaveX = worldX + 200 + 40, leaveY = worldY + 284 + 12;
    ASSERT_GT(count(kButton, leaveX - 40, leaveY - 12, 80, 24), 80 * 24 / 2) << "no Leave button\n" << client.Stderr();
    client.x.SendKey(client.window.window, "Shift_L", true);
    client.x.SendKey(client.window.window, "Shift_L", false);
    kit::Eventually([] { return false; }, 200);
    ASSERT_TRUE(client.x.Click(client.window.window, leaveX, leaveY, 1));
    // 333 in the middle (260 x 120), its OK button (control 0) at 30, 84 (80 x 24).
    const int okX = W / 2 - 130 + 30 + 40, okY = H / 2 - 60 + 84 + 12;
    ASSERT_TRUE(kit::Eventually([&] { return count(kButton, okX - 40, okY - 12, 80, 24) > 80 * 24 / 2; }, 5000))
        << "no confirmation\n" << client.Stderr();
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, okX, okY, 1));
    ASSERT_TRUE(road.WaitForRequest(0x8002, 5000)) << client.Stderr();
    std::vector<uint8_t> body;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x8002) body = frame.body;
    // PORTAL_H01 (1000, 0, 1000 of data/world/region/portals.txt), the human's home portal 1 now
    // bound: move kind 23 with it twice.
    // The reported height is the ground's there.
    ASSERT_EQ(body.size(), 21u);
    std::fill(body.begin() + 4, body.begin() + 8, uint8_t(0));
    EXPECT_EQ(body, kit::BodyOf(kit::LeBytes().F32(1000.0f).F32(0.0f).F32(1000.0f).U8(23).U32(1).U32(1)));
    // The manager is gone with its pictures.
    EXPECT_TRUE(kit::Eventually([&] { return count(kPointer, 74 + 16, H - 36 + 2 + 16, 24, 18) == 0; }, 5000))
        << client.Stderr();
    client.process.Kill();
}

}  // namespace tutorial_client
