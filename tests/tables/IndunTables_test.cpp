/*
 * Writes small instance-dungeon tables to a temporary data folder, loads them with their managers
 * and checks what the lookups answer. Each fixture test fills a record builder, saves it, passes
 * the returned path to Load and then queries by key; several then load a missing or damaged file
 * to show that the old rows are gone. Rows with keys out of range are mixed in with good ones and
 * must be dropped without making the load fail. The last two tests need no files: one covers how
 * managers publish their instance, the other the sizes and lookup of the layouts.
 */
#include "support/TableKit.h"
#include "tables/IndunTables.h"
#include "tables/WorldTableSchemas.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest creates a new fixture object for each test, so every test has its own data root and
// no file is left over from another.
class IndunTables : public ::testing::Test {
protected:
    // Saves the builder's present contents and returns the path for Load. A test may add to the
    // same builder and write again under the same name, as those with a damaged file do.
    std::string Write(const kit::RecordFileBuilder& b, const std::string& name) {
        b.WriteTo(root, "data/" + name);
        return Game(name);
    }
    // Only forms the path and creates nothing, so a name that was not written serves as the
    // missing file.
    std::string Game(const std::string& name) const { return root.Path() + "\\data\\" + name; }
    kit::TempDataRoot root;
};

// The id is 64 plus the row's position: crystal is 64, fire 65 and water 66. The table has no id
// column, so the order of its rows decides, and 63 and 67 lie just outside.
TEST_F(IndunTables, MapRowsBecomeIdsFromSixtyFour) {
    kit::RecordFileBuilder b(IndunMapTableLayout());
    for (const char* dir : {"crystal", "fire", "water"})
        b.Add().Set("Release", 1).Set("FieldType", 3).Set("Name", std::string(dir) + "_map").Set("DirectoryName", dir);
    CIndunMapMgr maps;
    EXPECT_TRUE(maps.Load(Write(b, "indunmap.bin")));
    EXPECT_EQ(maps.Find(63), nullptr);
    EXPECT_EQ(maps.Find(67), nullptr);
    ASSERT_NE(maps.Find(65), nullptr);
    EXPECT_STREQ(maps.Find(65)->DirectoryName, "fire");
    EXPECT_STREQ(maps.Find(66)->Name, "water_map");
    EXPECT_EQ(maps.Find(64)->mapId, 64);
    EXPECT_EQ(maps.Find(64)->FieldType, 3);

    // A missing file, or one cut inside a record, empties the map yet answers true.
    EXPECT_TRUE(maps.Load(Game("none.bin")));
    EXPECT_EQ(maps.Size(), 0u);
    // Filled again first, so that the empty map after the damaged file is the work of that load
    // and not left from the missing one.
    maps.Load(Write(b, "indunmap.bin"));
    // Three stray bytes make the size 3 * 168 + 3 = 507, which is no whole number of records. All
    // rows are then refused, the intact ones too.
    b.AppendRaw("xyz");
    EXPECT_TRUE(maps.Load(Write(b, "indunmap.bin")));
    EXPECT_EQ(maps.Find(64), nullptr);
}

// Types 6 and -1 are dropped while 5 is kept, and the load still succeeds. Unlike the map manager,
// this one answers false for a missing file.
TEST_F(IndunTables, InfoKeepsTheFirstRecordOfEachKnownType) {
    kit::RecordFileBuilder b(IndunInfoTableLayout());
    // Column numbers start at 1 and the arrays at 0, so LimitType1 is read from LimitType[0] and
    // LimitValue8 from LimitValue[7]. DeleteAble is one byte wide, and 0x100 leaves 0 in it.
    b.Add().Set("IndunType", 2).Set("Name", "first").Set("LimitType1", 7).Set("LimitValue1", 70).Set("LimitValue8", 88)
        .Set("DeleteAble", 0x100);
    b.Add().Set("IndunType", 2).Set("Name", "second");
    b.Add().Set("IndunType", 6).Set("Name", "six");
    b.Add().Set("IndunType", -1).Set("Name", "minus");
    b.Add().Set("IndunType", 5).Set("DeleteAble", 1);
    CIndunInfoMgr infos;
    ASSERT_TRUE(infos.Load(Write(b, "induninfo.bin")));
    ASSERT_NE(infos.GetIndunInfo(2), nullptr);
    EXPECT_STREQ(infos.GetIndunInfo(2)->Name, "first");
    EXPECT_EQ(infos.GetIndunInfo(2)->LimitType[0], 7);
    EXPECT_EQ(infos.GetIndunInfo(2)->LimitValue[0], 70);
    EXPECT_EQ(infos.GetIndunInfo(2)->LimitValue[7], 88);
    EXPECT_FALSE(infos.GetIndunInfo(2)->DeleteAble);  // only the low byte counts
    EXPECT_TRUE(infos.GetIndunInfo(5)->DeleteAble);
    EXPECT_EQ(infos.GetIndunInfo(6), nullptr);
    EXPECT_EQ(infos.GetIndunInfo(-1), nullptr);
    EXPECT_EQ(infos.GetIndunInfo(0), nullptr);

    // A second load starts from an empty map.
    EXPECT_FALSE(infos.Load(Game("none.bin")));
    EXPECT_EQ(infos.GetIndunInfo(2), nullptr);
}

// The key is type, reward type and stage, in that order. The EXP of 5000000000 does not fit in 32
// bits, so it also shows that the field is read at its full width.
TEST_F(IndunTables, RewardsAreFiledByTypeAndRewardTypeFirstStageWins) {
    kit::RecordFileBuilder b(IndunRewardTableLayout());
    b.Add().Set("IndunType", 1).Set("RewardType", 1).Set("Stage", 3).Set("EXP", int64_t(5000000000)).Set("Item15", 99)
        .Set("Rate15", 7);
    // Same key as the row before it. Crone must still read 0 afterwards, which shows that this
    // later row neither replaces the first nor merges into it.
    b.Add().Set("IndunType", 1).Set("RewardType", 1).Set("Stage", 3).Set("Crone", 2);
    // A bare 0 is also a null pointer constant and Set takes texts too, so the typed zero makes it
    // plainly a number.
    b.Add().Set("IndunType", 6).Set("RewardType", int64_t{0}).Set("Stage", 1);
    b.Add().Set("IndunType", int64_t{0}).Set("RewardType", 2).Set("Stage", 1);
    CIndunRewardMgr rewards;
    ASSERT_TRUE(rewards.Load(Write(b, "indunreward.bin")));
    const IndunRewardRow* row = rewards.Find(1, 1, 3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->EXP, 5000000000);
    EXPECT_EQ(row->Item[15], 99);
    EXPECT_EQ(row->Rate[15], 7);
    EXPECT_EQ(row->Crone, 0);
    EXPECT_EQ(rewards.Find(1, 0, 3), nullptr);
    EXPECT_EQ(rewards.Find(6, 0, 1), nullptr);
    EXPECT_EQ(rewards.Find(0, 2, 1), nullptr);
    EXPECT_EQ(rewards.Find(-1, 0, 1), nullptr);

    b.AppendRaw("partial");
    EXPECT_FALSE(rewards.Load(Write(b, "indunreward.bin")));
    EXPECT_EQ(rewards.Find(1, 1, 3), nullptr);
}

// Each row carries three entries that share its ItemRate, and each entry is filed by its own goods
// type. For type 3 and goods type 1 the list becomes items 100 and 102 at rate 40, then 200 at
// rate 60, so the maximum is 60. Goods types -1, 3, 7 and 9 are left out.
TEST_F(IndunTables, DiceEntriesGoToTheirGoodsListsWithTheirMaxima) {
    kit::RecordFileBuilder b(IndunDiceTableLayout());
    b.Add().Set("IndunType", 3).Set("ItemRate", 40).Set("ItemGoodsType0", 1).Set("ItemGoodsType1", 3)
        .Set("ItemGoodsType2", 1).Set("Item0", 100).Set("Item1", 101).Set("Item2", 102).Set("ItemInfo2", "gem");
    b.Add().Set("IndunType", 3).Set("ItemRate", 60).Set("ItemGoodsType0", 1).Set("ItemGoodsType1", -1)
        .Set("ItemGoodsType2", 7).Set("Item0", 200);
    b.Add().Set("IndunType", 4).Set("ItemRate", -5).Set("ItemGoodsType0", int64_t{0}).Set("ItemGoodsType1", 9)
        .Set("ItemGoodsType2", 9);
    b.Add().Set("IndunType", 4).Set("ItemRate", int64_t{0}).Set("ItemGoodsType0", 2).Set("ItemGoodsType1", 9)
        .Set("ItemGoodsType2", 9);
    CIndunDiceMgr dice;
    ASSERT_TRUE(dice.Load(Write(b, "indundice.bin")));
    // Entries 0 and 2 of the first row, in that order, then entry 0 of the second.
    const IndunDiceEntry* first = dice.Find(3, 1, 40);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->item, 100);
    // Stepping the pointer relies on a list being stored contiguously and in load order.
    EXPECT_EQ((first + 1)->item, 102);
    EXPECT_STREQ((first + 1)->info, "gem");
    EXPECT_EQ(dice.Find(3, 1, 60)->item, 200);
    EXPECT_EQ(dice.GetMaxItemRate(3, 1), 60);
    // A valid goods type without entries has the maximum 0, the same answer as for a type out of
    // range.
    EXPECT_EQ(dice.GetMaxItemRate(3, 2), 0);
    EXPECT_EQ(dice.GetMaxItemRate(4, 0), 0);  // all rates negative
    EXPECT_NE(dice.Find(4, 0, -5), nullptr);
    EXPECT_EQ(dice.Find(4, 2, 0), nullptr);  // rate 0 never answers
    EXPECT_EQ(dice.GetMaxItemRate(6, 0), 0);
    EXPECT_EQ(dice.GetMaxItemRate(0, 3), 0);
    EXPECT_EQ(dice.Find(3, 3, 40), nullptr);

    EXPECT_FALSE(dice.Load(Game("none.bin")));
    EXPECT_EQ(dice.GetMaxItemRate(3, 1), 0);
    EXPECT_EQ(dice.Find(3, 1, 40), nullptr);
}

// Lookups take type, party elemental and stage elemental, so (2, 3, 4) finds the row and (2, 4, 3)
// does not. Of two rows with the same key the first stays, hence SignType 11.
TEST_F(IndunTables, ElementRowsNeedElementalsOneToFive) {
    kit::RecordFileBuilder b(IndunElementTableLayout());
    b.Add().Set("IndunType", 2).Set("PartyElemental", 3).Set("StageElemental", 4).Set("SignType", 11);
    b.Add().Set("IndunType", 2).Set("PartyElemental", 3).Set("StageElemental", 4).Set("SignType", 12);
    b.Add().Set("IndunType", 2).Set("PartyElemental", int64_t{0}).Set("StageElemental", 4);
    b.Add().Set("IndunType", 2).Set("PartyElemental", 3).Set("StageElemental", 6);
    CIndunElementMgr elements;
    ASSERT_TRUE(elements.Load(Write(b, "indunelement.bin")));
    ASSERT_NE(elements.Get(2, 3, 4), nullptr);
    EXPECT_EQ(elements.Get(2, 3, 4)->SignType, 11);
    EXPECT_EQ(elements.Get(2, 0, 4), nullptr);
    EXPECT_EQ(elements.Get(2, 3, 6), nullptr);
    EXPECT_EQ(elements.Get(2, 4, 3), nullptr);
    EXPECT_EQ(elements.Get(6, 3, 4), nullptr);
}

// The stages are written as 3, 1, 2, so taking the number of the last row would give 2. The row of
// type 7 is dropped and must not raise any count.
TEST_F(IndunTables, StageCountIsTheLargestStageNumberOfTheType) {
    kit::RecordFileBuilder b(IndunStageTableLayout());
    for (int stage : {3, 1, 2}) b.Add().Set("IndunType", 1).Set("StageNumber", stage).Set("Monster_Hard", stage * 10);
    b.Add().Set("IndunType", 7).Set("StageNumber", 9);
    CIndunStageMgr stages;
    ASSERT_TRUE(stages.Load(Write(b, "indunStage.bin")));
    EXPECT_EQ(stages.GetStageCount(1), 3);
    EXPECT_EQ(stages.GetStageCount(7), 0);
    EXPECT_EQ(stages.GetStageCount(0), 0);
    ASSERT_NE(stages.Find(1, 2), nullptr);
    EXPECT_EQ(stages.Find(1, 2)->Monster_Hard, 20);
    EXPECT_EQ(stages.Find(1, 4), nullptr);
    EXPECT_EQ(stages.Find(7, 9), nullptr);

    EXPECT_FALSE(stages.Load(Game("none.bin")));
    EXPECT_EQ(stages.GetStageCount(1), 0);
}

TEST(IndunManagers, EachPublishesItselfWhileItLives) {
    {
        CIndunMapMgr maps;
        CIndunInfoMgr infos;
        EXPECT_EQ(CIndunMapMgr::GetInstance(), &maps);
        EXPECT_EQ(CIndunInfoMgr::GetInstance(), &infos);
    }
    EXPECT_FALSE(CIndunMapMgr::HasInstance());
    // The pointer is not kept, because the manager publishes itself on construction and
    // DestroyIndunInfoMgr finds it there.
    new CIndunInfoMgr();
    DestroyIndunInfoMgr();
    EXPECT_FALSE(CIndunInfoMgr::HasInstance());
}

}  // namespace

namespace {

TEST(WorldTableLayouts, RecordSizesAndLookupByFileName) {
    const std::pair<const TableLayout*, uint32_t> sizes[] = {
        {&IndunMapTableLayout(), 168},          {&IndunInfoTableLayout(), 200},
        {&IndunElementTableLayout(), 32},       {&IndunRewardTableLayout(), 168},
        {&IndunStageTableLayout(), 40},         {&IndunDiceTableLayout(), 184},
        {&PvPArenaOptionTableLayout(), 32},     {&PvPArenaRewardTableLayout(), 36},
        {&PvPArenaZoneTableLayout(), 32},       {&PvPArenaSkillTableLayout(), 96},
        {&PvPArenaSchedulePowerTableLayout(), 88}, {&PvPArenaMonsterInfoTableLayout(), 24}};
    // The lookup gets a full path, so it must ignore the folder, and it has to return the very
    // same layout object, not an equal copy.
    for (const auto& [layout, size] : sizes) {
        EXPECT_EQ(layout->recordSize, size) << layout->fileName;
        EXPECT_EQ(FindTableLayout("C:\\game\\data\\" + layout->fileName), layout);
    }
    // The layout's own name is all lower case, so this spelling also shows that the lookup ignores
    // case.
    EXPECT_EQ(FindTableLayout("indunStage.bin"), &IndunStageTableLayout());
    // Column 17 is the lose-top reward, stored after the win-top one.
    EXPECT_EQ(PvPArenaSchedulePowerTableLayout().fields[17].name, "RewardLoseTopID");
    EXPECT_EQ(PvPArenaSchedulePowerTableLayout().fields[17].offset, 72u);
    // Fields are listed in cell order. LimitValue1 at offset 140 is field 5, directly after
    // LimitType1 at 108, although the other seven limit types lie between them in the record.
    EXPECT_EQ(IndunInfoTableLayout().fields[5].name, "LimitValue1");
    EXPECT_EQ(IndunInfoTableLayout().fields[5].offset, 140u);
}

}  // namespace
