/*
 * Exercises the slot container against a global count of live items, so that a test can tell a
 * detached item from a deleted one. The fixture builds six inventories and opens 0 with 30 slots
 * and 1 with 60; the higher ones start closed and are opened by number or by a bag. An item
 * belongs to the container once SetSlotItem has accepted it. ClearSlot hands it back to the
 * caller, while ClearInventory and the destructor delete it, which is why some tests end with
 * deletes and others do not.
 */
#include "item/InventorySlotManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItemBase.h"

#include <gtest/gtest.h>

namespace {

// Counts live items so that ownership can be checked.
int g_liveItems = 0;
class CountedItem : public NuvorItemBase {
public:
    explicit CountedItem(CItemScript* script = nullptr, uint32_t id = 1)
        : NuvorItemBase(NuvorID2(0x30001, id), script) {
        ++g_liveItems;
    }
    ~CountedItem() override { --g_liveItems; }
};

class InventoryTest : public ::testing::Test {
protected:
    // A count left over from an earlier test would spoil the ownership checks, so it restarts
    // before any item is made.
    void SetUp() override {
        g_liveItems = 0;
        ASSERT_TRUE(slots.CreateInventories(6));
        slots.OpenInventory(0, 30);
        slots.OpenInventory(1, 60);
    }
    // The caller owns the bag until a slot takes it.
    CountedItem* Bag(int slotCount) {
        auto* bag = new CountedItem(nullptr, 900);
        bag->SetAttribute(IAT_ITEM_TYPE, kItemKindBag);
        bag->SetAttribute(IAT_SLOT_NUM, slotCount);
        return bag;
    }
    CInventorySlotManager slots;
};

TEST_F(InventoryTest, SlotsTakeOneItemEachAndCountThem) {
    auto* a = new CountedItem;
    auto* b = new CountedItem;
    EXPECT_TRUE(slots.SetSlotItem(1, 0, a));
    EXPECT_FALSE(slots.SetSlotItem(1, 0, b));  // occupied: the old item stays
    EXPECT_EQ(slots.GetSlotItem(1, 0), a);
    EXPECT_FALSE(slots.SetSlotItem(1, 60, b));
    EXPECT_FALSE(slots.SetSlotItem(1, -1, b));
    EXPECT_FALSE(slots.SetSlotItem(2, 0, b));  // closed
    EXPECT_FALSE(slots.SetSlotItem(1, 1, nullptr));
    // The refusals above left b with the caller, so the same pointer can be offered again.
    EXPECT_TRUE(slots.SetSlotItem(1, 5, b));
    EXPECT_EQ(slots.GetItemCount(1), 2);
    // 60 slots less 2 items leaves 58, and slot 1 is the first gap because 0 and 5 are taken.
    EXPECT_EQ(slots.GetEmptySlotCount(1), 58);
    EXPECT_EQ(slots.FindEmptySlot(1), 1);

    EXPECT_TRUE(slots.SwapSlots(1, 0, 5));
    EXPECT_EQ(slots.GetSlotItem(1, 0), b);
    EXPECT_FALSE(slots.SwapSlots(1, 0, 2));  // never into an empty slot
    EXPECT_EQ(slots.GetSlotItem(1, 2), nullptr);

    EXPECT_TRUE(slots.ClearSlot(1, 0));
    EXPECT_TRUE(slots.ClearSlot(1, 0));  // empty: true, count kept
    EXPECT_EQ(slots.GetItemCount(1), 1);
    EXPECT_EQ(g_liveItems, 2);  // a cleared slot's item is not deleted
    // The swap put b in slot 0, so b is the detached one; a stays in slot 5 and goes with the
    // container.
    delete b;
}

TEST_F(InventoryTest, FullClosedAndInvalidInventories) {
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(slots.SetSlotItem(0, i, new CountedItem));
    EXPECT_EQ(slots.FindEmptySlot(0), -1);
    EXPECT_EQ(slots.FindEmptySlot(2), -1);
    EXPECT_EQ(slots.FindEmptySlot(9), -1);
    EXPECT_EQ(slots.GetSlotCount(2), 0);
    EXPECT_EQ(slots.GetSlotItem(-1, 0), nullptr);
    EXPECT_FALSE(slots.IsInventoryOpen(6));
    // Clearing deletes all thirty items and closes even a built-in inventory, which CloseInventory
    // refuses to do.
    slots.ClearInventory(0);
    EXPECT_EQ(g_liveItems, 0);
    EXPECT_FALSE(slots.IsInventoryOpen(0));
}

TEST_F(InventoryTest, OpeningBuiltInInventories) {
    slots.OpenInventory(2, 600);  // the reset fails: open with its old count
    EXPECT_TRUE(slots.IsInventoryOpen(2));
    EXPECT_EQ(slots.GetSlotCount(2), 0);
    slots.OpenInventory(1, 10);  // already open: unchanged
    EXPECT_EQ(slots.GetSlotCount(1), 60);
    EXPECT_FALSE(slots.CloseInventory(1));  // built-in inventories stay open
    // Zero slots leave it closed, unlike the 600 above, which opened with a count of 0.
    slots.OpenInventory(3, 0);
    EXPECT_FALSE(slots.IsInventoryOpen(3));
}

TEST_F(InventoryTest, BagsOpenAndCloseTheirInventories) {
    CountedItem* bag = Bag(12);
    bag->SetAttribute(IAT_NO_WEIGHT, 1);
    bag->SetAttribute(IAT_NO_DROP, 1);
    // Slot 15 of inventory 0 owns the bag, so it is missing from the deletes at the end.
    ASSERT_TRUE(slots.SetSlotItem(0, 15, bag));
    EXPECT_TRUE(slots.OpenByBag(2, bag));
    EXPECT_EQ(slots.GetSlotCount(2), 12);
    EXPECT_EQ(slots.GetNoWeightFlag(2), 1);
    EXPECT_EQ(slots.GetNoDropFlag(2), 1);
    CountedItem* second = Bag(8);
    EXPECT_FALSE(slots.OpenByBag(2, second));  // a bag is already attached
    CountedItem* empty = Bag(0);
    EXPECT_FALSE(slots.OpenByBag(3, empty));
    auto* notBag = new CountedItem;
    notBag->SetAttribute(IAT_SLOT_NUM, 8);
    EXPECT_FALSE(slots.OpenByBag(3, notBag));
    EXPECT_FALSE(slots.OpenByBag(3, nullptr));

    auto* held = new CountedItem;
    ASSERT_TRUE(slots.SetSlotItem(2, 3, held));
    EXPECT_FALSE(slots.CloseInventory(2));  // it holds an item: the bag stays attached
    EXPECT_TRUE(slots.IsInventoryOpen(2));
    EXPECT_TRUE(slots.ClearSlot(2, 3));
    delete held;
    EXPECT_TRUE(slots.CloseInventory(2));
    EXPECT_FALSE(slots.IsInventoryOpen(2));
    EXPECT_EQ(slots.GetNoWeightFlag(2), 0);
    delete second;
    delete empty;
    delete notBag;
}

TEST_F(InventoryTest, WeightFactorBelongsToInventoryOne) {
    slots.SetWeightFactor(1, 1.5f);
    EXPECT_FLOAT_EQ(slots.GetWeightFactor(1), 1.5f);
    // Opened first, so the factor is refused for the inventory's number and not for being closed.
    slots.OpenInventory(2, 10);
    slots.SetWeightFactor(2, 2.0f);
    EXPECT_EQ(slots.GetWeightFactor(2), 0.0f);
}

TEST_F(InventoryTest, DestroyingTheContainerDeletesTheItemsItHolds) {
    {
        // The inner scope ends this container's life before the count is read.
        CInventorySlotManager owner;
        ASSERT_TRUE(owner.CreateInventories(2));
        owner.OpenInventory(1, 4);
        ASSERT_TRUE(owner.SetSlotItem(1, 3, new CountedItem));
        EXPECT_EQ(g_liveItems, 1);
    }
    EXPECT_EQ(g_liveItems, 0);
}

TEST_F(InventoryTest, TranscendenceTypeComesFromWeaponAndArmourScripts) {
    CWeaponScript weapon;
    weapon.attributes.Set(IAT_ITEM_TYPE, 234);
    weapon.transcendenceType = 7;
    CShieldScript shield;
    shield.attributes.Set(IAT_ITEM_TYPE, 18);
    shield.transcendenceType = 4;
    CItemScript potion;
    potion.attributes.Set(IAT_ITEM_TYPE, 40);
    // These live on the stack and never enter a slot, since the container would delete them.
    CountedItem sword(&weapon), buckler(&shield), drink(&potion);
    EXPECT_EQ(slots.GetTranscendenceType(&sword), 7);
    EXPECT_EQ(slots.GetTranscendenceType(&buckler), 4);
    EXPECT_EQ(slots.GetTranscendenceType(&drink), 0);
    EXPECT_EQ(slots.GetTranscendenceType(nullptr), 0);
}

}  // namespace
