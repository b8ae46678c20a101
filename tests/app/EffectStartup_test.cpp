// The real client loads the effect files that the project's tools generate into its game folder.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

TEST(EffectStartup, ClientLoadsTheGeneratedEffectFilesFromItsGameFolder) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string command = std::string("bash '") + KAVEL_SOURCE_DIR + "/scripts/make-game-folder.sh' '" +
                                KAVEL_BINARY_DIR + "' '" + root.Path() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(root.Exists("data/KavelEffectFile.ebf"));
    ASSERT_TRUE(root.Exists("data/KavelProgEffectFile.pef"));
    ASSERT_TRUE(root.Exists("data/EtcEffect.bin"));
    {
        std::ofstream config(root.Path() + "/config.cfg", std::ios::app);
        config << "\nsetvariable DeveloperTraceLevel 1\n";
    }
    root.WriteFile("Tam.cfg", "");

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(),
                             {{"KAVEL_NO_BOXES", "1"},
                              {"XDG_DATA_HOME", root.UserDataDir()},
                              {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), 10000, window)) << client.Stderr();
    // Three sample effects of mixed versions and two programmatic trails (data/effect/effects.txt).
    EXPECT_NE(client.Stderr().find("effect system: 3 effect templates, 2 programmatic effects"), std::string::npos)
        << client.Stderr();
    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(10000, code)) << "client did not end after its window was closed";
    EXPECT_EQ(code, 0) << client.Stderr();
}

}  // namespace
