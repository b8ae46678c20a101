// The real client in the game frame against the server double: a double click on the red potion of
// the inventory asks for it (0x1413), the answer fills the life bar of the mini status and a second
// double click within the cool-down sends nothing; a double click on the town scroll asks for the
// teleport (0x1414) and its answer moves the player, who reports the arrival (0x8002).
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace consumable_client {

// The generated red potion (30 s cool-down) and town scroll (to PORTAL_TOWN, on tile 1-1).
constexpr uint32_t kPotionType = 0x2B0001, kPotionId = 0x61, kScrollType = 0x2E0001, kScrollId = 0x62;
const kit::IconPicture kPotionIcon("icon_potion_red.qtx"), kScrollIcon("icon_scroll.qtx");
constexpr uint32_t kConsumableLife = 0xC81E1E;  // 200 30 30
constexpr int kConsumableTolerance = 8;
constexpr int kConsumableCellPitch = 40;

std::vector<uint8_t> ConsumableBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

// The right end of the life colour on the mini status's bar rows, from its left edge at x 40.
int ConsumableLifeRun(const kit::WindowShot& shot) {
    int edge = 39;
    for (int y = 14; y <= 21; ++y)
        for (int x = 40; x < shot.width; ++x)
            if (kit::WindowShot::Near(shot.At(x, y), kConsumableLife, kConsumableTolerance)) edge = std::max(edge, x);
    return edge - 40 + 1;
}

const kit::GameServerDouble::Frame* FindConsumableRequest(kit::GameServerDouble& server, uint16_t opcode,
                                                std::vector<kit::GameServerDouble::Frame>& frames, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        frames = server.Received();
        for (const auto& frame : frames)
            if (frame.opcode == opcode) return &frame;
        if (std::chrono::steady_clock::now() >= until) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void ConsumableDoubleClick(kit::ShownClient& client, int x, int y) {
    client.x.DoubleClick(client.window.window, x, y, 1);
}

TEST(ConsumableClient, APotionByDoubleClickFillsTheLifeBarAndItsCooldownRefusesTheNextAndAScrollTeleports) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;  // the sample human male
    road.scene.auraGrade = 0;       // the mini status at transcendence stage 0
    for (auto [type, id, slot] : {std::tuple{kPotionType, kPotionId, 0}, std::tuple{kScrollType, kScrollId, 1}}) {
        kit::QrItemBytes item;
        item.type = type;
        item.id = id;
        item.inventory = 1;
        item.slot = uint8_t(slot);
        item.stack = 3;
        road.scene.items.push_back(item.Bytes());
    }
    // The region grid of tile 1-1, where the scroll leads: its cells are valid ground.
    root.WriteFile("world/region/1-1.rdf", kit::MakeRdfFile({{0, 0, kit::RegionRoomCell(1, 1)}}));
    root.WriteFile("user/data/kavel/0_" + std::to_string(road.scene.characterId) + ".set", std::string("\0\0\0\0", 4));
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;
    const uint32_t selfType = road.scene.typeWord, selfId = uint32_t(road.scene.characterId);

    // Half life first (0x1806: sequence, a byte, the key, life, maximum, mana, maximum).
    ASSERT_TRUE(road.server.SendFrame(0x1806, ConsumableBytes(kit::LeBytes().U32(5).U8(0).U32(selfType).U32(selfId)
                                                              .I32(50).I32(100).I32(40).I32(100))));
    int run = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        run = ConsumableLifeRun(shot);
        return std::abs(run - 125) <= 2;
    }, 10000)) << run << "\n" << client.Stderr();

    // The inventory by its hot key: the two icons side by side.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> potions, scrolls;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        potions = kPotionIcon.Find(shot, 0, 0, shot.width, shot.height);
        scrolls = kScrollIcon.Find(shot, 0, 0, shot.width, shot.height);
        return potions.size() == 1 && scrolls.size() == 1;
    }, 15000)) << potions.size() << " potions, " << scrolls.size() << " scrolls\n" << client.Stderr();
    shot.SaveIfAsked("consumable-inventory");
    const int potionX = potions[0].first, scrollX = scrolls[0].first, y = potions[0].second;
    EXPECT_NEAR(scrollX - potionX, kConsumableCellPitch, 2) << "the potions in the first cell, the scrolls in the second";
    EXPECT_NEAR(scrolls[0].second, y, 2);

    road.server.ClearReceived();
    ConsumableDoubleClick(client, potionX, y);
    std::vector<kit::GameServerDouble::Frame> frames;
    const kit::GameServerDouble::Frame* use = FindConsumableRequest(road.server, 0x1413, frames, 10000);
    ASSERT_NE(use, nullptr) << "no potion request\n" << client.Stderr();
    EXPECT_EQ(use->body, ConsumableBytes(kit::LeBytes().U32(kPotionType).U32(kPotionId).U8(1).U8(0)));

    // The answer: 80 of 100 life, 30 gained, the stack down to 2.
    ASSERT_TRUE(road.server.SendFrame(0x1413, ConsumableBytes(kit::LeBytes().I32(6).U8(0).U32(kPotionType).U32(kPotionId)
                                                              .U8(1).U8(0).I32(80).I32(100).I32(30).I32(40)
                                                              .I32(100).I32(0).U8(2))));
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        run = ConsumableLifeRun(shot);
        return std::abs(run - 200) <= 2;
    }, 10000)) << run << "\n" << client.Stderr();
    shot.SaveIfAsked("consumable-life");

    // Within the cool-down a second double click sends nothing.
    road.server.ClearReceived();
    ConsumableDoubleClick(client, potionX, y);
    EXPECT_EQ(FindConsumableRequest(road.server, 0x1413, frames, 1500), nullptr) << "a second potion request";

    // The town scroll: its request names the player; the answer moves the player and reports it.
    road.server.ClearReceived();
    ConsumableDoubleClick(client, scrollX, y);
    const kit::GameServerDouble::Frame* scroll = FindConsumableRequest(road.server, 0x1414, frames, 10000);
    ASSERT_NE(scroll, nullptr) << "no scroll request\n" << client.Stderr();
    EXPECT_EQ(scroll->body, ConsumableBytes(kit::LeBytes().U32(kScrollType).U32(kScrollId).U8(1).U8(1).U32(selfType)
                                            .U32(selfId)));
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x1414, ConsumableBytes(kit::LeBytes().U8(0).U32(kScrollType).U32(kScrollId).U8(1)
                                                              .U8(1).U8(2))));
    const kit::GameServerDouble::Frame* arrival = FindConsumableRequest(road.server, 0x8002, frames, 15000);
    ASSERT_NE(arrival, nullptr) << "no arrival\n" << client.Stderr();
    // 0x8002: the ground at the portal (x 300000, z 300000, the terrain's height there), kind 0, the
    // portal value (0: the town portal has no template row) and 0.
    EXPECT_EQ(arrival->body, ConsumableBytes(kit::LeBytes().U32(0x48927C00).U32(0x457424F4).U32(0x48927C00).U8(0)
                                                 .U32(0).U32(0)));
    client.process.Kill();
}

}  // namespace consumable_client
