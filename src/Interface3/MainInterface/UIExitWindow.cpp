/*
 * Runs the quit countdown on top of the shared countdown dialog. Activating the window starts the
 * count and writes the text, Update advances it, and when the time is up g_QuitCountdown is raised
 * for the application to act on. Clicks go to the child dialog, whose result code OnLButtonUp
 * turns into an action.
 */
#include "Interface3/MainInterface/UIExitWindow.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "app/GameClientManager.h"

#include <cstdio>

CUIExitWindow::CUIExitWindow(CUIMgr* manager, int x, int y, int width, int height)
    : CUICountdownDlgWindow(kWindowId, manager, x, y, width, height, "  ", kCountdownSeconds) {
    m_dialog->SetMessage(hud::GameText(62), ChildDlgLine::kNormal);
    m_dialog->SetMessage(hud::GameText(63), ChildDlgLine::kNormal);
    LayOut();
}

void CUIExitWindow::RebuildLines() {
    if (!m_dialog) return;
    m_dialog->ClearLines();
    char line[1024];
    // With no player entity the first line is passed as an empty string, so the two lines after it
    // keep their places.
    if (g_pPlayerEntity)
        std::snprintf(line, sizeof line, "%s [%s]%s", hud::GameText(60), g_pPlayerEntity->GetName().c_str(),
                      hud::GameText(61));
    else line[0] = '\0';
    m_dialog->SetMessage(line, ChildDlgLine::kNormal);
    m_dialog->SetMessage(hud::GameText(62), ChildDlgLine::kNormal);
    m_dialog->SetMessage(CountdownLine(hud::GameText(63), hud::GameText(64)).c_str(), ChildDlgLine::kNormal);
    LayOut();
}

bool CUIExitWindow::OnLButtonDown() { return m_dialog && m_dialog->OnLButtonDown(); }

bool CUIExitWindow::OnLButtonUp() {
    if (!m_dialog) return false;
    m_dialog->OnLButtonUp();
    // Result 1 sets the counting flag and leaves the window open, result 2 closes it. With another
    // result the release is reported as not taken.
    switch (m_dialog->result) {
        case 1:
            m_counting = true;
            return true;
        case 2:
            if (CUIMgr* ui = Manager()) ui->CloseWindow(kWindowId);
            return true;
        default: return false;
    }
}

bool CUIExitWindow::OnMouseMove() {
    if (m_dialog && m_dialog->OnMouseMove()) return true;
    return HitTest();
}

// The count is started before the text is built, because the last line comes from CountdownLine.
void CUIExitWindow::Activate() {
    CUIBase::Activate();
    StartCounting();
    RebuildLines();
}

void CUIExitWindow::Deactivate() {
    CUIBase::Deactivate();
    StopCounting();
}

// Advance stands first in the condition, so the time moves on even when a quit is already pending.
// The zero test keeps a g_QuitCountdown that is already running from being set back to 1.
void CUIExitWindow::Update(float seconds) {
    // The quit is asked once; closing the window afterwards does not take it back.
    if (Advance(seconds) && g_QuitCountdown == 0) g_QuitCountdown = 1;
}
