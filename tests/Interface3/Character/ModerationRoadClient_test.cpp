// The real client in the game frame against the server double: the mini map's prison button opens the
// auto-check window 374, whose report button names the selected player of the double in a 0x182B (and
// refuses the player itself); the menu bar's mall button asks once however often it is pressed, and the
// box's OK hands the mall page with the login id to the xdg-open first on the client's path.
#include "support/ClientProcess.h"
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kFrameColour = 0x283048;  // moderation_frame: 40 48 72
constexpr uint32_t kMenuColour = 0x246478;   // float_menu: 36 100 120
constexpr uint32_t kButtonFace = 0x46506E;   // the message box buttons
constexpr int kTolerance = 6;
constexpr uint32_t kOtherType = 0x30180, kOtherId = 601;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void PressKey(kit::ShownClient& client, const char* key) {
    client.x.SendKey(client.window.window, key, true);
    Pause(100);
    client.x.SendKey(client.window.window, key, false);
}

std::vector<std::vector<uint8_t>> Bodies(kit::GameRoad& road, uint16_t opcode) {
    std::vector<std::vector<uint8_t>> bodies;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) bodies.push_back(frame.body);
    return bodies;
}

void Save(kit::ShownClient& client, const char* name) {
    kit::WindowShot shot;
    if (shot.Read(client.x, client.window)) shot.SaveIfAsked(name);
}

int Count(kit::ShownClient& client, uint32_t colour, int x, int y, int w, int h) {
    kit::WindowShot shot;
    return shot.Read(client.x, client.window) ? shot.CountIn(colour, kTolerance, x, y, w, h) : -1;
}

TEST(ModerationRoadClient, ThePrisonButtonOpensTheAutoCheckWindowAndReportNamesTheSelectedPlayer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    // The meadow of map piece (1, 1), outside the safe zone round the first start point: a player
    // there may be reported.
    road.scene.x = 296056.0f;
    road.scene.z = 285486.0f;
    std::string why;
    // The test service has switch 196: the prison button opens window 374.
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperServiceTag KV_9.9.9.9\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;

    // Another player stands where the local player stands.
    kit::PlayerAppearBytes other;
    other.type = kOtherType;
    other.id = kOtherId;
    other.name = "Ann";
    other.x = road.scene.x;
    other.y = road.scene.y;
    other.z = road.scene.z;
    ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));
    ASSERT_TRUE(kit::LetTicksPass(client, 5)) << client.Stderr();  // the appearance handled

    // "08_Auto_1.ui" (280 x 260) opens centred; its report button (70 x 22) stands at (105, 228).
    const int wx = (W - 280) / 2, wy = (H - 260) / 2;
    const int reportX = wx + 105 + 35, reportY = wy + 228 + 11;
    // The mini map (150 wide, 4 px from the top right corner): the prison button (16 x 12) at (80, 150).
    const int prisonX = W - 4 - 150 + 80 + 8, prisonY = 4 + 150 + 6;
    auto frameShown = [&] { return Count(client, kFrameColour, wx, wy, 280, 260) > 280 * 260 / 2; };
    ASSERT_FALSE(frameShown());

    // F1 targets the player itself: the report is refused and nothing goes out.
    PressKey(client, "F1");
    Pause(300);
    ASSERT_TRUE(client.x.Click(client.window.window, prisonX, prisonY));
    const bool opened = kit::Eventually(frameShown, 8000);
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("auto-check-open");
    }
    ASSERT_TRUE(opened) << client.Stderr();
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, reportX, reportY));
    // Ticks after the click (taken before the first of them) prove it sends nothing.
    ASSERT_TRUE(kit::LetTicksPass(client, 5)) << client.Stderr();
    EXPECT_TRUE(Bodies(road, 0x182B).empty());
    // The prison button again closes the window.
    ASSERT_TRUE(client.x.Click(client.window.window, prisonX, prisonY));
    ASSERT_TRUE(kit::Eventually([&] { return !frameShown(); }, 8000)) << client.Stderr();
    Pause(300);

    // The other player, found where the pointer rests on it (the client's hover trace names it), is
    // right-clicked once: its menu opens at the cursor. Escape closes the menu and a left click there
    // selects the player.
    char hover[48];
    std::snprintf(hover, sizeof hover, "hover entity 0x%08X %u at ", unsigned(kOtherType), unsigned(kOtherId));
    int clickX = 0, clickY = 0;
    ASSERT_TRUE(kit::PointAtTrace(client, hover, clickX, clickY)) << hover << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, clickX, clickY, 3));
    ASSERT_TRUE(kit::Eventually([&] { return Count(client, kMenuColour, 0, 0, W, H) > 2000; }, 10000)) << client.Stderr();
    Save(client, "auto-check-player-menu");
    PressKey(client, "Escape");
    ASSERT_TRUE(kit::Eventually([&] { return Count(client, kMenuColour, 0, 0, W, H) < 100; }, 4000));
    ASSERT_TRUE(client.x.Click(client.window.window, clickX, clickY));
    Pause(500);
    Save(client, "auto-check-selected");

    // The prison button, then the report: the player's id in four bytes.
    ASSERT_TRUE(client.x.Click(client.window.window, prisonX, prisonY));
    ASSERT_TRUE(kit::Eventually(frameShown, 8000)) << client.Stderr();
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, reportX, reportY));
    const bool reported = road.WaitForRequest(0x182B, 5000);
    Save(client, "auto-check-reported");
    ASSERT_TRUE(reported) << client.Stderr();
    const auto reports = Bodies(road, 0x182B);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::vector<uint8_t>{0x59, 0x02, 0x00, 0x00}));  // 601
    client.process.Kill();
}

TEST(MallButtonRoadClient, TheMallButtonAsksOnceAndOkHandsTheMallPageToTheBrowser) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::RecordingBrowser browser(root);
    kit::GameRoad road;
    road.client.env.push_back(browser.PathFirst());
    std::string why;
    // The login by hand gives the login id ("kim"); the service of its answer has the mall (227).
    ASSERT_TRUE(road.WalkIntoGameFrame(root, why, "setvariable MallPage https://mall.example.test\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int H = client.window.height;

    // The game screen once its windows stand still.
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));

    // The menu bar's mall button (its fifteenth control, 434 px from its left edge), twice.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(client.x.Click(client.window.window, 434 + 16, H - 36 + 18));
        Pause(600);
    }
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    const bool asked = kit::Eventually([&] {
        return now.Read(client.x, client.window) &&
               now.NewBoxOf(before, kButtonFace, 4, left, top, right, bottom, count) && right - left >= 100;
    }, 8000);
    now.SaveIfAsked("mall-question");
    ASSERT_TRUE(asked) << client.Stderr();
    // Its two buttons on one row.
    EXPECT_LT(bottom - top, 40);
    EXPECT_TRUE(browser.Starts().empty());

    // OK (the left button) opens the page.
    ASSERT_TRUE(client.x.Click(client.window.window, left + 20, (top + bottom) / 2));
    ASSERT_TRUE(kit::Eventually([&] { return !browser.Starts().empty(); }, 8000)) << client.Stderr();
    // The second press replaced the first box: none is left under it.
    client.x.MovePointer(client.window.window, 5, 5);
    EXPECT_TRUE(kit::Eventually([&] {
        return now.Read(client.x, client.window) && !now.NewBoxOf(before, kButtonFace, 4, left, top, right, bottom, count);
    }, 5000)) << count;
    const auto starts = browser.Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], std::vector<std::string>{"https://mall.example.test/game/login/login.html?id=kim"});
    client.process.Kill();
}

}  // namespace
