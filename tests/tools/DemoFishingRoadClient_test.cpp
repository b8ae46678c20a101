// The pond's road by hand, as the guide gives it, from a new character on the README's run command:
// the travel merchant's Pond scroll (its scroll page), the first row walked to the dungeon keeper at
// its far end, back to the angler at the far end of the third row, whose "Buy and sell" opens its
// shop of bait (a count typed). The Pond scroll, double-clicked in the bags, takes the player to the
// pond's shore, where the client enters the fishing zone (the demo answers and gives a rod); a double
// click on the bait opens the fishing window; the cast button sends the cast, the demo answers with
// the gauge and its fish bites two seconds later; a click on the gauge's track hooks it: the catch,
// a Silver Carp, shows in the bags and the demo keeps it.
#include "support/DemoWalk.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/TravelBodies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <thread>

namespace demo_fishing_road {

// The fishing window's frame (fishing_frame.qtx.solid), the gauge's line marker (fishing_line_a/b), and
// the bait's and the carp's icons.
constexpr uint32_t kFishingFrame = 0x28466E, kLineA = 0xFA3C28, kLineB = 0xFA7828;
const kit::IconPicture kBaitIcon("icon_bait.qtx"), kCarpIcon("icon_fish.qtx"), kPondScrollIcon("icon_scroll_pond.qtx");
constexpr uint32_t kTravelMerchant = 0x50066, kMerchant = 0x50003, kSupplier = 0x50030, kAngler = 0x500E6;
// The first row right of the supplier to its far end, the dungeon keeper.
constexpr uint32_t kPotionComposer = 0x50033;
constexpr uint32_t kFirstRow[] = {0x50031, 0x5000D, 0x50012, 0x50015, kPotionComposer, 0x50034, 0x50014};
constexpr int kTolerance = 8;

// The pixels of the middle fifth of the window's width between rows top and bottom (fractions of its
// height) that the test takes.
template <class Test>
int CountInTheMiddle(const kit::WindowShot& shot, double top, double bottom, Test test) {
    int count = 0;
    for (int y = int(shot.height * top); y < int(shot.height * bottom); ++y)
        for (int x = shot.width * 2 / 5; x < shot.width * 3 / 5; ++x) {
            const uint32_t p = shot.At(x, y);
            count += test(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
        }
    return count;
}
// The pond's surface (40, 110, 150) with what it mirrors: a blue well above its red and green, darker
// than the sky's and greener than the loading screen's.
bool Water(int r, int g, int b) { return b > r + 40 && b > g + 15 && b < 200 && g > r + 25; }
// The meadow's grass.
bool Grass(int r, int g, int b) { return g > r + 30 && g > b + 30; }

TEST(DemoFishingRoadClient, AtThePondTheBaitIsCastTheFishBitesAndTheHookCatchesACarp) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::HandWalk walk;
    std::string why;
    ASSERT_TRUE(walk.Begin("fisher", why)) << why;
    kit::ShownClient& client = walk.client;
    const int w = client.window.width, h = client.window.height;
    auto demoSaid = [&](const std::string& line) { return walk.Logged(line); };

    // The Pond scroll on the travel merchant's scroll page (its third button), left of the banker.
    kit::ShopAt shop;
    ASSERT_TRUE(walk.OpenShop(kTravelMerchant, -w / 4, shop, why)) << why;
    ASSERT_TRUE(walk.ShopButton(shop, 2, why)) << why;
    ASSERT_TRUE(walk.BuyShown(shop, kPondScrollIcon, "1", why)) << why;  // scrolls stack: the count box asks
    ASSERT_TRUE(walk.CloseShop(shop, why)) << why;
    // Back past the merchant to the supplier, the first row walked to its far end, then two walks
    // back: the angler, at the far end of the third row, stands ahead.
    ASSERT_TRUE(walk.WalkUpTo(kMerchant, w * 3 / 10, 0, why)) << why;
    ASSERT_TRUE(walk.WalkUpTo(kSupplier, w * 3 / 10, 0, why)) << why;
    // From the composer the row's end stands at the view's right edge behind the second row's people,
    // who stand nearer the camera: the camera turned a little to the right shows it, and turns back
    // at the row's end.
    for (uint32_t npc : kFirstRow) {
        if (npc == kPotionComposer) ASSERT_TRUE(walk.TurnCamera(true, 6));
        ASSERT_TRUE(walk.WalkUpTo(npc, w * 3 / 10, 0, why)) << why;
    }
    ASSERT_TRUE(walk.TurnCamera(false, 6));
    for (int step = 0; step < 2; ++step) ASSERT_TRUE(walk.WalkTo(w / 2 - 60, h - 80, why)) << why;
    walk.SaveShot("hand-fishing-back");
    // The angler stands at the row's far end, right of the middle (at 234 px of a 1024 wide view, near
    // the edge of what a search from the middle reaches): the eye starts there.
    ASSERT_TRUE(walk.WalkUpTo(kAngler, w * 23 / 100, -h / 10, why)) << why;
    // Its "Buy and sell": the bait, three of them (the count typed).
    ASSERT_TRUE(walk.OpenShop(kAngler, 0, shop, why, -h / 10)) << why;
    walk.SaveShot("hand-fishing-angler");
    // The town's rows are town: no wolf noticed the new character on its way along them.
    EXPECT_EQ(walk.Count(" hunts "), 0u) << client.Stderr();
    ASSERT_TRUE(walk.BuyShown(shop, kBaitIcon, "3", why)) << why;
    ASSERT_TRUE(walk.Logged("bytes) angler: buy (")) << client.Stderr();
    ASSERT_TRUE(walk.CloseShop(shop, why)) << why;

    // The Pond scroll, double-clicked in the bags: the pond's shore.
    ASSERT_TRUE(walk.ToggleBags(why)) << why;
    std::vector<std::pair<int, int>> scroll;
    ASSERT_TRUE(kit::Eventually([&] { return (scroll = walk.BagIcons(kPondScrollIcon)).size() == 1; }, 10000)) << "no Pond scroll";
    ASSERT_TRUE(walk.Tick());
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, scroll[0].first, scroll[0].second));
    ASSERT_TRUE(demoSaid("Pond scroll (")) << client.Stderr();
    // Standing in the fishing room, the client enters the zone; the pond is named on the mini map and in
    // the banner of its arrival.
    ASSERT_TRUE(demoSaid("game 0x030C (1 bytes) fishing zone entered; a rod given")) << client.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("mini map title: Pond\n", kit::kWindowWaitMs)) << client.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("region banner: Pond\n", kit::kWindowWaitMs)) << client.Stderr();
    // The pond lies ahead: its surface shows over most of the view above the player, on the shore's
    // grass below. Its first frames make the water's shaders and reflection (on a loaded machine many
    // seconds): the time-out is a guard against a hang only.
    kit::WindowShot pond;
    int water = 0, grass = 0;
    const int area = (client.window.width / 5) * (client.window.height * 3 / 8 - client.window.height / 5);
    EXPECT_TRUE(kit::Eventually([&] {
        return pond.Read(client.x, client.window) && (grass = CountInTheMiddle(pond, 0.75, 0.9, Grass)) > 1000 &&
               (water = CountInTheMiddle(pond, 0.2, 0.375, Water)) > area / 2;
    }, kit::kHeavyWorkWaitMs)) << water << " of " << area << " pixels of water, " << grass << " of grass\n" << client.Stderr();
    pond.SaveIfAsked("demo-fishing-pond");

    // A double click on the bait in the bags: the fishing window opens.
    kit::WindowShot before, shot;
    std::vector<std::pair<int, int>> bait;
    ASSERT_TRUE(kit::Eventually([&] {
        return before.Read(client.x, client.window) &&
               (bait = kBaitIcon.Find(before, 0, 0, client.window.width, client.window.height)).size() == 1;
    }, kit::kWindowWaitMs)) << bait.size() << " baits shown\n" << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(before.Read(client.x, client.window));
    client.x.DoubleClick(client.window.window, bait[0].first, bait[0].second, 1);
    int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0, framePixels = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               shot.NewBoxOf(before, kFishingFrame, kTolerance, frameLeft, frameTop, frameRight, frameBottom, framePixels) &&
               framePixels > 10000;
    }, kit::kWindowWaitMs)) << framePixels << "\n" << client.Stderr();
    shot.SaveIfAsked("demo-fishing-window");

    // The cast button (window offset 20, 100), the player facing the pond: the demo answers the cast and
    // its fish bites; the gauge's line marker shows on the track.
    ASSERT_TRUE(before.Read(client.x, client.window));
    ASSERT_TRUE(client.x.Click(client.window.window, frameLeft + 60, frameTop + 111, 1));
    ASSERT_TRUE(demoSaid("game 0x030E (26 bytes) fishing cast (")) << client.Stderr();
    ASSERT_TRUE(demoSaid("a fish bites at fisher's line")) << client.Stderr();
    int markPixels = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        int l = 0, t = 0, r = 0, b = 0;
        return shot.Read(client.x, client.window) &&
               (shot.NewBoxOf(before, kLineA, kTolerance, l, t, r, b, markPixels) ||
                shot.NewBoxOf(before, kLineB, kTolerance, l, t, r, b, markPixels)) &&
               markPixels >= 100;
    }, kit::kWindowWaitMs)) << markPixels << "\n" << client.Stderr();
    shot.SaveIfAsked("demo-fishing-gauge");

    // A click on the track hooks: the demo's catch, a carp, shows in the bags.
    ASSERT_TRUE(before.Read(client.x, client.window));
    ASSERT_TRUE(client.x.Click(client.window.window, frameLeft + 162, frameTop + 130, 1));
    ASSERT_TRUE(demoSaid("game 0x0310 (4 bytes) fishing catch (")) << client.Stderr();
    EXPECT_TRUE(demoSaid("fisher caught a Silver Carp (catch 1)"));
    EXPECT_FALSE(kCarpIcon.ShowsIn(before, 0, 0, client.window.width, client.window.height));
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && kCarpIcon.ShowsIn(shot, 0, 0, client.window.width, client.window.height);
    }, kit::kWindowWaitMs)) << "no carp in the bags\n" << client.Stderr();
    shot.SaveIfAsked("demo-fishing-catch");

    EXPECT_EQ(walk.Unanswered(), "");
}

}  // namespace demo_fishing_road
