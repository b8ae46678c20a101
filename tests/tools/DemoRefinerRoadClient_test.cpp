// The real client at the demo's refiner: the account's character took mining at the gathering master
// (the box's answer, as a client's bytes, before the client comes) and stands before the refiner (the
// town's second row, right end). Right-clicked, the refiner's processing row opens the processing list
// (window 360) with its title, tabs and the miner's recipes; a recipe's row opens the recipe (window
// 359) beside it with the product and its materials. Both are drawn whole where they open.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_refiner_road {

constexpr uint32_t kGatherMaster = 0x50032, kGatherMasterId = 638, kRefiner = 0x5000E;
constexpr float kGatherDx = 830, kRefinerDx = 980, kRowDz = -300;  // from the start point
constexpr uint8_t kMiner = 1;
constexpr int kProcessingRow = 114;  // the refiner's menu action

TEST(DemoRefinerRoadClient, TheRefinersRowOpensTheProcessingListAndARowItsRecipe) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    // Mining taken at the gathering master's place, then 200 nearer the camera than the refiner.
    const auto takeMining = [&](kit::GameLink& link, const std::vector<std::vector<uint8_t>>&) {
        const kit::InGame start;
        const float x = start.x + kGatherDx, z = start.z + kRowDz;
        std::vector<uint8_t> answer;
        return link.Send(0x1207, kit::Body(kit::LeBytes().U32(0x60006).F32(x).F32(start.y).F32(z).F32(x).F32(start.y).F32(z).U32(0).U32(0))) &&
               link.Ask(0x2301, kit::Body(kit::LeBytes().U32(kGatherMaster).U32(kGatherMasterId).U8(kMiner)), answer) &&
               !answer.empty() && answer[0] == 0;
    };
    ASSERT_TRUE(kit::BuyAndStand(demo, {}, kRefinerDx, kRowDz - 200, why, takeMining)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();

    const size_t before = client.process.CountInStderr(kit::WindowOpenTrace(360));
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kRefiner, 0, kProcessingRow, why, 0))
        << why << "\n" << client.Stderr() << "\nthe demo:\n" << demo.process.Stderr();
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(360), before, 15000)) << client.Stderr();
    game.SaveShot("demo-processing-list");
    // The list (320 x 300, centred): the chosen first tab (8, 46; 44 x 20) reads its caption over its
    // gold face (light strokes, blue above 0xA0), and the recipe's row (8, 100) its name.
    const int lx = client.window.width / 2 - 160, ly = client.window.height / 2 - 150;
    const auto light = [&](const kit::WindowShot& shot, int x, int y, int w, int h) {
        int n = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) n += (shot.At(xx, yy) & 0xFF) > 0xA0 && (shot.At(xx, yy) >> 16 & 0xFF) > 0xC0;
        return n;
    };
    kit::WindowShot list;
    ASSERT_TRUE(kit::Eventually([&] { return list.Read(client.x, client.window) && light(list, lx + 44, ly + 100, 240, 26) > 20; }, 5000))
        << "no recipe row\n" << client.Stderr();
    EXPECT_GT(light(list, lx + 8, ly + 46, 44, 20), 4) << "the chosen tab shows no caption";

    // The row, then OK (8, 272; 70 x 22): the recipe window (359) opens in the list's place.
    const size_t recipes = client.process.CountInStderr(kit::WindowOpenTrace(359));
    ASSERT_TRUE(game.Press(lx + 100, ly + 112));
    ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(game.Press(lx + 40, ly + 283));
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(359), recipes, 10000)) << client.Stderr();
    game.SaveShot("demo-processing-recipe");
    // The recipe (300 x 310, centred) captions its numbers: "Can make" (52, 50) and "Held" (52, 66)
    // over the materials' column.
    const int rx = client.window.width / 2 - 150, ry = client.window.height / 2 - 155;
    // A starved client draws the window a few frames after it opened.
    kit::WindowShot recipe;
    kit::WithinTicks(client, [&] {
        return recipe.Read(client.x, client.window) && light(recipe, rx + 52, ry + 50, 46, 14) > 10 &&
               light(recipe, rx + 52, ry + 66, 60, 14) > 4;
    }, 100);
    EXPECT_GT(light(recipe, rx + 52, ry + 50, 46, 14), 10) << "no caption of the count";
    EXPECT_GT(light(recipe, rx + 52, ry + 66, 60, 14), 4) << "no caption of the held column";
    client.process.Kill();
}

}  // namespace demo_refiner_road
