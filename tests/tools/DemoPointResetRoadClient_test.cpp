// The real client at the demo's resetter by clicks: Demo bought two veteran blades and had the
// extractor turn them into reset crystals beforehand as a client's bytes, and stands before the
// resetter. Right-clicked, its point reset row opens the composition window (Collate_Stat.ui, 260 x
// 220, centred: the demo's service has content switch 80 off); I opens the bags; the crystals carried
// onto its two material cells (30, 70 and 90, 70; the chance under them shows each) and Make (30,
// 184) have the demo make the page's reset scroll, which comes into the bags as the crystals leave
// them once the window's gauge ran out. The window's X (236, 2) closes it. The stat reset scroll,
// double-clicked, asks in a message box; its OK, three seconds on, has the demo reset the stat points
// and take the scroll. The skill reset scroll comes from the window's Skill page (below).
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace demo_point_reset_road {

constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kVeteranBlade = 2622442;
constexpr uint32_t kResetter = 0x5000F;
constexpr float kExtractorDx = 380, kExtractorDz = -300, kResetterDx = 380, kResetterDz = -540;  // from the start point
constexpr int kPointResetRow = 40;  // the resetter's menu action

bool MakeTheCrystalsAndWalkUp(kit::DemoServer& demo, std::string& why) {
    kit::GameLink link(kit::GatePort(demo));
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    if (!link.Gate(listed) || listed.empty() || !link.Enter(listed.begin()->first, money)) return why = "not entered", false;
    const kit::InGame start;
    auto moveTo = [&](float x, float z) {
        return link.Send(0x1207, kit::Body(kit::LeBytes().U32(0x60006).F32(x).F32(start.y).F32(z).F32(x).F32(start.y).F32(z).U32(0).U32(0)));
    };
    std::vector<uint8_t> b;
    std::vector<std::pair<uint32_t, uint8_t>> blades;  // id, slot
    for (int i = 0; i < 2; ++i) {
        if (!link.Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(kMerchant).U32(kMerchantId).U32(kVeteranBlade).At(16).U8(1)), b) ||
            b.size() != 70 || b[0] != 0)
            return why = "not bought\n" + demo.process.Stderr(), false;
        blades.push_back({kit::LeView(b).U32(5), b[1 + 51]});
    }
    if (!moveTo(start.x + kExtractorDx, start.z + kExtractorDz + 60)) return why = "no move", false;
    for (const auto& [id, slot] : blades)
        if (!link.Ask(0x2309, kit::Body(kit::LeBytes(18).At(0).U32(kVeteranBlade).U32(id).U8(1).U8(slot)), b) || b.at(0) != 0)
            return why = "not extracted\n" + demo.process.Stderr(), false;
    // In front of the resetter, a little nearer the camera.
    const float x = start.x + kResetterDx, z = start.z + kResetterDz + 200;
    return moveTo(x, z) || (why = "no move", false);
}

// The resetter's window open (its stat page) beside the bags, which hold the potions and the town
// scroll every character starts with, then the two crystals.
class ResetterRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
        ASSERT_TRUE(MakeTheCrystalsAndWalkUp(demo, why)) << why;
        ASSERT_TRUE(game.Enter(demo, why)) << why;
        left = w / 2 - 130, top = h / 2 - 110;
        resetLeft = w / 2 - 120, resetTop = h / 2 - 70;
        ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
        // The resetter stands between the camera and the player: its feet, below the middle, first.
        ASSERT_TRUE(kit::ClickNpcMenuAction(client, kResetter, 0, kPointResetRow, why, h * 3 / 10)) << why << "\n"
                                                                                                   << client.Stderr();
        ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
        ASSERT_TRUE(kit::Eventually([&] {
            icons = game.BagIcons();
            return icons.size() == 4;
        }, 10000)) << icons.size() << " items in the bags\n" << client.Stderr();
    }
    void TearDown() override { client.process.Kill(); }

    // Each crystal on its cell adds its 50% to the chance the page shows under the cells (the cells
    // draw over the icons); Make has the demo make the page's scroll, which comes into the bags as the
    // crystals leave them once the window's gauge ran out.
    void MakeTheScroll(const std::string& made) {
        const int cells[2][2] = {{left + 30, top + 70}, {left + 90, top + 70}};
        for (int i = 0; i < 2; ++i) {
            kit::WindowShot before;
            ASSERT_TRUE(before.Read(client.x, client.window));
            ASSERT_TRUE(game.Carry(icons[2 + i].first, icons[2 + i].second, cells[i][0] + 16, cells[i][1] + 16));
            ASSERT_TRUE(kit::Eventually([&] {
                kit::WindowShot shot;
                return shot.Read(client.x, client.window) && kit::ChangedIn(shot, before, left + 30, top + 120, 200, 16) > 20;
            }, 15000)) << "crystal " << i << " is not on its cell\n" << client.Stderr();
        }
        ASSERT_TRUE(game.Press(left + 30 + 35, top + 184 + 11));
        ASSERT_TRUE(kit::DemoAnswered(demo, "point reset composition")) << demo.process.Stderr() << client.Stderr();
        EXPECT_NE(demo.process.Stderr().find("Demo composed two reset materials: " + made), std::string::npos)
            << demo.process.Stderr();
        ASSERT_TRUE(kit::Eventually([&] {
            icons = game.BagIcons();
            return icons.size() == 3;
        }, 15000)) << icons.size() << " items in the bags\n" << client.Stderr();
    }
    // The window's X (236, 2), right of its title bar, closes it (while it is open the bags take no
    // other use), and the scroll is double-clicked; before: a frame drawn without the window (the
    // town's residents walk on behind it: the screen never stands still).
    void CloseAndUseTheScroll(kit::WindowShot& before) {
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        ASSERT_TRUE(game.Press(left + 236 + 10, top + 2 + 10));
        ASSERT_TRUE(client.process.WaitForStderr("window 231 closed", 30000)) << client.Stderr();
        ASSERT_TRUE(kit::ReadDrawnShot(client, before)) << client.Stderr();
        ASSERT_TRUE(client.x.DoubleClick(client.window.window, icons[2].first, icons[2].second));
    }

    // The skill reset scroll made on the window's "Skill" page (180, 30: the other page in the same place,
    // its title another text), then used: the skill reset window (Skill_P_Window.ui, 240 x 140, centred)
    // opens; before: a frame drawn without it.
    void OpenTheSkillResetWindow(kit::WindowShot& before) {
        kit::WindowShot stat;
        ASSERT_TRUE(kit::ReadDrawnShot(client, stat)) << client.Stderr();
        ASSERT_TRUE(game.Press(left + 180 + 35, top + 30 + 9));
        ASSERT_TRUE(kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && kit::ChangedIn(shot, stat, left, top, 234, 24) > 20;
        }, 10000)) << "no skill page\n" << client.Stderr();
        MakeTheScroll("a skill reset scroll");
        if (HasFatalFailure()) return;
        CloseAndUseTheScroll(before);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && kit::ChangedIn(shot, before, resetLeft, resetTop, 240, 140) > 240 * 140 / 2;
        }, 10000)) << "no skill reset window\n" << client.Stderr();
    }

    kit::DemoServer demo;
    kit::DemoGameClient game;
    kit::ShownClient& client = game.client;
    const int& w = client.window.width;
    const int& h = client.window.height;
    int left = 0, top = 0;
    int resetLeft = 0, resetTop = 0;
    std::vector<std::pair<int, int>> icons;
};

class DemoPointResetRoadClient : public ResetterRoad {};
class DemoSkillResetRoadClient : public ResetterRoad {};

TEST_F(DemoPointResetRoadClient, TwoCrystalsOnTheResettersCellsMakeTheStatScrollWhichResetsThePoints) {
    game.SaveShot("demo-point-reset-window");
    // The page says what goes where ("Material", "Material", "Result" under the cells at 30, 90 and 190)
    // and shows the scroll it makes in the result cell, drawn under the cell's rim.
    {
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(client.x, client.window));
        for (int x : {6, 66, 166}) EXPECT_GT(shot.CountLightIn(left + x, top + 104, 80, 14), 15) << x;
        EXPECT_FALSE(kit::FindIcons(shot, kit::ItemPictures(), left + 190, top + 70, 32, 32).empty()) << "the result's scroll";
    }
    MakeTheScroll("a stat reset scroll");
    if (HasFatalFailure()) return;
    game.SaveShot("demo-point-reset-made");

    // The scroll asks in a message box; its OK starts the use, and the demo resets the points.
    kit::WindowShot before;
    CloseAndUseTheScroll(before);
    if (HasFatalFailure()) return;
    int okX = 0, okY = 0;
    const bool asked = game.MessageBoxOk(before, okX, okY, 10000);
    game.SaveShot("demo-point-reset-box");
    ASSERT_TRUE(asked) << "no reset box\n" << client.Stderr();
    ASSERT_TRUE(game.Press(okX, okY));
    ASSERT_TRUE(kit::DemoAnswered(demo, "stat reset")) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo reset the stat points"), std::string::npos) << demo.process.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return game.BagIcons().size() == 2; }, 15000)) << "the scroll is still in the bags\n"
                                                                                   << client.Stderr();
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
}

// The same crystals on the window's "Skill" page make the skill reset scroll; double-clicked, it opens
// the skill reset window (Skill_P_Window.ui, 240 x 140, centred), whose OK (30, 104) asks in a dialog
// centred over it; that dialog's OK, three seconds on, has the demo forget the skills learned for a
// point and take the scroll.
TEST_F(DemoSkillResetRoadClient, TwoCrystalsOnTheSkillPageMakeTheSkillScrollWhoseWindowResetsTheSkills) {
    kit::WindowShot before;
    OpenTheSkillResetWindow(before);
    if (HasFatalFailure()) return;
    // Its title and question stand in the band above its two choices, in the face's light text.
    int text = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        text = 0;
        for (int y = resetTop + 2; y < resetTop + 40; ++y)
            for (int x = resetLeft + 4; x < resetLeft + 236; ++x) {
                const uint32_t p = shot.At(x, y);
                text += (p >> 16 & 0xFF) > 170 && (p >> 8 & 0xFF) > 170 && (p & 0xFF) > 170;
            }
        return text > 60;
    }, 10000)) << text << " text pixels: the window has no title or question";
    game.SaveShot("demo-skill-reset-window");

    // Its OK asks in the centred dialog, whose OK has the demo reset the skills. The pointer resting
    // on the window's OK shows its tool tip just above the pointer (light text on its dark box); once
    // the dialog lies there that tip is not drawn over it.
    const int cx = resetLeft + 30 + 35, cy = resetTop + 104 + 11;
    auto tipPlace = [&](const kit::WindowShot& shot) {
        std::vector<uint32_t> place;
        for (int y = cy - 33; y < cy - 5; ++y)
            for (int x = cx + 3; x < cx + 20; ++x) place.push_back(shot.At(x, y));
        return place;
    };
    ASSERT_TRUE(client.x.MovePointer(client.window.window, cx, cy));
    kit::WindowShot tipped;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!kit::ReadDrawnShot(client, tipped)) return false;
        int light = 0;
        for (uint32_t p : tipPlace(tipped)) light += (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) > 200;
        return light > 8;
    }, 10000)) << "no tool tip on the window's OK";
    before = tipped;
    ASSERT_TRUE(game.Press(cx, cy));
    int okX = 0, okY = 0;
    const bool asked = kit::CentredDialogOk(client, before, okX, okY, 10000);
    game.SaveShot("demo-skill-reset-asked");
    ASSERT_TRUE(asked) << "no dialog\n" << client.Stderr();
    kit::WindowShot covered;
    ASSERT_TRUE(kit::ReadDrawnShot(client, covered)) << client.Stderr();
    const std::vector<uint32_t> tip = tipPlace(tipped), now = tipPlace(covered);
    int same = 0;
    for (size_t i = 0; i < tip.size(); ++i) same += kit::WindowShot::Near(tip[i], now[i], 8);
    EXPECT_LT(same, int(tip.size()) * 3 / 4) << "the window's OK tip stands over the dialog";
    ASSERT_TRUE(game.Press(okX, okY));
    ASSERT_TRUE(kit::DemoAnswered(demo, "skill reset")) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo reset the skills: "), std::string::npos) << demo.process.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return game.BagIcons().size() == 2; }, 15000)) << "the scroll is still in the bags\n"
                                                                                   << client.Stderr();
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
}

// The reset took the skills off the quick-slot bar. S opens the skill window, whose knight tree shows
// Power Strike (a human's row 162, the tenth: the left column's sixth line, its picture at 8, 252 of
// the tree right-anchored 140 px from the edge, 40 down, 456 wide) still known: its picture carried
// onto the bar's first slot puts it there again. The town scroll takes Demo back to the start point;
// out among the wolves, Home and 1 strike the nearest with it, and the target window's gauge falls.
TEST_F(DemoSkillResetRoadClient, PowerStrikeCarriedBackFromTheSkillWindowOntoTheBarStrikesAgain) {
    const kit::IconPicture powerStrike("bitmaps/interface4/SkillIcon/skill_100.qtx");
    const int cellX = int(w * 0.05 + 0.5) + 20, cellY = int(h * 0.12 + 0.5) + 4;  // slot 0 of "QuickSlot_Horizontal.ui"
    auto onTheBar = [&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && powerStrike.ShowsIn(shot, cellX - 8, cellY - 8, 48, 48);
    };
    ASSERT_TRUE(kit::WithinTicks(client, onTheBar)) << "no Power Strike on the bar before the reset";
    kit::WindowShot before;
    OpenTheSkillResetWindow(before);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game.Press(resetLeft + 30 + 35, resetTop + 104 + 11));
    int okX = 0, okY = 0;
    ASSERT_TRUE(kit::CentredDialogOk(client, before, okX, okY, 10000)) << "no dialog\n" << client.Stderr();
    ASSERT_TRUE(game.Press(okX, okY));
    ASSERT_TRUE(kit::DemoAnswered(demo, "skill reset")) << demo.process.Stderr() << client.Stderr();
    ASSERT_TRUE(kit::WithinTicksAndTime(client, [&] { return !onTheBar(); })) << "the reset left Power Strike on the bar";
    ASSERT_TRUE(kit::Eventually([&] { return (icons = game.BagIcons()).size() == 2; }, 15000)) << client.Stderr();

    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "s", "raw key DIK 0x1F down")) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr(kit::WindowOpenTrace(14), 30000)) << client.Stderr();
    const int rowX = w - 140 - 456 + 8, rowY = 40 + 52 + 40 * 5;
    ASSERT_TRUE(kit::WithinTicks(client, [&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && powerStrike.ShowsIn(shot, rowX - 4, rowY - 4, 40, 40);
    })) << "no Power Strike in the tree's tenth row";
    game.SaveShot("demo-skill-reset-tree");
    ASSERT_TRUE(game.Carry(rowX + 16, rowY + 16, cellX + 16, cellY + 16));
    ASSERT_TRUE(kit::WithinTicks(client, onTheBar)) << "Power Strike did not stay on the bar\n" << client.Stderr();
    game.SaveShot("demo-skill-reset-carried");
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "s", "raw key DIK 0x1F down")) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("window 14 closed", 30000)) << client.Stderr();

    // Home again by the town scroll (the bags' second item), the bags closed, then out to the wolves.
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, icons[1].first, icons[1].second));
    ASSERT_TRUE(kit::DemoAnswered(demo, "town scroll")) << demo.process.Stderr() << client.Stderr();
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down")) << client.Stderr();
    const size_t walks = client.process.CountInStderr("local walk ended at");
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, w * 685 / 1000, h * 62 / 100, 1));
    ASSERT_TRUE(client.process.WaitForMoreInStderr("local walk ended at", walks, 30000)) << client.Stderr();
    ASSERT_TRUE(demo.process.WaitForStderr(" bites Demo", 30000)) << demo.process.Stderr();
    const size_t targets = client.process.CountInStderr("next monster: target ");
    kit::TypeKeys(client, {"Home"});
    ASSERT_TRUE(client.process.WaitForMoreInStderr("next monster: target ", targets, 30000)) << client.Stderr();
    // The target window's life bar: the longest run of its red in the band at the top, right of the
    // mini status and left of the mini map (where the window stands is its own).
    auto targetBar = [&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return -1;
        int longest = 0;
        for (int y = 10; y < 32; ++y)
            for (int x = 300, run = 0; x < w - 170; ++x) {
                run = kit::WindowShot::Near(shot.At(x, y), 0xC81E1E, 24) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        return longest;
    };
    int full = 0;
    ASSERT_TRUE(kit::WithinTicks(client, [&] { return (full = targetBar()) > 100; })) << full << ": no target window";
    kit::TypeKeys(client, {"1"});
    ASSERT_TRUE(kit::DemoAnswered(demo, "skill")) << demo.process.Stderr() << client.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("chat line 9: Power Strike: Wolf takes ", 30000)) << client.Stderr();
    // The bar falls with the blow: 32 of the wolf's 60.
    int bar = 0;
    EXPECT_TRUE(kit::WithinTicksAndTime(client, [&] { return (bar = targetBar()) > 0 && bar < full * 3 / 4; }, 60))
        << bar << " of " << full << " pixels red\n" << client.Stderr();
    game.SaveShot("demo-skill-reset-struck");
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
}

}  // namespace demo_point_reset_road
