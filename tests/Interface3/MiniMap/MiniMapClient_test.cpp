// The real client in the game frame against the server double: window 12 shows the generated
// quarter image round the player, the player arrow over its centre, and five clicks on the zoom-in
// button reach the largest zoom, which hides that button and shows the zoom-out one.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The colours the generated folder gives: every quarter image of tile 0-0, the player arrow and
// the border of the buttons' frame picture.
constexpr uint32_t kQuarterColour = 0x3CAA50;  // 60 170 80
constexpr uint32_t kArrowColour = 0xFF5028;    // 255 80 40
constexpr uint32_t kFrameBorder = 0xC8B478;    // 200 180 120
constexpr int kTolerance = 8;

// The map view round the player: the bounding box of the quarter colour.
struct MapView {
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    int CentreX() const { return (left + right + 1) / 2; }
    int CentreY() const { return (top + bottom + 1) / 2; }
};

bool WaitForMapView(kit::ShownClient& client, kit::WindowShot& shot, MapView& view, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (shot.Read(client.x, client.window) &&
            shot.BoxOf(kQuarterColour, kTolerance, view.left, view.top, view.right, view.bottom, view.count) &&
            view.count > 5000)
            return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

TEST(MiniMapClient, TheMapShowsRoundThePlayerAndFiveZoomClicksHideTheZoomInButton) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    // The middle of quarter (1, 1): the whole view lies in one quarter image, away from room 1001.
    road.scene.x = road.scene.z = 98304.0f;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;

    kit::WindowShot shot;
    MapView view;
    const bool shown = WaitForMapView(client, shot, view, 20000);
    shot.SaveIfAsked("minimap-start");
    ASSERT_TRUE(shown) << "no quarter colour on the screen\n" << client.Stderr();
    // A circle of 64 pixels round the player: its box is the 128 x 128 render box.
    EXPECT_NEAR(view.right - view.left + 1, 128, 4);
    EXPECT_NEAR(view.bottom - view.top + 1, 128, 4);
    const int cx = view.CentreX(), cy = view.CentreY();
    // The arrow lies over the centre; the corners of the box are cut away.
    EXPECT_GT(shot.CountIn(kArrowColour, kTolerance, cx - 3, cy - 3, 7, 7), 0);
    for (auto [x, y] : {std::pair{view.left + 2, view.top + 2}, std::pair{view.right - 2, view.top + 2},
                        std::pair{view.left + 2, view.bottom - 2}, std::pair{view.right - 2, view.bottom - 2}})
        EXPECT_FALSE(kit::WindowShot::Near(shot.At(x, y), kQuarterColour, kTolerance)) << x << "," << y;
    EXPECT_TRUE(kit::WindowShot::Near(shot.At(cx + 30, cy - 30), kQuarterColour, kTolerance));

    // The zoom buttons stand right of the view, 16 pixels square: zoom-in 28 and zoom-out 48
    // pixels below the box's top, their centres 74 pixels right of its centre.
    const int boxLeft = cx - 64, boxTop = cy - 64;
    auto buttonShown = [&](int offsetY) {
        return shot.CountIn(kFrameBorder, kTolerance, boxLeft + 130, boxTop + offsetY - 8, 16, 16) >= 8;
    };
    EXPECT_TRUE(buttonShown(28)) << "zoom-in";
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(client.x.Click(client.window.window, boxLeft + 138, boxTop + 28));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The pointer leaves the window's buttons, then a few frames pass.
    client.x.MovePointer(client.window.window, client.window.width / 2, client.window.height / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(shot.Read(client.x, client.window));
    shot.SaveIfAsked("minimap-zoomed");
    EXPECT_FALSE(buttonShown(28)) << "zoom-in at the largest zoom\n" << client.Stderr();
    EXPECT_TRUE(buttonShown(48)) << "zoom-out stays";
    // Still the quarter round the player, drawn larger.
    EXPECT_TRUE(kit::WindowShot::Near(shot.At(cx + 30, cy - 30), kQuarterColour, kTolerance));
    client.process.Kill();
}

}  // namespace
