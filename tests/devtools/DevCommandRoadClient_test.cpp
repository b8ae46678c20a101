// The real client in the game frame against the server double: a developer (authority 250 from the
// map login) types the developer words into the chat (X key events, Enter). The cell word with
// "4 1" moves the player and reports the centre of cell (4, 1) with the 12-byte position jump; the
// bookmark word keeps "camp" in the user's "BookMark.xml"; the list word opens window 451 with the
// line, and a double click on it jumps back to the mark.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace devcmd_road {

constexpr uint16_t kPositionJump = 0x1B02;
// The developer windows' frame picture (developer_frame.qtx.solid).
constexpr uint32_t kFrameColour = 0x286048;
constexpr int kFrameTolerance = 8;

std::vector<kit::GameServerDouble::Frame> Jumps(kit::GameServerDouble& server) {
    std::vector<kit::GameServerDouble::Frame> found;
    for (const auto& frame : server.Received())
        if (frame.opcode == kPositionJump) found.push_back(frame);
    return found;
}

float FloatAt(const std::vector<uint8_t>& body, size_t at) {
    uint32_t bits = uint32_t(body[at]) | uint32_t(body[at + 1]) << 8 | uint32_t(body[at + 2]) << 16 |
                    uint32_t(body[at + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The value of an attribute of the saved file ("X" -> 2000.000000).
float Attribute(const std::string& file, const std::string& name) {
    const size_t at = file.find(" " + name + "=\"");
    return at == std::string::npos ? -1.0f : std::strtof(file.c_str() + at + name.size() + 3, nullptr);
}

TEST(DevCommandRoadClient, ADeveloperWarpsByCellKeepsABookmarkAndJumpsBackByDoubleClick) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.authorityLevel = 250;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    // The interface laid out and drawn before the first line is typed.
    kit::WindowShot shot;
    ASSERT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window); }, 5000));
    ASSERT_TRUE(kit::LetATickPass(client));

    // A bookmark at the start point: the file appears in the user's folder.
    const std::string saved = root.UserDataDir() + "/kavel/BookMark.xml";
    const auto file = [&] { return root.ReadFile("user/data/kavel/BookMark.xml"); };
    bool kept = false;
    ASSERT_TRUE(kit::TypeChatLine(client, "/bookmark camp"));
    kept = kit::Eventually([&] { return file().find("NAME=\"camp\"") != std::string::npos; }, 15000);
    ASSERT_TRUE(kept) << saved << "\n" << client.Stderr();
    const float campX = Attribute(file(), "X"), campZ = Attribute(file(), "Z");
    EXPECT_NEAR(campX, road.scene.x, 1.0f);
    EXPECT_NEAR(campZ, road.scene.z, 1.0f);

    // The cell word: the player leaves for the centre of cell (4, 1) and the jump says so.
    road.server.ClearReceived();
    bool sent = false;
    ASSERT_TRUE(kit::TypeChatLine(client, "/telenpc 4 1"));
    sent = kit::Eventually([&] { return !Jumps(road.server).empty(); }, 15000);
    ASSERT_TRUE(sent) << client.Stderr();
    const std::vector<uint8_t> jump = Jumps(road.server).front().body;
    ASSERT_EQ(jump.size(), 12u);
    EXPECT_EQ(FloatAt(jump, 0), 1179648.0f);
    EXPECT_EQ(FloatAt(jump, 8), 393216.0f);

    // The list word opens window 451 with the mark's line.
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    bool shown = false;
    ASSERT_TRUE(kit::TypeChatLine(client, "/bookmarks"));
    shown = kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               shot.BoxOf(kFrameColour, kFrameTolerance, left, top, right, bottom, count) && count > 240 * 20;
    }, 15000);
    ASSERT_TRUE(shown) << count << "\n" << client.Stderr();
    shot.SaveIfAsked("devcmd-bookmarks");
    // The line: light text pixels in the list's first row (list at 10, 26 of the window).
    const int lineX = left + 12, lineY = top + 28;
    EXPECT_GT(shot.CountIn(0xFFFFFF, 60, lineX, lineY, 60, 14), 5);

    // A double click on the line jumps back to the mark.
    road.server.ClearReceived();
    bool back = false;
    client.x.DoubleClick(client.window.window, lineX + 10, lineY + 6);
    back = kit::Eventually([&] { return !Jumps(road.server).empty(); }, 9000);
    ASSERT_TRUE(back) << client.Stderr();
    const std::vector<uint8_t> home = Jumps(road.server).front().body;
    ASSERT_EQ(home.size(), 12u);
    EXPECT_NEAR(FloatAt(home, 0), campX, 0.01f);
    EXPECT_NEAR(FloatAt(home, 8), campZ, 0.01f);
    client.process.Kill();
}

}  // namespace devcmd_road
