#include "Interface3/Guild/RankSign.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"

#include <string>

CRankSign::CRankSign(CUIMgr* manager) : CUIBase(kWindowId), windowMgr(manager) {
    LoadLayout("Guild_Paper.ui");
    UpdateChildPositions();
}

void CRankSign::Activate() {
    CUIBase::Activate();
    // Filled as it opens: the list wraps its rows by the font, which the windows made at start-up
    // had not yet (the lines ran unwrapped past the list's right edge).
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    list->ResetContent();
    const std::string entries[] = {
        std::string(hud::GameText(5000045)) + hud::GameText(5000046),
        std::string(hud::GameText(5000047)) + hud::GameText(5000048),
        hud::GameText(9102),
        hud::GameText(9103),
        std::string(hud::GameText(5000043)) + hud::GameText(5000044),
    };
    for (const std::string& entry : entries) list->AddString(entry.c_str(), 13);
}

bool CRankSign::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose || i == kConfirm) {
            hud::PlayUiSound("click.wav");
            if (windowMgr) windowMgr->CloseWindow(kWindowId);
        }
        return true;
    }
    return false;
}

bool CRankSign::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

void CRankSign::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}
