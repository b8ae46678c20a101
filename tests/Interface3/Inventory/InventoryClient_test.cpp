// The real client in the game frame against the server double: the inventory opens by its hot key
// with the item the map login's first item page carried, a drag to an empty cell asks the server
// to move it (0x1507) and the answer shows its icon in the new cell, and a right click on it opens
// the item's description window.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The generated sample short sword (item type 3001, the one weapon whose type no other item table
// uses) and its icon; the frame picture's border.
constexpr uint32_t kItemType = 3001, kItemId = 0x51;
const kit::IconPicture kIcon("icon_sword.qtx");
constexpr uint32_t kFrameBorder = 0xC8B478;
constexpr int kTolerance = 8;
// Cells stand 40 pixels apart in a row.
constexpr int kCellPitch = 40;

// The one icon of the sword on the screen: its middle.
bool WaitForIcon(kit::ShownClient& client, kit::WindowShot& shot, std::pair<int, int>& middle, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<std::pair<int, int>> icons;
        if (shot.Read(client.x, client.window) && (icons = kIcon.Find(shot, 0, 0, shot.width, shot.height)).size() == 1)
            return middle = icons[0], true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

const kit::GameServerDouble::Frame* WaitForOpcode(kit::GameServerDouble& server, uint16_t opcode,
                                                  std::vector<kit::GameServerDouble::Frame>& frames, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        frames = server.Received();
        for (const auto& frame : frames)
            if (frame.opcode == opcode) return &frame;
        if (std::chrono::steady_clock::now() >= until) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST(InventoryClient, TheHotKeyShowsTheLoggedInItemWhichMovesByDragAndExplainsOnARightClick) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    kit::QrItemBytes item;
    item.type = kItemType;
    item.id = kItemId;
    item.inventory = 1;
    item.slot = 0;
    item.stack = 1;
    road.scene.items.push_back(item.Bytes());
    kit::HttpTestServer reports;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable BugReportHost " + reports.HostPort() + "\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;
    std::pair<int, int> icon;
    ASSERT_TRUE(shot.Read(client.x, client.window));
    ASSERT_FALSE(kIcon.ShowsIn(shot, 0, 0, shot.width, shot.height)) << "an icon before the window";

    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    const bool opened = WaitForIcon(client, shot, icon, 15000);
    shot.SaveIfAsked("inventory-open");
    std::string reported;
    for (const auto& request : reports.Requests()) reported += request.body.substr(0, 1500) + "\n";
    ASSERT_TRUE(opened) << "the item icon never showed\n" << reported << client.Stderr();

    // Press on the icon, carry it one cell to the right, release there.
    const int fromX = icon.first, y = icon.second;
    const int toX = fromX + kCellPitch;
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.SendButton(client.window.window, fromX, y, 1, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int step = 1; step <= 4; ++step) {
        client.x.MovePointer(client.window.window, fromX + step * kCellPitch / 4, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    ASSERT_TRUE(client.x.SendButton(client.window.window, toX, y, 1, false));
    std::vector<kit::GameServerDouble::Frame> frames;
    const kit::GameServerDouble::Frame* move = WaitForOpcode(road.server, 0x1507, frames, 10000);
    ASSERT_NE(move, nullptr) << "no move request\n" << client.Stderr();
    ASSERT_GE(move->body.size(), 4u);
    // The request names the item by its id.
    bool namesItem = false;
    for (size_t at = 0; at + 4 <= move->body.size(); ++at)
        namesItem |= (uint32_t(move->body[at]) | uint32_t(move->body[at + 1]) << 8 | uint32_t(move->body[at + 2]) << 16 |
                      uint32_t(move->body[at + 3]) << 24) == kItemId;
    EXPECT_TRUE(namesItem);
    ASSERT_TRUE(road.server.SendFrame(0x1507, kit::MoveAnswer(0, kItemId, 1, 1)));
    client.x.MovePointer(client.window.window, 5, 5);
    std::pair<int, int> moved;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool there = false;
    while (!there && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        there = WaitForIcon(client, shot, moved, 0) && moved.first >= icon.first + kCellPitch - 2;
    }
    shot.SaveIfAsked("inventory-moved");
    ASSERT_TRUE(there) << "the icon did not show in the next cell\n" << client.Stderr();
    EXPECT_NEAR(moved.first, icon.first + kCellPitch, 2);
    EXPECT_NEAR(moved.second, icon.second, 2);

    // A right click on the item opens its description: a framed window more on the screen.
    const int framesBefore = shot.CountIn(kFrameBorder, kTolerance, 0, 0, shot.width, shot.height);
    const int movedX = moved.first;
    ASSERT_TRUE(client.x.Click(client.window.window, movedX, y, 3));
    client.x.MovePointer(client.window.window, 5, 5);
    bool explained = false;
    const auto explainUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!explained && std::chrono::steady_clock::now() < explainUntil) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        explained = shot.Read(client.x, client.window) &&
                    shot.CountIn(kFrameBorder, kTolerance, 0, 0, shot.width, shot.height) > framesBefore + 200;
    }
    shot.SaveIfAsked("inventory-explain");
    EXPECT_TRUE(explained) << "no description window\n" << client.Stderr();
    client.process.Kill();
}

}  // namespace
