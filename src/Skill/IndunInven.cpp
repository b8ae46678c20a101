/*
 * Builds and destroys the virtual reward items and drives the claim as a chain of requests and
 * answers. ClaimNext finds an occupied slot, hands its item to the player's slot manager and
 * returns with claimCursor still on it; OnClaimAnswer then removes that item, steps the cursor
 * down and calls ClaimNext again. A request that cannot be made ends the run and shifts what is
 * left to inventory 1, whose contents decide whether the alert window is open.
 */
#include "Skill/IndunInven.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "rules/IndunSystem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

uint32_t CurrentDungeonKey() {
    const CIndunSystem* dungeon = ActiveIndun();
    return dungeon && dungeon->GetDungeonId() != CIndunSystem::kNoDungeon ? dungeon->GetDungeonId() : 0;
}

uint32_t CIndunInven::ClaimDungeonId() {
    if (const uint32_t key = CurrentDungeonKey()) dungeonId = key;
    return dungeonId;
}

CIndunInven::CIndunInven() {
    CreateInventories(kInventories);
    for (int inv = 0; inv < kInventories; ++inv) OpenInventory(inv, kSlots);
}

CIndunInven::~CIndunInven() {
    for (int inv = 0; inv < kInventories; ++inv) ClearIndunInventory(inv);
}

// A slot outside 0 to 17 gives null, which ClaimNext relies on for its start value 18 and its end
// value -1. inv is not checked here.
NuvorItem* CIndunInven::GetIndunItem(int inv, int slot) const {
    if (slot < 0 || slot >= kSlots) return nullptr;
    return dynamic_cast<NuvorItem*>(GetSlotItem(inv, slot));
}

void CIndunInven::AddIndunItem(int inv, uint32_t typeWord, int slot) {
    if (const CIndunSystem* dungeon = ActiveIndun())
        dungeonId = dungeon->GetDungeonId();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItem* item = items ? items->CreateItemFromID2(NuvorID2(typeWord, 0)) : nullptr;
    if (item) {
        item->SetInven(inv);
        item->SetSlot(slot);
        // The slot takes the item over only when SetSlotItem succeeds; after a failure nothing
        // else holds it, so it is deleted here.
        if (!SetSlotItem(inv, slot, item)) delete item;
    }
    UpdateAlertWindow();
}

void CIndunInven::RemoveIndunItem(int inv, int slot) {
    NuvorItem* item = GetIndunItem(inv, slot);
    if (!item) return;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // The mouse may still hold this item, and would point at freed memory after the delete below.
    if (mouse && mouse->GetPickedObject() == item) mouse->Clear();
    ClearSlot(inv, slot);
    delete item;
}

void CIndunInven::ClearIndunInventory(int inv) {
    for (int slot = 0; slot < kSlots; ++slot) RemoveIndunItem(inv, slot);
}

void CIndunInven::MoveToInventory1(int inv) {
    for (int slot = 0; slot < kSlots; ++slot) {
        NuvorItem* item = GetIndunItem(inv, slot);
        if (!item) continue;
        // With inventory 1 full the reward stays where it is rather than being lost.
        const int to = FindEmptySlot(1);
        if (to < 0) continue;
        // Removal deletes the item, so its type word is read first; the item in inventory 1 is a
        // new one made from that word.
        const uint32_t typeWord = item->GetId().type;
        RemoveIndunItem(inv, slot);
        AddIndunItem(1, typeWord, to);
    }
    UpdateAlertWindow();
}

NuvorItem* CIndunInven::FindItemById(int inv, const NuvorID2& key) const {
    const int count = GetSlotCount(inv);
    for (int slot = 0; slot < count; ++slot) {
        NuvorItem* item = GetIndunItem(inv, slot);
        if (item && item->GetId() == key) return item;
    }
    return nullptr;
}

void CIndunInven::UpdateAlertWindow() {
    const bool open = screens::IsWindowOpen(screens::kIndunInvenAlertWindow);
    if (GetItemCount(1) > 0) {
        if (!open) screens::OpenWindow(screens::kIndunInvenAlertWindow);
    } else if (open) {
        // Also called while a window is being closed: the alert goes at the next update.
        screens::CloseWindowLater(screens::kIndunInvenAlertWindow);
    }
}

void CIndunInven::ClaimNext(int inv) {
    if (inv < 0 || inv >= kInventories) return;
    if (!claimRunning[inv]) {
        claimRunning[inv] = true;
        claimCursor[inv] = kSlots;
    }
    // With items in slots 5 and 2 the cursor runs from 18 down to 5 and stops; after the answer it
    // resumes at 4, stops at 2, and finally reaches -1, which ends the run.
    while (!GetIndunItem(inv, claimCursor[inv])) {
        if (claimCursor[inv] < 0) {
            claimRunning[inv] = false;
            UpdateAlertWindow();
            return;
        }
        --claimCursor[inv];
    }
    NuvorItem* item = GetIndunItem(inv, claimCursor[inv]);
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots || !slots->TryMoveFromDungeonContainer(item, ClaimDungeonId())) {
        claimRunning[inv] = false;
        MoveToInventory1(inv);
    }
    UpdateAlertWindow();
}

int32_t CIndunInven::OnClaimAnswer(int inv, uint8_t result, const QR_ITEM& record) {
    if (inv < 0 || inv >= kInventories) return kIndunFail;
    if (result != 0) {
        claimRunning[inv] = false;
        return kIndunFail;
    }
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->GetVirtualItemResult(0, record);
    // The cursor has not moved since the request, so it still names the slot whose item was just
    // granted.
    if (claimCursor[inv] != -1) RemoveIndunItem(inv, claimCursor[inv]);
    if (claimRunning[inv]) {
        --claimCursor[inv];
        ClaimNext(inv);
    }
    return kIndunFail;
}
