// The real client in the game frame: Enter opens the main chat window's input (a window start-up
// created), keys typed on the client's X11 window reach it, and the second Enter sends the line to
// the server; a party line from the server shows in the main chat window in its row colour.
#include "support/ChatKit.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

bool SentBodyHolds(kit::GameServerDouble& server, const std::string& text) {
    for (const auto& frame : server.Received()) {
        const std::string body(frame.body.begin(), frame.body.end());
        if (body.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(ChatTypingClient, KeysTypedOnTheWindowReachTheChatInputAndItsLineIsSent) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    const unsigned long window = client.window.window;
    ASSERT_FALSE(SentBodyHolds(road.server, "kavel"));

    bool sent = false;
    for (int attempt = 0; attempt < 10 && !sent; ++attempt) {
        client.x.SendKey(window, "Return", true);
        client.x.SendKey(window, "Return", false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (const char* key : {"k", "a", "v", "e", "l"}) {
            client.x.SendKey(window, key, true);
            client.x.SendKey(window, key, false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.x.SendKey(window, "Return", true);
        client.x.SendKey(window, "Return", false);
        for (int wait = 0; wait < 20 && !sent; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sent = SentBodyHolds(road.server, "kavel");
        }
    }
    EXPECT_TRUE(sent) << client.Stderr();

    // The party row's colour (0xFF42C762) counted over the whole window before and after the line,
    // with the game screen's windows open.
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    constexpr uint32_t kPartyGreen = 0x42C762;
    kit::WindowShot shot;
    ASSERT_TRUE(shot.Read(client.x, client.window));
    const int before = shot.CountIn(kPartyGreen, 6, 0, 0, shot.width, shot.height);
    const uint8_t kinds[3] = {0, 0, 0};
    ASSERT_TRUE(road.server.SendFrame(
        0x1F06, kit::ChatLineAnswer(777, "Friend", 0, "MMMMMMMMMMMMMMMMMMMMMMMM WWWWWWWWWWWWWWWW", kinds, {})));
    int after = before;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        after = shot.CountIn(kPartyGreen, 6, 0, 0, shot.width, shot.height);
        return after > before + 40;
    })) << before << " -> " << after << "\n" << client.Stderr();
    shot.SaveIfAsked("chat-party-line");
    road.client.process.Kill();
}

}  // namespace
