/*
 * Writes MonsterSound.bin files in a temporary data folder and reads them back through the table
 * and through the manager that owns it. The table is keyed by record id, so file order does not
 * matter to a lookup, except that the first of two equal ids wins. The manager has no table until
 * Init, and each Init reads the folder it is given.
 */
#include "tables/MonsterSoundTable.h"

#include "Actor/SceneServices.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

// One 656-byte record: id, thirteen 50-byte texts, 2 filler bytes.
void AddRecord(kit::LeBytes& file, int32_t id, const std::string& prefix) {
    file.I32(id);
    for (int i = 0; i < 13; ++i) file.Text(prefix + std::to_string(i) + ".wav", 50);
    file.U16(0xFFFF);
}

TEST(MonsterSoundTable, LoadsEveryRecordAndKeepsTheFirstOfAnId) {
    kit::TempDataRoot root;
    kit::LeBytes file;
    AddRecord(file, 1200, "orc_");
    AddRecord(file, 7, "wolf_");
    // Repeats id 1200, so three records give a size of 2 and the "orc_" texts must survive.
    AddRecord(file, 1200, "late_");
    root.WriteFile("data/MonsterSound.bin", file.Str());

    CMonsterSoundTable table(root.Path() + "\\data");
    ASSERT_EQ(table.Size(), 2u);
    const CMonsterSoundEntry* orc = table.Find(1200);
    ASSERT_NE(orc, nullptr);
    EXPECT_EQ(orc->sounds[0], "orc_0.wav");
    EXPECT_EQ(orc->sounds[12], "orc_12.wav");
    EXPECT_EQ(table.Find(7)->sounds[5], "wolf_5.wav");
    EXPECT_EQ(table.Find(8), nullptr);
}

TEST(KavelSoundScriptManager, HoldsTheTableFromInitToShutdown) {
    kit::TempDataRoot root;
    {
        KavelSoundScriptManager manager;  // nothing to free without Init
        EXPECT_EQ(manager.GetMonsterSoundTable(), nullptr);
    }
    // The manager in the block above is gone by now, so GetInstance must answer this one.
    KavelSoundScriptManager manager;
    EXPECT_EQ(KavelSoundScriptManager::GetInstance(), &manager);
    // A missing file: the manager still holds an empty table.
    ASSERT_TRUE(manager.Init(root.Path() + "\\data"));
    ASSERT_NE(manager.GetMonsterSoundTable(), nullptr);
    EXPECT_EQ(manager.GetMonsterSoundTable()->Size(), 0u);
    kit::LeBytes file;
    AddRecord(file, 3, "bat_");
    root.WriteFile("data/MonsterSound.bin", file.Str());
    // A second Init on the same manager picks up the file written since the first.
    ASSERT_TRUE(manager.Init(root.Path() + "\\data"));
    EXPECT_EQ(manager.GetMonsterSoundTable()->Find(3)->sounds[1], "bat_1.wav");
}

}  // namespace
