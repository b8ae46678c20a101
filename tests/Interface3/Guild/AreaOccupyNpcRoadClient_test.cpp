// The real client in the game frame against the server double, the player a guild master: the war
// keeper's row opens window 204 on its application page, which asks for the list (0x2204); the
// double's page of two guilds shows two rows and the area icons of the one that applied for areas 1
// and 3; the apply button's pop-up, area 1 checked, sends 0x2202. The war gate, with the war on,
// opens the war entrance (217) and its spawn points (219), which send the entry request 0x2209. A
// statue's war-object notice (0x221C) gives it an owner the client asks about; the destruction of a
// war object by the own guild shows window 204's notice across the screen while 204 is closed; the
// war's start (0x2201 state 3) and a war object's notice (0x221D) show their banners (window 309).
#include "support/AreaWarBodies.h"
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/GuildBodies.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <thread>

namespace area_npc_road_test {

constexpr uint32_t kWarKeeper = 0x5001C;   // job 267: the area-occupation war row (data/tables/NPC.tsv)
constexpr int kWarRow = 66;                // its menu action
constexpr uint32_t kWarGate = 0x5001B;     // job 16: straight to the war entrance
constexpr uint32_t kPlayerType = 0x30180;  // the sample human male
// The page's pictures (data/textures/bitmaps/interface4/ui/areawar_*.qtx.solid).
constexpr uint32_t kRateFrame = 0x284628;  // areawar_rate_frame.qtx: 40 70 40
constexpr uint32_t kFrame = 0x1E2C46, kArea1 = 0xFA0A82, kArea2 = 0x0AFA82, kArea3 = 0xFA820A;
constexpr int kPageWidth = 420, kPageHeight = 300;
// The war windows' pictures (areawin_*.qtx.solid): the entrance, spawn point and information frames,
// a checked box, the score window's back.
constexpr uint32_t kWinFrame = 0x22283A, kChecked = 0x5AC85A, kScoreBack = 0x141A2C;
constexpr uint32_t kRegionName = 0xFFFF00;  // the region's name, in yellow, on entering it
constexpr uint32_t kStatue = 0x470001;      // a guild statue with a template in the sample tables
constexpr uint32_t kNotice = 0xF1EF2D;      // window 204's timed notice
// The banners (areawin_banner*.qtx.solid): picture 0 alone, pictures 5 and 6 the halves of banner 5.
constexpr uint32_t kBanner0 = 0xC82828, kBanner5 = 0xC828C8, kBanner6 = 0x9628C8;

// 0x2204 page 1 of 1: "Oaks" (the player's, areas 1 and 3) and "Elms" (no area), 4268 bytes.
std::vector<uint8_t> TwoGuildPage(uint32_t own) {
    kit::LeBytes b;
    b.U8(0).U8(0).U8(1).U8(1).U16(0).I16(2);
    b.U32(own).Text("Oaks", 18).Text("Tester", 21).I16(30).I16(1).Text("", 18).U8(0x05).U8(0).I16(12).U16(0);
    b.U32(own + 1).Text("Elms", 18).Text("Eve", 21).I16(20).I16(2).Text("", 18).U8(0).U8(0).I16(8).U16(0);
    b.At(4268);
    return kit::BodyOf(b);
}

bool Bright(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 150 && (rgb >> 8 & 0xFF) > 150; }

class AreaOccupyNpcRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        road.scene.typeWord = kPlayerType;
        road.scene.guildId = uint32_t(road.scene.characterId);  // the player leads the guild
        road.scene.guildName = "Oaks";
        road.scene.level = 40;  // the war gate turns away players below 30 on this service (switch 130)
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
        ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    }
    void TearDown() override { road.client.process.Kill(); }

    const kit::GameServerDouble::Frame* Find(uint16_t opcode) {
        frames = road.server.Received();
        for (const auto& frame : frames)
            if (frame.opcode == opcode) return &frame;
        return nullptr;
    }
    bool Asked(uint16_t opcode, int timeoutMs) {
        return kit::Eventually([&] { return Find(opcode) != nullptr; }, timeoutMs);
    }
    void MoveAndClick(int x, int y, int button) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        road.client.x.Click(road.client.window.window, x, y, button);
    }

    // An NPC of that type appears beside the player and is right-clicked once where the pointer finds it.
    bool RightClickNpc(uint32_t type, uint32_t id, std::string& why) {
        why = "no NPC figure";
        if (!road.ShowNpcAtPlayer(type, id)) return false;
        road.server.ClearReceived();
        return kit::RightClickEntity(road.client, type, why);
    }

    // The war open to applications (state 1); the war keeper beside the player: a right click opens
    // its talk menu, whose war row opens 204 on its application page, which asks for the list. The
    // page's origin is found by its frame.
    void OpenWarPage() {
        ASSERT_TRUE(road.server.SendFrame(0x2201, {1, 1}));
        std::string why;
        const size_t from = road.client.process.StderrSize();
        ASSERT_TRUE(RightClickNpc(kWarKeeper, 605, why)) << why << "\n" << road.client.Stderr();
        ASSERT_TRUE(kit::ClickNpcMenuRow(road.client, kWarRow, from, why)) << why << "\n" << road.client.Stderr();
        const bool asked = Asked(0x2204, 10000);
        ASSERT_TRUE(asked) << road.client.Stderr();
        EXPECT_EQ(Find(0x2204)->body, (std::vector<uint8_t>{0}));

        // The page's frame, where its layout centres it.
        int left = 0, top = 0, right = -1, bottom = -1, count = 0;
        ASSERT_TRUE(kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(road.client.x, road.client.window)) return false;
            return shot.BoxOf(kFrame, 3, left, top, right, bottom, count) && right - left + 1 >= kPageWidth - 20 &&
                   bottom - top + 1 >= kPageHeight - 40;
        }, 4000)) << road.client.Stderr();
        pageX = right + 1 - kPageWidth;
        pageY = bottom + 1 - kPageHeight;
    }

    // Whether a war window of that size (the entrance, spawn point and information windows share one
    // frame picture) is drawn where its layout centres it; x, y its origin.
    bool FindWarWindow(const kit::WindowShot& shot, int width, int height, int& x, int& y) {
        x = (road.client.window.width - width) / 2;
        y = (road.client.window.height - height) / 2;
        return shot.CountIn(kWinFrame, 3, x, y, width, height) >= width * height / 3;
    }

    // The player a guild master with every permission (the member table); the war on (state 3,
    // stage 5) and the guild holding area 1 (0x2219): the war gate's right click opens the entrance
    // with area 1 checked, found by its frame.
    void OpenEntrance() {
        const auto& scene = road.scene;
        kit::LeBytes table;
        table.U8(1).U8(0).Bytes(kit::MemberInfoBytes(kPlayerType, uint32_t(scene.characterId), scene.name, 5, 0xFF));
        ASSERT_TRUE(road.server.SendFrame(0x2104, kit::BodyOf(table)));
        ASSERT_TRUE(road.server.SendFrame(0x2201, {3, 5}));
        ASSERT_TRUE(road.server.SendFrame(0x2219, {1, 0}));
        std::string why;
        ASSERT_TRUE(RightClickNpc(kWarGate, 606, why)) << why << "\n" << road.client.Stderr();
        kit::WindowShot shot;
        const bool shown = kit::Eventually([&] {
            return shot.Read(road.client.x, road.client.window) && FindWarWindow(shot, 240, 180, winX, winY);
        }, 10000);
        shot.SaveIfAsked("areawar-entrance");
        ASSERT_TRUE(shown) << road.client.Stderr();
        // Area 1's box checked; the other two hidden.
        EXPECT_GE(shot.CountIn(kChecked, 6, winX + 20, winY + 40, 16, 16), 200);
        EXPECT_EQ(shot.CountIn(kChecked, 6, winX, winY + 60, 240, 60), 0);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    std::vector<kit::GameServerDouble::Frame> frames;
    int pageX = 0, pageY = 0;
    int winX = 0, winY = 0;
};
// Each page's walk is a suite of its own, so that they run side by side.
class AreaOccupyPossessionRoad : public AreaOccupyNpcRoad {};
class AreaOccupyAllianceRoad : public AreaOccupyNpcRoad {};

TEST_F(AreaOccupyNpcRoad, TheWarKeeperOpensTheApplicationPageAndItsApplySendsTheArea) {
    OpenWarPage();
    if (HasFatalFailure()) return;
    const auto& scene = road.scene;
    const int w = road.client.window.width, h = road.client.window.height;
    // The page of two guilds: two rows of text, the first guild's area 1 and area 3 icons, no area 2.
    ASSERT_TRUE(road.server.SendFrame(0x2204, TwoGuildPage(uint32_t(scene.characterId))));
    const int listX = pageX + 10, rowsY = pageY + 50 + 20;
    kit::WindowShot shot;
    int icons1 = 0, icons3 = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(road.client.x, road.client.window)) return false;
        shot.SaveIfAsked("areawar-list");
        icons1 = shot.CountIn(kArea1, 6, listX, rowsY, 400, 60);
        icons3 = shot.CountIn(kArea3, 6, listX, rowsY, 400, 60);
        // Each icon's ground around its number: 130 to 180 pixels of one icon, not two.
        return icons1 >= 120 && icons3 >= 120;
    }, 4000)) << icons1 << " " << icons3 << "\n" << road.client.Stderr();
    EXPECT_LE(icons1, 220);
    EXPECT_LE(icons3, 220);
    EXPECT_EQ(shot.CountIn(kArea2, 6, 0, 0, w, h), 0);
    auto brightIn = [&](int y) {
        int n = 0;
        for (int row = y; row < y + 18; ++row)
            for (int col = listX; col < listX + 210; ++col) n += Bright(shot.At(col, row)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(brightIn(rowsY), 10);
    EXPECT_GT(brightIn(rowsY + 20), 10);
    EXPECT_EQ(brightIn(rowsY + 40), 0);

    // Apply: the pop-up opens at the page's centre with area 1 checked; its OK sends the area.
    road.server.ClearReceived();
    MoveAndClick(pageX + 10 + 40, pageY + 270 + 11, 1);
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    const int popX = pageX + kPageWidth / 2, popY = pageY + kPageHeight / 2;
    MoveAndClick(popX + 20 + 35, popY + 100 + 11, 1);
    ASSERT_TRUE(Asked(0x2202, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2202)->body, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
}

// The possession page (the master's button on page 205) asks for the permissions; the double's
// answer makes it ask for the first kind's NPCs, whose list shows the war keeper and asks for the
// kind's rates. The rates button opens the buy window; after the keeper's rates (0x2211) select its
// row, +5 and Apply send the new rates for the keeper (0x2212, the ninth byte zero).
TEST_F(AreaOccupyPossessionRoad, ThePossessionPageListsTheNpcsAndItsBuyWindowAppliesARate) {
    OpenWarPage();
    if (HasFatalFailure()) return;
    road.server.ClearReceived();
    MoveAndClick(pageX + 198 + 45, pageY + 24 + 10, 1);
    ASSERT_TRUE(Asked(0x2215, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2215)->body, (std::vector<uint8_t>{0}));
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x2215, {0, 0x01, 0}));
    ASSERT_TRUE(Asked(0x2210, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2210)->body, (std::vector<uint8_t>{1}));

    // 0x2210 from its byte table: kind 1, one NPC, 1814 bytes.
    road.server.ClearReceived();
    kit::LeBytes list;
    list.U8(0).U8(1).I32(1).U64(20500).U32(kWarKeeper).U32(605).U64(20500).U8(10).U8(15).At(1814);
    ASSERT_TRUE(road.server.SendFrame(0x2210, kit::BodyOf(list)));
    ASSERT_TRUE(Asked(0x2227, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2227)->body, (std::vector<uint8_t>{1}));
    const int rowX = pageX + 10, rowY = pageY + 72 + 20;
    kit::WindowShot shot;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(road.client.x, road.client.window)) return false;
        int n = 0;
        for (int y = rowY; y < rowY + 18; ++y)
            for (int x = rowX; x < rowX + 388; ++x) n += Bright(shot.At(x, y)) ? 1 : 0;
        return n > 10;
    }, 4000)) << road.client.Stderr();
    shot.SaveIfAsked("areawar-possession");

    // The rates button: the buy window at the page's centre column, a fifth down.
    road.server.ClearReceived();
    MoveAndClick(pageX + 10 + 50, pageY + 270 + 11, 1);
    ASSERT_TRUE(Asked(0x2227, 4000)) << road.client.Stderr();
    const int buyX = pageX + kPageWidth / 2, buyY = pageY + kPageHeight / 5;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(road.client.x, road.client.window) && shot.CountIn(kRateFrame, 6, buyX, buyY, 200, 190) > 5000;
    }, 4000)) << road.client.Stderr();
    shot.SaveIfAsked("areawar-buy");

    // The keeper's rates select its row; +5 makes the buy rate 9; Apply sends it for the keeper.
    kit::LeBytes rates;
    rates.U8(0).U8(0).U32(kWarKeeper).U32(605).U8(12).I32(700).U32(0).U8(14).I32(800).U32(0);
    ASSERT_TRUE(road.server.SendFrame(0x2211, kit::BodyOf(rates)));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    road.server.ClearReceived();
    MoveAndClick(buyX + 150 + 10, buyY + 124 + 10, 1);
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    MoveAndClick(buyX + 10 + 27, buyY + 160 + 11, 1);
    ASSERT_TRUE(Asked(0x2212, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2212)->body, (std::vector<uint8_t>{0x1C, 0x00, 0x05, 0x00, 0x5D, 0x02, 0x00, 0x00, 0, 4, 9}));
}

// The alliance button of page 205 opens page 208, which asks for page 1 (0x2216); the double's page of
// two guilds (the second allied) shows two rows; the allied row's request button sends nothing, the
// other row's sends that guild's id (0x2206).
TEST_F(AreaOccupyAllianceRoad, TheAlliancePageListsTheGuildsAndAsksARowsGuild) {
    OpenWarPage();
    if (HasFatalFailure()) return;
    const uint32_t own = uint32_t(road.scene.characterId);
    road.server.ClearReceived();
    MoveAndClick(pageX + 104 + 45, pageY + 24 + 10, 1);
    ASSERT_TRUE(Asked(0x2216, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2216)->body, (std::vector<uint8_t>{1, 0}));

    // 0x2216 from its byte table: page 1 of 1, "Elms" and "Pines" (allied with "Firs"), 4148 bytes.
    kit::LeBytes b;
    b.U8(0).U8(0).U8(1).U8(1).U16(0).U16(2);
    b.U32(own + 1).Text("Eve", 21).Text("Elms", 18).I16(20).U16(0).Text("", 18).I32(8);
    b.U32(own + 2).Text("Pat", 21).Text("Pines", 18).I16(20).U16(0).Text("Firs", 18).I32(9);
    b.At(4148);
    ASSERT_TRUE(road.server.SendFrame(0x2216, kit::BodyOf(b)));
    const int listX = pageX + 10, rowsY = pageY + 50 + 20;
    kit::WindowShot shot;
    auto brightIn = [&](int y) {
        int n = 0;
        for (int row = y; row < y + 18; ++row)
            for (int col = listX; col < listX + 200; ++col) n += Bright(shot.At(col, row)) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(road.client.x, road.client.window) && brightIn(rowsY) > 10 && brightIn(rowsY + 20) > 10;
    }, 4000)) << road.client.Stderr();
    shot.SaveIfAsked("areawar-alliance");
    EXPECT_EQ(brightIn(rowsY + 40), 0);

    road.server.ClearReceived();
    MoveAndClick(pageX + 350 + 30, pageY + 90 + 9, 1);
    // The pause proves the allied guild's row asks for nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(Find(0x2206), nullptr);
    MoveAndClick(pageX + 350 + 30, pageY + 70 + 9, 1);
    ASSERT_TRUE(Asked(0x2206, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2206)->body,
              (std::vector<uint8_t>{uint8_t(own + 1), uint8_t((own + 1) >> 8), uint8_t((own + 1) >> 16),
                                    uint8_t((own + 1) >> 24)}));
}

// Cases of their own suite, so that each suite stays short (each case starts its own client).
class AreaOccupyWarRoad : public AreaOccupyNpcRoad {};

// The war gate opens the entrance; its OK opens the spawn points, whose point 2 asks to enter area 1.
// The double's code 0 warps the player to the point (RANDOM_PORTAL_WSZ01_B, in war room 181), which
// opens the score window at the screen's top and the information window; they ask for the current
// points (0x2218). The double's points record (0x2220) sets the score window's time left and the
// information window's points; M opens the war map, where the master's double click sends 0x2224.
TEST_F(AreaOccupyWarRoad, TheWarGateLeadsThroughASpawnPointIntoTheWar) {
    OpenEntrance();
    if (HasFatalFailure()) return;
    road.server.ClearReceived();
    MoveAndClick(winX + 80 + 40, winY + 148 + 11, 1);
    kit::WindowShot shot;
    const bool spawnShown = kit::Eventually([&] {
        return shot.Read(road.client.x, road.client.window) && FindWarWindow(shot, 240, 150, winX, winY);
    }, 4000);
    shot.SaveIfAsked("areawar-spawn");
    ASSERT_TRUE(spawnShown) << road.client.Stderr();
    EXPECT_EQ(Find(0x2209), nullptr);
    MoveAndClick(winX + 124 + 48, winY + 40 + 20, 1);
    ASSERT_TRUE(Asked(0x2209, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2209)->body, (std::vector<uint8_t>{1}));

    // 0x2209: code 0, the kill count (u16), two unused bytes.
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x2209, {0, 0, 0, 0, 0}));
    const int w = road.client.window.width;
    const int scoreX = w / 2 - 99, scoreY = 43;  // 256 x 154, areawin_score.qtx
    const bool warShown = kit::Eventually([&] {
        return shot.Read(road.client.x, road.client.window) &&
               shot.CountIn(kScoreBack, 3, scoreX, scoreY, 256, 154) > 256 * 154 / 2 &&
               shot.CountIn(kWinFrame, 3, 100, 100, 212, 179) >= 212 * 179 / 3;  // 218 where it is made
    }, 4000);
    shot.SaveIfAsked("areawar-score");
    ASSERT_TRUE(warShown) << road.client.Stderr();
    ASSERT_TRUE(Asked(0x2218, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2218)->body, (std::vector<uint8_t>{0}));
    ASSERT_TRUE(Asked(0x2223, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2223)->body, (std::vector<uint8_t>{1}));

    // 0x2220 with count 4 (three entries kept), an hour left, three guilds and their points.
    // The region's name shown on arrival passes over the time: the time is read once it has gone.
    const int timeX = scoreX + 96, timeY = scoreY + 76;
    kit::WindowShot before;
    auto timeChanged = [&](const kit::WindowShot& a, const kit::WindowShot& b) {
        int n = 0;
        for (int y = timeY; y < timeY + 16; ++y)
            for (int x = timeX; x < timeX + 152; ++x) n += a.At(x, y) != b.At(x, y) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(kit::Eventually([&] {
        before = shot;
        // The time must stand still over the span: the region's name no longer passing over it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return shot.Read(road.client.x, road.client.window) && shot.CountIn(kRegionName, 40, scoreX, scoreY, 256, 154) == 0 &&
               timeChanged(before, shot) == 0;
    }, 15000));
    const uint32_t guild = uint32_t(road.scene.characterId);
    ASSERT_TRUE(road.server.SendFrame(0x2220, kit::AreaWarScoresNotice(3600, {{guild, 0}, {guild + 1, 100}, {guild + 2, 200}}, 4)));
    int changed = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(road.client.x, road.client.window)) return false;
        changed = timeChanged(before, shot);
        return changed > 10;
    }, 4000)) << changed << "\n" << road.client.Stderr();
    shot.SaveIfAsked("areawar-time");
    // The information window (made at 100, 100) draws the three guilds' points beside their names.
    for (int row : {56, 92, 128}) {
        int bright = 0;
        for (int y = 100 + row; y < 100 + row + 16; ++y)
            for (int x = 100 + 132; x < 100 + 132 + 72; ++x) bright += Bright(shot.At(x, y)) ? 1 : 0;
        EXPECT_GT(bright, 5) << "row " << row;
    }

    // M in the war room opens the war map (78, 240 x 200, centred); the master's double click in its
    // map box (224 x 148 from 8, 24) sends the point in the box: x 112, y 74.
    road.server.ClearReceived();
    // The map opens on the tick that takes the key.
    kit::PressKeyAndWaitTaken(road.client, "m", "raw key DIK 0x32 down");
    kit::LetATickPass(road.client);
    const int mapX = (w - 240) / 2, mapY = (road.client.window.height - 200) / 2;
    road.client.x.MovePointer(road.client.window.window, mapX + 8 + 112, mapY + 24 + 74);
    kit::LetATickPass(road.client);
    road.client.x.DoubleClick(road.client.window.window, mapX + 8 + 112, mapY + 24 + 74, 1);
    const bool clicked = Asked(0x2224, 5000);
    if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked("areawar-map");
    ASSERT_TRUE(clicked) << road.client.Stderr();
    EXPECT_EQ(Find(0x2224)->body, (std::vector<uint8_t>{112, 0, 74, 0}));
}

TEST_F(AreaOccupyWarRoad, WarObjectsTheDestructionNoticeAndTheBanners) {
    const auto& scene = road.scene;
    const int w = road.client.window.width, h = road.client.window.height;
    const uint32_t own = scene.guildId;
    // A statue without owner (statue kind 4097) beside the player: 60 bytes.
    kit::LeBytes statue;
    statue.U32(kStatue).U32(702).F32(scene.x - 300).F32(scene.y).F32(scene.z).F32(0).F32(0).F32(0).I32(1000).I32(1000)
        .I32(0).I32(0).U16(1).U8(0).I32(0).U8(0).I32(4097);
    ASSERT_EQ(statue.Size(), 60u);
    ASSERT_TRUE(road.server.SendFrame(0x120C, kit::BodyOf(statue)));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    road.server.ClearReceived();
    // 0x221C, 24 bytes: kind word, id, life, mana, owner guild, display value. The owner is unknown.
    kit::LeBytes object;
    object.U32(kStatue).U32(702).I32(800).I32(0).U32(0x0A0B0C0D).I32(0);
    ASSERT_TRUE(road.server.SendFrame(0x221C, kit::BodyOf(object)));
    ASSERT_TRUE(Asked(0x212A, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x212A)->body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));

    // The notice's yellow line, a fifth down the screen; the region name shown on arrival (yellow
    // too) has gone first.
    kit::WindowShot shot;
    const int bandY = h / 5, bandH = 40;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(road.client.x, road.client.window) &&
               shot.CountIn(kRegionName, 40, 0, bandY - 30, w, bandH + 30) == 0;
    }, 15000));
    const int before = shot.CountIn(kNotice, 12, 0, bandY, w, bandH);
    // 0x221B, 16 bytes: the destroyed object's type word and id, the attacking and the owner guild.
    ASSERT_TRUE(road.server.SendFrame(0x221B, kit::BodyOf(kit::LeBytes().U32(kStatue).U32(702).U32(own).U32(own + 1))));
    int notice = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(road.client.x, road.client.window)) return false;
        notice = shot.CountIn(kNotice, 12, 0, bandY, w, bandH);
        return notice > before + 40;
    }, 4000)) << before << " " << notice << "\n" << road.client.Stderr();
    shot.SaveIfAsked("areawar-destroyed");

    // The war starts: banner 0 (320 x 64) centred a fifth down.
    ASSERT_TRUE(road.server.SendFrame(0x2201, {3, 5}));
    const int bannerY = h / 5;
    int red = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(road.client.x, road.client.window)) return false;
        red = shot.CountIn(kBanner0, 6, (w - 320) / 2, bannerY, 320, 64);
        return red > 320 * 64 / 2;
    }, 4000)) << red << "\n" << road.client.Stderr();
    shot.SaveIfAsked("areawar-banner0");
    // 0x221D, 8 bytes (a type word with a template): banner 5, its two halves side by side.
    ASSERT_TRUE(road.server.SendFrame(0x221D, kit::BodyOf(kit::LeBytes().U32(kStatue).U32(0))));
    int left = 0, right = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(road.client.x, road.client.window)) return false;
        left = shot.CountIn(kBanner5, 6, (w - 320) / 2, bannerY, 160, 64);
        right = shot.CountIn(kBanner6, 6, (w - 320) / 2 + 160, bannerY, 160, 64);
        return left > 160 * 64 / 2 && right > 160 * 64 / 2;
    }, 4000)) << left << " " << right << "\n" << road.client.Stderr();
    shot.SaveIfAsked("areawar-banner5");
    EXPECT_EQ(shot.CountIn(kBanner0, 6, (w - 320) / 2, bannerY, 320, 64), 0);
    // The banner goes after its few seconds.
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(road.client.x, road.client.window) && shot.CountIn(kBanner5, 6, (w - 320) / 2, bannerY, 160, 64) == 0;
    }, 10000));
}

}  // namespace area_npc_road_test
