// The real client reads the level tables and the quest and achievement files that kavel-makedata writes into its game folder.
#include "quest/QuestInfo.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

TEST(QuestStartup, ClientLoadsTheGeneratedQuestFilesAtStartUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string command = std::string("bash '") + KAVEL_SOURCE_DIR + "/scripts/make-game-folder.sh' '" +
                                KAVEL_BINARY_DIR + "' '" + root.Path() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // What the tool wrote from data/quest reads back as the source says.
    CQuestInfoMap quests, achievements;
    ASSERT_EQ(quests.Load((root.Path() + "/data/quest.bin").c_str(), 1), 1);
    ASSERT_EQ(quests.GetCount(), 2);
    const CQuestInfo* wolves = quests.Find(2);
    ASSERT_NE(wolves, nullptr);
    EXPECT_EQ(wolves->GetName(), "Wolves at the mill");
    EXPECT_EQ(wolves->GetCompleteNpcId(), 1002);
    EXPECT_EQ(wolves->GetRequiredLevel(), 5);
    EXPECT_EQ(wolves->GetMoneyReward(), 300);
    EXPECT_EQ(wolves->GetTimeLimit(), 30);
    EXPECT_EQ(quests.Find(1)->GetTimeLimit(), -1);
    EXPECT_EQ(*quests.FindNpcQuests(1001), (std::vector<int32_t>{1, 2}));
    CQuestLevelTextList list;
    ASSERT_EQ(quests.CopyMinLevelTexts(1, list), 1);
    EXPECT_EQ(list.text[0], "New errands wait at the gate.");
    ASSERT_EQ(achievements.Load((root.Path() + "/data/questAch.bin").c_str(), 2), 1);
    ASSERT_NE(achievements.Find(5001), nullptr);
    EXPECT_EQ(achievements.Find(5001)->GetAchieveText(), "Well begun.");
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
    const std::string& err = client.Stderr();
    const size_t questLine = err.find("quest.bin: 2 records"), achieveLine = err.find("questAch.bin: 1 records");
    EXPECT_NE(questLine, std::string::npos) << err;
    EXPECT_NE(achieveLine, std::string::npos) << err;
    EXPECT_LT(questLine, achieveLine);  // the quest file first, then the achievements
    // data/tables/Exp.tsv and ConquerorLevel.tsv.
    EXPECT_NE(err.find("level tables: 3 levels, 2 conqueror levels"), std::string::npos) << err;
    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(10000, code)) << "client did not end after its window was closed";
    EXPECT_EQ(code, 0) << client.Stderr();
}

}  // namespace
