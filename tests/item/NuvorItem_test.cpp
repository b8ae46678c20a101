/*
 * Checks single items apart from any inventory: how an item is filled from a raw record or a bare
 * identity, how it is written back, and what it answers about itself. Values pass through a packed
 * record with narrow fields, so the tests look closely at signs, cut values and dropped options.
 * Reinforcement and set answers also depend on the item's category and script, which each test
 * supplies itself.
 */
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/QrItem.h"
#include "support/ItemKit.h"
#include "support/TableKit.h"
#include "tables/ReinforceMgr.h"
#include "tables/RuleTableSchemas.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kItemSword = 0x280001;

// Parses raw bytes into a record. A failed read is noted as a test failure, but the record is
// still returned, so the checks that follow run on it too.
QR_ITEM Read(const std::string& bytes) {
    QR_ITEM record;
    EXPECT_TRUE(QR_ITEM::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record));
    return record;
}

TEST(NuvorItem, RecordGivesSignedRequirementsAndTheRecordsOwnPlace) {
    CWeaponScript script;
    script.type = int(kItemSword);
    // Hand-written record: FE FF at 55 (attribute 6 = -2), inventory 255, slot 3, stack 7, an
    // option of kind 200 (outside the option range) and one of kind 5.
    std::string bytes(61, '\0');
    // Numbers are stored low byte first, so 01 00 28 reads as 0x280001.
    bytes[0] = 0x01, bytes[1] = 0x00, bytes[2] = 0x28;  // type 0x280001
    bytes[4] = 0x2A;                                   // id 42
    // Options begin at byte 8 and take three bytes each, a kind and a 16-bit value. Fourteen of
    // them end at byte 49, which puts the inventory at 50.
    bytes[8] = char(200), bytes[9] = 0x10;             // kind 200, value 16: dropped
    bytes[11] = 5, bytes[12] = char(0xFE), bytes[13] = char(0xFF);  // kind 5 = -2
    bytes[50] = char(255), bytes[51] = 3, bytes[52] = 7;
    bytes[55] = char(0xFE), bytes[56] = char(0xFF);
    NuvorItem item(Read(bytes), &script);
    EXPECT_EQ(item.GetAttribute(6), -2);
    // A record's 255 stays 255 here, while an item made from an identity has -1.
    EXPECT_EQ(item.inven, 255);
    EXPECT_EQ(item.slot, 3);
    EXPECT_EQ(item.GetAttribute(kAttributeInventory), 255);
    EXPECT_EQ(item.GetAttribute(IAT_CUR_STACK), 7);
    EXPECT_EQ(item.GetOption(5), -2);
    int value = 0;
    // FindOption tells whether the option is present at all, so it can show that kind 200 was
    // dropped and not stored as 0.
    EXPECT_FALSE(item.FindOption(200, &value));
    EXPECT_EQ(item.GetHelper(), nullptr);
    EXPECT_EQ(item.stampTime, 0.0);
    EXPECT_FALSE(item.inUse);
}

TEST(NuvorItem, IdentityItemLiesNowhereAndEtcItemsHaveTheirHelper) {
    CEtcScript script;
    NuvorItem etc(NuvorID2(0x2C0005, 1), &script);
    EXPECT_EQ(etc.inven, -1);
    EXPECT_EQ(etc.slot, -1);
    // The field holds -1 but the attribute reads 255, so code that compares the attribute with -1
    // would miss an item without a place.
    EXPECT_EQ(etc.GetAttribute(kAttributeInventory), 255);
    EXPECT_EQ(etc.GetAttribute(kAttributeSlot), 255);
    EXPECT_NE(dynamic_cast<EIHItemEtc*>(etc.GetHelper()), nullptr);
    etc.SetInven(2);
    etc.SetSlot(9);
    EXPECT_EQ(etc.GetAttribute(kAttributeInventory), 2);
    EXPECT_EQ(etc.GetAttribute(kAttributeSlot), 9);
    etc.SetCurStack(4, nullptr);
    EXPECT_EQ(etc.GetAttribute(IAT_CUR_STACK), 4);
}

TEST(NuvorItem, RecordSendsTheFourteenLowestOptionsCutTo16Bits) {
    CWeaponScript script;
    NuvorItem item(NuvorID2(kItemSword, 9), &script);
    // Twenty options, 30 to 49, are more than the fourteen a record has room for; 30 to 43 are
    // kept and the rest left out.
    for (int kind = 30; kind < 50; ++kind) item.SetOption(kind, kind == 31 ? 70000 : kind);
    QR_ITEM record;
    item.GetItemQR(record);
    uint8_t bytes[QR_ITEM::kSize] = {};
    record.Write(bytes);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(bytes[8 + 3 * i], 30 + i) << i;
    // Kind 31 is the second option, so its value lies in bytes 12 and 13, low byte first: 70000 -
    // 65536 = 4464.
    EXPECT_EQ(bytes[11 + 1] | bytes[11 + 2] << 8, 4464);  // 70000 & 0xFFFF
}

TEST(NuvorItem, ReinforceStepComesFromTheCategorysOptionWithinOneToThirty) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder b(ItemReinforceTableLayout());
    b.Add().Set("Id", 1).Set("ItemType", int(kItemSword)).Set("Reinforce Attribute Type", 14);
    // Columns count from 0, so step 30 reads AttributeValue29 and step 2 reads AttributeValue1.
    b.Set("AttributeValue29", 300).Set("AttributeValue1", 20);
    b.Add().Set("Id", 2).Set("ItemType", 0x290001).Set("Reinforce Attribute Type", 20).Set("AttributeValue1", 8);
    b.WriteTo(root, "data/ItemReinforce.bin");
    CItemReinforceMgr table;
    ASSERT_TRUE(table.Load((root.Path() + "\\data\\ItemReinforce.bin").c_str()));

    CWeaponScript weaponScript;
    CArmorScript armorScript;
    NuvorItem sword(NuvorID2(kItemSword, 1), &weaponScript);
    NuvorItem armor(NuvorID2(0x290001, 2), &armorScript);
    // The nines show that a failed call also writes its results: they become 0, -1 and 0.
    int step = 9, base = 9, value = 9;
    // 31 is one past the highest step and is refused, while 30 below is the last valid one.
    sword.SetOption(kOptionWeaponReinforce, 31);
    EXPECT_FALSE(GetItemReinforceStep(&sword, step, base, value));
    EXPECT_EQ(std::make_tuple(step, base, value), std::make_tuple(0, -1, 0));
    sword.SetOption(kOptionWeaponReinforce, 30);
    EXPECT_TRUE(GetItemReinforceStep(&sword, step, base, value));
    EXPECT_EQ(std::make_tuple(step, base, value), std::make_tuple(30, 14, 300));
    armor.SetOption(kOptionWeaponReinforce, 2);  // armour reads option 86
    EXPECT_FALSE(GetItemReinforceStep(&armor, step, base, value));
    armor.SetOption(kOptionArmorReinforce, 2);
    EXPECT_TRUE(GetItemReinforceStep(&armor, step, base, value));
    EXPECT_EQ(std::make_tuple(step, base, value), std::make_tuple(2, 20, 8));
    // A null item is refused like one without a step, so callers need no check of their own.
    EXPECT_FALSE(GetItemReinforceStep(nullptr, step, base, value));
}

// Weapon and costume scripts carry their own set index; the etc script has none and gives 0. An
// item without a script also answers 0, and its name is an empty string, not null.
TEST(NuvorItem, SetIdFollowsTheCategorysScriptAndNoScriptGivesNothing) {
    CWeaponScript weapon;
    weapon.setItemIndex = 12;
    CCostumeScript costume;
    costume.setItemIndex = 4;
    CEtcScript etc;
    EXPECT_EQ(NuvorItem(NuvorID2(kItemSword, 1), &weapon).GetSetId(), 12);
    EXPECT_EQ(NuvorItem(NuvorID2(0x430001, 1), &costume).GetSetId(), 4);
    EXPECT_EQ(NuvorItem(NuvorID2(0x2C0001, 1), &etc).GetSetId(), 0);
    NuvorItem orphan(NuvorID2(kItemSword, 1), nullptr);
    EXPECT_EQ(orphan.GetSetId(), 0);
    EXPECT_STREQ(orphan.GetName(), "");
}

}  // namespace
