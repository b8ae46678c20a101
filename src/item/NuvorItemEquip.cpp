// Putting equipment on and taking it off for the local player: the checks, the three requests
// (0x150B equip, 0x150D unequip, 0x150F exchange) in both modes, their answers with the roll-back,
// the double-click rule and the ammunition refill, and the look of the owner that follows.
#include "item/NuvorItemSlotManager.h"

#include "item/ItemRequestBlock.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "app/state/ContentsManager.h"
#include "app/state/DebugLogs.h"
#include "effectengine/WeaponItemEffects.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/CraftSystemMgr.h"
#include "tables/CraftTables.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <mutex>
#include <string>

namespace {

constexpr int kEquipBagKind = 28;
// CheckAmmunition reads this equipment slot to see what a kind 11 or 12 weapon has loaded.
constexpr int kEquipAmmunitionSlot = 13;
constexpr int kEquipBindOption = 76;
constexpr int kEquipSubtypeAttribute = 88;
constexpr int kProductionGaugeWindow = 346;
constexpr int kPlayerTradeWindow = 35;

// The -1 for an empty slot equals none of the kinds compared in this code, so callers can pass
// GetItem's result without a null check.
int EquipKindOf(const NuvorItemBase* item) { return item ? item->GetAttribute(IAT_ITEM_TYPE) : -1; }

bool EquipContentOn(int content) {
    // Without a contents manager every content counts as off, which leaves the Try methods in
    // immediate mode.
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

bool EquipWindowOpen(int id) { return screens::IsWindowOpen(id); }

void EquipPost(int text, short type) { NuvorItemManager::PostLine(NuvorItemManager::Text(text), type); }
void EquipPostNamed(const NuvorItem* item, int text, short type) {
    // The item's name is put directly before the text. A null item posts nothing, so result
    // handlers can pass an item they failed to find.
    if (item) NuvorItemManager::PostLine(std::string(item->GetName()) + NuvorItemManager::Text(text), type);
}

// Equipping, removing or swapping these kinds leaves the owner's look alone.
bool IsAccessoryKind(int kind) { return (kind >= 19 && kind <= 21) || kind == 95 || kind == 221; }

// Items of kind 120 with a subtype 1-34 keep their record past the equip answer.
bool KeepsEquipRecord(const NuvorItem* item) {
    // Also covers null: the kind is then -1, and the attribute read below is not reached.
    if (EquipKindOf(item) != 120) return false;
    const int subtype = item->GetAttribute(kEquipSubtypeAttribute);
    return subtype >= 1 && subtype <= 34;
}

// Option 76 with bit 0 and without bit 1 becomes 3: the item is bound once worn.
void BindOnceWorn(NuvorItem* item) {
    if (!item) return;
    const int option = item->GetOption(kEquipBindOption);
    // Value 1 becomes 3, while 0, 2 and 3 stay. The value is replaced rather than merged, so 5
    // also becomes 3.
    if ((option & 1) && !(option & 2)) item->SetOption(kEquipBindOption, 3);
}

// Changes only the item's own note of its place. Moving it between the slots is a separate call,
// and the callers do this after that move has succeeded.
void PlaceItem(NuvorItem* item, int inven, int slot) {
    if (!item) return;
    item->SetInven(inven);
    item->SetSlot(slot);
}

bool IsLocalEquipOwner(const EntityObjectClass* owner) {
    // The cast makes both sides the same base pointer type before they are compared. The log lines
    // are written for the local player's equipment only.
    return owner && g_pPlayerEntity && owner == static_cast<const EntityObjectClass*>(g_pPlayerEntity);
}


}  // namespace

// ---- shared steps ----

bool NuvorItemSlotManager::IsTradeWindowOpen() { return EquipWindowOpen(kPlayerTradeWindow); }

// True while the gauge window is open or while the owner is in a gathering phase. An owner of
// another class, or none, counts as not gathering.
bool NuvorItemSlotManager::IsProductionRunning() const {
    if (EquipWindowOpen(kProductionGaugeWindow)) return true;
    const auto* owner = dynamic_cast<const NetEntityClass2*>(m_owner);
    return owner && owner->gatheringPhase != 0;
}

// The trade window (text 2314) and the item lock reason refuse first, in that order.
bool NuvorItemSlotManager::EquipRefusedByTradeOrLock(NuvorItemSlotManager& slots) {
    if (IsTradeWindowOpen()) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
        return true;
    }
    // Reason 0 means no lock; any other value is the number of the error to show.
    if (const int reason = slots.GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return true;
    }
    return false;
}

bool NuvorItemSlotManager::SendEquipRequest(uint32_t opcode, const uint8_t* block) {
    CDisposer* core = CDisposer::GetInstance();
    // SendProtocol reports success as 0. A missing disposer counts as a failed send, so callers in
    // immediate mode roll back then too.
    return core && core->SendProtocol(opcode, block, NuvorID2()) == 0;
}

void NuvorItemSlotManager::RecordEquipRequest(uint32_t opcode, const PendingItemRequest& record) {
    // The whole record is copied first, because the copy would overwrite the pending flag and the
    // opcode. From here on further requests are refused until an answer handler resets the flag.
    request = record;
    request.requestPending = 1;
    request.opcode = opcode;
}

// The elemental effect is refreshed for moves going forward. The roll-backs after a refused
// request pass false and change the look alone.
void NuvorItemSlotManager::ApplyEquipLook(NuvorItem* shown, NuvorItem* removed, int equipSlot, bool elemental) {
    ShowLook(shown, removed, equipSlot);
    if (elemental)
        if (auto* entity = dynamic_cast<NetEntityClass2*>(m_owner)) UpdateElementalWeaponEffect(entity, false);
}

void NuvorItemSlotManager::InterruptAttack() {
    auto* owner = dynamic_cast<CBiotic*>(m_owner);
    TargetSelectClass* targets = owner ? owner->GetTargetSelect() : nullptr;
    if (!targets) return;
    const uint32_t state = owner->GetState();
    // Acts only in states whose upper half is 2, such as 0x20001, or in exactly 0x50003. In other
    // states the remembered target and the flag stay untouched.
    if ((state >> 16) != 2 && state != 0x50003) return;
    resumeAttack = false;
    // Read before StopAttack, while the current target is still set. Remembering it does not
    // restart anything: ResumeAttack also needs resumeAttack, which was just cleared.
    attackTarget = targets->GetAttackTargetId();
    targets->StopAttack();
}

void NuvorItemSlotManager::ResumeAttack() {
    if (resumeAttack) {
        auto* owner = dynamic_cast<CBiotic*>(m_owner);
        TargetSelectClass* targets = owner ? owner->GetTargetSelect() : nullptr;
        // Looked up again by key, since the target may have left the scene while the answer was on
        // its way.
        EntityObjectClass* target = g_pSceneGraph ? g_pSceneGraph->FindEntity(attackTarget) : nullptr;
        if (targets && target) {
            targets->AttackTarget(target);
            attackTarget = EntityKey();
        }
    }
    // Cleared even when no attack could be started, so one request leads to at most one attempt.
    resumeAttack = false;
}

// A kind-96 item left slot 14: the mount ends and the position goes out when it moved.
void NuvorItemSlotManager::ResetBasicAction() {
    auto* player = dynamic_cast<CPlayer*>(m_owner);
    if (!player) return;
    player->mountedFlag = 0;
    // Only state 0x60007 is changed; an owner in another state keeps it and merely loses the
    // mounted flag.
    if (player->GetState() == 0x60007) player->SetNextState(0x60001);
    const Vector3& at = player->position;
    const Vector3& sent = player->serverPosition;
    // Compared exactly with the position last held as the server's, so any difference on one axis
    // sends an update.
    if (at.x != sent.x || at.y != sent.y || at.z != sent.z) player->SendPositionUpdate();
}

// ---- logged moves ----

bool NuvorItemSlotManager::EquipLogged(int equipSlot, int inven, int slot, const char* tag) {
    // The move runs for every owner and its result is returned in any case; the tag and the owner
    // decide only about the log line.
    const bool done = EquipFromInven(equipSlot, inven, slot) != 0;
    if (tag && IsLocalEquipOwner(m_owner))
        WriteItemLog("Equip Ret:%d Item inven:%d, slot:%d, Equipslot:%d, [%s] \n", int(done), inven, slot, equipSlot, tag);
    return done;
}

bool NuvorItemSlotManager::UnEquipLogged(int equipSlot, int inven, int slot, const char* tag) {
    // Fetched before the move, because afterwards the equipment slot no longer holds the item to
    // be named in the log.
    const NuvorItem* item = GetItem(kEquipmentInven, equipSlot);
    const bool done = UnequipToInven(equipSlot, inven, slot) != 0;
    if (tag && IsLocalEquipOwner(m_owner)) {
        if (item)
            WriteItemLog("UnEquip Ret:%d %s id:%u Item inven:%d, slot:%d, Equipslot:%d, [%s] \n", int(done),
                         item->GetName(), item->GetId().id, inven, slot, equipSlot, tag);
        else
            WriteItemLog("UnEquip Ret:%d EquipSlot:%d Item NULL,  [%s]\n", int(done), equipSlot, tag);
    }
    return done;
}

// Makes no production check itself. The roll-backs call it directly, so a gauge opened in the
// meantime cannot stop both items from going back.
bool NuvorItemSlotManager::SwapEquipAndLog(int equipSlot, int inven, int slot, const char* tag) {
    // Both are read before the swap; afterwards the same two places would give them in reverse.
    const NuvorItem* worn = GetItem(kEquipmentInven, equipSlot);
    const NuvorItem* other = GetItem(inven, slot);
    const bool done = SwapEquipWithInven(equipSlot, inven, slot) != 0;
    if (tag && IsLocalEquipOwner(m_owner)) {
        if (worn && other)
            WriteItemLog("EquipExchange Ret:%d InvenItem %s id:%u inven:%d, slot:%d, EquipItem %s id:%u equipslot:%d [%s] \n",
                         int(done), other->GetName(), other->GetId().id, inven, slot, worn->GetName(), worn->GetId().id,
                         equipSlot, tag);
        else
            WriteItemLog("EquipExchange Ret:%d EquipType:%d  Inven:%d Slot:%d Item NULL [%s]\n", int(done), equipSlot,
                         inven, slot, tag);
    }
    return done;
}

bool NuvorItemSlotManager::ExchangeEquipLogged(int equipSlot, int inven, int slot, const char* tag) {
    // Checked before the swap, so a refused exchange leaves both items where they were.
    if (IsProductionRunning()) {
        EquipPost(1035, 6);
        return false;
    }
    return SwapEquipAndLog(equipSlot, inven, slot, tag);
}

// ---- immediate mode ----

namespace {

// The animation-bound refusals of slot 14 (530/531) and of kind-96 items (601).
bool RefusedByAnimation(const EntityObjectClass* owner, int equipSlot, int kind) {
    // Without an owner the animation is -1, which matches none of the refusals.
    const int animation = owner ? owner->GetCurrentAnimation() : -1;
    if (equipSlot == 14 && (animation == 530 || animation == 531)) {
        EquipPost(1900106, 9);
        return true;
    }
    // Here the kind decides, whatever the slot, and only while content 83 is on.
    if (EquipContentOn(83) && kind == 96 && animation == 601) {
        EquipPost(1901114, 9);
        return true;
    }
    return false;
}

// Collecting tools (slots 18-22) and crafting tools (23-27) must fit the owner's trade and level.
bool ToolFitsOwner(const NuvorItem* item, const EntityObjectClass* owner) {
    // Judged by the slot the item itself belongs to, not by the slot the caller asked for.
    // Anything outside 18 to 27 is no tool and passes.
    const int toolSlot = NuvorItemManager::GetEquipSlot(item);
    if (toolSlot < 18 || toolSlot > 27) return true;
    const auto* player = dynamic_cast<const CPlayer*>(owner);
    const int tradeKind = item->GetAttribute(116), grade = item->GetAttribute(117);
    if (toolSlot <= 22) {
        // The comma form posts the refusal text and then returns false. craftType[0] is compared
        // for collecting tools, craftType[1] for crafting tools.
        if (!player || tradeKind != player->craftType[0]) return EquipPost(6503, 12), false;
        CCraftSystemMgr* craft = CCraftSystemMgr::GetInstance();
        const CCollectGradeTable* grades = craft ? craft->GetCollectGradeTable() : nullptr;
        // The tool's grade is turned into a needed proficiency through the table; without the
        // table nothing is needed. Crafting tools below compare the grade with the craft level
        // directly.
        const int needed = grades ? grades->GetProficiencyMax(grade) : 0;
        if (player->gatherProficiency < needed) return EquipPost(6504, 12), false;
        return true;
    }
    if (!player || tradeKind != player->craftType[1]) return EquipPost(6505, 12), false;
    if (player->craftLevel < grade) return EquipPost(6506, 12), false;
    return true;
}

}  // namespace

// In immediate mode the item moves first and the request follows. The request record keeps the old
// place, so that EquipItemResult can undo the move if the server refuses.
bool NuvorItemSlotManager::TryEquip(int equipSlot, int inven, int slot) {
    if (IsProductionRunning()) {
        EquipPost(1035, 6);
        return false;
    }
    // Content 24 switches to confirmed mode, where nothing moves until the answer arrives. It is
    // tested before the checks below because RequestEquip makes its own.
    if (EquipContentOn(24)) return RequestEquip(equipSlot, inven, slot);
    // There is one request record for all three operations, so a second request must wait until
    // the first is answered.
    if (EquipRefusedByTradeOrLock(*this) || request.requestPending) return false;
    NuvorItem* item = GetItem(inven, slot);
    if (!item) {
        EquipPost(1101, 12);
        return false;
    }
    // An item marked in use is still part of an unanswered request.
    if (item->inUse || !IsItemAllowedForPlayer(item)) return false;
    const int kind = EquipKindOf(item);
    if (!CanEquipInSlot(equipSlot, item)) {
        // Only kind 1 in slots 5 and 6 gets an explanation while content 59 is on; other misfits
        // are refused silently.
        if (EquipContentOn(59) && kind == 1 && (equipSlot == 5 || equipSlot == 6)) EquipPost(1900107, 6);
        return false;
    }
    if (!CheckEquipRequirements(item, m_owner, equipSlot)) return false;
    if (EquipContentOn(59) && !CheckOffHandRule(item, m_owner, equipSlot)) return false;
    if (RefusedByAnimation(m_owner, equipSlot, kind) || !ToolFitsOwner(item, m_owner)) return false;
    // Done after all checks, since from here on a failure has to be undone.
    if (!EquipLogged(equipSlot, inven, slot, "Try Equip")) return false;
    ItemRequestBlock block;
    // Field order of the request: item id, source inventory, source slot, equipment slot.
    block.Id(item).U8(inven).U8(slot).U8(equipSlot);
    if (!SendEquipRequest(RCM_ITEM_EQUIP, block.bytes)) {
        // Nothing went out: the slots go back to what the server knows.
        UnEquipLogged(equipSlot, inven, slot, "Equip Send Failed");
        return false;
    }
    NuvorItemManager::PlayItemSound(item->GetId().type);
    // The source fields are what a refused answer moves the item back to, and destSlot is where it
    // then has to be found.
    PendingItemRequest record;
    record.item = item;
    record.srcInven = inven;
    record.srcSlot = slot;
    record.itemId = item->GetId().id;
    record.destInven = kEquipmentInven;
    record.destSlot = equipSlot;
    RecordEquipRequest(RCM_ITEM_EQUIP, record);
    // Stays set until EquipItemResult clears it, which keeps the other equip paths from picking
    // the item up meanwhile.
    item->inUse = true;
    PlaceItem(item, kEquipmentInven, equipSlot);
    UpdateWeight();
    if (kind == kEquipBagKind) {
        if (equipSlot >= 15 && equipSlot <= 17) {
            // Equipment slots 15, 16 and 17 open inventories 2, 3 and 4: slot 16 - 13 is 3.
            shownBagInven = equipSlot - 13;
            ShowBag(shownBagInven);
        }
        return true;
    }
    // Leaves before the look and the attack are touched, so changing an accessory does not
    // interrupt a fight.
    if (IsAccessoryKind(kind)) return true;
    ApplyEquipLook(item, nullptr, equipSlot, true);
    InterruptAttack();
    return true;
}

// Mirrors TryEquip: the item goes to the bag slot at once, and UnEquipItemResult puts it back on
// if the server refuses.
bool NuvorItemSlotManager::TryUnEquip(int equipSlot, int inven, int slot) {
    if (IsProductionRunning()) {
        EquipPost(3103, 6);
        return false;
    }
    if (EquipContentOn(24)) return RequestUnEquip(equipSlot, inven, slot);
    if (EquipRefusedByTradeOrLock(*this) || request.requestPending) return false;
    NuvorItem* item = GetItem(kEquipmentInven, equipSlot);
    if (!item || item->inUse) return false;
    // Off into a bag slot only; the equipment is no target.
    if (inven < kMainInven || !IsInventoryOpen(inven) || slot < 0 || slot >= GetSlotCount(inven)) return false;
    // The target slot has to be empty; trading places with an item in the bag is the job of
    // TryExchangeEquip.
    if (GetItem(inven, slot)) {
        EquipPost(3103, 12);
        return false;
    }
    const int kind = EquipKindOf(item);
    if (RefusedByAnimation(m_owner, equipSlot, kind)) return false;
    // The move refuses a bag whose inventory still holds items.
    if (!UnEquipLogged(equipSlot, inven, slot, "Try UnEquip")) return false;
    ItemRequestBlock block;
    block.Id(item).U8(kEquipmentInven).U8(equipSlot).U8(inven).U8(slot);
    // Nothing was sent, so the item is put back on. The look, the weight and the item's own place
    // have not been changed yet and need no repair.
    if (!SendEquipRequest(RCM_ITEM_UNEQUIP, block.bytes)) {
        EquipLogged(equipSlot, inven, slot, "UnEquip Send Failed");
        return false;
    }
    NuvorItemManager::PlayItemSound(item->GetId().type);
    // Source and destination are the reverse of an equip request: here srcSlot is the equipment
    // slot, and UnEquipItemResult relies on that.
    PendingItemRequest record;
    record.item = item;
    record.srcInven = kEquipmentInven;
    record.srcSlot = equipSlot;
    record.destInven = inven;
    record.destSlot = slot;
    record.itemId = item->GetId().id;
    RecordEquipRequest(RCM_ITEM_UNEQUIP, record);
    item->inUse = true;
    if (kind == kEquipBagKind) {
        // Shows the inventory that received the bag, as the one the bag provided is closed by the
        // move.
        shownBagInven = inven;
        ShowBag(inven);
    } else if (!IsAccessoryKind(kind)) {
        ApplyEquipLook(nullptr, item, equipSlot, true);
        InterruptAttack();
    }
    // Comes after the look change, which is given the equipment slot as a parameter and not
    // through the item.
    PlaceItem(item, inven, slot);
    UpdateWeight();
    return true;
}

// Swaps a bag item with the worn one in a single request. Both items move at once, both are marked
// in use, and ExchangeEquipResult settles both.
bool NuvorItemSlotManager::TryExchangeEquip(int equipSlot, int inven, int slot) {
    if (IsProductionRunning()) {
        EquipPost(1035, 6);
        return false;
    }
    if (EquipContentOn(24)) return RequestExchangeEquip(equipSlot, inven, slot);
    if (inven == kEquipmentInven) return false;
    if (EquipRefusedByTradeOrLock(*this) || request.requestPending) return false;
    NuvorItem* item = GetItem(inven, slot);
    if (!item || !IsItemAllowedForPlayer(item)) return false;
    if (!CanEquipInSlot(equipSlot, item)) {
        if (EquipContentOn(59) && EquipKindOf(item) == 1 && equipSlot == 5) EquipPost(1900107, 6);
        return false;
    }
    if (!CheckEquipRequirements(item, m_owner, 0)) return false;
    if (EquipContentOn(59) && !CheckOffHandRule(item, m_owner, equipSlot)) return false;
    NuvorItem* worn = GetItem(kEquipmentInven, equipSlot);
    // An empty equipment slot is refused as well: without a worn item there is nothing to
    // exchange, and TryEquip is the way in.
    if (!worn || worn->inUse || item->inUse) return false;
    // Only taking a kind-96 item off is refused during animation 601; replacing it with another
    // kind-96 item goes through.
    if (EquipContentOn(83) && m_owner && m_owner->GetCurrentAnimation() == 601 && EquipKindOf(worn) == 96 &&
        EquipKindOf(item) != 96) {
        EquipPost(1901114, 9);
        return false;
    }
    if (!ExchangeEquipLogged(equipSlot, inven, slot, "Try Exchange Equip")) return false;
    ItemRequestBlock block;
    // The bag item and its place come first, then the worn item and its place, both as they were
    // before the swap.
    block.Id(item).U8(inven).U8(slot).Id(worn).U8(kEquipmentInven).U8(equipSlot);
    if (!SendEquipRequest(RCM_ITEM_SWAP_EQUIP, block.bytes)) {
        // A swap undoes itself, so the same call with the same places restores both items.
        SwapEquipAndLog(equipSlot, inven, slot, "Exchange Equip Send Failed");
        return false;
    }
    NuvorItemManager::PlayItemSound(item->GetId().type);
    PendingItemRequest record;
    record.item = item;
    record.srcInven = inven;
    record.srcSlot = slot;
    record.itemId = item->GetId().id;
    // The worn item goes into the destination fields, so a refused answer can return both items to
    // where they came from.
    record.destItem = worn;
    record.destInven = kEquipmentInven;
    record.destSlot = equipSlot;
    record.destItemId = worn->GetId().id;
    RecordEquipRequest(RCM_ITEM_SWAP_EQUIP, record);
    item->inUse = worn->inUse = true;
    if (!IsAccessoryKind(EquipKindOf(item))) ApplyEquipLook(item, worn, equipSlot, true);
    PlaceItem(item, kEquipmentInven, equipSlot);
    // The items take over each other's place. The parameters still hold the old places, so the
    // order of these two calls does not matter.
    PlaceItem(worn, inven, slot);
    UpdateWeight();
    InterruptAttack();
    return true;
}

bool NuvorItemSlotManager::EquipItemResult(int code, uint32_t itemId, uint32_t itemType) {
    // Items that keep their record are taken from the request itself, others are looked up by the
    // answered id. With no item in the request the kind is -1 and the lookup is used.
    NuvorItem* item = KeepsEquipRecord(request.item) ? request.item : FindItemByItemId(itemId);
    if (!item) {
        ReportMissingItem("EquipItem is NULL in EquipItemResult", "Can't found item", itemType, itemId);
        // Cleared even though the item is gone; otherwise the pending flag would block every later
        // equip request.
        request.Clear();
        return false;
    }
    item->inUse = false;
    if (code != 0) {
        EquipPostNamed(item, 3101, 6);
        // Back only what this request moved: the answered item still in the slot it was put in.
        const int equipSlot = request.destSlot;
        // All three conditions must hold, and the move comes last, so it is not tried for an item
        // that has since left the slot.
        if (request.item == item && GetItem(kEquipmentInven, equipSlot) == item &&
            UnEquipLogged(equipSlot, request.srcInven, request.srcSlot, "Equip Result Error")) {
            PlaceItem(item, request.srcInven, request.srcSlot);
            const int kind = EquipKindOf(item);
            if (kind == kEquipBagKind) {
                // The refused bag's inventory is no longer available, so the display goes back to
                // inventory 1.
                shownBagInven = 1;
                ShowBag(1);
            } else if (!IsAccessoryKind(kind)) {
                ApplyEquipLook(nullptr, item, equipSlot, false);
            }
            UpdateWeight();
        }
    } else {
        BindOnceWorn(item);
        EquipPostNamed(item, 1700, 6);
    }
    ResumeAttack();
    // Items that keep their record lose only the pending flag, so the next request may start while
    // the item and its places stay readable in the record.
    if (KeepsEquipRecord(item)) request.requestPending = 0;
    else request.Clear();
    return true;
}

bool NuvorItemSlotManager::UnEquipItemResult(bool ok) {
    // Looked up by id to clear the mark, while request.item below is the pointer kept for the
    // roll-back. In confirmed mode only the id is recorded.
    NuvorItem* found = request.itemId ? FindItemByItemId(request.itemId) : nullptr;
    if (found) found->inUse = false;
    NuvorItem* item = request.item;
    if (ok) {
        EquipPostNamed(found, 1701, 6);
        // The item already came off when the request was sent; what remains is to end the state
        // that a kind-96 item gave its owner. A missing item has kind -1 and skips this.
        if (EquipKindOf(found) == 96) ResetBasicAction();
    } else if (item) {
        EquipPostNamed(item, 3102, 6);
        // For an unequip the record's source is the equipment slot, so that is where the item
        // returns.
        const int equipSlot = request.srcSlot;
        // Put back on only if it still lies in the bag slot this request moved it to.
        if (GetItem(request.destInven, request.destSlot) == item &&
            EquipLogged(equipSlot, request.destInven, request.destSlot, "UnEquip Result Error")) {
            PlaceItem(item, kEquipmentInven, equipSlot);
            const int kind = EquipKindOf(item);
            if (kind == kEquipBagKind) {
                shownBagInven = 1;
                ShowBag(1);
            } else if (!IsAccessoryKind(kind)) {
                ApplyEquipLook(item, nullptr, equipSlot, false);
            }
            UpdateWeight();
        }
    } else if (request.destItem) {
        EquipPostNamed(request.destItem, 3102, 6);
    }
    ResumeAttack();
    // Cleared last, as the roll-back above reads the places from the record.
    request.Clear();
    return true;
}

bool NuvorItemSlotManager::ExchangeEquipResult(bool ok) {
    if (request.itemId)
        if (NuvorItem* found = FindItemByItemId(request.itemId)) found->inUse = false;
    // The item that was worn before the exchange. It is looked up by its own id so that its mark
    // is cleared even when the first item is gone.
    NuvorItem* former = request.destItemId ? FindItemByItemId(request.destItemId) : nullptr;
    if (former) former->inUse = false;
    NuvorItem* item = request.item;
    NuvorItem* worn = request.destItem;
    if (ok && item) {
        EquipPostNamed(item, 1700, 6);
        BindOnceWorn(item);
        // Changing one kind-96 item for another keeps the owner's state; only a change to a
        // different kind resets it.
        if (EquipKindOf(former) == 96 && EquipKindOf(item) != 96) ResetBasicAction();
    } else if (!ok && item) {
        const int equipSlot = request.destSlot;
        // Both items must still be where the exchange put them before the swap is reversed. If
        // either has moved, the slots are left alone and only the sound and the text follow.
        if (worn && GetItem(kEquipmentInven, equipSlot) == item && GetItem(request.srcInven, request.srcSlot) == worn &&
            SwapEquipAndLog(equipSlot, request.srcInven, request.srcSlot, "Exchange Equip Result Error")) {
            if (!IsAccessoryKind(EquipKindOf(item))) ApplyEquipLook(worn, item, equipSlot, false);
            PlaceItem(item, request.srcInven, request.srcSlot);
            // destInven is the equipment inventory in an exchange record, so the former item is
            // worn again.
            PlaceItem(worn, request.destInven, equipSlot);
            UpdateWeight();
        }
        NuvorItemManager::PlayItemSound(item->GetId().type);
        EquipPostNamed(item, 3101, 6);
    }
    ResumeAttack();
    request.Clear();
    return true;
}

// ---- confirmed mode ----

bool NuvorItemSlotManager::RequestEquip(int equipSlot, int inven, int slot) {
    if (request.requestPending) return NuvorItemManager::ShowError(96), false;
    if (const int reason = GetItemLockReason()) return NuvorItemManager::ShowError(reason), false;
    NuvorItem* item = GetItem(inven, slot);
    if (!item) return NuvorItemManager::ShowError(2), false;
    // These refusals post no text here, unlike the pending, lock and missing-item cases above.
    if (item->inUse || !CanEquipInSlot(equipSlot, item) || !CheckEquipRequirements(item, m_owner, equipSlot)) return false;
    ItemRequestBlock block;
    block.Id(item).U8(inven).U8(slot).U8(equipSlot);
    // No roll-back is needed when sending fails, because nothing has been moved or marked yet.
    if (!SendEquipRequest(RCM_ITEM_EQUIP, block.bytes)) return false;
    PendingItemRequest record;
    // The id is enough here: the answer names the equipment slot itself, and there is no local
    // move to undo.
    record.itemId = item->GetId().id;
    RecordEquipRequest(RCM_ITEM_EQUIP, record);
    item->inUse = true;
    return true;
}

bool NuvorItemSlotManager::RequestUnEquip(int equipSlot, int inven, int slot) {
    if (request.requestPending) return NuvorItemManager::ShowError(96), false;
    if (const int reason = GetItemLockReason()) return NuvorItemManager::ShowError(reason), false;
    NuvorItem* item = GetItem(kEquipmentInven, equipSlot);
    if (!item) return NuvorItemManager::ShowError(2), false;
    if (item->inUse) return false;
    // Same bounds as in TryUnEquip: an open bag inventory and a slot within its size. The
    // equipment itself cannot be the target.
    if (inven < kMainInven || !IsInventoryOpen(inven) || slot < 0 || slot >= GetSlotCount(inven)) return false;
    if (GetItem(inven, slot)) return EquipPost(3103, 12), false;
    ItemRequestBlock block;
    block.Id(item).U8(kEquipmentInven).U8(equipSlot).U8(inven).U8(slot);
    if (!SendEquipRequest(RCM_ITEM_UNEQUIP, block.bytes)) return false;
    PendingItemRequest record;
    record.itemId = item->GetId().id;
    RecordEquipRequest(RCM_ITEM_UNEQUIP, record);
    item->inUse = true;
    return true;
}

bool NuvorItemSlotManager::RequestExchangeEquip(int equipSlot, int inven, int slot) {
    if (inven == kEquipmentInven) return false;
    if (request.requestPending) return NuvorItemManager::ShowError(96), false;
    if (const int reason = GetItemLockReason()) return NuvorItemManager::ShowError(reason), false;
    NuvorItem* item = GetItem(inven, slot);
    NuvorItem* worn = GetItem(kEquipmentInven, equipSlot);
    if (!item || !worn) return NuvorItemManager::ShowError(2), false;
    // Both items must be free, as each is marked in use until the answer arrives.
    if (!CanEquipInSlot(equipSlot, item) || !CheckEquipRequirements(item, m_owner, 0) || item->inUse || worn->inUse)
        return false;
    ItemRequestBlock block;
    block.Id(item).U8(inven).U8(slot).Id(worn).U8(kEquipmentInven).U8(equipSlot);
    if (!SendEquipRequest(RCM_ITEM_SWAP_EQUIP, block.bytes)) return false;
    PendingItemRequest record;
    // Both ids are kept, but no item pointers, as no swap has been made that would have to be
    // reversed.
    record.itemId = item->GetId().id;
    record.destItemId = worn->GetId().id;
    RecordEquipRequest(RCM_ITEM_SWAP_EQUIP, record);
    item->inUse = worn->inUse = true;
    return true;
}

bool NuvorItemSlotManager::OnEquipAnswer(int code, uint32_t itemId, int equipSlot) {
    // Cleared before anything can return, so that every outcome allows a new request. Nothing
    // below needs the record, since the answer carries the item id and the slot.
    request.Clear();
    NuvorItem* item = FindItemByItemId(itemId);
    if (!item) return false;
    // The mark goes before the code is looked at, so a refused item can be used again.
    item->inUse = false;
    if (code != 0) {
        EquipPostNamed(item, 3101, 11);
        return false;
    }
    // The item must still lie in a bag slot; the equipment slot is checked by the move.
    if (item->inven == kEquipmentInven || !EquipLogged(equipSlot, item->inven, item->slot, "Try Equip")) return false;
    // The move above still needed the item's old inventory and slot, so they are overwritten only
    // now.
    PlaceItem(item, kEquipmentInven, equipSlot);
    UpdateWeight();
    NuvorItemManager::PlayItemSound(item->GetId().type);
    const int kind = EquipKindOf(item);
    if (kind == kEquipBagKind) {
        if (equipSlot >= 15 && equipSlot <= 17) {
            // Same mapping as in TryEquip: a bag put in slot 15 shows inventory 2.
            shownBagInven = equipSlot - 13;
            ShowBag(shownBagInven);
        }
    } else if (!IsAccessoryKind(kind)) {
        ApplyEquipLook(item, nullptr, equipSlot, true);
        InterruptAttack();
    }
    EquipPostNamed(item, 1700, 11);
    return true;
}

bool NuvorItemSlotManager::OnUnEquipAnswer(int code, uint32_t itemId, int targetInven, int targetSlot) {
    request.Clear();
    NuvorItem* item = FindItemByItemId(itemId);
    if (!item) return false;
    item->inUse = false;
    if (code != 0) {
        EquipPostNamed(item, 3102, 11);
        return false;
    }
    // The item must still be worn and the target must be a bag inventory; otherwise the answer no
    // longer fits what the client holds.
    if (item->inven != kEquipmentInven || targetInven < kMainInven) return false;
    // Saved now, because PlaceItem below replaces item->slot and the look change still needs the
    // equipment slot.
    const int equipSlot = item->slot;
    // Checked again on arrival, since production may have started after the request was sent.
    if (IsProductionRunning()) {
        EquipPost(3103, 6);
        return false;
    }
    if (!UnEquipLogged(equipSlot, targetInven, targetSlot, "Try UnEquip")) return false;
    PlaceItem(item, targetInven, targetSlot);
    UpdateWeight();
    NuvorItemManager::PlayItemSound(item->GetId().type);
    const int kind = EquipKindOf(item);
    if (kind == kEquipBagKind) {
        // The move closed the emptied bag inventory.
        shownBagInven = targetInven;
        ShowBag(targetInven);
    } else if (!IsAccessoryKind(kind)) {
        ApplyEquipLook(nullptr, item, equipSlot, true);
        InterruptAttack();
    }
    EquipPostNamed(item, 1701, 11);
    InterruptAttack();
    // Runs after the item has left its slot and its new place is recorded.
    if (kind == 96) ResetBasicAction();
    return true;
}

bool NuvorItemSlotManager::OnExchangeEquipAnswer(int code, uint32_t firstItemId, int inven, int slot,
                                                 uint32_t secondItemId, int equipSlot) {
    request.Clear();
    // The first id is the item coming off and the second the one going on. The inventory and slot
    // are where the second item lies before the swap.
    NuvorItem* former = FindItemByItemId(firstItemId);
    NuvorItem* item = FindItemByItemId(secondItemId);
    // Each item that is found gets its mark cleared before the missing-item exit, so one lost item
    // does not leave the other blocked.
    if (former) former->inUse = false;
    if (item) item->inUse = false;
    if (!former || !item) return false;
    if (code != 0) {
        EquipPostNamed(item, 3101, 11);
        return false;
    }
    // The answer names the places as the server swapped them; anything else is not swapped here.
    if (GetItem(kEquipmentInven, equipSlot) != former || GetItem(inven, slot) != item ||
        !SwapEquipAndLog(equipSlot, inven, slot, "Try Exchange Equip"))
        return false;
    NuvorItemManager::PlayItemSound(item->GetId().type);
    if (!IsAccessoryKind(EquipKindOf(item))) ApplyEquipLook(item, former, equipSlot, true);
    PlaceItem(item, kEquipmentInven, equipSlot);
    PlaceItem(former, inven, slot);
    UpdateWeight();
    InterruptAttack();
    EquipPostNamed(item, 1700, 11);
    return true;
}

// ---- the double click and the ammunition ----

int NuvorItemSlotManager::ToggleEquip(NuvorItem* item) {
    if (!item) return -1;
    // A worn item comes off from the slot it is in (rings may sit in any of 9-12).
    const int slot = item->inven == kEquipmentInven && GetItem(kEquipmentInven, item->slot) == item
                         ? item->slot
                         : NuvorItemManager::GetEquipSlot(item);
    if (slot < 0) return -1;
    NuvorItem* held = GetItem(kEquipmentInven, slot);
    // Another item occupies the slot, so the two are exchanged.
    if (held && held != item) return TryExchangeEquip(slot, item->inven, item->slot) ? 1 : 0;
    if (held == item) {
        int inven = 0, free = 0;
        // Taking off needs a free bag slot first; without one the text is posted and no request is
        // made.
        if (!FindFreeSlot(inven, free)) {
            EquipPost(3103, 12);
            return 0;
        }
        return TryUnEquip(slot, inven, free) ? 1 : 0;
    }
    if (CanEquipInSlot(slot, item)) return TryEquip(slot, item->inven, item->slot) ? 1 : 0;
    // The upper half of the type word must be 3 and bit 0x100 set, as in 0x00030100. The text then
    // appears only if both this item and the one in slot 6 are of kind 1.
    const uint32_t typeWord = m_owner ? m_owner->GetTypeWord() : 0;
    if (EquipContentOn(59) && (typeWord >> 16) == 3 && (typeWord & 0x100) != 0 && EquipKindOf(item) == 1 &&
        EquipKindOf(GetItem(kEquipmentInven, 6)) == 1)
        EquipPost(1900107, 6);
    return 0;
}

NuvorItem* NuvorItemSlotManager::FindUsableItemOfKind(int kind) const {
    const auto* owner = dynamic_cast<const CBiotic*>(m_owner);
    // Without a suitable owner the level is 0, so only items that require level 0 or less qualify.
    const int level = owner ? owner->GetLevel() : 0;
    // Held for the whole scan, so the slots are not changed halfway by other holders of this lock.
    // The first match wins, in order of inventory and then slot; the equipment is not searched.
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int inven = kMainInven; inven < GetInventoryCount(); ++inven)
        for (int slot = 0; slot < GetSlotCount(inven); ++slot)
            if (NuvorItem* item = GetItem(inven, slot); EquipKindOf(item) == kind && item->GetAttribute(5) <= level)
                return item;
    return nullptr;
}

// Returns 0 when the weapon can go on, 1 or 2 when a kind 11 or kind 12 weapon lacks its
// ammunition, and 8 when there is no weapon or it is not the one in slot 5.
int NuvorItemSlotManager::CheckAmmunition(NuvorItem* weapon) {
    if (!weapon) return 8;
    const int weaponKind = EquipKindOf(weapon);
    if (!GetItem(kEquipmentInven, kEquipAmmunitionSlot) && (weaponKind == 11 || weaponKind == 12)) {
        // Kind 11 looks for kind 29 and kind 12 for kind 30. The refill uses the same path as a
        // double click, and 0 is returned without looking at its result.
        if (NuvorItem* fitting = FindUsableItemOfKind(weaponKind == 11 ? 29 : 30)) {
            ToggleEquip(fitting);
            return 0;
        }
    }
    if (GetItem(kEquipmentInven, 5) != weapon) return 8;
    const int loaded = EquipKindOf(GetItem(kEquipmentInven, kEquipAmmunitionSlot));
    // Kinds 219 and 220 also count as loaded, though the refill above does not search for them.
    if (weaponKind == 11) return loaded == 29 || loaded == 219 ? 0 : 1;
    if (weaponKind == 12) return loaded == 30 || loaded == 220 ? 0 : 2;
    return 0;
}

void NuvorItemSlotManager::ShowBag(int inven) {
    // Stored before the window is told, so that the new value is already in place when the message
    // is handled.
    wantedBagInven = inven;
    screens::TellWindow(screens::kItemInventoryWindow, screens::kWantedBagChanged);
}
