// Item uses that open a window or a box or send one request, with their answers: the second stat
// reset item, the ping-bag recharge, style coupons, the recipe boxes, pet rebirth and combination,
// the dungeon ticket, the moves out of the dungeon and side containers, the skill items' answers
// and the warning about items about to expire.
#include "item/NuvorItemSlotManager.h"

#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/StateMachine.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/MsgBoxRequestMessages.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "rules/IndunSystem.h"
#include "tables/RegionMgr.h"
#include "utility/ScreenPort.h"
#include "utility/ScreenIds.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kSpecialBugKey = 3962, kSpecialCreateBugKey = 349;
constexpr uint32_t kSpecialBusyState = 0xE0001;
// Splits the IAT_TIMER_TYPE values in WarnExpiringItem: equal means no expiry, above means
// expireTime is a point in time, below means expireTime is a span counted from stampTime.
constexpr int kSpecialExpiryFixed = 1000000;

bool SpecialContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}
const char* SpecialText(int number) { return NuvorItemManager::Text(number); }
void SpecialPost(int text, short type) { NuvorItemManager::PostLine(SpecialText(text), type); }
bool SpecialWindowOpen(int id) { return screens::IsWindowOpen(id); }
bool SpecialSend(uint32_t opcode, const ItemRequestBlock& block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block.Data(), NuvorID2()) == 0;
}
// The format has to take exactly four values in this order: type and id as %x, then bag and slot
// as %d. A format with other placeholders would read the wrong arguments. Bodies longer than 511
// characters are cut off.
void SpecialReport(int key, const char* subject, const char* format, uint32_t type, uint32_t id, int inven, int slot) {
    char body[512];
    std::snprintf(body, sizeof body, format, type, id, inven, slot);
    SendBugReport(key, subject, body);
}
bool SpecialInRoom124() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return g_pPlayerEntity && regions && regions->IsInRoom124(g_pPlayerEntity->position);
}
bool SpecialTradeRefuses() {
    if (!NuvorItemSlotManager::IsTradeWindowOpen()) return false;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
    return true;
}
std::string SpecialDigits(int64_t value) {
    std::string out;
    FontClass::FormatNumber(out, value);
    return out;
}

}  // namespace

// ---- the common guard and the state checks ----

namespace {

// Trade window, lock reason, a pending request (silent): true when the use may go on.
bool SpecialCommonGuard(NuvorItemSlotManager& slots) {
    if (SpecialTradeRefuses()) return false;
    if (const int reason = slots.GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    return !slots.IsRequestPending();
}

// The style coupons' and the recipe boxes' checks; dead: text 1400019.
bool SpecialStateGuard(NuvorItemSlotManager& slots, bool& dead) {
    // Reset first so that the caller reads a defined value on every path; it becomes true for the
    // state-group refusal alone. ConfirmRecipeItemBox is the caller that acts on it.
    dead = false;
    if (SpecialTradeRefuses()) return false;
    if (g_pPlayerEntity && g_pPlayerEntity->IsInStateGroup0D()) {
        dead = true;
        SpecialPost(1400019, 12);
        return false;
    }
    if (const int reason = slots.GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    if (slots.IsRequestPending()) return false;
    if (g_pPlayerEntity && g_pPlayerEntity->GetState() == kSpecialBusyState) {
        SpecialPost(105, 6);
        return false;
    }
    return true;
}

}  // namespace

bool NuvorItemSlotManager::TryUseStatResetItem2(NuvorItem* item) {
    if (SpecialInRoom124()) return SpecialPost(1900068, 12), false;
    if (!item || !SpecialCommonGuard(*this) || item->inUse) return false;
    screens::Box box;
    box.kind = 38;
    box.owner1 = int(item->GetId().type);
    box.owner2 = int(item->GetId().id);
    box.text = SpecialText(2801);
    box.cancel = true;
    box.place = screens::BoxPlace::UpperQuarter;
    if (!screens::ShowBox(box)) return false;
    // Set after the box is on screen: marks set earlier would hold the item with no question left
    // to answer if ShowBox failed.
    request.requestPending = 1;
    request.itemId = item->GetId().id;
    item->inUse = true;
    return true;
}

// Runs twice for one use. The first call, with confirmed false, remembers the item and shows box
// 55; the second, with confirmed true, ignores its item argument and sends the request for the
// remembered one. The room, card game and common refusals run both times, since things may change
// while the box is open.
bool NuvorItemSlotManager::TryUsePingRecharge(NuvorItem* item, bool confirmed) {
    if (SpecialInRoom124()) return SpecialPost(1902005, 12), false;
    if (SpecialContentOn(153)) {
        if (screens::AskWindow(screens::kCardGameWindow, screens::kAskCardGameInGame))
            return SpecialPost(19077, 12), false;
    }
    if (!SpecialCommonGuard(*this)) return false;
    if (!confirmed) {
        // One box of this kind at a time, because pingRechargeItem has room for one item and a
        // second question would replace it.
        if (screens::HasBoxOfKind(55)) return SpecialPost(2113, 12), false;
        if (!item || item->inUse) return false;
        pingRechargeItem = item;
        screens::Box box;
        box.kind = 55;
        box.owner1 = int(item->GetId().type);
        box.owner2 = int(item->GetId().id);
        box.text = SpecialText(19078);
        box.moreLines = {"", SpecialText(19079)};
        box.cancel = true;
        box.place = screens::BoxPlace::UpperQuarter;
        return screens::ShowBox(box);
    }
    NuvorItem* remembered = pingRechargeItem;
    // Forgotten before the remaining tests, so one question leads to at most one request; a later
    // yes finds null and stops.
    pingRechargeItem = nullptr;
    int inven = -1, slot = -1;
    if (!remembered || remembered->inUse || !Locate(remembered, inven, slot)) return false;
    ItemRequestBlock block;
    block.Ref(remembered);
    if (!SpecialSend(kMsgBoxRechargeOpcode, block)) return false;
    request.requestPending = 1;
    request.opcode = kMsgBoxRechargeOpcode;
    request.itemId = remembered->GetId().id;
    remembered->inUse = true;
    return true;
}

void NuvorItemSlotManager::PingRechargeResult(uint32_t type, uint32_t id, int inven, int slot, int newStack,
                                              int64_t valueBefore, int64_t valueAfter) {
    // The answer names the item by type and id. If it can't be found, the case is reported and the
    // pending item and request are released, so the use doesn't stay open.
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        SpecialReport(kSpecialBugKey, "Ping Bag item use NULL", "Use Ping recharge Item Null Type:%x Id:%x, Inven:%d, Slot:%d",
                      type, id, inven, slot);
        ReleasePendingItem();
        ClearPendingRequest();
        return;
    }
    EraseItemResult(true, type, id, inven, slot, newStack);
    ClearPendingRequest();
    char first[512], second[512];
    std::snprintf(first, sizeof first, "%s : %s %s", SpecialText(19080), SpecialDigits(valueBefore).c_str(),
                  SpecialText(19081));
    std::snprintf(second, sizeof second, "%s %s : %s %s", SpecialText(6304), SpecialText(11102),
                  SpecialDigits(valueAfter).c_str(), SpecialText(19038));
    screens::Box box;
    box.windowId = screens::kSystemBoxWindow;
    box.kind = screens::kInformationBoxKind;
    box.text = SpecialText(19036);
    box.moreLines = {first, second};
    screens::ShowBox(box);
    SpecialPost(19036, 12);
    NuvorItemManager::PostLine(first, 12);
    NuvorItemManager::PostLine(second, 12);
}

bool NuvorItemSlotManager::TryUseStyleShopItem(NuvorItem* item) {
    bool dead = false;
    if (!SpecialStateGuard(*this, dead) || !item || item->inUse) return false;
    if (!screens::WindowExists(screens::kStyleCouponWindow)) return false;
    item->inUse = true;
    screens::HandItem(screens::kStyleCouponWindow, item);
    screens::CloseWindow(screens::kCostumePreviewWindow);
    screens::OpenWindow(screens::kStyleCouponWindow);
    return true;
}

bool NuvorItemSlotManager::TryUseStyleShopPetItem(NuvorItem* item) {
    bool dead = false;
    if (!SpecialStateGuard(*this, dead) || !item || item->inUse) return false;
    if (!screens::WindowExists(screens::kPetStyleCouponWindow)) return false;
    item->inUse = true;
    screens::HandItem(screens::kPetStyleCouponWindow, item);
    screens::OpenWindow(screens::kPetStyleCouponWindow);
    return true;
}

bool NuvorItemSlotManager::ConfirmRecipeBox() {
    bool dead = false;
    // The guard also refuses while a request is pending, so an open question for this item has to
    // be marked by item->inUse and request.useItem, not as a pending request.
    if (!SpecialStateGuard(*this, dead)) return false;
    NuvorItem* item = request.useItem;
    if (!item || !item->inUse) return false;
    item->inUse = false;  // the send marks it again once the message is queued
    return SendPendingItemRef(kMsgBoxProcessOpcode, item);
}

bool NuvorItemSlotManager::ConfirmRecipeItemBox() {
    bool dead = false;
    if (!SpecialStateGuard(*this, dead)) {
        // The state-group refusal gives the item back, so that it can be used again afterwards;
        // the other refusals return without touching its mark.
        if (dead && request.recipeItem) request.recipeItem->inUse = false;
        return false;
    }
    NuvorItem* item = request.recipeItem;
    if (!item || !item->inUse) return false;
    // Cleared for the same reason as in ConfirmRecipeBox: SendPendingItemRef marks the item itself
    // once the message is queued.
    item->inUse = false;
    return SendPendingItemRef(RCM_ITEM_BREAK_SEAL, item);
}

bool NuvorItemSlotManager::TryUsePetRebirthItem(NuvorItem* item) {
    if (!SpecialCommonGuard(*this) || !item) return false;
    if (item->GetAttribute(kAttributeRebirthCount) == 0) return false;
    // The window takes its count and mode from the item.
    if (SpecialWindowOpen(screens::kPetRebirthCountUpWindow) || !screens::HandItem(screens::kPetRebirthCountUpWindow, item))
        return false;
    screens::OpenWindow(screens::kPetRebirthCountUpWindow);
    return true;
}

// Takes one item off the stack when the server reports success. An error code, an item that can't
// be found or a place that differs from the local one each end the call with the stack untouched,
// and each path clears the pending request.
void NuvorItemSlotManager::PetRebirthItemResult(int code, uint32_t type, uint32_t id, int inven, int slot) {
    if (code != 0) {
        NuvorItemManager::ShowError(code);
        ClearPendingRequest();
        return;
    }
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        SpecialReport(kSpecialBugKey, "Use PetRebirthCount Item Null",
                      "Use PetRebirthCount Item Null Type:%x Id:%x, Inven:%d, Slot:%d", type, id, inven, slot);
        ClearPendingRequest();
        return;
    }
    int heldInven = -1, heldSlot = -1;
    Locate(item, heldInven, heldSlot);
    // The bag and slot in the answer must match where the item lies now. On a difference nothing
    // is removed, since the two sides disagree about which place the item is in; both places go
    // into the report.
    if (heldInven != inven || heldSlot != slot) {
        char body[512];
        std::snprintf(body, sizeof body,
                      "Use PetRebirthCount Item Type:%x Id:%x, Inven:%d, Slot:%d,  Net Result Inven:%d  Slot:%d", type,
                      id, heldInven, heldSlot, inven, slot);
        SendBugReport(kSpecialBugKey, "Use PetRebirthCount Item Slot diff", body);
        ClearPendingRequest();
        return;
    }
    EraseItemResult(true, type, id, inven, slot, item->GetAttribute(IAT_CUR_STACK) - 1);
    ClearPendingRequest();
}

bool NuvorItemSlotManager::TryUsePetCombinationItem(NuvorItem* item) {
    if (!item || item->inUse) return false;
    if (HasItemPet(g_pPlayerEntity)) return SpecialPost(5825, 12), false;
    if (SpecialContentOn(213)) {
        if (SpecialWindowOpen(screens::kPetCombinationItemWindow)) return SpecialPost(5826, 12), false;
        if (SpecialWindowOpen(screens::kPetCombinationResultWindow)) return SpecialPost(5837, 12), false;
    }
    if (!SpecialCommonGuard(*this)) return false;
    if (!screens::HandItem(screens::kPetCombinationItemWindow, item)) return SpecialPost(5827, 12), false;
    screens::OpenWindow(screens::kPetCombinationItemWindow);
    item->inUse = true;
    return true;
}

// Removes the used items first, then creates the new pet item and puts it at the bag and slot from
// the answer. A used item that can't be found is reported and the rest still runs, so the new item
// isn't lost over it.
void NuvorItemSlotManager::PetCombinationResult(int code, const NuvorID2& fusionItem, const NuvorID2& petItem1,
                                                const NuvorID2& petItem2, const NuvorID2& made, int inven, int slot,
                                                bool both) {
    if (code != 0) {
        NuvorItemManager::ShowError(code);
        ClearPendingRequest();
        return;
    }
    const auto consume = [&](const NuvorID2& id, const char* subject, const char* format) {
        NuvorItem* item = FindItem(id);
        if (!item) {
            SpecialReport(kSpecialBugKey, subject, format, id.type, id.id, inven, slot);
            return;
        }
        // The answer's inven and slot belong to the new item, so the place of each used item is
        // looked up here.
        int at = -1, atSlot = -1;
        Locate(item, at, atSlot);
        EraseItemResult(true, id.type, id.id, at, atSlot, item->GetAttribute(IAT_CUR_STACK) - 1);
    };
    consume(fusionItem, "Use PetCombination FusionItem Item Null",
            "Use PetCombination FusionItem Null Type:%x Id:%x, Inven:%d, Slot:%d");
    if (both) {
        consume(petItem1, "Use PetCombination PetItem1 Null", "Use PetCombination PetItem1 Null Type:%x Id:%x, Inven:%d, Slot:%d");
        consume(petItem2, "Use PetCombination PetItem2 Null", "Use PetCombination PetItem2 Null Type:%x Id:%x, Inven:%d, Slot:%d");
    }
    // With type and id both 0 there is nothing to create, so the case is just reported. The used
    // items have already been taken by then.
    if (made.type == 0 && made.id == 0) {
        SendBugReport(kSpecialCreateBugKey, "CombinationPetItem  Null!!", "");
    } else {
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        NuvorItem* created = items ? items->CreateItemFromID2(made) : nullptr;
        if (!created) {
            char body[128];
            std::snprintf(body, sizeof body, "ItemType:%x, ItemID:%x", made.type, made.id);
            SendBugReport(kSpecialCreateBugKey, "CombinationPetItem Create Fail!!", body);
        } else {
            // The answer's place must be an empty bag slot: a worn slot or a held one is never overwritten.
            if (inven == 0 || GetItem(inven, slot) || !SetItem(inven, slot, created, "CombinationPetItem Result")) {
                char body[128];
                std::snprintf(body, sizeof body, "ItemType:%x, ItemID:%x, Inven:%d, Slot:%d", made.type, made.id, inven,
                              slot);
                SendBugReport(kSpecialCreateBugKey, "CombinationPetItem Place Fail!!", body);
                // No slot took the item, so this method still owns it and has to delete it; the
                // null then keeps the success line below from being posted.
                delete created;
                created = nullptr;
            } else if (!SpecialContentOn(224) && screens::HandItem(screens::kPetCombinationResultWindow, created)) {
                screens::OpenWindow(screens::kPetCombinationResultWindow);
            }
            if (created) {
                char line[512];
                std::snprintf(line, sizeof line, "%s %s %s %s", SpecialText(600250), created->GetName(), SpecialText(904),
                              SpecialText(5830));
                NuvorItemManager::PostLine(line, 6);
            }
        }
    }
    // Reached by every path with code 0, whether or not the new item could be placed, so the
    // request ends and the weight is brought up to date after all removals.
    ClearPendingRequest();
    UpdateWeight(true);
}

bool NuvorItemSlotManager::TryUsePetFeed(NuvorItem* item) {
    if (!item || item->inUse) return false;
    if (SpecialTradeRefuses()) return false;
    if (IsRequestPending()) return NuvorItemManager::ShowError(96), false;
    if (const int reason = GetItemLockReason()) return NuvorItemManager::ShowError(reason), false;
    const DungeonFieldObject* field = CurrentDungeonField();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // The use needs a current dungeon field that is not busy and a player standing on tile 65;
    // each failure gives the same text 11831.
    if (!field || field->busy || !g_pPlayerEntity || !regions || !regions->IsOnTile65(g_pPlayerEntity->position))
        return SpecialPost(11831, 6), false;
    ItemRequestBlock block;
    block.Ref(item).U32(field->value).U8(field->slot);
    // Marked only once queued: a refused send would leave every later request waiting for nothing.
    if (!SpecialSend(kMsgBoxIndunTicketOpcode, block)) return false;
    request.requestPending = 1;
    request.opcode = kMsgBoxIndunTicketOpcode;
    request.itemId = item->GetId().id;
    item->inUse = true;
    return true;
}

namespace {

// The refusals both container moves share: room in the bags, a pending request, the lock.
bool SpecialMoveGuard(NuvorItemSlotManager& slots) {
    int inven = -1, slot = -1;
    // Just the existence of a free slot matters; its position is discarded and is not sent to the
    // server.
    if (!slots.FindFreeSlot(inven, slot)) return SpecialPost(1102, 12), false;
    if (slots.IsRequestPending()) return NuvorItemManager::ShowError(96), false;
    if (const int reason = slots.GetItemLockReason()) return NuvorItemManager::ShowError(reason), false;
    return true;
}

}  // namespace

bool NuvorItemSlotManager::TryMoveFromDungeonContainer(NuvorItem* item, uint32_t dungeonId) {
    if (!item || !SpecialMoveGuard(*this)) return false;
    ItemRequestBlock block;
    block.U32(dungeonId).U32(item->GetId().type);
    if (!SpecialSend(RCM_INDUN_ITEM_UPDATE, block)) return false;
    request.requestPending = 1;
    request.opcode = RCM_INDUN_ITEM_UPDATE;
    request.itemId = item->GetId().id;
    return true;
}

bool NuvorItemSlotManager::TryMoveFromSideContainer(NuvorItem* item, int inven, int slot) {
    if (!item || !SpecialMoveGuard(*this)) return false;
    ItemRequestBlock block;
    // inven and slot are the caller's values, not the free place found by the guard.
    block.U32(item->GetId().type).U8(inven).U8(slot);
    if (!SpecialSend(RCM_ITEM_SIDE_CONTAINER_MOVE, block)) return false;
    request.requestPending = 1;
    request.opcode = RCM_ITEM_SIDE_CONTAINER_MOVE;
    request.itemId = item->GetId().id;
    return true;
}

void NuvorItemSlotManager::SkillReinforceItemResult(bool failed, uint32_t type, uint32_t id, int newStack) {
    skillReservation = nullptr;
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        ReportMissingItem("SkillEnchantItem is NULL in Result", "Can't found item", type, id);
        ClearPendingRequest();
        UpdateWeight(true);
        return;
    }
    item->inUse = false;
    if (!failed) {
        // newStack is the count that remains: 2 sets the stack to 2, 0 deletes the item from its
        // slot. On failure the item is released unchanged.
        if (newStack > 0)
            item->SetCurStack(newStack, "Skill Reinforce Item Result");
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "Skill Reinforce Item Result");
    }
    ClearPendingRequest();
}

void NuvorItemSlotManager::SkillReturnItemResult(const uint8_t* answer, int size) {
    skillReservation = nullptr;
    // Ten bytes are the least the reads below need: the result at 0, the type at 2 to 5 and the id
    // at 6 to 9. Byte 1 is not read.
    if (!answer || size < 10) {
        ClearPendingRequest();
        return;
    }
    const auto word = [answer](int at) {
        // Each byte is widened to uint32_t before the shift; a plain byte would become a signed
        // int, and shifting 0x80 or more by 24 would not fit in it. The order is lowest byte
        // first: 12 00 48 00 gives 0x00480012.
        return uint32_t(answer[at]) | uint32_t(answer[at + 1]) << 8 | uint32_t(answer[at + 2]) << 16 |
               uint32_t(answer[at + 3]) << 24;
    };
    const bool failed = answer[0] != 0;
    const uint32_t type = word(2), id = word(6);
    NuvorItem* item = FindItemByItemId(id);
    if (!item) {
        ReportMissingItem("SkillEnchantItem is NULL in Result", "Can't found item", type, id);
        ClearPendingRequest();
        return;
    }
    item->inUse = false;
    if (!failed) {
        const int stack = item->GetAttribute(IAT_CUR_STACK);
        if (stack >= 2)
            item->SetCurStack(stack - 1, "skill Return item");
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "skill Return item");
    }
    ClearPendingRequest();
}

// Returns the first item, in bag and slot order, whose remaining time lies within margin of
// seconds, after posting one line about it. One call warns about one item at most; null means none
// matched.
NuvorItem* NuvorItemSlotManager::WarnExpiringItem(int seconds, int margin) {
    const double now = FrameClockNow();
    // Held for the whole walk, so that other threads taking this lock can't change the slots
    // between reading and using an item. The mutex is recursive, so calls made on this thread may
    // take it again.
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int inven = 0; inven < GetInventoryCount(); ++inven)
        for (int slot = 0; slot < GetSlotCount(inven); ++slot) {
            NuvorItem* item = GetItem(inven, slot);
            if (!item) continue;
            const int timer = item->GetAttribute(IAT_TIMER_TYPE);
            // Exactly 1000000 is an item that never expires.
            if (timer <= 0 || timer == kSpecialExpiryFixed) continue;
            // Example of the second form: expireTime 600, stampTime 1000 and now 1300 leave 600 -
            // 300 = 300 seconds. In the first form expireTime 1600 and now 1300 leave the same
            // 300.
            const double left = timer > kSpecialExpiryFixed ? item->expireTime - now
                                                            : item->expireTime - (now - item->stampTime);
            // A time already past turns into a huge unsigned value, -5 becoming 4294967291, and so
            // fails the upper bound.
            const uint32_t r = uint32_t(int64_t(left));
            // With seconds 300 and margin 2, values from 298 to 302 pass. margin must not exceed
            // seconds, because the negative lower bound would wrap to a huge number and nothing
            // would match.
            if (r < uint32_t(seconds - margin) || r > uint32_t(seconds + margin)) continue;
            char line[512];
            // The minutes shown come from the requested time, not from the time left: 300 shows 5,
            // though 298 seconds may remain.
            std::snprintf(line, sizeof line, "%s %s %d%s", item->GetName(), SpecialText(500014), seconds / 60,
                          SpecialText(500015));
            NuvorItemManager::PostLine(line, 12);
            return item;
        }
    return nullptr;
}
