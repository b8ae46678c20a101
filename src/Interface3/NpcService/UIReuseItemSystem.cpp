/*
 * Runs two windows: one gathers items of a single type into slots and sends them for recycling,
 * the other shows the item that came back. Items enter m_slots by a drop or by AutoFill, are
 * marked inUse there and stay packed from the front, which FilledCount, the buttons and the
 * request rely on. SendRecycle sets m_requestPending, which blocks removal, release and the close
 * controls until OnRecycleAnswer clears it. While the combination panel is shown, it receives the
 * mouse presses, updates and drawing in place of the recycle view, apart from the title drag.
 */
#include "Interface3/NpcService/UIReuseItemSystem.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIItemCombinationForReuse.h"
#include "Interface3/NpcService/UIReuseItemResult.h"
#include "Network/NpcServiceRequests.h"
#include "Network/Disposer.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "platform/Clock.h"
#include "Network/NpcServiceProtocols.h"

#include <cstdio>

namespace {

constexpr const char* kItemTag = "reuse item - NetInterface_RecieveItem";

// Null while there is no player entity, so callers test the result.
NuvorItemSlotManager* LocalSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Taken together the ranges accept 1 to 21 without a gap and 228 to 235; 22 and 227 are refused.
// Kinds 19 to 21 face one more check in PlaceCarriedItem.
bool RecyclableKind(int kind) {
    return (kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235) || (kind >= 13 && kind <= 17) ||
           (kind >= 228 && kind <= 232) || kind == 18 || (kind >= 19 && kind <= 21);
}

// Looks the script up by the type part of the item id and gives null when a manager or the script
// is missing. PlaceCarriedItem is the caller and copes with null.
CItemScript* ScriptOf(const NuvorItem* item) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
    return scripts ? const_cast<CItemScript*>(scripts->Find(int(item->GetId().type))) : nullptr;
}

}  // namespace

CUIReuseItemSystem::CUIReuseItemSystem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Recycle_Item.ui");
    // The panel is looked up once and kept, so its window has to be registered before this one is
    // built. Without it m_panel stays null and the recycle view is used alone.
    if (CUIMgr* ui = Windows())
        m_panel = dynamic_cast<CUIItemCombinationForReuse*>(ui->FindWindowById(CUIItemCombinationForReuse::kWindowId));
    auto textBox = [this](int index) -> CUIControlBase* {
        CUIControlBase* control = GetControl(index);
        return control && control->GetType() == CUIControlBase::kTextBox ? control : nullptr;
    };
    m_messageBox = textBox(kMessage);
    m_countBox = textBox(kCountBox);
    ApplyAnchor(GetAnchorKind());
    // m_panelShown is still false here, so this moves the window without touching the panel.
    SetPosition(GetX(), GetY());
    m_messageTime = 0;
    SetCount(10);
    m_slots.reserve(kMaxSlots);
    // Missing controls and controls that are not buttons are skipped, so an index into m_slots
    // equals the control number minus 6 only when all ten are present. Every stored button is
    // non-null, which is why later code uses it untested.
    for (int i = kFirstSlot; i <= kLastSlot; ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->GetType() == CUIControlBase::kButton) m_slots.push_back({control, nullptr});
    }
    // Has to follow the slot setup. With nothing filled and a count of 10, both buttons start
    // disabled and hidden.
    UpdateButtons();
    ShowMessage(kDefaultText);
}

CUIMgr* CUIReuseItemSystem::Windows() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

// A missing panel counts as idle, as do panel states 0 and 1; showing and hiding the panel both
// set state 1.
bool CUIReuseItemSystem::IsIdle() const { return !m_panel || m_panel->GetState() <= 1; }

void CUIReuseItemSystem::SetCount(int n) {
    // The range is not checked here; ChangeCount does that for the player's steps. Callers follow
    // up with UpdateButtons, because both buttons depend on m_count.
    m_count = n;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(m_countBox)) {
        char text[128] = {};
        CTextMgr* texts = CTextMgr::GetInstance();
        // Without a text manager, or when its format fails, the box still gets the bare number.
        if (!texts || !texts->FormatText(kCountFormat, text, sizeof text, "%d", n)) std::snprintf(text, sizeof text, "%d", n);
        box->SetText(text);
    }
}

void CUIReuseItemSystem::ShowMessage(int textId) {
    auto* box = dynamic_cast<CUIControlTextBox*>(m_messageBox);
    if (!box) return;
    box->SetText(hud::GameText(textId));
    m_messageId = textId;
    // Time 0 marks the default text, which has no time limit. Any other text is stamped, and Show
    // puts the default back after kMessageMs.
    m_messageTime = textId == kDefaultText ? 0 : plat::TickCount();
    // A tick of exactly 0 would read as the default message; one millisecond on is the same wait.
    if (textId != kDefaultText && m_messageTime == 0) m_messageTime = 1;
}

// Counts up to the first empty slot, so the result is also the index of the next free one. This
// holds because filling uses that index and RemoveSlot closes gaps; a hole in the middle would
// hide the items behind it.
int CUIReuseItemSystem::FilledCount() const {
    int n = 0;
    while (n < int(m_slots.size()) && m_slots[size_t(n)].item) ++n;
    return n;
}

// Auto fill needs an item in slot 0, which sets the type, and room below m_count; recycling needs
// an exact match. With 3 items and a count of 5 auto fill is offered; step the count down to 3 and
// recycling takes its place.
void CUIReuseItemSystem::UpdateButtons() {
    const int filled = FilledCount();
    auto set = [this](int index, bool on) {
        if (CUIControlBase* control = GetControl(index)) {
            control->SetEnabled(on);
            control->SetVisible(on);
        }
    };
    set(kAutoFill, !m_slots.empty() && m_slots[0].item && filled < m_count);
    set(kRecycle, filled == m_count);
}

void CUIReuseItemSystem::ShowCombinationPanel() {
    // A repeated call while the panel is up ends here, so a panel in the middle of its work is not
    // put back to state 1.
    if (!m_panel || m_panelShown) return;
    m_panelShown = true;
    m_panel->SetPosition(GetX(), GetY());
    m_panel->SetState(1);
}

void CUIReuseItemSystem::HideCombinationPanel() {
    if (m_panel) {
        m_panel->Reset();
        m_panel->SetState(1);
    }
    m_panelShown = false;
}

void CUIReuseItemSystem::ResetPanel() { HideCombinationPanel(); }

void CUIReuseItemSystem::ReleaseSlots() {
    // With a request out, the items stay marked and in their slots, since OnRecycleAnswer needs
    // the pointers to delete or release them.
    if (m_requestPending) return;
    for (Slot& slot : m_slots) {
        if (slot.item) slot.item->inUse = false;
        slot.item = nullptr;
    }
}

void CUIReuseItemSystem::PlaceCarriedItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    const int filled = FilledCount();
    if (mouse->IsToolMode()) {
        ShowMessage(kRefusedText);
    } else if (NuvorItem* item = mouse->GetPickedItem(); item && item->inven != 0 && !item->inUse) {
        // Both limits count: with a count of 3 and three items placed, a fourth is refused
        // although more slots exist. The type test that follows may read slot 0, because filled
        // above 0 means it holds an item.
        if (filled >= m_count || filled >= int(m_slots.size())) {
            ShowMessage(kFullText);
        } else if (filled > 0 && item->GetId().type != m_slots[0].item->GetId().type) {
            ShowMessage(kOtherTypeText);
        } else if (item->GetAttribute(IAT_DESCRIPTION) != 0) {
            ShowMessage(kRefusedText);
        } else {
            const int kind = item->GetAttribute(IAT_ITEM_TYPE);
            CItemScript* script = ScriptOf(item);
            bool refused = !RecyclableKind(kind);
            // Only these kinds ask their script. One whose script is missing or is not a
            // CAccessoryScript is accepted.
            if (!refused && kind >= 19 && kind <= 21) {
                auto* accessory = dynamic_cast<CAccessoryScript*>(script);
                refused = accessory && accessory->IsRecycleExcluded();
            }
            if (refused) {
                ShowMessage(kRefusedText);
            } else {
                if (script && !script->equipSound.empty()) hud::PlayUiSound(script->equipSound.c_str());
                // The mark keeps one item from being placed twice, since both this method and
                // AutoFill pass over marked items.
                item->inUse = true;
                m_slots[size_t(filled)].item = item;
                UpdateButtons();
            }
        }
    }
    // Reached from every branch above, so the cursor lets go of the item after a refusal too.
    mouse->Clear();
}

void CUIReuseItemSystem::AutoFill() {
    NuvorItemSlotManager* slots = LocalSlots();
    if (!slots || m_slots.empty() || !m_slots[0].item) return;
    const uint32_t type = m_slots[0].item->GetId().type;
    int filled = FilledCount();
    // n walks the player's items of the type, while filled moves on only when one is taken. With a
    // count of 4, slot 0 filled and matches that are marked, free, marked, free, free, the loop
    // takes n = 1, 3 and 4 and stops at filled = 4. A null item means there are no more matches.
    for (int n = 0; filled < m_count && filled < int(m_slots.size()); ++n) {
        NuvorItem* item = slots->GetNthItemOfType(type, n);
        if (!item) break;
        if (item->inven == 0 || item->inUse) continue;
        item->inUse = true;
        m_slots[size_t(filled++)].item = item;
    }
    UpdateButtons();
}

void CUIReuseItemSystem::RemoveSlot(int index) {
    // Index 0 is refused because the item there fixes the type for all the others.
    if (m_requestPending || index < 1 || index >= int(m_slots.size()) || !m_slots[0].item) return;
    if (!m_slots[size_t(index)].item) return;
    m_slots[size_t(index)].item->inUse = false;
    // Only the item pointers move; each button keeps its place. Removing index 1 from A B C D
    // leaves A C D, so the row stays packed for FilledCount.
    for (size_t i = size_t(index); i + 1 < m_slots.size(); ++i) m_slots[i].item = m_slots[i + 1].item;
    // With all slots filled, the shift leaves the last item in two places, and this drops the
    // second.
    m_slots.back().item = nullptr;
    UpdateButtons();
}

bool CUIReuseItemSystem::ChangeCount(int delta) {
    // The limits are tested before the step, which is enough for the steps of 1 and -1 that
    // OnLButtonUp passes; a larger delta could overshoot.
    if (delta > 0) {
        if (m_count >= kMaxSlots) return false;
    } else {
        if (m_count <= kMinCount) return false;
        // The count may not drop below the items placed: with 4 placed and a count of 4, the step
        // to 3 is refused with a message.
        if (FilledCount() >= m_count) {
            ShowMessage(kCountText);
            return false;
        }
    }
    SetCount(m_count + delta);
    UpdateButtons();
    return true;
}

bool CUIReuseItemSystem::SendRecycle() {
    if (m_requestPending) return false;
    hud::PlayUiSound("click.wav");
    const int n = FilledCount();
    // The filled slots decide what is sent, not m_count. The two agree when the recycle button is
    // showing, but a direct call needs only the minimum of two.
    if (n < kMinCount) return false;
    std::vector<const NuvorItem*> items;
    for (int k = 0; k < n; ++k) items.push_back(m_slots[size_t(k)].item);
    // The pending flag is set only after a successful send, so a failed one leaves the slots
    // editable and can be repeated.
    if (SendReuseRecycle(items) != 0) return false;
    m_requestPending = true;
    return true;
}

void CUIReuseItemSystem::OnRecycleAnswer(const uint8_t* answer, int size) {
    // An empty answer becomes -1 without a read of the data. Anything shorter than 62 bytes also
    // takes the failure branch, even when its first byte is 0.
    const int result = size >= 1 ? answer[0] : -1;
    NuvorItemSlotManager* slots = LocalSlots();
    if (result != 0 || size < kAnswerSize) {
        for (Slot& slot : m_slots)
            if (slot.item) slot.item->inUse = false;
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(result);
    } else if (slots) {
        // The handed-in items leave the bags before the new one is put at the place its record
        // names. Each pointer is nulled right after the deletion so that nothing below can reach a
        // deleted item.
        for (Slot& slot : m_slots) {
            if (slot.item) slot.item->inUse = false;
            if (slot.item) slots->DeleteSlotItem(slot.item, __LINE__, __FILE__, kItemTag);
            slot.item = nullptr;
        }
        QR_ITEM record;
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        // Byte 0 is the result code, so the record starts at offset 1, and 1 + 61 gives the 62
        // bytes of kAnswerSize. If the record cannot be read or the item not created, the result
        // window is not opened.
        NuvorItem* made = items && QR_ITEM::Read(answer + 1, QR_ITEM::kSize, record) ? items->CreateItem(record) : nullptr;
        if (made) {
            CUIMgr* ui = Windows();
            if (auto* result478 = ui ? dynamic_cast<CUIReuseItemResult*>(ui->FindWindowById(CUIReuseItemResult::kWindowId)) : nullptr)
                result478->SetItem(made);
            // The result window keeps only the id and finds the item through the bags, so the item
            // has to be in its slot before that window is brought up.
            slots->SetItem(record.inventory, record.slot, made, kItemTag);
            slots->UpdateWeight(true);
            if (ui) ui->ToggleWindow(CUIReuseItemResult::kWindowId);
        }
    }
    // Either answer ends the request: the next opening starts empty.
    m_requestPending = false;
    for (Slot& slot : m_slots) slot.item = nullptr;
    // Comes last so that a ReleaseSlots run by Deactivate finds the pending flag cleared and the
    // slots empty, with no deleted item left to touch.
    if (CUIMgr* ui = Windows()) ui->CloseWindow(kWindowId);
}

void CUIReuseItemSystem::OnCombinationAnswer(const uint8_t* data, int size) {
    if (m_panel) m_panel->ApplyAnswer(data, size);
}

bool CUIReuseItemSystem::TitleHeld() const {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(kTitle));
    return title && title->IsPressed();
}

bool CUIReuseItemSystem::OnLButtonDown() {
    if (m_panelShown && m_panel) {
        // The window's own title still drags the pair; everything else is the panel's.
        if (CUIControlBase* title = GetControl(kTitle); title && IsMouseInRect() && title->OnLButtonDown()) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Stores how far the cursor is from the window's corner: cursor x 340 with the window
            // at 300 gives 40, the distance to keep during the drag.
            m_dragX = x - GetX();
            m_dragY = y - GetY();
            return true;
        }
        return m_panel->OnLButtonDown();
    }
    // Past this test a press counts as handled even where no control lies, so it goes no further.
    if (!HitTest()) return false;
    hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
    return true;
}

bool CUIReuseItemSystem::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SetPosition(x, y);
    if (m_panelShown && m_panel) return m_panel->OnMouseMove() || IsMouseInRect();
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return IsMouseInRect();
}

bool CUIReuseItemSystem::OnLButtonUp() {
    if (m_panelShown && m_panel) {
        // TitleHeld limits this to a press that began on the title; a release that merely ends
        // over it goes to the panel.
        if (CUIControlBase* title = GetControl(kTitle); title && IsMouseInRect() && TitleHeld() && title->OnLButtonUp()) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_dragX = x - GetX();
            m_dragY = y - GetY();
            return true;
        }
        return m_panel->OnLButtonUp();
    }
    if (!HitTest()) return false;
    CUIMgr* ui = Windows();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        switch (int(i)) {
            case kTitle: {
                int x = 0, y = 0;
                CUIControlBase::CursorPos(x, y);
                m_dragX = x - GetX();
                m_dragY = y - GetY();
                break;
            }
            case kClose:
            case kClose2:
                // The click still counts as handled, but the window stays open until the answer
                // comes.
                if (m_requestPending) break;
                hud::PlayUiSound("click.wav");
                if (ui) ui->CloseWindow(kWindowId);
                break;
            case kSwitch:
                if (m_requestPending) break;
                // The marks are taken off before the panel comes up, so the items are no longer
                // reserved by a view that is out of sight.
                ReleaseSlots();
                ShowCombinationPanel();
                break;
            case kAutoFill:
                hud::PlayUiSound("click.wav");
                AutoFill();
                break;
            case kRecycle: SendRecycle(); break;
            case kCountUp: ChangeCount(1); break;
            case kCountDown: ChangeCount(-1); break;
            default: break;
        }
        return true;
    }
    // No control took the release as a click, so it may be a drop. An occupied slot does not
    // accept one, and the item goes to the first free index, not to the slot under the cursor:
    // dropped on the eighth with two filled, it lands in the third.
    for (const Slot& slot : m_slots) {
        if (slot.item || !slot.button->OnLButtonRelease()) continue;
        PlaceCarriedItem();
        return true;
    }
    return false;
}

bool CUIReuseItemSystem::OnLButtonDblClk() {
    if (m_panelShown && m_panel) return m_panel->OnLButtonDblClk();
    // Starts at 1 because RemoveSlot refuses slot 0.
    for (size_t i = 1; i < m_slots.size(); ++i) {
        if (!m_slots[i].item || !m_slots[i].button->IsMouseOver()) continue;
        RemoveSlot(int(i));
        return true;
    }
    return false;
}

void CUIReuseItemSystem::Update(float seconds) {
    if (m_panelShown && m_panel) m_panel->Update(seconds);
}

void CUIReuseItemSystem::Show() {
    if (m_panelShown && m_panel) {
        m_panel->Show();
        return;
    }
    // Exactly 5000 ms still shows the message and 5001 ms ends it. The test runs only when the
    // recycle view is drawn, so an old message is replaced on the first draw after the panel goes
    // away.
    if (m_messageTime != 0 && plat::TickCount() - m_messageTime > kMessageMs) ShowMessage(kDefaultText);
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (items && render)
        for (const Slot& slot : m_slots)
            if (slot.item)
                if (gfx::Texture* icon = items->GetItemIconTexture(slot.item))
                    render->DrawTexture(icon, float(slot.button->GetX()), float(slot.button->GetY()), 2);
    // Background images, item icons and controls are drawn in this order, so the controls lie over
    // the icons.
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    CUIMgr* ui = Windows();
    // Item details appear only when this is the window under the cursor, so one lying on top of it
    // blocks them.
    if (!items || !ui || ui->GetWindowUnderCursor() != this) return;
    for (const Slot& slot : m_slots) {
        if (!slot.button->IsMouseOver()) continue;
        if (slot.item) items->ShowItemInfo(slot.item, false, false, false, false, 0, 0);
        break;
    }
}

void CUIReuseItemSystem::Activate() {
    CUIBase::Activate();
    ResetPosition();
    // Has to follow ResetPosition, because the panel is placed at this window's current
    // coordinates.
    ShowCombinationPanel();
}

void CUIReuseItemSystem::Deactivate() {
    CUIBase::Deactivate();
    // Does nothing while a request is out, so after such a close the items remain marked until the
    // answer arrives.
    ReleaseSlots();
    if (m_panelShown) HideCombinationPanel();
}

void CUIReuseItemSystem::SetPosition(int x, int y) {
    int snappedX = x, snappedY = y;
    SnapToScreenEdges(snappedX, snappedY, GetWidth(), GetHeight());
    MoveAndPlace(snappedX, snappedY);
    if (m_panelShown && m_panel) m_panel->SetPosition(x, y);
}

void CUIReuseItemSystem::ResetPosition() {
    ResetToLayout();
    m_messageTime = 0;
    SetCount(10);
    UpdateButtons();
}

// ---- window 478 ----

CUIReuseItemResult::CUIReuseItemResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Recycle_result.ui");
    ResetToLayout();
}

void CUIReuseItemResult::SetItem(NuvorItem* item) {
    m_item = item ? item->GetId() : g_NullNuvorID2;
    auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kName));
    if (!name || !item) return;
    std::string text = item->GetName() ? item->GetName() : "";
    // A value of 3 turns "Ring" into "Ring (3 Rank)"; 0 or less adds nothing.
    if (const int rank = item->GetAttribute(11); rank > 0) text += " (" + std::to_string(rank) + " Rank)";
    name->SetText(text);
}

bool CUIReuseItemResult::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIReuseItemResult::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) MoveAndPlace(x, y);
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return IsMouseInRect();
}

bool CUIReuseItemResult::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        if (i == kClose || i == kClose2) {
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
        }
        return true;
    }
    // A release inside the window but on no control is still reported as handled.
    return true;
}

NuvorItem* CUIReuseItemResult::GetItem() const {
    NuvorItemSlotManager* slots = m_item.IsNull() ? nullptr : LocalSlots();
    return slots ? slots->FindItem(m_item) : nullptr;
}

void CUIReuseItemResult::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CUIControlBase* slot = GetControl(kSlot);
    // One lookup serves both the icon and the item details, so they show the same item within a
    // draw.
    NuvorItem* item = GetItem();
    if (item && items && slot)
        if (gfx::Texture* icon = items->GetItemIconTexture(item))
            if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                render->DrawTexture(icon, float(slot->GetX()), float(slot->GetY()), 2);
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (item && items && slot && slot->IsMouseOver() && ui && ui->GetWindowUnderCursor() == this)
        items->ShowItemInfo(item, false, false, false, false, 0, 0);
}

void CUIReuseItemResult::Deactivate() {
    m_item = g_NullNuvorID2;
    CUIBase::Deactivate();
}

void CUIReuseItemSystem::OnModelChanged(int change) {
    if (change != npcservice::kRecycleAnswer && change != npcservice::kCombinationAnswer) return;
    // When no bytes were kept the size is 0, which OnRecycleAnswer treats as a failure.
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    if (change == npcservice::kRecycleAnswer) OnRecycleAnswer(answer.data(), int(answer.size()));
    else OnCombinationAnswer(answer.data(), int(answer.size()));
}
