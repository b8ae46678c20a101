/*
 * Checks the lookup rules of honour drops, spirit weapon growth and evolution, transcendence
 * recipes and status exchange. Files go into a temporary data folder before the table's Load,
 * which reports failure if its file is absent. Except for honour drops, a find returns a record or
 * null, and the tests read its columns by name through the matching layout.
 */
#include "support/TableKit.h"
#include "tables/DataTableSchemas.h"
#include "tables/ItemDataTables.h"

#include <gtest/gtest.h>

namespace {

class ItemDataTablesTest : public ::testing::Test {
protected:
    std::string Folder() const { return root.Path() + "\\data"; }
    void Write(const kit::RecordFileBuilder& table, const std::string& file) { table.WriteTo(root, "data/" + file); }
    kit::TempDataRoot root;
};

TEST_F(ItemDataTablesTest, HonourDropsListFifteenTypesPerEntry) {
    kit::RecordFileBuilder drops(MonsterWorldHonorDropTableLayout());
    // DropType14 is the last of the fifteen type columns, counted from 0, so finding 700 shows
    // that the search reaches the end of the range.
    drops.Add().Set("ID", 1).Set("DropType14", 700).Set("DropRate0", 800);
    // A bare 0 is also a null pointer constant, and Set takes text as well as numbers, so the cast
    // settles which is meant.
    drops.Add().Set("ID", int64_t(0)).Set("DropType0", 900);  // unused entry
    drops.Add().Set("ID", 1).Set("DropType0", 901);  // the first entry of an id stays
    Write(drops, "MonsterWorldHonorDrop.bin");
    CMonsterWorldHonorDropMgr honour;
    ASSERT_EQ(honour.Load(Folder().c_str()), 1);
    EXPECT_EQ(honour.IsHonorDropType(700), 1);
    EXPECT_EQ(honour.IsHonorDropType(800), 0);  // a rate, not a type
    EXPECT_EQ(honour.IsHonorDropType(900), 0);
    EXPECT_EQ(honour.IsHonorDropType(901), 0);
    EXPECT_FALSE(honour.Add(nullptr));
    EXPECT_EQ(CMonsterWorldHonorDropMgr().Load((root.Path() + "\\missing").c_str()), 0);
}

TEST_F(ItemDataTablesTest, SpiritWeaponTablesKeepTheFirstEnabledRecordOfAKey) {
    const TableLayout& growthLayout = ItemSpiritWeaponGrowthTableLayout();
    kit::RecordFileBuilder growth(growthLayout);
    // The disabled record comes first but doesn't claim the key 5, 2. The first enabled one does,
    // so the rate is 60 and neither 1 nor 70.
    growth.Add().Set("Disable", 1).Set("ItemDescription", 5).Set("Level_Gap", 2).Set("SuccessRate", 1);
    growth.Add().Set("ItemDescription", 5).Set("Level_Gap", 2).Set("SuccessRate", 60);
    growth.Add().Set("ItemDescription", 5).Set("Level_Gap", 2).Set("SuccessRate", 70);
    Write(growth, "ItemSpiritWeaponGrowth.bin");
    kit::RecordFileBuilder evolution(ItemWeaponEvolutionTableLayout());
    // 0xFFFFFFF0 has the top bit set and would be negative as a signed 32-bit number; the lookup
    // below passes it unsigned and must still match.
    evolution.Add().Set("Spirit_Weapon", 10).Set("Meterial_Weapon", int64_t(0xFFFFFFF0u)).Set("SuccessRate", 33);
    evolution.Add().Set("Disable", 1).Set("Spirit_Weapon", 11).Set("Meterial_Weapon", 1);
    Write(evolution, "ItemWeaponEvolution.bin");

    CSpiritWeaponGrowthTable growthTable;
    ASSERT_TRUE(growthTable.Load(Folder()));
    EXPECT_EQ(RecordField(growthLayout, growthTable.Find(5, 2), "SuccessRate"), 60);
    EXPECT_EQ(growthTable.Find(5, 3), nullptr);
    CWeaponEvolutionTable evolutionTable;
    ASSERT_TRUE(evolutionTable.Load(Folder()));
    EXPECT_TRUE(evolutionTable.Has(10));
    EXPECT_FALSE(evolutionTable.Has(11));
    EXPECT_EQ(RecordField(ItemWeaponEvolutionTableLayout(), evolutionTable.Find(10, 0xFFFFFFF0u), "SuccessRate"), 33);
    EXPECT_EQ(evolutionTable.Find(10, 1), nullptr);
    EXPECT_FALSE(CWeaponTransitionTable().Load(Folder()));  // no file
}

TEST_F(ItemDataTablesTest, TranscendenceRecipesAndStatusExchangeGroups) {
    const TableLayout& recipeLayout = TranscendenceRacipeTableLayout();
    kit::RecordFileBuilder recipes(recipeLayout);
    recipes.Add().Set("ID", 3).Set("MaterialItem", 50).Set("MakeItem1", 3);
    recipes.Add().Set("ID", 1).Set("Disable", 1).Set("MaterialItem", 50);
    recipes.Add().Set("ID", 2).Set("MaterialItem", 50).Set("MakeItem1", 2);
    Write(recipes, "transcendenceracipe.bin");
    kit::RecordFileBuilder exchange(StatExchangeTableLayout());
    exchange.Add().Set("Status", 4).Set("DiceGroup", "Group2").Set("DiceRate", 9);
    exchange.Add().Set("Status", 4).Set("DiceGroup", "group1");
    Write(exchange, "statexchange.bin");

    CTranscendenceRecipeTable transcendence;
    ASSERT_TRUE(transcendence.Load(Folder()));
    // MakeItem1 repeats the ID to show which record answered. Of the enabled recipes for material
    // 50 the lowest ID wins, so 2 is found although 3 stands first in the file.
    EXPECT_EQ(RecordField(recipeLayout, transcendence.FindByMaterial(50), "MakeItem1"), 2);
    EXPECT_EQ(transcendence.FindByMaterial(51), nullptr);
    CStatusExchangeTable status;
    ASSERT_TRUE(status.Load(Folder()));
    EXPECT_EQ(status.GetRecordCount(), 2u);
    EXPECT_EQ(RecordField(StatExchangeTableLayout(), status.Find("Group2", 4), "DiceRate"), 9);
    // The record with "group1" is loaded and counted, yet neither that spelling nor "Group1" finds
    // it, so the record count can exceed what Find reaches.
    EXPECT_EQ(status.Find("group1", 4), nullptr);
    EXPECT_EQ(status.Find("Group1", 4), nullptr);
    EXPECT_EQ(status.Find(nullptr, 4), nullptr);
}

}  // namespace
