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
    kit::RecordFileBuilder weapons(ItemWeaponTableLayout());
    weapons.Add().Set("ID", 1).Add().Set("ID", 2);
    weapons.WriteTo(root, "data/ItemWeapon.bin");
    kit::RecordFileBuilder dropWeapons(ItemWeaponTableLayout());
    dropWeapons.Add().Set("ID", 9);
    dropWeapons.WriteTo(root, "data/ItemWeapon_Drop.bin");
    kit::RecordFileBuilder monsters(MonsterTableLayout());
    monsters.Add().Set("Type", 0x20001).Set("Name", "wolf").AppendRaw("tail");
    monsters.WriteTo(root, "data/monster_drop.bin");
    kit::RecordFileBuilder crimes(CrimeTableLayout());
    crimes.AddKnown(1);
    crimes.WriteTo(root, "data/crime.bin");
    root.WriteFile("data/ItemPotion.bin", "");

    // Under service 4 the variant tables read their "_Drop" files, except Portal.bin and ItemWeapon.bin,
    // which keep their plain names; the others their own names.
    SetServiceIndex(4);
    CGameDataTables tables;
    EXPECT_EQ(CGameDataTables::GetInstance(), &tables);
    EXPECT_EQ(tables.Find("ItemWeapon.bin"), nullptr);  // nothing before the load
    EXPECT_EQ(tables.Load(Folder()), 3);  // the plain weapons, crime.bin and the empty potion file
    EXPECT_EQ(tables.GetTableCount(), CGameDataTables::Entries().size());

    const CSchemaTable* weapon = tables.Find("C:\\game\\data\\ITEMWEAPON.BIN");
    ASSERT_NE(weapon, nullptr);
    ASSERT_EQ(weapon->GetRecordCount(), 2);
    EXPECT_EQ(weapon->GetInt(0, weapon->Layout().FieldIndex("ID")), 1);
    EXPECT_TRUE(tables.WasLoaded("ItemWeapon.bin"));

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
    EXPECT_TRUE(tables.WasLoaded("ItemPotion.bin"));
    EXPECT_EQ(tables.Find("EtcEffect.bin"), nullptr);  // read by the effect catalogue
    EXPECT_EQ(tables.Find("unknown.bin"), nullptr);
}

TEST_F(GameDataTablesTest, EveryTableOnceWithTheLayoutOfItsName) {
    std::set<std::string> names;
    for (const CGameDataTables::Entry& entry : CGameDataTables::Entries()) {
        SCOPED_TRACE(entry.fileName);
        EXPECT_TRUE(names.insert(entry.fileName).second);
        EXPECT_EQ(FindTableLayout(entry.fileName), &entry.layout());
    }
    EXPECT_EQ(names.size(), DataTableLayouts().size() - 2);
}

// The real client reads every one of these tables at start-up from the game folder that
// kavel-makedata builds from the readable sources, and says so in its developer trace.
TEST(GameDataTablesClient, TheClientReadsTheGeneratedTablesAtStartUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string makedata = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-makedata";
    ASSERT_TRUE(std::filesystem::exists(makedata));
    const std::string command =
        makedata + " '" + std::string(KAVEL_SOURCE_DIR) + "/data' '" + root.Path() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::copy_file(KAVEL_CLIENT_PATH, root.Path() + "/KavelClient");
    root.WriteFile("Tam.cfg", "");
    root.WriteFile("config.cfg", "setvariable WINDOWMODE 1\nsetvariable DeveloperTraceLevel 1\n");

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(),
                             {{"KAVEL_NO_BOXES", "1"},
                              {"XDG_DATA_HOME", root.UserDataDir()},
                              {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    kit::X11Session x;
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), 10000, window)) << client.Stderr();
    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(10000, code));
    EXPECT_EQ(code, 0);
    const std::string trace = client.Stderr();
    for (const CGameDataTables::Entry& entry : CGameDataTables::Entries()) {
        const std::string line = std::string("table ") + entry.fileName + ": 2 records";
        const size_t at = trace.find(line);
        ASSERT_NE(at, std::string::npos) << entry.fileName << "\n" << trace;
        EXPECT_NE(trace.compare(at + line.size(), 2, ", "), 0) << entry.fileName << " not read whole";
    }
}

}  // namespace
