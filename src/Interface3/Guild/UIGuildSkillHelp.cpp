/*
 * Fills a list once, at construction, with fourteen consecutive game texts, then only handles
 * dragging and the close button, which asks the window manager to close the window by id.
 */
#include "Interface3/Guild/UIGuildSkillHelp.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"

CUIGuildSkillHelp::CUIGuildSkillHelp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Guild_3_Help.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        // Without the expected controls the window cannot open and its list stays empty.
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList)))
        for (int i = 0; i < kLineCount; ++i) list->AddString(hud::GameText(kFirstText + i), 13);
}

bool CUIGuildSkillHelp::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked == kClose) {
        hud::PlayUiSound("click.wav");
        if (m_manager) m_manager->CloseWindow(kWindowId);
    }
    return clicked >= 0;
}
