// The real client releasing a bound weapon in the demo world by clicks: Demo bought the merchant's
// practice blade (it comes bound) and the travel merchant's release scroll beforehand as a client's
// bytes, then the real client goes straight to the demo's gate. A double click on the scroll in the
// bags opens the release window (Release_Belong.ui, 240 x 160, centred); the blade carried from the
// bags onto its slot (104, 70) and OK (30, 124) have the demo take the binding off: the scroll is used
// up, so the client takes it out of the bags, and the window closes.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace demo_binding_release_road {

constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kBlade = 2622441;
constexpr uint32_t kTravelMerchant = 0x50066, kTravelMerchantId = 660, kReleaseScroll = 0x2F1007;
const kit::IconPicture kScrollIcon("icon_scroll_red.qtx"), kBladeIcon("icon_blade_practice.qtx");

bool BuyTheBladeAndTheScroll(kit::DemoServer& demo, std::string& why) {
    kit::GameLink link(kit::GatePort(demo));
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    if (!link.Gate(listed) || listed.empty() || !link.Enter(listed.begin()->first, money)) return why = "not entered", false;
    auto buy = [&](uint32_t npc, uint32_t npcId, uint32_t goods) {
        std::vector<uint8_t> b;
        return link.Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(npc).U32(npcId).U32(goods).At(16).U8(1)), b) && b.at(0) == 0;
    };
    // The travel merchant sells within its reach: the player walks up to it, and back to the start point.
    const kit::InGame start;
    auto moveTo = [&](float x, float z) {
        return link.Send(0x1207, kit::Body(kit::LeBytes().U32(0x60006).F32(x).F32(start.y).F32(z).F32(x).F32(start.y).F32(z).U32(0).U32(0)));
    };
    if (!buy(kMerchant, kMerchantId, kBlade) || !moveTo(start.x - 220, start.z - 20) ||
        !buy(kTravelMerchant, kTravelMerchantId, kReleaseScroll) || !moveTo(start.x, start.z))
        return why = "not bought\n" + demo.process.Stderr(), false;
    return true;
}

TEST(DemoBindingReleaseRoadClient, TheReleaseScrollsWindowTakesTheBindingOffTheBladeCarriedOntoIt) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(BuyTheBladeAndTheScroll(demo, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    // The release window: Release_Belong.ui, 240 x 160; its slot at (104, 70), OK (30, 124; 70 x 22).
    const kit::UsedItemWindow release{&kScrollIcon, &kBladeIcon, 240, 160, 30, 30, 104, 70, 30 + 35, 124 + 11, "demo-binding-release"};
    uint32_t face = 0;
    ASSERT_TRUE(kit::UseItemOnBagItem(game, release, face, why)) << why << "\n" << game.client.Stderr();
    // OK: the demo takes the binding off and the scroll is used.
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x1458 (20 bytes) binding release (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << game.client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo released the binding of item"), std::string::npos) << demo.process.Stderr();
    // The client took the answer: the scroll left the bags and the window closed.
    EXPECT_TRUE(kit::UsedAndClosed(game, release, face)) << "the scroll is still in the bags, or the window still open\n"
                                                          << game.client.Stderr();
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    game.client.process.Kill();
}

}  // namespace demo_binding_release_road
