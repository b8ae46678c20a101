// The real client in the game frame of a service with the older guild windows (switch 97): the
// double sends the guild's record and member table (the player master on node 0, one member on
// node 1, one without a place); the guild key opens window 287 on its member list page, whose chart
// view shows node 1's rank dot and the master's detail box; dragging the unplaced member from the
// list onto the empty right-child box asks for that place (0x2111), and after the double's place
// change that box shows the member's rank box.
#include "support/GameRoad.h"
#include "support/GuildBodies.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kChartServiceLine = "setvariable DeveloperServiceTag KV_4.0.0.0\n";
constexpr uint32_t kRoadMaster = 4242, kChartPlaced = 601, kChartFree = 602;
// guildchart_*.qtx.solid: the rank 1 dot and the rank 1 detail box.
constexpr uint32_t kRankOneDot = 0x28C83C, kRankOneBox = 0x14641E;

TEST(GuildChartRoadClient, TheChartShowsThePlacesAndADraggedMemberIsPlaced) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = kRoadMaster;
    road.scene.guildId = kRoadMaster;  // the player founded the guild: its id is his
    road.scene.guildName = "Ours";
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, kChartServiceLine)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;

    // 0x2103: the guild's record, 245 bytes.
    kit::LeBytes record;
    record.U32(kRoadMaster).Text("Ours", 18).Text("", 101).Text("", 101).U32(0).U32(0).U32(0).U8(0).U8(0).U32(0).U8(0).U16(0);
    ASSERT_EQ(record.Str().size(), 245u);
    ASSERT_TRUE(road.server.SendFrame(0x2103, kit::BodyOf(record)));
    // 0x2104: count, one byte, the 49-byte entries.
    kit::LeBytes table;
    table.U8(3).U8(0);
    table.Bytes(kit::MemberInfoBytes(0x30100, kRoadMaster, "Me", 5, 0xFF, 1, 1));
    table.Bytes(kit::MemberInfoBytes(0x30100, kChartPlaced, "Ann", 2, 0x44, 2, 1));
    table.Bytes(kit::MemberInfoBytes(0x30100, kChartFree, "bob", 1, 0x04));
    ASSERT_TRUE(road.server.SendFrame(0x2104, kit::BodyOf(table)));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();

    // The guild key opens window 287 (centred 400 x 440) on the member list page.
    client.x.SendKey(client.window.window, "Shift_L", true);
    client.x.SendKey(client.window.window, "Shift_L", false);
    kit::PressKey(client, "g");
    const int px = (W - 400) / 2, py = (H - 440) / 2;
    const int ax = px + 10, ay = py + 48;  // the chart area (control 9)
    auto count = [&](uint32_t colour, int x, int y, int w, int h) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(colour, 8, x, y, w, h) : -1;
    };
    // Node 1's dot (level 2, first place) and the master's detail box (the current node's).
    EXPECT_TRUE(kit::Eventually([&] { return count(kRankOneDot, ax + 327, ay + 2 + 13, 4, 7) >= 20; }, 8000))
        << client.Stderr();
    EXPECT_GT(count(kRankOneBox, ax + 94, ay + 138, 86, 35), 200);
    EXPECT_EQ(count(kRankOneBox, ax + 165, ay + 248, 86, 35), 0);  // the right child's box is empty
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("guild-chart");
    }

    // bob found by name (edit box 15 at (510, 114), button 14 at (650, 114)) heads the list (510,
    // 156); he is dragged from there onto the right child's box.
    ASSERT_TRUE(client.x.Click(client.window.window, px + 510 + 20, py + 114 + 9, 1));
    kit::Eventually([] { return false; }, 200);
    for (const char* key : {"b", "o", "b"}) kit::PressKey(client, key);
    ASSERT_TRUE(client.x.Click(client.window.window, px + 650 + 20, py + 114 + 9, 1));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Drag(client.window.window, px + 560, py + 156 + 7, ax + 166 + 40, ay + 249 + 15));
    ASSERT_TRUE(road.WaitForRequest(0x2111, 5000)) << client.Stderr();
    std::vector<uint8_t> body;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x2111) body = frame.body;
    EXPECT_EQ(body, kit::BodyOf(kit::LeBytes().U32(kChartFree).U8(2).U16(2)));

    // The place change: the right child's box shows Bob's rank box.
    ASSERT_TRUE(road.server.SendFrame(0x2112, kit::BodyOf(kit::LeBytes().U32(kChartFree).U8(2).U16(2))));
    EXPECT_TRUE(kit::Eventually([&] { return count(kRankOneBox, ax + 165, ay + 248, 86, 35) > 200; }, 5000))
        << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("guild-chart-placed");
    }
    client.process.Kill();
}

}  // namespace
