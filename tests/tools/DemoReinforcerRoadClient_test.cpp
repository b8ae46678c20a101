// The real client at the demo's reinforcer by clicks: Demo bought the merchant's training sword and
// the supplier's reinforcement stone beforehand as a client's bytes and stands before the reinforcer,
// then the real client goes straight to the demo's gate. Right-clicked, the reinforcer's row opens
// the reinforcement window (reinforce_frame.qtx, 0x3C2864, 240 wide); the sword carried from the bags
// onto its work slot (102, 50) and Reinforce (85, 166) have the demo raise it with the stone.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_reinforcer_road {

constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kTrainingSword = 3002;
constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kStone = 0x2F1201;
constexpr uint32_t kReinforcer = 0x50012;
const kit::IconPicture kBladeIcon("icon_sword.qtx");
constexpr float kSupplierDx = 380, kReinforcerDx = 830, kRowDz = -60;  // from the start point
constexpr int kReinforceRow = 121;                                      // the reinforcer's menu action
constexpr uint32_t kReinforceFrame = 0x3C2864;                          // reinforce_frame.qtx

TEST(DemoReinforcerRoadClient, TheTrainingSwordCarriedOntoTheReinforcersWindowIsRaisedWithTheStone) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    // The sword at the start point, the stone at the supplier; then 200 nearer the camera than the
    // reinforcer, which stands ahead behind the player's figure (200 farther ahead was within the
    // notice of the wolf at home 900, 500, which bit the player to death on a starved two-core run).
    ASSERT_TRUE(kit::BuyAndStand(demo, {{0, 0, kMerchant, kMerchantId, kTrainingSword, 1, 1},
                                        {kSupplierDx, kRowDz + 60, kSupplier, kSupplierId, kStone, 1, 1}},
                                 kReinforcerDx, kRowDz - 200, why))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;

    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    // On a miss the demo's log says where it put the character (its walks, the map login).
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kReinforcer, 0, kReinforceRow, why, 0))
        << why << "\n" << client.Stderr() << "\nthe demo:\n" << demo.process.Stderr();
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.BoxOf(kReinforceFrame, 3, left, top, right, bottom, count) &&
               right - left + 1 >= 236;
    }, 10000)) << "no reinforcement window\n" << client.Stderr();
    // The bags: the potions, the town scroll, then the sword.
    game.Type({"i"});
    std::vector<std::pair<int, int>> items;
    ASSERT_TRUE(kit::Eventually([&] { return (items = game.BagIcons()).size() >= 3; }, 10000))
        << items.size() << " items in the bags\n" << client.Stderr();
    game.SaveShot("demo-reinforcer");
    ASSERT_TRUE(game.Carry(items[2].first, items[2].second, left + 102 + 18, top + 50 + 18));
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && kBladeIcon.ShowsIn(shot, left + 102, top + 50, 36, 36);
    }, 15000)) << "the sword is not on the work slot\n" << client.Stderr();
    ASSERT_TRUE(game.Press(left + 85 + 35, top + 166 + 12));
    ASSERT_TRUE(kit::DemoAnswered(demo, "reinforcement: success")) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo reinforced the training sword: success, level 1"), std::string::npos)
        << demo.process.Stderr();
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_reinforcer_road
