#include "Interface3/MainInterface/UIExitWindow.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "app/GameClientManager.h"
#include "tables/TextMgr.h"

#include <cstdio>

namespace {

const char* Text(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? texts->GetText(number) : "";
}

}  // namespace

CUIExitWindow::CUIExitWindow(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    m_dialog = std::make_unique<CUIChildDlg>(kDialogId, x, y, width, height, "  ", 0.0f, false, true, false, false, 32,
                                             false, 0);
    m_dialog->SetMessage(Text(62), ChildDlgLine::kNormal);
    m_dialog->SetMessage(Text(63), ChildDlgLine::kNormal);
    LayOut();
}

void CUIExitWindow::LayOut() {
    m_width = m_dialog->GetWidth();
    m_height = m_dialog->GetHeight();
    ApplyAnchor(4);
    m_dialog->SetPosition(m_x, m_y);
}

CUIExitWindow::~CUIExitWindow() = default;

void CUIExitWindow::RebuildLines() {
    if (!m_dialog) return;
    m_dialog->ClearLines();
    char line[1024];
    if (g_pPlayerEntity) std::snprintf(line, sizeof line, "%s [%s]%s", Text(60), g_pPlayerEntity->GetName().c_str(), Text(61));
    else line[0] = '\0';
    m_dialog->SetMessage(line, ChildDlgLine::kNormal);
    m_dialog->SetMessage(Text(62), ChildDlgLine::kNormal);
    if (!m_counting) line[0] = '\0';
    else if (m_elapsed >= m_countdown) std::snprintf(line, sizeof line, "%s", Text(64));
    else std::snprintf(line, sizeof line, "%s %.0f", Text(63), double(m_countdown - m_elapsed));
    m_dialog->SetMessage(line, ChildDlgLine::kNormal);
    LayOut();
}

bool CUIExitWindow::OnLButtonDown() { return m_dialog && m_dialog->OnLButtonDown(); }

bool CUIExitWindow::OnLButtonUp() {
    if (!m_dialog) return false;
    m_dialog->OnLButtonUp();
    switch (m_dialog->result) {
        case 1:
            m_counting = true;
            return true;
        case 2:
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
            return true;
        default: return false;
    }
}

bool CUIExitWindow::OnMouseMove() {
    if (m_dialog && m_dialog->OnMouseMove()) return true;
    return HitTest();
}

void CUIExitWindow::Activate() {
    CUIBase::Activate();
    if (m_dialog) m_dialog->Activate();
    m_counting = true;
    RebuildLines();
}

void CUIExitWindow::Deactivate() {
    CUIBase::Deactivate();
    if (m_dialog) m_dialog->Deactivate();
    m_elapsed = 0.0f;
    m_counting = false;
}

void CUIExitWindow::Update(float seconds) {
    if (!m_counting) return;
    m_elapsed += seconds;
    // The quit is asked once; closing the window afterwards does not take it back.
    if (m_elapsed > m_countdown && g_QuitCountdown == 0) g_QuitCountdown = 1;
}

void CUIExitWindow::Show() {
    RebuildLines();
    if (m_dialog) m_dialog->Show();
}
