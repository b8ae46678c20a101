// The real client in the game frame against the server double, under the session's service with
// content switch 217 turned on (the window-picture tool's switch file): the interface laid out on
// entry runs the resolution step, which opens the rolling banner; the server's list with one
// announcement of one minute then scrolls its text in from the right edge along the bottom of the
// screen, read back from the screen, and its pixels there change as it moves on. The developer
// setting shortens the list's first count-down to a few seconds (the minute itself is NoticeWindows'
// unit case). With KAVEL_WINDOW_SHEETS naming a folder (scripts/window-shots.sh) its picture goes there
// as window-405.png.
#include "Interface3/MainInterface/RollingBanner.h"
#include "devtools/WindowShots.h"
#include "support/GameRoad.h"
#include "support/NoticeBodies.h"
#include "support/PictureFiles.h"
#include "support/TestKit.h"
#include "support/WindowShotsKit.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <vector>
#include <string>

namespace {

constexpr int kBannerSwitch = 217;
constexpr int kBannerRise = 70, kBannerLine = 20;  // the text's line: from 70 px above the bottom, 20 high
constexpr int kFirstCountDown = 8;                 // seconds, in place of the list's minute
constexpr int kFirstScrollMs = 40000;              // nine one-second ticks, on a loaded machine
// Half the count-down: the first tick may come at once, and the client counts its frames' steps, which
// on a starved client ran 2.2 s ahead of the test's clock over the eight seconds (1.9 s over a minute
// on thirteen cores). Still far from the text coming at once.
constexpr auto kCountDown = std::chrono::seconds(kFirstCountDown / 2);

// The banner's colour 0xFFFF99 as the font draws it: light yellow, its blue well below red and green.
bool BannerYellow(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return r >= 170 && g >= 170 && r - b >= 60 && g - b >= 60;
}

// The banner's new yellow pixels of the line, as offsets into it (empty with none).
std::vector<int> YellowInLine(const kit::WindowShot& now, const kit::WindowShot& before) {
    const int top = now.height - kBannerRise;
    std::vector<int> at;
    for (int y = top; y < top + kBannerLine; ++y)
        for (int x = 0; x < now.width; ++x)
            if (BannerYellow(now.At(x, y)) && !BannerYellow(before.At(x, y))) at.push_back((y - top) * now.width + x);
    return at;
}

class RollingBannerClient : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why,
                                        std::string("setvariable ") + CWindowShots::kVariable + " " + shots + "\nsetvariable " +
                                            CRollingBanner::kFirstCountDownVariable + " " + std::to_string(kFirstCountDown) + "\n"))
            << why;
        ASSERT_TRUE(kit::SwitchContents(root, "shots", road.client, std::to_string(kBannerSwitch)));
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }

    kit::TempDataRoot root;
    const std::string shots = root.Path() + "/shots";
    kit::GameRoad road;
};

TEST_F(RollingBannerClient, AnAnnouncementOfOneMinuteScrollsInFromTheRightAlongTheBottom) {
    kit::ShownClient& client = road.client;
    // The screen without the text.
    kit::WindowShot before;
    kit::WaitForStillScreen(client, before, 15000);
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(road.server.SendFrame(0x1834, kit::RollingBannerList({{1, "The harvest fair opens in the town square at dusk"}})));
    // Nothing scrolls before the count-down has run.
    kit::WindowShot first;
    ASSERT_TRUE(kit::Eventually([&] {
        return first.Read(client.x, client.window) && YellowInLine(first, before).size() >= 12;
    }, kFirstScrollMs)) << client.Stderr();
    EXPECT_GE(std::chrono::steady_clock::now() - sent, kCountDown) << "the text came before its count-down";
    first.SaveIfAsked("rolling-banner");
    // Its picture for the docs: the line across the screen.
    const int top = client.window.height - kBannerRise;
    const std::string id = std::to_string(screens::kRollingBannerWindow);
    EXPECT_TRUE(kit::ShootWindow(root, "shots", client, screens::kRollingBannerWindow,
                                 "0 " + std::to_string(top) + " " + std::to_string(client.window.width) + " " +
                                     std::to_string(kBannerLine)))
        << client.Stderr();
    if (const char* folder = std::getenv("KAVEL_WINDOW_SHEETS"); folder && *folder) {
        kit::Picture picture;
        ASSERT_TRUE(kit::ReadPpm(shots + "/" + id + ".ppm", picture));
        ASSERT_TRUE(kit::WritePng(std::string(folder) + "/window-" + id + ".png", picture));
    }
    // It scrolls: two pixels a frame to the left. The session's windows cover the line but for the
    // screen's right edge (the banner draws below the windows' pictures), so what moves is read there:
    // the text's pixels in that strip change from shot to shot as its letters pass through.
    std::set<std::vector<int>> seen{YellowInLine(first, before)};
    kit::WindowShot later;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!later.Read(client.x, client.window)) return false;
        if (std::vector<int> now = YellowInLine(later, before); !now.empty()) seen.insert(now);
        return seen.size() >= 4;
    }, 10000)) << "the text's pixels took " << seen.size() << " shapes";
}

}  // namespace
