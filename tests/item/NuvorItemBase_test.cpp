/*
 * These tests pin down how an item combines its own values with those of its script. An attribute
 * read takes the instance value if there is one, and otherwise the script's value plus a bonus
 * from the reinforcement table. Other tests cover an item without a script, the conversion to and
 * from the packed server record, and the table of attribute names. The fixture supplies one script
 * and one loaded table, and tests change the script or the item's options to reach each case.
 */
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItemBase.h"
#include "item/QrItem.h"
#include "support/BugReportRecorder.h"
#include "support/ItemKit.h"
#include "tables/ReinforceMgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A refused record fails the test but is still returned, so later checks in the same test may fail
// as a consequence.
QR_ITEM ReadRecord(const std::string& bytes) {
    QR_ITEM record;
    EXPECT_TRUE(QR_ITEM::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record));
    return record;
}

class NuvorItemBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        weapon.type = 0x10001;
        weapon.displayName = "Sword of a name that is longer than forty-nine characters, surely";
        // The grade scales the bonus: table value x grade / 100, so 150 gives 4 at grade 3.
        weapon.productGrade = 3;
        weapon.attributes.Set(IAT_EQUIP_LEVEL, 40);
        weapon.attributes.Set(14, 100);
        weapon.attributes.Set(17, -7);
        // One positive, one zero and one negative default, to show that a new item takes over just
        // the positive one.
        weapon.options.Set(5, 2);
        weapon.options.Set(6, 0);
        weapon.options.Set(7, -1);
        // Rows are keyed by attribute number and hold {reinforcement level, value} pairs. The 500
        // for the equip level would add 15 at grade 3, large enough to notice if it were applied
        // where it should not be.
        kit::WriteProductReinforceTable(root, "data/ProductReinforce.bin",
                                        {{14, {{1, 150}, {30, 10}}}, {17, {{2, 150}}}, {IAT_EQUIP_LEVEL, {{1, 500}}}});
        ASSERT_TRUE(reinforce.Load((root.Path() + "\\data\\ProductReinforce.bin").c_str()));
    }

    kit::TempDataRoot root;
    ProductReinforceMgr reinforce;
    CWeaponScript weapon;
};

TEST_F(NuvorItemBaseTest, NewItemTakesPositiveDefaultOptionsAndABoundedName) {
    NuvorItemBase item(NuvorID2(0x10001, 77), &weapon);
    EXPECT_EQ(item.GetAttribute(IAT_CUR_STACK), 1);
    // Inventory and slot both read 255 until the item is given a place.
    EXPECT_EQ(item.GetAttribute(kAttributeInventory), 255);
    EXPECT_EQ(item.GetAttribute(kAttributeSlot), 255);
    EXPECT_EQ(item.GetOption(5), 2);
    int value = 0;
    // FindOption tells an absent option from one stored as zero, which GetOption cannot do.
    EXPECT_FALSE(item.FindOption(6, &value));
    EXPECT_FALSE(item.FindOption(7, &value));
    // The script's name has 65 characters; the item's copy ends after 49, at "forty-nine ch".
    EXPECT_EQ(std::string(item.GetName()), weapon.displayName.substr(0, 49));
}

TEST_F(NuvorItemBaseTest, InstanceValuesHideTheScriptAndTheReinforcementBonusAppliesToScriptValues) {
    NuvorItemBase item(NuvorID2(0x10001, 1), &weapon);
    EXPECT_EQ(item.GetAttribute(14), 100);
    // The grade is answered from the script's productGrade field, which SetUp sets apart from the
    // attribute list.
    EXPECT_EQ(item.GetAttribute(IAT_PRODUCT_GRADE), 3);
    item.SetOption(kOptionProductReinforce, 1);
    EXPECT_EQ(item.GetAttribute(14), 104);  // 150 x 3 / 100 = 4
    // Level 1 is still active here, so a bonus on the instance value would have given 41 + 15 =
    // 56.
    item.SetAttribute(IAT_EQUIP_LEVEL, 41);
    EXPECT_EQ(item.GetAttribute(IAT_EQUIP_LEVEL), 41);  // instance value: no bonus
    item.SetOption(kOptionProductReinforce, 30);
    EXPECT_EQ(item.GetAttribute(14), 100);  // 10 x 3 / 100 truncates to 0
    // Levels 31 and -1 have no row for attribute 14, so the plain script value comes back.
    item.SetOption(kOptionProductReinforce, 31);
    EXPECT_EQ(item.GetAttribute(14), 100);
    item.SetOption(kOptionProductReinforce, -1);
    EXPECT_EQ(item.GetAttribute(14), 100);
    // Level 2 has a row for attribute 17: 150 x 3 / 100 = 4, and -7 + 4 = -3.
    item.SetOption(kOptionProductReinforce, 2);
    EXPECT_EQ(item.GetAttribute(17), -7 + 4);
    EXPECT_EQ(item.GetAttribute(18), 0);  // no row
    // The script is changed after the item was built and the next read follows it, so the item
    // reads the grade live. At grade 0 the bonus is 150 x 0 / 100 = 0.
    weapon.productGrade = 0;
    EXPECT_EQ(item.GetAttribute(17), -7);
}

TEST_F(NuvorItemBaseTest, NegativeBonusesTruncateTowardZero) {
    kit::WriteProductReinforceTable(root, "data/Negative.bin", {{14, {{1, -150}}}});
    // Loading through the shared instance makes the -150 row the one that the item's reads use.
    ProductReinforceMgr::GetInstance()->Load((root.Path() + "\\data\\Negative.bin").c_str());
    NuvorItemBase item(NuvorID2(0x10001, 1), &weapon);
    item.SetOption(kOptionProductReinforce, 1);
    // Rounding down would give -5 and a result of 95; integer division drops the fraction and
    // leaves 96.
    EXPECT_EQ(item.GetAttribute(14), 100 - 4);  // -450 / 100 = -4
}

TEST_F(NuvorItemBaseTest, ItemWithoutScriptReportsEachCall) {
    kit::BugReportRecorder reports;
    NuvorItemBase item(NuvorID2(0x10001, 9), nullptr);
    EXPECT_STREQ(item.GetName(), "");
    EXPECT_EQ(item.GetAttribute(IAT_CUR_STACK), 1);  // instance values still answer
    EXPECT_EQ(item.GetAttribute(14), 0);
    EXPECT_EQ(item.GetItemEntityType(), 0);
    QR_ITEM out;
    // A marker value: GetItemQR must leave the output untouched when there is no script.
    out.type = 1234;
    item.GetItemQR(out);
    EXPECT_EQ(out.type, 1234u);
    const auto sent = reports.Reports();
    // Three reports from five calls: GetName returns an empty name silently, and the stack count
    // is found on the instance before the script is needed. The size is asserted first because the
    // checks below index the list.
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& report : sent) {
        EXPECT_EQ(report.key, 0x21);
        EXPECT_EQ(report.subject, "item script is NULL");
    }
    // The type is printed in decimal, so 0x10001 appears as 65537.
    EXPECT_EQ(sent[0].body, "GetAttribute(14) itembase item type:65537, id:9  script is NULL\n");
    EXPECT_EQ(sent[1].body, "GetItemEntityType() itembase item type:65537, id:9  script is NULL\n");
    EXPECT_EQ(sent[2].body, "GetItemQR() itembase item type:65537, id:9  script is NULL\n");
}

TEST_F(NuvorItemBaseTest, RecordFromTheServerReadsEveryFieldAtItsOffset) {
    kit::QrItemBytes bytes;
    bytes.type = 0x10001;
    // The top bit is set, so an id handled as a signed number would show up in the comparison.
    bytes.id = 0xA1B2C3D4;
    // The pair with kind 0 is ignored on reading although it carries 55, as the GetOption(0) check
    // below shows.
    bytes.options = {{4, -300}, {0, 55}, {106, 0x1234}};
    bytes.inventory = 1;
    bytes.slot = 17;
    bytes.stack = 99;
    // This byte reads back as 254 rather than -2, while attributes 6 to 8 keep their sign across
    // the 16-bit range.
    bytes.attribute11 = 0xFE;
    bytes.attribute5 = 61;
    bytes.attribute6 = -2;
    bytes.attribute7 = 0x7FFF;
    bytes.attribute8 = -32768;
    NuvorItemBase item(ReadRecord(bytes.Bytes()), &weapon);
    EXPECT_EQ(item.GetId(), NuvorID2(0x10001, 0xA1B2C3D4));
    EXPECT_EQ(item.GetAttribute(kAttributeInventory), 1);
    EXPECT_EQ(item.GetAttribute(kAttributeSlot), 17);
    EXPECT_EQ(item.GetAttribute(IAT_CUR_STACK), 99);
    EXPECT_EQ(item.GetAttribute(11), 0xFE);
    EXPECT_EQ(item.GetAttribute(IAT_EQUIP_LEVEL), 61);
    EXPECT_EQ(item.GetAttribute(6), -2);
    EXPECT_EQ(item.GetAttribute(7), 0x7FFF);
    EXPECT_EQ(item.GetAttribute(8), -32768);
    EXPECT_EQ(item.GetOption(4), -300);
    EXPECT_EQ(item.GetOption(106), 0x1234);
    EXPECT_EQ(item.GetOption(5), 0);  // script defaults are not copied
    EXPECT_EQ(item.GetOption(0), 0);

    QR_ITEM record;
    // A buffer length of 60 is too short for a record and must be refused.
    EXPECT_FALSE(QR_ITEM::Read(reinterpret_cast<const uint8_t*>(bytes.Bytes().data()), 60, record));
}

TEST_F(NuvorItemBaseTest, PackingKeepsTheFourteenLowestOptionsAndCutsByteFields) {
    NuvorItemBase item(NuvorID2(0x10001, 5), &weapon);
    item.RemoveOption(5);
    // Kinds 1 to 20 get values 10 to 200. Without kind 3, 19 remain, and the record takes the
    // first 14 in ascending order: 1, 2 and 4 to 15.
    for (int kind = 1; kind <= 20; ++kind) item.SetOption(kind, kind * 10);
    item.SetOption(3, 0);  // zero values are skipped
    item.SetOption(107, 1);  // not an option kind
    item.SetAttribute(kAttributeInventory, 2);
    item.SetAttribute(kAttributeSlot, 300);  // cut to 44
    item.SetAttribute(IAT_CUR_STACK, 7);
    item.SetAttribute(11, 3);
    item.SetAttribute(6, -5);
    // Cut to 16 bits: 70000 - 65536 = 4464.
    item.SetAttribute(8, 70000);
    QR_ITEM packed;
    item.GetItemQR(packed);
    uint8_t bytes[QR_ITEM::kSize];
    packed.Write(bytes);

    kit::QrItemBytes expected;
    expected.type = 0x10001;
    expected.id = 5;
    for (int kind : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        expected.options.push_back({uint8_t(kind), int16_t(kind * 10)});
    expected.inventory = 2;
    expected.slot = 300 & 0xFF;
    expected.stack = 7;
    expected.attribute11 = 3;
    // The item has no equip level of its own, so packing writes the value that GetAttribute would
    // return.
    expected.attribute5 = 40;  // the script's
    expected.attribute6 = -5;
    expected.attribute8 = int16_t(70000 & 0xFFFF);
    // Comparing the whole buffer also catches a field written at the wrong offset.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), sizeof bytes), expected.Bytes());

    NuvorItemBase back(ReadRecord(expected.Bytes()), &weapon);
    EXPECT_EQ(back.GetOption(15), 150);
    // Kind 16 fell outside the fourteen packed options, so it is lost on the way back.
    EXPECT_EQ(back.GetOption(16), 0);
    EXPECT_EQ(back.GetAttribute(IAT_EQUIP_LEVEL), 40);
}

TEST(ItemAttributeNames, NamedNumbersAreOneSortedTable) {
    EXPECT_STREQ(ItemAttributeNameOf(0), "IAT_ITEM_TYPE");
    EXPECT_STREQ(ItemAttributeNameOf(121), "IAT_PRODUCT_GRADE");
    EXPECT_STREQ(ItemAttributeNameOf(209), "IAT_RAISE_CRON_RATE");
    // Numbers without a name give a null pointer, both in a gap (4) and past the last entry (210).
    EXPECT_EQ(ItemAttributeNameOf(4), nullptr);
    EXPECT_EQ(ItemAttributeNameOf(210), nullptr);
    // Strictly rising numbers also rule out duplicates. The loop starts at 1 because each step
    // looks back at the entry before it.
    for (size_t i = 1; i < kItemAttributeNameCount; ++i)
        EXPECT_LT(kItemAttributeNames[i - 1].number, kItemAttributeNames[i].number);
}

}  // namespace
