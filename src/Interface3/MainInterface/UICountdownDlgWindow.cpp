/*
 * Runs a seconds counter beside a child dialog for windows derived from it. StartCounting
 * activates the dialog and stamps the clock, Advance adds frame time, CountdownLine words what is
 * left, and StopCounting deactivates the dialog and zeroes the elapsed time. Show rebuilds the
 * lines first, so the text follows the counter.
 */
#include "Interface3/MainInterface/UICountdownDlgWindow.h"

#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>

CUICountdownDlgWindow::CUICountdownDlgWindow(int windowId, CUIMgr* manager, int x, int y, int width, int height,
                                             const char* dialogText, float totalSeconds)
    : CUIBase(windowId, x, y, width, height), m_total(totalSeconds), m_manager(manager) {
    m_dialog = std::make_unique<CUIChildDlg>(kDialogId, x, y, width, height, dialogText, 0.0f, false, true, false,
                                             false, 32, false, 0);
}

CUICountdownDlgWindow::~CUICountdownDlgWindow() = default;

CUIMgr* CUICountdownDlgWindow::Manager() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

void CUICountdownDlgWindow::LayOut() {
    m_width = m_dialog->GetWidth();
    m_height = m_dialog->GetHeight();
    ApplyAnchor(4);
    m_dialog->SetPosition(m_x, m_y);
}

std::string CUICountdownDlgWindow::CountdownLine(const char* runningText, const char* doneText) const {
    if (!m_counting) return {};
    if (m_elapsed >= m_total) return doneText;
    char line[1024];
    // %.0f rounds to whole seconds: 4.6 left reads 5.
    std::snprintf(line, sizeof line, "%s %.0f", runningText, double(m_total - m_elapsed));
    return line;
}

bool CUICountdownDlgWindow::Advance(float seconds) {
    if (!m_counting) return false;
    const double sinceOpened = double(plat::PerfCounter() - m_openedAt) / double(plat::PerfFrequency());
    // Real time since StartCounting is the cap: a 0.5 s frame arriving 0.1 s after opening brings
    // the count to 0.1.
    m_elapsed = std::min(m_elapsed + seconds, float(sinceOpened));
    // At exactly the total this is still false, though CountdownLine already gives the done text.
    return m_elapsed > m_total;
}

void CUICountdownDlgWindow::StartCounting() {
    if (m_dialog) m_dialog->Activate();
    m_counting = true;
    m_openedAt = plat::PerfCounter();
}

void CUICountdownDlgWindow::StopCounting() {
    if (m_dialog) m_dialog->Deactivate();
    m_elapsed = 0.0f;
    m_counting = false;
}

void CUICountdownDlgWindow::Show() {
    RebuildLines();
    if (m_dialog) m_dialog->Show();
}
