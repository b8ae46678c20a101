// The real client in the game frame against the server double. A set file of another version makes
// the interface's opening apply the stored display mode again, which takes the device's objects
// away and back: window 12 still shows the generated quarter image round the player, the player
// arrow over its centre, and five clicks on the zoom-in button reach the largest zoom, which hides
// that button and shows the zoom-out one. The status HUD shows the double's character: its name and
// a life bar half as wide as its control at half life in the mini status, one skill-state cell per
// affect left of the mini map, and F1 opens the target window over the player with its bars.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The colours the generated folder gives: every quarter image of tile 0-0, the player arrow, the
// border of the buttons' frame picture, the life bar picture, the sample buffs' icons and the sky.
constexpr uint32_t kQuarterColour = 0x5C7648;  // 92 118 72: the grass of tile 0-0 seen from above (kavel-makemap)
constexpr int kGroundTolerance = 10;            // the grass picture's shades
constexpr uint32_t kArrowColour = 0xFF6030;    // 255 96 48
constexpr uint32_t kFrameBorder = 0xC8B478;    // 200 180 120
constexpr uint32_t kLifeColour = 0xC81E1E;     // 200 30 30
constexpr uint32_t kSky = 0xD0D9FF;            // the sky behind the windows
constexpr int kMapTolerance = 8;

// The map view round the player: the bounding box of the quarter colour.
struct MapView {
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    int CentreX() const { return (left + right + 1) / 2; }
    int CentreY() const { return (top + bottom + 1) / 2; }
};

// The map's circle on the screen with the player's arrow over its middle: a starved client showed
// the circle a frame before the arrow.
bool WaitForMapView(kit::ShownClient& client, kit::WindowShot& shot, MapView& view, int timeoutMs) {
    return kit::Eventually([&] {
        // The map's grass in the screen's top third: the right column's green button below holds the same
        // shade.
        return shot.Read(client.x, client.window) &&
               shot.BoxOfIn(kQuarterColour, kGroundTolerance, 0, 0, shot.width, shot.height / 3, view.left, view.top,
                            view.right, view.bottom, view.count) &&
               view.count > 5000 &&
               shot.CountIn(kArrowColour, kMapTolerance, view.CentreX() - 3, view.CentreY() - 3, 7, 7) > 0;
    }, timeoutMs);
}

// The right edge of colour along the rows from top to bottom, from column x on; x - 1 with none
// (the numbers written over a bar break its run, not its end).
int RightEdge(const kit::WindowShot& shot, uint32_t colour, int x, int top, int bottom) {
    int edge = x - 1;
    for (int y = top; y <= bottom; ++y)
        for (int xx = x; xx < shot.width; ++xx)
            if (kit::WindowShot::Near(shot.At(xx, y), colour, kMapTolerance)) edge = std::max(edge, xx);
    return edge;
}

TEST(MiniMapClient, TheMapAndTheStatusHudShowRoundThePlayerAfterADisplayModeChange) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    // The middle of quarter (1, 1): the whole view lies in one quarter image, away from room 1001.
    road.scene.x = road.scene.z = 98304.0f;
    road.scene.typeWord = 0x30180;  // the sample human male
    road.scene.auraGrade = 0;       // the mini status at transcendence stage 0
    // A set file of an older version where the client looks for this character's (server 0).
    root.WriteFile("user/data/kavel/0_" + std::to_string(road.scene.characterId) + ".set", std::string("\0\0\0\0", 4));
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    EXPECT_TRUE(client.process.WaitForStderr("mini map: layers made again after a device reset", 20000))
        << client.Stderr();

    kit::WindowShot shot;
    MapView view;
    const bool shown = WaitForMapView(client, shot, view, 20000);
    shot.SaveIfAsked("minimap-start");
    ASSERT_TRUE(shown) << "no map with the player's arrow on the screen\n" << client.Stderr();
    // A circle of 64 pixels round the player: its box is the 128 x 128 render box.
    EXPECT_NEAR(view.right - view.left + 1, 128, 4);
    EXPECT_NEAR(view.bottom - view.top + 1, 128, 4);
    const int cx = view.CentreX(), cy = view.CentreY();
    // The arrow lies over the centre; the corners of the box are cut away.
    EXPECT_GT(shot.CountIn(kArrowColour, kMapTolerance, cx - 3, cy - 3, 7, 7), 0);
    // An arrow's head, not a flat 12 x 16 block: its colour covers a part of the box it turns in.
    const int arrowPixels = shot.CountIn(kArrowColour, kMapTolerance, cx - 10, cy - 10, 20, 20);
    EXPECT_GT(arrowPixels, 12);
    EXPECT_LT(arrowPixels, 100) << "a flat block where the arrow belongs";
    for (auto [x, y] : {std::pair{view.left + 2, view.top + 2}, std::pair{view.right - 2, view.top + 2},
                        std::pair{view.left + 2, view.bottom - 2}, std::pair{view.right - 2, view.bottom - 2}})
        EXPECT_FALSE(kit::WindowShot::Near(shot.At(x, y), kQuarterColour, kGroundTolerance)) << x << "," << y;
    EXPECT_TRUE(kit::WindowShot::Near(shot.At(cx + 30, cy - 30), kQuarterColour, kGroundTolerance));

    // Half life, then two buffs on the player.
    const uint32_t selfType = road.scene.typeWord, selfId = uint32_t(road.scene.characterId);
    ASSERT_TRUE(road.server.SendFrame(0x1806, kit::BodyOf(kit::LeBytes().U32(5).U8(0).U32(selfType).U32(selfId)
                                                        .I32(50).I32(100).I32(40).I32(100))));
    for (uint16_t kind : {101, 103})
        ASSERT_TRUE(road.server.SendFrame(0x1604, kit::BodyOf(kit::LeBytes().U8(6).U32(selfType).U32(selfId)
                                                            .Bytes(kit::AffectRecordBytes(kind, 0, 0, 600000, 0))
                                                            .U32(0).U8(0))));

    // The mini status at stage 0 stands 43 pixels above its place: its life bar control (250
    // pixels at (40, 57)) is on the window's row 14, its name box (150 x 14 at (60, 43)) from row 0.
    int lifeRun = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        lifeRun = RightEdge(shot, kLifeColour, 40, 14, 21) - 40 + 1;
        return std::abs(lifeRun - 125) <= 2;
    }, 8000)) << lifeRun << "\n" << client.Stderr();
    shot.SaveIfAsked("hud-status");
    // The name "Tester": light glyph pixels in the middle of the name box.
    auto light = [&](int x, int y, int w, int h) {
        int n = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                const uint32_t p = shot.At(xx, yy);
                n += (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) > 180 && (p & 0xFF) > 180 &&
                     !kit::WindowShot::Near(p, kSky, kMapTolerance);
            }
        return n;
    };
    EXPECT_GT(light(116, 0, 40, 14), 8);

    // One 32-pixel cell per affect, side by side on the mini map's row, left of its window.
    // The remaining time is written over each icon's lower part: half its drawing is enough.
    const kit::IconPicture ironSkin("bitmaps/interface4/SkillIcon/skill_101.qtx"), keenEye("bitmaps/interface4/SkillIcon/skill_103.qtx");
    std::vector<std::pair<int, int>> first, second;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        first = ironSkin.Find(shot, 0, 0, shot.width, shot.height, 0.5);
        second = keenEye.Find(shot, 0, 0, shot.width, shot.height, 0.5);
        return first.size() == 1 && second.size() == 1;
    }, 8000)) << first.size() << " iron skin and " << second.size() << " keen eye icons\n" << client.Stderr();
    shot.SaveIfAsked("hud-buffs");
    if (first.size() == 1 && second.size() == 1) {
        EXPECT_EQ(std::abs(second[0].first - first[0].first), 32);
        EXPECT_EQ(second[0].second, first[0].second);
        EXPECT_LT(std::max(first[0].first, second[0].first) + 16, view.left);
    }

    // F1 targets the player itself: the target window shows a life bar of 178 pixels at half life.
    const int lifeBefore = shot.CountIn(kLifeColour, kMapTolerance, 0, 0, shot.width, shot.height);
    client.x.SendKey(client.window.window, "F1", true);
    kit::Eventually([] { return false; }, 150);
    client.x.SendKey(client.window.window, "F1", false);
    int lifeAfter = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        lifeAfter = shot.CountIn(kLifeColour, kMapTolerance, 0, 0, shot.width, shot.height);
        return lifeAfter - lifeBefore >= 89 * 8 - 20;
    }, 8000)) << lifeBefore << " " << lifeAfter << "\n" << client.Stderr();
    shot.SaveIfAsked("hud-target");
    EXPECT_LE(lifeAfter - lifeBefore, 89 * 8 + 20);
    client.x.SendKey(client.window.window, "Escape", true);
    kit::Eventually([] { return false; }, 150);
    client.x.SendKey(client.window.window, "Escape", false);

    // The zoom buttons stand right of the view, 16 pixels square: zoom-in 28 and zoom-out 48
    // pixels below the box's top, their centres 74 pixels right of its centre.
    ASSERT_TRUE(shot.Read(client.x, client.window));
    const int boxLeft = cx - 64, boxTop = cy - 64;
    auto buttonShown = [&](int offsetY) {
        return shot.CountIn(kFrameBorder, kMapTolerance, boxLeft + 130, boxTop + offsetY - 8, 16, 16) >= 8;
    };
    EXPECT_TRUE(buttonShown(28)) << "zoom-in";
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(client.x.Click(client.window.window, boxLeft + 138, boxTop + 28));
        kit::Eventually([] { return false; }, 200);
    }
    // The pointer leaves the window's buttons; the zoom-in button goes within a few frames.
    client.x.MovePointer(client.window.window, client.window.width / 2, client.window.height / 2);
    EXPECT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window) && !buttonShown(28); }, 4000))
        << "zoom-in at the largest zoom\n" << client.Stderr();
    shot.SaveIfAsked("minimap-zoomed");
    EXPECT_TRUE(buttonShown(48)) << "zoom-out stays";
    // Still the quarter round the player, drawn larger.
    EXPECT_TRUE(kit::WindowShot::Near(shot.At(cx + 30, cy - 30), kQuarterColour, kGroundTolerance));
    client.process.Kill();
}

// Rows of the rectangle holding light (written) pixels, gathered into runs: one run per line of text.
int TextLines(const kit::WindowShot& shot, int x, int y, int w, int h) {
    int lines = 0;
    bool inLine = false;
    for (int yy = y; yy < y + h; ++yy) {
        int light = 0;
        for (int xx = x; xx < x + w; ++xx) {
            const uint32_t c = shot.At(xx, yy);
            if ((c >> 16 & 0xFF) > 180 && (c >> 8 & 0xFF) > 180 && (c & 0xFF) > 180) ++light;
        }
        if (light >= 2 && !inLine) ++lines;
        inLine = light >= 2;
    }
    return lines;
}

// The merged bar's party-matching button (the first of its column, 24 x 24, 30 pixels under the mini
// map and 32 in from its right edge) opens window 315 on the player's level band and asks its first
// page; the server's page of two players shows two rows in the list.
TEST(MiniMapClient, TheMergedBarsPartyMatchingButtonAsksAndShowsTheFirstPage) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    kit::WindowShot shot;
    const int bx = W - 4 - 32 + 12, by = 4 + 176 + 30 + 12;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kFrameBorder, kMapTolerance, bx - 12, by - 12, 24, 24) >= 20;
    }, 8000)) << client.Stderr();
    road.server.ClearReceived();
    client.x.MovePointer(client.window.window, bx, by);
    kit::Eventually([] { return false; }, 200);
    ASSERT_TRUE(client.x.Click(client.window.window, bx, by));
    // Level 10 is band 0: {band 0, page 1}.
    const std::vector<uint8_t> asked{0x00, 0x01, 0x00};
    bool sent = false;
    kit::Eventually([&] {
        road.server.WaitForFrames(1, 200);
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x1710) {
                EXPECT_EQ(frame.body, asked);
                sent = true;
            }
        return sent;
    }, 6000);
    ASSERT_TRUE(sent) << client.Stderr();

    // 728 bytes: result 0, band 0, page 1 of 1, two entries (id, name in 21, job, level, text in 41).
    kit::LeBytes page;
    page.U8(0).U8(0).U16(1).U16(1).U16(2);
    page.U32(7).Text("Aria", 21).U32(0x30100).I16(11).Text("quests", 41);
    page.U32(8).Text("Brom", 21).U32(0x30100).I16(12).Text("hunting", 41);
    page.At(728);
    ASSERT_TRUE(road.server.SendFrame(0x1710, kit::BodyOf(page)));
    // Window 315 (400 x 360, in the middle) lists them from (8, 52).
    const int lx = W / 2 - 200 + 8, ly = H / 2 - 180 + 52;
    const bool rows = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && TextLines(shot, lx, ly, 360, 240) == 2;
    }, 6000);
    shot.SaveIfAsked("minimap-party-matching");
    EXPECT_TRUE(rows) << TextLines(shot, lx, ly, 360, 240) << "\n" << client.Stderr();
    client.process.Kill();
}

}  // namespace
