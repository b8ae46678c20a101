/*
 * Checks how shop and mall trade rows travel from table files to the pages a player sees. Each
 * trade test writes records into a temporary data folder and registers item scripts, then builds a
 * data object that loads the rows and sorts them into buckets. Page objects are then built over
 * that data, and Refresh copies into their slots the entries whose grade reaches a given level.
 * Files must be written before the data object that reads them is constructed. The last test
 * covers a record table that has no named columns.
 */
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "item/NuvorItemBase.h"
#include "tables/TradeShopData.h"
#include "tables/TradeTableSchemas.h"

#include <gtest/gtest.h>

namespace {

class TradeShopDataTest : public ::testing::Test {
protected:
    // The backslash differs from the forward slashes used when the files are written, so the
    // loaders under test must accept it as a separator.
    std::string Folder() const { return root.Path() + "\\data"; }
    // An NPC trade row: npc, item, grade.
    void Trade(int npc, int item, int grade = 0) { trades.Add().Set("NpcID", npc).Set("ItemID", item).Set("Grade", grade); }
    void WriteTrades() { trades.WriteTo(root, "data/ItemTrade.bin"); }
    // Reduces a bucket to its script types in order, with -1 for an entry that has no script, so
    // one comparison checks both content and order.
    static std::vector<int> Types(const TradeList& list) {
        std::vector<int> types;
        for (const TradeEntry& entry : list) types.push_back(entry.script ? entry.script->type : -1);
        return types;
    }
    kit::TempDataRoot root;
    kit::ItemScriptDouble scripts;
    kit::RecordFileBuilder trades{ItemTradeTableLayout()};
};

// Row order matters here: a row whose item has no script follows the last bucket used, so moving a
// row can change where its neighbour lands.
TEST_F(TradeShopDataTest, EntriesSortIntoTheirTabs) {
    scripts.Add(100, 32);
    scripts.Add(101, 1, 7);     // description 7: the category tab, whatever its kind
    scripts.Add(102, 1, 3);     // another description: dropped
    scripts.Add(103, 53, 3);    // kind 53 passes any description
    scripts.Add(104, 112, 17);
    scripts.Add(105, 300);      // a kind no tab shows
    Trade(1, 999);  // no script and no tab before it: dropped
    Trade(1, 100);
    Trade(1, 0);  // after kind 32: its second tab
    Trade(1, 101);
    Trade(1, 102);
    Trade(1, 103);
    Trade(1, 104);
    Trade(1, 105);
    WriteTrades();
    CNpcTradeShopData data(Folder(), scripts.Lookup());
    const ShopBuckets* buckets = data.FindBuckets(1);
    ASSERT_NE(buckets, nullptr);
    EXPECT_EQ(Types(buckets->buckets[22]), (std::vector<int>{100}));
    EXPECT_EQ(Types(buckets->buckets[10]), (std::vector<int>{100, -1}));
    EXPECT_EQ(Types(buckets->buckets[12]), (std::vector<int>{101}));
    EXPECT_EQ(Types(buckets->buckets[14]), (std::vector<int>{103}));
    EXPECT_EQ(Types(buckets->buckets[20]), (std::vector<int>{104}));
    EXPECT_EQ(Types(buckets->buckets[11]), (std::vector<int>{104}));
    // Counts every bucket, so a stray placement fails too: items 100 and 104 land twice, 101, 103
    // and the item 0 row once, which makes 7.
    size_t total = 0;
    for (const TradeList& list : buckets->buckets) total += list.size();
    EXPECT_EQ(total, 7u);
    // Item 104 went to buckets 20 and then 11. The dropped row of kind 300 after it leaves the
    // last bucket unchanged.
    EXPECT_EQ(buckets->lastBucket, 11);
    EXPECT_EQ(data.FindBuckets(2), nullptr);
    EXPECT_EQ(data.Table().Lists().at(1).size(), 8u);  // unresolved rows keep their place in the list
}

// The order within a result counts: the second bucket of kind 32 is 10, which is where a following
// row without a script goes. An unmapped kind gives an empty list, as 267 does, one past 266.
TEST_F(TradeShopDataTest, KindTableCoversItsRanges) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {1, {0}},   {8, {1}},    {220, {4}},   {232, {7}},   {84, {9}},    {266, {10}}, {110, {11}},
        {249, {15}}, {196, {16}}, {209, {17}}, {87, {18}},   {109, {19}},  {144, {21}}, {224, {22}},
        {147, {23}}, {32, {22, 10}}, {112, {20, 11}}, {0, {}}, {31, {}},   {267, {}}};
    for (const auto& [kind, expected] : cases) EXPECT_EQ(ShopBucketsOfKind(kind), expected) << "kind " << kind;
}

TEST_F(TradeShopDataTest, PagesFillFromBucketsByShopKind) {
    scripts.Add(1, 1);   // bucket 0
    scripts.Add(2, 11);  // bucket 2
    scripts.Add(3, 13);  // bucket 7
    Trade(5, 1, 10);
    Trade(5, 1, 0);
    Trade(5, 2, 5);
    Trade(5, 2, 5);
    Trade(5, 2, 5);  // beyond page 0's two slots
    Trade(5, 3, 5);
    for (int i = 0; i < 600; ++i) Trade(6, 1, 0);
    WriteTrades();
    CNpcTradeShopData data(Folder(), scripts.Lookup());

    CNpcShopInventory mixed(NpcShopInfo{5, 269}, &data);
    // Level 5 admits grades 10 and 5 but not 0, so an entry whose grade equals the level is shown.
    mixed.Refresh(5);  // bucket 0's second entry is below the level
    const CInventorySlotManager* pages = mixed.Pages();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetSlotCount(0), 2);
    // Slot 0 of page 0 is bucket 0's graded entry; slot 1 (below the level) is filled by bucket 2.
    ASSERT_NE(pages->GetSlotItem(0, 0), nullptr);
    EXPECT_EQ(pages->GetSlotItem(0, 0)->GetId().type, 1u);
    EXPECT_EQ(pages->GetSlotItem(0, 0)->GetAttribute(9), 1);
    EXPECT_EQ(pages->GetSlotItem(0, 0)->GetId().id, 0u);
    ASSERT_NE(pages->GetSlotItem(0, 1), nullptr);
    EXPECT_EQ(pages->GetSlotItem(0, 1)->GetId().type, 2u);
    EXPECT_EQ(pages->GetItemCount(0), 2);
    EXPECT_EQ(pages->GetSlotItem(1, 0)->GetId().type, 3u);
    // At level 0 both entries of bucket 0 pass and take the two slots, leaving no room for bucket
    // 2. The pointer taken before this call must still be valid after it.
    mixed.Refresh(0);  // rebuilt, not added to
    EXPECT_EQ(pages->GetItemCount(0), 2);
    EXPECT_EQ(pages->GetSlotItem(0, 1)->GetId().type, 1u);

    CNpcShopInventory large(NpcShopInfo{6, 257}, &data);
    // Of the 600 rows a page takes 512; the other 88 are left out.
    large.Refresh(0);
    EXPECT_EQ(large.Pages()->GetSlotCount(0), 512);
    EXPECT_EQ(large.Pages()->GetItemCount(0), 512);
    EXPECT_FALSE(large.Pages()->IsInventoryOpen(1));  // bucket 1 is empty

    // A shop kind without page fills gets no pages at all, even though NPC 5 has buckets. A known
    // kind with an unknown NPC, below, gets pages with nothing in them.
    CNpcShopInventory none(NpcShopInfo{5, 1}, &data);
    none.Refresh(0);
    EXPECT_EQ(none.Pages(), nullptr);
    CNpcShopInventory unknown(NpcShopInfo{7, 257}, &data);
    unknown.Refresh(0);
    EXPECT_EQ(unknown.Pages()->GetItemCount(0), 0);
    EXPECT_EQ(ShopPageFills(2310), (std::vector<std::pair<int, int>>{{0, 12}}));
    EXPECT_TRUE(ShopPageFills(264).empty());
}

TEST_F(TradeShopDataTest, MallPricesAndCategories) {
    // Loading the mall writes prices into these script objects, so the references are kept to read
    // the results back.
    CItemScript& wide = scripts.Add(40, 1);
    CItemScript& low = scripts.Add(41, 2);
    scripts.Add(42, 33);  // not a mall kind
    // One record hand-typed from the byte table: mall 9, item 40, category 3, group "g", attribute 3
    // at 5,000,000,000, attribute 178 at 7, random option 4.
    kit::LeBytes golden(96);
    // The fields take 4 + 4 + 1 + 51 = 60 bytes, so the first attribute starts at 60 and its price
    // at 64. The second attribute ends at 76, and its 64-bit price starts at 80, the next multiple
    // of 8.
    golden.At(0).I32(9).I32(40).U8(3).Text("g", 51);
    golden.At(60).I32(3).I64(5000000000LL).I32(178);
    golden.At(80).I64(7).U8(4);
    kit::RecordFileBuilder rows(ItemTradeMallTableLayout());
    rows.Add().Set("MallID", 9).Set("ItemID", 41).Set("Category", 11).Set("AttributeType", 149).Set("Price", 5000000000LL)
        .Set("AttributeType2", 5).Set("Price2", 99);
    rows.Add().Set("MallID", 9).Set("ItemID", 42).Set("Category", 1);
    rows.Add().Set("MallID", 9).Set("ItemID", 41).Set("Category", 12);  // no bucket; its zero prices are ignored
    // Unlike in the NPC table, a row for item 0 is not put in the bucket used last.
    rows.Add().Set("MallID", 9).Set("ItemID", int64_t(0)).Set("Category", 1);
    // The file is bare records end to end, so the hand-typed one comes first and is entry 0 of the
    // mall's list.
    root.WriteFile("data/ItemTradeMall.bin", golden.Str() + rows.Bytes());

    CMallTradeShopData mall(Folder(), scripts.Lookup());
    int64_t value = 0;
    ASSERT_TRUE(wide.attributes.FindWide(3, &value));
    EXPECT_EQ(value, 5000000000LL);
    EXPECT_EQ(wide.GetAttribute(178), 7);
    EXPECT_EQ(wide.GetAttribute(152), 4);
    // Attribute 149 keeps only the low 32 bits: 5,000,000,000 - 4,294,967,296 = 705,032,704.
    // Attribute 3 above keeps the full value.
    EXPECT_EQ(low.GetAttribute(149), int(uint32_t(5000000000ULL)));
    EXPECT_FALSE(low.attributes.Find(5, nullptr));
    EXPECT_EQ(low.GetAttribute(152), 0);  // the later record's random option
    const MallBuckets* buckets = mall.FindBuckets(9);
    ASSERT_NE(buckets, nullptr);
    // A category goes to the bucket one below it: 3 to bucket 2, 11 to bucket 10.
    EXPECT_EQ(Types(buckets->buckets[2]), (std::vector<int>{40}));
    EXPECT_EQ(Types(buckets->buckets[10]), (std::vector<int>{41}));
    EXPECT_TRUE(buckets->buckets[0].empty());
    EXPECT_EQ(mall.Table().Lists().at(9).size(), 5u);
    EXPECT_EQ(mall.Table().Lists().at(9)[0].Grade, 3);

    // A missing file is no error: the table reports that it was not read and lookups find nothing.
    CMallTradeShopData missing(root.Path() + "\\nothing", scripts.Lookup());
    EXPECT_FALSE(missing.Table().WasRead());
    EXPECT_EQ(missing.FindBuckets(9), nullptr);
}

}  // namespace

#include "item/ItemScriptManager.h"
#include "tables/EffectTableSchemas.h"
#include "tables/ItemTableSchemas.h"

namespace {

TEST_F(TradeShopDataTest, PointMallPagesFillTheFirstTwentyPages) {
    kit::WriteRequiredItemData(root);
    // Written after the required files, so these rows stand whatever that helper put there.
    kit::RecordFileBuilder(ItemMallTableLayout())
        .Add().Set("MallID", 5).Set("InventoryCount", 22)
        .Add().Set("MallID", 6).Set("InventoryCount", 1)
        .WriteTo(root, "data/ItemMall.bin");
    CItemScriptManager manager(Folder(), 0);
    EXPECT_EQ(MallInventoryCount(&manager, 5), 22);
    EXPECT_EQ(MallInventoryCount(&manager, 7), 0);
    EXPECT_EQ(MallInventoryCount(nullptr, 5), 0);

    scripts.Add(10, 1);
    kit::RecordFileBuilder rows(ItemTradeMallTableLayout());
    rows.Add().Set("MallID", 5).Set("ItemID", 10).Set("Category", 1);
    rows.Add().Set("MallID", 5).Set("ItemID", 11).Set("Category", 1);  // no script: an empty slot
    rows.Add().Set("MallID", 5).Set("ItemID", 10).Set("Category", 1);
    rows.Add().Set("MallID", 5).Set("ItemID", 10).Set("Category", 11);
    rows.WriteTo(root, "data/ItemTradeMall.bin");
    CMallTradeShopData mall(Folder(), scripts.Lookup());

    CPointMallPages pages(5, &mall, MallInventoryCount(&manager, 5));
    EXPECT_EQ(pages.Refresh(0), 22);
    const CInventorySlotManager* inventories = pages.Pages();
    ASSERT_NE(inventories, nullptr);
    EXPECT_EQ(inventories->GetInventoryCount(), 22);
    // Bucket 0 holds both scripted entries (the script-less one is dropped by the mall's sort).
    EXPECT_EQ(inventories->GetSlotCount(0), 2);
    EXPECT_EQ(inventories->GetItemCount(0), 2);
    EXPECT_EQ(inventories->GetSlotItem(0, 0)->GetAttribute(9), 1);
    EXPECT_EQ(inventories->GetItemCount(10), 1);
    // Pages 20 and 21 exist, since the mall has 22, but lie past the twenty that are filled and
    // stay closed.
    EXPECT_FALSE(inventories->IsInventoryOpen(20));
    EXPECT_FALSE(inventories->IsInventoryOpen(21));
    // Level 2 therefore hides the category 1 entries on page 0 and keeps the category 11 entry on
    // page 10.
    EXPECT_EQ(pages.Refresh(2), 22);  // a mall entry's grade is its category
    EXPECT_EQ(inventories->GetItemCount(0), 0);
    EXPECT_EQ(inventories->GetItemCount(10), 1);

    // An inventory count of 0 creates no pages, and Refresh and Clear must cope with that. Mall 6
    // below has a count but no trade rows, and its Refresh also returns 0.
    CPointMallPages unknown(7, &mall, MallInventoryCount(&manager, 7));
    EXPECT_EQ(unknown.Pages(), nullptr);
    EXPECT_EQ(unknown.Refresh(0), 0);
    unknown.Clear();
    CPointMallPages noBuckets(6, &mall, 1);
    EXPECT_EQ(noBuckets.Refresh(0), 0);
}

TEST(GameEffectRecordTable, RecordsWithoutColumns) {
    kit::TempDataRoot root;
    // The record count comes from the file's length: 536 bytes / 268 = 2.
    root.WriteFile("data/GameEffect.bin", std::string(268 * 2, '\x01'));
    CGameEffectRecordTable table;
    ASSERT_EQ(table.LoadFile((root.Path() + "\\data\\GameEffect.bin").c_str()), 1);
    EXPECT_EQ(table.GetRecordCount(), 2);
    EXPECT_EQ(table.GetRecordSize(), 268);
    EXPECT_STREQ(table.GetFileName(), "unknown");
    TableRow row;
    // Neither call adds a cell, because the table has no columns to write.
    table.WriteRecordRow(0, row);
    table.WriteColumnNames(row);
    EXPECT_TRUE(row.empty());
}

}  // namespace
