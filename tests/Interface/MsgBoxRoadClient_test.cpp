// The real client in the game frame against the server double: the server's recall question opens
// a box of kind 20; a click on its OK accepts the recall (0x1305 with the requester) and the box
// goes away.
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t kFrameBorder = 0xC8B478;
constexpr int32_t kRequester = 4242;

struct FrameBox {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
};

// The frame-border pixels of now that were not there before.
FrameBox NewFrame(const kit::WindowShot& before, const kit::WindowShot& now) {
    FrameBox box{now.width, now.height, -1, -1, 0};
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (kit::WindowShot::Near(now.At(x, y), kFrameBorder, 8) &&
                !kit::WindowShot::Near(before.At(x, y), kFrameBorder, 8)) {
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
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::Eventually([&] { return before.Read(client.x, client.window); }));

    // The question (41 bytes: 4 bytes, the requester at 4, 12 bytes, the name at 20).
    const std::string question = kit::LeBytes(41).At(4).I32(kRequester).At(20).Bytes("Ann").Str();
    ASSERT_TRUE(road.server.SendFrame(0x1304, kit::ToVector(question)));
    FrameBox box;
    const bool shown = kit::Eventually([&] {
        if (!now.Read(client.x, client.window)) return false;
        box = NewFrame(before, now);
        return box.right - box.left > 100 && box.bottom - box.top > 40;
    }, 10000);
    now.SaveIfAsked("recall-box");
    ASSERT_TRUE(shown) << box.left << "," << box.top << " " << box.right << "," << box.bottom << "\n" << client.Stderr();

    // OK (60 x 24) stands left of Cancel, both 15 pixels apart and 8 above the box's bottom.
    road.server.ClearReceived();
    const int okX = box.right + 1 - 15 - 60 - 15 - 30, okY = box.bottom + 1 - 8 - 12;
    ASSERT_TRUE(client.x.Click(client.window.window, okX, okY, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1305, 10000)) << client.Stderr();
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x1305) EXPECT_EQ(frame.body, kit::ToVector(kit::LeBytes().I32(kRequester).Str()));
    // The box is gone.
    EXPECT_TRUE(kit::Eventually([&] {
        return now.Read(client.x, client.window) && NewFrame(before, now).count < box.count / 4;
    }, 10000)) << client.Stderr();
    client.process.Kill();
}

}  // namespace
