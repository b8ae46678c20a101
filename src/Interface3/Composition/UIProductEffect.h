#pragma once
// Window 372, laid out by "UIEffect_4.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIProductEffect : public CUIBase {
public:
    static constexpr int kWindowId = 372;
    explicit CUIProductEffect(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("UIEffect_4.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Which of the player's noticed values the window shows (0 or 2).
    void SetDisplayMode(int mode) { m_displayMode = mode; }
    int GetDisplayMode() const { return m_displayMode; }

private:
    CUIMgr* m_manager;
    int m_displayMode = 0;
};
