// The items the skill windows reserve: reinforce items (kind 52) and return items (kind 131). The
// reservation holds one item until its answer or a cancel releases it.
#include "item/NuvorItemSlotManager.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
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

int NuvorItemSlotManager::ReserveSkillStageItem(int skill, int inven, int slot) {
    if (CUIMgr* ui = CUIMgr::GetInstance(); ui && ui->IsWindowOpen(kExchangeWindow)) {
        NuvorItemManager::ShowError(kExchangeError);
        return 0;
    }
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return 0;
    }
    if (skillReservation) return 0;
    NuvorItem* item = GetItem(inven, slot);
    if (!item || item->GetAttribute(IAT_ITEM_TYPE) != kReinforceKind) {
        ShowSkillError(kWrongItem);
        return 0;
    }
    const int attribute = item->GetAttribute(kStepAttribute);
    if (attribute != 0 && attribute != 2) return 0;
    const SkillSlotEntry* learned = Learned(skill);
    const int stage = learned ? learned->bonusLevel : -1;
    const int step = attribute == 2 ? 2 : 1;
    if ((step == 1 && stage != 0) || (step == 2 && stage != 1)) return 0;
    skillReservation = item;
    item->inUse = true;
    return step;
}

int NuvorItemSlotManager::ReserveSkillReturnItem(int skill, int inven, int slot) {
    NuvorItem* item = GetItem(inven, slot);
    if (!item || item->GetAttribute(IAT_ITEM_TYPE) != kReturnKind) {
        ShowSkillError(kWrongItem);
        return 0;
    }
    if (item->inUse || skillReservation || !Learned(skill)) return 0;
    if (!g_pPlayerEntity->GetSkillSlots().CanLowerSkill(uint16_t(skill))) return 0;
    skillReservation = item;
    item->inUse = true;
    return 1;
}

