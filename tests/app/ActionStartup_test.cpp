// The real client reads the animation events that the project's tools generate into its game folder.
#include "action/ActionMaster.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ActionStartup, ClientReadsTheGeneratedActionCommandFile) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(root.Exists("data/KavelActionMaster.act"));
    // What the tool wrote reads back as data/action/actions.txt says.
    CActionMaster master;
    ASSERT_TRUE(master.LoadCommands(root.Path() + "/data/KavelActionMaster.act"));
    ActionCommandQueue run;
    master.GetCommands(0x30100, "ani_char_run", "ass", run);
    ASSERT_EQ(run.Size(), 2u);
    EXPECT_EQ(run.At(0)->text[0], "step_left.wav");
    EXPECT_FLOAT_EQ(run.At(0)->time, 20.0f);
    EXPECT_FLOAT_EQ(run.At(0)->Volume(), 0.8f);
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    // Seven commands of the sample, the hit tempo filed under its own group "Ass".
    EXPECT_NE(client.Stderr().find("action master: 7 commands in 5 lists"), std::string::npos) << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
}

}  // namespace
