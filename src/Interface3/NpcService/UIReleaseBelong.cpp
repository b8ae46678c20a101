/*
 * Runs the window that takes the binding off an item by means of a release scroll. A drop on the
 * slot goes through TakeDrop, which checks the carried item with Accepts and keeps it in m_target
 * with its inUse flag set; the confirm control then sends scroll and target to the server. Options
 * and stack stay as they are until the answer arrives through OnModelChanged. The scroll has to be
 * set as the held item before Activate runs, because the title is chosen from its kind.
 */
#include "Interface3/NpcService/UIReleaseBelong.h"

#include "EntityObject/PlayerEntity.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/NpcServiceRequests.h"

namespace {

constexpr int kReleaseRefusedText = 1903139, kReleasedText = 1903140;
constexpr int kWeaponTitleText = 2742, kArmourTitleText = 2743;
constexpr uint32_t kWeaponTitleColour = 0xE2CA8B00u, kArmourTitleColour = 0xA6D23E00u;

// The manager given at construction wins and the singleton is the fallback; the result can still
// be null, so callers test it.
CUIMgr* ReleaseWindows(CUIMgr* manager) { return manager ? manager : CUIMgr::GetInstance(); }

}  // namespace

CUIReleaseBelong::CUIReleaseBelong(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Release_Belong.ui");
    // The handlers address controls by the fixed indices of the Control enum, so a layout with any
    // other count is marked as not openable.
    if (GetControlCount() != kControlCount) SetOpenable(false);
}

bool CUIReleaseBelong::Accepts(const NuvorItem& scroll, const NuvorItem& item) {
    // This is a bit test: option values 2 and 3 pass, while 1, the value OnReleaseAnswer writes,
    // fails, so an item already released is refused.
    if ((item.GetOption(kBindOption) & kBoundBit) == 0 || item.inven == 0) return false;
    const int kind = item.GetAttribute(IAT_ITEM_TYPE);
    switch (scroll.GetAttribute(IAT_ITEM_TYPE)) {
        // An item of kind 234 passes with scroll kind 206 and fails with 207, which takes 13 to 18
        // only.
        case kWeaponScroll: return (kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235);
        case kArmourScroll: return kind >= 13 && kind <= 18;
        default: return false;
    }
}

void CUIReleaseBelong::ReleaseTarget() {
    // The flag has to be cleared first, since the item can no longer be reached through m_target
    // once that is null.
    if (m_target) m_target->inUse = false;
    m_target = nullptr;
}

void CUIReleaseBelong::Activate() {
    if (NuvorItem* scroll = GetScroll()) {
        auto* title = dynamic_cast<CUIControlTextBox*>(GetControl(kTitleText));
        CTextMgr* texts = CTextMgr::GetInstance();
        const int kind = scroll->GetAttribute(IAT_ITEM_TYPE);
        if (title && texts && (kind == kWeaponScroll || kind == kArmourScroll)) {
            const char* line = texts->GetUIText(kind == kWeaponScroll ? kWeaponTitleText : kArmourTitleText);
            const uint32_t colour = kind == kWeaponScroll ? kWeaponTitleColour : kArmourTitleColour;
            title->SetText(line ? line : "");
            title->SetColours(colour, colour, colour);
        }
    }
    CUIBase::Activate();
}

void CUIReleaseBelong::Deactivate() {
    ReleaseTarget();
    SetItem(nullptr);
    // m_hovered may be the same pointer as m_target, so it must not outlive it.
    m_hovered = nullptr;
    CUIBase::Deactivate();
}

bool CUIReleaseBelong::SendRelease() {
    NuvorItem* scroll = GetScroll();
    if (!scroll || !m_target) return false;
    return SendReleaseBelong(*scroll, *m_target) == 0;
}

void CUIReleaseBelong::OnReleaseAnswer() {
    if (m_target) {
        // The whole option is overwritten, not just the bit: 1 & 2 is 0, so Accepts no longer sees
        // the item as bound.
        m_target->SetOption(kBindOption, 1);
        m_target->SetOption(82, 0);
        m_target->SetOption(83, 0);
    }
    if (NuvorItem* scroll = GetScroll()) {
        const int stack = scroll->GetAttribute(IAT_CUR_STACK);
        NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
        // The window drops its reference before the scroll may be deleted; the local pointer and
        // the stack read above serve the rest of the block.
        SetItem(nullptr);
        // A stack of 5 becomes 4 and stays in the bag, while a stack of 1 or less gives up its
        // slot.
        if (stack <= 1) {
            if (slots) slots->DeleteSlotItem(scroll, __LINE__, __FILE__, "Composition");
        } else {
            scroll->SetAttribute(IAT_CUR_STACK, stack - 1);
        }
    }
    hud::ChatLine(hud::GameText(kReleasedText), 12);
    if (CUIMgr* ui = ReleaseWindows(m_manager)) ui->CloseWindow(kWindowId);
}

bool CUIReleaseBelong::TakeDrop() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr;
    if (!carried) return false;
    // The earlier target is let go before the new item is checked, so a refused drop leaves the
    // slot empty. An empty cursor has already returned and keeps the earlier target.
    ReleaseTarget();
    NuvorItem* scroll = GetScroll();
    if (!scroll || !Accepts(*scroll, *carried)) {
        hud::ChatLine(hud::GameText(kReleaseRefusedText), 12);
        return false;
    }
    m_target = carried;
    carried->inUse = true;
    mouse->Clear();
    return true;
}

bool CUIReleaseBelong::OnLButtonUp() {
    CUIMgr* ui = ReleaseWindows(m_manager);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            hud::PlayUiSound("click.wav");
            if (i == kConfirm) SendRelease();
            else if (i == kClose && ui) ui->CloseWindow(kWindowId);
            return true;
        }
        // A drop is tried only when the slot did not take the release as a click.
        if (i == kSlot && control->OnLButtonRelease()) return TakeDrop();
    }
    return false;
}

bool CUIReleaseBelong::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIReleaseBelong::OnMouseMove() {
    m_hovered = nullptr;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) MoveAndPlace(x, y);
    // The loop runs on after the slot has matched, so that every control hears of the move.
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnMouseMove() && i == kSlot) m_hovered = m_target;
    return IsMouseInRect();
}

void CUIReleaseBelong::Show() {
    ShowImagesAndControls();
    CUIControlBase* slot = GetControl(kSlot);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!slot || !items) return;
    if (m_target)
        if (gfx::Texture* icon = items->GetItemIconTexture(m_target))
            if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                render->DrawTexture(icon, float(slot->GetX()), float(slot->GetY()), 2);
    if (m_hovered) items->ShowItemInfo(m_hovered, false, false, false, false, 0, 0);
}

void CUIReleaseBelong::OnModelChanged(int change) {
    if (change == npcservice::kReleaseAnswered) OnReleaseAnswer();
}
