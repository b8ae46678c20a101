#pragma once
// Window 330, laid out by "07_Cuser_Mecro.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialMacroMouse : public CUIBase {
public:
    static constexpr int kWindowId = 330;
    explicit CUITutorialMacroMouse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Cuser_Mecro.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Frames until the cursor window closes itself after its glide.
    void StartCloseCountdown(int frames) { m_closeCountdown = frames; }
    int GetCloseCountdown() const { return m_closeCountdown; }

private:
    CUIMgr* m_manager;
    int m_closeCountdown = 0;
};
