// The real client in the game frame against the server double: a double click (X events) on the
// bag's bind-on-equip practice blade opens the bind box; while it is open a second double click sends
// nothing; its OK sends the equipment request. A double click on the sample recipe (the player's
// crafting kind and level) opens the recipe box, whose OK sends 0x2306; the answer takes the recipe.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

namespace item_use_road {

// The generated practice blade (category 0x28, kind 2) and sample recipe (0x4B0001), and their icons.
constexpr uint32_t kUseRoadSword = 0x2803E9, kUseRoadSwordId = 0x71, kUseRoadRecipe = 0x4B0001, kUseRoadRecipeId = 0x72;
const kit::IconPicture kUseRoadSwordIcon("icon_blade_practice.qtx"), kUseRoadRecipeIcon("icon_recipe.qtx");
constexpr uint32_t kUseRoadButtonFace = 0x46506E;  // the message box buttons
constexpr int kUseRoadCellPitch = 40;

std::vector<uint8_t> UseRoadBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

struct UseRoadBox {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
};

// The button-face pixels of now that were not there before.
UseRoadBox NewButtons(const kit::WindowShot& before, const kit::WindowShot& now) {
    UseRoadBox box{now.width, now.height, -1, -1, 0};
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (kit::WindowShot::Near(now.At(x, y), kUseRoadButtonFace, 4) &&
                !kit::WindowShot::Near(before.At(x, y), kUseRoadButtonFace, 4)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

void UseRoadDoubleClick(kit::ShownClient& client, int x, int y) {
    client.x.DoubleClick(client.window.window, x, y, 1);
}

const kit::GameServerDouble::Frame* UseRoadRequest(kit::GameServerDouble& server, uint16_t opcode,
                                                   std::vector<kit::GameServerDouble::Frame>& frames, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        frames = server.Received();
        for (const auto& frame : frames)
            if (frame.opcode == opcode) return &frame;
        if (std::chrono::steady_clock::now() >= until) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST(ItemUseRoadClient, TheBindBoxAsksBeforeTheSwordGoesOnAndTheRecipeBoxSendsTheRecipeRequest) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    kit::QrItemBytes sword;
    sword.type = kUseRoadSword, sword.id = kUseRoadSwordId, sword.inventory = 1, sword.slot = 0, sword.stack = 1;
    sword.options = {{76, 1}};  // binds when used, not yet bound
    kit::QrItemBytes recipe;
    recipe.type = kUseRoadRecipe, recipe.id = kUseRoadRecipeId, recipe.inventory = 1, recipe.slot = 1, recipe.stack = 1;
    road.scene.items.push_back(sword.Bytes());
    road.scene.items.push_back(recipe.Bytes());
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot before, shot;

    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> swords, recipes;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        swords = kUseRoadSwordIcon.Find(shot, 0, 0, shot.width, shot.height);
        recipes = kUseRoadRecipeIcon.Find(shot, 0, 0, shot.width, shot.height);
        return swords.size() == 1 && recipes.size() == 1;
    }, 15000)) << swords.size() << " swords, " << recipes.size() << " recipes\n" << client.Stderr();
    const int swordX = swords[0].first, recipeX = recipes[0].first, y = swords[0].second;
    EXPECT_NEAR(recipeX - swordX, kUseRoadCellPitch, 2) << "the sword in the first cell, the recipe in the second";
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(before.Read(client.x, client.window));

    // The sword: the bind box's two buttons appear; nothing is sent yet.
    road.server.ClearReceived();
    UseRoadDoubleClick(client, swordX, y);
    UseRoadBox buttons;
    const bool asked = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        buttons = NewButtons(before, shot);
        return buttons.Width() >= 130;
    }, 10000);
    shot.SaveIfAsked("itemuse-bind-box");
    ASSERT_TRUE(asked) << client.Stderr();
    std::vector<kit::GameServerDouble::Frame> frames;
    // A second double click while the box waits sends nothing.
    UseRoadDoubleClick(client, swordX, y);
    EXPECT_EQ(UseRoadRequest(road.server, 0x150B, frames, 1500), nullptr) << "equipped before the box was answered";

    // OK (the left button): the equipment request {type, id, bag, slot, equipment slot 5}.
    ASSERT_TRUE(client.x.Click(client.window.window, buttons.left + 30, (buttons.top + buttons.bottom) / 2, 1));
    const kit::GameServerDouble::Frame* equip = UseRoadRequest(road.server, 0x150B, frames, 10000);
    ASSERT_NE(equip, nullptr) << "no equipment request\n" << client.Stderr();
    EXPECT_EQ(equip->body, UseRoadBytes(kit::LeBytes().U32(kUseRoadSword).U32(kUseRoadSwordId).U8(1).U8(0).U8(5)));

    // The server agrees (187 bytes: result, type, id, bag, equipment slot), which ends the request.
    ASSERT_TRUE(road.server.SendFrame(0x150B, UseRoadBytes(kit::LeBytes(187).At(0).U8(0).U32(kUseRoadSword)
                                                               .U32(kUseRoadSwordId).U8(1).U8(5))));

    // The recipe: box 56, whose OK sends the recipe request {type, id, bag, slot}.
    client.x.MovePointer(client.window.window, 5, 5);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(before.Read(client.x, client.window));
    road.server.ClearReceived();
    UseRoadDoubleClick(client, recipeX, y);
    const bool recipeAsked = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        buttons = NewButtons(before, shot);
        return buttons.Width() >= 130;
    }, 10000);
    shot.SaveIfAsked("itemuse-recipe-box");
    ASSERT_TRUE(recipeAsked) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, buttons.left + 30, (buttons.top + buttons.bottom) / 2, 1));
    const kit::GameServerDouble::Frame* process = UseRoadRequest(road.server, 0x2306, frames, 10000);
    ASSERT_NE(process, nullptr) << "no recipe request\n" << client.Stderr();
    EXPECT_EQ(process->body, UseRoadBytes(kit::LeBytes().U32(kUseRoadRecipe).U32(kUseRoadRecipeId).U8(1).U8(1)));

    // The server's answer (1 byte, result 0) learns the recipe: its icon (drawn dim while the
    // request waits) leaves the bag.
    // A drawing, dim or not, is many colours across a row of the cell's middle; the bare bag (a top to
    // bottom gradient) one or two.
    const auto iconPixels = [&] {
        size_t most = 0;
        for (int py = y - 12; py < y + 12; ++py) {
            std::set<uint32_t> colours;
            for (int px = recipeX - 12; px < recipeX + 12; ++px) colours.insert(shot.At(px, py));
            most = std::max(most, colours.size());
        }
        return int(most);
    };
    const bool shown = kit::Eventually([&] { return shot.Read(client.x, client.window) && iconPixels() >= 4; }, 5000);
    shot.SaveIfAsked("itemuse-recipe-before-answer");
    ASSERT_TRUE(shown) << "the recipe's icon is not in its cell before the answer: " << iconPixels();
    ASSERT_TRUE(road.server.SendFrame(0x2306, std::vector<uint8_t>{0}));
    const bool learned = kit::Eventually([&] { return shot.Read(client.x, client.window) && iconPixels() <= 2; }, 10000);
    shot.SaveIfAsked("itemuse-recipe-learned");
    EXPECT_TRUE(learned) << "the learned recipe stayed in the bag\n" << client.Stderr();
    client.process.Kill();
}

}  // namespace item_use_road
