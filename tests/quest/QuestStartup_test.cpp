// The real client reads the level tables and the quest and achievement files that kavel-makedata writes into its game folder.
#include "quest/QuestInfo.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(QuestStartup, ClientLoadsTheGeneratedQuestFilesAtStartUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    // What the tool wrote from data/quest reads back as the source says.
    CQuestInfoMap quests, achievements;
    ASSERT_EQ(quests.Load((root.Path() + "/data/quest.bin").c_str(), 1), 1);
    ASSERT_EQ(quests.GetCount(), 3);
    const CQuestInfo* wolves = quests.Find(2);
    ASSERT_NE(wolves, nullptr);
    EXPECT_EQ(wolves->GetName(), "Wolves at the mill");
    EXPECT_EQ(wolves->GetCompleteNpcId(), 0x50003);
    EXPECT_EQ(wolves->GetRequiredLevel(), 5);
    EXPECT_EQ(wolves->GetMoneyReward(), 300);
    EXPECT_EQ(wolves->GetTimeLimit(), 30);
    EXPECT_EQ(quests.Find(1)->GetTimeLimit(), -1);
    EXPECT_EQ(*quests.FindNpcQuests(0x50003), (std::vector<int32_t>{1, 2}));
    // The guild registrar's charter is the one guild founding quest.
    const CQuestInfo* charter = quests.Find(3);
    ASSERT_NE(charter, nullptr);
    EXPECT_TRUE(charter->IsGuildCreationQuest());
    EXPECT_FALSE(wolves->IsGuildCreationQuest());
    EXPECT_EQ(*quests.FindNpcQuests(0x5003E), (std::vector<int32_t>{3}));
    // The objectives and the dialog files the records name; the files lie in the game folder.
    const CQuestInfo* letter = quests.Find(1);
    ASSERT_EQ(letter->GetObjectiveCount(), 1);
    EXPECT_EQ(letter->GetObjective(0)->GetType(), 0);
    EXPECT_EQ(letter->GetObjective(0)->GetTargetId(), 0x50004);
    EXPECT_EQ(letter->GetObjective(0)->GetText(), "Hand the letter to the guide");
    ASSERT_EQ(wolves->GetObjectiveCount(), 1);
    const auto* kill = dynamic_cast<const KillSubQuestData*>(wolves->GetObjective(0));
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->GetTargetIds(), (std::vector<int32_t>{0x40001}));
    EXPECT_EQ(kill->GetRequiredCount(), 5);
    for (int slot : {0, 1, 2, 3, 7}) {
        ASSERT_TRUE(letter->HasDialog(slot)) << slot;
        EXPECT_TRUE(root.Exists("QuestDialog/" + letter->GetDialogName(slot))) << slot;
    }
    EXPECT_FALSE(wolves->HasDialog(3));
    // The letter's rewards (all three given: as many choices as items, so the reward list's header
    // asks for no choice) and its objective's two dialogs, read first from the packed dialog folder.
    ASSERT_EQ(letter->GetRewardItemCount(), 3);
    EXPECT_EQ(letter->GetRewardChoiceCount(), 3);
    EXPECT_EQ(letter->GetRewardItems()[1].itemId, 3001);
    EXPECT_EQ(letter->GetRewardItems()[1].count, 2);
    EXPECT_EQ(letter->GetSpecialRewardKind(), 0);
    EXPECT_FALSE(wolves->HasRewardItems());
    const auto* talk = dynamic_cast<const GotoSubQuestData*>(letter->GetObjective(0));
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->GetDialogName(), "letter_guide.txt");
    EXPECT_EQ(talk->GetTextA(), "letter_guide_again.txt");
    EXPECT_TRUE(root.Exists("bitmaps/interface4/questdialog/letter_guide.txt"));
    CQuestLevelTextList list;
    ASSERT_EQ(quests.CopyMinLevelTexts(1, list), 1);
    EXPECT_EQ(list.text[0], "New errands wait at the gate.");
    ASSERT_EQ(achievements.Load((root.Path() + "/data/questAch.bin").c_str(), 2), 1);
    ASSERT_NE(achievements.Find(5001), nullptr);
    EXPECT_EQ(achievements.Find(5001)->GetAchieveText(), "Well begun.");
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    const std::string err = client.Stderr();
    const size_t questLine = err.find("quest.bin: 3 records"), achieveLine = err.find("questAch.bin: 4 records");
    EXPECT_NE(questLine, std::string::npos) << err;
    EXPECT_NE(achieveLine, std::string::npos) << err;
    EXPECT_LT(questLine, achieveLine);  // the quest file first, then the achievements
    // data/tables/Exp.tsv and ConquerorLevel.tsv.
    EXPECT_NE(err.find("level tables: 3 levels"), std::string::npos) << err;
    // The character's mini-status window makes the conqueror levels with itself.
    EXPECT_NE(err.find("conqueror levels: 2"), std::string::npos) << err;
    EXPECT_TRUE(client.Close(why)) << why;
}

}  // namespace
