#include "Interface3/Character/CharacterStatusWindow.h"

#include "Interface/UIMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "Network/Disposer.h"

namespace {

CUIAchieveTitleDlg* StatusPageTitleWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIAchieveTitleDlg*>(ui->FindWindowById(CUIAchieveTitleDlg::kWindowId)) : nullptr;
}

}  // namespace

CCharacterStatusWindow* CCharacterStatusWindow::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* manager =
        ui ? dynamic_cast<CCharacterWindowManager*>(ui->FindWindowById(CCharacterWindowManager::kWindowId)) : nullptr;
    return manager ? &manager->GetStatusPage() : nullptr;
}

void CCharacterStatusWindow::SelectTitle(int32_t titleId) {
    m_currentTitleId = titleId;
    if (!StatusPageTitleWindow()) return;
    if (titleId == -1) {
        m_currentName.clear();
        m_selectedEntry = 0;
        return;
    }
    for (size_t i = 0; i < m_choices.size(); ++i)
        if (m_choices[i].titleId == titleId) {
            m_currentName = m_choices[i].name;
            m_selectedEntry = int(i) + 1;
            return;
        }
}

void CCharacterStatusWindow::AddTitleName(const std::string& name, int32_t titleId) {
    m_choices.push_back(TitleChoice{titleId, name});
}

void CCharacterStatusWindow::RebuildTitleList() {
    CUIAchieveTitleDlg* titles = StatusPageTitleWindow();
    if (!titles) return;
    m_choices.clear();
    for (int i = 0; i < titles->GetCompletedCount(); ++i) {
        const uint8_t* title = titles->GetCompletedTitle(i);
        if (title) m_choices.push_back(TitleChoice{CUIAchieveTitleDlg::TitleId(title), CUIAchieveTitleDlg::TitleName(title)});
    }
    SelectTitle(m_currentTitleId);
}

bool CCharacterStatusWindow::RequestTitle(int entry) {
    if (!StatusPageTitleWindow()) return false;
    int32_t id = -1;
    if (entry > 0 && size_t(entry - 1) < m_choices.size()) id = m_choices[size_t(entry - 1)].titleId;
    uint8_t block[4];
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(uint32_t(id) >> (8 * i));
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(kSetTitleOpcode, block, g_NullNuvorID2) == 0;
}
