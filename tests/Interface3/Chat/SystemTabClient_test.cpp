// The real client in the game frame against the server double: the floating system-message tab
// stands framed at the screen's bottom right, and the guild key without a guild puts "You are not
// in a guild." inside that frame, not over the bare scene.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kChatFrame = 0x1E1E3C;  // cardgame_chat.qtx.solid, the chat layout's frame pieces

}  // namespace

TEST(SystemTabClient, TheGuildKeyWithoutAGuildWritesItsLineInsideTheFramedFloatingTab) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4242;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    // Tab 5 (360 x 240) at (W - 370, H - 280); its frame starts 18 px down, at the window's left
    // edge (the tab lies right of the screen's centre). The guild pages (400 wide, centred) may
    // cover its left part, the buttons along the right edge its right one: the line is looked for
    // between them.
    const int fy = H - 280 + 18;
    const int lineX = W / 2 + 200 + 4, lineW = W - 40 - lineX;
    auto count = [&](int x, int y, int w, int h) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kChatFrame, 4, x, y, w, h) : -1;
    };
    ASSERT_TRUE(kit::Eventually([&] { return count(lineX, fy + 60, lineW, 140) == lineW * 140; }, 8000))
        << "the floating tab's frame is not drawn\n" << client.Stderr();
    ASSERT_EQ(count(lineX, fy + 8, lineW, 16), lineW * 16);  // no line yet, inside the frame's edge

    client.x.SendKey(client.window.window, "Shift_L", true);
    client.x.SendKey(client.window.window, "Shift_L", false);
    kit::PressKey(client, "g");
    EXPECT_TRUE(kit::Eventually([&] {
        const int frame = count(lineX, fy + 8, lineW, 16);
        return frame >= 0 && frame < lineW * 16 - 40;
    }, 8000)) << client.Stderr();
    EXPECT_EQ(count(lineX, fy + 60, lineW, 140), lineW * 140);  // the frame stays around it
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("system-tab-line");
    }
    client.process.Kill();
}
