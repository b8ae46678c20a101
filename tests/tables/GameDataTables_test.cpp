#include "support/ClientProcess.h"
#include "support/TableKit.h"
#include "tables/DataTableSchemas.h"
#include "tables/GameDataTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

class GameDataTablesTest : public ::testing::Test {
protected:
    void SetUp() override { SetServiceIndex(0); }
    void TearDown() override { SetServiceIndex(0); }
    std::string Folder() const { return root.Path() + "\\data"; }
    kit::TempDataRoot root;
};

TEST_F(GameDataTablesTest, ReadsEveryTableThroughItsManagersLoad) {
    kit::RecordFileBuilder combinations(ItemCombinationTableLayout());
    combinations.Add().Set("ID", 1).Add().Set("ID", 2);
    combinations.WriteTo(root, "data/ItemCombination.bin");
    kit::RecordFileBuilder dropCombinations(ItemCombinationTableLayout());
    dropCombinations.Add().Set("ID", 9);
    dropCombinations.WriteTo(root, "data/ItemCombination_Drop.bin");
    kit::RecordFileBuilder monsters(MonsterTableLayout());
    monsters.Add().Set("Type", 0x20001).Set("Name", "wolf").AppendRaw("tail");
    monsters.WriteTo(root, "data/monster_drop.bin");
    kit::RecordFileBuilder crimes(CrimeTableLayout());
    crimes.AddKnown(1);
    crimes.WriteTo(root, "data/crime.bin");
    root.WriteFile("data/PlayerClassDamage.bin", "");

    // Under service 4 the variant tables read their "_Drop" files, except Portal.bin and ItemWeapon.bin,
    // which keep their plain names; the others their own names.
    SetServiceIndex(4);
    CGameDataTables tables;
    EXPECT_EQ(CGameDataTables::GetInstance(), &tables);
    EXPECT_EQ(tables.Find("ItemCombination.bin"), nullptr);  // nothing before the load
    EXPECT_EQ(tables.Load(Folder()), 3);  // the combination variant, crime.bin and the empty class-damage file
    EXPECT_EQ(tables.GetTableCount(), CGameDataTables::Entries().size());

    const CSchemaTable* combination = tables.Find("C:\\game\\data\\ITEMCOMBINATION.BIN");
    ASSERT_NE(combination, nullptr);
    ASSERT_EQ(combination->GetRecordCount(), 1);
    EXPECT_EQ(combination->GetInt(0, combination->Layout().FieldIndex("ID")), 9);
    EXPECT_TRUE(tables.WasLoaded("ItemCombination.bin"));

    // A monster file that ends inside a record keeps its whole records.
    const CSchemaTable* monster = tables.Find("Monster.bin");
    ASSERT_NE(monster, nullptr);
    ASSERT_EQ(monster->GetRecordCount(), 1);
    EXPECT_EQ(monster->GetText(0, monster->Layout().FieldIndex("Name")), "wolf");
    EXPECT_FALSE(tables.WasLoaded("monster.bin"));

    const CSchemaTable* crime = tables.Find("crime.bin");
    ASSERT_NE(crime, nullptr);
    EXPECT_EQ(crime->GetRecordCount(), 1);
    EXPECT_TRUE(tables.WasLoaded("crime.bin"));
    EXPECT_TRUE(tables.WasLoaded("PlayerClassDamage.bin"));
    EXPECT_EQ(tables.Find("EtcEffect.bin"), nullptr);  // read by the effect catalogue
    EXPECT_EQ(tables.Find("ItemWeapon.bin"), nullptr);  // read by the item script manager
    EXPECT_EQ(tables.Find("unknown.bin"), nullptr);
}

TEST_F(GameDataTablesTest, EveryTableOnceWithTheLayoutOfItsName) {
    std::set<std::string> names;
    for (const CGameDataTables::Entry& entry : CGameDataTables::Entries()) {
        SCOPED_TRACE(entry.fileName);
        EXPECT_TRUE(names.insert(entry.fileName).second);
        EXPECT_EQ(FindTableLayout(entry.fileName), &entry.layout());
    }
    // All but the effect catalogue's three and the item script manager's item and item data tables.
    const size_t itemDataTables = 10;
    EXPECT_EQ(names.size(), DataTableLayouts().size() - 3 - EquipItemTableLayouts().size() -
                                ItemTableLayouts().size() - itemDataTables);
    for (const char* itemData : {"Achieve.bin", "StatExchange.bin", "ItemWeaponEvolution.bin"})
        EXPECT_EQ(names.count(itemData), 0u) << itemData;
}

// The real client reads every one of these tables at start-up from the game folder that
// kavel-makedata builds from the readable sources, and says so in its developer trace.
TEST(GameDataTablesClient, TheClientReadsTheGeneratedTablesAtStartUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string trace;
    ASSERT_TRUE(kit::RunClientOnGeneratedGameFolder(root, trace)) << trace;
    for (const CGameDataTables::Entry& entry : CGameDataTables::Entries()) {
        const std::string line = std::string("table ") + entry.fileName + ": ";
        const size_t at = trace.find(line);
        ASSERT_NE(at, std::string::npos) << entry.fileName << "\n" << trace;
        const std::string rest = trace.substr(at + line.size(), 40);
        EXPECT_GT(std::atoi(rest.c_str()), 0) << entry.fileName << ": " << rest;
        const size_t end = rest.find(" records");
        ASSERT_NE(end, std::string::npos) << rest;
        EXPECT_NE(rest.compare(end + 8, 2, ", "), 0) << entry.fileName << " not read whole";
    }
}

}  // namespace
