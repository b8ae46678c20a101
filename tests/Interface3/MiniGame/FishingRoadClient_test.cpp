// The real client in the game frame against the server double, with OpenAL Soft writing its mix to a
// wave file: the map login places the player in the fishing room (room 141 of the sample region grid
// of tile 6-0), the client registers with the fishing zone (0x030C), the double's answer plays the
// room's sound; a double click on the bait in the bag opens the fishing window; the server moving the
// player out makes the client leave the zone (0x030D).
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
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
constexpr uint32_t kBait = 4035, kRod = 4036, kBaitIcon = 0xF0DC28, kFishingFrame = 0x28466E;
constexpr int kTolerance = 8;

std::vector<uint8_t> Bytes(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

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
    // The middle of the fishing room: cell 100, 100 of tile 6-0.
    road.scene.x = kit::CellCentre(6, 100);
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
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        return before.Read(client.x, client.window) && before.BoxOf(kBaitIcon, kTolerance, left, top, right, bottom, count) &&
               count >= 400;
    }, 15000)) << count << "\n" << client.Stderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(before.Read(client.x, client.window));
    const int baitX = (left + right) / 2, baitY = (top + bottom) / 2;
    client.x.Click(client.window.window, baitX, baitY, 1);
    client.x.Click(client.window.window, baitX, baitY, 1);
    int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0, framePixels = 0;
    const bool opened = kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               shot.NewBoxOf(before, kFishingFrame, kTolerance, frameLeft, frameTop, frameRight, frameBottom, framePixels) &&
               framePixels > 10000;
    }, 10000);
    shot.SaveIfAsked("fishing-window");
    EXPECT_TRUE(opened) << framePixels << " frame pixels\n" << client.Stderr();

    // The server puts the player far outside the room (32 bytes: a word, the key, life and mana, the
    // position): the client leaves the zone.
    const auto& s = road.scene;
    ASSERT_TRUE(road.server.SendFrame(0x1206, Bytes(kit::LeBytes()
                                                        .U32(0).U32(s.typeWord).U32(uint32_t(s.characterId)).I32(500)
                                                        .I32(500).F32(kit::CellCentre(6, 300)).F32(s.y)
                                                        .F32(kit::CellCentre(0, 300)))));
    std::vector<uint8_t> leave;
    EXPECT_TRUE(kit::Eventually([&] { return Sent(road, 0x030D, &leave); }, 10000)) << client.Stderr();
    EXPECT_EQ(leave, std::vector<uint8_t>{0});
    client.process.Kill();
}

}  // namespace
