// The real client in the game frame against the server double: five seconds after entry the
// watcher asks for the server time, then the service period and the attendance; the answer (0, 5,
// 7, 1) opens the attendance card with four stamps and three seconds later a fifth; the lucky
// number answer opens 562, a click on row 0's pick asks 0x184B {0} and the answer (0, 7, 0) ends
// with 07 shown; a level-up to 37 shows 464's digits 3 and 7.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace event_road {

// The generated pictures (data/textures/bitmaps/interface4/ui/event_*.qtx.solid and .qtx.map).
constexpr uint32_t kEventFrame = 0x342C46;  // 52 44 70
constexpr uint32_t kEventStamp = 0xDC2828;  // 220 40 40
// The digits' colours: the lucky number wheels' tiles (lucky_digit*) and the level-up's figures (event_digit*).
constexpr uint32_t kDigit0 = 0xFAFAFA, kDigit3 = 0xFA00C8, kDigit7 = 0xA000FA;
constexpr int kTolerance = 3;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
};

class EventRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = 0x30180;  // the sample human male: the level-up names this player
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        entered = std::chrono::steady_clock::now();
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }
    kit::WindowShot Shot(const std::string& name) {
        kit::WindowShot shot;
        shot.Read(road.client.x, road.client.window);
        shot.SaveIfAsked(name);
        return shot;
    }
    bool FrameBox(Box& box, int minWidth, int timeoutMs = 6000) {
        return kit::Eventually([&] {
            kit::WindowShot shot = Shot("event-frame");
            return shot.BoxOf(kEventFrame, kTolerance, box.left, box.top, box.right, box.bottom, box.count) &&
                   box.Width() >= minWidth;
        }, timeoutMs);
    }
    // The client's frames of that opcode received so far.
    std::vector<kit::GameServerDouble::Frame> Frames(uint16_t opcode) {
        std::vector<kit::GameServerDouble::Frame> out;
        for (const auto& f : road.server.Received())
            if (f.opcode == opcode) out.push_back(f);
        return out;
    }
    bool Asked(uint16_t opcode, int timeoutMs) {
        return kit::Eventually([&] { return !Frames(opcode).empty(); }, timeoutMs);
    }
    void Click(int x, int y) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        road.client.x.Click(road.client.window.window, x, y, 1);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    std::chrono::steady_clock::time_point entered;
};

TEST_F(EventRoad, TheWatchersRequestsTheAttendanceCardTheLuckyWheelsAndTheLevelNotice) {
    // The game frame asks for the time as it starts; the watcher asks again five seconds later.
    size_t seen = 0;
    long long lastAt = -1;
    kit::Eventually([&] {
        const size_t count = Frames(0x1A23).size();
        if (count > seen) {
            seen = count;
            lastAt = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - entered).count();
        }
        return lastAt >= 3000;
    }, 20000);
    ASSERT_GE(lastAt, 3000) << seen << "\n" << road.client.Stderr();
    EXPECT_TRUE(Frames(0x1A23).back().body.empty());
    EXPECT_TRUE(Frames(0x1D34).empty());
    EXPECT_TRUE(Frames(0x1849).empty());
    // The answer: 12:00:00, 12 May 2026.
    kit::LeBytes time;
    time.I32(0).I32(0).I32(12).I32(12).I32(4).I32(126).I32(2).I32(131).I32(0);
    ASSERT_TRUE(road.server.SendFrame(0x1A23, kit::BodyOf(time)));
    ASSERT_TRUE(Asked(0x1849, 8000)) << road.client.Stderr();
    ASSERT_EQ(Frames(0x1D34).size(), 1u);
    EXPECT_EQ(Frames(0x1D34)[0].body, (std::vector<uint8_t>{0}));
    ASSERT_EQ(Frames(0x1849).size(), 1u);
    EXPECT_EQ(Frames(0x1849)[0].body, (std::vector<uint8_t>{0}));

    // Card 7 of the sample data, five days with today's: four stamps, a fifth after three seconds.
    ASSERT_TRUE(road.server.SendFrame(0x1849, {0, 5, 7, 0, 1}));
    Box card;
    ASSERT_TRUE(FrameBox(card, 300)) << road.client.Stderr();
    const int stamp = 16 * 16;
    int stamps = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        stamps = Shot("event-card-4").CountIn(kEventStamp, kTolerance, card.left, card.top, card.Width(), 240);
        return stamps >= 4 * stamp - 20;
    }, 2000)) << stamps;
    EXPECT_LE(stamps, 4 * stamp + 20);
    EXPECT_TRUE(kit::Eventually([&] {
        stamps = Shot("event-card-5").CountIn(kEventStamp, kTolerance, card.left, card.top, card.Width(), 240);
        return stamps >= 5 * stamp - 20;
    }, 6000)) << stamps << "\n" << road.client.Stderr();
    EXPECT_LE(stamps, 5 * stamp + 20);
    // The card's close button.
    Click(card.left + 318, card.top + 12);

    // Event 7, nothing drawn, picking open: 562 shows row 0's pick button.
    kit::LeBytes lucky;
    lucky.U8(0).U8(7).U8(14).U8(21).U8(28).U8(35).U8(42).U8(49);
    lucky.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(7).U8(0).I32(0);
    ASSERT_TRUE(road.server.SendFrame(0x184A, kit::BodyOf(lucky)));
    Box window;
    ASSERT_TRUE(FrameBox(window, 390)) << road.client.Stderr();
    road.server.ClearReceived();
    Click(window.left + 88, window.top + 48);
    ASSERT_TRUE(Asked(0x184B, 4000)) << road.client.Stderr();
    EXPECT_EQ(Frames(0x184B)[0].body, (std::vector<uint8_t>{0}));
    ASSERT_TRUE(road.server.SendFrame(0x184B, {0, 7, 0}));
    // The wheels stop on 0 and 7 after three seconds, blink, and stay. Turning, the ones wheel shows 7
    // for one frame a round, so 07 counts once it shows on both sides of two input ticks; a shot
    // taken in a blink's dark half shows neither, so the digits are looked for until they stay.
    int zero = 0, seven = 0;
    auto shows07 = [&] {
        kit::WindowShot shot = Shot("event-lucky-07");
        zero = shot.CountIn(kDigit0, kTolerance, window.left + 124, window.top + 36, 16, 22);
        seven = shot.CountIn(kDigit7, kTolerance, window.left + 142, window.top + 36, 16, 22);
        return zero > 16 * 22 / 2 && seven > 16 * 22 / 2;  // the digit's ground around its figure
    };
    EXPECT_TRUE(kit::Eventually([&] {
        return shows07() && kit::LetATickPass(road.client) && kit::LetATickPass(road.client) && shows07();
    }, 20000)) << zero << " " << seven;
    Click(window.left + 386, window.top + 12);

    // Level 37 for the player: 464 shows 3 and 7 at ((W - 1024) / 2, H / 5).
    kit::LeBytes level;
    level.U32(9).U32(road.scene.typeWord).U32(uint32_t(road.scene.characterId)).U32(37).U32(3).U16(4).U16(0);
    level.U32(500).U32(600).U32(70).U32(80);
    ASSERT_TRUE(road.server.SendFrame(0x180A, kit::BodyOf(level)));
    const int nx = (road.client.window.width - 1024) / 2, ny = road.client.window.height / 5;
    int tens = 0, ones = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot s = Shot("event-level-37");
        tens = s.CountIn(kDigit3, kTolerance, nx + 512, ny + 30, 36, 60);
        ones = s.CountIn(kDigit7, kTolerance, nx + 552, ny + 30, 36, 60);
        return tens > 200 && ones > 200;  // each digit's figure, in its colour over the world
    }, 5000)) << tens << " " << ones << "\n" << road.client.Stderr();
    // Before them "LV" in gold (392, 20; 60 x 80), where a flat blue box stood.
    kit::WindowShot lv = Shot("event-level-lv");
    EXPECT_GT(lv.CountIn(0xFAD25A, kTolerance, nx + 392, ny + 20, 60, 80), 150);
    EXPECT_EQ(lv.CountIn(0x283C8C, kTolerance, nx + 392, ny + 20, 60, 80), 0);
}

}  // namespace event_road
