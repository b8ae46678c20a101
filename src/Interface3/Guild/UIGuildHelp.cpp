/*
 * Shows a page of help lines inside the guild window group. The constructor loads the layout and
 * fills the list once; after that the page passes on clicks, drags and wheel turns and renews the
 * guild name in Update. Closing and changing pages go through the owning group window, so both do
 * nothing without an owner.
 */
#include "Interface3/Guild/UIGuildHelp.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/MainInterface/HudHelpers.h"

CUIGuildHelp::CUIGuildHelp(CGuildWindowMgr3* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("Guild_4.ui");
    // The control indexes are fixed numbers, so a layout with another count could put them on the
    // wrong controls; the window is then made unopenable and the list stays unfilled.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    list->SetMaxItems(kListMax);
    for (int i = 0; i < kLineCount; ++i) list->AddString(hud::GameText(kFirstText + i));
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    list->SetScrollPos(0);
}

bool CUIGuildHelp::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose || (i >= kMemberTab && i <= kSkillTab)) hud::PlayUiSound("click.wav");
        if (i == kClose) {
            if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) ui->CloseWindow(CGuildWindowMgr3::kWindowId);
        } else if (m_owner && i >= kMemberTab && i <= kSkillTab) {
            // The order must follow the tab controls: control 3 takes entry 0, the member page,
            // and control 5 takes entry 2, the skill page.
            static constexpr int kPages[] = {CGuildWindowMgr3::kMemberPage, CGuildWindowMgr3::kMessagePage,
                                             CGuildWindowMgr3::kSkillPage};
            m_owner->ShowPage(kPages[i - kMemberTab]);
        }
        return true;
    }
    return false;
}

bool CUIGuildHelp::OnMouseMove() { return DragGroupByTitle(m_dragX, m_dragY, m_owner); }

bool CUIGuildHelp::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

void CUIGuildHelp::Update(float) {
    if (!g_pGuildDataMgr) return;
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kGuildName))) name->SetText(g_pGuildDataMgr->GetGuildName());
}

void CUIGuildHelp::Show() {
    if (!g_pGuildDataMgr) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}
