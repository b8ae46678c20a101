// The weapon and guard effect tables read from "weaponseffect.txt" and "guarderseffect.txt" in the
// data folder of the root the engine runs from.
#include "effectengine/WeaponEffectTypeTable.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "effectengine/WeaponItemEffects.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBlazing = 28, kFrozen = 30, kReinforce1 = 157, kGuarder1 = 248, kGuarder2 = 249;

class WeaponEffectTypeTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine.SetModulePath((m_root.Path() + "/KavelClient").c_str());
        m_previous = g_pNuvor3D;
        g_pNuvor3D = &m_engine;
    }
    void TearDown() override { g_pNuvor3D = m_previous; }
    void Write(const char* name, const std::string& text) { m_root.WriteFile(std::string("data/") + name, text); }

    kit::TempDataRoot m_root;
    Nuvor3D m_engine;
    Nuvor3D* m_previous = nullptr;
};

TEST_F(WeaponEffectTypeTableTest, WeaponGroupsByNameUnmatchedSkippedGapsEndAndFirstGroupWins) {
    Write("weaponseffect.txt",
          "str eftype_0 = \"GAMEEFFECT_SUBTYPE_NO_SUCH\"; int 0_0 = 100;\n"
          "str eftype_1 = \"GAMEEFFECT_SUBTYPE_ITEM_BLAZING\"; int 1_0 = 101; int 1_1 = 102; int 1_2 = 0; int 1_3 = 103;\n"
          "str eftype_2 = \"GAMEEFFECT_SUBTYPE_ITEM_FROZEN\"; int 2_0 = 102; int 2_1 = 104;\n"
          "str eftype_4 = \"GAMEEFFECT_SUBTYPE_WEAPON_REINFORCE_LV1\"; int 4_0 = 105;\n"
          "int eftype_3 = 5; str 2_2 = \"106\";\n");
    WeaponEffectTypeTable table;
    EXPECT_EQ(table.GetWeaponEffectSubType(100), -1);       // group 0's name matches no subtype
    EXPECT_EQ(table.GetWeaponEffectSubType(101), kBlazing);
    EXPECT_EQ(table.GetWeaponEffectSubType(102), kBlazing);  // listed again under group 2
    EXPECT_EQ(table.GetWeaponEffectSubType(103), -1);       // behind the 0 that ends group 1
    EXPECT_EQ(table.GetWeaponEffectSubType(104), kFrozen);
    EXPECT_EQ(table.GetWeaponEffectSubType(105), -1);       // eftype_3 is no string: the groups end
    EXPECT_EQ(table.GetWeaponEffectSubType(106), -1);
    EXPECT_EQ(table.WeaponMap().size(), 3u);
}

TEST_F(WeaponEffectTypeTableTest, MissingWeaponFileIsReadAgainOnTheNextQuestion) {
    WeaponEffectTypeTable table;
    EXPECT_EQ(table.GetWeaponEffectSubType(101), -1);
    Write("weaponseffect.txt", "str eftype_0 = \"GAMEEFFECT_SUBTYPE_WEAPON_REINFORCE_LV1\"; int 0_0 = 101;");
    EXPECT_EQ(table.GetWeaponEffectSubType(101), kReinforce1);
}

TEST_F(WeaponEffectTypeTableTest, GuardSlotsFollowTheLevelListAndUnmatchedNamesMoveUp) {
    Write("guarderseffect.txt",
          "int lv = 2; int e_0 = 1; int e_1 = 0;\n"
          "int t_0 = 500;\n"
          "str 0_0 = \"GAMEEFFECT_SUBTYPE_GUARDER_REINFORCE_LV1_FANTASY\";\n"
          "str 0_1 = \"GAMEEFFECT_SUBTYPE_GUARDER_REINFORCE_LV2_FANTASY\";\n"
          "int t_1 = 501;\n"
          "str 1_0 = \"GAMEEFFECT_SUBTYPE_UNKNOWN_GUARD\";\n"
          "str 1_1 = \"GAMEEFFECT_SUBTYPE_GUARDER_REINFORCE_LV2_FANTASY\";\n"
          "int t_2 = 500; str 2_0 = \"GAMEEFFECT_SUBTYPE_ITEM_BLAZING\";\n"
          "int t_3 = 502;\n");
    WeaponEffectTypeTable table;
    EXPECT_EQ(table.GetGuardEffectSubType(500, 0), kGuarder2);
    EXPECT_EQ(table.GetGuardEffectSubType(500, 1), kGuarder1);
    EXPECT_EQ(table.GetGuardEffectSubType(500, 7), kGuarder1);  // past the list: its last slot
    // The unmatched first name left one entry, now in slot 0; slot 1 lies beyond the list.
    EXPECT_EQ(table.GetGuardEffectSubType(501, 1), kGuarder2);
    EXPECT_EQ(table.GetGuardEffectSubType(501, 0), -1);
    EXPECT_EQ(table.GetGuardEffectSubType(502, 0), -1);  // a repeated type word ended the groups
    EXPECT_EQ(table.GetGuardEffectSubType(900, 0), -1);
}

TEST_F(WeaponEffectTypeTableTest, GuardFileWithoutGroupsIsReadAgainWithoutGrowing) {
    Write("guarderseffect.txt", "int lv = 2; int e_0 = 1; int e_1 = 0;");
    WeaponEffectTypeTable table;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table.GetGuardEffectSubType(500, 0), -1);
    EXPECT_EQ(table.LevelList(), (std::vector<int>{1, 0}));
    Write("guarderseffect.txt", "int lv = 0; int e_0 = 1; int t_0 = 500; str 0_0 = \"GAMEEFFECT_SUBTYPE_ITEM_BLAZING\";");
    WeaponEffectTypeTable ignored;
    EXPECT_EQ(ignored.GetGuardEffectSubType(500, 0), -1);  // no level slots: the file is ignored
    EXPECT_TRUE(ignored.GuardMap().empty());
}

// The process's one table answers the weapon-item effect code: a listed weapon type shows its
// group's subtype before any enchant, a guard item the guarder entry of its option value.
TEST_F(WeaponEffectTypeTableTest, ItemSubtypesComeFromTheTables) {
    Write("weaponseffect.txt", "str eftype_0 = \"GAMEEFFECT_SUBTYPE_ITEM_FROZEN\"; int 0_0 = 2621559;");  // 0x280077
    Write("guarderseffect.txt",
          "int lv = 2; int e_0 = 0; int e_1 = 0; int e_2 = 1; int t_0 = 2621560;\n"  // 0x280078
          "str 0_0 = \"GAMEEFFECT_SUBTYPE_GUARDER_REINFORCE_LV1_FANTASY\";\n"
          "str 0_1 = \"GAMEEFFECT_SUBTYPE_GUARDER_REINFORCE_LV2_FANTASY\";");
    CWeaponScript script;
    NuvorItem listed(NuvorID2(0x280077, 1), &script);
    listed.SetAttribute(0, 2);
    listed.SetOption(85, 3);
    EXPECT_EQ(ItemSubtype(nullptr, &listed, 5), kFrozen);
    EXPECT_EQ(GetWeaponEffectTypeSubtype(nullptr, &listed, -1), kFrozen);
    NuvorItem other(NuvorID2(0x280079, 1), &script);
    other.SetAttribute(0, 2);
    EXPECT_EQ(GetWeaponEffectTypeSubtype(nullptr, &other, 5), 0);
    EXPECT_EQ(ItemSubtype(nullptr, &other, 5), 0);  // neither listed nor enchanted

    NuvorItem guard(NuvorID2(0x280078, 1), &script);
    guard.SetAttribute(0, 253);
    struct Case {
        int guarderClass, option79, option86, value;
    };
    for (const Case& c : {Case{11, 5, 2, 2}, Case{21, 5, 1, 1}, Case{17, 2, 7, 2}, Case{12, 2, 2, 0}}) {
        guard.SetAttribute(1, c.guarderClass);
        guard.SetOption(79, c.option79);
        guard.SetOption(86, c.option86);
        EXPECT_EQ(GetGuarderOptionValue(&guard), c.value) << c.guarderClass;
    }
    guard.SetAttribute(1, 11);
    guard.SetOption(86, 2);  // level 2: slot 1
    EXPECT_EQ(ItemSubtype(nullptr, &guard, 6), kGuarder2);
    guard.SetOption(86, 1);
    EXPECT_EQ(ItemSubtype(nullptr, &guard, 6), kGuarder1);
    guard.SetOption(86, 0);
    EXPECT_EQ(ItemSubtype(nullptr, &guard, 6), 0);
}

}  // namespace
