// The layouts of the game-rule tables, experience, accessory change, portal prices and quest signs.
#include "support/TableKit.h"
#include "tables/ChangeAccessoryTable.h"
#include "tables/ExpTable.h"
#include "tables/NpcPortalPriceMgr.h"
#include "tables/QuestSignMgr.h"
#include "tables/RuleTableSchemas.h"
#include "tables/TableText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Pins the record sizes and field positions the loaders depend on. Where the fields are all 4-byte
// words the numbers agree with each other: 42 fields make 168 bytes for the recipes, and 32 make
// 128 for the portal prices.
TEST(RuleTableLayouts, SizesColumnsAndTheFieldsThatMatter) {
    const std::pair<const TableLayout*, uint32_t> sizes[] = {
        {&StyleTableLayout(), 220},        {&ProductReinforceTableLayout(), 128},
        {&ItemReinforceTableLayout(), 148}, {&MonsterNpcTalkVoiceTableLayout(), 1664},
        {&ConversionOptionTableLayout(), 124}, {&DecompositionInfoTableLayout(), 96},
        {&ItemRecipeInfoTableLayout(), 168}, {&CollectGradeTableLayout(), 8},
        {&CraftActionTableLayout(), 428},   {&ExpTableLayout(), 88},
        {&TranscendenceAuthorityTableLayout(), 24}, {&NpcPortalPriceTableLayout(), 128},
        {&QuestSignTableLayout(), 232}};
    for (auto [layout, size] : sizes) {
        EXPECT_EQ(layout->recordSize, size) << layout->fileName;
        // The pointers are compared, not the contents: the search by file name must return the
        // same object the layout function refers to.
        EXPECT_EQ(FindTableLayout(layout->fileName), layout) << layout->fileName;
    }
    // Column counts: the last Col of each table plus one.
    EXPECT_EQ(StyleTableLayout().fields.size(), 32u);
    EXPECT_EQ(ItemReinforceTableLayout().fields.size(), 37u);
    EXPECT_EQ(ItemRecipeInfoTableLayout().fields.size(), 42u);
    EXPECT_EQ(ConversionOptionTableLayout().fields.size(), 31u);
    EXPECT_EQ(ExpTableLayout().fields.size(), 20u);
    EXPECT_EQ(NpcPortalPriceTableLayout().fields.size(), 32u);  // the word at 24 has no column

    const TableLayout& exp = ExpTableLayout();
    EXPECT_EQ(exp.fields[0].type, FieldType::Int16);
    // The level takes 2 bytes at the start, but the 64-bit field after it begins at 8, so the
    // bytes between are a gap that the record keeps.
    EXPECT_EQ(exp.fields[1].offset, 8u);
    EXPECT_EQ(exp.fields[1].type, FieldType::Int64);
    EXPECT_EQ(exp.fields[11].name, "AttributeValue0");  // entries alternate type and value
    EXPECT_EQ(exp.fields[12].name, "AttributeType1");
    EXPECT_EQ(exp.fields[12].offset, 56u);
    const TableLayout& prices = NpcPortalPriceTableLayout();
    // The word at offset 24 has no column, yet it stays in the field list under an offset name.
    // Dropping it would shift the index of the fields after it.
    EXPECT_EQ(prices.fields[6].name, "@24");
    EXPECT_FALSE(prices.fields[6].column);
    EXPECT_EQ(prices.fields[7].name, "F_AEVRAURY");
    EXPECT_EQ(prices.fields[31].name, "D_LACON5");
    EXPECT_EQ(prices.fields[31].offset, 124u);
    const TableLayout& recipes = ItemRecipeInfoTableLayout();
    EXPECT_EQ(recipes.fields[14].name, "ResourceItem0 Count");
    EXPECT_EQ(recipes.fields[33].name, "ActionConsumption");
    EXPECT_EQ(recipes.fields[33].offset, 132u);
    EXPECT_EQ(MonsterNpcTalkVoiceTableLayout().fields.back().name, "TransDialogText3");
    EXPECT_EQ(MonsterNpcTalkVoiceTableLayout().fields.back().offset, 1408u);
    EXPECT_EQ(QuestSignTableLayout().fields[3].type, FieldType::Int16);
}

// Reads one record directly from the built bytes, with no file or table object. An unknown column
// gives 0 or an empty text instead of failing, so a misspelled name looks like an empty value.
TEST(RuleTableLayouts, TableRecordReadsColumnsByName) {
    kit::RecordFileBuilder b(CraftActionTableLayout());
    b.Add().Set("CraftSkillType", -3).Set("ActionImg", "saw.dds");
    const std::string bytes = b.Bytes();
    TableRecord record(CraftActionTableLayout(), reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(record.Int("CraftSkillType"), -3);
    EXPECT_EQ(record.Text("ActionImg"), "saw.dds");
    EXPECT_EQ(record.Int("NoSuchColumn"), 0);
    EXPECT_EQ(record.Text("NoSuchColumn"), "");
    EXPECT_EQ(record.Int("ActionImg"), 0);  // a text is not a number
}

TEST(ExpTable, LevelsWithTheirFieldsAndTheLevelOneFallback) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder b(ExpTableLayout());
    // 2 to the power of 40 does not fit in 32 bits, so the check on playerExp fails if the value
    // is narrowed anywhere between file and structure.
    b.Add().Set("Level", 1).Set("PlayerExp", int64_t(1) << 40).Set("MonsterExp", 5).Set("EquipLevel", 3);
    b.Set("GiveStatusPoint", 4).Set("AttributeType1", 21).Set("AttributeValue1", 22).Set("OptionValue0", 31);
    b.Add().Set("Level", 50).Set("MaxExp", 100);
    b.Add().Set("Level", 50).Set("MaxExp", 200);  // a later record of a level replaces the earlier
    b.Add().Set("Level", -1).Set("MaxExp", 7);    // the level is signed
    b.WriteTo(root, "data/Exp.bin");

    CExpTable table((root.Path() + "\\data").c_str());
    // Four records leave three levels, 1, 50 and -1, because the second record for 50 takes the
    // place of the first.
    EXPECT_EQ(table.GetCount(), 3);
    const CExpLevelInfo* one = table.GetLevelInfo(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->playerExp, int64_t(1) << 40);
    EXPECT_EQ(one->monsterExp, 5);
    EXPECT_EQ(one->giveStatusPoint, 4);
    EXPECT_EQ(one->attributeType[1], 21);
    EXPECT_EQ(one->attributeValue[1], 22);
    EXPECT_EQ(one->optionValue[0], 31);
    EXPECT_EQ(one->equipLevel, 3);
    ASSERT_NE(table.GetLevelInfo(50), nullptr);
    EXPECT_EQ(table.GetLevelInfo(50)->maxExp, 200);
    ASSERT_NE(table.GetLevelInfo(-1), nullptr);
    EXPECT_EQ(table.GetLevelInfo(-1)->maxExp, 7);
    // An unknown level answers with the record of level 1 itself, so a non-null result does not
    // prove that the level exists. 65586 would become 50 if cut to 16 bits, and must fall back in
    // the same way.
    EXPECT_EQ(table.GetLevelInfo(999), one);
    EXPECT_EQ(table.GetLevelInfo(65536 + 50), one);  // not folded into a 16-bit level

    CExpTable empty((root.Path() + "\\nothing").c_str());
    // The fallback needs a level 1 record. With no file there is none, so callers still have to
    // expect null.
    EXPECT_EQ(empty.GetLevelInfo(1), nullptr);
    EXPECT_EQ(empty.GetLevelInfo(999), nullptr);
}

class ChangeAccessoryTest : public ::testing::Test {
protected:
    // The table is a single shared object that outlives each test. Loading from a folder that does
    // not exist empties it, so no pairs leak into the next test.
    void TearDown() override { ChangeAccessoryTable::Instance().Load(root.Path() + "/nothing"); }
    kit::TempDataRoot root;
};

// The key is the pair of used item and material: 20 and 21 give different results for item 10. For
// the repeated pair the first row's 30 stays and 31 is ignored, and 0 means that nothing can be
// made.
TEST_F(ChangeAccessoryTest, PairsAnswerTheirMadeItemAndTheFirstRowWins) {
    kit::RecordFileBuilder b(TranscendenceAuthorityTableLayout());
    b.Add().Set("UseItem", 10).Set("MaterialItem", 20).Set("MakeItem", 30);
    b.Add().Set("UseItem", 10).Set("MaterialItem", 20).Set("MakeItem", 31);
    b.Add().Set("UseItem", 10).Set("MaterialItem", 21).Set("MakeItem", 32);
    b.Add().Set("UseItem", 12).Set("MaterialItem", 20).Set("MakeItem", 33).Set("Disable", 1);
    b.WriteTo(root, "data/ChangeAccessory.bin");
    ChangeAccessoryTable& table = ChangeAccessoryTable::Instance();
    ASSERT_TRUE(table.Load(root.Path() + "\\data"));
    EXPECT_EQ(table.GetMakeItem(10, 20), 30);
    EXPECT_EQ(table.GetMakeItem(10, 21), 32);
    EXPECT_EQ(table.GetMakeItem(10, 22), 0);
    EXPECT_EQ(table.GetMakeItem(11, 20), 0);
    EXPECT_EQ(table.GetMakeItem(12, 20), 0);  // disabled

    // A second load empties the table first.
    kit::RecordFileBuilder(TranscendenceAuthorityTableLayout()).Add().Set("UseItem", 1).Set("MaterialItem", 2)
        .Set("MakeItem", 3).WriteTo(root, "data/ChangeAccessory.bin");
    ASSERT_TRUE(table.Load(root.Path() + "\\data"));
    // The file was rewritten with another pair before the second load, so finding the old pair
    // here would mean that the rows were merged instead of replaced.
    EXPECT_EQ(table.GetMakeItem(10, 20), 0);
    EXPECT_EQ(table.GetMakeItem(1, 2), 3);
}

TEST_F(ChangeAccessoryTest, MissingOrDamagedFileLeavesItEmpty) {
    kit::RecordFileBuilder b(TranscendenceAuthorityTableLayout());
    // The record itself is whole and only two extra bytes follow it, but the load must fail and
    // keep nothing, not even that record.
    b.Add().Set("UseItem", 10).Set("MaterialItem", 20).Set("MakeItem", 30).AppendRaw("zz");
    b.WriteTo(root, "data/ChangeAccessory.bin");
    ChangeAccessoryTable& table = ChangeAccessoryTable::Instance();
    EXPECT_FALSE(table.Load(root.Path() + "\\data"));
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_FALSE(table.Load(root.Path() + "\\elsewhere"));
    EXPECT_EQ(table.GetMakeItem(10, 20), 0);
}

// Destination d reads field d + 1 of the row, since field 0 is the start world. Destination 0 is
// at offset 4, destination 5 is the unnamed word at offset 24, and destination 30 is the last
// field at offset 124.
TEST(NpcPortalPrice, PricesByStartWorldAndDestination) {
    kit::TempDataRoot root;
    // Written as the data tool writes it: the word without a column is named by its offset.
    std::vector<uint8_t> bytes;
    // The import takes tab-separated text whose first row names the columns, so only the columns
    // under test are listed. Start world 2 appears twice, and the price 100 expected below shows
    // that its first row counts.
    std::string err;
    ASSERT_TRUE(ImportTableText(NpcPortalPriceTableLayout(),
                                "STARTWORLD\tF_VIAMAREA\t@24\tF_AEVRAURY\tD_LACON5\n"
                                "2\t100\t300\t700\t3000\n"
                                "2\t999\t0\t0\t0\n"
                                "31\t5\t0\t0\t0\n",
                                bytes, err))
        << err;
    root.WriteFile("data/NpcPortalPrice.bin", bytes);

    CNpcPortalPriceMgr prices(root.Path().c_str(), true);
    EXPECT_EQ(CNpcPortalPriceMgr::GetInstance(), &prices);
    int price = -7;
    const std::pair<int, int> found[] = {{0, 100}, {5, 300}, {6, 700}, {30, 3000}};
    for (auto [destination, expected] : found) {
        ASSERT_TRUE(prices.GetPrice(2, destination, price)) << destination;
        EXPECT_EQ(price, expected) << destination;
    }
    // The -7 set here must survive the failing calls: GetPrice leaves its output alone when it
    // returns false, so the result has to be checked before the price is used.
    price = -7;
    // Destinations run from 0 to 30. 31 would read at offset 4 * 32 = 128, just past the record.
    EXPECT_FALSE(prices.GetPrice(2, 31, price));
    EXPECT_FALSE(prices.GetPrice(2, -1, price));
    EXPECT_FALSE(prices.GetPrice(31, 0, price));  // a row exists, but 31 is no start world
    EXPECT_FALSE(prices.GetPrice(3, 0, price));
    EXPECT_EQ(price, -7);

    // The second argument decides whether the file is read at all; the file exists here, and the
    // count is still 0.
    CNpcPortalPriceMgr unloaded(root.Path().c_str(), false);
    EXPECT_EQ(unloaded.GetCount(), 0);
    CNpcPortalPriceMgr missing((root.Path() + "/nothing").c_str(), true);
    EXPECT_FALSE(missing.GetPrice(2, 0, price));
    // Three records of 128 bytes and four more make 388 bytes, which is no whole number of
    // records, so the file gives no prices.
    root.WriteFile("data/NpcPortalPrice.bin", std::string(bytes.begin(), bytes.end()) + "tail");
    CNpcPortalPriceMgr damaged(root.Path().c_str(), true);
    EXPECT_EQ(damaged.GetCount(), 0);
}

// Signs are grouped by SelectType, and GetSigns searches the group of type 0 for an exact
// ManyLangugeName. Records that leave SelectType unset have 0 there, which puts IDs 1, 2 and 3 in
// that group.
TEST(QuestSign, SignsOfSelectTypeZeroByExactKeyInFileOrder) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder b(QuestSignTableLayout());
    b.Add().Set("ID", 1).Set("ManyLangugeName", "WELL").Set("Name", "Well A");
    b.SetFloat("CoordX", 1.5f).SetFloat("CoordZ", -2.0f).Set("MiniMapSignImage", "sign_well.dds").Set("SelectTypeID", 9);
    b.Add().Set("ID", 2).Set("ManyLangugeName", "WELL").Set("Name", "Well B").Set("Disable", 1);
    b.Add().Set("ID", 3).Set("ManyLangugeName", "WELL").Set("Name", "Well C");
    b.Add().Set("ID", 4).Set("SelectType", 1).Set("ManyLangugeName", "GATE");
    // Types 3 and -1 belong to none of the groups counted below. Both signs use the key WELL, so
    // they would show up as extra results if they were filed under type 0.
    b.Add().Set("ID", 5).Set("SelectType", 3).Set("ManyLangugeName", "WELL");
    b.Add().Set("ID", 6).Set("SelectType", -1).Set("ManyLangugeName", "WELL");
    b.Add().Set("ID", 7).Set("SelectType", 2).Set("ManyLangugeName", "well");
    b.WriteTo(root, "data/QuestSign.bin");

    CQuestSignMgr signs(root.Path().c_str(), true);
    EXPECT_EQ(CQuestSignMgr::GetInstance(), &signs);
    EXPECT_EQ(signs.GetCount(0), 3);
    EXPECT_EQ(signs.GetCount(1), 1);
    EXPECT_EQ(signs.GetCount(2), 1);
    std::vector<QuestSignEntry*> found;
    signs.GetSigns("WELL", found);
    // The size is asserted before the elements are used, so a wrong count ends the test instead of
    // indexing past the vector. The order is that of the records in the file.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->name, "Well A");
    EXPECT_EQ(found[1]->name, "Well B");  // Disable is not consulted
    EXPECT_EQ(found[2]->name, "Well C");
    EXPECT_EQ(found[0]->x, 1.5f);
    EXPECT_EQ(found[0]->z, -2.0f);
    EXPECT_EQ(found[0]->selectTypeId, 9);
    EXPECT_EQ(found[0]->miniMapSignImage, "sign_well.dds");

    std::vector<QuestSignEntry*> none;
    signs.GetSigns("GATE", none);  // only a SelectType-1 sign has it
    signs.GetSigns("well", none);  // case matters
    EXPECT_TRUE(none.empty());

    // A missing file leaves a usable manager with no signs, so the search simply finds nothing.
    CQuestSignMgr missing((root.Path() + "/nothing").c_str(), true);
    missing.GetSigns("WELL", none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
