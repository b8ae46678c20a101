// The real client: the word filter and the fonts load at start-up, and keys pressed on its window
// reach the raw keyboard as DirectInput key codes.
#include "support/ClientProcess.h"
#include "support/CurseFile.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

TEST(ClientRoad, WordListAndFontsLoadAndKeysReachTheRawKeyboard) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;
    root.WriteFile("data/curse.cdf", kit::CurseFileWide({u"badword"}));
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;

    // 'a' is DIK 0x1E, the up arrow (an extended key) DIK 0xC8.
    bool seen = false;
    for (int attempt = 0; attempt < 40 && !seen; ++attempt) {
        client.x.SendKey(client.window.window, "a", true);
        client.x.SendKey(client.window.window, "a", false);
        client.x.SendKey(client.window.window, "Up", true);
        client.x.SendKey(client.window.window, "Up", false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string err = client.Stderr();
        seen = err.find("raw key DIK 0x1E down") != std::string::npos &&
               err.find("raw key DIK 0xC8 up") != std::string::npos;
    }
    EXPECT_TRUE(seen) << client.Stderr();

    ASSERT_TRUE(client.Close(why)) << why;
    // Neither a missing word list nor a font that could not be made was reported.
    for (const auto& request : http.Requests()) {
        EXPECT_EQ(request.body.find("curse.cdf"), std::string::npos) << request.body;
        EXPECT_EQ(request.body.find("create%20font"), std::string::npos) << request.body;
    }
    EXPECT_EQ(client.Stderr().find("Font Create"), std::string::npos) << client.Stderr();
}

}  // namespace
