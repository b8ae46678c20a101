// The real client in the game frame against the server double: a second player appears and the
// server tells that it used an item on the local player (0x1409); the client opens the question box
// with the player's name and text 56 on its first line and text 24 below, with OK and Cancel.
#include "support/ClientProcess.h"
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kHumanMale = 0x30180, kUserId = 9002;
constexpr uint16_t kPlayerAppear = 0x1209, kItemTargetNotice = 0x1409;
// The face of the box buttons (button image 897).
constexpr uint32_t kButtonFace = 0x46506E;

struct Rect {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
};

// The pixels near colour in now that were not near it before.
Rect NewPixels(const kit::WindowShot& before, const kit::WindowShot& now, uint32_t colour, int tolerance,
               int top = 0, int bottom = -1) {
    Rect box{now.width, now.height, -1, -1, 0};
    if (bottom < 0) bottom = now.height - 1;
    for (int y = std::max(0, top); y <= std::min(bottom, now.height - 1); ++y)
        for (int x = 0; x < now.width; ++x)
            if (kit::WindowShot::Near(now.At(x, y), colour, tolerance) &&
                !kit::WindowShot::Near(before.At(x, y), colour, tolerance)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

// Text pixels: light in every channel (the frame picture's lines are not: their blue is low).
bool TextPixel(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) >= 0xB0 && ((pixel >> 8) & 0xFF) >= 0xB0 && (pixel & 0xFF) >= 0xB0;
}

// The lines of new text between top and bottom: bands of rows holding some, rows less than four
// apart joined; each band's leftmost and rightmost text pixel.
std::vector<Rect> TextBands(const kit::WindowShot& before, const kit::WindowShot& now, int left, int right, int top,
                            int bottom) {
    std::vector<Rect> bands;
    int lastRow = -100;
    for (int y = top; y <= bottom; ++y) {
        int first = -1, last = -1;
        for (int x = left; x <= right; ++x)
            if (TextPixel(now.At(x, y)) && !TextPixel(before.At(x, y))) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        if (y - lastRow >= 4) bands.push_back(Rect{first, y, last, y, 0});
        Rect& band = bands.back();
        band.left = std::min(band.left, first), band.right = std::max(band.right, last), band.bottom = y;
        ++band.count;
        lastRow = y;
    }
    return bands;
}

TEST(ItemTargetRoadClient, AnItemUsedOnThePlayerOpensTheQuestionWithTheUsersNameAndItsTexts) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before)) << client.Stderr();

    // The user stands well to the side of the local player, its name away from the box; then its
    // notice names the local player as the first key.
    kit::PlayerAppearBytes user;
    user.type = kHumanMale;
    user.id = kUserId;
    user.x = road.scene.x + 1500.0f;
    user.y = road.scene.y;
    user.z = road.scene.z;
    user.name = "Ann";
    ASSERT_TRUE(road.server.SendFrame(kPlayerAppear, user.Bytes()));
    const std::string notice = kit::LeBytes()
                                   .U32(kHumanMale).U32(kUserId)
                                   .U32(road.scene.typeWord).U32(uint32_t(road.scene.characterId))
                                   .U32(0).U32(0)
                                   .Str();
    ASSERT_TRUE(road.server.SendFrame(kItemTargetNotice, std::vector<uint8_t>(notice.begin(), notice.end())));

    // OK and Cancel (60 x 24 each) appear.
    Rect buttons;
    const bool shown = kit::Eventually([&] {
        if (!now.Read(client.x, client.window)) return false;
        buttons = NewPixels(before, now, kButtonFace, 4);
        return buttons.right - buttons.left + 1 >= 130 && buttons.bottom - buttons.top + 1 >= 20;
    }, 10000);
    now.SaveIfAsked("item-target-box");
    ASSERT_TRUE(shown) << buttons.left << "," << buttons.top << " " << buttons.right << "," << buttons.bottom << "\n"
                       << client.Stderr();

    // Above them, the box's two lines of text, each centred: "Ann asks for your consent." (the name
    // and text 56) and "You have died." (text 24), the first the wider.
    const std::vector<Rect> bands =
        TextBands(before, now, 0, std::min(now.width - 1, buttons.right + 10), std::max(0, buttons.top - 90), buttons.top - 2);
    std::string seen;
    for (const Rect& band : bands)
        seen += " [" + std::to_string(band.left) + "," + std::to_string(band.top) + " " + std::to_string(band.right) +
                "," + std::to_string(band.bottom) + "]";
    ASSERT_EQ(bands.size(), 2u) << "text bands above the buttons at " << buttons.left << "," << buttons.top << ":" << seen;
    const int firstWidth = bands[0].right - bands[0].left + 1, secondWidth = bands[1].right - bands[1].left + 1;
    EXPECT_GT(firstWidth, secondWidth + 20) << firstWidth << " " << secondWidth;
    EXPECT_GT(secondWidth, 40);
    EXPECT_NEAR(bands[0].left + bands[0].right, bands[1].left + bands[1].right, 12);
    client.process.Kill();
}

}  // namespace
