#include "EntityManager/MonsterVoiceSoundManager.h"
#include "support/TableKit.h"
#include "tables/RuleTableSchemas.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class MonsterVoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder b(MonsterNpcTalkVoiceTableLayout());
        for (int id = 1; id <= 3; ++id)
            b.Add().Set("ID", id).Set("ObjectID", 1200).Set("DialogKind", 2).Set("VoiceWavName", "orc.wav")
                .Set("DialogText1", "Grr").Set("DialogText3", std::to_string(id)).Set("Balloon", 1);
        b.Add().Set("ID", 4).Set("ObjectID", 1200).Set("DialogKind", 3).Set("TransDialogText2", "Hello");
        b.Add().Set("ID", 5).Set("ObjectID", 70000).Set("DialogKind", 2);  // cannot be keyed: not kept
        b.Add().Set("ID", 6).Set("ObjectID", 5).Set("DialogKind", 256);
        b.WriteTo(root, "data/MonsterNpcTalkVoice.bin");
        path = root.Path() + "\\data\\monsternpctalkvoice.bin";
    }
    kit::TempDataRoot root;
    std::string path;
};

TEST_F(MonsterVoiceTest, GroupsLinesByObjectAndSituationAndPicksAmongThem) {
    CMonsterVoiceSoundManager voices;
    EXPECT_EQ(CMonsterVoiceSoundManager::GetInstance(), &voices);
    ASSERT_EQ(voices.Load(path.c_str()), 1);
    const CMonsterNpcTalkVoiceTable& table = voices.GetTalkVoiceTable();
    EXPECT_EQ(table.GetGroupCount(), 2);
    const auto* group = table.FindGroup(1200, 2);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->size(), 3u);
    EXPECT_EQ((*group)[0].id, 1);  // file order within a group
    EXPECT_EQ((*group)[2].dialogText[2], "3");
    EXPECT_EQ((*group)[0].voiceWavName, "orc.wav");
    EXPECT_EQ((*group)[0].balloon, 1);

    std::set<int> picked;
    for (int i = 0; i < 200; ++i) {
        const TalkVoiceRecord* line = voices.FindTalkLine(1200, 2);
        ASSERT_NE(line, nullptr);
        picked.insert(line->id);
    }
    EXPECT_EQ(picked, (std::set<int>{1, 2, 3}));
    // The high bits of a type word are not part of the key.
    ASSERT_NE(voices.FindTalkLine(0x30000 + 1200, 3), nullptr);
    EXPECT_EQ(voices.FindTalkLine(0x30000 + 1200, 3)->transDialogText[1], "Hello");
    EXPECT_EQ(voices.FindTalkLine(1200 + 65536, 2 + 256)->objectId, 1200);
    EXPECT_EQ(voices.FindTalkLine(1201, 2), nullptr);
    EXPECT_EQ(voices.FindTalkLine(70000 & 0xFFFF, 2), nullptr);
}

TEST_F(MonsterVoiceTest, MissingOrDamagedFileEmptiesTheTable) {
    CMonsterVoiceSoundManager voices;
    ASSERT_EQ(voices.Load(path.c_str()), 1);
    EXPECT_EQ(voices.Load((root.Path() + "\\data\\none.bin").c_str()), 0);
    EXPECT_EQ(voices.GetTalkVoiceTable().GetGroupCount(), 0);
    EXPECT_EQ(voices.FindTalkLine(1200, 2), nullptr);

    kit::RecordFileBuilder b(MonsterNpcTalkVoiceTableLayout());
    b.Add().Set("ObjectID", 9).Set("DialogKind", 1).AppendRaw("partial");
    b.WriteTo(root, "data/damaged.bin");
    EXPECT_EQ(voices.Load((root.Path() + "/data/damaged.bin").c_str()), 0);
    EXPECT_EQ(voices.FindTalkLine(9, 1), nullptr);
}

}  // namespace
