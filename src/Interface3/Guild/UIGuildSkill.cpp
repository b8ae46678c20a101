#include "Interface3/Guild/UIGuildSkill.h"

#include "Interface/UIMgr.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/MainInterface/HudHelpers.h"

CUIGuildSkill::CUIGuildSkill(CGuildWindowMgr3* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("Guild_3_new.ui");
    if (GetControlCount() != size_t(kControlCount)) SetOpenable(false);
    else UpdateChildPositions();
}

bool CUIGuildSkill::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose || (i >= kMemberTab && i <= kHelpTab)) hud::PlayUiSound("click.wav");
        if (i == kClose) {
            if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) ui->CloseWindow(CGuildWindowMgr3::kWindowId);
        } else if (m_owner && i >= kMemberTab && i <= kHelpTab) {
            static constexpr int kPages[] = {CGuildWindowMgr3::kMemberPage, CGuildWindowMgr3::kMessagePage,
                                             CGuildWindowMgr3::kHelpPage};
            m_owner->ShowPage(kPages[i - kMemberTab]);
        }
        return true;
    }
    return false;
}

bool CUIGuildSkill::OnMouseMove() { return DragGroupByTitle(m_dragX, m_dragY, m_owner); }

void CUIGuildSkill::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}
