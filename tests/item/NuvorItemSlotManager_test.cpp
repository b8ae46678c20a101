/*
 * Checks the slot manager, which holds a player's items by inventory and slot and answers
 * questions about locks, weight, cool-downs and equipment. Inventory 0 is the equipment and 1 the
 * main bag, while further ones are opened by bags. Most tests put items in and then ask; weight
 * answers come from a stored sum that UpdateWeight refreshes. An item accepted into a slot belongs
 * to the manager, while a refused one stays with the caller. Tests of posted texts share a fixture
 * with a scripted clock and a recording chat window, and globals that a test changes are put back
 * at its end.
 */
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Skill/SkillData.h"
#include "Interface3/Chat/ChatWindows.h"
#include "app/state/ContentsManager.h"
#include "app/state/DebugLogs.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

namespace {

// A lock reason of 0 means items may be moved. An open window is looked at before the interaction
// state, so its reason wins while both apply.
TEST(NuvorItemSlotManager, OpenWindowsLockBeforeTheInteractionState) {
    NuvorItemSlotManager slots;
    CUIMgr windows(false);
    windows.AddWindow(new CUIBase(38));  // the manager owns it
    // State 2 alone gives 73. Once window 38 is open the same state gives 70, and after it closes
    // the state decides again.
    slots.SetInteractionState(2);
    EXPECT_EQ(slots.GetItemLockReason(), 73);
    windows.OpenWindow(38, 0);
    ASSERT_TRUE(windows.IsWindowOpen(38));
    EXPECT_EQ(slots.GetItemLockReason(), 70);
    windows.CloseWindow(38);
    const struct {
        int state, reason;
    } states[] = {{0, 0}, {5, 70}, {6, 0}, {9, 74}, {12, 187}, {17, 34}, {18, 255}, {19, 260}, {21, 263}, {22, 0}};
    // States 0, 6 and 22 do not lock, so a state other than zero is not a lock by itself.
    for (auto row : states) {
        slots.SetInteractionState(row.state);
        EXPECT_EQ(slots.GetItemLockReason(), row.reason) << row.state;
    }
}

// A logged swap of the local player's bag names both items as they lay before it, or says that one
// of the two places was empty.
TEST(NuvorItemSlotManager, ALoggedSwapNamesBothItemsAsTheyLayBeforeIt) {
    kit::TempDataRoot root;
    // The tag switches the item log on. It is process-wide, so the end of the test sets it back.
    CContentsManager::GetInstance()->SetServiceTag("KV_1.1.0.0");  // content 7, the item log
    CPlayerEntity player;
    // The owner and the global player must be the same object for this to count as the local
    // player's bag.
    g_pPlayerEntity = &player;
    NuvorItemSlotManager slots;
    slots.SetOwner(&player);
    CItemScript sword, shield;
    sword.displayName = "Sword";
    shield.displayName = "Shield";
    const int bag = NuvorItemSlotManager::kMainInven;
    ASSERT_TRUE(slots.SetItem(bag, 2, new NuvorItem(NuvorID2(0x280001, 11), &sword), nullptr));
    ASSERT_TRUE(slots.SetItem(bag, 5, new NuvorItem(NuvorID2(0x280002, 12), &shield), nullptr));
    EXPECT_TRUE(slots.SwapSlotsLogged(bag, 2, 5, "Try Move Exchange"));
    // Slot 7 is empty, so nothing is exchanged and the result is false, but the attempt is still
    // logged with Ret:0.
    EXPECT_FALSE(slots.SwapSlotsLogged(bag, 2, 7, "Try Move Exchange"));
    EXPECT_TRUE(slots.SwapSlotsLogged(bag, 2, 5, nullptr));  // no tag: no line
    // The first line gives Sword at slot 2 and Shield at slot 5, their places before the exchange.
    // The third swap succeeded without a tag, so two lines are all the file holds.
    EXPECT_EQ(root.ReadFile("user/data/KavelItem.log"),
              "ExchangeItem Ret:1 InvenItem1 Sword id:11 inven:1, slot:2, Item2 Shield id:12 slot2:5 [Try Move Exchange] \n"
              "ExchangeItem Ret:0  Inven:1  Slot1:2 Slot2:7 Item NULL [Try Move Exchange]\n");
    // The log is reset and closed while the temporary directory still exists, so no open file is
    // left in it and later tests start without this log.
    ResetItemLog();
    CloseItemLog();
    CContentsManager::GetInstance()->SetServiceTag("KV_0.0.0.0");
    g_pPlayerEntity = nullptr;
}

TEST(NuvorItemSlotManager, CoolDownsOfTheFifteenKindsAndThePetRule) {
    CPlayerEntity player;
    NuvorItemSlotManager slots;
    slots.SetOwner(&player);
    // A quarter off: 10000 * (1 - 0.25) = 7500. The reduction is applied when the time is set or
    // read for the six kinds in the loop below.
    player.GetSkillSlots().itemCoolDownReduction = 0.25;
    for (int kind : {24, 25, 27, 82, 83, 84}) {
        slots.SetCoolDownTime(kind, 10000);
        EXPECT_EQ(slots.GetCoolDownTime(kind), 7500.0) << kind;
    }
    // Kind 26 lies between reduced kinds but keeps its full time, so the reduced kinds cannot be
    // tested as one range from 24 to 27.
    slots.SetCoolDownTime(26, 10000);
    EXPECT_EQ(slots.GetCoolDownTime(26), 10000.0);
    for (int kind : NuvorItemSlotManager::kCoolDownKinds) {
        // A start of 0 is replaced by the current frame time, except for kinds 262 and 267, which
        // keep the 0. The comparison below allows half a unit because the clock may move on
        // between the calls.
        slots.SetCoolDownStart(kind, 0.0);
        // Skips the six reduced kinds, for which 5000 would not come back unchanged.
        if (kind != 24 && kind != 25 && kind != 27 && (kind < 82 || kind > 84)) {
            slots.SetCoolDownTime(kind, 5000);
            EXPECT_EQ(slots.GetCoolDownTime(kind), 5000.0) << kind;
        }
        EXPECT_NEAR(slots.GetCoolDownStart(kind), kind == 262 || kind == 267 ? 0.0 : FrameClockNow(), 0.5) << kind;
    }
    slots.SetCoolDownTime(66, 5);
    // Kind 66 answers 60000 although 5 was set, so the value passed in is not what counts here.
    EXPECT_EQ(slots.GetCoolDownTime(66), 60000.0);
    slots.SetCoolDownTime(1, 5);
    // Kind 1 has no cool-down: setting one is ignored and reading it gives 0.
    EXPECT_EQ(slots.GetCoolDownTime(1), 0.0);
}

// Follows one equipped weapon through the weight, class and lookup answers, after checking the
// weight levels against hand-set sums.
TEST(NuvorItemSlotManager, WeightLevelsWeaponClassAndPendingRequest) {
    CPlayer owner;
    owner.GetStatus()->valueE = 100;  // the status record's weight limit
    NuvorItemSlotManager slots;
    slots.SetOwner(&owner);
    // The level rises at each full multiple of the limit, and reaching it exactly is enough: 99 of
    // 100 is level 0, 100 is level 1.
    const struct {
        int carried, level;
    } levels[] = {{99, 0}, {100, 1}, {200, 2}, {300, 3}};
    for (auto row : levels) {
        slots.totalWeight = row.carried;
        EXPECT_EQ(slots.GetWeightLevel(), row.level) << row.carried;
    }
    CWeaponScript bow;
    bow.attributes.Set(IAT_ITEM_TYPE, 11);
    bow.attributes.Set(IAT_WEIGHT, 3);
    NuvorItem* item = new NuvorItem(NuvorID2(0x280001, 5), &bow);
    item->SetCurStack(2, nullptr);
    ASSERT_TRUE(slots.EquipItemLogged(5, item, "Try Equip"));
    EXPECT_EQ(slots.GetWeaponClass(), 6);
    // Replaces the 300 left behind by the loop with the real sum, a stack of 2 times weight 3.
    slots.UpdateWeight();
    EXPECT_EQ(slots.GetCarriedWeight(), 6);
    EXPECT_EQ(slots.FindItemByItemId(5), item);
    EXPECT_EQ(slots.FindItemOfKind(11), item);

    // An item in use is hidden from the idle lookup although it still lies in its slot, so the
    // same item cannot be picked for a second action.
    item->inUse = true;
    EXPECT_EQ(slots.FindIdleItemByType(0x280001), nullptr);
    // Reset clears the equipment too. The item pointer is not used after this.
    slots.Reset();
    EXPECT_EQ(slots.GetItem(0, 5), nullptr);
}

// Items of a test script whose kind and weight the test chooses.
struct TestItems {
    CWeaponScript script;
    std::vector<NuvorItem*> made;
    explicit TestItems(int kind, int weight = 0) {
        script.attributes.Set(IAT_ITEM_TYPE, kind);
        script.attributes.Set(IAT_WEIGHT, weight);
    }
    // All items made here share one script and one type and differ by id and stack. The caller
    // owns the result until a slot accepts it.
    NuvorItem* Make(uint32_t id, int stack = 1) {
        NuvorItem* item = new NuvorItem(NuvorID2(0x280001, id), &script);
        item->SetAttribute(IAT_CUR_STACK, stack);
        return item;
    }
};

TEST(NuvorItemSlotManager, WeightFactorRoundsEachMainItemAndNoWeightBagsCountNothing) {
    NuvorItemSlotManager slots;
    slots.SetWeightFactor(1, 0.5f);
    TestItems items(24, 5);
    ASSERT_TRUE(slots.SetItem(1, 0, items.Make(1, 3), nullptr));
    slots.UpdateWeight();
    // 3 * 5 * 0.5 = 7.5, and adding a half before cutting gives 8.
    EXPECT_EQ(slots.mainWeight, 8);  // 7.5 + 0.5
    ASSERT_TRUE(slots.SetItem(1, 1, items.Make(2, 3), nullptr));
    slots.UpdateWeight();
    // Rounding happens per item, so two such items weigh 8 + 8 = 16. Rounding their sum of 15 once
    // would give 15.
    EXPECT_EQ(slots.mainWeight, 16);
    EXPECT_EQ(slots.totalWeight, 16);
    // Equipment counts whole; a bag inventory with the no-weight flag counts nothing.
    TestItems bags(28, 0);
    NuvorItem* bag = bags.Make(10);
    bag->SetAttribute(IAT_SLOT_NUM, 8);
    // The bag must lie in its equipment slot before it opens inventory 2. It weighs 0 itself, so
    // it does not disturb the sums below.
    ASSERT_TRUE(slots.SetItem(0, 15, bag, nullptr));
    ASSERT_TRUE(slots.OpenByBag(2, bag));
    ASSERT_TRUE(slots.SetItem(2, 0, items.Make(3, 2), nullptr));
    slots.UpdateWeight();
    // The two items in the bag add 2 * 5 = 10 in full to the main inventory's 16; the factor of
    // 0.5 belongs to inventory 1 alone.
    EXPECT_EQ(slots.totalWeight, 26);
    slots.SetInventoryNoWeight(2, true);
    slots.UpdateWeight();
    EXPECT_EQ(slots.totalWeight, 16);
    // Without reserved definitions the main inventory weighs what it holds.
    NuvorItemSlotManager fresh;
    EXPECT_FLOAT_EQ(fresh.GetWeightFactor(1), 1.0f);
}

// The sum keeps each item's weight between sums; any change of the values it came from shows in
// the next sum.
TEST(NuvorItemSlotManager, EveryChangeOfStackOrWeightShowsInTheNextSum) {
    NuvorItemSlotManager slots;
    TestItems items(24, 5);
    NuvorItem* item = items.Make(1, 3);
    // The item goes into the equipment, so no factor applies and the sums are plain stack times
    // weight: 3 * 5 = 15.
    ASSERT_TRUE(slots.SetItem(0, 3, item, nullptr));
    slots.UpdateWeight();
    EXPECT_EQ(slots.totalWeight, 15);
    // Nothing changed since the last sum, so this one may use the kept weight and must still
    // arrive at 15.
    slots.UpdateWeight();
    EXPECT_EQ(slots.totalWeight, 15);
    item->SetAttribute(IAT_CUR_STACK, 4);  // the instance's stack
    slots.UpdateWeight();
    EXPECT_EQ(slots.totalWeight, 20);
    items.script.attributes.Set(IAT_WEIGHT, 7);  // the script's weight
    slots.UpdateWeight();
    // 4 * 7 = 28. The change was made on the script, not the item, so a kept weight must notice
    // changes there too.
    EXPECT_EQ(slots.totalWeight, 28);
    item->SetAttribute(IAT_WEIGHT, 2);  // an instance weight hides the script's
    slots.UpdateWeight();
    // 4 * 2 = 8: once the item has a weight of its own, the script's 7 no longer counts.
    EXPECT_EQ(slots.totalWeight, 8);
    item->SetOption(kOptionProductReinforce, 0);  // an option change alone changes nothing
    slots.UpdateWeight();
    EXPECT_EQ(slots.totalWeight, 8);
}

TEST(NuvorItemSlotManager, CollectCountsEveryMatchBeyondTheCapacity) {
    NuvorItemSlotManager slots;
    TestItems potions(24), swords(1);
    // The five potions get 10, 10, 10, 20, 20 in attribute 5 and 0 to 4 in attribute 6. They lie
    // in even slots, leaving slot 1 for the sword that a kind search must pass over.
    for (uint32_t i = 0; i < 5; ++i) {
        NuvorItem* item = potions.Make(i + 1);
        item->SetAttribute(5, i < 3 ? 10 : 20);
        item->SetAttribute(6, int(i));
        ASSERT_TRUE(slots.SetItem(1, int(i) * 2, item, nullptr));
    }
    ASSERT_TRUE(slots.SetItem(1, 1, swords.Make(9), nullptr));
    NuvorItem* out[2] = {};
    // The result is the number of matches, not of pointers written. Here 5 match while 2 are
    // stored, so a caller must limit its loop to the array's size.
    EXPECT_EQ(slots.CollectItemsByKind(24, out, 2), 5);
    EXPECT_EQ(out[0]->GetId().id, 1u);
    EXPECT_EQ(out[1]->GetId().id, 2u);
    // A null array with capacity 0 just counts. Attribute 5 equals 10 on three potions, and adding
    // attribute 6 equal to 2 leaves one.
    EXPECT_EQ(slots.CollectItemsByKind(24, nullptr, 0, 5, 10), 3);
    EXPECT_EQ(slots.CollectItemsByKind(24, nullptr, 0, 5, 10, 6, 2), 1);
    EXPECT_EQ(slots.CollectItemsByKind(24, nullptr, 0, -2, 0, 6, 2), 5);  // attrB only with attrA
    EXPECT_EQ(slots.CollectItemsByScript(&swords.script, out, 2), 1);
    EXPECT_EQ(out[0]->GetId().id, 9u);
}

TEST(NuvorItemSlotManager, OccupiedSlotIsReportedOncePerRunAndScriptlessItemsStay) {
    kit::BugReportRecorder reports;
    NuvorItemSlotManager slots;
    TestItems items(24);
    NuvorItem* held = items.Make(1);
    ASSERT_TRUE(slots.SetItem(1, 4, held, nullptr));
    // These two will be refused, so their ownership stays here and the unique_ptrs delete them.
    std::unique_ptr<NuvorItem> second(items.Make(2));
    std::unique_ptr<NuvorItem> third(items.Make(3));
    EXPECT_FALSE(slots.SetItem(1, 4, second.get(), "Test"));
    EXPECT_FALSE(slots.SetItem(1, 4, third.get(), "Test"));
    EXPECT_EQ(slots.GetItem(1, 4), held);
    const auto r = reports.Reports();
    // Two refusals but a single report: the second one for an occupied slot is silent, though it
    // still returns false.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].key, 3962);
    EXPECT_EQ(r[0].subject, "set item slot duplicate");

    NuvorItem* orphan = new NuvorItem(NuvorID2(0x280009, 7), nullptr);
    ASSERT_TRUE(slots.SetItem(1, 5, orphan, nullptr));
    // Without a script the item is not deleted. The call reports it with the caller's file and
    // line, which it is given for that purpose.
    slots.DeleteSlotItem(orphan, 12, "caller.cpp", "Test");
    EXPECT_EQ(slots.GetItem(1, 5), orphan);
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_EQ(reports.Reports()[1].key, 349);
    EXPECT_EQ(reports.Reports()[1].body, "ClearSlotItem Caller : [caller.cpp(12)]");

    // Queuing only marks the item; it leaves its slot when the queue is purged. The held pointer
    // must not be used after that.
    slots.QueueForPurge(held);
    slots.PurgeDeletedItems();
    EXPECT_EQ(slots.GetItem(1, 4), nullptr);
    EXPECT_EQ(slots.GetPurgeQueueSize(), 0u);
}

// Gives each test a chat window that records lines and a clock that moves only when told. The
// performance timer is shared by the whole process, so it is reset before and after.
class SlotTexts : public ::testing::Test {
protected:
    void SetUp() override { ResetPerformanceTimer(); }
    void TearDown() override { ResetPerformanceTimer(); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& l : window.lines) out.push_back(l.text);
        return out;
    }
    kit::TextInputRig rig;
    // The scripted clock is declared before the system clock, so it is already in place when that
    // one is constructed.
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    // The ids registered here read as T plus the number, which is how the tests recognise a posted
    // text.
    kit::ChatTexts texts{711, 1064, 1065, 2335, 2337, 2340, 5002, 5300, 1900217};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
};

TEST_F(SlotTexts, TradeRestrictionMinutesRoundUp) {
    NuvorItemSlotManager slots;
    clock.GetElapsedTime();
    slots.SetTradeRestrictionMinutes(2);
    // The start is set to the current frame time so that the full 120 seconds remain at the first
    // step.
    slots.restrictionStart = float(FrameClockNow());
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2335 2 T2337"});
    const struct {
        uint64_t advanceMs;
        int minutes;
    } steps[] = {{0, 2}, {30000, 2}, {30500, 1}, {59000, 0}};  // 120 s, 90 s, 59.5 s, 0.5 s left
    // The advances add up to 0, 30, 60.5 and 119.5 seconds. 90 seconds left still count as 2
    // minutes and 59.5 as 1, but the last half second already reads as 0.
    for (auto step : steps) {
        scripted.AdvanceMs(step.advanceMs);
        EXPECT_EQ(slots.GetTradeRestrictionMinutesLeft(), step.minutes) << step.advanceMs;
    }
    EXPECT_EQ(window.lines.size(), 1u);  // no end text before the end
    scripted.AdvanceMs(1000);
    // 120.5 seconds have passed, and it is this read that posts the end text. A caller that stops
    // asking would never see it.
    EXPECT_EQ(slots.GetTradeRestrictionMinutesLeft(), 0);
    EXPECT_EQ(window.lines.back().text, "T2340");
    // Setting 0 ends the restriction at once and posts the same end text, which makes three lines
    // with the opening one.
    slots.SetTradeRestrictionMinutes(0);
    EXPECT_EQ(Lines().back(), "T2340");
    EXPECT_EQ(window.lines.size(), 3u);
}

// 1 locks and 0 unlocks. Unlocking what was not locked is silent, and 2 is remembered in
// itemLockShown without changing the lock itself.
TEST_F(SlotTexts, ItemLockIsAnnouncedOnlyForLockAndUnlockAfterALock) {
    NuvorItemSlotManager slots;
    slots.SetItemLock(0);
    slots.SetItemLock(2);
    EXPECT_TRUE(window.lines.empty());
    EXPECT_EQ(slots.itemLockShown, 2);
    EXPECT_EQ(slots.itemLock, 0);
    slots.SetItemLock(1);
    EXPECT_EQ(slots.itemLock, 1);
    slots.SetItemLock(0);
    EXPECT_EQ(slots.itemLock, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1064", "T1065"}));
}

// Armour its script marks for the trinity classes is theirs too; the weapon-level affect (1099)
// lifts the level a weapon asks for, never an armour's.
TEST_F(SlotTexts, TrinityArmourAndTheWeaponLevelAffect) {
    NuvorItemSlotManager slots;
    CPlayer player;
    player.key.type = 0x34002;  // class word 0x174040
    CArmorScript armourScript;
    armourScript.attributes.Set(IAT_ITEM_TYPE, 13);
    std::unique_ptr<NuvorItem> armour(new NuvorItem(NuvorID2(0x280001, 1), &armourScript));
    // The player's class is not one armour is open to by itself, so the script's mark alone turns
    // this refusal into acceptance below.
    EXPECT_FALSE(slots.CheckEquipRequirements(armour.get(), &player, 1));
    EXPECT_EQ(Lines().back(), "T711");
    armourScript.trinityEnable = true;
    EXPECT_TRUE(slots.CheckEquipRequirements(armour.get(), &player, 1));
    player.key.type = 0x30100;  // a class the table lists
    EXPECT_TRUE(slots.CheckEquipRequirements(armour.get(), &player, 1));

    kit::TempDataRoot root;
    kit::SkillTableWriter skills;
    // The last number, 3, is the lift in levels. The skill table is loaded before the affect is
    // added to the player.
    skills.Skill(1099, 2).Param(1099, 0, 0, 3);
    ASSERT_TRUE(skills.Load(root));
    ASSERT_TRUE(player.skillSlots.AddAffect(kit::MakeAffect(1099, 0)));
    TestItems swords(2);
    std::unique_ptr<NuvorItem> sword(swords.Make(2));
    const int level = player.GetStatus()->level;
    // With a lift of 3 the sword passes at level + 3 and fails at level + 4. The armour asks for
    // the same levels and fails at both.
    for (int asked : {level + 3, level + 4}) {
        sword->SetAttribute(5, asked);
        armour->SetAttribute(5, asked);
        EXPECT_EQ(slots.CheckEquipRequirements(sword.get(), &player, 1), asked == level + 3) << asked;
        EXPECT_FALSE(slots.CheckEquipRequirements(armour.get(), &player, 1)) << asked;
        EXPECT_EQ(Lines().back(), "T5002");
    }
    // The skill tables are global, so they are emptied before another test runs.
    ClearSkillTables();
}

// Each cause of refusal is set, checked by its text and taken away again, so that one check cannot
// hide another.
TEST_F(SlotTexts, EquipRequirementsAndGenderRule) {
    NuvorItemSlotManager slots;
    CPlayer player;
    player.key.type = 0x30100;
    TestItems armour(13), bags(28);
    std::unique_ptr<NuvorItem> piece(armour.Make(1));
    // The lock is written directly because SetItemLock would post a line. A locked player is
    // refused without any text.
    slots.itemLock = 1;
    EXPECT_FALSE(slots.CheckEquipRequirements(piece.get(), &player, 1));
    slots.itemLock = 0;
    EXPECT_TRUE(window.lines.empty());
    piece->SetAttribute(142, 1);
    EXPECT_FALSE(slots.CheckEquipRequirements(piece.get(), &player, 1));
    EXPECT_EQ(Lines().back(), "T5300");
    piece->SetAttribute(142, 0);
    piece->SetAttribute(5, player.GetStatus()->level + 1);
    EXPECT_FALSE(slots.CheckEquipRequirements(piece.get(), &player, 1));
    EXPECT_EQ(Lines().back(), "T5002");
    piece->SetAttribute(5, 1);
    player.key.type = 0x30000;  // no class: armour is refused
    EXPECT_FALSE(slots.CheckEquipRequirements(piece.get(), &player, 1));
    EXPECT_EQ(Lines().back(), "T711");
    player.key.type = 0x30100;
    EXPECT_TRUE(slots.CheckEquipRequirements(piece.get(), &player, 1));
    // A bag only into an empty bag slot, silently otherwise.
    std::unique_ptr<NuvorItem> bag(bags.Make(2));
    const size_t lines = window.lines.size();
    // The last argument is the equipment slot aimed at. A bag fits in slot 15 while that is empty,
    // and not in slot 0.
    EXPECT_FALSE(slots.CheckEquipRequirements(bag.get(), &player, 0));
    EXPECT_TRUE(slots.CheckEquipRequirements(bag.get(), &player, 15));
    ASSERT_TRUE(slots.SetItem(0, 15, bags.Make(3), nullptr));
    EXPECT_FALSE(slots.CheckEquipRequirements(bag.get(), &player, 15));
    EXPECT_EQ(window.lines.size(), lines);

    // IsItemAllowedForPlayer gets the item alone, so the player has to be set globally first.
    g_pPlayerEntity = &player;
    piece->SetAttribute(60, 1);
    EXPECT_FALSE(slots.IsItemAllowedForPlayer(piece.get()));
    EXPECT_EQ(Lines().back(), "T1900217");
    // Attribute 60 set to 1 asks for bit 0x80 in the player's type. Adding the bit is all that
    // changes the answer.
    player.key.type |= 0x80;
    EXPECT_TRUE(slots.IsItemAllowedForPlayer(piece.get()));
    g_pPlayerEntity = nullptr;
}

}  // namespace
