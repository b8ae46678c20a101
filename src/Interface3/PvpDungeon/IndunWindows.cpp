// The dungeon inventory's general page (426) and the notice that it holds items (427).
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "EntityObject/MouseHandler.h"
#include "item/NuvorItemManager.h"
#include "Interface3/PvpDungeon/UIIndunInvenAlert.h"
#include "Interface3/PvpDungeon/UIIndunVirtualItem.h"
#include "Skill/IndunInven.h"

namespace {

// Looked up again at each use and not kept, so callers have to check for null: without a player
// there are no rewards to show or take.
CIndunInven* DungeonRewards() { return g_pPlayerEntity ? g_pPlayerEntity->GetIndunInventory() : nullptr; }

}  // namespace

CUIIndunVirtualItem::CUIIndunVirtualItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_clear_inven.ui");
    // Slots are addressed as kFirstSlot plus a number, which holds only if the layout has exactly
    // the expected controls. With another count the slots and the buttons stay inactive.
    m_bound = GetControlCount() == size_t(kControlCount);
    UpdateChildPositions();
}

void CUIIndunVirtualItem::Activate() {
    CUIBase::Activate();
    ResetToLayout();
    UpdateChildPositions();
    // A drag still on when the window was last closed would otherwise carry on at the next
    // opening.
    m_drag.on = false;
}

// The loop has no early return, so each control sees the press. A press inside the window counts
// as taken even if no control reacts, and the title alone starts a drag.
bool CUIIndunVirtualItem::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    CIndunInven* rewards = DungeonRewards();
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitle) {
            m_drag.Grab(*this);
        } else if (m_bound && i >= kFirstSlot && rewards) {
            // Control kFirstSlot + 3 is slot 3. The mouse gets its source container only if the
            // item was really picked up.
            const int slot = i - kFirstSlot;
            if (honor::PickUpItem(rewards->GetIndunItem(1, slot), kPickKind, slot))
                if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetSourceContainer(0);
        }
    }
    return true;
}

bool CUIIndunVirtualItem::OnMouseMove() { return m_drag.Move(*this, true); }

bool CUIIndunVirtualItem::OnLButtonUp() {
    // A release anywhere ends the drag.
    m_drag.on = false;
    if (!m_bound || !IsMouseInRect()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // The release goes to the control before its index is tested, so slots and title see it
        // too; only close and take-all act on it.
        if (!GetControl(i)->OnLButtonUp() || (i != kClose && i != kTakeAll)) continue;
        PlayIndunSound("click.wav");
        // Take-all claims first and then closes like the close button.
        if (CIndunInven* rewards = DungeonRewards(); rewards && i == kTakeAll) rewards->ClaimNext(1);
        if (m_manager) m_manager->CloseWindow(kWindowId);
        return true;
    }
    return false;
}

void CUIIndunVirtualItem::Show() {
    ShowImagesAndControls();
    CIndunInven* rewards = DungeonRewards();
    if (!m_bound || !rewards) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // The item info is asked for only if this window is the one under the cursor, and for the
    // first filled slot hit. Later slots are still drawn.
    const bool current = m_manager && m_manager->GetWindowUnderCursor() == this;
    bool shown = false;
    // At most ten of the page's slots.
    for (int slot = 0; slot < kSlots && slot < CIndunInven::kSlots; ++slot) {
        NuvorItem* item = rewards->GetIndunItem(1, slot);
        CUIControlBase* cell = GetControl(kFirstSlot + slot);
        honor::DrawItemInCell(item, cell);
        if (!current || shown || !item || !cell->HitTest(x, y)) continue;
        shown = true;
        rewards->hoveredSlot = slot;
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(item, false, false, false, false, -1, 0);
    }
}

void CUIIndunVirtualItem::Deactivate() {
    CUIBase::Deactivate();
    if (CIndunInven* rewards = DungeonRewards()) rewards->UpdateAlertWindow();
}

// ---- 427 ----

CUIIndunInvenAlert::CUIIndunInvenAlert(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_inven_alert.ui");
    Centre();
}

void CUIIndunInvenAlert::Centre() {
    // On a 1024 wide screen a 300 wide notice starts at x = 362.
    SetPosition((GetScreenWidth() - GetWidth()) / 2, (GetScreenHeight() - GetHeight()) / 2);
    UpdateChildPositions();
}

void CUIIndunInvenAlert::Activate() {
    Centre();
    CUIBase::Activate();
}

bool CUIIndunInvenAlert::OnLButtonDown() {
    bool taken = false;
    // The control is called before taken is tested; the other way round, the first hit would keep
    // the press from the rest.
    for (int i = 0; i < int(GetControlCount()); ++i) taken = GetControl(i)->OnLButtonDown() || taken;
    return taken;
}

bool CUIIndunInvenAlert::OnLButtonUp() {
    bool taken = false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        taken = true;
        if (i != kOpen) continue;
        PlayIndunSound("click.wav");
        if (m_manager) m_manager->OpenWindow(kItemWindow, 0);
    }
    return taken;
}
