// The real client in the game frame against the server double: the menu bar's guild button opens
// window 18 on its formation page; the page's tab shows the guild manager page, whose information
// tab asks for the guild's information; the double's answer shows the guild's name in the page; the
// member authority tab looks a member up by the typed name.
#include "support/GameRoad.h"
#include "support/GuildBodies.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kFrameBorder = 0xC8B478;  // frame.qtx.ppm's border, the guild pages' background

std::vector<uint8_t> FirstGuildRequest(kit::GameRoad& road, uint16_t opcode) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) return frame.body;
    return {};
}

TEST(GuildWindowClient, TheGuildButtonTheInformationTabAndAMemberLookUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4242;
    road.scene.guildId = 500;  // a member of Ours, whose master is 500
    road.scene.guildName = "Ours";
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    // The guild pages ("GuildFormation_Z.ui", "Guild_Guild_Z.ui"): 400 x 440, centred.
    const int px = (W - 400) / 2, py = (H - 440) / 2;
    auto borders = [&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kFrameBorder, 8, px, py, 400, 440) : -1;
    };
    kit::Eventually([] { return false; }, 500);  // the windows of the set-file answer settle
    client.x.SendKey(client.window.window, "Shift_L", true);
    client.x.SendKey(client.window.window, "Shift_L", false);
    kit::Eventually([] { return false; }, 200);
    const int closed = borders();

    // The menu bar's guild button: its tenth control, 254 px right of the bar's left edge.
    ASSERT_TRUE(client.x.Click(client.window.window, 254 + 16, H - 36 + 18, 1));
    ASSERT_TRUE(kit::Eventually([&] { return borders() > closed + 400; }, 8000)) << client.Stderr();

    // The formation page's guild tab (control 4 at (104, 44)): the information tab asks for kind 0.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, px + 104 + 45, py + 44 + 10, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1C03, 5000)) << client.Stderr();
    EXPECT_EQ(FirstGuildRequest(road, 0x1C03), std::vector<uint8_t>{0});

    // The page's name line (10, 24) and the tab's name and ally boxes (10, 94) before the answer.
    std::vector<uint32_t> nameBefore, tabBefore;
    ASSERT_TRUE(kit::Eventually([&] {
        return client.x.ReadPixels(client.window.window, px + 10, py + 24, 380, 16, nameBefore) &&
               client.x.ReadPixels(client.window.window, px + 10, py + 94, 380, 16, tabBefore);
    }, 3000));
    kit::GuildInfoRecordBytes info{.kind = 0, .masterId = 500, .name = "Knights", .master = "Grand",
                                   .members = 12, .notice = "Welcome", .allyName = "Allies"};
    ASSERT_EQ(info.Bytes().size(), 168u);
    ASSERT_TRUE(road.server.SendFrame(0x1C03, info.Bytes()));
    EXPECT_TRUE(kit::Eventually([&] {
        std::vector<uint32_t> name, tab;
        return client.x.ReadPixels(client.window.window, px + 10, py + 24, 380, 16, name) && name != nameBefore &&
               client.x.ReadPixels(client.window.window, px + 10, py + 94, 380, 16, tab) && tab != tabBefore;
    }, 5000)) << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("guild-information");
    }

    // The grade tab's member button (control 10 at (10, 300)), the name box (10, 240), "annie" and
    // the look-up button (215, 240): 0x1C0D with the name in 21 bytes.
    ASSERT_TRUE(client.x.Click(client.window.window, px + 10 + 55, py + 300 + 10, 1));
    kit::Eventually([] { return false; }, 200);
    ASSERT_TRUE(client.x.Click(client.window.window, px + 10 + 20, py + 240 + 10, 1));
    kit::Eventually([] { return false; }, 200);
    for (const char* key : {"a", "n", "n", "i", "e"}) {
        client.x.SendKey(client.window.window, key, true);
        client.x.SendKey(client.window.window, key, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, px + 215 + 40, py + 240 + 10, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1C0D, 5000)) << client.Stderr();
    const std::vector<uint8_t> annie = {'a', 'n', 'n', 'i', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(FirstGuildRequest(road, 0x1C0D), annie);
    client.process.Kill();
}

}  // namespace
