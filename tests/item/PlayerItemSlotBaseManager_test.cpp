// The slot rules of a character's item storage: equipment positions, the two hands, worn bags,
// free slots and stacks.
#include "item/PlayerItemSlotBaseManager.h"

#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItemBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts the FakeItem objects alive now: the constructor adds one and the destructor takes one
// off, so a test can tell whether the container destroyed the items it held.
int g_live = 0;

// An item with a chosen type word and kind. The id counter is static and is not reset between
// tests, so two items of the same type word still differ by id.
class FakeItem : public NuvorItemBase {
public:
    FakeItem(uint32_t type, CItemScript* script, int kind) : NuvorItemBase(NuvorID2(type, ++s_ids), script) {
        SetAttribute(IAT_ITEM_TYPE, kind);
        ++g_live;
    }
    // Overriding a virtual destructor keeps the count right when an item is deleted through a base
    // pointer.
    ~FakeItem() override { --g_live; }
    static inline uint32_t s_ids = 0;
};

class SlotRulesTest : public ::testing::Test {
protected:
    void SetUp() override { g_live = 0; }
    // An item of a table category (the type word's high half) and kind.
    FakeItem* Item(int category, int kind, int attackAni = 0) {
        auto script = std::make_unique<CItemScript>();
        script->attackAni = attackAni;
        // Category 7 gives the type word 0x70001. The item gets a raw script pointer, so it has to
        // be taken before the next line moves the script away.
        auto* item = new FakeItem(uint32_t(category) << 16 | 1, script.get(), kind);
        m_scripts.push_back(std::move(script));
        return item;
    }
    FakeItem* Weapon(int kind, int attackAni = 0) { return Item(CPlayerItemSlotBaseManager::kWeaponCategory, kind, attackAni); }
    FakeItem* Bag(int slotCount) {
        FakeItem* bag = Item(50, kItemKindBag);
        bag->SetAttribute(IAT_SLOT_NUM, slotCount);
        return bag;
    }
    // Takes the whole type word instead of a category, so two stacks can share a type or differ
    // only in its low half. These items have no script.
    FakeItem* Stack(uint32_t type, int current, int max) {
        auto* item = new FakeItem(type, nullptr, 24);
        item->SetAttribute(IAT_CUR_STACK, current);
        item->SetAttribute(IAT_MAX_STACK, max);
        return item;
    }
    // Owns the scripts that items point to. It is declared before the container, so it is
    // destroyed after it and the scripts outlive the container's teardown.
    std::vector<std::unique_ptr<CItemScript>> m_scripts;
    CPlayerItemSlotBaseManager slots;
};

TEST_F(SlotRulesTest, ANewContainerHasItsBuiltInInventories) {
    EXPECT_EQ(slots.GetSlotCount(0), 30);
    EXPECT_EQ(slots.GetSlotCount(1), 60);
    for (int inven = 2; inven <= 5; ++inven) EXPECT_FALSE(slots.IsInventoryOpen(inven)) << inven;
    int inven = -1, slot = -1;
    // Inventory 0 has 30 empty slots too, yet the search answers inventory 1: equipment positions
    // do not count as free space.
    ASSERT_EQ(slots.FindFreeSlot(inven, slot), 1);
    EXPECT_EQ(inven, 1);
    EXPECT_EQ(slot, 0);
}

TEST_F(SlotRulesTest, EachEquipmentSlotTakesItsKinds) {
    struct Case {
        int slot, kind, accepted;
    } cases[] = {{0, 15, 1}, {0, 230, 1}, {0, 13, 0}, {1, 228, 1}, {2, 14, 1}, {3, 231, 1}, {4, 17, 1},
                 {7, 97, 1}, {8, 23, 1}, {8, 22, 0}, {9, 221, 1}, {12, 19, 1}, {13, 219, 1}, {14, 117, 1},
                 {14, 86, 0}, {15, 28, 1}, {29, 28, 1}, {18, 135, 1}, {18, 136, 0}, {27, 144, 1}, {28, 109, 1},
                 {6, 253, 1}, {6, 5, 0}, {30, 15, 0}, {-1, 15, 0}};
    for (const Case& c : cases) {
        // The category stays 7 throughout, so a differing answer for the same slot comes from the
        // kind. The last two cases use kind 15, which slot 0 accepts, so only the slot numbers 30
        // and -1 can cause the refusal.
        std::unique_ptr<FakeItem> item(Item(7, c.kind));
        EXPECT_EQ(slots.CanEquipInSlot(c.slot, item.get()), c.accepted) << c.slot << " " << c.kind;
    }
    EXPECT_EQ(slots.CanEquipInSlot(0, nullptr), 0);
}

TEST_F(SlotRulesTest, TheHandsCombineByKindAndAttackAnimation) {
    // Slot 6 empty: any weapon of the weapon table, nothing of another table.
    std::unique_ptr<FakeItem> anyWeapon(Weapon(77)), notWeapon(Item(41, 2));
    EXPECT_EQ(slots.CanEquipInSlot(5, anyWeapon.get()), 1);
    EXPECT_EQ(slots.CanEquipInSlot(5, notWeapon.get()), 0);

    // After a successful equip the test no longer deletes the item; those only offered to
    // CanEquipInSlot stay in a unique_ptr.
    ASSERT_EQ(slots.EquipItem(6, Item(41, 1)), 1);  // a kind-1 second hand
    std::unique_ptr<FakeItem> kind5(Weapon(5)), kind3(Weapon(3));
    EXPECT_EQ(slots.CanEquipInSlot(5, kind5.get()), 0);
    EXPECT_EQ(slots.CanEquipInSlot(5, kind3.get()), 1);

    CPlayerItemSlotBaseManager other;
    std::unique_ptr<FakeItem> kind18(Item(41, 18));
    EXPECT_EQ(other.CanEquipInSlot(6, kind18.get()), 1);  // empty first hand
    ASSERT_EQ(other.EquipItem(5, Weapon(2, 0)), 1);
    EXPECT_EQ(other.CanEquipInSlot(6, kind18.get()), 0);  // its AttackAni is 0
    std::unique_ptr<FakeItem> kind1(Item(41, 1));
    EXPECT_EQ(other.CanEquipInSlot(6, kind1.get()), 1);   // kind 2 in the first hand

    // The same pairing from the other side: kind 18 is already in slot 6, and the two weapons
    // differ only in attack animation, so 0 is refused and 1 accepted.
    CPlayerItemSlotBaseManager third;
    ASSERT_EQ(third.EquipItem(6, Item(41, 18)), 1);
    std::unique_ptr<FakeItem> ani0(Weapon(9, 0)), ani1(Weapon(9, 1));
    EXPECT_EQ(third.CanEquipInSlot(5, ani0.get()), 0);
    EXPECT_EQ(third.CanEquipInSlot(5, ani1.get()), 1);
}

TEST_F(SlotRulesTest, AWornBagOpensItsInventoryAndClosesOnlyEmpty) {
    FakeItem* bag = Bag(24);
    // Worn bag slots map to inventories of their own: here 16 opens 3, and further down 15 stands
    // for 2 and 29 for 5.
    ASSERT_EQ(slots.EquipItem(16, bag), 1);
    EXPECT_EQ(slots.GetSlotCount(3), 24);
    FakeItem* bigBag = Bag(600);
    // A refused equip leaves both the slot and the inventory untouched, and the bag still belongs
    // to the caller, who deletes it below.
    EXPECT_EQ(slots.EquipItem(15, bigBag), 0);
    EXPECT_EQ(slots.GetSlotItem(0, 15), nullptr);
    EXPECT_FALSE(slots.IsInventoryOpen(2));
    delete bigBag;
    FakeItem* held = Item(50, 24);
    ASSERT_TRUE(slots.SetSlotItem(3, 4, held));
    EXPECT_EQ(slots.UnequipToInven(16, 1, 0), 0);  // its inventory holds an item: nothing changes
    EXPECT_EQ(slots.GetSlotItem(0, 16), bag);
    EXPECT_EQ(slots.GetSlotItem(3, 4), held);
    // ClearSlot only detaches the item; the same pointer is put into the main inventory next,
    // which leaves the bag's inventory empty.
    slots.ClearSlot(3, 4);
    ASSERT_TRUE(slots.SetSlotItem(1, 7, held));
    EXPECT_EQ(slots.UnequipToInven(16, 1, 0), 1);
    EXPECT_FALSE(slots.IsInventoryOpen(3));
    EXPECT_EQ(slots.GetSlotItem(1, 0), bag);
    int inven = 0, slot = 0;
    // The bag now lies in slot 0 and the held item in slot 7, so the first free slot is 1.
    EXPECT_EQ(slots.FindFreeSlot(inven, slot), 1);
    EXPECT_EQ(slot, 1);
    // A bag from the main inventory into slot 29 opens inventory 5 and leaves its old slot.
    EXPECT_EQ(slots.EquipFromInven(29, 1, 0), 1);
    EXPECT_EQ(slots.GetSlotItem(1, 0), nullptr);
    EXPECT_EQ(slots.GetSlotCount(5), 24);
}

TEST_F(SlotRulesTest, SwapsRefuseBagSlotsAndRollBackAFailedPut) {
    ASSERT_EQ(slots.EquipItem(29, Bag(10)), 1);
    ASSERT_TRUE(slots.SetSlotItem(1, 0, Bag(10)));
    // Both items are bags of 10 slots, so neither kind nor size explains the refusal; the bag slot
    // itself does.
    EXPECT_EQ(slots.SwapEquipWithInven(29, 1, 0), 0);

    FakeItem* helmet = Item(7, 15);
    FakeItem* better = Item(7, 230);
    FakeItem* ring = Item(7, 19);
    ASSERT_EQ(slots.EquipItem(0, helmet), 1);
    ASSERT_TRUE(slots.SetSlotItem(1, 1, better));
    ASSERT_TRUE(slots.SetSlotItem(1, 2, ring));
    EXPECT_EQ(slots.SwapEquipWithInven(0, 1, 2), 0);  // a ring is no helmet
    EXPECT_EQ(slots.SwapEquipWithInven(0, 1, 1), 1);
    EXPECT_EQ(slots.GetSlotItem(0, 0), better);
    EXPECT_EQ(slots.GetSlotItem(1, 1), helmet);
    // Slot 40 is inside the 60 slots of inventory 1 but empty, so there is nothing to swap in.
    EXPECT_EQ(slots.SwapEquipWithInven(0, 1, 40), 0);  // nothing there
}

TEST_F(SlotRulesTest, StacksCountsAndResets) {
    FakeItem* arrows = Stack(0x30005, 15, 20);
    ASSERT_TRUE(slots.SetSlotItem(1, 3, Stack(0x30006, 1, 99)));
    ASSERT_TRUE(slots.SetSlotItem(1, 9, arrows));
    ASSERT_TRUE(slots.SetSlotItem(0, 13, Stack(0x30005, 7, 20)));  // equipment is not counted
    // The amount must fit whole: 15 + 5 reaches the maximum of 20, while 15 + 6 does not. The
    // 0x30006 stack in an earlier slot has room but the wrong type, and the worn stack of 7 could
    // take 6 more, so the null answer also shows that equipment is not searched.
    EXPECT_EQ(slots.FindStackTarget(0x30005, 5), arrows);
    EXPECT_EQ(slots.FindStackTarget(0x30005, 6), nullptr);
    EXPECT_EQ(slots.CountItemsOfType(0x30005), 15);

    EXPECT_EQ(slots.HasItemInSlots18To21(), 0);
    // Slot 20 lies within 18 to 21 and outside 23 to 26, so just the first of the two checks
    // changes.
    ASSERT_EQ(slots.EquipItem(20, Item(7, 137)), 1);
    EXPECT_EQ(slots.HasItemInSlots18To21(), 1);
    EXPECT_EQ(slots.HasItemInSlots23To26(), 0);

    slots.ResetInventories();
    // The three stacks and the item in slot 20 are all destroyed, worn ones included.
    EXPECT_EQ(g_live, 0);
    EXPECT_FALSE(slots.IsInventoryOpen(1));
    // The reset closes the built-in inventories as well, so they have to be reopened to get their
    // 30 and 60 slots back.
    slots.ReopenBuiltInInventories();
    EXPECT_EQ(slots.GetSlotCount(0), 30);
    EXPECT_EQ(slots.GetSlotCount(1), 60);
}

}  // namespace
