/*
 * Draws a button from one of four pictures and keeps the flags that choose it. Mouse and focus
 * messages change m_pressed, m_hover and m_tracking in WindowProc and ask for a repaint, at which
 * Paint draws what CurrentImage makes of the flags. Clicks are recognised in the base class, so
 * the button messages must still reach DefWindowProc.
 */
#include "Launcher/Skin/BmpButton.h"

#include "Launcher/LauncherSettings.h"

#include <algorithm>

void CBmpButton::LoadImages(const std::string& normal, const std::string& click, const std::string& hover,
                            const std::string& disable) {
    {
        // The window's thread paints under the same lock, so it cannot draw from pictures that are
        // half replaced.
        std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
        m_width = m_height = 0;
        m_bmpNormal.Reset();
        m_bmpClick.Reset();
        m_bmpHover.Reset();
        m_bmpDisable.Reset();
        if (m_bmpNormal.LoadFromFile(normal)) {
            if (!m_bmpClick.LoadFromFile(click)) m_bmpClick = m_bmpNormal;
            if (!m_bmpHover.LoadFromFile(hover)) m_bmpHover = m_bmpNormal;
            if (!m_bmpDisable.LoadFromFile(disable)) m_bmpDisable = m_bmpNormal;
            for (const CSkinBitmap* b : {&m_bmpNormal, &m_bmpClick, &m_bmpHover, &m_bmpDisable}) {
                m_width = std::max(m_width, b->Width());
                m_height = std::max(m_height, b->Height());
            }
            SetSize(m_width, m_height);
            return;
        }
    }
    // The box waits for the player: the window's lock is not held meanwhile.
    LauncherMessageBox("Faild Load BitMap!!  " + normal);
    EnableWindow(false);
}

void CBmpButton::ResetHover() {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    m_hover = 0;
    m_tracking = 0;
    Invalidate();
}

const CSkinBitmap& CBmpButton::CurrentImage() const {
    // The order is the precedence: disabled hides a press, and a press hides the hover.
    if (!IsWindowEnabled()) return m_bmpDisable;
    if (m_pressed) return m_bmpClick;
    if (m_hover) return m_bmpHover;
    return m_bmpNormal;
}

void CBmpButton::Paint(CSkinCanvas& canvas) { canvas.Copy(CurrentImage(), GetRect()); }

intptr_t CBmpButton::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case plat::WM_MOUSEMOVE:
        // The leave notice is asked for once per visit; further moves change nothing until
        // WM_MOUSELEAVE clears the flag.
        if (!m_tracking && TrackMouseLeave()) {
            m_tracking = 1;
            m_hover = 1;
            Invalidate();
        }
        return DefWindowProc(message, wParam, lParam);
    case plat::WM_MOUSELEAVE:
        m_hover = 0;
        m_tracking = 0;
        Invalidate();
        return 0;
    case plat::WM_LBUTTONDOWN:
        // A press gives the leave notice up but keeps m_hover, and the next move asks for the
        // notice again.
        if (m_tracking && CancelMouseLeave()) m_tracking = 0;
        m_pressed = 1;
        Invalidate();
        return DefWindowProc(message, wParam, lParam);
    case plat::WM_LBUTTONUP:
        m_pressed = 0;
        Invalidate();
        return DefWindowProc(message, wParam, lParam);
    case plat::WM_KILLFOCUS: {
        const intptr_t r = DefWindowProc(message, wParam, lParam);
        m_pressed = 0;
        m_tracking = 0;
        Invalidate();
        return r;
    }
    default: return DefWindowProc(message, wParam, lParam);
    }
}
