// The real client combining two items on the recycling window's combination page in the demo world
// by clicks: Demo bought the merchant's short sword and practice blade beforehand as a client's
// bytes, then the real client goes straight to the demo's gate. The merged bar's recycle button opens
// the recycling window on its combination page (Recycle2_Item.ui, 300 x 264, centred); the sword and
// the blade carried from the bags onto its first two cells (20, 40 and 70, 40) and Combine (82, 230)
// have the demo make the veteran blade: after the page's result time both have left the bags and the
// cells, the blade lies in the bags and the chat says what was made.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace demo_reuse_road {

constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kSword = 3001, kPracticeBlade = 2622441;
// The short sword and the practice blade go onto the cells; the veteran blade comes.
const kit::IconPicture kSwordIcon("icon_sword.qtx"), kPracticeIcon("icon_blade_practice.qtx"), kVeteranIcon("icon_blade_veteran.qtx");
constexpr uint32_t kServiceFrame = 0x286040;  // npcservice_frame.qtx

TEST(DemoReuseCombinationRoadClient, TheShortSwordAndThePracticeBladeOnTheCombinationPageMakeTheVeteranBlade) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(kit::BuyAndStand(demo,
                                 {{0, 0, kMerchant, kMerchantId, kSword, 1, 1}, {0, 0, kMerchant, kMerchantId, kPracticeBlade, 1, 1}},
                                 0, 0, why))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();

    // The merged bar's recycle button: the ninth of its column under the mini map (24 x 24, 30 apart
    // from 30 under the map, 32 in from its right edge).
    const int left = (w - 300) / 2, top = (h - 264) / 2;
    ASSERT_TRUE(game.Press(w - 4 - 32 + 12, 4 + 176 + 30 + 30 * 8 + 12));
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.CountIn(kServiceFrame, 8, left, top, 300, 264) > 300 * 264 / 3;
    }, 10000)) << "no combination page\n" << client.Stderr();
    // Each cell is named under it as the help names it: the materials A and B, the correction item C,
    // and the result (a person found which cell was which by trial).
    {
        kit::WindowShot page;
        ASSERT_TRUE(page.Read(client.x, client.window));
        const struct {
            int x, w;
            const char* caption;
        } captions[] = {{20, 32, "A"}, {70, 32, "B"}, {120, 32, "C"}, {214, 64, "Result"}};
        for (const auto& c : captions) EXPECT_GT(page.CountLightIn(left + c.x, top + 76, c.w, 14), 6) << c.caption;
    }
    // The bags beside it: the potions, the town scroll, the sword and the blade.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> items;
    ASSERT_TRUE(kit::Eventually([&] { return (items = game.BagIcons()).size() == 4; }, 10000))
        << items.size() << " items in the bags\n" << client.Stderr();
    game.SaveShot("demo-reuse-page");

    // The sword onto the first cell, the blade onto the second (32 pixels square).
    const int cellY = top + 40;
    const kit::IconPicture* onCell[] = {&kSwordIcon, &kPracticeIcon};
    for (int k = 0; k < 2; ++k) {
        const int cellX = left + 20 + 50 * k;
        ASSERT_TRUE(game.Carry(items[size_t(2 + k)].first, items[size_t(2 + k)].second, cellX + 16, cellY + 16));
        ASSERT_TRUE(kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && onCell[k]->ShowsIn(shot, cellX, cellY, 32, 32);
        }, 15000)) << "the item is not on cell " << k << "\n" << client.Stderr();
    }
    game.SaveShot("demo-reuse-cells");
    ASSERT_TRUE(game.Press(left + 82 + 32, top + 230 + 11));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x146C (95 bytes) reuse combination (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo combined two items into item"), std::string::npos) << demo.process.Stderr();
    // After the page's result time the cells are empty and the bags hold the potions, the scroll and the blade.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && !kSwordIcon.ShowsIn(shot, left + 20, cellY, 82, 32) &&
               !kPracticeIcon.ShowsIn(shot, left + 20, cellY, 82, 32) && game.BagIcons().size() == 3 &&
               game.BagIcons(kVeteranIcon).size() == 1;
    }, 20000)) << game.BagIcons().size() << " items in the bags\n" << client.Stderr();
    game.SaveShot("demo-reuse-made");
    // The result cell empties with the panel: the chat's system line names what the combination made.
    EXPECT_TRUE(client.process.WaitForStderr("chat line 6: Veteran Blade was made.", 5000)) << client.Stderr();
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_reuse_road
