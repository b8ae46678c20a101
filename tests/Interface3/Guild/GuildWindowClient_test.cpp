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
    // the windows of the set-file answer settle
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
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

// The formation page on the road: opening window 18 asks for the player's formation; the double's
// answer (the top, the player, three subordinates) puts the member box picture at the subordinates'
// cells; the member list tab asks for the list and shows the double's rows.
TEST(GuildWindowClient, TheFormationChartAndTheMemberList) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4242;
    road.scene.guildId = 500;
    road.scene.guildName = "Ours";
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    const int px = (W - 400) / 2, py = (H - 440) / 2;
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    client.x.SendKey(client.window.window, "Shift_L", true);
    client.x.SendKey(client.window.window, "Shift_L", false);
    kit::Eventually([] { return false; }, 200);

    // The chart area (10, 70) of the page; a member box is 70 x 30, one column 74 px, one row 46
    // px; five columns in view centre column 4, so column c stands at (c - 2) x 74; the rows below
    // the master's are 4 px lower. Above a box's button (57, 0, 13 x 7) only its picture shows: its
    // fill, but for the frame's bevel row and right edge (some 60 of the 91 pixels).
    constexpr uint32_t kBoxPicture = 0x1C5A38;  // guild_box.qtx.map's fill
    const int ax = px + 10, ay = py + 70;
    auto boxAt = [&](int row, int column) {
        kit::WindowShot shot;
        const int x = ax + (column - 2) * 74, y = ay + row * 46 + 4;
        return shot.Read(client.x, client.window) ? shot.CountIn(kBoxPicture, 8, x + 57, y, 13, 7) : -1;
    };
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, 254 + 16, H - 36 + 18, 1));  // the menu bar's guild button
    ASSERT_TRUE(road.WaitForRequest(0x1C18, 8000)) << client.Stderr();
    EXPECT_EQ(FirstGuildRequest(road, 0x1C18), (std::vector<uint8_t>{0x92, 0x10, 0, 0}));  // 4242
    kit::Eventually([] { return false; }, 300);
    for (int column : {2, 3, 4}) EXPECT_EQ(boxAt(2, column), 0) << column;

    kit::LeBytes answer;
    auto entry = [](uint32_t id, const char* name, uint8_t rank, int16_t level) {
        return kit::LeBytes().U32(id).Text(name, 21).U8(rank).U8(1).U8(0).I16(level).Str();
    };
    answer.U8(0).Bytes(entry(4242, "Me", 4, 40)).Bytes(entry(500, "Grand", 9, 90)).U8(1).U8(3);
    answer.Bytes(entry(500, "Grand", 9, 90)).Bytes(entry(601, "Ann", 1, 20)).Bytes(entry(602, "Bob", 1, 21));
    answer.Bytes(entry(603, "Cid", 1, 22)).Zeros(30 * 10);
    ASSERT_EQ(answer.Str().size(), 483u);
    ASSERT_TRUE(road.server.SendFrame(0x1C18, std::vector<uint8_t>(answer.Str().begin(), answer.Str().end())));
    EXPECT_TRUE(kit::Eventually([&] { return boxAt(2, 2) > 40 && boxAt(2, 3) > 40 && boxAt(2, 4) > 40; }, 5000))
        << client.Stderr();
    EXPECT_EQ(boxAt(2, 5), 0);  // nothing right of the spine
    EXPECT_GT(boxAt(1, 4), 40);  // the player below the top
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("guild-formation");
    }

    // Tab 124 (control 3 at (10, 44)): a member's list asks 0x1C26; the answer's rows appear in the
    // list (10, 90, 368 x 290).
    std::vector<uint32_t> listBefore;
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, px + 10 + 45, py + 44 + 10, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1C26, 5000)) << client.Stderr();
    EXPECT_TRUE(FirstGuildRequest(road, 0x1C26).empty());
    ASSERT_TRUE(kit::Eventually([&] { return client.x.ReadPixels(client.window.window, px + 10, py + 90, 360, 48, listBefore); }, 3000));
    kit::LeBytes list;
    auto member = [](uint32_t id, const char* name, int16_t level, uint8_t grade, bool online) {
        return kit::LeBytes().U32(0x30100).U32(id).Text(name, 21).I16(level).U8(7).U8(grade).U8(online ? 1 : 0).Str();
    };
    list.U8(0).I16(2).I16(2).U8(2).Bytes(member(4242, "Me", 40, 2, true)).Bytes(member(601, "Ann", 20, 1, true));
    list.Zeros(34 * 98);
    ASSERT_EQ(list.Str().size(), 3406u);
    ASSERT_TRUE(road.server.SendFrame(0x1C26, std::vector<uint8_t>(list.Str().begin(), list.Str().end())));
    EXPECT_TRUE(kit::Eventually([&] {
        std::vector<uint32_t> rows;
        return client.x.ReadPixels(client.window.window, px + 10, py + 90, 360, 48, rows) && rows != listBefore;
    }, 5000)) << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("guild-member-list");
    }
    client.process.Kill();
}

}  // namespace
