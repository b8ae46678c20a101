/*
 * Writes small table files into a temporary data folder, loads them through the craft manager or a
 * single table, and checks lookups by key. The records are chosen so that keys collide, repeat or
 * are disabled, which shows which record wins. Other tests remove, empty or damage files to
 * separate a failed load from a table that is merely empty.
 */
#include "support/BugReportRecorder.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/CraftSystemMgr.h"
#include "tables/RuleTableSchemas.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Each test gets its own data root, and files appear in it only when the test writes them, so a
// test can also start from an empty folder.
class CraftSystemTest : public ::testing::Test {
protected:
    // Writes a valid file for each of the five tables the manager loads. Tests that need a fault
    // call this first and then spoil single files.
    void WriteAll() {
        kit::RecordFileBuilder conv(ConversionOptionTableLayout());
        conv.Add().Set("ItemId", 300).Set("Info0 Value", 4).Set("Info9 Rate", 55);
        // Repeats item 300 with another value, to show that the earlier record is kept.
        conv.Add().Set("ItemId", 300).Set("Info0 Value", 8);
        conv.WriteTo(root, "data/ConverstionOptionInfo.bin");
        kit::RecordFileBuilder dec(DecompositionInfoTableLayout());
        dec.Add().Set("ID", 1).Set("ItemId", 700).Set("ItemType0", 901).Set("ItemCount6", 3);
        // Repeats item 700 under a new ID: the table is looked up by ItemId, and the first record
        // must win there too.
        dec.Add().Set("ID", 2).Set("ItemId", 700).Set("ItemType0", 902);
        dec.Add().Set("ID", 3).Set("ItemId", 701).Set("Disable", 1);
        dec.WriteTo(root, "data/DecompositionInfo.bin");
        kit::RecordFileBuilder recipes(ItemRecipeInfoTableLayout());
        recipes.Add().Set("RecipeItem", 40).Set("CraftItem", 41).Set("ResourceItem9 Count", 6).Set("ProductVHLRate", 12);
        recipes.WriteTo(root, "data/itemrecipeinfo.bin");
        kit::RecordFileBuilder grades(CollectGradeTableLayout());
        grades.Add().Set("ProficiencyMax", 100).Set("GradeName", 1);
        grades.Add().Set("ProficiencyMax", 300).Set("GradeName", 2);
        grades.Add().Set("ProficiencyMax", 600).Set("GradeName", 3);
        // Grade name 2 comes twice, with 300 and 999, so the lookup has to choose; it answers 300.
        grades.Add().Set("ProficiencyMax", 999).Set("GradeName", 2);
        grades.WriteTo(root, "data/CollectGrade.bin");
        kit::RecordFileBuilder actions(CraftActionTableLayout());
        actions.Add().Set("ID", 1).Set("CraftSkillType", 2).Set("CraftActionType", 5).Set("KoreanName", "Saw");
        // Collides on purpose with the record above: 2 * 256 + 5 and 1 * 256 + 261 are both 517.
        actions.Add().Set("ID", 2).Set("CraftSkillType", 1).Set("CraftActionType", 261).Set("KoreanName", "Cut");
        actions.Add().Set("ID", 3).Set("CraftSkillType", 3).Set("CraftActionType", 1).Set("KoreanName", "Melt");
        actions.WriteTo(root, "data/CraftAction.bin");
    }

    kit::TempDataRoot root;
};

TEST_F(CraftSystemTest, LoadsTheFiveTablesAndAnswersByTheirKeys) {
    WriteAll();
    CCraftSystemMgr craft;
    // The instance pointer is set by construction alone, before any table is loaded.
    EXPECT_EQ(CCraftSystemMgr::GetInstance(), &craft);
    ASSERT_TRUE(craft.Load(root.Path().c_str()));

    const TableRecord* conv = craft.GetConversionOptionTable()->Find(300);
    ASSERT_NE(conv, nullptr);
    EXPECT_EQ(conv->Int("Info0 Value"), 4);  // the first record of an id stays
    EXPECT_EQ(conv->Int("Info9 Rate"), 55);

    const CDecompositionInfoTable* dec = craft.GetDecompositionInfoTable();
    ASSERT_NE(dec->Find(700), nullptr);
    EXPECT_EQ(dec->Find(700)->Int("ItemType0"), 901);
    EXPECT_EQ(dec->Find(700)->Int("ItemCount6"), 3);
    EXPECT_EQ(dec->Find(701), nullptr);  // disabled

    const TableRecord* recipe = craft.GetItemRecipeInfoTable()->Find(40);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->Int("CraftItem"), 41);
    EXPECT_EQ(recipe->Int("ResourceItem9 Count"), 6);
    EXPECT_EQ(recipe->Int("ProductVHLRate"), 12);

    EXPECT_EQ(craft.GetCollectGradeTable()->GetProficiencyMax(2), 300);
    // -1 marks an unknown grade.
    EXPECT_EQ(craft.GetCollectGradeTable()->GetProficiencyMax(7), -1);

    const CCraftActionTable* actions = craft.GetCraftActionTable();
    EXPECT_EQ(actions->GetCount(), 2);  // (2, 5) and (1, 261) share the key 517
    ASSERT_NE(actions->Find(1, 261), nullptr);
    // Asking for the pair of "Cut" yields "Saw", because the key alone is compared and the first
    // record holds it.
    EXPECT_EQ(actions->Find(1, 261)->Text("KoreanName"), "Saw");
    EXPECT_EQ(actions->Find(3, 1)->Text("KoreanName"), "Melt");
    EXPECT_EQ(actions->Find(3, 2), nullptr);
}

TEST_F(CraftSystemTest, EachMissingTableIsReportedOnceAndTheOthersStillLoad) {
    WriteAll();
    // The result of each removal is checked, since a file left in place would make the load
    // succeed and the test fail for the wrong reason.
    ASSERT_EQ(std::remove((root.Path() + "/data/ConverstionOptionInfo.bin").c_str()), 0);
    ASSERT_EQ(std::remove((root.Path() + "/data/CollectGrade.bin").c_str()), 0);
    // The recorder has to exist before Load, which is when the reports are sent.
    kit::BugReportRecorder reports;
    CCraftSystemMgr craft;
    EXPECT_FALSE(craft.Load(root.Path().c_str()));
    // The table object is there even though its file was missing, so callers get an empty table
    // and not a null pointer.
    ASSERT_NE(craft.GetConversionOptionTable(), nullptr);
    EXPECT_EQ(craft.GetConversionOptionTable()->GetCount(), 0);
    EXPECT_NE(craft.GetDecompositionInfoTable()->Find(700), nullptr);
    EXPECT_NE(craft.GetCraftActionTable()->Find(3, 1), nullptr);
    EXPECT_EQ(craft.GetCollectGradeTable()->GetProficiencyMax(1), -1);
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), 2u);
    // The reports come in the order of loading, the conversion options before the grades.
    EXPECT_NE(sent[0].body.find("ConverstionOptionInfo.bin"), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[1].body.find("CollectGrade.bin"), std::string::npos) << sent[1].body;
}

// A file of zero bytes is a valid table without records: the load succeeds and nothing is
// reported, unlike for a missing file.
TEST_F(CraftSystemTest, EmptyFilesLoad) {
    WriteAll();
    root.WriteFile("data/DecompositionInfo.bin", "");
    root.WriteFile("data/CraftAction.bin", "");
    kit::BugReportRecorder reports;
    CCraftSystemMgr craft;
    EXPECT_TRUE(craft.Load(root.Path().c_str()));
    EXPECT_EQ(craft.GetCraftActionTable()->GetCount(), 0);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(CraftSystemTest, DamagedDecompositionFailsItsLoadAndFilesNothing) {
    kit::RecordFileBuilder dec(DecompositionInfoTableLayout());
    // The five extra bytes leave a partial record after a whole one. The load then fails
    // altogether, and the good record for 700 is not kept either.
    dec.Add().Set("ItemId", 700).AppendRaw("12345");
    dec.WriteTo(root, "data/DecompositionInfo.bin");
    CDecompositionInfoTable table;
    // The path has backslashes, while the file was written with forward slashes; the load result
    // alone could not tell a bad path from bad data, as both give 0.
    EXPECT_EQ(table.Load((root.Path() + "\\data\\DecompositionInfo.bin").c_str()), 0);
    EXPECT_EQ(table.Find(700), nullptr);
    EXPECT_EQ(table.Load(nullptr), 0);
}

TEST(CraftTables, NullPathsLoadNothing) {
    CConversionOptionTable conv;
    CItemRecipeInfoTable recipes;
    CCraftActionTable actions;
    CCollectGradeTable grades;
    EXPECT_EQ(conv.Load(nullptr), 0);
    EXPECT_EQ(recipes.Load(nullptr), 0);
    EXPECT_EQ(actions.Load(nullptr), 0);
    EXPECT_EQ(grades.Load(nullptr), 0);
    // A missing file answers 0.
    EXPECT_EQ(grades.Load("/nonexistent/CollectGrade.bin"), 0);
    EXPECT_EQ(conv.Load("/nonexistent/ConverstionOptionInfo.bin"), 0);
    // A table whose loads all failed can still be asked, and answers as for an unknown grade.
    EXPECT_EQ(grades.GetProficiencyMax(1), -1);
    CRecipeListTable lists;
    EXPECT_EQ(lists.Load(nullptr), 0);
    EXPECT_EQ(lists.Load("/nonexistent/RecipeList.bin"), 0);
}

TEST(CraftTables, RecipeListsByProductType) {
    kit::TempDataRoot root;
    // The second record has ID 30, the product type of the other two, so a lookup by ID in place
    // of ProductType would return the wrong record.
    kit::RecordFileBuilder(RecipeListTableLayout())
        .Add().Set("ID", 1).Set("ProductType", 30).Set("RecipeList0 ItemType", 7)
        .Add().Set("ID", 30).Set("ProductType", 31)
        .Add().Set("ID", 2).Set("ProductType", 30).Set("RecipeList0 ItemType", 8)
        .WriteTo(root, "data/RecipeList.bin");
    CRecipeListTable lists;
    // 1 means success and is not a count; three records were written.
    ASSERT_EQ(lists.Load((root.Path() + "\\data\\RecipeList.bin").c_str()), 1);
    ASSERT_NE(lists.Find(30), nullptr);
    EXPECT_EQ(lists.Find(30)->Int("RecipeList0 ItemType"), 7);
    EXPECT_EQ(lists.Find(31)->Int("ID"), 30);
    // 1 occurs as an ID only, never as a product type.
    EXPECT_EQ(lists.Find(1), nullptr);
}

TEST(CraftTables, CraftActionKeysFromTheirOffsets) {
    // Hand-typed 428-byte records: CraftSkillType at 108, CraftActionType at 112; (2, 5) and (1, 261)
    // share the key 517 and the first stays.
    kit::LeBytes first(428), second(428);
    // Each write moves the position on by its width, so the second value after At(108) lands at
    // 112.
    first.At(4).I32(1).At(108).I32(2).I32(5);
    second.At(4).I32(2).At(108).I32(1).I32(261);
    kit::TempDataRoot root;
    // The file is just the two records back to back, with no header or count before them.
    root.WriteFile("data/CraftAction.bin", first.Str() + second.Str());
    CCraftActionTable actions;
    ASSERT_EQ(actions.Load((root.Path() + "\\data\\CraftAction.bin").c_str()), 1);
    // One entry from two records: the second is dropped for its key and does not make the load
    // fail.
    EXPECT_EQ(actions.GetCount(), 1);
    EXPECT_EQ(CCraftActionTable::KeyOf(2, 5), 517);
    ASSERT_NE(actions.Find(1, 261), nullptr);
    EXPECT_EQ(actions.Find(1, 261)->Int("ID"), 1);
}

}  // namespace
