// The real client on the game folder that scripts/make-game-folder.sh lays out from data/.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GameFolder, TheClientStartsOnTheGeneratedFolderWithItsTextureSamples) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string game = root.Path() + "/game";
    const std::string command =
        "bash " + kit::SourceDir() + "/scripts/make-game-folder.sh " + kit::BinaryDir() + " " + game + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* sample : {"game/shaderbin/star1.dds", "game/shaderbin/star2.dds", "game/shaderbin/coast.dds",
                               "game/collision/sample_gate.col"})
        EXPECT_TRUE(root.Exists(sample)) << sample;

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(game + "/KavelClient", {"http://127.0.0.1/&0&JP"}, game,
                             {{"KAVEL_NO_BOXES", "1"},
                              {"XDG_DATA_HOME", root.UserDataDir()},
                              {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), 10000, window)) << client.Stderr();
    int code = -1;
    EXPECT_FALSE(client.WaitForExit(300, code)) << client.Stderr();
    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    ASSERT_TRUE(client.WaitForExit(10000, code));
    EXPECT_EQ(code, 0) << client.Stderr();
}

}  // namespace
