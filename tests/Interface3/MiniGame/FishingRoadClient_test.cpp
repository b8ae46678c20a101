// The real client in the game frame against the server double, with OpenAL Soft writing its mix to a
// wave file: the map login places the player in the fishing room (room 141 of the sample region grid
// of tile 6-0), the client registers with the fishing zone (0x030C), the double's answer plays the
// room's sound; a double click on the bait in the bag opens the fishing window; the cast button,
// facing the tile's pond, sends the cast (0x030E); the server moving the player out makes the client
// leave the zone (0x030D).
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/SoundFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The sample tone of "FishingGame\fish_in.wav" (data/sound/sounds.txt).
constexpr double kEnterHertz = 1234.0;
// The sample bait (data/tables/ItemEtc.tsv, kind 87) with its icon colour, the rod, and the fishing
// window's frame colour (fishing_frame.qtx.solid).
constexpr uint32_t kBait = 4035, kRod = 4036, kFishingFrame = 0x28466E;
// The gauge's line marker (fishing_line_a/b.qtx.solid) and the sample catch with its icon.
constexpr uint32_t kLineA = 0xFA3C28, kLineB = 0xFA7828, kFish = 4038;
const kit::IconPicture kBaitIcon("icon_bait.qtx"), kFishIcon("icon_fish.qtx");
constexpr int kTolerance = 8;

bool Sent(kit::GameRoad& road, uint16_t opcode, std::vector<uint8_t>* body = nullptr) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) {
            if (body) *body = frame.body;
            return true;
        }
    return false;
}

TEST(FishingRoadClient, TheFishingRoomRegistersWithTheServerAndPlaysItsSound) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::WaveFileAudioOutput mix(root);
    kit::GameRoad road;
    std::string why;
    road.scene.typeWord = 0x30180;  // the sample human male
    // The middle of the fishing room: cell 100, 100 of tile 6-0, on the shore of the sample pond
    // (data/world/6-0.txt: ground 4765, water 4700 from a few hundred units north on).
    road.scene.x = kit::CellCentre(6, 100);
    road.scene.y = 4770.0f;
    road.scene.z = kit::CellCentre(0, 100);
    kit::QrItemBytes bait, rod;
    bait.type = kBait, bait.id = 0x81, bait.inventory = 1, bait.slot = 0, bait.stack = 5;
    rod.type = kRod, rod.id = 0x82, rod.inventory = 1, rod.slot = 1, rod.stack = 1;
    road.scene.items = {bait.Bytes(), rod.Bytes()};
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;

    std::vector<uint8_t> enter;
    ASSERT_TRUE(kit::Eventually([&] { return Sent(road, 0x030C, &enter); }, 15000)) << client.Stderr();
    EXPECT_EQ(enter, std::vector<uint8_t>{0});
    EXPECT_FALSE(Sent(road, 0x030D));
    ASSERT_TRUE(road.server.SendFrame(0x030C, {0}));

    int rate = 0;
    std::vector<float> samples;
    double level = 0.0;
    EXPECT_TRUE(kit::Eventually([&] {
        samples = mix.ReadMix(rate);
        level = kit::ToneLevel(samples, rate, kEnterHertz);
        return level > 0.01;
    }, 6000)) << "fish_in " << level << " over " << samples.size() << " samples\n" << client.Stderr();
    EXPECT_LT(kit::ToneLevel(samples, rate, 2637.0), 0.005);

    // The bag (key I), then a double click on the bait: the fishing window opens with it.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    kit::WindowShot before, shot;
    std::vector<std::pair<int, int>> baits;
    ASSERT_TRUE(kit::Eventually([&] {
        return before.Read(client.x, client.window) && (baits = kBaitIcon.Find(before, 0, 0, before.width, before.height)).size() == 1;
    }, 15000)) << baits.size() << " baits shown\n" << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(before.Read(client.x, client.window));
    const int baitX = baits[0].first, baitY = baits[0].second;
    client.x.DoubleClick(client.window.window, baitX, baitY, 1);
    int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0, framePixels = 0;
    const bool opened = kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               shot.NewBoxOf(before, kFishingFrame, kTolerance, frameLeft, frameTop, frameRight, frameBottom, framePixels) &&
               framePixels > 10000;
    }, 10000);
    shot.SaveIfAsked("fishing-window");
    ASSERT_TRUE(opened) << framePixels << " frame pixels\n" << client.Stderr();

    // The cast button (window offset 20, 100), the player facing the pond: the client's own cast
    // goes out, 26 bytes.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, frameLeft + 60, frameTop + 111, 1));
    std::vector<uint8_t> cast;
    ASSERT_TRUE(kit::Eventually([&] { return Sent(road, 0x030E, &cast); }, 5000)) << client.Stderr();
    EXPECT_EQ(cast.size(), 26u);

    // The server's cast answer (offsets 10 and 20, 30 s) and, once the line is out, its bite (15 s):
    // the gauge's line marker shows on the track.
    ASSERT_TRUE(road.server.SendFrame(0x030E, kit::BodyOf(kit::LeBytes().U8(0).I32(10).I32(20).I32(30))));
    ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(before.Read(client.x, client.window));
    // A bite before the line is out is ignored: the bite goes once the client says the line is out.
    ASSERT_TRUE(client.process.WaitForStderr("fishing: line out", 20000)) << client.Stderr();
    ASSERT_TRUE(road.server.SendFrame(0x0315, kit::BodyOf(kit::LeBytes().U8(0).U8(1).I32(15))));
    int markLeft = 0, markTop = 0, markRight = 0, markBottom = 0, markPixels = 0;
    const bool gauge = kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               (shot.NewBoxOf(before, kLineA, kTolerance, markLeft, markTop, markRight, markBottom, markPixels) ||
                shot.NewBoxOf(before, kLineB, kTolerance, markLeft, markTop, markRight, markBottom, markPixels)) &&
               markPixels >= 100;
    }, 10000);
    shot.SaveIfAsked("fishing-gauge");
    ASSERT_TRUE(gauge) << markPixels << " marker pixels\n" << client.Stderr();

    // A click on the track hooks: 0x0310 with the hook value; the catch goes to the bag.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, frameLeft + 162, frameTop + 130, 1));
    std::vector<uint8_t> hook;
    ASSERT_TRUE(kit::Eventually([&] { return Sent(road, 0x0310, &hook); }, 5000)) << client.Stderr();
    EXPECT_EQ(hook.size(), 4u);
    ASSERT_TRUE(before.Read(client.x, client.window));
    kit::QrItemBytes fish;
    fish.type = kFish, fish.id = 0x90, fish.inventory = 1, fish.slot = 2, fish.stack = 1;
    ASSERT_TRUE(road.server.SendFrame(0x0310, kit::BodyOf(kit::LeBytes().U8(0).Bytes(fish.Bytes()))));
    EXPECT_FALSE(kFishIcon.ShowsIn(before, 0, 0, before.width, before.height));
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && kFishIcon.ShowsIn(shot, 0, 0, shot.width, shot.height);
    }, 8000)) << "no catch in the bags\n" << client.Stderr();
    shot.SaveIfAsked("fishing-catch");

    // The server puts the player far outside the room (32 bytes: a word, the key, life and mana, the
    // position): the client leaves the zone.
    const auto& s = road.scene;
    ASSERT_TRUE(road.server.SendFrame(0x1206, kit::BodyOf(kit::LeBytes()
                                                        .U32(0).U32(s.typeWord).U32(uint32_t(s.characterId)).I32(500)
                                                        .I32(500).F32(kit::CellCentre(6, 300)).F32(s.y)
                                                        .F32(kit::CellCentre(0, 300)))));
    std::vector<uint8_t> leave;
    EXPECT_TRUE(kit::Eventually([&] { return Sent(road, 0x030D, &leave); }, 10000)) << client.Stderr();
    EXPECT_EQ(leave, std::vector<uint8_t>{0});
    client.process.Kill();
}

}  // namespace
