// The real client: the word filter and the fonts load at start-up, and keys pressed on its window
// reach the raw keyboard as DirectInput key codes.
#include "support/ClientProcess.h"
#include "support/CurseFile.h"
#include "support/GameRoad.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

    // Keys count once the login frame runs its input ticks; a Shift taken shows the keyboard is read.
    ASSERT_TRUE(client.process.WaitForStderr("frame 2 current", 30000)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    // 'a' is DIK 0x1E, the up arrow (an extended key) DIK 0xC8: each pressed once.
    client.x.SendKey(client.window.window, "a", true);
    client.x.SendKey(client.window.window, "a", false);
    client.x.SendKey(client.window.window, "Up", true);
    client.x.SendKey(client.window.window, "Up", false);
    EXPECT_TRUE(kit::Eventually([&] {
        return client.process.CountInStderr("raw key DIK 0x1E down") == 1 &&
               client.process.CountInStderr("raw key DIK 0x1E up") == 1 &&
               client.process.CountInStderr("raw key DIK 0xC8 down") == 1 &&
               client.process.CountInStderr("raw key DIK 0xC8 up") == 1;
    }, 30000)) << client.Stderr();

    ASSERT_TRUE(client.Close(why)) << why;
    // Neither a missing word list nor a font that could not be made was reported.
    for (const auto& request : http.Requests()) {
        EXPECT_EQ(request.body.find("curse.cdf"), std::string::npos) << request.body;
        EXPECT_EQ(request.body.find("create%20font"), std::string::npos) << request.body;
    }
    EXPECT_EQ(client.Stderr().find("Font Create"), std::string::npos) << client.Stderr();
}

}  // namespace
