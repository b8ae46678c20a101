// The real client in the game frame against the server double: the menu bar's skill button opens
// the race skill window of a human character with the knight tree and its learned skill; the
// learn button asks for the next level, the answer changes the level text, and the skill's icon
// dragged onto quick-slot bar 0 stays there.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFrameBorder = 0xC8B478;  // frame.qtx.ppm's border
const kit::IconPicture kShieldBashIcon("bitmaps/interface4/SkillIcon/skill_129.qtx");
constexpr uint16_t kShieldBash = 129;           // the knight tree's seventh row (data/tables/skill.tsv)
constexpr uint32_t kHumanFirstClass = 0x30181;

TEST(SkillWindowClient, TheMenuButtonOpensTheTreeThatLearnsAndGivesItsIcon) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = kHumanFirstClass;
    road.scene.skills = {kShieldBash};
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;

    // Bar 0 shown, empty, near the top left.
    ASSERT_TRUE(road.OpenInterface(why, road.Bar0SetFileAnswer())) << why;
    const int cellX = road.Bar0X() + 20, cellY = road.Bar0Y() + 4;  // slot 0 of "QuickSlot_Horizontal.ui"
    auto count = [&](uint32_t colour, int x, int y, int w, int h) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(colour, 8, x, y, w, h) : -1;
    };
    // The skill's icon in the 32-pixel place at (x, y).
    auto iconIn = [&](int x, int y) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && kShieldBashIcon.ShowsIn(shot, x, y, 32, 32);
    };
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && road.Bar0Drawn(shot);
    }, 8000)) << client.Stderr();

    // "Skill_H_1.ui": right-anchored 140 px from the edge, 40 px down; row 6 (the skill) in the
    // left column of the fourth line: icon at (8, 172), its name at (44, 180), level text at (142,
    // 180), learn at (172, 178).
    const int treeX = W - 140 - 456, treeY = 40;
    const int iconX = treeX + 8, iconY = treeY + 172;
    const int nameX = treeX + 44, textX = treeX + 142, textY = treeY + 180;
    const int learnX = treeX + 172 + 10, learnY = treeY + 178 + 10;
    const int closedBorders = count(kFrameBorder, treeX, treeY, 456, 480);
    ASSERT_FALSE(iconIn(iconX, iconY));

    // The menu bar's skill button: its sixth control, 110 px right of the bar's left edge.
    const int menuLeft = 0, menuTop = H - 36;
    // the windows of the set-file answer settle
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    // The key focuses the game window, as a person's first key or click does.
    client.x.SendKey(client.window.window, "Shift_L", true);
    client.x.SendKey(client.window.window, "Shift_L", false);
    kit::Eventually([] { return false; }, 200);
    ASSERT_TRUE(client.x.Click(client.window.window, menuLeft + 110 + 16, menuTop + 18, 1));
    EXPECT_TRUE(kit::Eventually([&] { return count(kFrameBorder, treeX, treeY, 456, 480) > closedBorders + 200; }, 8000))
        << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("skill-window");
    }
    EXPECT_TRUE(kit::Eventually([&] { return iconIn(iconX, iconY); }, 5000))
        << client.Stderr();
    // Its row names it ("Shield Bash") between the icon and the level.
    std::vector<uint32_t> name;
    EXPECT_TRUE(client.x.ReadPixels(client.window.window, nameX, textY, 96, 16, name) && kit::CountNear(name, 0xFFFFFF, 60) > 20)
        << "the row names no skill";
    // The level text of level index 0 ("1") in white; the next level's differs.
    std::vector<uint32_t> before;
    ASSERT_TRUE(kit::Eventually([&] {
        before.clear();
        return client.x.ReadPixels(client.window.window, textX, textY, 28, 16, before) && kit::CountNear(before, 0xFFFFFF, 40) > 0;
    }, 5000)) << client.Stderr();

    // Three skill points from the server's level notice.
    const auto& s = road.scene;
    ASSERT_TRUE(road.server.SendFrame(0x180A, kit::BodyOf(kit::LeBytes()
                                                        .U32(0).U32(s.typeWord).U32(uint32_t(s.characterId)).I32(10).I32(0)
                                                        .U16(3).Zeros(2).I32(500).I32(500).I32(100).I32(100))));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();

    // Learn: 0x1601 with the skill id, then the double's answer raises the level.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, learnX, learnY, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1601, 5000)) << client.Stderr();
    std::vector<uint8_t> learn;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x1601) learn = frame.body;
    EXPECT_EQ(learn, (std::vector<uint8_t>{129, 0}));
    ASSERT_TRUE(road.server.SendFrame(0x1601, kit::BodyOf(kit::LeBytes().I32(0).U16(kShieldBash).U8(1).U8(0).I16(2))));
    EXPECT_TRUE(kit::Eventually([&] {
        std::vector<uint32_t> now;
        return client.x.ReadPixels(client.window.window, textX, textY, 28, 16, now) && now != before;
    }, 5000)) << client.Stderr();

    // The icon pressed, carried to bar 0's first slot and let go there.
    ASSERT_FALSE(iconIn(cellX, cellY));
    ASSERT_TRUE(client.x.SendButton(client.window.window, iconX + 16, iconY + 16, 1, true));
    kit::Eventually([] { return false; }, 150);
    client.x.MovePointer(client.window.window, (iconX + cellX) / 2, (iconY + cellY) / 2);
    kit::Eventually([] { return false; }, 150);
    client.x.MovePointer(client.window.window, cellX + 16, cellY + 16);
    kit::Eventually([] { return false; }, 150);
    ASSERT_TRUE(client.x.SendButton(client.window.window, cellX + 16, cellY + 16, 1, false));
    client.x.MovePointer(client.window.window, W / 2, H / 2);
    EXPECT_TRUE(kit::Eventually([&] { return iconIn(cellX, cellY); }, 5000))
        << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("skill-dropped");
    }

    // The right button on the tree's icon: the explanation, centred and as tall as its lines, shows the
    // icon 8 px inside its frame's upper left, the frame's border (as the tree's) running right and down
    // from there (the frame moved with the lines; the name, icon and close button had stayed where the
    // layout's height put them, 32 px below the frame's top).
    ASSERT_TRUE(client.x.Click(client.window.window, iconX + 16, iconY + 16, 3));
    int left = -1, top = -1, across = 0, down = 0;
    kit::WindowShot shot;
    const bool explained = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        for (const auto& [x, y] : kShieldBashIcon.Find(shot, 0, 0, W, H))
            if (std::abs(x - (iconX + 16)) > 4 || std::abs(y - (iconY + 16)) > 4) left = x - 16, top = y - 16;
        return left >= 0;
    }, 8000);
    shot.SaveIfAsked("skill-explained");
    ASSERT_TRUE(explained) << "no explanation with the skill's icon\n" << client.Stderr();
    for (int x = left - 8; x < left - 8 + 200; ++x) across += kit::WindowShot::Near(shot.At(x, top - 8), kFrameBorder, 8);
    for (int y = top - 8; y < top - 8 + 60; ++y) down += kit::WindowShot::Near(shot.At(left - 8, y), kFrameBorder, 8);
    EXPECT_GT(across, 190) << "no frame top 8 px above the icon";
    EXPECT_GT(down, 55) << "no frame side 8 px left of the icon";
    client.process.Kill();
}

}  // namespace
