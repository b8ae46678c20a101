/*
 * Draws a progress bar by composing two pictures in a canvas of its own and copying the result
 * into the dialog's canvas. SetRange and SetPos keep the numbers, and Paint works only from the
 * whole percentage that SetPos derived. The setters and getters take the dialog's shared UI lock;
 * it is recursive, so a thread that already holds it can call them.
 */
#include "Launcher/Skin/SkinProgress.h"

bool CSkinProgress::SetBackgroundImage(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    const bool ok = m_bmpBack.LoadFromFile(path);
    SetSize(m_bmpBack.Width(), m_bmpBack.Height());
    return ok;
}

bool CSkinProgress::SetFillImage(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    const bool ok = m_bmpFill.LoadFromFile(path);
    m_fillWidth = m_bmpFill.Width();
    m_fillHeight = m_bmpFill.Height();
    Invalidate();
    return ok;
}

void CSkinProgress::SetRange(int lower, int upper) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    m_lower = lower;
    m_upper = upper;
    // A new range drops the old position, so SetRange has to come before SetPos.
    m_pos = 0;
    m_percent = 0;
    Invalidate();
}

void CSkinProgress::SetPos(int pos) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    // The position is stored as given, without clamping. The percentage is cut, not rounded: 199
    // of 200 gives 99.
    m_pos = pos;
    // The lower bound takes no part; an upper bound of 0 leaves the bar empty.
    m_percent = m_upper != 0 ? int(double(pos) * 100.0 / double(m_upper)) : 0;
    Invalidate();
}

int CSkinProgress::GetPos() const {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    return m_pos;
}
int CSkinProgress::GetLower() const {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    return m_lower;
}
int CSkinProgress::GetUpper() const {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    return m_upper;
}
int CSkinProgress::GetPercent() const {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    return m_percent;
}

void CSkinProgress::Paint(CSkinCanvas& canvas) {
    const SkinRect r = GetRect();
    // Composed apart from the window and then copied in one piece, so nothing outside the control
    // is touched.
    CSkinCanvas local;
    local.Resize(r.w, r.h, 0xFF000000u);
    local.Copy(m_bmpBack, {0, 0, m_bmpBack.Width(), m_bmpBack.Height()});
    if (m_percent > 0) {
        // The product is formed in 64 bits so that it cannot overflow before the division. At 25
        // percent, a 310 pixel bar is filled for 77 pixels.
        const int width = int(int64_t(m_percent) * r.w / 100);
        local.Or(m_bmpFill, {0, 0, width, m_fillHeight});
    }
    for (int y = 0; y < r.h; ++y) {
        const int dy = r.y + y;
        // Rows and columns that fall off the canvas are skipped, which keeps the index below
        // within the pixel array when the control hangs over an edge.
        if (dy < 0 || dy >= canvas.Height()) continue;
        for (int x = 0; x < r.w; ++x) {
            const int dx = r.x + x;
            if (dx < 0 || dx >= canvas.Width()) continue;
            canvas.Pixels()[size_t(dy) * size_t(canvas.Width()) + size_t(dx)] =
                local.Pixels()[size_t(y) * size_t(r.w) + size_t(x)];
        }
    }
}
