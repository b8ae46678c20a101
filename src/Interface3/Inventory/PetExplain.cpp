#include "Interface3/Inventory/PetExplain.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

CPetExplain::CPetExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Pet_Explain.ui");
    if (!IsLaidOut() || GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

void CPetExplain::Take(NuvorItem* item) {
    m_modelReady = false;
    m_hasPet = item && NuvorItemSlotManager::IsPetKind(item->GetAttribute(0));
    if (!m_hasPet) m_item.Clear();
}

void CPetExplain::SetItem(int inventory, int slot) {
    m_item.SetPlace(inventory, slot);
    Take(m_item.Find());
}

void CPetExplain::SetItemObject(NuvorItem* item) {
    m_item.Clear();
    m_item.SetObject(item);
    Take(item);
}

void CPetExplain::Activate() {
    if (!m_hasPet) {
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        return;
    }
    m_modelReady = false;
    if (CUIBase* tooltip = m_manager ? m_manager->FindWindowById(CItemExplain::kWindowId) : nullptr)
        SetPosition(tooltip->GetX() + tooltip->GetWidth(), tooltip->GetY());
    m_active = true;
}

void CPetExplain::Deactivate() {
    m_active = false;
    m_item.Clear();
    m_hasPet = false;
    m_modelReady = false;
}

void CPetExplain::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
}

void CPetExplain::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

bool CPetExplain::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control) control->OnLButtonDown();
    return false;
}

bool CPetExplain::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
        if (i == kCloseButton && m_manager) m_manager->CloseWindow(kWindowId);
        return true;
    }
    return false;
}

void CPetExplain::Show() {
    if (!m_hasPet) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls)
        if (control) DrawControl(control);
}
