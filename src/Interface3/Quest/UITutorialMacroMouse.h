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

private:
    CUIMgr* m_manager;
};
