// The answers to the special item uses of the item use messages: magic boxes and their keys, deeds,
// stat and skill point resets, the class change item, guild points, the cron exchange, broken seals
// and the kind-130 timed item. Each result consumes the item (one off the stack, or the whole item)
// and applies what it gives, or shows the error code.
#include "item/NuvorItemSlotManager.h"
#include "utility/CheckedMath.h"

#include "Text/FontClass.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "app/state/ClientApplication.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"
#include "tables/RegionMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Applies item use answers to the local inventory and to the player's status record, and ends the
// use request that was waiting for them. Most handlers follow one path: free the used item, look
// it up again, show an error or set its stack, then clear the request and recompute the weight.
// They share the member request, whose requestPending flag, useItem and recipeItem outlive a
// single call, and the inUse mark on the item. An item pointer is dead once DeleteSlotItem has
// run, so anything needed from the item is read before that.
constexpr int kUseResultBugKey = 3962;

// The slot-difference report: the item lies elsewhere than the answer says; the answer goes on.
void ReportUseSlotDiff(const char* name, const NuvorItem* item, int inven, int slot) {
    // With no item there is nothing to compare. Both inventory and slot must match for silence;
    // one differing is enough for a report.
    if (!item || (item->inven == inven && item->slot == slot)) return;
    char body[512];
    std::snprintf(body, sizeof body, "%s Type:%x Id:%x, Inven:%d, Slot:%d,  Net Result Inven:%d  Slot:%d", name,
                  item->GetId().type, item->GetId().id, item->inven, item->slot, inven, slot);
    // The joined subject is a temporary string that lives until the end of this statement, so its
    // pointer is good for this call only.
    SendBugReport(kUseResultBugKey, (std::string(name) + " Slot diff").c_str(), body);
}

// Takes the answer's numbers instead of an item, so it also works when the lookup found nothing.
void ReportUseNull(const char* subject, const char* what, uint32_t type, uint32_t id, int inven, int slot) {
    char body[512];
    std::snprintf(body, sizeof body, "%s Type:%x Id:%x, Inven:%d, Slot:%d", what, type, id, inven, slot);
    SendBugReport(kUseResultBugKey, subject, body);
}

// Null while there is no player entity, so callers test the result before they read or write
// points or money.
CharacterStatusRecord* UseResultStatus() { return g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr; }

void PlayUseResultSound(const std::string& name) {
    if (name.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name.c_str(), false, 0.0f);
}

void MagicBoxItemTaken(uint32_t type) {
    screens::Deliver(screens::kMagicBoxWindow, screens::kMagicBoxItemTaken, int(type));
}

}  // namespace

// The answered stack is the new stack; 0 takes the item out and deletes it.
void NuvorItemSlotManager::SetStackOrDelete(NuvorItem* item, int stack, const char* keptTag, const char* deletedTag) {
    // Callers may pass a failed lookup straight in; nothing is changed or deleted then.
    if (!item) return;
    // The count is a new total, not a difference: an answer of 3 leaves 3 on the stack, while 0 or
    // a negative number deletes the item.
    if (stack > 0) {
        // The tag picks the setter: with one the change goes through SetCurStack under that tag,
        // without one the attribute is written directly.
        if (keptTag)
            item->SetCurStack(stack, keptTag);
        else
            item->SetAttribute(IAT_CUR_STACK, stack);
    } else {
        // The caller's pointer must not be used after this branch.
        DeleteSlotItem(item, __LINE__, __FILE__, deletedTag);
    }
}

// No count comes with the answer, so the key is counted down from the local stack. False means
// that no item has this id and nothing was changed.
bool NuvorItemSlotManager::BoxKeyUsed(uint32_t itemId) {
    NuvorItem* key = FindItemByItemId(itemId);
    if (!key) return false;
    key->inUse = false;
    const int current = key->GetAttribute(IAT_CUR_STACK);
    // A stack of 2 becomes 1; a stack of 1, or an item whose count reads 0, is deleted whole.
    if (current >= 2) {
        key->SetAttribute(IAT_CUR_STACK, current - 1);
    } else {
        // The socket information is looked up through the item, so it has to go while the item
        // still exists.
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(key);
        DeleteSlotItem(key, __LINE__, __FILE__, "OpenMagicBox used key");
    }
    return true;
}

// The used item and the request are released before the code is looked at, so an error frees them
// as well. The return value is true in either case and does not tell whether an item was made.
bool NuvorItemSlotManager::MagicBoxResult(int code, const QR_ITEM& record) {
    request.requestPending = 0;
    ReleasePendingItem();
    ClearPendingRequest();
    if (code != 0) {
        NuvorItemManager::ShowError(code);
    } else if (NuvorItemManager* items = NuvorItemManager::GetInstance()) {
        if (NuvorItem* item = items->CreateAndAddItem(record, m_owner, false)) {
            // The script, and with it the pickup sound, is only reachable through an item that was
            // really created.
            if (const CItemScript* script = item->GetScript()) PlayUseResultSound(script->pickupSound);
        }
        // Sent even if the item could not be created, so the window follows the answer and not the
        // state of the inventory.
        MagicBoxItemTaken(record.type);
    }
    UpdateWeight(true);
    return true;
}

// Returns how many new items were created; records that only update a held stack are not counted.
// Three records, one of them for an id already held, give 2 if both creations succeed.
int NuvorItemSlotManager::MagicBoxTakeAllResult(const std::vector<QR_ITEM>& records) {
    ReleasePendingItem();
    ClearPendingRequest();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    int placed = 0;
    for (const QR_ITEM& record : records) {
        // The id decides between the two paths: a known id must update the held item, since
        // creating it again would put the same id in the inventory twice.
        if (NuvorItem* held = FindItemByItemId(record.id)) {
            // A stack that grew: only a stackable item takes a count within its maximum.
            const int maximum = held->GetAttribute(IAT_MAX_STACK);
            if (maximum > 1 && record.stack != 0 && record.stack <= maximum) held->SetCurStack(record.stack, "MagicBox TakeAll");
        } else if (items && items->CreateAndAddItem(record, m_owner, false)) {
            ++placed;
        }
        MagicBoxItemTaken(record.type);
    }
    UpdateWeight(true);
    return placed;
}

// True only if the code is 0 and the item was found. In the other cases the pending item and the
// request are still released.
bool NuvorItemSlotManager::DeedItemResult(int code, uint32_t type, uint32_t id, int inven, int slot, int stack) {
    ReleasePendingItem();
    bool applied = false;
    if (code != 0) {
        NuvorItemManager::ShowError(code);
    } else if (NuvorItem* item = FindItem(NuvorID2(type, id))) {
        ReportUseSlotDiff("Use Deed Item", item, inven, slot);
        SetStackOrDelete(item, stack, nullptr, "Use Deed Item");
        applied = true;
    }
    ClearPendingRequest();
    UpdateWeight(true);
    return applied;
}

bool NuvorItemSlotManager::UseStatPointResetItemResult(int code, uint32_t type, uint32_t id, int inven, int slot,
                                                       int stack, int points) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // This test comes before the code and the stack are read, so in that room neither an error
    // text nor a new stack or point total is applied.
    if (regions && g_pPlayerEntity && regions->IsInRoom124(g_pPlayerEntity->position)) {
        NuvorItemManager::PostLine(NuvorItemManager::Text(1900068), 12);
        // No stat changes here, but the request and the item are let go: nothing else would.
        if (NuvorItem* item = FindItem(NuvorID2(type, id))) item->inUse = false;
        ClearPendingRequest();
        return false;
    }
    request.requestPending = 0;
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        if (code != 0) NuvorItemManager::ShowError(code);
        ClearPendingRequest();
        return false;
    }
    // Cleared before the code is tested, so a refused use leaves the item free for another try.
    item->inUse = false;
    if (code != 0) {
        NuvorItemManager::ShowError(code);
    } else {
        ReportUseSlotDiff("Use Stat Point Init Item", item, inven, slot);
        SetStackOrDelete(item, stack, nullptr, "Use StatPointReset Item");
        // The answer carries the whole total, which replaces the old one: with 5 points held and
        // 120 answered the record holds 120, not 125.
        if (CharacterStatusRecord* status = UseResultStatus()) status->statPoints = int16_t(points);
    }
    ClearPendingRequest();
    UpdateWeight(true);
    return code == 0;
}

// The removal results: one pattern, each with its report name and its removal's log tag.
namespace {
struct UseRemovalKind {
    const char* report;
    const char* tag;
};
// RemovalResult uses the UseRemoval value as an index here without a range check, so the rows must
// stay in the numeric order of that enum, and a new value needs its row at the same position.
const UseRemovalKind kUseRemovals[] = {
    {"Use Skill Point Init Item", "Use SkillPointResetItem"},
    {"Use ExpRecovery Item", "Use ExpRecovery Item"},
    {"Use ReleaseMurderer Item", "Use TransJob Item"},
    {"Use PkRecallRechange Item", "Use PkRecallRechange Item"},
    {"Use PetRebirty Item", "Use PetRebirty Item"},
    {"Use Mall Enchant Item", "Use Mall Enchant Item"},
};
}  // namespace

// Shared body of the six removal handlers. The five that pass no stackLeft rely on the default in
// the declaration, so changing that default changes what they do to a stack.
bool NuvorItemSlotManager::RemovalResult(UseRemoval which, int code, uint32_t type, uint32_t id, int inven, int slot,
                                         int stackLeft) {
    const UseRemovalKind& kind = kUseRemovals[int(which)];
    const bool skillReset = which == UseRemoval::kSkillPointReset;
    request.requestPending = 0;
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        if (skillReset)
            ReportUseNull("Use Skill Point Init Item NULL", "Use Skill Point Init Item Null", type, id, inven, slot);
        // A lost item must not hold every later request back.
        ClearPendingRequest();
        return false;
    }
    item->inUse = false;
    if (code != 0) {
        NuvorItemManager::ShowError(code);
        ClearPendingRequest();
        UpdateWeight(true);
        // The skill point reset needs false here, so that its caller leaves the points alone. For
        // the other kinds true means that the answer was handled, not that the item was consumed.
        return !skillReset;
    }
    ReportUseSlotDiff(kind.report, item, inven, slot);
    if (stackLeft > 0) {
        // A stack the answer says is left stays: taking it all would lose the rest.
        item->SetAttribute(IAT_CUR_STACK, stackLeft);
    } else {
        // Goes before the deletion, as the call still needs the item.
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(item);
        DeleteSlotItem(item, __LINE__, __FILE__, kind.tag);
    }
    ClearPendingRequest();
    UpdateWeight(true);
    return true;
}

// The points are written only after the item was found and consumed; a missing item or an error
// code leaves the old total standing.
bool NuvorItemSlotManager::SkillPointResetResult(int code, uint32_t type, uint32_t id, int inven, int slot, int points,
                                                 int stackLeft) {
    if (!RemovalResult(UseRemoval::kSkillPointReset, code, type, id, inven, slot, stackLeft) || code != 0) return false;
    if (CharacterStatusRecord* status = UseResultStatus()) status->skillPoints = int16_t(points);
    return true;
}

// False means that the item was not found. A nonzero code is shown and still gives true, as with
// the four wrappers below.
bool NuvorItemSlotManager::ExpRecoveryResult(int code, uint32_t type, uint32_t id, int inven, int slot) {
    return RemovalResult(UseRemoval::kExpRecovery, code, type, id, inven, slot);
}

bool NuvorItemSlotManager::ReleaseMurdererResult(int code, uint32_t type, uint32_t id, int inven, int slot) {
    return RemovalResult(UseRemoval::kReleaseMurderer, code, type, id, inven, slot);
}

bool NuvorItemSlotManager::PkRecallRechargeResult(int code, uint32_t type, uint32_t id, int inven, int slot) {
    return RemovalResult(UseRemoval::kPkRecallRecharge, code, type, id, inven, slot);
}

bool NuvorItemSlotManager::PetRebirthResult(int code, uint32_t type, uint32_t id, int inven, int slot) {
    return RemovalResult(UseRemoval::kPetRebirth, code, type, id, inven, slot);
}

bool NuvorItemSlotManager::MallEnchantResult(int code, uint32_t type, uint32_t id, int inven, int slot) {
    return RemovalResult(UseRemoval::kMallEnchant, code, type, id, inven, slot);
}

// Looks the item up by type and id alone, without a slot to compare. True needs both a found item
// and code 0; newStack is the total that remains.
bool NuvorItemSlotManager::JobChangeItemResult(int code, uint32_t type, uint32_t id, int newStack) {
    request.requestPending = 0;
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        ReportMissingItem("Not Found Item", "Use TransJob Item Ret", type, id);
        // The request ends all the same: a lost item must not hold every later request back.
        ClearPendingRequest();
        return false;
    }
    item->inUse = false;
    if (code != 0)
        NuvorItemManager::ShowError(code);
    else
        SetStackOrDelete(item, newStack, nullptr, "Use TransJob Item");
    ClearPendingRequest();
    UpdateWeight(true);
    return code == 0;
}

// The stack is counted down locally by one; the answered stack serves only for the comparison that
// may send a report.
bool NuvorItemSlotManager::GuildPointItemResult(int code, uint32_t type, uint32_t id, int inven, int slot, int stack) {
    request.requestPending = 0;
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        ReportUseNull("Use Guild Point Item NULL", "Use Guil Point Item Null", type, id, inven, slot);
        ClearPendingRequest();
        return false;
    }
    item->inUse = false;
    if (code != 0) {
        NuvorItemManager::ShowError(code);
        ClearPendingRequest();
        return false;
    }
    // Kind and attribute 23 are read while the item is sure to exist, because the last one of a
    // stack is deleted further down. The cooldown is kept per kind, so it outlasts the item.
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    SetCoolDownStart(kind, 0.0);
    SetCoolDownTime(kind, item->GetAttribute(23));
    const int current = item->GetAttribute(IAT_CUR_STACK);
    // The comparison uses the count from before the decrement: with 5 held, an answer of 5 sends a
    // report and 4 does not. The use goes on in both cases.
    if (stack == current) ReportUseNull("Use GuildPointItem Stack Wrong!", "GuildPointItem stack Wrong", type, id, inven, slot);
    if (current >= 2)
        item->SetCurStack(current - 1, "Use GuildPointItem Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Use GuildPointItem Result");
    ClearPendingRequest();
    UpdateWeight(true);
    return true;
}

// The answer gives the new money total. A refusal changes neither item nor money and posts no
// line.
bool NuvorItemSlotManager::ExchangeMoneyResult(bool ok, int inven, int slot, int newStack, int64_t money) {
    ReleasePendingItem();
    if (!ok) {
        ClearPendingRequest();
        return false;
    }
    CharacterStatusRecord* status = UseResultStatus();
    // Without an item in that slot the message and the stack change are skipped, but the new total
    // below is still taken over.
    if (NuvorItem* item = GetItem(inven, slot)) {
        std::string digits;
        // Shows the gain, so it must run before the record is overwritten: 1500 held and 2300
        // answered prints 800, while after the assignment it would print 0. Without a status
        // record the old amount counts as 0.
        FontClass::FormatNumber(digits, SaturatingSub(money, status ? status->money : 0));
        NuvorItemManager::PostLine(digits + " " + NuvorItemManager::Text(1501), 6);
        SetStackOrDelete(item, newStack, "Sell LuckBag Item Result", "Sell LuckBag Item Result");
    }
    if (status) status->money = money;
    ClearPendingRequest();
    UpdateWeight(true);
    return true;
}

// Works on request.recipeItem, not on an id from the answer, and ends the request even when no
// recipe item is set. A positive stack is the new total; otherwise the item is deleted.
bool NuvorItemSlotManager::RecipeUsedResult(int stack) {
    request.requestPending = 0;
    if (NuvorItem* recipe = request.recipeItem) {
        recipe->inUse = false;
        if (stack > 0)
            recipe->SetCurStack(stack, "Used Recipe Itemm");
        else
            DeleteSlotItem(recipe, __LINE__, __FILE__, "Used Recipe Item");
    }
    ClearPendingRequest();
    UpdateWeight(true);
    // The item may just have been deleted, so the pointer must not stay. BreakSealResult also
    // relies on null here to know that it has to look up the item itself.
    request.recipeItem = nullptr;
    return true;
}

bool NuvorItemSlotManager::BreakSealResult(uint32_t usedItemId, const QR_ITEM& record) {
    // The answer names the used item; without a box's recipe item that one is taken.
    if (!request.recipeItem) request.recipeItem = FindItemByItemId(usedItemId);
    const NuvorItem* used = request.recipeItem;
    // The remaining count is worked out here: 3 leaves 2, and 1 leaves 0, which deletes the item.
    // After this call the pointer in used may be dead.
    RecipeUsedResult(used ? std::max(used->GetAttribute(IAT_CUR_STACK) - 1, 0) : 0);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The used item is taken first, so a slot it empties is already free when the new item is
    // placed.
    NuvorItem* made = items ? items->CreateAndAddItem(record, m_owner, false) : nullptr;
    // RecipeUsedResult updated the weight before this item existed, so it has to be done once
    // more.
    if (made) UpdateWeight(true);
    return made != nullptr;
}

void NuvorItemSlotManager::TimedItemUseResult(int code) {
    NuvorItem* item = nullptr;
    // Asks for one item at most; the pointer stays null if none of that kind is held, and the
    // request is ended all the same.
    CollectItemsByKind(130, &item, 1);
    if (item) item->inUse = false;
    ClearPendingRequest();
    if (code != 0) {
        NuvorItemManager::ShowError(code);
        return;
    }
    // Success starts the cooldown and leaves the stack as it is. On an error neither the cooldown
    // starts nor the boxes close.
    if (item) StartItemCoolDown(item, false);
    screens::CloseAllBoxesOfKind(24);
}

// The caller supplies the item, and one is taken off locally: 4 becomes 3, and the last one is
// deleted together with its socket information. A null item still ends the request.
bool NuvorItemSlotManager::LuckBagSoldResult(NuvorItem* item) {
    request.requestPending = 0;
    if (item) {
        item->inUse = false;
        const int current = item->GetAttribute(IAT_CUR_STACK);
        if (current >= 2) {
            item->SetCurStack(current - 1, "Sell LuckBag Item Result");
        } else {
            if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(item);
            DeleteSlotItem(item, __LINE__, __FILE__, "Sell LuckBag Item Result");
        }
    }
    ClearPendingRequest();
    UpdateWeight(true);
    return true;
}

bool NuvorItemSlotManager::PetFeedResult(int code, const ItemPart& record) {
    request.requestPending = 0;
    NuvorItem* item = FindItemByItemId(record.id);
    if (!item) {
        ClearPendingRequest();
        return false;
    }
    item->inUse = false;
    if (code != 0) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemUseError(code, 1);
    } else if (record.stack != 0) {
        item->SetCurStack(record.stack, "PetFood Eat Result");
    } else {
        DeleteSlotItem(item, __LINE__, __FILE__, "indun  Result");
    }
    ClearPendingRequest();
    UpdateWeight(true);
    return true;
}

bool NuvorItemSlotManager::PetFeedItem2Result(int code, const ItemPart& record) {
    if (code != 0) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemUseError(code, 2);
    } else {
        NuvorItem* item = FindItemByItemId(record.id);
        // The answer must name the very item that the request was made with, not merely one that
        // is held.
        if (!item || item != request.useItem) return false;
        if (record.stack != 0) {
            item->SetCurStack(record.stack, "PetFood Eat Result");
        } else {
            item->inUse = false;
            DeleteSlotItem(item, __LINE__, __FILE__, "indun  Result");
            // Cleared right after the deletion, so the release calls below do not find a dead
            // pointer in the request.
            request.useItem = nullptr;
        }
    }
    ReleasePendingFlags();
    ClearPendingRequest();
    UpdateWeight(true);
    return true;
}

// The request is over before the item is looked up, so the early return for a missing item needs
// no cleanup of its own.
bool NuvorItemSlotManager::GuildWarRegisterResult(const QR_ITEM& record) {
    request.requestPending = 0;
    ReleasePendingItem();
    ClearPendingRequest();
    NuvorItem* item = FindItem(NuvorID2(record.type, record.id));
    if (!item) {
        ReportUseNull("Use GuildWar Register Item NULL", "Use GuildWar Register Item Null", record.type, record.id,
                      record.inventory, record.slot);
        return false;
    }
    // Read before the stack is settled, since the item may be deleted below while the cooldown of
    // its kind has to go on.
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    SetCoolDownStart(kind, 0.0);
    SetCoolDownTime(kind, item->GetAttribute(23));
    // Has to stand before the stack is changed; afterwards the two counts would agree after a
    // normal use as well.
    if (record.stack == item->GetAttribute(IAT_CUR_STACK))
        ReportUseNull("Use GuildWar Register Item Stack Wrong!", "GuildWar Register Item stack Wrong", record.type,
                      record.id, record.inventory, record.slot);
    if (record.stack != 0) {
        item->SetCurStack(record.stack, "GuildWarRegister Item Result");
    } else {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(item);
        DeleteSlotItem(item, __LINE__, __FILE__, "Used GuildWar Register Item Result");
    }
    UpdateWeight(true);
    return true;
}

// Removes the whole item whatever its stack. A differing slot is reported but does not stop the
// removal, because the id alone identifies the item. The request and the weight are not touched
// here.
bool NuvorItemSlotManager::EnchantStoneUsed(const QR_ITEM& record) {
    NuvorItem* item = FindItemByItemId(record.id);
    if (!item) return false;
    if (item->inven != record.inventory || item->slot != record.slot) {
        char body[512];
        std::snprintf(body, sizeof body,
                      "EnchantStone item item id:%x, Name:%s cur stack:%d, \\n item inven:%d, slot:%d, Network Item "
                      "Inven:%d,  Slot:%d",
                      item->GetId().id, item->GetName(), item->GetAttribute(IAT_CUR_STACK), item->inven, item->slot,
                      record.inventory, record.slot);
        SendBugReport(33, "EnChantStone item err ", body);
    }
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(item);
    DeleteSlotItem(item, __LINE__, __FILE__, "EnchantStoneItem Use");
    return true;
}

bool NuvorItemSlotManager::ItemPetOptionResult(uint32_t type, uint32_t id, int inven, int slot, uint32_t value, int low) {
    (void)inven, (void)slot;
    ReleasePendingItem();
    ClearPendingRequest();
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        SendBugReport(kUseResultBugKey, "ItemPet NuvorID  NULL", "ItemPet NuvorID  NULL");
        return false;
    }
    // The style word as the server sent it: its upper 24 bits above the low byte (a style of 0x800000
    // or more makes the word negative; the sum in int overflowed there).
    item->SetOption(60, int(uint32_t(low) + (value & 0xFFFFFFu) * 256u));
    NuvorItemManager::PostLine(NuvorItemManager::Text(5600), 6);
    return true;
}

// Gives the text number for a code and, if voice is not null, the matching voice file. Code 2
// gives 3302 with the second voice, 20 gives 2314 without one, and an unlisted code such as 7
// gives 3305 without one.
int NuvorItemSlotManager::UseResultText(int code, const char** voice) {
    static const char* const kVoice12 = "SystemVoice\\sys_voice12.wav";
    static const char* const kVoice13 = "SystemVoice\\sys_voice13.wav";
    struct Shown {
        int code, text;
        const char* voice;
    };
    static const Shown kShown[] = {
        {1, 3301, kVoice12}, {2, 3302, kVoice13}, {3, 3303, kVoice12}, {4, 3304, kVoice13}, {20, 2314, nullptr}};
    // Set first, so an unlisted code cannot leave the caller with an old pointer.
    if (voice) *voice = nullptr;
    for (const Shown& shown : kShown)
        if (shown.code == code) {
            if (voice) *voice = shown.voice;
            return shown.text;
        }
    return 3305;
}

void NuvorItemSlotManager::ShowUseResult(int code) {
    const char* voice = nullptr;
    NuvorItemManager::PostLine(NuvorItemManager::Text(UseResultText(code, &voice)), 12);
    // A code without a voice still has its line posted; only the sound is skipped.
    if (!voice) return;
    if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(voice);
}

void NuvorItemSlotManager::RecipeLearnedResult() {
    if (g_pPlayerEntity) g_pPlayerEntity->StartCatalogEffect(3, 110);
    screens::OpenWindow(screens::kProductEffectWindow);
    // The window has to be open before it can be told which effect to show.
    screens::TellWindow(screens::kProductEffectWindow, screens::kRecipeLearnedEffect);
    request.requestPending = 0;
    // Takes the item held in the request and deletes it whole, without looking at its stack. With
    // none set, the effects still play and the request still ends.
    if (NuvorItem* item = request.useItem) {
        item->inUse = false;
        DeleteSlotItem(item, __LINE__, __FILE__, "Delete Recipe Item");
    }
    ClearPendingRequest();
    UpdateWeight(true);
}
