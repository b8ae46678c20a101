#pragma once
// Window 195, laid out by "ChildDlg.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CNpcFloatMenu : public CUIBase {
public:
    static constexpr int kWindowId = 195;
    CNpcFloatMenu(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("ChildDlg.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
