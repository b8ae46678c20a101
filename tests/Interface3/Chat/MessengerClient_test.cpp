// The real client in the game frame against the server double: the menu bar's friend button opens
// the messenger, which asks for the friend list; the double's list of two online friends fills it;
// a row and the whisper button open a whisper window; a line typed there and Enter invites the
// friend by name, the double's answer brings the line, and the friend's line shows in the
// partner's colour.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kTalkFrame = 0x3C285A;     // talk_frame.qtx.solid
constexpr uint32_t kPartnerColour = 0x00FF00;  // colour 15 of the chat colour table

// A 40-byte friend record: id, job code, name, level, online, region, room.
void FriendRecord(std::vector<uint8_t>& b, uint32_t id, const char* name, uint16_t level) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(id >> (8 * i)));
    b.insert(b.end(), {0x01, 0x01, 0x03, 0x00});
    for (size_t i = 0; i < 21; ++i) b.push_back(i < std::strlen(name) ? uint8_t(name[i]) : 0);
    b.push_back(uint8_t(level)), b.push_back(uint8_t(level >> 8));
    b.push_back(1);
    b.insert(b.end(), 8, 0);
}

void Type(kit::ShownClient& client, const std::string& keys) {
    for (char c : keys) {
        const std::string key(1, c);
        client.x.SendKey(client.window.window, key.c_str(), true);
        client.x.SendKey(client.window.window, key.c_str(), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

std::vector<uint8_t> FirstSent(kit::GameRoad& road, uint16_t opcode) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) return frame.body;
    return {};
}

TEST(MessengerClient, TheFriendButtonTheListAndAWhisper) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    // "Msn_Seach_1.ui": 320 x 360, centred; its list at (8, 68), 304 x 254.
    const int mx = (W - 320) / 2, my = (H - 360) / 2;
    const int listX = mx + 8, listY = my + 68;
    // the windows of the set-file answer settle
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    client.x.SendKey(client.window.window, "Shift_L", true);
    client.x.SendKey(client.window.window, "Shift_L", false);
    kit::Eventually([] { return false; }, 200);

    // The menu bar's friend button: its thirteenth control, 362 px right of the bar's left edge.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, 362 + 16, H - 36 + 18, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1001, 5000)) << client.Stderr();
    EXPECT_EQ(FirstSent(road, 0x1001), std::vector<uint8_t>{0});

    std::vector<uint32_t> empty;
    ASSERT_TRUE(kit::Eventually([&] {
        return client.x.ReadPixels(client.window.window, listX, listY, 304, 40, empty);
    }, 3000));
    std::vector<uint8_t> list{0, 2};
    FriendRecord(list, 7001, "Ann", 12);
    FriendRecord(list, 7002, "Bob", 30);
    list.resize(3202, 0);
    ASSERT_TRUE(road.server.SendFrame(0x1001, list));
    EXPECT_TRUE(kit::Eventually([&] {
        std::vector<uint32_t> now;
        return client.x.ReadPixels(client.window.window, listX, listY, 304, 40, now) && now != empty;
    }, 5000)) << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("messenger-friends");
    }

    // Ann's row, then the whisper button (control 6, at (112, 330), 48 x 20): the whisper window
    // ("Talk.ui", 240 x 200 at (20, 120)) draws its frame.
    auto frameCount = [&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kTalkFrame, 8, 20, 120, 240, 200) : -1;
    };
    const int closedFrame = frameCount();
    ASSERT_TRUE(client.x.Click(client.window.window, listX + 60, listY + 2 + 6, 1));
    kit::Eventually([] { return false; }, 200);
    ASSERT_TRUE(client.x.Click(client.window.window, mx + 112 + 24, my + 330 + 10, 1));
    EXPECT_TRUE(kit::Eventually([&] { return frameCount() > closedFrame + 2000; }, 5000)) << client.Stderr();

    // The message box (control 6 at (8, 176)): "hi" and Enter ask Ann by name.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, 20 + 8 + 20, 120 + 176 + 8, 1));
    kit::Eventually([] { return false; }, 200);
    Type(client, "hi");
    client.x.SendKey(client.window.window, "Return", true);
    client.x.SendKey(client.window.window, "Return", false);
    ASSERT_TRUE(road.WaitForRequest(0x1F16, 5000)) << client.Stderr();
    const std::vector<uint8_t> invite = {'A', 'n', 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(FirstSent(road, 0x1F16), invite);

    // The double's answer: result 0, Ann's id, her name; the waiting line goes out.
    std::vector<uint8_t> answer{0, 0x59, 0x1B, 0, 0};  // id 7001
    answer.insert(answer.end(), invite.begin(), invite.end());
    ASSERT_EQ(answer.size(), 26u);
    ASSERT_TRUE(road.server.SendFrame(0x1F16, answer));
    ASSERT_TRUE(road.WaitForRequest(0x1F19, 5000)) << client.Stderr();
    EXPECT_EQ(FirstSent(road, 0x1F19), (std::vector<uint8_t>{0x59, 0x1B, 0, 0, 2, 0, 'h', 'i'}));

    // Ann's line: it shows in the partner's colour in the window's list (8, 46), 224 x 124.
    auto partnerPixels = [&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kPartnerColour, 40, 28, 166, 212, 124) : -1;
    };
    const int before = partnerPixels();
    std::vector<uint8_t> line{0, 0x59, 0x1B, 0, 0};
    line.insert(line.end(), invite.begin(), invite.end());
    line.insert(line.end(), {0, 0, 0, 0});
    line.insert(line.end(), {'M', 'e'});
    line.insert(line.end(), 19, 0);
    line.insert(line.end(), {12, 0});
    for (char c : std::string("hello there!")) line.push_back(uint8_t(c));
    ASSERT_TRUE(road.server.SendFrame(0x1F19, line));
    EXPECT_TRUE(kit::Eventually([&] { return partnerPixels() > before + 20; }, 5000)) << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("messenger-whisper");
    }
    client.process.Kill();
}

}  // namespace
