// The real client in the game frame against the server double: a pouch lies a few steps from the
// player; the pick-up key walks there and asks for it (0x1504, 8 bytes); the server's answer puts
// the sample short sword into the bag and the inventory window shows its icon; three waiting event
// items make the client ask for their list and the mini map show its event button.
#include "support/IconPictures.h"
#include "support/SentRequests.h"
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kPouch = 0xB0001, kPouchId = 801;
// The generated sample short sword and its icon.
constexpr uint32_t kPickUpSwordType = 3001, kSwordId = 0x61;
const kit::IconPicture kSwordIcon("icon_sword.qtx");


bool SentFrame(kit::GameRoad& road, uint16_t opcode, std::vector<uint8_t>& body) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) {
            body = frame.body;
            return true;
        }
    return false;
}

void PressKey(kit::ShownClient& client, const char* key) {
    client.x.SendKey(client.window.window, key, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    client.x.SendKey(client.window.window, key, false);
}

TEST(PickUpRoadClient, ThePickUpKeyWalksToThePouchAndTheAnsweredItemShowsInTheInventory) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    road.scene.typeWord = 0x30180;
    // A service whose event items are listed at once (content switch 220 off).
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperServiceTag KV_1.2.0.0\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;

    // A pouch nobody guards (48 bytes: key, position, angles, no dropper, item type, a word), a few
    // steps from the player.
    const auto pouch = kit::BodyOf(kit::LeBytes()
                                 .U32(kPouch).U32(kPouchId).F32(s.x + 120).F32(s.y).F32(s.z).F32(0).F32(0).F32(0)
                                 .U32(0).U32(0).U32(kPickUpSwordType).U32(0));
    ASSERT_EQ(pouch.size(), 48u);
    ASSERT_TRUE(road.server.SendFrame(0x1201, pouch));
    ASSERT_TRUE(client.process.WaitForStderr("item_pouch.qbf: ", 15000)) << client.Stderr();

    // The pick-up key (space) picks the nearest ground item and walks to it; the request goes out
    // once the player stands there.
    std::vector<uint8_t> request;
    // The pouch takes its place among the ground items on the frames after its model loaded.
    kit::LetATickPass(client);
    kit::LetATickPass(client);
    kit::PressKeyAndWaitTaken(client, "space", "raw key DIK 0x39 down");
    const bool asked = kit::Eventually([&] { return SentFrame(road, 0x1504, request); }, 12000);
    ASSERT_TRUE(asked) << client.Stderr();
    const std::vector<uint8_t> expected = {0x01, 0x00, 0x0B, 0x00, 0x21, 0x03, 0x00, 0x00};  // 0xB0001, 801
    EXPECT_EQ(request, expected);

    // The answer (67 bytes: result, picker, the item record, skip flag) puts the sword in bag 1, slot 0.
    kit::QrItemBytes sword;
    sword.type = kPickUpSwordType, sword.id = kSwordId, sword.inventory = 1, sword.slot = 0, sword.stack = 1;
    const auto answer = kit::PickUpAnswer(0, uint32_t(s.characterId), sword);
    ASSERT_EQ(answer.size(), 67u);
    ASSERT_TRUE(road.server.SendFrame(0x1504, answer));

    kit::WindowShot shot;
    ASSERT_TRUE(shot.Read(client.x, client.window));
    ASSERT_FALSE(kSwordIcon.ShowsIn(shot, 0, 0, shot.width, shot.height)) << "an icon before the window";
    PressKey(client, "i");
    const bool shown = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && kSwordIcon.ShowsIn(shot, 0, 0, shot.width, shot.height);
    }, 15000);
    shot.SaveIfAsked("pickup-inventory");
    ASSERT_TRUE(shown) << "the picked-up item's icon never showed\n" << client.Stderr();

    // Three event items wait (0x1419): the client asks for their list at once, with an empty body,
    // and the mini map marks them: on this service (notice bar on) the bar under the mini map
    // pulses its mall-and-event icon, where the screen was still before.
    PressKey(client, "i");  // the inventory window covers the bar
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && !kSwordIcon.ShowsIn(shot, 0, 0, shot.width, shot.height);
    }, 8000)) << client.Stderr();
    const int W = shot.width;
    auto bar = [&] {
        std::vector<uint32_t> pixels;
        for (int y = 165; y < 220; ++y)
            for (int x = W - 300; x < W; ++x) pixels.push_back(shot.At(x, y));
        return pixels;
    };
    auto pulsing = [&] {
        if (!shot.Read(client.x, client.window)) return false;
        const auto first = bar();
        // Measures a quarter second: a pulse changes the bar within it, a still bar does not.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return shot.Read(client.x, client.window) && bar() != first;
    };
    EXPECT_FALSE(pulsing() || pulsing()) << "the bar moved before any event item waited";
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x1419, kit::ToVector(kit::LeBytes().I32(3).Str())));
    ASSERT_TRUE(road.WaitForRequest(0x141A, 10000)) << client.Stderr();
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x141A) EXPECT_TRUE(frame.body.empty());
    EXPECT_TRUE(kit::Eventually(pulsing, 8000)) << "the event mark never showed\n" << client.Stderr();
    shot.SaveIfAsked("pickup-event-button");
    client.process.Kill();
}

}  // namespace
