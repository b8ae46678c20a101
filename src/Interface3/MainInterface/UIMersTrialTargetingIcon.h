#pragma once
// Window 556, laid out by "07_cuser_mecro.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMersTrialTargetingIcon : public CUIBase {
public:
    static constexpr int kWindowId = 556;
    explicit CUIMersTrialTargetingIcon(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_cuser_mecro.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The icon flies to (x, y), then opens nextWindow (-1 none).
    void FlyTo(int x, int y, int nextWindow) {
        m_targetX = x;
        m_targetY = y;
        m_nextWindow = nextWindow;
    }
    int GetTargetX() const { return m_targetX; }
    int GetTargetY() const { return m_targetY; }
    int GetNextWindow() const { return m_nextWindow; }

private:
    CUIMgr* m_manager;
    int m_targetX = 0, m_targetY = 0, m_nextWindow = -1;
};
