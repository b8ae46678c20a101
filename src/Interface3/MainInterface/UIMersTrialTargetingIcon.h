#pragma once
// Window 556, laid out by "07_cuser_mecro.ui" (four pictures, the animation's frames): the trial's
// pointer. It flies in 1.5 s to the control the player should press next, easing out along
// sin(t x 1.1570796), then opens the window that follows; it closes itself 5 s after it appeared.
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIMersTrialTargetingIcon : public CUIBase {
public:
    static constexpr int kWindowId = 556;
    static constexpr int kFrames = 4, kFrameMs = 125, kLifeMs = 5000;
    static constexpr double kFlightPerMs = 0.00066666666, kEase = 1.1570796;

    explicit CUIMersTrialTargetingIcon(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // From where the icon stands now to (x, y); nextWindow opens on arrival (-1 none).
    void FlyTo(int x, int y, int nextWindow) { FlyTo(x, y, nextWindow, NowMs()); }
    void FlyTo(int x, int y, int nextWindow, uint32_t nowMs);
    // One frame at nowMs: the flight's place, the frame to draw, the closing after 5 s. The frame
    // drawn, -1 without its four pictures.
    int Step(uint32_t nowMs);

    void Activate() override;
    void Deactivate() override;
    bool OnLButtonUp() override;
    void Show() override;

    int GetTargetX() const { return m_targetX; }
    int GetTargetY() const { return m_targetY; }
    int GetNextWindow() const { return m_nextWindow; }
    bool IsFlying() const { return m_distance > 0.0; }
    uint32_t GetShownAt() const { return m_shownAt; }
    void SetShownAt(uint32_t ms) { m_shownAt = ms; }

private:
    static uint32_t NowMs();
    void Centre();
    const std::vector<CUIControlBase*>& Frames() const;

    CUIMgr* m_manager;
    double m_startX = 0, m_startY = 0, m_dirX = 0, m_dirY = 0, m_distance = 0;
    uint32_t m_startMs = 0, m_shownAt = 0;
    int m_targetX = 0, m_targetY = 0, m_nextWindow = -1;
};
