// The real client using a transcendence stone in the demo world by clicks: Demo bought the
// merchant's practice blade and a transcendence stone from the town's supplier beforehand as a
// client's bytes, then the real client goes straight to the demo's gate. A double click on the stone
// in the bags opens the stone's window (revivestone.ui, 200 x 140, centred); the blade carried onto
// its place (84, 40) and OK (20, 104) have the demo turn it by its transcendence recipe: the stone
// leaves the bags, the veteran blade comes in the blade's stead, and the window closes.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace demo_transcendence_road {

constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kBlade = 2622441;
constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kStone = 0x2F1008;
constexpr float kSupplierDx = 380, kSupplierDz = -60;  // from the start point
constexpr uint32_t kStoneIcon = 0xF0DC28;              // food_icon.qtx (the blade has the sample icon)

bool BuyTheBladeAndTheStone(kit::DemoServer& demo, std::string& why) {
    kit::GameLink link(kit::GatePort(demo));
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    if (!link.Gate(listed) || listed.empty() || !link.Enter(listed.begin()->first, money)) return why = "not entered", false;
    auto buy = [&](uint32_t npc, uint32_t npcId, uint32_t goods) {
        std::vector<uint8_t> b;
        return link.Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(npc).U32(npcId).U32(goods).At(16).U8(1)), b) && b.at(0) == 0;
    };
    // The supplier sells within its reach: the player walks up to it, and back to the start point.
    const kit::InGame start;
    auto moveTo = [&](float x, float z) {
        return link.Send(0x1207, kit::Body(kit::LeBytes().U32(0x60006).F32(x).F32(start.y).F32(z).F32(x).F32(start.y).F32(z).U32(0).U32(0)));
    };
    if (!buy(kMerchant, kMerchantId, kBlade) || !moveTo(start.x + kSupplierDx, start.z + kSupplierDz + 60) ||
        !buy(kSupplier, kSupplierId, kStone) || !moveTo(start.x, start.z))
        return why = "not bought\n" + demo.process.Stderr(), false;
    return true;
}

TEST(DemoTranscendenceRoadClient, TheStonesWindowTurnsThePracticeBladeCarriedOntoItIntoTheVeteranBlade) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(BuyTheBladeAndTheStone(demo, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;
    const int left = w / 2 - 100, top = h / 2 - 70;

    // The bags (I): the potions and the town scroll every character starts with, then the blade (all
    // three with the sample icon) and the stone.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> stones, blades;
    ASSERT_TRUE(kit::Eventually([&] {
        stones = game.Icons(w - 301, 0, 301, h, kStoneIcon);
        blades = game.Icons(w - 301, 0, 301, h);
        return stones.size() == 1 && blades.size() == 3;
    }, 10000)) << stones.size() << " stones, " << blades.size() << " sample icons\n" << client.Stderr();

    // A double click on the stone opens its window in the middle: its face covers where the player stood.
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, stones[0].first, stones[0].second));
    uint32_t face = 0;
    ASSERT_TRUE(kit::Eventually([&] { return game.FaceCovers(before, left + 4, top + 76, 192, 24, face, "demo-transcendence-window"); },
                                8000)) << "no stone window\n" << client.Stderr();

    // The blade carried from the bags onto the place shows there.
    const int placeX = left + 84, placeY = top + 40;
    ASSERT_TRUE(game.Carry(blades[2].first, blades[2].second, placeX + 16, placeY + 16));
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        shot.SaveIfAsked("demo-transcendence-place");
        return shot.CountIn(kit::kDemoIconColour, 8, placeX, placeY, 32, 32) > 300;
    }, 15000)) << "the blade is not on the place\n" << client.Stderr();
    game.SaveShot("demo-transcendence");

    // OK: the demo turns the blade and the stone is used.
    ASSERT_TRUE(game.Press(left + 20 + 35, top + 104 + 11));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x231F (24 bytes) transcendence stone (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo's transcendence stone made item"), std::string::npos) << demo.process.Stderr();
    // The client took the answer: the stone left the bags, a blade lies there still (the veteran
    // blade), and the window closed.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window) || shot.CountIn(kStoneIcon, 8, w - 301, 0, 301, h) >= 100) return false;
        return game.Icons(w - 301, 0, 301, h).size() == 3 && shot.CountIn(face, 0, left + 4, top + 76, 192, 24) < 24 * 192 / 2;
    }, 15000)) << "the stone is still in the bags, or the window still open\n" << client.Stderr();
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_transcendence_road
