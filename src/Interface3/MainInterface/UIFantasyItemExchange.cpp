/*
 * Lets the player put one inventory item into a cell, sends it to the server and replaces it with
 * the item described in the answer. The placed item is marked inUse and remembered in placedItem,
 * while the inventory goes on holding it. A successful send sets waitingAnswer, which blocks
 * placing, sending again and the close buttons until OnExchangeAnswer clears it.
 */
#include "Interface3/MainInterface/UIFantasyItemExchange.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "item/ItemRequestBlock.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "Network/ItemMessages.h"

namespace {

constexpr const char* kFantasyTag = "fantasy exchange - NetInterface_RecieveItem";

NuvorItemSlotManager* FantasySlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Keeps the cursor's offset from the window corner, so that the grabbed point stays under the
// cursor during a drag. With the cursor at x 130 and the window at 100, dragX is 30.
void StoreFantasyDrag(CUIBase& window, int& dragX, int& dragY) {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    dragX = x - window.GetX();
    dragY = y - window.GetY();
}

}  // namespace

CUIFantasyItemExchange::CUIFantasyItemExchange() : CUIBase(kWindowId) {
    LoadLayout("fantasy_exchage.ui");
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
    UpdateChildPositions();
}

// The mark is cleared before the pointer is dropped; afterwards the window could no longer reach
// the item to free it for other uses.
void CUIFantasyItemExchange::ReleasePlacedItem() {
    if (placedItem) placedItem->inUse = false;
    placedItem = nullptr;
}

void CUIFantasyItemExchange::OnExchangeAnswer(const uint8_t* answer, size_t size) {
    if (!answer || size < kAnswerSize) return;
    NuvorItem* used = placedItem;
    // Cleared for both outcomes, and here because the pointer must not be used once DeleteSlotItem
    // has run.
    if (used) used->inUse = false;
    // Byte 71 is the last of the 72. When it is not zero the exchange failed, and the old item
    // stays in the inventory with its mark removed.
    if (answer[71] != 0) {
        hud::ChatLine(hud::GameText(1990001), 6);
    } else {
        NuvorItemSlotManager* slots = FantasySlots();
        // The old item is removed before the new one is stored, so the answer may name the same
        // slot for both.
        if (used && slots) slots->DeleteSlotItem(used, __LINE__, __FILE__, kFantasyTag);
        QR_ITEM record;
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        // The record names the inventory and slot of the new item. If SetItem refuses it, nothing
        // else holds the object, so it is deleted here.
        if (items && slots && QR_ITEM::Read(answer, QR_ITEM::kSize, record))
            if (NuvorItem* made = items->CreateItem(record); made && !slots->SetItem(made->inven, made->slot, made, kFantasyTag))
                delete made;
        if (slots) slots->UpdateWeight();
        hud::ChatLine(hud::GameText(1990002), 6);
    }
    waitingAnswer = false;
    // Set to null directly: ReleasePlacedItem would write to an item that may already be deleted.
    placedItem = nullptr;
}

void CUIFantasyItemExchange::Activate() {
    CUIBase::Activate();
    ResetPosition();
}

void CUIFantasyItemExchange::Deactivate() {
    CUIBase::Deactivate();
    // While an answer is awaited, the item keeps its mark and pointer even with the window closed,
    // because OnExchangeAnswer still needs it to remove the right item.
    if (!waitingAnswer) ReleasePlacedItem();
}

bool CUIFantasyItemExchange::OnLButtonDown() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonDown()) continue;
        if (i == kTitle) StoreFantasyDrag(*this, dragOffsetX, dragOffsetY);
        return true;
    }
    return false;
}

bool CUIFantasyItemExchange::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragOffsetX, dragOffsetY, x, y)) {
        SetPosition(x, y);
        UpdateChildPositions();
    }
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

bool CUIFantasyItemExchange::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    for (int i = kTitle; i <= kCancel && i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kTitle) {
            StoreFantasyDrag(*this, dragOffsetX, dragOffsetY);
        } else if (i == kExchange) {
            hud::PlayUiSound("click.wav");
            if (!waitingAnswer && placedItem) {
                // The flag is set only when the send succeeds, so after a failed send the button
                // can be used again.
                if (SendFantasyExchange(*placedItem)) waitingAnswer = true;
            }
        } else if (!waitingAnswer) {
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
        }
        return true;
    }
    // Reached when no button took the release. Inside the window it returns true whatever happens
    // next, so the click does not pass through.
    CUIControlBase* cell = GetControl(kCell);
    if (waitingAnswer || !cell || !cell->IsMouseOver()) return true;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || mouse->IsToolMode()) return true;
    NuvorItem* carried = mouse->GetPickedItem();
    // Only an item with a positive inven and no mark is accepted; the inUse test also stops the
    // item already in the cell from being placed again.
    if (!carried || carried->inven <= 0 || carried->inUse) return true;
    if (const CItemScript* script = carried->GetScript(); script && !script->dropSound.empty())
        hud::PlayUiSound(script->dropSound.c_str());
    // An item placed earlier loses its mark before the new one takes the cell, otherwise it would
    // stay marked with no window pointing to it.
    ReleasePlacedItem();
    placedItem = carried;
    carried->inUse = true;
    mouse->Clear();
    return true;
}

// The icon is drawn after the images and before the controls, so it lies over the background and
// under the controls. The item info comes last and needs both focus and the cursor over the cell.
void CUIFantasyItemExchange::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    CUIControlBase* cell = GetControl(kCell);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (placedItem && cell && items)
        if (gfx::Texture* icon = items->GetItemIconTexture(placedItem))
            if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                render->DrawTexture(icon, float(cell->GetX()), float(cell->GetY()), 2);
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    CUIMgr* ui = CUIMgr::GetInstance();
    if (placedItem && cell && items && ui && ui->GetFocusWindow() == this && cell->IsMouseOver())
        items->ShowItemInfo(placedItem, false, false, false, false, 0, 0);
}

void CUIFantasyItemExchange::OnModelChanged(int change) {
    if (change != itemmsg::kFantasyExchangeAnswer) return;
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    OnExchangeAnswer(answer.data(), answer.size());
}
