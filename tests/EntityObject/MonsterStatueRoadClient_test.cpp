// The real client in the game frame against the server double: a wolf appears beside the player,
// its model is loaded for it, the server walks it, a scarecrow trap (kind 65, from the generated Trap.bin) appears and runs its
// state, and a guild-war statue of a guild the client does not know asks for the guild's name;
// frames run with all of them and nothing reaches the report host (no "actor null", no "Invalid
// State!"); the guardian statue is drawn as the carved figure it is.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/LoopbackServers.h"
#include "support/RoadChecks.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

// A slow (sanitized or loaded) client draws its first game frames late: the waits end as soon as
// the picture shows what they wait for, within this bound.
constexpr int kDrawnWaitMs = 30000;

std::vector<uint32_t> Screen(kit::ShownClient& client) {
    std::vector<uint32_t> rgb;
    client.x.ReadPixels(client.window.window, 0, 0, client.window.width, client.window.height, rgb);
    return rgb;
}

size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return 0;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// The 51-byte monster appear: key, position, direction, life and mana, level.
std::vector<uint8_t> MonsterAppear(uint32_t type, uint32_t id, float x, float y, float z) {
    return kit::BodyOf(kit::LeBytes()
                     .U32(type).U32(id).F32(x).F32(y).F32(z).F32(0).F32(0).F32(0)
                     .I32(500).I32(500).I32(0).I32(0).U16(3).U8(0));
}

TEST(MonsterStatueRoadClient, AMonsterAppearsAndWalksAndAStatueAsksForItsGuild) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer reports;
    kit::GameRoad road;
    std::string why;
    road.scene.typeWord = 0x30180;  // the sample human male
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable BugReportHost " + reports.HostPort() + "\n")) << why;
    ASSERT_TRUE(root.Exists("model/monster/bin/mon_wolf.qbf"));
    kit::ShownClient& client = road.client;

    // The wolf (kind 4) beside the player: 51 bytes.
    const auto& s = road.scene;
    const auto wolf = MonsterAppear(0x40001, 701, s.x + 150, s.y, s.z);
    ASSERT_EQ(wolf.size(), 51u);
    ASSERT_TRUE(road.server.SendFrame(0x1202, wolf));
    ASSERT_TRUE(client.process.WaitForStderr("\\model\\monster\\mon_wolf.qbf: ", 10000)) << client.Stderr();

    // The server walks it away (move state 0x60006).
    const auto move = kit::BodyOf(kit::LeBytes()
                                .U32(0x40001).U32(701).U32(0x60006).F32(s.x + 150).F32(s.y).F32(s.z)
                                .F32(s.x + 900).F32(s.y).F32(s.z).U32(0).U32(0));
    ASSERT_EQ(move.size(), 44u);
    ASSERT_TRUE(road.server.SendFrame(0x1205, move));

    // A scarecrow trap (kind 65, sub-type 9) beside the player: 44 bytes. It starts standing and the
    // server puts it in its move state, both valid states of a trap.
    const auto trap = kit::BodyOf(kit::LeBytes().U32(0x410009).U32(703).F32(s.x - 150).F32(s.y).F32(s.z + 150).U8(0).I32(0)
                                .I32(100).I32(100).I32(0).I32(0).U16(1).U8(0));
    ASSERT_EQ(trap.size(), 44u);
    ASSERT_TRUE(road.server.SendFrame(0x120B, trap));
    // Its template, the kind-65 row of Trap.bin, names its own model, loaded for it.
    EXPECT_TRUE(client.process.WaitForStderr("\\model\\monster\\mon_scarecrow.qbf: ", 10000)) << client.Stderr();
    const auto trapState = kit::BodyOf(kit::LeBytes()
                                     .U32(0x410009).U32(703).U32(0x60006).F32(s.x - 150).F32(s.y).F32(s.z + 150)
                                     .F32(s.x - 150).F32(s.y).F32(s.z + 150).U32(0).U32(0));
    ASSERT_TRUE(road.server.SendFrame(0x1205, trapState));

    // A statue of guild 0x01020304, which the client does not know: 60 bytes.
    const auto statue = kit::StatueAppearBody(0x470001, 702, s.x - 300, s.y, s.z, 1000, 1000, 0x01020304, 0);
    ASSERT_EQ(statue.size(), 60u);
    ASSERT_TRUE(road.server.SendFrame(0x120C, statue));
    EXPECT_TRUE(kit::Eventually([&] {
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x212A) return frame.body == std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01};
        return false;
    }, 5000)) << client.Stderr();

    // A skill teleport a few steps on: the player is put there and reports its arrival (kind 14,
    // the skill).
    ASSERT_TRUE(road.server.SendFrame(0x160E, kit::BodyOf(kit::LeBytes().U8(0).U16(4120).F32(s.x + 60).F32(s.y).F32(s.z))));
    EXPECT_TRUE(kit::Eventually([&] {
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x8002 && frame.body.size() == 21 && frame.body[12] == 14)
                return frame.body[13] == (4120 & 0xFF) && frame.body[14] == (4120 >> 8);
        return false;
    }, 5000)) << client.Stderr();

    // Proves 40 ticks (two seconds of frames at the most the paced loop runs) with all three bring
    // no report and no end.
    ASSERT_TRUE(kit::LetTicksPass(client, 40)) << client.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("frame 3 current", 100));
    int code = 0;
    EXPECT_FALSE(client.process.WaitForExit(0, code)) << "the client ended with " << code << "\n" << client.Stderr();
    for (const auto& request : reports.Requests()) {
        EXPECT_EQ(request.body.find("actor%20null"), std::string::npos) << request.body.substr(0, 300);
        EXPECT_EQ(request.body.find("Invalid%20State"), std::string::npos) << request.body.substr(0, 300);
        EXPECT_EQ(request.body.find("Invalid+State"), std::string::npos) << request.body.substr(0, 300);

    }
    client.process.Kill();
}

// The characters' models on the game screen. The own player stands where the camera looks (the
// middle of the window) and its body is drawn there; other players and then eight wolves appear
// around it and are drawn too.
TEST(MonsterStatueRoadClient, ThePlayerOtherPlayersAndMonstersAroundItAreDrawn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    road.scene.typeWord = 0x30180;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    // The sample body's skin (200, 160, 140) stays red above green above blue however it is lit;
    // the sky is blue and the ground green.
    auto bodyPixels = [&client](int& count, bool centreOnly) {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        const int x0 = centreOnly ? shot.width / 2 - 100 : 0, x1 = centreOnly ? shot.width / 2 + 100 : shot.width;
        count = 0;
        for (int y = shot.height / 4; y < shot.height * 3 / 4; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = shot.At(x, y);
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                count += r > g + 4 && g >= b && r > b + 8;
            }
        shot.SaveIfAsked(centreOnly ? "characters-own" : "characters-others");
        return true;
    };
    // The own player: its torso alone covers some 40 x 110 pixels in the middle of the window.
    int own = 0;
    EXPECT_TRUE(kit::Eventually([&] { return bodyPixels(own, true) && own > 1500; }, kDrawnWaitMs))
        << "body pixels " << own << "\n" << client.Stderr();

    // Four other players around it, so that some stand in view whatever the camera's facing.
    const auto& s = road.scene;
    int alone = 0;
    ASSERT_TRUE(bodyPixels(alone, false));
    const float around[][2] = {{150, 0}, {-150, 0}, {0, 150}, {0, -150}, {110, 110}, {-110, -110}, {110, -110}, {-110, 110}};
    for (uint32_t i = 0; i < 4; ++i) {
        kit::PlayerAppearBytes other;
        other.type = 0x30180;
        other.id = 9100 + i;
        other.x = s.x + around[i + 4][0];
        other.y = s.y;
        other.z = s.z + around[i + 4][1];
        other.name = "Other" + std::to_string(i);
        ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));
    }
    int withOthers = 0;
    EXPECT_TRUE(kit::Eventually([&] { return bodyPixels(withOthers, false) && withOthers > alone + 1500; }, kDrawnWaitMs))
        << "body pixels " << alone << " alone, " << withOthers << " with the others\n" << client.Stderr();

    // What the game frame changes by itself (the idle animations and the like), once the whole
    // screen has stopped changing (a loaded machine's client may still be fading or catching up).
    std::vector<uint32_t> before;
    size_t idle = 0;
    for (int settle = 0; settle < 10; ++settle) {
        before = Screen(client);
        ASSERT_FALSE(before.empty());
        idle = 0;
        for (int i = 0; i < 4; ++i) {
            // Measures a second of idle frames: the most they change the screen with nothing sent.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            idle = std::max(idle, Differing(before, Screen(client)));
        }
        if (idle < before.size() / 4) break;
    }
    // Wolves all around the player.
    uint32_t id = 710;
    for (const auto& d : around) ASSERT_TRUE(road.server.SendFrame(0x1202, MonsterAppear(0x40001, id++, s.x + d[0], s.y, s.z + d[1])));
    ASSERT_TRUE(client.process.WaitForStderr("\\model\\monster\\mon_wolf.qbf: ", kDrawnWaitMs)) << client.Stderr();
    // They are drawn: far more of the screen changes than the idle frames change.
    size_t shown = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        shown = Differing(before, Screen(client));
        return shown > idle + 2000;
    }, kDrawnWaitMs)) << "changed " << shown << " pixels, idle frames " << idle;
    client.process.Kill();
}

// The war's guardian statue ahead of the player is a carved figure: the pixels its appearing changed
// (the stone's, not its shadow on the grass) stand taller than wide, fill well under their bounding box
// (a figure on a plinth, where a plain gold box or column filled all of it) and show the stone's
// shades, none of them most of it.
TEST(MonsterStatueRoadClient, TheGuardianStatueIsDrawnAsACarvedFigure) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    road.scene.typeWord = 0x30180;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot before;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before)) << client.Stderr();
    const auto& s = road.scene;
    // Ahead and to the left, clear of the player and of the scene's own marks.
    ASSERT_TRUE(road.server.SendFrame(0x120C, kit::StatueAppearBody(0x470001, 702, s.x - 250, s.y, s.z + 700, 1000, 1000, 0, 0)));
    ASSERT_TRUE(client.process.WaitForStderr("mon_statue", kDrawnWaitMs)) << client.Stderr();
    kit::WindowShot shot;
    kit::ScreenBox stone{1 << 20, 1 << 20, -1, -1, 0};
    int commonest = 100, shades = 0;
    const bool drawn = kit::Eventually([&] {
        if (!kit::WaitForStillScreen(client, shot)) return false;
        stone = kit::ScreenBox{1 << 20, 1 << 20, -1, -1, 0};
        std::unordered_map<uint32_t, int> counts;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width / 2; ++x) {
                const uint32_t p = shot.At(x, y);
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                if (kit::WindowShot::Near(before.At(x, y), p, 2) || (g > r + 10 && g > b + 10)) continue;
                stone.left = std::min(stone.left, x), stone.right = std::max(stone.right, x);
                stone.top = std::min(stone.top, y), stone.bottom = std::max(stone.bottom, y);
                ++stone.count;
                ++counts[p];
            }
        int most = 0;
        shades = 0;
        for (const auto& [colour, n] : counts) most = std::max(most, n), shades += n * 100 >= stone.count;
        commonest = stone.count ? most * 100 / stone.count : 100;
        // A starved client's first frames of it may be unlit: its shades come with the frame after.
        return stone.count > 3000 && shades >= 5;
    }, kDrawnWaitMs);
    shot.SaveIfAsked("statue");
    ASSERT_TRUE(drawn) << "the statue changed " << stone.count << " pixels\n" << client.Stderr();
    const int height = stone.bottom - stone.top + 1;
    EXPECT_GT(height, stone.Width()) << "not a standing figure";
    EXPECT_LT(stone.count * 100 / (height * stone.Width()), 75) << "a block fills its whole box";
    EXPECT_LT(commonest, 75) << "one flat colour";
    EXPECT_GE(shades, 5) << "too few shades of stone";
    client.process.Kill();
}

}  // namespace
