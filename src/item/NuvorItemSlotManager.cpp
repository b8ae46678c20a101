#include "item/NuvorItemSlotManager.h"

#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "app/ContentsManager.h"
#include "app/DebugLogs.h"
#include "app/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

#include <cmath>
#include <cstdio>
#include <mutex>

NuvorItemSlotManager::NuvorItemSlotManager() {
    CreateInventories(kInventoryCount);
    OpenBuiltInInventories();
}

NuvorItemSlotManager::~NuvorItemSlotManager() = default;

void NuvorItemSlotManager::OpenBuiltInInventories() {
    OpenInventory(kEquipmentInven, kEquipmentSlots);
    OpenInventory(kMainInven, kMainSlots);
}

void NuvorItemSlotManager::Reset() {
    for (int inven = 0; inven < GetInventoryCount(); ++inven) ClearInventory(inven);
    OpenBuiltInInventories();
    ridingItemType = 0;
    ridingMode = 0;
    pendingRequest = 0;
    bagsFull = false;
    carriedWeight = 0;
    weightLimit = 0;
    ClearPendingRequest();
    pendingExtraItem2 = nullptr;
    lastCategory46UseTime = 0.0;
    for (int i = 0; i < kCoolDownKindCount; ++i) coolDownStart[i] = coolDownTime[i] = 0.0;
    shownInventory = 1;
    interactionState = 0;
    equipmentLocked = false;
    m_owner = nullptr;
}

NuvorItem* NuvorItemSlotManager::GetItem(int inven, int slot) const {
    return static_cast<NuvorItem*>(GetSlotItem(inven, slot));
}

void NuvorItemSlotManager::UpdateWeight() {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    double total = 0.0;
    for (int inven = 0; inven < GetInventoryCount(); ++inven) {
        if (!IsInventoryOpen(inven) || GetNoWeightFlag(inven) != 0) continue;
        double sum = 0.0;
        for (int slot = 0; slot < GetSlotCount(inven); ++slot)
            if (const NuvorItemBase* item = GetSlotItem(inven, slot))
                sum += double(item->GetAttribute(IAT_CUR_STACK)) * item->GetAttribute(IAT_WEIGHT);
        if (inven == kMainInven && GetWeightFactor(inven) != 0.0f) sum = std::round(sum * GetWeightFactor(inven));
        total += sum;
    }
    carriedWeight = int(total);
}

namespace {

constexpr int kPetCoolDownMs = 60000;
constexpr int kOptionCoolDownLeft = 73;
constexpr int IAT_COOL_TIME = 23;
constexpr int IAT_SUBTYPE = 88;

struct WindowLock {
    int window;
    int reason;
};

// Open windows that lock items, first match wins.
constexpr WindowLock kWindowLocks[] = {
    {38, 70},  {35, 73},  {33, 71},  {34, 72},  {39, 74},  {40, 74},  {231, 83}, {350, 187}, {362, 190},
    {349, 189}, {359, 188}, {392, 189}, {382, 73}, {477, 70}, {544, 34}, {550, 34}, {551, 34}, {552, 34},
    {555, 255}, {571, 255}, {569, 255}, {234, 255}, {578, 34}, {579, 34}, {580, 34}, {581, 34}, {586, 34},
    {589, 34},
};

bool WindowOpen(int id) {
    CUIMgr* windows = CUIMgr::GetInstance();
    return windows && windows->IsWindowOpen(id);
}

int CoolDownIndex(int kind) {
    for (int i = 0; i < NuvorItemSlotManager::kCoolDownKindCount; ++i)
        if (NuvorItemSlotManager::kCoolDownKinds[i] == kind) return i;
    return -1;
}

bool ContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

bool IsLocalOwner(const EntityObjectClass* owner) {
    return owner && g_pPlayerEntity && owner == static_cast<const EntityObjectClass*>(g_pPlayerEntity);
}

int KindOf(const NuvorItemBase* item) { return item ? item->GetAttribute(IAT_ITEM_TYPE) : -1; }

}  // namespace

const int NuvorItemSlotManager::kCoolDownKinds[kCoolDownKindCount] = {24, 25, 26, 27, 81, 82, 83, 84,
                                                                      86, 102, 108, 114, 130, 262, 267};

void NuvorItemSlotManager::LogLine(const char* line) const {
    if (FILE* log = GetDeveloperLog(kDevLogClient)) std::fputs(line, log);
}

bool NuvorItemSlotManager::SetItem(int inven, int slot, NuvorItem* item, const char* tag) {
    const bool placed = item && SetSlotItem(inven, slot, item);
    if (tag && IsLocalOwner(m_owner)) {
        char line[512];
        std::snprintf(line, sizeof line, "SetItem Ret:%d %s id:%u inven:%d, slot:%d, [%s] \n", int(placed),
                      item ? item->GetName() : "", item ? item->GetId().id : 0u, inven, slot, tag);
        LogLine(line);
    }
    return placed;
}

bool NuvorItemSlotManager::EquipItem(int equipSlot, NuvorItem* item) {
    return item && SetSlotItem(kEquipmentInven, equipSlot, item);
}

bool NuvorItemSlotManager::EquipItemLogged(int equipSlot, NuvorItem* item, const char* tag) {
    const bool equipped = EquipItem(equipSlot, item);
    if (item && tag && IsLocalOwner(m_owner)) {
        char line[512];
        std::snprintf(line, sizeof line, "Equip Ret:%d %s id:%u Item inven:%d, slot:%d, Equipslot:%d, [%s] \n",
                      int(equipped), item->GetName(), item->GetId().id, item->inven, item->slot, equipSlot, tag);
        LogLine(line);
    }
    return equipped;
}

void NuvorItemSlotManager::SetPendingRequest(NuvorItem* item) {
    busy = true;
    pendingItem = item;
    pendingSourceInven = item ? item->inven : -1;
    pendingSourceSlot = item ? item->slot : -1;
    if (item) item->inUse = true;
    pendingItemId = item ? item->GetId().id : 0;
    pendingTargetItem = nullptr;
}

void NuvorItemSlotManager::ClearPendingRequest() {
    busy = false;
    pendingItem = pendingTargetItem = pendingExtraItem = nullptr;
    pendingSourceInven = pendingSourceSlot = pendingTargetInven = pendingTargetSlot = -1;
    pendingItemId = pendingTargetItemId = 0;
    pendingValue = 0;
}

NuvorItem* NuvorItemSlotManager::ReleasePendingFlags() {
    busy = false;
    if (pendingExtraItem) pendingExtraItem->inUse = false;
    if (pendingExtraItem2) pendingExtraItem2->inUse = false;
    return pendingExtraItem;
}

bool NuvorItemSlotManager::ReleaseBusy(int) {
    busy = false;
    return false;
}

int NuvorItemSlotManager::InteractionLockReason(int state) {
    switch (state) {
    case 2: return 73;
    case 3: return 71;
    case 4: return 72;
    case 5: case 7: case 8: case 11: return 70;
    case 9: case 10: return 74;
    case 12: return 187;
    case 13: return 189;
    case 14: return 188;
    case 15: return 190;
    case 16: case 17: return 34;
    case 18: return 255;
    case 19: return 260;
    case 20: return 261;
    case 21: return 263;
    default: return 0;
    }
}

int NuvorItemSlotManager::GetItemLockReason() const {
    for (const WindowLock& lock : kWindowLocks) {
        if (WindowOpen(lock.window)) return lock.reason;
        // The local player's own stall state locks like its stall window.
        if (lock.window == 33 && g_pPlayerEntity && g_pPlayerEntity->GetState() == 0xD0006) return 71;
    }
    return InteractionLockReason(interactionState);
}

bool NuvorItemSlotManager::IsPetKind(int kind) {
    static constexpr int kPets[] = {66,  67,  68,  93,  121, 122, 123, 148, 149, 150, 151, 152, 188,
                                    189, 190, 245, 246, 247, 248, 249, 257, 258, 259, 260, 261, 274};
    for (int pet : kPets)
        if (pet == kind) return true;
    return false;
}

double NuvorItemSlotManager::GetCoolDownStart(int kind) const {
    const int i = CoolDownIndex(kind);
    return i < 0 ? 0.0 : coolDownStart[i];
}

double NuvorItemSlotManager::GetCoolDownTime(int kind) const {
    if (IsPetKind(kind)) return kPetCoolDownMs;
    const int i = CoolDownIndex(kind);
    return i < 0 ? 0.0 : coolDownTime[i];
}

void NuvorItemSlotManager::SetCoolDownStart(int kind, double elapsedSeconds) {
    const int i = CoolDownIndex(kind);
    if (i < 0) return;
    if (kind == 262 || kind == 267)
        coolDownStart[i] = elapsedSeconds;
    else
        coolDownStart[i] = elapsedSeconds == 0.0 ? FrameClockNow() : FrameClockNow() - elapsedSeconds;
}

void NuvorItemSlotManager::SetCoolDownTime(int kind, double milliseconds) {
    const int i = CoolDownIndex(kind);
    if (i < 0) return;
    const bool shortened = kind == 24 || kind == 25 || kind == 27 || (kind >= 82 && kind <= 84);
    CBiotic* owner = dynamic_cast<CBiotic*>(m_owner);
    const double ratio = owner ? owner->GetSkillSlots().itemCoolDownReduction : 0.0;
    if (shortened && ratio > 0.0) milliseconds -= ratio * milliseconds;
    coolDownTime[i] = milliseconds;
}

void NuvorItemSlotManager::StartItemCoolDown(NuvorItem* item, bool fromServer) {
    if (!item) return;
    const int kind = KindOf(item);
    const int left = item->GetOption(kOptionCoolDownLeft);
    const double length = item->GetAttribute(IAT_COOL_TIME);
    double elapsed = 0.0;
    if (fromServer) {
        if (left == 0) {
            SetCoolDownStart(kind, 0.0);
            if (const int i = CoolDownIndex(kind); i >= 0) coolDownStart[i] = coolDownTime[i] = 0.0;
            return;
        }
        elapsed = length * 0.001 - left;
    } else {
        item->SetOption(kOptionCoolDownLeft, int(length));
    }
    SetCoolDownStart(kind, elapsed);
    SetCoolDownTime(kind, length);
}

void NuvorItemSlotManager::OnCoolDownNotice(int result, int kind, int elapsed, int milliseconds) {
    if (result != 0) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(result);
        return;
    }
    SetCoolDownStart(kind, elapsed);
    SetCoolDownTime(kind, milliseconds);
}

template <typename Match>
NuvorItem* NuvorItemSlotManager::FindFirst(int firstInven, Match match) const {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int inven = firstInven; inven < GetInventoryCount(); ++inven)
        for (int slot = 0; slot < GetSlotCount(inven); ++slot)
            if (NuvorItem* item = GetItem(inven, slot); item && match(item)) return item;
    return nullptr;
}

NuvorItem* NuvorItemSlotManager::FindItem(const NuvorID2& id) const {
    return FindFirst(0, [&](const NuvorItem* item) { return item->GetId() == id; });
}
NuvorItem* NuvorItemSlotManager::FindItemByItemId(uint32_t id) const {
    return FindFirst(0, [&](const NuvorItem* item) { return item->GetId().id == id; });
}
NuvorItem* NuvorItemSlotManager::FindIdleItemByType(uint32_t type) const {
    return FindFirst(0, [&](const NuvorItem* item) { return item->GetId().type == type && !item->inUse; });
}
NuvorItem* NuvorItemSlotManager::FindNthItemByType(uint32_t type, int n) const {
    int seen = 0;
    return FindFirst(0, [&](const NuvorItem* item) { return item->GetId().type == type && seen++ == n; });
}
NuvorItem* NuvorItemSlotManager::FindItemOfKind(int kind) const {
    return FindFirst(0, [&](const NuvorItem* item) { return KindOf(item) == kind; });
}
NuvorItem* NuvorItemSlotManager::FindOtherItemOfSameType(const NuvorItem* other) const {
    if (!other) return nullptr;
    return FindFirst(0, [&](const NuvorItem* item) { return item != other && item->GetId().type == other->GetId().type; });
}
bool NuvorItemSlotManager::HasItemOfKindWithSubtype(int kind, int value) const {
    return FindFirst(0, [&](const NuvorItem* item) {
               return KindOf(item) == kind && item->GetAttribute(IAT_SUBTYPE) == value;
           }) != nullptr;
}
int NuvorItemSlotManager::CountItemsByType(uint32_t type) const {
    int count = 0;
    FindFirst(kMainInven, [&](const NuvorItem* item) {
        if (item->GetId().type == type) count += item->GetAttribute(IAT_CUR_STACK);
        return false;
    });
    return count;
}

bool NuvorItemSlotManager::FindEmptyBagSlot(int& inven, int& slot) const {
    for (int i = kMainInven; i < GetInventoryCount(); ++i) {
        const int empty = FindEmptySlot(i);
        if (empty >= 0) {
            inven = i;
            slot = empty;
            return true;
        }
    }
    return false;
}

bool NuvorItemSlotManager::HasEmptyBagSlot() const {
    int inven = 0, slot = 0;
    return FindEmptyBagSlot(inven, slot);
}

int NuvorItemSlotManager::CountEmptyBagSlots() const {
    int count = 0;
    for (int i = kMainInven; i < GetInventoryCount(); ++i) count += GetEmptySlotCount(i);
    return count;
}

int NuvorItemSlotManager::GetWeightLevel() const {
    for (int level = 0; level < 3; ++level)
        if (int64_t(carriedWeight) < int64_t(weightLimit) * (level + 1)) return level;
    return 3;
}

int NuvorItemSlotManager::GetWeaponClass() const {
    if (ContentOn(59) && KindOf(GetItem(kEquipmentInven, 6)) == 1) return 14;
    switch (KindOf(GetItem(kEquipmentInven, 5))) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 9;
    case 5: return 15;
    case 6: return 8;
    case 7: return 10;
    case 8: return 13;
    case 9: return 11;
    case 10: return 16;
    case 11: return 6;
    case 12: return 7;
    case 234: return 18;
    case 235: return 17;
    default: return 0;
    }
}

bool NuvorItemSlotManager::CheckOffHandRule(const NuvorItem* item, const EntityObjectClass* owner,
                                            int equipSlot) const {
    if (!item || equipmentLocked) return false;
    if (KindOf(item) == 1 && equipSlot == 6)
        return owner && owner->GetKind() == 3 && (owner->GetTypeWord() & 0x100) != 0;
    return true;
}
