// The real client in the game frame against the server double: a party list with a member standing
// near shows his row with a life bar in the mini party status; F2 targets him and opens the target
// window; the menu bar's party button opens the party window, which shows both rows, and its leave
// button sends the leave request; a loot division notice opens the loot division window of the
// developer test service.
#include "support/ClientProcess.h"
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/RoadFixture.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPartyLifeColour = 0xC81E1E;    // the life bar picture (image 692)
constexpr int kPartyTolerance = 8;
constexpr uint32_t kMemberType = 0x30104, kMemberId = 601;  // a human woman of the sample data

void Record(kit::LeBytes& b, uint32_t type, uint32_t id, const std::string& name) {
    b.U32(type).U32(id).Text(name, 21).I32(90).I32(100).I32(40).I32(50).U16(12).U8(0).Zeros(8);
}

void Press(kit::ShownClient& client, const char* key) {
    client.x.SendKey(client.window.window, key, true);
    kit::Eventually([] { return false; }, 120);
    client.x.SendKey(client.window.window, key, false);
}

// The widest run of the life colour on one row of the rectangle.
int WidestRun(const kit::WindowShot& shot, int x, int y, int w, int h) {
    int best = 0;
    for (int yy = y; yy < y + h; ++yy) {
        int run = 0;
        for (int xx = x; xx < x + w; ++xx) {
            run = kit::WindowShot::Near(shot.At(xx, yy), kPartyLifeColour, kPartyTolerance) ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

class PartyClient : public kit::GameFrameTest {};

TEST_F(PartyClient, TheMemberRowTheFunctionKeyAndThePartyWindow) {
    road.scene.typeWord = 0x30180;
    // The developer test service: its switch 206 brings the loot division window.
    ASSERT_NO_FATAL_FAILURE(EnterGame("setvariable DeveloperServiceTag KV_9.9.9.9\n"));
    const uint32_t selfId = uint32_t(road.scene.characterId);

    // A member standing next to the player, then the party list: the player leads.
    kit::PlayerAppearBytes member;
    member.type = kMemberType;
    member.id = kMemberId;
    member.name = "Ann";
    member.x = road.scene.x + 150;
    member.y = road.scene.y;
    member.z = road.scene.z + 150;
    ASSERT_TRUE(road.server.SendFrame(0x1209, member.Bytes()));
    kit::LeBytes list;
    Record(list, road.scene.typeWord, selfId, road.scene.name);
    Record(list, kMemberType, kMemberId, "Ann");
    list.Zeros(56 * 4).I32(1);
    ASSERT_TRUE(road.server.SendFrame(0x1703, kit::BodyOf(list)));

    // Window 83: one row of 223 x 32 at the left edge below the character status, its life bar
    // (150 pixels at full life, 40 in from the row's left) 135 pixels wide at 90 of 100.
    kit::WindowShot shot;
    int run = 0, rowTop = -1;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        for (int y = 90; y < 400 && rowTop < 0; ++y)
            if (WidestRun(shot, 40, y, 160, 1) >= 120) rowTop = y - 15;
        run = rowTop < 0 ? 0 : WidestRun(shot, 40, rowTop, 160, 32);
        return run >= 130;
    }, 10000)) << run << "\n" << client.Stderr();
    shot.SaveIfAsked("party-mini");
    EXPECT_NEAR(run, 135, 3);

    // F2 targets the member: the target window shows its life bar along the top of the screen.
    const int topBefore = shot.CountIn(kPartyLifeColour, kPartyTolerance, 0, 0, shot.width, 60);
    Press(client, "F2");
    int topAfter = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        topAfter = shot.CountIn(kPartyLifeColour, kPartyTolerance, 0, 0, shot.width, 60);
        return topAfter - topBefore >= 150 * 6;
    }, 8000)) << topBefore << " " << topAfter << "\n" << client.Stderr();
    shot.SaveIfAsked("party-target");

    // The player at half life, so that its own row shows a bar of half the width.
    ASSERT_TRUE(road.server.SendFrame(0x1806, kit::BodyOf(kit::LeBytes().U32(5).U8(0).U32(road.scene.typeWord).U32(selfId)
                                                        .I32(50).I32(100).I32(40).I32(100))));
    // The menu bar's party button (its ninth control, 218 px right of the bar's left edge, the bar
    // along the bottom) opens window 15 at the right edge, 160 down: rows 0 and 1 (70 pixels apart)
    // draw their life bars 18 pixels below the row.
    road.server.ClearReceived();
    const int left = client.window.width - 240, top = 160;
    int row0 = 0, row1 = 0;
    ASSERT_TRUE(client.x.Click(client.window.window, 218 + 16, client.window.height - 36 + 18, 1));
    const bool shown = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        row0 = WidestRun(shot, left + 8, top + 24 + 18, 224, 6);
        row1 = WidestRun(shot, left + 8, top + 94 + 18, 224, 6);
        return row0 >= 100 && row1 >= 195;
    }, 8000);
    EXPECT_TRUE(shown) << row0 << " " << row1 << "\n" << client.Stderr();
    shot.SaveIfAsked("party-window");
    EXPECT_NEAR(row0, 224 / 2, 3);
    EXPECT_NEAR(row1, 224 * 90 / 100, 3);

    // The leave button (the fourth control, 38 pixels in on the button row 450 down).
    ASSERT_TRUE(client.x.Click(client.window.window, left + 38 + 16, top + 450 + 10));
    ASSERT_TRUE(road.WaitForRequest(0x1705, 5000)) << client.Stderr();
    std::vector<uint8_t> leave;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x1705) leave = frame.body;
    EXPECT_EQ(leave, kit::BodyOf(kit::LeBytes().U32(selfId).U32(selfId).U8(0)));

    // The loot division: a notice whose first seat stands in the start phase (7) opens window 382,
    // 420 x 400 in the middle of the screen, made on entering the game screen under the service's
    // switch. It draws its three card buttons (40 x 24, 140 in and 300 down, 10 apart).
    const int cx = client.window.width / 2 - 210, cy = client.window.height / 2 - 200;
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    std::vector<uint8_t> notice(1201, 0);
    notice[1 + 1] = 7;
    ASSERT_TRUE(road.server.SendFrame(0x1717, notice));
    int cards = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        cards = 0;
        for (int y = cy + 300; y < cy + 324; ++y)
            for (int x = cx + 140; x < cx + 280; ++x) cards += !kit::WindowShot::Near(shot.At(x, y), before.At(x, y), 4);
        return cards >= 2000;
    }, 8000)) << cards << "\n" << client.Stderr();
    shot.SaveIfAsked("party-loot-division");

}

}  // namespace
