// The real client loads the skill tables and trees that kavel-makedata writes into its game folder
// and runs the circle-fence timer from its main loop.
#include "Skill/SkillData.h"
#include "Skill/SkillTree.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <list>
#include <string>
#include <thread>

namespace {

TEST(SkillStartup, ClientLoadsTheSampleSkillsAndRunsTheFenceTimer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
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

    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    EXPECT_NE(client.Stderr().find("skill tables: 478 skills, 4 skill tree nodes"), std::string::npos) << client.Stderr();
    // The fence timer fires every 2 s from the main loop's message pump.
    const std::string fenceLine = "circle fences: timer 201 runs";
    EXPECT_TRUE(client.process.WaitForStderr(fenceLine, 8000)) << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
}

}  // namespace
