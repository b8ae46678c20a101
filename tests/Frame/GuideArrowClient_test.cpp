// The real client in the game frame against the server double: a found stall (the search answer
// 0x1217) starts the guide arrow, the cyan mark the sample catalogue draws 90 units ahead of the
// player, turned toward the destination. A person who clicks the ground beyond the arrow walks toward
// the destination: checked from the move the client reports, for destinations in four directions,
// each after the player has walked and turned. A click in the sky walks nowhere.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace guide_arrow_client {

constexpr uint32_t kArrowColour = 0x28E6FF;  // guide_arrow.qtx: 40 230 255
constexpr int kArrowTolerance = 40;
constexpr uint16_t kStallSearchAnswer = 0x1217, kMoveReport = 0x1207;
constexpr double kPi = 3.14159265358979;

std::vector<uint8_t> SearchAnswer(const std::string& name, float x, float y, float z) {
    const std::string s = kit::LeBytes().U8(0).Text(name, 21).U32(0).F32(x).F32(y).F32(z).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

struct Point {
    double x = 0, y = 0;
};

// The middle of the arrow's visible pixels; false while none are drawn.
bool ArrowMiddle(kit::ShownClient& client, Point& middle) {
    kit::WindowShot shot;
    if (!shot.Read(client.x, client.window)) return false;
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (kit::WindowShot::Near(shot.rgb[size_t(y) * shot.width + x], kArrowColour, kArrowTolerance)) {
                sx += x;
                sy += y;
                ++n;
            }
    if (n < 100) return false;
    middle = {sx / n, sy / n};
    return true;
}

// Waits until the arrow stands still (the same middle in two shots 150 ms apart).
bool SettledArrow(kit::ShownClient& client, Point& middle) {
    Point last{-1e9, -1e9};
    return kit::Eventually([&] {
        Point now;
        if (!ArrowMiddle(client, now)) return false;
        const bool still = std::fabs(now.x - last.x) < 1.5 && std::fabs(now.y - last.y) < 1.5;
        last = now;
        middle = now;
        if (!still) kit::Eventually([] { return false; }, 150);
        return still;
    }, 10000);
}

struct Move {
    double x = 0, z = 0, toX = 0, toZ = 0;
};

// The first move the client reported toward somewhere else (position, then move target); false
// with none.
bool FirstWalk(kit::GameRoad& road, Move& move) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == kMoveReport && frame.body.size() == 36) {
            const kit::LeView r(frame.body);
            move = {r.F32(4), r.F32(12), r.F32(16), r.F32(24)};
            if (std::hypot(move.toX - move.x, move.toZ - move.z) > 1.0) return true;
        }
    return false;
}

// The last position the client reported; false with none.
bool LastPosition(kit::GameRoad& road, double& x, double& z) {
    bool found = false;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == kMoveReport && frame.body.size() == 36) {
            const kit::LeView r(frame.body);
            x = r.F32(4);
            z = r.F32(12);
            found = true;
        }
    return found;
}

// The angle in degrees between two ground directions.
double AngleBetween(double ax, double az, double bx, double bz) {
    double d = std::fabs(std::atan2(ax, az) - std::atan2(bx, bz)) * 180.0 / kPi;
    return d > 180.0 ? 360.0 - d : d;
}

TEST(GuideArrowClient, AClickWhereTheArrowPointsWalksTowardTheDestinationInEveryDirection) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;  // the sample human male: the arrow is his effect
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    double px = road.scene.x, pz = road.scene.z;

    // A stall found dx, dz away from the player: the world map opens on it and the map key closes it;
    // an arrow already up turns away from where it stood.
    int searches = 0;
    const auto guideTo = [&](double dx, double dz) {
        Point was, now;
        const bool shown = ArrowMiddle(client, was);
        const std::string name = "stall" + std::to_string(++searches);
        ASSERT_TRUE(road.server.SendFrame(kStallSearchAnswer,
                                          SearchAnswer(name, float(px + dx), road.scene.y, float(pz + dz))));
        ASSERT_TRUE(client.process.WaitForStderr("world map: map", 8000)) << client.Stderr();
        kit::PressKey(client, "m");
        if (shown)
            ASSERT_TRUE(kit::Eventually([&] {
                return SettledArrow(client, now) && std::hypot(now.x - was.x, now.y - was.y) > 15;
            }, 8000)) << "the arrow did not turn from " << was.x << "," << was.y;
    };

    // The arrow turned east, then west, stands either side of the player: the player's own point on
    // the screen (the camera looks at it) is their middle.
    Point east, west;
    ASSERT_NO_FATAL_FAILURE(guideTo(2000, 0));
    ASSERT_TRUE(SettledArrow(client, east)) << "no arrow\n" << client.Stderr();
    ASSERT_NO_FATAL_FAILURE(guideTo(-2000, 0));
    ASSERT_TRUE(SettledArrow(client, west));
    ASSERT_GT(std::fabs(west.x - east.x), 40) << east.x << "," << east.y << " " << west.x << "," << west.y;
    const Point player{(east.x + west.x) / 2, (east.y + west.y) / 2};
    EXPECT_NEAR(player.x, W / 2.0, 12.0);

    // The player's feet: the lowest row under that point where his figure (pixels off the ground's
    // colour) still stands in the middle columns, before a gap of ground.
    const auto feet = [&]() {
        kit::WindowShot shot;
        int lowest = int(player.y);
        if (!shot.Read(client.x, client.window)) return lowest;
        const uint32_t ground = shot.At(W / 2 - 150, int(player.y) + 60);
        for (int y = int(player.y); y < std::min(H, int(player.y) + 260); ++y) {
            int figure = 0;
            for (int x = W / 2 - 25; x <= W / 2 + 25; ++x) {
                const uint32_t p = shot.At(x, y);
                figure += !kit::WindowShot::Near(p, ground, 30) && !kit::WindowShot::Near(p, kArrowColour, kArrowTolerance);
            }
            if (figure >= 3) lowest = y;
            if (y - lowest > 8) break;  // past his feet: the ground (and the windows below it)
        }
        return lowest;
    };
    const int feetY = feet();
    ASSERT_GT(feetY, int(player.y) + 20) << "no figure under the arrow's height";

    // Clicked on the ground some 120 pixels (clear of the chat windows) from the player's feet the way
    // the arrow points from him, the ground there is where he walks: toward the destination.
    const auto walkAlongArrow = [&](double dx, double dz, const char* what) {
        Point arrow;
        ASSERT_TRUE(SettledArrow(client, arrow)) << what;
        const double ax = arrow.x - player.x, ay = arrow.y - player.y, length = std::hypot(ax, ay);
        ASSERT_GT(length, 4.0) << what;
        // The first bare ground from 120 pixels out: past the figure when the arrow points behind him.
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(client.x, client.window));
        const uint32_t ground = shot.At(W / 2 - 150, int(player.y) + 60);
        int cx = 0, cy = 0;
        for (int out = 120; out <= 260; out += 10) {
            cx = int(W / 2.0 + ax / length * out), cy = int(feetY + ay / length * out);
            if (kit::WindowShot::Near(shot.At(cx, cy), ground, 40)) break;
        }
        ASSERT_TRUE(cx > 0 && cx < W && cy > 0 && cy < H) << what;
        road.server.ClearReceived();
        ASSERT_TRUE(client.x.Click(client.window.window, cx, cy, 1));
        Move move;
        ASSERT_TRUE(kit::Eventually([&] { return FirstWalk(road, move); }, 8000)) << what << "\n" << client.Stderr();
        const double angle = AngleBetween(move.toX - move.x, move.toZ - move.z, dx, dz);
        EXPECT_LT(angle, 30.0) << what << ": clicked at " << cx << "," << cy << ", walked from " << move.x << ","
                               << move.z << " to " << move.toX << "," << move.toZ;
        // Once the walk ends (no report for half a second) the player stands at its end.
        size_t reports = 0;
        kit::Eventually([&] {
            const size_t now = road.server.Received().size();
            const bool still = now == reports;
            reports = now;
            if (!still) kit::Eventually([] { return false; }, 500);
            return still;
        }, 8000);
        LastPosition(road, px, pz);
    };

    ASSERT_NO_FATAL_FAILURE(walkAlongArrow(-2000, 0, "west"));
    // From where each walk ended, the player turned by it: a destination behind the camera, one to
    // the east again and one ahead.
    ASSERT_NO_FATAL_FAILURE(guideTo(0, -2000));
    ASSERT_NO_FATAL_FAILURE(walkAlongArrow(0, -2000, "south"));
    ASSERT_NO_FATAL_FAILURE(guideTo(2000, 0));
    ASSERT_NO_FATAL_FAILURE(walkAlongArrow(2000, 0, "east"));
    ASSERT_NO_FATAL_FAILURE(guideTo(0, 2000));
    ASSERT_NO_FATAL_FAILURE(walkAlongArrow(0, 2000, "north"));
    client.process.Kill();
}

// Clicks in the sky (the window's top rows, above the horizon) meet no ground: the player does not
// walk there (such a walk took the player thousands of units past the map's edge). A click on the
// ground after them walks, and it is the first walk the client reports.
TEST(WorldClickClient, AClickInTheSkyWalksNowhereAndOneOnTheGroundStillWalks) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    road.server.ClearReceived();
    for (int x : {W / 10, W / 2, W * 9 / 10}) {
        ASSERT_TRUE(client.x.Click(client.window.window, x, H * 3 / 100, 1));
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    }
    // Below the player's feet (the camera looks at the player, in the middle of the window).
    ASSERT_TRUE(client.x.Click(client.window.window, W / 2, H * 3 / 4, 1));
    Move move;
    ASSERT_TRUE(kit::Eventually([&] { return FirstWalk(road, move); }, 8000)) << client.Stderr();
    EXPECT_LT(std::hypot(move.toX - move.x, move.toZ - move.z), 2000.0)
        << "walked from " << move.x << "," << move.z << " to " << move.toX << "," << move.toZ << "\n" << client.Stderr();
    client.process.Kill();
}

}  // namespace guide_arrow_client
