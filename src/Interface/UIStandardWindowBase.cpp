#include "Interface/UIStandardWindowBase.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIShortcuts.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The windows with item cells, so that an item deleted while a cell borrows it (the server took it,
// its owner left) is never reached through the cell. Never destroyed: windows may outlive statics.
struct CellWindows {
    std::mutex lock;
    std::vector<CUIStandardWindowBase*> windows;
};
CellWindows& AllCellWindows() {
    static CellWindows* list = new CellWindows;
    return *list;
}

void PlayUiSound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

bool FirstControlPressed(const std::vector<CUIControlBase*>& controls) {
    auto* button = controls.empty() ? nullptr : dynamic_cast<CUIControlButton*>(controls.front());
    return button && button->IsPressed();
}

}  // namespace

CUIStandardWindowBase::CUIStandardWindowBase(CUIMgr* manager, int windowId, const std::string& layoutName)
    : CUIBase(windowId), m_manager(manager) {
    LoadUI(LayoutPath(layoutName.c_str()).c_str());
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
    CellWindows& list = AllCellWindows();
    std::lock_guard<std::mutex> hold(list.lock);
    list.windows.push_back(this);
}

CUIStandardWindowBase::~CUIStandardWindowBase() {
    CellWindows& list = AllCellWindows();
    std::lock_guard<std::mutex> hold(list.lock);
    std::erase(list.windows, this);
    m_slots.clear();
}

void CUIStandardWindowBase::ForgetItemInCells(const NuvorItem* item) {
    if (!item) return;
    CellWindows& list = AllCellWindows();
    std::lock_guard<std::mutex> hold(list.lock);
    for (CUIStandardWindowBase* window : list.windows)
        for (auto& [index, slot] : window->m_slots)
            if (slot.item == item) slot.item = nullptr;
}

CUIBase* CUIStandardWindowBase::FindManagedWindow(int id) const {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    return ui ? ui->FindWindowById(id) : nullptr;
}

void CUIStandardWindowBase::AddSlot(int slotIndex, CUIControlBase* control, bool marksInUse, bool acceptsDrops) {
    if (m_slots.count(slotIndex)) return;
    Slot slot;
    slot.control = dynamic_cast<CUIControlButton*>(control);
    slot.marksInUse = marksInUse;
    slot.acceptsDrops = acceptsDrops;
    m_slots.emplace(slotIndex, slot);
}

NuvorItem* CUIStandardWindowBase::GetSlotItem(int slotIndex) const {
    auto at = m_slots.find(slotIndex);
    return at == m_slots.end() ? nullptr : at->second.item;
}

void CUIStandardWindowBase::ReleaseSlotItems() {
    std::lock_guard<std::mutex> hold(AllCellWindows().lock);
    for (auto& [index, slot] : m_slots) {
        if (slot.item && slot.marksInUse && slot.item->inUse) slot.item->inUse = false;
        slot.item = nullptr;
    }
}

void CUIStandardWindowBase::BeginDrag() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_dragX = x - m_x;
    m_dragY = y - m_y;
}

void CUIStandardWindowBase::SetControlShown(int controlIndex, bool shown) {
    CUIControlBase* control = GetControl(controlIndex);
    if (!control) return;
    control->SetEnabled(shown);
    control->SetVisible(shown);
}

void CUIStandardWindowBase::PlaceCentredHigh() {
    const int W = GetScreenWidth(), H = GetScreenHeight();
    SetPosition(W / 2 - m_width / 2, H / 2 - H / 5 - m_height / 2);
}

void CUIStandardWindowBase::SetSlotItem(int slotIndex, NuvorItem* item) {
    auto at = m_slots.find(slotIndex);
    if (at == m_slots.end() || at->second.item == item) return;
    Slot& slot = at->second;
    {
        std::lock_guard<std::mutex> hold(AllCellWindows().lock);
        if (slot.item) {
            if (slot.marksInUse && slot.item->inUse) slot.item->inUse = false;
            slot.item = nullptr;
        }
        if (!item) return;
        slot.item = item;
        if (slot.marksInUse && !item->inUse) item->inUse = true;
    }
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(item->GetId().type)) : nullptr;
    if (script && !script->pickupSound.empty()) PlayUiSound(script->pickupSound.c_str());
}

int CUIStandardWindowBase::CheckItem(int, NuvorItem* item) {
    if (m_applyState != kIdle) return -1;
    if (!item) return -1;
    if (item->inven == 0) return kTextEquipped;
    if (item->inUse) return kTextInUse;
    return 0;
}

void CUIStandardWindowBase::_ApplyResult(bool) { m_applyState = kIdle; }

void CUIStandardWindowBase::CloseSelf() {
    m_applyState = kIdle;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(GetId());
}

bool CUIStandardWindowBase::OnLButtonDown() {
    if (!HitTest()) return false;
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonDown()) {
            if (i == 0) BeginDrag();
            break;
        }
    return true;
}

bool CUIStandardWindowBase::OnMouseMove() {
    if (FirstControlPressed(m_controls)) {
        int x = 0, y = 0;
        DraggedWindowPosition(m_dragX, m_dragY, m_width, m_height, x, y);
        SetPosition(x, y);
        m_controls.front()->OnMouseMove();
        return true;
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIStandardWindowBase::OnLButtonUp() {
    if (!HitTest()) return false;
    int target = -1;
    for (auto& [index, slot] : m_slots)
        if (slot.control && slot.acceptsDrops && slot.control->OnLButtonRelease()) {
            target = index;
            break;
        }
    if (target < 0) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && mouse->IsToolMode()) {
        ShowSystemText(kTextToolMode);
    } else if (NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr) {
        const int r = CheckItem(target, item);
        if (r == 0) SetSlotItem(target, item);
        else if (r > 0) ShowSystemText(r);
    }
    return true;
}

bool CUIStandardWindowBase::OnLButtonDblClk() {
    if (m_applyState != kIdle) return false;
    for (auto& [index, slot] : m_slots)
        if (slot.item && slot.control && slot.acceptsDrops && slot.control->OnLButtonDblClk()) {
            SetSlotItem(index, nullptr);
            return true;
        }
    return false;
}

void CUIStandardWindowBase::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    for (auto& [index, slot] : m_slots) {
        if (!slot.control || !slot.item || !items || !render) continue;
        if (gfx::Texture* icon = items->GetItemIconTexture(slot.item))
            render->DrawTextureRect(icon, gfx::Rect{0, 0, 32, 32}, float(slot.control->GetX()),
                                    float(slot.control->GetY()), 2);
    }
    for (CUIControlBase* control : m_controls) DrawControl(control);
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (ui && ui->GetFocusWindow() == this && items)
        for (auto& [index, slot] : m_slots)
            if (slot.control && slot.item && slot.control->IsMouseOver())
                items->ShowItemInfo(slot.item, 0, 1, 0, 0, -1, 0);
    if (m_applyState == kApplying)
        if (CUIBase* progress = FindManagedWindow(kProgressWindowId); progress && progress->IsActive()) progress->Show();
}

void CUIStandardWindowBase::Update(float seconds) {
    if (m_applyState != kApplying) return;
    auto* progress = dynamic_cast<CUIEffect_SF*>(FindManagedWindow(kProgressWindowId));
    if (!progress || !progress->IsActive()) return;
    if (!progress->IsFinished()) {
        progress->Update(seconds);
        return;
    }
    progress->Deactivate();
    _ApplyResult(true);
    PlayUiSound(progress->IsSuccess() ? "suces.wav" : "fail.wav");
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(progress->IsSuccess() ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        effects->SetEffectTime(2.0f);
    }
}

void CUIStandardWindowBase::OnApplyAnswer(bool accepted, bool success) {
    if (!accepted) {
        CloseSelf();
        return;
    }
    if (m_applyState == kRequested) {
        auto* progress = dynamic_cast<CUIEffect_SF*>(FindManagedWindow(kProgressWindowId));
        // Without the progress window the result applies at once rather than waiting for ever.
        if (m_skipProgress || !progress) {
            _ApplyResult(true);
            return;
        }
        progress->Activate();
        progress->Start(success);
        PlayUiSound("ing.wav");
        m_applyState = kApplying;
    } else if (m_applyState == kAbandoned) {
        _ApplyResult(false);
    }
}

void CUIStandardWindowBase::Deactivate() {
    CUIBase::Deactivate();
    switch (m_applyState) {
    case kIdle: ReleaseSlotItems(); break;
    case kRequested: m_applyState = kAbandoned; break;
    case kApplying: {
        _ApplyResult(false);
        ReleaseSlotItems();
        CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
        if (ui && ui->IsWindowOpen(kProgressWindowId)) ui->CloseWindow(kProgressWindowId);
        break;
    }
    default: break;
    }
}

void CUIStandardWindowBase::Activate() {
    CUIBase::Activate();
    ResetPosition();
}

void CUIStandardWindowBase::ResetPosition() {
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
}

void CUIStandardWindowBase::SetPosition(int x, int y) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIStandardWindowBase::OnResolutionChanged() {
    RescaleToScreen();
    SetPosition(m_x, m_y);
}

void CUIStandardWindowBase::ShowOperationResult(bool success, NuvorItem* item, int textId) {
    const int id = success ? 548 : 549;
    if (auto* result = dynamic_cast<CUIItemOperationResult*>(FindManagedWindow(id))) {
        result->SetResultItem(item);
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->ToggleWindow(id);
    }
    if (success && textId > 0) ShowNotificationText(textId, false);
}

CUIItemOperationResult::CUIItemOperationResult(CUIMgr* manager, int windowId, const std::string& layoutName)
    : CUIStandardWindowBase(manager, windowId, layoutName) {
    AddSlot(0, GetControl(1), false, false);
}

void CUIItemOperationResult::SetResultItem(NuvorItem* item) {
    SetSlotItem(0, item);
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(3))) {
        NuvorItem* shown = GetSlotItem(0);
        name->SetText(shown ? shown->GetName() : "");
    }
}

bool CUIItemOperationResult::IsShowingItem(const NuvorItem* item) const {
    const NuvorItem* shown = GetSlotItem(0);
    return shown && item && shown->GetId() == item->GetId();
}

bool CUIItemOperationResult::OnLButtonUp() {
    if (CUIStandardWindowBase::OnLButtonUp()) return true;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        switch (i) {
        case 0: BeginDrag(); return true;
        case 1: return true;
        case 2:
            PlayUiSound("click.wav");
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(GetId());
            return true;
        default: break;  // later controls do not decide
        }
    }
    return false;
}
