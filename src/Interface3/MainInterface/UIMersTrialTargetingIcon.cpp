/*
 * Animates a small picture that can glide across the screen and then open another window. Activate
 * centres it and starts its lifetime, FlyTo records a start, a direction and a distance, and Show
 * calls Step on each draw to work out place and frame from the clock. A distance above 0 is what
 * marks a flight as under way.
 */
#include "Interface3/MainInterface/UIMersTrialTargetingIcon.h"

#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "platform/Clock.h"

#include <cmath>

CUIMersTrialTargetingIcon::CUIMersTrialTargetingIcon(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_cuser_mecro.ui");
}

uint32_t CUIMersTrialTargetingIcon::NowMs() { return plat::TickCount(); }

const std::vector<CUIControlBase*>& CUIMersTrialTargetingIcon::Frames() const {
    // The pictures stand in the layout's image list, or as its four image controls.
    return m_images.size() == kFrames ? m_images : m_controls;
}

void CUIMersTrialTargetingIcon::Centre() {
    const int W = GetScreenWidth(), H = GetScreenHeight();
    // Centred across and a fifth of the screen above the middle: on 1024 x 768 a 64 x 64 icon
    // lands at 480, 384 - 153 - 32 = 199.
    SetPosition(W / 2 - m_width / 2, H / 2 - H / 5 - m_height / 2);
    UpdateChildPositions();
}

void CUIMersTrialTargetingIcon::FlyTo(int x, int y, int nextWindow, uint32_t nowMs) {
    m_startX = m_x;
    m_startY = m_y;
    const double dx = double(x) - m_startX, dy = double(y) - m_startY;
    m_distance = std::sqrt(dx * dx + dy * dy);
    // The direction has length 1; a target equal to the start leaves it 0 instead of dividing by
    // 0.
    m_dirX = m_distance > 0.0 ? dx / m_distance : 0.0;
    m_dirY = m_distance > 0.0 ? dy / m_distance : 0.0;
    m_startMs = nowMs;
    m_targetX = x;
    m_targetY = y;
    m_nextWindow = nextWindow;
}

void CUIMersTrialTargetingIcon::Activate() {
    CUIBase::Activate();
    Centre();
    m_shownAt = NowMs();
}

void CUIMersTrialTargetingIcon::Deactivate() {
    CUIBase::Deactivate();
    Centre();
}

bool CUIMersTrialTargetingIcon::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    return true;
}

int CUIMersTrialTargetingIcon::Step(uint32_t nowMs) {
    if (Frames().size() != size_t(kFrames)) return -1;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (m_distance > 0.0) {
        // Unsigned subtraction stays right when the tick count wraps. After 750 ms t is 0.5 and
        // the icon has covered about 55% of the way.
        const double t = double(nowMs - m_startMs) * kFlightPerMs;
        if (t < 1.0) {
            const double along = m_distance * std::sin(t * kEase);
            SetPosition(int(m_startX + m_dirX * along), int(m_startY + m_dirY * along));
        } else {
            SetPosition(m_targetX, m_targetY);
            // Ends the flight, so the next window is opened on one Step only.
            m_distance = 0.0;
            if (m_nextWindow != -1 && ui) ui->OpenWindow(m_nextWindow, 0);
        }
        UpdateChildPositions();
    }
    // Pictures change every 125 ms and repeat after 500: at 1300 ms, 1300 / 125 = 10 and 10 % 4
    // gives frame 2.
    const int frame = int(((nowMs - m_shownAt) / kFrameMs) % kFrames);
    if (nowMs - m_shownAt > uint32_t(kLifeMs) && ui) ui->CloseWindowLater(kWindowId);
    return frame;
}

void CUIMersTrialTargetingIcon::Show() {
    const int frame = Step(NowMs());
    if (frame >= 0) DrawControl(Frames()[size_t(frame)]);
}
