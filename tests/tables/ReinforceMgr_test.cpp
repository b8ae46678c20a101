/*
 * Checks two tables of reinforcement values, one keyed by attribute type and one by item type, by
 * writing record files and loading them. Both count levels from 1, while the columns are numbered
 * from 0. A load that fails leaves the manager empty instead of keeping the earlier rows.
 */
#include "support/TableKit.h"
#include "tables/ReinforceMgr.h"
#include "tables/RuleTableSchemas.h"

#include <gtest/gtest.h>

namespace {

// Level n reads the column ReinforceValue(n - 1): level 1 gives the 11 in column 0 and level 30
// the 99 in column 29. Levels outside 1 to 30 give 0, the same answer as an unknown type.
TEST(ProductReinforce, ValuesByAttributeAndLevel) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder b(ProductReinforceTableLayout());
    b.Add().Set("AttributeType", 7).Set("ReinforceValue0", 11).Set("ReinforceValue29", 99);
    b.Add().Set("AttributeType", 7).Set("ReinforceValue0", 12);  // a repeated type: the first stays
    b.Add().Set("AttributeType", 8).Set("ReinforceValue0", 5).Set("Disable", 1);
    b.WriteTo(root, "data/ProductReinforce.bin");

    ProductReinforceMgr mgr;
    EXPECT_EQ(ProductReinforceMgr::GetInstance(), &mgr);
    ASSERT_TRUE(mgr.Load((root.Path() + "\\data\\ProductReinforce.bin").c_str()));
    // Three records are written but one is counted: the repeated type 7 and the disabled type 8
    // are left out.
    EXPECT_EQ(mgr.GetCount(), 1);
    EXPECT_EQ(mgr.GetReinforceValue(7, 1), 11);
    EXPECT_EQ(mgr.GetReinforceValue(7, 30), 99);
    for (int level : {0, 31, -1}) EXPECT_EQ(mgr.GetReinforceValue(7, level), 0) << level;
    EXPECT_EQ(mgr.GetReinforceValue(8, 1), 0);  // disabled
    EXPECT_EQ(mgr.GetReinforceValue(9, 1), 0);
}

TEST(ItemReinforce, RowsByItemTypeWithTheWholeDisableWord) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder b(ItemReinforceTableLayout());
    b.Add().Set("Id", 1).Set("ItemType", 5000).Set("ProductGrade", 3).Set("ResourceType", 77).Set("ResourceValue", 2);
    // Set without a new Add continues the record added last, so these attribute fields belong to
    // Id 1.
    b.Set("Reinforce Attribute Type", 14).Set("AttributeValue0", 10).Set("AttributeValue29", 300);
    b.Add().Set("Id", 2).Set("ItemType", 5000).Set("ProductGrade", 9);
    // 256 has a zero low byte. A check of just that byte would take the row as enabled; the whole
    // word must be tested, and then item type 6000 is not found.
    b.Add().Set("Id", 3).Set("ItemType", 6000).Set("Disable", 256);
    b.WriteTo(root, "data/ItemReinforce.bin");

    CItemReinforceMgr mgr;
    // The file was written as ItemReinforce.bin, so this load also depends on the path being
    // matched without regard to case and on backslashes being accepted.
    ASSERT_TRUE(mgr.Load((root.Path() + "\\data\\itemreinforce.bin").c_str()));
    const ItemReinforceRecord* row = mgr.Find(5000);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, 1);
    EXPECT_EQ(row->productGrade, 3);
    EXPECT_EQ(row->resourceType, 77);
    EXPECT_EQ(row->resourceValue, 2);
    EXPECT_EQ(row->reinforceAttributeType, 14);
    EXPECT_EQ(row->GetAttributeValue(1), 10);
    EXPECT_EQ(row->GetAttributeValue(30), 300);
    EXPECT_EQ(row->GetAttributeValue(31), 0);
    EXPECT_EQ(mgr.Find(6000), nullptr);
    // 1 is the Id of a stored row but not an item type, so it must find nothing.
    EXPECT_EQ(mgr.Find(1), nullptr);
}

TEST(Reinforce, MissingOrDamagedFilesLeaveBothTablesEmpty) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder p(ProductReinforceTableLayout());
    p.Add().Set("AttributeType", 7).Set("ReinforceValue0", 1);
    p.WriteTo(root, "data/p.bin");
    // The builder still holds its record, so the damaged file is the good one plus three bytes.
    // Its size is then no whole number of records, and the whole file is refused, not just the
    // tail.
    p.AppendRaw("xyz").WriteTo(root, "data/p_damaged.bin");
    kit::RecordFileBuilder i(ItemReinforceTableLayout());
    i.Add().Set("ItemType", 5);
    i.WriteTo(root, "data/i.bin");
    i.AppendRaw("xyz").WriteTo(root, "data/i_damaged.bin");

    ProductReinforceMgr product;
    CItemReinforceMgr item;
    // The good files are loaded first on purpose: the failed loads below then have rows to clear,
    // and the lookups show that none survive.
    ASSERT_TRUE(product.Load((root.Path() + "/data/p.bin").c_str()));
    ASSERT_TRUE(item.Load((root.Path() + "/data/i.bin").c_str()));
    EXPECT_FALSE(product.Load((root.Path() + "/data/p_damaged.bin").c_str()));
    EXPECT_FALSE(item.Load((root.Path() + "/data/i_damaged.bin").c_str()));
    EXPECT_EQ(product.GetReinforceValue(7, 1), 0);
    EXPECT_EQ(item.Find(5), nullptr);
    EXPECT_FALSE(product.Load((root.Path() + "/data/none.bin").c_str()));
    EXPECT_FALSE(item.Load((root.Path() + "/data/none.bin").c_str()));
    EXPECT_EQ(product.GetCount() + item.GetCount(), 0);
}

}  // namespace
