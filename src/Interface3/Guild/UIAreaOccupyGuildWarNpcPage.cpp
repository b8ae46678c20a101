/*
 * Input shared by the window's pages: a press on control 0 starts a drag in the owning manager,
 * and mouse moves continue it while that control stays pressed. HandlePageButton turns a released
 * control index into a close or a page switch, so a derived OnLButtonUp can try it first and keep
 * the indices it refuses.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"

#include "Interface/UIControlButton.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"

CUIAreaOccupyGuildWarNpcPage::CUIAreaOccupyGuildWarNpcPage(int id, CUIAreaOccupyGuildWarNpcMgr* owner,
                                                           const char* layout, size_t controls,
                                                           std::array<int, 4> targets)
    : CUIBase(id), m_owner(owner), m_targets(targets) {
    LoadLayout(layout);
    // Controls are addressed by fixed index, so a layout with another count must not open.
    if (GetControlCount() != controls) SetOpenable(false);
}

bool CUIAreaOccupyGuildWarNpcPage::OnLButtonDown() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDown()) continue;
        if (i == 0 && m_owner) m_owner->BeginDrag();
        return true;
    }
    return false;
}

bool CUIAreaOccupyGuildWarNpcPage::OnMouseMove() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(0));
    if (title && title->IsPressed() && m_owner) m_owner->DragTo();
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUIAreaOccupyGuildWarNpcPage::HandlePageButton(int index) {
    if (index < 1 || index > 5) return false;
    hud::PlayUiSound("click.wav");
    if (!m_owner) return true;
    // Index 1 closes; 2 to 5 map to targets 0 to 3, so button 4 opens m_targets[2].
    if (index == 1)
        m_owner->Deactivate();
    else
        m_owner->SwitchPage(m_targets[size_t(index - 2)]);
    return true;
}
