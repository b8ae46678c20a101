// The real client on the generated game folder against the server double: a ground click walks the
// player from the start point (2000, 2000) into the sample portal trigger (0x1E0E6E of
// data/world/0-0.txt: a sphere 70 across at (2000, 2045) whose portal is PORTAL_EXT_Phlox); in the
// next frame the client moves there and reports the arrival with 0x8002 (kind 2).
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace portal_trigger_client {

float FloatAt(const std::vector<uint8_t>& body, size_t at) {
    float v = 0;
    std::memcpy(&v, body.data() + at, 4);
    return v;
}

TEST(PortalTriggerClient, AGroundClickWalksIntoThePortalTriggerAndTheArrivalIsReported) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    // Standing at the start point the trigger stays silent.
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    for (const auto& frame : road.server.Received()) ASSERT_NE(frame.opcode, 0x8002) << "fired before the walk";

    road.server.ClearReceived();
    const int cx = client.window.width / 2, cy = client.window.height / 2;
    ASSERT_TRUE(client.x.Click(client.window.window, cx, cy + 150, 1));
    const bool arrived = road.WaitForRequest(0x8002, 15000);
    // The click below the middle of the view walks the player about 50 units ahead, into the sphere.
    bool walked = false;
    for (const auto& frame : road.server.Received())
        walked = walked || (frame.opcode == 0x1207 && frame.body.size() == 36 && FloatAt(frame.body, 24) > 2010.0f);
    EXPECT_TRUE(walked);
    ASSERT_TRUE(arrived) << client.Stderr();
    std::vector<uint8_t> body;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x8002) body = frame.body;
    // PORTAL_EXT_Phlox (3500, 1, 1500 of data/world/region/portals.txt) put on the ground: kind 2,
    // the character's bound portal (none) and the unique value of the portal nearest the arrival,
    // the Phlox exit's own 463.
    ASSERT_EQ(body.size(), 21u);
    EXPECT_GT(FloatAt(body, 4), 0.0f);
    std::fill(body.begin() + 4, body.begin() + 8, uint8_t(0));
    EXPECT_EQ(body, kit::BodyOf(kit::LeBytes().F32(3500.0f).F32(0.0f).F32(1500.0f).U8(2).U32(0).U32(463)));
    client.process.Kill();
}

}  // namespace portal_trigger_client
