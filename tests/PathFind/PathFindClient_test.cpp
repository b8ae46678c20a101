// The path finder on the real client's road: the player stands on the meadow of tile 1-1, whose
// walkable yard kavel-makenavi laid out and whose NPC file names the guide 8000 units east. The mini
// map shows the guide's mark; a right click on it plans a path over the tile's navigation and walks
// the player there: the client reports the walk along the path to the server (0x1211) with the
// guide's place as its target, and the player's arrow stays in the middle of a map that moves
// under it.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/TableSchemas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr float kStartX = 296056.0f, kStartZ = 285486.0f, kMeadowHeight = 3906.3f;
// data/world/npc/placements.txt: the guide of tile 1-1.
constexpr float kGuideX = kStartX + 8000.0f, kGuideZ = kStartZ;
constexpr uint32_t kMeadowQuarter = 0x508937;  // 80 137 55: tile 1-1's grass seen from above (kavel-makemap)
constexpr uint32_t kNpcMark = 0xF0D250;        // the mini map's NPC point (minimap_npc_dot.qtx)
constexpr int kTolerance = 8;
constexpr int kGrassTolerance = 12;  // the grass picture's shades

float F32At(const std::vector<uint8_t>& b, size_t at) {
    uint32_t bits = uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The box of the colour inside the rectangle (other yellow pictures of the HUD lie outside the map).
bool BoxInside(const kit::WindowShot& shot, uint32_t colour, int x0, int y0, int x1, int y1, int& left, int& top, int& right,
               int& bottom) {
    left = x1, top = y1, right = x0 - 1, bottom = y0 - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (kit::WindowShot::Near(shot.At(x, y), colour, kTolerance)) {
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right >= left;
}

TEST(PathFindClient, ARightClickOnAnNpcMarkOfTheMiniMapWalksThePlayerThereOverTheTilesNavigation) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    // The whole tile 1-1 is region 9, drawn on world map 1: the player's and the guide's marks
    // belong to the same map, so the mark shows.
    std::vector<kit::GridCell> cells;
    cells.reserve(512 * 512);
    for (int cz = 0; cz < 512; ++cz)
        for (int cx = 0; cx < 512; ++cx) cells.push_back({cx, cz, kit::RegionRoomCell(9, 0)});
    root.WriteFile("world/region/1-1.rdf", kit::MakeRdfFile(cells));
    kit::RecordFileBuilder regions(RegionTableLayout());
    regions.Add().Set("ID", 9).Set("KoreanName", "Meadow").Set("WorldMapIndex", 1);
    regions.WriteTo(root, "data/Region.bin");

    kit::GameRoad road;
    road.scene.x = kStartX;
    road.scene.y = kMeadowHeight;
    road.scene.z = kStartZ;
    road.scene.typeWord = 0x30180;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;

    // The mini map round the player, and the guide's mark right of its middle.
    kit::WindowShot shot;
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    int markLeft = 0, markTop = 0, markRight = 0, markBottom = 0;
    const bool shown = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        // The map's grass in the screen's top third, above the right column's green button.
        if (!shot.BoxOfIn(kMeadowQuarter, kGrassTolerance, 0, 0, shot.width, shot.height / 3, left, top, right, bottom, count) ||
            count < 5000)
            return false;
        // The guide's mark east of the player's arrow (the map's dots show round the arrow's point, the
        // one under it too).
        const int cx = (left + right + 1) / 2;
        int marks = 0;
        return shot.BoxOfIn(kNpcMark, kTolerance, cx + 10, top, right - cx - 9, bottom - top + 1, markLeft, markTop, markRight,
                            markBottom, marks);
    }, 20000);
    shot.SaveIfAsked("pathfind-minimap");
    ASSERT_TRUE(shown) << "map " << left << "," << top << " " << right << "," << bottom << " (" << count << "); mark "
                       << markLeft << "," << markTop << " " << markRight << "," << markBottom << "\n"
                       << client.Stderr();
    const int centreX = (left + right + 1) / 2, centreY = (top + bottom + 1) / 2;
    const int markX = (markLeft + markRight + 1) / 2, markY = (markTop + markBottom + 1) / 2;
    // East of the player, on its row.
    EXPECT_GT(markX - centreX, 8);
    EXPECT_NEAR(markY - centreY, 0, 3);

    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, markX, markY, 3));
    // The walk's report (a walk along a path, 0x1211 of 44 bytes): the state word, where the player
    // stands (still near the start), the path's end (the guide's place on the yard, at the meadow's
    // height), no target entity, the path phase and the heading.
    auto walkReports = [&] {
        std::vector<std::vector<uint8_t>> found;
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x1211 && frame.body.size() == 44) found.push_back(frame.body);
        return found;
    };
    std::vector<uint8_t> walk;
    const bool walked = kit::Eventually([&] {
        for (const auto& body : walkReports())
            if (std::fabs(F32At(body, 16) - kGuideX) < 100.0f) {
                walk = body;
                return true;
            }
        return false;
    }, 10000);
    ASSERT_TRUE(walked) << client.Stderr();
    // The path finder planned it over the tile's navigation.
    EXPECT_TRUE(client.process.WaitForStderr("path finder: to 304056 285486, ", 1000)) << client.Stderr();
    EXPECT_EQ(client.Stderr().find("path finder: to 304056 285486, 0 waypoints"), std::string::npos);
    EXPECT_NEAR(F32At(walk, 4), kStartX, 2000.0f);
    EXPECT_NEAR(F32At(walk, 12), kStartZ, 5.0f);
    EXPECT_NEAR(F32At(walk, 16), kGuideX, 5.0f);
    EXPECT_NEAR(F32At(walk, 20), kMeadowHeight, 60.0f);
    EXPECT_NEAR(F32At(walk, 24), kGuideZ, 5.0f);
    EXPECT_EQ(U32At(walk, 28), 0u);
    EXPECT_EQ(U32At(walk, 32), 0u);
    EXPECT_TRUE(U32At(walk, 36) == 1u || U32At(walk, 36) == 2u) << U32At(walk, 36);

    // The player walks: later reports stand nearer the guide, and on the mini map the guide's mark
    // comes towards the arrow in the middle.
    float nearest = kGuideX - kStartX;
    EXPECT_TRUE(kit::Eventually([&] {
        for (const auto& body : walkReports()) nearest = std::min(nearest, std::fabs(kGuideX - F32At(body, 4)));
        return nearest < kGuideX - kStartX - 1000.0f;
    }, 15000)) << nearest << "\n" << client.Stderr();
    int moved = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window) ||
            !BoxInside(shot, kNpcMark, left, top, right, bottom, markLeft, markTop, markRight, markBottom))
            return false;
        moved = (markLeft + markRight + 1) / 2 - centreX;
        return moved < markX - centreX - 2;
    }, 15000)) << moved;
    shot.SaveIfAsked("pathfind-walked");
    client.process.Kill();
}

}  // namespace
