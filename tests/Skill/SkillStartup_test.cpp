// The real client loads the skill tables and trees that kavel-makedata writes into its game folder
// and runs the circle-fence timer from its main loop.
#include "Skill/SkillData.h"
#include "Skill/SkillTree.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

TEST(SkillStartup, ClientLoadsTheSampleSkillsAndRunsTheFenceTimer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string command = std::string("bash '") + KAVEL_SOURCE_DIR + "/scripts/make-game-folder.sh' '" +
                                KAVEL_BINARY_DIR + "' '" + root.Path() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // What the tool wrote from data/tables reads back as the sources say.
    ASSERT_TRUE(LoadSkillTables(root.Path() + "/data/skill.bin", root.Path() + "/data/skilllevel.bin"));
    ASSERT_TRUE(LoadSkillTrees(root.Path() + "/skilltree.bin"));
    ASSERT_NE(FindSkillData(1070), nullptr);
    EXPECT_STREQ(FindSkillData(1070)->name, "Binding Circle");
    EXPECT_EQ(FindSkillLevelData(1070, 1)->Param[3], 1000);
    EXPECT_EQ(FindSkillLevelData(101, 0)->DurationTime, 60000);
    EXPECT_EQ(*GetParents(10, 1070), std::list<uint16_t>{101});
    ClearSkillTables();
    ClearSkillTrees();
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
    EXPECT_NE(client.Stderr().find("skill tables: 3 skills, 3 skill tree nodes"), std::string::npos) << client.Stderr();
    // The fence timer fires every 2 s from the main loop's message pump.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (client.Stderr().find("circle fences: timer 201 runs") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(client.Stderr().find("circle fences: timer 201 runs"), std::string::npos) << client.Stderr();
    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(10000, code)) << "client did not end after its window was closed";
    EXPECT_EQ(code, 0) << client.Stderr();
}

}  // namespace
