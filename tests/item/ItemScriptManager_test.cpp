/*
 * Writes small binary item tables into a temporary data folder, builds a CItemScriptManager on
 * that folder and checks what its lookups return. The constructor does the loading, so the tables,
 * the service index and the entity templates have to be in place before it runs. Tables shared by
 * the tests come from kit::WriteRequiredItemData, and a test then adds its own files or overwrites
 * the shared ones. Results are read back through Find and the side collections, with a
 * dynamic_cast where a field belongs to a derived script. The service index outlives a test, so
 * the fixture resets it on both sides.
 */
#include "EntityManager/EntityScriptManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "support/ItemKit.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/DataTableSchemas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

class ItemScriptManagerTest : public ::testing::Test {
protected:
    // The required tables have to exist before a test calls Load, because the constructor ends the
    // client when one is absent.
    void SetUp() override {
        SetServiceIndex(0);
        kit::WriteRequiredItemData(root);
    }
    // WeaponArmourAndShieldReadTheirServiceVariants leaves the index at 4. Without this reset,
    // code that runs later outside the fixture would still see it.
    void TearDown() override { SetServiceIndex(0); }

    // Reads the folder as it stands at the time of the call. A table written after Load is not
    // seen by the manager returned, so tests finish their Write calls first.
    std::unique_ptr<CItemScriptManager> Load(int serviceCode = 0) {
        return std::make_unique<CItemScriptManager>(root.Path() + "\\data", serviceCode);
    }
    // Writing a name that SetUp has already written replaces that table, which is how a test puts
    // its own rows into a required file.
    void Write(const kit::RecordFileBuilder& table, const std::string& file) { table.WriteTo(root, "data/" + file); }

    kit::TempDataRoot root;
};

TEST_F(ItemScriptManagerTest, WeaponRecordsBecomeWeaponScripts) {
    const TableLayout& layout = ItemWeaponTableLayout();
    kit::RecordFileBuilder weapons(layout);
    kit::AddItemRecord(weapons, layout, 0x280065, "Long Sword", 3)
        .Set("Weight", 12)
        .Set("EquipLevel", 20)
        .Set("AttackSpeed", 1500)
        .Set("Repair", 0xAB)
        .Set("ProductGrade", 3)
        .Set("MaxSocketMask", 4321)
        .Set("AttributeType0", int64_t(0))  // ignored: type 0
        .Set("AttributeValue0", 7)
        .Set("AttributeType1", 62)
        .Set("AttributeValue1", 5)
        .Set("AttributeType2", 62)  // the later pair of one type wins
        .Set("AttributeValue2", 9)
        .Set("AttributeType3", -4)
        .Set("AttributeValue3", 1)
        .Set("OptionType1", 33)
        .Set("OptionValue1", 6)
        .Set("HUMAN_MAN_EQUIP_MESH", "sword_hm")
        .Set("NOIR_EQUIP_MESH", "sword_noir")
        .Set("HALFING_MAN_EQUIP_MESH", "not read")
        .Set("HUMAN_WOMAN_EQUIP_MESH_CHNAGE", "sword_hw_change")
        .Set("EquipSound", "equip.wav")
        .Set("szItemExplain", "a sword");
    Write(weapons, "ItemWeapon.bin");

    auto manager = Load();
    // Find returns the base script, so the cast checks two things at once: it gives null both for
    // an absent type and for a script of another class.
    auto* weapon = dynamic_cast<CWeaponScript*>(manager->Find(0x280065));
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->displayName, "Long Sword");
    EXPECT_EQ(weapon->GetAttribute(IAT_ITEM_TYPE), 3);
    EXPECT_EQ(weapon->GetAttribute(IAT_WEIGHT), 12);
    EXPECT_EQ(weapon->GetAttribute(IAT_EQUIP_LEVEL), 20);
    EXPECT_EQ(weapon->GetAttribute(147), 0xAB);
    EXPECT_EQ(weapon->GetAttribute(IAT_MAX_STACK), 1);  // not filled by weapons
    EXPECT_EQ(weapon->GetAttribute(IAT_PRODUCT_GRADE), 3);  // from its own field
    EXPECT_EQ(weapon->GetAttribute(62), 9);
    // The pair with type -4 carried the value 1, yet it reads back as 0. Negative types are
    // dropped like type 0, and 77, which no pair names, also reads 0.
    EXPECT_EQ(weapon->GetAttribute(-4), 0);
    EXPECT_EQ(weapon->GetAttribute(77), 0);
    EXPECT_EQ(weapon->GetDefaultOption(33), 6);
    // Positions count from 1 at the right end of the decimal mask. In 4321, position 2 is the
    // digit 2 and position 1 is the digit 1; position 0 is no digit and gives 0.
    EXPECT_EQ(weapon->GetSocketMaskDigit(2), 2);
    EXPECT_EQ(weapon->GetSocketMaskDigit(1), 1);
    EXPECT_EQ(weapon->GetSocketMaskDigit(0), 0);
    EXPECT_EQ(weapon->equipMeshes.at(0x170180), "sword_hm");
    EXPECT_EQ(weapon->equipMeshes.at(0x174060), "sword_noir");
    // Only two of the mesh columns read here were filled, so the 16 entries show that an empty
    // column still gets its key. A key being present doesn't mean that there is a mesh name behind
    // it.
    EXPECT_EQ(weapon->equipMeshes.size(), 16u);
    EXPECT_EQ(weapon->changeMeshes.at(0x170100), "sword_hw_change");
    EXPECT_EQ(weapon->pickupSound, "item_pickup.wav");
    EXPECT_EQ(weapon->equipSound, "equip.wav");
    EXPECT_EQ(weapon->explain, "a sword");
    // The manager takes this value from the weapon table's AttackSpeed. It stays 0 when there is
    // no such table, as the next test shows.
    EXPECT_EQ(manager->GetDefaultAttackSpeed(), 1500);
    // An all-zero mask is a special case: position 2 gives 2, the position itself, and not the
    // digit 0.
    EXPECT_EQ(SocketMaskDigit(0, 2), 2);
}

TEST_F(ItemScriptManagerTest, LaterRecordsReplaceEarlierAndDisabledRecordsMakeNone) {
    const TableLayout& etcLayout = ItemEtcTableLayout();
    kit::RecordFileBuilder etc(etcLayout);
    // Kind 108 sends this script into GetEtcKind108Scripts as well as the main map. Type 500
    // occurs again in the quest table to make the two collections differ.
    kit::AddItemRecord(etc, etcLayout, 500, "first", 108);
    kit::AddItemRecord(etc, etcLayout, 501, "disabled").Set("Disable", 1);
    Write(etc, "ItemEtc.bin");
    const TableLayout& questLayout = ItemQuestTableLayout();
    kit::RecordFileBuilder quests(questLayout);
    kit::AddItemRecord(quests, questLayout, 500, "second").Set("MaxStack", 20);
    Write(quests, "ItemQuest.bin");

    auto manager = Load();
    ASSERT_NE(manager->Find(500), nullptr);
    // The quest table is loaded after the etc table, so its record takes over type 500 in the main
    // map. Changing the load order would change which script wins.
    EXPECT_EQ(manager->Find(500)->displayName, "second");
    EXPECT_EQ(manager->Find(500)->GetAttribute(IAT_MAX_STACK), 20);
    EXPECT_EQ(manager->Find(501), nullptr);
    // The etc table's side collection keeps its own script, still alive.
    ASSERT_EQ(manager->GetEtcKind108Scripts().count(500), 1u);
    EXPECT_EQ(manager->GetEtcKind108Scripts().at(500)->displayName, "first");
    EXPECT_EQ(manager->GetDefaultAttackSpeed(), 0);  // no weapon table
    // Neither table written by this test holds the money type, so its script doesn't depend on a
    // row in them.
    EXPECT_NE(manager->Find(kMoneyItemType), nullptr);
    EXPECT_EQ(manager->Find(kMoneyItemType)->dropSound, "money_drop.wav");
}

TEST_F(ItemScriptManagerTest, CharmFileFollowsTheServiceCode) {
    // Each file holds a single charm whose type is unique to it, so the type that Find knows later
    // tells which file was read.
    for (const auto& [file, type] : {std::pair<const char*, int>{"ItemCharm.bin", 1}, {"ItemCharm_h.bin", 2},
                                     {"ItemCharm_a.bin", 3}}) {
        const TableLayout& layout = ItemCharmTableLayout();
        kit::RecordFileBuilder charms(layout);
        kit::AddItemRecord(charms, layout, type, file).Set("SubType", 4);
        Write(charms, file);
    }
    // The pairs give a service code and the charm type expected for it. Codes 10, 11 and 13 read
    // the _h file, 12 reads the _a file, and 0 and 14 fall back to the plain one.
    for (const auto& [code, type] : {std::pair<int, int>{0, 1}, {10, 2}, {11, 2}, {13, 2}, {12, 3}, {14, 1}}) {
        auto manager = Load(code);
        SCOPED_TRACE(code);
        // Checks the absent types too, so that loading two charm files together would fail. For
        // code 12, type 3 must be found while 1 and 2 must give null.
        for (int charm : {1, 2, 3}) EXPECT_EQ(manager->Find(charm) != nullptr, charm == type) << charm;
        EXPECT_EQ(manager->Find(type)->GetAttribute(88), 4);
    }
}

TEST_F(ItemScriptManagerTest, WeaponArmourAndShieldReadTheirServiceVariants) {
    const TableLayout& layout = ItemArmorTableLayout();
    kit::RecordFileBuilder plain(layout), drop(layout);
    kit::AddItemRecord(plain, layout, 10, "plain armour");
    kit::AddItemRecord(drop, layout, 11, "drop armour")
        .Set("TRINITY_EQUIP_MESH", "trinity")
        .Set("DEKAN_WOMAN_EQUIP_MESH", "dekan_w")
        .Set("MATERIAL2", "cloth")
        .Set("TrinityEnable", 1);
    Write(plain, "ItemArmor.bin");
    Write(drop, "ItemArmor_Drop.bin");
    // The armour variant follows the global service index, not the code passed to Load, which
    // stays 0 here. It has to be set before Load because the file is chosen during construction.
    SetServiceIndex(4);
    auto manager = Load();
    // The _Drop file is read instead of the plain one, not on top of it, so the plain armour is
    // gone.
    EXPECT_EQ(manager->Find(10), nullptr);
    auto* armor = dynamic_cast<CArmorScript*>(manager->Find(11));
    ASSERT_NE(armor, nullptr);
    EXPECT_TRUE(armor->trinityEnable);
    EXPECT_EQ(armor->equipMeshes.count(0x174020), 0u);  // the armour skips the seventh mesh column
    EXPECT_EQ(armor->equipMeshes.size(), 16u);
    EXPECT_EQ(armor->equipMeshes.at(0x178000), "dekan_w");
    EXPECT_EQ(armor->material2, "cloth");
}

TEST_F(ItemScriptManagerTest, SideCollectionsAndRecipeLists) {
    const TableLayout& recipeLayout = ItemRecipeTableLayout();
    kit::RecordFileBuilder recipes(recipeLayout);
    // The kind picks the recipe list: 168 goes to list 1 and 202 to list 11. The disabled record
    // 703 has kind 168 too, so list 1 must still end up with one entry.
    kit::AddItemRecord(recipes, recipeLayout, 700, "recipe one", 168).Set("LeanLevel", 3);
    kit::AddItemRecord(recipes, recipeLayout, 701, "recipe eleven", 202);
    kit::AddItemRecord(recipes, recipeLayout, 702, "recipe 171", 171);
    kit::AddItemRecord(recipes, recipeLayout, 703, "disabled recipe", 168).Set("Disable", 1);
    Write(recipes, "ItemRecipe.bin");
    const TableLayout& resetLayout = ItemResetTableLayout();
    kit::RecordFileBuilder resets(resetLayout);
    kit::AddItemRecord(resets, resetLayout, 800, "reset a", 9).Set("Strength", 4).Set("Quickness", 6);
    kit::AddItemRecord(resets, resetLayout, 801, "reset b", 9);
    Write(resets, "ItemReset.bin");
    kit::RecordFileBuilder details(ItemEtcDetailsTableLayout());
    // Columns count from 1 and the vector from 0, so GetItem16 lands in getItems[15]. The
    // experience of 2^40 doesn't fit in 32 bits and would be cut if any step on the way narrowed
    // it.
    details.Add().Set("ID", 1).Set("EtcItemID", 900).Set("GetItem16", 77).Set("GetExp", int64_t(1) << 40);
    details.Add().Set("ID", 2).Set("EtcItemID", 900);
    Write(details, "ItemEtcDetails.bin");
    kit::RecordFileBuilder transitions(ItemWeaponTransitionTableLayout());
    transitions.Add().Set("Material_Weapon", 12).Set("SuccessRate", 40);
    Write(transitions, "ItemWeaponTransition.bin");
    kit::RecordFileBuilder attendance(AttendanceTableLayout());
    attendance.Add().Set("ID", 3).Set("Days_GetItem_28", 99);
    Write(attendance, "Attendance.bin");
    kit::RecordFileBuilder begin(BeginItemTableLayout());
    begin.Add().Set("ItemType", 5).Add().Set("ItemType", 6);
    Write(begin, "BeginItem.bin");

    auto manager = Load();
    ASSERT_NE(manager->GetRecipeList(1), nullptr);
    ASSERT_EQ(manager->GetRecipeList(1)->size(), 1u);
    EXPECT_EQ(manager->GetRecipeList(1)->front().size(), 684u);
    // Recipe lists hold record bytes, not scripts. Byte 4 is the low byte of the item type: 700 is
    // 2 * 256 + 188, so 188 is expected.
    EXPECT_EQ(manager->GetRecipeList(1)->front()[4], 700 & 0xFF);
    EXPECT_EQ(manager->GetRecipeList(11)->size(), 1u);
    // List 2 exists but has no recipes, while 4 is no list at all and gives null. Callers need the
    // null check before they look at the size.
    EXPECT_TRUE(manager->GetRecipeList(2)->empty());
    EXPECT_EQ(manager->GetRecipeList(4), nullptr);
    EXPECT_NE(manager->Find(702), nullptr);  // kind 171: a script, no list
    EXPECT_EQ(manager->Find(700)->GetAttribute(79), 3);
    ASSERT_NE(manager->GetResetScripts(9), nullptr);
    ASSERT_EQ(manager->GetResetScripts(9)->size(), 2u);
    // Scripts of one reset kind keep their record order, so the front is type 800. Strength fills
    // stats[0] and Quickness stats[5].
    EXPECT_EQ(manager->GetResetScripts(9)->front()->stats[0], 4);
    EXPECT_EQ(manager->GetResetScripts(9)->front()->stats[5], 6);
    const EtcItemDetails* entry = manager->GetEtcDetails(900);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, 1);  // the first entry of an id stays
    ASSERT_EQ(entry->getItems.size(), 16u);
    EXPECT_EQ(entry->getItems[15], 77);
    EXPECT_EQ(entry->getExp, int64_t(1) << 40);
    EXPECT_EQ(manager->GetEtcDetails(901), nullptr);
    EXPECT_EQ(manager->GetBeginItems().size(), 2u);
    // The embedded item data managers read their own files from the same folder.
    EXPECT_EQ(RecordField(ItemWeaponTransitionTableLayout(), manager->FindWeaponTransition(12), "SuccessRate"), 40);
    EXPECT_EQ(manager->FindWeaponTransition(13), nullptr);
    EXPECT_EQ(RecordField(AttendanceTableLayout(), manager->GetAttendanceTable().Find(3), "Days_GetItem_28"), 99);
    EXPECT_FALSE(manager->HasWeaponEvolution(1));
}

TEST_F(ItemScriptManagerTest, FindByDisplayNameComparesWholeNames) {
    const std::string stem(49, 'n');  // the longest name the tables hold
    const TableLayout& layout = ItemPotionTableLayout();
    kit::RecordFileBuilder potions(layout);
    kit::AddItemRecord(potions, layout, 30, "Potion");
    // Written after type 30 but with a lower type, so the lookup must return 20 whatever the order
    // in the file.
    kit::AddItemRecord(potions, layout, 20, "Potion");
    kit::AddItemRecord(potions, layout, 40, stem);
    Write(potions, "ItemPotion.bin");
    auto manager = Load();
    ASSERT_NE(manager->FindByDisplayName("Potion"), nullptr);
    EXPECT_EQ(manager->FindByDisplayName("Potion")->type, 20);  // ascending type order
    EXPECT_EQ(manager->FindByDisplayName("potion"), nullptr);
    ASSERT_NE(manager->FindByDisplayName(stem), nullptr);
    EXPECT_EQ(manager->FindByDisplayName(stem)->type, 40);
    // This name is 50 characters long and shares its first 49 with a stored one. A comparison cut
    // off at the table's limit would wrongly match it.
    EXPECT_EQ(manager->FindByDisplayName(stem + "x"), nullptr);
}

TEST_F(ItemScriptManagerTest, MountSiegeSocketAndBuffScrollFields) {
    const TableLayout& ridingLayout = ItemRidingTableLayout();
    kit::RecordFileBuilder riding(ridingLayout);
    // SafeZone is given as 7 to show that the script keeps a flag: any comparison with the raw
    // column value would fail, since it reads back as 1.
    kit::AddItemRecord(riding, ridingLayout, 60, "wolf").Set("Name", "in_etc_riding_wolf").Set("Speed", 140)
        .Set("SafeZone", 7).Set("MaxStack", 50).Set("TimerValue", 3);
    Write(riding, "ItemRiding.bin");
    const TableLayout& siegeLayout = ItemSiegeTableLayout();
    kit::RecordFileBuilder siege(siegeLayout);
    kit::AddItemRecord(siege, siegeLayout, 61, "farm kit").Set("Addon Building Type", "DEF_FARM_FOR_ITEM");
    Write(siege, "ItemSiege.bin");
    const TableLayout& socketLayout = ItemSocketTableLayout();
    kit::RecordFileBuilder sockets(socketLayout);
    // Both gems carry the same attribute and option pairs, so only SocketType decides the result.
    // Type 1 takes the attribute pair 20/15, type 2 the option pair 3/4.
    kit::AddItemRecord(sockets, socketLayout, 62, "attr gem").Set("SocketType", 1)
        .Set("AttributeType0", 20).Set("AttributeValue0", 15).Set("OptionType0", 3).Set("OptionValue0", 4);
    kit::AddItemRecord(sockets, socketLayout, 63, "opt gem").Set("SocketType", 2)
        .Set("AttributeType0", 20).Set("AttributeValue0", 15).Set("OptionType0", 3).Set("OptionValue0", 4);
    Write(sockets, "ItemSocket.bin");
    const TableLayout& buffLayout = ItemBuffScrollTableLayout();
    kit::RecordFileBuilder buffs(buffLayout);
    kit::AddItemRecord(buffs, buffLayout, 64, "buff").Set("szEnglishName", "buff_en").Set("SkillKind2", 4000)
        .Set("SkillLevel2", 5).Set("nMaxStack", 10).Set("UseMaxLevel", 90);
    Write(buffs, "ItemBuffScroll.bin");

    auto manager = Load();
    auto* mount = dynamic_cast<CRidingScript*>(manager->Find(60));
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->GetAttribute(33), 140);
    EXPECT_EQ(mount->safeZone, 1);
    EXPECT_EQ(mount->GetAttribute(IAT_MAX_STACK), 1);  // its "MaxStack" column is not used
    EXPECT_EQ(mount->GetAttribute(IAT_TIMER_TYPE), 3);
    EXPECT_EQ(mount->ridingEntityType, 0u);  // no entity templates here
    EXPECT_EQ(manager->Find(61)->buildingType, 0x2000000u);
    auto* attrGem = dynamic_cast<CSocketScript*>(manager->Find(62));
    auto* optGem = dynamic_cast<CSocketScript*>(manager->Find(63));
    ASSERT_TRUE(attrGem && optGem);
    EXPECT_EQ(attrGem->socketValueType, 20);
    EXPECT_EQ(attrGem->socketValue, 15);
    EXPECT_EQ(optGem->socketValueType, 3);
    EXPECT_EQ(optGem->socketValue, 4);
    auto* buff = dynamic_cast<CBuffScrollScript*>(manager->Find(64));
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->name, "buff_en");
    EXPECT_EQ(buff->GetAttribute(97), 4000);
    // Skill levels are looked up by the attribute number of the skill slot, here 97 for
    // SkillKind2, not by the skill 4000. A number without a level, such as 5, gives 0.
    EXPECT_EQ(buff->GetSkillLevel(97), 5);
    EXPECT_EQ(buff->GetSkillLevel(5), 0);
    EXPECT_EQ(buff->GetAttribute(IAT_MAX_STACK), 10);
    EXPECT_EQ(buff->maxLevel, 90);
}

TEST_F(ItemScriptManagerTest, MountsTakeTheVehicleOfTheirRidingKind) {
    const TableLayout& layout = ItemRidingTableLayout();
    kit::RecordFileBuilder riding(layout);
    kit::AddItemRecord(riding, layout, 70, "wolf").Set("Name", "IN_ETC_RIDING_WOLF");
    kit::AddItemRecord(riding, layout, 71, "seahorse").Set("Name", "in_etc_riding_seahorse");
    Write(riding, "ItemRiding.bin");
    // Load isn't handed this object, so the item manager reaches it by itself. It has to be filled
    // before Load and is declared first, so it also outlives the manager.
    EntityScriptManager entities(root.Path() + "\\entities");
    // The kind 0 vehicle is a decoy. GetRidingKind gives 0 for unknown names, and a mount whose
    // kind has no vehicle must get 0 instead of this template.
    for (const auto& [typeWord, kind] : {std::pair<uint32_t, int>{0x4F0001, 0}, {0x4F0002, 2}}) {
        auto vehicle = std::make_unique<CVehicleAsItemScript>();
        vehicle->TypeWord = typeWord;
        vehicle->VehicleKind = kind;
        entities.Insert(std::move(vehicle));
    }
    auto manager = Load();
    EXPECT_EQ(dynamic_cast<CRidingScript&>(*manager->Find(70)).ridingEntityType, 0x4F0002u);
    EXPECT_EQ(dynamic_cast<CRidingScript&>(*manager->Find(71)).ridingEntityType, 0u);  // no vehicle of kind 19
}

TEST(ItemScripts, RidingKindsAreMatchedInAnyCase) {
    EXPECT_EQ(GetRidingKind("in_etc_riding_wolf"), 2);
    EXPECT_EQ(GetRidingKind("IN_ETC_RIDING_SEAHORSE"), 19);
    EXPECT_EQ(GetRidingKind("in_etc_riding_unknown"), 0);
    EXPECT_EQ(GetRidingKind(""), 0);
}

}  // namespace

namespace {

// Each required table of the manager: without it a box names the file and the client ends with -1.
TEST(ItemScriptManagerRequired, AMissingRequiredTableShowsItsBoxAndExits) {
    for (const char* missing : {"Attendance.bin", "LuckyNumber.bin", "transcendenceracipe.bin",
                                "ItemSpiritWeaponGrowth.bin", "ItemWeaponTransition.bin", "ItemWeaponEvolution.bin"}) {
        // A fresh folder per round means that exactly one required file is missing, so the box can
        // be tied to that name.
        kit::TempDataRoot root;
        kit::WriteRequiredItemData(root);
        // The removal must succeed; otherwise the table was never written and the round would
        // prove nothing about its absence.
        ASSERT_EQ(std::remove((root.Path() + "/data/" + missing).c_str()), 0) << missing;
        kit::MessageBoxRecorder boxes;
        // Turns the client's exit into an exception, so the test process survives. Both this and
        // the box recorder must be alive before the manager is constructed.
        kit::ExitTrap trap;
        // Starts at 0 so that a load which returns normally also fails the check for -1.
        int code = 0;
        try {
            CItemScriptManager scripts(root.Path() + "\\data", 0);
            ADD_FAILURE() << missing << ": the load went on";
        } catch (const kit::ExitTrap::Exited& exited) {
            code = exited.code;
        }
        EXPECT_EQ(code, -1) << missing;
        // Has to be an ASSERT, as the next line indexes the first box.
        ASSERT_EQ(boxes.Boxes().size(), 1u) << missing;
        EXPECT_NE(boxes.Boxes()[0].text.find(missing), std::string::npos) << boxes.Boxes()[0].text;
    }
}

TEST(ItemScriptManagerRequired, DuplicateAttendanceIdsKeepTheFirst) {
    kit::TempDataRoot root;
    kit::WriteRequiredItemData(root);
    // Must come after WriteRequiredItemData, which writes an Attendance.bin of its own and would
    // replace these rows.
    kit::RecordFileBuilder(AttendanceTableLayout())
        .Add().Set("ID", 4).Set("Days_GetItem_1", 11)
        .Add().Set("ID", 4).Set("Days_GetItem_1", 22)
        .WriteTo(root, "data/Attendance.bin");
    CItemScriptManager scripts(root.Path() + "\\data", 0);
    // The first row wins here, 11 and not 22. Item scripts work the other way round: there a later
    // record of the same type replaces the earlier one.
    EXPECT_EQ(RecordField(AttendanceTableLayout(), scripts.GetAttendanceTable().Find(4), "Days_GetItem_1"), 11);
    EXPECT_EQ(scripts.GetAttendanceTable().Find(5), nullptr);
}

}  // namespace
