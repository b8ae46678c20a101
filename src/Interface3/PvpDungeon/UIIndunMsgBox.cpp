#include "Interface3/PvpDungeon/UIIndunMsgBox.h"

#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlBase.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "rules/IndunSystem.h"
#include "tables/TextMgr.h"

CUIIndunMsgBox::CUIIndunMsgBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_msgbox.ui");
    UpdateChildPositions();
}

void CUIIndunMsgBox::ShowForm(int form) {
    m_form = form;
    // The time limit only tells; the next stage is offered once a stage is over.
    if (CUIControlBase* next = GetControl(kNextStage)) next->SetVisible(form == 1);
    if (CUIControlBase* leave = GetControl(kLeave)) leave->SetVisible(form != 2);
}

bool CUIIndunMsgBox::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (GetControl(i)->IsVisible() && GetControl(i)->OnLButtonDown()) return true;
    return HitTest();
}

bool CUIIndunMsgBox::OnMouseMove() {
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnMouseMove();
    return HitTest();
}

bool CUIIndunMsgBox::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->IsVisible() || !GetControl(i)->OnLButtonUp()) continue;
        CIndunSystem* dungeon = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr;
        if (i == kNextStage && dungeon) dungeon->RequestNextStage();
        if (i == kLeave && dungeon) dungeon->RequestLeave();
        return true;
    }
    return HitTest();
}

CUIIndunMsgBox::~CUIIndunMsgBox() = default;

void CUIIndunMsgBox::OpenDeathDialog() {
    const CIndunSystem* indun = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr;
    if (!indun || indun->GetKind() != 2 || !g_pPlayerEntity || !g_pPlayerEntity->IsDeadState() ||
        indun->GetStageState() == 2)
        return;
    m_death.reset();
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(kDeathText) : "";
    m_death = std::make_unique<CUIChildDlg>(kDialogId, 0, 0, 100, 100, text ? text : "", 0.0f, true, false, false,
                                            false, 32, false, 0);
    m_death->CenterOnScreen();
    m_death->Activate();
}

void CUIIndunMsgBox::Deactivate() {
    CUIBase::Deactivate();
    if (m_death) m_death->Deactivate();
    m_death.reset();
}
