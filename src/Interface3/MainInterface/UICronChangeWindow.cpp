/*
 * Takes one carried inventory item into a cell and sends it to the NPC for exchange. The window
 * borrows the item: TakeDrop sets its inUse mark, and ReleasePlacedItem lifts the mark when the
 * item is replaced, the cell is clicked, Cancel is pressed or the window is deactivated. Sending
 * leaves the item in the cell; it is forgotten when the model reports the exchange.
 */
#include "Interface3/MainInterface/UICronChangeWindow.h"
#include "Network/ItemUseMessages.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/ItemUseRequests.h"

namespace {

NuvorItemSlotManager* CronSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

}  // namespace

CUICronChangeWindow::CUICronChangeWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Npc_Exchange.ui");
    // The handlers reach controls by fixed index, so a layout with another count makes the window
    // unopenable.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
    UpdateChildPositions();
}

void CUICronChangeWindow::ReleasePlacedItem() {
    if (placedItem) placedItem->inUse = false;
    placedItem = nullptr;
}

bool CUICronChangeWindow::SendExchange() {
    if (!placedItem) return false;
    // Zero from SendCronChange counts as sent.
    return SendCronChange(npcKey, *placedItem) == 0;
}

void CUICronChangeWindow::Deactivate() {
    CUIBase::Deactivate();
    ReleasePlacedItem();
}

bool CUICronChangeWindow::OnLButtonDown() { return AnyControlLButtonDown(); }

bool CUICronChangeWindow::OnMouseMove() {
    bool taken = false;
    // The call stands left of the || so that every control sees the move, even after one has taken
    // it.
    for (size_t i = 0; i < GetControlCount(); ++i) taken = GetControl(int(i))->OnMouseMove() || taken;
    return taken || IsMouseInRect();
}

bool CUICronChangeWindow::TakeDrop() {
    auto* cell = dynamic_cast<CUIControlButton*>(GetControl(kCell));
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItemSlotManager* slots = CronSlots();
    // No drop is taken while a slot request is pending.
    if (!cell || !cell->IsMouseOver() || !mouse || !slots || slots->IsRequestPending()) return false;
    NuvorItem* carried = mouse->GetPickedItem();
    // The item must lie in an inventory, be free of another use and have the exchange class.
    if (!carried || carried->inven <= 0 || carried->inUse ||
        carried->GetAttribute(IAT_ITEM_TYPE) != kExchangeItemClass)
        return false;
    // The former item has to be released before the pointer is overwritten, or it would keep its
    // inUse mark with nothing left here to lift it.
    ReleasePlacedItem();
    placedItem = carried;
    carried->inUse = true;
    mouse->Clear();
    return true;
}

bool CUICronChangeWindow::OnLButtonUp() {
    // The drop goes first: an accepted drop returns here, so the same release cannot reach the
    // kCell case and empty the cell again.
    if (TakeDrop()) return true;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
        switch (int(i)) {
            case kClose:
                hud::PlayUiSound("click.wav");
                if (ui) ui->CloseWindow(kWindowId);
                break;
            case kExchange: SendExchange(); break;
            case kCancel:
                hud::PlayUiSound("click.wav");
                ReleasePlacedItem();
                if (ui) ui->CloseWindow(kWindowId);
                break;
            case kCell: ReleasePlacedItem(); break;
            default: break;
        }
        return true;
    }
    return false;
}

void CUICronChangeWindow::Show() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (device && device->IsDeviceLost()) return;
    ShowImagesAndControls();
    CUIControlBase* cell = GetControl(kCell);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!placedItem || !cell || !items) return;
    const int x = cell->GetX(), y = cell->GetY();
    if (gfx::Texture* icon = items->GetItemIconTexture(placedItem))
        if (NuvorMultiRender* render = NuvorMultiRender::GetInstance()) render->DrawTexture(icon, float(x), float(y), 2);
    // A single item shows no number.
    if (const int stack = placedItem->GetAttribute(IAT_CUR_STACK); stack > 1)
        if (FontClass* fonts = FontClass::GetInstance())
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, 2, "%d", stack);
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    // The tooltip needs both keyboard of focus on this window and the cursor over the cell.
    if (ui && ui->GetFocusWindow() == this && cell->IsMouseOver())
        items->ShowItemInfo(placedItem, false, false, false, false, 0, 0);
}

void CUICronChangeWindow::OnModelChanged(int change) {
    if (change == itemuse::kCronExchanged) ForgetPlacedItem();
}
