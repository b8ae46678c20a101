#pragma once
// Window 504, "battletime.ui": the battle-time effect, four flames in the screen corners with a
// pulsing alpha for five seconds.
#include "Interface/UIBase.h"
#include "EngineLib/Src/actor/NuvorBaseResource.h"

class CUIMgr;

class CUIRoundEffect : public CUIBase {
public:
    static constexpr int kWindowId = 504;
    static constexpr float kLifeSeconds = 5.0f;
    static constexpr int kAlphaStep = 20;
    static constexpr int kFlameSide = 512;

    CUIRoundEffect(CUIMgr* manager, int x, int y, int width, int height);
    CUIMgr* GetManager() const { return m_manager; }

    // The next frame's alpha of the pulse (advances it).
    int StepAlpha();
    int GetAlpha() const { return m_alpha; }
    float GetElapsed() const { return m_elapsed; }

    void Activate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonDown() override { return true; }
    bool OnLButtonUp() override { return false; }
    bool OnMouseMove() override { return false; }

private:
    CUIMgr* m_manager;
    float m_elapsed = 0.0f;
    int m_alpha = 0;
    int m_step = kAlphaStep;
    int m_rising = 1;
    ResHandle m_flames[4];
    int m_lastX = 0;
};
