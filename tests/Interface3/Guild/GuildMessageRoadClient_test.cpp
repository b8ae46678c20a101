// The real client in the game frame of a service with the older guild windows (switch 97), the
// player master of the double's guild: the guild key opens window 287, its notice tab the message
// manager (291), whose first showing asks for the rank entries and the donation log; the double's
// two rank entries show as rows of list 11; a typed notice goes out as 0x2116's 101 bytes. Its skill
// tab (294) draws the usable skill of the master's slots whole, the held one dimmed, the others not.
#include "support/GameRoad.h"
#include "support/GuildBodies.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kOldGuildServiceLine = "setvariable DeveloperServiceTag KV_4.0.0.0\n";
constexpr uint32_t kMsgRoadMaster = 4242;

std::vector<uint8_t> MsgRoadBytes(const kit::LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

// The guild's record (0x2103, 245 bytes) and its member table with the master's rights 0xFF.
void SendOurGuild(kit::GameRoad& road) {
    kit::LeBytes record;
    record.U32(kMsgRoadMaster).Text("Ours", 18).Text("", 101).Text("", 101).U32(0).U32(0).U32(0).U8(0).U8(0).U32(0).U8(0).U16(0);
    ASSERT_EQ(record.Str().size(), 245u);
    ASSERT_TRUE(road.server.SendFrame(0x2103, MsgRoadBytes(record)));
    kit::LeBytes table;
    table.U8(1).U8(0).Bytes(kit::MemberInfoBytes(0x30100, kMsgRoadMaster, "Me", 5, 0xFF, 1, 1));
    ASSERT_TRUE(road.server.SendFrame(0x2104, MsgRoadBytes(table)));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
}

// The guild key: window 287 on its member page, centred.
void OpenGuildWindow(kit::ShownClient& client) {
    client.x.SendKey(client.window.window, "Shift_L", true);
    client.x.SendKey(client.window.window, "Shift_L", false);
    kit::PressKey(client, "g");
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
}

std::vector<uint8_t> LastBody(kit::GameRoad& road, uint16_t opcode) {
    std::vector<uint8_t> body;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) body = frame.body;
    return body;
}

TEST(GuildMessageRoadClient, TheNoticeTabListsRankEntriesAndSendsATypedNotice) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = kMsgRoadMaster;
    road.scene.guildId = kMsgRoadMaster;  // the player founded the guild
    road.scene.guildName = "Ours";
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, kOldGuildServiceLine)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;

    SendOurGuild(road);
    if (HasFatalFailure()) return;

    // The guild key opens window 287 on its member page; its notice tab (270, 24) shows page 291.
    OpenGuildWindow(client);
    const int px = (W - 400) / 2, py = (H - 440) / 2;
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, px + 270 + 33, py + 24 + 9, 1));
    ASSERT_TRUE(road.WaitForRequest(0x211A, 5000)) << client.Stderr();
    ASSERT_TRUE(road.WaitForRequest(0x211E, 5000)) << client.Stderr();

    // Two rank entries written by hand (131-byte records): their rows appear in list 11 (10, 112).
    const int lx = px + 10, ly = py + 112;
    std::vector<uint32_t> listBefore;
    ASSERT_TRUE(kit::Eventually([&] { return client.x.ReadPixels(client.window.window, lx, ly, 360, 34, listBefore); }, 3000));
    kit::LeBytes ranks;
    ranks.U8(0).U8(2);
    ranks.U32(0).Text("Annabel", 21).U8(40).I32(1).Text("First", 101);
    ranks.U32(0).Text("Bertram", 21).U8(35).I32(2).Text("Second", 101);
    ASSERT_EQ(ranks.Str().size(), 2u + 2 * 131);
    ASSERT_TRUE(road.server.SendFrame(0x211A, MsgRoadBytes(ranks)));
    // Each of the first two row bands (17 pixel lines each) changes.
    auto bandChanged = [&](const std::vector<uint32_t>& now, int band) {
        const size_t from = size_t(band) * 17 * 360, to = from + 17 * 360;
        return now.size() == listBefore.size() &&
               !std::equal(now.begin() + long(from), now.begin() + long(to), listBefore.begin() + long(from));
    };
    EXPECT_TRUE(kit::Eventually([&] {
        std::vector<uint32_t> list;
        return client.x.ReadPixels(client.window.window, lx, ly, 360, 34, list) && bandChanged(list, 0) &&
               bandChanged(list, 1);
    }, 5000)) << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("guild-message-ranks");
    }

    // The notice edit (10, 68), typed keys, the send button (234, 68): 0x2116 with 101 bytes.
    ASSERT_TRUE(client.x.Click(client.window.window, px + 10 + 20, py + 68 + 9, 1));
    kit::Eventually([] { return false; }, 200);
    for (const char* key : {"h", "e", "l", "l", "o"}) kit::PressKey(client, key);
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, px + 234 + 25, py + 68 + 9, 1));
    ASSERT_TRUE(road.WaitForRequest(0x2116, 5000)) << client.Stderr();
    EXPECT_EQ(LastBody(road, 0x2116), MsgRoadBytes(kit::LeBytes().Text("hello", 101)));
    client.process.Kill();
}

TEST(GuildMessageRoadClient, TheSkillTabDrawsUsableSkillsWholeAndHeldOnesDimmed) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = kMsgRoadMaster;
    road.scene.guildId = kMsgRoadMaster;
    road.scene.guildName = "Ours";
    // Row 0 of the tree: 36866 usable, 36865 held, 36868 not held; one icon (skill_guild.qtx) for all.
    road.scene.skills = {101, 36866, 36865};
    road.scene.skillPoints = {{36866, 2}, {36865, 1}};
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, kOldGuildServiceLine)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    SendOurGuild(road);
    if (HasFatalFailure()) return;
    OpenGuildWindow(client);
    const int px = (client.window.width - 400) / 2, py = (client.window.height - 440) / 2;
    ASSERT_TRUE(client.x.Click(client.window.window, px + 340 + 33, py + 24 + 9, 1));  // the skills tab

    // The first row's icons stand at (88 + 60 column, 105) of the page; their middles are read.
    constexpr uint32_t kIcon = 0x325AC8;  // skill_guild.qtx at its middle: the banner's blue
    auto middle = [&](const kit::WindowShot& shot, int column) { return shot.At(px + 88 + 60 * column + 16, py + 105 + 16); };
    kit::WindowShot shot;
    EXPECT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window) && kit::WindowShot::Near(middle(shot, 0), kIcon, 12); }, 5000))
        << std::hex << middle(shot, 0) << " " << client.Stderr();
    shot.SaveIfAsked("guild-skill-page");
    // Dimmed: the icon in grey 100 at alpha 170 over what lies behind, which shows bare at 36868.
    const uint32_t behind = middle(shot, 2);
    auto channel = [](uint32_t c, int shift) { return int(c >> shift & 0xFF); };
    uint32_t dimmed = 0;
    for (int shift : {16, 8, 0})
        dimmed |= uint32_t((channel(kIcon, shift) * 100 / 255 * 170 + channel(behind, shift) * 85) / 255) << shift;
    EXPECT_TRUE(kit::WindowShot::Near(middle(shot, 1), dimmed, 12)) << std::hex << middle(shot, 1) << " " << dimmed;
    EXPECT_FALSE(kit::WindowShot::Near(behind, kIcon, 40)) << std::hex << behind;
    EXPECT_FALSE(kit::WindowShot::Near(behind, dimmed, 8)) << std::hex << behind;
    client.process.Kill();
}

}  // namespace
