// The tutorial's road by hand, as the guide gives it: the README's run command with
// KAVEL_DEMO_TUTORIAL=1, a character made on the character screen begins in tutorial room 191, the
// Training Grounds (the mini map's title), where the client runs the tutorial's script: the world
// introduction (07_Kavel_World.ui, 300 x 320, 50 from the left) with its text, the tutorial window
// (07_Screen_Dlg_1.ui, 280 x 376, 50 from the right) with a picture of each step. I opens the bags,
// C the character: each brings the next step; clicks on the ground ahead walk the player to the
// room's north gate, where the training's end is told and the tutorial window goes. Each step's
// message stands clear of the open windows. The world
// introduction's Leave asks
// whether to leave the tutorial; OK ends it, and the demo takes the player to the start point by the
// town. No request goes unanswered.
#include "support/DemoWalk.h"
#include "support/GameRoad.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace demo_tutorial_road {

// The tutorial's message is drawn in orange (255, 192, 0) with a dark outline.
int MessagePixels(const kit::WindowShot& shot, int x, int y, int w, int h) { return shot.CountIn(0xFFC000, 30, x, y, w, h); }

// Light pixels (lettering) in the rectangle of the shot, taken only where the window's dark face is
// around them (the sky behind a window that is not there is light too).
int Lettering(const kit::WindowShot& shot, int x, int y, int w, int h) {
    int n = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) {
            const uint32_t p = shot.At(col, row);
            n += (p >> 16 & 0xFF) > 160 && (p >> 8 & 0xFF) > 160 && (p & 0xFF) > 140 ? 1 : 0;
        }
    return shot.CountIn(0x222834, 16, x, y, w, h) > w * h / 2 ? n : 0;
}

// The colours of the rectangle: a drawn picture has many, a one-colour stand-in one.
size_t Colours(const kit::WindowShot& shot, int x, int y, int w, int h) {
    std::set<uint32_t> seen;
    for (int row = y; row < y + h; row += 2)
        for (int col = x; col < x + w; col += 2) seen.insert(shot.At(col, row));
    return seen.size();
}

TEST(DemoTutorialRoadClient, ANewCharacterPlaysTheTutorialsStepsToTheGateAndItsLeaveEndsItInTown) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::HandWalk walk;
    walk.client.env.emplace_back("KAVEL_DEMO_TUTORIAL", "1");
    std::string why;
    ASSERT_TRUE(walk.Begin("novice", why)) << why;
    kit::ShownClient& client = walk.client;
    const int w = client.window.width, h = client.window.height;
    ASSERT_TRUE(walk.Logged("tutorial begun")) << client.Stderr();
    EXPECT_TRUE(walk.Logged("mini map title: Training Grounds")) << "the tutorial room's title\n" << client.Stderr();

    // The world introduction with its lines, the tutorial window with its first picture.
    ASSERT_TRUE(walk.Logged(kit::WindowOpenTrace(326))) << client.Stderr();
    ASSERT_TRUE(walk.Logged(kit::WindowOpenTrace(327))) << client.Stderr();
    const int worldX = 50, worldY = h / 2 - 160, screenX = w - 50 - 280, screenY = h / 2 - 188;
    kit::WindowShot shot;
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && Lettering(shot, worldX + 10, worldY + 72, 280, 204) > 400 &&
               Lettering(shot, worldX + 10, worldY + 28, 280, 40) > 60 && Colours(shot, screenX + 12, screenY + 30, 256, 337) > 8 &&
               shot.CountIn(0xF0D26E, 24, screenX + 12, screenY + 30, 256, 337) > 150;
    }, 20000)) << Lettering(shot, worldX + 10, worldY + 72, 280, 204) << " pixels of text, "
               << Colours(shot, screenX + 12, screenY + 30, 256, 337) << " colours in the picture, "
               << shot.CountIn(0xF0D26E, 24, screenX + 12, screenY + 30, 256, 337) << " of its gold title\n" << client.Stderr();
    shot.SaveIfAsked("tutorial-begun");

    // I: the bags open and the next step's message comes; C: the character window, the walk's step.
    ASSERT_TRUE(walk.Logged("tutorial message: Welcome! Press I to open your bags")) << client.Stderr();
    // Each message stands where it covers no open window: not over the world introduction, the
    // tutorial window, the quick slots (the bar at 50, 92 at the top left) or the bags (300 x 520 at the
    // right edge, 120 down).
    const auto messageClear = [&](bool bags, const char* name) {
        int shown = 0, covering = 0;
        EXPECT_TRUE(kit::Eventually([&] {
            if (!shot.Read(client.x, client.window)) return false;
            shown = MessagePixels(shot, 0, 0, w, h);
            covering = MessagePixels(shot, worldX, worldY, 300, 320) + MessagePixels(shot, screenX, screenY, 280, 376) +
                       MessagePixels(shot, 50, 92, 404, 40) +
                       (bags ? MessagePixels(shot, w - 300, 120, 300, 520) : 0);
            return shown > 150 && covering < 10;
        }, 10000)) << name << ": " << shown << " pixels of the message, " << covering << " of them over a window\n" << client.Stderr();
        shot.SaveIfAsked(std::string("tutorial-message-") + name);
    };
    messageClear(false, "welcome");
    const struct {
        const char* key;
        const char* note;
        int window;
        const char* next;
    } steps[] = {{"i", "raw key DIK 0x17 down", 1, "tutorial message: Well done! Now press C to see your character"},
                 {"c", "raw key DIK 0x2E down", 339, "tutorial message: Now walk to the gate: click the ground ahead"}};
    for (const auto& step : steps) {
        ASSERT_TRUE(kit::PressKeyAndWaitTaken(client, step.key, step.note)) << client.Stderr();
        ASSERT_TRUE(walk.Logged(kit::WindowOpenTrace(step.window))) << client.Stderr();
        ASSERT_TRUE(walk.Logged(step.next)) << "no next step after " << step.key << "\n" << client.Stderr();
        if (step.window == 1) messageClear(true, "bags");
        walk.SaveShot(std::string("tutorial-after-") + step.key);
    }
    kit::PressKeyAndWaitTaken(client, "c", "raw key DIK 0x2E down");
    kit::PressKeyAndWaitTaken(client, "i", "raw key DIK 0x17 down");
    walk.SaveShot("tutorial-walk");

    // Clicks on the ground ahead walk the player to the gate: there the training's end is told, the
    // tutorial window goes (its picture leaves the screen) and the world introduction stays with its
    // lines and its Leave.
    kit::WindowShot beforeTheGate;
    ASSERT_TRUE(beforeTheGate.Read(client.x, client.window));
    const std::string gate = "tutorial message: You reached the gate!";
    for (int k = 0; k < 12 && walk.Count(gate) == 0; ++k) ASSERT_TRUE(walk.WalkTo(w / 2 + w / 12, h * 52 / 100, why)) << why;
    ASSERT_TRUE(walk.Logged(gate, 10000)) << "never at the gate\n" << client.Stderr();
    ASSERT_TRUE(walk.Logged(kit::WindowClosedTrace(327), 10000)) << "the tutorial window stays\n" << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               kit::ChangedIn(shot, beforeTheGate, screenX + 12, screenY + 30, 256, 337) > 256 * 337 / 4 &&
               shot.CountIn(0xF0D26E, 24, screenX + 12, screenY + 30, 256, 337) < 20 &&
               Lettering(shot, worldX + 10, worldY + 72, 280, 204) > 400;
    }, 20000)) << "the tutorial's picture stays or the world introduction went\n" << client.Stderr();
    walk.SaveShot("tutorial-gate");

    // Its Leave asks whether to leave the tutorial (07_tutoconfirm.ui, 260 x 120, centred); OK ends it.
    ASSERT_TRUE(walk.Tick());
    ASSERT_TRUE(walk.Press(worldX + 240, worldY + 296));  // Leave
    ASSERT_TRUE(walk.Logged(kit::WindowOpenTrace(333))) << client.Stderr();
    ASSERT_TRUE(walk.Press(w / 2 - 130 + 70, h / 2 - 60 + 96));  // OK
    ASSERT_TRUE(walk.Logged("tutorial ended")) << client.Stderr();
    ASSERT_TRUE(walk.Logged("warp answered: out of the tutorial")) << client.Stderr();
    walk.SaveShot("tutorial-town");
    EXPECT_EQ(walk.Unanswered(), "");
}

}  // namespace demo_tutorial_road
