// The real client in the game frame against the server double: warp answers that would put the
// player outside the world, or nowhere at all, are refused with a report and the client runs on;
// a warp inside the world still moves the player.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr uint16_t kWarp = 0x8002;

std::vector<uint8_t> WarpAnswer(float x, float y, float z) {
    // u8 code (1: moved), u8, position.
    const std::string bytes = kit::LeBytes(14).At(0).U8(1).U8(0).F32(x).F32(y).F32(z).Str();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(WarpAnswerClient, PositionsOutsideTheWorldAreRefusedWithAReport) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer reports;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable BugReportHost " + reports.HostPort() + "\n")) << why;
    kit::ShownClient& client = road.client;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float x, y, z;
        const char* report;
    } refused[] = {
        {1e30f, 0.0f, 1e30f, "Bad position in 0x8002: (1e+30, 0, 1e+30)"},
        {nan, 0.0f, 2000.0f, "Bad position in 0x8002: (nan, 0, 2000)"},
        {2000.0f, inf, 2000.0f, "Bad position in 0x8002: (2000, inf, 2000)"},
        {-5.0f, 0.0f, 2000.0f, "Bad position in 0x8002: (-5, 0, 2000)"},
    };
    for (const auto& c : refused) {
        ASSERT_TRUE(road.server.SendFrame(kWarp, WarpAnswer(c.x, c.y, c.z)));
        EXPECT_TRUE(kit::Eventually([&] { return reports.AnyFormHas(c.report); }, 10000))
            << c.report << "\n" << client.Stderr();
    }
    // Still running, and a warp inside the world is taken.
    int code = -1;
    EXPECT_FALSE(client.process.WaitForExit(0, code)) << client.Stderr();
    const size_t before = reports.Requests().size();
    ASSERT_TRUE(road.server.SendFrame(kWarp, WarpAnswer(road.scene.x + 100.0f, road.scene.y, road.scene.z)));
    ASSERT_TRUE(client.Close(why)) << why;
    for (size_t i = before; i < reports.Requests().size(); ++i)
        EXPECT_EQ(reports.Requests()[i].body.find("Bad position"), std::string::npos) << reports.Requests()[i].body;
}

}  // namespace
