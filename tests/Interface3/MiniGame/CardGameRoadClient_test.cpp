// The real client in the game frame against the server double, under services that leave switch 153 off
// (every service does): the double's card-game open answer (0x0328) makes no card-game window, so
// nothing holds the keys (the inventory key still opens the inventory) and no card-game request goes
// out; the exchange answer (0x0304) is the baccarat model's, which posts its line in the chat window.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kInfoLine = 0xE5DF49;  // the yellow of message type 12

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The yellow pixels of the lower half (the chat window's) that were not there before.
int NewInfoPixels(const kit::WindowShot& before, const kit::WindowShot& now) {
    int count = 0;
    for (int y = now.height / 2; y < now.height - 40; ++y)
        for (int x = 0; x < now.width; ++x)
            count += kit::WindowShot::Near(now.At(x, y), kInfoLine, 12) &&
                     !kit::WindowShot::Near(before.At(x, y), kInfoLine, 12);
    return count;
}

class CardGameRoadClient : public ::testing::TestWithParam<const char*> {};

TEST_P(CardGameRoadClient, WithoutSwitch153NoCardGameWindowHoldsTheKeysAndTheExchangeIsTheBaccaratModels) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, std::string("setvariable DeveloperServiceTag ") + GetParam() + "\n"))
        << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));

    // The open answer: result 0, card money 5000, game number 700.
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x0328, {0x00, 0x88, 0x13, 0, 0, 0, 0, 0, 0, 0xBC, 0x02, 0x00, 0x00}));
    ASSERT_TRUE(kit::LetTicksPass(client, 5)) << client.Stderr();  // the answer handled
    // No card-game window took the keys: "i" opens the inventory.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    Pause(150);
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    size_t changed = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        changed = now.Read(client.x, client.window) ? now.ChangedCells(before, 16).size() : 0;
        return changed >= 100;
    }, 8000)) << changed << "\n" << client.Stderr();
    now.SaveIfAsked(std::string("cards-off-inventory-") + GetParam());

    // The exchange answer: result 0, 5000 exchanged, 9000 money, 1000 card money. The baccarat model
    // posts its line.
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    ASSERT_TRUE(road.server.SendFrame(0x0304, {0x00, 0x88, 0x13, 0, 0, 0, 0, 0, 0, 0x28, 0x23, 0, 0, 0, 0, 0, 0,
                                               0xE8, 0x03, 0, 0, 0, 0, 0, 0}));
    int line = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        line = now.Read(client.x, client.window) ? NewInfoPixels(before, now) : 0;
        return line >= 30;
    }, 8000)) << line << "\n" << client.Stderr();
    now.SaveIfAsked(std::string("cards-off-exchange-") + GetParam());

    // No card-game request went out, and the client runs on.
    for (const auto& frame : road.server.Received()) EXPECT_NE(frame.opcode >> 8, 0x03) << frame.opcode;
    int code = 0;
    EXPECT_FALSE(client.process.WaitForExit(10, code)) << client.Stderr();
    client.process.Kill();
}

// The road's test service and a service with the baccarat hall (switch 30).
INSTANTIATE_TEST_SUITE_P(Services, CardGameRoadClient, ::testing::Values("KV_9.9.9.9", "KV_3.0.0.0"));

}  // namespace
