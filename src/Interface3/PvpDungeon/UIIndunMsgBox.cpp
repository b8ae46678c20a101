#include "Interface3/PvpDungeon/UIIndunMsgBox.h"

#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "rules/IndunSystem.h"
#include "tables/TextMgr.h"

CUIIndunMsgBox::CUIIndunMsgBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}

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
