#pragma once
// Window 323, laid out by "07_Screen_Dlg_Mouse.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialMouse : public CUIBase {
public:
    static constexpr int kWindowId = 323;
    explicit CUITutorialMouse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Screen_Dlg_Mouse.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
