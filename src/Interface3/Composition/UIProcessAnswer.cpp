/*
 * Keeps a private copy of a server answer at a fixed block size, and offers shared helpers that
 * replace an item from its new record or show an error text.
 */
#include "Interface3/Composition/UIProcessAnswer.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/UICostumeSlotBooster.h"
#include "Interface3/Composition/UIEquipMentReinforce.h"
#include "Interface3/Composition/UIEquipmentExtraction.h"
#include "Interface3/Composition/UISlotBooster.h"
#include "Interface3/Inventory/ItemSocketExplain.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

#include <algorithm>
#include <cstring>

void UIProcessAnswer::KeepAnswer(const uint8_t* bytes, size_t size, size_t blockSize) {
    // Zero-filling first lets readers use fixed offsets: 3 bytes kept in a block of 62 leave 59
    // zeros, and longer input is cut. Input must not point into the kept answer, which is
    // overwritten here.
    m_answer.assign(blockSize, 0);
    if (bytes && size > 0) std::memcpy(m_answer.data(), bytes, std::min(size, blockSize));
}

NuvorItem* UIProcessAnswer::ApplyItemRecord(const QR_ITEM& record, const char* reason) {
    CPlayer* player = g_pPlayerEntity;
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!slots || !items || record.type == 0) return nullptr;
    // Type and id together identify the old copy, which must go before the new one with the same
    // identity is created.
    if (NuvorItem* old = slots->FindItem(NuvorID2(record.type, record.id)))
        slots->DeleteSlotItem(old, __LINE__, __FILE__, reason);
    NuvorItem* item = items->CreateAndAddItem(record, player, false);
    slots->UpdateWeight(true);
    return item;
}

void UIProcessAnswer::ShowProcessError(int code) {
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(code);
}

// ---------------------------------------------------------------- the windows that take these answers
