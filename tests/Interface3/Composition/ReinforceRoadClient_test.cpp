// The real client in the game frame against the server double: the reinforcer's talk-menu row opens
// window 392 (its frame picture read back from the screen); the training sword dragged from the bag
// onto the work slot (X events) and the reinforce button send 0x1453 equal to 33 hand-written bytes;
// the double's hand-written 24-byte answer runs the gauge, and the sword's tooltip then shows its new
// level ("Training Sword + 1": a wider name line than before).
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/RoadFixture.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace reinforce_road {

constexpr uint32_t kReinforcer = 0x50012;      // job 1053: the reinforcement row
constexpr int kReinforceRow = 121;
constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kSword = 3002, kSwordId = 0x91;  // the training sword, kind 1, attribute 1 of 11
constexpr uint32_t kStone = 0x2F1201, kStoneId = 0x92;
constexpr uint32_t kFrame = 0x3C2864;          // reinforce_frame.qtx: 60 40 100
const kit::IconPicture kIcon("icon_sword.qtx");

using Box = kit::ScreenBox;

class ReinforceRoad : public kit::RoadTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        kit::QrItemBytes sword;
        sword.type = kSword, sword.id = kSwordId, sword.inventory = 1, sword.slot = 0;
        road.scene.items.push_back(sword.Bytes());
        kit::QrItemBytes stones;
        stones.type = kStone, stones.id = kStoneId, stones.inventory = 1, stones.slot = 1, stones.stack = 3;
        road.scene.items.push_back(stones.Bytes());
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    // The tooltip of the work slot: the box of what hovering changes on the screen, once shown(box,
    // shot) holds (else the last box seen). The screen with the pointer parked is taken once it
    // stands still: no tooltip left, no gauge running.
    Box Tooltip(const Box& frame, const std::string& name, kit::WindowShot& shown,
                const std::function<bool(const Box&, const kit::WindowShot&)>& ready) {
        Rest(5, 5);
        kit::WindowShot still;
        if (!kit::WaitForStillScreen(road.client, still, 30000)) return Box{};
        still.SaveIfAsked(name + "-still");
        Rest(frame.left + 102 + 18, frame.top + 50 + 18);
        Box box;
        kit::Eventually([&] {
            shown = Shot(name);
            box = kit::DifferingBox(still, shown, 0, 0, still.width, still.height);
            return ready(box, shown);
        }, 20000);
        return box;
    }
    // The width of the tooltip's first line (the item's name): its letters' span in the band below
    // the top edge, told from the tooltip's inside colour just within its corner.
    static int NameLineWidth(const kit::WindowShot& shot, const Box& tip) {
        // The inside colour is the band's commonest: the box of what changed can also take in the work
        // slot's hover face beside the tooltip, so its corner need not be the tooltip's.
        std::map<uint32_t, int> colours;
        for (int y = tip.top + 8; y < std::min(tip.top + 28, tip.bottom); ++y)
            for (int x = tip.left + 4; x <= tip.right - 4; ++x) ++colours[shot.At(x, y)];
        uint32_t inside = 0;
        int most = 0;
        for (const auto& [colour, count] : colours)
            if (count > most) inside = colour, most = count;
        int left = tip.right, right = -1;
        for (int y = tip.top + 8; y < std::min(tip.top + 28, tip.bottom); ++y)
            for (int x = tip.left + 4; x <= tip.right - 4; ++x)
                if (!kit::WindowShot::Near(shot.At(x, y), inside, 30)) left = std::min(left, x), right = std::max(right, x);
        return right - left + 1;
    }
};

TEST_F(ReinforceRoad, TheReinforcerRowOpens392WhoseRequestAndAnswerRaiseTheSword) {
    // The reinforcer appears at the player's feet, is right-clicked where the pointer finds it, and its
    // reinforcement row opens window 392: its frame picture appears, 240 pixels wide.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kReinforcer, 612)) << road.client.Stderr();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kReinforcer, 0, kReinforceRow, why)) << why << "\n" << road.client.Stderr();
    Box frame;
    const bool shown = kit::Eventually([&] {
        return Shot("reinforce-392").BoxOf(kFrame, 3, frame.left, frame.top, frame.right, frame.bottom, frame.count) &&
               frame.Width() >= 236;
    }, 10000);
    ASSERT_TRUE(shown) << road.client.Stderr();
    EXPECT_LE(frame.Width(), 244);
    EXPECT_GT(frame.count, 240 * 150);

    // The bag: the sword's icon.
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", false));
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] {
        const kit::WindowShot shot = Shot("reinforce-bag");
        return (icons = kIcon.Find(shot, 0, 0, shot.width, shot.height)).size() == 1;
    }, 15000)) << road.client.Stderr();

    // Dragged onto the work slot (control 5 at 102, 50): its icon shows there.
    const int slotX = frame.left + 102 + 18, slotY = frame.top + 50 + 18;
    Drag(icons[0].first, icons[0].second, slotX, slotY);
    ASSERT_TRUE(kit::Eventually([&] {
        return kIcon.ShowsIn(Shot("reinforce-placed"), frame.left + 102, frame.top + 50, 36, 36);
    }, 5000)) << road.client.Stderr();
    kit::WindowShot tipShot;
    const Box before = Tooltip(frame, "reinforce-tip-before", tipShot, [](const Box& tip, const kit::WindowShot& shot) {
        return tip.count > 200 && NameLineWidth(shot, tip) > 20;
    });
    ASSERT_GT(before.count, 200) << "no tooltip over the work slot";
    const int nameBefore = NameLineWidth(tipShot, before);
    ASSERT_GT(nameBefore, 20) << "no name line in the tooltip";

    // Reinforce (control 3 at 85, 166): 0x1453 with the sword's reference and zeros elsewhere.
    road.server.ClearReceived();
    ASSERT_TRUE(Click(frame.left + 85 + 35, frame.top + 166 + 12));
    std::vector<uint8_t> body;
    ASSERT_TRUE(kit::Eventually([&] { return kit::CountRequests(road.server, 0x1453, &body) > 0; }, 5000)) << road.client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{0xBA, 0x0B, 0x00, 0x00, 0x91, 0x00, 0x00, 0x00, 0x01, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00}));
    // A second click while the answer is awaited sends nothing: the pause proves no second request
    // follows.
    ASSERT_TRUE(Click(frame.left + 85 + 35, frame.top + 166 + 12));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(kit::CountRequests(road.server, 0x1453), 1);

    // The answer: carried out, success, sword at bag 1 slot 0, no side item, new level 1. The gauge
    // runs about three seconds before the level applies.
    std::vector<uint8_t> answer(24, 0);
    answer[1] = 1;
    answer[11] = 1;
    answer[12] = 0;
    answer[23] = 1;
    ASSERT_TRUE(road.server.SendFrame(0x1453, answer));

    // Once the gauge has run out, the sword stays in the window; its tooltip's name line now carries
    // " + 1". The tooltip as a whole need not grow: its widest line may be another one (the class
    // line), so the name line's own span is what is measured, in the place where the tooltip stood
    // before.
    int nameAfter = 0;
    const Box after = Tooltip(frame, "reinforce-tip-after", tipShot, [&](const Box& tip, const kit::WindowShot& shot) {
        nameAfter = NameLineWidth(shot, before);
        return tip.count > 200 && nameAfter > nameBefore;
    });
    EXPECT_GT(after.count, 200) << "no tooltip over the work slot after the answer";
    EXPECT_GT(nameAfter, nameBefore) << road.client.Stderr();
}

}  // namespace reinforce_road
