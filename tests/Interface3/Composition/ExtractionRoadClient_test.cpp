// The real client in the game frame against the server double: the extractor's talk-menu row opens
// window 350 (its frame picture read back from the screen); the training sword dragged from the bag
// onto the item slot (X events) and the extract button send 0x2309 equal to 18 hand-written bytes;
// the double's hand-written answer with two results runs the nine-second animation, after which
// the results' icons show in the bag and the sword is gone.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/RoadFixture.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace extraction_road {

constexpr uint32_t kExtractor = 0x50017;  // job 1046: the extraction row
constexpr int kExtractionRow = 103;
constexpr uint32_t kExtractorId = 612;
constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kSword = 3002, kSwordId = 0x91;  // the training sword, with a decomposition record
constexpr uint32_t kOre = 0x2F1101, kWhetstone = 0x2F1103;
constexpr uint32_t kFrame = 0x611F8F;      // extraction_frame.qtx: 97 31 143
const kit::IconPicture kSwordIcon("icon_sword.qtx"), kOreIcon("icon_ore.qtx"), kWhetstoneIcon("whetstone_icon.qtx");

using Box = kit::ScreenBox;

class ExtractionRoad : public kit::RoadTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        kit::QrItemBytes sword;
        sword.type = kSword, sword.id = kSwordId, sword.inventory = 1, sword.slot = 0;
        road.scene.items.push_back(sword.Bytes());
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        ASSERT_TRUE(kit::LetATickPass(road.client));
    }
    void PressKey(const char* key) {
        ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, key, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, key, false));
    }
};

TEST_F(ExtractionRoad, TheExtractorRowOpens350WhoseRequestAndAnswerTurnTheSwordIntoItsResults) {
    // The eye finds the extractor under the pointer (the client's hover trace names it); one right
    // click, and its extraction row, clicked once where the menu traces it, opens window 350: its
    // frame picture appears, 300 pixels wide.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kExtractor, kExtractorId)) << road.client.Stderr();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kExtractor, 0, kExtractionRow, why)) << why << "\n" << road.client.Stderr();
    Box frame;
    const bool shown = kit::Eventually([&] {
        return Shot("extraction-350").BoxOf(kFrame, 3, frame.left, frame.top, frame.right, frame.bottom, frame.count) &&
               frame.Width() >= 296;
    }, 10000);
    ASSERT_TRUE(shown) << road.client.Stderr();
    EXPECT_LE(frame.Width(), 304);
    // Its crystal (60, 40; 60 x 60) is a faceted gem of several blues, not one flat square.
    {
        const kit::WindowShot shot = Shot("extraction-crystal");
        int facets = 0;
        for (uint32_t blue : {0x285AA0u, 0x468CD2u, 0x6EBEF0u, 0x5AA0E1u}) facets += shot.CountIn(blue, 4, frame.left + 60, frame.top + 40, 60, 60) > 40;
        EXPECT_GE(facets, 3);
        EXPECT_LT(shot.CountIn(0x78C8F0, 4, frame.left + 60, frame.top + 40, 60, 60), 60 * 60 / 4);
    }

    // The bag: the sword's icon.
    PressKey("i");
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] {
        const kit::WindowShot shot = Shot("extraction-bag");
        return (icons = kSwordIcon.Find(shot, 0, 0, shot.width, shot.height)).size() == 1;
    }, 15000)) << road.client.Stderr();

    // Dragged onto the item slot (control 16 at 190, 52): its icon shows there.
    const int slotX = frame.left + 190 + 18, slotY = frame.top + 52 + 18;
    Drag(icons[0].first, icons[0].second, slotX, slotY);
    ASSERT_TRUE(kit::Eventually([&] {
        return kSwordIcon.ShowsIn(Shot("extraction-placed"), frame.left + 190, frame.top + 52, 36, 36);
    }, 5000)) << road.client.Stderr();

    // Extract (control 9 at 40, 226): the sword's reference, then the NPC's key.
    road.server.ClearReceived();
    ASSERT_TRUE(Click(frame.left + 40 + 45, frame.top + 226 + 12));
    std::vector<uint8_t> body;
    ASSERT_TRUE(kit::Eventually([&] { return kit::CountRequests(road.server, 0x2309, &body) > 0; }, 5000)) << road.client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{0xBA, 0x0B, 0x00, 0x00, 0x91, 0x00, 0x00, 0x00, 0x01, 0x00,
                                          0x17, 0x00, 0x05, 0x00, 0x64, 0x02, 0x00, 0x00}));
    // A second press while the answer is awaited sends nothing: the pause proves no second request
    // follows.
    ASSERT_TRUE(Click(frame.left + 40 + 45, frame.top + 226 + 12));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(kit::CountRequests(road.server, 0x2309), 1);

    // The answer: code 0, two results (iron ore to bag 1 slot 5, a whetstone to slot 6).
    kit::LeBytes answer(1161);
    kit::QrItemBytes ore, whetstone;
    ore.type = kOre, ore.id = 0x701, ore.inventory = 1, ore.slot = 5, ore.stack = 1;
    whetstone.type = kWhetstone, whetstone.id = 0x702, whetstone.inventory = 1, whetstone.slot = 6, whetstone.stack = 1;
    answer.At(0).U8(0).U8(2).Bytes(ore.Bytes()).Bytes(whetstone.Bytes());
    ASSERT_TRUE(road.server.SendFrame(0x2309, kit::ToVector(answer.Str())));
    const auto answered = std::chrono::steady_clock::now();

    // After the nine seconds the window closes, the sword is gone and both results show; mid-animation
    // (two seconds on) the sword was still there.
    auto swordLastSeen = answered;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot after = Shot("extraction-done");
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, c = 0;
        const bool sword = kSwordIcon.ShowsIn(after, 0, 0, after.width, after.height);
        if (sword) {
            swordLastSeen = std::chrono::steady_clock::now();
            after.SaveIfAsked("extraction-animating");
        }
        return !after.BoxOf(kFrame, 3, x0, y0, x1, y1, c) && kOreIcon.ShowsIn(after, 0, 0, after.width, after.height) &&
               kWhetstoneIcon.ShowsIn(after, 0, 0, after.width, after.height) && !sword;
    }, 30000)) << road.client.Stderr();
    EXPECT_GE(std::chrono::duration<double>(swordLastSeen - answered).count(), 2.0) << "the sword went before the animation";
}

}  // namespace extraction_road
