/*
 * Loads crafting tables from small files written under a temporary root: item compositions,
 * advanced and ordinary item sets, and combination, upgrade and option recipes. Composition data
 * lives in a shared object and is filled by an explicit load, while the other tables take the
 * folder in their constructor, so their files must be written before the table is built. The
 * checks centre on how records are found again, by id, made item, category, kind or grade, and on
 * what happens to repeats.
 */
#include "support/ItemKit.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/ItemComposeTables.h"

#include <gtest/gtest.h>

namespace {

class ItemComposeTest : public ::testing::Test {
protected:
    std::string Folder() const { return root.Path() + "\\data"; }
    bool LoadCom() {
        return CItemComData::GetInstance().Load(root.Path(), "\\data\\ItemCom.bin", "\\data\\ItemComGradeUp.bin",
                                                "\\data\\ItemComPlusRate.bin");
    }
    // The composition data outlives the fixture, so it is emptied here; otherwise materials from
    // one test could still be found in the next.
    void TearDown() override { CItemComData::GetInstance().Clear(); }
    kit::TempDataRoot root;
};

TEST_F(ItemComposeTest, CompositionLookups) {
    kit::RecordFileBuilder(ItemComTableLayout())
        .Add().Set("Id", 1).Set("Material1", 100).Set("Material2", 200).Set("AddItem", 5).Set("PlusRate", int64_t(0))
        .Add().Set("Id", 2).Set("Material1", 100).Set("Material2", 200).Set("PlusRate", 1)
        .Add().Set("Disable", 1).Set("Id", 3).Set("Material1", 900).Set("Material2", 901).Set("AddItem", 902)
        .Add().Set("Id", 4).Set("Material1", 300).Set("Material2", 300).Set("AddItem", 7).Set("PlusRate", 1)
        .WriteTo(root, "data/ItemCom.bin");
    kit::RecordFileBuilder(ItemComGradeUpTableLayout()).Add().Set("BasicItem", 100).Set("GradeUpItem", 101).WriteTo(root, "data/ItemComGradeUp.bin");
    kit::RecordFileBuilder(ItemComPlusRateTableLayout())
        .Add().Set("TotalSellPrice", int64_t(0)).Set("ChoiceRate", 1)
        .Add().Set("TotalSellPrice", 5000).Set("ChoiceRate", 3)
        .Add().Set("TotalSellPrice", 1000).Set("ChoiceRate", 2).Set("GradeUpRate", 20)
        .WriteTo(root, "data/ItemComPlusRate.bin");
    ASSERT_TRUE(LoadCom());
    CItemComData& data = CItemComData::GetInstance();
    bool plus = false;
    EXPECT_TRUE(data.FindCombination(200, 100, &plus));
    EXPECT_TRUE(plus);  // the later record without an added item
    EXPECT_FALSE(data.FindCombination(100, 300, &plus));
    // Record 4 has PlusRate 1, yet the flag comes back false: the pair is confirmed, but a record
    // that needs an added item does not supply the flag.
    EXPECT_TRUE(data.FindCombination(300, 300, &plus));  // only a record with an added item
    EXPECT_FALSE(plus);
    EXPECT_EQ(data.FindCombinationWithAddItem(200, 100, 5, &plus), 1);
    EXPECT_FALSE(plus);
    EXPECT_EQ(data.FindCombinationWithAddItem(100, 200, 6, &plus), -1);
    EXPECT_TRUE(data.MatchesAddItem(300, 7));
    EXPECT_FALSE(data.MatchesAddItem(100, 7));
    EXPECT_TRUE(data.IsMaterial(200));
    EXPECT_FALSE(data.IsMaterial(900));  // disabled
    EXPECT_TRUE(data.IsAddItem(0));
    EXPECT_FALSE(data.IsAddItem(902));
    EXPECT_EQ(data.GetGradeUpItem(100), 101);
    ItemComPlusRate rate;
    // The row with the highest TotalSellPrice not above the price is taken, whatever the file
    // order: 4999 gets the 1000 row and 5000 gets its own.
    data.GetPlusRate(4999, &rate);
    EXPECT_EQ(rate.totalSellPrice, 1000);
    EXPECT_EQ(rate.gradeUpRate, 20);
    data.GetPlusRate(5000, &rate);
    EXPECT_EQ(rate.choiceRate, 3);
    // No row lies at or below -1, so the output is zeroed. The row for price 0 holds ChoiceRate 1,
    // so the 0 shows that it was not used and that nothing is left of the earlier answer.
    data.GetPlusRate(-1, &rate);
    EXPECT_EQ(rate.totalSellPrice, 0);
    EXPECT_EQ(rate.choiceRate, 0);
}

TEST_F(ItemComposeTest, ARepeatedIdStopsTheLoad) {
    kit::RecordFileBuilder(ItemComTableLayout())
        .Add().Set("Id", 1).Set("Material1", 10).Set("Material2", 11)
        .Add().Set("Id", 1).Set("Material1", 20).Set("Material2", 21)
        .WriteTo(root, "data/ItemCom.bin");
    kit::RecordFileBuilder(ItemComGradeUpTableLayout()).Add().Set("BasicItem", 10).Set("GradeUpItem", 12).WriteTo(root, "data/ItemComGradeUp.bin");
    kit::RecordFileBuilder(ItemComPlusRateTableLayout()).Add().WriteTo(root, "data/ItemComPlusRate.bin");
    // All three files exist, so a missing file can't explain the failure. The first record stays
    // usable after it, so a false result doesn't mean that the data is empty.
    EXPECT_FALSE(LoadCom());
    CItemComData& data = CItemComData::GetInstance();
    EXPECT_TRUE(data.IsMaterial(10));
    EXPECT_FALSE(data.IsMaterial(20));
    EXPECT_EQ(data.GetGradeUpItem(10), 0);  // not read
    EXPECT_EQ(CItemComData::ItemComFileName(11), std::string("\\data\\ItemCom_h.bin"));
    EXPECT_EQ(CItemComData::ItemComFileName(0), std::string("\\data\\ItemCom.bin"));
}

TEST_F(ItemComposeTest, SetAdvanceBonusesByStep) {
    kit::RecordFileBuilder(ItemSetAdvanceTableLayout())
        .Add().Set("Id", 9).Set("Description", 4).Set("Name", "Nine").Set("ITEMSETTYPE0_0", 3).Set("ITEMSETVALUE0_0", 50)
        .Set("ITEMSETTYPE9_4", 86).Set("ITEMSETVALUE9_4", 7).Set("ACC4", 44)
        .Add().Set("Id", 2).Set("Description", 4)
        .Add().Set("Disable", 1).Set("Id", 3).Set("Description", 4)
        .WriteTo(root, "data/ItemSetAdvance.bin");
    CSetItemAdvanceScriptManager sets(Folder());
    const CSetItemAdvanceEntry* nine = sets.FindSet(9);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->name, "Nine");
    EXPECT_EQ(nine->acc[3], 44);
    EXPECT_EQ(nine->attributeNames[0], "IAT_PRICE");
    EXPECT_EQ(nine->attributeValues[0], 50);
    // Slots are numbered group * 5 + item, so ITEMSETTYPE9_4 lands at 9 * 5 + 4 = 49. The bonus
    // value is kept even where the type has no name.
    EXPECT_EQ(nine->attributeNames[49], "");
    EXPECT_EQ(nine->attributeValues[49], 7);
    // A bonus of attribute 86 is stored without a name, so it reads back as no attribute.
    EXPECT_EQ(CSetItemAdvanceScriptManager::AttributeTypeFromName(nine->attributeNames[49].c_str()), -1);
    EXPECT_EQ(CSetItemAdvanceScriptManager::AttributeTypeFromName(nine->attributeNames[0].c_str()), 3);
    EXPECT_EQ(sets.FindSet(3), nullptr);
    ASSERT_NE(sets.GetSetsOfCategory(4), nullptr);
    // Ids 9 and 2 were written in that order, but the category list is sorted by id. Disabled set
    // 3 is left out.
    ASSERT_EQ(sets.GetSetsOfCategory(4)->size(), 2u);
    EXPECT_EQ((*sets.GetSetsOfCategory(4))[0]->id, 2);
    EXPECT_EQ(sets.GetSetsOfCategory(5), nullptr);
}

TEST_F(ItemComposeTest, CombinationAndUpgradeRecipesByKind) {
    kit::ItemScriptDouble scripts;
    // A recipe record holds no kind; the tables get it by looking up the item it makes, so these
    // scripts are registered before the tables are built.
    scripts.Add(50, 18, 4);
    scripts.Add(51, 13, 4);
    scripts.Add(52, 233, 11);
    scripts.Add(53, 24, 21);  // not an upgrade kind
    kit::RecordFileBuilder(ItemCombinationTableLayout())
        .Add().Set("MakeItem", 60).Set("Set", 5).Set("Cost", 6000000000LL)
        .Add().Set("MakeItem", 50).Set("SuccessRate", 30)
        .Add().Set("MakeItem", 50).Set("SuccessRate", 31)
        .Add().Set("MakeItem", 51)
        .Add().Set("Disable", 1).Set("MakeItem", 70)
        .WriteTo(root, "data/ItemCombination.bin");
    CItemCombinationTable combinations(Folder(), scripts.Lookup());
    ASSERT_NE(combinations.GetBySet(5), nullptr);
    // 6000000000 is beyond the 32-bit range, so the cost has to stay 64 bits wide from file to
    // result.
    EXPECT_EQ((*combinations.GetBySet(5))[0]->cost, 6000000000LL);
    EXPECT_EQ(combinations.FindByMakeItem(60)->set, 5);
    ASSERT_NE(combinations.GetByKind(18, 4), nullptr);
    EXPECT_EQ(combinations.GetByKind(18, 4)->size(), 2u);
    // Both records for item 50 are in the kind list, while the lookup by made item returns the
    // first, with rate 30.
    EXPECT_EQ(combinations.FindByMakeItem(50)->successRate, 30);
    EXPECT_EQ(combinations.GetByKind(13, 4), nullptr);
    EXPECT_EQ(combinations.GetByKind(18, 5), nullptr);
    EXPECT_EQ(combinations.FindByMakeItem(70), nullptr);

    kit::RecordFileBuilder(IUpgradeTableLayout())
        .Add().Set("MakeItem", 52).Set("Material", 1).Set("MaterialItemType", 2).Set("Success Rate", 40)
        .Add().Set("MakeItem", 53)
        .WriteTo(root, "data/IUpgrade.bin");
    CItemUpgradeTable upgrades(Folder(), scripts.Lookup());
    ASSERT_NE(upgrades.GetByKind(233, 11), nullptr);
    EXPECT_EQ((*upgrades.GetByKind(233, 11))[0]->material2, 2);
    EXPECT_EQ((*upgrades.GetByKind(233, 11))[0]->successRate, 40);
    EXPECT_EQ(upgrades.GetByKind(24, 21), nullptr);
    EXPECT_EQ(upgrades.GetByKind(233, 3), nullptr);

    kit::RecordFileBuilder(ItemOptionCombinationTableLayout())
        .Add().Set("MakeItem", 80).Set("Grade", 2).Set("Cost", 1)
        .Add().Set("MakeItem", 80).Set("Grade", 3).Set("Cost", 2)
        .WriteTo(root, "data/ItemOptionCombination.bin");
    CItemOptionCombinationTable options(Folder());
    EXPECT_EQ(options.FindByMakeItem(80)->cost, 1);
    // The second record for item 80 is hidden from FindByMakeItem but still reachable through its
    // grade.
    ASSERT_NE(options.GetByGrade(3), nullptr);
    EXPECT_EQ((*options.GetByGrade(3))[0]->cost, 2);
    EXPECT_EQ(options.GetByGrade(4), nullptr);
}

TEST_F(ItemComposeTest, ItemSetsByCategoryAndRecipe) {
    kit::RecordFileBuilder(ItemSetTableLayout())
        .Add().Set("Id", 7).Set("Description", 3).Set("Name", "first")
        .Add().Set("Id", 4).Set("Description", 3)
        .Add().Set("Id", 7).Set("Description", 3).Set("Name", "second")
        .Add().Set("Id", 8).Set("Description", 11).Set("TrinityArmorRecipe", 2).Set("Boots", 99)
        .Add().Set("Id", 9).Set("Description", 5)
        .Add().Set("Disable", 1).Set("Id", 10).Set("Description", 3)
        .WriteTo(root, "data/ItemSet.bin");
    CSetItemScriptManager sets(Folder());
    // For a repeated id the last record answers FindSet, while the category list keeps both,
    // sorted by id and in file order among equals: 4, then 7 "first", then 7 "second".
    EXPECT_EQ(sets.FindSet(7)->name, "second");
    const ItemSetList* three = sets.GetSetsOfCategory(3);
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->size(), 3u);
    EXPECT_EQ((*three)[0]->id, 4);
    EXPECT_EQ((*three)[1]->name, "first");
    EXPECT_EQ((*three)[2]->name, "second");
    EXPECT_EQ(sets.GetSetsOfCategoryByRecipe(3, false)->size(), 3u);
    // A category that exists but has no set with the wanted recipe state gives an empty list, not
    // null.
    EXPECT_TRUE(sets.GetSetsOfCategoryByRecipe(3, true)->empty());
    ASSERT_EQ(sets.GetSetsOfCategoryByRecipe(11, true)->size(), 1u);
    EXPECT_EQ((*sets.GetSetsOfCategory(11))[0]->boots, 99);
    // Set 9 can be found by id, but its category 5 has no list, so callers of the category lookup
    // must handle null.
    EXPECT_NE(sets.FindSet(9), nullptr);
    EXPECT_EQ(sets.GetSetsOfCategory(5), nullptr);
    EXPECT_EQ(sets.FindSet(10), nullptr);
}

}  // namespace
