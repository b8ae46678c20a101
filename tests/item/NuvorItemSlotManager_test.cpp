#include "EntityObject/PlayerEntity.h"
#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "app/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

#include <gtest/gtest.h>

namespace {

TEST(NuvorItemSlotManager, OpenWindowsLockBeforeTheInteractionState) {
    NuvorItemSlotManager slots;
    CUIMgr windows(false);
    windows.AddWindow(new CUIBase(38));  // the manager owns it
    slots.SetInteractionState(2);
    EXPECT_EQ(slots.GetItemLockReason(), 73);
    windows.OpenWindow(38, 0);
    ASSERT_TRUE(windows.IsWindowOpen(38));
    EXPECT_EQ(slots.GetItemLockReason(), 70);
    windows.CloseWindow(38);
    const struct {
        int state, reason;
    } states[] = {{0, 0}, {5, 70}, {6, 0}, {9, 74}, {12, 187}, {17, 34}, {18, 255}, {19, 260}, {21, 263}, {22, 0}};
    for (auto row : states) {
        slots.SetInteractionState(row.state);
        EXPECT_EQ(slots.GetItemLockReason(), row.reason) << row.state;
    }
}

TEST(NuvorItemSlotManager, CoolDownsOfTheFifteenKindsAndThePetRule) {
    CPlayerEntity player;
    NuvorItemSlotManager slots;
    slots.SetOwner(&player);
    player.GetSkillSlots().itemCoolDownReduction = 0.25;
    for (int kind : {24, 25, 27, 82, 83, 84}) {
        slots.SetCoolDownTime(kind, 10000);
        EXPECT_EQ(slots.GetCoolDownTime(kind), 7500.0) << kind;
    }
    slots.SetCoolDownTime(26, 10000);
    EXPECT_EQ(slots.GetCoolDownTime(26), 10000.0);
    for (int kind : NuvorItemSlotManager::kCoolDownKinds) {
        slots.SetCoolDownStart(kind, 0.0);
        if (kind != 24 && kind != 25 && kind != 27 && (kind < 82 || kind > 84)) {
            slots.SetCoolDownTime(kind, 5000);
            EXPECT_EQ(slots.GetCoolDownTime(kind), 5000.0) << kind;
        }
        EXPECT_NEAR(slots.GetCoolDownStart(kind), kind == 262 || kind == 267 ? 0.0 : FrameClockNow(), 0.5) << kind;
    }
    slots.SetCoolDownTime(66, 5);
    EXPECT_EQ(slots.GetCoolDownTime(66), 60000.0);
    slots.SetCoolDownTime(1, 5);
    EXPECT_EQ(slots.GetCoolDownTime(1), 0.0);
}

TEST(NuvorItemSlotManager, WeightLevelsWeaponClassAndPendingRequest) {
    NuvorItemSlotManager slots;
    slots.weightLimit = 100;
    const struct {
        int carried, level;
    } levels[] = {{99, 0}, {100, 1}, {200, 2}, {300, 3}};
    for (auto row : levels) {
        slots.carriedWeight = row.carried;
        EXPECT_EQ(slots.GetWeightLevel(), row.level) << row.carried;
    }
    CWeaponScript bow;
    bow.attributes.Set(IAT_ITEM_TYPE, 11);
    bow.attributes.Set(IAT_WEIGHT, 3);
    NuvorItem* item = new NuvorItem(NuvorID2(0x280001, 5), &bow);
    item->SetCurStack(2, nullptr);
    ASSERT_TRUE(slots.EquipItemLogged(5, item, "Try Equip"));
    EXPECT_EQ(slots.GetWeaponClass(), 6);
    slots.UpdateWeight();
    EXPECT_EQ(slots.GetCarriedWeight(), 6);
    EXPECT_EQ(slots.FindItemByItemId(5), item);
    EXPECT_EQ(slots.FindItemOfKind(11), item);

    slots.SetPendingRequest(item);
    EXPECT_TRUE(slots.busy);
    EXPECT_TRUE(item->inUse);
    EXPECT_EQ(slots.FindIdleItemByType(0x280001), nullptr);
    slots.ClearPendingRequest();
    EXPECT_FALSE(slots.busy);
    EXPECT_TRUE(item->inUse);  // the marks are the result handler's
    slots.Reset();
    EXPECT_EQ(slots.GetItem(0, 5), nullptr);
}

}  // namespace
