// The real client: the word filter and the fonts load at start-up, and keys pressed on its window
// reach the raw keyboard as DirectInput key codes.
#include "support/ItemKit.h"
#include "support/ClientProcess.h"
#include "support/CurseFile.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

TEST(ClientRoad, WordListAndFontsLoadAndKeysReachTheRawKeyboard) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    root.WriteFile("config.cfg", "setvariable WINDOWMODE 1\nsetvariable DeveloperTraceLevel 1\nsetvariable BugReportHost " +
                                     http.HostPort() + "\n");
    std::filesystem::copy_file(KAVEL_CLIENT_PATH, root.Path() + "/KavelClient");
    kit::WriteRequiredItemData(root);
    root.WriteFile("Tam.cfg", "");
    root.WriteFile("data/curse.cdf", kit::CurseFileWide({u"badword"}));

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(),
                             {{"KAVEL_NO_BOXES", "1"},
                              {"XDG_DATA_HOME", root.UserDataDir()},
                              {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), 10000, window)) << client.Stderr();

    // 'a' is DIK 0x1E, the up arrow (an extended key) DIK 0xC8.
    bool seen = false;
    for (int attempt = 0; attempt < 40 && !seen; ++attempt) {
        x.SendKey(window.window, "a", true);
        x.SendKey(window.window, "a", false);
        x.SendKey(window.window, "Up", true);
        x.SendKey(window.window, "Up", false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string err = client.Stderr();
        seen = err.find("raw key DIK 0x1E down") != std::string::npos &&
               err.find("raw key DIK 0xC8 up") != std::string::npos;
    }
    EXPECT_TRUE(seen) << client.Stderr();

    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(10000, code));
    EXPECT_EQ(code, 0) << client.Stderr();
    // Neither a missing word list nor a font that could not be made was reported.
    for (const auto& request : http.Requests()) {
        EXPECT_EQ(request.body.find("curse.cdf"), std::string::npos) << request.body;
        EXPECT_EQ(request.body.find("create%20font"), std::string::npos) << request.body;
    }
    EXPECT_EQ(client.Stderr().find("Font Create"), std::string::npos) << client.Stderr();
}

}  // namespace
