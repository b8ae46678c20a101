// The real client in the game frame against the server double, with a quest under way since login:
// a party member's quest share offer opens window 459; the player's click on Accept asks for the
// quest and answers the offer (both requests byte for byte); after the server's answer the quest
// key (Q) opens the tracker, which lists both quests in the colour of their level; the summary key
// (K) opens and closes the followed-quests window; the mini map bar's quest button toggles the tracker
// and its slide buttons move the bar off the screen and back; a click on the login quest's row opens window 458
// beside the tracker with the quest's name; its give-up button asks first, and OK sends the give-up
// request (byte for byte), whose answer takes that quest off the tracker.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFrameColour = 0x184878;  // quest_frame.qtx
constexpr uint32_t kRed = 0xFF0000;          // a quest whose required level the player has not passed
constexpr uint32_t kDialogButton = 0x46506E; // the question's OK and Cancel (login_button.qtx)
constexpr int kTolerance = 6;

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Box Find(const kit::WindowShot& shot, uint32_t colour, int x0, int y0, int w, int h) {
    Box b;
    for (int y = std::max(0, y0); y < std::min(shot.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(shot.width, x0 + w); ++x) {
            if (!kit::WindowShot::Near(shot.At(x, y), colour, kTolerance)) continue;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
            ++b.count;
        }
    return b;
}

std::vector<uint8_t> Request(kit::GameRoad& road, uint16_t opcode) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) return frame.body;
    return {};
}

TEST(QuestClient, TheLoginQuestAndASharedOneAreTrackedAndOneIsGivenUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.level = 1;  // the tracker writes quests of the player's level and above in red
    road.scene.acceptedQuests = {2};  // "Wolves at the mill" (required level 5), under way
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;

    // Ann (601) and the player in one party (0x1703: six 56-byte member records, then the leaver).
    kit::LeBytes party;
    party.U32(1).U32(601).Text("Ann", 20).Zeros(56 - 28);
    party.U32(road.scene.typeWord).U32(uint32_t(road.scene.characterId)).Text(road.scene.name, 20).Zeros(56 - 28);
    party.Zeros(4 * 56).U32(0);
    ASSERT_TRUE(road.server.SendFrame(0x1703, kit::BodyOf(party)));

    // The offer of quest 1 ("A letter for the gate") from member 601: window 459, 300 x 120, in
    // the middle of the screen.
    ASSERT_TRUE(road.server.SendFrame(0x171C, kit::BodyOf(kit::LeBytes().U32(601).U32(0).U32(1).U8(0))));
    kit::WindowShot shot;
    Box offer;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        offer = Find(shot, kFrameColour, W / 2 - 200, H / 2 - 100, 400, 200);
        return offer.count >= 300 * 120 / 2;
    }, 8000)) << offer.count << "\n" << client.Stderr();
    shot.SaveIfAsked("quest-offer");
    ASSERT_GE(offer.count, 300 * 120 / 2);
    EXPECT_NEAR(offer.right - offer.left + 1, 300, 2);

    // Accept (60, 90 in the window): the quest's accept request and the answer to the offer.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, offer.left + 100, offer.top + 101));
    ASSERT_TRUE(road.WaitForRequest(0x171D, 5000)) << client.Stderr();
    ASSERT_TRUE(road.WaitForRequest(0x1A03, 5000)) << client.Stderr();
    EXPECT_EQ(Request(road, 0x1A03), kit::BodyOf(kit::LeBytes().U32(1)));
    EXPECT_EQ(Request(road, 0x171D), kit::BodyOf(kit::LeBytes().U32(601).U32(1).U8(0)));  // the party named after Ann
    ASSERT_TRUE(road.server.SendFrame(0x1A03, kit::BodyOf(kit::LeBytes().U8(0).U32(1))));

    // Q opens the tracker (400 x 320 at the left edge, half its height above the middle): the two
    // quests' rows (required levels 1 and 5, a level-1 player) are written in red in the tree (70
    // down), the letter (quest level 1) above the wolves (quest level 6).
    const int top = H / 2 - 160;
    std::vector<Box> rows;
    auto redRows = [&] {
        rows.clear();
        for (int y = top + 70; y < top + 290; ++y) {
            const Box line = Find(shot, kRed, 0, y, 400, 1);
            if (line.count == 0) continue;
            if (rows.empty() || y > rows.back().bottom + 3) rows.push_back(line);
            Box& r = rows.back();
            r.left = std::min(r.left, line.left);
            r.right = std::max(r.right, line.right);
            r.top = std::min(r.top, y);
            r.bottom = y;
            r.count += line.count;
        }
        return rows;
    };
    kit::PressKey(client, "q");
    const bool listed = kit::Eventually([&] { return shot.Read(client.x, client.window) && redRows().size() == 2; }, 10000);
    EXPECT_TRUE(listed) << rows.size() << "\n" << client.Stderr();
    shot.SaveIfAsked("quest-tracker");
    ASSERT_TRUE(listed);
    EXPECT_GE(Find(shot, kFrameColour, 0, top, 400, 320).count, 400 * 320 / 3);
    const Box row = rows[1];

    // K opens the followed quests' window (260 x 300 in the middle of the screen) and closes it.
    const int sx = std::max(400, W / 2 - 130), sw = W / 2 + 130 - sx;
    auto summaryShown = [&] {
        return shot.Read(client.x, client.window) && Find(shot, kFrameColour, sx, H / 2 - 150, sw, 300).count >= sw * 300 / 2;
    };
    for (bool open : {true, false}) {
        kit::PressKey(client, "k");
        const bool toggled = kit::Eventually([&] { return summaryShown() == open; }, 10000);
        EXPECT_TRUE(toggled) << open << "\n" << client.Stderr();
        if (open) shot.SaveIfAsked("quest-summary");
    }

    // A click on the row opens window 458 at the tracker's right edge with the quest's name.
    ASSERT_TRUE(client.x.Click(client.window.window, (row.left + row.right) / 2, (row.top + row.bottom) / 2));
    Box infos;
    int nameInk = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        infos = Find(shot, kFrameColour, 400, top, 320, 420);
        nameInk = 0;
        for (int y = top + 24; y < top + 40; ++y)
            for (int x = 408; x < 708; ++x) nameInk += !kit::WindowShot::Near(shot.At(x, y), kFrameColour, kTolerance);
        return infos.count >= 320 * 420 / 3 && nameInk >= 30;
    }, 8000)) << infos.count << " " << nameInk << "\n" << client.Stderr();
    shot.SaveIfAsked("quest-infos");
    EXPECT_EQ(infos.left, 400);

    // Give up (132, 394 in window 458) asks first: OK, the left of the question's two buttons,
    // sends the give-up request; the server's answer takes the row out of the tracker.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, 400 + 132 + 30, top + 394 + 10));
    // The two buttons' rows are those with at least 80 pixels of the button colour.
    Box buttons;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        buttons = Box();
        for (int y = H / 2 - 150; y < H / 2 + 150; ++y) {
            const Box line = Find(shot, kDialogButton, W / 2 - 250, y, 500, 1);
            if (line.count < 80) continue;
            buttons.left = std::min(buttons.left, line.left);
            buttons.top = std::min(buttons.top, y);
            buttons.bottom = std::max(buttons.bottom, y);
            buttons.count += line.count;
        }
        return buttons.bottom - buttons.top >= 15;
    }, 8000)) << buttons.count << "\n" << client.Stderr();
    shot.SaveIfAsked("quest-give-up");
    ASSERT_TRUE(client.x.Click(client.window.window, buttons.left + 30, (buttons.top + buttons.bottom) / 2));
    ASSERT_TRUE(road.WaitForRequest(0x1A05, 5000)) << client.Stderr();
    EXPECT_EQ(Request(road, 0x1A05), kit::BodyOf(kit::LeBytes().U32(2)));
    ASSERT_TRUE(road.server.SendFrame(0x1A05, kit::BodyOf(kit::LeBytes().U32(2).U8(0))));
    EXPECT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window) && redRows().size() == 1; }, 8000))
        << rows.size() << "\n" << client.Stderr();

    client.process.Kill();
}

}  // namespace

namespace {

constexpr uint32_t kQuestIcon = 0x5A6E8C;  // quest_button.qtx

// The mini map's feature bar (a column right under the mini map) holds the quest icon: a click
// opens the tracker at the left edge, a second click closes it.
TEST(QuestClient, TheMiniMapBarsQuestButtonTogglesTheTracker) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    kit::WindowShot shot;
    Box icon;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        icon = Find(shot, kQuestIcon, W - 200, 150, 200, H - 150);
        return icon.count >= 100;
    }, 8000)) << icon.count << "\n" << client.Stderr();
    shot.SaveIfAsked("minimap-bar");
    ASSERT_GE(icon.count, 100);
    const int top = H / 2 - 160;
    auto trackerShown = [&] {
        return shot.Read(client.x, client.window) && Find(shot, kFrameColour, 0, top, 400, 320).count >= 400 * 320 / 3;
    };
    EXPECT_FALSE(trackerShown());
    for (bool open : {true, false}) {
        ASSERT_TRUE(client.x.Click(client.window.window, (icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2));
        EXPECT_TRUE(kit::Eventually([&] { return trackerShown() == open; }, 4000))
            << open << "\n" << client.Stderr();
        if (open) shot.SaveIfAsked("minimap-bar-tracker");
    }
    // The slide-out button (24 x 24, 3 pixels right of the bar's corner 32 pixels in from the mini
    // map's right edge, right under it) takes the icons off the screen within half a second (plus a
    // frame's read); the slide-in button in its place brings them back.
    const int slideX = W - 4 - 32 + 3 + 12, slideY = 4 + 176 + 12;
    auto iconShown = [&] {
        return shot.Read(client.x, client.window) && Find(shot, kQuestIcon, W - 200, 150, 200, H - 150).count >= 100;
    };
    ASSERT_TRUE(client.x.Click(client.window.window, slideX, slideY));
    EXPECT_TRUE(kit::Eventually([&] { return !iconShown(); }, 1000)) << client.Stderr();
    shot.SaveIfAsked("minimap-bar-out");
    ASSERT_TRUE(client.x.Click(client.window.window, slideX, slideY));
    EXPECT_TRUE(kit::Eventually(iconShown, 3000)) << client.Stderr();
}

}  // namespace
