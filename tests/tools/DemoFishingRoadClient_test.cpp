// The real client fishing at the demo world's pond, by clicks and keys: the character Demo was taken to
// the pond beforehand as a client's bytes (the angler's bait, the travel merchant's Pond scroll and its
// teleport), then the real client goes straight to the demo's gate and plays it there. Standing in the
// fishing room it enters the fishing zone (the demo answers and gives a rod); a double click on the bait in the bags
// opens the fishing window; the cast button sends the cast, the demo answers with the gauge and its
// fish bites two seconds later; a click on the gauge's track hooks it: the catch, a Silver Carp,
// shows in the bags and the demo keeps it.
#include "support/DemoServerLink.h"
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
const kit::IconPicture kBaitIcon("icon_bait.qtx"), kCarpIcon("icon_fish.qtx");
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
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(kit::TakeDemoToThePond(demo, why)) << why;
    kit::TempDataRoot root;
    kit::ShownClient client;
    ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;
    auto demoSaid = [&](const std::string& line) {
        return kit::Eventually([&] { return demo.process.Stderr().find(line) != std::string::npos; }, 30000);
    };
    // Standing in the fishing room, the client enters the zone.
    ASSERT_TRUE(demoSaid("game 0x030C (1 bytes) fishing zone entered; a rod given")) << demo.process.Stderr() << client.Stderr();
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

    // The bags (I), then a double click on the bait: the fishing window opens.
    kit::WindowShot before, shot;
    std::vector<std::pair<int, int>> bait;
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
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
    ASSERT_TRUE(demoSaid("game 0x030E (26 bytes) fishing cast (")) << demo.process.Stderr() << client.Stderr();
    ASSERT_TRUE(demoSaid("a fish bites at Demo's line")) << demo.process.Stderr();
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
    ASSERT_TRUE(demoSaid("game 0x0310 (4 bytes) fishing catch (")) << demo.process.Stderr() << client.Stderr();
    EXPECT_TRUE(demoSaid("Demo caught a Silver Carp (catch 1)"));
    EXPECT_FALSE(kCarpIcon.ShowsIn(before, 0, 0, client.window.width, client.window.height));
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && kCarpIcon.ShowsIn(shot, 0, 0, client.window.width, client.window.height);
    }, kit::kWindowWaitMs)) << "no carp in the bags\n" << client.Stderr();
    shot.SaveIfAsked("demo-fishing-catch");

    std::smatch unanswered;
    const std::string log = demo.process.Stderr();
    EXPECT_FALSE(std::regex_search(log, unanswered, std::regex(R"(game 0x[0-9A-F]{4} \(\d+ bytes\) not answered)")))
        << unanswered.str();
    client.process.Kill();
}

}  // namespace demo_fishing_road
