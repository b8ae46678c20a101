// The real client in the game frame against the server double: a double click (X events) on the
// bag's stat point reset scroll opens the reset box (kind 26); its OK starts window 24's gauge and
// three seconds later the use request (0x1417) reaches the double, once; the double's answer posts
// the reset's line (text 2809) in the chat window.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace point_reset_road {

// The generated stat point reset scroll (kind 54) and its icon.
constexpr uint32_t kResetScroll = 0x2C044D, kResetScrollId = 0x81;
const kit::IconPicture kResetIcon("icon_scroll_red.qtx");
constexpr uint32_t kResetButtonFace = 0x46506E;  // the message box buttons

std::vector<uint8_t> ResetBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

struct ResetBox {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
};

// The button-face pixels of now that were not there before.
ResetBox ResetNewButtons(const kit::WindowShot& before, const kit::WindowShot& now) {
    ResetBox box{now.width, now.height, -1, -1, 0};
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (kit::WindowShot::Near(now.At(x, y), kResetButtonFace, 4) &&
                !kit::WindowShot::Near(before.At(x, y), kResetButtonFace, 4)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

// Pixels of the information lines' yellow (message type 12) in the lower half of the screen that
// were not there before: the chat list's new line.
constexpr uint32_t kResetInfoLine = 0xE5DF49;  // 229 223 73
int ResetNewChatText(const kit::WindowShot& before, const kit::WindowShot& now) {
    int count = 0;
    for (int y = now.height / 2; y < now.height - 60; ++y)
        for (int x = 0; x < now.width; ++x)
            count += kit::WindowShot::Near(now.At(x, y), kResetInfoLine, 12) &&
                     !kit::WindowShot::Near(before.At(x, y), kResetInfoLine, 12);
    return count;
}

TEST(PointResetRoadClient, TheStatResetScrollAsksWaitsThreeSecondsSendsOnceAndPostsTheResetLine) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    kit::QrItemBytes scroll;
    scroll.type = kResetScroll, scroll.id = kResetScrollId, scroll.inventory = 1, scroll.slot = 0, scroll.stack = 2;
    road.scene.items.push_back(scroll.Bytes());
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot before, shot;

    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> scrolls;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && (scrolls = kResetIcon.Find(shot, 0, 0, shot.width, shot.height)).size() == 1;
    }, 15000)) << scrolls.size() << " scrolls shown\n" << client.Stderr();
    const int scrollX = scrolls[0].first, scrollY = scrolls[0].second;
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(before.Read(client.x, client.window));

    // The scroll: box 26's two buttons appear; nothing is sent yet.
    road.server.ClearReceived();
    client.x.MovePointer(client.window.window, scrollX, scrollY);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client.x.DoubleClick(client.window.window, scrollX, scrollY, 1);
    ResetBox buttons;
    const bool asked = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        buttons = ResetNewButtons(before, shot);
        return buttons.Width() >= 130;
    }, 10000);
    shot.SaveIfAsked("pointreset-box");
    ASSERT_TRUE(asked) << client.Stderr();
    EXPECT_EQ(kit::CountRequests(road.server, 0x1417), 0);

    // OK (the left button): the gauge runs; the request leaves three seconds later.
    const int okX = buttons.left + 30, okY = (buttons.top + buttons.bottom) / 2;
    client.x.MovePointer(client.window.window, okX, okY);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(client.x.Click(client.window.window, okX, okY, 1));
    const auto confirmed = std::chrono::steady_clock::now();
    client.x.MovePointer(client.window.window, 5, 5);
    // A frame stalled by a loaded machine hands the gauge its whole step at once, so only the first
    // ticks are sure to be quiet: they prove nothing is sent at once.
    ASSERT_TRUE(kit::LetTicksPass(client, 3)) << client.Stderr();
    shot.Read(client.x, client.window);
    shot.SaveIfAsked("pointreset-gauge");
    EXPECT_EQ(kit::CountRequests(road.server, 0x1417), 0) << "sent before the gauge ran out";
    // The gauge (200 x 10) stands at the bottom's middle, 120 px up, clear of the menu bar: its sunken
    // track at once, its gold fill growing along it (the bar had no track and stood under the menu
    // bar's buttons).
    const int barX = client.window.width / 2 - 100, barY = client.window.height - 130;
    EXPECT_GT(kit::ChangedIn(shot, before, barX, barY, 200, 10), size_t(200 * 10 * 8 / 10)) << "no gauge track";
    constexpr uint32_t kGaugeFill = 0xDCB428;  // progress_bar.qtx.map
    int filled = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot now;
        return now.Read(client.x, client.window) && (filled = now.CountIn(kGaugeFill, 8, barX, barY, 200, 10)) > 200 * 10 / 4;
    }, 10000)) << filled << " filled pixels\n" << client.Stderr();
    std::vector<uint8_t> body;
    ASSERT_TRUE(kit::Eventually([&] { return kit::CountRequests(road.server, 0x1417, &body) > 0; }, 10000))
        << client.Stderr();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                              confirmed).count();
    EXPECT_GE(waited, 1000);  // the game clock: a slow frame may start the count early
    // {scroll type, scroll id, bag 1, slot 0}.
    EXPECT_EQ(body, (std::vector<uint8_t>{0x4D, 0x04, 0x2C, 0x00, 0x81, 0x00, 0x00, 0x00, 0x01, 0x00}));

    // No second request for the one confirmation while the answer is awaited: 70 ticks, at 20 a
    // second at most longer than the gauge's three seconds of the game's clock, prove none follows.
    ASSERT_TRUE(kit::LetTicksPass(client, 70)) << client.Stderr();
    EXPECT_EQ(kit::CountRequests(road.server, 0x1417), 1);

    // The answer (205 bytes): no error, the scroll, one left, 9 free stat points, success.
    ASSERT_TRUE(before.Read(client.x, client.window));
    ASSERT_TRUE(road.server.SendFrame(0x1417, ResetBytes(kit::LeBytes(205).At(0).U8(0).U32(kResetScroll)
                                                              .U32(kResetScrollId).U8(1).U8(0).U8(1)
                                                              .At(188).I32(9).U8(1))));
    int text = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        text = ResetNewChatText(before, shot);
        return text > 60;
    }, 5000)) << text << " new text pixels\n" << client.Stderr();
    shot.SaveIfAsked("pointreset-line");
    client.process.Kill();
}

}  // namespace point_reset_road
