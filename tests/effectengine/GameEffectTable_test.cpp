// The game-effect catalogue from golden "GameEffect.bin" rows and find maps written by the test kit.
#include "effectengine/GameEffectTable.h"

#include "support/EffectFiles.h"
#include "support/TestKit.h"
#include "tables/EffectTableSchemas.h"
#include "tables/TableText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Fills the five fields that the tests vary in almost each row. The others keep the record's
// defaults, which are exported below as empty texts and zeros, so a test sets ownerText,
// checkRange, rangeText or disabled itself where it matters.
kit::GameEffectRowRecord Row(uint32_t id, int32_t owner, const std::string& type, const std::string& subtype,
                             const std::string& effect) {
    kit::GameEffectRowRecord r;
    r.id = id;
    r.ownerKey = owner;
    r.type = type;
    r.subtype = subtype;
    r.effect = effect;
    return r;
}

// The length is bounded by the array, so a name that fills it without a terminator is still read
// only to its end.
std::string NameOf(const GameEffectInfo& info) { return std::string(info.name, strnlen(info.name, sizeof info.name)); }

class GameEffectTableTest : public ::testing::Test {
protected:
    // Writes the rows before the table is built, because the constructor reads the file and
    // lookups work straight after it. The file must sit in "data" under the name GameEffect.bin;
    // each call replaces the rows of the one before.
    std::unique_ptr<CGameEffectTable> Load(const std::vector<kit::GameEffectRowRecord>& rows) {
        root.WriteFile("data/GameEffect.bin", kit::GameEffectFileBytes(rows));
        return std::make_unique<CGameEffectTable>(root.Path() + "\\data");
    }
    kit::TempDataRoot root;
};

TEST_F(GameEffectTableTest, RowsAreFiledByTypeFirstRowWinsAndDisabledRowsAreSkipped) {
    auto first = Row(11, 500, "GAMEEFFECT_TYPE_MONSTER", "GAMEEFFECT_SUBTYPE_M_CREATE", "M_Create_A");
    // With checkRange set and an ordinary subtype, the range text is read as a number: "350.5"
    // comes back as extraRange 350.5.
    first.checkRange = 1;
    first.rangeText = "350.5";
    // Same type, owner and subtype as row 11, so both compete for one key. The lookup below must
    // give id 11 and not 12.
    auto second = Row(12, 500, "GAMEEFFECT_TYPE_MONSTER", "GAMEEFFECT_SUBTYPE_M_CREATE", "M_Create_B");
    auto disabled = Row(13, 501, "GAMEEFFECT_TYPE_MONSTER", "GAMEEFFECT_SUBTYPE_M_CREATE", "M_Off");
    disabled.disabled = 1;
    auto unknownType = Row(14, 502, "GAMEEFFECT_TYPE_SOMETHING", "GAMEEFFECT_SUBTYPE_M_CREATE", "Nothing");
    auto etc = Row(15, 4, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_MONSTERSAFEZONE", "Etc_Safe");
    // Item rows are keyed by the weapon kind named in the owner text, not by ownerKey, which is 0
    // here. "IT_WEAPON_BOW" becomes kind 11, the first argument of the item lookup below.
    auto item = Row(16, 0, "GAMEEFFECT_TYPE_ITEM", "GAMEEFFECT_SUBTYPE_ITEM_BLAZING", "I_Blaze");
    item.ownerText = "IT_WEAPON_BOW";
    // The kind name is not a known one, so this row has no key to be filed under and is left out
    // of the count.
    auto badKind = Row(17, 0, "GAMEEFFECT_TYPE_ITEM", "GAMEEFFECT_SUBTYPE_ITEM_BLAZING", "I_Bad");
    badKind.ownerText = "IT_WEAPON_SPOON";
    auto energy = Row(18, 0, "GAMEEFFECT_TYPE_ENERGYEFFECT", "GAMEEFFECT_SUBTYPE_RACE_ELF_MAN", "E_Elf");
    energy.ownerText = "IT_GUARDER";
    auto unknownSub = Row(19, 9, "GAMEEFFECT_TYPE_PET", "GAMEEFFECT_SUBTYPE_PET_NOSUCH", "P_Unknown");
    auto table = Load({first, second, disabled, unknownType, etc, item, badKind, energy, unknownSub});

    GameEffectInfo info;
    ASSERT_TRUE(table->GetMonsterEffect(500, 1, info));
    EXPECT_EQ(info.id, 11);
    EXPECT_EQ(NameOf(info), "M_Create_A");
    EXPECT_EQ(info.checkRange, 1);
    EXPECT_FLOAT_EQ(info.extraRange, 350.5f);
    EXPECT_FALSE(table->GetMonsterEffect(501, 1, info));
    EXPECT_EQ(info.id, -1);
    EXPECT_EQ(NameOf(info), "M_Create_A");  // a miss writes the id only
    EXPECT_TRUE(table->GetEtcEffect(4, 71, info));
    EXPECT_EQ(table->GetItemEffectFileName(11, 28), "I_Blaze");
    EXPECT_EQ(table->GetEnergyEffectName(253, 143), "E_Elf");
    // The race form takes a type word and works out the subtype itself: 0x170280 leads to 143, the
    // same entry as the direct lookup above.
    EXPECT_EQ(table->GetEnergyEffectNameForRace(253, 0x170280), "E_Elf");
    EXPECT_TRUE(table->GetPetEffect(9, -1, info));  // an unknown subtype files under -1
    // Of the nine rows five are filed: 11, 15, 16, 18 and 19. Row 12 repeats a key, 13 is
    // disabled, 14 has an unknown type and 17 an unknown weapon kind.
    EXPECT_EQ(table->GetFiledCount(), 5u);
    EXPECT_EQ(table->GetMonsterEffectName(777, 1), "NoEffectFile");
}

TEST_F(GameEffectTableTest, MonsterSkillRowsFileUnderTheOwnerTextAndThePhaseNamedByTheRangeText) {
    // For this subtype the columns change their meaning: the owner text holds the monster's number
    // 1001, ownerKey the skill 7, and the range text names the phase, here casting, which is
    // subtype 13. The lookup takes them in that order.
    auto monsterSkill = Row(21, 7, "GAMEEFFECT_TYPE_SKILL", "GAEMEFFECT_SUBTYPE_SE_MONSTERSKILL", "MS_Cast");
    monsterSkill.ownerText = "1001";
    monsterSkill.rangeText = "GAMEEFFECT_SUBTYPE_SE_CASTING";
    monsterSkill.checkRange = 1;
    auto guard = Row(22, 30, "GAMEEFFECT_TYPE_SKILL", "GAEMEFFECT_SUBTYPE_SE_NPCGUARD_SKILL", "G_End");
    guard.ownerText = "88";
    guard.rangeText = "GAMEEFFECT_SUBTYPE_SE_END";
    auto plain = Row(23, 7, "GAMEEFFECT_TYPE_SKILL", "GAMEEFFECT_SUBTYPE_SE_PROG_B", "Arrow_7");
    auto table = Load({monsterSkill, guard, plain});

    GameEffectInfo info;
    ASSERT_TRUE(table->GetMonsterSkillEffect(1001, 7, 13, info));
    EXPECT_EQ(NameOf(info), "MS_Cast");
    // The row has checkRange 1, but its range text was spent on the phase name, so no range may
    // come out of it.
    EXPECT_EQ(info.checkRange, 0);
    EXPECT_EQ(info.extraRange, 0.0f);
    EXPECT_FALSE(table->GetSkillEffect(7, 18, info));
    EXPECT_TRUE(table->GetNpcGuardSkillEffect(88, 30, 17, info));
    // Guard skills are kept apart from monster skills: the same three keys that just found "G_End"
    // find nothing here.
    EXPECT_FALSE(table->GetMonsterSkillEffect(88, 30, 17, info));
    // The Find functions take no table and answer from the living catalogue. Ownership is taken
    // out of the pointer so that the test can delete the catalogue midway and ask again.
    CGameEffectTable* keep = table.release();  // the one catalogue
    EXPECT_TRUE(FindSkillPhaseEffect(0x10007, 0, info) == false);
    EXPECT_TRUE(FindMonsterSkillEffect(1001, 7, 13, info));
    EXPECT_EQ(keep->GetArrowEffectName(0x30000, 7, 11), "Arrow_7");
    EXPECT_EQ(keep->GetArrowEffectName(0x30000, 7, 12), "W_BArrow_common");  // a cross-bow asks subtype 20
    // The fallback depends on the type word too: with 0x40001 the same skill and bow that gave
    // "Arrow_7" get the common arrow.
    EXPECT_EQ(keep->GetArrowEffectName(0x40001, 7, 11), "W_BArrow_common");
    delete keep;
    // The same call succeeded before the delete. With no catalogue left it must answer false and
    // set the id to -1, not reach into the freed table.
    EXPECT_FALSE(FindMonsterSkillEffect(1001, 7, 13, info));
    EXPECT_EQ(info.id, -1);
}

TEST(GameEffectNames, NamesAndCodesKeepTheTablesSpelling) {
    // Names are compared letter for letter, odd spellings included. The small "t" in "GAMEEFFECt"
    // belongs to code 3, and the regular spelling on the next line is unknown, so tidying a name
    // in the table would lose the rows that use it.
    EXPECT_EQ(CGameEffectTable::GetSubTypeCode("GAMEEFFECt_SUBTYPE_M_STATE1"), 3);
    EXPECT_EQ(CGameEffectTable::GetSubTypeCode("GAMEEFFECT_SUBTYPE_M_STATE1"), -1);
    EXPECT_EQ(CGameEffectTable::GetSubTypeCode("GAMEEFFECT_SUTTYPE_ETC_VEHICLE_STATE"), 222);
    EXPECT_EQ(CGameEffectTable::GetSubTypeCode("GAMEEFFECT_SUBTYPE_GUARDER_REINFORCE_LV9_TRODAZO"), 292);
    EXPECT_STREQ(CGameEffectTable::GetSubTypeName(192), "GAEMEFFECT_SUBTYPE_SE_NPCGUARD_SKILL");
    EXPECT_STREQ(CGameEffectTable::GetSubTypeName(0), "UnknownType");
    // Valid subtype codes run from 1 to 292; the numbers on either side give the placeholder name.
    EXPECT_STREQ(CGameEffectTable::GetSubTypeName(293), "UnknownType");
    EXPECT_STREQ(CGameEffectTable::GetTypeName(0), "UnknownType");
    EXPECT_STREQ(CGameEffectTable::GetTypeName(11), "UnknownType");
    EXPECT_STREQ(CGameEffectTable::GetTypeName(10), "GAMEEFFECT_TYPE_ENERGYEFFECT");
    EXPECT_EQ(CGameEffectTable::GetTypeCode("GAMEEFFECT_TYPE_NPC"), 9);
    EXPECT_EQ(CGameEffectTable::GetWeaponKind("IT_SPIRIT_ORB"), 235);
    EXPECT_EQ(CGameEffectTable::GetWeaponKind("it_weapon_bow"), -1);
    // Going from code to name and back also catches a name entered twice, since one of its two
    // codes would then come back as the other.
    for (int code = 1; code <= kGameEffectSubTypeCount; ++code)
        EXPECT_EQ(CGameEffectTable::GetSubTypeCode(CGameEffectTable::GetSubTypeName(code)), code);
}

TEST(GameEffectNames, AttackPhasesMapByTheirLowByte) {
    // Only the low byte selects the case: 0x101 has low byte 1 and gives 17 like plain 1. A phase
    // without a case is returned whole, so 0x105 stays 0x105 and is not cut down to 5.
    const std::pair<int, int> cases[] = {{1, 17}, {0x101, 17}, {2, 13}, {3, 13}, {4, 12}, {6, 14},
                                         {7, 16}, {8, 15},     {5, 5},  {0x105, 0x105}, {0, 0}};
    for (auto [phase, subtype] : cases) EXPECT_EQ(MapAttackPhaseToSubtype(phase), subtype) << phase;
}

TEST_F(GameEffectTableTest, FindMapsKeepTheFirstIdAndStopAtTheEndOfTheFile) {
    auto table = Load({});
    // Three records give two entries, because the second record for id 5 is dropped and "Sword_A"
    // stays.
    root.WriteFile("data/KavelSwordEffectFindMap.eef", kit::FindMapBytes({{5, "Sword_A"}, {5, "Sword_B"}, {6, "Sword_C"}}));
    // A count far past the records there are reads what is there.
    root.WriteFile("data/KavelFlyingEffectFindMap.eef", kit::FindMapBytes({{1, "Fly_A"}}, 0x7FFFFFFF));
    // The map files were written after the table was built, so they have to be loaded by this
    // separate call.
    table->LoadFindMaps(root.Path() + "\\data");
    ASSERT_EQ(table->GetSwordFindMap().size(), 2u);
    EXPECT_EQ(table->GetSwordFindMap().at(5), "Sword_A");
    ASSERT_EQ(table->GetFlyingFindMap().size(), 1u);
    EXPECT_EQ(table->GetFlyingFindMap().at(1), "Fly_A");
    // A name filling its whole field ends at the field.
    std::string full = kit::FindMapBytes({{9, std::string(60, 'x')}});
    CGameEffectTable::FindMap map;
    EXPECT_EQ(CGameEffectTable::ReadFindMap(reinterpret_cast<const uint8_t*>(full.data()), full.size(), map), 1u);
    // All 60 letters must survive; a reader that reserved the last byte for a terminator would
    // return 59.
    EXPECT_EQ(map.at(9).size(), 60u);
}

TEST_F(GameEffectTableTest, AMissingFileLeavesEveryLookupEmpty) {
    // The folder does not exist, and construction must still succeed. Lookups then miss and the
    // name getters return their fallback names.
    CGameEffectTable table(root.Path() + "\\nowhere");
    GameEffectInfo info;
    EXPECT_FALSE(table.GetSkillEffect(1, 12, info));
    EXPECT_EQ(table.GetSkillEffectName(1, 12), "NoEffectFile");
    EXPECT_EQ(table.GetArrowEffectName(0x30000, 1, 11), "W_BArrow_common");
    EXPECT_EQ(table.GetFiledCount(), 0u);
}

// The file's layout, beside the other tables' layouts: three golden rows read, exported as the data
// tools' text and imported back to the same bytes; the catalogue reads the same rows.
TEST_F(GameEffectTableTest, TheLayoutExportsTheThreeGoldenRows) {
    // The id is above 2147483647, so it would turn negative if the column were read as signed. The
    // owner key of the next row, -4, checks the opposite for its column.
    auto monster = Row(3000000001u, 500, "GAMEEFFECT_TYPE_MONSTER", "GAMEEFFECT_SUBTYPE_M_CREATE", "M_Create_A");
    monster.checkRange = 1;
    monster.rangeText = "350.5";
    auto etc = Row(21, -4, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_MONSTERSAFEZONE", "Etc_Safe");
    auto item = Row(22, 0, "GAMEEFFECT_TYPE_ITEM", "GAMEEFFECT_SUBTYPE_ITEM_BLAZING", "I_Blaze");
    item.ownerText = "IT_WEAPON_BOW";
    // The layout still reads and exports a disabled row, with 1 in the last column; only the
    // catalogue leaves it out.
    item.disabled = 1;
    const std::string bytes = kit::GameEffectFileBytes({monster, etc, item});
    // The file is nothing but records of 268 bytes, 804 for three, with no header or count in
    // front.
    ASSERT_EQ(bytes.size(), 3u * 268u);
    const std::string path = root.WriteFile("data/GameEffect.bin", bytes);

    CSchemaTable table(GameEffectTableLayout());
    ASSERT_EQ(table.LoadFile(path.c_str()), 1);
    ASSERT_EQ(table.GetRecordCount(), 3);
    const std::string text = ExportTableText(table);
    EXPECT_EQ(text,
              "ID\tOwnerKey\tOwnerText\tType\tSubType\tEffectName\tCheckRange\tRangeText\tDisabled\n"
              "3000000001\t500\t\tGAMEEFFECT_TYPE_MONSTER\tGAMEEFFECT_SUBTYPE_M_CREATE\tM_Create_A\t1\t350.5\t0\n"
              "21\t-4\t\tGAMEEFFECT_TYPE_ETC\tGAMEEFFECT_SUBTYPE_ETC_MONSTERSAFEZONE\tEtc_Safe\t0\t\t0\n"
              "22\t0\tIT_WEAPON_BOW\tGAMEEFFECT_TYPE_ITEM\tGAMEEFFECT_SUBTYPE_ITEM_BLAZING\tI_Blaze\t0\t\t1\n");
    std::vector<uint8_t> rebuilt;
    std::string err;
    ASSERT_TRUE(ImportTableText(GameEffectTableLayout(), text, rebuilt, err)) << err;
    // Comparing whole files also covers the bytes behind short texts, which the import has to
    // rebuild exactly.
    EXPECT_EQ(std::string(rebuilt.begin(), rebuilt.end()), bytes);

    // The catalogue's own schema has no columns; its rows are the same.
    CGameEffectRecordTable own;
    ASSERT_EQ(own.LoadFile(path.c_str()), 1);
    const GameEffectRow first = GameEffectRow::Parse(own.GetRecord(0));
    EXPECT_EQ(first.id, 3000000001u);
    EXPECT_EQ(first.rangeText, "350.5");
    EXPECT_EQ(GameEffectRow::Parse(own.GetRecord(2)).ownerText, "IT_WEAPON_BOW");
    // Reads the file written above, since its path is the data folder's GameEffect.bin.
    CGameEffectTable catalogue(root.Path() + "\\data");
    EXPECT_EQ(catalogue.GetFiledCount(), 2u);  // the third row is disabled
    GameEffectInfo info;
    ASSERT_TRUE(catalogue.GetEtcEffect(-4, 71, info));
    EXPECT_EQ(NameOf(info), "Etc_Safe");
}

}  // namespace
