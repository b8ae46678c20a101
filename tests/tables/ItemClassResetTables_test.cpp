/*
 * Exercises tables for class restrictions, damage values per class, enchant steps, item reset and
 * fishing. Apart from the class restrictions, which come from a shared instance, the tables are
 * loaded from small binary files written below a temporary root. Rules for repeated keys differ:
 * class damage keeps the last record, enchant items, baits and special rewards keep the first, and
 * fishing rewards of a grade add up.
 */
#include "item/ItemScriptManager.h"
#include "item/NuvorItemBase.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/ItemClassTables.h"
#include "tables/ItemFishingTable.h"
#include "tables/ItemResetTables.h"
#include "tables/TradeTableSchemas.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemUsableClassTable, ClassesOfAKind) {
    const CItemUsableClassTable& table = CItemUsableClassTable::Instance();
    EXPECT_EQ(CItemUsableClassTable::ClassWordOf(0x30181), 0x170180u);
    EXPECT_EQ(CItemUsableClassTable::ClassWordOf(0x34002), 0x174040u);
    EXPECT_TRUE(table.IsUsableBy(3, 0x30181));
    EXPECT_FALSE(table.IsUsableBy(11, 0x30181));
    EXPECT_TRUE(table.IsUsableBy(235, 0x34002));
    EXPECT_FALSE(table.IsUsableBy(234, 0x34002));
    EXPECT_TRUE(table.IsUsableBy(53, 0x34001));  // 0x4020
    // HasKind answers 1 or -1, and both count as true in a condition, so callers have to compare
    // the value.
    EXPECT_EQ(table.HasKind(19), -1);
    EXPECT_EQ(table.HasKind(18), 1);
    EXPECT_FALSE(table.IsUsableBy(19, 0x30181));
    EXPECT_TRUE(table.IsUsableByEveryClass(253));
    EXPECT_FALSE(table.IsUsableByEveryClass(53));
    EXPECT_FALSE(table.IsUsableByEveryClass(19));
    EXPECT_EQ(table.ClassesOf(5)->size(), 2u);
}

// The later record replaces the earlier one whole, not field by field: PhysicsDefenceRate reads 0
// although the first record gave 11. A class without a record, such as 4, also reads 0.
TEST(PlayerClassDamageTable, LaterRecordOfAClassReplaces) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder(PlayerClassDamageTableLayout())
        .Add().Set("PlayerClass", 5).Set("Shield", 10).Set("PhysicsDefenceRate", 11)
        .Add().Set("PlayerClass", 5).Set("Shield", 20).Set("MagicDefenceRate", 22).Set("TwoHandKatar", 6)
        .WriteTo(root, "data/PlayerClassDamage.bin");
    CPlayerClassDamageTable table(root.Path() + "\\data");
    EXPECT_EQ(table.GetShieldValue(5), 20);
    EXPECT_EQ(table.GetPhysicsDefenceRate(5), 0);
    EXPECT_EQ(table.GetMagicDefenceRate(5), 22);
    EXPECT_EQ(table.GetWeaponValue(5, 6), 6);
    EXPECT_EQ(table.GetShieldValue(4), 0);
}

TEST(ItemEnchantTable, StepsReadTheirPairs) {
    kit::TempDataRoot root;
    // Hand-typed: Disable 0, ID 1, ItemId 77, rank pair 0 at 12/16, intelligence pair 3 at 172/176.
    kit::LeBytes record(180);
    record.At(0).I32(0).I32(1).I32(77).I32(55).I32(1000);
    // Nine rank pairs of eight bytes run from 12 to 83, so the strength pairs begin at 84.
    record.At(84).I32(61).I32(62);  // strength step 1
    // Step 4 is pair 3, and the intelligence pairs start at 148: 148 + 3 * 8 = 172, the last eight
    // bytes of the 180-byte record.
    record.At(172).I32(90).I32(9000);
    kit::LeBytes disabled(180);
    disabled.At(0).I32(1).I32(2).I32(78);
    // A later record of item 77 (strength step 1 money at 88): the first one read stays.
    kit::LeBytes later(180);
    later.At(0).I32(0).I32(3).I32(77).I32(11).I32(1);
    later.At(84).I32(12).I32(13);
    root.WriteFile("data/ItemEnchant.bin", record.Str() + disabled.Str() + later.Str());
    CItemEnchantTable table;
    EXPECT_EQ(table.Load(nullptr), 0);
    ASSERT_EQ(table.Load((root.Path() + "\\data\\ItemEnchant.bin").c_str()), 1);
    ASSERT_NE(table.GetRankStep(77, 1), nullptr);
    EXPECT_EQ(table.GetRankStep(77, 1)->successRate, 55);
    EXPECT_EQ(table.GetRankStep(77, 1)->money, 1000);
    EXPECT_EQ(table.GetStrengthStep(77, 1)->successRate, 61);
    EXPECT_EQ(table.GetStrengthStep(77, 1)->money, 62);
    EXPECT_EQ(table.GetIntelligenceStep(77, 4)->successRate, 90);
    EXPECT_EQ(table.GetIntelligenceStep(77, 4)->money, 9000);
    // Steps count from 1 and pairs from 0, so step 0 has no pair, and step 10 lies past the nine
    // rank pairs.
    for (int n : {0, 10}) EXPECT_EQ(table.GetRankStep(77, n), nullptr) << n;
    EXPECT_EQ(table.GetDexterityStep(77, 5), nullptr);
    EXPECT_EQ(table.Find(78), nullptr);  // disabled
    EXPECT_EQ(table.GetRankStep(78, 1), nullptr);
    // A missing file still returns 1, unlike a null path, so the result doesn't tell whether
    // records were read.
    CItemEnchantTable missing;
    EXPECT_EQ(missing.Load((root.Path() + "\\none.bin").c_str()), 1);
}

TEST(ItemInitTable, ResetValueOfAnItem) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder(InitItemTableLayout())
        .Add().Set("Item ID", 500).Set("Probability", 1000)
        .Add().Set("Disable", 1).Set("Item ID", 501).Set("Probability", 7)
        .WriteTo(root, "data/InitItem.bin");
    kit::RecordFileBuilder(InitLimitStatusTableLayout()).Add().Set("Value", 3).Set("Status1", 40).WriteTo(root, "data/InitLimitStatus.bin");
    kit::RecordFileBuilder(InitOptionTableLayout())
        .Add().Set("Option", 4).Set("Prob2", 25).Set("Prob159", 9)
        .WriteTo(root, "data/InitOption.bin");
    CItemInitTable partial;
    // Three of the four files are present here, and one missing file is enough to make the load
    // return 0.
    EXPECT_EQ(partial.Load((root.Path() + "\\data").c_str()), 0);  // no InitCreate.bin yet
    kit::RecordFileBuilder(InitCreateTableLayout())
        .Add().Set("Status Probability", 5).Set("Status Init Item Type ", 600).Set("Skill Init Item Type", 601)
        .WriteTo(root, "data/InitCreate.bin");
    CItemInitTable table;
    EXPECT_EQ(table.Load(nullptr), 0);
    ASSERT_EQ(table.Load((root.Path() + "\\data").c_str()), 1);
    EXPECT_EQ(table.StatusCreate(), (std::vector<std::pair<int32_t, int32_t>>{{5, 600}}));
    EXPECT_EQ(table.SkillCreate()[0].second, 601);
    EXPECT_EQ(table.GetOptionValue(4, 2), 25);
    EXPECT_EQ(table.GetOptionValue(4, 159), 9);
    // Option values run from 1 to 159, matching the Prob columns; a value outside that range gives
    // 0.
    for (int value : {0, -1, 160, 161}) EXPECT_EQ(table.GetOptionValue(4, value), 0) << value;

    kit::ItemScriptDouble scripts;
    NuvorItemBase item(NuvorID2(500, 1), &scripts.Add(500, 1));
    item.SetOption(4, 2);
    item.SetAttribute(7, 3);
    // The item's record gives 1000, option 4 at value 2 adds 25 from Prob2, and attribute value 3
    // selects the limit row whose 40 is subtracted, which leaves 985.
    EXPECT_EQ(table.GetResetValue(&item), 1000 + 25 - 40);
    // Item 501 has the same option, but its record is disabled, so the result is 0 and not 25.
    NuvorItemBase other(NuvorID2(501, 1), &scripts.Add(501, 1));
    other.SetOption(4, 2);
    EXPECT_EQ(table.GetResetValue(&other), 0);
    EXPECT_EQ(table.GetResetValue(nullptr), 0);
}

TEST(ItemFishingTable, BaitsRewardsAndSpecialRewards) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder(ItemFishingBaitTableLayout())
        .Add().Set("Name", 900).Set("Speed", 3).Set("LargeFish", 12)
        .Add().Set("Name", 900).Set("Speed", 4)
        .Add().Set("Disable", 1).Set("Name", 901)
        .WriteTo(root, "data/ItemFishingBait.bin");
    // A reward of 0 or -1 is not added to the list, but its record still creates the grade. Grade
    // 3 is therefore found with an empty list, while a grade that was not loaded gives null.
    kit::RecordFileBuilder(ItemFishingRewardTableLayout())
        .Add().Set("Grade", 2).Set("RewardItem", 100)
        .Add().Set("Grade", 2).Set("RewardItem", int64_t(0))
        .Add().Set("Grade", 2).Set("RewardItem", 200)
        .Add().Set("Grade", 3).Set("RewardItem", -1)
        .WriteTo(root, "data/ItemFishingReward.bin");
    kit::RecordFileBuilder(ItemFishingSpecialRewardTableLayout())
        .Add().Set("Grade", 1).Set("Reward3", 70).Set("Probability3", 5)
        .Add().Set("Grade", 1).Set("Reward3", 71)
        .WriteTo(root, "data/ItemFishingSpecialReward.bin");
    kit::WriteRequiredItemData(root);
    CItemScriptManager scripts(root.Path() + "\\data", 0);
    const std::string folder = root.Path() + "\\data";

    CItemFishingTable all;
    EXPECT_EQ(all.Load(folder.c_str(), nullptr, 3), 0);
    ASSERT_EQ(all.Load(folder.c_str(), &scripts, 3), 1);
    ASSERT_NE(all.GetBait(900), nullptr);
    EXPECT_EQ(all.GetBait(900)->speed, 3);
    EXPECT_EQ(all.GetBait(900)->fishValues.at(79), 12);
    EXPECT_EQ(all.GetBait(901), nullptr);
    EXPECT_EQ(all.GetRewards(2)->rewards, (std::vector<int32_t>{100, 200}));
    ASSERT_NE(all.GetRewards(3), nullptr);
    EXPECT_TRUE(all.GetRewards(3)->rewards.empty());
    // Columns count from 1 and the arrays from 0, so Reward3 is reward[2].
    EXPECT_EQ(all.GetSpecialReward(1)->reward[2], 70);
    EXPECT_EQ(all.GetSpecialReward(1)->probability[2], 5);

    // The last argument picks what is loaded: 3 reads all three files, 2 reads special rewards
    // without baits.
    CItemFishingTable special;
    ASSERT_EQ(special.Load(folder.c_str(), &scripts, 2), 1);
    EXPECT_EQ(special.GetBait(900), nullptr);
    EXPECT_NE(special.GetSpecialReward(1), nullptr);
    // With 7 no rewards are loaded and the result is still 1. Since 7 contains the bits of 3, the
    // argument is not a bit mask.
    CItemFishingTable none;
    EXPECT_EQ(none.Load(folder.c_str(), &scripts, 7), 1);
    EXPECT_EQ(none.GetRewards(2), nullptr);
}

}  // namespace
