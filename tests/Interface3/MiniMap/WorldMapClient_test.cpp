// The real client in the game frame of the main road against the server double, standing on the
// sample meadow of tile 1-1 (region 1, world map 1): the mini map's world-map button opens window 13
// with the region tile of WorldMap_3.ui, the player's region as its title and the player arrow at the
// player's cell; its whole-world button shows WorldMap_1.ui, whose region button of tile (1, 1) brings
// the tile back; the tile's close button closes the world map, and the map key opens it again.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace world_map_client {

// The ground colours of the compass pictures data/ui/worldmap.txt gives the layouts (80 x 80 in
// their lower left corner, 4 pixels in), the player arrow "minimap_charpos.qtx" and the layouts' size.
constexpr uint32_t kTileColour = 0xD88E36;   // WorldMap_3.ui
constexpr uint32_t kWorldColour = 0xD83636;  // WorldMap_1.ui
constexpr uint32_t kTownColour = 0x8036D8;   // WorldMap_Einhorn.ui
constexpr uint32_t kSearchColour = 0xD8A836; // WorldMap_NPC_1.ui
constexpr uint32_t kMarkColour = 0xFF00FF;   // "WorldMap_Arrow.qtx", the search result's mark
// The map pictures (data/textures/bitmaps/interface4/WorldMap/*.qtx.map).
constexpr uint32_t kMeadowColour = 0x5C9646, kHillsideColour = 0x547838, kSeaColour = 0x284678;
constexpr uint32_t kArrowColour = 0xFAE61E;  // 250 230 30
constexpr uint32_t kFrameBorder = 0xC8B478;  // the buttons' frame picture
constexpr int kTolerance = 8;
constexpr int kLayoutHeight = 620;

// The world map stands in the middle of the screen (anchor 4, 640 x 620); its layouts' colour
// pictures lie 4 pixels in from its lower left corner.
bool WaitForPicture(kit::ShownClient& client, kit::WindowShot& shot, uint32_t colour, int wx, int wy, int timeoutMs) {
    return kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               shot.CountIn(colour, kTolerance, wx + 4, wy + kLayoutHeight - 84, 80, 80) >= 80 * 80 / 2;
    }, timeoutMs);
}

// Light pixels (every channel above 180) in a rectangle: written text.
int LightPixels(const kit::WindowShot& shot, int x, int y, int w, int h) {
    int n = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            const uint32_t p = shot.At(xx, yy);
            n += (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) > 180 && (p & 0xFF) > 180;
        }
    return n;
}

void ClickAt(kit::ShownClient& client, int x, int y) {
    ASSERT_TRUE(client.x.Click(client.window.window, x, y));
}

// The mini map (150 x 176, 4 pixels from the top right corner) has its world-map button 132 pixels
// right and 20 down from its corner, 16 pixels square: clicked once it shows.
bool ClickWorldMapButton(kit::ShownClient& client, kit::WindowShot& shot) {
    const int miniLeft = client.window.width - 4 - 150;
    if (!kit::Eventually([&] {
            return shot.Read(client.x, client.window) &&
                   shot.CountIn(kFrameBorder, kTolerance, miniLeft + 132, 24, 16, 16) >= 16;
        }, 20000))
        return false;
    return client.x.Click(client.window.window, miniLeft + 140, 4 + 28);
}

// Typed as X key events: capitals with the shift modifier.
void TypeKeys(kit::ShownClient& client, const std::string& text) {
    for (char c : text) {
        const std::string key(1, c);
        const unsigned shift = c >= 'A' && c <= 'Z' ? 1u : 0u;
        client.x.SendKey(client.window.window, key.c_str(), true, shift);
        client.x.SendKey(client.window.window, key.c_str(), false, shift);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

TEST(WorldMapClient, TheMiniMapButtonOpensThePlayersTileAndItsButtonsSwitchAndCloseTheMaps) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    // 4,096 east of the demo server's start point on the meadow of tile 1-1, whose region grid the
    // sample has: the marks of the people at the start point (drawn over the player) lie 8 cells west.
    road.scene.x = 300152.0f;
    road.scene.y = 3916.0f;
    road.scene.z = 285486.0f;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;
    const int wx = client.window.width / 2 - 320, wy = client.window.height / 2 - kLayoutHeight / 2;
    ASSERT_TRUE(shot.Read(client.x, client.window));
    EXPECT_EQ(shot.CountIn(kTileColour, kTolerance, wx, wy, 640, kLayoutHeight), 0);

    ASSERT_TRUE(ClickWorldMapButton(client, shot)) << "no world-map button\n" << client.Stderr();
    const bool opened = WaitForPicture(client, shot, kTileColour, wx, wy, 10000);
    shot.SaveIfAsked("worldmap-tile");
    ASSERT_TRUE(opened) << client.Stderr();
    // The meadow's map picture lies under the map area (origin (91, 71)): open meadow at (400, 400)
    // and the name "MEADOW" in white around (256, 234).
    EXPECT_GE(shot.CountIn(kMeadowColour, kTolerance, wx + 91 + 390, wy + 71 + 390, 20, 20), 400);
    EXPECT_GT(LightPixels(shot, wx + 91 + 180, wy + 71 + 218, 152, 32), 200) << "no name on the map";
    // The title box (400 x 16 at (100, 2)) holds "[ Meadow ]".
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && LightPixels(shot, wx + 100, wy + 2, 400, 16) > 10;
    }, 4000)) << "no title";
    // The player (300152, 285486) stands on cell 74 of row 512 - 45: the map origin is the map box
    // (0, 20) plus (91, 51).
    const int ax = wx + 91 + 74, ay = wy + 20 + 51 + 467;
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kArrowColour, kTolerance, ax - 10, ay - 10, 21, 21) > 20;
    }, 4000)) << ax << "," << ay;

    // A double click at (200, 200) of the map opens the memo editor there; "camp" typed into its
    // text (164 x 52 at (8, 24)) and its save button (50 x 20 at (122, 84)) send the add request.
    const int px = wx + 91 + 200, py = wy + 71 + 200;
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, px, py));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    shot.SaveIfAsked("worldmap-memo-editor");
    ClickAt(client, px + 60, py + 40);
    TypeKeys(client, "camp");
    kit::Eventually([] { return false; }, 200);
    road.server.ClearReceived();
    ClickAt(client, px + 147, py + 94);
    const std::string addedText = kit::LeBytes().U16(200).U16(200).U32(1).Text("camp", 31).Str();
    const std::vector<uint8_t> added(addedText.begin(), addedText.end());
    bool sent = false;
    kit::Eventually([&] {
        road.server.WaitForFrames(1, 200);
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x1E01) {
                EXPECT_EQ(frame.body, added);
                sent = true;
            }
        return sent;
    }, 6000);
    ASSERT_TRUE(sent) << client.Stderr();
    // The server's {0} places the memo's marker (the frame picture, 12 x 12) on the point.
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(shot.Read(client.x, client.window));
    const int before = int(shot.CountIn(kFrameBorder, kTolerance, px - 6, py - 6, 12, 12));
    ASSERT_TRUE(road.server.SendFrame(0x1E01, {0}));
    const bool marked = kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               int(shot.CountIn(kFrameBorder, kTolerance, px - 6, py - 6, 12, 12)) >= before + 12;
    }, 4000);
    shot.SaveIfAsked("worldmap-memo");
    EXPECT_TRUE(marked) << before;

    // The tile's whole-world button (80 x 18 at (4, 52)).
    ClickAt(client, wx + 44, wy + 61);
    ASSERT_TRUE(WaitForPicture(client, shot, kWorldColour, wx, wy, 8000)) << client.Stderr();
    shot.SaveIfAsked("worldmap-world");
    // The whole-world picture (at (96, 40)): the Hillside of tile (1, 0) beside the sea.
    EXPECT_GE(shot.CountIn(kHillsideColour, kTolerance, wx + 96 + 150, wy + 40 + 530, 20, 20), 400);
    EXPECT_GE(shot.CountIn(kSeaColour, kTolerance, wx + 96 + 60, wy + 40 + 400, 20, 20), 400);
    EXPECT_EQ(shot.CountIn(kTileColour, kTolerance, wx, wy, 640, kLayoutHeight), 0);
    // The arrow on the continent: x 139 + 103 * (1 + 0.129), y 597 - 100 * (1 + 0.089).
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               shot.CountIn(kArrowColour, kTolerance, wx + 255 - 10, wy + 489 - 10, 21, 21) > 20;
    }, 4000)) << "no arrow on the continent";

    // The region button of tile (1, 1): 103 x 100 at (242, 397).
    ClickAt(client, wx + 293, wy + 447);
    ASSERT_TRUE(WaitForPicture(client, shot, kTileColour, wx, wy, 8000)) << client.Stderr();

    // The tile's close button (20 x 16 at (618, 2)) closes window 13.
    ClickAt(client, wx + 628, wy + 10);
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kTileColour, kTolerance, wx, wy, 640, kLayoutHeight) == 0;
    }, 8000)) << client.Stderr();

    // The map key opens it again on the player's own map.
    client.x.MovePointer(client.window.window, 10, client.window.height - 10);
    client.x.SendKey(client.window.window, "m", true);
    kit::Eventually([] { return false; }, 100);
    client.x.SendKey(client.window.window, "m", false);
    EXPECT_TRUE(WaitForPicture(client, shot, kTileColour, wx, wy, 8000)) << client.Stderr();
    client.process.Kill();
}

// In the sample town room of map 10 (room 1, cells 30 to 60 of tile 1-1): the mini map's button
// shows the town map WorldMap_Einhorn.ui; its back button the tile WorldMap_3.ui; reopened, the maps
// follow the player to the town again; the town's search button opens window 278, where the guide's name
// typed and the search button show the whole-world map with the result's mark at the guide's
// overview point.
TEST(WorldMapClient, TheTownMapItsButtonsAndTheNpcSearch) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.x = 262144.0f + 45 * 512 + 256;
    road.scene.y = 3916.0f;
    road.scene.z = 262144.0f + 45 * 512 + 256;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;
    const int wx = client.window.width / 2 - 320, wy = client.window.height / 2 - kLayoutHeight / 2;
    ASSERT_TRUE(ClickWorldMapButton(client, shot)) << "no world-map button\n" << client.Stderr();
    const bool town = WaitForPicture(client, shot, kTownColour, wx, wy, 10000);
    shot.SaveIfAsked("worldmap-town");
    ASSERT_TRUE(town) << client.Stderr();

    // Back (80 x 18 at (4, 52)) shows the tile; the tile's own-map button (80 x 18 at (4, 30))
    // follows the player to the town again.
    ClickAt(client, wx + 44, wy + 61);
    ASSERT_TRUE(WaitForPicture(client, shot, kTileColour, wx, wy, 8000)) << client.Stderr();
    ClickAt(client, wx + 44, wy + 39);
    const bool followed = WaitForPicture(client, shot, kTownColour, wx, wy, 8000);
    shot.SaveIfAsked("worldmap-follow");
    ASSERT_TRUE(followed) << client.Stderr();

    // The town's search button (4, 74) opens the 300 x 200 search window in the middle of the
    // screen with its colour picture.
    ClickAt(client, wx + 44, wy + 83);
    const int sx = client.window.width / 2 - 150, sy = client.window.height / 2 - 100;
    const bool opened = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kSearchColour, kTolerance, sx, sy, 300, 200) >= 40 * 20;
    }, 8000);
    shot.SaveIfAsked("worldmap-search");
    ASSERT_TRUE(opened) << client.Stderr();
    // The name box (200 x 20 at (80, 32)), the name typed, then the search button (80 x 20 at (8, 150)).
    ClickAt(client, sx + 180, sy + 42);
    TypeKeys(client, "Guide");
    kit::Eventually([] { return false; }, 200);
    ClickAt(client, sx + 48, sy + 160);
    ASSERT_TRUE(WaitForPicture(client, shot, kWorldColour, wx, wy, 8000)) << client.Stderr();
    // The guide (304056, 285486) of tile (1, 1): overview x 139 + 103 * (1 + 0.160),
    // y 597 - 100 * (1 + 0.089); the 32 x 32 mark lies 4 right and 8 down of its centre.
    const int mx = wx + 258 + 4, my = wy + 489 + 8;
    const bool marked = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kMarkColour, kTolerance, mx - 16, my - 16, 32, 32) > 40;
    }, 4000);
    shot.SaveIfAsked("worldmap-search-result");
    EXPECT_TRUE(marked) << mx << "," << my;
    client.process.Kill();
}

}  // namespace world_map_client
