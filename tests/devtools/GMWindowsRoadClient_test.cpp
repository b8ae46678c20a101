// The real client in the game frame against the server double, a developer (authority 250 from the
// map login): "/gmwin" typed into the chat opens the GM window (its frame read back); its World
// button opens the world page, whose "start" button submits the telepos line and the double receives
// the 12-byte position jump; the double's GM notice opens the notice box with its line; the
// miscellaneous page's game button hands its address through the help window to a stand-in browser.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace gm_road {

// gm_frame.qtx.solid, gm_notice_frame.qtx.solid.
constexpr uint32_t kFrameColour = 0x702878, kNoticeColour = 0x1E4682;
constexpr int kTolerance = 8;
constexpr int kWidth = 470;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Height() const { return bottom - top + 1; }
};

// The centre of button `index` (2 and on: four columns of 110 x 22 from (10, 30), 26 a row; 1 the close
// button) of a GM page whose frame is box.
void ButtonCentre(const Box& box, int index, int& x, int& y) {
    if (index == 1) {
        x = box.left + kWidth - 14;
        y = box.top + 12;
        return;
    }
    x = box.left + 10 + ((index - 2) % 4) * 114 + 55;
    y = box.top + 30 + ((index - 2) / 4) * 26 + 11;
}

float FloatAt(const std::vector<uint8_t>& body, size_t at) {
    uint32_t bits = uint32_t(body[at]) | uint32_t(body[at + 1]) << 8 | uint32_t(body[at + 2]) << 16 |
                    uint32_t(body[at + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

std::vector<kit::GameServerDouble::Frame> FramesOf(kit::GameServerDouble& server, uint16_t opcode) {
    std::vector<kit::GameServerDouble::Frame> found;
    for (const auto& frame : server.Received())
        if (frame.opcode == opcode) found.push_back(frame);
    return found;
}

TEST(GMWindowsRoadClient, AGameMasterOpensTheGmWindowTeleportsReadsANoticeAndOpensAGamePage) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::RecordingBrowser browser(root);
    kit::GameRoad road;
    road.scene.authorityLevel = 250;  // the only level the command table lets use "gmwin"
    road.client.env.push_back(browser.PathFirst());
    std::string why;
    // The test service (9.9.9.9) has switch 204: the GM windows are made.
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperServiceTag KV_9.9.9.9\nsetvariable GMGameHost games.example\n"))
        << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;
    ASSERT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window); }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Box box;
    const auto frame = [&](int minHeight) {
        return kit::Eventually([&] {
            return shot.Read(client.x, client.window) &&
                   shot.BoxOf(kFrameColour, kTolerance, box.left, box.top, box.right, box.bottom, box.count) &&
                   box.right - box.left + 1 >= kWidth - 4 && box.Height() >= minHeight;
        }, 3000);
    };

    // "/gmwin" opens the main window (470 x 92).
    bool shown = false;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
        kit::TypeChatLine(client, "/gmwin");
        shown = frame(88);
    }
    ASSERT_TRUE(shown) << box.count << "\n" << client.Stderr();
    shot.SaveIfAsked("gmwin-main");
    EXPECT_LT(box.Height(), 120);
    const Box main = box;

    // World (index 4) opens the world page over it (470 x 196).
    int x = 0, y = 0;
    ButtonCentre(main, 4, x, y);
    bool world = false;
    for (int attempt = 0; attempt < 3 && !world; ++attempt) {
        client.x.Click(client.window.window, x, y);
        world = frame(190);
    }
    ASSERT_TRUE(world) << box.Height() << "\n" << client.Stderr();
    shot.SaveIfAsked("gmwin-world");
    const Box page = box;

    // Index 5 before any save: "/telepos 345589 4848 336521", a 12-byte jump to x and z.
    road.server.ClearReceived();
    ButtonCentre(page, 5, x, y);
    bool sent = false;
    for (int attempt = 0; attempt < 3 && !sent; ++attempt) {
        client.x.Click(client.window.window, x, y);
        sent = kit::Eventually([&] { return !FramesOf(road.server, 0x1B02).empty(); }, 3000);
    }
    ASSERT_TRUE(sent) << client.Stderr();
    const std::vector<uint8_t> jump = FramesOf(road.server, 0x1B02).front().body;
    ASSERT_EQ(jump.size(), 12u);
    EXPECT_EQ(FloatAt(jump, 0), 345589.0f);
    EXPECT_EQ(FloatAt(jump, 8), 336521.0f);

    // The double's GM notice (kind 1) opens the notice box at (0, 150) with its line.
    const std::string line = "Server restarts soon";
    std::vector<uint8_t> notice = {1, uint8_t(line.size()), 0};
    notice.insert(notice.end(), line.begin(), line.end());
    ASSERT_TRUE(road.server.SendFrame(0x1F0A, notice));
    Box noticeBox;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               shot.BoxOf(kNoticeColour, kTolerance, noticeBox.left, noticeBox.top, noticeBox.right, noticeBox.bottom,
                          noticeBox.count) &&
               noticeBox.count > 250 * 100;
    }, 5000)) << noticeBox.count << "\n" << client.Stderr();
    shot.SaveIfAsked("gmwin-notice");
    EXPECT_LE(noticeBox.left, 2);
    EXPECT_NEAR(noticeBox.top, 150, 2);
    // The line: light text pixels in the list's first row (list at 8, 28 of the box).
    EXPECT_GT(shot.CountIn(0xFFFFFF, 60, noticeBox.left + 10, noticeBox.top + 28, 200, 16), 5);

    // The world page closed (index 1), the main window's Etc (index 9) opens the miscellaneous page;
    // its Tetris button (index 8) hands the game's address to the browser through window 31.
    ButtonCentre(page, 1, x, y);
    bool closed = false;
    for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
        client.x.Click(client.window.window, x, y);
        closed = kit::Eventually([&] {
            return shot.Read(client.x, client.window) &&
                   shot.BoxOf(kFrameColour, kTolerance, box.left, box.top, box.right, box.bottom, box.count) &&
                   box.Height() < 120;
        }, 3000);
    }
    ASSERT_TRUE(closed) << box.Height() << "\n" << client.Stderr();
    ButtonCentre(main, 9, x, y);
    bool etc = false;
    for (int attempt = 0; attempt < 3 && !etc; ++attempt) {
        client.x.Click(client.window.window, x, y);
        etc = frame(114);
    }
    ASSERT_TRUE(etc) << box.Height() << "\n" << client.Stderr();
    ButtonCentre(box, 8, x, y);
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        client.x.Click(client.window.window, x, y);
        opened = kit::Eventually([&] { return !browser.Starts().empty(); }, 3000);
    }
    ASSERT_TRUE(opened) << client.Stderr();
    EXPECT_EQ(browser.Starts().front(),
              std::vector<std::string>{"http://games.example:8080/mobile/flashgame/game/Tetris.swf"});
    client.process.Kill();
}

}  // namespace gm_road
