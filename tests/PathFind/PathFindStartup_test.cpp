// The real client with its world data packed: the path finder is made at start-up with the pack
// reader of navigation files installed, and ends in order.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

TEST(PathFindStartup, ClientInstallsThePackReaderWhenTheWorldIsPacked) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string make = std::string("bash '") + KAVEL_SOURCE_DIR + "/scripts/make-game-folder.sh' '" +
                             KAVEL_BINARY_DIR + "' '" + root.Path() + "' > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // kavel-makenavi laid the sample navigation file into the world data; pack that folder.
    ASSERT_TRUE(root.Exists("world/1-1/1-1.navi"));
    const std::string pack = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-tampack '" + root.Path() +
                             "' world > /dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    {
        std::ofstream config(root.Path() + "/config.cfg", std::ios::app);
        config << "\nsetvariable DeveloperTraceLevel 1\nsetvariable StartupTrace 1\n";
    }
    kit::ClientProcess client;
    ASSERT_TRUE(kit::StartClientInGameFolder(client, root));
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), 10000, window)) << client.Stderr();
    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(10000, code)) << "client did not end after its window was closed";
    EXPECT_EQ(code, 0) << client.Stderr();
    const std::string err = client.Stderr();
    const size_t made = err.find("path finder: state 0, navigation files from the pack");
    const size_t ended = err.find("shutdown: small singletons");
    EXPECT_NE(made, std::string::npos) << err;
    EXPECT_NE(ended, std::string::npos) << err;
    EXPECT_LT(made, ended);
}

}  // namespace
