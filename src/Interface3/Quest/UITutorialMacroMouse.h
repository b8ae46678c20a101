#pragma once
// Window 330, laid out by "07_Cuser_Mecro.ui": the 32 x 32 animated cursor the tutorial manager
// glides to a part of the interface. It closes itself 100 drawn frames after arriving.
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialMacroMouse : public CUIBase {
public:
    static constexpr int kWindowId = 330;
    static constexpr int kSize = 32, kCloseFrames = 100;
    explicit CUITutorialMacroMouse(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void StartCloseCountdown() { m_closeCountdown = kCloseFrames; }
    // -2 while no countdown runs.
    int GetCloseCountdown() const { return m_closeCountdown; }
    float GetFrame() const { return m_frame; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    void Show() override;
    void Deactivate() override;
    // Centres the window on the point; no snapping to the screen edges.
    void SetPosition(int x, int y) override;

private:
    CUIMgr* m_manager;
    float m_frame = 0.0f;
    int m_closeCountdown = -2;
};
