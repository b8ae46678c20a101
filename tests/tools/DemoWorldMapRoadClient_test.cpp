// The real client's teleport from the world map in the demo world, by clicks and keys: Demo, the
// account's first character, bought the World Map Scroll from the travel merchant beforehand as a
// client's bytes; then the real client goes straight to the demo's gate with the demo's content
// switches (221: the world map's Go buttons). A double click on the scroll in the bags opens the
// whole-world map; the Hillside's region button shows its tile, whose Go buttons say where they lead
// and use the scroll: the demo answers, the client places the player at the town portal on that other
// map piece (1-0) and reports it, and the demo answers the report and keeps the place; the second
// scroll and the second Go lead to the Hillside road's portal.
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <tuple>

namespace demo_world_map_road {

constexpr uint32_t kTravelMerchant = 0x50066, kTravelMerchantId = 660, kWorldMapScroll = 0x2E0007;
// The ground colours of the compass pictures in the lower left corner of the whole-world map
// (WorldMap_1.ui), of the Hillside's tile (WorldMap_2.ui) and of the Meadow's (WorldMap_3.ui)
// (data/ui/worldmap.txt).
constexpr uint32_t kWorldColour = 0xD83636, kTileColour = 0x36D8BD, kMeadowColour = 0xD88E36;
const kit::IconPicture kScrollIcon("icon_map.qtx");  // the scroll's icon
constexpr int kTolerance = 8;

// How far the light letters (every channel above 170) in the rectangle spread from left to right.
int LetteringWidth(const kit::WindowShot& shot, int x, int y, int w, int h) {
    int left = x + w, right = x - 1;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const uint32_t p = shot.At(px, py);
            if (int(p >> 16 & 0xFF) > 170 && int(p >> 8 & 0xFF) > 170 && int(p & 0xFF) > 170) left = std::min(left, px), right = std::max(right, px);
        }
    return right - left + 1;
}

// Buys two World Map Scrolls (one stack).
bool BuyTheScroll(kit::DemoServer& demo, std::string& why) {
    kit::GameLink link(kit::GatePort(demo));
    std::map<int32_t, std::string> listed;
    if (!link.Gate(listed) || listed.empty()) return why = "no character list", false;
    int64_t money = 0;
    if (listed.begin()->second != "Demo" || !link.Enter(listed.begin()->first, money)) return why = "Demo not entered", false;
    std::vector<uint8_t> b;
    if (!link.Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(kTravelMerchant).U32(kTravelMerchantId).U32(kWorldMapScroll)
                                        .At(16).U8(2)), b) ||
        b.at(0) != 0)
        return why = "not bought\n" + demo.process.Stderr(), false;
    return true;
}

TEST(DemoWorldMapRoadClient, TheHillsideTilesGoButtonsTakeThePlayerFromTheMeadowToItsTownPortalAndItsRoad) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(BuyTheScroll(demo, why)) << why;
    kit::TempDataRoot root;
    kit::ShownClient client;
    ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;
    auto demoSaid = [&](const std::string& line) {
        return kit::Eventually([&] { return demo.process.Stderr().find(line) != std::string::npos; }, 30000);
    };
    const int wx = client.window.width / 2 - 320, wy = client.window.height / 2 - 310;  // the world map, centred
    kit::WindowShot shot;
    auto mapShows = [&](uint32_t colour) {
        return kit::Eventually([&] {
            return shot.Read(client.x, client.window) && shot.CountIn(colour, kTolerance, wx + 4, wy + 620 - 84, 80, 80) >= 80 * 80 / 2;
        }, 10000);
    };

    // The bags (I); the scroll double-clicked there opens the world map on the whole world.
    std::vector<std::pair<int, int>> scroll;
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               (scroll = kScrollIcon.Find(shot, 0, 0, client.window.width, client.window.height)).size() == 1;
    }, 15000)) << scroll.size() << " world map scrolls shown\n" << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, scroll[0].first, scroll[0].second, 1));
    ASSERT_TRUE(mapShows(kWorldColour)) << client.Stderr();
    shot.SaveIfAsked("demo-worldmap-world");
    EXPECT_EQ(demo.process.Stderr().find("World Map Scroll ("), std::string::npos) << "used before a town was chosen";

    // The Hillside's region button (tile 1-0: 103 x 100 at (242, 497)) shows its tile; its Go buttons
    // (80 x 18 at (4, 170) and (4, 192)) each say where they lead ("Go: Town", "Go: Road"): their
    // captions' letters spread over more than a bare "Go" does. The first uses the scroll.
    ASSERT_TRUE(client.x.Click(client.window.window, wx + 293, wy + 547, 1));
    ASSERT_TRUE(mapShows(kTileColour)) << client.Stderr();
    shot.SaveIfAsked("demo-worldmap-tile");
    for (const int goY : {170, 192}) EXPECT_GT(LetteringWidth(shot, wx + 4, wy + goY, 80, 18), 26) << "the Go button at " << goY;
    ASSERT_TRUE(client.x.Click(client.window.window, wx + 44, wy + 179, 1));
    ASSERT_TRUE(demoSaid("game 0x1414 (18 bytes) World Map Scroll (")) << demo.process.Stderr() << client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] {
        return std::regex_search(client.Stderr(), std::regex(R"(teleport: placed at \d+, \d+ \(portal 11\))"));
    }, 30000)) << client.Stderr();
    ASSERT_TRUE(demoSaid("game 0x8002 (21 bytes) warp answered: teleport (")) << demo.process.Stderr();
    EXPECT_TRUE(demoSaid("Demo arrived on the Hillside (portal 11)")) << demo.process.Stderr();

    // The second scroll (the stack's last): the map (still showing the Hillside) closed by its X (20 x
    // 16 at 618, 2), the scroll double-clicked, the whole-world map again, the Hillside, its second
    // Go: the player stands at the road's portal.
    const size_t used = demo.process.CountInStderr("World Map Scroll (");
    ASSERT_TRUE(client.x.Click(client.window.window, wx + 628, wy + 10, 1));
    ASSERT_TRUE(client.process.WaitForStderr("window 13 closed", 15000)) << client.Stderr();
    ASSERT_TRUE(kit::WithinTicksAndTime(client, [&] {
        if (!shot.Read(client.x, client.window) ||
            (scroll = kScrollIcon.Find(shot, 0, 0, client.window.width, client.window.height)).size() != 1)
            return false;
        client.x.DoubleClick(client.window.window, scroll[0].first, scroll[0].second, 1);
        return mapShows(kWorldColour);
    }, 4, 20000)) << client.Stderr();
    shot.SaveIfAsked("demo-worldmap-second");
    ASSERT_TRUE(client.x.Click(client.window.window, wx + 293, wy + 547, 1));
    ASSERT_TRUE(mapShows(kTileColour)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, wx + 44, wy + 201, 1));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.CountInStderr("World Map Scroll (") > used; }, 30000))
        << demo.process.Stderr() << client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] {
        return std::regex_search(client.Stderr(), std::regex(R"(teleport: placed at \d+, \d+ \(portal 401\))"));
    }, 30000)) << client.Stderr();
    EXPECT_TRUE(demoSaid("Demo arrived on the Hillside (portal 401)")) << demo.process.Stderr();

    // The scrolls are gone from the bags.
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && !kScrollIcon.ShowsIn(shot, 0, 0, client.window.width, client.window.height);
    }, 10000)) << "the scroll is still in the bags";
    shot.SaveIfAsked("demo-worldmap-arrived");

    std::smatch unanswered;
    const std::string log = demo.process.Stderr();
    EXPECT_FALSE(std::regex_search(log, unanswered, std::regex(R"(game 0x[0-9A-F]{4} \(\d+ bytes\) not answered)")))
        << unanswered.str();
    client.process.Kill();
}


// Light text pixels (every channel above 170) in the rectangle.
int LightPixels(const kit::WindowShot& shot, int x, int y, int w, int h) {
    int n = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const uint32_t p = shot.At(px, py);
            n += int(p >> 16 & 0xFF) > 170 && int(p >> 8 & 0xFF) > 170 && int(p & 0xFF) > 170;
        }
    return n;
}

// M opens the world map on the Meadow; its Search opens the NPC search (300 x 200, centred), whose
// name box, title, region and guide check box are labelled. "Merchant" typed into the box and Enter
// show the merchant's title and region; Search shows the whole world with the merchant marked.
TEST(DemoWorldMapRoadClient, TheNpcSearchFindsTheMerchantTypedAsItsTagReadsIt) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    kit::TempDataRoot root;
    kit::ShownClient client;
    ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;
    const int w = client.window.width, h = client.window.height;
    const int wx = w / 2 - 320, wy = h / 2 - 310;  // the world map
    const int sx = w / 2 - 150, sy = h / 2 - 100;  // the NPC search
    auto mapShows = [&](uint32_t colour) {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && shot.CountIn(colour, kTolerance, wx + 4, wy + 620 - 84, 80, 80) >= 80 * 80 / 2;
        }, 10000);
    };
    kit::WindowShot shot;
    auto lightIn = [&](int x, int y, int width, int height, int atLeast) {
        return kit::WithinTicksAndTime(client, [&] {
            return shot.Read(client.x, client.window) && LightPixels(shot, x, y, width, height) >= atLeast;
        }, 100, 15000);
    };
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "m", "raw key DIK 0x32 down")) << client.Stderr();
    ASSERT_TRUE(mapShows(kMeadowColour)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, wx + 44, wy + 83, 1));  // Search (80 x 18 at 4, 74)
    // The labels left of the name box, the title and the region, and right of the guide check box.
    for (const auto& [x, y, width] : {std::tuple{8, 34, 68}, {8, 60, 68}, {8, 84, 68}, {100, 108, 180}})
        EXPECT_TRUE(lightIn(sx + x, sy + y, width, 16, 20)) << "no label at " << x << ", " << y;
    shot.SaveIfAsked("demo-npcsearch-open");
    EXPECT_EQ(LightPixels(shot, sx + 80, sy + 60, 200, 16), 0) << "a title before the search";
    // The guide check box (16 x 16 at 80, 108), checked when the search opens, shows its yellow tick
    // on a sunken box, not a yellow block; clicked, the tick goes and the box stays.
    const auto boxShown = [&](const kit::WindowShot& s) {
        return s.CountIn(kit::kSkinCheckInside, 6, sx + 81, sy + 109, 14, 14) +
               s.CountIn(kit::kSkinCheckHover, 6, sx + 81, sy + 109, 14, 14);
    };
    const auto tick = [&](const kit::WindowShot& s) { return s.CountIn(kit::kSkinMark, 40, sx + 80, sy + 108, 16, 16); };
    EXPECT_GE(tick(shot), 10) << "no tick in the checked guide box";
    EXPECT_LE(tick(shot), 16 * 16 / 3) << "the checked guide box is a yellow block";
    EXPECT_GE(boxShown(shot), 14 * 14 / 3) << "the checked guide box hides its box";
    ASSERT_TRUE(client.x.Click(client.window.window, sx + 88, sy + 116, 1));
    EXPECT_TRUE(kit::WithinTicksAndTime(client, [&] { return shot.Read(client.x, client.window) && tick(shot) == 0; }, 100, 15000))
        << "the guide box keeps its tick when clicked";
    shot.SaveIfAsked("demo-npcsearch-guide-unchecked");
    EXPECT_GE(boxShown(shot), 14 * 14 * 3 / 4) << "the unchecked guide box is not drawn as a box";
    // The name box clicked, "Merchant" typed (its capital with Shift) and Enter: the title and the region.
    ASSERT_TRUE(client.x.Click(client.window.window, sx + 180, sy + 42, 1));
    ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "M", true, 1));
    ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "M", false, 1));
    kit::TypeKeys(client, {"e", "r", "c", "h", "a", "n", "t", "Return"});
    EXPECT_TRUE(lightIn(sx + 80, sy + 60, 200, 16, 20)) << "no title shown";
    EXPECT_TRUE(lightIn(sx + 80, sy + 84, 200, 16, 20)) << "no region shown";
    shot.SaveIfAsked("demo-npcsearch-found");
    // Search: the whole world, the merchant marked on it.
    ASSERT_TRUE(client.x.Click(client.window.window, sx + 48, sy + 160, 1));
    EXPECT_TRUE(mapShows(kWorldColour)) << client.Stderr();
    shot.SaveIfAsked("demo-npcsearch-marked");
    client.process.Kill();
}

}  // namespace demo_world_map_road
