// The items the skill windows reserve: reinforce items (kind 52) and return items (kind 131). The
// reservation holds one item until its answer or a cancel releases it.
#include "item/NuvorItemSlotManager.h"

#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenPort.h"
#include "Skill/SkillError.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

namespace {
constexpr int kReinforceKind = 52, kReturnKind = 131, kStepAttribute = 88;
constexpr int kExchangeWindow = 35, kExchangeError = 20;
constexpr int kWrongItem = -57;

SkillSlotEntry* Learned(int skill) {
    return g_pPlayerEntity && skill > 0 && skill <= 0xFFFF ? g_pPlayerEntity->GetSkillSlots().GetSkill(uint16_t(skill)) : nullptr;
}
}  // namespace

// The trade window, the lock and a pending request (silent) refuse; the item at (inven, slot)
// must be a book the skill takes. The book is the pending request's item until its answer.
NuvorItem* NuvorItemSlotManager::SkillBookAt(int inven, int slot) {
    if (screens::IsWindowOpen(kExchangeWindow)) {
        NuvorItemManager::ShowError(kExchangeError);
        return nullptr;
    }
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return nullptr;
    }
    if (request.requestPending || skillReservation) return nullptr;
    return GetItem(inven, slot);
}

bool NuvorItemSlotManager::ReserveSkillBook(NuvorItem* item, int inven, int slot) {
    if (item->inUse) return false;
    request.Clear();
    request.item = item;
    request.srcInven = inven;
    request.srcSlot = slot;
    request.itemId = item->GetId().id;
    request.requestPending = 1;
    item->inUse = true;
    skillReservation = item;
    return true;
}

int NuvorItemSlotManager::SelectSkillBook(int skill, int inven, int slot) {
    NuvorItem* item = SkillBookAt(inven, slot);
    if (!item) return 0;
    if (item->GetAttribute(IAT_ITEM_TYPE) != kReinforceKind) {
        ShowSkillError(kWrongItem);
        return 0;
    }
    const SkillSlotEntry* learned = Learned(skill);
    const int book = learned ? learned->bonusLevel : -1;
    int mode = item->GetAttribute(kStepAttribute);
    if (mode == 2) {
        if (book != 1) return 0;
    } else if (mode == 0) {
        if (book != 0) return 0;
        mode = 1;
    } else {
        return 0;
    }
    return ReserveSkillBook(item, inven, slot) ? mode : 0;
}

int NuvorItemSlotManager::SelectSkillBook131(int skill, int inven, int slot) {
    NuvorItem* item = SkillBookAt(inven, slot);
    if (!item) return 0;
    if (item->GetAttribute(IAT_ITEM_TYPE) != kReturnKind) {
        ShowSkillError(kWrongItem);
        return 0;
    }
    if (!Learned(skill) || !g_pPlayerEntity->GetSkillSlots().CanLowerSkill(uint16_t(skill))) return 0;
    return ReserveSkillBook(item, inven, slot) ? 1 : 0;
}

void NuvorItemSlotManager::ClearSkillReservation() {
    if (!skillReservation) return;
    skillReservation->inUse = false;
    if (request.item == skillReservation) ClearPendingRequest();
    skillReservation = nullptr;
}
