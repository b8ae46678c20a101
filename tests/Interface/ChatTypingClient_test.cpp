// The real client in the game frame: Enter opens the main chat window's input (a window start-up
// created), keys typed on the client's X11 window reach it, and the second Enter sends the line to
// the server.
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
    road.client.process.Kill();
}

}  // namespace
