// The real client in the game frame against the server double, with OpenAL Soft writing its mix
// to a wave file: the double announces a wolf's loot, which stays out of the world while the wolf
// lives; the wolf dies and the pouch appears with its drop sound; two clicks on
// it send the pick-up request; the guide's talk notice (0x2516) posts its line in the chat window
// and plays its voice.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr uint32_t kLootWolf = 0x40001, kWolfId = 701, kLootPouch = 0xB0001, kPouchId = 801, kGuide = 0x50004;
// The sample tones (data/sound/sounds.txt): the item drop and the guide's voice.
constexpr double kDropHertz = 1760.0, kVoiceHertz = 587.0;

bool Sent(kit::GameRoad& road, uint16_t opcode, std::vector<uint8_t>* body = nullptr) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) {
            if (body) *body = frame.body;
            return true;
        }
    return false;
}

TEST(GroundLootRoadClient, AWolfsLootAppearsAtItsDeathIsPickedUpAndTheGuideSpeaks) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::WaveFileAudioOutput mix(root);
    kit::GameRoad road;
    std::string why;
    road.scene.typeWord = 0x30180;  // the sample human male
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;

    // The wolf beside the player (51 bytes), its model loaded for it.
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::BodyOf(kit::LeBytes()
                                                        .U32(kLootWolf).U32(kWolfId).F32(s.x + 150).F32(s.y).F32(s.z)
                                                        .F32(0).F32(0).F32(0).I32(500).I32(500).I32(0).I32(0)
                                                        .U16(3).U8(0))));
    ASSERT_TRUE(client.process.WaitForStderr("\\model\\monster\\mon_wolf.qbf: ", 10000)) << client.Stderr();

    // Its loot, at the player's feet (48 bytes: key, position, angles, dropper, item type, a word).
    const auto loot = kit::BodyOf(kit::LeBytes()
                                .U32(kLootPouch).U32(kPouchId).F32(s.x).F32(s.y).F32(s.z).F32(0).F32(0).F32(0)
                                .U32(kLootWolf).U32(kWolfId).U32(2001).U32(0));
    ASSERT_EQ(loot.size(), 48u);
    ASSERT_TRUE(road.server.SendFrame(0x1201, loot));
    // While the wolf lives the pouch is not made (its model is never asked for) and a click where it
    // lies takes nothing.
    const int cx = client.window.width / 2, cy = client.window.height / 2;
    ASSERT_TRUE(client.x.Click(client.window.window, cx, cy + 40, 1));
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, cx, cy + 40, 1));
    EXPECT_FALSE(client.process.WaitForStderr("item_pouch.qbf", 1500));
    EXPECT_FALSE(Sent(road, 0x1504));
    // The clicks walked the player off; the server puts it back beside its loot (32 bytes: a word,
    // the key, life and mana, the position).
    ASSERT_TRUE(road.server.SendFrame(0x1206, kit::BodyOf(kit::LeBytes()
                                                        .U32(0).U32(0x30180).U32(uint32_t(s.characterId)).I32(500)
                                                        .I32(500).F32(s.x).F32(s.y).F32(s.z))));

    // The server's word that the wolf fell to an affect (50 bytes: event 6, the wolf's key, the
    // affect record of skill 101, result 3): it dies (0x80001) and its loot appears on that frame,
    // with the drop sound.
    const auto fell = kit::BodyOf(kit::LeBytes(50).At(0).U8(6).U32(kLootWolf).U32(kWolfId).U16(101).At(49).U8(3));
    ASSERT_EQ(fell.size(), 50u);
    ASSERT_TRUE(road.server.SendFrame(0x1604, fell));
    ASSERT_TRUE(client.process.WaitForStderr("item_pouch.qbf: ", 15000)) << client.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("ground item b0001:801 released", 2000));

    // Two clicks on the pouch (the first selects it, the second takes it), found with the pointer at
    // the player's feet below the camera's look point: the request goes out.
    int px = 0, py = 0;
    ASSERT_TRUE(kit::PointAtTrace(client, "hover item 0x000B0001 801 at ", px, py, 130)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, px, py, 1));
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, px, py, 1));
    std::vector<uint8_t> pickUp;
    EXPECT_TRUE(kit::Eventually([&] { return Sent(road, 0x1504, &pickUp); }, 5000)) << client.Stderr();
    const std::vector<uint8_t> expected = {0x01, 0x00, 0x0B, 0x00, 0x21, 0x03, 0x00, 0x00};  // 0xB0001, 801
    EXPECT_EQ(pickUp, expected) << client.Stderr();

    // The guide speaks (situation 1): its line shows in the main chat window, left above the quick
    // slots, in the talk line's red.
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    auto talkRed = [](const kit::WindowShot& shot) {
        int count = 0;
        for (int y = shot.height / 2; y < shot.height - 100; ++y)
            for (int x = 0; x < 420; ++x) {
                const uint32_t p = shot.At(x, y);
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                count += r > g + 60 && r > b + 30;
            }
        return count;
    };
    const int redBefore = talkRed(before);
    ASSERT_TRUE(road.server.SendFrame(0x2516, kit::BodyOf(kit::LeBytes().U8(1).U32(kGuide).U32(602))));
    int redAfter = redBefore;
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot now;
        if (!now.Read(client.x, client.window)) return false;
        redAfter = talkRed(now);
        if (redAfter > redBefore + 40) now.SaveIfAsked("guide-talk-line");
        return redAfter > redBefore + 40;
    }, 5000)) << redBefore << " -> " << redAfter << " red pixels\n" << client.Stderr();

    // The mix holds the drop sound's tone and the voice's.
    int rate = 0;
    std::vector<float> samples;
    double drop = 0.0, voice = 0.0;
    EXPECT_TRUE(kit::Eventually([&] {
        samples = mix.ReadMix(rate);
        drop = kit::ToneLevel(samples, rate, kDropHertz);
        voice = kit::ToneLevel(samples, rate, kVoiceHertz);
        return drop > 0.01 && voice > 0.01;
    }, 6000)) << "drop " << drop << ", voice " << voice << " over " << samples.size() << " samples";
    // A tone that nothing plays stays far below.
    EXPECT_LT(kit::ToneLevel(samples, rate, 2637.0), 0.005);
    client.process.Kill();
}

}  // namespace
