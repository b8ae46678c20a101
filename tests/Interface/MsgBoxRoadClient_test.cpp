// The real client in the game frame against the server double: the server's recall question opens
// a box of kind 20; a click on its OK accepts the recall (0x1305 with the requester) and the box
// goes away. On the character screen a box's frame stays within its rectangle.
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The face of the box buttons (button image 897).
constexpr uint32_t kButtonFace = 0x46506E;
constexpr int32_t kRequester = 4242;

struct ButtonsBox {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
};

// The button-face pixels of now that were not there before.
ButtonsBox NewButtons(const kit::WindowShot& before, const kit::WindowShot& now) {
    ButtonsBox box{now.width, now.height, -1, -1, 0};
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (kit::WindowShot::Near(now.At(x, y), kButtonFace, 4) && !kit::WindowShot::Near(before.At(x, y), kButtonFace, 4)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

TEST(MsgBoxRoadClient, TheRecallQuestionsOkSendsTheAcceptance) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    // The game screen once its windows stand still.
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before, 30000)) << "the game screen never stood still";

    // The question (41 bytes: 4 bytes, the requester at 4, 12 bytes, the name at 20).
    const std::string question = kit::LeBytes(41).At(4).I32(kRequester).At(20).Bytes("Ann").Str();
    ASSERT_TRUE(road.server.SendFrame(0x1304, kit::ToVector(question)));
    // Its OK and Cancel (60 x 24 each, 15 pixels apart) appear.
    ButtonsBox box;
    const bool shown = kit::Eventually([&] {
        if (!now.Read(client.x, client.window)) return false;
        box = NewButtons(before, now);
        return box.right - box.left + 1 >= 130 && box.bottom - box.top + 1 >= 20;
    }, 10000);
    now.SaveIfAsked("recall-box");
    ASSERT_TRUE(shown) << box.left << "," << box.top << " " << box.right << "," << box.bottom << "\n" << client.Stderr();

    // OK is the left one.
    road.server.ClearReceived();
    const int okX = box.left + 30, okY = (box.top + box.bottom) / 2;
    ASSERT_TRUE(client.x.Click(client.window.window, okX, okY, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1305, 10000)) << "box " << box.left << "," << box.top << " " << box.right << ","
                                                     << box.bottom << "\n" << client.Stderr();
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x1305) EXPECT_EQ(frame.body, kit::ToVector(kit::LeBytes().I32(kRequester).Str()));
    // The box is gone.
    EXPECT_TRUE(kit::Eventually([&] {
        return now.Read(client.x, client.window) && NewButtons(before, now).count < box.count / 4;
    }, 10000)) << client.Stderr();
    client.process.Kill();
}

// On the character screen the gate's connection drops: the critical box (text 1 and code 5101)
// stands on its own, a plain rectangle; its frame's edge pictures, taller than the edge, do not
// hang below it as a strip under the box.
TEST(MsgBoxRoadClient, TheBoxOnTheCharacterScreenLeavesNothingBelowItsFrame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterCharacterChoice(root, why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::Eventually([&] { return before.Read(client.x, client.window); }, 5000));
    // The critical box stands in the upper half of the screen, above the character window.
    const int half = before.height / 2;
    auto framePixel = [&](int x, int y) {
        const uint32_t p = now.At(x, y);
        return p != before.At(x, y) && (kit::WindowShot::Near(p, kit::kSkinFrameInside, 6) ||
                                        kit::WindowShot::Near(p, kit::kSkinFrameInnerEdge, 6) ||
                                        kit::WindowShot::Near(p, kit::kFramePictureBorder, 6));
    };
    int left = 0, right = -1, bottom = -1, count = 0;
    auto measure = [&] {
        left = now.width, right = -1, bottom = -1, count = 0;
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < now.width; ++x)
                if (framePixel(x, y)) {
                    left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
                    ++count;
                }
    };
    road.server.CloseClient();
    const bool shown = kit::Eventually([&] {
        if (!now.Read(client.x, client.window)) return false;
        measure();
        return count > 4000;
    }, 10000);
    now.SaveIfAsked("character-screen-box");
    before.SaveIfAsked("character-screen-before");
    ASSERT_TRUE(shown) << count << "\n" << client.Stderr();
    // The lowest row of the frame runs from its left corner to its right one.
    int lowestRow = 0;
    for (int x = left; x <= right; ++x) lowestRow += framePixel(x, bottom);
    EXPECT_GE(lowestRow, (right - left + 1) * 9 / 10) << left << ".." << right << " at " << bottom;
    client.process.Kill();
}

}  // namespace
