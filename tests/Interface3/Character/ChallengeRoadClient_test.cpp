// The real client in the game frame against the server double: the double's image challenge (0x142B)
// opens window 257 with the picture, tinted; the typed answer and Enter send 0x1420.
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/RoadFixture.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

uint32_t White(uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; }

std::vector<uint8_t> FirstRequest(kit::GameRoad& road, uint16_t opcode) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) return frame.body;
    return {};
}

// A pixel of the tint over white: every channel 100-199 (alpha 250 lets a little background through).
bool Tinted(uint32_t rgb) {
    for (int shift : {0, 8, 16}) {
        const uint32_t c = (rgb >> shift) & 0xFF;
        if (c < 96 || c > 203) return false;
    }
    return true;
}

class ChallengeRoadClient : public kit::GameFrameTest {};

TEST_F(ChallengeRoadClient, TheNoticeShowsThePictureAndEnterSendsTheAnswer) {
    road.scene.characterId = 4242;
    // The test service has switch 138 on: the newer form of window 257.
    ASSERT_NO_FATAL_FAILURE(EnterGame("setvariable DeveloperServiceTag KV_9.9.9.9\n"));
    const int W = client.window.width, H = client.window.height;
    // "Auto_2_New.ui" (280 x 240) opens 50 px from the right edge, centred in height; the picture
    // stands at (12, 30).
    const int px = W - 280 - 50 + 12, py = H / 2 - 120 + 30;
    auto tintedPixels = [&] {
        std::vector<uint32_t> rgb;
        if (!client.x.ReadPixels(client.window.window, px + 20, py + 20, 200, 50, rgb)) return -1;
        int count = 0;
        for (uint32_t p : rgb)
            if (Tinted(p) && p == rgb[0]) ++count;
        return count;
    };
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    const int before = tintedPixels();
    EXPECT_LT(before, 200 * 50 / 2);

    kit::TargaDesc picture;
    picture.width = 256;
    picture.height = 128;
    picture.pixels = White;
    // Challenge 0x01020304, value 0, the picture deflated in its packed block: 8012 bytes.
    const std::string notice = kit::ChallengeNotice(0x01020304, 0, kit::PackedBlock(kit::TargaFile(picture), true));
    ASSERT_EQ(notice.size(), 8012u);
    ASSERT_TRUE(road.server.SendFrame(0x142B, kit::ToVector(notice)));
    EXPECT_TRUE(kit::Eventually([&] { return tintedPixels() > 200 * 50 * 9 / 10; }, 8000)) << client.Stderr();
    {
        kit::WindowShot shot;
        if (shot.Read(client.x, client.window)) shot.SaveIfAsked("challenge-picture");
    }

    // The answer box has the input on opening: "abc7" and Enter.
    road.server.ClearReceived();
    for (const char* key : {"a", "b", "c", "7", "Return"}) {
        client.x.SendKey(client.window.window, key, true);
        client.x.SendKey(client.window.window, key, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ASSERT_TRUE(road.WaitForRequest(0x1420, 5000)) << client.Stderr();
    std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0x92, 0x10, 0x00, 0x00, 'a', 'b', 'c', '7'};  // id, 4242
    expected.resize(169, 0);
    EXPECT_EQ(FirstRequest(road, 0x1420), expected);
}

}  // namespace
