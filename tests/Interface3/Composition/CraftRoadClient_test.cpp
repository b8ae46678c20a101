// The real client in the game frame against the server double: the smith's recipe row asks for the
// recipe list, the double's list opens the recipe list window with the generated categories, a
// category, a recipe and OK ask for the recipe's state, its answer opens the recipe window, produce
// asks for a production, its answer opens the production gauge (whose bar grows), and the product
// answer shows the made sword in the result window. The recipe window shows the product's and the
// materials' icons in their cells. Clicks and keys are X events; what the windows
// show is read back from the screen.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

constexpr uint32_t kRoadSmith = 0x5000D;          // job 1041: the weapon recipes row
constexpr int kRecipeRow = 93;
constexpr uint32_t kRoadPlayerType = 0x30180;     // the sample human male
constexpr uint32_t kRoadSwordRecipe = 0x4B0010;   // the generated sword recipe
constexpr uint32_t kRoadFrame = 0x22463C;         // craft_frame.qtx: 34 70 60
const kit::IconPicture kRoadRecipeIcon("icon_recipe.qtx"), kRoadIcon("icon_sword.qtx"),
    kRoadPracticeIcon("icon_blade_practice.qtx"), kRoadOreIcon("icon_ore.qtx"), kRoadCoalIcon("coal_icon.qtx");
constexpr uint32_t kRoadBar = 0x28DC3C;           // craft_bar.qtx: 40 220 60

const kit::GameServerDouble::Frame* RoadFind(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& frame : frames)
        if (frame.opcode == opcode) return &frame;
    return nullptr;
}

struct RoadBox {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
};

class CraftRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kRoadPlayerType;
        // The sword's materials in the bags: three iron ore and a coal.
        for (auto [type, id, slot, stack] : {std::tuple<uint32_t, uint32_t, uint8_t, uint8_t>{0x2F1101, 0x801, 0, 3},
                                            {0x2F1102, 0x802, 1, 1}}) {
            kit::QrItemBytes item;
            item.type = type;
            item.id = id;
            item.inventory = 1;
            item.slot = slot;
            item.stack = stack;
            road.scene.items.push_back(item.Bytes());
        }
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }
    kit::WindowShot Shot(const std::string& name) {
        kit::WindowShot shot;
        shot.Read(road.client.x, road.client.window);
        shot.SaveIfAsked(name);
        return shot;
    }
    // The box of the crafting window's frame colour once it shows.
    bool FrameBox(RoadBox& box, int minWidth, int timeoutMs = 5000) {
        return kit::Eventually([&] {
            kit::WindowShot shot = Shot("craft-frame");
            return shot.BoxOf(kRoadFrame, 3, box.left, box.top, box.right, box.bottom, box.count) &&
                   box.Width() >= minWidth;
        }, timeoutMs);
    }
    bool Click(int x, int y) { return road.client.x.Click(road.client.window.window, x, y, 1); }
    bool Asked(uint16_t opcode, int timeoutMs = 3000) {
        return kit::Eventually([&] { return RoadFind(road.server.Received(), opcode) != nullptr; }, timeoutMs);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
};

TEST_F(CraftRoad, FromTheSmithsRecipeRowToTheMadeSword) {
    // The server makes the player a weaponsmith (second profession 5).
    ASSERT_TRUE(road.server.SendFrame(0x230E, {0, 5}));
    // The smith appears under the player; a right click opens its talk menu, whose recipe row sends
    // 0x2307 {0}.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kRoadSmith, 604)) << road.client.Stderr();
    road.server.ClearReceived();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kRoadSmith, 0, kRecipeRow, why)) << why << "\n" << road.client.Stderr();
    ASSERT_TRUE(Asked(0x2307, 10000)) << road.client.Stderr();
    EXPECT_EQ(RoadFind(road.server.Received(), 0x2307)->body, std::vector<uint8_t>{0});

    // The hand-written list: result 0, a byte, the sword recipe, then empty places.
    kit::LeBytes list(1602);
    list.At(0).U8(0).U8(0).U32(kRoadSwordRecipe);
    ASSERT_TRUE(road.server.SendFrame(0x2307, kit::BodyOf(list)));
    RoadBox sort;
    ASSERT_TRUE(FrameBox(sort, 300)) << road.client.Stderr();
    // The generated categories: the short sword's and the practice blade's icons in places 0 and 1.
    kit::WindowShot shot = Shot("craft-361");
    EXPECT_TRUE(kRoadIcon.ShowsIn(shot, sort.left + 8, sort.top + 46, 36, 36));
    EXPECT_TRUE(kRoadPracticeIcon.ShowsIn(shot, sort.left + 48, sort.top + 46, 36, 36));
    EXPECT_TRUE(kit::FindIcons(shot, kit::ItemPictures(), sort.left + 88, sort.top + 46, 36, 36).empty());

    // The first category, the recipe's row and OK: 0x1827 and 0x2308 with the recipe id.
    road.server.ClearReceived();
    ASSERT_TRUE(Click(sort.left + 20, sort.top + 60));
    ASSERT_TRUE(kit::Eventually([&] {
        return kRoadRecipeIcon.ShowsIn(Shot("craft-361-rows"), sort.left + 12, sort.top + 158, 24, 24);
    }, 3000)) << road.client.Stderr();
    ASSERT_TRUE(Click(sort.left + 150, sort.top + 168));
    ASSERT_TRUE(Click(sort.left + 40, sort.top + 354));
    ASSERT_TRUE(Asked(0x2308)) << road.client.Stderr();
    const auto afterOk = road.server.Received();
    const auto* time = RoadFind(afterOk, 0x1827);
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->body.empty());
    EXPECT_EQ(RoadFind(road.server.Received(), 0x2308)->body, (std::vector<uint8_t>{0x10, 0x00, 0x4B, 0x00}));

    // The 13-byte answer opens the recipe window; produce sends 0x230A with the recipe id.
    ASSERT_TRUE(road.server.SendFrame(0x2308, kit::BodyOf(kit::LeBytes(13).At(0).U8(0).U32(0).I32(0).I32(1))));
    RoadBox recipe;
    ASSERT_TRUE(kit::Eventually([&] { return FrameBox(recipe, 280, 200) && recipe.Width() < 310; }, 5000))
        << road.client.Stderr();
    // The recipe's product and its materials show in their cells (the cells' rims lie over the icons):
    // the short sword at the top, iron ore and coal in the first two material rows (34 apart).
    EXPECT_TRUE(kit::Eventually([&] {
        const kit::WindowShot shot = Shot("craft-352");
        return kRoadIcon.ShowsIn(shot, recipe.left + 12, recipe.top + 30, 32, 32) &&
               kRoadOreIcon.ShowsIn(shot, recipe.left + 12, recipe.top + 136, 32, 32) &&
               kRoadCoalIcon.ShowsIn(shot, recipe.left + 12, recipe.top + 170, 32, 32);
    }, 5000)) << road.client.Stderr();
    road.server.ClearReceived();
    // The pointer rests on Make first, as a player's would.
    ASSERT_TRUE(road.client.x.MovePointer(road.client.window.window, recipe.left + 50, recipe.top + 330));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(Click(recipe.left + 50, recipe.top + 330));
    ASSERT_TRUE(Asked(0x230A)) << road.client.Stderr();
    EXPECT_EQ(RoadFind(road.server.Received(), 0x230A)->body, (std::vector<uint8_t>{0x10, 0x00, 0x4B, 0x00}));

    // The 102-byte answer with three successful steps opens the gauge; its bar grows.
    kit::LeBytes start(102);
    start.At(0).U8(0).U8(3).U8(1).U8(1).U8(1);
    ASSERT_TRUE(road.server.SendFrame(0x230A, kit::BodyOf(start)));
    RoadBox gauge;
    ASSERT_TRUE(kit::Eventually([&] { return FrameBox(gauge, 340, 200) && gauge.Width() < 380; }, 5000))
        << road.client.Stderr();
    const int barX = gauge.left + 20, barY = gauge.top + 80;
    // The bar's first pixels, then the same bar grown on: each looked for frame by frame.
    int early = 0, later = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        return (early = Shot("craft-346-early").CountIn(kRoadBar, 3, barX, barY, 320, 16)) > 0;
    }, 10000)) << road.client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        return (later = Shot("craft-346-later").CountIn(kRoadBar, 3, barX, barY, 320, 16)) > early + 200;
    }, 10000)) << early << " " << later;
    // The recipe's one action (its first cell, at 12, 120) counts the items it spends under its cell
    // in red ("0/1": none held); the three cells no action fills carry no count.
    const kit::WindowShot counts = Shot("craft-346-counts");
    for (int cell = 0; cell < 4; ++cell) {
        int red = 0;  // the small red strokes: red above 0x90, green below 0x40
        for (int y = gauge.top + 152; y < gauge.top + 172; ++y)
            for (int x = gauge.left + 12 + 44 * cell; x < gauge.left + 44 + 44 * cell; ++x)
                red += (counts.At(x, y) >> 16 & 0xFF) > 0x90 && (counts.At(x, y) >> 8 & 0xFF) < 0x40;
        if (cell == 0) EXPECT_GT(red, 10) << "no count under the action's cell";
        else EXPECT_EQ(red, 0) << "a count under empty cell " << cell;
    }

    // The product: result, craft experience, craft level, the sword in bag 1, slot 7.
    kit::QrItemBytes sword;
    sword.type = 3001;
    sword.id = 0x955;
    sword.inventory = 1;
    sword.slot = 7;
    kit::LeBytes product(70);
    product.At(0).U8(0).I32(50).I32(0).Bytes(sword.Bytes());
    ASSERT_TRUE(road.server.SendFrame(0x230B, kit::BodyOf(product)));
    // The gauge ends after its three steps and opens the result window over it with the icon.
    const int resultX = gauge.left + (360 - 200) / 2, resultY = gauge.top + (180 - 140) / 2;
    EXPECT_TRUE(kit::Eventually([&] {
        return kRoadIcon.ShowsIn(Shot("craft-348"), resultX + 84, resultY + 40, 32, 32);
    }, 8000)) << road.client.Stderr();
}

}  // namespace
