// The real client in the game frame against the server double (content switch 24 off, the
// immediate equipment mode): a double click on a weapon in the inventory puts it on at once (its
// cell empties before any answer) and asks the server with the equip request; the double's error
// answer puts the icon back in its cell; a second double click answered with success keeps it on.
// The drawn player follows: the blade's yellow mesh shows beside the body while it is on and is
// gone again once the refusal takes it off.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The generated practice blade (weapon category 0x28, kind 2) and its icon.
constexpr uint32_t kBladeType = 0x2803E9, kBladeId = 0x61;
const kit::IconPicture kBladeIcon("icon_blade_practice.qtx");

// 0x150B answer, 187 bytes: result, item type, item id, inventory, equipment slot, status.
std::vector<uint8_t> EquipAnswerFrame(uint8_t result) {
    return kit::ToVector(kit::LeBytes(187).At(0).U8(result).U32(kBladeType).U32(kBladeId).U8(1).U8(5).Str());
}

// The blade's icons on the screen: their middles; false when the window could not be read.
bool EquipIcons(kit::ShownClient& client, kit::WindowShot& shot, std::vector<std::pair<int, int>>& icons) {
    if (!shot.Read(client.x, client.window)) return false;
    icons = kBladeIcon.Find(shot, 0, 0, shot.width, shot.height);
    return true;
}
int EquipIconCount(kit::ShownClient& client, kit::WindowShot& shot) {
    std::vector<std::pair<int, int>> icons;
    return EquipIcons(client, shot, icons) ? int(icons.size()) : -1;
}

// Waits until the number of the blade's icons satisfies wanted, reading the window every 100 ms.
template <typename Wanted>
bool WaitForEquipIcon(kit::ShownClient& client, kit::WindowShot& shot, Wanted wanted, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int count = EquipIconCount(client, shot);
        if (count >= 0 && wanted(count)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The practice blade's mesh (hm_blade: 240 220 20) stays yellow however it is lit: red and green
// well above blue and near each other; the body, sky, ground and windows are not.
int BladePixelsAroundPlayer(kit::ShownClient& client, kit::WindowShot& shot) {
    if (!shot.Read(client.x, client.window)) return -1;
    int count = 0;
    for (int y = shot.height / 5; y < shot.height * 4 / 5; ++y)
        for (int x = shot.width / 2 - 150; x < shot.width / 2 + 150; ++x) {
            const uint32_t p = shot.At(x, y);
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            count += r > b + 80 && g > b + 80 && std::abs(r - g) < 60;
        }
    return count;
}

template <typename Wanted>
bool WaitForBlade(kit::ShownClient& client, kit::WindowShot& shot, Wanted wanted, int timeoutMs, int& last) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        last = BladePixelsAroundPlayer(client, shot);
        if (last >= 0 && wanted(last)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

constexpr int kBladeShownPixels = 400;

size_t CountEquipmentRequests(kit::GameServerDouble& server) {
    size_t count = 0;
    for (const auto& frame : server.Received())
        count += frame.opcode == 0x150B || frame.opcode == 0x150D || frame.opcode == 0x150F;
    return count;
}

const kit::GameServerDouble::Frame* WaitForEquipRequest(kit::GameServerDouble& server,
                                                        std::vector<kit::GameServerDouble::Frame>& frames) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        frames = server.Received();
        for (const auto& frame : frames)
            if (frame.opcode == 0x150B) return &frame;
        if (std::chrono::steady_clock::now() >= until) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Two clicks within the double-click time, as a hand makes them.
bool EquipDoubleClick(kit::ShownClient& client, int x, int y) {
    return client.x.DoubleClick(client.window.window, x, y);
}

TEST(EquipClient, ADoubleClickPutsTheWeaponOnAtOnceAndAnErrorAnswerPutsItBack) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    kit::QrItemBytes blade;
    blade.type = kBladeType;
    blade.id = kBladeId;
    blade.inventory = 1;
    blade.slot = 0;
    blade.stack = 1;
    road.scene.items.push_back(blade.Bytes());
    road.scene.typeWord = 0x30180;  // the sample human male, whose class wears the blade
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;

    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    ASSERT_TRUE(WaitForEquipIcon(client, shot, [](int n) { return n == 1; }, 15000))
        << "the blade's icon never showed\n" << client.Stderr();
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(EquipIcons(client, shot, icons) && icons.size() == 1);
    const int x = icons[0].first, y = icons[0].second;
    // The bare player: nothing of the blade is drawn.
    int bare = BladePixelsAroundPlayer(client, shot);
    ASSERT_GE(bare, 0);
    EXPECT_LT(bare, kBladeShownPixels / 4) << "blade pixels before equipping";
    int drawn = 0;

    road.server.ClearReceived();
    ASSERT_TRUE(EquipDoubleClick(client, x, y));
    std::vector<kit::GameServerDouble::Frame> frames;
    const kit::GameServerDouble::Frame* equip = WaitForEquipRequest(road.server, frames);
    ASSERT_NE(equip, nullptr) << "no equip request\n" << client.Stderr();
    EXPECT_EQ(equip->body, kit::ToVector(kit::LeBytes().U32(kBladeType).U32(kBladeId).U8(1).U8(0).U8(5).Str()));
    // On at once: the cell is empty before the server said anything.
    client.x.MovePointer(client.window.window, 5, 5);
    EXPECT_TRUE(WaitForEquipIcon(client, shot, [](int n) { return n == 0; }, 5000)) << "the cell kept the icon";
    EXPECT_TRUE(WaitForBlade(client, shot, [&](int n) { return n >= bare + kBladeShownPixels; }, 5000, drawn))
        << "the equipped blade is not drawn on the player: " << drawn << " against " << bare;
    shot.SaveIfAsked("equip-pending");

    // The refusal puts the icon back where it was.
    ASSERT_TRUE(road.server.SendFrame(0x150B, EquipAnswerFrame(3)));
    ASSERT_TRUE(WaitForEquipIcon(client, shot, [](int n) { return n == 1; }, 10000))
        << "the refused blade did not come back\n" << client.Stderr();
    ASSERT_TRUE(EquipIcons(client, shot, icons) && icons.size() == 1);
    EXPECT_NEAR(icons[0].first, x, 2);
    EXPECT_NEAR(icons[0].second, y, 2);
    EXPECT_TRUE(WaitForBlade(client, shot, [&](int n) { return n < bare + kBladeShownPixels / 4; }, 5000, drawn))
        << "the refused blade is still drawn on the player: " << drawn << " against " << bare;
    shot.SaveIfAsked("equip-refused");

    // Again, and accepted: it stays on and nothing further is asked.
    road.server.ClearReceived();
    ASSERT_TRUE(EquipDoubleClick(client, x, y));
    equip = WaitForEquipRequest(road.server, frames);
    ASSERT_NE(equip, nullptr) << "no second equip request\n" << client.Stderr();
    client.x.MovePointer(client.window.window, 5, 5);
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x150B, EquipAnswerFrame(0)));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    EXPECT_EQ(EquipIconCount(client, shot), 0) << "the accepted blade came back into the inventory";
    EXPECT_EQ(CountEquipmentRequests(road.server), 0u);
    EXPECT_TRUE(WaitForBlade(client, shot, [&](int n) { return n >= bare + kBladeShownPixels; }, 5000, drawn))
        << "the accepted blade is not drawn on the player: " << drawn << " against " << bare;
    shot.SaveIfAsked("equip-accepted");
    client.process.Kill();
}

}  // namespace
